// The shared completion routines over small syntax documents and over the
// scanner states an XML editor keeps for its lines.
#include <gtest/gtest.h>

#include "Completion/XMLCompletionRoutines_y.h"
#include "CompletionSupport.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLSyntax/XMLSyntax_xT.h"

namespace {

// Tests the shared completion helpers: prefix matching, child lookup, simple type resolution,
// enumerations, tag name colouring and line indentation. The tests that need a syntax each parse
// the same grammar text into a TxXMLSyntax of their own, take nodes or type items from it and
// flatten the resulting dictionary into one comma-joined string, so a single comparison covers
// order and duplicates. The indentation test uses no grammar; it loads a document into an editor
// and passes its text items and a separate parser to the routine, line by line.
Ref<TxXMLSyntax> RoutinesSyntax(StringView Body) {
  const std::string Bytes = CharToUTF8Lenient(String(u"<syntax>") + String(Body) + u"</syntax>");
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  Blob->Append(Bytes.data(), static_cast<Int64>(Bytes.size()));
  return New<TxXMLSyntax>(Ref<IyBlob>(Blob));
}

// The order of the types matters to the tests. "Mixed" is reached as the third child of the types,
// and "S" must stay the first complexType. The values b, a, b are unsorted and repeated on
// purpose, so that a sorted list without duplicates can be told from a plain copy.
const StringView RoutinesGrammar =
    u"<elements><element name='e' type='S'><attributes>"
    u"<attribute name='quoted' type=\"{urn:x}it's\"/>"
    u"<attribute name='inline'><simpleType><enumeratedType><enumeration value='z'/></enumeratedType>"
    u"</simpleType></attribute>"
    u"<attribute name='untyped'/><attribute name='empty' type=''/><attribute name='lost' type='Nowhere'/>"
    u"</attributes></element></elements>"
    u"<types>"
    u"<simpleType name=\"{urn:x}it's\"><enumeratedType><enumeration value='b'/><enumeration value='a'/>"
    u"<enumeration value='b'/></enumeratedType></simpleType>"
    u"<simpleType name='Colors'><enumeratedType><enumeration value='red'/><enumeration value='green'/>"
    u"</enumeratedType></simpleType>"
    u"<simpleType name='Mixed'><unionType><member type='Colors'/></unionType></simpleType>"
    u"<complexType name='S'><attributes/><model><complex/><simple type='Colors'/></model></complexType>"
    u"<complexType name='Elements'><attributes/><model><complex elementsAllowed='true'/><simple/></model>"
    u"</complexType>"
    u"</types>";

// An empty dictionary gives an empty string, which is what u"" stands for in the tables below. A
// dictionary holding one empty value would look the same.
String Values(const Ref<IyFastStringDictionary>& D) {
  String R;
  for (Integer I = 0; I < D->getCount(); ++I) R += (I ? u"," : u"") + D->getValues(I);
  return R;
}

TEST(XMLCompletionRoutines, TypedPrefixAndChildByName) {
  // Case is ignored in both directions, but the match is anchored at the start: "ar" occurs inside
  // "para" and still fails. An empty prefix matches even an empty candidate.
  struct Row {
    const char16_t *Candidate, *Prefix;
    bool Want;
  } const Rows[] = {
      {u"para", u"", true},       {u"para", u"PA", true},  {u"Para", u"para", true},
      {u"para", u"paras", false}, {u"para", u"ar", false}, {u"", u"", true},
  };
  // R has to be a reference into Rows, because the row number comes from subtracting addresses.
  for (const Row& R : Rows) EXPECT_EQ(MatchesTypedPrefix(R.Candidate, R.Prefix), R.Want) << "row " << (&R - Rows);

  const Ref<TxXMLSyntax> S = RoutinesSyntax(RoutinesGrammar);
  const Ref<IXMLDOMNode> Types = S->getGlobalTypes();
  const Ref<IXMLDOMNode> First = FindChildNodeByName(Types, u"complexType");
  ASSERT_TRUE(First);
  EXPECT_EQ(DOMVariantToStr(Query<IXMLDOMElement>(First)->getAttribute(u"name")), u"S") << "the first in order";
  EXPECT_FALSE(FindChildNodeByName(Types, u"ComplexType")) << "names compare exactly";
  EXPECT_FALSE(FindChildNodeByName(nullptr, u"simpleType"));
}

TEST(XMLCompletionRoutines, SimpleTypeOfAnAttributeComparesNamesAsText) {
  const Ref<TxXMLSyntax> S = RoutinesSyntax(RoutinesGrammar);
  // A missing element makes the inner call return null, which the outer call passes on as null, so
  // the one assertion below covers both steps.
  const Ref<IXMLDOMNode> Attributes =
      FindChildNodeByName(FindChildNodeByName(S->getGlobalElements(), u"element"), u"attributes");
  ASSERT_TRUE(Attributes);
  // Gives null for a name the grammar lacks, so the names used below must be spelled as they are
  // there.
  auto Attribute = [&](StringView Name) -> Ref<IXMLDOMNode> {
    for (Ref<IXMLDOMNode> C = Attributes->Get_firstChild(); C; C = C->Get_nextSibling())
      if (DOMVariantToStr(Query<IXMLDOMElement>(C)->getAttribute(u"name")) == Name) return C;
    return nullptr;
  };
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  // A quote in the type's name finds the type, raising nothing.
  const Ref<IXMLDOMNode> Quoted = FindSimpleTypeOfAttribute(S, Attribute(u"quoted"));
  ASSERT_TRUE(Quoted);
  EXPECT_EQ(Values(GetSimpleTypeEnumerations(Quoted, M, S)), u"a,b") << "sorted, each value once";
  // This attribute has no type name; its simpleType is written as its child.
  const Ref<IXMLDOMNode> Inline = FindSimpleTypeOfAttribute(S, Attribute(u"inline"));
  ASSERT_TRUE(Inline);
  EXPECT_EQ(Values(GetSimpleTypeEnumerations(Inline, M, S)), u"z");
  // Three ways to end up without a type: no type attribute, an empty one, and a name that no
  // global type bears.
  for (StringView Name : {u"untyped", u"empty", u"lost"})
    EXPECT_FALSE(FindSimpleTypeOfAttribute(S, Attribute(Name))) << CharToUTF8Lenient(String(Name));
  // Not an enumerated type: an empty dictionary.
  const Ref<IXMLDOMNode> Union = S->getGlobalTypes()->Get_firstChild()->Get_nextSibling()->Get_nextSibling();
  // The union's member Colors has two values, yet the count is 0: members are not followed.
  EXPECT_EQ(GetSimpleTypeEnumerations(Union, M, S)->getCount(), 0);
  EXPECT_EQ(GetSimpleTypeEnumerations(nullptr, M, S)->getCount(), 0);
}

TEST(XMLCompletionRoutines, EnumerationsOfTypeItems) {
  const Ref<TxXMLSyntax> S = RoutinesSyntax(RoutinesGrammar);
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  struct Row {
    const char16_t* Name;
    const char16_t* Want;
  } const Rows[] = {
      {u"Colors", u"green,red"},  // enumerated simple type
      {u"S", u"green,red"},       // complex type with simple content
      {u"Mixed", u""},            // unions are not looked into
      {u"Elements", u""},         // element content
  };
  for (const Row& R : Rows) {
    const Ref<IyType> T = FindXMLSyntaxType(R.Name, M, S);
    // Without this check a type that was not found would pass as "no values" in the last two rows,
    // since a null type also gives an empty dictionary.
    ASSERT_TRUE(T) << CharToUTF8Lenient(R.Name);
    EXPECT_EQ(Values(CollectEnumerations(T)), R.Want) << CharToUTF8Lenient(R.Name);
  }
  EXPECT_EQ(CollectEnumerations(nullptr)->getCount(), 0);
}

TEST(XMLCompletionRoutines, ElementNameColoring) {
  EXPECT_EQ(GetElementNameColoring(u"db:para"), GetXMLColoring()->getStartTagNameWithPrefix());
  // The slash of an end tag does not count as part of the name; only the prefix decides the
  // colouring.
  EXPECT_EQ(GetElementNameColoring(u"/db:para"), GetXMLColoring()->getStartTagNameWithPrefix());
  EXPECT_EQ(GetElementNameColoring(u"para"), GetXMLColoring()->getStartTagNameWithoutPrefix());
}

TEST(XMLCompletionRoutines, IndentationOfALine) {
  Ref<TxEditor> E = MakeCompletionEditor(
      u"<r\n"              // 1
      u"   x='1'>\n"       // 2 continues the start tag with an attribute
      u"  <b>\n"           // 3
      u"t <c/>\n"          // 4 a start tag after text
      u"  <!-- open\n"     // 5
      u"  body -->\n"      // 6 inside a comment
      u"   \n"             // 7 blanks only
      u"  </b>\n"          // 8
      u"\t<?pi x?></r>\n"  // 9 a processing instruction
      u"    \n");          // 10 blanks after the root
  ASSERT_EQ(E->getFiletypeID(), idXML);
  const Ref<IxXMLParser> P = New<TxXMLParser>();
  struct Row {
    Integer Line;
    bool IndentText, Want;
    Integer Column;
  } const Rows[] = {
      {1, false, true, 1}, {2, false, true, 4},   {3, false, true, 3}, {4, false, false, 1},
      {5, false, true, 3}, {6, false, false, 3},  {7, true, true, 1},  {7, false, false, 1},
      {8, false, true, 3}, {9, false, false, -1}, {10, true, true, 1},
  };
  for (const Row& R : Rows) {
    // No row expects column 0, so a column the routine failed to set shows up as a mismatch.
    Integer Column = 0, Nesting = 0;
    EXPECT_EQ(FindXMLIndentationOfLine(E->getTextItems(), P, R.Line, R.IndentText, Column, Nesting), R.Want)
        << "line " << R.Line;
    EXPECT_EQ(Column, R.Column) << "line " << R.Line;
    if (R.Column == -1) {
      EXPECT_EQ(Nesting, -1) << "line " << R.Line;
    }
  }
  // An attribute name continuing a start tag: one more than the scanner's
  // delta on that line (none before it).
  Integer C2 = 0, N2 = 0;
  FindXMLIndentationOfLine(E->getTextItems(), P, 2, false, C2, N2);
  EXPECT_EQ(N2, 1);
  Integer C = 0, N = 0;
  // A line number far past the end is refused, and the column is set to -1 rather than left at 0.
  EXPECT_FALSE(FindXMLIndentationOfLine(E->getTextItems(), P, 99, true, C, N));
  EXPECT_EQ(C, -1);
}

}  // namespace
