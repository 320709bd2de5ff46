// The XPath tool window: one XPath evaluator page per document (the
// expression, its error label and the result list), below a toolbar of the
// result list's four switches, a drop-down of the XPath version, a
// drop-down of the processor for that version and Settings, which opens the
// XPath evaluation preferences through the hook the dialogs' owner sets.
//
// The drop-downs are toolbar items 4 and 5; their update handlers (run on
// every action update) set the caption to the current choice and bring the
// menu to exactly the entries of the moment ("XPath 1.0", "XPath 2.0",
// "XPath 3.1"; the processors of the current version's manager in its
// order), keeping an entry whose action already bears its caption and
// giving a new action to any other. Choosing an entry stores the version
// (or the processor of the current version) in the XPath evaluation
// options and restarts synchronisation as it was, so the next evaluation
// uses the choice; the result shown is not refreshed by the choice itself.
// A toolbar whose drop-downs are elsewhere fails the internal check.
// The processor drop-down is left out of the update the show runs (its
// managers may start the Java host): the idle updates after the show fill
// it, and opening it by its main part brings it up to date first.
//
// Copy, Copy XPath and Select All act on the current page's result list
// only while it has the focus. Main thread only.
#pragma once

#include <functional>

#include "ToolWindows/Inspectors/ViewToolWindow_y.h"

class TActionClientItem;
class TActionPopupMenuW;
class TXMLDOMNodeListBoxW;
class TySVGImageList;

// Opens the "XPath Evaluation Preferences" dialog; set by the layer that
// owns the dialogs and the preferences commands, cleared with nil. While
// none is set, Settings is disabled.
void SetXPathSettingsDialogHook(std::function<void()> Open);
bool CanOpenXPathSettingsDialog();
void OpenXPathSettingsDialog();

class TyXPathToolWindow final : public TyViewToolWindow {
 public:
  explicit TyXPathToolWindow(TWinControl* Owner = nullptr);
  ~TyXPathToolWindow() noexcept override;
  String getClassName() override { return u"TyXPathToolWindow"; }
  // Runs every action's update but the processor drop-down's, so the
  // version drop-down gets its caption and entries; then the inherited show
  // protocol.
  void ShowWindowEvent() override;
  void UpdateLayout() override;

  // The toolbar item of a drop-down (4: version, 5: processor), checked to
  // carry Action.
  TActionClientItem* DropDownItem(Integer Position, TActionW* Action);

  std::unique_ptr<TActionManagerW> ToolWindowActionManagerW;
  TActionToolBarW* ActionToolBar;
  TActionW *SelectAllAction, *ShowXPath, *ShowAttributesAction, *ShowTextAction, *EvaluateAction, *SettingsAction,
      *ChooseXPathVersion, *ChooseXPathProcessor, *ChooseXPathVersionExtra, *ChooseXPathProcessorExtra, *CopyAction,
      *CopyXPathAction, *ShowElementName;
  std::unique_ptr<TActionPopupMenuW> PopupMenu;
  TyXPathEvaluatorStack* XPathEvaluatorStack;

 private:
  // The current page's result list while it has the focus, else nil.
  TXMLDOMNodeListBoxW* FocusedListBox();
  void UpdateChooseXPathVersion();
  void UpdateChooseXPathProcessor();
  // Brings the drop-down's menu to Captions, each entry an action with its
  // caption, new ones with the Extra action's handlers.
  void SyncDropDownMenu(TActionClientItem* Item, const std::vector<String>& Captions, TActionW* Extra);
  void AddSwitch(TActionW*& Action, StringView Name, StringView Caption, Integer Image,
                 bool (TyXPathEvaluatorStack::*Get)(), void (TyXPathEvaluatorStack::*Set)(bool));
  // The entry action that runs an Extra handler (the last one invoked).
  TActionW* _InvokedEntry = nullptr;
  // True while the show runs its action update.
  bool _ShowingWindow = false;
};
