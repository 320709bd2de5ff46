// The parallel loader: a file's bytes as one data block are cut into pieces
// at line ends, UTF-8 pieces are decoded in parallel, the newlines of every
// piece are counted in parallel, the newline of the text is chosen, all line
// records are allocated at once and filled in parallel, every line pointing
// into the decoded block of its piece (the newline unit after each line is
// overwritten by zero, so each line is zero-terminated without a copy).
//
// Every step runs ParallelWorkerCount()-many routines on the worker pool and
// waits for all of them; nothing outlives the call. The ID source and the
// error handler's question run on the calling thread only. Errors (a zero
// code unit, a UTF-8 piece the decoder stopped in, a refused repair) are
// raised before the list is touched.
//
// A load from a stream reads the bytes into a block of its own and gives its
// pages back to the system as they are decoded (a few megabytes at a time), so
// the file's bytes and their UTF-16 are never held whole at once; a short text
// (an edit's) is split on the calling thread. UTF-16LE is used in place; other
// code pages are decoded on the calling thread and cut into pieces of units.
// Line IDs are reserved once per piece on the calling thread. Each task names
// its lines as loaded runs (TyLoadedRun, at most 4,096 lines each), handed to
// the store once all are filled.
#pragma once

#include <vector>

#include "TextBuffer/TextItems_xT.h"
#include "TextBuffer/TextList_xI.h"

// A scan of the lines' scanner states that a load runs while it fills the
// records, each line as its record is filled, while its text is in the
// cache. Raw, called on a line that begins in the scanner's start state
// before its end is found (its text runs up to its first zero, CR or LF;
// it reads nothing of the units outside its piece [Begin, End), but for a
// zero at End), takes the lines from P on one after the other while it
// can (a line it takes ends in the start state, where the next begins; CR
// LF ends one line), at most Count of them, and answers how many: for
// each taken line I it stores the record Items + I's StackG, StackS,
// Delta, DeltaMin and DeltaMax and where the line ends in Ends[I]; it
// stops after a line that ends at End or where the next would begin at
// End. Lines scans Count records from First in
// order, their lines terminated, starting in (G, S) and leaving the last
// one's end state there (EndsText: the last of them is the text's last
// line); it writes only those five fields. Each piece of the load begins in
// the start state; once every piece is filled, Repair(Items, FirstLine,
// Count) is called for each piece after the first, in order, and must leave
// its lines exactly as a scan from the previous line's end state would,
// answering how many of its first lines it rescanned (only those may have
// changed). Then the store's scanned mark is raised to the last line. Only
// a text that begins with a tag (TextBeginsWithTag) is scanned. A store of
// the text buffer's own (TxTextItems) also gets the nesting sums of its
// whole blocks: each piece sums its blocks as it fills their records, the
// blocks that straddle a seam or hold a repaired line are summed again
// after the repairs.
struct TyLoadScan {
  Int64 (*Raw)(const Char* P, const Char* Begin, const Char* End, PxItem Items, Int64 Count,
               const Char** Ends) = nullptr;
  void (*Lines)(PxItem First, Int64 Count, bool EndsText, NativeUInt& G, NativeUInt& S) = nullptr;
  Int64 (*Repair)(IxTextItems& Items, Int64 FirstLine, Int64 Count) = nullptr;
};

// While one lives, the loads that run on its thread (their fill's workers
// included) scan with its Scan; the one made last counts, and its end
// brings back the one before (none at first).
class CyLoadScanScope {
 public:
  explicit CyLoadScanScope(TyLoadScan Scan) noexcept;
  ~CyLoadScanScope();
  CyLoadScanScope(const CyLoadScanScope&) = delete;
  CyLoadScanScope& operator=(const CyLoadScanScope&) = delete;

 private:
  TyLoadScan _Previous;
};

struct IyDataPartUTF8 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1C7E3A95-4B2D-4F60-8E19-7D5A2C6B3E81}");
  virtual Ref<IyData> getDataUTF8() = 0;
  virtual const uint8_t* getP() = 0;
  virtual const uint8_t* getZ() = 0;
};
Y_REGISTER_INTERFACE(IyDataPartUTF8);

// Bytes [P, Z) of a block it keeps alive.
class CyDataPartUTF8 : public CyObject, public virtual IyDataPartUTF8 {
 public:
  CyDataPartUTF8(Ref<IyData> DataUTF8, const uint8_t* P, const uint8_t* Z)
      : _DataUTF8(std::move(DataUTF8)), _P(P), _Z(Z) {}
  Ref<IyData> getDataUTF8() override { return _DataUTF8; }
  const uint8_t* getP() override { return _P; }
  const uint8_t* getZ() override { return _Z; }

 private:
  Ref<IyData> _DataUTF8;
  const uint8_t* _P;
  const uint8_t* _Z;
};

struct IyDataPartUTF16 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5A9D2E47-86C1-4B3F-9D07-2E6B8F1C4A53}");
  virtual Ref<IyData> getDataUTF16() = 0;
  virtual Char* getP() = 0;
  virtual Char* getZ() = 0;
};
Y_REGISTER_INTERFACE(IyDataPartUTF16);

// UTF-16 units [P, Z) of a block it keeps alive.
class CyDataPartUTF16 : public CyObject, public virtual IyDataPartUTF16 {
 public:
  CyDataPartUTF16(Ref<IyData> DataUTF16, Char* P, Char* Z) : _DataUTF16(std::move(DataUTF16)), _P(P), _Z(Z) {}
  Ref<IyData> getDataUTF16() override { return _DataUTF16; }
  Char* getP() override { return _P; }
  Char* getZ() override { return _Z; }

 private:
  Ref<IyData> _DataUTF16;
  Char* _P;
  Char* _Z;
};

// The parameter of one decoding routine.
struct IyUTFDecoderWorkerParam : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9B3C6F12-E45A-4D87-B2C0-6F1E8A3D5C29}");
  virtual Ref<IyDataPartUTF8> getDataPartUTF8() = 0;
  virtual void setDataPartUTF8(const Ref<IyDataPartUTF8>& Value) = 0;
  virtual Ref<IyData> getDataUTF16() = 0;
  virtual void setDataUTF16(const Ref<IyData>& Value) = 0;
  virtual Int64 getRepairCount() = 0;
  virtual void setRepairCount(Int64 Value) = 0;
  virtual bool getQuit() = 0;
  virtual void setQuit(bool Value) = 0;
};
Y_REGISTER_INTERFACE(IyUTFDecoderWorkerParam);

class CyUTFDecoderWorkerParam : public CyObject, public virtual IyUTFDecoderWorkerParam {
 public:
  Ref<IyDataPartUTF8> getDataPartUTF8() override { return _DataPartUTF8; }
  void setDataPartUTF8(const Ref<IyDataPartUTF8>& Value) override { _DataPartUTF8 = Value; }
  Ref<IyData> getDataUTF16() override { return _DataUTF16; }
  void setDataUTF16(const Ref<IyData>& Value) override { _DataUTF16 = Value; }
  Int64 getRepairCount() override { return _RepairCount; }
  void setRepairCount(Int64 Value) override { _RepairCount = Value; }
  bool getQuit() override { return _Quit; }
  void setQuit(bool Value) override { _Quit = Value; }

 private:
  Ref<IyDataPartUTF8> _DataPartUTF8;
  Ref<IyData> _DataUTF16;
  Int64 _RepairCount = -1;
  bool _Quit = false;
};

// The handler inside one decoding routine: always repairs, records the
// repairs and a stop in the parameter, and never asks (Ask ends the process
// as a state that must never occur: no question comes from a worker).
class CyUTFDecoderWorkerParamErrorHandler : public CyObject, public virtual IyUTF8ToCharErrorHandler {
 public:
  explicit CyUTFDecoderWorkerParamErrorHandler(Ref<IyUTFDecoderWorkerParam> Param) : _Param(std::move(Param)) {}
  void Ask() override;
  void Error(bool& Quit) override;
  // Adds: a part is decoded in several steps.
  void Ready(Int64 RepairCount) override { _Param->setRepairCount(_Param->getRepairCount() + RepairCount); }
  bool getMustRepair() override { return true; }

 private:
  Ref<IyUTFDecoderWorkerParam> _Param;
};

struct IyTextListLoaderPiece : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E3A61B58-2C9F-4A7D-8B35-0D4F7E2A9C16}");
  virtual bool getBinary() = 0;
  virtual void setBinary(bool Value) = 0;
  virtual Ref<IyDataPartUTF16> getDataPartUTF16() = 0;
  virtual Int64 getNewlineCount() = 0;
  virtual void setNewlineCount(Int64 Value) = 0;
  virtual Int64 getNewlineCount10() = 0;
  virtual void setNewlineCount10(Int64 Value) = 0;
  virtual Int64 getNewlineCount13() = 0;
  virtual void setNewlineCount13(Int64 Value) = 0;
  virtual Int64 getNewlineCount1310() = 0;
  virtual void setNewlineCount1310(Int64 Value) = 0;
  virtual bool getLast() = 0;
  virtual Ref<IxTextList> getTextList() = 0;
  virtual void setTextList(const Ref<IxTextList>& Value) = 0;
  virtual Int64 getTextListOffset() = 0;
  virtual void setTextListOffset(Int64 Value) = 0;
  virtual Int64 getTextListUniqueID() = 0;
  virtual void setTextListUniqueID(Int64 Value) = 0;
};
Y_REGISTER_INTERFACE(IyTextListLoaderPiece);

class CyTextListLoaderPiece : public CyObject, public virtual IyTextListLoaderPiece {
 public:
  CyTextListLoaderPiece(Ref<IyDataPartUTF16> DataPartUTF16, bool Last)
      : _DataPartUTF16(std::move(DataPartUTF16)), _Last(Last) {}
  bool getBinary() override { return _Binary; }
  void setBinary(bool Value) override { _Binary = Value; }
  Ref<IyDataPartUTF16> getDataPartUTF16() override { return _DataPartUTF16; }
  Int64 getNewlineCount() override { return _NewlineCount; }
  void setNewlineCount(Int64 Value) override { _NewlineCount = Value; }
  Int64 getNewlineCount10() override { return _NewlineCount10; }
  void setNewlineCount10(Int64 Value) override { _NewlineCount10 = Value; }
  Int64 getNewlineCount13() override { return _NewlineCount13; }
  void setNewlineCount13(Int64 Value) override { _NewlineCount13 = Value; }
  Int64 getNewlineCount1310() override { return _NewlineCount1310; }
  void setNewlineCount1310(Int64 Value) override { _NewlineCount1310 = Value; }
  bool getLast() override { return _Last; }
  Ref<IxTextList> getTextList() override { return _TextList; }
  void setTextList(const Ref<IxTextList>& Value) override { _TextList = Value; }
  Int64 getTextListOffset() override { return _TextListOffset; }
  void setTextListOffset(Int64 Value) override { _TextListOffset = Value; }
  Int64 getTextListUniqueID() override { return _TextListUniqueID; }
  void setTextListUniqueID(Int64 Value) override { _TextListUniqueID = Value; }

 private:
  bool _Binary = false;
  Ref<IyDataPartUTF16> _DataPartUTF16;
  Int64 _NewlineCount = -1;
  Int64 _NewlineCount10 = -1;
  Int64 _NewlineCount13 = -1;
  Int64 _NewlineCount1310 = -1;
  bool _Last;
  Ref<IxTextList> _TextList;
  Int64 _TextListOffset = -1;
  Int64 _TextListUniqueID = 0;
};

// The line ends of a run of units; Binary when it holds a zero unit (the
// counts are then incomplete).
struct TyNewlineCounts {
  Int64 LF = 0, CR = 0, CRLF = 0;
  bool Binary = false;
  // Adds the line ends of [P, Z), which must not end between CR and LF.
  void Count(const Char* P, const Char* Z) noexcept;
};

struct IyTextListLoaderPieces : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4F8B2D63-A17E-4C95-B06A-3E9C1D7F5B28}");
  // Clears the list and appends L + R + C + 1 zeroed records.
  virtual void AllocateTextList__NOT_PARALLEL__(Int64 NewlineCount10, Int64 NewlineCount13, Int64 NewlineCount1310) = 0;
  // Counts in parallel; raises the binary-file error for a zero unit.
  virtual void CountNewlines__PARALLEL__(Int64& NewlineCount10, Int64& NewlineCount13, Int64& NewlineCount1310) = 0;
  virtual void DetectOS__NOT_PARALLEL__(Int64 NewlineCount10, Int64 NewlineCount13, Int64 NewlineCount1310,
                                        String& NL) = 0;
  virtual void FillTextList__PARALLEL__(const Ref<IxTextList>& TextList) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyTextListLoaderPiece> getPieces(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyTextListLoaderPieces);

// Whether a text begins with a tag: its first character other than blanks
// (spaces, tabs) and line ends, within its first TextBeginsWithTagLines
// lines, is "<". Looks at [P, Z) with LinesLeft lines still to look at:
// 1 yes, 0 no, -1 not decided within the range (LinesLeft counts down, so
// the next range goes on).
constexpr Int64 TextBeginsWithTagLines = 64;
int TextBeginsWithTag(const Char* P, const Char* Z, Int64& LinesLeft) noexcept;

class CyTextListLoaderPieces : public CyObject, public virtual IyTextListLoaderPieces {
 public:
  explicit CyTextListLoaderPieces(const std::vector<Ref<IyDataPartUTF16>>& Parts);
  // Each piece covers a whole decoded block.
  explicit CyTextListLoaderPieces(const std::vector<Ref<IyData>>& DecodedBlocks);
  void setTextList(const Ref<IxTextList>& TextList) { _TextList = TextList; }
  // Counts found while decoding: CountNewlines then skips those pieces.
  void setCounts(const std::vector<TyNewlineCounts>& Counts);

  void AllocateTextList__NOT_PARALLEL__(Int64 NewlineCount10, Int64 NewlineCount13, Int64 NewlineCount1310) override;
  void CountNewlines__PARALLEL__(Int64& NewlineCount10, Int64& NewlineCount13, Int64& NewlineCount1310) override;
  void DetectOS__NOT_PARALLEL__(Int64 NewlineCount10, Int64 NewlineCount13, Int64 NewlineCount1310,
                                String& NL) override;
  void FillTextList__PARALLEL__(const Ref<IxTextList>& TextList) override;
  Integer getCount() override { return static_cast<Integer>(_Pieces.size()); }
  Ref<IyTextListLoaderPiece> getPieces(Integer Index) override;

 private:
  std::vector<Ref<IyTextListLoaderPiece>> _Pieces;
  Ref<IxTextList> _TextList;
};

// Counts the replaced sequences of one load and hands every report on to
// the handler the load was given; without one the count is all.
class CyReplacementCounter : public CyObject, public virtual IyUTF8ToCharErrorHandler {
 public:
  explicit CyReplacementCounter(Ref<IyUTF8ToCharErrorHandler> Handler) : _Handler(std::move(Handler)) {}
  void Ask() override {
    if (_Handler) _Handler->Ask();
  }
  void Error(bool& Quit) override {
    if (_Handler) _Handler->Error(Quit);
  }
  void Ready(Int64 RepairCount) override {
    _Count += RepairCount;
    if (_Handler) _Handler->Ready(RepairCount);
  }
  bool getMustRepair() override { return !_Handler || _Handler->getMustRepair(); }
  Int64 getCount() const noexcept { return _Count; }

 private:
  Ref<IyUTF8ToCharErrorHandler> _Handler;
  Int64 _Count = 0;
};

class CyTextListLoader {
 public:
  // Replaces the lines of TextList with those of DataEncoded (a block with
  // zero padding after its count) and sets NL. UTF-8 is decoded in
  // parallel, UTF-16LE is used in place (the block then belongs to the
  // lines), other encodings are decoded on the calling thread. Every
  // replacement (an undecodable UTF-8 sequence, an odd last byte of UTF-16)
  // is reported to ErrorHandler's Ready before the list is touched, and the
  // list records the total (getReplacedOnLoad), with or without a handler.
  // ReleaseDecodedBytes: DataEncoded belongs to the caller alone and is not
  // read after, so UTF-8 pages are released as they are decoded (see
  // CyUTF8DecoderParallel::Decode).
  static void LoadTextList__PARALLEL__(const Ref<IyData>& DataEncoded, const Ref<IyEncoding>& Encoding,
                                       const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler, String& NL,
                                       const Ref<IxTextList>& TextList, Int64 NrOfTasks,
                                       bool ReleaseDecodedBytes = false);
};

class CyUTF8DecoderParallel {
 public:
  // Decodes each part to its own UTF-16 block, in parallel, in part order;
  // calls ErrorHandler's Ready with the total repairs on the calling thread.
  // With Counts, each routine also counts the line ends of its output while
  // it is fresh in the cache (one entry per part). With ReleaseBytes, the
  // pages of the parts are given back to the system as they are decoded (the
  // parts then read as zeros): the caller's block must be its own, read by
  // nobody after, so that the bytes and their UTF-16 are never held whole at
  // once.
  static std::vector<Ref<IyData>> Decode(const std::vector<Ref<IyDataPartUTF8>>& DataPartsUTF8,
                                         const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler,
                                         std::vector<TyNewlineCounts>* Counts = nullptr, bool ReleaseBytes = false);
};

using TyArrayOfPAnsiChar = std::vector<const uint8_t*>;
using TyArrayOfPChar = std::vector<Char*>;

// Cut a block into at most N ranges, each but the last ending just after a
// line end (LF, CR, or CR LF kept whole); borders[0] is the start, the last
// border the end. Empty data gives one empty range.
void SplitUTF8AtNewlines(const Ref<IyData>& Data, TyArrayOfPAnsiChar& Borders, Int64 N);
void SplitUTF16AtNewlines(const Ref<IyData>& Data, TyArrayOfPChar& Borders, Int64 N);

// The bytes of one unit whose zero makes a file binary in Encoding: 2 for
// UTF-16 and the binary encoding (a zero unit at an even offset), 1 for
// every other encoding (any zero byte), 0 for an encoding that cannot be
// decoded (its decoder raises its own error).
Integer ZeroUnitBytes(const Ref<IyEncoding>& Encoding);

// Reads the rest of Stream into one new block in steps of at most StepBytes
// and looks for a zero unit of UnitBytes (see ZeroUnitBytes; 0 looks for
// none) after every step, so that a binary file raises the binary-file error
// after at most one step past its first zero unit, however large it is (a
// sparse file of gigabytes reads as zeros from its first hole).
Ref<IyData> ReadRestRefusingZeroUnits(const Ref<IyBufferedInputStream>& Stream, Integer UnitBytes,
                                      Int64 StepBytes = 4 << 20);

// The first unit of [P, Z) that is 0, LF or CR; Z when there is none.
const Char* FindLineEndOrZero(const Char* P, const Char* Z) noexcept;

// Asks for huge pages over the interior of a large block that is about to be
// written from end to end.
void AdviseHugePages(void* P, Int64 Bytes) noexcept;

// "%s does not support binary files.\r\nUse another editor to edit the
// file." with the product name.
[[noreturn]] void RaiseBinaryFile();
