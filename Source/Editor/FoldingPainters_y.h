// The marker text of a folded line: after the line's own text, " ", a
// framed " ... ", " " and the leftover of the fold's last line, each box as
// wide as the canvas measures its text and one font height tall, ending at
// the line's bottom; all in the editor's foreground faded halfway against
// the background. Made for one painted line and dropped after it.
#pragma once

#include "Drawing/Canvas_xI.h"
#include "Editor/FoldingService_y.h"

class TxEditor;

class CyFoldingPainter final : public CyObject, public virtual IyFoldingPainter {
 public:
  CyFoldingPainter(const Ref<IxCanvas>& Canvas, TxEditor& Editor) : _Canvas(Canvas), _Editor(Editor) {}
  void Paint(Integer L, Integer Y0, Integer Y1, Integer X) override;

 private:
  Ref<IxCanvas> _Canvas;
  TxEditor& _Editor;
};
