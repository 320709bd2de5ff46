// File type detection reads only a document's opening part: the footprint
// of a 100 MB document beside that of a 10 KB document of the same shape
// (the counter "size-ratio" should stay near 1), and the detection of 1,000
// small files beside reading the first 4 KB of each with read(2) (the
// counter "vs-read"). Inputs are made at run time from fixed seeds and
// written to a temporary folder, removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "IO/FileSystemShell_y.h"
#include "IO/PathSyntax_y.h"
#include "XML/Filetype_y.h"

namespace {
using namespace BenchInputs;

struct TyFolder {
  std::string Path;
  TyFolder() {
    RegisterLocalFileSystems();
    Path = "/tmp/tavrix-kinds-bench-XXXXXX";
    ::mkdtemp(Path.data());
  }
  ~TyFolder() {
    std::error_code E;
    std::filesystem::remove_all(Path, E);
  }
  Ref<IyURL> Write(const std::string& Name, const std::string& Bytes) const {
    const std::string File = Path + "/" + Name;
    const int F = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    (void)!::write(F, Bytes.data(), Bytes.size());
    ::close(F);
    return New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(File)));
  }
};
TyFolder& Folder() {
  static TyFolder F;
  return F;
}

Ref<IyFiletype> Detect(const Ref<IyURL>& URL) { return CyFiletypeDetector::DetectInEncodedFull(URL); }

void BM_FootprintLargeBesideSmall(benchmark::State& State) {
  const int Shape = int(State.range(0));
  const std::string Large = MakeDocument(Shape, size_t(100) << 20);
  const std::string Small = MakeDocument(Shape, 10 << 10);
  const Ref<IyURL> LargeURL = Folder().Write(std::string("large-") + ShapeName(Shape) + ".xml", Large);
  const Ref<IyURL> SmallURL = Folder().Write(std::string("small-") + ShapeName(Shape) + ".xml", Small);
  // Both give the same kind: the result is checked once.
  if (Detect(LargeURL)->getAsXML()->getRootElementLocalName() !=
      Detect(SmallURL)->getAsXML()->getRootElementLocalName())
    State.SkipWithError("the two documents differ in kind");
  const auto [Ours, Reference] = TimeInTurn(
      State, "size-ratio", 1, [&] { benchmark::DoNotOptimize(Detect(LargeURL)); },
      [&] { benchmark::DoNotOptimize(Detect(SmallURL)); });
  State.counters["large-ms"] = Ours * 1e3;
  State.counters["small-ms"] = Reference * 1e3;
  State.SetLabel(ShapeName(Shape));
}

void BM_DetectSmallFilesBesideRead(benchmark::State& State) {
  std::vector<Ref<IyURL>> URLs;
  std::vector<std::string> Paths;
  const char* const Heads[] = {"<?xml version='1.0'?>\n<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>",
                               "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='3.0'>",
                               "<!DOCTYPE r SYSTEM 'r.dtd'>\n<r>", "{\"a\": [1, 2, 3]}", "<html><body>"};
  const char* const Extensions[] = {".xsd", ".xsl", ".xml", ".json", ".html"};
  for (int I = 0; I < 1000; ++I) {
    std::string Body = Heads[I % 5];
    while (Body.size() < 3000) Body += "<p class='c'>text " + std::to_string(I) + "</p>\n";
    const std::string Name = "f" + std::to_string(I) + Extensions[I % 5];
    URLs.push_back(Folder().Write(Name, Body));
    Paths.push_back(Folder().Path + "/" + Name);
  }
  if (Detect(URLs[0])->getIDNamespace() != idnXMLSchema || Detect(URLs[3])->getID() != idJSON)
    State.SkipWithError("detection gave the wrong kind");
  std::vector<char> Buffer(4096);
  TimeInTurn(
      State, "vs-read", 1,
      [&] {
        for (const Ref<IyURL>& U : URLs) benchmark::DoNotOptimize(Detect(U));
      },
      [&] {
        for (const std::string& P : Paths) {
          const int F = ::open(P.c_str(), O_RDONLY);
          benchmark::DoNotOptimize(::read(F, Buffer.data(), Buffer.size()));
          ::close(F);
        }
      });
}

void Register() {
  for (int Shape : {int(Catalog), int(Cyrillic), int(OneLine)})
    benchmark::RegisterBenchmark("BM_FootprintLargeBesideSmall", BM_FootprintLargeBesideSmall)
        ->Arg(Shape)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
  benchmark::RegisterBenchmark("BM_DetectSmallFilesBesideRead", BM_DetectSmallFilesBesideRead)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
}
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Register); }
