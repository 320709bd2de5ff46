#include "App/MainWindow/MainToolWindow_y.h"

#include <utility>

#include "App/Commands/Files_y.h"
#include "App/Commands/FileTexts_y.h"
#include "App/Commands/NamedCommands_y.h"
#include "App/Commands/Preferences_y.h"
#include "App/Commands/ProgramWindow_y.h"
#include "App/MainWindow/EditorServices_y.h"
#include "App/Update/AutoUpdate_y.h"
#include "Completion/ActiveEditor_y.h"
#include "Completion/Popup_y.h"
#include "Dialogs/FindDialogs_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Sync/SyncManager_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/UserInterfaceHost_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Windows/ClassRegistry_y.h"
#include "Windows/Command_xI.h"
#include "Windows/Controls/PageControlW_y.h"
#include "Windows/Menus/ActionManagerW_y.h"
#include "Windows/Menus/MenuBars_y.h"
#include "Windows/MessageBoxes_y.h"
#include "Windows/Views/EditorPopupMenu_y.h"
#include "Windows/Views/StatusBar_y.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/ToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"

namespace {

constexpr Integer MainWindowLeft = 40, MainWindowTop = 30;
constexpr Integer MainWindowWidth = 940, MainWindowHeight = 700;
constexpr WORD FindAgainKey = 114;  // F3
constexpr UINT AutoUpdateInterval = 60000;
constexpr StringView UpdateNode = u"VX:preferences/VX:general/VX:update";
// The windows hidden when the main window closes: Archive, Errors, Output.
constexpr const char16_t* HiddenAtCloseIDs[] = {u"{9E0889A6-F814-48DA-976D-B041150AA397}",
                                                u"{485CA4BB-288D-4D0D-897F-0C82A349B778}",
                                                u"{5E945032-3C0A-47CB-9D97-DF56E86B5FB2}"};

bool LoopRunning = false;
TyMainToolWindow* TheMainWindow = nullptr;

// Clears a flag when the box that set it has gone.
struct TyAsking {
  bool& Flag;
  explicit TyAsking(bool& F) : Flag(F) { Flag = true; }
  ~TyAsking() { Flag = false; }
};

// The editor of the active page of the active group, or nil.
TxEditor* ActiveGroupEditor() {
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  return Window != nullptr ? Window->getActiveEditor() : nullptr;
}

// The editors' context menu: it pops up on a page's editor, which is the
// active page's.
class TyGroupEditorPopupMenu final : public TxEditorPopupMenuW {
 public:
  using TxEditorPopupMenuW::TxEditorPopupMenuW;
  void Popup(Integer X, Integer Y) override {
    _Editor = ActiveGroupEditor();
    TxEditorPopupMenuW::Popup(X, Y);
  }
};

// Runs Command on the active document when it can run now.
void OnActive(bool (IxFile::*Can)(), const std::function<void(IxFile&)>& Command) {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  const Ref<IxFile> File = Files->getActive();
  if (((*File).*Can)()) Command(*File);
}

// True while a form runs its modal loop (the main window counts as
// disabled then).
bool ModalFormShown() {
  for (Integer I = 0; I < FormCount(); ++I)
    if (TForm* Form = Forms(I); Form != nullptr && Form->Modal()) return true;
  return false;
}

// The program version as the update settings record it: major and build.
String ProgramVersion() {
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  return Info ? Info->getVersion(IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild) : String();
}

}  // namespace

bool getMessageLoopRunning() { return LoopRunning; }
void setMessageLoopRunning(bool Running) { LoopRunning = Running; }

bool TyMouseMoveFilter::Drop(WPARAM WParam, LPARAM LParam) {
  const bool Same = WParam == LastWParam && LParam == LastLParam;
  LastWParam = WParam;
  LastLParam = LParam;
  return Same;
}

bool ShowUpdateAnswer(bool Silent, bool MustShow, StringView Version, StringView LatestVersion) {
  if (!Silent) return true;
  return MustShow && Version != LatestVersion;
}

TyMainToolWindow* MainToolWindow() { return TheMainWindow; }

TyMainToolWindow::TyMainToolWindow(TWinControl* Owner) : TyWindow(Owner) {
  TheMainWindow = this;
  SetCaption(u"");
  SetBounds(MainWindowLeft, MainWindowTop, MainWindowWidth, MainWindowHeight);
  // Hints: half a second to show, five seconds shown.
  ApplicationHints().HintPause = 500;
  ApplicationHints().HintHidePause = 5000;
  // A move to where the pointer already was is dropped (of any window); a
  // wheel turn scrolls the control under the pointer, not the focused one.
  _MouseFilter = AddMouseFilter([this](UINT Msg, TPoint Screen, HWND Window, WPARAM WParam) {
    if (Msg == WM_MOUSEMOVE)
      return _MoveFilter.Drop(WParam, static_cast<LPARAM>((static_cast<uint32_t>(Screen.Y) << 16) |
                                                          (static_cast<uint32_t>(Screen.X) & 0xFFFF)));
    (void)Window;
    return false;
  });
  ActionManagerW = std::make_unique<TActionManagerW>(this);
  MainMenuBar = new TActionMainMenuBarW(this);
  MainMenuBar->SetParent(this);
  MainMenuBar->SetAlign(alTop);
  MainMenuBar->SetActionManager(ActionManagerW.get());
  MainToolbar = new TActionToolBarW(this);
  MainToolbar->SetParent(this);
  MainToolbar->SetAlign(alTop);
  MainToolbar->SetActionManager(ActionManagerW.get());
  StatusBar = new TxStatusBar(this);
  StatusBar->SetParent(this);
  StatusBar->SetAlign(alBottom);
  Elbow = new TyElbow(this);
  Elbow->SetParent(this);
  Elbow->SetAlign(alClient);
  UpdateActionMainMenuBarFont();
  UpdateXPTheme();
  UpdateImageLists();

  _MenuActions = std::make_unique<TActionManagerW>(nullptr);
  _EditorMenu = std::make_unique<TyGroupEditorPopupMenu>(this);
  _EditorMenu->ActionManagerW = _MenuActions.get();
  setDefaults(ReadEditorDefaults());
  // Every editor the groups make is served by this window; the window's
  // title follows the active document and the status bar its status.
  EditorWindowServices().EditorMade = [this](TxEditor& Editor) { EditorMade(Editor); };
  // The error bars under the editors draw their verdict with these icons.
  EditorWindowServices().SeverityImages = &SeverityIcons();
  EditorWindowServices().SetTitle = [this](StringView Title) { SetCaption(String(Title)); };
  EditorWindowServices().ShowStatus = [this](const TyArrayOfString& Status) {
    StatusBar->Open(std::vector<String>(Status.begin(), Status.end()));
  };
  // The active document of the completion and of the view synchronisation
  // is the active page of the active group.
  SetActiveEditorLookup({[] { return ActiveGroupEditor(); },
                         [this]() -> TxXMLCompletionOptions { return _Defaults.XMLCompletionOptions; }});
  SyncManagerInstance()->setActiveDocumentLookup([]() -> TySyncManagerActiveDocument {
    TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
    TPageW* Page = Window != nullptr ? Window->PageControlW->getActivePage() : nullptr;
    if (Page == nullptr || Window->getEditorOnPage(Page) == nullptr) return {};
    return {Window->getEditorOnPage(Page), Window->getXMLErrorBarOnPage(Page), Page->getGUID()};
  });
  // The find, replace and go-to dialogs work on the same document.
  SetFindDocuments({[] { return ActiveGroupEditor(); },
                    [] {
                      std::vector<TxEditor*> All;
                      if (const Ref<IxFiles> Files = FilesInstance())
                        for (Integer I = 1; I <= Files->getCount(); ++I)
                          if (TxEditor* E = Files->getFiles(I)->getEditor()) All.push_back(E);
                      return All;
                    }});
  _Idle = std::make_unique<TActionManager>(this);
  auto Update = std::make_unique<TAction>();
  Update->OnUpdate = [this](TBasicAction*) {
    if (_Closed) return;
    if (TyEditorToolWindow* Window = getEditorWindow()) Window->UpdateActions();
  };
  _Idle->AddAction(std::move(Update));
  // The update check starts a minute after the window was made, once.
  _UpdateTimer = SetTimer(nullptr, 0, AutoUpdateInterval, [this](UINT) { TimerAutoUpdateTimer(); });
  // The automation and a second start reach the program's window through
  // this access.
  SetProgramWindowAccess({[this] { PostMessageW(Handle(), WM_CLOSE, 0, 0); }, [this] { return Visible(); },
                          [this](bool Value) {
                            if (!Value) {
                              Hide();
                              return;
                            }
                            Show();
                            NotifyProgramWindow(TyProgramWindowEvent::Shown);
                          }});
}

TyMainToolWindow::~TyMainToolWindow() noexcept {
  SetProgramWindowAccess({});
  NotifyProgramWindow(TyProgramWindowEvent::Closed);
  if (_UpdateTimer != 0) KillTimer(nullptr, _UpdateTimer);
  _AutoUpdate.reset();
  if (_MouseFilter != 0) RemoveMouseFilter(_MouseFilter);
  _Idle.reset();
  if (const Ref<IyTVX33ToTVX66SyntaxManager> Manager = GetTVX33ToTVX66SyntaxManager()) Manager->setOnBuilding(nullptr);
  SyncManagerInstance()->setActiveDocumentLookup(nullptr);
  SetFindDocuments({});
  SetActiveEditorLookup({});
  EditorWindowServices().SetTitle = nullptr;
  EditorWindowServices().ShowStatus = nullptr;
  EditorWindowServices().EditorMade = nullptr;
  EditorWindowServices().SeverityImages = nullptr;
  _EditorMenu.reset();
  _MenuActions.reset();
  if (TheMainWindow == this) TheMainWindow = nullptr;
}

void TyMainToolWindow::setCommands(TyNamedCommands* Commands) {
  _Commands = Commands;
  BuildMenus();
}

void TyMainToolWindow::BuildMenus() {
  if (_Commands == nullptr) return;
  // The menus run the program's named commands until the action table
  // brings the full set; their keys are answered by CommandKey.
  auto Add = [this](TActionClientItem* Menu, StringView Caption, StringView Name) {
    auto A = std::make_unique<TActionW>();
    A->Name = String(Name);
    A->SetCaption(Caption);
    A->SetHint(Name);
    TyNamedCommands* Commands = _Commands;
    const String Command(Name);
    A->OnExecute = [Commands, Command](TBasicAction*) { Commands->Run(Command); };
    A->OnUpdate = [Commands, Command](TBasicAction* Sender) {
      if (auto* Action = dynamic_cast<TAction*>(Sender)) Action->SetEnabled(Commands->Has(Command));
    };
    TActionW* Action = ActionManagerW->AddAction(std::move(A));
    Menu->Add()->SetAction(Action);
    return Action;
  };
  auto Separator = [](TActionClientItem* Menu) { Menu->Add()->SetCaption(u"-"); };
  auto Listed = [this](TActionClientItem* Menu, StringView Hint) {
    for (const TyNamedCommands::TyListedCommand& C : _Commands->Listed()) {
      if (C.Hint != Hint) continue;
      auto A = std::make_unique<TActionW>();
      A->Name = String(C.Hint);
      A->SetCaption(C.Caption);
      A->SetHint(C.Hint);
      A->OnExecute = [Execute = C.Execute](TBasicAction*) { Execute(); };
      Menu->Add()->SetAction(ActionManagerW->AddAction(std::move(A)));
      return;
    }
  };
  TActionClientItem* File = MainMenuBar->ActionClient()->Add();
  File->SetCaption(u"&File");
  Listed(File, u"Open File");
  Listed(File, u"Open URL");
  Separator(File);
  Listed(File, u"Save");
  Listed(File, u"Save As");
  Add(File, u"Save A&ll", u"SaveAll");
  Separator(File);
  Add(File, u"&Close", u"Close");
  Add(File, u"Close All", u"CloseAll");
  Separator(File);
  {
    auto A = std::make_unique<TActionW>();
    A->Name = u"File_Exit";
    A->SetCaption(u"E&xit");
    A->SetHint(u"Exit");
    A->OnExecute = [this](TBasicAction*) { PostMessageW(Handle(), WM_CLOSE, 0, 0); };
    File->Add()->SetAction(ActionManagerW->AddAction(std::move(A)));
  }
  TActionClientItem* Edit = MainMenuBar->ActionClient()->Add();
  Edit->SetCaption(u"&Edit");
  Listed(Edit, u"Find Text");
  Listed(Edit, u"Find Next");
  Listed(Edit, u"Find Previous");
  Listed(Edit, u"Replace Text");
  Listed(Edit, u"Replace Text in All Open Documents");
  Separator(Edit);
  Listed(Edit, u"Go To Line");
  TActionClientItem* Tools = MainMenuBar->ActionClient()->Add();
  Tools->SetCaption(u"&Tools");
  {
    auto A = std::make_unique<TActionW>();
    A->Name = u"RunCommand";
    A->SetCaption(u"&Run Command...");
    A->SetHint(u"Run Command");
    A->OnExecute = [this](TBasicAction*) { _Commands->AskAndRun(); };
    TActionW* Run = ActionManagerW->AddAction(std::move(A));
    Tools->Add()->SetAction(Run);
  }
  // The toolbar: the document's commands most used.
  for (StringView Name : {StringView(u"Open File"), StringView(u"Save"), StringView(u"Find Text")})
    if (TCustomAction* A = ActionManagerW->FindAction(Name)) MainToolbar->ActionClient()->Add()->SetAction(A);
  MainMenuBar->CreateControls();
  MainToolbar->CreateControls();
}

void TyMainToolWindow::setDefaults(const TyEditorDefaults& Defaults) {
  _Defaults = Defaults;
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  // The pages opened later load with these options; the open ones take
  // them too (the preference commands also apply the font to them).
  Files->setMarginOptions(Defaults.MarginOptions);
  Files->setTextOptions(Defaults.TextOptions);
  Files->setIndentationOptions(Defaults.IndentationOptions);
  Files->setIndentUsingSpaces(Defaults.IndentUsingSpaces);
  Files->setIndentWidth(Defaults.IndentWidth);
  Files->setXMLCompletionOptions(Defaults.XMLCompletionOptions);
  Files->setXMLFormattingOptions(Defaults.XMLFormattingOptions);
  Files->setXMLLayoutOptions(Defaults.XMLLayoutOptions);
  Files->setIsXMLErrorBarVisible((Defaults.TextOptions & TextOptionBit(TxTextOption::toXMLErrorBarVisible)) != 0);
}

TyEditorToolWindow* TyMainToolWindow::getEditorWindow() {
  if (TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow()) return Window;
  CyWindowManagerWindows* Registry = WindowManagerRegistry();
  if (Registry == nullptr) return nullptr;
  try {
    return dynamic_cast<TyEditorToolWindow*>(AsWindow(Registry->getWindows(MakeWindowID(EditorWindow1GUID))));
  } catch (const std::exception&) {
    return nullptr;  // no editor group registered
  }
}

void TyMainToolWindow::EditorMade(TxEditor& Editor) {
  ApplyEditorDefaults(Editor, _Defaults);
  // The window's menus hold no undo, redo or clipboard commands: the
  // editor answers Ctrl+Z, Ctrl+Y, Ctrl+X, Ctrl+C and Ctrl+V itself, else
  // those keys would do nothing.
  Editor.setAutoShortCuts(true);
  WireEditorInput(Editor);
  TxEditor* E = &Editor;
  Editor.InputHooks.ReadOnlyRefused = [this, E] {
    // Keys typed while the box is up reach the box; one that still arrives
    // meanwhile is the same refusal.
    if (_Refusing) return;
    const TyAsking Asking(_Refusing);
    MessageBoxFormatOK(LoadResString(ReadOnlyRefusedMessage), {E->getCaptionShortUSER()}, tmbWarning);
  };
  Editor.OnOpenHyperlink = [this](TxEditor*, const Ref<IxObject>& Target, bool ShowInBrowser) {
    EditorOpenHyperlinkEvent(Target, ShowInBrowser);
  };
  Editor.SetPopupMenu(_EditorMenu.get());
}

void TyMainToolWindow::EditorOpenHyperlinkEvent(const Ref<IxObject>& Target, bool ShowInBrowser) {
  const Ref<IyEditorHyperlinkLocation> Location = Query<IyEditorHyperlinkLocation>(Target);
  if (!Location || !Location->getURL()) return;
  const String URL = Location->getURL()->getToStr();
  if (ShowInBrowser) {
    if (!UserInterfaceHost().OpenURL(URL)) MessageBoxFormatOK(u"Cannot open \"%s\" in the browser.", {URL}, tmbWarning);
    return;
  }
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  String Error;
  if (!Files->OpenURL(URL, Error, nullptr)) {
    if (!Error.empty()) MessageBoxOK(Error, tmbWarning);
    return;
  }
  TxEditor* Editor = Files->getActive()->getEditor();
  if (Editor == nullptr) return;
  if (Editor->CanFocus()) Editor->SetFocus();
  if (Location->getLine() < 1) return;
  // The element at the target is selected where the document knows its
  // elements, else the target's line.
  if (Editor->getCanSelectCurrentElement()) {
    Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo,
                              {Int64(std::max(Location->getLinepos(), 1)), Int64(Location->getLine()), false, false}));
    Editor->SelectCurrentElement();
  } else {
    Editor->Exec(NewEditorCMD(TxEditorCommand::cmdSelectLine, {Int64(Location->getLine())}));
  }
}

void TyMainToolWindow::DDEEvent(StringView PathOrURL) {
  if (PathOrURL.empty()) return;
  const String URL = PathOrURLToURL(PathOrURL);
  if (URL.empty()) return;
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  String Error;
  if (!Files->OpenURL(URL, Error, nullptr) && !Error.empty()) MessageBoxOK(Error, tmbWarning);
}

void TyMainToolWindow::XMLSyntaxManagerBuildingEvent(StringView Text) {
  StatusBar->Open(Text);
  // Painted now: the main thread is about to be busy building the grammar.
  StatusBar->Repaint();
}

void TyMainToolWindow::ApplicationEventsActivate() {
  if (CyWindowManagerWindows* Registry = WindowManagerRegistry()) Registry->UpdateVisibility();
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  Files->ActivateEvent();
  // A modal dialog disables the window: the documents are asked once it
  // has closed, at the next activation.
  if (!GetEnabled() || ModalFormShown()) return;
  const Ref<IyKOLVO> Groups = EditorGroups();
  for (Integer I = 1; I <= Groups->getFileCount(); ++I) {
    const Ref<IxFile> File = Groups->getFiles(I);
    TPageW* Page = File->getPage();
    if (Page != nullptr && Page->getPageControl() != nullptr && Page->getPageControl()->getActivePage() == Page)
      File->CheckReloadFromURLNeeded();
  }
}

void TyMainToolWindow::TimerAutoUpdateTimer() {
  if (_UpdateTimer == 0) return;
  KillTimer(nullptr, _UpdateTimer);
  _UpdateTimer = 0;
  if (ReadPreference(UpdateNode, u"check") != u"true") return;
  AutoUpdate().Check(false);
}

TxAutoUpdate& TyMainToolWindow::AutoUpdate() {
  if (!_AutoUpdate) {
    _AutoUpdate = std::make_unique<TxAutoUpdate>();
    _AutoUpdate->OnReady = [this](bool Silent) { AutoUpdateReady(Silent); };
    _AutoUpdate->OnError = [this](bool Silent, const String& Error) { AutoUpdateError(Silent, Error); };
  }
  return *_AutoUpdate;
}

void TyMainToolWindow::AutoUpdateReady(bool Silent) {
  TxAutoUpdate& Answer = AutoUpdate();
  const String Version = Answer.getVersion();
  if (ShowUpdateAnswer(Silent, Answer.getMustShow(), Version, ReadPreference(UpdateNode, u"latest_version")))
    MessageBoxOK(Answer.getText(), tmbInformation);
  WritePreference(UpdateNode, u"current_version", ProgramVersion());
  WritePreference(UpdateNode, u"latest_version", Version);
}

void TyMainToolWindow::AutoUpdateError(bool Silent, StringView Error) {
  if (!Silent) MessageBoxOK(String(Error), tmbWarning);
  WritePreference(UpdateNode, u"current_version", ProgramVersion());
}

void TyMainToolWindow::UpdateRealTextWrapOption() {
  // The real wrapping of every open editor follows its option once the
  // windows have their sizes.
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  for (Integer I = 1; I <= Files->getCount(); ++I)
    if (TxEditor* Editor = Files->getFiles(I)->getEditor()) Editor->Invalidate();
}

void TyMainToolWindow::OpenWindowReadSettingsEvent() {}

void TyMainToolWindow::CloseWindowWriteSettingsEvent() {
  // The layout of every window, for the next start.
  if (CyWindowManagerWindows* Registry = WindowManagerRegistry()) {
    try {
      Registry->Write(u"Windows.xml");
    } catch (const Exception& E) {
      MessageBoxOK(E.Message(), tmbWarning);
    }
  }
}

void TyMainToolWindow::CloseWindowCloseEvent() {
  if (const Ref<IxFiles> Files = FilesInstance()) Files->CloseAllWithoutAsking(true, true);
  if (CyWindowManagerWindows* Registry = WindowManagerRegistry())
    for (const char16_t* ID : HiddenAtCloseIDs) {
      try {
        if (Registry->getWindows(MakeWindowID(ID))) Registry->Hide(MakeWindowID(ID));
      } catch (const std::exception&) {
        // Not registered: nothing to hide.
      }
    }
}

void TyMainToolWindow::ShowWindowEvent() {
  if (_Shown) return;
  _Shown = true;
  // The syntax manager's progress shows in the status bar.
  if (const Ref<IyTVX33ToTVX66SyntaxManager> Manager = GetTVX33ToTVX66SyntaxManager())
    Manager->setOnBuilding([this](IyXMLSyntaxManager*, StringView Text) { XMLSyntaxManagerBuildingEvent(Text); });
  UpdateBookmarks();
  UpdateXMLCatalog();
  // The completion popup of the editors exists before the first key.
  GetCompletionPopup();
  MainMenuBar->CreateControls();
  MainToolbar->CreateControls();
}

bool TyMainToolWindow::CommandKey(WORD Key, TShiftState Shift) {
  if (_Commands != nullptr && _Commands->CommandKey(Key, Shift)) return true;
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return false;
  // The open and save dialogs are modal: once they have closed, the keys go
  // back to the active document.
  if (Key == 'O' && Shift == ssCtrl) {
    if (Files->CanLoadFromAnyPath()) Files->LoadFromAnyPath();
    RestoreEditorFocus();
    return true;
  }
  if (Key == 'O' && Shift == (ssCtrl | ssShift)) {
    if (Files->CanLoadFromAnyURL()) Files->LoadFromAnyURL();
    RestoreEditorFocus();
    return true;
  }
  const Ref<IxFile> File = Files->getActive();
  // The commands of a document ask first; one that cannot run now takes the
  // key all the same, so that the editor does not see it either.
  if (Key == 'S' && Shift == ssCtrl) {
    if (File->CanSave()) File->Save(false);
    RestoreEditorFocus();
  } else if (Key == 'S' && Shift == (ssCtrl | ssShift)) {
    if (File->CanSaveToAnyPath()) File->SaveToAnyPath(SaveFileAsCaption);
    RestoreEditorFocus();
  } else if (Key == 'F' && Shift == ssCtrl) {
    if (File->CanFindAnyText()) File->FindAnyText();
  } else if (Key == 'H' && Shift == ssCtrl) {
    if (File->CanSearchAndReplaceAnyText()) File->SearchAndReplaceAnyText();
  } else if (Key == 'H' && Shift == (ssCtrl | ssShift)) {
    if (Files->CanReplaceTextInOpenDocuments()) Files->ReplaceTextInOpenDocuments();
  } else if (Key == FindAgainKey && Shift == 0) {
    if (File->CanFindNextText()) File->FindNextText();
  } else if (Key == FindAgainKey && Shift == ssShift) {
    if (File->CanFindPreviousText()) File->FindPreviousText();
  } else if (Key == 'G' && Shift == ssCtrl) {
    if (File->CanGoToAnyLine()) File->GoToAnyLine();
  } else {
    return false;
  }
  return true;
}

bool TyMainToolWindow::FormCloseQuery() {
  if (!LoopRunning) return false;
  if (_CloseConfirmed) return true;
  const Ref<IxFiles> Files = FilesInstance();
  if (Files) {
    // Every modified document is asked about; a Cancel, or a save that
    // failed (its error shown), keeps them all open.
    if (!Files->SaveAllWithAsking(true)) return false;
    if (!Files->SaveProjectIfUntitled()) return false;
  }
  _CloseConfirmed = true;
  return true;
}

void TyMainToolWindow::FormClose() {
  // Every window writes its settings and closes; this one's close event
  // closes the documents.
  if (CyWindowManagerWindows* Registry = WindowManagerRegistry()) Registry->CloseAll();
  else CloseWindowCloseEvent();
  _Closed = true;
}

void TyMainToolWindow::WndProc(TMessage& Message) {
  // Keys reach only the active window: the user works in this instance.
  if (Message.Msg == CM_CHILDKEY) NotifyProgramWindow(TyProgramWindowEvent::Activated);
  // The window's keys, from a focused control or the form itself (the
  // commands' dialogs, modeless ones among them, keep the keys they take).
  if ((Message.Msg == CM_CHILDKEY || Message.Msg == WM_KEYDOWN) &&
      CommandKey(static_cast<WORD>(Message.WParam), KeyboardStateToShiftState())) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_THEMECHANGED) {
    TyWindow::WndProc(Message);
    UpdateXPTheme();
    return;
  }
  if (Message.Msg != WM_CLOSE) {
    TyWindow::WndProc(Message);
    return;
  }
  // A second close while the questions are open is the same request.
  if (_Asking || _Closed) return;
  bool MayClose = false;
  {
    const TyAsking Asking(_Asking);
    MayClose = FormCloseQuery();
  }
  if (MayClose) FormClose();
}

void TyMainToolWindow::RestoreEditorFocus() {
  // Only where the keys are with this window's bars, its frame or nowhere:
  // a tool window, a dialog or another window keeps them.
  TWinControl* Focused = FindControl(GetFocus());
  TWinControl* C = Focused;
  for (; C != nullptr && C != this && C->Parent() != nullptr; C = C->Parent())
    if (dynamic_cast<TyToolWindow*>(C) != nullptr) return;
  // A control of another window that still shows keeps the keys; one of a
  // dialog that has gone does not.
  if (C != nullptr && C != this && C->Visible()) return;
  TxEditor* Editor = ActiveGroupEditor();
  if (Editor == nullptr)
    if (TyEditorToolWindow* Window = getEditorWindow()) Editor = Window->getActiveEditor();
  if (Editor != nullptr && Editor->CanFocus()) Editor->SetFocus();
}

void AddMainWindowKeys(TyNamedCommands& Commands) {
  Commands.AddListed(u"&Save", u"Save", ShortCut('S', ssCtrl),
                     [] { OnActive(&IxFile::CanSave, [](IxFile& F) { F.Save(false); }); });
  Commands.AddListed(u"&Find...", u"Find Text", ShortCut('F', ssCtrl),
                     [] { OnActive(&IxFile::CanFindAnyText, [](IxFile& F) { F.FindAnyText(); }); });
  Commands.AddListed(u"Find &Next", u"Find Next", ShortCut(FindAgainKey, 0),
                     [] { OnActive(&IxFile::CanFindNextText, [](IxFile& F) { F.FindNextText(); }); });
  Commands.AddListed(u"Find &Previous", u"Find Previous", ShortCut(FindAgainKey, ssShift),
                     [] { OnActive(&IxFile::CanFindPreviousText, [](IxFile& F) { F.FindPreviousText(); }); });
  Commands.AddListed(u"&Replace...", u"Replace Text", ShortCut('H', ssCtrl), [] {
    OnActive(&IxFile::CanSearchAndReplaceAnyText, [](IxFile& F) { F.SearchAndReplaceAnyText(); });
  });
  Commands.AddListed(u"Replace in &All Open Documents...", u"Replace Text in All Open Documents",
                     ShortCut('H', ssCtrl | ssShift), [] {
                       const Ref<IxFiles> Files = FilesInstance();
                       if (Files && Files->CanReplaceTextInOpenDocuments()) Files->ReplaceTextInOpenDocuments();
                     });
  Commands.AddListed(u"&Go To Line...", u"Go To Line", ShortCut('G', ssCtrl),
                     [] { OnActive(&IxFile::CanGoToAnyLine, [](IxFile& F) { F.GoToAnyLine(); }); });
  Commands.AddListed(u"&Open...", u"Open File", ShortCut('O', ssCtrl), [] {
    const Ref<IxFiles> Files = FilesInstance();
    if (Files && Files->CanLoadFromAnyPath()) Files->LoadFromAnyPath();
  });
  Commands.AddListed(u"Open &URL...", u"Open URL", ShortCut('O', ssCtrl | ssShift), [] {
    const Ref<IxFiles> Files = FilesInstance();
    if (Files && Files->CanLoadFromAnyURL()) Files->LoadFromAnyURL();
  });
  Commands.AddListed(u"Save &As...", u"Save As", ShortCut('S', ssCtrl | ssShift), [] {
    OnActive(&IxFile::CanSaveToAnyPath, [](IxFile& F) { F.SaveToAnyPath(SaveFileAsCaption); });
  });
}

TyCommandEditors ProgramEditors() {
  TyCommandEditors Editors;
  Editors.Editors = [] {
    std::vector<TxEditor*> All;
    if (const Ref<IxFiles> Files = FilesInstance())
      for (Integer I = 1; I <= Files->getCount(); ++I)
        if (TxEditor* E = Files->getFiles(I)->getEditor()) All.push_back(E);
    return All;
  };
  Editors.Active = []() -> TxEditor* {
    const Ref<IxFiles> Files = FilesInstance();
    return Files && Files->getCount() > 0 ? Files->getActive()->getEditor() : nullptr;
  };
  Editors.OpenTemplate = [](const Ref<IyURL>& Template, const Ref<IyParameters>& Parameters,
                            TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout) {
    auto* Files = dynamic_cast<TxFiles*>(FilesInstance().get());
    if (Files == nullptr) return false;
    String Error;
    if (Files->LoadTemplateWithParameters(Template->getToStr(), Parameters, Formatting, Layout, Error)) return true;
    if (!Error.empty()) MessageBoxOK(Error, tmbWarning);
    return false;
  };
  Editors.OpenOrShow = [](const std::vector<Ref<IyURL>>& URLs) {
    const Ref<IxFiles> Files = FilesInstance();
    bool Shown = false;
    for (const Ref<IyURL>& URL : URLs) {
      String Error;
      // An open document's page is activated, another opens as a new one.
      if (Files && Files->OpenURL(URL->getToStr(), Error, nullptr)) Shown = true;
      else if (!Error.empty()) MessageBoxOK(Error, tmbWarning);
    }
    return Shown;
  };
  return Editors;
}

void RegisterMainToolWindowClass() {
  WindowManagerWindows().RegisterClass(MainToolWindowClassName, [] { return MakeManagedWindow<TyMainToolWindow>(); });
  if (!FindClass(MainToolWindowClassName))
    RegisterClass(ControlClassInfo<TyMainToolWindow>(String(MainToolWindowClassName), u"TyWindow", false));
}
