// The attribute-value variant of the XML code completion: serves the caret
// inside the quoted value of an attribute. Three sources, the first that
// answers fills the list:
//   1. XPath, when the XPath completor registry knows the attribute and the
//      option coXPathCompletion is on (for an attribute value template only
//      inside its braces): the XPath items for the token at the caret, in
//      the order the collection adds them, the list moved to the token;
//   2. the run-time sources (files, prefixes, named stylesheet parts ...);
//   3. the grammar: the enumerated values of the attribute's type and its
//      default (underlined), filtered by the typed text, at most 500.
// Exec writes an XPath item over the token (selecting its first "#" slot)
// or a plain value over the whole value, past the closing quote. Main
// thread only.
#pragma once

#include "Completion/XMLCodeCompletionListVariant_xT.h"
#include "XMLFront/XMLUAEditor_y.h"

inline constexpr Integer XMLCodeCompletionAttributeValueLimit = 500;

class TxXMLCodeCompletionAttributeValue final : public TxXMLCodeCompletionListVariant {
 public:
  explicit TxXMLCodeCompletionAttributeValue(TxEditor& Editor) : TxXMLCodeCompletionListVariant(Editor) {}

  bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) override;
  // With XPath items: the typed part of the token becomes the prefix of the
  // selected item (or of the first row whose prefix equals the typed text)
  // before the typed ":" goes in. Otherwise nothing.
  void SkipPrefix() override;
  // With XPath items a new attribute-value completion (XPath goes on);
  // otherwise the attribute-name variant.
  Ref<IxXMLCodeCompletion> Cascade() override;
  bool Update(bool Show, bool ShowAllAlternatives, String& Error) override;
  void Exec(Char Ch) override;
  bool getIsXPathCompletion() override { return _XMLAttributeValueIsXPathCompletion; }

  // The replaced span of an XPath item: (column, line) of its start and end.
  TPoint getXPathTokenStart() const {
    return TPoint{_XMLAttributeValueXPath31TokenLinepos, _XMLAttributeValueXPath31TokenLine};
  }
  TPoint getXPathTokenEnd() const {
    return TPoint{_XMLAttributeValueXPath31TokenLinepos2, _XMLAttributeValueXPath31TokenLine2};
  }
  TPoint getXPathPopupLayoutOffset() const { return _XMLAttributeValueXPath31PopupLayoutOffset; }

 private:
  // Fills the list from the XPath completor of the attribute; leaves
  // _XMLAttributeValueIsXPathCompletion false when the attribute gets no
  // XPath items (no completor, or outside the braces of a template).
  void UpdateXPath_PRIVATE_ONLY_();
  // Fills the list from the run-time sources, else from the grammar.
  void UpdateValues_PRIVATE_ONLY_(const Ref<IyXMLUAFront>& Front);

  Ref<IxXMLNode> _XMLRoot;
  Ref<IxXMLNode> _XMLElement;
  Ref<IxXMLNode> _XMLAttribute;
  bool _XMLAttributeValueIsXPathCompletion = false;
  TPoint _XMLAttributeValueXPath31PopupLayoutOffset{-1, -1};
  Integer _XMLAttributeValueXPath31TokenLine = -1;
  Integer _XMLAttributeValueXPath31TokenLinepos = -1;
  Integer _XMLAttributeValueXPath31TokenLine2 = -1;
  Integer _XMLAttributeValueXPath31TokenLinepos2 = -1;
};
