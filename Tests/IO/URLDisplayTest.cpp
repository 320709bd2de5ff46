#include <gtest/gtest.h>

#include "IO/ShellInfo_y.h"
#include "IO/TestFileSystem.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFDisplay_y.h"
#include "System/Quill_y.h"

namespace {

TEST(URLDisplay, DisplayForms) {
  RegisterTestFileSystems();
  struct Case {
    const char16_t* URL;
    const char16_t* Shown;
  };
  const Case Cases[] = {
      {u"file:///home/My%20Docs/a.xml", u"/home/My Docs/a.xml"},
      {u"file://localhost/share/a.xml", u"/share/a.xml"},
      {u"ftp://guest@server/in/x.xml", u"ftp://server/in/x.xml"},
      {u"http://guest@server:8080/My%20Docs/a%20b.xml?q=%20#top", u"http://server:8080/My Docs/a b.xml?q=%20#top"},
      {u"urn:x-sample:id", u"urn:x-sample:id"},
      {u"a/b.xml", u"a/b.xml"},
      {u"http://server", u"http://server"},
      // Fails on the way: no path for another host.
      {u"file://server/x.xml", u"?file://server/x.xml?"},
      {u"shell://pc:/%3A%3A%7B00021400-0000-0000-C000-000000000046%7D/", u"Desktop"},
      {u"shell://pc:/%3A%3A%7BX%7D/Sub/", u"Sub"},
      // Characters written in the host, query or fragment are shown as
      // written, never taken for bytes (U+4E2F is no "/").
      {u"http://server/a%20b.xml?q=\u4E2F\u00E9#\u4E23", u"http://server/a b.xml?q=\u4E2F\u00E9#\u4E23"},
      {u"http://b\u00FCcher.de/a%20b.xml", u"http://b\u00FCcher.de/a b.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    EXPECT_EQ(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(C.URL), C.Shown);
  }
  EXPECT_EQ(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Ref<IyURL>()), u"???");
  EXPECT_EQ(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Ref<IyURL>(New<CyURL>(u"file:///a.xml"))), u"/a.xml");
}

// Answers display names from a table and records what it was asked.
class NamingShellInfo : public IShellInfoProvider {
 public:
  NamingShellInfo() { _Previous = SetShellInfoProvider(this); }
  ~NamingShellInfo() override { SetShellInfoProvider(_Previous); }
  Integer FileImageIndex(StringView, bool) override { return 0; }
  String FileTypeName(StringView) override { return String(); }
  Integer FolderImageIndex(bool) override { return 0; }
  String FolderTypeName() override { return String(); }
  Integer ItemImageIndex(StringView, bool) override { return 0; }
  String ItemDisplayName(StringView ItemPath) override {
    Asked.emplace_back(ItemPath);
    return u"<" + String(ItemPath) + u">";
  }
  std::vector<String> Asked;

 private:
  IShellInfoProvider* _Previous;
};

TEST(URLDisplay, ControlsAreEscapedAndPasswordsHidden) {
  constexpr TyURLParts AllURLParts{urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr,
                                   urlFolders,  urlFileName, urlFileExt,  urlQuery,    urlFragment};
  RegisterTestFileSystems();
  struct Case {
    const char16_t* URL;
    const char16_t* Shown;
  };
  const Case Cases[] = {
      // A line break, a terminal escape, C1 controls and bidi overrides in a
      // name are shown as escapes, never acted on.
      {u"file:///home/a%0Ab.xml", u"/home/a%0Ab.xml"},
      {u"file:///home/a%E2%80%A8b.xml", u"/home/a%E2%80%A8b.xml"},
      {u"file:///home/%1B%5B2Jx.xml", u"/home/%1B[2Jx.xml"},
      {u"file:///home/a%C2%85%C2%9Bb.xml", u"/home/a%C2%85%C2%9Bb.xml"},
      {u"file:///home/%E2%80%AEcod.exe", u"/home/%E2%80%AEcod.exe"},
      {u"file:///%E2%81%A6%E2%81%A9%E2%80%8F%D8%9C", u"/%E2%81%A6%E2%81%A9%E2%80%8F%D8%9C"},
      {u"http://server/x%E2%80%AAy.xml", u"http://server/x%E2%80%AAy.xml"},
      // Characters that are no controls stay as they are.
      {u"file:///home/caf%C3%A9%E2%80%90.xml", u"/home/caf\u00E9\u2010.xml"},
      // Passwords of texts that are no valid URL, or that fail on the way.
      {u"ftp://me:secret@server:/x.xml", u"ftp://me:***@server:/x.xml"},
      {u"http://me:p@ss@server/%ZZ", u"http://me:***@server/%ZZ"},
      {u"zip:http://me:pw@server/a%20b.zip/x.xml", u"zip:http://server/a b.zip/x.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    EXPECT_EQ(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(C.URL), C.Shown);
  }
  EXPECT_EQ(CyUTFDisplay::DisplayURL(u"ftp://me:secret@server:/x.xml", AllURLParts, {}), u"ftp://me:***@server:/x.xml");
  EXPECT_EQ(CyUTFDisplay::DisplayURL(u"http://me:secret@server/a%0A.xml", AllURLParts, {}), u"http://server/a%0A.xml");
  EXPECT_EQ(CyUTFDisplay::DisplayPath(u"/home/a\nb\u202E.xml", AllURLParts), u"/home/a%0Ab%E2%80%AE.xml");
  try {
    New<CyURL>(u"ftp://me:secret@server:/x.xml");
    ADD_FAILURE();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The URL is not valid (ftp://me:***@server:/x.xml).");
  }
  try {
    CyURLSyntax::Combine(u"http://me:secret@server/a/", u"%ZZ");
    ADD_FAILURE();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The URL is not valid (http://me:***@server/a/%ZZ).");
  }
  try {
    CyURLSyntax::ToPathSyntax(u"http://me:secret@server/a.xml");
    ADD_FAILURE();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Cannot convert the URL to a path: \"http://me:***@server/a.xml\".");
  }
  EXPECT_EQ(HidePassword(u"http://me@server/a:b@c"), u"http://me@server/a:b@c");
  EXPECT_EQ(HidePassword(u"news:a:b@c"), u"news:a:b@c");
}

TEST(URLDisplay, ShellItemsAreNamedByTheShell) {
  NamingShellInfo Shell;
  EXPECT_EQ(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(u"shell://pc:/%3A%3A%7BX%7D/Sub/"), u"<::{X}/Sub>");
  EXPECT_EQ(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(u"shell://pc:/%3A%3A%7B00021400-0000-0000-C000-000000000046%7D/"),
            u"<::{00021400-0000-0000-C000-000000000046}/>");
  EXPECT_EQ(Shell.Asked.size(), 2u);
}

}  // namespace
