// Schematron validation beside Saxon-HE alone.
//
// Validate10MB: a 10 MB document (two shapes: one element with five
// attributes per line, and short nested elements) against a schema of 20
// rules in four patterns that fails exactly 1,000 assertions. Ours is the
// "SchXSLT" processor's whole run (the compiled stylesheet kept, as it is
// after the first run, the run over the document, the SVRL report read and
// its 1,000 locations found); the reference is the tests' TavrixTestBench
// running the same compiled stylesheet with Saxon-HE in Java over the same
// bytes. Both build the document's tree and compile the stylesheet in every
// round; ours reads its bytes from native memory, the reference from a Java
// array filled once.
//
// Revalidate100KB: a 100 KB document validated again with its schema
// unchanged (the background validator's case): ours is
// ValidateXMLAgainstSchematronSchemas, with the schema's check and compiled
// stylesheet kept; the reference is the validation run alone, the same
// compiled stylesheet run over the same bytes by the Saxon-HE XSLT
// processor through the same bridge.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "IO/Folders_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/SchematronProcessor_y.h"

namespace {

std::filesystem::path SchBenchFolder() {
  static const std::filesystem::path F = [] {
    auto P = std::filesystem::temp_directory_path() / ("tavrix-bench-sch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(P);
    return P;
  }();
  return F;
}

String SchBenchURL(const std::string& Name) { return UTF8ToCharStrict("file://" + (SchBenchFolder() / Name).string()); }

void SchBenchStartJava() { StartBenchJavaHost("2g", &RegisterJavaBridge); }

// The element of each line, the number it carries, and the root.
struct TySchShape {
  const char* Element;
  const char* Number;
  const char* Root;
};
TySchShape SchShapeOf(int Shape) {
  if (Shape == BenchInputs::Attributes) return {"rec", "number(substring(@id, 2))", "records"};
  return {"r", "number(@n)", "rows"};
}

// 20 rules: four patterns of five, each pattern splitting the elements by
// their number modulo 5; the last rule fails on every K-th element up to
// the 1,000th failure (K a multiple of 5, so that the failures lie in that
// rule's part).
std::string SchBenchSchema(int Shape, unsigned Count) {
  const TySchShape S = SchShapeOf(Shape);
  const unsigned K = std::max(5u, Count / 1000 / 5 * 5);
  std::string R = "<schema xmlns='http://purl.oclc.org/dsdl/schematron' queryBinding='xslt2'>\n";
  for (int P = 1; P <= 4; ++P) {
    R += "<pattern id='p" + std::to_string(P) + "'>\n";
    for (int J = 1; J <= 4; ++J)
      R += std::string("<rule context='") + S.Element + "[" + S.Number + " mod 5 = " + std::to_string(J) +
           "]'><assert test='string-length(name()) gt 0'>named</assert></rule>\n";
    if (P < 4)
      R += std::string("<rule context='") + S.Element + "'><assert test='exists(parent::" + S.Root +
           ")'>in the root</assert></rule>\n";
    else
      R += std::string("<rule context='") + S.Element + "'><let name='n' value='" + S.Number +
           "'/><assert test='not($n mod " + std::to_string(K) + " = 0 and $n le " + std::to_string(1000 * K) +
           ")'>Element <value-of select='$n'/> fails.</assert></rule>\n";
    R += "</pattern>\n";
  }
  return R + "</schema>\n";
}

unsigned SchBenchCount(const std::string& Doc, const char* Element) {
  const std::string Needle = std::string("<") + Element + " ";
  unsigned N = 0;
  for (size_t At = Doc.find(Needle); At != std::string::npos; At = Doc.find(Needle, At + 1)) ++N;
  return N;
}

Ref<IyXMLInputData> SchBenchInput(const std::string& Bytes, const std::string& Name) {
  return New<CyXMLInputDataFromRewindableInputStream>(
      New<CyFiletype>(New<CyURL>(SchBenchURL(Name)), true, idXML, false, UTF8Encoding()),
      Ref<IyRewindableInputStream>(New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size()))));
}

class TySchBytes final : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override { Bytes.append(static_cast<const char*>(P), size_t(Count)); }
  std::string Bytes;
};

// Writes the schema and compiles it with the one-step stylesheet; the
// compiled stylesheet's bytes (also written beside it for Java).
std::string SchBenchCompile(const std::string& Name, const std::string& Schema) {
  std::ofstream(SchBenchFolder() / Name, std::ios::binary) << Schema;
  auto Out = New<TySchBytes>();
  Ref<IyXMLErrs> E, Messages;
  New<CySaxonHE12XSLTProcessor>()->TransformFromXMLInputData(
      New<CyXMLInputDataFromURL>(New<CyURL>(AppFrameworksURL(false) + u"Schematron/schematron-transpile.xsl")), nullptr,
      New<CyXMLInputDataFromURL>(New<CyURL>(SchBenchURL(Name))), Out, nullptr, false, E, Messages);
  std::ofstream(SchBenchFolder() / (Name + ".xsl"), std::ios::binary) << Out->Bytes;
  return Out->Bytes;
}

Ref<IyXMLModelSchemas> SchBenchList(const std::string& Name) {
  Ref<IyXMLModelSchemas> L = New<CyXMLModels>()->getSchematronSchemas();
  L->Add(SchBenchURL(Name), New<CyLocation>(-1, -1, -1, -1));
  return L;
}

RJavaObject SchBenchJavaBytes(const std::string& Bytes) {
  auto Env = NewJavaEnv();
  TJavaRef Array = Env->NewByteArray(Integer(Bytes.size()));
  Env->SetByteArrayRegion(Array, 0, Integer(Bytes.size()), reinterpret_cast<const int8_t*>(Bytes.data()));
  return New<CyJavaObject>(JavaObjectFromID(Array)->NewGlobalRef(), true);
}

TJavaValue SchBenchObj(TJavaRef R) {
  TJavaValue V;
  V.l = R;
  return V;
}

void BM_Validate10MB(benchmark::State& State) {
  SchBenchStartJava();
  const int Shape = static_cast<int>(State.range(0));
  const std::string Doc = BenchInputs::MakeDocument(Shape, 10u * 1024 * 1024);
  const std::string Name = "big" + std::to_string(Shape) + ".sch";
  SchBenchCompile(Name, SchBenchSchema(Shape, SchBenchCount(Doc, SchShapeOf(Shape).Element)));
  auto Input = SchBenchInput(Doc, "big.xml");
  auto List = SchBenchList(Name);
  auto P = New<CySchXSLT2SchematronProcessor>();
  Ref<IyXMLErrs> E;
  P->RunXSLTransformations(Input, List, false, E);
  auto Env = NewJavaEnv();
  auto Class = Env->FindClass(u"TavrixTestBench");
  auto Array = SchBenchJavaBytes(Doc);
  auto URL = Env->NativeStringToJavaString(SchBenchURL(Name + ".xsl"));
  const TJavaValue A[2] = {SchBenchObj(Array->getID()), SchBenchObj(URL->getID())};
  const TJavaMethodID M = Env->GetStaticMethodID(Class, "transform", "([BLjava/lang/String;)J");
  if (!E || E->getCount() != 1000 || Env->CallStaticLongMethodA(Class, M, A) <= 0) {
    State.SkipWithError("the validation did not find the 1,000 failures");
    return;
  }
  const auto Times = BenchInputs::TimeInTurn(
      State, "schematron/saxon", 1, [&] { benchmark::DoNotOptimize(P->RunXSLTransformations(Input, List, false, E)); },
      [&] { benchmark::DoNotOptimize(Env->CallStaticLongMethodA(Class, M, A)); });
  State.counters["schematron_ms"] = Times.first * 1e3;
  State.counters["saxon_ms"] = Times.second * 1e3;
  State.SetLabel(BenchInputs::ShapeName(Shape));
}

void BM_Revalidate100KB(benchmark::State& State) {
  SchBenchStartJava();
  const int Shape = BenchInputs::Attributes;
  const std::string Doc = BenchInputs::MakeDocument(Shape, 100u * 1024);
  const std::string Compiled = SchBenchCompile("small.sch", SchBenchSchema(Shape, SchBenchCount(Doc, "rec")));
  auto Input = SchBenchInput(Doc, "small.xml");
  auto List = SchBenchList("small.sch");
  auto P = New<CySchXSLT2SchematronProcessor>();
  auto Saxon = New<CySaxonHE12XSLTProcessor>();
  auto Sheet = SchBenchInput(Compiled, "small.sch");
  Ref<IyXMLErrs> E, Messages;
  P->ValidateXMLAgainstSchematronSchemas(Input, List, E);  // the first run checks and compiles
  if (!E || E->getCount() == 0) {
    State.SkipWithError("the validation found nothing");
    return;
  }
  const auto Times = BenchInputs::TimeInTurn(
      State, "again/run", 1, [&] { benchmark::DoNotOptimize(P->ValidateXMLAgainstSchematronSchemas(Input, List, E)); },
      [&] {
        benchmark::DoNotOptimize(Saxon->TransformFromXMLInputData(Sheet, New<CyXSLTParameters>(), Input,
                                                                  New<TySchBytes>(), nullptr, false, E, Messages));
      });
  State.counters["again_ms"] = Times.first * 1e3;
  State.counters["run_ms"] = Times.second * 1e3;
}

void SchBenchRegister() {
  auto* V = benchmark::RegisterBenchmark("Validate10MB", BM_Validate10MB)->ArgName("shape");
  V->Arg(BenchInputs::Attributes)->Arg(BenchInputs::ShortElements);
  auto* R = benchmark::RegisterBenchmark("Revalidate100KB", BM_Revalidate100KB);
  for (auto* B : {V, R}) B->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
  const int Result = BenchInputs::RunBenchmarks(argc, argv, SchBenchRegister);
  ReleaseJavaBridge();
  StopJavaHost();
  std::error_code Ignored;
  std::filesystem::remove_all(SchBenchFolder(), Ignored);
  return Result;
}
