/*
 * Writes a JSON tree to a text stream in document order. WriteValue picks the method for a node's
 * type: scalars are copied out as text, while arrays and objects go to WriteContainer, which walks
 * everything nested below them in one loop. The containers found inside that loop do not pass
 * through WriteArray or WriteObject again, so an override of those two sees only the container it
 * was called for. Each piece goes straight to the stream, so what was written before an exception
 * is not taken back.
 */
#include "Editor/JSONWriter_y.h"

#include <vector>

#include "System/Exceptions_y.h"
#include "Text/Encodings_y.h"
#include "Text/EncodingStreams_y.h"

namespace {

constexpr Integer JSONWriterIndentWidth = 4;

// One open array or object: its members are written from Next on.
struct TyJSONWriterFrame {
  // Exactly one of Array and Object is set; the loop in WriteContainer tests Array alone to choose
  // the member access and the closing bracket.
  Ref<IyJSONArray> Array;    // set for an array
  Ref<IyJSONObject> Object;  // set for an object
  Integer Count = 0;
  // Runs from 0 to Count; at Count the members are done and only the closing bracket is still due.
  Integer Next = 0;
};

}  // namespace

CyJSONWriter::CyJSONWriter(StringView NL, const Ref<IyOutputStream>& OutputStream)
    : _TextOutputStream(New<CyTextOutputStream>(OutputStream, false, CodePageUTF16LE, NL)) {}

void CyJSONWriter::Write(const Ref<IyJSONValue>& JSONValue) { WriteValue(0, JSONValue); }

void CyJSONWriter::WriteArray(Integer Indent, const Ref<IyJSONArray>& JSONArray) { WriteContainer(Indent, JSONArray); }

void CyJSONWriter::WriteObject(Integer Indent, const Ref<IyJSONObject>& JSONObject) {
  WriteContainer(Indent, JSONObject);
}

void CyJSONWriter::WriteLiteralFalse(Integer, const Ref<IyJSONLiteralFalse>& JSONLiteralFalse) {
  WriteScalarText(JSONLiteralFalse);
}

void CyJSONWriter::WriteLiteralNull(Integer, const Ref<IyJSONLiteralNull>& JSONLiteralNull) {
  WriteScalarText(JSONLiteralNull);
}

void CyJSONWriter::WriteLiteralTrue(Integer, const Ref<IyJSONLiteralTrue>& JSONLiteralTrue) {
  WriteScalarText(JSONLiteralTrue);
}

void CyJSONWriter::WriteNumber(Integer, const Ref<IyJSONNumber>& JSONNumber) { WriteScalarText(JSONNumber); }

void CyJSONWriter::WriteString(Integer, const Ref<IyJSONString>& JSONString) { WriteScalarText(JSONString); }

void CyJSONWriter::WriteValue(Integer Indent, const Ref<IyJSONValue>& JSONValue) {
  switch (JSONValue->getNodeType()) {
    case jsonNTArray:
      WriteArray(Indent, QueryOrRaise<IyJSONArray>(JSONValue));
      return;
    case jsonNTObject:
      WriteObject(Indent, QueryOrRaise<IyJSONObject>(JSONValue));
      return;
    case jsonNTLiteralFalse:
      WriteLiteralFalse(Indent, QueryOrRaise<IyJSONLiteralFalse>(JSONValue));
      return;
    case jsonNTLiteralNull:
      WriteLiteralNull(Indent, QueryOrRaise<IyJSONLiteralNull>(JSONValue));
      return;
    case jsonNTLiteralTrue:
      WriteLiteralTrue(Indent, QueryOrRaise<IyJSONLiteralTrue>(JSONValue));
      return;
    case jsonNTNumber:
      WriteNumber(Indent, QueryOrRaise<IyJSONNumber>(JSONValue));
      return;
    case jsonNTString:
      WriteString(Indent, QueryOrRaise<IyJSONString>(JSONValue));
      return;
  }
  throw CyShouldNeverHappenException();
}

// The nested arrays and objects below Container sit on a stack of frames;
// scalars go through WriteValue, so subclasses still see every scalar.
void CyJSONWriter::WriteContainer(Integer Indent, const Ref<IyJSONValue>& Container) {
  std::vector<TyJSONWriterFrame> Stack;
  // Writes the opening bracket (or the whole empty container) and opens a
  // frame for a container with members.
  auto Open = [this, &Stack](const Ref<IyJSONValue>& Value) {
    TyJSONWriterFrame Frame;
    if (Value->getNodeType() == jsonNTArray) {
      Frame.Array = QueryOrRaise<IyJSONArray>(Value);
      Frame.Count = Frame.Array->getCount();
      _TextOutputStream->Write(Frame.Count == 0 ? u"[]" : u"[");
    } else {
      Frame.Object = QueryOrRaise<IyJSONObject>(Value);
      Frame.Count = Frame.Object->getCount();
      _TextOutputStream->Write(Frame.Count == 0 ? u"{}" : u"{");
    }
    // An empty container is complete at this point and gets no frame, so every frame on the stack
    // starts with at least one member to write.
    if (Frame.Count > 0) Stack.push_back(std::move(Frame));
  };
  Open(Container);
  // For {"a":[1]} the passes write: the name and "[" at level 1, the 1 at level 2, "]" at level 1,
  // and "}" at level 0.
  while (!Stack.empty()) {
    TyJSONWriterFrame& Frame = Stack.back();
    const Integer Level = Indent + Integer(Stack.size());
    if (Frame.Next == Frame.Count) {
      WriteNewLine();
      WriteIndent(Level - 1);
      _TextOutputStream->Write(Frame.Array ? u"]" : u"}");
      Stack.pop_back();
      continue;
    }
    // The comma goes before each member except the first, so none is left hanging before the
    // closing bracket.
    if (Frame.Next > 0) _TextOutputStream->Write(u",");
    WriteNewLine();
    WriteIndent(Level);
    Ref<IyJSONValue> Value;
    if (Frame.Array) {
      Value = Frame.Array->getMembers(Frame.Next);
    } else {
      const Ref<IyJSONObjectMember> Member = Frame.Object->getMembers(Frame.Next);
      // Names bypass WriteString, so an override of that method sees string values but no member
      // names.
      WriteScalarText(Member->getName());
      _TextOutputStream->Write(u": ");
      Value = Member->getValue();
    }
    // Must come before Open: its push_back may move the frames and leave the Frame reference
    // dangling.
    ++Frame.Next;
    const TyJSONNodeType Type = Value->getNodeType();
    if (Type == jsonNTArray || Type == jsonNTObject) Open(Value);  // Frame is not used after this
    else WriteValue(Level, Value);
  }
}

void CyJSONWriter::WriteScalarText(const Ref<IyJSONTextValue>& Value) {
  _TextOutputStream->Write(Value->getP(), Value->getCount());
}

void CyJSONWriter::WriteIndent(Integer Level) {
  const size_t Count = size_t(Level) * size_t(JSONWriterIndentWidth);
  // Growing to at least double keeps deepening nesting from reallocating at each level: with 8
  // spaces held, level 3 needs 12 and the run becomes 16.
  if (_Spaces.size() < Count) _Spaces.assign(std::max(Count, 2 * _Spaces.size()), u' ');
  _TextOutputStream->Write(_Spaces.data(), Int64(Count));
}

void CyJSONWriter::WriteNewLine() { _TextOutputStream->WriteLine(); }
