// Toolbar buttons (states, the drop-down part), the menu bar's margins,
// the window and arrow renderers, and the action's editor hook.
#include <gtest/gtest.h>

#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Exceptions_y.h"
#include "Windows/Controls/WindowRenderer_y.h"
#include "Windows/Form_y.h"
#include "Windows/Menus/FontManager_y.h"
#include "Windows/Menus/MenuBars_y.h"
#include "Windows/Menus/MenuCanvas.h"

namespace {

// The ground RGB(1, 2, 3) differs from the colours the arrow tests draw with, so a pixel left
// unpainted can be told apart. Two canvases of one size also start out equal, which the glyph
// comparison needs.
struct TyBitmapCanvas : TyMenuCanvas {
  TyBitmapCanvas(Integer W, Integer H) : TyMenuCanvas(W, H) {
    Canvas.Brush().setColor(RGB(1, 2, 3));
    Canvas.FillRect(TRect{0, 0, W, H});
  }
};

// Every action made by Action() raises the same counter, so Runs tells how many ran and not which.
// The tests add their items, show the form and call CreateControls before they read
// ActionControls.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 400, 200);
    Bar = new TActionToolBarW(&Form);
    Bar->SetParent(&Form);
    Bar->SetBounds(0, 0, 400, 40);
    Bar->SetActionManager(&Manager);
  }
  TActionW* Action(StringView Caption) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    A->OnExecute = [this](TBasicAction*) { ++Runs; };
    return Manager.AddAction(std::move(A));
  }
  TyForm Form{nullptr};
  TActionManagerW Manager{&Form};
  TActionToolBarW* Bar = nullptr;
  TySVGImageList Small;
  int Runs = 0;
};

TEST_F(Buttons, DropDownPartNeedsTwoSubItems) {
  Small.setImageSize(TySVGImageListImageSize::isSmall);
  Manager.SetImages(&Small);
  TActionClientItem* One = Bar->ActionClient()->Add();
  One->SetAction(Action(u"One"));
  // One gets a single sub-item and Two gets two, the least number with which the drop-down part
  // appears.
  One->Add()->SetAction(Action(u"Only"));
  TActionClientItem* Two = Bar->ActionClient()->Add();
  Two->SetAction(Action(u"Two"));
  Two->Add()->SetAction(Action(u"First"));
  Two->Add()->SetAction(Action(u"Second"));
  Form.Show();
  Bar->CreateControls();
  auto* B1 = dynamic_cast<TyToolbarDropDownButton*>(Bar->ActionControls(0));
  auto* B2 = dynamic_cast<TyToolbarDropDownButton*>(Bar->ActionControls(1));
  ASSERT_TRUE(B1 && B2);
  EXPECT_FALSE(B1->getIsButtonVisible());
  EXPECT_EQ(B1->GetDropDownButtonWidth(), 0);
  EXPECT_TRUE(B2->getIsButtonVisible());
  EXPECT_EQ(B2->GetDropDownButtonWidth(), CyDPIExpert::AdjustValue(B2, FontManager()->getSmallGlyphSizes(MenuFontID)));
  // The right button on the drop-down part neither opens nor presses.
  const TRect R = B2->getDropDownButtonRect();
  // The point is one pixel inside the top left corner of the drop-down part.
  B2->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(R.Left + 1, R.Top + 1));
  EXPECT_FALSE(B2->getIsButtonDown());
  EXPECT_EQ(B2->State(), bsUp);
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
  B2->Perform(WM_RBUTTONUP, 0, MakeLParam(R.Left + 1, R.Top + 1));
  EXPECT_EQ(Runs, 0);
}

TEST_F(Buttons, DropDownPartOpensTheSubItemsAndTheMainPartRunsTheAction) {
  Small.setImageSize(TySVGImageListImageSize::isSmall);
  Manager.SetImages(&Small);
  TActionClientItem* Two = Bar->ActionClient()->Add();
  Two->SetAction(Action(u"Two"));
  Two->Add()->SetAction(Action(u"First"));
  Two->Add()->SetAction(Action(u"Second"));
  Form.Show();
  Bar->CreateControls();
  auto* B = dynamic_cast<TyToolbarDropDownButton*>(Bar->ActionControls(0));
  ASSERT_NE(B, nullptr);
  std::vector<String> Shown;
  bool Pressed = false;
  // The menu runs its own loop inside the Perform below, which returns once the menu has closed,
  // so a timer is needed to look at the open menu and choose an item.
  const UINT Timer = SetTimer(nullptr, 0, 5, [&](UINT) {
    const auto& Open = TCustomActionPopupMenu::OpenMenus();
    // Shown also marks the work as done; without that check a later tick could send the keys
    // again.
    if (Open.empty() || !Shown.empty()) return;
    for (Integer I = 0; I < Open.back()->ItemCount(); ++I) Shown.push_back(Open.back()->ActionControls(I)->Caption());
    // Read here because the button is up again by the time Perform returns.
    Pressed = B->getIsButtonDown();
    Open.back()->MenuKey(VK_DOWN, 0, u"");  // selects the first item
    Open.back()->MenuKey(VK_RETURN, 0, u"");
  });
  const TRect R = B->getDropDownButtonRect();
  B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(R.Left + 1, R.Top + 1));
  KillTimer(nullptr, Timer);
  EXPECT_EQ(Shown, (std::vector<String>{u"First", u"Second"}));
  EXPECT_TRUE(Pressed) << "the part shows pressed while its menu is open";
  EXPECT_FALSE(B->getIsButtonDown());
  EXPECT_EQ(Runs, 1) << "First ran, Two did not";
}

TEST_F(Buttons, CheckedButtonShowsItsFrameAndNoCaption) {
  TActionW* A = Action(u"&Wrap");
  A->SetChecked(true);
  Bar->ActionClient()->Add()->SetAction(A);
  Form.Show();
  Bar->CreateControls();
  auto* B = dynamic_cast<TyToolbarButton*>(Bar->ActionControls(0));
  ASSERT_NE(B, nullptr);
  EXPECT_FALSE(B->getIsNormal());
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    // Fetched anew for each look, as the expected colours depend on it.
    const TyThemePalette& P = ThemePalette();
    TyBitmapCanvas C(B->Width(), B->Height());
    B->Paint(C.Canvas);
    EXPECT_EQ(C.Pixel(0, 0), ColorToRGB(P[72])) << "the checked frame, dark " << Dark;
    // For a button of 24 by 24, X runs from 1 to 21 and Y from 1 to 22, which leaves out the
    // border and one more column at the right. The action has a caption, so any part of it drawn
    // would show as a foreign pixel.
    for (Integer X = 1; X < B->Width() - 2; ++X)
      for (Integer Y = 1; Y < B->Height() - 1; ++Y)
        ASSERT_EQ(C.Pixel(X, Y), ColorToRGB(P[67])) << "the checked background and no caption at " << X << "," << Y;
  }
  SetThemeDarkMode(false);
}

TEST(MenuBar, MarginFollowsTheToolbarIconSize) {
  TyForm Form(nullptr);
  Form.SetBounds(0, 0, 400, 100);
  auto* Bar = new TActionMainMenuBarW(&Form);
  Bar->SetParent(&Form);
  Bar->SetBounds(0, 0, 400, 24);
  Form.Show();
  bool Large = false;
  // The query reads Large by reference, so changing the variable and aligning again is enough to
  // switch the size.
  SetLargeToolbarIconsQuery([&] { return Large; });
  TRect R = Bar->ClientRect();
  Bar->AlignControls(R);
  // This is an integer division: a glyph size of 16 gives a margin of 2, and so does 20.
  EXPECT_EQ(Bar->HorzMargin, FontManager()->getSmallGlyphSizes(MenuFontID) / 8);
  Large = true;
  Bar->AlignControls(R);
  EXPECT_EQ(Bar->HorzMargin, FontManager()->getLargeGlyphSizes(MenuFontID) / 8);
  // The query refers to a local variable, so it has to be gone before the test returns.
  SetLargeToolbarIconsQuery(nullptr);
}

TEST(WindowRenderer, SizesAndTheArrows) {
  Ref<IyWindowRenderer> W = WindowRenderer();
  const Integer G = FontManager()->getSmallGlyphSizes(MenuFontID);
  for (TSize S : {W->GetCloseButtonSize(), W->GetDockButtonSize(), W->GetFloatButtonSize(),
                  W->GetLeftScrollButtonSize(), W->GetRightScrollButtonSize()})
    EXPECT_EQ(S, (TSize{G, G}));
  EXPECT_EQ(W->GetRightArrowSize(), (TSize{3, G}));
  // The right arrow at (X, Y) with size 3: a triangle from (X - 2, Y - 3)
  // over (X + 1, Y) to (X - 2, Y + 3); the canvas's pen colour is kept.
  TyBitmapCanvas C(20, 20);
  C.Canvas.Pen().setColor(RGB(9, 9, 9));
  W->PaintRightArrow(C.Canvas, 10, 10, 3, RGB(255, 0, 0));
  EXPECT_EQ(C.Canvas.Pen().getColor(), RGB(9, 9, 9));
  // With X = Y = 10 the corners are (8, 7), (11, 10) and (8, 13); (9, 10) lies inside and shows
  // that the triangle is filled.
  for (TPoint P : {TPoint{8, 7}, TPoint{11, 10}, TPoint{8, 13}, TPoint{9, 10}})
    EXPECT_EQ(C.Pixel(P.X, P.Y), RGB(255, 0, 0)) << P.X << "," << P.Y;
  // These lie just past the tip, just left of the base and beyond the upper slanted edge.
  for (TPoint P : {TPoint{12, 10}, TPoint{7, 10}, TPoint{9, 7}}) EXPECT_NE(C.Pixel(P.X, P.Y), RGB(255, 0, 0));
  TyBitmapCanvas D(20, 20);
  // x = 4 and s = 4 put the top row at 4 to 12 and the tip in the middle, at 8. With y = 5 the row
  // lies at 4 and the tip four rows lower, at 8.
  ArrowRenderer()->getDownArrow()->Draw(D.Canvas, 4, 5, 4, RGB(0, 0, 255));
  EXPECT_EQ(D.Pixel(4, 4), RGB(0, 0, 255)) << "top row from x to x + 2s";
  EXPECT_EQ(D.Pixel(12, 4), RGB(0, 0, 255));
  EXPECT_EQ(D.Pixel(8, 8), RGB(0, 0, 255)) << "tip";
  EXPECT_NE(D.Pixel(8, 9), RGB(0, 0, 255));
}

TEST(WindowRenderer, ModifiedCloseGlyphOnlyWhenNeitherHotNorPressed) {
  // Drawn glyphs differ between the ordinary and the modified close glyph.
  auto Draw = [](bool Dirty, bool Hot, bool Pressed) {
    // Each call gets a new canvas, so the 256 pixels, returned row by row, differ only by what was
    // drawn.
    TyBitmapCanvas C(16, 16);
    if (Dirty) WindowRenderer()->PaintCloseButtonDirty(C.Canvas, TRect{0, 0, 16, 16}, true, Hot, Pressed);
    else WindowRenderer()->PaintCloseButton(C.Canvas, TRect{0, 0, 16, 16}, true, Hot, Pressed);
    std::vector<COLORREF> Pixels;
    for (Integer Y = 0; Y < 16; ++Y)
      for (Integer X = 0; X < 16; ++X) Pixels.push_back(C.Pixel(X, Y));
    return Pixels;
  };
  EXPECT_NE(Draw(true, false, false), Draw(false, false, false));
  EXPECT_EQ(Draw(true, true, false), Draw(false, true, false));
  EXPECT_EQ(Draw(true, false, true), Draw(false, false, true));
}

TEST(ActionW, RunsWhenTheEditorHookFails) {
  TActionManagerW Manager(nullptr);
  int Runs = 0, Cancels = 0;
  auto A = std::make_unique<TActionW>();
  A->OnExecute = [&](TBasicAction*) { ++Runs; };
  TActionW* Action = Manager.AddAction(std::move(A));
  EXPECT_TRUE(Action->Execute()) << "no open documents: runs normally";
  // Set after the first Execute, so Cancels ends at 1 while Runs reaches 2. The exception must not
  // leave Execute: the second call still returns true and runs OnExecute.
  SetCancelEditorModeHook([&] {
    ++Cancels;
    throw QuillException(u"no active document");
  });
  EXPECT_TRUE(Action->Execute());
  // The hook holds a reference to the local Cancels, so it is removed before the test ends.
  SetCancelEditorModeHook(nullptr);
  EXPECT_EQ(Runs, 2);
  EXPECT_EQ(Cancels, 1);
}

}  // namespace
