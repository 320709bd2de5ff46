// The markup document as the editor of the prolog and root-element expert:
// ranges replaced and read through the document's own edits, a group of
// changes one block of the undo tape.
#pragma once

#include "Markup/MarkupDocument_xI.h"
#include "XMLFront/XMLRootElementExpert_y.h"

class CyMarkupXMLRootElementEditor final : public CyObject, public virtual IyXMLRootElementEditor {
 public:
  explicit CyMarkupXMLRootElementEditor(const Ref<IxMarkupDocument>& Document) : _Document(Document) {}
  // Block updates nest; the outermost one is the undo block.
  void BeginBlockUpdate() override {
    if (_Depth++ == 0) _Document->BeginDoBlock(u"");
  }
  void EndBlockUpdate() override {
    if (--_Depth == 0) _Document->EndDoBlock();
  }
  void setText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos, StringView Text) override {
    _Document->setText(_Document->CreateMarkupPoint(HeadLinepos, HeadLine),
                       _Document->CreateMarkupPoint(TailLinepos, TailLine), Text);
  }
  String getText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) override {
    return _Document->getText(_Document->CreateMarkupPoint(HeadLinepos, HeadLine),
                              _Document->CreateMarkupPoint(TailLinepos, TailLine));
  }
  Ref<IxTextItems> getTextItems() override { return _Document->getTextList()->getTextItems(); }
  // The URL of the document's file type; a text that was never loaded from
  // or saved to a file of its own has none that is real.
  Ref<IyURL> getURL() override {
    const Ref<IyFiletype> Filetype = _Document->getFiletype();
    return Filetype ? Filetype->getURL() : nullptr;
  }
  bool getIsUntitled() override {
    const Ref<IyFiletype> Filetype = _Document->getFiletype();
    return !Filetype || !Filetype->getURLIsReal();
  }

 private:
  Ref<IxMarkupDocument> _Document;
  Integer _Depth = 0;
};
