#include "TextBuffer/TextList_xT.h"
#include "TextBuffer/PresetEncoding_y.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "IO/FileSystem_y.h"
#include "System/Exceptions_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/Utf_y.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/AtomicFileSaver_y.h"
#include "TextBuffer/TextListLoader_y.h"

namespace {

constexpr StringView TextListUnit = u"Source\\Text\\TextList_xT";

// Whether any unit of the run is a surrogate (paired or not).
bool HasSurrogate(const Char* P, Int64 Count) noexcept {
  Int64 I = 0;
#if defined(__SSE2__)
  const __m128i Mask = _mm_set1_epi16(static_cast<short>(0xF800));
  const __m128i Surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
  const auto Any = [&](Int64 At) {
    const __m128i V = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P + At)), Mask);
    return _mm_movemask_epi8(_mm_cmpeq_epi16(V, Surrogate)) != 0;
  };
  for (; I + 8 <= Count; I += 8)
    if (Any(I)) return true;
  // The last units of a run of eight or more: its last eight again.
  if (I < Count && Count >= 8) return Any(Count - 8);
#endif
  for (; I < Count; ++I)
    if ((P[I] & 0xF800) == 0xD800) return true;
  return false;
}

// Narrows a run of ASCII units to bytes; false (and Out half-written) when
// the run holds any other unit.
bool NarrowASCII(const Char* P, Int64 Count, uint8_t* Out) noexcept {
  Int64 I = 0;
#if defined(__SSE2__)
  const __m128i High = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i Zero = _mm_setzero_si128();
  for (; I + 8 <= Count; I += 8) {
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + I));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(V, High), Zero)) != 0xFFFF) return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Out + I), _mm_packus_epi16(V, V));
  }
#endif
  for (; I < Count; ++I) {
    if (P[I] >= 0x80) return false;
    Out[I] = static_cast<uint8_t>(P[I]);
  }
  return true;
}

Ref<IyFileSystem> TextListFileSystemOf(const Ref<IyURL>& URL) {
  return FileSystems()->getFileSystems(URL->getProtocol());
}

// A new data block holding the UTF-16 units of Text, with zero padding.
Ref<IyData> DataOfText(StringView Text) {
  const Int64 Bytes = static_cast<Int64>(Text.size()) * 2;
  Ref<IyData> D = New<CyData>(Bytes);
  if (Bytes) std::memcpy(D->getP(), Text.data(), static_cast<size_t>(Bytes));
  D->Trim(Bytes);
  return D;
}

// A data block that owns a string's buffer: its units, then the pad that
// every data block carries, zero.
class CyStringData final : public CyObject, public virtual IyData {
 public:
  explicit CyStringData(String&& Text) : _Text(std::move(Text)), _Count(static_cast<Int64>(_Text.size()) * 2) {
    _Text.resize(_Text.size() + static_cast<size_t>((DataPad() + 1) / 2));
  }
  void Trim(Int64 Count) override {
    constexpr Integer AssertTrimCount = 4;
    yAssert(Count >= 0 && Count <= _Count, TextListUnit, AssertTrimCount);
    _Count = Count;
    std::memset(getP() + Count, 0, static_cast<size_t>(DataPad()));
  }
  uint8_t* getP() override { return reinterpret_cast<uint8_t*>(_Text.data()); }
  Int64 getCount() override { return _Count; }

 private:
  String _Text;
  Int64 _Count;
};

}  // namespace

void SetInsertionValues(TxItem& R) noexcept {
  R.Bookmark = 0;
  R.Delta = 0;
  R.DeltaMin = 99;
  R.DeltaMax = 99;
  R.FoldCount = 0;
  R.FoldLeftover = 0;
  R.Panic = 0;
  R.RowCount = 1;
  R.StackG = 99;
  R.StackS = 99;
}

Int64 TxTextList::CreateUniqueID(Int64 Count) {
  if (!_OnCreateUniqueID) return 0;
  const Int64 ID = _OnCreateUniqueID(Count);
  constexpr Integer AssertUniqueIDFits = 18;
  yAssert(ID >= 0 && Count >= 0 && ID <= TxItem::MaxUniqueID - Count + 1, TextListUnit, AssertUniqueIDFits);
  return ID;
}

TxTextList::TxTextList() : _ADSStore(New<CyADSStore>()), _TextItems(New<TxTextItems>()) { InvalidateCache(); }

TxTextList::~TxTextList() {
  // The items, with all their line texts, go on the crusher's thread.
  try {
    ObjectCrusher()->CrushLater(Ref<IxObject>(_TextItems));
  } catch (...) {
    // Without a crusher they go here, with the list.
  }
}

// --- Loads ---------------------------------------------------------------------

void TxTextList::LoadFromBufferedInputStreamEncoded__PARALLEL__(const Ref<IyURL>& BaseURL,
                                                                const Ref<IyBufferedInputStream>& BufferedInputStream,
                                                                const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler,
                                                                bool& BOM, Ref<IyEncoding>& Encoding,
                                                                bool& EncodingFixed, String&, String& NL) {
  DetectOrKeepEncoding(BaseURL, BufferedInputStream, BOM, Encoding, EncodingFixed);
  // The bytes are read into a block of the load's own: its pages go back as
  // they are decoded, so the file and its text are never held whole at once.
  const Ref<IyData> Data = ReadRestRefusingZeroUnits(BufferedInputStream, ZeroUnitBytes(Encoding));
  const int OddByte = OddByteOf(Data, Encoding);
  CyTextListLoader::LoadTextList__PARALLEL__(Data, Encoding, ErrorHandler, NL, Ref<IxTextList>(this),
                                             ParallelWorkerCount(), true);
  _OddByte = OddByte;
}

int TxTextList::OddByteOf(const Ref<IyData>& Data, const Ref<IyEncoding>& Encoding) {
  const Int64 Count = Data ? Data->getCount() : 0;
  return Encoding->getCodePage() == CodePageBinary && Count % 2 == 1 ? Data->getP()[Count - 1] : -1;
}

void TxTextList::LoadFromBufferedInputStreamEncoded__NOT_PARALLEL_BECAUSE_OF_PARAMETERS__(
    const Ref<IyURL>& BaseURL, const Ref<IyBufferedInputStream>& BufferedInputStream,
    const Ref<IyParameters>& Parameters, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler, bool& BOM,
    Ref<IyEncoding>& Encoding, bool& EncodingFixed, String&, String& NL) {
  DetectOrKeepEncoding(BaseURL, BufferedInputStream, BOM, Encoding, EncodingFixed);
  const Ref<IyData> Data = ReadRestRefusingZeroUnits(BufferedInputStream, ZeroUnitBytes(Encoding));
  const int OddByte = OddByteOf(Data, Encoding);
  Ref<IyData> Decoded = Encoding->CreateDecoder()->Decode(Data, ErrorHandler);
  if (Parameters) Decoded = Parameters->Translate(Decoded);
  LoadFromDataDecoded__PARALLEL__(Decoded, NL);
  _OddByte = OddByte;
}

void TxTextList::LoadFromDataDecoded__PARALLEL__(const Ref<IyData>& DataDecoded, String& NL) {
  // A short text (what an edit inserts) is split on this thread: handing it
  // to workers costs more than the split.
  constexpr Int64 SmallTextBytes = 64 * 1024;
  const Int64 Tasks = DataDecoded->getCount() < SmallTextBytes ? 1 : ParallelWorkerCount();
  CyTextListLoader::LoadTextList__PARALLEL__(DataDecoded, UTF16LEEncoding(), nullptr, NL, Ref<IxTextList>(this), Tasks);
  _OddByte = -1;
}

void TxTextList::LoadFromText__PARALLEL__(StringView Text, String& NL) {
  LoadFromDataDecoded__PARALLEL__(DataOfText(Text), NL);
}

void TxTextList::LoadFromString__PARALLEL__(String&& Text, String& NL) {
  LoadFromDataDecoded__PARALLEL__(Ref<IyData>(New<CyStringData>(std::move(Text))), NL);
}

void TxTextList::setText(StringView Text) {
  String NL;
  LoadFromText__PARALLEL__(Text, NL);
}

void TxTextList::LoadFromURL__PARALLEL__(const Ref<IyURL>& URL, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler,
                                         bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed, String& MIME,
                                         String& NL) {
  Ref<IyADSStore> ADSStore = New<CyADSStore>();
  const Ref<IyBufferedInputStream> Stream = TextListFileSystemOf(URL)->OpenBufferedInputStream(URL, ADSStore, MIME);
  LoadFromBufferedInputStreamEncoded__PARALLEL__(URL, Stream, ErrorHandler, BOM, Encoding, EncodingFixed, MIME, NL);
  _ADSStore = ADSStore;
}

void TxTextList::LoadFromURL__NOT_PARALLEL_BECAUSE_OF_PARAMETERS__(const Ref<IyURL>& URL,
                                                                   const Ref<IyParameters>& Parameters,
                                                                   const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler,
                                                                   bool& BOM, Ref<IyEncoding>& Encoding,
                                                                   bool& EncodingFixed, String& MIME, String& NL) {
  Ref<IyADSStore> ADSStore = New<CyADSStore>();
  const Ref<IyBufferedInputStream> Stream = TextListFileSystemOf(URL)->OpenBufferedInputStream(URL, ADSStore, MIME);
  LoadFromBufferedInputStreamEncoded__NOT_PARALLEL_BECAUSE_OF_PARAMETERS__(URL, Stream, Parameters, ErrorHandler, BOM,
                                                                           Encoding, EncodingFixed, MIME, NL);
  _ADSStore = ADSStore;
}

void TxTextList::LoadFromFIFODecoded__NOT_PARALLEL__OBSOLETE__(const Ref<IyFIFO>& FIFODecoded, String& NL) {
  Char* const Start = reinterpret_cast<Char*>(FIFODecoded->getReaderP());
  Char* const End = Start + FIFODecoded->getReaderCount() / 2;
  Int64 LF = 0, CR = 0, CRLF = 0;
  for (const Char* P = Start; P < End; ++P) {
    if (*P == 0) RaiseBinaryFile();
    if (*P == 10) {
      ++LF;
    } else if (*P == 13) {
      if (P + 1 < End && P[1] == 10) {
        ++CRLF;
        ++P;
      } else {
        ++CR;
      }
    }
  }
  String NewNL = u"\r\n";
  if (CR > CRLF) NewNL = u"\r";
  if (LF > CRLF) NewNL = u"\n";
  const Int64 Lines = LF + CR + CRLF + 1;
  constexpr Integer AssertLineCountFits = 1;
  yAssert(Lines <= 0x7FFFFFFF, TextListUnit, AssertLineCountFits);
  _TextItems->Clear();
  _TextItems->InsertAtEnd(static_cast<Integer>(Lines));
  PxItem R = _TextItems->getItems(1);
  Char* P = Start;
  for (;;) {
    Char* E = const_cast<Char*>(FindLineEndOrZero(P, End));
    R->RowCount = 1;
    R->TextUTF16.New(P, static_cast<Integer>(E - P));
    R->UniqueID = CreateUniqueID();
    if (E == End) break;
    Char* Next = E + 1;
    if (*E == 13 && Next < End && *Next == 10) ++Next;
    *E = 0;
    ++R;
    P = Next;
  }
  NL = NewNL;
}

void TxTextList::TakeLoadedLines(TxTextList& From) {
  auto* Items = dynamic_cast<TxTextItems*>(_TextItems.get());
  auto* FromItems = dynamic_cast<TxTextItems*>(From._TextItems.get());
  constexpr Integer AssertItemsGiven = 2;
  yAssert(Items && FromItems, TextListUnit, AssertItemsGiven);
  if (Items == FromItems) return;
  Items->TakeLinesOf(*FromItems);
  const Int64 Count = Items->getCount();
  if (Count > 0 && _OnCreateUniqueID) {
    // The loader gave the lines consecutive IDs from the first one on.
    const Int64 Shift = CreateUniqueID(Count) - Items->Unchecked(1)->UniqueID;
    if (Shift != 0) {
      constexpr Int64 LinesPerTask = 1 << 16;
      const Int64 Tasks = std::clamp<Int64>(Count / LinesPerTask, 1, std::max<Int64>(1, ParallelWorkerCount()));
      RunParallel(Tasks, [&](Int64 Task) {
        for (Int64 I = Count * Task / Tasks + 1, Z = Count * (Task + 1) / Tasks; I <= Z; ++I)
          Items->Unchecked(I)->UniqueID += Shift;
      });
    }
  }
  _ADSStore = std::exchange(From._ADSStore, New<CyADSStore>());
  _ReplacedOnLoad = std::exchange(From._ReplacedOnLoad, 0);
  _OddByte = std::exchange(From._OddByte, -1);
  InvalidateCache();
  From.InvalidateCache();
}

void TxTextList::ExchangeLines(TxTextList& Other) {
  auto* Items = dynamic_cast<TxTextItems*>(_TextItems.get());
  auto* OtherItems = dynamic_cast<TxTextItems*>(Other._TextItems.get());
  constexpr Integer AssertItemsGiven = 3;
  yAssert(Items && OtherItems, TextListUnit, AssertItemsGiven);
  Items->ExchangeLines(*OtherItems);
  InvalidateCache();
  Other.InvalidateCache();
}

// --- Save ----------------------------------------------------------------------

void TxTextList::SaveToURL(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL) {
  // A save told no encoding is refused before anything is opened (it would
  // end the program on the missing encoder).
  if (!Encoding) throw QuillException(u"The text cannot be saved: no encoding was given.");
  // Every line is measured and checked before the target is touched;
  // with one worker a UTF-8 save through a file system that saves
  // atomically (a failed save leaves the target as it was) checks as it
  // encodes instead, after the target is opened (so a target that cannot
  // be opened is reported before a lone surrogate), and raises the same
  // error before the commit.
  const Ref<IyFileSystem> FileSystem = TextListFileSystemOf(URL);
  const Ref<CyTextListIterator> It =
      New<CyTextListIterator>(Encoding->CreateEncoder(), NL, Ref<IxTextListRD>(this), FileSystem->getAtomicSave());
  // Lines are written one by one: the stream of a file system that saves
  // in place gets the same 1 MiB buffer as the saver's own.
  Ref<IyOutputStream> Out =
      FileSystem->getAtomicSave()
          ? AtomicFileSaver()->OpenOutputStream(URL, _ADSStore)
          : Ref<IyOutputStream>(New<CyBufferingOutputStream>(FileSystem->OpenOutputStream(URL, _ADSStore)));
  static const uint8_t MarkUTF16LE[] = {0xFF, 0xFE}, MarkUTF16BE[] = {0xFE, 0xFF}, MarkUTF8[] = {0xEF, 0xBB, 0xBF};
  const uint8_t* Mark = nullptr;
  Int64 MarkCount = 0;
  switch (Encoding->getCodePage()) {
    case 1200:
      Mark = MarkUTF16LE;
      MarkCount = 2;
      break;
    case 1201:
      Mark = MarkUTF16BE;
      MarkCount = 2;
      break;
    case 65001:
      if (BOM) {
        Mark = MarkUTF8;
        MarkCount = 3;
      }
      break;
    default:
      break;
  }
  // A stream that sends while it is written (an upload) is told the length
  // ahead; measuring costs a pass over the lines, so only then.
  // A stream that sends while it is written is sent nothing that fails.
  const uint8_t OddByte = static_cast<uint8_t>(_OddByte);
  const Int64 OddCount = _OddByte >= 0 && Encoding->getCodePage() == CodePageBinary ? 1 : 0;
  if (TakesLength(Out)) {
    It->CheckNow();
    AnnounceLength(Out, MarkCount + It->getCount() + OddCount);
  }
  if (MarkCount) Out->Write(Mark, MarkCount);
  if (!It->WriteUTF8InParallel(*Out))
    for (It->First(); !It->getIsDone(); It->Next())
      if (It->getLineTextCount()) Out->Write(It->getLineText(), It->getLineTextCount());
  if (OddCount) Out->Write(&OddByte, 1);
  // The save counts only when the stream was committed; a stream released
  // uncommitted (any raise above) leaves the target as it was.
  FinishIfFinishable(Out);
}

// --- Line edits ----------------------------------------------------------------

PxItem TxTextList::InsertFresh(Integer Index, Integer Count) {
  // Fresh lines carry no panic mark.
  InvalidateCacheOnLineEdit(0);
  const Int64 ID = CreateUniqueID(Count);
  PxItem First = _TextItems->InsertBefore(Index, Count);
  for (Integer K = 0; K < Count; ++K) {
    SetInsertionValues(First[K]);
    First[K].UniqueID = _OnCreateUniqueID ? ID + K : 0;
  }
  return First;
}

void TxTextList::InsertBefore(Integer Index, StringView Text) {
  constexpr Integer AssertInsertIndex = 10;
  yAssert(Index >= 1 && Index <= getCount() + 1, TextListUnit, AssertInsertIndex);
  // Copy first: Text may be a line of this list.
  TyTextUTF16 Copy{};
  Copy.New(Text);
  InsertFresh(Index, 1)->TextUTF16 = Copy;
}

void TxTextList::InsertBefore(Integer Index, const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) {
  constexpr Integer AssertInsertListIndex = 11;
  yAssert(Index >= 1 && Index <= getCount() + 1, TextListUnit, AssertInsertListIndex);
  if (LastLine < FirstLine) {
    InvalidateCacheOnLineEdit(0);
    return;
  }
  constexpr Integer AssertSourceLines = 12;
  yAssert(FirstLine >= 1 && LastLine <= TextList->getCount(), TextListUnit, AssertSourceLines);
  const Integer N = LastLine - FirstLine + 1;
  // Copies of the source records first: the source may be this list.
  std::vector<TxItem> Copies(static_cast<size_t>(N));
  for (Integer K = 0; K < N; ++K) {
    const TxItem& S = *TextList->getItems(FirstLine + K);
    TxItem& C = Copies[static_cast<size_t>(K)];
    C = S;
    C.TextUTF16 = TyTextUTF16{};
    C.TextUTF16.New(S.TextUTF16.getAsText(), S.TextUTF16.Count);
  }
  PxItem First = nullptr;
  Int64 ID = 0;
  Integer Panic = 0;
  for (const TxItem& C : Copies) Panic += C.Panic;
  try {
    ID = CreateUniqueID(N);
    First = _TextItems->InsertBefore(Index, N);
  } catch (...) {
    InvalidateCache();
    for (TxItem& C : Copies) C.TextUTF16.Free();
    throw;
  }
  InvalidateCacheOnLineEdit(Panic);
  for (Integer K = 0; K < N; ++K) {
    First[K] = Copies[static_cast<size_t>(K)];
    First[K].UniqueID = _OnCreateUniqueID ? ID + K : 0;
  }
}

void TxTextList::Remove(Integer Index, Integer Count) {
  Integer Panic = 0;
  if (_TotalPanicValid && Count > 0 && Index >= 1 && Index + Count - 1 <= getCount())
    Panic = _TextItems->CalcPanic(Index, Index + Count - 1);
  else InvalidateCache();
  _TextItems->Remove(Index, Count);
  InvalidateCacheOnLineEdit(-Panic);
}

void TxTextList::Replace(Integer Index, Integer Count, const Ref<IxTextListRD>& TextList) {
  // Copies of the new lines first: TextList may be this list.
  Ref<TxTextList> Copy = New<TxTextList>();
  Copy->InsertBefore(1, TextList, 1, static_cast<Integer>(TextList->getCount()));
  Remove(Index, Count);
  InsertBefore(Index, Ref<IxTextListRD>(Copy), 1, static_cast<Integer>(Copy->getCount()));
}

Integer TxTextList::Dent(Integer L, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) {
  const Integer N = Target->getCount();
  constexpr Integer AssertSourceHasCount = 13;
  constexpr Integer AssertReplacedLines = 14;
  yAssert(Source->getCount() >= N, TextListUnit, AssertSourceHasCount);
  yAssert(N == 0 || (L >= 1 && Int64(L) + N - 1 <= getCount()), TextListUnit, AssertReplacedLines);
  Integer Changed = 0;
  for (Integer K = 0; K < N; ++K) {
    TxItem& R = *_TextItems->getItems(L + K);
    const StringView Line = R.TextUTF16.getAsView();
    const size_t Cut = std::min(Source->getValues(K).size(), Line.size());
    const String NewText = Target->getValues(K) + String(Line.substr(Cut));
    if (NewText != Line) {
      if (Changed == 0) _TextItems->LowerScannedLine(L + K);
      _TextItems->MarkEdited(L + K, L + K);
      R.TextUTF16.Replace(NewText);
      R.UniqueID = CreateUniqueID();
      ++Changed;
    }
  }
  return Changed;
}

void TxTextList::Merge(Integer Index) {
  constexpr Integer AssertJoinIndex = 15;
  yAssert(Index >= 1 && Int64(Index) + 1 <= getCount(), TextListUnit, AssertJoinIndex);
  TxItem& R = *_TextItems->getItems(Index);
  const TyTextUTF16& Next = _TextItems->getItems(Index + 1)->TextUTF16;
  _TextItems->LowerScannedLine(Index);
  _TextItems->MarkEdited(Index, Index);
  R.TextUTF16.Add(Next.getAsText(), Next.Count);
  SetInsertionValues(R);
  R.UniqueID = CreateUniqueID();
  Remove(Index + 1, 1);
}

void TxTextList::Split(Integer Index, Integer Where) {
  constexpr Integer AssertSplitIndex = 16;
  yAssert(Index >= 1 && Index <= getCount(), TextListUnit, AssertSplitIndex);
  const TyTextUTF16& T = _TextItems->getItems(Index)->TextUTF16;
  constexpr Integer AssertSplitColumn = 17;
  yAssert(Where >= 1 && Where <= T.Count + 1, TextListUnit, AssertSplitColumn);
  if (Where == 1) {
    InsertBefore(Index, StringView());
  } else if (Where == T.Count + 1) {
    InsertAfter(Index, StringView());
  } else {
    const String Head = T.getHeadOfText(Where), Tail = T.getTailOfText(Where);
    Remove(Index, 1);
    InsertBefore(Index, Head);
    InsertBefore(Index + 1, Tail);
  }
}

// --- Cache ---------------------------------------------------------------------

void TxTextList::InvalidateCacheOnLineEdit(Integer PanicChange) {
  const bool Valid = _TotalPanicValid;
  const Integer Panic = _TotalPanic + PanicChange;
  InvalidateCache();
  if (Valid) setTotalPanic(Panic);
}

void TxTextList::InvalidateCache() {
  _AnchorLine = 1;
  _AnchorRowCount = 0;
  _TotalDelta = -1;
  _TotalDeltaValid = false;
  _TotalPanic = -1;
  _TotalPanicValid = false;
  _TotalRowCount = -1;
  _TotalRowCountValid = false;
}

Integer TxTextList::getTotalDelta() {
  if (!_TotalDeltaValid) setTotalDelta(_TextItems->CalcDelta(1, static_cast<Integer>(getCount())));
  return _TotalDelta;
}

void TxTextList::setTotalDelta(Integer TotalDelta) {
  _TotalDelta = TotalDelta;
  _TotalDeltaValid = true;
}

Integer TxTextList::getTotalPanic() {
  if (!_TotalPanicValid) setTotalPanic(_TextItems->CalcPanic(1, static_cast<Integer>(getCount())));
  return _TotalPanic;
}

void TxTextList::setTotalPanic(Integer TotalPanic) {
  _TotalPanic = TotalPanic;
  _TotalPanicValid = true;
}

Int64 TxTextList::getTotalRowCount() {
  if (!_TotalRowCountValid) setTotalRowCount(_TextItems->CalcRowCount(1, static_cast<Integer>(getCount())));
  return _TotalRowCount;
}

void TxTextList::setTotalRowCount(Int64 TotalRowCount) {
  _TotalRowCount = TotalRowCount;
  _TotalRowCountValid = true;
}

// --- Text access ---------------------------------------------------------------

Ref<IyFIFO> TxTextList::getTextFIFO() {
  return _TextItems->getFIFOUTF16LE(false, u"\r\n", 1, static_cast<Integer>(getCount()));
}

String TxTextList::getText() {
  const Ref<IyFIFO> F = getTextFIFO();
  return String(reinterpret_cast<const Char*>(F->getReaderP()), static_cast<size_t>(F->getReaderCount() / 2));
}

// --- CyTextListIterator --------------------------------------------------------

CyTextListIterator::CyTextListIterator(Ref<IyEncoder> Encoder, StringView Newline, const Ref<IxTextListRD>& TextList,
                                       bool DeferUTF8Check)
    : _Encoder(std::move(Encoder)), _TextItems(TextList->getTextItems()) {
  _NewlineCount = _Encoder->Encode(Newline.data(), static_cast<Int64>(Newline.size()), nullptr, 0);
  // UTF-8 counting is lenient (a lone surrogate counts as U+FFFD): those
  // lines are checked explicitly, so the bracket reports every character
  // that cannot be written.
  const bool UTF8 = dynamic_cast<CyUTF8Encoder*>(_Encoder.get()) != nullptr;
  _UTF8 = UTF8;
  const Int64 Lines = _TextItems->getCount();
  auto* Items = dynamic_cast<TxTextItems*>(_TextItems.get());
  if (UTF8 && Items) {
    // With one worker the serial write finds a lone surrogate itself as it
    // encodes: the pass over every line waits until it is needed.
    if (DeferUTF8Check && ParallelWorkerCount() <= 1) _CheckDeferred = true;
    else CheckUTF8Lines(*Items);
  } else {
    CheckLinesOneByOne(Lines);
  }
  _CountKnown = !UTF8;
  _LineText.resize(static_cast<size_t>(_LineTextCountMax) + 1);
  _Newline.resize(static_cast<size_t>(_NewlineCount) + 1);
  if (_NewlineCount)
    _Encoder->Encode(Newline.data(), static_cast<Int64>(Newline.size()), _Newline.data(), _NewlineCount);
}

void CyTextListIterator::CheckUTF8Lines(TxTextItems& Items) {
  const Int64 Lines = Items.getCount();
  // The lines looked at on the worker pool, a step of lines per task:
  // the longest line's room, and the lines that hold a surrogate, which
  // are then checked in the bracket in their order.
  constexpr Int64 LinesPerStep = 1 << 15;
  const Int64 Steps = (Lines + LinesPerStep - 1) / LinesPerStep;
  std::vector<Int64> Longest(static_cast<size_t>(Steps));
  std::vector<std::vector<Int64>> Flagged(static_cast<size_t>(Steps));
  RunParallel(Steps, [&](Int64 Step) {
    const Int64 First = Step * LinesPerStep + 1, Last = std::min(Lines, First + LinesPerStep - 1);
    Int64 Max = 0;
    for (Int64 I = First; I <= Last; ++I) {
      const TyTextUTF16& T = Items.Unchecked(I)->TextUTF16;
      if (HasSurrogate(T.getAsText(), T.Count)) Flagged[static_cast<size_t>(Step)].push_back(I);
      Max = std::max(Max, 3 * Int64(T.Count) + (I < Lines ? _NewlineCount : 0));
    }
    Longest[static_cast<size_t>(Step)] = Max;
  });
  for (const Int64 Max : Longest) _LineTextCountMax = std::max(_LineTextCountMax, Max);
  _Encoder->BeginErrorHandling();
  try {
    for (const std::vector<Int64>& Step : Flagged)
      for (const Int64 I : Step) {
        const TyTextUTF16& T = Items.Unchecked(I)->TextUTF16;
        _Encoder->ReportErrors(T.getAsText(), T.Count);
      }
  } catch (...) {
    BestEffort([&] { _Encoder->EndErrorHandling(); });
    throw;
  }
  _Encoder->EndErrorHandling();
}

void CyTextListIterator::CheckNow() {
  if (!_CheckDeferred) return;
  auto* Items = dynamic_cast<TxTextItems*>(_TextItems.get());
  CheckUTF8Lines(*Items);
  _CheckDeferred = false;
  _LineText.resize(static_cast<size_t>(_LineTextCountMax) + 1);
}

void CyTextListIterator::CheckLinesOneByOne(Int64 Lines) {
  const bool UTF8 = _UTF8;
  _Encoder->BeginErrorHandling();
  try {
    for (Int64 I = 1; I <= Lines; ++I) {
      const TyTextUTF16& T = _TextItems->getItems(static_cast<Integer>(I))->TextUTF16;
      Int64 Bytes;
      if (UTF8) {
        // UTF-8 takes at most three bytes per unit, and only a surrogate can
        // fail: the exact sizes are counted when asked for (getCount).
        if (HasSurrogate(T.getAsText(), T.Count)) _Encoder->ReportErrors(T.getAsText(), T.Count);
        Bytes = 3 * Int64(T.Count);
      } else {
        Bytes = T.Count ? _Encoder->Encode(T.getAsText(), T.Count, nullptr, 0) : 0;
        _Count += Bytes + (I < Lines ? _NewlineCount : 0);
      }
      if (I < Lines) Bytes += _NewlineCount;
      if (Bytes > _LineTextCountMax) _LineTextCountMax = Bytes;
    }
  } catch (...) {
    BestEffort([&] { _Encoder->EndErrorHandling(); });
    throw;
  }
  _Encoder->EndErrorHandling();
}

void CyTextListIterator::WriteUTF8Serially(TxTextItems& Items, IyOutputStream& Out) {
  const Int64 Lines = Items.getCount();
  // One buffer of SerialWriteBytes, never initialised (every byte written
  // is encoded first); a line that may not fit in it (UTF-8 takes at most
  // three bytes per unit) goes through a buffer of its own, grown on
  // demand.
  const Int64 Size = SerialWriteBytes;
  const std::unique_ptr<uint8_t[]> Buffer(new uint8_t[static_cast<size_t>(Size)]);
  std::unique_ptr<uint8_t[]> LongBuffer;
  Int64 LongSize = 0;
  uint8_t* const B = Buffer.get();
  uint8_t* O = B;
  // The strict encode fails on a lone surrogate only (the room is always
  // there): the write stops, and the full check of every line raises the
  // error that lists every character that cannot be written, as a check
  // before the write does. The target was opened by then: a failure to
  // open it (a folder that takes no file) is the error a user sees first.
  const auto Failed = [&]() {
    if (_CheckDeferred) CheckNow();
    throw QuillException(u"CyUTF8Encoder.Encode");
  };
  for (Int64 I = 1; I <= Lines; ++I) {
    const TyTextUTF16& T = Items.Unchecked(I)->TextUTF16;
    const Int64 Most = 3 * Int64(T.Count) + _NewlineCount;
    if (B + Size - O < Most) {
      if (O != B) Out.Write(B, O - B);
      O = B;
      if (Most > Size) {
        if (LongSize < Most) {
          LongBuffer.reset(new uint8_t[static_cast<size_t>(Most)]);
          LongSize = Most;
        }
        uint8_t* const L = LongBuffer.get();
        const Int64 N = UTF16ToUTF8(T.getAsText(), T.Count, L, LongSize);
        if (N == 0) Failed();
        Int64 Used = N;
        if (I < Lines && _NewlineCount) {
          std::memcpy(L + Used, _Newline.data(), static_cast<size_t>(_NewlineCount));
          Used += _NewlineCount;
        }
        Out.Write(L, Used);
        continue;
      }
    }
    if (T.Count) {
      const Int64 N = UTF16ToUTF8(T.getAsText(), T.Count, O, B + Size - O);
      if (N == 0) Failed();
      O += N;
    }
    if (I < Lines && _NewlineCount) {
      std::memcpy(O, _Newline.data(), static_cast<size_t>(_NewlineCount));
      O += _NewlineCount;
    }
  }
  if (O != B) Out.Write(B, O - B);
}

bool CyTextListIterator::WriteUTF8InParallel(IyOutputStream& Out) {
  auto* Items = dynamic_cast<TxTextItems*>(_TextItems.get());
  if (!_UTF8 || !Items) return false;
  const Int64 Lines = Items->getCount();
  if (ParallelWorkerCount() <= 1) {
    WriteUTF8Serially(*Items, Out);
    _Line = Lines + 1;
    return true;
  }
  CheckNow();
  // Steps of lines, one per task, a wave of as many tasks as workers at a
  // time, each task encoding its step into a buffer of its own. While the
  // calling thread writes one wave's buffers in order (the stream is never
  // used from another thread), a thread of the save's own has the next
  // wave encoded into the other set of buffers: the memory held is two
  // waves', whatever the document's size.
  constexpr Int64 LinesPerStep = 1 << 15;
  const Int64 Steps = (Lines + LinesPerStep - 1) / LinesPerStep;
  const Int64 Wave = std::max<Int64>(1, ParallelWorkerCount());
  // Each buffer grows to the most its steps need, never initialised (every
  // byte written is encoded first).
  struct TyBuffer {
    std::unique_ptr<uint8_t[]> Bytes;
    Int64 Size = 0;
  };
  struct TyWaveBuffers {
    std::vector<TyBuffer> Bytes;
    std::vector<Int64> Used;
  };
  TyWaveBuffers Sets[2];
  for (TyWaveBuffers& W : Sets) {
    W.Bytes.resize(static_cast<size_t>(Wave));
    W.Used.resize(static_cast<size_t>(Wave));
  }
  const auto EncodeWave = [&](Int64 Step, TyWaveBuffers& W) {
    RunParallel(std::min(Wave, Steps - Step), [&](Int64 Task) {
      const Int64 First = (Step + Task) * LinesPerStep + 1, Last = std::min(Lines, First + LinesPerStep - 1);
      // UTF-8 takes at most three bytes per unit.
      Int64 Room = 0;
      for (Int64 I = First; I <= Last; ++I) Room += 3 * Int64(Items->Unchecked(I)->TextUTF16.Count) + _NewlineCount;
      TyBuffer& Buf = W.Bytes[static_cast<size_t>(Task)];
      if (Buf.Size < Room + 1) {
        Buf.Bytes.reset(new uint8_t[static_cast<size_t>(Room + 1)]);
        Buf.Size = Room + 1;
      }
      uint8_t* const B = Buf.Bytes.get();
      uint8_t* O = B;
      for (Int64 I = First; I <= Last; ++I) {
        const TyTextUTF16& T = Items->Unchecked(I)->TextUTF16;
        if (T.Count) {
          // The lines were checked at construction: no lone surrogate.
          const Int64 N = UTF16ToUTF8(T.getAsText(), T.Count, O, B + Buf.Size - O);
          if (N == 0) throw QuillException(u"CyUTF8Encoder.Encode");
          O += N;
        }
        if (I < Lines && _NewlineCount) {
          std::memcpy(O, _Newline.data(), static_cast<size_t>(_NewlineCount));
          O += _NewlineCount;
        }
      }
      W.Used[static_cast<size_t>(Task)] = O - B;
    });
  };
  if (Steps > 0) EncodeWave(0, Sets[0]);
  for (Int64 Step = 0, K = 0; Step < Steps; Step += Wave, K ^= 1) {
    std::exception_ptr Failed;
    std::thread Next;
    if (Step + Wave < Steps)
      Next = std::thread([&, Step, K] {
        try {
          EncodeWave(Step + Wave, Sets[K ^ 1]);
        } catch (...) {
          Failed = std::current_exception();
        }
      });
    // The encoder's thread is joined on every path, a failed write too.
    struct TyJoin {
      std::thread& T;
      ~TyJoin() {
        if (T.joinable()) T.join();
      }
    } Join{Next};
    const TyWaveBuffers& W = Sets[K];
    for (Int64 Task = 0, Tasks = std::min(Wave, Steps - Step); Task < Tasks; ++Task)
      if (const Int64 N = W.Used[static_cast<size_t>(Task)])
        Out.Write(W.Bytes[static_cast<size_t>(Task)].Bytes.get(), N);
    if (Next.joinable()) Next.join();
    if (Failed) std::rethrow_exception(Failed);
  }
  _Line = Lines + 1;
  return true;
}

Int64 CyTextListIterator::getCount() {
  if (!_CountKnown) {
    const Int64 Lines = _TextItems->getCount();
    Int64 Count = 0;
    for (Int64 I = 1; I <= Lines; ++I) {
      const TyTextUTF16& T = _TextItems->getItems(static_cast<Integer>(I))->TextUTF16;
      if (T.Count) Count += _Encoder->Encode(T.getAsText(), T.Count, nullptr, 0);
      if (I < Lines) Count += _NewlineCount;
    }
    _Count = Count;
    _CountKnown = true;
  }
  return _Count;
}

void CyTextListIterator::First() {
  CheckNow();
  _Line = 0;
  Next();
}

void CyTextListIterator::Next() {
  const Int64 Lines = _TextItems->getCount();
  if (_Line > Lines) return;
  ++_Line;
  _LineTextCount = 0;
  if (_Line > Lines) return;
  const TyTextUTF16& T = _TextItems->getItems(static_cast<Integer>(_Line))->TextUTF16;
  if (T.Count) {
    // ASCII is its own UTF-8: most lines need no encoder.
    if (_UTF8 && NarrowASCII(T.P, T.Count, _LineText.data())) _LineTextCount = T.Count;
    else _LineTextCount = _Encoder->Encode(T.getAsText(), T.Count, _LineText.data(), _LineTextCountMax);
  }
  if (_Line < Lines && _NewlineCount) {
    std::memcpy(_LineText.data() + _LineTextCount, _Newline.data(), static_cast<size_t>(_NewlineCount));
    _LineTextCount += _NewlineCount;
  }
}

// --- CyTextItemsRewindableInputStream -------------------------------------------

CyTextItemsRewindableInputStream::CyTextItemsRewindableInputStream(Ref<IxTextItems> TextItems, StringView Newline)
    : _Newline(Newline), _TextItems(std::move(TextItems)) {}

Int64 CyTextItemsRewindableInputStream::Read(void* P, Int64 Count) {
  auto* const Out = static_cast<uint8_t*>(P);
  const Int64 Lines = _TextItems->getCount();
  const auto* const Newline = reinterpret_cast<const uint8_t*>(_Newline.data());
  Int64 Done = 0;
  if (_CurrentLine == 0) _CurrentLine = 1;
  // Copies straight from the lines' text and the newline, across line ends,
  // until Count bytes are given or the lines end: the reader of a document's
  // head gets it in one call, with no string made per line.
  while (Done < Count && _CurrentLine <= Lines) {
    const TyTextUTF16& Text = _TextItems->getItems(static_cast<Integer>(_CurrentLine))->TextUTF16;
    const Int64 TextBytes = 2 * static_cast<Int64>(Text.Count);
    const Int64 LineBytes = TextBytes + (_CurrentLine < Lines ? 2 * static_cast<Int64>(_Newline.size()) : 0);
    Int64 At = _CurrentLineByteOffset;
    if (At < TextBytes) {
      const Int64 N = std::min(Count - Done, TextBytes - At);
      std::memcpy(Out + Done, reinterpret_cast<const uint8_t*>(Text.P) + At, static_cast<size_t>(N));
      Done += N, At += N;
    }
    if (At >= TextBytes && At < LineBytes && Done < Count) {
      const Int64 N = std::min(Count - Done, LineBytes - At);
      std::memcpy(Out + Done, Newline + (At - TextBytes), static_cast<size_t>(N));
      Done += N, At += N;
    }
    if (At >= LineBytes) ++_CurrentLine, At = 0;
    _CurrentLineByteOffset = At;
  }
  return Done;
}

void CyTextItemsRewindableInputStream::Rewind() {
  _CurrentLine = 0;
  _CurrentLineByteOffset = 0;
}
