/*
 * Checks the text formatter with tables of format, arguments and expected text. Each row goes
 * through one helper to yString::Format, and the format is printed with a failure because the loop
 * gives no other hint of the row. Three tables cover integers, floating point, and texts with
 * pointers, indexes and stars; the last covers the error messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "System/Quill_y.h"

namespace {

struct FormatCase {
  StringView Format;
  std::vector<TyFormatArg> Args;
  StringView Expected;
};

String Formatted(const FormatCase& C) { return yString::Format(C.Format, C.Args.data(), C.Args.size()); }

TEST(FormatText, Integers) {
  // Width pads with blanks, on the right after a minus sign, and precision sets the least number
  // of digits without counting the sign, so -7 with .3 gives -007. Unsigned and hexadecimal output
  // keep the argument's own size: -1 as an int gives FFFFFFFF, as an Int64 sixteen F's.
  const FormatCase Cases[] = {
      {u"%s=%d", {u"x", 5}, u"x=5"},
      {u"%d:%d", {3, -4}, u"3:-4"},
      {u"%D", {7}, u"7"},
      {u"%5d|", {42}, u"   42|"},
      {u"%-5d|", {42}, u"42   |"},
      {u"%.3d", {7}, u"007"},
      {u"%.3d", {-7}, u"-007"},
      {u"%5.3d", {7}, u"  007"},
      {u"%.1d", {123}, u"123"},
      {u"%d", {INT64_MIN}, u"-9223372036854775808"},
      {u"%d", {UINT64_MAX}, u"18446744073709551615"},
      {u"%u", {-1}, u"4294967295"},
      {u"%u", {static_cast<Int64>(-1)}, u"18446744073709551615"},
      {u"%x", {255}, u"FF"},
      {u"%X", {255}, u"FF"},
      {u"%.2x", {10}, u"0A"},
      {u"%.4X", {255}, u"00FF"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%x", {static_cast<Int64>(-1)}, u"FFFFFFFFFFFFFFFF"},
      {u"%8x|", {0xBEEF}, u"    BEEF|"},
  };
  for (const FormatCase& C : Cases) EXPECT_EQ(C.Expected, Formatted(C)) << CharToUTF8Lenient(C.Format);
}

TEST(FormatText, FloatingPoint) {
  // Precision means decimals for f, n and m, with 2 as the default, but significant digits for e
  // and g, with 15 as the default. So %.3e of 1234.5 gives 1.23E+003, and %.3g gives 1.23E3
  // because four integer digits do not fit in three. A value that rounds to zero loses its sign,
  // as -0.001 does, and m puts negative amounts in parentheses.
  const FormatCase Cases[] = {
      {u"%f", {3.14159}, u"3.14"},
      {u"%.4f", {3.14159}, u"3.1416"},
      {u"%.0f", {2.7}, u"3"},
      {u"%f", {-1.5}, u"-1.50"},
      {u"%.2f", {0.125}, u"0.13"},  // decimal halves round away from zero
      {u"%.0f", {2.5}, u"3"},
      {u"%.0f", {-0.5}, u"-1"},
      {u"%.2f", {2.675}, u"2.67"},  // the double just below 2.675
      {u"%.2f", {-0.001}, u"0.00"},
      {u"%.1f", {9.96}, u"10.0"},
      {u"%e", {1234.5}, u"1.23450000000000E+003"},
      {u"%.3e", {1234.5}, u"1.23E+003"},
      {u"%.3e", {-0.00012}, u"-1.20E-004"},
      {u"%.2e", {9.99}, u"1.0E+001"},
      {u"%e", {0.0}, u"0.00000000000000E+000"},
      {u"%g", {0.5}, u"0.5"},
      {u"%g", {123456.0}, u"123456"},
      {u"%g", {1e14}, u"100000000000000"},
      {u"%g", {1e15}, u"1E15"},
      {u"%g", {1e20}, u"1E20"},
      {u"%g", {0.00001}, u"0.00001"},
      {u"%g", {0.000001}, u"1E-6"},
      {u"%g", {-2.5e-7}, u"-2.5E-7"},
      {u"%g", {0.1}, u"0.1"},
      {u"%g", {0.0}, u"0"},
      {u"%.3g", {1234.5}, u"1.23E3"},
      {u"%.3g", {2.0 / 3.0}, u"0.667"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%.0n", {999.5}, u"1,000"},
      {u"%n", {-1234.5}, u"-1,234.50"},
      {u"%m", {1234.5}, u"$1,234.50"},
      {u"%m", {-5.0}, u"($5.00)"},
      {u"%.0m", {12.0}, u"$12"},
      {u"%8.2f|", {3.14159}, u"    3.14|"},
      {u"%-8.1f|", {3.14159}, u"3.1     |"},
  };
  for (const FormatCase& C : Cases) EXPECT_EQ(C.Expected, Formatted(C)) << CharToUTF8Lenient(C.Format);
}

TEST(FormatText, TextsPointersIndexesStars) {
  const void* P = reinterpret_cast<const void*>(uintptr_t{0x1234});
  // An index also moves the running position: after %1:s a plain %s takes argument 2. A star takes
  // its number from the arguments before the value, so %*.*d with 6, 3, 7 prints 7 with width 6
  // and precision 3. In %*:s the star supplies the index, and 2 selects "b".
  const FormatCase Cases[] = {
      {u"%s", {u"abc"}, u"abc"},
      {u"%.2s", {u"abc"}, u"ab"},
      {u"%5s|", {u"abc"}, u"  abc|"},
      {u"%-5s|", {u"abc"}, u"abc  |"},
      {u"%s", {Char(u'x')}, u"x"},
      {u"%S", {u"up"}, u"up"},
      {u"%p", {P}, u"0000000000001234"},
      {u"%1:s %0:s", {u"a", u"b"}, u"b a"},
      {u"%1:s %s", {u"a", u"b", u"c"}, u"b c"},
      {u"%0:s%0:s", {u"ab"}, u"abab"},
      {u"%*d|", {5, 42}, u"   42|"},
      {u"%-*d|", {4, 7}, u"7   |"},
      {u"%.*f", {1, 2.25}, u"2.3"},
      {u"%*.*d", {6, 3, 7}, u"   007"},
      {u"%*:s", {2, u"a", u"b"}, u"b"},
      {u"100%%", {}, u"100%"},
      {u"%%%d%%", {5}, u"%5%"},
      {u"%s", {u"extra"}, u"extra"},
      {u"none", {1, 2}, u"none"},  // arguments left over are ignored
      {u"", {}, u""},
  };
  for (const FormatCase& C : Cases) EXPECT_EQ(C.Expected, Formatted(C)) << CharToUTF8Lenient(C.Format);
}

TEST(FormatText, ErrorsNameTheFormatUpToTheFailure) {
  // The quoted format stops at the character where parsing failed, so 'a %y b' is reported as 'a
  // %y'. It is also cut to 31 characters, as the last row shows. Arguments are not converted
  // between kinds: %s refuses 5 and %f refuses the integer 5.
  const FormatCase Cases[] = {
      {u"%d", {u"x"}, u"Format '%d' invalid or incompatible with argument"},
      {u"%d %d", {1}, u"No argument for format '%d %d'"},
      {u"%s", {5}, u"Format '%s' invalid or incompatible with argument"},
      {u"%f", {5}, u"Format '%f' invalid or incompatible with argument"},
      {u"%x", {1.5}, u"Format '%x' invalid or incompatible with argument"},
      {u"%p", {5}, u"Format '%p' invalid or incompatible with argument"},
      {u"a %y b", {5}, u"Format 'a %y' invalid or incompatible with argument"},
      {u"a %", {}, u"Format 'a %' invalid or incompatible with argument"},
      {u"%5", {1}, u"Format '%5' invalid or incompatible with argument"},
      {u"%*d", {u"x", 5}, u"Format '%*' invalid or incompatible with argument"},
      {u"%*d", {}, u"No argument for format '%*'"},
      {u"%s", {}, u"No argument for format '%s'"},
      {u"%2:s", {u"a"}, u"No argument for format '%2:s'"},
      {u"abcdefghijklmnopqrstuvwxyz0123456789 %d", {}, u"No argument for format 'abcdefghijklmnopqrstuvwxyz01234'"},
  };
  for (const FormatCase& C : Cases) {
    try {
      Formatted(C);
      // ADD_FAILURE does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << "no error for " << CharToUTF8Lenient(C.Format);
    } catch (const EConvertError& E) {
      EXPECT_EQ(C.Expected, E.Message()) << CharToUTF8Lenient(C.Format);
    }
  }
}

}  // namespace
