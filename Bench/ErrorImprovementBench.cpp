// Error improvement of one validation result: a cluster of 1,000 errors on
// the last 1,000 entries of the text store's document (about 100 MB), beside
// the same 1,000 errors on the last entries of its first 100 KB. The cost
// must follow the errors, not the document: the aim is the large document
// within 1.5 times the small one.
//
// Both documents are loaded once into line stores with their scanner states
// brought up to date (as the editor's colouring leaves them), outside the
// timer; each round improves a fresh cluster over the same lines (the same
// memory on both sides), through the table as the cluster improver calls
// it. The errors cycle through an element name, an element's content and an
// attribute's value. Processor time of the measuring thread.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EditorBenchSupport.h"
#include "IO/URL_y.h"
#include "Sync/XMLErrClusterImprover_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLParser_xT.h"

namespace {

constexpr Integer ErrorCount = 1000;

struct TyImproveDocument {
  Ref<IxTextList> Lines;
  Ref<IyURL> URL;
  Ref<IyFiletype> Filetype;
  std::vector<Integer> EntryLines;  // lines of "  <entry ...>" start tags
};

TyImproveDocument& ImproveDocument(bool Big) {
  static TyImproveDocument Docs[2];
  TyImproveDocument& D = Docs[Big ? 1 : 0];
  if (D.Lines) return D;
  D.Lines = New<TxTextList>();
  String NL;
  D.Lines->LoadFromText__PARALLEL__(EditorBenchDocument(Big), NL);
  const Integer Count = static_cast<Integer>(D.Lines->getCount());
  D.Lines->ScanStatesUpTo(Count, New<TxXMLParser>());
  D.URL = New<CyURL>(Big ? u"file:///bench/big.xml" : u"file:///bench/small.xml");
  D.Filetype = New<CyFiletype>(D.URL, true, idXML, false, nullptr);
  Ref<IxTextItems> Items = D.Lines->getTextItems();
  for (Integer L = Count; L >= 1 && static_cast<Integer>(D.EntryLines.size()) < ErrorCount + 1; --L)
    if (Items->getItems(L)->TextUTF16.getAsView().starts_with(u"  <entry ")) D.EntryLines.push_back(L);
  return D;
}

// 1,000 errors in 10 lists of 100, on the last entries (the last one may be
// cut off in the small document, and is skipped; a document with fewer
// entries takes them again from its last).
Ref<IyXMLErrCluster> ImproveCluster(const TyImproveDocument& D) {
  Ref<IyXMLErrCluster> C = New<CyXMLErrCluster>();
  const String URL = D.URL->getToStr();
  Ref<IyFastStringList> Kind = New<CyFastStringList>();
  Kind->InsertAtEnd(u"kind");
  Ref<IyXMLErrList> List;
  for (Integer I = 0; I < ErrorCount; ++I) {
    if (I % 100 == 0) List = New<CyXMLErrList>();
    const Integer Line = D.EntryLines[1 + I % static_cast<Integer>(D.EntryLines.size() - 1)];
    Ref<IyXMLErr> E;
    switch (I % 3) {
      case 0:
        E = New<CyXMLErr>(nullptr, New<CyXMLLocation>(URL, Line, 5), u"r", u"", u"MSG_ELEMENT_NOT_DECLARED", nullptr,
                          errError);
        break;
      case 1:
        E = New<CyXMLErr>(nullptr, New<CyXMLLocation>(URL, Line + 1, 6), u"r", u"", u"cvc-type.3.1.3", nullptr,
                          errError);
        break;
      default:
        E = New<CyXMLErr>(nullptr, New<CyXMLLocation>(URL, Line, 5), u"r", u"", u"FORG0001", Kind, errError);
        break;
    }
    List->InsertAtEnd(E);
    if (I % 100 == 99) C->Add(New<CyXMLErrs>(List, u""));
  }
  return C;
}

void ImproveErrors(benchmark::State& State, bool Big) {
  TyImproveDocument& D = ImproveDocument(Big);
  Ref<IxTextItems> Items = D.Lines->getTextItems();
  Integer Moved = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Ref<IyXMLErrCluster> C = ImproveCluster(D);
    State.ResumeTiming();
    Ref<IyXMLErrCluster> R = ImproveXMLErrCluster(D.URL, D.Filetype, Items, C);
    State.PauseTiming();
    Moved = 0;
    for (Integer L = 0; L < R->getCount(); ++L)
      for (Integer K = 0; K < R->getXMLErrs(L)->getCount(); ++K)
        Moved += R->getXMLErrs(L)->getXMLErr(K)->getLocation()->getLine2() != -1 ? 1 : 0;
    State.ResumeTiming();
  }
  if (Moved != ErrorCount) State.SkipWithError("not every error was placed on a token");
  State.counters["lines"] = static_cast<double>(D.Lines->getCount());
  State.counters["placed"] = Moved;
}

BENCHMARK_CAPTURE(ImproveErrors, Document100MB, true)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(ImproveErrors, Document100KB, false)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

TAVRIX_BENCH_MAIN()
