/*
 * Runs the XPath window: its actions change the evaluator stack or the shared XPath evaluation
 * options, and their update handlers read that state back into check marks, captions and enabled
 * states. The constructor makes the actions first, then the toolbar, whose order the drop-down
 * positions depend on, then the popup menu. A pick from a drop-down passes through the entry's own
 * action, which notes itself in _InvokedEntry and executes the drop-down's Extra action; that one
 * stores the choice and restarts synchronisation. The next action update moves the caption and the
 * check mark to the new choice.
 */
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"

#include "Controls/Clipboard_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Text/Streams_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"

namespace {

constexpr StringView XPathToolWindowUnit = u"Source\\ToolWindows\\Inspectors\\XPathToolWindow_y";
constexpr Integer AssertVersionDropDown = 1;
// Places in the constructor's toolbar list, counted from 0: ShowElementName 0,
// ShowAttributesAction 1, ShowTextAction 2, ShowXPath 3, then the two drop-downs. A button
// inserted before them means changing both numbers.
constexpr Integer VersionPosition = 4, ProcessorPosition = 5;

// A function-local static is constructed on first use, so the hook can be set at any point of
// start-up, whatever the order of static initialisation.
std::function<void()>& XPathSettingsDialogHook() {
  static std::function<void()> Hook;
  return Hook;
}

// These strings are more than labels: the picked caption goes to setVersion unchanged, and
// getVersion is compared with it to set the check mark. They have to match the options' own
// spelling exactly.
const std::vector<String>& XPathVersions() {
  static const std::vector<String> Versions{u"XPath 1.0", u"XPath 2.0", u"XPath 3.1"};
  return Versions;
}

// Stops synchronisation and starts it again as it was: a new sync thread
// takes the processor of the options' current choice.
void RestartSynchronizing() {
  bool ActualSync = false;
  SyncManagerInstance()->StopSynchronizing(ActualSync);
  SyncManagerInstance()->StartSynchronizing(ActualSync);
}

}  // namespace

void SetXPathSettingsDialogHook(std::function<void()> Open) { XPathSettingsDialogHook() = std::move(Open); }
bool CanOpenXPathSettingsDialog() { return static_cast<bool>(XPathSettingsDialogHook()); }
void OpenXPathSettingsDialog() {
  if (XPathSettingsDialogHook()) XPathSettingsDialogHook()();
}

TyXPathToolWindow::TyXPathToolWindow(TWinControl* Owner)
    : TyViewToolWindow(Owner, svwXPathEvaluator, u"XPath"),
      ToolWindowActionManagerW(std::make_unique<TActionManagerW>(this)) {
  TActionManagerW& M = *ToolWindowActionManagerW;
  XPathEvaluatorStack = new TyXPathEvaluatorStack(this);
  SelectAllAction = NewToolWindowAction(
      M, u"SelectAllAction", u"Select All", -1,
      [this] {
        // The focus is looked up again on execution, because it may have moved since the last
        // update enabled the action.
        if (TXMLDOMNodeListBoxW* L = FocusedListBox()) L->SelectAll();
      },
      [this](TActionW* A) {
        TXMLDOMNodeListBoxW* L = FocusedListBox();
        A->SetEnabled(L && L->getXMLDOMNodesCount() > 0);
      });
  // The image numbers of the switches are places in the list of AttachToolBarImages, here 0 for
  // the ShowXPath icon.
  AddSwitch(ShowXPath, u"ShowXPath", u"Show XPath", 0, &TyXPathEvaluatorStack::getShowXPaths,
            &TyXPathEvaluatorStack::setShowXPaths);
  AddSwitch(ShowAttributesAction, u"ShowAttributesAction", u"Show Attributes", 4,
            &TyXPathEvaluatorStack::getShowAttributes, &TyXPathEvaluatorStack::setShowAttributes);
  AddSwitch(ShowTextAction, u"ShowTextAction", u"Show Text", 5, &TyXPathEvaluatorStack::getShowText,
            &TyXPathEvaluatorStack::setShowText);
  // It gets no handlers here; the stack receives the action through setAction at the end of the
  // constructor.
  EvaluateAction = NewToolWindowAction(M, u"EvaluateAction", u"Evaluate", -1, nullptr, nullptr);
  SettingsAction = NewToolWindowAction(
      M, u"SettingsAction", u"Settings", 6, [] { OpenXPathSettingsDialog(); },
      [](TActionW* A) { A->SetEnabled(CanOpenXPathSettingsDialog()); });
  // The drop-downs open their menu when their main part is clicked.
  auto OpenDropDown = [this](Integer Position) {
    return [this, Position] {
      // The button is looked up at each click; if the item has no control, or one of another type,
      // the cast gives null and the click does nothing.
      TActionClientItem* Item = ActionToolBar->ActionClient()->Items(Position);
      if (auto* Button = dynamic_cast<TStandardDropDownButton*>(Item->Control)) Button->DropDownClick();
    };
  };
  ChooseXPathVersion = NewToolWindowAction(M, u"ChooseXPathVersion", u"", -1, OpenDropDown(VersionPosition),
                                           [this](TActionW*) { UpdateChooseXPathVersion(); });
  // Its list comes from the processor managers, which may start the Java
  // processors: it waits for the updates after the window's show (see
  // ShowWindowEvent) and is brought up to date before the menu opens.
  ChooseXPathProcessor = NewToolWindowAction(
      M, u"ChooseXPathProcessor", u"", -1,
      [this, Open = OpenDropDown(ProcessorPosition)] {
        UpdateChooseXPathProcessor();
        Open();
      },
      [this](TActionW*) {
        if (!_ShowingWindow) UpdateChooseXPathProcessor();
      });
  ChooseXPathVersionExtra = NewToolWindowAction(
      M, u"ChooseXPathVersionExtra", u"", -1,
      [this] {
        // The Extra action is shared by all entries of its menu, so the choice can only be read
        // from the entry that started it. Executed without one, it changes nothing.
        if (!_InvokedEntry) return;
        XPathEvaluationOptionsInstance()->setVersion(_InvokedEntry->Caption());
        RestartSynchronizing();
      },
      nullptr);
  ChooseXPathProcessorExtra = NewToolWindowAction(
      M, u"ChooseXPathProcessorExtra", u"", -1,
      [this] {
        if (!_InvokedEntry) return;
        // Entries show ProcessorCaption of a processor's name, so the caption is turned back into
        // a name before the selector gets it.
        CyProcessorSelector::SetXPathProcessor_SPECIFIED_BY_USER_(ProcessorNameOfCaption(_InvokedEntry->Caption()));
        RestartSynchronizing();
      },
      nullptr);
  CopyAction = NewToolWindowAction(
      M, u"CopyAction", u"Copy", vimCopy,
      [this] {
        TXMLDOMNodeListBoxW* L = FocusedListBox();
        if (!L) return;
        String Text;
        L->WriteSelectedNodes(New<CyStringOutputStream>(Text));
        ClipboardCopyText(Text);
      },
      [this](TActionW* A) {
        TXMLDOMNodeListBoxW* L = FocusedListBox();
        A->SetEnabled(L && L->getSelectedXMLDOMNodesCount() > 0);
      });
  CopyXPathAction = NewToolWindowAction(
      M, u"CopyXPathAction", u"Copy XPath", -1,
      [this] {
        TXMLDOMNodeListBoxW* L = FocusedListBox();
        if (!L) return;
        String Text;
        // Line breaks go between the paths only: three selected nodes give three paths and two
        // breaks, with none at the end.
        for (Integer I = 0; I < L->getSelectedXMLDOMNodesCount(); ++I) {
          if (I > 0) Text += u"\r\n";
          Text += L->getXPathOfSelectedXMLDOMNodes(I);
        }
        ClipboardCopyText(Text);
      },
      [this](TActionW* A) {
        TXMLDOMNodeListBoxW* L = FocusedListBox();
        A->SetEnabled(L && L->getSelectedXMLDOMNodesCount() > 0);
      });
  AddSwitch(ShowElementName, u"ShowElementName", u"Show Element Name", 1, &TyXPathEvaluatorStack::getShowElementName,
            &TyXPathEvaluatorStack::setShowElementName);

  AttachToolBarImages(*ToolWindowActionManagerW);
  ActionToolBar = NewToolWindowToolBar(this, ToolWindowActionManagerW.get());
  TActionClientItem* Bar = ActionToolBar->ActionClient();
  // The two drop-downs have no image, so AddToolBarButton leaves their captions visible, and these
  // show the current version and processor.
  for (TActionW* A : {ShowElementName, ShowAttributesAction, ShowTextAction, ShowXPath, ChooseXPathVersion,
                      ChooseXPathProcessor, SettingsAction})
    AddToolBarButton(*Bar, A);
  // One placeholder entry each, replaced by the first update.
  Bar->Items(VersionPosition)->Add()->SetCaption(u"&DOT_NOT_DELETE");
  Bar->Items(ProcessorPosition)->Add()->SetCaption(u"&DO_NOT_DELETE");

  PopupMenu = std::make_unique<TActionPopupMenuW>(this);
  PopupMenu->ActionManagerW = ToolWindowActionManagerW.get();
  PopupMenu->ColorGroup = colGroupB;
  for (TActionW* A : {CopyAction, CopyXPathAction, SelectAllAction}) PopupMenu->AddItem(A);
  PlaceViewStack(XPathEvaluatorStack);
  XPathEvaluatorStack->setPopupMenu(PopupMenu.get());
  XPathEvaluatorStack->setAction(EvaluateAction);
}

// The unique_ptr members holding the menu and the action manager are freed right after this body,
// before the base destructors run, so the stack has to let go of both first.
TyXPathToolWindow::~TyXPathToolWindow() noexcept {
  XPathEvaluatorStack->setPopupMenu(nullptr);
  XPathEvaluatorStack->setAction(nullptr);
}

void TyXPathToolWindow::ShowWindowEvent() {
  // Calls the handler of TyToolWindow and skips that of TyViewToolWindow, whose stop, select and
  // start steps are repeated below so that the action update can run inside them. Calling both
  // would stop and restart synchronisation twice.
  TyToolWindow::ShowWindowEvent();
  const Ref<CySyncManager> Manager = SyncManagerInstance();
  bool ActualSync = false;
  Manager->StopSynchronizing(ActualSync);
  const String GUID = Manager->getActivePageGUID();
  XPathEvaluatorStack->RegisterPageIfNeeded(GUID);
  XPathEvaluatorStack->Select(GUID);
  // Every action but the processor drop-down: its list would make the
  // show wait for the processors (the Java host among them); the idle
  // update that follows the show fills it.
  _ShowingWindow = true;
  try {
    ToolWindowActionManagerW->UpdateActions();
  } catch (...) {
    // Left at true, the flag would keep idle updates from filling the processor drop-down until a
    // later show reset it.
    _ShowingWindow = false;
    throw;
  }
  _ShowingWindow = false;
  Manager->StartSynchronizing(ActualSync);
}

void TyXPathToolWindow::UpdateLayout() { XPathEvaluatorStack->UpdateLayoutAll(); }

TActionClientItem* TyXPathToolWindow::DropDownItem(Integer Position, TActionW* Action) {
  TActionClientItem* Bar = ActionToolBar->ActionClient();
  // A position past the last item gives null, which fails the same check as an item carrying
  // another action.
  TActionClientItem* Item = Position < Bar->ItemCount() ? Bar->Items(Position) : nullptr;
  yAssert(Item && Item->Action() == Action, XPathToolWindowUnit, AssertVersionDropDown);
  return Item;
}

// Matches entries to captions by position. Going from X, Y, Z to X, Z, the last entry is deleted,
// X stays as it is, and the second entry gets a new action with the caption Z.
void TyXPathToolWindow::SyncDropDownMenu(TActionClientItem* Item, const std::vector<String>& Captions,
                                         TActionW* Extra) {
  const Integer Count = static_cast<Integer>(Captions.size());
  const bool Resized = Item->ItemCount() != Count;
  while (Item->ItemCount() < Count) Item->Add();
  while (Item->ItemCount() > Count) Item->Delete(Item->ItemCount() - 1);
  for (Integer I = 0; I < Count; ++I) {
    TActionClientItem* Entry = Item->Items(I);
    const String& Caption = Captions[static_cast<size_t>(I)];
    // Keeps the frequent updates from making new actions while nothing has changed. A placeholder
    // or a freshly added entry has no action yet and so always gets one.
    if (Entry->Action() && Entry->Action()->Caption() == Caption) continue;
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    TActionW* Action = A.get();
    A->OnExecute = [this, Action, Extra](TBasicAction*) {
      // Set just around the call, since the Extra handler reads the picked caption from it while
      // it runs.
      _InvokedEntry = Action;
      Extra->Execute();
      _InvokedEntry = nullptr;
    };
    A->OnUpdate = [Action, Extra, this](TBasicAction*) {
      // Extra tells which drop-down the entry belongs to. That drop-down's caption is the current
      // choice, so the entry with the same text is the checked one.
      const String Current =
          Extra == ChooseXPathVersionExtra ? ChooseXPathVersion->Caption() : ChooseXPathProcessor->Caption();
      Action->SetChecked(Action->Caption() == Current);
      Action->SetEnabled(true);
    };
    // Clears a caption set on the entry itself, such as the placeholder's, so that the action
    // supplies the text.
    Entry->SetCaption(u"");
    Entry->SetAction(ToolWindowActionManagerW->AddAction(std::move(A)));
  }
  // The bounds are recalculated only when the number of entries changed, not when just a caption
  // did.
  if (Resized)
    if (auto* Button = dynamic_cast<TCustomActionControl*>(Item->Control)) Button->CalcBounds();
}

void TyXPathToolWindow::UpdateChooseXPathVersion() {
  // Fetched first, so a toolbar with the drop-down elsewhere fails the check before any caption or
  // menu is touched.
  TActionClientItem* Item = DropDownItem(VersionPosition, ChooseXPathVersion);
  ChooseXPathVersion->SetCaption(XPathEvaluationOptionsInstance()->getVersion());
  ChooseXPathVersion->SetEnabled(true);
  SyncDropDownMenu(Item, XPathVersions(), ChooseXPathVersionExtra);
}

void TyXPathToolWindow::UpdateChooseXPathProcessor() {
  TActionClientItem* Item = DropDownItem(ProcessorPosition, ChooseXPathProcessor);
  const String Version = XPathEvaluationOptionsInstance()->getVersion();
  String Name;
  std::vector<String> Names;
  // Without a manager for the version both the names and the caption stay empty, which empties the
  // menu. With a manager but no processor returned by the selector, the entries are listed under
  // an empty caption.
  if (Ref<IyXPathProcessorManager> Manager = CyProcessorSelector::GetXPathProcessorManager(Version)) {
    for (Integer I = 0; I < Manager->getCount(); ++I)
      Names.push_back(ProcessorCaption(Manager->getProcessors(I)->getProcessorInfo()->getName()));
    if (Ref<IyXPathProcessor> P = CyProcessorSelector::GetXPathProcessor_SPECIFIED_BY_USER_())
      Name = ProcessorCaption(P->getProcessorInfo()->getName());
  }
  ChooseXPathProcessor->SetCaption(Name);
  ChooseXPathProcessor->SetEnabled(true);
  SyncDropDownMenu(Item, Names, ChooseXPathProcessorExtra);
}

// The state of a switch lives in the stack alone: executing sets the opposite of what Get returns,
// and the update copies Get into the check mark. A change made directly on the stack therefore
// shows up at the next update.
void TyXPathToolWindow::AddSwitch(TActionW*& Action, StringView Name, StringView Caption, Integer Image,
                                  bool (TyXPathEvaluatorStack::*Get)(), void (TyXPathEvaluatorStack::*Set)(bool)) {
  Action = NewToolWindowAction(
      *ToolWindowActionManagerW, Name, Caption, Image,
      [this, Get, Set] { (XPathEvaluatorStack->*Set)(!(XPathEvaluatorStack->*Get)()); },
      [this, Get](TActionW* A) {
        A->SetChecked((XPathEvaluatorStack->*Get)());
        A->SetEnabled(true);
      });
}

TXMLDOMNodeListBoxW* TyXPathToolWindow::FocusedListBox() {
  Ref<IyXPathEvaluator> Page = XPathEvaluatorStack->getCurrentXPathEvaluator();
  TXMLDOMNodeListBoxW* L = Page ? Page->getXMLDOMNodeListBox() : nullptr;
  // The result is null without a page, without a list, or when the focus is outside the list;
  // focus on a child control of the list counts as inside. Callers have to test it each time.
  return L && L->getIsFocusedControlOrAncestorOfFocusedControl() ? L : nullptr;
}
