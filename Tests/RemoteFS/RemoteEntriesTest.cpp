// The URL of a listed entry and its last node, which the listing's walk
// hands out without splitting the URL again: the node, and the extension
// taken from it, must be what the URL itself gives, whatever the name
// holds. A save through a file system without atomic saves refuses an entry
// its listing shows locked, with the locked file's own message.
#include <gtest/gtest.h>

#include "IO/FileSystem_y.h"
#include "IO/URL_y.h"
#include "RemoteFS/RemoteFileSystem_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

// The entry's extension as the icon and type lookups get it.
struct TyEntryAttributes final : CyRemoteFileSystemAttributes {
  using CyRemoteFileSystemAttributes::CyRemoteFileSystemAttributes;
  String Ext() { return URLFileExt(); }
};

TEST(RemoteEntries, EntryURLGivesTheURLsOwnLastNode) {
  const Ref<IyURL> Folder = New<CyURL>(u"ftps://user@127.0.0.1:2121/a%20b/list/");
  struct TyCase {
    const char16_t* Name;
    bool IsFolder;
  };
  const TyCase Cases[] = {{u"entry1.xml", false},    {u"sub", true},         {u"a b (1).txt", false},
                          {u"Ünïcödé €.xml", false}, {u".hidden", false},    {u"x;y=1", true},
                          {u"no-extension", false},  {u"two.dots.x", false}, {u"dir.d", true}};
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Name));
    Ref<IyURLNode> Node;
    const Ref<IyURL> URL = EntryURL(Folder, C.Name, C.IsFolder, &Node);
    ASSERT_NE(Node, nullptr);
    EXPECT_EQ(Node->getToStr(), URL->getNodes()->getLast()->getToStr());
    EXPECT_EQ(URL->getToStr(), EntryURL(Folder, C.Name, C.IsFolder)->getToStr());
    EXPECT_EQ(URL->getParent()->getToStr(), Folder->getToStr());
    TyRemoteEntry E;
    E.Name = C.Name;
    E.IsFolder = C.IsFolder;
    E.URL = URL;
    E.Node = Node;
    EXPECT_EQ(New<TyEntryAttributes>(E)->Ext(), URL->getParts({urlFileExt}));
  }
}

// A file system without atomic saves whose one folder lists "doc.xml",
// locked; it counts the output streams it is asked for.
class TyLockedListing final : public CyRemoteFileSystem {
 public:
  TyLockedListing() : CyRemoteFileSystem(u"/") {}
  int Opened = 0;
  void CreateFile(const Ref<IyURL>&) override {}
  void CreateFolder(const Ref<IyURL>&) override {}
  void DeleteFile(const Ref<IyURL>&, bool) override {}
  void DeleteFolder(const Ref<IyURL>&) override {}
  void MoveFile(const Ref<IyURL>&, const Ref<IyURL>&) override {}
  void MoveFolder(const Ref<IyURL>&, const Ref<IyURL>&) override {}
  void Lock(const Ref<IyURL>&) override {}
  void Unlock(const Ref<IyURL>&, StringView) override {}
  bool FileExists(const Ref<IyURL>&) override { return true; }
  Ref<IyFileSystemID> URLToID(const Ref<IyURL>& URL) override {
    return New<CyURLFileSystemID>(URL, [](const Ref<IyURL>& Folder) -> Ref<IyFileSystemIterator> {
      TyRemoteEntry E;
      E.Name = u"doc.xml";
      E.URL = EntryURL(Folder, E.Name, false);
      E.LockToken = u"opaquelocktoken:1";
      return New<CyRemoteFileSystemIterator>(std::vector<TyRemoteEntry>{E});
    });
  }
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    throw QuillException(u"no file");
  }
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    throw QuillException(u"no file");
  }
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    throw QuillException(u"no file");
  }
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>&, const Ref<IyADSStore>&) override {
    ++Opened;
    throw QuillException(u"written");
  }
  bool getAtomicSave() override { return false; }
  bool getLockSupport() override { return true; }
};

TEST(RemoteEntries, ASaveWithoutAtomicSavesRefusesALockedFile) {
  const Ref<TyLockedListing> FS = New<TyLockedListing>();
  // "ftp://" has no file system of its own: the test's takes it for a while.
  ASSERT_FALSE(FileSystems()->getIsSupportedProtocol(u"ftp://"));
  FileSystems()->setFileSystems(u"ftp://", FS);
  String Message;
  try {
    SaveThroughFileSystem(New<CyURL>(u"ftp://host/a/doc.xml"), nullptr, [](const Ref<IyOutputStream>&) {});
  } catch (const Exception& E) {
    Message = E.Message();
  }
  FileSystems()->setFileSystems(u"ftp://", nullptr);
  EXPECT_EQ(Message, FileIsLockedMessage);
  EXPECT_EQ(FS->Opened, 0) << "the locked file was written";
}

}  // namespace
