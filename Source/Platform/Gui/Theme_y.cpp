// The table-driven theme renderer and the system-colour table.
#include "Platform/Gui/Theme_y.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "Platform/Gui/GdiInternal_y.h"

namespace {

// Marks a colour as absent in a look. It has to lie outside the 24-bit colour range, because 0 in
// the table below is real black: a text of 0 is drawn black, a fill of None is not drawn.
constexpr COLORREF None = CLR_INVALID;
// Lets the table use the usual red-first notation although a COLORREF keeps red in its low byte.
// It relies on RGB using just the low byte of each argument, so the shifts need no masks:
// Hex(0x0078D7) passes 0x00, 0x78 and 0xD7 and gives 0xD77800.
constexpr COLORREF Hex(uint32_t RRGGBB) { return RGB(RRGGBB >> 16, RRGGBB >> 8, RRGGBB); }

// The shapes DrawGlyph can paint. The kind sets the shape alone: the colour comes from the look,
// and a look whose Glyph is None paints no shape whatever kind its recipe names.
enum class TyGlyphKind {
  None,
  Check,
  Dot,
  Dash,
  ArrowUp,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  ChevronRight,
  ChevronDown,
  Cross,
  Minimize,
  Maximize,
  Grip,
  Separator
};

// The colours of one part in one palette. The table fills it by position, so the order fill,
// border, text, glyph must not change. Each member left out stays None.
struct TyLook {
  // None leaves what is already on the canvas; IsThemeBackgroundPartiallyTransparent then answers
  // true.
  COLORREF Fill = None;
  COLORREF Border = None;
  // None makes TextColourOf choose a fallback; 0 is black and is used as it stands, in the dark
  // look too.
  COLORREF Text = None;
  // Also the answer to TMT_COLOR, so a row may give it without a glyph kind just to publish a
  // colour, as the track bar's tics do.
  COLORREF Glyph = None;
};

// One recipe: class, part, state (0: every state not listed), the light and
// the dark look, the glyph, the content inset and the true size.
struct TyRecipe {
  // Must be written in upper case: OpenThemeData folds the asked name to upper case and the
  // comparison is exact.
  const char16_t* Class;
  int Part;
  int State;
  TyLook Light;
  TyLook Dark;
  TyGlyphKind Glyph = TyGlyphKind::None;
  // Pixels kept free on each of the four sides; the content rectangle and the content margins both
  // come from it, so the two agree.
  int Inset = 0;
  // In pixels; 0 means the part has no size of its own in that direction and stretches to the
  // rectangle it is drawn in.
  int Width = 0, Height = 0;
};

using G = TyGlyphKind;

// The single source of the renderer's colours, sizes and supported parts. A class can be opened as
// soon as one row names it. Each part listed has a row with state 0, so a known part never fails
// for an odd state: a push button in a state without its own row gets the look with the blue
// 0x0078D7 border. Keep such a row when adding a part, and do not repeat a class, part and state,
// as the first match hides the later one.
const TyRecipe Recipes[] = {
    // Buttons.
    {u"BUTTON",
     BP_PUSHBUTTON,
     PBS_NORMAL,
     {Hex(0xE1E1E1), Hex(0xADADAD), 0, None},
     {Hex(0x333333), Hex(0x9B9B9B), Hex(0xFFFFFF), None},
     G::None,
     3},
    {u"BUTTON",
     BP_PUSHBUTTON,
     PBS_HOT,
     {Hex(0xE5F1FB), Hex(0x0078D7), 0, None},
     {Hex(0x454545), Hex(0xC8C8C8), Hex(0xFFFFFF), None},
     G::None,
     3},
    {u"BUTTON",
     BP_PUSHBUTTON,
     PBS_PRESSED,
     {Hex(0xCCE4F7), Hex(0x005499), 0, None},
     {Hex(0x666666), Hex(0xC8C8C8), Hex(0xFFFFFF), None},
     G::None,
     3},
    {u"BUTTON",
     BP_PUSHBUTTON,
     PBS_DISABLED,
     {Hex(0xCCCCCC), Hex(0xBFBFBF), Hex(0x838383), None},
     {Hex(0x2B2B2B), Hex(0x464646), Hex(0x6D6D6D), None},
     G::None,
     3},
    {u"BUTTON",
     BP_PUSHBUTTON,
     0,
     {Hex(0xE1E1E1), Hex(0x0078D7), 0, None},
     {Hex(0x333333), Hex(0x0078D7), Hex(0xFFFFFF), None},
     G::None,
     3},
    {u"BUTTON",
     BP_CHECKBOX,
     1,
     {Hex(0xFFFFFF), Hex(0x333333), 0, None},
     {Hex(0x202020), Hex(0xC8C8C8), Hex(0xFFFFFF), None},
     G::None,
     0,
     13,
     13},
    {u"BUTTON",
     BP_CHECKBOX,
     2,
     {Hex(0xFFFFFF), Hex(0x0078D7), 0, None},
     {Hex(0x202020), Hex(0xFFFFFF), Hex(0xFFFFFF), None},
     G::None,
     0,
     13,
     13},
    {u"BUTTON",
     BP_CHECKBOX,
     3,
     {Hex(0xCCE4F7), Hex(0x005499), 0, None},
     {Hex(0x404040), Hex(0xFFFFFF), Hex(0xFFFFFF), None},
     G::None,
     0,
     13,
     13},
    {u"BUTTON",
     BP_CHECKBOX,
     4,
     {Hex(0xFFFFFF), Hex(0xCCCCCC), Hex(0x838383), None},
     {Hex(0x202020), Hex(0x464646), Hex(0x6D6D6D), None},
     G::None,
     0,
     13,
     13},
    {u"BUTTON",
     BP_CHECKBOX,
     5,
     {Hex(0xFFFFFF), Hex(0x333333), 0, Hex(0x000000)},
     {Hex(0x202020), Hex(0xC8C8C8), Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Check,
     0,
     13,
     13},
    {u"BUTTON",
     BP_CHECKBOX,
     6,
     {Hex(0xFFFFFF), Hex(0x0078D7), 0, Hex(0x0078D7)},
     {Hex(0x202020), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Check,
     0,
     13,
     13},
    {u"BUTTON",
     BP_CHECKBOX,
     7,
     {Hex(0xCCE4F7), Hex(0x005499), 0, Hex(0x005499)},
     {Hex(0x404040), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Check,
     0,
     13,
     13},
    {u"BUTTON",
     BP_CHECKBOX,
     8,
     {Hex(0xFFFFFF), Hex(0xCCCCCC), Hex(0x838383), Hex(0xCCCCCC)},
     {Hex(0x202020), Hex(0x464646), Hex(0x6D6D6D), Hex(0x464646)},
     G::Check,
     0,
     13,
     13},
    {u"BUTTON",
     BP_CHECKBOX,
     0,
     {Hex(0xFFFFFF), Hex(0x333333), 0, Hex(0x333333)},
     {Hex(0x202020), Hex(0xC8C8C8), Hex(0xFFFFFF), Hex(0xC8C8C8)},
     G::Dash,
     0,
     13,
     13},
    {u"BUTTON",
     BP_RADIOBUTTON,
     2,
     {Hex(0xFFFFFF), Hex(0x0078D7), 0, None},
     {Hex(0x202020), Hex(0xFFFFFF), Hex(0xFFFFFF), None},
     G::None,
     0,
     13,
     13},
    {u"BUTTON",
     BP_RADIOBUTTON,
     3,
     {Hex(0xCCE4F7), Hex(0x005499), 0, None},
     {Hex(0x404040), Hex(0xFFFFFF), Hex(0xFFFFFF), None},
     G::None,
     0,
     13,
     13},
    {u"BUTTON",
     BP_RADIOBUTTON,
     4,
     {Hex(0xFFFFFF), Hex(0xCCCCCC), Hex(0x838383), None},
     {Hex(0x202020), Hex(0x464646), Hex(0x6D6D6D), None},
     G::None,
     0,
     13,
     13},
    {u"BUTTON",
     BP_RADIOBUTTON,
     5,
     {Hex(0xFFFFFF), Hex(0x333333), 0, Hex(0x333333)},
     {Hex(0x202020), Hex(0xC8C8C8), Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Dot,
     0,
     13,
     13},
    {u"BUTTON",
     BP_RADIOBUTTON,
     6,
     {Hex(0xFFFFFF), Hex(0x0078D7), 0, Hex(0x0078D7)},
     {Hex(0x202020), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Dot,
     0,
     13,
     13},
    {u"BUTTON",
     BP_RADIOBUTTON,
     7,
     {Hex(0xCCE4F7), Hex(0x005499), 0, Hex(0x005499)},
     {Hex(0x404040), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Dot,
     0,
     13,
     13},
    {u"BUTTON",
     BP_RADIOBUTTON,
     8,
     {Hex(0xFFFFFF), Hex(0xCCCCCC), Hex(0x838383), Hex(0xCCCCCC)},
     {Hex(0x202020), Hex(0x464646), Hex(0x6D6D6D), Hex(0x464646)},
     G::Dot,
     0,
     13,
     13},
    {u"BUTTON",
     BP_RADIOBUTTON,
     0,
     {Hex(0xFFFFFF), Hex(0x333333), 0, None},
     {Hex(0x202020), Hex(0xC8C8C8), Hex(0xFFFFFF), None},
     G::None,
     0,
     13,
     13},
    {u"BUTTON",
     BP_GROUPBOX,
     GBS_DISABLED,
     {None, Hex(0xDCDCDC), Hex(0x838383), None},
     {None, Hex(0x3A3A3A), Hex(0x6D6D6D), None},
     G::None,
     8},
    {u"BUTTON", BP_GROUPBOX, 0, {None, Hex(0xDCDCDC), 0, None}, {None, Hex(0x464646), Hex(0xFFFFFF), None}, G::None, 8},
    // Edits.
    {u"EDIT",
     EP_EDITTEXT,
     ETS_HOT,
     {Hex(0xFFFFFF), Hex(0x171717), 0, None},
     {Hex(0x191919), Hex(0xC8C8C8), Hex(0xFFFFFF), None},
     G::None,
     2},
    {u"EDIT",
     EP_EDITTEXT,
     ETS_FOCUSED,
     {Hex(0xFFFFFF), Hex(0x0078D7), 0, None},
     {Hex(0x191919), Hex(0x0078D7), Hex(0xFFFFFF), None},
     G::None,
     2},
    {u"EDIT",
     EP_EDITTEXT,
     ETS_DISABLED,
     {Hex(0xF0F0F0), Hex(0xCCCCCC), Hex(0x6D6D6D), None},
     {Hex(0x2B2B2B), Hex(0x464646), Hex(0x6D6D6D), None},
     G::None,
     2},
    {u"EDIT",
     EP_EDITTEXT,
     ETS_READONLY,
     {Hex(0xF0F0F0), Hex(0x7A7A7A), 0, None},
     {Hex(0x2B2B2B), Hex(0x5A5A5A), Hex(0xFFFFFF), None},
     G::None,
     2},
    {u"EDIT",
     EP_EDITTEXT,
     0,
     {Hex(0xFFFFFF), Hex(0x7A7A7A), 0, None},
     {Hex(0x191919), Hex(0x5A5A5A), Hex(0xFFFFFF), None},
     G::None,
     2},
    {u"EDIT", EP_BACKGROUND, 0, {Hex(0xFFFFFF), None, 0, None}, {Hex(0x191919), None, Hex(0xFFFFFF), None}},
    {u"EDIT",
     EP_EDITBORDER_NOSCROLL,
     0,
     {None, Hex(0x7A7A7A), 0, None},
     {None, Hex(0x5A5A5A), Hex(0xFFFFFF), None},
     G::None,
     1},
    // Combo boxes.
    {u"COMBOBOX",
     CP_DROPDOWNBUTTON,
     CBXS_DISABLED,
     {None, None, 0, Hex(0xBFBFBF)},
     {None, None, Hex(0x6D6D6D), Hex(0x6D6D6D)},
     G::ArrowDown,
     0,
     17,
     20},
    {u"COMBOBOX",
     CP_DROPDOWNBUTTON,
     0,
     {None, None, 0, Hex(0x606060)},
     {None, None, Hex(0xFFFFFF), Hex(0xC8C8C8)},
     G::ArrowDown,
     0,
     17,
     20},
    {u"COMBOBOX",
     CP_DROPDOWNBUTTON,
     CBXS_HOT,
     {Hex(0xE5F1FB), None, 0, Hex(0x0078D7)},
     {Hex(0x454545), None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::ArrowDown,
     0,
     17,
     20},
    {u"COMBOBOX",
     CP_DROPDOWNBUTTON,
     CBXS_PRESSED,
     {Hex(0xCCE4F7), None, 0, Hex(0x005499)},
     {Hex(0x666666), None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::ArrowDown,
     0,
     17,
     20},
    {u"COMBOBOX",
     CP_DROPDOWNBUTTONRIGHT,
     CBXS_DISABLED,
     {None, None, 0, Hex(0xBFBFBF)},
     {None, None, Hex(0x6D6D6D), Hex(0x6D6D6D)},
     G::ArrowDown,
     0,
     17,
     20},
    {u"COMBOBOX",
     CP_DROPDOWNBUTTONRIGHT,
     0,
     {None, None, 0, Hex(0x606060)},
     {None, None, Hex(0xFFFFFF), Hex(0xC8C8C8)},
     G::ArrowDown,
     0,
     17,
     20},
    {u"COMBOBOX",
     CP_BORDER,
     CBXS_HOT,
     {Hex(0xFFFFFF), Hex(0x171717), 0, None},
     {Hex(0x191919), Hex(0xC8C8C8), Hex(0xFFFFFF), None},
     G::None,
     1},
    {u"COMBOBOX",
     CP_BORDER,
     3,
     {Hex(0xFFFFFF), Hex(0x0078D7), 0, None},
     {Hex(0x191919), Hex(0x0078D7), Hex(0xFFFFFF), None},
     G::None,
     1},
    {u"COMBOBOX",
     CP_BORDER,
     CBXS_DISABLED,
     {Hex(0xF0F0F0), Hex(0xCCCCCC), Hex(0x6D6D6D), None},
     {Hex(0x2B2B2B), Hex(0x464646), Hex(0x6D6D6D), None},
     G::None,
     1},
    {u"COMBOBOX",
     CP_BORDER,
     0,
     {Hex(0xFFFFFF), Hex(0x7A7A7A), 0, None},
     {Hex(0x191919), Hex(0x5A5A5A), Hex(0xFFFFFF), None},
     G::None,
     1},
    {u"COMBOBOX",
     CP_READONLY,
     CBXS_HOT,
     {Hex(0xE5F1FB), Hex(0x0078D7), 0, None},
     {Hex(0x454545), Hex(0xC8C8C8), Hex(0xFFFFFF), None},
     G::None,
     3},
    {u"COMBOBOX",
     CP_READONLY,
     CBXS_PRESSED,
     {Hex(0xCCE4F7), Hex(0x005499), 0, None},
     {Hex(0x666666), Hex(0xC8C8C8), Hex(0xFFFFFF), None},
     G::None,
     3},
    {u"COMBOBOX",
     CP_READONLY,
     CBXS_DISABLED,
     {Hex(0xCCCCCC), Hex(0xBFBFBF), Hex(0x838383), None},
     {Hex(0x2B2B2B), Hex(0x464646), Hex(0x6D6D6D), None},
     G::None,
     3},
    {u"COMBOBOX",
     CP_READONLY,
     0,
     {Hex(0xE1E1E1), Hex(0xADADAD), 0, None},
     {Hex(0x333333), Hex(0x9B9B9B), Hex(0xFFFFFF), None},
     G::None,
     3},
    // Menus.
    {u"MENU", MENU_BARBACKGROUND, 0, {Hex(0xFFFFFF), None, 0, None}, {Hex(0x202020), None, Hex(0xFFFFFF), None}},
    {u"MENU",
     MENU_BARITEM,
     MBI_HOT,
     {Hex(0xE5F3FF), Hex(0xCCE8FF), 0, None},
     {Hex(0x353535), None, Hex(0xFFFFFF), None},
     G::None,
     0},
    {u"MENU",
     MENU_BARITEM,
     MBI_PUSHED,
     {Hex(0xCCE8FF), Hex(0x99D1FF), 0, None},
     {Hex(0x4D4D4D), None, Hex(0xFFFFFF), None},
     G::None,
     0},
    {u"MENU", MENU_BARITEM, 0, {None, None, 0, None}, {None, None, Hex(0xFFFFFF), None}},
    {u"MENU", MENU_POPUPBACKGROUND, 0, {Hex(0xF2F2F2), None, 0, None}, {Hex(0x2B2B2B), None, Hex(0xFFFFFF), None}},
    {u"MENU",
     MENU_POPUPBORDERS,
     0,
     {None, Hex(0xCCCCCC), 0, None},
     {None, Hex(0x464646), Hex(0xFFFFFF), None},
     G::None,
     3},
    {u"MENU",
     MENU_POPUPCHECK,
     0,
     {None, None, 0, Hex(0x000000)},
     {None, None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Check,
     0,
     16,
     16},
    {u"MENU",
     MENU_POPUPCHECKBACKGROUND,
     0,
     {Hex(0x90C8F6), None, 0, None},
     {Hex(0x4D4D4D), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     22,
     22},
    {u"MENU",
     MENU_POPUPGUTTER,
     0,
     {Hex(0xF2F2F2), None, 0, None},
     {Hex(0x2B2B2B), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     3,
     3},
    {u"MENU", MENU_POPUPITEM, MPI_HOT, {Hex(0x91C9F7), None, 0, None}, {Hex(0x414141), None, Hex(0xFFFFFF), None}},
    {u"MENU", MENU_POPUPITEM, MPI_DISABLED, {None, None, Hex(0x6D6D6D), None}, {None, None, Hex(0x6D6D6D), None}},
    {u"MENU",
     MENU_POPUPITEM,
     MPI_DISABLEDHOT,
     {Hex(0xE6E6E6), None, Hex(0x6D6D6D), None},
     {Hex(0x353535), None, Hex(0x6D6D6D), None}},
    {u"MENU", MENU_POPUPITEM, 0, {None, None, 0, None}, {None, None, Hex(0xFFFFFF), None}},
    {u"MENU",
     MENU_POPUPSEPARATOR,
     0,
     {None, None, 0, Hex(0xD7D7D7)},
     {None, None, Hex(0xFFFFFF), Hex(0x5A5A5A)},
     G::Separator,
     0,
     1,
     6},
    {u"MENU",
     MENU_POPUPSUBMENU,
     0,
     {None, None, 0, Hex(0x333333)},
     {None, None, Hex(0xFFFFFF), Hex(0xC8C8C8)},
     G::ChevronRight,
     0,
     9,
     9},
    // Trees and lists.
    {u"TREEVIEW",
     TVP_TREEITEM,
     TREIS_HOT,
     {Hex(0xE5F3FF), Hex(0xE5F3FF), 0, None},
     {Hex(0x2A2D2E), Hex(0x2A2D2E), Hex(0xFFFFFF), None}},
    {u"TREEVIEW",
     TVP_TREEITEM,
     TREIS_SELECTED,
     {Hex(0xCCE8FF), Hex(0x99D1FF), 0, None},
     {Hex(0x094771), Hex(0x0078D7), Hex(0xFFFFFF), None}},
    {u"TREEVIEW",
     TVP_TREEITEM,
     TREIS_HOTSELECTED,
     {Hex(0xCCE8FF), Hex(0x99D1FF), 0, None},
     {Hex(0x0E5A8A), Hex(0x0078D7), Hex(0xFFFFFF), None}},
    {u"TREEVIEW",
     TVP_TREEITEM,
     TREIS_SELECTEDNOTFOCUS,
     {Hex(0xD9D9D9), Hex(0xD9D9D9), 0, None},
     {Hex(0x37373D), Hex(0x37373D), Hex(0xFFFFFF), None}},
    {u"TREEVIEW", TVP_TREEITEM, 0, {None, None, 0, None}, {None, None, Hex(0xFFFFFF), None}},
    {u"TREEVIEW",
     TVP_GLYPH,
     GLPS_OPENED,
     {None, None, 0, Hex(0x404040)},
     {None, None, Hex(0xFFFFFF), Hex(0xC8C8C8)},
     G::ChevronDown,
     0,
     16,
     16},
    {u"TREEVIEW",
     TVP_GLYPH,
     0,
     {None, None, 0, Hex(0xA6A6A6)},
     {None, None, Hex(0xFFFFFF), Hex(0x9B9B9B)},
     G::ChevronRight,
     0,
     16,
     16},
    {u"TREEVIEW",
     TVP_HOTGLYPH,
     GLPS_OPENED,
     {None, None, 0, Hex(0x1C97EA)},
     {None, None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::ChevronDown,
     0,
     16,
     16},
    {u"TREEVIEW",
     TVP_HOTGLYPH,
     0,
     {None, None, 0, Hex(0x1C97EA)},
     {None, None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::ChevronRight,
     0,
     16,
     16},
    {u"LISTVIEW",
     LVP_LISTITEM,
     TREIS_HOT,
     {Hex(0xE5F3FF), Hex(0xE5F3FF), 0, None},
     {Hex(0x2A2D2E), Hex(0x2A2D2E), Hex(0xFFFFFF), None}},
    {u"LISTVIEW",
     LVP_LISTITEM,
     TREIS_SELECTED,
     {Hex(0xCCE8FF), Hex(0x99D1FF), 0, None},
     {Hex(0x094771), Hex(0x0078D7), Hex(0xFFFFFF), None}},
    {u"LISTVIEW",
     LVP_LISTITEM,
     TREIS_SELECTEDNOTFOCUS,
     {Hex(0xD9D9D9), Hex(0xD9D9D9), 0, None},
     {Hex(0x37373D), Hex(0x37373D), Hex(0xFFFFFF), None}},
    {u"LISTVIEW", LVP_LISTITEM, 0, {None, None, 0, None}, {None, None, Hex(0xFFFFFF), None}},
    // Scroll bars.
    {u"SCROLLBAR",
     SBP_THUMBBTNHORZ,
     SCRBS_HOT,
     {Hex(0xA6A6A6), None, 0, None},
     {Hex(0x9E9E9E), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     8,
     17},
    {u"SCROLLBAR",
     SBP_THUMBBTNHORZ,
     SCRBS_PRESSED,
     {Hex(0x606060), None, 0, None},
     {Hex(0xEFEBEF), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     8,
     17},
    {u"SCROLLBAR",
     SBP_THUMBBTNHORZ,
     0,
     {Hex(0xCDCDCD), None, 0, None},
     {Hex(0x4D4D4D), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     8,
     17},
    {u"SCROLLBAR",
     SBP_THUMBBTNVERT,
     SCRBS_HOT,
     {Hex(0xA6A6A6), None, 0, None},
     {Hex(0x9E9E9E), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     17,
     8},
    {u"SCROLLBAR",
     SBP_THUMBBTNVERT,
     SCRBS_PRESSED,
     {Hex(0x606060), None, 0, None},
     {Hex(0xEFEBEF), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     17,
     8},
    {u"SCROLLBAR",
     SBP_THUMBBTNVERT,
     0,
     {Hex(0xCDCDCD), None, 0, None},
     {Hex(0x4D4D4D), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     17,
     8},
    {u"SCROLLBAR", SBP_LOWERTRACKHORZ, 0, {Hex(0xF0F0F0), None, 0, None}, {Hex(0x171717), None, Hex(0xFFFFFF), None}},
    {u"SCROLLBAR", SBP_UPPERTRACKHORZ, 0, {Hex(0xF0F0F0), None, 0, None}, {Hex(0x171717), None, Hex(0xFFFFFF), None}},
    {u"SCROLLBAR", SBP_LOWERTRACKVERT, 0, {Hex(0xF0F0F0), None, 0, None}, {Hex(0x171717), None, Hex(0xFFFFFF), None}},
    {u"SCROLLBAR", SBP_UPPERTRACKVERT, 0, {Hex(0xF0F0F0), None, 0, None}, {Hex(0x171717), None, Hex(0xFFFFFF), None}},
    {u"SCROLLBAR",
     SBP_SIZEBOX,
     0,
     {Hex(0xF0F0F0), None, 0, Hex(0x808080)},
     {Hex(0x171717), None, Hex(0xFFFFFF), Hex(0x9B9B9B)},
     G::Grip,
     0,
     17,
     17},
    // Arrow buttons: the glyph follows the state group (see ArrowGlyph).
    {u"SCROLLBAR",
     SBP_ARROWBTN,
     0,
     {Hex(0xF0F0F0), None, 0, Hex(0x606060)},
     {Hex(0x171717), None, Hex(0xFFFFFF), Hex(0x9B9B9B)},
     G::ArrowUp,
     0,
     17,
     17},
    // Windows.
    {u"WINDOW",
     WP_CAPTION,
     0,
     {Hex(0xFFFFFF), None, 0, None},
     {Hex(0x202020), None, Hex(0xFFFFFF), None},
     G::None,
     0,
     0,
     30},
    {u"WINDOW",
     WP_CLOSEBUTTON,
     CBS_HOT,
     {Hex(0xE81123), None, 0, Hex(0xFFFFFF)},
     {Hex(0xE81123), None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Cross,
     0,
     46,
     29},
    {u"WINDOW",
     WP_CLOSEBUTTON,
     CBS_PUSHED,
     {Hex(0xF1707A), None, 0, Hex(0xFFFFFF)},
     {Hex(0xF1707A), None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Cross,
     0,
     46,
     29},
    {u"WINDOW",
     WP_CLOSEBUTTON,
     0,
     {None, None, 0, Hex(0x000000)},
     {None, None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Cross,
     0,
     46,
     29},
    {u"WINDOW",
     WP_MINBUTTON,
     0,
     {None, None, 0, Hex(0x000000)},
     {None, None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Minimize,
     0,
     46,
     29},
    {u"WINDOW",
     WP_MAXBUTTON,
     0,
     {None, None, 0, Hex(0x000000)},
     {None, None, Hex(0xFFFFFF), Hex(0xFFFFFF)},
     G::Maximize,
     0,
     46,
     29},
    // Column headers: the item by state (its text in the look's text colour).
    {u"HEADER",
     HP_HEADERITEM,
     HIS_NORMAL,
     {Hex(0xFFFFFF), Hex(0xE5E5E5), 0, None},
     {Hex(0x191919), Hex(0x636363), Hex(0xFFFFFF), None}},
    {u"HEADER",
     HP_HEADERITEM,
     HIS_HOT,
     {Hex(0xD9EBF9), Hex(0xBCDCF4), 0, None},
     {Hex(0x434343), Hex(0x636363), Hex(0xFFFFFF), None}},
    {u"HEADER",
     HP_HEADERITEM,
     0,
     {Hex(0xBCDCF4), Hex(0x569DE5), 0, None},
     {Hex(0x545454), Hex(0x636363), Hex(0xFFFFFF), None}},
    // Task dialogs: the white primary panel above the grey secondary panel
    // with the buttons; the main instruction in blue, the content in black.
    {u"TASKDIALOG", TDLG_PRIMARYPANEL, 0, {Hex(0xFFFFFF), None, 0, None}, {Hex(0x202020), None, Hex(0xFFFFFF), None}},
    {u"TASKDIALOG", TDLG_MAININSTRUCTIONPANE, 0, {None, None, Hex(0x003399), None}, {None, None, Hex(0x99CCFF), None}},
    {u"TASKDIALOG", TDLG_CONTENTPANE, 0, {None, None, 0, None}, {None, None, Hex(0xFFFFFF), None}},
    {u"TASKDIALOG",
     TDLG_SECONDARYPANEL,
     0,
     {Hex(0xF0F0F0), Hex(0xDFDFDF), 0, None},
     {Hex(0x2B2B2B), Hex(0x3F3F3F), Hex(0xFFFFFF), None}},
    {u"TASKDIALOGSTYLE", TDLG_CONTENTPANE, 0, {None, None, 0, None}, {None, None, Hex(0xFFFFFF), None}},
    // Track bars: the channel, the thumb by state, the tics' colour.
    {u"TRACKBAR", TKP_TRACK, 0, {Hex(0xE7EAEA), Hex(0xD6D6D6), 0, None}, {Hex(0x3C3C3C), Hex(0x5A5A5A), 0, None}},
    {u"TRACKBAR",
     TKP_THUMB,
     TUS_NORMAL,
     {Hex(0x007AD9), None, 0, None},
     {Hex(0x4CC2FF), None, 0, None},
     G::None,
     0,
     11,
     21},
    {u"TRACKBAR",
     TKP_THUMB,
     TUS_HOT,
     {Hex(0x171717), None, 0, None},
     {Hex(0xFFFFFF), None, 0, None},
     G::None,
     0,
     11,
     21},
    {u"TRACKBAR",
     TKP_THUMB,
     TUS_PRESSED,
     {Hex(0xCCCCCC), None, 0, None},
     {Hex(0x9A9A9A), None, 0, None},
     G::None,
     0,
     11,
     21},
    {u"TRACKBAR",
     TKP_THUMB,
     TUS_DISABLED,
     {Hex(0xCCCCCC), None, 0, None},
     {Hex(0x5A5A5A), None, 0, None},
     G::None,
     0,
     11,
     21},
    {u"TRACKBAR", TKP_THUMB, 0, {Hex(0x007AD9), None, 0, None}, {Hex(0x4CC2FF), None, 0, None}, G::None, 0, 11, 21},
    {u"TRACKBAR", TKP_TICS, 0, {None, None, 0, Hex(0xC4C4C4)}, {None, None, 0, Hex(0x7A7A7A)}},
};

// Finds the row for a state in one pass. An exact state returns at once, while a state 0 row is
// only remembered, so the order of rows within a part does not matter: the drop-down button's
// state 0 row stands before its hot row, yet CBXS_HOT still gets the hot one. Answers nil when the
// class has no such part.
const TyRecipe* FindRecipe(const String& Class, int Part, int State) {
  const TyRecipe* Fallback = nullptr;
  for (const TyRecipe& R : Recipes) {
    // Part numbers are unique only within a class, so both must match. The integer test comes
    // first and spares the string comparison when it fails.
    if (R.Part != Part || Class != R.Class) continue;
    if (R.State == State) return &R;
    if (R.State == 0 && !Fallback) Fallback = &R;
  }
  return Fallback;
}

// Expects the name already in upper case and without a prefix, as OpenThemeData prepares it.
bool KnownClass(const String& Class) {
  return std::any_of(std::begin(Recipes), std::end(Recipes), [&](const TyRecipe& R) { return Class == R.Class; });
}

// Folds the letters a to z only and leaves other characters alone, so the result does not depend
// on the locale. That is enough for the class names and the DARKMODE prefix it is compared with.
String Upper(StringView S) {
  String U(S);
  for (Char& C : U)
    if (C >= u'a' && C <= u'z') C = static_cast<Char>(C - 32);
  return U;
}

// Removes spaces only, not tabs or line ends. For a text of nothing but spaces the first loop runs
// to the end, the second does not start, and the result is empty.
String Trim(StringView S) {
  size_t A = 0, B = S.size();
  while (A < B && S[A] == u' ') ++A;
  while (B > A && S[B - 1] == u' ') --B;
  return String(S.substr(A, B - A));
}

}  // namespace

// What an HTHEME points to. Class and palette are settled when the handle is opened, and the
// window is not kept, so a later SetWindowTheme does not change an open handle: it must be closed
// and opened again.
struct TyTheme {
  // The upper-case class name without its prefix, exactly as the recipe table spells it.
  String Class;
  // Selects the dark look of each recipe for as long as the handle lives.
  bool Dark = false;
};

// Sub-application names given to windows by SetWindowTheme.
static std::map<HWND, String>& WindowThemes() {
  // Created on the first call, so a caller running during static initialisation still finds a
  // constructed map.
  static std::map<HWND, String> Names;
  return Names;
}

// Remembers a name that OpenThemeData later uses as the prefix of class names that bring none. Nil
// or an empty name removes the entry. The last parameter is ignored, and nothing is redrawn: the
// change shows once the window's themes are opened again.
HRESULT SetWindowTheme(HWND Window, const Char* SubAppName, const Char*) {
  if (!Window) return E_INVALIDARG;
  if (SubAppName && *SubAppName) WindowThemes()[Window] = Upper(SubAppName);
  else WindowThemes().erase(Window);
  return S_OK;
}

// The dark-theme hooks of the program (SetSysColorHook, SetThemeClassListHook).
static std::atomic<TySysColorHook> ThemeSysColorHookSlot{nullptr};
// Atomic, so a hook can be exchanged while another thread opens a theme. Readers load it once into
// a local, so the pointer they test is the one they call.
static std::atomic<TyThemeClassListHook> ThemeClassListHookSlot{nullptr};
// Each member is tested on its own before use; an empty one lets the built-in System function do
// the work, so a program can replace just some of them.
static TyThemeFunctionHooks ThemeFunctionHooks;

// Replaces the whole set, not single members, and answers the former set so that the caller can
// put it back. A hook that wants the standard result must call the System variant of its function:
// the plain one would enter the same hook again.
TyThemeFunctionHooks SetThemeFunctionHooks(const TyThemeFunctionHooks& Hooks) noexcept {
  return std::exchange(ThemeFunctionHooks, Hooks);
}

// Walks the list, separated by semicolons, and opens the first class the table knows. For
// "DarkMode_Explorer::Button" the prefix becomes "DARKMODE_EXPLORER", the name "BUTTON", and the
// handle is dark. Answers nil when no entry is known. The caller owns the handle and gives it back
// through CloseThemeData.
HTHEME OpenThemeData(HWND Window, StringView AskedClassList) {
  // Holds the hook's answer for the whole call, because ClassList is only a view into it.
  String Mapped;
  StringView ClassList = AskedClassList;
  // The hook sees the list as asked, before it is split or folded to upper case, and its answer
  // replaces the list entirely.
  if (const TyThemeClassListHook Hook = ThemeClassListHookSlot.load()) ClassList = Mapped = Hook(AskedClassList);
  String SubApp;
  // Without a window there is no stored name, so only a prefix in the list itself can make the
  // theme dark.
  if (Window) {
    auto It = WindowThemes().find(Window);
    if (It != WindowThemes().end()) SubApp = It->second;
  }
  size_t Start = 0;
  // The bound includes the size, so an empty list and a trailing semicolon each give one empty
  // entry, which is no known class. "BUTTON;" has size 7: the second entry starts at 7, is empty,
  // and moves Start to 8, which ends the loop.
  while (Start <= ClassList.size()) {
    size_t End = ClassList.find(u';', Start);
    if (End == StringView::npos) End = ClassList.size();
    String Name = Upper(Trim(ClassList.substr(Start, End - Start)));
    // Advanced before the entry is examined, so that skipping an unknown class cannot repeat the
    // same entry.
    Start = End + 1;
    String Prefix;
    // Splits at the last "::", so a prefix may itself contain one: "A::B::BUTTON" gives the prefix
    // "A::B".
    const size_t Sep = Name.rfind(u"::");
    if (Sep != String::npos) Prefix = Name.substr(0, Sep), Name = Name.substr(Sep + 2);
    // A prefix written in the list wins over the name given to the window.
    if (Prefix.empty()) Prefix = SubApp;
    // An unknown class is no error as long as a later entry is known; this is how a list offers
    // alternatives.
    if (!KnownClass(Name)) continue;
    auto* T = new TyTheme;
    T->Class = Name;
    // Tests only the beginning, so "DARKMODE_EXPLORER" is dark and "EXPLORER" is light. The
    // comparison works in capitals because both sources of the prefix went through Upper.
    T->Dark = Prefix.rfind(u"DARKMODE", 0) == 0;
    // Told of successful openings only, with the whole list after mapping rather than the entry
    // that matched, and before the caller has the handle.
    if (ThemeFunctionHooks.Opened) ThemeFunctionHooks.Opened(ClassList, T);
    return T;
  }
  return nullptr;
}

// Frees the object made by OpenThemeData, so each handle may be closed once and not used
// afterwards. Nil is accepted, since deleting a null pointer does nothing.
HRESULT CloseThemeData(HTHEME Theme) {
  delete Theme;
  return S_OK;
}

// Answers an empty name for nil, so callers need not test the handle first.
String ThemeClassName(HTHEME Theme) { return Theme ? Theme->Class : String(); }
bool ThemeIsDark(HTHEME Theme) { return Theme && Theme->Dark; }

// The lookup shared by the functions that draw, measure and answer colours. What it returns points
// into the static table: it stays valid after the theme is closed and must not be freed.
static const TyLook* LookOf(HTHEME Theme, int Part, int State, const TyRecipe** Recipe = nullptr) {
  const TyRecipe* R = Theme ? FindRecipe(Theme->Class, Part, State) : nullptr;
  // Set on failure too, to nil, which is why callers may pass a pointer they have not initialised.
  if (Recipe) *Recipe = R;
  return R ? (Theme->Dark ? &R->Dark : &R->Light) : nullptr;
}

// The arrow of a scroll-bar arrow button by its state group of four.
static TyGlyphKind ArrowGlyph(int State) {
  // States 1 to 4 point up, 5 to 8 down, 9 to 12 left, and 13 and above right; state 6 gives (6 -
  // 1) / 4 = 1, down. Raising the state to at least 1 makes 0 and negative values point up.
  switch ((std::max(State, 1) - 1) / 4) {
    case 0:
      return G::ArrowUp;
    case 1:
      return G::ArrowDown;
    case 2:
      return G::ArrowLeft;
    default:
      return G::ArrowRight;
  }
}

// Makes and frees a brush for each call, so the callers have no drawing object to manage. The
// right and bottom edges are not painted, and the glyph coordinates below count on that.
static void Fill(HDC DC, const TRect& R, COLORREF C) {
  HBRUSH B = CreateSolidBrush(C);
  FillRect(DC, &R, B);
  DeleteObject(B);
}

// One pixel high; X1 itself is not painted, so the line is X1 - X0 pixels long.
static void HLine(HDC DC, int X0, int X1, int Y, COLORREF C) { Fill(DC, TRect{X0, Y, X1, Y + 1}, C); }

// A disc inscribed in R shrunk by Inset on every side, in whole-pixel rows.
static void FillDisc(HDC DC, const TRect& R, int Inset, COLORREF C) {
  const int W = R.Right - R.Left - 2 * Inset, H = R.Bottom - R.Top - 2 * Inset;
  // An inset that uses up the rectangle leaves nothing to draw; leaving here also keeps RY from
  // being zero in the division below.
  if (W <= 0 || H <= 0) return;
  const double RX = W / 2.0, RY = H / 2.0;
  for (int Y = 0; Y < H; ++Y) {
    // Measures each row at its middle, from -1 at the top to 1 at the bottom, which keeps the disc
    // symmetrical. With 13 rows, row 6 gives 0 and the full 13 pixels; row 0 gives -12/13, a half
    // width of 2.5 and the pixels 4 to 8.
    const double DY = (Y + 0.5 - RY) / RY;
    // The circle equation scaled to the half width, so a rectangle that is not square gives an
    // ellipse. The maximum keeps a rounding error from putting a negative number under the root.
    const double Half = RX * std::sqrt(std::max(0.0, 1 - DY * DY));
    const int X0 = static_cast<int>(std::lround(RX - Half)), X1 = static_cast<int>(std::lround(RX + Half));
    // A row whose ends round to the same column has no pixel to paint.
    if (X1 > X0) HLine(DC, R.Left + Inset + X0, R.Left + Inset + X1, R.Top + Inset + Y, C);
  }
}

// Glyphs are drawn with fills of whole pixels, centred in R.
static void DrawGlyph(HDC DC, TyGlyphKind Kind, const TRect& R, COLORREF C) {
  // The centre is a pixel, not an edge: for 0 to 13 it is 6, with six pixels on either side. In an
  // even extent it is the pixel just right of or below the middle.
  const int CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
  switch (Kind) {
    case G::None:
      break;
    case G::Check:
      // The short stroke: three columns, each two pixels high and one lower than the last. It ends
      // at the height where the long stroke begins, so the two join without a gap.
      for (int I = 0; I < 3; ++I) Fill(DC, TRect{CX - 4 + I, CY + I - 1, CX - 3 + I, CY + I + 1}, C);
      // The long stroke rises over the next five columns, which makes the mark eight pixels wide.
      for (int I = 0; I < 5; ++I) Fill(DC, TRect{CX - 1 + I, CY + 1 - I, CX + I, CY + 3 - I}, C);
      break;
    case G::Dot:
      // Covers CX - 2 to CX + 2, five pixels each way, as the far edges are excluded.
      Fill(DC, TRect{CX - 2, CY - 2, CX + 3, CY + 3}, C);
      break;
    case G::Dash:
      Fill(DC, TRect{CX - 3, CY - 1, CX + 4, CY + 1}, C);
      break;
    case G::ArrowUp:
    case G::ArrowDown:
      // Four rows of 7, 5, 3 and 1 pixels. Down starts with the widest at CY - 2 and goes down, up
      // starts with it at CY + 1 and goes up, so both fill the same four rows and do not jump when
      // exchanged.
      for (int I = 0; I < 4; ++I) {
        const int Y = Kind == G::ArrowDown ? CY - 2 + I : CY + 1 - I;
        HLine(DC, CX - 3 + I, CX + 4 - I, Y, C);
      }
      break;
    case G::ArrowLeft:
    case G::ArrowRight:
      // The same triangle turned on its side: columns of 7, 5, 3 and 1 pixels.
      for (int I = 0; I < 4; ++I) {
        const int X = Kind == G::ArrowRight ? CX - 2 + I : CX + 1 - I;
        Fill(DC, TRect{X, CY - 3 + I, X + 1, CY + 4 - I}, C);
      }
      break;
    case G::ChevronRight:
      // Two diagonals, one from above and one from below, that meet in the tip at CX + 1, CY.
      for (int I = 0; I < 4; ++I) {
        Fill(DC, TRect{CX - 2 + I, CY - 3 + I, CX - 1 + I, CY - 2 + I}, C);
        Fill(DC, TRect{CX - 2 + I, CY + 3 - I, CX - 1 + I, CY + 4 - I}, C);
      }
      break;
    case G::ChevronDown:
      // The right chevron turned: the diagonals come from both sides and meet at CX, CY + 1.
      for (int I = 0; I < 4; ++I) {
        Fill(DC, TRect{CX - 3 + I, CY - 2 + I, CX - 2 + I, CY - 1 + I}, C);
        Fill(DC, TRect{CX + 3 - I, CY - 2 + I, CX + 4 - I, CY - 1 + I}, C);
      }
      break;
    case G::Cross:
      // Both diagonals of a 9 by 9 square; the loop runs from -4 to 4 so that they cross exactly
      // on the centre pixel.
      for (int I = -4; I <= 4; ++I) {
        Fill(DC, TRect{CX + I, CY + I, CX + I + 1, CY + I + 1}, C);
        Fill(DC, TRect{CX + I, CY - I, CX + I + 1, CY - I + 1}, C);
      }
      break;
    case G::Minimize:
      HLine(DC, CX - 5, CX + 5, CY, C);
      break;
    case G::Maximize: {
      HBRUSH B = CreateSolidBrush(C);
      // Ten pixels square, as wide as the minimize line; only its outline is painted.
      const TRect Box{CX - 5, CY - 5, CX + 5, CY + 5};
      FrameRect(DC, &Box, B);
      DeleteObject(B);
      break;
    }
    case G::Grip:
      // Measured from the bottom right corner instead of the centre, so the grip stays in the
      // corner of a larger box. Rows of one, two and three squares form a triangle; each square is
      // 2 pixels wide, 4 from the next, and the outermost end 2 pixels before the edges.
      for (int I = 0; I < 3; ++I)
        for (int J = 0; J <= I; ++J)
          Fill(DC, TRect{R.Right - 4 - 4 * J, R.Bottom - 12 + 4 * I, R.Right - 2 - 4 * J, R.Bottom - 10 + 4 * I}, C);
      break;
    case G::Separator:
      HLine(DC, R.Left, R.Right, CY, C);
      break;
  }
}

// Only chooses between the program's hook and the renderer; arguments are not checked here, so a
// hook gets them exactly as the caller passed them.
HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TRect* Clip) {
  if (ThemeFunctionHooks.DrawThemeBackground)
    return ThemeFunctionHooks.DrawThemeBackground(Theme, DC, Part, State, Rect, Clip);
  return SystemDrawThemeBackground(Theme, DC, Part, State, Rect, Clip);
}

// Has a hook of its own: replacing DrawThemeBackground alone does not affect calls made through
// this function.
HRESULT DrawThemeBackgroundEx(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TDTBGOpts* Options) {
  if (ThemeFunctionHooks.DrawThemeBackgroundEx)
    return ThemeFunctionHooks.DrawThemeBackgroundEx(Theme, DC, Part, State, Rect, Options);
  return SystemDrawThemeBackgroundEx(Theme, DC, Part, State, Rect, Options);
}

// Reduces the options to their clip rectangle; other option flags have no effect. It continues
// with the System function, so the hook of DrawThemeBackground is not run for it.
HRESULT SystemDrawThemeBackgroundEx(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect,
                                    const TDTBGOpts* Options) {
  // The rectangle in the options counts only when its flag is set; otherwise it may hold anything.
  const bool Clipped = Options && (Options->dwFlags & DTBG_CLIPRECT);
  return SystemDrawThemeBackground(Theme, DC, Part, State, Rect, Clipped ? &Options->rcClip : nullptr);
}

// Paints one part from its recipe: fill, then border, then glyph, each skipped when its colour is
// None. The device context gets back its former state.
HRESULT SystemDrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const TRect* Rect, const TRect* Clip) {
  if (!Theme || !DC || !Rect) return E_INVALIDARG;
  const TyRecipe* Recipe;
  const TyLook* Look = LookOf(Theme, Part, State, &Recipe);
  // Leaves before anything is recorded or painted, so the caller can still draw the part in its
  // own way.
  if (!Look) return E_PROP_ID_UNSUPPORTED;
  // Recording is in addition to drawing, not instead of it. The entry keeps the full rectangle,
  // without the clip, and marks a dark theme by the prefix "DARK::" on the class.
  if (DC->Recording()) {
    TyRecord Rec;
    Rec.Kind = TyRecordKind::ThemeBackground;
    Rec.Class = Theme->Dark ? u"DARK::" + Theme->Class : Theme->Class;
    Rec.Part = Part, Rec.State = State, Rec.Rect = *Rect;
    Record(DC, std::move(Rec));
  }
  // The clip set below must not remain in the caller's device context, so each way out after this
  // line restores it.
  const int Saved = SaveDC(DC);
  // Intersecting can only narrow the caller's own clip, never widen it.
  if (Clip) IntersectClipRect(DC, Clip->Left, Clip->Top, Clip->Right, Clip->Bottom);
  // The class is tested as well, since the same part number means something else in another class.
  if (Part == BP_RADIOBUTTON && Theme->Class == u"BUTTON") {
    // Radio buttons are round: a ring of the border around the fill, the
    // dot a disc of the glyph colour.
    if (Look->Border != None) FillDisc(DC, *Rect, 0, Look->Border);
    // Painted over the border's disc and one pixel smaller, which leaves the ring. Without a
    // border it takes the whole size.
    if (Look->Fill != None) FillDisc(DC, *Rect, Look->Border != None ? 1 : 0, Look->Fill);
    // The dot is inset by three tenths of the width: 13 * 3 / 10 = 3, so a 13 pixel button has a
    // dot of 7 pixels.
    if (Look->Glyph != None && Recipe->Glyph == G::Dot)
      FillDisc(DC, *Rect, (Rect->Right - Rect->Left) * 3 / 10, Look->Glyph);
    RestoreDC(DC, Saved);
    return S_OK;
  }
  // The fill covers the whole rectangle, including the outermost pixels, so the border has to
  // follow it or would be painted over.
  if (Look->Fill != None) Fill(DC, *Rect, Look->Fill);
  if (Look->Border != None) {
    HBRUSH B = CreateSolidBrush(Look->Border);
    FrameRect(DC, Rect, B);
    DeleteObject(B);
  }
  // A scroll bar's arrow button has one recipe for its directions, so the shape comes from the
  // state; other parts use the glyph of their row.
  if (Look->Glyph != None)
    DrawGlyph(DC, Part == SBP_ARROWBTN && Theme->Class == u"SCROLLBAR" ? ArrowGlyph(State) : Recipe->Glyph, *Rect,
              Look->Glyph);
  RestoreDC(DC, Saved);
  return S_OK;
}

// Stands in for the parent by filling with the button face colour; the window is ignored and no
// parent is asked to paint.
HRESULT DrawThemeParentBackground(HWND, HDC DC, const TRect* Rect) {
  if (!DC) return E_INVALIDARG;
  TRect R;
  // Without a rectangle the current clip box is filled, that is, what can be seen.
  if (Rect) R = *Rect;
  else GetClipBox(DC, &R);
  // Asked through GetSysColor, so the colour hook and the overrides reach this background too.
  Fill(DC, R, GetSysColor(COLOR_BTNFACE));
  return S_OK;
}

// Always answers a usable colour, never None: the look's own if it has one, else white for a dark
// theme and the system's button text for a light one or for nil.
static COLORREF TextColourOf(HTHEME Theme, int Part, int State) {
  const TyLook* Look = LookOf(Theme, Part, State);
  return Look && Look->Text != None ? Look->Text : (Theme && Theme->Dark ? Hex(0xFFFFFF) : GetSysColor(COLOR_BTNTEXT));
}

// Measures the text as one line in the font selected into the device context. Part, state and
// flags play no role, as the recipes hold no fonts.
HRESULT GetThemeTextExtent(HTHEME Theme, HDC DC, int, int, const Char* Text, int Count, DWORD, const TRect* Bounding,
                           TRect* Extent) {
  // Nil text is accepted with a count of zero or less, and then measures as empty.
  if (!Theme || !DC || !Extent || (Count > 0 && !Text)) return E_INVALIDARG;
  // A negative count means the text ends at its zero character.
  if (Count < 0) Count = Text ? static_cast<int>(std::char_traits<Char>::length(Text)) : 0;
  TSize S;
  GetTextExtentPoint32W(DC, Text, Count, &S);
  // The bounding rectangle gives only the top left corner; its width neither wraps nor limits the
  // result.
  const int L = Bounding ? Bounding->Left : 0, T = Bounding ? Bounding->Top : 0;
  *Extent = TRect{L, T, L + S.cx, T + S.cy};
  return S_OK;
}

// Only chooses between hook and renderer; DrawThemeText has a separate hook and does not come
// through here.
HRESULT DrawThemeTextEx(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags,
                        TRect* Rect, const TDTTOpts* Options) {
  if (ThemeFunctionHooks.DrawThemeTextEx)
    return ThemeFunctionHooks.DrawThemeTextEx(Theme, DC, Part, State, Text, Count, Flags, Rect, Options);
  return SystemDrawThemeTextEx(Theme, DC, Part, State, Text, Count, Flags, Rect, Options);
}

// Draws one line of text, placed by the alignment flags. Flags not tested below have no effect.
// Depending on DT_CALCRECT it either measures or draws, never both.
HRESULT SystemDrawThemeTextEx(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags,
                              TRect* Rect, const TDTTOpts* Options) {
  if (!Theme || !DC || !Rect || (Count > 0 && !Text)) return E_INVALIDARG;
  if (Count < 0) Count = Text ? static_cast<int>(std::char_traits<Char>::length(Text)) : 0;
  TSize S;
  GetTextExtentPoint32W(DC, Text, Count, &S);
  // Moves only the right and bottom edges of the caller's rectangle, and returns before recording,
  // so measuring leaves no trace in a record.
  if (Flags & DT_CALCRECT) {
    Rect->Right = Rect->Left + S.cx, Rect->Bottom = Rect->Top + S.cy;
    return S_OK;
  }
  // Keeps the whole text and the whole rectangle, even where the clipping below cuts the text off.
  if (DC->Recording()) {
    TyRecord Rec;
    Rec.Kind = TyRecordKind::ThemeText;
    Rec.Class = Theme->Dark ? u"DARK::" + Theme->Class : Theme->Class;
    Rec.Part = Part, Rec.State = State, Rec.Rect = *Rect, Rec.Text.assign(Text, Count);
    Record(DC, std::move(Rec));
  }
  // Left and top are the starting values because DT_LEFT and DT_TOP are zero and cannot be tested
  // as bits.
  int X = Rect->Left, Y = Rect->Top;
  // Centring wins over right alignment when both are set. A text 40 wide in a rectangle 100 wide
  // starts 30 from the left; one wider than the rectangle starts before it and is cut on both
  // sides.
  if (Flags & DT_CENTER) X = Rect->Left + (Rect->Right - Rect->Left - S.cx) / 2;
  else if (Flags & DT_RIGHT) X = Rect->Right - S.cx;
  // As across: centring wins over the bottom.
  if (Flags & DT_VCENTER) Y = Rect->Top + (Rect->Bottom - Rect->Top - S.cy) / 2;
  else if (Flags & DT_BOTTOM) Y = Rect->Bottom - S.cy;
  const int Saved = SaveDC(DC);
  SetBkMode(DC, TRANSPARENT);
  // X and Y were worked out for the top left corner of the text, so an alignment the caller had
  // set would shift it.
  SetTextAlign(DC, TA_LEFT | TA_TOP);
  // A colour in the options wins over the theme, but only when its flag is set.
  SetTextColor(DC, Options && (Options->dwFlags & DTT_TEXTCOLOR) ? Options->crText : TextColourOf(Theme, Part, State));
  ExtTextOutW(DC, X, Y, ETO_CLIPPED, Rect, Text, Count, nullptr);
  // Gives the caller back its background mode, text alignment and text colour.
  RestoreDC(DC, Saved);
  return S_OK;
}

// The second flags word reaches the hook only; the renderer ignores it.
HRESULT DrawThemeText(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags, DWORD Flags2,
                      const TRect* Rect) {
  if (ThemeFunctionHooks.DrawThemeText)
    return ThemeFunctionHooks.DrawThemeText(Theme, DC, Part, State, Text, Count, Flags, Flags2, Rect);
  return SystemDrawThemeText(Theme, DC, Part, State, Text, Count, Flags, Flags2, Rect);
}

HRESULT SystemDrawThemeText(HTHEME Theme, HDC DC, int Part, int State, const Char* Text, int Count, DWORD Flags, DWORD,
                            const TRect* Rect) {
  // Tested here because the next line reads it; the other arguments are checked by the function
  // called at the end.
  if (!Rect) return E_INVALIDARG;
  TRect R = *Rect;
  // The rectangle is a copy and cannot carry a measurement back, so DT_CALCRECT is removed; left
  // in, it would keep the text from being drawn. Calling the System function keeps the hook of
  // DrawThemeTextEx out.
  return SystemDrawThemeTextEx(Theme, DC, Part, State, Text, Count, Flags & ~DT_CALCRECT, &R, nullptr);
}

// Shrinks the rectangle by the recipe's inset: a push button of 75 by 23 with inset 3 leaves 69 by
// 17. No hook is asked.
HRESULT GetThemeBackgroundContentRect(HTHEME Theme, HDC, int Part, int State, const TRect* Bounding, TRect* Content) {
  if (!Theme || !Bounding || !Content) return E_INVALIDARG;
  const TyRecipe* R;
  if (!LookOf(Theme, Part, State, &R)) return E_PROP_ID_UNSUPPORTED;
  *Content = TRect{Bounding->Left + R->Inset, Bounding->Top + R->Inset, Bounding->Right - R->Inset,
                   Bounding->Bottom - R->Inset};
  return S_OK;
}

// Only chooses between hook and renderer. The drawing functions read the table directly, so a hook
// here changes the colours callers ask for, not those the renderer paints.
HRESULT GetThemeColor(HTHEME Theme, int Part, int State, int PropId, COLORREF* Color) {
  if (ThemeFunctionHooks.GetThemeColor) return ThemeFunctionHooks.GetThemeColor(Theme, Part, State, PropId, Color);
  return SystemGetThemeColor(Theme, Part, State, PropId, Color);
}

// Answers a colour of the look by property. On failure the caller's variable is left untouched, so
// a default set beforehand survives.
HRESULT SystemGetThemeColor(HTHEME Theme, int Part, int State, int PropId, COLORREF* Color) {
  if (!Theme || !Color) return E_INVALIDARG;
  const TyLook* Look = LookOf(Theme, Part, State);
  if (!Look) return E_PROP_ID_UNSUPPORTED;
  // A property not listed below keeps this value and so ends in the same failure as a colour the
  // look does not have.
  COLORREF C = None;
  switch (PropId) {
    case TMT_FILLCOLOR:
      C = Look->Fill;
      break;
    case TMT_BORDERCOLOR:
      C = Look->Border;
      break;
    case TMT_TEXTCOLOR:
      // Goes through the fallback, so for a known part the text colour is always answered, and it
      // is the one the text is drawn in.
      C = TextColourOf(Theme, Part, State);
      break;
    case TMT_COLOR:
      C = Look->Glyph;
      break;
  }
  if (C == None) return E_PROP_ID_UNSUPPORTED;
  *Color = C;
  return S_OK;
}

// For the true size it answers the table's width and height, including 0 where the part has none.
HRESULT GetThemePartSize(HTHEME Theme, HDC, int Part, int State, const TRect* Rect, TThemeSize Size, TSize* Result) {
  if (!Theme || !Result) return E_INVALIDARG;
  const TyRecipe* R;
  if (!LookOf(Theme, Part, State, &R)) return E_PROP_ID_UNSUPPORTED;
  *Result = TSize{R->Width, R->Height};
  // Without a rectangle there is nothing to fit into, and the drawn size is the true size as well.
  if (Size == TS_DRAW && Rect) {
    // The size drawn into Rect: the true size, shrunk to fit.
    Result->cx = std::min(Result->cx ? Result->cx : Rect->Right - Rect->Left, Rect->Right - Rect->Left);
    // Width and height are fitted separately, without keeping proportions: a 13 by 13 check box in
    // 10 by 20 gives 10 by 13, and a caption (width 0, height 30) in 200 by 25 gives 200 by 25.
    Result->cy = std::min(Result->cy ? Result->cy : Rect->Bottom - Rect->Top, Rect->Bottom - Rect->Top);
  } else if (Size == TS_MIN) {
    Result->cx = std::min(Result->cx, 2 * R->Inset + 1), Result->cy = std::min(Result->cy, 2 * R->Inset + 1);
  }
  return S_OK;
}

// Knows the content margins only; another property is answered as unsupported even for a known
// part. The rectangle is ignored because the insets are fixed.
HRESULT GetThemeMargins(HTHEME Theme, HDC, int Part, int State, int PropId, const TRect*, TMargins* Margins) {
  if (!Theme || !Margins) return E_INVALIDARG;
  const TyRecipe* R;
  if (!LookOf(Theme, Part, State, &R) || PropId != TMT_CONTENTMARGINS) return E_PROP_ID_UNSUPPORTED;
  *Margins = TMargins{R->Inset, R->Inset, R->Inset, R->Inset};
  return S_OK;
}

// Answers the same font for each identifier in the accepted range, with or without a theme.
HRESULT GetThemeSysFont(HTHEME, int FontId, TLogFont* Font) {
  if (!Font || FontId < TMT_CAPTIONFONT || FontId > TMT_ICONTITLEFONT) return E_INVALIDARG;
  *Font = TLogFont();
  Font->lfFaceName = u"DejaVu Sans";
  // 9 points at the screen's dots per inch (12 pixels at 96), as the
  // system's fonts follow the desktop's DPI.
  HDC Screen = CreateCompatibleDC(nullptr);
  // Without a screen context 96 is assumed, so the font still gets a height; the test below covers
  // a resolution of zero or less in the same way.
  const int Dpi = Screen ? GetDeviceCaps(Screen, LOGPIXELSY) : 96;
  if (Screen) DeleteDC(Screen);
  // Negative because a positive height would mean the whole line cell, not the characters. 96 dots
  // per inch give -12, 120 give -15 and 144 give -18.
  Font->lfHeight = -MulDiv(12, Dpi > 0 ? Dpi : 96, 96);
  return S_OK;
}

// Tells whether the caller must paint what lies beneath first. An unknown part counts as
// transparent, since nothing will be drawn for it.
BOOL IsThemeBackgroundPartiallyTransparent(HTHEME Theme, int Part, int State) {
  const TyLook* Look = LookOf(Theme, Part, State);
  return !Look || Look->Fill == None;
}

// ---------------------------------------------------------------- system colours

static std::array<std::optional<COLORREF>, 31>& Overrides() {
  // An empty entry means the default applies, which keeps an override with black (0) distinct from
  // no override.
  static std::array<std::optional<COLORREF>, 31> Table;
  return Table;
}

// Answers the former hook so that it can be restored; nil turns the hook off.
TySysColorHook SetSysColorHook(TySysColorHook Hook) noexcept { return ThemeSysColorHookSlot.exchange(Hook); }
TyThemeClassListHook SetThemeClassListHook(TyThemeClassListHook Hook) noexcept {
  return ThemeClassListHookSlot.exchange(Hook);
}

// Asks in a fixed order: the hook, then the override, then the default. While a hook is set the
// overrides are not consulted.
DWORD GetSysColor(int Index) {
  // Indexed by the system's colour numbers and written red first, so an entry needs Hex before
  // use. Index 15, the button face, is 0xF0F0F0.
  static constexpr uint32_t Defaults[31] = {
      0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
      0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
      0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
  // An index outside the table answers black, and this comes before the hook, so a hook is only
  // asked for 0 to 30.
  if (Index < 0 || Index > 30) return 0;
  // The mask removes the top byte, so a hook cannot bring in a value like CLR_INVALID. A hook that
  // itself calls GetSysColor comes back to this line.
  if (const TySysColorHook Hook = ThemeSysColorHookSlot.load()) return Hook(Index) & 0xFFFFFF;
  return Overrides()[Index].value_or(Hex(Defaults[Index]));
}

// Takes a COLORREF, red in the low byte, unlike the defaults. An index out of range is ignored.
// Because of the mask CLR_INVALID is stored as white and does not clear an entry;
// ClearSysColorOverrides does that.
void SetSysColorOverride(int Index, COLORREF Color) {
  if (Index >= 0 && Index <= 30) Overrides()[Index] = Color & 0xFFFFFF;
}

// Clears the whole table at once; a hook set by SetSysColorHook stays in force.
void ClearSysColorOverrides() { Overrides().fill(std::nullopt); }

// The theme is ignored, so a dark handle gets the same answer as a light one; only the hook and
// the overrides change it.
COLORREF GetThemeSysColor(HTHEME, int ColorId) { return GetSysColor(ColorId); }
