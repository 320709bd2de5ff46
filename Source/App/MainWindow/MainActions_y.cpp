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
constexpr TShortCut F(Integer N) { return static_cast<TShortCut>(VK_F1 + N - 1); }

constexpr StringView mFile = u"&File", mEdit = u"&Edit", mFind = u"F&ind", mView = u"&View", mXML = u"&XML",
                     mRefactor = u"&Refactor", mSchema = u"S&chema", mXSLT = u"XS&LT", mProject = u"&Project",
                     mJSON = u"&JSON", mTools = u"&Tools", mWindow = u"&Window", mPreferences = u"Prefere&nces",
                     mHelp = u"&Help";

constexpr StringView BookmarksPlaceholder = u"Find_BookmarksPlaceholder";
// The caption of the one sub-item a drop-down button is made with.
constexpr StringView DropDownPlaceholderCaption = u"[PLACEHOLDER]";

// Handlers over the application command object and its active document:
// the command, and the query that enables it.
template <auto Command>
void OnFiles(TyMainActions&, TBasicAction*) {
  if (const Ref<IxFiles> Files = FilesInstance()) std::invoke(Command, *Files);
}
template <auto Query>
void IfFiles(TyMainActions&, TCustomAction* Action) {
  const Ref<IxFiles> Files = FilesInstance();
  Action->SetEnabled(Files && std::invoke(Query, *Files));
}
// The active document: the null document when none is open, whose
// commands raise CyNoDocumentException.
Ref<IxFile> ActiveFile() {
  const Ref<IxFiles> Files = FilesInstance();
  return Files ? Files->getActive() : FileNil();
}
template <auto Command>
void OnFile(TyMainActions&, TBasicAction*) {
  if (!FilesInstance()) return;
  const Ref<IxFile> Active = ActiveFile();
  std::invoke(Command, *Active);
}
template <auto Query>
void IfFile(TyMainActions&, TCustomAction* Action) {
  const Ref<IxFiles> Files = FilesInstance();
  Action->SetEnabled(Files && std::invoke(Query, *Files->getActive()));
}
void Always(TyMainActions&, TCustomAction* Action) { Action->SetEnabled(true); }

// The bookmark number the calling action carries.
Integer TagOf(TBasicAction* Sender) {
  const auto* Action = dynamic_cast<TCustomAction*>(Sender);
  return Action ? static_cast<Integer>(Action->Tag) : 0;
}

template <TyFoldingOperation Operation, TyFoldingSelection Selection>
void OnFold(TyMainActions&, TBasicAction*) {
  if (!FilesInstance()) return;
  ActiveFile()->ExecuteFoldingService(Operation, Selection);
}
template <TyFoldingOperation Operation, TyFoldingSelection Selection>
void IfFold(TyMainActions&, TCustomAction* Action) {
  Action->SetEnabled(FilesInstance() && ActiveFile()->CanExecuteFoldingService(Operation, Selection));
}

// The View menu's tool windows.
template <const StringView* WindowGUID>
void ShowWindow(TyMainActions& M, TBasicAction*) {
  M.Host().ShowToolWindow(MakeWindowID(*WindowGUID), true);
}
constexpr StringView FilesID = FilesWindowGUID, ArchiveID = ArchiveWindowGUID, AttributesID = AttributesWindowGUID,
                     EntitiesID = EntitiesWindowGUID, ModelID = ModelWindowGUID, OutlineID = OutlineWindowGUID,
                     XPathID = XPathWindowGUID, ErrorsID = ErrorsWindowGUID, SnippetsID = SnippetsWindowGUID;

// The Output window shown, the focus goes back to the editors' active tab
// control when the window did not come up.
void ShowOutput(TyMainActions& M, TBasicAction*) {
  const Ref<IyWindowManagerWindowID> ID = MakeWindowID(OutputWindowGUID);
  M.Host().ShowToolWindow(ID, true);
  if (M.Host().IsToolWindowVisible(ID)) return;
  if (IyKOLVO* Groups = M.Host().getEditorGroups())
    if (TPageControlW* Tabs = Groups->getActivePageControl(); Tabs && Tabs->HandleAllocated()) Tabs->SetFocus();
}

// State actions: the check mark while the state holds.
void MarkIf(TCustomAction* Action, bool State) { Action->SetImageIndex(State ? imgCheckMark : imgNone); }
template <auto Query, auto State>
void IfFilesMarked(TyMainActions& M, TCustomAction* Action) {
  IfFiles<Query>(M, Action);
  const Ref<IxFiles> Files = FilesInstance();
  MarkIf(Action, Files && std::invoke(State, *Files));
}
template <Integer Count>
void ShowEditors(TyMainActions& M, TBasicAction*) {
  if (IyKOLVO* Groups = M.Host().getEditorGroups()) Groups->ChangeVisibleFileGroups(Count);
}
template <Integer Count>
void IfEditors(TyMainActions& M, TCustomAction* Action) {
  Action->SetEnabled(true);
  IyKOLVO* Groups = M.Host().getEditorGroups();
  MarkIf(Action, Groups && Groups->getVisibleFileGroupCount() == Count);
}

// Tabs and history of the active editor group.
TPageControlW* ActiveTabs(TyMainActions& M) {
  IyKOLVO* Groups = M.Host().getEditorGroups();
  return Groups ? Groups->getActivePageControl() : nullptr;
}
template <bool Next>
void SelectTab(TyMainActions& M, TBasicAction*) {
  if (TPageControlW* Tabs = ActiveTabs(M)) Next ? Tabs->SelectNextVisiblePage(true) : Tabs->SelectPrevVisiblePage(true);
}
template <bool Next>
void IfTab(TyMainActions& M, TCustomAction* Action) {
  IyKOLVO* Groups = M.Host().getEditorGroups();
  TPageControlW* Tabs = ActiveTabs(M);
  Action->SetEnabled(Groups && Groups->getActiveEditorToolWindow() && Tabs &&
                     Tabs->getIsFocusedControlOrAncestorOfFocusedControl() &&
                     (Next ? Tabs->CanSelectNextVisiblePage(true) : Tabs->CanSelectPrevVisiblePage(true)));
}
template <bool Forward>
void GoInTime(TyMainActions& M, TBasicAction*) {
  if (TPageControlW* Tabs = ActiveTabs(M)) Forward ? Tabs->SelectNextPageInHistory() : Tabs->SelectPrevPageInHistory();
}
template <bool Forward>
void IfInTime(TyMainActions& M, TCustomAction* Action) {
  TPageControlW* Tabs = ActiveTabs(M);
  Action->SetEnabled(Tabs && (Forward ? Tabs->CanSelectNextPageInHistory() : Tabs->CanSelectPrevPageInHistory()));
}

// The toolbar toggles of the editors' text options: one member flipped,
// the others kept; checked while it is in the set.
template <TxTextOption Option>
void Toggle(TyMainActions&, TBasicAction*) {
  if (const Ref<IxFiles> Files = FilesInstance())
    Files->setTextOptions(Files->getTextOptions() ^ static_cast<TxTextOptions>(1u << static_cast<unsigned>(Option)));
}
template <TxTextOption Option>
void IfToggled(TyMainActions&, TCustomAction* Action) {
  const Ref<IxFiles> Files = FilesInstance();
  Action->SetChecked(Files && (Files->getTextOptions() & (1u << static_cast<unsigned>(Option))) != 0);
}

// Help: the topic of a hint F1 was pressed over (recently) in the browser,
// else the help contents.
void OpenHelp(TyMainActions&, TBasicAction*) {
  Ref<IyURL> Topic;
  if (GetRecentHintHelpTopic(Topic)) {
    if (Topic)
      if (const Ref<IyWebBrowser> Browser = GetWebBrowsers()->getDefaultWebBrowser()) Browser->OpenNewTab(Topic, true);
    return;
  }
  if (const Ref<IxFiles> Files = FilesInstance()) Files->ShowHelpContents();
}

std::vector<TyMainActionRow> MakeTable() {
  using M = TyMainActions;
  using IxF = IxFile;
  using IxFs = IxFiles;
  const TyMainActionRow Sep{u"-"};
  auto Separator = [&Sep](StringView Menu) {
    TyMainActionRow R = Sep;
    R.Menu = Menu;
    return R;
  };
  // One row per action, laid out by hand.
  // clang-format off
  return {
      // File
      {u"File_New", mFile, u"", u"&New", u"", u"", Ctrl | 'N', {}, imgNone,
       [](M& A, TBasicAction*) {
         const Ref<IxFiles> Files = FilesInstance();
         if (!Files) return;
         const Ref<IyTemplateFile> Template = Files->getNewFileTemplate();
         String Error;
         // The command hands its failure back as text: said here, so that
         // Ctrl+N never fails without a word.
         if (Template && !Files->LoadTemplate(Template->getURL(), A.Host().getServersModel(), Error) &&
             !Error.empty())
           MessageBoxOK(Error, tmbWarning);
       },
       Always},
      {u"File_NewFile", mFile, u"", u"New &File", u"", u"New File", 0, {}, imgNewFile,
       [](M& A, TBasicAction* Sender) { A.Host().NewFileExecute(Sender); },
       [](M& A, TCustomAction* Action) {
         Action->SetEnabled(true);
         A.Host().NewFileUpdate(Action);
       }},
      {u"File_NewFromTemplates", mFile, u"", u"New from Te&mplates", u"", u"", 0, {}, imgNone,
       [](M& A, TBasicAction* Sender) { A.Host().NewFromTemplatesExecute(Sender); }, IfFiles<&IxFs::CanLoadTemplate>},
      Separator(mFile),
      {u"File_Open", mFile, u"", u"&Open...", u"", u"Open File", Ctrl | 'O', {}, imgOpen,
       OnFiles<&IxFs::LoadFromAnyPath>, IfFiles<&IxFs::CanLoadFromAnyPath>},
      {u"File_OpenFromServer", mFile, u"", u"Op&en from Server...", u"", u"", 0, {}, imgNone,
       [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->LoadFromServer(A.Host().getServersModel());
       },
       IfFiles<&IxFs::CanLoadFromServer>},
      {u"File_OpenURL", mFile, u"", u"Open &URL...", u"", u"", Ctrl | Shift | 'O', {}, imgNone,
       OnFiles<&IxFs::LoadFromAnyURL>, IfFiles<&IxFs::CanLoadFromAnyURL>},
      {u"File_Reload", mFile, u"", u"R&eload", u"Re&load", u"", F(5), {}, imgNone, OnFile<&IxF::ReloadFromURL>,
       IfFile<&IxF::CanReloadFromURL>},
      {u"File_OpenRecentPlaceholder", mFile, u"", u"Open &Recent", u"", u"Open Recent"},
      Separator(mFile),
      {u"File_Save", mFile, u"", u"&Save", u"", u"Save File", Ctrl | 'S', {}, imgSave,
       [](M&, TBasicAction*) {
         if (FilesInstance()) ActiveFile()->Save(false);
       },
       IfFile<&IxF::CanSave>},
      {u"File_SaveToServer", mFile, u"", u"Save to Ser&ver...", u"", u"", 0, {}, imgNone,
       [](M& A, TBasicAction*) {
         if (FilesInstance()) ActiveFile()->SaveToAnyURL(LoadResText(SaveFileAsCaption), A.Host().getServersModel());
       },
       IfFile<&IxF::CanSaveToAnyURL>},
      {u"File_SaveAs", mFile, u"", u"Save &As...", u"S&ave As...", u"Save File As", Ctrl | Shift | 'S', {}, imgNone,
       [](M&, TBasicAction*) {
         if (FilesInstance()) ActiveFile()->SaveToAnyPath(LoadResText(SaveFileAsCaption));
       },
       IfFile<&IxF::CanSaveToAnyPath>},
      {u"File_SaveAll", mFile, u"", u"Sa&ve All", u"Save All", u"Save All Files", 0, {}, imgSaveAll,
       OnFiles<&IxFs::SaveAll>, IfFiles<&IxFs::CanSaveAll>},
      Separator(mFile),
      // Ctrl+W (Ctrl+Shift+W) is the key a Linux desktop shows beside Close
      // (Close All); Ctrl+F4 (Ctrl+Shift+F4) stays.
      {u"File_Close", mFile, u"", u"&Close", u"", u"Close File", Ctrl | 'W', {Ctrl | F(4)}, imgNone,
       OnFile<&IxF::Close>, IfFile<&IxF::CanClose>},
      {u"File_CloseAll", mFile, u"", u"Close A&ll", u"Close All", u"Close All Files", Ctrl | Shift | 'W',
       {Ctrl | Shift | F(4)}, imgNone,
       [](M&, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->CloseAll(true, false);
       },
       IfFiles<&IxFs::CanCloseAll>},
      {u"File_CloseOthers", mFile, u"", u"Close Ot&hers", u"", u"", 0, {}, imgNone,
       [](M&, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->CloseAll(false, false);
       },
       IfFiles<&IxFs::CanCloseAllButActive>},
      Separator(mFile),
      {u"File_Print", mFile, u"", u"&Print...", u"", u"Print File", Ctrl | 'P', {}, imgPrint, OnFile<&IxF::Print>,
       IfFile<&IxF::CanPrint>},
      Separator(mFile),
      // The window manager takes Alt+F4 on Linux: Ctrl+Q quits as well.
      {u"File_Exit", mFile, u"", u"E&xit", u"", u"Exit", Alt | F(4), {Ctrl | 'Q'}, imgNone,
       [](M& A, TBasicAction*) { A.Host().CloseMainForm(); }, Always},

      // Edit
      {u"Edit_Undo", mEdit, u"", u"&Undo", u"", u"Undo", Ctrl | 'Z', {Alt | VK_BACK}, imgUndo, OnFiles<&IxFs::Undo>,
       IfFiles<&IxFs::CanUndo>},
      {u"Edit_Redo", mEdit, u"", u"&Redo", u"", u"Redo", Ctrl | 'Y', {Ctrl | Shift | 'Z'}, imgRedo,
       OnFiles<&IxFs::Redo>, IfFiles<&IxFs::CanRedo>},
      Separator(mEdit),
      {u"Edit_Cut", mEdit, u"", u"Cu&t", u"", u"Cut", Ctrl | 'X', {}, imgCut, OnFiles<&IxFs::CutToClipboard>,
       IfFiles<&IxFs::CanCutToClipboard>},
      {u"Edit_Copy", mEdit, u"", u"&Copy", u"", u"Copy", Ctrl | 'C', {Ctrl | VK_INSERT}, imgCopy,
       OnFiles<&IxFs::CopyToClipboard>, IfFiles<&IxFs::CanCopyToClipboard>},
      {u"Edit_Paste", mEdit, u"", u"&Paste", u"", u"Paste", Ctrl | 'V', {Shift | VK_INSERT}, imgPaste,
       OnFiles<&IxFs::PasteFromClipboard>, IfFiles<&IxFs::CanPasteFromClipboard>},
      Separator(mEdit),
      {u"Edit_SelectAll", mEdit, u"", u"Select &All", u"", u"Select All", Ctrl | 'A', {}, imgNone,
       [](M&, TBasicAction*) { SelectAllInFocusedControl(); },
       [](M&, TCustomAction* Action) { Action->SetEnabled(CanSelectAllInFocusedControl()); }},
      Separator(mEdit),
      {u"Edit_FoldingPlaceholder", mEdit, u"", u"Foldin&g"},
      {u"Edit_Fold", mEdit, u"Edit_FoldingPlaceholder", u"&Fold", u"", u"", Ctrl | VK_OEM_COMMA, {}, imgNone,
       OnFold<TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsCurrent>,
       IfFold<TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsCurrent>},
      {u"Edit_Unfold", mEdit, u"Edit_FoldingPlaceholder", u"&Unfold", u"", u"", Ctrl | VK_OEM_PERIOD, {}, imgNone,
       OnFold<TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsCurrent>,
       IfFold<TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsCurrent>},
      {u"Edit_FoldAll", mEdit, u"Edit_FoldingPlaceholder", u"Fold All", u"F&old All", u"", Ctrl | Shift | VK_OEM_COMMA,
       {}, imgNone, OnFold<TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsAll>,
       IfFold<TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsAll>},
      {u"Edit_UnfoldAll", mEdit, u"Edit_FoldingPlaceholder", u"Unfold All", u"U&nfold All", u"",
       Ctrl | Shift | VK_OEM_PERIOD, {}, imgNone, OnFold<TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsAll>,
       IfFold<TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsAll>},
      Separator(mEdit),
      {u"Edit_SnippetsPlaceholder", mEdit, u"", u"&Snippets"},
      {u"Edit_CopyPath", u"", u"", u"Copy Path", u"", u"", 0, {}, imgNone, OnFile<&IxF::CopyPathToClipboard>,
       IfFile<&IxF::CanCopyPathToClipboard>},
      {u"Edit_CopyURL", u"", u"", u"Copy URL", u"", u"", 0, {}, imgNone, OnFile<&IxF::CopyURLToClipboard>,
       IfFile<&IxF::CanCopyURLToClipboard>},

      // Find
      {u"Find_FindText", mFind, u"", u"&Find Text...", u"", u"Find Text", Ctrl | 'F', {}, imgFindText,
       OnFile<&IxF::FindAnyText>, IfFile<&IxF::CanFindAnyText>},
      {u"Find_ReplaceText", mFind, u"", u"&Replace Text...", u"", u"Replace Text", Ctrl | 'H', {Ctrl | 'R'},
       imgReplaceText, OnFile<&IxF::SearchAndReplaceAnyText>, IfFile<&IxF::CanSearchAndReplaceAnyText>},
      {u"Find_ReplaceTextInAll", mFind, u"", u"Replace Text in All...", u"R&eplace Text in All...", u"",
       Ctrl | Shift | 'H', {Ctrl | Shift | 'R'}, imgNone, OnFiles<&IxFs::ReplaceTextInOpenDocuments>,
       IfFiles<&IxFs::CanReplaceTextInOpenDocuments>},
      Separator(mFind),
      {u"Find_FindPrevious", mFind, u"", u"Find &Previous", u"", u"", Shift | F(3), {}, imgNone,
       OnFile<&IxF::FindPreviousText>, IfFile<&IxF::CanFindPreviousText>},
      {u"Find_FindNext", mFind, u"", u"Find &Next", u"", u"", F(3), {}, imgNone, OnFile<&IxF::FindNextText>,
       IfFile<&IxF::CanFindNextText>},
      Separator(mFind),
      {u"Find_GoToDefinition", mFind, u"", u"Go To De&finition", u"G&o To Definition", u"", F(12), {}, imgNone,
       OnFile<&IxF::FollowHyperlink>, IfFile<&IxF::CanFollowHyperlink>},
      {u"Find_GoToLine", mFind, u"", u"&Go To Line...", u"", u"Go To Line", Ctrl | 'G', {}, imgNone,
       OnFile<&IxF::GoToAnyLine>, IfFile<&IxF::CanGoToAnyLine>},
      Separator(mFind),
      {u"Find_BookmarksPlaceholder", mFind, u"", u"&Bookmarks", u"", u"Bookmarks"},
      {u"Find_CreateBookmark", u"", u"", u"Create Bookmark", u"", u"Create Bookmark", 0, {}, imgNone,
       [](M&, TBasicAction* Sender) {
         if (FilesInstance()) ActiveFile()->CreateBookmark(TagOf(Sender));
       },
       [](M&, TCustomAction* Action) {
         Action->SetEnabled(FilesInstance() && ActiveFile()->CanCreateBookmark(TagOf(Action)));
       }},
      {u"Find_GoToBookmark", u"", u"", u"GoTo Bookmark", u"", u"GoTo Bookmark", 0, {}, imgNone,
       [](M&, TBasicAction* Sender) {
         if (FilesInstance()) ActiveFile()->GoToBookmark(TagOf(Sender));
       },
       [](M&, TCustomAction* Action) {
         Action->SetEnabled(FilesInstance() && ActiveFile()->CanGoToBookmark(TagOf(Action)));
       }},
      {u"Find_ClearAllBookmarks", mFind, u"Find_BookmarksPlaceholder", u"Clear All Bookmarks", u"",
       u"Clear All Bookmarks", 0, {}, imgNone, OnFile<&IxF::ClearAllBookmarks>, IfFile<&IxF::CanClearAllBookmarks>},

      // View
      {u"View_ShowFilesView", mView, u"", u"Files", u"&Files", u"Show Files View", Ctrl | Alt | 'F', {}, imgNone,
       ShowWindow<&FilesID>, Always},
      {u"View_ShowArchiveView", mView, u"", u"Archive", u"&Archive", u"Show Archive View", Ctrl | Alt | 'A', {},
       imgNone, ShowWindow<&ArchiveID>, Always},
      Separator(mView),
      {u"View_ShowAttributesView", mView, u"", u"Attributes", u"A&ttributes", u"Show Attributes View",
       Ctrl | Alt | 'T', {}, imgNone, ShowWindow<&AttributesID>, Always},
      {u"View_ShowEntitiesView", mView, u"", u"&Entities", u"", u"Show Entities View", Ctrl | Alt | 'E', {}, imgNone,
       ShowWindow<&EntitiesID>, Always},
      {u"View_ShowModelView", mView, u"", u"Model", u"&Model", u"Show Model View", Ctrl | Alt | 'M', {}, imgNone,
       ShowWindow<&ModelID>, Always},
      {u"View_ShowOutlineView", mView, u"", u"Outline", u"&Outline", u"Show Outline View", Ctrl | Alt | 'O', {},
       imgNone, ShowWindow<&OutlineID>, Always},
      {u"View_ShowXPathView", mView, u"", u"XPath", u"&XPath", u"Show XPath View", Ctrl | Alt | 'X', {}, imgNone,
       ShowWindow<&XPathID>, Always},
      Separator(mView),
      {u"View_ShowErrorsView", mView, u"", u"Errors", u"E&rrors", u"Show Errors View", Ctrl | Alt | 'R', {}, imgNone,
       ShowWindow<&ErrorsID>, Always},
      {u"View_ShowOutputView", mView, u"", u"Output", u"O&utput", u"Show Output View", Ctrl | Alt | 'U', {}, imgNone,
       ShowOutput, Always},
      Separator(mView),
      {u"View_ShowSnippetsView", mView, u"", u"Snippets", u"&Snippets", u"Show Snippets View", Ctrl | Alt | 'S', {},
       imgNone, ShowWindow<&SnippetsID>, Always},
      Separator(mView),
      {u"View_AlwaysOnTop", mView, u"", u"Always on Top", u"A&lways on Top", u"", 0, {}, imgNone,
       OnFiles<&IxFs::ToggleAlwaysOnTop>, IfFilesMarked<&IxFs::CanToggleAlwaysOnTop, &IxFs::IsAlwaysOnTop>},
      {u"View_FullScreen", mView, u"", u"Full Screen", u"Full S&creen", u"", F(11), {}, imgNone,
       OnFiles<&IxFs::ToggleFullScreen>, IfFilesMarked<&IxFs::CanToggleFullScreen, &IxFs::IsFullScreen>},
      {u"View_ZoomPlaceholder", mView, u"", u"&Zoom"},
      {u"View_ZoomIn", mView, u"View_ZoomPlaceholder", u"Zoom &In", u"", u"", Ctrl | VK_ADD,
       {Ctrl | VK_OEM_PLUS, Ctrl | Shift | VK_OEM_PLUS}, imgNone, OnFile<&IxF::ZoomIn>, IfFile<&IxF::CanZoomIn>},
      {u"View_ZoomOut", mView, u"View_ZoomPlaceholder", u"&Zoom Out", u"", u"", Ctrl | VK_SUBTRACT,
       {Ctrl | VK_OEM_MINUS, Ctrl | Shift | VK_OEM_MINUS}, imgNone, OnFile<&IxF::ZoomOut>, IfFile<&IxF::CanZoomOut>},
      {u"View_ZoomReset", mView, u"View_ZoomPlaceholder", u"100%", u"&100%", u"", Ctrl | VK_NUMPAD0, {Ctrl | '0'},
       imgNone, OnFile<&IxF::ResetZoom>, IfFile<&IxF::CanResetZoom>},
      Separator(mView),
      {u"View_1Editor", mView, u"", u"1 Editor", u"&1 Editor", u"", Shift | Alt | '1', {}, imgNone, ShowEditors<1>,
       IfEditors<1>},
      {u"View_2Editors", mView, u"", u"2 Editors", u"&2 Editors", u"", Shift | Alt | '2', {}, imgNone,
       ShowEditors<2>, IfEditors<2>},
      {u"View_3Editors", mView, u"", u"3 Editors", u"&3 Editors", u"", Shift | Alt | '3', {}, imgNone,
       ShowEditors<3>, IfEditors<3>},

      // XML
      {u"XML_CheckWellFormedness", mXML, u"", u"Check &Well-formedness", u"", u"Check Well-formedness", F(7), {},
       imgNone, OnFiles<&IxFs::CheckWellformedness>, IfFiles<&IxFs::CanCheckWellformedness>},
      {u"XML_Validate", mXML, u"", u"&Validate", u"", u"Validate", F(8), {}, imgValidate, OnFiles<&IxFs::Validate>,
       [](M& A, TCustomAction* Action) {
         IfFiles<&IxFs::CanValidate>(A, Action);
         A.Host().ValidateUpdate(Action);
       }},
      {u"XML_ValidateAll", mXML, u"", u"Validate &All", u"", u"", Shift | F(8), {}, imgNone,
       OnFiles<&IxFs::ValidateAll>, IfFiles<&IxFs::CanValidateAll>},
      Separator(mXML),
      {u"XML_Format", mXML, u"", u"&Format", u"", u"Format File", Ctrl | 'M', {}, imgFormat,
       OnFile<&IxF::FormatDocument>, IfFile<&IxF::CanFormatDocument>},
      {u"XML_FormatAll", mXML, u"", u"Format A&ll", u"", u"", Ctrl | Shift | 'M', {}, imgNone,
       OnFiles<&IxFs::FormatAll>, IfFiles<&IxFs::CanFormatAll>},
      {u"XML_IndentSelectedLines", mXML, u"", u"&Indent Selected Lines", u"", u"Indent Selected Lines",
       Ctrl | Shift | 'I', {}, imgNone, OnFile<&IxF::SmartIndentSelectedLines>,
       IfFile<&IxF::CanSmartIndentSelectedLines>},
      Separator(mXML),
      {u"XML_GoToBeginOfElement", mXML, u"", u"Go To &Begin of Element", u"", u"Go To Begin of Element",
       Ctrl | VK_OEM_4, {}, imgNone, OnFile<&IxF::GoToBeginOfCurrentElement>,
       IfFile<&IxF::CanGoToBeginOfCurrentElement>},
      {u"XML_GoToEndOfElement", mXML, u"", u"Go To &End of Element", u"", u"Go To End of Element", Ctrl | VK_OEM_6,
       {}, imgNone, OnFile<&IxF::GoToEndOfCurrentElement>, IfFile<&IxF::CanGoToEndOfCurrentElement>},
      {u"XML_SelectElement", mXML, u"", u"&Select Element", u"", u"Select Element", Ctrl | 'E', {}, imgNone,
       OnFile<&IxF::SelectCurrentElement>, IfFile<&IxF::CanSelectCurrentElement>},
      Separator(mXML),
      {u"XML_CopyXPath", mXML, u"", u"Copy &XPath", u"", u"", Ctrl | Shift | 'X', {}, imgNone,
       OnFile<&IxF::CopyXPath>, IfFile<&IxF::CanCopyXPath>},
      {u"XML_PreviewInDefaultBrowser", u"", u"", u"Preview in Default Browser", u"", u"", F(6), {}, imgNone,
       OnFile<&IxF::PreviewInDefaultBrowser>, IfFile<&IxF::CanPreviewInDefaultBrowser>},

      // Refactor
      {u"Refactor_RenameAllElements", mRefactor, u"", u"&Rename All Elements...", u"", u"Rename All Elements", 0, {},
       imgNone, OnFile<&IxF::RenameElements>, IfFile<&IxF::CanRenameElements>},
      {u"Refactor_RenameNamespacePrefix", mRefactor, u"", u"R&ename Namespace Prefix...", u"",
       u"Rename Namespace Prefix", 0, {}, imgNone, OnFile<&IxF::RenameNamespacePrefix>,
       IfFile<&IxF::CanRenameNamespacePrefix>},
      Separator(mRefactor),
      {u"Refactor_CommentSelection", mRefactor, u"", u"&Comment Selection", u"C&omment Selection",
       u"Comment Selection", Shift | Alt | 'C', {Ctrl | VK_OEM_2}, imgNone, OnFile<&IxF::CommentSelection>,
       IfFile<&IxF::CanCommentSelection>},
      {u"Refactor_UncommentSelection", mRefactor, u"", u"&Uncomment Selection", u"Un&comment Selection",
       u"Uncomment Selection", Shift | Alt | 'U', {}, imgNone, OnFile<&IxF::UncommentSelection>,
       IfFile<&IxF::CanUncommentSelection>},
      Separator(mRefactor),
      {u"Refactor_SurroundWithElementTags", mRefactor, u"", u"&Surround with Element Tags...", u"", u"",
       Shift | Alt | 'E', {}, imgNone, OnFile<&IxF::SurroundWithElementTags>, IfFile<&IxF::CanSurroundWithElementTags>},
      {u"Refactor_RemoveElementTags", mRefactor, u"", u"Re&move Element Tags", u"", u"", Shift | Alt | 'X', {},
       imgNone, OnFile<&IxF::RemoveElementTags>, IfFile<&IxF::CanRemoveElementTags>},
      Separator(mRefactor),
      {u"Refactor_RemoveAttributes", mRefactor, u"", u"Remove Attributes", u"Remove &Attributes", u"", 0, {}, imgNone,
       OnFile<&IxF::DeleteAttributes>, IfFile<&IxF::CanDeleteAttributes>},
      {u"Refactor_RemoveAttribute", mRefactor, u"", u"Remove Attribute", u"Remo&ve Attribute", u"", Shift | Alt | 'A',
       {}, imgNone, OnFile<&IxF::DeleteAttribute>, IfFile<&IxF::CanDeleteAttribute>},
      Separator(mRefactor),
      {u"Refactor_JoinElements", mRefactor, u"", u"&Join Elements", u"", u"Join Elements", Shift | Alt | 'J', {},
       imgNone, OnFile<&IxF::JoinElements>, IfFile<&IxF::CanJoinElements>},
      {u"Refactor_SplitElement", mRefactor, u"", u"S&plit Element", u"", u"Split Element", Shift | Alt | 'S', {},
       imgNone, OnFile<&IxF::SplitElement>, IfFile<&IxF::CanSplitElement>},
      Separator(mRefactor),
      {u"Refactor_CopyTextInSelection", mRefactor, u"", u"Cop&y Text in Selection", u"", u"Copy Text in Selection", 0,
       {}, imgNone, OnFile<&IxF::CopyTextInSelection>, IfFile<&IxF::CanCopyTextInSelection>},
      {u"Refactor_DeleteTextInSelection", mRefactor, u"", u"&Delete Text in Selection", u"",
       u"Delete Text in Selection", 0, {}, imgNone, OnFile<&IxF::DeleteTextInSelection>,
       IfFile<&IxF::CanDeleteTextInSelection>},
      {u"Refactor_LowercaseTextInSelection", mRefactor, u"", u"&Lowercase Text in Selection", u"",
       u"Lowercase Text in Selection", Shift | Alt | 'L', {}, imgNone, OnFile<&IxF::LowercaseTextInSelection>,
       IfFile<&IxF::CanLowercaseTextInSelection>},
      {u"Refactor_UppercaseTextInSelection", mRefactor, u"", u"&Uppercase Text in Selection", u"",
       u"Uppercase Text in Selection", Shift | Alt | 'U', {}, imgNone, OnFile<&IxF::UppercaseTextInSelection>,
       IfFile<&IxF::CanUppercaseTextInSelection>},

      // Schema
      {u"Schema_AssociateDTDOrSchema", mSchema, u"", u"&Associate DTD or Schema...", u"", u"", 0, {}, imgNone,
       OnFile<&IxF::AssociateDTDOrSchema>, IfFile<&IxF::CanAssociateDTDOrSchema>},
      Separator(mSchema),
      {u"Schema_GenerateSampleXMLFromDTD", mSchema, u"", u"&Generate Sample XML from DTD...", u"", u"", 0, {},
       imgNone, OnFile<&IxF::GenerateSampleXMLFromDTD>, IfFile<&IxF::CanGenerateSampleXMLFromDTD>},
      {u"Schema_GenerateSampleXMLFromRelaxNGSchema", mSchema, u"", u"Generate Sample XML from Relax NG Schema...",
       u"G&enerate Sample XML from Relax NG Schema...", u"", 0, {}, imgNone,
       OnFile<&IxF::GenerateSampleXMLFromRelaxNGSchema>, IfFile<&IxF::CanGenerateSampleXMLFromRelaxNGSchema>},
      {u"Schema_GenerateSampleXMLFromXMLSchema", mSchema, u"", u"Generate Sample XML from XML Schema...",
       u"Ge&nerate Sample XML from XML Schema...", u"", 0, {}, imgNone, OnFile<&IxF::GenerateSampleXMLFromXMLSchema>,
       IfFile<&IxF::CanGenerateSampleXMLFromXMLSchema>},
      Separator(mSchema),
      {u"Schema_GenerateDTDFromSampleXML", mSchema, u"", u"Generate DTD from Sample XML...",
       u"Genera&te DTD from Sample XML...", u"", 0, {}, imgNone, OnFile<&IxF::GenerateDTD>,
       IfFile<&IxF::CanGenerateDTD>},
      {u"Schema_GenerateRelaxNGSchemaFromSampleXML", mSchema, u"", u"Generate Relax NG Schema from Sample XML...",
       u"Generate Relax NG S&chema from Sample XML...", u"", 0, {}, imgNone, OnFile<&IxF::GenerateRelaxNGSchema>,
       IfFile<&IxF::CanGenerateRelaxNGSchema>},
      {u"Schema_GenerateXMLSchemaFromSampleXML", mSchema, u"", u"Generate XML Schema from Sample XML...",
       u"Gene&rate XML Schema from Sample XML...", u"", 0, {}, imgNone, OnFile<&IxF::GenerateXMLSchema>,
       IfFile<&IxF::CanGenerateXMLSchema>},
      Separator(mSchema),
      {u"Schema_GoToDTDPlaceholder", mSchema, u"", u"Go To &DTD", u"", u"Go To DTD"},
      {u"Schema_GoToRelaxNGSchemaPlaceholder", mSchema, u"", u"Go To &Relax NG Schema", u"G&o To Relax NG Schema",
       u"Go To Relax NG Schema"},
      {u"Schema_GoToSchematronSchemaPlaceholder", mSchema, u"", u"Go To &Schematron"},
      {u"Schema_GoToXMLSchemaPlaceholder", mSchema, u"", u"Go To &XML Schema", u"", u"Go To XML Schema"},
      Separator(mSchema),
      {u"Schema_SchemaViewer", mSchema, u"", u"Schema &Viewer", u"", u"", 0, {}, imgNone,
       OnFiles<&IxFs::OpenSchemaViewerDialog>, IfFiles<&IxFs::CanOpenSchemaViewerDialog>},
      Separator(mSchema),
      {u"Schema_LearnXMLStructure", mSchema, u"", u"&Learn XML Structure", u"", u"Learn XML Structure", 0, {},
       imgLearnStructure, OnFile<&IxF::LearnXMLStructure>, IfFile<&IxF::CanLearnXMLStructure>},
      Separator(mSchema),

      // XSLT
      {u"XSLT_RunXSLTTransformation", mXSLT, u"", u"&Run XSLT Transformation", u"", u"Run XSLT Transformation", F(9),
       {}, imgTransform, OnFiles<&IxFs::XSLTransform>,
       [](M& A, TCustomAction* Action) {
         IfFiles<&IxFs::CanXSLTransform>(A, Action);
         A.Host().XSLTransformUpdate(Action);
       }},
      {u"XSLT_SetupTransformation", mXSLT, u"", u"&Setup XSLT Transformation...", u"", u"Setup XSLT Transformation",
       Ctrl | F(9), {}, imgSetupTransformation, OnFiles<&IxFs::SetupXSLTransformation>,
       IfFiles<&IxFs::CanSetupXSLTransformation>},

      // Project
      {u"Project_New", mProject, u"", u"&New Project", u"", u"", 0, {}, imgNone, OnFiles<&IxFs::NewProject>,
       IfFiles<&IxFs::CanNewProject>},
      Separator(mProject),
      {u"Project_Open", mProject, u"", u"&Open Project...", u"", u"", 0, {}, imgNone, OnFiles<&IxFs::OpenAnyProject>,
       IfFiles<&IxFs::CanOpenAnyProject>},
      {u"Project_OpenRecentProjectPlaceHolder", mProject, u"", u"Open &Recent Project"},
      Separator(mProject),
      {u"Project_SaveAs", mProject, u"", u"Sa&ve Project As...", u"", u"", 0, {}, imgNone,
       [](M&, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->SaveProjectAs();
       },
       IfFiles<&IxFs::CanSaveProjectAs>},
      Separator(mProject),
      {u"Project_Close", mProject, u"", u"&Close Project", u"", u"", 0, {}, imgNone, OnFiles<&IxFs::CloseProject>,
       IfFiles<&IxFs::CanCloseProject>},

      // JSON: the XML menu's commands under the same keys.
      {u"JSON_Validate", mJSON, u"", u"&Validate", u"", u"", F(8), {}, imgNone, OnFiles<&IxFs::Validate>,
       IfFiles<&IxFs::CanValidate>},
      {u"JSON_ValidateAll", mJSON, u"", u"Validate &All", u"", u"", Shift | F(8), {}, imgNone,
       OnFiles<&IxFs::ValidateAll>, IfFiles<&IxFs::CanValidateAll>},
      Separator(mJSON),
      {u"JSON_Format", mJSON, u"", u"&Format", u"", u"", Ctrl | 'M', {}, imgNone, OnFile<&IxF::FormatDocument>,
       IfFile<&IxF::CanFormatDocument>},
      {u"JSON_FormatAll", mJSON, u"", u"Format A&ll", u"", u"", Ctrl | Shift | 'M', {}, imgNone,
       OnFiles<&IxFs::FormatAll>, IfFiles<&IxFs::CanFormatAll>},

      // Tools
      {u"Tools_ConvertCSVToXML", mTools, u"", u"Convert &CSV to XML...", u"", u"", 0, {}, imgNone,
       [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->ConvertCSVToXML(A.Host().getServersModel());
       },
       IfFiles<&IxFs::CanConvertCSVToXML>},
      {u"Tools_ConvertExcelToXML", mTools, u"", u"Convert &Excel to XML...", u"", u"", 0, {}, imgNone,
       [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->ConvertExcelToXML(A.Host().getServersModel());
       },
       IfFiles<&IxFs::CanConvertExcelToXML>},

      // Window
      {u"Window_SelectPreviousTab", mWindow, u"", u"Select &Previous Tab", u"", u"", Ctrl | Shift | VK_TAB,
       {Ctrl | Shift | F(6)}, imgNone, SelectTab<false>, IfTab<false>},
      {u"Window_SelectNextTab", mWindow, u"", u"Select &Next Tab", u"", u"", Ctrl | VK_TAB, {Ctrl | F(6)}, imgNone,
       SelectTab<true>, IfTab<true>},
      Separator(mWindow),
      {u"Window_GoBackInTime", mWindow, u"", u"Go Back in Time", u"&Go Back in Time", u"", Alt | VK_LEFT, {}, imgNone,
       GoInTime<false>, IfInTime<false>},
      {u"Window_GoForwardInTime", mWindow, u"", u"Go Forward in Time", u"G&o Forward in Time", u"", Alt | VK_RIGHT,
       {}, imgNone, GoInTime<true>, IfInTime<true>},
      Separator(mWindow),
      {u"Window_WindowsAnchor", mWindow, u"", u"[ANCHOR]", u"[&ANCHOR]"},

      // Preferences
      {u"Options_GeneralSettingsDialog", mPreferences, u"", u"&General...", u"", u"", 0, {}, imgNone,
       OnFiles<&IxFs::OpenGeneralOptionsDialog>, IfFiles<&IxFs::CanOpenGeneralOptionsDialog>},
      {u"Options_LanguageDialog", mPreferences, u"", u"L&anguage...", u"", u"", 0, {}, imgNone,
       OnFiles<&IxFs::CustomizeLanguage>, IfFiles<&IxFs::CanCustomizeLanguage>},
      {u"Options_WorkspaceSettingsDialog", mPreferences, u"", u"&Workspace...", u"", u"", 0, {}, imgNone,
       OnFiles<&IxFs::OpenWorkspaceOptionsDialog>, IfFiles<&IxFs::CanOpenWorkspaceOptionsDialog>},
      Separator(mPreferences),
      {u"Options_ColorSchemesPlaceHolder", mPreferences, u"", u"Color &Themes", u"&Themes"},
      {u"Options_ColorsDialog", mPreferences, u"", u"&Colors...", u"", u"Colors", 0, {}, imgNone,
       OnFiles<&IxFs::CustomizeColors>, IfFiles<&IxFs::CanCustomizeColors>},
      {u"Options_FontsDialog", mPreferences, u"", u"&Font...", u"", u"Font", 0, {}, imgNone,
       OnFiles<&IxFs::CustomizeFonts>, IfFiles<&IxFs::CanCustomizeFonts>},
      Separator(mPreferences),
      {u"Options_EditorSettingsDialog", mPreferences, u"", u"&Editor...", u"E&ditor...", u"", 0, {}, imgNone,
       OnFiles<&IxFs::OpenEditorOptionsDialog>, IfFiles<&IxFs::CanOpenEditorOptionsDialog>},
      {u"Options_IndentationDialog", mPreferences, u"", u"&Indentation...", u"", u"Indentation", 0, {}, imgNone,
       OnFiles<&IxFs::CustomizeIndentation>, IfFiles<&IxFs::CanCustomizeIndentation>},
      {u"Options_XMLCompletionSettingsDialog", mPreferences, u"", u"&XML Completion...", u"", u"", 0, {}, imgNone,
       OnFiles<&IxFs::OpenXMLCompletionOptionsDialog>, IfFiles<&IxFs::CanOpenXMLCompletionOptionsDialog>},
      {u"Options_XMLFormattingOptionsDialog", mPreferences, u"", u"XML Fo&rmatting...", u"", u"", 0, {}, imgNone,
       OnFiles<&IxFs::OpenXMLFormattingOptionsDialog>, IfFiles<&IxFs::CanOpenXMLFormattingOptionsDialog>},
      Separator(mPreferences),
      {u"Options_XMLValidationOptionsDialog", mPreferences, u"", u"XML Validation...", u"XML &Validation...", u"", 0,
       {}, imgNone, OnFiles<&IxFs::OpenXMLValidationOptionsDialog>,
       IfFiles<&IxFs::CanOpenXMLValidationOptionsDialog>},
      {u"Options_XPathEvaluationOptionsDialog", mPreferences, u"", u"XPath Evaluation...", u"X&Path Evaluation...",
       u"", 0, {}, imgNone, OnFiles<&IxFs::OpenXPathEvaluationOptionsDialog>,
       IfFiles<&IxFs::CanOpenXPathEvaluationOptionsDialog>},
      {u"Options_XSLTTransformationOptionsDialog", mPreferences, u"", u"XSLT Transformation...",
       u"X&SLT Transformation...", u"", 0, {}, imgNone, OnFiles<&IxFs::OpenXSLTTransformationOptionsDialog>,
       IfFiles<&IxFs::CanOpenXSLTTransformationOptionsDialog>},
      Separator(mPreferences),
      {u"Options_FrameworksDialog", mPreferences, u"", u"&Frameworks...", u"Fra&meworks...", u"Frameworks", 0, {},
       imgNone,
       [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance())
           Files->CustomizeFrameworks(A.Host().getFrameworksModel(), A.Host().getServersModel());
       },
       IfFiles<&IxFs::CanCustomizeFrameworks>},
      {u"Options_XMLCatalogsDialog", mPreferences, u"", u"XML &Catalogs...", u"XM&L Catalogs...", u"XML Catalogs", 0,
       {}, imgNone,
       [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance())
           Files->CustomizeXMLCatalogs(A.Host().getServersModel(), A.Host().getXMLCatalogsModel());
       },
       IfFiles<&IxFs::CanCustomizeXMLCatalogs>},
      Separator(mPreferences),
      {u"Options_ServersDialog", mPreferences, u"", u"Server&s...", u"S&ervers...", u"", 0, {}, imgNone,
       [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->CustomizeServers(A.Host().getServersModel());
       },
       IfFiles<&IxFs::CanCustomizeServers>},
      {u"Options_SnippetsDialog", mPreferences, u"", u"&Snippets...", u"S&nippets...", u"", 0, {}, imgNone,
       [](M& A, TBasicAction*) {
         if (const Ref<IxFiles> Files = FilesInstance()) Files->CustomizeSnippets(A.Host().getSnippetsModel());
       },
       IfFiles<&IxFs::CanCustomizeSnippets>},
      Separator(mPreferences),
      {u"Options_KeyboardShortcutsDialog", mPreferences, u"", u"S&hortcuts...", u"Sh&ortcuts...", u"", 0, {}, imgNone,
       OnFiles<&IxFs::CustomizeShortcuts>, IfFiles<&IxFs::CanCustomizeShortcuts>},
      {u"Options_ToggleWhitespace", u"", u"", u"Show W&hitespace", u"", u"Show Whitespace", 0, {}, imgWhitespace,
       Toggle<TxTextOption::toWhitespaceVisible>, IfToggled<TxTextOption::toWhitespaceVisible>, true},
      {u"Options_ToggleTextWrap", u"", u"", u"Text &Wrap", u"", u"Text Wrap", 0, {}, imgTextWrap,
       Toggle<TxTextOption::toTextWrap>, IfToggled<TxTextOption::toTextWrap>},

      // Help
      {u"Help_OpenHelp", mHelp, u"", u"Tavrix &Help", u"", u"Contents", F(1), {}, imgNone, OpenHelp,
       IfFiles<&IxFs::CanShowHelpContents>},
      Separator(mHelp),
      {u"Help_ContactUsOnline", mHelp, u"", u"C&ontact Us (online)", u"", u"Contact Us (online)", 0, {}, imgNone,
       OnFiles<&IxFs::ShowOnlineContactUs>, IfFiles<&IxFs::CanShowOnlineContactUs>},
      {u"Help_OpenFAQOnline", mHelp, u"", u"&Frequently Asked Questions (online)", u"", u"", 0, {}, imgNone,
       OnFiles<&IxFs::ShowOnlineFAQ>, IfFiles<&IxFs::CanShowOnlineFAQ>},
      Separator(mHelp),
      {u"Help_CheckForUpdates", mHelp, u"", u"Check for &Updates", u"", u"", 0, {}, imgNone,
       [](M& A, TBasicAction*) { A.Host().CheckForUpdates(); }, Always},
      Separator(mHelp),
      {u"Help_AboutDialog", mHelp, u"", u"&About Tavrix", u"", u"About", 0, {}, imgNone, OnFiles<&IxFs::ShowAbout>,
       IfFiles<&IxFs::CanShowAbout>},
  };
  // clang-format on
}

}  // namespace

const std::vector<TyMainActionRow>& MainActionTable() {
  static const std::vector<TyMainActionRow> Table = MakeTable();
  return Table;
}

const std::vector<StringView>& MainMenuCaptions() {
  static const std::vector<StringView> Captions{mFile, mEdit,    mFind, mView,  mXML,    mRefactor,    mSchema,
                                                mXSLT, mProject, mJSON, mTools, mWindow, mPreferences, mHelp};
  return Captions;
}

const std::vector<StringView>& TabsPopupMenuActionNames() {
  static const std::vector<StringView> Names{
      u"File_Reload", u"-",          u"File_Save",     u"File_SaveToServer", u"File_SaveAs", u"File_SaveAll",
      u"-",           u"File_Close", u"File_CloseAll", u"File_CloseOthers",  u"-",           u"Edit_CopyPath",
      u"Edit_CopyURL"};
  return Names;
}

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

String MainActionCategory(StringView Name) {
  const StringView Prefix = Name.substr(0, Name.find(u'_'));
  if (Prefix == u"Options") return u"Preferences";
  return String(Prefix);
}

void TyMainActions::Build(TActionManagerW& Manager) {
  if (_Manager) return;
  _Manager = &Manager;
  UseMenuStyle(Manager);
  for (const TyMainActionRow& Row : MainActionTable()) {
    if (Row.Name == u"-") continue;
    auto Action = std::make_unique<TActionW>();
    Action->Name = String(Row.Name);
    Action->SetCategory(MainActionCategory(Row.Name));
    Action->SetCaption(LoadResText(Row.Caption));
    if (!Row.Hint.empty()) Action->SetHint(LoadResText(Row.Hint));
    Action->SetShortCut(Row.ShortCut);
    Action->SetImageIndex(Row.ImageIndex);
    Action->SetChecked(Row.Checked);
    if (Row.Execute)
      Action->OnExecute = [this, Execute = Row.Execute](TBasicAction* Sender) { Execute(*this, Sender); };
    if (Row.Update)
      Action->OnUpdate = [this, Update = Row.Update](TBasicAction* Sender) {
        if (auto* Own = dynamic_cast<TCustomAction*>(Sender)) Update(*this, Own);
      };
    Manager.AddAction(std::move(Action));
  }
}

TActionW* TyMainActions::Action(StringView Name) const {
  return _Manager ? dynamic_cast<TActionW*>(_Manager->FindAction(Name)) : nullptr;
}

void TyMainActions::PlaceMainMenu(TActionClientItem& Items) {
  std::vector<std::pair<StringView, TActionClientItem*>> Menus, Placeholders;
  for (StringView Caption : MainMenuCaptions()) {
    TActionClientItem* Menu = Items.Add();
    Menu->SetCaption(LoadResText(Caption));
    Menus.emplace_back(Caption, Menu);
  }
  const auto Find = [](const auto& List, StringView Key) -> TActionClientItem* {
    for (const auto& [Name, Item] : List)
      if (Name == Key) return Item;
    return nullptr;
  };
  for (const TyMainActionRow& Row : MainActionTable()) {
    // The bookmarks submenu is made whole when the window shows (its
    // numbered entries, then Clear All Bookmarks).
    if (Row.Menu.empty() || Row.Parent == BookmarksPlaceholder) continue;
    TActionClientItem* Parent = Row.Parent.empty() ? Find(Menus, Row.Menu) : Find(Placeholders, Row.Parent);
    if (Parent == nullptr) continue;
    TActionClientItem* Item = Parent->Add();
    if (Row.Name == u"-") {
      Item->SetCaption(u"-");
      continue;
    }
    Item->SetAction(Action(Row.Name));
    if (!Row.MenuCaption.empty()) Item->SetCaption(LoadResText(Row.MenuCaption));
    Placeholders.emplace_back(Row.Name, Item);
  }
}

void TyMainActions::PlaceToolbar(TActionClientItem& Items) {
  const auto& Buttons = MainToolbarActions();
  for (size_t I = 0; I < Buttons.size(); ++I) {
    TActionClientItem* Item = Items.Add();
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

void TyMainActions::AddSecondaryShortCuts() {
  for (const TyMainActionRow& Row : MainActionTable()) {
    TActionW* Own = Action(Row.Name);
    if (Own == nullptr) continue;
    for (const TShortCut Key : Row.Secondary)
      if (Key != 0 && !Own->HasShortCut(Key)) Own->SecondaryShortCuts.push_back(Key);
  }
}

void TyMainActions::OpenRecentProjectExecute(TBasicAction* Sender) {
  const auto* Entry = dynamic_cast<TCustomAction*>(Sender);
  const Ref<IxFiles> Files = FilesInstance();
  if (Entry == nullptr || !Files) return;
  // The caption is the project's path or URL; one that is neither opens
  // nothing.
  const String URL = PathOrURLToURL(Entry->Caption());
  if (URL.empty()) return;
  Files->OpenProject(New<CyURL>(URL));
}

void TyMainActions::OpenRecentProjectUpdate(TCustomAction* Action) { Action->SetEnabled(true); }

void TyMainActions::OpenRecentProjectClearItemsExecute(TBasicAction*) {
  const Ref<IyProjects> Projects = GetProjects();
  Projects->Enter();
  try {
    Projects->Clear();
  } catch (...) {
    Projects->Leave();
    throw;
  }
  Projects->Leave();
}

void TyMainActions::OpenRecentProjectClearItemsUpdate(TCustomAction* Action) { Action->SetEnabled(true); }
