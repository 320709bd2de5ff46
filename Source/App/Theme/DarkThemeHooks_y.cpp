#include "App/Theme/DarkThemeHooks_y.h"

#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/String_y.h"

#include <unordered_map>

namespace {

// Both constants use the 0x00BBGGRR layout, so 0x0000FF is red, not blue. Green answers for system
// colours without a palette entry, red for task dialog parts without one.
constexpr TColor ThemeMarkerGreen = 0x00FF00;
constexpr COLORREF ThemeMarkerRed = 0x0000FF;

COLORREF HookedSysColor(int Index) { return static_cast<COLORREF>(ThemeSysColor(Index)); }

COLORREF PaletteColor(int Entry) { return static_cast<COLORREF>(ThemePalette()[static_cast<size_t>(Entry)]); }

// Fills the whole rectangle and ignores any clip the caller was given. The brush is made and
// deleted per call, so no GDI object outlives it.
HRESULT FillPart(HDC DC, const TRect* Rect, COLORREF Color) {
  if (!DC || !Rect) return E_INVALIDARG;
  HBRUSH Brush = CreateSolidBrush(Color);
  FillRect(DC, Rect, Brush);
  DeleteObject(Brush);
  return S_OK;
}

// The five functions of one class set.
struct TyThemeClassSet {
  // The types come from TyThemeFunctionHooks, so a replacement whose signature differs from the
  // hook's does not compile.
  decltype(TyThemeFunctionHooks::DrawThemeBackground) DrawThemeBackground;
  decltype(TyThemeFunctionHooks::DrawThemeBackgroundEx) DrawThemeBackgroundEx;
  decltype(TyThemeFunctionHooks::DrawThemeText) DrawThemeText;
  decltype(TyThemeFunctionHooks::DrawThemeTextEx) DrawThemeTextEx;
  decltype(TyThemeFunctionHooks::GetThemeColor) GetThemeColor;
};

// The four No functions draw nothing but answer S_OK, so the caller takes the part as drawn.
HRESULT NoBackground(HTHEME, HDC, int, int, const TRect*, const TRect*) { return S_OK; }
HRESULT NoBackgroundEx(HTHEME, HDC, int, int, const TRect*, const TDTBGOpts*) { return S_OK; }
HRESULT NoText(HTHEME, HDC, int, int, const Char*, int, DWORD, DWORD, const TRect*) { return S_OK; }
HRESULT NoTextEx(HTHEME, HDC, int, int, const Char*, int, DWORD, TRect*, const TDTTOpts*) { return S_OK; }

// Just the normal state is painted flat; other states, such as hot or pressed, still come from the
// renderer.
HRESULT HeaderBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TRect* Clip) {
  if (Part == HP_HEADERITEM && State == HIS_NORMAL) return FillPart(DC, Rect, PaletteColor(0));
  return SystemDrawThemeBackground(Theme, DC, Part, State, Rect, Clip);
}

HRESULT TaskDialogBackgroundEx(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TDTBGOpts* Options) {
  switch (Part) {
    case 1:
    case 8:
      return FillPart(DC, Rect, PaletteColor(0));
    case 2:
    case 4:
    case 6:
    case 12:
    case 14:
    case 15:
    case 18:
      return FillPart(DC, Rect, ThemeMarkerRed);
    case 13:
    case 17:
      return SystemDrawThemeBackgroundEx(Theme, DC, Part, State, Rect, Options);
    // A part not listed stays unpainted yet reports success, so whatever lies beneath it remains
    // visible.
    default:
      return S_OK;
  }
}

HRESULT TaskDialogColor(HTHEME Theme, int Part, int State, int PropId, COLORREF* Color) {
  // Part 1 is passed on before the null test, so a null Color reaches the renderer in that case
  // and gives E_INVALIDARG for the other parts.
  if (Part == 1) return SystemGetThemeColor(Theme, Part, State, PropId, Color);
  if (!Color) return E_INVALIDARG;
  *Color = Part == 4 ? PaletteColor(10) : ThemeMarkerRed;
  return S_OK;
}

// Unlike TaskDialogColor this never asks the renderer: part 1 gets the red marker too.
HRESULT TaskDialogStyleColor(HTHEME, int Part, int, int, COLORREF* Color) {
  if (!Color) return E_INVALIDARG;
  *Color = Part == 4 ? PaletteColor(10) : ThemeMarkerRed;
  return S_OK;
}

HRESULT TrackBarBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TRect* Clip) {
  if (Part == TKP_TRACK) return FillPart(DC, Rect, PaletteColor(0));
  return SystemDrawThemeBackground(Theme, DC, Part, State, Rect, Clip);
}

HRESULT TrackBarColor(HTHEME, int, int, int, COLORREF* Color) {
  if (!Color) return E_INVALIDARG;
  *Color = PaletteColor(10);
  return S_OK;
}

// The initialisers follow the field order of TyThemeClassSet. A System function as an entry keeps
// the normal drawing for that call: header text vanishes through DrawThemeText but is still drawn
// through DrawThemeTextEx.
const TyThemeClassSet HeaderSet{HeaderBackground, SystemDrawThemeBackgroundEx, NoText, SystemDrawThemeTextEx,
                                SystemGetThemeColor};
const TyThemeClassSet TaskDialogSet{NoBackground, TaskDialogBackgroundEx, NoText, NoTextEx, TaskDialogColor};
const TyThemeClassSet TaskDialogStyleSet{NoBackground, NoBackgroundEx, NoText, NoTextEx, TaskDialogStyleColor};
const TyThemeClassSet TrackBarSet{TrackBarBackground, NoBackgroundEx, NoText, NoTextEx, TrackBarColor};

// The five tables by theme handle (main thread, as the themes).
struct TyThemeTables {
  std::unordered_map<HTHEME, decltype(TyThemeClassSet::DrawThemeBackground)> DrawThemeBackground;
  std::unordered_map<HTHEME, decltype(TyThemeClassSet::DrawThemeBackgroundEx)> DrawThemeBackgroundEx;
  std::unordered_map<HTHEME, decltype(TyThemeClassSet::DrawThemeText)> DrawThemeText;
  std::unordered_map<HTHEME, decltype(TyThemeClassSet::DrawThemeTextEx)> DrawThemeTextEx;
  std::unordered_map<HTHEME, decltype(TyThemeClassSet::GetThemeColor)> GetThemeColor;
};

TyThemeTables& ThemeTables() {
  static TyThemeTables Tables;
  return Tables;
}

// True for the bare class or for one with a prefix before "::". For "DARKMODE_ITEMSVIEW::HEADER"
// (26 characters) and "HEADER" (6), the two characters at 26 - 6 - 2 = 18 are "::", so it matches.
// "::HEADER" fails, since 8 > 8 is false: the prefix must not be empty.
bool IsClassList(StringView List, StringView Class) {
  if (List == Class) return true;
  return List.size() > Class.size() + 2 && List.ends_with(Class) &&
         List.substr(List.size() - Class.size() - 2, 2) == u"::";
}

// The comparison is case-sensitive, so the list must be in upper case, as MapThemeClassList
// returns it.
const TyThemeClassSet* ClassSetOf(StringView ClassList) {
  if (IsClassList(ClassList, u"HEADER")) return &HeaderSet;
  if (IsClassList(ClassList, u"TASKDIALOG")) return &TaskDialogSet;
  if (IsClassList(ClassList, u"TASKDIALOGSTYLE")) return &TaskDialogStyleSet;
  if (IsClassList(ClassList, u"TRACKBAR")) return &TrackBarSet;
  return nullptr;
}

// The replacements in the stand-in: the handle's entry, else the renderer.
template <typename TyTable, typename TySystem, typename... TyArgs>
HRESULT Dispatch(TyTable& Table, TySystem System, HTHEME Theme, TyArgs... Args) {
  // A lookup with find adds no entry for an unknown handle, which operator[] would do, leaving a
  // null function to be called next time.
  const auto It = Table.find(Theme);
  return It != Table.end() ? It->second(Theme, Args...) : System(Theme, Args...);
}

HRESULT HookedBackground(HTHEME T, HDC DC, int Part, int State, const TRect* Rect, const TRect* Clip) {
  return Dispatch(ThemeTables().DrawThemeBackground, SystemDrawThemeBackground, T, DC, Part, State, Rect, Clip);
}
HRESULT HookedBackgroundEx(HTHEME T, HDC DC, int Part, int State, const TRect* Rect, const TDTBGOpts* Options) {
  return Dispatch(ThemeTables().DrawThemeBackgroundEx, SystemDrawThemeBackgroundEx, T, DC, Part, State, Rect, Options);
}
HRESULT HookedText(HTHEME T, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags, DWORD Flags2,
                   const TRect* Rect) {
  return Dispatch(ThemeTables().DrawThemeText, SystemDrawThemeText, T, DC, Part, State, Text, Count, Flags, Flags2,
                  Rect);
}
HRESULT HookedTextEx(HTHEME T, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags, TRect* Rect,
                     const TDTTOpts* Options) {
  return Dispatch(ThemeTables().DrawThemeTextEx, SystemDrawThemeTextEx, T, DC, Part, State, Text, Count, Flags, Rect,
                  Options);
}
HRESULT HookedColor(HTHEME T, int Part, int State, int PropId, COLORREF* Color) {
  return Dispatch(ThemeTables().GetThemeColor, SystemGetThemeColor, T, Part, State, PropId, Color);
}

}  // namespace

void RegisterThemeHandleHooks(StringView ClassList, HTHEME Theme) {
  TyThemeTables& T = ThemeTables();
  // Old entries go first, even when no set follows: a handle value may come back for another class
  // list and would otherwise keep the former class's functions. A handle is thus in all five
  // tables or in none.
  T.DrawThemeBackground.erase(Theme);
  T.DrawThemeBackgroundEx.erase(Theme);
  T.DrawThemeText.erase(Theme);
  T.DrawThemeTextEx.erase(Theme);
  T.GetThemeColor.erase(Theme);
  const TyThemeClassSet* Set = ClassSetOf(ClassList);
  if (!Set) return;
  T.DrawThemeBackground[Theme] = Set->DrawThemeBackground;
  T.DrawThemeBackgroundEx[Theme] = Set->DrawThemeBackgroundEx;
  T.DrawThemeText[Theme] = Set->DrawThemeText;
  T.DrawThemeTextEx[Theme] = Set->DrawThemeTextEx;
  T.GetThemeColor[Theme] = Set->GetThemeColor;
}

String MapThemeClassList(StringView ClassList) {
  const String Upper = yString::ToUpper(ClassList);
  // Outside dark mode the list changes in case only. In dark mode the exact lists below get a
  // prefixed class; the prefixed header still matches HeaderSet through IsClassList.
  if (!GetThemeDarkMode()) return Upper;
  if (Upper == u"BUTTON" || Upper == u"BUTTON-CANCEL;BUTTON" || Upper == u"BUTTON-OK;BUTTON")
    return u"DARKMODE_EXPLORER::BUTTON";
  if (Upper == u"HEADER") return u"DARKMODE_ITEMSVIEW::HEADER";
  return Upper;
}

TColor ThemeSysColor(int Index) {
  // The palette entry of each system colour; -1 for an index the program
  // does not theme, -2 for one that names no colour.
  static constexpr int Entries[31] = {-1, -1, -1, -1, -1, 8,  9,  -1, 10, -1, -1, -1, -1, 5,  6, 0,
                                      2,  4,  3,  -1, 1,  -1, -1, -1, -1, -2, 7,  -1, -1, -1, -1};
  if (Index < 0 || Index > 30) return 0;
  // Index 8 (window text) gives palette entry 10 and index 15 (button face) entry 0, the same two
  // entries the part painters use. Index 4 gives the green marker, index 25 gives 0.
  const int Entry = Entries[Index];
  if (Entry == -2) return 0;
  if (Entry == -1) return ThemeMarkerGreen;
  return ThemePalette()[static_cast<size_t>(Entry)];
}

void InstallThemeHooks() {
  SetSysColorHook(HookedSysColor);
  SetThemeClassListHook(MapThemeClassList);
  TyThemeFunctionHooks Hooks;
  Hooks.DrawThemeBackground = HookedBackground;
  Hooks.DrawThemeBackgroundEx = HookedBackgroundEx;
  Hooks.DrawThemeText = HookedText;
  Hooks.DrawThemeTextEx = HookedTextEx;
  Hooks.GetThemeColor = HookedColor;
  // This callback is what fills the tables; without it Dispatch would send every call to the
  // renderer.
  Hooks.Opened = RegisterThemeHandleHooks;
  SetThemeFunctionHooks(Hooks);
}

void RemoveThemeHooks() noexcept {
  SetSysColorHook(nullptr);
  SetThemeClassListHook(nullptr);
  SetThemeFunctionHooks(TyThemeFunctionHooks());
  // The tables are static and outlive the hooks, so they are emptied here; otherwise a later
  // InstallThemeHooks would start with entries for old handles.
  TyThemeTables& T = ThemeTables();
  T.DrawThemeBackground.clear();
  T.DrawThemeBackgroundEx.clear();
  T.DrawThemeText.clear();
  T.DrawThemeTextEx.clear();
  T.GetThemeColor.clear();
}
