#include "System/ObjectCrusher_y.h"

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cerrno>

#include "System/WorkerPool_y.h"
#include "System/XYZ30_y.h"

namespace {
// The niceness of a thread that releases memory aside: below the main
// thread, like the background runs whose leftovers it mostly frees.
constexpr int ReleaseAsideNiceness = 10;
}  // namespace

CyObjectCrusher::CyObjectCrusher(std::chrono::milliseconds QuietPeriod) : _QuietPeriod(QuietPeriod) {
  _Thread = std::thread([this] { ThreadExecute(); });
}

CyObjectCrusher::~CyObjectCrusher() {
  {
    std::lock_guard<std::mutex> G(_CriticalSection);
    _Stop = true;
  }
  _Event.notify_all();
  if (_Thread.joinable()) _Thread.join();
  // Whatever still waits goes with the crusher, on this thread, one object
  // at a time and outside the lock.
  for (;;) {
    Ref<IxObject> Item;
    {
      std::lock_guard<std::mutex> G(_CriticalSection);
      if (_List.empty()) break;
      Item = std::move(_List.front());
      _List.pop_front();
    }
  }
}

void CyObjectCrusher::CrushLater(const Ref<IxObject>& Item) {
  if (!Item) return;
  {
    std::lock_guard<std::mutex> G(_CriticalSection);
    _List.push_back(Item);
    _WorkArrived = true;
  }
  _Event.notify_all();
}

Int64 CyObjectCrusher::getWaitingCount() {
  std::lock_guard<std::mutex> G(_CriticalSection);
  return static_cast<Int64>(_List.size());
}

void CyObjectCrusher::ThreadExecute() {
  std::unique_lock<std::mutex> G(_CriticalSection);
  for (;;) {
    _Event.wait(G, [this] { return _Stop || _WorkArrived; });
    if (_Stop) return;
    _WorkArrived = false;
    // The quiet period: every new arrival starts it again.
    for (;;) {
      const bool Woken = _Event.wait_for(G, _QuietPeriod, [this] { return _Stop || _WorkArrived; });
      if (_Stop) return;
      if (!Woken) break;
      _WorkArrived = false;
    }
    while (!_List.empty()) {
      Ref<IxObject> Item = std::move(_List.front());
      _List.pop_front();
      G.unlock();
      Item = nullptr;
      G.lock();
      if (_Stop) return;
    }
  }
}

namespace {

std::mutex& CrusherLock() {
  static std::mutex M;
  return M;
}

Ref<IyObjectCrusher>& CrusherSlot() {
  // The worker pool is made first, so that at process end it outlives a
  // crusher that was never stopped (what the crusher releases may use it).
  static const bool PoolFirst [[maybe_unused]] = (WorkerPoolThreadCount(), true);
  static Ref<IyObjectCrusher> Slot;
  return Slot;
}

}  // namespace

Ref<IyObjectCrusher> ObjectCrusher() {
  std::lock_guard<std::mutex> G(CrusherLock());
  Ref<IyObjectCrusher>& Slot = CrusherSlot();
  if (!Slot) Slot = New<CyObjectCrusher>();
  return Slot;
}

namespace {
std::atomic<Int64> GReleasesUnderWay{0};
}  // namespace

void StartObjectCrusher() {
  // Freed small blocks are merged with their neighbours as they are freed,
  // not kept in the C library's fast lists: a large tree freed aside
  // (ReleaseAside) would otherwise leave millions of them to be merged by
  // the next large allocation of the thread that made the tree, the middle
  // of the next background run; merged at the free, the releasing thread
  // pays for it. Small allocations keep their per-thread cache.
  mallopt(M_MXFAST, 0);
  ObjectCrusher();
}

void StopObjectCrusher() noexcept {
  // Releases under way finish first: what they free may need the services
  // that shut down after the crusher.
  for (Int64 N = GReleasesUnderWay.load(); N != 0; N = GReleasesUnderWay.load()) GReleasesUnderWay.wait(N);
  Ref<IyObjectCrusher> Old;
  {
    std::lock_guard<std::mutex> G(CrusherLock());
    Old = std::move(CrusherSlot());
  }
  // The last reference joins the thread and releases what waits.
}

namespace {
// The releases handed aside, run one after another by one thread at low
// priority. The thread is made at the first release and then waits for the
// next: a stopped run on its way out only queues its tree, where making a
// thread for each release (its stack mapped, the new thread scheduled and
// lowered) kept that run from leaving for up to milliseconds on a busy
// processor. Never freed, so that the thread still finds it while the
// process exits.
struct TyReleaseQueue {
  std::mutex Lock;
  std::condition_variable Arrived;
  // Each release with the moment it was handed.
  std::deque<std::pair<std::chrono::steady_clock::time_point, std::function<void()>>> Work;
  bool Started = false;
};

// How long a release waits after it was handed before it begins. The
// thread that hands one (a stopped run on its way out) still frees and
// allocates its own smaller structures for a millisecond or two, in the
// heap where the release frees: begun at once, the two take the heap's lock
// from each other at every block and the way out took up to 20 ms instead.
// A finished run's tree is handed before its errors are converted on the
// worker and shown on the main thread (some milliseconds for 1,000 errors):
// begun after 5 ms, the release took the processor from the display, 5.1
// against 3.3 ms on one processor.
constexpr std::chrono::milliseconds ReleaseStartDelay{20};
// A release that took this long freed a large structure (a whole
// document's tree or lines): its blocks, freed one by one, stay resident in
// the C library's heaps until reused, and are given back to the system after
// it (a DTD-bound 100 MiB document's validation tree: 1.1 GB resident after
// the validation otherwise; a trim costs milliseconds). Time alone does not
// tell a large release (on a loaded machine a small one is slow too): the
// trim follows only where the heaps then hold LargeReleaseFree or more free,
// since a trim gives back every free page, also those of a structure of a
// few megabytes that another thread is building again in that memory.
constexpr std::chrono::milliseconds LargeReleaseTime{20};
constexpr size_t LargeReleaseFree = size_t(256) << 20;
TyReleaseQueue& ReleaseQueue() {
  static TyReleaseQueue* const Q = new TyReleaseQueue();
  return *Q;
}

void RunReleases(TyReleaseQueue& Q) {
  const auto Self = static_cast<id_t>(CyXYZ30::CurrentThreadID());
  errno = 0;
  const int Own = getpriority(PRIO_PROCESS, Self);
  if (errno == 0 && Own < ReleaseAsideNiceness) setpriority(PRIO_PROCESS, Self, ReleaseAsideNiceness);
  std::unique_lock<std::mutex> L(Q.Lock);
  for (;;) {
    Q.Arrived.wait(L, [&] { return !Q.Work.empty(); });
    const auto Handed = Q.Work.front().first;
    std::function<void()> Release = std::move(Q.Work.front().second);
    Q.Work.pop_front();
    L.unlock();
    // The thread that handed the release goes on first, to its end.
    std::this_thread::sleep_until(Handed + ReleaseStartDelay);
    const auto Start = std::chrono::steady_clock::now();
    Release();
    Release = nullptr;
    if (std::chrono::steady_clock::now() - Start >= LargeReleaseTime && mallinfo2().fordblks >= LargeReleaseFree)
      malloc_trim(0);
    --GReleasesUnderWay;
    GReleasesUnderWay.notify_all();
    L.lock();
  }
}
}  // namespace

void ReleaseAside(std::function<void()> Release) noexcept {
  ++GReleasesUnderWay;
  TyReleaseQueue& Q = ReleaseQueue();
  bool Queued = false;
  try {
    std::lock_guard<std::mutex> L(Q.Lock);
    if (!Q.Started) {
      // Detached: the queue's thread serves the whole process; a shut-down
      // waits for the releases under way (WaitForReleasesAside), not for it.
      std::thread([&Q] { RunReleases(Q); }).detach();
      Q.Started = true;
    }
    Q.Work.emplace_back(std::chrono::steady_clock::now(), std::move(Release));
    Queued = true;
  } catch (const std::system_error&) {
    // No thread: the release runs here, below.
  } catch (const std::bad_alloc&) {
    // No room in the queue: the release runs here, below.
  }
  if (Queued) {
    Q.Arrived.notify_one();
    return;
  }
  // No thread could be made or the queue could not grow: released here.
  Release();
  --GReleasesUnderWay;
  GReleasesUnderWay.notify_all();
}

Int64 ReleasesUnderWay() noexcept { return GReleasesUnderWay.load(); }

void WaitForReleasesAside(std::chrono::milliseconds Most, const std::function<void()>& Poll) {
  const auto Until = std::chrono::steady_clock::now() + Most;
  while (GReleasesUnderWay.load() > 0 && std::chrono::steady_clock::now() < Until) {
    if (Poll) Poll();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
