// Node positions in the processors' pint form and back, the range of the
// node an address denotes, and the row count of lines.
#include <string>

#include "Collections/Fast/FastList_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "UATestSupport.h"
#include "XML/XMLAddress_y.h"
#include "XMLFront/EditorExtensions_y.h"

namespace {

std::string PintAt(const TyFrontDoc& D, Integer Line, Integer Linepos) {
  Ref<IyXMLMoodyPint> P;
  EditorGetXMLMoodyPint(D.Items, New<CyXMLMoodyLocation>(Line, Linepos), P);
  return P ? std::to_string(P->getLine()) + ":" + std::to_string(P->getLinepos()) + ":" + std::to_string(P->getRound())
           : "none";
}

std::string Find(const TyFrontDoc& D, Integer Line, Integer Linepos, Integer Round) {
  Ref<IyXMLMoodyLocation> L;
  EditorFindXMLMoodyPint(D.Items, New<CyXMLMoodyPint>(Line, Linepos, Round), L);
  return L ? std::to_string(L->getLine()) + ":" + std::to_string(L->getLinepos()) : "none";
}

TEST(EditorExtensions, TextPintsAndBack) {
  // <a>xx<b/>yy</a>: xx after the start tag (round 0), yy after the
  // self-closing tag (round 1); finding gives where each text starts.
  TyFrontDoc D = LoadFrontDoc(u"<a>xx<b/>yy</a>");
  EXPECT_EQ(PintAt(D, 1, 5), "1:4:0");
  EXPECT_EQ(Find(D, 1, 4, 0), "1:4");
  EXPECT_EQ(PintAt(D, 1, 11), "1:10:1");
  EXPECT_EQ(Find(D, 1, 10, 1), "1:10");
  // <a><b></b>zz</a>: zz after b's start tag, b's end tag counted.
  D = LoadFrontDoc(u"<a><b></b>zz</a>");
  EXPECT_EQ(PintAt(D, 1, 12), "1:7:1");
  EXPECT_EQ(Find(D, 1, 7, 1), "1:11");
  // A text starting a line is found at the end of the line before.
  D = LoadFrontDoc(u"<a><b></b>\ntext</a>");
  EXPECT_EQ(PintAt(D, 2, 2), "1:7:1");
  EXPECT_EQ(Find(D, 1, 7, 1), "1:11");
}

TEST(EditorExtensions, MarkupPints) {
  const TyFrontDoc D = LoadFrontDoc(u"<a>\n  <b c=\"1\">t</b>\n  <!-- c -->\n</a>");
  EXPECT_EQ(PintAt(D, 2, 5), "2:12:-1") << "an element: after its start tag";
  EXPECT_EQ(Find(D, 2, 12, -1), "2:3") << "found from just after its start tag";
  EXPECT_EQ(PintAt(D, 3, 6), "3:13:-1");
  EXPECT_EQ(Find(D, 3, 13, -1), "3:3");
  Ref<IyXMLMoodyPint> P;
  EditorGetXMLMoodyPint(D.Items, nullptr, P);
  EXPECT_FALSE(P);
  EXPECT_EQ(Find(D, 0, 1, 0), "none");
  EXPECT_EQ(Find(D, 99, 1, 0), "none");
}

TEST(EditorExtensions, RangeByAddressAndRows) {
  const TyFrontDoc D = LoadFrontDoc(u"<r>\n<a>one &e; <![CDATA[two]]> three<b/></a>\n</r>");
  auto Range = [&](std::initializer_list<Integer> Steps, bool IsText) {
    Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
    for (Integer S : Steps) L->InsertAtEnd(S);
    Integer HC, HL, TC, TL;
    const bool Found =
        EditorFindElementByXMLAddressWithText(D.Items, New<CyXMLAddress>(L, false, IsText, false), HC, HL, TC, TL);
    return Found ? std::to_string(HL) + ":" + std::to_string(HC) + "-" + std::to_string(TL) + ":" + std::to_string(TC)
                 : "none";
  };
  EXPECT_EQ(Range({1, 1}, false), "2:1-2:41") << "the element a";
  EXPECT_EQ(Range({1, 1, 1}, true), "2:4-2:33") << "the whole run up to <b/>";
  EXPECT_EQ(Range({1, 9}, false), "none");
  EXPECT_EQ(EditorRowCountOfLines(D.Items, 2, 1), 0);
  D.Items->getItems(2)->RowCount = 3;
  EXPECT_EQ(EditorRowCountOfLines(D.Items, 1, 3), 5);
}

}  // namespace
