// The whole-document scan of an XML document: the start state and the
// nesting deltas of every line, computed on the worker pool.
//
// The lines are cut into contiguous chunks, one per task. Every task scans
// its chunk as if it began a document (between markup), writing only the
// line records of its own chunk: the raw parser takes the lines that begin
// between markup and hold plain markup, the full scanner the rest. Then the
// calling thread repairs the chunks in document order: from the true end
// state of the line before a chunk it rescans the chunk's lines with the
// full scanner until a line's stored start state equals the running state;
// from there on the chunk's guesses were right. Most lines begin between
// markup, so a repair usually stops after a few lines. The result equals a
// serial scan line by line whatever the number of tasks.
//
// The caller holds the document so that its text does not change (the
// editor blocks while the scan runs); the tasks read only their own lines.
#pragma once

#include <vector>

#include "TextBuffer/TextItems_xT.h"
#include "TextBuffer/TextListLoader_y.h"
#include "XML/XMLParser_xT.h"

// The parameter of one chunk task: its lines and, once the task is done,
// the sum of their deltas (-1 before).
struct IyXMLParserParam : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C0D3E7A-92B4-4F61-A8C3-7E1B6D294F05}");
  virtual Ref<IxTextItems> getTextItems() = 0;
  virtual void setTextItems(const Ref<IxTextItems>& Value) = 0;
  virtual Int64 getTextItemsIndex() = 0;
  virtual void setTextItemsIndex(Int64 Value) = 0;
  virtual Int64 getTextItemsCount() = 0;
  virtual void setTextItemsCount(Int64 Value) = 0;
  virtual Int64 getTotalDelta() = 0;
  virtual void setTotalDelta(Int64 Value) = 0;
};
Y_REGISTER_INTERFACE(IyXMLParserParam);

class CyXMLParserParam final : public CyObject, public virtual IyXMLParserParam {
 public:
  CyXMLParserParam(const Ref<IxTextItems>& TextItems, Int64 TextItemsIndex, Int64 TextItemsCount)
      : _TextItems(TextItems), _TextItemsIndex(TextItemsIndex), _TextItemsCount(TextItemsCount) {}
  Ref<IxTextItems> getTextItems() override { return _TextItems; }
  void setTextItems(const Ref<IxTextItems>& Value) override { _TextItems = Value; }
  Int64 getTextItemsIndex() override { return _TextItemsIndex; }
  void setTextItemsIndex(Int64 Value) override { _TextItemsIndex = Value; }
  Int64 getTextItemsCount() override { return _TextItemsCount; }
  void setTextItemsCount(Int64 Value) override { _TextItemsCount = Value; }
  Int64 getTotalDelta() override { return _TotalDelta; }
  void setTotalDelta(Int64 Value) override { _TotalDelta = Value; }

 private:
  Ref<IxTextItems> _TextItems;
  Int64 _TextItemsIndex, _TextItemsCount;
  Int64 _TotalDelta = -1;
};

// What one whole-document scan did, chunk by chunk (for diagnostics and
// the benchmarks).
struct TyXMLParseChunk {
  Int64 StartLine = 1;    // first line of the chunk
  Int64 LineCount = 0;    // lines of the chunk
  Int64 RepairCount = 0;  // lines the repair rescanned
  Int64 RawCount = 0;     // lines the raw parser took
};

class CyXMLParserParallel {
 public:
  // Scans every line of TextItems on NrOfTasks chunk tasks (a count below 1
  // counts as 1); on return every line holds its start state and deltas,
  // TotalDelta is the sum of all deltas, and the store's scanned mark is at
  // the last line. Chunks, when asked for, receives one entry per task.
  static void UpdateAllLines(const Ref<IxTextItems>& TextItems, Int64& TotalDelta, Int64 NrOfTasks,
                             std::vector<TyXMLParseChunk>* Chunks = nullptr);
  // The same over lines FirstLine .. LastLine only (clamped to the text),
  // line FirstLine - 1 being current: no record outside the range is
  // written and the scanned mark is left alone. Answers the sum of the
  // range's deltas.
  static Int64 UpdateLines(const Ref<IxTextItems>& TextItems, Int64 FirstLine, Int64 LastLine, Int64 NrOfTasks,
                           std::vector<TyXMLParseChunk>* Chunks = nullptr);
  // The store's state fill (IxTextItems::setStateFill) on this scan, one
  // task per ParallelWorkerCount() worker and at least 1,024 lines each. On
  // the main thread the tasks are waited for from a thread of their own, so
  // the wait serves no queued routine that could reach the half-filled
  // records.
  static IxTextItems::TyStateFill StateFill();
  // Repairs the chunk StartLine .. StartLine + LineCount - 1 once every line
  // before it is right: adjusts TotalDelta by the change of every rescanned
  // line's delta and answers the rescanned lines in RepairCount.
  static void Repair(const Ref<IxTextItems>& TextItems, Int64 StartLine, Int64 LineCount, Int64& TotalDelta,
                     Int64& RepairCount);

  // Scans the lines FirstLine .. FirstLine + LineCount - 1 from the start of
  // a document (one chunk task): stores states and deltas, answers the sum
  // of the deltas and counts the lines the raw parser took.
  static Int64 ScanChunk(const Ref<IxTextItems>& TextItems, Int64 FirstLine, Int64 LineCount, Int64& RawCount);
  // The same over Count contiguous records from First, from (G, S) (left at
  // the last line's end state; EndsText: the last record is the text's last
  // line): the raw parser takes the lines that begin between markup and
  // hold plain markup, the full scanner (Parser, made when first needed)
  // the rest.
  static Int64 ScanRecords(PxItem First, Int64 Count, bool EndsText, NativeUInt& G, NativeUInt& S, Int64& RawCount,
                           Ref<TxXMLParser>& Parser);
  // The load scan (CyLoadScanScope) on this scan: each line of the loader's
  // pieces taken by the raw parser before its end is found or scanned by
  // ScanRecords once it is, the pieces repaired as the chunks are.
  static TyLoadScan LoadScan();
};
