// The annotation popup: a small borderless window beside the completion
// list that shows the selected row's annotation (its third caption),
// wrapped to at most 600 scaled pixels. One is shared by the process; the
// completion popup positions it, gives it its text and empties it when the
// list hides. It never takes the focus; an empty text hides it. Main
// thread only.
#pragma once

#include "Controls/WinControlW_y.h"
#include "Editor/Editor_xT.h"

class TyAnnotationPopup : public TWinControlW {
 public:
  explicit TyAnnotationPopup(TWinControl* Owner = nullptr);

  // Takes the editor's font and stands beside Rect (the list's window
  // rectangle, screen): to its right with a gap of 10 scaled pixels, or to
  // its left when the right side would pass the desktop. The decision is
  // made with the current (previous annotation's) width and made again by
  // Layout with the width of the new text, so a wide earlier text never
  // pushes a narrow one off the desktop's left.
  virtual void Position(TxEditor* Editor, const TRect& Rect);
  // Sizes the window to the wrapped text, stands it beside the list as
  // Position says, and shows it; hides it for an empty text.
  virtual void Layout();
  String getTextW() const { return _TextW; }
  void setTextW(StringView TextW);
  const TRect& getMargins() const { return _Margins; }

  void PaintBGEvent() override;
  void PaintFGEvent() override;
  void FontChangedEvent() override;

 private:
  // Left of the window beside Rect for its current width.
  Integer BesideX(const TRect& Rect);

  TxEditor* _Editor = nullptr;
  TRect _Margins{0, 0, 0, 0};
  TRect _Beside{0, 0, 0, 0};
  bool _Placed = false;
  String _TextW;
};

// The shared annotation popup, made on first use; the one that exists (or
// nil); its release (the program's end).
TyAnnotationPopup* GetAnnotationPopup();
TyAnnotationPopup* FindAnnotationPopup();
void ReleaseAnnotationPopup();
