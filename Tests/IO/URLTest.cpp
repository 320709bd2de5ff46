#include <gtest/gtest.h>

#include "IO/MIMETypes_y.h"
#include "IO/TestFileSystem.h"
#include "IO/URL_y.h"
#include "System/Quill_y.h"

namespace {

Ref<IyURL> URL(StringView Text) { return New<CyURL>(Text); }

class URLObject : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestFileSystems(); }
};

TEST_F(URLObject, ConstructionChecksAndSimplifies) {
  EXPECT_EQ(URL(u"file:///home/a/./b/../c.xml")->getToStr(), u"file:///home/a/c.xml");
  EXPECT_EQ(URL(u"http://server/x/%c3%a9.xml")->getToStr(), u"http://server/x/%C3%A9.xml");
  try {
    URL(u"file:///a b.xml");
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The URL is not valid (file:///a b.xml).");
  }
  EXPECT_THROW(URL(u"http://server"), QuillException);
  EXPECT_EQ(New<CyURL>(u"not a URL", false)->getToStr(), u"not a URL");
  EXPECT_EQ(New<CyURL>(u"file:///a/../b", true)->getToStr(), u"file:///b");
  EXPECT_EQ(URL(u"urn:x-sample:id")->getToStr(), u"urn:x-sample:id");
}

TEST_F(URLObject, TenPartConstructor) {
  // A password without a user name is dropped with the user information.
  EXPECT_EQ(New<CyURL>(u"http://", u"", u"pw", u"server", u"8080", u"/a/", u"b", u".xml", u"?q", u"#f")->getToStr(),
            u"http://server:8080/a/b.xml?q#f");
  EXPECT_EQ(New<CyURL>(u"ftp://", u"me", u"pw", u"server", u"", u"/", u"x", u"", u"", u"")->getToStr(),
            u"ftp://me:pw@server/x");
  EXPECT_EQ(New<CyURL>(u"file:///", u"", u"", u"", u"", u"/home/", u"a", u".xml", u"", u"")->getToStr(),
            u"file:///home/a.xml");
}

TEST_F(URLObject, ComparisonTakesTheCaseRuleOfTheLeftProtocol) {
  FileSystems()->setFileSystems(u"x-nocase://", New<CyTestFileSystem>(false));
  struct Case {
    const char16_t* A;
    const char16_t* B;
    bool Equal;
  };
  const Case Cases[] = {
      {u"x-nocase://h/A.xml", u"x-nocase://h/a.xml", true},
      {u"http://server/A.xml", u"http://server/a.xml", false},
      // Local names differ by case.
      {u"file:///home/A.xml", u"file:///home/a.xml", false},
      // No file system for ftp or unknown schemes: with case.
      {u"ftp://server/A.xml", u"ftp://server/a.xml", false},
      {u"x-unknown://h/A", u"x-unknown://h/a", false},
      {u"http://server/%c3%a9/./x", u"http://server/%C3%A9/x", true},
      {u"file:///data", u"file:///data/", false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.A));
    Ref<IyURL> A = URL(C.A), B = URL(C.B);
    EXPECT_EQ(A->CompareToObject(B) == 0, C.Equal);
    EXPECT_EQ(A->IsSameAsObject(B), C.Equal);
    if (!C.Equal) {
      EXPECT_EQ(A->CompareToObject(B), -B->CompareToObject(A));
    }
  }
  // An object that is no URL is ordered by identity, without raising.
  Ref<IyURL> A = URL(u"http://server/a.xml");
  Ref<IyObject> Host = New<CyURLHost>(u"http://server");
  Int64 Order = A->CompareToObject(Host);
  EXPECT_NE(Order, 0);
  EXPECT_EQ(Order, -Host->CompareToObject(A));
  EXPECT_NE(A->CompareToObject(nullptr), 0);
}

TEST_F(URLObject, ComparisonAsksTheRegistryOnlyWhenItChanged) {
  Ref<CyTestFileSystem> FS = New<CyTestFileSystem>(true);
  FileSystems()->setFileSystems(u"x-count://", FS);
  Ref<IyURL> A = URL(u"x-count://h/a.xml"), B = URL(u"x-count://h/A.xml");
  for (int I = 0; I < 100; ++I) EXPECT_GT(A->CompareToObject(B), 0);
  EXPECT_EQ(FS->CaseRuleQueries, 1);
  // A new registration may change the rule: it is asked again.
  FileSystems()->setFileSystems(u"x-count://", New<CyTestFileSystem>(false));
  EXPECT_EQ(A->CompareToObject(B), 0);
}

TEST_F(URLObject, FolderOrFile) {
  struct Case {
    const char16_t* Text;
    bool Folder;
  };
  const Case Cases[] = {
      {u"file:///home/data/", true}, {u"file:///home/data", false}, {u"file:///", true},
      {u"ftp://server/", true},      {u"http://server/", false},    {u"https://server/", false},
      {u"http://server/dav/", true}, {u"zip:http://server/", true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text));
    EXPECT_EQ(URL(C.Text)->getIsFolder(), C.Folder);
    EXPECT_EQ(URL(C.Text)->getIsFile(), !C.Folder);
  }
}

TEST_F(URLObject, HostNodesAndParents) {
  struct Case {
    const char16_t* Text;
    const char16_t* Host;
    const char16_t* Nodes;
    const char16_t* Parent;  // nullptr: none
  };
  const Case Cases[] = {
      {u"file:///home/data/docs/a.xml", u"file://", u"/home/data/docs/a.xml", u"file:///home/data/docs/"},
      {u"file:///home/data/", u"file://", u"/home/data/", u"file:///home/"},
      {u"file:///home/", u"file://", u"/home/", u"file:///"},
      {u"file:///a.xml", u"file://", u"/a.xml", u"file:///"},
      {u"file:///", u"file://", u"/", nullptr},
      {u"file://localhost/share/a.xml", u"file://localhost", u"/share/a.xml", u"file://localhost/share/"},
      {u"ftp://guest@server:21/in/data.xml", u"ftp://guest@server:21", u"/in/data.xml", u"ftp://guest@server:21/in/"},
      {u"http://server/q/find.php?x=1#top", u"http://server", u"/q/find.php?x=1#top", u"http://server/q/"},
      // The "/" in a query counts as a separator.
      {u"http://server/q/find.php?a=b/c", u"http://server", u"/q/find.php?a=b/c", u"http://server/q/find.php?a=b/"},
      {u"zip:file:///home/set.zip/docs/a.xml", u"zip:file://", u"/home/set.zip/docs/a.xml",
       u"zip:file:///home/set.zip/docs/"},
      {u"urn:x-sample:id", u"", u"", nullptr},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text));
    Ref<IyURL> U = URL(C.Text);
    EXPECT_EQ(U->getHost()->getToStr(), C.Host);
    EXPECT_EQ(U->getNodes()->getToStr(), C.Nodes);
    if (!U->getIsLocalOrNetworkOrShell() && C.Host[0] == 0) continue;
    EXPECT_EQ(U->getHost()->getToStr() + U->getNodes()->getToStr(), U->getToStr());
    Ref<IyURL> Parent = U->getParent();
    if (C.Parent) {
      EXPECT_EQ(Parent ? Parent->getToStr() : u"(nil)", C.Parent);
    } else {
      EXPECT_EQ(Parent, nullptr);
    }
  }
}

TEST_F(URLObject, NodeSteps) {
  struct Case {
    const char16_t* Nodes;
    const char16_t *First, *Last, *AllButFirst, *AllButLast;
  };
  const Case Cases[] = {
      {u"/", u"/", u"/", u"", u""},
      {u"/a/b.xml", u"/", u"b.xml", u"a/b.xml", u"/a/"},
      {u"/data/docs/", u"/", u"docs/", u"data/docs/", u"/data/"},
      {u"a.xml", u"a.xml", u"a.xml", u"", u""},
      {u"", u"", u"", u"", u""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Nodes));
    Ref<IyURLNodes> N = New<CyURLNodes>(C.Nodes);
    EXPECT_EQ(N->getFirst()->getToStr(), C.First);
    EXPECT_EQ(N->getLast()->getToStr(), C.Last);
    EXPECT_EQ(N->getAllButFirst()->getToStr(), C.AllButFirst);
    EXPECT_EQ(N->getAllButLast()->getToStr(), C.AllButLast);
    EXPECT_EQ(N->getIsEmpty(), StringView(C.Nodes).empty());
  }
  Ref<CyURLNodes> N = New<CyURLNodes>(u"/a/", u"b/");
  EXPECT_EQ(N->Add(Ref<IyURLNode>(New<CyURLNode>(u"c.xml")))->getToStr(), u"/a/b/c.xml");
  EXPECT_EQ(N->Add(Ref<IyURLNodes>(New<CyURLNodes>(u"x/y")))->getToStr(), u"/a/b/x/y");
  EXPECT_EQ(N->Add(u"z")->getToStr(), u"/a/b/z");
  // The host joins nodes into a checked URL.
  EXPECT_EQ(New<CyURLHost>(u"http://server")->Add(N)->getToStr(), u"http://server/a/b/");
  EXPECT_THROW(New<CyURLHost>(u"http://server")->Add(New<CyURLNodes>(u"/a b")), QuillException);
}

TEST_F(URLObject, HostsIgnoreCaseNodesDoNot) {
  EXPECT_EQ(New<CyURLHost>(u"HTTP://Server")->CompareToObject(New<CyURLHost>(u"http://server")), 0);
  EXPECT_NE(New<CyURLNode>(u"A.xml")->CompareToObject(New<CyURLNode>(u"a.xml")), 0);
  EXPECT_NE(New<CyURLNodes>(u"/A/")->CompareToObject(New<CyURLNodes>(u"/a/")), 0);
  Ref<IyURL> U = URL(u"file:///x");
  EXPECT_LT(U->Compare(New<CyURLNode>(u"a/"), New<CyURLNode>(u"b/")), 0);
  EXPECT_NE(New<CyURLNode>(u"a")->CompareToObject(New<CyURLNodes>(u"a")), 0);
}

TEST_F(URLObject, PartsAndReadableParts) {
  Ref<IyURL> F = URL(u"ftp://guest%20x:p%40ss@server:2121/My%20Docs/sub/caf%C3%A9.xml");
  EXPECT_EQ(F->getParts({urlUserName}), u"guest%20x");
  EXPECT_EQ(F->getParts({urlPortNr}), u"2121");
  EXPECT_EQ(F->getParts({urlUserName, urlHostName}), u"guest%20x@server");
  EXPECT_EQ(F->getParts({urlHostName, urlPortNr}), u"server:2121");
  EXPECT_EQ(F->getProtocol(), u"ftp://");
  EXPECT_EQ(F->getUserName(), u"guest x");
  EXPECT_EQ(F->getPassword(), u"p@ss");
  EXPECT_EQ(F->getPortNr(21), 2121);
  EXPECT_EQ(URL(u"ftp://server/x.xml")->getPortNr(21), 21);
  EXPECT_EQ(F->getFolders(), u"/My Docs/sub/");
  EXPECT_EQ(F->getFoldersAsParts(), (TyArrayOfString{u"My Docs", u"sub"}));
  EXPECT_EQ(F->getFileNameExt(), u"caf\u00E9.xml");
  EXPECT_EQ(F->getFileExt(), u".xml");
  EXPECT_EQ(F->getFoldersFileNameExt(), u"/My Docs/sub/caf\u00E9.xml");
  EXPECT_EQ(URL(u"file:///")->getFolders(), u"/");
  // An unchecked URL whose user name does not decode.
  EXPECT_EQ(New<CyURL>(u"ftp://a%ZZ@server/x", false)->getUserName(), u"");
  EXPECT_THROW(New<CyURL>(u"ftp://server/%FF.xml", false)->getFileNameExt(), Exception);
  EXPECT_THROW(New<CyURL>(u"ftp://server:1a/a", false)->getPortNr(0), Exception);
  EXPECT_EQ(URL(u"urn:x:y")->getParts({urlProtocol}), u"urn:");
  EXPECT_EQ(URL(u"urn:x:y")->getParts({urlFolders}), u"");
}

TEST_F(URLObject, ProtocolTestsAndMIME) {
  Ref<IyURL> Local = URL(u"file:///a.xml"), Net = URL(u"file://localhost/a.xml"), Shell = URL(u"shell://pc:/x/"),
             Web = URL(u"http://server/a.xml");
  EXPECT_TRUE(Local->getIsLocal() && Local->getIsLocalOrNetwork() && Local->getIsLocalOrNetworkOrShell());
  EXPECT_TRUE(!Net->getIsLocal() && Net->getIsLocalOrNetwork());
  EXPECT_TRUE(Shell->getIsShell() && Shell->getIsLocalOrNetworkOrShell() && !Shell->getIsLocalOrNetwork());
  EXPECT_FALSE(Web->getIsLocalOrNetworkOrShell() || Web->getIsShell());
  auto Old = SetMIMETable(TyMIMETable::FromText("application/xml xml\n"));
  EXPECT_EQ(Web->getMIME(), u"application/xml");
  EXPECT_EQ(URL(u"http://server/a.unknown")->getMIME(), u"");
  SetMIMETable(Old);
}

TEST_F(URLObject, ReplaceMakesANewCheckedURL) {
  Ref<IyURL> U = URL(u"file:///home/a/b.xml");
  EXPECT_EQ(U->Replace(urlFileExt, u".dtd")->getToStr(), u"file:///home/a/b.dtd");
  EXPECT_EQ(U->Replace(urlFolders, u"/x/./y/")->getToStr(), u"file:///x/y/b.xml");
  EXPECT_EQ(URL(u"http://server/a.xml")->Replace(urlPortNr, u"8080")->getToStr(), u"http://server:8080/a.xml");
  EXPECT_THROW(U->Replace(urlFileName, u"a b"), QuillException);
  EXPECT_THROW(URL(u"urn:x:y")->Replace(urlFileName, u"z"), EAssertionFailed);
  EXPECT_EQ(U->getToStr(), u"file:///home/a/b.xml");
}

TEST_F(URLObject, PathOrURLTexts) {
  EXPECT_EQ(PathOrURLToURL(u"/home/a b/x.xml"), u"file:///home/a%20b/x.xml");
  EXPECT_EQ(PathOrURLToURL(u"http://server/x.xml"), u"http://server/x.xml");
  EXPECT_EQ(PathOrURLToURL(u"neither"), u"");
  EXPECT_EQ(URLToPathOrURL(u"file:///home/a%20b/x.xml"), u"/home/a b/x.xml");
  EXPECT_EQ(URLToPathOrURL(u"http://server/x.xml"), u"http://server/x.xml");
  EXPECT_EQ(URLToPathOrURL(u"file://other/x.xml"), u"");
  EXPECT_EQ(URLToPathOrURL(u"neither"), u"");
  EXPECT_EQ(URLToPathOrURL(URL(u"file:///x.xml")), u"/x.xml");
  EXPECT_TRUE(IsValidPathOrURL(u"/home/") && IsValidPathOrURL(u"http://server/"));
  EXPECT_FALSE(IsValidPathOrURL(u"home/"));
  EXPECT_TRUE(IsValidFilePathOrFileURL(u"/home/x") && IsValidFilePathOrFileURL(u"http://server/x"));
  EXPECT_FALSE(IsValidFilePathOrFileURL(u"/home/"));
  EXPECT_TRUE(IsValidFilePathOrFileURLOrEmpty(u"  ") && IsValidFilePathOrFileURLOrEmpty(u""));
  EXPECT_FALSE(IsValidFilePathOrFileURLOrEmpty(u" x "));
}

TEST_F(URLObject, Placeholders) {
  EXPECT_EQ(PlaceholderFileURL()->getToStr(), u"file:///----.---");
  EXPECT_TRUE(PlaceholderFileURL()->getIsFile());
  EXPECT_EQ(PlaceholderFolderURL()->getToStr(), u"file:///----/");
  EXPECT_TRUE(PlaceholderFolderURL()->getIsFolder());
  EXPECT_EQ(PlaceholderFileURL(), PlaceholderFileURL());
}

}  // namespace
