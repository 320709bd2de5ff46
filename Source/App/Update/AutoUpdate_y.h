// The update check and the addresses of the product web site's pages.
//
// WebsiteURL builds the address of a page of the site with a query that
// describes the installation. TxAutoUpdate asks the site's update page
// whether a newer version exists: the request runs on a worker thread over
// HTTPS with verified certificates (Platform/Net), the answer is parsed as
// XML on the main thread and reported through OnReady or OnError. The
// program never fetches or runs code from the site: the answer is a short
// XML text that is shown to the user.
#pragma once

#include <functional>
#include <memory>

#include "XML/XMLDOM_y.h"

// The pages of the site (WebsiteURL's Kind) and their "action" values.
constexpr Integer WebsiteHome = 1;      // "home"
constexpr Integer WebsiteFeedback = 2;  // "feedback"
constexpr Integer WebsiteFAQ = 3;       // "faq"
constexpr Integer WebsiteUpdate = 4;    // "update"

// The site's address: the "Website" value under the application's registry
// key (HKEY_CURRENT_USER\Software\Tavrix 22) when it is an https address,
// else "https://tavrix.invalid"; no trailing "/".
String WebsiteAddress();
// The page of Kind: the site's address, "/update/application.php?action="
// and the kind's value, then "&uilang=" the LCID of the user's locale in
// four upper-case hexadecimal digits, "&version=" the full version (blanks
// as "%20"), "&win=linux64" and "&tvxid=" the installation identifier (the
// default value of HKEY_CLASSES_ROOT\Applications\tavrix\Tavrix ID, empty
// when missing). Another Kind is a programming error (EAssertionFailed).
String WebsiteURL(Integer Kind);
// The LCID of a locale name ("en_US" 0x0409); 0 when ICU knows none.
Integer LocaleLCID(const char* Locale);

// The texts the check reports.
extern const StringView UpdateConnectError;   // "Tavrix cannot connect to ..."
extern const StringView UpdateNoInformation;  // "Tavrix server returns no update information. ..."
// The answer's largest body; a larger one is refused as no information.
constexpr size_t UpdateMaxAnswerBytes = 1 << 20;

class TxAutoUpdate {
 public:
  // Sender's Silent: true for a check nobody waits for (the one at start).
  std::function<void(bool Silent)> OnReady;
  std::function<void(bool Silent, const String& Error)> OnError;

  TxAutoUpdate();
  // Waits for the checks still running (bounded by the network time
  // limits); their answers are dropped.
  ~TxAutoUpdate();
  TxAutoUpdate(const TxAutoUpdate&) = delete;
  TxAutoUpdate& operator=(const TxAutoUpdate&) = delete;

  // Starts one check on a worker. With Wait the caller (the main thread)
  // waits for it, serving the main thread's queue meanwhile, and the events
  // have run when it returns; without, it returns at once and the events
  // run on the main thread later.
  void Check(bool Wait);
  // Readers of the last answer that parsed.
  bool getMustShow();
  String getVersion();
  String getText();
  String getProperties(StringView Name);
  // The host, and the path with the query, of the update page.
  String getUpdateHostName();
  String getUpdatePath();
  // The main thread's half of a check: Status is the HTTP status (0 when
  // Error is set), Body the bytes of the answer.
  void ResponseEvent(const String& Error, int Status, const std::string& Body, bool Silent);

 private:
  struct TyShared;
  std::shared_ptr<TyShared> _Shared;
  Ref<IXMLDOMDocument2> _XMLDOMDocument;
};
