// The class library's shortcut values and texts.
//
// A shortcut is 16 bits: the virtual key in the low byte and the modifier
// flags 0x2000 (Shift), 0x4000 (Ctrl) and 0x8000 (Alt). Key names are the
// class library's resource texts for the fifteen named keys ("BkSp", "Tab",
// "Enter", "Esc", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up",
// "Right", "Down", "Ins", "Del"), the character for letters and digits,
// "F1" to "F24", and for every other key the name the platform's key-name
// query gives (`KeyNameText`, an own English table: "Num 5", "Num *",
// "Pause", "=", …; empty for keys without a name).
#pragma once

#include "Platform/Gui/Messages_y.h"
#include "System/Wrappers64_y.h"

using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;

TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut Value, WORD& Key, TShiftState& Shift);
// The platform's name of a key (empty when it has none).
String KeyNameText(WORD Key);
// The class library's text of a shortcut: modifiers "Shift+", "Ctrl+",
// "Alt+" (in that order) before the key name; empty for a key without name.
String ShortCutToText(TShortCut Value);
// The shortcut a text names (modifier prefixes in any order and case, then a
// key name as ShortCutToText writes it); 0 when the text names none.
TShortCut TextToShortCut(StringView Text);
