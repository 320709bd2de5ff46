// Immutable in-memory snapshots of documents, read by processors on any
// thread while the user goes on editing and files change on disk.
//
// A snapshot copies a document's bytes into memory once, with its file type
// record, and hands out any number of independent rewindable streams over
// that copy. The bytes are never written after construction, so readers on
// several threads never lock; every stream holds its snapshot, so the bytes
// live as long as any reader, and an edit of the editor the text came from
// changes nothing a reader sees.
//
// - CyFileInMemory: a file read from the file systems or from the program's
//   framework copies; the redirector (Redirector_y) caches them. Its file
//   type is marked static, and it carries a process-wide sequence number
//   (the first is 1) by which readers learn whether the cache still holds it.
// - CyFileInMemoryFileNotFound: a URL that could not be read; every request
//   for data raises QuillFileNotFoundException with the first failure's
//   message.
// - CyEditorInMemory: an editor's text at one version, its file type marked
//   not static.
//
// A stream made on the main thread reads plainly; one made on a worker also
// checks at every read whether the worker's run was stopped (System/XYZ30_y)
// and raises then.
//
// The loaders fill the redirector's sources: the open documents (Files_xI),
// the framework copy under the program's "Frameworks" folder (a document
// published at http://h:8080/a/b.xsd is looked for at
// <Frameworks>/h%3A8080/a/b.xsd), and the file systems.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "XML/InMemoryInputStream_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

struct IyFileInMemory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5E0A3C71-9B2D-4F68-A417-C83D6E2B9F05}");
  // A new stream over the bytes, positioned at byte 0.
  virtual Ref<IyRewindableInputStream> CreateRewindableInputStream() = 0;
  // Input data of the file type and a new stream.
  virtual Ref<IyXMLInputData> CreateXMLInputData() = 0;
  // The parsed tree, made on the first request and kept (also when that
  // parse gave none).
  virtual Ref<IyXOMInputTree> CreateXOMInputTree() = 0;
  virtual Int64 getGlobalUniqueID() = 0;
};
Y_REGISTER_INTERFACE(IyFileInMemory);

struct IyEditorInMemory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7C41D9E2-3A6F-4B05-8E1C-5F2A9D04B6E3}");
  virtual Ref<IyXMLInputData> CreateXMLInputData() = 0;
  // Parses again whenever no tree is held; the errors are dropped.
  virtual Ref<IyXOMInputTree> CreateXOMInputTree() = 0;
};
Y_REGISTER_INTERFACE(IyEditorInMemory);

// The bytes of one snapshot: owned, never written after construction. A
// block of 2 MB or more is a mapping of its own, grown by moving its pages
// (never by copying its bytes), whose fresh pages are made 1 MB ahead of
// each read in one call (not one fault each); a smaller one comes from the
// C library's heap. A mapping that goes is kept as the process's one spare (the larger
// of it and the spare before, the other unmapped aside), which the next
// snapshot that needs a mapping of at most its size fills instead of fresh
// pages, giving back aside the part beyond what doubling would have made.
class TySnapshotBytes {
 public:
  TySnapshotBytes() = default;
  ~TySnapshotBytes();
  TySnapshotBytes(const TySnapshotBytes&) = delete;
  TySnapshotBytes& operator=(const TySnapshotBytes&) = delete;
  // Reads the stream to its end into the block.
  void Fill(const Ref<IyInputStream>& InputStream);
  // When the block goes, a mapping is unmapped rather than kept as the
  // spare (no snapshot of its size is expected soon).
  void KeepNoSpare() noexcept { _NoSpare = true; }
  const uint8_t* P() const noexcept { return static_cast<const uint8_t*>(_P); }
  Int64 Count() const noexcept { return _Count; }
  Int64 Size() const noexcept { return _Size; }

 private:
  // Doubles the block (64 KB first), keeping its bytes.
  void Grow();
  // Gives the block back (aside when large, a mapping as the spare); none
  // is held after.
  void Free() noexcept;
  // After a fill into the spare: the part past the size doubling would have
  // reached goes.
  void TrimSpare() noexcept;
  void* _P = nullptr;
  bool _Mapped = false;
  bool _FromSpare = false;
  bool _NoSpare = false;
  Int64 _Count = -1;
  Int64 _Size = -1;
};

// Unmaps the spare snapshot mapping aside (a document closed: the next
// snapshot will not be of its size); any thread.
void ReleaseSpareSnapshotBlock() noexcept;
// The size of the spare mapping; 0 when none is kept.
Int64 SpareSnapshotBlockSize() noexcept;

// The next process-wide snapshot ID (1, 2, ...), from any thread.
Int64 NextSnapshotGlobalUniqueID();

class CyFileInMemory final : public CyObject, public virtual IyFileInMemory {
 public:
  CyFileInMemory(const Ref<IyFiletype>& Filetype, const Ref<IyRewindableInputStream>& RewindableInputStream);
  Ref<IyRewindableInputStream> CreateRewindableInputStream() override;
  Ref<IyXMLInputData> CreateXMLInputData() override;
  Ref<IyXOMInputTree> CreateXOMInputTree() override;
  Int64 getGlobalUniqueID() override { return _GlobalUniqueID; }
  Ref<IyFiletype> getFiletype() const { return _Filetype; }
  Int64 getCount() const noexcept { return _Bytes.Count(); }
  // The capacity of the block (at least the count).
  Int64 getSize() const noexcept { return _Bytes.Size(); }
  // The errors of the tree's parse; nil before it or when it had none.
  Ref<IyXMLErrs> getXOMInputTreeXMLErrs();

 private:
  Ref<IyFiletype> _Filetype;
  TySnapshotBytes _Bytes;
  Int64 _GlobalUniqueID;
  std::mutex _TreeLock;
  bool _TreeMade = false;
  Ref<IyXOMInputTree> _XOMInputTree;
  Ref<IyXMLErrs> _XOMInputTreeXMLErrs;
};

class CyFileInMemoryFileNotFound final : public CyObject, public virtual IyFileInMemory {
 public:
  // E's message is kept; every request for data raises it again.
  explicit CyFileInMemoryFileNotFound(const std::exception& E);
  Ref<IyRewindableInputStream> CreateRewindableInputStream() override;
  Ref<IyXMLInputData> CreateXMLInputData() override;
  Ref<IyXOMInputTree> CreateXOMInputTree() override;
  Int64 getGlobalUniqueID() override { return _GlobalUniqueID; }
  const String& getExceptionMessage() const noexcept { return _ExceptionMessage; }

 private:
  [[noreturn]] void Raise() const;
  String _ExceptionMessage;
  Int64 _GlobalUniqueID;
};

class CyEditorInMemory final : public CyObject, public virtual IyEditorInMemory {
 public:
  CyEditorInMemory(const Ref<IyFiletype>& Filetype, const Ref<IyRewindableInputStream>& RewindableInputStream);
  Ref<IyXMLInputData> CreateXMLInputData() override;
  Ref<IyXOMInputTree> CreateXOMInputTree() override;
  // A new stream over the bytes (the class by the calling thread).
  Ref<IyRewindableInputStream> CreateRewindableInputStream();
  Ref<IyFiletype> getFiletype() const { return _Filetype; }
  Int64 getCount() const noexcept { return _Bytes.Count(); }
  // Its bytes, when they go, are given back rather than kept as the spare.
  void KeepNoSpare() noexcept { _Bytes.KeepNoSpare(); }

 private:
  Ref<IyFiletype> _Filetype;
  TySnapshotBytes _Bytes;
  std::mutex _TreeLock;
  Ref<IyXOMInputTree> _XOMInputTree;
};

// The snapshot streams. Each holds its snapshot (so the bytes stay) and its
// own position; the main-thread classes must be made on the main thread,
// the thread-safe ones on a worker (EAssertionFailed otherwise).
class CySnapshotRewindableInputStream : public CyObject,
                                        public virtual IyRewindableInputStream,
                                        public virtual IyInMemoryInputStream {
 public:
  // Copies min(Count, bytes left) bytes; 0 at the end or for Count < 1.
  Int64 Read(void* P, Int64 Count) override;
  // The bytes left, in the snapshot's own block (which the stream keeps);
  // a worker's stream asks first whether its run was stopped, as Read does.
  std::string_view RestInMemory() override;
  void Rewind() override { _Where = 0; }
  Int64 getWhere() const noexcept { return _Where; }

 protected:
  CySnapshotRewindableInputStream(const Ref<IyObject>& Snapshot, const TySnapshotBytes& Bytes, bool CheckRun);

 private:
  Ref<IyObject> _Snapshot;
  const uint8_t* _P;
  Int64 _Count;
  Int64 _Where = 0;
  bool _CheckRun;
};

class CyFileInMemoryRewindableInputStream__MAIN_THREAD__ final : public CySnapshotRewindableInputStream {
 public:
  CyFileInMemoryRewindableInputStream__MAIN_THREAD__(const Ref<IyFileInMemory>& FileInMemory, const Ref<IyURL>& URL,
                                                     const TySnapshotBytes& Bytes);
  Ref<IyURL> getURL() const { return _URL; }

 private:
  Ref<IyURL> _URL;
};

class CyFileInMemoryRewindableInputStream__THREAD_SAFE__ final : public CySnapshotRewindableInputStream {
 public:
  CyFileInMemoryRewindableInputStream__THREAD_SAFE__(const Ref<IyFileInMemory>& FileInMemory, const Ref<IyURL>& URL,
                                                     const TySnapshotBytes& Bytes);
  Ref<IyURL> getURL() const { return _URL; }

 private:
  Ref<IyURL> _URL;
};

class CyEditorInMemoryRewindableInputStream__MAIN_THREAD__ final : public CySnapshotRewindableInputStream {
 public:
  CyEditorInMemoryRewindableInputStream__MAIN_THREAD__(const Ref<IyEditorInMemory>& EditorInMemory,
                                                       const TySnapshotBytes& Bytes);
};

class CyEditorInMemoryRewindableInputStream__THREAD_SAFE__ final : public CySnapshotRewindableInputStream {
 public:
  CyEditorInMemoryRewindableInputStream__THREAD_SAFE__(const Ref<IyEditorInMemory>& EditorInMemory,
                                                       const TySnapshotBytes& Bytes);
};

// The processor that parses the trees of snapshots. The engine's XOM
// processor until another is registered (the Java tree processor, once the
// Java host is up); nil restores the default. Any thread.
using TyXOMProcessorFactory = std::function<Ref<IyXOMProcessor>()>;
void SetSnapshotXOMProcessorFactory(TyXOMProcessorFactory Factory);
Ref<IyXOMProcessor> CreateSnapshotXOMProcessor();

// ------------------------------------------------------------ loaders

// Input data of the document open in an editor under URL (without its text
// when WithoutContent). False when no open-documents object is registered
// or no editor has the URL.
bool OpenXMLInputDataFromFiles(const Ref<IyURL>& URL, bool WithoutContent, Ref<IyXMLInputData>& XMLInputData);
bool OpenXOMInputTreeFromFiles(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree);
// Always a snapshot: the file's, or a not-found one made from the failure
// to open, read or detect it.
void LoadFileInMemoryFromFileSystems(const Ref<IyURL>& URL, Ref<IyFileInMemory>& FileInMemory);
// The snapshot of the framework copy of URL, still carrying URL; false
// when there is none or it cannot be read.
bool LoadFileInMemoryFromFrameworks(const Ref<IyURL>& URL, Ref<IyFileInMemory>& FileInMemory);
// The program's "Frameworks" folder URL, the URL's host and port escaped
// as one segment, then the URL's folders, file name and extension.
Ref<IyURL> FrameworkURLOf(const Ref<IyURL>& URL);
