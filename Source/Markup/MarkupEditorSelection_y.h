// The markup document and one of its selections standing in for the editor
// when a node is selected by its XML address: the caret (the selection's
// first point) goes to the head, the other end to the tail. The document
// has no view, so nothing scrolls; the editor control scrolls the head's
// line to the top when it provides the same interface.
#pragma once

#include "Markup/MarkupDocument_xI.h"
#include "XMLFront/EditorExtensions_y.h"

class CyMarkupEditorSelectTop final : public CyObject, public virtual IyEditorSelectTop {
 public:
  explicit CyMarkupEditorSelectTop(const Ref<IxMarkupSelection>& Selection) : _Selection(Selection) {}
  Ref<IxTextItems> getTextItems() override { return _Selection->getMarkupDocument()->getTextList()->getTextItems(); }
  void SelectTop11(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) override {
    const Ref<IxMarkupDocument> Document = _Selection->getMarkupDocument();
    _Selection->MoveTo(Document->CreateMarkupPoint(HeadLinepos, HeadLine),
                       Document->CreateMarkupPoint(TailLinepos, TailLine));
  }

 private:
  Ref<IxMarkupSelection> _Selection;
};
