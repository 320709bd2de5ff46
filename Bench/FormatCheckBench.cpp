// Format's well-formedness check in the program's own path: the editor's
// text taken as the stream a processor reads (copied and encoded, as
// TxEditor::CreateXMLInputData hands it over on the main thread) and the
// check of the processor Format asks for, beside libxml2's non-validating
// parse of the same text (its UTF-16LE bytes, decoded by the library; no
// external DTD, no network, no tree built), each timed in turn on the
// thread's processor time: the counter "ratio" is ours over libxml2's.
//
// The documents (seeded, made at run time) are DocBook-like: a DOCTYPE whose
// system identifier cannot be read (a URN), sections of paragraphs with
// mixed content, inline elements and entity references; 2.4 MB (the size
// the check was first measured on) and 24 MB; and a 1.4 KB drawing, the
// size of a first Format after start. Memory: both sides read text held
// across rounds (ours the document's lines, libxml2 the bytes) and build
// their own buffers inside the round.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include "BenchInputs.h"
#include "BenchMain.h"

#include <random>
#include <string>

#include "Markup/EditorRewindableInputStream_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "System/Startup_y.h"
#include "System/Utf_y.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"

namespace {

String MakeBook(size_t TargetChars) {
  std::mt19937 Random(23);
  const char* Words[] = {"alpha", "beta", "Caf\u00e9", "\u03b1\u03b2\u03b3", "value", "&amp;", "record", "entry"};
  std::string D =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE book PUBLIC \"-//Example//DTD Book//EN\" \"urn:example:book.dtd\">\n"
      "<book lang=\"en\">\n";
  for (unsigned N = 1; D.size() < TargetChars; ++N) {
    D += "  <section id=\"s" + std::to_string(N) + "\">\n    <title>Section " + std::to_string(N) + "</title>\n";
    for (int P = 0; P < 4; ++P) {
      D +=
          "    <para>See <link linkend=\"s" + std::to_string(Random() % N + 1) + "\"> <emphasis>this</emphasis></link>";
      for (int W = 0; W < 14; ++W) (D += ' ') += Words[Random() % 8];
      D += ".</para>\n";
    }
    D += "  </section>\n";
  }
  D += "</book>\n";
  return UTF8ToCharStrict(D);
}

String MakeDrawing() {
  std::string D =
      "<?xml version=\"1.0\" standalone=\"no\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.0//EN\" "
      "\"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">\n";
  for (int N = 0; D.size() < 1400; ++N)
    D += "  <rect x=\"" + std::to_string(N * 3) + "\" y=\"4\" width=\"8\" height=\"8\" style=\"fill:#336699\"/>\n";
  D += "</svg>\n";
  return UTF8ToCharStrict(D);
}

struct TyDocument {
  Ref<IxMarkupDocument> Markup;
  std::string UTF16LE;  // the same text as bytes, for libxml2
};

TyDocument Open(const String& Text) {
  TyDocument D;
  D.Markup = New<TxMarkupDocument>();
  D.Markup->LoadText__PARALLEL__(New<CyURL>(u"file:///bench/book.xml"), true, Text);
  // The lines joined as the editor's stream joins them (its newline).
  const String Joined = D.Markup->getTextList()->getText();
  D.UTF16LE.assign(reinterpret_cast<const char*>(Joined.data()), Joined.size() * sizeof(Char));
  return D;
}

bool OursCheck(const TyDocument& D) {
  const Ref<IyXMLInputData> Data = New<CyXMLInputDataFromRewindableInputStream>(
      D.Markup->getFiletype(), New<CyEditorRewindableInputStream__MAIN_THREAD__>(D.Markup));
  Ref<IyXMLErrs> Errs;
  return CyProcessorSelector::GetXMLProcessorForXMLFormat_MUST_BE_XERCES_()->Check(Data, Errs);
}

bool Libxml2Parse(const TyDocument& D) {
  xmlSAXHandler H{};
  H.initialized = XML_SAX2_MAGIC;
  xmlParserCtxtPtr Ctxt = xmlNewParserCtxt();
  *Ctxt->sax = H;
  xmlCtxtReadMemory(Ctxt, D.UTF16LE.data(), int(D.UTF16LE.size()), "file:///bench/book.xml", "UTF-16LE",
                    XML_PARSE_NONET);
  const bool WellFormed = Ctxt->wellFormed;
  xmlFreeParserCtxt(Ctxt);
  return WellFormed;
}

void CheckInTurn(benchmark::State& State, const String& Text, int Calls) {
  const TyDocument D = Open(Text);
  if (!OursCheck(D)) State.SkipWithError("Format's check refused a well-formed document");
  if (!Libxml2Parse(D)) State.SkipWithError("libxml2 refused the document");
  const auto [Ours, Reference] = BenchInputs::TimeInTurn(
      State, "ratio", Calls, [&] { benchmark::DoNotOptimize(OursCheck(D)); },
      [&] { benchmark::DoNotOptimize(Libxml2Parse(D)); });
  State.counters["ours_ms"] = Ours * 1e3;
  State.counters["libxml2_ms"] = Reference * 1e3;
  State.SetBytesProcessed(int64_t(State.iterations()) * Calls * int64_t(Text.size()));
}

void BM_FormatCheckBook2MB(benchmark::State& State) {
  static const String Text = MakeBook(2400u << 10);
  CheckInTurn(State, Text, 1);
}

void BM_FormatCheckBook24MB(benchmark::State& State) {
  static const String Text = MakeBook(24u << 20);
  CheckInTurn(State, Text, 1);
}

void BM_FormatCheckDrawing(benchmark::State& State) {
  static const String Text = MakeDrawing();
  CheckInTurn(State, Text, 200);
}

}  // namespace

BENCHMARK(BM_FormatCheckBook2MB)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_FormatCheckBook24MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FormatCheckDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);
TAVRIX_BENCH_MAIN()
