// The in-memory tree the syntax writer builds a syntax document in: bare
// elements with ordered attributes and element children, nothing else (a
// syntax document holds no text, comment or whitespace node). The elements
// answer the DOM element interfaces for the members a grammar converter
// uses (names, attributes, children, parent and siblings, clone, xml);
// the other members raise EDOMNotImplemented.
//
// The serializer writes the XML declaration, a line feed and the elements
// without whitespace. Attribute values are escaped (& < > " and tab, line
// feed, carriage return as character references), so no name or URI can
// break the file; characters XML 1.0 cannot carry at all (U+0000..U+001F
// other than tab, line feed and carriage return, U+FFFE, U+FFFF, lone
// surrogates) are written as U+FFFD.
//
// Saving writes UTF-8 straight into room made ahead (a tag's name, an
// attribute's name and escaped value each in one request for room, ASCII names
// eight units at a time), in 256 KB pieces that never move (a file takes them
// as they are, a blob joined in one write). Walks fetch the next siblings ahead
// (Walk): a large tree's elements lie far apart. Blocks and the serialiser's 64
// KB pieces stay below the C library's mapping threshold, so that they always
// come from the heap (which keeps what the last build freed) and a build never
// faults in fresh pages for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "XML/XMLDOMBase_y.h"

// Room for syntax elements, their lists and their attributes' texts,
// placed one after another in blocks of 32 KB that the building thread
// fills; a block is given back when the last thing in it is freed (on any
// thread). A syntax tree is built at once and freed at once, so this saves
// a heap allocation and a free for each element, list and long text. Sizes
// above 2 KB go to the heap.
void* AllocateSyntaxRoom(size_t Size);
void FreeSyntaxRoom(void* Pointer, size_t Size) noexcept;

// Bytes in pieces, in order: a large serialisation is made without moving
// what it wrote, and passed on piece by piece.
struct TyUTF8Pieces {
  struct TyPiece {
    std::unique_ptr<char[]> Bytes;
    size_t Size;
  };
  std::vector<TyPiece> Pieces;
  size_t Size = 0;
  void AppendTo(std::string& Out) const;
};

template <class T>
struct TySyntaxAllocator {
  using value_type = T;
  TySyntaxAllocator() = default;
  template <class U>
  TySyntaxAllocator(const TySyntaxAllocator<U>&) noexcept {}
  T* allocate(size_t Count) { return static_cast<T*>(AllocateSyntaxRoom(Count * sizeof(T))); }
  void deallocate(T* Pointer, size_t Count) noexcept { FreeSyntaxRoom(Pointer, Count * sizeof(T)); }
  template <class U>
  bool operator==(const TySyntaxAllocator<U>&) const noexcept {
    return true;
  }
};

// The text of an attribute's name or value, in the same blocks as its
// element: a tree's texts lie beside their elements in the order they were
// made, and freeing them gives room back to the blocks, not to the heap.
using TySyntaxString = std::basic_string<Char, std::char_traits<Char>, TySyntaxAllocator<Char>>;

class CyXMLSyntaxElement final : public CyXMLDOMElement {
 public:
  // The names of the syntax vocabulary are shared, not copied.
  explicit CyXMLSyntaxElement(StringView Name);
  // The same for a name of the vocabulary already looked up (VocabularyName,
  // not nil): no lookup per element.
  struct TyVocabulary {};
  CyXMLSyntaxElement(TyVocabulary, const String* Name) : _Name(Name) {}
  // Source's name and attributes, no children (Clone).
  struct TyShallowCopy {};
  CyXMLSyntaxElement(TyShallowCopy, const CyXMLSyntaxElement& Source);
  // A copy of Original (with its subtree when Deep) that is made only when
  // it is changed: until then it holds nothing of its own, reads
  // Original's name and attributes, and is written as Original is at the
  // time of writing. Its Children() stay empty, so the writer's walks do
  // not enter it; a DOM member that changes it or reaches its children
  // makes it a real copy first. For copies taken at the end of a build,
  // whose originals no longer change.
  static Ref<CyXMLSyntaxElement> Copy(const CyXMLSyntaxElement& Original, bool Deep);
  struct TyPendingCopy {};
  CyXMLSyntaxElement(TyPendingCopy, const CyXMLSyntaxElement& Original, bool Deep);
  ~CyXMLSyntaxElement() override;

  // In the blocks of AllocateSyntaxRoom.
  static void* operator new(size_t Size) { return AllocateSyntaxRoom(Size); }
  static void operator delete(void* Pointer) noexcept { FreeSyntaxRoom(Pointer, sizeof(CyXMLSyntaxElement)); }
  using TyAttribute = std::pair<TySyntaxString, TySyntaxString>;
  using TyAttributes = std::vector<TyAttribute, TySyntaxAllocator<TyAttribute>>;
  using TyChildren = std::vector<Ref<CyXMLSyntaxElement>, TySyntaxAllocator<Ref<CyXMLSyntaxElement>>>;

  // Direct access for the writer.
  const String& Name() const { return *_Name; }
  // The one string of a name of the syntax vocabulary ("element",
  // "choice", ...), nil for any other name. An element whose name belongs
  // to the vocabulary holds that string, so such names compare by address.
  static const String* VocabularyName(StringView Name);
  bool HasVocabularyName() const { return _Name != &_OwnName; }
  // Whether this is a copy not yet made (Copy).
  bool IsPendingCopy() const { return _Original != nullptr; }
  // The attribute's value; false when it is absent.
  bool Attribute(StringView Name, String& Value) const;
  // The attribute's value in place (valid until the attributes change);
  // nil when it is absent.
  const TySyntaxString* FindAttribute(StringView Name) const;
  String AttributeOr(StringView Name) const;
  bool HasAttribute(StringView Name) const;
  void SetAttribute(StringView Name, StringView Value);
  // Room for Count attributes, so that setting them one by one does not
  // grow the list again and again.
  void ReserveAttributes(size_t Count) { _Attributes.reserve(Count); }
  const TyAttributes& Attributes() const { return _Original ? _Original->_Attributes : _Attributes; }
  const TyChildren& Children() const { return _Children; }
  CyXMLSyntaxElement* Parent() const { return _Parent; }
  // Appends Child, taking it out of its present parent first.
  void Append(const Ref<CyXMLSyntaxElement>& Child);
  // The same for a reference handed over: a free element's goes into the
  // list as it is.
  void Append(Ref<CyXMLSyntaxElement>&& Child);
  void InsertAt(size_t Index, const Ref<CyXMLSyntaxElement>& Child);
  // Takes this element out of its parent; raises "Cannot remove node."
  // without a parent.
  void Remove();
  // The same, answering the reference the parent held, so that a caller
  // who keeps the element takes none of its own.
  Ref<CyXMLSyntaxElement> TakeOut();
  // Takes out every child of that name in one pass (their subtrees go
  // with them).
  void RemoveChildrenNamed(StringView Name);
  // Moves the children into the parent just before this element, then
  // removes it; raises "Cannot replace node by children." without a parent.
  void ReplaceByChildren();
  // The same, answering the reference the parent held (as TakeOut).
  Ref<CyXMLSyntaxElement> TakeOutLeavingChildren();
  // Puts Other in this element's place; raises without a parent.
  void ReplaceWith(const Ref<CyXMLSyntaxElement>& Other);
  // The same, answering the reference the parent held (as TakeOut).
  Ref<CyXMLSyntaxElement> TakeOutFor(const Ref<CyXMLSyntaxElement>& Other);
  size_t IndexInParent() const;
  Ref<CyXMLSyntaxElement> Clone(bool Deep) const;
  // A deep copy whose elements without children are pending copies
  // (Copy, not deep) of the originals: they share the originals' texts
  // instead of copying them. For a subtree whose leaves change no more,
  // or only as their copies do (a change to an original shows in its
  // pending copies; a change to a copy makes it a real one).
  Ref<CyXMLSyntaxElement> CloneSharingLeaves() const;
  void SortChildrenBy(StringView AttributeName);
  // The elements of the subtree (this one included) in document order.
  void Descendants(std::vector<Ref<CyXMLSyntaxElement>>& Out, StringView OnlyName = {});
  // The same without holding them: for walks that change no structure.
  void Descendants(std::vector<CyXMLSyntaxElement*>& Out, StringView OnlyName = {});
  // Whether Ancestor is this element or holds it.
  bool IsWithin(const CyXMLSyntaxElement* Ancestor) const;
  // The element and its subtree as XML text.
  void Serialize(String& Out) const;
  // The same text encoded as UTF-8, appended to Out.
  void SerializeUTF8(std::string& Out) const;
  void SerializeUTF8(TyUTF8Pieces& Out) const;

  // Calls Visit(CyXMLSyntaxElement*) on this element and its subtree in
  // document order, an element before its children; Visit must not change
  // the tree's structure. The elements of a large tree lie far apart in
  // memory, so a walk mostly waits for them: the next few siblings are
  // fetched while one is visited.
  template <class TyVisit>
  void Walk(TyVisit&& Visit) {
    Walk(Visit, [](CyXMLSyntaxElement*) {});
  }
  // The same with Leave(CyXMLSyntaxElement*) called once an element's
  // subtree has been visited.
  template <class TyVisit, class TyLeave>
  void Walk(TyVisit&& Visit, TyLeave&& Leave) {
    Visit(this);
    constexpr size_t Ahead = 8;
    const size_t Count = _Children.size();
    const Ref<CyXMLSyntaxElement>* Kids = _Children.data();
    for (size_t I = 0; I < Count && I < Ahead; ++I) __builtin_prefetch(&Kids[I]->_Name);
    for (size_t I = 0; I < Count; ++I) {
      if (I + Ahead < Count) __builtin_prefetch(&Kids[I + Ahead]->_Name);
      Kids[I]->Walk(Visit, Leave);
    }
    Leave(this);
  }

  // Room for the writer's pass of the moment: a mark (taken out of the
  // tree). A pass clears it on the elements it walks before reading it;
  // nothing else reads it.
  bool PassMark = false;
  // The same for a pass's selection: set while an element is in it, so
  // that it goes in once; the pass clears it again.
  bool SelectMark = false;

  // The DOM members.
  String Get_nodeName() override { return *_Name; }
  String Get_baseName() override { return *_Name; }
  String Get_tagName() override { return *_Name; }
  String Get_prefix() override { return {}; }
  String Get_namespaceURI() override { return {}; }
  TyDOMVariant getAttribute(StringView Name) override;
  void setAttribute(StringView Name, const TyDOMVariant& Value) override;
  void removeAttribute(StringView Name) override;
  Ref<IXMLDOMNode> appendChild(const Ref<IXMLDOMNode>& NewChild) override;
  Ref<IXMLDOMNode> insertBefore(const Ref<IXMLDOMNode>& NewChild, const TyDOMVariant& RefChild) override;
  Ref<IXMLDOMNode> removeChild(const Ref<IXMLDOMNode>& ChildNode) override;
  Ref<IXMLDOMNode> replaceChild(const Ref<IXMLDOMNode>& NewChild, const Ref<IXMLDOMNode>& OldChild) override;
  Ref<IXMLDOMNode> cloneNode(bool Deep) override { return Clone(Deep); }
  bool hasChildNodes() override {
    return _Original ? _CopiesChildren && !_Original->_Children.empty() : !_Children.empty();
  }
  Ref<IXMLDOMNodeList> Get_childNodes() override;
  Ref<IXMLDOMNode> Get_firstChild() override;
  Ref<IXMLDOMNode> Get_lastChild() override;
  Ref<IXMLDOMNode> Get_nextSibling() override;
  Ref<IXMLDOMNode> Get_previousSibling() override;
  Ref<IXMLDOMNode> Get_parentNode() override { return Ref<IXMLDOMNode>(_Parent); }
  String Get_xml() override;

 private:
  void Detach();
  // Raises "Cannot insert a node into itself." when Child is this element
  // or one above it.
  void RefuseInsertingAnAncestor(const CyXMLSyntaxElement* Child) const;
  // Asks memory for what writing reads of this element.
  void Prefetch() const {
    __builtin_prefetch(&_Name);
    __builtin_prefetch(&_Attributes);
    __builtin_prefetch(&_HasCopies);
  }
  // A pending copy becomes a real one.
  void MakeCopy();
  template <class TyOut>
  void Write(TyOut& Out, bool WithChildren) const;
  // What a walk reads of each element lies together, after PassMark: the
  // name, the children, the parent.
  // A shared name of the vocabulary, or _OwnName.
  const String* _Name;
  TyChildren _Children;
  // Not counted: the parent owns its children.
  CyXMLSyntaxElement* _Parent = nullptr;
  String _OwnName;
  TyAttributes _Attributes;
  // A pending copy's original (never itself a pending copy), and whether
  // the copy takes its subtree.
  Ref<CyXMLSyntaxElement> _Original;
  bool _CopiesChildren = false;
  // Whether a pending copy stands for this element: its text is kept
  // while it is written, for the copies to repeat.
  bool _HasCopies = false;
};

// The element behind a node the writer made; QuillException for any other
// node (and for nil).
Ref<CyXMLSyntaxElement> AsXMLSyntaxElement(const Ref<IXMLDOMNode>& XMLDOMNode);

// Escapes Text as an XML attribute value (without the quotes), or as
// character data when ForAttribute is false (& < > only).
void AppendXMLEscaped(String& Out, StringView Text, bool ForAttribute);
// The same escaped text encoded as UTF-8.
void AppendXMLEscapedUTF8(std::string& Out, StringView Text, bool ForAttribute);
