#include <gtest/gtest.h>

#include "IO/ShellInfo_y.h"
#include "IO/TestFileSystem.h"
#include "IO/URLGUI_y.h"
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
    SCOPED_TRACE(CharToUTF8(C.URL));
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

TEST(URLDisplay, ShellItemsAreNamedByTheShell) {
  NamingShellInfo Shell;
  EXPECT_EQ(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(u"shell://pc:/%3A%3A%7BX%7D/Sub/"), u"<::{X}/Sub>");
  EXPECT_EQ(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(
                u"shell://pc:/%3A%3A%7B00021400-0000-0000-C000-000000000046%7D/"),
            u"<::{00021400-0000-0000-C000-000000000046}/>");
  EXPECT_EQ(Shell.Asked.size(), 2u);
}

}  // namespace
