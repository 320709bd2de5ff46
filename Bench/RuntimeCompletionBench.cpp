// The values of ref/@name in DocBook 5's Relax NG schema (the schema open in
// a headless editor, the caret in the value of its last ref, nothing
// typed): the run-time completion table fills the shared popup with every
// define name (the source builds a Saxon tree of the editor's text through
// the bridge and evaluates its query, then makes the definitions and the
// popup's rows) beside the Java host building a Saxon tree of the same
// bytes and evaluating the same query (the tests' TavrixTestBench; aim:
// within 1.5x). Ours passes the editor's text through the bridge in every
// round; the reference reads the bytes from a Java array filled once. Both
// are timed in turn on the calling thread (BenchInputs::TimeInTurn).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "BenchRecordingDevice.h"
#include "Completion/Popup_y.h"
#include "Completion/XMLHyperlinkDetector_y.h"
#include "Completion/XMLRuntimeCodeCompletor_y.h"
#include "Drawing/Canvas_xT.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Jvm/JavaEnv_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/JavaBridge_y.h"

namespace {

const char* RuntimeDocBookRNG = "/usr/share/xml/docbook/schema/rng/5.0/docbook.rng";

void BM_RefNamePopup(benchmark::State& State) {
  if (!std::filesystem::exists(RuntimeDocBookRNG)) return State.SkipWithError("docbook5-xml is not installed");
  StartBenchJavaHost("1g", &RegisterJavaBridge);
  std::ifstream In(RuntimeDocBookRNG, std::ios::binary);
  const std::string Text{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  const size_t At = Text.rfind("<ref name=\"") + 11;
  Integer Line = 1, Linepos = 1;
  for (size_t I = 0; I < At; ++I) {
    if (Text[I] == '\n') ++Line, Linepos = 1;
    else ++Linepos;
  }
  const Ref<TxEditor> Editor = New<TxEditor>();
  Editor->AttachCanvas(New<TxCanvas>(Ref<IxDC>(New<TyBenchRecordingDevice>())), false, nullptr);
  Editor->LoadText(New<CyURL>(UTF8ToCharStrict(std::string("file://") + RuntimeDocBookRNG)), true,
                   UTF8ToCharStrict(Text));
  Ref<IxXMLNode> Root, Element, Attribute;
  Ref<IyEditorHyperlinkLocation> Source;
  if (!CyXMLHyperlinkDetector::GetElementAttribute(*Editor, Line, Linepos, true, Root, Element, Attribute, Source))
    return State.SkipWithError("no ref/@name at the caret");
  Attribute->setValue(u"");
  auto& Table = XMLRuntimeCodeCompletorsTable();
  const auto Source2 = Query<CyXMLRuntimeCodeCompletorXMLXPathToXPath>(Table.Find(*Editor, Element, Attribute));
  if (!Source2) return State.SkipWithError("no XPath source for ref/@name");
  const String XPath = Source2->QueryFor(Element);

  auto Env = NewJavaEnv();
  TJavaRef Array = Env->NewByteArray(Integer(Text.size()));
  Env->SetByteArrayRegion(Array, 0, Integer(Text.size()), reinterpret_cast<const int8_t*>(Text.data()));
  const RJavaObject Bytes = New<CyJavaObject>(JavaObjectFromID(Array)->NewGlobalRef(), true);
  const auto JQuery = Env->NativeStringToJavaString(XPath);
  const Ref<IyJavaClass> Class = Env->FindClass(u"TavrixTestBench");
  TJavaValue A[2];
  A[0].l = Bytes->getID();
  A[1].l = JQuery->getID();
  const TJavaMethodID M = Env->GetStaticMethodID(Class, "evaluate", "([BLjava/lang/String;)I");

  const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
  const auto Ours = [&] {
    Items->Clear();
    Ref<IyXSLTElements> Set;
    TPoint Offset{};
    Table.Complete(*Editor, Element, Attribute, Set, Offset);
  };
  Ours();
  const Integer Offered = Items->getCount();
  const int Selected = Env->CallStaticIntMethodA(Class, M, A);
  if (Offered < 100 || Selected < Offered) return State.SkipWithError("the two sides disagree");
  const auto Times = BenchInputs::TimeInTurn(State, "ours/saxon", 1, Ours,
                                             [&] { benchmark::DoNotOptimize(Env->CallStaticIntMethodA(Class, M, A)); });
  State.counters["ours_ms"] = Times.first * 1e3;
  State.counters["saxon_ms"] = Times.second * 1e3;
  State.counters["offered"] = double(Offered);
  State.counters["selected"] = double(Selected);
}

}  // namespace

BENCHMARK(BM_RefNamePopup)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  static int Argc = 1;
  static char* Argv[] = {argv[0], nullptr};
  return BenchInputs::RunBenchmarks(argc, argv, [] {
    TyGuiStartOptions Options;
    Options.Headless = true;
    StartGuiApplication(Argc, Argv, Options);
    OnShutdown([] { StopGuiApplication(); });
  });
}
