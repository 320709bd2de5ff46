// Selection expanders: while the left button is held after a click, a
// double click or a triple click (or a click on a line number), every mouse
// position re-selects from the area the click selected to the mouse, in
// characters, words or lines. Moving back into the area restores it.
//
// An expander captures the mouse for the editor's window while it lives
// (the editor drops it on button-up), so a drag outside the window keeps
// extending. Selecting runs cmdMoveSelectionTo through the editor's Exec.
// Main thread only.
#pragma once

#include "Markup/MarkupDocument_xI.h"

class TxEditor;

struct IxSelectionExpander : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{6D42B0A9-1E7C-4F35-8A9D-C3B5E0F27164}");
  virtual void MoveCaret(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
};
Y_REGISTER_INTERFACE(IxSelectionExpander);

class TxSelectionExpander : public TxObject, public virtual IxSelectionExpander {
 public:
  // Records the selection as the area to keep and captures the mouse.
  explicit TxSelectionExpander(TxEditor& Editor);
  // Releases the capture.
  ~TxSelectionExpander() noexcept override;
  void MoveCaret(const Ref<IxMarkupPoint>& MarkupPoint) override;

 protected:
  // The caret's target for a mouse position before (Before) or after the
  // area, as (C, L); starts as the mouse position.
  virtual void Target(bool Before, Integer& C, Integer& L) = 0;
  TxEditor& _Editor;
  Ref<IxMarkupArea> _SelectionArea;
  bool _Captured = false;
};

class TxSelectionExpanderCharacter final : public TxSelectionExpander {
 public:
  using TxSelectionExpander::TxSelectionExpander;

 protected:
  void Target(bool, Integer&, Integer&) override {}
};

class TxSelectionExpanderWord final : public TxSelectionExpander {
 public:
  using TxSelectionExpander::TxSelectionExpander;

 protected:
  void Target(bool Before, Integer& C, Integer& L) override;
};

class TxSelectionExpanderLine final : public TxSelectionExpander {
 public:
  using TxSelectionExpander::TxSelectionExpander;

 protected:
  void Target(bool Before, Integer& C, Integer& L) override;
};
