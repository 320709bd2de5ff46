// The resolver front end, the loose URL merger (the RFC's own examples and
// the references that must not climb above the root or change scheme),
// the frameworks lookup with its keys and built-in namespaces, the schema
// associations and the XSLT element records.
#include <gtest/gtest.h>

#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "XML/Frameworks_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLModels_y.h"
#include "XML/XSLTElement_y.h"

namespace {
std::string ResolverU8(StringView S) { return CharToUTF8Lenient(S); }

// The merge's text, or "!" and the failure's message.
std::string Merge(StringView Base, StringView Loose) {
  try {
    const Ref<IyURL> B = Base.empty() ? nullptr : Ref<IyURL>(New<CyURL>(Base));
    return ResolverU8(
        CyRFC2396Merger::MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(B, Loose)->getToStr());
  } catch (const Exception& E) {
    return "!" + ResolverU8(E.Message());
  }
}

struct TyRows : CyObject, virtual IyFrameworksSource {
  std::vector<TyFrameworkRow> Rows;
  std::vector<TyFrameworkRow> getRows() override { return Rows; }
};
}  // namespace

TEST(ResolverTest, MergesTheExamplesOfRFC2396) {
  // RFC 2396, appendix C (base http://a/b/c/d;p?q, which the URL layer
  // refuses for its ";p": the same base without it). A reference with a
  // query or a fragment alone keeps the base's folders only; a name is
  // escaped anew (";" included); a host needs a path ("//g/"); a scheme the
  // URL layer does not know ("g:h") is refused.
  const char16_t* Base = u"http://a/b/c/d?q";
  const std::pair<const char16_t*, const char*> Cases[] = {
      {u"g", "http://a/b/c/g"},
      {u"./g", "http://a/b/c/g"},
      {u"g/", "http://a/b/c/g/"},
      {u"/g", "http://a/g"},
      {u"//g/", "http://g/"},
      {u"?y", "http://a/b/c/?y"},
      {u"g?y", "http://a/b/c/g?y"},
      {u"g#s", "http://a/b/c/g#s"},
      {u"g?y#s", "http://a/b/c/g?y#s"},
      {u"g;x", "http://a/b/c/g%3Bx"},
      {u"g;x?y#s", "http://a/b/c/g%3Bx?y#s"},
      {u".", "http://a/b/c/"},
      {u"./", "http://a/b/c/"},
      {u"..", "http://a/b/"},
      {u"../", "http://a/b/"},
      {u"../g", "http://a/b/g"},
      {u"../..", "http://a/"},
      {u"../../", "http://a/"},
      {u"../../g", "http://a/g"},
      // The abnormal examples: never above the root.
      {u"../../../g", "http://a/g"},
      {u"../../../../g", "http://a/g"},
      {u"/./g", "http://a/g"},
      {u"/../g", "http://a/g"},
      {u"g.", "http://a/b/c/g."},
      {u".g", "http://a/b/c/.g"},
      {u"g..", "http://a/b/c/g.."},
      {u"..g", "http://a/b/c/..g"},
      {u"./../g", "http://a/b/g"},
      {u"./g/.", "http://a/b/c/g/"},
      {u"g/./h", "http://a/b/c/g/h"},
      {u"g/../h", "http://a/b/c/h"},
      {u"http:g", "http://a/b/c/g"},
      {u"g:h", "!The URL is not valid (g:h)."},
  };
  for (const auto& [Loose, Expected] : Cases) EXPECT_EQ(Merge(Base, Loose), Expected) << ResolverU8(Loose);
}

TEST(ResolverTest, LooseReferencesStayBelowTheRootAndInTheScheme) {
  EXPECT_EQ(Merge(u"file:///a", u"../../../x.xml"), "file:///x.xml");
  EXPECT_EQ(Merge(u"file:///a/b.xml", u"../../.."), "file:///");
  EXPECT_EQ(Merge(u"http://h/a/b.xml", u"javascript:alert(1)"), "!The URL is not valid (javascript:alert(1)).");
  EXPECT_EQ(Merge(u"http://h/a/b.xml", u"file:rel.xml"), "!The URL is not valid (file:rel.xml).");
  EXPECT_EQ(Merge(u"http://h/a/b.xml", u"//other/x"), "http://other/x");
  // Backslashes, blanks and escapes of a user's path.
  EXPECT_EQ(Merge(u"file:///home/u/", u"sub\\my file.xml"), "file:///home/u/sub/my%20file.xml");
  EXPECT_EQ(Merge(u"file:///home/u/", u"a%20b.xml"), "file:///home/u/a%20b.xml");
  // Blanks and control characters around each folder, the name and the
  // extension go, also written as escapes; those inside a name stay.
  EXPECT_EQ(Merge(u"http://h/a/", u" sub\t/%20my file%09.xml "), "http://h/a/sub/my%20file.xml");
  EXPECT_EQ(ResolverU8(
                CyRFC2396Merger::ConvertAbsoluteURLLooseToAbsoluteURLStrict(u"http://h/ a%20/b /%01c .x ")->getToStr()),
            "http://h/a/b/c.x");
  EXPECT_EQ(Merge(u"file:///home/u/x.xml", u"/etc/r.xml"), "file:///etc/r.xml");
  EXPECT_EQ(Merge(u"ftp://me:pw@h:21/a/b.xml", u"/r"), "ftp://me:pw@h:21/r");
  // Inside an archive "/" and "//" start at the archive's root.
  EXPECT_EQ(Merge(u"zip:file:///h/set.zip/docs/a.xml", u"/x.xml"), "zip:file:///h/set.zip/x.xml");
  EXPECT_EQ(Merge(u"zip:file:///h/set.zip/docs/a.xml", u"//h2/x.xml"), "zip:file:///h/set.zip/h2/x.xml");
  EXPECT_EQ(Merge(u"zip:https://h/f/b.docx/word/d.xml", u"/c.xml"), "zip:https://h/f/b.docx/c.xml");
  EXPECT_EQ(Merge(u"http://h/a/b.xml", u"  "), "http://h/a/b.xml");
  EXPECT_EQ(Merge(u"", u"  "), "!The URL is not valid ().");
  EXPECT_EQ(Merge(u"", u"r.xml"), "!The URL is not valid (r.xml).");
  EXPECT_EQ(Merge(u"urn:x:y", u"r.xml"), "!The URL is not valid (r.xml).");
  EXPECT_EQ(Merge(u"http://h/a/", u"%zz.xml").substr(0, 19), "!Cannot unescape \"%");
  EXPECT_TRUE(CyRFC2396Merger::IsAbsoluteURLLoose(u"http://x/"));
  EXPECT_FALSE(CyRFC2396Merger::IsAbsoluteURLLoose(u"x/y"));
}

// A relative reference of plain names takes a short way past the full
// conversion of base folders plus reference; both must give one text, for
// heads conversion leaves alone and for those it changes, whether the head
// was met just before or not, and the same failures.
TEST(ResolverTest, PlainRelativeReferencesMergeAsTheFullConversionDoes) {
  TNeededURLSyntaxParts WithFolders{NeedURLSyntaxProtocol, NeedURLSyntaxUserName,    NeedURLSyntaxUserNameSep,
                                    NeedURLSyntaxPassword, NeedURLSyntaxPasswordSep, NeedURLSyntaxHostName,
                                    NeedURLSyntaxPortNr,   NeedURLSyntaxPortNrSep,   NeedURLSyntaxFolders};
  const auto Full = [&](const Ref<IyURL>& Base, StringView Loose) -> std::string {
    try {
      return ResolverU8(CyRFC2396Merger::ConvertAbsoluteURLLooseToAbsoluteURLStrict(
                            CyURLSyntax::GetParts(WithFolders, Base->getToStr(), true) + String(Loose))
                            ->getToStr());
    } catch (const Exception&) {
      return "!";
    }
  };
  const auto Short = [](const Ref<IyURL>& Base, StringView Loose) -> std::string {
    try {
      return ResolverU8(
          CyRFC2396Merger::MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(Base, Loose)
              ->getToStr());
    } catch (const Exception&) {
      return "!";
    }
  };
  // Checked bases, and bases taken unchecked whose heads conversion changes
  // (an escape it decodes, a name it escapes, a dot step it drops).
  const std::vector<Ref<IyURL>> Bases = {
      New<CyURL>(u"file:///tmp/docs/a.xml"),
      New<CyURL>(u"file:///tmp/docs/b.xml"),
      New<CyURL>(u"http://me@Example.org:8080/x/y/a.xml?q=1#f"),
      New<CyURL>(u"zip:file:///h/set.zip/docs/a.xml"),
      New<CyURL>(u"file:///tmp/my%20docs/a.xml"),
      New<CyURL>(u"file:///tmp/a%7Eb/a.xml", false),
      New<CyURL>(u"file:///tmp/a:b/a.xml", false),
      New<CyURL>(u"file:///tmp/./docs/a.xml", false),
      New<CyURL>(u"file:///tmp/docs/a.xml"),
  };
  const StringView Looses[] = {u"r.dtd",   u"sub/r.dtd", u"a.b.c", u"r~(1)!.dtd", u"r.",  u"sub./r.dtd",
                               u"./r.dtd", u"../r.dtd",  u"a//b",  u"r%41.dtd",   u"r d", u"ra\\b"};
  for (const Ref<IyURL>& Base : Bases)
    for (StringView Loose : Looses)
      EXPECT_EQ(Short(Base, Loose), Full(Base, Loose)) << ResolverU8(Base->getToStr()) << " + " << ResolverU8(Loose);
  EXPECT_EQ(Merge(u"file:///tmp/docs/a.xml", u"sub/r.dtd"), "file:///tmp/docs/sub/r.dtd");
}

TEST(ResolverTest, FrameworksKeysOrderAndBuiltInNamespaces) {
  EXPECT_EQ(EncodeFrameworkKey(u"urn:a b~c", u"", u"r"), u"urn:a~0020b~007Ec  r");
  String N, V, L;
  ASSERT_TRUE(DecodeFrameworkKey(u"urn:a~0020b~007Ec  r", N, V, L));
  EXPECT_EQ(N, u"urn:a b~c");
  EXPECT_EQ(L, u"r");
  EXPECT_FALSE(DecodeFrameworkKey(u"only-one piece", N, V, L));
  EXPECT_EQ(SettingsHexDecode(u"a~00"), u"a~00");

  auto Rows = New<TyRows>();
  Rows->Rows = {{EncodeFrameworkKey(u"urn:n", u"", u""), u"4", u"file:///n.xsd"},
                {EncodeFrameworkKey(u"urn:n", u"2.0", u""), u"6", u"file:///n2.rng"},
                {EncodeFrameworkKey(u"urn:n", u"2.0", u"root"), u"8", u"file:///n2root.rnc"},
                {EncodeFrameworkKey(u"", u"", u"plain"), u"4", u"file:///plain.xsd"},
                {EncodeFrameworkKey(u"urn:odd", u"", u""), u"-1", u"file:///odd.txt"},
                {EncodeFrameworkKey(u"http://www.w3.org/2001/XMLSchema", u"", u"schema"), u"4", u"file:///mine.xsd"}};
  SetFrameworksSource(Rows);
  struct {
    const char16_t *NS, *Version, *Root, *URL;
    bool RNC, RNG, XSD;
  } Cases[] = {
      {u"urn:n", u"", u"", u"file:///n.xsd", false, false, true},
      {u"urn:n", u"9", u"other", u"file:///n.xsd", false, false, true},
      {u"urn:n", u"2.0", u"", u"file:///n2.rng", false, true, false},
      {u"urn:n", u"2.0", u"root", u"file:///n2root.rnc", true, false, false},
      {u"", u"", u"plain", u"file:///plain.xsd", false, false, true},
      {u"urn:unlisted", u"", u"plain", u"file:///plain.xsd", false, false, true},
      {u"urn:odd", u"", u"", u"file:///odd.txt", false, false, false},
      {u"urn:unlisted", u"", u"", u"", false, false, false},
      {u"", u"", u"", u"", false, false, false},
      // A built-in namespace answers a namespace-only request; naming the
      // root element asks the list.
      {u"http://www.w3.org/2001/XMLSchema", u"", u"schema", u"file:///mine.xsd", false, false, true},
  };
  for (const auto& C : Cases) {
    bool RNC = true, RNG = true, XSD = true;
    String URL;
    FrameworksInstance()->GetSchema(C.NS, C.Version, C.Root, RNC, RNG, XSD, URL);
    EXPECT_EQ(URL, C.URL) << ResolverU8(C.NS) << " " << ResolverU8(C.Root);
    EXPECT_EQ(std::tuple(RNC, RNG, XSD), std::tuple(C.RNC, C.RNG, C.XSD)) << ResolverU8(C.NS);
  }
  SetFrameworksSource(nullptr);
  const String Frameworks = AppFrameworksURL(false);
  for (auto [NS, File, RNG] : {std::tuple{u"http://www.w3.org/2001/XMLSchema", u"XMLSchema/XMLSchema.xsd", false},
                               {u"http://purl.oclc.org/dsdl/svrl", u"Schematron/svrl.xsd", false},
                               {u"http://relaxng.org/ns/structure/1.0", u"RelaxNG/relaxng.rng", true}}) {
    bool RNC = true, IsRNG = false, XSD = false;
    String URL;
    FrameworksInstance()->GetSchema(NS, u"", u"", RNC, IsRNG, XSD, URL);
    EXPECT_EQ(URL, Frameworks + File);
    EXPECT_EQ(std::tuple(RNC, IsRNG, XSD), std::tuple(false, RNG, !RNG));
  }
  // The resolver front end: the reference as written wins over a built-in
  // namespace; a bare namespace gets the built-in schema.
  EXPECT_EQ(ResolverInstance()->ResolveNamespaceURLToURL(u"http://www.w3.org/2001/XMLSchema", u"file:///x.xsd"),
            u"file:///x.xsd");
  EXPECT_EQ(ResolverInstance()->ResolveNamespaceURLToURL(u"http://www.w3.org/ns/xproc", u""),
            Frameworks + u"XProc/xproc30.xsd");
  EXPECT_EQ(ResolverInstance()->ResolveDTDToURL(u"", u"r y.dtd"), u"r y.dtd");
  EXPECT_EQ(ResolverInstance()->ResolveDTDToURL(u"", u""), u"");
}

TEST(ResolverTest, SchemaAssociationLists) {
  auto Models = New<CyXMLModels>();
  String URL = u"x";
  EXPECT_FALSE(Models->getXMLSchemas()->FindFirst(URL));
  EXPECT_EQ(URL, u"");
  const Ref<IyXMLModelSchemas> A = Models->getRelaxNGSchemas(), B = Models->getRelaxNGSchemas();
  A->Add(u"file:///a.rng", New<CyLocation>(1, 2, 1, 9));
  A->Add(u"file:///b.rng", New<CyLocation>(2, 2, 2, 9));
  A->Add(u"file:///a.rng", New<CyLocation>(3, 2, 3, 9));
  EXPECT_EQ(B->getCount(), 3);
  ASSERT_TRUE(Query<IyXMLModelRelaxNGSchema>(B->getByIndex(0)));
  B->Replace(1, u"file:///c.rng");
  EXPECT_EQ(A->getSchemaURLs(1), u"file:///c.rng");
  EXPECT_EQ(A->getLocations(1)->getLine(), 2);
  A->Remove(u"file:///a.rng");
  ASSERT_EQ(B->getCount(), 1);
  EXPECT_TRUE(B->FindFirst(URL));
  EXPECT_EQ(URL, u"file:///c.rng");
  EXPECT_EQ(Models->getSchematronSchemas()->getCount(), 0);
}

TEST(ResolverTest, XSLTElementRecords) {
  auto Mappings = New<CyXMLPrefixMappings>();
  Mappings->setNamespaceURIByPrefix(u"f", u"urn:f");
  const Ref<IyXSLTElement> Fixed = New<CyXSLTElementFixed>(std::vector<String>{u"name", u"select", u"_select", u"x"},
                                                           std::vector<String>{u"{urn:f}v", u" 1 ", u"", u" 1 "}, u"");
  EXPECT_EQ(Fixed->getName(), u"{urn:f}v");
  EXPECT_EQ(Fixed->getValueSelectOrShadowSelect(), u"1");
  EXPECT_TRUE(Fixed->getValuesAsBoolean(u"x"));
  EXPECT_EQ(Fixed->getCount(), 4);
  EXPECT_EQ(Fixed->getValues(u"missing"), u"");
  EXPECT_EQ(Fixed->getCount(), 5);
  Fixed->setValues(u"absent", u"v");
  EXPECT_EQ(Fixed->getCount(), 5);
  Fixed->setValues(u"x", u"YES");
  EXPECT_FALSE(Fixed->getValuesAsBoolean(u"x"));
  // Ordinal order: upper case first; names differing in case are two entries.
  auto Set = New<CyXSLTElements>();
  for (const char16_t* Name : {u"b", u"B", u"a", u"b"})
    Set->Insert(
        Ref<IyXSLTElement>(New<CyXSLTElementFixed>(std::vector<String>{u"name"}, std::vector<String>{Name}, u"")));
  ASSERT_EQ(Set->getCount(), 3);
  EXPECT_EQ(Set->getItems(0)->getName(), u"B");
  EXPECT_EQ(Set->getItems(2)->getName(), u"b");
  EXPECT_TRUE(Set->Find(Ref<IyXSLTElement>(
      New<CyXSLTElementFixed>(std::vector<String>{u"name", u"select"}, std::vector<String>{u"a", u"2"}, u""))));
}
