// XPath completion at the caret over the expressions of the W3C XPath test
// suite that must parse (../shared/testdata/xpath31/qt3-parse.tsv):
//
// - BM_RequestAtTheEnd: one completion request with the caret at the end of
//   each expression (the split, which parses the whole text, and the
//   collection, which parses the text before the current token and runs
//   every source into the shared popup, cleared before each request as the
//   editor does), with a focus that knows no names; beside one parse of the
//   same expression by the same parser. Both sides work on the same
//   in-memory texts and allocate their parsers inside the round. Timed in
//   turn on the thread's processor time; the counter "ratio" is the
//   request's time over the parse's. Aim: within 4 times.
//
// Measured on 2 pinned cores of a machine loaded 31 to 34 (medians of five
// rounds, two runs): 17,655 expressions, request 10.7 to 11.5 us against
// a parse of 3.2 to 3.5 us: ratio 3.3 (spread 23%) and 3.4 (11%), within
// the aim. Before, 7.4 times: the sources walked the expected tokens by
// index (each look-up a scan of the token mask), the split copied the
// parser's steps and scanned the construct end (a template's tail is a
// parse of its own) of every token before the caret, not only the
// current one.
#include <benchmark/benchmark.h>

#include <vector>

#include "../Tests/XPath31/XPath31Corpus.h"
#include "BenchInputs.h"
#include "Completion/Popup_y.h"
#include "Completion/XPathCompletionAtCaret_y.h"
#include "GuiBenchMain.h"

namespace {

// Answers nothing, as a focus whose documents cannot be read.
class TyBenchEmptyFocus final : public CyObject, public virtual IyXMLFocus {
 public:
  void CollectAttributeNames(StringView, Ref<IyFastStringDictionary>& D) override { D = New<CyFastStringDictionary>(); }
  void CollectAttributeValues(StringView, Ref<IyFastStringDictionary>& D) override {
    D = New<CyFastStringDictionary>();
  }
  void CollectElementNames(StringView, Ref<IyFastStringDictionary>& D) override { D = New<CyFastStringDictionary>(); }
  void CollectFunctionNames(bool, Ref<IyFastStringDictionary>& D, Ref<IyXSLTElements>& E) override {
    D = New<CyFastStringDictionary>();
    E = New<CyXSLTElements>();
  }
  void CollectVariableNames(bool, Ref<IyFastStringDictionary>& D, Ref<IyXSLTElements>& E) override {
    D = New<CyFastStringDictionary>();
    E = New<CyXSLTElements>();
  }
  Ref<IyFiletype> getFiletype() override { return nullptr; }
};

const std::vector<String>& Expressions() {
  static const std::vector<String> Texts = [] {
    std::vector<String> R;
    for (const auto& Case : XPath31Corpus::ReadCases())
      if (Case.MustParse) R.push_back(Case.Expression);
    return R;
  }();
  return Texts;
}

void BM_RequestAtTheEnd(benchmark::State& State) {
  const std::vector<String>& Texts = Expressions();
  if (Texts.empty()) {
    State.SkipWithError("qt3-parse.tsv not found (../shared/testdata/xpath31)");
    return;
  }
  const Ref<IyXMLFocus> Focus = New<TyBenchEmptyFocus>();
  const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
  const TyXPathCodeCompletionOptions Options = XPathCodeCompletionOptionBit(TyXPathCodeCompletionOption::xcAddPath);
  Integer Offered = 0;
  const auto [Ours, Reference] = BenchInputs::TimeInTurn(
      State, "ratio", 1,
      [&] {
        for (const String& X : Texts) {
          Items->Clear();
          TyXPathSplit Split;
          CompleteXPathAtCaret(X, static_cast<Integer>(X.size()), xprExpr, false, true, Focus, Options, Split);
          Offered += Items->getCount();
        }
      },
      [&] {
        for (const String& X : Texts) {
          const auto P = New<CyXPath31Parser>(X, xprExpr);
          try {
            P->Parse();
          } catch (const Exception&) {
            // A half-typed expression fails to parse; its steps are what is measured.
          }
          benchmark::DoNotOptimize(P->getXPath31Steps().size());
        }
      });
  State.counters["request_us"] = Ours / double(Texts.size()) * 1e6;
  State.counters["parse_us"] = Reference / double(Texts.size()) * 1e6;
  State.counters["expressions"] = double(Texts.size());
  benchmark::DoNotOptimize(Offered);
}
BENCHMARK(BM_RequestAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
