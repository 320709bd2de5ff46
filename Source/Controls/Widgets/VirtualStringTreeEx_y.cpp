#include "Controls/Widgets/VirtualStringTreeEx_y.h"

#include "Platform/Gui/Input_y.h"

namespace {
Ref<IyVirtualTreeViewRenderer>& RendererSlot() {
  static Ref<IyVirtualTreeViewRenderer> Slot;
  return Slot;
}

bool DarkMode() { return GetThemeRenderer()->getDarkMode(); }
}  // namespace

Ref<IyVirtualTreeViewRenderer> GetVirtualTreeViewRenderer() {
  auto& Slot = RendererSlot();
  if (!Slot) Slot = New<CyVirtualTreeViewRenderer>();
  return Slot;
}

void ReleaseVirtualTreeViewRenderer() { RendererSlot() = nullptr; }

// --- Renderer -----------------------------------------------------------------------------

TSize CyVirtualTreeViewRenderer::GlyphSize() {
  const auto R = GetThemeRenderer();
  const auto Theme = R->OpenTheme(nullptr, u"EXPLORER::TREEVIEW");
  TSize Size;
  Theme->GetThemePartSize(nullptr, R->GetDetails(ttGlyphClosed), nullptr, TS_TRUE, Size);
  return Size;
}

void CyVirtualTreeViewRenderer::PrepareButtonBitmaps(TVirtualStringTree*, TVTButtonBitmap& Plus,
                                                     TVTButtonBitmap& PlusHot, TVTButtonBitmap& PlusSelectedHot,
                                                     TVTButtonBitmap& Minus, TVTButtonBitmap& MinusHot,
                                                     TVTButtonBitmap& MinusSelectedHot, TSize& Size) {
  Size = GlyphSize();
  for (TVTButtonBitmap* B : {&Plus, &PlusHot, &PlusSelectedHot, &Minus, &MinusHot, &MinusSelectedHot})
    B->SetSize(Size.cx, Size.cy);
}

void CyVirtualTreeViewRenderer::PaintNodeButton(TVirtualStringTree* Tree, TCanvas& Canvas, PVirtualNode Node,
                                                const TRect& R, Integer ButtonX) {
  TPoint Mouse;
  GetCursorPos(&Mouse);
  Mouse = Tree->ScreenToClient(Mouse);
  const THitInfo Hit = Tree->GetHitTestInfoAt(Mouse.X, Mouse.Y);
  const bool Hot = Hit.HitNode == Node && (Hit.HitPositions & hiOnItemButtonExact);
  const TSize Size = GlyphSize();
  const TRect Row = Tree->GetDisplayRect(Node, NoColumn, false);
  const Integer Top = R.Top + ((Row.Bottom - Row.Top) - Size.cy) / 2;
  const TRect Button{R.Left + ButtonX, Top, R.Left + ButtonX + Size.cx, Top + Size.cy};
  PaintNodeButton(Canvas, Button, (Node->States & vsExpanded) != 0, Hot);
}

void CyVirtualTreeViewRenderer::PaintNodeButton(TCanvas& Canvas, const TRect& R, bool Expanded, bool Hot) {
  const auto Renderer = GetThemeRenderer();
  const auto Theme = Renderer->OpenTheme(nullptr, u"EXPLORER::TREEVIEW");
  const TThemedTreeView Element =
      Expanded ? (Hot ? ttHotGlyphOpened : ttGlyphOpened) : (Hot ? ttHotGlyphClosed : ttGlyphClosed);
  Theme->DrawThemeBackground(Canvas.getHandle(), Renderer->GetDetails(Element), R, nullptr);
}

// --- Tree ---------------------------------------------------------------------------------

TVirtualStringTreeEx::TVirtualStringTreeEx(TWinControl* Owner)
    : TVirtualStringTree(Owner), _DarkModeLastSync(!DarkMode()) {
  OnPrepareButtonBitmaps = [this](TVirtualStringTree* Sender, TVTButtonBitmap& P, TVTButtonBitmap& PH,
                                  TVTButtonBitmap& PSH, TVTButtonBitmap& M, TVTButtonBitmap& MH, TVTButtonBitmap& MSH,
                                  TSize& Size) { PrepareButtonBitmapsEvent(Sender, P, PH, PSH, M, MH, MSH, Size); };
}

void TVirtualStringTreeEx::PrepareButtonBitmapsEvent(TVirtualStringTree* Sender, TVTButtonBitmap& Plus,
                                                     TVTButtonBitmap& PlusHot, TVTButtonBitmap& PlusSelectedHot,
                                                     TVTButtonBitmap& Minus, TVTButtonBitmap& MinusHot,
                                                     TVTButtonBitmap& MinusSelectedHot, TSize& Size) {
  GetVirtualTreeViewRenderer()->PrepareButtonBitmaps(Sender, Plus, PlusHot, PlusSelectedHot, Minus, MinusHot,
                                                     MinusSelectedHot, Size);
}

void TVirtualStringTreeEx::PaintNodeButton(TCanvas& Canvas, PVirtualNode Node, TColumnIndex, const TRect& R,
                                           Integer ButtonX, Integer) {
  GetVirtualTreeViewRenderer()->PaintNodeButton(this, Canvas, Node, R, ButtonX);
}

void TVirtualStringTreeEx::CreateWnd() {
  TVirtualStringTree::CreateWnd();
  // Re-created windows (the handle changes) get their theme again.
  _DarkModeLastSync = !DarkMode();
  Perform(WM_THEMECHANGED, 0, 0);
}

void TVirtualStringTreeEx::WndProc(TMessage& M) {
  if (M.Msg == WM_THEMECHANGED) {
    const bool Dark = DarkMode();
    if (Dark != _DarkModeLastSync) {
      _DarkModeLastSync = Dark;
      GetThemeRenderer()->SetWindowTheme(Handle(), Dark ? u"DARKMODE_EXPLORER" : u"EXPLORER", nullptr);
      ++_WindowThemeSets;
      Invalidate();
    }
    return;
  }
  TVirtualStringTree::WndProc(M);
}
