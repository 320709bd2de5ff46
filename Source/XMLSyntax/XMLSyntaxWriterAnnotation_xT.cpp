/*
 * Gathers the text and the documentation sources of one annotation between the start and the end
 * of a SAX document, then passes both to the syntax writer.
 */
#include "XMLSyntax/XMLSyntaxWriterAnnotation_xT.h"

#include "XMLSyntax/XMLDatatypes_y.h"

HRESULT TxXMLSyntaxWriterAnnotationCollector::startDocument() {
  _Annotation.clear();
  _Documentation.clear();
  return S_OK;
}

// Appends, because a SAX reader may deliver one run of text in several calls.
HRESULT TxXMLSyntaxWriterAnnotationCollector::characters(StringView Chars) {
  _Annotation += Chars;
  return S_OK;
}

HRESULT TxXMLSyntaxWriterAnnotationCollector::startElement(StringView NamespaceURI, StringView LocalName, StringView,
                                                           const Ref<ISAXAttributes>& Attributes) {
  if (NamespaceURI != XMLSchemaNamespaceURI || LocalName != u"documentation" || !Attributes) return S_OK;
  const Integer Count = Attributes->getLength();
  // Two documentation elements with the sources "a" and "b" leave "ab".
  for (Integer I = 0; I < Count; ++I)
    if (Attributes->getQName(I) == u"source") _Documentation += Attributes->getValue(I);
  return S_OK;
}

HRESULT TxXMLSyntaxWriterAnnotationCollector::endDocument() {
  IxXMLSyntaxWriter& W = *_XMLSyntaxWriter;
  // A declaration's texts and its type's go to separate fields, because the writer uses the type's
  // only where the declaration has none of its own.
  switch (_Kind) {
    case akAttribute:
      W.WriteAttributeAnnotation(_Annotation);
      W.WriteAttributeDocumentation(_Documentation);
      break;
    case akAttributeType:
      W.WriteAttributeTypeAnnotation(_Annotation);
      W.WriteAttributeTypeDocumentation(_Documentation);
      break;
    case akElement:
      W.WriteElementAnnotation(_Annotation);
      W.WriteElementDocumentation(_Documentation);
      break;
    case akElementType:
      W.WriteElementTypeAnnotation(_Annotation);
      W.WriteElementTypeDocumentation(_Documentation);
      break;
  }
  return S_OK;
}
