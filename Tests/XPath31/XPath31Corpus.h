// The W3C XPath test suite's parse cases (shared test data beside the
// repository): read by the corpus test and the parser benchmark.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "System/Utf_y.h"

namespace XPath31Corpus {

struct TyCase {
  std::string Name;  // "test set/test case"
  bool MustParse;
  std::string UTF8;
  String Expression;
};

// The shared test data folder, or empty when it is missing.
inline std::filesystem::path SharedTestData() {
  if (const char* Env = std::getenv("TAVRIX_SHARED_TESTDATA")) return Env;
  const std::filesystem::path P =
      std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "shared" / "testdata";
  return std::filesystem::exists(P) ? P : std::filesystem::path();
}

// "\n", "\r", "\t" and "\\" in the file stand for their characters.
inline std::string Unescape(const std::string& Text) {
  std::string Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == '\\' && I + 1 < Text.size()) {
      const char C = Text[++I];
      Out += C == 'n' ? '\n' : C == 'r' ? '\r' : C == 't' ? '\t' : C;
    } else {
      Out += Text[I];
    }
  }
  return Out;
}

// Every case of qt3-parse.tsv (test set, test case, outcome, expression);
// empty when the file is missing.
inline std::vector<TyCase> ReadCases() {
  std::vector<TyCase> Cases;
  const std::filesystem::path Data = SharedTestData();
  if (Data.empty()) return Cases;
  std::ifstream In(Data / "xpath31" / "qt3-parse.tsv");
  std::string Line;
  while (std::getline(In, Line)) {
    const size_t T1 = Line.find('\t'), T2 = Line.find('\t', T1 + 1), T3 = Line.find('\t', T2 + 1);
    if (T3 == std::string::npos) continue;
    TyCase C;
    C.Name = Line.substr(0, T1) + "/" + Line.substr(T1 + 1, T2 - T1 - 1);
    C.MustParse = Line.compare(T2 + 1, T3 - T2 - 1, "ok") == 0;
    C.UTF8 = Unescape(Line.substr(T3 + 1));
    C.Expression = UTF8ToCharLenient(C.UTF8);
    Cases.push_back(std::move(C));
  }
  return Cases;
}
}  // namespace XPath31Corpus
