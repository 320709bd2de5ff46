// The drop label and the colour box on a real X server with a window
// manager: a click on the label's link opens its choices and a click on one
// chooses it; the colour box picks red from its list. Screenshots of both
// open lists in the light and the dark look are kept
// (DropLabelDisplay-*.ppm in the working folder).
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "Controls/Form_y.h"
#include "Controls/Widgets/ColorBoxW_y.h"
#include "Controls/Widgets/DropLabelW_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TempFolder.h"
#include "ThemeOfTheLook.h"

namespace {

// Drives both controls with real pointer input and checks the state they end in. Each step works
// out a screen position from a control's own layout, hands it to an input script and pumps the
// event loop until the script has finished and the control has changed. The theme switches are
// global, so the helper that takes the pictures and the teardown both put them back to light.
class DropLabelDisplay : public TyWindowManagerSuite<DropLabelDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(100, 100, 460, 420);
    Label = new TDropLabelW(Form.get());
    Label->SetParent(Form.get());
    Label->SetBounds(20, 20, 300, 24);
    Label->setCaptionW(u"Sort the list by |");
    for (const Char* I : {u"name", u"size", u"date"}) Label->Append(I);
    Label->setOnChange([this](TDropLabelW*) { ++Changes; });
    Colors = new TColorBoxW(Form.get());
    Colors->Construct();
    Colors->SetParent(Form.get());
    Colors->SetBounds(20, 60, 180, 24);
    Colors->setStyles(ColorBoxWStyles(cbsCustom) | ColorBoxWStyles(cbsTransparent));
    ASSERT_TRUE(ShowAndActivate(*Form));
  }
  // Runs after a skipped or failed setup too, when Form may still be null.
  void TearDown() override {
    SetThemeDarkMode(false);
    SetNCThemeOpener(nullptr);
    Form.reset();
  }
  // The position is fixed when this is called, so the control must already be in its final place.
  // With --sync xdotool waits for the pointer to arrive, so a click that follows lands there.
  static std::vector<std::string> MoveTo(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }
  // The dropped state alone is not enough: a click can only reach the list once its window is
  // exposed. The earlier checks guard the pointers that the later ones follow.
  static bool Shown(TDropDownW* L) {
    return L->getDropped() && L->HandleAllocated() && L->Handle()->Widget->windowHandle() &&
           L->Handle()->Widget->windowHandle()->isExposed();
  }
  static void Screens(const std::string& Name) {
    SetNCThemeOpener(&OpenThemeOfTheLook);
    for (bool Dark : {false, true}) {
      SetThemeDarkMode(Dark);
      for (Integer I = 0; I < FormCount(); ++I)
        if (Forms(I)->HandleAllocated()) RedrawWindow(Forms(I)->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      // The open list is repainted by a call of its own, besides the forms.
      if (TDropDownW* L = ActiveDropDownW()) L->Invalidate();
      // The condition never holds, so the loop runs its full time and the repaint can reach the
      // screen.
      LoopFor([] { return false; }, 1);
      SaveScreen("DropLabelDisplay-" + Name + "-" + (Dark ? "dark" : "light") + ".ppm");
    }
    SetThemeDarkMode(false);
    SetNCThemeOpener(nullptr);
  }

  std::unique_ptr<TyForm> Form;
  TDropLabelW* Label = nullptr;
  TColorBoxW* Colors = nullptr;
  int Changes = 0;
};

TEST_F(DropLabelDisplay, LinkClickChoosesByMouseAndTheColourBoxPicksRed) {
  TyArrayOfDropLabelWRecord Pieces;
  Integer Hot = -1;
  Label->TextExtent(Pieces, Hot);
  ASSERT_EQ(Pieces.size(), 3u);
  const TRect Link = Pieces[1].Rect;
  TyInputScript Open({MoveTo(Label, TPoint{Link.Left + 5, Link.Bottom / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Open.Done() && Shown(Label->getDropDownW()); }));
  EXPECT_TRUE(Label->Focused());
  Screens("label");
  TDropDownW* L = Label->getDropDownW();
  // The middle of the second row: with 16 px rows, 16 + 8 = 24, which gives index 1.
  TyInputScript Choose({MoveTo(L, TPoint{20, L->getLineHeight() + L->getLineHeight() / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Choose.Done() && !L->getDropped(); }));
  EXPECT_EQ(Label->getItemIndex(), 1);
  EXPECT_EQ(Changes, 1);

  TComboBoxW* Combo = Colors->getComboBoxW();
  TyInputScript Drop({MoveTo(Combo->getTextW(), TPoint{30, 8}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Drop.Done() && Shown(Combo->getDropDownW()); }));
  Screens("colours");
  TDropDownW* C = Combo->getDropDownW();
  // Red is entry 12 (after "Custom..." and eleven colours).
  const TPoint Red{40, 12 * C->getLineHeight() + C->getLineHeight() / 2};
  TyInputScript Pick({MoveTo(C, Red), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Pick.Done() && !C->getDropped(); }));
  // A colour value keeps red in its low byte, while the hex text puts red first.
  EXPECT_EQ(Colors->getSelectedColor(), 0x0000FF);
  EXPECT_EQ(Colors->getSelectedColorHex(), u"#FF0000");
}

}  // namespace
