// The element navigator: a one-line bar above an editor showing where the
// caret is in the XML tree, "/root/child/.../current". Each step is a
// target: a click on its text (not on its "/"), End (the current node),
// Home (the outermost), Left/Up and Right/Down make it active and report
// its node's head through OnSelectElement.
//
// Open walks from the node up through its parents; a comment shows as
// "/comment()", an instruction as "/processing-instruction()", an element
// by its name as written, any other node as nothing. A chain with a node
// of unknown head shows no step at all. Layout: the texts follow each
// other from x = 6, each area reaching one pixel beyond its text; the
// height is the font's text height plus 2. Focus gained or lost leaves no
// step active (without an event).
//
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "Controls/WinControlW_y.h"
#include "XML/XMLNode_xI.h"

class TyXMLElementNavigator;

using TyXMLElementNavigatorSelectElementEvent =
    std::function<void(TyXMLElementNavigator* Sender, Integer LineHead, Integer LineposHead)>;

struct TyXMLElementNavigatorElementType {
  Integer LineHead, LineposHead;
};

class TyXMLElementNavigator : public TWinControlW {
 public:
  explicit TyXMLElementNavigator(TWinControl* Owner);

  // Node nil empties the bar. The node's ancestors must stay alive for the
  // call (the chain of the cursor front is held by its root).
  virtual void Open(const Ref<IxXMLNode>& XMLNode);
  virtual void Close() { Open(nullptr); }
  virtual void UpdateLayout();
  // The first step whose area without its slash holds the last mouse point
  // while the mouse is in the control; -1 and false otherwise.
  virtual bool MouseIsWithinElementRect(Integer& Index);
  // The active step's head; (1, 1) without one.
  virtual TyXMLElementNavigatorElementType getActive();
  virtual Integer getActiveElement() { return _ActiveElement; }
  virtual void setActiveElement(Integer Index);

  Integer getElementCount() const { return static_cast<Integer>(_ElementNames.size()); }
  const std::vector<String>& getElementNames() const { return _ElementNames; }
  const std::vector<TRect>& getElementRects() const { return _ElementRects; }
  const std::vector<TRect>& getElementRectsNoSlash() const { return _ElementRectsNoSlash; }

  bool getHeightFixedByFont() override { return true; }
  void KeyDownEvent(WORD Key, TShiftState Shift) override;
  void MouseEnterEvent() override;
  void MouseLeaveEvent() override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void FocusChangedEvent() override { setActiveElement(-1); }
  void FontChangedEvent() override { UpdateLayout(); }
  void PaintBGEvent() override;
  void PaintFGEvent() override;

  TyXMLElementNavigatorSelectElementEvent OnSelectElement;

 private:
  void MouseChanged();
  std::vector<String> _ElementNames;
  std::vector<Integer> _ElementLineHeads, _ElementLineposHeads;
  std::vector<TRect> _ElementRects, _ElementRectsNoSlash;
  Integer _ActiveElement = -1;
  bool _MouseInControl = false;
  TPoint _Mouse{-1, -1};
};
