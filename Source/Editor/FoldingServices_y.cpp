#include "Editor/FoldingServices_y.h"

#include <algorithm>
#include <vector>

#include "Editor/Editor_xT.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/WrapValues_y.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

constexpr TxEditorBlockUpdates FoldingBlockText = BlockUpdates({TxEditorBlockUpdate::BlockUpdateText});

Integer FoldingI32(Int64 V) { return static_cast<Integer>(V); }

Ref<IxTextList> FoldingTextList(TxEditor& Editor) {
  return QueryOrRaise<IxTextList>(Editor.getMarkupDocument()->getTextList());
}

}  // namespace

Integer CyFoldingService::LineCount() { return FoldingI32(_Editor.TextListHeld().getCount()); }

PxItem CyFoldingService::Item(Integer L) { return _Editor.TextItemsHeld().getItems(L); }

Ref<IyXMLFront> CyFoldingService::Front() {
  Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) Parser = New<TxXMLParser>();
  if (!_Front || Parser != _FrontParser) {
    _FrontParser = Parser;
    _Front = New<CyXMLFront>(Parser);
  }
  return _Front;
}

// --- Questions ---------------------------------------------------------------------

bool CyFoldingService::getLineIsFoldable(Integer L) {
  if (L < 1 || L >= LineCount()) return false;
  _Editor.EnsureScanned(L + 1);
  const PxItem I = Item(L);
  // A record not yet scanned has DeltaMin 99 and counts as not foldable.
  const Integer D = I->Delta - I->DeltaMin;
  if (D <= 0) return false;
  if (D > 1) return true;
  return static_cast<Integer>(Item(L + 1)->StackG & XMLParserGroupCode) != XMLParserGroup::TEXT;
}

bool CyFoldingService::getLineIsFolded(Integer L) { return L >= 1 && L <= LineCount() && Item(L)->FoldCount > 0; }

bool CyFoldingService::getLineIsVisible(Integer L) { return L >= 1 && L <= LineCount() && Item(L)->RowCount > 0; }

CyFoldingService::TyFoldEnd CyFoldingService::SearchFoldEnd(Integer L) {
  const Integer Count = LineCount();
  Integer Depth = Item(L)->Delta - Item(L)->DeltaMin;
  // A pending scan is brought along in stretches that double, so that a
  // short fold scans little and a long one few times.
  Integer Scanned = L, Stretch = 256;
  for (Integer E = L + 1; E < Count; ++E) {
    if (E > Scanned) {
      Scanned = FoldingI32(std::min<Int64>(Int64(E) + Stretch, Count));
      Stretch = FoldingI32(std::min<Int64>(Int64(Stretch) * 2, 1 << 24));
      _Editor.EnsureScanned(Scanned);
    }
    const PxItem I = Item(E);
    if (Depth + I->DeltaMin < 1) return {E, Depth, true};
    Depth += I->Delta;
  }
  return {Count, Depth, false};
}

Integer CyFoldingService::LeftoverPosition(Integer E, Integer Depth) {
  String PlusMinus;
  Ref<IyFastIntegerList> Chars, Lines, Types;
  Ref<IyFastBooleanList> Missings, Values;
  Ref<IyFastStringList> Names;
  Front()->GetLPlusMinusRPlusMinus(Item(E), E == LineCount(), E, PlusMinus, Chars, Lines, Missings, Names, Types,
                                   Values);
  for (size_t I = 0; I < PlusMinus.size(); ++I) {
    if (PlusMinus[I] == u'+') {
      ++Depth;
    } else if (PlusMinus[I] == u'-' && --Depth == 0) {
      return I == 0 ? 1 : Chars->getValues(FoldingI32(I) - 1);
    }
  }
  return 0;
}

Integer CyFoldingService::GetFoldEnd(Integer L) { return getLineIsFoldable(L) ? SearchFoldEnd(L).End : -1; }

bool CyFoldingService::GetFoldLeftover(Integer L, String& Leftover) {
  Leftover.clear();
  if (!getLineIsFoldable(L)) return false;
  const TyFoldEnd F = SearchFoldEnd(L);
  if (!F.Found) return false;
  const Integer At = LeftoverPosition(F.End, F.Depth);
  if (At <= 0) return false;
  Leftover = Item(F.End)->TextUTF16.getTailOfText(std::min(At, Item(F.End)->TextUTF16.Count + 1));
  return true;
}

String FoldedLeftoverText(TxEditor& Editor, Integer L) {
  const Ref<IxTextItems> Items = Editor.getTextItems();
  const Int64 Count = Items->getCount();
  if (L < 1 || L > Count) return String();
  const PxItem Head = Items->getItems(L);
  const Int64 E = Int64(L) + Head->FoldCount;
  if (Head->FoldCount <= 0 || Head->FoldLeftover <= 0 || E > Count) return String();
  const TyTextUTF16& T = Items->getItems(FoldingI32(E))->TextUTF16;
  return T.getTailOfText(std::min(Head->FoldLeftover, T.Count + 1));
}

bool CyFoldingService::getCanExecute(TyFoldingOperation Operation, TyFoldingSelection Selection,
                                     const Ref<IxMarkupPoint>& MarkupPoint) {
  const Ref<IyFiletype> F = _Editor.getMarkupDocument()->getFiletype();
  if (!F || F->getID() != idXML) return false;
  if (Selection == TyFoldingSelection::fsAll) return true;
  if (!MarkupPoint) return false;
  const Integer L = FoldingI32(MarkupPoint->getLine());
  if (!getLineIsFoldable(L)) return false;
  return (Operation == TyFoldingOperation::foFoldDeep) != getLineIsFolded(L);
}

Ref<IyFastIntegerClub> CyFoldingService::GetFoldLines(const Ref<IxMarkupPoint>& MarkupPoint) {
  const Ref<IyFastIntegerClub> Club = New<CyFastIntegerClub>();
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!MarkupPoint || !Parser) return Club;
  Ref<IxXMLNode> Root, Current;
  New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), FoldingI32(MarkupPoint->getLinepos()),
                          FoldingI32(MarkupPoint->getLine()))
      ->GetAxisAncestorsWithCurrent(false, hiBrief, tiNone, Root, Current);
  // Root holds the chain; the parent links hold no reference.
  for (Ref<IxXMLNode> N = Current; N; N = N->getParent()) {
    Integer L = N->getLHead();
    if (L < 1) L = N->getCaseLHead(hitStructureOpenTag);
    if (L >= 1) Club->setIsMember(L, true);
  }
  return Club;
}

bool CyFoldingService::GetFoldCurrent(const Ref<IyFastIntegerClub>& FoldLines, bool MustBeUnfolded,
                                      Integer& FoldCurrentBegin, Integer& FoldCurrentEnd) {
  FoldCurrentBegin = FoldCurrentEnd = -1;
  if (!FoldLines) return false;
  for (Integer I = FoldLines->getCount() - 1; I >= 0; --I) {
    const Integer L = FoldLines->getValues(I);
    if (!getLineIsFoldable(L) || (MustBeUnfolded && getLineIsFolded(L))) continue;
    FoldCurrentBegin = L;
    FoldCurrentEnd = GetFoldEnd(L);
    return true;
  }
  return false;
}

// --- Folding and unfolding -----------------------------------------------------

void CyFoldingService::FoldLine(Integer L) {
  if (!getLineIsFoldable(L) || getLineIsFolded(L)) return;
  // An element that never closes folds to the last line all the same.
  const TyFoldEnd F = SearchFoldEnd(L);
  const PxItem Head = Item(L);
  Head->FoldCount = F.End - L;
  Head->FoldLeftover = LeftoverPosition(F.End, F.Depth);
  const Ref<IxTextList> T = FoldingTextList(_Editor);
  const Int64 Anchor = T->getAnchorLine();
  Int64 Total = T->getTotalRowCount(), AnchorRows = T->getAnchorRowCount();
  for (Integer I = L + 1; I <= F.End; ++I) {
    const PxItem R = Item(I);
    Total -= R->RowCount;
    if (I < Anchor) AnchorRows -= R->RowCount;
    R->RowCount = 0;
  }
  T->setTotalRowCount(Total);
  T->setAnchorRowCount(AnchorRows);
  MoveSelectionOutOfFoldedLines();
  Update();
}

void CyFoldingService::UnfoldLineNoUpdate(Integer L) {
  // A line still marked folded opens even when its text no longer makes it
  // foldable: otherwise its lines would stay hidden for good.
  if (!getLineIsFolded(L)) return;
  TyCanvasPaintGuard Bracket(_Editor.getCanvas());
  const Ref<IxTextList> T = FoldingTextList(_Editor);
  const PxItem Head = Item(L);
  const Integer End = FoldingI32(std::min<Int64>(Int64(L) + Head->FoldCount, LineCount()));
  const bool Wrap = (_Editor.getTextOptions() & TextOptionBit(TxTextOption::toTextWrap)) != 0;
  for (Integer I = L + 1; I <= End;) {
    const PxItem R = Item(I);
    const Integer Skip = std::max<Integer>(R->FoldCount, 0) + 1;
    if (R->RowCount == 0) {
      R->RowCount = 1;
      T->setTotalRowCount(T->getTotalRowCount() + 1);
      if (I < T->getAnchorLine()) T->setAnchorRowCount(T->getAnchorRowCount() + 1);
      if (Wrap) _Editor.CalcRowCount__TWENTY__SLOW__(I);
    }
    // A nested folded block stays hidden.
    I = FoldingI32(std::min<Int64>(Int64(I) + Skip, Int64(End) + 1));
  }
  Head->FoldCount = 0;
  Head->FoldLeftover = 0;
}

bool CyFoldingService::SetHidden(Integer I, bool Hidden) {
  const PxItem R = Item(I);
  if ((R->RowCount == 0) == Hidden) return false;
  const Ref<IxTextList> T = FoldingTextList(_Editor);
  const Integer Rows = Hidden ? -R->RowCount : 1;
  R->RowCount = Hidden ? 0 : 1;
  T->setTotalRowCount(T->getTotalRowCount() + Rows);
  if (I < T->getAnchorLine()) T->setAnchorRowCount(T->getAnchorRowCount() + Rows);
  if (!Hidden && (_Editor.getTextOptions() & TextOptionBit(TxTextOption::toTextWrap)))
    _Editor.CalcRowCount__TWENTY__SLOW__(I);
  return true;
}

void CyFoldingService::LinesReplaced(Integer LMin, Integer OldLMax, Integer NewLMax) {
  const Integer Count = LineCount();
  const Integer Delta = NewLMax - OldLMax;
  // Records changed in place keep their rows and folds.
  if (Delta == 0 || LMin < 1 || LMin > Count) return;
  // The folds holding LMin: its own and those of the folded lines met on
  // the way up over hidden lines; V is the visible line reached.
  Integer V = LMin;
  std::vector<Integer> Heads;
  for (;; --V) {
    if (getLineIsFolded(V) && Int64(V) + Item(V)->FoldCount >= LMin) Heads.push_back(V);
    // LMin itself is a record the edit made, shown whatever it replaced.
    if (V == 1 || (V < LMin && Item(V)->RowCount > 0)) break;
  }
  for (const Integer H : Heads) {
    const PxItem R = Item(H);
    const Int64 E = Int64(H) + R->FoldCount;
    const Int64 NewE = E > OldLMax ? E + Delta : std::min<Int64>(E, NewLMax);
    R->FoldCount = FoldingI32(std::clamp<Int64>(NewE - H, 0, Count - H));
    // A last line the edit replaced no longer holds the leftover.
    if (R->FoldCount == 0 || (E >= LMin && E <= OldLMax)) R->FoldLeftover = 0;
  }
  // From V on, every line a fold holds is hidden and every other one shown:
  // up to the end of the edit and of the folds met, and on over hidden lines
  // whose fold the edit removed.
  bool Changed = !Heads.empty();
  Int64 CoverEnd = V;
  for (Integer I = V; I <= Count; ++I) {
    if (I > NewLMax && I > CoverEnd && Item(I)->RowCount > 0) break;
    if (I > V) Changed = SetHidden(I, I <= CoverEnd) || Changed;
    if (getLineIsFolded(I)) CoverEnd = std::max<Int64>(CoverEnd, Int64(I) + Item(I)->FoldCount);
  }
  if (Changed) Update();
}

void CyFoldingService::UnfoldLine(Integer L) {
  if (!getLineIsFolded(L)) return;
  UnfoldLineNoUpdate(L);
  Update();
}

void CyFoldingService::ToggleLine(Integer L) {
  if (getLineIsFolded(L)) UnfoldLine(L);
  else FoldLine(L);
}

void CyFoldingService::MoveSelectionOutOfFoldedLines() {
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  Integer C1 = FoldingI32(S->getMarkupPoint1()->getLinepos()), L1 = FoldingI32(S->getMarkupPoint1()->getLine());
  Integer C2 = FoldingI32(S->getMarkupPoint2()->getLinepos()), L2 = FoldingI32(S->getMarkupPoint2()->getLine());
  // Line 1 is never hidden by a fold; should an edit have moved a hidden
  // record there, the walk stops at it instead of failing.
  auto MoveUp = [this](Integer& C, Integer& L) {
    if (L < 1 || L > LineCount() || Item(L)->RowCount > 0) return false;
    while (L > 1 && Item(L)->RowCount == 0) --L;
    C = Item(L)->TextUTF16.Count + 1;
    return true;
  };
  const bool Moved1 = MoveUp(C1, L1);
  const bool Moved2 = MoveUp(C2, L2);
  if (Moved1 || Moved2) _Editor.Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {C1, L1, C2, L2}));
}

void CyFoldingService::UnfoldLinesContainingSelection(bool DuringEdit) {
  std::vector<Integer> Noted;
  const Integer Count = LineCount();
  for (const Int64 P : {Int64(_Editor.getLine()), Int64(_Editor.getLine2())}) {
    if (P < 1 || P > Count) continue;
    const Integer L = FoldingI32(P);
    Integer I = L;
    // Only the folds that hold line L: a folded sibling passed on the way
    // up stays closed.
    auto Holds = [&](Integer H) { return getLineIsFolded(H) && Int64(H) + Item(H)->FoldCount >= L; };
    while (I > 1 && Item(I)->RowCount == 0) {
      --I;
      if (Holds(I)) Noted.push_back(I);
    }
    if (DuringEdit && I == L && getLineIsFolded(I)) Noted.push_back(I);
  }
  if (Noted.empty()) return;
  std::sort(Noted.begin(), Noted.end());
  Noted.erase(std::unique(Noted.begin(), Noted.end()), Noted.end());
  {
    TyEditorBlockGuard Block(_Editor, FoldingBlockText);
    for (const Integer L : Noted) UnfoldLineNoUpdate(L);
  }
  Update();
}

void CyFoldingService::Update() {
  // Inside a text block its end updates the scroll bars and the caret.
  if (_Editor.getBlockUpdateDepth(TxEditorBlockUpdate::BlockUpdateText) == 0) {
    _Editor.UpdateVisualScrollBars(nullptr);
    _Editor.UpdateVisualCaret();
  }
  _Editor.Invalidate();
}

void CyFoldingService::Execute(TyFoldingOperation Operation, TyFoldingSelection Selection,
                               const Ref<IxMarkupPoint>& MarkupPoint) {
  if (!getCanExecute(Operation, Selection, MarkupPoint)) return;
  const bool Fold = Operation == TyFoldingOperation::foFoldDeep;
  if (Selection == TyFoldingSelection::fsAll) {
    const Integer Count = LineCount();
    // Nothing folded: unfold all changes nothing, not even the view.
    if (!Fold) {
      Integer L = 1;
      while (L <= Count && Item(L)->FoldCount <= 0) ++L;
      if (L > Count) return;
    }
    {
      TyEditorBlockGuard Block(_Editor, FoldingBlockText);
      if (Fold) {
        // The root element's line (or the nearest foldable line above it)
        // stays open; without one everything is folded.
        const Ref<IyXMLFootprint> X = _Editor.getMarkupDocument()->getFiletype()->getAsXML();
        Integer R = std::min(X ? X->getRootElementLine() : -1, Count);
        while (R >= 1 && !getLineIsFoldable(R)) --R;
        for (Integer L = 1; L <= Count; ++L)
          if (L != R) FoldLine(L);
      } else {
        for (Integer L = 1; L <= Count; ++L) UnfoldLineNoUpdate(L);
      }
    }
    if (Fold) {
      const Ref<IxTextList> T = FoldingTextList(_Editor);
      T->setAnchorLine(1);
      T->setAnchorRowCount(0);
    }
    Update();
    return;
  }
  Integer Begin = -1, End = -1;
  if (!GetFoldCurrent(GetFoldLines(MarkupPoint), Fold, Begin, End)) return;
  {
    TyEditorBlockGuard Block(_Editor, FoldingBlockText);
    for (Integer L = Begin; L <= End; ++L) {
      if (Fold) FoldLine(L);
      else UnfoldLineNoUpdate(L);
    }
  }
  Update();
}
