// A colouring manager that only tells the look (light or dark), for the
// window layer's tests that need the theme but no colour scheme.
#pragma once

#include "Coloring/ColoringManager_y.h"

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
