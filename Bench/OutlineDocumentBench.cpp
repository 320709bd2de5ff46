// The outline's document of a 100 MiB XML document in the program's own
// path: the sync thread's XML processor takes the editor's snapshot through
// the editor's sync control (CollectData_SYNCHRONIZED) and builds the
// outline's DOM with the Saxon-HE XOM processor through the Java host
// (ProcessData_IN_THREAD, on a thread as far behind the main thread as the
// sync thread and the Java machine's compilers run), the work every pass
// does while the outline is visible and out of date. The document is generated at start from a fixed
// seed in shapes no code here was tuned for: a default and three prefixed
// namespaces (one declared deeper), CDATA sections, comments, processing
// instructions, about 16 % non-ASCII characters.
// - BM_OutlineDocument: ours, one pass's document work. Counters: tree_mb,
//   the Java heap in use after a collection while the pass's document is
//   held, less the same before the pass (the previous round's document
//   released first); nodes, the element count of the root's children read
//   back through the DOM (checks the tree once).
// - Reference_BareParse: the XML engine's parse of the same text (from
//   text in memory, white space kept), the bare native parse an edit's views
//   are measured against; tree_mb: the native heap in use (mallinfo2) grown
//   by the parse while its tree is held.
// Aim: ours within 2 times of the reference (real time; ours' cpu column is
// the calling thread's, which waits for the pass's thread: pass_cpu_ms is
// the pass thread's processor time). Memory: each side builds its tree in fresh
// memory and drops it at the next round's set-up, with the timer paused.
// - Probe_JavaBareSAXParse: the JDK's namespace-aware SAX parser, which the
//   Saxon-HE XOM processor's tree builder listens to, reading the same text
//   (a Java string made before the timer starts, through a StringReader)
//   with no handler: the part of a pass the processor's own parser takes,
//   for the profile of the pass (not an aim).
// - Probe_EditorSnapshot: the snapshot of the same text that the background
//   well-formedness check parses (CyEditorInMemory filled from the editor's
//   worker stream, block by block), timed in turn with a one-pass encoding
//   of the whole text by the UTF-8 encoder (its lines copied first, as the
//   stream copies them); both write fresh memory but the snapshot, which
//   fills the spare mapping the last one left, as in the program.
//   snapshot_over_one_pass: the ratio of their thread times (not an aim).
// - BM_OutlineSelectProgram: the outline open on the document one such pass
//   built (the Java tree the program's outline holds), selecting the entry
//   at 1/4, 1/2 and the end of the root's entries by its node address, as
//   the caret following into the outline does; the reference is the XML
//   front's walk that gives the caret's address, from the end of that
//   entry's end tag up to the root's start tag (as Bench/OutlineBench.cpp
//   measures both over the engine's tree). Aim: within 2 times (processor
//   time of the calling thread, medians of the rounds' ratios).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "BenchOutlineSelect.h"
#include "BenchRecordingDevice.h"
#include "BenchReleases.h"
#include "Collections/Fast/FastList_y.h"
#include "Controls/Form_y.h"
#include "Drawing/Canvas_xT.h"
#include "Editor/Editor_xT.h"
#include "GuiBenchMain.h"
#include "IO/URL_y.h"
#include "Markup/EditorRewindableInputStream_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Sync/RecordingSyncControl.h"
#include "Sync/SyncThread_y.h"
#include "Sync/SyncThreadXMLProcessor_y.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/MSXML6_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLProcessor/FileInMemory_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLViews/XMLOutline_y.h"

namespace {

// Words of the text: the second list is mostly non-ASCII, drawn often enough
// that about 16 % of the document's characters are.
const char* const AsciiWords[] = {"alpha", "beta",  "gamma",  "delta",  "record", "value",  "index",  "river",
                                  "stone", "light", "number", "market", "window", "garden", "signal", "paper"};
const char* const OtherWords[] = {
    "Gr\xC3\xBC\xC3\x9F"
    "e",
    "\xC3\xA9lan",
    "fa\xC3\xA7"
    "ade",
    "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5",
    "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD",
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
    "\xCE\xB4\xCE\xAD\xCE\xBB\xCF\x84\xCE\xB1",
    "\xC5\x82\xC3\xB3\x64\xC5\xBA",
    "\xE8\xA8\x98\xE9\x8C\xB2",
    "\xCE\xBE\xCE\xAD\xCE\xBD\xCE\xBF\xCF\x82"};

std::string Sentence(std::mt19937& R, unsigned Words) {
  std::string S;
  for (unsigned I = 0; I < Words; ++I) {
    if (I) S += ' ';
    S += R() % 10 < 8 ? OtherWords[R() % std::size(OtherWords)] : AsciiWords[R() % std::size(AsciiWords)];
  }
  return S;
}

std::string MakeOutlineDocument(size_t Target) {
  std::mt19937 R(20261228);
  std::string D =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<catalog xmlns=\"urn:tavrix:bench\" xmlns:r=\"urn:tavrix:bench:record\" xmlns:x=\"urn:tavrix:bench:lang\">\n";
  const char* Langs[] = {"en", "de", "ja"};
  for (unsigned I = 0; D.size() < Target; ++I) {
    const std::string S = Sentence(R, 4 + R() % 11);
    const char Kind = char('a' + R() % 3);
    D += "  <r:entry id=\"e" + std::to_string(I) + "\" kind=\"" + Kind + "\" x:lang=\"" + Langs[R() % 3] + "\">\n";
    D += "    <r:title>" + Sentence(R, 3) + "</r:title>\n";
    D += "    <body>" + S + " &amp; " + Sentence(R, 2) + "</body>\n";
    if (I % 5 == 0)
      D += "    <r:code><![CDATA[if (a < b && c > " + std::to_string(I) + ") { " + Sentence(R, 2) + " }]]></r:code>\n";
    if (I % 7 == 0) D += "    <!-- " + Sentence(R, 3) + " -->\n";
    if (I % 11 == 0)
      D += "    <m:meta xmlns:m=\"urn:tavrix:bench:meta\" m:rank=\"" + std::to_string(I % 97) + "\"><m:note>" + S +
           "</m:note></m:meta>\n";
    if (I % 13 == 0) D += std::string("    <?render mode=\"") + Kind + "\"?>\n";
    D += "  </r:entry>\n";
  }
  D += "</catalog>\n";
  return D;
}

struct TyOutlineDocumentInputs {
  std::string UTF8;
  String Text;
  Ref<TxEditor> Editor;
};

TyOutlineDocumentInputs& Inputs() {
  static TyOutlineDocumentInputs I = [] {
    TyOutlineDocumentInputs R;
    R.UTF8 = MakeOutlineDocument(100u << 20);
    R.Text = UTF8ToCharStrict(R.UTF8);
    R.Editor = New<TxEditor>();
    const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TyBenchRecordingDevice>()));
    R.Editor->AttachCanvas(C, false, nullptr);
    R.Editor->getMarkupDocument()->LoadText__PARALLEL__(
        New<CyURL>(u"file:///var/tmp/tavrix-outline-bench/held-out.xml"), true, R.Text);
    R.Editor->setClientSize(800, 600);
    R.Editor->setCharMetrics(20, 8);
    return R;
  }();
  return I;
}

// The native heap in use, in MiB.
double NativeHeapMiB() { return double(mallinfo2().uordblks + mallinfo2().hblkhd) / double(1 << 20); }

// The Java heap in use after a collection, in MiB.
double JavaHeapMiB() {
  auto Env = NewJavaEnv();
  auto System = Env->FindClass(u"java.lang.System");
  Env->CallStaticVoidMethodA(System, Env->GetStaticMethodID(System, "gc", "()V"), nullptr);
  auto Runtime = Env->FindClass(u"java.lang.Runtime");
  auto R = Env->CallStaticObjectMethodA(Runtime, Env->GetStaticMethodID(Runtime, "getRuntime", "()Ljava/lang/Runtime;"),
                                        nullptr);
  const auto Total = Env->CallLongMethodA(R, Env->GetMethodID(Runtime, "totalMemory", "()J"), nullptr);
  const auto Free = Env->CallLongMethodA(R, Env->GetMethodID(Runtime, "freeMemory", "()J"), nullptr);
  return double(Total - Free) / double(1 << 20);
}

Integer ElementChildren(const Ref<IXMLDOMNode>& Node) {
  Integer N = 0;
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT) ++N;
  return N;
}

void BM_OutlineDocument(benchmark::State& State) {
  TyOutlineDocumentInputs& I = Inputs();
  const Ref<IySyncControl> Editor = New<CyEditorSyncControl>(I.Editor.get(), nullptr);
  TyRecordingSyncViews Views;
  Ref<CySyncThreadXMLProcessor> Processor;
  for (auto _ : State) {
    State.PauseTiming();
    Processor = nullptr;
    ReleaseDroppedDocuments();
    const double Before = JavaHeapMiB();
    Processor =
        New<CySyncThreadXMLProcessor>(nullptr, [] { return Ref<IyXOMProcessor>(New<CySaxonHE12XOMProcessor>()); });
    Editor->SynchronizingStarted(Editor->getSyncID());
    State.ResumeTiming();
    Processor->CollectData_SYNCHRONIZED(Editor, Views.Evaluator, true, false, false);
    // The thread's step on a thread of the sync thread's priority.
    double PassCPU = 0;
    std::thread Pass([&] {
      TyJavaThreadAttachment Java;
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), CyRunner30::WorkerNiceness);
      const auto T0 = BenchInputs::TyThreadClock::now();
      Processor->ProcessData_IN_THREAD();
      PassCPU = std::chrono::duration<double>(BenchInputs::TyThreadClock::now() - T0).count();
    });
    Pass.join();
    State.PauseTiming();
    State.counters["pass_cpu_ms"] = PassCPU * 1e3;
    State.counters["tree_mb"] = JavaHeapMiB() - Before;
    const Ref<IXMLDOMDocument2> Document = Processor->getXMLDOMDocument();
    const Ref<IXMLDOMElement> Root = Document ? Document->Get_documentElement() : nullptr;
    if (!Root) State.SkipWithError("no outline document");
    else State.counters["nodes"] = ElementChildren(Root);
    State.ResumeTiming();
  }
  Processor = nullptr;
}
BENCHMARK(BM_OutlineDocument)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Reference_BareParse(benchmark::State& State) {
  TyOutlineDocumentInputs& I = Inputs();
  Ref<IXMLDOMDocument2> D;
  for (auto _ : State) {
    State.PauseTiming();
    D = nullptr;
    ReleaseDroppedDocuments();
    const double Before = NativeHeapMiB();
    State.ResumeTiming();
    D = XMLEngine()->CreateDocument(false);
    D->Set_async(false);
    D->Set_preserveWhiteSpace(true);
    const bool Loaded = D->loadXML(StringView(I.Text).substr(I.Text.find(u"<catalog")));
    State.PauseTiming();
    State.counters["tree_mb"] = NativeHeapMiB() - Before;
    if (!Loaded) State.SkipWithError("the engine refused the document");
    else State.counters["nodes"] = ElementChildren(D->Get_documentElement());
    State.ResumeTiming();
  }
  D = nullptr;
  ReleaseDroppedDocuments();
}
BENCHMARK(Reference_BareParse)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Probe_JavaBareSAXParse(benchmark::State& State) {
  TyOutlineDocumentInputs& I = Inputs();
  auto Env = NewJavaEnv();
  const auto Factory = Env->FindClass(u"javax.xml.parsers.SAXParserFactory");
  const auto Parser = Env->FindClass(u"javax.xml.parsers.SAXParser");
  const auto Reader = Env->FindClass(u"org.xml.sax.XMLReader");
  const auto Source = Env->FindClass(u"org.xml.sax.InputSource");
  const auto StringReader = Env->FindClass(u"java.io.StringReader");
  const auto Text = Env->NativeStringToJavaString(StringView(I.Text).substr(I.Text.find(u"<catalog")));
  for (auto _ : State) {
    const auto F = Env->CallStaticObjectMethodA(
        Factory, Env->GetStaticMethodID(Factory, "newInstance", "()Ljavax/xml/parsers/SAXParserFactory;"), nullptr);
    TJavaValue True;
    True.z = 1;
    Env->CallVoidMethodA(F, Env->GetMethodID(Factory, "setNamespaceAware", "(Z)V"), &True);
    const auto P = Env->CallObjectMethodA(
        F, Env->GetMethodID(Factory, "newSAXParser", "()Ljavax/xml/parsers/SAXParser;"), nullptr);
    const auto R =
        Env->CallObjectMethodA(P, Env->GetMethodID(Parser, "getXMLReader", "()Lorg/xml/sax/XMLReader;"), nullptr);
    TJavaValue Arg;
    Arg.l = Text->getID();
    const auto SR =
        Env->NewObjectA(StringReader, Env->GetMethodID(StringReader, "<init>", "(Ljava/lang/String;)V"), &Arg);
    Arg.l = SR->getID();
    const auto IS = Env->NewObjectA(Source, Env->GetMethodID(Source, "<init>", "(Ljava/io/Reader;)V"), &Arg);
    Arg.l = IS->getID();
    Env->CallVoidMethodA(R, Env->GetMethodID(Reader, "parse", "(Lorg/xml/sax/InputSource;)V"), &Arg);
  }
}
BENCHMARK(Probe_JavaBareSAXParse)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Probe_EditorSnapshot(benchmark::State& State) {
  TyOutlineDocumentInputs& I = Inputs();
  const Ref<IxMarkupDocument> D = I.Editor->getMarkupDocument();
  const Ref<IxTextItems> Items = D->getTextList()->getTextItems();
  Int64 Ours = 0, Reference = 0;
  BenchInputs::TimeInTurn(
      State, "snapshot_over_one_pass", 1,
      [&] {
        Ours =
            New<CyEditorInMemory>(D->getFiletype(), New<CyEditorRewindableInputStream__THREAD_SAFE__>(D))->getCount();
      },
      [&] {
        const Ref<IyData> Text = EditorLinesUTF16(Items, 1, static_cast<Integer>(Items->getCount()), D->getNL());
        Reference = UTF8Encoding()->CreateEncoder()->Encode(Text, AnsiString())->getCount();
      });
  if (Ours != Reference) State.SkipWithError("the snapshot and the one-pass encoding differ in length");
}
BENCHMARK(Probe_EditorSnapshot)->Iterations(1)->Unit(benchmark::kMillisecond);

// The outline's document of one pass, the document's lines with their
// scanner states, the line of each entry's end tag, and the outline.
struct TySelectInputs : TyOutlineSelectInputs {
  Ref<IXMLDOMDocument2> Document;
};

TySelectInputs& SelectInputs() {
  static TySelectInputs S = [] {
    TySelectInputs R;
    TyOutlineDocumentInputs& I = Inputs();
    const Ref<IySyncControl> Editor = New<CyEditorSyncControl>(I.Editor.get(), nullptr);
    TyRecordingSyncViews Views;
    const Ref<CySyncThreadXMLProcessor> Processor =
        New<CySyncThreadXMLProcessor>(nullptr, [] { return Ref<IyXOMProcessor>(New<CySaxonHE12XOMProcessor>()); });
    Editor->SynchronizingStarted(Editor->getSyncID());
    Processor->CollectData_SYNCHRONIZED(Editor, Views.Evaluator, true, false, false);
    Processor->ProcessData_IN_THREAD();
    R.Document = Processor->getXMLDOMDocument();
    R.LoadLines(I.Text, u"</r:entry>");
    R.ShowOutline();
    return R;
  }();
  return S;
}

void BM_OutlineSelectProgram(benchmark::State& State) {
  TySelectInputs& In = SelectInputs();
  if (!In.Document) {
    State.SkipWithError("no outline document");
    return;
  }
  In.Outline->Close();
  In.Outline->Open(In.Document, u"");
  const TyOutlineSelectTiming R = TimeOutlineSelect(State, In);
  // Checked once: the outline selected the entry with that id, and the
  // front reached the root's start tag.
  const Ref<IXMLDOMNode> Selected = In.Outline->getSelectedXMLDOMNode();
  const Ref<IXMLDOMNamedNodeMap> Attributes = Selected ? Selected->Get_attributes() : nullptr;
  const Ref<IXMLDOMNode> Id = Attributes ? Attributes->getNamedItem(u"id") : nullptr;
  if (!Id || DOMVariantToStr(Id->Get_nodeValue()) != UTF8ToCharStrict("e" + std::to_string(R.Entry - 1)))
    State.SkipWithError("wrong node");
  if (!R.FrontReachedRoot) State.SkipWithError("wrong head");
}
BENCHMARK(BM_OutlineSelectProgram)->ArgName("quarters")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  StartBenchJavaHost("6g", &RegisterJavaBridge);
  return RunGuiBenchmarks(argc, argv);
}
