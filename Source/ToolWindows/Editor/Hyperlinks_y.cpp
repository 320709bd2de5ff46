/*
 * Keeps a list of links and paints it, using one rectangle function for measuring, underlining,
 * the hand cursor and clicks, so the underlined link is the one a click reaches. List edits and
 * mouse events end in Changed, which repaints unless an update is open; the paint then compares
 * the stored mouse position with each rectangle. The background control only fills its area in one
 * colour.
 */
#include "ToolWindows/Editor/Hyperlinks_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"

TBackground::TBackground(TWinControl* Owner) : TWinControlW(Owner) { SetTabStop(false); }

void TBackground::PaintBGEvent() {
  const Ref<IxCanvas> Canvas = getCanvas();
  const TColor Color = getNormalBackgroundColor();
  Canvas->getBrush()->setColor(Color);
  // Brush and pen get the same colour, so no differing frame shows around the filling.
  Canvas->getPen()->setColor(Color);
  Canvas->DrawRect(ClientRect());
}

THyperlinks::THyperlinks(TWinControl* Owner) : TWinControlW(Owner) {}

void THyperlinks::Changed() {
  if (_UpdateCount == 0) RepaintNow();
}

void THyperlinks::Append(StringView Caption, Integer ImageIndex, StringView URL) {
  _Hyperlinks.push_back({String(Caption), ImageIndex, String(URL)});
  Changed();
}

void THyperlinks::Clear() {
  _Hyperlinks.clear();
  Changed();
}

void THyperlinks::BeginUpdate() { ++_UpdateCount; }

void THyperlinks::EndUpdate() {
  // A surplus EndUpdate is ignored. A negative count would keep Changed from repainting. With two
  // nested BeginUpdate calls, only the second EndUpdate repaints.
  if (_UpdateCount == 0) return;
  if (--_UpdateCount == 0) Changed();
}

void THyperlinks::setImages(TSVGIconImageList* Images) {
  _Images = Images;
  Changed();
}

// Index must be from 0 to getCount() - 1; it is not checked here.
TRect THyperlinks::getHyperlinkRect(Integer Index) {
  const Ref<IxCanvas> Canvas = getCanvas();
  const String& Caption = _Hyperlinks[static_cast<size_t>(Index)].Caption;
  TSize Size{};
  Canvas->TextSize(Caption.data(), static_cast<Integer>(Caption.size()), false, Size);
  // The pitch is rounded down before multiplying. With font height 16 it is 64 / 3 = 21, so link 3
  // starts at 63, not 64.
  const Integer Top = Index * (4 * Canvas->getFontHeight() / 3);
  const Integer Right = _Images != nullptr ? 4 * _Images->getWidth() / 3 + Size.cx : Size.cx;
  return TRect{0, Top, Right, Top + Size.cy};
}

bool THyperlinks::FindHyperlink(Integer X, Integer Y, Integer& Index) {
  for (Integer I = 0; I < getCount(); ++I) {
    const TRect R = getHyperlinkRect(I);
    // Right and bottom edges are exclusive. On a miss Index keeps the caller's value.
    if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) {
      Index = I;
      return true;
    }
  }
  return false;
}

void THyperlinks::MouseLeaveEvent() {
  // No rectangle starts below 0, so (-1, -1) leaves no link underlined.
  _Mouse = TPoint{-1, -1};
  Changed();
}

void THyperlinks::MouseMoveEvent(Integer X, Integer Y, TShiftState) {
  _Mouse = TPoint{X, Y};
  Integer Index = -1;
  if (HandleAllocated()) SetWindowCursor(Handle(), FindHyperlink(X, Y, Index) ? crHandPoint : crArrow);
  Changed();
}

void THyperlinks::LeftButtonUpEvent(Integer X, Integer Y, TShiftState) {
  Integer Index = -1;
  if (FindHyperlink(X, Y, Index) && _OnClick) _OnClick(this, _Hyperlinks[static_cast<size_t>(Index)].URL);
}

void THyperlinks::PaintFGEvent() {
  const Ref<IxCanvas> Canvas = getCanvas();
  const Ref<IxFont> Font = Canvas->getFont();
  const TFontStyles Plain = Font->getStyle() & ~fsUnderline;
  for (Integer I = 0; I < getCount(); ++I) {
    const TRect R = getHyperlinkRect(I);
    const bool Hot = _Mouse.X >= R.Left && _Mouse.X < R.Right && _Mouse.Y >= R.Top && _Mouse.Y < R.Bottom;
    Font->setStyle(Hot ? (Plain | fsUnderline) : Plain);
    const TyHyperlinkRecord& Link = _Hyperlinks[static_cast<size_t>(I)];
    const Integer TextTop = R.Top + (R.Bottom - R.Top - Canvas->getFontHeight()) / 2;
    Integer TextLeft = R.Left;
    if (_Images != nullptr) {
      const Integer ImageTop = R.Top + (R.Bottom - R.Top - _Images->getHeight()) / 2;
      // A link with a negative image index draws no icon, but its caption is still indented to
      // line up with the others.
      if (Link.ImageIndex >= 0) Canvas->DrawIcon(*_Images, R.Left, ImageTop, Link.ImageIndex);
      TextLeft = R.Left + 4 * _Images->getWidth() / 3;
    }
    Canvas->DrawText(TPoint{TextLeft, TextTop}, Link.Caption.data(), static_cast<Integer>(Link.Caption.size()), nullptr,
                     0);
  }
  // Otherwise a hot last link would leave the canvas's font underlined.
  Font->setStyle(Plain);
}

void RegisterHyperlinksClasses() {
  // The lookups let this run again without registering a name twice.
  if (FindClass(u"TBackground") == nullptr) RegisterClass(ControlClassInfo<TBackground>(u"TBackground", u""));
  if (FindClass(u"THyperlinks") == nullptr) RegisterClass(ControlClassInfo<THyperlinks>(u"THyperlinks", u""));
}
