// The attribute-name variant of the XML code completion: serves the caret
// in the white space of a start tag or in an attribute's name. Update lists
// the attributes the element's declaration names that the element does not
// carry yet (the one being typed excepted), filtered by the typed prefix,
// each with a summary of its values and its use (fixed, mandatory,
// optional); at most 500 rows. Exec writes the name (with ="" and the caret
// between the quotes unless the attribute has a value already). Main thread
// only.
#pragma once

#include "Completion/XMLCodeCompletionListVariant_xT.h"
#include "XML/XMLDOM_y.h"
#include "XMLSyntax/XMLSyntax_xI.h"

inline constexpr Integer XMLCodeCompletionAttributeNameLimit = 500;

// The summary of an attribute's values: the enumerated values of its type
// and its default, each once, joined by ", "; "..." for more than 10 values
// or more than 50 characters; empty without values.
String XMLAttributeValueSummary(const Ref<IxXMLSyntax>& Syntax, const Ref<IXMLDOMNode>& Attribute);

class TxXMLCodeCompletionAttributeName final : public TxXMLCodeCompletionListVariant {
 public:
  explicit TxXMLCodeCompletionAttributeName(TxEditor& Editor) : TxXMLCodeCompletionListVariant(Editor) {}

  bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) override {
    return ShowList(CC, TxCC::ccAttributeName, Options, ShowAllAlternatives, Error);
  }
  // The head of the attribute's name.
  TPoint ListAnchor() override;
  void SkipPrefix() override {}
  // The attribute-value variant (nil until it is registered).
  Ref<IxXMLCodeCompletion> Cascade() override;
  bool Update(bool Show, bool ShowAllAlternatives, String& Error) override;
  void Exec(Char Ch) override;

 private:
  Ref<IxXMLNode> _XMLRoot;
  Ref<IxXMLNode> _XMLElement;
  Ref<IxXMLNode> _XMLAttribute;
};
