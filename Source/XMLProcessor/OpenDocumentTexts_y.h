// TyOpenDocumentTexts: the texts of the open documents as readers on any
// thread see them, over the system's markup documents, each found by the
// URL of its file type. The application command object keeps one and
// answers the processors' open documents (IxOpenDocuments) from it.
//
// One editor snapshot is kept per document and made again when the
// document's change ID has moved on, or dropped once the run that read it
// says it is over and no reader holds it; a snapshot is never written
// after it was made, so readers on any thread keep what they were given
// while the document is edited. The table is locked: any thread may read
// it.
#pragma once

#include <mutex>
#include <vector>

#include "Markup/MarkupDocument_xI.h"
#include "XMLProcessor/FileInMemory_y.h"
#include "XMLProcessor/Files_xI.h"

class TyOpenDocumentTexts {
 public:
  TyOpenDocumentTexts() = default;
  TyOpenDocumentTexts(const TyOpenDocumentTexts&) = delete;
  TyOpenDocumentTexts& operator=(const TyOpenDocumentTexts&) = delete;

  // Opening and closing an editor (main thread).
  void Add(const Ref<IxMarkupDocument>& Document);
  void Remove(const Ref<IxMarkupDocument>& Document);

  // The readers' questions of IxOpenDocuments: false when no document has
  // URL (any thread).
  bool OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData);
  bool OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData);
  bool OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree);
  // IxOpenDocuments::OpenXMLInputDataInBlocks: a worker's input reads the
  // editor's blocks (no snapshot is made), the main thread's its snapshot.
  bool OpenXMLInputDataInBlocks(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData);
  // Drops the kept snapshot of the document with URL when nothing but the
  // table holds it (any thread); a reader that still holds it keeps it.
  // The block of a snapshot of at most IdleSnapshotSpareBytes becomes the
  // spare snapshot block; a larger one's is given back.
  static constexpr Int64 IdleSnapshotSpareBytes = Int64(32) << 20;
  void ReleaseIdleSnapshot(const Ref<IyURL>& URL);

  // The snapshot of the document's current text: the kept one while the
  // document is unchanged, else a new one. Raises CyEditorBusyException on
  // a worker when the document's read lock is busy.
  Ref<CyEditorInMemory> Snapshot(const Ref<IxMarkupDocument>& Document);

 private:
  struct TyEntry {
    Ref<IxMarkupDocument> Document;
    Ref<CyEditorInMemory> Snapshot;
    Int64 SnapshotID = 0;
  };
  // The document whose file type has URL; nil when none.
  Ref<IxMarkupDocument> Find(const Ref<IyURL>& URL);

  std::mutex _Lock;
  std::vector<TyEntry> _Entries;
};
