/*
 * Turns the active colour scheme into sets of colour items, one object per category, and hands out
 * the same object until it is reset. A getter such as GetXMLColoring fills its slot in the shared
 * Objects() store on first use; the constructor calls ReadItems, which asks the manager for the
 * names of a static table and keeps the answers in an array indexed by the item enumeration. A
 * reset only empties the slot, so the next getter call builds a new object from the scheme active
 * then. The JSON wrapper and the XPath object also take items from another category's object,
 * which ties their resets together.
 */
#include "Coloring/ColorCategories_y.h"

#include "Drawing/EditorColoring_y.h"
#include "System/Exceptions_y.h"

namespace {

// The position of a name is its enumeration value: "Text" stands at 21 and xciText is 21. A name
// too many does not compile, but one too few does and leaves an empty name at the end, so change
// the table and the enumeration together.
constexpr StringView XMLItemNames[XMLColorItemCount] = {u"CDATA marker",
                                                        u"CDATA text",
                                                        u"Comment marker",
                                                        u"Comment text",
                                                        u"DOCTYPE marker",
                                                        u"DOCTYPE external id",
                                                        u"DOCTYPE declaration marker",
                                                        u"End-tag marker",
                                                        u"End-tag name with prefix",
                                                        u"End-tag name without prefix",
                                                        u"Entity",
                                                        u"PI marker",
                                                        u"PI tag",
                                                        u"PI definition",
                                                        u"Start-tag marker",
                                                        u"Start-tag name with prefix",
                                                        u"Start-tag name without prefix",
                                                        u"Start-tag attribute name",
                                                        u"Start-tag attribute equals",
                                                        u"Start-tag attribute quote",
                                                        u"Start-tag attribute value",
                                                        u"Text",
                                                        u"XML marker",
                                                        u"XML tag",
                                                        u"XML attribute name",
                                                        u"XML attribute equals",
                                                        u"XML attribute quote",
                                                        u"XML attribute value"};
constexpr StringView JSONItemNames[JSONColorItemCount] = {u"Array",  u"Comment", u"Literal", u"Number",
                                                          u"Object", u"String",  u"Symbol"};
// Key stands last, out of alphabetical order, to match pciKey, the last enumerator (16).
constexpr StringView XPathItemNames[XPathColorItemCount] = {
    u"Axis",      u"Bracket", u"Comment", u"Context item", u"Constructor", u"Function call",
    u"Item type", u"Keyword", u"Number",  u"Occurrence",   u"Operator",    u"Schema type",
    u"Slash",     u"String",  u"Symbol",  u"Variable",     u"Key"};
constexpr StringView DTDItemNames[DTDColorItemCount] = {
    u"ATTLIST marker",    u"ATTLIST definition", u"Comment marker",      u"Comment text", u"Conditional marker",
    u"Conditional text",  u"ELEMENT marker",     u"ELEMENT definition",  u"Entity",       u"ENTITY marker",
    u"ENTITY definition", u"NOTATION marker",    u"NOTATION definition", u"Text"};
constexpr StringView GrammarItemNames[GrammarColorItemCount] = {
    u"Comment marker", u"Comment text", u"String quote", u"String value", u"Keyword", u"Symbol", u"Token"};
// The size comes from the list, so a name added here also reaches GrammarCategoryNames and
// ColorCategoryNames. GrammarColoringByName does not consult it and accepts other names too.
constexpr StringView GrammarNames[] = {u"CSS", u"HTML", u"Java", u"JavaScript"};

// The items of category Category named by Names, looked up in order (all
// missing while there is no manager).
template <size_t N>
std::array<TyColorItem, N> ReadItems(StringView Category, const StringView (&Names)[N]) {
  auto Manager = GetColoringManager();
  auto Items = Manager ? Manager->getCategories()->getCategories(Category)->getItemMarkups() : nullptr;
  // N is deduced from the name table, so the result has exactly the size of the caller's _Items.
  // Result[I] belongs to Names[I], which is what lets getItem index by enumeration value.
  std::array<TyColorItem, N> Result;
  for (size_t I = 0; I < N; ++I) Result[I] = Items ? Items->getItemMarkups(Names[I]) : NewMissingColoringItem(Names[I]);
  return Result;
}

// getItem indexes _Items unchecked, so a value of XMLColorItemCount or more must not be passed.
// The array is protected and not private because the derived wrapper replaces one entry.
class CyXMLColoring : public CyObject, public virtual IyXMLColoring {
 public:
  CyXMLColoring() : _Items(ReadItems(XMLCategoryName, XMLItemNames)) {}
  TyColorItem getItem(TyXMLColorItem Item) override { return _Items[Item]; }
  TyColorItem getJSONColor(Integer) override { ShouldNeverHappen(); }

 protected:
  std::array<TyColorItem, XMLColorItemCount> _Items;
};

class CyXMLColoringJSONWrapper final : public CyXMLColoring {
 public:
  // The base constructor has already read all 28 items when this body replaces entry 16. The
  // replaced item is fixed here, whereas getJSONColor asks for the JSON object at each call, so
  // the two agree on a scheme only if the JSON object and this one are reset together.
  CyXMLColoringJSONWrapper() { _Items[xciStartTagNameWithoutPrefix] = GetJSONColoring()->getString_(); }
  TyColorItem getJSONColor(Integer DataType) override {
    auto JSON = GetJSONColoring();
    // Kind 0 has no case of its own and ends in the default with every unknown value: 2 gives
    // Number, while 0 and 9 both give Array.
    switch (DataType) {
      case 1:
        return JSON->getLiteral();
      case 2:
        return JSON->getNumber();
      case 3:
        return JSON->getObject_();
      case 4:
        return JSON->getString_();
      default:
        return JSON->getArray_();
    }
  }
};

class CyJSONColoring final : public CyObject, public virtual IyJSONColoring {
 public:
  CyJSONColoring() : _Items(ReadItems(JSONCategoryName, JSONItemNames)) {}
  TyColorItem getItem(TyJSONColorItem Item) override { return _Items[Item]; }

 private:
  std::array<TyColorItem, JSONColorItemCount> _Items;
};

class CyXPathColoring final : public CyObject, public virtual IyXPathColoring {
 public:
  // GetXMLColoring makes and stores the XML object when its slot is empty. The error item is then
  // kept, so an XPath object that outlives an XML reset still gives the older text item.
  CyXPathColoring() : _Items(ReadItems(XPathCategoryName, XPathItemNames)), _Error(GetXMLColoring()->getText()) {}
  TyColorItem getItem(TyXPathColorItem Item) override { return _Items[Item]; }
  TyColorItem getError() override { return _Error; }

 private:
  std::array<TyColorItem, XPathColorItemCount> _Items;
  TyColorItem _Error;
};

class CyDTDColoring final : public CyObject, public virtual IyDTDColoring {
 public:
  CyDTDColoring() : _Items(ReadItems(DTDCategoryName, DTDItemNames)) {}
  TyColorItem getItem(TyDTDColorItem Item) override { return _Items[Item]; }

 private:
  std::array<TyColorItem, DTDColorItemCount> _Items;
};

class CyGrammarColoring final : public CyObject, public virtual IyGrammarColoring {
 public:
  // A name the scheme has no category for still gives a full object, with a missing item in each
  // place.
  explicit CyGrammarColoring(StringView Name) : _Items(ReadItems(Name, GrammarItemNames)) {}
  TyColorItem getItem(TyGrammarColorItem Item) override { return _Items[Item]; }

 private:
  std::array<TyColorItem, GrammarColorItemCount> _Items;
};

// A null slot means not made yet, or reset. Each slot holds a reference of its own, so emptying it
// does not destroy an object that a caller still holds.
struct TyCategoryObjects {
  Ref<IyXMLColoring> XML, XMLJSONWrapper;
  Ref<IyJSONColoring> JSON;
  Ref<IyXPathColoring> XPath;
  Ref<IyDTDColoring> DTD;
  TyGrammarColorings Grammars;
};

// The store is built on the first call and not at program start; the getters and resets below all
// work on this one instance.
TyCategoryObjects& Objects() {
  static TyCategoryObjects O;
  return O;
}

// The slot is assigned only after the constructor has returned, so one that throws leaves it empty
// and the next call tries again. Construction may fill another slot meanwhile, as XPath does with
// XML; the slots are separate members, so the reference stays valid.
template <class I, class C>
Ref<I> MadeOnce(Ref<I>& Slot) {
  if (!Slot) Slot = New<C>();
  return Slot;
}

template <size_t N>
std::vector<StringView> NameList(const StringView (&Names)[N]) {
  return std::vector<StringView>(std::begin(Names), std::end(Names));
}

}  // namespace

// These five lookups index the tables directly and need a value below the category's item count.
StringView XMLColorItemName(TyXMLColorItem Item) { return XMLItemNames[Item]; }
StringView JSONColorItemName(TyJSONColorItem Item) { return JSONItemNames[Item]; }
StringView XPathColorItemName(TyXPathColorItem Item) { return XPathItemNames[Item]; }
StringView DTDColorItemName(TyDTDColorItem Item) { return DTDItemNames[Item]; }
StringView GrammarColorItemName(TyGrammarColorItem Item) { return GrammarItemNames[Item]; }
// The span views the static table, so callers may keep it.
std::span<const StringView> GrammarCategoryNames() { return GrammarNames; }

// Gives nine entries: Editor, XML, JSON, XPath and DTD, then the four grammar names, which share
// one item list. No category object is made for it.
std::vector<TyColorCategoryNames> ColorCategoryNames() {
  std::vector<TyColorCategoryNames> Result;
  TyColorCategoryNames Editor{EditorCategoryName, {}};
  for (int I = 0; I < EditorItemCount; ++I) Editor.Items.push_back(EditorItemName(TyEditorItem(I)));
  Result.push_back(std::move(Editor));
  Result.push_back({XMLCategoryName, NameList(XMLItemNames)});
  Result.push_back({JSONCategoryName, NameList(JSONItemNames)});
  Result.push_back({XPathCategoryName, NameList(XPathItemNames)});
  Result.push_back({DTDCategoryName, NameList(DTDItemNames)});
  for (StringView G : GrammarNames) Result.push_back({G, NameList(GrammarItemNames)});
  return Result;
}

Ref<IyXMLColoring> GetXMLColoring() { return MadeOnce<IyXMLColoring, CyXMLColoring>(Objects().XML); }
Ref<IyXMLColoring> GetXMLColoringJSONWrapper() {
  return MadeOnce<IyXMLColoring, CyXMLColoringJSONWrapper>(Objects().XMLJSONWrapper);
}
// Both objects hold items of the XML category, so they are dropped together. The generation is
// raised before the slots are emptied, even if they were empty already.
void ResetXMLColorings() {
  RaiseColoringGeneration();
  Objects().XML = nullptr;
  Objects().XMLJSONWrapper = nullptr;
}
Ref<IyJSONColoring> GetJSONColoring() { return MadeOnce<IyJSONColoring, CyJSONColoring>(Objects().JSON); }
void ResetJSONColoring() {
  RaiseColoringGeneration();
  Objects().JSON = nullptr;
}
Ref<IyXPathColoring> GetXPathColoring() { return MadeOnce<IyXPathColoring, CyXPathColoring>(Objects().XPath); }
// The next XPath object takes its error item from the XML object present then, so after a scheme
// change the XML slot must be emptied before XPath is asked for again.
void ResetXPathColoring() {
  RaiseColoringGeneration();
  Objects().XPath = nullptr;
}
Ref<IyDTDColoring> GetDTDColoring() { return MadeOnce<IyDTDColoring, CyDTDColoring>(Objects().DTD); }
void ResetDTDColoring() {
  RaiseColoringGeneration();
  Objects().DTD = nullptr;
}

// The map's std::less<> lets find compare the view directly, so no String is built on a hit. The
// key is stored as a String because Name is only a view and may end with the caller's text. The
// entry is added after construction, so a throwing constructor leaves none behind.
Ref<IyGrammarColoring> GrammarColoringByName(StringView Name) {
  auto& Map = Objects().Grammars;
  auto Found = Map.find(Name);
  if (Found != Map.end()) return Found->second;
  Ref<IyGrammarColoring> Made = New<CyGrammarColoring>(Name);
  Map.emplace(String(Name), Made);
  return Made;
}

// This is the live map and not a copy: GrammarColoringByName adds to it later, and a reset
// invalidates iterators into it.
const TyGrammarColorings& GrammarColorings() { return Objects().Grammars; }

void ResetGrammarColorings() {
  RaiseColoringGeneration();
  Objects().Grammars.clear();
}

// Raises the generation five times, once per reset. A getter called afterwards would fill its slot
// again.
void ReleaseColorCategories() {
  ResetXMLColorings();
  ResetJSONColoring();
  ResetXPathColoring();
  ResetDTDColoring();
  ResetGrammarColorings();
}
