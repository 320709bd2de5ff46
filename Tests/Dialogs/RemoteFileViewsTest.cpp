// The file list and the folder tree over what is no local folder: inside a
// zip archive (on the disk and on a WebDAV server), and on real FTPS, SFTP
// and WebDAV servers started on free loopback ports. Each shows the same
// small tree: folders first, sizes, the entries' own URLs, a folder read on
// expansion, and the drag data of the selected files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "Controls/ClipData_y.h"
#include "Controls/Form_y.h"
#include "Dialogs/FileSystemListExplorer_y.h"
#include "Dialogs/FileSystemTreeView_y.h"
#include "IO/FileSystemNotifier_y.h"
#include "Platform/Net/NetSettings.h"
#include "RemoteFS/FTPSFileSystem_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/Servers.h"
#include "RemoteFS/SFTPFileSystem_y.h"
#include "RemoteFS/ZipFixture.h"
#include "System/MainThreadDispatcher_y.h"

namespace {
using namespace servers;

// The tree every case shows: a folder with one file, a name with a blank
// (escaped in URLs) and a file of 2000 bytes (2 KB).
const std::vector<std::pair<std::string, std::string>> RemoteViewEntries = {
    {"sub/", ""}, {"sub/inner.xml", "<i/>"}, {"a b.xml", "<a/>"}, {"z.txt", std::string(2000, 'z')}};

void WriteRemoteViewEntries(const std::filesystem::path& Folder, int UID, int GID) {
  std::filesystem::create_directories(Folder);
  for (const auto& [Name, Data] : RemoteViewEntries) {
    const std::filesystem::path P = Folder / Name;
    if (Name.back() == '/') std::filesystem::create_directories(P);
    else WriteBytes(P, Data);
  }
  if (UID < 0) return;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
    (void)!::chown(E.path().c_str(), static_cast<uid_t>(UID), static_cast<gid_t>(GID));
  (void)!::chown(Folder.c_str(), static_cast<uid_t>(UID), static_cast<gid_t>(GID));
}

class RemoteFileViews : public ::testing::Test {
 protected:
  static inline TyTempFolder *FtpsDir = nullptr, *SshDir = nullptr, *DavDir = nullptr;
  static inline TyServer *Ftps = nullptr, *Sshd = nullptr, *Dav = nullptr;
  static inline int FtpsPort = 0, SshPort = 0, DavPort = 0, DavTLSPort = 0;
  static inline std::string FtpsSkip, SshSkip, DavSkip;

  static void SetUpTestSuite() {
    FtpsDir = new TyTempFolder, SshDir = new TyTempFolder, DavDir = new TyTempFolder;
    Ftps = new TyServer, Sshd = new TyServer, Dav = new TyServer;
    FtpsSkip = StartFtps(FtpsDir->String(), *Ftps, FtpsPort);
    SshSkip = StartSshd(SshDir->String(), *Sshd, SshPort);
    DavSkip = StartWebDAV(DavDir->String(), *Dav, DavPort, DavTLSPort);
  }
  static void TearDownTestSuite() {
    delete Ftps, delete Sshd, delete Dav;
    delete FtpsDir, delete SshDir, delete DavDir;
  }

  std::unique_ptr<TyScopedEnv> Home;
  void SetUp() override {
    TyNetSettings S;
    S.CAFile = FtpsDir->String() + "/ca.pem";
    S.KnownHostsFile = SshDir->String() + "/known_hosts";
    S.StallTimeoutMSec = 5000;
    SetNetSettings(S);
    Home = std::make_unique<TyScopedEnv>("HOME", SshDir->String() + "/home");
    ClearChilkatFTPSCache();
    ClearChilkatSFTPCache();
    GetLoginManager()->Clear();
    GetFileSystemNotifier()->TakeNotices();
    Form.SetBounds(40, 40, 700, 500);
    Form.Show();
  }
  void TearDown() override {
    DrainMainThreadQueue();
    GetFileSystemNotifier()->TakeNotices();
    SetNetSettings(TyNetSettings());
  }

  // Opens a list and a tree at Root (a folder URL ending in "/") and checks
  // what both show of RemoteViewEntries.
  void ExpectViewsOver(const String& Root) {
    const std::string Where = CharToUTF8Lenient(Root);
    auto* L = new TyFileSystemListExplorer(&Form);
    L->SetParent(&Form);
    L->SetBounds(0, 0, 680, 200);
    L->Open(Root);
    std::vector<std::string> Rows;
    for (Integer I = 0; I < L->getCount(); ++I)
      Rows.push_back(CharToUTF8Lenient(L->getItems(I)->getCaptionW(0)) + "|" +
                     CharToUTF8Lenient(L->getItems(I)->getCaptionW(3)));
    EXPECT_EQ(Rows, (std::vector<std::string>{"sub| ", "a b.xml|1 KB", "z.txt|2 KB"})) << Where;
    // Every file selected (and the folder): the drag carries the files'
    // own URLs, the blank escaped.
    L->SelectAll();
    Ref<IyClipData> Data = New<CyClipData>();
    L->CollectOLEActiveDragDropClipData(0, 0, Data.get());
    EXPECT_EQ(Data->getURLs(), (std::vector<String>{Root + u"a%20b.xml", Root + u"z.txt"})) << Where;
    delete L;

    auto* T = new TyFileSystemTreeView(&Form);
    T->SetParent(&Form);
    T->SetBounds(0, 210, 380, 280);
    T->Open(Root);
    auto Children = [](const Ref<IyTreeNode>& Parent) {
      std::string S;
      for (Ref<IyTreeNode> C = Parent->getFirstChild(); C; C = C->getNextSibling())
        S += (S.empty() ? "" : ",") + CharToUTF8Lenient(C->getCaptionW());
      return S;
    };
    const Ref<IyTreeNode> RootNode = T->getTreeView()->getRootNode();
    ASSERT_TRUE(RootNode) << Where;
    EXPECT_EQ(Children(RootNode), "sub,a b.xml,z.txt") << Where;
    const Ref<IyTreeNode> Sub = RootNode->getFirstChild();
    EXPECT_EQ(Sub->getChildCount(), 0) << Where << ": read only when expanded";
    T->Expand(Sub->getTreeNode());
    EXPECT_EQ(Children(Sub), "inner.xml") << Where;
    EXPECT_EQ(T->getFSTreeNode(Sub->getFirstChild()->getTreeNode())->getFileSystemID()->getURL()->getToStr(),
              Root + u"sub/inner.xml")
        << Where;
    delete T;
  }
  static String Port(int P) { return UTF8ToCharStrict(std::to_string(P)); }
  TyForm Form{nullptr};
};

TEST_F(RemoteFileViews, InsideAZipArchiveOnTheDisk) {
  TyTempFolder Dir;
  WriteZip(Dir / "a.zip", RemoteViewEntries);
  ExpectViewsOver(u"zip:" + FileURLOf(Dir / "a.zip") + u"/");
}

TEST_F(RemoteFileViews, OnAWebDAVServerAndInsideAnArchiveThere) {
  if (!DavSkip.empty()) GTEST_SKIP() << DavSkip;
  WriteRemoteViewEntries(DavDir->Path() / "root/views", -1, -1);
  const String Server = u"http://127.0.0.1:" + Port(DavPort) + u"/";
  ExpectViewsOver(Server + u"views/");
  WriteZip(DavDir->Path() / "root/a.zip", RemoteViewEntries);
  ExpectViewsOver(u"zip:" + Server + u"a.zip/");
}

TEST_F(RemoteFileViews, OnAnFTPSServer) {
  if (!FtpsSkip.empty()) GTEST_SKIP() << FtpsSkip;
  WriteRemoteViewEntries(FtpsDir->Path() / "root/views", TestUser().UID, TestUser().GID);
  ExpectViewsOver(UTF8ToCharStrict("ftps://" + TestUser().Name + ":" + TestUser().Password +
                                   "@127.0.0.1:" + std::to_string(FtpsPort) + "/views/"));
}

TEST_F(RemoteFileViews, OnAnSFTPServer) {
  if (!SshSkip.empty()) GTEST_SKIP() << SshSkip;
  WriteRemoteViewEntries(SshDir->Path() / "root/views", TestUser().UID, TestUser().GID);
  ExpectViewsOver(UTF8ToCharStrict("sftp://" + TestUser().Name + ":" + TestUser().Password +
                                   "@127.0.0.1:" + std::to_string(SshPort) + SshDir->String() + "/root/views/"));
}

}  // namespace
