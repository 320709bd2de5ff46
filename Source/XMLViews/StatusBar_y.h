// The status bar: the one-line strip at the bottom of the main window with
// the active document's short texts. The first text stands at the left
// margin, the second after a gap as wide as the separator, and the third
// onwards end at the right margin with "  ·  " between each two of them.
// Empty texts are dropped before the layout. Opening texts whose
// concatenation equals the one shown does nothing (not even a repaint),
// however they are divided. Main thread only.
#pragma once

#include <vector>

#include "Controls/WinControlW_y.h"

// The separator between the right-aligned texts.
inline constexpr StringView StatusBarSeparator = u"  \u00B7  ";

// The x of each text and of each separator drawn, from the texts' widths,
// the separator's width, the control's width and the margin.
struct TyStatusBarLayout {
  std::vector<Integer> PartX;
  std::vector<Integer> SeparatorX;
};
TyStatusBarLayout StatusBarLayout(const std::vector<Integer>& Widths, Integer SeparatorWidth, Integer ControlWidth,
                                  Integer Margin);

class TxStatusBar : public TWinControlW {
 public:
  explicit TxStatusBar(TWinControl* Owner);
  virtual void Open(const std::vector<String>& CaptionParts);
  virtual void Open(StringView Caption) { Open(std::vector<String>{String(Caption)}); }

  bool getHeightFixedByFont() override { return true; }
  bool CanFocus() override { return false; }
  void FontChangedEvent() override;

 protected:
  // The height follows the font once the window exists (the canvas needs
  // the window: asking it earlier would make a window without a parent).
  void CreateWnd() override;

 public:
  void PaintBGEvent() override {}
  void PaintFGEvent() override;

  const String& getCaption() const { return _Caption; }
  const std::vector<String>& getCaptionParts() const { return _CaptionParts; }
  // How often Open changed the texts (each change repaints).
  Integer getChanges() const { return _Changes; }
  // The layout of the texts shown, measured with the bar's font.
  TyStatusBarLayout getLayout();

 private:
  String _Caption;
  std::vector<String> _CaptionParts;
  Integer _Changes = 0;
};
