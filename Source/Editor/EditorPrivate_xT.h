// The editor control's private part: what only the units that define
// TxEditor's members read. Editor/Editor_xT.h declares the control for its
// callers and names the tools, documents and caches it holds only by
// reference; this header brings their definitions and holds the paint
// caches and the file type's tools, which TxEditor reaches through its one
// _Private pointer.
//
// Included by the units that define TxEditor's members (Editor_xT.cpp and
// the Editor*_xT.cpp files beside it, TextDragDrop_xT.cpp); every other
// unit includes Editor/Editor_xT.h and what it uses itself.
//
// Main thread only, as the paint that uses the caches.
#pragma once

#include <limits>
#include <vector>

#include "Coloring/LineColoring_y.h"
#include "Controls/Caret_y.h"
#include "Controls/ClipData_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorHyperlinks_xT.h"
#include "Editor/EditorXMLExpert_xT.h"
#include "Editor/FoldingService_y.h"
#include "Editor/Gutter_y.h"
#include "Editor/LineMapper_y.h"
#include "Editor/Mover_xT.h"
#include "Editor/SelectionExpander_xT.h"
#include "Editor/SyntaxPreload_y.h"
#include "Editor/TextDragDrop_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "Markup/MarkupDocument_xI.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/FileInMemory_y.h"

// What the guides on screen were drawn from (see UpdateVisualGuideLines).
struct TxEditor::TyGuideKey {
  const IxCanvas* Canvas = nullptr;
  Int64 XOffset = 0, YOffset = 0, FirstY = 0, Caret = 0, LineCount = 0, RowCount = 0;
  Integer Pixels = 0, CharHeight = 0, Space = 0, Tab = 0;
  TColor Normal = 0, Active = 0;
  bool SelectionEmpty = false;
  // The indentation widths of lines First .. First + size - 1.
  Int64 First = 0;
  std::vector<Integer> Widths;
  bool operator==(const TyGuideKey&) const = default;
};

// What the gutter on screen was drawn from (see UpdateVisualGutter).
struct TxEditor::TyGutterKey {
  const IxCanvas* Canvas = nullptr;
  const IyEditorColoring* Coloring = nullptr;
  Int64 XOffset = 0, YOffset = 0, XGutter = 0, FirstY = 0, Caret = 0, LineCount = 0, RowCount = 0;
  Integer Invalidations = 0, Markers = 0, Filetype = 0;
  TPoint Mouse{};
  uint8_t Margin = 0, Text = 0;
  bool Focused = false, Binary = false;
  // Per line from the first: bookmark, fold count, nesting and the
  // scanner state, which say what the cell shows.
  Int64 First = 0;
  std::vector<Int64> Lines;
  bool operator==(const TyGutterKey&) const = default;
};

// What a line painted by itself left on its row.
struct TxEditor::TyPaintedRow {
  bool Valid = false;
  const IxCanvas* Canvas = nullptr;
  const IyEditorColoring* Coloring = nullptr;
  Int64 XOffset = 0, YOffset = 0;
  Integer Line = 0, Top = 0, First = 0, Last = 0, Count = 0, XTail = 0, ClientWidth = 0, CharHeight = 0;
  Integer Invalidations = 0;
  TColor Margin = 0;
  bool HotLine = false, Whitespace = false;
  // Cells First .. Last: unit (0 past the text), colours, style, left X
  // and width.
  std::vector<Char> Units;
  std::vector<TColor> BG, FG;
  std::vector<TFontStyles> Styles;
  std::vector<Integer> Xs, dXs;
};

// One slot of the guide width table: a line record's unique ID and the
// indentation width measured for it.
struct TxEditor::TyGuideWidthSlot {
  Int64 ID = std::numeric_limits<Int64>::min();
  Integer Width = 0;
};

// The widths of a space and a tab and what they were measured with.
struct TxEditor::TyBlankWidths {
  Int64 Canvas = -1;
  Integer CharWidth = 0, CharHeight = 0, TabWidth = 0;
  TFontStyles Style = 0;
  Integer Space = 0, Tab = 0;
};

// The state only the editor's own units read: the paint caches and the
// tools of the document's kind.
struct TxEditorPrivate {
  // The tools the kind calls for (InstallTools).
  TxFiletypeTools _FiletypeTools;
  // The gutter pass's key, and the key of the gutter cell a line's paint
  // drew last (its line is First).
  TxEditor::TyGutterKey _GutterKey;
  TxEditor::TyGutterKey _CellKey;
  // What the last line painted by itself left on its row, and the row
  // being formed.
  TxEditor::TyPaintedRow _PaintedRow, _SpareRow;
  TxEditor::TyGuideKey _GuideKey;
  // The line records (unique IDs) _GuideKey's widths were taken from, and
  // those of the key being formed.
  std::vector<Int64> _GuideIDs, _GuideNewIDs;
  // Indentation widths by line content (the record's unique ID), for the
  // space and tab widths they were measured with: a table of a fixed size
  // whose slot is chosen by the ID, a newer line taking the slot of an
  // older one (every typed character makes a record; a growing map made a
  // node for each and freed thousands at once when it was emptied).
  std::vector<TxEditor::TyGuideWidthSlot> _GuideWidthCache;
  // The widths of a space and a tab (GuideKey's) and what they were
  // measured with: the canvas (getCanvasChanges), the character metrics,
  // the tab width and the font's style.
  TxEditor::TyBlankWidths _BlankWidths;
};
