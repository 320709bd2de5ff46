// The run-time menus and a processor button on a real X server with a
// window manager: a recent document whose name holds "&" shows the
// character (its letter after it is no accelerator: typing it runs nothing,
// Enter opens the document), and the Validate button names the processor
// of the active XML document. Screenshots (MainWindowMenus-*.ppm in the
// working folder) are kept for people to look at.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "App/MainWindow/RuntimeMenus_y.h"
#include "App/MainWindow/TemplateMenus_y.h"
#include "BarsForm.h"
#include "Commands/FilesNil_y.h"
#include "Controls/Form_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/Values_y.h"

namespace {

// The active document and the URLs opened.
class TyDisplayMenusFile : public TxFileNil {
 public:
  explicit TyDisplayMenusFile(TxEditor* E) : _E(E) {}
  TxEditor* getEditor() override { return _E; }

 private:
  TxEditor* _E;
};

class TyDisplayMenusFiles : public TxFilesNil {
 public:
  Ref<IxFile> getActive() override { return Active ? Active : FileNil(); }
  bool CanValidate() override { return Active != nullptr; }
  bool OpenURL(StringView URL, String&, const Ref<IyUTF8ToCharErrorHandler>&) override {
    Opened.emplace_back(URL);
    return true;
  }
  bool CanLoadTemplate() override { return true; }
  Ref<IyTemplateGroup> getFiletypeTemplates() override { return FiletypeTemplates; }
  Ref<IxFile> Active;
  std::vector<String> Opened;
  Ref<IyTemplateGroup> FiletypeTemplates;
};

class MainWindowMenusDisplay : public TyWindowManagerSuite<MainWindowMenusDisplay>, protected TyBarsForm {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    InstallMenuStyle();
    Make(100, 100, 640, 360, true);
    TActionClientItem* File = Bar->ActionClient()->Add();
    File->SetCaption(u"&File");
    File->Add()->SetAction(Action(u"File_New", u"&New"));
    File->Add()->SetAction(Action(u"File_NewFile", u"New &File"));
    File->Add()->SetAction(Action(u"File_NewFromTemplates", u"New from Te&mplates"));
    File->Add()->SetAction(Action(u"File_OpenRecentPlaceholder", u"Open &Recent"));
    // The toolbar: New File (its designed placeholder item) and Validate at
    // their places, the buttons between them hidden.
    for (Integer I = 0; I < 14; ++I)
      Tools->ActionClient()->Add()->SetAction(I == 0    ? Manager->FindAction(u"File_NewFile")
                                              : I == 12 ? Action(u"XML_Validate", u"Validate")
                                                        : Action(u"Button" + yInteger::ToStr(I), u"-"));
    for (Integer I = 1; I < 14; ++I)
      if (I != 12) Tools->ActionClient()->Items(I)->Visible = false;
    Tools->ActionClient()->Items(0)->Add();
    Editor = new TxEditor(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetBounds(0, 70, 640, 290);
    Files = New<TyDisplayMenusFiles>();
  }
  void TearDown() override {
    Runtime.reset();
    Templates.reset();
    Release();
    SetActionBarStyle(TyActionBarStyle{});
    RemoveActionDispatch();
  }
  TCustomAction* Action(StringView Name, StringView Caption) {
    auto A = std::make_unique<TActionW>();
    A->Name = String(Name);
    A->SetCaption(Caption);
    return Manager->AddAction(std::move(A));
  }
  TxEditor* Editor = nullptr;
  Ref<TyDisplayMenusFiles> Files;
  std::unique_ptr<TyRuntimeMenus> Runtime;
  std::unique_ptr<TyTemplateMenus> Templates;
};

TEST_F(MainWindowMenusDisplay, ARecentDocumentsAmpersandIsNoAcceleratorAndValidateNamesItsProcessor) {
  // The history's one row: "R&D.xml".
  TyModelA History;
  History.setOnCreateXMLData([](TyModelA*, const Ref<IXMLDOMNode>& Root) {
    const Ref<IXMLDOMElement> Item = Root->Get_ownerDocument()->createElement(u"item");
    for (const char16_t* Column : {u"0", u"0", u"file:///tmp/R%26D.xml", u"0"}) {
      const Ref<IXMLDOMElement> C = Root->Get_ownerDocument()->createElement(u"c");
      C->Set_text(Column);
      Item->appendChild(C);
    }
    Root->appendChild(Item);
  });
  TyRuntimeMenusSources S;
  S.MenuBar = Bar;
  S.ActionManager = Manager.get();
  S.Files = Files;
  S.FileHistoryModel = &History;
  Runtime = std::make_unique<TyRuntimeMenus>(S);
  History.getAsMV()->Update(true);
  // The Validate button updates on idle, as in the main window.
  Editor->LoadText(New<CyURL>(u"file:///tmp/a.xml"), true, u"<a/>");
  Files->Active = New<TyDisplayMenusFile>(Editor);
  Templates = std::make_unique<TyTemplateMenus>(Files, Bar, Tools, Manager.get(), nullptr);
  Manager->FindAction(u"XML_Validate")->OnUpdate = [this](TBasicAction* A) { Templates->XML_ValidateUpdate(A); };
  ASSERT_TRUE(ShowAndActivate(*Form));
  Bar->CreateControls();
  Tools->CreateControls();
  Editor->SetFocus();
  TActionClientItem* Validate = Tools->ActionClient()->Items(12);
  const String Processor = GetXMLProcessorName(Editor->getMarkupDocument()->getFiletype());
  ASSERT_FALSE(Processor.empty());
  // The actions' idle update, as the program's loop runs it when it waits.
  EXPECT_TRUE(LoopFor([&] {
    UpdateActionsOnIdle();
    return Validate->Caption() == Processor;
  })) << "the idle update names the processor";
  LoopFor([] { return false; }, 1);
  SaveScreen("MainWindowMenus-validate.ppm");
  EXPECT_TRUE(Manager->FindAction(u"XML_Validate")->Enabled());

  // Alt+F, Down to "Open Recent", Right opens it; "d" runs nothing; Enter
  // opens the document. The menu runs its own loop: a timer watches from
  // inside it and sends Enter once "d" has been typed.
  TyInputScript Open({{"key", "alt+f"},
                      {"sleep", "700"},
                      {"key", "Down"},
                      {"key", "Down"},
                      {"key", "Down"},
                      {"key", "Right"},
                      {"sleep", "700"},
                      {"key", "d"},
                      {"sleep", "700"}});
  std::unique_ptr<TyInputScript> Enter;
  bool Shot = false, ShownAfterD = false;
  const UINT Timer = SetTimer(nullptr, 0, 50, [&](UINT) {
    if (!Shot && MenuShown(2)) {
      SaveScreen("MainWindowMenus-recent.ppm");
      Shot = true;
    }
    if (Open.Done() && !Enter) {
      ShownAfterD = MenuShown(2) && Files->Opened.empty();
      // Escape closes whatever is left, so a failure cannot keep the menu.
      Enter = std::make_unique<TyInputScript>(
          std::vector<std::vector<std::string>>{{"key", "Return"}, {"sleep", "500"}, {"key", "Escape"}});
    }
  });
  const bool Ended = LoopFor([&] { return Enter && Enter->Done() && TCustomActionPopupMenu::OpenMenus().empty(); }, 20);
  KillTimer(nullptr, Timer);
  ASSERT_TRUE(Ended);
  EXPECT_TRUE(Shot) << "the submenu was shown";
  EXPECT_TRUE(ShownAfterD) << "the letter after \"&\" is no accelerator";
  EXPECT_EQ(Files->Opened, (std::vector<String>{u"file:///tmp/R%26D.xml"}));
  EXPECT_EQ(Open.Failures() + Enter->Failures(), 0);
}

// A fixed list of templates.
class TyDisplayTemplateGroup : public CyTemplate, public virtual IyTemplateGroup {
 public:
  explicit TyDisplayTemplateGroup(std::vector<Ref<IyTemplate>> Items) : _Items(std::move(Items)) {}
  String getName() override { return String(); }
  void Refresh() override {}
  Integer getCount() override { return static_cast<Integer>(_Items.size()); }
  Ref<IyTemplate> getTemplates(Integer Index) override { return _Items[static_cast<size_t>(Index)]; }

 private:
  std::vector<Ref<IyTemplate>> _Items;
};

TEST_F(MainWindowMenusDisplay, ClickingTheNewFileButtonsMainPartOpensItsTemplates) {
  Files->FiletypeTemplates = New<TyDisplayTemplateGroup>(std::vector<Ref<IyTemplate>>{
      New<CyTemplateFile>(u"XML Document", u"/t/x.xml", 5), New<CyTemplateFile>(u"DTD", u"/t/d.dtd", 0)});
  Templates = std::make_unique<TyTemplateMenus>(Files, Bar, Tools, Manager.get(), nullptr);
  TCustomAction* NewFile = Manager->FindAction(u"File_NewFile");
  NewFile->OnUpdate = [this](TBasicAction* A) { Templates->File_NewFileUpdate(A); };
  NewFile->OnExecute = [this](TBasicAction* A) { Templates->File_NewFileExecute(A); };
  ASSERT_TRUE(ShowAndActivate(*Form));
  Bar->CreateControls();
  Tools->CreateControls();
  Editor->SetFocus();
  TActionClientItem* Button = Tools->ActionClient()->Items(0);
  ASSERT_TRUE(LoopFor([&] {
    UpdateActionsOnIdle();
    return Button->ItemCount() == 2 && Button->Control;
  }));
  // Fired from the menu's item (no bar control), the action opens nothing.
  NewFile->Execute();
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
  // A click left of the arrow, on the button's main part.
  TWinControl* C = Button->Control;
  const TPoint P = C->ClientToScreen(TPoint{6, C->Height() / 2});
  TyInputScript Click({{"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)}, {"click", "1"}});
  std::vector<String> Shown;
  std::unique_ptr<TyInputScript> Escape;
  const UINT Timer = SetTimer(nullptr, 0, 50, [&](UINT) {
    if (Escape || !MenuShown(1)) return;
    TCustomActionPopupMenu* Menu = TCustomActionPopupMenu::OpenMenus().back();
    for (Integer I = 0; I < Menu->ItemCount(); ++I) Shown.push_back(Menu->ActionControls(I)->Caption());
    SaveScreen("MainWindowMenus-newfile.ppm");
    Escape =
        std::make_unique<TyInputScript>(std::vector<std::vector<std::string>>{{"key", "Escape"}, {"sleep", "200"}});
  });
  const bool Ended = LoopFor([&] { return Escape && Escape->Done() && TCustomActionPopupMenu::OpenMenus().empty(); });
  KillTimer(nullptr, Timer);
  ASSERT_TRUE(Ended) << "the click opened no list";
  EXPECT_EQ(Shown, (std::vector<String>{u"XML Document", u"DTD"}));
  EXPECT_TRUE(Files->Opened.empty());
  EXPECT_EQ(Click.Failures(), 0);
}

}  // namespace
