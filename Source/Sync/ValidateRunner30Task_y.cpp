#include "Sync/ValidateRunner30Task_y.h"

#include <utility>
#include <vector>

#include "Sync/ToolHosts_y.h"
#include "Sync/XMLErrClusterImprover_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/RunnerTracer30_y.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"
#include "XMLProcessor/UnaskedReads_y.h"
#include "XMLViews/XMLErrorBar_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"

namespace {

constexpr StringView ValidateTaskUnit = u"Source\\Sync\\ValidateRunner30Task_y";
constexpr Integer ReadyLine = 89;

String URLText(const Ref<IyURL>& URL) { return URL ? URL->getToStr() : String(); }

}  // namespace

CyValidateRunner30Task::CyValidateRunner30Task(TxEditor* Editor, TyXMLErrorBar* XMLErrorBar)
    : _Editor(Editor), _XMLErrorBar(XMLErrorBar), _XMLValidator(New<CyXMLValidator>()) {}

bool CyValidateRunner30Task::SetInput(const Ref<IyURL>& URL, const Ref<IyFiletype>& Filetype, Int64 TextChanges) {
  const Ref<IxMarkupDocument> Document = _Editor ? _Editor->getMarkupDocument() : nullptr;
  const void* TextLock = Document ? Document->getLock().get() : nullptr;
  // The settings are read on the main thread; the worker takes the figure.
  const Integer Seconds = ReadBackgroundTimeLimitPreference();
  TyInputState Input;
  Input.URL = URLText(URL);
  if (Filetype) {
    Input.ID = Filetype->getID();
    Input.IDNamespace = Filetype->getIDNamespace();
    Input.IDSchema = Filetype->getIDSchema();
    Input.DisplayName = Filetype->getDisplayNameNew();
  }
  Input.Serial = Document ? Document->getUniqueCurrentID() : -1;
  Input.TextChanges = TextChanges;
  std::lock_guard<std::mutex> L(_InputLock);
  const bool Changed = !_Filetype || Input != _Input;
  _URL = URL;
  _Filetype = Filetype;
  _Input = std::move(Input);
  _TextLock = TextLock;
  _TimeLimitSeconds = Seconds;
  return Changed;
}

Ref<IyRunner30TaskData> CyValidateRunner30Task::CalcData() {
  Ref<IyURL> URL;
  Ref<IyFiletype> Filetype;
  const void* TextLock = nullptr;
  Integer Seconds = DefaultBackgroundTimeLimitSeconds;
  TyInputState Input;
  {
    std::lock_guard<std::mutex> L(_InputLock);
    URL = _URL;
    Filetype = _Filetype;
    TextLock = _TextLock;
    Seconds = _TimeLimitSeconds;
    Input = _Input;
  }
  // The state the last finished computation validated: its result stands
  // (shown, or overtaken by a newer state, whose input differs). No run
  // number is taken, so that result stays current.
  if (_Validated == Input) return nullptr;
  const Int64 RunnersID = CyXYZ30::Start();
  _RunnersID = RunnersID;
  // A check that runs by itself ends at its time limit (the result says so)
  // and reads only what the document's own place allows.
  CyXYZ30::SetTimeLimit(std::chrono::seconds(Seconds));
  TyUnaskedReads Unasked(URLText(URL));
  try {
    Ref<IyRunner30TaskData> Data = Compute(RunnersID, URL, Filetype, TextLock);
    _Validated = std::move(Input);
    return Data;
  } catch (const CyXYZ30StoppedException&) {
    // A stop at a bound may come back as a plain stop from code that lets
    // stops pass: the result then tells the bound, and it is that state's
    // result as much as a finished run's.
    const String Reason = CyXYZ30::BoundReason();
    if (Reason.empty()) throw;
    _Validated = std::move(Input);
    throw CyXYZ30BoundException(Reason);
  }
}

Ref<IyRunner30TaskData> CyValidateRunner30Task::Compute(Int64 RunnersID, const Ref<IyURL>& URL,
                                                        const Ref<IyFiletype>& Filetype, const void* TextLock) {
  // An edit of the text ends the run as it begins, not at the run's next
  // read of a block or look at the registry after the edit.
  if (TextLock) CyXYZ30::Bind(TextLock);
  GetRunnerTracer30()->Start(u"%d %s %s", TyFormatArgs{RunnersID, u"Validate", URLText(URL)});
  // A large tree of an earlier run (one stopped by the last keystroke, say)
  // may still be being freed on the release thread, in this worker's heap:
  // the run's allocations and those frees would take the heap's lock from
  // each other at every block, and the run, and a stop of it, take many
  // times as long. The run waits for them first; an edit still stops it.
  WaitForReleasesAside(std::chrono::seconds(1), [] { CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_(); });
  Ref<IyXMLErrCluster> Cluster;
  if (Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXSLTStylesheet) {
    // A stylesheet is validated through the main stylesheet of the
    // scenario that includes it, with its parameters.
    Ref<IyXMLInputData> XSLTInputData;
    Ref<IyXSLTParameters> XSLTParameters;
    bool HasXMLURL = false;
    PrepareXSLTValidationByXSLT(URL, XSLTInputData, XSLTParameters, HasXMLURL);
    Ref<IyXMLErrs> XMLErrs;
    if (!CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(XSLTInputData->getFiletype())
             ->ValidateXSLTStylesheet(XSLTInputData, XSLTParameters, HasXMLURL, XMLErrs)) {
      Cluster = New<CyXMLErrCluster>();
      Cluster->Add(XMLErrs);
    }
  } else {
    // A JSON document's check reads its text once from the start and keeps
    // nothing of it: an open one's is read from its editor block by block
    // rather than from a whole copy (opening the 100 MiB JSON: 100 MiB
    // beside the Outline's build).
    Ref<IyXMLInputData> XMLInputData;
    if (Filetype->getID() == idJSON)
      if (const Ref<IxOpenDocuments> Files = OpenDocumentsInstance())
        Files->OpenXMLInputDataInBlocks(URL, XMLInputData);
    if (!XMLInputData) XMLInputData = RedirectorInstance()->OpenAsXMLInputData(URL);
    Ref<IyXMLErrCluster> Errors = New<CyXMLErrCluster>();
    if (!_XMLValidator->Validate(XMLInputData, Errors)) Cluster = Errors;
    // The open document's copy this run read goes once no other reader
    // holds it: a 100 MB document's copy would otherwise stay beside the
    // Outline's tree until the next edit.
    XMLInputData = nullptr;
    if (const Ref<IxOpenDocuments> Files = OpenDocumentsInstance()) Files->ReleaseIdleSnapshot(URL);
  }
  // A Java processor turns a read the stop failed into errors of its own and
  // returns them: a run stopped meanwhile ends here rather than giving them
  // as its result.
  CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
  GetRunnerTracer30()->Ready(u"%d %s %s", TyFormatArgs{RunnersID, u"Validate", URLText(URL)});
  return New<CyValidateRunner30TaskData>(_Editor, RunnersID, CyXYZ30::CurrentThreadID(), URL, Filetype, _XMLErrorBar,
                                         Cluster);
}

Ref<IyRunner30TaskData> CyValidateRunner30Task::FailedData(const String& Message) {
  Ref<IyURL> URL;
  Ref<IyFiletype> Filetype;
  {
    std::lock_guard<std::mutex> L(_InputLock);
    URL = _URL;
    Filetype = _Filetype;
  }
  // The failure is an error of the run (not a success): it is shown as one
  // error unless the run is stale by then.
  Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  Cluster->Add(New<CyXMLErrs>(New<CyXMLErr>(Message, errError)));
  return New<CyValidateRunner30TaskData>(_Editor, _RunnersID.load(), CyXYZ30::CurrentThreadID(), URL, Filetype,
                                         _XMLErrorBar, Cluster);
}

CyValidateRunner30TaskData::CyValidateRunner30TaskData(TxEditor* Editor, Int64 RunnersID, TyXYZ30ThreadID ThreadID,
                                                       const Ref<IyURL>& URL, const Ref<IyFiletype>& Filetype,
                                                       TyXMLErrorBar* XMLErrorBar,
                                                       const Ref<IyXMLErrCluster>& XMLErrCluster)
    : _Editor(Editor),
      _RunnersID(RunnersID),
      _ThreadID(ThreadID),
      _URL(URL),
      _Filetype(Filetype),
      _XMLErrCluster(XMLErrCluster),
      _XMLErrorBar(XMLErrorBar) {}

bool CyValidateRunner30TaskData::Ready() {
  CyXYZ30::MUST_BE_MAIN_THREAD(ValidateTaskUnit, ReadyLine);
  const String Text = URLText(_URL);
  if (_RunnersID < 0 || !CyXYZ30::Display(_RunnersID, _ThreadID)) {
    GetRunnerTracer30()->Display(u"Validate %s %d %d SKIP", TyFormatArgs{Text, _ThreadID, _RunnersID});
    return false;
  }
  Ref<IyXMLErrCluster> Shown;
  if (_XMLErrCluster) {
    GetRunnerTracer30()->Display(u"Validate %s %d %d ERRORS", TyFormatArgs{Text, _ThreadID, _RunnersID});
    Shown = XMLErrClusterImproverInstance()->Improve(*_Editor, _XMLErrCluster);
  } else {
    GetRunnerTracer30()->Display(u"Validate %s %d %d VALID", TyFormatArgs{Text, _ThreadID, _RunnersID});
    Shown = New<CyXMLErrCluster>();
    Shown->Add(_Editor->getCaptionShortUSER(),
               New<CyXMLErr>(Text, FormatText(ValidMessage, TyFormatArgs{_Filetype->getDisplayNameNew()}), errOk));
  }
  ShowInErrorsToolWindow(*_Editor, Shown);
  if (_XMLErrorBar) _XMLErrorBar->Open(_Editor);
  return true;
}

void ShowInErrorsToolWindow(TxEditor& Editor, const Ref<IyXMLErrCluster>& Shown) {
  // The Errors tool window shows what the error bar shows: the result of
  // the document in front. Its previous rows go first (their markers with
  // them); a tool run in progress keeps the window for its own result.
  IyErrorsToolWindow* Window = ErrorsToolWindow();
  TyXMLErrorTreeView* Tree = Window && !Window->getIsRunning() ? Window->getXMLErrorTreeView() : nullptr;
  if (Tree) Tree->Close();
  Editor.DestroyAllMarkers();
  std::vector<std::pair<Ref<IyXMLErr>, Ref<IyGUID>>> Made;
  Editor.CreateMarkers(Shown, &Made);
  if (!Tree) return;
  // Each row takes the marker just made for its error, so that a click on
  // it goes to that marker; the rows' own markers would be a second set.
  auto Create = std::exchange(Tree->OnCreateMarker, [&Made](TyXMLErrorTreeView*, const Ref<IyXMLErr>& XMLErr,
                                                            Ref<IyGUID>& Marker, Ref<IyXMLErr>& XMLErrImproved) {
    XMLErrImproved = XMLErr;
    for (const auto& [Err, GUID] : Made)
      if (Err.get() == XMLErr.get()) Marker = GUID;
  });
  try {
    Tree->Open(Shown, false);
  } catch (...) {
    Tree->OnCreateMarker = std::move(Create);
    throw;
  }
  Tree->OnCreateMarker = std::move(Create);
}

void CloseInErrorsToolWindow() {
  IyErrorsToolWindow* Window = ErrorsToolWindow();
  if (Window && !Window->getIsRunning()) Window->getXMLErrorTreeView()->Close();
}
