/*
 * Asks the site for update information, keeps the last answer that parsed and hands out its
 * fields. Check builds the query address on the caller's thread, a worker fetches it, and a
 * routine posted to the main thread passes the result to ResponseEvent, which fires OnReady or
 * OnError. The shared state outlives neither its owner nor a routine that is just using it; its
 * Alive flag tells late answers that the component is going. The property readers work on the
 * stored document and give empty text where it lacks a node.
 */
#include "App/Update/AutoUpdate_y.h"

#include <unicode/uloc.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Net/Http.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Registry_y.h"
#include "System/String_y.h"
#include "System/Utf_y.h"
#include "XML/MSXMLFactory_y.h"

const StringView UpdateConnectError = u"Tavrix cannot connect to the server to check for updates.";
const StringView UpdateNoInformation = u"Tavrix server returns no update information.\r\nPlease try again later.";

namespace {

constexpr StringView DefaultWebsite = u"https://tavrix.invalid";
constexpr StringView FirewallAdvice =
    u"Maybe your firewall is blocking Tavrix.\r\nPlease configure your firewall to allow Tavrix to access the "
    u"Internet.";

// A registry value, empty when the key or value is missing or unreadable.
String RegistryText(const Ref<IyRegistryKey>& Root, StringView Path, StringView Name) {
  try {
    return Root->OpenSubKey(Path)->getValueAsString(Name);
  } catch (const Exception&) {
    return String();
  }
}

// The protocol, user, password, host and port of an absolute URL end at
// the first "/" after "//".
size_t PathStart(StringView URL) {
  // For the scheme "https" the "//" is found at 6, so the search for the path starts at 8; started
  // at 6 it would stop at once on the authority's own slashes.
  const size_t Authority = URL.find(u"//");
  if (Authority == StringView::npos) return URL.size();
  const size_t Slash = URL.find(u'/', Authority + 2);
  return Slash == StringView::npos ? URL.size() : Slash;
}

}  // namespace

String WebsiteAddress() {
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  String Site;
  // The registry object and its root are made before RegistryText is entered, so its own handler
  // does not cover them; this one does.
  try {
    Site = RegistryText(New<CyRegistry>(KEY_READ)->getCURRENT_USER(), Info->getRegistryPathApplication(), u"Website");
  } catch (const Exception&) {
    // No website in the registry: the default, below.
  }
  // Only an https address: the check never goes out in the clear.
  if (!yString::ToLower(Site).starts_with(u"https://") || Site.find_first_of(u" ?#\r\n") != String::npos)
    Site = String(DefaultWebsite);
  while (!Site.empty() && Site.back() == u'/') Site.pop_back();
  // WebsiteURL appends a path that begins with "/", so none may be left at the end here.
  return Site;
}

Integer LocaleLCID(const char* Locale) { return static_cast<Integer>(uloc_getLCID(Locale)); }

String WebsiteURL(Integer Kind) {
  // The order follows the Website constants, which count from 1: WebsiteUpdate is 4 and takes
  // Actions[3], "update". A new kind needs an entry here and a new upper bound in the check below.
  static constexpr StringView Actions[] = {u"home", u"feedback", u"faq", u"update"};
  if (Kind < WebsiteHome || Kind > WebsiteUpdate)
    throw EAssertionFailed(u"Assertion failure (Source\\App\\AutoUpdate_y, line 57)");
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  String URL = WebsiteAddress() + u"/update/application.php?action=" + String(Actions[Kind - 1]);
  URL += u"&uilang=" + FormatText(u"%.4X", {LocaleLCID(uloc_getDefault())});
  URL += u"&version=" +
         yString::Replace(Info->getVersion(IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild |
                                           IyApplicationInfo::VersionBitness),
                          u" ", u"%20", true);
  URL += u"&win=linux64";
  String ID;
  try {
    ID = RegistryText(New<CyRegistry>(KEY_READ)->getCLASSES_ROOT(), Info->getRegistryPathApplicationID(), u"");
  } catch (const Exception&) {
    // No identifier: the query goes without one.
  }
  // The identifier goes into a query: only the characters that need no
  // escape.
  for (Char C : ID)
    if ((C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'-' || C == u'{' ||
        C == u'}')
      continue;
    else {
      // One character outside the set drops the whole identifier, not just that character.
      // Clearing the string invalidates the loop's iterators, so the loop must end right here.
      ID.clear();
      break;
    }
  return URL + u"&tvxid=" + ID;
}

// What the component shares with its workers: the workers still running,
// and whether the component still wants their answers.
struct TxAutoUpdate::TyShared {
  // Guards Alive and Workers.
  std::mutex Lock;
  bool Alive = true;
  // Only checks started without Wait are listed; a finished thread stays in the list until the
  // destructor joins it.
  std::vector<std::thread> Workers;
};

TxAutoUpdate::TxAutoUpdate() : _Shared(std::make_shared<TyShared>()) {}

// Alive turns false before the joins, so an answer already queued finds it false, or finds the
// shared state gone, and leaves the component alone. The threads must be joined because destroying
// a joinable std::thread ends the program.
TxAutoUpdate::~TxAutoUpdate() {
  std::vector<std::thread> Workers;
  {
    std::lock_guard<std::mutex> L(_Shared->Lock);
    _Shared->Alive = false;
    Workers.swap(_Shared->Workers);
  }
  for (std::thread& W : Workers)
    if (W.joinable()) W.join();
}

String TxAutoUpdate::getUpdateHostName() {
  const String URL = WebsiteURL(WebsiteUpdate);
  const size_t Authority = URL.find(u"//") + 2;
  String Host = URL.substr(Authority, PathStart(URL) - Authority);
  // Takes off user and password, then the port: "user:pw@host:8080" becomes "host:8080", then
  // "host". A last colon with a "]" after it lies inside a bracketed IPv6 host and is kept.
  if (const size_t At = Host.rfind(u'@'); At != String::npos) Host.erase(0, At + 1);
  if (const size_t Colon = Host.rfind(u':'); Colon != String::npos && Host.find(u']', Colon) == String::npos)
    Host.erase(Colon);
  return Host;
}

String TxAutoUpdate::getUpdatePath() {
  const String URL = WebsiteURL(WebsiteUpdate);
  return URL.substr(PathStart(URL));
}

void TxAutoUpdate::Check(bool Wait) {
  const bool Silent = !Wait;
  const std::string URL = CharToUTF8Lenient(WebsiteURL(WebsiteUpdate));
  // Shared rather than local, because without Wait the posted routine sets it after Check has
  // returned.
  auto Done = std::make_shared<std::atomic<bool>>(false);
  // Weak, so that a queued answer does not keep the state alive; the raw Self may be used only
  // after the lock succeeds and Alive is true.
  std::weak_ptr<TyShared> Shared = _Shared;
  TxAutoUpdate* Self = this;
  std::thread Worker([URL, Silent, Done, Shared, Self] {
    String Error;
    TyHttpResponse Response;
    try {
      TyHttp Http;
      // The oversized answer is recognised by the wording of Http.Error(), so the two texts must
      // stay in step. Its status 413 lies outside 200 to 299, which makes ResponseEvent report
      // UpdateNoInformation instead of a connection error.
      if (!Http.Send("GET", URL, {"Cache-Control: no-cache"}, "", "", "", Response, UpdateMaxAnswerBytes)) {
        // A body past the limit is an answer, but none to read.
        if (Http.Error().find("answer is longer than") != std::string::npos)
          Response = TyHttpResponse{}, Response.Status = 413;
        else Error = String(UpdateConnectError);
      }
    } catch (const std::exception&) {
      // An exception leaving a thread's function would end the program, so it becomes an error
      // text here.
      Error = String(UpdateConnectError);
    }
    PostToMainThread([=] {
      if (auto S = Shared.lock()) {
        bool Alive;
        {
          // The lock is released before ResponseEvent runs: a handler may start another check,
          // which takes this same non-recursive mutex.
          std::lock_guard<std::mutex> L(S->Lock);
          Alive = S->Alive;
        }
        if (Alive) Self->ResponseEvent(Error, Response.Status, Response.Body, Silent);
      }
      // Set after the events, so a waiting Check returns only once they have run, and also when
      // the answer was dropped. The store comes before the wake, since the waiter then tests the
      // flag again.
      Done->store(true);
      WakeMainThreadWaiters();
    });
  });
  if (Wait) {
    // The posted routine runs on this very thread, so a wait that did not serve the queue would
    // never see Done set.
    WaitServingMainThread([&] { return Done->load(); });
    Worker.join();
    return;
  }
  std::lock_guard<std::mutex> L(_Shared->Lock);
  _Shared->Workers.push_back(std::move(Worker));
}

void TxAutoUpdate::ResponseEvent(const String& Error, int Status, const std::string& Body, bool Silent) {
  if (!Error.empty()) {
    if (OnError) OnError(Silent, Error + u"\r\nPlease try again later.\r\n\r\n" + String(FirewallAdvice));
    return;
  }
  // Only a successful answer counts: an error page, a refused body or bytes
  // that are no UTF-8 carry no update information.
  bool Parsed = false;
  if (Status >= 200 && Status < 300) {
    try {
      const String XML = UTF8ToCharStrict(Body);
      Ref<IXMLDOMDocument2> Document = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
      if (Document->loadXML(XML)) {
        // Replaced only after a successful parse, so a later failed check leaves the earlier
        // answer readable; set before OnReady, whose handler can then read the new one.
        _XMLDOMDocument = Document;
        Parsed = true;
      }
    } catch (const Exception&) {
      // An answer that is no XML carries no update information.
    }
  }
  // The handlers are called outside the try block, so an exception from one of them is not
  // mistaken for an unreadable answer.
  if (Parsed) {
    if (OnReady) OnReady(Silent);
  } else if (OnError) {
    OnError(Silent, String(UpdateNoInformation));
  }
}

String TxAutoUpdate::getProperties(StringView Name) {
  try {
    if (!_XMLDOMDocument) return String();
    const Ref<IXMLDOMElement> Root = _XMLDOMDocument->Get_documentElement();
    if (!Root) return String();
    // Name is a query relative to the root element: "major" finds the root's child of that name.
    const Ref<IXMLDOMNode> Node = Root->selectSingleNode(Name);
    return Node ? Node->Get_text() : String();
  } catch (const Exception&) {
    return String();
  }
}

bool TxAutoUpdate::getMustShow() { return yString::ToLower(getProperties(u"show")) == u"true"; }

// The dot is there in any case: 22 and 3 give "22.3", and with no parsed answer the result is "."
// rather than empty.
String TxAutoUpdate::getVersion() { return getProperties(u"major") + u"." + getProperties(u"minor"); }

String TxAutoUpdate::getText() {
  try {
    if (!_XMLDOMDocument) return String();
    const Ref<IXMLDOMElement> Root = _XMLDOMDocument->Get_documentElement();
    const Ref<IXMLDOMNode> Body = Root ? Root->selectSingleNode(u"body") : nullptr;
    if (!Body) return String();
    String Text = Body->Get_xml();
    // Get_xml returns markup, hence the tag removal. A paragraph "Hi" on a tab-indented line of
    // its own leaves LF, "Hi", LF, and the trims below leave "Hi"; line breaks between paragraphs
    // stay.
    for (StringView Tag : {u"<body>", u"</body>", u"<p>", u"</p>", u"\t"})
      Text = yString::Replace(Text, Tag, u"", true);
    // The parsed text has LF line breaks; a CR LF is taken off as well.
    while (!Text.empty() && (Text.front() == u'\n' || Text.front() == u'\r')) Text.erase(0, 1);
    while (!Text.empty() && (Text.back() == u'\n' || Text.back() == u'\r')) Text.pop_back();
    return Text;
  } catch (const Exception&) {
    return String();
  }
}
