#include "Sync/SyncThread_y.h"

#include <sys/resource.h>

#include <algorithm>

#include "Sync/Runner30_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/XYZ30_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

namespace {

// Takes the thread's handlers off the controls while it changes views and
// selections itself, and puts them back whatever happens.
template <class TyThread>
class TySyncHandlersOff {
 public:
  TySyncHandlersOff(TyThread& Thread, void (TyThread::*Unregister)(), void (TyThread::*Register)())
      : _Thread(Thread), _Register(Register) {
    (_Thread.*Unregister)();
  }
  ~TySyncHandlersOff() { (_Thread.*_Register)(); }
  TySyncHandlersOff(const TySyncHandlersOff&) = delete;
  TySyncHandlersOff& operator=(const TySyncHandlersOff&) = delete;

 private:
  TyThread& _Thread;
  void (TyThread::*_Register)();
};

// A pass abandoned because the thread is being stopped.
struct TySyncPassStopped {};

}  // namespace

std::chrono::milliseconds TySyncThread::QuietPeriod(TySyncThreadDelay Delay, TySyncThreadStates States) {
  using std::chrono::milliseconds;
  switch (Delay) {
    case tdWaitLong:
      return milliseconds((States & tsTextChanged) ? 1500 : 50);
    case tdWaitShort:
      return milliseconds((States & tsTextChanged) ? 500 : 50);
    default:
      return milliseconds(0);
  }
}

TySyncThread::TySyncThread(Ref<IySyncControl> Editor, Ref<IySyncControl> XMLElementInspector,
                           Ref<IySyncControl> XMLElementNavigator, Ref<IySyncControl> XMLEntitiesInspector,
                           Ref<IySyncControl> XMLModelInspector, Ref<IySyncControl> XMLOutline,
                           Ref<IySyncControl> XPathEvaluator, Ref<IySyncThreadXMLProcessor> Processor,
                           std::shared_ptr<IyRunner30Clock> Clock, std::chrono::milliseconds ReleaseAfter)
    : _Editor(std::move(Editor)),
      _XMLElementInspector(std::move(XMLElementInspector)),
      _XMLElementNavigator(std::move(XMLElementNavigator)),
      _XMLEntitiesInspector(std::move(XMLEntitiesInspector)),
      _XMLModelInspector(std::move(XMLModelInspector)),
      _XMLOutline(std::move(XMLOutline)),
      _XPathEvaluator(std::move(XPathEvaluator)),
      _Clock(std::move(Clock)),
      _ReleaseAfter(ReleaseAfter) {
  RegisterEvents();
  _SyncThreadXMLProcessor =
      Processor ? std::move(Processor) : Ref<IySyncThreadXMLProcessor>(New<CySyncThreadXMLProcessor>());
  DoSynchronizingStarted();
  // The first pass runs at once.
  SetEvent(TextChangedNoWaitEvent);
  _Thread = std::thread([this] { Execute(); });
}

TySyncThread::~TySyncThread() {
  Stop();
  UnregisterEvents();
}

void TySyncThread::Stop() {
  {
    std::lock_guard<std::mutex> L(_Lock);
    _Events[StopEvent] = true;
    // A pass reading the document ends at its next read instead of building
    // the whole tree first.
    if (_RunThreadID != 0) CyXYZ30::Stop(_RunThreadID);
  }
  _Signal.notify_all();
  if (!_Thread.joinable()) return;
  // Called from inside a step of this thread: the thread waits for that
  // step, which can only end once this call has returned.
  if (_StepDepth > 0) return;
  // A pass waiting for the main thread (InvokeAndWait) is released with
  // EMainThreadCallAbandoned instead of being served here, so no posted
  // routine runs inside the stop.
  AbandonMainThreadCalls(_Calls);
  _Thread.join();
  // A pass whose ready step was given up ends with it here, on this
  // thread, as it would have on the thread's turn (a failure leaves the
  // views as they are, as a failed ready step does).
  if (_ReadyAbandoned) BestEffort([this] { DoSynchronizingReady_SYNCHRONIZED(); });
}

std::array<IySyncControl*, 7> TySyncThread::Controls() const {
  return {_Editor.get(),
          _XMLElementInspector.get(),
          _XMLElementNavigator.get(),
          _XMLEntitiesInspector.get(),
          _XMLModelInspector.get(),
          _XMLOutline.get(),
          _XPathEvaluator.get()};
}

void TySyncThread::RegisterEvents() {
  // A stopped thread leaves the controls to the thread that follows it
  // (the handlers going back on after a step that stopped synchronising).
  if (StopRequested()) return;
  for (IySyncControl* C : Controls()) {
    C->setOnFiletypeChanged([this](IySyncControl* Sender) { FiletypeChangedEvent(Sender); });
    C->setOnSelectionChanged([this](IySyncControl* Sender) { SelectionChangedEvent(Sender); });
    C->setOnTextChanged([this](IySyncControl* Sender) { TextChangedEvent(Sender); });
  }
  _Registered = true;
}

void TySyncThread::UnregisterEvents() {
  if (!_Registered) return;
  for (IySyncControl* C : Controls()) {
    C->setOnFiletypeChanged(nullptr);
    C->setOnSelectionChanged(nullptr);
    C->setOnTextChanged(nullptr);
  }
  _Registered = false;
}

void TySyncThread::FiletypeChangedEvent(IySyncControl*) {}

void TySyncThread::SelectionChangedEvent(IySyncControl*) {
  DoSynchronizingStarted();
  SetEvent(SelectionChangedShortEvent);
}

void TySyncThread::TextChangedEvent(IySyncControl* Sender) {
  // An evaluation under way is of an expression or a text that is no
  // longer there: its run is stopped, which ends the Java call at once
  // (Java/TavrixCall's watchdog); the pass ends and the new one follows.
  if (_SyncThreadXMLProcessor && _SyncThreadXMLProcessor->getEvaluating()) {
    std::lock_guard<std::mutex> L(_Lock);
    if (_RunThreadID != 0) CyXYZ30::Stop(_RunThreadID);
  }
  DoSynchronizingStarted();
  if (Sender == _Editor.get()) SetEvent(TextChangedLongEvent);
  else if (Sender == _XPathEvaluator.get()) SetEvent(TextChangedShortEvent);
  else SetEvent(TextChangedNoWaitEvent);
}

void TySyncThread::SetEvent(int Index) {
  {
    std::lock_guard<std::mutex> L(_Lock);
    _Events[size_t(Index)] = true;
  }
  _Signal.notify_all();
}

bool TySyncThread::StopRequested() {
  std::lock_guard<std::mutex> L(_Lock);
  return _Events[StopEvent];
}

int TySyncThread::WaitForEvent(IyRunner30Clock::TimePoint Deadline) {
  std::unique_lock<std::mutex> L(_Lock);
  for (;;) {
    for (int I = 0; I < EventCount; ++I) {
      if (!_Events[size_t(I)]) continue;
      // The stop flag stays raised: every later wait sees it too.
      if (I != StopEvent) _Events[size_t(I)] = false;
      return I;
    }
    if (Deadline != IyRunner30Clock::TimePoint::max() && _Clock->Now() >= Deadline) return -1;
    _Clock->WaitUntil(_Signal, L, Deadline);
  }
}

void TySyncThread::TakeEvent(int Index) {
  static constexpr TySyncThreadDelay Delays[3] = {tdNoWait, tdWaitLong, tdWaitShort};
  if (Index >= 1 && Index <= 3) {
    _States |= tsSelectionChanged;
    _Delay = Delays[Index - 1];
  } else if (Index >= 4 && Index <= 6) {
    _States |= tsTextChanged;
    _Delay = Delays[Index - 4];
  }
}

void TySyncThread::Execute() {
  // The thread's entry in the run registry: each pass is a run, which Stop
  // and a change of the text under the snapshot's reads end early.
  {
    std::lock_guard<std::mutex> L(_Lock);
    _RunThreadID = CyXYZ30::Add();
  }
  try {
    TyMainThreadCallsScope Calls(_Calls);
    TyJavaThreadAttachment Java;
    for (;;) {
      // Idle: nothing to do until a control reports. The memory a pass
      // left free goes back to the system once no pass has run for
      // GiveBackDelay, a kept input tree is let go once none has run for
      // _ReleaseAfter.
      _States = 0;
      int Event = -1;
      if (_ReleaseAfter != std::chrono::milliseconds::max()) {
        const auto Idle = _Clock->Now();
        if (_SyncThreadXMLProcessor->getMemoryToGiveBack()) {
          Event = WaitForEvent(Idle + std::min(GiveBackDelay, _ReleaseAfter));
          if (Event < 0) _SyncThreadXMLProcessor->GiveMemoryBack_IN_THREAD();
        }
        if (Event < 0 && _SyncThreadXMLProcessor->getHoldsTree()) {
          Event = WaitForEvent(Idle + _ReleaseAfter);
          if (Event < 0) _SyncThreadXMLProcessor->ReleaseMemory_IN_THREAD();
        }
      }
      if (Event < 0) Event = WaitForEvent(IyRunner30Clock::TimePoint::max());
      if (Event == StopEvent) break;
      TakeEvent(Event);
      // Quiet period, restarted by every further change.
      for (;;) {
        Event = WaitForEvent(_Clock->Now() + QuietPeriod(_Delay, _States));
        if (Event < 0 || Event == StopEvent) break;
        TakeEvent(Event);
      }
      if (Event == StopEvent) break;
      Update();
    }
  } catch (...) {
    // A failed ready step ends the thread; the views keep their state
    // until the manager replaces the thread.
  }
  {
    std::lock_guard<std::mutex> L(_Lock);
    CyXYZ30::Remove(_RunThreadID);
    _RunThreadID = 0;
  }
  _Finished = true;
  WakeMainThreadWaiters();
}

void TySyncThread::Synchronize(void (TySyncThread::*Step)()) {
  if (StopRequested()) throw TySyncPassStopped();
  InvokeAndWait([this, Step] { RunStep(Step); });
}

void TySyncThread::RunStep(void (TySyncThread::*Step)()) {
  ++_StepDepth;
  try {
    (this->*Step)();
  } catch (...) {
    --_StepDepth;
    throw;
  }
  --_StepDepth;
}

void TySyncThread::Update() {
  ++_PassCount;
  // A pass gives way to the main thread as the background runner's worker
  // does, at the nice value the Java machine's compilers have in a program
  // started at 0: a pass ahead of them ran its Java code unoptimised for
  // most of a large document (the compilers got a tenth of the processor it
  // took), and keystrokes stay ahead of both. A stop raises the thread for its way out
  // (CyXYZ30::Stop); each pass gives way again.
  setpriority(PRIO_PROCESS, static_cast<id_t>(_RunThreadID), CyRunner30::WorkerNiceness);
  CyXYZ30::Start(_RunThreadID);
  try {
    if (_States & tsTextChanged) {
      Synchronize(&TySyncThread::UpdateTextChanged_1_CollectData_SYNCHRONIZED);
      if (StopRequested()) throw TySyncPassStopped();
      UpdateTextChanged_2_ProcessData_IN_THREAD();
      // Stopped while processing: what was built is of a cut read.
      CyXYZ30::Check(_RunThreadID);
      Synchronize(&TySyncThread::UpdateTextChanged_3_UpdateViews_SYNCHRONIZED);
    }
    UpdateSelectionChanged_0_CountAhead_IN_THREAD();
    Synchronize(&TySyncThread::UpdateSelectionChanged_SYNCHRONIZED);
  } catch (...) {
    // The pass ends early; the ready step still runs.
  }
  try {
    InvokeAndWait([this] { RunStep(&TySyncThread::DoSynchronizingReady_SYNCHRONIZED); });
  } catch (const EMainThreadCallAbandoned&) {
    // Stop runs it once this thread has ended.
    _ReadyAbandoned = true;
    throw;
  }
}

void TySyncThread::DoSynchronizingStarted() {
  for (IySyncControl* C : Controls()) C->setIsSynchronizing(true);
  for (IySyncControl* C : Controls()) C->SynchronizingStarted(_Editor->getSyncID());
}

void TySyncThread::DoSynchronizingReady_SYNCHRONIZED() {
  const Ref<IyFiletype> Filetype = _SyncThreadXMLProcessor->getFiletype();
  const String URL = Filetype && Filetype->getURL() ? Filetype->getURL()->getToStr() : String();
  const Ref<IXMLDOMDocument2> Document = _SyncThreadXMLProcessor->getXMLDOMDocument();
  for (IySyncControl* C : Controls())
    C->SynchronizingReady(_Editor->getSyncID(), URL, Document ? Document->Get_parseError() : nullptr);
  for (IySyncControl* C : Controls()) C->setIsSynchronizing(false);
}

void TySyncThread::UpdateTextChanged_1_CollectData_SYNCHRONIZED() {
  bool PrepareXMLDOMDocument = false, PrepareXMLNode = false, PrepareXPath = false;
  if (!_Editor->getPanic()) {
    const Int64 SyncID = _Editor->getSyncID();
    PrepareXMLDOMDocument = _XMLOutline->getActive() && _XMLOutline->getSyncID() != SyncID;
    const Ref<IyFiletype> Filetype = _Editor->getFiletype();
    PrepareXMLNode = Filetype && Filetype->getID() == idXML && _XMLElementNavigator->getActive() &&
                     _XMLElementNavigator->getSyncID() != SyncID;
    PrepareXPath = _XPathEvaluator->getActive() && _XPathEvaluator->getSyncID() != SyncID;
  }
  _XPathEvaluatorXPath2 = _XPathEvaluator->getXPath2();
  _SyncThreadXMLProcessor->CollectData_SYNCHRONIZED(_Editor, _XPathEvaluator, PrepareXMLDOMDocument, PrepareXMLNode,
                                                    PrepareXPath);
}

void TySyncThread::UpdateTextChanged_2_ProcessData_IN_THREAD() {
  // The views update by themselves at every edit: what an expression's
  // functions read is kept to the document's own place.
  const Ref<IyFiletype> Filetype = _SyncThreadXMLProcessor->getFiletype();
  const TyUnaskedReads Unasked(Filetype && Filetype->getURL() ? Filetype->getURL()->getToStr() : String());
  _SyncThreadXMLProcessor->ProcessData_IN_THREAD();
}

void TySyncThread::OpenEmptyViews(Int64 SyncID) {
  if (_XMLElementInspector->getActive()) _XMLElementInspector->OpenByXMLElementWithAttributes(false, SyncID, nullptr);
  if (_XMLElementNavigator->getActive()) _XMLElementNavigator->OpenByXMLNode(false, SyncID, nullptr);
  if (_XMLEntitiesInspector->getActive()) _XMLEntitiesInspector->OpenByXMLSyntax(false, SyncID, nullptr);
  if (_XMLModelInspector->getActive()) _XMLModelInspector->OpenByXMLSyntaxElement(false, SyncID, nullptr);
  if (_XMLOutline->getActive()) _XMLOutline->OpenByXMLDOMDocument(false, SyncID, nullptr, u"");
  if (_XPathEvaluator->getActive())
    _XPathEvaluator->OpenByXMLDOMXPathList(false, SyncID, nullptr, nullptr, u"", nullptr, nullptr);
}

void TySyncThread::UpdateTextChanged_3_UpdateViews_SYNCHRONIZED() {
  if (_Editor->getPanic()) {
    TySyncHandlersOff Off(*this, &TySyncThread::UnregisterEvents, &TySyncThread::RegisterEvents);
    OpenEmptyViews(_Editor->getSyncID());
    return;
  }
  if (_XPathEvaluator->getXPath2() != _XPathEvaluatorXPath2) {
    // The results are of an expression that is no longer there.
    SetEvent(TextChangedShortEvent);
    return;
  }
  TySyncHandlersOff Off(*this, &TySyncThread::UnregisterEvents, &TySyncThread::RegisterEvents);
  IySyncThreadXMLProcessor& P = *_SyncThreadXMLProcessor;
  if (_XMLElementInspector->getActive())
    _XMLElementInspector->OpenByXMLElementWithAttributes(false, _Editor->getSyncID(),
                                                         _Editor->getXMLElementWithAttributes());
  if (_XMLElementNavigator->getActive())
    _XMLElementNavigator->OpenByXMLNode(false, _Editor->getSyncID(), P.getXMLNode());
  if (_XMLEntitiesInspector->getActive())
    _XMLEntitiesInspector->OpenByXMLSyntax(false, _Editor->getSyncID(), _Editor->getXMLSyntaxOfRootElement());
  if (_XMLModelInspector->getActive())
    _XMLModelInspector->OpenByXMLSyntaxElement(false, _Editor->getSyncID(), _Editor->getXMLSyntaxElement());
  if (_XMLOutline->getActive())
    _XMLOutline->OpenByXMLDOMDocument(false, _Editor->getSyncID(), P.getXMLDOMDocument(),
                                      P.getXPathPrefixDefaultNamespaceForViewing());
  if (_XPathEvaluator->getActive())
    _XPathEvaluator->OpenByXMLDOMXPathList(false, _Editor->getSyncID(), P.getXPathProcessorInfo(),
                                           P.getXPathXMLDOMXPathList(), P.getXPathPrefixDefaultNamespaceForViewing(),
                                           P.getXPathXMLErrs(), P.getXPathXPathErr());
}

void TySyncThread::UpdateSelectionChanged_0_CountAhead_IN_THREAD() {
  const Ref<IySyncControlAddressAhead> Ahead = Query<IySyncControlAddressAhead>(_Editor);
  if (!Ahead) return;
  Synchronize(&TySyncThread::UpdateSelectionChanged_0_NoteAddressLine_SYNCHRONIZED);
  if (_CountAddressAhead) Ahead->CountXMLAddressAhead([this] { return StopRequested(); });
}

void TySyncThread::UpdateSelectionChanged_0_NoteAddressLine_SYNCHRONIZED() {
  // The views the selection step asks for the address (as it decides).
  _CountAddressAhead = false;
  const Ref<IyFiletype> Filetype = _Editor->getFiletype();
  if (_Editor->getPanic() || !Filetype || Filetype->getID() != idXML) return;
  const bool Outline =
      _XMLOutline->getActive() && !_XMLOutline->getFocused() && !_XMLOutline->getSupportsXMLMoodyLocationNoText();
  const bool XPath = _XPathEvaluator->getActive() && !_XPathEvaluator->getFocused() && _XPathEvaluator->getData() &&
                     !_XPathEvaluator->getSupportsXMLMoodyPint();
  if (!Outline && !XPath) return;
  Query<IySyncControlAddressAhead>(_Editor)->NoteXMLAddressLine();
  _CountAddressAhead = true;
}

void TySyncThread::UpdateSelectionChanged_SYNCHRONIZED() {
  if (_Editor->getPanic()) return;
  TySyncHandlersOff Off(*this, &TySyncThread::UnregisterEvents, &TySyncThread::RegisterEvents);
  const Ref<IyFiletype> Filetype = _Editor->getFiletype();
  const TyFiletypeID ID = Filetype ? Filetype->getID() : idText;
  // From the focused view to the editor.
  if (_XMLElementInspector->getFocused()) {
    _Editor->SelectCurrentElement();
  } else if (_XMLElementNavigator->getFocused()) {
    _Editor->SelectByXMLElement(_XMLElementNavigator->getXMLElement());
  } else if (_XMLOutline->getFocused()) {
    if (ID == idJSON) _Editor->SelectByJSONAddress(_XMLOutline->getJSONAddress());
    else if (ID == idXML && _XMLOutline->getSupportsXMLMoodyLocationNoText())
      _Editor->SelectByXMLMoodyLocationNoText(_XMLOutline->getXMLMoodyLocationNoText());
    else if (ID == idXML) _Editor->SelectByXMLAddressWithText(_XMLOutline->getXMLAddressWithText());
  } else if (_XPathEvaluator->getFocused()) {
    if (ID == idJSON) _Editor->SelectByJSONRoute(_XPathEvaluator->getJSONRoute());
    else if (ID == idXML && _XPathEvaluator->getSupportsXMLMoodyPint())
      _Editor->SelectByXMLMoodyPint(_XPathEvaluator->getXMLMoodyPint());
    else if (ID == idXML) _Editor->SelectByXMLAddressWithText(_XPathEvaluator->getXMLAddressWithText());
  }
  // From the editor to the views that are visible but not focused.
  if (_XMLElementInspector->getActive() && !_XMLElementInspector->getFocused())
    _XMLElementInspector->SelectByXMLElementWithAttributes(_Editor->getXMLElementWithAttributes());
  if (_XMLElementNavigator->getActive() && !_XMLElementNavigator->getFocused()) {
    Ref<IxXMLNode> Root;
    _XMLElementNavigator->SelectByXMLNode(_Editor->getXMLNode(Root));
  }
  if (_XMLModelInspector->getActive() && !_XMLModelInspector->getFocused())
    _XMLModelInspector->SelectByXMLSyntaxElement(_Editor->getXMLSyntaxElement());
  if (_XMLOutline->getActive() && !_XMLOutline->getFocused()) {
    if (ID == idJSON) _XMLOutline->SelectByJSONAddress(_Editor->getJSONAddress());
    else if (ID == idXML && _XMLOutline->getSupportsXMLMoodyLocationNoText())
      _XMLOutline->SelectByXMLMoodyLocationNoText(_Editor->getXMLMoodyLocationNoText());
    else if (ID == idXML) _XMLOutline->SelectByXMLAddressWithoutText(_Editor->getXMLAddressWithoutText());
  }
  if (_XPathEvaluator->getActive() && !_XPathEvaluator->getFocused() && _XPathEvaluator->getData()) {
    if (ID == idJSON) _XPathEvaluator->SelectByJSONRoute(_Editor->getJSONRoute());
    else if (ID == idXML && _XPathEvaluator->getSupportsXMLMoodyPint())
      _XPathEvaluator->SelectByXMLMoodyPint(_Editor->getXMLMoodyPint());
    else if (ID == idXML) _XPathEvaluator->SelectByXMLAddressWithoutText(_Editor->getXMLAddressWithoutText());
  }
}
