// The parser of XML Schema patterns: one pass by recursive descent, one
// operation per production of the regular-expression grammar of XML Schema
// Datatypes, building the pattern tree (XMLPatternTree_y.h). Beside the tree it
// records a token type for every character it reads (for colouring).
//
// Characters are UTF-16 code units; a character outside the BMP is two
// atoms. Every consumed character passes through MATCH. A text that breaks
// the grammar raises CySyntaxErrorException with the rest of the text from
// the failing character, or CyUnexpectedEndException at the end of the text;
// a counted quantifier whose minimum exceeds its maximum raises
// CySemanticErrorException. Unknown block names and unsupported categories
// are accepted here and fail when their set is built.
//
// Two limits keep any text, however hostile, from ending the process: groups
// and subtracted classes may nest at most MaxPatternNesting deep (deeper
// raises CySemanticErrorException), and a quantity that does not fit a
// 32-bit signed integer is a syntax error at its first digit.
//
// Recursive descent, one operation per production of the grammar of XML Schema
// Datatypes, one pass, at most two characters of look-ahead.
#pragma once

#include <vector>

#include "System/Exceptions_y.h"
#include "XMLSyntax/XMLPatternTree_y.h"

constexpr Integer MaxPatternNesting = 256;

enum TyXMLPatternTokenType : uint8_t {
  ptBranch,                  // "|"
  ptCharacterClass,          // "[", "]" and literal characters inside a class
  ptCharacterClassOperator,  // the "^" of a negation, the "-" of a range or subtraction
  ptEscapedCharacter,        // a single-character escape such as \n
  ptGroup,                   // "(" and ")"
  ptLiteralCharacter,        // a normal character outside a class
  ptRepetition,              // "*", "+", "?" and every character of {n,m}
  ptShorthand,               // a multi-character escape such as \d
  ptUnicodeCharacterClass,   // every character of \p{...} and \P{...}
  ptWildcard,                // "."
  ptEOF                      // the end of the text
};

using TyXMLPatternTokenTypes = std::vector<TyXMLPatternTokenType>;

struct IyXMLPatternParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A7404634-E9C5-42AF-8471-BBEDE15D3747}");
  // Parses the whole text and returns a new tree; a second call starts again.
  virtual Ref<IyRegExpr> Parse() = 0;
  // After a successful parse one entry per character of the text; after a
  // failure the entries before the failing character, the rest ptBranch.
  virtual TyXMLPatternTokenTypes getTokenTypes() = 0;
};
Y_REGISTER_INTERFACE(IyXMLPatternParser);

class CyXMLPatternParser : public CyObject, public virtual IyXMLPatternParser {
 public:
  explicit CyXMLPatternParser(StringView Pattern);

  Ref<IyRegExpr> Parse() override;
  TyXMLPatternTokenTypes getTokenTypes() override { return _TokenTypes; }
  // The 1-based position of the character read next; after a failure that of
  // the failing character (the length plus one at the end of the text).
  Integer getCurrentPosition() const { return _P + 1; }

 protected:
  // The productions; each reads from the current position and returns the
  // node it built.
  virtual Ref<IyRegExpr> RegExp();
  virtual Ref<IyBranch> Branch();
  virtual Ref<IyPiece> Piece();
  virtual Ref<IyQuantifier> Quantifier();
  virtual Ref<IyQuantity> Quantity();
  virtual Ref<IyQuantExact> QuantExact();
  virtual Ref<IyAtom> Atom();
  virtual Ref<IyNormalChar> NormalChar();
  virtual Ref<IyCharClass> CharClass();
  virtual Ref<IyCharClassExpr> CharClassExpr();
  virtual Ref<IyCharGroup> CharGroup();
  virtual Ref<IyPosCharGroup> PosCharGroup();
  virtual Ref<IyCharGroupPart> CharGroupPart();
  virtual Ref<IySingleChar> SingleChar();
  virtual Ref<IySingleCharNoEsc> SingleCharNoEsc();
  virtual Ref<IyCharClassEsc> CharClassEsc();
  virtual Ref<IySingleCharEsc> SingleCharEsc();
  virtual Ref<IyCatEsc> CatEsc();
  virtual Ref<IyComplEsc> ComplEsc();
  virtual Ref<IyCharProp> CharProp();
  virtual Ref<IyIsCategory> IsCategory();
  virtual Ref<IyLetters> Letters();
  virtual Ref<IyMarks> Marks();
  virtual Ref<IyNumbers> Numbers();
  virtual Ref<IyPunctuation> Punctuation();
  virtual Ref<IySeparators> Separators();
  virtual Ref<IySymbols> Symbols();
  virtual Ref<IyOthers> Others();
  virtual Ref<IyIsBlock> IsBlock();
  virtual Ref<IyMultiCharEsc> MultiCharEsc();
  virtual Ref<IyWildcardEsc> WildcardEsc();

  [[noreturn]] virtual void RAISE_SEMANTIC_ERROR_EXCEPTION(StringView Error);
  // CyUnexpectedEndException at the end of the text, else
  // CySyntaxErrorException with the rest of the text.
  [[noreturn]] virtual void RAISE_SYNTAX_ERROR_EXCEPTION();
  // Consumes Ch, recording TokenType; any other character is a syntax error.
  virtual void MATCH(Char Ch, TyXMLPatternTokenType TokenType);

 private:
  // RAISE_SYNTAX_ERROR_EXCEPTION for a caller that cannot go on; an
  // override that returns ends the process.
  [[noreturn]] void SyntaxError() {
    RAISE_SYNTAX_ERROR_EXCEPTION();
    ShouldNeverHappen();
  }
  bool AtEnd() const { return _P >= static_cast<Integer>(_Pattern.size()); }
  // The character at the position; only read when not AtEnd.
  Char Current() const { return _Pattern[_P]; }
  // The character after it: HasNext tells whether there is one.
  bool HasNext() const { return _P + 1 < static_cast<Integer>(_Pattern.size()); }
  Char Next() const { return _Pattern[_P + 1]; }
  bool CurrentIs(Char Ch) const { return !AtEnd() && Current() == Ch; }
  // \p{...} or \P{...}, by Letter.
  template <class TyNode>
  Ref<TyNode> PropertyEscape(Char Letter);
  // The category production: Capital, then one of Seconds or "}".
  template <class TyNode>
  Ref<TyNode> Category(Char Capital, const char16_t* Seconds);
  // Nesting of groups and subtracted classes.
  void Enter();
  void Leave() { --_Depth; }

  String _Pattern;
  Integer _P = 0;
  TyXMLPatternTokenTypes _TokenTypes;
  Integer _TokenTypesIndex = 0;
  Integer _Depth = 0;
};
