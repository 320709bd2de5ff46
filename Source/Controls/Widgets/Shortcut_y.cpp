/*
 * Turns shortcut values into text and runs a field that records a key combination. The field's
 * whole state is a key code and a set of modifiers: a code of 0 means nothing is recorded and the
 * modifiers are merely those being held. Key events change that pair and then repaint and notify
 * through one method, while the caption is worked out anew from the pair at each drawing.
 */
#include "Controls/Widgets/Shortcut_y.h"

#include "Controls/ThemeRenderer_y.h"

String ShortcutToTextW(TShortCut Shortcut) {
  // The low byte is the key; the modifier flags are tested separately below.
  const WORD Key = Shortcut & 0xFF;
  String Name;
  // For example, VK_NUMPAD0 + 7 gives "7".
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) Name = String(1, static_cast<Char>('0' + Key - VK_NUMPAD0));
  else Name = KeyNameText(Key);
  if (Name.empty()) return String();
  // Each modifier is put in front: Alt first, then Shift, then Ctrl, so the
  // text reads Ctrl, Shift, Alt, key.
  if (Shortcut & scAlt) Name = u"Alt+" + Name;
  if (Shortcut & scShift) Name = u"Shift+" + Name;
  if (Shortcut & scCtrl) Name = u"Ctrl+" + Name;
  return Name;
}

String ShortcutOfActionToText(const TCustomAction* Action) {
  return Action ? ShortcutToTextW(Action->ShortCut()) : String();
}

String ShortcutHintText() { return u"(" + LoadResString(rsShortcutHint) + u")"; }

TShortcutW::TShortcutW(TWinControl* Owner) : TWinControlW(Owner) {
  setBorderStyle(bsSingle);
  SetTabStop(true);
}

String TShortcutW::getCaptionW() {
  String R;
  if (_CharCode != 0) R = ShortcutToTextW(ShortCut(_CharCode, _Keys));
  else {
    // No key is recorded here, so these are modifiers still held down.
    if (_Keys & ssCtrl) R += u"Ctrl+";
    if (_Keys & ssShift) R += u"Shift+";
  }
  return R.empty() ? ShortcutHintText() : R;
}

void TShortcutW::setCaptionW(StringView Text) {
  ShortCutToKey(TextToShortCut(Text), _CharCode, _Keys);
  Invalidate();
}

Ref<IyThemeRendererThemeDetails> TShortcutW::getNCThemeDetails() {
  const TThemedEdit Part = !GetEnabled() ? teEditBorderNoScrollDisabled
                           : Focused()   ? teEditBorderNoScrollFocused
                                         : teEditBorderNoScrollNormal;
  return GetThemeRenderer()->GetDetails(Part);
}

void TShortcutW::EnterEvent() { Invalidate(); }
void TShortcutW::LeaveEvent() { Invalidate(); }

void TShortcutW::KeyDownEvent(WORD CharCode, TShiftState Keys) {
  if (!GetEnabled()) return;
  switch (CharCode) {
    case VK_SHIFT:
    case VK_CONTROL:
      // A modifier pressed after a finished shortcut starts a new recording, so the old key and
      // its modifiers go first.
      if (_CharCode != 0) _CharCode = 0, _Keys = 0;
      _Keys |= CharCode == VK_SHIFT ? ssShift : ssCtrl;
      break;
    case VK_MENU:
      if (_CharCode != 0) _CharCode = 0, _Keys = 0;
      break;
    default:
      // Other state bits, such as mouse buttons, must not count as modifiers, or a plain key would
      // be recorded.
      Keys &= ssShift | ssCtrl | ssAlt;
      if (Keys != 0) _CharCode = CharCode, _Keys = Keys;
      else _CharCode = 0, _Keys = 0;
  }
  Changed();
}

void TShortcutW::KeyUpEvent(WORD CharCode, TShiftState) {
  if (!GetEnabled()) return;
  // Once a key is recorded, releasing Ctrl or Shift must not strip the modifiers from the
  // shortcut.
  if (_CharCode == 0) {
    if (CharCode == VK_SHIFT) _Keys &= ~ssShift;
    if (CharCode == VK_CONTROL) _Keys &= ~ssCtrl;
  }
  Changed();
}

void TShortcutW::Changed() {
  Invalidate();
  if (OnChange) OnChange(this);
}

void TShortcutW::PaintBGEvent() {
  Ref<IxCanvas> C = getCanvas();
  const TColor Color = Focused() ? TColor(0xFF00000D) : GetEnabled() ? TColor(0xFF000005) : TColor(0xFF00000F);
  C->getBrush()->setColor(Color);
  C->getPen()->setColor(Color);
  C->DrawRect(ClientRect());
}

void TShortcutW::PaintFGEvent() {
  if (!GetEnabled()) return;
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  if (Focused()) C->getFont()->setColor(TColor(0xFF00000E));
  const String Text = getCaptionW();
  C->DrawText(ClientRect(), Text.data(), static_cast<Integer>(Text.size()));
}
