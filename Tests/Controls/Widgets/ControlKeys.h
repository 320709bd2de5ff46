// Keys for the control tests: a press and release through the input
// translation, and typing letters.
#pragma once

#include <Qt>

#include "Platform/Gui/Input_y.h"

inline void PressControlKey(Integer QtKey, uint32_t Modifiers = 0, const Char* Text = u"") {
  TyKeyInput K;
  K.QtKey = QtKey;
  K.Modifiers = Modifiers;
  K.Text = Text;
  InjectKey(K);
  K.Press = false;
  InjectKey(K);
}

// Types each character with the key of its letter (no key for others).
inline void TypeControlKeys(StringView Text) {
  for (Char C : Text) {
    const Char S[2] = {C, 0};
    PressControlKey(C >= 'a' && C <= 'z'   ? Qt::Key_A + (C - 'a')
                    : C >= 'A' && C <= 'Z' ? Qt::Key_A + (C - 'A')
                                           : 0,
                    0, S);
  }
}
