// How the editor and the dialogs ask for sample XML: the mandatory
// attributes of an element being completed, the content of an element whose
// start tag was finished, and the attributes and content of a chosen root
// element. Each request runs the sample document generator into in-memory
// texts (comments off, newline CR LF, one ID list shared by the texts of the
// request) and hands back up to three texts:
//
// - attributes: " name=\"value\"" for each attribute written, on one line;
// - content: the children of an element with element content, whole lines
//   that begin with Offset (and one Indent more per level) and end in CR LF;
// - value: the sample of an element of simple type or simple content, raw
//   (escape it with CyXMLEscaper::EscapeText before placing it in markup).
//
// The element itself is not written, so it does not count towards the
// recursion depth: a declaration that contains itself is written once more
// in full before the limit applies. Nothing survives a call.
#pragma once

#include "XMLSyntax/XMLFileGenerator_y.h"

// The defaults: only what a document must contain.
void InitXMLFileGeneratorOptions(TyXMLFileGeneratorOptions& Options);
TyXMLFileGeneratorOptions DefaultXMLFileGeneratorOptions();

// The three texts for an element item and its type.
void GenerateSampleTexts(const Ref<IyXMLPrefixMappings>& PrefixMappings, const TyXMLFileGeneratorOptions& Options,
                         const Ref<IyElement>& Element, const Ref<IyType>& Type, bool IsRoot, StringView Offset,
                         StringView Indent, bool UseStartPoint, String& Attributes, String& Content, String& Value);
// The same for the declaration node and its type node of the syntax.
void GenerateSampleTextsFromNodes(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                  const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                                  const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, StringView Offset, StringView Indent,
                                  bool UseStartPoint, String& Attributes, String& Content, String& Value);

// The attributes text, the first attribute without a fixed value holding
// the caret mark when values are off.
void GenerateSampleAttributes(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                              const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                              const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, String& Result);
// The content text with the caret mark.
void GenerateSampleElementContent(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                  const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                                  const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, StringView Offset, StringView Indent,
                                  String& Result);
// The content text without the caret mark (not the value text).
void GenerateSampleElementValue(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                                const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, StringView Offset, StringView Indent,
                                String& Result);

// The three texts of the global element LocalName of Namespace (the
// namespace is ignored for a syntax built from a DTD), with Prefix for the
// syntax's own namespace. An undeclared name gives three empty texts; any
// failure raises QuillException "Cannot create sample XML" with the cause.
void GenerateSampleRootElement(const Ref<IxXMLSyntax>& Syntax, const TyXMLFileGeneratorOptions& Options,
                               StringView Prefix, StringView Namespace, StringView LocalName, bool IsRoot,
                               StringView Offset, StringView Indent, bool UseStartPoint, String& Attributes,
                               String& Content, String& Value);
