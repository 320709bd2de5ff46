// The two sample dialogs over DocBook 5's XML Schema (Debian's docbook5-xml,
// its syntax built once before the rounds, so every round opens the syntax
// file from the cache): "Generate Sample XML" from its show (the schema
// read, the roots listed, the prefix proposed) to its first preview loaded
// into the editor, and the new-document wizard's Next (the same reading) to
// its preview, each beside the syntax manager opening the cached syntax and
// `GenerateSampleRootElement` run directly with the dialog's root, prefix,
// namespace and options. The syntax manager is released before each side,
// so both load the syntax file into fresh memory in every round. Timed in
// turn on the thread's processor time (counter "ratio": the dialog over the
// reference). The aim is a ratio of at most 1.5.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../Tests/Support/TempFolder.h"
#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "Dialogs/AssignSchemaDialog_xT.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/GenerateSampleXMLDialog_y.h"
#include "Editor/Editor_xT.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "GuiBenchMain.h"
#include "Markup/MarkupDocument_xI.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLSyntax/XMLSampleGeneration_y.h"

namespace {

constexpr const char16_t* DocBookXSD = u"file:///usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd";
constexpr const char16_t* DocBookXSDPath = u"/usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd";

// The syntax built once (the Java host compiles the XML Schema).
bool CacheDocBookSyntax(benchmark::State& State) {
  StartBenchJavaHost("1g", [] { RegisterJavaBridge(); });
  TyXMLSyntaxManagerSchemaType Type = smInvalid;
  const Ref<IxXMLSyntax> Syntax = GetXMLSyntaxManager()->OpenSchema(DocBookXSD, smBuildIfNeeded, false, Type);
  if (Type != smXMLSchema || !Syntax || !Syntax->getIsValid()) {
    State.SkipWithError("DocBook 5's XML Schema gave no syntax");
    return false;
  }
  return true;
}

// The reference: the cached syntax opened and the root generated directly.
Integer Reference(const TySchemaSample& S, const TyXMLFileGeneratorOptions& Options, StringView Prefix, StringView Root,
                  bool UseStartPoint) {
  ReleaseXMLSyntaxManager();
  TyXMLSyntaxManagerSchemaType Type = smInvalid;
  const Ref<IxXMLSyntax> Syntax = GetXMLSyntaxManager()->OpenSchema(S.SchemaURL, smBuildIfNeeded, false, Type);
  String A, C, V;
  GenerateSampleRootElement(Syntax, Options, Prefix, S.Namespace, Root, true, u"", u"", UseStartPoint, A, C, V);
  return static_cast<Integer>(A.size() + C.size() + V.size());
}

void BM_GenerateSampleShowToPreview(benchmark::State& State) {
  if (!CacheDocBookSyntax(State)) return;
  TyGenerateSampleXMLDialog* D = GetGenerateSampleXMLDialog(New<CyURL>(DocBookXSD));
  Integer Lines = 0;
  BenchInputs::TimeInTurn(
      State, "ratio", 1,
      [&] {
        ReleaseXMLSyntaxManager();
        D->FormShow();
        D->UpdatePreview();
        Lines = static_cast<Integer>(D->PreviewEditor->getEditor()->getMarkupDocument()->getTextList()->getCount());
      },
      [&] {
        benchmark::DoNotOptimize(Reference(D->getSample(), D->getOptions(true), D->PrefixEditW->getText(),
                                           D->RootElementCB->getText(), false));
      });
  if (Lines < 2) State.SkipWithError("the preview stayed empty");
  State.counters["lines"] = double(Lines);
}
BENCHMARK(BM_GenerateSampleShowToPreview)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssignSchemaNextToPreview(benchmark::State& State) {
  if (!CacheDocBookSyntax(State)) return;
  TxAssignSchemaDialog* D = GetAssignSchemaDialog(nullptr);
  Integer Lines = 0;
  BenchInputs::TimeInTurn(
      State, "ratio", 1,
      [&] {
        ReleaseXMLSyntaxManager();
        D->FormShow();
        D->PathOrURLEditW->setText(DocBookXSDPath);
        D->NextActionExecute();
        D->UpdatePreview();
        Lines = static_cast<Integer>(D->PreviewEditor->getEditor()->getMarkupDocument()->getTextList()->getCount());
      },
      [&] {
        benchmark::DoNotOptimize(
            Reference(D->getSample(), D->getOptions(), D->PrefixEditW->getText(), D->RootElementCB->getText(), true));
      });
  if (Lines < 2) State.SkipWithError("the preview stayed empty");
  State.counters["lines"] = double(Lines);
}
BENCHMARK(BM_AssignSchemaNextToPreview)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Settings and syntax cache of the run's own.
  TyTempFolder Config, Cache;
  setenv("XDG_CONFIG_HOME", Config.String().c_str(), 1);
  setenv("XDG_CACHE_HOME", Cache.String().c_str(), 1);
  return RunGuiBenchmarks(argc, argv);
}
