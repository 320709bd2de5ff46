#include "XMLProcessor/JSONXMLDOMDocument_y.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

#include <sys/mman.h>

#include "Platform/Zip/DeflateBlock.h"
#include "System/Terminator_y.h"

namespace {

StringView KeyText(TyJSONNodeKey Key) {
  switch (Key) {
    case jsonNKKeyArray:
      return u"[]";
    case jsonNKKeyObject:
      return u"{}";
    default:
      return u"";
  }
}

// The cache entry holding Block, or, when none does, the entry used longest
// ago marked as holding nothing (the caller fills it, then names its block,
// so a fill that raises leaves no entry claiming a block it lacks). The
// caller holds the cache's lock.
template <class TyEntries>
auto* CacheEntryFor(TyEntries& Entries, size_t Block, bool& Held) {
  for (auto& E : Entries)
    if (E.Block == Block) {
      Held = true;
      return &E;
    }
  Held = false;
  auto* Entry = &Entries[0];
  for (auto& E : Entries)
    if (E.Used < Entry->Used) Entry = &E;
  Entry->Block = SIZE_MAX;
  return Entry;
}

}  // namespace

// --- texts, records and lines -----------------------------------------------

// The closed blocks read back last, each inflated whole.
struct TyJSONTextPool::TyCache {
  static constexpr size_t Kept = 4;
  struct TyEntry {
    size_t Block = SIZE_MAX;
    uint64_t Used = 0;
    std::string Bytes;
  };
  std::mutex Lock;
  TyEntry Entries[Kept];
  uint64_t Clock = 0;
};

TyJSONTextPool::TyJSONTextPool() : _Cache(std::make_unique<TyCache>()) {
  // Offset 0: the empty text.
  _Open.push_back(0);
}

TyJSONTextPool::TyJSONTextPool(TyJSONTextPool&& Other) noexcept = default;
TyJSONTextPool& TyJSONTextPool::operator=(TyJSONTextPool&& Other) noexcept = default;
TyJSONTextPool::~TyJSONTextPool() = default;

namespace {

// Writes the Count units at P to O as the pool stores them (at most three
// bytes a unit); answers the end.
uint8_t* EncodeSlice(const Char* P, size_t Count, uint8_t* O) {
  for (size_t I = 0; I < Count; ++I) {
    uint32_t C = P[I];
    if (C < 0x80) {
      *O++ = uint8_t(C);
    } else if (C < 0x800) {
      *O++ = uint8_t(0xC0 | (C >> 6));
      *O++ = uint8_t(0x80 | (C & 0x3F));
    } else if (C >= 0xD800 && C < 0xDC00 && I + 1 < Count && P[I + 1] >= 0xDC00 && P[I + 1] < 0xE000) {
      C = 0x10000 + ((C - 0xD800) << 10) + (P[++I] - 0xDC00u);
      *O++ = uint8_t(0xF0 | (C >> 18));
      *O++ = uint8_t(0x80 | ((C >> 12) & 0x3F));
      *O++ = uint8_t(0x80 | ((C >> 6) & 0x3F));
      *O++ = uint8_t(0x80 | (C & 0x3F));
    } else {
      *O++ = uint8_t(0xE0 | (C >> 12));
      *O++ = uint8_t(0x80 | ((C >> 6) & 0x3F));
      *O++ = uint8_t(0x80 | (C & 0x3F));
    }
  }
  return O;
}

// The UTF-16 text of the zero-terminated slice at I.
String DecodeSlice(const uint8_t* I) {
  String S;
  while (*I) {
    const uint32_t B = *I;
    if (B < 0x80) {
      S += Char(B);
      I += 1;
    } else if (B < 0xE0) {
      S += Char(((B & 0x1F) << 6) | (I[1] & 0x3F));
      I += 2;
    } else if (B < 0xF0) {
      S += Char(((B & 0x0F) << 12) | ((I[1] & 0x3F) << 6) | (I[2] & 0x3F));
      I += 3;
    } else {
      const uint32_t C =
          (((B & 0x07) << 18) | ((I[1] & 0x3Fu) << 12) | ((I[2] & 0x3Fu) << 6) | (I[3] & 0x3Fu)) - 0x10000;
      S += Char(0xD800 + (C >> 10));
      S += Char(0xDC00 + (C & 0x3FF));
      I += 4;
    }
  }
  return S;
}

}  // namespace

uint32_t TyJSONTextPool::Add(const Char* P, size_t Count) {
  if (Count == 0) return 0;
  constexpr size_t Most = std::numeric_limits<uint32_t>::max();
  const size_t Used = getCount();
  // At most three bytes a unit (a pair takes four for two).
  if (Count >= (Most - Used) / 3) throw Exception(String(JSONXMLDOMTooLargeMessage));
  const size_t Size = _Open.size();
  _Open.resize(Size + 3 * Count + 1);
  auto* Begin = reinterpret_cast<uint8_t*>(_Open.data());
  uint8_t* O = EncodeSlice(P, Count, Begin + Size);
  *O++ = 0;
  _Open.resize(size_t(O - Begin));
  if (_Open.size() >= BlockBytes) Close();
  return uint32_t(Used);
}

void TyJSONTextPool::Close() {
  _Closed.push_back({_OpenStart, _Open.size(), DeflateBlock(_Open.data(), _Open.size())});
  _PackedCount += _Closed.back().Packed.size();
  _OpenStart += _Open.size();
  _Open.clear();
}

bool TyJSONTextPool::Holds(uint32_t Offset, const Char* P, size_t Count) const {
  if (Count > MostComparedUnits || Offset < _OpenStart) return false;
  uint8_t Bytes[3 * MostComparedUnits + 1];
  *EncodeSlice(P, Count, Bytes) = 0;
  // Byte by byte: the slice's end mark ends the comparison within the pool.
  const auto* S = reinterpret_cast<const uint8_t*>(_Open.data() + (Offset - _OpenStart));
  for (size_t I = 0;; ++I) {
    if (S[I] != Bytes[I]) return false;
    if (Bytes[I] == 0) return true;
  }
}

String TyJSONTextPool::StringAt(uint32_t Offset) const {
  if (Offset >= _OpenStart) return DecodeSlice(reinterpret_cast<const uint8_t*>(_Open.data() + (Offset - _OpenStart)));
  // The closed block that holds it: the last one that starts at or before it.
  const auto Block = size_t(std::upper_bound(_Closed.begin(), _Closed.end(), size_t(Offset),
                                             [](size_t O, const TyClosed& B) { return O < B.Start; }) -
                            _Closed.begin() - 1);
  const TyClosed& B = _Closed[Block];
  std::lock_guard Guard(_Cache->Lock);
  bool Held = false;
  auto* Entry = CacheEntryFor(_Cache->Entries, Block, Held);
  if (!Held) {
    Entry->Bytes.resize(B.Count);
    InflateBlock(B.Packed, Entry->Bytes.data(), B.Count);
    Entry->Block = Block;
  }
  Entry->Used = ++_Cache->Clock;
  return DecodeSlice(reinterpret_cast<const uint8_t*>(Entry->Bytes.data() + (Offset - B.Start)));
}

void TyJSONTextPool::ShrinkToFit() {
  _Open.shrink_to_fit();
  _Closed.shrink_to_fit();
}

// The closed blocks of places read back last, each inflated whole.
struct TyJSONNodeStore::TyCache {
  static constexpr size_t Kept = 4;
  struct TyEntry {
    size_t Block = SIZE_MAX;
    uint64_t Used = 0;
    std::unique_ptr<TyPlaces> Places = std::make_unique<TyPlaces>();
  };
  std::mutex Lock;
  TyEntry Entries[Kept];
  uint64_t Clock = 0;
};

TyJSONNodeStore::TyJSONNodeStore() : _Open(std::make_unique<TyPlaces>()), _Cache(std::make_unique<TyCache>()) {}
TyJSONNodeStore::TyJSONNodeStore(TyJSONNodeStore&& Other) noexcept = default;
TyJSONNodeStore& TyJSONNodeStore::operator=(TyJSONNodeStore&& Other) noexcept = default;
TyJSONNodeStore::~TyJSONNodeStore() = default;

TyJSONNodeStore::TyBlock::TyBlock() {
  // Fresh flags are zero (a member without key, children or next sibling)
  // and no record is a container yet.
  std::memset(Flags, 0, sizeof Flags);
  std::memset(Containers, 0, sizeof Containers);
  // Address room only: never read or written, it takes no memory.
  void* Room = mmap(nullptr, 4 * size_t(BlockSize), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (Room == MAP_FAILED) CyTerminator::OutOfMemory();
  Identities = static_cast<const char*>(Room);
}

TyJSONNodeStore::TyBlock::~TyBlock() { munmap(const_cast<char*>(Identities), 4 * size_t(BlockSize)); }

uint32_t TyJSONNodeStore::Add() {
  const uint32_t InBlock = _Count & (BlockSize - 1);
  if (InBlock == 0) _Blocks.push_back(std::make_unique<TyBlock>());
  TyBlock& B = *_Blocks.back();
  if ((InBlock & 63) == 0) B.ContainersBefore[InBlock >> WordBits] = uint32_t(B.Links.size());
  // The record before was the open block's last: its places are complete
  // but for the tails of containers still open.
  if (_Count && (_Count & (PlaceBlockSize - 1)) == 0) ClosePlaces();
  const uint32_t Slot = _Count & (PlaceBlockSize - 1);
  _Open->Text[Slot] = _Open->Head[Slot] = _Open->Tail[Slot] = _Open->Value[Slot] = 0;
  return _Count++;
}

namespace {

// A column of Count numbers as four planes of bytes, the lowest bytes
// first: the high bytes of small numbers make long runs that deflate to
// almost nothing.
void ToPlanes(const uint32_t* Column, size_t Count, uint8_t* Out) {
  for (size_t I = 0; I < Count; ++I) {
    Out[I] = uint8_t(Column[I]);
    Out[Count + I] = uint8_t(Column[I] >> 8);
    Out[2 * Count + I] = uint8_t(Column[I] >> 16);
    Out[3 * Count + I] = uint8_t(Column[I] >> 24);
  }
}

void FromPlanes(const uint8_t* In, size_t Count, uint32_t* Column) {
  for (size_t I = 0; I < Count; ++I)
    Column[I] = uint32_t(In[I]) | uint32_t(In[Count + I]) << 8 | uint32_t(In[2 * Count + I]) << 16 |
                uint32_t(In[3 * Count + I]) << 24;
}

}  // namespace

std::vector<unsigned char> TyJSONNodeStore::Pack(const TyPlaces& P) {
  // Columns, each head less the one before (document order: small), each
  // tail less its head (a scalar's length) and each value less the largest
  // before it (a value met for the first time lies just past the texts
  // before it), each as planes of bytes, so that they deflate well.
  TyPlaces Columns;
  uint32_t Before = P.Head[0], Most = 0;
  for (uint32_t I = 0; I < PlaceBlockSize; ++I) {
    Columns.Text[I] = P.Text[I];
    Columns.Head[I] = P.Head[I] - Before;
    Columns.Tail[I] = P.Tail[I] - P.Head[I];
    Columns.Value[I] = P.Value[I] - Most;
    Before = P.Head[I];
    Most = std::max(Most, P.Value[I]);
  }
  constexpr size_t ColumnBytes = 4 * PlaceBlockSize;
  uint8_t Planes[4 * ColumnBytes];
  ToPlanes(Columns.Text, PlaceBlockSize, Planes);
  ToPlanes(Columns.Head, PlaceBlockSize, Planes + ColumnBytes);
  ToPlanes(Columns.Tail, PlaceBlockSize, Planes + 2 * ColumnBytes);
  ToPlanes(Columns.Value, PlaceBlockSize, Planes + 3 * ColumnBytes);
  return DeflateBlock(Planes, sizeof Planes);
}

void TyJSONNodeStore::Unpack(const TyClosed& B, TyPlaces& P) {
  constexpr size_t ColumnBytes = 4 * PlaceBlockSize;
  uint8_t Planes[4 * ColumnBytes];
  InflateBlock(B.Packed, Planes, sizeof Planes);
  FromPlanes(Planes, PlaceBlockSize, P.Text);
  FromPlanes(Planes + ColumnBytes, PlaceBlockSize, P.Head);
  FromPlanes(Planes + 2 * ColumnBytes, PlaceBlockSize, P.Tail);
  FromPlanes(Planes + 3 * ColumnBytes, PlaceBlockSize, P.Value);
  uint32_t Head = B.FirstHead, Most = 0;
  for (uint32_t I = 0; I < PlaceBlockSize; ++I) {
    Head += P.Head[I];
    P.Head[I] = Head;
    P.Tail[I] += Head;
    P.Value[I] += Most;
    Most = std::max(Most, P.Value[I]);
  }
}

void TyJSONNodeStore::ClosePlaces() { _Closed.push_back({_Open->Head[0], Pack(*_Open)}); }

void TyJSONNodeStore::SetTextAndHead(uint32_t Index, uint32_t Text, uint32_t Head) {
  const uint32_t Slot = Index & (PlaceBlockSize - 1);
  _Open->Text[Slot] = Text;
  _Open->Head[Slot] = Head;
}

void TyJSONNodeStore::SetValue(uint32_t Index, uint32_t Value) { _Open->Value[Index & (PlaceBlockSize - 1)] = Value; }

void TyJSONNodeStore::SetTail(uint32_t Index, uint32_t Tail) {
  if ((Index >> PlaceBlockBits) < _Closed.size()) _LateTails.push_back({Index, Tail});
  else _Open->Tail[Index & (PlaceBlockSize - 1)] = Tail;
}

void TyJSONNodeStore::Finish() {
  // Block by block: each closed block that waits for tails is inflated,
  // given them and deflated again (a few blocks per level of nesting).
  std::sort(_LateTails.begin(), _LateTails.end());
  auto Places = std::make_unique<TyPlaces>();
  for (size_t I = 0; I < _LateTails.size();) {
    const uint32_t Block = _LateTails[I].first >> PlaceBlockBits;
    TyClosed& B = _Closed[Block];
    Unpack(B, *Places);
    for (; I < _LateTails.size() && (_LateTails[I].first >> PlaceBlockBits) == Block; ++I)
      Places->Tail[_LateTails[I].first & (PlaceBlockSize - 1)] = _LateTails[I].second;
    B.Packed = Pack(*Places);
  }
  _LateTails.clear();
  _LateTails.shrink_to_fit();
  for (auto& B : _Blocks) B->Links.shrink_to_fit();
  _Closed.shrink_to_fit();
  for (auto& E : _Cache->Entries) E.Block = SIZE_MAX;
}

const TyJSONNodeStore::TyPlaces& TyJSONNodeStore::PlacesOf(uint32_t Index, std::unique_lock<std::mutex>& Guard) const {
  const size_t Block = Index >> PlaceBlockBits;
  if (Block >= _Closed.size()) return *_Open;
  Guard = std::unique_lock(_Cache->Lock);
  bool Held = false;
  auto* Entry = CacheEntryFor(_Cache->Entries, Block, Held);
  if (!Held) {
    Unpack(_Closed[Block], *Entry->Places);
    Entry->Block = Block;
  }
  Entry->Used = ++_Cache->Clock;
  return *Entry->Places;
}

uint32_t TyJSONNodeStore::TextOf(uint32_t Index) const {
  std::unique_lock<std::mutex> Guard;
  return PlacesOf(Index, Guard).Text[Index & (PlaceBlockSize - 1)];
}

uint32_t TyJSONNodeStore::ValueText(uint32_t Index) const {
  const TyJSONNodeKind K = Kind(Index);
  if (IsContainerKind(K)) return 0;
  std::unique_lock<std::mutex> Guard;
  const TyPlaces& P = PlacesOf(Index, Guard);
  return (K == jsonNKScalarMember ? P.Value : P.Text)[Index & (PlaceBlockSize - 1)];
}

uint32_t TyJSONNodeStore::HeadOf(uint32_t Index) const {
  std::unique_lock<std::mutex> Guard;
  return PlacesOf(Index, Guard).Head[Index & (PlaceBlockSize - 1)];
}

uint32_t TyJSONNodeStore::TailOf(uint32_t Index) const {
  std::unique_lock<std::mutex> Guard;
  return PlacesOf(Index, Guard).Tail[Index & (PlaceBlockSize - 1)];
}

uint32_t TyJSONNodeStore::LastAtOrBefore(uint32_t Offset) const {
  // Heads never fall in document order: the last block whose first head is
  // at or before the offset, then the last record of it that is.
  const auto Closed = size_t(std::upper_bound(_Closed.begin(), _Closed.end(), Offset,
                                              [](uint32_t O, const TyClosed& B) { return O < B.FirstHead; }) -
                             _Closed.begin());
  // The open block when it holds a record at or before the offset, else
  // the closed one before the first that starts after it.
  size_t Block = Closed - 1;
  if (Closed == _Closed.size() && _Count > Closed * PlaceBlockSize && _Open->Head[0] <= Offset) Block = Closed;
  if (Block == SIZE_MAX) return 0;
  const uint32_t First = uint32_t(Block) << PlaceBlockBits;
  const uint32_t Count = std::min(PlaceBlockSize, _Count - First);
  std::unique_lock<std::mutex> Guard;
  const TyPlaces& P = PlacesOf(First, Guard);
  const auto It = std::upper_bound(P.Head, P.Head + Count, Offset);
  return It == P.Head ? 0 : First + uint32_t(It - P.Head) - 1;
}

void TyJSONNodeStore::SetKind(uint32_t Index, TyJSONNodeKind Kind, TyJSONNodeKey Key, uint8_t ValueDataType) {
  // A scalar's code (1, 2 or 4) in the two bits a member's key takes.
  const uint8_t Sub = Kind == jsonNKMember ? uint8_t(Key) : ValueDataType == 4 ? 3 : ValueDataType;
  uint8_t& F = FlagsRef(Index);
  // The last record's link, when it is a container, is the last of its
  // block's list.
  TyBlock& B = *_Blocks[Index >> BlockBits];
  uint64_t& Word = B.Containers[(Index & (BlockSize - 1)) >> WordBits];
  const uint64_t Bit = uint64_t(1) << (Index & 63);
  if (IsContainerKind(Kind) != bool(Word & Bit)) {
    Word ^= Bit;
    if (Word & Bit) B.Links.push_back(0);
    else B.Links.pop_back();
  }
  F = uint8_t((F & ~(KindMask | SubMask)) | uint8_t(Kind) | uint8_t(Sub << SubShift));
}

uint8_t TyJSONNodeStore::ValueDataType(uint32_t Index) const {
  if (IsContainer(Index)) return 0;
  const uint8_t Sub = (Flags(Index) & SubMask) >> SubShift;
  return Sub == 3 ? 4 : Sub;
}

uint8_t TyJSONNodeStore::DataType(uint32_t Index) const {
  switch (Kind(Index)) {
    case jsonNKMember:
    case jsonNKScalarMember:
      return 4;  // named by a string
    case jsonNKArray:
      return 0;
    case jsonNKObject:
      return 3;
    default:
      return ValueDataType(Index);  // a scalar without key: its value's
  }
}

template <class TyPred>
size_t TyJSONLines::FirstWhere(TyPred Pred) const {
  size_t Low = 0, High = _Count;
  while (Low < High) {
    const size_t Mid = Low + (High - Low) / 2;
    if (Pred(At(Mid))) High = Mid;
    else Low = Mid + 1;
  }
  return Low;
}

void TyJSONLines::LineAndLinepos(uint32_t Offset, Integer& Line, Integer& Linepos) const {
  // The last line that starts at or before the offset.
  const size_t After = FirstWhere([Offset](const TyLine& L) { return L.Start > Offset; });
  if (After == 0) {
    Line = 1;
    Linepos = Integer(Offset) + 1;
    return;
  }
  const TyLine& L = At(After - 1);
  Line = L.Line;
  Linepos = Integer(Offset - L.Start) + 1;
}

int64_t TyJSONLines::OrderOf(Integer Line, Integer Linepos) const {
  const size_t I = FirstWhere([Line](const TyLine& L) { return Integer(L.Line) >= Line; });
  // A line without tokens lies between the tokens before and after it.
  if (I == _Count) return _Count == 0 ? 2 * (int64_t(Linepos) - 1) : INT64_MAX;
  const TyLine& L = At(I);
  if (Integer(L.Line) != Line) return 2 * int64_t(L.Start) - 1;
  if (Linepos < 1) return 2 * int64_t(L.Start) - 1;
  const int64_t Pos = 2 * (int64_t(L.Start) + Linepos - 1);
  // Past the end of its line: after its tokens, before the next line's.
  return I + 1 == _Count ? Pos : std::min(Pos, 2 * int64_t(At(I + 1).Start) - 1);
}

// --- document ---------------------------------------------------------------

CyJSONXMLDOMDocument2::CyJSONXMLDOMDocument2(TyJSONTextPool&& Texts, TyJSONNodeStore&& Nodes, TyJSONLines&& Lines,
                                             const Ref<IXMLDOMParseError>& ParseError)
    : _Texts(std::move(Texts)), _Nodes(std::move(Nodes)), _Lines(std::move(Lines)), _ParseError(ParseError) {
  _Nodes.Finish();
}

String CyJSONXMLDOMDocument2::NameOf(uint32_t Index) const {
  switch (_Nodes.Kind(Index)) {
    case jsonNKMember:
    case jsonNKScalarMember:
      return _Texts.StringAt(_Nodes.TextOf(Index));
    case jsonNKArray:
      return u"[]";
    case jsonNKObject:
      return u"{}";
    case jsonNKLiteralFalse:
      return u"(Literal False)";
    case jsonNKLiteralNull:
      return u"(Literal Null)";
    case jsonNKLiteralTrue:
      return u"(Literal True)";
    default:
      return String();
  }
}

bool CyJSONXMLDOMDocument2::HasValue(uint32_t Index) const {
  switch (_Nodes.Kind(Index)) {
    case jsonNKMember:
    case jsonNKArray:
    case jsonNKObject:
      return false;
    case jsonNKScalarMember:
      // Without the quotes of a string, more than nothing.
      return !_Texts.IsEmptyAt(_Nodes.ValueText(Index));
    default:
      return true;
  }
}

String CyJSONXMLDOMDocument2::ValueOf(uint32_t Index) const { return _Texts.StringAt(_Nodes.ValueText(Index)); }

Ref<IyFastIntegerList> CyJSONXMLDOMDocument2::select(Integer Line, Integer Linepos) {
  Ref<IyFastIntegerList> Path = New<CyFastIntegerList>();
  Path->InsertAtEnd(1);
  // Heads and tails compare as twice their offsets. The last record that
  // begins at or before the position lies in the subtree of the child that
  // holds it, if one does (siblings' spans are apart, a comma between), so
  // the walk along the siblings reads only their links, and the places of
  // the one child whose subtree holds that record.
  const int64_t At = _Lines.OrderOf(Line, Linepos);
  const uint32_t Last =
      At < 0 ? 0 : _Nodes.LastAtOrBefore(uint32_t(std::min<int64_t>(At / 2, std::numeric_limits<uint32_t>::max())));
  uint32_t Current = _Nodes.FirstChild(0);
  while (Current) {
    uint32_t Found = 0;
    Integer Index = 0;
    // A scalar's text node spans the scalar: the path ends in it.
    if (HasValue(Current)) {
      Path->InsertAtEnd(1);
      break;
    }
    for (uint32_t Child = _Nodes.FirstChild(Current); Child && Child <= Last; Child = _Nodes.NextSibling(Child)) {
      ++Index;
      if (Last < _Nodes.SubtreeEnd(Child)) {
        if (2 * int64_t(HeadOf(Child)) <= At && At <= 2 * int64_t(TailOf(Child))) Found = Child;
        break;
      }
    }
    if (!Found) break;
    Path->InsertAtEnd(Index);
    Current = Found;
  }
  return Path;
}

Ref<IXMLDOMNodeList> CyJSONXMLDOMDocument2::Get_childNodes() {
  return New<CyJSONXMLDOMNodeList>(TyJSONNodeHandle{Ref<IyObject>(this), this, 0});
}

Ref<IXMLDOMElement> CyJSONXMLDOMDocument2::Get_documentElement() { return Query<IXMLDOMElement>(Get_firstChild()); }

void CyJSONXMLDOMDocument2::_Set_documentElement(const Ref<IXMLDOMElement>&) {
  RaiseDOMNotImplemented(u"CyJSONXMLDOMDocument2._Set_documentElement");
}

Ref<IXMLDOMNode> CyJSONXMLDOMDocument2::Get_firstChild() {
  return WrapJSONNode(Ref<IyObject>(this), this, _Nodes.FirstChild(0));
}

// --- nodes ------------------------------------------------------------------

Ref<IXMLDOMNode> WrapJSONNode(const Ref<IyObject>& Keep, PyJSONXMLDOMDocument2 Document, uint32_t Index) {
  if (!Index) return nullptr;
  return New<CyJSONXMLDOMElement>(TyJSONNodeHandle{Keep, Document, Index});
}

Ref<IXMLDOMNode> WrapJSONValue(const TyJSONNodeHandle& Scalar) {
  TyJSONNodeHandle H = Scalar;
  H.IsValue = true;
  if (H.Document->ValueOf(H.Index).empty()) return New<CyJSONXMLDOMElement>(H);
  return New<CyJSONXMLDOMText>(H);
}

Ref<IXMLDOMNode> CyJSONXMLDOMElement::Get_firstChild() {
  if (_H.IsValue) return nullptr;
  if (_H.Document->HasValue(_H.Index)) return WrapJSONValue(_H);
  return WrapJSONNode(_H.Keep, _H.Document, _H.Nodes().FirstChild(_H.Index));
}

Ref<IXMLDOMNode> CyJSONXMLDOMElement::Get_nextSibling() {
  if (_H.IsValue) return nullptr;
  return WrapJSONNode(_H.Keep, _H.Document, _H.Nodes().NextSibling(_H.Index));
}

Ref<IXMLDOMNamedNodeMap> CyJSONXMLDOMElement::Get_attributes() { return New<CyJSONXMLDOMNamedNodeMap>(_H); }

Ref<IXMLDOMNodeList> CyJSONXMLDOMElement::Get_childNodes() { return New<CyJSONXMLDOMNodeList>(_H); }

void CyJSONXMLDOMElement::Set_dataType(StringView) { RaiseDOMNotImplemented(u"CyJSONXMLDOMElement.Set_dataType"); }

Ref<IXMLDOMDocument> CyJSONXMLDOMElement::Get_ownerDocument() {
  RaiseDOMNotImplemented(u"CyJSONXMLDOMElement.Get_ownerDocument");
}

Integer CyJSONXMLDOMElement::Get_headLine() { return LineOrLinepos(_H.Document->HeadOf(_H.Index), true); }
Integer CyJSONXMLDOMElement::Get_headLinepos() { return LineOrLinepos(_H.Document->HeadOf(_H.Index), false); }
Integer CyJSONXMLDOMElement::Get_tailLine() { return LineOrLinepos(_H.Document->TailOf(_H.Index), true); }
Integer CyJSONXMLDOMElement::Get_tailLinepos() { return LineOrLinepos(_H.Document->TailOf(_H.Index), false); }

Integer CyJSONXMLDOMElement::LineOrLinepos(uint32_t Offset, bool WantLine) const {
  Integer Line, Linepos;
  _H.Document->LineAndLinepos(Offset, Line, Linepos);
  return WantLine ? Line : Linepos;
}

void CyJSONXMLDOMText::Set_dataType(StringView) { RaiseDOMNotImplemented(u"CyJSONXMLDOMText.Set_dataType"); }

Ref<IXMLDOMNode> CyJSONXMLDOMAttribute::Get_firstChild() { return New<CyJSONXMLDOMAttributeText>(_H); }

TyDOMVariant CyJSONXMLDOMAttribute::Get_nodeValue() { return String(KeyText(_H.Nodes().Key(_H.Index))); }

TyDOMVariant CyJSONXMLDOMAttributeText::Get_dataType() {
  switch (_H.Nodes().Key(_H.Index)) {
    case jsonNKKeyArray:
      return Integer(0);
    case jsonNKKeyObject:
      return Integer(3);
    default:
      RaiseDOMNotImplemented(u"CyJSONXMLDOMAttributeText.Get_dataType");
  }
}

void CyJSONXMLDOMAttributeText::Set_dataType(StringView) {
  RaiseDOMNotImplemented(u"CyJSONXMLDOMAttributeText.Set_dataType");
}

Ref<IXMLDOMNode> CyJSONXMLDOMAttributeText::Get_firstChild() {
  RaiseDOMNotImplemented(u"CyJSONXMLDOMAttributeText.Get_firstChild");
}

String CyJSONXMLDOMAttributeText::Get_nodeName() { RaiseDOMNotImplemented(u"CyJSONXMLDOMAttributeText.Get_nodeName"); }

TyDOMVariant CyJSONXMLDOMAttributeText::Get_nodeValue() { return String(KeyText(_H.Nodes().Key(_H.Index))); }

Ref<IXMLDOMNode> CyJSONXMLDOMNamedNodeMap::Get_item(Integer Index) {
  if (Index < 0 || Index >= Get_length()) return nullptr;
  return New<CyJSONXMLDOMAttribute>(_H);
}

Integer CyJSONXMLDOMNodeList::Get_length() {
  if (_H.IsValue) return 0;
  if (_H.Document->HasValue(_H.Index)) return 1;
  Integer N = 0;
  for (uint32_t C = _H.Nodes().FirstChild(_H.Index); C; C = _H.Nodes().NextSibling(C)) ++N;
  return N;
}

Ref<IXMLDOMNode> CyJSONXMLDOMNodeList::Get_item(Integer Index) {
  if (Index < 0 || _H.IsValue) return nullptr;
  if (_H.Document->HasValue(_H.Index)) return Index == 0 ? WrapJSONValue(_H) : nullptr;
  uint32_t C = _H.Nodes().FirstChild(_H.Index);
  for (; C && Index > 0; --Index) C = _H.Nodes().NextSibling(C);
  return WrapJSONNode(_H.Keep, _H.Document, C);
}
