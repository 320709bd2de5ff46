/*
 * Carries method calls over the session bus with Qt's D-Bus classes, as server and as client, and
 * keeps Qt's types out of the header. On the server side a message reaches TyBusTree, which moves
 * to the main thread if needed, unpacks the arguments, runs the handler and sends back its values
 * or error. On the client side a call packs its arguments the same way and blocks until a reply,
 * an error or the timeout. Both sides share the value conversions and the connection set-up, and
 * Connect returns an object only once its connection is open.
 */
#include "Platform/DBus/DBus.h"

#include <atomic>
#include <cstdlib>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
QString BusText(const std::string& S) { return QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size())); }
std::string BusUTF8(const QString& S) { return S.toStdString(); }

// One variant's value; false for a type the calls do not take (structures,
// arrays, dictionaries).
bool BusValueOf(const QVariant& V, TyBusValue& Out) {
  const int Type = V.metaType().id();
  switch (Type) {
    case QMetaType::Bool:
      Out = V.toBool();
      return true;
    // The integer types listed here all fit a signed 64-bit value, so they share one alternative
    // of TyBusValue and the sender's width is lost.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
      Out = static_cast<int64_t>(V.toLongLong());
      return true;
    case QMetaType::ULongLong:
      // A value above INT64_MAX would turn negative in the cast, so it is refused instead.
      if (V.toULongLong() > static_cast<qulonglong>(INT64_MAX)) return false;
      Out = static_cast<int64_t>(V.toULongLong());
      return true;
    case QMetaType::Double:
      Out = V.toDouble();
      return true;
    case QMetaType::QString:
      Out = BusUTF8(V.toString());
      return true;
    default:
      break;
  }
  if (Type == qMetaTypeId<QDBusObjectPath>()) {
    Out = TyBusObjectPath{BusUTF8(V.value<QDBusObjectPath>().path())};
    return true;
  }
  // A variant inside a variant is unwrapped, to any depth, until a plain value or a refused type
  // is found.
  if (Type == qMetaTypeId<QDBusVariant>()) return BusValueOf(V.value<QDBusVariant>().variant(), Out);
  return false;
}

QVariant BusVariantOf(const TyBusValue& V) {
  struct Visitor {
    // D-Bus has no null value, so an empty one travels as an empty string; the receiver gets a
    // std::string, not a monostate.
    QVariant operator()(std::monostate) const { return QVariant(QString()); }
    QVariant operator()(bool B) const { return QVariant(B); }
    QVariant operator()(int64_t I) const { return QVariant(static_cast<qlonglong>(I)); }
    QVariant operator()(double D) const { return QVariant(D); }
    QVariant operator()(const std::string& S) const { return QVariant(BusText(S)); }
    QVariant operator()(const TyBusObjectPath& P) const {
      return QVariant::fromValue(QDBusObjectPath(BusText(P.Path)));
    }
  };
  return std::visit(Visitor{}, V);
}

// Keeps the order and the count. The resulting list is one array of variants on the wire once it
// is wrapped as a single argument.
QVariantList BusVariantList(const TyBusValues& Values) {
  QVariantList List;
  for (const TyBusValue& V : Values) List.push_back(BusVariantOf(V));
  return List;
}

// The arguments of a call: none, or one array of variants. False for any
// other signature or a variant of a type the calls do not take.
bool BusArgumentsOf(const QDBusMessage& M, TyBusValues& Out) {
  const QList<QVariant> Args = M.arguments();
  // A call without arguments is valid and leaves Out as it was.
  if (Args.isEmpty()) return true;
  if (Args.size() != 1 || M.signature() != QLatin1String("av")) return false;
  const QVariant& A = Args.front();
  // Qt hands over a container it has not unpacked as a QDBusArgument, which must be read element
  // by element; a list that is already unpacked takes the loop further down.
  if (A.metaType().id() == qMetaTypeId<QDBusArgument>()) {
    const QDBusArgument Array = A.value<QDBusArgument>();
    Array.beginArray();
    while (!Array.atEnd()) {
      QDBusVariant Element;
      Array >> Element;
      TyBusValue V;
      // Elements converted before the refused one stay in Out, so its contents count only when the
      // result is true.
      if (!BusValueOf(Element.variant(), V)) return false;
      Out.push_back(std::move(V));
    }
    Array.endArray();
    return true;
  }
  for (const QVariant& Element : A.toList()) {
    TyBusValue V;
    if (!BusValueOf(Element, V)) return false;
    Out.push_back(std::move(V));
  }
  return true;
}

// The result of the conversion is not passed on: a reply with another signature gives an empty
// list, not an error.
TyBusValues BusValuesOf(const QDBusMessage& Reply) {
  TyBusValues Values;
  BusArgumentsOf(Reply, Values);
  return Values;
}

// Serves every path of the tree with one object, so no object is registered per path; the handler
// gets the path and decides what it means. The introspector runs on whichever thread asks, while
// the handler runs on the application's thread whenever an application exists.
class TyBusTree final : public QDBusVirtualObject {
 public:
  TyBusTree(TyBusHandler Handler, TyBusIntrospector Introspector)
      : _Handler(std::move(Handler)), _Introspector(std::move(Introspector)) {}

  QString introspect(const QString& Path) const override {
    // Without an introspector, or for a path with no members, no interface is listed; child nodes
    // are still written if there are some.
    const TyBusIntrospection I = _Introspector ? _Introspector(BusUTF8(Path)) : TyBusIntrospection();
    QString XML;
    if (!I.Members.empty()) {
      XML += QStringLiteral("  <interface name=\"%1\">\n").arg(QLatin1String(BusObjectInterface));
      for (const std::string& M : I.Members)
        XML += QStringLiteral(
                   "    <method name=\"%1\"><arg name=\"arguments\" type=\"av\" direction=\"in\"/>"
                   "<arg name=\"result\" type=\"av\" direction=\"out\"/></method>\n")
                   .arg(BusText(M));
      XML += QStringLiteral("  </interface>\n");
    }
    for (const std::string& C : I.Children) XML += QStringLiteral("  <node name=\"%1\"/>\n").arg(BusText(C));
    return XML;
  }

  bool handleMessage(const QDBusMessage& M, const QDBusConnection& Connection) override {
    // False leaves the message to the bus library, which is also how its own interfaces get their
    // answers.
    if (M.type() != QDBusMessage::MethodCallMessage) return false;
    // The bus library's own interfaces (introspection, peer, properties)
    // are not the objects' members.
    if (M.interface().startsWith(QLatin1String("org.freedesktop.DBus."))) return false;
    QCoreApplication* App = QCoreApplication::instance();
    // Already on the main thread, the call is answered at once; queuing it would delay the reply
    // until the event loop runs again.
    if (!App || QThread::currentThread() == App->thread()) {
      QDBusConnection(Connection).send(Answer(M));
      return true;
    }
    // Answered later, on the main thread.
    M.setDelayedReply(true);
    // Queued to the tree itself: a call still waiting when the tree goes is
    // dropped with it.
    QMetaObject::invokeMethod(
        this, [this, M, Connection] { QDBusConnection(Connection).send(Answer(M)); }, Qt::QueuedConnection);
    // The message counts as handled although its reply is still to come, so the library sends no
    // error of its own for it.
    return true;
  }

 private:
  // Turns one call into exactly one message to send: refused arguments, an exception derived from
  // std::exception and a failed reply each become a D-Bus error, the rest a normal reply.
  QDBusMessage Answer(const QDBusMessage& M) {
    TyBusValues Args;
    if (!BusArgumentsOf(M, Args))
      return M.createErrorReply(QDBusError::InvalidArgs,
                                QStringLiteral("The arguments must be one array of plain variants (av)."));
    TyBusReply Reply;
    try {
      Reply = _Handler(BusUTF8(M.path()), BusUTF8(M.member()), Args);
    } catch (const std::exception& E) {
      return M.createErrorReply(QDBusError::Failed, QString::fromUtf8(E.what()));
    }
    if (Reply.Failed()) return M.createErrorReply(BusText(Reply.ErrorName), BusText(Reply.ErrorText));
    // The outer list holds the reply's arguments and the inner one its values. Two values thus go
    // out as one "av" argument with two elements; without the wrapping they would be two separate
    // arguments.
    return M.createReply(QVariantList{QVariant::fromValue(BusVariantList(Reply.Values))});
  }

  TyBusHandler _Handler;
  TyBusIntrospector _Introspector;
};

// Each service and client its own connection, so that one's names and
// objects never mix with another's in the same process.
QString NextBusConnectionName() {
  // Atomic, so connections made on different threads still get different names; the first is
  // "tavrix-bus-1".
  static std::atomic<int> Counter{0};
  return QStringLiteral("tavrix-bus-%1").arg(++Counter);
}

QDBusConnection ConnectSessionBus(const QString& Name, const std::string& Address, std::string& Error) {
  // Without an address the bus library would launch a bus of its own for
  // the display, which would outlive the program.
  const char* Session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An explicit address skips this check, since the environment is not used then.
  if (Address.empty() && (!Session || !*Session)) {
    Error = "No session bus: DBUS_SESSION_BUS_ADDRESS is not set.";
    // No connection was opened under this name, so the returned object is unconnected and the
    // caller's isConnected test fails.
    return QDBusConnection(Name);
  }
  QDBusConnection C = Address.empty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, Name)
                                      : QDBusConnection::connectToBus(BusText(Address), Name);
  if (!C.isConnected()) {
    Error = "No session bus: " + BusUTF8(C.lastError().message());
    // Takes the failed connection's name out of Qt's list; the message was read from C before
    // that.
    QDBusConnection::disconnectFromBus(Name);
  }
  return C;
}

// Owns one named connection and the tree exported on it. Qt keeps only a plain pointer to the
// tree, so the tree has to stay alive for as long as it is registered.
class TyQtBusService final : public TyBusService {
 public:
  // _Connection is built from the member _Name, as the parameter has been moved from by then; this
  // relies on _Name being declared first. The connection is a placeholder until Open replaces it.
  explicit TyQtBusService(QString Name) : _Name(std::move(Name)), _Connection(_Name) {}
  ~TyQtBusService() override {
    // Runs before the members are destroyed, so the bus library lets go of the tree before its
    // memory is freed.
    if (_Tree) _Connection.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(_Name);
  }
  bool Open(const std::string& Address, std::string& Error) {
    _Connection = ConnectSessionBus(_Name, Address, Error);
    return _Connection.isConnected();
  }

  bool ExportTree(TyBusHandler Handler, TyBusIntrospector Introspector, std::string& Error) override {
    // Held locally until registration succeeds, so a failure frees the tree and leaves _Tree as it
    // was.
    auto Tree = std::make_unique<TyBusTree>(std::move(Handler), std::move(Introspector));
    // The object lives on the main thread: the calls are answered there.
    if (QCoreApplication* App = QCoreApplication::instance()) Tree->moveToThread(App->thread());
    // SubPath sends calls for every path below "/" to this object. The tree is already on its
    // final thread here, as calls may arrive from the moment it is registered.
    if (!_Connection.registerVirtualObject(QStringLiteral("/"), Tree.get(), QDBusConnection::SubPath)) {
      Error = "The objects could not be exported: " + BusUTF8(_Connection.lastError().message());
      return false;
    }
    _Tree = std::move(Tree);
    return true;
  }

  TyBusNameState RequestName(const std::string& Name, std::string& Error) override {
    QDBusConnectionInterface* Bus = _Connection.interface();
    if (!Bus) {
      Error = "The bus does not answer.";
      return TyBusNameState::Failed;
    }
    // The name is waited for when taken, and once owned it cannot be taken over by another
    // connection's request.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> R = Bus->registerService(
        BusText(Name), QDBusConnectionInterface::QueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!R.isValid()) {
      Error = BusUTF8(R.error().message());
      return TyBusNameState::Failed;
    }
    if (R.value() == QDBusConnectionInterface::ServiceRegistered) return TyBusNameState::Owner;
    if (R.value() == QDBusConnectionInterface::ServiceQueued) return TyBusNameState::Queued;
    Error = "The name was refused.";
    return TyBusNameState::Failed;
  }

  // Asks the bus each time and compares the owner with this connection's unique name. A service
  // that was queued therefore sees the change to owner here; a missing owner or a failed query
  // gives false.
  bool OwnsName(const std::string& Name) override {
    QDBusConnectionInterface* Bus = _Connection.interface();
    if (!Bus) return false;
    const QDBusReply<QString> Owner = Bus->serviceOwner(BusText(Name));
    return Owner.isValid() && Owner.value() == _Connection.baseService();
  }

 private:
  QString _Name;
  QDBusConnection _Connection;
  std::unique_ptr<TyBusTree> _Tree;
};

// The calling side: it exports nothing, so its destructor only has to give up the named
// connection.
class TyQtBusClient final : public TyBusClient {
 public:
  explicit TyQtBusClient(QString Name) : _Name(std::move(Name)), _Connection(_Name) {}
  ~TyQtBusClient() override { QDBusConnection::disconnectFromBus(_Name); }
  bool Open(const std::string& Address, std::string& Error) {
    _Connection = ConnectSessionBus(_Name, Address, Error);
    return _Connection.isConnected();
  }

  // Blocks the calling thread for up to TimeoutMs. Failures come back in the reply and are not
  // thrown.
  TyBusReply Call(const std::string& Name, const std::string& Path, const std::string& Member, const TyBusValues& Args,
                  int TimeoutMs) override {
    QDBusMessage M = QDBusMessage::createMethodCall(BusText(Name), BusText(Path), QLatin1String(BusObjectInterface),
                                                    BusText(Member));
    // Appended as one argument, the "av" that BusArgumentsOf expects; even an empty Args sends an
    // empty array.
    M << QVariant::fromValue(BusVariantList(Args));
    const QDBusMessage R = _Connection.call(M, QDBus::Block, TimeoutMs);
    TyBusReply Reply;
    // A timeout or a missing service also arrives as an error message, so this branch covers them
    // along with the handler's own errors.
    if (R.type() == QDBusMessage::ErrorMessage) {
      Reply.ErrorName = BusUTF8(R.errorName());
      Reply.ErrorText = BusUTF8(R.errorMessage());
      // Failed() looks only at the name, so an error without one would pass for a success.
      if (Reply.ErrorName.empty()) Reply.ErrorName = "org.freedesktop.DBus.Error.Failed";
      return Reply;
    }
    Reply.Values = BusValuesOf(R);
    return Reply;
  }

  // The Peer interface is answered by the bus library, as TyBusTree declines it, so a reply shows
  // that the process is reachable and not that its handler works. Every error, a timeout included,
  // gives false.
  bool Ping(const std::string& Name, int TimeoutMs) override {
    const QDBusMessage M = QDBusMessage::createMethodCall(
        BusText(Name), QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return _Connection.call(M, QDBus::Block, TimeoutMs).type() == QDBusMessage::ReplyMessage;
  }

 private:
  QString _Name;
  QDBusConnection _Connection;
};

}  // namespace

std::unique_ptr<TyBusService> TyBusService::Connect(std::string& Error, const std::string& Address) {
  auto S = std::make_unique<TyQtBusService>(NextBusConnectionName());
  // Error has been filled by ConnectSessionBus; the unopened service is destroyed on return.
  if (!S->Open(Address, Error)) return nullptr;
  return S;
}

std::unique_ptr<TyBusClient> TyBusClient::Connect(std::string& Error, const std::string& Address) {
  auto C = std::make_unique<TyQtBusClient>(NextBusConnectionName());
  // As for the service: the caller gets either an open client or null with Error set.
  if (!C->Open(Address, Error)) return nullptr;
  return C;
}

void ProcessBusEvents(int TimeoutMs) {
  // Calls queued by TyBusTree run in here when this is the main thread, so handlers may be entered
  // during this call. Without an application object it returns at once.
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, TimeoutMs);
}
