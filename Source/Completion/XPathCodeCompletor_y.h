// The XPath completors: one object per kind of XPath-bearing attribute value
// (an expression, a pattern, a sequence type, an item type, a union of path
// expressions, an attribute value template) in one host vocabulary (XSLT,
// Schematron, XProc). A completor knows the start rule its values are
// parsed with, builds the focus (the source of element, attribute,
// variable and function names at the place of the value) for its
// vocabulary, fixes the option set of the item collection, and names the
// error code and documentation link of a syntax error in such a value.
//
// The focus and the collection of items at the caret are made by other
// units; a completor reaches them through two hooks that start-up fills
// (SetXPathCodeCompletionFocusFactory, SetXPathCodeCompletionAtCaret).
// While a hook is empty the completor makes no focus and collects nothing:
// the four result strings keep what they held.
//
// Completors hold nothing but their option set; they are shared by every
// editor through the registry (XPathCodeCompletors_y). Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "Completion/XPathCompletionSources_y.h"
#include "Editor/Editor_xT.h"
#include "XPath31/XPath31ParserRules_y.h"

// The vocabulary whose focus a completor builds.
enum class TyXPathCodeCompletionFocusKind : uint8_t { fkXSLT, fkSchematron, fkXProc };

// Makes the focus of a vocabulary for the editor at (Line, Linepos), 1-based;
// Rule is the start rule the XSLT focus is built with (xprAVT or xprExpr).
// The result is the focus object the collection at the caret takes.
using TyXPathCodeCompletionFocusFactory = std::function<Ref<IyObject>(
    TyXPathCodeCompletionFocusKind Kind, TxEditor& Editor, Integer Line, Integer Linepos, TyXPath31ParserRule Rule)>;
void SetXPathCodeCompletionFocusFactory(TyXPathCodeCompletionFocusFactory Factory);

// The XPath completion at the caret: when Enabled, cuts XPath31 at
// XPath31Offset (characters before the caret) into the text before the
// token (Left), the token up to the caret (Right), the token with the tokens
// grouped with it (RightGroup) and the whole construct the token begins
// (RightNonGroup), and fills the completion popup with the fitting items.
// When not enabled it does nothing.
using TyXPathCodeCompletionAtCaret =
    std::function<void(StringView XPath31, Integer XPath31Offset, TyXPath31ParserRule Rule, bool ShadowAttribute,
                       bool Enabled, const Ref<IyObject>& Focus, TyXPathCodeCompletionOptions Options, String& Left,
                       String& Right, String& RightGroup, String& RightNonGroup)>;
void SetXPathCodeCompletionAtCaret(TyXPathCodeCompletionAtCaret Complete);
// Whether start-up filled the hook.
bool HasXPathCodeCompletionAtCaret();

// The links put on an XPath syntax error.
inline constexpr StringView XPathCodeCompletorXPathReasonDoc = u"https://www.w3.org/TR/xpath-31/#ERRXPST0003";
inline constexpr StringView XPathCodeCompletorXSLTReasonDoc = u"https://www.w3.org/TR/xslt-30/#err-XTSE0340";

struct IyXPathCodeCompletor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6F2B8D41-3C7A-4E95-A1D0-5B9E7C2F4A83}");
  // Runs the completion for the caret inside an attribute value: (Line,
  // Linepos) is where the start tag of the attribute's element ends,
  // XPath31 the value, XPath31Offset the characters of it before the caret,
  // ShadowAttribute whether the attribute's local name begins with "_".
  virtual void Complete(TxEditor& Editor, Integer Line, Integer Linepos, StringView XPath31, Integer XPath31Offset,
                        bool ShadowAttribute, String& XPath31Left, String& XPath31Right, String& XPath31RightGroup,
                        String& XPath31RightNonGroup) = 0;
  // The documentation link and the error code of a syntax error in a value.
  virtual String getReasonDoc() = 0;
  virtual String getReasonID() = 0;
  // A new focus for the editor at (Line, Linepos); nil while no focus
  // factory is registered.
  virtual Ref<IyObject> getXMLFocus(TxEditor& Editor, Integer Line, Integer Linepos) = 0;
  virtual TyXPath31ParserRule getXPath31ParserRule() = 0;
  // The option set fixed at creation.
  virtual TyXPathCodeCompletionOptions getXPathCodeCompletionOptions() = 0;
  // The vocabulary of the focus it builds.
  virtual TyXPathCodeCompletionFocusKind getFocusKind() = 0;
};
Y_REGISTER_INTERFACE(IyXPathCodeCompletor);

// What the eleven classes share; each class fixes its values.
class CyXPathCodeCompletor : public CyObject, public virtual IyXPathCodeCompletor {
 public:
  void Complete(TxEditor& Editor, Integer Line, Integer Linepos, StringView XPath31, Integer XPath31Offset,
                bool ShadowAttribute, String& XPath31Left, String& XPath31Right, String& XPath31RightGroup,
                String& XPath31RightNonGroup) override;
  String getReasonDoc() override { return String(_ReasonDoc); }
  String getReasonID() override { return String(_ReasonID); }
  Ref<IyObject> getXMLFocus(TxEditor& Editor, Integer Line, Integer Linepos) override;
  TyXPath31ParserRule getXPath31ParserRule() override { return _Rule; }
  TyXPathCodeCompletionOptions getXPathCodeCompletionOptions() override { return _XPathCodeCompletionOptions; }
  TyXPathCodeCompletionFocusKind getFocusKind() override { return _FocusKind; }

 protected:
  CyXPathCodeCompletor(bool PathAllowed, TyXPath31ParserRule Rule, TyXPathCodeCompletionFocusKind FocusKind,
                       TyXPath31ParserRule FocusRule, StringView ReasonID, StringView ReasonDoc);

 private:
  // Whether the editor's document lets the completion run: XProc scripts
  // only at version "3.0" exactly; the others always.
  bool Enabled_PRIVATE_ONLY_(TxEditor& Editor);

  TyXPathCodeCompletionOptions _XPathCodeCompletionOptions = 0;
  TyXPath31ParserRule _Rule;
  TyXPathCodeCompletionFocusKind _FocusKind;
  TyXPath31ParserRule _FocusRule;
  StringView _ReasonID;
  StringView _ReasonDoc;
};

class CyXPathCodeCompletorSchematronExpr final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorSchematronExpr(bool PathAllowed);
};
class CyXPathCodeCompletorSchematronPattern30 final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorSchematronPattern30(bool PathAllowed);
};
class CyXPathCodeCompletorSchematronSequenceType final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorSchematronSequenceType(bool PathAllowed);
};
class CyXPathCodeCompletorXProcExpr final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorXProcExpr(bool PathAllowed);
};
class CyXPathCodeCompletorXProcSequenceType final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorXProcSequenceType(bool PathAllowed);
};
class CyXPathCodeCompletorXProcUnionExprP final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorXProcUnionExprP(bool PathAllowed);
};
class CyXPathCodeCompletorXSLTAVT final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorXSLTAVT(bool PathAllowed);
};
class CyXPathCodeCompletorXSLTExpr final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorXSLTExpr(bool PathAllowed);
};
class CyXPathCodeCompletorXSLTItemType final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorXSLTItemType(bool PathAllowed);
};
class CyXPathCodeCompletorXSLTPattern30 final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorXSLTPattern30(bool PathAllowed);
};
class CyXPathCodeCompletorXSLTSequenceType final : public CyXPathCodeCompletor {
 public:
  explicit CyXPathCodeCompletorXSLTSequenceType(bool PathAllowed);
};
