#include "XMLProcessor/FileInMemory_y.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/URLSyntax_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/RFC2396_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/XYZ30_y.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/MS6Processors_y.h"

namespace {
constexpr StringView Unit = u"Source\\XMLProcessor\\FileInMemory_y";
constexpr Integer AssertMainThreadStream = 212;
constexpr Integer AssertWorkerStream = 226;

std::atomic<Int64> GGlobalUniqueID{0};

std::mutex GXOMFactoryLock;
TyXOMProcessorFactory GXOMFactory;

Ref<IyRewindableInputSource> SourceOf(const Ref<IyURL>& URL, const Ref<IyRewindableInputStream>& Stream) {
  return New<CyRewindableInputSource>(URL, true, Stream, u"");
}

// Opens OpenURL, detects the document under URL and copies it.
Ref<IyFileInMemory> Load(const Ref<IyURL>& URL, const Ref<IyURL>& OpenURL) {
  const Ref<IyRewindableInputStream> Stream = FileSystems()->OpenRewindableInputStream(OpenURL);
  const Ref<IyFiletype> Filetype = CyFiletypeDetector::DetectInEncodedFull(SourceOf(URL, Stream));
  Stream->Rewind();
  return New<CyFileInMemory>(Filetype, Stream);
}
}  // namespace

// ------------------------------------------------------------ bytes

namespace {
// From this size on a snapshot's block is a mapping of its own (see Grow).
constexpr Int64 MappedFrom = Int64(2) << 20;
// The pages of a fresh mapping made ahead of a read at a time.
constexpr Int64 PopulatePiece = Int64(1) << 20;

void* MapBlock(Int64 Size) {
  void* P = mmap(nullptr, static_cast<size_t>(Size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (P == MAP_FAILED) return nullptr;
  // No large-page advice: where the system compacts memory for advised
  // regions at fault time, a fault can stall for tens of milliseconds, during
  // which a stopped run cannot notice its stop (a restart after an edit in a
  // 100 MB document took 70-90 ms with it, 2 ms without).
  return P;
}

void UnmapAside(void* P, Int64 Size) noexcept {
  ReleaseAside([P, Size] { munmap(P, static_cast<size_t>(Size)); });
}

// The spare mapping: the largest mapped block freed lately, its pages still
// the process's, which the next large snapshot fills instead of a fresh
// mapping (a fresh 100 MB block costs 25,600 page faults, a reused one none:
// each run after an edit makes a snapshot of about the size of the last).
// One at most; it goes when the document closes
// (ReleaseSpareSnapshotBlock), or once it lay unused through the object
// crusher's quiet period. Each parked block has a generation, by which a
// release that comes late leaves a newer spare alone.
struct TySpareBlock {
  void* P = nullptr;
  Int64 Size = 0;
  Int64 Generation = 0;
};
std::mutex GSpareLock;
TySpareBlock GSpare;

// Takes the spare out (its generation stays); GSpareLock is held.
TySpareBlock TakeOutSpareLocked() noexcept {
  TySpareBlock Out = GSpare;
  GSpare.P = nullptr;
  GSpare.Size = 0;
  return Out;
}

// Releases the spare if it is still the one of Generation.
void ReleaseSpareOf(Int64 Generation) noexcept {
  TySpareBlock Gone;
  {
    std::lock_guard<std::mutex> L(GSpareLock);
    if (!GSpare.P || GSpare.Generation != Generation) return;
    Gone = TakeOutSpareLocked();
  }
  UnmapAside(Gone.P, Gone.Size);
}

// Handed to the object crusher with each parked block: when the crusher
// gets to it (no object arrived for its quiet period) the block, if still
// parked, goes.
class CySpareBlockTimeout final : public CyObject {
 public:
  explicit CySpareBlockTimeout(Int64 Generation) noexcept : _Generation(Generation) {}
  ~CySpareBlockTimeout() noexcept override { ReleaseSpareOf(_Generation); }

 private:
  Int64 _Generation;
};

// Keeps the mapping P of Size bytes as the spare when it is at least as
// large as the one parked (which then goes), else unmaps it.
void ParkSpare(void* P, Int64 Size) noexcept {
  TySpareBlock Gone{P, Size, 0};
  Int64 Generation = 0;
  {
    std::lock_guard<std::mutex> L(GSpareLock);
    if (Size >= GSpare.Size) {
      std::swap(Gone.P, GSpare.P);
      std::swap(Gone.Size, GSpare.Size);
      Generation = ++GSpare.Generation;
    }
  }
  if (Gone.P) UnmapAside(Gone.P, Gone.Size);
  if (Generation == 0) return;
  try {
    ObjectCrusher()->CrushLater(Ref<IxObject>(New<CySpareBlockTimeout>(Generation)));
  } catch (...) {
    // Without a timeout the spare would stay until the document closes.
    ReleaseSpareOf(Generation);
  }
}

// The spare when it holds at least AtLeast bytes (its size in Size), else
// nil.
void* TakeSpare(Int64 AtLeast, Int64& Size) noexcept {
  std::lock_guard<std::mutex> L(GSpareLock);
  if (!GSpare.P || GSpare.Size < AtLeast) return nullptr;
  const TySpareBlock Taken = TakeOutSpareLocked();
  Size = Taken.Size;
  return Taken.P;
}
}  // namespace

void ReleaseSpareSnapshotBlock() noexcept {
  TySpareBlock Gone;
  {
    std::lock_guard<std::mutex> L(GSpareLock);
    Gone = TakeOutSpareLocked();
  }
  if (Gone.P) UnmapAside(Gone.P, Gone.Size);
}

Int64 SpareSnapshotBlockSize() noexcept {
  std::lock_guard<std::mutex> L(GSpareLock);
  return GSpare.P ? GSpare.Size : 0;
}

TySnapshotBytes::~TySnapshotBytes() { Free(); }

void TySnapshotBytes::Free() noexcept {
  // A document's bytes (a run's snapshot, or the part a stopped run read)
  // are given back aside: the run that drops them, or the main thread
  // replacing a snapshot, does not wait for their pages. A mapping is kept
  // as the spare for the next snapshot unless none is expected.
  if (!_P) return;
  if (_Mapped && _NoSpare) UnmapAside(_P, _Size);
  else if (_Mapped) ParkSpare(_P, _Size);
  else if (_Size >= (Int64(1) << 20)) ReleaseAside([P = _P] { std::free(P); });
  else std::free(_P);
  _P = nullptr;
  _Mapped = false;
  _FromSpare = false;
}

void TySnapshotBytes::Grow() {
  if (_Size > (Int64(1) << 61)) throw std::bad_alloc();
  Int64 NewSize = _Size == 0 ? Int64(1) << 16 : 2 * _Size;
  if (NewSize < MappedFrom) {
    void* Block = std::realloc(_P, static_cast<size_t>(NewSize));
    if (!Block) throw std::bad_alloc();
    _P = Block;
  } else if (!_Mapped) {
    // The small block moves once into a mapping: the spare where it is
    // large enough (its pages need no faults), else a fresh one.
    void* Block = TakeSpare(NewSize, NewSize);
    _FromSpare = Block != nullptr;
    if (!Block) Block = MapBlock(NewSize);
    if (!Block) throw std::bad_alloc();
    if (_Count > 0) std::memcpy(Block, _P, static_cast<size_t>(_Count));
    std::free(_P);
    _P = Block;
    _Mapped = true;
  } else {
    // The mapping grows by moving its pages, never by copying the bytes
    // (which a realloc inside the C library's heap does, tens of
    // milliseconds for a few megabytes of fresh memory, without a look at
    // the stop).
    void* Block = mremap(_P, static_cast<size_t>(_Size), static_cast<size_t>(NewSize), MREMAP_MAYMOVE);
    // (The mapping keeps its large-page advice where it moves.)
    if (Block == MAP_FAILED) throw std::bad_alloc();
    _P = Block;
  }
  _Size = NewSize;
}

void TySnapshotBytes::TrimSpare() noexcept {
  // A spare larger than the doubling would have made the block (a short
  // document after a long one) keeps only that much; the rest of its pages
  // go back aside.
  if (!_FromSpare) return;
  _FromSpare = false;
  Int64 Keep = _Size;
  while (Keep / 2 >= MappedFrom && Keep / 2 > _Count) Keep /= 2;
  if (Keep == _Size) return;
  UnmapAside(static_cast<uint8_t*>(_P) + Keep, _Size - Keep);
  _Size = Keep;
}

void TySnapshotBytes::Fill(const Ref<IyInputStream>& InputStream) {
  // The stream is read straight into the block, which doubles as it fills
  // (Grow). The block's state stays whole at every step, so the destructor
  // frees what a failed or stopped read left.
  Free();
  _Count = 0;
  _Size = 0;
  // The bytes of a fresh mapping whose pages were made.
  Int64 Made = 0;
  for (;;) {
    if (_Count == _Size) Grow();
    // A fresh mapping's pages are made a piece ahead of each read, in one
    // call for the piece rather than one fault for each page, which costs
    // about twice as much (10 MB on one core: 6.4-8 ms of faults against
    // 3.7-4.4 ms). A piece of 1 MB is about one block of the editor's text
    // and keeps the time between two looks at the stop short. Where the
    // system cannot, the pages fault as they are written. (A mapping moved
    // by its growth keeps its pages; the spare's are made already.)
    if (_Mapped && !_FromSpare) {
      static const Int64 PageBytes = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;
      const Int64 From = std::max(Made, _Count) & ~(PageBytes - 1);
      const Int64 To = std::min(_Size, _Count + PopulatePiece);
      if (To > From) {
        madvise(static_cast<uint8_t*>(_P) + From, static_cast<size_t>(To - From), MADV_POPULATE_WRITE);
        Made = To;
      }
    }
    const Int64 N = InputStream->Read(static_cast<uint8_t*>(_P) + _Count, _Size - _Count);
    if (N <= 0) break;
    _Count += N;
  }
  TrimSpare();
}

Int64 NextSnapshotGlobalUniqueID() { return GGlobalUniqueID.fetch_add(1, std::memory_order_relaxed) + 1; }

// ------------------------------------------------------------ streams

CySnapshotRewindableInputStream::CySnapshotRewindableInputStream(const Ref<IyObject>& Snapshot,
                                                                 const TySnapshotBytes& Bytes, bool CheckRun)
    : _Snapshot(Snapshot), _P(Bytes.P()), _Count(Bytes.Count()), _CheckRun(CheckRun) {}

Int64 CySnapshotRewindableInputStream::Read(void* P, Int64 Count) {
  if (_CheckRun) CyXYZ30::Check();
  const Int64 N = std::clamp<Int64>(Count, 0, _Count - _Where);
  if (N > 0) std::memcpy(P, _P + _Where, static_cast<size_t>(N));
  _Where += N;
  return N;
}

std::string_view CySnapshotRewindableInputStream::RestInMemory() {
  if (_CheckRun) CyXYZ30::Check();
  return std::string_view(reinterpret_cast<const char*>(_P) + _Where, static_cast<size_t>(_Count - _Where));
}

CyFileInMemoryRewindableInputStream__MAIN_THREAD__::CyFileInMemoryRewindableInputStream__MAIN_THREAD__(
    const Ref<IyFileInMemory>& FileInMemory, const Ref<IyURL>& URL, const TySnapshotBytes& Bytes)
    : CySnapshotRewindableInputStream(FileInMemory, Bytes, false), _URL(URL) {
  CyXYZ30::MUST_BE_MAIN_THREAD(Unit, AssertMainThreadStream);
}

CyFileInMemoryRewindableInputStream__THREAD_SAFE__::CyFileInMemoryRewindableInputStream__THREAD_SAFE__(
    const Ref<IyFileInMemory>& FileInMemory, const Ref<IyURL>& URL, const TySnapshotBytes& Bytes)
    : CySnapshotRewindableInputStream(FileInMemory, Bytes, true), _URL(URL) {
  CyXYZ30::MUST_BE_THREAD(Unit, AssertWorkerStream);
}

CyEditorInMemoryRewindableInputStream__MAIN_THREAD__::CyEditorInMemoryRewindableInputStream__MAIN_THREAD__(
    const Ref<IyEditorInMemory>& EditorInMemory, const TySnapshotBytes& Bytes)
    : CySnapshotRewindableInputStream(EditorInMemory, Bytes, false) {
  CyXYZ30::MUST_BE_MAIN_THREAD(Unit, AssertMainThreadStream);
}

CyEditorInMemoryRewindableInputStream__THREAD_SAFE__::CyEditorInMemoryRewindableInputStream__THREAD_SAFE__(
    const Ref<IyEditorInMemory>& EditorInMemory, const TySnapshotBytes& Bytes)
    : CySnapshotRewindableInputStream(EditorInMemory, Bytes, true) {
  CyXYZ30::MUST_BE_THREAD(Unit, AssertWorkerStream);
}

// ------------------------------------------------------------ snapshots

CyFileInMemory::CyFileInMemory(const Ref<IyFiletype>& Filetype,
                               const Ref<IyRewindableInputStream>& RewindableInputStream)
    : _Filetype(Filetype), _GlobalUniqueID(NextSnapshotGlobalUniqueID()) {
  _Bytes.Fill(RewindableInputStream);
  // The content of a file snapshot never changes.
  if (_Filetype) _Filetype->setIsStatic(true);
}

Ref<IyRewindableInputStream> CyFileInMemory::CreateRewindableInputStream() {
  const Ref<IyFileInMemory> Self(this);
  const Ref<IyURL> URL = _Filetype ? _Filetype->getURL() : nullptr;
  if (IsProcessMainThread()) return New<CyFileInMemoryRewindableInputStream__MAIN_THREAD__>(Self, URL, _Bytes);
  return New<CyFileInMemoryRewindableInputStream__THREAD_SAFE__>(Self, URL, _Bytes);
}

Ref<IyXMLInputData> CyFileInMemory::CreateXMLInputData() {
  return New<CyXMLInputDataFromRewindableInputStream>(_Filetype, CreateRewindableInputStream());
}

Ref<IyXOMInputTree> CyFileInMemory::CreateXOMInputTree() {
  std::lock_guard<std::mutex> L(_TreeLock);
  if (!_TreeMade) {
    Ref<IyXMLErrs> Errs;
    _XOMInputTree = CreateSnapshotXOMProcessor()->OpenXOMInputTreeFromXMLInputData(CreateXMLInputData(), Errs);
    _XOMInputTreeXMLErrs = Errs;
    _TreeMade = true;
  }
  return _XOMInputTree;
}

Ref<IyXMLErrs> CyFileInMemory::getXOMInputTreeXMLErrs() {
  std::lock_guard<std::mutex> L(_TreeLock);
  return _XOMInputTreeXMLErrs;
}

CyFileInMemoryFileNotFound::CyFileInMemoryFileNotFound(const std::exception& E)
    : _ExceptionMessage(ExceptionMessageW(E)), _GlobalUniqueID(NextSnapshotGlobalUniqueID()) {}

void CyFileInMemoryFileNotFound::Raise() const { throw QuillFileNotFoundException(_ExceptionMessage); }
Ref<IyRewindableInputStream> CyFileInMemoryFileNotFound::CreateRewindableInputStream() { Raise(); }
Ref<IyXMLInputData> CyFileInMemoryFileNotFound::CreateXMLInputData() { Raise(); }
Ref<IyXOMInputTree> CyFileInMemoryFileNotFound::CreateXOMInputTree() { Raise(); }

CyEditorInMemory::CyEditorInMemory(const Ref<IyFiletype>& Filetype,
                                   const Ref<IyRewindableInputStream>& RewindableInputStream)
    : _Filetype(Filetype) {
  _Bytes.Fill(RewindableInputStream);
  // The editor's document goes on changing; this copy of it does not.
  if (_Filetype) _Filetype->setIsStatic(false);
}

Ref<IyRewindableInputStream> CyEditorInMemory::CreateRewindableInputStream() {
  const Ref<IyEditorInMemory> Self(this);
  if (IsProcessMainThread()) return New<CyEditorInMemoryRewindableInputStream__MAIN_THREAD__>(Self, _Bytes);
  return New<CyEditorInMemoryRewindableInputStream__THREAD_SAFE__>(Self, _Bytes);
}

Ref<IyXMLInputData> CyEditorInMemory::CreateXMLInputData() {
  return New<CyXMLInputDataFromRewindableInputStream>(_Filetype, CreateRewindableInputStream());
}

Ref<IyXOMInputTree> CyEditorInMemory::CreateXOMInputTree() {
  std::lock_guard<std::mutex> L(_TreeLock);
  if (!_XOMInputTree) {
    Ref<IyXMLErrs> Errs;
    _XOMInputTree = CreateSnapshotXOMProcessor()->OpenXOMInputTreeFromXMLInputData(CreateXMLInputData(), Errs);
  }
  return _XOMInputTree;
}

// ------------------------------------------------------------ tree processor

void SetSnapshotXOMProcessorFactory(TyXOMProcessorFactory Factory) {
  std::lock_guard<std::mutex> L(GXOMFactoryLock);
  GXOMFactory = std::move(Factory);
}

Ref<IyXOMProcessor> CreateSnapshotXOMProcessor() {
  TyXOMProcessorFactory F;
  {
    std::lock_guard<std::mutex> L(GXOMFactoryLock);
    F = GXOMFactory;
  }
  if (F) return F();
  return New<CyMS6XOMProcessor>();
}

// ------------------------------------------------------------ loaders

bool OpenXMLInputDataFromFiles(const Ref<IyURL>& URL, bool WithoutContent, Ref<IyXMLInputData>& XMLInputData) {
  const Ref<IxOpenDocuments> Files = OpenDocumentsInstance();
  if (!Files) return false;
  return WithoutContent ? Files->OpenXMLInputDataWithoutContent(URL, XMLInputData)
                        : Files->OpenXMLInputData(URL, XMLInputData);
}

bool OpenXOMInputTreeFromFiles(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree) {
  const Ref<IxOpenDocuments> Files = OpenDocumentsInstance();
  if (!Files) return false;
  return Files->OpenXOMInputTree(URL, XOMInputTree);
}

void LoadFileInMemoryFromFileSystems(const Ref<IyURL>& URL, Ref<IyFileInMemory>& FileInMemory) {
  try {
    FileInMemory = Load(URL, URL);
  } catch (const CyXYZ30StoppedException&) {
    // A cancelled run says nothing about the URL.
    throw;
  } catch (const std::exception& E) {
    FileInMemory = New<CyFileInMemoryFileNotFound>(E);
  }
}

bool LoadFileInMemoryFromFrameworks(const Ref<IyURL>& URL, Ref<IyFileInMemory>& FileInMemory) {
  try {
    FileInMemory = Load(URL, FrameworkURLOf(URL));
    return true;
  } catch (const CyXYZ30StoppedException&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

Ref<IyURL> FrameworkURLOf(const Ref<IyURL>& URL) {
  String Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment;
  CyURLSyntax::Split(URL->getToStr(), Protocol, User, Password, Host, Port, Folders, Name, Ext, Query, Fragment);
  String HostAndPort = Host;
  if (!Port.empty()) HostAndPort += u":" + Port;
  return New<CyURL>(AppFrameworksURL(false) + CyRFC2396::Escape(HostAndPort) + Folders + Name + Ext);
}
