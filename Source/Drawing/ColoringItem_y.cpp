/*
 * Makes fixed colour items through a single factory; the other two functions only decide which
 * colours to pass to it.
 */
#include "Drawing/ColoringItem_y.h"

Ref<IyColoringManagerItemMarkup> NewFixedColoringItem(StringView Name, TColor Background, TColor Foreground) {
  return New<CyColoringManagerItemMarkupFixed>(Name, Background, Foreground);
}

Ref<IyColoringManagerItemMarkup> ReplaceTransparentColors(const Ref<IyColoringManagerItemMarkup>& Item,
                                                          TColor TransparentColor) {
  // Applied to each colour separately: with a transparent background and black text, only the
  // background becomes TransparentColor.
  auto Replaced = [TransparentColor](TColor C) { return C == NoneColorValue ? TransparentColor : C; };
  return NewFixedColoringItem(Item->getName(), Replaced(Item->getBackgroundColor()),
                              Replaced(Item->getForegroundColor()));
}

Ref<IyColoringManagerItemMarkup> NewMissingColoringItem(StringView Name) {
  return NewFixedColoringItem(Name, MissingItemBackground, MissingItemForeground);
}
