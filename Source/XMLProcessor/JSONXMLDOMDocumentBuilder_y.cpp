#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"

#include <limits>
#include <vector>

#include "XMLProcessor/JSONException_y.h"
#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

namespace {

// The DOM code of a scalar: 1 literal, 2 number, 4 string.
constexpr uint8_t DataTypeLiteral = 1, DataTypeNumber = 2, DataTypeObject = 3, DataTypeString = 4;

// The parser's listener that writes the records. Each container open on
// the way down is an entry of the stack (record 0, the root array, at its
// bottom) with its last child, to which the next child is linked.
class CyJSONXMLDOMRecordWriter final : public CyObject, public virtual IyJSONParserListener {
 public:
  CyJSONXMLDOMRecordWriter(const Char* Data, TyJSONNodeStore& Nodes, TyJSONLines& Lines)
      : _Data(Data), _Nodes(Nodes), _Lines(Lines) {
    const uint32_t Root = _Nodes.Add();
    _Nodes[Root].Kind = jsonNKArray;
    _Stack.push_back({Root, 0, false});
  }
  void BOF() override {}
  void EOF_() override {}
  void StartArray(PyJSONLocation HeadLocation) override { Open(HeadLocation, false); }
  void EndArray(PyJSONLocation TailLocation) override { Close(TailLocation); }
  void StartObject(PyJSONLocation HeadLocation) override { Open(HeadLocation, true); }
  void EndObject(PyJSONLocation TailLocation) override { Close(TailLocation); }
  void StartObjectMember(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override {
    _NameHead = Offset(HeadLocation);
    const uint32_t Count = Offset(TailLocation) - _NameHead;
    // The name without its quotes, escapes as they stand.
    _NameText = Count >= 2 ? _NameHead + 1 : _NameHead;
    _NameCount = Count >= 2 ? Count - 2 : 0;
  }
  void EndObjectMember() override {}
  void WriteLiteralFalse(PyJSONLocation H, PyJSONLocation T) override {
    Scalar(H, T, jsonNKLiteralFalse, DataTypeLiteral);
  }
  void WriteLiteralNull(PyJSONLocation H, PyJSONLocation T) override {
    Scalar(H, T, jsonNKLiteralNull, DataTypeLiteral);
  }
  void WriteLiteralTrue(PyJSONLocation H, PyJSONLocation T) override {
    Scalar(H, T, jsonNKLiteralTrue, DataTypeLiteral);
  }
  void WriteNumber(PyJSONLocation H, PyJSONLocation T) override { Scalar(H, T, jsonNKUnnamed, DataTypeNumber); }
  void WriteString(PyJSONLocation H, PyJSONLocation T) override { Scalar(H, T, jsonNKUnnamed, DataTypeString); }

 private:
  struct TyOpen {
    uint32_t Record;
    uint32_t LastChild;
    bool IsObject;
  };

  // The offset of a location, whose line is noted.
  uint32_t Offset(PyJSONLocation Location) {
    const uint32_t LineStart = uint32_t(Location->LineP - _Data);
    _Lines.Note(Location->Line, LineStart);
    return uint32_t(Location->P - _Data);
  }

  // A fresh record linked as the last child of Parent.
  uint32_t Append(TyOpen& Parent) {
    const uint32_t R = _Nodes.Add();
    if (Parent.LastChild) _Nodes[Parent.LastChild].NextSibling = R;
    else _Nodes[Parent.Record].FirstChild = R;
    Parent.LastChild = R;
    return R;
  }

  void Open(PyJSONLocation HeadLocation, bool IsObject) {
    // The stack holds the root and one entry per open container.
    if (_Stack.size() > JSONTreeMaxDepth)
      throw JSONException(HeadLocation->Line, JSONLinepos(*HeadLocation), String(JSONTreeTooDeepMessage));
    const uint32_t Head = Offset(HeadLocation);
    TyOpen& Parent = _Stack.back();
    const uint32_t R = Append(Parent);
    TyJSONNode& N = _Nodes[R];
    if (Parent.IsObject) {
      // A member: named after it, from the name's quote, code 4.
      N.Kind = jsonNKMember;
      N.Text = _NameText;
      N.TextCount = _NameCount;
      N.Head = _NameHead;
      N.DataType = DataTypeString;
      N.Key = IsObject ? jsonNKKeyObject : jsonNKKeyArray;
    } else {
      N.Kind = IsObject ? jsonNKObject : jsonNKArray;
      N.Head = Head;
      N.DataType = IsObject ? DataTypeObject : 0;
    }
    _Stack.push_back({R, 0, IsObject});
  }

  void Close(PyJSONLocation TailLocation) {
    _Nodes[_Stack.back().Record].Tail = Offset(TailLocation);
    _Stack.pop_back();
  }

  // A scalar's one record. As a member: named after it (code 4), Head at
  // the value; without key: its value (the token without quotes for a
  // string, as written otherwise) as the slice.
  void Scalar(PyJSONLocation HeadLocation, PyJSONLocation TailLocation, TyJSONNodeKind Unkeyed, uint8_t DataType) {
    const uint32_t Head = Offset(HeadLocation), Tail = Offset(TailLocation);
    TyOpen& Parent = _Stack.back();
    TyJSONNode& N = _Nodes[Append(Parent)];
    N.Head = Head;
    N.Tail = Tail;
    N.ValueDataType = DataType;
    if (Parent.IsObject) {
      N.Kind = jsonNKScalarMember;
      N.Text = _NameText;
      N.TextCount = _NameCount;
      N.DataType = DataTypeString;
      return;
    }
    N.Kind = Unkeyed;
    N.DataType = DataType;
    N.Text = Head;
    N.TextCount = Tail - Head;
    if (DataType == DataTypeString) {
      N.Text = N.TextCount >= 2 ? Head + 1 : Head;
      N.TextCount = N.TextCount >= 2 ? N.TextCount - 2 : 0;
    }
  }

  const Char* _Data;
  TyJSONNodeStore& _Nodes;
  TyJSONLines& _Lines;
  std::vector<TyOpen> _Stack;
  uint32_t _NameHead = 0, _NameText = 0, _NameCount = 0;
};

}  // namespace

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::Build(StringView JSON) {
  return BuildFromMemory(New<CyJSONMemory>(JSON));
}

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::Build(const Ref<IyXMLInputData>& XMLInputData) {
  return BuildFromMemory(New<CyJSONMemory>(XMLInputData->getFiletype()->getEncoding(),
                                           XMLInputData->OpenRewindableInputStreamAndSkipBOM(), nullptr));
}

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::BuildFromMemory(const Ref<IyJSONMemory>& Memory) {
  TyJSONNodeStore Nodes;
  TyJSONLines Lines;
  Integer Line = 1, Linepos = 1;
  String Reason;
  bool Ok = false;
  if (Int64(Memory->getEnd() - Memory->getData()) >= Int64(std::numeric_limits<uint32_t>::max())) {
    Reason = String(JSONXMLDOMTooLargeMessage);
  } else {
    Ref<IyJSONParser> Parser =
        New<CyJSONParser>(New<CyJSONScanner>(Memory), New<CyJSONXMLDOMRecordWriter>(Memory->getData(), Nodes, Lines));
    Ok = Parser->Parse(Line, Linepos, Reason);
  }
  if (!Ok) {
    // Only the root record, without children.
    Nodes = TyJSONNodeStore();
    Lines = TyJSONLines();
    Nodes[Nodes.Add()].Kind = jsonNKArray;
  }
  Lines.ShrinkToFit();
  Ref<IXMLDOMParseError> ParseError =
      Ok ? Ref<IXMLDOMParseError>(New<CyJSONXMLDOMParseError>(0, -1, -1, u""))
         : Ref<IXMLDOMParseError>(New<CyJSONXMLDOMParseError>(1, Line, Linepos, Reason));
  return New<CyJSONXMLDOMDocument2>(Memory, std::move(Nodes), std::move(Lines), ParseError);
}
