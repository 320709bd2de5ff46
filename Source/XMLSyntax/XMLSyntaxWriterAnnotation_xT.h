// The annotation collectors: while the XML Schema converter lets the schema
// object model report the annotation of a declaration (or of its type) as
// SAX events, a collector gathers the annotation text and the documentation
// source and hands both to the syntax writer's pending fields at the end of
// the document; the next CreateElement or CreateAttribute writes them.
//
// The text is every character event run together (documentation and appinfo
// alike, the whitespace between elements included); the documentation is
// the value of the unprefixed "source" attribute of every XML Schema
// "documentation" element, joined without separator. The writer normalizes
// both. startDocument resets a collector, so one serves every declaration
// of its kind in a build.
#pragma once

#include "XML/MSXML6_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

// What the four collectors share; Kind picks the writer operations. Every
// handler member answers S_OK.
class TxXMLSyntaxWriterAnnotationCollector : public CyObject, public virtual ISAXContentHandler {
 public:
  enum TyKind : uint8_t { akAttribute, akAttributeType, akElement, akElementType };
  TxXMLSyntaxWriterAnnotationCollector(const Ref<IxXMLSyntaxWriter>& XMLSyntaxWriter, TyKind Kind)
      : _XMLSyntaxWriter(XMLSyntaxWriter), _Kind(Kind) {}

  HRESULT putDocumentLocator(const Ref<ISAXLocator>&) override { return S_OK; }
  HRESULT startDocument() override;
  HRESULT endDocument() override;
  HRESULT startPrefixMapping(StringView, StringView) override { return S_OK; }
  HRESULT endPrefixMapping(StringView) override { return S_OK; }
  HRESULT startElement(StringView NamespaceURI, StringView LocalName, StringView QName,
                       const Ref<ISAXAttributes>& Attributes) override;
  HRESULT endElement(StringView, StringView, StringView) override { return S_OK; }
  HRESULT characters(StringView Chars) override;
  HRESULT ignorableWhitespace(StringView) override { return S_OK; }
  HRESULT processingInstruction(StringView, StringView) override { return S_OK; }
  HRESULT skippedEntity(StringView) override { return S_OK; }

  const String& getAnnotation() const { return _Annotation; }
  const String& getDocumentation() const { return _Documentation; }

 private:
  String _Annotation;
  String _Documentation;
  Ref<IxXMLSyntaxWriter> _XMLSyntaxWriter;
  TyKind _Kind;
};

class TxXMLSyntaxWriterAttributeAnnotation : public TxXMLSyntaxWriterAnnotationCollector {
 public:
  explicit TxXMLSyntaxWriterAttributeAnnotation(const Ref<IxXMLSyntaxWriter>& W)
      : TxXMLSyntaxWriterAnnotationCollector(W, akAttribute) {}
};
class TxXMLSyntaxWriterAttributeTypeAnnotation : public TxXMLSyntaxWriterAnnotationCollector {
 public:
  explicit TxXMLSyntaxWriterAttributeTypeAnnotation(const Ref<IxXMLSyntaxWriter>& W)
      : TxXMLSyntaxWriterAnnotationCollector(W, akAttributeType) {}
};
class TxXMLSyntaxWriterElementAnnotation : public TxXMLSyntaxWriterAnnotationCollector {
 public:
  explicit TxXMLSyntaxWriterElementAnnotation(const Ref<IxXMLSyntaxWriter>& W)
      : TxXMLSyntaxWriterAnnotationCollector(W, akElement) {}
};
class TxXMLSyntaxWriterElementTypeAnnotation : public TxXMLSyntaxWriterAnnotationCollector {
 public:
  explicit TxXMLSyntaxWriterElementTypeAnnotation(const Ref<IxXMLSyntaxWriter>& W)
      : TxXMLSyntaxWriterAnnotationCollector(W, akElementType) {}
};
