#include "TextBuffer/TextItems_xT.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "System/Exceptions_y.h"
#include "System/Terminator_y.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/TextListLoader_y.h"

namespace {

constexpr StringView Unit = u"Source\\Text\\TextItems_xT";

// The tasks that release Count lines: a few lines (an edit) are not worth a
// parallel step, nor asking for the worker count.
Int64 TasksFor(Int64 Count) { return Count < 4096 ? 1 : ParallelWorkerCount(); }

Char* AllocateUnits(Int64 Count) {
  // Count units and the zero terminator.
  void* P = std::malloc(static_cast<size_t>(Count + 1) * sizeof(Char));
  if (!P) CyTerminator::OutOfMemory();
  return static_cast<Char*>(P);
}

}  // namespace

// --- TyTextBlocks ---------------------------------------------------------------

namespace {

// Entries live in chunks that never move, so that a reader finds an entry
// by its index without the lock; the lock guards every change.
struct TyBlockEntry {
  IyData* Data;
  Int64 Records;
  uint32_t NextFree;
};

class TyBlockTable {
 public:
  static constexpr uint32_t ChunkBits = 12;
  static constexpr uint32_t ChunkSize = uint32_t(1) << ChunkBits;
  static constexpr uint32_t MaxChunks = uint32_t(1) << 16;

  static TyBlockTable& Get() {
    // Never destroyed: records released by other static objects at exit
    // still find it.
    static TyBlockTable* Table = new TyBlockTable;
    return *Table;
  }

  TyBlockEntry& At(uint32_t Block) const noexcept {
    return _Chunks[Block >> ChunkBits].load(std::memory_order_acquire)[Block & (ChunkSize - 1)];
  }

  uint32_t Acquire(IyData* Data, Int64 Records) {
    std::lock_guard<std::mutex> Lock(_Lock);
    auto It = _Index.find(Data);
    if (It != _Index.end()) {
      At(It->second).Records += Records;
      return It->second;
    }
    const uint32_t Block = NewEntry();
    try {
      _Index.emplace(Data, Block);
    } catch (...) {
      FreeEntry(Block);
      throw;
    }
    static_cast<IxObject*>(Data)->_AddRef();
    TyBlockEntry& E = At(Block);
    E.Data = Data;
    E.Records = Records;
    return Block;
  }

  void AddRecords(uint32_t Block, Int64 Records) noexcept {
    std::lock_guard<std::mutex> Lock(_Lock);
    At(Block).Records += Records;
  }

  void Release(uint32_t Block, Int64 Records) noexcept {
    IyData* Gone = nullptr;
    {
      std::lock_guard<std::mutex> Lock(_Lock);
      TyBlockEntry& E = At(Block);
      E.Records -= Records;
      if (E.Records > 0) return;
      Gone = E.Data;
      _Index.erase(Gone);
      E.Data = nullptr;
      FreeEntry(Block);
    }
    // Outside the lock: the block's destructor may release other records.
    static_cast<IxObject*>(Gone)->_Release();
  }

  Int64 Records(IyData* Data) {
    std::lock_guard<std::mutex> Lock(_Lock);
    auto It = _Index.find(Data);
    return It == _Index.end() ? 0 : At(It->second).Records;
  }

 private:
  // Under the lock. Index 0 is never handed out: it names no block.
  uint32_t NewEntry() {
    if (_FreeHead) {
      const uint32_t Block = _FreeHead;
      _FreeHead = At(Block).NextFree;
      return Block;
    }
    const uint32_t Chunk = _Next >> ChunkBits;
    if (Chunk >= MaxChunks) throw std::bad_alloc();
    if (!_Chunks[Chunk].load(std::memory_order_relaxed))
      _Chunks[Chunk].store(new TyBlockEntry[ChunkSize](), std::memory_order_release);
    return _Next++;
  }
  void FreeEntry(uint32_t Block) noexcept {
    At(Block).NextFree = _FreeHead;
    _FreeHead = Block;
  }

  std::mutex _Lock;
  std::unordered_map<IyData*, uint32_t> _Index;
  std::atomic<TyBlockEntry*> _Chunks[MaxChunks] = {};
  uint32_t _Next = 1;
  uint32_t _FreeHead = 0;
};

// The values of TxTextItems::NestingSerial: one counter for every store, so
// that no two summings anywhere in the process share one.
uint64_t NewNestingSerial() noexcept {
  static std::atomic<uint64_t> Last{0};
  return Last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Into[B] |= From[B] for B in [Begin, End), eight flags a step: a resume
// after a key merges thousands of block flags of a large text, which the
// byte loop did one at a time.
void MergeFlags(std::vector<uint8_t>& Into, const std::vector<uint8_t>& From, size_t Begin, size_t End) noexcept {
  uint8_t* D = Into.data();
  const uint8_t* S = From.data();
  size_t I = Begin;
  for (; I + 8 <= End; I += 8) {
    uint64_t A, B;
    std::memcpy(&A, D + I, 8);
    std::memcpy(&B, S + I, 8);
    A |= B;
    std::memcpy(D + I, &A, 8);
  }
  for (; I < End; ++I) D[I] |= S[I];
}

}  // namespace

uint32_t TyTextBlocks::Acquire(IyData* Data, Int64 Records) { return TyBlockTable::Get().Acquire(Data, Records); }

void TyTextBlocks::AddRecords(uint32_t Block, Int64 Records) noexcept {
  TyBlockTable::Get().AddRecords(Block, Records);
}

void TyTextBlocks::Release(uint32_t Block, Int64 Records) noexcept { TyBlockTable::Get().Release(Block, Records); }

IyData* TyTextBlocks::Data(uint32_t Block) noexcept { return Block ? TyBlockTable::Get().At(Block).Data : nullptr; }

Int64 TyTextBlocks::Records(IyData* Data) { return TyBlockTable::Get().Records(Data); }

// --- TyTextUTF16 ---------------------------------------------------------------

IyData* TyTextUTF16::Data() const noexcept { return TyTextBlocks::Data(Block); }

void TyTextUTF16::New(const Ref<IyData>& AData, Char* AP, Integer ACount) {
  constexpr Integer AssertNewCount = 10;
  yAssert(ACount >= 0, Unit, AssertNewCount);
  Block = AData ? TyTextBlocks::Acquire(AData.get(), 1) : 0;
  P = AP;
  Count = ACount;
}

void TyTextUTF16::New(const Char* AP, Integer ACount) {
  constexpr Integer AssertCount = 11;
  yAssert(ACount >= 0, Unit, AssertCount);
  Block = 0;
  if (ACount == 0) {
    P = nullptr;
    Count = 0;
    return;
  }
  Char* Q = AllocateUnits(ACount);
  std::memcpy(Q, AP, static_cast<size_t>(ACount) * sizeof(Char));
  Q[ACount] = 0;
  P = Q;
  Count = ACount;
}

void TyTextUTF16::New(StringView Text) {
  constexpr Integer AssertTextFits = 12;
  yAssert(Text.size() <= 0x7FFFFFFEu, Unit, AssertTextFits);
  New(Text.data(), static_cast<Integer>(Text.size()));
}

void TyTextUTF16::Free() noexcept {
  if (Block) {
    const uint32_t B = Block;
    Block = 0;
    TyTextBlocks::Release(B, 1);
  } else if (P) {
    std::free(P);
  }
  P = nullptr;
  Count = 0;
}

void TyShareBatch::Flush() noexcept {
  if (_Pending) TyTextBlocks::AddRecords(_Block, _Pending);
  _Pending = 0;
  _Data = nullptr;
  _Block = 0;
}

void TyFreeBatch::Free(TyTextUTF16& T) noexcept {
  if (T.Block) {
    if (T.Block != _Block) {
      Flush();
      _Block = T.Block;
    }
    ++_Pending;
    T.Block = 0;
  } else if (T.P) {
    std::free(T.P);
  }
  T.P = nullptr;
  T.Count = 0;
}

void TyFreeBatch::Flush() noexcept {
  if (_Pending) TyTextBlocks::Release(_Block, _Pending);
  _Pending = 0;
  _Block = 0;
}

void TyTextUTF16::Add(const Char* AP, Integer ACount) {
  constexpr Integer AssertAppendCount = 13;
  yAssert(ACount >= 0 && Int64(Count) + ACount <= 0x7FFFFFFE, Unit, AssertAppendCount);
  const Integer NewCount = Count + ACount;
  Char* Q = AllocateUnits(NewCount);
  if (Count) std::memcpy(Q, P, static_cast<size_t>(Count) * sizeof(Char));
  if (ACount) std::memcpy(Q + Count, AP, static_cast<size_t>(ACount) * sizeof(Char));
  Q[NewCount] = 0;
  Free();
  P = Q;
  Count = NewCount;
}

void TyTextUTF16::Add(StringView Text) {
  constexpr Integer AssertTextFits = 14;
  yAssert(Text.size() <= 0x7FFFFFFEu, Unit, AssertTextFits);
  Add(Text.data(), static_cast<Integer>(Text.size()));
}

void TyTextUTF16::Replace(const Char* AP, Integer ACount) {
  constexpr Integer AssertCount = 15;
  yAssert(ACount >= 0, Unit, AssertCount);
  // Copy first: the run may lie inside the text being replaced.
  TyTextUTF16 Copy{};
  Copy.New(AP, ACount);
  Free();
  *this = Copy;
}

void TyTextUTF16::Replace(StringView Text) {
  constexpr Integer AssertTextFits = 16;
  yAssert(Text.size() <= 0x7FFFFFFEu, Unit, AssertTextFits);
  Replace(Text.data(), static_cast<Integer>(Text.size()));
}

String TyTextUTF16::getHeadOfText(Integer Tail) const {
  constexpr Integer AssertTail = 17;
  yAssert(Tail >= 1 && Tail <= Count + 1, Unit, AssertTail);
  return String(getAsText(), static_cast<size_t>(Tail - 1));
}

String TyTextUTF16::getMiddOfText(Integer Head, Integer ACount) const {
  constexpr Integer AssertHead = 18;
  yAssert(Head >= 1 && Head <= Count + 1, Unit, AssertHead);
  if (ACount <= 0) return String();
  const Integer Available = Count - Head + 1;
  return String(getAsText() + (Head - 1), static_cast<size_t>(ACount < Available ? ACount : Available));
}

String TyTextUTF16::getTailOfText(Integer Head) const {
  constexpr Integer AssertHead = 19;
  yAssert(Head >= 1 && Head <= Count + 1, Unit, AssertHead);
  return String(getAsText() + (Head - 1), static_cast<size_t>(Count - Head + 1));
}

String TyTextUTF16::getAsString() const { return String(getAsView()); }

// --- CyMemoryBlockWithZero -----------------------------------------------------

CyMemoryBlockWithZero::~CyMemoryBlockWithZero() { std::free(_P); }

Int64 CyMemoryBlockWithZero::AllocateExtraBlocks(Int64 ExtraBlockCount) {
  const Int64 Old = _ByteCount;
  const Int64 New = Old + ExtraBlockCount * _BlockSize;
  if (New < 0 || New > CyMemory::MaxByteCount) throw std::bad_array_new_length();
  const Int64 Capacity = CyMemory::CapacityFor(New);
  if (Capacity != _Capacity) {
    if (Capacity == 0) {
      std::free(_P);
      _P = nullptr;
    } else if (!_P || (Capacity > _Capacity && Old <= New / 4)) {
      // Zeroed by the system, untouched until written; a small block that
      // grows large (a few records taking millions, as a replacement of
      // every line does after removing them) moves into such a block too,
      // so the new records are not zeroed a second time.
      void* P = std::calloc(1, static_cast<size_t>(Capacity));
      if (!P) throw std::bad_alloc();
      AdviseHugePages(P, Capacity);
      if (_P) {
        if (Old) std::memcpy(P, _P, static_cast<size_t>(Old));
        std::free(_P);
      }
      _P = P;
      _ByteCount = New;
      _Capacity = Capacity;
      return New / _BlockSize;
    } else {
      void* P = std::realloc(_P, static_cast<size_t>(Capacity));
      if (!P) throw std::bad_alloc();
      _P = P;
    }
    _Capacity = Capacity;
  }
  if (New > Old) std::memset(static_cast<uint8_t*>(_P) + Old, 0, static_cast<size_t>(New - Old));
  _ByteCount = New;
  return New / _BlockSize;
}

// --- TxTextItems ---------------------------------------------------------------

TxTextItems::TxTextItems() : _MemoryBlockWithZero(New<CyMemoryBlockWithZero>(Int64(sizeof(TxItem)))) { Touch(); }

void TxTextItems::Touch() noexcept {
  // One counter for every store: a store made where a dropped one lay
  // never shows that one's stamps.
  static std::atomic<uint64_t> Last{0};
  _ChangeStamp.store(Last.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_release);
}

TxTextItems::~TxTextItems() {
  // Counting is off now: the crusher reaches the records through a plain
  // pointer to this object.
  if (_Count > 0) {
    try {
      CyTextItemsCrusher::Crush__PARALLEL__(Ref<IxTextItems>(this), 1, _Count, TasksFor(_Count));
    } catch (...) {
      TyFreeBatch Batch;
      for (Int64 I = 1; I <= _Count; ++I) Batch.Free(Unchecked(I)->TextUTF16);
    }
  }
}

void TxTextItems::Refresh() {
  _Count = _MemoryBlockWithZero->getBlockCount();
  _Items = static_cast<PyArrayOfItem>(_MemoryBlockWithZero->getP());
  _NestingBlocks.resize(static_cast<size_t>(_Count / NestingBlockLines));
  _NestingFresh.resize(_NestingBlocks.size(), 0);
  _NestingSerials.resize(_NestingBlocks.size(), 0);
  _NestingGroups.resize(_NestingBlocks.size() / size_t(NestingGroupBlocks));
  _GroupFresh.resize(_NestingGroups.size(), 0);
}

void TxTextItems::CheckRange(Integer FirstLine, Integer LastLine, Integer Line) const {
  if (LastLine < FirstLine) return;
  yAssert(FirstLine >= 1 && LastLine <= _Count, Unit, Line);
}

PxItem TxTextItems::InsertBefore(Integer Index, Integer Count) {
  constexpr Integer AssertInsertRange = 101;
  yAssert(Index >= 1 && Index <= _Count + 1 && Count >= 0, Unit, AssertInsertRange);
  if (Count == 0) return nullptr;
  const Int64 OldCount = _Count;
  _MemoryBlockWithZero->AllocateExtraBlocks(Count);
  Refresh();
  LowerScannedLineForCount(Index, OldCount, OldCount - Index + 1);
  // New records inside a run break it; the runs behind move.
  DropRuns(Index, Index - 1);
  ShiftRuns(Index, Count);
  NoteBookmarksInserted(Index, Count);
  const Int64 Moved = OldCount - (Index - 1);
  if (Moved > 0) {
    std::memmove(Unchecked(Index + Int64(Count)), Unchecked(Index), static_cast<size_t>(Moved) * sizeof(TxItem));
    std::memset(static_cast<void*>(Unchecked(Index)), 0, static_cast<size_t>(Count) * sizeof(TxItem));
  }
  return Unchecked(Index);
}

PxItem TxTextItems::InsertAtEnd() { return InsertBefore(static_cast<Integer>(_Count + 1), 1); }

void TxTextItems::InsertAtEnd(Integer Count) {
  constexpr Integer AssertCount = 102;
  yAssert(Count >= 0, Unit, AssertCount);
  if (Count == 0) return;
  const Int64 OldCount = _Count;
  _MemoryBlockWithZero->AllocateExtraBlocks(Count);
  Refresh();
  LowerScannedLineForCount(OldCount + 1, OldCount, 0);
  NoteBookmarksInserted(OldCount + 1, Count);
}

void TxTextItems::Remove(Integer Index, Integer Count) {
  constexpr Integer AssertDeleteRange = 103;
  yAssert(Count >= 0 && Index >= 1 && Int64(Index) + Count - 1 <= _Count, Unit, AssertDeleteRange);
  if (Count == 0) return;
  CyTextItemsCrusher::Crush__PARALLEL__(Ref<IxTextItems>(this), Index, Count, TasksFor(Count));
  DropRuns(Index, Int64(Index) + Count - 1);
  ShiftRuns(Int64(Index) + Count, -Int64(Count));
  NoteBookmarksRemoved(Index, Count);
  const Int64 Moved = _Count - (Int64(Index) + Count - 1);
  if (Moved > 0)
    std::memmove(Unchecked(Index), Unchecked(Int64(Index) + Count), static_cast<size_t>(Moved) * sizeof(TxItem));
  std::memset(static_cast<void*>(Unchecked(_Count - Count + 1)), 0, static_cast<size_t>(Count) * sizeof(TxItem));
  const Int64 OldCount = _Count;
  _MemoryBlockWithZero->AllocateExtraBlocks(-Int64(Count));
  Refresh();
  LowerScannedLineForCount(Index, OldCount, _Count - (Index - 1));
}

PxItem TxTextItems::Replace(Integer Index, Integer RemoveCount, Integer InsertCount) {
  constexpr Integer AssertReplaceRange = 105;
  yAssert(RemoveCount >= 0 && InsertCount >= 0 && Index >= 1 && Int64(Index) + RemoveCount - 1 <= _Count, Unit,
          AssertReplaceRange);
  if (RemoveCount == 0) return InsertBefore(Index, InsertCount);
  if (InsertCount == 0) {
    Remove(Index, RemoveCount);
    return nullptr;
  }
  const Int64 OldCount = _Count;
  const Int64 Moved = _Count - (Int64(Index) + RemoveCount - 1);
  const Int64 Grow = Int64(InsertCount) - RemoveCount;
  // The room first: a failed allocation leaves every line as it was.
  if (Grow > 0) {
    _MemoryBlockWithZero->AllocateExtraBlocks(Grow);
    Refresh();
  }
  CyTextItemsCrusher::Crush__PARALLEL__(Ref<IxTextItems>(this), Index, RemoveCount, TasksFor(RemoveCount));
  DropRuns(Index, Int64(Index) + RemoveCount - 1);
  ShiftRuns(Int64(Index) + RemoveCount, Grow);
  NoteBookmarksRemoved(Index, RemoveCount);
  NoteBookmarksInserted(Index, InsertCount);
  if (Moved > 0 && Grow != 0)
    std::memmove(Unchecked(Int64(Index) + InsertCount), Unchecked(Int64(Index) + RemoveCount),
                 static_cast<size_t>(Moved) * sizeof(TxItem));
  if (Grow < 0) {
    std::memset(static_cast<void*>(Unchecked(OldCount + Grow + 1)), 0, static_cast<size_t>(-Grow) * sizeof(TxItem));
    _MemoryBlockWithZero->AllocateExtraBlocks(Grow);
    Refresh();
  }
  std::memset(static_cast<void*>(Unchecked(Index)), 0, static_cast<size_t>(InsertCount) * sizeof(TxItem));
  // As low as the removal and the insertion one after the other would take it.
  LowerScannedLineForCount(std::min<Int64>(Index, OldCount - RemoveCount), OldCount,
                           _Count - (Int64(Index) + InsertCount - 1));
  return Unchecked(Index);
}

void TxTextItems::Clear() {
  Touch();
  _ScannedLine.store(0, std::memory_order_release);
  _Hold = TyScanHold{};
  {
    std::lock_guard<std::mutex> Lock(_NestingLock);
    _NestingValid = 0;
    std::fill(_NestingFresh.begin(), _NestingFresh.end(), uint8_t{0});
    _GroupsValid = 0;
    std::fill(_GroupFresh.begin(), _GroupFresh.end(), uint8_t{0});
  }
  _Runs.clear();
  _UnscannedFirst = 1;
  _UnscannedLast = 0;
  _BookmarkHint = 0;
  if (_Count > 0) CyTextItemsCrusher::Crush__PARALLEL__(Ref<IxTextItems>(this), 1, _Count, TasksFor(_Count));
  _MemoryBlockWithZero = New<CyMemoryBlockWithZero>(Int64(sizeof(TxItem)));
  Refresh();
}

void TxTextItems::TakeLinesOf(TxTextItems& From) {
  if (&From == this) return;
  Clear();
  std::swap(_MemoryBlockWithZero, From._MemoryBlockWithZero);
  {
    // The summaries describe the records that move: they go with them
    // (before Refresh sizes the vectors to each store's new count).
    std::scoped_lock Lock(_NestingLock, From._NestingLock);
    std::swap(_NestingBlocks, From._NestingBlocks);
    std::swap(_NestingFresh, From._NestingFresh);
    std::swap(_NestingSerials, From._NestingSerials);
    _NestingValid = std::exchange(From._NestingValid, 0);
    std::swap(_NestingGroups, From._NestingGroups);
    std::swap(_GroupFresh, From._GroupFresh);
    _GroupsValid = std::exchange(From._GroupsValid, 0);
  }
  Refresh();
  From.Refresh();
  _ScannedLine.store(From.getScannedLine(), std::memory_order_release);
  _Runs = std::move(From._Runs);
  _UnscannedFirst = From._UnscannedFirst;
  _UnscannedLast = From._UnscannedLast;
  _BookmarkHint = From._BookmarkHint;
  // From holds the empty block now: Clear resets its marks and spans.
  From.Clear();
  Touch();
}

void TxTextItems::ExchangeLines(TxTextItems& Other) noexcept {
  if (&Other == this) return;
  const Int64 Count = _Count, OtherCount = Other._Count;
  std::swap(_MemoryBlockWithZero, Other._MemoryBlockWithZero);
  std::swap(_Runs, Other._Runs);
  std::swap(_UnscannedFirst, Other._UnscannedFirst);
  std::swap(_UnscannedLast, Other._UnscannedLast);
  std::swap(_BookmarkHint, Other._BookmarkHint);
  Refresh();
  Other.Refresh();
  LowerScannedLineForCount(0, Count, 0);
  Other.LowerScannedLineForCount(0, OtherCount, 0);
}

void TxTextItems::Trim(Integer Count) {
  constexpr Integer AssertCount = 104;
  yAssert(Count >= 0 && Count <= _Count, Unit, AssertCount);
  if (Count == 0) return;
  DropRuns(_Count - Count + 1, _Count);
  NoteBookmarksRemoved(_Count - Count + 1, Count);
  // The dropped lines give their texts back; a shared block that only they
  // held is freed instead of staying behind for the life of the process.
  {
    TyFreeBatch Batch;
    for (Int64 I = _Count - Count + 1; I <= _Count; ++I) Batch.Free(Unchecked(I)->TextUTF16);
  }
  std::memset(static_cast<void*>(Unchecked(_Count - Count + 1)), 0, static_cast<size_t>(Count) * sizeof(TxItem));
  const Int64 OldCount = _Count;
  _MemoryBlockWithZero->AllocateExtraBlocks(-Int64(Count));
  Refresh();
  LowerScannedLineForCount(_Count + 1, OldCount, 0);
}

// --- Loaded runs ---------------------------------------------------------------

void TxTextItems::DropRuns(Int64 FirstLine, Int64 LastLine) {
  // Inserting before line Index asks for Index .. Index - 1: a run is broken
  // when the new records fall after its first line and up to its last.
  const bool Insert = LastLine < FirstLine;
  auto Hit = [&](const TyLoadedRun& R) {
    return Insert ? R.FirstLine < FirstLine && FirstLine <= R.LastLine
                  : R.FirstLine <= LastLine && FirstLine <= R.LastLine;
  };
  // The first run that could be hit: the one before the first that starts
  // after FirstLine.
  auto B = std::upper_bound(_Runs.begin(), _Runs.end(), FirstLine,
                            [](Int64 L, const TyLoadedRun& R) { return L < R.FirstLine; });
  if (B != _Runs.begin()) --B;
  auto E = B;
  while (E != _Runs.end() && E->FirstLine <= std::max(FirstLine, LastLine)) ++E;
  _Runs.erase(std::remove_if(B, E, Hit), E);
}

void TxTextItems::ShiftRuns(Int64 From, Int64 Shift) {
  auto B =
      std::lower_bound(_Runs.begin(), _Runs.end(), From, [](const TyLoadedRun& R, Int64 L) { return R.FirstLine < L; });
  for (; B != _Runs.end(); ++B) {
    B->FirstLine += Shift;
    B->LastLine += Shift;
  }
}

void TxTextItems::MarkEdited(Integer FirstLine, Integer LastLine) {
  if (LastLine >= FirstLine) DropRuns(FirstLine, LastLine);
}

bool TxTextItems::FindLoadedRun(Integer Line, TyLoadedRun& Run) {
  auto B = std::upper_bound(_Runs.begin(), _Runs.end(), Int64(Line),
                            [](Int64 L, const TyLoadedRun& R) { return L < R.FirstLine; });
  if (B == _Runs.begin()) return false;
  --B;
  if (Line > B->LastLine) return false;
  Run = *B;
  return true;
}

// --- Scanner states ---------------------------------------------------------------

void TxTextItems::LowerScannedLineForCount(Int64 First, Int64 OldCount, Int64 Unchanged) {
  NoteLowering(Unchanged);
  LowerMark(static_cast<Integer>(std::min({First, OldCount, _Count})));
}

void TxTextItems::NoteLowering(Int64 Unchanged) {
  if (_Hold.Open) _Hold.Unchanged = std::min(_Hold.Unchanged, std::max<Int64>(0, Unchanged));
}

void TxTextItems::LowerScannedLine(Integer FirstChangedLine) {
  NoteLowering(_Count - std::min<Int64>(std::max(1, FirstChangedLine), _Count));
  LowerMark(FirstChangedLine);
}

void TxTextItems::LowerMark(Integer FirstChangedLine) {
  // Every change of the records comes through here (writers of a line's
  // text lower the mark for it).
  Touch();
  const Integer Mark = std::max(0, FirstChangedLine - 1);
  Integer Old = _ScannedLine.load(std::memory_order_acquire);
  while (Old > Mark && !_ScannedLine.compare_exchange_weak(Old, Mark, std::memory_order_acq_rel)) {
  }
  std::lock_guard<std::mutex> Lock(_NestingLock);
  const Int64 Kept = Mark / NestingBlockLines;
  _NestingValid = std::min<Int64>(_NestingValid, Kept);
  if (Kept < Int64(_NestingFresh.size())) std::fill(_NestingFresh.begin() + Kept, _NestingFresh.end(), uint8_t{0});
  // A group holds only while all its blocks do: the one that holds the
  // first dropped block goes with it.
  const Int64 KeptGroups = Kept / NestingGroupBlocks;
  _GroupsValid = std::min<Int64>(_GroupsValid, KeptGroups);
  if (KeptGroups < Int64(_GroupFresh.size()))
    std::fill(_GroupFresh.begin() + KeptGroups, _GroupFresh.end(), uint8_t{0});
}

Int64 TxTextItems::NestingBlocksUpTo(Int64 Line) {
  Int64 Groups;
  return NestingBlocksUpTo(Line, Groups);
}

Int64 TxTextItems::NestingBlocksUpTo(Int64 Line, Int64& Groups) {
  std::lock_guard<std::mutex> Lock(_NestingLock);
  const Int64 Want = std::min<Int64>(std::min<Int64>({Line, Int64(getScannedLine()), _Count}) / NestingBlockLines,
                                     Int64(_NestingBlocks.size()));
  for (; _NestingValid < Want; ++_NestingValid) {
    if (_NestingFresh[size_t(_NestingValid)]) continue;
    _NestingBlocks[size_t(_NestingValid)] = SumNestingBlock(Unchecked(_NestingValid * NestingBlockLines + 1));
    _NestingFresh[size_t(_NestingValid)] = 1;
    _NestingSerials[size_t(_NestingValid)] = NewNestingSerial();
  }
  // The groups inside the blocks that hold, composed from the blocks'
  // summaries as those are from the lines' counts.
  const Int64 WantGroups = std::min<Int64>(_NestingValid / NestingGroupBlocks, Int64(_NestingGroups.size()));
  for (; _GroupsValid < WantGroups; ++_GroupsValid) {
    if (_GroupFresh[size_t(_GroupsValid)]) continue;
    const Int64 First = _GroupsValid * NestingGroupBlocks;
    TyNestingSum Group;
    for (Int64 B = First; B < First + NestingGroupBlocks; ++B) {
      const TyNestingBlock& Block = _NestingBlocks[size_t(B)];
      Group.Add(Block.Sum, Block.DownMin);
    }
    _NestingGroups[size_t(_GroupsValid)] = Group.Block();
    _GroupFresh[size_t(_GroupsValid)] = 1;
  }
  Groups = _GroupsValid;
  return _NestingValid;
}

TxTextItems::TyNestingBlock TxTextItems::SumNestingBlock(const TxItem* First) noexcept {
  TyNestingSum Block;
  for (const TxItem* Item = First; Item < First + NestingBlockLines; ++Item) Block.Add(Item->Delta, Item->DeltaMin);
  return Block.Block();
}

void TxTextItems::setLoadedNestingBlocks(std::vector<TyNestingBlock> Blocks) {
  constexpr Integer AssertLoadedBlocks = 122;
  yAssert(getScannedLine() >= _Count && Blocks.size() == _NestingBlocks.size(), Unit, AssertLoadedBlocks);
  std::lock_guard<std::mutex> Lock(_NestingLock);
  _NestingBlocks = std::move(Blocks);
  std::fill(_NestingFresh.begin(), _NestingFresh.end(), uint8_t{1});
  for (uint64_t& Serial : _NestingSerials) Serial = NewNestingSerial();
  _NestingValid = Int64(_NestingBlocks.size());
  // The groups are composed from the new blocks on the next walk.
  std::fill(_GroupFresh.begin(), _GroupFresh.end(), uint8_t{0});
  _GroupsValid = 0;
}

Integer TxTextItems::TotalDeltaOfScannedText() {
  constexpr Integer AssertScanned = 121;
  yAssert(getScannedLine() >= _Count, Unit, AssertScanned);
  const Int64 Blocks = NestingBlocksUpTo(_Count);
  uint32_t Sum = 0;
  for (Int64 B = 0; B < Blocks; ++B) Sum += static_cast<uint32_t>(_NestingBlocks[size_t(B)].Sum);
  const Int64 Tail = Blocks * NestingBlockLines + 1;
  if (Tail <= _Count) Sum += static_cast<uint32_t>(CalcDelta(static_cast<Integer>(Tail), static_cast<Integer>(_Count)));
  return static_cast<Integer>(Sum);
}

void TxTextItems::RaiseScannedLine(Integer Line) {
  // The records below the new mark were just written by the caller.
  Touch();
  const Integer Mark = static_cast<Integer>(std::min<Int64>(Line, _Count));
  Integer Old = _ScannedLine.load(std::memory_order_acquire);
  while (Old < Mark && !_ScannedLine.compare_exchange_weak(Old, Mark, std::memory_order_acq_rel)) {
  }
}

void TxTextItems::HoldScannedLine() {
  _Hold = TyScanHold{true, getScannedLine(), _Count, _Count + 1};
  std::lock_guard<std::mutex> Lock(_NestingLock);
  _NestingHeld = _NestingFresh;
  _GroupHeld = _GroupFresh;
}

void TxTextItems::ResumeScannedLine(Integer LastChangedLine, Integer RescannedLine) {
  const TyScanHold Hold = _Hold;
  _Hold = TyScanHold{};
  // Every change since the hold lay before the last Count - LastChangedLine
  // lines; a change before the rescanned lines kept the mark below them.
  if (!Hold.Open || Hold.Unchanged > _Count || Hold.Unchanged < _Count - LastChangedLine) return;
  if (RescannedLine < LastChangedLine || getScannedLine() < RescannedLine) return;
  // The lines after the rescanned ones are the lines after the noted mark's
  // changed ones, moved by the change of the count: unchanged texts whose
  // first start state is what it was, so the states that were current
  // before the edit still are. The nesting sums of the blocks the edit
  // touched were dropped by the lowering and are summed again from the
  // records (the mark's raise leaves them dropped).
  const Int64 Mark = std::min<Int64>(Int64(Hold.Mark) + (_Count - Hold.Count), _Count);
  if (Mark <= RescannedLine) return;
  RaiseScannedLine(static_cast<Integer>(Mark));
  // With the line count kept, the whole blocks after the rescanned lines and
  // up to the mark hold the records they held before the edit: their
  // summaries from before hold again.
  if (_Count != Hold.Count) return;
  std::lock_guard<std::mutex> Lock(_NestingLock);
  if (_NestingHeld.size() != _NestingFresh.size()) return;
  const Int64 From = (Int64(RescannedLine) + NestingBlockLines - 1) / NestingBlockLines;
  const Int64 To = std::min<Int64>(Mark / NestingBlockLines, Int64(_NestingFresh.size()));
  if (From < To) MergeFlags(_NestingFresh, _NestingHeld, size_t(From), size_t(To));
  // The groups whose every block lies in that span likewise.
  if (_GroupHeld.size() != _GroupFresh.size()) return;
  const Int64 GroupFrom = (From + NestingGroupBlocks - 1) / NestingGroupBlocks;
  const Int64 GroupTo = std::min<Int64>(To / NestingGroupBlocks, Int64(_GroupFresh.size()));
  if (GroupFrom < GroupTo) MergeFlags(_GroupFresh, _GroupHeld, size_t(GroupFrom), size_t(GroupTo));
}

void TxTextItems::ScanStatesUpTo(Integer Line, const Ref<IxXMLParser>& XMLParser) {
  const Int64 Target = std::min<Int64>(Line, _Count);
  if (Target <= getScannedLine()) return;
  std::lock_guard<std::mutex> Lock(_ScanLock);
  Int64 L = getScannedLine();
  if (Target <= L) return;
  if (_StateFill && Target - L >= StateFillLines) {
    _StateFill(*this, L + 1, Target);
    Touch();
    _ScannedLine.store(static_cast<Integer>(Target), std::memory_order_release);
    return;
  }
  NativeUInt StackG = XMLParserStartStackG, StackS = XMLParserStartStackS;
  Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
  if (L >= 1) {
    // The start state of the first line to scan is the end state of the
    // last current one.
    const PxItem Last = Unchecked(L);
    StackG = static_cast<NativeUInt>(Last->StackG);
    StackS = static_cast<NativeUInt>(Last->StackS);
    XMLParser->ScanUntilEOL(Last->TextUTF16.P ? Last->TextUTF16.P : u"", L == _Count, Delta, DeltaMin, DeltaMax, StackG,
                            StackS);
  }
  for (++L; L <= Target; ++L) {
    const PxItem Item = Unchecked(L);
    Item->StackG = static_cast<Int64>(StackG);
    Item->StackS = static_cast<Int64>(StackS);
    XMLParser->ScanUntilEOL(Item->TextUTF16.P ? Item->TextUTF16.P : u"", L == _Count, Item->Delta, Item->DeltaMin,
                            Item->DeltaMax, StackG, StackS);
  }
  Touch();
  _ScannedLine.store(static_cast<Integer>(Target), std::memory_order_release);
}

void TxTextItems::setStateFill(TyStateFill Fill) {
  std::lock_guard<std::mutex> Lock(_ScanLock);
  _StateFill = std::move(Fill);
}

Integer TxTextItems::CalcDelta(Integer FirstLine, Integer LastLine) {
  constexpr Integer AssertCalcDeltaRange = 105;
  CheckRange(FirstLine, LastLine, AssertCalcDeltaRange);
  Integer R = 0;
  for (Int64 I = FirstLine; I <= LastLine; ++I) R += Unchecked(I)->Delta;
  return R;
}

Integer TxTextItems::CalcPanic(Integer FirstLine, Integer LastLine) {
  constexpr Integer AssertCalcPanicRange = 106;
  CheckRange(FirstLine, LastLine, AssertCalcPanicRange);
  Integer R = 0;
  for (Int64 I = FirstLine; I <= LastLine; ++I) R += Unchecked(I)->Panic;
  return R;
}

Int64 TxTextItems::CalcRowCount(Integer FirstLine, Integer LastLine) {
  constexpr Integer AssertCalcRowCountRange = 107;
  CheckRange(FirstLine, LastLine, AssertCalcRowCountRange);
  Int64 R = 0;
  for (Int64 I = FirstLine; I <= LastLine; ++I) R += Unchecked(I)->RowCount;
  return R;
}

void TxTextItems::CalcDeltaAndRowCount(Integer FirstLine, Integer LastLine, Integer& Delta, Int64& RowCount) {
  constexpr Integer AssertCalcDeltaAndRowCountRange = 115;
  CheckRange(FirstLine, LastLine, AssertCalcDeltaAndRowCountRange);
  // The 32-bit sum wraps as CalcDelta's does. Millions of records are
  // summed in parts by the workers; the parts add up to the same sums.
  const Int64 Count = std::max<Int64>(0, Int64(LastLine) - FirstLine + 1);
  const Int64 Tasks = Count >= (1 << 20) ? std::max<Int64>(1, ParallelWorkerCount()) : 1;
  if (Tasks == 1) {
    uint32_t SumD = 0;
    Int64 SumR = 0;
    for (Int64 I = FirstLine; I <= LastLine; ++I) {
      const TxItem* P = Unchecked(I);
      SumD += static_cast<uint32_t>(P->Delta);
      SumR += P->RowCount;
    }
    Delta = static_cast<Integer>(SumD);
    RowCount = SumR;
    return;
  }
  std::vector<uint32_t> D(static_cast<size_t>(Tasks), 0);
  std::vector<Int64> R(static_cast<size_t>(Tasks), 0);
  RunParallel(Tasks, [&](Int64 Task) {
    uint32_t SumD = 0;
    Int64 SumR = 0;
    for (Int64 I = FirstLine + Count * Task / Tasks, End = FirstLine + Count * (Task + 1) / Tasks; I < End; ++I) {
      const TxItem* P = Unchecked(I);
      SumD += static_cast<uint32_t>(P->Delta);
      SumR += P->RowCount;
    }
    D[static_cast<size_t>(Task)] = SumD;
    R[static_cast<size_t>(Task)] = SumR;
  });
  uint32_t SumD = 0;
  Int64 SumR = 0;
  for (Int64 Task = 0; Task < Tasks; ++Task) {
    SumD += D[static_cast<size_t>(Task)];
    SumR += R[static_cast<size_t>(Task)];
  }
  Delta = static_cast<Integer>(SumD);
  RowCount = SumR;
}

void TxTextItems::ConvertLineLineposToOffset(StringView NL, Integer Line, Integer Linepos, Int64& Offset) {
  constexpr Integer AssertLine = 108;
  yAssert(Line >= 1 && Line <= _Count, Unit, AssertLine);
  const Int64 NLCount = static_cast<Int64>(NL.size());
  Int64 R = 0;
  for (Int64 I = 1; I < Line; ++I) R += Unchecked(I)->TextUTF16.Count + NLCount;
  Offset = R + Linepos - 1;
}

void TxTextItems::ConvertOffsetToLineLinepos(StringView NL, Int64 Offset, Integer& Line, Integer& Linepos) {
  constexpr Integer AssertNotEmpty = 109;
  yAssert(_Count >= 1, Unit, AssertNotEmpty);
  const Int64 NLCount = static_cast<Int64>(NL.size());
  for (Int64 I = 1; I <= _Count; ++I) {
    const Int64 LineCount = Unchecked(I)->TextUTF16.Count + NLCount;
    Offset -= LineCount;
    if (Offset < 0) {
      Line = static_cast<Integer>(I);
      Linepos = static_cast<Integer>(Offset + LineCount + 1);
      return;
    }
  }
  Line = static_cast<Integer>(_Count);
  Linepos = Unchecked(_Count)->TextUTF16.Count + 1;
}

PxItem TxTextItems::getItems(Integer Index) {
  constexpr Integer AssertIndex = 110;
  yAssert(Index >= 1 && Index <= _Count, Unit, AssertIndex);
  return Unchecked(Index);
}

PxItem TxTextItems::getLastItem() {
  constexpr Integer AssertNotEmpty = 111;
  yAssert(_Count >= 1, Unit, AssertNotEmpty);
  return Unchecked(_Count);
}

Ref<IyFIFO> TxTextItems::getFIFOUTF16LE(bool BOM, StringView NL, Integer FirstLine, Integer LastLine) {
  constexpr Integer AssertGetFIFOUTF16LERange = 112;
  CheckRange(FirstLine, LastLine, AssertGetFIFOUTF16LERange);
  Ref<IyFIFO> FIFO = New<CyFIFO>();
  if (BOM) {
    FIFO->Write(uint8_t(0xFF));
    FIFO->Write(uint8_t(0xFE));
  }
  if (!(NL.empty() || NL == u"\r\n" || NL == u"\r" || NL == u"\n")) return FIFO;
  if (LastLine < FirstLine) return FIFO;
  const Int64 NLCount = static_cast<Int64>(NL.size());
  const Int64 N = Int64(LastLine) - FirstLine + 1;
  Int64 S = 0;
  for (Int64 I = FirstLine; I <= LastLine; ++I) S += Unchecked(I)->TextUTF16.Count;
  const Int64 Total = S + N * NLCount;
  FIFO->ClaimForWriter(2 * Total);
  Char* W = reinterpret_cast<Char*>(FIFO->getWriterP());
  for (Int64 I = FirstLine; I <= LastLine; ++I) {
    const TyTextUTF16& T = Unchecked(I)->TextUTF16;
    if (T.Count) std::memcpy(W, T.P, static_cast<size_t>(T.Count) * sizeof(Char));
    W += T.Count;
    for (Int64 K = 0; K < NLCount; ++K) *W++ = NL[static_cast<size_t>(K)];
  }
  FIFO->SkipWriter(2 * (Total - NLCount));
  return FIFO;
}

bool TxTextItems::getDelta(Integer FirstLine, Integer LastLine) {
  constexpr Integer AssertGetDeltaRange = 113;
  CheckRange(FirstLine, LastLine, AssertGetDeltaRange);
  for (Int64 I = FirstLine; I <= LastLine; ++I) {
    const TxItem* It = Unchecked(I);
    if (It->DeltaMax > 0 || It->DeltaMin < 0) return false;
  }
  return true;
}

Integer TxTextItems::getTextCount(Integer FirstLine, Integer LastLine) {
  constexpr Integer AssertGetTextCountRange = 114;
  CheckRange(FirstLine, LastLine, AssertGetTextCountRange);
  Integer R = 0;
  for (Int64 I = FirstLine; I <= LastLine; ++I) R += Unchecked(I)->TextUTF16.Count + 2;
  return R;
}

// --- CyTextItemsCrusher --------------------------------------------------------

std::vector<Int64> CyTextItemsCrusher::SubRangeSizes(Int64 Count, Int64 NrOfTasks) {
  if (NrOfTasks < 1) NrOfTasks = 1;
  std::vector<Int64> Sizes;
  Sizes.reserve(static_cast<size_t>(NrOfTasks));
  for (Int64 I = 0; I < NrOfTasks; ++I) {
    const Int64 N = Count / (NrOfTasks - I);
    Sizes.push_back(N);
    Count -= N;
  }
  return Sizes;
}

void CyTextItemsCrusher::Crush__PARALLEL__(const Ref<IxTextItems>& TextItems, Int64 Line, Int64 Count,
                                           Int64 NrOfTasks) {
  if (Count <= 0) return;
  constexpr Integer AssertLines = 120;
  yAssert(Line >= 1 && Line + Count - 1 <= TextItems->getCount(), Unit, AssertLines);
  // The records are contiguous: one checked look-up gives them all.
  const PxItem First = TextItems->getItems(static_cast<Integer>(Line));
  const std::vector<Int64> Sizes = SubRangeSizes(Count, NrOfTasks);
  std::vector<Int64> Starts(Sizes.size());
  for (size_t I = 0, S = 0; I < Sizes.size(); S += static_cast<size_t>(Sizes[I]), ++I)
    Starts[I] = static_cast<Int64>(S);
  RunParallel(static_cast<Int64>(Sizes.size()), [&](Int64 Task) {
    PxItem P = First + Starts[static_cast<size_t>(Task)];
    TyFreeBatch Batch;
    for (Int64 K = Sizes[static_cast<size_t>(Task)]; K > 0; --K, ++P) Batch.Free(P->TextUTF16);
  });
}

// --- Bookmarks -----------------------------------------------------------------

// Inserted records lie in the unscanned span; the span moves with them (a
// span that does not touch the insertion grows over the lines between,
// which only costs a longer scan).
void TxTextItems::NoteBookmarksInserted(Int64 Index, Int64 Count) {
  if (Count <= 0) return;
  if (_UnscannedFirst > _UnscannedLast) {
    _UnscannedFirst = Index;
    _UnscannedLast = Index + Count - 1;
  } else {
    if (Index <= _UnscannedFirst) _UnscannedFirst += Count;
    if (Index <= _UnscannedLast) _UnscannedLast += Count;
    _UnscannedFirst = std::min(_UnscannedFirst, Index);
    _UnscannedLast = std::max(_UnscannedLast, Index + Count - 1);
  }
  if (_BookmarkHint >= Index) _BookmarkHint += Count;
}

// The span keeps its lines that remain, renumbered.
void TxTextItems::NoteBookmarksRemoved(Int64 Index, Int64 Count) {
  if (Count <= 0) return;
  const Int64 Last = Index + Count - 1;
  auto Map = [&](Int64 L, Int64 Inside) { return L < Index ? L : L > Last ? L - Count : Inside; };
  if (_UnscannedFirst <= _UnscannedLast) {
    _UnscannedFirst = Map(_UnscannedFirst, Index);
    _UnscannedLast = Map(_UnscannedLast, Index - 1);
  }
  _BookmarkHint = Map(_BookmarkHint, 0);
}

// A load fills its records from zeroed memory and gives none a bookmark:
// when its runs cover every line not yet looked at, nothing is left to look
// at, and the first question after a load does not pass over every record.
void TxTextItems::setLoadedRuns(std::vector<TyLoadedRun> Runs) {
  _Runs = std::move(Runs);
  if (_UnscannedFirst > _UnscannedLast || _Runs.empty()) return;
  Int64 Next = _Runs.front().FirstLine;
  if (Next > _UnscannedFirst) return;
  for (const TyLoadedRun& R : _Runs) {
    if (R.FirstLine != Next) return;
    Next = R.LastLine + 1;
  }
  if (Next <= _UnscannedLast) return;
  _UnscannedFirst = 1;
  _UnscannedLast = 0;
  _BookmarkHint = 0;
}

bool TxTextItems::getHasBookmarks() {
  if (_BookmarkHint >= 1 && _BookmarkHint <= _Count && Unchecked(_BookmarkHint)->Bookmark != 0) return true;
  _BookmarkHint = 0;
  const Int64 Last = std::min(_UnscannedLast, _Count);
  for (Int64 L = std::max<Int64>(_UnscannedFirst, 1); L <= Last; ++L)
    if (Unchecked(L)->Bookmark != 0) {
      // The lines before it are free: the next scan starts here.
      _UnscannedFirst = L;
      _BookmarkHint = L;
      return true;
    }
  _UnscannedFirst = 1;
  _UnscannedLast = 0;
  return false;
}

void TxTextItems::setBookmark(Integer Index, uint8_t Bookmark) {
  constexpr Integer AssertIndex = 106;
  yAssert(Index >= 1 && Index <= _Count, Unit, AssertIndex);
  Unchecked(Index)->Bookmark = Bookmark;
  if (Bookmark == 0) return;
  _UnscannedFirst = _UnscannedFirst > _UnscannedLast ? Index : std::min<Int64>(_UnscannedFirst, Index);
  _UnscannedLast = std::max<Int64>(_UnscannedLast, Index);
  _BookmarkHint = Index;
}
