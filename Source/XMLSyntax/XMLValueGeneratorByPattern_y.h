// Sample values for the pattern facets of a restricted type. One pattern
// generates through its own tree, whatever its shape. Several patterns must
// hold at once: each must be, in its first alternative, one character class
// with an optional quantifier; the classes are intersected and the
// repetition ranges combined, and one piece over the intersection
// generates. Any other shape gives the text
// "PATTERNS ARE TOO COMPLEX TO GENERATE SAMPLE VALUE".
//
// An empty intersection writes "?" for each character (the rule of an empty
// class) and a combined minimum above the combined maximum still writes the
// minimum: such patterns admit no value, and the sample says so by failing
// them rather than by searching.
//
// Parsed patterns are kept per thread by their text, and a class keeps the
// candidates of its set after its first draw.
#pragma once

#include "XMLSyntax/XMLSyntaxItems_y.h"

inline constexpr StringView PatternsTooComplexText = u"PATTERNS ARE TOO COMPLEX TO GENERATE SAMPLE VALUE";

struct IyXMLValueGeneratorByPattern : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B8E0C17-93A4-4D62-8F1E-2C7A9D3B6E40}");
  // Narrows the generator by one piece; false when its atom is no class.
  virtual bool Intersect(const Ref<IyPiece>& Piece) = 0;
  virtual String GenerateValue() = 0;
};
Y_REGISTER_INTERFACE(IyXMLValueGeneratorByPattern);

class CyXMLValueGeneratorByPattern : public CyObject, public virtual IyXMLValueGeneratorByPattern {
 public:
  // Every code unit, repeated 0 to unbounded times.
  CyXMLValueGeneratorByPattern();
  bool Intersect(const Ref<IyPiece>& Piece) override;
  String GenerateValue() override;

 private:
  Ref<IyCharSet> _CharSet;
  Integer _QMin = 0;
  Integer _QMax = -1;  // -1: unbounded
};

// The intersection of two repetition ranges, each maximum -1 meaning
// unbounded; the minimum is not checked against the maximum.
void CombineQuantifierRanges(Integer Min1, Integer Max1, Integer Min2, Integer Max2, Integer& Min, Integer& Max);

// The sample text for the patterns. A pattern that does not parse raises
// its pattern error.
String GenerateValueFromPatterns(const Ref<IyPatterns>& Patterns);
