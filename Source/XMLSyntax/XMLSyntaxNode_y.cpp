#include "XMLSyntax/XMLSyntaxNode_y.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XMLSyntaxNodeAssertLine1 = 130;

namespace {

class CyXMLSyntaxNodeList final : public CyXMLDOMNodeList {
 public:
  explicit CyXMLSyntaxNodeList(std::vector<Ref<IXMLDOMNode>> Nodes) : _Nodes(std::move(Nodes)) {}
  Ref<IXMLDOMNode> nextNode() override { return _Next < _Nodes.size() ? _Nodes[_Next++] : nullptr; }
  void reset() override { _Next = 0; }
  Ref<IXMLDOMNode> Get_item(Integer Index) override {
    return Index >= 0 && static_cast<size_t>(Index) < _Nodes.size() ? _Nodes[static_cast<size_t>(Index)] : nullptr;
  }
  Integer Get_length() override { return static_cast<Integer>(_Nodes.size()); }

 private:
  std::vector<Ref<IXMLDOMNode>> _Nodes;
  size_t _Next = 0;
};

bool XMLCanCarry(char32_t C) {
  if (C < 0x20) return C == 0x9 || C == 0xA || C == 0xD;
  if (C >= 0xD800 && C <= 0xDFFF) return false;
  return C != 0xFFFE && C != 0xFFFF;
}

}  // namespace

namespace {

void AppendCodePointUTF8(std::string& Out, char32_t C) {
  if (C < 0x80) {
    Out += static_cast<char>(C);
  } else if (C < 0x800) {
    Out += static_cast<char>(0xC0 | (C >> 6));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += static_cast<char>(0xE0 | (C >> 12));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (C >> 18));
    Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

void AppendCodePoint(String& Out, char32_t C) {
  if (C < 0x10000) {
    Out += static_cast<Char>(C);
    return;
  }
  Out += static_cast<Char>(0xD800 + ((C - 0x10000) >> 10));
  Out += static_cast<Char>(0xDC00 + ((C - 0x10000) & 0x3FF));
}
void AppendCodePoint(std::string& Out, char32_t C) { AppendCodePointUTF8(Out, C); }

void AppendASCII(String& Out, const char* Text) {
  for (; *Text; ++Text) Out += static_cast<Char>(*Text);
}
void AppendASCII(std::string& Out, const char* Text) { Out += Text; }

// The escaping of both encodings: references in ASCII, every other
// character as its code point (U+FFFD for what XML cannot carry).
inline bool IsPlainASCII(Char C, bool ForAttribute) {
  if (C >= 0x80 || C == u'&' || C == u'<' || C == u'>') return false;
  if (C >= 0x20) return C != u'"' || !ForAttribute;
  return !ForAttribute && (C == u'\t' || C == u'\n' || C == u'\r');
}

// A run of characters that stand for themselves, appended in one step.
void AppendPlain(String& Out, const Char* Begin, const Char* End) { Out.append(Begin, End); }
void AppendPlain(std::string& Out, const Char* Begin, const Char* End) {
  const size_t At = Out.size();
  Out.resize(At + static_cast<size_t>(End - Begin));
  char* To = Out.data() + At;
  for (const Char* P = Begin; P != End; ++P) *To++ = static_cast<char>(*P);
}

// The character reference a character is escaped as; nil for none.
const char* ReferenceFor(Char C, bool ForAttribute) {
  switch (C) {
    case u'&':
      return "&amp;";
    case u'<':
      return "&lt;";
    case u'>':
      return "&gt;";
    case u'"':
      return ForAttribute ? "&quot;" : nullptr;
    case u'\t':
      return ForAttribute ? "&#9;" : nullptr;
    case u'\n':
      return ForAttribute ? "&#10;" : nullptr;
    case u'\r':
      return ForAttribute ? "&#13;" : nullptr;
    default:
      return nullptr;
  }
}

template <class TyOut>
void Escape(TyOut& Out, StringView Text, bool ForAttribute) {
  for (size_t I = 0; I < Text.size(); ++I) {
    if (IsPlainASCII(Text[I], ForAttribute)) {
      size_t End = I + 1;
      while (End < Text.size() && IsPlainASCII(Text[End], ForAttribute)) ++End;
      AppendPlain(Out, Text.data() + I, Text.data() + End);
      I = End - 1;
      continue;
    }
    const Char C = Text[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF) {
      AppendCodePoint(Out, 0x10000 + ((char32_t(C) - 0xD800) << 10) + (char32_t(Text[++I]) - 0xDC00));
      continue;
    }
    if (const char* Reference = ReferenceFor(C, ForAttribute)) AppendASCII(Out, Reference);
    else AppendCodePoint(Out, XMLCanCarry(C) ? C : 0xFFFD);
  }
}

}  // namespace

void AppendXMLEscaped(String& Out, StringView Text, bool ForAttribute) { Escape(Out, Text, ForAttribute); }

void AppendXMLEscapedUTF8(std::string& Out, StringView Text, bool ForAttribute) {
  // Most texts are plain ASCII: they are copied byte for byte into room
  // made at once, and only from the first other character on escaped one
  // by one.
  const size_t At = Out.size();
  Out.resize(At + Text.size());
  char* To = Out.data() + At;
  size_t I = 0;
  for (; I < Text.size() && IsPlainASCII(Text[I], ForAttribute); ++I) To[I] = static_cast<char>(Text[I]);
  Out.resize(At + I);
  if (I < Text.size()) Escape(Out, Text.substr(I), ForAttribute);
}

namespace {
// The element names a syntax document is made of: one string each for all
// elements, instead of one allocation per element.
const String* SharedName(StringView Name) {
  static const std::vector<String> Names = {u"FLAT",
                                            u"NIL",
                                            u"any",
                                            u"attribute",
                                            u"attributes",
                                            u"choice",
                                            u"complex",
                                            u"complexType",
                                            u"datatypeRef",
                                            u"element",
                                            u"elementRef",
                                            u"elements",
                                            u"entities",
                                            u"entity",
                                            u"enumeratedType",
                                            u"enumeration",
                                            u"interleave",
                                            u"listType",
                                            u"member",
                                            u"model",
                                            u"namespace",
                                            u"namespacePrefix",
                                            u"namespacePrefixes",
                                            u"namespaces",
                                            u"optional",
                                            u"pattern",
                                            u"patterns",
                                            u"repetition",
                                            u"schema",
                                            u"schemas",
                                            u"sequence",
                                            u"simple",
                                            u"simpleType",
                                            u"syntax",
                                            u"types",
                                            u"unionType",
                                            u"unknownType",
                                            u"xslt"};
  static const std::unordered_map<StringView, const String*> ByName = [] {
    std::unordered_map<StringView, const String*> M;
    for (const String& N : Names) M.emplace(N, &N);
    return M;
  }();
  const auto Found = ByName.find(Name);
  return Found == ByName.end() ? nullptr : Found->second;
}
}  // namespace

namespace {
// A block of elements: its header counts the elements alive in it, plus one
// while a thread still places elements in it (see TyBlock). Blocks are
// aligned to BlockSize (an element finds its block by its address) and hold
// a little less (BlockRoom), leaving the heap room for the next block's
// header, so that blocks made one after another lie side by side: a tree
// built again takes the same pages the last one freed. An aligned block
// costs the heap a request of twice its size; at 32 KB that stays below the
// C library's mapping threshold (128 KB), so blocks always come from the
// heap, which keeps what the last tree freed. Above it, a heap whose free
// end happens to be short maps every block afresh and unmaps it at its free,
// so each build of a large tree faults in all its pages again.
constexpr size_t BlockSize = size_t(32) << 10, BlockRoom = BlockSize - 64, LargestInBlock = size_t(2) << 10;
// More pieces than a block can hand out (its room in the smallest), plus
// the building thread's hold.
constexpr size_t BlockReserve = BlockRoom / alignof(std::max_align_t) + 1;
// The building thread counts a new block as holding the whole reserve and
// gives back what it did not hand out when it moves on, so that handing
// out a piece takes no atomic step; pieces freed meanwhile (on any thread)
// cannot bring the count to 0 before that.
struct alignas(64) TyBlock {
  std::atomic<size_t> Holds{BlockReserve};
};

void ReleaseBlock(TyBlock* Block, size_t Count) noexcept {
  if (Block->Holds.fetch_sub(Count, std::memory_order_acq_rel) != Count) return;
  Block->~TyBlock();
  std::free(Block);
}

struct TyBlockCursor {
  TyBlock* Block = nullptr;
  char* Next = nullptr;
  char* End = nullptr;
  // The pieces handed out from Block.
  size_t Given = 0;
  void Leave() noexcept {
    if (Block) ReleaseBlock(Block, BlockReserve - Given);
  }
  ~TyBlockCursor() { Leave(); }
};
thread_local TyBlockCursor BlockCursor;
}  // namespace

void* AllocateSyntaxRoom(size_t Size) {
  if (Size > LargestInBlock) return ::operator new(Size);
  // Every piece takes room (at least one alignment step), so a block never
  // hands out more pieces than its reserve counts.
  if (Size == 0) Size = 1;
  Size = (Size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  TyBlockCursor& Cursor = BlockCursor;
  if (!Cursor.Block || static_cast<size_t>(Cursor.End - Cursor.Next) < Size) {
    void* Memory = nullptr;
    if (posix_memalign(&Memory, BlockSize, BlockRoom) != 0) throw std::bad_alloc();
    Cursor.Leave();
    Cursor.Block = new (Memory) TyBlock;
    Cursor.Next = static_cast<char*>(Memory) + sizeof(TyBlock);
    Cursor.End = static_cast<char*>(Memory) + BlockRoom;
    Cursor.Given = 0;
  }
  void* Element = Cursor.Next;
  Cursor.Next += Size;
  ++Cursor.Given;
  return Element;
}

void FreeSyntaxRoom(void* Pointer, size_t Size) noexcept {
  if (!Pointer) return;
  if (Size > LargestInBlock) return ::operator delete(Pointer);
  ReleaseBlock(reinterpret_cast<TyBlock*>(reinterpret_cast<uintptr_t>(Pointer) & ~(BlockSize - 1)), 1);
}

const String* CyXMLSyntaxElement::VocabularyName(StringView Name) { return SharedName(Name); }

CyXMLSyntaxElement::CyXMLSyntaxElement(StringView Name) : _Name(SharedName(Name)) {
  if (_Name) return;
  _OwnName = Name;
  _Name = &_OwnName;
}

CyXMLSyntaxElement::CyXMLSyntaxElement(TyShallowCopy, const CyXMLSyntaxElement& Source)
    : _Name(Source._Name), _Attributes(Source.Attributes()) {
  // A name of the vocabulary is shared; only another name is copied.
  if (Source.HasVocabularyName()) return;
  _OwnName = Source._OwnName;
  _Name = &_OwnName;
}

CyXMLSyntaxElement::CyXMLSyntaxElement(TyPendingCopy, const CyXMLSyntaxElement& Original, bool Deep)
    : _Name(Original._Name), _OwnName(Original._OwnName) {
  if (!Original.HasVocabularyName()) _Name = &_OwnName;
  // A copy of a pending copy copies what that one stands for.
  const CyXMLSyntaxElement* Source = Original._Original ? Original._Original.get() : &Original;
  _Original = Ref<CyXMLSyntaxElement>(const_cast<CyXMLSyntaxElement*>(Source));
  _CopiesChildren = Deep && (Original._Original ? Original._CopiesChildren : true);
  _Original->_HasCopies = true;
}

Ref<CyXMLSyntaxElement> CyXMLSyntaxElement::Copy(const CyXMLSyntaxElement& Original, bool Deep) {
  return New<CyXMLSyntaxElement>(TyPendingCopy(), Original, Deep);
}

void CyXMLSyntaxElement::MakeCopy() {
  if (!_Original) return;
  const Ref<CyXMLSyntaxElement> Source = std::move(_Original);
  _Original = nullptr;
  _Attributes = Source->_Attributes;
  if (!_CopiesChildren) return;
  _Children.reserve(Source->_Children.size());
  for (const auto& Child : Source->_Children) {
    _Children.push_back(Child->Clone(true));
    _Children.back()->_Parent = this;
  }
}

CyXMLSyntaxElement::~CyXMLSyntaxElement() {
  for (const auto& Child : _Children) Child->_Parent = nullptr;
}

const TySyntaxString* CyXMLSyntaxElement::FindAttribute(StringView Name) const {
  for (const auto& [N, V] : Attributes())
    if (N == Name) return &V;
  return nullptr;
}

bool CyXMLSyntaxElement::Attribute(StringView Name, String& Value) const {
  const TySyntaxString* Found = FindAttribute(Name);
  if (!Found) return false;
  Value.assign(Found->data(), Found->size());
  return true;
}

String CyXMLSyntaxElement::AttributeOr(StringView Name) const {
  const TySyntaxString* Found = FindAttribute(Name);
  return Found ? String(*Found) : String();
}

bool CyXMLSyntaxElement::HasAttribute(StringView Name) const {
  const TyAttributes& All = Attributes();
  return std::any_of(All.begin(), All.end(), [&](const auto& A) { return A.first == Name; });
}

void CyXMLSyntaxElement::SetAttribute(StringView Name, StringView Value) {
  MakeCopy();
  for (auto& [N, V] : _Attributes)
    if (N == Name) {
      V.assign(Value.data(), Value.size());
      return;
    }
  _Attributes.emplace_back(TySyntaxString(Name), TySyntaxString(Value));
}

void CyXMLSyntaxElement::Detach() {
  if (!_Parent) return;
  auto& Siblings = _Parent->_Children;
  Siblings.erase(Siblings.begin() + static_cast<std::ptrdiff_t>(IndexInParent()));
  _Parent = nullptr;
}

void CyXMLSyntaxElement::RemoveChildrenNamed(StringView Name) {
  MakeCopy();
  const String* Shared = SharedName(Name);
  // The children taken out are freed once the list no longer holds them.
  TyChildren Gone;
  std::erase_if(_Children, [&](Ref<CyXMLSyntaxElement>& Child) {
    if (Shared ? &Child->Name() != Shared : Child->Name() != Name) return false;
    Child->_Parent = nullptr;
    Gone.push_back(std::move(Child));
    return true;
  });
}

void CyXMLSyntaxElement::Append(const Ref<CyXMLSyntaxElement>& Child) {
  // A pending copy gets its children first, so the end is after them.
  MakeCopy();
  InsertAt(_Children.size(), Child);
}

void CyXMLSyntaxElement::Append(Ref<CyXMLSyntaxElement>&& Child) {
  if (!Child || Child->_Parent) return Append(static_cast<const Ref<CyXMLSyntaxElement>&>(Child));
  RefuseInsertingAnAncestor(Child.get());
  MakeCopy();
  CyXMLSyntaxElement* Free = Child.get();
  _Children.push_back(std::move(Child));
  Free->_Parent = this;
}

void CyXMLSyntaxElement::RefuseInsertingAnAncestor(const CyXMLSyntaxElement* Child) const {
  for (const CyXMLSyntaxElement* A = this; A; A = A->_Parent)
    if (A == Child) throw QuillException(u"Cannot insert a node into itself.");
}

void CyXMLSyntaxElement::InsertAt(size_t Index, const Ref<CyXMLSyntaxElement>& Child) {
  RefuseInsertingAnAncestor(Child.get());
  MakeCopy();
  const auto At = [&] { return _Children.begin() + static_cast<std::ptrdiff_t>(std::min(Index, _Children.size())); };
  if (!Child->_Parent) {
    // A free element (most are new): nothing held it that lets it go here.
    _Children.insert(At(), Child);
    Child->_Parent = this;
    return;
  }
  // Child may be held by the list it leaves alone.
  const Ref<CyXMLSyntaxElement> Keep = Child;
  if (Child->_Parent == this && Child->IndexInParent() < Index) --Index;
  Child->Detach();
  _Children.insert(At(), Child);
  Child->_Parent = this;
}

size_t CyXMLSyntaxElement::IndexInParent() const {
  const auto& Siblings = _Parent->_Children;
  for (size_t I = 0; I < Siblings.size(); ++I)
    if (Siblings[I].get() == this) return I;
  RaiseAssertion(u"XMLSyntaxNode_y", XMLSyntaxNodeAssertLine1);
}

void CyXMLSyntaxElement::Remove() { TakeOut(); }

Ref<CyXMLSyntaxElement> CyXMLSyntaxElement::TakeOut() {
  if (!_Parent) throw QuillException(u"Cannot remove node.");
  // The parent's reference moves to the caller: no count changes.
  auto& Siblings = _Parent->_Children;
  const auto At = Siblings.begin() + static_cast<std::ptrdiff_t>(IndexInParent());
  Ref<CyXMLSyntaxElement> Held = std::move(*At);
  Siblings.erase(At);
  _Parent = nullptr;
  return Held;
}

void CyXMLSyntaxElement::ReplaceByChildren() { TakeOutLeavingChildren(); }

Ref<CyXMLSyntaxElement> CyXMLSyntaxElement::TakeOutLeavingChildren() {
  if (!_Parent) throw QuillException(u"Cannot replace node by children.");
  MakeCopy();
  // The children go in this element's place in one step: they come from
  // below it, so none can hold the parent. The parent's reference to this
  // element moves to the caller.
  auto& Siblings = _Parent->_Children;
  const auto At = Siblings.begin() + static_cast<std::ptrdiff_t>(IndexInParent());
  Ref<CyXMLSyntaxElement> Held = std::move(*At);
  for (const auto& Child : _Children) Child->_Parent = _Parent;
  TyChildren Moved = std::move(_Children);
  _Children.clear();
  _Parent = nullptr;
  if (Moved.empty()) {
    Siblings.erase(At);
    return Held;
  }
  *At = std::move(Moved.front());
  Siblings.insert(At + 1, std::make_move_iterator(Moved.begin() + 1), std::make_move_iterator(Moved.end()));
  return Held;
}

void CyXMLSyntaxElement::ReplaceWith(const Ref<CyXMLSyntaxElement>& Other) { TakeOutFor(Other); }

Ref<CyXMLSyntaxElement> CyXMLSyntaxElement::TakeOutFor(const Ref<CyXMLSyntaxElement>& Other) {
  if (!_Parent) throw QuillException(u"Cannot replace node.");
  if (!Other->_Parent && Other->_Children.empty() && !Other->_Original) {
    // A free element without children holds nothing of the tree: it takes
    // this one's place in the list directly, and the parent's reference
    // to this one moves to the caller.
    Ref<CyXMLSyntaxElement> Held = std::exchange(_Parent->_Children[IndexInParent()], Other);
    Other->_Parent = _Parent;
    _Parent = nullptr;
    return Held;
  }
  Ref<CyXMLSyntaxElement> Held(this);
  _Parent->InsertAt(IndexInParent(), Other);
  Detach();
  return Held;
}

Ref<CyXMLSyntaxElement> CyXMLSyntaxElement::Clone(bool Deep) const {
  auto Copy = New<CyXMLSyntaxElement>(TyShallowCopy(), *this);
  if (_Original && !_CopiesChildren) Deep = false;
  if (!Deep) return Copy;
  // A fresh copy cannot hold itself: its children go in directly.
  const TyChildren& Children = _Original ? _Original->_Children : _Children;
  if (Children.empty()) return Copy;
  Copy->_Children.reserve(Children.size());
  for (const auto& Child : Children) {
    Copy->_Children.push_back(Child->Clone(true));
    Copy->_Children.back()->_Parent = Copy.get();
  }
  return Copy;
}

Ref<CyXMLSyntaxElement> CyXMLSyntaxElement::CloneSharingLeaves() const {
  const TyChildren& Children = _Original ? _Original->_Children : _Children;
  if (Children.empty() || (_Original && !_CopiesChildren)) return Copy(*this, false);
  auto Copy_ = New<CyXMLSyntaxElement>(TyShallowCopy(), *this);
  Copy_->_Children.reserve(Children.size());
  for (const auto& Child : Children) {
    Copy_->_Children.push_back(Child->CloneSharingLeaves());
    Copy_->_Children.back()->_Parent = Copy_.get();
  }
  return Copy_;
}

void CyXMLSyntaxElement::SortChildrenBy(StringView AttributeName) {
  MakeCopy();
  // The keys are looked up once; a missing attribute sorts as empty.
  std::vector<std::pair<StringView, Ref<CyXMLSyntaxElement>>> Keyed;
  Keyed.reserve(_Children.size());
  for (auto& Child : _Children) {
    const TySyntaxString* Key = Child->FindAttribute(AttributeName);
    Keyed.emplace_back(Key ? StringView(*Key) : StringView(), std::move(Child));
  }
  std::stable_sort(Keyed.begin(), Keyed.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  for (size_t I = 0; I < Keyed.size(); ++I) _Children[I] = std::move(Keyed[I].second);
}

namespace {
// The walk of Descendants. A name of the vocabulary is found by address
// (an element of that name holds the shared string), any other by text.
template <class TyList>
void Gather(CyXMLSyntaxElement* Root, TyList& Out, StringView OnlyName, const String* Shared) {
  Root->Walk([&](CyXMLSyntaxElement* E) {
    if (OnlyName.empty() || (Shared ? &E->Name() == Shared : E->Name() == OnlyName)) Out.emplace_back(E);
  });
}
}  // namespace

void CyXMLSyntaxElement::Descendants(std::vector<Ref<CyXMLSyntaxElement>>& Out, StringView OnlyName) {
  Gather(this, Out, OnlyName, OnlyName.empty() ? nullptr : SharedName(OnlyName));
}

void CyXMLSyntaxElement::Descendants(std::vector<CyXMLSyntaxElement*>& Out, StringView OnlyName) {
  Gather(this, Out, OnlyName, OnlyName.empty() ? nullptr : SharedName(OnlyName));
}

bool CyXMLSyntaxElement::IsWithin(const CyXMLSyntaxElement* Ancestor) const {
  for (const CyXMLSyntaxElement* E = this; E; E = E->_Parent)
    if (E == Ancestor) return true;
  return false;
}

namespace {
// UTF-8 written straight into room made ahead, in pieces that never move
// once made: a large document is written without a capacity check and a
// terminator per piece, and never copied as it grows.
class TyUTF8Sink {
 public:
  explicit TyUTF8Sink(TyUTF8Pieces& Out) : _Out(Out) {}
  [[gnu::always_inline]] void operator+=(char C) { *Room(1) = C, ++_Used; }
  // Room for at least Count more bytes: write there, then Took.
  [[gnu::always_inline]] char* Room(size_t Count) {
    if (_End - _Used < static_cast<std::ptrdiff_t>(Count)) NewPiece(Count);
    return _Used;
  }
  void Took(char* End) { _Used = End; }
  void Finish() { Close(); }

  // The bytes of an element that has copies, written whole from Start to
  // here, for its copies to repeat.
  size_t Size() const { return _Before + static_cast<size_t>(_Used - _Begin); }
  void Written(const void* Element, size_t Start) { _Whole.try_emplace(Element, Start, Size() - Start); }
  // Appends those bytes again; false when the element was not written.
  bool Repeat(const void* Element) {
    const auto Found = _Whole.find(Element);
    if (Found == _Whole.end()) return false;
    auto [Start, Count] = Found->second;
    char* To = Room(Count);
    // The bytes may lie in several pieces, the last one perhaps the
    // current one (whose written length is not yet closed); the first is
    // found by its start.
    size_t I = static_cast<size_t>(std::upper_bound(_Starts.begin(), _Starts.end(), Start) - _Starts.begin()) - 1;
    size_t At = _Starts[I];
    for (; I < _Out.Pieces.size() && Count > 0; ++I) {
      const auto& Piece = _Out.Pieces[I];
      if (Start < At + Piece.Size) {
        const size_t Take = std::min(Count, At + Piece.Size - Start);
        std::memcpy(To, Piece.Bytes.get() + (Start - At), Take);
        To += Take, Start += Take, Count -= Take;
      }
      At += Piece.Size;
    }
    if (Count > 0) std::memcpy(To, _Begin + (Start - At), Count), To += Count;
    _Used = To;
    return true;
  }

 private:
  // Below the C library's mapping threshold (128 KB), so that pieces come
  // from the heap, which keeps what the last serialisation freed, and are
  // never mapped afresh (each page a fault) when the heap's free end is
  // short.
  static constexpr size_t PieceSize = size_t(64) << 10;
  void Close() {
    if (!_Begin) return;
    _Out.Pieces.back().Size = static_cast<size_t>(_Used - _Begin);
    _Out.Size += _Out.Pieces.back().Size;
    _Before += _Out.Pieces.back().Size;
    _Begin = _Used = _End = nullptr;
  }
  [[gnu::noinline]] void NewPiece(size_t Count) {
    Close();
    const size_t Capacity = std::max(PieceSize, Count);
    // Left unset: every byte is written before it is read.
    _Out.Pieces.push_back({std::unique_ptr<char[]>(new char[Capacity]), 0});
    _Starts.push_back(_Before);
    _Begin = _Used = _Out.Pieces.back().Bytes.get();
    _End = _Begin + Capacity;
  }
  TyUTF8Pieces& _Out;
  char* _Begin = nullptr;
  char* _Used = nullptr;
  char* _End = nullptr;
  // The bytes of the pieces before the current one.
  size_t _Before = 0;
  // Where each piece starts in the whole.
  std::vector<size_t> _Starts;
  std::unordered_map<const void*, std::pair<size_t, size_t>> _Whole;
};

// Text is written anew each time.
size_t Size(const String& Out) { return Out.size(); }
size_t Size(const TyUTF8Sink& Out) { return Out.Size(); }
void Written(String&, const void*, size_t) {}
void Written(TyUTF8Sink& Out, const void* Element, size_t Start) { Out.Written(Element, Start); }
bool Repeat(String&, const void*) { return false; }
bool Repeat(TyUTF8Sink& Out, const void* Element) { return Out.Repeat(Element); }

char* PutCodePoint(char* P, char32_t C) {
  if (C < 0x80) {
    *P++ = static_cast<char>(C);
  } else if (C < 0x800) {
    *P++ = static_cast<char>(0xC0 | (C >> 6));
    *P++ = static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    *P++ = static_cast<char>(0xE0 | (C >> 12));
    *P++ = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    *P++ = static_cast<char>(0x80 | (C & 0x3F));
  } else {
    *P++ = static_cast<char>(0xF0 | (C >> 18));
    *P++ = static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    *P++ = static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    *P++ = static_cast<char>(0x80 | (C & 0x3F));
  }
  return P;
}

// An escaped attribute value as UTF-8 at P, which has room for six bytes a
// unit (the longest reference, "&quot;"); the same bytes as
// AppendXMLEscapedUTF8.
char* PutEscapedValue(char* P, StringView Text) {
  const Char* const End = Text.data() + Text.size();
  for (const Char* S = Text.data(); S != End; ++S) {
#ifdef __SSE2__
    // Eight units at a time while all stand for themselves (printable
    // ASCII other than & < > "), as one 8-byte store.
    while (End - S >= 8) {
      const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S));
      // Signed: a unit from U+8000 on counts as below the space.
      __m128i Special =
          _mm_or_si128(_mm_cmplt_epi16(Units, _mm_set1_epi16(0x20)), _mm_cmpgt_epi16(Units, _mm_set1_epi16(0x7F)));
      for (const short Mark : {short(u'&'), short(u'<'), short(u'>'), short(u'"')})
        Special = _mm_or_si128(Special, _mm_cmpeq_epi16(Units, _mm_set1_epi16(Mark)));
      if (_mm_movemask_epi8(Special) != 0) break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(P), _mm_packus_epi16(Units, Units));
      P += 8, S += 8;
    }
    if (S == End) break;
#endif
    const Char C = *S;
    if (C < 0x80 && IsPlainASCII(C, true)) {
      *P++ = static_cast<char>(C);
      continue;
    }
    const char* Reference = ReferenceFor(C, true);
    if (Reference) {
      while (*Reference) *P++ = *Reference++;
    } else if (C >= 0xD800 && C <= 0xDBFF && S + 1 != End && S[1] >= 0xDC00 && S[1] <= 0xDFFF) {
      P = PutCodePoint(P, 0x10000 + ((char32_t(C) - 0xD800) << 10) + (char32_t(S[1]) - 0xDC00));
      ++S;
    } else {
      P = PutCodePoint(P, XMLCanCarry(C) ? C : 0xFFFD);
    }
  }
  return P;
}

// An ASCII name at P, which has room for one byte a unit; nil (and
// anything written at P meaningless) when the name holds another character.
char* PutASCIIName(char* P, StringView Name) {
  const Char* S = Name.data();
  const Char* const End = S + Name.size();
#ifdef __SSE2__
  while (End - S >= 8) {
    const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S));
    const __m128i High = _mm_and_si128(Units, _mm_set1_epi16(static_cast<short>(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(High, _mm_setzero_si128())) != 0xFFFF) return nullptr;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(P), _mm_packus_epi16(Units, Units));
    P += 8, S += 8;
  }
#endif
  for (; S != End; ++S) {
    if (*S >= 0x80) return nullptr;
    *P++ = static_cast<char>(*S);
  }
  return P;
}

// A name as UTF-8: ASCII byte for byte, anything else the lenient way.
void PutName(TyUTF8Sink& Out, StringView Name) {
  if (char* End = PutASCIIName(Out.Room(Name.size()), Name)) return Out.Took(End);
  const std::string Bytes = CharToUTF8Lenient(Name);
  Out.Took(std::copy(Bytes.begin(), Bytes.end(), Out.Room(Bytes.size())));
}

// Before, then the name: one request for room when the name is ASCII, as
// a syntax document's names are.
void PutNameAfter(TyUTF8Sink& Out, char Before, StringView Name) {
  char* P = Out.Room(Name.size() + 1);
  *P++ = Before;
  if (char* End = PutASCIIName(P, Name)) return Out.Took(End);
  Out.Took(P);
  PutName(Out, Name);
}

// An attribute with its leading space: name="escaped value".
void PutAttribute(TyUTF8Sink& Out, StringView Name, StringView Value) {
  // The name, '=', the quotes and six bytes a unit of the value.
  char* P = Out.Room(Name.size() + 4 + Value.size() * 6);
  *P++ = ' ';
  char* AfterName = PutASCIIName(P, Name);
  if (!AfterName) {
    Out.Took(P);
    PutName(Out, Name);
    AfterName = Out.Room(3 + Value.size() * 6);
  }
  *AfterName++ = '=';
  *AfterName++ = '"';
  char* End = PutEscapedValue(AfterName, Value);
  *End++ = '"';
  Out.Took(End);
}

void AppendName(String& Out, StringView Name) { Out += Name; }
void AppendValue(String& Out, StringView Value) { AppendXMLEscaped(Out, Value, true); }
}  // namespace

template <class TyOut>
void CyXMLSyntaxElement::Write(TyOut& Out, bool WithChildren) const {
  // A pending copy is written as what it stands for.
  const TyChildren* Children = &_Children;
  if (_Original) {
    Children = &_Original->_Children;
    WithChildren = WithChildren && _CopiesChildren;
    // A deep copy of an element already written whole is the same bytes:
    // the original has not changed since.
    if (WithChildren && !Children->empty() && Repeat(Out, _Original.get())) return;
  }
  const size_t Start = Size(Out);
  const bool Empty = !WithChildren || Children->empty();
  if constexpr (std::is_same_v<TyOut, TyUTF8Sink>) {
    PutNameAfter(Out, '<', *_Name);
    for (const auto& [N, V] : Attributes()) PutAttribute(Out, N, V);
  } else {
    Out += '<';
    AppendName(Out, *_Name);
    for (const auto& [N, V] : Attributes()) {
      Out += ' ';
      AppendName(Out, N);
      Out += '=';
      Out += '"';
      AppendValue(Out, V);
      Out += '"';
    }
  }
  if (Empty) {
    Out += '/';
    Out += '>';
    return;
  }
  Out += '>';
  // The next few children are fetched from memory while one is written.
  constexpr size_t Ahead = 4;
  const size_t Count = Children->size();
  const Ref<CyXMLSyntaxElement>* Kids = Children->data();
  for (size_t I = 0; I < Count && I < Ahead; ++I) Kids[I]->Prefetch();
  for (size_t I = 0; I < Count; ++I) {
    if (I + Ahead < Count) Kids[I + Ahead]->Prefetch();
    Kids[I]->Write(Out, true);
  }
  if constexpr (std::is_same_v<TyOut, TyUTF8Sink>) {
    Out += '<';
    PutNameAfter(Out, '/', *_Name);
  } else {
    Out += '<';
    Out += '/';
    AppendName(Out, *_Name);
  }
  Out += '>';
  if (_HasCopies && !_Original) Written(Out, this, Start);
}

void CyXMLSyntaxElement::Serialize(String& Out) const { Write(Out, true); }

void CyXMLSyntaxElement::SerializeUTF8(TyUTF8Pieces& Out) const {
  TyUTF8Sink Sink(Out);
  Write(Sink, true);
  Sink.Finish();
}

void CyXMLSyntaxElement::SerializeUTF8(std::string& Out) const {
  TyUTF8Pieces Pieces;
  SerializeUTF8(Pieces);
  Pieces.AppendTo(Out);
}

void TyUTF8Pieces::AppendTo(std::string& Out) const {
  Out.reserve(Out.size() + Size);
  for (const TyPiece& Piece : Pieces) Out.append(Piece.Bytes.get(), Piece.Size);
}

TyDOMVariant CyXMLSyntaxElement::getAttribute(StringView Name) {
  String Value;
  if (!Attribute(Name, Value)) return {};
  return Value;
}

void CyXMLSyntaxElement::setAttribute(StringView Name, const TyDOMVariant& Value) {
  SetAttribute(Name, DOMVariantToStr(Value));
}

void CyXMLSyntaxElement::removeAttribute(StringView Name) {
  MakeCopy();
  std::erase_if(_Attributes, [&](const auto& A) { return A.first == Name; });
}

Ref<IXMLDOMNode> CyXMLSyntaxElement::appendChild(const Ref<IXMLDOMNode>& NewChild) {
  const Ref<CyXMLSyntaxElement> Child = AsXMLSyntaxElement(NewChild);
  Append(Child);
  return Child;
}

Ref<IXMLDOMNode> CyXMLSyntaxElement::insertBefore(const Ref<IXMLDOMNode>& NewChild, const TyDOMVariant& RefChild) {
  const Ref<CyXMLSyntaxElement> Child = AsXMLSyntaxElement(NewChild);
  const auto* Object = std::get_if<Ref<IyObject>>(&RefChild);
  if (!Object || !*Object) {
    Append(Child);
    return Child;
  }
  const Ref<CyXMLSyntaxElement> Before = AsXMLSyntaxElement(Query<IXMLDOMNode>(*Object));
  if (Before->_Parent != this) throw QuillException(u"The reference node is not a child of this node.");
  InsertAt(Before->IndexInParent(), Child);
  return Child;
}

Ref<IXMLDOMNode> CyXMLSyntaxElement::removeChild(const Ref<IXMLDOMNode>& ChildNode) {
  const Ref<CyXMLSyntaxElement> Child = AsXMLSyntaxElement(ChildNode);
  if (Child->_Parent != this) throw QuillException(u"Cannot remove node.");
  Child->Detach();
  return Child;
}

Ref<IXMLDOMNode> CyXMLSyntaxElement::replaceChild(const Ref<IXMLDOMNode>& NewChild, const Ref<IXMLDOMNode>& OldChild) {
  const Ref<CyXMLSyntaxElement> New_ = AsXMLSyntaxElement(NewChild);
  const Ref<CyXMLSyntaxElement> Old = AsXMLSyntaxElement(OldChild);
  if (Old->_Parent != this) throw QuillException(u"Cannot replace node.");
  InsertAt(Old->IndexInParent(), New_);
  Old->Detach();
  return Old;
}

Ref<IXMLDOMNodeList> CyXMLSyntaxElement::Get_childNodes() {
  MakeCopy();
  return New<CyXMLSyntaxNodeList>(std::vector<Ref<IXMLDOMNode>>(_Children.begin(), _Children.end()));
}

Ref<IXMLDOMNode> CyXMLSyntaxElement::Get_firstChild() {
  MakeCopy();
  return _Children.empty() ? nullptr : Ref<IXMLDOMNode>(_Children.front());
}

Ref<IXMLDOMNode> CyXMLSyntaxElement::Get_lastChild() {
  MakeCopy();
  return _Children.empty() ? nullptr : Ref<IXMLDOMNode>(_Children.back());
}

Ref<IXMLDOMNode> CyXMLSyntaxElement::Get_nextSibling() {
  if (!_Parent) return nullptr;
  const size_t I = IndexInParent() + 1;
  return I < _Parent->_Children.size() ? Ref<IXMLDOMNode>(_Parent->_Children[I]) : nullptr;
}

Ref<IXMLDOMNode> CyXMLSyntaxElement::Get_previousSibling() {
  if (!_Parent) return nullptr;
  const size_t I = IndexInParent();
  return I > 0 ? Ref<IXMLDOMNode>(_Parent->_Children[I - 1]) : nullptr;
}

String CyXMLSyntaxElement::Get_xml() {
  String Out;
  Serialize(Out);
  return Out;
}

Ref<CyXMLSyntaxElement> AsXMLSyntaxElement(const Ref<IXMLDOMNode>& XMLDOMNode) {
  // The class is final, so an element of it is told by its type alone: a
  // dynamic_cast through the virtual bases searches the class graph, which
  // costs hundreds of instructions on every node the writer is handed.
  IXMLDOMNode* Node = XMLDOMNode.get();
  auto* Element = Node && typeid(*Node) == typeid(CyXMLSyntaxElement)
                      ? static_cast<CyXMLSyntaxElement*>(dynamic_cast<void*>(Node))
                      : dynamic_cast<CyXMLSyntaxElement*>(Node);
  if (!Element) throw QuillException(u"The node does not belong to a syntax document.");
  return Ref<CyXMLSyntaxElement>(Element);
}
