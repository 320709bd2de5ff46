// Reading a file through the file-system registry beside plain read(2) of
// the same bytes, and listing a folder through the shell namespace beside
// readdir of the same folder. The inputs are made at run time (seeded).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "BenchMain.h"

#include <random>
#include <string>
#include <vector>

#include "IO/FileSystemShell_y.h"
#include "IO/PathSyntax_y.h"
#include "System/Utf_y.h"

namespace {
// Owns the folder on disk: the constructor fills it with one 32 MB file and a subfolder of 2,000
// empty files, and the destructor removes them again.
struct Fixture {
  std::string Folder, File;
  Ref<IyURL> FileURL, FolderURL;
  Fixture() {
    // mkdtemp replaces the six X characters in place, so Folder holds the real name afterwards and
    // the other paths must be built after the call.
    Folder = "/tmp/tavrix-bench-XXXXXX";
    ::mkdtemp(Folder.data());
    File = Folder + "/big.xml";
    std::mt19937 R(42);
    std::string Bytes(32 << 20, '\0');
    // The fixed seed gives the same letters from a to z in every run.
    for (char& C : Bytes) C = static_cast<char>('a' + R() % 26);
    int F = ::open(File.c_str(), O_WRONLY | O_CREAT, 0644);
    (void)!::write(F, Bytes.data(), Bytes.size());
    ::close(F);
    ::mkdir((Folder + "/list").c_str(), 0755);
    for (int I = 0; I < 2000; ++I) {
      int G = ::open((Folder + "/list/entry" + std::to_string(I) + ".xml").c_str(), O_WRONLY | O_CREAT, 0644);
      ::close(G);
    }
    FileURL = New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(File)));
    FolderURL = New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Folder + "/list/")));
  }
  // rmdir removes only empty folders, so the entries go before their folder and the top folder
  // goes last. The count of 2,000 must match the constructor's loop.
  ~Fixture() {
    for (int I = 0; I < 2000; ++I) ::unlink((Folder + "/list/entry" + std::to_string(I) + ".xml").c_str());
    ::rmdir((Folder + "/list").c_str());
    ::unlink(File.c_str());
    ::rmdir(Folder.c_str());
  }
};

// Built on first use and shared by all four benchmarks; destroyed at program exit.
Fixture& Data() {
  static Fixture F;
  return F;
}

void BM_ReadThroughRegistry(benchmark::State& State) {
  std::vector<char> Buffer(1 << 20);
  Int64 Total = 0;
  for (auto _ : State) {
    Ref<IyInputStream> In = FileSystems()->OpenInputStream(Data().FileURL);
    // Total starts again in each round, so after the loop it holds the size of one read, 32 << 20
    // = 33,554,432 bytes, and is multiplied by the iterations below.
    Total = 0;
    while (Int64 N = In->Read(Buffer.data(), static_cast<Int64>(Buffer.size()))) Total += N;
  }
  if (Total != 32 << 20) State.SkipWithError("wrong size");
  State.SetBytesProcessed(State.iterations() * Total);
}
BENCHMARK(BM_ReadThroughRegistry);

void BM_ReadPlain(benchmark::State& State) {
  std::vector<char> Buffer(1 << 20);
  Int64 Total = 0;
  for (auto _ : State) {
    int F = ::open(Data().File.c_str(), O_RDONLY);
    Total = 0;
    while (ssize_t N = ::read(F, Buffer.data(), Buffer.size())) Total += N;
    ::close(F);
  }
  State.SetBytesProcessed(State.iterations() * Total);
}
BENCHMARK(BM_ReadPlain);

void BM_ListThroughShell(benchmark::State& State) {
  int Count = 0;
  for (auto _ : State) {
    Count = 0;
    for (Ref<IyFileSystemIterator> It = FileSystems()->URLToID(Data().FolderURL)->OpenIterator(u""); !It->getIsDone();
         It->Next())
      ++Count;
  }
  if (Count != 2000) State.SkipWithError("wrong count");
  State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_ListThroughShell);

void BM_ListPlain(benchmark::State& State) {
  int Count = 0;
  for (auto _ : State) {
    Count = 0;
    DIR* D = ::opendir((Data().Folder + "/list").c_str());
    while (dirent* E = ::readdir(D)) {
      struct stat St;
      // The test on the first character drops the "." and ".." entries. The lstat fetches each
      // file's attributes, so a round costs 2,000 such calls on top of readdir.
      if (E->d_name[0] != '.' && ::lstat((Data().Folder + "/list/" + E->d_name).c_str(), &St) == 0) ++Count;
    }
    ::closedir(D);
  }
  State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK(BM_ListPlain);
}  // namespace

TAVRIX_BENCH_MAIN()
