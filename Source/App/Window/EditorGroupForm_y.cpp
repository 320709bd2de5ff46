#include "App/Window/EditorGroupForm_y.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "App/Commands/Files_y.h"
#include "App/Commands/FileTexts_y.h"
#include "App/Window/DocumentWindow_y.h"
#include "App/Window/EditorDefaults_y.h"
#include "App/Window/NamedCommands_y.h"
#include "App/Window/PreferencesCommands_y.h"
#include "App/Window/ProgramWindow_y.h"
#include "Completion/ActiveEditor_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Sync/SyncManager_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "Windows/Command_xI.h"
#include "Windows/Controls/PageControlW_y.h"
#include "Windows/MessageBoxes_y.h"
#include "Windows/Views/EditorPopupMenu_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"

namespace {

constexpr Integer EditorGroupFormLeft = 40, EditorGroupFormTop = 30;
constexpr Integer EditorGroupFormWidth = 760, EditorGroupFormHeight = 560;
constexpr WORD EditorGroupFindAgainKey = 114;  // F3

// Clears a flag when the box that set it has gone.
struct TyEditorGroupAsking {
  bool& Flag;
  explicit TyEditorGroupAsking(bool& F) : Flag(F) { Flag = true; }
  ~TyEditorGroupAsking() { Flag = false; }
};

// The editor of the active page of the active group, or nil.
TxEditor* ActiveGroupEditor() {
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  return Window != nullptr ? Window->getActiveEditor() : nullptr;
}

// The editors' context menu: it pops up on a page's editor, which is the
// active page's.
class TyGroupEditorPopupMenu final : public TxEditorPopupMenuW {
 public:
  using TxEditorPopupMenuW::TxEditorPopupMenuW;
  void Popup(Integer X, Integer Y) override {
    _Editor = ActiveGroupEditor();
    TxEditorPopupMenuW::Popup(X, Y);
  }
};

// Opens a hyperlink's target (an IyEditorHyperlinkLocation) as a page, or
// activates its open page, and puts the caret at the target's line and
// column when it names one; a target that cannot be opened says why.
void OpenHyperlinkTarget(const Ref<IxObject>& Target) {
  const Ref<IyEditorHyperlinkLocation> Location = Query<IyEditorHyperlinkLocation>(Target);
  const Ref<IxFiles> Files = FilesInstance();
  if (!Location || !Location->getURL() || !Files) return;
  String Error;
  if (!Files->OpenURL(Location->getURL()->getToStr(), Error, nullptr)) {
    if (!Error.empty()) MessageBoxOK(Error, tmbWarning);
    return;
  }
  TxEditor* Editor = Files->getActive()->getEditor();
  if (Editor == nullptr) return;
  if (Editor->CanFocus()) Editor->SetFocus();
  if (Location->getLine() >= 1)
    Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo,
                              {Int64(std::max(Location->getLinepos(), 1)), Int64(Location->getLine()), false, false}));
}

}  // namespace

bool EditorGroupFormWanted() {
  const char* Value = std::getenv(EditorGroupFormVariable);
  return Value != nullptr && std::strcmp(Value, "1") == 0;
}

TyEditorGroupForm::TyEditorGroupForm(TyNamedCommands* Commands) : TyForm(nullptr), _Commands(Commands) {
  SetBounds(EditorGroupFormLeft, EditorGroupFormTop, EditorGroupFormWidth, EditorGroupFormHeight);
  _MenuActions = std::make_unique<TActionManagerW>(nullptr);
  _EditorMenu = std::make_unique<TyGroupEditorPopupMenu>(this);
  _EditorMenu->ActionManagerW = _MenuActions.get();
  setDefaults(ReadEditorDefaults());
  EditorWindowServices().EditorMade = [this](TxEditor& Editor) { EditorMade(Editor); };
  // The first group's window, known to the registry by the group's ID, fills
  // the form; its creation registers its tab control with the groups.
  _EditorWindow = MakeManagedWindow<TyEditorToolWindow>();
  _EditorWindow->setWindowID(MakeWindowID(EditorWindow1GUID));
  // The form is no docking site: the window shows no caption of its own
  // (its pin and close buttons would act on nothing here), and its tabs sit
  // under the document, so that the text starts at the form's top left as
  // in a document window.
  _EditorWindow->SetBorderStyle(bsNoneForm);
  _EditorWindow->PageControlW->setTabPosition(tpBottom);
  _EditorWindow->SetParent(this);
  _EditorWindow->SetAlign(alClient);
  _EditorWindow->Show();
  // The window's title follows the active document.
  EditorWindowServices().SetTitle = [this](StringView Title) { SetCaption(String(Title)); };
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
  _Idle = std::make_unique<TActionManager>(this);
  auto Update = std::make_unique<TAction>();
  Update->OnUpdate = [this](TBasicAction*) {
    if (_EditorWindow && !_Closed) _EditorWindow->UpdateActions();
  };
  _Idle->AddAction(std::move(Update));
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
                          }});
}

TyEditorGroupForm::~TyEditorGroupForm() noexcept {
  SetProgramWindowAccess({});
  NotifyProgramWindow(TyProgramWindowEvent::Closed);
  _Idle.reset();
  SyncManagerInstance()->setActiveDocumentLookup(nullptr);
  SetActiveEditorLookup({});
  EditorWindowServices().SetTitle = nullptr;
  EditorWindowServices().EditorMade = nullptr;
  _EditorWindow.reset();
  _EditorMenu.reset();
  _MenuActions.reset();
}

void TyEditorGroupForm::setDefaults(const TyEditorDefaults& Defaults) {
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

void TyEditorGroupForm::EditorMade(TxEditor& Editor) {
  ApplyEditorDefaults(Editor, _Defaults);
  WireEditorInput(Editor);
  TxEditor* E = &Editor;
  Editor.InputHooks.ReadOnlyRefused = [this, E] {
    // Keys typed while the box is up reach the box; one that still arrives
    // meanwhile is the same refusal.
    if (_Refusing) return;
    const TyEditorGroupAsking Asking(_Refusing);
    MessageBoxFormatOK(LoadResString(ReadOnlyRefusedMessage), {E->getCaptionShortUSER()}, tmbWarning);
  };
  Editor.OnOpenHyperlink = [](TxEditor*, const Ref<IxObject>& Target, bool) { OpenHyperlinkTarget(Target); };
  Editor.SetPopupMenu(_EditorMenu.get());
}

bool TyEditorGroupForm::CommandKey(WORD Key, TShiftState Shift) {
  if (_Commands != nullptr && _Commands->CommandKey(Key, Shift)) return true;
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return false;
  if (Key == 'O' && Shift == ssCtrl) {
    if (Files->CanLoadFromAnyPath()) Files->LoadFromAnyPath();
    return true;
  }
  if (Key == 'O' && Shift == (ssCtrl | ssShift)) {
    if (Files->CanLoadFromAnyURL()) Files->LoadFromAnyURL();
    return true;
  }
  const Ref<IxFile> File = Files->getActive();
  // The commands of a document ask first; one that cannot run now takes the
  // key all the same, so that the editor does not see it either.
  if (Key == 'S' && Shift == ssCtrl) {
    if (File->CanSave()) File->Save(false);
  } else if (Key == 'S' && Shift == (ssCtrl | ssShift)) {
    if (File->CanSaveToAnyPath()) File->SaveToAnyPath(SaveFileAsCaption);
  } else if (Key == 'F' && Shift == ssCtrl) {
    if (File->CanFindAnyText()) File->FindAnyText();
  } else if (Key == 'H' && Shift == ssCtrl) {
    if (File->CanSearchAndReplaceAnyText()) File->SearchAndReplaceAnyText();
  } else if (Key == 'H' && Shift == (ssCtrl | ssShift)) {
    if (Files->CanReplaceTextInOpenDocuments()) Files->ReplaceTextInOpenDocuments();
  } else if (Key == EditorGroupFindAgainKey && Shift == 0) {
    if (File->CanFindNextText()) File->FindNextText();
  } else if (Key == EditorGroupFindAgainKey && Shift == ssShift) {
    if (File->CanFindPreviousText()) File->FindPreviousText();
  } else if (Key == 'G' && Shift == ssCtrl) {
    if (File->CanGoToAnyLine()) File->GoToAnyLine();
  } else {
    return false;
  }
  return true;
}

bool TyEditorGroupForm::CloseQuery() {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return true;
  // Every modified document is asked about; a Cancel, or a save that failed
  // (its error shown), keeps them all open.
  if (!Files->SaveAllWithAsking(true)) return false;
  return Files->CloseAllWithoutAsking(true, true);
}

void TyEditorGroupForm::WndProc(TMessage& Message) {
  // Keys reach only the active window: the user works in this instance.
  if (Message.Msg == CM_CHILDKEY) NotifyProgramWindow(TyProgramWindowEvent::Activated);
  if (Message.Msg == CM_CHILDKEY && CommandKey(static_cast<WORD>(Message.WParam), KeyboardStateToShiftState())) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg != WM_CLOSE) {
    TyForm::WndProc(Message);
    return;
  }
  // A second close while the questions are open is the same request.
  if (_Asking || _Closed) return;
  bool MayClose = false;
  {
    const TyEditorGroupAsking Asking(_Asking);
    MayClose = CloseQuery();
  }
  if (!MayClose) return;
  Close();
  _Closed = true;
}

namespace {

// Runs Command on the active document when it can run now.
void OnActive(bool (IxFile::*Can)(), const std::function<void(IxFile&)>& Command) {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  const Ref<IxFile> File = Files->getActive();
  if (((*File).*Can)()) Command(*File);
}

// The open documents' editors of the application command object.
TyCommandEditors FilesEditors() {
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

}  // namespace

void AddEditorGroupFormKeys(TyNamedCommands& Commands) {
  Commands.AddListed(u"&Save", u"Save", ShortCut('S', ssCtrl),
                     [] { OnActive(&IxFile::CanSave, [](IxFile& F) { F.Save(false); }); });
  Commands.AddListed(u"&Find...", u"Find Text", ShortCut('F', ssCtrl),
                     [] { OnActive(&IxFile::CanFindAnyText, [](IxFile& F) { F.FindAnyText(); }); });
  Commands.AddListed(u"Find &Next", u"Find Next", ShortCut(EditorGroupFindAgainKey, 0),
                     [] { OnActive(&IxFile::CanFindNextText, [](IxFile& F) { F.FindNextText(); }); });
  Commands.AddListed(u"Find &Previous", u"Find Previous", ShortCut(EditorGroupFindAgainKey, ssShift),
                     [] { OnActive(&IxFile::CanFindPreviousText, [](IxFile& F) { F.FindPreviousText(); }); });
  Commands.AddListed(u"&Replace...", u"Replace Text", ShortCut('H', ssCtrl), [] {
    OnActive(&IxFile::CanSearchAndReplaceAnyText, [](IxFile& F) { F.SearchAndReplaceAnyText(); });
  });
  Commands.AddListed(u"Replace in &All Open Documents...", u"Replace Text in All Open Documents",
                     ShortCut('H', ssCtrl | ssShift), [] {
                       const Ref<IxFiles> Files = FilesInstance();
                       if (Files && Files->CanReplaceTextInOpenDocuments()) Files->ReplaceTextInOpenDocuments();
                     });
  Commands.AddListed(u"&Go To Line...", u"Go To Line", ShortCut('G', ssCtrl),
                     [] { OnActive(&IxFile::CanGoToAnyLine, [](IxFile& F) { F.GoToAnyLine(); }); });
  Commands.AddListed(u"&Open...", u"Open File", ShortCut('O', ssCtrl), [] {
    const Ref<IxFiles> Files = FilesInstance();
    if (Files && Files->CanLoadFromAnyPath()) Files->LoadFromAnyPath();
  });
  Commands.AddListed(u"Open &URL...", u"Open URL", ShortCut('O', ssCtrl | ssShift), [] {
    const Ref<IxFiles> Files = FilesInstance();
    if (Files && Files->CanLoadFromAnyURL()) Files->LoadFromAnyURL();
  });
  Commands.AddListed(u"Save &As...", u"Save As", ShortCut('S', ssCtrl | ssShift), [] {
    OnActive(&IxFile::CanSaveToAnyPath, [](IxFile& F) { F.SaveToAnyPath(SaveFileAsCaption); });
  });
}

int RunEditorGroupForm(const std::vector<Ref<IyURL>>& URLs, bool Embedding) {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return 1;
  TyNamedCommands Table;
  AddProgramCommands(Table);
  AddEditorGroupFormKeys(Table);
  auto Form = std::make_unique<TyEditorGroupForm>(&Table);
  TyCommandEditors Editors = FilesEditors();
  Editors.SetDefaults = [&Form](const TyEditorDefaults& Defaults) { Form->setDefaults(Defaults); };
  TyPreferencesCommands Preferences(Table, Editors);
  // The preferences are the command object's here (its options are the
  // pages' options); the form keeps the confirmed defaults for its new
  // editors.
  AddPreferencesCommands(Table, [&Form] { Form->setDefaults(ReadEditorDefaults()); });
  // The XPath tool window's Settings opens the preferences dialog here.
  SetXPathSettingsDialogHook([] {
    if (const Ref<IxFiles> F = FilesInstance()) F->OpenXPathEvaluationOptionsDialog();
  });
  // The keys go to the active document again after a command by name.
  Table.AfterRunning = [] {
    if (const Ref<IxFiles> F = FilesInstance(); F && F->getCount() > 0)
      if (TxEditor* E = F->getActive()->getEditor(); E != nullptr && E->CanFocus()) E->SetFocus();
  };
  // Started for another program, the window stays hidden until that
  // program shows it.
  if (!Embedding) {
    Form->Show();
    NotifyProgramWindow(TyProgramWindowEvent::Shown);
  }
  TyArrayOfString Texts;
  for (const Ref<IyURL>& URL : URLs) Texts.push_back(URL->getToStr());
  // Each file that cannot be opened has shown its warning.
  const bool Opened = Embedding || (Files->OpenURLs(Texts) && Files->getCount() > 0);
  if (Opened) RunLoopUntil([&Form] { return Form->getClosed(); });
  SetXPathSettingsDialogHook(nullptr);
  Form.reset();
  // Routines queued by the closed pages run before the GUI stops; the
  // dialogs go before the GUI application.
  ProcessMessages();
  ReleaseDialogs();
  return Opened ? 0 : 1;
}
