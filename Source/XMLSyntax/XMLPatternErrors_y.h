// The errors of XML Schema patterns. The pattern parser raises the first
// three when a text breaks the grammar; the named character sets raise
// CyUnsupportedSyntaxException for a block or category that is not
// supported, when a class's set is built during sample generation. Callers
// catch CyXMLPatternException for all of them and show the message.
#pragma once

#include "System/Exceptions_y.h"

// The common base of the pattern errors; it carries only the message.
class CyXMLPatternException : public CyException {
 public:
  using CyException::CyException;
};

// "Syntax error in pattern: %s." with FormatStr formatted with Arguments in
// place of %s (the parser gives the rest of the text from the failing
// character).
class CySyntaxErrorException : public CyXMLPatternException {
 public:
  CySyntaxErrorException(StringView FormatStr, TyFormatArgs Arguments);
};

// "Unexpected end in pattern."
class CyUnexpectedEndException : public CyXMLPatternException {
 public:
  CyUnexpectedEndException();
};

// The formatted text, or Error unchanged, with nothing added.
class CySemanticErrorException : public CyXMLPatternException {
 public:
  CySemanticErrorException(StringView FormatStr, TyFormatArgs Arguments);
  explicit CySemanticErrorException(StringView Error);
};

// "Unsupported syntax in pattern: %s." with the formatted text in place of %s.
class CyUnsupportedSyntaxException : public CyXMLPatternException {
 public:
  CyUnsupportedSyntaxException(StringView FormatStr, TyFormatArgs Arguments);
};
