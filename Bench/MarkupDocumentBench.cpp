// The markup document's edits beside their references in one run: typing
// one character in the middle of a 1,000-line and of a 3.4-million-line
// document (the time must not grow with the document), undo and redo of it,
// and replacing every line in one edit plus its undo beside loading the same
// file. The file (about 100 MB: dense markup, non-ASCII text and some long
// lines) is made at run time from a fixed seed.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include "BenchMain.h"

#include <fstream>
#include <random>
#include <string>

#include "BenchReleases.h"
#include "IO/PathSyntax_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "System/Startup_y.h"
#include "System/Utf_y.h"
#include "System/WorkerPool_y.h"

namespace {

constexpr Int64 BigLines = 3400000;

std::string MakeText(Int64 Lines) {
  std::mt19937 R(17);
  std::string S;
  S.reserve(static_cast<size_t>(Lines) * 31);
  for (Int64 L = 0; L < Lines; ++L) {
    switch (R() % 8) {
      case 0:
        S += "  <p xml:lang=\"de\">Gr\xC3\xBC\xC3\x9F"
             "e \xE2\x82\xAC" +
             std::to_string(R() % 1000) + "</p>";
        break;
      case 1:
        if (R() % 64 == 0) {
          S += std::string(2000 + R() % 2000, 'x');
          break;
        }
        [[fallthrough]];
      default:
        S += "  <item id=\"" + std::to_string(R() % 100000) + "\" n=\"a\"/>";
    }
    if (L + 1 < Lines) S += "\n";
  }
  return S;
}

struct TyFile {
  std::string Path;
  explicit TyFile(Int64 Lines) {
    char Name[] = "/tmp/tavrix-markup-bench-XXXXXX";
    const int F = ::mkstemp(Name);
    ::close(F);
    Path = Name;
    std::ofstream(Path, std::ios::binary) << MakeText(Lines);
  }
  ~TyFile() { ::unlink(Path.c_str()); }
  Ref<IyURL> URL() const { return New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Path))); }
};

// A round's document, loaded once earlier rounds' documents are freed.
Ref<IxMarkupDocument> Load(const TyFile& F) {
  ReleaseDroppedDocuments();
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  String Error;
  if (!D->LoadURL__PARALLEL__(F.URL(), Error, nullptr)) throw Exception(Error);
  return D;
}

struct TyData {
  TyFile Small{1000}, Big{BigLines};
};

TyData& Data() {
  static TyData D;
  return D;
}

const TyFile& FileOf(const benchmark::State& State) { return State.range(0) == 1000 ? Data().Small : Data().Big; }

// One character typed in the middle of the middle line.
void BM_TypeInTheMiddle(benchmark::State& State) {
  const Ref<IxMarkupDocument> D = Load(FileOf(State));
  const Integer L = D->getLastLine() / 2, C = D->getCharCount(L) / 2 + 1;
  const Integer Count = D->getCharCount(L);
  const Ref<IxMarkupSelection> Caret = D->CreateMarkupSelection(C, L, C, L);
  // Every 1,000 characters the caret starts again at the middle of the next
  // line, so the typed line stays of the same length in both documents.
  Integer Typed = 0, Line = L;
  for (auto _ : State) {
    Caret->setText(u"x");
    if (++Typed % 1000 == 0) {
      ++Line;
      const Integer M = D->getCharCount(Line) / 2 + 1;
      Caret->MoveTo(D->CreateMarkupPoint(M, Line), D->CreateMarkupPoint(M, Line));
    }
  }
  const Integer First = std::min<Integer>(Typed, 1000);
  if (D->getCharCount(L) != Count + First ||
      D->getText(D->CreateMarkupPoint(C, L), D->CreateMarkupPoint(C + First, L)) !=
          String(static_cast<size_t>(First), u'x'))
    State.SkipWithError("the typed text is not there");
}
BENCHMARK(BM_TypeInTheMiddle)->Arg(1000)->Arg(BigLines)->Unit(benchmark::kMicrosecond);

// Undo and redo of one typed character.
void BM_UndoRedoTyping(benchmark::State& State) {
  const Ref<IxMarkupDocument> D = Load(FileOf(State));
  const Integer L = D->getLastLine() / 2, C = D->getCharCount(L) / 2 + 1;
  const Ref<IxMarkupSelection> Caret = D->CreateMarkupSelection(C, L, C, L);
  Caret->setText(u"x");
  for (auto _ : State) {
    Caret->Undo(false);
    Caret->Redo(false);
  }
  if (D->getText(D->CreateMarkupPoint(C, L), D->CreateMarkupPoint(C + 1, L)) != u"x" || D->getIsDirty() != true)
    State.SkipWithError("undo and redo did not come back to the typed text");
}
BENCHMARK(BM_UndoRedoTyping)->Arg(1000)->Arg(BigLines)->Unit(benchmark::kMicrosecond);

// The reference of the replacement: loading the same file.
void BM_LoadURL(benchmark::State& State) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IyURL> URL = Data().Big.URL();
  for (auto _ : State) {
    String Error;
    if (!D->LoadURL__PARALLEL__(URL, Error, nullptr)) State.SkipWithError("load failed");
  }
  if (D->getLastLine() != BigLines) State.SkipWithError("wrong line count");
}
BENCHMARK(BM_LoadURL)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every line replaced by other lines in one edit, then undone.
void BM_ReplaceAllAndUndo(benchmark::State& State) {
  const Ref<IxMarkupDocument> D = Load(Data().Big);
  const Ref<IxMarkupSelection> S = D->CreateMarkupSelection();
  for (auto _ : State) {
    State.PauseTiming();
    const Ref<TxTextList> New = ::New<TxTextList>();
    New->InsertAtEnd(D->getTextList(), 1, D->getLastLine());
    for (Int64 L = 1; L <= New->getCount(); ++L) New->getItems(static_cast<Integer>(L))->TextUTF16.Replace(u"<r/>");
    State.ResumeTiming();
    D->setTextInterval(D->getBeginOfDocument(), D->getEndOfDocument(), Ref<IxTextListRD>(New));
    S->Undo(false);
  }
  if (D->getLastLine() != BigLines || D->getIsDirty()) State.SkipWithError("the undo did not restore the document");
}
BENCHMARK(BM_ReplaceAllAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

TAVRIX_BENCH_MAIN()
