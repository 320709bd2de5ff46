/*
 * Opens a document by URL as input data or as a tree, trying cache, editor, framework copy and
 * file systems in turn. The public open methods all lead to Open, which takes the read section,
 * finds or loads a snapshot, lets DataOf make the result and then tells the calling thread's
 * listeners. The cache is four pieces of shared state that change together under the write
 * section: the entries by URL, the URLs by snapshot ID, the list of uses and the byte total.
 * Methods that drop entries collect their URLs and tell the listeners once the write section is
 * left.
 */
#include "XMLProcessor/Redirector_y.h"

#include <chrono>

#include "IO/FileSystem_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/XYZ30_y.h"
#include "XML/InternetProtocol_y.h"

namespace {
std::mutex GInstanceLock;
Ref<CyRedirector> GInstance;

// The element of a tree at a line and column, handed out as the tree.
class CyXOMInputTreeElement final : public CyObject, public virtual IyXOMInputTreeElement {
 public:
  // Holds the tree as well as the element, so the tree lives as long as this object does.
  CyXOMInputTreeElement(const Ref<IyXOMInputTree>& Tree, const Ref<IXMLDOMNode>& Element)
      : _Tree(Tree), _Element(Element) {}
  Ref<IyFiletype> Filetype() override { return _Tree->Filetype(); }
  Ref<IyXOMInputTree> getTree() override { return _Tree; }
  Ref<IXMLDOMNode> getElement() override { return _Element; }

 private:
  Ref<IyXOMInputTree> _Tree;
  Ref<IXMLDOMNode> _Element;
};

// The size that counts against the cache's byte limit. A negative size counts as 0, so it cannot
// lower the total; a not-found snapshot counts two bytes per character of its message, so 40
// characters make 80. Other kinds count 0 and are bounded by the entry count alone.
Int64 BytesOf(const Ref<IyFileInMemory>& FileInMemory) {
  if (auto* F = dynamic_cast<CyFileInMemory*>(FileInMemory.get())) return std::max<Int64>(F->getSize(), 0);
  if (auto* N = dynamic_cast<CyFileInMemoryFileNotFound*>(FileInMemory.get()))
    return 2 * Int64(N->getExceptionMessage().size());
  return 0;
}
}  // namespace

// ------------------------------------------------------------ listeners

std::vector<Ref<IyRedirectorListener>> CyRedirectorListeners::OfThisThread() {
  // The lock covers the copying only. The mutex is not recursive, so a listener that called Add or
  // Remove with it held would block on its own thread. A listener removed during an event may
  // still hear that event, since the copy has it.
  std::lock_guard<std::mutex> L(_CriticalSection);
  auto It = _Listeners.find(std::this_thread::get_id());
  return It == _Listeners.end() ? std::vector<Ref<IyRedirectorListener>>() : It->second;
}

void CyRedirectorListeners::Add(const Ref<IyRedirectorListener>& Listener) {
  std::lock_guard<std::mutex> L(_CriticalSection);
  _Listeners[std::this_thread::get_id()].push_back(Listener);
}

void CyRedirectorListeners::Remove(const Ref<IyRedirectorListener>& Listener) {
  std::lock_guard<std::mutex> L(_CriticalSection);
  auto It = _Listeners.find(std::this_thread::get_id());
  if (It == _Listeners.end()) return;
  auto& V = It->second;
  // Takes out one entry only: a listener added twice is told twice and needs two calls of Remove,
  // on the thread that added it.
  for (auto I = V.begin(); I != V.end(); ++I)
    if (*I == Listener) {
      V.erase(I);
      break;
    }
  // Threads come and go, so an empty list is dropped; otherwise the map would keep an entry for
  // each thread that ever listened.
  if (V.empty()) _Listeners.erase(It);
}

void CyRedirectorListeners::OpenFail(const Ref<IyURL>& URL) {
  for (const auto& L : OfThisThread()) L->OpenFail(URL);
}
void CyRedirectorListeners::OpenFromCache(Int64 ID, const Ref<IyURL>& URL) {
  for (const auto& L : OfThisThread()) L->OpenFromCache(ID, URL);
}
void CyRedirectorListeners::OpenFromEditor(const Ref<IyURL>& URL) {
  for (const auto& L : OfThisThread()) L->OpenFromEditor(URL);
}
void CyRedirectorListeners::OpenFromFileSystem(Int64 ID, const Ref<IyURL>& URL) {
  for (const auto& L : OfThisThread()) L->OpenFromFileSystem(ID, URL);
}
void CyRedirectorListeners::OpenFromFramework(Int64 ID, const Ref<IyURL>& URL) {
  for (const auto& L : OfThisThread()) L->OpenFromFramework(ID, URL);
}
void CyRedirectorListeners::AddToCache(const Ref<IyURL>& URL) {
  for (const auto& L : OfThisThread()) L->AddToCache(URL);
}
void CyRedirectorListeners::RemoveFromCache(const Ref<IyURL>& URL) {
  for (const auto& L : OfThisThread()) L->RemoveFromCache(URL);
}

void CyRedirectorListener::Record(Int64 ID, const Ref<IyURL>& URL) {
  // Failed opens and editor opens pass 0 and so leave only their URL. A set of IDs checked by
  // IsUpToDate therefore says nothing about text that came from an editor.
  if (ID > 0 && _GlobalUniqueIDs) _GlobalUniqueIDs->Insert(static_cast<NativeUInt>(ID));
  if (_URLs) _URLs->Insert(URL);
}
void CyRedirectorListener::OpenFail(const Ref<IyURL>& URL) { Record(0, URL); }
void CyRedirectorListener::OpenFromCache(Int64 ID, const Ref<IyURL>& URL) { Record(ID, URL); }
void CyRedirectorListener::OpenFromEditor(const Ref<IyURL>& URL) { Record(0, URL); }
void CyRedirectorListener::OpenFromFileSystem(Int64 ID, const Ref<IyURL>& URL) { Record(ID, URL); }
void CyRedirectorListener::OpenFromFramework(Int64 ID, const Ref<IyURL>& URL) { Record(ID, URL); }

// ------------------------------------------------------------ redirector

CyRedirector::CyRedirector() : _Listeners(New<CyRedirectorListeners>()) {}

void CyRedirector::LockRead() {
  // A worker has no queue to serve and simply blocks. The main thread instead tries for 2 ms at a
  // time and runs queued work between tries. The mutex is recursive, so an open made inside
  // another on the same thread gets in at once.
  if (!IsProcessMainThread()) {
    _CriticalSectionRead.lock();
    return;
  }
  // The holder may be a worker waiting for the main thread.
  while (!_CriticalSectionRead.try_lock_for(std::chrono::milliseconds(2))) DrainMainThreadQueue();
}

Ref<IyFiletype> CyRedirector::OpenAsFiletype(const Ref<IyURL>& URL) {
  // Leaving out the content matters only to an open editor; a URL that is not cached is still
  // loaded and cached whole.
  const Ref<IyXMLInputData> D = OpenAsXMLInputData(URL, true);
  return D ? D->getFiletype() : nullptr;
}

Ref<IyRewindableInputSource> CyRedirector::OpenAsRewindableInputSource(const Ref<IyURL>& URL) {
  return New<CyRewindableInputSource>(URL, true, OpenAsRewindableInputStream(URL), u"");
}

Ref<IyRewindableInputSource> CyRedirector::OpenAsRewindableInputSourceAndSkipBOM(const Ref<IyURL>& URL) {
  return New<CyRewindableInputSource>(URL, true, OpenAsRewindableInputStreamAndSkipBOM(URL), u"");
}

Ref<IyRewindableInputStream> CyRedirector::OpenAsRewindableInputStream(const Ref<IyURL>& URL) {
  return OpenAsXMLInputData(URL)->OpenRewindableInputStream();
}

Ref<IyRewindableInputStream> CyRedirector::OpenAsRewindableInputStreamAndSkipBOM(const Ref<IyURL>& URL) {
  return OpenAsXMLInputData(URL)->OpenRewindableInputStreamAndSkipBOM();
}

Ref<IyXMLInputData> CyRedirector::OpenAsXMLInputData(const Ref<IyURL>& URL) { return OpenAsXMLInputData(URL, false); }

Ref<IyXMLInputData> CyRedirector::OpenAsXMLInputData(const Ref<IyURL>& URL, bool WithoutContent) {
  Ref<IyXMLInputData> D;
  Open(URL, WithoutContent, &D, nullptr);
  return D;
}

Ref<IyXOMInputTree> CyRedirector::OpenAsXOMInputTree(const Ref<IyURL>& URL) {
  Ref<IyXOMInputTree> T;
  Open(URL, false, nullptr, &T);
  return T;
}

// Opens the whole tree first, so listeners hear an ordinary open even when no element is found and
// the result is nil.
Ref<IyXOMInputTree> CyRedirector::OpenAsXOMInputTreeElement(const Ref<IyURL>& URL, Integer Line, Integer Linepos) {
  const Ref<IyXOMInputTree> T = OpenAsXOMInputTree(URL);
  if (!T) return nullptr;
  const Ref<IXMLDOMNode> E = CreateSnapshotXOMProcessor()->Find(T, Line, Linepos);
  if (!E) return nullptr;
  return New<CyXOMInputTreeElement>(T, E);
}

void CyRedirector::DataOf(const Ref<IyFileInMemory>& F, Ref<IyXMLInputData>* XMLInputData,
                          Ref<IyXOMInputTree>* XOMInputTree) {
  // The two targets are told apart by XMLInputData alone, so with that one null XOMInputTree must
  // be set.
  if (XMLInputData) *XMLInputData = F->CreateXMLInputData();
  else *XOMInputTree = F->CreateXOMInputTree();
}

void CyRedirector::Open(const Ref<IyURL>& URL, bool WithoutContent, Ref<IyXMLInputData>* XMLInputData,
                        Ref<IyXOMInputTree>* XOMInputTree) {
  CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
  LockRead();
  // Adopts the lock that LockRead has just taken, so that every return and exception below
  // releases it.
  std::unique_lock<std::recursive_timed_mutex> Read(_CriticalSectionRead, std::adopt_lock);

  // 1. The cache.
  {
    std::vector<Ref<IyURL>> Removed;
    Ref<IyFileInMemory> Cached;
    {
      std::lock_guard<std::recursive_mutex> Write(_CriticalSectionWrite);
      auto It = _FilesInMemory.find(URL);
      if (It != _FilesInMemory.end()) {
        // A local file that was missing may exist by now.
        bool Appeared = false;
        // Other not-found entries are not tested again: they repeat their failure until they are
        // removed, replaced or trimmed.
        if (It->second.NotFound && URL->getIsLocalOrNetwork()) {
          try {
            Appeared = FileSystems()->FileExists(URL);
          } catch (const std::exception&) {
            // A check that itself fails counts as still missing, and the cached failure is given
            // again.
            Appeared = false;
          }
        }
        // A file changed since it was read is read again.
        if (!It->second.NotFound && FileChangedSince(URL, It->second.Stamp)) Appeared = true;
        if (Appeared) {
          EraseLocked(It, Removed);
        } else {
          // Moves the entry to the front of the uses. Splicing keeps the node, so the iterator
          // stored in the entry stays valid.
          _Uses.splice(_Uses.begin(), _Uses, It->second.Use);
          // The reference keeps the snapshot alive after the write section is left, when another
          // thread may remove the entry before DataOf runs.
          Cached = It->second.FileInMemory;
        }
      }
    }
    for (const Ref<IyURL>& U : Removed) _Listeners->RemoveFromCache(U);
    if (Cached) {
      try {
        DataOf(Cached, XMLInputData, XOMInputTree);
      } catch (...) {
        _Listeners->OpenFail(URL);
        throw;
      }
      _Listeners->OpenFromCache(Cached->getGlobalUniqueID(), URL);
      return;
    }
  }

  // 2. An open editor; nothing of it is cached.
  {
    bool Answered = false;
    if (XMLInputData) Answered = OpenXMLInputDataFromFiles(URL, WithoutContent, *XMLInputData);
    else Answered = OpenXOMInputTreeFromFiles(URL, *XOMInputTree);
    if (Answered) {
      _Listeners->OpenFromEditor(URL);
      return;
    }
  }

  // 3. The framework copy.
  Ref<IyFileInMemory> F;
  if (LoadFileInMemoryFromFrameworks(URL, F)) {
    AddToCache(URL, F);
    DataOf(F, XMLInputData, XOMInputTree);
    _Listeners->OpenFromFramework(F->getGlobalUniqueID(), URL);
    return;
  }

  // 4. The file systems. The stamp is taken before the read: a change
  // between the two is seen at the next open rather than lost. A server's
  // document is read outside the read section: a server that answers
  // slowly holds up no other open meanwhile (the main thread's among them,
  // which would freeze the window); two opens of it at once read it twice.
  const TyFileStamp Stamp = ReadFileStamp(URL);
  if (IsNetworkURL(URL->getToStr())) {
    Read.unlock();
    LoadFileInMemoryFromFileSystems(URL, F);
    // Taken again before the cache is changed. Another thread may have cached the same URL
    // meanwhile; AddToCache then replaces that entry.
    LockRead();
    Read = std::unique_lock<std::recursive_timed_mutex>(_CriticalSectionRead, std::adopt_lock);
    // A reading that a stopped run ended is no answer of the server: it
    // raises, and is not kept for the next open.
    if (dynamic_cast<CyFileInMemoryFileNotFound*>(F.get()) && CyXYZ30::IsStopped(CyXYZ30::CurrentThreadID())) {
      _Listeners->OpenFail(URL);
      DataOf(F, XMLInputData, XOMInputTree);
      throw CyXYZ30StoppedException();
    }
  } else {
    LoadFileInMemoryFromFileSystems(URL, F);
  }
  // Cached before DataOf is called, since a not-found snapshot raises there and would otherwise be
  // read again at every open.
  AddToCache(URL, F, Stamp);
  try {
    DataOf(F, XMLInputData, XOMInputTree);
  } catch (...) {
    _Listeners->OpenFail(URL);
    throw;
  }
  _Listeners->OpenFromFileSystem(F->getGlobalUniqueID(), URL);
}

// Undoes all that AddToCache entered for one URL. The map entry goes last, because the ID, the
// size, the place in the uses and the URL are all read through It.
void CyRedirector::EraseLocked(TyCache::iterator It, std::vector<Ref<IyURL>>& Removed) {
  _FilesInMemoryGlobalUniqueIDs.erase(It->second.FileInMemory->getGlobalUniqueID());
  _CacheBytes -= It->second.Bytes;
  _Uses.erase(It->second.Use);
  Removed.push_back(It->first);
  _FilesInMemory.erase(It);
}

// Drops entries from the back of the uses until both limits hold. With a limit of 100 bytes and
// entries of 60 (oldest), 30 and 50 (new), the total of 140 falls to 80 after one removal and the
// loop ends.
void CyRedirector::TrimLocked(const Ref<IyURL>& Keep, std::vector<Ref<IyURL>>& Removed) {
  while (!_Uses.empty() &&
         (_CacheBytes > _MaxCacheBytes || static_cast<Integer>(_FilesInMemory.size()) > _MaxCacheCount)) {
    // A copy, not a reference, since EraseLocked destroys the list node it comes from.
    const Ref<IyURL> Oldest = _Uses.back();
    // Keep was just put at the front, so finding it at the back means it is the only entry left. A
    // document larger than the whole limit thus stays until the next one is added.
    if (Keep && Oldest->CompareToObject(Keep) == 0) break;
    EraseLocked(_FilesInMemory.find(Oldest), Removed);
  }
}

void CyRedirector::AddToCache(const Ref<IyURL>& URL, const Ref<IyFileInMemory>& F, const TyFileStamp& Stamp) {
  std::vector<Ref<IyURL>> Removed;
  {
    std::lock_guard<std::recursive_mutex> Write(_CriticalSectionWrite);
    auto It = _FilesInMemory.find(URL);
    if (It != _FilesInMemory.end()) {
      // A replaced entry is not reported as removed, since its URL is still cached afterwards.
      // Erasing it first keeps the URL from standing twice in the uses and its bytes from counting
      // twice.
      std::vector<Ref<IyURL>> Replaced;
      EraseLocked(It, Replaced);
    }
    _Uses.push_front(URL);
    TyEntry E;
    E.FileInMemory = F;
    E.Bytes = BytesOf(F);
    E.NotFound = dynamic_cast<CyFileInMemoryFileNotFound*>(F.get()) != nullptr;
    E.Stamp = Stamp;
    E.Use = _Uses.begin();
    _FilesInMemory.emplace(URL, E);
    _FilesInMemoryGlobalUniqueIDs.insert_or_assign(F->getGlobalUniqueID(), URL);
    _CacheBytes += E.Bytes;
    TrimLocked(URL, Removed);
  }
  _Listeners->AddToCache(URL);
  for (const Ref<IyURL>& U : Removed) _Listeners->RemoveFromCache(U);
}

// Takes no read section, so it does not wait for a running open. An open that is already reading
// this URL can cache it again afterwards.
void CyRedirector::RemoveFromCache(const Ref<IyURL>& URL) {
  std::vector<Ref<IyURL>> Removed;
  {
    std::lock_guard<std::recursive_mutex> Write(_CriticalSectionWrite);
    auto It = _FilesInMemory.find(URL);
    if (It == _FilesInMemory.end()) return;
    EraseLocked(It, Removed);
  }
  _Listeners->RemoveFromCache(URL);
}

bool CyRedirector::IsUpToDate(const Ref<IyFastNativeUIntDictionary>& GlobalUniqueIDs) {
  LockRead();
  std::unique_lock<std::recursive_timed_mutex> Read(_CriticalSectionRead, std::adopt_lock);
  // Removals take the write section alone: the set is read under it too.
  std::vector<Ref<IyURL>> Removed;
  bool UpToDate = true;
  {
    std::lock_guard<std::recursive_mutex> Write(_CriticalSectionWrite);
    // A nil set counts as empty and is up to date.
    const Integer N = GlobalUniqueIDs ? GlobalUniqueIDs->getCount() : 0;
    for (Integer I = 0; I < N && UpToDate; ++I) {
      const auto ID = _FilesInMemoryGlobalUniqueIDs.find(static_cast<Int64>(GlobalUniqueIDs->getValues(I)));
      if (ID == _FilesInMemoryGlobalUniqueIDs.end()) {
        // The snapshot was removed, trimmed or replaced since its ID was recorded. A replacement
        // with a new ID fails here too, even if the text is the same.
        UpToDate = false;
        break;
      }
      // A local file changed since it was read: its snapshot goes, so that
      // the next open reads the file again.
      const auto It = _FilesInMemory.find(ID->second);
      if (It != _FilesInMemory.end() && !It->second.NotFound && FileChangedSince(It->first, It->second.Stamp)) {
        EraseLocked(It, Removed);
        UpToDate = false;
      }
    }
  }
  for (const Ref<IyURL>& U : Removed) _Listeners->RemoveFromCache(U);
  return UpToDate;
}

void CyRedirector::SetCacheLimits(Int64 MaxBytes, Integer MaxCount) {
  std::vector<Ref<IyURL>> Removed;
  {
    std::lock_guard<std::recursive_mutex> Write(_CriticalSectionWrite);
    _MaxCacheBytes = MaxBytes;
    _MaxCacheCount = MaxCount;
    // With nothing to keep, limits of 0 empty the cache at once. A later open still leaves its own
    // entry, which AddToCache protects.
    TrimLocked(nullptr, Removed);
  }
  for (const Ref<IyURL>& U : Removed) _Listeners->RemoveFromCache(U);
}

Integer CyRedirector::getCacheCount() {
  std::lock_guard<std::recursive_mutex> Write(_CriticalSectionWrite);
  return static_cast<Integer>(_FilesInMemory.size());
}

Int64 CyRedirector::getCacheBytes() {
  std::lock_guard<std::recursive_mutex> Write(_CriticalSectionWrite);
  return _CacheBytes;
}

// Only looks: it neither renews the entry's place in the uses nor checks whether the file has
// changed.
bool CyRedirector::IsCached(const Ref<IyURL>& URL) {
  std::lock_guard<std::recursive_mutex> Write(_CriticalSectionWrite);
  return _FilesInMemory.count(URL) != 0;
}

Ref<CyRedirector> RedirectorObject() {
  // Held over both the test and the creation, so two threads calling first at the same time get
  // one object.
  std::lock_guard<std::mutex> L(GInstanceLock);
  if (!GInstance) GInstance = New<CyRedirector>();
  return GInstance;
}

Ref<IyRedirector> RedirectorInstance() { return RedirectorObject(); }

void ReleaseRedirectorInstance() {
  // Declared before the lock and so destroyed after it: if this was the last reference, the
  // redirector is torn down with GInstanceLock already free. Callers that still hold a reference
  // keep the old object alive.
  Ref<CyRedirector> R;
  std::lock_guard<std::mutex> L(GInstanceLock);
  R = std::move(GInstance);
}
