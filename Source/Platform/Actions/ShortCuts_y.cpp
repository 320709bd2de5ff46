/*
 * Packs a key and its modifiers into one 16-bit value, unpacks it, and turns the value into text
 * and back. KeyNameText is the one source of key names for both directions: ShortCutToText puts
 * the modifiers before its result, and TextToShortCut tries each key code against it. A name
 * changed there therefore changes what is written and what is recognised. No state is kept, so the
 * functions can be called in any order.
 */
#include "Platform/Actions/ShortCuts_y.h"

namespace {
Char LowerAscii(Char C) { return C >= 'A' && C <= 'Z' ? static_cast<Char>(C + 32) : C; }
bool SameText(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  return true;
}
// Builds the digits from the last to the first. The loop body runs before its test so that 0 gives
// "0"; the one caller passes 1 to 24.
String IntToStr(int V) {
  String R;
  do R.insert(R.begin(), static_cast<Char>('0' + V % 10)), V /= 10;
  while (V > 0);
  return R;
}
}  // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift) {
  // The high byte belongs to the modifier flags, so a key that reaches into it gives 0, no
  // shortcut. Ctrl with 'S' (0x53) gives 0x4053.
  if (Key & 0xFF00) return 0;
  TShortCut R = Key;
  if (Shift & ssShift) R |= scShift;
  if (Shift & ssCtrl) R |= scCtrl;
  if (Shift & ssAlt) R |= scAlt;
  return R;
}

void ShortCutToKey(TShortCut Value, WORD& Key, TShiftState& Shift) {
  Key = Value & 0xFF;
  Shift = 0;
  if (Value & scShift) Shift |= ssShift;
  if (Value & scCtrl) Shift |= ssCtrl;
  if (Value & scAlt) Shift |= ssAlt;
}

// A null result only means that the key is not one of these; KeyNameText then goes on to its other
// ranges.
static const Char* NamedKey(WORD Key) {
  switch (Key) {
    case VK_BACK:
      return u"BkSp";
    case VK_TAB:
      return u"Tab";
    case VK_RETURN:
      return u"Enter";
    case VK_ESCAPE:
      return u"Esc";
    case VK_SPACE:
      return u"Space";
    case VK_PRIOR:
      return u"PgUp";
    case VK_NEXT:
      return u"PgDn";
    case VK_END:
      return u"End";
    case VK_HOME:
      return u"Home";
    case VK_LEFT:
      return u"Left";
    case VK_UP:
      return u"Up";
    case VK_RIGHT:
      return u"Right";
    case VK_DOWN:
      return u"Down";
    case VK_INSERT:
      return u"Ins";
    case VK_DELETE:
      return u"Del";
    default:
      return nullptr;
  }
}

String KeyNameText(WORD Key) {
  if (const Char* N = NamedKey(Key)) return N;
  // The virtual key codes of digits and capital letters equal their character codes, so the code
  // itself is the text.
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return String(1, static_cast<Char>(Key));
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return u"Num " + String(1, static_cast<Char>('0' + Key - VK_NUMPAD0));
  if (Key >= VK_F1 && Key <= VK_F24) return u"F" + IntToStr(Key - VK_F1 + 1);
  switch (Key) {
    case VK_PAUSE:
      return u"Pause";
    case VK_CAPITAL:
      return u"Caps Lock";
    case VK_MULTIPLY:
      return u"Num *";
    case VK_ADD:
      return u"Num +";
    case VK_SUBTRACT:
      return u"Num -";
    case VK_DECIMAL:
      return u"Num Del";
    case VK_DIVIDE:
      return u"Num /";
    case VK_NUMLOCK:
      return u"Num Lock";
    case VK_SCROLL:
      return u"Scroll Lock";
    case VK_APPS:
      return u"Application";
    case VK_OEM_1:
      return u";";
    case VK_OEM_PLUS:
      return u"=";
    case VK_OEM_COMMA:
      return u",";
    case VK_OEM_MINUS:
      return u"-";
    case VK_OEM_PERIOD:
      return u".";
    case VK_OEM_2:
      return u"/";
    case VK_OEM_3:
      return u"`";
    case VK_OEM_4:
      return u"[";
    case VK_OEM_5:
      return u"\\";
    case VK_OEM_6:
      return u"]";
    case VK_OEM_7:
      return u"'";
    // Same text as VK_OEM_5, which has the lower code: TextToShortCut reads a backslash as
    // VK_OEM_5.
    case VK_OEM_102:
      return u"\\";
    default:
      return String();
  }
}

String ShortCutToText(TShortCut Value) {
  const String Name = KeyNameText(Value & 0xFF);
  // Without a key name the modifiers are dropped too, so no text ends in a bare "Ctrl+".
  if (Name.empty()) return String();
  String R;
  if (Value & scShift) R += u"Shift+";
  if (Value & scCtrl) R += u"Ctrl+";
  if (Value & scAlt) R += u"Alt+";
  return R + Name;
}

static bool StartsWithText(StringView Text, StringView Prefix) {
  return Text.size() >= Prefix.size() && SameText(Text.substr(0, Prefix.size()), Prefix);
}

TShortCut TextToShortCut(StringView Text) {
  TShortCut Shift = 0;
  for (;;) {
    if (StartsWithText(Text, u"Shift+")) Shift |= scShift, Text.remove_prefix(6);
    else if (StartsWithText(Text, u"Ctrl+")) Shift |= scCtrl, Text.remove_prefix(5);
    else if (StartsWithText(Text, u"Alt+")) Shift |= scAlt, Text.remove_prefix(4);
    else break;
  }
  // Modifiers alone, such as "Ctrl+", name no shortcut.
  if (Text.empty()) return 0;
  // Keys are tried in ascending order and the first match wins. "ctrl+shift+f5" leaves "f5", which
  // matches 0x74, and with both flags gives 0x6074.
  for (WORD Key = 8; Key <= 255; ++Key)
    if (const String Name = KeyNameText(Key); !Name.empty() && SameText(Name, Text)) return Shift | Key;
  return 0;
}
