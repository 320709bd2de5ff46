// The completion popup on the offscreen screen: row order, selection moves,
// layout and placement at the desktop's edges, the mouse filter, the wheel
// and an editor that goes while the list shows.
#include <gtest/gtest.h>

#include "Completion/AnnotationPopup_y.h"
#include "Completion/Popup_y.h"
#include "Completion/SyntaxPreloader_y.h"
#include "CompletionSupport.h"
#include "Controls/Form_y.h"
#include "Controls/WinControlW_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Messages_y.h"
#include "Support/CommandRecorder.h"

namespace {

using Cmd = TxEditorCommand;

// The shared popup, emptied and hidden, with Count rows "r00", "r01", ...
TyPopup* PopupWithRows(TxEditor* Editor, Integer Count) {
  TyPopup* P = GetCompletionPopup();
  P->Hide();
  const Ref<IyPopupItems> Items = P->getPopupItems();
  Items->BeginUpdate();
  Items->Clear();
  for (Integer I = 0; I < Count; ++I) {
    const String N = String(u"r") + String(1, Char(u'0' + I / 10)) + String(1, Char(u'0' + I % 10));
    Items->Add(N, u"", u"note " + N, 0, 0, 0, TyPopupUse::usageNormal);
  }
  P->Layout(Editor, true, 2);
  P->setItemIndex(Count > 0 ? 0 : -1);
  Items->EndUpdate();
  return P;
}

TRect Desktop() {
  TRect D = Monitors().front().BoundsRect;
  for (const TMonitor& M : Monitors()) {
    D.Right = std::max(D.Right, M.BoundsRect.Right);
    D.Bottom = std::max(D.Bottom, M.BoundsRect.Bottom);
  }
  return D;
}

class CompletionPopup : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseCompletionPopup(); }
};

TEST_F(CompletionPopup, RowOrder) {
  const char16_t* In[] = {u"b", u"a:x", u"A", u"/a", u"!--", u"![CDATA[", u"#PCDATA", u"_x", u""};
  const char16_t* Want[] = {u"", u"A", u"b", u"a:x", u"/a", u"!--", u"![CDATA[", u"#PCDATA", u"_x"};
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  TyPopup* P = GetCompletionPopup();
  for (const char16_t* C : In) AddCompletionPopupItem(C, nullptr, TyPopupUse::usageNormal, u"");
  P->Layout(E.get(), true, 2);
  ASSERT_EQ(P->getPopupItems()->getCount(), 9);
  for (Integer I = 0; I < 9; ++I) EXPECT_EQ(P->getPopupItems()->getItems(I)->getCaptionW(0), String(Want[I])) << I;
  Ref<IyPopupItem> Found;
  EXPECT_TRUE(FindCompletionPopupItem(u"a:x", Found));
  EXPECT_EQ(Found->getCaptionW(0), u"a:x");
  EXPECT_FALSE(FindCompletionPopupItem(u"B", Found)) << "captions match case-sensitively";
  EXPECT_FALSE(Found);
  EXPECT_LT(CompareCompletionPopupItems(u"x:a", u"/a"), 0) << "prefixed names before closing tags";
  EXPECT_GT(CompareCompletionPopupItems(u"/a:b", u"/a"), 0) << "closing tags compare as text";
}

// An editor's grammar preload makes the list and its window system's
// window, hidden, before any key shows it; the first Show then only maps
// the window it has.
TEST_F(CompletionPopup, TheGrammarPreloadMakesTheListsWindowHidden) {
  ReleaseCompletionPopup();
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  ASSERT_EQ(FindCompletionPopup(), nullptr);
  NewSyntaxPreloader()->OpenXMLSyntax_smBuildNever_False(E->getMarkupDocument()->getFiletype());
  TyPopup* P = FindCompletionPopup();
  ASSERT_NE(P, nullptr);
  const uint64_t Made = NativeWindowId(P->Handle());
  EXPECT_NE(Made, 0u);
  EXPECT_FALSE(P->getIsVisible());
  PopupWithRows(E.get(), 3)->Show(TRect{10, 10, 20, 26});
  ProcessMessages();
  EXPECT_TRUE(P->getIsVisible());
  EXPECT_EQ(NativeWindowId(P->Handle()), Made);
}

TEST_F(CompletionPopup, SelectionMovesWrapAndStopAtTheEnds) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  TyPopup* P = PopupWithRows(E.get(), 20);
  ASSERT_EQ(P->getVisibleItemsCount(), 15);
  struct Row {
    Integer From;
    void (TyPopup::*Move)();
    Integer Want;
  } const Rows[] = {
      {19, &TyPopup::SelectNext, 0},     {0, &TyPopup::SelectPrev, 19},   {-1, &TyPopup::SelectPrev, 19},
      {7, &TyPopup::SelectNext, 8},      {7, &TyPopup::SelectPrev, 6},    {10, &TyPopup::SelectPageDown, 19},
      {2, &TyPopup::SelectPageDown, 16}, {10, &TyPopup::SelectPageUp, 0}, {17, &TyPopup::SelectPageUp, 3},
      {9, &TyPopup::SelectHome, 0},      {9, &TyPopup::SelectEnd, 19},
  };
  for (const Row& R : Rows) {
    P->setItemIndex(R.From);
    (P->*R.Move)();
    EXPECT_EQ(P->getItemIndex(), R.Want) << "from " << R.From;
    EXPECT_LE(P->getFirstVisibleItem(), R.Want);
    EXPECT_GE(P->getLastVisibleItem(), R.Want) << "the selected row is scrolled into view";
  }
  EXPECT_EQ(P->getText(), u"r19");
}

TEST_F(CompletionPopup, LayoutHeightAndScrollBarAtFifteenAndSixteenRows) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  TyPopup* P = PopupWithRows(E.get(), 15);
  const Integer Row = P->getRowHeight();
  ASSERT_GT(Row, 2);
  EXPECT_FALSE(P->UpdateVerticalScrollbar());
  EXPECT_EQ(P->Height(), 2 + 15 * Row);
  const Integer Width15 = P->Width();
  P = PopupWithRows(E.get(), 16);
  EXPECT_TRUE(P->UpdateVerticalScrollbar());
  EXPECT_EQ(P->Height(), 2 + 15 * Row) << "still 15 rows visible";
  EXPECT_EQ(P->getVisibleItemsCount(), 15);
  EXPECT_GT(P->Width(), Width15) << "the scroll bar widens the list";
  // A row of one, a row of eight: the columns fit the widest caption, and
  // a bold caption is measured bold.
  P->Hide();
  const Ref<IyPopupItems> Items = P->getPopupItems();
  Items->Add(u"wwwwwwww", u"", u"", 0, 0, 0, TyPopupUse::usageNormal);
  P->Layout(E.get(), false, 2);
  const Integer Regular = P->getPopupColumns()[0].ColumnWidth;
  Items->Clear();
  Items->Add(u"wwwwwwww", u"", u"", 0, 0, 0, TyPopupUse::usageMandatory);
  P->Layout(E.get(), false, 2);
  EXPECT_GT(P->getPopupColumns()[0].ColumnWidth, Regular);
  EXPECT_EQ(P->getPopupColumns()[1].ColumnWidth, 0) << "an empty second column takes no room";
  EXPECT_EQ(P->getPopupColumns()[1].Margin, 0);
}

TEST_F(CompletionPopup, PlacementBelowAboveAndAtTheRightEdge) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  const TRect D = Desktop();
  struct Row {
    TRect Caret;
    bool DropDown;
  };
  const Row Rows[] = {
      {TRect{100, 100, 101, 116}, true},                       // room below
      {TRect{100, D.Bottom - 30, 101, D.Bottom - 14}, false},  // at the bottom: above
      {TRect{D.Right - 5, 100, D.Right - 4, 116}, true},       // at the right edge
  };
  for (const Row& R : Rows) {
    TyPopup* P = PopupWithRows(E.get(), 5);
    P->Show(R.Caret);
    ASSERT_TRUE(P->getIsVisible());
    EXPECT_EQ(P->getDropDown(), R.DropDown);
    if (R.DropDown) EXPECT_EQ(P->Top(), R.Caret.Bottom);
    else EXPECT_EQ(P->Top() + P->Height(), R.Caret.Top) << "the list stands on the caret's top";
    EXPECT_LE(P->Left() + P->Width(), D.Right) << "the list stays on the desktop";
    EXPECT_EQ(P->Left(), std::min(R.Caret.Right, D.Right - P->Width()));
    // A later layout keeps the anchor and the direction: the list grows
    // upwards from the caret when it stands above it.
    const Integer Bottom = P->Top() + P->Height(), Top = P->Top();
    P->getPopupItems()->Add(u"more", u"", u"", 0, 0, 0, TyPopupUse::usageNormal);
    P->Layout(E.get(), false, 2);
    if (R.DropDown) EXPECT_EQ(P->Top(), Top);
    else EXPECT_EQ(P->Top() + P->Height(), Bottom);
    P->Hide();
    EXPECT_FALSE(P->getIsVisible());
    EXPECT_EQ(P->getPopupItems()->getCount(), 0) << "hiding empties the list";
  }
}

TEST_F(CompletionPopup, MouseFilterClosesOnAClickOutsideAndTheWheelScrolls) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  TyPopup* P = PopupWithRows(E.get(), 40);
  P->Show(TRect{50, 50, 51, 66});
  ASSERT_TRUE(P->getIsVisible());
  const TPoint Inside{P->Left() + 3, P->Top() + 3}, Outside{P->Left() - 20, P->Top() - 20};
  EXPECT_FALSE(P->FilterMouse(WM_LBUTTONDOWN, Inside)) << "a click inside reaches the list";
  EXPECT_FALSE(P->FilterMouse(WM_RBUTTONDOWN, Outside)) << "other buttons pass";
  EXPECT_TRUE(P->getIsVisible());
  // The wheel: three lines a notch, a page when the setting says pages.
  const Integer Lines = WheelScrollLines();
  SetWheelScrollLines(3);
  P->WheelScroll(-120);
  EXPECT_EQ(P->getFirstVisibleItem(), 3);
  P->WheelScroll(-240);
  EXPECT_EQ(P->getFirstVisibleItem(), 9);
  P->WheelScroll(120);
  EXPECT_EQ(P->getFirstVisibleItem(), 6);
  SetWheelScrollLines(-1);
  P->WheelScroll(-120);
  EXPECT_EQ(P->getFirstVisibleItem(), 20);
  P->WheelScroll(-120);
  EXPECT_EQ(P->getFirstVisibleItem(), 25) << "stops at the last page";
  SetWheelScrollLines(Lines);
  EXPECT_TRUE(P->FilterMouse(WM_LBUTTONDOWN, Outside)) << "the closing click is consumed";
  EXPECT_FALSE(P->getIsVisible());
  EXPECT_FALSE(P->FilterMouse(WM_LBUTTONDOWN, Outside)) << "a hidden list filters nothing";
}

// A window that counts the wheel messages it is given.
class TyWheelCounter : public TWinControlW {
 public:
  using TWinControlW::TWinControlW;
  void MouseWheelEvent(Integer, Integer, TShiftState, Integer) override { ++Wheels; }
  int Wheels = 0;
};

TEST_F(CompletionPopup, OneWheelNotchScrollsTheListOnceWhicheverWindowGetsIt) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  TyForm Form(nullptr);
  Form.SetBounds(300, 300, 300, 200);
  auto* Other = new TyWheelCounter(&Form);
  Other->SetParent(&Form);
  Other->SetBounds(0, 0, 200, 100);
  Form.Show();
  const Integer Lines = WheelScrollLines();
  SetWheelScrollLines(3);
  TyPopup* P = PopupWithRows(E.get(), 40);
  P->Show(TRect{50, 50, 51, 66});
  ASSERT_TRUE(P->getIsVisible());
  // Over another window: the list scrolls and the window still gets the
  // message (an editor's completion swallows its scrolling).
  InjectWheel(Other, -120, TPoint{5, 5});
  EXPECT_EQ(P->getFirstVisibleItem(), 3);
  EXPECT_EQ(Other->Wheels, 1);
  // Over the list: once, not once by the filter and again by the list.
  InjectWheel(P, -120, TPoint{5, 5});
  EXPECT_EQ(P->getFirstVisibleItem(), 6);
  InjectWheel(P, 240, TPoint{5, 5});
  EXPECT_EQ(P->getFirstVisibleItem(), 0);
  // A hidden list is left alone.
  P->Hide();
  InjectWheel(Other, -120, TPoint{5, 5});
  EXPECT_EQ(Other->Wheels, 2);
  EXPECT_EQ(P->getFirstVisibleItem(), 0);
  SetWheelScrollLines(Lines);
}

TEST_F(CompletionPopup, AnnotationStandsBesideTheListAndFollowsTheSelection) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  TyPopup* P = PopupWithRows(E.get(), 4);
  P->Show(TRect{50, 50, 51, 66});
  TyAnnotationPopup* A = FindAnnotationPopup();
  ASSERT_TRUE(A);
  EXPECT_TRUE(A->Visible());
  EXPECT_EQ(A->getTextW(), u"note r00");
  EXPECT_EQ(A->Left(), P->Left() + P->Width() + 10) << "to the right of the list";
  EXPECT_EQ(A->Top(), P->Top());
  // One space on each side and the one-pixel frame around the text.
  EXPECT_EQ(A->getMargins().Left, A->getMargins().Right);
  EXPECT_GT(A->getMargins().Left, 0);
  P->SelectNext();
  EXPECT_EQ(A->getTextW(), u"note r01");
  // A long annotation wraps at 600 pixels.
  String Long;
  for (int I = 0; I < 100; ++I) Long += u"word ";
  A->setTextW(Long);
  EXPECT_LE(A->Width(), 600 + 2 + A->getMargins().Left + A->getMargins().Right);
  EXPECT_GT(A->Height(), 3 * P->getRowHeight()) << "several lines";
  A->setTextW(u"");
  EXPECT_FALSE(A->Visible()) << "an empty annotation hides it";
  P->SelectNext();
  EXPECT_TRUE(A->Visible());
  P->Hide();
  EXPECT_FALSE(A->Visible()) << "hiding the list hides its annotation";

  // Near the right edge the annotation stands to the left of the list.
  const TRect D = Desktop();
  P = PopupWithRows(E.get(), 4);
  P->Show(TRect{D.Right - 5, 50, D.Right - 4, 66});
  EXPECT_EQ(A->Left(), P->Left() - 10 - A->Width());
}

TEST_F(CompletionPopup, DoubleClickAcceptsThroughTheEditorThatMayHaveGone) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  const Ref<TyCommandRecorder> I = New<TyCommandRecorder>();
  E->setEditorCMDInterpreterCC(I);
  TyPopup* P = PopupWithRows(E.get(), 3);
  P->Show(TRect{50, 50, 51, 66});
  P->LeftButtonDownEvent(5, 1 + P->getRowHeight() + 2, 0);
  EXPECT_EQ(P->getItemIndex(), 1) << "a press selects the row under the mouse";
  P->LeftButtonDoubleClickEvent();
  EXPECT_EQ(I->Seen, (std::vector<Cmd>{Cmd::cmdExecCodeCompletion}));
  // The editor goes while the list shows: the list hides and forgets it; a
  // later double click calls nobody.
  E = nullptr;
  EXPECT_FALSE(P->getIsVisible());
  EXPECT_EQ(P->getEditor(), nullptr);
  P->LeftButtonDoubleClickEvent();
  EXPECT_EQ(I->Seen.size(), 1u);
}

}  // namespace
