// Generating a full sample document of a large grammar (about 400 element
// declarations in six levels, content models with choices, repetitions and
// recursion, attributes with enumerations, patterns and bounds, written
// through the syntax writer) beside loading the same syntax file, in the same
// run. Two shapes: dense markup with ASCII names, and non-ASCII names with
// long text values. The sample's size is reported with its time, and the
// growth of the process's peak memory during the first generation beside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <string>

#include "BenchInputs.h"
#include "System/Random_y.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLSampleGeneration_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxNode_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

namespace {

// The values are the benchmarks' range argument and the index into ShapeNames and into
// SyntaxFile's array. A shape added before ShapeCount is registered without further change, but it
// needs a label in ShapeNames, and every test for Dense below treats it as non-ASCII.
enum TyShape : int { Dense, NonASCII, ShapeCount };
const char* const ShapeNames[] = {"dense", "non-ascii"};

String Num(int N) { return UTF8ToCharStrict(std::to_string(N)); }
String B(StringView Local) { return BuiltInUniversalName(Local); }

// Seeded, so every run writes the same bytes.
std::string MakeSyntaxFile(int Shape) {
  // Elements per level, 401 in all with one root; the count of the next level is also the modulus
  // when a reference is drawn.
  constexpr int Levels[] = {1, 10, 40, 80, 120, 150};
  // The two shapes draw different sequences. The raw mt19937 output is taken with % rather than
  // through a distribution, because the standard fixes the former for every library and not the
  // latter. Adding or reordering a draw changes everything generated after it.
  std::mt19937 R(57 + Shape);
  const auto Blob = New<CyBlobByMemory>();
  const auto W = New<TxXMLSyntaxWriter>(Blob, nullptr, u"22.1", u"urn:big", u"", u"", swXMLSchema);
  W->CreateNamespace(u"urn:big");
  W->CreateNamespacePrefix(u"urn:big", u"b");
  // Name(0, 0) is {urn:big}e0_0 in the dense shape. In the other shape the stem alternates between
  // two scripts by level, Cyrillic on the odd ones. Generate spells the local name of Name(0, 0)
  // out again, so the two must change together.
  const auto Name = [Shape](int Level, int N) {
    const StringView Stem = Shape == Dense ? u"e" : Level % 2 ? u"\u0440\u0430\u0437\u0434\u0435\u043b" : u"\u8282";
    return u"{urn:big}" + String(Stem) + Num(Level) + u"_" + Num(N);
  };
  const auto Nothing = New<CyFastStringDictionary>();
  const auto Code = New<CyFastStringDictionary>();
  Code->Insert(String(u"[A-Z]{2}\\d{3}"));
  W->CreateSimpleTypeDatatypeRef(W->getTypes(), u"{urn:big}Code", B(u"token"), u"-1", u"-1", u"-1", u"", u"", u"", u"",
                                 u"", u"", Code);
  // The 8 or 400 is what makes the text values short in one shape and long in the other.
  W->CreateSimpleTypeDatatypeRef(W->getTypes(), u"{urn:big}Text", B(u"string"), u"-1", Shape == Dense ? u"8" : u"400",
                                 u"-1", u"", u"", u"", u"", u"", u"", Nothing);
  W->CreateSimpleTypeDatatypeRef(W->getTypes(), u"{urn:big}Small", B(u"int"), u"-1", u"-1", u"-1", u"", u"1", u"",
                                 u"99", u"", u"", Nothing);
  W->CreateSimpleTypeDatatypeRef(W->getTypes(), u"{urn:big}Amount", B(u"decimal"), u"-1", u"-1", u"-1", u"", u"", u"",
                                 u"", u"2", u"9", Nothing);
  W->CreateSimpleTypeEnumerated(W->getTypes(), u"{urn:big}Role",
                                Shape == Dense
                                    ? u"(main|aside|note|warning)"
                                    : u"(\u0433\u043b\u0430\u0432\u043d\u044b\u0439|\u6ce8\u610f|\u00e9t\u00e9)");
  const String LeafTypes[] = {u"{urn:big}Text", u"{urn:big}Small", u"{urn:big}Amount", B(u"date"), u"{urn:big}Code"};
  W->CreateElement(W->getElements(), u"{urn:big}title", u"{urn:big}Text", u"");
  for (int Level = 0; Level < 6; ++Level) {
    for (int N = 0; N < Levels[Level]; ++N) {
      const auto Element = W->CreateElement(W->getElements(), Name(Level, N), u"", u"");
      // The last level holds values and attributes only. It must leave the loop body here, since
      // Next would read Levels[6], past the end of the array.
      if (Level == 5) {
        const auto Type = W->CreateComplexType(Element, true, false, u"", true);
        // The indices rely on the child order of a complex type: child 0 takes the attributes,
        // child 1 the content, whose own child 1 takes the value's type and child 0 the element
        // group.
        W->CreateTypeRef(AsXMLSyntaxElement(Type)->Children()[1]->Children()[1], LeafTypes[R() % 5]);
        W->CreateAttribute(AsXMLSyntaxElement(Type)->Children()[0], u"role", u"optional", u"{urn:big}Role", u"");
        continue;
      }
      const auto Type = W->CreateComplexType(Element, false, false, u"", true);
      const auto Sequence = W->CreateGroup(AsXMLSyntaxElement(Type)->Children()[1]->Children()[0], u"sequence");
      // References lead one level down, so from level 1 a draw is R() % 40 and names an element of
      // level 2. The same element may be drawn more than once.
      const auto Next = [&] { return Name(Level + 1, static_cast<int>(R() % Levels[Level + 1])); };
      W->CreateElementRef(Sequence, u"{urn:big}title");
      const auto Choice = W->CreateGroup(W->CreateRepetition(Sequence, 1, -1), u"choice");
      for (int I = 0; I < 3; ++I) W->CreateElementRef(Choice, Next());
      // The element refers to itself, the only recursion in the grammar. It has to be optional, as
      // a required one would admit no finite document.
      W->CreateElementRef(W->CreateGroup(Sequence, u"optional"), Name(Level, N));
      W->CreateElementRef(W->CreateRepetition(Sequence, 0, -1), Next());
      const auto Attributes = AsXMLSyntaxElement(Type)->Children()[0];
      W->CreateAttribute(Attributes, u"id", u"optional", B(u"ID"), u"");
      W->CreateAttribute(Attributes, u"kind", u"mandatory", u"{urn:big}Code", u"");
      W->CreateAttribute(Attributes, u"role", u"optional", u"{urn:big}Role", u"");
      W->CreateAttribute(Attributes, u"level", u"fixed", B(u"int"), Num(Level));
    }
  }
  W->Flush();
  return Blob->Data();
}

const std::string& SyntaxFile(int Shape) {
  static std::string Files[ShapeCount];
  // An empty entry means the shape has not been built yet; later calls return the same string.
  if (Files[Shape].empty()) Files[Shape] = MakeSyntaxFile(Shape);
  return Files[Shape];
}

// Each call makes its own blob and syntax object from the bytes in memory, so no load reuses an
// earlier one's object and no file is read.
Ref<TxXMLSyntax> Load(int Shape) {
  const auto Blob = New<CyBlobByMemory>();
  Blob->Append(SyntaxFile(Shape).data(), static_cast<Int64>(SyntaxFile(Shape).size()));
  return New<TxXMLSyntax>(Ref<IyBlob>(Blob));
}

// The Generate Sample XML dialog with every option on.
TyXMLFileGeneratorOptions FullSample() {
  TyXMLFileGeneratorOptions O;
  O.AddAttributeValues = O.AddElementValues = avFirst;
  O.AddOptionalAttributes = true;
  O.AddOptionalElements = opYes;
  O.AddOptionalRepetitions = orYes;
  O.AddElementInChoice = ecFirst;
  // Repeats multiply from level to level, so this number weighs heavily on the sample's size; the
  // recursion depth below bounds the elements' references to themselves.
  O.PreferredNumberOfRepeatingElements = 2;
  O.MaxRecursionDepth = 1;
  return O;
}

size_t Generate(const Ref<TxXMLSyntax>& Syntax, int Shape) {
  // Seeded on every call, so that each round starts from the same random state whatever ran
  // before.
  setRandSeed(1);
  String Attributes, Content, Value;
  GenerateSampleRootElement(Syntax, FullSample(), u"b", u"urn:big", Shape == Dense ? u"e0_0" : u"\u82820_0", true, u"",
                            u"  ", false, Attributes, Content, Value);
  // A count of UTF-16 code units, not bytes.
  return Attributes.size() + Content.size() + Value.size();
}

long PeakKilobytes() {
  rusage U{};
  getrusage(RUSAGE_SELF, &U);
  // Linux gives this in kilobytes. It is a high-water mark that never falls, so a difference of
  // two readings shows only what went beyond every earlier peak.
  return U.ru_maxrss;
}

void BM_LoadSyntax(benchmark::State& State) {
  const int Shape = static_cast<int>(State.range(0));
  bool Valid = false;
  for (auto _ : State) benchmark::DoNotOptimize(Valid = Load(Shape)->getIsValid());
  if (!Valid) State.SkipWithError("the syntax is not valid");
  State.SetLabel(ShapeNames[Shape]);
}

void BM_GenerateFullSample(benchmark::State& State) {
  const int Shape = static_cast<int>(State.range(0));
  // Loaded before the loop, so that the rounds time generation alone, all on the same syntax
  // object.
  const Ref<TxXMLSyntax> Syntax = Load(Shape);
  size_t Chars = 0;
  for (auto _ : State) benchmark::DoNotOptimize(Chars = Generate(Syntax, Shape));
  if (Chars == 0) State.SkipWithError("the sample is empty");
  State.SetLabel(ShapeNames[Shape]);
}

BENCHMARK(BM_LoadSyntax)->DenseRange(0, ShapeCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateFullSample)->DenseRange(0, ShapeCount - 1)->Unit(benchmark::kMillisecond);

// Generation and loading timed in turn on the thread's processor time; the
// counter "generate_over_load" is the aim's ratio.
void BM_GenerateBesideLoad(benchmark::State& State) {
  const int Shape = static_cast<int>(State.range(0));
  const Ref<TxXMLSyntax> Syntax = Load(Shape);
  // Read after the syntax is loaded and before anything is generated, so the load's own memory
  // stays out of the growth.
  const long Before = PeakKilobytes();
  size_t Chars = Generate(Syntax, Shape);
  const long Growth = PeakKilobytes() - Before;
  bool Valid = Load(Shape)->getIsValid();
  if (Chars == 0 || !Valid) State.SkipWithError("no sample or no valid syntax");
  // The first function is the numerator of the ratio. The times come back in seconds: 0.012 is
  // reported as 12 ms.
  const auto [Ours, Reference] = BenchInputs::TimeInTurn(
      State, "generate_over_load", 1, [&] { benchmark::DoNotOptimize(Chars = Generate(Syntax, Shape)); },
      [&] { benchmark::DoNotOptimize(Valid = Load(Shape)->getIsValid()); });
  State.SetLabel(ShapeNames[Shape]);
  State.counters["generate_ms"] = Ours * 1e3;
  State.counters["load_ms"] = Reference * 1e3;
  State.counters["syntax_bytes"] = static_cast<double>(SyntaxFile(Shape).size());
  // Two bytes for each UTF-16 unit, so 500,000 units are reported as 1,000,000 bytes.
  State.counters["sample_bytes"] = static_cast<double>(2 * Chars);
  State.counters["peak_growth_bytes"] = static_cast<double>(Growth) * 1024;
}

BENCHMARK(BM_GenerateBesideLoad)->DenseRange(0, ShapeCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

TAVRIX_BENCH_MAIN()
