// The tooltip of one XPath token, and the stylesheet lookups it needs.
//
// A tooltip is plain text of up to three lines joined by CR LF: what lies
// under the mouse (the token, its expanded name, a signature), an
// explanation, and a link to the section of the published recommendation
// that defines it. Function tooltips come from the shared XSLT collections of
// the function catalogue, which must have been built.
#pragma once

#include "IO/URL_y.h"
#include "XML/XMLNames_y.h"
#include "XPath31/XPath31ParserRules_y.h"
#include "XPath31/XPath31Tokens_y.h"
#include "XPath31/XPath31TokenTypes_y.h"

// What a stylesheet declares about a variable or parameter.
struct TyXPath31StylesheetVariable {
  String As;                    // the declared type, or empty
  String SelectOrShadowSelect;  // the select (or shadow select) expression, or empty
  String Annotation;            // its documentation, or empty
};

// The variables and functions of a stylesheet that are in scope at a place:
// answered by the XSLT expert, which registers itself with
// SetXPath31StylesheetScope. Names are Clark names.
struct IyXPath31StylesheetScope : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7E5A61-9C3D-4E2F-8A14-6D5C2B9E7F08}");
  // MustBeStatic: only static variables count (shadow attributes that hold
  // attribute value templates).
  virtual bool FindVariable(const Ref<IyURL>& URL, Integer ContextLine, Integer ContextLinepos, bool MustBeStatic,
                            StringView ClarkName, TyXPath31StylesheetVariable& Variable) = 0;
  virtual bool FindFunction(const Ref<IyURL>& URL, Integer ContextLine, Integer ContextLinepos, bool MustBeStatic,
                            StringView ClarkName) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31StylesheetScope);

// The scope that tooltips ask; nil (the default) finds nothing. Set on the
// main thread at start-up.
void SetXPath31StylesheetScope(const Ref<IyXPath31StylesheetScope>& Scope);
Ref<IyXPath31StylesheetScope> GetXPath31StylesheetScope();

// The document that an XPath text belongs to.
struct TyXPath31TooltipDocument {
  Ref<IyURL> URL;
  // The document's mappings (variable and function names) and the mappings
  // whose default namespace is the XPath default namespace (name tests and
  // type names).
  Ref<IyXMLPrefixMappings> PrefixMappings;
  Ref<IyXMLPrefixMappings> XPathPrefixMappings;
  // Where the stylesheet's variables and functions are in scope; -1 for none.
  Integer ContextLine = -1;
  Integer ContextLinepos = -1;
  TyXPath31ParserRule XPath31ParserRule = xprExpr;
  bool IsShadowAttribute = false;
};

// The tooltip of one token. Previous is the token before it; RuleArity the
// argument count of the call-like construct around it (for a name after
// "=>", the count of the arrow's own argument list); RuleText the text of
// that construct.
String GetXPath31TokenTooltip(const TyXPath31TooltipDocument& Document, TyXPath31Token Previous, TyXPath31Token Token,
                              TyXPath31TokenType TokenType, StringView Text, Integer RuleArity, StringView RuleText);
