/*
 * Checks the objects built on path text. A CyPath validates and simplifies its text when
 * constructed, and hosts, nodes, parents and replaced parts are then derived from that cleaned
 * text. A CyLocalURL can start from a path, a URL object or URL text and gives out both forms.
 * Results are mostly compared through getToStr, and refused input must surface as a
 * QuillException.
 */
#include <gtest/gtest.h>

#include "IO/Path_y.h"
#include "IO/TestFileSystem.h"
#include "System/Quill_y.h"

namespace {

Ref<IyPath> Path(StringView Text) { return New<CyPath>(Text); }

TEST(PathObject, ConstructionChecksAndSimplifies) {
  EXPECT_EQ(Path(u"/a/./b/../c/x.xml")->getToStr(), u"/a/c/x.xml");
  // The four pieces are simply joined, so each folder piece brings its own closing slash.
  EXPECT_EQ(New<CyPath>(u"/home/", u"sub/", u"x", u".xml")->getToStr(), u"/home/sub/x.xml");
  EXPECT_EQ(Path(u"::{X}/Sub/")->getToStr(), u"::{X}/Sub/");
  struct Case {
    String Text;
    // The underlying reason, expected beneath the general "Path not valid" message. "::{X}" fails
    // for lack of a slash: it has a drive but no folders.
    String Cause;  // empty: not checked
  };
  const Case Cases[] = {
      {u"relative/x.xml", u""},
      {u"C:\\x.xml", u""},
      {u"", u""},
      {u"::{X}", u"No folders."},
      {String(u"/a\0b", 4), u"The path is invalid: \"" + String(u"/a\0b", 4) + u"\"."},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text));
    try {
      Path(C.Text);
      ADD_FAILURE();
    } catch (const QuillException& E) {
      EXPECT_EQ(E.Message(), u"Path not valid: \"" + C.Text + u"\".");
      if (!C.Cause.empty()) {
        EXPECT_EQ(E.FirstMessageW(), C.Cause);
      }
    }
  }
}

TEST(PathObject, ComparisonIsOrdinalWithCase) {
  EXPECT_NE(Path(u"/Data/A.XML")->CompareToObject(Path(u"/data/a.xml")), 0);
  EXPECT_EQ(Path(u"/data/./a.xml")->CompareToObject(Path(u"/data/a.xml")), 0);
  EXPECT_LT(Path(u"/a.xml")->CompareToObject(Path(u"/b.xml")), 0);
  Ref<IyPath> P = Path(u"/a.xml");
  // Same text but a different class: the two must not compare as equal, and swapping the sides
  // must flip the sign, or a sorted list of mixed objects would have no consistent order.
  Ref<IyObject> NoPath = New<CyPathNode>(u"/a.xml");
  EXPECT_NE(P->CompareToObject(NoPath), 0);
  EXPECT_EQ(P->CompareToObject(NoPath), -NoPath->CompareToObject(P));
}

TEST(PathObject, HostNodesAndParents) {
  struct Case {
    const char16_t* Text;
    const char16_t *Host, *Nodes, *Parent;
  };
  // Host and nodes together give back the full text: ":" and ":{X}/" make "::{X}/". The parent of
  // a file is its folder and that of a folder is the one above; a root, POSIX or shell, has none.
  const Case Cases[] = {
      {u"/data/docs/a.xml", u"", u"/data/docs/a.xml", u"/data/docs/"},
      {u"/data/a.xml", u"", u"/data/a.xml", u"/data/"},
      {u"/data/", u"", u"/data/", u"/"},
      {u"/", u"", u"/", nullptr},
      {u"::{X}/Sub/x.xml", u":", u":{X}/Sub/x.xml", u"::{X}/Sub/"},
      {u"::{X}/", u":", u":{X}/", nullptr},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text));
    Ref<IyPath> P = Path(C.Text);
    EXPECT_EQ(P->getHost()->getToStr(), C.Host);
    EXPECT_EQ(P->getNodes()->getToStr(), C.Nodes);
    Ref<IyPath> Parent = P->getParent();
    if (C.Parent) {
      // The placeholder turns an unexpected null parent into a failed comparison instead of a
      // crash.
      EXPECT_EQ(Parent ? Parent->getToStr() : u"(nil)", C.Parent);
    } else {
      EXPECT_EQ(Parent, nullptr);
    }
  }
  // The nodes are "/", "data/" and "a.xml". Each folder node keeps its slash, so adding is plain
  // joining and inserts no separator: "x" after "a.xml" gives "a.xmlx".
  Ref<IyPathNodes> N = New<CyPathNodes>(u"/data/a.xml");
  EXPECT_EQ(N->getFirst()->getToStr(), u"/");
  EXPECT_EQ(N->getLast()->getToStr(), u"a.xml");
  EXPECT_EQ(N->getAllButFirst()->getToStr(), u"data/a.xml");
  EXPECT_EQ(N->getAllButLast()->getToStr(), u"/data/");
  EXPECT_EQ(N->Add(Ref<IyPathNode>(New<CyPathNode>(u"x")))->getToStr(), u"/data/a.xmlx");
  EXPECT_EQ(New<CyPathNodes>(u"/a/", u"b/")->Add(Ref<IyPathNodes>(New<CyPathNodes>(u"c")))->getToStr(), u"/a/b/c");
  EXPECT_NE(New<CyPathNode>(u"A")->CompareToObject(New<CyPathNode>(u"a")), 0);
  EXPECT_EQ(New<CyPathHost>(u":")->CompareToObject(New<CyPathHost>(u":")), 0);
}

TEST(PathObject, PartsReplaceAndKinds) {
  Ref<IyPath> P = Path(u"/a/b.xml");
  EXPECT_EQ(P->getParts({pathFileName, pathFileExt}), u"b.xml");
  EXPECT_EQ(P->getParts({pathFolders}), u"/a/");
  EXPECT_EQ(P->getParts({pathDrive}), u"");
  // Replace returns a new path and leaves P as it was, which is why the next lines still start
  // from "/a/b.xml".
  EXPECT_EQ(P->Replace(pathFileExt, u".dtd")->getToStr(), u"/a/b.dtd");
  EXPECT_EQ(P->Replace(pathFileName, u"")->getToStr(), u"/a/.xml");
  // The result is simplified like any new path: "/x/../y/" becomes "/y/".
  EXPECT_EQ(P->Replace(pathFolders, u"/x/../y/")->getToStr(), u"/y/b.xml");
  // Without folders just "b.xml" would remain, a relative path, and construction refuses that.
  EXPECT_THROW(P->Replace(pathFolders, u""), QuillException);
  EXPECT_THROW(P->Replace(pathDrive, u"C:"), QuillException);
  // The closing slash decides; nothing is looked up on disk.
  EXPECT_TRUE(Path(u"/data/")->getIsFolder());
  EXPECT_TRUE(Path(u"/data")->getIsFile());
  EXPECT_EQ(P->ToLongPath(), P);
  EXPECT_LT(P->Compare(New<CyPathNode>(u"a"), New<CyPathNode>(u"b")), 0);
}

TEST(PathObject, LocalURLsHoldBothForms) {
  RegisterTestFileSystems();
  Ref<IyLocalURL> FromPath = New<CyLocalURL>(Path(u"/a b/x.xml"));
  EXPECT_EQ(FromPath->getAsURL()->getToStr(), u"file:///a%20b/x.xml");
  EXPECT_EQ(FromPath->getToStr(), u"file:///a%20b/x.xml");
  EXPECT_EQ(FromPath->getAsPath()->getToStr(), u"/a b/x.xml");
  // The "./" is removed in both forms, and the path form has its escapes decoded.
  Ref<IyLocalURL> FromText = New<CyLocalURL>(u"file:///a%20b/./x.xml");
  EXPECT_EQ(FromText->getAsPath()->getToStr(), u"/a b/x.xml");
  EXPECT_EQ(FromText->getAsURL()->getToStr(), u"file:///a%20b/x.xml");
  Ref<IyLocalURL> FromURL = New<CyLocalURL>(Ref<IyURL>(New<CyURL>(u"shell://pc:/%3A%3A%7BX%7D/a/")));
  EXPECT_EQ(FromURL->getAsPath()->getToStr(), u"::{X}/a/");
  EXPECT_THROW(New<CyLocalURL>(u"http://server/x.xml"), QuillException);
  // A raw space is not allowed in URL text, although the same name is fine as a path.
  EXPECT_THROW(New<CyLocalURL>(u"file:///a b"), QuillException);
  // A well-formed URL object is refused too when its scheme has no local path.
  EXPECT_THROW(New<CyLocalURL>(Ref<IyURL>(New<CyURL>(u"http://server/x.xml"))), QuillException);
}

}  // namespace
