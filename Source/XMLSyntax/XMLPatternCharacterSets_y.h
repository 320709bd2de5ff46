// The named character sets of XML Schema patterns: Unicode blocks
// (\p{IsBasicLatin}), general categories (\p{Lu}, \p{P}), the
// multi-character escapes (\s \i \c \d \w and their complements) and the
// wildcard. Each request builds a new set that the caller may change.
//
// Only part of the categories is supported (ASCII letters for L, Lu and Ll;
// ASCII digits for Nd; the Roman numerals one to nine for Nl; P and Z from
// Unicode 6.0.0 tables); the others, and block names outside the Unicode
// 8.0.0 list, raise CyUnsupportedSyntaxException. A property identifier or
// escape letter that the pattern parser never passes ends the process.
//
// Blocks are the 160 blocks of Unicode 8.0.0 below U+10000.
#pragma once

#include "XMLSyntax/XMLPatternCharacterSet_y.h"

// The fixed-table sets: number, punctuation, separator and word characters.
struct IyXercesCharacterSets : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D2DC65DB-7643-4951-9CA6-9CB631F7B4C9}");
  // Category N of Unicode 6.0.0 less U+3248-U+324F: 697 code units.
  virtual Ref<IyXMLPatternCharacterSet> CreateAllNumberCharacterSet() = 0;
  // Category P of Unicode 6.0.0 less the ampersand: 556 code units.
  virtual Ref<IyXMLPatternCharacterSet> CreateAllPunctuationCharacterSet() = 0;
  // Category Z of Unicode 6.0.0: 20 code units.
  virtual Ref<IyXMLPatternCharacterSet> CreateAllSeparatorCharacterSet() = 0;
  // Letter and Digit of XML 1.0 (fourth edition): 34,663 code units.
  virtual Ref<IyXMLPatternCharacterSet> CreateWordCharactersCharacterSet() = 0;
};
Y_REGISTER_INTERFACE(IyXercesCharacterSets);

class CyXercesCharacterSets : public CyObject, public virtual IyXercesCharacterSets {
 public:
  Ref<IyXMLPatternCharacterSet> CreateAllNumberCharacterSet() override;
  Ref<IyXMLPatternCharacterSet> CreateAllPunctuationCharacterSet() override;
  Ref<IyXMLPatternCharacterSet> CreateAllSeparatorCharacterSet() override;
  Ref<IyXMLPatternCharacterSet> CreateWordCharactersCharacterSet() override;
};

// The one provider of the program, made on first use.
Ref<IyXercesCharacterSets> XercesCharacterSets();

// PropertyID is the second letter of a category name, or U+0000 for a name
// of one capital letter.
class CyXMLPatternCharacterSets {
 public:
  // Name is the block name after "Is", compared exactly.
  static Ref<IyXMLPatternCharacterSet> CreateBlock(StringView Name);
  static Ref<IyXMLPatternCharacterSet> CreateCategoryLetter(Char PropertyID);
  static Ref<IyXMLPatternCharacterSet> CreateCategoryMark(Char PropertyID);
  static Ref<IyXMLPatternCharacterSet> CreateCategoryNumber(Char PropertyID);
  static Ref<IyXMLPatternCharacterSet> CreateCategoryPunctuation(Char PropertyID);
  static Ref<IyXMLPatternCharacterSet> CreateCategorySeparator(Char PropertyID);
  static Ref<IyXMLPatternCharacterSet> CreateCategorySymbol(Char PropertyID);
  static Ref<IyXMLPatternCharacterSet> CreateCategoryOther(Char PropertyID);
  // Ch is the letter after the backslash: s i c d w or S I C D W.
  static Ref<IyXMLPatternCharacterSet> CreateMultiCharEsc(Char Ch);
  // Every code unit but LF and CR.
  static Ref<IyXMLPatternCharacterSet> CreateWildcardEsc();
};
