/*
 * Makes a sample text for a set of patterns. A single pattern generates from its own parse tree;
 * several are folded one after another into a generator that holds one character set and one
 * repetition range, from which a single piece is built and written. The trees come from a cache
 * that belongs to the thread.
 */
#include "XMLSyntax/XMLValueGeneratorByPattern_y.h"

#include <algorithm>
#include <unordered_map>

#include "Text/Streams_y.h"
#include "XMLSyntax/XMLPatternParser_y.h"

namespace {

// Parsed patterns by their text, per thread: a grammar uses few patterns,
// each for many values. Generating does not change a tree, so it serves
// every later value; a text that does not parse is parsed (and raises) anew.
Ref<IyRegExpr> ParsedPattern(const Ref<IyPattern>& Pattern) {
  constexpr size_t MaxCachedPatterns = 1024;
  thread_local std::unordered_map<String, Ref<IyRegExpr>> Cache;
  const String Text = Pattern->getValue();
  if (const auto It = Cache.find(Text); It != Cache.end()) return It->second;
  const Ref<IyRegExpr> Tree = New<CyXMLPatternParser>(Text)->Parse();
  // A full cache is emptied as a whole. Trees already handed out live on through their references.
  if (Cache.size() >= MaxCachedPatterns) Cache.clear();
  Cache.emplace(Text, Tree);
  return Tree;
}

}  // namespace

CyXMLValueGeneratorByPattern::CyXMLValueGeneratorByPattern() : _CharSet(New<CyCharSet>()) {}

bool CyXMLValueGeneratorByPattern::Intersect(const Ref<IyPiece>& Piece) {
  if (!_CharSet->Intersect(Piece)) return false;
  // A piece without a quantifier stands for exactly once, which narrows the initial range of 0 to
  // unbounded to 1 to 1.
  Integer Min = 1, Max = 1;
  if (const Ref<IyQuantifier> Q = Piece->getQuantifier()) {
    Min = Q->getMin();
    Max = Q->getMax();
  }
  // The inputs are passed by value, so the result can go back into the same fields. {2,5} followed
  // by {3,} gives 3 to 5.
  CombineQuantifierRanges(_QMin, _QMax, Min, Max, _QMin, _QMax);
  return true;
}

String CyXMLValueGeneratorByPattern::GenerateValue() {
  const Ref<IyQuantExact> Min = New<CyQuantExact>(), Max = New<CyQuantExact>();
  Min->AddValue(_QMin);
  Max->AddValue(_QMax);
  const Ref<IyQuantity> Quantity = New<CyQuantity>();
  Quantity->AddMin(Min);
  Quantity->AddMax(Max);
  const Ref<IyPiece> Piece = New<CyPiece>();
  Piece->AddAtom(_CharSet);
  Piece->AddQuantifier(Quantity);
  String Value;
  const Ref<CyStringOutputStream> Output = New<CyStringOutputStream>(Value);
  Piece->Generate(Output);
  // The stream writes into Value, so it is finished before Value is returned.
  Output->Finish();
  return Value;
}

void CombineQuantifierRanges(Integer Min1, Integer Max1, Integer Min2, Integer Max2, Integer& Min, Integer& Max) {
  Min = std::max(Min1, Min2);
  if (Max1 == -1) Max = Max2;
  else if (Max2 == -1) Max = Max1;
  else Max = std::min(Max1, Max2);
}

String GenerateValueFromPatterns(const Ref<IyPatterns>& Patterns) {
  const Integer Count = Patterns->getCount();
  // A lone pattern is exempt from the shape checks below.
  if (Count == 1) return ParsedPattern(Patterns->getPatterns(0))->GenerateValue();
  const Ref<IyXMLValueGeneratorByPattern> G = New<CyXMLValueGeneratorByPattern>();
  for (Integer I = 0; I < Count; ++I) {
    const Ref<IyRegExpr> RegExp = ParsedPattern(Patterns->getPatterns(I));
    if (RegExp->getBranchCount() == 0) return String(PatternsTooComplexText);
    const Ref<IyBranch> Branch = RegExp->getBranches(0);
    if (Branch->getPieceCount() != 1) return String(PatternsTooComplexText);
    if (!G->Intersect(Branch->getPieces(0))) return String(PatternsTooComplexText);
  }
  return G->GenerateValue();
}
