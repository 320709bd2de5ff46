#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"

#include <new>

#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

namespace {

void AppendChild(PyJSONNode Parent, PyJSONNode Child) {
  Child->PrevSibling = Parent->LastChild;
  if (Parent->LastChild) Parent->LastChild->NextSibling = Child;
  else Parent->FirstChild = Child;
  Parent->LastChild = Child;
}

// The text of a string token without its quotes, escapes as they stand.
String Unquoted(const Ref<IyJSONTextValue>& S) {
  const Integer N = S->getCount();
  return N >= 2 ? String(S->getP() + 1, size_t(N - 2)) : String();
}

String TextOf(const Ref<IyJSONTextValue>& V) { return String(V->getP(), size_t(V->getCount())); }

// The DOM code and element name of a scalar without key.
Integer ScalarDataType(TyJSONNodeType T) {
  switch (T) {
    case jsonNTNumber:
      return 2;
    case jsonNTString:
      return 4;
    default:
      return 1;
  }
}

StringView LiteralElementName(TyJSONNodeType T) {
  switch (T) {
    case jsonNTLiteralFalse:
      return u"(Literal False)";
    case jsonNTLiteralNull:
      return u"(Literal Null)";
    case jsonNTLiteralTrue:
      return u"(Literal True)";
    default:
      return u"";
  }
}

// A value and the member name it has (nil for array elements and the
// document's value) with the record its record is appended to.
struct TyPending {
  Ref<IyJSONValue> Value;
  Ref<IyJSONString> Key;
  PyJSONNode Parent;
};

}  // namespace

Int64 CountJSONXMLDOMRecords(const Ref<IyJSONValue>& Value) {
  Int64 Count = 0;
  std::vector<Ref<IyJSONValue>> Work{Value};
  while (!Work.empty()) {
    Ref<IyJSONValue> V = std::move(Work.back());
    Work.pop_back();
    switch (V->getNodeType()) {
      case jsonNTArray: {
        ++Count;
        Ref<IyJSONArray> A = QueryOrRaise<IyJSONArray>(V);
        for (Integer I = 0, N = A->getCount(); I < N; ++I) Work.push_back(A->getMembers(I));
        break;
      }
      case jsonNTObject: {
        ++Count;
        Ref<IyJSONObject> O = QueryOrRaise<IyJSONObject>(V);
        for (Integer I = 0, N = O->getCount(); I < N; ++I) Work.push_back(O->getMembers(I)->getValue());
        break;
      }
      default:
        Count += 2;
    }
  }
  return Count;
}

CyJSONXMLDOMDocumentBuilder::CyJSONXMLDOMDocumentBuilder()
    : _ArrayKey(New<CyJSONStringFixed>(u"\"[]\"")), _ObjectKey(New<CyJSONStringFixed>(u"\"{}\"")) {}

PyJSONNode CyJSONXMLDOMDocumentBuilder::NextRecord() {
  ++_JSONNodeListIndex;
  constexpr Integer AssertNodeIndex = 95;
  yAssert(_JSONNodeListIndex < _JSONNodeListCount, u"Source\\XMLProcessor\\JSONXMLDOMDocumentBuilder_y",
          AssertNodeIndex);
  return &_JSONNodeList[_JSONNodeListIndex];
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::NewChild(PyJSONNode Parent) {
  PyJSONNode Child = NextRecord();
  AppendChild(Parent, Child);
  return Child;
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::BuildArrayWithoutKey(const Ref<IyJSONArray>& JSONArray) {
  PyJSONNode R = NextRecord();
  R->ID = u"[]";
  R->DataType = 0;
  R->HeadLocation = *JSONArray->getHeadLocation();
  R->TailLocation = *JSONArray->getTailLocation();
  return R;
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::BuildObjectWithoutKey(const Ref<IyJSONObject>& JSONObject) {
  PyJSONNode R = NextRecord();
  R->ID = u"{}";
  R->DataType = 3;
  R->HeadLocation = *JSONObject->getHeadLocation();
  R->TailLocation = *JSONObject->getTailLocation();
  return R;
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::BuildArray(const Ref<IyJSONArray>& JSONArray, const Ref<IyJSONString>& Key) {
  PyJSONNode R = NextRecord();
  R->ID = Unquoted(Key);
  R->DataType = 4;
  R->Key = _ArrayKey;
  R->HeadLocation = *Key->getHeadLocation();
  R->TailLocation = *JSONArray->getTailLocation();
  return R;
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::BuildObject(const Ref<IyJSONObject>& JSONObject, const Ref<IyJSONString>& Key) {
  PyJSONNode R = NextRecord();
  R->ID = Unquoted(Key);
  R->DataType = 4;
  R->Key = _ObjectKey;
  R->HeadLocation = *Key->getHeadLocation();
  R->TailLocation = *JSONObject->getTailLocation();
  return R;
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::BuildScalarWithoutKey(const Ref<IyJSONValue>& Value) {
  const TyJSONNodeType T = Value->getNodeType();
  Ref<IyJSONTextValue> Text = QueryOrRaise<IyJSONTextValue>(Value);
  PyJSONNode R = NextRecord();
  R->ID = String(LiteralElementName(T));
  R->DataType = ScalarDataType(T);
  R->HeadLocation = *Value->getHeadLocation();
  R->TailLocation = *Value->getTailLocation();
  PyJSONNode C = NewChild(R);
  C->DataType = R->DataType;
  C->Value = T == jsonNTString ? Unquoted(Text) : TextOf(Text);
  C->HeadLocation = R->HeadLocation;
  C->TailLocation = R->TailLocation;
  return R;
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::BuildScalar(const Ref<IyJSONValue>& Value, const Ref<IyJSONString>& Key) {
  const TyJSONNodeType T = Value->getNodeType();
  Ref<IyJSONTextValue> Text = QueryOrRaise<IyJSONTextValue>(Value);
  PyJSONNode R = NextRecord();
  R->ID = Unquoted(Key);
  R->DataType = 4;
  R->HeadLocation = *Key->getHeadLocation();
  R->TailLocation = *Value->getTailLocation();
  String V = T == jsonNTString ? Unquoted(Text) : TextOf(Text);
  if (!V.empty()) {
    PyJSONNode C = NewChild(R);
    C->DataType = ScalarDataType(T);
    C->Value = std::move(V);
    C->HeadLocation = R->HeadLocation;
    C->TailLocation = R->TailLocation;
  }
  return R;
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::BuildValue(const Ref<IyJSONValue>& JSONValue, const Ref<IyJSONString>& Key) {
  switch (JSONValue->getNodeType()) {
    case jsonNTArray:
      return BuildArray(QueryOrRaise<IyJSONArray>(JSONValue), Key);
    case jsonNTObject:
      return BuildObject(QueryOrRaise<IyJSONObject>(JSONValue), Key);
    default:
      return BuildScalar(JSONValue, Key);
  }
}

PyJSONNode CyJSONXMLDOMDocumentBuilder::BuildValueWithoutKey(const Ref<IyJSONValue>& JSONValue) {
  switch (JSONValue->getNodeType()) {
    case jsonNTArray:
      return BuildArrayWithoutKey(QueryOrRaise<IyJSONArray>(JSONValue));
    case jsonNTObject:
      return BuildObjectWithoutKey(QueryOrRaise<IyJSONObject>(JSONValue));
    default:
      return BuildScalarWithoutKey(JSONValue);
  }
}

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::Build(StringView JSON) {
  return BuildFromMemory(New<CyJSONMemory>(JSON));
}

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::Build(const Ref<IyXMLInputData>& XMLInputData) {
  return BuildFromMemory(New<CyJSONMemory>(XMLInputData->getFiletype()->getEncoding(),
                                           XMLInputData->OpenRewindableInputStreamAndSkipBOM(), nullptr));
}

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::BuildFromMemory(const Ref<IyJSONMemory>& Memory) {
  TyJSONLocation Start{1, nullptr, nullptr};
  Ref<IyJSONArray> Root = New<CyJSONArray>(&Start);
  Ref<IyJSONParser> Parser = New<CyJSONParser>(New<CyJSONScanner>(Memory), New<CyJSONTreeBuilder>(Root));
  Integer Line, Linepos;
  String Reason;
  const bool Ok = Parser->Parse(Line, Linepos, Reason);
  const Int64 Count = Ok ? CountJSONXMLDOMRecords(Root) : 2;
  Ref<IyMemoryWithZero> Block = New<CyMemoryWithZero>();
  Block->AllocateBlockWithZero(0, Count, Int64(sizeof(TyJSONNode)));
  _JSONNodeList = static_cast<PyJSONNodeList>(Block->getP());
  for (Int64 I = 0; I < Count; ++I) new (&_JSONNodeList[I]) TyJSONNode();
  _JSONNodeListCount = Integer(Count);
  _JSONNodeListIndex = -1;
  Ref<IXMLDOMParseError> ParseError;
  if (Ok) {
    // Record 0 is the root array, whose one child is the document's value.
    PyJSONNode R = BuildArrayWithoutKey(Root);
    std::vector<TyPending> Work{{Root->getMembers(0), nullptr, R}};
    while (!Work.empty()) {
      TyPending P = std::move(Work.back());
      Work.pop_back();
      PyJSONNode Node = P.Key ? BuildValue(P.Value, P.Key) : BuildValueWithoutKey(P.Value);
      AppendChild(P.Parent, Node);
      // Children go on the list last first, so that they are built in order.
      if (auto A = Query<IyJSONArray>(P.Value)) {
        for (Integer I = A->getCount() - 1; I >= 0; --I) Work.push_back({A->getMembers(I), nullptr, Node});
      } else if (auto O = Query<IyJSONObject>(P.Value)) {
        for (Integer I = O->getCount() - 1; I >= 0; --I) {
          Ref<IyJSONObjectMember> M = O->getMembers(I);
          Work.push_back({M->getValue(), M->getName(), Node});
        }
      }
    }
    ParseError = New<CyJSONXMLDOMParseError>(0, -1, -1, u"");
  } else {
    ParseError = New<CyJSONXMLDOMParseError>(1, Line, Linepos, Reason);
  }
  Ref<IXMLDOMDocument2> Document = New<CyJSONXMLDOMDocument2>(Memory, Block, Count, ParseError);
  _JSONNodeList = nullptr;
  return Document;
}
