// Painting one text line of the editor, in two phases.
//
// Phase one: a TxLineCanvas holds three per-position arrays (background
// colour, text colour, style byte; index = 1-based character position,
// index Count + 1 is the end-of-line cell, index 0 unused) and the colour
// of the blank area right of the line's end. The line painters run over it
// in order (highlighter, selection, hyperlink, markers), each overwriting
// or adding to what the earlier ones wrote.
//
// Phase two: a TxLineIterator walks the line's screen rows and makes, for
// every visible row, the five row painters (background, margin, current
// line, text, underlines) that turn the arrays into pixels, bottom to top.
// The indentation-guide painter runs once per line afterwards, over the
// text of the line's first row.
//
// The style byte carries underline flags only (StyleError … StyleWarning);
// the text painter strips them before handing the byte to the font.
//
// Everything here lives for the painting of one line; main thread only.
#pragma once

#include "Coloring/LineColoring_y.h"
#include "Drawing/Canvas_xI.h"
#include "Drawing/EditorColoring_y.h"
#include "Editor/WrapValues_y.h"
#include "Markup/MarkupDocument_xI.h"

class TxEditor;

// Underline flags of a style byte.
constexpr TFontStyles StyleErrorUnderline = 1;
constexpr TFontStyles StyleInfoUnderline = 2;
constexpr TFontStyles StyleHyperlinkUnderline = 4;
constexpr TFontStyles StyleWarningUnderline = 8;
constexpr TFontStyles StyleUnderlineFlags = 15;

// A whole-line painter: writes positions First .. Last of the arrays
// (never beyond Last).
struct IxLinePainter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D9EB53E9-DA7F-42AE-9D59-B30812292DDF}");
  virtual void Paint(Integer Line, const Ref<IxTextItems>& TextItems, bool EndOfFile, Int64 StackG, Int64 StackS,
                     Integer FirstVisibleCharOffset, Integer LastVisibleCharOffset, TColor& MarginColor,
                     TyArrayOfColor& BGColors, TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) = 0;
};
Y_REGISTER_INTERFACE(IxLinePainter);

// A row painter: First, then Paint and Next until getIsDone; each Paint
// draws one run (or the whole row) between canvas Y0 and Y1.
struct IxLineIteratorPainter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3F725F4F-8C9C-4DFE-9BFF-7F217FF0BECF}");
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual void Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) = 0;
  virtual bool getIsDone() = 0;
};
Y_REGISTER_INTERFACE(IxLineIteratorPainter);

// Fills Rect with Color (brush and pen alike, so without a border).
void FillCanvasRect(const Ref<IxCanvas>& Canvas, TColor Color, const TRect& Rect);

// Runs a row painter over the row from Y0 to Y1.
void RunRowPainter(const Ref<IxLineIteratorPainter>& Painter, const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1);

// --- Row painters ---------------------------------------------------------

// The runs of one row: positions Head .. Tail - 1 share the painter's key.
// With wrapping the row's own range is walked (its last row includes the
// end-of-line cell), otherwise the range handed in.
class TyLineIteratorRunPainter : public CyObject, public virtual IxLineIteratorPainter {
 public:
  TyLineIteratorRunPainter(bool IsTextWrapped, Integer Row, const Char* TextUTF16, const Ref<IyWrapInfo>& WrapInfo,
                           Integer FirstPartiallyVisibleCharOffset, Integer LastPartiallyVisibleCharOffset);
  void First() override;
  void Next() override;
  bool getIsDone() override { return _Head == _Tail; }
  Integer getHead() const { return _Head; }
  Integer getTail() const { return _Tail; }

 protected:
  virtual bool SameKey(Integer A, Integer B) = 0;
  // The run's left edge and width on the canvas.
  Integer RunLeft();
  Integer RunWidth();

  Integer _Row;
  const Char* _TextUTF16;
  Ref<IyWrapInfo> _WrapInfo;
  Integer _FirstPartiallyVisibleCharOffset, _LastPartiallyVisibleCharOffset;
  Integer _Head = -1, _Tail = -1;
};

class TxLineIteratorBackgroundPainter final : public TyLineIteratorRunPainter {
 public:
  TxLineIteratorBackgroundPainter(bool IsTextWrapped, Integer Row, const Char* TextUTF16,
                                  const Ref<IyWrapInfo>& WrapInfo, const TyArrayOfColor& BGColors,
                                  Integer FirstPartiallyVisibleCharOffset, Integer LastPartiallyVisibleCharOffset)
      : TyLineIteratorRunPainter(IsTextWrapped, Row, TextUTF16, WrapInfo, FirstPartiallyVisibleCharOffset,
                                 LastPartiallyVisibleCharOffset),
        _BGColors(BGColors) {}
  void Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) override;

 private:
  bool SameKey(Integer A, Integer B) override { return _BGColors[size_t(A)] == _BGColors[size_t(B)]; }
  const TyArrayOfColor& _BGColors;
};

class TxLineIteratorTextPainter final : public TyLineIteratorRunPainter {
 public:
  TxLineIteratorTextPainter(bool IsTextWrapped, Integer Row, const Char* TextUTF16, const Ref<IyWrapInfo>& WrapInfo,
                            const TyArrayOfColor& FGColors, const TyArrayOfFontStyles& Styles,
                            Integer FirstPartiallyVisibleCharOffset, Integer LastPartiallyVisibleCharOffset)
      : TyLineIteratorRunPainter(IsTextWrapped, Row, TextUTF16, WrapInfo, FirstPartiallyVisibleCharOffset,
                                 LastPartiallyVisibleCharOffset),
        _FGColors(FGColors),
        _Styles(Styles) {}
  void Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) override;

 private:
  bool SameKey(Integer A, Integer B) override {
    return _FGColors[size_t(A)] == _FGColors[size_t(B)] && _Styles[size_t(A)] == _Styles[size_t(B)];
  }
  const TyArrayOfColor& _FGColors;
  const TyArrayOfFontStyles& _Styles;
};

// The underlines: two pixel rows at the row's bottom, in the colour of the
// run's flags (error, then information, warning and hyperlink override).
class TxLineIteratorTextStylesPainter final : public TyLineIteratorRunPainter {
 public:
  TxLineIteratorTextStylesPainter(const Ref<IyEditorColoring>& EditorColoring, bool IsTextWrapped, Integer Row,
                                  const Char* TextUTF16, const Ref<IyWrapInfo>& WrapInfo,
                                  const TyArrayOfFontStyles& Styles, Integer FirstPartiallyVisibleCharOffset,
                                  Integer LastPartiallyVisibleCharOffset)
      : TyLineIteratorRunPainter(IsTextWrapped, Row, TextUTF16, WrapInfo, FirstPartiallyVisibleCharOffset,
                                 LastPartiallyVisibleCharOffset),
        _EditorColoring(EditorColoring),
        _Styles(Styles) {}
  void Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) override;

 private:
  bool SameKey(Integer A, Integer B) override { return _Styles[size_t(A)] == _Styles[size_t(B)]; }
  Ref<IyEditorColoring> _EditorColoring;
  const TyArrayOfFontStyles& _Styles;
};

// Painters that draw once per row.
class TyLineIteratorOncePainter : public CyObject, public virtual IxLineIteratorPainter {
 public:
  void First() override { _IsDone = false; }
  void Next() override { _IsDone = true; }
  bool getIsDone() override { return _IsDone; }

 protected:
  bool _IsDone = true;
};

// The blank area right of the row's last cell up to the control's right
// edge, never starting left of the text area.
class TxLineIteratorMarginPainter final : public TyLineIteratorOncePainter {
 public:
  TxLineIteratorMarginPainter(TColor MarginColor, Int64 MarginLeft, Int64 MarginRight, Integer Row,
                              const Ref<IyWrapInfo>& WrapInfo)
      : _MarginColor(MarginColor), _MarginLeft(MarginLeft), _MarginRight(MarginRight), _Row(Row), _WrapInfo(WrapInfo) {}
  void Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) override;

 private:
  TColor _MarginColor;
  Int64 _MarginLeft, _MarginRight;
  Integer _Row;
  Ref<IyWrapInfo> _WrapInfo;
};

// The current-line highlight on the caret's row when nothing is selected:
// a filled band and/or two border bands (top, and ending 2 pixels above the
// row's bottom, clear of the underlines).
class TxLineIteratorHighlightLinePainter final : public TyLineIteratorOncePainter {
 public:
  TxLineIteratorHighlightLinePainter(TxEditor& Editor, Integer Line, Integer Row);
  void Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) override;

 private:
  TxEditor& _Editor;
  Ref<IyEditorColoring> _EditorColoring;
  Integer _Line, _Row;
};

// The indentation guides of one line's first row, and the active guide of
// the caret line's innermost level within 100 lines of the caret, broken
// by any less indented line between. Draws nothing when the indentation
// width is 0 pixels.
class TxLineIteratorTextIndentationPainter final : public TyLineIteratorOncePainter {
 public:
  TxLineIteratorTextIndentationPainter(TxEditor& Editor, const Ref<IyEditorColoring>& EditorColoring,
                                       Integer IndentationInPixels, const Ref<IyLineRow>& LineRow);
  void Paint(const Ref<IxCanvas>& Canvas, Integer Y0, Integer Y1) override;
  // The guides of line L's first row between Y0 and Y1, whatever line the
  // painter was made for (one painter serves a pass over many lines).
  void PaintLine(const Ref<IxCanvas>& Canvas, Integer L, Integer Y0, Integer Y1);
  // The guides look back and forth at most this many lines from the caret.
  static constexpr Integer ActiveGuideReach = 100;
  // The X after the leading tabs and spaces of line L.
  Integer IndentationWidth(const Ref<IxCanvas>& Canvas, Integer L);
  // The same measured on Canvas for line L of Items, without a painter.
  static Integer MeasureIndentation(const Ref<IxCanvas>& Canvas, IxTextItems& Items, Integer TabWidth, Integer L);

 private:
  TxEditor& _Editor;
  Ref<IyEditorColoring> _EditorColoring;
  Integer _IndentationInPixels;
  Ref<IyLineRow> _LineRow;
  Ref<IxTextItems> _TextItems;
};

// --- Line painters --------------------------------------------------------

// The syntax colours of the line colouring. A line without items is shown
// red on white with warning underlines (the colouring does not know it).
class TxLinePainterHighlighter final : public CyObject, public virtual IxLinePainter {
 public:
  TxLinePainterHighlighter(TxEditor& Editor, const Ref<IyEditorColoring>& EditorColoring,
                           const Ref<IyLineColoring>& LineColoring)
      : _Editor(Editor), _EditorColoring(EditorColoring), _LineColoring(LineColoring) {}
  void Paint(Integer Line, const Ref<IxTextItems>& TextItems, bool EndOfFile, Int64 StackG, Int64 StackS,
             Integer FirstVisibleCharOffset, Integer LastVisibleCharOffset, TColor& MarginColor,
             TyArrayOfColor& BGColors, TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) override;

 private:
  TxEditor& _Editor;
  Ref<IyEditorColoring> _EditorColoring;
  Ref<IyLineColoring> _LineColoring;
};

// The selected positions of one line (CMin .. CMax - 1; the end-of-line cell
// too when the selection goes on past the line).
class TxLinePainterSelection final : public CyObject, public virtual IxLinePainter {
 public:
  TxLinePainterSelection(const Ref<IxMarkupSelection>& MarkupSelection, Integer Line, TColor BGColor, TColor FGColor,
                         TFontStyles Styles, bool UseSelectionTextColor);
  void Paint(Integer Line, const Ref<IxTextItems>& TextItems, bool EndOfFile, Int64 StackG, Int64 StackS,
             Integer FirstVisibleCharOffset, Integer LastVisibleCharOffset, TColor& MarginColor,
             TyArrayOfColor& BGColors, TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) override;
  Integer getCMin() const { return _CMin; }
  Integer getCMax() const { return _CMax; }

 private:
  Integer _CMin = 1, _CMax = 1;
  TColor _BGColor, _FGColor;
  TFontStyles _Styles;
  bool _UseSelectionTextColor;
};

// The validation markers as underline flags (never on the end-of-line
// cell); errOk markers and invisible ones leave no trace.
class TxLinePainterMarkers final : public CyObject, public virtual IxLinePainter {
 public:
  TxLinePainterMarkers(const Ref<IxMarkupMarkers>& MarkupMarkers, Integer Line)
      : _MarkupMarkers(MarkupMarkers), _Line(Line) {}
  void Paint(Integer Line, const Ref<IxTextItems>& TextItems, bool EndOfFile, Int64 StackG, Int64 StackS,
             Integer FirstVisibleCharOffset, Integer LastVisibleCharOffset, TColor& MarginColor,
             TyArrayOfColor& BGColors, TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) override;

 private:
  Ref<IxMarkupMarkers> _MarkupMarkers;
  Integer _Line;
};

// The underline flag of a marker severity (0 for errOk); an unknown value
// fails an assertion.
TFontStyles MarkerSeverityFlag(TyXMLErrSeverity Severity);

// --- Line canvas and iterator ---------------------------------------------

class TxLineIterator final : public CyObject {
 public:
  TxLineIterator(TxEditor& Editor, Integer Line, TColor MarginColor, Int64 MarginLeft, Int64 MarginRight,
                 const Ref<IxTextItems>& TextItems, const Ref<IyWrapInfo>& WrapInfo, const TyArrayOfColor& BGColors,
                 const TyArrayOfColor& FGColors, const TyArrayOfFontStyles& Styles,
                 Integer FirstPartiallyVisibleCharOffset, Integer LastPartiallyVisibleCharOffset);
  void First() { _Row = 0; }
  void Next() { ++_Row; }
  bool getIsDone() { return _Row == static_cast<Integer>(_WrapInfo->getOffsetHeads().size()); }
  Integer getRow() const { return _Row; }
  Ref<IxLineIteratorPainter> CreateBackgroundPainter(Integer Row);
  Ref<IxLineIteratorPainter> CreateHotLinePainter(Integer Row);
  Ref<IxLineIteratorPainter> CreateMarginPainter(Integer Row);
  Ref<IxLineIteratorPainter> CreateTextPainter(Integer Row);
  Ref<IxLineIteratorPainter> CreateTextStylesPainter(Integer Row);

 private:
  const Char* Text();
  TxEditor& _Editor;
  Ref<IyEditorColoring> _EditorColoring;
  bool _IsTextWrapped;
  Integer _Line;
  TColor _MarginColor;
  Int64 _MarginLeft, _MarginRight;
  Ref<IxTextItems> _TextItems;
  Ref<IyWrapInfo> _WrapInfo;
  const TyArrayOfColor& _BGColors;
  const TyArrayOfColor& _FGColors;
  const TyArrayOfFontStyles& _Styles;
  Integer _FirstPartiallyVisibleCharOffset, _LastPartiallyVisibleCharOffset;
  Integer _Row = 1;
};

class TxLineCanvas final : public CyObject {
 public:
  // The arrays get Last + 1 elements; element Last starts in the editor's
  // normal colours.
  TxLineCanvas(TxEditor& Editor, bool EndOfFile, Integer Line, const Ref<IxTextItems>& TextItems, Int64 StackG,
               Int64 StackS, const Ref<IyWrapInfo>& WrapInfo, Int64 Y, Integer FirstPartiallyVisibleCharOffset,
               Integer LastPartiallyVisibleCharOffset);
  // The row painters start at cell From when it is past the first visible
  // one (a row redrawn only in part; without wrapping).
  Ref<TxLineIterator> CreateLineIterator(Integer From = 0);
  void Paint(const Ref<IxLinePainter>& LinePainter);
  // The line's top in canvas pixels.
  Int64 getY() const { return _Y; }
  TColor getMarginColor() const { return _MarginColor; }
  const TyArrayOfColor& getBGColors() const { return _BGColors; }
  const TyArrayOfColor& getFGColors() const { return _FGColors; }
  const TyArrayOfFontStyles& getStyles() const { return _Styles; }

 private:
  TxEditor& _Editor;
  bool _EOF;
  Integer _Line;
  Ref<IxTextItems> _TextItems;
  Int64 _StackG, _StackS;
  TColor _MarginColor = 0;
  TyArrayOfColor _BGColors, _FGColors;
  TyArrayOfFontStyles _Styles;
  Ref<IyWrapInfo> _WrapInfo;
  Int64 _Y;
  Integer _FirstPartiallyVisibleCharOffset, _LastPartiallyVisibleCharOffset;
};
