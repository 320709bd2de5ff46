#include "XMLSyntax/XMLPatternParser_y.h"

#include "XMLSyntax/XMLPatternErrors_y.h"

namespace {

bool IsOneOf(Char Ch, const char16_t* Set) {
  for (; *Set; ++Set)
    if (*Set == Ch) return true;
  return false;
}

bool IsDigit(Char Ch) { return Ch >= u'0' && Ch <= u'9'; }

// The letters of the single-character escapes.
bool IsSingleCharEscLetter(Char Ch) { return IsOneOf(Ch, u"nrt\\|.?*+(){}-[]^"); }

// The letters after a backslash that begin a class escape.
bool IsClassEscLetter(Char Ch) { return IsOneOf(Ch, u"CDIPSWcdipsw"); }

bool IsMultiCharEscLetter(Char Ch) { return IsOneOf(Ch, u"CDISWcdisw"); }

bool IsBlockNameChar(Char Ch) {
  return (Ch >= u'A' && Ch <= u'Z') || (Ch >= u'a' && Ch <= u'z') || IsDigit(Ch) || Ch == u'-';
}

}  // namespace

CyXMLPatternParser::CyXMLPatternParser(StringView Pattern)
    : _Pattern(Pattern), _TokenTypes(Pattern.size() + 1, ptBranch) {}

Ref<IyRegExpr> CyXMLPatternParser::Parse() {
  _P = 0;
  _Depth = 0;
  _TokenTypesIndex = 0;
  _TokenTypes.assign(_Pattern.size() + 1, ptBranch);
  Ref<IyRegExpr> Result = RegExp();
  // The end of the text must follow; it is recorded and dropped again.
  if (!AtEnd()) RAISE_SYNTAX_ERROR_EXCEPTION();
  _TokenTypes[_TokenTypesIndex++] = ptEOF;
  _TokenTypes.resize(_Pattern.size());
  return Result;
}

void CyXMLPatternParser::MATCH(Char Ch, TyXMLPatternTokenType TokenType) {
  if (!CurrentIs(Ch)) RAISE_SYNTAX_ERROR_EXCEPTION();
  _TokenTypes[_TokenTypesIndex++] = TokenType;
  ++_P;
}

void CyXMLPatternParser::RAISE_SEMANTIC_ERROR_EXCEPTION(StringView Error) { throw CySemanticErrorException(Error); }

void CyXMLPatternParser::RAISE_SYNTAX_ERROR_EXCEPTION() {
  if (AtEnd()) throw CyUnexpectedEndException();
  throw CySyntaxErrorException(u"%s", {StringView(_Pattern).substr(_P)});
}

void CyXMLPatternParser::Enter() {
  if (++_Depth > MaxPatternNesting)
    throw CySemanticErrorException(u"Invalid pattern. Groups and character classes nest deeper than %d levels.",
                                   {MaxPatternNesting});
}

Ref<IyRegExpr> CyXMLPatternParser::RegExp() {
  Ref<IyRegExpr> R = New<CyRegExpr>();
  R->AddBranch(Branch());
  while (CurrentIs(u'|')) {
    MATCH(u'|', ptBranch);
    R->AddBranch(Branch());
  }
  return R;
}

Ref<IyBranch> CyXMLPatternParser::Branch() {
  Ref<IyBranch> B = New<CyBranch>();
  while (!AtEnd() && !IsOneOf(Current(), u")*+?]{|}")) B->AddPiece(Piece());
  return B;
}

Ref<IyPiece> CyXMLPatternParser::Piece() {
  Ref<IyPiece> P = New<CyPiece>();
  P->AddAtom(Atom());
  if (!AtEnd() && IsOneOf(Current(), u"*+?{")) P->AddQuantifier(Quantifier());
  return P;
}

Ref<IyQuantifier> CyXMLPatternParser::Quantifier() {
  if (CurrentIs(u'*')) {
    MATCH(u'*', ptRepetition);
    return New<CyZeroOrMore>();
  }
  if (CurrentIs(u'+')) {
    MATCH(u'+', ptRepetition);
    return New<CyOneOrMore>();
  }
  if (CurrentIs(u'?')) {
    MATCH(u'?', ptRepetition);
    return New<CyOptional>();
  }
  MATCH(u'{', ptRepetition);
  Ref<IyQuantity> Q = Quantity();
  MATCH(u'}', ptRepetition);
  return Q;
}

Ref<IyQuantity> CyXMLPatternParser::Quantity() {
  Ref<IyQuantity> Q = New<CyQuantity>();
  Ref<IyQuantExact> Min = QuantExact();
  Q->AddMin(Min);
  if (CurrentIs(u',')) {
    MATCH(u',', ptRepetition);
    if (!AtEnd() && IsDigit(Current())) {
      Ref<IyQuantExact> Max = QuantExact();
      Q->AddMax(Max);
      if (Min->getValue() > Max->getValue())
        RAISE_SEMANTIC_ERROR_EXCEPTION(u"Invalid quantifier. A min quantity must be <= a max quantity.");
    } else {
      Ref<IyQuantExact> Unbounded = New<CyQuantExact>();
      Unbounded->AddValue(-1);
      Q->AddMax(Unbounded);
    }
  }
  return Q;
}

Ref<IyQuantExact> CyXMLPatternParser::QuantExact() {
  if (AtEnd() || !IsDigit(Current())) RAISE_SYNTAX_ERROR_EXCEPTION();
  Integer Start = _P;
  while (!AtEnd() && IsDigit(Current())) MATCH(Current(), ptRepetition);
  Ref<IyQuantExact> X = New<CyQuantExact>();
  try {
    X->AddValue(_Pattern.data() + Start, _P - Start);
  } catch (const EConvertError&) {
    // Too large for a 32-bit count: an error of the pattern at the number.
    _P = Start;
    RAISE_SYNTAX_ERROR_EXCEPTION();
  }
  return X;
}

Ref<IyAtom> CyXMLPatternParser::Atom() {
  if (CurrentIs(u'(')) {
    Enter();
    MATCH(u'(', ptGroup);
    Ref<IyRegExpr> R = RegExp();
    MATCH(u')', ptGroup);
    Leave();
    return R;
  }
  if (!AtEnd() && IsOneOf(Current(), u".[\\")) return CharClass();
  return NormalChar();
}

Ref<IyNormalChar> CyXMLPatternParser::NormalChar() {
  if (AtEnd() || IsOneOf(Current(), u"()*+.?[\\]{|}")) RAISE_SYNTAX_ERROR_EXCEPTION();
  Ref<IyNormalChar> N = New<CyNormalChar>();
  N->AddChar(Current());
  MATCH(Current(), ptLiteralCharacter);
  return N;
}

Ref<IyCharClass> CyXMLPatternParser::CharClass() {
  if (CurrentIs(u'.')) return WildcardEsc();
  if (CurrentIs(u'[')) return CharClassExpr();
  if (CurrentIs(u'\\') && HasNext()) {
    if (IsSingleCharEscLetter(Next())) return SingleCharEsc();
    if (IsClassEscLetter(Next())) return CharClassEsc();
  }
  SyntaxError();
}

Ref<IyCharClassExpr> CyXMLPatternParser::CharClassExpr() {
  Enter();
  MATCH(u'[', ptCharacterClass);
  Ref<IyCharGroup> G = CharGroup();
  MATCH(u']', ptCharacterClass);
  Leave();
  return G;
}

Ref<IyCharGroup> CyXMLPatternParser::CharGroup() {
  Ref<IyCharGroup> G = New<CyCharGroup>();
  G->setIsPositive(true);
  if (CurrentIs(u'^')) {
    G->setIsPositive(false);
    MATCH(u'^', ptCharacterClassOperator);
  }
  G->AddPosCharGroup(PosCharGroup());
  if (CurrentIs(u'-')) {
    MATCH(u'-', ptCharacterClassOperator);
    G->AddCharClassExpr(CharClassExpr());
  }
  return G;
}

Ref<IyPosCharGroup> CyXMLPatternParser::PosCharGroup() {
  Ref<IyPosCharGroup> G = New<CyPosCharGroup>();
  G->AddCharGroupPart(CharGroupPart());
  while (!AtEnd() && Current() != u'[' && Current() != u']' && !(Current() == u'-' && HasNext() && Next() == u'['))
    G->AddCharGroupPart(CharGroupPart());
  return G;
}

Ref<IyCharGroupPart> CyXMLPatternParser::CharGroupPart() {
  Ref<IyCharRange> Range = New<CyCharRange>();
  if (CurrentIs(u'\\')) {
    if (HasNext() && IsSingleCharEscLetter(Next())) {
      Range->AddMin(SingleCharEsc());
    } else if (HasNext() && IsClassEscLetter(Next())) {
      return CharClassEsc();
    } else {
      RAISE_SYNTAX_ERROR_EXCEPTION();
    }
  } else {
    Range->AddMin(SingleCharNoEsc());
  }
  // A "-" before "[" is left for the subtraction, one before "]" becomes a
  // part of its own.
  if (CurrentIs(u'-') && !(HasNext() && (Next() == u'[' || Next() == u']'))) {
    MATCH(u'-', ptCharacterClassOperator);
    Range->AddMax(SingleChar());
  }
  return Range;
}

Ref<IySingleChar> CyXMLPatternParser::SingleChar() {
  if (CurrentIs(u'\\')) return SingleCharEsc();
  return SingleCharNoEsc();
}

Ref<IySingleCharNoEsc> CyXMLPatternParser::SingleCharNoEsc() {
  if (AtEnd() || IsOneOf(Current(), u"[\\]")) RAISE_SYNTAX_ERROR_EXCEPTION();
  Ref<IySingleCharNoEsc> S = New<CySingleCharNoEsc>();
  S->AddChar(Current());
  MATCH(Current(), ptCharacterClass);
  return S;
}

Ref<IyCharClassEsc> CyXMLPatternParser::CharClassEsc() {
  if (CurrentIs(u'\\') && HasNext()) {
    if (IsMultiCharEscLetter(Next())) return MultiCharEsc();
    if (Next() == u'P') return ComplEsc();
    if (Next() == u'p') return CatEsc();
  }
  SyntaxError();
}

Ref<IySingleCharEsc> CyXMLPatternParser::SingleCharEsc() {
  MATCH(u'\\', ptEscapedCharacter);
  if (AtEnd() || !IsSingleCharEscLetter(Current())) RAISE_SYNTAX_ERROR_EXCEPTION();
  Ref<IySingleCharEsc> E = New<CySingleCharEsc>();
  E->AddChar(Current());
  MATCH(Current(), ptEscapedCharacter);
  return E;
}

template <class TyNode>
Ref<TyNode> CyXMLPatternParser::PropertyEscape(Char Letter) {
  Ref<TyNode> E = New<TyNode>();
  MATCH(u'\\', ptUnicodeCharacterClass);
  MATCH(Letter, ptUnicodeCharacterClass);
  MATCH(u'{', ptUnicodeCharacterClass);
  E->AddCharProp(CharProp());
  MATCH(u'}', ptUnicodeCharacterClass);
  return E;
}

Ref<IyCatEsc> CyXMLPatternParser::CatEsc() { return PropertyEscape<CyCatEsc>(u'p'); }

Ref<IyComplEsc> CyXMLPatternParser::ComplEsc() { return PropertyEscape<CyComplEsc>(u'P'); }

Ref<IyCharProp> CyXMLPatternParser::CharProp() {
  if (!AtEnd() && IsOneOf(Current(), u"CLMNPSZ")) return IsCategory();
  if (CurrentIs(u'I')) return IsBlock();
  SyntaxError();
}

Ref<IyIsCategory> CyXMLPatternParser::IsCategory() {
  switch (AtEnd() ? 0 : Current()) {
    case u'C':
      return Others();
    case u'L':
      return Letters();
    case u'M':
      return Marks();
    case u'N':
      return Numbers();
    case u'P':
      return Punctuation();
    case u'S':
      return Symbols();
    case u'Z':
      return Separators();
  }
  SyntaxError();
}

template <class TyNode>
Ref<TyNode> CyXMLPatternParser::Category(Char Capital, const char16_t* Seconds) {
  Ref<TyNode> Node = New<TyNode>();
  MATCH(Capital, ptUnicodeCharacterClass);
  if (!AtEnd() && IsOneOf(Current(), Seconds)) {
    Node->AddPropertyID(Current());
    MATCH(Current(), ptUnicodeCharacterClass);
  } else if (CurrentIs(u'}')) {
    Node->AddPropertyID(0);
  } else {
    RAISE_SYNTAX_ERROR_EXCEPTION();
  }
  return Node;
}

Ref<IyLetters> CyXMLPatternParser::Letters() { return Category<CyLetters>(u'L', u"lmotu"); }
Ref<IyMarks> CyXMLPatternParser::Marks() { return Category<CyMarks>(u'M', u"cen"); }
Ref<IyNumbers> CyXMLPatternParser::Numbers() { return Category<CyNumbers>(u'N', u"dlo"); }
Ref<IyPunctuation> CyXMLPatternParser::Punctuation() { return Category<CyPunctuation>(u'P', u"cdefios"); }
Ref<IySeparators> CyXMLPatternParser::Separators() { return Category<CySeparators>(u'Z', u"lps"); }
Ref<IySymbols> CyXMLPatternParser::Symbols() { return Category<CySymbols>(u'S', u"ckmo"); }
Ref<IyOthers> CyXMLPatternParser::Others() { return Category<CyOthers>(u'C', u"cfno"); }

Ref<IyIsBlock> CyXMLPatternParser::IsBlock() {
  MATCH(u'I', ptUnicodeCharacterClass);
  MATCH(u's', ptUnicodeCharacterClass);
  if (AtEnd() || !IsBlockNameChar(Current())) RAISE_SYNTAX_ERROR_EXCEPTION();
  Integer Start = _P;
  while (!AtEnd() && IsBlockNameChar(Current())) MATCH(Current(), ptUnicodeCharacterClass);
  Ref<IyIsBlock> B = New<CyIsBlock>();
  B->AddName(_Pattern.data() + Start, _P - Start);
  return B;
}

Ref<IyMultiCharEsc> CyXMLPatternParser::MultiCharEsc() {
  MATCH(u'\\', ptShorthand);
  if (AtEnd() || !IsMultiCharEscLetter(Current())) RAISE_SYNTAX_ERROR_EXCEPTION();
  Ref<IyMultiCharEsc> E = New<CyMultiCharEsc>();
  E->AddChar(Current());
  MATCH(Current(), ptShorthand);
  return E;
}

Ref<IyWildcardEsc> CyXMLPatternParser::WildcardEsc() {
  Ref<IyWildcardEsc> W = New<CyWildcardEsc>();
  MATCH(u'.', ptWildcard);
  return W;
}
