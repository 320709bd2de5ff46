// The session bus for the automation objects, behind a library-free
// interface.
//
// A `TyBusService` is this process's connection to the session bus: it asks
// for a well-known name (queueing behind an owner that has it) and exports
// one object tree whose every method takes one array of variants ("av") and
// answers one ("av"). Calls reach the tree's handler on the thread of the
// GUI application (the main thread), whatever thread the bus library reads
// them on; a failure answers the D-Bus error the handler names.
//
// `TyBusClient` calls such objects from another process (tests, benchmarks
// and scripts of the program's own): one method call or the bus's
// `org.freedesktop.DBus.Peer.Ping`, each with a timeout.
//
// The application object (the GUI's) must exist before a service connects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// An object path as a value (a Document answers as one).
struct TyBusObjectPath {
  std::string Path;
  bool operator==(const TyBusObjectPath&) const = default;
};

// One variant of a call: empty, Boolean, integer, floating, text (UTF-8) or
// object path.
using TyBusValue = std::variant<std::monostate, bool, int64_t, double, std::string, TyBusObjectPath>;
using TyBusValues = std::vector<TyBusValue>;

// The answer of a call: the values, or a D-Bus error (name and text).
struct TyBusReply {
  TyBusValues Values;
  std::string ErrorName;
  std::string ErrorText;
  bool Failed() const { return !ErrorName.empty(); }
};

// Handles one method call of the exported tree: the object's path, the
// member's name (as sent, case kept), the arguments in order.
using TyBusHandler =
    std::function<TyBusReply(const std::string& Path, const std::string& Member, const TyBusValues& Args)>;
// The members (and child nodes) the introspection of a path lists. Called on
// any thread: it must read constant data only.
struct TyBusIntrospection {
  std::vector<std::string> Members;
  std::vector<std::string> Children;
};
using TyBusIntrospector = std::function<TyBusIntrospection(const std::string& Path)>;

// The interface every exported method belongs to.
inline constexpr const char* BusObjectInterface = "invalid.tavrix.Object";

enum class TyBusNameState { Owner, Queued, Failed };

class TyBusService {
 public:
  // Connects to the session bus ($DBUS_SESSION_BUS_ADDRESS, or the bus at
  // Address); nil with Error when there is none.
  static std::unique_ptr<TyBusService> Connect(std::string& Error, const std::string& Address = {});
  virtual ~TyBusService() = default;

  // Exports the tree below "/" (every path) with its handler.
  virtual bool ExportTree(TyBusHandler Handler, TyBusIntrospector Introspector, std::string& Error) = 0;
  // Asks for the name; a name that another connection owns queues this one
  // behind it (it becomes the owner when that one goes).
  virtual TyBusNameState RequestName(const std::string& Name, std::string& Error) = 0;
  // True while this connection owns the name.
  virtual bool OwnsName(const std::string& Name) = 0;
};

class TyBusClient {
 public:
  static std::unique_ptr<TyBusClient> Connect(std::string& Error, const std::string& Address = {});
  virtual ~TyBusClient() = default;
  // Calls Member of the object at Path of the name's owner (starting it
  // through its service file when the bus knows one).
  virtual TyBusReply Call(const std::string& Name, const std::string& Path, const std::string& Member,
                          const TyBusValues& Args, int TimeoutMs = 25000) = 0;
  // The bus's own ping of the name's owner; true when it answered.
  virtual bool Ping(const std::string& Name, int TimeoutMs = 25000) = 0;
};

// Runs the events waiting for the main thread (the calls handed to it) for
// up to TimeoutMs: for a main thread that runs no event loop of its own
// while it waits for something else.
void ProcessBusEvents(int TimeoutMs);

// The user's service file of Name ($XDG_DATA_HOME, else ~/.local/share,
// then "dbus-1/services/<Name>.service"), through which the bus starts
// Exec (its arguments already quoted) when a call finds no owner. Written
// only when its text differs, through a temporary file and a rename.
bool WriteBusServiceFile(const std::string& Name, const std::string& Exec, std::string& Error);
// The service file's path for Name; empty when neither folder is known.
std::string BusServiceFilePath(const std::string& Name);
// Quotes one argument for a service file's Exec line.
std::string BusExecQuote(const std::string& Argument);
