// The UI colour groups: which colours an own control paints with in its
// normal, hot, disabled and selected states, for buttons, notifications and
// explorer-style hot and pressed items.
//
// Every own control carries a colour group. Group A is the program's chrome
// and answers from the theme palette (`ThemePalette`); group B is the
// controls that look like the editor (lists and trees of document content)
// and answers from the scheme's editor colours (`GetEditorColoring`),
// except for buttons, notifications and explorer items, which come from the
// palette in both. The groups hold nothing: every answer is computed at the
// call, so it follows a switch of dark mode or of the colour scheme at once.
#pragma once

#include "System/Color_xT.h"
#include "System/Object_y.h"

enum TyColorGroup : int32_t { colGroupA, colGroupB };

struct IyColorManagerGroup : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2F64C2B5-362C-44B8-A04A-3B65FED2420E}");
  // The normal text colour faded toward the normal background: Factor
  // percent of the text colour.
  virtual TColor FadeForegroundAgainstBackground(Integer Factor) = 0;
  // The same on 255, the text colour weighing 255 − Factor.
  virtual TColor FadeForegroundAgainstBackground255(Integer Factor) = 0;
  virtual TColor getCaretColor() = 0;
  virtual TColor getNotificationErrorBackgroundColor() = 0;
  virtual TColor getNotificationErrorTextColor() = 0;
  virtual TColor getNotificationSuccessBackgroundColor() = 0;
  virtual TColor getNotificationSuccessTextColor() = 0;
  virtual TColor getBtnFaceColor() = 0;
  virtual TColor getBtnHighlightColor() = 0;
  virtual TColor getBtnShadowColor() = 0;
  virtual TColor getBtnTextColor() = 0;
  virtual TColor getGrayTextColor() = 0;
  virtual TColor getWindowFrameColor() = 0;
  virtual TColor getDisabledBackgroundColor() = 0;
  virtual TColor getDisabledTextColor() = 0;
  virtual TColor getHotBackgroundColor() = 0;
  virtual TColor getHotTextColor() = 0;
  virtual TColor getNormalBackgroundColor() = 0;
  virtual TColor getNormalTextColor() = 0;
  virtual TColor getFocusedSelectionBackgroundColor() = 0;
  virtual TColor getFocusedSelectionTextColor() = 0;
  virtual TColor getUnfocusedSelectionBackgroundColor() = 0;
  virtual TColor getUnfocusedSelectionTextColor() = 0;
  virtual TColor getWindowExplorerHotBackgroundColor() = 0;
  virtual TColor getWindowExplorerHotTextColor() = 0;
  virtual TColor getWindowExplorerPressedBackgroundColor() = 0;
  virtual TColor getWindowExplorerPressedTextColor() = 0;
  // The background of drop-down boxes and similar fields.
  virtual TColor getXXXBackgroundColor() = 0;
  // Whether selected items are drawn in the selection's text colour.
  virtual bool getUseSelectionTextColor() = 0;
};
Y_REGISTER_INTERFACE(IyColorManagerGroup);

struct IyColorManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C499153D-FBB0-4C6A-8E94-CFE2E6F54C80}");
  // The group of that value; a value outside the enumeration fails the
  // unit's internal check.
  virtual Ref<IyColorManagerGroup> getGroups(TyColorGroup Group) = 0;
};
Y_REGISTER_INTERFACE(IyColorManager);

// The two groups, `CyColorManagerGroupA` (the chrome, every answer from
// the theme palette) and `CyColorManagerGroupB` (the editor look: states
// from the scheme's editor colours), are made by the manager.
class CyColorManager final : public CyObject, public virtual IyColorManager {
 public:
  CyColorManager();
  Ref<IyColorManagerGroup> getGroups(TyColorGroup Group) override;

 private:
  Ref<IyColorManagerGroup> _Groups[2];  // indexed by TyColorGroup
};

// The process-wide colour manager, made on first use.
Ref<IyColorManager> GetColorManager();
