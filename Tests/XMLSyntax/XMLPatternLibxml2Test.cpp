// Cross-check against libxml2's XML Schema regular expressions: samples
// generated here must match there, and what libxml2 rejects must be a
// pattern error here.
#include <gtest/gtest.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlregexp.h>

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "PatternTestSupport.h"
#include "System/Random_y.h"
#include "XMLSyntax/XMLPatternErrors_y.h"
#include "XMLSyntax/XMLPatternParser_y.h"

namespace {

using namespace PatternTest;

// The first message of libxml2's last compilation.
std::string GReferenceError;

void Collect(void*, const char* Format, ...) {
  if (!GReferenceError.empty()) return;
  char Text[512];
  va_list Args;
  va_start(Args, Format);
  vsnprintf(Text, sizeof Text, Format, Args);
  va_end(Args);
  GReferenceError = Text;
}

// libxml2's compiled pattern; nil when libxml2 rejects the pattern.
class TyReference {
 public:
  explicit TyReference(StringView Pattern) {
    xmlSetGenericErrorFunc(nullptr, Collect);
    GReferenceError.clear();
    _Regexp = xmlRegexpCompile(reinterpret_cast<const xmlChar*>(U8(Pattern).c_str()));
  }
  ~TyReference() {
    if (_Regexp) xmlRegFreeRegexp(_Regexp);
  }
  bool IsValid() const { return _Regexp != nullptr; }
  bool Matches(StringView Value) const {
    return xmlRegexpExec(_Regexp, reinterpret_cast<const xmlChar*>(U8(Value).c_str())) == 1;
  }

 private:
  xmlRegexpPtr _Regexp = nullptr;
};

// The outcome here: the error message, or the tree.
struct TyOurs {
  Ref<IyRegExpr> Tree;
  String Error;
};

TyOurs Ours(StringView Pattern) {
  try {
    return {New<CyXMLPatternParser>(Pattern)->Parse(), u""};
  } catch (const CyXMLPatternException& E) {
    return {nullptr, E.Message()};
  }
}

// Generates N samples; the first pattern error, if any, instead.
std::optional<String> CheckSamples(const Ref<IyRegExpr>& Tree, const TyReference& Ref, int N, StringView Pattern) {
  for (int I = 0; I < N; ++I) {
    String Sample;
    try {
      Sample = Tree->GenerateValue();
    } catch (const CyXMLPatternException& E) {
      return E.Message();
    }
    EXPECT_TRUE(Ref.Matches(Sample)) << "pattern «" << U8(Pattern) << "» sample «" << U8(Sample) << "»";
  }
  return std::nullopt;
}

// Patterns of real schemas: the pattern facets of the XSDs installed on the
// build machine, the built-in types of XML Schema, and common idioms.
const char16_t* const RealPatterns[] = {
    // XSDs found on the machine.
    u"([0-9]+(\\.?[0-9]*([eE][\\-+]?[0-9]+)?)?)([smhd])",
    u"([0-9]+(\\.[0-9]*)?)/([smhd])",
    u"([0-9]+(\\.[0-9]*)?[BKMGT]?)",
    u"B[0-8]|B4_1G",
    u"[a-zA-Z\\d\\-]{1,100}",
    u"[a-z\\d\\-\\.]{1,100}",
    u"[a-z\\d\\-]{1,100}",
    u"\\s*(([0-9]+)([DdHhMm]|[sS]?))(\\s+([0-9]+)([DdHhMm]|[sS]?))*\\s*",
    u"push|pull",
    u"urlfetch|native",
    // Built-in types.
    u"[a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*",
    u"\\c+",
    u"\\i\\c*",
    u"[\\i-[:]][\\c-[:]]*",
    u"-?\\d+",
    u"[\\-+]?[0-9]+",
    u"(\\+|-)?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)",
    u"(\\+|-)?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([Ee](\\+|-)?[0-9]+)?|(\\+|-)?INF|NaN",
    u"-?P[0-9]+Y([0-9]+M)?([0-9]+D)?(T([0-9]+H)?([0-9]+M)?([0-9]+(\\.[0-9]+)?S)?)?",
    u"-?([1-9][0-9]{3,}|0[0-9]{3})-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])(Z|(\\+|-)((0[0-9]|1[0-3]):[0-5][0-9]|14:00)"
    u")?",
    u"(([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9](\\.[0-9]+)?|(24:00:00(\\.0+)?))(Z|(\\+|-)((0[0-9]|1[0-3]):[0-5][0-9]|"
    u"14:00))?",
    u"([0-9a-fA-F]{2})*",
    u"((([A-Za-z0-9+/] ?){4})*(([A-Za-z0-9+/] ?){3}[A-Za-z0-9+/]|([A-Za-z0-9+/] ?){2}[AEIMQUYcgkosw048] "
    u"?=|[A-Za-z0-9+/] ?[AQgw] ?= ?=))?",
    u"true|false|1|0",
    // Common idioms.
    u"\\d{3}-\\d{2}-\\d{4}",
    u"[A-Z]{2}\\d{2}[A-Z0-9]{1,30}",
    u"[^@]+@[^\\.]+\\..+",
    u"[\\w\\.\\-]+@([\\w\\-]+\\.)+[a-zA-Z]{2,}",
    u"https?://.+",
    u"\\p{Lu}\\p{Ll}*",
    u"\\p{L}+",
    u"\\p{Nd}{1,5}",
    u"[\\p{L}\\p{Nd}_]+",
    u"\\P{Z}+",
    u"\\p{IsBasicLatin}+",
    u"\\p{IsCyrillic}{3}",
    u"\\p{IsLatin-1Supplement}",
    u"[\\p{IsGreekandCoptic}-[\\p{P}]]",
    u"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}",
    u"(\\d{1,3}\\.){3}\\d{1,3}",
    u"#[0-9a-fA-F]{6}",
    u"[^\\s]+",
    u"\\S(.*\\S)?",
    u"[^<>&\"']*",
    u"\\D\\I\\C",
    u"[\\^\\-\\[\\]\\\\]+",
    u"a.b\\.c\\|d\\?",
    u"\\n|\\r|\\t",
    u"[\\n\\r\\t ]",
    u"^abc$",
    u"x{0}y{0,3}z{2,}",
    u"(a|(b|(c|(d))))*",
    u"[--/]",
    u"[-a][a-][a-c-e]",
    u"[^abc-[b]]",
    u"[a-z-[aeiou]]+",
    u"\\p{P}\\p{Z}\\p{Nl}",
};

TEST(XMLPatternLibxml2, SamplesOfRealPatternsMatch) {
  setRandSeed(99);
  for (const char16_t* Pattern : RealPatterns) {
    TyReference Ref(Pattern);
    ASSERT_TRUE(Ref.IsValid()) << U8(Pattern);
    TyOurs O = Ours(Pattern);
    ASSERT_TRUE(O.Tree) << U8(Pattern) << ": " << U8(O.Error);
    std::optional<String> Error = CheckSamples(O.Tree, Ref, 40, Pattern);
    EXPECT_FALSE(Error) << U8(Pattern) << ": " << U8(*Error);
  }
}

// Where the two differ on purpose: the samples of the pattern here are
// checked against libxml2 with a pattern that means what ours means.
TEST(XMLPatternLibxml2, IntendedDifferences) {
  struct {
    const char16_t* Pattern;
    const char16_t* Equivalent;
  } Cases[] = {
      // \w is exactly the letters and digits of XML 1.0 (fourth edition), so
      // \W also holds the symbols ($ + < = > ^ ` | ~), which the standard
      // counts as word characters.
      {u"\\W{3}", u"[^\\p{L}\\p{Nd}]{3}"},
      // libxml2 does not complement \P{...} inside a class.
      {u"[\\P{Z}]+", u"\\P{Z}+"},
      // libxml2's block list predates Unicode 8.0.0: it fails at run time on
      // blocks it does not know.
      {u"\\p{IsNKo}", u"[\u07C0-\u07FF]"},
      {u"\\p{IsCherokeeSupplement}", u"[\uAB70-\uABBF]"},
      // A range whose end is below its start is accepted and stands for no
      // character, written as "?"; libxml2 rejects the pattern.
      {u"x[z-a]", u"x\\?"},
      // A character beyond the BMP is two code units, each a character of
      // its own; a class of surrogates alone holds no XML character.
      {u"[\U0001D11E]", u"\\?"},
  };
  setRandSeed(7);
  for (auto& C : Cases) {
    TyReference Ref(C.Equivalent);
    ASSERT_TRUE(Ref.IsValid()) << U8(C.Equivalent);
    TyOurs O = Ours(C.Pattern);
    ASSERT_TRUE(O.Tree) << U8(C.Pattern);
    bool LibxmlAgrees = true;
    TyReference Direct(C.Pattern);
    for (int I = 0; I < 40; ++I) {
      String Sample = O.Tree->GenerateValue();
      EXPECT_TRUE(Ref.Matches(Sample)) << U8(C.Pattern) << " «" << U8(Sample) << "»";
      LibxmlAgrees = LibxmlAgrees && Direct.IsValid() && Direct.Matches(Sample);
    }
    EXPECT_FALSE(LibxmlAgrees) << U8(C.Pattern) << " is no longer a difference";
  }
}

// Texts that break the grammar, from the cases of the parser and its limits.
const char16_t* const BrokenPatterns[] = {u"ab)c",
                                          u"(ab",
                                          u"[a",
                                          u"a**",
                                          u"a+?",
                                          u"a{2}{3}",
                                          u"*a",
                                          u"+a",
                                          u"?a",
                                          u"{2}",
                                          u"a}",
                                          u"a]",
                                          u"a{,3}",
                                          u"a{}",
                                          u"a{3",
                                          u"a{3,x}",
                                          u"a{5,2}",
                                          u"[]",
                                          u"[^]",
                                          u"[a[b]",
                                          u"[a-z-[aeiou]b]",
                                          u"\\a",
                                          u"[a-\\d]",
                                          u"a\\",
                                          u"\\p{Lx}",
                                          u"\\p{Is}",
                                          u"\\pL",
                                          u"(*)",
                                          u"a|*",
                                          u"[\\a]",
                                          u"\\p{X}",
                                          u"(",
                                          u")",
                                          u"[",
                                          u"]",
                                          u"\\",
                                          u"a{1,99999999999}"};

TEST(XMLPatternLibxml2, WhatLibxml2RejectsIsAPatternErrorHere) {
  for (const char16_t* Pattern : BrokenPatterns) {
    TyReference Ref(Pattern);
    if (Ref.IsValid()) continue;
    EXPECT_FALSE(Ours(Pattern).Tree) << U8(Pattern);
  }
}

// Random short texts over the dialect's characters: whenever libxml2 rejects
// one, it is a pattern error here too (at parse or at generation); whenever
// both accept it, every sample matches.
TEST(XMLPatternLibxml2, RandomTextsAgree) {
  const char16_t Alphabet[] = u"ab-.|()*+?{}[]^\\,0123dDsSwpL{}Isn";
  const Integer AlphabetSize = static_cast<Integer>(std::size(Alphabet) - 1);
  setRandSeed(2026);
  int Valid = 0;
  for (int I = 0; I < 20000; ++I) {
    String Pattern;
    for (Integer L = 1 + Random(8); L > 0; --L) Pattern += Alphabet[Random(AlphabetSize)];
    TyReference Ref(Pattern);
    TyOurs O = Ours(Pattern);
    if (!Ref.IsValid()) {
      // A range whose end is below its start stands for no character here
      // (and generates "?"); libxml2 rejects it.
      if (O.Tree && GReferenceError.find("End of range is before start of range") == std::string::npos) {
        std::optional<String> Error = CheckSamples(O.Tree, Ref, 1, Pattern);
        EXPECT_TRUE(Error) << "libxml2 rejects «" << U8(Pattern) << "»: " << GReferenceError;
      }
      continue;
    }
    if (!O.Tree) continue;
    ++Valid;
    CheckSamples(O.Tree, Ref, 5, Pattern);
  }
  EXPECT_GT(Valid, 1000);
}

}  // namespace
