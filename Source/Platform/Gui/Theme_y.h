// Theme elements and system colours, drawn by an own table-driven renderer.
//
// A theme is opened for a class list (";"-separated names, the first known
// one wins): "BUTTON", "EDIT", "COMBOBOX", "MENU", "TREEVIEW", "LISTVIEW",
// "SCROLLBAR", "WINDOW", "HEADER", "TASKDIALOG", "TASKDIALOGSTYLE",
// "TRACKBAR", each optionally with a sub-application prefix
// ("EXPLORER::TREEVIEW"). A prefix beginning with "DARKMODE"
// ("DARKMODE_EXPLORER::BUTTON", "DARKMODE_CFD::EDIT", "DARKMODE::MENU")
// opens the class's dark recipes. Each recipe (class, part, state) fills,
// frames and draws a glyph through the device context, with fixed metrics
// at 96 DPI, so the recording target sees it like any drawing.
//
// System colours are the platform's light defaults unless overridden.
//
// Theme: `OpenThemeData` resolves a class list to a class and light or dark
// recipes; a recipe fills, frames and draws its glyph through the DC, so the
// recording target logs it. The program's hooks stand where the platform's
// functions are redirected: the system-colour hook, the class-list hook (before
// the list is resolved) and `SetThemeFunctionHooks` (each of
// `DrawThemeBackground`, `DrawThemeBackgroundEx`, `DrawThemeText`,
// `DrawThemeTextEx`, `GetThemeColor` goes to the hook when set, which calls the
// renderer's own `System…` function where it wants it; `Opened` learns every
// handle opened).
#pragma once

#include "Platform/Gui/Gdi_y.h"

struct TyTheme;
using HTHEME = TyTheme*;

// Parts and states of the recipes (the platform's numbering).
constexpr int BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, BP_GROUPBOX = 4;
constexpr int PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5;
constexpr int CBS_UNCHECKEDNORMAL = 1, CBS_CHECKEDNORMAL = 5, CBS_MIXEDNORMAL = 9;  // +1 hot, +2 pressed, +3 disabled
constexpr int RBS_UNCHECKEDNORMAL = 1, RBS_CHECKEDNORMAL = 5;                       // +1 hot, +2 pressed, +3 disabled
constexpr int GBS_NORMAL = 1, GBS_DISABLED = 2;
constexpr int EP_EDITTEXT = 1, EP_BACKGROUND = 3, EP_EDITBORDER_NOSCROLL = 6;
constexpr int ETS_NORMAL = 1, ETS_HOT = 2, ETS_SELECTED = 3, ETS_DISABLED = 4, ETS_FOCUSED = 5, ETS_READONLY = 6;
constexpr int CP_DROPDOWNBUTTON = 1, CP_BORDER = 4, CP_READONLY = 5, CP_DROPDOWNBUTTONRIGHT = 6;
constexpr int CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_PRESSED = 3, CBXS_DISABLED = 4;
constexpr int MENU_BARBACKGROUND = 7, MENU_BARITEM = 8, MENU_POPUPBACKGROUND = 9, MENU_POPUPBORDERS = 10,
              MENU_POPUPCHECK = 11, MENU_POPUPCHECKBACKGROUND = 12, MENU_POPUPGUTTER = 13, MENU_POPUPITEM = 14,
              MENU_POPUPSEPARATOR = 15, MENU_POPUPSUBMENU = 16;
constexpr int MPI_NORMAL = 1, MPI_HOT = 2, MPI_DISABLED = 3, MPI_DISABLEDHOT = 4;
constexpr int MBI_NORMAL = 1, MBI_HOT = 2, MBI_PUSHED = 3;
constexpr int TVP_TREEITEM = 1, TVP_GLYPH = 2, TVP_HOTGLYPH = 4;
constexpr int TREIS_NORMAL = 1, TREIS_HOT = 2, TREIS_SELECTED = 3, TREIS_DISABLED = 4, TREIS_SELECTEDNOTFOCUS = 5,
              TREIS_HOTSELECTED = 6;
constexpr int GLPS_CLOSED = 1, GLPS_OPENED = 2;
constexpr int LVP_LISTITEM = 1;
constexpr int SBP_ARROWBTN = 1, SBP_THUMBBTNHORZ = 2, SBP_THUMBBTNVERT = 3, SBP_LOWERTRACKHORZ = 4,
              SBP_UPPERTRACKHORZ = 5, SBP_LOWERTRACKVERT = 6, SBP_UPPERTRACKVERT = 7, SBP_SIZEBOX = 10;
constexpr int ABS_UPNORMAL = 1, ABS_DOWNNORMAL = 5, ABS_LEFTNORMAL = 9,
              ABS_RIGHTNORMAL = 13;  // +1 hot, +2 pressed, +3 disabled
constexpr int SCRBS_NORMAL = 1, SCRBS_HOT = 2, SCRBS_PRESSED = 3, SCRBS_DISABLED = 4;
constexpr int WP_CAPTION = 1, WP_MINBUTTON = 15, WP_MAXBUTTON = 17, WP_CLOSEBUTTON = 18;
constexpr int CBS_NORMAL = 1, CBS_HOT = 2, CBS_PUSHED = 3, CBS_DISABLED = 4;
constexpr int HP_HEADERITEM = 1;
constexpr int HIS_NORMAL = 1, HIS_HOT = 2, HIS_PRESSED = 3;
constexpr int TDLG_PRIMARYPANEL = 1, TDLG_MAININSTRUCTIONPANE = 2, TDLG_MAINICON = 3, TDLG_CONTENTPANE = 4,
              TDLG_SECONDARYPANEL = 8, TDLG_EXPANDOBUTTON = 13, TDLG_FOOTNOTESEPARATOR = 17;
constexpr int TKP_TRACK = 1, TKP_THUMB = 3, TKP_TICS = 9;
constexpr int TRS_NORMAL = 1;
constexpr int TUS_NORMAL = 1, TUS_HOT = 2, TUS_PRESSED = 3, TUS_FOCUSED = 4, TUS_DISABLED = 5;
constexpr int TSS_NORMAL = 1;

// Properties.
// TMT_COLOR: the colour of the part's marks (a track bar's tics).
constexpr int TMT_COLOR = 204, TMT_BORDERCOLOR = 3801, TMT_FILLCOLOR = 3802, TMT_TEXTCOLOR = 3803,
              TMT_CONTENTMARGINS = 3602;
constexpr int TMT_CAPTIONFONT = 801, TMT_SMALLCAPTIONFONT = 802, TMT_MENUFONT = 803, TMT_STATUSFONT = 804,
              TMT_MSGBOXFONT = 805, TMT_ICONTITLEFONT = 806;
enum TThemeSize { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };
constexpr HRESULT E_PROP_ID_UNSUPPORTED = static_cast<HRESULT>(0x80070490u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// Text flags of the theme's text output (single line).
constexpr DWORD DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8, DT_SINGLELINE = 0x20,
                DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800;
constexpr DWORD DTT_TEXTCOLOR = 1;
struct TDTTOpts {
  DWORD dwFlags = 0;
  COLORREF crText = 0;
};
// Options of DrawThemeBackgroundEx: DTBG_CLIPRECT clips to rcClip.
constexpr DWORD DTBG_CLIPRECT = 1;
struct TDTBGOpts {
  DWORD dwFlags = 0;
  TRect rcClip;
};
struct TMargins {
  Integer cxLeftWidth = 0, cxRightWidth = 0, cyTopHeight = 0, cyBottomHeight = 0;
};

// Nil when no class of the list is known. SetWindowTheme's sub-application
// name of the window is tried first (as "<name>::<class>").
HTHEME OpenThemeData(HWND Window, StringView ClassList);
HRESULT CloseThemeData(HTHEME Theme);
HRESULT SetWindowTheme(HWND Window, const Char* SubAppName, const Char* SubIdList);
// The class a theme resolved to ("BUTTON" …) and whether it is dark.
String ThemeClassName(HTHEME Theme);
bool ThemeIsDark(HTHEME Theme);

HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TRect* Clip);
HRESULT DrawThemeBackgroundEx(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TDTBGOpts* Options);
HRESULT DrawThemeParentBackground(HWND Window, HDC DC, const TRect* Rect);
HRESULT DrawThemeText(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags, DWORD Flags2,
                      const TRect* Rect);
HRESULT DrawThemeTextEx(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags,
                        TRect* Rect, const TDTTOpts* Options);
HRESULT GetThemeTextExtent(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags,
                           const TRect* Bounding, TRect* Extent);
HRESULT GetThemeBackgroundContentRect(HTHEME Theme, HDC DC, int Part, int State, const TRect* Bounding, TRect* Content);
HRESULT GetThemeColor(HTHEME Theme, int Part, int State, int PropId, COLORREF* Color);
HRESULT GetThemePartSize(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, TThemeSize Size, TSize* Result);
HRESULT GetThemeMargins(HTHEME Theme, HDC DC, int Part, int State, int PropId, const TRect* Rect, TMargins* Margins);
HRESULT GetThemeSysFont(HTHEME Theme, int FontId, TLogFont* Font);
COLORREF GetThemeSysColor(HTHEME Theme, int ColorId);
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME Theme, int Part, int State);

// The program's replacements of the five drawing and colour functions for
// single theme handles (the dark-theme hooks). A member that is set is
// called in place of the function of the same name, with its arguments;
// the renderer's own function stays reachable as System… below. Opened
// learns every theme handle OpenThemeData answers, with the class list
// opened (after the class-list hook). Main thread only, as the themes.
struct TyThemeFunctionHooks {
  HRESULT (*DrawThemeBackground)(HTHEME, HDC, int Part, int State, const TRect* Rect, const TRect* Clip) = nullptr;
  HRESULT(*DrawThemeBackgroundEx)
  (HTHEME, HDC, int Part, int State, const TRect* Rect, const TDTBGOpts* Options) = nullptr;
  HRESULT(*DrawThemeText)
  (HTHEME, HDC, int Part, int State, const Char* Text, int Count, DWORD Flags, DWORD Flags2,
   const TRect* Rect) = nullptr;
  HRESULT(*DrawThemeTextEx)
  (HTHEME, HDC, int Part, int State, const Char* Text, int Count, DWORD Flags, TRect* Rect,
   const TDTTOpts* Options) = nullptr;
  HRESULT (*GetThemeColor)(HTHEME, int Part, int State, int PropId, COLORREF* Color) = nullptr;
  void (*Opened)(StringView ClassList, HTHEME Theme) = nullptr;
};
// Answers the hooks set before; an empty set restores the renderer's own.
TyThemeFunctionHooks SetThemeFunctionHooks(const TyThemeFunctionHooks& Hooks) noexcept;
HRESULT SystemDrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TRect* Clip);
HRESULT SystemDrawThemeBackgroundEx(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect,
                                    const TDTBGOpts* Options);
HRESULT SystemDrawThemeText(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags,
                            DWORD Flags2, const TRect* Rect);
HRESULT SystemDrawThemeTextEx(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags,
                              TRect* Rect, const TDTTOpts* Options);
HRESULT SystemGetThemeColor(HTHEME Theme, int Part, int State, int PropId, COLORREF* Color);

// System colours (COLOR_… indexes 0 to 30).
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
              COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
              COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
              COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
              COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
              COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24, COLOR_HOTLIGHT = 26,
              COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28, COLOR_MENUHILIGHT = 29,
              COLOR_MENUBAR = 30;
// 0 for an index outside 0…30. With a system-colour hook every index of
// 0…30 is answered by the hook.
DWORD GetSysColor(int Index);
// The program's answer for the system colours (the dark-theme hooks: the
// theme palette); nil restores the defaults and overrides. Answers the hook
// set before. Called for 0…30 only.
using TySysColorHook = COLORREF (*)(int Index);
TySysColorHook SetSysColorHook(TySysColorHook Hook) noexcept;
// The class list OpenThemeData opens in place of the one asked for (the
// dark-theme hooks: the dark classes while dark); nil for none. Answers the
// hook set before.
using TyThemeClassListHook = String (*)(StringView ClassList);
TyThemeClassListHook SetThemeClassListHook(TyThemeClassListHook Hook) noexcept;
// Overrides one system colour (the dark-mode hooks); Clear restores the
// defaults.
void SetSysColorOverride(int Index, COLORREF Color);
void ClearSysColorOverrides();
