// The URL of a listed entry and its last node, which the listing's walk
// hands out without splitting the URL again: the node, and the extension
// taken from it, must be what the URL itself gives, whatever the name
// holds.
#include <gtest/gtest.h>

#include "IO/URL_y.h"
#include "RemoteFS/RemoteFileSystem_y.h"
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

}  // namespace
