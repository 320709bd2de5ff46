/*
 * Splits a measured line into rows and converts between columns, row offsets and pixels. Wrapping
 * goes in a fixed order: Measure fills the widths and left edges, FindRowHeads chooses the row
 * starts from edges that still count from the start of the line, and FinishWrapInfo then rewrites
 * those edges relative to each row. The mapper reads the finished records for horizontal
 * positions. For vertical ones it adds up row counts, starting from the anchor line that the text
 * list keeps.
 */
#include "Editor/LineMapper_y.h"

#include <algorithm>

#include "System/Exceptions_y.h"

namespace {

constexpr StringView LineMapperUnit = u"Windows/Editor/LineMapper_y.cpp";
constexpr Integer AssertLineRow2YLine = 40;
constexpr Integer AssertLineRow2YRow = 41;
constexpr Integer AssertY2LineRowAnchor = 42;
constexpr Integer AssertMeasured = 43;

bool IsBlank(Char C) { return C == u' ' || C == u'\t'; }

void Measure(const Ref<IxCanvas>& Canvas, Integer TabWidth, const Char* Text, Integer Count, TyArrayOfInteger& dXs,
             TyArrayOfInteger& Xs) {
  Canvas->TextExtent(Text, Count, TabWidth, dXs, Xs);
  yAssert(dXs.size() >= static_cast<size_t>(Count) + 3 && Xs.size() >= static_cast<size_t>(Count) + 3, LineMapperUnit,
          AssertMeasured);
}

}  // namespace

// With "ab cd", 10 pixels per character and WrapWidth 40, the space at 2 makes 3 the candidate;
// "d" ends at 50, so a row starts at 3 and the heads are 0 and 3.
void FindRowHeads(Integer WrapWidth, const Char* Text, Integer Count, const TyArrayOfInteger& dXs,
                  const TyArrayOfInteger& Xs, TyArrayOfInteger& OffsetHeads, TyArrayOfInteger& XHeads) {
  OffsetHeads.assign(1, 0);
  XHeads.assign(1, 0);
  Integer Candidate = -1;
  for (Integer I = 0; I <= Count; ++I) {
    const Integer Right = Xs[I] + dXs[I + 1] - XHeads.back();
    // The second test keeps a character wider than WrapWidth on its row; without it the same head
    // would be added again.
    if (Right > WrapWidth && I != OffsetHeads.back()) {
      const Integer H = Candidate >= 0 ? Candidate : I;
      OffsetHeads.push_back(H);
      XHeads.push_back(Xs[H]);
      // The candidate belongs to the row just closed; kept, it could yield a head that does not
      // lie past the current one.
      Candidate = -1;
    } else if (I < Count && IsBlank(Text[I]) && !(I + 1 < Count && IsBlank(Text[I + 1]))) {
      // Prefer to break at the start of the word after whitespace.
      Candidate = I + 1;
    }
  }
}

// Xs must still count from the start of the line on entry, and OffsetHeads must hold at least one
// row. For heads 0 and 3 over five characters and a mark, each 10 wide, the tails are 2 and 5 and
// both row widths are 30. Afterwards Xs reads 0, 10, 20, 0, 10, 20 for them.
void FinishWrapInfo(Integer CharHeight, Integer Count, const TyArrayOfInteger& dXs, TyArrayOfInteger& Xs,
                    TyArrayOfInteger& Ys, const TyArrayOfInteger& OffsetHeads, TyArrayOfInteger& OffsetTails,
                    const TyArrayOfInteger& XHeads, TyArrayOfInteger& XTails) {
  const size_t Rows = OffsetHeads.size();
  OffsetTails.resize(Rows);
  XTails.resize(Rows);
  for (size_t K = 0; K + 1 < Rows; ++K) {
    const Integer Tail = OffsetHeads[K + 1] - 1;
    OffsetTails[K] = Tail;
    XTails[K] = Xs[Tail] + dXs[Tail + 1] - XHeads[K];
  }
  OffsetTails[Rows - 1] = Count;
  XTails[Rows - 1] = Xs[Count] + dXs[Count + 1] - XHeads[Rows - 1];
  Ys.assign(Xs.size(), 0);
  // A single row starts at x 0 and y 0, so Xs and the zeroed Ys are already right.
  if (Rows < 2) return;
  size_t R = 0;
  for (Integer J = 0; J <= Count + 1; ++J) {
    while (R + 1 < Rows && J == OffsetHeads[R + 1]) ++R;
    Xs[J] -= XHeads[R];
    Ys[J] = static_cast<Integer>(R) * CharHeight;
  }
}

Integer CyLineWrapper::GetRowCount(bool TextWrap, const Ref<IxCanvas>& Canvas, Integer, Integer TabWidth,
                                   Integer WrapWidth, const Char* Text, Integer Count, Integer) {
  if (!TextWrap) return 1;
  TyArrayOfInteger dXs, Xs, Heads, XHeads;
  Measure(Canvas, TabWidth, Text, Count, dXs, Xs);
  // The same measuring and break search as in Wrap, so for equal arguments the count matches the
  // number of rows Wrap records.
  FindRowHeads(WrapWidth, Text, Count, dXs, Xs, Heads, XHeads);
  return static_cast<Integer>(Heads.size());
}

void CyLineWrapper::Wrap(bool TextWrap, const Ref<IxCanvas>& Canvas, Integer CharHeight, Integer TabWidth,
                         Integer WrapWidth, const Char* Text, Integer Count, Integer, const Ref<IyWrapInfo>& W) {
  Measure(Canvas, TabWidth, Text, Count, W->getdXs(), W->getXs());
  if (TextWrap) {
    FindRowHeads(WrapWidth, Text, Count, W->getdXs(), W->getXs(), W->getOffsetHeads(), W->getXHeads());
  } else {
    W->getOffsetHeads().assign(1, 0);
    W->getXHeads().assign(1, 0);
  }
  FinishWrapInfo(CharHeight, Count, W->getdXs(), W->getXs(), W->getYs(), W->getOffsetHeads(), W->getOffsetTails(),
                 W->getXHeads(), W->getXTails());
}

CyLineMapper::CyLineMapper(IxLineMapperEditor& Editor, const Ref<IxTextListRD>& TextList, Integer CharHeight)
    : _CharHeight(std::max<Integer>(CharHeight, 1)),
      _Editor(Editor),
      _TextItems(TextList->getTextItems()),
      _TextList(TextList) {}

Integer CyLineMapper::RowCountOf(Int64 Line) { return _TextItems->getItems(static_cast<Integer>(Line))->RowCount; }

Ref<IyY> CyLineMapper::LineRow2Y(const Ref<IyLineRow>& LineRow) {
  return New<CyY>(LineRowY(LineOf(LineRow), RowOf(LineRow)));
}

// A line with RowCount 0 has no row at all, so even row 0 of it fails the second assertion.
Int64 CyLineMapper::LineRowY(Int64 L, Int64 R) {
  yAssert(L > 0 && L <= _TextList->getCount(), LineMapperUnit, AssertLineRow2YLine);
  yAssert(R >= 0 && R <= RowCountOf(L) - 1, LineMapperUnit, AssertLineRow2YRow);
  if (!_Editor.getRowMode()) return (L - 1) * _CharHeight;
  const Int64 A = _TextList->getAnchorLine(), N = _TextList->getAnchorRowCount();
  Int64 Rows;
  if (L < A) Rows = N + R - _TextItems->CalcRowCount(static_cast<Integer>(L), static_cast<Integer>(A - 1));
  else if (L == A) Rows = N + R;
  else Rows = N + _TextItems->CalcRowCount(static_cast<Integer>(A), static_cast<Integer>(L - 1)) + R;
  return Rows * _CharHeight;
}

Int64 CyLineMapper::Y2Line(Int64 Y) {
  if (!_Editor.getRowMode()) return std::min(std::max<Int64>(Y, 0) / _CharHeight + 1, _TextList->getCount());
  return LineOf(Y2LineRow(New<CyY>(Y)));
}

Ref<IyLineRow> CyLineMapper::Y2LineRow(const Ref<IyY>& Y) {
  const Int64 YY = std::max<Int64>(Y->getY(), 0);
  // Outside row mode every line is one row and the last line is the last
  // unfolded one.
  if (!_Editor.getRowMode()) return MakeLineRow(Y2Line(YY), 0);
  const Int64 B = YY / _CharHeight, A = _TextList->getAnchorLine(), N = _TextList->getAnchorRowCount();
  if (B < N) {
    // Walks up until the deficit is covered. With N = 12, B = 8 and rows 3 and 2 in the lines
    // above, Rest goes -4, -1, 1: row 1 of the second line up.
    Int64 Rest = B - N;
    for (Int64 L = A - 1;; --L) {
      // Running out of lines means the anchor's row count does not agree with the row counts of
      // the lines above it.
      yAssert(L >= 1, LineMapperUnit, AssertY2LineRowAnchor);
      Rest += RowCountOf(L);
      if (Rest >= 0) return MakeLineRow(L, Rest);
    }
  }
  // From the anchor down; a folded anchor line (0 rows) is passed over.
  Int64 Rest = B - N;
  const Int64 Count = _TextList->getCount();
  for (Int64 L = A; L <= Count; ++L) {
    const Integer Rows = RowCountOf(L);
    Rest -= Rows;
    // Rest has gone below zero inside this line, so adding its rows back gives the row: 1 left
    // over before a line of 4 rows gives -3, hence row 1.
    if (Rest < 0) return MakeLineRow(L, Rest + Rows);
  }
  return _Editor.getLastUnfoldedLineRow();
}

// Going through pixels brings in Y2LineRow's clamping: a y above the top becomes 0, and one past
// the end gives the last line.
Ref<IyLineRow> CyLineMapper::AddRow(const Ref<IyLineRow>& LineRow, Int64 dRow) {
  return Y2LineRow(New<CyY>(LineRow2Y(LineRow)->getY() + dRow * _CharHeight));
}

Int64 CyLineMapper::DiffRow(const Ref<IyLineRow>& LineRow1, const Ref<IyLineRow>& LineRow2) {
  // Both tops are multiples of the row height, so the division is exact; the result is negative
  // when LineRow2 lies above LineRow1.
  return (LineRow2Y(LineRow2)->getY() - LineRow2Y(LineRow1)->getY()) / _CharHeight;
}

Ref<IxMarkupPoint> CyLineMapper::LineRowOffset2MarkupPoint(const Ref<IyLineRowOffset>& LRO) {
  const Int64 L = LineOf(LRO->getLineRow()), R = RowOf(LRO->getLineRow()), O = LRO->getOffset()->getOffset();
  if (R == 0 && O == 0) return _Editor.CreateMarkupPoint(1, L);
  if (_Editor.getRowMode()) {
    Ref<IyWrapInfo> W = _Editor.LineWrapInfo(L);
    // Offset 1 in a row whose head is 3 is column 1 + 3 + 1 = 5; PositionRowOffset undoes this.
    return _Editor.CreateMarkupPoint(O + W->getOffsetHeads()[static_cast<size_t>(R)] + 1, L);
  }
  return _Editor.CreateMarkupPoint(O + 1, L);
}

Ref<IyLineRowOffset> CyLineMapper::MarkupPoint2LineRowOffset(const Ref<IxMarkupPoint>& MP) {
  const Int64 L = MP->getLine();
  Int64 Row = 0, Offset = 0;
  PositionRowOffset(MP->getLinepos(), L, Row, Offset);
  return MakeLineRowOffset(L, Row, Offset);
}

void CyLineMapper::PositionRowOffset(Int64 C, Int64 L, Int64& Row, Int64& Offset) {
  Row = 0, Offset = C - 1;
  if (C == 1 || !_Editor.getRowMode()) return;
  const Ref<IyWrapInfo> W = _Editor.LineWrapInfo(L);
  // Ys holds row number times height, so this gives the row only if the record was wrapped with
  // this mapper's row height.
  Row = W->getYs()[static_cast<size_t>(C - 1)] / _CharHeight;
  Offset = C - 1 - W->getOffsetHeads()[static_cast<size_t>(Row)];
}

Ref<IyOffset> CyLineMapper::X2Offset(const Ref<IyRow>& Row, const Ref<IyWrapInfo>& W, const Ref<IyX>& X) {
  return New<CyOffset>(RowOffsetAt(Row->getRow(), W, X->getX()));
}

Integer CyLineMapper::RowOffsetAt(Int64 Row, const Ref<IyWrapInfo>& W, Int64 X) {
  const Int64 XX = std::max<Int64>(X, 0);
  const size_t R = static_cast<size_t>(Row);
  const Integer H = W->getOffsetHeads()[R], T = W->getOffsetTails()[R];
  // The row's xs never decrease (widths are 0 or more): the first one right
  // of X is found by halving, not by a walk along a line of megabytes.
  const TyArrayOfInteger& Xs = W->getXs();
  const auto Begin = Xs.begin() + H, End = Xs.begin() + T + 1;
  // With edges 0, 10, 20 and X = 15 the first edge to the right is at index 2, so the offset is 1.
  // The row's first edge is 0 and XX is not negative, so the result never drops below 0; an X past
  // the last edge gives the row's last offset.
  const auto Right = std::upper_bound(Begin, End, XX, [](Int64 A, Integer B) { return A < B; });
  if (Right != End) return static_cast<Integer>(Right - Begin) - 1;
  return T - H;
}

Ref<IyX> CyLineMapper::Offset2X(const Ref<IyRow>& Row, const Ref<IyWrapInfo>& W, const Ref<IyOffset>& Offset) {
  const size_t R = static_cast<size_t>(Row->getRow());
  const Integer H = W->getOffsetHeads()[R], T = W->getOffsetTails()[R];
  const Int64 O = std::clamp<Int64>(Offset->getOffset(), 0, T - H);
  return New<CyX>(W->getXs()[static_cast<size_t>(H + O)]);
}
