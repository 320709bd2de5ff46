// XPath error improvers: an error that an attribute improver has placed on
// the XPath text of an attribute value (Line and Linepos the document
// position of the text's first character) is moved onto the one token of
// the expression that is wrong.
//
// CyXPath31ErrImprover runs the system's own cached checker and, when it
// finds an error, answers the checker's message on the checker's span. The
// text's line breaks are CR LF (two characters; XPath31TextWithCRLF makes
// them so whatever the document's line ends), and the span is walked onto
// the document's lines; a walk past the last line fails the improver
// (QuillException with an empty message) instead of placing the error
// outside the text.
//
// CyXPath31ErrImproverSaxon keeps the processor's message and moves it to
// the token covering the processor's 0-based Offset, found with the XPath
// parser over the text with each CR LF as one space. Only real tokens are
// searched (the parser's opening and closing steps are not tokens of the
// text); a missing token, a rejected one (xtError) or an Offset outside the
// text leaves the error unchanged.
//
// ImproveXPath31ErrSaxon serves the evaluator's expression, whose positions
// count within the expression (Linepos, Linepos2 from 1): it changes
// Location in place.
#pragma once

#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLErr_y.h"
#include "XPath31/XPath31ParserRules_y.h"

struct IyXPath31ErrImprover : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{141CBE95-8E07-4CB8-B3C8-DF126053114B}");
  virtual Ref<IyXMLErr> Improve(StringView ReasonDoc, StringView ReasonID, StringView XPath31,
                                TyXPath31ParserRule XPath31ParserRule, const Ref<IxTextItems>& TextItems,
                                const Ref<IyXMLErr>& XPath31Err) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31ErrImprover);

class CyXPath31ErrImprover final : public CyObject, public virtual IyXPath31ErrImprover {
 public:
  Ref<IyXMLErr> Improve(StringView ReasonDoc, StringView ReasonID, StringView XPath31,
                        TyXPath31ParserRule XPath31ParserRule, const Ref<IxTextItems>& TextItems,
                        const Ref<IyXMLErr>& XPath31Err) override;
};

struct IyXPath31ErrImproverSaxon : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{758224A8-22A8-474D-8036-3BABC8F452B0}");
  virtual Ref<IyXMLErr> Improve(StringView XPath31, TyXPath31ParserRule XPath31ParserRule,
                                const Ref<IyXMLErr>& XPath31Err) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31ErrImproverSaxon);

class CyXPath31ErrImproverSaxon final : public CyObject, public virtual IyXPath31ErrImproverSaxon {
 public:
  Ref<IyXMLErr> Improve(StringView XPath31, TyXPath31ParserRule XPath31ParserRule,
                        const Ref<IyXMLErr>& XPath31Err) override;
};

void ImproveXPath31ErrSaxon(StringView XPath31, const Ref<IyXMLLocation>& Location);

// The text with every line break (LF, CR or CR LF) written as CR LF.
String XPath31TextWithCRLF(StringView Text);
