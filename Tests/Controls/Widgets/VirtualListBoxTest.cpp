// The virtual list box: the snapshot, geometry and scroll bars, the
// selection tables (mouse, keys, events), hot tracking, the wheel, the
// horizontal offset and the painting on the recording target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualListBoxW_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Color_xT.h"
#include "System/Exceptions_y.h"

namespace {

// Holds one box inside a shown form, five rows high. The box gets its rows through events that the
// fixture answers from Rows and Prefix, so a test changes these and calls Refresh; the box has no
// rows before that. Events and First log selection changes as a sign, the row and a space, such as
// +3, in the order they arrive.
class VirtualListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 400);
    B = new TVirtualListBoxW(&Form);
    B->SetParent(&Form);
    B->OnGetItemCount = [this](TVirtualListBoxW*, Integer& N) { N = Rows; };
    B->OnGetItemText = [this](TVirtualListBoxW*, Integer I, String& T) {
      const std::string N = std::to_string(I);
      T = Prefix + String(u"Row ") + String(N.begin(), N.end());
    };
    B->OnSelectItem = [this](TVirtualListBoxW*, Integer I, bool S) {
      Events += (S ? "+" : "-") + std::to_string(I) + " ";
    };
    B->OnFirstSelectItem = [this](TVirtualListBoxW*, Integer I, bool S) {
      First += (S ? "+" : "-") + std::to_string(I) + " ";
    };
    Form.Show();
    SizeToRows(5);
  }
  // The shift state and the wheel setting are global to the process and would otherwise carry over
  // to the next test. The form owns the box.
  void TearDown() override {
    SetInputShiftState(0);
    SetWheelScrollLines(3);
  }
  // A client exactly Count rows high.
  void SizeToRows(Integer Count) {
    B->SetBounds(10, 10, 200, Count * B->getItemHeight());
    // The later numbers rest on exactly five full rows, so a border or scroll bar that takes
    // height from the client must fail here. The ASSERT leaves just this helper.
    ASSERT_EQ(B->ClientRect().Bottom, Count * B->getItemHeight());
  }
  // The selected rows, as text.
  std::string Selection() {
    std::string S;
    for (Integer I = 0; I < B->getSelectedItemsCount(); ++I) S += std::to_string(B->getSelectedItems(I)) + " ";
    return S;
  }
  // Row counts from the start of the list; the rows scrolled off the top are subtracted to get
  // client coordinates. With row 5 and top row 2 the click lands at 3 row heights plus 2 pixels.
  // The clock moves on by 1000 for each event, which keeps successive clicks apart, and the shift
  // state is put back to none afterwards.
  void Click(Integer Row, TShiftState Shift = 0) {
    SetInputShiftState(Shift);
    const TPoint P{20, Row * B->getItemHeight() + 2 - B->getVisibleFirstIndex() * B->getItemHeight()};
    InjectMouse(B, 0, 1, P, Clock += 1000);
    InjectMouse(B, 1, 1, P, Clock += 1000);
    SetInputShiftState(0);
  }
  void ClearEvents() { Events.clear(), First.clear(); }

  TyForm Form{nullptr};
  TVirtualListBoxW* B = nullptr;
  Integer Rows = 10;
  String Prefix;
  std::string Events, First;
  uint64_t Clock = 100000;
};

TEST_F(VirtualListBox, SnapshotGeometryAndScrollBars) {
  EXPECT_EQ(B->getItemCount(), 0) << "no rows before the first Refresh";
  B->Refresh();
  EXPECT_EQ(B->getItemCount(), 10);
  Rows = 20;
  EXPECT_EQ(B->getItemCount(), 10) << "the box never asks on its own";
  Rows = 10;
  // VisibleCount is one less than the five rows that fit: it is the distance from the first to the
  // last visible row, so the last index is 0 + 4.
  EXPECT_EQ(B->getVisibleCount(), 4);
  EXPECT_EQ(B->getVisibleLastIndex(), 4);
  B->setVisibleFirstIndex(100);
  EXPECT_EQ(B->getVisibleFirstIndex(), 5);
  EXPECT_EQ(B->getVisibleLastIndex(), 9);
  TScrollInfo V;
  V.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(B->Handle(), SB_VERT, V));
  // nMax is the last row's index, not the count. With a page of 5 the highest position is 9 - 5 +
  // 1 = 5, which is where the request for 100 ended up.
  EXPECT_EQ(V.nMax, 9);
  EXPECT_EQ(V.nPage, 5u);
  EXPECT_EQ(V.nPos, 5);
  B->setVisibleFirstIndex(-3);
  EXPECT_EQ(B->getVisibleFirstIndex(), 0);

  // A Refresh keeps the top row within the new count and clears the rest.
  B->setVisibleFirstIndex(5);
  B->Select(7, stSelect, true);
  // With 7 rows the highest top row is 7 - 5 = 2, so the old 5 is pulled back.
  Rows = 7;
  ClearEvents();
  B->Refresh();
  EXPECT_EQ(B->getVisibleFirstIndex(), 2);
  EXPECT_EQ(B->getSelectedItemsCount(), 0);
  EXPECT_EQ(B->getItemFocused(), -1);
  EXPECT_EQ(B->getItemMagic(), -1);
  EXPECT_EQ(Events + First, "") << "Refresh clears without events";

  // Rows by client y, with and without fitting.
  Integer Row = 0;
  // One pixel into the third band with top row 2 gives 2 + 2 = 4. Nine heights down would be row
  // 11, past the last row 6: without fitting the call fails and sets Row to -1, with fitting it
  // gives 6.
  EXPECT_TRUE(B->GetItemIndex(0, B->getItemHeight() * 2 + 1, false, Row));
  EXPECT_EQ(Row, 4);
  EXPECT_FALSE(B->GetItemIndex(0, B->getItemHeight() * 9, false, Row));
  EXPECT_EQ(Row, -1);
  EXPECT_TRUE(B->GetItemIndex(0, B->getItemHeight() * 9, true, Row));
  EXPECT_EQ(Row, 6);
}

TEST_F(VirtualListBox, MouseSelectionTable) {
  B->setMultiSelect(true);
  B->Refresh();
  B->SetFocus();
  Click(3);
  EXPECT_EQ(Selection(), "3 ");
  EXPECT_EQ(First, "+3 ");
  ClearEvents();
  // Extends from the anchor at row 3, which the plain click set. Just the newly selected rows are
  // reported. Row 6 becomes the last visible one, hence a top row of 6 - 4 = 2.
  Click(6, ssShift);
  EXPECT_EQ(Selection(), "3 4 5 6 ");
  EXPECT_EQ(B->getVisibleFirstIndex(), 2) << "the focused row came into view";
  B->setVisibleFirstIndex(0);
  EXPECT_EQ(B->getItemFocused(), 6);
  EXPECT_EQ(B->getItemMagic(), 3);
  EXPECT_EQ(Events, "+4 +5 +6 ");
  EXPECT_EQ(First, "") << "the first selected row stayed 3";

  ClearEvents();
  Click(5, ssCtrl);
  EXPECT_EQ(Selection(), "3 4 6 ") << "Ctrl toggles one row";
  EXPECT_EQ(Events, "-5 ");
  Click(1);
  EXPECT_EQ(Selection(), "1 ");
  EXPECT_EQ(First, "-3 +1 ");
  ClearEvents();
  Click(1, ssCtrl);
  EXPECT_EQ(Selection(), "1 ") << "Ctrl-clicking the only selected row changes nothing";
  EXPECT_EQ(Events + First, "");

  // An unfocused box keeps a multiple selection when a selected row is
  // clicked; an unselected row is selected.
  Click(4, ssShift);
  ASSERT_EQ(Selection(), "1 2 3 4 ");
  // Takes the focus from the box; the same plain click would have narrowed the selection to one
  // row had the box been focused.
  Form.SetFocus();
  ASSERT_FALSE(B->Focused());
  ClearEvents();
  Click(2);
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(Selection(), "1 2 3 4 ");
  EXPECT_EQ(Events, "");
  Form.SetFocus();
  Click(8);
  EXPECT_EQ(Selection(), "8 ");

  // Right button: selects an unselected row alone, keeps a selected one.
  B->Select(2, stInterval, true);
  ASSERT_EQ(Selection(), "2 3 4 5 6 7 8 ");
  B->setVisibleFirstIndex(0);
  InjectMouse(B, 0, 2, TPoint{20, 3 * B->getItemHeight() + 2}, Clock += 1000);
  InjectMouse(B, 1, 2, TPoint{20, 3 * B->getItemHeight() + 2}, Clock += 1000);
  EXPECT_EQ(Selection(), "2 3 4 5 6 7 8 ");
  InjectMouse(B, 0, 2, TPoint{20, 0 * B->getItemHeight() + 2}, Clock += 1000);
  InjectMouse(B, 1, 2, TPoint{20, 0 * B->getItemHeight() + 2}, Clock += 1000);
  EXPECT_EQ(Selection(), "0 ");

  // Dragging with the capture extends from the anchor; the release clicks.
  int Clicks = 0;
  B->OnClick = [&](TVirtualListBoxW*) { ++Clicks; };
  InjectMouse(B, 0, 1, TPoint{20, 1 * B->getItemHeight() + 2}, Clock += 1000);
  InjectMouse(B, 2, 1, TPoint{20, 3 * B->getItemHeight() + 2}, Clock += 1000);
  EXPECT_EQ(Selection(), "1 2 3 ");
  InjectMouse(B, 2, 1, TPoint{20, 40 * B->getItemHeight()}, Clock += 1000);
  EXPECT_EQ(Selection(), "1 2 3 4 5 6 7 8 9 ") << "below the rows the drag fits to the last row";
  InjectMouse(B, 1, 1, TPoint{20, 2 * B->getItemHeight() + 2}, Clock += 1000);
  // Press, two moves and release count as one click, and the release gives up the mouse capture.
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(VirtualListBox, SelectOperations) {
  B->Refresh();
  B->Select(2, stSelect, true);
  // stFocus moves the focus to row 4 and leaves row 2 selected, which gives Space a focused row
  // that is not yet selected.
  B->Select(4, stFocus, false);
  ClearEvents();
  B->KeyDownEvent(VK_SPACE, 0);
  EXPECT_EQ(Selection(), "2 4 ") << "Space adds the focused row without clearing";
  EXPECT_EQ(Events, "+4 ");
  ClearEvents();
  B->Select(-1, stSelect, true);
  EXPECT_EQ(Selection(), "");
  EXPECT_EQ(B->getItemFocused(), -1);
  EXPECT_EQ(Events + First, "") << "Select(-1) reports nothing";
  B->Select(99, stSelect, true);
  EXPECT_EQ(Selection(), "9 ") << "rows beyond the end are limited";
  EXPECT_EQ(B->getVisibleFirstIndex(), 5) << "the focused row came into view";
  B->Select(0, stSelect, true);
  EXPECT_EQ(B->getVisibleFirstIndex(), 0);

  // SelectAll: only with MultiSelect, reporting the rows that came.
  ClearEvents();
  B->SelectAll();
  EXPECT_EQ(Selection(), "0 ");
  EXPECT_EQ(Events, "");
  B->setMultiSelect(true);
  EXPECT_EQ(Selection(), "") << "a MultiSelect change clears without events";
  EXPECT_EQ(Events, "");
  B->Select(3, stSelect, true);
  ClearEvents();
  B->SelectAll();
  EXPECT_EQ(B->getSelectedItemsCount(), 10);
  // Row 3 is missing as it was already selected; the first selected row still changes, from 3 to
  // 0.
  EXPECT_EQ(Events, "+0 +1 +2 +4 +5 +6 +7 +8 +9 ");
  EXPECT_EQ(First, "-3 +0 ");
  EXPECT_EQ(B->getItemFocused(), 3) << "focus and anchor stay";
  EXPECT_THROW(B->getSelectedItems(10), EAssertionFailed);
}

TEST_F(VirtualListBox, Keys) {
  B->Refresh();
  B->Select(2, stSelect, true);
  // The cases run in order and each starts from the state the one before left. Page keys move by
  // VisibleCount, 4: from 3 to 7 and back. Once MultiSelect is on, Shift extends from the anchor
  // at 0, so Down and Page Down give 0 to 1, then 0 to 5. Ctrl+Shift+Space leaves row 6 alone and
  // makes it the anchor, which is why Shift+Up then selects 5 and 6.
  const struct {
    WORD Key;
    TShiftState Shift;
    bool Multi;
    Integer Focus;
    const char* Selected;
  } Cases[] = {
      {VK_DOWN, ssShift, false, 3, "3 "},  // without MultiSelect Shift selects one row
      {VK_NEXT, 0, false, 7, "7 "},        // by VisibleCount
      {VK_PRIOR, 0, false, 3, "3 "},
      {VK_END, 0, false, 9, "9 "},
      {VK_DOWN, 0, false, 9, "9 "},  // limited
      {VK_HOME, 0, false, 0, "0 "},
      {VK_UP, 0, false, 0, "0 "},
      {VK_DOWN, ssShift, true, 1, "0 1 "},
      {VK_NEXT, ssShift, true, 5, "0 1 2 3 4 5 "},
      {VK_DOWN, ssCtrl, true, 6, "0 1 2 3 4 5 "},  // Ctrl moves the focus only
      {VK_SPACE, ssCtrl, true, 6, "0 1 2 3 4 5 6 "},
      {VK_SPACE, ssCtrl | ssShift, true, 6, "6 "},
      {VK_UP, ssShift, true, 5, "5 6 "},
      {'A', 0, true, 5, "5 6 "},  // other keys do nothing
  };
  for (const auto& C : Cases) {
    // Turning MultiSelect on clears the selection, so row 0 is selected again to give the Shift
    // cases their anchor.
    if (C.Multi && !B->getMultiSelect()) {
      B->setMultiSelect(true);
      B->Select(0, stSelect, true);
    }
    B->KeyDownEvent(C.Key, C.Shift);
    EXPECT_EQ(B->getItemFocused(), C.Focus) << C.Key << " " << C.Shift;
    EXPECT_EQ(Selection(), C.Selected) << C.Key << " " << C.Shift;
  }
  Rows = 0;
  B->Refresh();
  B->KeyDownEvent(VK_END, 0);
  B->KeyDownEvent(VK_DOWN, ssShift);
  EXPECT_EQ(B->getItemFocused(), -1) << "no rows: keys select nothing";
}

TEST_F(VirtualListBox, WheelHotTrackingAndScrollCodes) {
  Rows = 100;
  B->Refresh();
  SetWheelScrollLines(3);
  // 120 is one wheel notch and a negative delta scrolls down, so -240 moves 2 * 3 = 6 rows.
  InjectWheel(B, -120, TPoint{20, 10});
  EXPECT_EQ(B->getVisibleFirstIndex(), 3) << "one notch down: three rows";
  InjectWheel(B, -240, TPoint{20, 10});
  EXPECT_EQ(B->getVisibleFirstIndex(), 9);
  InjectWheel(B, 120, TPoint{20, 10});
  EXPECT_EQ(B->getVisibleFirstIndex(), 6);
  SetWheelScrollLines(-1);
  InjectWheel(B, -120, TPoint{20, 10});
  EXPECT_EQ(B->getVisibleFirstIndex(), 9) << "a page notch moves VisibleCount - 1";
  SetWheelScrollLines(3);
  for (int I = 0; I < 50; ++I) InjectWheel(B, -120, TPoint{20, 10});
  EXPECT_EQ(B->getVisibleFirstIndex(), 95) << "limited at the last page";

  // Each code starts from the top row the one before left, first 95. A page is VisibleCount, 4
  // rows, so 95 goes to 91. The thumb value counts for tracking, which jumps to 40, but the 7
  // passed with the end code is ignored.
  const struct {
    WORD Code;
    UINT Thumb;
    Integer Top;
  } Codes[] = {{SB_LINEUP, 0, 94},   {SB_LINEDOWN, 0, 95},    {SB_PAGEUP, 0, 91},
               {SB_PAGEDOWN, 0, 95}, {SB_THUMBTRACK, 40, 40}, {SB_ENDSCROLL, 7, 40}};
  for (const auto& C : Codes) {
    B->VertScrollEvent(C.Thumb, C.Code);
    EXPECT_EQ(B->getVisibleFirstIndex(), C.Top) << C.Code;
  }

  // The hot row follows the pointer and is forgotten when it leaves.
  B->setHotTrack(true);
  B->MouseMoveEvent(20, B->getItemHeight() * 2 + 1, 0);
  EXPECT_EQ(B->getItemHotRow(), 42);
  EXPECT_TRUE(B->getItemHot(42));
  B->setHotTrack(false);
  EXPECT_FALSE(B->getItemHot(42)) << "getItemHot needs HotTrack";
  EXPECT_EQ(B->getItemHotRow(), 42);
  B->MouseLeaveEvent();
  EXPECT_EQ(B->getItemHotRow(), -1);
}

TEST_F(VirtualListBox, HorizontalOffsetAndWidths) {
  int WidthAsked = 0;
  B->OnGetItemTextWidth = [&](TVirtualListBoxW*, Integer I, Integer& W) {
    ++WidthAsked;
    W = I == 3 ? 500 : 50;
  };
  B->Refresh();
  EXPECT_EQ(WidthAsked, 10);
  EXPECT_EQ(B->getItemTextWidthMax(), 500);
  // The largest offset brings the end of the widest text to the client's right edge; the 2 is the
  // margin where texts start.
  const Integer Max = 2 + 500 - B->ClientRect().Right;
  B->setXOffset(10000);
  EXPECT_EQ(B->getXOffset(), Max);
  B->setXOffset(-4);
  EXPECT_EQ(B->getXOffset(), 0);
  B->HorzScrollEvent(0, SB_PAGEDOWN);
  EXPECT_EQ(B->getXOffset(), std::min(Max, B->ClientRect().Right));
  B->Refresh();
  EXPECT_EQ(B->getXOffset(), 0) << "Refresh scrolls back to the left";

  // With the widest width answered by the owner, rows are not measured and
  // the answer is asked at every call.
  Integer Widest = 77;
  B->OnGetItemTextWidthMax = [&](TVirtualListBoxW*, Integer& W) { W = Widest; };
  WidthAsked = 0;
  B->Refresh();
  EXPECT_EQ(WidthAsked, 0);
  EXPECT_EQ(B->getItemTextWidthMax(), 77);
  Widest = 1000;
  EXPECT_EQ(B->getItemTextWidthMax(), 1000);

  // Measured widths: a longer text is wider.
  B->OnGetItemTextWidthMax = nullptr;
  B->OnGetItemTextWidth = nullptr;
  B->Refresh();
  const Integer Short = B->getItemTextWidthMax();
  Prefix = u"A much longer prefix ";
  B->Refresh();
  EXPECT_GT(B->getItemTextWidthMax(), Short);
}

// One paint of the box on a memory surface: the client's pixels by rows.
struct ListBoxPaint {
  // Indexed by y, then x. The pixels are copies, so one paint can be compared with a later one.
  std::vector<std::vector<COLORREF>> Pixels;
  Integer H = 0, Right = 0;
  // The background of visible row K (at its right end, where no text is).
  COLORREF Background(Integer K) const { return Pixels[static_cast<size_t>(K * H + 1)][Right - 3]; }
  // Pixels of Colour in the band of visible row K.
  int Count(Integer K, COLORREF Colour) const {
    int N = 0;
    for (Integer Y = K * H; Y < (K + 1) * H; ++Y)
      for (COLORREF C : Pixels[static_cast<size_t>(Y)]) N += C == Colour;
    return N;
  }
  // The leftmost pixel of row K that is not its background (-1: none).
  Integer TextLeft(Integer K) const {
    Integer Left = -1;
    for (Integer Y = K * H; Y < (K + 1) * H; ++Y)
      for (Integer X = 0; X < Right; ++X)
        if (Pixels[static_cast<size_t>(Y)][static_cast<size_t>(X)] != Background(K) && (Left == -1 || X < Left))
          Left = X;
    return Left;
  }
};

// Sends WM_PRINTCLIENT with a memory DC of the client's size, so the result does not depend on
// what is visible on the screen. The pixels are read before the bitmap is selected out and
// deleted.
ListBoxPaint PaintListBox(TVirtualListBoxW* B) {
  ListBoxPaint P;
  P.H = B->getItemHeight();
  P.Right = B->ClientRect().Right;
  const Integer Bottom = B->ClientRect().Bottom;
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, P.Right, Bottom);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  B->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), 0);
  P.Pixels.resize(static_cast<size_t>(Bottom));
  for (Integer Y = 0; Y < Bottom; ++Y)
    for (Integer X = 0; X < P.Right; ++X) P.Pixels[static_cast<size_t>(Y)].push_back(GetPixel(DC, X, Y));
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
  return P;
}

TEST_F(VirtualListBox, PaintsVisibleRowsByState) {
  Prefix = u"A row text wider than the box, so that it scrolls: ";
  // The text adds Row, a space and one digit to the prefix, 5 characters.
  const std::string Length = std::to_string(Prefix.size() + 5);
  B->Refresh();
  B->setVisibleFirstIndex(2);
  B->Select(3, stSelect, true);
  B->SetFocus();
  const COLORREF Normal = ColorToRGB(B->getNormalBackgroundColor());
  ListBoxPaint P = PaintListBox(B);
  EXPECT_EQ(P.Background(0), Normal);
  EXPECT_EQ(P.Background(1), ColorToRGB(B->getFocusedSelectionBackgroundColor())) << "row 3 is the second shown";
  EXPECT_GT(P.Count(1, ColorToRGB(B->getFocusedSelectionTextColor())), 10);
  EXPECT_GT(P.Count(0, ColorToRGB(B->getNormalTextColor())), 10);
  const Integer Left = P.TextLeft(0);
  EXPECT_GE(Left, 2) << "texts start 2 pixels in";

  // Unfocused selection colours; the hot row uses the hot colours even
  // without HotTrack; the offset moves texts left.
  Form.SetFocus();
  // With top row 2 the fourth band is row 5, which is not selected, so its colour can only come
  // from the pointer.
  B->MouseMoveEvent(20, 3 * P.H + 1, 0);
  // One pixel to the right for the offset means one pixel to the left for the text, compared with
  // Left from the first paint.
  B->setXOffset(1);
  ASSERT_EQ(B->getXOffset(), 1);
  P = PaintListBox(B);
  EXPECT_EQ(P.Background(1), ColorToRGB(B->getUnfocusedSelectionBackgroundColor()));
  EXPECT_EQ(P.Background(3), ColorToRGB(B->getHotBackgroundColor()));
  EXPECT_EQ(P.TextLeft(0), Left - 1);

  // Below the last row the control's own background shows.
  Rows = 2;
  B->Refresh();
  P = PaintListBox(B);
  EXPECT_GT(P.Count(1, ColorToRGB(B->getNormalTextColor())), 10);
  EXPECT_EQ(P.Count(2, ColorToRGB(B->getNormalTextColor())), 0);
  EXPECT_EQ(P.Count(4, ColorToRGB(B->getNormalTextColor())), 0);

  // The owner's events replace the built-in background and text.
  Rows = 10;
  B->Refresh();
  std::vector<std::string> Calls;
  // These handlers log and draw nothing, so no pixel in the text colour may remain. Five visible
  // rows give ten calls, background before text for each row.
  B->OnDrawItemBackground = [&](TVirtualListBoxW*, const Ref<IxCanvas>&, const TRect& R, Integer I) {
    Calls.push_back("bg " + std::to_string(I) + " " + std::to_string(R.Top) + " " + std::to_string(R.Right));
  };
  B->OnDrawItemText = [&](TVirtualListBoxW*, const Ref<IxCanvas>&, Integer X, Integer Y, Integer I, const String& T) {
    Calls.push_back("text " + std::to_string(I) + " " + std::to_string(X) + " " + std::to_string(Y) + " " +
                    std::to_string(T.size()));
  };
  P = PaintListBox(B);
  EXPECT_EQ(P.Count(0, ColorToRGB(B->getNormalTextColor())), 0);
  ASSERT_EQ(Calls.size(), 10u);
  EXPECT_EQ(Calls[0], "bg 0 0 " + std::to_string(P.Right));
  EXPECT_EQ(Calls[1], "text 0 2 1 " + Length);
  EXPECT_EQ(Calls[3], "text 1 2 " + std::to_string(P.H + 1) + " " + Length);
}

// An owner's painter that marks one row's text as an error.
class ListBoxErrorPainter final : public CyObject, public virtual IyTextPainter {
 public:
  // Compares the whole text, so it matches while Prefix is empty. The strike-out flag is what the
  // box shows as an underline in the error colour. The last entry of Styles is left alone, and
  // writing the bound as I + 1 keeps an empty array from wrapping around, which size() - 1 would
  // do.
  void PaintText(StringView Text, TyArrayOfColor&, TyArrayOfColor&, TyArrayOfFontStyles& Styles) override {
    if (Text == u"Row 3")
      for (size_t I = 0; I + 1 < Styles.size(); ++I) Styles[I] = static_cast<TFontStyles>(Styles[I] | fsStrikeOut);
  }
};

TEST_F(VirtualListBox, OwnerPainterUnderlinesItsOwnRow) {
  B->Refresh();
  const COLORREF Error = ColorToRGB(GetEditorColoring()->getValidationError()->getForegroundColor());
  // A paint without the painter gives the counts to compare with, in case the error colour occurs
  // for some other reason.
  const ListBoxPaint Plain = PaintListBox(B);
  B->getTextPainters()->Append(New<ListBoxErrorPainter>());
  const ListBoxPaint P = PaintListBox(B);
  EXPECT_GT(P.Count(3, Error), Plain.Count(3, Error) + 10) << "the underline lies under its own row";
  for (Integer K : {0, 1, 2, 4}) EXPECT_EQ(P.Count(K, Error), Plain.Count(K, Error)) << K;
}

TEST(VirtualListBoxClass, RegisteredWithItsProperties) {
  TClass C = FindClass(u"TVirtualListBoxW");
  ASSERT_NE(C, nullptr);
  for (const char16_t* Name : {u"BorderStyle", u"DrawFocusRect", u"HotTrack", u"MultiSelect"})
    EXPECT_NE(FindPropInfo(C, Name), nullptr);
  TyForm Form{nullptr};
  auto* B = static_cast<TVirtualListBoxW*>(C->Create(&Form));
  FindPropInfo(C, u"MultiSelect")->Set(B, u"True");
  EXPECT_TRUE(B->getMultiSelect());
  EXPECT_THROW(FindPropInfo(C, u"HotTrack")->Set(B, u"maybe"), Exception);
  // What a freshly created box has, as the test sets neither.
  EXPECT_EQ(B->getColorGroup(), colGroupB);
  EXPECT_EQ(B->getScrollBars(), ssVertical);
}

}  // namespace
