// Rebuilding the translated copy: three PO files of 5,000 entries each (the
// do-not-localize texts, a language, the product's do-not-localize texts;
// seeded; half of the language's rows fill untranslated rows of the first) read, merged and
// written in UTF-8 as the localizer does, beside gettext's msgcat merging the
// same three files into one (a process of its own, so real time on both
// sides). Both read the files from disk and write a fresh file each round.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "BenchMain.h"
#include "IO/FileSystem_y.h"
#include "IO/PathSyntax_y.h"
#include "Localization/Localizer_y.h"
#include "System/Utf_y.h"

extern char** environ;

namespace {

std::string Word(std::mt19937& R) {
  static const char* Syllables[] = {"lo", "ka", "mi", "re", "tan", "dus", "ve", "sor", "pli", "xe"};
  std::string W;
  for (int I = 0, N = 2 + static_cast<int>(R() % 3); I < N; ++I) W += Syllables[R() % 10];
  return W;
}

std::string Sentence(std::mt19937& R) {
  std::string S;
  for (int I = 0, N = 3 + static_cast<int>(R() % 8); I < N; ++I) S += (I ? " " : "") + Word(R);
  return S;
}

struct Fixture {
  std::string Folder;
  std::string Files[3];
  Fixture() {
    Folder = "/tmp/tavrix-bench-po-XXXXXX";
    if (!::mkdtemp(Folder.data())) std::abort();
    std::mt19937 R(1994);
    std::vector<std::string> Ids;
    for (int I = 0; I < 12500; ++I) Ids.push_back(Sentence(R) + " " + std::to_string(I));
    const char* Names[3] = {"/IDE - Do Not Localize.po", "/German.po", "/Tavrix - Do Not Localize.po"};
    for (int F = 0; F < 3; ++F) {
      Files[F] = Folder + Names[F];
      std::ofstream Out(Files[F], std::ios::binary);
      Out << "msgid \"\"\r\nmsgstr \"\"\r\n\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n\r\n";
      // The language fills half of the first file's untranslated rows; the
      // last file holds texts of its own (a do-not-localize text the
      // language translated would be a conflict).
      for (int I = 0; I < 5000; ++I) {
        const std::string& Id = Ids[F == 0 ? I : F == 1 ? 2500 + I : 7500 + I];
        Out << "#: Form" << I % 97 << "\r\nmsgid \"" << Id << "\"\r\nmsgstr \"" << (F == 1 ? Sentence(R) : "")
            << "\"\r\n\r\n";
      }
    }
  }
  ~Fixture() {
    for (const std::string& F : Files) ::unlink(F.c_str());
    ::unlink((Folder + "/copy.po").c_str());
    ::unlink((Folder + "/copy.po.tmp").c_str());
    ::unlink((Folder + "/msgcat.po").c_str());
    ::rmdir(Folder.c_str());
  }
};

Fixture& Data() {
  static Fixture F;
  return F;
}

Ref<IyURL> URLOf(const std::string& Path) { return New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Path))); }

void BM_RebuildCopy(benchmark::State& State) {
  auto Localizer = New<CyLocalizer>();
  Integer Rows = 0;
  for (auto _ : State) {
    auto PO = New<CyPO>();
    for (const std::string& F : Data().Files) PO->Insert(URLOf(F));
    Localizer->Translate(UTF8ToCharStrict(Data().Folder + "/copy.po"), PO);
    Rows = PO->getCount();
  }
  if (Rows != 12501) State.SkipWithError("wrong row count");
  State.SetItemsProcessed(State.iterations() * 15000);
}
BENCHMARK(BM_RebuildCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MsgcatReference(benchmark::State& State) {
  const std::string Out = Data().Folder + "/msgcat.po";
  std::vector<std::string> Args{"msgcat", "--use-first", "-o", Out, Data().Files[0], Data().Files[1], Data().Files[2]};
  std::vector<char*> Argv;
  for (std::string& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  for (auto _ : State) {
    pid_t P = 0;
    if (posix_spawnp(&P, "msgcat", nullptr, nullptr, Argv.data(), environ) != 0) {
      State.SkipWithError("msgcat is not installed");
      return;
    }
    int Status = 0;
    ::waitpid(P, &Status, 0);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) State.SkipWithError("msgcat failed");
  }
  State.SetItemsProcessed(State.iterations() * 15000);
}
BENCHMARK(BM_MsgcatReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRIX_BENCH_MAIN()
