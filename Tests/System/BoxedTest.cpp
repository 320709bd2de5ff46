/*
 * Checks the objects that wrap a string, integer, unsigned integer or character: their interface
 * identifiers, comparisons, conversions and string operations. Comparing two kinds converts one of
 * them first, so the comparison tests also lean on the conversions. Operations leave the receiver
 * alone and hand back new objects. Bad text throws an exception, whereas a conversion that a kind
 * does not support ends the whole process, which is why those cases run as death tests.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"

namespace {

Ref<IyString> Str(StringView V) { return New<CyString>(V); }
Ref<IyInteger> Int(Integer V) { return New<CyInteger>(V); }
Ref<IyNativeUInt> UInt(NativeUInt V) { return New<CyNativeUInt>(V); }
Ref<IyChar> Chr(Char V) { return New<CyChar>(V); }

TEST(Boxed, InterfaceIdentifiers) {
  // The identifiers are spelled out instead of being taken from the interfaces, so a changed
  // identifier in an interface fails here.
  struct {
    Ref<IyObject> O;
    TGUID IID;
  } const Cases[] = {
      {Chr(u'a'), MakeGUID("{E4CB38A4-6D83-4EF9-B1AF-0BC3E01AFE65}")},
      {Int(1), MakeGUID("{7EF52657-A04C-426A-92AE-E036C0667CBA}")},
      {UInt(1), MakeGUID("{CF2B4FD8-2422-44AC-A3FA-9A418E5DFAE9}")},
      {Str(u"a"), MakeGUID("{CA719AF0-3D25-476D-A71E-17EA0A46C554}")},
  };
  for (const auto& C : Cases) {
    Ref<IxObject> Out;
    EXPECT_EQ(S_OK, C.O->QueryInterface(C.IID, Out));
    // The query has to lead back to the same object, not to a copy or a second wrapper.
    EXPECT_TRUE(Out == C.O);
    EXPECT_EQ(S_OK, C.O->QueryInterface(IyObject::IID, Out));
  }
  Ref<IxObject> Out;
  // A failed query also clears Out, so callers may test the reference instead of the result code.
  EXPECT_EQ(E_NOINTERFACE, Int(1)->QueryInterface(IyString::IID, Out));
  EXPECT_FALSE(Out);
}

TEST(Boxed, CompareByValue) {
  // Integers compare by their difference, computed in 64 bits. INT32_MIN - INT32_MAX is
  // -4294967295, which would overflow 32 bits.
  EXPECT_EQ(-4294967295LL, Int(INT32_MIN)->CompareToObject(Int(INT32_MAX)));
  // Unsigned values cannot use the difference: UINT64_MAX - 0 read as a signed number is -1, the
  // wrong sign. They answer with 1 or -1 instead.
  EXPECT_EQ(1, UInt(UINT64_MAX)->CompareToObject(UInt(0)));
  EXPECT_EQ(-1, UInt(0)->CompareToObject(UInt(UINT64_MAX)));
  EXPECT_EQ(-2, Chr(u'a')->CompareToObject(Chr(u'c')));
  Ref<IyString> Lower = Str(u"abc"), Upper = Str(u"ABC");
  EXPECT_FALSE(Lower->IsSameAsObject(Upper));
  // For strings only the sign is checked, not the size of the result. Lowercase orders after
  // uppercase.
  EXPECT_GT(Lower->CompareToObject(Upper), 0);
  EXPECT_LT(Upper->CompareToObject(Lower), 0);
  EXPECT_TRUE(Str(u"abc")->IsSameAsObject(Lower));
  // Across kinds through the other object's conversion.
  EXPECT_TRUE(Str(u"12")->IsSameAsObject(Int(12)));
  EXPECT_TRUE(Int(12)->IsSameAsObject(Str(u"12")));
  // The text is converted to a number first, so the result is 12 - 42 = -30.
  EXPECT_EQ(-30, Int(12)->CompareToObject(Str(u"42")));
  EXPECT_TRUE(Int(65)->IsSameAsObject(Chr(u'A')));
  EXPECT_TRUE(Chr(u'A')->IsSameAsObject(Int(65)));
  // Text that is no number makes the comparison throw; it does not just count as different.
  EXPECT_THROW(Int(1)->CompareToObject(Str(u"one")), EConvertError);
  // The inherited comparisons run through the conversions.
  EXPECT_TRUE(Int(7)->IsSameAsString(u"7"));
  EXPECT_TRUE(Str(u"7")->IsSameAsInteger(7));
  EXPECT_EQ(-1, Str(u"a")->CompareToString(u"b"));
  EXPECT_TRUE(Str(u"true")->IsSameAsBoolean(true));
  EXPECT_TRUE(UInt(5)->IsSameAsNativeUInt(5));
  EXPECT_TRUE(Chr(u'x')->IsSameAsChar(u'x'));
  // Every object orders after nil.
  EXPECT_EQ(1, Int(1)->CompareToObject(nullptr));
  EXPECT_FALSE(Str(u"")->IsSameAsObject(nullptr));
}

TEST(Boxed, Conversions) {
  Ref<IyInteger> MinusOne = Int(-1);
  // Narrowing and sign changes keep the bits: -1 becomes the largest unsigned value, and its low
  // 16 bits give 65535.
  EXPECT_EQ(UINT64_MAX, MinusOne->getToNativeUInt());
  EXPECT_EQ(Char(65535), MinusOne->getToChar());
  EXPECT_EQ(-1, MinusOne->getToInt64());
  EXPECT_EQ(u"-1", MinusOne->getToStr());
  // Only the low bits survive in the narrower types, so 2^32 + 5 reads as 5.
  Ref<IyNativeUInt> Big = UInt((NativeUInt(1) << 32) + 5);
  EXPECT_EQ(5, Big->getToInteger());
  EXPECT_EQ(Char(5), Big->getToChar());
  EXPECT_EQ(-1, UInt(UINT64_MAX)->getToInt64());
  EXPECT_EQ(u"18446744073709551615", UInt(UINT64_MAX)->getToStr());
  Ref<IyChar> A = Chr(u'A');
  EXPECT_EQ(65, A->getToInteger());
  EXPECT_EQ(65, A->getToInt64());
  EXPECT_EQ(65u, A->getToNativeUInt());
  Ref<IyString> S = Str(u" 42");
  // Numeric conversions skip the leading blank, while getToStr below returns the text with it.
  EXPECT_EQ(42, S->getToInteger());
  EXPECT_EQ(42, S->getToInt64());
  EXPECT_EQ(42u, S->getToNativeUInt());
  EXPECT_FALSE(S->getToBoolean());
  EXPECT_TRUE(Str(u"true")->getToBoolean());
  EXPECT_EQ(u" 42", S->getToStr());
  EXPECT_THROW(Str(u"4x")->getToInteger(), EConvertError);
  // A negative text is refused for the unsigned type, although the boxed integer -1 above is
  // converted bit for bit.
  EXPECT_THROW(Str(u"-1")->getToNativeUInt(), EConvertError);
}

TEST(Boxed, CharAndIntegerOperations) {
  Ref<IyChar> A = Chr(u'A');
  Ref<IyChar> Lower = A->ToLower();
  EXPECT_EQ(u'a', Lower->getValue());
  EXPECT_EQ(u'A', A->getValue());
  // ToLower returns another object, so references to the uppercase character still see the old
  // value.
  EXPECT_FALSE(Lower == A);
  EXPECT_EQ(u'É', Chr(u'é')->ToUpper()->getValue());
  // The tab counts as whitespace but the vertical tab does not, so this set is narrower than that
  // of the C function isspace.
  Ref<IyChar> Tab = Chr(u'\t'), VerticalTab = Chr(u'\x0B');
  EXPECT_TRUE(dynamic_cast<CyChar&>(*Tab).IsWhitespace());
  EXPECT_FALSE(dynamic_cast<CyChar&>(*VerticalTab).IsWhitespace());

  Ref<IyInteger> K = Int(1000);
  // The receiver holds 1000, yet the results 8 and 1 are far smaller, so they follow the argument.
  // A negative argument still gives at least 1.
  EXPECT_EQ(8, K->Capacity(5));
  EXPECT_EQ(1, K->Capacity(-5));
  EXPECT_EQ(1000, K->Max(Int(-3)));
  EXPECT_EQ(2000, K->Max(2000));
  EXPECT_EQ(-3, K->Min(Int(-3)));
  EXPECT_EQ(1000, K->Min(2000));
  EXPECT_EQ(12, K->Min(Query<IyInteger>(Ref<IyObject>(Int(12)))));
  EXPECT_EQ(1000, K->getValue());
  EXPECT_EQ(7u, UInt(7)->getValue());
  EXPECT_THROW(K->Max(Ref<IyInteger>()), CyNilObjectException);
}

TEST(Boxed, StringOperationsForwardToTheHelpers) {
  // Positions start at 1: the opening brackets are at 2 and 5, the closing ones at 4 and 7.
  Ref<IyString> V = Str(u"x[1][2]");
  Ref<IyString> Open = Str(u"["), Close = Str(u"]");
  // The arguments are start, occurrence, whether to return the position after the match, the text
  // sought, and an end position that is itself excluded. Searching from 3 finds 5, or 6 with the
  // flag set.
  EXPECT_EQ(2, V->IndexOf(1, 1, false, Open, 8));
  EXPECT_EQ(2, V->IndexOf(1, 1, false, u"[", 8));
  EXPECT_EQ(5, V->IndexOf(3, 1, false, Open));
  EXPECT_EQ(6, V->IndexOf(3, 1, true, u"["));
  // Without a start, -1 asks for the last occurrence. The end is excluded: a limit of 5 hides the
  // bracket at 5 and leaves the one at 2, and a limit of 2 leaves none, which gives 0.
  EXPECT_EQ(0, V->IndexOf(-1, false, Open, 2));
  EXPECT_EQ(2, V->IndexOf(-1, false, u"[", 5));
  EXPECT_EQ(5, V->IndexOf(-1, false, Open));
  EXPECT_EQ(4, V->IndexOf(1, true, u"x[1"));
  // The left part stops before the given position, the right part begins at it, and the middle
  // part covers the first position but not the second.
  EXPECT_EQ(u"x[", V->LeftString(3)->getValue());
  EXPECT_EQ(u"1]", V->MiddString(3, 5)->getValue());
  EXPECT_EQ(u"2]", V->RightString(6)->getValue());
  // With a delimiter, the flag says whether the delimiter itself belongs to the result.
  EXPECT_EQ(u"x", V->LeftString(1, false, Open)->getValue());
  EXPECT_EQ(u"x[1][", V->LeftString(-1, true, u"[")->getValue());
  EXPECT_EQ(u"2]", V->RightString(-1, false, Open)->getValue());
  EXPECT_EQ(u"[2]", V->RightString(-1, true, u"[")->getValue());
  // The search for the opening bracket begins at 3 and finds the one at 5; the closing bracket is
  // then the next one after it, at 7.
  EXPECT_EQ(u"2", V->MiddString(3, 1, false, Open, 1, false, Close, 8)->getValue());
  EXPECT_EQ(u"[2]", V->MiddString(3, 1, true, u"[", 1, true, u"]", 8)->getValue());
  EXPECT_EQ(u"1][2", V->MiddString(1, 1, false, Open, -1, false, Close)->getValue());
  EXPECT_EQ(u"1", V->MiddString(1, 1, false, u"[", 1, false, u"]")->getValue());
  EXPECT_EQ(u"", V->MiddString(-1, false, Open, -1, false, Close, 3)->getValue());
  EXPECT_EQ(u"1", V->MiddString(-1, false, u"[", -1, false, u"]", 5)->getValue());
  EXPECT_EQ(u"2", V->MiddString(-1, false, Open, -1, false, Close)->getValue());
  EXPECT_EQ(u"", V->MiddString(-1, false, u"[", 1, false, u"]")->getValue());

  Ref<IyString> Mixed = Str(u" Élan\tVITAL ");
  EXPECT_EQ(u" élan\tvital ", Mixed->ToLower()->getValue());
  EXPECT_EQ(u" ÉLAN\tVITAL ", Mixed->ToUpper()->getValue());
  EXPECT_EQ(u"Élan\tVITAL", Mixed->Trim()->getValue());
  // Normalize trims both ends like Trim and also turns the inner tab into a blank.
  EXPECT_EQ(u"Élan VITAL", Mixed->Normalize()->getValue());
  EXPECT_FALSE(Mixed->IsWhitespace());
  EXPECT_TRUE(Str(u" \r\n")->IsWhitespace());
  // Counting is case-sensitive, so the lowercase l in the first word is left out.
  EXPECT_EQ(1, Mixed->Count(u'L'));
  EXPECT_TRUE(Mixed->Contains(Str(u"VIT")));
  EXPECT_FALSE(Mixed->Contains(u"vit"));
  EXPECT_TRUE(Mixed->StartsWith(Str(u" É")));
  EXPECT_FALSE(Mixed->StartsWith(u"É"));
  EXPECT_TRUE(Mixed->EndsWith(Str(u"L ")));
  EXPECT_TRUE(Mixed->EndsWith(u""));
  EXPECT_EQ(u" Élan\tVITAL ", Mixed->getValue());  // the receiver never changes

  // Replacement is case-sensitive.
  EXPECT_EQ(u"Ab", Str(u"Aa")->Replace(u"a", u"b")->getValue());
  EXPECT_EQ(u"Ab", Str(u"Aa")->Replace(Str(u"a"), Str(u"b"))->getValue());
  // The search texts are applied in turn, each to the result of the one before: ab becomes xb, and
  // then xb becomes x. With a single pass over the original text the second entry would find
  // nothing.
  EXPECT_EQ(u"x", Str(u"ab")->Replace(TyArrayOfString{u"a", u"xb"}, u"x")->getValue());
  EXPECT_EQ(u"Ayy", Str(u"Aab")->Replace(TyArrayOfString{u"a", u"b"}, Str(u"y"))->getValue());
  EXPECT_THROW(V->Contains(Ref<IyString>()), CyNilObjectException);
}

TEST(Boxed, ResultsAreNewObjects) {
  Ref<IyString> Plain = Str(u"abc");
  Ref<IyString> Trimmed = Plain->Trim();
  // Even with nothing to trim the result is a new object, so callers must compare by value and not
  // by reference.
  EXPECT_FALSE(Trimmed == Plain);
  EXPECT_TRUE(Trimmed->IsSameAsObject(Plain));
  EXPECT_FALSE(Plain->Replace(u"x", u"y") == Plain);
}

TEST(BoxedDeath, UnsupportedConversionsEndTheProcess) {
  // EXPECT_EXIT runs the block in a child process, so the exit does not stop the test run. The
  // host is created inside the block and so serves just that child.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        Chr(u'a')->getToStr();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
  // The same refusal is reached indirectly, because the inherited comparison asks the character
  // for its text.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        Chr(u'a')->IsSameAsString(u"a");
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        Int(1)->getToBoolean();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        Host.Answer = 1;
        Str(u"a")->getToChar();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

// No recording host is installed here, so the message reaches stderr, where the death test
// searches for the given words.
TEST(BoxedDeath, CrashMessageNamesTheReason) {
  // The headless host writes the crash message to stderr.
  EXPECT_EXIT(Chr(u'a')->getToStr(), ::testing::ExitedWithCode(TerminatorExitCode), "Assertion Failed");
}

}  // namespace
