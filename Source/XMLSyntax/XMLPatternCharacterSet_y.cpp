/*
 * Stores a set of 16-bit code units as one mark each plus a polarity, and does the set algebra on
 * the marks alone. Intersect, Join and Substract choose a bitwise formula from the two polarities
 * and run it over all marks through Combine; two of the mixed or negative cases also flip this
 * set's polarity afterwards. CollectCharacters turns the marks back into an ascending list of
 * members and changes the set while doing so.
 */
#include "XMLSyntax/XMLPatternCharacterSet_y.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "XMLSyntax/XMLPatternTables_y.h"

namespace {

// Rewrites every mark as Op(own mark, argument's mark). The marks are bytes
// of 0 or 1, so eight of them are combined at once as one 64-bit word; Op
// works bitwise and must keep every byte 0 or 1 (Not below does).
template <class TyOp>
void Combine(TyCharacterSet& Marks, const TyCharacterSet& Other, TyOp Op) {
  // The size is a multiple of 8, so the loop below leaves no remainder. The copies through memcpy
  // avoid the alignment and aliasing rules a direct 64-bit access would have to meet.
  static_assert(sizeof(bool) == 1 && sizeof(TyCharacterSet) == 65536);
  auto* M = reinterpret_cast<unsigned char*>(Marks.data());
  auto* O = reinterpret_cast<const unsigned char*>(Other.data());
  for (size_t I = 0; I < Marks.size(); I += 8) {
    uint64_t A, B;
    std::memcpy(&A, M + I, 8);
    std::memcpy(&B, O + I, 8);
    // Both words are loaded before the store, so Other may be Marks itself.
    uint64_t R = Op(A, B);
    std::memcpy(M + I, &R, 8);
  }
}

// The negation of eight marks.
constexpr uint64_t Not(uint64_t V) { return V ^ 0x0101010101010101ull; }

}  // namespace

CyXMLPatternCharacterSet::CyXMLPatternCharacterSet(const TyCharacterSet& CharacterSet) : _CharacterSet(CharacterSet) {}

CyXMLPatternCharacterSet::CyXMLPatternCharacterSet(bool IsMember) { _CharacterSet.fill(IsMember); }

CyXMLPatternCharacterSet::CyXMLPatternCharacterSet() { _CharacterSet.fill(false); }

void CyXMLPatternCharacterSet::Add(Char ChMin, Char ChMax) { SetMembership(ChMin, ChMax, true); }

void CyXMLPatternCharacterSet::Add(Char Ch) { _CharacterSet[Ch] = true; }

void CyXMLPatternCharacterSet::Remove(Char ChMin, Char ChMax) { SetMembership(ChMin, ChMax, false); }

void CyXMLPatternCharacterSet::Remove(Char Ch) { _CharacterSet[Ch] = false; }

void CyXMLPatternCharacterSet::SetMembership(Char ChMin, Char ChMax, bool IsMember) {
  // An inverted range must stop here, because fill needs a start that does not lie behind its end.
  // The + 1 below makes ChMax itself part of the range.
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
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A & M; });
  } else if (_IsPositive) {
    // Members of a negative argument are those with mark 0, hence the Not.
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A & Not(M); });
  } else if (OtherPositive) {
    // The members are "not a, and b". Under the negative polarity that is kept, the marks hold the
    // complement: a or not b.
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A | Not(M); });
  } else {
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A | M; });
  }
  // The polarity stays as it was in every case.
}

void CyXMLPatternCharacterSet::Join(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) {
  const TyCharacterSet& B = *XMLPatternCharacterSet->getP();
  bool OtherPositive = XMLPatternCharacterSet->getIsPositive();
  if (_IsPositive && OtherPositive) {
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A | M; });
  } else if (_IsPositive) {
    // The union lacks only what b excludes and a does not hold. If a holds x and b is all but x
    // and y, only y stays marked, and the negative polarity reads that as all but y.
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return Not(A) & M; });
    _IsPositive = false;
  } else if (OtherPositive) {
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A & Not(M); });
  } else {
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A & M; });
  }
}

void CyXMLPatternCharacterSet::Substract(const Ref<IyXMLPatternCharacterSet>& XMLPatternCharacterSet) {
  const TyCharacterSet& B = *XMLPatternCharacterSet->getP();
  bool OtherPositive = XMLPatternCharacterSet->getIsPositive();
  if (_IsPositive && OtherPositive) {
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A & Not(M); });
  } else if (_IsPositive) {
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A & M; });
  } else if (OtherPositive) {
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return A | M; });
  } else {
    // What remains is what b excludes and a does not. All but x, minus all but x and y, marks y
    // alone, which is right only once the polarity is positive.
    Combine(_CharacterSet, B, [](uint64_t A, uint64_t M) { return Not(A) & M; });
    _IsPositive = true;
  }
}

void CyXMLPatternCharacterSet::CollectCharacters(Char ChMin, Char ChMax, TyArrayOfChar& Characters) {
  static constexpr TyPatternRange NonXML[] = {
      {0x0000, 0x0008}, {0x000B, 0x000C}, {0x000E, 0x001F}, {0xD800, 0xDFFF}, {0xFFFE, 0xFFFF}};
  // The opposite of the polarity means "not a member" on positive and negative sets alike. This
  // runs before the range test, so even a call with an empty range changes the set.
  for (const TyPatternRange& R : NonXML) SetMembership(R.Min, R.Max, !_IsPositive);
  Characters.clear();
  if (ChMin > ChMax) return;
  size_t Count = 0;
  // The counter is wider than Char: a 16-bit one would wrap to 0 after 0xFFFF and never pass a
  // ChMax of 0xFFFF. This first pass only counts, so that the list is allocated once.
  for (uint32_t C = ChMin; C <= ChMax; ++C) Count += _CharacterSet[C] == _IsPositive;
  Characters.reserve(Count);
  for (uint32_t C = ChMin; C <= ChMax; ++C)
    if (_CharacterSet[C] == _IsPositive) Characters.push_back(static_cast<Char>(C));
}

void CyXMLPatternCharacterSet::CollectCharacters(TyArrayOfChar& Characters) {
  CollectCharacters(0x0000, 0xFFFF, Characters);
}
