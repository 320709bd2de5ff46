#include "App/Window/DocumentWindow_y.h"

#include <algorithm>
#include <memory>

#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "Windows/Editor/EditorSaveQuestions_y.h"
#include "Windows/MessageBoxes_y.h"

namespace {

// Where the windows open: each next one a little lower and to the right,
// so that none hides the one before completely.
constexpr Integer DocumentWindowLeft = 40, DocumentWindowTop = 30, DocumentWindowStep = 24;
constexpr Integer DocumentWindowWidth = 720, DocumentWindowHeight = 520;
constexpr Integer DocumentWindowCascade = 8;

}  // namespace

TyDocumentWindow::TyDocumentWindow(const TyEditorDefaults& Defaults) : TyForm(nullptr) {
  _Editor = new TxEditor(this);
  _Editor->SetParent(this);
  _Editor->SetAlign(alClient);
  _Editor->SetTabStop(true);
  // The colour scheme's editor colours, not the system's.
  _Editor->setHighlightingOptions(hoHighlightText);
  ApplyEditorDefaults(*_Editor, Defaults);
}

bool TyDocumentWindow::Open(const Ref<IyURL>& URL, String& Error) {
  if (!_Editor->LoadURL(URL, Error, nullptr)) return false;
  _Editor->OnSave = [this](TxEditor* E) { SetCaption(E->getCaptionLong()); };
  SetCaption(_Editor->getCaptionLong());
  // Bytes the load could not decode are said at once, not first at a save.
  ShowReplacedBytesNotice(*_Editor);
  return true;
}

bool TyDocumentWindow::CloseQuery() {
  if (!_Editor->getIsDirty()) return true;
  const Integer Answer =
      MessageBoxFormat(SaveChangesQuestion, {_Editor->getCaptionShortUSER()}, tmbQuestion, tmbYes | tmbNo | tmbCancel);
  if (Answer == IDNO) return true;
  if (Answer != IDYES) return false;
  String Error;
  if (_Editor->Save(Error)) return true;
  // The text stays in the window, so nothing is lost; the user can try
  // again or discard it with No. An empty error is a save the user
  // declined (replaced bytes, a file changed on disk): nothing to show.
  if (!Error.empty()) MessageBoxOK(Error, tmbError);
  return false;
}

void TyDocumentWindow::WndProc(TMessage& Message) {
  if (Message.Msg != WM_CLOSE) {
    TyForm::WndProc(Message);
    return;
  }
  // A second close while the question is open is the same request.
  if (_Asking) return;
  bool MayClose = false;
  {
    struct TyAskingFlag {
      bool& Flag;
      explicit TyAskingFlag(bool& F) : Flag(F) { Flag = true; }
      ~TyAskingFlag() { Flag = false; }
    } Asking(_Asking);
    MayClose = CloseQuery();
  }
  if (!MayClose) return;
  Close();
  if (OnClosed) OnClosed(this);
}

TyDocumentWindows::~TyDocumentWindows() noexcept {
  for (TyDocumentWindow* W : _Windows) delete W;
}

Integer TyDocumentWindows::Open(const std::vector<Ref<IyURL>>& URLs, const TyEditorDefaults& Defaults) {
  Integer Opened = 0;
  for (const Ref<IyURL>& URL : URLs) {
    auto Owned = std::make_unique<TyDocumentWindow>(Defaults);
    String Error;
    if (!Owned->Open(URL, Error)) {
      Owned.reset();
      MessageBoxOK(Error, tmbWarning);
      continue;
    }
    TyDocumentWindow* W = Owned.release();
    const Integer Offset = (static_cast<Integer>(_Windows.size()) % DocumentWindowCascade) * DocumentWindowStep;
    W->SetBounds(DocumentWindowLeft + Offset, DocumentWindowTop + Offset, DocumentWindowWidth, DocumentWindowHeight);
    W->OnClosed = [this](TyDocumentWindow* Closed) {
      _Windows.erase(std::remove(_Windows.begin(), _Windows.end(), Closed), _Windows.end());
      // Freed after the message that closed it has been handled.
      PostToMainThread([Closed] { delete Closed; });
    };
    _Windows.push_back(W);
    W->Show();
    ++Opened;
  }
  for (TyDocumentWindow* W : _Windows) ApplyRealTextWrap(W->Editor(), Defaults);
  return Opened;
}

void TyDocumentWindows::Run() {
  RunLoopUntil([this] { return _Windows.empty(); });
  // The windows closed last are freed by routines still queued.
  ProcessMessages();
}

int RunDocumentWindows(const std::vector<Ref<IyURL>>& URLs) {
  TyDocumentWindows Windows;
  if (Windows.Open(URLs, ReadEditorDefaults()) == 0) return 1;
  Windows.Run();
  return 0;
}
