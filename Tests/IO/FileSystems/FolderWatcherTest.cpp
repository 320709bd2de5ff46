// The folder watcher on real folders: changes another program makes reach
// the change notifier on the main thread.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "IO/FileSystemNotifier_y.h"
#include "IO/FolderWatcher_y.h"
#include "LocalFixture.h"
#include "System/MainThreadDispatcher_y.h"

namespace {
const auto* const WatcherEnv = ::testing::AddGlobalTestEnvironment(new LocalFileSystemsEnvironment);

class FolderWatcher : public LocalTree {
 protected:
  void SetUp() override {
    LocalTree::SetUp();
    Watcher = New<CyFolderWatcher>();
    GetFileSystemNotifier()->TakeNotices();
  }
  void TearDown() override {
    Watcher = nullptr;
    DrainMainThreadQueue();
    GetFileSystemNotifier()->TakeNotices();
    LocalTree::TearDown();
  }
  static String Folder(const std::string& Path) { return FolderURL(Path)->getToStr(); }

  // The folders reported, in order, once Count of them came (or 5 s passed)
  // and a quiet 200 ms followed; one folder reported twice in a row counts
  // once.
  std::vector<String> Reports(size_t Count) {
    std::vector<String> R;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto Quiet = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < Deadline) {
      if (DrainMainThreadQueue() > 0) Quiet = std::chrono::steady_clock::now();
      for (const TyFileSystemNotice& N : GetFileSystemNotifier()->TakeNotices()) {
        EXPECT_TRUE(N.Wnds.empty()) << "no causing window";
        // A write may come as two events read apart (created, then
        // closed): the notifier's queue merges them; so does this list.
        if (R.empty() || R.back() != N.URL->getToStr()) R.push_back(N.URL->getToStr());
      }
      if (R.size() >= Count && std::chrono::steady_clock::now() - Quiet > std::chrono::milliseconds(200)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return R;
  }

  Ref<CyFolderWatcher> Watcher;
};

TEST_F(FolderWatcher, CreatesWritesAndDeletesReportTheirFolder) {
  ASSERT_TRUE(Watcher->Watch(FolderURL(Root)));
  WriteBytes(P("a.xml"), "<a/>");
  EXPECT_EQ(Reports(1), std::vector<String>{Folder(Root)});
  ::unlink(P("a.xml").c_str());
  EXPECT_EQ(Reports(1), std::vector<String>{Folder(Root)});
  // A change in a sub-folder is not seen (watches are not recursive).
  ::mkdir(P("sub").c_str(), 0700);
  EXPECT_EQ(Reports(1), std::vector<String>{Folder(Root)});
  WriteBytes(P("sub/b.xml"), "<b/>");
  EXPECT_TRUE(Reports(0).empty());
  // Attribute changes report nothing.
  ::chmod(P("sub").c_str(), 0500);
  EXPECT_TRUE(Reports(0).empty());
  ::chmod(P("sub").c_str(), 0700);
}

TEST_F(FolderWatcher, RenamesPairIntoOneOrTwoReports) {
  const std::string Other = MakeTemporaryFolder("/tmp");
  ASSERT_TRUE(Watcher->Watch(FolderURL(Root)));
  ASSERT_TRUE(Watcher->Watch(FolderURL(Other)));
  WriteBytes(P("a.xml"), "<a/>");
  Reports(1);
  ::rename(P("a.xml").c_str(), P("b.xml").c_str());
  EXPECT_EQ(Reports(1), std::vector<String>{Folder(Root)}) << "within one folder: once";
  ::rename(P("b.xml").c_str(), (Other + "/b.xml").c_str());
  EXPECT_EQ(Reports(2), (std::vector<String>{Folder(Root), Folder(Other)})) << "old folder first";
  // Out to a folder nobody watches: the watched side only.
  const std::string Away = MakeTemporaryFolder("/tmp");
  ::rename((Other + "/b.xml").c_str(), (Away + "/b.xml").c_str());
  EXPECT_EQ(Reports(1), std::vector<String>{Folder(Other)});
}

TEST_F(FolderWatcher, AFolderGoneReportsItsParentAndEndsItsWatch) {
  ::mkdir(P("sub").c_str(), 0700);
  ASSERT_TRUE(Watcher->Watch(FolderURL(P("sub"))));
  EXPECT_EQ(Watcher->getCount(), 1);
  ::rmdir(P("sub").c_str());
  EXPECT_EQ(Reports(1), std::vector<String>{Folder(Root)});
  EXPECT_EQ(Watcher->getCount(), 0);
  Watcher->Unwatch(FolderURL(P("sub")));  // the view that watched it lets go: no harm
  EXPECT_EQ(Watcher->getCount(), 0);
}

TEST_F(FolderWatcher, WatchesAreCountedAndOnlyLocalFolders) {
  EXPECT_FALSE(Watcher->Watch(New<CyURL>(u"ftps://host/folder/")));
  EXPECT_FALSE(Watcher->Watch(FolderURL(P("missing"))));
  EXPECT_TRUE(Watcher->Watch(FolderURL(Root)));
  EXPECT_TRUE(Watcher->Watch(FolderURL(Root)));
  Watcher->Unwatch(FolderURL(Root));
  EXPECT_EQ(Watcher->getCount(), 1) << "one Watch still holds it";
  WriteBytes(P("a.xml"), "x");
  EXPECT_EQ(Reports(1), std::vector<String>{Folder(Root)});
  Watcher->Unwatch(FolderURL(Root));
  EXPECT_EQ(Watcher->getCount(), 0);
  WriteBytes(P("b.xml"), "x");
  EXPECT_TRUE(Reports(0).empty());
}

TEST_F(FolderWatcher, AnOverflowReportsEveryWatchedFolder) {
  const std::string Other = MakeTemporaryFolder("/tmp");
  ASSERT_TRUE(Watcher->Watch(FolderURL(Root)));
  ASSERT_TRUE(Watcher->Watch(FolderURL(Other)));
  inotify_event E{};
  E.wd = -1;
  E.mask = IN_Q_OVERFLOW;
  char Block[sizeof E];
  std::memcpy(Block, &E, sizeof E);
  std::vector<std::string> Got = Watcher->Translate(Block, sizeof Block);
  std::sort(Got.begin(), Got.end());
  std::vector<std::string> Want{Root, Other};
  std::sort(Want.begin(), Want.end());
  EXPECT_EQ(Got, Want);
}
}  // namespace
