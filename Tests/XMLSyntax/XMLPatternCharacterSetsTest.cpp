/*
 * Checks the character sets behind XML patterns against fixed facts: how many characters a set
 * holds, how many items or runs they form, and which telling code points fall in or out. The
 * checks climb from the raw classes of XML 1.0 through the provider's tables and the block table
 * to the categories, escapes and wildcard built for patterns. Many cases sit in small local tables
 * walked by a loop, so a new case is mostly a new row. The sizes depend on one another: a change
 * to the letters or digits also shifts the name, word and escape counts further down.
 */
#include <gtest/gtest.h>

#include "PatternTestSupport.h"
#include "System/Terminator_y.h"
#include "XMLSyntax/XML104thCharacterSets_y.h"
#include "XMLSyntax/XMLPatternCharacterSets_y.h"
#include "XMLSyntax/XMLPatternErrors_y.h"
#include "XMLSyntax/XMLPatternTables_y.h"

namespace {

using namespace PatternTest;
using Sets = CyXMLPatternCharacterSets;

// Adds up the widths of the blocks without looking for overlaps, so a character held by two blocks
// would be counted twice. That makes an accidental overlap show up as a wrong size. A class
// without blocks gives 0.
Integer ClassSize(const Ref<IyXMLCharacterSet>& S) {
  Integer N = 0;
  // Both bounds belong to the block, hence the + 1: U+00F8 to U+00FF gives 8, and a block of a
  // single character gives 1.
  for (Integer I = 0; I < S->getCount(); ++I) N += S->getBlocks(I)->getChMax() - S->getBlocks(I)->getChMin() + 1;
  return N;
}

// ---- XML 1.0 (fourth edition) classes ----

TEST(XML104thCharacterSets, ClassesHaveTheirItemsAndSizes) {
  Ref<IyXML104thCharacterSets> X = XML104thCharacterSets();
  struct {
    Ref<IyXMLCharacterSet> Set;
    // The two numbers catch different mistakes. Merging two neighbouring blocks keeps Characters
    // but lowers Blocks, while a wrong bound keeps Blocks and changes Characters.
    Integer Blocks, Characters;
  } Cases[] = {{X->Char(), 5, 63457},         {X->WhitespaceChar(), 4, 4}, {X->NameChar(), 330, 35122},
               {X->Letter(), 205, 34514},     {X->BaseChar(), 202, 13602}, {X->Ideographic(), 3, 20912},
               {X->CombiningChar(), 95, 437}, {X->Digit(), 15, 149},       {X->Extender(), 11, 18}};
  // The rows can be checked by hand. Char is tab, line feed and carriage return, plus 55264
  // characters from U+0020 to U+D7FF and 8190 from U+E000 to U+FFFD, which makes 63457. Letter is
  // BaseChar plus Ideographic: 202 + 3 blocks and 13602 + 20912 characters. NameChar is Letter,
  // CombiningChar, Digit and Extender plus four single characters: 205 + 95 + 15 + 11 + 4 = 330
  // blocks and 34514 + 437 + 149 + 18 + 4 = 35122 characters.
  for (auto& C : Cases) {
    EXPECT_EQ(C.Set->getCount(), C.Blocks);
    EXPECT_EQ(ClassSize(C.Set), C.Characters);
  }
  // Adjacent items of the standard stay apart.
  Ref<IyXMLCharacterSet> B = X->BaseChar();
  // Block 4 ends at U+00FF and block 5 starts at U+0100, so nothing lies between them. Joining
  // them would leave membership as it is but shift the index of the blocks that follow.
  EXPECT_EQ(B->getBlocks(4)->getChMin(), 0x00F8);
  EXPECT_EQ(B->getBlocks(4)->getChMax(), 0x00FF);
  EXPECT_EQ(B->getBlocks(5)->getChMin(), 0x0100);
  // Index 201 is the last of the 202 blocks, so this also pins the order of the list: the Hangul
  // syllables come at the end.
  EXPECT_EQ(B->getBlocks(201)->getChMin(), 0xAC00);
  // U+20E1 stands alone in the standard, after a range that ends at U+20DC. The four code points
  // between them are easily swallowed by writing one long range.
  EXPECT_TRUE(X->CombiningChar()->IsMember(0x20E1));
  EXPECT_FALSE(X->CombiningChar()->IsMember(0x20DD));
  EXPECT_FALSE(X->Digit()->IsMember(0x0BE6));  // Tamil starts at U+0BE7
  // The first two come into NameChar through Extender, the other four are the single characters
  // that NameChar adds itself.
  for (Char C : {Char(0x00B7), Char(0x0387), u'.', u'-', u'_', u':'}) EXPECT_TRUE(X->NameChar()->IsMember(C));
  // The same gap seen from NameChar: no other class that feeds it may bring these four marks back
  // in.
  for (Char C = 0x20DD; C <= 0x20E0; ++C) EXPECT_FALSE(X->NameChar()->IsMember(C));
  // Three edges of Char: U+FFFE is one past its last range, U+DC00 lies in the surrogate gap
  // between U+D7FF and U+E000, and U+001F is one below the space.
  EXPECT_FALSE(X->Char()->IsMember(0xFFFE));
  EXPECT_FALSE(X->Char()->IsMember(0xDC00));
  EXPECT_FALSE(X->Char()->IsMember(0x001F));
}

TEST(XML104thCharacterSets, ClassesAreBuiltOnceAndShared) {
  // A new instance is needed here because the shared one may already have built its classes in an
  // earlier test, which would hide the order of building that this test relies on.
  Ref<IyXML104thCharacterSets> Fresh = New<CyXML104thCharacterSets>();
  // NameChar is asked for first, so Letter has to be built on the way. The comparison below then
  // shows that this same Letter is handed out later and not a second copy.
  Ref<IyXMLCharacterSet> NameChar = Fresh->NameChar();
  // NameChar holds Letter's block objects: Letter was built and kept.
  EXPECT_EQ(Fresh->Letter()->getBlocks(0), NameChar->getBlocks(0));
  // Compares the objects and not their contents: two requests must give one and the same object,
  // both for a class and, below, for the shared instance.
  EXPECT_EQ(Fresh->Letter(), Fresh->Letter());
  EXPECT_EQ(XML104thCharacterSets(), XML104thCharacterSets());
}

// ---- The provider's tables ----

TEST(XercesCharacterSets, TablesHaveTheirCountsAndTellingMembers) {
  Ref<IyXercesCharacterSets> X = XercesCharacterSets();
  struct {
    Ref<IyXMLPatternCharacterSet> Set;
    // Characters is compared with MemberCount and Ranges with RunCount. A character moved from one
    // place to another can keep the first number and still change the second.
    Integer Characters, Ranges;
  } Cases[] = {{X->CreateAllNumberCharacterSet(), 697, 63},
               {X->CreateAllPunctuationCharacterSet(), 556, 121},
               {X->CreateAllSeparatorCharacterSet(), 20, 9},
               {X->CreateWordCharactersCharacterSet(), 34663, 218}};
  // The separators show how the numbers fit: U+0020, U+00A0, U+1680, U+180E, U+202F, U+205F and
  // U+3000 stand alone, U+2000 to U+200A gives 11 and U+2028 to U+2029 gives 2. That is 20
  // characters in 9 runs. The word set has the size of Letter plus Digit, 34514 + 149 = 34663.
  for (auto& C : Cases) {
    EXPECT_TRUE(C.Set->getIsPositive());
    EXPECT_EQ(MemberCount(C.Set), C.Characters);
    EXPECT_EQ(RunCount(C.Set), C.Ranges);
  }
  Ref<IyXMLPatternCharacterSet> N = X->CreateAllNumberCharacterSet();
  // The table is a fixed list of its own. U+3248 is a number in current Unicode but not here, so
  // tables regenerated from newer Unicode data would fail this test.
  EXPECT_TRUE(Has(N, 0x0B72));
  EXPECT_TRUE(Has(N, 0x3251));
  EXPECT_FALSE(Has(N, 0x3248));
  Ref<IyXMLPatternCharacterSet> P = X->CreateAllPunctuationCharacterSet();
  // The code point is added to the failure text as a decimal number, because the loop would
  // otherwise not tell which character failed.
  for (Char C : {u'!', u'_', u'-', Char(0x00B7), Char(0x166D), Char(0xFF65)}) EXPECT_TRUE(Has(P, C)) << int(C);
  // The ampersand, U+00A7 and U+00B6 are punctuation in current Unicode but stay outside this
  // table. The dollar sign is a currency symbol and is out in both.
  for (Char C : {u'$', u'&', Char(0x00A7), Char(0x00B6), Char(0x0F14), Char(0x1360), Char(0x2309)})
    EXPECT_FALSE(Has(P, C)) << int(C);
  // Current Unicode counts U+180E as a format character. It is a separator in this table and is
  // needed to reach the 20 members above.
  EXPECT_TRUE(Has(X->CreateAllSeparatorCharacterSet(), 0x180E));
  Ref<IyXMLPatternCharacterSet> W = X->CreateWordCharactersCharacterSet();
  // These four are name characters of XML but neither letters nor digits, so the word set leaves
  // them out.
  for (Char C : {u'_', u'-', u'.', Char(0x0300)}) EXPECT_FALSE(Has(W, C));
  // Every request is a new set.
  EXPECT_NE(X->CreateAllSeparatorCharacterSet(), X->CreateAllSeparatorCharacterSet());
}

// ---- Blocks ----

TEST(XMLPatternCharacterSets, BlocksOfUnicode8InTheBMP) {
  const char16_t* Names[] = {u"BasicLatin",
                             u"Latin-1Supplement",
                             u"LatinExtended-A",
                             u"LatinExtended-B",
                             u"IPAExtensions",
                             u"SpacingModifierLetters",
                             u"CombiningDiacriticalMarks",
                             u"GreekandCoptic",
                             u"Cyrillic",
                             u"CyrillicSupplement",
                             u"Armenian",
                             u"Hebrew",
                             u"Arabic",
                             u"Syriac",
                             u"ArabicSupplement",
                             u"Thaana",
                             u"NKo",
                             u"Samaritan",
                             u"Mandaic",
                             u"ArabicExtended-A",
                             u"Devanagari",
                             u"Bengali",
                             u"Gurmukhi",
                             u"Gujarati",
                             u"Oriya",
                             u"Tamil",
                             u"Telugu",
                             u"Kannada",
                             u"Malayalam",
                             u"Sinhala",
                             u"Thai",
                             u"Lao",
                             u"Tibetan",
                             u"Myanmar",
                             u"Georgian",
                             u"HangulJamo",
                             u"Ethiopic",
                             u"EthiopicSupplement",
                             u"Cherokee",
                             u"UnifiedCanadianAboriginalSyllabics",
                             u"Ogham",
                             u"Runic",
                             u"Tagalog",
                             u"Hanunoo",
                             u"Buhid",
                             u"Tagbanwa",
                             u"Khmer",
                             u"Mongolian",
                             u"UnifiedCanadianAboriginalSyllabicsExtended",
                             u"Limbu",
                             u"TaiLe",
                             u"NewTaiLue",
                             u"KhmerSymbols",
                             u"Buginese",
                             u"TaiTham",
                             u"CombiningDiacriticalMarksExtended",
                             u"Balinese",
                             u"Sundanese",
                             u"Batak",
                             u"Lepcha",
                             u"OlChiki",
                             u"SundaneseSupplement",
                             u"VedicExtensions",
                             u"PhoneticExtensions",
                             u"PhoneticExtensionsSupplement",
                             u"CombiningDiacriticalMarksSupplement",
                             u"LatinExtendedAdditional",
                             u"GreekExtended",
                             u"GeneralPunctuation",
                             u"SuperscriptsandSubscripts",
                             u"CurrencySymbols",
                             u"CombiningDiacriticalMarksforSymbols",
                             u"LetterlikeSymbols",
                             u"NumberForms",
                             u"Arrows",
                             u"MathematicalOperators",
                             u"MiscellaneousTechnical",
                             u"ControlPictures",
                             u"OpticalCharacterRecognition",
                             u"EnclosedAlphanumerics",
                             u"BoxDrawing",
                             u"BlockElements",
                             u"GeometricShapes",
                             u"MiscellaneousSymbols",
                             u"Dingbats",
                             u"MiscellaneousMathematicalSymbols-A",
                             u"SupplementalArrows-A",
                             u"BraillePatterns",
                             u"SupplementalArrows-B",
                             u"MiscellaneousMathematicalSymbols-B",
                             u"SupplementalMathematicalOperators",
                             u"MiscellaneousSymbolsandArrows",
                             u"Glagolitic",
                             u"LatinExtended-C",
                             u"Coptic",
                             u"GeorgianSupplement",
                             u"Tifinagh",
                             u"EthiopicExtended",
                             u"CyrillicExtended-A",
                             u"SupplementalPunctuation",
                             u"CJKRadicalsSupplement",
                             u"KangxiRadicals",
                             u"IdeographicDescriptionCharacters",
                             u"CJKSymbolsandPunctuation",
                             u"Hiragana",
                             u"Katakana",
                             u"Bopomofo",
                             u"HangulCompatibilityJamo",
                             u"Kanbun",
                             u"BopomofoExtended",
                             u"CJKStrokes",
                             u"KatakanaPhoneticExtensions",
                             u"EnclosedCJKLettersandMonths",
                             u"CJKCompatibility",
                             u"CJKUnifiedIdeographsExtension-A",
                             u"YijingHexagramSymbols",
                             u"CJKUnifiedIdeographs",
                             u"YiSyllables",
                             u"YiRadicals",
                             u"Lisu",
                             u"Vai",
                             u"CyrillicExtended-B",
                             u"Bamum",
                             u"ModifierToneLetters",
                             u"LatinExtended-D",
                             u"SylotiNagri",
                             u"CommonIndicNumberForms",
                             u"Phagspa",
                             u"Saurashtra",
                             u"DevanagariExtended",
                             u"KayahLi",
                             u"Rejang",
                             u"HangulJamoExtended-A",
                             u"Javanese",
                             u"MyanmarExtended-B",
                             u"Cham",
                             u"MyanmarExtended-A",
                             u"TaiViet",
                             u"MeeteiMayekExtensions",
                             u"EthiopicExtended-A",
                             u"LatinExtended-E",
                             u"CherokeeSupplement",
                             u"MeeteiMayek",
                             u"HangulSyllables",
                             u"HangulJamoExtended-B",
                             u"HighSurrogates",
                             u"HighPrivateUseSurrogates",
                             u"LowSurrogates",
                             u"PrivateUseArea",
                             u"CJKCompatibilityIdeographs",
                             u"AlphabeticPresentationForms",
                             u"ArabicPresentationForms-A",
                             u"VariationSelectors",
                             u"VerticalForms",
                             u"CombiningHalfMarks",
                             u"CJKCompatibilityForms",
                             u"SmallFormVariants",
                             u"ArabicPresentationForms-B",
                             u"HalfwidthandFullwidthForms",
                             u"Specials"};
  // These two must be ASSERT: the loop below indexes both arrays up to 159, and going on after a
  // wrong length could read past the end of one of them.
  ASSERT_EQ(XMLPatternTables::BlockCount, 160);
  ASSERT_EQ(std::size(Names), 160u);
  for (Integer I = 0; I < 160; ++I) {
    // Wrapping both sides in StringView compares the characters. Comparing the bare pointers would
    // compare addresses and fail for equal names.
    EXPECT_EQ(StringView(XMLPatternTables::Blocks[I].Name), StringView(Names[I])) << I;
    if (I > 0) {
      // Blocks must rise and may not touch the one before, though gaps between them are allowed.
      // The first block has no predecessor, hence the test for I > 0.
      EXPECT_GT(XMLPatternTables::Blocks[I].Min, XMLPatternTables::Blocks[I - 1].Max);
    }
  }
  struct {
    const char16_t* Name;
    // Both bounds are inclusive, and the rows include the two ends of the BMP, the surrogates and
    // a few blocks whose limits are easy to get wrong.
    Char Min, Max;
  } Telling[] = {{u"BasicLatin", 0x0000, 0x007F},
                 {u"GreekandCoptic", 0x0370, 0x03FF},
                 {u"ArabicExtended-A", 0x08A0, 0x08FF},
                 {u"CherokeeSupplement", 0xAB70, 0xABBF},
                 {u"HighSurrogates", 0xD800, 0xDB7F},
                 {u"HighPrivateUseSurrogates", 0xDB80, 0xDBFF},
                 {u"LowSurrogates", 0xDC00, 0xDFFF},
                 {u"PrivateUseArea", 0xE000, 0xF8FF},
                 {u"HalfwidthandFullwidthForms", 0xFF00, 0xFFEF},
                 {u"Specials", 0xFFF0, 0xFFFF},
                 {u"CJKUnifiedIdeographsExtension-A", 0x3400, 0x4DBF},
                 {u"Phagspa", 0xA840, 0xA87F}};
  for (auto& T : Telling) {
    Ref<IyXMLPatternCharacterSet> S = Sets::CreateBlock(T.Name);
    // The subtraction is done in int, so the + 1 cannot wrap at the top of the BMP: Specials gives
    // 0xFFFF - 0xFFF0 + 1 = 16. Surrogates count as members like other code units.
    EXPECT_EQ(MemberCount(S), T.Max - T.Min + 1) << U8(T.Name);
    // The size alone would also fit a block that is shifted as a whole. Testing both ends fixes
    // its place.
    EXPECT_TRUE(Has(S, T.Min));
    EXPECT_TRUE(Has(S, T.Max));
  }
  // Specials holds U+FFFE and U+FFFF, which enumeration leaves out.
  TyArrayOfChar Chars;
  Sets::CreateBlock(u"Specials")->CollectCharacters(Chars);
  // Of the 16 members, U+FFF0 to U+FFFD are enumerated. Membership and enumeration thus differ on
  // purpose, and the row for Specials above still expects 16.
  EXPECT_EQ(Chars.size(), 14u);
}

TEST(XMLPatternCharacterSets, UnknownBlockNamesAreUnsupported) {
  // A name has to match exactly: a change of case, an added space, a shortened name or an extra
  // hyphen is enough to miss. SyriacSupplement is a real block, but newer than Unicode 8.
  for (const char16_t* Name : {u"basiclatin", u"Basic Latin", u"Greek", u"SyriacSupplement", u"", u"Phags-pa"}) {
    try {
      Sets::CreateBlock(Name);
      // Reached only when nothing was thrown. Without this line a name that is wrongly accepted
      // would pass the test in silence.
      ADD_FAILURE() << U8(Name);
    } catch (const CyUnsupportedSyntaxException& E) {
      // CreateBlock gets the name without its prefix, and the message puts Is back in front: Greek
      // is reported as IsGreek, as it was written in the pattern.
      EXPECT_EQ(E.Message(), u"Unsupported syntax in pattern: Is" + String(Name) + u".");
    }
  }
}

// ---- Categories ----

TEST(XMLPatternCharacterSets, SupportedCategoriesAreSmallFixedSets) {
  // A property of 0 stands for a category without a second letter. Letters and decimal digits are
  // held to ASCII: 26 + 26 = 52 letters, with U+00E9 outside, and 10 digits, with the Arabic digit
  // U+0660 outside. Punctuation and separators use the provider's tables, hence the same 556 and
  // 20 as above. A tab is a control character and so no separator.
  struct {
    Ref<IyXMLPatternCharacterSet> Set;
    Integer Count;
    Char In, Out;
  } Cases[] = {
      {Sets::CreateCategoryLetter(0), 52, u'z', 0x00E9},     {Sets::CreateCategoryLetter(u'u'), 26, u'Q', u'q'},
      {Sets::CreateCategoryLetter(u'l'), 26, u'q', u'Q'},    {Sets::CreateCategoryNumber(u'd'), 10, u'7', 0x0660},
      {Sets::CreateCategoryNumber(u'l'), 9, 0x2168, 0x2169}, {Sets::CreateCategoryPunctuation(0), 556, u'_', u'&'},
      {Sets::CreateCategorySeparator(0), 20, 0x3000, u'\t'}};
  for (auto& C : Cases) {
    EXPECT_EQ(MemberCount(C.Set), C.Count);
    EXPECT_TRUE(Has(C.Set, C.In));
    EXPECT_FALSE(Has(C.Set, C.Out));
  }
}

TEST(XMLPatternCharacterSets, UnsupportedCategoriesNameThemselves) {
  using TyCreate = Ref<IyXMLPatternCharacterSet> (*)(Char);
  // One function type fits the creators of all categories, so a row can name the function to call.
  // Note that a bare N is refused even though Nd and Nl are supported, while a bare L is accepted.
  struct {
    TyCreate Create;
    Char PropertyID;
    const char16_t* Text;
  } Cases[] = {{Sets::CreateCategoryLetter, u't', u"Lt(titlecase letter)"},
               {Sets::CreateCategoryLetter, u'm', u"Lm(modifier letter)"},
               {Sets::CreateCategoryLetter, u'o', u"Lo(other letter)"},
               {Sets::CreateCategoryMark, 0, u"M"},
               {Sets::CreateCategoryMark, u'n', u"Mn"},
               {Sets::CreateCategoryMark, u'e', u"Me"},
               {Sets::CreateCategoryNumber, 0, u"N"},
               {Sets::CreateCategoryNumber, u'o', u"No"},
               {Sets::CreateCategoryPunctuation, u'i', u"Pi"},
               {Sets::CreateCategorySeparator, u'p', u"Zp"},
               {Sets::CreateCategorySymbol, 0, u"S"},
               {Sets::CreateCategorySymbol, u'k', u"Sk"},
               {Sets::CreateCategoryOther, 0, u"C"},
               {Sets::CreateCategoryOther, u'n', u"Cn"}};
  for (auto& C : Cases) {
    try {
      // The call itself must throw, there is no set to ask later. Of the texts listed here, those
      // for letters carry a description in brackets and the others are just the category's name.
      C.Create(C.PropertyID);
      ADD_FAILURE() << U8(C.Text);
    } catch (const CyUnsupportedSyntaxException& E) {
      EXPECT_EQ(E.Message(), u"Unsupported syntax in pattern: " + String(C.Text) + u".");
    }
  }
}

TEST(XMLPatternCharacterSetsDeathTest, LettersOutsideTheTablesEndTheProcess) {
  // A letter the creators do not know ends the process instead of raising a pattern error, so
  // callers must check it first. The parser does: \p{Lx} is a syntax error there. EXPECT_EXIT runs
  // the call in a child process, which lets the test itself go on.
  EXPECT_EXIT(Sets::CreateCategoryLetter(u'x'), testing::ExitedWithCode(TerminatorExitCode), "");
  EXPECT_EXIT(Sets::CreateMultiCharEsc(u'x'), testing::ExitedWithCode(TerminatorExitCode), "");
}

// ---- Escapes and the wildcard ----

TEST(XMLPatternCharacterSets, MultiCharacterEscapes) {
  // The four are space, tab, line feed and carriage return, the same as WhitespaceChar.
  Ref<IyXMLPatternCharacterSet> S = Sets::CreateMultiCharEsc(u's');
  EXPECT_EQ(MemberCount(S), 4);
  Ref<IyXMLPatternCharacterSet> NotS = Sets::CreateMultiCharEsc(u'S');
  EXPECT_FALSE(NotS->getIsPositive());
  // A complement is taken over all 65536 UTF-16 code units, surrogates and U+FFFF included, and
  // not just over the characters that XML allows.
  EXPECT_EQ(MemberCount(NotS), 65536 - 4);
  EXPECT_FALSE(Has(NotS, u'\r'));

  Ref<IyXMLPatternCharacterSet> I = Sets::CreateMultiCharEsc(u'i');
  // Letter plus the underscore and the colon, the characters that may start a name.
  EXPECT_EQ(MemberCount(I), 34514 + 2);
  for (Char C : {u':', u'_', u'A', Char(0x4E00)}) EXPECT_TRUE(Has(I, C));
  for (Char C : {u'-', u'5', u'.'}) EXPECT_FALSE(Has(I, C));
  Ref<IyXMLPatternCharacterSet> C = Sets::CreateMultiCharEsc(u'c');
  // The whole of NameChar, so digits, the hyphen and the full stop join in here although \i
  // refuses them.
  EXPECT_EQ(MemberCount(C), 35122);
  for (Char Ch : {u'-', u'.', u'5', Char(0x00B7)}) EXPECT_TRUE(Has(C, Ch));
  // Ten means ASCII digits only, the same as \p{Nd}, while \w also takes the 149 digits of XML.
  EXPECT_EQ(MemberCount(Sets::CreateMultiCharEsc(u'd')), 10);
  EXPECT_EQ(MemberCount(Sets::CreateMultiCharEsc(u'D')), 65536 - 10);
  EXPECT_EQ(MemberCount(Sets::CreateMultiCharEsc(u'w')), 34663);
  // The underscore is outside \w in this dialect, unlike in many others, so it must turn up in the
  // complement.
  EXPECT_TRUE(Has(Sets::CreateMultiCharEsc(u'W'), u'_'));
  // The two complements mirror the counts above: 65536 - 34516 = 31020 and 65536 - 35122 = 30414.
  EXPECT_EQ(MemberCount(Sets::CreateMultiCharEsc(u'I')), 65536 - 34516);
  EXPECT_EQ(MemberCount(Sets::CreateMultiCharEsc(u'C')), 65536 - 35122);

  Ref<IyXMLPatternCharacterSet> Dot = Sets::CreateWildcardEsc();
  // Two of the 65536 code units are left out, line feed and carriage return. A tab is still
  // matched.
  EXPECT_EQ(MemberCount(Dot), 65534);
  EXPECT_TRUE(Has(Dot, u'\t'));
  EXPECT_FALSE(Has(Dot, u'\n'));
}

}  // namespace
