// The error tree with 100,000 messages about the text store's 100 MB
// document, held by an editor, beside the same work done directly:
// - Open: the tree opened with the messages (every row made, every marker
//   placed in the editor through the tree's marker event) and its first
//   screen painted (WM_PRINTCLIENT on a 900 x 600 memory surface), beside a
//   loop that makes the same row texts (the lists' captions; per message
//   description, details, location, processor) and places the same markers
//   in the editor directly; aim: within 2 times. A cluster shows at most
//   100 messages of a list, so the messages come as 1,000 lists of 100.
// - Copy: the report of all messages (every row selected) beside joining the
//   same lines, collected once before the rounds, with CR LF; aim: within 2
//   times. Processor time of the thread; each side starts with the caches
//   emptied (a 64 MiB buffer written) and the heap's free pages given back
//   (malloc_trim), untimed, so both make their text in fresh memory.
// Memory: both sides of Open make their rows or texts and markers afresh in
// each round (the tree is closed and the markers removed with the timer
// paused); both sides of Copy build a fresh string in each round.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Editor/Editor_xT.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Controls_y.h"
#include "System/Utf_y.h"
#include "Text/Codecs_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLErrCluster_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"

namespace {

constexpr Integer TreeMessages = 100000, TreeWidth = 900, TreeHeight = 600;
const String TreeURL = u"file:///tmp/catalog.xml";

struct TyTreeBench {
  TForm Form{nullptr};
  TxEditor* Editor = nullptr;
  TyXMLErrorTreeView* Tree = nullptr;
  Ref<IyXMLErrs> Errs;
  Ref<IyXMLErrCluster> Cluster;
  TyTreeBench() {
    Form.SetBounds(0, 0, TreeWidth + 40, TreeHeight + 240);
    Editor = new TxEditor(&Form);
    Editor->SetParent(&Form);
    Editor->SetBounds(0, 0, TreeWidth, 200);
    Tree = new TyXMLErrorTreeView(&Form);
    Tree->Construct();
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 210, TreeWidth, TreeHeight);
    Form.HandleNeeded();
    std::string UTF8;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { UTF8 += Chunk; });
    Editor->LoadText(New<CyURL>(StringView(TreeURL)), true, UTF8ToCharStrict(UTF8));
    const Integer Lines = static_cast<Integer>(Editor->getMarkupDocument()->getTextList()->getCount());
    // Messages spread through the document, on element lines (columns 5
    // to 12), of three severities and a few reasons.
    static const char16_t* Reasons[] = {u"Element 'entry': The attribute 'kind' is not allowed.",
                                        u"Element 't': This element is not expected.\nExpected is ( x ).",
                                        u"The value 'gamma' is not an element of the set."};
    std::vector<Ref<IyXMLErr>> List;
    const auto Processor = New<CyProcessorInfo>(u"Engine", u"Engine 1");
    for (Integer I = 0; I < TreeMessages; ++I) {
      const Integer Line = 3 + static_cast<Integer>((Int64(I) * (Lines - 4)) / TreeMessages);
      const Ref<IyXMLLocation> At = New<CyXMLLocation>(TreeURL, Line, 5, Line, 12);
      List.push_back(New<CyXMLErr>(Processor, At, Reasons[I % 3], u"https://docs.example/validity",
                                   u"cvc-" + UTF8ToChar(std::to_string(I % 7)), nullptr,
                                   I % 5 == 0 ? errWarning : errError));
    }
    // A cluster shows at most 100 messages of each list: 1,000 lists of 100
    // (the grouped layout, every list expanded).
    Cluster = New<CyXMLErrCluster>();
    for (size_t First = 0; First < List.size(); First += 100) {
      const Ref<IyXMLErrs> Part =
          New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>(List.begin() + long(First), List.begin() + long(First + 100)));
      Part->setDescription(u"Validation " + UTF8ToChar(std::to_string(First / 100 + 1)));
      Cluster->Add(Part);
    }
    Errs = New<CyXMLErrs>(List);
    Tree->OnCreateMarker = [this](TyXMLErrorTreeView*, const Ref<IyXMLErr>& E, Ref<IyGUID>& Marker, Ref<IyXMLErr>&) {
      Editor->CreateMarker(E->getLocation(), true, E, Marker);
    };
    Tree->OnDestroyAllMarkers = [this](TyXMLErrorTreeView*, const String&) {
      if (Editor->getMarkupMarkers()->getCount() > 0) Editor->DestroyAllMarkers();
    };
  }
  void Reset() {
    Tree->Close();
    Editor->DestroyAllMarkers();
  }
};

// Writes a buffer twice the size of the last-level cache, so that what was
// read or written before is no longer cached, and gives the heap's free
// pages back to the system, so that each side's 27 MB text is made in fresh
// memory (the C library would otherwise place one side's text in pages the
// other side's text left faulted in, and which side gets them depends on
// the heap's layout).
void EvictCaches() {
  static std::vector<char> Buffer(size_t(64) << 20);
  static char Value = 0;
  std::fill(Buffer.begin(), Buffer.end(), ++Value);
  benchmark::DoNotOptimize(Buffer.data());
  malloc_trim(0);
}

TyTreeBench& Bench() {
  static TyTreeBench B;
  return B;
}

void BM_OpenToFirstPaint(benchmark::State& State) {
  TyTreeBench& B = Bench();
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, TreeWidth, TreeHeight);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  for (auto _ : State) {
    State.PauseTiming();
    B.Reset();
    State.ResumeTiming();
    B.Tree->Open(B.Cluster, false);
    B.Tree->getTreeView()->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), 0);
  }
  State.counters["markers"] = double(B.Editor->getMarkupMarkers()->getCount());
  double Rows = 0;
  for (PVirtualNode N = B.Tree->getTreeView()->GetFirst(); N; N = B.Tree->getTreeView()->GetNext(N)) ++Rows;
  State.counters["rows"] = Rows;
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
}

void BM_TextsAndMarkersDirectly(benchmark::State& State) {
  TyTreeBench& B = Bench();
  std::vector<String> Texts;
  for (auto _ : State) {
    State.PauseTiming();
    B.Reset();
    Texts.clear();
    Texts.shrink_to_fit();
    State.ResumeTiming();
    Texts.reserve(size_t(TreeMessages) * 4 + size_t(B.Cluster->getCount()));
    for (Integer K = 0; K < B.Cluster->getCount(); ++K) Texts.push_back(B.Cluster->getXMLErrs(K)->getDescription());
    for (Integer I = 0; I < B.Errs->getCount(); ++I) {
      const Ref<IyXMLErr> E = B.Errs->getXMLErr(I);
      Texts.push_back(XMLErrorTreeViewDescription(E->getReason()));
      Texts.push_back(E->getReasonID() + u" " + E->getReasonDoc());
      Texts.push_back(XMLErrorTreeViewLocationText(E->getLocation()->getURL(), E->getLocation()));
      Texts.push_back(E->getProcessorInfo()->getName());
      Ref<IyGUID> Marker;
      B.Editor->CreateMarker(E->getLocation(), true, E, Marker);
    }
    benchmark::DoNotOptimize(Texts.data());
  }
  State.counters["markers"] = double(B.Editor->getMarkupMarkers()->getCount());
}

void BM_CopyAll(benchmark::State& State) {
  TyTreeBench& B = Bench();
  B.Reset();
  B.Tree->Open(B.Cluster, false);
  B.Tree->SelectAll();
  // The same lines, collected once.
  std::vector<String> Lines;
  for (Integer I = 0; I < B.Errs->getCount(); ++I) {
    const Ref<IyXMLErr> E = B.Errs->getXMLErr(I);
    Lines.push_back(XMLErrorTreeViewDescription(E->getReason()));
    Lines.push_back(E->getReasonID() + u" " + E->getReasonDoc());
    Lines.push_back(XMLErrorTreeViewLocationText(HidePassword(E->getLocation()->getURL()), E->getLocation()));
    Lines.push_back(E->getProcessorInfo()->getName());
    Lines.emplace_back();
  }
  size_t Ours = 0, Reference = 0;
  const auto Join = [&] {
    size_t Size = 0;
    for (const String& L : Lines) Size += L.size() + 2;
    String Text;
    Text.reserve(Size);
    for (const String& L : Lines) {
      Text += L;
      Text += u"\r\n";
    }
    return Text.size();
  };
  // Each side starts with the caches holding neither side's texts, as a copy
  // made a while after the open does: whichever texts were made last would
  // otherwise stay partly in the last-level cache for the side that reads
  // them, and how much stays there depends on the machine's other load.
  using Clock = BenchInputs::TyThreadClock;
  Clock::duration TimeOurs{}, TimeReference{};
  for (auto _ : State) {
    State.PauseTiming();
    EvictCaches();
    const auto T0 = Clock::now();
    Ours = B.Tree->ClipboardText().size();
    const auto T1 = Clock::now();
    EvictCaches();
    const auto T2 = Clock::now();
    Reference = Join();
    const auto T3 = Clock::now();
    State.ResumeTiming();
    TimeOurs += T1 - T0;
    TimeReference += T3 - T2;
  }
  const double OursSeconds = std::chrono::duration<double>(TimeOurs).count() / double(State.iterations()),
               ReferenceSeconds = std::chrono::duration<double>(TimeReference).count() / double(State.iterations());
  State.counters["copy_over_join"] = OursSeconds / ReferenceSeconds;
  if (Ours != Reference) State.SkipWithError("the report and the joined lines differ in length");
  State.counters["chars"] = double(Ours);
  State.counters["copy_ms"] = OursSeconds * 1e3;
  State.counters["join_ms"] = ReferenceSeconds * 1e3;
}

}  // namespace

BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TextsAndMarkersDirectly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
