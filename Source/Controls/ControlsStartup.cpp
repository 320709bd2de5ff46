// The controls' start-up step: the window functions and per-monitor DPI,
// the actions' key dispatch, the control and menu classes, the renderers
// and the file views' listeners.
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
#include "System/Startup_y.h"
#include "System/Wrappers64_y.h"

void StartupControls() {
  // The stand-in's cursor and scroll-bar functions for the 64-bit wrappers,
  // and the per-monitor DPI functions.
  RegisterGuiWindowFunctions();
  OnShutdown([] { SetWindowFunctions32(TyWindowFunctions32{}); });
  InstallDPIFunctions();
  OnShutdown([] { ReleaseDPIFunctions(); });
  // Actions: shortcuts enter the key dispatch first, actions update on
  // idle; the action bars take the program's classes; the action and menu
  // classes join the class registry; forms rescaled to a new DPI re-apply
  // fonts and image lists through the managers (made on first use, on the
  // main thread, dropped at the end).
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
  OnShutdown([] { ClearImageListAdjusters(); });
  OnShutdown([] { UnregisterAllClasses(); });
  InstallMenuFormHooks();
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
  // File changes reach the file views: the listeners take the notifier's
  // queue from the start, so a window that changes a file hears of it at once.
  GetFileSystemListeners();
  OnShutdown([] { ReleaseFileSystemListeners(); });
  // The system's images of files and folders go at the end.
  OnShutdown([] { ReleaseSystemImages(); });
  // The clipboard format registry is made on first use; it goes at the end.
  OnShutdown([] { ReleaseClipFormats(); });
}
