// Two plain containers that never take the focus.
//
// `TGroupBoxW`: a frame in the window-frame colour whose top line leaves a
// gap for the caption (Z pixels from the left, the caption's width plus
// 2 × (Z div 2) wide, Z the width of "0"); the caption is drawn with the
// "BUTTON" group-box element (disabled when the box is), its "&" marks
// hidden, the accelerator underlined only while the window shows
// accelerators and `ShowAccelChar` is set. Alt plus the accelerator focuses
// `FocusControl` (an enabled box with `ShowAccelChar` only) and switches the
// focus rectangles on; a focus control that has gone is forgotten.
// `TPanelW`: a flat container in the button-face colour without a border.
//
// Main thread only.
#pragma once

#include "Controls/WinControlW_y.h"

class TGroupBoxW : public TWinControlW {
 public:
  explicit TGroupBoxW(TWinControl* Owner);
  virtual String getCaptionW() { return _CaptionW; }
  // Stores and repaints, also when unchanged.
  virtual void setCaptionW(StringView Value);
  // The focus control, nil once that control is gone.
  virtual TWinControl* getFocusControl();
  virtual void setFocusControl(TWinControl* Value) { _FocusControl = Value; }
  virtual bool getShowAccelChar() { return _ShowAccelChar; }
  virtual void setShowAccelChar(bool Value);
  // The caption's gap in the top line, in client coordinates.
  TRect CaptionRect();

  String getNCThemeDataName() override { return u"BUTTON"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;
  void DialogCharEvent(WORD CharCode, TShiftState Keys, bool& Hit) override;
  void PaintFGEvent() override;
  bool CanFocus() override { return false; }

 private:
  String _CaptionW;
  TWinControl* _FocusControl = nullptr;
  bool _ShowAccelChar = true;
};

class TPanelW : public TWinControlW {
 public:
  explicit TPanelW(TWinControl* Owner);
  void PaintBGEvent() override;
  void PaintFGEvent() override {}
  bool CanFocus() override { return false; }

 protected:
  void CreateWnd() override;
};

// Registers both classes with their published properties.
void RegisterGroupBoxControls();
