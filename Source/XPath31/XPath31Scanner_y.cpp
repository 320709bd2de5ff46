/*
 * Turns XPath text, or an attribute value template with XPath inside it, into tokens, one per call
 * of ScanXPath31, which resumes at the offset it is given. The first character selects the kind of
 * token, and helpers then move a shared read position over names, numbers, strings and comments.
 * Some choices depend on earlier calls: the last two tokens are remembered, and a brace counter
 * separates literal template text from enclosed expressions, so a text has to be scanned front to
 * back without skipping or repeating a token. Malformed input raises XPath31ScannerException with
 * a message and a 0-based range in the text.
 */
#include "XPath31/XPath31Scanner_y.h"

#include "System/Format_y.h"
#include "XML/XMLCharacterSet_y.h"

namespace {
constexpr StringView MsgInvalidCharacterIn = u"Invalid character \"%s\" in %s.";
constexpr StringView MsgInvalidCharacter = u"Invalid character \"%s\".";
constexpr StringView MsgInvalidToken = u"Invalid %s \"%s\".";
constexpr StringView MsgUnterminated = u"Unterminated %s.";

// S holds no NUL, so the comparison stops at the text's terminating NUL.
inline bool At(const Char* P, StringView S) noexcept {
  for (size_t I = 0; I < S.size(); ++I)
    if (P[I] != S[I]) return false;
  return true;
}

inline bool IsDigit(Char Ch) noexcept { return Ch >= u'0' && Ch <= u'9'; }
// XML counts the colon as a name character. Leaving it out here lets ScanName treat the colon of
// "a:b" itself and keeps "child::a" from being read as one name.
inline bool IsNCNameStart(Char Ch) noexcept { return Ch != u':' && CyXML105th::IsNameStartChar(Ch); }
inline bool IsNCNameChar(Char Ch) noexcept { return Ch != u':' && CyXML105th::IsNameChar(Ch); }

// The length of the string delimiter at P ('"' forms when Double, "'" forms
// otherwise), 0 when there is none.
inline size_t DelimiterAt(const Char* P, bool Double) noexcept {
  if (Double) {
    if (*P == u'"') return 1;
    if (*P == u'&') {
      if (At(P, u"&quot;")) return 6;
      if (At(P, u"&#34;")) return 5;
    }
  } else {
    if (*P == u'\'') return 1;
    if (*P == u'&') {
      if (At(P, u"&apos;")) return 6;
      if (At(P, u"&#39;")) return 5;
    }
  }
  return 0;
}
}  // namespace

// _AVT is 0 for a plain expression. For a template it starts at 1, so the first scan returns
// literal text even if that is empty: "{a}" yields an empty X_AVT before the brace. The pointers
// refer into _Text, which must stay unchanged while they are in use.
CyXPath31Scanner::CyXPath31Scanner(String Text, bool AVT) : _Text(std::move(Text)), _AVT(AVT ? 1 : 0) {
  _Begin = _Text.c_str();
  _End = _Begin + _Text.size();
  _PStart = _Begin;
}

// On return PHead is the token's start and POffset the place after its end: for " ab" scanned from
// 0 they become 1 and 3. Both are written only at the end, so an exception leaves them and _Last
// as they were.
TyXPath31Token CyXPath31Scanner::ScanXPath31(Integer& PHead, Integer& POffset) {
  P_t P = _Begin + POffset;
  P_t Head = _Begin + PHead;
  TyXPath31Token Token;
  // 1 means literal text is due, 2 that it has just been read, 3 or more that the scan is inside
  // an enclosed expression. In "a{b}c" the text "a" sets 2, the opening brace makes 3, and the
  // closing brace goes to 2 and at once to 1, so "c" is literal text again.
  if (_AVT == 1) {
    _PStart = P;
    ScanAVT(P);
    Token = X_AVT;
  } else {
    ScanOptionalCommentAndWhitespace(P);
    _PStart = P;
    Head = P;
    const Char Ch = *P;
    switch (Ch) {
      case 0:
        // A NUL is the end only at the text's real length; one embedded earlier is rejected.
        if (!AtEnd(P)) ERROR_INVALID_CHARACTER(P, {});
        Token = X_EOF;
        break;
      case u'!':
        // The longer operator is tried first, here and below. Reading P[1] stays within the text
        // because P[0] is not the terminating NUL.
        if (P[1] == u'=') P += 2, Token = X_NotEqual;
        else ++P, Token = X_Bang;
        break;
      case u'"':
        ++P;
        ScanDoubleQuotedString(P);
        Token = X_StringLiteral;
        break;
      case u'\'':
        ++P;
        ScanSingleQuotedString(P);
        Token = X_StringLiteral;
        break;
      case u'#':
        ++P, Token = X_Hash;
        break;
      case u'$':
        ++P, Token = X_Dollar;
        break;
      case u'&':
        // Quotes and angle brackets are also accepted in their escaped XML forms, so "&lt;=" gives
        // X_LtEqual and "&lt;&lt;" gives X_LtLt.
        if (At(P, u"&quot;")) P += 6, ScanDoubleQuotedString(P), Token = X_StringLiteral;
        else if (At(P, u"&#34;")) P += 5, ScanDoubleQuotedString(P), Token = X_StringLiteral;
        else if (At(P, u"&apos;")) P += 6, ScanSingleQuotedString(P), Token = X_StringLiteral;
        else if (At(P, u"&#39;")) P += 5, ScanSingleQuotedString(P), Token = X_StringLiteral;
        else if (At(P, u"&lt;")) {
          P += 4;
          if (*P == u'=') ++P, Token = X_LtEqual;
          else if (At(P, u"&lt;")) P += 4, Token = X_LtLt;
          else Token = X_Lt;
        } else if (At(P, u"&gt;")) {
          P += 4;
          if (*P == u'=') ++P, Token = X_GtEqual;
          else if (At(P, u"&gt;")) P += 4, Token = X_GtGt;
          else Token = X_Gt;
        } else {
          ERROR_INVALID_CHARACTER(P, {});
        }
        break;
      case u'(':
        ++P, Token = X_LParenthesis;
        break;
      case u')':
        ++P, Token = X_RParenthesis;
        break;
      case u'*':
        if (P[1] == u':') {
          P += 2;
          ScanMandatoryNCName(P, u"EQName");
          Token = X_AsteriskColonNCName;
        } else {
          ++P, Token = X_Asterisk;
        }
        break;
      case u'+':
        ++P, Token = X_Plus;
        break;
      case u',':
        ++P, Token = X_Comma;
        break;
      case u'-':
        ++P, Token = X_Minus;
        break;
      case u'.':
        if (P[1] == u'.') P += 2, Token = X_DotDot;
        else if (IsDigit(P[1])) ScanMandatoryNumeric(P), Token = X_NumericLiteral;
        else ++P, Token = X_Dot;
        break;
      case u'/':
        if (P[1] == u'/') P += 2, Token = X_SlashSlash;
        else ++P, Token = X_Slash;
        break;
      case u'0':
      case u'1':
      case u'2':
      case u'3':
      case u'4':
      case u'5':
      case u'6':
      case u'7':
      case u'8':
      case u'9': {
        // After "#" or "?" only digits belong to the number, as in "f#2"; a following point or
        // exponent is left for the next token.
        const TyXPath31Token Previous = this->Previous(1).Token;
        if (Previous == X_Hash || Previous == X_QMark) ScanMandatoryInteger(P), Token = X_IntegerLiteral;
        else ScanMandatoryNumeric(P), Token = X_NumericLiteral;
        break;
      }
      case u':':
        if (P[1] == u':') P += 2, Token = X_ColonColon;
        else if (P[1] == u'=') P += 2, Token = X_ColonEqual;
        else ++P, Token = X_Colon;
        break;
      case u'<':
        if (P[1] == u'<') P += 2, Token = X_LtLt;
        else if (P[1] == u'=') P += 2, Token = X_LtEqual;
        else ++P, Token = X_Lt;
        break;
      case u'=':
        if (P[1] == u'>') P += 2, Token = X_Arrow;
        else ++P, Token = X_Equal;
        break;
      case u'>':
        if (P[1] == u'=') P += 2, Token = X_GtEqual;
        else if (P[1] == u'>') P += 2, Token = X_GtGt;
        else ++P, Token = X_Gt;
        break;
      case u'?':
        ++P, Token = X_QMark;
        break;
      case u'@':
        ++P, Token = X_At;
        break;
      case u'[':
        ++P, Token = X_LSquareBracket;
        break;
      case u']':
        ++P, Token = X_RSquareBracket;
        break;
      case u'{':
        ++P, Token = X_LCurlyBracket;
        // Nested braces are counted too: "{map{1:2}}" runs through 3, 4, 3 and then 1. Braces
        // inside strings, comments and "Q{...}" are consumed by their own scans and must not reach
        // this counter.
        if (_AVT != 0) ++_AVT;
        break;
      case u'}':
        ++P, Token = X_RCurlyBracket;
        if (_AVT != 0) {
          --_AVT;
          // The brace that opened the enclosed expression: literal text is due.
          if (_AVT == 2) --_AVT;
        }
        break;
      case u'|':
        if (P[1] == u'|') P += 2, Token = X_VBarVBar;
        else ++P, Token = X_VBar;
        break;
      case u'Q':
        if (P[1] == u'{') {
          P += 2;
          while (*P != u'}') {
            if (AtEnd(P)) ERROR_UNTERMINATED_TOKEN(P, u"BracedURILiteral");
            ++P;
          }
          ++P;
          if (*P == u'*') {
            ++P, Token = X_BracedURILiteralAsterisk;
          } else {
            ScanMandatoryNCName(P, u"URIQualifiedName");
            Token = X_EQName;
          }
          break;
        }
        Token = ScanName(P);
        break;
      default:
        Token = ScanName(P);
        break;
    }
  }
  // ScanName and the digit case look back at these two entries, so they shift only after the new
  // token is complete.
  _Last[1] = _Last[0];
  _Last[0] = {Token, Integer(Head - _Begin), Integer(P - _Begin)};
  PHead = Integer(Head - _Begin);
  POffset = Integer(P - _Begin);
  return Token;
}

// Keywords are not told apart here: "return" comes out as X_EQName like any other name.
TyXPath31Token CyXPath31Scanner::ScanName(P_t& P) {
  if (!IsNCNameStart(*P)) ERROR_INVALID_CHARACTER(P, {});
  ++P;
  while (IsNCNameChar(*P)) ++P;
  const TyXPath31Token Last = Previous(1).Token;
  if (Last == X_QMark) return X_NCName;
  // The argument in "processing-instruction(a" must be a plain NCName, which takes the two
  // previous tokens and the name's text to recognize.
  if (Last == X_LParenthesis && Previous(2).Token == X_EQName) {
    const TyScanned& Name = Previous(2);
    if (StringView(_Begin + Name.Head, size_t(Name.Tail - Name.Head)) == u"processing-instruction") return X_NCName;
  }
  if (*P == u':') {
    if (P[1] == u'*') {
      P += 2;
      return X_NCNameColonAsterisk;
    }
    // The colon is taken only if a local name follows directly. For "child::a" the token ends
    // after "child", and "::" becomes the next one.
    if (IsNCNameStart(P[1])) {
      P += 2;
      while (IsNCNameChar(*P)) ++P;
    }
  }
  return X_EQName;
}

bool CyXPath31Scanner::ScanOptionalCommentAndWhitespace(P_t& P) {
  const P_t Start = P;
  // Most tokens follow a single blank or nothing at all.
  if (*P == u' ') ++P;
  if (*P != u'(' && !CyXML105th::IsWhitespaceChar(*P)) return P != Start;
  // Comments and blanks may alternate; a "(" that opens no comment stops the loop and is left as a
  // token.
  while (*P != 0)
    if (!ScanOptionalComment(P) && !ScanOptionalWhitespace(P)) break;
  return P != Start;
}

bool CyXPath31Scanner::ScanOptionalComment(P_t& P) {
  if (P[0] != u'(' || P[1] != u':') return false;
  // Comments nest; the depth is counted, not recursed, so no nesting depth
  // can exhaust the stack.
  _PStart = P;
  // Both characters are skipped together, so the colon of "(:)" cannot also serve as the start of
  // the closing mark.
  P += 2;
  size_t Depth = 1;
  while (Depth > 0) {
    if (P[0] == u'(' && P[1] == u':') {
      // An unterminated comment is reported from the comment opened last.
      _PStart = P;
      P += 2;
      ++Depth;
    } else if (P[0] == u':' && P[1] == u')') {
      P += 2;
      --Depth;
    } else if (AtEnd(P)) {
      ERROR_UNTERMINATED_TOKEN(P, u"comment");
    } else if (!CyXML105th::IsChar(*P)) {
      ERROR_INVALID_CHARACTER(P, u"comment");
    } else {
      ++P;
    }
  }
  return true;
}

bool CyXPath31Scanner::ScanOptionalWhitespace(P_t& P) {
  const P_t Start = P;
  while (CyXML105th::IsWhitespaceChar(*P)) ++P;
  return P != Start;
}

void CyXPath31Scanner::ScanMandatoryNCName(P_t& P, StringView TokenName) {
  if (AtEnd(P)) ERROR_UNTERMINATED_TOKEN(P, TokenName);
  if (!ScanOptionalNCName(P)) ERROR_INVALID_CHARACTER(P, TokenName);
}

bool CyXPath31Scanner::ScanOptionalNCName(P_t& P) {
  if (!IsNCNameStart(*P)) return false;
  ++P;
  while (IsNCNameChar(*P)) ++P;
  return true;
}

void CyXPath31Scanner::ScanMandatoryInteger(P_t& P) { ScanMandatoryNumericDigits(P, u"integer"); }

// Accepts forms such as "5", "5.", ".5" and "5.2e-3"; digits may be missing after the point only
// if some stand before it.
void CyXPath31Scanner::ScanMandatoryNumeric(P_t& P) {
  if (*P == u'.') {
    ++P;
    ScanMandatoryNumericDigits(P, u"number");
  } else {
    ScanMandatoryNumericDigits(P, u"number");
    if (*P == u'.') {
      ++P;
      ScanOptionalNumericDigits(P);
    }
  }
  ScanOptionalNumericExponent(P);
}

void CyXPath31Scanner::ScanMandatoryNumericDigits(P_t& P, StringView TokenName) {
  if (!ScanOptionalNumericDigits(P)) ERROR_INVALID_TOKEN(P, TokenName);
}

bool CyXPath31Scanner::ScanOptionalNumericDigits(P_t& P) {
  const P_t Start = P;
  while (IsDigit(*P)) ++P;
  return P != Start;
}

void CyXPath31Scanner::ScanOptionalNumericExponent(P_t& P) {
  if (*P != u'e' && *P != u'E') return;
  ++P;
  if (*P == u'+' || *P == u'-') ++P;
  // Once "e" is read, digits must follow: "1e+" raises an error that quotes "1e+" as an invalid
  // number.
  ScanMandatoryNumericDigits(P, u"number");
}

// Expects P just after the opening delimiter and leaves it after the closing one. Plain and
// escaped forms of the same quote are interchangeable, so a string opened by a plain quote may be
// closed by "&quot;".
void CyXPath31Scanner::ScanQuoted(P_t& P, bool Double) {
  const Char Quote = Double ? u'"' : u'\'';
  for (;;) {
    // Plain content up to the next possible delimiter.
    while (*P != Quote && *P != u'&' && *P != 0) ++P;
    if (AtEnd(P)) ERROR_UNTERMINATED_TOKEN(P, u"string");
    if (const size_t Length = DelimiterAt(P, Double)) {
      P += Length;
      // A delimiter directly followed by another is an escaped delimiter.
      if (const size_t Second = DelimiterAt(P, Double)) {
        P += Second;
        continue;
      }
      return;
    }
    // An "&" that starts no matching delimiter, or an embedded NUL, is ordinary content.
    ++P;
  }
}

void CyXPath31Scanner::ScanDoubleQuotedString(P_t& P) { ScanQuoted(P, true); }
void CyXPath31Scanner::ScanSingleQuotedString(P_t& P) { ScanQuoted(P, false); }

// Doubled braces are literal text and stay doubled in the token: "a{{b{c}" gives the text "a{{b"
// and stops at the single opening brace. A single closing brace is an error here.
void CyXPath31Scanner::ScanAVT(P_t& P) {
  // Stops at the text's end and at an embedded NUL, which the next scan
  // reports as an invalid character.
  for (;;) {
    const Char Ch = *P;
    if (Ch == 0) break;
    if (Ch == u'{') {
      if (P[1] != u'{') break;
      P += 2;
    } else if (Ch == u'}') {
      if (P[1] != u'}') ERROR_INVALID_CHARACTER(P, {});
      P += 2;
    } else {
      ++P;
    }
  }
  _AVT = 2;
}

void CyXPath31Scanner::ERROR_INVALID_CHARACTER(P_t P, StringView TokenName) {
  const Char Ch[2] = {*P, 0};
  const String Message = TokenName.empty() ? FormatText(MsgInvalidCharacter, {StringView(Ch, 1)})
                                           : FormatText(MsgInvalidCharacterIn, {StringView(Ch, 1), TokenName});
  const Integer Start = Integer(P - _Begin);
  // The range covers the one character, or is empty at the end of the text.
  throw XPath31ScannerException(Message, Start, AtEnd(P) ? Start : Start + 1);
}

// The quoted text runs from _PStart up to P, so _PStart has to mark the token's start before any
// scan that can fail.
void CyXPath31Scanner::ERROR_INVALID_TOKEN(P_t P, StringView TokenName) {
  const String Message = FormatText(MsgInvalidToken, {TokenName, StringView(_PStart, size_t(P - _PStart))});
  throw XPath31ScannerException(Message, Integer(_PStart - _Begin), Integer(P - _Begin));
}

void CyXPath31Scanner::ERROR_UNTERMINATED_TOKEN(P_t P, StringView TokenName) {
  throw XPath31ScannerException(FormatText(MsgUnterminated, {TokenName}), Integer(_PStart - _Begin),
                                Integer(P - _Begin));
}
