// The colouring manager: the active colour scheme and the lookups of its
// colour categories and items.
//
// A colour scheme is a settings file "Themes/<name>.xml" (root
// `VX:colors/VX:categories`, each `VX:category` with `VX:name` and
// `VX:items`, each `VX:item` with `VX:name`, `VX:background` and
// `VX:foreground`). Names are matched exactly, case included; of two equal
// names the first in document order wins; other nodes are ignored.
//
// Lookups are cached: a category and an item are read once per load of the
// scheme, and every item handed out is a snapshot (a cached copy of the
// scheme's item, or a fixed item). An item that is missing, lacks a child
// element or holds a colour text that does not convert is the red-on-lime
// item of its name (`NewMissingColoringItem`); so is every item of a
// category the scheme lacks. Colour texts are read with the settings "~"
// escape decoded, since the colours dialog writes them through the escaped
// views ("NO~0020COLOR" is "NO COLOR").
//
// `Activate` picks the scheme by name (the default "Tavrix Light" for a
// name that names no scheme), stores the name in the preferences
// (`/VX:preferences/VX:themes/VX:active` of "Preferences.xml", in memory
// only) and calls `Invalidate`(false). `Invalidate` reloads the categories
// (from the program's copy when Reset) and runs the colouring invalidator,
// which drops the cached colour sets and recolours the windows.
//
// Main thread only; nothing here takes a lock.
#pragma once

#include "Drawing/ColoringItem_y.h"
#include "IO/Schemes_y.h"
#include "XML/XMLDOM_y.h"

struct IyColoringManagerItemMarkups : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0F3E5A9C-8E31-4B4C-A7E2-3C95D0B1F6A1}");
  // The item Name of the category: never nil (the red-on-lime item when the
  // scheme has no usable item of that name).
  virtual Ref<IyColoringManagerItemMarkup> getItemMarkups(StringView Name) = 0;
};
Y_REGISTER_INTERFACE(IyColoringManagerItemMarkups);

struct IyColoringManagerCategory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C2B7E14-93A0-4D8F-B6C1-E47A2D09F385}");
  // The name as stored in the scheme (the asked name for a missing category).
  virtual String getName() = 0;
  virtual Ref<IyColoringManagerItemMarkups> getItemMarkups() = 0;
};
Y_REGISTER_INTERFACE(IyColoringManagerCategory);

struct IyColoringManagerCategories : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B8D41F60-2A7C-4E95-8D3B-61F0C5A9E217}");
  // The category Name: never nil (a category without items when the scheme
  // lacks it, so that every item of it is the red-on-lime item).
  virtual Ref<IyColoringManagerCategory> getCategories(StringView Name) = 0;
};
Y_REGISTER_INTERFACE(IyColoringManagerCategories);

struct IyColoringManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E2A7C395-6F18-4B0D-9C54-8A1E3D7F20B6}");
  virtual void Activate(StringView Name) = 0;
  virtual void Invalidate(bool Reset) = 0;
  virtual Ref<IyColoringManagerItemMarkup> ReplaceTransparentColors(const Ref<IyColoringManagerItemMarkup>& Item,
                                                                    TColor TransparentColor) = 0;
  // The categories of the active scheme; empty (every lookup missing) until
  // the first Invalidate.
  virtual Ref<IyColoringManagerCategories> getCategories() = 0;
  // True when the background of "Editor" "Text" is dark (a transparent
  // background counts as white).
  virtual bool getDarkMode() = 0;
  // The active scheme; nil before the first Activate.
  virtual Ref<IyScheme> getScheme() = 0;
};
Y_REGISTER_INTERFACE(IyColoringManager);

// The repaint after a scheme change.
struct IyColoringInvalidator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{71C9A2E4-0B5D-4F38-A6E1-D2F84B3C9057}");
  virtual void Invalidate() = 0;
};
Y_REGISTER_INTERFACE(IyColoringInvalidator);

// The name of the default scheme.
inline constexpr StringView DefaultSchemeName = u"Tavrix Light";
// Where the active scheme's name is stored.
inline constexpr StringView PreferencesFileName = u"Preferences.xml";
inline constexpr StringView ActiveSchemeXPath = u"/VX:preferences/VX:themes/VX:active";

// A colour text of a scheme as a colour value: the "~" escape decoded, then
// `TextToColor`. Raises EConvertError for a text that does not convert.
TColor SchemeTextToColor(StringView Text);

// The category lookups over a `VX:categories` node (nil: no categories).
Ref<IyColoringManagerCategories> NewColoringManagerCategories(const Ref<IXMLDOMNode>& CategoriesNode);

// The scheme item of a `VX:item` node, read at each call.
Ref<IyColoringManagerItemMarkup> NewLiveColoringItem(const Ref<IXMLDOMNode>& ItemNode);
// A snapshot of Item: its name, texts and colours read once.
Ref<IyColoringManagerItemMarkup> NewCachedColoringItem(const Ref<IyColoringManagerItemMarkup>& Item);

class CyColoringManager final : public CyObject, public virtual IyColoringManager {
 public:
  // Schemes is the registry the names are looked up in.
  explicit CyColoringManager(const Ref<IySchemes>& Schemes);
  void Activate(StringView Name) override;
  void Invalidate(bool Reset) override;
  Ref<IyColoringManagerItemMarkup> ReplaceTransparentColors(const Ref<IyColoringManagerItemMarkup>& Item,
                                                            TColor TransparentColor) override;
  Ref<IyColoringManagerCategories> getCategories() override { return _Categories; }
  bool getDarkMode() override;
  Ref<IyScheme> getScheme() override { return _Scheme; }

 private:
  Ref<IySchemes> _Schemes;
  Ref<IyColoringManagerCategories> _Categories;
  Ref<IyScheme> _Scheme;
};

// The process-wide manager: nil until StartColoringManager.
Ref<IyColoringManager> GetColoringManager();
// Start-up: makes the manager over the program's schemes, registers it as
// the source of the editor colours and activates the scheme named in the
// preferences.
void StartColoringManager();
// Registers Manager as the process-wide one (nil: none) and as the source
// of the editor colours; for the start-up and for tests.
void SetColoringManager(const Ref<IyColoringManager>& Manager);

// The process-wide invalidator, made on first use.
Ref<IyColoringInvalidator> GetColoringInvalidator();
// Replaces the process-wide invalidator (nil: the standard one again); for
// tests that watch the repaint.
void SetColoringInvalidator(const Ref<IyColoringInvalidator>& Invalidator);
