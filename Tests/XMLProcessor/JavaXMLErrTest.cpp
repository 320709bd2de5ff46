// Reading the Java error writer's text: records, fields, lazily read values
// and records that cannot be taken apart.
#include <gtest/gtest.h>

#include "System/Exceptions_y.h"
#include "XMLProcessor/JavaXMLErr_y.h"

namespace {

constexpr Char Sep = u'\uFFFF';

// One record as the writer writes it, followed by its two U+FFFF.
String Record(StringView Severity, StringView Reason = u" Unexpected end ", std::vector<String> Parameters = {}) {
  String R = String(u"URL file:///d/a.xml") + Sep + u"Line 12" + Sep + u"Linepos 7" + Sep + u"Offset 300" + Sep +
             u"Reason " + String(Reason) + Sep + u"ReasonDoc http://doc" + Sep + u"ReasonID XTDE0040" + Sep +
             u"Severity " + String(Severity);
  for (const auto& P : Parameters) R += Sep + String(u"ReasonParameter ") + P;
  return R + Sep + Sep;
}

TEST(JavaXMLErrTest, RecordsAreCutAtTheirTerminatingPair) {
  EXPECT_EQ(New<CyJavaXMLErrs>(nullptr, Record(u"Error") + Record(u"Warning"), false)->getCount(), 2);
  // A last record without its pair belongs to no record.
  String Unended = Record(u"Error") + Record(u"Warning");
  Unended.resize(Unended.size() - 2);
  EXPECT_EQ(New<CyJavaXMLErrs>(nullptr, Unended, false)->getCount(), 1);
  auto Errs = New<CyJavaXMLErrs>(nullptr, u"", false);
  EXPECT_EQ(Errs->getCount(), 0);
  Errs->setDescription(u"caption");
  EXPECT_EQ(Errs->getDescription(), u"caption");
}

TEST(JavaXMLErrTest, FieldsReadAfterTheirLabels) {
  auto Errs = New<CyJavaXMLErrs>(New<CyProcessorInfo>(u"Saxon", u"Saxon 9.9"),
                                 Record(u"Fatal", u"  x  ", {u"one", u"two", u"three"}), false);
  auto E = Errs->getXMLErr(0);
  auto L = E->getLocation();
  EXPECT_EQ(L->getURL(), u"file:///d/a.xml");
  EXPECT_EQ(L->getLine(), 12);
  EXPECT_EQ(L->getLinepos(), 7);
  EXPECT_EQ(L->getOffset(), 300);
  EXPECT_EQ(L->getLine2(), -1);
  EXPECT_EQ(L->getLinepos2(), -1);
  EXPECT_EQ(E->getReason(), u"x.");
  EXPECT_EQ(E->getReasonDoc(), u"http://doc");
  EXPECT_EQ(E->getReasonID(), u"XTDE0040");
  EXPECT_EQ(E->getSeverity(), errFatal);
  auto P = E->getReasonParameters();
  ASSERT_EQ(P->getCount(), 3);
  EXPECT_EQ(P->getValues(0), u"one");
  EXPECT_EQ(P->getValues(2), u"three");
  EXPECT_EQ(E->getProcessorInfo()->getName(), u"Saxon");
  EXPECT_EQ(New<CyJavaXMLErr>(nullptr, Record(u"Error"), false)->getReasonParameters()->getCount(), 0);
}

TEST(JavaXMLErrTest, SeverityByFirstLetter) {
  const std::pair<String, TyXMLErrSeverity> Cases[] = {
      {u"Error", errError},   {u"Fatal", errFatal},     {u"Message", errInfo},  {u"Ok", errOk},
      {u"T", errTermination}, {u"Warning", errWarning}, {u"Wrong", errWarning},
  };
  for (const auto& [Word, Severity] : Cases)
    EXPECT_EQ(New<CyJavaXMLErr>(nullptr, Record(Word), false)->getSeverity(), Severity);
}

TEST(JavaXMLErrTest, ReasonIsTrimmedAndEndsInAFullStopUnlessRaw) {
  struct {
    String Reason;
    bool Raw;
    String Expected;
  } Cases[] = {
      {u"  ends in a letter  ", false, u"ends in a letter."},
      {u"  ends in a letter  ", true, u"ends in a letter"},
      {u" a question? ", false, u"a question?"},
      {u" a question? ", true, u"a question?"},
      {u"done.", false, u"done."},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(New<CyJavaXMLErr>(nullptr, Record(u"Error", C.Reason), C.Raw)->getReason(), C.Expected);
}

TEST(JavaXMLErrTest, EachRequestMakesADistinctErrorWithEqualContents) {
  auto Errs = New<CyJavaXMLErrs>(nullptr, Record(u"Error"), false);
  auto A = Errs->getXMLErr(0), B = Errs->getXMLErr(0);
  EXPECT_NE(A, B);
  EXPECT_EQ(A->getReason(), B->getReason());
  EXPECT_EQ(A->CompareToObject(B), 0);
}

TEST(JavaXMLErrTest, NumberThatIsNotDecimalRaisesOnEveryRequest) {
  String R = Record(u"Error");
  R.replace(R.find(u"Line 12"), 7, u"Line 1x");
  auto E = New<CyJavaXMLErr>(nullptr, R, false);
  EXPECT_THROW(E->getLocation(), EConvertError);
  EXPECT_THROW(E->getLocation(), EConvertError);
  EXPECT_EQ(E->getReason(), u"Unexpected end.");
}

TEST(JavaXMLErrTest, RecordsThatCannotBeTakenApartReadAsMalformedErrors) {
  String ShortSeverity = Record(u"Error");
  ShortSeverity.replace(ShortSeverity.find(u"Severity Error"), 14, u"Severity ");
  String ShortLabel = Record(u"Error");
  ShortLabel.replace(ShortLabel.find(u"ReasonDoc http://doc"), 20, u"Re");
  String ShortParameter = Record(u"Error");
  ShortParameter.insert(ShortParameter.size() - 2, String(1, Sep) + u"p");
  const String Cases[] = {
      String(u"URL x") + Sep + u"Line 1" + Sep + Sep,  // three fields
      Record(u"Xenon"),                                // unknown letter
      Record(u"?"),
      ShortSeverity,
      ShortLabel,
      ShortParameter,
      String(u"\uFFFF\uFFFF"),
      String(),
  };
  for (const String& Text : Cases) {
    auto E = New<CyJavaXMLErr>(nullptr, Text, false);
    EXPECT_EQ(E->getSeverity(), errError);
    EXPECT_EQ(E->getReason().rfind(u"The processor reported an error that cannot be read: \"", 0), 0u);
    EXPECT_EQ(E->getReason().find(Sep), String::npos);
    EXPECT_EQ(E->getLocation()->getLine(), -1);
    EXPECT_EQ(E->getReasonID(), u"");
    EXPECT_EQ(E->getReasonParameters()->getCount(), 0);
  }
}

}  // namespace
