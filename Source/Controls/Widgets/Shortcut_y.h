// Shortcut texts and the shortcut field.
//
// `ShortcutToTextW` is the text of a shortcut in menus, toolbar hints and
// dialogs: "Ctrl+", "Shift+", "Alt+" in that order before the key name
// (the fifteen named keys, letters and digits, the keypad digits as plain
// digits, "F1" to "F24", else the platform's key name); empty when the key
// has no name, whatever the modifiers.
//
// `TShortcutW` records a key combination: holding Ctrl and Shift shows
// "Ctrl+Shift+", a key pressed with modifiers records the shortcut, a key
// pressed alone clears it; Alt arrives as a system key and only clears a
// recorded shortcut. With nothing recorded or held the field shows the hint
// "(To create a shortcut, press and hold down CTRL+SHIFT and any other
// key)", whose words are the resource string rsShortcutHint (translated).
// Drawn highlighted while focused.
#pragma once

#include "Controls/WinControlW_y.h"
#include "Platform/Actions/Actions_y.h"
#include "System/ResourceStrings_y.h"

String ShortcutToTextW(TShortCut Shortcut);
// The text of the shortcut an action holds.
String ShortcutOfActionToText(const TCustomAction* Action);
// The hint's words; the start-up registers them with the resource texts.
inline constexpr TyResourceString rsShortcutHint{
    64784, u"To create a shortcut, press and hold down CTRL+SHIFT and any other key"};
// The field's text with nothing recorded or held: the hint in parentheses.
String ShortcutHintText();

class TShortcutW : public TWinControlW {
 public:
  explicit TShortcutW(TWinControl* Owner);
  virtual String getCaptionW();
  // Parses the text (TextToShortCut) into key and modifiers and repaints;
  // OnChange does not fire.
  virtual void setCaptionW(StringView Text);
  WORD getCharCode() const { return _CharCode; }
  TShiftState getKeys() const { return _Keys; }
  TWinControlWNotifyEvent OnChange;

  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;
  void EnterEvent() override;
  void LeaveEvent() override;
  void KeyDownEvent(WORD CharCode, TShiftState Keys) override;
  void KeyUpEvent(WORD CharCode, TShiftState Keys) override;
  void PaintBGEvent() override;
  void PaintFGEvent() override;

 private:
  void Changed();
  WORD _CharCode = 0;
  TShiftState _Keys = 0;
};
