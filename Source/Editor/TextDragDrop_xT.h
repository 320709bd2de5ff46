// Text drag and drop of the editor, in both roles.
//
// The active listener accompanies a drag that starts in an editor (the
// editor is the source): it holds one undo group open from the start of
// the drag to its end, and on a move deletes the dragged text where it
// lies by then. The passive listener accompanies a drag of text over an
// editor (the editor is the target): it decides where a drop is allowed,
// scrolls the view while the pointer is near an edge, shows the drop caret
// and inserts the dropped text.
//
// When an editor drags text onto itself both listeners live at once: the
// drop inserts inside the active listener's undo group and the move then
// deletes the source text in the same group, so one undo takes the whole
// move back. When the dragged text cannot be selected again as it was
// (the drop landed at its edge and swallowed into it, or the text changed
// during the drag), the deletion is skipped: the move keeps both copies
// instead of deleting the wrong text.
//
// Automatic scrolling is paced by the clock of the event loop (monotonic,
// or the tests' virtual clock); steps come only with drag-over events,
// which the platform repeats while the pointer rests. Main thread only;
// both listeners hold a plain reference to their editor, which owns them.
#pragma once

#include "Editor/CaretInfo_y.h"
#include "System/Object_xT.h"

class TxEditor;

struct IxOLEActiveTextDragDropListener : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{DA69BE93-8192-4BA0-A633-464FDB207794}");
  virtual void DragStartEvent() = 0;
  virtual void DragEndCancelEvent() = 0;
  virtual void DragEndCopyEvent() = 0;
  virtual void DragEndMoveEvent() = 0;
};
Y_REGISTER_INTERFACE(IxOLEActiveTextDragDropListener);

struct IxOLEPassiveTextDragDropListener : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{FE5E9D63-9B1C-4074-8E09-25B66FF1E706}");
  virtual void DragEnterTextEvent(bool& Accept) = 0;
  virtual void DragLeaveTextEvent(bool& Accept) = 0;
  virtual void DragOverTextEvent(bool& Accept) = 0;
  virtual void DropTextEvent(StringView Text, bool& Accept) = 0;
};
Y_REGISTER_INTERFACE(IxOLEPassiveTextDragDropListener);

// Width of each scroll zone along the text area's edges, in pixels.
constexpr Integer TextDragScrollZone = 30;
// Milliseconds between two automatic scroll steps.
constexpr uint64_t TextDragScrollInterval = 20;

class TxOLEActiveTextDragDropListener final : public TxObject, public virtual IxOLEActiveTextDragDropListener {
 public:
  explicit TxOLEActiveTextDragDropListener(TxEditor& Editor) : _Editor(Editor) {}

  // Remembers the selection (kept in step with later edits) and its text,
  // and opens the undo group.
  void DragStartEvent() override;
  // Close the undo group; the source text stays.
  void DragEndCancelEvent() override { CloseGroup(); }
  void DragEndCopyEvent() override { CloseGroup(); }
  // Deletes the dragged text where it now lies, when it is still exactly
  // the text that was dragged, and leaves the dropped text selected (in
  // this editor: shifted by the deletion); then closes the undo group.
  void DragEndMoveEvent() override;

 private:
  void CloseGroup();

  TxEditor& _Editor;
  Ref<IxObject> _SelectionREM;
  String _TextREM;
  bool _GroupOpen = false;
};

class TxOLEPassiveTextDragDropListener final : public TxObject, public virtual IxOLEPassiveTextDragDropListener {
 public:
  explicit TxOLEPassiveTextDragDropListener(TxEditor& Editor) : _Editor(Editor) {}

  void DragEnterTextEvent(bool& Accept) override { Accept = true; }
  void DragLeaveTextEvent(bool& Accept) override { Accept = true; }
  // Accepts a point of the text area (scrolling near its edges); a drop
  // is allowed there when the editor is writable and the point is not
  // inside the selection that this editor is dragging. The drop caret
  // shows while a drop is allowed.
  void DragOverTextEvent(bool& Accept) override;
  // Inserts Text at the nearest position to the pointer where a drop is
  // allowed and selects it: the caret at its end when this editor dragged
  // a selection whose caret was at its end, else at its start.
  void DropTextEvent(StringView Text, bool& Accept) override;

  Ref<IyCaretInfo> getCaretInfo() const { return _CaretInfo; }
  uint64_t getScrollTimeout() const { return _ScrollTimeout; }

 private:
  bool DropAllowedAt(const TPoint& Client);
  void AutoScroll(const TPoint& Client);
  void ShowCaretAt(const TPoint& Client);

  Ref<IyCaretInfo> _CaretInfo;
  TxEditor& _Editor;
  // When the next scroll step is due (clock of the event loop); 0 while
  // the pointer is in no scroll zone.
  uint64_t _ScrollTimeout = 0;
};
