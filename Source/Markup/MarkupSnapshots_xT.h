// The undo tape of a markup document and the records on it.
//
// The tape has an undo side and a redo side, each a stack of items; an item
// holds one record (a snapshot) or nothing (a separator). The document pushes
// a fixed frame around every change (separator, block ID, selection
// positions, the change, selection positions, block ID, separator); a
// do-block keeps only the changes and frames them once. One step of undo or
// redo pops the records of one frame, runs each in the direction and moves it
// to the other side, so the step lies there ready to run back.
//
// Every stored item takes the tape's counter, which only grows; getUniqueID
// (the top item's value) comes back to an earlier value exactly when the tape
// is back in the state it had then, which is how the document knows whether
// it is modified.
#pragma once

#include <deque>

#include "Markup/MarkupDocument_xI.h"

class TxMarkupSnapshots final : public TxObject, public virtual IxMarkupSnapshots {
 public:
  explicit TxMarkupSnapshots(IxMarkupDocument* MarkupDocument) noexcept : _MarkupDocumentPtr(MarkupDocument) {}
  void BeginDoBlock(StringView Name) override;
  void EndDoBlock() override;
  Ref<IxMarkupSnapshot> Push(const Ref<IxMarkupSnapshot>& MarkupSnapshot) override;
  Ref<IxMarkupSnapshot> Pop(TxEditDirection Direction) override;
  Ref<IxMarkupSnapshot> Peek(TxEditDirection Direction, Integer Offset) override;
  bool CanExec(TxEditDirection Direction) override { return !Side(Direction).empty(); }
  void Exec(TxEditDirection Direction, bool Block) override;
  void Exec(TxEditDirection Direction) override;
  void Clear(TxEditDirection Direction) override { Side(Direction).clear(); }
  Ref<IxMarkupDocument> getMarkupDocument() override { return Ref<IxMarkupDocument>(_MarkupDocumentPtr); }
  TxEditDirection getDirection() override { return _Direction; }
  bool getBlock() override { return _Block; }
  String getBlockName() override { return _BlockName; }
  Int64 getUniqueID() override { return _Undo.empty() ? 0 : _Undo.back().UniqueID; }
  Integer getCount(TxEditDirection Direction) override { return static_cast<Integer>(Side(Direction).size()); }

 private:
  // One stored item: its record (nil for a separator) and the counter's
  // value it took. Items are kept by value: every edit pushes several. A
  // side grows in blocks, never moving what it holds: a long session's tape
  // is not copied whole each time it doubles.
  struct TyItem {
    Ref<IxMarkupSnapshot> Snapshot;
    Int64 UniqueID;
  };
  using TySide = std::deque<TyItem>;
  // The side of Direction; edNormal never happens.
  TySide& Side(TxEditDirection Direction);
  TySide& Other(TxEditDirection Direction) { return Direction == edUndo ? _Redo : _Undo; }
  // The first document or indentation record from offset 1 on, or nil.
  Ref<IxMarkupDocumentSnapshot> FindChange(TxEditDirection Direction);
  void ExecOne(TxEditDirection Direction);

  IxMarkupDocument* _MarkupDocumentPtr;
  TxEditDirection _Direction = edNormal;
  TySide _Undo, _Redo;
  Int64 _UniqueID = 1;
  bool _Block = false;
  String _BlockName;
};

// The text from MPMin to OldMPMax, which read OldText, was replaced by NewText,
// which ends at NewMPMax. After a replacement of every line by a list handed
// over (setTextIntervalTaking) the text in the document has an empty list
// here: its records moved into the document, and undo and redo move them
// back and forth (ExchangeTextInterval).
class TxMarkupDocumentSnapshot final : public TxObject, public virtual IxMarkupDocumentSnapshot {
 public:
  TxMarkupDocumentSnapshot(IxMarkupDocument* MarkupDocument, StringView BlockName, const Ref<IxMarkupPoint>& MPMin,
                           const Ref<IxMarkupPoint>& OldMPMax, const Ref<IxTextListRD>& OldText,
                           const Ref<IxMarkupPoint>& NewMPMax, const Ref<IxTextListRD>& NewText);
  void Exec(TxEditDirection Direction) override;
  Ref<IxMarkupDocument> getMarkupDocument() override { return Ref<IxMarkupDocument>(_MarkupDocumentPtr); }
  bool getMustStoreWithinBlockDo() override { return true; }
  bool Combine(const Ref<IxMarkupDocumentSnapshot>& MarkupDocumentSnapshot) override;
  String getBlockName() override { return _BlockName; }
  Ref<IxMarkupPoint> getMPMin() override { return Point(_MPMin); }
  Ref<IxMarkupPoint> getOldMPMax() override { return Point(_OldMPMax); }
  Ref<IxTextListRD> getOldText() override { return _OldText; }
  Ref<IxMarkupPoint> getNewMPMax() override { return Point(_NewMPMax); }
  Ref<IxTextListRD> getNewText() override { return _NewText; }

 private:
  // The ends are kept as values (linepos and line) and made points
  // when asked for: a record is pushed for every edit, and read only by undo.
  struct TyEnd {
    Integer C, L;
  };
  static TyEnd End(const Ref<IxMarkupPoint>& P) {
    return TyEnd{static_cast<Integer>(P->getC()), static_cast<Integer>(P->getL())};
  }
  Ref<IxMarkupPoint> Point(const TyEnd& E) { return _MarkupDocumentPtr->CreateMarkupPoint(E.C, E.L); }

  IxMarkupDocument* _MarkupDocumentPtr;
  String _BlockName;
  TyEnd _MPMin, _OldMPMax;
  Ref<IxTextListRD> _OldText;
  TyEnd _NewMPMax;
  Ref<IxTextListRD> _NewText;
};

// A document record without a range (an indentation change, replacements
// on many lines): it is kept within a do-block, never combines, and its
// range getters never happen.
class TxMarkupRangelessSnapshot : public TxObject, public virtual IxMarkupDocumentSnapshot {
 public:
  bool getMustStoreWithinBlockDo() override { return true; }
  bool Combine(const Ref<IxMarkupDocumentSnapshot>&) override { return false; }
  String getBlockName() override { return {}; }
  Ref<IxMarkupPoint> getMPMin() override { ShouldNeverHappen(); }
  Ref<IxMarkupPoint> getOldMPMax() override { ShouldNeverHappen(); }
  Ref<IxTextListRD> getOldText() override { ShouldNeverHappen(); }
  Ref<IxMarkupPoint> getNewMPMax() override { ShouldNeverHappen(); }
  Ref<IxTextListRD> getNewText() override { ShouldNeverHappen(); }
};

// The lines from Line on, which read Source with the IDs SourceUniqueIDs, now
// read Target with TargetUniqueIDs.
class TxMarkupDentSnapshot final : public TxMarkupRangelessSnapshot {
 public:
  TxMarkupDentSnapshot(IxMarkupDocument* MarkupDocument, Integer Line, const Ref<IyFastStringList>& Source,
                       TyArrayOfInt64 SourceUniqueIDs, const Ref<IyFastStringList>& Target,
                       TyArrayOfInt64 TargetUniqueIDs)
      : _MarkupDocumentPtr(MarkupDocument),
        _Line(Line),
        _Source(Source),
        _SourceUniqueIDs(std::move(SourceUniqueIDs)),
        _Target(Target),
        _TargetUniqueIDs(std::move(TargetUniqueIDs)) {}
  void Exec(TxEditDirection Direction) override;
  Ref<IxMarkupDocument> getMarkupDocument() override { return Ref<IxMarkupDocument>(_MarkupDocumentPtr); }

 private:
  IxMarkupDocument* _MarkupDocumentPtr;
  Integer _Line;
  Ref<IyFastStringList> _Source;
  TyArrayOfInt64 _SourceUniqueIDs;
  Ref<IyFastStringList> _Target;
  TyArrayOfInt64 _TargetUniqueIDs;
};

// The replacements of one ReplaceOnLines call, with the replaced texts and
// the lines' IDs before and after.
class TxMarkupLinesSnapshot final : public TxMarkupRangelessSnapshot {
 public:
  TxMarkupLinesSnapshot(IxMarkupDocument* MarkupDocument, std::shared_ptr<TyLineReplacements> Replacements) noexcept
      : _MarkupDocumentPtr(MarkupDocument), _Replacements(std::move(Replacements)) {}
  void Exec(TxEditDirection Direction) override;
  Ref<IxMarkupDocument> getMarkupDocument() override { return Ref<IxMarkupDocument>(_MarkupDocumentPtr); }

 private:
  IxMarkupDocument* _MarkupDocumentPtr;
  std::shared_ptr<TyLineReplacements> _Replacements;
};

// The document's block identifier at the time it was made.
class TxMarkupBlockIDSnapshot final : public TxObject, public virtual IxMarkupBlockIDSnapshot {
 public:
  TxMarkupBlockIDSnapshot(IxMarkupDocument* MarkupDocument, Int64 BlockID) noexcept
      : _MarkupDocumentPtr(MarkupDocument), _BlockID(BlockID) {}
  void Exec(TxEditDirection Direction) override;
  Ref<IxMarkupDocument> getMarkupDocument() override { return Ref<IxMarkupDocument>(_MarkupDocumentPtr); }
  bool getMustStoreWithinBlockDo() override { return false; }

 private:
  IxMarkupDocument* _MarkupDocumentPtr;
  Int64 _BlockID;
};

// Where one selection (known by its GUID) was. The ends are kept as values
// (every edit snaps each selection twice) and made points when asked for.
class TxMarkupSelectionSnapshot final : public TxObject, public virtual IxMarkupSelectionSnapshot {
 public:
  TxMarkupSelectionSnapshot(IxMarkupSelection* MarkupSelection, Integer C1, Integer L1, Integer C2, Integer L2);
  void Exec(TxEditDirection Direction) override;
  Ref<IxMarkupDocument> getMarkupDocument() override { return Ref<IxMarkupDocument>(_MarkupDocumentPtr); }
  bool getMustStoreWithinBlockDo() override { return false; }
  Ref<IxMarkupPoint> getMarkupPoint1() override { return _MarkupDocumentPtr->CreateMarkupPoint(_C1, _L1); }
  Ref<IxMarkupPoint> getMarkupPoint2() override { return _MarkupDocumentPtr->CreateMarkupPoint(_C2, _L2); }

 private:
  IxMarkupDocument* _MarkupDocumentPtr;
  Ref<IyGUID> _GUID;
  Integer _C1, _L1, _C2, _L2;
};
