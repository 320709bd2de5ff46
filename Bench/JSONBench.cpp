// Throughput of the JSON scanner and parser over a generated document of
// about 100 MB, beside nlohmann-json's SAX parser and RapidJSON's reader
// over the same UTF-8 bytes in the same run.
//
// The document (made at run time from a fixed seed) mixes three shapes:
// indented records with objects, arrays, literals, numbers in every form
// and strings with escapes; strings of non-ASCII text (Latin, Greek, CJK
// and characters outside the Basic Multilingual Plane); and long lines of
// numbers. Every side starts each round from the document's bytes in fresh
// memory (as reading the file gives them; the copy is not timed). Figures:
//   Scan            the parser with the ignoring listener over the text as
//                   the JSON memory block holds it (UTF-16, reused memory);
//   DecodeAndScan   the processor's work from the UTF-8 bytes: decoding into
//                   a fresh memory block, then the same parse;
//   Tree            decoding and parsing into the JSON tree, released after;
//   Reference_*     nlohmann::json::sax_parse with a handler that accepts
//                   every event, nlohmann's own tree (the reference of Tree),
//                   and rapidjson::Reader with its null handler.
// Bytes per second are bytes of the UTF-8 document in every figure.
// The outline's DOM of the same document, built once before the rounds:
//   OutlineSelect   the path to the caret at 1/4, 1/2 and the end of the
//                   text (what the outline asks when it follows the caret);
//   OutlineScroll   every entry of the records array read as the outline's
//                   rows read it (name, head line), from the first to the
//                   last (a scroll over the whole document).
#include <benchmark/benchmark.h>
#include "BenchMain.h"

#include <rapidjson/reader.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "System/Utf_y.h"
#include "Text/StreamWrappers_y.h"
#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"
#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"

namespace {

constexpr size_t TargetBytes = 100u * 1024u * 1024u;

std::string MakeDocument() {
  std::mt19937 Random(20261213);
  auto Pick = [&](int N) { return int(Random() % unsigned(N)); };
  const char* Words[] = {"alpha",
                         "beta",
                         "gamma",
                         "delta",
                         "Caf\xC3\xA9",
                         "cr\xC3\xA8me",
                         "\xCE\xB1\xCE\xB2\xCE\xB3",
                         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                         "\xF0\x9F\x98\x80",
                         "tab\\tbed",
                         "quote\\\"d",
                         "uni\\u00e9",
                         "line\\nbreak",
                         "slash\\/"};
  std::string D;
  D.reserve(TargetBytes + 65536);
  D += "{\n  \"records\": [\n";
  for (unsigned N = 1; D.size() < TargetBytes; ++N) {
    const int Shape = N % 10;
    if (Shape < 6) {
      D += "    {\n      \"id\": " + std::to_string(N) + ",\n      \"name\": \"";
      for (int W = 0, C = 2 + Pick(4); W < C; ++W) D += std::string(W ? " " : "") + Words[Pick(14)];
      D += "\",\n      \"score\": " + std::to_string(Pick(2000) - 1000) + "." + std::to_string(Pick(1000)) + "e" +
           (Pick(2) ? "+" : "-") + std::to_string(Pick(20)) + ",\n";
      D += "      \"active\": " + std::string(Pick(2) ? "true" : "false") + ",\n      \"parent\": null,\n";
      D += "      \"tags\": [\"" + std::string(Words[Pick(14)]) + "\", \"" + Words[Pick(14)] + "\"],\n";
      D += "      \"nested\": {\"a\": [0, -0, 1.5, {\"b\": {}}, []], \"c\": \"\"}\n    },\n";
    } else if (Shape < 8) {
      D += "    \"";
      for (int W = 0; W < 40; ++W) D += std::string(W ? " " : "") + Words[4 + Pick(5)];
      D += "\",\n";
    } else {
      D += "    [";
      for (int I = 0; I < 400; ++I) D += (I ? "," : "") + std::to_string(int(Random() % 2000000) - 1000000);
      D += "],\n";
    }
  }
  D += "    0\n  ]\n}\n";
  return D;
}

const std::string& Document() {
  static const std::string D = MakeDocument();
  return D;
}

const String& DocumentUTF16() {
  static const String S = UTF8ToCharStrict(Document());
  return S;
}

bool ParseMemory(const Ref<IyJSONMemory>& Memory, const Ref<IyJSONParserListener>& Listener) {
  Integer Line, Linepos;
  String Reason;
  return New<CyJSONParser>(New<CyJSONScanner>(Memory), Listener)->Parse(Line, Linepos, Reason);
}

// The document's bytes in fresh memory, as reading the file gives them to
// either side; made outside the measured time.
std::shared_ptr<uint8_t[]> FreshBytes(benchmark::State& State) {
  State.PauseTiming();
  const std::string& D = Document();
  std::shared_ptr<uint8_t[]> B(new uint8_t[D.size() + 1]);
  std::memcpy(B.get(), D.data(), D.size() + 1);
  State.ResumeTiming();
  return B;
}

// Decoded straight from the bytes into a fresh UTF-16 block.
Ref<IyJSONMemory> DecodedMemory(benchmark::State& State) {
  return New<CyJSONMemory>(UTF8Encoding(), New<CyMemoryInputStream2>(FreshBytes(State), Int64(Document().size())),
                           New<CyUTF8ToCharErrorHandler>(dbFail));
}

void Finish(benchmark::State& State, bool Ok) {
  if (!Ok) State.SkipWithError("the document did not parse");
  State.SetBytesProcessed(Int64(State.iterations()) * Int64(Document().size()));
}

// Reused memory: the same decoded block every round.
void Scan(benchmark::State& State) {
  Ref<IyJSONMemory> Memory = New<CyJSONMemory>(DocumentUTF16());
  bool Ok = true;
  for (auto _ : State) Ok = ParseMemory(Memory, New<CyJSONParserListenerNIL>()) && Ok;
  Finish(State, Ok);
}

void DecodeAndScan(benchmark::State& State) {
  bool Ok = true;
  for (auto _ : State) Ok = ParseMemory(DecodedMemory(State), New<CyJSONParserListenerNIL>()) && Ok;
  Finish(State, Ok);
}

void Tree(benchmark::State& State) {
  bool Ok = true;
  for (auto _ : State) {
    TyJSONLocation Start{1, nullptr, nullptr};
    Ref<IyJSONArray> Root = New<CyJSONArray>(&Start);
    Ok = ParseMemory(DecodedMemory(State), New<CyJSONTreeBuilder>(Root)) && Root->getCount() == 1 && Ok;
  }
  Finish(State, Ok);
}

struct TyAcceptAll : nlohmann::json_sax<nlohmann::json> {
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

void Reference_NlohmannSAX(benchmark::State& State) {
  bool Ok = true;
  for (auto _ : State) {
    const std::shared_ptr<uint8_t[]> Bytes = FreshBytes(State);
    TyAcceptAll Handler;
    const uint8_t* P = Bytes.get();
    Ok = nlohmann::json::sax_parse(P, P + Document().size(), &Handler) && Ok;
  }
  Finish(State, Ok);
}

// The reference of the tree: nlohmann's own tree of the same bytes.
void Reference_NlohmannDOM(benchmark::State& State) {
  bool Ok = true;
  for (auto _ : State) {
    const std::shared_ptr<uint8_t[]> Bytes = FreshBytes(State);
    const uint8_t* P = Bytes.get();
    const nlohmann::json Tree = nlohmann::json::parse(P, P + Document().size());
    Ok = Tree.is_object() && Ok;
  }
  Finish(State, Ok);
}

void Reference_RapidJSONReader(benchmark::State& State) {
  bool Ok = true;
  for (auto _ : State) {
    const std::shared_ptr<uint8_t[]> Bytes = FreshBytes(State);
    rapidjson::Reader Reader;
    rapidjson::BaseReaderHandler<> Handler;
    rapidjson::StringStream Stream(reinterpret_cast<const char*>(Bytes.get()));
    Ok = !Reader.Parse<rapidjson::kParseValidateEncodingFlag>(Stream, Handler).IsError() && Ok;
  }
  Finish(State, Ok);
}

const Ref<IXMLDOMDocument2>& OutlineDOM() {
  static const Ref<IXMLDOMDocument2> D = New<CyJSONXMLDOMDocumentBuilder>()->Build(DocumentUTF16());
  return D;
}

void OutlineSelect(benchmark::State& State) {
  Ref<IXMLDOMDocument2Extra> D = QueryOrRaise<IXMLDOMDocument2Extra>(OutlineDOM());
  const auto Lines = Integer(std::count(Document().begin(), Document().end(), '\n'));
  const Integer Line = std::max<Integer>(1, Integer(Int64(Lines) * State.range(0) / 4));
  Integer Depth = 0;
  for (auto _ : State) Depth = D->select(Line, 6)->getCount();
  State.counters["depth"] = Depth;
}

void OutlineScroll(benchmark::State& State) {
  Ref<IXMLDOMNode> Records = OutlineDOM()->Get_documentElement()->Get_firstChild();
  Int64 Rows = 0, Sum = 0;
  for (auto _ : State)
    for (Ref<IXMLDOMNode> C = Records->Get_firstChild(); C; C = C->Get_nextSibling()) {
      Sum += Int64(C->Get_nodeName().size()) + QueryOrRaise<IXMLDOMNodeExtra>(C)->Get_headLine();
      ++Rows;
    }
  benchmark::DoNotOptimize(Sum);
  State.counters["rows"] = double(Rows) / double(State.iterations());
}

}  // namespace

BENCHMARK(Scan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodeAndScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Tree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Reference_NlohmannSAX)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Reference_NlohmannDOM)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Reference_RapidJSONReader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OutlineSelect)->ArgName("quarters")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(OutlineScroll)->Unit(benchmark::kMillisecond)->Iterations(3);
TAVRIX_BENCH_MAIN()
