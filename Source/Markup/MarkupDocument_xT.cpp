#include "Markup/MarkupDocument_xT.h"

#include <algorithm>
#include <cstring>

#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "Markup/MarkupSelection_xT.h"
#include "Markup/MarkupSnapshots_xT.h"
#include "System/DateTime_y.h"
#include "System/Exceptions_y.h"
#include "System/FileVersion_y.h"
#include "System/WorkerPool_y.h"
#include "System/XYZ30_y.h"
#include "Text/Markup_xT.h"
#include "TextBuffer/TextListPreload_y.h"

namespace {

constexpr StringView Unit = u"Source\\Text\\Markup_xT";

Integer I32(Int64 V) noexcept { return static_cast<Integer>(V); }

// Holds the write side of a lock for a scope. When the text is going to
// change (Changes), the background runs bound to the lock (a validation of
// this text) are stopped first: whatever they computed is stale once the
// text changes, and their workers leave while the change is made. An edit
// refused (a read-only document) leaves the run going: nothing would start
// it again.
class TyWriteLock {
 public:
  TyWriteLock(IyLock* Lock, bool Changes) : _Lock(Lock) {
    if (Changes) CyXYZ30::StopBound(Lock);
    _Lock->EnterWriteLock();
  }
  ~TyWriteLock() { _Lock->LeaveWriteLock(); }
  TyWriteLock(const TyWriteLock&) = delete;
  TyWriteLock& operator=(const TyWriteLock&) = delete;

 private:
  IyLock* _Lock;
};

bool IsBlank(Char C) noexcept { return C == 9 || C == 32; }
bool IsWhitespace(StringView S) noexcept {
  return std::all_of(S.begin(), S.end(), [](Char C) { return C == 9 || C == 10 || C == 13 || C == 32; });
}

// Lines of an insertion from which their owned texts are packed into
// blocks, and the lines of one packed block at most: below the first, a copy
// per line costs no more; the second keeps the releases of a large removal,
// which run in parallel over ranges of lines, from all counting on one block.
constexpr Integer PackedLines = 16;
constexpr Integer PackedBlockLines = 4096;
// Lines of an insertion from which its records are filled on the worker
// pool: below, starting the tasks costs more than they save.
constexpr Integer ParallelFillLines = 65536;
// Lines from which a plain pass over records (copying IDs) is shared by the
// workers.
constexpr Integer ParallelPassLines = 1 << 20;

// Inserts copies of the records of lines First .. Last of From before line
// Index of To. A text that shares a block (a loader's decoded block or a
// packed one) is shared again (one more reference on the block); the owned
// texts of a large insertion are copied into packed blocks, each text
// followed by its zero unit, and shared from there, so that a replacement of
// every line of a large document takes one allocation per few thousand lines
// rather than one per line, and its undo frees none one by one. Taking lines
// out of a document and putting them back stays cheap. The records keep
// their values; the caller sets their IDs.
// The records' IDs are FirstID, FirstID + 1, ... (0 for all when FirstID is
// negative).
void FillLines(PxItem R, IxTextListRD* From, Integer First, Integer N, Int64 FirstID = -1);

PxItem InsertLines(IxTextItems* To, Integer Index, IxTextListRD* From, Integer First, Integer Last) {
  const Integer N = Last - First + 1;
  if (N <= 0) return nullptr;
  PxItem R = To->InsertBefore(Index, N);
  FillLines(R, From, First, N);
  return R;
}

// The same in place of lines Index .. Index + RemoveCount - 1 of To, whose
// texts are released; the records' block is resized once. The new records
// take the IDs FirstID, FirstID + 1, ...
PxItem ReplaceLines(IxTextItems* To, Integer Index, Integer RemoveCount, IxTextListRD* From, Integer First,
                    Integer Last, Int64 FirstID) {
  const Integer N = std::max(0, Last - First + 1);
  PxItem R = To->Replace(Index, RemoveCount, N);
  if (N > 0) FillLines(R, From, First, N, FirstID);
  return R;
}

// Fills records K0 .. K1 - 1 from R on with Source[K0] .. Source[K1 - 1];
// K0 is a multiple of PackedBlockLines, so the packed blocks of one call
// are those of the whole insertion.
void FillRange(PxItem R, const TxItem* Source, Integer K0, Integer K1, bool Pack, Int64 FirstID) {
  Ref<IyData> Packed;
  Char* W = nullptr;
  // Consecutive lines of one block take their references in one step; the
  // batch flushes before the packed block's own reference is dropped.
  TyShareBatch Batch;
  for (Integer K = K0; K < K1; ++K) {
    if (Pack && K % PackedBlockLines == 0) {
      Batch.Flush();
      // The block of the owned texts of the next lines.
      const Integer End = std::min(K1, K + PackedBlockLines);
      Int64 Units = 0;
      for (Integer J = K; J < End; ++J) {
        const TyTextUTF16& T = Source[J].TextUTF16;
        if (!T.Block && T.Count) Units += T.Count + 1;
      }
      Packed = Units ? Ref<IyData>(New<CyData>(Units * Int64(sizeof(Char)))) : Ref<IyData>();
      W = Units ? reinterpret_cast<Char*>(Packed->getP()) : nullptr;
    }
    const TxItem& S = Source[K];
    TxItem& D = R[K];
    D = S;
    D.TextUTF16 = TyTextUTF16{};
    const Integer Count = S.TextUTF16.Count;
    if (S.TextUTF16.Block) {
      Batch.Share(D.TextUTF16, S.TextUTF16.Data(), S.TextUTF16.P, Count);
    } else if (W && Count) {
      std::memcpy(W, S.TextUTF16.P, static_cast<size_t>(Count) * sizeof(Char));
      W[Count] = 0;
      Batch.Share(D.TextUTF16, Packed.get(), W, Count);
      W += Count + 1;
    } else {
      D.TextUTF16.New(S.TextUTF16.getAsText(), Count);
    }
    D.UniqueID = FirstID >= 0 ? FirstID + K : 0;
  }
}

// Fills the N zeroed records from R on with lines First .. of From. A large
// insertion (a replacement of every line of a large document, its undo, the
// copy of the old lines each keeps) is filled on the worker pool, each task
// taking whole packed blocks, so that the first writes to the fresh record
// pages and the copies of owned texts are spread over the processors.
void FillLines(PxItem R, IxTextListRD* From, Integer First, Integer N, Int64 FirstID) {
  // The source records lie in one array: line First + K is Source[K].
  const TxItem* const Source = From->getItems(First);
  const bool Pack = N >= PackedLines;
  const Int64 Tasks = N >= ParallelFillLines ? std::max<Int64>(1, ParallelWorkerCount()) : 1;
  if (Tasks == 1) {
    FillRange(R, Source, 0, N, Pack, FirstID);
    return;
  }
  const Int64 Blocks = (Int64(N) + PackedBlockLines - 1) / PackedBlockLines;
  RunParallel(Tasks, [&](Int64 Task) {
    const Int64 B0 = Blocks * Task / Tasks, B1 = Blocks * (Task + 1) / Tasks;
    FillRange(R, Source, static_cast<Integer>(B0 * PackedBlockLines),
              static_cast<Integer>(std::min<Int64>(N, B1 * PackedBlockLines)), Pack, FirstID);
  });
}

// The text of an exception for the user: the message and, for a failure
// with a cause, the cause's first message.
String ErrorText(StringView Format, const Ref<IyURL>& URL, const std::exception& E) {
  return QuillException(Format, {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)}, E).MessageWithFirstMessageW();
}

}  // namespace

// --- Creation and state ----------------------------------------------------------

TxMarkupDocument::TxMarkupDocument() : _TextList(New<TxTextList>()), _TextListLock(New<CyLock>()) {
  _TextList->InsertAtEnd(StringView());
  _TextList->setOnCreateUniqueID(TxCreateUniqueIDEvent::Of<&TxMarkupDocument::CreateUniqueIDEvent>(this));
  _MarkupSelections = New<TxMarkupSelections>(this);
  _MarkupSnapshots = New<TxMarkupSnapshots>(this);
}

TxMarkupDocument::~TxMarkupDocument() {
  // The tape's records may hold text lists and points of this document.
  _MarkupSnapshots = nullptr;
  _TextList->setOnCreateUniqueID(nullptr);
}

Int64 TxMarkupDocument::CreateUniqueIDEvent(Int64 Count) {
  const Int64 Result = _UniqueCurrentID + 1;
  _UniqueCurrentID += Count;
  return Result;
}

bool TxMarkupDocument::getIsDirty() { return _MarkupSnapshots->getUniqueID() != _SavedSnapshotID; }

bool TxMarkupDocument::getIsEmpty() { return _TextList->getCount() == 1 && LineText(1).Count == 0; }

TxLineChangedType TxMarkupDocument::getIsLineDirty(Integer Line) {
  constexpr Integer AssertGetIsLineDirtyLine = 300;
  CheckLine(Line, AssertGetIsLineDirtyLine);
  const Int64 ID = _TextList->getItems(Line)->UniqueID;
  if (ID <= _LoadedID) return lcNotChanged;
  if (ID <= _SavedID) return lcChangedAndSaved;
  if (ID > _UniqueBlockID) return lcChangedAndNotSavedAndCurrentBlock;
  return lcChangedAndNotSaved;
}

void TxMarkupDocument::setNL(StringView NL) {
  constexpr Integer AssertNewLine = 301;
  yAssert(NL == u"\r" || NL == u"\n" || NL == u"\r\n", Unit, AssertNewLine);
  _NL = String(NL);
}

void TxMarkupDocument::BeginDoBlock(StringView Name) {
  _MarkupSnapshots->BeginDoBlock(Name);
  _UniqueBlockID = _UniqueCurrentID;
}

void TxMarkupDocument::EndDoBlock() { _MarkupSnapshots->EndDoBlock(); }

// --- Loading and saving ------------------------------------------------------------

Ref<IyFiletype> TxMarkupDocument::RebuildFiletype(const Ref<IyURL>& URL, bool URLIsReal, bool BOM,
                                                  const Ref<IyEncoding>& Encoding, bool EncodingFixed) {
  if (!_Filetype)
    return New<CyFiletype>(URL, URLIsReal, idXML, idnXMLFile, idsXMLFileWithoutSchema, BOM, Encoding, EncodingFixed, -1,
                           nullptr);
  return New<CyFiletype>(URL, URLIsReal, _Filetype->getID(), _Filetype->getIDNamespace(), _Filetype->getIDSchema(), BOM,
                         Encoding, EncodingFixed, _Filetype->getImageIndex(), _Filetype->getAsXML());
}

void TxMarkupDocument::ReadLastWriteTime() {
  _DiskStamp = _Filetype ? ReadFileStamp(_Filetype->getURL()) : TyFileStamp();
  try {
    if (!_Filetype || !_Filetype->getURL()) return;
    const String Path = CyURLSyntax::ToPathSyntax(_Filetype->getURL()->getToStr());
    Ref<IyLocalDateTime> Creation, Access, Write;
    if (GetFileTimes(Path, Creation, Access, Write)) _LastWriteTime = Write;
  } catch (...) {
    // No URL, no local path or no file: the time stays as it was.
  }
}

bool TxMarkupDocument::CheckReloadFromURLNeeded() {
  if (!_Filetype || !_Filetype->getURLIsReal() || !_Filetype->getURL()) return false;
  // Size and modification time to the nanosecond: a change within the
  // clock's second, or one that kept the time, still counts.
  return FileChangedSince(_Filetype->getURL(), _DiskStamp);
}

bool TxMarkupDocument::ResetReloadFromURLNeeded() {
  ReadLastWriteTime();
  return true;
}

void TxMarkupDocument::CompleteLoad() {
  _MarkupSnapshots->Clear(edUndo);
  _MarkupSnapshots->Clear(edRedo);
  _LoadedID = _UniqueCurrentID;
  _SavedID = _UniqueCurrentID;
  _SavedSnapshotID = _MarkupSnapshots->getUniqueID();
}

bool TxMarkupDocument::LoadBinary__PARALLEL__(const Ref<IyURL>& BaseURL, StringView Text) {
  try {
    String NL;
    _TextList->LoadFromText__PARALLEL__(Text, NL);
    _Filetype = CyFiletypeDetector::Binary(BaseURL);
    _FiletypeAfterStart = _Filetype;
    _MIME.clear();
    ReadLastWriteTime();
    _IsBinary = _IsReadOnly = _IsReadOnlyFile = true;
    _IsSingleLineOnly = false;
    _MarkupSelections->LoadBinaryEvent(this);
    CompleteLoad();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TxMarkupDocument::LoadBufferedInputStream__PARALLEL__(const Ref<IyURL>& BaseURL, bool BaseURLIsReal,
                                                           const Ref<IyBufferedInputStream>& BufferedInputStream) {
  try {
    bool BOM = false, EncodingFixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    ScanMarkupStatesOfLoad(*_TextList, [&] {
      _TextList->LoadFromBufferedInputStreamEncoded__PARALLEL__(BaseURL, BufferedInputStream, nullptr, BOM, Encoding,
                                                                EncodingFixed, MIME, NL);
    });
    _Filetype = RebuildFiletype(BaseURL, BaseURLIsReal, BOM, Encoding, EncodingFixed);
    _FiletypeAfterStart = _Filetype;
    _MIME.clear();
    _NL = NL;
    ReadLastWriteTime();
    _IsBinary = _IsReadOnly = _IsReadOnlyFile = _IsSingleLineOnly = false;
    _MarkupSelections->LoadBufferedInputStreamEvent(this, BaseURL);
    CompleteLoad();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TxMarkupDocument::LoadTemplate__NOT_PARALLEL__(const Ref<IyURL>& URL, const Ref<IyParameters>& Parameters,
                                                    const Ref<IyURL>& UntitledURL, bool Check, bool Format,
                                                    TyXMLFormattingOptions StartXMLFormattingOptions,
                                                    TyXMLLayoutOptions StartXMLLayoutOptions, bool UseStartPoint,
                                                    String& Error) {
  try {
    bool BOM = false, EncodingFixed = false;
    Ref<IyEncoding> Encoding;
    String MIME, NL;
    _TextList->LoadFromURL__NOT_PARALLEL_BECAUSE_OF_PARAMETERS__(URL, Parameters, nullptr, BOM, Encoding, EncodingFixed,
                                                                 MIME, NL);
    _Filetype = RebuildFiletype(nullptr, false, BOM, Encoding, EncodingFixed);
    _FiletypeAfterStart = _Filetype;
    _MIME = MIME;
    // A new document has the platform's line break (LF on Linux), whatever
    // the template's file holds; Save As still offers the others.
    _NL = u"\n";
    ReadLastWriteTime();
    _IsBinary = _IsReadOnly = _IsReadOnlyFile = _IsSingleLineOnly = false;
    _MarkupSelections->LoadTemplateEvent(this, UntitledURL, Check, Format, StartXMLFormattingOptions,
                                         StartXMLLayoutOptions, UseStartPoint);
    CompleteLoad();
    return true;
  } catch (const QuillException& E) {
    Error = E.MessageWithFirstMessageW();
  } catch (const Exception& E) {
    Error = E.Message();
  } catch (const std::exception& E) {
    Error = QuillException(u"", E).MessageWithFirstMessageW();
  }
  return false;
}

bool TxMarkupDocument::LoadText__PARALLEL__(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, StringView Text) {
  try {
    String NL;
    _TextList->LoadFromText__PARALLEL__(Text, NL);
    if (_Filetype)
      _Filetype = RebuildFiletype(_Filetype->getURL(), _Filetype->getURLIsReal(), _Filetype->getBOM(),
                                  _Filetype->getEncoding(), _Filetype->getEncodingFixed());
    else _Filetype = RebuildFiletype(BaseURL, BaseURLIsReal, false, UTF8Encoding(), false);
    _FiletypeAfterStart = _Filetype;
    _MIME.clear();
    _NL = NL;
    ReadLastWriteTime();
    _IsBinary = _IsReadOnly = _IsReadOnlyFile = _IsSingleLineOnly = false;
    _MarkupSelections->LoadTextEvent(this);
    CompleteLoad();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TxMarkupDocument::LoadURL__PARALLEL__(const Ref<IyURL>& URL, String& Error,
                                           const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  try {
    // A fixed encoding (chosen by the user) is kept by a reload.
    bool BOM = false, EncodingFixed = _Filetype && _Filetype->getEncodingFixed();
    Ref<IyEncoding> Encoding = EncodingFixed ? _Filetype->getEncoding() : nullptr;
    String MIME, NL;
    // A file named on the command line may have been loaded already while
    // the program started, exactly as this load would (no error handler, the
    // encoding detected): its lines are taken over.
    // A text loaded here gets its XML line states as a preload's has them.
    if (ErrorHandler || EncodingFixed ||
        !TakeTextListPreload(URL, *_TextList, BOM, Encoding, EncodingFixed, MIME, NL)) {
      ScanMarkupStatesOfLoad(*_TextList, [&] {
        _TextList->LoadFromURL__PARALLEL__(URL, ErrorHandler, BOM, Encoding, EncodingFixed, MIME, NL);
      });
    }
    _Filetype = RebuildFiletype(URL, true, BOM, Encoding, EncodingFixed);
    _FiletypeAfterStart = _Filetype;
    _MIME = MIME;
    _NL = NL;
    ReadLastWriteTime();
    _IsBinary = false;
    _IsReadOnly = _IsReadOnlyFile = CyURLSyntax::IsReadOnly(URL->getToStr());
    _IsSingleLineOnly = false;
    _MarkupSelections->LoadURLEvent(this);
    CompleteLoad();
    return true;
  } catch (const std::exception& E) {
    Error = ErrorText(u"%s\r\n\r\nCannot open the file.", URL, E);
    return false;
  }
}

bool TxMarkupDocument::Save(String& Error) {
  if (!_Filetype || !_Filetype->getURL()) {
    Error = u"Cannot save the file.";
    return false;
  }
  return SaveAs(_Filetype->getURL(), _Filetype->getBOM(), _Filetype->getEncoding(), _NL, Error);
}

bool TxMarkupDocument::SaveAs(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL,
                              String& Error) {
  try {
    // A document that never had a newline text saves with CR LF.
    const String Newline = NL.empty() ? String(u"\r\n") : String(NL);
    _TextList->SaveToURL(URL, BOM, Encoding, Newline);
    // The file now holds the text as it is: nothing of it was replaced.
    _TextList->setReplacedOnLoad(0);
    _Filetype = RebuildFiletype(URL, true, BOM, Encoding, _Filetype && _Filetype->getEncodingFixed());
    _FiletypeAfterStart = _Filetype;
    _NL = Newline;
    ReadLastWriteTime();
    _IsBinary = false;
    _IsReadOnly = _IsReadOnlyFile = CyURLSyntax::IsReadOnly(URL->getToStr());
    _IsSingleLineOnly = false;
    _MarkupSelections->SaveEvent(this);
    _SavedID = _UniqueCurrentID;
    _SavedSnapshotID = _MarkupSnapshots->getUniqueID();
    return true;
  } catch (const std::exception& E) {
    Error = ErrorText(u"%s\r\n\r\nCannot save the file.", URL, E);
    return false;
  }
}

// --- Positions and text access ------------------------------------------------------

void TxMarkupDocument::CheckLine(Int64 L, Integer Where) { yAssert(L >= 1 && L <= _TextList->getCount(), Unit, Where); }

void TxMarkupDocument::CheckPoint(Int64 C, Int64 L, Integer Where) {
  CheckLine(L, Where);
  yAssert(C >= 1 && C <= Int64(LineText(I32(L)).Count) + 1, Unit, Where);
}

const TyTextUTF16& TxMarkupDocument::LineText(Integer L) {
  constexpr Integer AssertLineTextLine = 302;
  CheckLine(L, AssertLineTextLine);
  return _TextList->getItems(L)->TextUTF16;
}

Ref<IxMarkupArea> TxMarkupDocument::CreateMarkupArea(const Ref<IxMarkupPoint>& MarkupPoint1,
                                                     const Ref<IxMarkupPoint>& MarkupPoint2) {
  return New<TxMarkupArea>(MarkupPoint1, MarkupPoint2);
}

Ref<IxMarkupArea> TxMarkupDocument::CreateMarkupArea(Integer C1, Integer L1, Integer C2, Integer L2) {
  return New<TxMarkupArea>(CreateMarkupPoint(C1, L1), CreateMarkupPoint(C2, L2));
}

Ref<IxMarkupArea> TxMarkupDocument::CreateMarkupArea() { return CreateMarkupArea(1, 1, 1, 1); }

Ref<IxMarkupMarkers> TxMarkupDocument::CreateMarkupMarkers() { return New<TxMarkupMarkers>(this); }

Ref<IxMarkupPoint> TxMarkupDocument::CreateMarkupPoint(Integer C, Integer L) {
  return TxMarkupPoint::Create(this, C, L);
}

Ref<IxMarkupPoint> TxMarkupDocument::CreateMarkupPoint11(Integer Line, Integer Linepos) {
  return CreateMarkupPoint(Linepos, Line);
}

Ref<IxMarkupSelection> TxMarkupDocument::CreateMarkupSelection(const Ref<IxMarkupPoint>& MarkupPoint1,
                                                               const Ref<IxMarkupPoint>& MarkupPoint2) {
  return New<TxMarkupSelection>(Ref<IxMarkupDocument>(this), MarkupPoint1, MarkupPoint2);
}

Ref<IxMarkupSelection> TxMarkupDocument::CreateMarkupSelection(Integer C1, Integer L1, Integer C2, Integer L2) {
  return CreateMarkupSelection(CreateMarkupPoint(C1, L1), CreateMarkupPoint(C2, L2));
}

Ref<IxMarkupSelection> TxMarkupDocument::CreateMarkupSelection() { return CreateMarkupSelection(nullptr, nullptr); }

Ref<IxMarkupSnapshot> TxMarkupDocument::CreateMarkupSnapshot(StringView BlockName, const Ref<IxMarkupPoint>& MPMin,
                                                             const Ref<IxMarkupPoint>& OldMPMax,
                                                             const Ref<IxTextListRD>& OldText,
                                                             const Ref<IxMarkupPoint>& NewMPMax,
                                                             const Ref<IxTextListRD>& NewText) {
  return New<TxMarkupDocumentSnapshot>(this, BlockName, MPMin, OldMPMax, OldText, NewMPMax, NewText);
}

Ref<IxMarkupPoint> TxMarkupDocument::Adjust(const Ref<IxMarkupPoint>& MarkupPoint, bool Wrap, bool SkipInvisible) {
  const Int64 Last = getLastLine();
  Int64 L = std::clamp<Int64>(MarkupPoint->getL(), 1, Last);
  Int64 C = MarkupPoint->getC();
  if (Wrap) {
    while (C < 1 && L > 1) {
      --L;
      C += getCharCount(I32(L)) + 1;
    }
    while (C > getTailOfLine(I32(L)) && L < Last) {
      C -= getCharCount(I32(L)) + 1;
      ++L;
    }
  }
  C = std::clamp<Int64>(C, 1, getTailOfLine(I32(L)));
  if (SkipInvisible && _TextList->getItems(I32(L))->RowCount < 1) {
    const bool After = TxMarkupPoint::CompareSignOnly(TPoint64{C, L}, MarkupPoint->getPoint64()) > 0;
    Int64 Down = L;
    if (After) {
      while (Down <= Last && _TextList->getItems(I32(Down))->RowCount < 1) ++Down;
      if (Down <= Last) return CreateMarkupPoint(1, I32(Down));
    }
    while (L >= 1 && _TextList->getItems(I32(L))->RowCount < 1) --L;
    // The first line is always shown.
    if (L < 1) ShouldNeverHappen();
    return CreateMarkupPoint(getTailOfLine(I32(L)), I32(L));
  }
  return CreateMarkupPoint(I32(C), I32(L));
}

Ref<IxMarkupArea> TxMarkupDocument::Slice(const Ref<IxMarkupPoint>& MarkupPoint1,
                                          const Ref<IxMarkupPoint>& MarkupPoint2, Integer L, bool& NewLine) {
  NewLine = false;
  const Ref<IxMarkupPoint> P1 = TxMarkupPoint::Min(MarkupPoint1, MarkupPoint2);
  const Ref<IxMarkupPoint> P2 = TxMarkupPoint::Max(MarkupPoint1, MarkupPoint2);
  const Int64 L1 = P1->getL(), L2 = P2->getL();
  if (L1 != L2) {
    if (L < L1 || L > L2) return CreateMarkupArea(1, L, 1, L);
    if (L == L1) {
      NewLine = true;
      return CreateMarkupArea(P1, CreateMarkupPoint(getTailOfLine(L), L));
    }
    if (L < L2) {
      NewLine = true;
      return getLinesExtent(L, L);
    }
    return CreateMarkupArea(CreateMarkupPoint(1, L), P2);
  }
  if (L == L1 && TxMarkupPoint::CompareSignOnly(P1.get(), P2.get()) < 0) return CreateMarkupArea(P1, P2);
  return CreateMarkupArea(1, L, 1, L);
}

bool TxMarkupDocument::SliceIsEmpty(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                                    Integer L) {
  const TPoint64 A = MarkupPoint1->getPoint64(), B = MarkupPoint2->getPoint64();
  const TPoint64 P1 = TxMarkupPoint::Min(A, B), P2 = TxMarkupPoint::Max(A, B);
  if (L < P1.Y || L > P2.Y) return true;
  if (P1.Y == P2.Y) return P1.X == P2.X;
  if (L == P1.Y) return P1.X == getTailOfLine(L);
  if (L < P2.Y) return false;
  return P2.X == 1;
}

Ref<IxMarkupPoint> TxMarkupDocument::getBeginOfDocument() { return CreateMarkupPoint(1, 1); }

Ref<IxMarkupPoint> TxMarkupDocument::getEndOfDocument() {
  return CreateMarkupPoint(getTailOfLine(getLastLine()), getLastLine());
}

Ref<IxMarkupPoint> TxMarkupDocument::getBeginOfLine(const Ref<IxMarkupPoint>& P) {
  return CreateMarkupPoint(1, I32(P->getL()));
}
Ref<IxMarkupPoint> TxMarkupDocument::getEndOfLine(const Ref<IxMarkupPoint>& P) {
  return CreateMarkupPoint(getTailOfLine(I32(P->getL())), I32(P->getL()));
}
Ref<IxMarkupPoint> TxMarkupDocument::getBeginOfNonWhitespace(const Ref<IxMarkupPoint>& P) {
  return CreateMarkupPoint(getHeadOfNonWhitespace(I32(P->getL())), I32(P->getL()));
}
Ref<IxMarkupPoint> TxMarkupDocument::getEndOfNonWhitespace(const Ref<IxMarkupPoint>& P) {
  return CreateMarkupPoint(getTailOfNonWhitespace(I32(P->getL())), I32(P->getL()));
}

bool TxMarkupDocument::getIsEndOfDocument(Integer C, Integer L) { return L == getLastLine() && C == getTailOfLine(L); }

Ref<IxMarkupArea> TxMarkupDocument::getLinesExtent(Integer L1, Integer L2) {
  const Integer Lo = std::min(L1, L2), Hi = std::max(L1, L2);
  return CreateMarkupArea(1, Lo, getTailOfLine(Hi), Hi);
}

Ref<IxMarkupArea> TxMarkupDocument::getLineExtent(Integer C1, Integer C2, Integer L) {
  return CreateMarkupArea(C1, L, C2, L);
}

Integer TxMarkupDocument::getCharCount(Integer L) { return LineText(L).Count; }

Integer TxMarkupDocument::getHeadOfNonWhitespace(Integer L) {
  const StringView S = LineText(L).getAsView();
  size_t K = 0;
  while (K < S.size() && IsBlank(S[K])) ++K;
  return static_cast<Integer>(K) + 1;
}

Integer TxMarkupDocument::getTailOfNonWhitespace(Integer L) {
  const StringView S = LineText(L).getAsView();
  size_t K = S.size();
  while (K > 0 && IsBlank(S[K - 1])) --K;
  return static_cast<Integer>(K) + 1;
}

Ref<IxTextListRD> TxMarkupDocument::getTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1,
                                                    const Ref<IxMarkupPoint>& MarkupPoint2) {
  const TPoint64 A = MarkupPoint1->getPoint64(), B = MarkupPoint2->getPoint64();
  const TPoint64 P1 = TxMarkupPoint::Min(A, B), P2 = TxMarkupPoint::Max(A, B);
  constexpr Integer AssertGetTextIntervalStart = 303;
  CheckPoint(P1.X, P1.Y, AssertGetTextIntervalStart);
  constexpr Integer AssertGetTextIntervalEnd = 304;
  CheckPoint(P2.X, P2.Y, AssertGetTextIntervalEnd);
  const Ref<TxTextList> R = New<TxTextList>();
  const TyTextUTF16& First = LineText(I32(P1.Y));
  if (P1.Y == P2.Y) {
    R->InsertAtEnd(First.getAsView().substr(static_cast<size_t>(P1.X - 1), static_cast<size_t>(P2.X - P1.X)));
    return R;
  }
  R->InsertAtEnd(First.getAsView().substr(static_cast<size_t>(P1.X - 1)));
  if (P2.Y - P1.Y > 1)
    InsertLines(R->getTextItems().get(), static_cast<Integer>(R->getCount()) + 1, _TextList.get(), I32(P1.Y + 1),
                I32(P2.Y - 1));
  R->InsertAtEnd(LineText(I32(P2.Y)).getAsView().substr(0, static_cast<size_t>(P2.X - 1)));
  return R;
}

String TxMarkupDocument::getText(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  const TPoint64 A = MarkupPoint1->getPoint64(), B = MarkupPoint2->getPoint64();
  if (A.Y != B.Y) return getTextInterval(MarkupPoint1, MarkupPoint2)->getText();
  // Within one line (a character, a name the keys read) the text is cut
  // from the line in place: no text list is made and dropped for it.
  const TPoint64 P1 = TxMarkupPoint::Min(A, B), P2 = TxMarkupPoint::Max(A, B);
  constexpr Integer AssertGetTextIntervalStart = 303;
  CheckPoint(P1.X, P1.Y, AssertGetTextIntervalStart);
  constexpr Integer AssertGetTextIntervalEnd = 304;
  CheckPoint(P2.X, P2.Y, AssertGetTextIntervalEnd);
  return String(
      LineText(I32(P1.Y)).getAsView().substr(static_cast<size_t>(P1.X - 1), static_cast<size_t>(P2.X - P1.X)));
}

Ref<IyFIFO> TxMarkupDocument::getFIFO(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  return getTextInterval(MarkupPoint1, MarkupPoint2)->getTextFIFO();
}

bool TxMarkupDocument::getIsWhitespace(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2) {
  const Ref<IxTextListRD> T = getTextInterval(MarkupPoint1, MarkupPoint2);
  for (Int64 L = 1; L <= T->getCount(); ++L)
    if (!IsWhitespace(T->getItems(I32(L))->TextUTF16.getAsView())) return false;
  return true;
}

// --- Editing ----------------------------------------------------------------------

void TxMarkupDocument::CopyIDs(const Ref<IxTextListRD>& From, Integer FromLine, const Ref<IxTextListRD>& To,
                               Integer ToLine, Integer Count) {
  if (Count <= 0) return;
  // Both ranges lie in one record array each: two checked look-ups at each
  // end, then a plain pass.
  From->getItems(FromLine + Count - 1);
  To->getItems(ToLine + Count - 1);
  const TxItem* S = From->getItems(FromLine);
  TxItem* D = To->getItems(ToLine);
  // A pass over millions of records is shared by the workers.
  const Int64 Tasks = Count >= ParallelPassLines ? std::max<Int64>(1, ParallelWorkerCount()) : 1;
  if (Tasks == 1) {
    for (Integer K = 0; K < Count; ++K) D[K].UniqueID = S[K].UniqueID;
    return;
  }
  RunParallel(Tasks, [&](Int64 Task) {
    for (Int64 K = Count * Task / Tasks, End = Count * (Task + 1) / Tasks; K < End; ++K) D[K].UniqueID = S[K].UniqueID;
  });
}

TyArrayOfInt64 TxMarkupDocument::ReadIDs(Integer Line, Integer Count) {
  TyArrayOfInt64 R;
  for (Integer K = 0; K < Count; ++K) R.push_back(_TextList->getItems(Line + K)->UniqueID);
  return R;
}

void TxMarkupDocument::WriteIDs(Integer Line, const TyArrayOfInt64& IDs) {
  for (size_t K = 0; K < IDs.size(); ++K) _TextList->getItems(Line + static_cast<Integer>(K))->UniqueID = IDs[K];
}

void TxMarkupDocument::PushOpeningFrame() {
  _MarkupSnapshots->Push(nullptr);
  _MarkupSnapshots->Push(New<TxMarkupBlockIDSnapshot>(this, _UniqueBlockID));
  _MarkupSelections->Snap();
  if (!_MarkupSnapshots->getBlock()) _UniqueBlockID = _UniqueCurrentID;
}

void TxMarkupDocument::PushClosingFrame(const Ref<IxMarkupSnapshot>& Change) {
  _MarkupSnapshots->Push(Change);
  _MarkupSelections->Snap();
  _MarkupSnapshots->Push(New<TxMarkupBlockIDSnapshot>(this, _UniqueBlockID));
  _MarkupSnapshots->Push(nullptr);
}

void TxMarkupDocument::setText(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                               StringView Text) {
  const Ref<TxTextList> L = New<TxTextList>();
  String NL;
  L->LoadFromText__PARALLEL__(Text, NL);
  ReplaceTextInterval(MarkupPoint1, MarkupPoint2, Ref<IxTextListRD>(L), L.get(), nullptr);
}

void TxMarkupDocument::setTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1, const Ref<IxMarkupPoint>& MarkupPoint2,
                                       const Ref<IxTextListRD>& TextList) {
  ReplaceTextInterval(MarkupPoint1, MarkupPoint2, TextList, nullptr, nullptr);
}

void TxMarkupDocument::setTextIntervalTaking(const Ref<IxMarkupPoint>& MarkupPoint1,
                                             const Ref<IxMarkupPoint>& MarkupPoint2,
                                             const Ref<IxTextListRD>& TextList) {
  ReplaceTextInterval(MarkupPoint1, MarkupPoint2, TextList, dynamic_cast<TxTextList*>(TextList.get()), nullptr);
}

void TxMarkupDocument::ExchangeTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1,
                                            const Ref<IxMarkupPoint>& MarkupPoint2, const Ref<IxTextListRD>& TextList,
                                            const Ref<IxTextListRD>& Replaced) {
  auto* Into = dynamic_cast<TxTextList*>(Replaced.get());
  if (!Into || Into->getCount() != 0) Into = nullptr;
  ReplaceTextInterval(MarkupPoint1, MarkupPoint2, TextList, dynamic_cast<TxTextList*>(TextList.get()), Into);
}

bool TxMarkupDocument::ReplaceTextInterval(const Ref<IxMarkupPoint>& MarkupPoint1,
                                           const Ref<IxMarkupPoint>& MarkupPoint2, const Ref<IxTextListRD>& TextList,
                                           TxTextList* Taken, TxTextList* Into) {
  TyWriteLock Lock(_TextListLock.get(), !_IsReadOnly);
  if (_IsReadOnly) return false;
  constexpr Integer AssertTextGiven = 310;
  yAssert(TextList && TextList->getCount() >= 1, Unit, AssertTextGiven);
  const TPoint64 A = MarkupPoint1->getPoint64(), B = MarkupPoint2->getPoint64();
  TPoint64 P1 = TxMarkupPoint::Min(A, B), P2 = TxMarkupPoint::Max(A, B);
  constexpr Integer AssertSetTextIntervalStart = 311;
  CheckPoint(P1.X, P1.Y, AssertSetTextIntervalStart);
  constexpr Integer AssertSetTextIntervalEnd = 312;
  CheckPoint(P2.X, P2.Y, AssertSetTextIntervalEnd);
  const Ref<IxMarkupPoint> MPMin = CreateMarkupPoint(I32(P1.X), I32(P1.Y));
  const Ref<IxMarkupPoint> OldMPMax = CreateMarkupPoint(I32(P2.X), I32(P2.Y));
  const Int64 n = TextList->getCount();
  auto Tail = [&](Int64 L) -> Int64 { return Int64(LineText(I32(L)).Count) + 1; };
  // The edits of one or two lines that change a line in place.
  const bool Splice = P1.Y == P2.Y && n == 1;
  const bool Break = P1.X == P2.X && P1.Y == P2.Y && n == 2 && TextList->getItems(1)->TextUTF16.Count == 0 &&
                     TextList->getItems(2)->TextUTF16.Count == 0;
  const bool Join =
      P2.Y == P1.Y + 1 && P1.X == Tail(P1.Y) && P2.X == 1 && n == 1 && TextList->getItems(1)->TextUTF16.Count == 0;
  // A replacement of every line by a list the caller hands over: the
  // records change lists instead of being copied and released.
  const Int64 LastLine = _TextList->getCount();
  const bool Whole = Taken && Taken == dynamic_cast<TxTextList*>(TextList.get()) && Taken != _TextList.get() &&
                     !Splice && !Break && !Join && P1.X == 1 && P1.Y == 1 && P2.Y == LastLine && P2.X == Tail(LastLine);
  Ref<TxTextList> Moved;
  if (Whole) Moved = Into ? Ref<TxTextList>(Into) : New<TxTextList>();
  Ref<IxTextListRD> OldText = Whole ? Ref<IxTextListRD>(Moved) : getTextInterval(MPMin, OldMPMax);
  if (Into && !Whole) {
    // Into asked for the old lines, which cannot move: it takes the copy,
    // with their IDs.
    CopyIDs(Ref<IxTextListRD>(_TextList), I32(P1.Y), OldText, 1, I32(P2.Y - P1.Y + 1));
    if (auto* Copy = dynamic_cast<TxTextList*>(OldText.get())) {
      Into->ExchangeLines(*Copy);
      OldText = Ref<IxTextListRD>(Into);
    }
  }
  _MarkupSelections->BeforeTextEvent(this, MPMin, OldMPMax);

  const Int64 AnchorLine = _TextList->getAnchorLine(), AnchorRowCount = _TextList->getAnchorRowCount();
  _TextList->setAnchorLine(1);
  _TextList->setAnchorRowCount(0);
  const Ref<IxTextItems> Items = _TextList->getTextItems();
  Integer OldDelta = 0;
  Int64 OldRowCount = 0;
  Items->CalcDeltaAndRowCount(I32(P1.Y), I32(P2.Y), OldDelta, OldRowCount);
  const Integer TotalDelta = _TextList->getTotalDelta();
  const Int64 TotalRowCount = _TextList->getTotalRowCount();

  const TxEditDirection Direction = _MarkupSnapshots->getDirection();
  if (Direction == edNormal) {
    // Moved records carry their IDs.
    if (!Whole) CopyIDs(Ref<IxTextListRD>(_TextList), I32(P1.Y), OldText, 1, I32(P2.Y - P1.Y + 1));
    PushOpeningFrame();
  }

  PxItem First = _TextList->getItems(I32(P1.Y));
  const uint8_t Bookmark = First->Bookmark;
  const Int64 StackG = First->StackG, StackS = First->StackS;
  First->Bookmark = 0;
  First->StackG = First->StackS = 99;

  if (Whole) {
    _TextList->InvalidateCache();
    // Lines a load numbered from this document's ID source keep their IDs;
    // any others are numbered afresh.
    const bool OwnIDs = Direction == edNormal && _TextList->getOnCreateUniqueID() &&
                        Taken->getOnCreateUniqueID() == _TextList->getOnCreateUniqueID();
    const Int64 FirstID = OwnIDs ? 0 : _TextList->CreateUniqueID(n);
    Moved->ExchangeLines(*_TextList);
    _TextList->ExchangeLines(*Taken);
    // The old text's ends as a copy of the interval leaves them: lines the
    // list made itself (their bookmark, states and rows are the document's
    // line 1 sets back or the new scan computes).
    for (const Int64 L : {Int64(1), Moved->getCount()}) SetInsertionValues(*Moved->getItems(I32(L)));
    if (Direction == edNormal && !OwnIDs) {
      TxItem* const R = _TextList->getItems(1);
      const Int64 Tasks = n >= ParallelPassLines ? std::max<Int64>(1, ParallelWorkerCount()) : 1;
      RunParallel(Tasks, [&](Int64 Task) {
        for (Int64 K = n * Task / Tasks, End = n * (Task + 1) / Tasks; K < End; ++K) R[K].UniqueID = FirstID + K;
      });
    }
    _TextList->InvalidateCache();
    P2 = TPoint64{Tail(n), n};
  } else if (Splice) {
    // Typing inside a line: one splice of that line.
    TxItem& R = *_TextList->getItems(I32(P1.Y));
    const StringView Old = R.TextUTF16.getAsView();
    const StringView New = TextList->getItems(1)->TextUTF16.getAsView();
    String Text;
    Text.reserve(Old.size() - static_cast<size_t>(P2.X - P1.X) + New.size());
    Text.append(Old.substr(0, static_cast<size_t>(P1.X - 1)));
    Text.append(New);
    Text.append(Old.substr(static_cast<size_t>(P2.X - 1)));
    _TextList->LowerScannedLine(I32(P1.Y));
    _TextList->MarkEdited(I32(P1.Y), I32(P1.Y));
    R.TextUTF16.Replace(Text);
    R.UniqueID = _TextList->CreateUniqueID();
    P2 = TPoint64{P1.X + static_cast<Int64>(New.size()), P1.Y};
  } else if (Break) {
    _TextList->Split(I32(P2.Y), I32(P2.X));
    P2 = TPoint64{1, P2.Y + 1};
  } else if (Join) {
    P2 = TPoint64{Tail(P1.Y), P1.Y};
    _TextList->Merge(I32(P1.Y));
  } else {
    const bool AtBegin = P1.X == 1, AtEnd = P2.X == Tail(P2.Y);
    Int64 L1 = P1.Y, L2;
    if (AtEnd) {
      L2 = P2.Y + 1;
    } else {
      _TextList->Split(I32(P2.Y), I32(P2.X));
      L2 = P2.Y + 1;
    }
    if (!AtBegin) {
      _TextList->Split(I32(L1), I32(P1.X));
      ++L1;
      ++L2;
    }
    const Int64 m = L2 - L1;
    // The lines of TextList replace the m whole lines (TextList is never
    // this document's own list).
    constexpr Integer AssertOtherText = 313;
    yAssert(TextList.get() != static_cast<IxTextListRD*>(_TextList.get()), Unit, AssertOtherText);
    _TextList->InvalidateCache();
    ReplaceLines(Items.get(), I32(L1), I32(m), TextList.get(), 1, I32(n), _TextList->CreateUniqueID(n));
    _TextList->InvalidateCache();
    L2 += n - m;
    if (!AtBegin) {
      --L1;
      --L2;
      _TextList->Merge(I32(L1));
    }
    --L2;
    P2 = TPoint64{Tail(L2), L2};
    if (!AtEnd) {
      P2 = TPoint64{Tail(L2), L2};
      _TextList->Merge(I32(L2));
    }
  }

  First = _TextList->getItems(I32(P1.Y));
  _TextList->getTextItems()->setBookmark(I32(P1.Y), Bookmark);
  First->StackG = StackG;
  First->StackS = StackS;

  const Ref<IxMarkupPoint> NewMPMax = CreateMarkupPoint(I32(P2.X), I32(P2.Y));
  _MarkupSelections->Wipe(MPMin, OldMPMax, NewMPMax);

  // Moved records carry their IDs; the emptied list stands in the undo
  // record for the lines the document holds now.
  if (Direction != edNormal) {
    if (!Whole) CopyIDs(TextList, 1, Ref<IxTextListRD>(_TextList), I32(P1.Y), I32(P2.Y - P1.Y + 1));
  } else {
    if (!Whole) CopyIDs(Ref<IxTextListRD>(_TextList), I32(P1.Y), TextList, 1, I32(P2.Y - P1.Y + 1));
    PushClosingFrame(
        CreateMarkupSnapshot(_MarkupSnapshots->getBlockName(), MPMin, OldMPMax, OldText, NewMPMax, TextList));
  }

  if (P1.Y >= AnchorLine) {
    _TextList->setAnchorLine(AnchorLine);
    _TextList->setAnchorRowCount(AnchorRowCount);
  }
  Integer NewDelta = 0;
  Int64 NewRowCount = 0;
  Items->CalcDeltaAndRowCount(I32(P1.Y), I32(P2.Y), NewDelta, NewRowCount);
  _TextList->setTotalDelta(TotalDelta + NewDelta - OldDelta);
  _TextList->setTotalRowCount(TotalRowCount + NewRowCount - OldRowCount);
  _MarkupSelections->TextEvent(this, MPMin, OldMPMax, NewMPMax, I32(OldRowCount));
  return Whole;
}

void TxMarkupDocument::ReplaceOnLine(Integer Line, const TxArrayOfTextListMarker& Markers) {
  TyWriteLock Lock(_TextListLock.get(), !_IsReadOnly && !Markers.empty());
  constexpr Integer AssertNormalDirection = 320;
  yAssert(_MarkupSnapshots->getDirection() == edNormal, Unit, AssertNormalDirection);
  if (_IsReadOnly || Markers.empty()) return;
  constexpr Integer AssertReplaceOnLineLine = 321;
  CheckLine(Line, AssertReplaceOnLineLine);
  const String OldLine = LineText(Line).getAsString();
  const auto OldCount = static_cast<Integer>(OldLine.size());
  // The markers must lie on the line, in order and without overlaps.
  Integer Prev = 1;
  for (const TxTextListMarker& M : Markers) {
    constexpr Integer AssertModificationsInOrder = 322;
    yAssert(M.Offset >= Prev && M.OldTextCount >= 0 && M.NewTextCount >= 0 &&
                Int64(M.Offset) + M.OldTextCount <= Int64(OldCount) + 1 && (M.NewTextCount == 0 || M.NewText),
            Unit, AssertModificationsInOrder);
    Prev = M.Offset + M.OldTextCount;
  }
  const Ref<IxMarkupPoint> MPMin = CreateMarkupPoint(1, Line);
  const Ref<IxMarkupPoint> OldMPMax = CreateMarkupPoint(OldCount + 1, Line);
  const Ref<IxTextListRD> OldText = getTextInterval(MPMin, OldMPMax);
  _MarkupSelections->BeforeTextEvent(this, MPMin, OldMPMax);
  const Int64 AnchorLine = _TextList->getAnchorLine(), AnchorRowCount = _TextList->getAnchorRowCount();
  _TextList->setAnchorLine(1);
  _TextList->setAnchorRowCount(0);
  OldText->getItems(1)->UniqueID = _TextList->getItems(Line)->UniqueID;
  PushOpeningFrame();

  String NewLine;
  Integer R = 1, W = 1;
  for (const TxTextListMarker& M : Markers) {
    NewLine.append(OldLine, static_cast<size_t>(R - 1), static_cast<size_t>(M.Offset - R));
    W += M.Offset - R;
    R = M.Offset + M.OldTextCount;
    _MarkupSelections->Wipe(Line, W, W + M.OldTextCount, W + M.NewTextCount);
    if (M.NewTextCount > 0) NewLine.append(M.NewText, static_cast<size_t>(M.NewTextCount));
    W += M.NewTextCount;
  }
  NewLine.append(OldLine, static_cast<size_t>(R - 1));
  TxItem& Item = *_TextList->getItems(Line);
  _TextList->LowerScannedLine(Line);
  _TextList->MarkEdited(Line, Line);
  Item.TextUTF16.Replace(NewLine);
  Item.UniqueID = _TextList->CreateUniqueID();

  const Ref<IxMarkupPoint> NewMPMax = CreateMarkupPoint(static_cast<Integer>(NewLine.size()) + 1, Line);
  const Ref<IxTextListRD> NewText = getTextInterval(MPMin, NewMPMax);
  NewText->getItems(1)->UniqueID = Item.UniqueID;
  PushClosingFrame(CreateMarkupSnapshot(_MarkupSnapshots->getBlockName(), MPMin, OldMPMax, OldText, NewMPMax, NewText));
  if (Line >= AnchorLine) {
    _TextList->setAnchorLine(AnchorLine);
    _TextList->setAnchorRowCount(AnchorRowCount);
  }
  _MarkupSelections->TextEvent(this, MPMin, OldMPMax, NewMPMax, -1);
}

void TxMarkupDocument::ReplaceOnLines(const std::shared_ptr<TyLineReplacements>& Replacements) {
  const TxEditDirection Direction = _MarkupSnapshots->getDirection();
  const bool Any = Replacements && !Replacements->Lines.empty();
  TyWriteLock Lock(_TextListLock.get(), !_IsReadOnly && Any);
  if (_IsReadOnly || !Any) return;
  TyLineReplacements& R = *Replacements;
  if (Direction == edNormal) {
    // Lines in increasing order, each with pieces that lie on it in order
    // and without overlaps: checked before anything changes.
    Integer PrevLine = 0;
    for (size_t K = 0; K < R.Lines.size(); ++K) {
      const Integer Line = R.Lines[K].Line;
      constexpr Integer AssertLinesInOrder = 323;
      yAssert(Line > PrevLine && R.Lines[K].First < R.PiecesEnd(K), Unit, AssertLinesInOrder);
      constexpr Integer AssertReplaceOnLinesLine = 324;
      CheckLine(Line, AssertReplaceOnLinesLine);
      PrevLine = Line;
      const Integer OldCount = LineText(Line).Count;
      Integer Prev = 1;
      for (size_t P = R.Lines[K].First; P < R.PiecesEnd(K); ++P) {
        const TyLineReplacements::TyPiece& M = R.Pieces[P];
        constexpr Integer AssertPiecesInOrder = 325;
        yAssert(M.Offset >= Prev && M.OldCount >= 0 && Int64(M.Offset) + M.OldCount <= Int64(OldCount) + 1, Unit,
                AssertPiecesInOrder);
        Prev = M.Offset + M.OldCount;
      }
    }
    R.OldChars.clear();
  }
  const Integer First = R.Lines.front().Line, Last = R.Lines.back().Line;
  const Ref<IxMarkupPoint> MPMin = CreateMarkupPoint(1, First);
  const Ref<IxMarkupPoint> OldMPMax = CreateMarkupPoint(getTailOfLine(Last), Last);
  _MarkupSelections->BeforeTextEvent(this, MPMin, OldMPMax);
  const Int64 AnchorLine = _TextList->getAnchorLine(), AnchorRowCount = _TextList->getAnchorRowCount();
  _TextList->setAnchorLine(1);
  _TextList->setAnchorRowCount(0);
  if (Direction == edNormal) PushOpeningFrame();
  _TextList->LowerScannedLine(First);

  // Undo runs the pieces backwards: each puts back its old text where its
  // new text lies now, which is its offset moved by the pieces before it.
  // The new texts of up to PackedBlockLines lines are written into one
  // packed block that they share: no allocation and no release per line.
  const bool Forward = Direction != edUndo;
  for (size_t K0 = 0; K0 < R.Lines.size(); K0 += PackedBlockLines) {
    const size_t K1 = std::min(R.Lines.size(), K0 + PackedBlockLines);
    Int64 Units = 0;
    for (size_t K = K0; K < K1; ++K) {
      Int64 Length = LineText(R.Lines[K].Line).Count;
      for (size_t P = R.Lines[K].First; P < R.PiecesEnd(K); ++P)
        Length += Forward ? R.Pieces[P].NewCount - R.Pieces[P].OldCount : R.Pieces[P].OldCount - R.Pieces[P].NewCount;
      Units += Length + 1;
    }
    const Ref<IyData> Packed = New<CyData>(Units * Int64(sizeof(Char)));
    Char* W0 = reinterpret_cast<Char*>(Packed->getP());
    TyShareBatch Batch;
    for (size_t K = K0; K < K1; ++K) {
      TyLineReplacements::TyLine& Line = R.Lines[K];
      TxItem& Item = *_TextList->getItems(Line.Line);
      const StringView Old = Item.TextUTF16.getAsView();
      Char* W = W0;
      auto Append = [&W](StringView T) {
        if (!T.empty()) std::memcpy(W, T.data(), T.size() * sizeof(Char));
        W += T.size();
      };
      Integer Read = 1, Shift = 0;
      for (size_t P = Line.First; P < R.PiecesEnd(K); ++P) {
        TyLineReplacements::TyPiece& M = R.Pieces[P];
        const Integer At = Forward ? M.Offset : M.Offset + Shift;
        const Integer Removed = Forward ? M.OldCount : M.NewCount;
        Shift += M.NewCount - M.OldCount;
        if (Direction == edNormal) {
          // An old text equal to the piece before's shares its characters.
          const StringView Replaced = Old.substr(static_cast<size_t>(At - 1), static_cast<size_t>(Removed));
          const TyLineReplacements::TyPiece* Before = P > 0 ? &R.Pieces[P - 1] : nullptr;
          if (Before && Before->OldCount == Removed &&
              StringView(R.OldChars).substr(Before->OldText, Replaced.size()) == Replaced) {
            M.OldText = Before->OldText;
          } else {
            M.OldText = R.OldChars.size();
            R.OldChars.append(Replaced);
          }
        }
        const StringView Inserted = Forward ? StringView(R.NewChars).substr(M.NewText, static_cast<size_t>(M.NewCount))
                                            : StringView(R.OldChars).substr(M.OldText, static_cast<size_t>(M.OldCount));
        Append(Old.substr(static_cast<size_t>(Read - 1), static_cast<size_t>(At - Read)));
        const auto C = static_cast<Integer>(W - W0) + 1;
        _MarkupSelections->Wipe(Line.Line, C, C + Removed, C + static_cast<Integer>(Inserted.size()));
        Append(Inserted);
        Read = At + Removed;
      }
      Append(Old.substr(static_cast<size_t>(Read - 1)));
      const auto Count = static_cast<Integer>(W - W0);
      *W = 0;
      _TextList->MarkEdited(Line.Line, Line.Line);
      Item.TextUTF16.Free();
      if (Count > 0) Batch.Share(Item.TextUTF16, Packed.get(), W0, Count);
      W0 = W + 1;
      if (Direction == edNormal) {
        Line.OldID = Item.UniqueID;
        Line.NewID = Item.UniqueID = _TextList->CreateUniqueID();
      } else {
        Item.UniqueID = Forward ? Line.NewID : Line.OldID;
      }
    }
  }

  const Ref<IxMarkupPoint> NewMPMax = CreateMarkupPoint(getTailOfLine(Last), Last);
  if (Direction == edNormal) PushClosingFrame(New<TxMarkupLinesSnapshot>(this, Replacements));
  if (First >= AnchorLine) {
    _TextList->setAnchorLine(AnchorLine);
    _TextList->setAnchorRowCount(AnchorRowCount);
  }
  _MarkupSelections->TextEvent(this, MPMin, OldMPMax, NewMPMax, -1);
}

Integer TxMarkupDocument::ChangeIndent__1__(Integer Line, const Ref<IyFastStringList>& Source,
                                            const Ref<IyFastStringList>& Target, TyArrayOfInt64 TargetUniqueIDs) {
  TyWriteLock Lock(_TextListLock.get(), true);
  const Integer k = Source->getCount();
  constexpr Integer AssertTargetCount = 330;
  yAssert(k >= 1 && Target->getCount() == k, Unit, AssertTargetCount);
  constexpr Integer AssertChangeIndentFirstLine = 331;
  CheckLine(Line, AssertChangeIndentFirstLine);
  constexpr Integer AssertChangeIndentLastLine = 332;
  CheckLine(Int64(Line) + k - 1, AssertChangeIndentLastLine);
  const Ref<IxMarkupPoint> MP = CreateMarkupPoint(1, Line);
  const Int64 AnchorLine = _TextList->getAnchorLine(), AnchorRowCount = _TextList->getAnchorRowCount();
  _TextList->setAnchorLine(1);
  _TextList->setAnchorRowCount(0);
  const TxEditDirection Direction = _MarkupSnapshots->getDirection();
  TyArrayOfInt64 SourceUniqueIDs;
  if (Direction == edNormal) {
    SourceUniqueIDs = ReadIDs(Line, k);
    PushOpeningFrame();
  }
  const Integer LastLine = Line + k - 1;
  const Ref<IxMarkupPoint> OldEnd = CreateMarkupPoint(getTailOfLine(LastLine), LastLine);
  _MarkupSelections->BeforeTextEvent(this, MP, OldEnd);
  const Integer Result = _TextList->Dent(Line, Source, Target);
  const Ref<IxMarkupPoint> NewEnd = CreateMarkupPoint(getTailOfLine(LastLine), LastLine);
  _MarkupSelections->Wipe(Line, Source, Target);
  if (Direction != edNormal) {
    WriteIDs(Line, TargetUniqueIDs);
  } else {
    TargetUniqueIDs = ReadIDs(Line, k);
    PushClosingFrame(
        New<TxMarkupDentSnapshot>(this, Line, Source, std::move(SourceUniqueIDs), Target, std::move(TargetUniqueIDs)));
  }
  if (Line >= AnchorLine) {
    _TextList->setAnchorLine(AnchorLine);
    _TextList->setAnchorRowCount(AnchorRowCount);
  }
  _MarkupSelections->TextEvent(this, MP, OldEnd, NewEnd, -1);
  return Result;
}

Integer TxMarkupDocument::ChangeIndent__2__(Integer Line, const Ref<IyFastStringList>& Source,
                                            const Ref<IyFastStringList>& Target) {
  if (_IsReadOnly || Source->getText(u"") == Target->getText(u"")) return 0;
  return ChangeIndent__1__(Line, Source, Target, {});
}

void TxMarkupDocument::IncreaseIndent(Integer Line1, Integer Line2, StringView Indentation) {
  if (Line2 < Line1) return;
  const Ref<IyFastStringList> Source = New<CyFastStringList>(), Target = New<CyFastStringList>();
  for (Integer L = Line1; L <= Line2; ++L) {
    Source->InsertAtEnd(String());
    Target->InsertAtEnd(String(Indentation));
  }
  ChangeIndent__2__(Line1, Source, Target);
}

void TxMarkupDocument::DecreaseIndent(Integer Line1, Integer Line2, StringView Indentation) {
  if (Line2 < Line1) return;
  const Ref<IyFastStringList> Source = New<CyFastStringList>(), Target = New<CyFastStringList>();
  for (Integer L = Line1; L <= Line2; ++L) {
    Source->InsertAtEnd(LineText(L).getAsView().starts_with(Indentation) ? String(Indentation) : String());
    Target->InsertAtEnd(String());
  }
  ChangeIndent__2__(Line1, Source, Target);
}
