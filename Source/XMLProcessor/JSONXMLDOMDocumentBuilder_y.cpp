#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"

#include <exception>
#include <limits>
#include <unordered_map>
#include <vector>

#include "XMLProcessor/JSONException_y.h"
#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

namespace {

// The DOM code of a scalar: 1 literal, 2 number, 4 string.
constexpr uint8_t DataTypeLiteral = 1, DataTypeNumber = 2, DataTypeString = 4;

// The scanner's memory, passed through, counting the units of the pieces
// already passed: a location in the present piece lies at Base plus its
// distance from the piece's first unit.
class CyJSONMemoryWithBase final : public CyObject, public virtual IyJSONMemory {
 public:
  explicit CyJSONMemoryWithBase(const Ref<IyJSONMemory>& Memory) : _Memory(Memory), _Data(Memory->getData()) {}
  const Char* getData() override { return _Data; }
  Int64 getDataCount() override { return _Memory->getDataCount(); }
  const Char* getEnd() override { return _Memory->getEnd(); }
  // A failure to read or decode the next piece is kept for PassOnFailure
  // before it ends the parse.
  bool NextPiece() override {
    const Int64 Passed = Int64(_Memory->getEnd() - _Data);
    try {
      if (!_Memory->NextPiece()) return false;
    } catch (...) {
      _Failure = std::current_exception();
      throw;
    }
    _Base += Passed;
    _Data = _Memory->getData();
    return true;
  }
  // The offset of P in the present piece from the start of the text.
  Int64 OffsetOf(const Char* P) const { return _Base + Int64(P - _Data); }
  // Raises the failure of a piece again: the parser reports what it
  // catches as the text's error, but an input that could not be read (or
  // changed while it was read) passes out of the build, as the first
  // piece's failure does.
  void PassOnFailure() const {
    if (_Failure) std::rethrow_exception(_Failure);
  }

 private:
  Ref<IyJSONMemory> _Memory;
  const Char* _Data;
  Int64 _Base = 0;
  std::exception_ptr _Failure;
};

// Names (and literals) of at most this many units are kept once in the
// pool; the table of those kept stops growing at NamesKeptOnce entries, so
// that a text of many different names costs no more than their copies.
constexpr size_t NameKeptOnceUnits = 64, NamesKeptOnce = 1 << 16;

// The parser's listener that writes the records and copies their texts
// into the pool. Each container open on the way down is an entry of the
// stack (record 0, the root array, at its bottom) with its last child, to
// which the next child is linked.
class CyJSONXMLDOMRecordWriter final : public CyObject, public virtual IyJSONParserListener {
 public:
  CyJSONXMLDOMRecordWriter(const CyJSONMemoryWithBase& Memory, TyJSONTextPool& Texts, TyJSONNodeStore& Nodes,
                           TyJSONLines& Lines)
      : _Memory(Memory), _Texts(Texts), _Nodes(Nodes), _Lines(Lines) {
    const uint32_t Root = _Nodes.Add();
    _Nodes.SetKind(Root, jsonNKArray, jsonNKNone, 0);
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
    // The name without its quotes, escapes as they stand.
    _NameText = KeptOnce(Unquoted(HeadLocation->P, TailLocation->P));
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

  // The offset of a location, whose line is noted; a text too long for
  // the records' offsets ends the build.
  uint32_t Offset(PyJSONLocation Location) {
    const Int64 At = _Memory.OffsetOf(Location->P);
    if (At >= Int64(std::numeric_limits<uint32_t>::max())) throw Exception(String(JSONXMLDOMTooLargeMessage));
    _Lines.Note(Location->Line, uint32_t(_Memory.OffsetOf(Location->LineP)));
    return uint32_t(At);
  }

  // A string token's text without its quotes.
  static StringView Unquoted(const Char* Head, const Char* Tail) {
    const size_t Count = size_t(Tail - Head);
    return Count >= 2 ? StringView(Head + 1, Count - 2) : StringView();
  }

  // The pool offset of a text kept once: the one copy made the first time.
  uint32_t KeptOnce(StringView Text) {
    if (Text.size() > NameKeptOnceUnits) return _Texts.Add(Text.data(), Text.size());
    if (auto It = _KeptOnce.find(Text); It != _KeptOnce.end()) return It->second;
    const uint32_t At = _Texts.Add(Text.data(), Text.size());
    if (_KeptOnce.size() < NamesKeptOnce) _KeptOnce.emplace(String(Text), At);
    return At;
  }

  // The pool offset of a string's or number's value: a short one that the
  // value cache holds is shared (many values repeat: codes, tags, words),
  // anything else copied, and a copied short one takes its slot in the
  // cache (one slot per hash, the last value wins). A slot keeps the rest
  // of the hash beside the offset, so that most other values pass it
  // without reading the pool.
  uint32_t ShortValueKept(StringView Text) {
    if (Text.size() > TyJSONTextPool::MostComparedUnits) return _Texts.Add(Text.data(), Text.size());
    const size_t Hash = std::hash<StringView>{}(Text);
    TySlot& Slot = _ValueCache[Hash & (ValueCacheSlots - 1)];
    const auto Tag = uint32_t(Hash >> 32);
    if (Slot.Offset && Slot.Tag == Tag && _Texts.Holds(Slot.Offset, Text.data(), Text.size())) return Slot.Offset;
    // The empty text is offset 0, which also marks an empty slot.
    Slot = {Text.empty() ? 0 : _Texts.Add(Text.data(), Text.size()), Tag};
    return Slot.Offset;
  }

  // A fresh record as the last child of Parent: the record after Parent
  // (its first child) or after the subtree of its last child (that one's
  // next sibling).
  uint32_t Append(TyOpen& Parent) {
    const uint32_t R = _Nodes.Add();
    if (Parent.LastChild) _Nodes.NoteNextSibling(Parent.LastChild);
    else _Nodes.NoteFirstChild(Parent.Record);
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
    if (Parent.IsObject) {
      // A member: named after it, from the name's quote (code 4).
      _Nodes.SetKind(R, jsonNKMember, IsObject ? jsonNKKeyObject : jsonNKKeyArray, 0);
      _Nodes.SetTextAndHead(R, _NameText, _NameHead);
    } else {
      _Nodes.SetKind(R, IsObject ? jsonNKObject : jsonNKArray, jsonNKNone, 0);
      _Nodes.SetTextAndHead(R, 0, Head);
    }
    _Stack.push_back({R, 0, IsObject});
  }

  // The container ends: its subtree's records are all written, so the
  // next record, if any, is its next sibling or one of a later ancestor.
  void Close(PyJSONLocation TailLocation) {
    const uint32_t R = _Stack.back().Record;
    _Nodes.SetTail(R, Offset(TailLocation));
    _Nodes.SetLink(R, _Nodes.getCount());
    _Stack.pop_back();
  }

  // A scalar's one record and its value's text: the token without quotes
  // for a string, as written otherwise (a literal's kept once). As a
  // member: named after it (code 4), from the name's quote, the value's
  // offset beside its places; without key: the value as the slice.
  void Scalar(PyJSONLocation HeadLocation, PyJSONLocation TailLocation, TyJSONNodeKind Unkeyed, uint8_t DataType) {
    const uint32_t Head = Offset(HeadLocation), Tail = Offset(TailLocation);
    const StringView Token = DataType == DataTypeString
                                 ? Unquoted(HeadLocation->P, TailLocation->P)
                                 : StringView(HeadLocation->P, size_t(TailLocation->P - HeadLocation->P));
    const uint32_t Value = DataType == DataTypeLiteral ? KeptOnce(Token) : ShortValueKept(Token);
    TyOpen& Parent = _Stack.back();
    const uint32_t R = Append(Parent);
    _Nodes.SetTail(R, Tail);
    if (Parent.IsObject) {
      // Named after its member (code 4), its value's code on its text node.
      _Nodes.SetKind(R, jsonNKScalarMember, jsonNKNone, DataType);
      _Nodes.SetTextAndHead(R, _NameText, _NameHead);
      _Nodes.SetValue(R, Value);
      return;
    }
    _Nodes.SetKind(R, Unkeyed, jsonNKNone, DataType);
    _Nodes.SetTextAndHead(R, Value, Head);
  }

  const CyJSONMemoryWithBase& _Memory;
  TyJSONTextPool& _Texts;
  TyJSONNodeStore& _Nodes;
  TyJSONLines& _Lines;
  std::vector<TyOpen> _Stack;
  struct TyHash {
    using is_transparent = void;
    size_t operator()(StringView S) const noexcept { return std::hash<StringView>{}(S); }
  };
  std::unordered_map<String, uint32_t, TyHash, std::equal_to<>> _KeptOnce;
  static constexpr size_t ValueCacheSlots = size_t(1) << 16;
  struct TySlot {
    uint32_t Offset = 0, Tag = 0;
  };
  std::vector<TySlot> _ValueCache = std::vector<TySlot>(ValueCacheSlots);
  uint32_t _NameHead = 0, _NameText = 0;
};

}  // namespace

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::Build(StringView JSON) {
  return BuildFromMemory(New<CyJSONMemory>(JSON));
}

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::Build(const Ref<IyXMLInputData>& XMLInputData) {
  // Decoded piece by piece: the records keep copies of what they show, so
  // the whole decoded text is never held.
  return BuildFromMemory(NewJSONMemoryInPieces(XMLInputData->getFiletype()->getEncoding(),
                                               XMLInputData->OpenRewindableInputStreamAndSkipBOM(), nullptr));
}

Ref<IXMLDOMDocument2> CyJSONXMLDOMDocumentBuilder::BuildFromMemory(const Ref<IyJSONMemory>& Memory) {
  TyJSONTextPool Texts;
  TyJSONNodeStore Nodes;
  TyJSONLines Lines;
  Integer Line = 1, Linepos = 1;
  String Reason;
  const Ref<CyJSONMemoryWithBase> Counted = New<CyJSONMemoryWithBase>(Memory);
  Ref<IyJSONParser> Parser =
      New<CyJSONParser>(New<CyJSONScanner>(Counted), New<CyJSONXMLDOMRecordWriter>(*Counted, Texts, Nodes, Lines));
  const bool Ok = Parser->Parse(Line, Linepos, Reason);
  Counted->PassOnFailure();
  if (!Ok) {
    // Only the root record, without children.
    Texts = TyJSONTextPool();
    Nodes = TyJSONNodeStore();
    Lines = TyJSONLines();
    Nodes.SetKind(Nodes.Add(), jsonNKArray, jsonNKNone, 0);
    // A text too large has no place of its own: the start, as before the
    // first character.
    if (Reason == JSONXMLDOMTooLargeMessage) Line = Linepos = 1;
  }
  Texts.ShrinkToFit();
  Ref<IXMLDOMParseError> ParseError =
      Ok ? Ref<IXMLDOMParseError>(New<CyJSONXMLDOMParseError>(0, -1, -1, u""))
         : Ref<IXMLDOMParseError>(New<CyJSONXMLDOMParseError>(1, Line, Linepos, Reason));
  return New<CyJSONXMLDOMDocument2>(std::move(Texts), std::move(Nodes), std::move(Lines), ParseError);
}
