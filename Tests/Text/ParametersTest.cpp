#include <gtest/gtest.h>

#include "Text/Parameters_y.h"

#include <cstring>

#include "System/Exceptions_y.h"

namespace {

String ParametersReadAll(const Ref<IyBufferedInputStream>& S) {
  String R(size_t(S->getCount() / 2), u'\0');
  EXPECT_EQ(S->Read(R.data(), S->getCount()), S->getCount());
  return R;
}

}  // namespace

TEST(ParametersTest, PlaceholdersAreReplacedLiterally) {
  const auto P = New<CyParameters>();
  P->Add(u"ROOT", u"doc");
  P->Add(u"", u"E");
  struct {
    const char16_t* Template;
    const char16_t* Result;
  } const Rows[] = {
      {u"a{{ROOT}}b", u"adocb"},
      {u"{{ROOT}}{{ROOT}}", u"docdoc"},
      {u"a{{X}}b", u"ab"},
      {u"plain", u"plain"},
      {u"", u""},
      {u"a{{ROOT", u"a{{ROOT"},
      {u"{{{ROOT}}", u""},
      {u"{{ROOT}}}", u"doc}"},
      {u"{{root}}", u""},
      {u"[{{}}]", u"[E]"},
      {u"x}}{{ROOT}}{{", u"x}}doc{{"},
  };
  for (const auto& R : Rows) {
    const auto S = P->Translate(StringView(R.Template));
    EXPECT_EQ(ParametersReadAll(S), R.Result);
    // Twice the characters: values added as strings are UTF-16LE too.
    EXPECT_EQ(S->getCount(), 2 * Int64(std::char_traits<char16_t>::length(R.Result)));
  }
}

TEST(ParametersTest, AddReplacesAndListsByName) {
  const auto P = New<CyParameters>();
  P->Add(u"b", u"1");
  P->Add(u"a", u"2");
  P->Add(u"b", u"3");
  ASSERT_EQ(P->getCount(), 2);
  EXPECT_EQ(P->getNames(0), u"a");
  EXPECT_EQ(P->getNames(1), u"b");
  EXPECT_EQ(ParametersReadAll(P->getValues(1)->CreateBufferedInputStream()), u"3");
  EXPECT_THROW(P->getNames(2), EAssertionFailed);

  // Stream and data forms read their bytes as UTF-16LE.
  const String T = u"<{{a}}{{b}}>";
  std::string Bytes(reinterpret_cast<const char*>(T.data()), T.size() * 2);
  EXPECT_EQ(ParametersReadAll(P->Translate(Ref<IyInputStream>(New<CyAnsiStringBufferedInputStream>(Bytes + "x")))),
            u"<23>");
  const Ref<IyData> D = New<CyData>(Int64(Bytes.size()));
  std::memcpy(D->getP(), Bytes.data(), Bytes.size());
  const Ref<IyData> Out = P->Translate(D);
  ASSERT_EQ(Out->getCount(), 8);
  EXPECT_EQ(String(reinterpret_cast<const Char*>(Out->getP()), 4), u"<23>");
  // The text ends at a zero unit: the line loaders stop there.
  EXPECT_EQ(reinterpret_cast<const Char*>(Out->getP())[4], u'\0');
}
