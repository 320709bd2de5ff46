// What the editor's input handlers need of the window around them: the
// gutter, the font zoom, the popup menu, repainting and the mouse cursor,
// and the Ctrl+click hyperlink detector. The window base, the gutter and
// the detector fill these hooks; an empty hook does nothing (answers
// false, the I-beam), except DetectHyperlink: without it the editor asks
// its own detector (EditorHyperlinks_xT). The handlers themselves are TxEditor members
// (EditorInput_xT.cpp) that the window's message overrides call.
#pragma once

#include <functional>

#include "System/Object_xT.h"
#include "System/Types_y.h"

class TxEditor;

// The mouse cursors the editor asks for.
enum class TxEditorCursor : uint8_t { crIBeam, crDefault, crHandPoint, crGutter };

struct TxEditorInputHooks {
  // The gutter: a click, a repaint (its hover marks follow the mouse),
  // whether a client point lies in it and its cursor there.
  std::function<void(Integer X, Integer Y, uint16_t Keys)> GutterClick;
  std::function<void()> GutterPaint;
  std::function<bool(Integer X, Integer Y)> IsInGutter;
  std::function<TxEditorCursor(Integer X, Integer Y)> GutterCursor;
  // One step of the font zoom (+1 or -1).
  std::function<void(Integer Step)> FontZoomStep;
  // Pops up the first popup menu of the control or its parents at a
  // screen point; false when there is none. While it is empty the
  // process-wide filler (TxEditor::SetDefaultPopupMenu) serves it.
  std::function<bool(Integer XPos, Integer YPos)> PopupMenu;
  std::function<void()> Invalidate;
  std::function<void(Integer Line)> PaintLine;
  std::function<void(TxEditorCursor Cursor)> SetCursor;
  // A key that would change the text (typing, deleting, cut, paste, undo,
  // redo, indenting) reached a read-only editor, which changes nothing;
  // called before the key's command runs.
  std::function<void()> ReadOnlyRefused;
  // The hyperlink at (Line, Linepos): true when there is one; Target (when
  // not nil) receives its target location.
  std::function<bool(TxEditor& Editor, Integer Line, Integer Linepos, Ref<IxObject>* Target)> DetectHyperlink;
};
