// The sample document generator and its entry points: the walk's rules on
// small syntax documents, its bounds on grammars that recurse without end,
// and whole samples of the writer's golden files and of a schema with
// recursion through groups and substitution groups, checked for
// well-formedness and, where all mandatory content is asked for, validated
// by the XML engine against the schema.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "SyntaxTestSupport.h"
#include "System/Random_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLEscaper_y.h"
#include "XMLSyntax/XMLSampleGeneration_y.h"
#include "XMLSyntax/XMLSyntaxExpert_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

namespace {

using TyNode = Ref<IXMLDOMNode>;

std::string U8(StringView S) { return CharToUTF8Lenient(S); }
String B(StringView Local) { return BuiltInUniversalName(Local); }

bool WellFormed(StringView Text, std::string* Error = nullptr) {
  const std::string Bytes = U8(Text);
  xmlDocPtr Doc = xmlReadMemory(Bytes.data(), static_cast<int>(Bytes.size()), "sample.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!Doc && Error) *Error = xmlGetLastError() ? xmlGetLastError()->message : "?";
  xmlFreeDoc(Doc);
  return Doc != nullptr;
}

size_t Occurrences(StringView Text, StringView Part) {
  size_t N = 0;
  for (size_t P = Text.find(Part); P != String::npos; P = Text.find(Part, P + 1)) ++N;
  return N;
}

// A syntax from its elements and types sections, with the built-in types
// the fixtures name.
class TySyntax {
 public:
  TySyntax(StringView Elements, StringView Types, StringView SyntaxAttributes = u"") {
    String Body =
        u"<syntax " + String(SyntaxAttributes) + u"><attributes/><elements>" + String(Elements) + u"</elements><types>";
    for (StringView T : {u"string", u"int", u"ID", u"IDREF"})
      Body += u"<simpleType name='" + B(T) + u"'><datatypeRef name='" + B(u"anySimpleType") + u"'/></simpleType>";
    Body += String(Types) + u"</types></syntax>";
    Syntax = SyntaxOf(U8(Body));
    Mappings->setNamespaceURIByPrefix(u"p", u"urn:p");
  }
  Ref<IyElement> Element(StringView Name) {
    return QueryOrRaise<IyElement>(
        CreateXMLSyntaxItem(XMLSyntaxNamedChild(Syntax->getGlobalElements(), u"element", Name), Mappings, Syntax));
  }
  Ref<TxXMLSyntax> Syntax;
  Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
};

// One walk from a global element into a text.
struct TyWalk {
  TyXMLFileGeneratorOptions Options;
  bool Comments = true;
  String Indent = u"  ";
  bool IsRoot = true;
  bool UseStartPoint = false;
  Int64 SizeLimit = MaxSampleCharacters;
  String Prefill;
  Ref<IyFastStringList> IDs = New<CyFastStringList>();

  String Run(TySyntax& S, StringView Name) {
    String Out;
    const Ref<CyStringOutputStream> Output = New<CyStringOutputStream>(Out);
    const Ref<IyTextOutputStream> Stream = New<CyTextOutputStream>(Output);
    Stream->Write(Prefill);
    const Ref<CyXMLFileGenerator> G = New<CyXMLFileGenerator>(Indent, S.Mappings, Options, Stream, Comments);
    G->SetSizeLimit(SizeLimit);
    G->WriteElement(S.Element(Name), IsRoot, u"", IDs, UseStartPoint);
    Output->Finish();
    return Out.substr(Prefill.size());
  }
};

TyXMLFileGeneratorOptions All() {
  TyXMLFileGeneratorOptions O;
  O.AddAttributeValues = avFirst;
  O.AddOptionalAttributes = true;
  O.AddElementValues = avFirst;
  O.AddOptionalElements = opYes;
  O.AddOptionalRepetitions = orYes;
  O.AddElementInChoice = ecFirst;
  O.AddAny = true;
  return O;
}

const String Complex(StringView Name, StringView Attributes, StringView Pattern, bool Elements = true) {
  return u"<complexType name='" + String(Name) + u"'><attributes>" + String(Attributes) +
         u"</attributes><model><complex" + (Elements ? u" elementsAllowed='true'" : u"") + u">" + String(Pattern) +
         u"</complex><simple/></model></complexType>";
}

// ---- Recursion and the caret ---------------------------------------------------------

TySyntax SelfRecursive() {
  return TySyntax(u"<element name='a' type='A'/><element name='o' type='" + B(u"string") + u"'/>",
                  Complex(u"A", u"",
                          u"<sequence><elementRef name='a'/><optional><elementRef name='o'/></optional>"
                          u"</sequence>"));
}

TEST(XMLFileGenerator, RecursionDepthPerDeclaration) {
  TySyntax S = SelfRecursive();
  TyWalk W;
  W.Options = All();
  W.Options.AddElementValues = avNone;
  EXPECT_EQ(
      W.Run(S, u"a"),
      u"<a>\r\n"
      u"  <!-- Generate only mandatory grandchildren here for a because max. recursion depth is reached (1) -->\r\n"
      u"  <a>\r\n"
      u"    <!-- Stop generation of a here because the current settings will lead to infinite recursion -->\r\n"
      u"  </a>\r\n"
      u"  <o></o>\r\n"
      u"</a>\r\n");
  W.Options.MaxRecursionDepth = 0;
  EXPECT_EQ(W.Run(S, u"a"),
            u"<!-- Generate only mandatory grandchildren here for a because max. recursion depth is reached (0) -->\r\n"
            u"<a>\r\n"
            u"  <!-- Stop generation of a here because the current settings will lead to infinite recursion -->\r\n"
            u"</a>\r\n");
  W.Options.MaxRecursionDepth = -1;
  EXPECT_EQ(W.Run(S, u"a"),
            u"<!-- Stop generation of a here because the current settings will lead to infinite recursion -->\r\n");
  // Without comments the limits still hold.
  W.Comments = false;
  W.Options.MaxRecursionDepth = 1;
  EXPECT_EQ(W.Run(S, u"a"), u"<a>\r\n  <a>\r\n  </a>\r\n  <o></o>\r\n</a>\r\n");
}

TEST(XMLFileGenerator, CaretMarkInEmptyContentAndFirstAttribute) {
  TySyntax S(u"<element name='e' type='E'/><element name='r' type='R'/>",
             Complex(u"E", u"", u"") +
                 Complex(u"R",
                         u"<attribute name='a' use='mandatory' type='" + B(u"string") +
                             u"'/><attribute name='b' use='mandatory' type='" + B(u"string") +
                             u"'/><attribute name='f' use='fixed' default='1' type='" + B(u"string") + u"'/>",
                         u"<elementRef name='e'/>"));
  TyWalk W;
  W.Indent = u"    ";
  W.UseStartPoint = true;
  EXPECT_EQ(W.Run(S, u"e"), u"<e>\r\n    |\r\n</e>\r\n");
  EXPECT_FALSE(W.UseStartPoint);
  // The first attribute without a fixed value takes the mark; the inner
  // element then writes no second one.
  W.UseStartPoint = true;
  EXPECT_EQ(W.Run(S, u"r"), u"<r a=\"|\" b=\"\" f=\"1\">\r\n    <e>\r\n    </e>\r\n</r>\r\n");
  W.UseStartPoint = false;
  EXPECT_EQ(W.Run(S, u"r"), u"<r a=\"\" b=\"\" f=\"1\">\r\n    <e>\r\n    </e>\r\n</r>\r\n");
}

// ---- Attributes and values ---------------------------------------------------------------

const String ValueTypes =
    u"<simpleType name='Colors'><enumeratedType><enumeration value='a'/><enumeration value='b'/>"
    u"<enumeration value='c'/></enumeratedType></simpleType>"
    u"<simpleType name='None'><enumeratedType/></simpleType>"
    u"<simpleType name='B1'><enumeratedType><enumeration value='b'/></enumeratedType></simpleType>"
    u"<simpleType name='A1'><enumeratedType><enumeration value='a'/></enumeratedType></simpleType>"
    u"<simpleType name='U'><unionType><member type='B1'/><member type='A1'/><member type='B1'/></unionType>"
    u"</simpleType>"
    u"<simpleType name='L'><listType><simpleType><datatypeRef name='" +
    B(u"int") +
    u"' minInclusive='7' maxInclusive='7'/></simpleType></listType></simpleType>"
    u"<simpleType name='{urn:p}Odd'><unknownType/></simpleType>"
    u"<simpleType name='Markup'><enumeratedType><enumeration value='x&lt;&quot;&amp;&apos;&gt;y'/>"
    u"</enumeratedType></simpleType>"
    // A quantified surrogate pair repeats its low half alone.
    u"<simpleType name='Lone'><datatypeRef name='" +
    B(u"string") +
    u"'><patterns><pattern value='&#x10000;{2}'/></patterns></datatypeRef></simpleType>"
    u"<simpleType name='Long'><datatypeRef name='" +
    B(u"string") + u"' minLength='6'/></simpleType>";

TySyntax ValueSyntax() {
  String Attributes;
  for (StringView T : {u"Colors", u"None", u"U", u"L", u"{urn:p}Odd", u"Markup", u"Lone"})
    Attributes += u"<attribute name='" + String(T == u"{urn:p}Odd" ? u"odd" : T) + u"' use='mandatory' type='" +
                  String(T) + u"'/>";
  return TySyntax(u"<element name='v' type='V'/><element name='t' type='Lone'/><element name='m' type='Markup'/>",
                  ValueTypes + Complex(u"V", Attributes, u"", false));
}

TEST(XMLFileGenerator, ValuesByOption) {
  TySyntax S = ValueSyntax();
  struct {
    TyAddValueOption Option;
    StringView Expected;
  } const Cases[] = {
      {avFirst,
       u"<v Colors=\"a\" L=\"7\" Lone=\"\" Markup=\"x&lt;&quot;&amp;&apos;&gt;y\" None=\"\" U=\"a\" "
       u"odd=\"DATATYPE {urn:p}Odd IS UNKNOWN\"/>\r\n"},
      {avLast,
       u"<v Colors=\"c\" L=\"7\" Lone=\"\" Markup=\"x&lt;&quot;&amp;&apos;&gt;y\" None=\"\" U=\"b\" "
       u"odd=\"DATATYPE {urn:p}Odd IS UNKNOWN\"/>\r\n"},
      {avTEST_ONLY,
       u"<v Colors=\"|a|b|c|\" L=\"7\" Lone=\"\" Markup=\"|x&lt;&quot;&amp;&apos;&gt;y|\" None=\"\" U=\"||a|||b||\" "
       u"odd=\"DATATYPE {urn:p}Odd IS UNKNOWN\"/>\r\n"},
      {avNone, u"<v Colors=\"\" L=\"\" Lone=\"\" Markup=\"\" None=\"\" U=\"\" odd=\"\"/>\r\n"},
  };
  for (const auto& C : Cases) {
    TyWalk W;
    W.Options.AddAttributeValues = C.Option;
    const String Out = W.Run(S, u"v");
    EXPECT_EQ(Out, C.Expected) << C.Option;
    EXPECT_TRUE(WellFormed(Out)) << U8(Out);
  }
  // avRandom draws from the process's generator: a fixed seed repeats it.
  TyWalk W;
  W.Options.AddAttributeValues = avRandom;
  setRandSeed(4);
  const String First = W.Run(S, u"v");
  setRandSeed(4);
  EXPECT_EQ(W.Run(S, u"v"), First);
  // An empty enumeration gets an empty value, not the caret mark; a value
  // XML cannot carry is left out, in text as in attributes.
  W.Options.AddAttributeValues = avFirst;
  W.UseStartPoint = true;
  EXPECT_NE(W.Run(S, u"v").find(u"Lone=\"|\""), String::npos);
  W.Options.AddElementValues = avFirst;
  EXPECT_EQ(W.Run(S, u"t"), u"<t></t>\r\n");
  EXPECT_EQ(W.Run(S, u"m"), u"<m>x&lt;\"&amp;'&gt;y</m>\r\n");
}

TEST(XMLFileGenerator, ValueWithoutNode) {
  TySyntax S = ValueSyntax();
  String Out;
  TyXMLFileGeneratorOptions O;
  O.AddAttributeValues = avLast;
  const Ref<IyXMLFileGenerator> G =
      New<CyXMLFileGenerator>(u"", S.Mappings, O, New<CyTextOutputStream>(New<CyStringOutputStream>(Out)), false);
  const Ref<IyFastStringList> IDs = New<CyFastStringList>();
  auto Type = [&](StringView Name) { return FindXMLSyntaxSimpleType(Name, S.Mappings, S.Syntax); };
  String Value;
  EXPECT_TRUE(G->GenerateSimpleTypeValue_TVX66_(nodeAttribute, Type(u"Long"), IDs, Value));
  EXPECT_EQ(Value, u"WHAT-WHAT");
  EXPECT_TRUE(G->GenerateSimpleTypeValue_TVX66_(nodeAttribute, Type(u"U"), IDs, Value));
  EXPECT_EQ(Value, u"b");
  // The element's option is avNone: nothing chosen.
  Value = u"kept";
  EXPECT_TRUE(G->GenerateSimpleTypeValue_TVX66_(nodeElement, Type(u"Colors"), IDs, Value));
  EXPECT_EQ(Value, u"kept");
  // No list case, and no value XML cannot carry.
  EXPECT_FALSE(G->GenerateSimpleTypeValue_TVX66_(nodeAttribute, Type(u"L"), IDs, Value));
  EXPECT_FALSE(G->GenerateSimpleTypeValue_TVX66_(nodeAttribute, Type(u"Lone"), IDs, Value));
  EXPECT_EQ(Value, u"");
}

TEST(XMLFileGenerator, FixedNamespaceDeclarationsOnTheRootOnly) {
  const String Attributes =
      u"<attribute name='xmlns' use='fixed' default='urn:d'/>"
      u"<attribute name='xmlns:p' use='fixed' default='urn:p'/>"
      u"<attribute name='f' use='fixed' default='a&lt;b'/>"
      u"<attribute name='bad&lt;name' use='fixed' default='1'/>";
  TySyntax S(u"<element name='r' type='R'/><element name='bad&amp;' type='R'/>",
             Complex(u"R", Attributes, u"<optional><elementRef name='r'/></optional>"));
  TyWalk W;
  W.Options.AddOptionalElements = opYes;
  W.Options.MaxRecursionDepth = 5;
  W.Comments = false;
  const String Out = W.Run(S, u"r");
  EXPECT_EQ(Occurrences(Out, u"xmlns=\"urn:d\" xmlns:p=\"urn:p\""), 1u) << U8(Out);
  EXPECT_EQ(Occurrences(Out, u"f=\"a&lt;b\""), 6u) << U8(Out);
  EXPECT_EQ(Occurrences(Out, u"bad"), 0u);
  EXPECT_TRUE(WellFormed(Out)) << U8(Out);
  // An element whose name is no XML name is left out.
  EXPECT_EQ(W.Run(S, u"bad&"), u"");
}

// ---- Particles -----------------------------------------------------------------------------

TEST(XMLFileGenerator, RepetitionCounts) {
  struct {
    Integer Min, Max, Preferred;
    TyOptionalElementOption Optional;
    TyOptionalRepetitionOption Repetition;
    size_t Expected;
  } const Cases[] = {
      {0, 1, 1, opYes, orNo, 1},  {0, 1, 1, opNo, orYes, 0},  {2, 5, 1, opNo, orNo, 2},   {0, -1, 1, opNo, orYes, 1},
      {0, -1, 1, opYes, orNo, 0}, {0, 3, 9, opNo, orYes, 3},  {4, -1, 9, opNo, orYes, 9}, {4, -1, 9, opNo, orNo, 9},
      {3, 5, 0, opNo, orNo, 3},   {0, 0, 5, opYes, orYes, 0}, {1, 3, 2, opNo, orNo, 2},
  };
  for (const auto& C : Cases) {
    TySyntax S(
        u"<element name='r' type='R'/><element name='x' type='" + B(u"string") + u"'/>",
        Complex(u"R", u"",
                FormatText(u"<repetition min='%d' max='%d'><elementRef name='x'/></repetition>", {C.Min, C.Max})));
    TyWalk W;
    W.Options.PreferredNumberOfRepeatingElements = C.Preferred;
    W.Options.AddOptionalElements = C.Optional;
    W.Options.AddOptionalRepetitions = C.Repetition;
    const String Out = W.Run(S, u"r");
    EXPECT_EQ(Occurrences(Out, u"<x>"), C.Expected) << C.Min << ".." << C.Max << " x" << C.Preferred;
    EXPECT_EQ(Occurrences(Out, u"SAME AS OPTIONAL"), C.Min == 0 && C.Max == 1 && C.Optional == opYes ? 1u : 0u);
  }
}

TEST(XMLFileGenerator, ChoicesAnyAndPreview) {
  const String X = B(u"string");
  TySyntax S(u"<element name='c' type='C'/><element name='e' type='E'/><element name='x1' type='" + X +
                 u"'/><element name='x2' type='" + X + u"'/><element name='x3' type='" + X + u"'/>",
             Complex(u"C", u"",
                     u"<sequence><choice><elementRef name='x1'/><elementRef name='x2'/><elementRef name='x3'/>"
                     u"</choice><any name=' ' excludeURI='urn:no--way' includeURI='##any'/></sequence>") +
                 Complex(u"E", u"", u"<choice/>"));
  struct {
    TyAddElementInChoiceOption Option;
    StringView Content;
  } const Cases[] = {
      {ecFirst, u"  <x1></x1>\r\n"},
      {ecLast, u"  <x3></x3>\r\n"},
      {ecNone, u""},
      {ecAll_INVALID,
       u"  <x1></x1>\r\n  <!-- Invalid XML was generated as requested by the user -->\r\n  <x2></x2>\r\n"
       u"  <!-- Invalid XML was generated as requested by the user -->\r\n  <x3></x3>\r\n"},
  };
  for (const auto& C : Cases) {
    TyWalk W;
    W.Options.AddElementInChoice = C.Option;
    EXPECT_EQ(W.Run(S, u"c"), u"<c>\r\n" + String(C.Content) + u"</c>\r\n") << C.Option;
    W.Options.AddAny = true;
    // A "--" from the syntax would end the comment early.
    const String WithAny = W.Run(S, u"c");
    EXPECT_NE(WithAny.find(u"  <!-- any(exclude=\"urn:no- way\" include=\"##any\") -->\r\n"), String::npos);
    EXPECT_TRUE(WellFormed(WithAny));
    EXPECT_EQ(W.Run(S, u"e"), u"<e>\r\n</e>\r\n");
  }
  // A preview starts an element at 10000 characters written, not at 10001.
  TyWalk W;
  W.Options.IsPreview = true;
  W.Prefill = String(10000, u' ');
  EXPECT_EQ(W.Run(S, u"x1"), u"<x1></x1>\r\n");
  W.Prefill += u' ';
  EXPECT_EQ(W.Run(S, u"x1"), u"");
}

// ---- Bounds on grammars that recurse without end ----------------------------------------

TEST(XMLFileGenerator, WalkIsBoundedWhateverTheGrammar) {
  // Two local declarations in a named type, each of that type: the depth
  // table stops each one, but the number of elements doubles per level.
  TySyntax S(u"<element name='t' type='T'/><element name='u' type='U'/>",
             Complex(u"T", u"", u"<sequence><element name='l' type='T'/><element name='r' type='T'/></sequence>") +
                 Complex(u"U", u"", u"<elementRef name='u'/>"));
  TyWalk W;
  W.Options.MaxRecursionDepth = 40;
  W.SizeLimit = 200000;
  const String Out = W.Run(S, u"t");
  EXPECT_LT(Out.size(), 200000u + 100000u);
  EXPECT_GT(Occurrences(Out, u"<!-- Stop generation of l here"), 0u);
  std::string Error;
  EXPECT_TRUE(WellFormed(Out, &Error)) << Error;
  // One declaration followed far deeper than any document nests.
  W.Options.MaxRecursionDepth = 1000000;
  const String Deep = W.Run(S, u"u");
  EXPECT_EQ(Occurrences(Deep, u"<u>"), size_t(MaxSampleNesting));
  EXPECT_EQ(Occurrences(Deep, u"<!-- Stop generation of u here"), 1u);
  EXPECT_TRUE(WellFormed(Deep));
  // A repetition asked for without end stops at the size limit.
  TySyntax R(u"<element name='r' type='R'/><element name='x' type='" + B(u"int") + u"'/>",
             Complex(u"R", u"", u"<repetition min='0' max='-1'><elementRef name='x'/></repetition>"));
  W.Options = All();
  W.Options.PreferredNumberOfRepeatingElements = 2147483647;
  W.SizeLimit = 50000;
  const String Many = W.Run(R, u"r");
  EXPECT_LT(Many.size(), 50200u);
  EXPECT_GT(Many.size(), 50000u);
  EXPECT_TRUE(WellFormed(Many));
}

TEST(XMLFileGenerator, DamageAndBadOptionsRaiseCatchableErrors) {
  TySyntax S(
      u"<element name='d' type='D'/><element name='c' type='C'/><element name='x' type='" + B(u"string") + u"'/>",
      Complex(u"D", u"", u"<simpleType><unknownType/></simpleType>") +
          Complex(u"C", u"", u"<choice><elementRef name='x'/></choice>"));
  TyWalk W;
  EXPECT_THROW(W.Run(S, u"d"), CyXMLSyntaxInvalidException);
  W.Options.AddElementInChoice = static_cast<TyAddElementInChoiceOption>(9);
  EXPECT_THROW(W.Run(S, u"c"), EAssertionFailed);
}

// ---- Entry points --------------------------------------------------------------------------

TEST(XMLSampleGeneration, EntryPointTexts) {
  TySyntax S(u"<element name='r' type='R'/><element name='s' type='" + B(u"int") +
                 u"'/><element name='sc' type='SC'/><element name='x' type='" + B(u"string") + u"'/>",
             Complex(u"R",
                     u"<attribute name='a' use='mandatory' type='" + B(u"string") +
                         u"'/><attribute name='b' use='mandatory' type='" + B(u"string") + u"'/>",
                     u"<sequence><elementRef name='x'/><elementRef name='r'/></sequence>") +
                 u"<complexType name='SC'><attributes/><model><complex/><simple type='" + B(u"int") +
                 u"'/></model></complexType>");
  const TyXMLFileGeneratorOptions Defaults = DefaultXMLFileGeneratorOptions();
  auto Nodes = [&](StringView Name, Ref<IXMLDOMNode>& ElementNode, Ref<IXMLDOMNode>& TypeNode) {
    ElementNode = XMLSyntaxNamedChild(S.Syntax->getGlobalElements(), u"element", Name);
    TypeNode = XMLSyntaxNamedChild(S.Syntax->getGlobalTypes(), u"complexType", u"R");
  };
  Ref<IXMLDOMNode> E, T;
  Nodes(u"r", E, T);
  String Text;
  GenerateSampleAttributes(S.Syntax, S.Mappings, Defaults, E, T, false, Text);
  EXPECT_EQ(Text, u" a=\"|\" b=\"\"");
  // The element itself is not counted: the first nested r is written in
  // full, the second with mandatory content only, a third is stopped. The
  // attributes text, written first, took the caret mark.
  GenerateSampleElementContent(S.Syntax, S.Mappings, Defaults, E, T, false, u"  ", u"\t", Text);
  EXPECT_EQ(Text,
            u"  <x></x>\r\n"
            u"  <r a=\"\" b=\"\">\r\n"
            u"  \t<x></x>\r\n"
            u"  \t<r a=\"\" b=\"\">\r\n"
            u"  \t\t<x></x>\r\n"
            u"  \t</r>\r\n"
            u"  </r>\r\n");
  GenerateSampleElementValue(S.Syntax, S.Mappings, Defaults, E, T, false, u"", u" ", Text);
  EXPECT_EQ(Occurrences(Text, u"|"), 0u);
  // Simple type and simple content.
  String Attributes, Content, Value;
  GenerateSampleRootElement(S.Syntax, Defaults, u"", u"", u"s", true, u"", u"", true, Attributes, Content, Value);
  EXPECT_EQ(Attributes + Content + Value, u"");
  TyXMLFileGeneratorOptions WithValues = Defaults;
  WithValues.AddElementValues = avFirst;
  GenerateSampleRootElement(S.Syntax, WithValues, u"", u"", u"s", true, u"", u"", true, Attributes, Content, Value);
  EXPECT_EQ(Value, u"42");
  GenerateSampleRootElement(S.Syntax, Defaults, u"", u"", u"sc", true, u"", u"", true, Attributes, Content, Value);
  EXPECT_EQ(Value, u"42");
  GenerateSampleRootElement(S.Syntax, Defaults, u"", u"urn:other", u"sc", true, u"", u"", true, Attributes, Content,
                            Value);
  EXPECT_EQ(Value, u"");
  // A syntax built from a DTD ignores the namespace.
  TySyntax DTD(
      u"<element name='sc' type='SC'/>",
      u"<complexType name='SC'><attributes/><model><complex/><simple type='" + B(u"int") + u"'/></model></complexType>",
      u"systemID='x.dtd'");
  GenerateSampleRootElement(DTD.Syntax, Defaults, u"", u"urn:other", u"sc", true, u"", u"", true, Attributes, Content,
                            Value);
  EXPECT_EQ(Value, u"42");
  // An undeclared name: three empty texts, no error.
  Attributes = Content = Value = u"x";
  GenerateSampleRootElement(S.Syntax, Defaults, u"", u"", u"nowhere", true, u"", u"", true, Attributes, Content, Value);
  EXPECT_EQ(Attributes + Content + Value, u"");
  // A damaged declaration: the cause travels with the error.
  TySyntax D(u"<element name='d' type='Missing'/>", u"");
  try {
    GenerateSampleRootElement(D.Syntax, Defaults, u"", u"", u"d", true, u"", u"", true, Attributes, Content, Value);
    ADD_FAILURE();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Cannot create sample XML");
    EXPECT_NE(E.FirstMessageW().find(u"Missing"), String::npos) << U8(E.FirstMessageW());
  }
}

// ---- Whole samples -----------------------------------------------------------------------

// The document the Generate Sample XML dialog builds from the three texts.
String Document(const Ref<IxXMLSyntax>& Syntax, StringView Prefix, StringView Local, const String& Attributes,
                const String& Content, const String& Value) {
  const String QName = Prefix.empty() ? String(Local) : String(Prefix) + u":" + String(Local);
  String Declarations;
  CyXMLSyntaxExpert::GetText(Syntax, Prefix, u" ", Declarations);
  String Doc = u"<" + QName + Declarations + Attributes + u">";
  Doc += Content.empty() ? CyXMLEscaper::EscapeText(Value) : u"\r\n" + Content;
  return Doc + u"</" + QName + u">";
}

struct TyOptionCase {
  const char* Name;
  TyXMLFileGeneratorOptions Options;
  bool Valid;  // all mandatory content is asked for
};

std::vector<TyOptionCase> OptionCases() {
  std::vector<TyOptionCase> Cases;
  TyXMLFileGeneratorOptions O = All();
  Cases.push_back({"everything", O, true});
  O.AddElementInChoice = ecLast;
  O.AddAttributeValues = O.AddElementValues = avLast;
  O.PreferredNumberOfRepeatingElements = 3;
  O.MaxRecursionDepth = 2;
  Cases.push_back({"last branches, three repetitions", O, true});
  O = All();
  O.AddOptionalElements = opNo;
  O.AddOptionalRepetitions = orNo;
  O.AddOptionalAttributes = false;
  Cases.push_back({"mandatory only", O, true});
  O.AddElementInChoice = ecRandom;
  O.AddAttributeValues = O.AddElementValues = avRandom;
  Cases.push_back({"random", O, true});
  Cases.push_back({"defaults", DefaultXMLFileGeneratorOptions(), false});
  O = All();
  O.AddElementInChoice = ecAll_INVALID;
  O.AddAttributeValues = O.AddElementValues = avTEST_ONLY;
  O.MaxRecursionDepth = 0;
  Cases.push_back({"every branch", O, false});
  O.IsPreview = true;
  O.MaxRecursionDepth = 3;
  Cases.push_back({"preview", O, false});
  return Cases;
}

std::string ReadGolden(const char* Name) {
  std::ifstream In(std::filesystem::path(TAVRIX_SYNTAX_GOLDEN) / Name, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

TEST(XMLSampleGeneration, GoldenSyntaxesGiveWellFormedSamples) {
  struct {
    const char* File;
    StringView Prefix, Namespace;
  } const Files[] = {
      {"dtd-order.syn", u"", u""}, {"xsd-shop.syn", u"s", u"urn:shop"}, {"inferred.syn", u"i", u"urn:inferred"}};
  for (const auto& F : Files) {
    const Ref<TxXMLSyntax> Syntax = SyntaxOf(ReadGolden(F.File));
    ASSERT_TRUE(Syntax->getIsValid()) << F.File;
    const Ref<IXMLDOMNodeList> Elements = Syntax->getGlobalElements()->Get_childNodes();
    for (Integer I = 0; I < Elements->Get_length(); ++I) {
      String Local = XMLSyntaxNodeAttribute(Elements->Get_item(I), u"name");
      if (const size_t Brace = Local.find(u'}'); Brace != String::npos) Local = Local.substr(Brace + 1);
      for (const TyOptionCase& C : OptionCases()) {
        for (bool UseStartPoint : {false, true}) {
          setRandSeed(7);
          String Attributes, Content, Value;
          GenerateSampleRootElement(Syntax, C.Options, F.Prefix, F.Namespace, Local, true, u"", u"  ", UseStartPoint,
                                    Attributes, Content, Value);
          const String Doc = Document(Syntax, F.Prefix, Local, Attributes, Content, Value);
          std::string Error;
          EXPECT_TRUE(WellFormed(Doc, &Error)) << F.File << " " << U8(Local) << " " << C.Name << ": " << Error << "\n"
                                               << U8(Doc);
          // A fixed seed repeats the sample.
          setRandSeed(7);
          String Again, Unused1, Unused2;
          GenerateSampleRootElement(Syntax, C.Options, F.Prefix, F.Namespace, Local, true, u"", u"  ", UseStartPoint,
                                    Unused1, Again, Unused2);
          EXPECT_EQ(Again, Content);
        }
      }
    }
  }
}

// A document grammar whose blocks recurse through a model group and a
// substitution group: sections hold blocks, a block is a paragraph or a
// section.
const char* const DocSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="urn:doc"
    targetNamespace="urn:doc" elementFormDefault="qualified">
  <xs:element name="doc">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="title" type="xs:string"/>
        <xs:group ref="blocks"/>
        <xs:element name="meta" type="Meta" minOccurs="0"/>
      </xs:sequence>
      <xs:attribute name="id" type="xs:ID" use="required"/>
      <xs:attribute name="lang" type="xs:language"/>
      <xs:attribute name="version" type="xs:decimal" fixed="1.0"/>
    </xs:complexType>
  </xs:element>
  <xs:group name="blocks">
    <xs:sequence>
      <xs:element ref="block" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:group>
  <xs:element name="block" type="Block" abstract="true"/>
  <xs:element name="para" type="Para" substitutionGroup="block"/>
  <xs:element name="section" type="Section" substitutionGroup="block"/>
  <xs:complexType name="Block">
    <xs:attribute name="ref" type="xs:IDREF"/>
  </xs:complexType>
  <xs:complexType name="Para">
    <xs:complexContent>
      <xs:extension base="Block">
        <xs:choice>
          <xs:element name="text" type="Text"/>
          <xs:element name="code" type="Code" minOccurs="2" maxOccurs="4"/>
        </xs:choice>
      </xs:extension>
    </xs:complexContent>
  </xs:complexType>
  <xs:complexType name="Section">
    <xs:complexContent>
      <xs:extension base="Block">
        <xs:sequence>
          <xs:element name="heading" type="Code"/>
          <xs:group ref="blocks" minOccurs="0"/>
        </xs:sequence>
        <xs:attribute name="level" type="Level" use="required"/>
        <xs:attribute name="kind" type="Kind"/>
      </xs:extension>
    </xs:complexContent>
  </xs:complexType>
  <xs:complexType name="Text">
    <xs:simpleContent>
      <xs:extension base="xs:string">
        <xs:attribute name="size" type="Sizes"/>
      </xs:extension>
    </xs:simpleContent>
  </xs:complexType>
  <xs:complexType name="Meta">
    <xs:sequence>
      <xs:element name="date" type="xs:date"/>
      <xs:element name="count" type="xs:nonNegativeInteger"/>
      <xs:element name="tags" type="Tags"/>
    </xs:sequence>
  </xs:complexType>
  <xs:simpleType name="Code">
    <xs:restriction base="xs:token">
      <xs:pattern value="[A-Z]{3}\d{2}"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="Level">
    <xs:restriction base="xs:int">
      <xs:minInclusive value="1"/>
      <xs:maxInclusive value="6"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="Kind">
    <xs:restriction base="xs:string">
      <xs:enumeration value="intro"/>
      <xs:enumeration value="body &amp; more"/>
      <xs:enumeration value="&lt;end&gt;"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="Sizes">
    <xs:union memberTypes="Level Kind"/>
  </xs:simpleType>
  <xs:simpleType name="Tags">
    <xs:list itemType="xs:NMTOKEN"/>
  </xs:simpleType>
</xs:schema>)";

// The syntax a converter writes for the schema above: groups inlined,
// the substitution group as the writer expands it.
Ref<TxXMLSyntax> DocSyntax() {
  auto Blob = New<CyBlobByMemory>();
  const String NS = u"{urn:doc}";
  auto W = New<TxXMLSyntaxWriter>(Blob, nullptr, u"22.20261213", u"urn:doc", u"http://example.org/doc.xsd", u"",
                                  swXMLSchema);
  W->CreateNamespace(u"urn:doc");
  W->CreateNamespacePrefix(u"urn:doc", u"d");
  auto Nothing = New<CyFastStringDictionary>();
  auto Patterns = New<CyFastStringDictionary>();
  Patterns->Insert(String(u"[A-Z]{3}\\d{2}"));
  W->CreateSimpleTypeDatatypeRef(W->getTypes(), NS + u"Code", B(u"token"), u"-1", u"-1", u"-1", u"", u"", u"", u"", u"",
                                 u"", Patterns);
  W->CreateSimpleTypeDatatypeRef(W->getTypes(), NS + u"Level", B(u"int"), u"-1", u"-1", u"-1", u"", u"1", u"", u"6",
                                 u"", u"", Nothing);
  const auto Kinds = New<CyFastStringDictionary>();
  for (StringView K : {u"intro", u"body & more", u"<end>"}) Kinds->Insert(String(K));
  W->CreateSimpleTypeEnumerated(W->getTypes(), NS + u"Kind", Kinds);
  const TyNode Union = W->CreateSimpleTypeUnion(W->getTypes(), NS + u"Sizes");
  W->CreateSimpleTypeUnionMember(Union, NS + u"Level");
  W->CreateSimpleTypeUnionMember(Union, NS + u"Kind");
  const TyNode List = W->CreateSimpleTypeList(W->getTypes(), NS + u"Tags");
  W->CreateSimpleTypeDatatypeRef(List, u"", B(u"NMTOKEN"), u"-1", u"-1", u"-1", u"", u"", u"", u"", u"", u"", Nothing);
  auto Model = [](const TyNode& Type) { return AsXMLSyntaxElement(Type)->Children()[1]->Children()[0]; };
  auto Attributes = [](const TyNode& Type) { return TyNode(AsXMLSyntaxElement(Type)->Children()[0]); };
  auto Blocks = [&](const TyNode& Context) { W->CreateElementRef(W->CreateRepetition(Context, 1, -1), NS + u"block"); };
  // doc
  const TyNode Doc = W->CreateElement(W->getElements(), NS + u"doc", u"", u"");
  const TyNode DocType = W->CreateComplexType(Doc, false, false, u"", true);
  const TyNode DocSeq = W->CreateGroup(Model(DocType), u"sequence");
  W->CreateElement(DocSeq, NS + u"title", B(u"string"), u"");
  Blocks(DocSeq);
  W->CreateElement(W->CreateGroup(DocSeq, u"optional"), NS + u"meta", NS + u"Meta", u"");
  W->CreateAttribute(Attributes(DocType), u"id", u"mandatory", B(u"ID"), u"");
  W->CreateAttribute(Attributes(DocType), u"lang", u"optional", B(u"language"), u"");
  W->CreateAttribute(Attributes(DocType), u"version", u"fixed", B(u"decimal"), u"1.0");
  // blocks
  W->CreateElement(W->getElements(), NS + u"block", NS + u"Block", u"");
  W->CreateElement(W->getElements(), NS + u"para", NS + u"Para", u"");
  W->CreateElement(W->getElements(), NS + u"section", NS + u"Section", u"");
  W->AddAbstractElement(NS + u"block");
  W->AddElementSubstitute(NS + u"block", NS + u"para");
  W->AddElementSubstitute(NS + u"block", NS + u"section");
  const TyNode Block = W->CreateComplexType(W->getTypes(), true, false, NS + u"Block", false);
  W->CreateAttribute(Attributes(Block), u"ref", u"optional", B(u"IDREF"), u"");
  const TyNode Para = W->CreateComplexType(W->getTypes(), false, false, NS + u"Para", false);
  W->CreateAttribute(Attributes(Para), u"ref", u"optional", B(u"IDREF"), u"");
  const TyNode ParaChoice = W->CreateGroup(Model(Para), u"choice");
  W->CreateElement(ParaChoice, NS + u"text", NS + u"Text", u"");
  W->CreateElement(W->CreateRepetition(ParaChoice, 2, 4), NS + u"code", NS + u"Code", u"");
  const TyNode Section = W->CreateComplexType(W->getTypes(), false, false, NS + u"Section", false);
  W->CreateAttribute(Attributes(Section), u"ref", u"optional", B(u"IDREF"), u"");
  W->CreateAttribute(Attributes(Section), u"level", u"mandatory", NS + u"Level", u"");
  W->CreateAttribute(Attributes(Section), u"kind", u"optional", NS + u"Kind", u"");
  const TyNode SectionSeq = W->CreateGroup(Model(Section), u"sequence");
  W->CreateElement(SectionSeq, NS + u"heading", NS + u"Code", u"");
  Blocks(W->CreateGroup(SectionSeq, u"optional"));
  const TyNode Text = W->CreateComplexType(W->getTypes(), true, false, NS + u"Text", false);
  W->CreateTypeRef(AsXMLSyntaxElement(Text)->Children()[1]->Children()[1], B(u"string"));
  W->CreateAttribute(Attributes(Text), u"size", u"optional", NS + u"Sizes", u"");
  const TyNode Meta = W->CreateComplexType(W->getTypes(), false, false, NS + u"Meta", false);
  const TyNode MetaSeq = W->CreateGroup(Model(Meta), u"sequence");
  W->CreateElement(MetaSeq, NS + u"date", B(u"date"), u"");
  W->CreateElement(MetaSeq, NS + u"count", B(u"nonNegativeInteger"), u"");
  W->CreateElement(MetaSeq, NS + u"tags", NS + u"Tags", u"");
  W->Flush();
  return SyntaxOf(Blob->Data());
}

TEST(XMLSampleGeneration, RecursiveSchemaSamplesAreValid) {
  const Ref<TxXMLSyntax> Syntax = DocSyntax();
  ASSERT_TRUE(Syntax->getIsValid());
  const Ref<IXMLDOMDocument2> SchemaDoc = LoadSyntaxDocument(UTF8ToCharStrict(DocSchema));
  ASSERT_TRUE(SchemaDoc);
  const Ref<IXMLDOMSchemaCollection2> Schemas = XMLEngine()->CreateSchemaCache();
  Schemas->add(u"urn:doc", Ref<IyObject>(SchemaDoc));
  for (const TyOptionCase& C : OptionCases()) {
    for (Integer Seed : {1, 2, 3}) {
      setRandSeed(Seed);
      String Attributes, Content, Value;
      GenerateSampleRootElement(Syntax, C.Options, u"d", u"urn:doc", u"doc", true, u"", u"  ", false, Attributes,
                                Content, Value);
      const String Text = Document(Syntax, u"d", u"doc", Attributes, Content, Value);
      std::string Error;
      ASSERT_TRUE(WellFormed(Text, &Error)) << C.Name << ": " << Error << "\n" << U8(Text);
      const Ref<IXMLDOMDocument2> Doc = XMLEngine()->CreateDocument(false);
      Doc->Set_async(false);
      Doc->Set_validateOnParse(true);
      Doc->_Set_schemas(Ref<IyObject>(Schemas));
      const bool Valid = Doc->loadXML(Text);
      if (C.Valid) {
        EXPECT_TRUE(Valid) << C.Name << ": " << U8(Doc->Get_parseError()->Get_reason()) << "\n" << U8(Text);
      }
      // The defaults write no branch of a choice, so no block: invalid.
      if (C.Options.AddElementInChoice == ecNone) {
        EXPECT_FALSE(Valid);
      }
      if (getenv("TAVRIX_SHOW_SAMPLES")) std::cerr << C.Name << ":\n" << U8(Text) << "\n";
      // Recursion through the substitution group ends at the depth limit.
      if (C.Options.AddOptionalElements == opYes && C.Options.AddElementInChoice == ecLast) {
        EXPECT_NE(Text.find(u"<d:section"), String::npos) << C.Name;
      }
    }
  }
}

}  // namespace
