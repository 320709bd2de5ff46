// Dialogs built from XML layouts on a real X server with a window manager,
// against a temporary settings folder: the "Add Element" layout typed into
// and confirmed with Enter, its values stored as its caller stores them; a
// dialog of views changed by keys and clicks, confirmed and saved, then a
// second run cancelled that leaves the saved files as they were; the token
// menu inserting "[]" into a combo box view. Screenshots in the light and
// the dark look are kept (DialogsDisplay-*.ppm in the working folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <QWidget>
#include <QWindow>

#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/ColorBoxW_y.h"
#include "DisplayInput.h"
#include "Drawing/ThemePalette_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"
#include "ThemeOfTheLook.h"
#include "XMLViews/Dialogs/Dialog_y.h"
#include "XMLViews/Dialogs/ModelHelpers_y.h"
#include "XMLViews/Dialogs/RegExprEntryMenu_y.h"
#include "XMLViews/Dialogs/Views_y.h"

namespace {

using TyDialogSteps = std::vector<std::vector<std::string>>;

// The "Add Element" layout of the XML formatting options: two labelled
// edits (the second refuses a colon too) and OK / Cancel.
constexpr const char16_t* AddElementLayout =
    u"<Dialog Width=\"413\" Height=\"168\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">"
    u"<LabelW Left=\"8\" Top=\"8\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
    u"<EditW Left=\"8\" Top=\"24\" Width=\"389\" Filter=\"{}|\" Name=\"Namespace\" Text=\"\"/>"
    u"<LabelW Left=\"8\" Top=\"48\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
    u"<EditW Left=\"8\" Top=\"64\" Width=\"389\" Filter=\"{}|:\" Name=\"LocalElementName\" Text=\"\"/>"
    u"<PushButtonW Left=\"212\" Top=\"104\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" "
    u"OnClick=\"OK\"/>"
    u"<PushButtonW Left=\"310\" Top=\"104\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" "
    u"OnClick=\"Cancel\"/>"
    u"</Dialog>";

// Views over "Preferences.xml" and the find history of "Workspace.xml"; the
// colour box is bound by a helper the caller makes.
constexpr const char16_t* ViewsLayout =
    u"<Dialog Width=\"420\" Height=\"236\" BorderStyle=\"bsDialog\">"
    u"<yModelD Name=\"Prefs\" FileName=\"Preferences.xml\" XPath=\"VX:preferences\"/>"
    u"<yModelD Name=\"Work\" FileName=\"Workspace.xml\" XPath=\"VX:workspace\"/>"
    u"<yCheckBoxView Name=\"Reopen\" Model=\"Prefs\" XPath=\"VX:general/VX:reopen_files\" CaptionW=\"Reopen files\" "
    u"Left=\"8\" Top=\"8\" Width=\"200\" Height=\"20\"/>"
    u"<yEditView Name=\"FontName\" Model=\"Prefs\" XPath=\"VX:font/VX:name\" Left=\"8\" Top=\"36\" Width=\"200\" "
    u"Height=\"22\"/>"
    u"<yDropDownView Name=\"Processor\" Model=\"Prefs\" XPath=\"VX:xml_validation/VX:xml_processor\" "
    u"Items=\"MSXML,Xerces\" Left=\"8\" Top=\"68\" Width=\"200\" Height=\"22\"/>"
    u"<ColorBoxW Name=\"Background\" Left=\"8\" Top=\"100\" Width=\"200\" Height=\"22\"/>"
    u"<yComboBoxView Name=\"History\" Model=\"Work\" XPath=\"VX:find/VX:find_history\" Left=\"8\" Top=\"132\" "
    u"Width=\"300\" Height=\"22\"/>"
    u"<PushButtonW Left=\"219\" Top=\"200\" Width=\"89\" Height=\"23\" CaptionW=\"OK\" Default=\"True\" "
    u"OnClick=\"OK\"/>"
    u"<PushButtonW Left=\"317\" Top=\"200\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"Cancel\" "
    u"OnClick=\"Cancel\"/>"
    u"</Dialog>";

constexpr const char16_t* SchemeFile = u"Themes/Tavrix%20Light.xml";

class DialogsDisplay : public TyWindowManagerSuite<DialogsDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    // The settings service of the start-up knew the user's folders.
    ReleaseSettings();
    Folders = std::make_unique<TySettingsFolders>();
  }
  void TearDown() override {
    SetThemeDarkMode(false);
    SetNCThemeOpener(nullptr);
    ReleaseSettings();
    Folders.reset();
  }

  static std::vector<std::string> ClickAt(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y), "click", "1"};
  }
  static std::vector<std::string> ClickOn(TWinControl* C) {
    return ClickAt(C, TPoint{C->Width() / 2, C->Height() / 2});
  }

  // Runs the dialog: once its form is on the screen it is activated, Steps
  // (made then, when the controls have their screen places) are played, a
  // screenshot is kept, and Finish (Enter, Escape) is played. Answers
  // Execute's answer.
  bool Run(IyDialog& D, const std::function<TyDialogSteps()>& Steps, const TyDialogSteps& Finish,
           const std::string& Shot) {
    std::unique_ptr<TyInputScript> Play, End;
    PostToMainThread([&] {
      TyDialogForm* F = D.getForm();
      auto Exposed = [F] {
        return F->HandleAllocated() && F->Handle()->Widget->windowHandle() &&
               F->Handle()->Widget->windowHandle()->isExposed();
      };
      if (!LoopFor(Exposed, 30)) {
        ADD_FAILURE() << "the dialog did not show";
        F->Close();
        return;
      }
      const std::string Top = std::to_string(F->Handle()->Widget->winId());
      TyDialogSteps All{{"windowactivate", "--sync", Top}, {"windowfocus", "--sync", Top}};
      for (auto& S : Steps()) All.push_back(S);
      Play = std::make_unique<TyInputScript>(All);
      EXPECT_TRUE(LoopFor([&] { return Play->Done(); }, 30));
      EXPECT_EQ(Play->Failures(), 0);
      LoopFor([] { return false; }, 1);
      SaveScreen(Shot);
      End = std::make_unique<TyInputScript>(Finish);
    });
    const bool Result = D.Execute();
    if (End) {
      EXPECT_TRUE(LoopFor([&] { return End->Done(); }, 10));
    }
    return Result;
  }

  // The saved text of a settings file of the user's folder.
  std::string Saved(const std::string& Name) {
    GetSettings()->SaveAll(false);
    for (const auto& E : std::filesystem::recursive_directory_iterator(Folders->Root.Path()))
      if (E.path().filename() == Name) return ReadBytes(E.path());
    return {};
  }
  static Ref<IXMLDOMNode> Node(StringView File, StringView XPath) {
    return GetSettings()->Open(File, false)->Open(XPath);
  }

  std::unique_ptr<TySettingsFolders> Folders;
};

TEST_F(DialogsDisplay, AddElementTypedIntoConfirmedWithEnterAndStoredAsItsCallerDoes) {
  SetNCThemeOpener(&OpenThemeOfTheLook);
  const TGUID Id = MakeGUID("{F23B2FFB-B3A6-4BDB-8C81-67C27EC598C3}");
  const std::vector<String> Args{u"Namespace (optional)", u"Element name", u"OK", u"Cancel"};
  Ref<IyDialog> D = CreateDialog(Id, u"Add Element", AddElementLayout, Args);
  TWinControl* Local = D->FindWinControl(u"LocalElementName");
  // Braces and the bar are refused in the namespace, a colon too in the name.
  const bool OK = Run(
      *D,
      [&] {
        return TyDialogSteps{
            {"type", "--delay", "20", "urn:{x}|y"}, ClickOn(Local), {"type", "--delay", "20", "para:graph"}};
      },
      {{"key", "Return"}}, "DialogsDisplay-add-element-light.ppm");
  ASSERT_TRUE(OK);
  EXPECT_EQ(CharToUTF8Lenient(D->getValue(u"Namespace")), "urn:xy");
  EXPECT_EQ(CharToUTF8Lenient(D->getValue(u"LocalElementName")), "paragraph");
  // The caller: the Clark name joins the "|" list of default-space elements.
  const Ref<IXMLDOMNode> Text =
      Node(u"Preferences.xml", u"/VX:preferences/VX:xml_formatting/VX:xml_formatting_text_default");
  Text->Set_text(u"{" + D->getValue(u"Namespace") + u"}" + D->getValue(u"LocalElementName"));
  EXPECT_NE(Saved("Preferences.xml").find("<xml_formatting_text_default>{urn:xy}paragraph<"), std::string::npos);

  // Again in the dark look, cancelled with Escape: nothing changes. The
  // form shows its own dark colour between its controls (left of the
  // labels, between the edits and the buttons, right of the edits).
  SetThemeDarkMode(true);
  Ref<IyDialog> Dark = CreateDialog(Id, u"Add Element", AddElementLayout, Args);
  std::vector<TPoint> Between;
  COLORREF FormColour = 0;
  const bool Confirmed = Run(
      *Dark,
      [&] {
        TyDialogForm* F = Dark->getForm();
        FormColour = ColorToRGB(F->Color());
        for (const TPoint P : {TPoint{3, 30}, TPoint{150, 94}, TPoint{F->ClientRect().Right - 4, 40}})
          Between.push_back(F->ClientToScreen(P));
        return TyDialogSteps{{"type", "--delay", "20", "other"}};
      },
      {{"key", "Escape"}}, "DialogsDisplay-add-element-dark.ppm");
  EXPECT_FALSE(Confirmed);
  EXPECT_EQ(CharToUTF8Lenient(Dark->getValue(u"Namespace")), "other") << "typed, then cancelled";
  EXPECT_EQ(FormColour, ColorToRGB(ThemePalette()[0]));
  EXPECT_NE(FormColour, RGB(255, 255, 255));
  const QImage Shot("DialogsDisplay-add-element-dark.ppm");
  ASSERT_FALSE(Shot.isNull());
  for (const TPoint P : Between) {
    const QRgb C = Shot.pixel(P.X, P.Y);
    EXPECT_EQ(RGB(qRed(C), qGreen(C), qBlue(C)), FormColour) << "at " << P.X << "," << P.Y;
  }
}

TEST_F(DialogsDisplay, AViewsDialogSavesItsEditsAndACancelledRunChangesNothing) {
  SetNCThemeOpener(&OpenThemeOfTheLook);
  const TGUID Id = MakeGUID("{6C1D0E4B-93A2-4F57-B8E0-1A7D5C2F9B46}");
  TyModelD Scheme;
  Scheme.setXPath(u"VX:colors/VX:categories/VX:category[1]/VX:items");
  Scheme.setFileName(SchemeFile);
  const Ref<IXMLDOMNode> Background =
      Node(SchemeFile, u"/VX:colors/VX:categories/VX:category[1]/VX:items/VX:item[1]/VX:background");
  Background->Set_text(u"#FF0000");

  // One run of the dialog as a caller with Cancel runs it: the models' data
  // in a block, kept on OK (and the typed search text put first in the
  // history), restored on Cancel.
  auto RunViews = [&](bool Confirm, const std::string& Shot) {
    Ref<IyDialog> D = CreateDialog(Id, u"Views", ViewsLayout, {});
    auto* Box = dynamic_cast<TColorBoxW*>(D->FindWinControl(u"Background"));
    TyColorBoxWHelper Colour;
    Colour.setModel(&Scheme);
    Colour.setXPath(u"VX:item[1]/VX:background");
    Colour.setColorBoxW(Box);
    auto* Reopen = dynamic_cast<TyCheckBoxView*>(D->FindWinControl(u"Reopen"));
    auto* Font = dynamic_cast<TyEditView*>(D->FindWinControl(u"FontName"));
    auto* Processor = dynamic_cast<TyDropDownView*>(D->FindWinControl(u"Processor"));
    auto* History = dynamic_cast<TyComboBoxView*>(D->FindWinControl(u"History"));
    const Ref<IyMV> Prefs = Reopen->getModel()->getAsMV(), Work = History->getModel()->getAsMV();
    Prefs->StartBlock();
    Work->StartBlock();
    Scheme.getAsMV()->StartBlock();
    const bool OK = Run(
        *D,
        [&] {
          return TyDialogSteps{ClickOn(Reopen->getWinControl()),
                               ClickOn(Font->getWinControl()),
                               {"key", "ctrl+a"},
                               {"type", "--delay", "20", "Mono Sans"},
                               ClickOn(Processor->getWinControl()),
                               {"sleep", "300"},
                               {"key", "Down", "Down", "Return"},
                               ClickOn(Box),
                               {"sleep", "300"},
                               {"key", "Down", "Return"},
                               ClickOn(History->getWinControl()),
                               {"type", "--delay", "20", "a b"},
                               ClickOn(Font->getWinControl())};
        },
        {{"key", Confirm ? "Return" : "Escape"}}, Shot);
    if (OK) History->getAsMV()->getAsList()->InsertAtBegin({History->getCurrentText()});
    Prefs->EndBlock(!OK);
    Work->EndBlock(!OK);
    Scheme.getAsMV()->EndBlock(!OK);
    Colour.setColorBoxW(nullptr);
    return OK;
  };

  ASSERT_TRUE(RunViews(true, "DialogsDisplay-views-light.ppm"));
  const std::string Prefs = Saved("Preferences.xml"), Work = Saved("Workspace.xml"),
                    Scheme1 = Saved("Tavrix Light.xml");
  EXPECT_NE(Prefs.find("<reopen_files>false</reopen_files>"), std::string::npos) << Prefs;
  // Blanks take the settings escape in view-bound values.
  EXPECT_NE(Prefs.find("<name>Mono~0020Sans</name>"), std::string::npos);
  EXPECT_NE(Prefs.find("<xml_processor>Xerces</xml_processor>"), std::string::npos);
  EXPECT_NE(Work.find(">a~0020b<"), std::string::npos) << Work;
  const String Chosen = Background->Get_text();
  EXPECT_NE(Chosen, u"#FF0000") << "another colour was chosen";
  EXPECT_NE(Scheme1.find("<background>" + CharToUTF8Lenient(Chosen) + "</background>"), std::string::npos);

  // The second run in the dark look: the same edits, cancelled.
  SetThemeDarkMode(true);
  EXPECT_FALSE(RunViews(false, "DialogsDisplay-views-dark.ppm"));
  EXPECT_EQ(Saved("Preferences.xml"), Prefs);
  EXPECT_EQ(Saved("Workspace.xml"), Work);
  EXPECT_EQ(Saved("Tavrix Light.xml"), Scheme1);
}

TEST_F(DialogsDisplay, TheTokenMenuInsertsBracketsIntoAComboBoxView) {
  TyForm Form(nullptr);
  Form.SetBorderStyle(bsNoneForm);
  Form.SetBounds(100, 100, 360, 120);
  auto* View = new TyComboBoxView(&Form);
  View->Construct();
  View->SetParent(&Form);
  View->SetBounds(20, 20, 300, 24);
  TActionManagerW Manager(&Form);
  TRegExprEntryMenu Menu(&Form);
  Menu.ActionManagerW = &Manager;
  Menu.setComboBoxView(View);
  Menu.setRegExpr(true);
  ASSERT_TRUE(ShowAndActivate(Form));
  View->getComboBoxW()->SetTextAndSelection(u"ab", 1, 0);
  // Once the menu shows, a click on its "[xyz]" entry.
  std::unique_ptr<TyInputScript> Click;
  PostToMainThread([&] {
    ASSERT_TRUE(LoopFor([] {
      const auto& Open = TCustomActionPopupMenu::OpenMenus();
      return !Open.empty() && Open.back()->Showing();
    }));
    TCustomActionPopupMenu* P = TCustomActionPopupMenu::OpenMenus().back();
    for (Integer I = 0; I < P->ItemCount(); ++I) {
      TCustomActionControl* C = P->ActionControls(I);
      if (!C->ActionClient() || !C->ActionClient()->Caption().starts_with(u"[xyz]\t")) continue;
      const TPoint S = P->ClientToScreen(TPoint{C->Left() + C->Width() / 2, C->Top() + C->Height() / 2});
      LoopFor([] { return false; }, 1);
      SaveScreen("DialogsDisplay-token-menu-light.ppm");
      Click = std::make_unique<TyInputScript>(
          TyDialogSteps{{"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)}, {"click", "1"}});
      return;
    }
    ADD_FAILURE() << "no [xyz] entry";
    P->CloseMenu();
  });
  const TPoint At = static_cast<TWinControl*>(View)->ClientToScreen(TPoint{0, View->Height()});
  Menu.Popup(At.X, At.Y);
  ASSERT_TRUE(Click);
  EXPECT_TRUE(LoopFor([&] { return Click->Done(); }));
  LoopFor([&] { return View->getCurrentText() == u"a[]b"; }, 5);
  EXPECT_EQ(CharToUTF8Lenient(View->getCurrentText()), "a[]b");
  EXPECT_EQ(View->getSelectionStart(), 2) << "the caret between the brackets";
}

}  // namespace
