// The popup menu item renderer (metrics at 96 and 144 DPI, colours by state
// in both looks) and popups at the work area's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Menus/MenuCanvas.h"
#include "Controls/Menus/PopupMenuItemRenderer_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Recording_y.h"
#include "Platform/Gui/Theme_y.h"

namespace {

// Falls back to a default-constructed monitor after recording a failure, so the calling test runs
// on with it and its later expectations may fail as well. The first failure reported is the one to
// read.
TMonitor MonitorNamed(StringView Name) {
  for (const TMonitor& M : Monitors())
    if (M.Name == Name) return M;
  // ADD_FAILURE is used because the fatal ASSERT macros return without a value and cannot stand in
  // a function that returns a TMonitor.
  ADD_FAILURE() << "no such screen";
  return TMonitor{};
}

// The menu font is selected at construction because the tests measure captions on this canvas and
// compare the results with the sizes the renderer reports. With another font the two would differ.
struct TyMemoryCanvas : TyMenuCanvas {
  TyMemoryCanvas(Integer W, Integer H) : TyMenuCanvas(W, H) { Canvas.Font() = FontManager()->getFonts(MenuFontID); }
};

TEST(PopupMenuItemRenderer, MetricsAt96And144DPI) {
  Ref<IyPopupMenuItemRenderer> R = GetPopupMenuItemRenderer();
  const Integer G = FontManager()->getSmallGlyphSizes(MenuFontID);
  // The 144 DPI row is the 96 DPI row times 1.5, rounded to the nearest: 3 becomes 4.5 and is
  // expected as 5, 20 becomes 30. The check size goes through MulDiv, which rounds in the same
  // way.
  const struct {
    const Char* Screen;
    Integer Gap, Margin, Check;
  } Cases[] = {{u"Left", 3, 20, G}, {u"Right", 5, 30, MulDiv(G, 144, 96)}};
  for (const auto& C : Cases) {
    // The metrics read below are those of the monitor given last, so each test prepares the
    // renderer before it measures or draws.
    R->UpdateMonitor(colGroupB, MonitorNamed(C.Screen), false);
    Integer Image, Shortcut, Margin;
    R->getGaps(Image, Shortcut, Margin);
    EXPECT_EQ(Image, C.Gap);
    EXPECT_EQ(Shortcut, C.Margin);
    EXPECT_EQ(Margin, C.Margin);
    EXPECT_EQ(R->getPartSizes()[idCheck].cx, C.Check) << "the check is the menu font's small glyph";
    EXPECT_EQ(R->getMonitor().Name, C.Screen);
  }
}

TEST(PopupMenuItemRenderer, SeparatorsAndTextItemsMeasure) {
  Ref<IyPopupMenuItemRenderer> R = GetPopupMenuItemRenderer();
  R->UpdateMonitor(colGroupA, MonitorNamed(u"Left"), false);
  TyMemoryCanvas M(400, 40);
  TSize Sep, SepFlags, Text, Short, Sub;
  R->CalcMinSize(M.Canvas, nullptr, u"-", u"", false, false, false, false, false, Sep);
  // The same "-" with a shortcut text and every flag set. Equal sizes show that the separator is
  // recognised by its caption before anything else is measured.
  R->CalcMinSize(M.Canvas, nullptr, u"-", u"Ctrl+X", true, true, true, true, true, SepFlags);
  EXPECT_EQ(Sep.cx, SepFlags.cx) << "a \"-\" is a separator whatever its flags";
  EXPECT_EQ(Sep.cy, SepFlags.cy);
  R->CalcMinSize(M.Canvas, nullptr, u"-x", u"", false, false, false, false, false, Text);
  EXPECT_GT(Text.cy, Sep.cy) << "\"-x\" is a text item";
  // Text is overwritten here and from now on is the plain "&Copy" size, the base to which the
  // shortcut and submenu widths below are compared.
  R->CalcMinSize(M.Canvas, nullptr, u"&Copy", u"", false, false, false, false, false, Text);
  // Measured without the "&", as the mark itself must add no width to the item.
  const TSize Caption = M.Canvas.TextExtent(u"Copy");
  // The check column is as wide as the larger of the check's background and the check glyph, and
  // it is reserved although this item is not checked.
  const Integer Column = std::max(R->getMinSizes()[idCheckBackground].cx, R->getMinSizes()[idCheck].cx);
  // The 3 and the 20 are the gap and margin expected of the Left screen, so the sum depends on the
  // UpdateMonitor call above. On the Right screen they would be 5 and 30.
  EXPECT_EQ(Text.cx, Column + 3 + Caption.cx + 20) << "check column, gap, caption, margin";
  // This is an integer division after the multiplication: a text height of 15 gives 20, and 16
  // gives 21.
  EXPECT_EQ(Text.cy, 4 * Caption.cy / 3) << "a third taller than its text";
  R->CalcMinSize(M.Canvas, nullptr, u"&Copy", u"Ctrl+C", false, false, false, false, false, Short);
  // A shortcut adds its own text width and one more margin. The caption's part of the width stays
  // the same.
  EXPECT_EQ(Short.cx, Text.cx + M.Canvas.TextWidth(u"Ctrl+C") + 20);
  R->CalcMinSize(M.Canvas, nullptr, u"&Copy", u"", false, false, false, false, true, Sub);
  // A submenu arrow likewise adds one margin and the width of the arrow part.
  EXPECT_EQ(Sub.cx, Text.cx + 20 + R->getPartSizes()[idSubMenu].cx);
}

TEST(PopupMenuItemRenderer, ColoursByStateLightAndDark) {
  Ref<IyPopupMenuItemRenderer> R = GetPopupMenuItemRenderer();
  R->UpdateMonitor(colGroupB, MonitorNamed(u"Left"), false);
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    // Taken after the switch, so that the entries compared below belong to the mode that is being
    // drawn.
    const TyThemePalette& P = ThemePalette();
    for (bool Hot : {false, true}) {
      TyMemoryCanvas M(300, 30);
      // The null image list with index -1 draws the item without an image. The pixel tested is in
      // the last column, in the margin to the right of the shortcut, where no text can cover the
      // colour.
      R->Draw(M.Canvas, TRect{0, 0, 300, 30}, nullptr, -1, u"&Open", u"Ctrl+O", false, false, false, Hot, false,
              colGroupB);
      EXPECT_EQ(M.Pixel(299, 1), ColorToRGB(P[Hot ? 41 : 42])) << "selection, dark " << Dark;
    }
    TyMemoryCanvas S(300, 9);
    R->Draw(S.Canvas, TRect{0, 0, 300, 9}, nullptr, -1, u"-", u"", false, false, false, false, false, colGroupB);
    EXPECT_EQ(S.Pixel(1, 1), ColorToRGB(P[39])) << "background";
    // The row of the line is worked out from the layout the renderer holds after the draw, as the
    // middle of the separator part. A part from 0 to 9 would give row 4.
    EXPECT_EQ(S.Pixel(150, R->getLayouts()[idSeparator].Top +
                               (R->getLayouts()[idSeparator].Bottom - R->getLayouts()[idSeparator].Top) / 2),
              ColorToRGB(P[49]))
        << "group B's separator line";
  }
  // The dark mode is a global setting, so it is put back for the tests that run after this one.
  SetThemeDarkMode(false);
  EXPECT_EQ(ThemeDetails2PopupMenuItemState(1), 2);
  EXPECT_EQ(ThemeDetails2PopupMenuItemState(2), 1);
  EXPECT_EQ(ThemeDetails2PopupMenuItemState(4), 0);
}

// With the accelerator shown, the first single "&" marks the character
// underlined; a later one is dropped like the rest ("&&" is a plain "&").
// Each caption is drawn as its pair of the table, pixel for pixel.
TEST(PopupMenuItemRenderer, TheFirstMarkIsTheAcceleratorUnderlined) {
  Ref<IyPopupMenuItemRenderer> R = GetPopupMenuItemRenderer();
  R->UpdateMonitor(colGroupB, MonitorNamed(u"Left"), false);
  // Draws the caption on a fresh canvas with accelerators shown and returns all 6000 pixels row by
  // row. Two captions look the same exactly when their vectors are equal.
  const auto Drawn = [&](StringView Caption) {
    TyMemoryCanvas M(200, 30);
    R->Draw(M.Canvas, TRect{0, 0, 200, 30}, nullptr, -1, Caption, u"", true, false, false, false, false, colGroupB);
    std::vector<COLORREF> Pixels;
    for (Integer Y = 0; Y < 30; ++Y)
      for (Integer X = 0; X < 200; ++X) Pixels.push_back(M.Pixel(X, Y));
    return Pixels;
  };
  // Both captions show the letters "MM" and differ only in which one is underlined. If they came
  // out equal, the comparisons below would pass without proving anything, hence the fatal check.
  ASSERT_TRUE(Drawn(u"&MM") != Drawn(u"M&M")) << "the underline shows where the mark is";
  // In "M&M&M" the mark before the second M counts and the one before the third is dropped, which
  // is "M&MM". In the last pair the leading "&&" is drawn as a plain "&" and does not use up the
  // first mark.
  const struct {
    const Char* Caption;
    const Char* SameAs;
  } Cases[] = {{u"&M&M", u"&MM"}, {u"M&M&M", u"M&MM"}, {u"&&M&M&M", u"&&M&MM"}};
  for (size_t I = 0; I < std::size(Cases); ++I)
    EXPECT_TRUE(Drawn(Cases[I].Caption) == Drawn(Cases[I].SameAs)) << "case " << I;
}

TEST(PopupMenuItemRenderer, ElementsByStateAndTheImageOverTheCheck) {
  Ref<IyPopupMenuItemRenderer> R = GetPopupMenuItemRenderer();
  R->UpdateMonitor(colGroupB, MonitorNamed(u"Left"), false);
  // A list with a single image, drawn below as index 0, so that each item has an image whose place
  // in the drawing order can be checked.
  TySVGImageList Source, Images;
  Source.AddSVG(u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4'/></svg>");
  Images.Add(Source);
  Images.Adjust(0x0000FF, 0x00FF00, 16);
  struct TyLogged {
    Integer CaptionState = 0, ShortcutState = 0;
    bool Check = false, ImageAfterCheck = false, SubMenu = false;
  };
  // Draws one item on a recording DC and reduces the log to what the checks need. The element
  // states can be read there directly, where pixels would show only their colours.
  auto Draw = [&](bool Checked, bool Disabled, bool Hot, bool Sub) {
    HDC DC = CreateRecordingDC(300, 30);
    TCanvas C(DC);
    C.Font() = FontManager()->getFonts(MenuFontID);
    R->Draw(C, TRect{0, 0, 300, 30}, &Images, 0, u"&Open", u"Ctrl+O", false, Checked, Disabled, Hot, Sub, colGroupB);
    // The canvas lives until the end of the lambda, longer than the DC deleted below, so it has to
    // give up the handle first.
    C.setHandle(nullptr);
    TyLogged L;
    bool CheckSeen = false;
    for (const TyRecord& Rec : RecordingLog(DC)) {
      // The recorded text is "Open" without the mark, because the caption is drawn here with
      // accelerators hidden.
      if (Rec.Kind == TyRecordKind::ThemeText && Rec.Text == u"Open") L.CaptionState = Rec.State;
      if (Rec.Kind == TyRecordKind::ThemeText && Rec.Text == u"Ctrl+O") L.ShortcutState = Rec.State;
      if (Rec.Kind == TyRecordKind::ThemeBackground && Rec.Part == MENU_POPUPCHECK) L.Check = CheckSeen = true;
      // Only a blend that follows the check's background counts. An image drawn before the check,
      // or on an item without one, leaves the flag false.
      if (Rec.Kind == TyRecordKind::AlphaBlend && CheckSeen) L.ImageAfterCheck = true;
      if (Rec.Kind == TyRecordKind::ThemeBackground && Rec.Part == MENU_POPUPSUBMENU) L.SubMenu = true;
    }
    DeleteDC(DC);
    return L;
  };
  const TyLogged Normal = Draw(false, false, false, false);
  EXPECT_EQ(Normal.CaptionState, MPI_NORMAL);
  EXPECT_EQ(Normal.ShortcutState, MPI_DISABLED) << "a normal item's shortcut uses the disabled element";
  EXPECT_FALSE(Normal.Check);
  EXPECT_FALSE(Normal.SubMenu);
  const TyLogged Hot = Draw(false, false, true, true);
  EXPECT_EQ(Hot.CaptionState, MPI_HOT);
  EXPECT_EQ(Hot.ShortcutState, MPI_HOT);
  EXPECT_TRUE(Hot.SubMenu);
  // An item both disabled and hot has an element state of its own and does not fall back to either
  // of the two.
  const TyLogged DisabledHot = Draw(false, true, true, false);
  EXPECT_EQ(DisabledHot.CaptionState, MPI_DISABLEDHOT);
  const TyLogged Checked = Draw(true, false, false, false);
  EXPECT_TRUE(Checked.Check);
  EXPECT_TRUE(Checked.ImageAfterCheck) << "the image is drawn over the check mark";
}

TEST(PopupMenus, TheBorderIsTheFrameAndTheHeightOnePixelShort) {
  GetPopupMenuItemRenderer()->UpdateMonitor(colGroupB, MonitorNamed(u"Left"), false);
  TActionManagerW Manager(nullptr);
  TyPopupMenu Popup(nullptr);
  Popup.SetActionManager(&Manager);
  for (const Char* Caption : {u"&Open", u"-", u"&Save as"})
    Popup.ActionClient()->Add()->SetAction(NewCaptionedAction(Manager, Caption));
  // The order matters: the font is set before the item controls exist, CreateControls makes them,
  // and AutoSizePopup comes last because the popup's size is built from theirs.
  Popup.Font() = FontManager()->getFonts(MenuFontID);
  Popup.HandleNeeded();
  Popup.CreateControls();
  Popup.AutoSizePopup();
  ASSERT_EQ(Popup.ItemCount(), 3);
  Integer Items = 0, Widest = 0;
  for (Integer I = 0; I < 3; ++I)
    Items += Popup.ActionControls(I)->Height(), Widest = std::max(Widest, Popup.ActionControls(I)->Width());
  // One pixel of frame each side; margins of 1 inside, less one pixel.
  EXPECT_EQ(Popup.Width(), 1 + 1 + Widest + 1 + 1);
  // Items adding up to 60 give a height of 63 and, without the frame, a client height of 61. The
  // first item starts at 1, so the last one ends at 61, and no margin is left below it.
  EXPECT_EQ(Popup.Height(), 1 + 1 + Items + 1 + 1 - 1);
  EXPECT_EQ(Popup.ClientRect(), (TRect{0, 0, Popup.Width() - 2, Popup.Height() - 2}));
  TCustomActionControl* Last = Popup.ActionControls(2);
  EXPECT_EQ(Last->Top() + Last->Height(), Popup.ClientRect().Bottom) << "the last item ends at the client's end";
  EXPECT_EQ(Popup.ActionControls(0)->Top(), 1);
  for (bool Dark : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "dark " << Dark);
    SetThemeDarkMode(Dark);
    // The border element drawn alone on a memory canvas gives the colour.
    TyMenuCanvas Alone(8, 8);
    GetThemeRenderer()
        ->OpenTheme(nullptr, u"MENU")
        ->DrawThemeBackground(Alone.DC, GetThemeRenderer()->GetDetails(tmPopupBorders), TRect{0, 0, 8, 8}, nullptr);
    const COLORREF Border = Alone.Pixel(0, 0);
    // If the border had the background's colour, the frame pixels below could not be told from the
    // client area.
    ASSERT_NE(Border, ColorToRGB(ThemePalette()[39]));
    // A WM_NCPAINT with wParam 1 asks for the whole frame. The client area is painted separately,
    // by Invalidate and UpdateWindow, which sends the pending paint at once.
    Popup.Perform(WM_NCPAINT, 1, 0);
    Popup.Invalidate();
    UpdateWindow(Popup.Handle());
    // A window DC counts from the window's outer corner, so (0, 0) is a frame pixel here, while
    // the client's own (0, 0) is checked further down.
    HDC DC = GetWindowDC(Popup.Handle());
    const Integer W = Popup.Width(), H = Popup.Height();
    // The points touch all four sides, with two of them at the corners on the left.
    for (TPoint P : {TPoint{0, 0}, TPoint{W / 2, 0}, TPoint{W - 1, H / 2}, TPoint{W / 2, H - 1}, TPoint{0, H - 1}})
      EXPECT_EQ(GetPixel(DC, P.X, P.Y), Border) << P.X << "," << P.Y;
    ReleaseDC(Popup.Handle(), DC);
    EXPECT_EQ(WindowScreenPixel(Popup.Handle(), 0, 0), ColorToRGB(ThemePalette()[39])) << "the client's background";
  }
  SetThemeDarkMode(false);
}

TEST(PopupMenus, StayInsideTheWorkArea) {
  const TMonitor Right = MonitorNamed(u"Right");
  GetPopupMenuItemRenderer()->UpdateMonitor(colGroupA, Right, false);
  TyPopupMenu Popup(nullptr);
  // A context menu at the bottom right corner: moved left to end at the
  // work area's right and flipped above the point.
  Popup.SetBounds(Right.WorkareaRect.Right - 10, Right.WorkareaRect.Bottom - 10, 200, 300);
  TPoint P;
  Integer Flip = 0;
  // Without a parent bar and item the popup is placed by its own bounds. The result comes back in
  // P, and the bounds are not read again.
  Popup.PositionPopup(nullptr, nullptr, P, Flip);
  EXPECT_EQ(P.X, Right.WorkareaRect.Right - 200);
  EXPECT_EQ(P.Y, Right.WorkareaRect.Bottom - 10 - 300);
  // At the top left corner: kept inside.
  Popup.SetBounds(Right.WorkareaRect.Left - 50, Right.WorkareaRect.Top - 50, 200, 300);
  Popup.PositionPopup(nullptr, nullptr, P, Flip);
  EXPECT_EQ(P.X, Right.WorkareaRect.Left);
  EXPECT_EQ(P.Y, Right.WorkareaRect.Top);

  // A menu bar's menu that would pass the bottom opens above its button;
  // a submenu moves up so that its bottom meets its item's bottom.
  TForm Form(nullptr);
  // The form is 60 high at the very bottom of the work area, so a popup 300 high cannot open below
  // the bar.
  Form.SetBounds(Right.WorkareaRect.Left + 100, Right.WorkareaRect.Bottom - 60, 400, 60);
  auto* Bar = new TActionMainMenuBarW(&Form);
  Bar->SetParent(&Form);
  Bar->SetBounds(0, 30, 400, 30);
  TActionManagerW Manager(&Form);
  Bar->SetActionManager(&Manager);
  Bar->ActionClient()->Add()->SetCaption(u"&File");
  Form.Show();
  Bar->CreateControls();
  TCustomActionControl* Item = Bar->ActionControls(0);
  // Only the size matters from here on: with a bar and an item given, the expected place comes
  // from the item.
  Popup.SetBounds(0, 0, 200, 300);
  Popup.PositionPopup(Bar, Item, P, Flip);
  const TPoint ItemTop = Bar->ClientToScreen(TPoint{Item->Left(), Item->Top()});
  EXPECT_EQ(P.Y, ItemTop.Y - 300) << "above the button";
  // Flip tells that the menu opened above its button and holds the button's height. For a context
  // menu it stays 0 even when that opens upwards.
  EXPECT_EQ(Flip, Item->Height());

  TyPopupMenu Parent(nullptr);
  Parent.SetActionManager(&Manager);
  Parent.ActionClient()->Add()->SetCaption(u"&Recent");
  Parent.HandleNeeded();
  Parent.CreateControls();
  Parent.SetBounds(Right.WorkareaRect.Left + 100, Right.WorkareaRect.Bottom - 40, 150, 40);
  TCustomActionControl* Sub = Parent.ActionControls(0);
  // Popup still has its size of 200 by 300. With the item's top at 1000 and a height of 20, the
  // popup would start at 720 and end at 1020, level with the item.
  Popup.PositionPopup(&Parent, Sub, P, Flip);
  const TPoint SubTop = Parent.ClientToScreen(TPoint{Sub->Left(), Sub->Top()});
  EXPECT_EQ(P.X, SubTop.X + Sub->Width()) << "beside its item";
  EXPECT_EQ(P.Y + 300, SubTop.Y + Sub->Height()) << "bottom on its item's bottom";
}

TEST(PopupMenus, ContextMenusKeepToTheMonitorOfTheirPoint) {
  const TMonitor Left = MonitorNamed(u"Left"), Right = MonitorNamed(u"Right");
  // The item renderer was last prepared for the other monitor: the popup
  // takes the monitor of its own point.
  GetPopupMenuItemRenderer()->UpdateMonitor(colGroupA, Left, false);
  TCustomActionPopupMenuExW Popup(nullptr, nullptr);
  const Integer W = 200, H = 300;
  struct Case {
    const char* What;
    TPoint Asked, Expected;
  };
  const TRect& RB = Right.BoundsRect;
  const TRect& RW = Right.WorkareaRect;
  // The bottom edge itself is still inside. A top of Bottom - 300 ends exactly on it and stays.
  // One pixel lower does not fit, so the popup moves up by its whole height, from Bottom - 299 to
  // Bottom - 599. In the last case the point lies on the left monitor's last column, and that
  // monitor is kept although 199 of the 200 columns would pass its edge.
  const Case Cases[] = {
      {"inside: unchanged", {RB.Left + 100, 200}, {RB.Left + 100, 200}},
      {"lower right corner: up and left, inside the work area",
       {RB.Right - 5, RW.Bottom - 5},
       {RB.Right - W, RW.Bottom - 5 - H}},
      {"one pixel past the bottom: opens upwards",
       {RB.Left + 10, RW.Bottom - H + 1},
       {RB.Left + 10, RW.Bottom - 2 * H + 1}},
      {"ending on the bottom: stays", {RB.Left + 10, RW.Bottom - H}, {RB.Left + 10, RW.Bottom - H}},
      {"above the screen: at the work area's top", {RB.Left + 10, -40}, {RB.Left + 10, RW.Top}},
      {"the left monitor's right edge: kept on that monitor",
       {Left.BoundsRect.Right - 1, 10},
       {Left.BoundsRect.Right - W, 10}},
  };
  for (const Case& C : Cases) {
    Popup.SetBounds(C.Asked.X, C.Asked.Y, W, H);
    TPoint P;
    // Starts at -1 so that the 0 expected below can only have been written by PositionPopup.
    Integer Flip = -1;
    Popup.PositionPopup(nullptr, nullptr, P, Flip);
    EXPECT_EQ(P.X, C.Expected.X) << C.What;
    EXPECT_EQ(P.Y, C.Expected.Y) << C.What;
    EXPECT_EQ(Flip, 0) << C.What;
  }
  // A popup taller than the work area below and above its point starts at
  // the top.
  Popup.SetBounds(RB.Left + 10, 600, W, 900);
  TPoint P;
  Integer Flip = 0;
  Popup.PositionPopup(nullptr, nullptr, P, Flip);
  EXPECT_EQ(P.Y, RW.Top);
}

}  // namespace
