// Writes a JSON tree as indented text: UTF-16LE without a byte-order mark,
// lines ended by the newline given, four spaces per level, nothing after
// the last character. Empty arrays and objects stay "[]" and "{}" on one
// line; every other array or object puts each element or member on a line
// of its own and its closing bracket on a line at the container's level.
// Scalars and member names are written exactly as the tree holds them
// (quotes, escapes and letter case as in the source): the writer escapes
// nothing.
//
// Nesting is walked with a stack of its own, never by recursion, so a tree
// of any depth is written without exhausting the call stack. Indentation is
// a count of levels over one shared run of spaces, so memory stays linear
// in the depth. The caller owns the output stream: the writer never
// finishes or closes it.
#pragma once

#include "Text/Streams_y.h"
#include "XMLProcessor/JSONTree_y.h"

struct IyJSONWriter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0312DD9E-2B59-47A8-9EB8-D9BEC6CF566F}");
  virtual void Write(const Ref<IyJSONValue>& JSONValue) = 0;
};
Y_REGISTER_INTERFACE(IyJSONWriter);

class CyJSONWriter : public CyObject, public virtual IyJSONWriter {
 public:
  CyJSONWriter(StringView NL, const Ref<IyOutputStream>& OutputStream);
  // The value at level 0.
  void Write(const Ref<IyJSONValue>& JSONValue) override;

  // Indent is the level of the line the value starts on (the value's own
  // lines after the first are indented by Indent + 1 levels, its closing
  // bracket by Indent).
  virtual void WriteArray(Integer Indent, const Ref<IyJSONArray>& JSONArray);
  virtual void WriteObject(Integer Indent, const Ref<IyJSONObject>& JSONObject);
  virtual void WriteLiteralFalse(Integer Indent, const Ref<IyJSONLiteralFalse>& JSONLiteralFalse);
  virtual void WriteLiteralNull(Integer Indent, const Ref<IyJSONLiteralNull>& JSONLiteralNull);
  virtual void WriteLiteralTrue(Integer Indent, const Ref<IyJSONLiteralTrue>& JSONLiteralTrue);
  virtual void WriteNumber(Integer Indent, const Ref<IyJSONNumber>& JSONNumber);
  virtual void WriteString(Integer Indent, const Ref<IyJSONString>& JSONString);
  // By node type; a type outside TyJSONNodeType raises
  // CyShouldNeverHappenException.
  virtual void WriteValue(Integer Indent, const Ref<IyJSONValue>& JSONValue);

 private:
  void WriteContainer(Integer Indent, const Ref<IyJSONValue>& Container);
  void WriteScalarText(const Ref<IyJSONTextValue>& Value);
  void WriteIndent(Integer Level);
  void WriteNewLine();

  Ref<CyTextOutputStream> _TextOutputStream;
  String _Spaces;  // grows to the deepest level written so far
};
