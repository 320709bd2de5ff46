/*
 * Checks arbitrary-size integers and decimal floats by comparing their text, their mantissa and
 * exponent, and the messages of the exceptions they throw with fixed expected values. Small
 * factories build the objects behind interface references, and a few helpers reduce a number or a
 * failing call to one string that can be compared. Most tests walk a table and stream the input
 * into the failure output, so a broken row can be told from its neighbours. Arithmetic changes the
 * receiver in place, so a row that needs several results from one input builds a fresh object for
 * each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "System/BigFloat_y.h"
#include "System/Utf_y.h"

namespace {

Ref<IyBigInteger> BigInt(StringView S) { return New<CyBigInteger>(S); }
Ref<IyBigFloat> BigFloat(StringView S) { return New<CyBigFloat>(S); }
Ref<IyBigFloat> BigFloat(double E) { return New<CyBigFloat>(E); }

String Plain(const Ref<IyBigFloat>& F) { return F->WriteToString(false); }

// The mantissa and exponent as "m,e".
String Pair(const Ref<IyBigFloat>& F) {
  // The number is the mantissa times ten to the exponent. Equal numbers can have different pairs:
  // 1.5 may be 15,-1 or 150,-2, so this sees differences that the plain text hides.
  TyBigFloatData D = F->getBigFloatData();
  return D.Mantissa->WriteToString() + u"," + yInt64::ToStr(D.Exponent);
}

// Turns a refusal into a value that EXPECT_EQ can compare. A call that returns normally yields the
// marker text, so a missing exception shows up as a mismatch. Only Exception and what derives from
// it is caught here.
template <class F>
String MessageOf(F&& Call) {
  try {
    Call();
  } catch (const Exception& E) {
    return E.Message();
  }
  return u"(no exception)";
}

TEST(BigInteger, ReadsAndWritesDecimalText) {
  // A sign without digits reads as zero, leading zeros are dropped, and the last row is far beyond
  // the range of Int64.
  struct Case {
    StringView In, Out;
  } Cases[] = {{u"", u"0"},        {u"+", u"0"},
               {u"-", u"0"},       {u"-000", u"0"},
               {u"007", u"7"},     {u"+12", u"12"},
               {u"-255", u"-255"}, {u"123456789012345678901234567890", u"123456789012345678901234567890"}};
  for (auto& C : Cases) {
    auto B = BigInt(C.In);
    EXPECT_EQ(C.Out, B->WriteToString()) << CharToUTF8Lenient(C.In);
  }
  // Zero has a single form: the minus sign of the text is dropped, so sign queries and comparisons
  // need no special case for a negative zero.
  auto Z = BigInt(u"-0");
  EXPECT_TRUE(Z->getIsZero());
  EXPECT_TRUE(Z->getIsPositive());
  EXPECT_FALSE(Z->getIsNegative());
}

TEST(BigInteger, RefusesWhatIsNotAnInteger) {
  for (StringView S : {u"12a", u" 1", u"1.5", u"inf", u"1e3"}) {
    auto M = MessageOf([&] { New<CyBigInteger>(S); });
    EXPECT_EQ(u"", M) << CharToUTF8Lenient(S);
  }
  // The uppercase spellings are recognised before the digit check and reported with the sign as it
  // was written.
  EXPECT_EQ(u"INF not supported", MessageOf([] { New<CyBigInteger>(StringView(u"INF")); }));
  EXPECT_EQ(u"+INF not supported", MessageOf([] { New<CyBigInteger>(StringView(u"+INF")); }));
  EXPECT_EQ(u"-INF not supported", MessageOf([] { New<CyBigInteger>(StringView(u"-INF")); }));
}

TEST(BigInteger, AddsAndSubtractsAcrossSigns) {
  // The rows sit around byte borders, because digits are stored in base 256. 255 + 1 carries into
  // a second digit, -256 + 1 gives that digit up again, and 65535 + 65535 = 131070 carries into a
  // third.
  struct Case {
    Int64 A, B;
    StringView Sum, Difference;
  } Cases[] = {{-1, -1, u"-2", u"0"},          {5, -5, u"0", u"10"},        {-5, -5, u"-10", u"0"},
               {255, 1, u"256", u"254"},       {-256, 1, u"-255", u"-257"}, {1, -256, u"-255", u"257"},
               {65535, 65535, u"131070", u"0"}};
  for (auto& C : Cases) {
    // Add and Sub overwrite their receiver, so the sum and the difference each start from their
    // own copy of A.
    auto S = New<CyBigInteger>(C.A), D = New<CyBigInteger>(C.A);
    auto B = New<CyBigInteger>(C.B);
    S->Add(Ref<IyBigInteger>(B));
    D->Sub(Ref<IyBigInteger>(B));
    EXPECT_EQ(C.Sum, S->WriteToString()) << C.A << " + " << C.B;
    EXPECT_EQ(C.Difference, D->WriteToString()) << C.A << " - " << C.B;
    EXPECT_EQ(C.B, B->WriteToInt64());  // the operand keeps its value
    // Opposite operands such as 5 and -5 must not leave the sign of either one on the zero.
    if (S->getIsZero()) {
      EXPECT_TRUE(S->getIsPositive());
    }
  }
  auto N = New<CyBigInteger>(Int64(-256));
  N->Add(Int64(1));
  // 256 needs two base-256 digits but 255 only one. The high zero digit has to be dropped, or
  // equal values would differ in length.
  EXPECT_EQ(1u, N->getBigIntegerData().Data.size());  // normalised: one digit
  auto T = New<CyBigInteger>(Int64(255));
  T->Add(Int64(1));
  // Digits are stored with the least significant first: 256 is 0 + 1 * 256, hence {0, 1}.
  EXPECT_EQ((std::vector<uint8_t>{0, 1}), T->getBigIntegerData().Data);
}

TEST(BigInteger, AddAndSubWithItselfAndRecordsAreCopies) {
  Ref<IyBigInteger> A = BigInt(u"-12345678901234567890");
  // Receiver and operand are the same object here, so Add must not read back digits it has already
  // overwritten.
  A->Add(A);
  EXPECT_EQ(u"-24691357802469135780", A->WriteToString());
  // Taken before the subtraction that clears A. Rebuilding the old number from it afterwards
  // proves that the record has digits of its own.
  TyBigIntegerData Before = A->getBigIntegerData();
  A->Sub(A);
  EXPECT_TRUE(A->getIsZero());
  EXPECT_TRUE(A->getIsPositive());
  EXPECT_EQ(u"-24691357802469135780", New<CyBigInteger>(Before)->WriteToString());
}

TEST(BigInteger, MultipliesAndDividesByOneByte) {
  // Division cuts toward zero and the remainder carries no sign: -7 / 2 gives -3 and 1. For 1000 /
  // 255 the quotient is 3 and the remainder 1000 - 765 = 235.
  struct Case {
    Int64 V;
    uint8_t By;
    Int64 Quotient, Frac;
  } Cases[] = {{-7, 2, -3, 1}, {7, 2, 3, 1}, {1, 2, 0, 0 + 1}, {-1, 2, 0, 1}, {1000, 255, 3, 235}};
  for (auto& C : Cases) {
    auto B = New<CyBigInteger>(C.V);
    // No remainder can be -99, so a Divide that forgets to set Frac is noticed.
    Int64 Frac = -99;
    B->Divide(C.By, Frac);
    EXPECT_EQ(C.Quotient, B->WriteToInt64()) << C.V;
    EXPECT_EQ(C.Frac, Frac) << C.V;
    if (C.Quotient == 0) {
      EXPECT_TRUE(B->getIsPositive());
    }
  }
  auto M = New<CyBigInteger>(Int64(-5));
  M->Multiply(0);
  EXPECT_TRUE(M->getIsZero() && M->getIsPositive());
  auto Big = BigInt(u"99999999999999999999");
  // 255 is the largest factor a byte can hold, which makes the carries as large as they get.
  Big->Multiply(255);
  EXPECT_EQ(u"25499999999999999999745", Big->WriteToString());

  auto D = New<CyBigInteger>(Int64(5));
  Int64 Frac = 0;
  EXPECT_EQ(u"Division by zero", MessageOf([&] { D->Divide(0, Frac); }));
  // The divisor is checked before the digits are touched, so the number survives the refusal.
  EXPECT_EQ(5, D->WriteToInt64());
}

TEST(BigInteger, Int64Range) {
  // The lower end is the delicate one: its magnitude, 2^63, has no positive Int64 counterpart, so
  // negating it on the way in or out would overflow.
  const Int64 Min = std::numeric_limits<Int64>::min(), Max = std::numeric_limits<Int64>::max();
  EXPECT_EQ(Min, New<CyBigInteger>(Min)->WriteToInt64());
  EXPECT_EQ(Max, New<CyBigInteger>(Max)->WriteToInt64());
  auto B = New<CyBigInteger>(Max);
  // One step past either end has to throw instead of wrapping to the other end.
  B->Add(Int64(1));
  EXPECT_EQ(u"'9223372036854775808' is not a valid integer value", MessageOf([&] { B->WriteToInt64(); }));
  auto C = New<CyBigInteger>(Min);
  C->Sub(Int64(1));
  EXPECT_THROW(C->WriteToInt64(), EConvertError);
}

TEST(BigFloat, ReadsTextIntoMantissaAndExponent) {
  // Each digit after the point joins the mantissa and lowers the exponent by one: 1.5E+3 becomes
  // 15 with 3 - 1 = 2. Trailing zeros stay in the pair, as in 150,-2, but both written forms drop
  // them. The exponent form puts one digit before the point and leaves out an exponent of zero.
  struct Case {
    StringView In, Pair, Plain, Exponent;
  } Cases[] = {
      {u"", u"0,0", u"0", u"0"},
      {u".", u"0,0", u"0", u"0"},
      {u"E5", u"0,5", u"000000", u"0E5"},
      {u"1.50", u"150,-2", u"1.5", u"1.5"},
      {u"1e3", u"1,3", u"1000", u"1E3"},
      {u"1E+3", u"1,3", u"1000", u"1E3"},
      {u"-.5", u"-5,-1", u"-0.5", u"-5E-1"},
      {u"5.", u"5,0", u"5", u"5"},
      {u"1.5E+3", u"15,2", u"1500", u"1.5E3"},
      {u"123.45", u"12345,-2", u"123.45", u"1.2345E2"},
      {u"12.00", u"1200,-2", u"12", u"1.2E1"},
      {u"0.005", u"5,-3", u"0.005", u"5E-3"},
      {u"12E3", u"12,3", u"12000", u"1.2E4"},
      {u"-1.5", u"-15,-1", u"-1.5", u"-1.5"},
      {u"0.00", u"0,-2", u"0", u"0E-2"},
  };
  for (auto& C : Cases) {
    auto F = BigFloat(C.In);
    EXPECT_EQ(C.Pair, Pair(F)) << CharToUTF8Lenient(C.In);
    EXPECT_EQ(C.Plain, Plain(F)) << CharToUTF8Lenient(C.In);
    EXPECT_EQ(C.Exponent, F->WriteToString(true)) << CharToUTF8Lenient(C.In);
  }
}

TEST(BigFloat, RefusesMalformedText) {
  // The text is split at the first E, and what follows it is read as an integer, so the message
  // quotes only 5e5.
  EXPECT_EQ(u"'5e5' is not a valid integer value", MessageOf([] { BigFloat(u"1E5e5"); }));
  EXPECT_EQ(u"'' is not a valid integer value", MessageOf([] { BigFloat(u"1E"); }));
  EXPECT_EQ(u"", MessageOf([] { BigFloat(u"1x"); }));
  EXPECT_EQ(u"INF not supported", MessageOf([] { BigFloat(u"INF"); }));
  for (StringView S : {u"1E2E3", u"1.2.3", u"1e2e3"}) EXPECT_THROW(BigFloat(S), EConvertError) << CharToUTF8Lenient(S);
  // A failed read leaves the value as it was.
  auto F = BigFloat(u"2.5");
  EXPECT_THROW(F->ReadFromString(u"1.2.3"), EConvertError);
  EXPECT_EQ(u"2.5", Plain(F));
}

TEST(BigFloat, FromAndToDouble) {
  // 0.1 has no exact binary form. The pair 1,-1 shows that the double is taken over as its short
  // decimal text, not as its long binary expansion.
  EXPECT_EQ(u"1,-1", Pair(BigFloat(0.1)));
  EXPECT_EQ(u"1,20", Pair(BigFloat(1E20)));
  EXPECT_EQ(u"100000000000000000000", Plain(BigFloat(1E20)));
  EXPECT_EQ(u"15,-8", Pair(BigFloat(1.5E-7)));
  EXPECT_EQ(u"0,0", Pair(New<CyBigFloat>()));
  EXPECT_EQ(u"-125,-2", Pair(BigFloat(-1.25)));
  EXPECT_EQ(u"123456789012345,0", Pair(BigFloat(123456789012345.0)));
  EXPECT_EQ(u"", MessageOf([] { BigFloat(std::nan("")); }));
  EXPECT_EQ(u"INF not supported", MessageOf([] { BigFloat(HUGE_VAL); }));
  EXPECT_EQ(u"-INF not supported", MessageOf([] { BigFloat(-HUGE_VAL); }));

  auto F = BigFloat(u"-1.5");
  EXPECT_EQ(-1.5, F->WriteToExtended());
  // Converting to a double must leave the number itself as it was, mantissa and exponent included.
  EXPECT_EQ(u"-1.5", Plain(F));
  EXPECT_EQ(u"-15,-1", Pair(F));
  // 1E400 is above the range of a double and is refused, while 1E-400 is below it and quietly
  // becomes zero.
  EXPECT_EQ(u"'1E400' is not a valid floating point value", MessageOf([] { BigFloat(u"1E400")->WriteToExtended(); }));
  EXPECT_EQ(0.0, BigFloat(u"1E-400")->WriteToExtended());
}

TEST(BigFloat, AddsSubtractsAndScales) {
  auto A = BigFloat(u"1.5");
  // Both operands are brought to the smaller exponent first: 150,-2 plus 225,-2 gives 375,-2.
  A->Add(BigFloat(u"2.25"));
  EXPECT_EQ(u"375,-2", Pair(A));
  auto B = BigFloat(u"12E3");
  B->Add(1.0);
  EXPECT_EQ(u"12001,0", Pair(B));
  auto C = BigFloat(u"1"), D = BigFloat(u"0.25");
  C->Sub(D);
  EXPECT_EQ(u"0.75", Plain(C));
  EXPECT_EQ(u"25,-2", Pair(D));  // the operand keeps its value
  Ref<IyBigFloat> E = BigFloat(u"3.5");
  E->Sub(E);
  EXPECT_TRUE(E->getIsZero());

  auto H = BigFloat(u"1");
  // The mantissa is extended until the division comes out even, so 1 / 2 is stored as 5,-1 and
  // halving that gives 25,-2.
  H->Divide(2);
  EXPECT_EQ(u"5,-1", Pair(H));
  H->Divide(2);
  EXPECT_EQ(u"25,-2", Pair(H));
  H->Multiply(10);
  H->Divide(10);
  EXPECT_EQ(u"25,-2", Pair(H));
  // The mantissa belongs to its object: a clone does not share it.
  auto K = H->Clone();
  K->Add(1.0);
  EXPECT_EQ(u"0.25", Plain(H));
}

TEST(BigFloat, IntegerAndFractionalParts) {
  // Trunc cuts toward zero and Frac returns the rest without a sign. Ceil goes up and Floor down,
  // also below zero, and Round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  struct Case {
    StringView In, Trunc, Frac, Ceil, Floor, Round;
  } Cases[] = {
      {u"-0.5", u"0", u"0.5", u"0", u"-1", u"-1"},
      {u"3", u"3", u"0", u"3", u"3", u"3"},
      {u"2.5", u"2", u"0.5", u"3", u"2", u"3"},
      {u"-2.5", u"-2", u"0.5", u"-2", u"-3", u"-3"},
      {u"2.4999", u"2", u"0.4999", u"3", u"2", u"2"},
      {u"-0.3", u"0", u"0.3", u"0", u"-1", u"0"},
      {u"-2.75", u"-2", u"0.75", u"-2", u"-3", u"-3"},
      {u"1.00", u"1", u"0", u"1", u"1", u"1"},
      // Negative integers have nothing to round away.
      {u"-3", u"-3", u"0", u"-3", u"-3", u"-3"},
      {u"-30E-1", u"-3", u"0", u"-3", u"-3", u"-3"},
      {u"12E2", u"1200", u"0", u"1200", u"1200", u"1200"},
      {u"5E-30", u"0", u"0.000000000000000000000000000005", u"1", u"0", u"0"},
  };
  for (auto& C : Cases) {
    auto F = BigFloat(C.In);
    EXPECT_EQ(C.Trunc, F->Trunc()->WriteToString()) << CharToUTF8Lenient(C.In);
    EXPECT_EQ(C.Frac, Plain(F->Frac())) << CharToUTF8Lenient(C.In);
    // Ceil, Floor and Round change their receiver, so each needs its own copy. Trunc and Frac
    // return new objects and can share F.
    auto Ce = BigFloat(C.In), Fl = BigFloat(C.In), Ro = BigFloat(C.In);
    Ce->Ceil();
    Fl->Floor();
    Ro->Round();
    EXPECT_EQ(C.Ceil, Plain(Ce)) << CharToUTF8Lenient(C.In);
    EXPECT_EQ(C.Floor, Plain(Fl)) << CharToUTF8Lenient(C.In);
    EXPECT_EQ(C.Round, Plain(Ro)) << CharToUTF8Lenient(C.In);
    EXPECT_EQ(0, Ro->getBigFloatData().Exponent);
  }
  // 1.050 is held as 1050,-3. Its fraction 50,-3 comes back as 5,-2, without the trailing zero.
  EXPECT_EQ(u"5,-2", Pair(BigFloat(u"1.050")->Frac()));
}

TEST(BigFloat, HugeExponentsAreBoundedNotHung) {
  auto F = BigFloat(u"1E2000000000");
  EXPECT_EQ(u"1E2000000000", F->WriteToString(true));
  // Adding 1 would mean writing out two billion digits to bring the exponents together. The
  // exponent form above needs just one digit and therefore still works.
  EXPECT_THROW(F->Add(1.0), EConvertError);
  EXPECT_EQ(u"1,2000000000", Pair(F));  // unchanged after the refusal
  EXPECT_THROW(F->WriteToString(false), EConvertError);
  EXPECT_THROW(F->Trunc(), EConvertError);
  EXPECT_THROW(F->WriteToExtended(), EConvertError);
  auto Tiny = BigFloat(u"1E-2000000000");
  // A value this small needs no expansion: its whole part is zero and its fraction is the number
  // itself.
  EXPECT_EQ(u"0", Tiny->Trunc()->WriteToString());
  EXPECT_EQ(u"1,-2000000000", Pair(Tiny->Frac()));
  Tiny->Round();
  EXPECT_EQ(u"0,0", Pair(Tiny));
  // Halving again and again stops at the bound instead of growing forever.
  auto H = BigFloat(u"1");
  // Each halving of 1 adds one more decimal place, so the loop would need 100000 of them if no
  // bound stopped it.
  EXPECT_THROW(
      {
        for (int I = 0; I < 100000; ++I) H->Divide(2);
      },
      EConvertError);
  // The length of the mantissa is bounded too, even with an exponent of zero.
  EXPECT_THROW(BigFloat(String(20000, u'7')), EConvertError);
  // Far below the bound the arithmetic stays exact.
  auto L = BigFloat(u"1E1000");
  L->Add(1.0);
  EXPECT_EQ(1001u, Plain(L).size());
}

}  // namespace
