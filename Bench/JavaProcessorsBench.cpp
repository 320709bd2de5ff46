// The Java processors beside the same work done in Java alone on the same
// bytes (the tests' TavrixTestBench): validating 20 MB against an XML
// Schema, checking a 4 KB document 1,000 times, and an identity
// transformation of 10 MB. The processors read the bytes from a native
// memory stream through the bridge; the references read them from a Java
// array filled once. Both use the same libraries and settings, compile the
// schema or stylesheet on every run, and their results (errors, bytes
// written) are checked once to agree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XMLProcessor/JavaProcessors_y.h"

namespace {

// One schema for the shapes it validates: every element and attribute
// declared with its type.
const char* const Schema =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
    "<xs:element name='records'><xs:complexType><xs:sequence><xs:element name='rec' maxOccurs='unbounded'>"
    "<xs:complexType><xs:attribute name='id' type='xs:ID'/><xs:attribute name='name' type='xs:string'/>"
    "<xs:attribute name='kind' type='xs:string'/><xs:attribute name='price' type='xs:decimal'/>"
    "<xs:attribute name='date' type='xs:string'/></xs:complexType></xs:element></xs:sequence></xs:complexType>"
    "</xs:element>"
    "<xs:element name='rows'><xs:complexType><xs:sequence><xs:element name='r' maxOccurs='unbounded'>"
    "<xs:complexType><xs:sequence><xs:element name='a'><xs:complexType><xs:simpleContent>"
    "<xs:extension base='xs:string'><xs:attribute name='k'/></xs:extension></xs:simpleContent></xs:complexType>"
    "</xs:element><xs:element name='b'><xs:complexType><xs:attribute name='v' type='xs:int'/></xs:complexType>"
    "</xs:element><xs:element name='c'><xs:complexType><xs:simpleContent><xs:extension base='xs:string'>"
    "<xs:attribute name='x' type='xs:int'/><xs:attribute name='y' type='xs:int'/></xs:extension>"
    "</xs:simpleContent></xs:complexType></xs:element></xs:sequence><xs:attribute name='n' type='xs:int'/>"
    "</xs:complexType></xs:element></xs:sequence></xs:complexType></xs:element>"
    "<xs:element name='book'><xs:complexType><xs:sequence><xs:element name='p' maxOccurs='unbounded'>"
    "<xs:complexType><xs:simpleContent><xs:extension base='xs:string'><xs:attribute name='n' type='xs:int'/>"
    "</xs:extension></xs:simpleContent></xs:complexType></xs:element></xs:sequence></xs:complexType>"
    "</xs:element></xs:schema>";

// The stylesheet has no template of its own. With on-no-match='shallow-copy' the built-in rule
// copies every node that no template matches and goes on to its attributes and children, so the
// whole document is written out again.
const char* const Identity =
    "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:mode on-no-match='shallow-copy'/></xsl:stylesheet>";

struct TyFiles {
  std::filesystem::path Folder;
  String SchemaURL, StylesheetURL;
};

// The folder and both files are made on the first call, and later calls return the same object.
// The process id in the folder name keeps two runs at the same time apart. The object lives until
// the program exits, so main can still ask for the folder after the benchmarks have ended.
const TyFiles& Files() {
  static const TyFiles F = [] {
    TyFiles R;
    R.Folder = std::filesystem::temp_directory_path() / ("tavrix-bench-java-" + std::to_string(::getpid()));
    std::filesystem::create_directories(R.Folder);
    // Each ofstream is a temporary that is destroyed at the end of its statement, which flushes
    // and closes the file before a processor opens it by URL.
    std::ofstream(R.Folder / "bench.xsd") << Schema;
    std::ofstream(R.Folder / "identity.xsl") << Identity;
    R.SchemaURL = UTF8ToCharStrict("file://" + (R.Folder / "bench.xsd").string());
    R.StylesheetURL = UTF8ToCharStrict("file://" + (R.Folder / "identity.xsl").string());
    return R;
  }();
  return F;
}

void StartJava() { StartBenchJavaHost("2g", &RegisterJavaBridge); }

// Input data over the bytes in native memory, named as a file beside the
// schema; rewound by every processor call.
Ref<IyXMLInputData> NativeInput(const std::string& Bytes, const char* Name) {
  // The stream is given a pointer into Bytes and its length, so the string has to outlive the
  // input; the benchmarks declare Doc before Input, which destroys them in the right order. No
  // file called Name is ever written: the URL only gives the document a place next to the schema,
  // while the content comes from memory.
  return New<CyXMLInputDataFromRewindableInputStream>(
      New<CyFiletype>(New<CyURL>(UTF8ToCharStrict("file://" + (Files().Folder / Name).string())), true, idXML, false,
                      UTF8Encoding()),
      Ref<IyRewindableInputStream>(New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size()))));
}

// The same bytes in a Java array, over a global reference.
RJavaObject JavaBytes(const std::string& Bytes) {
  // NewByteArray yields a local reference, which JNI ties to the current thread and native frame.
  // The global reference made from it stays valid until it is deleted, so the array can be passed
  // again in every round. The copy into Java happens once here, outside the timed part.
  auto Env = NewJavaEnv();
  TJavaRef Array = Env->NewByteArray(Integer(Bytes.size()));
  Env->SetByteArrayRegion(Array, 0, Integer(Bytes.size()), reinterpret_cast<const int8_t*>(Bytes.data()));
  auto Local = JavaObjectFromID(Array);
  return New<CyJavaObject>(Local->NewGlobalRef(), true);
}

Ref<IyJavaClass> Reference() { return NewJavaEnv()->FindClass(u"TavrixTestBench"); }

// Wraps an object reference as a JNI call argument. Only the reference is stored, so the wrapper
// object it came from must stay alive for as long as the argument array is used.
TJavaValue Obj(TJavaRef R) {
  TJavaValue V;
  V.l = R;
  return V;
}

// Output stream that drops the bytes and adds up their number, so the transformation is measured
// without the cost of storing 10 MB of result. N is never reset, hence a new object for each run
// whose count matters.
class TyCount final : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void*, Int64 Count) override { N += Count; }
  Int64 N = 0;
};

// A processor may leave the error list null; that counts as no errors.
Integer ErrorCount(const Ref<IyXMLErrs>& E) { return E ? E->getCount() : 0; }

void BM_ValidateXMLSchema(benchmark::State& State) {
  StartJava();
  const int Shape = static_cast<int>(State.range(0));
  const std::string Doc = BenchInputs::MakeDocument(Shape, 20u * 1024 * 1024);
  auto Input = NativeInput(Doc, "validate.xml");
  auto Array = JavaBytes(Doc);
  auto Schemas = New<CyXMLSchemas>();
  Schemas->setSchemaURLByNamespaceURI(u"", Files().SchemaURL);
  auto P = New<CyXerces2XMLProcessor>();
  auto Env = NewJavaEnv();
  auto Class = Reference();
  auto URL = Env->NativeStringToJavaString(Files().SchemaURL);
  // Array and URL remain in scope until the function ends, which keeps the two references in A
  // usable for every later call.
  const TJavaValue A[2] = {Obj(Array->getID()), Obj(URL->getID())};
  const TJavaMethodID M = Env->GetStaticMethodID(Class, "validate", "([BLjava/lang/String;)I");
  Ref<IyXMLErrs> E;
  // One untimed run of each side comes first. It proves that both accept the document and also
  // takes first-use costs, such as class loading, out of the rounds that follow.
  P->ValidateXMLDocumentAgainstXMLSchemas(Input, Schemas, u"", E);
  if (ErrorCount(E) != 0 || Env->CallStaticIntMethodA(Class, M, A) != 0) {
    State.SkipWithError("the document is not valid on both sides");
    return;
  }
  const auto Times = BenchInputs::TimeInTurn(
      State, "processor/java", 1,
      [&] { benchmark::DoNotOptimize(P->ValidateXMLDocumentAgainstXMLSchemas(Input, Schemas, u"", E)); },
      [&] { benchmark::DoNotOptimize(Env->CallStaticIntMethodA(Class, M, A)); });
  // The times are scaled from seconds to milliseconds: 0.25 becomes 250.
  State.counters["processor_ms"] = Times.first * 1e3;
  State.counters["java_ms"] = Times.second * 1e3;
  State.SetLabel(BenchInputs::ShapeName(Shape));
}

void BM_Check4KB(benchmark::State& State) {
  StartJava();
  const int Shape = static_cast<int>(State.range(0));
  std::string Doc = BenchInputs::MakeDocument(Shape, 4096);
  auto Input = NativeInput(Doc, "check.xml");
  auto Array = JavaBytes(Doc);
  auto P = New<CyXerces2XMLProcessor>();
  auto Env = NewJavaEnv();
  auto Class = Reference();
  // The second argument is a Java int, not a reference. Writing j first clears all 64 bits of the
  // union, then i sets the int to 1000, the same count as the native loop below.
  TJavaValue A[2] = {Obj(Array->getID()), Obj(nullptr)};
  A[1].j = 0;
  A[1].i = 1000;
  const TJavaMethodID M = Env->GetStaticMethodID(Class, "check", "([BI)I");
  Ref<IyXMLErrs> E;
  if (!P->CheckXMLDocument(Input, E) || Env->CallStaticIntMethodA(Class, M, A) != 0) {
    State.SkipWithError("the document is not well-formed on both sides");
    return;
  }
  const auto Times = BenchInputs::TimeInTurn(
      State, "processor/java", 1,
      [&] {
        // One round is 1,000 documents of about 4 KB, roughly 4 MB in total. The processor is
        // called anew for each document, so its cost per call is counted 1,000 times, while the
        // Java side is entered once and repeats the check inside.
        for (int K = 0; K < 1000; ++K) benchmark::DoNotOptimize(P->CheckXMLDocument(Input, E));
      },
      [&] { benchmark::DoNotOptimize(Env->CallStaticIntMethodA(Class, M, A)); });
  State.counters["processor_ms"] = Times.first * 1e3;
  State.counters["java_ms"] = Times.second * 1e3;
  State.SetLabel(BenchInputs::ShapeName(Shape));
}

void BM_IdentityTransform(benchmark::State& State) {
  StartJava();
  const int Shape = static_cast<int>(State.range(0));
  const std::string Doc = BenchInputs::MakeDocument(Shape, 10u * 1024 * 1024);
  auto Input = NativeInput(Doc, "transform.xml");
  auto Sheet = New<CyXMLInputDataFromURL>(New<CyURL>(Files().StylesheetURL));
  auto Array = JavaBytes(Doc);
  auto P = New<CySaxonHE12XSLTProcessor>();
  auto Env = NewJavaEnv();
  auto Class = Reference();
  auto URL = Env->NativeStringToJavaString(Files().StylesheetURL);
  const TJavaValue A[2] = {Obj(Array->getID()), Obj(URL->getID())};
  const TJavaMethodID M = Env->GetStaticMethodID(Class, "transform", "([BLjava/lang/String;)J");
  Ref<IyXMLErrs> E, Messages;
  auto Out = New<TyCount>();
  // The byte count in Out is compared with the long that the Java method returns. If the processor
  // fails, the || skips the Java run and the benchmark ends with the error.
  const bool Done = P->TransformFromXMLInputData(Sheet, nullptr, Input, Out, nullptr, false, E, Messages);
  if (!Done || Out->N != Env->CallStaticLongMethodA(Class, M, A)) {
    State.SkipWithError("the two transformations wrote different amounts");
    return;
  }
  const auto Times = BenchInputs::TimeInTurn(
      State, "processor/java", 1,
      [&] {
        // The counting stream is created inside the timed call; it is one small object against 10
        // MB of work, and Out keeps the count of the checked run.
        benchmark::DoNotOptimize(
            P->TransformFromXMLInputData(Sheet, nullptr, Input, New<TyCount>(), nullptr, false, E, Messages));
      },
      [&] { benchmark::DoNotOptimize(Env->CallStaticLongMethodA(Class, M, A)); });
  State.counters["processor_ms"] = Times.first * 1e3;
  State.counters["java_ms"] = Times.second * 1e3;
  State.SetLabel(BenchInputs::ShapeName(Shape));
}

// Three benchmarks with five shapes each give 15 runs. The shape passed to Arg is what the
// benchmark reads back as State.range(0). The fixed five iterations replace the library's own
// search for a count, which would be slow with inputs of this size.
void Register() {
  const int Shapes[] = {BenchInputs::Attributes, BenchInputs::ShortElements, BenchInputs::Cyrillic, BenchInputs::CJK,
                        BenchInputs::OneLine};
  auto* V = benchmark::RegisterBenchmark("ValidateXMLSchema20MB", BM_ValidateXMLSchema)->ArgName("shape");
  auto* C = benchmark::RegisterBenchmark("Check4KBx1000", BM_Check4KB)->ArgName("shape");
  auto* T = benchmark::RegisterBenchmark("IdentityTransform10MB", BM_IdentityTransform)->ArgName("shape");
  for (int S : Shapes) {
    V->Arg(S);
    C->Arg(S);
    T->Arg(S);
  }
  for (auto* B : {V, C, T}) B->Unit(benchmark::kMillisecond)->Iterations(5);
}

}  // namespace

// The bridge is released while the Java host is still there, and the host is stopped after that.
// The folder goes last, when no processor can be reading the schema or stylesheet. Passing an
// error_code makes remove_all report a failure instead of throwing, so a leftover folder doesn't
// change the exit code.
int main(int argc, char** argv) {
  const int Result = BenchInputs::RunBenchmarks(argc, argv, Register);
  ReleaseJavaBridge();
  StopJavaHost();
  std::error_code Ignored;
  std::filesystem::remove_all(Files().Folder, Ignored);
  return Result;
}
