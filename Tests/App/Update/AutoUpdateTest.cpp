// The update check against lighttpd over TLS on loopback, with a test CA:
// each case is a folder of the server's root named by the "Website" value,
// whose update page is a static file.
#include <gtest/gtest.h>

#include <unicode/uloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "App/Update/AutoUpdate_y.h"
#include "Platform/Net/NetSettings.h"
#include "RemoteFS/Servers.h"
#include "Support/TempFolder.h"
#include "System/ApplicationInfo_y.h"
#include "System/Format_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Registry_y.h"
#include "System/Utf_y.h"

namespace {

using namespace servers;

// lighttpd serving D/root over TLS only (the certificate of
// MakeCertificates), without logons.
class UpdateSite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/sbin/lighttpd", X_OK) != 0 || access("/usr/lib/lighttpd/mod_openssl.so", R_OK) != 0)
      GTEST_SKIP() << "lighttpd with TLS is not available";
    const std::string D = Folder.String();
    MakeCertificates(D);
    std::filesystem::create_directories(D + "/root");
    Port = FreePort();
    std::ofstream(D + "/lighttpd.conf") << "server.document-root = \"" << D
                                        << "/root\"\nserver.bind = \"127.0.0.1\"\nserver.port = " << Port
                                        << "\nserver.errorlog = \"" << D << "/error.log\"\n"
                                        << "server.modules = (\"mod_openssl\")\nssl.engine = \"enable\"\n"
                                        << "ssl.pemfile = \"" << D << "/server-both.pem\"\n";
    std::string Error;
    ASSERT_TRUE(Server.Start({"/usr/sbin/lighttpd", "-D", "-f", D + "/lighttpd.conf"}, Port, D + "/server.log", Error))
        << Error;
    Saved = NetSettings();
    TyNetSettings S = Saved;
    S.CAFile = D + "/ca.pem";
    SetNetSettings(S);
    SetRegistryHiveFiles(UTF8ToCharStrict(D + "/user.hive"), u"");
  }
  void TearDown() override {
    SetNetSettings(Saved);
    SetRegistryHiveFiles(u"", u"");
  }

  // The update page of the case Name answers Body (no file: 404).
  void Page(const std::string& Name, const std::optional<std::string>& Body) {
    const std::string Dir = Folder.String() + "/root/" + Name + "/update";
    std::filesystem::create_directories(Dir);
    if (Body) std::ofstream(Dir + "/application.php", std::ios::binary) << *Body;
  }
  static void SetWebsite(const String& Site) {
    Ref<IyRegistryKey> User = New<CyRegistry>(KEY_ALL_ACCESS)->getCURRENT_USER();
    const String Path = GetApplicationInfo()->getRegistryPathApplication();
    User->CreateSubKey(Path);
    User->OpenSubKey(Path)->setValueAsString(u"Website", Site);
  }
  String Site(const std::string& Name) const {
    return UTF8ToCharStrict("https://127.0.0.1:" + std::to_string(Port) + "/" + Name);
  }

  // One waited-for check of the case Name: "ready" or the error text.
  String CheckCase(TxAutoUpdate& Update, const std::string& Name) {
    SetWebsite(Site(Name));
    String Result;
    Update.OnReady = [&](bool Silent) { Result = Silent ? u"silent ready" : u"ready"; };
    Update.OnError = [&](bool, const String& Error) { Result = Error; };
    Update.Check(true);
    return Result;
  }

  TyTempFolder Folder;
  TyServer Server;
  int Port = 0;
  TyNetSettings Saved;
};

TEST_F(UpdateSite, AnswersByStatusBodyAndSize) {
  const String NoInformation(UpdateNoInformation);
  Page("show",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<update><show>TRUE</show><major>23</major><minor>1</minor>"
       "<body>\r\n\t<p>Tavrix 23.1 is out.</p>\r\n</body></update>");
  Page("notxml", "<html><body>Maintenance</body>");
  Page("empty", "");
  Page("missing", std::nullopt);
  Page("bare", "<update/>");
  Page("big", "<update><body>" + std::string(2 << 20, 'x') + "</body></update>");
  // Past 1,024 bytes, two-byte characters across every block border.
  std::string Long;
  for (int I = 0; I < 1500; ++I) Long += "\xC3\xA9";
  Page("utf8", "<update><show>false</show><major>22</major><minor>9</minor><body><p>" + Long + "</p></body></update>");

  TxAutoUpdate Update;
  EXPECT_EQ(u"ready", CheckCase(Update, "show"));
  EXPECT_TRUE(Update.getMustShow());
  EXPECT_EQ(u"23.1", Update.getVersion());
  EXPECT_EQ(u"Tavrix 23.1 is out.", Update.getText());
  EXPECT_EQ(u"23", Update.getProperties(u"major"));
  EXPECT_EQ(u"", Update.getProperties(u"none"));

  EXPECT_EQ(u"ready", CheckCase(Update, "utf8"));
  EXPECT_FALSE(Update.getMustShow());
  String Expected;
  for (int I = 0; I < 1500; ++I) Expected += u'\u00E9';
  EXPECT_EQ(Expected, Update.getText());

  // XML without the elements: ready, empty readers.
  EXPECT_EQ(u"ready", CheckCase(Update, "bare"));
  EXPECT_FALSE(Update.getMustShow());
  EXPECT_EQ(u".", Update.getVersion());
  EXPECT_EQ(u"", Update.getText());

  // Not XML, an empty body, a 404 page and an answer past 1 MiB carry no
  // update information; the last answer that parsed stays.
  EXPECT_EQ(u"ready", CheckCase(Update, "utf8"));
  for (const char* Name : {"notxml", "empty", "missing", "big"})
    EXPECT_EQ(NoInformation, CheckCase(Update, Name)) << Name;
  EXPECT_EQ(u"22.9", Update.getVersion());
}

TEST_F(UpdateSite, ConnectionFailuresAndUntrustedServers) {
  const String Connect = String(UpdateConnectError) +
                         u"\r\nPlease try again later.\r\n\r\nMaybe your firewall is blocking Tavrix.\r\nPlease "
                         u"configure your firewall to allow Tavrix to access the Internet.";
  Page("show", "<update><show>true</show></update>");
  TxAutoUpdate Update;
  // Refused: nothing listens there.
  SetWebsite(UTF8ToCharStrict("https://127.0.0.1:" + std::to_string(FreePort()) + "/x"));
  String Error;
  Update.OnError = [&](bool, const String& E) { Error = E; };
  Update.Check(true);
  EXPECT_EQ(Connect, Error);
  // A certificate of a CA nobody trusts: no answer is read.
  TyNetSettings S = NetSettings();
  S.CAFile.clear();
  SetNetSettings(S);
  EXPECT_EQ(Connect, CheckCase(Update, "show"));
  EXPECT_FALSE(Update.getMustShow());
}

// The check at start: silent, its answer arrives through the main thread's
// queue after Check has returned.
TEST_F(UpdateSite, ASilentCheckReportsThroughTheMainThread) {
  Page("show", "<update><show>true</show><major>23</major><minor>0</minor></update>");
  SetWebsite(Site("show"));
  TxAutoUpdate Update;
  std::optional<bool> Silent;
  Update.OnReady = [&](bool S) { Silent = S; };
  Update.Check(false);
  WaitServingMainThread([&] { return Silent.has_value(); });
  EXPECT_TRUE(*Silent);
  EXPECT_EQ(u"23.0", Update.getVersion());
}

TEST_F(UpdateSite, WebsiteAddressesAndPages) {
  SetWebsite(Site("x") + u"/");
  const String Version = GetApplicationInfo()->getVersion(7);
  EXPECT_EQ(Site("x") + u"/update/application.php?action=feedback&uilang=" +
                FormatText(u"%.4X", {LocaleLCID(uloc_getDefault())}) + u"&version=" + Version + u"&win=linux64&tvxid=",
            WebsiteURL(WebsiteFeedback));
  EXPECT_EQ(0x0409, LocaleLCID("en_US"));
  EXPECT_EQ(0x0407, LocaleLCID("de_DE"));
  TxAutoUpdate Update;
  EXPECT_EQ(u"127.0.0.1", Update.getUpdateHostName());
  EXPECT_EQ(0u, Update.getUpdatePath().find(u"/x/update/application.php?action=update&uilang="));
  // The host named is what follows the last "@" (a password may hold one),
  // without the port.
  SetWebsite(u"https://user:p@ss@127.0.0.1:8443/x");
  EXPECT_EQ(u"127.0.0.1", TxAutoUpdate().getUpdateHostName());
  // Only https sites: a plain address, or none, is the product's site; so
  // is a site with a blank, a query or a fragment: nothing can be added
  // to the address the check sends.
  for (const String& Plain :
       {String(u"http://127.0.0.1/x"), String(u"ftp://h/"), String(), String(u"https://127.0.0.1/a b"),
        String(u"https://127.0.0.1/x?a=1"), String(u"https://127.0.0.1/x#f")}) {
    SetWebsite(Plain);
    EXPECT_EQ(0u, WebsiteURL(WebsiteFAQ).find(u"https://tavrix.invalid/update/application.php?action=faq&"));
  }
  EXPECT_THROW(WebsiteURL(5), EAssertionFailed);
  EXPECT_THROW(WebsiteURL(0), EAssertionFailed);
}

}  // namespace
