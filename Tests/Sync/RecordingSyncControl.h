// A sync control over no component, for the sync thread's and its
// processor's tests: it answers what the test set in its fields and writes
// every open, select and bracket call to a log shared by the controls of
// one test ("<name> <operation> <stamp>"). The editor's document is a
// snapshot the test sets (input data or an error text).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Sync/SyncControl_y.h"
#include "Sync/SyncThreadXMLProcessor_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"

// Records what a sync pass does to its views, without real components. The controls write their
// calls through a private Add into one TySyncLog, whose mutex lets several threads write; open
// calls must first get past the stamp rule in Open, and only then keep what they were given. Most
// getters simply return fields the test sets beforehand. TyForwardingSyncProcessor wraps another
// processor so that a derived class can step in at one call, and TyRecordingSyncViews joins six
// controls to one log. Controls hold the log by reference, so it must outlive them.
struct TySyncLog {
  std::mutex Lock;
  std::vector<std::string> Lines;
  void Add(std::string Line) {
    std::lock_guard<std::mutex> L(Lock);
    Lines.push_back(std::move(Line));
  }
  // The lines that contain Part, in order.
  std::vector<std::string> With(const std::string& Part) {
    // The matches are copied under the lock, so the caller can go through them while other threads
    // keep logging. Part may stand anywhere in a line: "SynchronizingReady 1" also finds
    // "SynchronizingReady 12".
    std::lock_guard<std::mutex> L(Lock);
    std::vector<std::string> R;
    for (const std::string& S : Lines)
      if (S.find(Part) != std::string::npos) R.push_back(S);
    return R;
  }
  void Clear() {
    std::lock_guard<std::mutex> L(Lock);
    Lines.clear();
  }
};

class TyRecordingSyncControl final : public CyObject,
                                     public virtual IySyncControl,
                                     public virtual IySyncControlAddressAhead {
 public:
  TyRecordingSyncControl(TySyncLog& Log, std::string Name) : _Log(Log), _Name(std::move(Name)) {}

  // What the control answers.
  bool Active = false, Focused = false, Data = true, Panic = false;
  bool SupportsMoodyLocation = false, SupportsMoodyPint = false;
  // Serves two purposes: the test sets it as the stamp of the editor's document, and Open moves it
  // to the stamp last shown. At -1, an unforced open with stamp 1 is accepted.
  Int64 SyncID = -1;
  Ref<IyFiletype> Filetype;
  Ref<IyXMLInputDataOrError> InputDataOrError;
  String XPath2;
  Ref<IyJSONAddress> JSONAddress;
  Ref<IyJSONRoute> JSONRoute;
  Ref<IyXMLAddress> XMLAddress;
  // Run inside getXPath2 (on the main thread), for a test that changes the
  // expression at a chosen moment.
  std::function<void()> OnGetXPath2;
  // What the last open call gave.
  Ref<IXMLDOMDocument2> OpenedDocument;
  // This list and the two error fields below are replaced together by an accepted open; a skipped
  // one leaves all three as they were.
  Ref<IXMLDOMXPathList> OpenedXPathList;
  Ref<IyXMLErrs> OpenedXMLErrs;
  Ref<IyXMLErr> OpenedXPathErr;
  // Replaced at each SynchronizingReady, also by null, so it tells about the last one only.
  Ref<IXMLDOMParseError> ReadyParseError;
  bool IsSynchronizing = false;
  // Select calls fire the control's own selection event, as a component
  // whose selection moved does.
  bool FireOnSelect = false;

  // Without a handler this does nothing, so a test can fire events before anything has subscribed.
  void Fire(const TySyncControlEvent& Event) {
    if (Event) Event(this);
  }
  void FireSelection() { Fire(_OnSelectionChanged); }
  void FireText() { Fire(_OnTextChanged); }

  // The document is kept only if Open accepts the stamp; a null document that is accepted clears
  // the earlier one.
  void OpenByXMLDOMDocument(bool Force, Int64 ID, const Ref<IXMLDOMDocument2>& D, StringView) override {
    if (Open("OpenByXMLDOMDocument", Force, ID, D != nullptr)) OpenedDocument = D;
  }
  void OpenByXMLDOMXPathList(bool Force, Int64 ID, const Ref<IyProcessorInfo>&, const Ref<IXMLDOMXPathList>& L,
                             StringView, const Ref<IyXMLErrs>& Errs, const Ref<IyXMLErr>& Err) override {
    if (!Open("OpenByXMLDOMXPathList", Force, ID, L != nullptr)) return;
    OpenedXPathList = L;
    OpenedXMLErrs = Errs;
    OpenedXPathErr = Err;
  }
  // This and the next four opens keep no content: the log shows only the stamp and whether
  // something was passed.
  void OpenByXMLElementWithAttributes(bool Force, Int64 ID, const Ref<IyXMLElementWithAttributes>& E) override {
    Open("OpenByXMLElementWithAttributes", Force, ID, E != nullptr);
  }
  void OpenByXMLNode(bool Force, Int64 ID, const Ref<IxXMLNode>& N) override {
    Open("OpenByXMLNode", Force, ID, N != nullptr);
  }
  void OpenByXMLSyntax(bool Force, Int64 ID, const Ref<IyXMLSyntax>& S) override {
    Open("OpenByXMLSyntax", Force, ID, S != nullptr);
  }
  void OpenByXMLSyntaxElement(bool Force, Int64 ID, const Ref<IyElement>& E) override {
    Open("OpenByXMLSyntaxElement", Force, ID, E != nullptr);
  }
  // The address itself goes into the line, with "nil" for null, so a test can check where the
  // selection went and not just that it was asked for.
  void SelectByJSONAddress(const Ref<IyJSONAddress>& A) override {
    Add("SelectByJSONAddress " + (A ? CharToUTF8Lenient(A->getToStr()) : std::string("nil")));
  }
  void SelectByJSONRoute(const Ref<IyJSONRoute>& R) override {
    Add("SelectByJSONRoute " + (R ? CharToUTF8Lenient(R->getJSONRoute()) : std::string("nil")));
  }
  void SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>&) override { Add("SelectByXMLAddressWithoutText"); }
  void SelectByXMLAddressWithText(const Ref<IyXMLAddress>&) override { Add("SelectByXMLAddressWithText"); }
  void SelectByXMLElement(TyXMLElementNavigatorElementType) override { Add("SelectByXMLElement"); }
  void SelectByXMLElementWithAttributes(const Ref<IyXMLElementWithAttributes>&) override {
    Add("SelectByXMLElementWithAttributes");
  }
  void SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>&) override {
    Add("SelectByXMLMoodyLocationNoText");
  }
  void SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>&) override { Add("SelectByXMLMoodyPint"); }
  void SelectByXMLNode(const Ref<IxXMLNode>&) override { Add("SelectByXMLNode"); }
  void SelectByXMLSyntaxElement(const Ref<IyElement>&) override { Add("SelectByXMLSyntaxElement"); }
  void SelectByXPath_FRUIT_want_niet_echt_selection(StringView) override { Add("SelectByXPath"); }
  void SelectCurrentElement() override { Add("SelectCurrentElement"); }
  void SetFocus() override {}
  void SynchronizingStarted(Int64 ID) override { Add("SynchronizingStarted " + std::to_string(ID)); }
  // The error is stored before the line is logged, so a test that waits for the line finds the
  // matching error already in place.
  void SynchronizingReady(Int64 ID, StringView, const Ref<IXMLDOMParseError>& E) override {
    ReadyParseError = E;
    Add("SynchronizingReady " + std::to_string(ID));
  }
  bool getIsSynchronizing() override { return IsSynchronizing; }
  void setIsSynchronizing(bool Value) override { IsSynchronizing = Value; }
  bool getActive() override { return Active; }
  bool getData() override { return Data; }
  bool getFocused() override { return Focused; }
  bool getPanic() override { return Panic; }
  Int64 getSyncID() override { return SyncID; }
  Ref<IyFiletype> getFiletype() override { return Filetype; }
  // A fresh, empty set of mappings at each call, so callers need not deal with null and share no
  // state.
  Ref<IyXMLPrefixMappings> getPrefixMappings() override { return New<CyXMLPrefixMappings>(); }
  Ref<IyXMLPrefixMappings> getPrefixMappingsWithPrefixDefaultNamespace(StringView, bool) override {
    return New<CyXMLPrefixMappings>();
  }
  Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() override { return nullptr; }
  // Logged although it is a getter, so a test can count how often the document was fetched. Gives
  // null until the test sets the field.
  Ref<IyXMLInputDataOrError> getXMLInputDataOrError() override {
    Add("getXMLInputDataOrError");
    return InputDataOrError;
  }
  Ref<IyJSONAddress> getJSONAddress() override { return JSONAddress; }
  Ref<IyJSONRoute> getJSONRoute() override { return JSONRoute; }
  Ref<IyXMLAddress> getXMLAddressWithoutText() override { return XMLAddress; }
  Ref<IyXMLAddress> getXMLAddressWithText() override { return XMLAddress; }
  Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText() override { return nullptr; }
  Ref<IyXMLMoodyPint> getXMLMoodyPint() override { return nullptr; }
  bool getSupportsXMLMoodyLocationNoText() override { return SupportsMoodyLocation; }
  bool getSupportsXMLMoodyPint() override { return SupportsMoodyPint; }
  TyXMLElementNavigatorElementType getXMLElement() override { return {1, 1}; }
  // The root is cleared as well, so the caller's variable keeps no node from an earlier call.
  Ref<IxXMLNode> getXMLNode(Ref<IxXMLNode>& XMLRoot) override {
    XMLRoot = nullptr;
    return nullptr;
  }
  Ref<IyXMLSyntax> getXMLSyntaxOfRootElement() override { return nullptr; }
  Ref<IyElement> getXMLSyntaxElement() override { return nullptr; }
  String getXPath(StringView) override { return String(); }
  String getXPath2() override {
    // The hook runs before the field is read: an expression it assigns to XPath2 is already the
    // answer of this same call.
    if (OnGetXPath2) OnGetXPath2();
    return XPath2;
  }
  TyFiletypeChangedEvent getOnFiletypeChanged() override { return _OnFiletypeChanged; }
  void setOnFiletypeChanged(const TyFiletypeChangedEvent& E) override { _OnFiletypeChanged = E; }
  TySelectionChangedEvent getOnSelectionChanged() override { return _OnSelectionChanged; }
  void setOnSelectionChanged(const TySelectionChangedEvent& E) override { _OnSelectionChanged = E; }
  TyTextChangedEvent getOnTextChanged() override { return _OnTextChanged; }
  void setOnTextChanged(const TyTextChangedEvent& E) override { _OnTextChanged = E; }
  // The count ahead of the address, with the thread each call came on.
  void NoteXMLAddressLine() override {
    // A call on the main thread ends in " main", for example "editor NoteXMLAddressLine main"; on
    // another thread the suffix is absent.
    Add(std::string("NoteXMLAddressLine") + (IsProcessMainThread() ? " main" : ""));
  }
  // The callback is neither called nor kept; only the call and its thread are recorded.
  void CountXMLAddressAhead(const std::function<bool()>&) override {
    Add(std::string("CountXMLAddressAhead") + (IsProcessMainThread() ? " main" : ""));
  }

 private:
  void Add(const std::string& What) {
    // Logged before the event fires, so lines caused by the handler follow the select that set
    // them off. The log's lock is free again by then, and the handler may log too.
    _Log.Add(_Name + " " + What);
    // rfind from position 0 tests the start of the text: "SelectCurrentElement" fires,
    // "SynchronizingStarted 3" does not.
    if (FireOnSelect && What.rfind("Select", 0) == 0) FireSelection();
  }
  // The open rule: skipped when not forced and the stamp is shown already.
  bool Open(const char* What, bool Force, Int64 ID, bool Content) {
    // Only equality counts, not order. With stamp 5 shown, an unforced 5 is skipped without a log
    // line, a forced 5 is logged again, and an unforced 4 is accepted.
    if (!Force && ID == SyncID) return false;
    SyncID = ID;
    // An open without content still takes the stamp and is marked, as in "outline
    // OpenByXMLDOMDocument 7 empty".
    Add(std::string(What) + " " + std::to_string(ID) + (Content ? "" : " empty"));
    return true;
  }

  TySyncLog& _Log;
  std::string _Name;
  TyFiletypeChangedEvent _OnFiletypeChanged;
  TySelectionChangedEvent _OnSelectionChanged;
  TyTextChangedEvent _OnTextChanged;
};

// A sync-thread processor that passes every call to another: tests and
// benchmarks derive from it to hold or time a step.
class TyForwardingSyncProcessor : public CyObject, public virtual IySyncThreadXMLProcessor {
 public:
  // Inner must not be null, because the forwarding calls use it unchecked.
  explicit TyForwardingSyncProcessor(Ref<IySyncThreadXMLProcessor> Inner) : _Inner(std::move(Inner)) {}
  void CollectData_SYNCHRONIZED(const Ref<IySyncControl>& E, const Ref<IySyncControl>& X, bool D, bool N,
                                bool P) override {
    _Inner->CollectData_SYNCHRONIZED(E, X, D, N, P);
  }
  void ProcessData_IN_THREAD() override { _Inner->ProcessData_IN_THREAD(); }
  Ref<IyFiletype> getFiletype() override { return _Inner->getFiletype(); }
  Ref<IXMLDOMDocument2> getXMLDOMDocument() override { return _Inner->getXMLDOMDocument(); }
  Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() override { return nullptr; }
  Ref<IxXMLNode> getXMLNode() override { return _Inner->getXMLNode(); }
  Ref<IyProcessorInfo> getXPathProcessorInfo() override { return _Inner->getXPathProcessorInfo(); }
  String getXPathPrefixDefaultNamespace() override { return _Inner->getXPathPrefixDefaultNamespace(); }
  String getXPathPrefixDefaultNamespaceForViewing() override {
    return _Inner->getXPathPrefixDefaultNamespaceForViewing();
  }
  Ref<IXMLDOMXPathList> getXPathXMLDOMXPathList() override { return _Inner->getXPathXMLDOMXPathList(); }
  Ref<IyXMLErrs> getXPathXMLErrs() override { return _Inner->getXPathXMLErrs(); }
  Ref<IyXMLErr> getXPathXPathErr() override { return _Inner->getXPathXPathErr(); }
  bool getEvaluating() override { return _Inner->getEvaluating(); }
  bool getHoldsTree() override { return _Inner->getHoldsTree(); }
  void ReleaseMemory_IN_THREAD() override { _Inner->ReleaseMemory_IN_THREAD(); }
  bool getMemoryToGiveBack() override { return _Inner->getMemoryToGiveBack(); }
  void GiveMemoryBack_IN_THREAD() override {
    // Counted before the call is passed on, so a call still running is included. The counter is
    // atomic because a test may read it while the sync thread raises it.
    ++GiveBacks;
    _Inner->GiveMemoryBack_IN_THREAD();
  }
  // How often the thread had the memory given back.
  std::atomic<int> GiveBacks{0};

 protected:
  // Open to derived classes, so an override can do its own work and then pass the call on.
  Ref<IySyncThreadXMLProcessor> _Inner;
};

// The six views' recording controls with their shared log.
struct TyRecordingSyncViews {
  // Must stay the first member: members are built in order of declaration, and the controls below
  // take a reference to it.
  TySyncLog Log;
  Ref<TyRecordingSyncControl> Inspector = New<TyRecordingSyncControl>(Log, "inspector");
  Ref<TyRecordingSyncControl> Navigator = New<TyRecordingSyncControl>(Log, "navigator");
  Ref<TyRecordingSyncControl> Entities = New<TyRecordingSyncControl>(Log, "entities");
  Ref<TyRecordingSyncControl> Model = New<TyRecordingSyncControl>(Log, "model");
  Ref<TyRecordingSyncControl> Outline = New<TyRecordingSyncControl>(Log, "outline");
  Ref<TyRecordingSyncControl> Evaluator = New<TyRecordingSyncControl>(Log, "xpath");
};
