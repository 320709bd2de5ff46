// Builds the read-only XML DOM of a JSON text: parses it into the JSON
// tree, counts the records the tree needs, allocates them once and copies
// the tree into them depth first (a node, then the subtrees of its children
// in order); the tree is dropped afterwards. A text that is not well-formed
// gives a document without a document element whose parse error holds the
// parser's line, column and message; it never raises.
//
// Counting and copying walk the tree on work lists of their own, so any
// depth the parser accepts is built without exhausting the call stack.
#pragma once

#include <vector>

#include "XML/XMLInputData_y.h"
#include "XMLProcessor/JSONXMLDOMDocument_y.h"

struct IyJSONXMLDOMDocumentBuilder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C58E2A1F-4D76-4B03-9E8A-7F1B3C6D2E94}");
  virtual Ref<IXMLDOMDocument2> Build(StringView JSON) = 0;
  // Decodes the input's stream, opened with the mark skipped, with the
  // encoding of its file type; decoding errors pass out.
  virtual Ref<IXMLDOMDocument2> Build(const Ref<IyXMLInputData>& XMLInputData) = 0;
};
Y_REGISTER_INTERFACE(IyJSONXMLDOMDocumentBuilder);

// Serves one Build call. Each Build method below fills the next record for
// one value and answers it; a container's children are built after it by
// the walk of Build.
class CyJSONXMLDOMDocumentBuilder final : public CyObject, public virtual IyJSONXMLDOMDocumentBuilder {
 public:
  CyJSONXMLDOMDocumentBuilder();
  Ref<IXMLDOMDocument2> Build(StringView JSON) override;
  Ref<IXMLDOMDocument2> Build(const Ref<IyXMLInputData>& XMLInputData) override;

  PyJSONNode BuildArray(const Ref<IyJSONArray>& JSONArray, const Ref<IyJSONString>& Key);
  PyJSONNode BuildArrayWithoutKey(const Ref<IyJSONArray>& JSONArray);
  PyJSONNode BuildObject(const Ref<IyJSONObject>& JSONObject, const Ref<IyJSONString>& Key);
  PyJSONNode BuildObjectWithoutKey(const Ref<IyJSONObject>& JSONObject);
  // A scalar member: the element named after the member, with its text.
  PyJSONNode BuildScalar(const Ref<IyJSONValue>& Value, const Ref<IyJSONString>& Key);
  // A scalar array element or document value.
  PyJSONNode BuildScalarWithoutKey(const Ref<IyJSONValue>& Value);
  // By node type, to one of the above.
  PyJSONNode BuildValue(const Ref<IyJSONValue>& JSONValue, const Ref<IyJSONString>& Key);
  PyJSONNode BuildValueWithoutKey(const Ref<IyJSONValue>& JSONValue);

 private:
  Ref<IXMLDOMDocument2> BuildFromMemory(const Ref<IyJSONMemory>& Memory);
  PyJSONNode NextRecord();
  PyJSONNode NewChild(PyJSONNode Parent);
  PyJSONNodeList _JSONNodeList = nullptr;
  Integer _JSONNodeListCount = 0;
  Integer _JSONNodeListIndex = -1;
  Ref<IyJSONString> _ArrayKey, _ObjectKey;
};

// The number of records the DOM of a value needs: 1 plus the children of
// an array or an object, 2 for a scalar.
Int64 CountJSONXMLDOMRecords(const Ref<IyJSONValue>& Value);
