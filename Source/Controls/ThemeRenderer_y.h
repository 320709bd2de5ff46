// The theme renderer: theme drawing of the chrome in the light or the dark
// look of the active colour scheme.
//
// The look is dark while the scheme's "Editor" "Text" background is dark
// (the colouring manager's `getDarkMode`, which the colouring layer hands
// in through `SetThemeDarkModeSource`: the controls stand below it). The renderer keeps that flag,
// set when it is made, and publishes it as the theme palette's flag
// (`SetThemeDarkMode`), so `ThemePalette` answers the edition of the look.
//
// - `OpenTheme` swaps a class list that is exactly one of "BUTTON",
//   "COMBOBOX", "EDIT", "EXPLORER::TREEVIEW" and "MENU" (case included) for
//   its dark-mode class while the look is dark; every other list, and every
//   list in the light look, opens as given. A list the platform does not
//   know raises QuillException.
// - `SetWindowTheme` swaps a sub-application name of exactly "EXPLORER" for
//   "DARKMODE_EXPLORER" in the dark look.
// - `GetDetails` answers the theme part and state of a standard element and
//   state from the renderer's own tables.
// - `UpdateDarkMode` follows a change of the scheme's darkness: when the
//   flag changes it posts WM_THEMECHANGED to every form and every window
//   below it, and widens each form by one pixel and narrows it again so that
//   it lays out and repaints whole. Without a change it does nothing. (The
//   caption colours of the desktop's window manager have no counterpart on
//   this platform.)
//
// Theme-data operations pass the handle and the details' part and state to
// the platform; a failed result raises QuillException with its code.
// Main thread only.
#pragma once

#include <functional>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Object_y.h"

struct IyThemeRendererThemeDetails : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8E1D4C27-B3A5-4F60-9D72-15C8E0A3F4B9}");
  virtual Integer getPart() = 0;
  virtual Integer getState() = 0;
};
Y_REGISTER_INTERFACE(IyThemeRendererThemeDetails);

struct IyThemeRendererThemeData : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3F6B92A1-7C0E-4D58-A1B4-E29D60C7F835}");
  using Details = Ref<IyThemeRendererThemeDetails>;
  virtual void DrawThemeBackground(HDC DC, const Details& ThemeDetails, const TRect& Rect, const TRect* pClipRect) = 0;
  virtual void DrawThemeParentBackground(HWND Wnd, HDC DC, const TRect* pRect) = 0;
  virtual void DrawThemeText(HDC DC, const Details& ThemeDetails, StringView Text, Integer CharCount, DWORD TextFlags,
                             DWORD TextFlags2, const TRect& Rect) = 0;
  virtual void DrawThemeTextEx(HDC DC, const Details& ThemeDetails, StringView Text, Integer CharCount, DWORD TextFlags,
                               TRect& Rect, const TDTTOpts& Opts) = 0;
  virtual void GetThemeBackgroundContentRect(HDC DC, const Details& ThemeDetails, const TRect& pBoundingRect,
                                             TRect& pContentRect) = 0;
  virtual void GetThemeColor(const Details& ThemeDetails, Integer PropId, COLORREF& Color) = 0;
  virtual void GetThemeMargins(HDC DC, const Details& ThemeDetails, Integer PropId, const TRect* pRect,
                               TMargins& Margins) = 0;
  virtual void GetThemePartSize(HDC DC, const Details& ThemeDetails, const TRect* pRect, TThemeSize ThemeSize,
                                TSize& Size) = 0;
  virtual void GetThemeSysFont(Integer FontId, TLogFont& LogFont) = 0;
  virtual void GetThemeTextExtent(HDC DC, const Details& ThemeDetails, StringView Text, Integer CharCount,
                                  DWORD TextFlags, const TRect* pBoundingRect, TRect& ExtentRect) = 0;
  virtual bool IsThemeBackgroundPartiallyTransparent(const Details& ThemeDetails) = 0;
  // The class the platform opened ("BUTTON" …) and whether it is dark.
  virtual String getClassName() = 0;
  virtual bool getIsDark() = 0;
};
Y_REGISTER_INTERFACE(IyThemeRendererThemeData);

// The standard elements and states that GetDetails answers.
enum TThemedButton {
  tbPushButtonNormal,
  tbPushButtonHot,
  tbPushButtonPressed,
  tbPushButtonDisabled,
  tbPushButtonDefaulted,
  tbRadioButtonUncheckedNormal,
  tbRadioButtonUncheckedHot,
  tbRadioButtonUncheckedPressed,
  tbRadioButtonUncheckedDisabled,
  tbRadioButtonCheckedNormal,
  tbRadioButtonCheckedHot,
  tbRadioButtonCheckedPressed,
  tbRadioButtonCheckedDisabled,
  tbCheckBoxUncheckedNormal,
  tbCheckBoxUncheckedHot,
  tbCheckBoxUncheckedPressed,
  tbCheckBoxUncheckedDisabled,
  tbCheckBoxCheckedNormal,
  tbCheckBoxCheckedHot,
  tbCheckBoxCheckedPressed,
  tbCheckBoxCheckedDisabled,
  tbCheckBoxMixedNormal,
  tbGroupBoxNormal,
  tbGroupBoxDisabled
};
enum TThemedComboBox {
  tcDropDownButtonNormal,
  tcDropDownButtonHot,
  tcDropDownButtonPressed,
  tcDropDownButtonDisabled,
  tcBorderNormal,
  tcBorderHot,
  tcBorderFocused,
  tcBorderDisabled,
  tcReadOnlyNormal,
  tcReadOnlyHot,
  tcReadOnlyPressed,
  tcReadOnlyDisabled,
  tcDropDownButtonRightNormal,
  tcDropDownButtonRightHot,
  tcDropDownButtonRightDisabled
};
enum TThemedEdit {
  teEditTextNormal,
  teEditTextHot,
  teEditTextSelected,
  teEditTextDisabled,
  teEditTextFocused,
  teEditTextReadOnly,
  teBackgroundNormal,
  teEditBorderNoScrollNormal,
  teEditBorderNoScrollFocused,
  teEditBorderNoScrollDisabled
};
enum TThemedListView { tlListItemNormal, tlListItemHot, tlListItemSelected, tlListItemDisabled };
enum TThemedMenu {
  tmMenuBarBackgroundActive,
  tmMenuBarItemNormal,
  tmMenuBarItemHot,
  tmMenuBarItemPushed,
  tmPopupBackground,
  tmPopupBorders,
  tmPopupCheckNormal,
  tmPopupCheckBackgroundNormal,
  tmPopupGutter,
  tmPopupItemNormal,
  tmPopupItemHot,
  tmPopupItemDisabled,
  tmPopupItemDisabledHot,
  tmPopupSeparator,
  tmPopupSubMenuNormal,
  tmPopupCheckDisabled,
  tmPopupCheckBackgroundDisabled,
  tmPopupSubMenuDisabled
};
enum TThemedTreeView {
  ttItemNormal,
  ttItemHot,
  ttItemSelected,
  ttItemDisabled,
  ttItemSelectedNotFocus,
  ttItemHotSelected,
  ttGlyphClosed,
  ttGlyphOpened,
  ttHotGlyphClosed,
  ttHotGlyphOpened
};
enum TThemedWindow {
  twCaptionActive,
  twMinButtonNormal,
  twMaxButtonNormal,
  twCloseButtonNormal,
  twCloseButtonHot,
  twCloseButtonPushed,
  twCloseButtonDisabled
};

struct IyThemeRenderer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D4A7E1F0-52B8-4C3D-8E96-0B7F2C15A6E3}");
  virtual Ref<IyThemeRendererThemeData> OpenTheme(HWND Wnd, StringView ClassList) = 0;
  virtual void SetWindowTheme(HWND Wnd, StringView SubAppName, const Char* SubIdList) = 0;
  virtual Ref<IyThemeRendererThemeDetails> GetDetails(TThemedButton Element) = 0;
  virtual Ref<IyThemeRendererThemeDetails> GetDetails(TThemedComboBox Element) = 0;
  virtual Ref<IyThemeRendererThemeDetails> GetDetails(TThemedEdit Element) = 0;
  virtual Ref<IyThemeRendererThemeDetails> GetDetails(TThemedListView Element) = 0;
  virtual Ref<IyThemeRendererThemeDetails> GetDetails(TThemedMenu Element) = 0;
  virtual Ref<IyThemeRendererThemeDetails> GetDetails(TThemedTreeView Element) = 0;
  virtual Ref<IyThemeRendererThemeDetails> GetDetails(TThemedWindow Element) = 0;
  // The theme's system colour ColorId (class "WINDOW" of the first form).
  virtual COLORREF GetThemeSysColor(Integer ColorId) = 0;
  virtual void UpdateDarkMode() = 0;
  virtual bool getDarkMode() = 0;
};
Y_REGISTER_INTERFACE(IyThemeRenderer);

// The class list OpenTheme opens for ClassList in the given look, and the
// sub-application name SetWindowTheme passes on.
String DarkModeClassList(StringView ClassList, bool DarkMode);
String DarkModeSubAppName(StringView SubAppName, bool DarkMode);

// The process-wide renderer, made on first use (its flag from the dark-mode
// source, light without one).
Ref<IyThemeRenderer> GetThemeRenderer();
// Drops the renderer (shut-down, tests); the look stays as it was.
void ReleaseThemeRenderer();
// Where the renderer asks whether the look is dark, when it is made and on
// UpdateDarkMode; nullptr: light. SetColoringManager sets it.
void SetThemeDarkModeSource(std::function<bool()> Source);
