// Finding open documents by URL, and the open documents' texts as the
// processors' readers see them.
#include "App/Commands/Files_y.h"

#include <algorithm>

#include "IO/URLSyntax_y.h"
#include "Markup/EditorRewindableInputStream_y.h"
#include "System/UserInterfaceHost_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "Windows/Editor/Editor_xT.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

Ref<IyURL> OpenDocumentURL(const Ref<IxMarkupDocument>& Document) {
  const Ref<IyFiletype> F = Document->getFiletype();
  return F ? F->getURL() : nullptr;
}

}  // namespace

bool TxFiles::Find(StringView URL, Integer& Index) {
  Ref<IyURL> Parsed;
  try {
    Parsed = New<CyURL>(URL);
  } catch (const std::exception&) {
    return false;
  }
  return Find(Parsed, Index);
}

bool TxFiles::Find(const Ref<IyURL>& URL, Integer& Index) {
  const Integer Count = getCount();
  if (URL == nullptr || Count == 0 || CyURLSyntax::IsURN(URL->getToStr())) return false;
  Ref<IyURL> Wanted;
  try {
    Wanted = URL->Replace(urlFragment, u"");
  } catch (const std::exception&) {
    return false;
  }
  const String WantedText = Wanted->getToStr();
  // An exact match of the text wins over one the URL comparison allows
  // (another letter case on a file system that ignores it, say).
  for (Integer I = 1; I <= Count; ++I) {
    TxEditor* Editor = getFiles(I)->getEditor();
    if (Editor != nullptr && Editor->getURL() != nullptr && Editor->getURL()->getToStr() == WantedText) {
      Index = I;
      return true;
    }
  }
  for (Integer I = 1; I <= Count; ++I) {
    TxEditor* Editor = getFiles(I)->getEditor();
    if (Editor != nullptr && Editor->getURL() != nullptr && Editor->getURL()->CompareToObject(Wanted) == 0) {
      Index = I;
      return true;
    }
  }
  return false;
}

void TxFiles::UpdateOpenDocuments() {
  std::vector<Ref<IxMarkupDocument>> Now;
  const Integer Count = getCount();
  for (Integer I = 1; I <= Count; ++I)
    if (TxEditor* Editor = getFiles(I)->getEditor())
      if (const Ref<IxMarkupDocument> D = Editor->getMarkupDocument()) Now.push_back(D);
  std::vector<Ref<IxMarkupDocument>> Added;
  {
    std::lock_guard<std::mutex> L(_OpenDocumentsLock);
    std::erase_if(_OpenDocuments,
                  [&](const TyOpenDocument& E) { return std::find(Now.begin(), Now.end(), E.Document) == Now.end(); });
    for (const Ref<IxMarkupDocument>& D : Now) {
      const bool Known = std::any_of(_OpenDocuments.begin(), _OpenDocuments.end(),
                                     [&](const TyOpenDocument& E) { return E.Document == D; });
      if (Known) continue;
      _OpenDocuments.push_back(TyOpenDocument{D, nullptr, 0});
      Added.push_back(D);
    }
  }
  // Later reads of a newly opened document's URL see the editor, not what
  // was read from the file before.
  for (const Ref<IxMarkupDocument>& D : Added)
    if (const Ref<IyURL> U = OpenDocumentURL(D)) RedirectorInstance()->RemoveFromCache(U);
}

Ref<IxMarkupDocument> TxFiles::FindOpenDocument(const Ref<IyURL>& URL) {
  std::lock_guard<std::mutex> L(_OpenDocumentsLock);
  for (const TyOpenDocument& E : _OpenDocuments) {
    const Ref<IyURL> U = OpenDocumentURL(E.Document);
    if (U && U->CompareToObject(URL) == 0) return E.Document;
  }
  return nullptr;
}

Ref<CyEditorInMemory> TxFiles::Snapshot(const Ref<IxMarkupDocument>& Document) {
  // The change ID and the text are read under the document's read lock, so
  // a snapshot is always kept under the ID of the text it holds. A worker
  // never waits for the lock: the main thread holds it while it changes the
  // text and may be waiting for that worker. The copy is encoded after the
  // lock is left, so the main thread is not kept waiting for it.
  const Ref<IyLock> Lock = Document->getLock();
  if (IsProcessMainThread()) Lock->EnterReadLock();
  else if (!Lock->EnterReadLockOrSkip())
    throw CyEditorBusyException(
        FormatText(u"The document %s is being changed; its text cannot be read now.",
                   {OpenDocumentURL(Document) ? OpenDocumentURL(Document)->getToStr() : String()}));
  Int64 ID = 0;
  Ref<IyFiletype> Filetype;
  TyEditorTextCopy Copy;
  {
    struct TyLeave {
      IyLock* Lock;
      ~TyLeave() { Lock->LeaveReadLock(); }
    } Leave{Lock.get()};
    ID = Document->getUniqueCurrentID();
    {
      std::lock_guard<std::mutex> L(_OpenDocumentsLock);
      for (const TyOpenDocument& E : _OpenDocuments)
        if (E.Document == Document && E.Snapshot && E.SnapshotID == ID) return E.Snapshot;
    }
    Filetype = Document->getFiletype();
    Copy = CopyEditorText(Document);
  }
  const Ref<CyEditorInMemory> S =
      New<CyEditorInMemory>(Filetype, New<CyEditorRewindableInputStream__MAIN_THREAD__>(Copy));
  std::lock_guard<std::mutex> L(_OpenDocumentsLock);
  for (TyOpenDocument& E : _OpenDocuments)
    if (E.Document == Document && E.SnapshotID <= ID) {
      E.Snapshot = S;
      E.SnapshotID = ID;
    }
  return S;
}

bool TxFiles::OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IxMarkupDocument> D = FindOpenDocument(URL);
  if (!D) return false;
  XMLInputData = Snapshot(D)->CreateXMLInputData();
  return true;
}

bool TxFiles::OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputDataWithoutContent) {
  const Ref<IxMarkupDocument> D = FindOpenDocument(URL);
  if (!D) return false;
  XMLInputDataWithoutContent =
      New<CyXMLInputDataFromRewindableInputStream>(D->getFiletype(), New<CyRewindableInputStreamNIL>());
  return true;
}

bool TxFiles::OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree) {
  const Ref<IxMarkupDocument> D = FindOpenDocument(URL);
  if (!D) return false;
  XOMInputTree = Snapshot(D)->CreateXOMInputTree();
  return true;
}
