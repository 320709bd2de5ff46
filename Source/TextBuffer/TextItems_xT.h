// The line store of a document: one plain record per line (TxItem) in one
// contiguous, zero-filled array (TxTextItems), so that any line is reached
// in constant time through a pointer.
//
// A line's characters (TyTextUTF16) are either an owned heap copy or a run
// inside a decoded block that a loader produced and many lines share; the
// shared block is named by its index in the table of shared blocks
// (TyTextBlocks), whose entry counts the records that name it, taken and
// dropped by hand (Free), so records stay plain bytes that the array may
// move when it grows. In both forms P[Count] is a zero code unit. A record that
// was never set is all zero and counts as the empty line.
//
// Lines count from 1. Every operation that takes a line number checks it and
// raises EAssertionFailed ("Source\Text\TextItems_xT") before it touches a
// record: a wrong number never reaches outside the array. Releasing the texts
// of many lines runs on ParallelWorkerCount() workers (CyTextItemsCrusher).
// The store has no lock: the document's reader/writer lock guards it.
//
// The store owns the scanner states of its lines: a mark says up to which
// line the records hold the scanner's start state and nesting counts for
// their present text. Inserting and removing records lowers the mark by
// itself; a writer that changes a line's text inside its record lowers it
// with LowerScannedLine. Readers bring the states up to the line they need
// with ScanStatesUpTo, the way a colouring styles lazily up to the line it
// shows.
//
// A line's record (TxItem) is one 64-byte plain record. The record array grows
// in place (zeroing the new records) except from a size of a quarter or less of
// the new one, when it moves into fresh zeroed memory from the system: the
// records of a replacement of every line, inserted after the old ones were
// removed, are not zeroed twice. Releasing a list's items releases their line
// texts on the worker pool (CyTextItemsCrusher).
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <mutex>
#include <type_traits>
#include <vector>

#include "System/Data_y.h"
#include "System/FIFO_y.h"
#include "System/Memory_y.h"
#include "XML/XMLParser_xI.h"

// The characters of one line. A line that shares a decoded block names it
// by Block, its index in the process's table of shared blocks (0: the
// record owns P); P is nil for an empty record. The index in place of the
// block's pointer keeps the record at 16 bytes.
struct TyTextUTF16 {
  Char* P;
  Integer Count;
  uint32_t Block;

  // The shared block (nil when the record owns P or is empty).
  IyData* Data() const noexcept;
  // Shares Count units at P inside Data (P[Count] must be zero); copies
  // nothing. For empty records only.
  void New(const Ref<IyData>& AData, Char* AP, Integer ACount);
  // An owned copy of the run (or text). For empty records only.
  void New(const Char* AP, Integer ACount);
  void New(StringView Text);
  // Frees an owned block, drops a shared one; the record is empty again.
  void Free() noexcept;
  // Appends the run: the record then owns its characters. The run may lie
  // inside the record's own text.
  void Add(const Char* AP, Integer ACount);
  void Add(StringView Text);
  // Replaces the characters by an owned copy of the run, which may lie
  // inside the record's own text.
  void Replace(const Char* AP, Integer ACount);
  void Replace(StringView Text);
  // The units before position Tail; Count units from position Head; the
  // units from position Head on. Positions count from 1 and must lie in
  // 1 .. Count + 1; lengths are clipped to the units there and a negative
  // one gives the empty text.
  String getHeadOfText(Integer Tail) const;
  String getMiddOfText(Integer Head, Integer ACount) const;
  String getTailOfText(Integer Head) const;
  String getAsString() const;
  StringView getAsView() const noexcept { return StringView(P ? P : u"", static_cast<size_t>(Count)); }
  // The zero-terminated units ("" for an empty record).
  const Char* getAsText() const noexcept { return P ? P : u""; }
};
static_assert(sizeof(TyTextUTF16) == 16, "a line's text is a pointer, a count and a block index");

// The process's table of the decoded blocks that records share. A block's
// entry holds one reference on it and counts the records that name it; the
// entry (and its reference) goes when the last of them is freed, and its
// index is given to a later block. Safe from any thread.
class TyTextBlocks {
 public:
  // The index of Data's entry (made when Data has none) after adding
  // Records records to it.
  static uint32_t Acquire(IyData* Data, Int64 Records);
  // Adds Records records to the live entry Block.
  static void AddRecords(uint32_t Block, Int64 Records) noexcept;
  // Drops Records records from the live entry Block; the last one releases
  // the block.
  static void Release(uint32_t Block, Int64 Records) noexcept;
  static IyData* Data(uint32_t Block) noexcept;
  // The records that name Data (0 when it has no entry).
  static Int64 Records(IyData* Data);
};

// Takes the references of many records on their shared blocks in bulk: the
// records that share one block one after the other (a copy of a document's
// lines, a packed block) count in one atomic step instead of one per line.
// Share fills the record at once; its reference is taken at the next change
// of block, at Flush, or when the batch goes (before anything may release
// the block).
class TyShareBatch {
 public:
  TyShareBatch() = default;
  TyShareBatch(const TyShareBatch&) = delete;
  TyShareBatch& operator=(const TyShareBatch&) = delete;
  ~TyShareBatch() { Flush(); }
  // Makes the empty record T share Count units at P inside Data (P[Count]
  // must be zero, Data not nil).
  void Share(TyTextUTF16& T, IyData* Data, Char* P, Integer Count) {
    if (Data != _Data) {
      Flush();
      // The first record's count is taken at once: the entry lives from
      // here on, whatever other threads release meanwhile.
      _Block = TyTextBlocks::Acquire(Data, 1);
      _Data = Data;
    } else {
      ++_Pending;
    }
    T.P = P;
    T.Count = Count;
    T.Block = _Block;
  }
  // Takes the pending counts; the next Share looks its block up again.
  void Flush() noexcept;

 private:
  IyData* _Data = nullptr;
  uint32_t _Block = 0;
  Int64 _Pending = 0;
};

// Frees the texts of many records, dropping the counts of records that
// share one block one after the other in one step. Each record is empty
// after Free; the counts go at the next change of block, at Flush, or when
// the batch goes.
class TyFreeBatch {
 public:
  TyFreeBatch() = default;
  TyFreeBatch(const TyFreeBatch&) = delete;
  TyFreeBatch& operator=(const TyFreeBatch&) = delete;
  ~TyFreeBatch() { Flush(); }
  void Free(TyTextUTF16& T) noexcept;
  void Flush() noexcept;

 private:
  uint32_t _Block = 0;
  Int64 _Pending = 0;
};

// The record of one line (64 bytes). The editor's colouring and folding
// fields are stored here and only summed and copied by the store. The
// identity shares its word with the bookmark and the panic flag: 48 bits
// hold every identity a document hands out (TxTextList::CreateUniqueID
// checks them against MaxUniqueID).
struct TxItem {
  static constexpr Int64 MaxUniqueID = (Int64(1) << 47) - 1;
  Int64 StackG;           // first scanner state word at the start of the line
  Int64 StackS;           // second scanner state word
  Int64 UniqueID : 48;    // identity of the line's content
  uint64_t Bookmark : 8;  // 0 for none
  uint64_t Panic : 8;
  TyTextUTF16 TextUTF16;
  Integer Delta;     // change of nesting depth over the line
  Integer DeltaMin;  // lowest depth within the line, relative to its start
  Integer DeltaMax;  // highest depth within the line
  Integer FoldCount;
  // Of a folded line: the 1-based position in the fold's last line where
  // the text shown after the fold begins (0: none); a position, not a
  // pointer, so that a change of that line's text leaves nothing dangling.
  Integer FoldLeftover;
  Integer RowCount;  // display rows of the line
};
using PxItem = TxItem*;
using PyArrayOfItem = TxItem*;
static_assert(std::is_trivially_copyable_v<TxItem> && std::is_standard_layout_v<TxItem>,
              "line records are moved as plain bytes");
static_assert(sizeof(TxItem) == 64, "the store holds millions of line records");

// A growable byte block counted in blocks of a fixed size; new bytes are
// zero. The block may move on every size change: take getP again.
// Lines FirstLine .. LastLine as a load left them: their texts lie one after
// the other in one decoded block, from Begin (the first line's P) to End
// (just after the last line's units), each line's units followed by its one
// or two terminator units, the first of them zero. A reader may scan the
// units from Begin to End in place of reading every record.
struct TyLoadedRun {
  Int64 FirstLine;
  Int64 LastLine;
  const Char* Begin;
  const Char* End;
};

struct IyMemoryBlockWithZero : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B0E5A7C2-1D64-4F39-8E2B-6A9C3D1F7E40}");
  // Grows (or with a negative count shrinks) by ExtraBlockCount blocks;
  // answers the new block count.
  virtual Int64 AllocateExtraBlocks(Int64 ExtraBlockCount) = 0;
  virtual void* getP() = 0;
  virtual Int64 getBlockCount() = 0;
};
Y_REGISTER_INTERFACE(IyMemoryBlockWithZero);

// The storage keeps the capacity at the smallest power of two not below the
// byte count. A block that grows from empty is taken zeroed from the system
// (no pass over it: its pages are zero until first written), which is how a
// load allocates all records of a file at once.
class CyMemoryBlockWithZero : public CyObject, public virtual IyMemoryBlockWithZero {
 public:
  explicit CyMemoryBlockWithZero(Int64 BlockSize) : _BlockSize(BlockSize) {}
  ~CyMemoryBlockWithZero() override;
  Int64 AllocateExtraBlocks(Int64 ExtraBlockCount) override;
  void* getP() override { return _P; }
  Int64 getBlockCount() override { return _ByteCount / _BlockSize; }

 private:
  Int64 _BlockSize;
  void* _P = nullptr;
  Int64 _ByteCount = 0;
  Int64 _Capacity = 0;
};

struct IxTextItems : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{6D2B9E14-7A3C-4C85-B1F0-2E8D5A4C9B17}");
  // Inserts Count zeroed records before line Index (Count + 1 appends) and
  // answers the first of them; Count 0 answers nil and changes nothing.
  virtual PxItem InsertBefore(Integer Index, Integer Count) = 0;
  virtual PxItem InsertAtEnd() = 0;
  virtual void InsertAtEnd(Integer Count) = 0;
  // Releases the texts of the lines (in parallel), closes the gap and
  // zeroes the records that fall off the end.
  virtual void Remove(Integer Index, Integer Count) = 0;
  // Remove(Index, RemoveCount) then InsertBefore(Index, InsertCount) with
  // the records' block resized once: records kept in place are not copied
  // into fresh memory, so replacing many lines by as many others touches no
  // new pages. Answers the first inserted record (nil for none).
  virtual PxItem Replace(Integer Index, Integer RemoveCount, Integer InsertCount) = 0;
  virtual void Clear() = 0;
  // Drops the last Count lines, releasing their texts.
  virtual void Trim(Integer Count) = 0;
  // Sums over FirstLine .. LastLine (0 for an empty range); the 32-bit sums
  // wrap.
  virtual Integer CalcDelta(Integer FirstLine, Integer LastLine) = 0;
  virtual Integer CalcPanic(Integer FirstLine, Integer LastLine) = 0;
  virtual Int64 CalcRowCount(Integer FirstLine, Integer LastLine) = 0;
  // CalcDelta and CalcRowCount in one pass over the records.
  virtual void CalcDeltaAndRowCount(Integer FirstLine, Integer LastLine, Integer& Delta, Int64& RowCount) = 0;
  // Offsets count code units from the start of the text with NL after
  // every line.
  virtual void ConvertLineLineposToOffset(StringView NL, Integer Line, Integer Linepos, Int64& Offset) = 0;
  virtual void ConvertOffsetToLineLinepos(StringView NL, Int64 Offset, Integer& Line, Integer& Linepos) = 0;
  virtual Int64 getCount() = 0;
  virtual PxItem getItems(Integer Index) = 0;
  virtual PxItem getLastItem() = 0;
  // The lines joined by NL ("\r\n", "\r", "\n" or "") as UTF-16LE bytes,
  // after FF FE when BOM; no newline after the last line.
  virtual Ref<IyFIFO> getFIFOUTF16LE(bool BOM, StringView NL, Integer FirstLine, Integer LastLine) = 0;
  // True when no line of the range has DeltaMax > 0 or DeltaMin < 0.
  virtual bool getDelta(Integer FirstLine, Integer LastLine) = 0;
  // The sum of (Count + 2) over the range.
  virtual Integer getTextCount(Integer FirstLine, Integer LastLine) = 0;

  // Scanner states. Lines 1 .. getScannedLine() hold, for their present
  // text, the scanner's start state (StackG, StackS) and nesting counts
  // (Delta, DeltaMin, DeltaMax); the last line is scanned as the end of the
  // text, so a change of the line count lowers the mark below the old and
  // the new last line.
  virtual Integer getScannedLine() = 0;
  // Lines from FirstChangedLine on no longer hold current states (a line
  // outside the text is clamped).
  virtual void LowerScannedLine(Integer FirstChangedLine) = 0;
  // Brings the states of lines 1 .. Line (clamped to the text) up to date
  // by scanning from the mark on with XMLParser, the text starting in the
  // scanner's start state; nothing to do below the mark. Safe to call from
  // several readers at once (they scan one after the other).
  virtual void ScanStatesUpTo(Integer Line, const Ref<IxXMLParser>& XMLParser) = 0;
  // A faster way to the same states for long stretches: Fill(Items, First,
  // Last) stores the scanner's start state and nesting counts of lines
  // First .. Last exactly as the line-by-line scan would (line First - 1 is
  // current; First 1 begins in the scanner's start state) and touches no
  // other record. ScanStatesUpTo hands it every stretch of at least
  // StateFillLines lines, under the same lock as its own scan, so readers
  // on other threads wait for it as they wait for a scan. Nil (the
  // default) scans every line itself.
  using TyStateFill = std::function<void(IxTextItems& Items, Int64 First, Int64 Last)>;
  static constexpr Int64 StateFillLines = 4096;
  virtual void setStateFill(TyStateFill Fill) = 0;
  // For a line colouring that filled the same record fields itself, in
  // order from the mark on: lines up to Line (clamped) are current now.
  virtual void RaiseScannedLine(Integer Line) = 0;
  // An edit that rescans its lines itself keeps the states after them:
  // HoldScannedLine before the edit notes the mark and the line count, and
  // every lowering until ResumeScannedLine notes how many lines at the end
  // of the text it left unchanged. ResumeScannedLine, called once the lines
  // up to RescannedLine are current again (the edit's changed lines end at
  // LastChangedLine, and line RescannedLine + 1 kept the start state it
  // had), raises the mark to the held one moved by the change of the line
  // count, provided no lowering since the hold reached past
  // LastChangedLine; the hold ends either way. A new hold replaces an open
  // one.
  virtual void HoldScannedLine() = 0;
  virtual void ResumeScannedLine(Integer LastChangedLine, Integer RescannedLine) = 0;

  // Loaded runs. A load names the runs of the lines it filled (in order, a
  // few thousand lines each); inserting or removing records inside a run,
  // Clear, Trim over it and MarkEdited drop it, records inserted or removed
  // before it move it. A writer that changes line texts inside their
  // records names those lines with MarkEdited (besides LowerScannedLine).
  // The runs' lines carry no bookmark (a load sets none): runs that cover
  // every record inserted since the last look spare getHasBookmarks its pass.
  virtual void setLoadedRuns(std::vector<TyLoadedRun> Runs) = 0;
  virtual void MarkEdited(Integer FirstLine, Integer LastLine) = 0;
  // The run that holds Line, if one does.
  virtual bool FindLoadedRun(Integer Line, TyLoadedRun& Run) = 0;

  // Bookmarks (the records' Bookmark field). getHasBookmarks answers
  // whether any line carries one without passing over the whole text on
  // every call: the store remembers the lines a scan found free of
  // bookmarks, and only the records inserted since (which their writer may
  // fill with copies that carry bookmarks) and the lines given a bookmark
  // through setBookmark are looked at again. A writer gives a line a
  // bookmark only through setBookmark (clearing one in place is allowed).
  virtual bool getHasBookmarks() = 0;
  virtual void setBookmark(Integer Index, uint8_t Bookmark) = 0;
};
Y_REGISTER_INTERFACE(IxTextItems);

class TxTextItems : public CyObject, public virtual IxTextItems {
 public:
  TxTextItems();
  // Releases the texts of all lines in parallel.
  ~TxTextItems() override;

  PxItem InsertBefore(Integer Index, Integer Count) override;
  PxItem InsertAtEnd() override;
  void InsertAtEnd(Integer Count) override;
  void Remove(Integer Index, Integer Count) override;
  PxItem Replace(Integer Index, Integer RemoveCount, Integer InsertCount) override;
  void Clear() override;
  void Trim(Integer Count) override;
  Integer CalcDelta(Integer FirstLine, Integer LastLine) override;
  Integer CalcPanic(Integer FirstLine, Integer LastLine) override;
  Int64 CalcRowCount(Integer FirstLine, Integer LastLine) override;
  void CalcDeltaAndRowCount(Integer FirstLine, Integer LastLine, Integer& Delta, Int64& RowCount) override;
  void ConvertLineLineposToOffset(StringView NL, Integer Line, Integer Linepos, Int64& Offset) override;
  void ConvertOffsetToLineLinepos(StringView NL, Int64 Offset, Integer& Line, Integer& Linepos) override;
  Int64 getCount() override { return _Count; }
  PxItem getItems(Integer Index) override;
  PxItem getLastItem() override;
  Ref<IyFIFO> getFIFOUTF16LE(bool BOM, StringView NL, Integer FirstLine, Integer LastLine) override;
  bool getDelta(Integer FirstLine, Integer LastLine) override;
  Integer getTextCount(Integer FirstLine, Integer LastLine) override;
  Integer getScannedLine() override { return _ScannedLine.load(std::memory_order_acquire); }
  void LowerScannedLine(Integer FirstChangedLine) override;
  void ScanStatesUpTo(Integer Line, const Ref<IxXMLParser>& XMLParser) override;
  void setStateFill(TyStateFill Fill) override;
  void RaiseScannedLine(Integer Line) override;
  void HoldScannedLine() override;
  void ResumeScannedLine(Integer LastChangedLine, Integer RescannedLine) override;
  void setLoadedRuns(std::vector<TyLoadedRun> Runs) override;
  void MarkEdited(Integer FirstLine, Integer LastLine) override;
  bool FindLoadedRun(Integer Line, TyLoadedRun& Run) override;
  bool getHasBookmarks() override;
  void setBookmark(Integer Index, uint8_t Bookmark) override;

  // Replaces the lines by those of From, which a load filled, as that load
  // would have left this store; From is left empty. The records move (no
  // line is copied) with the scanner states the loader gave them: From's
  // mark and nesting sums come along (a preload may have scanned its
  // lines), the state fill stays this store's.
  void TakeLinesOf(TxTextItems& From);
  // Exchanges every record with Other's: the record blocks change places
  // (no record is copied, no text taken or released), with the loaded runs
  // and the bookmark knowledge that describe them. For each store this is a
  // replacement of every line: its scanner mark and nesting sums fall to 0,
  // and an open hold notes that no line at the end was kept.
  void ExchangeLines(TxTextItems& Other) noexcept;

  // The record of line Index without a check: for loops that checked their
  // range once.
  PxItem Unchecked(Int64 Index) const noexcept { return _Items + (Index - 1); }

  // Nesting summaries of blocks of lines, for walks that pass over many
  // lines by their nesting counts. Block K holds lines K * NestingBlockLines
  // + 1 .. (K + 1) * NestingBlockLines. Sum is the sum of the lines' Delta;
  // DownMin the least DeltaMin(i) + (the sum of Delta over the block's lines
  // before i). A walk down that enters the block with a balance V passes
  // every line (V <= DeltaMin after taking the earlier lines' Delta) exactly
  // when V <= DownMin; a walk up that enters at the block's last line with a
  // balance B (adding each line's Delta before its test B > DeltaMin) passes
  // every line exactly when B <= DownMin - Sum.
  struct TyNestingBlock {
    Int64 Sum;
    Int64 DownMin;
  };
  static constexpr Int64 NestingBlockLines = 256;
  // The running summary of lines (or blocks) taken in order: Add each one's
  // Delta and DeltaMin (a block's Sum and DownMin compose the same way).
  struct TyNestingSum {
    Int64 Sum = 0;
    Int64 DownMin = std::numeric_limits<Int64>::max();
    void Add(Int64 Delta, Int64 DeltaMin) noexcept {
      DownMin = std::min<Int64>(DownMin, DeltaMin + Sum);
      Sum += Delta;
    }
    TyNestingBlock Block() const noexcept { return TyNestingBlock{Sum, DownMin}; }
  };
  // A second level over the blocks: group G summarises blocks
  // G * NestingGroupBlocks .. (G + 1) * NestingGroupBlocks - 1 with the same
  // two figures (composed from the blocks' as theirs are from the lines'), so
  // that a walk over a large text passes groups, then blocks, then lines: a
  // few hundred steps for millions of lines. A group's summary holds while
  // every one of its blocks' does.
  static constexpr Int64 NestingGroupBlocks = 64;
  static constexpr Int64 NestingGroupLines = NestingBlockLines * NestingGroupBlocks;
  // The number of leading blocks whose summaries hold now, after summing
  // those missing among the blocks that end at or before Line and at or
  // below the scanned mark. A summary holds while the mark stays at or above
  // its block's last line: lowering the mark drops the summaries above it.
  // An edit that keeps the line count and whose rescan ends at an unchanged
  // start state gets back, with the mark (ResumeScannedLine), the summaries
  // of the whole blocks after the rescanned lines that held before it: a key
  // typed at the top of a large document leaves one block to sum again, not
  // every block below it.
  // Readers sharing the document's read lock may call it together.
  Int64 NestingBlocksUpTo(Int64 Line);
  // As above, and Groups: the number of leading groups whose summaries hold
  // now (summed where missing), all of them inside the blocks answered.
  Int64 NestingBlocksUpTo(Int64 Line, Int64& Groups);
  // The sum of every line's Delta (the 32-bit wrap of CalcDelta) while the
  // mark is at the last line, from the summaries of the whole blocks
  // (summed where missing) and the records after them: with the summaries
  // at hand, a few thousand additions instead of a pass over every record.
  Integer TotalDeltaOfScannedText();
  const TyNestingBlock& NestingBlock(Int64 Block) const noexcept { return _NestingBlocks[size_t(Block)]; }
  // The summary of the NestingBlockLines contiguous records from First.
  static TyNestingBlock SumNestingBlock(const TxItem* First) noexcept;
  // For a load that scanned every line as it filled the records: Blocks,
  // one for each whole block of lines, summed from the records as they are
  // now, become the summaries that hold (the mark must be at the last
  // line; the groups are composed when first asked for).
  void setLoadedNestingBlocks(std::vector<TyNestingBlock> Blocks);
  const TyNestingBlock& NestingGroup(Int64 Group) const noexcept { return _NestingGroups[size_t(Group)]; }
  // A value that names one summing of block Block's summary: new in the
  // process (never 0) each time the summary is summed from the records,
  // kept while it holds (a resume that gets the summary back gets its
  // value back). A reader that derived more from the block's lines than
  // the summary keeps may keep it under this value: equal values mean the
  // same records. Valid for the blocks NestingBlocksUpTo answered.
  uint64_t NestingSerial(Int64 Block) const noexcept { return _NestingSerials[size_t(Block)]; }

  // A stamp of what readers of the records find: a value new in the process
  // after every change of the line count or of the records' content that
  // goes through the store (records inserted, removed, replaced or moved,
  // a text changed in place, whose writer lowers the mark, the states
  // scanned, the mark raised or resumed). Equal stamps of one store mean
  // equal records, so a reader may keep what it derived from them; no two
  // stores ever show the same stamp.
  uint64_t getChangeStamp() const noexcept { return _ChangeStamp.load(std::memory_order_acquire); }

 private:
  void Refresh();
  // Raises unless FirstLine .. LastLine is empty (LastLine < FirstLine) or
  // lies inside the store.
  void CheckRange(Integer FirstLine, Integer LastLine, Integer Line) const;
  // After a change of the line count from OldCount, the first changed line
  // being First and the last Unchanged lines of the text left as they were.
  void LowerScannedLineForCount(Int64 First, Int64 OldCount, Int64 Unchanged);
  // Notes in the open hold how many lines at the end a lowering left as
  // they were.
  void NoteLowering(Int64 Unchanged);
  // Lowers the mark below FirstChangedLine and drops the nesting sums above.
  void LowerMark(Integer FirstChangedLine);
  // Drops the loaded runs that hold any of lines FirstLine .. LastLine.
  void DropRuns(Int64 FirstLine, Int64 LastLine);
  // Moves the runs from line From on by Shift lines.
  void ShiftRuns(Int64 From, Int64 Shift);
  // Keep the bookmark-free knowledge in step with Count records inserted
  // before line Index, or removed from line Index on.
  void NoteBookmarksInserted(Int64 Index, Int64 Count);
  void NoteBookmarksRemoved(Int64 Index, Int64 Count);

  // Gives the store a new stamp.
  void Touch() noexcept;

  std::atomic<uint64_t> _ChangeStamp{0};
  std::atomic<Integer> _ScannedLine{0};
  std::mutex _ScanLock;
  TyStateFill _StateFill;  // under _ScanLock
  // The open hold (writers only, under the document's write lock): the mark
  // and line count before the edit, and the fewest lines at the end of the
  // text a lowering since left unchanged.
  struct TyScanHold {
    bool Open = false;
    Integer Mark = 0;
    Int64 Count = 0;
    Int64 Unchanged = 0;
  } _Hold;
  // Sized with the line count by the writers (under the document's write
  // lock); readers fill entries in place under _NestingLock, which the
  // lowering of the mark takes as well.
  std::vector<TyNestingBlock> _NestingBlocks;
  // Per block: its summary holds (its last line at or below the mark). The
  // leading _NestingValid blocks all hold; _NestingHeld is the copy of the
  // flags the open hold took.
  std::vector<uint8_t> _NestingFresh, _NestingHeld;
  std::vector<uint64_t> _NestingSerials;
  Int64 _NestingValid = 0;
  // The groups' summaries, kept as the blocks' are (flags, held copy, the
  // count of leading groups that hold), under the same lock.
  std::vector<TyNestingBlock> _NestingGroups;
  std::vector<uint8_t> _GroupFresh, _GroupHeld;
  Int64 _GroupsValid = 0;
  std::mutex _NestingLock;
  Int64 _Count = 0;
  PyArrayOfItem _Items = nullptr;
  Ref<IyMemoryBlockWithZero> _MemoryBlockWithZero;
  std::vector<TyLoadedRun> _Runs;  // ordered by line, disjoint
  // No line outside _UnscannedFirst .. _UnscannedLast (First > Last: none)
  // carries a bookmark. _BookmarkHint: a line last seen with a bookmark
  // (checked before it is believed; 0 for none).
  Int64 _UnscannedFirst = 1;
  Int64 _UnscannedLast = 0;
  Int64 _BookmarkHint = 0;
};

// Releases the texts of lines Line .. Line + Count - 1 on NrOfTasks workers,
// each freeing one consecutive sub-range (sizes Count div (NrOfTasks - i) of
// what is left: 10 lines on 4 tasks are 2, 2, 3, 3); returns when all are
// released. The records stay in place.
class CyTextItemsCrusher {
 public:
  static void Crush__PARALLEL__(const Ref<IxTextItems>& TextItems, Int64 Line, Int64 Count, Int64 NrOfTasks);
  // The sub-range sizes of the rule above.
  static std::vector<Int64> SubRangeSizes(Int64 Count, Int64 NrOfTasks);
};
