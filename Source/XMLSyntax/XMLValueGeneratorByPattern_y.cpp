#include "XMLSyntax/XMLValueGeneratorByPattern_y.h"

#include <algorithm>

#include "Text/Streams_y.h"

CyXMLValueGeneratorByPattern::CyXMLValueGeneratorByPattern() : _CharSet(New<CyCharSet>()) {}

bool CyXMLValueGeneratorByPattern::Intersect(const Ref<IyPiece>& Piece) {
  if (!_CharSet->Intersect(Piece)) return false;
  Integer Min = 1, Max = 1;
  if (const Ref<IyQuantifier> Q = Piece->getQuantifier()) {
    Min = Q->getMin();
    Max = Q->getMax();
  }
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
  if (Count == 1) return Patterns->getPatterns(0)->getRegExp()->GenerateValue();
  const Ref<IyXMLValueGeneratorByPattern> G = New<CyXMLValueGeneratorByPattern>();
  for (Integer I = 0; I < Count; ++I) {
    const Ref<IyRegExpr> RegExp = Patterns->getPatterns(I)->getRegExp();
    if (RegExp->getBranchCount() == 0) return String(PatternsTooComplexText);
    const Ref<IyBranch> Branch = RegExp->getBranches(0);
    if (Branch->getPieceCount() != 1) return String(PatternsTooComplexText);
    if (!G->Intersect(Branch->getPieces(0))) return String(PatternsTooComplexText);
  }
  return G->GenerateValue();
}
