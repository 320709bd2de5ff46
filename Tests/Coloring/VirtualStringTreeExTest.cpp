// The themed tree grid: the tree-view glyphs of the theme as expand
// buttons (hot exactly over the button), and one window-theme change per
// switch of the program's look.
#include <gtest/gtest.h>

#include "Coloring/ColoringManager_y.h"
#include "Coloring/LookOnlyColoring.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

struct TyLook {
  Ref<TyLookOnlyColoringManager> Manager = New<TyLookOnlyColoringManager>();
  TyLook() {
    SetColoringManager(Manager);
    ReleaseThemeRenderer();
  }
  ~TyLook() {
    SetColoringManager(nullptr);
    ReleaseThemeRenderer();
    SetThemeDarkMode(false);
  }
  void Switch(bool Dark) {
    Manager->Dark = Dark;
    GetThemeRenderer()->UpdateDarkMode();
    ProcessMessages();
  }
};

struct TyThemedForm {
  TForm Form{nullptr};
  TVirtualStringTreeEx* Tree;
  TyThemedForm() {
    Tree = new TVirtualStringTreeEx(&Form);
    Tree->SetParent(&Form);
    Form.SetBounds(60, 60, 260, 200);
    Tree->SetBounds(0, 0, 220, 160);
    Tree->PaintOptions &= ~toShowTreeLines;
    Tree->OnInitNode = [](TVirtualStringTree*, PVirtualNode P, PVirtualNode, TVirtualNodeInitStates& S) {
      if (!P) S |= ivsHasChildren;
    };
    Tree->OnInitChildren = [](TVirtualStringTree*, PVirtualNode, Cardinal& Count) { Count = 2; };
    Tree->SetRootNodeCount(3);
    Form.HandleNeeded();
  }
};

bool WindowThemeIsDark(HWND Window) {
  HTHEME T = OpenThemeData(Window, u"TREEVIEW");
  const bool Dark = T && ThemeIsDark(T);
  if (T) CloseThemeData(T);
  return Dark;
}

TEST(VirtualStringTreeEx, TheWindowThemeChangesOncePerSwitchOfTheLook) {
  TyLook Look;
  TyThemedForm F;
  F.Tree->HandleNeeded();
  EXPECT_EQ(F.Tree->WindowThemeSets(), 1) << "the window's creation sets the theme";
  EXPECT_FALSE(F.Tree->DarkModeLastSync());
  EXPECT_FALSE(WindowThemeIsDark(F.Tree->Handle()));
  F.Tree->Perform(WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(F.Tree->WindowThemeSets(), 1) << "a theme message without a switch does nothing";
  Look.Switch(true);
  EXPECT_EQ(F.Tree->WindowThemeSets(), 2);
  EXPECT_TRUE(F.Tree->DarkModeLastSync());
  EXPECT_TRUE(WindowThemeIsDark(F.Tree->Handle()));
  Look.Switch(true);
  EXPECT_EQ(F.Tree->WindowThemeSets(), 2);
  Look.Switch(false);
  EXPECT_EQ(F.Tree->WindowThemeSets(), 3);
  EXPECT_FALSE(WindowThemeIsDark(F.Tree->Handle()));
  // A re-created window gets its theme again.
  F.Tree->RecreateWnd();
  EXPECT_EQ(F.Tree->WindowThemeSets(), 4);
  EXPECT_FALSE(WindowThemeIsDark(F.Tree->Handle()));
}

// The buttons are the theme's glyphs at their true size, centred in the
// row; exactly over a button it is hot, over the text it is not.
TEST(VirtualStringTreeEx, ButtonsAreTheThemeGlyphsHotExactlyOverTheButton) {
  TyLook Look;
  for (const bool Dark : {false, true}) {
    SCOPED_TRACE(Dark ? "dark" : "light");
    Look.Switch(Dark);
    TyThemedForm F;
    F.Tree->SetExpanded(F.Tree->GetFirst(), true);
    const TSize B = F.Tree->ButtonSize();
    EXPECT_EQ(B.cx, 16);
    EXPECT_EQ(B.cy, 16);
    const Integer Row = F.Tree->DefaultNodeHeight();
    const TRect Client = F.Tree->ClientRect();
    // The picture of one glyph on the tree's background.
    auto Glyph = [&](bool Expanded, bool Hot) {
      HDC DC = CreateCompatibleDC(nullptr);
      HBITMAP Bm = CreateCompatibleBitmap(DC, B.cx, B.cy);
      HGDIOBJ Old = SelectObject(DC, Bm);
      std::vector<COLORREF> Pixels;
      {
        TCanvas C(DC);
        C.Brush().setColor(F.Tree->Color());
        C.FillRect(TRect{0, 0, B.cx, B.cy});
        GetVirtualTreeViewRenderer()->PaintNodeButton(C, TRect{0, 0, B.cx, B.cy}, Expanded, Hot);
        C.setHandle(nullptr);
      }
      for (Integer Y = 0; Y < B.cy; ++Y)
        for (Integer X = 0; X < B.cx; ++X) Pixels.push_back(GetPixel(DC, X, Y));
      SelectObject(DC, Old);
      DeleteObject(Bm);
      DeleteDC(DC);
      return Pixels;
    };
    // The button of the row starting at RowTop, as the tree paints it.
    auto Painted = [&](Integer RowTop) {
      HDC DC = CreateCompatibleDC(nullptr);
      HBITMAP Bm = CreateCompatibleBitmap(DC, Client.Right, Client.Bottom);
      HGDIOBJ Old = SelectObject(DC, Bm);
      F.Tree->PaintTree(DC, Client);
      std::vector<COLORREF> Pixels;
      const Integer X0 = (F.Tree->Indent() - B.cx) / 2, Y0 = RowTop + (Row - B.cy) / 2;
      for (Integer Y = 0; Y < B.cy; ++Y)
        for (Integer X = 0; X < B.cx; ++X) Pixels.push_back(GetPixel(DC, X0 + X, Y0 + Y));
      SelectObject(DC, Old);
      DeleteObject(Bm);
      DeleteDC(DC);
      return Pixels;
    };
    EXPECT_NE(Glyph(false, false), Glyph(false, true));
    EXPECT_NE(Glyph(false, false), Glyph(true, false));
    // Rows: 0 (expanded), its two children, 1 (closed) at 3 * Row.
    SetInputCursorPos(F.Tree->ClientToScreen(TPoint{40, 5}));  // over the text
    EXPECT_EQ(Painted(0), Glyph(true, false));
    EXPECT_EQ(Painted(3 * Row), Glyph(false, false));
    SetInputCursorPos(F.Tree->ClientToScreen(TPoint{F.Tree->Indent() / 2, 3 * Row + Row / 2}));
    EXPECT_EQ(Painted(3 * Row), Glyph(false, true));
    EXPECT_EQ(Painted(0), Glyph(true, false));
    SetInputCursorPos(F.Tree->ClientToScreen(TPoint{F.Tree->Indent() / 2, Row / 2}));
    EXPECT_EQ(Painted(0), Glyph(true, true));
    // Moving onto the button makes the tree hot-track it.
    F.Tree->Perform(WM_MOUSEMOVE, 0, MakeLParam(F.Tree->Indent() / 2, 3 * Row + Row / 2));
    EXPECT_EQ(F.Tree->HotNode(), F.Tree->GetNextSibling(F.Tree->GetFirst()));
    EXPECT_TRUE(F.Tree->HotNodeButton());
    F.Tree->Perform(WM_MOUSEMOVE, 0, MakeLParam(40, 3 * Row + Row / 2));
    EXPECT_FALSE(F.Tree->HotNodeButton());
  }
}

}  // namespace
