// Sample values: the escaper, the pattern value generator and the value
// generators of the built-in datatypes, over restricted types read from
// small syntax documents.
#include <gtest/gtest.h>

#include <regex>

#include "SyntaxTestSupport.h"
#include "System/Random_y.h"
#include "System/Utf_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLSyntax/XMLEscaper_y.h"
#include "XMLSyntax/XMLPatternErrors_y.h"
#include "XMLSyntax/XMLValueGeneratorByPattern_y.h"
#include "XMLSyntax/XMLValueGenerators_y.h"

namespace {

// Compares sample values, escaped text and refusal messages with fixed strings, or with regular
// expressions where the value is drawn at random. Tests of restricted types go through
// TyRestricted, which writes a small syntax document, reads one type back and hands it to the
// generator of its base datatype. The random seed, the turn between inclusive bounds and the list
// that numbers IDs outlive a single call, so the order of calls inside a test is part of what it
// expects. The UTF-8 conversion serves std::regex and the failure messages.
std::string XMLValueGeneratorsU8(StringView S) { return CharToUTF8Lenient(S); }

// ---- Escaper ---------------------------------------------------------------------

TEST(XMLEscaper, TextAndAttributeValues) {
  // Quotes are replaced in attribute values only. An ampersand is escaped even where it already
  // starts an entity, and U+0001 passes through, because the escaper does not filter. In the last
  // row the length of 5 keeps the NUL inside the view; the output ends before it.
  struct {
    StringView In, Text, Attribute;
  } const Cases[] = {
      {u"", u"", u""},
      {u"a<b & c>d", u"a&lt;b &amp; c&gt;d", u"a&lt;b &amp; c&gt;d"},
      {u"a'\"b", u"a'\"b", u"a&apos;&quot;b"},
      {u"&amp;", u"&amp;amp;", u"&amp;amp;"},
      {u"x\ny\t\u0001\u00E9\U0001F600", u"x\ny\t\u0001\u00E9\U0001F600", u"x\ny\t\u0001\u00E9\U0001F600"},
      {StringView(u"ab\0<c", 5), u"ab", u"ab"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(CyXMLEscaper::EscapeText(C.In), C.Text) << XMLValueGeneratorsU8(C.In);
    EXPECT_EQ(CyXMLEscaper::EscapeAttributeValue(C.In), C.Attribute) << XMLValueGeneratorsU8(C.In);
  }
}

TEST(XMLEscaper, CharactersXMLCannotCarry) {
  EXPECT_TRUE(IsXMLText(u"a\t\n\r \uD7FF\uE000\uFFFD\U0001F600"));
  // A surrogate counts only as a high unit directly followed by a low one. The last entry has a
  // good pair in its middle, but the units around it stand alone.
  for (StringView Bad :
       {StringView(u"\0", 1), StringView(u"\u0001"), StringView(u"\u001F"), StringView(u"\uFFFE"),
        StringView(u"\uFFFF"), StringView(u"a\xD800"), StringView(u"\xDC00x"), StringView(u"\xD800\xD800\xDC00\xDC00")})
    EXPECT_FALSE(IsXMLText(Bad)) << XMLValueGeneratorsU8(Bad);
  // XMLTextOnly leaves out just those code units; pairs and the rest stay.
  const String Kept =
      XMLTextOnly(StringView(u"a\0b\u0001\u001F c\uFFFE\uFFFF\xD800"
                             u"d\xDC00\xD800\xD800\xDC00\t\uFFFD",
                             17));
  // Of 17 code units 9 remain. Besides the two noncharacters and the three controls, the high
  // surrogate before d, the low one after it and the first of two high ones in a row are dropped.
  EXPECT_EQ(Kept, u"ab cd\xD800\xDC00\t\uFFFD");
  EXPECT_TRUE(IsXMLText(Kept));
}

// ---- Restricted types --------------------------------------------------------------

// A restricted type T of a built-in datatype with the given facet
// attributes and patterns, read from a syntax of its own.
class TyRestricted {
 public:
  // Base, Facets and Name are pasted in as they are, so callers write the quotes around facet
  // values themselves; only patterns are escaped. Name may carry a namespace in braces, which the
  // refusal messages depend on.
  TyRestricted(StringView Base, StringView Facets, std::initializer_list<StringView> Patterns = {},
               StringView Name = u"T") {
    String Body = u"<syntax><types><simpleType name='" + String(XMLBuiltInPrefix) + String(Base) +
                  u"'><unknownType/></simpleType><simpleType name='" + String(Name) + u"'><datatypeRef name='" +
                  String(XMLBuiltInPrefix) + String(Base) + u"' " + String(Facets) + u">";
    if (Patterns.size() > 0) {
      Body += u"<patterns>";
      for (StringView P : Patterns) Body += u"<pattern value='" + Escape(P) + u"'/>";
      Body += u"</patterns>";
    }
    Body += u"</datatypeRef></simpleType></types></syntax>";
    _Syntax = SyntaxOf(CharToUTF8Lenient(Body));
    Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
    // The only prefix set here. A type in urn:t is named in a refusal, whereas one in urn:none is
    // refused without its name.
    Mappings->setNamespaceURIByPrefix(u"t", u"urn:t");
    Type = QueryOrRaise<IySimpleTypeDatatypeRef>(FindXMLSyntaxSimpleType(Name, Mappings, _Syntax));
  }
  // The default list is made anew on each call, so ID numbering starts again at 1 unless the
  // caller passes its own list. The generator is looked up by the base datatype's local name, not
  // by the name of the restricted type.
  String Generate(StringView LocalName = u"title", const Ref<IyFastStringList>& IDs = New<CyFastStringList>()) {
    return GetXMLValueGenerator(Type->getDatatype()->getLocalName())->GenerateValue(LocalName, Type, IDs);
  }
  Ref<IySimpleTypeDatatypeRef> Type;

 private:
  static String Escape(StringView P) { return CyXMLEscaper::EscapeAttributeValue(P); }
  Ref<TxXMLSyntax> _Syntax;
};

const String CannotGenerate(CannotGenerateSampleValueText);

TEST(XMLValueGenerators, DefaultsOfBuiltInDatatypes) {
  const Ref<IyFastStringList> IDs = New<CyFastStringList>();
  auto Default = [&](StringView Name, StringView Node = u"title") {
    return GetXMLValueGenerator(Name)->GetDefaultValue(Node, IDs);
  };
  EXPECT_EQ(Default(u"byte"), u"64");
  EXPECT_EQ(Default(u"boolean"), u"false");
  EXPECT_EQ(Default(u"string"), u"title");
  EXPECT_EQ(Default(u"NMTOKEN"), u"NMTOKEN");
  EXPECT_EQ(Default(u"hexBinary"), u"0FB7");
  EXPECT_EQ(Default(u"anyURI"), u"http://www.example.com/");
  // No ID has been handed out yet, so the references use sample names. After the two ID calls
  // below have filled the shared list, IDREF and IDREFS both answer with its first entry.
  EXPECT_EQ(Default(u"IDREF"), u"ID-1");
  EXPECT_EQ(Default(u"IDREFS"), u"ID-1 ID-2 ID-3");
  EXPECT_EQ(Default(u"ID"), u"ID-1");
  EXPECT_EQ(Default(u"ID"), u"ID-2");
  EXPECT_EQ(Default(u"IDREF"), u"ID-1");
  EXPECT_EQ(Default(u"IDREFS"), u"ID-1");
  // Every registered datatype has a sample; a name outside the table gets
  // the node's name rather than nothing.
  for (StringView Name : {u"boolean",
                          u"byte",
                          u"date",
                          u"dateTime",
                          u"decimal",
                          u"double",
                          u"float",
                          u"gDay",
                          u"gMonth",
                          u"gMonthDay",
                          u"gYear",
                          u"gYearMonth",
                          u"int",
                          u"integer",
                          u"long",
                          u"negativeInteger",
                          u"nonNegativeInteger",
                          u"nonPositiveInteger",
                          u"positiveInteger",
                          u"short",
                          u"time",
                          u"unsignedByte",
                          u"unsignedInt",
                          u"unsignedLong",
                          u"unsignedShort",
                          u"anySimpleType",
                          u"anyURI",
                          u"base64Binary",
                          u"duration",
                          u"ENTITIES",
                          u"ENTITY",
                          u"hexBinary",
                          u"ID",
                          u"IDREF",
                          u"IDREFS",
                          u"language",
                          u"Name",
                          u"NCName",
                          u"NMTOKEN",
                          u"NMTOKENS",
                          u"normalizedString",
                          u"QName",
                          u"string",
                          u"token"})
    EXPECT_FALSE(Default(Name).empty()) << XMLValueGeneratorsU8(Name);
  EXPECT_EQ(Default(u"NOTATION", u"n"), u"n");
}

// With both ends given the middle is taken: (10 + 20) / 2 = 15. A byte with only a lower exclusive
// bound gives the type's maximum, 127, while an integer gives the neighbour of its bound, 8 or 6
// for 7. Between 1 and 4 the middle is 2.5, which decimal keeps and integer cuts to 2; between -4
// and -1 it is -2.5, cut toward zero to -2.
TEST(XMLValueGenerators, BoundsOfNumbers) {
  // Digit facets fill the number from the run 1 to 9, which restarts without a 0: 12 digits give
  // 123456789123. Fraction digits come out of the total, so 5 and 2 leave three before the point;
  // with 3 of 3 none is left and a 0 stands there. For integer, fractionDigits has no effect.
  struct {
    StringView Base, Facets, Expected;
  } const Cases[] = {
      {u"byte", u"minExclusive='10'", u"127"},
      {u"byte", u"minExclusive='10' maxExclusive='20'", u"15"},
      {u"integer", u"minExclusive='7'", u"8"},
      {u"integer", u"maxExclusive='7'", u"6"},
      {u"integer", u"minExclusive='1' maxExclusive='4'", u"2"},
      {u"integer", u"minExclusive='-4' maxExclusive='-1'", u"-2"},
      {u"decimal", u"minExclusive='1' maxExclusive='4'", u"2.5"},
      {u"integer", u"totalDigits='5'", u"12345"},
      {u"integer", u"totalDigits='12'", u"123456789123"},
      {u"decimal", u"totalDigits='5' fractionDigits='2'", u"123.45"},
      {u"decimal", u"fractionDigits='3'", u"1.234"},
      {u"decimal", u"totalDigits='3' fractionDigits='3'", u"0.123"},
      {u"integer", u"totalDigits='5' fractionDigits='2'", u"12345"},
      {u"decimal", u"", u"3.1415926535"},
      {u"date", u"minExclusive='2006-05-31'", u"2006-06-01"},
      {u"date", u"", u"2006-05-31"},
      {u"boolean", u"", u"false"},
      // More digits than a number may carry: the digits step declines.
      {u"decimal", u"totalDigits='2000000000'", u"3.1415926535"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TyRestricted(C.Base, C.Facets).Generate(), C.Expected)
        << XMLValueGeneratorsU8(C.Base) << " " << XMLValueGeneratorsU8(C.Facets);
  // Both inclusive bounds alternate, for every type of the datatype alike.
  TyRestricted Byte(u"byte", u"minInclusive='10'");
  // Which bound comes first depends on earlier calls, so the two values are compared as a set.
  const String First = Byte.Generate(), Second = Byte.Generate();
  EXPECT_EQ(std::set<String>({First, Second}), std::set<String>({u"10", u"127"}));
  // The third call takes the same side as the first: the lower end of byte, -128, if First was the
  // lower bound, otherwise the given 99. Another generation from inclusive byte bounds between
  // these lines would swap the result.
  EXPECT_EQ(TyRestricted(u"byte", u"maxInclusive='99'").Generate(), First == u"10" ? u"-128" : u"99");
  // A bound that is not a number of the datatype reaches the caller.
  EXPECT_THROW(TyRestricted(u"integer", u"minExclusive='seven'").Generate(), EConvertError);
}

// normalizedString repeats its 11 characters with a space between, so a minimum of 15 is passed at
// 23, and an exact length cuts that to 15. string repeats the node name with hyphens: title-title
// has 11 characters, too few for 12, so a third is added. NMTOKEN pads at its end, anyURI inside
// the host name.
TEST(XMLValueGenerators, LengthsOfTexts) {
  // hexBinary counts bytes, so length 3 means six digits. An ID reaches its minimum through zeros
  // before the number. In the two contradictory rows the result has 9 characters, which meets
  // neither the minimum of 10 nor the maximum of 5.
  struct {
    StringView Base, Facets, Expected;
  } const Cases[] = {
      {u"normalizedString", u"minLength='15'", u"Hello Paris Hello Paris"},
      {u"normalizedString", u"length='15'", u"Hello Paris Hel"},
      {u"NMTOKEN", u"minLength='10'", u"NMTOKEN---"},
      {u"NMTOKEN", u"maxLength='5'", u"NMTOK"},
      {u"NMTOKEN", u"", u"NMTOKEN"},
      {u"hexBinary", u"length='3'", u"0FB70F"},
      {u"anyURI", u"minLength='26'", u"http://www.example---.com/"},
      {u"string", u"minLength='12'", u"title-title-title"},
      {u"string", u"maxLength='3'", u"tit"},
      {u"string", u"maxLength='0'", u""},
      {u"ID", u"minLength='6'", u"ID-001"},
      {u"ID", u"maxLength='2'", u"ID-1"},
      {u"ENTITIES", u"maxLength='2'", u"ENTITY-1 ENTITY-2 ENTITY-3"},
      // No text meets both: the generator stops, it does not search.
      {u"string", u"minLength='10' maxLength='5'", u"title-tit"},
      {u"NMTOKEN", u"minLength='10' maxLength='5'", u"NMTOKEN--"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TyRestricted(C.Base, C.Facets).Generate(), C.Expected)
        << XMLValueGeneratorsU8(C.Base) << " " << XMLValueGeneratorsU8(C.Facets);
  // A length beyond all use is reported, neither built nor searched for.
  for (StringView Base : {u"string", u"NMTOKEN", u"normalizedString", u"ID", u"hexBinary"})
    EXPECT_EQ(TyRestricted(Base, u"minLength='2000000000'").Generate(), CannotGenerate + u"DATATYPE T IS TOO COMPLEX")
        << XMLValueGeneratorsU8(Base);
  // IDs are numbered by the run's list.
  const Ref<IyFastStringList> IDs = New<CyFastStringList>();
  TyRestricted ID(u"ID", u"minLength='6'");
  // The first call enters ID-001 in the list, so the next one moves on to 002.
  ID.Generate(u"x", IDs);
  EXPECT_EQ(ID.Generate(u"x", IDs), u"ID-002");
  EXPECT_EQ(IDs->getCount(), 2);
}

TEST(XMLValueGenerators, PatternFacets) {
  setRandSeed(31);
  EXPECT_TRUE(std::regex_match(XMLValueGeneratorsU8(TyRestricted(u"int", u"", {u"[1-9]\\d{3}"}).Generate()),
                               std::regex("[1-9][0-9]{3}")));
  EXPECT_TRUE(std::regex_match(XMLValueGeneratorsU8(TyRestricted(u"boolean", u"", {u"true|1"}).Generate()),
                               std::regex("true|1")));
  // The parser's message, and the refusals of the step.
  const String Bad = TyRestricted(u"int", u"", {u"(("}).Generate();
  EXPECT_TRUE(Bad.starts_with(CannotGenerate)) << XMLValueGeneratorsU8(Bad);
  EXPECT_GT(Bad.size(), CannotGenerate.size());
  // A pattern beside a numeric bound is refused, even though a fitting value such as 3 exists.
  EXPECT_EQ(TyRestricted(u"int", u"minInclusive='3'", {u"\\d+"}).Generate(),
            CannotGenerate + u"DATATYPE T IS TOO COMPLEX");
  EXPECT_EQ(TyRestricted(u"int", u"minInclusive='3'", {u"\\d+"}, u"{urn:none}T").Generate(),
            CannotGenerate + u"DATATYPE IS TOO COMPLEX");
  EXPECT_EQ(TyRestricted(u"int", u"minInclusive='3'", {u"\\d+"}, u"{urn:t}T").Generate(),
            CannotGenerate + u"DATATYPE {urn:t}T IS TOO COMPLEX");
  // The pattern yields exactly 4 characters, so the length of 5 cannot be met. In the next check
  // abcd has the required 4, so length facets, unlike bounds, may stand beside a pattern.
  EXPECT_EQ(TyRestricted(u"string", u"length='5'", {u"[a-z]{4}"}).Generate(),
            CannotGenerate + u"DATATYPE T IS TOO COMPLEX");
  EXPECT_EQ(TyRestricted(u"string", u"minLength='4' maxLength='4'", {u"abcd"}).Generate(), u"abcd");
  // Patterns that cannot be combined pass as the value.
  EXPECT_EQ(TyRestricted(u"string", u"", {u"abc", u"[a-z]+"}).Generate(), PatternsTooComplexText);
  // A pattern asking for more than a generation may write.
  EXPECT_TRUE(TyRestricted(u"string", u"", {u"a{2000000}"}).Generate().starts_with(CannotGenerate));
  // The calendar steps know their canonical patterns only.
  EXPECT_EQ(TyRestricted(u"date", u"", {u"\\d\\d\\d\\d-\\d\\d-\\d\\d(Z|(\\+|-)\\d\\d:\\d\\d)"}).Generate(),
            u"2006-05-31Z");
  // This accepts the same texts as the canonical pattern but is spelled with a count, so the
  // default date stays.
  EXPECT_EQ(TyRestricted(u"date", u"", {u"\\d{4}-\\d\\d-\\d\\d"}).Generate(), u"2006-05-31");
  EXPECT_EQ(TyRestricted(u"date", u"", {u"\\d\\d\\d\\d-\\d\\d-\\d\\d", u"x"}).Generate(), u"2006-05-31");
  EXPECT_EQ(TyRestricted(u"dateTime", u"", {u"\\d\\d\\d\\d-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|(\\+|-)\\d\\d:\\d\\d)"})
                .Generate(),
            u"2006-05-31T04:51:00Z");
  EXPECT_EQ(TyRestricted(u"time", u"", {u"\\d\\d:\\d\\d:\\d\\d"}).Generate(), u"04:51:00");
  // Types whose generator has no pattern step ignore patterns.
  EXPECT_EQ(TyRestricted(u"NMTOKENS", u"", {u"a"}).Generate(), u"NMTOKEN-1 NMTOKEN-2 NMTOKEN-3");
}

// ---- Pattern value generator -----------------------------------------------------------

TEST(XMLValueGeneratorByPattern, CombinesSingleClassPatterns) {
  // In the rows that combine, each pattern is a character class with at most one quantifier, or an
  // alternation of such. The classes are intersected and the lowest common count is written:
  // [a-z]+ with [a-c]{2,4} leaves 2 to 4 characters, so 2 appear. Literals, even a lone a, make a
  // combination too complex, though a single pattern may hold them.
  struct {
    std::initializer_list<StringView> Patterns;
    // Classes with nothing in common give one question mark instead of an error. Disjoint counts,
    // 2 to 3 and 5 to 6, give the larger minimum, 5.
    const char* Expected;  // a regular expression of the value
  } const Cases[] = {
      {{u"[A-Z]{2}[0-9]{3}"}, "[A-Z]{2}[0-9]{3}"},
      {{u"(ab|cd)+"}, "ab|cd"},
      {{u"[a-z]+", u"[a-c]{2,4}"}, "[a-c]{2}"},
      {{u"[a-z]{3}", u"[0-9a-f]{3}"}, "[a-f]{3}"},
      {{u"[a-z]+|[0-9]+", u"[a-c]*"}, "[a-c]"},
      {{u"abc", u"[a-z]+"}, "PATTERNS ARE TOO COMPLEX TO GENERATE SAMPLE VALUE"},
      {{u"a", u"[a-z]"}, "PATTERNS ARE TOO COMPLEX TO GENERATE SAMPLE VALUE"},
      {{u"[a-c]", u"[x-z]"}, "\\?"},
      {{u"[a-z]{2,3}", u"[a-z]{5,6}"}, "[a-z]{5}"},
      {{u"\\d", u"\\p{Nd}", u"[3-5]"}, "[345]"},
  };
  setRandSeed(57);
  for (const auto& C : Cases) {
    for (int Run = 0; Run < 5; ++Run) {
      // The temporary type lives until the end of this full expression, so it is still there while
      // the value is generated.
      const String Value = GenerateValueFromPatterns(TyRestricted(u"string", u"", C.Patterns).Type->getPatterns());
      EXPECT_TRUE(std::regex_match(XMLValueGeneratorsU8(Value), std::regex(C.Expected)))
          << XMLValueGeneratorsU8(Value) << " for " << C.Expected;
    }
  }
  // The second pattern's error, even after the first was combined.
  EXPECT_THROW(GenerateValueFromPatterns(TyRestricted(u"string", u"", {u"[a-z]", u"[a-"}).Type->getPatterns()),
               CyXMLPatternException);
  // The untouched generator: one character of the full set.
  EXPECT_EQ(New<CyXMLValueGeneratorByPattern>()->GenerateValue().size(), 1u);
  Integer Min, Max;
  // A maximum of -1 means no upper limit. The result is the overlap: the larger minimum, 2, and
  // the smaller limit, 4.
  CombineQuantifierRanges(0, -1, 2, 4, Min, Max);
  EXPECT_EQ(std::pair(Min, Max), std::pair(2, 4));
  CombineQuantifierRanges(3, 7, 1, -1, Min, Max);
  EXPECT_EQ(std::pair(Min, Max), std::pair(3, 7));
}

TEST(XMLValueGeneratorByPattern, FixedSeedRepeatsTheValue) {
  TyRestricted T(u"string", u"", {u"[A-Za-z0-9]{12}(x|y|z)"});
  setRandSeed(2026);
  const String First = T.Generate();
  // The same seed must restart the sequence. The last generation runs on without a new seed; with
  // 62 choices for each of twelve characters, an equal value is practically excluded.
  setRandSeed(2026);
  EXPECT_EQ(T.Generate(), First);
  EXPECT_NE(T.Generate(), First);
}

}  // namespace
