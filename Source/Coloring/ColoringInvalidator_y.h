// The repaint after a colour scheme was activated or reloaded
// (`GetColoringInvalidator()->Invalidate()`, ColoringManager_y.h), in this
// order:
// 1. drop the cached colour sets: the editor colours, then the DTD, grammar,
//    JSON, both XML and the XPath categories;
// 2. read the rebuilt editor colours' normal text item and recolour with its
//    background (a transparent one as the system window colour) and text
//    colour: the theme renderer follows the scheme's dark mode, then every
//    form, in the order the forms were made, gives each control of colour
//    group B (depth first: a control, then its children) that background as
//    its colour and the text colour as its font colour, and is redrawn whole
//    (invalidate, erase, all children, frame);
// 3. the focused window loses the focus and gets it back with redrawing held
//    meanwhile, so that it recreates its caret in the new colours, and is
//    redrawn whole;
// 4. the image-list colours are updated through the registered updater.
//
// A control takes part in step 2 when it implements `IColorGroupControl`.
// Main thread only.
#pragma once

#include <functional>

#include "Drawing/ColorManager_y.h"

class TWinControl;

// What the own control set tells of a control's colours.
class IColorGroupControl {
 public:
  virtual ~IColorGroupControl() = default;
  virtual TyColorGroup getColorGroup() = 0;
};

// Step 2 on its own: the dark-mode switch and the recolouring of the forms.
void UpdateBackgroundColorsAndTextColors(TColor BackgroundColor, TColor TextColor);
// Step 3 on its own.
void UpdateCaretColors();
// Step 4: calls the registered updater of the image lists, if any.
void UpdateImageListColors();
// Registers the image-list manager's recolouring (empty: none).
void SetImageListColorsUpdater(std::function<void()> Updater);
