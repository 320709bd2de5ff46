// Sync controls: the adapters through which the sync thread keeps the editor
// and the XML tool-window views of the active document in step. The thread
// asks every control the same questions (visible? focused? holds data? which
// document state does it show?), tells it to show new content (OpenBy...),
// moves its selection (SelectBy...), reads the selection of the focused one
// (the getters) and brackets each pass with SynchronizingStarted and
// SynchronizingReady. A control fires its three events towards the thread
// when its component's file type, selection or text changes.
//
// Open rule: with ForceSync false and SyncID equal to getSyncID the call
// does nothing; otherwise the control shows the content (nil closes the
// view) and then reports SyncID from getSyncID.
// Select rule: the control moves its component's selection and changes
// nothing else; it keeps no stamp.
// Event rule: an event fires only while its handler is set, synchronously
// on the main thread, with the control as sender. A setter that hooks its
// component's events owns those event slots while its handler is set.
//
// Each control answers only the operations its component supports; the
// others end the program through ShouldNeverHappen, since the sync thread
// guards every call by the component's kind, getActive, getFocused, getData
// and the editor's file type. CySyncControlNIL stands in for a missing or
// hidden component: it is never active, focused, synchronising or in panic
// and holds no data.
//
// Main thread only.
#pragma once

#include <atomic>
#include <functional>

#include "Editor/JSONAddress_y.h"
#include "Sync/XMLInputDataOrError_y.h"
#include "System/ResourceStrings_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLDOM_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xI.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"
#include "XMLSyntax/XMLSyntaxView_y.h"
#include "XMLViews/JSONRoute_y.h"
#include "XMLViews/QualityBar_y.h"
#include "XMLViews/ViewPages_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLElementInspector_y.h"
#include "XMLViews/XMLElementNavigator_y.h"
#include "XMLViews/XMLElementWithAttributes_y.h"
#include "XMLViews/XMLEntitiesInspector_y.h"
#include "XMLViews/XMLErrorLabel_y.h"
#include "XMLViews/XMLModelInspector_y.h"
#include "XMLViews/XMLOutline_y.h"
#include "XMLViews/XPathEditor_y.h"

struct IySyncControl;
class TxEditor;

// Conversions between a JSON route and the address of the JSON item it names
// in an editor's text, as the JSON expert answers them. The sync manager
// hands them to the editor's control; without them the editor neither
// selects by a route nor reports one.
struct IyEditorJSONRoutes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9C41E2B7-0A5D-4F63-B8E9-27D6C13A5F80}");
  virtual Ref<IyJSONAddress> JSONRouteToJSONAddress(TxEditor& Editor, const Ref<IyJSONRoute>& JSONRoute) = 0;
  virtual Ref<IyJSONRoute> JSONAddressToJSONRoute(TxEditor& Editor, const Ref<IyJSONAddress>& JSONAddress) = 0;
};
Y_REGISTER_INTERFACE(IyEditorJSONRoutes);

// The sync events: one handler each, empty or set; Sender is the control
// that fires.
using TySyncControlEvent = std::function<void(IySyncControl* Sender)>;
using TyFiletypeChangedEvent = TySyncControlEvent;
using TySelectionChangedEvent = TySyncControlEvent;
using TyTextChangedEvent = TySyncControlEvent;

struct IySyncControl : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2DCC7AE3-6E08-4B9D-B388-7986BC626CA6}");

  // Open rule (above) for each kind of content.
  virtual void OpenByXMLDOMDocument(bool ForceSync, Int64 SyncID, const Ref<IXMLDOMDocument2>& XMLDOMDocument,
                                    StringView PrefixDefaultNamespaceForViewing) = 0;
  virtual void OpenByXMLDOMXPathList(bool ForceSync, Int64 SyncID, const Ref<IyProcessorInfo>& ProcessorInfo,
                                     const Ref<IXMLDOMXPathList>& XMLDOMXPathList,
                                     StringView PrefixDefaultNamespaceForViewing, const Ref<IyXMLErrs>& XMLErrs,
                                     const Ref<IyXMLErr>& XPathErr) = 0;
  virtual void OpenByXMLElementWithAttributes(bool ForceSync, Int64 SyncID,
                                              const Ref<IyXMLElementWithAttributes>& XMLElementWithAttributes) = 0;
  virtual void OpenByXMLNode(bool ForceSync, Int64 SyncID, const Ref<IxXMLNode>& XMLNode) = 0;
  virtual void OpenByXMLSyntax(bool ForceSync, Int64 SyncID, const Ref<IyXMLSyntax>& XMLSyntax) = 0;
  virtual void OpenByXMLSyntaxElement(bool ForceSync, Int64 SyncID, const Ref<IyElement>& XMLSyntaxElement) = 0;

  // Select rule (above) for each kind of position.
  virtual void SelectByJSONAddress(const Ref<IyJSONAddress>& JSONAddress) = 0;
  virtual void SelectByJSONRoute(const Ref<IyJSONRoute>& JSONRoute) = 0;
  virtual void SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddressWithoutText) = 0;
  virtual void SelectByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) = 0;
  virtual void SelectByXMLElement(TyXMLElementNavigatorElementType XMLElement) = 0;
  virtual void SelectByXMLElementWithAttributes(const Ref<IyXMLElementWithAttributes>& XMLElementWithAttributes) = 0;
  virtual void SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText) = 0;
  virtual void SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint) = 0;
  virtual void SelectByXMLNode(const Ref<IxXMLNode>& XMLNode) = 0;
  virtual void SelectByXMLSyntaxElement(const Ref<IyElement>& XMLSyntaxElement) = 0;
  // Implemented by no control.
  virtual void SelectByXPath_FRUIT_want_niet_echt_selection(StringView XPath) = 0;
  // The editor selects the whole element around its caret.
  virtual void SelectCurrentElement() = 0;
  virtual void SetFocus() = 0;

  // A pass begins, for the editor's stamp SyncID.
  virtual void SynchronizingStarted(Int64 SyncID) = 0;
  // A pass ended: the document's URL and the parse error of the pass's DOM
  // document (nil when none was made).
  virtual void SynchronizingReady(Int64 SyncID, StringView URL, const Ref<IXMLDOMParseError>& XMLDOMParseError) = 0;

  // True from the start of a pass to its end.
  virtual bool getIsSynchronizing() = 0;
  virtual void setIsSynchronizing(bool IsSynchronizing) = 0;
  // The component is actually visible.
  virtual bool getActive() = 0;
  // The component holds something to take a selection from.
  virtual bool getData() = 0;
  virtual bool getFocused() = 0;
  // The document must not be analysed (the editor only).
  virtual bool getPanic() = 0;
  // The stamp of the editor state shown; -1 for nothing yet.
  virtual Int64 getSyncID() = 0;
  virtual Ref<IyFiletype> getFiletype() = 0;
  virtual Ref<IyXMLPrefixMappings> getPrefixMappings() = 0;
  // Mappings for XPath: the default namespace bound to PrefixDefaultNamespace
  // (and, unless IsXPath10, kept under the empty prefix too).
  virtual Ref<IyXMLPrefixMappings> getPrefixMappingsWithPrefixDefaultNamespace(StringView PrefixDefaultNamespace,
                                                                               bool IsXPath10) = 0;
  virtual Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() = 0;
  virtual Ref<IyXMLInputDataOrError> getXMLInputDataOrError() = 0;
  virtual Ref<IyJSONAddress> getJSONAddress() = 0;
  virtual Ref<IyJSONRoute> getJSONRoute() = 0;
  virtual Ref<IyXMLAddress> getXMLAddressWithoutText() = 0;
  virtual Ref<IyXMLAddress> getXMLAddressWithText() = 0;
  virtual Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText() = 0;
  virtual Ref<IyXMLMoodyPint> getXMLMoodyPint() = 0;
  // The component exchanges its selection as a moody location / pint; the
  // sync thread then uses it instead of an XML address.
  virtual bool getSupportsXMLMoodyLocationNoText() = 0;
  virtual bool getSupportsXMLMoodyPint() = 0;
  // The navigator's active element.
  virtual TyXMLElementNavigatorElementType getXMLElement() = 0;
  // The node at the caret, and its root in XMLRoot.
  virtual Ref<IxXMLNode> getXMLNode(Ref<IxXMLNode>& XMLRoot) = 0;
  virtual Ref<IyXMLSyntax> getXMLSyntaxOfRootElement() = 0;
  // The declaration of the element at the caret.
  virtual Ref<IyElement> getXMLSyntaxElement() = 0;
  // An XPath of the node at the caret.
  virtual String getXPath(StringView PrefixDefaultNamespace) = 0;
  // The expression the user typed in the XPath evaluator.
  virtual String getXPath2() = 0;

  virtual TyFiletypeChangedEvent getOnFiletypeChanged() = 0;
  virtual void setOnFiletypeChanged(const TyFiletypeChangedEvent& OnFiletypeChanged) = 0;
  virtual TySelectionChangedEvent getOnSelectionChanged() = 0;
  virtual void setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) = 0;
  virtual TyTextChangedEvent getOnTextChanged() = 0;
  virtual void setOnTextChanged(const TyTextChangedEvent& OnTextChanged) = 0;
};
Y_REGISTER_INTERFACE(IySyncControl);

// A control whose answer to getXMLAddressWithoutText can be made ready off
// the main thread (the editor's): the sync thread notes on the main thread
// where the next answer is wanted, then counts what that answer walks over
// on its own thread, so that the main thread's answer finds it counted.
struct IySyncControlAddressAhead : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9E41D6B2-3C7A-4F15-A8E0-5B2D74C1F936}");
  // On the main thread: the caret's line is noted (0, nothing to count, for
  // a document that is not XML).
  virtual void NoteXMLAddressLine() = 0;
  // On any thread: counts ahead for the noted line, under the document's
  // read lock taken for a short slice at a time; stops when a writer holds
  // the lock (a changed text is counted by its own pass) or Stop answers
  // true between slices.
  virtual void CountXMLAddressAhead(const std::function<bool()>& Stop) = 0;
};
Y_REGISTER_INTERFACE(IySyncControlAddressAhead);

// The three stored handlers of a control whose setters hook nothing.
class CySyncControlEvents : public CyObject, public virtual IySyncControl {
 public:
  TyFiletypeChangedEvent getOnFiletypeChanged() override { return _OnFiletypeChanged; }
  void setOnFiletypeChanged(const TyFiletypeChangedEvent& Value) override { _OnFiletypeChanged = Value; }
  TySelectionChangedEvent getOnSelectionChanged() override { return _OnSelectionChanged; }
  void setOnSelectionChanged(const TySelectionChangedEvent& Value) override { _OnSelectionChanged = Value; }
  TyTextChangedEvent getOnTextChanged() override { return _OnTextChanged; }
  void setOnTextChanged(const TyTextChangedEvent& Value) override { _OnTextChanged = Value; }

 protected:
  TyFiletypeChangedEvent _OnFiletypeChanged;
  TySelectionChangedEvent _OnSelectionChanged;
  TyTextChangedEvent _OnTextChanged;
};

// The empty control: holds only the three handlers (it never fires them)
// and answers every other operation with nothing, false, -1 or an empty
// value; SelectCurrentElement, getJSONAddress, getJSONRoute and the two
// syntax getters are never asked of it and end the program.
class CySyncControlNIL final : public CySyncControlEvents {
 public:
  void OpenByXMLDOMDocument(bool, Int64, const Ref<IXMLDOMDocument2>&, StringView) override {}
  void OpenByXMLDOMXPathList(bool, Int64, const Ref<IyProcessorInfo>&, const Ref<IXMLDOMXPathList>&, StringView,
                             const Ref<IyXMLErrs>&, const Ref<IyXMLErr>&) override {}
  void OpenByXMLElementWithAttributes(bool, Int64, const Ref<IyXMLElementWithAttributes>&) override {}
  void OpenByXMLNode(bool, Int64, const Ref<IxXMLNode>&) override {}
  void OpenByXMLSyntax(bool, Int64, const Ref<IyXMLSyntax>&) override {}
  void OpenByXMLSyntaxElement(bool, Int64, const Ref<IyElement>&) override {}
  void SelectByJSONAddress(const Ref<IyJSONAddress>&) override {}
  void SelectByJSONRoute(const Ref<IyJSONRoute>&) override {}
  void SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>&) override {}
  void SelectByXMLAddressWithText(const Ref<IyXMLAddress>&) override {}
  void SelectByXMLElement(TyXMLElementNavigatorElementType) override {}
  void SelectByXMLElementWithAttributes(const Ref<IyXMLElementWithAttributes>&) override {}
  void SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>&) override {}
  void SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>&) override {}
  void SelectByXMLNode(const Ref<IxXMLNode>&) override {}
  void SelectByXMLSyntaxElement(const Ref<IyElement>&) override {}
  void SelectByXPath_FRUIT_want_niet_echt_selection(StringView) override {}
  [[noreturn]] void SelectCurrentElement() override;
  void SetFocus() override {}
  void SynchronizingStarted(Int64) override {}
  void SynchronizingReady(Int64, StringView, const Ref<IXMLDOMParseError>&) override {}
  bool getIsSynchronizing() override { return false; }
  void setIsSynchronizing(bool) override {}
  bool getActive() override { return false; }
  bool getData() override { return false; }
  bool getFocused() override { return false; }
  bool getPanic() override { return false; }
  Int64 getSyncID() override { return -1; }
  Ref<IyFiletype> getFiletype() override { return nullptr; }
  Ref<IyXMLPrefixMappings> getPrefixMappings() override { return nullptr; }
  Ref<IyXMLPrefixMappings> getPrefixMappingsWithPrefixDefaultNamespace(StringView, bool) override { return nullptr; }
  Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() override { return nullptr; }
  Ref<IyXMLInputDataOrError> getXMLInputDataOrError() override { return nullptr; }
  [[noreturn]] Ref<IyJSONAddress> getJSONAddress() override;
  [[noreturn]] Ref<IyJSONRoute> getJSONRoute() override;
  Ref<IyXMLAddress> getXMLAddressWithoutText() override { return nullptr; }
  Ref<IyXMLAddress> getXMLAddressWithText() override { return nullptr; }
  Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText() override { return nullptr; }
  Ref<IyXMLMoodyPint> getXMLMoodyPint() override { return nullptr; }
  bool getSupportsXMLMoodyLocationNoText() override { return false; }
  bool getSupportsXMLMoodyPint() override { return false; }
  TyXMLElementNavigatorElementType getXMLElement() override { return {-1, -1}; }
  Ref<IxXMLNode> getXMLNode(Ref<IxXMLNode>& XMLRoot) override {
    XMLRoot = nullptr;
    return nullptr;
  }
  [[noreturn]] Ref<IyXMLSyntax> getXMLSyntaxOfRootElement() override;
  [[noreturn]] Ref<IyElement> getXMLSyntaxElement() override;
  String getXPath(StringView) override { return String(); }
  String getXPath2() override { return String(); }
};

// The sync control of an editor: where the caret stands in every kind of
// position a view understands, the document as XML input, and the editor's
// selection moved from a view. Positions come from the caret (point 1)
// alone, except the JSON address, which spans the whole selection; the four
// position caches and the syntax pair hold from one SynchronizingStarted to
// the next, so within one pass the editor is asked once. The editor is not
// owned and must outlive the control.
//
// Its setters own the editor's OnFiletypeChange (file type), OnFocusChanged
// and OnMoveTo (selection: gaining the focus, not losing it, and every
// move) and OnText (text) while their handler is set; the destructor gives
// back the slots it still holds.
class CyEditorSyncControl final : public CyObject,
                                  public virtual IySyncControl,
                                  public virtual IySyncControlAddressAhead {
 public:
  // JSONRoutes may be nil: no route is selected or reported then.
  explicit CyEditorSyncControl(TxEditor* Editor, const Ref<IyEditorJSONRoutes>& JSONRoutes = nullptr);
  ~CyEditorSyncControl() noexcept override;

  [[noreturn]] void OpenByXMLDOMDocument(bool, Int64, const Ref<IXMLDOMDocument2>&, StringView) override;
  [[noreturn]] void OpenByXMLDOMXPathList(bool, Int64, const Ref<IyProcessorInfo>&, const Ref<IXMLDOMXPathList>&,
                                          StringView, const Ref<IyXMLErrs>&, const Ref<IyXMLErr>&) override;
  [[noreturn]] void OpenByXMLElementWithAttributes(bool, Int64, const Ref<IyXMLElementWithAttributes>&) override;
  [[noreturn]] void OpenByXMLNode(bool, Int64, const Ref<IxXMLNode>&) override;
  [[noreturn]] void OpenByXMLSyntax(bool, Int64, const Ref<IyXMLSyntax>&) override;
  [[noreturn]] void OpenByXMLSyntaxElement(bool, Int64, const Ref<IyElement>&) override;
  void SelectByJSONAddress(const Ref<IyJSONAddress>& JSONAddress) override;
  void SelectByJSONRoute(const Ref<IyJSONRoute>& JSONRoute) override;
  [[noreturn]] void SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>&) override;
  // A node the address does not denote collapses the selection onto the
  // caret.
  void SelectByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) override;
  void SelectByXMLElement(TyXMLElementNavigatorElementType XMLElement) override;
  [[noreturn]] void SelectByXMLElementWithAttributes(const Ref<IyXMLElementWithAttributes>&) override;
  void SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText) override;
  void SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint) override;
  [[noreturn]] void SelectByXMLNode(const Ref<IxXMLNode>&) override;
  [[noreturn]] void SelectByXMLSyntaxElement(const Ref<IyElement>&) override;
  [[noreturn]] void SelectByXPath_FRUIT_want_niet_echt_selection(StringView) override;
  // XML only: the caret to the head of the element around it, the sidekick
  // to its tail; nothing when that is the selection already or when either
  // end is not found.
  void SelectCurrentElement() override;
  void SetFocus() override;
  // Empties the position and syntax caches.
  void SynchronizingStarted(Int64 SyncID) override;
  void SynchronizingReady(Int64, StringView, const Ref<IXMLDOMParseError>&) override {}
  bool getIsSynchronizing() override { return _EditorIsSynchronizing; }
  void setIsSynchronizing(bool IsSynchronizing) override { _EditorIsSynchronizing = IsSynchronizing; }
  bool getActive() override;
  bool getData() override { return true; }
  bool getFocused() override;
  bool getPanic() override;
  // The markup document's unique current ID.
  Int64 getSyncID() override;
  Ref<IyFiletype> getFiletype() override;
  // Read afresh on every call; nil when the file type has no XML footprint.
  Ref<IyXMLPrefixMappings> getPrefixMappings() override;
  Ref<IyXMLPrefixMappings> getPrefixMappingsWithPrefixDefaultNamespace(StringView PrefixDefaultNamespace,
                                                                       bool IsXPath10) override;
  Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() override;
  // The input data, or the message of the exception that prevented it up to
  // its first line break.
  Ref<IyXMLInputDataOrError> getXMLInputDataOrError() override;
  Ref<IyJSONAddress> getJSONAddress() override;
  Ref<IyJSONRoute> getJSONRoute() override;
  Ref<IyXMLAddress> getXMLAddressWithoutText() override;
  [[noreturn]] Ref<IyXMLAddress> getXMLAddressWithText() override;
  Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText() override;
  Ref<IyXMLMoodyPint> getXMLMoodyPint() override;
  bool getSupportsXMLMoodyLocationNoText() override { return false; }
  bool getSupportsXMLMoodyPint() override { return false; }
  [[noreturn]] TyXMLElementNavigatorElementType getXMLElement() override;
  // XML only; nil and a nil root otherwise.
  Ref<IxXMLNode> getXMLNode(Ref<IxXMLNode>& XMLRoot) override;
  // Nil for a document that is not XML or has no syntax file yet (none is
  // built).
  Ref<IyXMLSyntax> getXMLSyntaxOfRootElement() override;
  Ref<IyElement> getXMLSyntaxElement() override;
  String getXPath(StringView PrefixDefaultNamespace) override;
  [[noreturn]] String getXPath2() override;
  TyFiletypeChangedEvent getOnFiletypeChanged() override { return _OnFiletypeChanged; }
  void setOnFiletypeChanged(const TyFiletypeChangedEvent& OnFiletypeChanged) override;
  TySelectionChangedEvent getOnSelectionChanged() override { return _OnSelectionChanged; }
  void setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) override;
  TyTextChangedEvent getOnTextChanged() override { return _OnTextChanged; }
  void setOnTextChanged(const TyTextChangedEvent& OnTextChanged) override;
  void NoteXMLAddressLine() override;
  void CountXMLAddressAhead(const std::function<bool()>& Stop) override;

 private:
  void FiletypeChangeEvent();
  void FocusChangedEvent();
  void MoveToEvent();
  void TextEvent();
  void UpdateXMLSyntax();
  bool IsXML();

  TxEditor* _Editor;
  Ref<IyEditorJSONRoutes> _JSONRoutes;
  bool _EditorIsSynchronizing = false;
  Ref<IyJSONAddress> _JSONAddress;
  Ref<IyXMLAddress> _XMLAddressWithoutText;
  Ref<IyXMLMoodyLocationNoText> _XMLMoodyLocationNoText;
  Ref<IyXMLMoodyPint> _XMLMoodyPint;
  Ref<IyXMLSyntax> _XMLSyntaxOfRootElement;
  Ref<IyElement> _XMLSyntaxElement;
  bool _XMLSyntaxIsUpToDate = false;
  std::atomic<Integer> _XMLAddressLine{0};
  TyFiletypeChangedEvent _OnFiletypeChanged;
  TySelectionChangedEvent _OnSelectionChanged;
  TyTextChangedEvent _OnTextChanged;
};

// The text of a message up to its first line break; all of it when it has
// none.
String FirstLineOfMessage(StringView Message);

// --- The views' controls ---------------------------------------------------
//
// Each wraps one view of the active document, reached through its tool
// window's page (the navigator directly). The page keeps the stamp of what
// the view shows (the navigator's control keeps it itself, -1 until the
// first open). Double clicks in the navigator, the outline and the XPath
// result list give the focus back to the active editor unless a pass runs;
// one in the entities inspector inserts a reference to the selected entity.
//
// The hooks each control sets on its view are its own: the constructor's
// always-on hooks, and those its event setters take while a handler is set.
// A setter finding the slot in the wrong state is a failed check. When the
// control goes it takes back every hook the view still holds of it (a hook
// a later control put there stays), so a view never calls a freed control.
// Pages are held by counted reference, the navigator by a plain one; the
// views must outlive their controls.

inline constexpr TyResourceString rsSyncBusy{64696, u"Busy..."};
inline constexpr TyResourceString rsSyncWellFormed{64697, u"Well-formed."};
// The layer's table, registered by the start-up.
extern const TyResourceString SyncResourceStrings[2];

// What the six share: the synchronising flag, the three stored handlers and
// an end to the program for every operation the view does not support.
class CyViewSyncControl : public CySyncControlEvents {
 public:
  void OpenByXMLDOMDocument(bool, Int64, const Ref<IXMLDOMDocument2>&, StringView) override { ShouldNeverHappen(); }
  void OpenByXMLDOMXPathList(bool, Int64, const Ref<IyProcessorInfo>&, const Ref<IXMLDOMXPathList>&, StringView,
                             const Ref<IyXMLErrs>&, const Ref<IyXMLErr>&) override {
    ShouldNeverHappen();
  }
  void OpenByXMLElementWithAttributes(bool, Int64, const Ref<IyXMLElementWithAttributes>&) override {
    ShouldNeverHappen();
  }
  void OpenByXMLNode(bool, Int64, const Ref<IxXMLNode>&) override { ShouldNeverHappen(); }
  void OpenByXMLSyntax(bool, Int64, const Ref<IyXMLSyntax>&) override { ShouldNeverHappen(); }
  void OpenByXMLSyntaxElement(bool, Int64, const Ref<IyElement>&) override { ShouldNeverHappen(); }
  void SelectByJSONAddress(const Ref<IyJSONAddress>&) override { ShouldNeverHappen(); }
  void SelectByJSONRoute(const Ref<IyJSONRoute>&) override { ShouldNeverHappen(); }
  void SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>&) override { ShouldNeverHappen(); }
  void SelectByXMLAddressWithText(const Ref<IyXMLAddress>&) override { ShouldNeverHappen(); }
  void SelectByXMLElement(TyXMLElementNavigatorElementType) override { ShouldNeverHappen(); }
  void SelectByXMLElementWithAttributes(const Ref<IyXMLElementWithAttributes>&) override { ShouldNeverHappen(); }
  void SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>&) override { ShouldNeverHappen(); }
  void SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>&) override { ShouldNeverHappen(); }
  void SelectByXMLNode(const Ref<IxXMLNode>&) override { ShouldNeverHappen(); }
  void SelectByXMLSyntaxElement(const Ref<IyElement>&) override { ShouldNeverHappen(); }
  void SelectByXPath_FRUIT_want_niet_echt_selection(StringView) override { ShouldNeverHappen(); }
  void SelectCurrentElement() override { ShouldNeverHappen(); }
  void SynchronizingStarted(Int64) override {}
  void SynchronizingReady(Int64, StringView, const Ref<IXMLDOMParseError>&) override {}
  bool getIsSynchronizing() override { return _IsSynchronizing; }
  void setIsSynchronizing(bool IsSynchronizing) override { _IsSynchronizing = IsSynchronizing; }
  bool getData() override { return true; }
  bool getPanic() override { return false; }
  Ref<IyFiletype> getFiletype() override { ShouldNeverHappen(); }
  Ref<IyXMLPrefixMappings> getPrefixMappings() override { ShouldNeverHappen(); }
  Ref<IyXMLPrefixMappings> getPrefixMappingsWithPrefixDefaultNamespace(StringView, bool) override {
    ShouldNeverHappen();
  }
  Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() override { ShouldNeverHappen(); }
  Ref<IyXMLInputDataOrError> getXMLInputDataOrError() override { ShouldNeverHappen(); }
  Ref<IyJSONAddress> getJSONAddress() override { ShouldNeverHappen(); }
  Ref<IyJSONRoute> getJSONRoute() override { ShouldNeverHappen(); }
  Ref<IyXMLAddress> getXMLAddressWithoutText() override { ShouldNeverHappen(); }
  Ref<IyXMLAddress> getXMLAddressWithText() override { ShouldNeverHappen(); }
  Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText() override { ShouldNeverHappen(); }
  Ref<IyXMLMoodyPint> getXMLMoodyPint() override { ShouldNeverHappen(); }
  bool getSupportsXMLMoodyLocationNoText() override { return false; }
  bool getSupportsXMLMoodyPint() override { return false; }
  TyXMLElementNavigatorElementType getXMLElement() override { ShouldNeverHappen(); }
  Ref<IxXMLNode> getXMLNode(Ref<IxXMLNode>&) override { ShouldNeverHappen(); }
  Ref<IyXMLSyntax> getXMLSyntaxOfRootElement() override { ShouldNeverHappen(); }
  Ref<IyElement> getXMLSyntaxElement() override { ShouldNeverHappen(); }
  String getXPath(StringView) override { ShouldNeverHappen(); }
  String getXPath2() override { ShouldNeverHappen(); }

 protected:
  void FireSelectionChanged() {
    if (_OnSelectionChanged) _OnSelectionChanged(this);
  }
  void FireTextChanged() {
    if (_OnTextChanged) _OnTextChanged(this);
  }
  // The double click of most views: the active editor gets the focus,
  // unless a pass runs.
  void FocusActiveEditor();

  bool _IsSynchronizing = false;
};

class CyXMLElementInspectorSyncControl final : public CyViewSyncControl {
 public:
  explicit CyXMLElementInspectorSyncControl(const Ref<IyXMLElementInspector>& XMLElementInspector);
  ~CyXMLElementInspectorSyncControl() noexcept override;
  void OpenByXMLElementWithAttributes(bool ForceSync, Int64 SyncID,
                                      const Ref<IyXMLElementWithAttributes>& XMLElementWithAttributes) override;
  // Reopens the view unless it shows an element at the same place already.
  void SelectByXMLElementWithAttributes(const Ref<IyXMLElementWithAttributes>& XMLElementWithAttributes) override;
  void SetFocus() override;
  // Read-only during a pass.
  void SynchronizingStarted(Int64 SyncID) override;
  void SynchronizingReady(Int64 SyncID, StringView URL, const Ref<IXMLDOMParseError>& XMLDOMParseError) override;
  // The attribute edited in the view: the page is stamped with the active
  // document's state, so the pass this edit causes leaves the view alone.
  void AttributeChangedEvent(TyXMLElementInspector* Sender, const String& Name, const String& Value);
  void FocusChangedEvent(TyXMLElementInspector* Sender);
  bool getActive() override;
  // Also while a cell is being edited in place.
  bool getFocused() override;
  Int64 getSyncID() override;

 private:
  TyXMLElementInspector* View();
  Ref<IyXMLElementInspector> _XMLElementInspector;
};

class CyXMLElementNavigatorSyncControl final : public CyViewSyncControl {
 public:
  explicit CyXMLElementNavigatorSyncControl(TyXMLElementNavigator* XMLElementNavigator);
  ~CyXMLElementNavigatorSyncControl() noexcept override;
  void OpenByXMLNode(bool ForceSync, Int64 SyncID, const Ref<IxXMLNode>& XMLNode) override;
  void SelectByXMLNode(const Ref<IxXMLNode>& XMLNode) override;
  void SetFocus() override;
  void FocusChangedEvent(TWinControlW* Sender);
  void LeftButtonDoubleClickEvent(TWinControlW* Sender);
  void SelectElementEvent(TyXMLElementNavigator* Sender, Integer LHead, Integer CHead);
  bool getActive() override;
  bool getFocused() override;
  Int64 getSyncID() override { return _XMLElementNavigatorSyncID; }
  // (1, 1) when no element is active.
  TyXMLElementNavigatorElementType getXMLElement() override;
  // Takes the navigator's OnFocusChanged and OnSelectElement.
  void setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) override;

 private:
  TyXMLElementNavigator* _XMLElementNavigator;
  Int64 _XMLElementNavigatorSyncID = -1;
};

class CyXMLEntitiesInspectorSyncControl final : public CyViewSyncControl {
 public:
  explicit CyXMLEntitiesInspectorSyncControl(const Ref<IyXMLEntitiesInspector>& XMLEntitiesInspector);
  ~CyXMLEntitiesInspectorSyncControl() noexcept override;
  void OpenByXMLSyntax(bool ForceSync, Int64 SyncID, const Ref<IyXMLSyntax>& XMLSyntax) override;
  void SetFocus() override;
  // Replaces the active editor's selection by a reference to the selected
  // entity, left selected, as one undo step.
  void LeftButtonDoubleClickEvent(TVirtualStringTree* Sender);
  bool getActive() override;
  bool getFocused() override;
  Int64 getSyncID() override;

 private:
  TyXMLEntitiesInspector* View();
  Ref<IyXMLEntitiesInspector> _XMLEntitiesInspector;
};

class CyXMLModelInspectorSyncControl final : public CyViewSyncControl {
 public:
  explicit CyXMLModelInspectorSyncControl(const Ref<IyXMLModelInspector>& XMLModelInspector)
      : _XMLModelInspector(XMLModelInspector) {}
  void OpenByXMLSyntaxElement(bool ForceSync, Int64 SyncID, const Ref<IyElement>& XMLSyntaxElement) override;
  void SelectByXMLSyntaxElement(const Ref<IyElement>& XMLSyntaxElement) override;
  void SetFocus() override;
  bool getActive() override;
  bool getFocused() override;
  Int64 getSyncID() override;

 private:
  TyXMLModelInspector* View();
  Ref<IyXMLModelInspector> _XMLModelInspector;
};

class CyXMLOutlineSyncControl final : public CyViewSyncControl {
 public:
  explicit CyXMLOutlineSyncControl(const Ref<IyXMLOutlineWrapper>& XMLOutlineWrapper);
  ~CyXMLOutlineSyncControl() noexcept override;
  void OpenByXMLDOMDocument(bool ForceSync, Int64 SyncID, const Ref<IXMLDOMDocument2>& XMLDOMDocument,
                            StringView PrefixDefaultNamespaceForViewing) override;
  void SelectByJSONAddress(const Ref<IyJSONAddress>& JSONAddress) override;
  void SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddressWithoutText) override;
  void SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText) override;
  void SetFocus() override;
  // The quality bar waits while the outline is about to change...
  void SynchronizingStarted(Int64 SyncID) override;
  // ...and then tells whether the pass's document was well-formed.
  void SynchronizingReady(Int64 SyncID, StringView URL, const Ref<IXMLDOMParseError>& XMLDOMParseError) override;
  void FocusChangedEvent(TVirtualStringTree* Sender, PVirtualNode Node, TColumnIndex Column);
  void FocusChangingEvent(TVirtualStringTree* Sender, PVirtualNode OldNode, PVirtualNode NewNode,
                          TColumnIndex OldColumn, TColumnIndex NewColumn, bool& Allowed);
  void LeftButtonDoubleClickEvent(TVirtualStringTree* Sender);
  bool getActive() override;
  bool getFocused() override;
  Int64 getSyncID() override;
  Ref<IyJSONAddress> getJSONAddress() override;
  Ref<IyXMLAddress> getXMLAddressWithText() override;
  Ref<IyXMLMoodyLocationNoText> getXMLMoodyLocationNoText() override;
  Ref<IyXMLMoodyPint> getXMLMoodyPint() override;
  bool getSupportsXMLMoodyLocationNoText() override;
  // Takes the outline's OnFocusChanged and OnFocusChanging.
  void setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) override;

 private:
  TyXMLOutline* View();
  Ref<IyXMLOutlineWrapper> _XMLOutlineWrapper;
};

class CyXPathEvaluatorSyncControl final : public CyViewSyncControl {
 public:
  explicit CyXPathEvaluatorSyncControl(const Ref<IyXPathEvaluator>& XPathEvaluator);
  ~CyXPathEvaluatorSyncControl() noexcept override;
  // The result list, the error label and the expression's error underline.
  void OpenByXMLDOMXPathList(bool ForceSync, Int64 SyncID, const Ref<IyProcessorInfo>& ProcessorInfo,
                             const Ref<IXMLDOMXPathList>& XMLDOMXPathList, StringView PrefixDefaultNamespaceForViewing,
                             const Ref<IyXMLErrs>& XMLErrs, const Ref<IyXMLErr>& XPathErr) override;
  void SelectByJSONRoute(const Ref<IyJSONRoute>& JSONRoute) override;
  void SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddressWithoutText) override;
  void SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint) override;
  void SetFocus() override;
  // The expression changed: the handler the control replaced runs first
  // (the page's own), then the page is stamped -1, so that the next pass
  // evaluates again.
  void ChangeOrUndoEvent(TWinControl* Sender);
  void FocusChangedEvent(TWinControlW* Sender);
  void LeftButtonDoubleClickEvent(TWinControlW* Sender);
  void SelectItemEvent(TWinControl* Sender, Integer ItemIndex, bool Selected);
  bool getActive() override;
  // The result list holds at least one node.
  bool getData() override;
  bool getFocused() override;
  Int64 getSyncID() override;
  Ref<IyJSONRoute> getJSONRoute() override;
  Ref<IyXMLAddress> getXMLAddressWithText() override;
  Ref<IyXMLMoodyPint> getXMLMoodyPint() override;
  bool getSupportsXMLMoodyPint() override;
  String getXPath2() override;
  // Takes the result list's OnFocusChanged and OnSelectItem.
  void setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) override;
  // Takes the expression editor's OnChange, keeping the handler it held
  // (the page's stamp reset) to call first and to give back.
  void setOnTextChanged(const TyTextChangedEvent& OnTextChanged) override;

 private:
  TXMLDOMNodeListBoxW* List();
  Ref<IyXPathEvaluator> _XPathEvaluator;
  TNotifyEvent _ReplacedOnChange;
};
