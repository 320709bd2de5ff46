// XPath completion in a stylesheet's select against its scenario: a
// stylesheet of about 1 MB that includes four modules, its scenario source
// of about 10 MB, both written by the benchmark into a temporary folder, the
// stylesheet open in a headless editor with the caret in the select of a
// template near its end.
//
// - BM_DollarRequest: what "$" asks of the XSLT focus (the variables and
//   parameters in scope: the stylesheet read up to the caret for the local
//   ones, the stylesheet and its modules for the global ones).
// - BM_NameStepRequest: what a name step asks (the element names below the
//   template's context in the scenario source: the source read into a
//   Saxon tree, the query evaluated over it, the names turned into the
//   stylesheet's prefixes).
//
// Each request runs cold: the redirector forgets the five documents and the
// scenario cache is cleared before it, so every tree it needs is read
// again. The reference, timed in turn on the thread's processor time, reads
// the same documents once into the same kinds of tree from the same cold
// state: the stylesheet and the source into Saxon trees, the modules
// through the engine's reader. The counter "ratio" is the request's time
// over the reference's. Aim: within 1.5 times for each request.
//
// Measured on a machine loaded 22 to 29 (medians of five rounds): "$" 159 ms
// against reading 345 ms, ratio 0.46 (spread 9%); a name step 403 ms
// against 331 ms, ratio 1.24 (21%). Both within the aim. Before, the name
// step was 3.5 times: the focus query "distinct-values(//(record)/*/name())"
// sorted the 1.25 million children of the records into document order; it
// is now evaluated with its last steps joined by "!" (the same names).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "BenchRecordingDevice.h"
#include "Completion/XMLFocus_y.h"
#include "Drawing/Canvas_xT.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/MSSAX_xT.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

constexpr int FocusModules = 4;

struct TyFocusBenchFiles {
  std::filesystem::path Folder;
  std::string StylesheetText;
  Integer Line = 0, Linepos = 0;  // the caret, inside the last select

  String URLOf(const std::string& Name) const { return UTF8ToChar("file://" + (Folder / Name).string()); }
  std::vector<String> URLs() const {
    std::vector<String> R{URLOf("main.xsl"), URLOf("source.xml")};
    for (int M = 0; M < FocusModules; ++M) R.push_back(URLOf("module" + std::to_string(M) + ".xsl"));
    return R;
  }
};

// The folder the documents were written to, removed at the end.
std::filesystem::path FocusFolder;

void WriteFocusFile(const std::filesystem::path& File, const std::string& Text) {
  std::ofstream(File, std::ios::binary) << Text;
}

const TyFocusBenchFiles& FocusFiles() {
  static const TyFocusBenchFiles Files = [] {
    TyFocusBenchFiles F;
    F.Folder = std::filesystem::temp_directory_path() / ("tavrix-xslt-focus-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(F.Folder);
    FocusFolder = F.Folder;
    // The source: records with a few children each, about 10 MB.
    std::string Source = "<?xml version='1.0'?>\n<data xmlns:x='urn:x'>\n";
    for (int I = 0; Source.size() < 10'000'000; ++I)
      Source += "<record id='r" + std::to_string(I) + "'><name>Record " + std::to_string(I) + "</name><value kind='k" +
                std::to_string(I % 7) + "'>" + std::to_string(I * 13) +
                "</value><x:note>n</x:note><item k='a'/><item k='b'/></record>\n";
    Source += "</data>\n";
    WriteFocusFile(F.Folder / "source.xml", Source);
    const std::string Head =
        "<?xml version='1.0'?>\n<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
        "xmlns:y='urn:x'>\n";
    // The modules: global variables and named templates, about 50 KB each.
    for (int M = 0; M < FocusModules; ++M) {
      std::string Module = Head;
      for (int I = 0; Module.size() < 50'000; ++I)
        Module += "<xsl:variable name='m" + std::to_string(M) + "v" + std::to_string(I) + "' select='" +
                  std::to_string(I) + "'/>\n<xsl:template name='m" + std::to_string(M) + "t" + std::to_string(I) +
                  "'><xsl:value-of select='name'/></xsl:template>\n";
      Module += "</xsl:stylesheet>\n";
      WriteFocusFile(F.Folder / ("module" + std::to_string(M) + ".xsl"), Module);
    }
    // The stylesheet: the includes, globals, moded templates with local
    // variables, about 1 MB; the caret in the last template's select.
    std::string Main = Head;
    for (int M = 0; M < FocusModules; ++M) Main += "<xsl:include href='module" + std::to_string(M) + ".xsl'/>\n";
    Main += "<xsl:param name='limit' select='10'/>\n<xsl:variable name='total' select='count(//record)'/>\n";
    for (int I = 0; Main.size() < 1'000'000; ++I)
      Main += "<xsl:template match='record' mode='m" + std::to_string(I) + "'>\n<xsl:variable name='v" +
              std::to_string(I) + "' select='name'/>\n<xsl:value-of select='$v" + std::to_string(I) +
              "'/>\n</xsl:template>\n";
    Main += "<xsl:template match='record'>\n<xsl:variable name='here' select='1'/>\n<xsl:value-of select='";
    F.Line = static_cast<Integer>(std::count(Main.begin(), Main.end(), '\n')) + 1;
    F.Linepos = static_cast<Integer>(Main.size() - Main.rfind('\n'));
    Main += "'/>\n</xsl:template>\n</xsl:stylesheet>\n";
    WriteFocusFile(F.Folder / "main.xsl", Main);
    F.StylesheetText = std::move(Main);
    AddXSLTScenario(F.URLOf("main.xsl"), F.URLOf("source.xml"), u"", u"", u"", u"", u"", u"");
    return F;
  }();
  return Files;
}

// The cold state both sides start from: no document in the redirector's
// cache, no scenario cached.
void ForgetFocusDocuments(const TyFocusBenchFiles& F) {
  for (const String& URL : F.URLs()) RedirectorInstance()->RemoveFromCache(New<CyURL>(StringView(URL)));
  ClearXSLTScenarioCache();
}

// The reference: the stylesheet and the source into Saxon trees, each
// module through the engine's reader.
void ReadFocusDocuments(const TyFocusBenchFiles& F) {
  ForgetFocusDocuments(F);
  benchmark::DoNotOptimize(RedirectorInstance()->OpenAsXOMInputTree(New<CyURL>(StringView(F.URLOf("main.xsl")))));
  benchmark::DoNotOptimize(RedirectorInstance()->OpenAsXOMInputTree(New<CyURL>(StringView(F.URLOf("source.xml")))));
  for (int M = 0; M < FocusModules; ++M) {
    const Ref<IyURL> URL = New<CyURL>(StringView(F.URLOf("module" + std::to_string(M) + ".xsl")));
    const Ref<IyXMLInputData> Input = RedirectorInstance()->OpenAsXMLInputData(URL);
    const Ref<IxMSSAX> SAX = CreateMSSAX(false, false, false, 0, 0);
    SAX->ParseInputStream(URL->getToStr(), Input->OpenRewindableInputStream());
  }
}

Ref<TxEditor> FocusEditor(const TyFocusBenchFiles& F) {
  const Ref<TxEditor> Editor = New<TxEditor>();
  Editor->AttachCanvas(New<TxCanvas>(Ref<IxDC>(New<TyBenchRecordingDevice>())), false, nullptr);
  Editor->LoadText(New<CyURL>(StringView(F.URLOf("main.xsl"))), true, UTF8ToCharStrict(F.StylesheetText));
  return Editor;
}

void FocusBench(benchmark::State& State, bool Dollar) {
  StartBenchJavaHost("2g", &RegisterJavaBridge);
  const TyFocusBenchFiles& F = FocusFiles();
  const Ref<TxEditor> Editor = FocusEditor(F);
  Integer Offered = 0;
  const auto Request = [&] {
    ForgetFocusDocuments(F);
    CyXSLTFocus Focus(*Editor, F.Line, F.Linepos, xprExpr);
    Ref<IyFastStringDictionary> Names;
    if (Dollar) {
      Ref<IyXSLTElements> Elements;
      Focus.CollectVariableNames(false, Names, Elements);
    } else {
      Focus.CollectElementNames(u"", Names);
    }
    Offered = Names ? Names->getCount() : 0;
  };
  Request();
  // "$": the local "here", the two globals and every module's variables;
  // a name step: name, value, item and the prefixed note.
  if (Dollar ? Offered < 3 : Offered != 4) return State.SkipWithError("the request offered the wrong names");
  const auto Times = BenchInputs::TimeInTurn(State, "ratio", 1, Request, [&] { ReadFocusDocuments(F); });
  State.counters["request_ms"] = Times.first * 1e3;
  State.counters["reading_ms"] = Times.second * 1e3;
  State.counters["offered"] = double(Offered);
}

void BM_DollarRequest(benchmark::State& State) { FocusBench(State, true); }
void BM_NameStepRequest(benchmark::State& State) { FocusBench(State, false); }

}  // namespace

BENCHMARK(BM_DollarRequest)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_NameStepRequest)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
  static int Argc = 1;
  static char* Argv[] = {argv[0], nullptr};
  const int Result = BenchInputs::RunBenchmarks(argc, argv, [] {
    TyGuiStartOptions Options;
    Options.Headless = true;
    StartGuiApplication(Argc, Argv, Options);
    OnShutdown([] { StopGuiApplication(); });
  });
  std::error_code Ignored;
  if (!FocusFolder.empty()) std::filesystem::remove_all(FocusFolder, Ignored);
  return Result;
}
