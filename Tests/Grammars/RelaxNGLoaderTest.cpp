// Loading and simplifying Relax NG schemas: every simplification step on
// small schemas, shown as a compact tree, and every failure message.
#include "Grammars/GrammarSources_y.h"
#include "Grammars/RelaxNGLoader_y.h"
#include "GrammarTestSupport.h"
#include "IO/URL_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/XMLInputData_y.h"

namespace {

// name[attributes](children), text as 'text'; namespace declarations and
// whitespace left out.
std::string Tree(const Ref<IXMLDOMNode>& Node) {
  // The quotes tell text from an element without children: a text node x gives 'x', while an empty
  // element x gives x.
  if (Node->Get_nodeType() == NODE_TEXT) return "'" + CharToUTF8Lenient(Node->Get_text()) + "'";
  // Comments, processing instructions and other kinds of node give the empty string, which the
  // loop over the children drops, so they leave neither a name nor a stray blank in the result.
  if (Node->Get_nodeType() != NODE_ELEMENT) return "";
  // The base name leaves out the prefix, so a schema that writes its elements with a prefix shows
  // the same tree as one that uses the default namespace.
  std::string Out = CharToUTF8Lenient(Node->Get_baseName());
  std::string Attributes;
  const Ref<IXMLDOMNamedNodeMap> Map = Node->Get_attributes();
  for (Integer I = 0; I < Map->Get_length(); ++I) {
    const Ref<IXMLDOMNode> A = Map->Get_item(I);
    // The full node name, prefix included, is needed here: the test for namespace declarations
    // looks at the xmlns: in front, which the base name would not have.
    const std::string Name = CharToUTF8Lenient(A->Get_nodeName());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // xmlns:p is skipped, but a name that merely contains xmlns: further on would be kept.
    if (Name == "xmlns" || Name.rfind("xmlns:", 0) == 0) continue;
    Attributes += (Attributes.empty() ? "" : " ") + Name + "=" + CharToUTF8Lenient(A->Get_text());
  }
  if (!Attributes.empty()) Out += "[" + Attributes + "]";
  std::string Children;
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) {
    // The order of the children is kept, as it matters for groups and for the place of
    // definitions. The blank goes only between two children that both show something.
    const std::string T = Tree(C);
    if (!T.empty()) Children += (Children.empty() ? "" : " ") + T;
  }
  if (!Children.empty()) Out += "(" + Children + ")";
  return Out;
}

// Written with single quotes so that it can be pasted into a start tag. It declares the default
// namespace, so the schemas below need no prefix on their elements.
constexpr const char* RelaxNGLoaderRNG = "xmlns='http://relaxng.org/ns/structure/1.0'";

// Runs the loader on a schema given as text and turns either outcome into one string, so that a
// test compares trees and failures alike. The two collections are handed to the loader and stay in
// the fixture after a successful load, where the tests read them. A test that loads several
// schemas therefore has to look at them before the next load.
class RelaxNGLoaderTest : public GrammarTest {
 protected:
  // The simplified tree of the schema text, stored as main.rng, or the
  // message of the failure.
  std::string Load(const std::string& Text) {
    // The text is both stored as a file and handed over as a stream. The URL identifies the
    // document and is the base for relative references such as lib.rng, and a schema that refers
    // back to main.rng finds the same text there.
    const String URL = Put("main.rng", Text);
    try {
      const Ref<IXMLDOMElement> R = LoadSimplifiedRelaxNGSchema(
          URL, New<CyXMLInputDataFromAnsiString>(AnsiString(Text))->OpenRewindableInputStream(), LoadedURLs,
          NamespacePrefixes);
      return Tree(R);
    } catch (const std::exception& E) {
      // A failed load may have filled the collections in part. Fresh empty ones keep these entries
      // out of the next load in the same test.
      LoadedURLs = New<CyFastStringDictionary>();
      NamespacePrefixes = New<CyFastStringAssoc>();
      // The prefix marks a failure. Tests that cannot know the whole message look for it, or for a
      // longer beginning, at position 0.
      return "ERROR " + CharToUTF8Lenient(ExceptionMessageW(E));
    }
  }
  // The messages name a schema by its path in the file system, whereas the list of loaded
  // documents holds URLs. Expected messages therefore use this method and expected lists use
  // URL().
  std::string Display(const std::string& Name) { return (Dir / Name).string(); }
  Ref<IyFastStringDictionary> LoadedURLs;
  Ref<IyFastStringAssoc> NamespacePrefixes;
};

// A name attribute becomes a name child that carries its namespace. Elements and attributes
// differ: an element name without a prefix takes the nearest ns, an attribute name without a
// prefix takes no namespace.
TEST_F(RelaxNGLoaderTest, NamesNamespacesAndQualifiedNames) {
  // Traced: element a takes urn:u from the grammar, while attribute b beside it gets an empty ns.
  // The name p:c becomes c in urn:p, and xml:d resolves although the schema does not declare xml.
  // On e the empty ns hides urn:u, and the value inside it inherits that empty ns as well as an
  // empty datatypeLibrary.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 " ns='urn:u' xmlns:p='urn:p'><start><element name='a'><attribute name='b'/>"
                 "<attribute name='p:c'/><element name='xml:d'><empty/></element><element name='e' ns=''>"
                 "<value>v</value></element></element></start></grammar>"),
            "grammar[ns=urn:u](start(element(name[ns=urn:u]('a') attribute(name[ns=]('b')) "
            "attribute(name[ns=urn:p]('c')) element(name[ns=http://www.w3.org/XML/1998/namespace]('d') empty) "
            "element[ns=](name[ns=]('e') value[datatypeLibrary= ns=]('v')))))");
  // Each entry is the URI, then > and the prefix. The namespace urn:u is missing because no prefix
  // stands for it. The entry for xml comes from the name xml:d; the include test, whose schemas
  // have no such name, lists none.
  EXPECT_EQ(NamespacePrefixes->getText(u";"), u"http://www.w3.org/XML/1998/namespace>xml;urn:p>p;");
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 "><start><element name='q:x'><empty/></element></start></grammar>"),
            "ERROR Undeclared namespace prefix \"q\".");
  // The prefix a is not declared either, so the message also shows that the form of the name is
  // checked before the prefix is looked up.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG + "><start><element name='a:b:c'/></start></grammar>"),
            "ERROR Illegal qualified name \"a:b:c\".");
}

// Three rewritings at once: datatypeLibrary moves down to the data and value elements that need
// it, div elements dissolve into their parent, and mixed becomes an interleave of its content with
// text.
TEST_F(RelaxNGLoaderTest, DatatypeLibrariesDivsGroupsAndMixed) {
  // The data element gets x from the grammar across two levels of div, whereas the value takes the
  // nearer empty library of element m. The content of a define is wrapped in a group even when it
  // is a single pattern, as in d, but the single pattern in start is not. In none, the group holds
  // both empty patterns.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 " datatypeLibrary='x'><div><div><define name='d'><data type='t'/></define></div></div>"
                 "<start><element name='m' datatypeLibrary=''><mixed><element name='p'><value>1</value>"
                 "</element></mixed></element></start><define name='none'><empty/><empty/></define></grammar>"),
            "grammar[datatypeLibrary=x](define[name=d](group(data[type=t datatypeLibrary=x])) "
            "start(element[datatypeLibrary=](name[ns=]('m') interleave(group(element(name[ns=]('p') "
            "value[datatypeLibrary= ns=]('1'))) text))) define[name=none](group(empty empty)))");
}

TEST_F(RelaxNGLoaderTest, Combination) {
  // The grammar is left without its end tag so that each case can append further definitions of a
  // and then close it. The define named b shows that other definitions and their places are not
  // disturbed.
  const std::string Defines = std::string("<grammar ") + RelaxNGLoaderRNG +
                              "><start><ref name='a'/></start>"
                              "<define name='a'><element name='one'><empty/></element></define>"
                              "<define name='b'><empty/></define>";
  // Three definitions nest to the right: choice(one, choice(two, text)). The first has no combine
  // attribute and is still combined, because the later ones ask for it. The result stays in the
  // place of the first definition, before b, and keeps that one's attributes, which is why no
  // combine shows here but does for the two starts below.
  EXPECT_EQ(Load(Defines + "<define name='a' combine='choice'><element name='two'><empty/></element></define>" +
                 "<define name='a' combine='choice'><text/></define></grammar>"),
            "grammar(start(ref[name=a]) define[name=a](choice(group(element(name[ns=]('one') empty)) "
            "choice(group(element(name[ns=]('two') empty)) group(text)))) define[name=b](group(empty)))");
  // Without combine the later definition replaces the earlier one in place.
  EXPECT_EQ(Load(Defines + "<define name='a' extra='1'><text/></define></grammar>"),
            "grammar(start(ref[name=a]) define[name=a extra=1](group(text)) define[name=b](group(empty)))");
  // An unknown way to combine fails the load; it is not treated like a missing attribute, which
  // would replace the earlier definition.
  EXPECT_EQ(Load(Defines + "<define name='a' combine='sequence'><text/></define></grammar>"), "ERROR Cannot combine.");
  // Two starts combine the same way; interleave both ways round.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 "><start combine='interleave'><element name='x'><empty/></element></start>"
                 "<start><element name='y'><empty/></element></start></grammar>"),
            "grammar(start[combine=interleave](interleave(element(name[ns=]('x') empty) "
            "element(name[ns=]('y') empty))))");
}

TEST_F(RelaxNGLoaderTest, IncludesWithOverrides) {
  // The library declares a prefix of its own and keeps one definition inside a div, so the test
  // also covers names resolved in the library's context and definitions that are not direct
  // children of its grammar.
  Put("lib.rng", std::string("<grammar ") + RelaxNGLoaderRNG +
                     " xmlns:l='urn:l'><start><ref name='x'/></start>"
                     "<define name='x'><element name='l:lib'><empty/></element></define>"
                     "<define name='y'><text/></define><div><define name='z'><empty/></define></div></grammar>");
  // The library's start and y are dropped because the include brings its own. What remains, x and
  // the z from the div, takes the place of the include, followed by the include's own children.
  // The name l:lib keeps urn:l although the main schema does not declare that prefix.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 "><include href='lib.rng'><start><ref name='y'/></start>"
                 "<define name='y'><element name='mine'><empty/></element></define></include></grammar>"),
            "grammar(define[name=x](group(element(name[ns=urn:l]('lib') empty))) define[name=z](group(empty)) "
            "start(ref[name=y]) define[name=y](group(element(name[ns=]('mine') empty))))");
  // The main document is listed beside the included one. Both collections are checked here because
  // the failing loads below replace them with empty ones.
  EXPECT_EQ(LoadedURLs->getText(u";"), URL("lib.rng") + u";" + URL("main.rng") + u";");
  EXPECT_EQ(NamespacePrefixes->getText(u";"), u"urn:l>l;");

  // An override must have something to override. This library has a define y but no start, so
  // replacing its start fails.
  Put("nostart.rng", std::string("<grammar ") + RelaxNGLoaderRNG + "><define name='y'><text/></define></grammar>");
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 "><include href='nostart.rng'><start><empty/></start></include>" + "</grammar>"),
            "ERROR Included grammar \"" + Display("nostart.rng") + "\" is missing <start>.");
  // The same rule for a definition: the library has y but no q, and the message names the missing
  // one.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 "><include href='nostart.rng'><define name='q'><empty/></define></include></grammar>"),
            "ERROR Included grammar \"" + Display("nostart.rng") + "\" is missing <define name=\"q\">.");
}

TEST_F(RelaxNGLoaderTest, ExternalRefsAndRepeatedURLs) {
  // The external schema sets no ns, so the one in force at the reference applies inside it. The
  // datatypeLibrary it does set is kept.
  Put("ext.rng",
      std::string("<element ") + RelaxNGLoaderRNG + " name='e'><data type='int' datatypeLibrary='dt'/></element>");
  // Both spellings, ext.rng and ./ext.rng, lead to one document. Each reference gets a complete
  // copy of its element, and the second is not mistaken for a cycle.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 " ns='urn:outer'><start><choice><externalRef href='ext.rng'/><externalRef href='./ext.rng'/>"
                 "</choice></start></grammar>"),
            "grammar[ns=urn:outer](start(choice(element[ns=urn:outer](name[ns=urn:outer]('e') "
            "data[type=int datatypeLibrary=dt]) element[ns=urn:outer](name[ns=urn:outer]('e') "
            "data[type=int datatypeLibrary=dt]))))");
  // One entry for main.rng and one for ext.rng: the list holds the resolved URLs, not the
  // references as written.
  EXPECT_EQ(LoadedURLs->getCount(), 2);
}

TEST_F(RelaxNGLoaderTest, CyclesAndUnreadableSchemas) {
  // Directly and through another schema.
  const std::string Self = std::string("<grammar ") + RelaxNGLoaderRNG + "><include href='main.rng'/></grammar>";
  EXPECT_EQ(Load(Self), "ERROR Relax NG Schema \"" + Display("main.rng") + "\" includes or references itself.");
  // The main schema refers to b.rng, which refers back. The message names main.rng, the document
  // met for the second time, not b.rng, which holds the reference that closes the circle.
  Put("b.rng",
      std::string("<grammar ") + RelaxNGLoaderRNG + "><start><externalRef href='main.rng'/></start></grammar>");
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG + "><start><externalRef href='b.rng'/></start></grammar>"),
            "ERROR Relax NG Schema \"" + Display("main.rng") + "\" includes or references itself.");
  // A diamond is no cycle.
  Put("leaf.rng", std::string("<grammar ") + RelaxNGLoaderRNG + "><define name='l'><empty/></define></grammar>");
  // The document leaf.rng is reached through left.rng and then directly. It is complete before the
  // second include begins, so what counts is whether a document is still being loaded, not whether
  // it was loaded before.
  Put("left.rng", std::string("<grammar ") + RelaxNGLoaderRNG + "><include href='leaf.rng'/></grammar>");
  // The tree itself is not compared here: npos says that the result does not begin with ERROR,
  // hence that the load succeeded.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG +
                 "><include href='left.rng'/><include href='leaf.rng'/></grammar>")
                .rfind("ERROR", 0),
            std::string::npos);

  // The parser's or the file system's message follows.
  EXPECT_EQ(Load("<grammar").rfind("ERROR Cannot load Relax NG Schema \"" + Display("main.rng") + "\".\r\n", 0), 0u);
  // The message names the document that could not be read, gone.rng, not the one that includes it.
  // Only the beginning is compared, because the rest is the system's own wording.
  EXPECT_EQ(Load(std::string("<grammar ") + RelaxNGLoaderRNG + "><include href='gone.rng'/></grammar>")
                .rfind("ERROR Cannot load Relax NG Schema \"" + Display("gone.rng") + "\".\r\n", 0),
            0u);
}

TEST_F(RelaxNGLoaderTest, IncludedSchemasAreReadThroughTheGrammarSource) {
  // The same URL has two contents: onDisk in the file and inEditor from the opener. The name of
  // the definition in the result tells which one was read.
  Put("lib.rng", std::string("<grammar ") + RelaxNGLoaderRNG + "><define name='onDisk'><empty/></define></grammar>");
  const String Lib = URL("lib.rng");
  SetGrammarSourceOpener([&](const Ref<IyURL>& U) -> Ref<IyRewindableInputStream> {
    // An opener answers for every document it is asked for, so the ones it has nothing special for
    // must be passed on to the ordinary way of opening.
    if (U->getToStr() != Lib) return OpenXMLInputDataForURL(U)->OpenRewindableInputStream();
    return New<CyXMLInputDataFromAnsiString>(AnsiString(std::string("<grammar ") + RelaxNGLoaderRNG +
                                                        "><define name='inEditor'><empty/></define></grammar>"))
        ->OpenRewindableInputStream();
  });
  const std::string T = Load(std::string("<grammar ") + RelaxNGLoaderRNG + "><include href='lib.rng'/></grammar>");
  // The opener refers to the local variable Lib and must not stay installed after the test
  // returns. Load turns exceptions into text, so this line is reached even when loading fails, and
  // the comparison waits until afterwards.
  SetGrammarSourceOpener(nullptr);
  EXPECT_EQ(T, "grammar(define[name=inEditor](group(empty)))");
}

}  // namespace
