// The head information of the node at a position, on the documents of the
// editor's worked examples.
#include <string>

#include "UATestSupport.h"
#include "XMLFront/XMLFront12_y.h"

namespace {

std::string XMLFront12Pos(const Ref<IyXMLFrontPosition11>& P) {
  return P ? std::to_string(P->getLine()) + ":" + std::to_string(P->getLinepos()) : "nil";
}

// "head tail type" for GetHeadInfo, "head extra tail type" for the extended
// form, at the caret "|".
std::string Info(const char* XMLFront12Text, bool Extra = false) {
  Integer Line, Column;
  const TyUADocument D = LoadAtCaret(XMLFront12Text, Line, Column);
  Ref<IyXMLFrontPosition11> Head, HeadExtra, Tail;
  TxXMLType Type = xmlTypeINVALID;
  const Ref<IyXMLFrontPosition11> At = New<CyXMLFrontPosition11>(Line, Column);
  if (!Extra) {
    New<CyXMLFront12>(D.TextItems)->GetHeadInfo(At, Head, Tail, Type);
    return XMLFront12Pos(Head) + " " + XMLFront12Pos(Tail) + " " + std::to_string(Type);
  }
  New<CyXMLFront12>(D.TextItems)->GetHeadInfoExtra(At, Head, HeadExtra, Tail, Type);
  return XMLFront12Pos(Head) + " " + XMLFront12Pos(HeadExtra) + " " + XMLFront12Pos(Tail) + " " + std::to_string(Type);
}

const std::string Element = std::to_string(xmlTypeELEMENT), Comment = std::to_string(xmlTypeCOMMENT),
                  XMLFront12Text = std::to_string(xmlTypeTEXT), Invalid = std::to_string(xmlTypeINVALID);

TEST(XMLFront12, StartTagsAndWholeElements) {
  const char* Doc = "<r>\n  <a x=\"|1\">\n    <b/>\n  </a>\n</r>";
  EXPECT_EQ(Info(Doc), "2:3 2:12 " + Element);
  EXPECT_EQ(Info(Doc, true), "2:3 2:12 4:7 " + Element);
  EXPECT_EQ(Info("<r><b|/></r>", true), "1:4 1:8 1:8 " + Element);
}

TEST(XMLFront12, CommentsAndInstructions) {
  EXPECT_EQ(Info("<r>\n<!-- |c -->\n</r>"), "2:1 2:11 " + Comment);
  EXPECT_EQ(Info("<r>\n<!-- |c -->\n</r>", true), "2:1 nil 2:11 " + Comment);
  EXPECT_EQ(Info("<r><?pi |x?></r>"), "1:4 1:12 " + std::to_string(xmlTypePI));
}

TEST(XMLFront12, CharacterDataRuns) {
  // Text, a reference and text between two elements: the whole run.
  EXPECT_EQ(Info("<r><a/>ab&ent;c|d<b/></r>"), "1:8 1:17 " + XMLFront12Text);
  // A run starting a line takes the line breaks before it.
  EXPECT_EQ(Info("<r>\n<a>\n</a>\n\ntext|\nmore</r>"), "3:5 6:5 " + XMLFront12Text);
  // A CDATA section ends the run at its "]]>".
  EXPECT_EQ(Info("<r><a/>x|y<![CDATA[z]]></r>"), "1:8 1:20 " + XMLFront12Text);
  // At the end of a line before a line that starts between nodes.
  EXPECT_EQ(Info("<r>\n  <a>|\n  </a>\n</r>").substr(0, 4), "2:6 ");
}

TEST(XMLFront12, NoNodeAnswersNil) {
  for (const char* Doc : {"<?xml version=\"1.0\"?>\n  |\n<r/>", "<!DOCTYPE r [\n<!ELEMENT r |ANY>\n]>\n<r/>", "|"}) {
    EXPECT_EQ(Info(Doc), "nil nil " + Invalid) << Doc;
  }
}

}  // namespace
