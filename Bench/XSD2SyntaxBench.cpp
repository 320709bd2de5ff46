// Converting an XML Schema into its syntax beside Xerces compiling the same
// schema into an XSModel, in the same run: DocBook 5's schema (docbook5-xml,
// with its imports of the XLink and XML namespaces' schemas) and the schema
// for schemas (python3-xmlschema's XMLSchema.xsd, its document type
// declaration left out since the package ships no DTD beside it, and its
// import of the XML namespace's schema pointed at DocBook's local copy).
// Ours: the whole conversion of the syntax manager (the main document read
// through the redirector and parsed, repaired, compiled by Xerces in the
// Java host, the compiled model handed over and translated, the syntax
// normalised and written into a memory blob). The reference: Xerces loading
// the same main document text into an XSModel in Java, reading the
// imported files itself. Both work in fresh memory in every call; times are
// the measuring thread's processor time, both sides in turn. Aim: within 2
// times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "BenchMain.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "Grammars/XSD2Syntax_xT.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"

namespace {

const std::filesystem::path DocBook = "/usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd";
const std::filesystem::path SchemaForSchemas = "/usr/lib/python3/dist-packages/xmlschema/schemas/XSD_1.0/XMLSchema.xsd";

std::string ReadFile(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

struct TyInputs {
  std::filesystem::path Folder;
  std::filesystem::path Files[2];
};

// The two main documents as both sides read them: DocBook's in place, the
// schema for schemas as a prepared copy in a folder of the run's own.
const TyInputs& Inputs() {
  static const TyInputs I = [] {
    TyInputs R;
    std::string T = "/tmp/tavrix-bench-XXXXXX";
    if (!mkdtemp(T.data())) return R;
    R.Folder = T;
    R.Files[0] = DocBook;
    std::string Text = ReadFile(SchemaForSchemas);
    const size_t Doctype = Text.find("<!DOCTYPE");
    const size_t End = Text.find("]>", Doctype);
    if (Doctype != std::string::npos && End != std::string::npos) Text.erase(Doctype, End + 2 - Doctype);
    const std::string Remote = "http://www.w3.org/2001/xml.xsd";
    const size_t At = Text.find(Remote);
    if (At != std::string::npos) Text.replace(At, Remote.size(), (DocBook.parent_path() / "xml.xsd").string());
    R.Files[1] = R.Folder / "XMLSchema.xsd";
    std::ofstream(R.Files[1], std::ios::binary) << Text;
    return R;
  }();
  return I;
}

void StartJava() { StartBenchJavaHost("1g", &RegisterJavaBridge); }

void BM_ConvertXMLSchema(benchmark::State& State) {
  if (!std::filesystem::exists(DocBook) || !std::filesystem::exists(SchemaForSchemas))
    return State.SkipWithError("docbook5-xml or python3-xmlschema is not installed");
  StartJava();
  const std::filesystem::path& File = Inputs().Files[State.range(0)];
  const String URL = UTF8ToCharStrict("file://" + File.string());
  const Ref<IyJavaEnv> Env = NewJavaEnv();
  const Ref<IyJavaClass> Class = Env->FindClass(u"TavrixTestSchemaBench");
  const TJavaMethodID Load = Env->GetStaticMethodID(Class, "load", "(Ljava/lang/String;Ljava/lang/String;)I");
  const Ref<IyJavaString> JavaURL = Env->NativeStringToJavaString(URL);
  const Ref<IyJavaString> JavaText = Env->NativeStringToJavaString(UTF8ToCharStrict(ReadFile(File)));
  TJavaValue Arguments[2];
  Arguments[0].l = JavaURL->getID();
  Arguments[1].l = JavaText->getID();
  const auto Convert = [&](Ref<IyXMLError>& Error) {
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    const bool Ok = New<TxXSD2Syntax>()->TranslateURL(CurrentSyntaxVersion(), URL, Ref<IyBlob>(Blob), nullptr, Error);
    // With TAVRIX_BENCH_DUMP set to a folder, the syntax is written there,
    // so that two builds can be shown to write the same bytes.
    const char* Folder = getenv("TAVRIX_BENCH_DUMP");
    if (Ok && Folder && *Folder)
      std::ofstream(std::filesystem::path(Folder) / (File.stem().string() + "-xsd.syn"), std::ios::binary)
          << Blob->Data();
    return Ok ? Blob->Data().size() : 0;
  };
  // Each result is checked once: a syntax written, a model with elements.
  Ref<IyXMLError> Error;
  if (Convert(Error) == 0)
    return State.SkipWithError(
        ("the conversion failed: " + CharToUTF8Lenient(Error ? Error->getShortDisplayMessage() : String())).c_str());
  if (Env->CallStaticIntMethodA(Class, Load, Arguments) <= 0) return State.SkipWithError("Xerces made no model");
  const auto Times = BenchInputs::TimeInTurn(
      State, "conversion/xerces", 1, [&] { benchmark::DoNotOptimize(Convert(Error)); },
      [&] { benchmark::DoNotOptimize(Env->CallStaticIntMethodA(Class, Load, Arguments)); });
  State.counters["conversion_ms"] = Times.first * 1e3;
  State.counters["xerces_ms"] = Times.second * 1e3;
  State.SetLabel(State.range(0) == 0 ? "DocBook 5" : "XMLSchema.xsd");
}

void Register() {
  benchmark::RegisterBenchmark("ConvertXMLSchema", BM_ConvertXMLSchema)
      ->ArgName("schema")
      ->Arg(0)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
}

}  // namespace

int main(int argc, char** argv) {
  const int Result = BenchInputs::RunBenchmarks(argc, argv, Register);
  ReleaseJavaBridge();
  StopJavaHost();
  std::error_code Ignored;
  if (!Inputs().Folder.empty()) std::filesystem::remove_all(Inputs().Folder, Ignored);
  return Result;
}
