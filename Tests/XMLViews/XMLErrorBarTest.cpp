// The error bar over an editor's markers: the message of the marker at the
// caret, its icon, the text rectangle, the link rule (no link for success
// messages) and closing.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "XMLViews/XMLErrorBar_y.h"

namespace {

class XMLErrorBar : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 500, 100);
    Bar = new TyXMLErrorBar(&Form);
    Bar->SetParent(&Form);
    Bar->SetBounds(0, 0, 500, 20);
    Form.Show();
    Editor->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"<a>\n  <b/>\n</a>\n");
  }
  void Mark(Integer Line, StringView Reason, TyXMLErrSeverity Severity) {
    Editor->getMarkupMarkers()->CreateMarker(1, Line, 3, Line, true, New<CyXMLErr>(Reason, Severity));
  }
  TyForm Form{nullptr};
  TyXMLErrorBar* Bar = nullptr;
  Ref<TxEditor> Editor = New<TxEditor>();
  TSVGIconImageList Images;
};

TEST_F(XMLErrorBar, ShowsTheMarkerAtTheCaretAndLinksAllButSuccess) {
  EXPECT_EQ(Bar->getReasonCount(), -1);
  Bar->Open(Editor.get());  // no marker: empty, count 0
  EXPECT_EQ(Bar->getReasonCount(), 0);
  EXPECT_FALSE(Bar->getMarkupMarker());
  Mark(2, u"Element b is not allowed", errError);
  Bar->Open(Editor.get());
  EXPECT_EQ(Bar->getReason(), u"Element b is not allowed.");
  EXPECT_EQ(Bar->getSeverityImageIndex(), 1);
  EXPECT_EQ(Bar->getReasonRect(), (TRect{-1, -1, -1, -1}));  // no images: no text rectangle
  const Integer Height = Bar->Height();
  Bar->setSeverityImages(&Images);
  EXPECT_EQ(Bar->Height(), Height);
  EXPECT_EQ(Bar->getIconPoint().X, Bar->AdjustDPIValue(7));
  const TRect R = Bar->getReasonRect();
  EXPECT_EQ(R.Left, Bar->AdjustDPIValue(7) + Images.getWidth() + Bar->AdjustDPIValue(3));
  EXPECT_GT(R.Right, R.Left);
  Bar->MouseMoveEvent(R.Left + 1, R.Top + 1, 0);
  EXPECT_TRUE(Bar->MouseIsWithinMarkupMarkerReason());
  int Clicks = 0;
  Bar->OnClick = [&](const Ref<IyGUID>& GUID, bool Visible, const Ref<IyXMLErr>& E) {
    ++Clicks;
    EXPECT_TRUE(GUID);
    EXPECT_TRUE(Visible);
    EXPECT_EQ(E->getSeverity(), errError);
  };
  Bar->LeftButtonDownEvent(R.Left + 1, R.Top + 1, 0);
  Bar->LeftButtonDownEvent(R.Right + 5, R.Top + 1, 0);  // beside the text: nothing
  EXPECT_EQ(Clicks, 1);
  Bar->Close();
  EXPECT_EQ(Bar->getReasonCount(), -1);
  EXPECT_EQ(Bar->getReasonRect().Right, Bar->getReasonRect().Left);  // laid out again, with no text
  EXPECT_FALSE(Bar->MouseIsWithinMarkupMarkerReason());
}

TEST_F(XMLErrorBar, SuccessShowsItsIconButIsNoLinkAndInformationHasNoIcon) {
  Bar->setSeverityImages(&Images);
  Mark(3, u"Valid", errOk);
  Bar->Open(Editor.get());  // the caret lies before the only marker: it is the nearest
  EXPECT_EQ(Bar->getSeverityImageIndex(), 2);
  const TRect R = Bar->getReasonRect();
  Bar->MouseMoveEvent(R.Left + 1, R.Top + 1, 0);
  EXPECT_FALSE(Bar->MouseIsWithinMarkupMarkerReason());
  Editor->getMarkupMarkers()->DestroyAllMarkers();
  Mark(1, u"Note", errInfo);
  Bar->Open(Editor.get());
  EXPECT_EQ(Bar->getSeverityImageIndex(), -1);
  EXPECT_EQ(Bar->getReason(), u"Note.");
}

// A message over several lines is drawn on the bar's one line with a blank
// for each line break; the tooltip keeps the lines.
TEST_F(XMLErrorBar, LineBreaksOfAMessageAreDrawnAsBlanks) {
  Bar->setSeverityImages(&Images);
  Mark(2, u"Cannot read the schema.\r\n\r\nNo such file", errError);
  Bar->Open(Editor.get());
  EXPECT_EQ(Bar->getShownReason(), u"Cannot read the schema. No such file.");
  EXPECT_EQ(Bar->getReasonCount(), static_cast<Integer>(Bar->getShownReason().size()));
  Integer X = 0, Y = 0;
  String Tooltip;
  TRect R;
  Bar->HintShowEvent(X, Y, Tooltip, R);
  EXPECT_EQ(Tooltip, u"Cannot read the schema.\r\n\r\nNo such file.");
}

}  // namespace
