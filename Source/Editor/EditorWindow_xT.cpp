// The editor's window: the drop target's life with the window, the
// posted grammar preload, the canvas handed to the caret and the scroll
// bars, and the text position under the mouse.
#include "Editor/EditorPrivate_xT.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Log_y.h"

namespace {

// The message an editor posts to itself to preload its grammars.
constexpr UINT EditorWindowPreloadXMLSyntax = 0x0400 + 123;
// The next step of the pending scan (PostScanStep).
constexpr UINT EditorWindowScanStep = 0x0400 + 124;

}  // namespace

void TxEditor::CreateWnd() {
  TxControl::CreateWnd();
  const Ref<CyDropTarget> Target = New<CyDropTarget>(this);
  Target->setOnDragDrop(
      [this](IyDropTarget* Sender, IyDragDropEvent* Event, bool& Accept) { DragDropEvent(Sender, Event, Accept); });
  // A window that takes no drops still edits: the result is not checked.
  RegisterDragDrop(Handle(), Target.get());
  _Private->_DropTarget = Target;
}

void TxEditor::WMNCDestroy(TMessage& Message) {
  if (_Private->_DropTarget) {
    // Teardown never raises: a target the platform no longer knows is
    // forgotten all the same.
    const HRESULT Result = RevokeDragDrop(Handle());
    if (Result < 0) Log::Write(u"The editor's drop target could not be revoked (%d).", {Integer(Result)});
    _Private->_DropTarget = nullptr;
  }
  TxControl::WndProc(Message);
}

void TxEditor::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCDESTROY:
      WMNCDestroy(Message);
      return;
    case EditorWindowPreloadXMLSyntax:
      WMPreloadXMLSyntax(Message);
      return;
    case EditorWindowScanStep:
      WMScanStep();
      return;
    case WM_RBUTTONUP: {
      // The release is handled as a click, then asks for the context menu
      // at its screen point, as the platform's default handling does.
      TxControl::WndProc(Message);
      if (!HandleAllocated()) return;
      const TPoint P = TWinControl::ClientToScreen(
          TPoint{SignedLo(static_cast<uint64_t>(Message.LParam)), SignedHi(static_cast<uint64_t>(Message.LParam))});
      Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Handle()), MakeLParam(P.X, P.Y));
      return;
    }
    case WM_CONTEXTMENU: {
      Integer X = SignedLo(static_cast<uint64_t>(Message.LParam)), Y = SignedHi(static_cast<uint64_t>(Message.LParam));
      if (X == -1 && Y == -1) {
        const TPoint P = TWinControl::ClientToScreen(TPoint{0, 0});
        X = P.X;
        Y = P.Y;
      }
      ContextMenuEvent(X, Y);
      return;
    }
    default:
      TxControl::WndProc(Message);
  }
}

// A dropped canvas (the window may be going) leaves no window behind for
// the caret and the scroll bars.
void TxEditor::CanvasChanged(const Ref<IxCanvas>& Canvas) {
  const bool Window = Canvas && HandleAllocated();
  AttachCanvas(Canvas, Window && Focused(), Window ? Handle() : nullptr);
}

bool TxEditor::GetMousePosition(Integer& Line, Integer& Linepos) {
  Line = Linepos = 0;
  TPoint P;
  const Ref<IxCanvas> C = getCanvas();
  if (!C || !HandleAllocated() || !GetCursorPos(&P)) return false;
  P = C->Window2Canvas(TWinControl::ScreenToClient(P));
  const Ref<IyLineRow> LineRow = _Private->_LineMapper->Y2LineRow(New<CyY>(P.Y));
  const Ref<IxMarkupPoint> MP =
      _Private->_LineMapper->LineRowOffset2MarkupPoint(New<CyLineRowOffset>(LineRow, MapX2Offset(LineRow, P.X)));
  Line = static_cast<Integer>(MP->getLine());
  Linepos = static_cast<Integer>(MP->getLinepos());
  return true;
}
