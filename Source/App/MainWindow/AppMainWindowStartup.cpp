// The program's own start-up step, the last: its texts and forms, the
// window registry, the tool windows' classes, the command layer and the
// hooks the main window fills.
#include <iterator>

#include "App/Commands/Facades_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/FileTexts_y.h"
#include "App/MainWindow/EditorServices_y.h"
#include "App/MainWindow/MainToolWindow_y.h"
#include "App/MainWindow/StandardStyleActionBars_y.h"
#include "App/MainWindow/WindowRegistration_y.h"
#include "Controls/Form_y.h"
#include "Controls/HintWindow_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/Shortcut_y.h"
#include "Dialogs/AboutDialog_xT.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Dialogs/FTPOrWebDAVServerDialog_y.h"
#include "Dialogs/GoToLineDialog_y.h"
#include "Dialogs/Help_y.h"
#include "Dialogs/LoginDialog_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/PrintProgress_y.h"
#include "Dialogs/SaveAllFilesDialog_y.h"
#include "Dialogs/SchemaViewer_y.h"
#include "Dialogs/ServersDialog_y.h"
#include "Dialogs/SetupXSLTransformationDialog_y.h"
#include "Dialogs/ShortcutsDialog_y.h"
#include "Dialogs/SnippetsDialog_y.h"
#include "Dialogs/WebBrowsers_y.h"
#include "Dialogs/XMLCatalogsDialog_y.h"
#include "Dialogs/XSLTParametersDialog_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMDInterpreterED_xT.h"
#include "Localization/Localizer_y.h"
#include "Localization/ResourceRedirection_y.h"
#include "Localization/Resources_y.h"
#include "Sync/SyncControl_y.h"
#include "Sync/ToolHosts_y.h"
#include "Sync/Tools_y.h"
#include "Sync/ToolsUA_y.h"
#include "System/GUID_y.h"
#include "System/Startup_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Editor/Hyperlinks_y.h"
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"
#include "ToolWindows/Errors/ErrorsWindows_y.h"
#include "ToolWindows/Errors/OutputToolWindow_y.h"
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"
#include "ToolWindows/Files/ArchiveToolWindow_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "ToolWindows/Files/SnippetsToolWindow_y.h"
#include "ToolWindows/Inspectors/OutlineToolWindow_y.h"
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "Workbench/WindowClasses_y.h"
#include "Workbench/WindowIDs_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

// The tools show the Errors and Output tool windows through the window
// manager, which knows them by their ids.
class TyStartupToolsWindowManager final : public IyToolsWindowManager {
 public:
  void Show(const TGUID& WindowID, bool Focus) override {
    WindowManagerWindows().Show(MakeWindowID(GUIDToString(WindowID)), Focus);
  }
};

// The program's own forms, by class name, for the translators' template:
// each maker makes the form without an owner, as it is designed.
template <typename T>
void RegisterProgramForm(StringView Name) {
  RegisterResourceForm(Name, [] { return std::unique_ptr<TWinControl>(new T(nullptr)); });
}

// The main window takes over process-wide services while it lives (the
// document events, the editors' services) and gives them up when it goes:
// its texts are collected only while the program has no main window.
void RegisterMainWindowForm() {
  RegisterResourceForm(u"TyMainToolWindow", [] {
    if (MainToolWindow() != nullptr)
      throw Exception(u"The main window's texts can be collected only while no main window is open.");
    return std::unique_ptr<TWinControl>(new TyMainToolWindow(nullptr));
  });
}

void RegisterProgramForms() {
  RegisterProgramForm<TFTPOrWebDAVServerDialog>(u"TFTPOrWebDAVServerDialog");
  RegisterProgramForm<TGoToLineDialog>(u"TGoToLineDialog");
  RegisterProgramForm<TOpenURLDialog>(u"TOpenURLDialog");
  RegisterProgramForm<TSetupXSLTransformationDialog>(u"TSetupXSLTransformationDialog");
  RegisterProgramForm<TxFindDialog>(u"TxFindDialog");
  RegisterProgramForm<TxPrintPageNotifier>(u"TxPrintPageNotifier");
  RegisterProgramForm<TxSearchReplaceDialog>(u"TxSearchReplaceDialog");
  RegisterProgramForm<TxSearchReplaceAllDialog>(u"TxSearchReplaceAllDialog");
  RegisterProgramForm<TyLoginDialog>(u"TyLoginDialog");
  RegisterProgramForm<TySaveAllFilesDialog>(u"TySaveAllFilesDialog");
  RegisterProgramForm<TySchemaViewer>(u"TySchemaViewer");
  RegisterProgramForm<TyServersDialog>(u"TyServersDialog");
  RegisterProgramForm<TyShortcutsDialog>(u"TyShortcutsDialog");
  RegisterProgramForm<TySnippetsDialog>(u"TySnippetsDialog");
  RegisterProgramForm<TyXMLCatalogsDialog>(u"TyXMLCatalogsDialog");
  RegisterProgramForm<TyXSLTParametersDialog>(u"TyXSLTParametersDialog");
  // The tool windows: made on their own they join nothing (the window
  // manager's create event publishes a window).
  RegisterProgramForm<TyArchiveToolWindow>(u"TyArchiveToolWindow");
  RegisterProgramForm<TyAttributesToolWindow>(u"TyAttributesToolWindow");
  RegisterProgramForm<TyEntitiesToolWindow>(u"TyEntitiesToolWindow");
  RegisterProgramForm<TyErrorsToolWindow>(u"TyErrorsToolWindow");
  RegisterProgramForm<TyFilesToolWindow>(u"TyFilesToolWindow");
  RegisterProgramForm<TyModelToolWindow>(u"TyModelToolWindow");
  RegisterProgramForm<TyOutlineToolWindow>(u"TyOutlineToolWindow");
  RegisterProgramForm<TyOutputToolWindow>(u"TyOutputToolWindow");
  RegisterProgramForm<TySnippetsToolWindow>(u"TySnippetsToolWindow");
  RegisterProgramForm<TyXPathToolWindow>(u"TyXPathToolWindow");
  // The main window: its menus, toolbar and the editor tabs' context menu
  // (the editor windows hold no texts of their own).
  RegisterMainWindowForm();
}

}  // namespace

void StartupAppMainWindow() {
  // The program's resource strings, for the resource store and its
  // translation; the look-ups the localization installs go at shut-down.
  RegisterResourceStrings(EditorServicesResourceStrings, std::size(EditorServicesResourceStrings));
  RegisterResourceStrings(SyncResourceStrings, std::size(SyncResourceStrings));
  RegisterResourceStrings(ToolsResourceStrings, std::size(ToolsResourceStrings));
  RegisterResourceStrings(&AboutNoticeText, 1);
  RegisterResourceStrings(&rsShortcutHint, 1);
  RegisterResourceStrings(FileStatusResourceStrings, std::size(FileStatusResourceStrings));
  RegisterResourceStrings(FindDialogResourceStrings, std::size(FindDialogResourceStrings));
  RegisterProgramForms();
  // The window registry: the settings service asks it to write every
  // window's state, the font manager brackets its walks with it.
  StartWindowManager();
  OnShutdown(StopWindowManager);
  // Ctrl+Alt+N in an editor sizes the main window, its left and top kept.
  SetEditorMainWindowResizer([](Integer Width, Integer Height) {
    if (TyMainToolWindow* Main = MainToolWindow()) Main->SetBounds(Main->Left(), Main->Top(), Width, Height);
  });
  OnShutdown([] { SetEditorMainWindowResizer(nullptr); });
  // One object for the process's life: a run that lists its tests and
  // ends without the shut-down leaves nothing allocated behind.
  static TyStartupToolsWindowManager StartupToolsWindowManager;
  setToolsWindowManager(&StartupToolsWindowManager);
  OnShutdown([] { setToolsWindowManager(nullptr); });
  // The managed-window classes the program has, by name.
  RegisterManagedWindowClasses();
  // The tool windows' classes: the editor window for the registry, the
  // background and hyperlinks controls for the class registry.
  RegisterEditorToolWindowClass();
  RegisterHyperlinksClasses();
  OnShutdown(ReleaseEditorGroups);
  // The Errors and Output tool windows, where the tools show results.
  RegisterErrorsToolWindows();
  OnShutdown(UnregisterErrorsToolWindows);
  RegisterViewToolWindowClasses();
  // The Archive and Snippets tool windows; the snippets table shows the
  // main window's snippets model once there is one.
  RegisterResourceStrings(SnippetsToolWindowResourceStrings, std::size(SnippetsToolWindowResourceStrings));
  RegisterArchiveAndSnippetsWindowClasses();
  SetSnippetsModelSource([] { return MainWindowModels().Snippets; });
  OnShutdown([] {
    ReleaseArchiveAndSnippetsWindows();
    SetSnippetsModelSource(nullptr);
  });
  // The Files tool window: its class for the window registry; a window it
  // showed on its own (no window group yet) goes at shut-down at the latest.
  RegisterFilesToolWindowClass();
  OnShutdown(ReleaseFilesToolWindow);
  // OpenExplorer with a server name opens that server in the Files window.
  SetFilesExplorerServerOpener([](StringView ServerName) {
    if (TyFilesToolWindow* Window = FilesToolWindowInstance()) Window->ServersComboBox->OpenByServerName(ServerName);
  });
  OnShutdown([] { SetFilesExplorerServerOpener(nullptr); });
  // F11: the main window's full screen, while there is a main window.
  SetFilesFullScreenSwitch({[]() -> std::optional<bool> {
                              if (TyMainToolWindow* Main = MainToolWindow()) return Main->getFullScreen();
                              return std::nullopt;
                            },
                            [](bool FullScreen) {
                              if (TyMainToolWindow* Main = MainToolWindow()) Main->setFullScreen(FullScreen);
                            }});
  OnShutdown([] { SetFilesFullScreenSwitch({}); });
  // Always on Top: the main window's stay-on-top style (the window
  // manager's "above" state).
  SetFilesAlwaysOnTopSwitch({[]() -> std::optional<bool> {
                               if (TyMainToolWindow* Main = MainToolWindow()) return Main->getStayOnTop();
                               return std::nullopt;
                             },
                             [](bool OnTop) {
                               if (TyMainToolWindow* Main = MainToolWindow()) Main->SetStayOnTop(OnTop);
                             }});
  OnShutdown([] { SetFilesAlwaysOnTopSwitch({}); });
  // The command layer: the application command object, published for the
  // windows, the tools and the processors' readers, with the factory of the
  // editor pages' document objects. Before the editor groups go at
  // shut-down, which run their last renumbering without it.
  InstallFilesInstance();
  OnShutdown(UninstallFilesInstance);
  // The menu bar's margins follow the workspace option for large toolbar
  // icons while there is a command object.
  SetLargeToolbarIconsQuery([] {
    const Ref<IxFiles> Files = FilesInstance();
    return Files && (Files->getWorkspaceOptions() & WorkspaceOptionBit(TxWorkspaceOption::woLargeToolbarIcons)) != 0;
  });
  OnShutdown([] { SetLargeToolbarIconsQuery(nullptr); });
  // An action run or a menu opened hides the code completion of the active
  // document's editor.
  SetCancelEditorModeHook([] {
    const Ref<IxFiles> Files = FilesInstance();
    if (!Files) return;
    const Ref<IxFile> Active = Files->getActive();
    if (!Active) return;
    if (TxEditor* Editor = Active->getEditor()) Editor->CancelModeEvent(false);
  });
  OnShutdown([] { SetCancelEditorModeHook(nullptr); });
  // A hint over an editor shows in the editor's font at its current zoom.
  SetHintFontHook([](TWinControl* Control, TFont& Font) {
    auto* Editor = dynamic_cast<TxEditor*>(Control);
    if (!Editor) return false;
    Font = Editor->Font();
    Font.setHeight(Editor->getFontZoomHeight(Editor->getFontZoom()));
    return true;
  });
  OnShutdown([] { SetHintFontHook(nullptr); });
  // A form that moves to a screen of another DPI rescales with the open
  // documents' layout and painting suspended; the font manager's hooks stay.
  TyFormDPIHooks DPIHooks = FormDPIHooks();
  DPIHooks.BeginNoLayoutAndPaint = [] {
    if (const Ref<IxFiles> Files = FilesInstance()) Files->BeginNoLayoutAndPaint();
  };
  DPIHooks.EndNoLayoutAndPaint = [] {
    if (const Ref<IxFiles> Files = FilesInstance()) Files->EndNoLayoutAndPaint();
  };
  SetFormDPIHooks(std::move(DPIHooks));
  OnShutdown([] {
    TyFormDPIHooks Hooks = FormDPIHooks();
    Hooks.BeginNoLayoutAndPaint = nullptr;
    Hooks.EndNoLayoutAndPaint = nullptr;
    SetFormDPIHooks(std::move(Hooks));
  });
  // Ctrl+Tab and Escape of the tool windows, before any control sees them.
  InstallFilesShortcutHook();
  OnShutdown(UninstallFilesShortcutHook);
  // The editor's printing shows its progress in the dialogs' window.
  RegisterPrintProgressWindow();
  OnShutdown([] { SetPrintPageNotifierFactory(nullptr); });
  // The tools open transformation output in the default browser; their
  // one object goes before the windows it shows results in.
  RegisterToolsDefaultWebBrowser();
  OnShutdown([] {
    ReleaseToolsInstance();
    UnregisterToolsDefaultWebBrowser();
  });
  // The tools' XSLT set-up shows the registry's dialog.
  RegisterSetupXSLTransformationDialogFactory();
  OnShutdown(UnregisterSetupXSLTransformationDialogFactory);
  // A server that refuses a logon asks in the login dialog.
  RegisterLoginDialogHost();
  OnShutdown(UnregisterLoginDialogHost);
  // The main window's menu style, listed by its name for the windows that
  // draw their bars in it.
  RegisterMenuStyle();
  OnShutdown(UnregisterMenuStyle);
  // The dialogs' help buttons open the help pages in the default browser.
  SetDialogHelpHook([](Integer Topic) { CyHelp::ShowTopic(Topic); });
  OnShutdown([] {
    SetDialogHelpHook(nullptr);
    ReleaseWebBrowsers();
    // The registry's dialogs go while the GUI still runs.
    ReleaseDialogs();
  });
  // Every class forms and layouts may name resolves, after the layers
  // registered their own.
  RegisterComponentClasses();
  OnShutdown([] {
    StopResourceRedirection();
    ReleaseLocalizer();
    UnregisterAllResourceForms();
    UnregisterAllResourceStrings();
  });
}
