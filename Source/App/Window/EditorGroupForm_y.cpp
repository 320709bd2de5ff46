#include "App/Window/EditorGroupForm_y.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "App/Commands/FileTexts_y.h"
#include "App/Window/EditorDefaults_y.h"
#include "App/Window/ProgramWindow_y.h"
#include "Completion/ActiveEditor_y.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Sync/SyncManager_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Windows/Command_xI.h"
#include "Windows/Controls/PageControlW_y.h"
#include "Workbench/WindowManager_y.h"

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

}  // namespace

bool EditorGroupFormWanted() {
  const char* Value = std::getenv(EditorGroupFormVariable);
  return Value != nullptr && std::strcmp(Value, "1") == 0;
}

TyEditorGroupForm::TyEditorGroupForm() : TyForm(nullptr) {
  SetBounds(EditorGroupFormLeft, EditorGroupFormTop, EditorGroupFormWidth, EditorGroupFormHeight);
  // The first group's window, known to the registry by the group's ID, fills
  // the form; its creation registers its tab control with the groups.
  _EditorWindow = MakeManagedWindow<TyEditorToolWindow>();
  _EditorWindow->setWindowID(MakeWindowID(EditorWindow1GUID));
  _EditorWindow->SetParent(this);
  _EditorWindow->SetAlign(alClient);
  _EditorWindow->Show();
  // The window's title follows the active document.
  EditorWindowServices().SetTitle = [this](StringView Title) { SetCaption(String(Title)); };
  // The active document of the completion and of the view synchronisation
  // is the active page of the active group.
  const uint16_t Completion = ReadEditorDefaults().XMLCompletionOptions;
  SetActiveEditorLookup({[] {
                           return EditorGroups()->getActiveEditorToolWindow() != nullptr
                                      ? EditorGroups()->getActiveEditorToolWindow()->getActiveEditor()
                                      : nullptr;
                         },
                         [Completion]() -> TxXMLCompletionOptions { return Completion; }});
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
  _EditorWindow.reset();
}

bool TyEditorGroupForm::CommandKey(WORD Key, TShiftState Shift) {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return false;
  if (Key == 'O' && Shift == ssCtrl) {
    if (Files->CanLoadFromAnyPath()) Files->LoadFromAnyPath();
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

int RunEditorGroupForm(const std::vector<Ref<IyURL>>& URLs, bool Embedding) {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return 1;
  auto Form = std::make_unique<TyEditorGroupForm>();
  // Started for another program, the window stays hidden until that
  // program shows it.
  if (!Embedding) {
    Form->Show();
    NotifyProgramWindow(TyProgramWindowEvent::Shown);
  }
  TyArrayOfString Texts;
  for (const Ref<IyURL>& URL : URLs) Texts.push_back(URL->getToStr());
  // Each file that cannot be opened has shown its warning.
  if (!Embedding && (!Files->OpenURLs(Texts) || Files->getCount() == 0)) {
    Form.reset();
    ProcessMessages();
    return 1;
  }
  RunLoopUntil([&Form] { return Form->getClosed(); });
  Form.reset();
  // Routines queued by the closed pages run before the GUI stops.
  ProcessMessages();
  return 0;
}
