// The error label: one message as a single line, a severity icon and the
// message text. The XPath evaluator page places one under its XPath editor
// to report the expression's state (an error, a warning, or the outcome of
// the evaluation).
//
// Icons (severity images 0 warning, 1 error, 2 success): errors, fatal
// errors and terminations 1, warnings 0, information and success none. A
// success message shows its reason without the final full stop. Without
// images every message is drawn as information (text at x = 1). The height
// follows the font: character height + 8 (6 without Ctl3D), DPI-scaled,
// once the window exists. The label keeps no reference to the message.
//
// Main thread only.
#pragma once

#include "Controls/WinControlW_y.h"
#include "XML/XMLErr_y.h"

class TSVGIconImageList;

class TyXMLErrorLabel : public TWinControlW {
 public:
  explicit TyXMLErrorLabel(TWinControl* Owner);
  virtual void Open(const Ref<IyXMLErr>& XMLErr);
  virtual void AdjustHeight();
  virtual TSVGIconImageList* getSeverityImages() { return _SeverityImages; }
  virtual void setSeverityImages(TSVGIconImageList* Value);
  // No icon, no text.
  void Close();

  bool getHeightFixedByFont() override { return true; }
  void HintShowEvent(Integer& X, Integer& Y, String& Tooltip, TRect& Rect) override;
  void FontChangedEvent() override { AdjustHeight(); }
  void PaintBGEvent() override;
  void PaintFGEvent() override;

  Integer getSeverityImageIndex() const { return _SeverityImageIndex; }
  const String& getText() const { return _Text; }
  // Where the text starts, in client pixels.
  Integer TextLeft();

 protected:
  void CreateWnd() override;

 private:
  bool HasIcon() const { return _SeverityImageIndex != -1 && _SeverityImages; }
  Integer _SeverityImageIndex = -1;
  TSVGIconImageList* _SeverityImages = nullptr;
  String _Text;
};
