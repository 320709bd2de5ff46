#include "XML/XMLCharacterSet_y.h"

#include "System/Exceptions_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertBlockIndex = 89;

namespace {

struct TyRange {
  Char Min, Max;
};

// The classes as ranges, in the order in which the sets are built.
constexpr TyRange CharRanges[] = {
    {0x0009, 0x0009}, {0x000A, 0x000A}, {0x000D, 0x000D}, {0x0020, 0xD7FF}, {0xE000, 0xFFFD}};
constexpr TyRange WhitespaceRanges[] = {{0x0020, 0x0020}, {0x0009, 0x0009}, {0x000D, 0x000D}, {0x000A, 0x000A}};
constexpr TyRange NameStartRanges[] = {{u':', u':'},     {0x0041, 0x005A}, {u'_', u'_'},     {0x0061, 0x007A},
                                       {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02FF}, {0x0370, 0x037D},
                                       {0x037F, 0x1FFF}, {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
                                       {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}};
// Added after the name start characters to make NameChar.
constexpr TyRange NameMoreRanges[] = {{u'-', u'-'},     {u'.', u'.'},     {0x0030, 0x0039},
                                      {0x00B7, 0x00B7}, {0x0300, 0x036F}, {0x203F, 0x2040}};

template <size_t N>
constexpr void Fill(TyCharacterSet& T, const TyRange (&Ranges)[N]) {
  for (const TyRange& R : Ranges)
    for (uint32_t C = R.Min; C <= R.Max; ++C) T[C] = true;
}

constexpr XMLCharacterTables::TyTables BuildTables() {
  XMLCharacterTables::TyTables T{};
  Fill(T.IsChar, CharRanges);
  Fill(T.IsWhitespaceChar, WhitespaceRanges);
  Fill(T.IsNameStartChar, NameStartRanges);
  Fill(T.IsNameChar, NameStartRanges);
  Fill(T.IsNameChar, NameMoreRanges);
  return T;
}

template <size_t N>
Ref<IyXMLCharacterSet> SetOf(const TyRange (&Ranges)[N]) {
  std::vector<Ref<IyXMLCharacterSet>> Parts;
  for (const TyRange& R : Ranges) Parts.push_back(New<CyXMLCharacterSet>(R.Min, R.Max));
  return New<CyXMLCharacterSet>(Parts);
}

}  // namespace

namespace XMLCharacterTables {
constinit const TyTables Tables = BuildTables();
}

bool CyXMLCharacterSetBlock::IsValid(StringView Text) {
  for (Char C : Text)
    if (!IsMember(C)) return false;
  return true;
}

CyXMLCharacterSet::CyXMLCharacterSet(Char Ch) { _Blocks.push_back(New<CyXMLCharacterSetBlock>(Ch)); }

CyXMLCharacterSet::CyXMLCharacterSet(Char ChMin, Char ChMax) {
  _Blocks.push_back(New<CyXMLCharacterSetBlock>(ChMin, ChMax));
}

CyXMLCharacterSet::CyXMLCharacterSet(PyCharacterSet Characters) {
  for (uint32_t C = 0; C < Characters->size(); ++C)
    if ((*Characters)[C]) _Blocks.push_back(New<CyXMLCharacterSetBlock>(static_cast<Char>(C)));
}

CyXMLCharacterSet::CyXMLCharacterSet(const std::vector<Ref<IyXMLCharacterSet>>& XMLCharacterSets) {
  for (const Ref<IyXMLCharacterSet>& S : XMLCharacterSets)
    for (Integer I = 0, N = S->getCount(); I < N; ++I) _Blocks.push_back(S->getBlocks(I));
}

bool CyXMLCharacterSet::IsMember(Char Ch) {
  for (const Ref<IyXMLCharacterSetBlock>& B : _Blocks)
    if (B->IsMember(Ch)) return true;
  return false;
}

bool CyXMLCharacterSet::IsValid(StringView Text) {
  for (Char C : Text)
    if (!IsMember(C)) return false;
  return true;
}

Integer CyXMLCharacterSet::getCount() { return static_cast<Integer>(_Blocks.size()); }

Ref<IyXMLCharacterSetBlock> CyXMLCharacterSet::getBlocks(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), u"Source\\XML\\XMLCharacterSet_y", AssertBlockIndex);
  return _Blocks[Index];
}

Ref<IyXMLCharacterSet> CyXML105thCharacterSets::getChar() {
  std::lock_guard<std::mutex> G(_Lock);
  if (!_Char) _Char = SetOf(CharRanges);
  return _Char;
}

Ref<IyXMLCharacterSet> CyXML105thCharacterSets::getWhitespaceChar() {
  std::lock_guard<std::mutex> G(_Lock);
  if (!_WhitespaceChar) _WhitespaceChar = SetOf(WhitespaceRanges);
  return _WhitespaceChar;
}

Ref<IyXMLCharacterSet> CyXML105thCharacterSets::getNameStartChar() {
  std::lock_guard<std::mutex> G(_Lock);
  if (!_NameStartChar) _NameStartChar = SetOf(NameStartRanges);
  return _NameStartChar;
}

Ref<IyXMLCharacterSet> CyXML105thCharacterSets::getNameChar() {
  Ref<IyXMLCharacterSet> Start = getNameStartChar();
  std::lock_guard<std::mutex> G(_Lock);
  if (!_NameChar) _NameChar = New<CyXMLCharacterSet>(std::vector<Ref<IyXMLCharacterSet>>{Start, SetOf(NameMoreRanges)});
  return _NameChar;
}

Ref<IyXML105thCharacterSets> XML105thCharacterSets() {
  static Ref<IyXML105thCharacterSets> Instance = New<CyXML105thCharacterSets>();
  return Instance;
}
