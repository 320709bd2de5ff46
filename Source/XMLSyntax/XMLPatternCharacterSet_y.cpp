#include "XMLSyntax/XMLPatternCharacterSet_y.h"

#include <algorithm>

#include "XMLSyntax/XMLPatternTables_y.h"

namespace {

// Rewrites every mark as Op(own mark, argument's mark).
template <class TyOp>
void Combine(TyCharacterSet& Marks, const TyCharacterSet& Other, TyOp Op) {
  for (size_t I = 0; I < Marks.size(); ++I) Marks[I] = Op(Marks[I], Other[I]);
}

}  // namespace

CyXMLPatternCharacterSet::CyXMLPatternCharacterSet(const TyCharacterSet& CharacterSet)
    : _CharacterSet(CharacterSet) {}

CyXMLPatternCharacterSet::CyXMLPatternCharacterSet(bool IsMember) { _CharacterSet.fill(IsMember); }

CyXMLPatternCharacterSet::CyXMLPatternCharacterSet() { _CharacterSet.fill(false); }

void CyXMLPatternCharacterSet::Add(Char ChMin, Char ChMax) { SetMembership(ChMin, ChMax, true); }

void CyXMLPatternCharacterSet::Add(Char Ch) { _CharacterSet[Ch] = true; }

void CyXMLPatternCharacterSet::Remove(Char ChMin, Char ChMax) { SetMembership(ChMin, ChMax, false); }

void CyXMLPatternCharacterSet::Remove(Char Ch) { _CharacterSet[Ch] = false; }

void CyXMLPatternCharacterSet::SetMembership(Char ChMin, Char ChMax, bool IsMember) {
  if (ChMin > ChMax) return;
  std::fill(_CharacterSet.begin() + ChMin, _CharacterSet.begin() + ChMax + 1, IsMember);
}

void CyXMLPatternCharacterSet::SetMembership(Char Ch, bool IsMember) { _CharacterSet[Ch] = IsMember; }

// In the three operations below a is this set's mark and b the argument's;
// the members afterwards are exactly the intersection, union or difference.
void CyXMLPatternCharacterSet::Intersect(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) {
  const TyCharacterSet& B = *XMLPatternCharacterSet->getP();
  bool OtherPositive = XMLPatternCharacterSet->getIsPositive();
  if (_IsPositive && OtherPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A && M; });
  } else if (_IsPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A && !M; });
  } else if (OtherPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A || !M; });
  } else {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A || M; });
  }
  // The polarity stays as it was in every case.
}

void CyXMLPatternCharacterSet::Join(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) {
  const TyCharacterSet& B = *XMLPatternCharacterSet->getP();
  bool OtherPositive = XMLPatternCharacterSet->getIsPositive();
  if (_IsPositive && OtherPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A || M; });
  } else if (_IsPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return !A && M; });
    _IsPositive = false;
  } else if (OtherPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A && !M; });
  } else {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A && M; });
  }
}

void CyXMLPatternCharacterSet::Substract(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) {
  const TyCharacterSet& B = *XMLPatternCharacterSet->getP();
  bool OtherPositive = XMLPatternCharacterSet->getIsPositive();
  if (_IsPositive && OtherPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A && !M; });
  } else if (_IsPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A && M; });
  } else if (OtherPositive) {
    Combine(_CharacterSet, B, [](bool A, bool M) { return A || M; });
  } else {
    Combine(_CharacterSet, B, [](bool A, bool M) { return !A && M; });
    _IsPositive = true;
  }
}

void CyXMLPatternCharacterSet::CollectCharacters(Char ChMin, Char ChMax, TyArrayOfChar& Characters) {
  static constexpr TyPatternRange NonXML[] = {
      {0x0000, 0x0008}, {0x000B, 0x000C}, {0x000E, 0x001F}, {0xD800, 0xDFFF}, {0xFFFE, 0xFFFF}};
  for (const TyPatternRange& R : NonXML) SetMembership(R.Min, R.Max, !_IsPositive);
  Characters.clear();
  if (ChMin > ChMax) return;
  size_t Count = 0;
  for (uint32_t C = ChMin; C <= ChMax; ++C) Count += _CharacterSet[C] == _IsPositive;
  Characters.reserve(Count);
  for (uint32_t C = ChMin; C <= ChMax; ++C)
    if (_CharacterSet[C] == _IsPositive) Characters.push_back(static_cast<Char>(C));
}

void CyXMLPatternCharacterSet::CollectCharacters(TyArrayOfChar& Characters) {
  CollectCharacters(0x0000, 0xFFFF, Characters);
}
