// Loading small syntax documents through the engine, as the loaded syntax
// document does: without whitespace, XPath selections.
#pragma once

#include <string>

#include "Text/Blob_y.h"
#include "XML/MSXML6_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"

// The document, or nil when the text is not well-formed.
inline Ref<IXMLDOMDocument2> LoadSyntaxDocument(StringView Text) {
  const Ref<IXMLDOMDocument2> Doc = XMLEngine()->CreateDocument(false);
  Doc->Set_async(false);
  Doc->Set_preserveWhiteSpace(false);
  if (!Doc->loadXML(Text)) return nullptr;
  Doc->setProperty(u"SelectionLanguage", String(u"XPath"));
  return Doc;
}

// A syntax loaded from the bytes, as from a blob.
inline Ref<TxXMLSyntax> SyntaxOf(const std::string& Bytes) {
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  Blob->Append(Bytes.data(), static_cast<Int64>(Bytes.size()));
  return New<TxXMLSyntax>(Ref<IyBlob>(Blob));
}
