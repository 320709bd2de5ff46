/*
 * Carries both ends of a drag between the platform's drag loop and the controls. On the target
 * side DragEnter reads the clip data and keeps it; DragOver, DragLeave and Drop work from what it
 * kept, with Deliver building the positioned events. On the source side StartPending remembers a
 * press, Check turns a long enough move into a nested drag loop, and EndPending brings the record
 * back to idle.
 */
#include "Controls/DragDrop_y.h"

#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"

namespace {

TyDragDropActionType ActionOf(DWORD Effect) {
  // Compares for equality, not bits: none, or copy and move together, both answer daCancel, so
  // pass one chosen effect.
  return Effect == DROPEFFECT_COPY ? daCopy : Effect == DROPEFFECT_MOVE ? daMove : daCancel;
}

}  // namespace

// --- The drop target -------------------------------------------------------------

void CyDropTarget::DragDrop(IyDragDropEvent* DragDropEvent, bool& Accept) {
  // Cleared first, so a callback that leaves Accept alone refuses, whatever the caller passed in.
  Accept = false;
  if (_OnDragDrop) _OnDragDrop(this, DragDropEvent, Accept);
}

DWORD CyDropTarget::ChooseEffect(DWORD KeyState, DWORD Effect) {
  // Effect is the mask the source allows. There is no fallback: Ctrl over a source that allows
  // only a move gives none, not a move.
  if (KeyState & MK_CONTROL) return (Effect & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  return (Effect & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

DWORD CyDropTarget::Deliver(bool Enter, bool Drop, DWORD KeyState, TPoint Point, DWORD Effect) {
  // Guards _ClipData, which is only used once a DragEnter has read it to the end.
  if (!_Readable) return DROPEFFECT_NONE;
  const TPoint P = _WinControl->ScreenToClient(Point);
  const TyArrayOfString URLs = _ClipData->getURLs();
  Ref<IyDragDropEvent> Event;
  if (URLs.empty()) {
    Effect = ChooseEffect(KeyState, Effect);
    const TyDragDropActionType A = ActionOf(Effect);
    const String Text = _ClipData->getText();
    if (Enter) Event = New<CyDragEnterTextEvent>(A, P.X, P.Y, Text);
    else if (Drop) Event = New<CyDropTextEvent>(A, P.X, P.Y, Text);
    else Event = New<CyDragOverTextEvent>(A, P.X, P.Y, Text);
  } else {
    // A source that allows only a move yields none here; the URL event still goes out, with
    // daCancel as its action.
    Effect = ChooseEffect(KeyState | MK_CONTROL, Effect);
    const TyDragDropActionType A = ActionOf(Effect);
    if (Enter) Event = New<CyDragEnterURLsEvent>(A, P.X, P.Y, URLs);
    else if (Drop) Event = New<CyDropURLsEvent>(A, P.X, P.Y, URLs);
    else Event = New<CyDragOverURLsEvent>(A, P.X, P.Y, URLs);
  }
  bool Accept = false;
  DragDrop(Event.get(), Accept);
  return Accept ? Effect : DROPEFFECT_NONE;
}

HRESULT CyDropTarget::DragEnter(IDataObject* DataObject, DWORD KeyState, TPoint Point, DWORD& Effect) {
  // Both fields are reset before reading, so a failed read cannot leave the previous drag's data
  // in use.
  _ClipData = nullptr;
  _Readable = false;
  try {
    ClipFormats()->GetDropTargetClipData(DataObject, _ClipData);
    _Readable = true;
  } catch (const Exception&) {
    // Data no format can read: the drag is refused without an event.
    Effect = DROPEFFECT_NONE;
    return S_OK;
  }
  Effect = Deliver(true, false, KeyState, Point, Effect);
  return S_OK;
}

HRESULT CyDropTarget::DragOver(DWORD KeyState, TPoint Point, DWORD& Effect) {
  Effect = Deliver(false, false, KeyState, Point, Effect);
  return S_OK;
}

HRESULT CyDropTarget::DragLeave() {
  // Unreadable data sent no enter event, so it gets no leave event either.
  if (!_Readable) return S_OK;
  Ref<IyDragDropEvent> Event;
  if (_ClipData->getURLs().empty()) Event = New<CyDragLeaveTextEvent>();
  else Event = New<CyDragLeaveURLsEvent>();
  bool Accept = false;
  DragDrop(Event.get(), Accept);
  return S_OK;
}

HRESULT CyDropTarget::Drop(IDataObject*, DWORD KeyState, TPoint Point, DWORD& Effect) {
  Effect = Deliver(false, true, KeyState, Point, Effect);
  return S_OK;
}

// --- The drop source -------------------------------------------------------------

HRESULT CyDropSource::GetData(const tagFORMATETC& Format, tagSTGMEDIUM& Medium) {
  try {
    ClipFormats()->GetDropSourceClipData(Format, _ClipData.get(), Medium);
    return S_OK;
  } catch (const Exception&) {
    ReleaseStgMedium(Medium);
    return DV_E_FORMATETC;
  }
}

HRESULT CyDropSource::QueryGetData(const tagFORMATETC& Format) {
  tagSTGMEDIUM Scratch;
  // Renders the data for real, so the answer agrees with GetData but costs as much.
  const HRESULT R = GetData(Format, Scratch);
  ReleaseStgMedium(Scratch);
  return R;
}

std::vector<tagFORMATETC> CyDropSource::EnumFormatEtc() { return ClipFormats()->OpenEnumFormatEtc(_ClipData.get()); }

HRESULT CyDropSource::QueryContinueDrag(bool EscapePressed, DWORD KeyState) {
  if (EscapePressed) return DRAGDROP_S_CANCEL;
  if (!(KeyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  return S_OK;
}

TyDragDropActionType DoDragDropClipData(IyClipData* ClipData) {
  Ref<CyDropSource> Source = New<CyDropSource>(Ref<IyClipData>(ClipData));
  DWORD Effect = DROPEFFECT_NONE;
  const HRESULT R = DoDragDrop(Source.get(), Source.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &Effect);
  // A cancelled drag, a failed one and a drop with effect none all come back as daCancel.
  return R == DRAGDROP_S_DROP ? ActionOf(Effect) : daCancel;
}

Ref<IyDropTarget> RegisteredDropTarget(HWND Window) {
  return Ref<IyDropTarget>(dynamic_cast<IyDropTarget*>(DropTargetOfWindow(Window)));
}

void TyOLEActiveDragDrop::StartPending(HWND Window, Integer X, Integer Y,
                                       const std::function<void(IyClipData*)>& Collect) {
  if (GetCapture()) return;
  const Ref<IyClipData> Data = New<CyClipData>();
  _ClipData = Data;
  Collect(Data.get());
  if (Data->getText().empty() && Data->getURLs().empty()) return;
  _During = false;
  _Pending = true;
  _X = X, _Y = Y;
  SetCapture(Window);
}

bool TyOLEActiveDragDrop::Check(Integer X, Integer Y, const std::weak_ptr<int>& Alive, const TyStartEvent& OnStart,
                                const TyEndEvent& OnEnd,
                                const std::function<void(Integer X, Integer Y)>& OnEndPending) {
  if (!_Pending) return false;
  const Integer Threshold = DragThreshold();
  // With _X = 40 and a threshold of 4, −1 becomes 45: a distance of 5, just over the strict
  // comparison below. OnStart then receives 45, not −1.
  if (X == -1) X = _X + Threshold + 1;
  if (Y == -1) Y = _Y + Threshold + 1;
  const bool Left = GetKeyState(VK_LBUTTON) < 0;
  const bool Other = GetKeyState(VK_MBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
  const bool Far = std::abs(X - _X) > Threshold || std::abs(Y - _Y) > Threshold;
  if (!(Left && !Other && Far)) return true;
  _During = true;
  // This local reference keeps the clip data alive through the nested loop, even if EndPending
  // clears the field or the record is destroyed.
  const Ref<IyClipData> Data = _ClipData;
  // The drag loop is nested: the control (and this record) may be gone
  // when it ends, and then nothing of it may be touched.
  try {
    OnStart(X, Y, Data.get());
    const TyDragDropActionType Action = DoDragDropClipData(Data.get());
    if (Alive.expired()) return true;
    OnEnd(X, Y, Data.get(), Action);
  } catch (...) {
    if (!Alive.expired()) OnEndPending(X, Y);
    throw;
  }
  // Tested again because OnEnd may itself destroy the control. It stands outside the try, so a
  // throwing OnEndPending is not called twice.
  if (!Alive.expired()) OnEndPending(X, Y);
  return true;
}

void TyOLEActiveDragDrop::EndPending() {
  if (!_Pending) return;
  _ClipData = nullptr;
  _Pending = false;
  _During = false;
  _X = -1, _Y = -1;
  // Released last: an EndPending called in response to the lost capture finds nothing pending and
  // returns.
  ReleaseCapture();
}
