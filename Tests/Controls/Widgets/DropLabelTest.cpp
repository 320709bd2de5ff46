// The drop label: the pieces of its caption, choosing by mouse and keys,
// the large font, and the arrow's pixels.
#include <gtest/gtest.h>

#include <Qt>

#include "ControlKeys.h"
#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/DropLabelW_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// Gives each test a shown label with three choices and counts its change events. The caption is
// left to the test, because it decides where the links lie.
class DropLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(20, 20, 400, 200);
    L = new TDropLabelW(&Form);
    L->SetParent(&Form);
    L->SetBounds(10, 10, 300, 24);
    L->setOnChange([this](TDropLabelW*) { ++Changes; });
    for (const Char* I : {u"Name", u"Size", u"Date"}) L->Append(I);
    Form.Show();
  }
  // A test may end with the choices open, so they are closed while the label and the counter still
  // exist.
  void TearDown() override { L->getDropDownW()->RollUp(-1); }
  // Runs the label's own layout and returns its pieces, with the index of the hot one on request.
  // Pieces must be fetched again after a change of caption, choice or font, as the returned
  // records are a snapshot.
  TyArrayOfDropLabelWRecord Pieces(Integer* HotOut = nullptr) {
    TyArrayOfDropLabelWRecord R;
    Integer Hot = -1;
    L->TextExtent(R, Hot);
    if (HotOut) *HotOut = Hot;
    return R;
  }
  uint64_t Time = 9000000;
  TyForm Form{nullptr};
  TDropLabelW* L = nullptr;
  int Changes = 0;
};

TEST_F(DropLabel, CaptionPieces) {
  const struct {
    const Char* Caption;
    std::vector<String> Texts;
  } Cases[] = {{u"No link here", {u"No link here"}},
               {u"Sort by |", {u"Sort by ", u"(select)", u""}},
               {u"|a|b", {u"", u"(select)", u"a", u"(select)", u"b"}}};
  for (const auto& C : Cases) {
    L->setCaptionW(C.Caption);
    const TyArrayOfDropLabelWRecord R = Pieces();
    ASSERT_EQ(R.size(), C.Texts.size());
    Integer X = 0;
    for (size_t I = 0; I < R.size(); ++I) {
      EXPECT_EQ(R[I].Caption, C.Texts[I]);
      EXPECT_EQ(R[I].Active, I % 2 == 1) << "links stand between the parts";
      EXPECT_EQ(R[I].Rect.Left, X) << "one line, left to right";
      EXPECT_EQ(R[I].Rect.Top, 0);
      EXPECT_EQ(R[I].Color, R[I].Active ? DropLabelWLinkColor : L->Font().getColor());
      EXPECT_EQ((R[I].FontStyles & fsUnderline) != 0, R[I].Active);
      X = R[I].Rect.Right;
    }
  }
  L->setItemIndex(1);
  EXPECT_EQ(Pieces()[1].Caption, u"Size");
  EXPECT_EQ(L->getItemText(), u"Size");
  EXPECT_EQ(Changes, 0) << "setting the index fires nothing";
  L->setItemIndex(-1);
  EXPECT_EQ(L->getItemText(), u"");
  // Leaves the index at 2 with no choices behind it, so both the text and the layout must cope
  // with an index out of range.
  L->setItemIndex(2);
  L->Clear();
  EXPECT_EQ(L->getItemText(), u"") << "an index past the choices reads no text";
  EXPECT_EQ(Pieces()[1].Caption, u"(select)") << "and lays out as no choice";
  EXPECT_EQ(L->getItemIndex(), 2) << "Clear leaves the index";
}

TEST_F(DropLabel, APressOnTheLinkOpensTheChoicesAndAReleaseChooses) {
  L->setCaptionW(u"Sort by |");
  const TyDropLabelWRecord Link = Pieces()[1];
  // Three pixels inside the link's left edge. The hot index counts pieces, not links, hence 1 for
  // the first link.
  InjectMouse(L, 2, 0, TPoint{Link.Rect.Left + 3, 5}, Time += 10);
  Integer Hot = -1;
  Pieces(&Hot);
  EXPECT_EQ(Hot, 1);
  EXPECT_EQ(GetWindowCursor(L->Handle()), crHandPoint);
  InjectMouse(L, 0, 1, TPoint{2, 5}, Time += 1000);
  EXPECT_FALSE(L->getDropDownW()->getDropped()) << "a press beside the link does nothing";
  InjectMouse(L, 1, 1, TPoint{2, 5}, Time += 10);
  InjectMouse(L, 0, 1, TPoint{Link.Rect.Left + 3, 5}, Time += 1000);
  TDropDownW* D = L->getDropDownW();
  ASSERT_TRUE(D->getDropped());
  InjectMouse(L, 1, 1, TPoint{Link.Rect.Left + 3, 5}, Time += 10);
  EXPECT_TRUE(L->Focused()) << "the label takes the focus when its list opens";
  EXPECT_EQ(D->getDelimitedText(), u"Name,Size,Date");
  EXPECT_EQ(D->getVisibleItemsCount(), 3);
  // The list is placed in screen coordinates, its top left corner at the link's bottom left, but
  // it takes the width of the whole label.
  const TPoint Under = L->TWinControl::ClientToScreen(TPoint{Link.Rect.Left, Link.Rect.Bottom});
  EXPECT_EQ(D->Left(), Under.X);
  EXPECT_EQ(D->Top(), Under.Y);
  EXPECT_EQ(D->Width(), L->Width());
  const TPoint Third{10, 2 * D->getLineHeight() + 2};
  InjectMouse(D, 2, 0, Third, Time += 10);
  InjectMouse(D, 0, 1, Third, Time += 1000);
  InjectMouse(D, 1, 1, Third, Time += 10);
  EXPECT_FALSE(D->getDropped());
  EXPECT_EQ(L->getItemIndex(), 2);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Pieces()[1].Caption, u"Date");
}

TEST_F(DropLabel, Keys) {
  // A lone bar puts an empty part first, so the link begins at x = 0 and the presses at x = 2
  // below hit it.
  L->setCaptionW(u"|");
  L->SetFocus();
  TDropDownW* D = L->getDropDownW();
  // Filled directly, without opening: the arrow keys move the hover of a closed list too. Only two
  // entries go in, so the limit is index 1.
  D->Add(0, -1, u"Name", nullptr);
  D->Add(0, -1, u"Size", nullptr);
  const struct {
    Integer Key, Hover;
  } Steps[] = {{Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 1}};
  // With nothing hovered Up goes to entry 3, limited to the last.
  for (const auto& S : Steps) {
    PressControlKey(S.Key);
    EXPECT_EQ(D->getHoverIndex(), S.Hover);
  }
  D->setHoverIndex(-1);
  PressControlKey(Qt::Key_Down);
  EXPECT_EQ(D->getHoverIndex(), 0) << "with nothing hovered Down goes to the first";
  InjectMouse(L, 0, 1, TPoint{2, 4}, Time += 1000);
  InjectMouse(L, 1, 1, TPoint{2, 4}, Time += 10);
  ASSERT_TRUE(D->getDropped());
  PressControlKey(Qt::Key_Escape);
  EXPECT_FALSE(D->getDropped());
  EXPECT_EQ(Changes, 0) << "Escape chooses nothing";
  InjectMouse(L, 0, 1, TPoint{2, 4}, Time += 1000);
  InjectMouse(L, 1, 1, TPoint{2, 4}, Time += 10);
  // The hover was 0 before the first opening. Starting from -1, two Downs give 0 and then 1; had
  // the old hover survived, they would have ended on 2.
  PressControlKey(Qt::Key_Down);
  PressControlKey(Qt::Key_Down);
  PressControlKey(Qt::Key_Return);
  EXPECT_FALSE(D->getDropped());
  EXPECT_EQ(L->getItemIndex(), 1) << "the opening refilled the list and hovers nothing";
  EXPECT_EQ(Changes, 1);
}

TEST_F(DropLabel, LargeFontAndTheArrow) {
  L->setCaptionW(u"A|");
  const Integer Small = Pieces()[1].Rect.Bottom;
  L->setLargeFont(true);
  const TyArrayOfDropLabelWRecord R = Pieces();
  // Multiplying first keeps the precision of the integer division: a height of -12 gives -132 / 9
  // = -14, whereas 11 / 9 alone would be 1.
  EXPECT_EQ(L->getCanvas()->getFont()->getHeight(), L->Font().getHeight() * 11 / 9);
  EXPECT_EQ(L->getCanvas()->getFont()->getStyle(), fsBold);
  EXPECT_GT(R[1].Rect.Bottom, Small);
  EXPECT_EQ(R[0].Color, L->Font().getColor()) << "parts keep the control font's colour";
  EXPECT_EQ(R[1].Color, DropLabelWLinkColor);
  EXPECT_EQ(R[1].FontStyles, fsBold | fsUnderline);
  // The arrow: rows of 9, 7, 5, 3 and 1 link-coloured pixels ending at the
  // link's right edge.
  L->setLargeFont(false);
  // The pixels are read from the window, so it must be painted again in the normal font first. The
  // link is also measured anew, because R still holds the large layout.
  L->Repaint();
  const TyDropLabelWRecord Link = Pieces()[1];
  TTextMetric TM{};
  L->getCanvas()->TextMetrics(TM);
  // The text's baseline, from which the arrow's five rows are placed: they run from Base - 6 to
  // Base - 2.
  const Integer Base = TM.tmExternalLeading + TM.tmAscent;
  HDC DC = GetDC(L->Handle());
  const COLORREF Link_ = ColorToRGB(DropLabelWLinkColor);
  for (Integer K = 0; K < 5; ++K) {
    Integer Count = 0;
    // Scans 11 columns, two more than the widest row, so a row that is too long is caught as well.
    // Row 0 must count 9 and row 4 just 1.
    for (Integer X = Link.Rect.Right - 10; X <= Link.Rect.Right; ++X) Count += GetPixel(DC, X, Base - 6 + K) == Link_;
    EXPECT_EQ(Count, 9 - 2 * K) << "row " << K;
    EXPECT_NE(GetPixel(DC, Link.Rect.Right - K, Base - 6 + K), Link_) << "the end point is excluded";
  }
  ReleaseDC(L->Handle(), DC);
}

}  // namespace
