#include "App/MainWindow/MainToolWindow_y.h"

#include <algorithm>
#include <utility>

#include "App/Commands/Files_y.h"
#include "App/Commands/FileTexts_y.h"
#include "App/Commands/NamedCommands_y.h"
#include "App/Commands/Preferences_y.h"
#include "App/Commands/ProgramWindow_y.h"
#include "App/MainWindow/EditorServices_y.h"
#include "App/MainWindow/FormMonitors_y.h"
#include "App/MainWindow/RuntimeMenus_y.h"
#include "App/MainWindow/StandardStyleActionBars_y.h"
#include "App/MainWindow/TemplateMenus_y.h"
#include "App/MainWindow/WindowRegistration_y.h"
#include "App/Update/AutoUpdate_y.h"
#include "Commands/Command_xI.h"
#include "Completion/ActiveEditor_y.h"
#include "Completion/Popup_y.h"
#include "Controls/ClassRegistry_y.h"
#include "Controls/HintWindow_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/FindDialogs_y.h"
#include "Drawing/GlyphResources_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Actions/MenuOpening_y.h"
#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Sync/SyncManager_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/UserInterfaceHost_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/ToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"
#include "XMLViews/StatusBar_y.h"

namespace {

constexpr Integer MainWindowLeft = 40, MainWindowTop = 30;
constexpr Integer MainWindowWidth = 940, MainWindowHeight = 700;
constexpr UINT AutoUpdateInterval = 60000;
// How much of the window's top must lie on a work area for the window to
// count as on a screen (the caption's height).
constexpr Integer KeepOnScreenStrip = 24;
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

// Fills Menu with the window's actions of Names ("-" a separator): the
// items act on the active document, which a right click in a page's
// editor or on its tab has made the active one.
void AddActionItems(TActionPopupMenuW& Menu, TyMainActions& Actions, const std::vector<StringView>& Names) {
  for (StringView Name : Names) {
    if (Name == u"-") Menu.AddItem(nullptr, u"-");
    else if (TActionW* Action = Actions.Action(Name)) Menu.AddItem(Action);
  }
}

// How long a close asked for while a dialog runs waits before it asks
// again (ms).
constexpr UINT CloseRetryInterval = 20;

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
  PublishMainWindowModels(Models);
  SetCaption(u"");
  SetBounds(MainWindowLeft, MainWindowTop, MainWindowWidth, MainWindowHeight);
  // Hints: half a second to show, five seconds shown.
  ApplicationHints().HintPause = 500;
  ApplicationHints().HintHidePause = 5000;
  // The themed hint window measures and paints the text the show-hint
  // event records (lines wrapped, in the hinted control's font).
  ApplicationHints().HintWindowClass = [] { return new TyHintWindow(); };
  ApplicationHints().OnShowHint = [](String& Text, bool&, THintInfo& Info) { SetHintData(Info.HintControl, Text); };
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
  MainActions = std::make_unique<TyMainActions>(*this);
  MainActions->Build(*ActionManagerW);
  MainMenuBar = new TActionMainMenuBarW(this);
  MainMenuBar->SetParent(this);
  MainMenuBar->SetAlign(alTop);
  MainMenuBar->SetActionManager(ActionManagerW.get());
  MainToolbar = new TActionToolBarW(this);
  MainToolbar->SetParent(this);
  MainToolbar->SetAlign(alTop);
  MainToolbar->SetShowHint(true);
  MainToolbar->SetActionManager(ActionManagerW.get());
  StatusBar = new TxStatusBar(this);
  StatusBar->SetParent(this);
  StatusBar->SetAlign(alBottom);
  Elbow = new TyElbow(this);
  Elbow->SetParent(this);
  Elbow->SetAlign(alClient);
  SVGImageList = std::make_unique<TySVGImageList>();
  SVGImageListSmall = std::make_unique<TySVGImageList>();
  SVGImageListLarge = std::make_unique<TySVGImageList>();
  SVGImageListLarge->setImageSize(TySVGImageListImageSize::isLarge);
  // The image-list manager sizes and colours the lists of this form.
  for (TySVGImageList* L : {SVGImageList.get(), SVGImageListSmall.get(), SVGImageListLarge.get()}) L->Owner = this;
  SVGImageList->BeginUpdate();
  for (StringView Name : MainActionImageNames())
    SVGImageList->AddSVG(Name.empty() ? String(u"<svg/>") : GlyphResource(Name));
  SVGImageList->EndUpdate();
  UpdateActionMainMenuBarFont();
  UpdateXPTheme();
  UpdateImageLists();
  // The edit controls' context menus take their images and style from the
  // window's actions.
  SetEditWPopupMenuActionManager(ActionManagerW.get());
  BuildMenus();

  // The editors' context menu: the editing, navigation and refactoring
  // commands on the document of the editor clicked in.
  _EditorMenu = std::make_unique<TActionPopupMenuW>(this);
  _EditorMenu->ActionManagerW = ActionManagerW.get();
  AddActionItems(*_EditorMenu, *MainActions, EditorPopupMenuActionNames());
  // The tabs' context menu acts on the document whose tab the right click
  // made active; the editor windows made before this one take it now.
  _TabsMenu = std::make_unique<TActionPopupMenuW>(this);
  _TabsMenu->ActionManagerW = ActionManagerW.get();
  AddActionItems(*_TabsMenu, *MainActions, TabsPopupMenuActionNames());
  EditorWindowServices().TabsPopupMenu = _TabsMenu.get();
  for (Integer I = 0; I < EditorGroups()->getPageControlCount(); ++I)
    if (TPageControlW* Tabs = EditorGroups()->getPageControls(I); Tabs->getTabsPopupMenu() == nullptr)
      Tabs->setTabsPopupMenu(_TabsMenu.get());
  setDefaults(ReadEditorDefaults());
  // Every editor the groups make is served by this window; the window's
  // title follows the active document and the status bar its status.
  EditorWindowServices().EditorMade = [this](TxEditor& Editor) { EditorMade(Editor); };
  // The error bars under the editors draw their verdict with these icons.
  EditorWindowServices().SeverityImages = &SeverityIcons();
  // The tabs show the file types' icons of the window's list; the windows
  // made before this one take it now.
  EditorWindowServices().PageImages = SVGImageList.get();
  EditorWindowServices().FiletypeImageOffset = FiletypeImageOffset;
  for (Integer I = 0; I < EditorGroups()->getPageControlCount(); ++I)
    if (TPageControlW* Tabs = EditorGroups()->getPageControls(I); Tabs->getImages() == nullptr)
      Tabs->setImages(SVGImageList.get());
  // Closed documents enter "Workspace.xml"'s history, which the
  // recent-documents menu shows; the settings service saves it with the
  // workspace.
  EditorWindowServices().FileHistory = Models.FileHistoryModel.getAsMV()->getAsList();
  EditorWindowServices().FileHistoryChanged = [this] { Models.FileHistoryModel.getAsMV()->DataChangeEvent(); };
  // The Files window shows the servers and the workspace through this
  // window's models: an edit in the servers dialog reaches its place box.
  SetFilesWindowSourceModels(&Models.ServersModel, &Models.WorkspaceModel);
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
  _ApplicationEvents = std::make_unique<TApplicationEvents>();
  _ApplicationEvents->OnActivate = [this] { ApplicationEventsActivate(); };
  _ApplicationEvents->OnDeactivate = [this] { ApplicationEventsDeactivate(); };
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
                          },
                          [this] { return ActionManagerW.get(); }});
}

TyMainToolWindow::~TyMainToolWindow() noexcept {
  ReleaseMenus();
  // The edit controls' menu, made over this window's actions, goes with
  // them; the next one falls back to a private manager.
  if (EditWPopupMenuActionManager() == ActionManagerW.get()) {
    SetEditWPopupMenuActionManager(nullptr);
    ReleaseEditWPopupMenuHandler();
  }
  _ApplicationEvents.reset();
  SetProgramWindowOpenRequest(nullptr);
  SetProgramWindowAccess({});
  NotifyProgramWindow(TyProgramWindowEvent::Closed);
  if (_UpdateTimer != 0) KillTimer(nullptr, _UpdateTimer);
  _AutoUpdate.reset();
  if (_MouseFilter != 0) RemoveMouseFilter(_MouseFilter);
  CancelHint();
  ApplicationHints().OnShowHint = nullptr;
  ApplicationHints().HintWindowClass = nullptr;
  SetHintData(nullptr, u"");
  _Idle.reset();
  if (const Ref<IyTVX33ToTVX66SyntaxManager> Manager = GetTVX33ToTVX66SyntaxManager()) Manager->setOnBuilding(nullptr);
  SyncManagerInstance()->setActiveDocumentLookup(nullptr);
  SetFindDocuments({});
  SetActiveEditorLookup({});
  EditorWindowServices().SetTitle = nullptr;
  EditorWindowServices().ShowStatus = nullptr;
  EditorWindowServices().EditorMade = nullptr;
  EditorWindowServices().SeverityImages = nullptr;
  EditorWindowServices().FileHistory = nullptr;
  EditorWindowServices().FileHistoryChanged = nullptr;
  if (EditorWindowServices().PageImages == SVGImageList.get()) {
    EditorWindowServices().PageImages = nullptr;
    for (Integer I = 0; I < EditorGroups()->getPageControlCount(); ++I)
      if (TPageControlW* Tabs = EditorGroups()->getPageControls(I); Tabs->getImages() == SVGImageList.get())
        Tabs->setImages(nullptr);
  }
  SetFilesWindowSourceModels(nullptr, nullptr);
  if (EditorWindowServices().TabsPopupMenu == _TabsMenu.get()) {
    EditorWindowServices().TabsPopupMenu = nullptr;
    for (Integer I = 0; I < EditorGroups()->getPageControlCount(); ++I)
      if (TPageControlW* Tabs = EditorGroups()->getPageControls(I); Tabs->getTabsPopupMenu() == _TabsMenu.get())
        Tabs->setTabsPopupMenu(nullptr);
  }
  _TabsMenu.reset();
  _EditorMenu.reset();
  UnpublishMainWindowModels(Models);
  if (TheMainWindow == this) TheMainWindow = nullptr;
}

void TyMainToolWindow::BuildMenus() {
  MainActions->PlaceMainMenu(*MainMenuBar->ActionClient());
  MainActions->PlaceToolbar(*MainToolbar->ActionClient());
  WirePlaceholders();
  // Both follow the command object installed when they run.
  TemplateMenus =
      std::make_unique<TyTemplateMenus>(nullptr, MainMenuBar, MainToolbar, ActionManagerW.get(), getServersModel());
  TyRuntimeMenusSources Sources;
  Sources.MenuBar = MainMenuBar;
  Sources.ActionManager = ActionManagerW.get();
  Sources.SnippetsModel = getSnippetsModel();
  Sources.FileHistoryModel = &Models.FileHistoryModel;
  RuntimeMenus = std::make_unique<TyRuntimeMenus>(std::move(Sources));
  MainMenuBar->CreateControls();
  MainToolbar->CreateControls();
}

namespace {
// Whether Menu's items hold the item of Action.
bool MainWindowMenuHolds(const TActionClientItem* Menu, const TCustomAction* Action) {
  for (Integer I = 0; Menu && I < Menu->ItemCount(); ++I)
    if (Menu->Items(I)->Action() == Action) return true;
  return false;
}
}  // namespace

void TyMainToolWindow::WirePlaceholders() {
  auto Enable = [this](StringView Name, bool (*Rule)(IxFiles&)) {
    if (TActionW* A = MainActions->Action(Name))
      A->OnUpdate = [Rule](TBasicAction* Sender) {
        auto* Own = dynamic_cast<TCustomAction*>(Sender);
        const Ref<IxFiles> Files = FilesInstance();
        if (Own != nullptr) Own->SetEnabled(Files && Rule(*Files));
      };
  };
  Enable(u"Edit_FoldingPlaceholder", &FoldingPlaceholderEnabled);
  Enable(u"Find_BookmarksPlaceholder", &BookmarksPlaceholderEnabled);
  Enable(u"View_ZoomPlaceholder", &ZoomPlaceholderEnabled);
  if (TActionW* A = MainActions->Action(u"Project_OpenRecentProjectPlaceHolder")) {
    // Its submenu is rebuilt from the recent projects each time the Project
    // menu opens, before the menu takes its size; the entries run the action
    // table's handlers. A rebuild reads and writes back the project lists
    // (files, synchronised to the disk), so the idle updates leave it alone.
    A->OnUpdate = [](TBasicAction*) {};
    A->OnExecute = [](TBasicAction*) {};
    SetMenuOpeningHook([this, A](TActionClientItem* Menu) {
      const Ref<IyProjects> Projects = GetProjects();
      if (!Projects || !MainActions || !MainMenuBar || !MainWindowMenuHolds(Menu, A)) return;
      UpdateRecentProjectsMenu(
          MainMenuBar, A, Projects,
          [](const Ref<IyURL>& URL) {
            if (const Ref<IxFiles> Files = FilesInstance()) Files->OpenProject(URL);
          },
          [this] { MainActions->OpenRecentProjectClearItemsExecute(nullptr); });
    });
  }
}

void TyMainToolWindow::ReleaseMenus() {
  SetMenuOpeningHook(nullptr);
  // The binders and the template handlers refer to the bars and the
  // actions: they go first.
  RuntimeMenus.reset();
  TemplateMenus.reset();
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
  // The editor's own keys (moving, selecting, deleting) stay with it; the
  // window's actions take their shortcuts before the key reaches it.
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
  Editor.OnDragDrop = [this](TxEditor* Sender, IyDragDropEvent* Event, bool& Accept) {
    EditorDragDropEvent(Sender, Event, Accept);
  };
  Editor.SetPopupMenu(_EditorMenu.get());
}

void TyMainToolWindow::EditorDragDropEvent(TxEditor* Editor, IyDragDropEvent* DragDropEvent, bool& Accept) {
  auto* Page = Editor != nullptr ? dynamic_cast<TPageW*>(Editor->Parent()) : nullptr;
  TPageControlW* Tabs = Page != nullptr ? Page->getPageControl() : nullptr;
  if (Tabs == nullptr || DragDropEvent == nullptr) return;
  Tabs->DropTargetDragDropEvent(nullptr, DragDropEvent, Accept);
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

void TyMainToolWindow::ApplicationEventsDeactivate() {
  if (CyWindowManagerWindows* Registry = WindowManagerRegistry()) Registry->UpdateVisibility();
  if (const Ref<IxFiles> Files = FilesInstance()) Files->DeactivateEvent();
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
  ::UpdateRealTextWrapOption(Models, *Files);
  for (Integer I = 1; I <= Files->getCount(); ++I)
    if (TxEditor* Editor = Files->getFiles(I)->getEditor()) Editor->Invalidate();
}

void TyMainToolWindow::UpdateActionMainMenuBarFont() { ::UpdateActionMainMenuBarFont(MainMenuBar); }

void TyMainToolWindow::UpdateBookmarks() { ::UpdateBookmarks(MainMenuBar, ActionManagerW.get()); }

void TyMainToolWindow::UpdateImageLists() {
  ::UpdateImageLists(*SVGImageList, *SVGImageListLarge, *SVGImageListSmall, ActionManagerW.get());
}

void TyMainToolWindow::UpdateToolbars() {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  ::UpdateToolbars(*Files, ActionManagerW.get(), SVGImageListLarge.get(), MainToolbar, MainMenuBar, StatusBar);
}

void TyMainToolWindow::UpdateXMLCatalog() {
  const Ref<IxFiles> Files = FilesInstance();
  // The catalog file is written from the catalogs model; until the window
  // has read it there is nothing to write.
  if (Files && getXMLCatalogsModel() != nullptr) ::UpdateXMLCatalog(*Files, getXMLCatalogsModel());
}

void TyMainToolWindow::UpdateXPTheme() {
  ::UpdateXPTheme();
  if (ActionManagerW) UseMenuStyle(*ActionManagerW);
}

IyKOLVO* TyMainToolWindow::getEditorGroups() { return EditorGroups().get(); }

void TyMainToolWindow::ShowToolWindow(const Ref<IyWindowManagerWindowID>& WindowID, bool Focus) {
  CyWindowManagerWindows* Registry = WindowManagerRegistry();
  if (Registry != nullptr && Registry->CanShow(WindowID)) Registry->Show(WindowID, Focus);
}

bool TyMainToolWindow::IsToolWindowVisible(const Ref<IyWindowManagerWindowID>& WindowID) {
  CyWindowManagerWindows* Registry = WindowManagerRegistry();
  if (Registry == nullptr) return false;
  try {
    const TyManagedFormRef Window = Registry->getWindows(WindowID);
    return Window && Window->getVisible();
  } catch (const std::exception&) {
    return false;  // not registered
  }
}

void TyMainToolWindow::CloseMainForm() { PostMessageW(Handle(), WM_CLOSE, 0, 0); }

void TyMainToolWindow::CheckForUpdates() { AutoUpdate().Check(true); }

void TyMainToolWindow::NewFileExecute(TBasicAction* Sender) {
  if (TemplateMenus) TemplateMenus->File_NewFileExecute(Sender);
}

void TyMainToolWindow::NewFileUpdate(TCustomAction* Action) {
  if (TemplateMenus) TemplateMenus->File_NewFileUpdate(Action);
}

void TyMainToolWindow::NewFromTemplatesExecute(TBasicAction* Sender) {
  if (TemplateMenus) TemplateMenus->File_NewFromTemplatesExecute(Sender);
}

void TyMainToolWindow::ValidateUpdate(TCustomAction* Action) {
  if (TemplateMenus) TemplateMenus->XML_ValidateUpdate(Action);
}

void TyMainToolWindow::XSLTransformUpdate(TCustomAction* Action) {
  if (TemplateMenus) TemplateMenus->XSLT_RunXSLTTransformationUpdate(Action);
}

TyMainWindowSettingsContext TyMainToolWindow::SettingsContext() {
  TyMainWindowSettingsContext Context;
  Context.Models = &Models;
  Context.Files = FilesInstance().get();
  Context.EditorGroups = EditorGroups().get();
  Context.CommandLine = GetCommandPrompt();
  Context.UpdateToolbars = [this] { UpdateToolbars(); };
  // The layout of every window, for the next start; a failure is said and
  // the rest of the end goes on.
  Context.WriteWindowLayout = [] {
    if (CyWindowManagerWindows* Registry = WindowManagerRegistry()) {
      try {
        WriteWindowLayout(*Registry);
      } catch (const Exception& E) {
        MessageBoxOK(E.Message(), tmbWarning);
      }
    }
  };
  return Context;
}

void TyMainToolWindow::OpenWindowReadSettingsEvent() {
  if (!FilesInstance()) return;
  OpenWindowReadSettings(SettingsContext());
}

void TyMainToolWindow::CloseWindowWriteSettingsEvent() {
  if (!FilesInstance()) {
    SettingsContext().WriteWindowLayout();
    return;
  }
  CloseWindowWriteSettings(SettingsContext());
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
  if (MainActions) MainActions->AddSecondaryShortCuts();
  UpdateBookmarks();
  UpdateXMLCatalog();
  // Paths and URLs handed over by another start open through this window.
  SetProgramWindowOpenRequest([this](StringView PathOrURL) { DDEEvent(PathOrURL); });
  // The completion popup of the editors exists before the first key.
  GetCompletionPopup();
  MainMenuBar->CreateControls();
  MainToolbar->CreateControls();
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
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_SIZE) {
    WindowSize(Message);
    return;
  }
  if (Message.Msg == WM_DISPLAYCHANGE) {
    TyWindow::WndProc(Message);
    DisplayChange();
    return;
  }
  if (Message.Msg == WM_ENTERSIZEMOVE || Message.Msg == WM_EXITSIZEMOVE) {
    // The tab strips keep their layout while the user drags and lay out
    // once at the end.
    const bool Enter = Message.Msg == WM_ENTERSIZEMOVE;
    if (Enter != _SizeMove) {
      _SizeMove = Enter;
      const Ref<IyKOLVO> Groups = EditorGroups();
      for (Integer I = 0; I < Groups->getPageControlCount(); ++I)
        if (TPageControlW* Pages = Groups->getPageControls(I)) {
          if (Enter) Pages->EnterSizeMove();
          else Pages->ExitSizeMove();
        }
    }
    TyWindow::WndProc(Message);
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
  if (ModalFormShown()) {
    // A dialog runs its loop (the window raised over it by a hand-over
    // took the key): the dialogs are cancelled and the close goes on once
    // their loops have returned, so no question comes over a dialog and no
    // loop is left running under an emptied window.
    // Asked again shortly, not at once: a loop that is not a form's (a
    // wait) ends when it ends, and the request waits without spinning.
    for (Integer I = FormCount() - 1; I >= 0; --I)
      if (TForm* Form = Forms(I); Form != nullptr && Form->Modal()) Form->Close();
    HWND Window = Handle();
    SetTimer(nullptr, 0, CloseRetryInterval, [Window](UINT Timer) {
      KillTimer(nullptr, Timer);
      PostMessageW(Window, WM_CLOSE, 0, 0);
    });
    return;
  }
  bool MayClose = false;
  {
    const TyAsking Asking(_Asking);
    MayClose = FormCloseQuery();
  }
  if (MayClose) FormClose();
}

void TyMainToolWindow::WindowSize(TMessage& Message) {
  // While the loop runs the docked windows lay out once, after the size
  // has been taken, not once per window on the way.
  CyWindowManagerWindows* Registry = LoopRunning ? WindowManagerRegistry() : nullptr;
  if (Registry == nullptr) {
    TyWindow::WndProc(Message);
    return;
  }
  Registry->BeginNoAlign();
  try {
    TyWindow::WndProc(Message);
  } catch (...) {
    Registry->EndNoAlign();
    throw;
  }
  Registry->EndNoAlign();
}

void TyMainToolWindow::DisplayChange() {
  // Every form looks its monitor up again (its DPI may differ now), then
  // this window comes back onto a screen if its own went away.
  TouchAllFormMonitors();
  KeepOnScreen();
}

void TyMainToolWindow::KeepOnScreen() {
  const std::vector<TMonitor> Screens = Monitors();
  if (Screens.empty()) return;
  const TRect Own = BoundsRect();
  // The caption's strip must lie on some work area for the user to reach
  // the window.
  for (const TMonitor& M : Screens) {
    const TRect& W = M.WorkareaRect;
    if (Own.Left < W.Right && Own.Right > W.Left && Own.Top < W.Bottom && Own.Top + KeepOnScreenStrip > W.Top) return;
  }
  TMonitor Target = Screens.front();
  for (const TMonitor& M : Screens)
    if (M.Primary) Target = M;
  const TRect& W = Target.WorkareaRect;
  const Integer Width = std::min(Own.Right - Own.Left, W.Right - W.Left);
  const Integer Height = std::min(Own.Bottom - Own.Top, W.Bottom - W.Top);
  if (WindowState() == wsMaximized) {
    // A maximised window takes the new monitor's work area.
    SetWindowState(wsNormal);
    SetBounds(W.Left, W.Top, Width, Height);
    SetWindowState(wsMaximized);
    return;
  }
  SetBounds(W.Left + (W.Right - W.Left - Width) / 2, W.Top + (W.Bottom - W.Top - Height) / 2, Width, Height);
}

void TyMainToolWindow::setFullScreen(bool Value) {
  if (Value == _FullScreen) return;
  _FullScreen = Value;
  // The frame change makes the window and its docked tool windows anew:
  // their hide and show events would stop and start the view
  // synchronisation while their handles are replaced. It is stopped around
  // the change instead, and started again over the new handles.
  const Ref<CySyncManager> Sync = SyncManagerInstance();
  bool Synchronizing = false;
  Sync->StopSynchronizing(Synchronizing);
  try {
    ApplyFullScreen(Value);
  } catch (...) {
    Sync->StartSynchronizing(Synchronizing);
    throw;
  }
  Sync->StartSynchronizing(Synchronizing);
  // The frame change makes the window anew: the keys go back to the
  // document.
  RestoreEditorFocus();
}

void TyMainToolWindow::ApplyFullScreen(bool Value) {
  if (Value) {
    // Frameless and maximised: the work area of the monitor it is on.
    _OwnFrameBeforeFullScreen = OwnFrame();
    _StateBeforeFullScreen = WindowState();
    SetOwnFrame(true);
    SetWindowState(wsMaximized);
  } else {
    // The frame back, in the state it had: a normal window at the bounds it
    // had, a maximised one maximised again.
    SetOwnFrame(_OwnFrameBeforeFullScreen);
    SetWindowState(_StateBeforeFullScreen == wsMaximized ? wsMaximized : wsNormal);
  }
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
  // The actions' keys, as the shortcuts list shows them; run from the list,
  // each runs its action of the main window.
  for (const TyMainActionRow& Row : MainActionTable()) {
    if (Row.Name == u"-" || Row.ShortCut == 0 || !Row.Execute) continue;
    const StringView Name = Row.Name;
    Commands.AddListed(Row.MenuCaption.empty() ? Row.Caption : Row.MenuCaption,
                       Row.Hint.empty() ? Row.Caption : Row.Hint, Row.ShortCut, [Name] {
                         TyMainToolWindow* Main = MainToolWindow();
                         if (Main == nullptr || !Main->MainActions) return;
                         if (TActionW* A = Main->MainActions->Action(Name)) {
                           A->Update();
                           if (A->Enabled()) A->Execute();
                         }
                       });
  }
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
