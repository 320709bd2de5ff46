/*
 * Splits JSON text into tokens, one per call of Next, by moving _Tail over the characters while
 * _Head keeps the token's start. Next tries whitespace first and otherwise chooses the scanning
 * method from one character. The scan loops carry no bounds checks: they depend on a zero
 * character at _End, which none of them accepts. Lines are counted and pieces changed only in
 * whitespace, so every other token lies within one line and one piece.
 */
#include "XMLProcessor/JSONScanner_y.h"

#include "XMLProcessor/JSONCharacters_y.h"

namespace {

inline bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

inline bool IsHexDigit(Char C) { return IsDigit(C) || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f'); }

}  // namespace

CyJSONScanner::CyJSONScanner(const Ref<IyJSONMemory>& Memory) : _Memory(Memory), _End(Memory->getEnd()) {
  const Char* Start = _Memory->getData();
  _Head = TyJSONLocation{1, Start, Start};
  _Tail = _Head;
}

void CyJSONScanner::Next() {
  // Each token starts where the previous one ended, so whitespace included, the tokens cover the
  // text without gaps.
  _Head = _Tail;
  const Char* Before = _Tail.P;
  ScanWhitespace();
  if (_Tail.P != Before) {
    _Token = jsonWhitespace;
    return;
  }
  _Head = _Tail;
  switch (*_Tail.P) {
    case 0:
      // Only a zero at _End is the end of the input. _Tail stays put there, so further calls give
      // jsonEOI again.
      if (_Tail.P != _End) Error(u"Unexpected %s.", {Describe(_Tail.P)});
      _Token = jsonEOI;
      return;
    case u'"':
      ScanString();
      _Token = jsonString;
      return;
    case u'-':
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
      ScanNumber();
      _Token = jsonNumber;
      return;
    case u',':
      ++_Tail.P;
      _Token = jsonComma;
      return;
    case u':':
      ++_Tail.P;
      _Token = jsonColon;
      return;
    case u'[':
      ++_Tail.P;
      _Token = jsonLeftSquareBracket;
      return;
    case u']':
      ++_Tail.P;
      _Token = jsonRightSquareBracket;
      return;
    case u'{':
      ++_Tail.P;
      _Token = jsonLeftCurlyBracket;
      return;
    case u'}':
      ++_Tail.P;
      _Token = jsonRightCurlyBracket;
      return;
    case u'f':
      // Just the literal's own characters are checked: in nullx, null is a token and the x fails
      // on the following call.
      MatchText(JSONLiteralFalseText);
      _Token = jsonLiteralFalse;
      return;
    case u'n':
      MatchText(JSONLiteralNullText);
      _Token = jsonLiteralNull;
      return;
    case u't':
      MatchText(JSONLiteralTrueText);
      _Token = jsonLiteralTrue;
      return;
    default:
      Error(u"Unexpected %s.", {Describe(_Tail.P)});
  }
}

const Char* CyJSONScanner::NextLine(const Char* P) {
  // The end of a piece is always just after a line break.
  if (P == _End && _Memory->NextPiece()) {
    P = _Memory->getData();
    _End = _Memory->getEnd();
  }
  // Columns are counted from LineP, so it must follow P into the new piece; a pointer into the old
  // one would make them meaningless.
  _Tail.LineP = P;
  return P;
}

void CyJSONScanner::ScanWhitespace() {
  const Char* P = _Tail.P;
  for (;;) {
    switch (*P) {
      case u'\t':
      case u' ':
        ++P;
        continue;
      case u'\n':
        ++P;
        ++_Tail.Line;
        P = NextLine(P);
        continue;
      case u'\r':
        ++P;
        // CR LF is one break and raises Line once. This needs both characters in the same piece; a
        // split pair would be counted twice.
        if (*P == u'\n') ++P;
        ++_Tail.Line;
        P = NextLine(P);
        continue;
      // This break leaves only the switch and the next one ends the loop, whereas the continue
      // statements above resume it.
      default:
        break;
    }
    break;
  }
  _Tail.P = P;
}

// In -12.5e+3 the sign, 12, .5 and e+3 are taken in turn, the last two being optional. What
// follows the number is not examined, so 1x yields the number 1 and the x fails on the next call.
void CyJSONScanner::ScanNumber() {
  if (*_Tail.P == u'-') ++_Tail.P;
  if (*_Tail.P == u'0') {
    ++_Tail.P;
    // A zero must be the whole integer part: 0.5 passes, while 01 and -01 stop at the digit after
    // the zero.
    if (IsDigit(*_Tail.P)) Error(u"Leading zeros are not allowed in numbers.", {});
  } else if (IsDigit(*_Tail.P)) {
    do ++_Tail.P;
    while (IsDigit(*_Tail.P));
  } else {
    Error(u"Unexpected %s in number.", {Describe(_Tail.P)});
  }
  if (*_Tail.P == u'.') {
    ++_Tail.P;
    if (!IsDigit(*_Tail.P)) Error(u"Decimal point ('.') must be followed by one or more digits.", {});
    // The first digit has just been tested, so the loop may step over it before looking again.
    do ++_Tail.P;
    while (IsDigit(*_Tail.P));
  }
  if (*_Tail.P == u'e' || *_Tail.P == u'E') {
    ++_Tail.P;
    if (*_Tail.P == u'+' || *_Tail.P == u'-') {
      ++_Tail.P;
      if (!IsDigit(*_Tail.P)) Error(u"Exponent sign ('+' or '-') must be followed by one or more digits.", {});
    } else if (!IsDigit(*_Tail.P)) {
      Error(u"Exponent indicator ('e' or 'E') must be followed by one or more digits.", {});
    }
    do ++_Tail.P;
    while (IsDigit(*_Tail.P));
  }
}

void CyJSONScanner::ScanString() {
  MatchText(u"\"");
  const Char* P = _Tail.P;
  for (;;) {
    const Char C = *P;
    if (C == u'"') break;
    // The zero at _End is also below 0x20, so an unclosed string stops here and does not run past
    // the block.
    if (C < 0x20) {
      // P runs ahead of _Tail.P, and Error takes its position from _Tail, so P is stored before
      // each error.
      _Tail.P = P;
      if (C == u'\n' || C == u'\r')
        Error(u"Newlines are not allowed inside strings. Use '\\n' to specify a newline.", {});
      Error(u"Unexpected %s in string.", {Describe(P)});
    }
    if (C != u'\\') {
      ++P;
      continue;
    }
    ++P;  // the backslash
    switch (*P) {
      case u'"':
      case u'\\':
      case u'/':
      case u'b':
      case u'f':
      case u'n':
      case u'r':
      case u't':
        ++P;
        break;
      case u'u':
        ++P;
        for (int I = 0; I < 4; ++I, ++P) {
          if (!IsHexDigit(*P)) {
            _Tail.P = P;
            Error(
                u"Unexpected %s in Unicode character escape sequence. Use '\\uhhhh' to specify a Unicode "
                u"character, where hhhh is a four-digit hexadecimal number.",
                {Describe(P)});
          }
        }
        break;
      default:
        _Tail.P = P;
        Error(
            u"Unexpected %s. Allowed character escapes are '\\\"', '\\\\', '\\/', '\\b', '\\f', '\\n', '\\r' "
            u"and '\\t'. Characters '\"' and '\\' must be escaped ('\\\"' and '\\\\').",
            {Describe(P)});
    }
  }
  // P stands on the closing quote; matching it puts _Tail behind it, so the token includes both
  // quotes.
  _Tail.P = P;
  MatchText(u"\"");
}

void CyJSONScanner::MatchText(StringView ExpectedText) {
  for (Char C : ExpectedText) {
    // Characters already matched stay consumed, so for nul] the error is placed at the bracket,
    // not at the n.
    if (*_Tail.P != C) Error(u"Expected \"%s\".", {ExpectedText});
    ++_Tail.P;
  }
}

String CyJSONScanner::Describe(const Char* P) const {
  if (*P == 0 && P != _End) return u"character (Unicode character \\u0000)";
  return JSONCharToStr(*P);
}

void CyJSONScanner::Error(StringView Format, TyFormatArgs Args) {
  // Set before the throw so that getToken no longer answers with the preceding token.
  _Token = jsonError;
  throw JSONException(_Tail.Line, JSONLinepos(_Tail), FormatText(Format, Args));
}
