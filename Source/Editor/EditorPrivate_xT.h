// The editor control's private part: what only the units that define
// TxEditor's members read. Editor/Editor_xT.h declares the control for its
// callers and names the tools, documents and caches it holds only by
// reference; this header brings their definitions and holds the editor's
// state (every field but _Private: the document, the block counters, the
// options, the paint caches and bookkeeping, the file type's tools), which
// TxEditor reaches through its one _Private pointer. So Editor_xT.h changes
// only with the editor's interface, and a new field recompiles the editor's
// own units alone.
//
// Included by the units that define TxEditor's members (Editor_xT.cpp and
// the Editor*_xT.cpp files beside it, TextDragDrop_xT.cpp); every other
// unit includes Editor/Editor_xT.h and what it uses itself.
//
// Main thread only, except the snapshot's fields (_LockEditorInMemory and
// its version under _LockEditorInMemoryGuard, _LockFocus), which workers
// read as Editor_xT.h says.
#pragma once

#include <array>
#include <atomic>
#include <limits>
#include <mutex>
#include <utility>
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

  // The control's state (was TxEditor's own members): kept here, so that
  // Editor/Editor_xT.h changes only with the editor's interface.
  String _GUID;
  Ref<IxMarkupDocument> _MarkupDocument;
  // The document's line list and records, which it keeps for its life:
  // held here so the many reads of a paint take no references.
  Ref<IxTextListRD> _TextList;
  Ref<IxTextItems> _TextItems;
  // The same list for writing its row counts and anchor (asked of the list
  // once, not at every edit's recount).
  Ref<IxTextList> _TextListRW;
  Ref<IxMarkupSelection> _MarkupSelection;
  Ref<IxMarkupMarkers> _MarkupMarkers;
  Ref<IyLock> _Lock;
  // The snapshot of an unfocused editor, shared by the readers of one
  // version; workers replace it under the shared read lock, so the pair is
  // guarded by a lock of its own.
  std::mutex _LockEditorInMemoryGuard;
  Ref<CyEditorInMemory> _LockEditorInMemory;
  Int64 _LockEditorInMemoryUniqueID = -1;
  std::atomic<bool> _LockFocus{false};
  Integer _CharHeight = 1000, _CharWidth = 1000;
  Ref<IyWrapInfoCache> _WrapInfoCache;
  Ref<CyLineMapper> _LineMapper;
  TxTextOptions _TextOptions = 0;
  Integer _TabWidth = 4;
  Integer _UpdatingTextOptions = 0;
  Ref<IxEditorCMDInterpreter> _EditorCMDInterpreterAC, _EditorCMDInterpreterCC, _EditorCMDInterpreterED;
  // The canvases the outermost canvas and text blocks began painting on:
  // each block ends on its own canvas, also when the window made a new one
  // meanwhile (a font change, the first paint).
  Ref<IxCanvas> _UpdateCanvasOn, _UpdateTextOn;
  // The last position of each scroll bar (a bar is made anew with its
  // canvas; the older of the two kept makes room).
  struct TyShownScrollPos {
    IxScrollbar* Bar = nullptr;
    Int64 Pos = 0;
  } _ShownScrollPos[2];
  // The pending scan (EnsureScanned): whether the states after the store's
  // mark and the total delta still wait, whether a step message is on its
  // way, and the mark and line count before the edit being made.
  bool _ScanPending = false, _ScanStepPosted = false;
  // While the tools are installed right after a load: the records are as
  // the load made them (one row each, no panic mark).
  bool _RecordsAsLoaded = false;
  Integer _ScanHeldMark = 0;
  Int64 _ScanHeldCount = 0;
  Integer _UpdateCanvas = 0, _UpdateCaret = 0, _UpdateText = 0, _UpdateTextChanged = 0, _UpdateUndoRedo = 0,
          _UpdateXMLHighlighter = 0;
  Int64 _UpdateTextChangedUniqueCurrentID = 0;
  // The lines text changes inside an open text block left unpainted, as
  // ranges of lines (a last line of -2 means to the end of the window): the
  // outermost block's end paints them, so every edit is on the screen when
  // it ends. Kept apart, so that two edits far from each other (a start
  // tag and its end tag) repaint their own lines, not every line between;
  // past a few ranges they are joined into one span.
  std::vector<std::pair<Int64, Int64>> _TextPaintRanges;
  bool _CaretExtentHeld = false;
  bool _CaretExtentValid = false;
  TRect64 _CaretExtent;
  // Caret column and line, document version, rows, row height, canvas.
  std::array<Int64, 6> _CaretExtentKey{};
  bool _UpdatingVisualScrollBars = false;
  // The window side (the canvas and the gutters are the window base's).
  Ref<IyCaret> _Caret;
  TyWindowHandle _Window = nullptr;
  // The size setClientSize gave a headless editor; an editor with a window
  // has its window's: read getClientWidth and getClientHeight.
  Integer _ClientWidth = 0, _ClientHeight = 0;
  Ref<IyDropTarget> _DropTarget;
  TColor _CaretColor = 0;
  Ref<IyLineColoring> _LineColoring;
  bool _IndentUsingSpaces = false, _Overwrite = false, _AutoShortCuts = true, _HideHotHighlight = true,
       _HideSelection = false, _AlwaysUseFocusedSelectionColor = false;
  Integer _IndentWidth = 4;
  uint8_t _HighlightingOptions = 0, _MarginOptions = 0;
  TyXMLFormattingOptions _XMLFormattingOptions;
  TyXMLLayoutOptions _XMLLayoutOptions;
  uint16_t _XMLCompletionOptions = 0;
  uint8_t _IndentationOptions = 0;
  bool _PreloadSyntax = true;
  bool _AutoIndentDetected = false, _AutoIndentUsingSpaces = false;
  Integer _AutoIndentWidth = -1;
  Ref<IyURL> _UntitledURL;
  Ref<TxScrollBar> _HorzScrollBar, _VertScrollBar;
  // Search and replace, made on first use.
  Ref<IxEditorSearcher> _Searcher;
  Ref<IxEditorReplacer> _Replacer;
  // Folding, made on first use.
  Ref<IyFoldingService> _FoldingService;
  Ref<IyEditorColoring> _EditorColoring;
  Ref<TxGutter> _Gutter;
  bool _Focused = false, _Enabled = true;
  Integer _InvalidateCount = 0;
  TxEditor::TyGuideWidths* _GuideWidths = nullptr;
  bool _GutterKeyValid = false;
  // Whether the key of the gutter cell a line's paint drew last is kept.
  bool _CellKeyValid = false;
  Int64 _RowsPaintedInPart = 0;
  // Inside a paint of more than one line (no cell keys formed).
  bool _PaintingLineRange = false;
  Int64 _GutterCellsDrawn = 0;
  Int64 _GutterDirtyFirst = -1, _GutterDirtyLast = -1;
  Int64 _GutterLinesDrawn = 0;
  bool _GuideKeyValid = false;
  Int64 _CanvasChanges = 0;
  // Lines painted since the last pass over the guides (-1: none).
  Int64 _GuideDirtyFirst = -1, _GuideDirtyLast = -1;
  Int64 _GuideLinesDrawn = 0;
  Integer _GuideWidthCacheSpace = -1, _GuideWidthCacheTab = -1;
  const IxCanvas* _GuideWidthCacheCanvas = nullptr;
  // Editing state, mover and input.
  Ref<IxMover> _Mover;
  Int64 _GhostCaretX = -1, _GhostCaretC = 0, _GhostCaretL = 0;
  bool _IsHyperlinksVisible = false;
  Ref<IxSelectionExpander> _SelectionExpander;
  Ref<IxXMLSmartCompletion> _XMLSmartCompletion;
  String _XMLFormattingTextDefault, _XMLFormattingTextPreserve;
  // The last mouse point in client coordinates (from mouse moves and clicks).
  bool _MouseKnown = false;
  Integer _MouseX = 0, _MouseY = 0;
  // The tag-name underline.
  Ref<IxEditorXMLExpert> _XMLExpert;
  Ref<IxOLEActiveTextDragDropListener> _OLEActiveTextDragDropListener;
  Ref<IxOLEPassiveTextDragDropListener> _OLEPassiveTextDragDropListener;
  bool _DragPointKnown = false;
  TPoint _DragPoint{0, 0};
};

// Defined here, not in the class: its inline code reads the editor's state.
struct TxEditor::TyCaretExtentHold {
  explicit TyCaretExtentHold(TxEditor& E) : Editor(E), Was(E._Private->_CaretExtentHeld) {
    E._Private->_CaretExtentHeld = true;
  }
  ~TyCaretExtentHold() {
    Editor._Private->_CaretExtentHeld = Was;
    if (!Was) Editor._Private->_CaretExtentValid = false;
  }
  TyCaretExtentHold(const TyCaretExtentHold&) = delete;
  TyCaretExtentHold& operator=(const TyCaretExtentHold&) = delete;
  TxEditor& Editor;
  bool Was;
};
