// XML catalogs: reading catalog files into entries, the resolution order,
// the cache, the resolver's trace lines, the read budget per pass, chains
// that loop and the process-wide catalog under several threads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "System/Exceptions_y.h"
#include "XMLCatalogSupport.h"

namespace {

// Writes small catalog files into a folder made for the test, loads them and compares the answers
// with paths spelled "$/...", which Dir.Expand turns into URLs of that folder. Dir.Write returns
// the URL of the file it wrote, so the same string can be loaded with AddCatalog and later
// compared with Found, the catalog file that answered. Some tests put a cache around the catalog
// or use the process-wide instance, which is shared state and is therefore reset before and after
// such a test. Trace lines are caught by a recorder that has to exist before the questions are
// asked.
String W(const std::string& S) { return UTF8ToCharStrict(S); }

TEST(XMLCatalogTest, Normalisation) {
  // Both ends are trimmed and each run of tab, line break and space inside becomes one space:
  // "\r\n" between X and Y gives one space, not two.
  EXPECT_EQ(NormalizePublicID(u"  -//A//DTD\tX\r\nY  Z//EN "), u"-//A//DTD X Y Z//EN");
  EXPECT_EQ(NormalizePublicID(u""), u"");
  // An existing escape stays; a space, the nine unsafe characters and each
  // UTF-8 byte of a non-ASCII letter are escaped in upper case.
  EXPECT_EQ(NormalizeSystemID(u"http://x/a%20b c\u00e9<>\"\\^`{|}~.dtd"),
            u"http://x/a%20b%20c%C3%A9%3C%3E%22%5C%5E%60%7B%7C%7D~.dtd");
  // Control characters are escaped as well, so a tab gives %09 instead of being folded into a
  // space as in a public identifier.
  EXPECT_EQ(NormalizeSystemID(u"a\tb\x7f"), u"a%09b%7F");
  // "+" stands for a space and ":" for "//", while an escaped colon stays a single one:
  // "10179%3A1996:DTD" gives "10179:1996//DTD". Decoding %3A before the separators are replaced
  // would turn it into "//" too.
  EXPECT_EQ(UnwrapPublicIDURN(u"urn:publicid:ISO%2FIEC+10179%3A1996:DTD+DSSSL+Architecture:EN"),
            u"ISO/IEC 10179:1996//DTD DSSSL Architecture//EN");
  // ";" becomes "::" but "%3B" becomes a plain ";". Escapes are recognised in upper case only:
  // "%2B" gives "+", while "%2b" passes through unchanged.
  EXPECT_EQ(UnwrapPublicIDURN(u"urn:publicid:a;b%3Bc%27%23%3F%25%2B%2b"), u"a::b;c'#?%+%2b");
  // "%25" is unwrapped last: an escaped escape stays an escape, never the
  // character it would name.
  EXPECT_EQ(UnwrapPublicIDURN(u"urn:publicid:%252B%253A%252F%253B%2527%2523%253F%2525"), u"%2B%3A%2F%3B%27%23%3F%25");
  EXPECT_TRUE(IsPublicIDURN(u"urn:publicid:x"));
  // The prefix is compared with regard to case, so an upper-case scheme is taken for an ordinary
  // identifier.
  EXPECT_FALSE(IsPublicIDURN(u"URN:publicid:x"));
}

String Attr(const Ref<IyXMLCatalogEntry>& E, StringView Name) { return E->getAttributes(Name); }

TEST(XMLCatalogTest, ReadsEveryEntryKindWithBaseAndPrefer) {
  TyCatalogFolder Dir;
  // The body is only the content of the catalog element: it has several top-level elements and
  // declares no catalog namespace, so Write has to supply the element around it.
  String URL = Dir.Write("cat.xml", R"(
  <public publicId="  -//A//DTD  X//EN " uri="a.dtd"/>
  <system systemId="http://x/s y.dtd" uri="s.dtd"/>
  <rewriteSystem systemIdStartString="http://x/" rewritePrefix="rw/"/>
  <systemSuffix systemIdSuffix="suf.dtd" uri="suf.dtd"/>
  <uri name="n ame" uri="n.xsd"/>
  <rewriteURI uriStartString="http://u/" rewritePrefix="ru/"/>
  <uriSuffix uriSuffix="x.xsd" uri="ux.xsd"/>
  <delegateSystem systemIdStartString="h" catalog="d1.xml"/>
  <delegateSystem systemIdStartString="ht" catalog="d2.xml"/>
  <delegateSystem systemIdStartString="hx" catalog="d3.xml"/>
  <delegatePublic publicIdStartString="-//P" catalog="dp.xml"/>
  <delegateURI uriStartString="urn:x" catalog="du.xml"/>
  <nextCatalog catalog="n1.xml"/>
  <nextCatalog catalog="sub/n2.xml"/>
  <group xml:base="sub/" prefer="system">
    <public publicId="-//G//EN" uri="g.dtd"/>
    <group xml:base="deeper/"><system systemId="g2" uri="g2.dtd"/></group>
  </group>
  <group prefer="PUBLIC"><public publicId="-//H//EN" uri="h.dtd"/></group>
  <system systemId="after" uri="after.dtd"/>
  <o:wrap xmlns:o="urn:other"><system systemId="hidden" uri="hidden.dtd"/></o:wrap>
  <system uri="no-id.dtd"/>
  <c:system xmlns:c="urn:oasis:names:tc:entity:xmlns:xml:catalog" systemId="prefixed" uri="p.dtd"/>)");
  auto Catalog = New<CyXMLCatalog>(true);
  Catalog->AddCatalog(URL);
  EXPECT_EQ(Catalog->getBaseURI(), URL);
  auto Entries = Catalog->getCatalogEntries();
  // Value1 is the identifier after normalisation, and Value2 the target made absolute against the
  // base in force at the entry. Both Value2 and Base go through Dir.Expand.
  struct TyExpected {
    TyXMLCatalogEntryType Type;
    const char16_t *Name1, *Value1, *Name2;
    std::string Value2;
    std::string Base;
    bool Prefer;
  };
  // Entries keep document order except for the delegates. Three elements are read without giving
  // an entry: the system below the foreign o:wrap, the system without an identifier, and
  // nextCatalog. The c: prefix does no harm because the namespace decides. Bases nest, "sub/" and
  // "deeper/" giving "$/sub/deeper/", and the inner group inherits prefer="system". The upper-case
  // "PUBLIC" does not count as public. Among delegates of equal length, "ht" and "hx", the earlier
  // one stays first.
  const TyExpected Expected[] = {
      {etPublic, u"publicId", u"-//A//DTD X//EN", u"uri", "$/a.dtd", "$/cat.xml", true},
      {etSystem, u"systemId", u"http://x/s%20y.dtd", u"uri", "$/s.dtd", "$/cat.xml", true},
      {etRewriteSystem, u"systemIdStartString", u"http://x/", u"rewritePrefix", "$/rw/", "$/cat.xml", true},
      {etSystemSuffix, u"systemIdSuffix", u"suf.dtd", u"uri", "$/suf.dtd", "$/cat.xml", true},
      {etURI, u"name", u"n%20ame", u"uri", "$/n.xsd", "$/cat.xml", true},
      {etRewriteURI, u"uriStartString", u"http://u/", u"rewritePrefix", "$/ru/", "$/cat.xml", true},
      {etURISuffix, u"uriSuffix", u"x.xsd", u"uri", "$/ux.xsd", "$/cat.xml", true},
      {etPublic, u"publicId", u"-//G//EN", u"uri", "$/sub/g.dtd", "$/sub/", false},
      {etSystem, u"systemId", u"g2", u"uri", "$/sub/deeper/g2.dtd", "$/sub/deeper/", false},
      {etPublic, u"publicId", u"-//H//EN", u"uri", "$/h.dtd", "$/cat.xml", false},
      {etSystem, u"systemId", u"after", u"uri", "$/after.dtd", "$/cat.xml", true},
      {etSystem, u"systemId", u"prefixed", u"uri", "$/p.dtd", "$/cat.xml", true},
      // The delegates follow, each kind longest start string first.
      {etDelegatePublic, u"publicIdStartString", u"-//P", u"catalog", "$/dp.xml", "$/cat.xml", true},
      {etDelegateSystem, u"systemIdStartString", u"ht", u"catalog", "$/d2.xml", "$/cat.xml", true},
      {etDelegateSystem, u"systemIdStartString", u"hx", u"catalog", "$/d3.xml", "$/cat.xml", true},
      {etDelegateSystem, u"systemIdStartString", u"h", u"catalog", "$/d1.xml", "$/cat.xml", true},
      {etDelegateURI, u"uriStartString", u"urn:x", u"catalog", "$/du.xml", "$/cat.xml", true},
  };
  // Has to stop the test on a mismatch, since the loop below indexes Expected by the catalog's own
  // count.
  ASSERT_EQ(Entries->getCount(), Integer(std::size(Expected)));
  for (Integer I = 0; I < Entries->getCount(); ++I) {
    SCOPED_TRACE(I);
    auto E = Entries->getEntries(I);
    const TyExpected& X = Expected[I];
    EXPECT_EQ(E->getEntryType(), X.Type);
    EXPECT_EQ(Attr(E, X.Name1), X.Value1);
    EXPECT_EQ(Attr(E, X.Name2), Dir.Expand(X.Value2));
    EXPECT_EQ(E->getBaseURI(), Dir.Expand(X.Base));
    EXPECT_EQ(E->getPreferPublic(), X.Prefer);
  }
  auto Refs = Catalog->getCatalogRefs();
  // References to further catalogs are kept apart from the entries, in document order and already
  // resolved. The group's base does not leak out: "sub/n2.xml" resolves against cat.xml.
  ASSERT_EQ(Refs->getCount(), 2);
  EXPECT_EQ(Refs->getURLs(0), Dir.Expand("$/n1.xml"));
  EXPECT_EQ(Refs->getURLs(1), Dir.Expand("$/sub/n2.xml"));
}

TEST(XMLCatalogTest, DocumentElementsAndFailedReads) {
  TyCatalogFolder Dir;
  // A lone entry element is the one entry; a foreign document element, a
  // file that is no XML and a missing file give none and raise nothing.
  auto Lone = New<CyXMLCatalog>(true);
  // With true as the last argument the text is written as it stands, so here the system element
  // itself is the document element and declares the namespace.
  Lone->AddCatalog(Dir.Write(
      "lone.xml", R"(<system xmlns="urn:oasis:names:tc:entity:xmlns:xml:catalog" systemId="s" uri="u.dtd"/>)", true));
  EXPECT_EQ(Lone->getCatalogEntries()->getCount(), 1);
  // The foreign document uses the right element names but no namespace, which is enough for none
  // of it to be read as a catalog.
  for (const String& URL : {Dir.Write("foreign.xml", R"(<catalog><system systemId="s" uri="u.dtd"/></catalog>)", true),
                            Dir.Write("broken.xml", "<catalog", true), Dir.Expand("$/missing.xml")}) {
    auto C = New<CyXMLCatalog>(true);
    EXPECT_NO_THROW(C->AddCatalog(URL));
    EXPECT_EQ(C->getCatalogEntries()->getCount(), 0);
  }
  // An element of the catalog namespace that no entry kind has ends the
  // read with an error the caller can catch.
  auto Unknown = New<CyXMLCatalog>(true);
  // The valid entry in front of the unknown element does not prevent the error.
  EXPECT_THROW(Unknown->AddCatalog(Dir.Write("unknown.xml", R"(<system systemId="a" uri="a"/><bogus/>)")),
               QuillException);
}

TEST(XMLCatalogTest, AFileOfNextCatalogsOnlyLeavesTheCatalogOpen) {
  TyCatalogFolder Dir;
  auto C = New<CyXMLCatalog>(true);
  C->AddCatalog(Dir.Write("first.xml", R"(<nextCatalog catalog="n1.xml"/>)"));
  // The file gave a reference but no entry, so the catalog still reads the next file it is given
  // instead of merely noting it as a reference.
  EXPECT_EQ(C->getCatalogEntries()->getCount(), 0);
  String Second = Dir.Write("second.xml", R"(<system systemId="s" uri="s.dtd"/><nextCatalog catalog="n2.xml"/>)");
  C->AddCatalog(Second);
  // The base moves on to the file that brought the first entries.
  EXPECT_EQ(C->getBaseURI(), Second);
  EXPECT_EQ(C->getCatalogEntries()->getCount(), 1);
  C->AddCatalog(Dir.Expand("$/third.xml"));  // the catalog has entries: a reference
  auto Refs = C->getCatalogRefs();
  // References of the file read later go in front of those already held, so n2 comes before n1. A
  // catalog that is only noted, like third.xml, is appended at the end and need not exist.
  ASSERT_EQ(Refs->getCount(), 3);
  EXPECT_EQ(Refs->getURLs(0), Dir.Expand("$/n2.xml"));
  EXPECT_EQ(Refs->getURLs(1), Dir.Expand("$/n1.xml"));
  EXPECT_EQ(Refs->getURLs(2), Dir.Expand("$/third.xml"));
}

// One question to a fresh catalog over one file.
struct TyCase {
  const char* Name;
  std::string Body;
  bool URI;  // ResolveURI of System, else ResolveDoctype
  // Expected is in the "$/" form; an empty string means no answer, and then Found has to be null
  // as well.
  std::string Public, System, Expected;
};

TEST(XMLCatalogTest, ResolutionOrder) {
  // The delegate file has no entries. Once its start string matches, the search ends there with
  // nothing, although the public entry would have matched "-//P//EN".
  const std::string Delegating = R"(<public publicId="-//P//EN" uri="p.dtd"/>
    <delegateSystem systemIdStartString="http://d/" catalog="empty.xml"/>)";
  const std::string Rewrites = R"(<rewriteSystem systemIdStartString="" rewritePrefix="any/"/>
    <rewriteSystem systemIdStartString="http://e/" rewritePrefix="short/"/>
    <rewriteSystem systemIdStartString="http://e/l/" rewritePrefix="first/"/>
    <rewriteSystem systemIdStartString="http://e/l/" rewritePrefix="second/"/>)";
  const std::string Suffixes = R"(<systemSuffix systemIdSuffix="a.dtd" uri="s1.dtd"/>
    <systemSuffix systemIdSuffix="/a.dtd" uri="s2.dtd"/><uriSuffix uriSuffix=".xsd" uri="u1.xsd"/>
    <uriSuffix uriSuffix="/b.xsd" uri="u2.xsd"/>)";
  // The public entry in the prefer="system" group counts only when the question has no system
  // identifier. The identifier with a space is stored escaped, so a question spelled "a b" and one
  // spelled "a%20b" both find it.
  const std::string Publics = R"(<public publicId="-//U//EN" uri="u.dtd"/><public publicId="-//O//EN" uri="o.dtd"/>
    <group prefer="system"><public publicId="-//S//EN" uri="s.dtd"/></group>
    <system systemId="http://e/a b.dtd" uri="space.dtd"/>)";
  // The same name is given as a uri and as a system entry with different targets, which shows
  // which kind ResolveURI consults.
  const std::string URIs = R"(<uri name="http://n/" uri="n.xsd"/><system systemId="http://n/" uri="sys.dtd"/>
    <rewriteURI uriStartString="http://r/" rewritePrefix="r1/"/><rewriteURI uriStartString="http://r/x/" rewritePrefix="r2/"/>
    <public publicId="-//U//EN" uri="u.dtd"/>)";
  // A system identifier that is a publicid URN is unwrapped and takes the place of the public one:
  // asked for "-//O//EN" with "urn:publicid:-:U:EN", the catalog looks for "-//U//EN" and gives
  // u.dtd, not o.dtd. ResolveURI treats such a URN in the same way and finds the public entry.
  const TyCase Cases[] = {
      {"system before rewrite", R"(<rewriteSystem systemIdStartString="http://e/" rewritePrefix="rw/"/>
        <system systemId="http://e/a.dtd" uri="sys.dtd"/>)",
       false, "", "http://e/a.dtd", "$/sys.dtd"},
      {"longest rewrite", Rewrites, false, "", "http://e/l/x.dtd", "$/first/x.dtd"},
      {"shorter rewrite", Rewrites, false, "", "http://e/y.dtd", "$/short/y.dtd"},
      {"empty start string", Rewrites, false, "", "other", "$/any/other"},
      {"longest suffix", Suffixes, false, "", "http://q/a.dtd", "$/s2.dtd"},
      {"shorter suffix", Suffixes, false, "", "http://q/ba.dtd", "$/s1.dtd"},
      {"uri suffix", Suffixes, true, "", "http://q/c/b.xsd", "$/u2.xsd"},
      {"public", Publics, false, "-//U//EN", "", "$/u.dtd"},
      {"public normalised", Publics, false, "  -//U//EN ", "", "$/u.dtd"},
      {"public with unknown system", Publics, false, "-//U//EN", "http://none/", "$/u.dtd"},
      {"prefer system without system", Publics, false, "-//S//EN", "", "$/s.dtd"},
      {"prefer system with system", Publics, false, "-//S//EN", "http://none/", ""},
      {"system urn replaces public", Publics, false, "-//O//EN", "urn:publicid:-:U:EN", "$/u.dtd"},
      {"public urn", Publics, false, "urn:publicid:-:U:EN", "", "$/u.dtd"},
      {"system normalised", Publics, false, "", "http://e/a b.dtd", "$/space.dtd"},
      {"system escaped", Publics, false, "", "http://e/a%20b.dtd", "$/space.dtd"},
      {"delegate ends the search", Delegating, false, "-//P//EN", "http://d/x.dtd", ""},
      {"no delegate applies", Delegating, false, "-//P//EN", "http://o/x.dtd", "$/p.dtd"},
      {"uri before system", URIs, true, "", "http://n/", "$/n.xsd"},
      {"longest uri rewrite", URIs, true, "", "http://r/x/y.xsd", "$/r2/y.xsd"},
      {"uri of a publicid urn", URIs, true, "", "urn:publicid:-:U:EN", "$/u.dtd"},
      {"uri not found", URIs, true, "", "http://nothing/", ""},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TyCatalogFolder Dir;
    // Only the delegating cases name this file; it exists so that their miss comes from a catalog
    // without entries and not from a failed read.
    Dir.Write("empty.xml", "");
    String URL = Dir.Write("cat.xml", C.Body);
    auto Catalog = New<CyXMLCatalog>(true);
    Catalog->AddCatalog(URL);
    Ref<IyURL> Found;
    String Answer =
        C.URI ? Catalog->ResolveURI(W(C.System), Found) : Catalog->ResolveDoctype(W(C.Public), W(C.System), Found);
    EXPECT_EQ(Answer, C.Expected.empty() ? String() : Dir.Expand(C.Expected));
    // Found is the catalog file that held the matching entry, not the resolved target, and it is
    // null on a miss.
    EXPECT_EQ(Found ? Found->getToStr() : String(), C.Expected.empty() ? String() : URL);
  }
}

TEST(XMLCatalogTest, DelegatesAndNextCatalogsAnswerWithTheirOwnFile) {
  TyCatalogFolder Dir;
  // The shorter start string is written first, so document order and length order disagree and the
  // answers show which of them is used.
  String Main = Dir.Write("main.xml", R"(<delegateURI uriStartString="http://d/" catalog="short.xml"/>
    <delegateURI uriStartString="http://d/x/" catalog="long.xml"/>
    <delegatePublic publicIdStartString="-//D" catalog="dp.xml"/>
    <system systemId="s" uri="s.dtd"/><nextCatalog catalog="next.xml"/>)");
  // Both names are known here. An answer "short-a" would therefore reveal that the shorter start
  // string was asked first, while "b" is missing from long.xml and proves that the search goes on
  // to the next delegate.
  String Short =
      Dir.Write("short.xml", R"(<uri name="http://d/x/a" uri="short-a"/><uri name="http://d/x/b" uri="short-b"/>)");
  String Long = Dir.Write("long.xml", R"(<uri name="http://d/x/a" uri="long-a"/>)");
  String DP = Dir.Write("dp.xml", R"(<public publicId="-//D//EN" uri="d.dtd"/>)");
  String Next = Dir.Write("next.xml", R"(<system systemId="n" uri="n.dtd"/>)");
  auto Catalog = New<CyXMLCatalog>(true);
  Catalog->AddCatalog(Main);
  struct {
    bool URI;
    const char16_t *Public, *System;
    std::string Answer;
    String From;
  } Cases[] = {
      {true, u"", u"http://d/x/a", "$/long-a", Long},    // the longer start string is asked first
      {true, u"", u"http://d/x/b", "$/short-b", Short},  // then the others, in order
      {false, u"-//D//EN", u"", "$/d.dtd", DP},
      {false, u"", u"n", "$/n.dtd", Next},
  };
  for (const auto& C : Cases) {
    Ref<IyURL> Found;
    String Answer = C.URI ? Catalog->ResolveURI(C.System, Found) : Catalog->ResolveDoctype(C.Public, C.System, Found);
    EXPECT_EQ(Answer, Dir.Expand(C.Answer));
    // Stops the test here, since the next line goes through Found.
    ASSERT_TRUE(Found);
    EXPECT_EQ(Found->getToStr(), C.From);
  }
}

TEST(XMLCatalogTest, CacheRemembersHitsAndMissesUntilTheListChanges) {
  TyCatalogFolder Dir;
  String Main = Dir.Write("main.xml", R"(<system systemId="s" uri="s.dtd"/>
    <delegateSystem systemIdStartString="http://d/" catalog="d.xml"/>)");
  Dir.Write("d.xml", "");
  auto Inner = New<CyXMLCatalog>(true);
  // The cache hands AddCatalog on to Inner, so the test can put the same question to both and see
  // where an answer comes from.
  auto Cache = New<CyXMLCatalogCache>(Inner);
  Cache->AddCatalog(Main);
  Ref<IyURL> Found;
  EXPECT_EQ(Cache->ResolveDoctype(u"", u"http://d/x", Found), u"");
  EXPECT_FALSE(Found);
  EXPECT_EQ(Cache->ResolveDoctype(u"", u"s", Found), Dir.Expand("$/s.dtd"));
  Ref<IyURL> First = Found;
  // The delegate file now knows the identifier: the catalog itself finds
  // it, the cache still answers its remembered miss.
  Dir.Write("d.xml", R"(<system systemId="http://d/x" uri="x.dtd"/>)");
  // Starts with a stale value: a remembered miss has to clear Found itself, or the caller would
  // see the catalog of an earlier question.
  Found = New<CyURL>(u"file:///stale");
  EXPECT_EQ(Cache->ResolveDoctype(u"", u"http://d/x", Found), u"");
  EXPECT_FALSE(Found);
  // The catalog read d.xml again for this question, which is why it sees the new content while the
  // cache does not.
  EXPECT_EQ(Inner->ResolveDoctype(u"", u"http://d/x", Found), Dir.Expand("$/x.dtd"));
  EXPECT_EQ(Cache->ResolveDoctype(u"", u"s", Found), Dir.Expand("$/s.dtd"));
  EXPECT_TRUE(Found == First);
  // One item is the miss and one the hit; the repeated questions added none.
  EXPECT_EQ(Cache->getDoctypeItemCount(), 2);
  // Questions are kept as asked: another spelling is another item.
  EXPECT_EQ(Cache->ResolveDoctype(u" ", u"s", Found), Dir.Expand("$/s.dtd"));
  EXPECT_EQ(Cache->getDoctypeItemCount(), 3);
  EXPECT_EQ(Cache->ResolveURI(u"http://none/", Found), u"");
  // URI questions have a store of their own, and a miss is remembered there too.
  EXPECT_EQ(Cache->getURIItemCount(), 1);
  // The catalog already has entries, so other.xml is only noted as a reference and need not exist.
  // Even so both stores are emptied, because a new reference can turn a remembered miss into a
  // hit.
  Cache->AddCatalog(Dir.Expand("$/other.xml"));
  EXPECT_EQ(Cache->getDoctypeItemCount(), 0);
  EXPECT_EQ(Cache->getURIItemCount(), 0);
  // The miss remembered above is gone, so the question reaches the inner catalog and finds the
  // entry written since.
  EXPECT_EQ(Cache->ResolveDoctype(u"", u"http://d/x", Found), Dir.Expand("$/x.dtd"));
  EXPECT_EQ(Cache->getBaseURI(), Main);
  String P, S;
  // The two internal steps belong to the inner catalog; the cache refuses them with an assertion
  // instead of passing them on.
  EXPECT_THROW(Cache->ResolveDoctypeNormalizeAndUnwrap_INTERNAL_USE_ONLY_(P, S), EAssertionFailed);
  EXPECT_THROW(Cache->ResolveURI_INTERNAL_USE_ONLY_(u"x", Found), EAssertionFailed);
}

// The process-wide catalog over one file for the life of the object.
class TyProcessCatalog {
 public:
  // Clears the instance first, so that URL goes into an empty catalog and is read at once. In a
  // catalog left over with entries it would only be appended as a reference.
  explicit TyProcessCatalog(const String& URL) {
    SetXMLCatalogInstance(nullptr);
    XMLCatalogInstance()->AddCatalog(URL);
  }
  // Entries pointing into this test's folder must not reach the tests that run later in the same
  // process.
  ~TyProcessCatalog() { SetXMLCatalogInstance(nullptr); }
  // The destructor of a copy would reset the instance while the original is still in use.
  TyProcessCatalog(const TyProcessCatalog&) = delete;
  TyProcessCatalog& operator=(const TyProcessCatalog&) = delete;
};

TEST(XMLCatalogTest, ResolverTraceLines) {
  TyCatalogFolder Dir;
  String URL = Dir.Write("cat.xml", R"(<uri name="http://n/a.xsd" uri="uri.xsd"/>
    <system systemId="http://n/a.xsd" uri="system.xsd"/><system systemId="http://n/b.xsd" uri="b.xsd"/>
    <uri name="urn:ns" uri="ns.xsd"/><public publicId="-//P//EN" uri="p.dtd"/>)");
  TyProcessCatalog Process(URL);
  TyRecordedTrace Trace;
  const std::string D = Dir.Path("");  // the folder as a path, with "/"
  auto Resolver = XMLCatalogResolverInstance();
  EXPECT_EQ(Resolver->ResolveDoctype(u"-//P//EN", u"http://x/p%20q.dtd"), Dir.Expand("$/p.dtd"));
  EXPECT_EQ(Resolver->ResolveDoctype(u"-//Q//EN", u""), u"");
  EXPECT_EQ(Resolver->ResolveSchema(u"urn:ns", u"http://n/a.xsd"), Dir.Expand("$/uri.xsd"));
  EXPECT_EQ(Resolver->ResolveSchema(u"urn:ns", u"http://n/b.xsd"), Dir.Expand("$/b.xsd"));
  EXPECT_EQ(Resolver->ResolveSchema(u"urn:ns", u"http://n/c.xsd"), Dir.Expand("$/ns.xsd"));
  EXPECT_EQ(Resolver->ResolveSchema(u"urn:none", u"http://n/c.xsd"), u"");
  // The answer stands in front of "<" and the question behind it; a miss leaves the answer and the
  // catalog empty. Files appear as paths instead of URLs, and the system identifier is shown
  // unescaped, "p%20q" as "p q".
  const std::vector<std::pair<char, String>> Expected = {
      {'A', W("XMLCatalog.ResolveDoctype ~ " + D + "p.dtd < PublicID=-//P//EN SystemID=http://x/p q.dtd (Catalog=" + D +
              "cat.xml)")},
      {'B', W("XMLCatalog.ResolveDoctype.NOT ~  < PublicID=-//Q//EN SystemID= (Catalog=)")},
      {'B',
       W("XMLCatalog.ResolveSchema.ResolveURI ~ " + D + "uri.xsd < URI=http://n/a.xsd (Catalog=" + D + "cat.xml)")},
      {'F',
       W("XMLCatalog.ResolveSchema.ResolveDoctype ~ " + D + "b.xsd < URL=http://n/b.xsd (Catalog=" + D + "cat.xml)")},
      {'D', W("XMLCatalog.ResolveSchema.ResolveURI ~ " + D + "ns.xsd < Namespace=urn:ns (Catalog=" + D + "cat.xml)")},
      {'E', W("XMLCatalog.ResolveSchema.NOT ~  < Namespace=urn:none (Catalog=)")},
  };
  // Comparing the whole list also proves the order and that each question leaves exactly one line,
  // without a line for every failed step of ResolveSchema.
  EXPECT_EQ(Trace.Lines(), Expected);
}

TEST(XMLCatalogTest, ReadBudgetCountsPerPassAndReportsWhenExceeded) {
  TyCatalogFolder Dir;
  // A chain of 600 files, each naming the next; the last knows "end".
  constexpr int Files = 600;
  for (int I = 0; I < Files - 1; ++I)
    Dir.Write("c" + std::to_string(I) + ".xml", "<nextCatalog catalog=\"c" + std::to_string(I + 1) + ".xml\"/>");
  Dir.Write("c" + std::to_string(Files - 1) + ".xml", R"(<system systemId="end" uri="end.dtd"/>)");
  TyRecordedTrace Trace;
  auto Catalog = New<CyXMLCatalog>(true);
  // Reads c0.xml right away, outside the pass of the first question. That question then reads c1
  // to c500, 500 files, and is refused c501, the file its report names.
  Catalog->AddCatalog(Dir.Expand("$/c0.xml"));
  Ref<IyURL> Found;
  // The first pass reads 500 files and stops with one report.
  EXPECT_EQ(Catalog->ResolveDoctype(u"", u"end", Found), u"");
  // Stops the test when there is no line, since the next lines index the first one.
  ASSERT_EQ(Trace.Lines().size(), 1u);
  EXPECT_EQ(Trace.Lines()[0].first, 'C');
  EXPECT_EQ(Trace.Lines()[0].second, W("XMLCatalog.AddCatalog.BUDGET ~ " + Dir.Path("c501.xml") + " < Reads=500"));
  // The next pass has a budget of its own and reads the rest.
  EXPECT_EQ(Catalog->ResolveDoctype(u"", u"end", Found), Dir.Expand("$/end.dtd"));
  // What the first pass read is kept: only c501 to c599 remain, 99 reads. Starting again at c1
  // would take 599 and run out a second time.
  EXPECT_EQ(Found->getToStr(), Dir.Expand("$/c599.xml"));
  EXPECT_EQ(Trace.Lines().size(), 1u);
  // The cache keeps no answer of a pass that ran out of reads.
  auto Cache = New<CyXMLCatalogCache>(New<CyXMLCatalog>(true));
  Cache->AddCatalog(Dir.Expand("$/c0.xml"));
  EXPECT_EQ(Cache->ResolveDoctype(u"", u"end", Found), u"");
  // A stored miss would be permanent, although the same question can succeed in the next pass, as
  // it does below.
  EXPECT_EQ(Cache->getDoctypeItemCount(), 0);
  EXPECT_EQ(Cache->ResolveDoctype(u"", u"end", Found), Dir.Expand("$/end.dtd"));
  EXPECT_EQ(Cache->getDoctypeItemCount(), 1);
  // The second line comes from the catalog behind the cache, which ran out once on its own first
  // pass.
  EXPECT_EQ(Trace.Lines().size(), 2u);
  // Catalogs added one by one never run out, however many there were.
  String One = Dir.Write("one.xml", R"(<system systemId="one" uri="one.dtd"/>)");
  // Each call from outside is a pass of its own. If the count ran on from call to call, twice the
  // budget would use it up here and show as a further trace line.
  for (int I = 0; I < 2 * XMLCatalogReadBudget; ++I) Catalog->AddCatalog(One);
  auto Fresh = New<CyXMLCatalog>(true);
  Fresh->AddCatalog(One);
  EXPECT_EQ(Fresh->ResolveDoctype(u"", u"one", Found), Dir.Expand("$/one.dtd"));
  EXPECT_EQ(Trace.Lines().size(), 2u);
}

TEST(XMLCatalogTest, ChainsThatLoopStopWithATraceLine) {
  TyCatalogFolder Dir;
  // "s" is answered by the file's own entry before the reference to itself is followed; only the
  // unknown "x" gets as far as the loop.
  String Self = Dir.Write("self.xml", R"(<system systemId="s" uri="s.dtd"/><nextCatalog catalog="self.xml"/>)");
  String A = Dir.Write("a.xml", R"(<system systemId="a" uri="a.dtd"/><nextCatalog catalog="b.xml"/>)");
  Dir.Write("b.xml", R"(<system systemId="b" uri="b.dtd"/><nextCatalog catalog="a.xml"/>)");
  String DA = Dir.Write("da.xml", R"(<delegateSystem systemIdStartString="http://d/" catalog="db.xml"/>)");
  Dir.Write("db.xml", R"(<delegateSystem systemIdStartString="http://d/" catalog="da.xml"/>)");
  const std::string D = Dir.Path("");
  // An empty Line means that no trace line at all is expected.
  struct {
    String Catalog;
    const char16_t* System;
    // The file in front of "<" is the one met again, and Chain lists the files open at that moment
    // from the outermost inwards: a.xml, then b.xml, which names a.xml once more.
    std::string Answer, Line;
  } Cases[] = {
      {Self, u"s", "$/s.dtd", ""},
      {Self, u"x", "", "XMLCatalog.NextCatalog.LOOP ~ " + D + "self.xml < Chain=" + D + "self.xml"},
      {A, u"b", "$/b.dtd", ""},
      {A, u"x", "", "XMLCatalog.NextCatalog.LOOP ~ " + D + "a.xml < Chain=" + D + "a.xml > " + D + "b.xml"},
      {DA, u"http://d/x", "", "XMLCatalog.Delegate.LOOP ~ " + D + "da.xml < Chain=" + D + "da.xml > " + D + "db.xml"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Line);
    // Made anew for each case, so that a line of one case cannot satisfy or spoil the next.
    TyRecordedTrace Trace;
    auto Catalog = New<CyXMLCatalog>(true);
    Catalog->AddCatalog(C.Catalog);
    Ref<IyURL> Found;
    EXPECT_EQ(Catalog->ResolveDoctype(u"", C.System, Found), C.Answer.empty() ? String() : Dir.Expand(C.Answer));
    std::vector<std::pair<char, String>> Expected;
    if (!C.Line.empty()) Expected.emplace_back('C', W(C.Line));
    EXPECT_EQ(Trace.Lines(), Expected);
  }
}

// A file with an element of the catalog namespace that no entry kind has:
// read directly it raises and leaves the catalog as it was; reached as a
// next or delegate catalog it counts as a catalog without entries, with a
// trace line, and every question gets the same answer.
TEST(XMLCatalogTest, ACatalogThatFailsToReadKeepsNoneOfItsEntries) {
  TyCatalogFolder Dir;
  // The valid elements stand in front of the unknown one and have been passed when the error
  // arises, so the checks below show that entries, delegates and references are all dropped
  // together.
  String Unknown = Dir.Write("unknown.xml", R"(<system systemId="a" uri="a.dtd"/>
    <delegateSystem systemIdStartString="a" catalog="d.xml"/><nextCatalog catalog="n.xml"/><bogus/>)");
  auto Direct = New<CyXMLCatalog>(true);
  EXPECT_THROW(Direct->AddCatalog(Unknown), QuillException);
  EXPECT_EQ(Direct->getCatalogEntries()->getCount(), 0);
  EXPECT_EQ(Direct->getCatalogRefs()->getCount(), 0);
  Ref<IyURL> Found;
  EXPECT_EQ(Direct->ResolveDoctype(u"", u"a", Found), u"");

  const std::string Line = "XMLCatalog.AddCatalog.ERROR ~ " + Dir.Path("unknown.xml") +
                           " < The catalog holds an element the catalog format does not know: bogus.";
  // The broken file is reached once as a next catalog and once as a delegate.
  for (const char* Body : {R"(<system systemId="m" uri="m.dtd"/><nextCatalog catalog="unknown.xml"/>)",
                           R"(<delegateSystem systemIdStartString="a" catalog="unknown.xml"/>)"}) {
    SCOPED_TRACE(Body);
    TyRecordedTrace Trace;
    auto Catalog = New<CyXMLCatalog>(true);
    Catalog->AddCatalog(Dir.Write("main.xml", Body));
    // Asked twice because a half-read catalog left behind by the first round could answer "a" in
    // the second.
    for (int Ask = 0; Ask < 2; ++Ask) {
      EXPECT_EQ(Catalog->ResolveDoctype(u"", u"a", Found), u"");
      EXPECT_EQ(Catalog->ResolveURI(u"a", Found), u"");
    }
    ASSERT_FALSE(Trace.Lines().empty());
    // Only the first line is compared; how many follow is left open.
    EXPECT_EQ(Trace.Lines()[0], std::make_pair('C', W(Line)));
  }
}

// A catalog that names what is no catalog file (an endless device, a FIFO
// without a writer, a "/proc" file) answers every question at once, with a
// trace line for each reference it could not read.
TEST(XMLCatalogTest, UnreadableReferencesAreTracedAndNeverBlock) {
  TyCatalogFolder Dir;
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a reader
  // that simply opened it would hang the test.
  ASSERT_EQ(mkfifo(Dir.Path("fifo").c_str(), 0600), 0);
  TyRecordedTrace Trace;
  auto Catalog = New<CyXMLCatalog>(true);
  Catalog->AddCatalog(Dir.Write("main.xml", R"(<nextCatalog catalog="file:///dev/zero"/><nextCatalog catalog="fifo"/>
    <nextCatalog catalog="file:///proc/self/status"/><system systemId="b" uri="b.dtd"/>)"));
  Ref<IyURL> Found;
  // Nothing in main.xml matches "a", so all three references have to be tried.
  EXPECT_EQ(Catalog->ResolveDoctype(u"", u"a", Found), u"");
  // The file's own entries are asked before its references, although the entry is written after
  // them.
  EXPECT_EQ(Catalog->ResolveDoctype(u"", u"b", Found), Dir.Expand("$/b.dtd"));
  int Errors = 0;
  for (const auto& [Kind, Line] : Trace.Lines())
    if (Kind == 'C' && Line.starts_with(u"XMLCatalog.AddCatalog.ERROR ~ ")) ++Errors;
  // Two questions but three lines: one for each reference, and none added by "b", which main.xml
  // answers itself.
  EXPECT_EQ(Errors, 3);
}

TEST(XMLCatalogTest, ProcessCatalogServesSeveralThreadsWhileReloaded) {
  TyCatalogFolder Dir;
  String URL = Dir.Write("cat.xml", R"(<rewriteSystem systemIdStartString="http://t/" rewritePrefix="r/"/>
    <nextCatalog catalog="next.xml"/>)");
  Dir.Write("next.xml", R"(<uri name="urn:n" uri="n.xsd"/>)");
  TyProcessCatalog Process(URL);
  std::atomic<int> Wrong{0};
  std::vector<std::thread> Threads;
  // T is captured by value because the loop changes it while the threads already run; the rest is
  // captured by reference and outlives them thanks to the join below.
  for (int T = 0; T < 4; ++T)
    Threads.emplace_back([&, T] {
      for (int I = 0; I < 300; ++I) {
        std::string Tail = std::to_string(T) + "/" + std::to_string(I);
        Ref<IyURL> Found;
        // The instance is fetched for every question, so the threads meet the reloads instead of
        // staying with the catalog they saw first.
        if (XMLCatalogInstance()->ResolveDoctype(u"", W("http://t/" + Tail), Found) != Dir.Expand("$/r/" + Tail))
          ++Wrong;
        if (XMLCatalogInstance()->ResolveURI(u"urn:n", Found) != Dir.Expand("$/n.xsd")) ++Wrong;
      }
    });
  for (int I = 0; I < 50; ++I) {
    // A reload, and a catalog added to the catalog in use.
    ReloadXMLCatalogInstance({URL});
    // next.xml is already named by cat.xml, so adding it alters the catalog in use without
    // altering any answer the threads expect.
    XMLCatalogInstance()->AddCatalog(Dir.Expand("$/next.xml"));
  }
  // Joined before Wrong is judged and before Process resets the instance; destroying a thread that
  // is still joinable would end the program.
  for (auto& T : Threads) T.join();
  EXPECT_EQ(Wrong.load(), 0);
}

}  // namespace
