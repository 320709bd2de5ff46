// The loaded syntax document: loading, validity, element lookups by
// position, name sets, staleness, and damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IO/Folders_y.h"
#include "Support/TempFolder.h"
#include "SyntaxTestSupport.h"
#include "System/Utf_y.h"
#include "XML/XMLNode_xT.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

namespace {

using TyXMLSyntaxNode = Ref<IXMLDOMNode>;

Ref<IxXMLNode> Element(StringView Name) {
  const Ref<IxXMLNode> Node = New<TxXMLNode>(Name, u"", 0);
  Node->setType_(xmlTypeELEMENT);
  return Node;
}

const std::string Sections = "<attributes><attribute name='{urn:t}ga'/><attribute name='plain'/></attributes>";

std::string XMLSyntaxSyntax(const std::string& Namespace, const std::string& Elements, const std::string& Types,
                            const std::string& Schemas = "") {
  return "<syntax version='22.1' namespace='" + Namespace + "' schemaURL='' systemID=''>" + Sections + "<elements>" +
         Elements + "</elements><entities/><namespaces/><namespacePrefixes/><schemas>" + Schemas + "</schemas><types>" +
         Types + "</types><xslt/></syntax>";
}

const std::string XMLSyntaxGrammar = XMLSyntaxSyntax(
    "urn:t",
    "<element name='{urn:t}doc' type='{urn:t}Doc' annotation='The document.'/>"
    "<element name='{urn:t}x' type='{urn:t}S'/><element name='{urn:t}ghost' type='{urn:t}Gone'/>"
    "<element name='other' type='{urn:t}S'/><element name='{urn:t}bare'/>",
    "<complexType name='{urn:t}Doc'><attributes/><model><complex><sequence>"
    "<element name='{urn:t}a' type='{urn:t}S'/><element name='{urn:t}x' type='{urn:t}S' annotation='after a'/>"
    "<element name='{urn:t}b' type='{urn:t}S'/><element name='{urn:t}x' type='{urn:t}S' annotation='after b'/>"
    "<choice><element name='{urn:t}c' annotation='c1'><simpleType><unknownType/></simpleType></element>"
    "<element name='{urn:t}c' annotation='c2'><simpleType><unknownType/></simpleType></element></choice>"
    "<optional><elementRef name='{urn:t}x'/></optional><elementRef name='{urn:t}none'/>"
    "</sequence></complex><simple/></model></complexType>"
    "<simpleType name='{urn:t}S' annotation='A string.'><unknownType/></simpleType>");

struct TyLookup {
  Ref<TxXMLSyntax> S = SyntaxOf(XMLSyntaxGrammar);
  Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  TyXMLSyntaxNode DocType;
  TyLookup() {
    M->setNamespaceURIByPrefix(u"", u"urn:t");
    DocType = S->FindElementType(S->FindElements(M, nullptr, Element(u"doc"), nullptr, false).at(0));
  }
  std::vector<std::string> Find(StringView Name, StringView Prev, bool UsePrev) {
    std::vector<std::string> Out;
    for (const TyXMLSyntaxNode& N :
         S->FindElements(M, DocType, Element(Name), Prev.empty() ? nullptr : Element(Prev), UsePrev))
      Out.push_back(CharToUTF8Lenient(S->GetElementAnnotation(N)));
    return Out;
  }
};

TEST(XMLSyntax, FindElementsByContextAndPosition) {
  TyLookup L;
  EXPECT_TRUE(L.S->getIsValid());
  EXPECT_EQ(L.S->getVersion(), u"22.1");
  EXPECT_EQ(L.S->getNamespaceWithBrackets(), u"{urn:t}");
  EXPECT_EQ(XMLSyntaxNodeName(L.DocType), u"{urn:t}Doc");
  using V = std::vector<std::string>;
  // Every declaration of the name, locals first, then resolved references.
  EXPECT_EQ(L.Find(u"x", u"", false), (V{"after a", "after b", ""}));
  EXPECT_EQ(L.Find(u"x", u"a", true), V{"after a"});
  EXPECT_EQ(L.Find(u"x", u"b", true), V{"after b"});
  // Two in a choice: both, or the first one the position reaches; a
  // position where the name cannot come finds nothing.
  EXPECT_EQ(L.Find(u"c", u"", false), (V{"c1", "c2"}));
  EXPECT_EQ(L.Find(u"c", u"x", true), V{"c1"});
  EXPECT_THROW(L.Find(u"c", u"b", true), TxXMLSyntaxException);
  EXPECT_THROW(L.Find(u"x", u"zzz", true), TxXMLSyntaxException);
  EXPECT_THROW(L.Find(u"nowhere", u"", false), TxXMLSyntaxException);
  // A reference without a global declaration.
  EXPECT_THROW(L.Find(u"none", u"", false), TxXMLSyntaxException);
  EXPECT_EQ(L.S->GetElementAnnotation(L.S->getGlobalTypes()->selectSingleNode(u"//elementRef[@name='{urn:t}none']")),
            u"");
  // A simple parent type declares nothing.
  const TyXMLSyntaxNode Simple =
      L.S->FindElementType(L.S->FindElements(L.M, nullptr, Element(u"x"), nullptr, false).at(0));
  EXPECT_EQ(L.S->GetSimpleTypeAnnotation(Simple), u"A string.");
  EXPECT_THROW(L.S->FindElements(L.M, Simple, Element(u"a"), nullptr, false), TxXMLSyntaxException);
  // Types that cannot be found.
  try {
    L.S->FindElementType(L.S->FindElements(L.M, nullptr, Element(u"ghost"), nullptr, false).at(0));
    ADD_FAILURE();
  } catch (const TxXMLSyntaxException& E) {
    EXPECT_EQ(E.Message(),
              u"Element \"{urn:t}ghost\" is of type \"{urn:t}Gone\", which cannot be found in "
              u"namespace {urn:t}.");
  }
  EXPECT_THROW(L.S->FindElementType(L.S->FindElements(L.M, nullptr, Element(u"bare"), nullptr, false).at(0)),
               TxXMLSyntaxException);
  // Without context: the first declaration in the document, globals first.
  EXPECT_EQ(L.S->GetElementAnnotation(L.S->FindElementWithoutContext(L.M, Element(u"doc"))), u"The document.");
  EXPECT_EQ(L.S->GetElementAnnotation(L.S->FindElementWithoutContext(L.M, Element(u"c"))), u"c1");
  EXPECT_FALSE(L.S->FindXSLTTemplateElement());
}

// A type name held twice: the complex type before the simple one, the
// first of two of a kind; the same answers on every later lookup, for an
// element's type and for a type asked by kind.
TEST(XMLSyntax, FindElementTypeByNameTakesTheFirstComplexType) {
  const Ref<TxXMLSyntax> S = SyntaxOf(
      XMLSyntaxSyntax("", "<element name='e' type='T'/><element name='s' type='U'/>",
                      "<simpleType name='T' annotation='simple T'/><complexType name='T' annotation='first "
                      "T'><attributes/></complexType>"
                      "<complexType name='T' annotation='second T'/><simpleType name='U' annotation='first U'/>"
                      "<simpleType name='U' annotation='second U'/>"));
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  for (int Round = 0; Round < 2; ++Round) {
    EXPECT_EQ(XMLSyntaxNodeAttribute(
                  S->FindElementType(S->FindElements(M, nullptr, Element(u"e"), nullptr, false).at(0)), u"annotation"),
              u"first T");
    EXPECT_EQ(XMLSyntaxNodeAttribute(
                  S->FindElementType(S->FindElements(M, nullptr, Element(u"s"), nullptr, false).at(0)), u"annotation"),
              u"first U");
    // The lookup by kind that the syntax items and the completion share.
    EXPECT_EQ(XMLSyntaxNodeAttribute(FindGlobalSyntaxType(S, true, u"T"), u"annotation"), u"first T");
    EXPECT_EQ(XMLSyntaxNodeAttribute(FindGlobalSyntaxType(S, false, u"T"), u"annotation"), u"simple T");
    EXPECT_EQ(XMLSyntaxNodeAttribute(FindGlobalSyntaxType(S, false, u"U"), u"annotation"), u"first U");
    EXPECT_FALSE(FindGlobalSyntaxType(S, true, u"U"));
    EXPECT_FALSE(FindGlobalSyntaxType(S, false, u"V"));
  }
}

TEST(XMLSyntax, NameSets) {
  TyLookup L;
  const auto Text = [](const Ref<IyFastStringDictionary>& D) {
    std::string Out;
    for (Integer I = 0; I < D->getCount(); ++I) Out += CharToUTF8Lenient(D->getValues(I)) + " ";
    return Out;
  };
  EXPECT_EQ(Text(L.S->getAllowedRootElements()), "bare doc ghost x ");
  // x is referred to by a content model: allowed, not preferred.
  EXPECT_EQ(Text(L.S->getPreferredRootElements()), "bare doc ghost ");
  EXPECT_EQ(Text(L.S->getGlobalAttributesInTargetNamespace()), "ga ");
  const Ref<TxXMLSyntax> NoNamespace =
      SyntaxOf(XMLSyntaxSyntax("", "<element name='{urn:t}q'/><element name='r'/>", ""));
  EXPECT_EQ(Text(NoNamespace->getGlobalElementsInTargetNamespace()), "r ");
  EXPECT_EQ(Text(NoNamespace->getGlobalAttributesInTargetNamespace()), "plain ");
}

TEST(XMLSyntax, EmptyErrorAndDamagedSyntaxesAreInvalid) {
  EXPECT_FALSE(New<TxXMLSyntax>(u"")->getIsValid());
  const Ref<TxXMLSyntax> Error =
      SyntaxOf("<?xml version='1.0'?><syntax version='22.1'><error message='No grammar.'/></syntax>");
  EXPECT_FALSE(Error->getIsValid());
  EXPECT_FALSE(Error->getIsUpToDate());
  EXPECT_EQ(Error->getVersion(), u"22.1");
  EXPECT_EQ(Error->getAllowedRootElements()->getCount(), 0);
  // A URL outside the user syntax folder is a programming error.
  EXPECT_THROW(New<TxXMLSyntax>(u"file:///tmp/x.syn"), EAssertionFailed);
  // A missing file in the folder: no document, not valid.
  EXPECT_FALSE(New<TxXMLSyntax>(UserSyntaxURL() + u"missing-for-test.syn")->getIsValid());
}

// Every truncation of a syntax file either loads as an invalid syntax or
// (the whole file) as a valid one; the lookups on a truncated one raise
// catchable errors only.
TEST(XMLSyntax, EveryTruncationGivesAnInvalidSyntax) {
  std::ifstream In(std::filesystem::path(TAVRIX_SYNTAX_GOLDEN) / "dtd-order.syn", std::ios::binary);
  std::stringstream Bytes;
  Bytes << In.rdbuf();
  const std::string Whole = Bytes.str();
  const size_t End = Whole.rfind('>') + 1;
  for (size_t Length = 0; Length < End; ++Length) {
    const Ref<TxXMLSyntax> S = SyntaxOf(Whole.substr(0, Length));
    ASSERT_FALSE(S->getIsValid()) << Length;
    EXPECT_FALSE(S->getIsUpToDate());
    EXPECT_EQ(S->getPreferredRootElements()->getCount(), 0);
    EXPECT_THROW(S->FindElementWithoutContext(New<CyXMLPrefixMappings>(), Element(u"x")), Exception);
  }
  EXPECT_TRUE(SyntaxOf(Whole)->getIsValid());
}

TEST(XMLSyntax, UpToDateAgainstLocalSchemas) {
  TyTempFolder Folder;
  const std::string Schema = Folder.String() + "/s.xsd";
  std::ofstream(Schema) << "<x/>";
  const std::string SynName = "uptodate-test-" + std::to_string(getpid()) + ".syn";
  const String SynURL = UserSyntaxURL() + UTF8ToCharStrict(SynName);
  const std::filesystem::path SynPath = std::filesystem::path(CharToUTF8Lenient(UserSyntaxPath())) / SynName;
  std::filesystem::create_directories(SynPath.parent_path());
  const auto Write = [&](const std::string& Schemas) {
    std::ofstream(SynPath, std::ios::binary) << XMLSyntaxSyntax("", "", "", Schemas);
  };
  const std::string Local = "<schema url='file://" + Schema + "'/>";
  Write(Local + "<schema url='urn:x:y'/><schema url='http://example.org/s.xsd'/>");
  EXPECT_TRUE(New<TxXMLSyntax>(SynURL)->getIsUpToDate());
  // A schema newer than the syntax file.
  std::filesystem::last_write_time(Schema, std::filesystem::last_write_time(SynPath) + std::chrono::hours(1));
  EXPECT_FALSE(New<TxXMLSyntax>(SynURL)->getIsUpToDate());
  // A deleted local schema.
  Write("<schema url='file://" + Folder.String() + "/gone.xsd'/>");
  EXPECT_FALSE(New<TxXMLSyntax>(SynURL)->getIsUpToDate());
  // A loaded syntax whose own file is gone has no readable time: stale once
  // a schema's time can be read, however old the schema; with no schema
  // time to read it stays up to date.
  Write(Local);
  std::filesystem::last_write_time(Schema, std::filesystem::last_write_time(SynPath) - std::chrono::hours(1));
  const Ref<TxXMLSyntax> Loaded = New<TxXMLSyntax>(SynURL);
  EXPECT_TRUE(Loaded->getIsUpToDate());
  std::filesystem::remove(SynPath);
  EXPECT_FALSE(Loaded->getIsUpToDate());
  Write("<schema url='urn:x:y'/><schema url='http://example.org/s.xsd'/>");
  const Ref<TxXMLSyntax> Remote = New<TxXMLSyntax>(SynURL);
  std::filesystem::remove(SynPath);
  EXPECT_TRUE(Remote->getIsUpToDate());
}

}  // namespace
