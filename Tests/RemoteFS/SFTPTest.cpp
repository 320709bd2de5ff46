// The SFTP file system against a real sshd with its own host key and
// configuration on a free loopback port.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "Platform/Net/NetSettings.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/SFTPFileSystem_y.h"
#include "Servers.h"
#include "Support/RecordingUIHost.h"
#include "System/Exceptions_y.h"
#include "ZipFixture.h"

namespace {
using namespace servers;

// The bytes come back as stored, with no conversion of line ends. A file that cannot be opened
// reads as an empty string, so a comparison with its expected content fails instead of throwing.
std::string ReadText(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// One sshd serves the whole suite, while SetUp gives each test its own folder and resets what the
// process shares: network settings, cached connections and remembered logins.
class SFTP : public ::testing::Test {
 protected:
  static inline TyTempFolder* Dir = nullptr;
  static inline TyServer* Server = nullptr;
  static inline int Port = 0;
  // Empty while sshd runs; otherwise the reason it does not, with which SetUp skips the test.
  static inline std::string SkipReason;

  static void SetUpTestSuite() {
    Dir = new TyTempFolder;
    Server = new TyServer;
    SkipReason = StartSshd(Dir->String(), *Server, Port);
  }
  // The server goes before the folder that holds its configuration, keys and log.
  static void TearDownTestSuite() {
    delete Server;
    delete Dir;
  }

  // Points HOME at the folder whose .ssh holds the client keys, so the keys of whoever runs the
  // tests play no part.
  std::unique_ptr<TyScopedEnv> Home;
  void SetUp() override {
    if (!SkipReason.empty()) GTEST_SKIP() << SkipReason;
    TyNetSettings S;
    S.KnownHostsFile = Dir->String() + "/known_hosts";
    S.StallTimeoutMSec = 5000;
    SetNetSettings(S);
    Home = std::make_unique<TyScopedEnv>("HOME", Dir->String() + "/home");
    // A connection or login kept from an earlier test in this process would spare this one the
    // logon or host key check it is about.
    ClearChilkatSFTPCache();
    GetLoginManager()->Clear();
    // Each test works in a folder of its own: tests run in any order.
    Folder = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(OnDisk(""));
    // The test process makes the folder, but the server writes to it as the test user, who must
    // therefore own it.
    chown(OnDisk("").c_str(), static_cast<uid_t>(TestUser().UID), static_cast<gid_t>(TestUser().GID));
  }
  // The key that one test copies here must go, or later tests could log on with it instead of
  // their password. Removing a file that is not there is no error, so this also suits tests
  // without the key and skipped ones.
  void TearDown() override {
    SetNetSettings(TyNetSettings());
    std::filesystem::remove(Dir->Path() / "home/.ssh/id_test");
  }

  String Base(const std::string& Password) {
    return UTF8ToCharStrict("sftp://" + TestUser().Name + (Password.empty() ? "" : ":" + Password) +
                            "@127.0.0.1:" + std::to_string(Port) + Dir->String() + "/root/" + Folder + "/");
  }
  // Path is in URL form while OnDisk takes the plain name: At(u"list/a%20b.xml") and
  // OnDisk("list/a b.xml") are the same file.
  Ref<IyURL> At(StringView Path) { return URL(Base(TestUser().Password) + String(Path)); }
  std::filesystem::path OnDisk(const std::string& Path) { return Dir->Path() / "root" / Folder / Path; }
  std::string Folder;
  Ref<IyFileSystem> FS() { return FileSystems()->getFileSystems(u"sftp://"); }
};

TEST_F(SFTP, ListsReadsWritesAndChangesFilesAndFolders) {
  std::filesystem::create_directories(OnDisk("list/sub"));
  WriteBytes(OnDisk("list/a b.xml"), "<a/>");
  WriteBytes(OnDisk("list/empty.xml"), "");
  std::filesystem::create_directory_symlink(OnDisk("list/sub"), OnDisk("list/link"));
  // A link to a folder is listed as a folder, with the slash at its end.
  EXPECT_EQ(ListURL(At(u"list/")), (std::vector<std::string>{"a b.xml", "empty.xml", "link/", "sub/"}));
  EXPECT_EQ(ReadURL(At(u"list/a%20b.xml")), "<a/>");
  EXPECT_EQ(ReadURL(At(u"list/empty.xml")), "");
  Ref<IyBufferedInputStream> In = FileSystems()->OpenBufferedInputStream(At(u"list/a%20b.xml"));
  // A seek past the end stops at the end: "<a/>" has 4 bytes, so 100 becomes 4.
  EXPECT_EQ(In->Seek(100), 4);

  FS()->CreateFolder(At(u"made/"));
  FS()->CreateFile(At(u"made/new.xml"));
  EXPECT_EQ(std::filesystem::file_size(OnDisk("made/new.xml")), 0u);
  // Creating a file that exists is an error, not a way to empty it.
  EXPECT_THROW(FS()->CreateFile(At(u"made/new.xml")), QuillException);
  WriteURL(At(u"made/new.xml"), "<new/>");
  EXPECT_EQ(ReadText(OnDisk("made/new.xml")), "<new/>");
  WriteURL(At(u"made/new.xml"), "<newer/>");
  EXPECT_EQ(ReadURL(At(u"made/new.xml")), "<newer/>");
  FS()->MoveFile(At(u"made/new.xml"), At(u"made/moved.xml"));
  // The file inside has its new name already, so the listing of made2 shows that the folder took
  // its content along.
  FS()->MoveFolder(At(u"made/"), At(u"made2/"));
  EXPECT_EQ(ListURL(At(u"made2/")), (std::vector<std::string>{"moved.xml"}));
  FS()->DeleteFile(At(u"made2/moved.xml"), false);
  FS()->DeleteFolder(At(u"made2/"));
  EXPECT_EQ(ListURL(At(u"")), (std::vector<std::string>{"list/"}));

  EXPECT_THROW(ReadURL(At(u"none.xml")), QuillFileNotFoundException);
  String MIME;
  // A folder opened as a file gives the message of a missing file.
  EXPECT_EQ(CauseOf([&] { FS()->OpenInputStream(At(u"list/"), nullptr, MIME); }),
            "The system cannot find the file specified.");
  EXPECT_EQ(CauseOf([&] { FS()->Unlock(At(u"x"), u""); }), "Protocol \"sftp://\" does not support locking.");
  std::string M = CauseOf([&] { ListURL(At(u"none/")); });
  EXPECT_NE(M.find("The system cannot find the folder specified."), std::string::npos) << M;
}

TEST_F(SFTP, LogsOnWithAKeyOfTheUsersFolder) {
  std::filesystem::copy_file(Dir->Path() / "client_key", Dir->Path() / "home/.ssh/id_test");
  RecordingUIHost Host;
  WriteBytes(OnDisk("key.xml"), "by key");
  // CauseOf turns a failed logon into its message, which the comparison then prints.
  EXPECT_EQ(CauseOf([&] { EXPECT_EQ(ReadURL(URL(Base("") + u"key.xml")), "by key"); }), "no error");
  EXPECT_TRUE(Host.LoginQuestions.empty());
}

TEST_F(SFTP, AsksForARefusedPasswordAndRemembersIt) {
  RecordingUIHost Host;
  Host.LoginAnswers = {{UTF8ToCharStrict(TestUser().Name), UTF8ToCharStrict(TestUser().Password)}};
  WriteBytes(OnDisk("login.xml"), "in");
  EXPECT_EQ(ReadURL(URL(Base("wrong") + u"login.xml")), "in");
  ASSERT_EQ(Host.LoginQuestions.size(), 1u);
  // Without this the open connection would serve the read and no logon would take place. The URL's
  // password is wrong again, so only the remembered login can succeed.
  ClearChilkatSFTPCache();
  EXPECT_EQ(ReadURL(URL(Base("other") + u"login.xml")), "in");
  EXPECT_EQ(Host.LoginQuestions.size(), 1u);
  // With the login forgotten as well, the wrong password surfaces as the error.
  GetLoginManager()->Clear();
  ClearChilkatSFTPCache();
  EXPECT_EQ(CauseOf([&] { ReadURL(URL(Base("wrong") + u"login.xml")); }),
            "The request to connect and log on to an SFTP server could not be completed because the supplied "
            "password is incorrect.");
}

TEST_F(SFTP, ChecksTheHostKey) {
  // A copy of the current settings keeps the stall timeout from SetUp; TearDown puts the defaults
  // back.
  TyNetSettings S = NetSettings();
  // An unknown key is asked about; refused, nothing connects.
  S.KnownHostsFile = Dir->String() + "/home/known_unknown";
  SetNetSettings(S);
  {
    RecordingUIHost Host;
    Host.QuestionAnswer = MessageResultNo;
    std::string M = CauseOf([&] { GetChilkatSFTPConnection(At(u"")); });
    EXPECT_NE(M.find("is not known"), std::string::npos) << M;
    ASSERT_EQ(Host.Questions.size(), 1u);
    EXPECT_NE(Host.Questions[0].Text.find(u"SHA256:"), String::npos);
    // Accepted, it is written to the known hosts and not asked again.
    Host.QuestionAnswer = MessageResultYes;
    GetChilkatSFTPConnection(At(u""));
    ClearChilkatSFTPCache();
    GetChilkatSFTPConnection(At(u""));
    // One question was refused and one accepted. The third connection, made after the cache was
    // cleared, found the key in the file and added none.
    EXPECT_EQ(Host.Questions.size(), 2u);
  }
  // A changed key is refused.
  Shell("ssh-keygen -q -t ed25519 -N '' -f '" + Dir->String() + "/other_key'");
  // Opening the file for writing drops the accepted entry, so the same host and port now stand
  // with another key only.
  std::ofstream(S.KnownHostsFile) << "[127.0.0.1]:" << Port << " " << ReadText(Dir->Path() / "other_key.pub");
  ClearChilkatSFTPCache();
  std::string M = CauseOf([&] { GetChilkatSFTPConnection(At(u"")); });
  EXPECT_NE(M.find("has changed"), std::string::npos) << M;
}

TEST_F(SFTP, AnUploadCutMidwayLeavesTheOldFile) {
  WriteBytes(OnDisk("cut.xml"), "old content");
  std::string Chunk(1 << 20, 'x');
  Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(At(u"cut.xml"));
  Out->Write(Chunk.data(), static_cast<Int64>(Chunk.size()));
  Server->KillSessions();
  // The break may show only after some data has gone into buffers, so up to 8 MiB more and the
  // finish are tried; a throw from any of them counts.
  EXPECT_THROW(
      {
        for (int I = 0; I < 8; ++I) Out->Write(Chunk.data(), static_cast<Int64>(Chunk.size()));
        FinishIfFinishable(Out);
      },
      QuillException);
  Out = nullptr;
  // Compared inside EXPECT_TRUE, so a failure does not print megabytes of content.
  EXPECT_TRUE(ReadText(OnDisk("cut.xml")) == "old content");
  // The next request makes a new connection.
  EXPECT_EQ(ReadURL(At(u"cut.xml")), "old content");
}

// A writer that gives up part-way: the file stays, its temporary goes.
TEST_F(SFTP, AWriterThatGivesUpLeavesTheFile) {
  WriteBytes(OnDisk("kept.xml"), "old content");
  GiveUpWhileWriting(At(u"kept.xml"), [](const Ref<IyOutputStream>& Out) { Out->Write("<new", 4); });
  EXPECT_TRUE(ReadText(OnDisk("kept.xml")) == "old content");
  std::vector<std::string> Left;
  for (auto& E : std::filesystem::directory_iterator(OnDisk(""))) Left.push_back(E.path().filename().string());
  // The folder is read on disk, where a leftover temporary file would show under whatever name it
  // has.
  EXPECT_EQ(Left, std::vector<std::string>{"kept.xml"});
}

TEST_F(SFTP, AFailedReplaceBringsTheOldFileBack) {
  WriteBytes(OnDisk("kept.xml"), "old content");
  Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(At(u"kept.xml"));
  Out->Write("new", 3);
  // The new bytes' temporary file goes away before it can take the file's
  // place: the old file has stepped aside by then and must come back.
  for (auto& E : std::filesystem::directory_iterator(OnDisk("")))
    if (E.path().filename() != "kept.xml") std::filesystem::remove(E.path());
  // Bringing the old file back does not hide the failure: the caller must still learn that the new
  // content was not saved.
  EXPECT_THROW(FinishIfFinishable(Out), QuillException);
  Out = nullptr;
  EXPECT_EQ(ReadText(OnDisk("kept.xml")), "old content");
  std::vector<std::string> Left;
  for (auto& E : std::filesystem::directory_iterator(OnDisk(""))) Left.push_back(E.path().filename().string());
  // Neither the temporary file nor the copy that stepped aside may remain.
  EXPECT_EQ(Left, std::vector<std::string>{"kept.xml"});
}
}  // namespace
