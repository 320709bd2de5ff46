// The document's life: notifications, reload, close, services.
#include "App/Commands/File_y.h"

#include "App/Commands/Files_y.h"
#include "App/Commands/FileTexts_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/PrintDialog_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "IO/Projects_y.h"
#include "IO/URLSyntax_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "Sync/ToolHosts_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"

namespace {

// Ends a wait cursor on every path.
struct TyWaitBracket {
  TyWaitBracket() { CyWait::BeginWait(); }
  ~TyWaitBracket() { CyWait::EndWait(); }
  TyWaitBracket(const TyWaitBracket&) = delete;
  TyWaitBracket& operator=(const TyWaitBracket&) = delete;
};

// The workspace's record of the last active document.
Ref<IyStringObject> LastActiveFile() {
  return New<CyXMLDOMNodeObject>(GetSettings()->Open(u"Workspace.xml", false)->Open(LastActiveFileXPath));
}

// After a close took the keys' control with its page: the editor of the
// document that is active now. (With none left the form hands the keys to
// its own active control.)
void FocusAfterClose() {
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  TxEditor* Next = Window != nullptr ? Window->getActiveEditor() : nullptr;
  if (Next != nullptr && Next->CanFocus()) Next->SetFocus();
}

}  // namespace

bool PrintWithDialog(TxEditor& Editor) {
  TPrintDialog* Dialog = GetPrintDialog();
  Dialog->MinPage = 1;
  Dialog->MaxPage = 2147483647;
  Dialog->FromPage = 1;
  Dialog->ToPage = 1;
  Dialog->Options |= poPageNums;
  // A cancelled dialog and a missing printer are no failures of the command.
  if (!Dialog->Execute()) return true;
  if (Dialog->PrinterIndex == -1) {
    MessageBoxOK(NoDefaultPrinterMessage, tmbWarning);
    return true;
  }
  Editor.Update();
  const bool Range = Dialog->PrintRange == TyPrintRange::prPageNums;
  String Error;
  if (Editor.Print(Range ? Dialog->FromPage : -1, Range ? Dialog->ToPage : -1, Error)) return true;
  MessageBoxOK(Error, tmbWarning);
  return false;
}

// The last active document: its local path when it has one (else the path
// stays), and its URL without a password.
void TxFile::RecordLastActive() {
  const Ref<IyURL> URL = getEditor()->getURL();
  if (!URL) return;
  const Ref<IyStringObject> Record = LastActiveFile();
  String Path;
  try {
    Path = CyURLSyntax::ToPathSyntax(URL->getToStr());
  } catch (const std::exception&) {
    // A server or archive URL has no path.
    Path.clear();
  }
  if (!Path.empty()) Record->setProperties(u"path", Path);
  const String Text = WithoutPassword(URL)->getToStr();
  if (!Text.empty()) Record->setProperties(u"url", Text);
}

// Notifications

void TxFile::CheckReloadFromURLNeeded() {
  if (_Files->getIsReloading()) return;
  TxEditor* E = getEditor();
  const Ref<IxMarkupDocument> Document = E->getMarkupDocument();
  if (!Document->CheckReloadFromURLNeeded()) return;
  // The same change is reported once, whatever the answer.
  Document->ResetReloadFromURLNeeded();
  if (E->getIsDirty()) {
    if (E->CanFocus()) E->SetFocus();
    const Integer Answer =
        MessageBoxFormat(ReloadModifiedOutsideQuestion, {E->getCaptionLong(), GetApplicationInfo()->getNameWinXX()},
                         tmbWarning, tmbYes | tmbNo);
    if (Answer == IDYES) ReloadFromURLWithoutAsking();
    return;
  }
  ReloadFromURLWithoutAsking();
}

void TxFile::UpdateAfterActivation() {
  TxEditor* E = getEditor();
  // A page that its reload has just replaced has no editor left: the new
  // page's own activation records the document.
  if (E == nullptr || E->getIsUntitled()) return;
  RecordLastActive();
}

void TxFile::UpdateAfterSave() {}

void TxFile::UpdateAfterSaveAs() { RecordLastActive(); }

// Reload

bool TxFile::ReloadFromURL() {
  TxEditor* E = getEditor();
  if (E->getIsDirty() && MessageBoxFormat(ReloadQuestion, {E->getCaptionLong()}, tmbQuestion, tmbYes | tmbNo) != IDYES)
    return false;
  return ReloadFromURLWithoutAsking();
}

bool TxFile::ReloadFromURLWithoutAsking() { return Reload(nullptr); }

bool TxFile::ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>& BufferedInputStream) {
  return Reload(BufferedInputStream);
}

bool TxFile::Reload(const Ref<IyBufferedInputStream>& Stream) {
  _Files->BeginReloading();
  struct TyEnd {
    TxFiles* Files;
    ~TyEnd() { Files->EndReloading(); }
  } End{_Files};
  TPageW* OldPage = _Page;
  TPageControlW* PageControl = OldPage->getPageControl();
  String Error;
  bool Done = false;
  {
    if (PageControl->CanFocus()) PageControl->SetFocus();
    const TyWaitBracket Wait;
    TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
    const Integer At = OldPage->getPageIndex_LOCAL_()->getPRAXO();
    TxEditor* Old = getEditor();
    const String URL = Old->getURL() ? Old->getURL()->getToStr() : String();
    TyEditorPageOptions Options;
    GetPageOptions(Options);
    if (Stream) Done = Window->LoadBufferedInputStream(At, URL, Old->getURLIsReal(), Stream, Options, Error);
    else Done = Window->LoadURL(At, URL, Options, Error, nullptr);
    if (Done) {
      if (const TxFilesGUIDFiletypeEvent OnReopen = _Files->getOnReopen())
        OnReopen(_Files, Old->getGUID(), Old->getMarkupDocument()->getFiletype());
      delete OldPage;
      _Page = nullptr;
    }
  }
  if (!Done && !Error.empty()) MessageBoxOK(Error, tmbWarning);
  return Done;
}

// Close

bool TxFile::Close() {
  TxEditor* E = getEditor();
  if (E->getIsDirty()) {
    setIsActive(true);
    const Integer Answer = MessageBoxFormat(SaveChangesOnCloseQuestion, {E->getCaptionShortUSER()}, tmbQuestion,
                                            tmbYes | tmbNo | tmbCancel);
    if (Answer == IDYES) {
      if (!Save(false)) return false;
    } else if (Answer != IDNO) {
      // Cancel, Escape, a box that could not be shown: the text stays.
      return false;
    }
  }
  return CloseWithoutAsking();
}

bool TxFile::CloseWithoutAsking() {
  Ref<IyFiletype> Filetype;
  // The keys were in the closed page (or nowhere): they go on to the
  // document that becomes active; the window system gives no focus back
  // for a control that lost it with its window.
  const bool KeysInPage = FocusedControl() == nullptr || _Page->ContainsFocus();
  {
    bool Saved = false;
    _Files->BeginNoAutomaticValidation(Saved);
    const Ref<CyKOLVO> Groups = EditorGroups();
    Groups->BeginNoPaint();
    struct TyEnd {
      TxFiles* Files;
      Ref<CyKOLVO> Groups;
      bool Saved;
      ~TyEnd() {
        Groups->EndNoPaint();
        Files->EndNoAutomaticValidation(Saved);
      }
    } End{_Files, Groups, Saved};
    Filetype = getEditor()->getMarkupDocument()->getFiletype();
    // The page's removal still asks the groups' list (this object among
    // them) for its editor: the page goes first, then the reference.
    delete _Page;
    _Page = nullptr;
  }
  if (KeysInPage) FocusAfterClose();
  if (const TxFilesFiletypeEvent OnClose = _Files->getOnClose()) OnClose(_Files, Filetype);
  return true;
}

// Document services

bool TxFile::FollowHyperlink() { return getEditor()->FollowHyperlink(); }

bool TxFile::Print() { return PrintWithDialog(*getEditor()); }

bool TxFile::CopyPathToClipboard() {
  return VariantToBoolean(getEditor()->Exec(NewEditorCMD(TxEditorCommand::cmdCopyPathToClipboard)));
}

bool TxFile::CopyURLToClipboard() {
  return VariantToBoolean(getEditor()->Exec(NewEditorCMD(TxEditorCommand::cmdCopyURLToClipboard)));
}

bool TxFile::CopyXPath() {
  return getEditor()->CopyXPath(CyProcessorSelector::GetXPathPrefixDefaultNamespaceForViewing());
}

bool TxFile::FileIsSaved(StringView Format, const TyArrayOfString& Args) {
  TxEditor* E = getEditor();
  const std::vector<TyFormatArg> Values(Args.begin(), Args.end());
  const String Question = FormatText(Format, Values.data(), Values.size());
  if (E->getIsUntitled()) {
    if (MessageBoxButtons(Question, tmbQuestion, tmbYes | tmbCancel) == IDYES) Save(false);
    if (E->getIsUntitled()) return false;
  }
  if (E->getIsDirty() && MessageBoxButtons(Question, tmbQuestion, tmbYes | tmbCancel) == IDYES) Save(false);
  return !E->getIsDirty();
}

bool TxFile::PreviewInDefaultBrowser() {
  TxEditor* E = getEditor();
  if (!FileIsSaved(PreviewSaveQuestion, {E->getCaptionLong()})) return false;
  // The saved document itself: its stylesheet instruction is applied by the
  // browser, relative references resolve beside it.
  try {
    const TyWaitBracket Wait;
    IyToolsDefaultWebBrowser* Browser = ToolsDefaultWebBrowser();
    if (!Browser) throw QuillException(DefaultBrowserNotSupportedMessage);
    Browser->OpenSameTab(E->getURL(), false);
  } catch (const std::exception& Ex) {
    MessageBoxOK(ExceptionMessageW(Ex), tmbWarning);
    return false;
  }
  return true;
}
