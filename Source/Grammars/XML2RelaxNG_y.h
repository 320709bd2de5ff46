// CyXML2RelaxNG infers a grammar from one XML instance: one SAX pass
// gathers, per element name (namespace and local name), the names of the
// child elements and of the attributes ever seen on it; Write gives a
// Relax NG schema (XML syntax) in which every element name is one
// definition whose content is any number of the children seen, in any
// order, or text when it never had a child, and whose attributes are all
// optional. Text, comments, processing instructions and attribute values
// are not looked at; memory grows with the number of distinct names.
//
// Prefixes: the first prefix seen for a namespace is its prefix; a
// default namespace, or a prefix another namespace took first, gets the
// first free "ns1", "ns2", ... "xml" is bound to the XML namespace.
// Definition names are the prefix, "." and the local name (the local name
// alone without a prefix); a name that another element name already gave
// gets ".2", ".3", ... so definitions never merge. Every name and URI is
// escaped, so the schema always reads back.
//
// A second Parse on the same object adds the second document (the first
// root stays the start). Write does not change the state.
//
// An element is found first through a few slots keyed by where the reader's
// name texts are (compared before use), and each entry keeps a bit per child
// element seen, so a repeated name costs neither a hash nor a search;
// attributes come as the reader's views and an element's attributes seen are
// remembered in slots the same way.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "XML/XMLErr_y.h"
#include "XMLProcessor/MSSAX_xI.h"

class TxMSSAXAttributes;

struct IyXML2RelaxNG : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7C41E2A9-5D03-4B68-9F1A-2E86D0B4C357}");
  // Reads the instance from InputStream with the URL as base. False with
  // XMLErr (URL, the reader's line and column, its message) when the
  // document is not well-formed or cannot be read.
  virtual bool Parse(const Ref<IyURL>& URL, const Ref<IyInputStream>& InputStream, Ref<IyXMLErr>& XMLErr) = 0;
  // UTF-8 with a byte-order mark, CR LF line ends, four spaces a level.
  virtual void Write(const Ref<IyOutputStream>& OutputStream) = 0;
};
Y_REGISTER_INTERFACE(IyXML2RelaxNG);

class CyXML2RelaxNG final : public CyObject, public virtual IyXML2RelaxNG {
 public:
  CyXML2RelaxNG();
  bool Parse(const Ref<IyURL>& URL, const Ref<IyInputStream>& InputStream, Ref<IyXMLErr>& XMLErr) override;
  void Write(const Ref<IyOutputStream>& OutputStream) override;

  // The schema text Write writes, without the byte-order mark.
  String SchemaText();
  // The names of a universal name ("{uri}local") in the written schema.
  String GetElementName(StringView UniversalName);
  String GetAttributeName(StringView UniversalName);

  void StartElementEvent(StringView NamespaceURI, StringView LocalName, IxMSSAXAttributes* MSSAXAttributes);
  void EndElementEvent();
  void StartPrefixMappingEvent(StringView Prefix, StringView URI);

 private:
  struct TyElementEntry {
    const String* Name = nullptr;  // the key of the entry in _Elements
    StringView URI, Local;         // the two parts of Name
    size_t Number = 0;             // the order in which the entry was made
    // The children seen, each once, and a bit for each by its Number, so
    // that a child met again is known without a search.
    std::vector<const TyElementEntry*> Children;
    std::vector<uint64_t> ChildBits;
    bool AddChild(const TyElementEntry& Child) {
      const size_t Word = Child.Number / 64;
      const uint64_t Bit = uint64_t(1) << (Child.Number % 64);
      if (Word >= ChildBits.size()) ChildBits.resize(Word + 1);
      if (ChildBits[Word] & Bit) return false;
      ChildBits[Word] |= Bit;
      Children.push_back(&Child);
      return true;
    }
    const TyElementEntry* LastChild = nullptr;  // the child last added, so a run of one child adds it once
    std::set<String, std::less<>> Attributes;
  };
  using TyElements = std::map<String, TyElementEntry, std::less<>>;
  // Hashes a universal name given as a view, so the index is searched
  // without a string made for the search.
  struct TyNameHash {
    using is_transparent = void;
    size_t operator()(StringView Name) const noexcept { return std::hash<StringView>()(Name); }
  };
  // The prefix of a namespace; empty for one without a prefix.
  String PrefixOf(StringView NamespaceURI) const;
  // The definition name of every element, unique.
  std::map<const TyElementEntry*, String> DefineNames();

  TyElements _Elements;
  // Every entry of _Elements by its universal name: one hashed search an
  // element, where the ordered map (kept for the written order) compares
  // names at every level.
  std::unordered_map<StringView, TyElementEntry*, TyNameHash, std::equal_to<>> _ElementIndex;
  std::map<String, String, std::less<>> _NamespaceToPrefix;
  std::set<String, std::less<>> _Prefixes;
  // The entries last found, by where the reader's texts of the two names
  // were: a reader hands the same texts for a name again and again, so an
  // element is mostly found without building and hashing its universal
  // name. A slot is only a guess; the texts are compared before it is used.
  struct TyRecentSlot {
    const Char* URI = nullptr;
    const Char* Local = nullptr;
    TyElementEntry* Entry = nullptr;
  };
  static constexpr unsigned RecentSlotBits = 9;
  static constexpr size_t RecentSlots = size_t(1) << RecentSlotBits;
  TyRecentSlot _Recent[RecentSlots];
  // The same for the attributes an element was seen with: a slot names
  // the element's entry, where the reader's texts of the attribute's two
  // names were and the universal name in the entry's set.
  struct TyAttributeSlot {
    const TyElementEntry* Entry = nullptr;
    const Char* URI = nullptr;
    const Char* Local = nullptr;
    const String* Name = nullptr;
  };
  static constexpr unsigned AttributeSlotBits = 9;
  TyAttributeSlot _RecentAttributes[size_t(1) << AttributeSlotBits];
  // The wrapper's attribute list last met and its class, found once a
  // parse: the wrapper hands the same list with every element.
  IxMSSAXAttributes* _Wrapper = nullptr;
  TxMSSAXAttributes* _WrapperClass = nullptr;
  // Adds the attribute of these names to Entry unless it has it.
  void AddAttribute(TyElementEntry& Entry, StringView URI, StringView Local);
  const TyElementEntry* _RootElement = nullptr;
  std::vector<TyElementEntry*> _Stack;
  String _Name;  // reused while building universal names
  // An attribute's URI, local and qualified names from a list that cannot
  // hand them as views (reused from attribute to attribute).
  String _AttributeTexts[3];
};
