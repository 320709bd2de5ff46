// The view tool windows: each holds one page stack (XMLViews/ViewPages_y)
// with a view per open document and shows the active document's page.
//
// Protocol with the view synchronisation manager (Sync/SyncManager_y):
// - made (CreateWindowEvent): the window registers itself and its stack in
//   its kind's slot; that registration is the process-wide instance of the
//   kind, through which the manager reaches the stack. Destroyed: it
//   unregisters, a running synchronisation stopped first and restarted
//   without its views.
// - shown: synchronisation stops (remembering whether it ran), the active
//   page is registered and brought to the front, synchronisation starts
//   again as it was, which fills the page;
// - hidden: the same bracket around CloseAll, which empties every page
//   (the pages stay).
//
// The attributes, entities and model windows add next to nothing: the
// model window's one toolbar switch shows or hides attributes in the model
// and starts off (the stack's true is toggled once while the window opens).
// Main thread only.
#pragma once

#include <memory>

#include "Controls/ClassRegistry_y.h"
#include "Sync/SyncManager_y.h"
#include "Workbench/ToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLViews/ViewPages_y.h"

class TActionManagerW;
class TActionToolBarW;
class TActionClientItem;
class TActionW;
class TySVGImageList;

// The toolbar icons of the view tool windows, by index: 0 Show XPath, 1
// Show Element Name, 2 Show Comments, 3 unused, 4 Show Attributes, 5 Show
// Text, 6 Settings, 7 Copy.
enum TyViewToolWindowImage : Integer {
  vimShowXPath = 0,
  vimShowElementName = 1,
  vimShowComments = 2,
  vimShowAttributes = 4,
  vimShowText = 5,
  vimSettings = 6,
  vimCopy = 7,
};

class TyViewToolWindow : public TyToolWindow {
 public:
  TyViewToolWindow(TWinControl* Owner, TySyncViewWindowKind Kind, StringView Caption);
  ~TyViewToolWindow() noexcept override;

  void CreateWindowEvent() override;
  void DestroyWindowEvent() override;
  void ShowWindowEvent() override;
  void HideWindowEvent() override;
  TyViewPageStack* getViewStack() const { return _ViewStack; }
  TySyncViewWindowKind getKind() const { return _Kind; }

 protected:
  // Places the stack: child of the window, client-aligned, colour group B.
  void PlaceViewStack(TyViewPageStack* Stack);
  // Gives Manager the view windows' toolbar icons (the window keeps them).
  void AttachToolBarImages(TActionManagerW& Manager);
  std::unique_ptr<TySVGImageList> ToolBarSVGImageList, ToolBarSVGImageListSmall;
  // Adds Action's button to Bar: one with an icon shows the icon alone
  // (its hint names it).
  static void AddToolBarButton(TActionClientItem& Bar, TActionW* Action);

 private:
  // Leaves the manager's slot (once), synchronisation restarted as it was.
  void Unpublish();
  TySyncViewWindowKind _Kind;
  TyViewPageStack* _ViewStack = nullptr;
};

class TyAttributesToolWindow final : public TyViewToolWindow {
 public:
  explicit TyAttributesToolWindow(TWinControl* Owner = nullptr);
  String getClassName() override { return u"TyAttributesToolWindow"; }
  TyXMLElementInspectorStack* XMLElementInspectorStack;
};

class TyEntitiesToolWindow final : public TyViewToolWindow {
 public:
  explicit TyEntitiesToolWindow(TWinControl* Owner = nullptr);
  String getClassName() override { return u"TyEntitiesToolWindow"; }
  TyXMLEntitiesInspectorStack* XMLEntitiesInspectorStack;
};

class TyModelToolWindow final : public TyViewToolWindow {
 public:
  explicit TyModelToolWindow(TWinControl* Owner = nullptr);
  ~TyModelToolWindow() noexcept override;
  String getClassName() override { return u"TyModelToolWindow"; }
  // Toggles Show Attributes once, so the window starts with it off.
  void OpenWindowAttachViewImagesEvent() override;
  TyXMLModelInspectorStack* XMLModelInspectorStack;
  TActionToolBarW* ActionToolBar;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW* ShowAttributesAction;
};

// The published window of a kind (nil while none exists).
TyViewToolWindow* ViewToolWindowOfKind(TySyncViewWindowKind Kind);

// An action of a tool window's manager: caption and hint Caption, image
// ImageIndex (-1: none), the handlers given.
TActionW* NewToolWindowAction(TActionManagerW& Manager, StringView Name, StringView Caption, Integer ImageIndex,
                              std::function<void()> Execute, std::function<void(TActionW*)> Update);
// The tool window's toolbar: top-aligned, 28 pixels high, hints shown, on
// Manager.
TActionToolBarW* NewToolWindowToolBar(TWinControl* Window, TActionManagerW* Manager);

// Gives the window registry a factory for each view tool window class by
// name and the class registry their names (start-up).
void RegisterViewToolWindowClasses();
// The same for one tool window class T named Name.
template <class T>
void RegisterToolWindowClass(StringView Name) {
  WindowManagerWindows().RegisterClass(String(Name), [] { return MakeManagedWindow<T>(); });
  if (!FindClass(Name)) RegisterClass(ControlClassInfo<T>(String(Name), u"TyToolWindow", false));
}
