#include "XMLProcessor/OpenDocumentTexts_y.h"

#include <algorithm>

#include "Markup/EditorRewindableInputStream_y.h"
#include "System/UserInterfaceHost_y.h"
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

void TyOpenDocumentTexts::Add(const Ref<IxMarkupDocument>& Document) {
  {
    std::lock_guard<std::mutex> L(_Lock);
    for (const TyEntry& E : _Entries)
      if (E.Document == Document) return;
    _Entries.push_back(TyEntry{Document, nullptr, 0});
  }
  // Later reads of the URL see the editor, not what was read before.
  if (const Ref<IyURL> U = URLOf(Document)) RedirectorInstance()->RemoveFromCache(U);
}

void TyOpenDocumentTexts::Remove(const Ref<IxMarkupDocument>& Document) {
  {
    std::lock_guard<std::mutex> L(_Lock);
    std::erase_if(_Entries, [&](const TyEntry& E) { return E.Document == Document; });
  }
  // The spare snapshot block was most likely this document's: the next
  // snapshot will not be of its size.
  ReleaseSpareSnapshotBlock();
}

Ref<IxMarkupDocument> TyOpenDocumentTexts::Find(const Ref<IyURL>& URL) {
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

}  // namespace

Ref<CyEditorInMemory> TyOpenDocumentTexts::Snapshot(const Ref<IxMarkupDocument>& Document) {
  // The change ID and the text are read under the document's read lock, so
  // a snapshot is always kept under the ID of the text it holds. A worker
  // never waits for the lock: the main thread holds it while it changes the
  // text and may be waiting for that worker. The main thread copies the
  // whole text under the lock and encodes it after; a worker reads it
  // block by block, each block copied under the lock (taken only when
  // free) and encoded after it, asking before each whether its run was
  // stopped and the document changed, so that an edit or a stopped run
  // ends the read within one block.
  const Ref<IyLock> Lock = Document->getLock();
  const bool Main = IsProcessMainThread();
  if (Main) Lock->EnterReadLock();
  else if (!Lock->EnterReadLockOrSkip()) RaiseEditorBusy(Document);
  Int64 ID = 0;
  // Snapshots of older texts (IDs only grow) never serve again: dropped
  // before the new one is made, so that a large one's block, unless a
  // reader still holds it, is the spare the new one fills.
  std::vector<Ref<CyEditorInMemory>> Stale;
  Ref<IyFiletype> Filetype;
  TyEditorTextCopy Copy;
  Ref<IyRewindableInputStream> Blocks;
  {
    TyLeaveReadLock Leave{Lock.get()};
    ID = Document->getUniqueCurrentID();
    {
      std::lock_guard<std::mutex> L(_Lock);
      for (TyEntry& E : _Entries)
        if (E.Document == Document && E.Snapshot && E.SnapshotID == ID) return E.Snapshot;
        else if (E.Document == Document && E.SnapshotID < ID) Stale.push_back(std::move(E.Snapshot));
    }
    Filetype = Document->getFiletype();
    if (Main) Copy = CopyEditorText(Document);
    else
      Blocks =
          New<CyEditorRewindableInputStream__THREAD_SAFE__>(Document, ID, [Document] { RaiseEditorBusy(Document); });
  }
  Stale.clear();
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

void TyOpenDocumentTexts::ReleaseIdleSnapshot(const Ref<IyURL>& URL) {
  // Only the table hands out new references to a kept snapshot (under its
  // lock): a count of one under the lock stays one. The bytes go outside
  // the lock. A large document's go back, not into the spare: the next
  // snapshot waits for an edit, and until then its block would stay
  // resident beside the views' own work (the Outline's tree at its
  // largest). A smaller one's block is the spare the run after the next
  // edit fills (a fresh one's pages cost a 10 MB document's run about 3 ms
  // of its 150), until the object crusher's quiet period passes unused.
  Ref<CyEditorInMemory> Idle;
  {
    std::lock_guard<std::mutex> L(_Lock);
    for (TyEntry& E : _Entries) {
      const Ref<IyURL> U = URLOf(E.Document);
      if (!E.Snapshot || !U || U->CompareToObject(URL) != 0) continue;
      if (E.Snapshot->RefCount() == 1) {
        if (E.Snapshot->getCount() > IdleSnapshotSpareBytes) E.Snapshot->KeepNoSpare();
        Idle = std::move(E.Snapshot);
      }
      break;
    }
  }
}

bool TyOpenDocumentTexts::OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IxMarkupDocument> D = Find(URL);
  if (!D) return false;
  XMLInputData = Snapshot(D)->CreateXMLInputData();
  return true;
}

bool TyOpenDocumentTexts::OpenXMLInputDataInBlocks(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IxMarkupDocument> D = Find(URL);
  if (!D) return false;
  if (IsProcessMainThread()) {
    XMLInputData = Snapshot(D)->CreateXMLInputData();
    return true;
  }
  // As a worker's snapshot reads the text, under the read lock taken only
  // when free, but without filling a copy of it: a kept snapshot of the
  // same text serves instead, since it costs nothing more.
  const Ref<IyLock> Lock = D->getLock();
  if (!Lock->EnterReadLockOrSkip()) RaiseEditorBusy(D);
  Ref<CyEditorInMemory> Kept;
  Ref<IyFiletype> Filetype;
  Ref<IyRewindableInputStream> Blocks;
  {
    TyLeaveReadLock Leave{Lock.get()};
    const Int64 ID = D->getUniqueCurrentID();
    {
      std::lock_guard<std::mutex> L(_Lock);
      for (const TyEntry& E : _Entries)
        if (E.Document == D && E.Snapshot && E.SnapshotID == ID) Kept = E.Snapshot;
    }
    if (!Kept) {
      Filetype = D->getFiletype();
      Blocks = New<CyEditorRewindableInputStream__THREAD_SAFE__>(D, ID, [D] { RaiseEditorBusy(D); });
    }
  }
  XMLInputData = Kept ? Kept->CreateXMLInputData()
                      : Ref<IyXMLInputData>(New<CyXMLInputDataFromRewindableInputStream>(Filetype, Blocks));
  return true;
}

bool TyOpenDocumentTexts::OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IxMarkupDocument> D = Find(URL);
  if (!D) return false;
  XMLInputData = New<CyXMLInputDataFromRewindableInputStream>(D->getFiletype(), New<CyRewindableInputStreamNIL>());
  return true;
}

bool TyOpenDocumentTexts::OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree) {
  const Ref<IxMarkupDocument> D = Find(URL);
  if (!D) return false;
  XOMInputTree = Snapshot(D)->CreateXOMInputTree();
  return true;
}
