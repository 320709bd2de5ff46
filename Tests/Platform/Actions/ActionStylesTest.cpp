// The action manager's shared keys and the named action-bar styles: a key
// held by several actions runs the first that is enabled after its update;
// a style is listed once per name, a manager's bars, popups and popup items
// take its classes, and unregistering takes it from its managers.
#include <gtest/gtest.h>

#include "Platform/Actions/ActionBars_y.h"

namespace {

TCustomAction* NewKeyAction(TActionManager& M, TShortCut Key, bool Enabled, String& Ran, StringView Name) {
  auto A = std::make_unique<TAction>();
  A->Name = String(Name);
  A->SetShortCut(Key);
  A->OnUpdate = [Enabled](TBasicAction* S) { static_cast<TCustomAction*>(S)->SetEnabled(Enabled); };
  A->OnExecute = [&Ran, Name](TBasicAction*) { Ran += Name; };
  return M.AddAction(std::move(A));
}

TEST(ActionShortCuts, ASharedKeyRunsTheFirstActionEnabledAfterItsUpdate) {
  TWinControl Owner(nullptr);
  TActionManager M(&Owner);
  String Ran;
  constexpr TShortCut Key = scCtrl | 'M';
  NewKeyAction(M, Key, false, Ran, u"a");
  NewKeyAction(M, scCtrl | 'N', true, Ran, u"x");
  TCustomAction* B = NewKeyAction(M, 0, true, Ran, u"b");
  B->SecondaryShortCuts.push_back(Key);
  NewKeyAction(M, Key, true, Ran, u"c");
  EXPECT_TRUE(M.IsShortCut(Key));
  EXPECT_EQ(Ran, u"b") << "the disabled first is passed over, the second (by a secondary key) runs alone";
  // None enabled: the key is not taken and nothing runs.
  TActionManager Off(&Owner);
  String None;
  NewKeyAction(Off, Key, false, None, u"a");
  NewKeyAction(Off, Key, false, None, u"b");
  EXPECT_FALSE(Off.IsShortCut(Key));
  EXPECT_EQ(None, u"");
}

// A style that answers classes of its own.
class TyProbeStyle final : public TActionBarStyleEx {
 public:
  explicit TyProbeStyle(StringView Name) : _Name(Name) {}
  TActionControlClass GetControlClass(TCustomActionBar*, TActionClientItem*) override { return &Control; }
  String GetStyleName() override { return _Name; }
  TActionPopupClass GetPopupClass(TCustomActionBar*) override { return &Popup; }
  TyActionControlClass Control{u"ProbeControl", nullptr};
  TyActionPopupClass Popup{u"ProbePopup", nullptr};

 private:
  String _Name;
};

TEST(ActionBarStyles, AManagersStyleGivesItsBarsTheirClassesUntilUnregistered) {
  TyProbeStyle Probe(u"Probe"), Twin(u"Probe");
  ASSERT_TRUE(RegisterActionBarStyle(&Probe));
  EXPECT_FALSE(RegisterActionBarStyle(&Twin)) << "one style per name";
  EXPECT_EQ(FindActionBarStyle(u"Probe"), &Probe);
  EXPECT_EQ(FindActionBarStyle(u"Other"), nullptr);

  TWinControl Owner(nullptr);
  TActionManager Styled(&Owner), Plain(&Owner);
  Styled.Style = &Probe;
  TCustomActionToolBar StyledBar(&Owner), PlainBar(&Owner);
  StyledBar.SetActionManager(&Styled);
  PlainBar.SetActionManager(&Plain);
  TActionClientItem* Item = StyledBar.ActionClient()->Add();
  TActionClientItem* Sub = Item->Add();
  TActionClientItem* PlainItem = PlainBar.ActionClient()->Add();
  EXPECT_EQ(StyledBar.GetControlClass(Item), &Probe.Control);
  EXPECT_EQ(PlainBar.GetControlClass(PlainItem), StandardButtonControlClass());
  // A popup of the styled bar's items (no manager of its own) asks the
  // items' manager.
  TCustomActionPopupMenu Popup(nullptr);
  EXPECT_EQ(Popup.GetControlClass(Sub), &Probe.Control);
  EXPECT_EQ(PopupClassOf(&StyledBar, Item), &Probe.Popup);
  EXPECT_EQ(PopupClassOf(&PlainBar, PlainItem), StandardMenuPopupClass());

  // The standard style answers the standard classes.
  TStandardStyleActionBars Standard;
  EXPECT_EQ(Standard.GetControlClass(&StyledBar, Item), StandardDropDownButtonClass());
  EXPECT_EQ(Standard.GetControlClass(&Popup, Sub), StandardMenuItemClass());
  EXPECT_EQ(Standard.GetPopupClass(&StyledBar), StandardMenuPopupClass());

  UnregisterActionBarStyle(&Probe);
  EXPECT_EQ(FindActionBarStyle(u"Probe"), nullptr);
  EXPECT_EQ(Styled.Style, nullptr);
  EXPECT_EQ(StyledBar.GetControlClass(Item), StandardDropDownButtonClass());
}

}  // namespace

// A bar control's text is its caption without the accelerator marks: a
// single "&" goes, "&&" stands for one "&". The text's bounds are those of
// the text drawn, measured here in the control's font.
TEST(ActionBarControls, TheTextMeasuredIsTheCaptionWithoutItsMarks) {
  TWinControl Owner(nullptr);
  TActionManager M(&Owner);
  TCustomActionToolBar Bar(&Owner);
  Bar.SetActionManager(&M);
  const struct {
    const char16_t* Caption;
    const char16_t* Shown;
  } Cases[] = {{u"&Save", u"Save"}, {u"Fish && Chips", u"Fish & Chips"}, {u"&&", u"&"}, {u"A&&&B", u"A&B"}};
  for (const auto& C : Cases) Bar.ActionClient()->Add()->SetCaption(C.Caption);
  Bar.CreateControls();
  ASSERT_EQ(Bar.ItemCount(), static_cast<Integer>(std::size(Cases)));
  for (Integer I = 0; I < Bar.ItemCount(); ++I) {
    TCustomActionControl* Control = Bar.ActionControls(I);
    HDC DC = Control->MeasureDC();
    TCanvas Canvas(DC);
    Canvas.Font() = Control->Font();
    const TSize Want = Canvas.TextExtent(Cases[I].Shown);
    Canvas.setHandle(nullptr);
    Control->ReleaseMeasureDC(DC);
    EXPECT_EQ(Control->TextBounds().Right, Want.cx) << "case " << I;
  }
}
