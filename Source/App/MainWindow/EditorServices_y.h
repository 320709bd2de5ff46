// What the main window gives every editor it makes, beyond the editor
// defaults: the input hooks (the gutter's click, hover marks and pointer
// shape, the font zoom of Ctrl+wheel, the pointer's client position, the
// redraw suspension of a font change), the error bars' severity icons and
// the text of the read-only refusal.
//
// Main thread only, with the GUI application running.
#pragma once

#include "Editor/Editor_xT.h"
#include "System/ResourceStrings_y.h"

class TSVGIconImageList;

// The error bar's severity icons in its order: warning, error, success
// (made once, shared by every error bar of the program).
TSVGIconImageList& SeverityIcons();

// The index of the gutter column (among all the gutter's items) at window
// X, -1 outside the active columns.
Integer GutterColumnAt(TxEditor& Editor, Integer X);
// The pointer shape (Platform/Gui cursor number) of an editor's cursor.
Integer EditorCursorShape(TxEditorCursor Cursor);
// Fills the editor's input hooks: a gutter click goes to the gutter (line
// numbers select the line, the fold column folds), the gutter's strip is
// painted again when the pointer comes to another column, the pointer
// takes the editor's shape (I-beam over text, arrow over the gutter, hand
// over a fold mark or a link), Ctrl+wheel steps the font zoom inside one
// redraw suspension; outside the client area the pointer is nowhere. The
// editor must be a window control.
void WireEditorInput(TxEditor& Editor);

// The box a key that would change a read-only document is answered with.
inline constexpr TyResourceString ReadOnlyRefusedMessage{1000, u"\"%s\" is read-only: it cannot be changed."};

// The resource strings of the editors' services (registered at start-up).
extern const TyResourceString EditorServicesResourceStrings[1];
