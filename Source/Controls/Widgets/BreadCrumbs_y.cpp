/*
 * Keeps a row of named levels in parallel vectors and draws them as clickable text with arrows
 * between them. Every change of the levels goes through Cut or an append and then UpdateLayout,
 * which measures the names and stores the rectangles that hit testing and painting read later. A
 * mouse press takes the capture, and the release looks up the name under it and hands its level to
 * GoToLevel, which shortens the row and calls the select handler. _Count and the four vectors must
 * keep the same length, because each loop runs to _Count and indexes them unchecked.
 */
#include "Controls/Widgets/BreadCrumbs_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Drawing/Canvas_xT.h"
#include "IO/URLBreadCrumbs_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

constexpr TColor BarFace = 0xFF00000F;   // clBtnFace
constexpr TColor BarFrame = 0xFF000006;  // clWindowFrame
constexpr TColor BarText = 0xFF000012;   // clBtnText

}  // namespace

TyBreadCrumbs::TyBreadCrumbs(TWinControl* Owner) : TWinControlW(Owner) {}

Integer TyBreadCrumbs::BarHeight() { return getCanvasCharHeight() + AdjustDPIValue(8); }

void TyBreadCrumbs::Open(const String& Name, const Ref<IyURL>& URL) {
  Close();
  Add(Name, URL);
}

void TyBreadCrumbs::Open(const Ref<IyURL>& URL) {
  TyArrayOfString Names, URLs;
  CyURLBreadCrumbs::GetNamesAndURLs(URL, Names, URLs);
  // The levels are appended here rather than through Add, so the layout is measured once for the
  // whole URL and not once per level.
  Cut(0);
  for (size_t I = 0; I < Names.size(); ++I) {
    _Names.push_back(Names[I]);
    _URLs.push_back(New<CyURL>(URLs[I]));
    _NameRects.push_back(TRect{});
    _SeparatorRects.push_back(TRect{});
    ++_Count;
  }
  UpdateLayout();
}

void TyBreadCrumbs::Add(const String& Name, const Ref<IyURL>& URL) {
  _Names.push_back(Name);
  _URLs.push_back(URL);
  _NameRects.push_back(TRect{});
  _SeparatorRects.push_back(TRect{});
  ++_Count;
  UpdateLayout();
}

void TyBreadCrumbs::Remove() {
  if (_Count == 0) return;
  Cut(_Count - 1);
  UpdateLayout();
}

void TyBreadCrumbs::Close() {
  Cut(0);
  UpdateLayout();
}

// Shortens all four vectors and the count together. It neither measures nor repaints; that is left
// to the caller. Level must lie between 0 and _Count, since a larger value would create empty
// levels.
void TyBreadCrumbs::Cut(Integer Level) {
  _Count = Level;
  const auto N = static_cast<size_t>(Level);
  _Names.resize(N);
  _URLs.resize(N);
  _NameRects.resize(N);
  _SeparatorRects.resize(N);
}

void TyBreadCrumbs::GoToLevel(Integer Level) {
  if (Level < 0 || Level >= _Count) return;
  // Name and URL are copied before Cut removes their entries, as the handler still needs them.
  // With four levels and Level 1, only level 0 stays and the handler receives the old level 1.
  const String Name = _Names[static_cast<size_t>(Level)];
  const Ref<IyURL> URL = _URLs[static_cast<size_t>(Level)];
  const Integer SavedCount = _Count;
  const std::vector<String> SavedNames = _Names;
  std::vector<String> SavedURLs;
  for (const Ref<IyURL>& U : _URLs) SavedURLs.push_back(U->getToStr());
  try {
    Cut(Level);
    if (_OnSelect) _OnSelect(this, Name, URL);
  } catch (...) {
    // The handler may already have added levels before it failed, so the row is emptied first and
    // rebuilt from the saved copies. The URLs come back as new objects made from their text.
    Cut(0);
    for (Integer I = 0; I < SavedCount; ++I) {
      _Names.push_back(SavedNames[static_cast<size_t>(I)]);
      _URLs.push_back(New<CyURL>(SavedURLs[static_cast<size_t>(I)]));
      _NameRects.push_back(TRect{});
      _SeparatorRects.push_back(TRect{});
    }
    _Count = SavedCount;
    UpdateLayout();
    throw;
  }
}

void TyBreadCrumbs::UpdateLayout() {
  Ref<IxCanvas> C = getCanvas();
  const Integer CH = getCanvasCharHeight();
  const Integer Top = (ClientRect().Bottom - CH) / 2, Bottom = Top + CH;
  // Where AdjustDPIValue changes nothing, X starts at 4. A first name 30 wide gets 3 to 34, the
  // separator after it 33 to 52, and the next name starts at 51.
  Integer X = AdjustDPIValue(5) - 1;
  const Integer Gap = AdjustDPIValue(18);
  C->BeginPaint(0, false, nullptr);
  try {
    C->getFont()->setFont(Font());
    for (Integer I = 0; I < _Count; ++I) {
      const auto K = static_cast<size_t>(I);
      if (I > 0) {
        _SeparatorRects[K] = TRect{X - 1, Top, X + Gap, Bottom};
        X += Gap;
      } else {
        // The first level has no arrow before it; its empty rectangle keeps the indexes in step.
        _SeparatorRects[K] = TRect{};
      }
      TSize S;
      C->TextSize(_Names[K].data(), static_cast<Integer>(_Names[K].size()), false, S);
      _NameRects[K] = TRect{X - 1, Top, X + S.cx, Bottom};
      X += S.cx;
    }
  } catch (...) {
    // The canvas bracket must be closed on failure too, before the exception goes on.
    C->EndPaint(false, nullptr);
    throw;
  }
  C->EndPaint(false, nullptr);
  Invalidate();
}

// Tests the current mouse position, which suits painting; NameAt tests the coordinates a mouse
// message carries.
bool TyBreadCrumbs::MouseIsWithinNameRect(Integer& Index) {
  for (Integer I = 0; I < _Count; ++I) {
    if (getMouseIsWithinRect(_NameRects[static_cast<size_t>(I)])) {
      Index = I;
      return true;
    }
  }
  Index = -1;
  return false;
}

// The requested height is ignored in favour of BarHeight. FontChangedEvent relies on this: it
// passes the old height and gets the one for the new font.
void TyBreadCrumbs::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer) {
  TWinControlW::SetBounds(ALeft, ATop, AWidth, BarHeight());
}

void TyBreadCrumbs::FontChangedEvent() {
  SetBounds(Left(), Top(), Width(), Height());
  UpdateLayout();
}

void TyBreadCrumbs::MouseLeaveEvent() {
  if (HandleAllocated()) SetWindowCursor(Handle(), crDefault);
  Repaint();
}

Integer TyBreadCrumbs::NameAt(Integer X, Integer Y) {
  for (Integer I = 0; I < _Count; ++I) {
    const TRect& R = _NameRects[static_cast<size_t>(I)];
    if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom) return I;
  }
  return -1;
}

void TyBreadCrumbs::MouseMoveEvent(Integer X, Integer Y, TShiftState) {
  if (HandleAllocated()) SetWindowCursor(Handle(), NameAt(X, Y) != -1 ? crHandPoint : crDefault);
  // The hot name is worked out while painting, so each move has to repaint.
  Repaint();
}

void TyBreadCrumbs::LeftButtonDownEvent(Integer, Integer, TShiftState) {
  // The bar cannot take the focus; a press only captures the mouse.
  if (GetCapture() != nullptr) return;
  SetCapture(Handle());
  Invalidate();
}

void TyBreadCrumbs::LeftButtonUpEvent(Integer X, Integer Y, TShiftState) {
  // Only a release that ends this bar's own capture counts. The capture is given up before
  // GoToLevel, so the select handler runs with the mouse free.
  if (!HandleAllocated() || GetCapture() != Handle()) return;
  ReleaseCapture();
  Invalidate();
  // The release's own position is the mouse position of the message.
  if (const Integer I = NameAt(X, Y); I != -1) GoToLevel(I);
}

void TyBreadCrumbs::PaintBGEvent() {
  Ref<IxCanvas> C = getCanvas();
  C->getBrush()->setColor(BarFace);
  C->getPen()->setColor(BarFrame);
  C->DrawRect(ClientRect());
}

void TyBreadCrumbs::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  {
    TCanvasAdapter A(C);
    const Integer Size = AdjustDPIValue(WindowRenderer()->GetRightArrowSize().cx);
    // Starts at 1 because level 0 has an empty separator rectangle. The arrow is centred: 33 to 52
    // gives 33 + 18 / 2 = 42.
    for (Integer I = 1; I < _Count; ++I) {
      const TRect R = _SeparatorRects[static_cast<size_t>(I)];
      WindowRenderer()->PaintRightArrow(A, R.Left + (R.Right - R.Left - 1) / 2, R.Top + (R.Bottom - R.Top - 1) / 2,
                                        Size, BarText);
    }
  }
  Integer Hot = -1;
  MouseIsWithinNameRect(Hot);
  const bool Pressed = HandleAllocated() && GetCapture() == Handle();
  C->getFont()->setFont(Font());
  const Integer Bottom = ClientRect().Bottom;
  for (Integer I = 0; I < _Count; ++I) {
    const TRect R = _NameRects[static_cast<size_t>(I)];
    const String& Name = _Names[static_cast<size_t>(I)];
    TPoint At{R.Left, R.Top};
    if (I == Hot) {
      const TColor Back = Pressed ? getWindowExplorerPressedBackgroundColor() : getWindowExplorerHotBackgroundColor();
      C->getBrush()->setColor(Back);
      C->getPen()->setColor(Back);
      C->DrawRect(TRect{R.Left - AdjustDPIValue(3), 2, R.Right + AdjustDPIValue(3) - 1, Bottom - 2});
      C->getFont()->setColor(Pressed ? getWindowExplorerPressedTextColor() : getWindowExplorerHotTextColor());
      // The text of a pressed name moves one pixel right and down.
      if (Pressed) At = TPoint{R.Left + 1, R.Top + 1};
    } else {
      C->getFont()->setColor(BarText);
    }
    C->DrawText(At, Name.data(), static_cast<Integer>(Name.size()), nullptr, 0);
  }
}

void RegisterBreadCrumbsClasses() {
  if (FindClass(u"TyBreadCrumbs")) return;
  // OnSelect, its one published property, is an event bound in code: it
  // has no text form to register.
  TyClassInfo C = ControlClassInfo<TyBreadCrumbs>(u"TyBreadCrumbs", u"");
  RegisterClass(std::move(C));
}
