// The editor's costs on the text store's 100 MB document beside a 100 KB
// one made the same way, with and without word wrap: scrolling to the last
// page and back, and 1,000 position mappings around the caret (both must
// follow the distance to the anchor, not the document's size); and a
// worker's snapshot of an unfocused editor beside encoding the same lines
// to UTF-8 with the codec.
#include <benchmark/benchmark.h>

#include <thread>

#include "BenchInputs.h"
#include "BenchRecordingDevice.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Editor/Editor_xT.h"
#include "Editor/LineMapper_y.h"
#include "Editor/WrapValues_y.h"
#include "EditorBenchSupport.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Recording_y.h"
#include "System/Utf_y.h"
#include "Text/Codecs_y.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/XMLInputData_y.h"

namespace {

using TyDevice = TyEditorBenchDevice;

String Document(bool Big) { return EditorBenchDocument(Big); }

Ref<TxEditor> MakeEditor(bool Big, bool Wrap) {
  ReleaseDroppedDocuments();
  const Ref<TxEditor> E = New<TxEditor>();
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyDevice>()));
  C->getFont()->setHeight(-16);
  E->AttachCanvas(C, false, nullptr);
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Document(Big));
  E->setClientSize(800, 600);
  E->setCharMetrics(20, 8);
  if (Wrap) E->setTextOptions(TextOptionBit(TxTextOption::toTextWrap));
  return E;
}

// Arg 0: the 100 KB document, 1: the 100 MB one; arg 1: word wrap.
void BM_ScrollToLastPageAndBack(benchmark::State& State) {
  const Ref<TxEditor> E = MakeEditor(State.range(0) != 0, State.range(1) != 0);
  const Int64 Count = E->getMarkupDocument()->getTextList()->getCount();
  for (auto _ : State) {
    E->ScrollToLastPage();
    E->setFirstFullyVisibleLineRow(MakeLineRow(1, 0));
  }
  E->ScrollToLastPage();
  if (LineOf(E->getLastFullyVisibleLineRow()) != Count) State.SkipWithError("the last page is not shown");
}
BENCHMARK(BM_ScrollToLastPageAndBack)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_ThousandMappingsAroundTheCaret(benchmark::State& State) {
  const Ref<TxEditor> E = MakeEditor(State.range(0) != 0, State.range(1) != 0);
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  const Integer Middle = D->getLastLine() / 2;
  E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint(1, Middle), false, false, false);
  E->setFirstFullyVisibleLineRow(MakeLineRow(Middle, 0));
  const Ref<IyLineMapper> M = E->getLineMapper();
  Int64 Sum = 0;
  for (auto _ : State)
    for (Integer K = -500; K < 500; ++K) {
      const Integer L = Middle + K;
      const Ref<IyLineRowOffset> LRO = M->MarkupPoint2LineRowOffset(D->CreateMarkupPoint(1 + (K & 3), L));
      const Ref<IyY> Y = M->LineRow2Y(LRO->getLineRow());
      Sum += LineOf(M->Y2LineRow(Y)) - L;
    }
  if (Sum != 0) State.SkipWithError("a mapping did not come back to its line");
}
BENCHMARK(BM_ThousandMappingsAroundTheCaret)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// A worker's snapshot after each edit (a new version each time) beside the
// codec encoding the same lines.
void BM_WorkerSnapshot(benchmark::State& State) {
  const Ref<TxEditor> E = MakeEditor(true, false);
  Int64 Bytes = 0;
  for (auto _ : State) {
    State.PauseTiming();
    E->getMarkupSelection()->setText(u"x");
    State.ResumeTiming();
    std::thread W([&] {
      const Ref<IyRewindableInputStream> S = E->CreateXMLInputData()->OpenRewindableInputStream();
      static char Buffer[1 << 16];
      for (Int64 N; (N = S->Read(Buffer, sizeof Buffer)) > 0;) Bytes += N;
    });
    W.join();
  }
  if (Bytes == 0) State.SkipWithError("the snapshot is empty");
}
BENCHMARK(BM_WorkerSnapshot)->Unit(benchmark::kMillisecond);

void BM_WorkerSnapshotReferenceCodec(benchmark::State& State) {
  const Ref<TxEditor> E = MakeEditor(true, false);
  const Ref<IxTextListRD> T = E->getMarkupDocument()->getTextList();
  Int64 Bytes = 0;
  for (auto _ : State) {
    std::thread W([&] {
      AnsiString Out;
      for (Integer L = 1; L <= T->getCount(); ++L) {
        Out += CharToUTF8(T->getItems(L)->TextUTF16.getAsView());
        Out += "\r\n";
      }
      Bytes += static_cast<Int64>(Out.size());
    });
    W.join();
  }
  if (Bytes == 0) State.SkipWithError("nothing encoded");
}
BENCHMARK(BM_WorkerSnapshotReferenceCodec)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
