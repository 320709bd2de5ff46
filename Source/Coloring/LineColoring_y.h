// The line colouring contract: how the editor learns, line by line, which
// runs of characters carry which colours, and how the lexical state in
// which each line begins and each line's nesting deltas are kept in the
// line records (TxItem: StackG, StackS, Delta, DeltaMin, DeltaMax; only a
// line colouring writes them). The start state of line L + 1 is the end
// state of line L; line 1 begins in getStartStackG/getStartStackS.
//
// Iterating one line: First(L, EOF, StackG, StackS) with the line's stored
// start state; while getIsDone is false read the current item and call
// Next. For each item ask CreateEmbeddedLineColoring first: when it answers
// a colouring, let it write the item's columns (Dump(L, getItemLinepos,
// arrays)); otherwise write the item's background, foreground and styles
// into the columns getItemLinepos .. getItemLinepos + getItemTextCount - 1
// (PaintLineColumns does exactly this).
//
// Rescanning after an edit: for each changed line in order, store the
// running state as the line's start state, call ScanUntilEndOfLine (EOF
// for the last line) and go on with the returned end state; beyond the
// changed lines go on until a line's stored start state equals the running
// state.
//
// Colourings run on the main thread; only the XML colouring's
// UpdateAllLines__PARALLEL__ uses worker tasks, and blocks until they end.
#pragma once

#include <vector>

#include "Drawing/ColoringItem_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLParser_xI.h"

// Per-column colour and style arrays of one line or one expression.
using TyArrayOfColor = std::vector<TColor>;
using TyArrayOfFontStyles = std::vector<TFontStyles>;

// The state value of the colourings that keep no state across lines: the
// start state and every end state, and the stored DeltaMin and DeltaMax.
constexpr Int64 StatelessLineState = 99;

// The colouring of one item that spans more than itself (an XPath
// expression in an attribute value that may run over several lines).
struct IyEmbeddedLineColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0F6E2A51-3B7C-4D98-A1E4-5C92B7D3E816}");
  // Writes the part of line Line into the caller's per-column arrays from
  // index Offset (the item's 1-based column) on, never beyond their length.
  virtual void Dump(Integer Line, Integer Offset, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                    TyArrayOfFontStyles& Styles) = 0;
};
Y_REGISTER_INTERFACE(IyEmbeddedLineColoring);

struct IyLineColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8A3D5C16-E2F7-4B09-9D61-3F7A0C8E4B52}");
  // Positions on the first item of line Line, which begins in (StackG,
  // StackS); EndOfFile says that Line is the document's last line.
  virtual void First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) = 0;
  virtual void Next() = 0;
  // Scans the whole line of Item from (StackG, StackS): stores Delta,
  // DeltaMin and DeltaMax in Item and answers the end state.
  virtual void ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) = 0;
  // Scans every line from the start state, stores each line's start state
  // and deltas, and answers the sum of all deltas.
  virtual void UpdateAllLines__PARALLEL__(Int64& TotalDelta) = 0;
  // The embedded colouring of the current item, or nil.
  virtual Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() = 0;
  // The scanner of the items, or nil for a colouring without one.
  virtual Ref<IxXMLParser> getXMLParser() = 0;
  virtual Int64 getStartStackG() = 0;
  virtual Int64 getStartStackS() = 0;
  // No current item remains on the line.
  virtual bool getIsDone() = 0;
  virtual TColor getItemBackgroundColor() = 0;
  virtual TColor getItemForegroundColor() = 0;
  virtual TFontStyles getItemStyles() = 0;
  // 1-based column of the current item's first character.
  virtual Integer getItemLinepos() = 0;
  virtual const Char* getItemText() = 0;
  virtual Integer getItemTextCount() = 0;
  // The state after the current item.
  virtual Int64 getStackG() = 0;
  virtual Int64 getStackS() = 0;
  // Fills the per-column colours of line Line (text Item, Size entries
  // holding the defaults) as PaintLineColumns's walk over the items would,
  // without a call per item; false: the colouring leaves it to that walk.
  virtual bool FillLineColumns(Integer Line, bool EndOfFile, const PxItem& Item, size_t Size, TyArrayOfColor& BGColors,
                               TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) {
    (void)Line, (void)EndOfFile, (void)Item, (void)Size, (void)BGColors, (void)FGColors, (void)Styles;
    return false;
  }
};
Y_REGISTER_INTERFACE(IyLineColoring);

// Paints line Line (of Count characters, which begins in the line record's
// stored state) into per-column arrays indexed by 1-based column (index 0
// unused), as the editor's line painting does: the arrays are sized to
// Count + 1 and filled item by item, embedded colourings writing their own
// columns. Columns that no item covers keep Background, Foreground and no
// style.
void PaintLineColumns(const Ref<IyLineColoring>& LineColoring, const Ref<IxTextItems>& TextItems, Integer Line,
                      TColor Background, TColor Foreground, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                      TyArrayOfFontStyles& Styles);

// The line scan of the colourings that keep no state across lines: Delta 0,
// DeltaMin and DeltaMax 99, end state (99, 99).
void ScanStatelessLine(PxItem Item, Int64& StackG, Int64& StackS);
// Their whole-document scan: every line's Delta 0 (states and the other
// deltas stay as they are), TotalDelta 0.
void UpdateStatelessLines(const Ref<IxTextItems>& TextItems, Int64& TotalDelta);
