// The window layer's start-up.
#include "App/Startup/Startup.h"
#include "Coloring/ColoringInvalidator_y.h"
#include "Controls/ClassRegistry_y.h"
#include "Controls/ClipData_y.h"
#include "Controls/FileSystemListeners_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Menus/PopupMenuItemRenderer_y.h"
#include "Controls/SystemImages_y.h"
#include "Controls/Widgets/BreadCrumbs_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/ColorBoxW_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Controls/Widgets/ListBoxW_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Controls/Widgets/WindowRenderer_y.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/ShellIcons/ShellIcons.h"
#include "System/Wrappers64_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/Dialogs/ListViews_y.h"
#include "XMLViews/Dialogs/Views_y.h"
#include "XMLViews/EditorPopupMenu_y.h"
#include "XMLViews/Previewers_y.h"
#include "XMLViews/ViewPages_y.h"
#include "XMLViews/XMLTagsListBox_y.h"
#include "XMLViews/XPathEditor_y.h"

void StartupUpToWindows() {
  StartupUpToColoring();
  // 14. The stand-in's cursor and scroll-bar functions for the 64-bit
  //    wrappers, and the per-monitor DPI functions.
  RegisterGuiWindowFunctions();
  OnShutdown([] { SetWindowFunctions32(TyWindowFunctions32{}); });
  InstallDPIFunctions();
  OnShutdown([] { ReleaseDPIFunctions(); });
  // 15. Actions: shortcuts enter the key dispatch first, actions update on
  //    idle; the action bars take the program's classes; the action and
  //    menu classes join the class registry; forms rescaled to a new DPI
  //    re-apply fonts and image lists through the managers (made on first
  //    use, on the main thread, dropped at the end).
  InstallActionDispatch();
  OnShutdown([] { RemoveActionDispatch(); });
  InstallMenuStyle();
  OnShutdown([] { SetActionBarStyle(TyActionBarStyle{}); });
  RegisterActionClasses();
  RegisterMenuClasses();
  // The own controls and the clipboard formats of the edit control.
  RegisterEditControls();
  RegisterPageControlClasses();
  RegisterBreadCrumbsClasses();
  RegisterButtonControls();
  RegisterGroupBoxControls();
  RegisterListBoxControls();
  RegisterComboBoxControls();
  RegisterColorBoxControls();
  // The common control properties and the form classes of dialog layouts;
  // the places of dialogs are remembered for this run only.
  RegisterDialogClasses();
  OnShutdown([] { ReleaseDialogLocations(); });
  RegisterDialogWindowClass();
  RegisterDialogViewClasses();
  RegisterDialogListViewClasses();
  RegisterPreviewerClasses();
  RegisterXPathEditorClasses();
  RegisterViewPageClasses();
  RegisterXMLTagsListBoxClass();
  OnShutdown([] { ClearImageListAdjusters(); });
  OnShutdown([] { UnregisterAllClasses(); });
  InstallMenuFormHooks();
  // An editor's right click or menu key pops up the menu of the editor or
  // of its nearest parent that has one.
  TxEditor::SetDefaultPopupMenu(PopupEditorContextMenu);
  OnShutdown([] { TxEditor::SetDefaultPopupMenu(nullptr); });
  OnShutdown([] {
    SetFormDPIHooks(TyFormDPIHooks{});
    ReleaseEditWPopupMenuHandler();
    ReleasePopupMenuItemRenderer();
    ReleasePopupMenuRenderer();
    ReleaseWindowRenderers();
    ReleaseVirtualTreeViewRenderer();
    ReleaseImageListManager();
    ReleaseFontManager();
  });
  // A colour scheme switched: the forms' image lists take the new icon
  // colours.
  SetImageListColorsUpdater([] { ImageListManager()->AdjustImageListsOfForms(); });
  OnShutdown([] { SetImageListColorsUpdater(nullptr); });
  // File changes reach the file views: the listeners take the notifier's
  // queue from the start, so a window that changes a file hears of it at once.
  GetFileSystemListeners();
  OnShutdown([] { ReleaseFileSystemListeners(); });
  // The theme's icons and type names of files and folders, before the
  // first node asks its image index.
  RegisterShellIcons();
  OnShutdown([] {
    ReleaseSystemImages();
    UnregisterShellIcons();
  });
  // The clipboard format registry is made on first use; it goes at the end.
  OnShutdown([] { ReleaseClipFormats(); });
}
