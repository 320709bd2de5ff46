/*
 * Keeps the program's commands as one static table of rows and turns it into actions, a main menu,
 * a toolbar and secondary shortcuts. The handlers in the rows keep no state of their own and reach
 * the files object, the active document or the main window's host at the moment they run. Build
 * has to come first, since it creates one action per named row; PlaceMainMenu, PlaceToolbar and
 * AddSecondaryShortCuts then find those actions again by name. The name strings therefore tie the
 * table to the toolbar and popup lists, and the order of the rows is the order of the menus. The
 * recent-project handlers at the end stand outside the table.
 */
#include "App/MainWindow/MainActions_y.h"

#include <algorithm>
#include <functional>

#include "App/Commands/FileTexts_y.h"
#include "App/MainWindow/SelectAll_y.h"
#include "App/MainWindow/StandardStyleActionBars_y.h"
#include "Commands/Command_xI.h"
#include "Controls/HintWindow_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/WebBrowsers_y.h"
#include "IO/Projects_y.h"
#include "IO/URL_y.h"
#include "System/ResourceStrings_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"

namespace {

// Shortcuts: the virtual key and the modifiers.
constexpr TShortCut Ctrl = scCtrl, Shift = scShift, Alt = scAlt;
// Counts from 1, so F(1) is VK_F1 itself and F(5) is VK_F1 + 4, which is VK_F5. The virtual key
// codes of the function keys are consecutive up to F24, so N must stay within 1 to 24. The result
// carries no modifier; those are added with a bitwise or, as in Ctrl | F(4).
constexpr TShortCut F(Integer N) { return static_cast<TShortCut>(VK_F1 + N - 1); }

// The ampersand marks a menu's access key. The raw text is also the menu's identity: a row names
// its menu with one of these constants, and PlaceMainMenu compares it with the entries of
// MainMenuCaptions before any LoadResText. A constant added here must join that list too, or the
// rows that use it find no parent and are left out of the menu.
constexpr StringView mFile = u"&File", mEdit = u"&Edit", mFind = u"F&ind", mView = u"&View", mXML = u"&XML",
                     mRefactor = u"&Refactor", mSchema = u"S&chema", mXSLT = u"XS&LT", mProject = u"&Project",
                     mJSON = u"&JSON", mTools = u"&Tools", mWindow = u"&Window", mPreferences = u"Prefere&nces",
                     mHelp = u"&Help";

// Must equal both the Name of the bookmarks submenu's row and the Parent of the row for Clear All
// Bookmarks. PlaceMainMenu compares it with Row.Parent alone, so the submenu's own row, which has
// no parent, is still placed while its child is skipped.
constexpr StringView BookmarksPlaceholder = u"Find_BookmarksPlaceholder";
// The caption of the one sub-item a drop-down button is made with.
constexpr StringView DropDownPlaceholderCaption = u"[PLACEHOLDER]";

// Handlers over the application command object and its active document:
// the command, and the query that enables it.
template <auto Command>
void OnFiles(TyMainActions&, TBasicAction*) {
  // The member pointer is a template argument, so each instance is an ordinary function that a row
  // can hold. The command is invoked with the object and nothing else, and a call through a member
  // pointer cannot use default arguments, so commands that need an argument are written as lambdas
  // in the table. With no files object the click does nothing.
  if (const Ref<IxFiles> Files = FilesInstance()) std::invoke(Command, *Files);
}
// The counterpart of OnFiles for the enabled state. A row normally pairs the two with a command
// and its own query, for example Undo with CanUndo, so a change of one usually calls for a change
// of the other.
template <auto Query>
void IfFiles(TyMainActions&, TCustomAction* Action) {
  // The object is held in a local for the whole test, and the short circuit keeps the query from
  // being invoked on a null reference. Without a files object the action comes out disabled.
  const Ref<IxFiles> Files = FilesInstance();
  Action->SetEnabled(Files && std::invoke(Query, *Files));
}
// The active document: the null document when none is open, whose
// commands raise CyNoDocumentException.
Ref<IxFile> ActiveFile() {
  // Two different states lead to the null document: no files object at all, which is answered here
  // with FileNil, and a files object without an open document, which is left to getActive. Callers
  // may therefore dereference the result without a check of their own.
  const Ref<IxFiles> Files = FilesInstance();
  return Files ? Files->getActive() : FileNil();
}
// Runs an argument-free command on the active document. It differs from OnFiles in its target: the
// document itself and not the object that manages all of them.
template <auto Command>
void OnFile(TyMainActions&, TBasicAction*) {
  // A missing files object ends the call quietly. A missing document does not: the command then
  // goes to the null document and raises its exception, so the update handler is what normally
  // keeps the user from getting that far.
  if (!FilesInstance()) return;
  // The document is fetched once and held while the command runs. A command such as Close may
  // change which document is active, and the call still finishes on the one it started with.
  const Ref<IxFile> Active = ActiveFile();
  std::invoke(Command, *Active);
}
// Enables the action from a query on the active document. With no document open the null document
// answers the query, so no separate case is needed for it here.
template <auto Query>
void IfFile(TyMainActions&, TCustomAction* Action) {
  const Ref<IxFiles> Files = FilesInstance();
  // The order of the operands matters: getActive is reached only when a files object exists. The
  // active document is asked anew on every update, so the state follows a switch to another tab
  // without any notification.
  Action->SetEnabled(Files && std::invoke(Query, *Files->getActive()));
}
// For commands that do not depend on a document or on the files object, such as Exit or the View
// menu's tool windows. It sets the state explicitly on each update, so an action disabled
// elsewhere becomes enabled again.
void Always(TyMainActions&, TCustomAction* Action) { Action->SetEnabled(true); }

// The bookmark number the calling action carries.
Integer TagOf(TBasicAction* Sender) {
  // The cast gives null both for a null sender and for a sender of another class, and either case
  // yields 0. The Tag is narrowed to Integer, so it has to hold a small number.
  const auto* Action = dynamic_cast<TCustomAction*>(Sender);
  return Action ? static_cast<Integer>(Action->Tag) : 0;
}

// The operation and its extent are fixed at compile time, which gives each of the four folding
// rows its own function. Fold, for example, is foFoldDeep with fsCurrent, and Fold All is the same
// operation with fsAll.
template <TyFoldingOperation Operation, TyFoldingSelection Selection>
void OnFold(TyMainActions&, TBasicAction*) {
  // This check is not replaced by the null document: without it, a call made before the files
  // object exists would go to FileNil and run the folding service there.
  if (!FilesInstance()) return;
  ActiveFile()->ExecuteFoldingService(Operation, Selection);
}
// Has to be given the same pair of template arguments as the row's OnFold. The query then answers
// for exactly the operation that the click would run; a mismatch would compile and enable the
// action on the wrong condition.
template <TyFoldingOperation Operation, TyFoldingSelection Selection>
void IfFold(TyMainActions&, TCustomAction* Action) {
  // Short-circuits on a missing files object, so the document is asked only when there is
  // something to ask. Otherwise the action is disabled.
  Action->SetEnabled(FilesInstance() && ActiveFile()->CanExecuteFoldingService(Operation, Selection));
}

// The View menu's tool windows.
template <const StringView* WindowGUID>
void ShowWindow(TyMainActions& M, TBasicAction*) {
  // The window is named by a pointer to a constant and the ID object is made from it at each call.
  // Nothing is remembered here about whether the window is already visible; ShowToolWindow gets
  // the same request either way.
  M.Host().ShowToolWindow(MakeWindowID(*WindowGUID), true);
}
// ShowWindow takes the address of one of these as its template argument, and that requires a named
// object with static storage. This is why the identifiers are given names here and are not written
// directly into the rows. The Output window is absent because ShowOutput handles it.
constexpr StringView FilesID = FilesWindowGUID, ArchiveID = ArchiveWindowGUID, AttributesID = AttributesWindowGUID,
                     EntitiesID = EntitiesWindowGUID, ModelID = ModelWindowGUID, OutlineID = OutlineWindowGUID,
                     XPathID = XPathWindowGUID, ErrorsID = ErrorsWindowGUID, SnippetsID = SnippetsWindowGUID;

// The Output window shown, the focus goes back to the editors' active tab
// control when the window did not come up.
void ShowOutput(TyMainActions& M, TBasicAction*) {
  // One ID serves both the request and the check that follows it, so the question whether the
  // window came up is asked about the same window that was requested.
  const Ref<IyWindowManagerWindowID> ID = MakeWindowID(OutputWindowGUID);
  M.Host().ShowToolWindow(ID, true);
  // Visibility is read back after the request, because ShowToolWindow's outcome is not taken from
  // a return value. When the window is visible the function ends and leaves the focus wherever
  // showing it has put it.
  if (M.Host().IsToolWindowVisible(ID)) return;
  // Each step toward the tab control may be missing: there may be no editor groups, no active page
  // control, or a control without a window handle yet. In any of these cases the focus is left
  // alone, since SetFocus needs an existing window.
  if (IyKOLVO* Groups = M.Host().getEditorGroups())
    if (TPageControlW* Tabs = Groups->getActivePageControl(); Tabs && Tabs->HandleAllocated()) Tabs->SetFocus();
}

// State actions: the check mark while the state holds.
void MarkIf(TCustomAction* Action, bool State) { Action->SetImageIndex(State ? imgCheckMark : imgNone); }
// Takes two members of the files object: Query decides whether the action can be used and State
// decides whether it is marked. The two are independent, so an action can be disabled and still
// show its mark, as when full screen is on but cannot be toggled at the moment.
template <auto Query, auto State>
void IfFilesMarked(TyMainActions& M, TCustomAction* Action) {
  // Sets the enabled state through the shared helper and leaves the image to the lines below.
  // Because the mark is drawn through the image index, each update overwrites that index, and an
  // icon given to such a row would be lost at the first update.
  IfFiles<Query>(M, Action);
  const Ref<IxFiles> Files = FilesInstance();
  // A missing files object counts as a state that does not hold, so the mark is removed and not
  // left over from an earlier update.
  MarkIf(Action, Files && std::invoke(State, *Files));
}
// Count is the number of editor groups to show, one instance per menu entry from 1 to 3. Without
// editor groups the click has no effect.
template <Integer Count>
void ShowEditors(TyMainActions& M, TBasicAction*) {
  if (IyKOLVO* Groups = M.Host().getEditorGroups()) Groups->ChangeVisibleFileGroups(Count);
}
// Uses the same Count as the row's ShowEditors, so the entry that carries the mark is the one
// whose click would change nothing in the number of groups.
template <Integer Count>
void IfEditors(TyMainActions& M, TCustomAction* Action) {
  // These entries stay enabled even when no editor groups exist; only the mark depends on them.
  Action->SetEnabled(true);
  IyKOLVO* Groups = M.Host().getEditorGroups();
  // The entries act like a radio group without sharing any state, because each compares the same
  // number with its own Count. With two groups visible, IfEditors<2> sets the mark while
  // IfEditors<1> and IfEditors<3> clear theirs.
  MarkIf(Action, Groups && Groups->getVisibleFileGroupCount() == Count);
}

// Tabs and history of the active editor group.
TPageControlW* ActiveTabs(TyMainActions& M) {
  // Null means either that there are no editor groups or that they have no active page control.
  // Callers treat both the same way, so they need a single check.
  IyKOLVO* Groups = M.Host().getEditorGroups();
  return Groups ? Groups->getActivePageControl() : nullptr;
}
// One template serves both directions. The flag passed to the page control is the same true that
// IfTab passes to its queries, and the two should stay equal so that an enabled action finds a
// page to go to.
template <bool Next>
void SelectTab(TyMainActions& M, TBasicAction*) {
  if (TPageControlW* Tabs = ActiveTabs(M)) Next ? Tabs->SelectNextVisiblePage(true) : Tabs->SelectPrevVisiblePage(true);
}
// Asks for more than a neighbouring tab: there must be an active editor tool window, and the focus
// must lie in the tab control or inside it. Ctrl+Tab pressed while another tool window has the
// focus therefore finds this action disabled.
template <bool Next>
void IfTab(TyMainActions& M, TCustomAction* Action) {
  // The groups are fetched here as well as inside ActiveTabs, because the active tool window is
  // asked of the groups and not of the page control.
  IyKOLVO* Groups = M.Host().getEditorGroups();
  TPageControlW* Tabs = ActiveTabs(M);
  // The operands are ordered so that each pointer is tested before it is used, and the question
  // about the next or previous page comes last, when the focus test has already passed.
  Action->SetEnabled(Groups && Groups->getActiveEditorToolWindow() && Tabs &&
                     Tabs->getIsFocusedControlOrAncestorOfFocusedControl() &&
                     (Next ? Tabs->CanSelectNextVisiblePage(true) : Tabs->CanSelectPrevVisiblePage(true)));
}
// Moves through the page control's own history of visited pages, not through the order of the
// tabs. If the active group changes, the history used is that of the newly active page control.
template <bool Forward>
void GoInTime(TyMainActions& M, TBasicAction*) {
  if (TPageControlW* Tabs = ActiveTabs(M)) Forward ? Tabs->SelectNextPageInHistory() : Tabs->SelectPrevPageInHistory();
}
// Unlike IfTab it does not look at the focus, so going back or forward in the history can be
// enabled while the user is working in another tool window.
template <bool Forward>
void IfInTime(TyMainActions& M, TCustomAction* Action) {
  TPageControlW* Tabs = ActiveTabs(M);
  // Without a page control the result is false. Otherwise the answer comes from the query that
  // matches the direction of GoInTime for the same template argument.
  Action->SetEnabled(Tabs && (Forward ? Tabs->CanSelectNextPageInHistory() : Tabs->CanSelectPrevPageInHistory()));
}

// The toolbar toggles of the editors' text options: one member flipped,
// the others kept; checked while it is in the set.
template <TxTextOption Option>
void Toggle(TyMainActions&, TBasicAction*) {
  // The option's ordinal is turned into a bit and flipped with an exclusive or. For an option with
  // ordinal 3 the mask is 1u << 3 = 8: a set of 10 (bits 1 and 3) becomes 2, and the next click
  // gives 10 again. The result is written back through setTextOptions as a whole set.
  if (const Ref<IxFiles> Files = FilesInstance())
    Files->setTextOptions(Files->getTextOptions() ^ static_cast<TxTextOptions>(1u << static_cast<unsigned>(Option)));
}
// Reads the option back from the files object and not from the button, so the button also follows
// a change made elsewhere, for example in a settings dialog.
template <TxTextOption Option>
void IfToggled(TyMainActions&, TCustomAction* Action) {
  const Ref<IxFiles> Files = FilesInstance();
  // Tests the same bit that Toggle flips: with ordinal 3, a set of 10 gives 10 & 8 = 8 and the
  // button is checked, while a set of 2 gives 0. Only the checked state is touched, so the enabled
  // state stays as it was. Without a files object the button is unchecked.
  Action->SetChecked(Files && (Files->getTextOptions() & (1u << static_cast<unsigned>(Option))) != 0);
}

// Help: the topic of a hint F1 was pressed over (recently) in the browser,
// else the help contents.
void OpenHelp(TyMainActions&, TBasicAction*) {
  // Filled in by GetRecentHintHelpTopic. The function's return value and the topic are separate
  // answers: the first says whether a recent hint applies at all, the second may still be null.
  Ref<IyURL> Topic;
  if (GetRecentHintHelpTopic(Topic)) {
    // A recent hint settles the request even when it has no topic or when no default browser is
    // available: nothing is opened then, and the help contents do not come up as a substitute.
    if (Topic)
      if (const Ref<IyWebBrowser> Browser = GetWebBrowsers()->getDefaultWebBrowser()) Browser->OpenNewTab(Topic, true);
    return;
  }
  // Reached only when no recent hint claimed the key press. The row's enabled state depends on
  // CanShowHelpContents alone, which means that hint topics too are reachable only while the
  // contents can be shown.
  if (const Ref<IxFiles> Files = FilesInstance()) Files->ShowHelpContents();
}

// Builds the rows in the order in which the menus show them. A row that names a Parent has to
// follow the parent's row, because PlaceMainMenu resolves parents in a single pass. Designated
// initializers must keep the order in which the row type declares its members. Rows without a Menu
// get an action but no place in the main menu; popup menus, the toolbar or run-time entries use
// them.
std::vector<TyMainActionRow> MakeTable() {
  using M = TyMainActions;
  using IxF = IxFile;
  using IxFs = IxFiles;
  // The template for separator rows: only the name is given, and it is the mark by which other
  // code recognises them. Build creates no action for it, and PlaceMainMenu turns it into a line.
  const TyMainActionRow Sep{u"-"};
  // A separator belongs to a menu just as a command does, so the copy receives the menu's caption.
  // Separators have no Parent and thus always land at the top level of their menu, never inside a
  // submenu.
  auto Separator = [&Sep](StringView Menu) {
    TyMainActionRow R = Sep;
    R.Menu = Menu;
    return R;
  };
  // One row per action, laid out by hand; a field a row leaves out keeps its
  // default.
  // clang-format off
  return {
      // File
      {.Name = u"File_New", .Menu = mFile, .Caption = u"&New", .ShortCut = Ctrl | 'N',
       .Execute = [](M& A, TBasicAction*) {
         // Creates a document from the template that is set for new files. If there is no such
         // template, nothing happens. The message box appears just when LoadTemplate returns false
         // and has also left a text in Error.
         const Ref<IxFiles> Files = FilesInstance();
         if (!Files) return;
         const Ref<IyTemplateFile> Template = Files->getNewFileTemplate();
         String Error;
         // The command hands its failure back as text: said here, so that
         // Ctrl+N never fails without a word.
         if (Template && !Files->LoadTemplate(Template->getURL(), A.Host().getServersModel(), Error) &&
             !Error.empty())
           MessageBoxOK(Error, tmbWarning);
       }, .Update = Always},
      {.Name = u"File_NewFile", .Menu = mFile, .Caption = u"New &File", .Hint = u"New File", .ImageIndex = imgNewFile,
       .Execute = [](M& A, TBasicAction* Sender) { A.Host().NewFileExecute(Sender); },
       .Update = [](M& A, TCustomAction* Action) {
         // Enables the action first and then hands it to the host, so the host has the last word
         // on its state and may change other properties of it.
         Action->SetEnabled(true);
         A.Host().NewFileUpdate(Action);
       }},
      {.Name = u"File_NewFromTemplates", .Menu = mFile, .Caption = u"New from Te&mplates",
       .Execute = [](M& A, TBasicAction* Sender) { A.Host().NewFromTemplatesExecute(Sender); },
       .Update = IfFiles<&IxFs::CanLoadTemplate>},
      Separator(mFile),
      {.Name = u"File_Open", .Menu = mFile, .Caption = u"&Open...", .Hint = u"Open File", .ShortCut = Ctrl | 'O',
       .ImageIndex = imgOpen, .Execute = OnFiles<&IxFs::LoadFromAnyPath>, .Update = IfFiles<&IxFs::CanLoadFromAnyPath>},
      {.Name = u"File_OpenFromServer", .Menu = mFile, .Caption = u"Op&en from Server...",
       .Execute = [](M& A, TBasicAction*) {
         // LoadFromServer needs the host's servers model as an argument, which OnFiles cannot
         // supply. The model is fetched at the click, so nothing in the static table holds on to
         // it.
         if (const Ref<IxFiles> Files = FilesInstance()) Files->LoadFromServer(A.Host().getServersModel());
       }, .Update = IfFiles<&IxFs::CanLoadFromServer>},
      {.Name = u"File_OpenURL", .Menu = mFile, .Caption = u"Open &URL...", .ShortCut = Ctrl | Shift | 'O',
       .Execute = OnFiles<&IxFs::LoadFromAnyURL>, .Update = IfFiles<&IxFs::CanLoadFromAnyURL>},
      {.Name = u"File_Reload", .Menu = mFile, .Caption = u"R&eload", .MenuCaption = u"Re&load", .ShortCut = F(5),
       .Execute = OnFile<&IxF::ReloadFromURL>, .Update = IfFile<&IxF::CanReloadFromURL>},
      {.Name = u"File_OpenRecentPlaceholder", .Menu = mFile, .Caption = u"Open &Recent", .Hint = u"Open Recent"},
      Separator(mFile),
      {.Name = u"File_Save", .Menu = mFile, .Caption = u"&Save", .Hint = u"Save File", .ShortCut = Ctrl | 'S',
       .ImageIndex = imgSave,
       .Execute = [](M&, TBasicAction*) {
         // Save takes an argument, so the plain OnFile template does not fit. The check for the
         // files object is repeated here to keep the behaviour of OnFile.
         if (FilesInstance()) ActiveFile()->Save(false);
       }, .Update = IfFile<&IxF::CanSave>},
      {.Name = u"File_SaveToServer", .Menu = mFile, .Caption = u"Save to Ser&ver...",
       .Execute = [](M& A, TBasicAction*) {
         // The dialog's caption is loaded at the click and not when the table is made. The table
         // is built once for the whole run, so a text stored in it would stay as it was at that
         // moment.
         if (FilesInstance()) ActiveFile()->SaveToAnyURL(LoadResText(SaveFileAsCaption), A.Host().getServersModel());
       }, .Update = IfFile<&IxF::CanSaveToAnyURL>},
      {.Name = u"File_SaveAs", .Menu = mFile, .Caption = u"Save &As...", .MenuCaption = u"S&ave As...",
       .Hint = u"Save File As", .ShortCut = Ctrl | Shift | 'S',
       .Execute = [](M&, TBasicAction*) {
         if (FilesInstance()) ActiveFile()->SaveToAnyPath(LoadResText(SaveFileAsCaption));
       }, .Update = IfFile<&IxF::CanSaveToAnyPath>},
      {.Name = u"File_SaveAll", .Menu = mFile, .Caption = u"Sa&ve All", .MenuCaption = u"Save All",
       .Hint = u"Save All Files", .ImageIndex = imgSaveAll, .Execute = OnFiles<&IxFs::SaveAll>,
       .Update = IfFiles<&IxFs::CanSaveAll>},
      Separator(mFile),
      // Ctrl+W (Ctrl+Shift+W) is the key a Linux desktop shows beside Close
      // (Close All); Ctrl+F4 (Ctrl+Shift+F4) stays.
      {.Name = u"File_Close", .Menu = mFile, .Caption = u"&Close", .Hint = u"Close File", .ShortCut = Ctrl | 'W',
       .Secondary = {Ctrl | F(4)}, .Execute = OnFile<&IxF::Close>, .Update = IfFile<&IxF::CanClose>},
      {.Name = u"File_CloseAll", .Menu = mFile, .Caption = u"Close A&ll", .MenuCaption = u"Close All",
       .Hint = u"Close All Files", .ShortCut = Ctrl | Shift | 'W', .Secondary = {Ctrl | Shift | F(4)},
       .Execute = [](M&, TBasicAction*) {
         // Close All and Close Others call the same function and differ only in its first
         // argument, true here and false there. Their update queries differ accordingly,
         // CanCloseAll here and CanCloseAllButActive there.
         if (const Ref<IxFiles> Files = FilesInstance()) Files->CloseAll(true, false);
       }, .Update = IfFiles<&IxFs::CanCloseAll>},
      {.Name = u"File_CloseOthers", .Menu = mFile, .Caption = u"Close Ot&hers",
       .Execute = [](M&, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->CloseAll(false, false);
       }, .Update = IfFiles<&IxFs::CanCloseAllButActive>},
      Separator(mFile),
      {.Name = u"File_Print", .Menu = mFile, .Caption = u"&Print...", .Hint = u"Print File", .ShortCut = Ctrl | 'P',
       .ImageIndex = imgPrint, .Execute = OnFile<&IxF::Print>, .Update = IfFile<&IxF::CanPrint>},
      Separator(mFile),
      // The window manager takes Alt+F4 on Linux: Ctrl+Q quits as well.
      {.Name = u"File_Exit", .Menu = mFile, .Caption = u"E&xit", .Hint = u"Exit", .ShortCut = Alt | F(4),
       .Secondary = {Ctrl | 'Q'}, .Execute = [](M& A, TBasicAction*) { A.Host().CloseMainForm(); }, .Update = Always},

      // Edit
      {.Name = u"Edit_Undo", .Menu = mEdit, .Caption = u"&Undo", .Hint = u"Undo", .ShortCut = Ctrl | 'Z',
       .Secondary = {Alt | VK_BACK}, .ImageIndex = imgUndo, .Execute = OnFiles<&IxFs::Undo>,
       .Update = IfFiles<&IxFs::CanUndo>},
      {.Name = u"Edit_Redo", .Menu = mEdit, .Caption = u"&Redo", .Hint = u"Redo", .ShortCut = Ctrl | 'Y',
       .Secondary = {Ctrl | Shift | 'Z'}, .ImageIndex = imgRedo, .Execute = OnFiles<&IxFs::Redo>,
       .Update = IfFiles<&IxFs::CanRedo>},
      Separator(mEdit),
      {.Name = u"Edit_Cut", .Menu = mEdit, .Caption = u"Cu&t", .Hint = u"Cut", .ShortCut = Ctrl | 'X',
       .ImageIndex = imgCut, .Execute = OnFiles<&IxFs::CutToClipboard>, .Update = IfFiles<&IxFs::CanCutToClipboard>},
      {.Name = u"Edit_Copy", .Menu = mEdit, .Caption = u"&Copy", .Hint = u"Copy", .ShortCut = Ctrl | 'C',
       .Secondary = {Ctrl | VK_INSERT}, .ImageIndex = imgCopy, .Execute = OnFiles<&IxFs::CopyToClipboard>,
       .Update = IfFiles<&IxFs::CanCopyToClipboard>},
      {.Name = u"Edit_Paste", .Menu = mEdit, .Caption = u"&Paste", .Hint = u"Paste", .ShortCut = Ctrl | 'V',
       .Secondary = {Shift | VK_INSERT}, .ImageIndex = imgPaste, .Execute = OnFiles<&IxFs::PasteFromClipboard>,
       .Update = IfFiles<&IxFs::CanPasteFromClipboard>},
      Separator(mEdit),
      {.Name = u"Edit_SelectAll", .Menu = mEdit, .Caption = u"Select &All", .Hint = u"Select All",
       .ShortCut = Ctrl | 'A', .Execute = [](M&, TBasicAction*) { SelectAllInFocusedControl(); },
       .Update = [](M&, TCustomAction* Action) { Action->SetEnabled(CanSelectAllInFocusedControl()); }},
      Separator(mEdit),
      {.Name = u"Edit_FoldingPlaceholder", .Menu = mEdit, .Caption = u"Foldin&g"},
      {.Name = u"Edit_Fold", .Menu = mEdit, .Parent = u"Edit_FoldingPlaceholder", .Caption = u"&Fold",
       .ShortCut = Ctrl | VK_OEM_COMMA,
       .Execute = OnFold<TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsCurrent>,
       .Update = IfFold<TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsCurrent>},
      {.Name = u"Edit_Unfold", .Menu = mEdit, .Parent = u"Edit_FoldingPlaceholder", .Caption = u"&Unfold",
       .ShortCut = Ctrl | VK_OEM_PERIOD,
       .Execute = OnFold<TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsCurrent>,
       .Update = IfFold<TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsCurrent>},
      {.Name = u"Edit_FoldAll", .Menu = mEdit, .Parent = u"Edit_FoldingPlaceholder", .Caption = u"Fold All",
       .MenuCaption = u"F&old All", .ShortCut = Ctrl | Shift | VK_OEM_COMMA,
       .Execute = OnFold<TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsAll>,
       .Update = IfFold<TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsAll>},
      {.Name = u"Edit_UnfoldAll", .Menu = mEdit, .Parent = u"Edit_FoldingPlaceholder", .Caption = u"Unfold All",
       .MenuCaption = u"U&nfold All", .ShortCut = Ctrl | Shift | VK_OEM_PERIOD,
       .Execute = OnFold<TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsAll>,
       .Update = IfFold<TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsAll>},
      Separator(mEdit),
      {.Name = u"Edit_SnippetsPlaceholder", .Menu = mEdit, .Caption = u"&Snippets"},
      {.Name = u"Edit_CopyPath", .Caption = u"Copy Path", .Execute = OnFile<&IxF::CopyPathToClipboard>,
       .Update = IfFile<&IxF::CanCopyPathToClipboard>},
      {.Name = u"Edit_CopyURL", .Caption = u"Copy URL", .Execute = OnFile<&IxF::CopyURLToClipboard>,
       .Update = IfFile<&IxF::CanCopyURLToClipboard>},

      // Find
      {.Name = u"Find_FindText", .Menu = mFind, .Caption = u"&Find Text...", .Hint = u"Find Text",
       .ShortCut = Ctrl | 'F', .ImageIndex = imgFindText, .Execute = OnFile<&IxF::FindAnyText>,
       .Update = IfFile<&IxF::CanFindAnyText>},
      {.Name = u"Find_ReplaceText", .Menu = mFind, .Caption = u"&Replace Text...", .Hint = u"Replace Text",
       .ShortCut = Ctrl | 'H', .Secondary = {Ctrl | 'R'}, .ImageIndex = imgReplaceText,
       .Execute = OnFile<&IxF::SearchAndReplaceAnyText>, .Update = IfFile<&IxF::CanSearchAndReplaceAnyText>},
      {.Name = u"Find_ReplaceTextInAll", .Menu = mFind, .Caption = u"Replace Text in All...",
       .MenuCaption = u"R&eplace Text in All...", .ShortCut = Ctrl | Shift | 'H', .Secondary = {Ctrl | Shift | 'R'},
       .Execute = OnFiles<&IxFs::ReplaceTextInOpenDocuments>, .Update = IfFiles<&IxFs::CanReplaceTextInOpenDocuments>},
      Separator(mFind),
      {.Name = u"Find_FindPrevious", .Menu = mFind, .Caption = u"Find &Previous", .ShortCut = Shift | F(3),
       .Execute = OnFile<&IxF::FindPreviousText>, .Update = IfFile<&IxF::CanFindPreviousText>},
      {.Name = u"Find_FindNext", .Menu = mFind, .Caption = u"Find &Next", .ShortCut = F(3),
       .Execute = OnFile<&IxF::FindNextText>, .Update = IfFile<&IxF::CanFindNextText>},
      Separator(mFind),
      {.Name = u"Find_GoToDefinition", .Menu = mFind, .Caption = u"Go To De&finition",
       .MenuCaption = u"G&o To Definition", .ShortCut = F(12), .Execute = OnFile<&IxF::FollowHyperlink>,
       .Update = IfFile<&IxF::CanFollowHyperlink>},
      {.Name = u"Find_GoToLine", .Menu = mFind, .Caption = u"&Go To Line...", .Hint = u"Go To Line",
       .ShortCut = Ctrl | 'G', .Execute = OnFile<&IxF::GoToAnyLine>, .Update = IfFile<&IxF::CanGoToAnyLine>},
      Separator(mFind),
      {.Name = u"Find_BookmarksPlaceholder", .Menu = mFind, .Caption = u"&Bookmarks", .Hint = u"Bookmarks"},
      {.Name = u"Find_CreateBookmark", .Caption = u"Create Bookmark", .Hint = u"Create Bookmark",
       .Execute = [](M&, TBasicAction* Sender) {
         // The number comes from the calling action and not from the row, so a single handler can
         // serve several numbered entries that differ only in their Tag. The entries themselves
         // are not rows: this row has no Menu and the submenu is filled elsewhere.
         if (FilesInstance()) ActiveFile()->CreateBookmark(TagOf(Sender));
       },
       .Update = [](M&, TCustomAction* Action) {
         // The query uses the Tag of the action being updated, so each numbered entry is judged by
         // its own bookmark. The files object is tested first, and without it the entry is
         // disabled.
         Action->SetEnabled(FilesInstance() && ActiveFile()->CanCreateBookmark(TagOf(Action)));
       }},
      {.Name = u"Find_GoToBookmark", .Caption = u"GoTo Bookmark", .Hint = u"GoTo Bookmark",
       .Execute = [](M&, TBasicAction* Sender) {
         if (FilesInstance()) ActiveFile()->GoToBookmark(TagOf(Sender));
       },
       .Update = [](M&, TCustomAction* Action) {
         // Asks a different question from the entry that creates a bookmark, so for one number the
         // two entries may be enabled independently of each other.
         Action->SetEnabled(FilesInstance() && ActiveFile()->CanGoToBookmark(TagOf(Action)));
       }},
      {.Name = u"Find_ClearAllBookmarks", .Menu = mFind, .Parent = u"Find_BookmarksPlaceholder",
       .Caption = u"Clear All Bookmarks", .Hint = u"Clear All Bookmarks", .Execute = OnFile<&IxF::ClearAllBookmarks>,
       .Update = IfFile<&IxF::CanClearAllBookmarks>},

      // View
      {.Name = u"View_ShowFilesView", .Menu = mView, .Caption = u"Files", .MenuCaption = u"&Files",
       .Hint = u"Show Files View", .ShortCut = Ctrl | Alt | 'F', .Execute = ShowWindow<&FilesID>, .Update = Always},
      {.Name = u"View_ShowArchiveView", .Menu = mView, .Caption = u"Archive", .MenuCaption = u"&Archive",
       .Hint = u"Show Archive View", .ShortCut = Ctrl | Alt | 'A', .Execute = ShowWindow<&ArchiveID>, .Update = Always},
      Separator(mView),
      {.Name = u"View_ShowAttributesView", .Menu = mView, .Caption = u"Attributes", .MenuCaption = u"A&ttributes",
       .Hint = u"Show Attributes View", .ShortCut = Ctrl | Alt | 'T', .Execute = ShowWindow<&AttributesID>,
       .Update = Always},
      {.Name = u"View_ShowEntitiesView", .Menu = mView, .Caption = u"&Entities", .Hint = u"Show Entities View",
       .ShortCut = Ctrl | Alt | 'E', .Execute = ShowWindow<&EntitiesID>, .Update = Always},
      {.Name = u"View_ShowModelView", .Menu = mView, .Caption = u"Model", .MenuCaption = u"&Model",
       .Hint = u"Show Model View", .ShortCut = Ctrl | Alt | 'M', .Execute = ShowWindow<&ModelID>, .Update = Always},
      {.Name = u"View_ShowOutlineView", .Menu = mView, .Caption = u"Outline", .MenuCaption = u"&Outline",
       .Hint = u"Show Outline View", .ShortCut = Ctrl | Alt | 'O', .Execute = ShowWindow<&OutlineID>, .Update = Always},
      {.Name = u"View_ShowXPathView", .Menu = mView, .Caption = u"XPath", .MenuCaption = u"&XPath",
       .Hint = u"Show XPath View", .ShortCut = Ctrl | Alt | 'X', .Execute = ShowWindow<&XPathID>, .Update = Always},
      Separator(mView),
      {.Name = u"View_ShowErrorsView", .Menu = mView, .Caption = u"Errors", .MenuCaption = u"E&rrors",
       .Hint = u"Show Errors View", .ShortCut = Ctrl | Alt | 'R', .Execute = ShowWindow<&ErrorsID>, .Update = Always},
      {.Name = u"View_ShowOutputView", .Menu = mView, .Caption = u"Output", .MenuCaption = u"O&utput",
       .Hint = u"Show Output View", .ShortCut = Ctrl | Alt | 'U', .Execute = ShowOutput, .Update = Always},
      Separator(mView),
      {.Name = u"View_ShowSnippetsView", .Menu = mView, .Caption = u"Snippets", .MenuCaption = u"&Snippets",
       .Hint = u"Show Snippets View", .ShortCut = Ctrl | Alt | 'S', .Execute = ShowWindow<&SnippetsID>,
       .Update = Always},
      Separator(mView),
      {.Name = u"View_AlwaysOnTop", .Menu = mView, .Caption = u"Always on Top", .MenuCaption = u"A&lways on Top",
       .Execute = OnFiles<&IxFs::ToggleAlwaysOnTop>,
       .Update = IfFilesMarked<&IxFs::CanToggleAlwaysOnTop, &IxFs::IsAlwaysOnTop>},
      {.Name = u"View_FullScreen", .Menu = mView, .Caption = u"Full Screen", .MenuCaption = u"Full S&creen",
       .ShortCut = F(11), .Execute = OnFiles<&IxFs::ToggleFullScreen>,
       .Update = IfFilesMarked<&IxFs::CanToggleFullScreen, &IxFs::IsFullScreen>},
      {.Name = u"View_ZoomPlaceholder", .Menu = mView, .Caption = u"&Zoom"},
      {.Name = u"View_ZoomIn", .Menu = mView, .Parent = u"View_ZoomPlaceholder", .Caption = u"Zoom &In",
       .ShortCut = Ctrl | VK_ADD, .Secondary = {Ctrl | VK_OEM_PLUS, Ctrl | Shift | VK_OEM_PLUS},
       .Execute = OnFile<&IxF::ZoomIn>, .Update = IfFile<&IxF::CanZoomIn>},
      {.Name = u"View_ZoomOut", .Menu = mView, .Parent = u"View_ZoomPlaceholder", .Caption = u"&Zoom Out",
       .ShortCut = Ctrl | VK_SUBTRACT, .Secondary = {Ctrl | VK_OEM_MINUS, Ctrl | Shift | VK_OEM_MINUS},
       .Execute = OnFile<&IxF::ZoomOut>, .Update = IfFile<&IxF::CanZoomOut>},
      {.Name = u"View_ZoomReset", .Menu = mView, .Parent = u"View_ZoomPlaceholder", .Caption = u"100%",
       .MenuCaption = u"&100%", .ShortCut = Ctrl | VK_NUMPAD0, .Secondary = {Ctrl | '0'},
       .Execute = OnFile<&IxF::ResetZoom>, .Update = IfFile<&IxF::CanResetZoom>},
      Separator(mView),
      {.Name = u"View_1Editor", .Menu = mView, .Caption = u"1 Editor", .MenuCaption = u"&1 Editor",
       .ShortCut = Shift | Alt | '1', .Execute = ShowEditors<1>, .Update = IfEditors<1>},
      {.Name = u"View_2Editors", .Menu = mView, .Caption = u"2 Editors", .MenuCaption = u"&2 Editors",
       .ShortCut = Shift | Alt | '2', .Execute = ShowEditors<2>, .Update = IfEditors<2>},
      {.Name = u"View_3Editors", .Menu = mView, .Caption = u"3 Editors", .MenuCaption = u"&3 Editors",
       .ShortCut = Shift | Alt | '3', .Execute = ShowEditors<3>, .Update = IfEditors<3>},

      // XML
      {.Name = u"XML_CheckWellFormedness", .Menu = mXML, .Caption = u"Check &Well-formedness",
       .Hint = u"Check Well-formedness", .ShortCut = F(7), .Execute = OnFiles<&IxFs::CheckWellformedness>,
       .Update = IfFiles<&IxFs::CanCheckWellformedness>},
      {.Name = u"XML_Validate", .Menu = mXML, .Caption = u"&Validate", .Hint = u"Validate", .ShortCut = F(8),
       .ImageIndex = imgValidate, .Execute = OnFiles<&IxFs::Validate>,
       .Update = [](M& A, TCustomAction* Action) {
         // The query sets the enabled state first, and the host's ValidateUpdate then works on the
         // same action and may override it. Swapping the two calls would let IfFiles overwrite
         // whatever the host had decided. The JSON menu's entry uses the query alone, so it is not
         // affected by the host's changes.
         IfFiles<&IxFs::CanValidate>(A, Action);
         A.Host().ValidateUpdate(Action);
       }},
      {.Name = u"XML_ValidateAll", .Menu = mXML, .Caption = u"Validate &All", .ShortCut = Shift | F(8),
       .Execute = OnFiles<&IxFs::ValidateAll>, .Update = IfFiles<&IxFs::CanValidateAll>},
      Separator(mXML),
      {.Name = u"XML_Format", .Menu = mXML, .Caption = u"&Format", .Hint = u"Format File", .ShortCut = Ctrl | 'M',
       .ImageIndex = imgFormat, .Execute = OnFile<&IxF::FormatDocument>, .Update = IfFile<&IxF::CanFormatDocument>},
      {.Name = u"XML_FormatAll", .Menu = mXML, .Caption = u"Format A&ll", .ShortCut = Ctrl | Shift | 'M',
       .Execute = OnFiles<&IxFs::FormatAll>, .Update = IfFiles<&IxFs::CanFormatAll>},
      {.Name = u"XML_IndentSelectedLines", .Menu = mXML, .Caption = u"&Indent Selected Lines",
       .Hint = u"Indent Selected Lines", .ShortCut = Ctrl | Shift | 'I',
       .Execute = OnFile<&IxF::SmartIndentSelectedLines>, .Update = IfFile<&IxF::CanSmartIndentSelectedLines>},
      Separator(mXML),
      {.Name = u"XML_GoToBeginOfElement", .Menu = mXML, .Caption = u"Go To &Begin of Element",
       .Hint = u"Go To Begin of Element", .ShortCut = Ctrl | VK_OEM_4,
       .Execute = OnFile<&IxF::GoToBeginOfCurrentElement>, .Update = IfFile<&IxF::CanGoToBeginOfCurrentElement>},
      {.Name = u"XML_GoToEndOfElement", .Menu = mXML, .Caption = u"Go To &End of Element",
       .Hint = u"Go To End of Element", .ShortCut = Ctrl | VK_OEM_6, .Execute = OnFile<&IxF::GoToEndOfCurrentElement>,
       .Update = IfFile<&IxF::CanGoToEndOfCurrentElement>},
      {.Name = u"XML_SelectElement", .Menu = mXML, .Caption = u"&Select Element", .Hint = u"Select Element",
       .ShortCut = Ctrl | 'E', .Execute = OnFile<&IxF::SelectCurrentElement>,
       .Update = IfFile<&IxF::CanSelectCurrentElement>},
      Separator(mXML),
      {.Name = u"XML_CopyXPath", .Menu = mXML, .Caption = u"Copy &XPath", .ShortCut = Ctrl | Shift | 'X',
       .Execute = OnFile<&IxF::CopyXPath>, .Update = IfFile<&IxF::CanCopyXPath>},
      {.Name = u"XML_PreviewInDefaultBrowser", .Caption = u"Preview in Default Browser", .ShortCut = F(6),
       .Execute = OnFile<&IxF::PreviewInDefaultBrowser>, .Update = IfFile<&IxF::CanPreviewInDefaultBrowser>},

      // Refactor
      {.Name = u"Refactor_RenameAllElements", .Menu = mRefactor, .Caption = u"&Rename All Elements...",
       .Hint = u"Rename All Elements", .Execute = OnFile<&IxF::RenameElements>,
       .Update = IfFile<&IxF::CanRenameElements>},
      {.Name = u"Refactor_RenameNamespacePrefix", .Menu = mRefactor, .Caption = u"R&ename Namespace Prefix...",
       .Hint = u"Rename Namespace Prefix", .Execute = OnFile<&IxF::RenameNamespacePrefix>,
       .Update = IfFile<&IxF::CanRenameNamespacePrefix>},
      Separator(mRefactor),
      {.Name = u"Refactor_CommentSelection", .Menu = mRefactor, .Caption = u"&Comment Selection",
       .MenuCaption = u"C&omment Selection", .Hint = u"Comment Selection", .ShortCut = Shift | Alt | 'C',
       .Secondary = {Ctrl | VK_OEM_2}, .Execute = OnFile<&IxF::CommentSelection>,
       .Update = IfFile<&IxF::CanCommentSelection>},
      {.Name = u"Refactor_UncommentSelection", .Menu = mRefactor, .Caption = u"&Uncomment Selection",
       .MenuCaption = u"Un&comment Selection", .Hint = u"Uncomment Selection", .ShortCut = Shift | Alt | 'U',
       .Execute = OnFile<&IxF::UncommentSelection>, .Update = IfFile<&IxF::CanUncommentSelection>},
      Separator(mRefactor),
      {.Name = u"Refactor_SurroundWithElementTags", .Menu = mRefactor, .Caption = u"&Surround with Element Tags...",
       .ShortCut = Shift | Alt | 'E', .Execute = OnFile<&IxF::SurroundWithElementTags>,
       .Update = IfFile<&IxF::CanSurroundWithElementTags>},
      {.Name = u"Refactor_RemoveElementTags", .Menu = mRefactor, .Caption = u"Re&move Element Tags",
       .ShortCut = Shift | Alt | 'X', .Execute = OnFile<&IxF::RemoveElementTags>,
       .Update = IfFile<&IxF::CanRemoveElementTags>},
      Separator(mRefactor),
      {.Name = u"Refactor_RemoveAttributes", .Menu = mRefactor, .Caption = u"Remove Attributes",
       .MenuCaption = u"Remove &Attributes", .Execute = OnFile<&IxF::DeleteAttributes>,
       .Update = IfFile<&IxF::CanDeleteAttributes>},
      {.Name = u"Refactor_RemoveAttribute", .Menu = mRefactor, .Caption = u"Remove Attribute",
       .MenuCaption = u"Remo&ve Attribute", .ShortCut = Shift | Alt | 'A', .Execute = OnFile<&IxF::DeleteAttribute>,
       .Update = IfFile<&IxF::CanDeleteAttribute>},
      Separator(mRefactor),
      {.Name = u"Refactor_JoinElements", .Menu = mRefactor, .Caption = u"&Join Elements", .Hint = u"Join Elements",
       .ShortCut = Shift | Alt | 'J', .Execute = OnFile<&IxF::JoinElements>, .Update = IfFile<&IxF::CanJoinElements>},
      {.Name = u"Refactor_SplitElement", .Menu = mRefactor, .Caption = u"S&plit Element", .Hint = u"Split Element",
       .ShortCut = Shift | Alt | 'S', .Execute = OnFile<&IxF::SplitElement>, .Update = IfFile<&IxF::CanSplitElement>},
      Separator(mRefactor),
      {.Name = u"Refactor_CopyTextInSelection", .Menu = mRefactor, .Caption = u"Cop&y Text in Selection",
       .Hint = u"Copy Text in Selection", .Execute = OnFile<&IxF::CopyTextInSelection>,
       .Update = IfFile<&IxF::CanCopyTextInSelection>},
      {.Name = u"Refactor_DeleteTextInSelection", .Menu = mRefactor, .Caption = u"&Delete Text in Selection",
       .Hint = u"Delete Text in Selection", .Execute = OnFile<&IxF::DeleteTextInSelection>,
       .Update = IfFile<&IxF::CanDeleteTextInSelection>},
      {.Name = u"Refactor_LowercaseTextInSelection", .Menu = mRefactor, .Caption = u"&Lowercase Text in Selection",
       .Hint = u"Lowercase Text in Selection", .ShortCut = Shift | Alt | 'L',
       .Execute = OnFile<&IxF::LowercaseTextInSelection>, .Update = IfFile<&IxF::CanLowercaseTextInSelection>},
      {.Name = u"Refactor_UppercaseTextInSelection", .Menu = mRefactor, .Caption = u"&Uppercase Text in Selection",
       .Hint = u"Uppercase Text in Selection", .ShortCut = Shift | Alt | 'U',
       .Execute = OnFile<&IxF::UppercaseTextInSelection>, .Update = IfFile<&IxF::CanUppercaseTextInSelection>},

      // Schema
      {.Name = u"Schema_AssociateDTDOrSchema", .Menu = mSchema, .Caption = u"&Associate DTD or Schema...",
       .Execute = OnFile<&IxF::AssociateDTDOrSchema>, .Update = IfFile<&IxF::CanAssociateDTDOrSchema>},
      Separator(mSchema),
      {.Name = u"Schema_GenerateSampleXMLFromDTD", .Menu = mSchema, .Caption = u"&Generate Sample XML from DTD...",
       .Execute = OnFile<&IxF::GenerateSampleXMLFromDTD>, .Update = IfFile<&IxF::CanGenerateSampleXMLFromDTD>},
      {.Name = u"Schema_GenerateSampleXMLFromRelaxNGSchema", .Menu = mSchema,
       .Caption = u"Generate Sample XML from Relax NG Schema...",
       .MenuCaption = u"G&enerate Sample XML from Relax NG Schema...",
       .Execute = OnFile<&IxF::GenerateSampleXMLFromRelaxNGSchema>,
       .Update = IfFile<&IxF::CanGenerateSampleXMLFromRelaxNGSchema>},
      {.Name = u"Schema_GenerateSampleXMLFromXMLSchema", .Menu = mSchema,
       .Caption = u"Generate Sample XML from XML Schema...", .MenuCaption = u"Ge&nerate Sample XML from XML Schema...",
       .Execute = OnFile<&IxF::GenerateSampleXMLFromXMLSchema>,
       .Update = IfFile<&IxF::CanGenerateSampleXMLFromXMLSchema>},
      Separator(mSchema),
      {.Name = u"Schema_GenerateDTDFromSampleXML", .Menu = mSchema, .Caption = u"Generate DTD from Sample XML...",
       .MenuCaption = u"Genera&te DTD from Sample XML...", .Execute = OnFile<&IxF::GenerateDTD>,
       .Update = IfFile<&IxF::CanGenerateDTD>},
      {.Name = u"Schema_GenerateRelaxNGSchemaFromSampleXML", .Menu = mSchema,
       .Caption = u"Generate Relax NG Schema from Sample XML...",
       .MenuCaption = u"Generate Relax NG S&chema from Sample XML...", .Execute = OnFile<&IxF::GenerateRelaxNGSchema>,
       .Update = IfFile<&IxF::CanGenerateRelaxNGSchema>},
      {.Name = u"Schema_GenerateXMLSchemaFromSampleXML", .Menu = mSchema,
       .Caption = u"Generate XML Schema from Sample XML...", .MenuCaption = u"Gene&rate XML Schema from Sample XML...",
       .Execute = OnFile<&IxF::GenerateXMLSchema>, .Update = IfFile<&IxF::CanGenerateXMLSchema>},
      Separator(mSchema),
      {.Name = u"Schema_GoToDTDPlaceholder", .Menu = mSchema, .Caption = u"Go To &DTD", .Hint = u"Go To DTD"},
      {.Name = u"Schema_GoToRelaxNGSchemaPlaceholder", .Menu = mSchema, .Caption = u"Go To &Relax NG Schema",
       .MenuCaption = u"G&o To Relax NG Schema", .Hint = u"Go To Relax NG Schema"},
      {.Name = u"Schema_GoToSchematronSchemaPlaceholder", .Menu = mSchema, .Caption = u"Go To &Schematron"},
      {.Name = u"Schema_GoToXMLSchemaPlaceholder", .Menu = mSchema, .Caption = u"Go To &XML Schema",
       .Hint = u"Go To XML Schema"},
      Separator(mSchema),
      {.Name = u"Schema_SchemaViewer", .Menu = mSchema, .Caption = u"Schema &Viewer",
       .Execute = OnFiles<&IxFs::OpenSchemaViewerDialog>, .Update = IfFiles<&IxFs::CanOpenSchemaViewerDialog>},
      Separator(mSchema),
      {.Name = u"Schema_LearnXMLStructure", .Menu = mSchema, .Caption = u"&Learn XML Structure",
       .Hint = u"Learn XML Structure", .ImageIndex = imgLearnStructure, .Execute = OnFile<&IxF::LearnXMLStructure>,
       .Update = IfFile<&IxF::CanLearnXMLStructure>},
      Separator(mSchema),

      // XSLT
      {.Name = u"XSLT_RunXSLTTransformation", .Menu = mXSLT, .Caption = u"&Run XSLT Transformation",
       .Hint = u"Run XSLT Transformation", .ShortCut = F(9), .ImageIndex = imgTransform,
       .Execute = OnFiles<&IxFs::XSLTransform>,
       .Update = [](M& A, TCustomAction* Action) {
         // Follows the same order as Validate: the general query first, then the host's
         // adjustment. The menu item and the toolbar button share this one action, so what the
         // host sets on it concerns both places.
         IfFiles<&IxFs::CanXSLTransform>(A, Action);
         A.Host().XSLTransformUpdate(Action);
       }},
      {.Name = u"XSLT_SetupTransformation", .Menu = mXSLT, .Caption = u"&Setup XSLT Transformation...",
       .Hint = u"Setup XSLT Transformation", .ShortCut = Ctrl | F(9), .ImageIndex = imgSetupTransformation,
       .Execute = OnFiles<&IxFs::SetupXSLTransformation>, .Update = IfFiles<&IxFs::CanSetupXSLTransformation>},

      // Project
      {.Name = u"Project_New", .Menu = mProject, .Caption = u"&New Project", .Execute = OnFiles<&IxFs::NewProject>,
       .Update = IfFiles<&IxFs::CanNewProject>},
      Separator(mProject),
      {.Name = u"Project_Open", .Menu = mProject, .Caption = u"&Open Project...",
       .Execute = OnFiles<&IxFs::OpenAnyProject>, .Update = IfFiles<&IxFs::CanOpenAnyProject>},
      {.Name = u"Project_OpenRecentProjectPlaceHolder", .Menu = mProject, .Caption = u"Open &Recent Project"},
      Separator(mProject),
      {.Name = u"Project_SaveAs", .Menu = mProject, .Caption = u"Sa&ve Project As...",
       .Execute = [](M&, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->SaveProjectAs();
       }, .Update = IfFiles<&IxFs::CanSaveProjectAs>},
      Separator(mProject),
      {.Name = u"Project_Close", .Menu = mProject, .Caption = u"&Close Project",
       .Execute = OnFiles<&IxFs::CloseProject>, .Update = IfFiles<&IxFs::CanCloseProject>},

      // JSON: the XML menu's commands under the same keys.
      {.Name = u"JSON_Validate", .Menu = mJSON, .Caption = u"&Validate", .ShortCut = F(8),
       .Execute = OnFiles<&IxFs::Validate>, .Update = IfFiles<&IxFs::CanValidate>},
      {.Name = u"JSON_ValidateAll", .Menu = mJSON, .Caption = u"Validate &All", .ShortCut = Shift | F(8),
       .Execute = OnFiles<&IxFs::ValidateAll>, .Update = IfFiles<&IxFs::CanValidateAll>},
      Separator(mJSON),
      {.Name = u"JSON_Format", .Menu = mJSON, .Caption = u"&Format", .ShortCut = Ctrl | 'M',
       .Execute = OnFile<&IxF::FormatDocument>, .Update = IfFile<&IxF::CanFormatDocument>},
      {.Name = u"JSON_FormatAll", .Menu = mJSON, .Caption = u"Format A&ll", .ShortCut = Ctrl | Shift | 'M',
       .Execute = OnFiles<&IxFs::FormatAll>, .Update = IfFiles<&IxFs::CanFormatAll>},

      // Tools
      {.Name = u"Tools_ConvertCSVToXML", .Menu = mTools, .Caption = u"Convert &CSV to XML...",
       .Execute = [](M& A, TBasicAction*) {
         // The converters for CSV and for Excel both need the servers model, which is why neither
         // can use OnFiles. Their update queries take no argument and can use the template.
         if (const Ref<IxFiles> Files = FilesInstance()) Files->ConvertCSVToXML(A.Host().getServersModel());
       }, .Update = IfFiles<&IxFs::CanConvertCSVToXML>},
      {.Name = u"Tools_ConvertExcelToXML", .Menu = mTools, .Caption = u"Convert &Excel to XML...",
       .Execute = [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->ConvertExcelToXML(A.Host().getServersModel());
       }, .Update = IfFiles<&IxFs::CanConvertExcelToXML>},

      // Window
      {.Name = u"Window_SelectPreviousTab", .Menu = mWindow, .Caption = u"Select &Previous Tab",
       .ShortCut = Ctrl | Shift | VK_TAB, .Secondary = {Ctrl | Shift | F(6)}, .Execute = SelectTab<false>,
       .Update = IfTab<false>},
      {.Name = u"Window_SelectNextTab", .Menu = mWindow, .Caption = u"Select &Next Tab", .ShortCut = Ctrl | VK_TAB,
       .Secondary = {Ctrl | F(6)}, .Execute = SelectTab<true>, .Update = IfTab<true>},
      Separator(mWindow),
      {.Name = u"Window_GoBackInTime", .Menu = mWindow, .Caption = u"Go Back in Time",
       .MenuCaption = u"&Go Back in Time", .ShortCut = Alt | VK_LEFT, .Execute = GoInTime<false>,
       .Update = IfInTime<false>},
      {.Name = u"Window_GoForwardInTime", .Menu = mWindow, .Caption = u"Go Forward in Time",
       .MenuCaption = u"G&o Forward in Time", .ShortCut = Alt | VK_RIGHT, .Execute = GoInTime<true>,
       .Update = IfInTime<true>},
      Separator(mWindow),
      {.Name = u"Window_WindowsAnchor", .Menu = mWindow, .Caption = u"[ANCHOR]", .MenuCaption = u"[&ANCHOR]"},

      // Preferences
      {.Name = u"Options_GeneralSettingsDialog", .Menu = mPreferences, .Caption = u"&General...",
       .Execute = OnFiles<&IxFs::OpenGeneralOptionsDialog>, .Update = IfFiles<&IxFs::CanOpenGeneralOptionsDialog>},
      {.Name = u"Options_LanguageDialog", .Menu = mPreferences, .Caption = u"L&anguage...",
       .Execute = OnFiles<&IxFs::CustomizeLanguage>, .Update = IfFiles<&IxFs::CanCustomizeLanguage>},
      {.Name = u"Options_WorkspaceSettingsDialog", .Menu = mPreferences, .Caption = u"&Workspace...",
       .Execute = OnFiles<&IxFs::OpenWorkspaceOptionsDialog>, .Update = IfFiles<&IxFs::CanOpenWorkspaceOptionsDialog>},
      Separator(mPreferences),
      {.Name = u"Options_ColorSchemesPlaceHolder", .Menu = mPreferences, .Caption = u"Color &Themes",
       .MenuCaption = u"&Themes"},
      {.Name = u"Options_ColorsDialog", .Menu = mPreferences, .Caption = u"&Colors...", .Hint = u"Colors",
       .Execute = OnFiles<&IxFs::CustomizeColors>, .Update = IfFiles<&IxFs::CanCustomizeColors>},
      {.Name = u"Options_FontsDialog", .Menu = mPreferences, .Caption = u"&Font...", .Hint = u"Font",
       .Execute = OnFiles<&IxFs::CustomizeFonts>, .Update = IfFiles<&IxFs::CanCustomizeFonts>},
      Separator(mPreferences),
      {.Name = u"Options_EditorSettingsDialog", .Menu = mPreferences, .Caption = u"&Editor...",
       .MenuCaption = u"E&ditor...", .Execute = OnFiles<&IxFs::OpenEditorOptionsDialog>,
       .Update = IfFiles<&IxFs::CanOpenEditorOptionsDialog>},
      {.Name = u"Options_IndentationDialog", .Menu = mPreferences, .Caption = u"&Indentation...",
       .Hint = u"Indentation", .Execute = OnFiles<&IxFs::CustomizeIndentation>,
       .Update = IfFiles<&IxFs::CanCustomizeIndentation>},
      {.Name = u"Options_XMLCompletionSettingsDialog", .Menu = mPreferences, .Caption = u"&XML Completion...",
       .Execute = OnFiles<&IxFs::OpenXMLCompletionOptionsDialog>,
       .Update = IfFiles<&IxFs::CanOpenXMLCompletionOptionsDialog>},
      {.Name = u"Options_XMLFormattingOptionsDialog", .Menu = mPreferences, .Caption = u"XML Fo&rmatting...",
       .Execute = OnFiles<&IxFs::OpenXMLFormattingOptionsDialog>,
       .Update = IfFiles<&IxFs::CanOpenXMLFormattingOptionsDialog>},
      Separator(mPreferences),
      {.Name = u"Options_XMLValidationOptionsDialog", .Menu = mPreferences, .Caption = u"XML Validation...",
       .MenuCaption = u"XML &Validation...", .Execute = OnFiles<&IxFs::OpenXMLValidationOptionsDialog>,
       .Update = IfFiles<&IxFs::CanOpenXMLValidationOptionsDialog>},
      {.Name = u"Options_XPathEvaluationOptionsDialog", .Menu = mPreferences, .Caption = u"XPath Evaluation...",
       .MenuCaption = u"X&Path Evaluation...", .Execute = OnFiles<&IxFs::OpenXPathEvaluationOptionsDialog>,
       .Update = IfFiles<&IxFs::CanOpenXPathEvaluationOptionsDialog>},
      {.Name = u"Options_XSLTTransformationOptionsDialog", .Menu = mPreferences, .Caption = u"XSLT Transformation...",
       .MenuCaption = u"X&SLT Transformation...", .Execute = OnFiles<&IxFs::OpenXSLTTransformationOptionsDialog>,
       .Update = IfFiles<&IxFs::CanOpenXSLTTransformationOptionsDialog>},
      Separator(mPreferences),
      {.Name = u"Options_FrameworksDialog", .Menu = mPreferences, .Caption = u"&Frameworks...",
       .MenuCaption = u"Fra&meworks...", .Hint = u"Frameworks",
       .Execute = [](M& A, TBasicAction*) {
         // Two models are passed, frameworks first and servers second. The call for the XML
         // catalogs below puts the servers model first, so the arguments cannot be copied from one
         // to the other.
         if (const Ref<IxFiles> Files = FilesInstance())
           Files->CustomizeFrameworks(A.Host().getFrameworksModel(), A.Host().getServersModel());
       }, .Update = IfFiles<&IxFs::CanCustomizeFrameworks>},
      {.Name = u"Options_XMLCatalogsDialog", .Menu = mPreferences, .Caption = u"XML &Catalogs...",
       .MenuCaption = u"XM&L Catalogs...", .Hint = u"XML Catalogs",
       .Execute = [](M& A, TBasicAction*) {
         // Here the servers model comes first and the catalogs model second. Both are requested
         // from the host only when a files object exists to receive them.
         if (const Ref<IxFiles> Files = FilesInstance())
           Files->CustomizeXMLCatalogs(A.Host().getServersModel(), A.Host().getXMLCatalogsModel());
       }, .Update = IfFiles<&IxFs::CanCustomizeXMLCatalogs>},
      Separator(mPreferences),
      {.Name = u"Options_ServersDialog", .Menu = mPreferences, .Caption = u"Server&s...",
       .MenuCaption = u"S&ervers...",
       .Execute = [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->CustomizeServers(A.Host().getServersModel());
       }, .Update = IfFiles<&IxFs::CanCustomizeServers>},
      {.Name = u"Options_SnippetsDialog", .Menu = mPreferences, .Caption = u"&Snippets...",
       .MenuCaption = u"S&nippets...",
       .Execute = [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->CustomizeSnippets(A.Host().getSnippetsModel());
       }, .Update = IfFiles<&IxFs::CanCustomizeSnippets>},
      Separator(mPreferences),
      {.Name = u"Options_KeyboardShortcutsDialog", .Menu = mPreferences, .Caption = u"S&hortcuts...",
       .MenuCaption = u"Sh&ortcuts...", .Execute = OnFiles<&IxFs::CustomizeShortcuts>,
       .Update = IfFiles<&IxFs::CanCustomizeShortcuts>},
      {.Name = u"Options_ToggleWhitespace", .Caption = u"Show W&hitespace", .Hint = u"Show Whitespace",
       .ImageIndex = imgWhitespace, .Execute = Toggle<TxTextOption::toWhitespaceVisible>,
       .Update = IfToggled<TxTextOption::toWhitespaceVisible>, .Checked = true},
      {.Name = u"Options_ToggleTextWrap", .Caption = u"Text &Wrap", .Hint = u"Text Wrap", .ImageIndex = imgTextWrap,
       .Execute = Toggle<TxTextOption::toTextWrap>, .Update = IfToggled<TxTextOption::toTextWrap>},

      // Help
      {.Name = u"Help_OpenHelp", .Menu = mHelp, .Caption = u"Tavrix &Help", .Hint = u"Contents", .ShortCut = F(1),
       .Execute = OpenHelp, .Update = IfFiles<&IxFs::CanShowHelpContents>},
      Separator(mHelp),
      {.Name = u"Help_ContactUsOnline", .Menu = mHelp, .Caption = u"C&ontact Us (online)",
       .Hint = u"Contact Us (online)", .Execute = OnFiles<&IxFs::ShowOnlineContactUs>,
       .Update = IfFiles<&IxFs::CanShowOnlineContactUs>},
      {.Name = u"Help_OpenFAQOnline", .Menu = mHelp, .Caption = u"&Frequently Asked Questions (online)",
       .Execute = OnFiles<&IxFs::ShowOnlineFAQ>, .Update = IfFiles<&IxFs::CanShowOnlineFAQ>},
      Separator(mHelp),
      {.Name = u"Help_CheckForUpdates", .Menu = mHelp, .Caption = u"Check for &Updates",
       .Execute = [](M& A, TBasicAction*) { A.Host().CheckForUpdates(); }, .Update = Always},
      Separator(mHelp),
      {.Name = u"Help_AboutDialog", .Menu = mHelp, .Caption = u"&About Tavrix", .Hint = u"About",
       .Execute = OnFiles<&IxFs::ShowAbout>, .Update = IfFiles<&IxFs::CanShowAbout>},
  };
  // clang-format on
}

}  // namespace

// The table is made at the first call and lives until the program ends. Callers can therefore keep
// references to rows and views of their names, and every caller sees the same rows in the same
// order. Initialization of a local static is guarded by the language, so it runs once.
const std::vector<TyMainActionRow>& MainActionTable() {
  static const std::vector<TyMainActionRow> Table = MakeTable();
  return Table;
}

// Gives the menus from left to right. The captions are the same constants that the rows carry in
// Menu, and this is what lets PlaceMainMenu find a row's menu by comparing texts. Reordering this
// list moves whole menus without any change to the table.
const std::vector<StringView>& MainMenuCaptions() {
  static const std::vector<StringView> Captions{mFile, mEdit,    mFind, mView,  mXML,    mRefactor,    mSchema,
                                                mXSLT, mProject, mJSON, mTools, mWindow, mPreferences, mHelp};
  return Captions;
}

// The names have to match row names in the table, and "-" stands for a separator as it does there.
// Edit_CopyPath and Edit_CopyURL have no Menu in their rows, so PlaceMainMenu does not show them
// and this list is where they are offered.
const std::vector<StringView>& TabsPopupMenuActionNames() {
  static const std::vector<StringView> Names{
      u"File_Reload", u"-",          u"File_Save",     u"File_SaveToServer", u"File_SaveAs", u"File_SaveAll",
      u"-",           u"File_Close", u"File_CloseAll", u"File_CloseOthers",  u"-",           u"Edit_CopyPath",
      u"Edit_CopyURL"};
  return Names;
}

// Lists names and not actions, so it can be read before Build has run. A row that is renamed in
// the table must be renamed here too, since an unknown name finds no action.
// XML_PreviewInDefaultBrowser has no Menu in its row and therefore does not appear in the main
// menu.
const std::vector<StringView>& EditorPopupMenuActionNames() {
  static const std::vector<StringView> Names{u"Edit_Cut",
                                             u"Edit_Copy",
                                             u"Edit_Paste",
                                             u"-",
                                             u"XML_GoToBeginOfElement",
                                             u"XML_GoToEndOfElement",
                                             u"XML_SelectElement",
                                             u"-",
                                             u"Refactor_CommentSelection",
                                             u"Refactor_UncommentSelection",
                                             u"-",
                                             u"Refactor_SurroundWithElementTags",
                                             u"Refactor_RemoveElementTags",
                                             u"-",
                                             u"Refactor_RemoveAttributes",
                                             u"Refactor_RemoveAttribute",
                                             u"-",
                                             u"Refactor_JoinElements",
                                             u"Refactor_SplitElement",
                                             u"-",
                                             u"Refactor_CopyTextInSelection",
                                             u"Refactor_DeleteTextInSelection",
                                             u"Refactor_LowercaseTextInSelection",
                                             u"Refactor_UppercaseTextInSelection",
                                             u"-",
                                             u"XML_CopyXPath",
                                             u"-",
                                             u"Find_GoToDefinition",
                                             u"-",
                                             u"XML_PreviewInDefaultBrowser"};
  return Names;
}

// The positions carry meaning as well as the order: PlaceToolbar gives the buttons at 0, 12 and 13
// a drop-down, which are File_NewFile, XML_Validate and XSLT_RunXSLTTransformation. Inserting or
// removing a button before one of them requires the same shift in PlaceToolbar.
const std::vector<StringView>& MainToolbarActions() {
  static const std::vector<StringView> Buttons{u"File_NewFile",
                                               u"File_Open",
                                               u"File_Save",
                                               u"File_SaveAll",
                                               u"File_Print",
                                               u"Edit_Undo",
                                               u"Edit_Redo",
                                               u"Edit_Cut",
                                               u"Edit_Copy",
                                               u"Edit_Paste",
                                               u"Find_FindText",
                                               u"Find_ReplaceText",
                                               u"XML_Validate",
                                               u"XSLT_RunXSLTTransformation",
                                               u"XSLT_SetupTransformation",
                                               u"XML_Format",
                                               u"Schema_LearnXMLStructure",
                                               u"Options_ToggleWhitespace",
                                               u"Options_ToggleTextWrap"};
  return Buttons;
}

// A name's position is its image index, so entries may not be inserted or removed in the middle:
// every later icon would move. For example, a file type with image index 3 is at 29 + 3 = 32,
// which is FileXML. The list has 38 entries, and its last index is 37.
const std::vector<StringView>& MainActionImageNames() {
  // 20 … 28 are unused; 29 + a file type's image index is that file type's
  // icon (DTD, HTML, text, XML, XML Schema, XSLT, Relax NG, Schematron,
  // Relax NG compact).
  static const std::vector<StringView> Names{u"NewFile",
                                             u"Open",
                                             u"Save",
                                             u"SaveAll",
                                             u"Print",
                                             u"Undo",
                                             u"Redo",
                                             u"Cut",
                                             u"Copy",
                                             u"Paste",
                                             u"FindText",
                                             u"ReplaceText",
                                             u"Validate",
                                             u"Transform",
                                             u"CheckMark",
                                             u"SetupTransformation",
                                             u"Format",
                                             u"LearnXMLStructure",
                                             u"Whitespace",
                                             u"TextWrap",
                                             u"",
                                             u"",
                                             u"",
                                             u"",
                                             u"",
                                             u"",
                                             u"",
                                             u"",
                                             u"",
                                             u"FileDTD",
                                             u"FileHTML",
                                             u"FileText",
                                             u"FileXML",
                                             u"FileXMLSchema",
                                             u"FileXSLT",
                                             u"FileRelaxNG",
                                             u"FileSchematron",
                                             u"FileRelaxNGCompact"};
  return Names;
}

// Derives the category from the part of the name before the first underscore, so a new action gets
// its category from its name alone.
String MainActionCategory(StringView Name) {
  // "File_SaveAs" gives "File" and "XML_FormatAll" gives "XML". For a name without an underscore,
  // find returns npos and substr then takes the whole name, so that name becomes its own category.
  const StringView Prefix = Name.substr(0, Name.find(u'_'));
  // The one prefix that differs from the title of its menu: names such as Options_FontsDialog
  // belong to the Preferences menu and are listed under that word.
  if (Prefix == u"Options") return u"Preferences";
  return String(Prefix);
}

// Creates the actions and hands them over to the manager. The handlers capture this object's
// address, so it must stay where it is and outlive the actions. The manager is kept as a plain
// pointer for later lookups and must stay alive for as long as Action is called.
void TyMainActions::Build(TActionManagerW& Manager) {
  // The first call wins. A later one returns at once, even with a different manager, which
  // prevents a second set of actions with the same names.
  if (_Manager) return;
  _Manager = &Manager;
  UseMenuStyle(Manager);
  for (const TyMainActionRow& Row : MainActionTable()) {
    // Separators exist only for the menu layout. Without this check each of them would become an
    // action named "-", and a lookup by that name would start to succeed.
    if (Row.Name == u"-") continue;
    auto Action = std::make_unique<TActionW>();
    // The name is what Action searches for later, so it has to be set before the action is handed
    // over and must be unique among the rows.
    Action->Name = String(Row.Name);
    Action->SetCategory(MainActionCategory(Row.Name));
    Action->SetCaption(LoadResText(Row.Caption));
    // An empty hint is not set at all, so a row without one keeps whatever a new action starts
    // with.
    if (!Row.Hint.empty()) Action->SetHint(LoadResText(Row.Hint));
    Action->SetShortCut(Row.ShortCut);
    Action->SetImageIndex(Row.ImageIndex);
    Action->SetChecked(Row.Checked);
    // Placeholder rows have no handlers. They still become actions, so that a menu item can be
    // tied to them and found by name, but the event stays unset. Where a handler exists it is
    // copied into the closure, which then does not depend on the row.
    if (Row.Execute)
      Action->OnExecute = [this, Execute = Row.Execute](TBasicAction* Sender) { Execute(*this, Sender); };
    // The update event delivers a general action while the row's handler expects a TCustomAction.
    if (Row.Update)
      Action->OnUpdate = [this, Update = Row.Update](TBasicAction* Sender) {
        // A sender of another class is ignored. The handler works on the sender that is passed in,
        // not on the action created here, which lets it serve another action that uses the same
        // event.
        if (auto* Own = dynamic_cast<TCustomAction*>(Sender)) Update(*this, Own);
      };
    // Ownership passes to the manager, and the local pointer is empty afterwards. All properties
    // are therefore set before this line.
    Manager.AddAction(std::move(Action));
  }
}

// Gives null in three cases: before Build, for a name the manager does not know, and for an action
// that is not a TActionW. The placement methods depend on this, so calling them before Build would
// yield items without actions.
TActionW* TyMainActions::Action(StringView Name) const {
  return _Manager ? dynamic_cast<TActionW*>(_Manager->FindAction(Name)) : nullptr;
}

// Works in two passes: first all the top-level menus in their fixed order, then the rows of the
// table, each added to the end of its menu or submenu. It does not look for items already present,
// so a second call on the same bar would add everything again.
void TyMainActions::PlaceMainMenu(TActionClientItem& Items) {
  // Both lists map a text to the item made for it. The items are held by plain pointers while
  // others are still being added, so they have to keep their addresses during that time.
  std::vector<std::pair<StringView, TActionClientItem*>> Menus, Placeholders;
  for (StringView Caption : MainMenuCaptions()) {
    TActionClientItem* Menu = Items.Add();
    Menu->SetCaption(LoadResText(Caption));
    // The key is the raw caption and not the loaded one. The rows name their menu by the raw text
    // as well, so the match works whatever text LoadResText returns for the title.
    Menus.emplace_back(Caption, Menu);
  }
  // A linear search that returns the first match, or null when there is none. Both lists are short
  // and are used only while the menu is built.
  const auto Find = [](const auto& List, StringView Key) -> TActionClientItem* {
    for (const auto& [Name, Item] : List)
      if (Name == Key) return Item;
    return nullptr;
  };
  // A single pass is enough because a parent's row comes before those of its children:
  // Edit_FoldingPlaceholder is placed and remembered before Edit_Fold asks for it.
  for (const TyMainActionRow& Row : MainActionTable()) {
    // The bookmarks submenu is made whole when the window shows (its
    // numbered entries, then Clear All Bookmarks).
    if (Row.Menu.empty() || Row.Parent == BookmarksPlaceholder) continue;
    // A row with a Parent goes into that item's submenu, and its Menu is then not used for the
    // search. Edit_Fold, for instance, carries mEdit but lands under Edit_FoldingPlaceholder.
    TActionClientItem* Parent = Row.Parent.empty() ? Find(Menus, Row.Menu) : Find(Placeholders, Row.Parent);
    // A menu missing from MainMenuCaptions, or a parent whose row comes later, ends here: the row
    // is left out of the menu without any message, although its action still exists and its
    // shortcut is set.
    if (Parent == nullptr) continue;
    TActionClientItem* Item = Parent->Add();
    if (Row.Name == u"-") {
      // The loop continues before the item is remembered, so a separator can never be found as a
      // parent.
      Item->SetCaption(u"-");
      continue;
    }
    // The item shares the action with the toolbar, so enabled state, image and execution are
    // handled in one place for both.
    Item->SetAction(Action(Row.Name));
    // Replaces the caption for this menu item only, which lets the access key differ from the
    // action's own caption: File_Reload is "R&eload" as an action and "Re&load" in the File menu.
    // It comes after SetAction so that it is the last caption given to the item.
    if (!Row.MenuCaption.empty()) Item->SetCaption(LoadResText(Row.MenuCaption));
    // Every placed item is remembered, not only the placeholders, so any command row could serve
    // as a parent for rows that follow it.
    Placeholders.emplace_back(Row.Name, Item);
  }
}

// Adds one button per name in the order of MainToolbarActions. Like the menu it needs Build to
// have run, and it appends without checking for buttons that are already there.
void TyMainActions::PlaceToolbar(TActionClientItem& Items) {
  const auto& Buttons = MainToolbarActions();
  for (size_t I = 0; I < Buttons.size(); ++I) {
    TActionClientItem* Item = Items.Add();
    // An unknown name would give the button a null action; nothing is skipped here, so the
    // positions tested below stay in step with the list.
    Item->SetAction(Action(Buttons[I]));
    // The buttons show their image alone (the hint names them); the two
    // processor buttons' captions are the processors' names, set by their
    // updates.
    Item->SetOwnCaption(u"");
    // The New File button and the two processor buttons are drop-downs:
    // their sub-items are made at run time in place of this one.
    if (I == 0 || I == 12 || I == 13) Item->Add()->SetCaption(DropDownPlaceholderCaption);
  }
}

// Adds the extra keys of each row to its action. They are kept apart from Build, which sets the
// main shortcut only, so Build must have run before this has any effect.
void TyMainActions::AddSecondaryShortCuts() {
  for (const TyMainActionRow& Row : MainActionTable()) {
    TActionW* Own = Action(Row.Name);
    // Separator rows end here, since no action has their name. The same happens to every row when
    // Build has not run yet.
    if (Own == nullptr) continue;
    // A zero entry is no key and is skipped. A key the action already reports through HasShortCut
    // is not added a second time. File_Close, for example, has Ctrl+W as its main shortcut and
    // receives Ctrl+F4 here.
    for (const TShortCut Key : Row.Secondary)
      if (Key != 0 && !Own->HasShortCut(Key)) Own->SecondaryShortCuts.push_back(Key);
  }
}

// One handler for all the entries of the recent-projects list: which project is meant is read from
// the caption of the entry that was clicked.
void TyMainActions::OpenRecentProjectExecute(TBasicAction* Sender) {
  const auto* Entry = dynamic_cast<TCustomAction*>(Sender);
  const Ref<IxFiles> Files = FilesInstance();
  // Both conditions are checked before the caption is used. A sender of another class or a missing
  // files object makes the click do nothing.
  if (Entry == nullptr || !Files) return;
  // The caption is the project's path or URL; one that is neither opens
  // nothing.
  const String URL = PathOrURLToURL(Entry->Caption());
  // An empty result means that the caption could not be turned into a URL, so no CyURL is made
  // from it and OpenProject is not called.
  if (URL.empty()) return;
  Files->OpenProject(New<CyURL>(URL));
}

// The entries are enabled without testing whether the project can still be reached; that shows
// only when one is opened.
void TyMainActions::OpenRecentProjectUpdate(TCustomAction* Action) { Action->SetEnabled(true); }

// Empties the list of recent projects between Enter and Leave, which have to stay paired on every
// way out of the function.
void TyMainActions::OpenRecentProjectClearItemsExecute(TBasicAction*) {
  const Ref<IyProjects> Projects = GetProjects();
  // Stands before the try block on purpose: if Enter itself throws, there is nothing to undo, and
  // Leave must not be called.
  Projects->Enter();
  try {
    Projects->Clear();
  } catch (...) {
    // The failure path. Leave runs first and the same exception then goes on to the caller, so an
    // error in Clear is neither swallowed nor able to leave the list entered.
    Projects->Leave();
    throw;
  }
  // The normal path. It lies outside the try block, so an exception from this Leave does not lead
  // to a second call of it in the handler above.
  Projects->Leave();
}

// The entry stays enabled for an empty list too; the click then simply clears a list that has
// nothing in it.
void TyMainActions::OpenRecentProjectClearItemsUpdate(TCustomAction* Action) { Action->SetEnabled(true); }
