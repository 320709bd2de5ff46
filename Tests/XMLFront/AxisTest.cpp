// The preceding-element axis at the caret and its items: which nodes each
// level holds for the level controls and sibling kinds, on real documents.
#include <string>

#include "UATestSupport.h"
#include "XMLFront/XMLUAEditorHelper_y.h"

namespace {

// "r | c b a": the levels from the document level down, item 0 first.
std::string AxisText(const Ref<IyXMLUAAxis>& Axis) {
  std::string R;
  for (Integer K = 0; K < Axis->getCount(); ++K) {
    if (K > 0) R += " |";
    const Ref<IyXMLUAAxisLevel> Level = Axis->getItems(K);
    for (Integer J = 0; J < Level->getCount(); ++J)
      R += (K == 0 && J == 0 ? "" : " ") + A(Level->getItems(J)->getQName());
  }
  return R;
}

struct TyAxisCase {
  const char* Text;
  TyLevelControl LevelControl;
  bool UseSiblings;  // every optional sibling kind on or off
  const char* Expected;
};

}  // namespace

TEST(Axis, PrecedingElementsWithCurrent) {
  constexpr TyLevelControl All = lcAllLevelsAllSiblings, Single = lcSingleLevelAllSiblings,
                           Previous = lcSingleLevelPreviousSiblingOnly;
  const TyAxisCase Cases[] = {
      {"<r><a/><b/>\n<c|/>\n</r>", All, true, "r | c b a"},
      // The contents of preceding siblings are passed over, on this line and
      // on the lines above.
      {"<r><a><x/></a><c|/></r>", All, true, "r | c a"},
      {"<r>\n<a>\n<x/>\n<y></y>\n</a>\n<c|/>\n</r>", All, true, "r | c a"},
      {"<r>\n<a>\n<x>|</x>\n</a>\n</r>", All, true, "r | a | x"},
      // The first node is taken whatever its kind; later ones by kind.
      {"<r><a/>x|y</r>", All, false, "r | #text a"},
      {"<r><a/>t<!--c--><?p?><![CDATA[d]]>&#160;<b|/></r>", All, true, "r | b #160 #cdata-section p #comment #text a"},
      {"<r><a/>t<!--c--><?p?><![CDATA[d]]>&#160;<b|/></r>", All, false, "r | b a"},
      {"<!-- c -->\n<root|>", All, true, "root #comment"},
      {"<?xml-stylesheet href='s'?><?xml-model href='m'?><r|/>", All, false, "r xml-model xml-stylesheet"},
      // The single-level modes keep the caret's level only.
      {"<p><x/><r|>", Single, true, "r x"},
      {"<p><w/><x/><r|>", Previous, true, "r x"},
      {"<p><r|>", Previous, true, "r"},
      {"<p>\n<w/>\n<x/>\n<r|>", Previous, true, "r x"},
      // The XML declaration is never taken.
      {"<?xml vers|ion='1.0'?>", All, true, ""},
      {"<?xml version='1.0'?>\n<r|/>", All, true, "r"},
      // Unbalanced and empty text.
      {"</x></y><a|/>", All, true, "a"},
      {"</x>\n</y>\n<a>\n<b|/>", All, true, "a | b"},
      {"<a><b><c>|", All, true, "a | b | c"},
      {"</a></b>|", All, true, ""},
      {"|", All, true, ""},
  };
  for (const TyAxisCase& C : Cases) {
    Integer Line, Column;
    const TyUADocument D = LoadAtCaret(C.Text, Line, Column);
    Ref<IyXMLUAAxis> Axis;
    New<CyXMLUAEditorHelper>(C.LevelControl, D.TextItems, C.UseSiblings, C.UseSiblings, C.UseSiblings, C.UseSiblings,
                             C.UseSiblings, C.UseSiblings, D.XMLParser)
        ->GetAxisPrecedingElementsWithCurrent_FASTER_(Column, Line, Axis);
    EXPECT_EQ(AxisText(Axis), C.Expected) << C.Text;
  }
}

TEST(Axis, CaretOutsideTheTextOrItsLine) {
  const TyUADocument D = LoadUADocument(u"<r>\n<a/>\n</r>");
  const Ref<IyXMLUAEditorHelper> H =
      New<CyXMLUAEditorHelper>(lcAllLevelsAllSiblings, D.TextItems, true, true, true, true, true, true, D.XMLParser);
  // Line, column and axis: a line outside the text has no node; a column
  // before the line is its head, one beyond it its end.
  const struct {
    Integer Line, Column;
    const char* Expected;
  } Cases[] = {{4, 1, ""}, {0, 1, ""}, {-1, 1, ""}, {1, 0, "r"}, {1, -5, "r"}, {2, 2, "r | a"}, {2, 99, "r"}};
  for (const auto& C : Cases) {
    Ref<IyXMLUAAxis> Axis;
    H->GetAxisPrecedingElementsWithCurrent_FASTER_(C.Column, C.Line, Axis);
    ASSERT_TRUE(Axis);
    EXPECT_EQ(AxisText(Axis), C.Expected) << C.Line << "," << C.Column;
  }
}

TEST(Axis, ItemsSplitTheirNames) {
  const struct {
    const char* QName;
    const char* Prefix;
    const char* LocalName;
  } Cases[] = {{"xsl:template", "xsl", "template"},
               {"template", "", "template"},
               {"", "", ""},
               {":a", "", "a"},
               {"p:", "p", ""}};
  for (const auto& C : Cases) {
    const Ref<IyXMLUAFrontAxisItem> Item = New<CyXMLUAFrontAxisItem>(U(C.QName), xmlTypeELEMENT);
    EXPECT_EQ(A(Item->getPrefix()), C.Prefix) << C.QName;
    EXPECT_EQ(A(Item->getLocalName()), C.LocalName) << C.QName;
    EXPECT_EQ(A(Item->getQName()), C.QName);
    EXPECT_EQ(Item->getType_(), xmlTypeELEMENT);
  }
  const Ref<IyXMLUAFrontAxisItem> Bad = New<CyXMLUAFrontAxisItem>(u"a:b:c", xmlTypeELEMENT);
  EXPECT_THROW(Bad->getPrefix(), QuillException);
  EXPECT_THROW(Bad->getLocalName(), QuillException);
}

TEST(Axis, GroupsConvertToNodeTypes) {
  namespace G = XMLParserGroup;
  const std::pair<Integer, TxXMLType> Cases[] = {{G::CDATA, xmlTypeCDATA},
                                                 {G::COMMENT, xmlTypeCOMMENT},
                                                 {G::ELEMENT_OPEN, xmlTypeELEMENT},
                                                 {G::PI, xmlTypePI},
                                                 {G::REF_ENTITY, xmlTypeREF_ENTITY},
                                                 {G::TEXT, xmlTypeTEXT},
                                                 {G::XML, xmlTypeXML_DECLARATION},
                                                 {G::XMLModel, xmlTypeXML_MODEL},
                                                 {G::XMLStylesheet, xmlTypeXML_STYLESHEET}};
  for (const auto& [Group, Type] : Cases) EXPECT_EQ(XMLParserGroupToXMLType(Group), Type) << Group;
  for (Integer Group : {0, 1, 4, 12, 14, 17, 22}) EXPECT_THROW(XMLParserGroupToXMLType(Group), EAssertionFailed);
}
