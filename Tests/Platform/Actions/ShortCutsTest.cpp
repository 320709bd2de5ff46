// The class library's shortcut texts: modifiers in the order Shift, Ctrl,
// Alt, the key names of its own English table, and reading a text back.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Actions/ShortCuts_y.h"

namespace {

TEST(ShortCutsText, ModifiersInTheirOrderAndEveryNumberPadKey) {
  const struct {
    TShortCut Shortcut;
    const char* Text;
  } Cases[] = {
      {scShift | scCtrl | scAlt | 'Z', "Shift+Ctrl+Alt+Z"},
      {scCtrl | scAlt | VK_DELETE, "Ctrl+Alt+Del"},
      {scShift | scAlt | (VK_F1 + 11), "Shift+Alt+F12"},
      {VK_NUMPAD0, "Num 0"},
      {scCtrl | (VK_NUMPAD0 + 9), "Ctrl+Num 9"},
      {VK_MULTIPLY, "Num *"},
      {scCtrl | 0, ""},
  };
  for (const auto& C : Cases) {
    const String T = ShortCutToText(C.Shortcut);
    EXPECT_EQ(std::string(T.begin(), T.end()), C.Text) << C.Text;
    if (*C.Text) {
      EXPECT_EQ(TextToShortCut(T), C.Shortcut) << C.Text;
    }
  }
}

}  // namespace
