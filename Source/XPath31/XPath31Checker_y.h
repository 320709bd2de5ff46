// The XPath 3.1 checker: decides whether a text is well-formed for a start
// rule and, if not, makes one error record at the token where the parser
// stopped. Nothing is raised to the caller; a failed parse still leaves the
// steps scanned up to the failure.
//
// Error locations are relative to the text: line -1, columns 1-based
// positions in the text, URL the placeholder file URL. Improve moves such an
// error into a document, given where the text starts there and the lengths
// of the document's lines (the text's lines are joined by CR LF).
#pragma once

#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLErr_y.h"
#include "XPath31/XPath31Parser_y.h"

struct IyXPath31Checker : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E5A61-9C3D-4E2F-8A14-6D5C2B9E7F05}");
  // True when the text is valid (XPath31Err nil); else false and the error.
  virtual bool Check(StringView ReasonDoc, StringView ReasonID, Ref<IyXMLErr>& XPath31Err) = 0;
  // XMLErr locates the start of the text in a document whose lines are
  // TextItems (a line past the last counts as empty). Answers XMLErr
  // when the text is valid; else an error at the offending token in
  // document lines and columns, with the checker's reason and the given
  // ReasonDoc and ReasonID, and XMLErr's URL, processor and severity.
  virtual Ref<IyXMLErr> Improve(StringView ReasonDoc, StringView ReasonID, const Ref<IxTextItems>& TextItems,
                                const Ref<IyXMLErr>& XMLErr) = 0;
  // The steps of the parse (empty before the first Check or for a blank
  // text).
  virtual TyXPath31Steps getXPath31Steps() = 0;
};
Y_REGISTER_INTERFACE(IyXPath31Checker);

class CyXPath31Checker final : public CyObject, public virtual IyXPath31Checker {
 public:
  CyXPath31Checker(StringView XPath31, TyXPath31ParserRule XPath31ParserRule);
  bool Check(StringView ReasonDoc, StringView ReasonID, Ref<IyXMLErr>& XPath31Err) override;
  Ref<IyXMLErr> Improve(StringView ReasonDoc, StringView ReasonID, const Ref<IxTextItems>& TextItems,
                        const Ref<IyXMLErr>& XMLErr) override;
  TyXPath31Steps getXPath31Steps() override;

 private:
  String _XPath31;
  Ref<IyXPath31Parser> _XPath31Parser;
};

// Text made only of spaces, tabs, carriage returns and line feeds (or
// nothing): valid for every start rule without parsing.
bool IsXPath31Blank(StringView XPath31);
