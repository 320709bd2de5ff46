// Shortcut texts, the accelerator test of captions and the shortcut field.
#include <gtest/gtest.h>

#include <Qt>

#include "Controls/Form_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Shortcut_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// Copies each character into a single byte, which is right for ASCII only. The texts compared in
// these tests are all ASCII.
std::string Utf8(const String& S) { return std::string(S.begin(), S.end()); }

TEST(ShortcutText, KeysAndModifiers) {
  // The modifiers are written in the fixed order Ctrl, Shift, Alt. Digits of the number pad give
  // the same text as those of the main row. Without a key that has a name the whole text is empty,
  // and the modifiers are not written alone.
  const struct {
    TShortCut Shortcut;
    const char* Text;
  } Cases[] = {
      {scCtrl | scShift | (VK_F1 + 4), "Ctrl+Shift+F5"},
      {scCtrl | scAlt | 'Q', "Ctrl+Alt+Q"},
      {scShift | scAlt | VK_DELETE, "Shift+Alt+Del"},
      {scCtrl | (VK_NUMPAD0 + 5), "Ctrl+5"},
      {VK_NUMPAD0 + 9, "9"},
      {scCtrl | scShift | scAlt | 'Z', "Ctrl+Shift+Alt+Z"},
      {scCtrl | '5', "Ctrl+5"},
      {VK_F24, "F24"},
      {VK_BACK, "BkSp"},
      {VK_PRIOR, "PgUp"},
      {VK_RETURN, "Enter"},
      {scCtrl | VK_OEM_PLUS, "Ctrl+="},
      {scCtrl | scShift | 0, ""},
      {scCtrl | 0xFF, ""},
  };
  for (const auto& C : Cases) EXPECT_EQ(Utf8(ShortcutToTextW(C.Shortcut)), C.Text) << C.Text;
}

TEST(ShortcutText, TextToShortCutReadsWhatTheTextsWrite) {
  // Only keys with a text of their own can make the round trip. A digit of the number pad shares
  // its text with the main row, so the text cannot tell which of the two was meant.
  for (TShortCut S : {TShortCut(scCtrl | 'S'), TShortCut(scCtrl | scShift | (VK_F1 + 4)), TShortCut(scAlt | VK_DOWN),
                      TShortCut(VK_ESCAPE), TShortCut(scShift | scCtrl | scAlt | 'Z')})
    EXPECT_EQ(TextToShortCut(ShortcutToTextW(S)), S) << Utf8(ShortcutToTextW(S));
  EXPECT_EQ(TextToShortCut(u"ctrl+shift+f5"), scCtrl | scShift | (VK_F1 + 4)) << "any case";
  // 0 stands for no shortcut: modifiers without a key, an unknown key name and an empty text all
  // give it.
  EXPECT_EQ(TextToShortCut(u"Ctrl+"), 0) << "no key";
  EXPECT_EQ(TextToShortCut(u"Ctrl+Nothing"), 0);
  EXPECT_EQ(TextToShortCut(u""), 0);
}

TEST(ShortcutText, AcceleratorOfCaption) {
  // The marked letter is compared in lower case while the typed one is taken as it is, so 'a'
  // matches "&As" and 'A' does not. "&&" is passed over as a pair, so the letter after it is not
  // marked. A caption without a mark has no accelerator, not even its first letter.
  const struct {
    const Char* Caption;
    Char Typed;
    bool Accel;
  } Cases[] = {
      {u"Save &As", 'a', true},
      {u"Save &As", 'A', false},
      {u"Bread && &Butter", 'b', true},
      {u"Bread && Butter", 'b', false},
      {u"Bread && Butter", '&', false},
      {u"Ends in &", '&', false},
      {u"&File", 'f', true},
      {u"Fi&le", 'f', false},
      {u"&&x &y", 'x', false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(IsAccelW(C.Typed, C.Caption), C.Accel) << Utf8(String(C.Caption)) << " " << char(C.Typed);
}

// Sets up a focused shortcut field on a visible form, so that injected keys reach it, and counts
// its change notifications.
class ShortcutField : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 300, 100);
    Field = new TShortcutW(&Form);
    Field->SetParent(&Form);
    Field->SetBounds(10, 10, 200, 24);
    Field->OnChange = [this](TWinControlW*) { ++Changes; };
    Form.Show();
    // Comes after Show, since a window has to be visible to take the focus.
    Field->SetFocus();
  }
  // Some tests end with modifier keys still held, and the shift state is global, so it is cleared
  // for the next test.
  void TearDown() override { SetInputShiftState(0); }
  // Modifiers is the state after the event: pressing Ctrl passes the Ctrl flag, releasing it
  // passes 0.
  void Key(Integer QtKey, uint32_t Modifiers, bool Press = true) {
    TyKeyInput K;
    K.QtKey = QtKey;
    K.Modifiers = Modifiers;
    K.Press = Press;
    InjectKey(K);
  }
  TyForm Form{nullptr};
  TShortcutW* Field = nullptr;
  int Changes = 0;
};

TEST_F(ShortcutField, RecordsCtrlShiftF5AndKeepsItAfterTheRelease) {
  EXPECT_EQ(Field->getCaptionW(), ShortcutHintText());
  Key(Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(Utf8(Field->getCaptionW()), "Ctrl+");
  Key(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Utf8(Field->getCaptionW()), "Ctrl+Shift+");
  Key(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Utf8(Field->getCaptionW()), "Ctrl+Shift+F5");
  // Once a full shortcut is recorded, releasing its keys in any step must not shorten it.
  // Modifiers alone are different: they vanish on release, as the next test shows.
  Key(Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, false);
  Key(Qt::Key_Shift, Qt::ControlModifier, false);
  Key(Qt::Key_Control, 0, false);
  EXPECT_EQ(Utf8(Field->getCaptionW()), "Ctrl+Shift+F5");
  // Three presses and three releases, including the releases that leave the caption as it was.
  EXPECT_EQ(Changes, 6) << "every press and release tells";
}

TEST_F(ShortcutField, PlainKeysShiftAloneAndAlt) {
  Key(Qt::Key_Control, Qt::ControlModifier);
  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_Q, Qt::ControlModifier, false);
  Key(Qt::Key_Control, 0, false);
  ASSERT_EQ(Utf8(Field->getCaptionW()), "Ctrl+Q");
  Key(Qt::Key_A, 0);
  EXPECT_EQ(Field->getCaptionW(), ShortcutHintText()) << "a key alone clears";
  Key(Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(Utf8(Field->getCaptionW()), "Shift+");
  Key(Qt::Key_Shift, 0, false);
  EXPECT_EQ(Field->getCaptionW(), ShortcutHintText());
  Key(Qt::Key_Alt, Qt::AltModifier);
  Key(Qt::Key_X, Qt::AltModifier);
  Key(Qt::Key_Alt, 0, false);
  EXPECT_EQ(Field->getCaptionW(), ShortcutHintText()) << "system keys change nothing";
  // Alt together with Ctrl is not a system key in Windows, so this combination is recorded
  // although Alt+X above was not.
  Key(Qt::Key_Control, Qt::ControlModifier);
  Key(Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
  Key(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(Utf8(Field->getCaptionW()), "Ctrl+Alt+Q");
}

// With nothing recorded the field shows the hint in parentheses, its words
// taken from the resource texts: a translated run shows them translated.
TEST_F(ShortcutField, TheHintIsAResourceTextInParentheses) {
  EXPECT_EQ(Utf8(Field->getCaptionW()), "(To create a shortcut, press and hold down CTRL+SHIFT and any other key)");
  class TyGerman final : public IResourceTextLookup {
   public:
    bool FindTranslation(StringView Text, String& Translation) override {
      // Returning false leaves every other text untranslated. The parentheses are not part of the
      // resource text, the field adds them.
      if (Text != rsShortcutHint.Text) return false;
      Translation = u"Strg+Umschalt und eine Taste";
      return true;
    }
  };
  const std::shared_ptr<IResourceTextLookup> Before = SetResourceTextLookup(std::make_shared<TyGerman>());
  // The caption is read while the translation is in force and checked only after the former lookup
  // is back, so later tests see the usual texts.
  const String Caption = Field->getCaptionW();
  SetResourceTextLookup(Before);
  EXPECT_EQ(Utf8(Caption), "(Strg+Umschalt und eine Taste)");
}

TEST_F(ShortcutField, CaptionSetterParsesWithoutTelling) {
  // Assigning a text goes through the parser, so the key code and the modifiers can be read back,
  // but OnChange stays silent.
  Field->setCaptionW(u"Ctrl+Shift+F5");
  EXPECT_EQ(Field->getCharCode(), VK_F1 + 4);
  EXPECT_EQ(Field->getKeys(), ssCtrl | ssShift);
  EXPECT_EQ(Changes, 0);
  Field->SetEnabled(false);
  // A plain A would clear an enabled field, so the text that remains shows that the key was
  // ignored.
  Key(Qt::Key_A, 0);
  EXPECT_EQ(Utf8(Field->getCaptionW()), "Ctrl+Shift+F5") << "a disabled field ignores keys";
}

}  // namespace
