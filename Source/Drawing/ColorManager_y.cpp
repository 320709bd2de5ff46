/*
 * Turns each colour question into a fresh lookup, either by entry number in the theme palette or
 * through a getter of the scheme's editor colours. The base class holds the answers common to both
 * groups and reaches the normal colours through virtual calls, so its fades use those of the group
 * asked. The manager makes one object per group and hands out the same two each time; callers may
 * keep a group, but a colour they keep does not follow a theme switch.
 */
#include "Drawing/ColorManager_y.h"

#include "Drawing/Colors_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Exceptions_y.h"

// The line named in this unit's assertion text, fixed so that the text
// users report stays the same when the file changes.
constexpr Integer AssertGroupIndex = 99;

static constexpr StringView ColorManagerUnit = u"Source\\Drawing\\ColorManager_y";

namespace {

// The numbers used below are positions in ThemePalette's order, so an entry inserted there would
// shift the colours of those behind it.
TColor Palette(int Entry) { return ThemePalette()[Entry]; }

// What both groups answer alike: the palette's buttons, notifications and
// explorer items, and the two fades over each group's normal colours.
class CyColorManagerGroupBase : public CyObject, public virtual IyColorManagerGroup {
 public:
  TColor FadeForegroundAgainstBackground(Integer Factor) override {
    return BlendColors(getNormalTextColor(), getNormalBackgroundColor(), Factor);
  }
  TColor FadeForegroundAgainstBackground255(Integer Factor) override {
    // Runs opposite to the percent version: Factor 0 leaves the pure text colour and 255 gives the
    // background, while above 0 gives the background and 100 the text colour.
    return BlendColors255(getNormalTextColor(), getNormalBackgroundColor(), 255 - Factor);
  }
  TColor getNotificationErrorBackgroundColor() override { return Palette(35); }
  TColor getNotificationErrorTextColor() override { return Palette(36); }
  TColor getNotificationSuccessBackgroundColor() override { return Palette(37); }
  TColor getNotificationSuccessTextColor() override { return Palette(38); }
  TColor getBtnFaceColor() override { return Palette(0); }
  TColor getBtnHighlightColor() override { return Palette(1); }
  TColor getBtnShadowColor() override { return Palette(2); }
  TColor getBtnTextColor() override { return Palette(3); }
  TColor getGrayTextColor() override { return Palette(4); }
  TColor getWindowFrameColor() override { return Palette(9); }
  TColor getWindowExplorerHotBackgroundColor() override { return Palette(88); }
  TColor getWindowExplorerHotTextColor() override { return Palette(90); }
  TColor getWindowExplorerPressedBackgroundColor() override { return Palette(89); }
  TColor getWindowExplorerPressedTextColor() override { return Palette(91); }
};

// The chrome.
class CyColorManagerGroupA final : public CyColorManagerGroupBase {
 public:
  TColor getCaretColor() override { return Palette(10); }
  // Entry 0 is also the button face and the unfocused selection background, so changing that entry
  // alters all three.
  TColor getDisabledBackgroundColor() override { return Palette(0); }
  TColor getDisabledTextColor() override { return Palette(2); }
  // The focused selection halfway toward the normal background.
  TColor getHotBackgroundColor() override {
    // A channel of 200 in the selection and 100 in the background comes out at about 150.
    return BlendColors(getFocusedSelectionBackgroundColor(), getNormalBackgroundColor(), 50);
  }
  TColor getHotTextColor() override { return getNormalTextColor(); }
  TColor getNormalBackgroundColor() override { return Palette(8); }
  TColor getNormalTextColor() override { return Palette(10); }
  TColor getFocusedSelectionBackgroundColor() override { return Palette(5); }
  TColor getFocusedSelectionTextColor() override { return Palette(6); }
  TColor getUnfocusedSelectionBackgroundColor() override { return Palette(0); }
  TColor getUnfocusedSelectionTextColor() override { return Palette(10); }
  TColor getXXXBackgroundColor() override { return Palette(11); }
  bool getUseSelectionTextColor() override { return true; }
};

// The editor look: each state is an item of the scheme's editor colours,
// asked for at the call so that a rebuilt set answers at once.
class CyColorManagerGroupB final : public CyColorManagerGroupBase {
 public:
  TColor getCaretColor() override { return GetEditorColoring()->getCaretColor(); }
  TColor getDisabledBackgroundColor() override { return Background(&IyEditorColoring::getTextDisabled); }
  TColor getDisabledTextColor() override { return Foreground(&IyEditorColoring::getTextDisabled); }
  TColor getHotBackgroundColor() override { return Background(&IyEditorColoring::getTextHot); }
  TColor getHotTextColor() override { return Foreground(&IyEditorColoring::getTextHot); }
  TColor getNormalBackgroundColor() override { return Background(&IyEditorColoring::getTextNormal); }
  TColor getNormalTextColor() override { return Foreground(&IyEditorColoring::getTextNormal); }
  TColor getFocusedSelectionBackgroundColor() override { return Background(&IyEditorColoring::getSelection); }
  TColor getFocusedSelectionTextColor() override { return Foreground(&IyEditorColoring::getSelection); }
  TColor getUnfocusedSelectionBackgroundColor() override {
    return Background(&IyEditorColoring::getSelectionUnfocused);
  }
  TColor getUnfocusedSelectionTextColor() override { return Foreground(&IyEditorColoring::getSelectionUnfocused); }
  TColor getXXXBackgroundColor() override { return getNormalBackgroundColor(); }
  // Selected items here are not drawn in the selection's text colour, though
  // getFocusedSelectionTextColor still answers one.
  bool getUseSelectionTextColor() override { return false; }

 private:
  using TyItemGetter = Ref<IyColoringManagerItemMarkup> (IyEditorColoring::*)();
  // Takes the getter and not the item, so that the editor colours are fetched at each call. The
  // temporary reference lives until the end of the full expression, which keeps the plain pointer
  // from get() valid during the call; nothing is kept afterwards.
  static TColor Background(TyItemGetter Get) { return (GetEditorColoring().get()->*Get)()->getBackgroundColor(); }
  static TColor Foreground(TyItemGetter Get) { return (GetEditorColoring().get()->*Get)()->getForegroundColor(); }
};

}  // namespace

CyColorManager::CyColorManager() {
  // The enumeration value is the array index. A third group needs a larger array, an object made
  // here and a wider check in getGroups.
  _Groups[colGroupA] = New<CyColorManagerGroupA>();
  _Groups[colGroupB] = New<CyColorManagerGroupB>();
}

Ref<IyColorManagerGroup> CyColorManager::getGroups(TyColorGroup Group) {
  // The enumeration has int32_t beneath it, so a cast can produce a value such as 2, which would
  // index past the array.
  yAssert(Group == colGroupA || Group == colGroupB, ColorManagerUnit, AssertGroupIndex);
  return _Groups[Group];
}

Ref<IyColorManager> GetColorManager() {
  // Built once, even when several threads make the first call together.
  static const Ref<IyColorManager> Manager = New<CyColorManager>();
  return Manager;
}
