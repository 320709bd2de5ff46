// The tool-window frame: its areas at 96 and 144 DPI and without a border,
// the hit test of its non-client part, the caption buttons' press, release
// and hot rules, and the top-to-bottom layout of toolbar, top control and
// client control.
#include <gtest/gtest.h>

#include "Controls/Menus/FontManager_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Platform/Actions/ActionBars_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "System/Exceptions_y.h"
#include "Workbench/ToolWindow_y.h"

namespace {

// The menu font's line height at a DPI, measured the way the caption is.
Integer LineHeight(Integer DPI) {
  TFont Font = FontManager()->getFonts(MenuFontID);
  Font.setHeight(MulDiv(Font.getHeight(), DPI, 96));
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Font.getHandle());
  TTextMetric M;
  GetTextMetricsW(DC, &M);
  SelectObject(DC, Old);
  DeleteDC(DC);
  return M.tmHeight;
}

class ToolWindowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Window = MakeManagedWindow<TyToolWindow>();
    Window->SetBounds(100, 100, 300, 200);
    Window->SetCaption(u"Files");
    Window->ShowFloating();
  }
  void TearDown() override {
    Window = nullptr;
    StopWindowManager();
  }
  // The screen point of a window point.
  LPARAM At(TPoint P) {
    const TRect Client = Window->getClientArea();
    const TPoint O = Window->ClientToScreen(TPoint{0, 0});
    return MakeLParam(O.X - Client.Left + P.X, O.Y - Client.Top + P.Y);
  }
  TPoint Centre(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
  void Move(TPoint P) { Window->Perform(WM_NCMOUSEMOVE, HTCAPTION, At(P)); }
  std::shared_ptr<TyToolWindow> Window;
};

TEST_F(ToolWindowFrame, AreasFollowTheCaptionFontAndTheDPI) {
  const TSize Close = WindowRenderer()->GetCloseButtonSize(), Dock = WindowRenderer()->GetDockButtonSize();
  const Integer G = FontManager()->getSmallGlyphSizes(MenuFontID);
  for (const Integer DPI : {96, 144}) {
    if (DPI != 96) Window->Perform(WM_DPICHANGED, (static_cast<WPARAM>(DPI) << 16) | DPI, 0);
    auto S = [&](Integer V) { return MulDiv(V, DPI, 96); };
    const Integer W = Window->Width(), H = Window->Height();
    const Integer Caption = LineHeight(DPI) + S(12);
    EXPECT_EQ(Window->getCaptionHeight(), Caption) << DPI;
    EXPECT_EQ(Window->getCaptionArea(), (TRect{S(4), S(4), W - S(4), S(4) + Caption})) << DPI;
    EXPECT_EQ(Window->getClientArea(), (TRect{S(4), S(4) + Caption, W - S(4), H - S(4)})) << DPI;
    EXPECT_EQ(Window->getTextArea(), (TRect{S(4) + S(8), S(4), W - S(4) - S(G) - S(8), S(4) + Caption})) << DPI;
    const TRect CloseArea = Window->getCaptionButton(btClose).getArea();
    EXPECT_EQ(CloseArea.Left, W - S(4) - S(8) - S(Close.cx)) << DPI;
    EXPECT_EQ(CloseArea.Top, S(4) + (Caption - S(Close.cy)) / 2) << DPI;
    EXPECT_EQ(Window->getCaptionButton(btDock).getArea().Right, CloseArea.Left) << DPI;
    EXPECT_EQ(Window->getCaptionButton(btDock).getArea().Right - Window->getCaptionButton(btDock).getArea().Left,
              S(Dock.cx));
    // The platform's client rectangle is the frame's client area.
    const TRect Client = Window->ClientRect();
    EXPECT_EQ(Client.Right, W - 2 * S(4)) << DPI;
    EXPECT_EQ(Client.Bottom, H - 2 * S(4) - Caption) << DPI;
  }
}

TEST_F(ToolWindowFrame, WithoutBorderTheClientIsTheWholeWindow) {
  std::shared_ptr<TyToolWindow> Bare = MakeManagedWindow<TyToolWindow>();
  Bare->SetBorderStyle(bsNoneForm);
  Bare->SetBounds(0, 0, 200, 100);
  Bare->HandleNeeded();
  EXPECT_EQ(Bare->getCaptionHeight(), 0);
  EXPECT_EQ(Bare->getClientArea(), (TRect{0, 0, 200, 100}));
  EXPECT_EQ(Bare->getXBorderNODPI(), 0);
  // Any other border style is a wrongly designed form.
  std::shared_ptr<TyToolWindow> Dialog = MakeManagedWindow<TyToolWindow>();
  Dialog->SetBorderStyle(bsDialog);
  EXPECT_THROW(Dialog->getCaptionHeight(), EAssertionFailed);
}

TEST_F(ToolWindowFrame, HitTestNamesCaptionClientAndBorders) {
  const TRect Caption = Window->getCaptionArea(), Client = Window->getClientArea();
  const Integer W = Window->Width(), H = Window->Height();
  struct {
    TPoint P;
    Integer Hit;
  } Cases[] = {{Centre(Caption), HTCAPTION}, {Centre(Client), HTCLIENT}, {{1, H / 2}, HTLEFT},
               {{W - 2, H / 2}, HTRIGHT},    {{W / 2, 1}, HTTOP},        {{W / 2, H - 2}, HTBOTTOM},
               {{1, H - 2}, HTBOTTOMLEFT},   {{W - 2, 1}, HTTOPRIGHT},   {{W + 5, H / 2}, HTNOWHERE}};
  for (const auto& K : Cases) EXPECT_EQ(Window->Perform(WM_NCHITTEST, 0, At(K.P)), K.Hit) << K.P.X << "," << K.P.Y;
}

TEST_F(ToolWindowFrame, CaptionButtonsClickOnlyWhenReleasedOverThemselves) {
  const TPoint OnClose = Centre(Window->getCaptionButton(btClose).getArea());
  const TPoint OnDock = Centre(Window->getCaptionButton(btDock).getArea());
  const TPoint OnCaption = Centre(Window->getTextArea());
  CyCaptionButton& Close = Window->getCaptionButton(btClose);

  // Pressed, moved off, released over the caption: nothing closes.
  Move(OnClose);
  EXPECT_TRUE(Close.getIsHot());
  EXPECT_TRUE(Window->getIsCaptionHot());
  Window->Perform(WM_NCLBUTTONDOWN, HTCAPTION, At(OnClose));
  EXPECT_TRUE(Close.getIsDown() && Close.getIsPressed());
  Move(OnCaption);
  EXPECT_TRUE(Close.getIsDown());
  EXPECT_FALSE(Close.getIsPressed());
  Window->Perform(WM_NCLBUTTONUP, HTCAPTION, At(OnCaption));
  EXPECT_FALSE(Close.getIsDown());
  EXPECT_TRUE(Window->Visible());

  // While the dock button is held, the close button never lights up.
  Move(OnDock);
  Window->Perform(WM_NCLBUTTONDOWN, HTCAPTION, At(OnDock));
  Move(OnClose);
  EXPECT_FALSE(Close.getIsHot());
  // Leaving the frame clears both pressed flags.
  Window->Perform(WM_NCMOUSELEAVE, 0, 0);
  EXPECT_FALSE(Window->getCaptionButton(btDock).getIsDown());
  EXPECT_FALSE(Window->getIsCaptionHot());
  Window->Perform(WM_NCLBUTTONUP, HTCAPTION, At(OnClose));
  EXPECT_TRUE(Window->Visible());

  // Pressed, moved off and back, released: the window closes (hides).
  Move(OnClose);
  Window->Perform(WM_NCLBUTTONDOWN, HTCAPTION, At(OnClose));
  Move(OnCaption);
  Move(OnClose);
  Window->Perform(WM_NCLBUTTONUP, HTCAPTION, At(OnClose));
  EXPECT_FALSE(Window->Visible());
}

// A client control that counts as "not aligned".
class TyPanel final : public TWinControl {
 public:
  using TWinControl::TWinControl;
};

TEST_F(ToolWindowFrame, ChildrenAreLaidOutToolbarTopClient) {
  // Declared client first, top control, then the toolbar.
  auto* Client = new TyPanel(Window.get());
  Client->SetParent(Window.get());
  Client->SetAlign(alClient);
  auto* Top = new TyPanel(Window.get());
  Top->SetParent(Window.get());
  Top->SetBounds(0, 0, 10, 30);
  Top->SetAlign(alTop);
  auto* Bar = new TCustomActionToolBar(Window.get());
  Bar->SetParent(Window.get());
  Bar->SetBounds(0, 0, 10, 24);
  Bar->SetAlign(alTop);
  Window->Realign();
  const TRect R = Window->ClientRect();
  EXPECT_EQ(Bar->BoundsRect(), (TRect{0, 0, R.Right, 24}));
  EXPECT_EQ(Top->BoundsRect(), (TRect{0, 24, R.Right, 54}));
  EXPECT_EQ(Client->BoundsRect(), (TRect{0, 54, R.Right, R.Bottom}));
  // An invisible toolbar leaves no room.
  Bar->SetVisible(false);
  Window->Realign();
  EXPECT_EQ(Top->Top(), 0);
  EXPECT_EQ(Client->Top(), 30);
  // A second control of a role is a wrongly designed form.
  Window->DisableAlign();
  auto* Second = new TyPanel(nullptr);
  Second->SetParent(Window.get());
  TRect Rect = Window->ClientRect();
  EXPECT_THROW(Window->AlignControls(Rect), EAssertionFailed);
  Second->SetParent(nullptr);
  delete Second;
  Window->EnableAlign();
}

}  // namespace
