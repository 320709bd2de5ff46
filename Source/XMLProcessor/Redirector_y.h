// The redirector: the one service through which every reader opens a
// document by URL (validation, processors, grammar loading, completion, the
// Java bridge, the XML engine's fetches), on the main thread and on workers.
//
// An open answers, in this order:
//   1. from the cache of snapshots (FileInMemory_y);
//   2. from the document open in an editor (Files_xI), never cached, since
//      its text changes while the user types;
//   3. from the program's framework copy of the URL (under "Frameworks",
//      in a folder named after the URL's host), then cached;
//   4. from the file systems, then cached; an unreadable URL is cached as a
//      not-found snapshot that raises its first failure on every open.
// A schema that many readers need is so read once; a local file whose size
// or modification time changed since it was read is read again.
//
// The cache is bounded: by count and by bytes (defaults below), the least
// recently used entries going first, so a long session that reads many
// schemas cannot exhaust memory. A not-found entry for a local file is
// dropped as soon as the file exists, so a file created after a failed open
// is read by the next one.
//
// Locks: the read section is held for a whole open (opens are serialised,
// one at a time across all threads) but a server's reading from the file
// systems (IsNetworkURL), and for IsUpToDate; the write section
// for each look-up or change of the cache; always read before write. The
// main thread waiting for the read section serves the main-thread
// dispatcher meanwhile, so a worker that holds it and hands work to the main
// thread (a password prompt of a remote file system, say) is not deadlocked.
// Inside the read section a worker never waits for an editor: the open
// documents raise CyEditorBusyException instead (Files_xI).
//
// Listeners are registered per thread and hear only the opens made on the
// thread that registered them; CyRedirectorListener records the URLs and
// snapshot IDs an operation read, and IsUpToDate tells later whether all
// those snapshots are still cached and their local files unchanged (a
// changed one leaves the cache).
#pragma once

#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Collections/Fast/FastDictionary_y.h"
#include "IO/FileStamp_y.h"
#include "IO/URLs_y.h"
#include "XMLProcessor/FileInMemory_y.h"

struct IyRedirectorListener : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1F6B2E94-C3D7-4A58-9E02-6B4D8F1A3C75}");
  virtual void OpenFail(const Ref<IyURL>& URL) = 0;
  virtual void OpenFromCache(Int64 GlobalUniqueID, const Ref<IyURL>& URL) = 0;
  virtual void OpenFromEditor(const Ref<IyURL>& URL) = 0;
  virtual void OpenFromFileSystem(Int64 GlobalUniqueID, const Ref<IyURL>& URL) = 0;
  virtual void OpenFromFramework(Int64 GlobalUniqueID, const Ref<IyURL>& URL) = 0;
  virtual void AddToCache(const Ref<IyURL>& URL) = 0;
  virtual void RemoveFromCache(const Ref<IyURL>& URL) = 0;
};
Y_REGISTER_INTERFACE(IyRedirectorListener);

// Add and Remove, then the seven events, each passed to every listener of
// the calling thread in the order they were added.
struct IyRedirectorListeners : virtual IyRedirectorListener {
  static constexpr TGUID IID = MakeGUID("{8A3D5C17-2F4E-4B96-A1D0-7E5C9B2F4A68}");
  virtual void Add(const Ref<IyRedirectorListener>& Listener) = 0;
  // Removes the listener from the calling thread's list; nothing when it
  // is not there.
  virtual void Remove(const Ref<IyRedirectorListener>& Listener) = 0;
};
Y_REGISTER_INTERFACE(IyRedirectorListeners);

// The element of a tree at a line and column (OpenAsXOMInputTreeElement).
struct IyXOMInputTreeElement : virtual IyXOMInputTree {
  static constexpr TGUID IID = MakeGUID("{4B9E1D26-7C3A-4F85-A0E2-3D6C8B5F1A94}");
  virtual Ref<IyXOMInputTree> getTree() = 0;
  virtual Ref<IXMLDOMNode> getElement() = 0;
};
Y_REGISTER_INTERFACE(IyXOMInputTreeElement);

struct IyRedirector : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C5E27A93-4B1F-4D80-B6A3-9D2E7F5C1B40}");
  // The file type, read without the text where the document is open; nil
  // when no input data results.
  virtual Ref<IyFiletype> OpenAsFiletype(const Ref<IyURL>& URL) = 0;
  // A source of URL (real, no MIME type) over OpenAsRewindableInputStream.
  virtual Ref<IyRewindableInputSource> OpenAsRewindableInputSource(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyRewindableInputSource> OpenAsRewindableInputSourceAndSkipBOM(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyRewindableInputStream> OpenAsRewindableInputStream(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyRewindableInputStream> OpenAsRewindableInputStreamAndSkipBOM(const Ref<IyURL>& URL) = 0;
  // The open itself; raises the failure of an unreadable URL
  // (QuillFileNotFoundException with the first failure's message).
  virtual Ref<IyXMLInputData> OpenAsXMLInputData(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyXOMInputTree> OpenAsXOMInputTree(const Ref<IyURL>& URL) = 0;
  // The tree of OpenAsXOMInputTree; nil when there is none. The element at
  // Line and Linepos is found by the snapshot tree processor's Find.
  virtual Ref<IyXOMInputTree> OpenAsXOMInputTreeElement(const Ref<IyURL>& URL, Integer Line, Integer Linepos) = 0;
  virtual void RemoveFromCache(const Ref<IyURL>& URL) = 0;
  // True when every ID of the set is still among the cached snapshots'
  // (true for an empty set).
  virtual bool IsUpToDate(const Ref<IyFastNativeUIntDictionary>& GlobalUniqueIDs) = 0;
  virtual Ref<IyRedirectorListeners> getListeners() = 0;
};
Y_REGISTER_INTERFACE(IyRedirector);

class CyRedirectorListeners final : public CyObject, public virtual IyRedirectorListeners {
 public:
  void Add(const Ref<IyRedirectorListener>& Listener) override;
  void Remove(const Ref<IyRedirectorListener>& Listener) override;
  void OpenFail(const Ref<IyURL>& URL) override;
  void OpenFromCache(Int64 GlobalUniqueID, const Ref<IyURL>& URL) override;
  void OpenFromEditor(const Ref<IyURL>& URL) override;
  void OpenFromFileSystem(Int64 GlobalUniqueID, const Ref<IyURL>& URL) override;
  void OpenFromFramework(Int64 GlobalUniqueID, const Ref<IyURL>& URL) override;
  void AddToCache(const Ref<IyURL>& URL) override;
  void RemoveFromCache(const Ref<IyURL>& URL) override;

 private:
  // The calling thread's listeners, copied so that a listener may add or
  // remove listeners while it is told.
  std::vector<Ref<IyRedirectorListener>> OfThisThread();
  std::mutex _CriticalSection;
  std::map<std::thread::id, std::vector<Ref<IyRedirectorListener>>> _Listeners;
};

// Records what an operation read: the URL of every open, and the snapshot
// ID of every open a snapshot served, into the caller's two collections.
class CyRedirectorListener final : public CyObject, public virtual IyRedirectorListener {
 public:
  CyRedirectorListener(const Ref<IyFastNativeUIntDictionary>& GlobalUniqueIDs, const Ref<IyURLs>& URLs)
      : _GlobalUniqueIDs(GlobalUniqueIDs), _URLs(URLs) {}
  void OpenFail(const Ref<IyURL>& URL) override;
  void OpenFromCache(Int64 GlobalUniqueID, const Ref<IyURL>& URL) override;
  void OpenFromEditor(const Ref<IyURL>& URL) override;
  void OpenFromFileSystem(Int64 GlobalUniqueID, const Ref<IyURL>& URL) override;
  void OpenFromFramework(Int64 GlobalUniqueID, const Ref<IyURL>& URL) override;
  void AddToCache(const Ref<IyURL>&) override {}
  void RemoveFromCache(const Ref<IyURL>&) override {}

 private:
  void Record(Int64 GlobalUniqueID, const Ref<IyURL>& URL);
  Ref<IyFastNativeUIntDictionary> _GlobalUniqueIDs;
  Ref<IyURLs> _URLs;
};

class CyRedirector final : public CyObject, public virtual IyRedirector {
 public:
  static constexpr Int64 DefaultMaxCacheBytes = Int64(256) << 20;
  static constexpr Integer DefaultMaxCacheCount = 4096;

  CyRedirector();
  Ref<IyFiletype> OpenAsFiletype(const Ref<IyURL>& URL) override;
  Ref<IyRewindableInputSource> OpenAsRewindableInputSource(const Ref<IyURL>& URL) override;
  Ref<IyRewindableInputSource> OpenAsRewindableInputSourceAndSkipBOM(const Ref<IyURL>& URL) override;
  Ref<IyRewindableInputStream> OpenAsRewindableInputStream(const Ref<IyURL>& URL) override;
  Ref<IyRewindableInputStream> OpenAsRewindableInputStreamAndSkipBOM(const Ref<IyURL>& URL) override;
  Ref<IyXMLInputData> OpenAsXMLInputData(const Ref<IyURL>& URL) override;
  // With WithoutContent an open document answers its file type without
  // its text.
  Ref<IyXMLInputData> OpenAsXMLInputData(const Ref<IyURL>& URL, bool WithoutContent);
  Ref<IyXOMInputTree> OpenAsXOMInputTree(const Ref<IyURL>& URL) override;
  Ref<IyXOMInputTree> OpenAsXOMInputTreeElement(const Ref<IyURL>& URL, Integer Line, Integer Linepos) override;
  void RemoveFromCache(const Ref<IyURL>& URL) override;
  bool IsUpToDate(const Ref<IyFastNativeUIntDictionary>& GlobalUniqueIDs) override;
  Ref<IyRedirectorListeners> getListeners() override { return _Listeners; }

  // The cache's bounds; entries beyond them go at once, least recently
  // used first (the entry an open has just added stays).
  void SetCacheLimits(Int64 MaxBytes, Integer MaxCount);
  Integer getCacheCount();
  Int64 getCacheBytes();
  bool IsCached(const Ref<IyURL>& URL);

 private:
  struct TyURLLess {
    bool operator()(const Ref<IyURL>& A, const Ref<IyURL>& B) const { return A->CompareToObject(B) < 0; }
  };
  struct TyEntry {
    Ref<IyFileInMemory> FileInMemory;
    Int64 Bytes = 0;
    bool NotFound = false;
    // The local file's size and time when it was read (unknown for other
    // URLs): a changed file is read again, and what was built from it
    // (IsUpToDate) is built again.
    TyFileStamp Stamp;
    std::list<Ref<IyURL>>::iterator Use;
  };
  using TyCache = std::map<Ref<IyURL>, TyEntry, TyURLLess>;

  // One open; exactly one of XMLInputData and XOMInputTree is asked for.
  void Open(const Ref<IyURL>& URL, bool WithoutContent, Ref<IyXMLInputData>* XMLInputData,
            Ref<IyXOMInputTree>* XOMInputTree);
  // The data an open hands out from a snapshot.
  void DataOf(const Ref<IyFileInMemory>& FileInMemory, Ref<IyXMLInputData>* XMLInputData,
              Ref<IyXOMInputTree>* XOMInputTree);
  void AddToCache(const Ref<IyURL>& URL, const Ref<IyFileInMemory>& FileInMemory, const TyFileStamp& Stamp = {});
  // Under the write section.
  void EraseLocked(TyCache::iterator It, std::vector<Ref<IyURL>>& Removed);
  void TrimLocked(const Ref<IyURL>& Keep, std::vector<Ref<IyURL>>& Removed);
  void LockRead();

  std::recursive_timed_mutex _CriticalSectionRead;
  std::recursive_mutex _CriticalSectionWrite;
  TyCache _FilesInMemory;
  // The snapshot IDs of the cache and their URLs.
  std::unordered_map<Int64, Ref<IyURL>> _FilesInMemoryGlobalUniqueIDs;
  // Most recently used first.
  std::list<Ref<IyURL>> _Uses;
  Int64 _CacheBytes = 0;
  Int64 _MaxCacheBytes = DefaultMaxCacheBytes;
  Integer _MaxCacheCount = DefaultMaxCacheCount;
  Ref<CyRedirectorListeners> _Listeners;
};

// The process-wide redirector, made on the first call from any thread.
Ref<IyRedirector> RedirectorInstance();
// The same object as the class, for its own operations.
Ref<CyRedirector> RedirectorObject();
// Drops the process-wide redirector (shut-down).
void ReleaseRedirectorInstance();
