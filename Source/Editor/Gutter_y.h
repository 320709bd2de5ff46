// The gutter: the strip between the editor window's left border and the
// text area, made of columns laid out left to right from window X 0 — line
// numbers (bookmark numbers on the error colour in their place), the
// validation bar (the colour of the first visible marker touching the
// line) and the fold marks. Which columns show depends on the file type and
// the editor's margin and text options; everything but the file type and
// the column list is read from the editor when used.
//
// Width: the active columns plus 5 pixels of spacing before the text, or 0
// without moMarginVisible. Painting is per line (PaintLine) between canvas
// Y0 and Y1; hit tests take window coordinates. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "Drawing/Canvas_xI.h"
#include "XML/XMLFootprint_y.h"

class TxEditor;

// The mouse cursors the gutter answers.
using TCursor = Integer;
constexpr TCursor GutterCursorDefault = 0;
constexpr TCursor GutterCursorArrow = -2;
constexpr TCursor GutterCursorHandPoint = -21;

// A set of TyFiletypeID (bit n = value n).
using TySetOfFiletypeID = uint8_t;
constexpr TySetOfFiletypeID FiletypeIDBit(TyFiletypeID ID) { return static_cast<TySetOfFiletypeID>(1u << ID); }

class TxGutterItem : public CyObject {
 public:
  TxGutterItem(TxEditor& Editor, TySetOfFiletypeID FiletypeIDs, uint8_t MarginOptions, uint8_t TextOptions)
      : _Editor(Editor), _FiletypeIDs(FiletypeIDs), _MarginOptions(MarginOptions), _TextOptions(TextOptions) {}
  virtual void Click(Integer L) = 0;
  // Paints line L inside the canvas rectangle X0..X1 × Y0..Y1; Bookmark is
  // the line's bookmark number (0: none); Hover: the pointer is over this
  // column.
  virtual void PaintLine(Integer L, uint8_t Bookmark, Integer X0, Integer X1, Integer Y0, Integer Y1, bool Hover) = 0;
  virtual bool getActive(TyFiletypeID FiletypeID, uint8_t MarginOptions, uint8_t TextOptions);
  virtual TCursor getCursor(Integer) { return GutterCursorArrow; }
  virtual Integer getWidth() = 0;

 protected:
  TxEditor& _Editor;
  TySetOfFiletypeID _FiletypeIDs;
  uint8_t _MarginOptions, _TextOptions;
};

class TxGutterLineNumberItem final : public TxGutterItem {
 public:
  using TxGutterItem::TxGutterItem;
  // Selects the line; a following drag extends by whole lines.
  void Click(Integer L) override;
  void PaintLine(Integer L, uint8_t Bookmark, Integer X0, Integer X1, Integer Y0, Integer Y1, bool Hover) override;
  // At least 3 digits of "0", plus 6 pixels.
  Integer getWidth() override;

 private:
  // The width of "0" as last measured, and the canvas (as counted by the
  // editor's getCanvasChanges) and metrics it was measured with.
  Int64 _DigitCanvas = -1;
  Integer _DigitWidth = 0, _DigitCharWidth = 0, _DigitCharHeight = 0;
};

class TxGutterLineValidationIndicatorItem final : public TxGutterItem {
 public:
  using TxGutterItem::TxGutterItem;
  void Click(Integer) override {}
  // A 3-pixel bar with 2 pixels of line background on its left; errOk
  // markers paint no bar.
  void PaintLine(Integer L, uint8_t Bookmark, Integer X0, Integer X1, Integer Y0, Integer Y1, bool Hover) override;
  Integer getWidth() override { return 5; }
};

// The fold marks through the folding service's three questions (none
// installed: no line is foldable).
class TxGutterFoldingItem final : public TxGutterItem {
 public:
  using TxGutterItem::TxGutterItem;
  void Click(Integer L) override {
    if (ToggleLine) ToggleLine(L);
  }
  // A folded line shows the plus glyph; an unfolded foldable one the minus
  // glyph while the pointer is over the column.
  void PaintLine(Integer L, uint8_t Bookmark, Integer X0, Integer X1, Integer Y0, Integer Y1, bool Hover) override;
  TCursor getCursor(Integer L) override {
    return IsFoldable && IsFoldable(L) ? GutterCursorHandPoint : GutterCursorArrow;
  }
  Integer getWidth() override;
  std::function<bool(Integer L)> IsFoldable, IsFolded;
  std::function<void(Integer L)> ToggleLine;
};

class TxGutter final : public CyObject {
 public:
  explicit TxGutter(TxEditor& Editor) : _Editor(Editor) {}
  void Add(const Ref<TxGutterItem>& Item) { _Items.push_back(Item); }
  // The gutter width to the editor.
  void Update();
  Integer CalcWidth();
  // A left press at window point (X, Y): the hit column's Click with the
  // line at the nearest position.
  void Click(Integer X, Integer Y);
  TCursor GetCursor(Int64 X, Int64 Y);
  // Every line meeting the canvas clip rectangle.
  void Paint();
  void PaintLine(Integer L, Integer Y0, Integer Y1);
  void PaintLineBackground(Integer L, Integer Y0, Integer Y1);
  TyFiletypeID getFiletypeID() const { return _FiletypeID; }
  void setFiletypeID(TyFiletypeID FiletypeID) {
    _FiletypeID = FiletypeID;
    Update();
  }
  const std::vector<Ref<TxGutterItem>>& getItems() const { return _Items; }

 private:
  bool Active(const Ref<TxGutterItem>& Item);
  // The active column at canvas X, or nil.
  Ref<TxGutterItem> HitTest(Int64 CanvasX);
  TxEditor& _Editor;
  TyFiletypeID _FiletypeID = idXML;
  std::vector<Ref<TxGutterItem>> _Items;
};

// The three columns the editor makes, in order.
void AddStandardGutterItems(TxGutter& Gutter, TxEditor& Editor);
