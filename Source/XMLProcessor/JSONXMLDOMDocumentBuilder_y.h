// Builds the read-only XML DOM of a JSON text in one pass: the parser's
// events write the records straight into the document's blocks (a node,
// then the subtrees of its children in order), with no JSON tree between
// and no copy of the text kept: the names and values the records show go
// into the document's text pool as they are met, and an input's text is
// decoded piece by piece (NewJSONMemoryInPieces), so neither the bytes nor
// the decoded text are ever held whole. A text that is not well-formed gives a document
// without a document element whose parse error holds the parser's line,
// column and message; it never raises.
//
// Arrays and objects nest at most JSONTreeMaxDepth levels, as in the JSON
// tree: a deeper container ends the parse with JSONTreeTooDeepMessage at
// its bracket. A text of 2^32 - 1 characters or more, which record offsets
// cannot address, gives a document with JSONXMLDOMTooLargeMessage.
#pragma once

#include "XML/XMLInputData_y.h"
#include "XMLProcessor/JSONMemory_y.h"
#include "XMLProcessor/JSONXMLDOMDocument_y.h"

struct IyJSONXMLDOMDocumentBuilder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C58E2A1F-4D76-4B03-9E8A-7F1B3C6D2E94}");
  virtual Ref<IXMLDOMDocument2> Build(StringView JSON) = 0;
  // Decodes the input's stream, opened with the mark skipped, with the
  // encoding of its file type; decoding errors pass out.
  virtual Ref<IXMLDOMDocument2> Build(const Ref<IyXMLInputData>& XMLInputData) = 0;
};
Y_REGISTER_INTERFACE(IyJSONXMLDOMDocumentBuilder);

class CyJSONXMLDOMDocumentBuilder final : public CyObject, public virtual IyJSONXMLDOMDocumentBuilder {
 public:
  Ref<IXMLDOMDocument2> Build(StringView JSON) override;
  Ref<IXMLDOMDocument2> Build(const Ref<IyXMLInputData>& XMLInputData) override;
  // The document of a decoded text.
  static Ref<IXMLDOMDocument2> BuildFromMemory(const Ref<IyJSONMemory>& Memory);
};
