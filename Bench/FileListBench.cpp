// The file list (TyFileSystemListExplorer) over a folder of 100,000 files
// that the program makes once in the temporary folder (a third ASCII names,
// a third Japanese names, a third names of 200 characters), in Details view
// on a 640 x 400 memory surface:
// - FileListOpenAndPaint: a new list opens the folder and paints once;
// - FileListRefreshAndPaint: an open list refreshes the unchanged folder
//   and paints once.
// The reference of both is a bare readdir + fstatat loop over the same
// folder (names, sizes, times and kinds, what the list shows). Both sides
// are timed in turn on the thread's processor time (TimeInTurn); the
// counter "ratio" is ours over the reference (the aim: within 4). Memory:
// both sides allocate afresh in every call (the reference its name list).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "Dialogs/FileSystemListExplorer_y.h"
#include "GuiBenchMain.h"
#include "IO/PathSyntax_y.h"
#include "System/Utf_y.h"
#include "Windows/Form_y.h"

namespace {

constexpr Integer FileListWidth = 640, FileListHeight = 400;

// The folder, made on first use and removed at the end of the program.
const std::string& FileListFolder() {
  static const std::string Folder = [] {
    char T[] = "/tmp/tavrix-filelist-bench-XXXXXX";
    if (!::mkdtemp(T)) std::abort();
    const std::string F = T;
    for (int I = 0; I < 100000; ++I) {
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
    std::atexit([] { (void)!std::system(("rm -rf '" + FileListFolder() + "'").c_str()); });
    return F;
  }();
  return Folder;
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

String FileListURL() { return CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(FileListFolder() + "/")); }

void FileListOpenAndPaint(benchmark::State& State) {
  const String URL = FileListURL();
  TyFileListSurface Surface;
  Integer Items = 0;
  BenchInputs::TimeInTurn(
      State, "ratio", 1,
      [&] {
        TyFileListForm F;
        F.List->Open(URL);
        F.Paint(Surface.DC);
        Items = F.List->getCount();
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

}  // namespace

BENCHMARK(FileListOpenAndPaint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FileListRefreshAndPaint)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
