// The query texts with which an XPath focus asks a document which element
// names, attribute names and attribute values can follow the text left of
// the caret. The path of steps that leads there comes from a parse of that
// text with " NAMETEST" appended (CyXPath31ParserListenerXMLFocus); the
// queries are "distinct-values(" + path + "*/name())", "…@*/name())" and
// "…@*)". For an XSLT focus a relative path is put after the XSLT context
// ("//(book)/(chapter)/"); an absolute one ignores it.
//
// When no name test can follow the text (the parse recorded no path ending
// in the appended name test) there is no query: the forms return the empty
// text, and a focus offers no names for it. Completion asks at every key, so
// this never raises.
#pragma once

#include "System/Object_y.h"
#include "XPath31/XPath31ParserRules_y.h"

struct IyXMLFocusPath : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3C5E1A27-8B4D-4F60-A1E9-7D2B6C0F4A21}");
  virtual String GetAttributeNamesXPath31ForXMLFocus(StringView XPath31Left) = 0;
  virtual String GetAttributeValuesXPath31ForXMLFocus(StringView XPath31Left) = 0;
  virtual String GetElementNamesXPath31ForXMLFocus(StringView XPath31Left) = 0;
  virtual String GetAttributeNamesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                                      TyXPath31ParserRule XPath31ParserRule) = 0;
  virtual String GetAttributeValuesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                                       TyXPath31ParserRule XPath31ParserRule) = 0;
  virtual String GetElementNamesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                                    TyXPath31ParserRule XPath31ParserRule) = 0;
  // The path whose children follow the text (possibly empty, trimmed); false
  // when no name test can follow it.
  virtual bool TryGetXPath31For(StringView XPath31Left, TyXPath31ParserRule XPath31ParserRule, String& Path) = 0;
};
Y_REGISTER_INTERFACE(IyXMLFocusPath);

class CyXMLFocusPath final : public CyObject, public virtual IyXMLFocusPath {
 public:
  String GetAttributeNamesXPath31ForXMLFocus(StringView XPath31Left) override;
  String GetAttributeValuesXPath31ForXMLFocus(StringView XPath31Left) override;
  String GetElementNamesXPath31ForXMLFocus(StringView XPath31Left) override;
  String GetAttributeNamesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                              TyXPath31ParserRule XPath31ParserRule) override;
  String GetAttributeValuesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                               TyXPath31ParserRule XPath31ParserRule) override;
  String GetElementNamesXPath31ForXSLTFocus(StringView XSLTContext, StringView XPath31Left,
                                            TyXPath31ParserRule XPath31ParserRule) override;
  bool TryGetXPath31For(StringView XPath31Left, TyXPath31ParserRule XPath31ParserRule, String& Path) override;
};

// The shared service, made on first use.
Ref<IyXMLFocusPath> XMLFocusPathInstance();

// A focus query (above: "distinct-values(" + path + "*/name())",
// "@*/name())" or "@*)") with its last steps joined by "!" instead of "/":
// the same distinct names or values, without the sort into document order
// and the removal of duplicates that "/" asks for, which over the children
// of every context element of a large source costs most of the query
// (10 times in a 10 MB source). The path's own "/" stays; a query of
// another shape comes back unchanged.
String OrderFreeFocusQuery(StringView Query);
