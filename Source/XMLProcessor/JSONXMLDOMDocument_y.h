// A JSON document shown as a read-only XML DOM. The nodes are fixed-size
// records in blocks of the document; the DOM objects are light wrappers made
// on demand over one record each (a new wrapper on every call). Arrays,
// objects and members are elements, a member's name is the element's name,
// scalar values are text nodes, and a member whose value is an array or an
// object carries an attribute "key" whose value tells which ("[]" or "{}").
//
// The document keeps no copy of the JSON text: the names and scalar values
// the records show are copied, as written (escapes included), into a text
// pool of zero-terminated slices (names and literals once each, however
// often they occur); positions are offsets into the text, and the lines
// are one entry per line that holds a token (its number and the offset of
// its first character), from which a position's line and column follow.
// Records lie in document order (a node, then the subtrees of its children
// in order), so a container's first child is the record after it and a
// scalar's next sibling the record after it: only a container keeps a
// link, to the record after its subtree. A scalar and its text node share
// one record: the text node is the element's only child, served from the
// same record. A record's flags take a plain byte and a container's link
// four more; its slice, value and places are kept deflated a block at a
// time (see TyJSONNodeStore).
//
// Every wrapper holds a counted reference to its document, so a node stays
// valid as long as someone holds it, also after the document was dropped.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "XML/JSONXMLDOM_y.h"
#include "XML/XMLDOMBase_y.h"
#include "XMLProcessor/JSONLocation_y.h"

// The reason of a document whose text or texts records cannot address.
inline constexpr StringView JSONXMLDOMTooLargeMessage =
    u"The document has 4,294,967,295 characters or more; this is more than the outline can show.";

// What a record is and what its pool slice holds.
enum TyJSONNodeKind : uint8_t {
  jsonNKMember,        // a member whose value is an array or object: named by its slice
  jsonNKArray,         // an array without key (and the root): named "[]"
  jsonNKObject,        // an object without key: named "{}"
  jsonNKScalarMember,  // a member whose value is a scalar: named by its slice, the value at Value
  jsonNKUnnamed,       // a number or string without key: the empty name, the value as slice
  jsonNKLiteralFalse,  // a literal without key: named "(Literal False)", the value as slice
  jsonNKLiteralNull,   // "(Literal Null)"
  jsonNKLiteralTrue    // "(Literal True)"
};

// The attribute "key" of a member whose value is an array or an object.
enum TyJSONNodeKey : uint8_t { jsonNKNone, jsonNKKeyArray, jsonNKKeyObject };

// The texts the records show: zero-terminated slices one after the other,
// offset 0 the empty text (every empty text is there). A slice is stored in
// UTF-8, each unit of a pair together as one four-byte sequence and any
// other unit (a lone surrogate too) as its own sequence, so every UTF-16
// text comes back as it went in, in about half the room of its units. The
// slices fill blocks of about BlockBytes (a longer slice makes a longer
// block; no slice spans two): the last block stays open and plain, every
// full one is deflated as it closes (a large document's names and values
// in about a quarter of their bytes). Reading a slice of a closed block
// inflates that block into a small cache of the blocks read last, so the
// few rows a view shows cost a block or two; readers may be on several
// threads. A slice holds no U+0000: the scanner refuses one in a token, and
// a written escape stays six characters.
class TyJSONTextPool {
 public:
  static constexpr size_t BlockBytes = 64 * 1024;
  TyJSONTextPool();
  TyJSONTextPool(TyJSONTextPool&& Other) noexcept;
  TyJSONTextPool& operator=(TyJSONTextPool&& Other) noexcept;
  TyJSONTextPool(const TyJSONTextPool&) = delete;
  TyJSONTextPool& operator=(const TyJSONTextPool&) = delete;
  ~TyJSONTextPool();
  // Appends Count units at P and the end mark; answers the slice's offset
  // (0 for the empty text). Raises Exception(JSONXMLDOMTooLargeMessage)
  // when the offsets would pass 2^32 - 1.
  uint32_t Add(const Char* P, size_t Count);
  // Gives the room not taken back.
  void ShrinkToFit();
  bool IsEmptyAt(uint32_t Offset) const { return Offset == 0; }
  // Whether the slice at Offset holds the Count units at P (at most
  // MostComparedUnits of them; a longer text is never equal). A slice of a
  // closed block is not compared (false): the builder, which asks this to
  // keep a repeated text once, keeps it again in the open block.
  static constexpr size_t MostComparedUnits = 64;
  bool Holds(uint32_t Offset, const Char* P, size_t Count) const;
  // The slice at Offset as UTF-16.
  String StringAt(uint32_t Offset) const;
  // The offset the next slice gets: the bytes of every slice, end marks
  // included.
  size_t getCount() const { return _OpenStart + _Open.size(); }
  // Bytes held: the closed blocks as deflated and the open one.
  size_t getHeldCount() const { return _PackedCount + _Open.size(); }

 private:
  struct TyClosed {
    size_t Start;  // the offset of its first slice
    size_t Count;  // its bytes before deflating
    std::vector<unsigned char> Packed;
  };
  struct TyCache;
  void Close();
  std::vector<TyClosed> _Closed;
  std::string _Open;  // the open block's bytes, from _OpenStart on
  size_t _OpenStart = 0, _PackedCount = 0;
  std::unique_ptr<TyCache> _Cache;
};

// The records of a document, numbered in document order; record 0 is the
// root, never a child, so 0 stands for none. Each record has a byte of
// flags (its kind, its key or its value's code, and whether it has
// children and a next sibling), a container a link (the record after its
// subtree), a scalar member its value's pool offset, and every record its
// slice (the pool offset of the name, or of an unnamed scalar's value) and
// its places: an element begins at Head (a member at its name's quote) and
// ends just before Tail. A fresh record has the empty slice, offset 0 for
// both places and no link. A scalar member's value is the pool text there
// (without the quotes of a string); it has a text node when that value is
// not empty. A scalar without key always has one, empty or not (an empty
// one shows as an element with the empty name).
//
// The flags and links, which the walks along children and siblings read,
// stay plain in blocks of 65,536 that never move: a scalar's next sibling
// is the record after it, so only containers keep a link, found through a
// bit per record that tells the containers and a count of those before
// each 64 records. The slices, values and places lie in blocks of 4,096
// records: the last one open and plain, every full one kept deflated as
// four columns (slices, each head less the one before, each tail less its
// head, each value less the largest before it), beside its first head, so
// that the record at a position is found by inflating one block. Reading
// a closed block inflates it into a small cache of the blocks read last;
// readers may be on several threads. A container ends after its block may
// have closed: its tail waits beside the blocks until Finish writes it in.
class TyJSONNodeStore {
 public:
  static constexpr uint32_t BlockBits = 16;
  static constexpr uint32_t BlockSize = uint32_t(1) << BlockBits;
  static constexpr uint32_t PlaceBlockBits = 12;
  static constexpr uint32_t PlaceBlockSize = uint32_t(1) << PlaceBlockBits;
  TyJSONNodeStore();
  TyJSONNodeStore(TyJSONNodeStore&& Other) noexcept;
  TyJSONNodeStore& operator=(TyJSONNodeStore&& Other) noexcept;
  TyJSONNodeStore(const TyJSONNodeStore&) = delete;
  TyJSONNodeStore& operator=(const TyJSONNodeStore&) = delete;
  ~TyJSONNodeStore();
  // A fresh record at the end, a member without key, children or next
  // sibling; answers its number. Records are written in order: the kind,
  // slice, head and value of a record come before the next record is
  // added.
  uint32_t Add();
  uint32_t getCount() const { return _Count; }

  TyJSONNodeKind Kind(uint32_t Index) const { return TyJSONNodeKind(Flags(Index) & KindMask); }
  // The attribute "key" of a member whose value is an array or an object.
  TyJSONNodeKey Key(uint32_t Index) const {
    return Kind(Index) == jsonNKMember ? TyJSONNodeKey((Flags(Index) & SubMask) >> SubShift) : jsonNKNone;
  }
  bool IsContainer(uint32_t Index) const { return IsContainerKind(Kind(Index)); }
  // For colouring: 0 array, 1 literal, 2 number, 3 object, 4 string; the
  // element's and its text node's (0 for a container's).
  uint8_t DataType(uint32_t Index) const;
  uint8_t ValueDataType(uint32_t Index) const;
  // The first child's record, 0 for none (always for a scalar).
  uint32_t FirstChild(uint32_t Index) const {
    return IsContainer(Index) && (Flags(Index) & HasChildrenBit) ? Index + 1 : 0;
  }
  // The next sibling's record, 0 for none.
  uint32_t NextSibling(uint32_t Index) const {
    if (!(Flags(Index) & HasNextBit)) return 0;
    return IsContainer(Index) ? Link(Index) : Index + 1;
  }
  // The record after a record's subtree.
  uint32_t SubtreeEnd(uint32_t Index) const { return IsContainer(Index) ? Link(Index) : Index + 1; }
  // The pool offset of a scalar's value (the empty text for a container).
  uint32_t ValueText(uint32_t Index) const;
  // A record's slice and places.
  uint32_t TextOf(uint32_t Index) const;
  uint32_t HeadOf(uint32_t Index) const;
  uint32_t TailOf(uint32_t Index) const;
  // The last record whose head is at or before Offset (0 when none is).
  uint32_t LastAtOrBefore(uint32_t Offset) const;
  // A place that tells the records apart: four bytes of their own for
  // each, in address room reserved for it that holds no memory.
  const char* IdentityOf(uint32_t Index) const {
    return _Blocks[Index >> BlockBits]->Identities + 4 * size_t(Index & (BlockSize - 1));
  }

  // Writing a document in order: what the last record added is (a
  // member's Key; a scalar's ValueDataType, 1, 2 or 4), that a record's
  // first child came (the record after it), and that a next sibling came
  // (a container's link then holds the record after its subtree).
  void SetKind(uint32_t Index, TyJSONNodeKind Kind, TyJSONNodeKey Key, uint8_t ValueDataType);
  void NoteFirstChild(uint32_t Index) { FlagsRef(Index) |= HasChildrenBit; }
  void NoteNextSibling(uint32_t Index) { FlagsRef(Index) |= HasNextBit; }
  // A container's link: the record after its subtree.
  void SetLink(uint32_t Index, uint32_t Link) { LinkRef(Index) = Link; }
  // The slice and head of the last record added; a scalar member's value.
  void SetTextAndHead(uint32_t Index, uint32_t Text, uint32_t Head);
  void SetValue(uint32_t Index, uint32_t Value);
  // Any record's tail: the last one's, or a container's as it ends.
  void SetTail(uint32_t Index, uint32_t Tail);
  // The tails that came after their blocks closed written in; the store is
  // then read only.
  void Finish();

 private:
  static constexpr uint8_t KindMask = 0x07, SubMask = 0x18, SubShift = 3, HasChildrenBit = 0x20, HasNextBit = 0x40;
  static constexpr uint32_t WordBits = 6, WordsPerBlock = BlockSize >> WordBits;
  static bool IsContainerKind(TyJSONNodeKind K) { return K == jsonNKMember || K == jsonNKArray || K == jsonNKObject; }
  struct TyBlock {
    TyBlock();
    TyBlock(const TyBlock&) = delete;
    TyBlock& operator=(const TyBlock&) = delete;
    ~TyBlock();
    uint8_t Flags[BlockSize];
    // A bit per record, set for a container, and the containers of the
    // block before each word of bits.
    uint64_t Containers[WordsPerBlock];
    uint32_t ContainersBefore[WordsPerBlock];
    // The block's containers' links in order.
    std::vector<uint32_t> Links;
    // Four bytes of address room per record, reserved without access.
    const char* Identities;
  };
  // A block of places as read: its records' slices, heads, tails and
  // values.
  struct TyPlaces {
    uint32_t Text[PlaceBlockSize];
    uint32_t Head[PlaceBlockSize];
    uint32_t Tail[PlaceBlockSize];
    uint32_t Value[PlaceBlockSize];
  };
  struct TyClosed {
    uint32_t FirstHead;
    std::vector<unsigned char> Packed;
  };
  struct TyCache;
  uint8_t Flags(uint32_t Index) const { return _Blocks[Index >> BlockBits]->Flags[Index & (BlockSize - 1)]; }
  uint8_t& FlagsRef(uint32_t Index) { return _Blocks[Index >> BlockBits]->Flags[Index & (BlockSize - 1)]; }
  // A container's link in its block's list: the block's containers before
  // its word and those before it in the word.
  uint32_t& LinkRef(uint32_t Index) const {
    TyBlock& B = *_Blocks[Index >> BlockBits];
    const uint32_t InBlock = Index & (BlockSize - 1), Word = InBlock >> WordBits;
    const uint64_t Before = B.Containers[Word] & ((uint64_t(1) << (InBlock & 63)) - 1);
    return B.Links[B.ContainersBefore[Word] + uint32_t(__builtin_popcountll(Before))];
  }
  uint32_t Link(uint32_t Index) const { return LinkRef(Index); }
  // The places of the block that holds Index, open or closed (then through
  // the cache, whose entry the caller reads under Guard).
  const TyPlaces& PlacesOf(uint32_t Index, std::unique_lock<std::mutex>& Guard) const;
  void ClosePlaces();
  static std::vector<unsigned char> Pack(const TyPlaces& P);
  static void Unpack(const TyClosed& B, TyPlaces& P);
  std::vector<std::unique_ptr<TyBlock>> _Blocks;
  std::vector<TyClosed> _Closed;
  std::unique_ptr<TyPlaces> _Open;
  std::vector<std::pair<uint32_t, uint32_t>> _LateTails;
  std::unique_ptr<TyCache> _Cache;
  uint32_t _Count = 0;
};

// The lines that hold a token, in order: each one's number and the offset
// of its first character, eight bytes a line in chunks that never move (no
// copy as they grow, no room left over but the last chunk's). Answers a
// position's line and column.
class TyJSONLines {
 public:
  // Adds the line of a location when it is after the last one added. A
  // line's number is at most one more than its start, so both fit the
  // offsets' 32 bits.
  void Note(Integer Line, uint32_t LineStart) {
    if (Line > _LastLine) {
      if ((_Count & (ChunkSize - 1)) == 0) _Chunks.push_back(std::make_unique<TyLine[]>(ChunkSize));
      _Chunks.back()[_Count & (ChunkSize - 1)] = {uint32_t(Line), LineStart};
      ++_Count;
      _LastLine = Line;
    }
  }
  // The line and column of an offset that a noted location holds.
  void LineAndLinepos(uint32_t Offset, Integer& Line, Integer& Linepos) const;
  // The order of the position (Line, Linepos) among offsets, as twice an
  // offset (or one less, between two offsets): a node's head and tail, as
  // twice their offsets, compare with it as the line and column would.
  int64_t OrderOf(Integer Line, Integer Linepos) const;

 private:
  static constexpr size_t ChunkBits = 13, ChunkSize = size_t(1) << ChunkBits;
  struct TyLine {
    uint32_t Line;
    uint32_t Start;
  };
  const TyLine& At(size_t Index) const { return _Chunks[Index >> ChunkBits][Index & (ChunkSize - 1)]; }
  // The first line for which Pred holds (Pred false, then true along the
  // lines); the count when none does.
  template <class TyPred>
  size_t FirstWhere(TyPred Pred) const;
  std::vector<std::unique_ptr<TyLine[]>> _Chunks;
  size_t _Count = 0;
  Integer _LastLine = 0;
};

class CyJSONXMLDOMDocument2 final : public CyXMLDOMDocument2, public virtual IyXMLDOMNodeIdentity {
 public:
  // Takes over the records (record 0 the root), their texts and the lines;
  // nothing but the root record when the text was not well-formed.
  CyJSONXMLDOMDocument2(TyJSONTextPool&& Texts, TyJSONNodeStore&& Nodes, TyJSONLines&& Lines,
                        const Ref<IXMLDOMParseError>& ParseError);
  // The path of 1-based child positions from the document element down to
  // the innermost node whose head..tail span contains the position.
  Ref<IyFastIntegerList> select(Integer Line, Integer Linepos) override;
  Ref<IXMLDOMNodeList> Get_childNodes() override;
  // None when the text was not well-formed.
  Ref<IXMLDOMElement> Get_documentElement() override;
  void _Set_documentElement(const Ref<IXMLDOMElement>& Element) override;
  Ref<IXMLDOMNode> Get_firstChild() override;
  Ref<IXMLDOMParseError> Get_parseError() override { return _ParseError; }
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return this; }

  TyJSONNodeStore& getNodes() { return _Nodes; }
  // A record's element name.
  String NameOf(uint32_t Index) const;
  // Where a record's element begins and where it ends.
  uint32_t HeadOf(uint32_t Index) const { return _Nodes.HeadOf(Index); }
  uint32_t TailOf(uint32_t Index) const { return _Nodes.TailOf(Index); }
  // Whether a record's element has a text node, and that node's value.
  bool HasValue(uint32_t Index) const;
  String ValueOf(uint32_t Index) const;
  const TyJSONTextPool& getTexts() const { return _Texts; }
  void LineAndLinepos(uint32_t Offset, Integer& Line, Integer& Linepos) const {
    _Lines.LineAndLinepos(Offset, Line, Linepos);
  }

 private:
  TyJSONTextPool _Texts;
  TyJSONNodeStore _Nodes;
  TyJSONLines _Lines;
  Ref<IXMLDOMParseError> _ParseError;
};
using PyJSONXMLDOMDocument2 = CyJSONXMLDOMDocument2*;

// What each wrapper holds: its document, counted, and its record.
struct TyJSONNodeHandle {
  Ref<IyObject> Keep;  // the document
  PyJSONXMLDOMDocument2 Document;
  uint32_t Index;
  // The node is the text node of Index's scalar, which shows as an element
  // with the empty name when its value is empty.
  bool IsValue = false;
  const TyJSONNodeStore& Nodes() const { return Document->getNodes(); }
  // The record's place, which tells the nodes apart.
  const char* Identity() const { return Document->getNodes().IdentityOf(Index); }
};

// The text node of a scalar's record (an element when the value is empty).
Ref<IXMLDOMNode> WrapJSONValue(const TyJSONNodeHandle& Scalar);

// The wrapper of a record's element; nil for record 0 (no record).
Ref<IXMLDOMNode> WrapJSONNode(const Ref<IyObject>& Keep, PyJSONXMLDOMDocument2 Document, uint32_t Index);

class CyJSONXMLDOMElement final : public CyXMLDOMElement, public virtual IyXMLDOMNodeIdentity {
 public:
  explicit CyJSONXMLDOMElement(const TyJSONNodeHandle& H) : _H(H) {}
  Ref<IXMLDOMNamedNodeMap> Get_attributes() override;
  Ref<IXMLDOMNodeList> Get_childNodes() override;
  TyDOMVariant Get_dataType() override {
    return Integer(_H.IsValue ? _H.Nodes().ValueDataType(_H.Index) : _H.Nodes().DataType(_H.Index));
  }
  void Set_dataType(StringView) override;
  // A scalar's text node, else the element of the first child.
  Ref<IXMLDOMNode> Get_firstChild() override;
  Ref<IXMLDOMNode> Get_nextSibling() override;
  String Get_nodeName() override { return _H.IsValue ? String() : _H.Document->NameOf(_H.Index); }
  // Null, as for every element: the DOM helper reads it as the empty text.
  TyDOMVariant Get_nodeValue() override { return TyDOMVariant(); }
  Ref<IXMLDOMDocument> Get_ownerDocument() override;
  String Get_prefix() override { return String(); }
  Integer Get_headLine() override;
  Integer Get_headLinepos() override;
  Integer Get_tailLine() override;
  Integer Get_tailLinepos() override;
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return _H.IsValue ? _H.Identity() + 3 : _H.Identity(); }

 private:
  Integer LineOrLinepos(uint32_t Offset, bool WantLine) const;
  TyJSONNodeHandle _H;
};

// The text node of a scalar's record.
class CyJSONXMLDOMText final : public CyXMLDOMText, public virtual IyXMLDOMNodeIdentity {
 public:
  explicit CyJSONXMLDOMText(const TyJSONNodeHandle& H) : _H(H) {}
  TyDOMVariant Get_dataType() override { return Integer(_H.Nodes().ValueDataType(_H.Index)); }
  void Set_dataType(StringView) override;
  Ref<IXMLDOMNode> Get_firstChild() override { return nullptr; }
  Ref<IXMLDOMNode> Get_nextSibling() override { return nullptr; }
  String Get_nodeName() override { return String(); }
  TyDOMVariant Get_nodeValue() override { return _H.Document->ValueOf(_H.Index); }
  String Get_prefix() override { return String(); }
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return _H.Identity() + 3; }

 private:
  TyJSONNodeHandle _H;
};

// The attribute "key" of an element whose record has a Key.
class CyJSONXMLDOMAttribute final : public CyXMLDOMAttribute, public virtual IyXMLDOMNodeIdentity {
 public:
  explicit CyJSONXMLDOMAttribute(const TyJSONNodeHandle& H) : _H(H) {}
  Ref<IXMLDOMNode> Get_firstChild() override;
  String Get_nodeName() override { return u"key"; }
  // "[]" or "{}".
  TyDOMVariant Get_nodeValue() override;
  bool Get_specified() override { return true; }
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return _H.Identity() + 1; }

 private:
  TyJSONNodeHandle _H;
};

// The text of the attribute "key".
class CyJSONXMLDOMAttributeText final : public CyXMLDOMText, public virtual IyXMLDOMNodeIdentity {
 public:
  explicit CyJSONXMLDOMAttributeText(const TyJSONNodeHandle& H) : _H(H) {}
  // 0 for "[]", 3 for "{}".
  TyDOMVariant Get_dataType() override;
  void Set_dataType(StringView) override;
  Ref<IXMLDOMNode> Get_firstChild() override;
  Ref<IXMLDOMNode> Get_nextSibling() override { return nullptr; }
  String Get_nodeName() override;
  TyDOMVariant Get_nodeValue() override;
  Ref<IyXMLDOM> Get_xmldom() override { return GetXMLDOMForJSON(); }
  const void* getNodeIdentity() override { return _H.Identity() + 2; }

 private:
  TyJSONNodeHandle _H;
};

// The attributes of an element: the attribute "key" when the record has a
// Key, else none.
class CyJSONXMLDOMNamedNodeMap final : public CyXMLDOMNamedNodeMap {
 public:
  explicit CyJSONXMLDOMNamedNodeMap(const TyJSONNodeHandle& H) : _H(H) {}
  Integer Get_length() override { return _H.Nodes().Key(_H.Index) != jsonNKNone ? 1 : 0; }
  // Nil outside 0 .. length - 1.
  Ref<IXMLDOMNode> Get_item(Integer Index) override;

 private:
  TyJSONNodeHandle _H;
};

// The children of a record: a scalar's text node, or the elements along the
// sibling links, counted on every call.
class CyJSONXMLDOMNodeList final : public CyXMLDOMNodeList {
 public:
  explicit CyJSONXMLDOMNodeList(const TyJSONNodeHandle& H) : _H(H) {}
  Integer Get_length() override;
  // Nil outside 0 .. length - 1.
  Ref<IXMLDOMNode> Get_item(Integer Index) override;

 private:
  TyJSONNodeHandle _H;
};

class CyJSONXMLDOMParseError final : public CyXMLDOMParseError {
 public:
  CyJSONXMLDOMParseError(Integer ErrorCode, Integer Line, Integer Linepos, StringView Reason)
      : _errorCode(ErrorCode), _line(Line), _linepos(Linepos), _reason(Reason) {}
  Integer Get_errorCode() override { return _errorCode; }
  Integer Get_line() override { return _line; }
  Integer Get_linepos() override { return _linepos; }
  String Get_reason() override { return _reason; }

 private:
  Integer _errorCode, _line, _linepos;
  String _reason;
};
