/*
 * Pins down rounding, comparison and colour text by exact values. A colour is an integer with red
 * in its lowest byte, so "#FF0000" stands for 0x0000FF. ColorToText and TextToColor form the
 * lenient pair, where text without a known prefix mostly reads as red; ColorToName and NameToColor
 * form the stricter pair, which must read back what it wrote for named and system colours.
 */
#include <gtest/gtest.h>

#include <limits>

#include "System/Color_xT.h"
#include "System/Exceptions_y.h"
#include "System/Math_xT.h"
#include "System/Object_y.h"

namespace {

// Mode -1 rounds down and mode 1 rounds up. Mode 0 agrees with adding 0.5 and cutting off the
// fraction, so -2.7 becomes -2.2 and then -2, not -3.
TEST(Math, RoundByMode) {
  struct Case {
    double X;
    Int64 Mode, Result;
  } Cases[] = {{2.5, 0, 3},   {2.49, 0, 2},  {2.5, -1, 2}, {2.5, 1, 3},  {-2.5, -1, -3}, {-2.5, 1, -2},
               {-2.5, 0, -2}, {-2.7, 0, -2}, {3.0, 1, 3},  {3.0, -1, 3}, {-3.0, 1, -3},  {1e12, 0, 1000000000000}};
  for (auto& C : Cases) EXPECT_EQ(C.Result, RoundByMode(C.X, C.Mode)) << C.X << " mode " << C.Mode;
  // Beyond the 32-bit range the directed modes clamp instead of overflowing.
  EXPECT_EQ(std::numeric_limits<Integer>::max(), RoundByMode(1e12, 1));
  EXPECT_EQ(0, RoundByMode(std::numeric_limits<double>::quiet_NaN(), -1));
}

TEST(Math, Comparisons) {
  // The bounds may come in either order and both belong to the range.
  EXPECT_EQ(0, CompareToRange(5, 10, 1));
  EXPECT_EQ(0, CompareToRange(10, 1, 10));
  EXPECT_EQ(-1, CompareToRange(0, 1, 10));
  EXPECT_EQ(1, CompareToRange(11, 10, 1));
  // Subtracting these two values would overflow, so the sign of a difference cannot serve as the
  // result.
  EXPECT_EQ(1, CompareInt64(std::numeric_limits<Int64>::max(), std::numeric_limits<Int64>::min()));
  EXPECT_EQ(-1, CompareInt64(std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max()));
  EXPECT_EQ(0, CompareInt64(7, 7));

  Ref<IyObject> A = New<CyObject>(), B = New<CyObject>();
  // Which of two objects comes first is not fixed; only that they differ and that swapping them
  // flips the sign.
  const Int64 AB = CompareInterfaces(A, B);
  EXPECT_NE(0, AB);
  EXPECT_EQ(-AB, CompareInterfaces(B, A));
  EXPECT_EQ(0, CompareInterfaces(A, Ref<IxObject>(A)));
  EXPECT_EQ(-1, CompareInterfaces(nullptr, A));

  EXPECT_EQ(0, CompareTextNilLast(u"abc", u"ABC"));
  // Empty text sorts after other text, the reverse of plain string order.
  EXPECT_EQ(1, CompareTextNilLast(u"", u"abc"));
  EXPECT_EQ(-1, CompareTextNilLast(u"abc", u""));
  EXPECT_EQ(0, CompareTextNilLast(u"", u""));
  EXPECT_EQ(-1, CompareTextNilLast(u"apple", u"Banana"));
  // The views are four characters long and differ only after the embedded null, so the comparison
  // must stop there.
  EXPECT_EQ(0, CompareTextNilLast(StringView(u"ab\0x", 4), StringView(u"AB\0y", 4)));
}

TEST(Color, TextForms) {
  EXPECT_EQ(u"#FF0000", ColorToText(0x0000FF));
  EXPECT_EQ(u"#0000FF", ColorToText(0xFF0000));
  EXPECT_EQ(0x0000FF, TextToColor(u"#FF0000"));
  EXPECT_EQ(0x0000FF, TextToColor(u"#ff0000"));
  EXPECT_EQ(u"NO COLOR", ColorToText(NoColorValue));
  EXPECT_EQ(NoColorValue, TextToColor(u"NO COLOR"));
  EXPECT_EQ(u"", ColorToText(NoneColorValue));
  EXPECT_EQ(NoneColorValue, TextToColor(u""));
  // Only the first six digits count: 12, 34 and 56 become red, green and blue.
  EXPECT_EQ(0x563412, TextToColor(u"#12345678"));
  // With five digits the last pair is the single digit 5, giving blue 0x05.
  EXPECT_EQ(0x053412, TextToColor(u"#12345"));
  // After "$" the number is the colour value itself, so the bytes are not swapped as they are
  // after "#".
  EXPECT_EQ(0xFF0000, TextToColor(u"$00FF0000"));
  for (StringView S : {u"Red", u"no color", u"white", u"12"}) EXPECT_EQ(0x0000FF, TextToColor(S));

  // The message names the piece that failed: the empty green pair of "#12", the pair "G4", or the
  // whole text after "$".
  struct Bad {
    StringView Text, Message;
  } Bads[] = {{u"#12", u"'$' is not a valid integer value"},
              {u"#12G456", u"'$G4' is not a valid integer value"},
              {u"$12Z", u"'$12Z' is not a valid integer value"}};
  for (auto& B : Bads) {
    try {
      TextToColor(B.Text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& E) {
      EXPECT_EQ(B.Message, E.Message());
    }
  }
}

TEST(Color, NamesAndIdentifiers) {
  EXPECT_EQ(u"Olive", ColorToName(0x008080));
  EXPECT_EQ(u"#FE0000", ColorToName(0x0000FE));
  EXPECT_EQ(u"sysScrollBar", ColorToName(NoColorValue));  // the no-colour value is a system colour here
  EXPECT_EQ(u"sysHighlight", ColorToName(SystemColor(13)));
  // Index 25 has no identifier, so the value is written in hexadecimal; 0x19 is 25.
  EXPECT_EQ(u"$FF000019", ColorToName(SystemColor(25)));

  EXPECT_EQ(0x008080, NameToColor(u"Olive"));
  EXPECT_EQ(0x0000FE, NameToColor(u"#FE0000"));
  EXPECT_EQ(SystemColor(13), NameToColor(u"sysHighlight"));
  EXPECT_EQ(SystemColor(13), NameToColor(u"SYSHIGHLIGHT"));
  EXPECT_EQ(SystemColor(25), NameToColor(u"$FF000019"));
  // As a signed 32-bit number 0xFF000005 is -16777216 + 5.
  EXPECT_EQ(SystemColor(5), NameToColor(u"-16777211"));
  // Readable as an ordinary colour but neither "#" nor "$": through TextToColor.
  for (StringView S : {u"12345", u"white", u"None"}) EXPECT_EQ(0x0000FF, NameToColor(S));
  // TextToColor accepts the first three of these, but here they raise.
  for (StringView S : {u"", u"NO COLOR", u"#12345", u"Chartreuse"}) EXPECT_THROW(NameToColor(S), EConvertError);
  // Every name and identifier reads back as its colour.
  for (int I = 0; I < NamedColorCount; ++I) EXPECT_EQ(NamedColorValue(I), NameToColor(ColorToName(NamedColorValue(I))));
  // The range includes index 25, so the "$" form is read back as well as the identifiers.
  for (int I = 0; I <= 30; ++I) EXPECT_EQ(SystemColor(I), NameToColor(ColorToName(SystemColor(I))));
}

}  // namespace
