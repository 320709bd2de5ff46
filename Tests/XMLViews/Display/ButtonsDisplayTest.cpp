// Push buttons, check boxes, radio buttons in two group boxes on a panel,
// and a column list box on a real X server with a window manager: clicks
// toggle and check, Alt plus a group box's accelerator focuses its control,
// a click and a key move the list's selection, Enter presses the default
// button and Escape the cancel button, all sent through the server
// (xdotool); screenshots in the light and the dark look are kept
// (ButtonsDisplay-*.ppm in the working folder) for people to look at.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "Coloring/ColoringManager_y.h"
#include "Coloring/LookOnlyColoring.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Controls/Widgets/ListBoxW_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Theme_y.h"
#include "Support/TempFolder.h"

namespace {

// The system colours of the look, as the program's theme hooks answer them.
COLORREF ButtonsDisplaySysColor(int Index) {
  const TyThemePalette& P = ThemePalette();
  switch (Index) {
    case COLOR_WINDOW:
      return static_cast<COLORREF>(P[8]);
    case COLOR_WINDOWFRAME:
      return static_cast<COLORREF>(P[9]);
    case COLOR_WINDOWTEXT:
      return static_cast<COLORREF>(P[10]);
    case COLOR_HIGHLIGHT:
      return static_cast<COLORREF>(P[5]);
    case COLOR_HIGHLIGHTTEXT:
      return static_cast<COLORREF>(P[6]);
    case COLOR_BTNSHADOW:
      return static_cast<COLORREF>(P[2]);
    case COLOR_GRAYTEXT:
      return static_cast<COLORREF>(P[4]);
    case COLOR_BTNTEXT:
      return static_cast<COLORREF>(P[3]);
    case COLOR_BTNHIGHLIGHT:
      return static_cast<COLORREF>(P[1]);
    default:
      return static_cast<COLORREF>(P[0]);
  }
}

class ButtonsDisplay : public TyWindowManagerSuite<ButtonsDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    // The runner's own colouring manager comes back after the test.
    Saved = GetColoringManager();
    Look = New<TyLookOnlyColoringManager>();
    SetColoringManager(Look);
    ReleaseThemeRenderer();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(60, 60, 640, 420);
    Panel = Make<TPanelW>(Form.get(), 0, 0, 640, 420);
    Encoding = Make<TGroupBoxW>(Panel, 10, 10, 200, 90);
    Encoding->setCaptionW(u"&Encoding");
    Utf8 = Radio(Encoding, 10, 25, u"UTF-&8");
    Utf16 = Radio(Encoding, 10, 55, u"UTF-1&6");
    Ends = Make<TGroupBoxW>(Panel, 220, 10, 200, 90);
    Ends->setCaptionW(u"&Line ends");
    Lf = Radio(Ends, 10, 25, u"L&F");
    Crlf = Radio(Ends, 10, 55, u"C&RLF");
    Encoding->setFocusControl(Utf8);
    Ends->setFocusControl(Crlf);
    Wrap = Make<TCheckBoxW>(Panel, 10, 110, 100, 20);
    Wrap->setCaptionW(u"&Wrap lines");
    Tabs = Make<TCheckBoxW>(Panel, 10, 135, 100, 20);
    Tabs->setCaptionW(u"Show &tabs");
    Tabs->setChecked(true);
    Tabs->SetEnabled(false);
    List = Make<TListBoxW>(Panel, 10, 165, 410, 180);
    // The owner chooses the list's text colour: the window text of the look.
    List->Font().setColor(SystemColor(COLOR_WINDOWTEXT));
    List->FontChanged();
    List->setOnGetColumnCount([](TWinControl*, Integer& N) { N = 2; });
    List->setOnGetColumnCaption([](TWinControl*, Integer C, String& S) { S = C == 0 ? u"Element" : u"Namespace"; });
    List->setOnGetColumnWidth([](TWinControl*, Integer, Integer& W) { W = 160; });
    List->setOnGetItemCount([](TWinControl*, Integer& N) { N = 50; });
    List->setOnGetItemText([](TWinControl*, Integer C, Integer I, String& S) {
      const std::string T = (C == 0 ? "element-" : "urn:example:") + std::to_string(I);
      S = String(T.begin(), T.end());
    });
    Ok = Make<TPushButtonW>(Panel, 330, 370, 90, 30);
    Ok->setCaptionW(u"OK");
    Ok->setDefault(true);
    Ok->OnClick = [this](TWinControl*) { ++OkClicks; };
    Cancel = Make<TPushButtonW>(Panel, 430, 370, 90, 30);
    Cancel->setCaptionW(u"Cancel");
    Cancel->setCancel(true);
    Cancel->OnClick = [this](TWinControl*) { ++CancelClicks; };
    Apply = Make<TPushButtonW>(Panel, 530, 370, 90, 30);
    Apply->setCaptionW(u"&Apply");
    Apply->SetEnabled(false);
    Utf8->setChecked(true);
    ASSERT_TRUE(ShowAndActivate(*Form));
    List->Refresh();
    List->SetFocus();
  }
  void TearDown() override {
    Form.reset();
    SetSysColorHook(nullptr);
    SetColoringManager(Saved);
    ReleaseThemeRenderer();
    SetThemeDarkMode(false);
  }
  template <class T>
  T* Make(TWinControl* Parent, Integer X, Integer Y, Integer W, Integer H) {
    auto* C = new T(Form.get());
    C->SetParent(Parent);
    C->SetBounds(X, Y, W, H);
    return C;
  }
  TRadioButtonW* Radio(TWinControl* Parent, Integer X, Integer Y, const Char* Caption) {
    auto* R = Make<TRadioButtonW>(Parent, X, Y, 90, 20);
    R->setCaptionW(Caption);
    return R;
  }
  // A click in the middle of the control's left part (over its glyph or
  // caption).
  std::vector<std::vector<std::string>> ClickAt(TWinControl* C, TPoint Client) {
    const TPoint P = C->ClientToScreen(Client);
    return {{"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)}, {"click", "1"}};
  }
  void Shot(bool Dark) {
    Look->Dark = Dark;
    SetThemeDarkMode(Dark);
    GetThemeRenderer()->UpdateDarkMode();
    SetSysColorHook(Dark ? &ButtonsDisplaySysColor : nullptr);
    RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
    LoopFor([] { return false; }, 1);
    SaveScreen(std::string("ButtonsDisplay-") + (Dark ? "dark" : "light") + ".ppm");
  }

  Ref<IyColoringManager> Saved;
  Ref<TyLookOnlyColoringManager> Look;
  std::unique_ptr<TyForm> Form;
  TPanelW* Panel = nullptr;
  TGroupBoxW *Encoding = nullptr, *Ends = nullptr;
  TRadioButtonW *Utf8 = nullptr, *Utf16 = nullptr, *Lf = nullptr, *Crlf = nullptr;
  TCheckBoxW *Wrap = nullptr, *Tabs = nullptr;
  TListBoxW* List = nullptr;
  TPushButtonW *Ok = nullptr, *Cancel = nullptr, *Apply = nullptr;
  int OkClicks = 0, CancelClicks = 0;
};

TEST_F(ButtonsDisplay, ClicksAcceleratorsDefaultAndCancel) {
  // Clicks toggle the check box and check radio buttons per group box.
  TyInputScript Clicks([&] {
    std::vector<std::vector<std::string>> S;
    for (auto* C : std::initializer_list<TWinControl*>{Wrap, Lf, Utf16})
      for (auto& Step : ClickAt(C, TPoint{6, C->Height() / 2})) S.push_back(Step);
    return S;
  }());
  ASSERT_TRUE(LoopFor([&] { return Clicks.Done() && Utf16->getChecked(); }));
  EXPECT_TRUE(Wrap->getChecked());
  EXPECT_TRUE(Lf->getChecked());
  EXPECT_FALSE(Utf8->getChecked()) << "checking UTF-16 unchecked its group's other button";
  EXPECT_FALSE(Crlf->getChecked());
  EXPECT_TRUE(Lf->getChecked()) << "the other group box keeps its choice";
  // Alt plus a group box's accelerator focuses its control.
  TyInputScript Accel(std::vector<std::vector<std::string>>{{"key", "alt+l"}});
  ASSERT_TRUE(LoopFor([&] { return Accel.Done() && Crlf->Focused(); })) << "Alt+L did not focus the CRLF button";
  EXPECT_FALSE(Crlf->getChecked()) << "focusing is not choosing";
  // A click on the fourth row, then Down.
  const Integer Row = List->getCanvasCharHeight();
  TyInputScript Rows([&] {
    auto S = ClickAt(List, TPoint{40, List->getColumnCaptionHeight() + 3 * Row + Row / 2});
    S.push_back({"key", "Down"});
    return S;
  }());
  ASSERT_TRUE(LoopFor([&] { return Rows.Done() && List->getSelectedIndex() == 4; }))
      << "selected " << List->getSelectedIndex();
  EXPECT_TRUE(List->Focused());
  EXPECT_TRUE(Ok->getDefaulted());
  // Enter presses the default button, Escape the cancel button.
  TyInputScript Enter(std::vector<std::vector<std::string>>{{"key", "Return"}});
  ASSERT_TRUE(LoopFor([&] { return Enter.Done() && OkClicks == 1; }));
  TyInputScript Escape(std::vector<std::vector<std::string>>{{"key", "Escape"}});
  ASSERT_TRUE(LoopFor([&] { return Escape.Done() && CancelClicks == 1; }));
  EXPECT_EQ(OkClicks, 1);
  // Shift+Enter presses nothing.
  TyInputScript ShiftEnter(std::vector<std::vector<std::string>>{{"key", "shift+Return"}});
  ASSERT_TRUE(LoopFor([&] { return ShiftEnter.Done(); }));
  LoopFor([] { return false; }, 1);
  EXPECT_EQ(OkClicks, 1);
  EXPECT_EQ(Clicks.Failures() + Accel.Failures() + Rows.Failures() + Enter.Failures() + Escape.Failures(), 0);
  // What a keyboard user sees: accelerators and the focus rectangle shown.
  Wrap->SetFocus();
  CyUIState::Show(Form->Handle(), UIStates({uiShowAccel, uiShowFocusRect}));
  for (bool Dark : {false, true}) Shot(Dark);
}

}  // namespace
