/*
 * Holds the two process-wide hooks and the one completion path that the completors share. Complete
 * checks whether the document qualifies, builds a focus through the first hook and hands it, with
 * the rule and options, to the second, which writes the four result strings. The derived classes
 * add no behaviour: their constructors only choose the start rule, focus kind, focus rule and
 * error reason. Both hooks have to be set before a call to Complete can have an effect.
 */
#include "Completion/XPathCodeCompletor_y.h"

#include "Markup/MarkupDocument_xI.h"
#include "XML/Filetype_y.h"

namespace {

// A static inside the function is created on first use, so a setter may run during the start-up of
// another unit without depending on initialisation order. The reference lets the setter and the
// readers share one object.
TyXPathCodeCompletionFocusFactory& XPathCodeCompletionFocusFactory() {
  static TyXPathCodeCompletionFocusFactory Factory;
  return Factory;
}

TyXPathCodeCompletionAtCaret& XPathCodeCompletionAtCaret() {
  static TyXPathCodeCompletionAtCaret Complete;
  return Complete;
}

using Focus = TyXPathCodeCompletionFocusKind;
// The completors keep views of these texts and not copies, which works because literals live as
// long as the program.
constexpr StringView XPathReasonID = u"XPST0003";
constexpr StringView XSLTReasonID = u"XTSE0340";
constexpr StringView UnknownReason = u"???";

}  // namespace

void SetXPathCodeCompletionFocusFactory(TyXPathCodeCompletionFocusFactory Factory) {
  // Replaces the earlier factory; an empty function switches the hook off again.
  XPathCodeCompletionFocusFactory() = std::move(Factory);
}

void SetXPathCodeCompletionAtCaret(TyXPathCodeCompletionAtCaret Complete) {
  XPathCodeCompletionAtCaret() = std::move(Complete);
}

bool HasXPathCodeCompletionAtCaret() { return static_cast<bool>(XPathCodeCompletionAtCaret()); }

// ReasonID and ReasonDoc are stored as views, so a new subclass must pass text that outlives the
// completor, such as a constant.
CyXPathCodeCompletor::CyXPathCodeCompletor(bool PathAllowed, TyXPath31ParserRule Rule, Focus FocusKind,
                                           TyXPath31ParserRule FocusRule, StringView ReasonID, StringView ReasonDoc)
    : _Rule(Rule), _FocusKind(FocusKind), _FocusRule(FocusRule), _ReasonID(ReasonID), _ReasonDoc(ReasonDoc) {
  using O = TyXPathCodeCompletionOption;
  // XProc never gets the XSLT functions, so without PathAllowed its set is 0. XSLT and Schematron
  // start from xcAddXSLTFunctions, and PathAllowed adds xcAddPath to it.
  if (FocusKind == Focus::fkXProc) {
    _XPathCodeCompletionOptions = PathAllowed ? XPathCodeCompletionOptionBit(O::xcAddPath) : 0;
  } else {
    _XPathCodeCompletionOptions = XPathCodeCompletionOptionBit(O::xcAddXSLTFunctions);
    if (PathAllowed) _XPathCodeCompletionOptions |= XPathCodeCompletionOptionBit(O::xcAddPath);
  }
}

Ref<IyObject> CyXPathCodeCompletor::getXMLFocus(TxEditor& Editor, Integer Line, Integer Linepos) {
  const TyXPathCodeCompletionFocusFactory& F = XPathCodeCompletionFocusFactory();
  // Passes the focus rule and not the rule the value is parsed with. The two differ for patterns,
  // types and unions, whose focus is built with xprExpr.
  return F ? F(_FocusKind, Editor, Line, Linepos, _FocusRule) : nullptr;
}

// For XProc, a missing document, file type or XProc view counts as not enabled. The version is
// compared as text, so "3" or "3.1" does not pass.
bool CyXPathCodeCompletor::Enabled_PRIVATE_ONLY_(TxEditor& Editor) {
  if (_FocusKind != Focus::fkXProc) return true;
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  const Ref<IyFiletype> F = D ? D->getFiletype() : nullptr;
  const Ref<IyXMLFootprintAsXProcScript> X = F ? F->getAsXMLAsXProcScript() : nullptr;
  return X && X->getVersion() == u"3.0";
}

void CyXPathCodeCompletor::Complete(TxEditor& Editor, Integer Line, Integer Linepos, StringView XPath31,
                                    Integer XPath31Offset, bool ShadowAttribute, String& XPath31Left,
                                    String& XPath31Right, String& XPath31RightGroup, String& XPath31RightNonGroup) {
  const TyXPath31ParserRule Rule = getXPath31ParserRule();
  // A false result does not stop the call; it is passed on, and the hook decides what to do with
  // it.
  const bool Enabled = Enabled_PRIVATE_ONLY_(Editor);
  // The XProc completors make the focus also when they do not complete.
  const Ref<IyObject> FocusObject = getXMLFocus(Editor, Line, Linepos);
  const TyXPathCodeCompletionAtCaret& C = XPathCodeCompletionAtCaret();
  // Tested only after the focus was made, so the focus factory runs even when there is no
  // completion hook.
  if (!C) return;
  C(XPath31, XPath31Offset, Rule, ShadowAttribute, Enabled, FocusObject, _XPathCodeCompletionOptions, XPath31Left,
    XPath31Right, XPath31RightGroup, XPath31RightNonGroup);
}

// Each constructor below is one row of a table: start rule, focus kind, focus rule, error code and
// link. The Schematron rows also offer the XSLT functions, because the base class withholds them
// from XProc alone.
CyXPathCodeCompletorSchematronExpr::CyXPathCodeCompletorSchematronExpr(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprExpr, Focus::fkSchematron, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
// A Schematron pattern reports the XPath error code, unlike the XSLT pattern further down,
// although both are parsed with xprPattern30.
CyXPathCodeCompletorSchematronPattern30::CyXPathCodeCompletorSchematronPattern30(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprPattern30, Focus::fkSchematron, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
CyXPathCodeCompletorSchematronSequenceType::CyXPathCodeCompletorSchematronSequenceType(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprSequenceType, Focus::fkSchematron, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
// The XProc rows are the ones whose completion depends on the document's version.
CyXPathCodeCompletorXProcExpr::CyXPathCodeCompletorXProcExpr(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprExpr, Focus::fkXProc, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
CyXPathCodeCompletorXProcSequenceType::CyXPathCodeCompletorXProcSequenceType(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprSequenceType, Focus::fkXProc, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
CyXPathCodeCompletorXProcUnionExprP::CyXPathCodeCompletorXProcUnionExprP(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprUnionExprP, Focus::fkXProc, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
CyXPathCodeCompletorXSLTAVT::CyXPathCodeCompletorXSLTAVT(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprAVT, Focus::fkXSLT, xprAVT, UnknownReason, UnknownReason) {}
CyXPathCodeCompletorXSLTExpr::CyXPathCodeCompletorXSLTExpr(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprExpr, Focus::fkXSLT, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
CyXPathCodeCompletorXSLTItemType::CyXPathCodeCompletorXSLTItemType(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprItemType, Focus::fkXSLT, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
// The one row with the XSLT error code. Code and link are separate arguments and have to be
// changed together.
CyXPathCodeCompletorXSLTPattern30::CyXPathCodeCompletorXSLTPattern30(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprPattern30, Focus::fkXSLT, xprExpr, XSLTReasonID,
                           XPathCodeCompletorXSLTReasonDoc) {}
CyXPathCodeCompletorXSLTSequenceType::CyXPathCodeCompletorXSLTSequenceType(bool PathAllowed)
    : CyXPathCodeCompletor(PathAllowed, xprSequenceType, Focus::fkXSLT, xprExpr, XPathReasonID,
                           XPathCodeCompletorXPathReasonDoc) {}
