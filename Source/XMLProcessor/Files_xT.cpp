#include "XMLProcessor/Files_xT.h"

#include <algorithm>

#include "Markup/EditorRewindableInputStream_y.h"
#include "System/Data_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/XYZ30_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {
std::mutex GFilesLock;
Ref<IxOpenDocuments> GFiles;

Ref<IyURL> URLOf(const Ref<IxMarkupDocument>& Document) {
  const Ref<IyFiletype> F = Document->getFiletype();
  return F ? F->getURL() : nullptr;
}

}  // namespace

void SetOpenDocumentsInstance(const Ref<IxOpenDocuments>& Files) {
  std::lock_guard<std::mutex> L(GFilesLock);
  GFiles = Files;
}

Ref<IxOpenDocuments> OpenDocumentsInstance() {
  std::lock_guard<std::mutex> L(GFilesLock);
  return GFiles;
}

bool HasOpenDocumentsInstance() { return OpenDocumentsInstance() != nullptr; }

void TxMarkupFiles::Add(const Ref<IxMarkupDocument>& Document) {
  {
    std::lock_guard<std::mutex> L(_Lock);
    for (const TyEntry& E : _Entries)
      if (E.Document == Document) return;
    _Entries.push_back(TyEntry{Document, nullptr, 0});
  }
  // Later reads of the URL see the editor, not what was read before.
  if (const Ref<IyURL> U = URLOf(Document)) RedirectorInstance()->RemoveFromCache(U);
}

void TxMarkupFiles::Remove(const Ref<IxMarkupDocument>& Document) {
  std::lock_guard<std::mutex> L(_Lock);
  std::erase_if(_Entries, [&](const TyEntry& E) { return E.Document == Document; });
}

Ref<IxMarkupDocument> TxMarkupFiles::Find(const Ref<IyURL>& URL) {
  std::lock_guard<std::mutex> L(_Lock);
  for (const TyEntry& E : _Entries) {
    const Ref<IyURL> U = URLOf(E.Document);
    if (U && U->CompareToObject(URL) == 0) return E.Document;
  }
  return nullptr;
}

namespace {

[[noreturn]] void RaiseEditorBusy(const Ref<IxMarkupDocument>& Document) {
  throw CyEditorBusyException(FormatText(u"The document %s is being changed; its text cannot be read now.",
                                         {URLOf(Document) ? URLOf(Document)->getToStr() : String()}));
}

struct TyLeaveReadLock {
  IyLock* Lock;
  ~TyLeaveReadLock() { Lock->LeaveReadLock(); }
};

// A worker's read of one document version, block by block: each block of
// lines is copied under the document's read lock (taken only when free)
// and encoded after it is left. Before each block the worker's run is
// asked whether it was stopped and the document whether it changed since
// the snapshot's version, so that an edit ends a snapshot within one
// block's copy and encoding rather than after the whole document.
class CySnapshotBlockStream final : public CyObject, public virtual IyRewindableInputStream {
 public:
  // Made under the document's read lock, at version UniqueCurrentID.
  CySnapshotBlockStream(const Ref<IxMarkupDocument>& Document, Int64 UniqueCurrentID)
      : _Document(Document),
        _Items(Document->getTextList()->getTextItems()),
        _NL(Document->getNL()),
        _UniqueCurrentID(UniqueCurrentID) {
    Ref<IyEncoding> Encoding;
    EditorEncoding(Document, Encoding, _BOMBytes);
    _Encoder = Encoding->CreateEncoder();
    Rewind();
  }
  Int64 Read(void* P, Int64 Count) override {
    if (Count <= 0) return 0;
    if (const Int64 N = _Encoded->Read(P, Count); N > 0) return N;
    Ref<IyData> Block;
    Integer Last;
    {
      const Ref<IyLock> Lock = _Document->getLock();
      if (!Lock->EnterReadLockOrSkip()) RaiseEditorBusy(_Document);
      TyLeaveReadLock Leave{Lock.get()};
      const Int64 Current = _Document->getUniqueCurrentID();
      if (Current != _UniqueCurrentID) {
        // The run reads a version the user has left: it is stale.
        CyXYZ30::Stop();
        throw CyEditorTextChangedException(u"The text changed while it was read (change %d after %d).",
                                           {Current, _UniqueCurrentID});
      }
      CyXYZ30::Check();
      Last = static_cast<Integer>(std::min<Int64>(
          Int64(_Line) + CyEditorRewindableInputStream__THREAD_SAFE__::BlockLines - 1, _Items->getCount()));
      if (Last < _Line) return 0;
      Block = EditorLinesUTF16(_Items, _Line, Last, _NL);
    }
    _Data = _Encoder->Encode(Block, AnsiString());
    _Encoded = New<CyMemoryInputStream>(_Data->getP(), _Data->getCount());
    _Line = Last + 1;
    return _Encoded->Read(P, Count);
  }
  void Rewind() override {
    _Data = nullptr;
    _Encoded = New<CyAnsiStringRewindableInputStream>(_BOMBytes);
    _Line = 1;
  }

 private:
  Ref<IxMarkupDocument> _Document;
  Ref<IxTextItems> _Items;
  String _NL;
  Int64 _UniqueCurrentID;
  Ref<IyEncoder> _Encoder;
  AnsiString _BOMBytes;
  Ref<IyData> _Data;
  Ref<IyRewindableInputStream> _Encoded;
  Integer _Line = 1;
};

}  // namespace

Ref<CyEditorInMemory> TxMarkupFiles::Snapshot(const Ref<IxMarkupDocument>& Document) {
  // The change ID and the text are read under the document's read lock, so
  // a snapshot is always kept under the ID of the text it holds. A worker
  // never waits for the lock: the main thread holds it while it changes the
  // text and may be waiting for that worker. The main thread copies the
  // whole text under the lock and encodes it after; a worker reads it
  // block by block (CySnapshotBlockStream), so that an edit or a stopped
  // run ends the read within one block.
  const Ref<IyLock> Lock = Document->getLock();
  const bool Main = IsProcessMainThread();
  if (Main) Lock->EnterReadLock();
  else if (!Lock->EnterReadLockOrSkip()) RaiseEditorBusy(Document);
  Int64 ID = 0;
  Ref<IyFiletype> Filetype;
  TyEditorTextCopy Copy;
  Ref<IyRewindableInputStream> Blocks;
  {
    TyLeaveReadLock Leave{Lock.get()};
    ID = Document->getUniqueCurrentID();
    {
      std::lock_guard<std::mutex> L(_Lock);
      for (const TyEntry& E : _Entries)
        if (E.Document == Document && E.Snapshot && E.SnapshotID == ID) return E.Snapshot;
    }
    Filetype = Document->getFiletype();
    if (Main) Copy = CopyEditorText(Document);
    else Blocks = New<CySnapshotBlockStream>(Document, ID);
  }
  const Ref<CyEditorInMemory> S = New<CyEditorInMemory>(
      Filetype, Main ? Ref<IyRewindableInputStream>(New<CyEditorRewindableInputStream__MAIN_THREAD__>(Copy)) : Blocks);
  std::lock_guard<std::mutex> L(_Lock);
  for (TyEntry& E : _Entries)
    if (E.Document == Document && E.SnapshotID <= ID) {
      E.Snapshot = S;
      E.SnapshotID = ID;
    }
  return S;
}

bool TxMarkupFiles::OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IxMarkupDocument> D = Find(URL);
  if (!D) return false;
  XMLInputData = Snapshot(D)->CreateXMLInputData();
  return true;
}

bool TxMarkupFiles::OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IxMarkupDocument> D = Find(URL);
  if (!D) return false;
  XMLInputData = New<CyXMLInputDataFromRewindableInputStream>(D->getFiletype(), New<CyRewindableInputStreamNIL>());
  return true;
}

bool TxMarkupFiles::OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree) {
  const Ref<IxMarkupDocument> D = Find(URL);
  if (!D) return false;
  XOMInputTree = Snapshot(D)->CreateXOMInputTree();
  return true;
}
