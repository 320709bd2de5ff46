// Documents for the editor's experts: text loaded into a markup document
// whose file type is detected from the text as the editor does (so the
// footprint's namespaces are known), and a table of XPath-bearing
// attributes for the XSLT rows the tests use.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Markup/ExpertEditor_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XML/Filetype_y.h"
#include "XPath31/XPath31AttributeRules_y.h"

inline constexpr StringView TestXSLTNamespace = u"http://www.w3.org/1999/XSL/Transform";

// Keys "element/@attribute" of the XSLT namespace.
struct TyTestRUNO final : CyObject, IyRUNO {
  std::map<String, TyXPath31ParserRule> Rules{{u"value-of/@select", xprExpr},
                                              {u"variable/@select", xprExpr},
                                              {u"template/@match", xprPattern30},
                                              {u"element/@name", xprAVT}};
  TyXPath31ParserRule GetXPath31ParserRule(const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                                           const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) override {
    if (XMLPrefixMappings->getNamespaceURIByPrefix(XMLElement->getPrefix()) != TestXSLTNamespace) return xprERROR;
    const auto It = Rules.find(XMLElement->getLocalName() + u"/@" + XMLAttribute->getLocalName());
    return It == Rules.end() ? xprERROR : It->second;
  }
};

// Registers the table for the life of the object.
struct TyTestRUNORegistration {
  TyTestRUNORegistration() { SetRUNO(New<TyTestRUNO>()); }
  ~TyTestRUNORegistration() { SetRUNO(nullptr); }
};

// The document at URL with the file type the detector gives its text.
inline Ref<IxMarkupDocument> LoadDetected(StringView Text, StringView URL = u"file:///work/t.xsl") {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  EXPECT_TRUE(D->LoadText__PARALLEL__(New<CyURL>(URL), true, Text));
  const std::string Bytes = CharToUTF8Lenient(Text);
  D->setFiletype(CyFiletypeDetector::DetectInEncoded(
      New<CyRewindableInputSource>(New<CyURL>(URL), true, New<CyAnsiStringRewindableInputStream>(Bytes), u""), foFull));
  return D;
}
