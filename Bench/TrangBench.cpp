// Grammar generation from samples: 20 samples of 512 KB each (10 MB) of one
// shape through the system's converter (Convert: the copies made through the
// redirector, the Java converter over them, the XML Schema written aside and
// moved into place) beside Trang's own command-line converter
// (com.thaiopensource.relaxng.translate.Driver) on the same files in the same
// virtual machine, writing the same kind of schema. Both read the samples
// from the same files (the page cache holds them for both) and write a fresh
// schema file in every round; both results are checked once to agree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "Sync/TrangProcessor_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/JavaBridge_y.h"

namespace {

constexpr int SampleCount = 20;
constexpr size_t SampleSize = 512u * 1024;

std::filesystem::path Folder() {
  static const std::filesystem::path F =
      std::filesystem::temp_directory_path() / ("tavrix-bench-trang-" + std::to_string(::getpid()));
  return F;
}

std::string ReadAll(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

void StartJava() { StartBenchJavaHost("2g", &RegisterJavaBridge); }

void BM_GenerateXSDFrom20Samples(benchmark::State& State) {
  StartJava();
  const int Shape = static_cast<int>(State.range(0));
  const std::filesystem::path Dir = Folder() / BenchInputs::ShapeName(Shape);
  std::filesystem::create_directories(Dir);
  const std::string Sample = BenchInputs::MakeDocument(Shape, SampleSize);
  Ref<IyURLs> URLs = New<CyURLs>();
  auto Env = NewJavaEnv();
  auto StringClass = Env->FindClass(u"java.lang.String");
  const std::vector<std::string> Options = {"-I", "xml", "-O", "xsd"};
  TJavaRef Args = Env->NewObjectArray(Integer(Options.size() + SampleCount + 1), StringClass, nullptr);
  auto ArgsRef = JavaObjectFromID(Args);
  Integer K = 0;
  for (const std::string& O : Options)
    Env->SetObjectArrayElement(Args, K++, Env->NativeStringToJavaString(UTF8ToCharStrict(O)));
  for (int N = 0; N < SampleCount; ++N) {
    const std::filesystem::path P = Dir / ("sample" + std::to_string(N) + ".xml");
    std::ofstream(P, std::ios::binary) << Sample;
    URLs->Insert(New<CyURL>(UTF8ToCharStrict("file://" + P.string())));
    Env->SetObjectArrayElement(Args, K++, Env->NativeStringToJavaString(UTF8ToCharStrict(P.string())));
  }
  const std::filesystem::path Ours = Dir / "ours.xsd", Theirs = Dir / "theirs.xsd";
  Env->SetObjectArrayElement(Args, K, Env->NativeStringToJavaString(UTF8ToCharStrict(Theirs.string())));
  auto DriverClass = Env->FindClass(u"com.thaiopensource.relaxng.translate.Driver");
  auto Driver = Env->NewObjectA(DriverClass, Env->GetMethodID(DriverClass, "<init>", "()V"), nullptr);
  const TJavaMethodID Run = Env->GetMethodID(DriverClass, "run", "([Ljava/lang/String;)I");
  TJavaValue A[1];
  A[0].l = Args;
  const Ref<IyPath> OutputPath = New<CyPath>(UTF8ToCharStrict(Ours.string()));
  Ref<IyXMLErrs> E;
  const bool Done = TrangProcessorInstance()->Convert(u"xml", URLs, u"xsd", OutputPath, nullptr, E);
  if (!Done || Env->CallIntMethodA(Driver, Run, A) != 0 || ReadAll(Ours) != ReadAll(Theirs)) {
    State.SkipWithError("the two conversions did not agree");
    return;
  }
  const auto Times = BenchInputs::TimeInTurn(
      State, "convert/trang", 1,
      [&] {
        benchmark::DoNotOptimize(TrangProcessorInstance()->Convert(u"xml", URLs, u"xsd", OutputPath, nullptr, E));
      },
      [&] { benchmark::DoNotOptimize(Env->CallIntMethodA(Driver, Run, A)); });
  State.counters["convert_ms"] = Times.first * 1e3;
  State.counters["trang_ms"] = Times.second * 1e3;
  State.SetLabel(BenchInputs::ShapeName(Shape));
}

void Register() {
  auto* B = benchmark::RegisterBenchmark("GenerateXSDFrom20Samples10MB", BM_GenerateXSDFrom20Samples)->ArgName("shape");
  for (int S : {BenchInputs::Attributes, BenchInputs::ShortElements, BenchInputs::Cyrillic, BenchInputs::CJK})
    B->Arg(S);
  B->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
  const int Result = BenchInputs::RunBenchmarks(argc, argv, Register);
  ReleaseTrangProcessor();
  ReleaseJavaBridge();
  StopJavaHost();
  std::error_code Ignored;
  std::filesystem::remove_all(Folder(), Ignored);
  return Result;
}
