// The catalogs against libxml2's catalog resolution on the same files: a
// table of catalogs of every entry kind, and Debian's installed catalog
// chain. libxml2 names its answers by path when its catalog was named by
// path; those answers are compared as file URLs.
//
// Questions on which the two are meant to differ are asked of the system's
// catalogs only (XMLCatalogTest): system identifiers that need escaping
// (libxml2 leaves them unescaped), the suffix entries (libxml2 reads no
// systemSuffix or uriSuffix), and the prefer setting of public entries.
#include <gtest/gtest.h>
#include <libxml/catalog.h>
#include <libxml/xmlmemory.h>

#include <filesystem>
#include <memory>

#include "XMLCatalogSupport.h"

namespace {

// Puts the same questions to CyXMLCatalog and to libxml2 over the same catalog file and expects
// equal answers. CompareAll loads the file into both, asks each TyQuestion of both, and returns
// how many found something. The tests check that number as well, because two sides that both find
// nothing would also agree. One test writes its own catalogs, and the other reads Debian's and is
// skipped where they are not installed.
std::string XMLCatalogCrossCheckU8(StringView S) { return CharToUTF8Lenient(S); }

// Owns the catalog that libxml2 loads and frees it at the end of its life. A load that fails
// leaves Catalog null, which the destructor passes over and CompareAll reports.
struct TyLibxml2Catalog {
  explicit TyLibxml2Catalog(const std::string& Path) : Catalog(xmlLoadACatalog(Path.c_str())) {}
  ~TyLibxml2Catalog() {
    if (Catalog) xmlFreeCatalog(Catalog);
  }
  // A copy would hold the same pointer, and the catalog would then be freed twice.
  TyLibxml2Catalog(const TyLibxml2Catalog&) = delete;
  TyLibxml2Catalog& operator=(const TyLibxml2Catalog&) = delete;

  // The answer as a URL, empty for none.
  std::string Resolve(bool URI, const std::string& Public, const std::string& System) {
    // An empty identifier goes to libxml2 as null, meaning not given. The pointer refers into the
    // caller's string, which outlives the call.
    auto X = [](const std::string& S) { return S.empty() ? nullptr : reinterpret_cast<const xmlChar*>(S.c_str()); };
    xmlChar* R = URI ? xmlACatalogResolveURI(Catalog, X(System)) : xmlACatalogResolve(Catalog, X(Public), X(System));
    if (!R) return std::string();
    std::string Answer(reinterpret_cast<const char*>(R));
    // The answer was allocated by libxml2, so it is copied first and then released with xmlFree.
    xmlFree(R);
    return Answer.starts_with("/") ? "file://" + Answer : Answer;
  }
  xmlCatalogPtr Catalog;
};

// For a URI question System carries the URI name and Public is not used.
struct TyQuestion {
  bool URI;
  std::string Public, System;
};

// Asks both of the catalog file at Path (URL for the system's own) and
// answers how many questions found something.
int CompareAll(const std::string& Path, const String& URL, const std::vector<TyQuestion>& Questions) {
  TyLibxml2Catalog Reference(Path);
  EXPECT_NE(Reference.Catalog, nullptr);
  auto Catalog = New<CyXMLCatalog>(true);
  Catalog->AddCatalog(URL);
  int Found = 0;
  for (const TyQuestion& Q : Questions) {
    SCOPED_TRACE(Q.Public + " | " + Q.System);
    // ResolveURI and ResolveDoctype need this argument, but it takes no part in the comparison.
    Ref<IyURL> From;
    String Ours = Q.URI ? Catalog->ResolveURI(UTF8ToCharStrict(Q.System), From)
                        : Catalog->ResolveDoctype(UTF8ToCharStrict(Q.Public), UTF8ToCharStrict(Q.System), From);
    // No answer is an empty string on both sides, so a question that only one of them can resolve
    // fails here too.
    EXPECT_EQ(XMLCatalogCrossCheckU8(Ours), Reference.Resolve(Q.URI, Q.Public, Q.System));
    if (!Ours.empty()) ++Found;
  }
  return Found;
}

TEST(XMLCatalogCrossCheckTest, EntryKindsAgreeWithLibxml2) {
  TyCatalogFolder Dir;
  Dir.Write("next.xml", R"(<system systemId="http://next/a.dtd" uri="next-a.dtd"/>
    <uri name="http://next/u" uri="next-u.xsd"/><public publicId="-//Next//EN" uri="next.dtd"/>)");
  // The root catalog hands every public identifier starting with -//Deleg// to this file, which
  // knows only DTD A. The question for DTD B therefore gets here and finds nothing.
  Dir.Write("deleg/pub.xml", R"(<public publicId="-//Deleg//DTD A//EN" uri="deleg-a.dtd"/>)");
  Dir.Write("deleg/sys.xml", R"(<system systemId="http://deleg/x/a.dtd" uri="deleg-x.dtd"/>)");
  Dir.Write("deleg/sys2.xml", R"(<system systemId="http://deleg/b.dtd" uri="deleg-b.dtd"/>)");
  Dir.Write("deleg/uri.xml", R"(<uri name="http://deleg/u/a" uri="deleg-u.xsd"/>)");
  String URL = Dir.Write("cat.xml", R"(
  <public publicId="-//Test//DTD One//EN" uri="one.dtd"/>
  <system systemId="http://e/one.dtd" uri="sys-one.dtd"/>
  <system systemId="http://e/both.dtd" uri="sys-both.dtd"/>
  <public publicId="-//Test//DTD Both//EN" uri="pub-both.dtd"/>
  <rewriteSystem systemIdStartString="http://r/" rewritePrefix="rw/"/>
  <rewriteSystem systemIdStartString="http://r/long/" rewritePrefix="rw-long/"/>
  <uri name="http://u/one.xsd" uri="uri-one.xsd"/>
  <rewriteURI uriStartString="http://ru/" rewritePrefix="ru/"/>
  <rewriteURI uriStartString="http://ru/deep/" rewritePrefix="ru-deep/"/>
  <delegatePublic publicIdStartString="-//Deleg//" catalog="deleg/pub.xml"/>
  <delegateSystem systemIdStartString="http://deleg/" catalog="deleg/sys2.xml"/>
  <delegateSystem systemIdStartString="http://deleg/x/" catalog="deleg/sys.xml"/>
  <delegateURI uriStartString="http://deleg/u/" catalog="deleg/uri.xml"/>
  <group xml:base="http://base.example/dtds/">
    <public publicId="-//Test//DTD Grouped//EN" uri="grouped.dtd"/>
    <group xml:base="inner/"><system systemId="http://e/inner.dtd" uri="inner.dtd"/></group>
  </group>
  <system systemId="http://e/after.dtd" uri="after.dtd"/>
  <nextCatalog catalog="next.xml"/>)");
  // Several questions reach one entry by different ways: the public identifier with extra blanks
  // and a tab is normalized to -//Test//DTD One//EN, and urn:publicid:-:Test:DTD+One:EN unwraps to
  // the same text, whether given as public, system or URI. Where both identifiers are given and
  // both have entries, the system entry wins, so the answer is sys-both.dtd. With an unknown
  // system identifier the public entry answers.
  const std::vector<TyQuestion> Questions = {
      {false, "-//Test//DTD One//EN", ""},
      {false, "  -//Test//DTD\tOne//EN ", ""},
      {false, "", "http://e/one.dtd"},
      {false, "-//Test//DTD Both//EN", "http://e/both.dtd"},
      {false, "-//Test//DTD Both//EN", "http://e/unknown.dtd"},
      {false, "urn:publicid:-:Test:DTD+One:EN", ""},
      {false, "", "urn:publicid:-:Test:DTD+One:EN"},
      {false, "", "http://r/a.dtd"},
      {false, "", "http://r/long/a.dtd"},
      {false, "-//Deleg//DTD A//EN", ""},
      {false, "-//Deleg//DTD B//EN", ""},
      {false, "", "http://deleg/x/a.dtd"},
      {false, "", "http://deleg/b.dtd"},
      {false, "-//Test//DTD One//EN", "http://deleg/none.dtd"},
      {false, "-//Test//DTD Grouped//EN", ""},
      {false, "", "http://e/inner.dtd"},
      {false, "", "http://e/after.dtd"},
      {false, "", "http://next/a.dtd"},
      {false, "-//Next//EN", ""},
      {false, "-//Nobody//EN", "http://nobody/"},
      {true, "", "http://u/one.xsd"},
      {true, "", "http://ru/a.xsd"},
      {true, "", "http://ru/deep/a.xsd"},
      {true, "", "http://deleg/u/a"},
      {true, "", "http://deleg/u/b"},
      {true, "", "http://next/u"},
      {true, "", "urn:publicid:-:Test:DTD+One:EN"},
      {true, "", "http://nobody/"},
  };
  EXPECT_EQ(CompareAll(Dir.Path("cat.xml"), URL, Questions), 23);
}

TEST(XMLCatalogCrossCheckTest, DebianCatalogChainAgreesWithLibxml2) {
  const std::string Root = "/etc/xml/catalog";
  // Both files are needed, since the number expected below counts on the DocBook entries being
  // reachable from the root catalog.
  if (!std::filesystem::exists(Root) || !std::filesystem::exists("/usr/share/xml/docbook/schema/dtd/4.5/catalog.xml"))
    GTEST_SKIP() << "Debian's catalog with docbook-xml is not installed";
  const std::vector<TyQuestion> Questions = {
      {false, "-//OASIS//DTD DocBook XML V4.5//EN", ""},
      {false, "-//OASIS//DTD DocBook XML V4.5//EN", "http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd"},
      {false, "", "http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd"},
      {false, "", "http://docbook.org/xml/4.5/docbookx.dtd"},
      {false, "-//OASIS//ENTITIES DocBook Character Entities V4.5//EN", ""},
      {false, "-//OASIS//ELEMENTS DocBook XML HTML Tables V4.5//EN", ""},
      {false, "-//OASIS//DTD DocBook XML V4.2//EN", ""},
      {false, "-//OASIS//DTD DocBook XML V4.1.2//EN", ""},
      {false, "", "http://www.oasis-open.org/docbook/xml/4.2/docbookx.dtd"},
      {false, "-//OASIS//DTD XML Exchange Table Model 19990315//EN", ""},
      {false, "", "urn:publicid:-:OASIS:DTD+DocBook+XML+V4.5:EN"},
      {false, "-//OASIS//DTD DocBook XML V9.9//EN", ""},
      {false, "", "http://www.oasis-open.org/docbook/xml/9.9/docbookx.dtd"},
      {false, "-//Nobody//DTD Nothing//EN", "http://nobody.example/x.dtd"},
      {true, "", "urn:publicid:-:OASIS:DTD+DocBook+XML+V4.5:EN"},
      {true, "", "http://nobody.example/x.xsd"},
  };
  int Found = CompareAll(Root, u"file:///etc/xml/catalog", Questions);
  // Of the 16 questions, the two for version 9.9 and the two for nobody are there to miss, which
  // leaves 12.
  EXPECT_EQ(Found, 12);
}

}  // namespace
