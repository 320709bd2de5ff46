// Which attributes of the vocabularies that embed XPath (XSLT, XProc,
// Schematron, XML Schema) hold XPath, and with which start rule their value
// is parsed. The table learns most of this from the vocabularies' schemas
// and lives with the grammar syntax, which registers it here; until then
// (and in a program without it) no attribute holds XPath.
//
// Queries may come from any thread (the line colouring asks too).
#pragma once

#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xI.h"
#include "XPath31/XPath31ParserRules_y.h"

struct IyRUNO : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2B8E0F47-6D13-4A9C-B5E2-81C7D4F3A906}");
  // The start rule for the value of XMLAttribute of XMLElement, the
  // element's prefix resolved with XMLPrefixMappings (an unprefixed element
  // takes their default namespace); xprERROR for an attribute that holds no
  // XPath.
  virtual TyXPath31ParserRule GetXPath31ParserRule(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                                   const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
};
Y_REGISTER_INTERFACE(IyRUNO);

// The registered table (nil for none); registering nil removes it.
void SetRUNO(const Ref<IyRUNO>& RUNO);
Ref<IyRUNO> GetRUNO();

// The rule of the registered table; xprERROR when none is registered.
TyXPath31ParserRule GetXPath31AttributeRule(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                            const Ref<IyXMLPrefixMappings>& XMLPrefixMappings);
