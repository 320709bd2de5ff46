// The text store on 100 MB of generated XML (seeded; mostly ASCII markup,
// some Latin, Cyrillic, CJK and emoji text, now and then one long line),
// written to a temporary file at start:
// - loading into a text list on 1, 2 and 4 workers beside reading the same
//   file into fresh memory with read (page cache warm);
// - memory after loading: record size, UTF-16 text, resident growth, and
//   the peak during the load above the resident size after it;
// - saving the loaded text as UTF-8 beside writing the same bytes with write
//   from fresh memory;
// - releasing a loaded list on the calling thread (handed to the crusher)
//   beside releasing it there and then.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../Tests/Support/PosixFileSystem.h"
#include "BenchInputs.h"
#include "BenchReleases.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/TextList_xT.h"

namespace {

// A folder of this run's own, so that nothing else that cleans the usual
// temporary folder takes the document away between rounds.
std::string TempPath(const char* Name) {
  static const std::string Folder = [] {
    char Template[] = "/var/tmp/tavrix-textstore-bench-XXXXXX";
    const char* F = mkdtemp(Template);
    return std::string(F ? F : "/var/tmp");
  }();
  return Folder + "/" + Name;
}

// Generates the document into the file once; answers its size.
Int64 DocumentFile() {
  static const Int64 Size = [] {
    std::ofstream Out(TempPath("doc.xml"), std::ios::binary | std::ios::trunc);
    size_t Total = 0;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) {
      Out << Chunk;
      Total += Chunk.size();
    });
    return static_cast<Int64>(Total);
  }();
  return Size;
}

Ref<TyPosixFileSystem>& FileSystem() {
  static Ref<TyPosixFileSystem> FS = [] {
    // No backup copy: the save is measured against one write of the bytes.
    Ref<TyPosixFileSystem> R = New<TyPosixFileSystem>(false);
    FileSystems()->setFileSystems(u"file:///", Ref<IyFileSystem>(R));
    return R;
  }();
  return FS;
}

Ref<IyURL> URLOf(const std::string& Path) { return New<CyURL>(UTF8ToChar("file://" + Path)); }

// The document's file, made first if no benchmark of the run made it yet
// (the rounds run in a random order).
Ref<TxTextList> Load(String* NLOut = nullptr) {
  DocumentFile();
  FileSystem();
  Ref<TxTextList> L = New<TxTextList>();
  bool BOM = false, Fixed = false;
  Ref<IyEncoding> Encoding;
  String MIME, NL;
  L->LoadFromURL__PARALLEL__(URLOf(TempPath("doc.xml")), nullptr, BOM, Encoding, Fixed, MIME, NL);
  if (NLOut) *NLOut = NL;
  return L;
}

// Releases now, outside the measured time.
void ReleaseNow(Ref<TxTextList>& L) {
  L = nullptr;
  ReleaseDroppedDocuments();
}

Int64 ResidentBytes() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return Int64(Resident) * sysconf(_SC_PAGESIZE);
}

// The highest resident size since the last reset (VmHWM); a reset sets it
// to the resident size now, so a peak can be measured round by round.
Int64 ResetPeakResident() {
  if (FILE* F = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", F);
    std::fclose(F);
  }
  return ResidentBytes();
}

Int64 PeakResidentSinceReset() {
  Int64 KB = 0;
  if (FILE* F = std::fopen("/proc/self/status", "r")) {
    char Line[256];
    while (std::fgets(Line, sizeof Line, F))
      if (std::strncmp(Line, "VmHWM:", 6) == 0) KB = std::atoll(Line + 6);
    std::fclose(F);
  }
  return KB * 1024;
}

// The memory of one load: resident growth beside the UTF-16 text and the
// records it holds, and the peak during the load above the resident size
// after it (the bytes read and not yet released).
void BM_MemoryAfterLoading(benchmark::State& State) {
  const Int64 FileSize = DocumentFile();
  SetParallelWorkerCount(4);
  for (auto _ : State) {
    const Int64 Before = ResetPeakResident();
    Ref<TxTextList> L = Load();
    const Int64 After = ResidentBytes();
    const Int64 Peak = std::max(PeakResidentSinceReset(), After);
    Int64 TextBytes = 0;
    for (Integer I = 1; I <= L->getCount(); ++I) TextBytes += 2 * Int64(L->getItems(I)->TextUTF16.Count);
    const double Ideal = double(TextBytes) + double(L->getCount()) * sizeof(TxItem);
    State.counters["file_MB"] = double(FileSize) / 1e6;
    State.counters["lines"] = double(L->getCount());
    State.counters["record_bytes"] = double(sizeof(TxItem));
    State.counters["utf16_MB"] = double(TextBytes) / 1e6;
    State.counters["records_MB"] = double(L->getCount()) * sizeof(TxItem) / 1e6;
    State.counters["resident_growth_MB"] = double(After - Before) / 1e6;
    State.counters["growth_over_ideal"] = double(After - Before) / Ideal;
    State.counters["peak_over_after_MB"] = double(Peak - After) / 1e6;
    State.PauseTiming();
    ReleaseNow(L);
    State.ResumeTiming();
  }
  SetParallelWorkerCount(0);
}
BENCHMARK(BM_MemoryAfterLoading)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reference of the load: reading the file into fresh memory, as the
// load does (a buffer reused round after round would skip the page faults
// that the load pays).
void BM_ReadReference(benchmark::State& State) {
  const Int64 Size = DocumentFile();
  for (auto _ : State)
    if (BenchInputs::ReadIntoFreshBuffer(TempPath("doc.xml"), Size) != Size) State.SkipWithError("short read");
  State.SetBytesProcessed(State.iterations() * Size);
}
BENCHMARK(BM_ReadReference)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadIntoTextList(benchmark::State& State) {
  const Int64 Size = DocumentFile();
  SetParallelWorkerCount(static_cast<Integer>(State.range(0)));
  for (auto _ : State) {
    Ref<TxTextList> L = Load();
    State.PauseTiming();
    if (L->getCount() < 1000000) State.SkipWithError("too few lines");
    ReleaseNow(L);
    State.ResumeTiming();
  }
  SetParallelWorkerCount(0);
  State.SetBytesProcessed(State.iterations() * Size);
}
BENCHMARK(BM_LoadIntoTextList)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference of the save: the same bytes put into fresh memory (as the
// save encodes into memory of its own) and written with write.
void BM_WriteReference(benchmark::State& State) {
  const Int64 Size = DocumentFile();
  std::ifstream In(TempPath("doc.xml"), std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  for (auto _ : State) {
    std::unique_ptr<char[]> Buffer(new char[static_cast<size_t>(Size)]);
    std::memcpy(Buffer.get(), Bytes.data(), static_cast<size_t>(Size));
    const int Fd = open(TempPath("ref.xml").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Int64 Done = 0;
    while (Done < Size) {
      const ssize_t N = write(Fd, Buffer.get() + Done, static_cast<size_t>(Size - Done));
      if (N <= 0) break;
      Done += N;
    }
    close(Fd);
    if (Done != Size) State.SkipWithError("short write");
  }
  State.SetBytesProcessed(State.iterations() * Size);
}
BENCHMARK(BM_WriteReference)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveAsUTF8(benchmark::State& State) {
  const Int64 Size = DocumentFile();
  String NL;
  Ref<TxTextList> L = Load(&NL);
  for (auto _ : State) L->SaveToURL(URLOf(TempPath("saved.xml")), false, UTF8Encoding(), NL);
  std::ifstream A(TempPath("doc.xml"), std::ios::binary), B(TempPath("saved.xml"), std::ios::binary);
  const bool Same = std::equal(std::istreambuf_iterator<char>(A), std::istreambuf_iterator<char>(),
                               std::istreambuf_iterator<char>(B), std::istreambuf_iterator<char>());
  if (!Same) State.SkipWithError("the saved file differs");
  ReleaseNow(L);
  State.SetBytesProcessed(State.iterations() * Size);
}
BENCHMARK(BM_SaveAsUTF8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: the list goes to the crusher (what the program does); arg 1: the
// texts are released on this thread.
void BM_ReleaseLoadedList(benchmark::State& State) {
  SetParallelWorkerCount(4);
  for (auto _ : State) {
    State.PauseTiming();
    Ref<TxTextList> L = Load();
    Ref<IxTextItems> Items = L->getTextItems();
    State.ResumeTiming();
    if (State.range(0) == 1) Items->Clear();
    L = nullptr;
    Items = nullptr;
    State.PauseTiming();
    ReleaseDroppedDocuments();
    State.ResumeTiming();
  }
  SetParallelWorkerCount(0);
}
BENCHMARK(BM_ReleaseLoadedList)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRIX_BENCH_MAIN()
