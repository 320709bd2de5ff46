#include <gtest/gtest.h>

#include "IO/TestFileSystem.h"
#include "IO/UTFDisplay_y.h"
#include "IO/UTFURL_y.h"
#include "IO/UTFUser_y.h"
#include "System/Quill_y.h"

namespace {

constexpr TyURLParts AllURLParts{urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr,
                                 urlFolders,  urlFileName, urlFileExt,  urlQuery,    urlFragment};

TEST(URLEncodings, PartsInEachEncoding) {
  const StringView URL = u"http://u@server/My%20Docs/caf%C3%A9.xml?q=%20#f";
  EXPECT_EQ(CyURLUTF16LEEscaped::GetParts(utfUnescaped, {urlFolders, urlFileName, urlFileExt}, URL),
            u"/My Docs/caf\u00C3\u00A9.xml");  // a UTF-16 escape stands for one character
  EXPECT_EQ(CyURLUTF8Escaped::GetParts(utfUnescaped, {urlFileName, urlFileExt}, CharToUTF8Lenient(URL)),
            "caf\xC3\xA9.xml");
  EXPECT_EQ(CyURLUTFUnknownEscaped::GetParts(utfUnescaped, {urlFileName}, URL, enUTF8Encoding),
            u"caf\u00C3\u00A9");  // the UTF-8 bytes, one per code unit
  EXPECT_EQ(CyURLUTFUnknownEscaped::GetParts(utfEscaped, {urlProtocol, urlHostName, urlQuery}, URL, enUTF8Encoding),
            u"http://server?q=%20");
  EXPECT_EQ(CyURLUTFUnknownEscaped::ChangeEncoding(enUTF16LEEncoding, URL, enUTF8Encoding),
            u"http://u@server/My%20Docs/caf\u00E9.xml?q=%20#f");
  EXPECT_EQ(CyURLUTFUnknownEscaped::ChangeEncoding(enUTF8Encoding, u"file:///a/%E9\u00E9.xml", enUTF16LEEncoding),
            u"file:///a/%C3%A9%C3%A9.xml");
  EXPECT_EQ(CyURLUTFUnknownEscaped::ChangeEncoding(enUTF8Encoding, URL, enUTF8Encoding), URL);
  std::string Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment, Joined;
  CyURLUTF8Escaped::Split("ftp://me:pw@h:21/a/b.c", Protocol, User, Password, Host, Port, Folders, Name, Ext, Query,
                          Fragment);
  EXPECT_EQ(User + "|" + Password + "|" + Host + "|" + Port + "|" + Folders + "|" + Name + "|" + Ext,
            "me|pw|h|21|/a/|b|.c");
  CyURLUTF8Escaped::Build(Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment, Joined);
  EXPECT_EQ(Joined, "ftp://me:pw@h:21/a/b.c");
}

TEST(UserForms, PartsAreTakenLiterally) {
  EXPECT_EQ(CyUTFUserPart::__INPUT__(enUTF8Encoding, u"a b%\u00E9"), u"a%20b%25%C3%A9");
  EXPECT_EQ(CyUTFUserPart::__OUTPUT__(u"a%20b%25%C3%A9", enUTF8Encoding), u"a b%\u00E9");
  EXPECT_THROW(CyUTFUserPart::__OUTPUT__(u"a%FF", enUTF8Encoding), Exception);
}

TEST(UserForms, TypedURLs) {
  struct Case {
    const char16_t* Typed;
    const char16_t* Escaped;
  };
  const Case Cases[] = {
      {u"file:///home/dir/my file.xml", u"file:///home/dir/my%20file.xml"},
      {u"file:///home/dir/my%20file.xml", u"file:///home/dir/my%20file.xml"},
      // In file URLs "\" is a character of a name; elsewhere it separates.
      {u"file:///home/a\\b.xml", u"file:///home/a%5Cb.xml"},
      {u"http://server\\dir\\x.xml", u"http://server/dir/x.xml"},
      {u"http://u:p@h:1/a b/caf\u00E9?q=a b#f g", u"http://u:p@h:1/a%20b/caf%C3%A9?q=a b#f g"},
      {u"http://server", u"http://server/"},
      {u"urn:x:a b", u"urn:x:a b"},
      // An empty port is kept as typed; the URL object then refuses it.
      {u"http://server:/a b.xml", u"http://server:/a%20b.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Typed));
    EXPECT_EQ(CyUTFUserURL::__INPUT__(enUTF8Encoding, C.Typed), C.Escaped);
  }
  try {
    CyUTFUserURL::__INPUT__(enUTF8Encoding, u"http://server/a%zz/x.xml");
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Cannot unescape \"a%zz\" at position 2.");
  }
}

TEST(UserForms, URLsShownToTheUser) {
  const StringView URL = u"ftp://guest:pw@server:21/My%20Docs/caf%C3%A9.xml";
  EXPECT_EQ(CyUTFUserURL::__OUTPUT__(URL, enUTF8Encoding, AllURLParts),
            u"ftp://guest:pw@server:21/My Docs/caf\u00E9.xml");
  EXPECT_EQ(CyUTFUserURL::__OUTPUT__(URL, enUTF8Encoding, AllURLParts - TyURLParts{urlUserName, urlPassword}),
            u"ftp://server:21/My Docs/caf\u00E9.xml");
  EXPECT_EQ(CyUTFUserURL::__OUTPUT__(URL, enUTF8Encoding, {urlFileName, urlFileExt}), u"caf\u00E9.xml");
  EXPECT_EQ(CyUTFUserURL::__OUTPUT__(URL, enUTF8Encoding, {urlPassword}), u":pw@");
}

TEST(UserForms, DisplayForms) {
  RegisterTestFileSystems();
  struct Case {
    const char16_t* URL;
    TyURLParts Parts, Alt;
    const char16_t* Shown;
  };
  const Case Cases[] = {
      {u"file:///home/a%20b/x.xml", AllURLParts, {}, u"/home/a b/x.xml"},
      {u"file:///home/a%20b/x.xml", {urlFileName, urlFileExt}, {}, u"x.xml"},
      {u"file:///home/a%20b/x.xml", {urlFolders}, {}, u"/home/a b/"},
      // Nothing of a path selected: the alternative parts.
      {u"file:///home/a%20b/x.xml", {urlQuery}, {urlFileName, urlFileExt}, u"x.xml"},
      {u"file:///home/a%20b/x.xml", {urlQuery}, {}, u""},
      {u"file://localhost/srv/x.xml", AllURLParts, {}, u"/srv/x.xml"},
      {u"http://guest:pw@server:8080/My%20Docs/a.xml?q=%20",
       AllURLParts,
       {},
       u"http://server:8080/My Docs/a.xml?q=%20"},
      {u"http://server/", {urlQuery}, {urlHostName}, u"server"},
      {u"urn:x-sample:id", AllURLParts, {}, u"urn:x-sample:id"},
      {u"http://server", AllURLParts, {}, u"http://server"},
      {u"a/b.xml", AllURLParts, {}, u"a/b.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    EXPECT_EQ(CyUTFDisplay::DisplayURL(C.URL, C.Parts, C.Alt), C.Shown);
  }
  EXPECT_EQ(CyUTFDisplay::DisplayURL(Ref<IyURL>(New<CyURL>(u"file:///x.xml")), AllURLParts, {}), u"/x.xml");
  EXPECT_EQ(CyUTFDisplay::DisplayPath(u"/home/a b/x.xml", {urlHostName, urlFileName}), u"x");
  EXPECT_EQ(CyUTFDisplay::DisplayPath(Ref<IyPath>(New<CyPath>(u"/a/b.c")), {urlFolders}), u"/a/");
  String Bad(u"/a\0b", 4);
  // The U+0000 that made it fail is shown escaped.
  EXPECT_EQ(CyUTFDisplay::DisplayPath(Bad, AllURLParts), u"?1? /a%00b ?1?");
}

// A local file system that accepts every name, so a valid URL can hold a
// name that no path holds.
class CyAnyNameFileSystem : public CyTestFileSystem {
 public:
  CyAnyNameFileSystem() : CyTestFileSystem(true) {}
  bool IsValidFileNameExt(StringView) override { return true; }
};

TEST(UserForms, DisplayOfAFileURLThatNoPathHolds) {
  RegisterTestFileSystems();
  Ref<IyFileSystem> Old = FileSystems()->getFileSystems(u"file:///");
  FileSystems()->setFileSystems(u"file:///", New<CyAnyNameFileSystem>());
  EXPECT_EQ(CyUTFDisplay::DisplayURL(u"file:///a%2Fb.xml", AllURLParts, {}), u"?3? file:///a%2Fb.xml ?3?");
  FileSystems()->setFileSystems(u"file:///", Old);
}

}  // namespace
