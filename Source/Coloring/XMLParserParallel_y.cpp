/*
 * Gives lines their start states and nesting deltas by splitting them into chunks that are scanned
 * at the same time. Each chunk assumes that it begins between markup, so none waits for another;
 * when all are done, Repair goes through them in order and rescans from a chunk's start until the
 * stored states agree with the state carried over. For each line the raw parser is tried first,
 * and the full scanner takes what it declines. LoadScan and StateFill offer the same work as
 * callbacks.
 */
#include "Coloring/XMLParserParallel_y.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "Coloring/RawXMLParser_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/WorkerPool_y.h"
#include "XML/XMLParser_xT.h"

namespace {

const Char* TextOf(PxItem Item) noexcept { return Item->TextUTF16.getAsText(); }

// Runs the full scanner over one line from (G, S) and stores its deltas.
Integer ScanLine(TxXMLParser& Parser, PxItem Item, bool EndOfFile, NativeUInt& G, NativeUInt& S) {
  Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
  // G and S go in as the state at the line's start and come out as the state at its end, which is
  // where the next line starts.
  Parser.ScanUntilEOL(TextOf(Item), EndOfFile, Delta, DeltaMin, DeltaMax, G, S);
  Item->Delta = Delta;
  Item->DeltaMin = DeltaMin;
  Item->DeltaMax = DeltaMax;
  return Delta;
}

}  // namespace

// The records must be contiguous. G and S carry the state from line to line and end as the state
// after the last one. The full scanner is made only when a line first needs it, and stays in
// Parser for the caller's next call.
Int64 CyXMLParserParallel::ScanRecords(PxItem First, Int64 Count, bool EndsText, NativeUInt& G, NativeUInt& S,
                                       Int64& RawCount, Ref<TxXMLParser>& Parser) {
  Integer Sum = 0;  // 32-bit, as the store sums deltas
  RawCount = 0;
  const PxItem End = First + Count;
  for (PxItem Item = First; Item < End; ++Item) {
    // The state is stored before the scan, because a record holds the state at its line's start
    // and the scan moves G and S on.
    Item->StackG = static_cast<Int64>(G);
    Item->StackS = static_cast<Int64>(S);
    Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
    // The raw parser is tried only from the start state, and an accepted line leaves G and S as
    // they are: it ends in the state it began in.
    if (G == XMLParserStartStackG && S == XMLParserStartStackS &&
        CyRawXMLParser::ParseXML(TextOf(Item), Delta, DeltaMin, DeltaMax)) {
      Item->Delta = Delta;
      Item->DeltaMin = DeltaMin;
      Item->DeltaMax = DeltaMax;
      ++RawCount;
    } else {
      if (!Parser) Parser = New<TxXMLParser>();
      Delta = ScanLine(*Parser, Item, EndsText && Item + 1 == End, G, S);
    }
    Sum += Delta;
  }
  return Sum;
}

Int64 CyXMLParserParallel::ScanChunk(const Ref<IxTextItems>& TextItems, Int64 FirstLine, Int64 LineCount,
                                     Int64& RawCount) {
  RawCount = 0;
  // A chunk is empty when there are more tasks than lines; it must leave before the look-ups
  // below.
  if (LineCount <= 0) return 0;
  // The records are contiguous: the checked look-ups of the first and the
  // last line cover the rest.
  const PxItem First = TextItems->getItems(static_cast<Integer>(FirstLine));
  TextItems->getItems(static_cast<Integer>(FirstLine + LineCount - 1));
  NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
  Ref<TxXMLParser> Parser;
  return ScanRecords(First, LineCount, FirstLine + LineCount - 1 == TextItems->getCount(), G, S, RawCount, Parser);
}

TyLoadScan CyXMLParserParallel::LoadScan() {
  TyLoadScan Scan;
  Scan.Raw = [](const Char* P, const Char* Begin, const Char* End, PxItem Items, Int64 Count,
                const Char** Ends) -> Int64 {
    // The loader asks for runs of a few dozen lines at most.
    constexpr Int64 Most = 64;
    CyRawXMLParser::TyRunLine Lines[Most];
    // The limit keeps the results inside the array: a request for 100 lines handles at most 64.
    // Only the first N records and ends are written, and N tells the caller how far the run came.
    const Int64 N = CyRawXMLParser::ParseLines(P, Begin, End, Lines, std::min(Count, Most));
    for (Int64 I = 0; I < N; ++I) {
      const PxItem Item = Items + I;
      Item->StackG = static_cast<Int64>(XMLParserStartStackG);
      Item->StackS = static_cast<Int64>(XMLParserStartStackS);
      Item->Delta = Lines[I].Delta;
      Item->DeltaMin = Lines[I].DeltaMin;
      Item->DeltaMax = Lines[I].DeltaMax;
      Ends[I] = Lines[I].End;
    }
    return N;
  };
  Scan.Lines = [](PxItem First, Int64 Count, bool EndsText, NativeUInt& G, NativeUInt& S) {
    // The loads call this line by line: one scanner per thread serves them.
    thread_local Ref<TxXMLParser> Parser;
    Int64 RawCount = 0;
    ScanRecords(First, Count, EndsText, G, S, RawCount, Parser);
  };
  Scan.Repair = [](IxTextItems& Items, Int64 FirstLine, Int64 Count) -> Int64 {
    // The corrected sum is dropped here; the callback reports only how many lines were rescanned.
    Int64 TotalDelta = 0, RepairCount = 0;
    Repair(Ref<IxTextItems>(&Items), FirstLine, Count, TotalDelta, RepairCount);
    return RepairCount;
  };
  return Scan;
}

void CyXMLParserParallel::UpdateAllLines(const Ref<IxTextItems>& TextItems, Int64& TotalDelta, Int64 NrOfTasks,
                                         std::vector<TyXMLParseChunk>* Chunks) {
  TotalDelta = UpdateLines(TextItems, 1, TextItems->getCount(), NrOfTasks, Chunks);
  // This follows the repairs, so the mark is not raised over lines whose states are still
  // assumptions.
  TextItems->RaiseScannedLine(static_cast<Integer>(TextItems->getCount()));
}

// Scans the lines from FirstLine to LastLine, both counted from 1 and included, and returns the
// sum of their deltas. When FirstLine is above 1, the line before it must already hold its right
// start state, since the first repair builds on it.
Int64 CyXMLParserParallel::UpdateLines(const Ref<IxTextItems>& TextItems, Int64 FirstLine, Int64 LastLine,
                                       Int64 NrOfTasks, std::vector<TyXMLParseChunk>* Chunks) {
  const Int64 N = NrOfTasks < 1 ? 1 : NrOfTasks;
  FirstLine = std::max<Int64>(FirstLine, 1);
  LastLine = std::min<Int64>(LastLine, TextItems->getCount());
  std::vector<Ref<IyXMLParserParam>> Params;
  std::vector<Int64> RawCounts(static_cast<size_t>(N), 0);
  Params.reserve(static_cast<size_t>(N));
  Int64 Start = FirstLine, Remaining = std::max<Int64>(0, LastLine - FirstLine + 1);
  for (Int64 I = 0; I < N; ++I) {
    // Dividing what remains by the tasks left spreads the lines evenly and loses none: 10 lines
    // for 3 tasks give 3, 3 and 4.
    const Int64 Count = Remaining / (N - I);
    Params.push_back(New<CyXMLParserParam>(TextItems, Start, Count));
    Start += Count;
    Remaining -= Count;
  }
  // Each task writes only its own line range, parameter object and raw count slot, so the tasks
  // need no lock among themselves.
  RunParallel(N, [&](Int64 I) {
    const Ref<IyXMLParserParam>& Param = Params[static_cast<size_t>(I)];
    Param->setTotalDelta(ScanChunk(Param->getTextItems(), Param->getTextItemsIndex(), Param->getTextItemsCount(),
                                   RawCounts[static_cast<size_t>(I)]));
  });
  Int64 TotalDelta = 0;
  for (const Ref<IyXMLParserParam>& Param : Params) TotalDelta += Param->getTotalDelta();
  if (Chunks) Chunks->clear();
  // The repairs run one after another in ascending order, because each takes its starting state
  // from the last line of the chunk before.
  for (Int64 I = 0; I < N; ++I) {
    const Ref<IyXMLParserParam>& Param = Params[static_cast<size_t>(I)];
    Int64 RepairCount = 0;
    Repair(TextItems, Param->getTextItemsIndex(), Param->getTextItemsCount(), TotalDelta, RepairCount);
    if (Chunks)
      Chunks->push_back(
          {Param->getTextItemsIndex(), Param->getTextItemsCount(), RepairCount, RawCounts[static_cast<size_t>(I)]});
  }
  return TotalDelta;
}

IxTextItems::TyStateFill CyXMLParserParallel::StateFill() {
  return [](IxTextItems& Items, Int64 First, Int64 Last) {
    const Ref<IxTextItems> TextItems(&Items);
    // One task is used per 1024 full lines, within the limits: 500 lines give 1 task, and 5000
    // give 4 if there are that many workers.
    const Int64 Tasks = std::clamp<Int64>((Last - First + 1) / 1024, 1, ParallelWorkerCount());
    if (!IsProcessMainThread()) {
      UpdateLines(TextItems, First, Last, Tasks);
      return;
    }
    std::exception_ptr Error;
    // On the main thread the work runs in a helper thread. An exception leaving that thread would
    // end the program, so it is caught inside and thrown again after the join, which also keeps
    // the captured references valid.
    std::thread Waiter([&] {
      try {
        UpdateLines(TextItems, First, Last, Tasks);
      } catch (...) {
        Error = std::current_exception();
      }
    });
    Waiter.join();
    if (Error) std::rethrow_exception(Error);
  };
}

void CyXMLParserParallel::Repair(const Ref<IxTextItems>& TextItems, Int64 StartLine, Int64 LineCount, Int64& TotalDelta,
                                 Int64& RepairCount) {
  RepairCount = 0;
  if (StartLine <= 1 || LineCount <= 0) return;
  const Int64 Count = TextItems->getCount();
  const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  const PxItem Before = TextItems->getItems(static_cast<Integer>(StartLine - 1));
  NativeUInt G = static_cast<NativeUInt>(Before->StackG), S = static_cast<NativeUInt>(Before->StackS);
  Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
  // Records hold no end state, so the line before is scanned again to get it. Its deltas are
  // ignored, being stored already.
  Parser->ScanUntilEOL(TextOf(Before), StartLine - 1 == Count, Delta, DeltaMin, DeltaMax, G, S);
  for (Int64 L = StartLine; L < StartLine + LineCount; ++L) {
    const PxItem Item = TextItems->getItems(static_cast<Integer>(L));
    // The same text from the same state gives the same result, so at the first match the rest of
    // the chunk is right too.
    if (static_cast<NativeUInt>(Item->StackG) == G && static_cast<NativeUInt>(Item->StackS) == S) return;
    Item->StackG = static_cast<Int64>(G);
    Item->StackS = static_cast<Int64>(S);
    const Integer Old = Item->Delta;
    // The total already contains the old delta, so only the difference is added: a line going from
    // 1 to -1 changes it by -2. Old is read first because ScanLine overwrites the record.
    TotalDelta += static_cast<Int64>(ScanLine(*Parser, Item, L == Count, G, S)) - Old;
    ++RepairCount;
  }
}
