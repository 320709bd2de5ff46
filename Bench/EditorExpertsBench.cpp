// The editor's experts on the text store's 100 MB document (generated at run
// time, seeded) in the markup document, each beside its reference in one
// run:
// - the thread-safe text stream read to its end (blocks of 10000 lines
//   copied under the read lock, each encoded by itself) beside gathering
//   the same lines into one UTF-16 block and encoding it to UTF-8 in one
//   call of the codec; aim: within 1.5 times;
// - the head information of the last element of the text (the caret in
//   its start tag) beside the XML front's walk to the same head; aim:
//   within 2 times.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchInputs.h"
#include "BenchMain.h"
#include "Markup/EditorRewindableInputStream_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "System/Utf_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront12_y.h"

namespace {

const Ref<IxMarkupDocument>& Document() {
  static Ref<IxMarkupDocument> D;
  if (!D) {
    std::string UTF8;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { UTF8 += Chunk; });
    D = New<TxMarkupDocument>();
    D->LoadText__PARALLEL__(nullptr, false, UTF8ToCharStrict(UTF8));
    D->setNL(u"\n");
    D->setFiletype(New<CyFiletype>(nullptr, false, idXML, false, UTF8Encoding()));
    const Ref<IxTextListRD> L = D->getTextList();
    L->ScanStatesUpTo(static_cast<Integer>(L->getCount()), New<TxXMLParser>());
  }
  return D;
}

void BM_ThreadSafeStream(benchmark::State& State) {
  const Ref<IxMarkupDocument>& D = Document();
  const Ref<IxTextItems> Items = D->getTextList()->getTextItems();
  std::string Buffer(1 << 20, '\0');
  Int64 Ours = 0, Reference = 0;
  BenchInputs::TimeInTurn(
      State, "stream_over_one_pass", 1,
      [&] {
        const Ref<IyRewindableInputStream> S = New<CyEditorRewindableInputStream__THREAD_SAFE__>(D);
        Ours = 0;
        for (Int64 N; (N = S->Read(Buffer.data(), Int64(Buffer.size()))) > 0;) Ours += N;
      },
      [&] {
        const Ref<IyData> Text = EditorLinesUTF16(Items, 1, static_cast<Integer>(Items->getCount()), u"\n");
        Reference = UTF8Encoding()->CreateEncoder()->Encode(Text, AnsiString())->getCount();
      });
  if (Ours != Reference) State.SkipWithError("the stream and the one-pass encoding differ in length");
  State.SetBytesProcessed(State.iterations() * Ours);
}

void BM_HeadInfoAtTheEnd(benchmark::State& State) {
  const Ref<IxMarkupDocument>& D = Document();
  const Ref<IxTextItems> Items = D->getTextList()->getTextItems();
  // Inside the name of the last start tag of the text: both find that
  // element's head.
  Integer Line = static_cast<Integer>(Items->getCount()), Col = 0;
  for (; Line > 1 && Col == 0; --Line) {
    const StringView T = Items->getItems(Line)->TextUTF16.getAsView();
    for (size_t K = T.size(); K-- > 0;) {
      if (T[K] == u'<' && K + 1 < T.size() && T[K + 1] != u'/' && T[K + 1] != u'!' && T[K + 1] != u'?') {
        Col = static_cast<Integer>(K) + 2;
        break;
      }
    }
    if (Col != 0) break;
  }
  const Ref<IyXMLFront12> Front12 = New<CyXMLFront12>(Items);
  const Ref<IyXMLFront> Front = New<CyXMLFront>(New<TxXMLParser>());
  Ref<IyXMLFrontPosition11> Head, Tail;
  TxXMLType Type = xmlTypeINVALID;
  Integer C = 0, L = 0, T = 0;
  String N;
  bool V = false;
  BenchInputs::TimeInTurn(
      State, "headinfo_over_walk", 1,
      [&] { Front12->GetHeadInfo(New<CyXMLFrontPosition11>(Line, Col), Head, Tail, Type); },
      [&] { Front->GetHeadOfCurrentElement(false, Items, Col, Line, C, L, N, T, V); });
  if (!Head || Head->getLine() != L || Head->getLinepos() != C)
    State.SkipWithError("the head information and the walk disagree");
}

BENCHMARK(BM_ThreadSafeStream)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadInfoAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

TAVRIX_BENCH_MAIN()
