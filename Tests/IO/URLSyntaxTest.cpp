#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "IO/PathSyntax_y.h"
#include "IO/TestFileSystem.h"
#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Quill_y.h"

namespace {

std::vector<String> Parts(const TyURLSyntaxParts& P) {
  return {P.Protocol, P.UserName, P.Password, P.HostName, P.PortNr,
          P.Folders,  P.FileName, P.FileExt,  P.Query,    P.Fragment};
}

// The parts a relative reference is joined to.
constexpr TNeededURLSyntaxParts HeadParts{NeedURLSyntaxProtocol, NeedURLSyntaxUserName,    NeedURLSyntaxUserNameSep,
                                          NeedURLSyntaxPassword, NeedURLSyntaxPasswordSep, NeedURLSyntaxHostName,
                                          NeedURLSyntaxPortNr,   NeedURLSyntaxPortNrSep,   NeedURLSyntaxFolders};

struct SplitCase {
  const char16_t* URL;
  std::vector<String> Parts;  // protocol, user, password, host, port, folders, name, ext, query, fragment
};

// Splitting every kind of URL, and joining the parts back.
TEST(URLSyntax, SplitsEveryScheme) {
  const SplitCase Cases[] = {
      {u"file:///home/data/My%20Docs/report.final.xml",
       {u"file:///", u"", u"", u"", u"", u"/home/data/My%20Docs/", u"report.final", u".xml", u"", u""}},
      {u"file:///", {u"file:///", u"", u"", u"", u"", u"/", u"", u"", u"", u""}},
      {u"file:///a.xml?x=1#f", {u"file:///", u"", u"", u"", u"", u"/", u"a", u".xml", u"?x=1", u"#f"}},
      {u"file://localhost/share/in/a.xml",
       {u"file://", u"", u"", u"localhost", u"", u"/share/in/", u"a", u".xml", u"", u""}},
      // "file://" splits fragments but no query.
      {u"file://localhost/a.xml?x#y", {u"file://", u"", u"", u"localhost", u"", u"/", u"a", u".xml?x", u"", u"#y"}},
      {u"ftp://guest@server:21/in/data.tar.xml",
       {u"ftp://", u"guest", u"", u"server", u"21", u"/in/", u"data.tar", u".xml", u"", u""}},
      {u"ftp://guest:secret@server/in/x.xml",
       {u"ftp://", u"guest", u"secret", u"server", u"", u"/in/", u"x", u".xml", u"", u""}},
      {u"ftp://server/a#b.xml", {u"ftp://", u"", u"", u"server", u"", u"/", u"a#b", u".xml", u"", u""}},
      // The user name ends at the first ":", the password keeps the others.
      {u"ftp://us:pa:ss@host/x.xml", {u"ftp://", u"us", u"pa:ss", u"host", u"", u"/", u"x", u".xml", u"", u""}},
      {u"ftps://server/a?b.xml", {u"ftps://", u"", u"", u"server", u"", u"/", u"a?b", u".xml", u"", u""}},
      {u"http://server/q/find.php?x=1#top",
       {u"http://", u"", u"", u"server", u"", u"/q/", u"find", u".php", u"?x=1", u"#top"}},
      // A "?" in the fragment stays there; a "/" in the query is no folder.
      {u"http://server/a.xml#f?g", {u"http://", u"", u"", u"server", u"", u"/", u"a", u".xml", u"", u"#f?g"}},
      {u"http://server/q/find.php?a=b/c",
       {u"http://", u"", u"", u"server", u"", u"/q/", u"find", u".php", u"?a=b/c", u""}},
      {u"http://server", {u"http://", u"", u"", u"server", u"", u"", u"", u"", u"", u""}},
      {u"http://server?x", {u"http://", u"", u"", u"server?x", u"", u"", u"", u"", u"", u""}},
      {u"https://user@host:8443/", {u"https://", u"user", u"", u"host", u"8443", u"/", u"", u"", u"", u""}},
      {u"sftp://me@host/home/x.xml#1", {u"sftp://", u"me", u"", u"host", u"", u"/home/", u"x", u".xml#1", u"", u""}},
      {u"shell://pc:/%3A%3A%7BX%7D/Sub/x.xml",
       {u"shell://", u"", u"", u"pc:", u"", u"/%3A%3A%7BX%7D/Sub/", u"x", u".xml", u"", u""}},
      {u"shell://a@b:1/x", {u"shell://", u"", u"", u"a@b:1", u"", u"/", u"x", u"", u"", u""}},
      {u"zip:file:///home/set.zip/docs/a.xml",
       {u"zip:file:///", u"", u"", u"", u"", u"/home/set.zip/docs/", u"a", u".xml", u"", u""}},
      {u"zip:http://u:p@server:80/set.zip/a.xml?q#f",
       {u"zip:http://", u"u", u"p", u"server", u"80", u"/set.zip/", u"a", u".xml", u"?q", u"#f"}},
      {u"zip:ftps://u@server:21/a.zip/x",
       {u"zip:ftps://", u"u", u"", u"server", u"21", u"/a.zip/", u"x", u"", u"", u""}},
      {u"zip:file://localhost/a.zip/b.xml?q#f",
       {u"zip:file://", u"", u"", u"localhost", u"", u"/a.zip/", u"b", u".xml?q", u"", u"#f"}},
      {u"zip:ftp://u:p@server:21/a.zip/x#y.xml",
       {u"zip:ftp://", u"u", u"p", u"server", u"21", u"/a.zip/", u"x#y", u".xml", u"", u""}},
      {u"zip:https://h/a.zip/b.xml?q#f",
       {u"zip:https://", u"", u"", u"h", u"", u"/a.zip/", u"b", u".xml", u"?q", u"#f"}},
      {u"zip:sftp://me@h/a.zip/b?c.xml",
       {u"zip:sftp://", u"me", u"", u"h", u"", u"/a.zip/", u"b?c", u".xml", u"", u""}},
      {u"zip:shell://pc:/%3A%3A%7BX%7D/a.zip/b.xml",
       {u"zip:shell://", u"", u"", u"pc:", u"", u"/%3A%3A%7BX%7D/a.zip/", u"b", u".xml", u"", u""}},
      // A nested archive is a scheme of its own: no user information, port,
      // query or fragment; over a local archive its host is empty.
      {u"zip:zip:http://u@server/a.zip/b.zip/c.xml?q#f",
       {u"zip:zip:http://", u"", u"", u"u@server", u"", u"/a.zip/b.zip/", u"c", u".xml?q#f", u"", u""}},
      {u"zip:zip:file:///home/a.zip/b.zip/c.xml",
       {u"zip:zip:file://", u"", u"", u"", u"", u"/home/a.zip/b.zip/", u"c", u".xml", u"", u""}},
      {u"ftps://u:p@server:990/a.xml", {u"ftps://", u"u", u"p", u"server", u"990", u"/", u"a", u".xml", u"", u""}},
      // A host that holds ":" itself (an IPv6 literal) gives up only what
      // follows its last ":" as the port.
      {u"http://[::1]:8080/x.xml", {u"http://", u"", u"", u"[::1]", u"8080", u"/", u"x", u".xml", u"", u""}},
      {u"sftp://me@a:b:22/x", {u"sftp://", u"me", u"", u"a:b", u"22", u"/", u"x", u"", u"", u""}},
      {u"https://u:p@h/a/b.c?q#f", {u"https://", u"u", u"p", u"h", u"", u"/a/", u"b", u".c", u"?q", u"#f"}},
      {u"mailto:someone", {u"mailto:", u"", u"", u"", u"", u"", u"someone", u"", u"", u""}},
      // A scheme followed by ":" has a host too when a "/" follows.
      {u"news:comp/lang.c", {u"news:", u"", u"", u"comp", u"", u"/", u"lang", u".c", u"", u""}},
      {u"x-custom://host/a.b", {u"x-custom://", u"", u"", u"host", u"", u"/", u"a", u".b", u"", u""}},
      {u"", {u"", u"", u"", u"", u"", u"", u"", u"", u"", u""}},
      {u".", {u"", u"", u"", u"", u"", u".", u"", u"", u"", u""}},
      {u"..", {u"", u"", u"", u"", u"", u"..", u"", u"", u"", u""}},
      {u"a/b/c.xml", {u"", u"", u"", u"", u"", u"a/b/", u"c", u".xml", u"", u""}},
      {u"archive.tar.gz", {u"", u"", u"", u"", u"", u"", u"archive.tar", u".gz", u"", u""}},
  };
  for (const SplitCase& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    TyURLSyntaxParts P = CyURLSyntax::Split(C.URL);
    EXPECT_EQ(Parts(P), C.Parts);
    EXPECT_EQ(CyURLSyntax::Build(P), C.URL);
    // The extension alone is found without the whole split, the same.
    EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxFileExt}, C.URL, true), C.Parts[7]);
    EXPECT_EQ(CyURLSyntax::FoldersHeadOf(C.URL), CyURLSyntax::GetParts(HeadParts, C.URL, true));
  }
}

// The head a relative reference joins, cut from a local URL's text, is the
// one the split gives, also where a query, a fragment, an escaped "/" or an
// empty folder could mislead a cut.
TEST(URLSyntax, FoldersHeadOfLocalURLsIsTheSplitHead) {
  const struct {
    const char16_t* URL;
    const char16_t* Head;
  } Cases[] = {
      {u"file:///tmp/docs/r.xml", u"file:///tmp/docs/"},
      {u"file:///", u"file:///"},
      {u"file:///x", u"file:///"},
      {u"file:///a/b/", u"file:///a/b/"},
      {u"file:////a//b", u"file:////a//"},
      {u"file:///a%2Fb/c.xml", u"file:///a%2Fb/"},
      {u"file:///a/b.d/./../c", u"file:///a/b.d/./../"},
      {u"file:///a/b#c/d", u"file:///a/"},
      {u"file:///a/b?c/d", u"file:///a/"},
      {u"file:///a/b?c#d/e", u"file:///a/"},
      {u"file://localhost/a/b.xml", u"file://localhost/a/"},
      {u"FILE:///a/b.xml", u"FILE:///a/"},
      {u"zip:file:///a.zip/b/c.xml", u"zip:file:///a.zip/b/"},
      {u"http://h/a/b?c/d", u"http://h/a/"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    EXPECT_EQ(CyURLSyntax::FoldersHeadOf(C.URL), C.Head);
    EXPECT_EQ(CyURLSyntax::FoldersHeadOf(C.URL), CyURLSyntax::GetParts(HeadParts, C.URL, true));
  }
}

TEST(URLSyntax, SplitRefusesURNsAndKeepsEmptyUserInfoAndPortInTheHost) {
  EXPECT_THROW(CyURLSyntax::Split(u"urn:x-sample:id"), EAssertionFailed);
  // An empty password, user information or port would lose its separator
  // when joined again: the host keeps it, and validation refuses it.
  for (const char16_t* Host : {u"guest:@server", u"server:", u"@server", u"a:@b:"}) {
    String URL = u"ftp://" + String(Host) + u"/x.xml";
    SCOPED_TRACE(CharToUTF8Lenient(URL));
    TyURLSyntaxParts P = CyURLSyntax::Split(URL);
    EXPECT_EQ(P.HostName, Host);
    EXPECT_EQ(P.UserName + P.Password + P.PortNr, u"");
    EXPECT_EQ(CyURLSyntax::Build(P), URL);
    String Error;
    EXPECT_FALSE(CyURLSyntax::IsValidURL(URL, Error));
    EXPECT_EQ(Error, u"HostName");
  }
}

TEST(URLSyntax, BuildsSeparatorsOnlyBesideParts) {
  EXPECT_EQ(CyURLSyntax::Build(u"ftp://", u"", u"pw", u"server", u"", u"/", u"", u"", u"", u""), u"ftp://:pw@server/");
  EXPECT_EQ(CyURLSyntax::Build(u"http://", u"u", u"", u"h", u"8080", u"/a/", u"b", u".c", u"?q", u"#f"),
            u"http://u@h:8080/a/b.c?q#f");
  // The local protocol and the root folder share their "/".
  EXPECT_EQ(CyURLSyntax::Build(u"file:///", u"", u"", u"", u"", u"/home/", u"a", u".xml", u"", u""),
            u"file:///home/a.xml");
  EXPECT_EQ(CyURLSyntax::Build(u"file:///", u"", u"", u"", u"", u"", u"a", u".xml", u"", u""), u"file:///a.xml");
  EXPECT_EQ(CyURLSyntax::Build(u"file:///", u"", u"", u"", u"", u"", u"", u"", u"", u""), u"file:///");
}

TEST(URLSyntax, GetPartsSelectsMembersWithTheirSeparators) {
  const TNeededURLSyntaxParts Authority{NeedURLSyntaxProtocol, NeedURLSyntaxUserName,    NeedURLSyntaxUserNameSep,
                                        NeedURLSyntaxPassword, NeedURLSyntaxPasswordSep, NeedURLSyntaxHostName,
                                        NeedURLSyntaxPortNr,   NeedURLSyntaxPortNrSep};
  const StringView FTP = u"ftp://guest:pw@server:21/in/data.xml";
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxUserName}, FTP, true), u"guest");
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxPortNr}, FTP, true), u"21");
  EXPECT_EQ(CyURLSyntax::GetParts(Authority, FTP, true), u"ftp://guest:pw@server:21");
  EXPECT_EQ(CyURLSyntax::GetParts(Authority, FTP, false), u"/in/data.xml");
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxProtocol}, FTP, false), u"guest:pw@server:21/in/data.xml");
  // A local URL's authority ends at its empty host, so authority and the
  // rest join into the URL again.
  const StringView Local = u"file:///home/a.xml";
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxProtocol}, Local, true), u"file:///");
  EXPECT_EQ(CyURLSyntax::GetParts(Authority, Local, true), u"file://");
  EXPECT_EQ(CyURLSyntax::GetParts(Authority, Local, false), u"/home/a.xml");
  EXPECT_EQ(CyURLSyntax::GetParts(Authority + TNeededURLSyntaxParts{NeedURLSyntaxFolders}, Local, true),
            u"file:///home/");
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxFileExt}, Local, true), u".xml");
  // URNs are never split.
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxProtocol}, u"urn:x:y", true), u"urn:");
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxProtocol}, u"urn:x:y", false), u"urn:");
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxFolders}, u"urn:x:y", true), u"");
  EXPECT_EQ(CyURLSyntax::GetParts({NeedURLSyntaxProtocol}, u"", true), u"");
  EXPECT_EQ(CyURLSyntax::GetFirstDirectory(u"a/b/c.xml", false), u"a/");
  EXPECT_EQ(CyURLSyntax::GetFirstDirectory(u"a/b/c.xml", true), u"b/c.xml");
  EXPECT_EQ(CyURLSyntax::GetFirstDirectory(u"c.xml", false), u"c.xml");
  EXPECT_EQ(CyURLSyntax::GetFirstDirectory(u"c.xml", true), u"");
}

TEST(URLSyntax, ProtocolTests) {
  struct Case {
    const char16_t* URL;
    bool URN, Local, LocalOrNetwork, LocalOrNetworkOrShell, Shell, Hierarchical, Absolute;
  };
  const Case Cases[] = {
      {u"file:///a.xml", false, true, true, true, false, true, true},
      {u"file://localhost/a.xml", false, false, true, true, false, true, true},
      {u"shell://pc:/x", false, false, false, true, true, true, true},
      {u"FILE:///a.xml", false, false, false, false, false, true, true},
      {u"zip:zip:http://x/a.zip/b", false, false, false, false, false, true, true},
      {u"a+b.c-d://x/", false, false, false, false, false, true, true},
      {u"1x://a/", false, false, false, false, false, false, false},
      {u"mailto:x", false, false, false, false, false, false, false},
      {u"urn:x:y", true, false, false, false, false, false, true},
      {u"a/b.xml", false, false, false, false, false, false, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    EXPECT_EQ(CyURLSyntax::IsURN(C.URL), C.URN);
    EXPECT_EQ(CyURLSyntax::IsLocalURL(C.URL), C.Local);
    EXPECT_EQ(CyURLSyntax::IsLocalOrNetworkURL(C.URL), C.LocalOrNetwork);
    EXPECT_EQ(CyURLSyntax::IsLocalOrNetworkOrShellURL(C.URL), C.LocalOrNetworkOrShell);
    EXPECT_EQ(CyURLSyntax::IsShellURL(C.URL), C.Shell);
    EXPECT_EQ(CyURLSyntax::IsHierarchicalURL(C.URL), C.Hierarchical);
    EXPECT_EQ(CyURLSyntax::IsAbsoluteURL(C.URL), C.Absolute);
  }
  EXPECT_TRUE(CyURLSyntax::ProtocolSupportsFragments(u"zip:file://"));
  EXPECT_FALSE(CyURLSyntax::ProtocolSupportsFragments(u"ftp://"));
  EXPECT_FALSE(CyURLSyntax::ProtocolSupportsFragments(u"HTTP://"));
}

TEST(URLSyntax, ValidityNamesTheFirstFailedCheck) {
  RegisterTestFileSystems();
  struct Case {
    const char16_t* URL;
    const char16_t* Error;  // empty: valid
  };
  const Case Cases[] = {
      {u"http://server/", u""},
      {u"http://server", u"Encoding and Scaping"},
      {u"http://server/a b.xml", u"Encoding and Scaping"},
      {u"http://server/%7E.xml", u"Encoding and Scaping"},
      {u"http://server/%c3%a9.xml", u""},
      {u"1http://server/", u"Protocol"},
      {u"http:///a.xml", u"HostName"},
      {u"http://ser\\ver/", u"HostName"},
      {u"http://server:8x/", u"PortNr"},
      {u"http://server:99999999999/", u"PortNr"},
      {u"http://server:$1F/", u""},
      {u"http://server/a.xml%20", u"FileExt"},
      {u"file:///", u""},
      {u"file:///home/a.xml", u""},
      // No drive letters here: "C:" is an ordinary folder name, its ":"
      // escaped like any other.
      {u"file:///C%3A/x.xml", u""},
      {u"file:///C:/x.xml", u"Encoding and Scaping"},
      {u"file://localhost/home/a.xml", u""},
      {u"file://LocalHost/a.xml", u""},
      {u"file://server/share/a.xml", u"HostName"},
      {u"zip:file://server/a.zip/b", u"HostName"},
      {u"file:///a*b/x.xml", u"Folders"},
      {u"file:///a*.xml", u"FileName"},
      {u"file:///a.x*", u"FileExt"},
      // No file system for ftp: its name rules are not asked.
      {u"ftp://server/a*b.xml", u""},
      {u"shell://pc:/%3A%3A%7BX%7D/", u""},
      {u"sftp://me@host:22/a.xml", u""},
      {u"ftps://u:p@h:x/", u"PortNr"},
      {u"zip:http://server/a.zip/b.xml", u""},
      // An archive on an FTPS server, with a logon.
      {u"zip:ftps://u@server:21/a.zip/x", u""},
      {u"zip:zip:http://server/a.zip/b.zip/c.xml", u""},
      {u"zip:zip:file:///home/a.zip/b.zip/c.xml", u"HostName"},
      {u"urn:x-sample:id", u""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    String Error = u"stale";
    EXPECT_EQ(CyURLSyntax::IsValidURL(C.URL, Error), StringView(C.Error).empty());
    EXPECT_EQ(Error, C.Error);
    EXPECT_EQ(CyURLSyntax::IsValidURL(C.URL), StringView(C.Error).empty());
  }
  // Failures on the way give the exception's message.
  String Error;
  EXPECT_FALSE(CyURLSyntax::IsValidURL(u"http://server/\u00E9.xml", Error));
  EXPECT_NE(Error.find(u"UTF-8"), String::npos);
  EXPECT_FALSE(CyURLSyntax::IsValidURL(u"http://server/a%ZZ.xml", Error));
  EXPECT_EQ(Error, u"Cannot unescape \"a%ZZ\" at position 2.");
  // A typed URL with an empty port is plainly not valid.
  EXPECT_FALSE(CyURLSyntax::IsValidURL(u"http://server:/a.xml", Error));
  EXPECT_EQ(Error, u"HostName");
  try {
    New<CyURL>(u"http://server:/a.xml");
    ADD_FAILURE();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The URL is not valid (http://server:/a.xml).");
  }
}

TEST(URLSyntax, FileAndFolderValidity) {
  RegisterTestFileSystems();
  EXPECT_TRUE(CyURLSyntax::IsValidFileURL(u"file:///a.xml"));
  EXPECT_FALSE(CyURLSyntax::IsValidFileURL(u"file:///a/"));
  EXPECT_TRUE(CyURLSyntax::IsValidFileURL(u"http://server/#x"));
  EXPECT_TRUE(CyURLSyntax::IsValidFolderURL(u"file:///a/"));
  EXPECT_FALSE(CyURLSyntax::IsValidFolderURL(u"urn:x:y"));
  EXPECT_FALSE(CyURLSyntax::IsValidFileURL(u"urn:x:y"));
  EXPECT_TRUE(CyURLSyntax::IsValidURLAndURN(u"urn:x:y"));
  EXPECT_FALSE(CyURLSyntax::IsValidURLAndHierarchical(u"urn:x:y"));
  EXPECT_TRUE(CyURLSyntax::IsValidFileURLAndHierarchical(u"zip:file:///a.zip/b.xml"));
}

TEST(URLSyntax, ReadablePartsRoundTrip) {
  String Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment;
  CyURLSyntax::SplitToUTF16LEUnescaped(u"http://u%20x@h/My%20Docs//caf%C3%A9.xml?q=%20", Protocol, User, Password, Host,
                                       Port, Folders, Name, Ext, Query, Fragment);
  EXPECT_EQ((std::vector<String>{Protocol, User, Host, Folders, Name, Ext, Query}),
            (std::vector<String>{u"http://", u"u%20x", u"h", u"/My Docs//", u"caf\u00E9", u".xml", u"?q=%20"}));
  EXPECT_EQ(
      CyURLSyntax::BuildFromUTF16LEUnescaped(Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment),
      u"http://u%20x@h/My%20Docs//caf%C3%A9.xml?q=%20");
  EXPECT_EQ(CyURLSyntax::BuildFromUTF16LEUnescaped(u"file:///", u"", u"", u"", u"", u"/a b/", u"#1", u".x", u"", u""),
            u"file:///a%20b/%231.x");
  EXPECT_THROW(CyURLSyntax::SplitToUTF16LEUnescaped(u"file:///a%FF.xml"), Exception);
  EXPECT_THROW(CyURLSyntax::SplitToUTF16LEUnescaped(u"file:///a%F.xml"), QuillException);
  EXPECT_EQ(GetURLEncodingByProtocol(u"zip:https://h/a.zip/b"), enUTF8Encoding);
  EXPECT_EQ(GetURLEncodingByProtocol(u"x-other:abc"), enUTF8Encoding);
}

TEST(URLSyntax, CorrectEncodingAndScaping) {
  EXPECT_EQ(CyURLSyntax::CorrectEncodingAndScaping(u"http://server"), u"http://server/");
  EXPECT_EQ(CyURLSyntax::CorrectEncodingAndScaping(u"http://server/%7e/%2E/a%c3%a9 b.xml?q=%7e"),
            u"http://server/~/./a%C3%A9%20b.xml?q=%7e");
  EXPECT_EQ(CyURLSyntax::CorrectEncodingAndScaping(u"a b/c"), u"a b/c");
  EXPECT_THROW(CyURLSyntax::CorrectEncodingAndScaping(u"http://server/%FF"), Exception);
}

TEST(URLSyntax, SimplifyGivesTheCanonicalForm) {
  struct Case {
    const char16_t* URL;
    const char16_t* Simple;
  };
  const Case Cases[] = {
      {u"file:///home/a/./b/../c/x.xml", u"file:///home/a/c/x.xml"},
      {u"file:///../x.xml", u"file:///x.xml"},
      {u"file:///home//a/x.xml", u"file:///home/a/x.xml"},
      // POSIX names keep a final dot; shell names lose it.
      {u"file:///home/a/name.", u"file:///home/a/name."},
      {u"shell://pc:/a/name.", u"shell://pc:/a/name"},
      {u"http://server/x/%2E%2E/y.xml", u"http://server/y.xml"},
      {u"http://server/a%c3%a9.xml", u"http://server/a%C3%A9.xml"},
      {u"http://server/%7E.xml", u"http://server/~.xml"},
      {u"http://server", u"http://server/"},
      {u"zip:file:///h/set.zip/./docs/../a.xml", u"zip:file:///h/set.zip/a.xml"},
      {u"file://localhost/a/../b.xml", u"file://localhost/b.xml"},
      {u"ftp://server/a/./b/../name.", u"ftp://server/a/name."},
      {u"zip:shell://pc:/a/name.", u"zip:shell://pc:/a/name."},
      {u"sftp://me@h/a//b/%7e.xml", u"sftp://me@h/a/b/~.xml"},
      {u"https://h", u"https://h/"},
      {u"zip:zip:http://server/a.zip/./b.zip/../c.xml", u"zip:zip:http://server/a.zip/c.xml"},
      {u"news:comp/lang.c", u"news:comp/lang.c"},
      {u"urn:x:Y/../z", u"urn:x:Y/../z"},
      {u"a/b.xml", u""},
      {u"http://server/a%ZZ", u""},
      {u"file:///a%FF.xml", u""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    EXPECT_EQ(CyURLSyntax::Simplify(C.URL), C.Simple);
  }
}

TEST(URLSyntax, CombineResolvesReferences) {
  RegisterTestFileSystems();
  struct Case {
    const char16_t* Base;
    const char16_t* Reference;
    const char16_t* Result;
  };
  const Case Cases[] = {
      {u"http://server/a/b/c.xml", u"../d.xml", u"http://server/a/d.xml"},
      {u"http://server/a/b/c.xml", u"/x.xml", u"http://server/x.xml"},
      {u"http://server/a/b/c.xml", u"//other/x.xml", u"http://other/x.xml"},
      {u"http://server/a/b/c.xml", u"#part", u"http://server/a/b/#part"},
      {u"http://server/a/b/c.xml", u"d.xml?q=1", u"http://server/a/b/d.xml?q=1"},
      {u"http://server/a/b/c.xml", u"", u"http://server/a/b/"},
      {u"http://server/a/b/c.xml", u"ftp://x/y.xml", u"ftp://x/y.xml"},
      {u"http://server/a/b/c.xml", u"urn:a:b", u"urn:a:b"},
      {u"https://u@h:8443/a/b.xml", u"/c.xml", u"https://u@h:8443/c.xml"},
      {u"file:///home/u/doc.xml", u"../x.xml", u"file:///home/x.xml"},
      {u"file:///home/u/doc.xml", u"/etc/x.xml", u"file:///etc/x.xml"},
      {u"file:///home/u/doc.xml", u"sub/y%20z.xml", u"file:///home/u/sub/y%20z.xml"},
      {u"file:///home/u/doc.xml", u"../../../../x.xml", u"file:///x.xml"},
      {u"file://localhost/home/doc.xml", u"/x.xml", u"file://localhost/x.xml"},
      {u"zip:file:///h/set.zip/docs/a.xml", u"../b.xml", u"zip:file:///h/set.zip/b.xml"},
      {u"sftp://me@host/a/b.xml", u"c.xml", u"sftp://me@host/a/c.xml"},
      {u"shell://pc:/%3A%3A%7BX%7D/a/", u"b.xml", u"shell://pc:/%3A%3A%7BX%7D/a/b.xml"},
      {u"file:///home/u/doc.xml", u"#frag", u"file:///home/u/#frag"},
      {u"ftp://guest@server:21/a/b.xml", u"../c.xml", u"ftp://guest@server:21/c.xml"},
      {u"ftps://server/a/b.xml", u"/x/y.xml", u"ftps://server/x/y.xml"},
      {u"https://server/a/b.xml", u"//other:8443/x", u"https://other:8443/x"},
      {u"zip:http://server/set.zip/a/b.xml", u"c.xml?q", u"zip:http://server/set.zip/a/c.xml?q"},
      {u"zip:zip:http://server/a.zip/b.zip/c.xml", u"../d.xml", u"zip:zip:http://server/a.zip/d.xml"},
      // The root of a zip URL is its archive's root, also for "//".
      {u"zip:file:///h/set.zip/docs/a.xml", u"/x.xml", u"zip:file:///h/set.zip/x.xml"},
      {u"zip:file:///h/set.zip/docs/a.xml", u"//h2/x.xml", u"zip:file:///h/set.zip/h2/x.xml"},
      {u"zip:https://u:p@server:81/f/set.JAR/a/b.xml", u"/c.xml", u"zip:https://u:p@server:81/f/set.JAR/c.xml"},
      {u"zip:zip:http://server/a.zip/in/b.zip/c/d.xml", u"/e.xml", u"zip:zip:http://server/a.zip/in/b.zip/e.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(String(C.Base) + u" + " + C.Reference));
    EXPECT_EQ(CyURLSyntax::Combine(C.Base, C.Reference), C.Result);
  }
  try {
    CyURLSyntax::Combine(u"http://server/a/b.xml", u"c d.xml");
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The URL is not valid (http://server/a/c d.xml).");
  }
  // An absolute reference is checked as well: it is no valid URL here.
  try {
    CyURLSyntax::Combine(u"urn:y", u"ile://+");
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The URL is not valid (ile://+).");
  }
  EXPECT_THROW(CyURLSyntax::Combine(u"http://server", u"x.xml"), EAssertionFailed);
}

TEST(URLSyntax, MakeRelativeBetweenLocalFiles) {
  RegisterTestFileSystems();
  struct Case {
    const char16_t* Base;
    const char16_t* Target;
    const char16_t* Result;
  };
  const Case Cases[] = {
      {u"file:///home/a/b/x.xml", u"file:///home/a/c/y.xml", u"../c/y.xml"},
      {u"file:///home/a/b/x.xml", u"file:///home/a/b/y.xml", u"y.xml"},
      {u"file:///home/a/b/x.xml", u"file:///home/a/b/c/d/y.xml", u"c/d/y.xml"},
      {u"file:///home/a/b/x.xml", u"file:///y.xml", u"../../../y.xml"},
      {u"file:///home/a/b/x.xml", u"file:///home/a/c/y.xml#f", u"../c/y.xml"},
      // Names differ by case.
      {u"file:///home/A/x.xml", u"file:///home/a/y.xml", u"../a/y.xml"},
      {u"file:///home/a/b/x.xml", u"http://server/a/y.xml", u"http://server/a/y.xml"},
      {u"file:///home/a/b/x.xml", u"file://localhost/home/a/y.xml", u"file://localhost/home/a/y.xml"},
      {u"file:///home/a/b/x.xml", u"file:///home/a/", u"file:///home/a/"},
      {u"http://server/a/x.xml", u"http://server/a/y.xml", u"http://server/a/y.xml"},
      {u"ftp://server/a/x.xml", u"ftp://server/a/y.xml", u"ftp://server/a/y.xml"},
      {u"zip:file:///h/a.zip/x.xml", u"zip:file:///h/a.zip/y.xml", u"zip:file:///h/a.zip/y.xml"},
      {u"shell://pc:/%3A%3A%7BX%7D/x.xml", u"shell://pc:/%3A%3A%7BX%7D/y.xml", u"shell://pc:/%3A%3A%7BX%7D/y.xml"},
      // A folder is no base file.
      {u"file:///home/a/", u"file:///home/a/y.xml", u"file:///home/a/y.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Target));
    EXPECT_EQ(CyURLSyntax::MakeRelative(C.Base, C.Target), C.Result);
  }
}

TEST(URLSyntax, AreEqualTakesTheCaseRuleOfTheFirstProtocol) {
  RegisterTestFileSystems();
  FileSystems()->setFileSystems(u"x-nocase://", New<CyTestFileSystem>(false));
  EXPECT_TRUE(CyURLSyntax::AreEqual(u"x-nocase://h/A.xml", u"x-nocase://h/a.xml"));
  EXPECT_FALSE(CyURLSyntax::AreEqual(u"http://server/A.xml", u"http://server/a.xml"));
  EXPECT_FALSE(CyURLSyntax::AreEqual(u"file:///A.xml", u"file:///a.xml"));
  EXPECT_FALSE(CyURLSyntax::AreEqual(u"ftp://server/A.xml", u"ftp://server/a.xml"));
  EXPECT_TRUE(CyURLSyntax::AreEqual(u"http://server/%c3%a9/./x", u"http://server/%C3%A9/x"));
  // The first URL's protocol decides, whatever the second one's is.
  EXPECT_TRUE(CyURLSyntax::AreEqual(u"x-nocase://h/A.xml", u"X-NOCASE://h/a.xml"));
  EXPECT_FALSE(CyURLSyntax::AreEqual(u"X-NOCASE://h/A.xml", u"x-nocase://h/a.xml"));
  // Texts without a protocol both simplify to the empty text, and so do
  // texts that fail on the way.
  EXPECT_TRUE(CyURLSyntax::AreEqual(u"a.xml", u"b.xml"));
  EXPECT_TRUE(CyURLSyntax::AreEqual(u"http://server/a%ZZ", u""));
}

TEST(URLSyntax, FinalStepsAndShellDotsSimplifyOnce) {
  RegisterTestFileSystems();
  struct Case {
    const char16_t* URL;
    const char16_t* Simple;
  };
  const Case Cases[] = {
      // A final ".." or "." is a step, never a name the text lies under.
      {u"file:///safe/dir/..", u"file:///safe/"},
      {u"file:///safe/dir/.", u"file:///safe/dir/"},
      {u"http://server/a/..?q#f", u"http://server/?q#f"},
      {u"file:///safe/dir/...", u"file:///safe/dir/..."},
      // The shell drops every final dot at once.
      {u"shell://pc:/a/b..", u"shell://pc:/a/b"},
      {u"shell://pc:/a/b.c..", u"shell://pc:/a/b.c"},
      // Inside an archive a step may climb up to the archive's own folder.
      {u"zip:file:///safe/x/../a.zip/b/../c.xml", u"zip:file:///safe/a.zip/c.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    EXPECT_EQ(CyURLSyntax::Simplify(C.URL), C.Simple);
    EXPECT_EQ(CyURLSyntax::Simplify(C.Simple), C.Simple);
    EXPECT_EQ(New<CyURL>(C.URL)->getToStr(), C.Simple);
  }
}

TEST(URLSyntax, RefusesURLsThatNameSomethingElseThanTheirText) {
  RegisterTestFileSystems();
  // A zip URL whose steps climb out of its archive.
  for (const char16_t* URL : {u"zip:file:///safe/a.zip/../../etc/passwd", u"zip:file:///safe/a.ZIP/..",
                              u"zip:http://server/a.docx/x/../../b.xml"}) {
    SCOPED_TRACE(CharToUTF8Lenient(URL));
    String Error;
    EXPECT_FALSE(CyURLSyntax::IsValidURL(URL, Error));
    EXPECT_EQ(Error, u"Folders");
    EXPECT_EQ(CyURLSyntax::Simplify(URL), u"");
    EXPECT_THROW(New<CyURL>(URL), QuillException);
  }
  // A host on a local URL would be read as its first folder.
  EXPECT_THROW(New<CyURL>(u"file:///", u"", u"", u"evil", u"", u"/a/", u"x", u".xml", u"", u""), QuillException);
  EXPECT_THROW(New<CyURL>(u"file:///a/x.xml")->Replace(urlHostName, u"evil"), QuillException);
  EXPECT_EQ(New<CyURL>(u"file:///", u"", u"", u"", u"", u"/a/", u"x", u".xml", u"", u"")->getToStr(),
            u"file:///a/x.xml");
  // A shell URL names items below a shell item only.
  EXPECT_THROW(CyURLSyntax::ToPathSyntax(u"shell://pc:/etc/passwd"), QuillException);
  EXPECT_THROW(CyURLSyntax::ToPathSyntax(u"shell://pc:/"), QuillException);
}

TEST(URLSyntax, ToPathSyntax) {
  struct Case {
    const char16_t* URL;
    const char16_t* Path;
  };
  const Case Cases[] = {
      {u"file:///home/a%20b/x.xml", u"/home/a b/x.xml"},
      {u"file:///", u"/"},
      {u"file:///home/caf%C3%A9/", u"/home/caf\u00E9/"},
      {u"file:///a%5Cb.xml", u"/a\\b.xml"},
      {u"file://localhost/srv/x.xml", u"/srv/x.xml"},
      {u"shell://pc:/%3A%3A%7B00021400-0000-0000-C000-000000000046%7D/", u"::{00021400-0000-0000-C000-000000000046}/"},
      {u"shell://pc:/%3A%3A%7BX%7D/Sub/x.xml", u"::{X}/Sub/x.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.URL));
    EXPECT_EQ(CyURLSyntax::ToPathSyntax(C.URL), C.Path);
  }
  // No path for other protocols, other hosts, or a name no path can hold.
  for (const char16_t* URL : {u"http://server/x", u"file://server/x", u"file:///a%2Fb.xml", u"file:///a%00b/"}) {
    SCOPED_TRACE(CharToUTF8Lenient(URL));
    try {
      CyURLSyntax::ToPathSyntax(URL);
      ADD_FAILURE();
    } catch (const QuillException& E) {
      EXPECT_EQ(E.Message(), u"Cannot convert the URL to a path: \"" + String(URL) + u"\".");
    }
  }
  // A plain local URL gives the path the whole conversion gives (a query or
  // fragment, which a path drops, sends it through that conversion).
  for (const char16_t* URL : {u"file:///", u"file:///a.xml", u"file:///home/x y/a.b.c", u"file:///a//b/./c/../d.xml",
                              u"file:///dir/", u"file:///a;b=c,d!$&'()*+@~.xml"}) {
    SCOPED_TRACE(CharToUTF8Lenient(URL));
    EXPECT_EQ(CyURLSyntax::ToPathSyntax(URL), CyURLSyntax::ToPathSyntax(String(URL) + u"?q"));
    EXPECT_EQ(CyURLSyntax::ToPathSyntax(URL), CyURLSyntax::ToPathSyntax(String(URL) + u"#f"));
  }
  // The plain path is a view of the URL's own text; anything that needs the
  // whole conversion (escapes, query, fragment, other characters, other
  // protocols) has none.
  EXPECT_EQ(CyURLSyntax::PlainLocalPathOf(u"file:///home/x y/a.xml"), u"/home/x y/a.xml");
  EXPECT_EQ(CyURLSyntax::PlainLocalPathOf(u"file:///"), u"/");
  for (const char16_t* URL :
       {u"file:///a%20b.xml", u"file:///a.xml?q", u"file:///a.xml#f", u"file:///café.xml", u"file:///a	b",
        u"file://localhost/a.xml", u"shell://pc:/%3A%3A%7BX%7D/", u"http://s/a.xml", u"file:/a.xml", u""}) {
    SCOPED_TRACE(CharToUTF8Lenient(URL));
    EXPECT_TRUE(CyURLSyntax::PlainLocalPathOf(URL).empty());
  }
  EXPECT_THROW(CyURLSyntax::ToPathSyntax(u"urn:a:b"), EAssertionFailed);
  EXPECT_EQ(CyURLSyntax::ToPathSyntax(TyArrayOfString{u"file:///a.xml", u"http://s/b.xml", u"file://localhost/c"}),
            (TyArrayOfString{u"/a.xml", u"/c"}));
}

TEST(URLSyntax, LegacyEscapeReplacement) {
  EXPECT_EQ(CyURLSyntax::ToPathSyntaxEncoding(u"a%26b%2Bc%2ed%20e%25%E9%e9", false), u"a&b+c.d e%\u00E9\u00E9");
  EXPECT_EQ(CyURLSyntax::ToPathSyntaxEncoding(u"a%40b%3fc%3F%7B%7d%22%23%27", false), u"a@b?c?{}\"#'");
  EXPECT_EQ(CyURLSyntax::ToPathSyntaxEncoding(u"a%26b%2Bc%20%40%E9", true), u"a%26b%2Bc %40\u00E9");
}

TEST(URLSyntax, ReadOnlyAndLongURLsOfLocalFiles) {
  RegisterTestFileSystems();
  char Name[] = "/tmp/tavrix-ro-XXXXXX";
  int FD = mkstemp(Name);
  ASSERT_GE(FD, 0);
  ::close(FD);
  String URL = CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Name));
  EXPECT_FALSE(CyURLSyntax::IsReadOnly(URL));
  ::chmod(Name, 0444);
  EXPECT_TRUE(CyURLSyntax::IsReadOnly(URL));
  ::unlink(Name);
  EXPECT_TRUE(CyURLSyntax::IsReadOnly(URL));
  EXPECT_FALSE(CyURLSyntax::IsReadOnly(u"http://server/x.xml"));
  // No local path for another host or a name holding "/": cannot be examined.
  EXPECT_TRUE(CyURLSyntax::IsReadOnly(u"file://server/x.xml"));
  EXPECT_TRUE(CyURLSyntax::IsReadOnly(u"file:///a%2Fb.xml"));
  EXPECT_EQ(CyURLSyntax::GetLongURL(u"file:///home/x.xml"), u"file:///home/x.xml");
  EXPECT_EQ(CyURLSyntax::GetLongURL(u"http://server/x.xml"), u"http://server/x.xml");
}

}  // namespace
