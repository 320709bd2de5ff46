// Selecting a node by its XML address on the markup document: the caret at
// the node's head, the other end at its tail; nothing changes when the
// address names no node.
#include <initializer_list>
#include <string>

#include "Collections/Fast/FastList_y.h"
#include "Markup/MarkupEditorSelection_y.h"
#include "MarkupTestSupport.h"
#include "System/Utf_y.h"

namespace {

Ref<IyXMLAddress> Address(std::initializer_list<Integer> Steps, bool IsText) {
  const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  for (Integer S : Steps) L->InsertAtEnd(S);
  return New<CyXMLAddress>(L, false, IsText, false);
}

TEST(EditorSelect, SelectsTheNodeAnAddressNames) {
  const Ref<IxMarkupDocument> D = NewDocument(u"<r>\n<a>one &e; <![CDATA[two]]> three<b/></a>\n</r>");
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection(1, 1, 1, 1);
  const Ref<IyEditorSelectTop> Editor = New<CyMarkupEditorSelectTop>(S);

  ASSERT_TRUE(EditorSelectByXMLAddressWithText(Editor, Address({1, 1}, false)));
  EXPECT_EQ(Pos(S->getMarkupPoint1()) + " " + Pos(S->getMarkupPoint2()), "2,1 2,41") << "the element a, caret at <a";
  EXPECT_EQ(CharToUTF8Lenient(S->getText()), "<a>one &e; <![CDATA[two]]> three<b/></a>");

  ASSERT_TRUE(EditorSelectByXMLAddressWithText(Editor, Address({1, 1, 1}, true)));
  EXPECT_EQ(CharToUTF8Lenient(S->getText()), "one &e; <![CDATA[two]]> three") << "the whole run up to <b/>";

  EXPECT_FALSE(EditorSelectByXMLAddressWithText(Editor, Address({1, 9}, false)));
  EXPECT_EQ(CharToUTF8Lenient(S->getText()), "one &e; <![CDATA[two]]> three") << "a miss leaves the selection";
}

}  // namespace
