// The drop-down list window: lines, heights and scroll ranges, the hover
// clamp, opening and closing by the mouse (the outside press consumed), the
// wheel, and dragging outside the list.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/DropDownW_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// A control that counts the presses it gets.
class TyPressCounter : public TWinControlW {
 public:
  // Overrides the press handler without calling the base, so the count rises once for each left
  // press that is delivered here. A press that the open list consumes leaves it unchanged, which
  // is how the tests tell the two apart.
  explicit TyPressCounter(TWinControl* Owner) : TWinControlW(Owner) {}
  void LeftButtonDownEvent(Integer, Integer, TShiftState) override { ++Presses; }
  int Presses = 0;
};

// Gives every test a shown form with a host that owns the list and a press counter lying outside
// it. Callbacks only record what they hear, so a test can check both how often the list reported
// and with which index.
class DropDown : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(20, 20, 400, 300);
    Host = new TWinControlW(&Form);
    Host->SetParent(&Form);
    Host->SetBounds(10, 10, 200, 24);
    Below = new TyPressCounter(&Form);
    Below->SetParent(&Form);
    Below->SetBounds(10, 200, 200, 60);
    Form.Show();
    List = new TDropDownW(Host);
    List->SetParent(Host);
    List->SetBounds(300, 100, 150, 10);
    List->OnRollUp = [this](TDropDownW*, Integer I) { RollUps.push_back(I); };
    List->OnSelect = [this](TDropDownW*) { ++Selects; };
    // The wheel setting is shared beyond this fixture, so it is saved here and put back in
    // TearDown. One line per notch makes the expected scroll positions simple steps of 1.
    Lines = SavedLines = WheelScrollLines();
    SetWheelScrollLines(1);
  }
  void TearDown() override {
    // Closes a list that a test left open while RollUps still exists. Members are destroyed in
    // reverse order, so RollUps goes before Form, and a callback during the form's destruction
    // would write to a dead vector.
    List->RollUp(-1);
    SetWheelScrollLines(SavedLines);
    SetInputShiftState(0);
  }
  // Appends to what the list already holds, so a test that fills more than once must call Clear
  // first.
  void Fill(Integer N) {
    for (Integer I = 0; I < N; ++I) List->Add(0, -1, u"Line " + IntToStringW(I), nullptr);
  }
  // Widens character by character, which is right because std::to_string yields only ASCII digits
  // and a minus sign.
  static String IntToStringW(Integer I) {
    const std::string S = std::to_string(I);
    return String(S.begin(), S.end());
  }
  // Running timestamp for injected mouse events. Each use advances it, by 1000 before a press and
  // by 10 before a move or release, so events stay in order and two presses are always well apart.
  uint64_t Time = 1000000;
  TyForm Form{nullptr};
  TWinControlW* Host = nullptr;
  TyPressCounter* Below = nullptr;
  TDropDownW* List = nullptr;
  std::vector<Integer> RollUps;
  int Selects = 0;
  Integer Lines = 3, SavedLines = 3;
};

TEST_F(DropDown, LinesDelimitedTextAndLookups) {
  List->setDelimitedText(u"a,,b");
  ASSERT_EQ(List->getCount(), 3);
  EXPECT_EQ(List->getLines(1), u"");
  EXPECT_EQ(List->getDelimitedText(), u"a,,b");
  // The count is the number of commas plus one, so an empty text still makes one empty line. Clear
  // below makes zero lines, yet both read back as an empty text; only getCount tells them apart.
  const struct {
    const Char* Text;
    Integer Count;
  } Cases[] = {{u"", 1}, {u"x,", 2}, {u",", 2}, {u"one", 1}};
  for (const auto& C : Cases) {
    List->setDelimitedText(C.Text);
    EXPECT_EQ(List->getCount(), C.Count);
    EXPECT_EQ(List->getDelimitedText(), C.Text);
  }
  List->Clear();
  EXPECT_EQ(List->getDelimitedText(), u"");
  // Insert at -1 appends and Insert at 0 goes to the front, so the order becomes Banana, Apple,
  // Cherry. Apple therefore sits at index 1 in the lookups that follow, which ignore case but need
  // the whole text.
  List->Add(fsBold, 4, u"Apple", nullptr);
  List->Insert(-1, 0, -1, u"Cherry", nullptr);
  List->Insert(0, fsItalic, 7, u"Banana", nullptr);
  EXPECT_EQ(List->getDelimitedText(), u"Banana,Apple,Cherry");
  EXPECT_EQ(List->IndexOfLine(u"APPLE"), 1);
  EXPECT_EQ(List->IndexOfLine(u"Appl"), -1);
  EXPECT_EQ(List->IndexOfFontStyles(fsBold), 1);
  EXPECT_EQ(List->IndexOfImageIndex(7), 0);
  // Index -1 means no line and reads as neutral values, while 3, one past the last of three lines,
  // throws.
  EXPECT_EQ(List->getLines(-1), u"");
  EXPECT_EQ(List->getImageIndexes(-1), -1);
  EXPECT_EQ(List->getFontStyles(-1), 0);
  EXPECT_THROW(List->getLines(3), Exception) << "an index past the lines is a catchable error";
  List->setHoverIndex(2);
  List->Remove(2);
  EXPECT_EQ(List->getHoverIndex(), 1) << "the hovered line stays a line of the list";
}

TEST_F(DropDown, HoverIsClampedAndFiresOncePerChange) {
  Fill(3);
  List->setHoverIndex(99);
  EXPECT_EQ(List->getHoverIndex(), 2);
  EXPECT_EQ(Selects, 1);
  List->setHoverIndex(2);
  EXPECT_EQ(Selects, 1) << "the same line fires nothing";
  List->setHoverIndex(-7);
  EXPECT_EQ(List->getHoverIndex(), -1);
  EXPECT_EQ(Selects, 2);
  EXPECT_EQ(List->getItemState(-1), 0u) << "no line is hovered";
  List->setHoverIndex(1);
  EXPECT_EQ(List->getItemState(1), odHotLight);
  EXPECT_EQ(List->getItemState(0), 0u);
}

TEST_F(DropDown, HeightsAndScrollRanges) {
  const struct {
    Integer Lines, DropDownCount, Shown;
    bool Bar;
  } Cases[] = {{0, 0, 1, false}, {3, 0, 3, false}, {40, 0, 40, false}, {40, 32, 32, true}, {5, 32, 5, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Lines << " lines, count " << C.DropDownCount);
    List->Clear();
    Fill(C.Lines);
    List->setDropDownCount(C.DropDownCount);
    List->setFirstVisibleItem(0);
    List->DropDown();
    ASSERT_TRUE(List->getDropped());
    EXPECT_EQ(ActiveDropDownW(), List);
    EXPECT_EQ(List->ClientRect().Bottom, C.Shown * List->getLineHeight());
    EXPECT_EQ(List->Height(), C.Shown * List->getLineHeight() + 2) << "a one-pixel frame";
    EXPECT_EQ(List->UpdateVerticalScrollbar(), C.Bar);
    EXPECT_EQ(ScrollBarShown(List->Handle(), SB_VERT), C.Bar);
    if (C.Bar) {
      // A scroll bar's last position is nMax - nPage + 1, here 40 - 33 + 1 = 8. That equals 40
      // lines less the 32 shown, so the thumb's end matches the last allowed first line.
      TScrollInfo I;
      I.fMask = SIF_RANGE | SIF_PAGE;
      GetScrollInfo(List->Handle(), SB_VERT, I);
      EXPECT_EQ(I.nMax, 40);
      EXPECT_EQ(I.nPage, 33u);
    }
    List->setFirstVisibleItem(99);
    EXPECT_EQ(List->getFirstVisibleItem(), C.Lines - std::min(C.Lines, C.Shown));
    List->setFirstVisibleItem(-3);
    EXPECT_EQ(List->getFirstVisibleItem(), 0);
    List->RollUp(-1);
    EXPECT_EQ(ActiveDropDownW(), nullptr);
  }
  EXPECT_EQ(RollUps.size(), std::size(Cases));
}

TEST_F(DropDown, OneListIsOpenAtATime) {
  auto* Second = new TDropDownW(Host);
  Second->SetParent(Host);
  Second->SetBounds(300, 400, 100, 10);
  List->DropDown();
  Second->DropDown();
  EXPECT_FALSE(List->getDropped());
  EXPECT_EQ(RollUps, std::vector<Integer>{-1}) << "the first closed without a choice";
  EXPECT_EQ(ActiveDropDownW(), Second);
  // Deleted while open on purpose: a stale pointer or mouse filter would show up in the checks
  // below, the filter by swallowing the next press.
  delete Second;
  EXPECT_EQ(ActiveDropDownW(), nullptr) << "a list that goes while open is forgotten";
  InjectMouse(Below, 0, 1, TPoint{5, 5}, Time += 1000);
  InjectMouse(Below, 1, 1, TPoint{5, 5}, Time += 10);
  EXPECT_EQ(Below->Presses, 1) << "and its filter with it";
}

TEST_F(DropDown, ReleaseInsideChoosesTheHoveredLine) {
  Fill(5);
  List->DropDown();
  const Integer H = List->getLineHeight();
  // Two pixels into the line at index 2, since lines are H high and start at 0.
  InjectMouse(List, 2, 0, TPoint{20, 2 * H + 2}, Time += 10);
  EXPECT_EQ(List->getHoverIndex(), 2);
  InjectMouse(List, 0, 1, TPoint{20, 2 * H + 2}, Time += 1000);
  EXPECT_TRUE(List->getDropped()) << "a press inside keeps the list open";
  InjectMouse(List, 1, 1, TPoint{20, 2 * H + 2}, Time += 10);
  EXPECT_FALSE(List->getDropped());
  EXPECT_EQ(RollUps, std::vector<Integer>{2});
  EXPECT_FALSE(List->Visible());
}

TEST_F(DropDown, EmptyListReleaseRollsUpWithNone) {
  List->DropDown();
  EXPECT_EQ(List->ClientRect().Bottom, List->getLineHeight()) << "one line high";
  InjectMouse(List, 0, 1, TPoint{5, 2}, Time += 1000);
  InjectMouse(List, 1, 1, TPoint{5, 2}, Time += 10);
  EXPECT_EQ(RollUps, std::vector<Integer>{-1});
}

TEST_F(DropDown, FindItemBelowTheLastLine) {
  Fill(2);
  List->setDropDownCount(0);
  List->DropDown();
  // Make the window taller than its lines: the area below them is client area.
  List->SetBounds(List->Left(), List->Top(), List->Width(), List->Height() + 3 * List->getLineHeight());
  Integer Item = 0;
  // The hit test divides the client area by line height even where no line is drawn, so callers
  // must limit the result themselves. Hovering does so, giving 1 for two lines.
  EXPECT_TRUE(List->FindItem(5, 3 * List->getLineHeight() + 1, Item));
  EXPECT_GE(Item, 2) << "not limited to the line count";
  EXPECT_FALSE(List->FindItem(-1, 0, Item));
  EXPECT_EQ(Item, -1);
  InjectMouse(List, 2, 0, TPoint{5, 3 * List->getLineHeight() + 1}, Time += 10);
  EXPECT_EQ(List->getHoverIndex(), 1) << "a move below the lines hovers the last";
}

TEST_F(DropDown, OutsidePressClosesAndReachesNothingBelow) {
  Fill(5);
  List->setHoverIndex(3);
  List->DropDown();
  InjectMouse(Below, 0, 1, TPoint{5, 5}, Time += 1000);
  EXPECT_FALSE(List->getDropped());
  EXPECT_EQ(RollUps, std::vector<Integer>{-1}) << "closed without a choice";
  EXPECT_EQ(Below->Presses, 0) << "the closing press is consumed";
  InjectMouse(Below, 1, 1, TPoint{5, 5}, Time += 10);
  InjectMouse(Below, 0, 1, TPoint{5, 5}, Time += 1000);
  InjectMouse(Below, 1, 1, TPoint{5, 5}, Time += 10);
  EXPECT_EQ(Below->Presses, 1) << "with the list closed presses pass";
  EXPECT_EQ(List->getHoverIndex(), 3) << "the hover stays across openings";
}

TEST_F(DropDown, OneWheelNotchScrollsOnceWhereverItArrives) {
  Fill(40);
  List->setDropDownCount(10);
  List->DropDown();
  InjectWheel(List, -120, TPoint{5, 5});
  EXPECT_EQ(List->getFirstVisibleItem(), 1) << "over the list";
  InjectWheel(Below, -120, TPoint{5, 5});
  EXPECT_EQ(List->getFirstVisibleItem(), 2) << "over another window";
  InjectWheel(Host, 120, TPoint{5, 5});
  EXPECT_EQ(List->getFirstVisibleItem(), 1);
  SetInputShiftState(ssCtrl);
  InjectWheel(List, -120, TPoint{5, 5});
  EXPECT_EQ(List->getFirstVisibleItem(), 1) << "nothing while Ctrl is held";
  SetInputShiftState(0);
  // Switches to scrolling by pages. With 10 visible lines a page is 9, so the first line goes from
  // 1 to 10.
  SetWheelScrollLines(-1);
  InjectWheel(List, -120, TPoint{5, 5});
  EXPECT_EQ(List->getFirstVisibleItem(), 10) << "a page is the visible lines less one";
  List->RollUp(-1);
  InjectWheel(Below, -120, TPoint{5, 5});
  EXPECT_EQ(List->getFirstVisibleItem(), 10) << "a closed list hears no wheel";
}

TEST_F(DropDown, DraggingOutsideScrollsOneLinePerMove) {
  Fill(40);
  List->setDropDownCount(10);
  List->DropDown();
  InjectMouse(List, 0, 1, TPoint{5, 5}, Time += 1000);
  const Integer Bottom = List->Height();
  // The pointer moves 10, 20 and 30 pixels below the list, yet each move scrolls a single line:
  // distance does not matter.
  for (Integer Step = 1; Step <= 3; ++Step) InjectMouse(List, 2, 0, TPoint{5, Bottom + 10 * Step}, Time += 10);
  EXPECT_EQ(List->getFirstVisibleItem(), 3);
  InjectMouse(List, 2, 0, TPoint{5, -20}, Time += 10);
  EXPECT_EQ(List->getFirstVisibleItem(), 2) << "above the list it scrolls up";
  InjectMouse(List, 1, 1, TPoint{5, 5}, Time += 10);
  EXPECT_FALSE(List->getDropped());
  InjectMouse(Below, 2, 0, TPoint{5, 5}, Time += 10);
  EXPECT_EQ(List->getFirstVisibleItem(), 2) << "moves without the button do not scroll";
}

TEST_F(DropDown, ScrollBarCodes) {
  Fill(40);
  List->setDropDownCount(10);
  List->DropDown();
  const struct {
    WORD Code;
    UINT Thumb;
    Integer First;
  } Steps[] = {{SB_LINEDOWN, 0, 1},     {SB_PAGEDOWN, 0, 10},      {SB_LINEUP, 0, 9},      {SB_PAGEUP, 0, 0},
               {SB_THUMBTRACK, 25, 25}, {SB_THUMBPOSITION, 5, 25}, {SB_THUMBTRACK, 99, 30}};
  for (const auto& S : Steps) {
    List->VertScrollEvent(S.Thumb, S.Code);
    EXPECT_EQ(List->getFirstVisibleItem(), S.First) << "code " << S.Code;
  }
}

}  // namespace
