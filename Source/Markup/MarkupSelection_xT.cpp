/*
 * Keeps caret and selection positions, the list that registers them with a document, and the
 * markers built on top of them, in step with the text. A selection holds two unordered ends as
 * 1-based column and line numbers and joins the document's list on construction. Text changes
 * reach the list as Wipe calls and load, save and text events, which it passes to its selections,
 * and each selection calls its own handlers. Replacing text runs the other way, from the selection
 * to the document as a list of lines. Undo and redo work through the document's snapshots, which
 * the list fills from its selections.
 */
#include "Markup/MarkupSelection_xT.h"

#include "Markup/MarkupSnapshots_xT.h"

#include <algorithm>

#include "System/Exceptions_y.h"
#include "Text/Markup_xT.h"
#include "TextBuffer/TextList_xT.h"

namespace {

constexpr StringView MarkupSelectionUnit = u"Source\\Text\\Markup_xT";

// Positions are kept as Int64 so that sums in the Wipe mappings have room, while points and line
// lookups take Integer. The cast does not check the range.
Integer MarkupSelectionI32(Int64 V) noexcept { return static_cast<Integer>(V); }

// Lines of an indentation change as a plain list (one string per line).
std::vector<String> Strings(const Ref<IyFastStringList>& L) {
  std::vector<String> R;
  for (Integer K = 0; K < L->getCount(); ++K) R.push_back(L->getValues(K));
  return R;
}

}  // namespace

// --- Area --------------------------------------------------------------------

TxMarkupArea::TxMarkupArea(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  constexpr Integer AssertPointsGiven = 100;
  yAssert(MarkupPoint1 && MarkupPoint2, MarkupSelectionUnit, AssertPointsGiven);
  _MPMin = TxMarkupPoint::Min(MarkupPoint1, MarkupPoint2);
  _MPMax = TxMarkupPoint::Max(MarkupPoint1, MarkupPoint2);
}

// An area whose two ends coincide is empty. The points were ordered in the constructor, so only
// equality has to be tested here.
bool TxMarkupArea::getIsEmpty() { return TxMarkupPoint::CompareSignOnly(_MPMin.get(), _MPMax.get()) == 0; }

// --- Selection -----------------------------------------------------------------

TxMarkupSelection::TxMarkupSelection(const Ref<IxMarkupDocument>& MarkupDocument,
                                     const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2)
    : _MarkupDocument(MarkupDocument), _GUID(New<CyGUID>()) {
  // A missing point is allowed: that end then keeps the initial values of its fields.
  if (MarkupPoint1) {
    _C1 = MarkupPoint1->getC();
    _L1 = MarkupPoint1->getL();
  }
  if (MarkupPoint2) {
    _C2 = MarkupPoint2->getC();
    _L2 = MarkupPoint2->getL();
  }
  // The list stores a bare pointer and takes no reference, so a registered selection can still be
  // destroyed. The flag is set only once Attach has returned, and it tells the destructor that
  // there is an entry to remove.
  _MarkupDocument->getMarkupSelections()->Attach(this);
  _Attached = true;
}

TxMarkupSelection::~TxMarkupSelection() {
  // The entry has to go before the object does, otherwise the next Wipe or event broadcast would
  // call a dead selection.
  if (!_Attached) return;
  BestEffort([&] { _MarkupDocument->getMarkupSelections()->Detach(this); });
}

// Only the two ends are handed over, in their given order, so the caret stays at the same end.
// Event handlers are not passed on.
Ref<IxMarkupSelection> TxMarkupSelection::Clone() {
  return _MarkupDocument->CreateMarkupSelection(MarkupSelectionI32(_C1), MarkupSelectionI32(_L1),
                                                MarkupSelectionI32(_C2), MarkupSelectionI32(_L2));
}

// Moves the first point, which is the caret. With Select the second point stays where it is and
// the selection grows or shrinks; without it both ends meet at the new place. Wrap and
// SkipInvisible affect only this first adjustment, as the overload called next adjusts again with
// both switched off.
void TxMarkupSelection::MoveTo(const Ref<IxMarkupPoint>& MarkupPoint, bool Select, bool Wrap, bool SkipInvisible) {
  const Ref<IxMarkupPoint> P = _MarkupDocument->Adjust(MarkupPoint, Wrap, SkipInvisible);
  MoveTo(P, Select ? getMarkupPoint2() : P);
}

void TxMarkupSelection::MoveTo(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  const Ref<IxMarkupPoint> P1 = _MarkupDocument->Adjust(MarkupPoint1, false, false);
  const Ref<IxMarkupPoint> P2 = _MarkupDocument->Adjust(MarkupPoint2, false, false);
  // Nothing moved, so no event is raised. This also ends the recursion when a move handler sets
  // the same position again.
  if (P1->getC() == _C1 && P1->getL() == _L1 && P2->getC() == _C2 && P2->getL() == _L2) return;
  // The old points are built from the fields and must be taken before these are overwritten, or
  // the event would report the new position twice.
  const Ref<IxMarkupPoint> Old1 = getMarkupPoint1(), Old2 = getMarkupPoint2();
  _C1 = P1->getC();
  _L1 = P1->getL();
  _C2 = P2->getC();
  _L2 = P2->getL();
  MoveToEvent(this, Old1, Old2, getMarkupPoint1(), getMarkupPoint2());
}

void TxMarkupSelection::MoveTo(const Ref<IxMarkupSelection>& MarkupSelection) {
  MoveTo(MarkupSelection->getMarkupPoint1(), MarkupSelection->getMarkupPoint2());
}

void TxMarkupSelection::Replace(StringView Text, bool KeepSelection) {
  // The start is remembered before the text changes, because the Wipe mapping sends both ends of a
  // replaced range to the end of the new text. Afterwards getMPMax gives that end, and the pair
  // spans what was inserted.
  const Ref<IxMarkupPoint> Min = getMPMin();
  setText(Text);
  if (KeepSelection) MoveTo(Min, getMPMax());
}

// Bookmarks live on the line records: a number is on at most one line.
// The store remembers which lines it found free of bookmarks: the idle
// update's question does not pass over the whole text.
bool TxMarkupSelection::CanClearAllBookmarks() {
  return _MarkupDocument->getTextList()->getTextItems()->getHasBookmarks();
}

void TxMarkupSelection::ClearAllBookmarks() {
  const Ref<IxTextListRD> T = _MarkupDocument->getTextList();
  // Zero means no bookmark. Every line is visited, as the numbers are stored only in the line
  // records.
  for (Int64 L = 1; L <= T->getCount(); ++L) T->getItems(MarkupSelectionI32(L))->Bookmark = 0;
}

// The number plays no part: a binary document refuses all bookmarks, any other accepts them.
bool TxMarkupSelection::CanCreateBookmark(Integer) { return !_MarkupDocument->getIsBinary(); }

void TxMarkupSelection::CreateBookmark(Integer Bookmark) {
  const Ref<IxTextListRD> T = _MarkupDocument->getTextList();
  constexpr Integer AssertLine = 101;
  yAssert(_L1 >= 1 && _L1 <= T->getCount(), MarkupSelectionUnit, AssertLine);
  PxItem Caret = T->getItems(MarkupSelectionI32(_L1));
  if (Caret->Bookmark == Bookmark) {
    Caret->Bookmark = 0;
    return;
  }
  for (Int64 L = 1; L <= T->getCount(); ++L) {
    PxItem I = T->getItems(MarkupSelectionI32(L));
    if (I->Bookmark == Bookmark) {
      I->Bookmark = 0;
      // One hit is enough, since a number is on at most one line.
      break;
    }
  }
  // Setting goes through the store while clearing writes the record directly: what the store
  // remembers about bookmark-free lines can only become untrue when a number appears. The number
  // must fit into eight bits.
  T->getTextItems()->setBookmark(MarkupSelectionI32(_L1), static_cast<uint8_t>(Bookmark));
}

bool TxMarkupSelection::CanGoToBookmark(Integer Bookmark) {
  const Ref<IxTextListRD> T = _MarkupDocument->getTextList();
  // Answers without a scan when the text has no bookmarks at all.
  if (!T->getTextItems()->getHasBookmarks()) return false;
  for (Int64 L = 1; L <= T->getCount(); ++L)
    if (T->getItems(MarkupSelectionI32(L))->Bookmark == Bookmark) return true;
  return false;
}

// Puts the caret at column 1 of the bookmarked line and drops any selected range. If no line has
// the number, nothing moves and no event is raised.
void TxMarkupSelection::GoToBookmark(Integer Bookmark) {
  const Ref<IxTextListRD> T = _MarkupDocument->getTextList();
  for (Int64 L = 1; L <= T->getCount(); ++L)
    if (T->getItems(MarkupSelectionI32(L))->Bookmark == Bookmark) {
      MoveTo(_MarkupDocument->CreateMarkupPoint(1, MarkupSelectionI32(L)), false, false, false);
      return;
    }
}

// The range is half open: its first position belongs to it, its end does not, so an empty
// selection contains nothing. With UseSlices the document supplies the column range for the
// point's own line, and only columns are compared.
bool TxMarkupSelection::Contains(const Ref<IxMarkupPoint>& MarkupPoint, bool UseSlices) {
  const Ref<IxMarkupPoint> Min = getMPMin(), Max = getMPMax();
  if (!UseSlices)
    return TxMarkupPoint::CompareSignOnly(Min.get(), MarkupPoint.get()) <= 0 &&
           TxMarkupPoint::CompareSignOnly(MarkupPoint.get(), Max.get()) < 0;
  bool NewLine = false;
  const Ref<IxMarkupArea> A = _MarkupDocument->Slice(Min, Max, MarkupSelectionI32(MarkupPoint->getL()), NewLine);
  return MarkupPoint->getC() >= A->getMPMin()->getC() && MarkupPoint->getC() < A->getMPMax()->getC();
}

void TxMarkupSelection::Wipe(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                             const Ref<IxMarkupPoint>& NewMPMax) {
  const Int64 MinC = MPMin->getC(), MinL = MPMin->getL();
  const Int64 OldC = OldMPMax->getC(), OldL = OldMPMax->getL();
  const Int64 NewC = NewMPMax->getC(), NewL = NewMPMax->getL();
  auto Map = [&](Int64& C, Int64& L) {
    if (L < MinL) return;
    // Lines below the replaced range shift by the difference in line count and keep their column.
    if (L > OldL) {
      L += NewL - OldL;
      return;
    }
    // Only positions strictly before the start stay. One exactly at the start falls through to the
    // end of the new text, which is how a caret ends up behind what was inserted at its place.
    if (L == MinL && C < MinC) return;
    if (L == OldL && C > OldC) {
      C += NewC - OldC;
      L = NewL;
      return;
    }
    C = NewC;
    L = NewL;
  };
  Map(_C1, _L1);
  Map(_C2, _L2);
}

// Adapts columns when part of one line changes width from CMin..OldCMax to CMin..NewCMax. Columns
// behind the part shift, columns within it are scaled. With 5..9 becoming 5..13, column 12 moves
// to 16 and column 7 to 2 * 8 / 4 + 5 = 9. Other lines are not touched.
void TxMarkupSelection::Wipe(Integer Line, Integer CMin, Integer OldCMax, Integer NewCMax) {
  // The order of the ends is settled before either is mapped, because the first Map call already
  // changes _C1.
  const bool FirstIsEarlier = !(_L1 > _L2 || (_L1 == _L2 && _C1 > _C2));
  auto Map = [&](Int64& C, Int64 L, bool Earlier) {
    if (L != Line) return;
    const auto Cx = static_cast<Integer>(C);
    if (Cx < CMin) return;
    if (Cx > OldCMax) {
      C = Cx + NewCMax - OldCMax;
    } else if (OldCMax != CMin) {
      // The product is formed in Int64 so that long lines do not overflow it. Both borders are
      // kept: CMin maps to CMin and OldCMax to NewCMax.
      C = static_cast<Int64>(Cx - CMin) * (NewCMax - CMin) / (OldCMax - CMin) + CMin;
    } else {
      // An empty old part has no width to scale by. The earlier end stays before the insertion and
      // the later one goes behind it, so the selection encloses the new text. For an empty
      // selection the first point counts as the earlier.
      C = Earlier ? CMin : NewCMax;
    }
  };
  Map(_C1, _L1, FirstIsEarlier);
  Map(_C2, _L2, !FirstIsEarlier);
}

// Adapts columns after the leading text of consecutive lines, starting at Line, was exchanged.
// Source and Target hold the old and new prefix of each line, so their counts must match. With a
// prefix shrinking from 4 to 2 units, column 7 shifts to 5, while column 3 lies inside and is
// scaled to 2 * 2 / 4 + 1 = 2. Column 1 stays 1 when the old prefix is not empty.
void TxMarkupSelection::Wipe(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) {
  constexpr Integer AssertSameCount = 4420;
  yAssert(Source->getCount() == Target->getCount(), MarkupSelectionUnit, AssertSameCount);
  const std::vector<String> S = Strings(Source), T = Strings(Target);
  auto Map = [&](Int64& C, Int64 L) {
    if (L < Line || L >= Int64(Line) + Int64(S.size())) return;
    const auto K = static_cast<size_t>(L - Line);
    const auto s = static_cast<Int64>(S[K].size()), t = static_cast<Int64>(T[K].size());
    // An empty old prefix cannot be scaled: every position moves by the
    // inserted length then (the first branch).
    if (C > s) C = C + t - s;
    else C = (C - 1) * t / s + 1;
  };
  Map(_C1, _L1);
  Map(_C2, _L2);
}

// The snapshots belong to the document, so undo and redo through one selection act on the history
// shared by all its selections.
bool TxMarkupSelection::CanUndo() { return _MarkupDocument->getMarkupSnapshots()->CanExec(edUndo); }
void TxMarkupSelection::Undo(bool Block) { _MarkupDocument->getMarkupSnapshots()->Exec(edUndo, Block); }
bool TxMarkupSelection::UndoIsBlock() { return !_MarkupDocument->getMarkupSnapshots()->Peek(edUndo, 1); }
bool TxMarkupSelection::CanRedo() { return _MarkupDocument->getMarkupSnapshots()->CanExec(edRedo); }
void TxMarkupSelection::Redo(bool Block) { _MarkupDocument->getMarkupSnapshots()->Exec(edRedo, Block); }
bool TxMarkupSelection::RedoIsBlock() { return !_MarkupDocument->getMarkupSnapshots()->Peek(edRedo, 1); }

void TxMarkupSelection::LoadBinaryEvent(IxObject*) {
  // The reset comes before the handler, so that the handler does not see positions that refer to
  // the previous text. The other load events keep this order; saving and text changes leave the
  // position alone here.
  ResetToBegin();
  if (_OnLoadBinary) _OnLoadBinary(this);
}

void TxMarkupSelection::LoadBufferedInputStreamEvent(IxObject*, const Ref<IyURL>& UntitledURL) {
  ResetToBegin();
  if (_OnLoadBufferedInputStream) _OnLoadBufferedInputStream(this, UntitledURL);
}

void TxMarkupSelection::LoadTemplateEvent(IxObject*, const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                                          TyXMLFormattingOptions StartXMLFormattingOptions,
                                          TyXMLLayoutOptions StartXMLLayoutOptions, bool UseStartPoint) {
  ResetToBegin();
  if (_OnLoadTemplate)
    _OnLoadTemplate(this, UntitledURL, Check, Format, StartXMLFormattingOptions, StartXMLLayoutOptions, UseStartPoint);
}

void TxMarkupSelection::LoadTextEvent(IxObject*) {
  ResetToBegin();
  if (_OnLoadText) _OnLoadText(this);
}

void TxMarkupSelection::LoadURLEvent(IxObject*) {
  ResetToBegin();
  if (_OnLoadURL) _OnLoadURL(this);
}

void TxMarkupSelection::SaveEvent(IxObject*) {
  if (_OnSave) _OnSave(this);
}

void TxMarkupSelection::BeforeTextEvent(IxObject*, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax) {
  if (_OnBeforeText) _OnBeforeText(this, MPMin, MPMax);
}

void TxMarkupSelection::TextEvent(IxObject*, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                                  const Ref<IxMarkupPoint>& NewMPMax, Int64 OldRowCount) {
  if (_OnText) _OnText(this, MPMin, OldMPMax, NewMPMax, OldRowCount);
}

void TxMarkupSelection::MoveToEvent(IxObject*, const Ref<IxMarkupPoint>& OldMarkupPoint1,
                                    const Ref<IxMarkupPoint>& OldMarkupPoint2,
                                    const Ref<IxMarkupPoint>& NewMarkupPoint1,
                                    const Ref<IxMarkupPoint>& NewMarkupPoint2) {
  if (_OnMoveTo) _OnMoveTo(this, OldMarkupPoint1, OldMarkupPoint2, NewMarkupPoint1, NewMarkupPoint2);
}

Ref<IxMarkupSelectionSnapshot> TxMarkupSelection::getSnapshot() {
  return New<TxMarkupSelectionSnapshot>(this, MarkupSelectionI32(_C1), MarkupSelectionI32(_L1), MarkupSelectionI32(_C2),
                                        MarkupSelectionI32(_L2));
}

// Unlike MoveTo, this neither adjusts the points nor compares them with the current ones. The
// snapshot must therefore match the text present at this moment, and the move event is raised even
// if the position stays the same.
void TxMarkupSelection::setSnapshot(const Ref<IxMarkupSelectionSnapshot>& Snapshot) {
  const Ref<IxMarkupPoint> Old1 = getMarkupPoint1(), Old2 = getMarkupPoint2();
  const Ref<IxMarkupPoint> P1 = Snapshot->getMarkupPoint1(), P2 = Snapshot->getMarkupPoint2();
  _C1 = P1->getC();
  _L1 = P1->getL();
  _C2 = P2->getC();
  _L2 = P2->getL();
  MoveToEvent(this, Old1, Old2, getMarkupPoint1(), getMarkupPoint2());
}

// Points take the column first, then the line. The point is made from the current fields, so
// callers that need an old position must fetch it before changing them.
Ref<IxMarkupPoint> TxMarkupSelection::getMarkupPoint1() {
  return _MarkupDocument->CreateMarkupPoint(MarkupSelectionI32(_C1), MarkupSelectionI32(_L1));
}
Ref<IxMarkupPoint> TxMarkupSelection::getMarkupPoint2() {
  return _MarkupDocument->CreateMarkupPoint(MarkupSelectionI32(_C2), MarkupSelectionI32(_L2));
}
Ref<IxMarkupPoint> TxMarkupSelection::getMPMin() { return TxMarkupPoint::Min(getMarkupPoint1(), getMarkupPoint2()); }
Ref<IxMarkupPoint> TxMarkupSelection::getMPMax() { return TxMarkupPoint::Max(getMarkupPoint1(), getMarkupPoint2()); }

// Columns go into the horizontal and lines into the vertical members. The ends are not sorted:
// with the caret behind the other end, the rectangle is inverted.
TRect TxMarkupSelection::getRect32() {
  return TRect{MarkupSelectionI32(_C1), MarkupSelectionI32(_L1), MarkupSelectionI32(_C2), MarkupSelectionI32(_L2)};
}

Ref<IyFIFO> TxMarkupSelection::getFIFO() { return _MarkupDocument->getFIFO(getMarkupPoint1(), getMarkupPoint2()); }

bool TxMarkupSelection::getIsChar(Char Ch) {
  // The distance is tested first, so a long selection is refused without building its text.
  return TxMarkupPoint::Compare(getMPMax().get(), getMPMin().get()) == 1 && getText() == String(1, Ch);
}

bool TxMarkupSelection::getIsEmpty() { return _C1 == _C2 && _L1 == _L2; }

Int64 TxMarkupSelection::getLineCount() { return std::max(_L1, _L2) - std::min(_L1, _L2) + 1; }

bool TxMarkupSelection::getIsWhitespace() {
  return _MarkupDocument->getIsWhitespace(getMarkupPoint1(), getMarkupPoint2());
}

String TxMarkupSelection::getText() {
  // Several lines need the document to join them; a single line can be cut straight from its
  // record.
  if (_L1 != _L2) return _MarkupDocument->getTextInterval(getMarkupPoint1(), getMarkupPoint2())->getText();
  return getText__NO_NEWLINE__();
}

// Expects both ends on the same line, as only the first point's line is read. The ends may be in
// either order: columns 6 and 3 give three units starting at column 3.
String TxMarkupSelection::getText__NO_NEWLINE__() {
  const Ref<IxTextListRD> T = _MarkupDocument->getTextList();
  constexpr Integer AssertLine = 102;
  yAssert(_L1 >= 1 && _L1 <= T->getCount(), MarkupSelectionUnit, AssertLine);
  const TyTextUTF16& Text = T->getItems(MarkupSelectionI32(_L1))->TextUTF16;
  const Int64 From = std::min(_C1, _C2);
  constexpr Integer AssertColumn = 103;
  // One past the last unit is a valid start, since the caret may stand behind the end of the line.
  yAssert(From >= 1 && From <= Text.Count + 1, MarkupSelectionUnit, AssertColumn);
  return Text.getMiddOfText(MarkupSelectionI32(From), MarkupSelectionI32(std::max(_C1, _C2) - From));
}

namespace {

// Whether a text is one line: a typed character or a paste without a line
// break (and without a zero unit, which the loader refuses) is a list's one
// line; the loader's decoding and newline counts are for longer texts.
bool IsOneLine(StringView Text) {
  // An empty text passes as well, so clearing a selection inserts one empty line and needs no
  // loader.
  return std::none_of(Text.begin(), Text.end(), [](Char C) { return C == u'\n' || C == u'\r' || C == 0; });
}

}  // namespace

void TxMarkupSelection::setText(StringView Text) {
  const Ref<TxTextList> L = New<TxTextList>();
  if (IsOneLine(Text)) L->InsertBefore(1, Text);
  else L->setText(Text);
  ReplaceByLines(L);
}

// Takes over the string so that a long text can be moved into the loader instead of copied.
// One-line texts go the short way through setText.
void TxMarkupSelection::setTextTaking(String&& Text) {
  if (IsOneLine(Text)) return setText(Text);
  const Ref<TxTextList> L = New<TxTextList>();
  // The loader numbers the new lines from the document's own ID source, so
  // that the replacement keeps their IDs instead of numbering millions of
  // records again. The list leaves with no source: the undo record keeps
  // it, and the source is bound to the document.
  const TxCreateUniqueIDEvent IDs = _MarkupDocument->getTextList()->getOnCreateUniqueID();
  L->setOnCreateUniqueID(IDs);
  // The destructor removes the source on every way out, including an exception during loading or
  // replacing. Drop is declared after L, so the list still exists when it runs.
  struct TyDropSource {
    TxTextList& List;
    ~TyDropSource() { List.setOnCreateUniqueID(nullptr); }
  } Drop{*L};
  String NL;
  L->LoadFromString__PARALLEL__(std::move(Text), NL);
  ReplaceByLines(L);
}

// A document limited to one line gets the surplus cut off before the replacement: a list of 4
// lines is trimmed by 3.
void TxMarkupSelection::ReplaceByLines(const Ref<TxTextList>& L) {
  if (_MarkupDocument->getIsSingleLineOnly() && L->getCount() > 1) L->Trim(static_cast<Integer>(L->getCount() - 1));
  _MarkupDocument->setTextIntervalTaking(getMarkupPoint1(), getMarkupPoint2(), Ref<IxTextListRD>(L));
}

// The text becomes one line without a search for line breaks, so the caller must make sure it has
// none.
void TxMarkupSelection::setText__NO_NEWLINE__(StringView Text__NO_NEWLINE__) {
  const Ref<TxTextList> L = New<TxTextList>();
  L->InsertBefore(1, Text__NO_NEWLINE__);
  _MarkupDocument->setTextInterval(getMarkupPoint1(), getMarkupPoint2(), Ref<IxTextListRD>(L));
}

// Counts the rest of the first line, two units for its line break, the lines between, and the part
// of the last line before the end. With 10 units on the first line, a start at column 8 and an end
// at column 4 of the next line, this is 3 + 2 + 3 = 8.
Int64 TxMarkupSelection::getTextCount() {
  const Ref<IxMarkupPoint> Min = getMPMin(), Max = getMPMax();
  if (getIsSingleLine()) return Max->getC() - Min->getC();
  const Int64 MinL = Min->getL(), MaxL = Max->getL();
  Int64 Count = _MarkupDocument->getCharCount(MarkupSelectionI32(MinL)) - Min->getC() + 1 + 2;
  // Adjacent lines have nothing between them, and the range from MinL + 1 to MaxL - 1 would run
  // backwards.
  if (MaxL - MinL > 1)
    Count += _MarkupDocument->getTextList()->getTextItems()->getTextCount(MarkupSelectionI32(MinL + 1),
                                                                          MarkupSelectionI32(MaxL - 1));
  return Count + Max->getC() - 1;
}

// --- Selection list ------------------------------------------------------------

bool TxMarkupSelections::Find(IxMarkupSelection* MarkupSelection, Integer& Where) {
  // Positions count from 1, as the list's users see them.
  const auto It = std::lower_bound(_MarkupSelections.begin(), _MarkupSelections.end(), MarkupSelection,
                                   [](IxMarkupSelection* A, IxMarkupSelection* B) {
                                     // Compared as integers, because the language leaves the order
                                     // of pointers to unrelated objects unspecified with a plain
                                     // less-than, and the binary search needs a consistent one.
                                     return reinterpret_cast<uintptr_t>(A) < reinterpret_cast<uintptr_t>(B);
                                   });
  // Where is filled in on a miss too, and is then the place to insert at: behind three smaller
  // entries it is 4. Attach and Detach subtract 1 to get the vector index.
  Where = static_cast<Integer>(It - _MarkupSelections.begin()) + 1;
  return It != _MarkupSelections.end() && *It == MarkupSelection;
}

void TxMarkupSelections::Attach(IxMarkupSelection* MarkupSelection) {
  Integer Where = 0;
  constexpr Integer AssertNotAdded = 5222;
  // Find also fills Where inside the check, so the call cannot be dropped without losing the
  // insert position. A second registration is refused, as it would notify the selection twice.
  yAssert(!Find(MarkupSelection, Where), MarkupSelectionUnit, AssertNotAdded);
  _MarkupSelections.insert(_MarkupSelections.begin() + (Where - 1), MarkupSelection);
}

void TxMarkupSelections::Detach(IxMarkupSelection* MarkupSelection) {
  Integer Where = 0;
  constexpr Integer AssertAdded = 5237;
  yAssert(Find(MarkupSelection, Where), MarkupSelectionUnit, AssertAdded);
  _MarkupSelections.erase(_MarkupSelections.begin() + (Where - 1));
}

template <class F>
void TxMarkupSelections::ForEach(F&& Fn) {
  // A called selection may attach or detach others, which would invalidate iterators, hence the
  // index. The count taken beforehand keeps the loop from growing with new entries, and the second
  // test ends it when the list has become shorter.
  const size_t Count = _MarkupSelections.size();
  for (size_t K = 0; K < Count && K < _MarkupSelections.size(); ++K) Fn(_MarkupSelections[K]);
}

void TxMarkupSelections::Snap() {
  const Ref<IxMarkupSnapshots> Tape = _MarkupDocumentPtr->getMarkupSnapshots();
  // Every selection puts its position on the document's tape. setSnapshots later finds the
  // selection for a snapshot by its GUID.
  ForEach([&](IxMarkupSelection* S) { Tape->Push(Ref<IxMarkupSnapshot>(S->getSnapshot())); });
}

void TxMarkupSelections::Wipe(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                              const Ref<IxMarkupPoint>& NewMPMax) {
  ForEach([&](IxMarkupSelection* S) { S->Wipe(MPMin, OldMPMax, NewMPMax); });
}

void TxMarkupSelections::Wipe(Integer Line, Integer CMin, Integer OldCMax, Integer NewCMax) {
  ForEach([&](IxMarkupSelection* S) { S->Wipe(Line, CMin, OldCMax, NewCMax); });
}

void TxMarkupSelections::Wipe(Integer Line, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) {
  ForEach([&](IxMarkupSelection* S) { S->Wipe(Line, Source, Target); });
}

void TxMarkupSelections::LoadBinaryEvent(IxObject*) {
  // The list passes itself as the sender, but a selection ignores that argument and gives itself
  // to its handler.
  ForEach([&](IxMarkupSelection* S) { S->LoadBinaryEvent(this); });
}

void TxMarkupSelections::LoadBufferedInputStreamEvent(IxObject*, const Ref<IyURL>& UntitledURL) {
  ForEach([&](IxMarkupSelection* S) { S->LoadBufferedInputStreamEvent(this, UntitledURL); });
}

void TxMarkupSelections::LoadTemplateEvent(IxObject*, const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                                           TyXMLFormattingOptions StartXMLFormattingOptions,
                                           TyXMLLayoutOptions StartXMLLayoutOptions, bool UseStartPoint) {
  ForEach([&](IxMarkupSelection* S) {
    S->LoadTemplateEvent(this, UntitledURL, Check, Format, StartXMLFormattingOptions, StartXMLLayoutOptions,
                         UseStartPoint);
  });
}

void TxMarkupSelections::LoadTextEvent(IxObject*) {
  ForEach([&](IxMarkupSelection* S) { S->LoadTextEvent(this); });
}

void TxMarkupSelections::LoadURLEvent(IxObject*) {
  ForEach([&](IxMarkupSelection* S) { S->LoadURLEvent(this); });
}

void TxMarkupSelections::SaveEvent(IxObject*) {
  ForEach([&](IxMarkupSelection* S) { S->SaveEvent(this); });
}

void TxMarkupSelections::BeforeTextEvent(IxObject*, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& MPMax) {
  ForEach([&](IxMarkupSelection* S) { S->BeforeTextEvent(this, MPMin, MPMax); });
}

void TxMarkupSelections::TextEvent(IxObject*, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                                   const Ref<IxMarkupPoint>& NewMPMax, Integer OldRowCount) {
  ForEach([&](IxMarkupSelection* S) { S->TextEvent(this, MPMin, OldMPMax, NewMPMax, OldRowCount); });
}

Ref<IxMarkupSelection> TxMarkupSelections::getSelections(const Ref<IyGUID>& GUID) {
  // The list is sorted by address, so a GUID needs a pass over all entries. An unknown one gives
  // null.
  for (IxMarkupSelection* S : _MarkupSelections)
    if (S->getGUID()->IsSameAsObject(Ref<IyObject>(GUID))) return Ref<IxMarkupSelection>(S);
  return nullptr;
}

Ref<IxMarkupSelectionSnapshot> TxMarkupSelections::getSnapshots(const Ref<IyGUID>&) { ShouldNeverHappen(); }

void TxMarkupSelections::setSnapshots(const Ref<IyGUID>& GUID, const Ref<IxMarkupSelectionSnapshot>& Snapshot) {
  // A snapshot may outlive its selection; without a match it is ignored.
  if (const Ref<IxMarkupSelection> S = getSelections(GUID)) S->setSnapshot(Snapshot);
}

// --- Markers -------------------------------------------------------------------

void TxMarkupMarker::MoveToBeginOfDocument() {
  const Ref<IxMarkupDocument> D = _MarkupSelection->getMarkupDocument();
  _MarkupSelection->MoveTo(D->CreateMarkupPoint(1, 1), D->CreateMarkupPoint(1, 1));
}

Int64 TxMarkupMarker::CompareToObject(const Ref<IyObject>& O) {
  try {
    const Ref<IxMarkupMarker> M = QueryOrRaise<IxMarkupMarker>(O);
    const Ref<IxMarkupPoint> Min = getMPMin(), Max = getMPMax(), OMin = M->getMPMin(), OMax = M->getMPMax();
    if (Int64 D = Min->getL() - OMin->getL()) return D;
    if (Int64 D = Min->getC() - OMin->getC()) return D;
    if (Int64 D = Max->getL() - OMax->getL()) return D;
    if (Int64 D = Max->getC() - OMax->getC()) return D;
    // A marker without an error is compared as if its reason were empty.
    const String R1 = _XMLErr ? _XMLErr->getReason() : String();
    const Ref<IyXMLErr> E2 = M->getXMLErr();
    const String R2 = E2 ? E2->getReason() : String();
    if (const int D = R1.compare(R2)) return D < 0 ? -1 : 1;
    return getGUID()->CompareToObject(Ref<IyObject>(M->getGUID()));
  } catch (...) {
    // An object that is not a marker makes QueryOrRaise throw, and the general object comparison
    // decides instead.
    return CyObject::CompareToObject(O);
  }
}

TxMarkupMarkers::~TxMarkupMarkers() {
  BestEffort([&] { DestroyAllMarkers(); });
}

void TxMarkupMarkers::Insert(const Ref<IxMarkupMarker>& Marker) {
  size_t Lo = 0, Hi = _Markers.size();
  while (Lo < Hi) {
    const size_t Mid = (Lo + Hi) / 2;
    const Int64 C = Marker->CompareToObject(Ref<IyObject>(_Markers[Mid]));
    // Equal means already present, so inserting the same marker again changes nothing.
    if (C == 0) return;
    if (C < 0) Hi = Mid;
    else Lo = Mid + 1;
  }
  _Markers.insert(_Markers.begin() + static_cast<std::ptrdiff_t>(Lo), Marker);
}

Ref<IxMarkupMarker> TxMarkupMarkers::CreateMarker(Integer C1, Integer L1, Integer C2, Integer L2, bool Visible,
                                                  const Ref<IyXMLErr>& XMLErr) {
  IxMarkupDocument* D = _MarkupDocumentPtr;
  // The ends are fitted to the existing text first. The marker then gets a selection of its own,
  // which is registered with the document and so follows later edits through Wipe.
  const Ref<IxMarkupPoint> P1 = D->Adjust(D->CreateMarkupPoint(C1, L1), false, false);
  const Ref<IxMarkupPoint> P2 = D->Adjust(D->CreateMarkupPoint(C2, L2), false, false);
  const Ref<IxMarkupMarker> M = New<TxMarkupMarker>(D->CreateMarkupSelection(P1, P2), Visible, XMLErr);
  Insert(M);
  // Raised after the insertion, so a handler already finds the new marker in the list.
  if (_OnChange) _OnChange(this);
  return M;
}

void TxMarkupMarkers::DestroyAllMarkers() {
  _Markers.clear();
  if (_OnChange) _OnChange(this);
}

Ref<IxMarkupMarker> TxMarkupMarkers::getMarkersByIndex(Integer Index) {
  constexpr Integer AssertIndex = 104;
  yAssert(Index >= 1 && Index <= getCount(), MarkupSelectionUnit, AssertIndex);
  return _Markers[static_cast<size_t>(Index - 1)];
}

// Finds the visible marker nearest to P. Markers ending before P are passed over, remembering the
// last; the first one that ends at or behind P is then weighed against it. If P lies inside that
// marker, its distance is zero or negative and it wins. Null is returned when no marker is
// visible.
Ref<IxMarkupMarker> TxMarkupMarkers::getHotMarker(const Ref<IxMarkupPoint>& P) {
  Ref<IxMarkupMarker> Prev;
  for (const Ref<IxMarkupMarker>& M : _Markers) {
    if (!M->getVisible()) continue;
    if (TxMarkupPoint::Compare(P.get(), M->getMPMax().get()) > 0) {
      Prev = M;
      continue;
    }
    if (!Prev) return M;
    const Ref<IxMarkupPoint> PrevMax = Prev->getMPMax(), MMin = M->getMPMin();
    auto DPrev = static_cast<Integer>(P->getL() - PrevMax->getL());
    auto DM = static_cast<Integer>(MMin->getL() - P->getL());
    // Columns decide only when both neighbours are on P's line. With P at column 20, a previous
    // end at 17 and a next start at 28, 3 is less than 8 and the previous marker wins. A tie goes
    // to the next one.
    if (DPrev == 0 && DM == 0) {
      DPrev = static_cast<Integer>(P->getC() - PrevMax->getC());
      DM = static_cast<Integer>(MMin->getC() - P->getC());
    }
    return DPrev < DM ? Prev : M;
  }
  // No visible marker reaches P, so the last one before it is the nearest.
  return Prev;
}

Ref<IxMarkupMarker> TxMarkupMarkers::getMarkers(const Ref<IyGUID>& GUID) {
  for (const Ref<IxMarkupMarker>& M : _Markers)
    if (M->getGUID()->IsSameAsObject(Ref<IyObject>(GUID))) return M;
  return nullptr;
}
