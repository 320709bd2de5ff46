#include "Editor/TextDragDrop_xT.h"

#include <algorithm>

#include "Editor/EditorBlockGuard_y.h"
#include "Editor/EditorPrivate_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"
#include "Text/Markup_xT.h"

namespace {

using TextDragBU = TxEditorBlockUpdate;
constexpr TxEditorBlockUpdates TextDragUndoGroup = BlockUpdates({TextDragBU::BlockUpdateUndoRedo});
constexpr TxEditorBlockUpdates TextDragTextBlock = BlockUpdates({TextDragBU::BlockUpdateText});

void TextDragSelect(TxEditor& Editor, const Ref<IxMarkupPoint>& Caret, const Ref<IxMarkupPoint>& Other) {
  Editor.Exec(
      NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Caret->getC(), Caret->getL(), Other->getC(), Other->getL()}));
}

// The client point of a positioned drag event.
bool TextDragEventPoint(IyDragDropEvent* Event, TPoint& Client) {
  const Ref<IyDragDropEvent> E(Event);
  if (const auto T = Query<IyDragEnterTextEvent>(E)) Client = TPoint{T->getX(), T->getY()};
  else if (const auto O = Query<IyDragOverTextEvent>(E)) Client = TPoint{O->getX(), O->getY()};
  else if (const auto D = ::Query<IyDropTextEvent>(E)) Client = TPoint{D->getX(), D->getY()};
  else return false;
  return true;
}

}  // namespace

// --- The active listener -------------------------------------------------------------

void TxOLEActiveTextDragDropListener::DragStartEvent() {
  _SelectionREM = _Editor.SaveContainer();
  _TextREM = _Editor.getMarkupSelection()->getText();
  _Editor.BeginBlockUpdate(TextDragUndoGroup, u"");
  _GroupOpen = true;
}

void TxOLEActiveTextDragDropListener::CloseGroup() {
  if (!_GroupOpen) return;
  _GroupOpen = false;
  _Editor.EndBlockUpdate(TextDragUndoGroup);
}

void TxOLEActiveTextDragDropListener::DragEndMoveEvent() {
  struct TyCloseGroup {
    TxOLEActiveTextDragDropListener& L;
    ~TyCloseGroup() noexcept(false) {
      if (std::uncaught_exceptions() == 0) {
        L.CloseGroup();
        return;
      }
      BestEffort([&] { L.CloseGroup(); });
    }
  } Close{*this};
  TyEditorBlockGuard Text(_Editor, TextDragTextBlock);
  // After a drop into this editor the selection is the dropped text.
  const Ref<IxObject> Dropped = _Editor.SaveContainer();
  // The dragged text is deleted only where it is found again unchanged: a
  // selection that no longer holds it (the drop landed at its end and was
  // taken into it, or the text was edited meanwhile) would delete the
  // dropped copy or other text.
  if (_Editor.getIsReadOnly() || !_SelectionREM || !_Editor.RestoreContainer(_SelectionREM) ||
      _Editor.getMarkupSelection()->getText() != _TextREM) {
    _Editor.RestoreContainer(Dropped);
    return;
  }
  _Editor.setSelectedText(u"");
  _Editor.RestoreContainer(Dropped);
}

// --- The passive listener ------------------------------------------------------------

void TxOLEPassiveTextDragDropListener::DragOverTextEvent(bool& Accept) {
  TPoint P;
  if (!_Editor.getDragPointerPos(P) || !_Editor.getCanvas()) {
    Accept = false;
    _CaretInfo = nullptr;
    return;
  }
  const TRect R = _Editor.ClientRect();
  Accept = P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom && !_Editor.IsInGutter(P.X, P.Y);
  if (Accept) AutoScroll(P);
  Accept = Accept && DropAllowedAt(P);
  if (Accept) ShowCaretAt(P);
  else _CaretInfo = nullptr;
}

bool TxOLEPassiveTextDragDropListener::DropAllowedAt(const TPoint& Client) {
  if (_Editor.getIsReadOnly()) return false;
  // Text is never dropped into the selection it was dragged from.
  return !(_Editor.getIsPendingOLEActiveDragDrop() &&
           _Editor.getMarkupSelection()->Contains(_Editor.MapWindowPointToMarkupPoint(Client.X, Client.Y), true));
}

void TxOLEPassiveTextDragDropListener::AutoScroll(const TPoint& Client) {
  const Integer XG = _Editor.getXGutter(), YG = _Editor.getYGutter();
  const bool Left = Client.X <= XG + TextDragScrollZone;
  const bool Top = Client.Y <= YG + TextDragScrollZone;
  const bool Right = Client.X > XG + _Editor.getClientWidth() - TextDragScrollZone;
  const bool Bottom = Client.Y > YG + _Editor.getClientHeight() - TextDragScrollZone;
  if (!Left && !Top && !Right && !Bottom) {
    _ScrollTimeout = 0;
    return;
  }
  const uint64_t Now = GetTickCount64();
  if (_ScrollTimeout == 0) {
    // Just entered a zone: the first step waits one interval.
    _ScrollTimeout = Now + TextDragScrollInterval;
    return;
  }
  if (Now < _ScrollTimeout) return;
  _ScrollTimeout = Now + TextDragScrollInterval;
  using Cmd = TxEditorCommand;
  const std::pair<bool, Cmd> Steps[] = {{Left, Cmd::cmdScrollLineLeft},
                                        {Top, Cmd::cmdScrollLineUp},
                                        {Right, Cmd::cmdScrollLineRight},
                                        {Bottom, Cmd::cmdScrollLineDown}};
  for (const auto& [In, Command] : Steps)
    if (In) _Editor.Exec(NewEditorCMD(Command, {Int64(1)}));
}

void TxOLEPassiveTextDragDropListener::ShowCaretAt(const TPoint& Client) {
  const Ref<IxCanvas> Canvas = _Editor.getCanvas();
  const HWND Window = _Editor.Handle();
  const TPoint C = Canvas->Window2Canvas(Client);
  const Ref<IyXY> LT = _Editor.getLineRowOffsetExtent(_Editor.MapXY2LineRowOffsetByRounding(MakeXY(C.X, C.Y)))->getLT();
  const TPoint Corner = Canvas->Canvas2Window(LT->getPoint());
  const Integer Height = std::max<Integer>(_Editor.getCharHeight(), 1);
  const Integer Width = std::max<Integer>(Height / 10, 1);
  // A bitmap of the caret's size in the caret colour of the editor's
  // colouring.
  HDC Screen = GetDC(Window);
  HDC Memory = CreateCompatibleDC(Screen);
  HBITMAP Bitmap = CreateCompatibleBitmap(Screen, Width, Height);
  HGDIOBJ Old = SelectObject(Memory, Bitmap);
  HBRUSH Brush = CreateSolidBrush(ColorToRGB(_Editor.getEditorColoring()->getCaretColor()));
  const TRect All{0, 0, Width, Height};
  FillRect(Memory, &All, Brush);
  DeleteObject(Brush);
  SelectObject(Memory, Old);
  DeleteDC(Memory);
  ReleaseDC(Window, Screen);
  // The old caret goes first: the position is one for the process.
  _CaretInfo = nullptr;
  const Ref<CyCaretInfo> Caret = New<CyCaretInfo>(Window, Bitmap, Width, Height);
  DeleteObject(Bitmap);
  Caret->setPos(Corner);
  Caret->Show(Window);
  _CaretInfo = Caret;
}

void TxOLEPassiveTextDragDropListener::DropTextEvent(StringView Text, bool& Accept) {
  _CaretInfo = nullptr;
  TPoint P;
  // The drop obeys the same rules as the drag-over that allowed it: a
  // drop the target would refuse (gutter, read-only, into the dragged
  // selection) inserts nothing.
  if (!_Editor.getDragPointerPos(P) || !_Editor.getCanvas() || _Editor.IsInGutter(P.X, P.Y) || !DropAllowedAt(P)) {
    Accept = false;
    return;
  }
  Accept = true;
  const Ref<IxMarkupPoint> At = _Editor.MapWindowPointToMarkupPoint(P.X, P.Y);
  TyEditorBlockGuard Block(_Editor, TextDragTextBlock);
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  const bool CaretAtEnd = _Editor.getIsDuringOLEActiveDragDrop() &&
                          TxMarkupPoint::CompareSignOnly(S->getMarkupPoint1().get(), S->getMarkupPoint2().get()) > 0;
  _Editor.GoToLine(static_cast<Integer>(At->getL()), static_cast<Integer>(At->getC()));
  const Ref<IxMarkupPoint> Start = S->getMarkupPoint1();
  {
    // Dropped text is inserted, never typed over the text after it.
    struct TyInsertMode {
      TxEditor& E;
      bool Overwrite = E.getOverwrite();
      ~TyInsertMode() { E.setOverwrite(Overwrite); }
    } Insert{_Editor};
    _Editor.setOverwrite(false);
    _Editor.setSelectedText(Text);
  }
  const Ref<IxMarkupPoint> End = S->getMPMax();
  if (CaretAtEnd) TextDragSelect(_Editor, End, Start);
  else TextDragSelect(_Editor, Start, End);
}

// --- The editor's side ---------------------------------------------------------------

void TxEditor::DragDropEvent(IyDropTarget*, IyDragDropEvent* DragDropEvent, bool& Accept) {
  Accept = false;
  if (!DragDropEvent) return;
  const TyDragDropEventType Type = DragDropEvent->getEventType();
  const bool Text = Type == ddDragEnterText || Type == ddDragOverText || Type == ddDragLeaveText || Type == ddDropText;
  if (!Text) {
    if (OnDragDrop) OnDragDrop(this, DragDropEvent, Accept);
    return;
  }
  struct TyDragPoint {
    TxEditor& E;
    ~TyDragPoint() { E._Private->_DragPointKnown = false; }
  } Forget{*this};
  _Private->_DragPointKnown = TextDragEventPoint(DragDropEvent, _Private->_DragPoint);
  if (Type == ddDragEnterText || !_Private->_OLEPassiveTextDragDropListener)
    _Private->_OLEPassiveTextDragDropListener = New<TxOLEPassiveTextDragDropListener>(*this);
  switch (Type) {
    case ddDragEnterText:
      _Private->_OLEPassiveTextDragDropListener->DragEnterTextEvent(Accept);
      return;
    case ddDragOverText:
      _Private->_OLEPassiveTextDragDropListener->DragOverTextEvent(Accept);
      return;
    default:
      break;
  }
  // Leave and drop end the listener (its drop caret goes with it), also
  // when the drop raises.
  const Ref<IxOLEPassiveTextDragDropListener> Listener = std::move(_Private->_OLEPassiveTextDragDropListener);
  if (Type == ddDragLeaveText) {
    Listener->DragLeaveTextEvent(Accept);
    return;
  }
  const Ref<IyDropTextEvent> Drop = ::Query<IyDropTextEvent>(Ref<IyDragDropEvent>(DragDropEvent));
  Listener->DropTextEvent(Drop ? Drop->getText() : String(), Accept);
}

void TxEditor::StartOLEActiveDragDrop(Integer, Integer, IyClipData*) {
  if (getIsReadOnly()) return;
  const Ref<TxOLEActiveTextDragDropListener> Listener = New<TxOLEActiveTextDragDropListener>(*this);
  _Private->_OLEActiveTextDragDropListener = Listener;
  Listener->DragStartEvent();
}

void TxEditor::EndOLEActiveDragDrop(Integer, Integer, IyClipData*, TyDragDropActionType DropAction) {
  // The listener, not the read-only flag, says whether a drag is open: an
  // editor made read-only during the drag still closes its undo group.
  const Ref<IxOLEActiveTextDragDropListener> Listener = std::move(_Private->_OLEActiveTextDragDropListener);
  if (!Listener) return;
  switch (DropAction) {
    case daCopy:
      Listener->DragEndCopyEvent();
      break;
    case daMove:
      Listener->DragEndMoveEvent();
      break;
    default:
      Listener->DragEndCancelEvent();
      break;
  }
}

void TxEditor::EndTextDragWithoutResult() {
  if (_Private->_OLEActiveTextDragDropListener) EndOLEActiveDragDrop(-1, -1, nullptr, daCancel);
}

bool TxEditor::getDragPointerPos(TPoint& Client) {
  if (_Private->_DragPointKnown) {
    Client = _Private->_DragPoint;
    return true;
  }
  TPoint Screen;
  if (!HandleAllocated() || !GetCursorPos(&Screen)) return false;
  Client = TWinControl::ScreenToClient(Screen);
  return true;
}
