#include "Sync/SyncManager30_y.h"

#include <utility>

#include "Sync/ValidateRunner30Task_y.h"
#include "System/Exceptions_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"
#include "XMLViews/XMLErrorBar_y.h"

namespace {

// The lines named in this unit's assertion texts, fixed so that the texts
// users report stay the same when the file changes.
constexpr StringView SyncManagerUnit = u"Source\\Sync\\SyncManager30_y";
constexpr Integer MainThreadLine = 40;
constexpr Integer MoveToExFreeLine = 52;
constexpr Integer TextChangedFreeLine = 53;
constexpr Integer SenderLine = 95;

Ref<IyFiletype> FiletypeOf(TxEditor& Editor) { return Editor.getMarkupDocument()->getFiletype(); }

}  // namespace

Ref<IySyncManagerTracer30> SyncManagerTracer30Instance() {
  static const Ref<IySyncManagerTracer30> Instance = New<CySyncManagerTracer30>();
  return Instance;
}

CySyncManager30::~CySyncManager30() { StopSynchronization(); }

void CySyncManager30::OpenEditor(const Ref<IyFiletype>& Filetype) {
  SyncManagerTracer30Instance()->OpenEditor(Filetype);
  if (Ref<IyURL> URL = Filetype->getURL()) RedirectorInstance()->RemoveFromCache(URL);
  RestartIfRenamed();
}

void CySyncManager30::CloseEditor(const Ref<IyFiletype>& Filetype) {
  SyncManagerTracer30Instance()->CloseEditor(Filetype);
}

void CySyncManager30::SaveAsEditor(const Ref<IyFiletype>& Filetype) {
  SyncManagerTracer30Instance()->SaveAsEditor(Filetype);
  if (Ref<IyURL> URL = Filetype->getURL()) RedirectorInstance()->RemoveFromCache(URL);
  RestartIfRenamed();
}

void CySyncManager30::StartSynchronization(TxEditor* Editor, TyXMLErrorBar* XMLErrorBar) {
  CyXYZ30::MUST_BE_MAIN_THREAD(SyncManagerUnit, MainThreadLine);
  if (!Editor) return;
  // One editor at a time: a start without the stop of the previous one
  // ends that one first, so that its hooks and runner never outlive it.
  if (_Editor) StopSynchronization();
  _Editor = Editor;
  _XMLErrorBar = XMLErrorBar;
  ClearXSLTScenarioCache();
  SyncManagerTracer30Instance()->StartSynchronization(FiletypeOf(*Editor));
  Editor->EnterLockFocus();
  const bool SwitchedOn = (Editor->getTextOptions() & TextOptionBit(TxTextOption::toXMLErrorBarVisible)) != 0;
  if (SwitchedOn && Editor->getCanAutomaticValidate()) {
    yAssert(!Editor->OnMoveToEx, SyncManagerUnit, MoveToExFreeLine);
    yAssert(!Editor->OnTextChanged, SyncManagerUnit, TextChangedFreeLine);
    Editor->OnMoveToEx = [this](TxEditor*, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&,
                                const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&) { MoveToExEvent(); };
    Editor->OnTextChanged = [this](TxEditor* Sender) { TextChangedEvent(Sender); };
    _Task = New<CyValidateRunner30Task>(Editor, XMLErrorBar);
    // The previous runner (if any) ends before the new one starts.
    _Runner30 = New<CyRunner30NIL>();
    _Runner30 = New<CyRunner30>(_Task, New<CyRunner30TaskFeedbackNIL>(), _Clock);
    StartRun();
  } else {
    Editor->OnMoveToEx = nullptr;
    Editor->OnTextChanged = nullptr;
    _Task = nullptr;
    _Runner30 = New<CyRunner30NIL>();
  }
}

void CySyncManager30::StopSynchronization() {
  CyXYZ30::MUST_BE_MAIN_THREAD(SyncManagerUnit, MainThreadLine);
  if (!_Editor) return;
  // The manager lets go of the editor first, and is done with it before
  // the runner's end: that end waits for the worker while serving the main
  // thread's queue, and a routine there may stop synchronizing again (a
  // second close of the window) and then free the editor. Such a stop finds
  // nothing left to stop.
  TxEditor* const Editor = std::exchange(_Editor, nullptr);
  TyXMLErrorBar* const XMLErrorBar = std::exchange(_XMLErrorBar, nullptr);
  Editor->LeaveLockFocus();
  SyncManagerTracer30Instance()->StopSynchronization(FiletypeOf(*Editor));
  // Stopping the run first lets the worker end at its next read; the
  // runner's end waits for it, and its results are dropped, not shown.
  _Runner30->Stop();
  Editor->OnMoveToEx = nullptr;
  Editor->OnTextChanged = nullptr;
  Editor->DestroyAllMarkers();
  if (XMLErrorBar) XMLErrorBar->Close();
  // The Errors tool window follows the document in front, as the bar does.
  CloseInErrorsToolWindow();
  Ref<IyRunner30> Ending = std::exchange(_Runner30, New<CyRunner30NIL>());
  const Ref<CyValidateRunner30Task> Task = std::exchange(_Task, nullptr);
  Ending = nullptr;
}

void CySyncManager30::MoveToExEvent() {
  if (_XMLErrorBar && _Editor) _XMLErrorBar->Open(_Editor);
}

void CySyncManager30::TextChangedEvent(TxEditor* Sender) {
  yAssert(Sender == _Editor, SyncManagerUnit, SenderLine);
  SyncManagerTracer30Instance()->TextChangedEvent(FiletypeOf(*Sender));
  ++_TextChanges;
  _Runner30->Stop();
  StartRun();
}

void CySyncManager30::RestartIfRenamed() {
  if (!_Editor || !_Task) return;
  // The verdict names the document: the editor being synchronized runs
  // again under its new name or kind. The open of the page being
  // synchronized (reported once the page was shown, and its run started)
  // names what that run validates: it goes on.
  if (!_Task->SetInput(_Editor->getURL(), FiletypeOf(*_Editor), _TextChanges)) return;
  _Runner30->Stop();
  _Runner30->Start();
}

void CySyncManager30::StartRun() {
  Ref<IyFiletype> Filetype = FiletypeOf(*_Editor);
  _Task->SetInput(_Editor->getURL(), Filetype, _TextChanges);
  _Runner30->Start();
}

Ref<CySyncManager30> SyncManager30Instance() {
  static const Ref<CySyncManager30> Instance = New<CySyncManager30>();
  return Instance;
}
