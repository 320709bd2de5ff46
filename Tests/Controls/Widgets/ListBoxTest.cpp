// The column list box: the owner's answers, caption row, keys, scrolling
// into view, clicks, the scroll bar, the selection colours, and a refresh
// that leaves fewer rows.
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/ListBoxW_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

namespace {

// The box gets its content through callbacks that read Captions and Rows from the fixture.
// Changing either has no effect on the box until Refresh asks again, which is why SetRows does
// both.
class ListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(40, 40, 400, 400);
    Box = new TListBoxW(&Form);
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 300, 200);
    Box->setOnGetColumnCount([this](TWinControl*, Integer& N) { N = static_cast<Integer>(Captions.size()); });
    Box->setOnGetColumnCaption([this](TWinControl*, Integer C, String& S) { S = Captions[static_cast<size_t>(C)]; });
    Box->setOnGetColumnWidth([](TWinControl*, Integer, Integer& W) { W = 120; });
    Box->setOnGetItemCount([this](TWinControl*, Integer& N) { N = Rows; });
    Box->setOnGetItemImageIndex([](TWinControl*, Integer I, Integer& Image) { Image = I % 3; });
    Box->setOnGetItemText([](TWinControl*, Integer C, Integer I, String& S) {
      // Each cell names its own place: column 0 of row 3 is "tag3" and column 1 is "doc3", so a
      // mixed-up row or column shows in the text.
      const std::string T = (C == 0 ? "tag" : "doc") + std::to_string(I);
      S = String(T.begin(), T.end());
    });
    Form.Show();
    Box->Refresh();
  }
  void SetRows(Integer N) {
    Rows = N;
    Box->Refresh();
  }
  // Injected keys go to the focused control, so a test has to focus the box before calling this.
  void Key(int QtKey) {
    TyKeyInput K;
    K.QtKey = QtKey;
    InjectKey(K);
    K.Press = false;
    InjectKey(K);
  }
  Integer RowTop(Integer Row) {
    // Gives the client y of a row's top edge, counted from the current top row. With a caption of
    // 24, a character height of 16 and row 10 on top, row 12 starts at 24 + 2 * 16 = 56.
    return Box->getColumnCaptionHeight() + (Row - Box->getVisibleFirstIndex()) * Box->getCanvasCharHeight();
  }
  TyForm Form{nullptr};
  TListBoxW* Box = nullptr;
  std::vector<String> Captions{u"Name", u"Document"};
  Integer Rows = 0;
};

TEST_F(ListBox, RefreshCopiesTheOwnersAnswers) {
  SetRows(5);
  EXPECT_EQ(Box->getItemCount(), 5);
  EXPECT_EQ(Box->ColumnCount(), 2);
  EXPECT_EQ(Box->getItemText(3, 1), u"doc3");
  EXPECT_EQ(Box->ItemImageIndex(4), 1);
  Rows = 9;
  EXPECT_EQ(Box->getItemCount(), 5) << "nothing changes before the next Refresh";
  // The caption row: character height plus 8, none for one empty caption.
  EXPECT_EQ(Box->getColumnCaptionHeight(), Box->getCanvasCharHeight() + 8);
  // One column with an empty caption hides the caption row, while no columns at all keep it, as
  // checked further down.
  Captions = {u""};
  Box->Refresh();
  EXPECT_EQ(Box->getColumnCaptionHeight(), 0);
  // The odd start value shows that the 0 below was really written.
  Integer Index = -5;
  EXPECT_TRUE(Box->GetItemIndex(5, 1, Index));
  EXPECT_EQ(Index, 0) << "the first row starts at the top";
  Captions.clear();
  Box->Refresh();
  EXPECT_EQ(Box->getColumnCaptionHeight(), Box->getCanvasCharHeight() + 8) << "zero columns keep a caption row";
  // The visible count is one less than the number of whole rows that fit. With 172 pixels under
  // the caption and rows of 16, ten fit and the count is 9. The other tests add 1 to it for this
  // reason.
  EXPECT_EQ(Box->getVisibleCount(),
            (Box->ClientRect().Bottom - Box->getColumnCaptionHeight()) / Box->getCanvasCharHeight() - 1);
}

TEST_F(ListBox, KeysMoveTheSelectionWithinTheRows) {
  SetRows(0);
  Box->SetFocus();
  Key(Qt::Key_End);
  EXPECT_EQ(Box->getSelectedIndex(), -1) << "End with no rows leaves no selection";
  SetRows(100);
  const Integer V = Box->getVisibleCount();
  struct Case {
    const char* Name;
    Integer From;
    int Key;
    Integer To;
  };
  // To is written for 100 rows, so the last index is 99. Page moves are clamped: 97 plus a page
  // ends at 99, and 2 minus a page ends at 0.
  const Case Cases[] = {
      {"Down with no selection selects row 0", -1, Qt::Key_Down, 0},
      {"Up with no selection selects row 0 too", -1, Qt::Key_Up, 0},
      {"Up on the first row stays", 0, Qt::Key_Up, 0},
      {"Page Down moves by the visible count", 10, Qt::Key_PageDown, 10 + V},
      {"Page Down near the end stops at the last row", 97, Qt::Key_PageDown, 99},
      {"Page Up near the start stops at row 0", 2, Qt::Key_PageUp, 0},
      {"End", 5, Qt::Key_End, 99},
      {"Home", 50, Qt::Key_Home, 0},
      {"Down on the last row stays", 99, Qt::Key_Down, 99},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Box->setSelectedIndex(C.From);
    Key(C.Key);
    EXPECT_EQ(Box->getSelectedIndex(), C.To);
    // The limit lets the last row sit at the bottom without blank space under it. With a visible
    // count of 9 the top row stops at 90 and rows 90 to 99 fill the box.
    EXPECT_LE(Box->getVisibleFirstIndex(), 100 - V - 1) << "the top row never passes count - visible - 1";
    EXPECT_GE(Box->getSelectedIndex(), Box->getVisibleFirstIndex());
    EXPECT_LE(Box->getSelectedIndex(), Box->getVisibleFirstIndex() + V) << "the selection stays in view";
  }
}

TEST_F(ListBox, SelectingScrollsTheRowIntoView) {
  SetRows(100);
  const Integer V = Box->getVisibleCount();
  Box->setVisibleFirstIndex(40);
  Box->setSelectedIndex(30);
  EXPECT_EQ(Box->getVisibleFirstIndex(), 30) << "a row above the top becomes the top row";
  Box->setSelectedIndex(60);
  // As one row more than V fits, a count of 9 puts row 51 on top and row 60 on the last whole
  // line.
  EXPECT_EQ(Box->getVisibleFirstIndex(), 60 - V) << "a row below becomes the last fully visible row";
  Box->setSelectedIndex(500);
  EXPECT_EQ(Box->getSelectedIndex(), 99);
  // Besides checking the lower clamp, this brings the top row to 0, where the scroll steps below
  // start.
  Box->setVisibleFirstIndex(-3);
  EXPECT_EQ(Box->getVisibleFirstIndex(), 0);
  // The scroll bar: range over the rows, page of the visible rows.
  TScrollInfo Info;
  Info.fMask = SIF_ALL;
  GetScrollInfo(Box->Handle(), SB_VERT, Info);
  EXPECT_EQ(Info.nMax, 99);
  // The page is the number of whole rows that fit. The furthest thumb position is then 99 - (V +
  // 1) + 1, the same limit that the key test checks for the top row.
  EXPECT_EQ(Info.nPage, static_cast<UINT>(V + 1));
  EXPECT_EQ(Info.nPos, 0);
  struct Case {
    WORD Code;
    UINT Thumb;
    Integer First;
  };
  // The steps build on each other, so their order matters: 0, 1, 1 + V, V, then 42 by tracking.
  // The thumb position and bottom codes leave 42 as it is, even with a thumb value of 7, and a
  // page up goes back by V.
  for (const Case& C :
       {Case{SB_LINEDOWN, 0, 1}, Case{SB_PAGEDOWN, 0, 1 + V}, Case{SB_LINEUP, 0, V}, Case{SB_THUMBTRACK, 42, 42},
        Case{SB_THUMBPOSITION, 7, 42}, Case{SB_BOTTOM, 0, 42}, Case{SB_PAGEUP, 0, 42 - V}}) {
    Box->VertScrollEvent(C.Thumb, C.Code);
    EXPECT_EQ(Box->getVisibleFirstIndex(), C.First) << "scroll code " << C.Code;
  }
}

TEST_F(ListBox, ClicksSelectOnlyRows) {
  SetRows(3);
  const Integer Ch = Box->getCanvasCharHeight();
  InjectMouse(Box, 0, 1, TPoint{20, RowTop(1) + Ch / 2});
  InjectMouse(Box, 1, 1, TPoint{20, RowTop(1) + Ch / 2});
  EXPECT_TRUE(Box->Focused()) << "a press takes the focus";
  EXPECT_EQ(Box->getSelectedIndex(), 1);
  // The three rows are 0 to 2, so row 3 would start just below the last one.
  InjectMouse(Box, 0, 1, TPoint{20, RowTop(3) + 2});
  InjectMouse(Box, 1, 1, TPoint{20, RowTop(3) + 2});
  EXPECT_EQ(Box->getSelectedIndex(), 1) << "below the last row: nothing, the selection stays";
  SetRows(50);
  // With row 10 on top there are real rows above it. A click on the caption that was wrongly
  // counted as a row would pick one of them, such as row 9, and change the selection.
  Box->setVisibleFirstIndex(10);
  Integer Index = 0;
  EXPECT_FALSE(Box->GetItemIndex(20, 1, Index)) << "the caption row holds no row";
  EXPECT_EQ(Index, -1);
  InjectMouse(Box, 0, 1, TPoint{20, 1});
  InjectMouse(Box, 1, 1, TPoint{20, 1});
  EXPECT_EQ(Box->getSelectedIndex(), 1);
}

TEST_F(ListBox, TheSelectedRowsColoursFollowTheFocus) {
  SetRows(5);
  Box->setSelectedIndex(2);
  auto RowColour = [&] {
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP Bitmap = CreateCompatibleBitmap(DC, Box->Width(), Box->Height());
    HGDIOBJ Old = SelectObject(DC, Bitmap);
    Box->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), 0);
    // The pixel lies near the right edge, beyond the two columns that end at 240, so neither text
    // nor image can cover the row's background.
    const COLORREF C = GetPixel(DC, Box->ClientRect().Right - 3, RowTop(2) + 1);
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
    return C;
  };
  Box->SetFocus();
  EXPECT_EQ(RowColour(), ColorToRGB(SystemColor(COLOR_HIGHLIGHT)));
  // The selection itself stays at row 2; only the loss of focus turns the highlight into the face
  // colour.
  Form.SetFocus();
  EXPECT_FALSE(Box->Focused());
  EXPECT_EQ(RowColour(), ColorToRGB(SystemColor(COLOR_BTNFACE)));
  EXPECT_EQ(Box->getNCThemeDataName(), u"EDIT");
  EXPECT_NE(FindClass(u"TListBoxW"), nullptr);
}

TEST_F(ListBox, ARefreshWithFewerRowsClampsTheIndexes) {
  SetRows(100);
  Box->setSelectedIndex(90);
  // The top row must lie beyond the 20 rows that remain, or the refresh would have no top index to
  // clamp.
  ASSERT_GT(Box->getVisibleFirstIndex(), 50);
  SetRows(20);
  EXPECT_EQ(Box->getSelectedIndex(), 19) << "the selection follows the rows at once";
  // With a visible count of 9 the new top row is 10, which shows rows 10 to 19. The lower bound of
  // 0 covers a box that has room for every row.
  EXPECT_EQ(Box->getVisibleFirstIndex(), std::max(0, 20 - Box->getVisibleCount() - 1));
  // A drag start reading the selected row's text finds it.
  EXPECT_EQ(Box->getItemText(Box->getSelectedIndex(), 0), u"tag19");
  SetRows(0);
  EXPECT_EQ(Box->getSelectedIndex(), -1);
  EXPECT_EQ(Box->getVisibleFirstIndex(), 0);
  SetRows(3);
  // There are three rows and two columns, so each pair is just one step outside on one side, and
  // (2, 1) below is the last valid cell.
  for (auto [Item, Column] : {std::pair{3, 0}, std::pair{-1, 0}, std::pair{0, 2}, std::pair{0, -1}})
    EXPECT_THROW(Box->getItemText(Item, Column), QuillException) << Item << "," << Column;
  EXPECT_EQ(Box->getItemText(2, 1), u"doc2");
}

}  // namespace
