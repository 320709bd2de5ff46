#include "TextBuffer/TextListLoader_y.h"

#include <algorithm>
#include <cstring>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/WorkerPool_y.h"

void RaiseBinaryFile() {
  throw QuillException(u"%s does not support binary files.\r\nUse another editor to edit the file.",
                       {GetApplicationInfo()->getName()});
}

namespace {

// Whether [P, P + 2 * Units) holds a zero 16-bit unit.
bool HasZeroUnit16(const uint8_t* P, Int64 Units) noexcept {
  Int64 I = 0;
#if defined(__SSE2__)
  const __m128i Zero = _mm_setzero_si128();
  for (; I + 8 <= Units; I += 8) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 2 * I));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(V, Zero))) return true;
  }
#endif
  for (; I < Units; ++I)
    if (P[2 * I] == 0 && P[2 * I + 1] == 0) return true;
  return false;
}

}  // namespace

Integer ZeroUnitBytes(const Ref<IyEncoding>& Encoding) {
  switch (Encoding->getCodePage()) {
    case CodePageUTF16LE:
    case CodePageUTF16BE:
    case CodePageBinary:  // read as UTF-16LE units
      return 2;
    default:
      return Encoding->getSupported() ? 1 : 0;
  }
}

Ref<IyData> ReadRestRefusingZeroUnits(const Ref<IyBufferedInputStream>& Stream, Integer UnitBytes, Int64 StepBytes) {
  const Int64 Count = Stream->getCountToGo();
  const Ref<IyData> D = New<CyData>(Count);
  uint8_t* const P = D->getP();
  Int64 Done = 0, Checked = 0;
  while (Done < Count) {
    const Int64 N = Stream->Read(P + Done, std::min(StepBytes, Count - Done));
    if (N <= 0) break;
    Done += N;
    // Only whole units are looked at: a unit cut by this step is looked at
    // with the next one (an odd last byte of UTF-16 never is).
    if (UnitBytes == 1) {
      if (std::memchr(P + Checked, 0, static_cast<size_t>(Done - Checked))) RaiseBinaryFile();
      Checked = Done;
    } else if (UnitBytes == 2) {
      const Int64 Whole = Done - Done % 2;
      if (HasZeroUnit16(P + Checked, (Whole - Checked) / 2)) RaiseBinaryFile();
      Checked = Whole;
    }
  }
  D->Trim(Done);
  return D;
}

const Char* FindLineEndOrZero(const Char* P, const Char* Z) noexcept {
#if defined(__SSE2__)
  const __m128i Zero = _mm_setzero_si128();
  const __m128i LF = _mm_set1_epi16(10);
  const __m128i CR = _mm_set1_epi16(13);
  while (Z - P >= 8) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
    const __m128i Hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(V, Zero), _mm_cmpeq_epi16(V, LF)), _mm_cmpeq_epi16(V, CR));
    const int Mask = _mm_movemask_epi8(Hit);
    if (Mask) return P + (__builtin_ctz(static_cast<unsigned>(Mask)) >> 1);
    P += 8;
  }
#endif
  for (; P < Z; ++P)
    if (*P == 0 || *P == 10 || *P == 13) return P;
  return Z;
}

void TyNewlineCounts::Count(const Char* P, const Char* Z) noexcept {
  for (;;) {
    P = FindLineEndOrZero(P, Z);
    if (P == Z) return;
    const Char U = *P++;
    if (U == 0) {
      Binary = true;
      return;
    }
    if (U == 10) {
      ++LF;
    } else if (P < Z && *P == 10) {
      ++CRLF;
      ++P;
    } else {
      ++CR;
    }
  }
}

void AdviseHugePages(void* P, Int64 Bytes) noexcept {
  // Large blocks are written once from end to end: huge pages spare most of
  // the page faults.
  constexpr uintptr_t Huge = uintptr_t(2) << 20;
  if (Bytes < Int64(8 * Huge)) return;
  const uintptr_t B = (reinterpret_cast<uintptr_t>(P) + Huge - 1) & ~(Huge - 1);
  const uintptr_t E = (reinterpret_cast<uintptr_t>(P) + static_cast<uintptr_t>(Bytes)) & ~(Huge - 1);
  if (E > B) madvise(reinterpret_cast<void*>(B), E - B, MADV_HUGEPAGE);
}

// --- Splitting -----------------------------------------------------------------

namespace {

// The border rule on elements of either width: from B, move to just after
// the next line end; a zero element stops where it is; End at the latest.
template <class E>
E* AfterNextLineEnd(E* B, E* End) {
  while (B < End) {
    const E U = *B;
    if (U == 0) return B;
    ++B;
    if (U == 10) return B;
    if (U == 13) {
      if (B < End && *B == 10) ++B;
      return B;
    }
  }
  return End;
}

template <class E>
void SplitAtNewlines(E* Start, E* End, std::vector<E*>& Borders, Int64 N) {
  if (N < 1) N = 1;
  Borders.assign(static_cast<size_t>(N + 1), Start);
  for (Int64 I = 0; I < N; ++I) {
    E* B = Borders[static_cast<size_t>(I)];
    B += (End - B) / (N - I);
    Borders[static_cast<size_t>(I + 1)] = AfterNextLineEnd(B, End);
  }
  // Keep up to the first border that reaches the end.
  size_t Keep = 2;
  for (size_t J = 0; J + 1 < Borders.size(); ++J) {
    if (Borders[J] != End && Borders[J + 1] == End) {
      Keep = J + 2;
      break;
    }
  }
  Borders.resize(Keep);
  Borders.back() = End;
}

}  // namespace

void SplitUTF8AtNewlines(const Ref<IyData>& Data, TyArrayOfPAnsiChar& Borders, Int64 N) {
  const uint8_t* Start = Data->getP();
  std::vector<const uint8_t*> B;
  SplitAtNewlines<const uint8_t>(Start, Start + Data->getCount(), B, N);
  Borders = std::move(B);
}

void SplitUTF16AtNewlines(const Ref<IyData>& Data, TyArrayOfPChar& Borders, Int64 N) {
  Char* Start = reinterpret_cast<Char*>(Data->getP());
  SplitAtNewlines<Char>(Start, Start + Data->getCount() / 2, Borders, N);
}

// --- Parallel UTF-8 decoding -----------------------------------------------------

void CyUTFDecoderWorkerParamErrorHandler::Ask() { ShouldNeverHappen(); }

void CyUTFDecoderWorkerParamErrorHandler::Error(bool& Quit) {
  _Param->setQuit(true);
  Quit = true;
}

namespace {

// Decoded bytes are given back in steps of at least this size, in whole
// blocks of ReleaseAlign bytes: a multiple of every page size the system
// uses (4, 16 or 64 KiB).
constexpr uintptr_t ReleaseGranule = uintptr_t(4) << 20;
constexpr uintptr_t ReleaseAlign = uintptr_t(64) << 10;

}  // namespace

std::vector<Ref<IyData>> CyUTF8DecoderParallel::Decode(const std::vector<Ref<IyDataPartUTF8>>& DataPartsUTF8,
                                                       const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler,
                                                       std::vector<TyNewlineCounts>* Counts, bool ReleaseBytes) {
  Ref<IyUTF8ToCharErrorHandler> Handler = ErrorHandler;
  if (!Handler) Handler = New<CyUTF8ToCharErrorHandler>(dbFail);
  const size_t N = DataPartsUTF8.size();
  std::vector<Ref<IyUTFDecoderWorkerParam>> Params(N);
  for (size_t I = 0; I < N; ++I) {
    Params[I] = New<CyUTFDecoderWorkerParam>();
    Params[I]->setDataPartUTF8(DataPartsUTF8[I]);
    Params[I]->setDataUTF16(nullptr);
    Params[I]->setRepairCount(0);
    Params[I]->setQuit(false);
  }
  const Ref<IyDecoder> Decoder = UTF8Encoding()->CreateDecoder();
  if (Counts) Counts->assign(N, TyNewlineCounts());
  RunParallel(static_cast<Int64>(N), [&](Int64 Index) {
    const Ref<IyUTFDecoderWorkerParam>& Param = Params[static_cast<size_t>(Index)];
    const Ref<IyDataPartUTF8> Part = Param->getDataPartUTF8();
    const uint8_t* Src = Part->getP();
    const uint8_t* const SrcEnd = Part->getZ();
    const Int64 MaxUnits = Decoder->GetMaxCharCount(SrcEnd - Src);
    Ref<IyData> Block = New<CyData>(2 * MaxUnits);
    AdviseHugePages(Block->getP(), 2 * MaxUnits);
    Char* const Start = reinterpret_cast<Char*>(Block->getP());
    Char* Dst = Start;
    const Ref<IyUTF8ToCharErrorHandler> Handler = New<CyUTFDecoderWorkerParamErrorHandler>(Param);
    TyNewlineCounts* C = Counts ? &(*Counts)[static_cast<size_t>(Index)] : nullptr;
    // Steps that end just after a line feed: no character and no CR LF is
    // cut, and the units just made are counted while still in the cache.
    constexpr Int64 Step = 1 << 18;
    // The decoded bytes go back to the system a few megabytes at a time, in
    // whole pages inside this part (a page shared with the next part is
    // kept).
    uintptr_t Released = (reinterpret_cast<uintptr_t>(Src) + ReleaseAlign - 1) & ~(ReleaseAlign - 1);
    while (Src < SrcEnd && !Param->getQuit()) {
      const uint8_t* StepEnd = SrcEnd;
      if (SrcEnd - Src > Step) {
        const void* LF = std::memchr(Src + Step, '\n', static_cast<size_t>(SrcEnd - Src - Step));
        if (LF) StepEnd = static_cast<const uint8_t*>(LF) + 1;
      }
      const Int64 Units = Decoder->Decode(Src, StepEnd - Src, Dst, StepEnd - Src, Handler);
      if (C) C->Count(Dst, Dst + Units);
      Dst += Units;
      Src = StepEnd;
      if (ReleaseBytes) {
        const uintptr_t Upto = reinterpret_cast<uintptr_t>(Src) & ~(ReleaseAlign - 1);
        if (Upto > Released && (Upto - Released >= ReleaseGranule || Src == SrcEnd)) {
          madvise(reinterpret_cast<void*>(Released), Upto - Released, MADV_DONTNEED);
          Released = Upto;
        }
      }
    }
    Block->Trim(2 * (Dst - Start));
    Param->setDataUTF16(Block);
  });
  std::vector<Ref<IyData>> Blocks(N);
  Int64 Repairs = 0;
  bool Quit = false;
  for (size_t I = 0; I < N; ++I) {
    Blocks[I] = Params[I]->getDataUTF16();
    Repairs += Params[I]->getRepairCount();
    Quit = Quit || Params[I]->getQuit();
  }
  if (Quit) RaiseBinaryFile();
  Handler->Ready(Repairs);
  return Blocks;
}

// --- Pieces --------------------------------------------------------------------

CyTextListLoaderPieces::CyTextListLoaderPieces(const std::vector<Ref<IyDataPartUTF16>>& Parts) {
  for (size_t I = 0; I < Parts.size(); ++I)
    _Pieces.push_back(New<CyTextListLoaderPiece>(Parts[I], I + 1 == Parts.size()));
}

CyTextListLoaderPieces::CyTextListLoaderPieces(const std::vector<Ref<IyData>>& DecodedBlocks) {
  for (size_t I = 0; I < DecodedBlocks.size(); ++I) {
    const Ref<IyData>& D = DecodedBlocks[I];
    Char* P = reinterpret_cast<Char*>(D->getP());
    _Pieces.push_back(
        New<CyTextListLoaderPiece>(New<CyDataPartUTF16>(D, P, P + D->getCount() / 2), I + 1 == DecodedBlocks.size()));
  }
}

Ref<IyTextListLoaderPiece> CyTextListLoaderPieces::getPieces(Integer Index) {
  constexpr Integer AssertItemIndex = 1;
  yAssert(Index >= 0 && Index < getCount(), u"Source\\Text\\TextListLoader_y", AssertItemIndex);
  return _Pieces[static_cast<size_t>(Index)];
}

namespace {

// A zero unit leaves the counts at -1 (unknown) and marks the piece binary.
void SetPieceCounts(const Ref<IyTextListLoaderPiece>& Piece, const TyNewlineCounts& C) {
  if (C.Binary) {
    Piece->setBinary(true);
    return;
  }
  Piece->setNewlineCount10(C.LF);
  Piece->setNewlineCount13(C.CR);
  Piece->setNewlineCount1310(C.CRLF);
  Piece->setNewlineCount(C.LF + C.CR + C.CRLF);
}

}  // namespace

void CyTextListLoaderPieces::setCounts(const std::vector<TyNewlineCounts>& Counts) {
  for (size_t I = 0; I < _Pieces.size() && I < Counts.size(); ++I) {
    SetPieceCounts(_Pieces[I], Counts[I]);
  }
}

void CyTextListLoaderPieces::CountNewlines__PARALLEL__(Int64& NewlineCount10, Int64& NewlineCount13,
                                                       Int64& NewlineCount1310) {
  RunParallel(static_cast<Int64>(_Pieces.size()), [&](Int64 Index) {
    const Ref<IyTextListLoaderPiece>& Piece = _Pieces[static_cast<size_t>(Index)];
    // Counted while decoding already.
    if (Piece->getBinary() || Piece->getNewlineCount() >= 0) return;
    const Ref<IyDataPartUTF16> Part = Piece->getDataPartUTF16();
    TyNewlineCounts C;
    C.Count(Part->getP(), Part->getZ());
    SetPieceCounts(Piece, C);
  });
  NewlineCount10 = NewlineCount13 = NewlineCount1310 = 0;
  for (const Ref<IyTextListLoaderPiece>& Piece : _Pieces) {
    if (Piece->getBinary()) RaiseBinaryFile();
    NewlineCount10 += Piece->getNewlineCount10();
    NewlineCount13 += Piece->getNewlineCount13();
    NewlineCount1310 += Piece->getNewlineCount1310();
  }
}

void CyTextListLoaderPieces::DetectOS__NOT_PARALLEL__(Int64 NewlineCount10, Int64 NewlineCount13,
                                                      Int64 NewlineCount1310, String& NL) {
  if (NewlineCount13 > NewlineCount1310) NL = u"\r";
  else if (NewlineCount10 > NewlineCount1310) NL = u"\n";
  else NL = u"\r\n";
}

void CyTextListLoaderPieces::AllocateTextList__NOT_PARALLEL__(Int64 NewlineCount10, Int64 NewlineCount13,
                                                              Int64 NewlineCount1310) {
  const Int64 Lines = NewlineCount10 + NewlineCount13 + NewlineCount1310 + 1;
  // Line numbers are 32-bit: a text of more lines cannot be held.
  if (Lines > 0x7FFFFFFF) throw QuillException(u"The text has too many lines (%s).", {String(u"more than 2147483647")});
  const Ref<IxTextItems> Items = _TextList->getTextItems();
  Items->Clear();
  Items->InsertAtEnd(static_cast<Integer>(Lines));
}

namespace {
thread_local TyLoadScan CurrentLoadScan;
}  // namespace

CyLoadScanScope::CyLoadScanScope(TyLoadScan Scan) noexcept : _Previous(CurrentLoadScan) { CurrentLoadScan = Scan; }

CyLoadScanScope::~CyLoadScanScope() { CurrentLoadScan = _Previous; }

int TextBeginsWithTag(const Char* P, const Char* Z, Int64& LinesLeft) noexcept {
  for (; P < Z; ++P) {
    const Char C = *P;
    if (C == u' ' || C == u'\t') continue;
    if (C != 10 && C != 13) return C == u'<' ? 1 : 0;
    // A line end: CR LF counts once.
    if (C == 13 && P + 1 < Z && P[1] == 10) ++P;
    if (--LinesLeft <= 0) return 0;
  }
  return -1;
}

void CyTextListLoaderPieces::FillTextList__PARALLEL__(const Ref<IxTextList>& TextList) {
  Int64 Offset = 0;
  for (const Ref<IyTextListLoaderPiece>& Piece : _Pieces) {
    Piece->setTextList(TextList);
    Piece->setTextListOffset(Offset);
    const Int64 Lines = Piece->getNewlineCount() + (Piece->getLast() ? 1 : 0);
    Piece->setTextListUniqueID(TextList->CreateUniqueID(Lines));
    Offset += Piece->getNewlineCount();
  }
  const Ref<IxTextItems> Items = TextList->getTextItems();
  constexpr Integer AssertLastOffset = 2;
  yAssert(Offset + 1 == Items->getCount(), u"Source\\Text\\TextListLoader_y", AssertLastOffset);
  // The records are contiguous: one checked look-up gives them all.
  const PxItem First = Items->getItems(1);
  // The thread's load scan runs on a text that begins with a tag, each line
  // as it is filled.
  const TyLoadScan Scan = CurrentLoadScan;
  bool ScanStates = false;
  if (Scan.Raw && Scan.Lines && Scan.Repair) {
    Int64 LinesLeft = TextBeginsWithTagLines;
    for (const Ref<IyTextListLoaderPiece>& Piece : _Pieces) {
      const Ref<IyDataPartUTF16> Part = Piece->getDataPartUTF16();
      const int Begins = TextBeginsWithTag(Part->getP(), Part->getZ(), LinesLeft);
      if (Begins < 0) continue;
      ScanStates = Begins == 1;
      break;
    }
  }
  // The nesting sums of the whole blocks, when the store keeps them: each
  // piece writes the blocks that lie inside it.
  constexpr Int64 BlockLines = TxTextItems::NestingBlockLines;
  auto* const Store = ScanStates ? dynamic_cast<TxTextItems*>(Items.get()) : nullptr;
  std::vector<TxTextItems::TyNestingBlock> Blocks(Store ? size_t(Items->getCount() / BlockLines) : 0);
  // Each piece names its lines as loaded runs of RunLines lines (its last
  // run shorter), so that an edit drops only the run it falls in.
  constexpr Int64 RunLines = 4096;
  std::vector<std::vector<TyLoadedRun>> Runs(_Pieces.size());
  RunParallel(static_cast<Int64>(_Pieces.size()), [&](Int64 Index) {
    const Ref<IyTextListLoaderPiece>& Piece = _Pieces[static_cast<size_t>(Index)];
    const Ref<IyDataPartUTF16> Part = Piece->getDataPartUTF16();
    const Ref<IyData> Block = Part->getDataUTF16();
    std::vector<TyLoadedRun>& PieceRuns = Runs[static_cast<size_t>(Index)];
    const Int64 FirstLine = Piece->getTextListOffset() + 1;
    PxItem R = First + Piece->getTextListOffset();
    Int64 ID = Piece->getTextListUniqueID();
    Char* P = Part->getP();
    Char* const Z = Part->getZ();
    const Char* const PieceBegin = P;
    TyLoadedRun Run{FirstLine, 0, P, P};
    // The piece's lines all share its block: their references are taken
    // in one step when the batch goes.
    TyShareBatch Share;
    auto EndRun = [&](Int64 LastLine, const Char* End) {
      Run.LastLine = LastLine;
      Run.End = End;
      PieceRuns.push_back(Run);
    };
    // The piece is scanned as if it began the text, (G, S) being the state
    // after the lines filled so far. A line that begins between markup goes
    // to the raw parse first, which takes a run of lines from there and
    // finds their ends as well (a taken line ends between markup); the
    // others are scanned once their end is found and overwritten by zero.
    NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
    bool Taken = false;
    constexpr Int64 RawRunLines = 64;
    const Char* RawEnds[RawRunLines];
    Int64 RawTaken = 0, RawNext = 0;  // the run's lines, and the next one's index
    auto TakeRaw = [&](const Char* At) -> Char* {
      if (RawNext == RawTaken) {
        const bool Between = G == XMLParserStartStackG && S == XMLParserStartStackS;
        RawNext = 0;
        RawTaken = ScanStates && Between && At < Z ? Scan.Raw(At, PieceBegin, Z, R, RawRunLines, RawEnds) : 0;
      }
      Taken = RawNext < RawTaken;
      return Taken ? const_cast<Char*>(RawEnds[RawNext++]) : nullptr;
    };
    // The summary of the current block's lines filled so far, stored once
    // its last line is filled when its first one lies in this piece.
    TxTextItems::TyNestingSum Sum;
    auto SumLine = [&](Int64 Line) {
      if (!Store) return;
      Sum.Add(R->Delta, R->DeltaMin);
      if (Line % BlockLines) return;
      if (Line - BlockLines >= FirstLine - 1) Blocks[size_t(Line / BlockLines - 1)] = Sum.Block();
      Sum = {};
    };
    Int64 Line = FirstLine;
    for (;; ++Line) {
      Char* E = TakeRaw(P);
      if (!Taken) E = const_cast<Char*>(FindLineEndOrZero(P, Z));
      if (E == Z) break;
      Char* Next = E + 1;
      if (*E == 13 && Next < Z && *Next == 10) ++Next;
      *E = 0;
      R->RowCount = 1;
      Share.Share(R->TextUTF16, Block.get(), P, static_cast<Integer>(E - P));
      R->UniqueID = ID++;
      if (ScanStates && !Taken) Scan.Lines(R, 1, false, G, S);
      SumLine(Line);
      ++R;
      if (Line - Run.FirstLine + 1 == RunLines) {
        EndRun(Line, E);
        Run = TyLoadedRun{Line + 1, 0, Next, Next};
      }
      P = Next;
    }
    if (Piece->getLast()) {
      // The units after the last newline (possibly none) end on the block's
      // zero padding.
      R->RowCount = 1;
      Share.Share(R->TextUTF16, Block.get(), P, static_cast<Integer>(Z - P));
      R->UniqueID = ID;
      EndRun(Line, Z);
      if (ScanStates && !Taken) Scan.Lines(R, 1, true, G, S);
      SumLine(Line);
    } else if (Line > Run.FirstLine) {
      // The run's last line ended before its terminator.
      const PxItem Last = First + (Line - 2);
      EndRun(Line - 1, Last->TextUTF16.P + Last->TextUTF16.Count);
    }
  });
  if (ScanStates) {
    // The pieces after the first began in the start state: each is repaired
    // from the true end state of the line before it, in order.
    // The blocks from the one that holds a piece's first line to the one
    // that holds its last repaired line are summed again.
    for (const Ref<IyTextListLoaderPiece>& Piece : _Pieces) {
      const Int64 Lines = Piece->getNewlineCount() + (Piece->getLast() ? 1 : 0);
      const Int64 FirstLine = Piece->getTextListOffset() + 1;
      if (FirstLine == 1 || Lines <= 0) continue;
      const Int64 Repaired = Scan.Repair(*Items, FirstLine, Lines);
      const Int64 Last =
          std::min<Int64>((FirstLine + std::max<Int64>(Repaired, 1) - 2) / BlockLines, Int64(Blocks.size()) - 1);
      for (Int64 B = (FirstLine - 1) / BlockLines; B <= Last; ++B)
        Blocks[size_t(B)] = TxTextItems::SumNestingBlock(First + B * BlockLines);
    }
    Items->RaiseScannedLine(static_cast<Integer>(Items->getCount()));
    if (Store) Store->setLoadedNestingBlocks(std::move(Blocks));
  }
  std::vector<TyLoadedRun> All;
  for (std::vector<TyLoadedRun>& PieceRuns : Runs) All.insert(All.end(), PieceRuns.begin(), PieceRuns.end());
  Items->setLoadedRuns(std::move(All));
}

// --- The load ------------------------------------------------------------------

void CyTextListLoader::LoadTextList__PARALLEL__(const Ref<IyData>& DataEncoded, const Ref<IyEncoding>& Encoding,
                                                const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler, String& NL,
                                                const Ref<IxTextList>& TextList, Int64 NrOfTasks,
                                                bool ReleaseDecodedBytes) {
  Ref<CyTextListLoaderPieces> Pieces;
  const Ref<CyReplacementCounter> Replacements = New<CyReplacementCounter>(ErrorHandler);
  const Cardinal CodePage = Encoding->getCodePage();
  if (CodePage == 65001) {
    TyArrayOfPAnsiChar Borders;
    SplitUTF8AtNewlines(DataEncoded, Borders, NrOfTasks);
    std::vector<Ref<IyDataPartUTF8>> Parts;
    for (size_t I = 0; I + 1 < Borders.size(); ++I)
      Parts.push_back(New<CyDataPartUTF8>(DataEncoded, Borders[I], Borders[I + 1]));
    std::vector<TyNewlineCounts> Counts;
    Pieces = New<CyTextListLoaderPieces>(CyUTF8DecoderParallel::Decode(
        Parts, Ref<IyUTF8ToCharErrorHandler>(Replacements), &Counts, ReleaseDecodedBytes));
    Pieces->setCounts(Counts);
  } else {
    Ref<IyData> Decoded = DataEncoded;
    if (CodePage != 1200) Decoded = Encoding->CreateDecoder()->Decode(DataEncoded, nullptr);
    // An odd last byte is no unit; dropping it puts zero padding right
    // after the last unit, where the last line ends.
    if (Decoded->getCount() % 2) {
      Replacements->Ready(1);
      Decoded->Trim(Decoded->getCount() - 1);
    }
    TyArrayOfPChar Borders;
    SplitUTF16AtNewlines(Decoded, Borders, NrOfTasks);
    std::vector<Ref<IyDataPartUTF16>> Parts;
    for (size_t I = 0; I + 1 < Borders.size(); ++I)
      Parts.push_back(New<CyDataPartUTF16>(Decoded, Borders[I], Borders[I + 1]));
    Pieces = New<CyTextListLoaderPieces>(Parts);
  }
  Pieces->setTextList(TextList);
  Int64 LF, CR, CRLF;
  Pieces->CountNewlines__PARALLEL__(LF, CR, CRLF);
  Pieces->DetectOS__NOT_PARALLEL__(LF, CR, CRLF, NL);
  Pieces->AllocateTextList__NOT_PARALLEL__(LF, CR, CRLF);
  Pieces->FillTextList__PARALLEL__(TextList);
  TextList->setReplacedOnLoad(Replacements->getCount());
}
