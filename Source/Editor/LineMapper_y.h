// Soft word wrap of one editor line, and the mapping between markup points
// (line, column from 1), wrapped-view positions (line, row, offset) and
// canvas pixels.
//
// Row counts live in the line records (RowCount: 0 for a line folding hides,
// 1, or the wrapped rows), with an anchor line and the rows above it kept by
// the editor; y computations sum row counts from the anchor, so their cost
// follows the distance to the anchor, not the line number. Row mode holds
// when wrapping is on or folding hides lines; outside it every line is one
// row and row numbers are line numbers - 1.
//
// Main thread only.
#pragma once

#include "Drawing/Canvas_xI.h"
#include "Editor/LineMapperEditor_xI.h"
#include "Editor/WrapValues_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "TextBuffer/TextList_xI.h"

// The heads of the rows of one measured line (Xs, dXs with Count + 3
// entries): a row breaks before the first character whose right edge passes
// WrapWidth, preferably at the start of the word after the last whitespace;
// the whitespace stays on the row before, a row holds at least one
// character, and the end-of-line mark may take a row of its own.
void FindRowHeads(Integer WrapWidth, const Char* Text, Integer Count, const TyArrayOfInteger& dXs,
                  const TyArrayOfInteger& Xs, TyArrayOfInteger& OffsetHeads, TyArrayOfInteger& XHeads);
// Tails, row widths, rows' y and x made relative to each row's start.
void FinishWrapInfo(Integer CharHeight, Integer Count, const TyArrayOfInteger& dXs, TyArrayOfInteger& Xs,
                    TyArrayOfInteger& Ys, const TyArrayOfInteger& OffsetHeads, TyArrayOfInteger& OffsetTails,
                    const TyArrayOfInteger& XHeads, TyArrayOfInteger& XTails);

struct IyLineWrapper : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{47D2A0E6-8B1C-4F53-9E7A-C0B5D3F81E29}");
  // 1 without wrapping, else the number of rows.
  virtual Integer GetRowCount(bool TextWrap, const Ref<IxCanvas>& Canvas, Integer CharHeight, Integer TabWidth,
                              Integer WrapWidth, const Char* Text, Integer Count, Integer Line) = 0;
  virtual void Wrap(bool TextWrap, const Ref<IxCanvas>& Canvas, Integer CharHeight, Integer TabWidth, Integer WrapWidth,
                    const Char* Text, Integer Count, Integer Line, const Ref<IyWrapInfo>& WrapInfo) = 0;
};
Y_REGISTER_INTERFACE(IyLineWrapper);

class CyLineWrapper final : public CyObject, public virtual IyLineWrapper {
 public:
  Integer GetRowCount(bool TextWrap, const Ref<IxCanvas>& Canvas, Integer CharHeight, Integer TabWidth,
                      Integer WrapWidth, const Char* Text, Integer Count, Integer Line) override;
  void Wrap(bool TextWrap, const Ref<IxCanvas>& Canvas, Integer CharHeight, Integer TabWidth, Integer WrapWidth,
            const Char* Text, Integer Count, Integer Line, const Ref<IyWrapInfo>& WrapInfo) override;
};

struct IyLineMapper : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B92E5D07-41F6-4C8A-A3D0-6E17C8F4B925}");
  // The row dRow rows below (negative: above), clamped to the document.
  virtual Ref<IyLineRow> AddRow(const Ref<IyLineRow>& LineRow, Int64 dRow) = 0;
  // Rows from LineRow1 down to LineRow2.
  virtual Int64 DiffRow(const Ref<IyLineRow>& LineRow1, const Ref<IyLineRow>& LineRow2) = 0;
  virtual Ref<IxMarkupPoint> LineRowOffset2MarkupPoint(const Ref<IyLineRowOffset>& LineRowOffset) = 0;
  virtual Ref<IyLineRowOffset> MarkupPoint2LineRowOffset(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  // Top of the row; the line and row must exist (else EAssertionFailed).
  virtual Ref<IyY> LineRow2Y(const Ref<IyLineRow>& LineRow) = 0;
  virtual Ref<IyLineRow> Y2LineRow(const Ref<IyY>& Y) = 0;
  // X relative to the row's start of an offset in the row (clamped to it).
  virtual Ref<IyX> Offset2X(const Ref<IyRow>& Row, const Ref<IyWrapInfo>& WrapInfo, const Ref<IyOffset>& Offset) = 0;
  // The offset of the character whose cell holds X (relative to the row).
  virtual Ref<IyOffset> X2Offset(const Ref<IyRow>& Row, const Ref<IyWrapInfo>& WrapInfo, const Ref<IyX>& X) = 0;
};
Y_REGISTER_INTERFACE(IyLineMapper);

class CyLineMapper final : public CyObject, public virtual IyLineMapper {
 public:
  CyLineMapper(IxLineMapperEditor& Editor, const Ref<IxTextListRD>& TextList, Integer CharHeight);
  Ref<IyLineRow> AddRow(const Ref<IyLineRow>& LineRow, Int64 dRow) override;
  Int64 DiffRow(const Ref<IyLineRow>& LineRow1, const Ref<IyLineRow>& LineRow2) override;
  Ref<IxMarkupPoint> LineRowOffset2MarkupPoint(const Ref<IyLineRowOffset>& LineRowOffset) override;
  Ref<IyLineRowOffset> MarkupPoint2LineRowOffset(const Ref<IxMarkupPoint>& MarkupPoint) override;
  Ref<IyY> LineRow2Y(const Ref<IyLineRow>& LineRow) override;
  Ref<IyLineRow> Y2LineRow(const Ref<IyY>& Y) override;
  Ref<IyX> Offset2X(const Ref<IyRow>& Row, const Ref<IyWrapInfo>& WrapInfo, const Ref<IyOffset>& Offset) override;
  Ref<IyOffset> X2Offset(const Ref<IyRow>& Row, const Ref<IyWrapInfo>& WrapInfo, const Ref<IyX>& X) override;
  Integer getCharHeight() const { return _CharHeight; }
  // LineRow2Y and Y2LineRow on plain numbers, for the passes over the
  // visible lines that make no position objects.
  Int64 LineRowY(Int64 Line, Int64 Row);
  // The row and the offset in it of column C (1-based) of line L: what
  // MarkupPoint2LineRowOffset answers, as numbers.
  void PositionRowOffset(Int64 C, Int64 L, Int64& Row, Int64& Offset);
  Int64 Y2Line(Int64 Y);
  // X2Offset's answer as a number.
  Integer RowOffsetAt(Int64 Row, const Ref<IyWrapInfo>& WrapInfo, Int64 X);

 private:
  Integer RowCountOf(Int64 Line);
  const Integer _CharHeight;
  IxLineMapperEditor& _Editor;
  Ref<IxTextItems> _TextItems;
  Ref<IxTextListRD> _TextList;
};
