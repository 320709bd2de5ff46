// Toolbar buttons (states, the drop-down part), the menu bar's margins,
// the window and arrow renderers, and the action's editor hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Menus/MenuCanvas.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Drawing/GlyphRenderer_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Exceptions_y.h"

namespace {

// A memory canvas filled with RGB(1, 2, 3) before use. Pixels that still have this colour were not
// painted, and a fresh canvas of the same size serves as the picture of "nothing drawn".
struct TyBitmapCanvas : TyMenuCanvas {
  TyBitmapCanvas(Integer W, Integer H) : TyMenuCanvas(W, H) {
    Canvas.Brush().setColor(RGB(1, 2, 3));
    Canvas.FillRect(TRect{0, 0, W, H});
  }
  // Collects the pixels row by row, so (X, Y) sits at index Y * W + X. Two results compare
  // meaningfully only for equal sizes.
  std::vector<COLORREF> All(Integer W, Integer H) {
    std::vector<COLORREF> P;
    for (Integer Y = 0; Y < H; ++Y)
      for (Integer X = 0; X < W; ++X) P.push_back(Pixel(X, Y));
    return P;
  }
};

// A memory device that tells how deep the canvas's paints over it are.
class TyDepthDC : public TxDC {
 public:
  using TxDC::TxDC;
  // Both overrides only count. Depth is back at 0 when each begin had its end, which also has to
  // hold after an exception.
  void BeginPaint(bool, HDC) override { ++Depth; }
  void EndPaint(bool, HDC) override { --Depth; }
  int Depth = 0;
};

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 400, 200);
    Bar = new TActionToolBarW(&Form);
    Bar->SetParent(&Form);
    Bar->SetBounds(0, 0, 400, 40);
    Bar->SetActionManager(&Manager);
  }
  // All actions of the fixture raise the same counter, so Runs tells how many ran but not which
  // one.
  TActionW* Action(StringView Caption) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    A->OnExecute = [this](TBasicAction*) { ++Runs; };
    return Manager.AddAction(std::move(A));
  }
  // Members are destroyed in reverse order: the image list first, then the manager, then the form
  // with the bar it owns. The manager therefore has to cope with its list going first.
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
  // One sub-item still gives the drop-down button class, as the cast below shows, but no separate
  // part; the width of that part is then 0.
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
  // The part is as wide as a small glyph, adjusted by the DPI helper for this button.
  EXPECT_EQ(B2->GetDropDownButtonWidth(), CyDPIExpert::AdjustValue(B2, FontManager()->getSmallGlyphSizes(MenuFontID)));
  // The right button on the drop-down part neither opens nor presses.
  const TRect R = B2->getDropDownButtonRect();
  // One pixel in from the corner of the part's rectangle, so the press surely lands on it.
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
  // The press below returns only when the menu has closed, so the menu has to be read and operated
  // from a timer that fires while it is open.
  const UINT Timer = SetTimer(nullptr, 0, 5, [&](UINT) {
    const auto& Open = TCustomActionPopupMenu::OpenMenus();
    // Does nothing until a menu is open, and nothing again once Shown is filled: later ticks must
    // not send the keys a second time.
    if (Open.empty() || !Shown.empty()) return;
    for (Integer I = 0; I < Open.back()->ItemCount(); ++I) Shown.push_back(Open.back()->ActionControls(I)->Caption());
    // Sampled before the keys are sent, because Return closes the menu and the part then comes up
    // again.
    Pressed = B->getIsButtonDown();
    Open.back()->MenuKey(VK_DOWN, 0, u"");  // selects the first item
    Open.back()->MenuKey(VK_RETURN, 0, u"");
  });
  const TRect R = B->getDropDownButtonRect();
  B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(R.Left + 1, R.Top + 1));
  // Stopped before the checks; the callback refers to locals of this test.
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
    // The theme is switched before the palette is read and the button painted, so that the
    // expected colours belong to the same look.
    SetThemeDarkMode(Dark);
    const TyThemePalette& P = ThemePalette();
    TyBitmapCanvas C(B->Width(), B->Height());
    B->Paint(C.Canvas);
    EXPECT_EQ(C.Pixel(0, 0), ColorToRGB(P[72])) << "the checked frame, dark " << Dark;
    // Checks the inside of the frame pixel by pixel. Any stroke of a caption would differ from the
    // plain background; the assertion stops at the first such pixel.
    for (Integer X = 1; X < B->Width() - 2; ++X)
      for (Integer Y = 1; Y < B->Height() - 1; ++Y)
        ASSERT_EQ(C.Pixel(X, Y), ColorToRGB(P[67])) << "the checked background and no caption at " << X << "," << Y;
  }
  // The mode is global, so the light look is put back for later tests.
  SetThemeDarkMode(false);
}

// A button's hint names its action's shortcut after the hint; a hint that
// is empty stays empty, shortcut or not.
TEST_F(Buttons, TheHintNamesTheShortcutOnlyBehindAHint) {
  const struct {
    const char16_t* Hint;
    TShortCut Key;
    const char16_t* Shown;
  } Cases[] = {
      {u"Save the document", scCtrl | 'S', u"Save the document (Ctrl+S)"},
      {u"Wrap lines", 0, u"Wrap lines"},
      {u"", scCtrl | 'W', u""},
  };
  for (const auto& C : Cases) {
    TActionW* A = Action(u"&Act");
    A->SetHint(C.Hint);
    A->SetShortCut(C.Key);
    Bar->ActionClient()->Add()->SetAction(A);
  }
  Form.Show();
  Bar->CreateControls();
  for (Integer I = 0; I < 3; ++I) {
    auto* B = dynamic_cast<TyToolbarButton*>(Bar->ActionControls(I));
    ASSERT_NE(B, nullptr);
    THintInfo Info;
    // The button writes its text into the record whose address travels in LParam, the same way a
    // hint is asked for at run time.
    B->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.HintStr, Cases[I].Shown) << I;
  }
}

// A button clicks when the left button is released over it after a press
// on it; released outside it, it only comes up. An item whose action is
// invisible gets no control.
TEST_F(Buttons, AReleaseOutsideTheButtonDoesNotClickAndAnInvisibleActionHasNoButton) {
  TActionW* Hidden = Action(u"&Hidden");
  Hidden->SetVisible(false);
  Bar->ActionClient()->Add()->SetAction(Hidden);
  Bar->ActionClient()->Add()->SetAction(Action(u"&Run"));
  Form.Show();
  Bar->CreateControls();
  ASSERT_EQ(Bar->ItemCount(), 1) << "the invisible action's item has no control";
  TCustomActionControl* B = Bar->ActionControls(0);
  ASSERT_EQ(B->Action()->Caption(), u"&Run");
  // Runs is the running total, not a count per row. The first release is inside and gives 1, the
  // next three are outside and leave it at 1, and the last gives 2. The right edge is exclusive: X
  // = Width() is outside, Width() - 1 inside.
  const struct {
    Integer X, Y;
    int Runs;
  } Releases[] = {{2, 2, 1}, {-3, 2, 1}, {2, B->Height() + 1, 1}, {B->Width(), 2, 1}, {B->Width() - 1, 2, 2}};
  for (const auto& R : Releases) {
    B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(2, 2));
    B->Perform(WM_LBUTTONUP, 0, MakeLParam(R.X, R.Y));
    EXPECT_EQ(Runs, R.Runs) << R.X << "," << R.Y;
  }
}

// A toolbar that counts its alignments.
class TyCountingToolBar : public TActionToolBarW {
 public:
  using TActionToolBarW::TActionToolBarW;
  // Looks at the fonts before the base class lays the buttons out. A button whose font height
  // differs from the bar's at that moment would be placed by its old size.
  void AlignControls(TRect& Rect) override {
    for (Integer I = 0; I < ItemCount(); ++I)
      if (ActionControls(I)->Font().getHeight() != Font().getHeight()) ++Early;
    TActionToolBarW::AlignControls(Rect);
  }
  int Early = 0;  // alignments while a button still had the old font
};

TEST(Bars, MakeTheirControlsWhenTheyComeToShow) {
  TyForm Form(nullptr);
  Form.SetBounds(0, 0, 400, 200);
  TActionManagerW Manager(&Form);
  auto* Tool = NewBarOn<TActionToolBarW>(&Form, &Manager);
  auto* Menu = NewBarOn<TActionMainMenuBarW>(&Form, &Manager);
  Menu->SetBounds(0, 60, 400, 24);
  Tool->ActionClient()->Add()->SetAction(NewCaptionedAction(Manager, u"&Save"));
  Menu->ActionClient()->Add()->SetCaption(u"&File");
  // An explicit call changes nothing while the form is hidden; the controls appear with
  // Form.Show() below, without another call.
  Tool->CreateControls();
  EXPECT_EQ(Tool->ItemCount(), 0) << "a toolbar not showing makes nothing";
  EXPECT_FALSE(Tool->Showing());
  Form.Show();
  EXPECT_TRUE(Tool->Showing());
  ASSERT_EQ(Tool->ItemCount(), 1);
  EXPECT_EQ(Menu->ItemCount(), 1);
  EXPECT_NE(dynamic_cast<TyToolbarButton*>(Tool->ActionControls(0)), nullptr);
  EXPECT_EQ(Tool->Height(), Tool->ActionControls(0)->Height()) << "laid out once shown";
  // Hidden and shown again: the controls are made anew.
  Tool->SetVisible(false);
  EXPECT_FALSE(Tool->Showing());
  // Read while the bar is hidden, so the difference of one belongs to showing it again. The item
  // count stays 1 because the new control replaces the old one.
  const Integer Made = Tool->CreateCount();
  Tool->SetVisible(true);
  EXPECT_EQ(Tool->CreateCount(), Made + 1);
  EXPECT_EQ(Tool->ItemCount(), 1);
}

TEST(Bars, EraseFillsOnlyTheBuffersOwnErase) {
  TyForm Form(nullptr);
  Form.SetBounds(0, 0, 400, 200);
  TActionManagerW Manager(&Form);
  auto* Tool = NewBarOn<TActionToolBarW>(&Form, &Manager);
  auto* Menu = NewBarOn<TActionMainMenuBarW>(&Form, &Manager);
  Tool->ActionClient()->Add()->SetAction(NewCaptionedAction(Manager, u"&Save"));
  Menu->ActionClient()->Add()->SetCaption(u"&File");
  Form.Show();
  for (TWinControl* Bar : std::initializer_list<TWinControl*>{Tool, Menu}) {
    Bar->SetBounds(0, Bar->Top(), 200, 24);
    TyBitmapCanvas Target(8, 8);
    // The device context goes in WParam. What tells the two erases below apart is LParam: zero for
    // a child's request, the same context again for the buffer's own erase.
    const WPARAM DC = reinterpret_cast<WPARAM>(Target.DC);
    // A transparent child asking for its background: nothing is drawn, and
    // the erase is still answered as done.
    EXPECT_EQ(Bar->Perform(WM_ERASEBKGND, DC, 0), 1);
    EXPECT_EQ(Target.Pixel(3, 3), RGB(1, 2, 3));
    // Here both parameters carry the context, so the bar fills the target with palette entry 28.
    // The answer is 1 in either case.
    EXPECT_EQ(Bar->Perform(WM_ERASEBKGND, DC, static_cast<LPARAM>(DC)), 1);
    EXPECT_EQ(Target.Pixel(3, 3), ColorToRGB(ThemePalette()[28]));
  }
}

TEST(Bars, AFontChangeSizesTheButtonsThenAligns) {
  TyForm Form(nullptr);
  Form.SetBounds(0, 0, 600, 200);
  TActionManagerW Manager(&Form);
  auto* Bar = NewBarOn<TyCountingToolBar>(&Form, &Manager);
  for (const Char* Caption : {u"&Open", u"&Save", u"&Close"})
    Bar->ActionClient()->Add()->SetAction(NewCaptionedAction(Manager, Caption));
  Form.Show();
  ASSERT_EQ(Bar->ItemCount(), 3);
  const Integer Narrow = Bar->ActionControls(1)->Width(), Low = Bar->Height();
  TFont Big = Bar->Font();
  // Doubling works for positive and negative heights alike, as the sign is kept.
  Big.setHeight(Big.getHeight() * 2);
  Bar->SetFont(Big);
  // Aligning too early would place the buttons by their old widths, and the sums checked below
  // would not hold.
  EXPECT_EQ(Bar->Early, 0) << "aligned only after every button took the font";
  EXPECT_GT(Bar->ActionControls(1)->Width(), Narrow);
  EXPECT_GT(Bar->Height(), Low);
  // X adds up the widths so far: the first button starts at 0 and each next one where the one
  // before it ends, without a gap.
  Integer X = 0;
  for (Integer I = 0; I < 3; ++I) {
    TCustomActionControl* B = Bar->ActionControls(I);
    EXPECT_EQ(B->Left(), X) << "edge to edge";
    EXPECT_EQ(B->Height(), Bar->Height());
    X += B->Width();
  }
}

TEST(Bars, TheMenuBarLeavesItsButtonsToTheirOwnSizesOnADPIChange) {
  // A plain parent scales its children; the menu bar does not.
  TyForm Form(nullptr);
  auto* Panel = new TWinControl(&Form);
  Panel->SetParent(&Form);
  auto* Inner = new TWinControl(&Form);
  Inner->SetParent(Panel);
  Inner->SetBounds(10, 10, 40, 20);
  TActionManagerW Manager(&Form);
  auto* Bar = NewBarOn<TActionMainMenuBarW>(&Form, &Manager);
  Bar->SetBounds(0, 0, 400, 24);
  Bar->ActionClient()->Add()->SetCaption(u"&File");
  Form.Show();
  ASSERT_EQ(Bar->ItemCount(), 1);
  const TRect Button = Bar->ActionControls(0)->BoundsRect();
  // 144 against the usual 96 is a factor of 1.5, so the offsets of 10 become 15 and the size of 40
  // by 20 becomes 60 by 30.
  Panel->ScaleControlsForDpi(144);
  EXPECT_EQ(Inner->BoundsRect(), (TRect{15, 15, 15 + 60, 15 + 30}));
  Bar->ScaleControlsForDpi(144);
  // The same call on the menu bar leaves the button's rectangle as it was.
  EXPECT_EQ(Bar->ActionControls(0)->BoundsRect(), Button);
}

TEST(MenuBar, MarginFollowsTheToolbarIconSize) {
  TyForm Form(nullptr);
  Form.SetBounds(0, 0, 400, 100);
  auto* Bar = new TActionMainMenuBarW(&Form);
  Bar->SetParent(&Form);
  Bar->SetBounds(0, 0, 400, 24);
  Form.Show();
  bool Large = false;
  // The query reads the local flag by reference, so changing Large below changes the next answer.
  // It is global and must be removed before Large goes out of scope.
  SetLargeToolbarIconsQuery([&] { return Large; });
  TRect R = Bar->ClientRect();
  Bar->AlignControls(R);
  // The margin is an eighth of the glyph size in whole pixels: a glyph size of 16 would give 2 and
  // one of 24 would give 3.
  EXPECT_EQ(Bar->HorzMargin, FontManager()->getSmallGlyphSizes(MenuFontID) / 8);
  Large = true;
  Bar->AlignControls(R);
  EXPECT_EQ(Bar->HorzMargin, FontManager()->getLargeGlyphSizes(MenuFontID) / 8);
  SetLargeToolbarIconsQuery(nullptr);
}

TEST(WindowRenderer, SizesAndTheArrows) {
  Ref<IyWindowRenderer> W = WindowRenderer();
  const Integer G = FontManager()->getSmallGlyphSizes(MenuFontID);
  for (TSize S : {W->GetCloseButtonSize(), W->GetDockButtonSize(), W->GetFloatButtonSize(),
                  W->GetLeftScrollButtonSize(), W->GetRightScrollButtonSize()})
    EXPECT_EQ(S, (TSize{G, G}));
  // The width is fixed at 3 while the height follows the glyph size.
  EXPECT_EQ(W->GetRightArrowSize(), (TSize{3, G}));
  // The right arrow at (X, Y) with size 3: a triangle from (X - 2, Y - 3)
  // over (X + 1, Y) to (X - 2, Y + 3); the canvas's pen colour is kept.
  TyBitmapCanvas C(20, 20);
  // A colour of its own, neither the arrow's nor the background's, so the check after the call
  // shows whether the pen was restored.
  C.Canvas.Pen().setColor(RGB(9, 9, 9));
  W->PaintRightArrow(C.Canvas, 10, 10, 3, RGB(255, 0, 0));
  EXPECT_EQ(C.Canvas.Pen().getColor(), RGB(9, 9, 9));
  // The three corners and one point inside the triangle.
  for (TPoint P : {TPoint{8, 7}, TPoint{11, 10}, TPoint{8, 13}, TPoint{9, 10}})
    EXPECT_EQ(C.Pixel(P.X, P.Y), RGB(255, 0, 0)) << P.X << "," << P.Y;
  // Points just outside: right of the tip, left of the back edge, and above the slanted edge,
  // which passes (9, 8) in that column.
  for (TPoint P : {TPoint{12, 10}, TPoint{7, 10}, TPoint{9, 7}}) EXPECT_NE(C.Pixel(P.X, P.Y), RGB(255, 0, 0));
  TyBitmapCanvas D(20, 20);
  // With x = 4, y = 5 and s = 4 the top row lies at y - 1 = 4 and runs from 4 to 12; the tip is at
  // (x + s, y - 1 + s) = (8, 8).
  ArrowRenderer()->getDownArrow()->Draw(D.Canvas, 4, 5, 4, RGB(0, 0, 255));
  EXPECT_EQ(D.Pixel(4, 4), RGB(0, 0, 255)) << "top row from x to x + 2s";
  EXPECT_EQ(D.Pixel(12, 4), RGB(0, 0, 255));
  EXPECT_EQ(D.Pixel(8, 8), RGB(0, 0, 255)) << "tip";
  EXPECT_NE(D.Pixel(8, 9), RGB(0, 0, 255));
}

TEST(WindowRenderer, DrawingLayerCanvasFormsDrawAsTheClassLibraryForms) {
  Ref<IyWindowRenderer> W = WindowRenderer();
  // The arrows: the same pixels through the adapter as on a plain canvas.
  const std::function<void(TCanvas&)> Plain[] = {
      [&](TCanvas& C) { W->PaintRightArrow(C, 10, 10, 4, RGB(255, 0, 0)); },
      [&](TCanvas& C) { ArrowRenderer()->getUpArrow()->Draw(C, 3, 6, 5, RGB(0, 0, 255)); }};
  const std::function<void(const Ref<IxCanvas>&)> Layer[] = {
      [&](const Ref<IxCanvas>& C) { W->PaintRightArrow(C, 10, 10, 4, RGB(255, 0, 0)); },
      [&](const Ref<IxCanvas>& C) { ArrowRenderer()->getUpArrow()->Draw(C, 3, 6, 5, RGB(0, 0, 255)); }};
  for (int I = 0; I < 2; ++I) {
    TyBitmapCanvas A(20, 20), B(20, 20);
    Plain[I](A.Canvas);
    // Kept under its own type, so that Depth can be read after the canvas has taken the device as
    // a plain IxDC.
    Ref<TyDepthDC> Device = New<TyDepthDC>(B.DC);
    Ref<IxCanvas> Canvas = New<TxCanvas>(Ref<IxDC>(Device));
    Layer[I](Canvas);
    EXPECT_EQ(Device->Depth, 0) << "the paint is ended";
    // Without this check two untouched bitmaps would pass the comparison that follows.
    EXPECT_NE(A.All(20, 20), TyBitmapCanvas(20, 20).All(20, 20)) << "drew something";
    EXPECT_EQ(A.All(20, 20), B.All(20, 20)) << "arrow " << I;
  }
  // A canvas with an origin offset: an assertion failure, the paint ended
  // and nothing drawn, for both arrow forms.
  for (int I = 0; I < 2; ++I)
    for (bool Vertical : {false, true}) {
      // Fresh for each round, so that pixels of an earlier arrow cannot hide or fake a drawing.
      TyBitmapCanvas B(20, 20);
      Ref<TyDepthDC> Device = New<TyDepthDC>(B.DC);
      Ref<IxCanvas> Canvas = New<TxCanvas>(Ref<IxDC>(Device));
      if (Vertical) Canvas->setYOffset(3);
      else Canvas->setXOffset(-2);
      // The exception must leave before the first pixel is set, and the paint already begun must
      // be ended on the way out; the two checks below cover one each.
      EXPECT_THROW(Layer[I](Canvas), EAssertionFailed);
      EXPECT_EQ(Device->Depth, 0);
      EXPECT_EQ(B.All(20, 20), TyBitmapCanvas(20, 20).All(20, 20));
    }
  // The scroll glyphs: never hot or pressed, palette 22 when active and 23
  // when not, in both looks; the rectangle is in canvas coordinates.
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    const TyThemePalette& P = ThemePalette();
    for (bool Active : {true, false})
      for (bool Left : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "dark " << Dark << " active " << Active << " left " << Left);
        TyBitmapCanvas A(40, 20), B(40, 20);
        if (Left) W->PaintLeftScrollButton(A.Canvas, TRect{20, 2, 36, 18}, Active);
        else W->PaintRightScrollButton(A.Canvas, TRect{20, 2, 36, 18}, Active);
        Ref<IxCanvas> Canvas = New<TxCanvas>(Ref<IxDC>(New<TxDC>(B.DC)));
        // The offset moves canvas X 0 to bitmap X 20, so the rectangle from 0 to 16 covers the
        // same pixels as 20 to 36 on the plain canvas. Unlike the arrows above, the scroll glyphs
        // accept an offset.
        Canvas->setXOffset(-20);
        if (Left) W->PaintLeftScrollButton(Canvas, TRect{0, 2, 16, 18}, Active);
        else W->PaintRightScrollButton(Canvas, TRect{0, 2, 16, 18}, Active);
        const std::vector<COLORREF> Pixels = A.All(40, 20);
        EXPECT_EQ(Pixels, B.All(40, 20));
        const COLORREF Want = ColorToRGB(P[Active ? 22 : 23]), Other = ColorToRGB(P[Active ? 23 : 22]);
        EXPECT_NE(std::count(Pixels.begin(), Pixels.end(), Want), 0);
        // If both palette entries had the same colour, the unwanted one could not be absent, so
        // the check applies only when they differ.
        if (Want != Other) {
          EXPECT_EQ(std::count(Pixels.begin(), Pixels.end(), Other), 0);
        }
        // The same drawing as the glyph's plain state.
        TyBitmapCanvas G(40, 20);
        (Left ? GetGlyphRenderer()->getLeftArrow() : GetGlyphRenderer()->getRightArrow())
            ->Draw(G.Canvas, TRect{20, 2, 36, 18}, Active, false, false, P[22], P[23]);
        EXPECT_EQ(Pixels, G.All(40, 20));
      }
  }
  SetThemeDarkMode(false);
}

TEST(WindowRenderer, ModifiedCloseGlyphOnlyWhenNeitherHotNorPressed) {
  // Drawn glyphs differ between the ordinary and the modified close glyph.
  auto Draw = [](bool Dirty, bool Hot, bool Pressed) {
    // A new canvas for each call, so two pictures differ only by what the three flags change.
    TyBitmapCanvas C(16, 16);
    if (Dirty) WindowRenderer()->PaintCloseButtonDirty(C.Canvas, TRect{0, 0, 16, 16}, true, Hot, Pressed);
    else WindowRenderer()->PaintCloseButton(C.Canvas, TRect{0, 0, 16, 16}, true, Hot, Pressed);
    std::vector<COLORREF> Pixels;
    for (Integer Y = 0; Y < 16; ++Y)
      for (Integer X = 0; X < 16; ++X) Pixels.push_back(C.Pixel(X, Y));
    return Pixels;
  };
  EXPECT_NE(Draw(true, false, false), Draw(false, false, false));
  // Hot or pressed, the modified glyph gives way to the ordinary one, pixel for pixel.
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
  // The hook counts its call before it throws, so the count proves that it was reached even though
  // the exception is swallowed.
  SetCancelEditorModeHook([&] {
    ++Cancels;
    throw QuillException(u"no active document");
  });
  EXPECT_TRUE(Action->Execute());
  // The hook is global and refers to the local counter, so it is removed before this test ends.
  SetCancelEditorModeHook(nullptr);
  // Both calls ran the action, the first without a hook and the second despite the exception; only
  // the second reached the hook.
  EXPECT_EQ(Runs, 2);
  EXPECT_EQ(Cancels, 1);
}

}  // namespace
