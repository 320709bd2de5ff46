// The message vocabulary of the window base: message records, window and
// class-library message numbers, virtual-key codes, shift states, dialog
// codes and scroll-bar codes, with the platform's numbering so that the
// controls decode them as written.
#pragma once

#include <cstdint>

#include "Platform/Gui/Gdi_y.h"

using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;
using WORD = uint16_t;

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

constexpr WORD LoWord(uint64_t V) { return static_cast<WORD>(V & 0xFFFF); }
constexpr WORD HiWord(uint64_t V) { return static_cast<WORD>((V >> 16) & 0xFFFF); }
constexpr int16_t SignedLo(uint64_t V) { return static_cast<int16_t>(V & 0xFFFF); }
constexpr int16_t SignedHi(uint64_t V) { return static_cast<int16_t>((V >> 16) & 0xFFFF); }
constexpr LPARAM MakeLParam(int X, int Y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(X))) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(Y)) << 16));
}

// Window messages.
constexpr UINT WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
               WM_ENABLE = 0x000A, WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D,
               WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_ERASEBKGND = 0x0014,
               WM_SHOWWINDOW = 0x0018, WM_CANCELMODE = 0x001F, WM_CONTEXTMENU = 0x007B, WM_NCDESTROY = 0x0082,
               WM_NCCALCSIZE = 0x0083, WM_NCPAINT = 0x0085, WM_GETDLGCODE = 0x0087, WM_KEYDOWN = 0x0100,
               WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106,
               WM_UNICHAR = 0x0109, WM_IME_STARTCOMPOSITION = 0x010D, WM_IME_ENDCOMPOSITION = 0x010E,
               WM_IME_COMPOSITION = 0x010F, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115,
               WM_CHANGEUISTATE = 0x0127, WM_UPDATEUISTATE = 0x0128, WM_QUERYUISTATE = 0x0129, WM_MOUSEMOVE = 0x0200,
               WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204,
               WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
               WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A, WM_IME_CHAR = 0x0286, WM_DPICHANGED = 0x02E0,
               WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_PRINTCLIENT = 0x0318, WM_THEMECHANGED = 0x031A,
               WM_USER = 0x0400;

// The non-client part (the frame a window draws itself around its client
// area): hit test (LParam the screen position; the answer one of the HT
// codes), mouse messages over it (WParam the hit code, LParam the screen
// position) and the mouse leaving it.
constexpr UINT WM_NCHITTEST = 0x0084, WM_NCACTIVATE = 0x0086, WM_NCMOUSEMOVE = 0x00A0, WM_NCLBUTTONDOWN = 0x00A1,
               WM_NCLBUTTONUP = 0x00A2, WM_NCRBUTTONDOWN = 0x00A4, WM_NCRBUTTONUP = 0x00A5, WM_NCMBUTTONDOWN = 0x00A7,
               WM_NCMBUTTONUP = 0x00A8, WM_NCMOUSELEAVE = 0x02A2;
constexpr Integer HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13,
                  HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18, HTCLOSE = 20;

// Sent to message windows when the desktop's fonts change.
constexpr UINT WM_SETTINGCHANGE = 0x001A;

// The class library's notifications.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3, CM_COLORCHANGED = CM_BASE + 11, CM_FONTCHANGED = CM_BASE + 12,
               CM_VISIBLECHANGED = CM_BASE + 14, CM_CTL3DCHANGED = CM_BASE + 15, CM_SHOWINGCHANGED = CM_BASE + 16,
               CM_DIALOGKEY = CM_BASE + 17, CM_DIALOGCHAR = CM_BASE + 18, CM_FOCUSCHANGED = CM_BASE + 19,
               CM_SHOWHINTCHANGED = CM_BASE + 23, CM_MOUSEENTER = CM_BASE + 0x60, CM_MOUSELEAVE = CM_BASE + 0x61,
               CM_HINTSHOW = CM_BASE + 48, CM_SYSFONTCHANGED = CM_BASE + 53, CM_TABSTOPCHANGED = CM_BASE + 71,
               CM_CHILDKEY = CM_BASE + 38, CM_DESIGNHITTEST = CM_BASE + 28, CM_CONTROLLISTCHANGE = CM_BASE + 44,
               CM_CONTROLCHANGE = CM_BASE + 54, CM_MOUSEWHEEL = CM_BASE + 67, CM_SYSFONTSALLCHANGED = CM_BASE + 86;
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + 0x0111;

// WM_SIZE kinds, WM_CHANGEUISTATE actions and flags.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WORD UIS_SET = 1, UIS_CLEAR = 2, UIS_INITIALIZE = 3;
constexpr WORD UISF_HIDEFOCUS = 1, UISF_HIDEACCEL = 2;

// Dialog codes.
constexpr LRESULT DLGC_WANTARROWS = 1, DLGC_WANTTAB = 2, DLGC_WANTALLKEYS = 4, DLGC_DEFPUSHBUTTON = 0x10,
                  DLGC_UNDEFPUSHBUTTON = 0x20, DLGC_RADIOBUTTON = 0x40, DLGC_WANTCHARS = 0x80, DLGC_BUTTON = 0x2000;

// Button messages, check states and the click notification.
constexpr UINT BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1;
constexpr WPARAM BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;
constexpr WORD BN_CLICKED = 0;

// Scroll bars: bars, codes, masks.
constexpr Integer SB_HORZ = 0, SB_VERT = 1;
constexpr WORD SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5,
               SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 1, SIF_PAGE = 2, SIF_POS = 4, SIF_DISABLENOSCROLL = 8, SIF_TRACKPOS = 16,
               SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Mouse key flags of button messages.
constexpr WPARAM MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 0x10;

// Virtual keys.
constexpr WORD VK_LBUTTON = 1, VK_RBUTTON = 2, VK_MBUTTON = 4, VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16,
               VK_CONTROL = 17, VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32,
               VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
               VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_APPS = 93, VK_NUMPAD0 = 96, VK_MULTIPLY = 106,
               VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110, VK_DIVIDE = 111, VK_F1 = 112, VK_F6 = 117,
               VK_F10 = 121, VK_F24 = 135, VK_NUMLOCK = 144, VK_SCROLL = 145, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
               VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0,
               VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
               VK_PROCESSKEY = 0xE5, VK_PACKET = 0xE7;

// The class library's shift state.
using TShiftState = uint16_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

// Window styles the controls set.
constexpr DWORD WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u,
                WS_CLIPCHILDREN = 0x02000000u, WS_BORDER = 0x00800000u, WS_VSCROLL = 0x00200000u,
                WS_HSCROLL = 0x00100000u, WS_TABSTOP = 0x00010000u;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000u, WS_EX_CLIENTEDGE = 0x00000200u;

// System metrics (values at 96 DPI, scaled by GetSystemMetricsForDpi).
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CXBORDER = 5, SM_CYBORDER = 6,
              SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37, SM_CXEDGE = 45, SM_CYEDGE = 46, SM_CXDRAG = 68, SM_CYDRAG = 69;
