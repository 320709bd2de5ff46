// The repaint after a scheme change on real forms of the offscreen
// platform: the steps of the invalidator in order, the theme renderer's
// dark-mode switch posting theme changes once per switch, its class swaps,
// detail tables and system colours.
#include "Coloring/ColoringInvalidator_y.h"
#include "ColoringTestSupport.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Messages_y.h"
#include "Platform/Gui/Recording_y.h"

namespace {

// One log is shared by the controls and the image list callback, so entries from different objects
// stand in the order they happened. Being static, it outlives a test, which is why SetUp empties
// it.
std::vector<std::string>& Log() {
  static std::vector<std::string> L;
  return L;
}

// A control of a colour group that logs its theme changes, focus moves and
// redraw switches.
class TyGroupControl : public TWinControl, public IColorGroupControl {
 public:
  TyGroupControl(TWinControl* Parent, TyColorGroup Group, std::string Name) : TWinControl(Parent), _Group(Group) {
    this->Name = String(Name.begin(), Name.end());
    // The parameter is moved only after the line above has copied its characters; in the other
    // order the control's name would come out empty. The parameter also hides the member Name,
    // hence the explicit this.
    _Tag = std::move(Name);
    SetParent(Parent);
    SetBounds(10, 10, 100, 30);
  }
  // The invalidator decides by this answer: it recolours controls of group B and leaves those of
  // group A as they are.
  TyColorGroup getColorGroup() override { return _Group; }
  // Focus and redraw messages are written down on arrival, before the base class acts on them.
  // Theme changes are only counted, so the posted ones cannot disturb the order of entries that a
  // test compares.
  void WndProc(TMessage& M) override {
    switch (M.Msg) {
      case WM_THEMECHANGED:
        ++ThemeChanges;
        break;
      case WM_KILLFOCUS:
        Log().push_back(_Tag + " kill focus");
        break;
      case WM_SETFOCUS:
        Log().push_back(_Tag + " set focus");
        break;
      case WM_SETREDRAW:
        Log().push_back(_Tag + (M.WParam ? " redraw on" : " redraw off"));
        break;
    }
    // The message must still reach the base class, or the control would record focus and redraw
    // changes without carrying them out.
    TWinControl::WndProc(M);
  }
  int ThemeChanges = 0;

 private:
  TyColorGroup _Group;
  std::string _Tag;
};

class TyLoggedForm : public TForm {
 public:
  using TForm::TForm;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_THEMECHANGED) ++ThemeChanges;
    if (M.Msg == WM_SIZE) ++Sizes;
    TForm::WndProc(M);
  }
  int ThemeChanges = 0, Sizes = 0;
};

class Invalidator : public ColoringFixture {
 protected:
  // The schemes are written before the manager is made, since its registry is built from the files
  // present. Activating the light scheme, draining the queue and clearing the log last gives every
  // test the same quiet starting point.
  void SetUp() override {
    WriteScheme("Dark", SchemeText({{"Editor", {{"Text", "#2B2B2B", "#E0E0E0"}}}}));
    WriteScheme("Dusk", SchemeText({{"Editor", {{"Text", "#303030", "#D0D0D0"}}}}));
    WriteScheme("Day", SchemeText({{"Editor", {{"Text", "", "#101010"}}}}));
    Log().clear();
    Form.SetBounds(50, 50, 300, 200);
    Form.Show();
    Inner = new TyGroupControl(B, colGroupB, "inner");
    // The callback notes the inner control's colour at the moment it is called. An entry ending in
    // 2829099, which is 0x2B2B2B, therefore proves that the controls were recoloured before the
    // image lists were updated.
    SetImageListColorsUpdater(
        [this] { Log().push_back("image lists, inner colour " + std::to_string(Inner->Color())); });
    M = MakeManager();
    M->Activate(u"Day");
    ProcessMessages();
    Log().clear();
  }
  // The updater captures this fixture, so it is removed before the fixture goes. Messages still
  // waiting are then delivered while their windows exist.
  void TearDown() override {
    SetImageListColorsUpdater(nullptr);
    ProcessMessages();
  }
  int ThemeChanges() { return Form.ThemeChanges + A->ThemeChanges + B->ThemeChanges + Inner->ThemeChanges; }

  // Members are initialised in the order of declaration, and the initialisers of A and B take the
  // form's address, so Form has to stay above them.
  TyLoggedForm Form{nullptr};
  TyGroupControl* A = new TyGroupControl(&Form, colGroupA, "a");
  TyGroupControl* B = new TyGroupControl(&Form, colGroupB, "b");
  TyGroupControl* Inner = nullptr;
  Ref<IyColoringManager> M;
};

TEST_F(Invalidator, RecoloursGroupBThenRecreatesTheCaretThenTheImageLists) {
  const TColor AColour = A->Color();
  // A focused control is needed for the caret step to have something to act on. The log is cleared
  // afterwards because this call writes a focus entry of its own.
  Inner->SetFocus();
  Log().clear();
  auto OldXML = GetXMLColoring();
  M->Activate(u"Dark");
  EXPECT_NE(GetXMLColoring(), OldXML);
  EXPECT_EQ(B->Color(), 0x2B2B2B);
  EXPECT_EQ(B->Font().getColor(), 0xE0E0E0);
  EXPECT_EQ(Inner->Color(), 0x2B2B2B) << "children are walked too";
  EXPECT_EQ(A->Color(), AColour) << "group A keeps its colours";
  // Focus is taken away and given back between redraw off and redraw on, so the switch is not
  // painted. The image lists come last because they depend on the new colours.
  const std::vector<std::string> Expected = {"inner redraw off", "inner kill focus", "inner set focus",
                                             "inner redraw on",
                                             "image lists, inner colour " + std::to_string(0x2B2B2B)};
  EXPECT_EQ(Log(), Expected);
  EXPECT_EQ(FocusedControl(), Inner);

  // A transparent text background recolours with the system window colour.
  M->Activate(u"Day");
  EXPECT_EQ(B->Color(), SystemColor(COLOR_WINDOW));
  EXPECT_EQ(B->Font().getColor(), 0x101010);
}

TEST_F(Invalidator, ADarkSchemeSwitchesThePaletteAndPostsThemeChangesOncePerSwitch) {
  EXPECT_FALSE(GetThemeRenderer()->getDarkMode());
  EXPECT_EQ(ThemePalette()[8], 0xFFFFFF);
  // The width and the count of size messages are taken before the switch, because the form is
  // resized and restored: the width must end unchanged while at least two more size messages have
  // arrived.
  const int Width = Form.Width();
  const int Sizes = Form.Sizes;

  M->Activate(u"Dark");
  EXPECT_TRUE(GetThemeRenderer()->getDarkMode());
  EXPECT_EQ(ThemePalette()[8], 0x2C2C2C);
  // Nothing may have arrived yet, since posted messages wait until ProcessMessages runs. A sent
  // message would already have been counted here.
  EXPECT_EQ(ThemeChanges(), 0) << "posted, not sent";
  ProcessMessages();
  EXPECT_EQ(Form.ThemeChanges, 1);
  EXPECT_EQ(ThemeChanges(), 4) << "the form and each window below it";
  EXPECT_EQ(Form.Width(), Width);
  EXPECT_GE(Form.Sizes, Sizes + 2) << "widened and narrowed by a pixel";

  M->Activate(u"Dusk");  // dark again: no change, nothing posted
  ProcessMessages();
  EXPECT_EQ(ThemeChanges(), 4);

  M->Activate(u"Day");
  ProcessMessages();
  EXPECT_FALSE(GetThemeRenderer()->getDarkMode());
  EXPECT_EQ(ThemePalette()[8], 0xFFFFFF);
  // The counters are never reset, so the total tells the story: 4 after the first switch, still 4
  // after moving from one dark scheme to another, and 4 more on the way back to light.
  EXPECT_EQ(ThemeChanges(), 8);
}

// A class list is swapped only when the whole string matches, case included. "Button" and the
// two-name list "BUTTON;EDIT" therefore pass through unchanged, as does a class without a dark
// counterpart. The prefix depends on the class, so it cannot be added by one common rule.
TEST_F(Invalidator, TheRendererSwapsExactClassNamesInTheDarkLook) {
  struct Case {
    StringView List, Dark;
  } Cases[] = {{u"BUTTON", u"DARKMODE_EXPLORER::BUTTON"},
               {u"COMBOBOX", u"DARKMODE_CFD::COMBOBOX"},
               {u"EDIT", u"DARKMODE_CFD::EDIT"},
               {u"EXPLORER::TREEVIEW", u"DARKMODE_EXPLORER::TREEVIEW"},
               {u"MENU", u"DARKMODE::MENU"},
               {u"Button", u"Button"},
               {u"BUTTON;EDIT", u"BUTTON;EDIT"},
               {u"LISTVIEW", u"LISTVIEW"}};
  for (const Case& C : Cases) {
    EXPECT_EQ(DarkModeClassList(C.List, true), C.Dark);
    EXPECT_EQ(DarkModeClassList(C.List, false), C.List);
  }
  EXPECT_EQ(DarkModeSubAppName(u"EXPLORER", true), u"DARKMODE_EXPLORER");
  EXPECT_EQ(DarkModeSubAppName(u"Explorer", true), u"Explorer");
  EXPECT_EQ(DarkModeSubAppName(u"EXPLORER", false), u"EXPLORER");

  auto Light = GetThemeRenderer()->OpenTheme(Form.Handle(), u"BUTTON");
  EXPECT_FALSE(Light->getIsDark());
  M->Activate(u"Dark");
  auto Dark = GetThemeRenderer()->OpenTheme(Form.Handle(), u"BUTTON");
  EXPECT_TRUE(Dark->getIsDark());
  // The theme keeps the name the caller asked for, although the dark look opens another class
  // underneath. Code that needs to know the look has to ask getIsDark.
  EXPECT_EQ(Dark->getClassName(), u"BUTTON");
  EXPECT_THROW(GetThemeRenderer()->OpenTheme(Form.Handle(), u"NOSUCHCLASS"), QuillException);
}

TEST_F(Invalidator, DetailsAndThemeDrawingReachThePlatform) {
  auto R = GetThemeRenderer();
  struct Case {
    Ref<IyThemeRendererThemeDetails> Details;
    Integer Part, State;
  } Cases[] = {
      {R->GetDetails(tbPushButtonHot), BP_PUSHBUTTON, PBS_HOT},
      {R->GetDetails(tbCheckBoxCheckedDisabled), BP_CHECKBOX, CBS_CHECKEDNORMAL + 3},
      {R->GetDetails(tcDropDownButtonPressed), CP_DROPDOWNBUTTON, CBXS_PRESSED},
      {R->GetDetails(teEditTextFocused), EP_EDITTEXT, ETS_FOCUSED},
      {R->GetDetails(tlListItemSelected), LVP_LISTITEM, 3},
      {R->GetDetails(tmPopupItemDisabledHot), MENU_POPUPITEM, MPI_DISABLEDHOT},
      {R->GetDetails(ttGlyphOpened), TVP_GLYPH, GLPS_OPENED},
      {R->GetDetails(twCloseButtonPushed), WP_CLOSEBUTTON, CBS_PUSHED},
  };
  // Checked box states run normal, hot, pressed, disabled, so the disabled one is
  // CBS_CHECKEDNORMAL plus 3. State 3 of a list item is the selected one.
  for (const Case& C : Cases) {
    EXPECT_EQ(C.Details->getPart(), C.Part);
    EXPECT_EQ(C.Details->getState(), C.State);
  }
  HDC Rec = CreateRecordingDC(100, 40);
  auto Theme = R->OpenTheme(nullptr, u"BUTTON");
  Theme->DrawThemeBackground(Rec, R->GetDetails(tbPushButtonPressed), TRect{0, 0, 80, 24}, nullptr);
  // This has to stop the test on failure, because calling front on an empty log is undefined.
  ASSERT_FALSE(RecordingLog(Rec).empty());
  const TyRecord& First = RecordingLog(Rec).front();
  EXPECT_EQ(First.Kind, TyRecordKind::ThemeBackground);
  EXPECT_EQ(First.Part, BP_PUSHBUTTON);
  EXPECT_EQ(First.State, PBS_PRESSED);
  COLORREF Colour = 0;
  EXPECT_THROW(Theme->GetThemeColor(R->GetDetails(tbPushButtonNormal), 1, Colour), QuillException)
      << "an unsupported property is a failed result";
  DeleteDC(Rec);
}

TEST_F(Invalidator, SystemColoursComeFromTheTheme) {
  auto R = GetThemeRenderer();
  for (int Id : {COLOR_WINDOW, COLOR_BTNFACE, COLOR_WINDOWTEXT})
    EXPECT_EQ(R->GetThemeSysColor(Id), GetSysColor(Id)) << Id;
  SetSysColorOverride(COLOR_WINDOW, 0x2C2C2C);
  EXPECT_EQ(R->GetThemeSysColor(COLOR_WINDOW), 0x2C2C2Cu);
  // The override is process-wide and the fixture's destructor does not undo it, so it is cleared
  // here to keep the dark window colour out of later tests.
  ClearSysColorOverrides();
}

}  // namespace
