#include "App/MainWindow/EditorServices_y.h"

#include <memory>

#include "Editor/Gutter_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"

// The error bar's severity icons in its order: warning, error, success.
TSVGIconImageList& SeverityIcons() {
  static TSVGIconImageList* Icons = [] {
    auto* L = new TSVGIconImageList();
    L->setSize(16, 16);
    L->BeginUpdate();
    L->AddSVG(
        u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><path d='M8 1 L15 14 L1 14 Z' fill='#E8A317'/>"
        u"<rect x='7.2' y='5' width='1.6' height='5' fill='#fff'/><rect x='7.2' y='11' width='1.6' height='1.6' "
        u"fill='#fff'/></svg>");
    L->AddSVG(
        u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><circle cx='8' cy='8' r='7' fill='#D32F2F'/>"
        u"<path d='M5 5 L11 11 M11 5 L5 11' stroke='#fff' stroke-width='2'/></svg>");
    L->AddSVG(
        u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><circle cx='8' cy='8' r='7' fill='#2E7D32'/>"
        u"<path d='M4.5 8.5 L7 11 L11.5 5.5' stroke='#fff' stroke-width='2' fill='none'/></svg>");
    L->EndUpdate();
    return L;
  }();
  return *Icons;
}

const TyResourceString EditorServicesResourceStrings[1] = {ReadOnlyRefusedMessage};

Integer EditorCursorShape(TxEditorCursor Cursor) {
  switch (Cursor) {
    case TxEditorCursor::crIBeam:
      return crIBeam;
    case TxEditorCursor::crHandPoint:
      return crHandPoint;
    case TxEditorCursor::crDefault:
    case TxEditorCursor::crGutter:
      break;
  }
  return crArrow;
}

Integer GutterColumnAt(TxEditor& Editor, Integer X) {
  if (X < 0 || X >= Editor.getXGutter()) return -1;
  TxGutter& Gutter = Editor.getGutter();
  Integer Start = 0, Index = 0;
  for (const Ref<TxGutterItem>& Item : Gutter.getItems()) {
    if (Item->getActive(Gutter.getFiletypeID(), Editor.getMarginOptions(), Editor.getTextOptions())) {
      const Integer Width = Item->getWidth();
      if (Start <= X && X < Start + Width) return Index;
      Start += Width;
    }
    ++Index;
  }
  return -1;
}

void WireEditorInput(TxEditor& Editor) {
  TxEditor* E = &Editor;
  TxEditorInputHooks& H = E->InputHooks;
  H.GutterClick = [E](Integer X, Integer Y, uint16_t) { E->getGutter().Click(X, Y); };
  // The hover marks follow the pointer: when it comes to another gutter
  // column (or leaves them), the gutter's strip is painted again through
  // the window's paint, which reads the pointer's position.
  auto Hovered = std::make_shared<Integer>(-2);
  H.GutterPaint = [E, Hovered] {
    const Integer Column = GutterColumnAt(*E, E->MouseClientPosition ? E->MouseClientPosition().X : -1);
    if (Column == *Hovered) return;
    *Hovered = Column;
    if (!E->HandleAllocated() || E->getXGutter() <= 0) return;
    const TRect Strip{0, 0, E->getXGutter(), E->ClientRect().Bottom};
    InvalidateRect(E->Handle(), &Strip, false);
  };
  H.IsInGutter = [E](Integer X, Integer Y) { return E->IsInGutter(X, Y); };
  H.GutterCursor = [E](Integer X, Integer Y) {
    return E->getGutter().GetCursor(X, Y) == GutterCursorHandPoint ? TxEditorCursor::crHandPoint
                                                                   : TxEditorCursor::crDefault;
  };
  H.FontZoomStep = [E](Integer Step) { E->setFontZoom(E->getFontZoom() + Step); };
  H.SetCursor = [E](TxEditorCursor C) {
    if (E->HandleAllocated()) SetWindowCursor(E->Handle(), EditorCursorShape(C));
  };
  // A font change (the zoom) repaints once, when it is done.
  E->SuspendRedraw = [E](bool Suspend) {
    if (E->HandleAllocated()) SendMessageW(E->Handle(), WM_SETREDRAW, Suspend ? 0 : 1, 0);
  };
  // The pointer as the window's last mouse event left it: the window hears
  // of every move over it and of the pointer leaving it, and asking the
  // display server instead costs a round trip on every keystroke and paint.
  // Outside the window's client area (a drag held past its edge) the
  // pointer is nowhere.
  E->MouseClientPosition = [E] {
    TPoint P{};
    if (!E->HandleAllocated() || !E->getLastMousePosition(P)) return TPoint{-1, -1};
    const TRect R = E->ClientRect();
    if (P.X < R.Left || P.Y < R.Top || P.X >= R.Right || P.Y >= R.Bottom) return TPoint{-1, -1};
    return P;
  };
}
