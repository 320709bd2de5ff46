// A colouring manager that only tells the look (light or dark), for the
// window layer's tests that need the theme but no colour scheme, and an
// editor colouring source of the same kind for tests that paint edit
// controls under it (the manager itself has no scheme to read the editor
// colours from).
#pragma once

#include "Coloring/ColoringManager_y.h"
#include "Drawing/ColoringItem_y.h"
#include "Drawing/EditorColoring_y.h"

class TyLookOnlyColoringManager final : public CyObject, public virtual IyColoringManager {
 public:
  explicit TyLookOnlyColoringManager(bool IsDark = false) : Dark(IsDark) {}
  void Activate(StringView) override {}
  void Invalidate(bool) override {}
  Ref<IyColoringManagerItemMarkup> ReplaceTransparentColors(const Ref<IyColoringManagerItemMarkup>& Item,
                                                            TColor) override {
    return Item;
  }
  Ref<IyColoringManagerCategories> getCategories() override { return nullptr; }
  bool getDarkMode() override { return Dark; }
  Ref<IyScheme> getScheme() override { return nullptr; }
  bool Dark;
};

// The editor's text and selection in the manager's look; every other item
// missing. Call ResetEditorColoring after a switch of the look.
class TyLookOnlyEditorColoringSource final : public CyObject, public virtual IyEditorColoringSource {
 public:
  explicit TyLookOnlyEditorColoringSource(Ref<TyLookOnlyColoringManager> Manager) : _Manager(std::move(Manager)) {}
  Ref<IyColoringManagerItemMarkup> getEditorItem(StringView Name) override {
    const bool Dark = _Manager->Dark;
    if (Name == EditorItemName(eiText))
      return NewFixedColoringItem(Name, Dark ? 0x1E1E1E : 0xFFFFFF, Dark ? 0xE6E6E6 : 0x000000);
    if (Name == EditorItemName(eiSelection)) return NewFixedColoringItem(Name, Dark ? 0x784F26 : 0xD77800, 0xFFFFFF);
    return nullptr;
  }

 private:
  Ref<TyLookOnlyColoringManager> _Manager;
};
