// The combo box on a real X server with a window manager: its list dropped
// by Alt+Down and by its button, an item chosen by Down and Enter and by a
// click on the third line, and the list closed by an outside click that
// reaches nothing below it. Screenshots of the open list in the light and the
// dark look are kept (ComboBoxDisplay-*.ppm in the working folder).
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "Controls/Form_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "ThemeOfTheLook.h"

namespace {

// A control that counts the presses it gets.
class TyComboPressTarget : public TWinControlW {
 public:
  explicit TyComboPressTarget(TWinControl* Owner) : TWinControlW(Owner) {}
  void LeftButtonDownEvent(Integer, Integer, TShiftState) override { ++Presses; }
  int Presses = 0;
};

class ComboBoxDisplay : public TyWindowManagerSuite<ComboBoxDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(100, 100, 420, 300);
    Box = new TComboBoxW(Form.get());
    Box->SetParent(Form.get());
    Box->SetBounds(20, 20, 220, 24);
    for (const Char* I : {u"Apple", u"Apricot", u"Banana", u"Cherry", u"Damson"}) Box->ItemsAdd(I);
    Box->OnRollUp = [this](TComboBoxW*) { ++RollUps; };
    List = new TComboBoxW(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(260, 20, 140, 24);
    List->setStyle(boxDropDownList);
    for (const Char* I : {u"Red", u"Green", u"Blue"}) List->ItemsAdd(I);
    List->setItemIndex(1);
    Below = new TyComboPressTarget(Form.get());
    Below->SetParent(Form.get());
    Below->SetBounds(20, 230, 380, 50);
    ASSERT_TRUE(ShowAndActivate(*Form));
  }
  void TearDown() override {
    SetThemeDarkMode(false);
    SetNCThemeOpener(nullptr);
    Form.reset();
  }
  static std::vector<std::string> MoveTo(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }
  // The list is open and its window mapped on the server.
  bool ListShown() {
    TDropDownW* L = Box->getDropDownW();
    return L->getDropped() && L->HandleAllocated() && L->Handle()->Widget->windowHandle() &&
           L->Handle()->Widget->windowHandle()->isExposed();
  }

  std::unique_ptr<TyForm> Form;
  TComboBoxW* Box = nullptr;
  TComboBoxW* List = nullptr;
  TyComboPressTarget* Below = nullptr;
  int RollUps = 0;
};

TEST_F(ComboBoxDisplay, DroppedByKeysAndButtonChosenByKeysAndClick) {
  // Alt+Down in the edit part opens the list; Down and Enter choose the
  // next item and close it.
  TyInputScript Open({MoveTo(Box->getEditW(), TPoint{20, 8}), {"click", "1"}, {"key", "alt+Down"}});
  ASSERT_TRUE(LoopFor([&] { return Open.Done() && ListShown(); }));
  EXPECT_TRUE(Box->getEditW()->Focused()) << "the edit part keeps the keyboard";
  SetNCThemeOpener(&OpenThemeOfTheLook);
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Box->getDropDownW()->Invalidate();
    LoopFor([] { return false; }, 1);
    SaveScreen(std::string("ComboBoxDisplay-open-") + (Dark ? "dark" : "light") + ".ppm");
  }
  SetThemeDarkMode(false);
  SetNCThemeOpener(nullptr);
  TyInputScript Choose({{"key", "Down", "Down"}, {"key", "Return"}});
  ASSERT_TRUE(LoopFor([&] { return Choose.Done() && !Box->getDropped(); }));
  EXPECT_EQ(CharToUTF8Lenient(Box->getText()), "Apricot");

  // The button opens the list; a click on its third line chooses Banana.
  TDropDownButtonW* Button = Box->getDropDownButtonW();
  TyInputScript Press({MoveTo(Button, TPoint{Button->Width() / 2, Button->Height() / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Press.Done() && ListShown(); }));
  TDropDownW* L = Box->getDropDownW();
  const TPoint Third{30, 2 * L->getLineHeight() + L->getLineHeight() / 2};
  TyInputScript Click({MoveTo(L, Third), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Click.Done() && !Box->getDropped(); }));
  EXPECT_EQ(CharToUTF8Lenient(Box->getText()), "Banana");
  EXPECT_EQ(RollUps, 1) << "only the click chose through the list";
  EXPECT_TRUE(Box->getEditW()->Focused());
}

TEST_F(ComboBoxDisplay, OutsideClickClosesAndReachesNothingBelow) {
  TDropDownButtonW* Button = Box->getDropDownButtonW();
  TyInputScript Press({MoveTo(Button, TPoint{Button->Width() / 2, Button->Height() / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Press.Done() && ListShown(); }));
  TyInputScript Outside({MoveTo(Below, TPoint{300, 25}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Outside.Done() && !Box->getDropped(); }));
  LoopFor([] { return false; }, 1);
  EXPECT_EQ(Below->Presses, 0) << "the closing click is consumed";
  EXPECT_EQ(CharToUTF8Lenient(Box->getText()), "") << "closed without a choice";
  TyInputScript Again(std::vector<std::vector<std::string>>{{"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Again.Done() && Below->Presses == 1; })) << "later clicks pass";

  // The list style: a click on the text part opens, a second click on it
  // closes without reopening; the text is unchanged.
  TyInputScript Toggle({MoveTo(List->getTextW(), TPoint{20, 8}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Toggle.Done() && List->getDropped(); }));
  SaveScreen("ComboBoxDisplay-list-light.ppm");
  TyInputScript Close(std::vector<std::vector<std::string>>{{"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Close.Done() && !List->getDropped(); }));
  LoopFor([] { return false; }, 1);
  EXPECT_FALSE(List->getDropped());
  EXPECT_EQ(CharToUTF8Lenient(List->getText()), "Green");
}

}  // namespace
