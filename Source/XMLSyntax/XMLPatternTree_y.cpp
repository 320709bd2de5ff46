#include "XMLSyntax/XMLPatternTree_y.h"

#include <algorithm>

#include "System/Random_y.h"
#include "System/String_y.h"
#include "XMLSyntax/XMLPatternCharacterSets_y.h"
#include "XMLSyntax/XMLPatternErrors_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XMLPatternTreeAssertLine1 = 226;
constexpr Integer AssertLine2 = 236;

namespace {

constexpr const Char* XMLPatternTreeUnit = u"Source\\XMLSyntax\\XMLPatternTree_y";

// ---- Choosing a character ------------------------------------------------

}  // namespace

// The candidates of one class: its ASCII lower-case letters, upper-case
// letters and digits, and, when it has none, the first non-empty list of its
// other printable ASCII characters, its space, and all its members.
struct TyCharChoice {
  TyArrayOfChar Lower, Upper, Digits, Others;
};

namespace {

TyCharChoice MakeChoice(const Ref<IyXMLPatternCharacterSet>& S) {
  TyCharChoice C;
  // The first collection takes the non-XML code units out of S for good.
  S->CollectCharacters(u'a', u'z', C.Lower);
  S->CollectCharacters(u'A', u'Z', C.Upper);
  S->CollectCharacters(u'0', u'9', C.Digits);
  if (C.Lower.empty() && C.Upper.empty() && C.Digits.empty()) {
    S->CollectCharacters(0x0021, 0x007E, C.Others);
    if (C.Others.empty()) S->CollectCharacters(0x0020, 0x0020, C.Others);
    if (C.Others.empty()) S->CollectCharacters(C.Others);
  }
  return C;
}

// One draw: every candidate of the first non-empty kind equally likely; "?"
// for a class without XML characters.
Char Draw(const TyCharChoice& C) {
  Integer LA = static_cast<Integer>(C.Lower.size()), LB = static_cast<Integer>(C.Upper.size()),
          LC = static_cast<Integer>(C.Digits.size());
  Integer N = LA + LB + LC;
  if (N > 0) {
    Integer R = Random(N);
    if (R < LA) return C.Lower[R];
    if (R - LA < LB) return C.Upper[R - LA];
    return C.Digits[R - LA - LB];
  }
  if (!C.Others.empty()) return C.Others[Random(static_cast<Integer>(C.Others.size()))];
  return u'?';
}

void WriteChar(const Ref<IyBufferedOutputStream>& Stream, Char Ch) {
  const uint8_t Bytes[2] = {static_cast<uint8_t>(Ch & 0xFF), static_cast<uint8_t>(Ch >> 8)};
  Stream->Write(Bytes, 2);
}

// ---- Bounding a generation -----------------------------------------------

// How many times a piece writes its atom: once for *, +, ? and their counted
// forms, the minimum for any other quantity.
Integer TimesOf(const Ref<IyQuantifier>& Q) {
  if (!Q) return 1;
  Integer Min = Q->getMin(), Max = Q->getMax();
  if ((Min == 0 && (Max == -1 || Max == 1)) || (Min == 1 && Max == -1)) return 1;
  return std::max(Min, 0);
}

constexpr Int64 Saturated = MaxGenerationSteps + 1;

Int64 Bounded(Int64 V) { return std::min(V, Saturated); }

Int64 CostOfAtom(const Ref<IyAtom>& Atom);

Int64 CostOfPiece(const Ref<IyPiece>& Piece) {
  Int64 Times = TimesOf(Piece->getQuantifier());
  if (Times == 0) return 0;
  return Bounded(Times * CostOfAtom(Piece->getAtom()));
}

Int64 CostOfBranch(const Ref<IyBranch>& Branch) {
  Int64 Cost = 0;
  for (Integer I = 0, N = Branch->getPieceCount(); I < N && Cost < Saturated; ++I)
    Cost = Bounded(Cost + CostOfPiece(Branch->getPieces(I)));
  return Cost;
}

// The widest branch counts, whichever is chosen.
Int64 CostOfBranches(const Ref<IyRegExpr>& R) {
  Int64 Widest = 0;
  for (Integer I = 0, N = R->getBranchCount(); I < N; ++I) Widest = std::max(Widest, CostOfBranch(R->getBranches(I)));
  return Widest;
}

// An atom costs one step, a group one step more than its widest branch.
Int64 CostOfAtom(const Ref<IyAtom>& Atom) {
  Ref<IyRegExpr> R = Query<IyRegExpr>(Atom);
  return R ? Bounded(1 + CostOfBranches(R)) : 1;
}

// Nesting of the generating calls on this thread: the outermost call checks
// the cost of the whole generation before anything is written.
thread_local Integer GGenerationDepth = 0;

class TyGenerationScope {
 public:
  template <class TyCost>
  explicit TyGenerationScope(TyCost Cost) {
    if (GGenerationDepth == 0 && Cost() > MaxGenerationSteps)
      throw CySemanticErrorException(
          u"Cannot generate a sample value: the pattern asks for more than %d characters or repetitions.",
          {static_cast<Integer>(MaxGenerationSteps)});
    ++GGenerationDepth;
  }
  ~TyGenerationScope() { --GGenerationDepth; }
  TyGenerationScope(const TyGenerationScope&) = delete;
  TyGenerationScope& operator=(const TyGenerationScope&) = delete;
};

Ref<IyXMLPatternCharacterSet> SetOfOne(Char Ch) {
  Ref<IyXMLPatternCharacterSet> S = New<CyXMLPatternCharacterSet>();
  S->Add(Ch);
  return S;
}

void Complement(const Ref<IyXMLPatternCharacterSet>& S) { S->setIsPositive(!S->getIsPositive()); }

}  // namespace

// ---- Classes ----------------------------------------------------------------

void CyCharClass::Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) {
  WriteChar(BufferedOutputStream, Draw(Choice()));
}

const TyCharChoice& CyCharClass::Choice() {
  if (!_Choice) _Choice = std::make_shared<const TyCharChoice>(MakeChoice(getCharacterSet()));
  return *_Choice;
}

Ref<IyXMLPatternCharacterSet> CyCharGroup::getCharacterSet() {
  Ref<IyXMLPatternCharacterSet> S = _PosCharGroup ? _PosCharGroup->getCharacterSet() : New<CyXMLPatternCharacterSet>();
  if (!_IsPositive) Complement(S);
  if (_CharClassExpr) S->Substract(_CharClassExpr->getCharacterSet());
  return S;
}

Ref<IyXMLPatternCharacterSet> CyCatEsc::getCharacterSet() { return _CharProp->getCharacterSet(); }

Ref<IyXMLPatternCharacterSet> CyComplEsc::getCharacterSet() {
  Ref<IyXMLPatternCharacterSet> S = _CharProp->getCharacterSet();
  Complement(S);
  return S;
}

Ref<IyXMLPatternCharacterSet> CyMultiCharEsc::getCharacterSet() {
  return CyXMLPatternCharacterSets::CreateMultiCharEsc(_Ch);
}

Ref<IyXMLPatternCharacterSet> CyCharRange::getCharacterSet() {
  Ref<IyXMLPatternCharacterSet> S = New<CyXMLPatternCharacterSet>();
  Char Min = _Min->getChar(), Max = _Max->getChar();
  for (uint32_t C = Min; C <= Max; ++C) S->Add(static_cast<Char>(C));
  return S;
}

CyCharSet::CyCharSet() : _CharacterSet(New<CyXMLPatternCharacterSet>(true)) {}

bool CyCharSet::Intersect(const Ref<IyPiece>& Piece) {
  Ref<IyAtom> Atom = Piece ? Piece->getAtom() : nullptr;
  Ref<IyCharClass> Class = Query<IyCharClass>(Atom);
  if (!Class) return false;
  _CharacterSet->Intersect(Class->getCharacterSet());
  _Choice.reset();
  return true;
}

Ref<IyXMLPatternCharacterSet> CySingleChar::getCharacterSet() { return SetOfOne(getChar()); }

Char CySingleCharEsc::getChar() {
  switch (_Ch) {
    case u'n':
      return u'\n';
    case u'r':
      return u'\r';
    case u't':
      return u'\t';
    case u'\\':
    case u'|':
    case u'.':
    case u'?':
    case u'*':
    case u'+':
    case u'(':
    case u')':
    case u'{':
    case u'}':
    case u'-':
    case u'[':
    case u']':
    case u'^':
      return _Ch;
  }
  ShouldNeverHappen();
}

Ref<IyXMLPatternCharacterSet> CyWildcardEsc::getCharacterSet() {
  return CyXMLPatternCharacterSets::CreateWildcardEsc();
}

void CyNormalChar::Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) {
  WriteChar(BufferedOutputStream, _Ch);
}

// ---- Expressions, branches, pieces ---------------------------------------------

void CyRegExpr::Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) {
  TyGenerationScope Scope([this] { return CostOfBranches(Ref<IyRegExpr>(this)); });
  if (_Branches.empty()) return;
  _Branches[Random(getBranchCount())]->Generate(BufferedOutputStream);
}

String CyRegExpr::GenerateValue() {
  String Value;
  Ref<CyStringOutputStream> Output = New<CyStringOutputStream>(Value);
  Generate(Output);
  Output->Finish();
  return Value;
}

Ref<IyBranch> CyRegExpr::getBranches(Integer Index) {
  yAssert(Index >= 0 && Index < getBranchCount(), XMLPatternTreeUnit, XMLPatternTreeAssertLine1);
  return _Branches[Index];
}

void CyBranch::Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) {
  TyGenerationScope Scope([this] { return CostOfBranch(Ref<IyBranch>(this)); });
  for (const Ref<IyPiece>& P : _Pieces) P->Generate(BufferedOutputStream);
}

Ref<IyPiece> CyBranch::getPieces(Integer Index) {
  yAssert(Index >= 0 && Index < getPieceCount(), XMLPatternTreeUnit, AssertLine2);
  return _Pieces[Index];
}

void CyPiece::Generate(const Ref<IyBufferedOutputStream>& BufferedOutputStream) {
  TyGenerationScope Scope([this] { return CostOfPiece(Ref<IyPiece>(this)); });
  Integer Times = TimesOf(_Quantifier);
  if (Times == 0 || !_Atom) return;
  // A class's set does not change between draws, so a repeated class builds
  // it once and draws each character anew from it.
  if (auto* Class = dynamic_cast<CyCharClass*>(_Atom.get()); Class && Times > 1) {
    const TyCharChoice& Choice = Class->Choice();
    for (Integer I = 0; I < Times; ++I) WriteChar(BufferedOutputStream, Draw(Choice));
    return;
  }
  for (Integer I = 0; I < Times; ++I) _Atom->Generate(BufferedOutputStream);
}

// ---- Properties ----------------------------------------------------------------

Ref<IyXMLPatternCharacterSet> CyIsBlock::getCharacterSet() { return CyXMLPatternCharacterSets::CreateBlock(_Name); }

#define Y_PATTERN_CATEGORY_SET(Name, Create) \
  Ref<IyXMLPatternCharacterSet> Cy##Name::getCharacterSet() { return CyXMLPatternCharacterSets::Create(_PropertyID); }
Y_PATTERN_CATEGORY_SET(Letters, CreateCategoryLetter)
Y_PATTERN_CATEGORY_SET(Marks, CreateCategoryMark)
Y_PATTERN_CATEGORY_SET(Numbers, CreateCategoryNumber)
Y_PATTERN_CATEGORY_SET(Punctuation, CreateCategoryPunctuation)
Y_PATTERN_CATEGORY_SET(Separators, CreateCategorySeparator)
Y_PATTERN_CATEGORY_SET(Symbols, CreateCategorySymbol)
Y_PATTERN_CATEGORY_SET(Others, CreateCategoryOther)
#undef Y_PATTERN_CATEGORY_SET

Ref<IyXMLPatternCharacterSet> CyPosCharGroup::getCharacterSet() {
  Ref<IyXMLPatternCharacterSet> S = New<CyXMLPatternCharacterSet>();
  for (const Ref<IyCharGroupPart>& Part : _CharGroupParts) S->Join(Part->getCharacterSet());
  return S;
}

void CyQuantExact::AddValue(const Char* P, Integer Count) { _Value = yString::ToInteger(P, Count); }

Integer CyQuantity::getMin() { return _Min ? _Min->getValue() : 0; }

Integer CyQuantity::getMax() { return _Max ? _Max->getValue() : -1; }
