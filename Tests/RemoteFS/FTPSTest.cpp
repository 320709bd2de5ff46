// The FTPS file system against a real vsftpd with explicit TLS, its own
// certificate and CA, on a free loopback port.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <thread>

#include "Platform/Net/NetSettings.h"
#include "RemoteFS/FTPSFileSystem_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "Servers.h"
#include "Support/RecordingUIHost.h"
#include "System/Exceptions_y.h"
#include "ZipFixture.h"

namespace {
using namespace servers;

class FTPS : public ::testing::Test {
 protected:
  static inline TyTempFolder* Dir = nullptr;
  static inline TyServer* Server = nullptr;
  static inline int Port = 0;
  static inline std::string SkipReason;

  static void SetUpTestSuite() {
    Dir = new TyTempFolder;
    Server = new TyServer;
    // Slow enough that a test can cut a transfer midway.
    SkipReason = StartFtps(Dir->String(), *Server, Port, 2000000);
  }
  static void TearDownTestSuite() {
    delete Server;
    delete Dir;
  }

  void SetUp() override {
    if (!SkipReason.empty()) GTEST_SKIP() << SkipReason;
    TyNetSettings S;
    S.CAFile = Dir->String() + "/ca.pem";
    S.StallTimeoutMSec = 5000;
    SetNetSettings(S);
    ClearChilkatFTPSCache();
    GetLoginManager()->Clear();
    // Each test works in a folder of its own: tests run in any order.
    Folder = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(OnDisk(""));
    chown(OnDisk("").c_str(), static_cast<uid_t>(TestUser().UID), static_cast<gid_t>(TestUser().GID));
  }
  void TearDown() override { SetNetSettings(TyNetSettings()); }

  // The test's folder on the server.
  String Base(const std::string& Password) {
    return UTF8ToCharStrict("ftps://" + TestUser().Name + ":" + Password + "@127.0.0.1:" + std::to_string(Port) + "/" +
                            Folder + "/");
  }
  Ref<IyURL> At(StringView Path) { return URL(Base(TestUser().Password) + String(Path)); }
  std::filesystem::path OnDisk(const std::string& Path) { return Dir->Path() / "root" / Folder / Path; }
  std::string Folder;
  Ref<IyFileSystem> FS() { return FileSystems()->getFileSystems(u"ftps://"); }
};

TEST_F(FTPS, ListsReadsWritesAndChangesFilesAndFolders) {
  std::filesystem::create_directories(OnDisk("list"));
  WriteBytes(OnDisk("list/a b#.xml"), "<a/>");
  std::filesystem::create_directory(OnDisk("list/sub"));
  EXPECT_EQ(ListURL(At(u"list/")), (std::vector<std::string>{"a b#.xml", "sub/"}));
  auto It = FileSystems()->URLToID(At(u"list/"))->OpenIterator(u"");
  EXPECT_EQ(It->getCurrentAttributes()->getURL()->getToStr(), At(u"list/a%20b%23.xml")->getToStr());
  EXPECT_EQ(It->getCurrentAttributes()->getSize(), 4);
  EXPECT_EQ(ReadURL(At(u"list/a%20b%23.xml")), "<a/>");

  FS()->CreateFolder(At(u"made/"));
  FS()->CreateFile(At(u"made/new.xml"));
  EXPECT_EQ(std::filesystem::file_size(OnDisk("made/new.xml")), 0u);
  WriteURL(At(u"made/new.xml"), "<new/>");
  EXPECT_EQ(ReadURL(At(u"made/new.xml")), "<new/>");
  FS()->MoveFile(At(u"made/new.xml"), At(u"made/moved.xml"));
  FS()->MoveFolder(At(u"made/"), At(u"made2/"));
  EXPECT_EQ(ListURL(At(u"made2/")), (std::vector<std::string>{"moved.xml"}));
  FS()->DeleteFile(At(u"made2/moved.xml"), false);
  FS()->DeleteFolder(At(u"made2/"));
  EXPECT_FALSE(std::filesystem::exists(OnDisk("made2")));
  // Nothing but the files the test made: no temporary upload is left.
  EXPECT_EQ(ListURL(At(u"")), (std::vector<std::string>{"list/"}));
}

TEST_F(FTPS, RefusesWithTheProtocolsMessages) {
  WriteBytes(OnDisk("here.xml"), "x");
  struct Case {
    std::function<void()> Work;
    const char* Message;
  } Cases[] = {
      {[&] { FS()->CreateFile(At(u"here.xml")); }, "The file already exists."},
      {[&] { FS()->DeleteFile(At(u"none.xml"), false); }, "The file does not exist."},
      {[&] { FS()->DeleteFolder(At(u"none/")); }, "The folder does not exist."},
      {[&] { FS()->OpenOutputStream(At(u"none/x.xml"), nullptr); }, "The folder does not exist."},
      {[&] { FS()->MoveFile(At(u"none.xml"), At(u"b.xml")); }, "The system cannot find the file specified."},
      {[&] { FS()->Lock(At(u"here.xml")); }, "Protocol \"ftps://\" does not support locking."},
      {[&] { FS()->ToggleReadOnlyFileAttribute(At(u"here.xml")); },
       "Protocol \"ftps://\" does not support read-only file attribute."},
      {[&] {
         String MIME;
         FS()->OpenInputStream(At(u"folder/"), nullptr, MIME);
       },
       "The system cannot find the file specified."},
  };
  for (const Case& C : Cases) EXPECT_EQ(CauseOf(C.Work), C.Message);
  EXPECT_THROW(ReadURL(At(u"none.xml")), QuillFileNotFoundException);
  try {
    ListURL(At(u"none/"));
    ADD_FAILURE() << "listed a missing folder";
  } catch (const QuillException& E) {
    std::string M = CharToUTF8Lenient(E.MessageWithFirstMessageW());
    EXPECT_NE(M.find("Cannot open the folder."), std::string::npos) << M;
    EXPECT_NE(M.find("Failed to change directory."), std::string::npos) << M;
    EXPECT_EQ(M.find(TestUser().Password), std::string::npos) << M;
  }
  EXPECT_TRUE(FS()->IsValidFileNameExt(u"a:b<c>.xml"));
  EXPECT_FALSE(FS()->IsValidFileNameExt(u"a?.xml"));
}

TEST_F(FTPS, AsksForARefusedPasswordAndRemembersIt) {
  RecordingUIHost Host;
  Host.LoginAnswers = {{u"tavrixtest", u"still wrong"},
                       {UTF8ToCharStrict(TestUser().Name), UTF8ToCharStrict(TestUser().Password)}};
  WriteBytes(OnDisk("login.xml"), "in");
  EXPECT_EQ(ReadURL(URL(Base("wrong") + u"login.xml")), "in");
  ASSERT_EQ(Host.LoginQuestions.size(), 2u);
  EXPECT_EQ(Host.LoginQuestions[0].Domain, u"ftps://127.0.0.1:" + UTF8ToCharStrict(std::to_string(Port)));
  EXPECT_EQ(Host.LoginQuestions[0].Password, u"wrong");
  // Another URL of the same server and user logs on with what worked.
  ClearChilkatFTPSCache();
  EXPECT_EQ(ListURL(URL(Base("other") + u"")).size(), ListURL(At(u"")).size());
  EXPECT_EQ(Host.LoginQuestions.size(), 2u);
  // A user who gives up gets the refusal.
  GetLoginManager()->Clear();
  ClearChilkatFTPSCache();
  EXPECT_EQ(CauseOf([&] { ReadURL(URL(Base("wrong") + u"login.xml")); }),
            "The request to connect and log on to an FTPS server could not be completed because the supplied "
            "password is incorrect.");
}

TEST_F(FTPS, RefusesAServerWhoseCertificateDoesNotVerify) {
  SetNetSettings(TyNetSettings());  // the system's store alone
  std::string M = CauseOf([&] { ListURL(At(u"")); });
  EXPECT_NE(M.find("certificate"), std::string::npos) << M;
  // Nothing listens on another port.
  String Closed = u"ftps://u:p@127.0.0.1:" + UTF8ToCharStrict(std::to_string(FreePort())) + u"/";
  M = CauseOf([&] { GetChilkatFTPSConnection(URL(Closed)); });
  EXPECT_EQ(M, "The server name could not be resolved.");
}

TEST_F(FTPS, ConnectionsAreSharedForTenSecondsPerUserAndServer) {
  auto A = GetChilkatFTPSConnection(At(u"a/"));
  EXPECT_EQ(A, GetChilkatFTPSConnection(At(u"b/c.xml")));
  // Another user is another connection (refused here, and not asked:
  // the host has no answer).
  RecordingUIHost Host;
  String Other = u"ftps://nobody:x@127.0.0.1:" + UTF8ToCharStrict(std::to_string(Port)) + u"/";
  EXPECT_THROW(GetChilkatFTPSConnection(URL(Other)), QuillException);
  EXPECT_EQ(Host.LoginQuestions.size(), 1u);
}

// A large file written in pieces of uneven sizes and a small one: each
// arrives byte for byte over the old one, with no temporary name left.
TEST_F(FTPS, LargeAndSmallWritesReplaceTheFileWhole) {
  for (const size_t Size : {size_t(3) << 20, size_t(5000)}) {
    WriteBytes(OnDisk("doc.xml"), "old content");
    std::string Bytes(Size, '\0');
    for (size_t I = 0; I < Size; ++I) Bytes[I] = static_cast<char>((I * 7919) >> 5);
    Ref<IyOutputStream> Out = FS()->OpenOutputStream(At(u"doc.xml"), nullptr);
    const size_t Pieces[] = {1, 4093, 65536, 700000};
    for (size_t At = 0, K = 0; At < Size; ++K) {
      const size_t N = std::min(Pieces[K % 4], Size - At);
      Out->Write(Bytes.data() + At, static_cast<Int64>(N));
      At += N;
    }
    FinishIfFinishable(Out);
    Out = nullptr;
    std::ifstream In(OnDisk("doc.xml"), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(In), {}) == Bytes) << Size;
    EXPECT_EQ(ListURL(At(u"")), std::vector<std::string>{"doc.xml"}) << Size;
  }
}

TEST_F(FTPS, AnUploadCutMidwayLeavesTheOldFile) {
  WriteBytes(OnDisk("big.xml"), "old content");
  std::string Bytes(8 << 20, 'x');
  Ref<IyOutputStream> Out = FS()->OpenOutputStream(At(u"big.xml"), nullptr);
  Out->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
  std::thread Cut([&] {
    // The session ends while the bytes are on their way (about four seconds
    // at the server's rate); the upload may start late on a busy machine,
    // so the wait for its partial file is generous.
    for (int I = 0; I < 6000; ++I) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (auto& E : std::filesystem::directory_iterator(OnDisk("")))
        if (E.path().filename().string().find(".part") != std::string::npos) {
          Server->KillSessions();
          return;
        }
    }
  });
  // The failure says what broke the transfer (not what the clean-up after
  // it answered).
  std::string Message;
  try {
    FinishIfFinishable(Out);
  } catch (const QuillException& E) {
    Message = CharToUTF8Lenient(E.Message());
  }
  Cut.join();
  Out = nullptr;
  EXPECT_FALSE(Message.empty()) << "the cut upload did not fail";
  EXPECT_EQ(Message.find("Unspecified"), std::string::npos) << Message;
  std::ifstream In(OnDisk("big.xml"));
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(In), {}) == "old content");
  // The partial upload went with the failure.
  std::vector<std::string> Left;
  for (auto& E : std::filesystem::directory_iterator(OnDisk(""))) Left.push_back(E.path().filename().string());
  EXPECT_EQ(Left, std::vector<std::string>{"big.xml"});
}

// A writer that gives up part-way: nothing is uploaded.
TEST_F(FTPS, AWriterThatGivesUpLeavesTheFile) {
  WriteBytes(OnDisk("kept.xml"), "old content");
  GiveUpWhileWriting(At(u"kept.xml"), [](const Ref<IyOutputStream>& Out) { Out->Write("<new", 4); });
  std::ifstream In(OnDisk("kept.xml"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), "old content");
  EXPECT_EQ(ListURL(At(u"")), std::vector<std::string>{"kept.xml"});
}

TEST_F(FTPS, ListsLinksDatesAndLeavesOutOddNames) {
  WriteBytes(OnDisk("recent.xml"), "r");
  WriteBytes(OnDisk("old.xml"), "o");
  WriteBytes(OnDisk("back\\slash.xml"), "b");
  WriteBytes(OnDisk("cr\r.xml"), "c");
  WriteBytes(OnDisk("lf\nx.xml"), "l");
  std::filesystem::create_directory(OnDisk("folder"));
  std::filesystem::create_symlink("recent.xml", OnDisk("link.xml"));
  // A date within the last six months lists with its time and no year (in
  // the first half of a year it lies in the year before);
  // an older one with its year and no time.
  const auto Now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(OnDisk("recent.xml"), Now - std::chrono::hours(24 * 170));
  std::filesystem::last_write_time(OnDisk("old.xml"), Now - std::chrono::hours(24 * 800));
  EXPECT_EQ(ListURL(At(u"")), (std::vector<std::string>{"folder/", "link.xml", "old.xml", "recent.xml"}));
  std::map<std::string, double> Dates;
  for (auto It = FileSystems()->URLToID(At(u""))->OpenIterator(u""); !It->getIsDone(); It->Next()) {
    auto A = It->getCurrentAttributes();
    Dates[CharToUTF8Lenient(A->getDisplayName_UTF16LE_UNESCAPED())] = A->getTimeLastWrite()->getAsDateTime();
  }
  auto DaysAgo = [&](const std::string& Name) { return UTCDateTimeNow()->getAsDateTime() - Dates[Name]; };
  // The listing's minutes (recent) and days (old) are all it tells.
  EXPECT_NEAR(DaysAgo("recent.xml"), 170, 0.01);
  EXPECT_NEAR(DaysAgo("old.xml"), 800, 1.01);
  EXPECT_EQ(ReadURL(At(u"link.xml")), "r");
}

// A server with a certificate of a private CA: refused with its name and
// the reason while nothing names the CA; trusted through SSL_CERT_FILE,
// CURL_CA_BUNDLE, and a store made as update-ca-certificates makes it (the
// bundle and the hashed links) named by SSL_CERT_DIR.
TEST_F(FTPS, APrivateCAIsTrustedThroughTheSystemsWaysAndARefusalSaysWhy) {
  SetNetSettings(TyNetSettings());
  const std::string CA = Dir->String() + "/ca.pem";
  const std::filesystem::path Store = Dir->Path() / "store";
  std::filesystem::create_directories(Store);
  std::filesystem::copy_file(CA, Store / "test-ca.pem", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(CA, Store / "ca-certificates.crt", std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(std::system(("openssl rehash '" + Store.string() + "' 2>/dev/null").c_str()), 0);
  const auto Reset = [] {
    ClearChilkatFTPSCache();
    GetLoginManager()->Clear();
  };
  {
    TyScopedEnv A("SSL_CERT_FILE", ""), B("CURL_CA_BUNDLE", ""), C("SSL_CERT_DIR", "");
    Reset();
    const std::string M = CauseOf([&] { ListURL(At(u"")); });
    EXPECT_NE(M.find("The certificate of the server \"127.0.0.1\" was refused: "), std::string::npos) << M;
    EXPECT_NE(M.find("unable to get local issuer certificate"), std::string::npos) << M;
  }
  const struct {
    const char* Variable;
    std::string Value;
  } Ways[] = {{"SSL_CERT_FILE", CA}, {"CURL_CA_BUNDLE", CA}, {"SSL_CERT_DIR", Store.string()}};
  for (const auto& W : Ways) {
    TyScopedEnv A("SSL_CERT_FILE", ""), B("CURL_CA_BUNDLE", ""), C("SSL_CERT_DIR", "");
    TyScopedEnv Way(W.Variable, W.Value);
    Reset();
    EXPECT_NO_THROW(ListURL(At(u""))) << W.Variable;
  }
}
}  // namespace
