// The file list (TyFileSystemListExplorer) over folders of files that the
// program makes once in the temporary folder (a third ASCII names, a third
// Japanese names, a third names of 200 characters), in Details view on a
// 640 x 400 memory surface:
// - FileListOpenAndPaint: a new list opens the folder of 100,000 files and
//   paints once;
// - FileListRefreshAndPaint: an open list refreshes the unchanged folder
//   and paints once.
//   The reference of both is a bare readdir + fstatat loop over the same
//   folder (names, sizes, times and kinds, what the list shows). Both sides
//   are timed in turn on the thread's processor time (TimeInTurn); the
//   counter "ratio" is ours over the reference (the aim: within 4). Memory:
//   both sides allocate afresh in every call (the reference its name list).
// - FileListPageDown: Page Down from the first row to the last, a paint
//   after each key, in the folder of 100,000 files and in one of 100 files
//   (walked again until it gave as many pages); "ratio" is the 99th
//   percentile of one key and its paint in the large folder over that in
//   the small one (the aim: within 1.5). Both lists are open and painted
//   once before (warm memory on both sides).
// - FileListSelectAllDrag and FileListRemoveSelected: select all and
//   collect the drag data of the selection, and remove the selected items,
//   in the folder of 100,000 files and in one of 10,000; "ratio" is the
//   large folder's time over the small one's (the aim: within 15, where a
//   linear cost gives 10), the small one's the median of five runs
//   interleaved with the large one. Each list is opened afresh, untimed,
//   before its run, and the releases a run hands to the release thread end
//   before the next run begins. FileListOpenAndPaint waits for the closed
//   list's release inside our time.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchInputs.h"
#include "Controls/ClipData_y.h"
#include "Controls/Form_y.h"
#include "Dialogs/FileSystemListExplorer_y.h"
#include "GuiBenchMain.h"
#include "IO/PathSyntax_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/Utf_y.h"

namespace {

constexpr Integer FileListWidth = 640, FileListHeight = 400;

// A folder of Count files, made on first use and removed at the end of the
// program.
const std::string& FileListFolder(int Count = 100000) {
  static std::map<int, std::string> Folders;
  auto Found = Folders.find(Count);
  if (Found != Folders.end()) return Found->second;
  char T[] = "/tmp/tavrix-filelist-bench-XXXXXX";
  if (!::mkdtemp(T)) std::abort();
  const std::string F = T;
  for (int I = 0; I < Count; ++I) {
    const std::string N = std::to_string(I);
    std::string Name;
    if (I % 3 == 0) Name = "file-" + N + ".xml";
    else if (I % 3 == 1) Name = "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB-" + N + ".txt";
    else Name = std::string(190, 'l') + "-" + N + ".xsd";
    const int Fd = ::open((F + "/" + Name).c_str(), O_CREAT | O_WRONLY, 0600);
    if (Fd >= 0) {
      if (I % 7 == 0) (void)!::write(Fd, "<a/>", 4);
      ::close(Fd);
    }
  }
  if (Folders.empty())
    std::atexit([] {
      for (const auto& [Count, Folder] : Folders) (void)!std::system(("rm -rf '" + Folder + "'").c_str());
    });
  return Folders.emplace(Count, F).first->second;
}

// The reference: every entry's name, size, time and kind.
size_t FileListReadDir(const std::string& Folder) {
  DIR* D = ::opendir(Folder.c_str());
  if (!D) std::abort();
  std::vector<std::string> Names;
  int64_t Bytes = 0;
  struct stat St;
  while (dirent* E = ::readdir(D)) {
    if (E->d_name[0] == '.' && (!E->d_name[1] || (E->d_name[1] == '.' && !E->d_name[2]))) continue;
    if (::fstatat(::dirfd(D), E->d_name, &St, 0) != 0) continue;
    Bytes += St.st_size + (S_ISDIR(St.st_mode) ? 1 : 0) + (St.st_mtime & 1);
    Names.emplace_back(E->d_name);
  }
  ::closedir(D);
  benchmark::DoNotOptimize(Bytes);
  return Names.size();
}

struct TyFileListSurface {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, FileListWidth, FileListHeight);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  ~TyFileListSurface() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

struct TyFileListForm {
  TForm Form{nullptr};
  TyFileSystemListExplorer* List;
  TyFileListForm() {
    Form.SetBounds(0, 0, FileListWidth + 20, FileListHeight + 20);
    List = new TyFileSystemListExplorer(&Form);
    List->SetParent(&Form);
    List->SetBounds(0, 0, FileListWidth, FileListHeight);
    Form.HandleNeeded();
  }
  void Paint(HDC DC) {
    List->getListExplorer()->getListViewExtra()->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
};

// Waits (asleep) until the releases handed to the release thread have
// ended: a closed or emptied list's entries are released there, and nothing
// of one round may run beside the next.
void DrainReleasesAside() {
  while (ReleasesUnderWay() != 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

String FileListURL(int Count = 100000) {
  return CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(FileListFolder(Count) + "/"));
}

void FileListOpenAndPaint(benchmark::State& State) {
  const String URL = FileListURL();
  TyFileListSurface Surface;
  Integer Items = 0;
  BenchInputs::TimeInTurn(
      State, "ratio", 1,
      [&] {
        {
          TyFileListForm F;
          F.List->Open(URL);
          F.Paint(Surface.DC);
          Items = F.List->getCount();
        }
        // The closed list's entries go on the release thread: their release
        // ends inside our time, before the reference runs.
        DrainReleasesAside();
      },
      [&] { benchmark::DoNotOptimize(FileListReadDir(FileListFolder())); });
  State.counters["items"] = static_cast<double>(Items);
}

void FileListRefreshAndPaint(benchmark::State& State) {
  const String URL = FileListURL();
  TyFileListSurface Surface;
  TyFileListForm F;
  F.List->Open(URL);
  BenchInputs::TimeInTurn(
      State, "ratio", 1,
      [&] {
        F.List->RefreshFolder();
        F.Paint(Surface.DC);
      },
      [&] { benchmark::DoNotOptimize(FileListReadDir(FileListFolder())); });
  State.counters["items"] = static_cast<double>(F.List->getCount());
}

// The processor time of each Page Down and its paint, from the first row
// until the focus reached the last one, walked again until there are at
// least MinPages.
std::vector<double> FileListPageDownTimes(int Count, size_t MinPages) {
  TyFileListSurface Surface;
  TyFileListForm F;
  F.List->Open(FileListURL(Count));
  TListViewExtra* X = F.List->getListExplorer()->getListViewExtra();
  std::vector<double> Times;
  while (Times.size() < MinPages) {
    X->Perform(WM_KEYDOWN, VK_HOME, 0);
    F.Paint(Surface.DC);
    TListItem* Last = X->ItemAt(F.List->getCount() - 1);
    while (X->FocusedNode() != Last) {
      const auto T0 = BenchInputs::TyThreadClock::now();
      X->Perform(WM_KEYDOWN, VK_NEXT, 0);
      F.Paint(Surface.DC);
      Times.push_back(std::chrono::duration<double, std::milli>(BenchInputs::TyThreadClock::now() - T0).count());
    }
  }
  return Times;
}

double FileListP99(std::vector<double> Times) {
  std::sort(Times.begin(), Times.end());
  return Times[std::min(Times.size() - 1, Times.size() * 99 / 100)];
}

void FileListPageDown(benchmark::State& State) {
  double Large = 0, Small = 0;
  size_t Pages = 0;
  for (auto _ : State) {
    const std::vector<double> L = FileListPageDownTimes(100000, 1);
    Pages = L.size();
    Large = FileListP99(L);
    Small = FileListP99(FileListPageDownTimes(100, std::min<size_t>(Pages, 2000)));
  }
  State.counters["pages"] = static_cast<double>(Pages);
  State.counters["p99_ms"] = Large;
  State.counters["p99_100_ms"] = Small;
  State.counters["ratio"] = Large / Small;
}

// Ours on Count files: Work on a list opened afresh (untimed) with every
// item; answers its processor time in ms.
template <class F>
double FileListTimeOnFolder(int Count, F Work) {
  double Ms = 0;
  {
    TyFileListForm Form;
    Form.List->Open(FileListURL(Count));
    if (Form.List->getCount() != Count) std::abort();
    const auto T0 = BenchInputs::TyThreadClock::now();
    Work(Form.List);
    Ms = std::chrono::duration<double, std::milli>(BenchInputs::TyThreadClock::now() - T0).count();
  }
  DrainReleasesAside();
  return Ms;
}

// The small folder's time is the median of SmallRuns runs, interleaved
// with the large folder's one (two before it, two after): a single run of
// a few milliseconds varies by a third on a loaded machine.
constexpr int SmallRuns = 5;

template <class F>
void FileListLargeOverSmall(benchmark::State& State, F Work) {
  double Large = 0, Small = 0;
  for (auto _ : State) {
    std::vector<double> Smalls;
    for (int K = 0; K < SmallRuns; ++K) {
      if (K == SmallRuns / 2) Large = FileListTimeOnFolder(100000, Work);
      Smalls.push_back(FileListTimeOnFolder(10000, Work));
    }
    std::sort(Smalls.begin(), Smalls.end());
    Small = Smalls[SmallRuns / 2];
  }
  State.counters["ms_100000"] = Large;
  State.counters["ms_10000"] = Small;
  State.counters["ratio"] = Large / Small;
}

void FileListSelectAllDrag(benchmark::State& State) {
  FileListLargeOverSmall(State, [](TyFileSystemListExplorer* List) {
    List->SelectAll();
    const Ref<IyClipData> Data = New<CyClipData>();
    List->CollectOLEActiveDragDropClipData(0, 0, Data.get());
    if (Data->getURLs().size() != static_cast<size_t>(List->getCount())) std::abort();
  });
}

void FileListRemoveSelected(benchmark::State& State) {
  FileListLargeOverSmall(State, [](TyFileSystemListExplorer* List) {
    List->SelectAll();
    List->getListExplorer()->RemoveSelectedItems();
    if (List->getCount() != 0) std::abort();
  });
}

}  // namespace

BENCHMARK(FileListOpenAndPaint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FileListRefreshAndPaint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FileListPageDown)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FileListSelectAllDrag)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FileListRemoveSelected)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
