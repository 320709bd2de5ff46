/*
 * Turns a node's ancestor chain into a row of text areas and lets mouse and keyboard pick one of
 * them. Open fills parallel vectors of texts and head positions, then UpdateLayout measures the
 * texts into rectangles under the same indexes, which painting and hit testing rely on. The input
 * handlers record the mouse point or work out an index; setActiveElement clamps it, repaints and
 * raises the event. Painting, cursor shape and clicks share one hit test,
 * MouseIsWithinElementRect, so the step that looks hot is the one a click selects.
 */
#include "XMLViews/XMLElementNavigator_y.h"

#include <algorithm>

#include "Drawing/EditorColoring_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Messages_y.h"

namespace {

// A node of another type gives an empty text but still takes an entry in Open, so indexes stay
// aligned with the chain: the keys can reach such a step, the mouse cannot.
String NavigatorStepText(const Ref<IxXMLNode>& Node) {
  switch (Node->getType_()) {
    case xmlTypeELEMENT:
      return u"/" + Node->getName();
    case xmlTypeCOMMENT:
      return u"/comment()";
    case xmlTypePI:
      return u"/processing-instruction()";
    default:
      return String();
  }
}

bool NavigatorWithin(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

}  // namespace

TyXMLElementNavigator::TyXMLElementNavigator(TWinControl* Owner) : TWinControlW(Owner) {
  setBorderStyle(bsSingle);
  SetColor(static_cast<TColor>(0xFF00000Fu));  // clBtnFace
}

void TyXMLElementNavigator::Open(const Ref<IxXMLNode>& XMLNode) {
  _ActiveElement = -1;
  std::vector<Ref<IxXMLNode>> Chain;
  for (Ref<IxXMLNode> N = XMLNode; N; N = N->getParent()) Chain.push_back(N);
  std::reverse(Chain.begin(), Chain.end());
  _ElementNames.clear();
  _ElementLineHeads.clear();
  _ElementLineposHeads.clear();
  for (const Ref<IxXMLNode>& N : Chain) {
    const Integer Line = N->getLHead(), Linepos = N->getCHead();
    if (Line == -1 || Linepos == -1) {
      // A partial path would point at the wrong places: show none.
      _ElementNames.clear();
      _ElementLineHeads.clear();
      _ElementLineposHeads.clear();
      break;
    }
    _ElementNames.push_back(NavigatorStepText(N));
    _ElementLineHeads.push_back(Line);
    _ElementLineposHeads.push_back(Linepos);
  }
  UpdateLayout();
}

void TyXMLElementNavigator::UpdateLayout() {
  const Integer CharHeight = getCanvasCharHeight();
  if (Height() != CharHeight + 2) SetBounds(Left(), Top(), Width(), CharHeight + 2);
  const Integer Top = (ClientRect().Bottom - CharHeight) / 2, Bottom = Top + CharHeight;
  const Ref<IxCanvas> C = getCanvas();
  // Measured with the font PaintFGEvent draws with; another font here would shift the areas away
  // from the texts.
  C->getFont()->setFont(Font());
  auto Width = [&](const String& S) {
    if (S.empty()) return Integer(0);
    TSize Size;
    C->TextSize(S.data(), static_cast<Integer>(S.size()), false, Size);
    return static_cast<Integer>(Size.cx);
  };
  const Integer Slash = Width(u"/");
  Integer R = 7;
  _ElementRects.assign(_ElementNames.size(), TRect{});
  _ElementRectsNoSlash.assign(_ElementNames.size(), TRect{});
  for (size_t I = 0; I < _ElementNames.size(); ++I) {
    // L steps back one pixel from the previous Right. With a slash 5 wide and texts 30 and 40
    // wide, the full areas run from 6 to 37 and 36 to 77, those without the slash from 11 to 37
    // and 41 to 77: only the full ones overlap.
    const Integer L = R - 1;
    R += Width(_ElementNames[I]);
    _ElementRects[I] = TRect{L, Top, R, Bottom};
    _ElementRectsNoSlash[I] = TRect{L + Slash, Top, R, Bottom};
  }
  Invalidate();
}

bool TyXMLElementNavigator::MouseIsWithinElementRect(Integer& Index) {
  Index = -1;
  if (!_MouseInControl) return false;
  for (size_t I = 0; I < _ElementRectsNoSlash.size(); ++I)
    if (NavigatorWithin(_ElementRectsNoSlash[I], _Mouse)) {
      Index = static_cast<Integer>(I);
      return true;
    }
  return false;
}

TyXMLElementNavigatorElementType TyXMLElementNavigator::getActive() {
  if (_ActiveElement < 0 || _ActiveElement >= getElementCount()) return {1, 1};
  return {_ElementLineHeads[static_cast<size_t>(_ActiveElement)],
          _ElementLineposHeads[static_cast<size_t>(_ActiveElement)]};
}

void TyXMLElementNavigator::setActiveElement(Integer Index) {
  // With no steps both bounds are -1, so Home or End on an empty bar changes nothing. Beyond the
  // last step the index sticks to the last one, and the equality test below stops a repeated
  // event.
  Index = std::clamp<Integer>(Index, -1, getElementCount() - 1);
  if (Index == _ActiveElement) return;
  _ActiveElement = Index;
  Invalidate();
  // The event comes after the state change and no member is read afterwards, so a handler may call
  // Open and replace the vectors.
  if (Index != -1 && OnSelectElement)
    OnSelectElement(this, _ElementLineHeads[static_cast<size_t>(Index)],
                    _ElementLineposHeads[static_cast<size_t>(Index)]);
}

void TyXMLElementNavigator::KeyDownEvent(WORD Key, TShiftState) {
  switch (Key) {
    case VK_END:
      setActiveElement(getElementCount() - 1);
      break;
    case VK_HOME:
      setActiveElement(0);
      break;
    case VK_LEFT:
    case VK_UP:
      // From step 0 this goes to -1, which clears the mark without an event; from -1 it stays
      // there, while Right starts at step 0.
      if (_ActiveElement != -1) setActiveElement(_ActiveElement - 1);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      setActiveElement(_ActiveElement + 1);
      break;
    default:
      break;
  }
}

void TyXMLElementNavigator::MouseChanged() {
  Integer Index;
  if (HandleAllocated()) SetWindowCursor(Handle(), MouseIsWithinElementRect(Index) ? crHandPoint : crDefault);
  Invalidate();
}

void TyXMLElementNavigator::MouseEnterEvent() {
  _MouseInControl = true;
  MouseChanged();
}

void TyXMLElementNavigator::MouseLeaveEvent() {
  _MouseInControl = false;
  MouseChanged();
}

void TyXMLElementNavigator::MouseMoveEvent(Integer X, Integer Y, TShiftState) {
  _MouseInControl = true;
  _Mouse = TPoint{X, Y};
  MouseChanged();
}

void TyXMLElementNavigator::LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) {
  _MouseInControl = true;
  _Mouse = TPoint{X, Y};
  TWinControlW::LeftButtonDownEvent(X, Y, Keys);
  // Focus comes first: FocusChangedEvent clears the active step, so taking focus after the
  // selection would undo it.
  if (CanFocus() && !Focused()) SetFocus();
  Integer Index;
  if (MouseIsWithinElementRect(Index)) setActiveElement(Index);
}

void TyXMLElementNavigator::PaintBGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  const Ref<IyEditorColoring> EC = GetEditorColoring();
  const TRect R = C->Window2Canvas(ClientRect());
  C->DrawRect(R, EC->getIndentGuide()->getForegroundColor());
  C->DrawRect(TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, EC->getTextNormal()->getBackgroundColor());
}

void TyXMLElementNavigator::PaintFGEvent() {
  const Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  C->getFont()->setColor(GetEditorColoring()->getLineNumber()->getForegroundColor());
  // A clear brush keeps the text from painting over the step background drawn before it.
  C->getBrush()->setStyle(TBrushStyle::bsClear);
  Integer Hot = -1;
  MouseIsWithinElementRect(Hot);
  const TRect Client = ClientRect();
  for (size_t I = 0; I < _ElementNames.size(); ++I) {
    const TRect& Area = _ElementRectsNoSlash[I];
    const Integer Index = static_cast<Integer>(I);
    // -1 stands for no background; the active step's colour wins over the hot one.
    TColor Back = static_cast<TColor>(-1);
    if (Index == _ActiveElement)
      Back = Focused() ? getFocusedSelectionBackgroundColor() : getUnfocusedSelectionBackgroundColor();
    else if (Index == Hot) Back = getHotBackgroundColor();
    if (Back != static_cast<TColor>(-1))
      C->DrawRect(C->Window2Canvas(TRect{Area.Left, 1, Area.Right - 1, Client.Bottom}), Back);
    const String& Text = _ElementNames[I];
    if (Text.empty()) continue;
    C->DrawText(C->Window2Canvas(TPoint{_ElementRects[I].Left, _ElementRects[I].Top}), Text.data(),
                static_cast<Integer>(Text.size()), static_cast<UINT>(TA_LEFT | TA_TOP));
  }
}
