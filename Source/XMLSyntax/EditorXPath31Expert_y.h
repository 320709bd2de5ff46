// The XPath in the attribute under the editor's caret, in three growing
// questions: is the caret in an attribute of an element; does that
// attribute hold XPath (and with which start rule); which token of the
// value, as the parser matched it, lies under the caret, with its span on
// the caret's line. Works on the editor's lines through the cursor front,
// without a DOM; the editor's XSLT hyperlinks use the third answer (a
// variable or function name becomes a link to its declaration).
//
// Every question answers false rather than raising: no element or
// attribute at the caret, an attribute that holds no XPath, a caret on
// white space, a comment, a quote or a token the parser did not match. A
// syntax error in the value only shortens the tokens looked at (up to the
// one at which the parser stopped, which answers false). Out-parameters are
// filled as far as the answer got.
//
// Main thread only: it reads the editor's lines and scanner.
#pragma once

#include "Markup/ExpertEditor_y.h"
#include "XML/XMLLocation_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xI.h"
#include "XPath31/XPath31ParserRules_y.h"
#include "XPath31/XPath31Tokenizer_y.h"

struct IyEditorXPath31Expert : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8F4C2A19-E7D0-4B63-9A58-C1E3B07D2F94}");
  // Caret (Line, Linepos) from 1. XMLRoot is the outermost open node,
  // XMLElement the element at the caret, XMLElementAttribute its attribute
  // under the caret.
  virtual bool GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                     Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLElement,
                                     Ref<IxXMLNode>& XMLElementAttribute) = 0;
  // The rule comes from the table of XPath-bearing attributes, the
  // element's prefix resolved with the namespaces of the document's
  // footprint (those declared on the root element).
  virtual bool GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                     Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLElement,
                                     Ref<IxXMLNode>& XMLElementAttribute, TyXPath31ParserRule& XPath31ParserRule) = 0;
  // Location: the token's span on the caret's line (line, linepos of its
  // start; line, linepos just after it).
  virtual bool GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                     Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLElement,
                                     Ref<IxXMLNode>& XMLElementAttribute, TyXPath31ParserRule& XPath31ParserRule,
                                     TyXPath31Step& XPath31Step, Ref<IyLocation>& Location) = 0;
};
Y_REGISTER_INTERFACE(IyEditorXPath31Expert);

class CyEditorXPath31Expert final : public CyObject, public virtual IyEditorXPath31Expert {
 public:
  bool GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos, Ref<IxXMLNode>& XMLRoot,
                             Ref<IxXMLNode>& XMLElement, Ref<IxXMLNode>& XMLElementAttribute) override;
  bool GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos, Ref<IxXMLNode>& XMLRoot,
                             Ref<IxXMLNode>& XMLElement, Ref<IxXMLNode>& XMLElementAttribute,
                             TyXPath31ParserRule& XPath31ParserRule) override;
  bool GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos, Ref<IxXMLNode>& XMLRoot,
                             Ref<IxXMLNode>& XMLElement, Ref<IxXMLNode>& XMLElementAttribute,
                             TyXPath31ParserRule& XPath31ParserRule, TyXPath31Step& XPath31Step,
                             Ref<IyLocation>& Location) override;
};

// The namespaces of the editor's document as its footprint found them
// (empty mappings without a footprint).
Ref<IyXMLPrefixMappings> EditorDocumentPrefixMappings(const Ref<IyExpertEditor>& Editor);
