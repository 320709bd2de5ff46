// The XPath 3.1 scanner: cuts an expression, an XSLT 3.0 pattern or an
// attribute value template into tokens, one per call. It knows no grammar;
// where the lexical form alone is ambiguous it looks back at the tokens it has
// already produced (an integer after "#" or "?", a bare NCName after "?" and
// inside processing-instruction( )). It reads the raw text of XML attribute
// values, so "&quot;", "&apos;", "&lt;" and "&gt;" (and "&#34;", "&#39;")
// stand for their characters at the start of a token and as string
// delimiters.
//
// Positions are 0-based offsets into the text (UTF-16 code units). The text
// is owned by the scanner; a code unit U+0000 before the text's end is an
// invalid character, so a text with an embedded NUL never looks complete.
//
// Characters are classified one code unit at a time with the XML 1.0 fifth
// edition classes; surrogate code units belong to none of them.
#pragma once

#include "System/Exceptions_y.h"
#include "System/Object_y.h"
#include "XPath31/XPath31Tokens_y.h"

// A lexical error: the message and the half-open span [PStart, PEnd) of the
// text it concerns. Scanning may resume at PEnd.
class XPath31ScannerException : public QuillException {
 public:
  XPath31ScannerException(StringView Text, Integer PStart, Integer PEnd)
      : QuillException(Text), _PStart(PStart), _PEnd(PEnd) {}
  Integer getPStart() const noexcept { return _PStart; }
  Integer getPEnd() const noexcept { return _PEnd; }

 private:
  Integer _PStart;
  Integer _PEnd;
};

struct IyXPath31Scanner : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A0F3B1E-2C47-4D59-9E8A-31F05B7C2D01}");
  // Scans one token from P (the end of the previous token). On return P is
  // the token's end and PHead its start (after skipped whitespace and
  // comments; literal template text leaves PHead as the caller set it).
  // Raises XPath31ScannerException.
  virtual TyXPath31Token ScanXPath31(Integer& PHead, Integer& P) = 0;
  // The scanned text.
  virtual const String& getText() = 0;
};
Y_REGISTER_INTERFACE(IyXPath31Scanner);

class CyXPath31Scanner : public CyObject, public virtual IyXPath31Scanner {
 public:
  // AVT true scans an attribute value template (literal text first).
  CyXPath31Scanner(String Text, bool AVT);

  TyXPath31Token ScanXPath31(Integer& PHead, Integer& P) override;
  const String& getText() override { return _Text; }

  // The template state: 0 for an expression or pattern; for a template 1
  // while literal text is due, 2 after a stretch of it, 3 or more inside an
  // enclosed expression (one more per open brace).
  Integer getAVTState() const noexcept { return _AVT; }

 protected:
  using P_t = const Char*;
  bool ScanOptionalCommentAndWhitespace(P_t& P);
  bool ScanOptionalComment(P_t& P);
  bool ScanOptionalWhitespace(P_t& P);
  void ScanMandatoryNCName(P_t& P, StringView TokenName);
  bool ScanOptionalNCName(P_t& P);
  void ScanMandatoryInteger(P_t& P);
  void ScanMandatoryNumeric(P_t& P);
  void ScanMandatoryNumericDigits(P_t& P, StringView TokenName);
  bool ScanOptionalNumericDigits(P_t& P);
  void ScanOptionalNumericExponent(P_t& P);
  void ScanDoubleQuotedString(P_t& P);
  void ScanSingleQuotedString(P_t& P);
  void ScanAVT(P_t& P);
  [[noreturn]] void ERROR_INVALID_CHARACTER(P_t P, StringView TokenName);
  [[noreturn]] void ERROR_INVALID_TOKEN(P_t P, StringView TokenName);
  [[noreturn]] void ERROR_UNTERMINATED_TOKEN(P_t P, StringView TokenName);

 private:
  struct TyScanned {
    TyXPath31Token Token;
    Integer Head;
    Integer Tail;
  };
  bool AtEnd(P_t P) const noexcept { return P >= _End; }
  // Back 1 is the last token scanned, 2 the one before it.
  const TyScanned& Previous(size_t Back) const noexcept { return _Last[Back - 1]; }
  TyXPath31Token ScanName(P_t& P);
  void ScanQuoted(P_t& P, bool Double);

  String _Text;
  P_t _Begin;
  P_t _End;
  Integer _AVT;
  P_t _PStart;
  // The last two tokens scanned with their spans (X_BOF before there are
  // any): the look-back needs no more. A failed scan changes nothing.
  TyScanned _Last[2] = {{X_BOF, 0, 0}, {X_BOF, 0, 0}};
};
