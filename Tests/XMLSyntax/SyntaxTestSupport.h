// Loading small syntax documents through the engine, as the loaded syntax
// document does: without whitespace, XPath selections.
#pragma once

#include "XML/MSXML6_y.h"

// The document, or nil when the text is not well-formed.
inline Ref<IXMLDOMDocument2> LoadSyntaxDocument(StringView Text) {
  const Ref<IXMLDOMDocument2> Doc = XMLEngine()->CreateDocument(false);
  Doc->Set_async(false);
  Doc->Set_preserveWhiteSpace(false);
  if (!Doc->loadXML(Text)) return nullptr;
  Doc->setProperty(u"SelectionLanguage", String(u"XPath"));
  return Doc;
}
