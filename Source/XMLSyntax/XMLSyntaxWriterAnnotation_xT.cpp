#include "XMLSyntax/XMLSyntaxWriterAnnotation_xT.h"

#include "XMLSyntax/XMLDatatypes_y.h"

void TxXMLSyntaxWriterAnnotationCollector::StartDocument() {
  _Annotation.clear();
  _Documentation.clear();
}

void TxXMLSyntaxWriterAnnotationCollector::StartElement(StringView NamespaceURI, StringView LocalName,
                                                        const String* Source) {
  if (Source && NamespaceURI == XMLSchemaNamespaceURI && LocalName == u"documentation") _Documentation += *Source;
}

void TxXMLSyntaxWriterAnnotationCollector::EndDocument() {
  IxXMLSyntaxWriter& W = *_XMLSyntaxWriter;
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
}
