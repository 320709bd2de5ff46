// Walking a Java DOM through the DOM wrappers beside the same walk written
// in Java over the same tree.
//
// Each document (10 MB, seeded, several shapes: dense markup with a
// DOCTYPE, many attributes, Cyrillic and CJK text, one long line) is parsed
// once by the tree builder that records positions. Both walks visit every
// node and attribute in document order and read its type, name, value and
// position; the native walk navigates by first child and next sibling and
// reads attributes through the attribute map, as the views do. Each sums
// what it read, and the two sums are checked once to be equal, so neither
// side skips work.
#include <benchmark/benchmark.h>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/JavaXMLDOMLists_y.h"

namespace {

constexpr size_t DocumentBytes = 10u * 1024 * 1024;

void StartJava() { StartBenchJavaHost("2g", nullptr); }

Ref<IyJavaClass> TestClass() { return NewJavaEnv()->FindClass(u"TavrixTestDOM"); }

Ref<IXMLDOMNode> ParseJava(const std::string& Bytes) {
  auto Env = NewJavaEnv();
  auto Class = TestClass();
  auto Text = Env->NativeStringToJavaString(UTF8ToCharLenient(Bytes));
  auto URL = Env->NativeStringToJavaString(u"file:///bench.xml");
  TJavaValue A[2];
  A[0].l = Text->getID();
  A[1].l = URL->getID();
  auto Document = Env->CallStaticObjectMethodA(
      Class, Env->GetStaticMethodID(Class, "parse", "(Ljava/lang/String;Ljava/lang/String;)Lorg/w3c/dom/Document;"), A);
  return JavaXMLDOMNodeFromJavaObject(Document, true);
}

Int64 Visit(const Ref<IXMLDOMNode>& Node) {
  Int64 Sum = Node->Get_nodeType() + static_cast<Int64>(Node->Get_nodeName().size());
  const TyDOMVariant Value = Node->Get_nodeValue();
  if (!DOMVariantIsNull(Value)) Sum += static_cast<Int64>(std::get<String>(Value).size());
  if (const auto Pint = QueryOrRaise<IyJavaXMLDOMNode>(Node)->getXMLMoodyPint())
    Sum += Pint->getLine() + Pint->getLinepos();
  return Sum;
}

// Every node below Top in document order, without recursion (a long chain
// of nesting must not exhaust the stack); the depth tells when the walk is
// back at Top.
Int64 WalkNative(const Ref<IXMLDOMNode>& Top) {
  Int64 Sum = 0;
  Integer Depth = 0;
  Ref<IXMLDOMNode> N = Top;
  while (N) {
    Sum += Visit(N);
    if (const auto Attributes = N->Get_attributes())
      for (Integer I = 0, Count = Attributes->Get_length(); I < Count; ++I) Sum += Visit(Attributes->Get_item(I));
    Ref<IXMLDOMNode> Next = N->Get_firstChild();
    if (Next) ++Depth;
    while (!Next && Depth > 0) {
      Next = N->Get_nextSibling();
      if (!Next) {
        N = N->Get_parentNode();
        --Depth;
      }
    }
    N = Next;
  }
  return Sum;
}

Int64 WalkJava(const Ref<IXMLDOMNode>& Top) {
  auto Env = NewJavaEnv();
  auto Class = TestClass();
  TJavaValue A;
  A.l = QueryOrRaise<IyJavaObject>(Top)->getID();
  return Env->CallStaticLongMethodA(Class, Env->GetStaticMethodID(Class, "walk", "(Lorg/w3c/dom/Node;)J"), &A);
}

void BM_WalkJavaDOM(benchmark::State& State) {
  StartJava();
  const int Shape = static_cast<int>(State.range(0));
  const Ref<IXMLDOMNode> Document = ParseJava(BenchInputs::MakeDocument(Shape, DocumentBytes));
  if (!Document) {
    State.SkipWithError("the document is not well-formed");
    return;
  }
  const Int64 Native = WalkNative(Document), Java = WalkJava(Document);
  if (Native != Java) {
    State.SkipWithError("the walks read different values");
    return;
  }
  const auto Times = BenchInputs::TimeInTurn(
      State, "wrappers/java", 1, [&] { benchmark::DoNotOptimize(WalkNative(Document)); },
      [&] { benchmark::DoNotOptimize(WalkJava(Document)); });
  State.counters["wrappers_ms"] = Times.first * 1e3;
  State.counters["java_ms"] = Times.second * 1e3;
  State.SetLabel(BenchInputs::ShapeName(Shape));
}

void Register() {
  auto* B = benchmark::RegisterBenchmark("WalkJavaDOM", BM_WalkJavaDOM)->ArgName("shape");
  for (int S :
       {BenchInputs::Catalog, BenchInputs::Attributes, BenchInputs::Cyrillic, BenchInputs::CJK, BenchInputs::OneLine})
    B->Arg(S);
  B->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
  const int Result = BenchInputs::RunBenchmarks(argc, argv, Register);
  StopJavaHost();
  return Result;
}
