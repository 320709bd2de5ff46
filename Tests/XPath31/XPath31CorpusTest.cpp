// Every expression of the W3C XPath 3.1 test suite parses or fails as the
// suite says.
#include <gtest/gtest.h>

#include <map>

#include "XPath31Corpus.h"
#include "XPath31TestUtil.h"

namespace {
using namespace XPath31Test;

// Test cases where the parser's outcome deliberately differs from the
// suite's, with the reason.
const std::string Entities =
    "the scanner reads the raw text of XML attribute values, where \"&quot;\" is a string delimiter and \"&lt;\" "
    "is \"<\"";
const std::string Numbers = "a numeric literal may be followed directly by a name (\"10mod 3\")";
const std::string Braced = "a braced URI literal runs to the first \"}\" unchecked, so it may hold a \"{\"";
const std::string Switch = "\"switch\" and \"typeswitch\" are not among the words that end a function name";
const std::string Reserved = "a name before \"#\" is a function reference whatever the name";
// The key is the test set and test case joined by a slash, exactly as ReadCases builds the name; a
// key spelt otherwise would not be found. The value is printed when a listed case starts to agree
// with the suite.
const std::map<std::string, std::string> ExpectedDifferences = {
    {"fn-transform/fn-transform-50", Entities},
    {"fn-transform/fn-transform-52", Entities},
    {"fn-transform/fn-transform-53", Entities},
    {"fn-transform/fn-transform-54", Entities},
    {"fn-transform/fn-transform-55", Entities},
    {"fn-transform/fn-transform-57", Entities},
    {"fn-transform/fn-transform-58", Entities},
    {"fn-transform/fn-transform-err-15", Entities},
    {"fn-transform/fn-transform-902", Entities},
    {"prod-Literal/Literals057a", Entities},
    {"prod-Literal/K-Literals-50", Entities},
    {"op-numeric-mod/K-NumericMod-22", Numbers},
    {"prod-EQName/eqname-906", Braced},
    {"prod-FunctionCall/function-call-reserved-function-names-032", Switch},
    {"prod-FunctionCall/function-call-reserved-function-names-038", Switch},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-001", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-002", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-004", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-005", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-006", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-007", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-009", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-010", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-011", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-012", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-014", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-017", Reserved},
    {"prod-NamedFunctionRef/named-function-ref-reserved-function-names-018", Reserved},
};

TEST(XPath31Corpus, EveryCaseHasTheSuitesOutcome) {
  const std::vector<XPath31Corpus::TyCase> Cases = XPath31Corpus::ReadCases();
  // Missing data skips the test instead of failing it, and leaves before the total at the end is
  // checked.
  if (Cases.empty()) GTEST_SKIP() << "shared test data missing (../shared/testdata/xpath31/qt3-parse.tsv)";
  int Ok = 0, OkPassed = 0, Errors = 0, ErrorsPassed = 0, Differences = 0;
  for (const XPath31Corpus::TyCase& Case : Cases) {
    const std::string& Name = Case.Name;
    const bool MustParse = Case.MustParse;
    const String& Expression = Case.Expression;
    // Only success or failure counts. The parser's error text is used in the failure message but
    // not compared with anything.
    const TyParsed P = Parse(Expression);
    (MustParse ? Ok : Errors) += 1;
    // True when a case that must parse does, and also when a case that must fail does.
    const bool Agrees = P.Ok() == MustParse;
    if (Agrees) (MustParse ? OkPassed : ErrorsPassed) += 1;
    // Listed cases are looked up after the totals are updated, so they count in Ok or Errors but
    // not among the passed ones while they differ.
    const auto Known = ExpectedDifferences.find(Name);
    if (Known != ExpectedDifferences.end()) {
      ++Differences;
      // A listed case must go on differing. This keeps the list exact: once the parser agrees with
      // the suite, the test fails until the entry is removed.
      EXPECT_FALSE(Agrees) << Name << " now agrees with the suite (" << Known->second << "): remove it";
      // The general expectation below would fail for a listed case.
      continue;
    }
    EXPECT_TRUE(Agrees) << Name << (MustParse ? " must parse: " : " must fail: ") << CharToUTF8Lenient(Expression)
                        << "  -> " << CharToUTF8Lenient(P.Error);
  }
  // Printed on success as well. When every expectation holds, the two passed counts add up to all
  // cases less the differences.
  std::printf("qt3 corpus: ok %d/%d, error %d/%d, expected differences %d\n", OkPassed, Ok, ErrorsPassed, Errors,
              Differences);
  // The fixed total catches a shortened or changed data file: ReadCases drops a line with fewer
  // than three tabs without a message, which would lower this sum. It has to be updated together
  // with the data.
  EXPECT_EQ(17856, Ok + Errors);
}
}  // namespace
