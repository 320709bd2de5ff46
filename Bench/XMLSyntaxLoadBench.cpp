// Loading the syntax file of a large grammar (600 elements with content
// models, 1,800 attribute declarations, enumerations and facets, written
// through the syntax writer) as a loaded syntax document, beside libxml2
// parsing the same bytes without blanks in the same run.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include "BenchMain.h"

#include <random>
#include <string>

#include "System/Startup_y.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxNode_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

namespace {

String Num(int N) { return UTF8ToCharStrict(std::to_string(N)); }

// Seeded, so every run loads the same bytes; some names are not ASCII.
const std::string& SyntaxFile() {
  // Built on the first call and kept for the process. Both benchmarks call this before their
  // loops, so generating the document is not timed.
  static const std::string Bytes = [] {
    const int Elements = 600;
    std::mt19937 R(11);
    const auto Blob = New<CyBlobByMemory>();
    const auto W = New<TxXMLSyntaxWriter>(Blob, nullptr, u"22.1", u"urn:big", u"", u"", swXMLSchema);
    const auto Name = [](int N) {
      // The number keeps names distinct, and declarations and references share this function so
      // they match: 7 gives the accented name ending in 7, 8 gives element8.
      return u"{urn:big}" + String(N % 7 == 0 ? u"\u00e9l\u00e9ment" : u"element") + Num(N);
    };
    for (int N = 0; N < Elements; ++N) {
      const auto Element = W->CreateElement(W->getElements(), Name(N), u"", u"");
      const auto Type = W->CreateComplexType(Element, false, N % 5 == 0, u"", false);
      // Children are taken by position: child 0 of the type receives the attributes below, and the
      // first child of child 1 receives the content model. A change in the order CreateComplexType
      // builds them breaks both lookups.
      const auto Model = AsXMLSyntaxElement(Type)->Children()[1]->Children()[0];
      const auto Sequence = W->CreateGroup(Model, u"sequence");
      for (int I = 0; I < 4; ++I) {
        // The target may have a higher number than N and so not be declared yet; the reference
        // carries only its name. With four draws per element, an added draw shifts all later
        // targets.
        const int Target = static_cast<int>(R() % Elements);
        if (I % 2 == 0) W->CreateElementRef(W->CreateRepetition(Sequence, 0, -1), Name(Target));
        else W->CreateElementRef(W->CreateGroup(W->CreateGroup(Sequence, u"choice"), u"optional"), Name(Target));
      }
      const auto Attributes = AsXMLSyntaxElement(Type)->Children()[0];
      W->CreateAttribute(Attributes, u"id" + Num(N), u"mandatory", BuiltInUniversalName(u"ID"), u"");
      const auto Kind = W->CreateAttribute(Attributes, u"kind", u"optional", u"", u"a");
      W->CreateSimpleTypeEnumerated(Kind, u"", u"(a|b|c|d)");
      W->CreateAttribute(Attributes, u"{urn:big}note", u"optional", BuiltInUniversalName(u"string"), u"");
    }
    // Flush comes before the blob is read, so that output still held by the writer is not missing
    // from the bytes.
    W->Flush();
    return Blob->Data();
  }();
  return Bytes;
}

void BM_LoadSyntax(benchmark::State& State) {
  const auto Blob = New<CyBlobByMemory>();
  Blob->Append(SyntaxFile().data(), static_cast<Int64>(SyntaxFile().size()));
  bool Valid = false;
  for (auto _ : State) {
    // The document goes out of scope within the round, so its release is timed, as xmlFreeDoc is
    // on the libxml2 side.
    const auto Syntax = New<TxXMLSyntax>(Ref<IyBlob>(Blob));
    benchmark::DoNotOptimize(Valid = Syntax->getIsValid());
  }
  if (!Valid) State.SkipWithError("the syntax is not valid");
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(SyntaxFile().size()));
}

void BM_Libxml2Parse(benchmark::State& State) {
  const std::string& D = SyntaxFile();
  bool Parsed = false;
  for (auto _ : State) {
    xmlDocPtr Doc =
        xmlReadMemory(D.data(), static_cast<int>(D.size()), "big.syn", nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    // Noted before the free; xmlFreeDoc accepts null, so a failed parse reaches the check after
    // the loop.
    Parsed = Doc != nullptr;
    xmlFreeDoc(Doc);
  }
  if (!Parsed) State.SkipWithError("libxml2 did not parse the file");
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(D.size()));
}

BENCHMARK(BM_LoadSyntax)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libxml2Parse)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

TAVRIX_BENCH_MAIN()
