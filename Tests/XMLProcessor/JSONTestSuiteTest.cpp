// The public JSON parsing test suite: y_ files must parse, n_ files must
// give a JSON error with a line and column, i_ files may do either but
// never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JSONTestSupport.h"

namespace {

std::filesystem::path SuiteFolder() {
  return std::filesystem::path(__FILE__).parent_path() / "../../../shared/testdata/json/JSONTestSuite";
}

AnsiString ReadBytes(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  return AnsiString(std::istreambuf_iterator<char>(In), {});
}

TEST(JSONTestSuiteTest, EveryCaseAsTheProcessorDecodesIt) {
  if (!std::filesystem::is_directory(SuiteFolder())) GTEST_SKIP() << "test suite missing: " << SuiteFolder();
  int Counts[3][2] = {};  // y, n, i x accepted, refused
  for (const auto& Entry : std::filesystem::directory_iterator(SuiteFolder())) {
    const std::string Name = Entry.path().filename().string();
    if (Entry.path().extension() != ".json") continue;
    const AnsiString Bytes = ReadBytes(Entry.path());
    Ref<IyXMLErrs> Errs;
    const bool Ok = ValidateJSONBytes(Bytes, u"file:///suite/case.json", Errs);
    const int Kind = Name[0] == 'y' ? 0 : Name[0] == 'n' ? 1 : 2;
    ++Counts[Kind][Ok ? 0 : 1];
    if (Kind == 0) {
      EXPECT_TRUE(Ok) << Name;
    }
    if (Kind == 1) {
      ASSERT_FALSE(Ok) << Name;
      ASSERT_EQ(Errs->getCount(), 1) << Name;
      Ref<IyXMLLocation> L = Errs->getXMLErr(0)->getLocation();
      EXPECT_GE(L->getLine(), 1) << Name;
      EXPECT_GE(L->getLinepos(), 1) << Name;
    }
  }
  std::printf("JSONTestSuite: y_ %d parsed / %d refused; n_ %d parsed / %d refused; i_ %d parsed / %d refused\n",
              Counts[0][0], Counts[0][1], Counts[1][0], Counts[1][1], Counts[2][0], Counts[2][1]);
  EXPECT_EQ(Counts[0][0] + Counts[0][1] + Counts[1][0] + Counts[1][1] + Counts[2][0] + Counts[2][1], 318);
}

}  // namespace
