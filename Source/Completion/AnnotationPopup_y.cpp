/*
 * Sizes, places and paints the annotation window and holds its one shared instance. Setting the
 * text runs Layout, which measures the wrapped text, sets the bounds and shows or hides the
 * window; painting then uses the margins that Layout stored. Position should come before the text,
 * since Layout stands the window beside the list only once a rectangle is known.
 */
#include "Completion/AnnotationPopup_y.h"

#include <algorithm>
#include <memory>

#include "Drawing/ColorManager_y.h"
#include "Platform/Gui/Hints_y.h"

namespace {

// The owning pointer starts empty and can be emptied again, so a later GetAnnotationPopup builds a
// new window. Pointers handed out before the release dangle.
std::unique_ptr<TyAnnotationPopup>& SharedAnnotationPopup() {
  static std::unique_ptr<TyAnnotationPopup> Popup;
  return Popup;
}

// The right edge of the desktop (the union of the monitors).
Integer AnnotationDesktopRight() {
  Integer Right = 0;
  for (const TMonitor& M : Monitors()) Right = std::max(Right, M.BoundsRect.Right);
  return Right;
}

}  // namespace

TyAnnotationPopup::TyAnnotationPopup(TWinControl* Owner) : TWinControlW(Owner) {
  SetVisible(false);
  setColorGroup(colGroupB);
}

void TyAnnotationPopup::Position(TxEditor* Editor, const TRect& Rect) {
  _Editor = Editor;
  if (Editor) {
    TFont F = Editor->Font();
    if (const Ref<IxCanvas> EC = Editor->getCanvas()) F.setHeight(EC->getFont()->getHeight());
    SetFont(F);
    InvalidateCanvas();
  }
  _Beside = Rect;
  _Placed = true;
  SetBounds(BesideX(Rect), Rect.Top, Width(), Height());
}

// The comparison is strict. With a gap of 10, Rect.Right 1500 and a desktop edge of 1920, a width
// of 409 ends at 1919 and stays right at 1510; a width of 410 reaches 1920 and goes left.
Integer TyAnnotationPopup::BesideX(const TRect& Rect) {
  const Integer Gap = AdjustDPIValue(10);
  return Rect.Right + Gap + Width() < AnnotationDesktopRight() ? Rect.Right + Gap : Rect.Left - Gap - Width();
}

void TyAnnotationPopup::setTextW(StringView TextW) {
  _TextW = String(TextW);
  Layout();
}

void TyAnnotationPopup::Layout() {
  if (_TextW.empty()) {
    if (Visible()) {
      ShowPopupWindow(this, false);
      SetVisible(false);
    }
    return;
  }
  const Ref<IxCanvas> C = getCanvas();
  TSize Space{};
  C->TextSize(u" ", 1, false, Space);
  _Margins = TRect{Space.cx, AdjustDPIValue(0), Space.cx, AdjustDPIValue(0)};
  TSize Size{};
  C->CalcWrappedText(_TextW.data(), static_cast<Integer>(_TextW.size()), true, AdjustDPIValue(600), Size);
  const Integer B = AdjustDPIValue(1);
  // With a border of 1, a space 4 wide and text of 200 by 15, the window becomes 210 by 17.
  SetBounds(Left(), Top(), B + _Margins.Left + Size.cx + _Margins.Right + B,
            B + _Margins.Top + Size.cy + _Margins.Bottom + B);
  if (_Placed) SetBounds(BesideX(_Beside), _Beside.Top, Width(), Height());
  HandleNeeded();
  MakePopupWindow(this, pkDropDown);
  SetVisible(true);
  ShowPopupWindow(this, true);
  Invalidate();
}

void TyAnnotationPopup::FontChangedEvent() {
  InvalidateCanvas();
  Layout();
}

void TyAnnotationPopup::PaintBGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  const Ref<IyColorManagerGroup> G = GetColorManager()->getGroups(colGroupB);
  C->getBrush()->setColor(G->getNormalBackgroundColor());
  C->getPen()->setColor(G->getWindowFrameColor());
  C->getPen()->setThickness(AdjustDPIValue(1));
  C->DrawRect(ClientRect());
  C->getPen()->setThickness(1);
}

void TyAnnotationPopup::PaintFGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  const Ref<IyColorManagerGroup> G = GetColorManager()->getGroups(colGroupB);
  const Integer B = AdjustDPIValue(1);
  // This inset must mirror the sum in Layout, or the text wraps differently from how it was
  // measured.
  TRect R = ClientRect();
  R.Left += B + _Margins.Left;
  R.Top += B + _Margins.Top;
  R.Right -= B + _Margins.Right;
  R.Bottom -= B + _Margins.Bottom;
  C->getFont()->setColor(G->getNormalTextColor());
  C->DrawWrappedText(R, _TextW.data(), static_cast<Integer>(_TextW.size()), true);
}

TyAnnotationPopup* GetAnnotationPopup() {
  std::unique_ptr<TyAnnotationPopup>& P = SharedAnnotationPopup();
  if (!P) P = std::make_unique<TyAnnotationPopup>(nullptr);
  return P.get();
}

TyAnnotationPopup* FindAnnotationPopup() { return SharedAnnotationPopup().get(); }

void ReleaseAnnotationPopup() { SharedAnnotationPopup().reset(); }
