// The platform's drag and drop: drop targets registered per window, and the
// drag loop of a drag the program starts.
//
// A registered window accepts the desktop's drags: each enter, move, leave
// and drop becomes the target's DragEnter, DragOver, DragLeave or Drop with
// the key state (MK_… of the modifiers and buttons held), the screen
// position and the effects the source allows; the target answers the effect.
// While the pointer rests over a target, DragOver repeats every 50 ms (the
// desktop reports motion only). The data of another program's drag is a
// data object over its MIME data (Clipboard_y.h has the format table).
//
// DoDragDrop runs the desktop's drag (QDrag::exec) of a data object (copy and move as the
// source allows) and answers DRAGDROP_S_DROP with the effect the target
// chose, or DRAGDROP_S_CANCEL. Tests replace the loop with SetDragLoop. The
// loop is nested: the caller's windows may go while it runs.
//
// Main thread only.
//
// Calls into targets run inside RunGuarded.
#pragma once

#include <functional>

#include "Platform/Gui/Clipboard_y.h"

constexpr DWORD DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4;
// Key states: the MK_… of Messages_y.h and Alt.
constexpr WPARAM MK_ALT = 0x20;
constexpr HRESULT DRAGDROP_S_DROP = 0x00040100, DRAGDROP_S_CANCEL = 0x00040101,
                  DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102u);

// The target of one window. Point is in screen coordinates; Effect comes in
// as the effects the source allows and goes out as the one chosen.
class IDropTarget {
 public:
  virtual HRESULT DragEnter(IDataObject* DataObject, DWORD KeyState, TPoint Point, DWORD& Effect) = 0;
  virtual HRESULT DragOver(DWORD KeyState, TPoint Point, DWORD& Effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* DataObject, DWORD KeyState, TPoint Point, DWORD& Effect) = 0;

 protected:
  ~IDropTarget() = default;
};

// The source of a drag: whether to go on (S_OK), drop or cancel, and the
// cursor for an effect.
class IDropSource {
 public:
  virtual HRESULT QueryContinueDrag(bool EscapePressed, DWORD KeyState) = 0;
  virtual HRESULT GiveFeedback(DWORD Effect) = 0;

 protected:
  ~IDropSource() = default;
};

// The target stays registered (not owned) until it is revoked or the window
// goes.
HRESULT RegisterDragDrop(HWND Window, IDropTarget* Target);
HRESULT RevokeDragDrop(HWND Window);
// The target registered for a window (nil when none).
IDropTarget* DropTargetOfWindow(HWND Window);

HRESULT DoDragDrop(IDataObject* DataObject, IDropSource* DropSource, DWORD OkEffects, DWORD* Effect);
// Replaces the drag loop (nil: the desktop's); answers the one before.
using TyDragLoop = std::function<HRESULT(IDataObject*, IDropSource*, DWORD OkEffects, DWORD* Effect)>;
TyDragLoop SetDragLoop(TyDragLoop Loop);
