#include "Markup/MarkupSnapshots_xT.h"

#include "System/Exceptions_y.h"

namespace {

constexpr StringView MarkupSnapshotsUnit = u"Source\\Text\\Markup_xT";

}  // namespace

// --- Tape ----------------------------------------------------------------------

TxMarkupSnapshots::TySide& TxMarkupSnapshots::Side(TxEditDirection Direction) {
  if (Direction == edUndo) return _Undo;
  if (Direction == edRedo) return _Redo;
  ShouldNeverHappen();
}

Ref<IxMarkupSnapshot> TxMarkupSnapshots::Push(const Ref<IxMarkupSnapshot>& MarkupSnapshot) {
  if (_Block && !(MarkupSnapshot && MarkupSnapshot->getMustStoreWithinBlockDo())) return MarkupSnapshot;
  _Undo.push_back(TyItem{MarkupSnapshot, _UniqueID});
  _Redo.clear();
  ++_UniqueID;
  return MarkupSnapshot;
}

Ref<IxMarkupSnapshot> TxMarkupSnapshots::Pop(TxEditDirection Direction) {
  TySide& From = Side(Direction);
  constexpr Integer AssertNotEmpty = 200;
  yAssert(!From.empty(), MarkupSnapshotsUnit, AssertNotEmpty);
  TyItem Item = std::move(From.back());
  From.pop_back();
  Ref<IxMarkupSnapshot> Snapshot = Item.Snapshot;
  Other(Direction).push_back(std::move(Item));
  return Snapshot;
}

Ref<IxMarkupSnapshot> TxMarkupSnapshots::Peek(TxEditDirection Direction, Integer Offset) {
  TySide& S = Side(Direction);
  if (Offset < 0 || static_cast<size_t>(Offset) >= S.size()) return nullptr;
  return S[S.size() - 1 - static_cast<size_t>(Offset)].Snapshot;
}

void TxMarkupSnapshots::BeginDoBlock(StringView Name) {
  if (!_Block) {
    Push(nullptr);
    Push(nullptr);
    Push(New<TxMarkupBlockIDSnapshot>(_MarkupDocumentPtr, _MarkupDocumentPtr->getUniqueBlockID()));
    _MarkupDocumentPtr->getMarkupSelections()->Snap();
  }
  _Block = true;
  _BlockName = String(Name);
}

void TxMarkupSnapshots::EndDoBlock() {
  _Block = false;
  _BlockName.clear();
  _MarkupDocumentPtr->getMarkupSelections()->Snap();
  Push(New<TxMarkupBlockIDSnapshot>(_MarkupDocumentPtr, _MarkupDocumentPtr->getUniqueBlockID()));
  Push(nullptr);
  Push(nullptr);
}

void TxMarkupSnapshots::ExecOne(TxEditDirection Direction) {
  if (Side(Direction).empty()) return;
  struct TyRestore {
    TxEditDirection& D;
    ~TyRestore() { D = edNormal; }
  } Restore{_Direction};
  _Direction = Direction;
  // A frame whose first record is a separator was a block: two separators
  // open and close it.
  const bool IsBlock = Side(Direction).size() >= 2 && !Peek(Direction, 1);
  Pop(Direction);
  if (IsBlock) Pop(Direction);
  Ref<IxMarkupSnapshot> S = Pop(Direction);
  while (S) {
    S->Exec(Direction);
    S = Pop(Direction);
  }
  if (IsBlock) Pop(Direction);
}

void TxMarkupSnapshots::Exec(TxEditDirection Direction) {
  Side(Direction);
  ExecOne(Direction);
}

Ref<IxMarkupDocumentSnapshot> TxMarkupSnapshots::FindChange(TxEditDirection Direction) {
  const TySide& S = Side(Direction);
  for (size_t Offset = 1; Offset < S.size(); ++Offset)
    if (Ref<IxMarkupDocumentSnapshot> D = Query<IxMarkupDocumentSnapshot>(S[S.size() - 1 - Offset].Snapshot)) return D;
  return nullptr;
}

void TxMarkupSnapshots::Exec(TxEditDirection Direction, bool Block) {
  if (!Block) return Exec(Direction);
  for (;;) {
    const Ref<IxMarkupDocumentSnapshot> A = FindChange(Direction);
    ExecOne(Direction);
    const Ref<IxMarkupDocumentSnapshot> B = FindChange(Direction);
    if (!A || !B || !A->Combine(B)) return;
  }
}

// --- Records -------------------------------------------------------------------

TxMarkupDocumentSnapshot::TxMarkupDocumentSnapshot(IxMarkupDocument* MarkupDocument, StringView BlockName,
                                                   const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                                                   const Ref<IxTextListRD>& OldText, const Ref<IxMarkupPoint>& NewMPMax,
                                                   const Ref<IxTextListRD>& NewText)
    : _MarkupDocumentPtr(MarkupDocument),
      _BlockName(BlockName),
      _MPMin(End(MPMin)),
      _OldMPMax(End(OldMPMax)),
      _OldText(OldText),
      _NewMPMax(End(NewMPMax)),
      _NewText(NewText) {}

void TxMarkupDocumentSnapshot::Exec(TxEditDirection Direction) {
  // The text that goes in moves into the document when the text that goes
  // out left its list empty (a replacement of every line), so that each
  // record holds one text only: the one not in the document.
  if (Direction == edUndo)
    _MarkupDocumentPtr->ExchangeTextInterval(Point(_MPMin), Point(_NewMPMax), _OldText, _NewText);
  else if (Direction == edRedo)
    _MarkupDocumentPtr->ExchangeTextInterval(Point(_MPMin), Point(_OldMPMax), _NewText, _OldText);
  else ShouldNeverHappen();
}

bool TxMarkupDocumentSnapshot::Combine(const Ref<IxMarkupDocumentSnapshot>& Other) {
  // A dent snapshot has no range: it never combines.
  if (_BlockName.empty() || Other->getBlockName() != _BlockName) return false;
  const Int64 L = _MPMin.L;
  return _OldMPMax.L == L && _NewMPMax.L == L && Other->getMPMin()->getL() == L && Other->getOldMPMax()->getL() == L &&
         Other->getNewMPMax()->getL() == L;
}

void TxMarkupDentSnapshot::Exec(TxEditDirection Direction) {
  if (Direction == edUndo) _MarkupDocumentPtr->ChangeIndent__1__(_Line, _Target, _Source, _SourceUniqueIDs);
  else if (Direction == edRedo) _MarkupDocumentPtr->ChangeIndent__1__(_Line, _Source, _Target, _TargetUniqueIDs);
  else ShouldNeverHappen();
}

void TxMarkupLinesSnapshot::Exec(TxEditDirection Direction) {
  if (Direction == edNormal) ShouldNeverHappen();
  _MarkupDocumentPtr->ReplaceOnLines(_Replacements);
}

void TxMarkupBlockIDSnapshot::Exec(TxEditDirection Direction) {
  if (Direction == edNormal) ShouldNeverHappen();
  _MarkupDocumentPtr->setUniqueBlockID(_BlockID);
}

TxMarkupSelectionSnapshot::TxMarkupSelectionSnapshot(IxMarkupSelection* MarkupSelection, Integer C1, Integer L1,
                                                     Integer C2, Integer L2)
    : _MarkupDocumentPtr(MarkupSelection->getMarkupDocument().get()),
      _GUID(MarkupSelection->getGUID()),
      _C1(C1),
      _L1(L1),
      _C2(C2),
      _L2(L2) {}

void TxMarkupSelectionSnapshot::Exec(TxEditDirection) {
  _MarkupDocumentPtr->getMarkupSelections()->setSnapshots(_GUID, Ref<IxMarkupSelectionSnapshot>(this));
}
