/*
 * Checks that each kind of pattern error wraps its formatted text in the right message and can be
 * caught through the common base class.
 */
#include <gtest/gtest.h>

#include "XMLSyntax/XMLPatternErrors_y.h"

namespace {

TEST(XMLPatternErrors, MessagesAreFormattedIntoTheirFrames) {
  EXPECT_EQ(CySyntaxErrorException(u"%s", {u")c"}).Message(), u"Syntax error in pattern: )c.");
  // Takes no text, because at the end of the pattern there is nothing left to quote.
  EXPECT_EQ(CyUnexpectedEndException().Message(), u"Unexpected end in pattern.");
  // Semantic errors get no prefix, so their text must be a full sentence.
  EXPECT_EQ(CySemanticErrorException(u"Invalid quantifier. A min quantity must be <= a max quantity.").Message(),
            u"Invalid quantifier. A min quantity must be <= a max quantity.");
  EXPECT_EQ(CySemanticErrorException(u"%d%%", {5}).Message(), u"5%");
  EXPECT_EQ(CyUnsupportedSyntaxException(u"Is%s", {u"Greek"}).Message(), u"Unsupported syntax in pattern: IsGreek.");
  // A percent sign in the pattern's own text is an argument, never a format.
  EXPECT_EQ(CySyntaxErrorException(u"%s", {u"%d)"}).Message(), u"Syntax error in pattern: %d).");
}

TEST(XMLPatternErrors, AllAreCaughtAsPatternErrors) {
  auto Raise = [](int Kind) {
    switch (Kind) {
      case 0:
        throw CySyntaxErrorException(u"%s", {u"x"});
      case 1:
        throw CyUnexpectedEndException();
      case 2:
        throw CySemanticErrorException(u"x");
      // The loop stops at 3, so default stands for exactly one kind.
      default:
        throw CyUnsupportedSyntaxException(u"%s", {u"x"});
    }
  };
  for (int Kind = 0; Kind < 4; ++Kind) EXPECT_THROW(Raise(Kind), CyXMLPatternException) << Kind;
}

}  // namespace
