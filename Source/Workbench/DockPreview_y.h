// The preview of a drag that docks or floats a managed window, and the
// painter of a plain frame-coloured border.
//
// `TDragDockObjectTransparent` is the drag object of every drag of a
// managed window: it shows the target rectangle as `TTransparentForm`, a
// borderless, stay-on-top, click-through form (mouse input passes to what
// lies below) painted as a 5 px frame-coloured frame round a highlight-
// coloured field. The first drawing places it still fully transparent
// (alpha 0, kept unmapped), the second and later ones show it at alpha 100
// of 255. Without a compositing manager only a 10 px ring shows, through a
// window shape kept at every size: the 5 px frame and the field's outer 5 px
// (the light theme's frame colour is the white of the editor's background).
// On the release of either button the drop is finished
// with the window's background erasing held, then the docking frames
// hear of it: done-undock for the host the window left, done-dock for the
// host it came into; disposable boxes are destroyed and the window takes
// the focus. A window floated by the drag keeps its docked size.
//
// `CyBorderRenderer::DrawBorder` paints a border Width px thick in the
// control's non-client edge (Width 0: nothing). Main thread only.
//
// The drag preview is shown (styles applied) until it has been seen; later
// moves only move and repaint it.
#pragma once

#include <memory>

#include "Controls/Form_y.h"
#include "Platform/Docking/Docking_y.h"

class TTransparentForm : public TyForm {
 public:
  explicit TTransparentForm(TWinControl* Owner);
  // The highlight-coloured field inside a 5 px frame-coloured frame.
  virtual void Paint(HDC DC);
  // Paints; answers the background erase as done; ignores a DPI change.
  void WndProc(TMessage& Message) override;
};

class TDragDockObjectTransparent : public TDragDockObject {
 public:
  explicit TDragDockObjectTransparent(TWinControl* Control);
  ~TDragDockObjectTransparent() override;
  void DrawDragDockImage() override;
  // The preview stays until the next drawing moves it or the drag ends.
  void EraseDragDockImage() override {}
  // A docked window about to float: the rectangle grows upward by its
  // dock caption, so it shows the window with its caption.
  void AdjustDockRect(TRect Rect) override;
  void WndProc(TMessage& Message) override;

  TTransparentForm* TransparentForm() const { return _TransparentForm.get(); }
  Integer TransparentFormCount() const { return _TransparentFormCount; }

 private:
  std::unique_ptr<TTransparentForm> _TransparentForm;
  Integer _TransparentFormCount = 0;
};

class CyBorderRenderer final : public CyObject {
 public:
  void DrawBorder(TWinControl* WinControl, TColor Color, Integer Width);
};

// The process-wide border renderer, made on first use.
CyBorderRenderer& GetBorderRenderer();
void ReleaseBorderRenderer();
