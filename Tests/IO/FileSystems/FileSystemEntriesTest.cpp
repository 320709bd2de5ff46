// Display nodes of listed entries: sizes, icons and the order of rows.
#include <gtest/gtest.h>

#include "IO/FileSystemEntries_y.h"
#include "System/Exceptions_y.h"

namespace {
// Attributes with values chosen by the test.
class CyFakeAttributes : public CyFileSystemAttributes {
 public:
  // Selected is the raw index that getImageIndex(true) hands out; a test may pack an overlay
  // number into its upper bits. Time matters for sorting by the time column.
  CyFakeAttributes(String Name, bool Folder, Int64 Size, Integer Selected = 0, bool Link = false, double Time = 0)
      : _Name(std::move(Name)), _Folder(Folder), _Size(Size), _Selected(Selected), _Link(Link), _Time(Time) {}
  bool getIsFolder() override { return _Folder; }
  bool getIsHidden() override { return false; }
  bool getIsLink() override { return _Link; }
  bool getIsLocked() override { return false; }
  bool getIsReadOnly() override { return false; }
  bool getIsVirtual() override { return false; }
  String getDisplayName_UTF16LE_UNESCAPED() override { return _Name; }
  String getDisplayName_UTF16LE_UNESCAPED_UNIQUE() override { return _Name; }
  // An unselected node answers 1 whatever the test chose, so a result taken from the wrong state
  // shows.
  Integer getImageIndex(bool Selected) override { return Selected ? _Selected : 1; }
  String getLockToken() override { return String(); }
  Int64 getSize() override { return _Size; }
  Ref<IyUTCDateTime> getTimeLastWrite() override { return New<CyUTCDateTime>(_Time); }
  String getTypeName() override { return _Folder ? u"Folder" : u"XML"; }
  Ref<IyURL> getURL() override { return New<CyURL>(u"file:///tmp/" + _Name); }

 private:
  String _Name;
  bool _Folder;
  Int64 _Size;
  Integer _Selected;
  bool _Link;
  double _Time;
};

// Both leading arguments of the node are null, so everything it displays has to come from the fake
// attributes.
Ref<IyFileSystemNode> Node(String Name, bool Folder, Int64 Size = 0, Integer Selected = 0, bool Link = false,
                           double Time = 0) {
  return New<CyFileSystemNode>(
      nullptr, nullptr, Ref<IyFileSystemAttributes>(New<CyFakeAttributes>(Name, Folder, Size, Selected, Link, Time)));
}

// Exists to make the inherited Compare callable. The overrides return null, so Compare has to work
// from the two nodes it is given.
class CyAnyID : public CyFileSystemID {
 public:
  Ref<IyFileSystemIterator> OpenIterator(StringView) override { return nullptr; }
  Ref<IyFileSystemID> getParent() override { return nullptr; }
  Ref<IyFileSystemIDHost> getHost() override { return nullptr; }
  Ref<IyFileSystemIDNodes> getNodes() override { return nullptr; }
  Ref<IyURL> getURL() override { return nullptr; }
  Ref<IyObject> getData() override { return nullptr; }
};
}  // namespace

TEST(FileSystemNode, SizeTextRoundsUpToWholeKilobytesAndGroupsDigits) {
  // The separator outlives this test, so the last line sets it back to empty.
  SetSizeGroupingSeparator(u",");
  struct Case {
    Int64 Size;
    const char16_t* Text;
  };
  // A started kilobyte counts as a whole one: 1024 bytes give 1 KB, 1025 give 2 KB. A size of -1
  // gives no text at all, unlike 0. Grouping begins at 1000 KB.
  for (Case C : {Case{-1, u""}, Case{0, u"0 KB"}, Case{1, u"1 KB"}, Case{1024, u"1 KB"}, Case{1025, u"2 KB"},
                 Case{999 * 1024, u"999 KB"}, Case{1000 * 1024, u"1,000 KB"}, Case{1048576000, u"1,024,000 KB"},
                 Case{Int64(1026048) * 1024, u"1,026,048 KB"}})
    EXPECT_EQ(Node(u"a.xml", false, C.Size)->getSizeAsString(), C.Text) << C.Size;
  SetSizeGroupingSeparator(u"");
}

TEST(FileSystemNode, ImageIndexAndOverlayShareTheSelectedIndex) {
  // The low bits hold the image, 5, and the bits from 24 upwards hold the overlay, 2.
  Ref<IyFileSystemNode> N = Node(u"a.xml", false, 0, (2 << 24) | 5);
  EXPECT_EQ(N->getImageIndex(true), 5);
  EXPECT_EQ(N->getImageOverlayIndex(), 2);
  // No overlay bits are set here, so the 2 comes from the link flag; the same index without the
  // flag gives 0 below.
  EXPECT_EQ(Node(u"l.xml", false, 0, 5, true)->getImageOverlayIndex(), 2);
  EXPECT_EQ(Node(u"p.xml", false, 0, 5, false)->getImageOverlayIndex(), 0);
  // Names in output form: readable, a "%" as typed.
  EXPECT_EQ(Node(u"50% \u00E9.xml", false)->getDisplayName_OUTPUT(), u"50% \u00E9.xml");
}

TEST(FileSystemID, CompareSortsFoldersFirstThenByColumn) {
  Ref<IyFileSystemID> ID = New<CyAnyID>();
  // A comes first by name and by size but was written later than B, so the time column orders the
  // pair the other way round.
  Ref<IyFileSystemNode> Folder = Node(u"z", true), A = Node(u"A.xml", false, 10, 0, false, 2),
                        B = Node(u"b.xml", false, 3000000000LL, 0, false, 1);
  EXPECT_EQ(ID->Compare(A, Folder, 1), 1);
  // A negative column reverses the whole order, folders included: the folder now comes after the
  // file.
  EXPECT_EQ(ID->Compare(A, Folder, -1), -1);
  EXPECT_EQ(ID->Compare(A, B, 1), -1);  // no regard to case
  EXPECT_EQ(ID->Compare(A, B, -1), 1);
  EXPECT_EQ(ID->Compare(A, B, 2), 1);   // A was written later
  // The difference 10 - 3000000000 does not fit 32 bits and would wrap to the positive 1294967306,
  // turning the order round.
  EXPECT_EQ(ID->Compare(A, B, 4), -1);  // clamped, not the difference
  EXPECT_EQ(ID->Compare(B, A, -4), -1);
  // Column 0 means no sorting: even a file and a folder compare as equal.
  EXPECT_EQ(ID->Compare(A, Folder, 0), 0);
}
