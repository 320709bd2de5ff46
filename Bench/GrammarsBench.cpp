// The grammar converters beside libxml2 reading the same grammar:
//   the DocBook 4.5 DTD converted to a syntax (one reading, the writer's
//   flush into a blob) beside xmlParseDTD of the same file (aim: within 3x);
//   DocBook 5's Relax NG schema converted beside xmlRelaxNGParse of the
//   same file (aim: within 4x);
//   inference over 100 MB of generated XML beside libxml2's bare SAX parse
//   of the same bytes (aim: within 1.3x).
// Both sides of each pair read the grammar in every round and build their
// results in fresh memory (the converters read through the redirector,
// which keeps what it read, libxml2 reads the disk); the 100 MB document is
// in memory for both and parsed where it is (ours from the copy its input
// stream holds, made and freed with the timer paused, as reading the file
// would give it). Each result is checked once. The Relax NG conversion
// also counts the page faults of its rounds.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/relaxng.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <sys/resource.h>
#include "BenchMain.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "Grammars/DTD2Syntax_xT.h"
#include "Grammars/RelaxNG2Syntax_y.h"
#include "Grammars/XML2RelaxNG_y.h"
#include "IO/URL_y.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "Text/Streams_y.h"

namespace {

const char* DocBookDTD = "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";
const char* DocBookRNG = "/usr/share/xml/docbook/schema/rng/5.0/docbook.rng";
const char* DocBookDTDURL = "file:///usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";

String FileURL(const char* Path) { return UTF8ToCharStrict(std::string("file://") + Path); }

// With TAVRIX_BENCH_DUMP set to a folder, each converter's last result is
// written there, so that two builds can be shown to write the same bytes.
const char* DumpFolder() {
  const char* Folder = std::getenv("TAVRIX_BENCH_DUMP");
  return Folder && *Folder ? Folder : nullptr;
}
void Dump(const char* Name, const std::string& Bytes) {
  if (const char* Folder = DumpFolder()) std::ofstream(std::filesystem::path(Folder) / Name, std::ios::binary) << Bytes;
}

void BM_DTDLibxml2(benchmark::State& State) {
  if (!std::filesystem::exists(DocBookDTD)) return State.SkipWithError("docbook-xml is not installed");
  int Elements = 0;
  for (auto _ : State) {
    // libxml2's own file loading for the reference's parse only (the
    // program's loader reads only inside its own parses).
    const xmlExternalEntityLoader Program = xmlGetExternalEntityLoader();
    // Entities substituted, so that external parameter entities (the
    // modules) are read, as the converter reads them.
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    const int Substitute = xmlSubstituteEntitiesDefault(1);
    xmlDtdPtr Dtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(DocBookDTDURL));
    xmlSubstituteEntitiesDefault(Substitute);
    xmlSetExternalEntityLoader(Program);
    if (!Dtd || !Dtd->elements) return State.SkipWithError("libxml2 failed");
    Elements = Dtd->elements ? xmlHashSize(static_cast<xmlHashTablePtr>(Dtd->elements)) : 0;
    xmlFreeDtd(Dtd);
  }
  State.counters["elements"] = Elements;
}

void BM_DTDToSyntax(benchmark::State& State) {
  if (!std::filesystem::exists(DocBookDTD)) return State.SkipWithError("docbook-xml is not installed");
  size_t Bytes = 0;
  for (auto _ : State) {
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    Ref<IyXMLError> Error;
    if (!New<TxDTD2Syntax>()->TranslateURL(u"1", FileURL(DocBookDTD), true, Ref<IyBlob>(Blob), nullptr, Error))
      return State.SkipWithError("the conversion failed");
    Bytes = Blob->Data().size();
    if (Bytes) Dump("docbook-dtd.syn", Blob->Data());
  }
  State.counters["syntax_bytes"] = double(Bytes);
}

void BM_RelaxNGLibxml2(benchmark::State& State) {
  if (!std::filesystem::exists(DocBookRNG)) return State.SkipWithError("docbook5-xml is not installed");
  for (auto _ : State) {
    // The schema's bytes from disk in every round, parsed from memory
    // (the library's own file loading is not allowed outside a parse).
    std::ifstream In(DocBookRNG, std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    xmlRelaxNGParserCtxtPtr P = xmlRelaxNGNewMemParserCtxt(Bytes.data(), static_cast<int>(Bytes.size()));
    xmlRelaxNGPtr S = xmlRelaxNGParse(P);
    xmlRelaxNGFreeParserCtxt(P);
    if (!S) return State.SkipWithError("libxml2 failed");
    xmlRelaxNGFree(S);
  }
}

void BM_RelaxNGToSyntax(benchmark::State& State) {
  if (!std::filesystem::exists(DocBookRNG)) return State.SkipWithError("docbook5-xml is not installed");
  size_t Bytes = 0;
  // Fresh pages a conversion touches (each a fault; a heap that keeps what
  // the last conversion freed needs next to none).
  const auto Faults = [] {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return U.ru_minflt;
  };
  const long FaultsBefore = Faults();
  for (auto _ : State) {
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    Ref<IyXMLErr> Error;
    if (!New<CyRelaxNG2Syntax>()->TranslateURL(u"1", u"http://docbook.org/ns/docbook", FileURL(DocBookRNG),
                                               Ref<IyBlob>(Blob), nullptr, Error))
      return State.SkipWithError("the conversion failed");
    Bytes = Blob->Data().size();
    if (Bytes) Dump("docbook-rng.syn", Blob->Data());
  }
  State.counters["page_faults"] = double(Faults() - FaultsBefore) / double(std::max<int64_t>(State.iterations(), 1));
  State.counters["syntax_bytes"] = double(Bytes);
  // With a dump folder, the Relax NG schemas TAVRIX_BENCH_DUMP_RNG lists
  // (paths separated by ':') too, outside the measured rounds, for the same
  // comparison between builds.
  const char* More = std::getenv("TAVRIX_BENCH_DUMP_RNG");
  if (!DumpFolder() || !More) return;
  for (std::string Rest = More; !Rest.empty();) {
    const size_t Colon = Rest.find(':');
    const std::filesystem::path Path = std::filesystem::absolute(Rest.substr(0, Colon));
    Rest = Colon == std::string::npos ? std::string() : Rest.substr(Colon + 1);
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    Ref<IyXMLErr> Error;
    const bool Done =
        New<CyRelaxNG2Syntax>()->TranslateURL(u"1", u"", FileURL(Path.c_str()), Ref<IyBlob>(Blob), nullptr, Error);
    Dump((Path.filename().string() + ".syn").c_str(), Done ? Blob->Data() : std::string("failed"));
  }
}

// Dense markup with namespaces and attributes, non-ASCII text, long lines.
const std::string& Document() {
  static const std::string D = [] {
    std::mt19937 Random(44);
    std::string D = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lib xmlns=\"urn:lib\" xmlns:m=\"urn:meta\">\n";
    const char* Words[] = {"alpha", "beta",  "Caf\xC3\xA9", "\xCE\xB1\xCE\xB2\xCE\xB3", "\xE6\x97\xA5\xE6\x9C\xAC",
                           "&amp;", "gamma", "delta"};
    for (unsigned N = 1; D.size() < (100u << 20); ++N) {
      switch (N % 3) {
        case 0:
          D += "<book id=\"b" + std::to_string(N) + "\" m:k=\"" + std::to_string(Random() % 1000) +
               "\"><t>x</t><a n=\"1\"/><a n=\"2\" m:z=\"3\"/><m:y v='" + std::to_string(N) + "'/><s" +
               std::to_string(Random() % 50) + "/></book>\n";
          break;
        case 1:
          D += "<p lang=\"fr\">";
          for (int W = 0; W < 12; ++W) (D += Words[Random() % 8]) += ' ';
          D += "<em>e</em></p>\n";
          break;
        default:
          D += "<line>";
          for (int W = 0; W < 200; ++W) (D += Words[Random() % 8]) += ' ';
          D += "</line>\n";
      }
    }
    return D + "</lib>\n";
  }();
  return D;
}

void OnStart(void* Ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int NbAttributes, int,
             const xmlChar**) {
  *static_cast<int64_t*>(static_cast<xmlParserCtxtPtr>(Ctx)->_private) += 1 + NbAttributes;
}

// The reference reads the document where it is, a piece at a time, as the
// program's reader does: neither side pays for a copy of the whole input.
struct TyBytesCursor {
  const char* At;
  const char* End;
};
int ReadBytes(void* Context, char* Buffer, int Length) {
  auto* Cursor = static_cast<TyBytesCursor*>(Context);
  const size_t Count = std::min(size_t(Cursor->End - Cursor->At), size_t(Length > 0 ? Length : 0));
  if (Count == 0) return 0;
  std::memcpy(Buffer, Cursor->At, Count);
  Cursor->At += Count;
  return int(Count);
}

void BM_InferenceLibxml2SAX(benchmark::State& State) {
  const std::string& D = Document();
  int64_t Seen = 0;
  for (auto _ : State) {
    Seen = 0;
    xmlSAXHandler H{};
    H.initialized = XML_SAX2_MAGIC;
    H.startElementNs = OnStart;
    xmlParserCtxtPtr Ctxt = xmlNewParserCtxt();
    *Ctxt->sax = H;
    Ctxt->_private = &Seen;
    TyBytesCursor Cursor{D.data(), D.data() + D.size()};
    xmlCtxtReadIO(Ctxt, ReadBytes, nullptr, &Cursor, "bench.xml", nullptr, XML_PARSE_NONET);
    if (!Ctxt->wellFormed) State.SkipWithError("libxml2 failed");
    xmlFreeParserCtxt(Ctxt);
  }
  State.counters["elements_and_attributes"] = double(Seen);
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}

void BM_Inference(benchmark::State& State) {
  const std::string& D = Document();
  size_t SchemaSize = 0;
  for (auto _ : State) {
    // The stream copies the bytes, as reading the file would give them:
    // made and freed with the timer paused, since the reference parses the
    // document where it is.
    State.PauseTiming();
    Ref<IyInputStream> Stream = New<CyMemoryInputStream>(D.data(), Int64(D.size()));
    State.ResumeTiming();
    const Ref<CyXML2RelaxNG> Inference = New<CyXML2RelaxNG>();
    Ref<IyXMLErr> Err;
    if (!Inference->Parse(New<CyURL>(StringView(u"file:///bench.xml")), Stream, Err))
      return State.SkipWithError("the inference failed");
    const String Schema = Inference->SchemaText();
    SchemaSize = Schema.size();
    State.PauseTiming();
    Stream = nullptr;
    if (DumpFolder()) Dump("inferred.rng", CharToUTF8Lenient(Schema));
    State.ResumeTiming();
  }
  State.counters["schema_chars"] = double(SchemaSize);
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.size()));
}

}  // namespace

BENCHMARK(BM_DTDLibxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DTDToSyntax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelaxNGLibxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelaxNGToSyntax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InferenceLibxml2SAX)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Inference)->Unit(benchmark::kMillisecond)->Iterations(1);
TAVRIX_BENCH_MAIN()
