/*
 * Reads colour schemes from their XML and answers lookups of a category and an item by name.
 * Activate picks a scheme; Invalidate opens its file, wraps the categories node in a new lookup
 * tree and then starts the repaint, during which the colour sets ask that tree again. The tree
 * caches its answers by name, and an item that is absent or does not convert ends as the missing
 * item instead of an error. Manager and invalidator live in process-wide slots, and the manager
 * must be in its slot before it is activated.
 */
#include "Coloring/ColoringManager_y.h"
#include "Coloring/SchemeNodes_y.h"
#include "Controls/ThemeRenderer_y.h"

#include <unordered_map>

#include "Drawing/Colors_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"

namespace {

// The text of the child element Name; raises when it is missing.
String ChildText(const Ref<IXMLDOMNode>& Node, StringView Name) {
  auto Child = SchemeChildElement(Node, Name);
  // The exception type matters: getItemMarkups catches EConvertError and turns it into the missing
  // item.
  if (!Child) throw EConvertError(FormatText(u"The colour item has no element \"%s\".", {String(Name)}));
  return Child->Get_text();
}

// The entry Name of Cache, made by Make on the first ask.
template <class T, class F>
Ref<T> CachedOrMade(std::unordered_map<String, Ref<T>>& Cache, StringView Name, F Make) {
  String Key(Name);
  if (auto Found = Cache.find(Key); Found != Cache.end()) return Found->second;
  // The entry is added only after Make has returned, so an exception from it leaves the cache as
  // it was and the next ask tries again.
  Ref<T> Made = Make();
  Cache.emplace(std::move(Key), Made);
  return Made;
}

// Reads the node at every call, so any getter can raise EConvertError when its child element is
// missing. getItemMarkups uses it just as the source of a cached copy.
class CyColoringManagerItemMarkup final : public CyObject, public virtual IyColoringManagerItemMarkup {
 public:
  explicit CyColoringManagerItemMarkup(const Ref<IXMLDOMNode>& Node) : _Node(Node) {}
  String getName() override { return ChildText(_Node, u"name"); }
  String getBackground() override { return ChildText(_Node, u"background"); }
  TColor getBackgroundColor() override { return SchemeTextToColor(getBackground()); }
  String getForeground() override { return ChildText(_Node, u"foreground"); }
  TColor getForegroundColor() override { return SchemeTextToColor(getForeground()); }

 private:
  Ref<IXMLDOMNode> _Node;
};

// Calls all five getters of the source in its constructor, so a missing element or a bad colour
// text shows up there, inside the try block of getItemMarkups, and not later when a colour is
// asked for. The source is not kept.
class CyColoringManagerItemMarkupCached final : public CyObject, public virtual IyColoringManagerItemMarkup {
 public:
  explicit CyColoringManagerItemMarkupCached(const Ref<IyColoringManagerItemMarkup>& Item)
      : _Name(Item->getName()),
        _Background(Item->getBackground()),
        _Foreground(Item->getForeground()),
        _BackgroundColor(Item->getBackgroundColor()),
        _ForegroundColor(Item->getForegroundColor()) {}
  String getName() override { return _Name; }
  String getBackground() override { return _Background; }
  TColor getBackgroundColor() override { return _BackgroundColor; }
  String getForeground() override { return _Foreground; }
  TColor getForegroundColor() override { return _ForegroundColor; }

 private:
  const String _Name, _Background, _Foreground;
  const TColor _BackgroundColor, _ForegroundColor;
};

class CyColoringManagerItemMarkups final : public CyObject, public virtual IyColoringManagerItemMarkups {
 public:
  explicit CyColoringManagerItemMarkups(const Ref<IXMLDOMNode>& ItemsNode) : _ItemsNode(ItemsNode) {}

  // A failed item is cached too: it is not looked up again until a reload.
  Ref<IyColoringManagerItemMarkup> getItemMarkups(StringView Name) override {
    // With a null items node SchemeNamedChild finds nothing, and every name gives the missing
    // item. Only EConvertError is absorbed; another exception leaves through CachedOrMade and
    // nothing is cached.
    return CachedOrMade(_Cache, Name, [&] {
      Ref<IyColoringManagerItemMarkup> Result;
      try {
        auto Node = SchemeNamedChild(_ItemsNode, u"item", Name);
        if (Node) Result = NewCachedColoringItem(NewLiveColoringItem(Node));
      } catch (const EConvertError&) {
        Result = nullptr;  // a missing child element or a colour text that does not convert
      }
      return Result ? Result : NewMissingColoringItem(Name);
    });
  }

 private:
  Ref<IXMLDOMNode> _ItemsNode;
  std::unordered_map<String, Ref<IyColoringManagerItemMarkup>> _Cache;
};

// A node passed in by getCategories was matched by the text of its name child, so ChildText finds
// that element. A null node leads to a null items node, since SchemeChildElement passes null
// through.
class CyColoringManagerCategory final : public CyObject, public virtual IyColoringManagerCategory {
 public:
  // Node nil: a category the scheme lacks, named Name, without items.
  CyColoringManagerCategory(const Ref<IXMLDOMNode>& Node, StringView Name)
      : _Name(Node ? ChildText(Node, u"name") : String(Name)),
        _Items(New<CyColoringManagerItemMarkups>(SchemeChildElement(Node, u"items"))) {}
  String getName() override { return _Name; }
  Ref<IyColoringManagerItemMarkups> getItemMarkups() override { return _Items; }

 private:
  String _Name;
  Ref<IyColoringManagerItemMarkups> _Items;
};

// Absent categories are cached as well, as ones without items. Entries are not refreshed: a reload
// replaces the whole object, and with it the item caches below.
class CyColoringManagerCategories final : public CyObject, public virtual IyColoringManagerCategories {
 public:
  explicit CyColoringManagerCategories(const Ref<IXMLDOMNode>& Node) : _Node(Node) {}

  Ref<IyColoringManagerCategory> getCategories(StringView Name) override {
    return CachedOrMade(_Cache, Name, [&]() -> Ref<IyColoringManagerCategory> {
      return New<CyColoringManagerCategory>(SchemeNamedChild(_Node, u"category", Name), Name);
    });
  }

 private:
  Ref<IXMLDOMNode> _Node;
  std::unordered_map<String, Ref<IyColoringManagerCategory>> _Cache;
};

Ref<IyColoringManager>& ManagerSlot() {
  static Ref<IyColoringManager> Slot;
  return Slot;
}

Ref<IyColoringInvalidator>& InvalidatorSlot() {
  static Ref<IyColoringInvalidator> Slot;
  return Slot;
}

// The manager as the source of the editor colours.
class CyManagerEditorColoringSource final : public CyObject, public virtual IyEditorColoringSource {
 public:
  explicit CyManagerEditorColoringSource(const Ref<IyColoringManager>& Manager) : _Manager(Manager) {}
  Ref<IyColoringManagerItemMarkup> getEditorItem(StringView Name) override {
    // The chain is walked at every call and no part of it is kept, so lookups after a reload reach
    // the new tree.
    return _Manager->getCategories()->getCategories(EditorCategoryName)->getItemMarkups()->getItemMarkups(Name);
  }

 private:
  Ref<IyColoringManager> _Manager;
};

}  // namespace

// Defined in ColoringInvalidator_y.cpp and declared here by hand, so the two signatures must be
// kept the same.
Ref<IyColoringInvalidator> NewStandardColoringInvalidator();

TColor SchemeTextToColor(StringView Text) {
  // A '~' anywhere sends the whole text through the decoder first; a text without one is converted
  // as it stands.
  if (Text.find(u'~') == StringView::npos) return TextToColor(Text);
  return TextToColor(CyMSXMLHexDecoder::Decode(Text));
}

Ref<IyColoringManagerCategories> NewColoringManagerCategories(const Ref<IXMLDOMNode>& CategoriesNode) {
  return New<CyColoringManagerCategories>(CategoriesNode);
}

Ref<IyColoringManagerItemMarkup> NewLiveColoringItem(const Ref<IXMLDOMNode>& ItemNode) {
  return New<CyColoringManagerItemMarkup>(ItemNode);
}

Ref<IyColoringManagerItemMarkup> NewCachedColoringItem(const Ref<IyColoringManagerItemMarkup>& Item) {
  return New<CyColoringManagerItemMarkupCached>(Item);
}

// Starts on a tree without a node, so lookups made before the first Activate give missing items
// instead of meeting a null _Categories.
CyColoringManager::CyColoringManager(const Ref<IySchemes>& Schemes)
    : _Schemes(Schemes), _Categories(NewColoringManagerCategories(nullptr)) {}

void CyColoringManager::Activate(StringView Name) {
  Integer Index = 0;
  // Index counts only when Find succeeds. The name stored next is that of the scheme really
  // chosen, so an unknown name is replaced in the preferences by the default scheme's name.
  _Scheme = _Schemes->Find(Name, Index) ? _Schemes->getSchemes(Index) : _Schemes->getDefaultScheme();
  GetSettings()->Open(PreferencesFileName, false)->Open(ActiveSchemeXPath)->Set_text(_Scheme->getName());
  Invalidate(false);
}

void CyColoringManager::Invalidate(bool Reset) {
  // Before the first Activate there is no scheme to reload, and no repaint is started either.
  if (!_Scheme) return;
  // The file name as it stands in the URL (a blank as "%20").
  const String RelativeURL = u"Themes/" + _Scheme->getLocalURL()->getAsURL()->getParts({urlFileName, urlFileExt});
  auto Node = GetSettings()->Open(RelativeURL, Reset)->Open(u"/VX:colors/VX:categories");
  // The new tree must be in place before the invalidator runs, because colour sets are refilled
  // from it during that call. Replacing the old tree also drops its cached missing items.
  _Categories = NewColoringManagerCategories(Node);
  GetColoringInvalidator()->Invalidate();
}

Ref<IyColoringManagerItemMarkup> CyColoringManager::ReplaceTransparentColors(
    const Ref<IyColoringManagerItemMarkup>& Item, TColor TransparentColor) {
  // The leading :: picks the free function; without it the member would call itself.
  return ::ReplaceTransparentColors(Item, TransparentColor);
}

bool CyColoringManager::getDarkMode() {
  auto Text = _Categories->getCategories(EditorCategoryName)->getItemMarkups()->getItemMarkups(u"Text");
  // A transparent background shows the window colour: light.
  const TColor Background = Text->getBackgroundColor();
  return Background != NoneColorValue && IsDarkColor(Background);
}

// Null until SetColoringManager has been given a manager, so callers such as ReadItems test the
// result.
Ref<IyColoringManager> GetColoringManager() { return ManagerSlot(); }

void SetColoringManager(const Ref<IyColoringManager>& Manager) {
  ManagerSlot() = Manager;
  // The theme renderer of the controls follows the manager in the slot.
  SetThemeDarkModeSource([] {
    // The slot is asked at each call and no manager is captured, so the answer follows a manager
    // set later and is light when there is none.
    auto Current = GetColoringManager();
    return Current && Current->getDarkMode();
  });
  SetEditorColoringSource(Manager ? Ref<IyEditorColoringSource>(New<CyManagerEditorColoringSource>(Manager)) : nullptr);
}

void StartColoringManager() {
  Ref<IyColoringManager> Manager = New<CyColoringManager>(GetSchemes());
  // The slot is filled first because Activate ends in the repaint, which reads the editor colours
  // through the source set here.
  SetColoringManager(Manager);
  Manager->Activate(GetSettings()->Open(PreferencesFileName, false)->Open(ActiveSchemeXPath)->Get_text());
}

Ref<IyColoringInvalidator> GetColoringInvalidator() {
  auto& Slot = InvalidatorSlot();
  // This also holds after SetColoringInvalidator was given null, which thus brings back the
  // standard invalidator.
  if (!Slot) Slot = NewStandardColoringInvalidator();
  return Slot;
}

void SetColoringInvalidator(const Ref<IyColoringInvalidator>& Invalidator) { InvalidatorSlot() = Invalidator; }

// Looks at direct children only and returns the first match. The base name leaves out the
// namespace prefix, so an element VX:items is found as "items".
Ref<IXMLDOMNode> SchemeChildElement(const Ref<IXMLDOMNode>& Node, StringView Name) {
  if (!Node) return nullptr;
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == Name) return C;
  return nullptr;
}

// The first element whose name child matches wins, so a later duplicate is not reached, and an
// element without a name child is passed over. The comparison is exact, including case.
Ref<IXMLDOMNode> SchemeNamedChild(const Ref<IXMLDOMNode>& Node, StringView Element, StringView Name) {
  if (!Node) return nullptr;
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) {
    if (C->Get_nodeType() != NODE_ELEMENT || C->Get_baseName() != Element) continue;
    auto NameNode = SchemeChildElement(C, u"name");
    if (NameNode && NameNode->Get_text() == Name) return C;
  }
  return nullptr;
}
