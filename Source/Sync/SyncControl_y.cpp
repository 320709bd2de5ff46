/*
 * Puts the editor and the views around it behind one control interface, so that a synchronizing
 * pass can read a selection or document from one and show it in another. The editor's control
 * supplies the data, and keeps several of its answers from one SynchronizingStarted to the next. A
 * view's Open method does nothing when the view already carries the pass's sync ID, unless forced,
 * and takes over the ID once it has opened or closed the view. User actions travel the other way:
 * a control hooks the event slots of its editor or view, and its handlers pass the event on to
 * whoever set OnSelectionChanged or OnTextChanged.
 */
#include "Sync/SyncControl_y.h"

#include "Completion/ActiveEditor_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Format_y.h"
#include "XML/MSXML6_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLFront/XMLUAEditorHelper_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

// The NIL control has no data behind it, so asking it for any of these is a caller's mistake and
// ends in ShouldNeverHappen, not in an empty answer that would look like a real one.
void CySyncControlNIL::SelectCurrentElement() { ShouldNeverHappen(); }
Ref<IyJSONAddress> CySyncControlNIL::getJSONAddress() { ShouldNeverHappen(); }
Ref<IyJSONRoute> CySyncControlNIL::getJSONRoute() { ShouldNeverHappen(); }
Ref<IyXMLSyntax> CySyncControlNIL::getXMLSyntaxOfRootElement() { ShouldNeverHappen(); }
Ref<IyElement> CySyncControlNIL::getXMLSyntaxElement() { ShouldNeverHappen(); }

// --- The editor's control ----------------------------------------------------

namespace {

constexpr StringView SyncControlUnit = u"Source\\Sync\\SyncControl_y";

// Hooks Handler into an editor's event slot, which must be free.
template <typename TyEvent, typename TyHandler>
void SyncControlHook(TyEvent& Slot, TyHandler&& Handler, Integer Line) {
  // Line is a number the caller picks to tell the checks of this unit apart, not a line of the
  // source. Keep the numbers distinct per slot when adding a hook, or a failed check no longer
  // says which slot it was.
  yAssert(!Slot, SyncControlUnit, Line);
  Slot = std::forward<TyHandler>(Handler);
}

// Empties an event slot this control holds; it must be occupied.
template <typename TyEvent>
void SyncControlUnhook(TyEvent& Slot, Integer Line) {
  yAssert(static_cast<bool>(Slot), SyncControlUnit, Line);
  Slot = nullptr;
}

}  // namespace

String FirstLineOfMessage(StringView Message) {
  const size_t At = Message.find_first_of(u"\r\n");
  return String(At == StringView::npos ? Message : Message.substr(0, At));
}

CyEditorSyncControl::CyEditorSyncControl(TxEditor* Editor, const Ref<IyEditorJSONRoutes>& JSONRoutes)
    : _Editor(Editor), _JSONRoutes(JSONRoutes) {}

// A stored handler means its slots are taken, because the setters store it last; that is why the
// slots are emptied here without a look at what they hold. The editor must still exist at this
// point.
CyEditorSyncControl::~CyEditorSyncControl() noexcept {
  // A freed control must leave no handler of its own on the editor.
  if (_OnFiletypeChanged) _Editor->OnFiletypeChange = nullptr;
  // One handler stands for two slots: both were taken together in setOnSelectionChanged, so both
  // are given back together.
  if (_OnSelectionChanged) {
    _Editor->OnFocusChanged = nullptr;
    _Editor->OnMoveTo = nullptr;
  }
  if (_OnTextChanged) _Editor->OnText = nullptr;
}

// The editor shows its own text and is not filled from another view's data, so the Open calls end
// in ShouldNeverHappen. The same holds for the selections and getters of this group, which belong
// to the views' side of the interface.
void CyEditorSyncControl::OpenByXMLDOMDocument(bool, Int64, const Ref<IXMLDOMDocument2>&, StringView) {
  ShouldNeverHappen();
}
void CyEditorSyncControl::OpenByXMLDOMXPathList(bool, Int64, const Ref<IyProcessorInfo>&, const Ref<IXMLDOMXPathList>&,
                                                StringView, const Ref<IyXMLErrs>&, const Ref<IyXMLErr>&) {
  ShouldNeverHappen();
}
void CyEditorSyncControl::OpenByXMLElementWithAttributes(bool, Int64, const Ref<IyXMLElementWithAttributes>&) {
  ShouldNeverHappen();
}
void CyEditorSyncControl::OpenByXMLNode(bool, Int64, const Ref<IxXMLNode>&) { ShouldNeverHappen(); }
void CyEditorSyncControl::OpenByXMLSyntax(bool, Int64, const Ref<IyXMLSyntax>&) { ShouldNeverHappen(); }
void CyEditorSyncControl::OpenByXMLSyntaxElement(bool, Int64, const Ref<IyElement>&) { ShouldNeverHappen(); }
void CyEditorSyncControl::SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>&) { ShouldNeverHappen(); }
void CyEditorSyncControl::SelectByXMLElementWithAttributes(const Ref<IyXMLElementWithAttributes>&) {
  ShouldNeverHappen();
}
void CyEditorSyncControl::SelectByXMLNode(const Ref<IxXMLNode>&) { ShouldNeverHappen(); }
void CyEditorSyncControl::SelectByXMLSyntaxElement(const Ref<IyElement>&) { ShouldNeverHappen(); }
void CyEditorSyncControl::SelectByXPath_FRUIT_want_niet_echt_selection(StringView) { ShouldNeverHappen(); }
Ref<IyXMLAddress> CyEditorSyncControl::getXMLAddressWithText() { ShouldNeverHappen(); }
TyXMLElementNavigatorElementType CyEditorSyncControl::getXMLElement() { ShouldNeverHappen(); }
String CyEditorSyncControl::getXPath2() { ShouldNeverHappen(); }

void CyEditorSyncControl::SelectByJSONAddress(const Ref<IyJSONAddress>& JSONAddress) {
  _Editor->SelectElementByJSONAddress(JSONAddress);
}

// Without a converter the call does nothing, just as getJSONRoute then answers null. With
// CyEditorJSONRoutes as the converter, a route that no longer fits the text raises
// EJSONRouteMismatch; it is not caught here, so the caller must be ready for it.
void CyEditorSyncControl::SelectByJSONRoute(const Ref<IyJSONRoute>& JSONRoute) {
  if (!_JSONRoutes) return;
  _Editor->SelectElementByJSONAddress(_JSONRoutes->JSONRouteToJSONAddress(*_Editor, JSONRoute));
}

// When the editor finds no element for the address, the selection is collapsed to an empty one at
// the current line and line position, so that an element selected earlier does not stay marked as
// if it were the answer.
void CyEditorSyncControl::SelectByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) {
  if (_Editor->SelectElementByXMLAddressWithText(XMLAddressWithText)) return;
  const Integer Line = _Editor->getLine(), Linepos = _Editor->getLinepos();
  _Editor->Select11(Line, Linepos, Line, Linepos);
}

// SelectRestOfElement takes the line position first and the line second, the reverse of Select11
// above.
void CyEditorSyncControl::SelectByXMLElement(TyXMLElementNavigatorElementType XMLElement) {
  _Editor->SelectRestOfElement(XMLElement.LineposHead, XMLElement.LineHead);
}

void CyEditorSyncControl::SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText) {
  _Editor->SelectByXMLMoodyLocationNoText(XMLMoodyLocationNoText);
}

void CyEditorSyncControl::SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint) {
  _Editor->SelectByXMLMoodyPint(XMLMoodyPint);
}

// Works in two steps: the head of the element is looked up from the caret, then the tail from that
// head. The -1 start values show whether a step found something; if either did not, the selection
// stays as it is. Does nothing for a document that is not XML or while the editor has no parser.
void CyEditorSyncControl::SelectCurrentElement() {
  if (!IsXML()) return;
  const Ref<IxXMLParser> Parser = _Editor->getXMLParser();
  if (!Parser) return;
  const Ref<IyXMLFront> Front = New<CyXMLFront>(Parser);
  const Ref<IxTextItems> TextItems = _Editor->getTextItems();
  Integer CHead = -1, LHead = -1, CTail = -1, LTail = -1, NodeType = -1;
  String NodeName;
  bool NodeValue = false;
  Front->GetHeadOfCurrentElement(true, TextItems, _Editor->getCharOffset(), _Editor->getLine(), CHead, LHead, NodeName,
                                 NodeType, NodeValue);
  if (CHead == -1 || LHead == -1) return;
  Front->GetTailOfCurrentElement(true, TextItems, CHead, LHead, CTail, LTail, NodeName, NodeType, NodeValue);
  if (CTail == -1 || LTail == -1) return;
  // The ends are compared as minimum and maximum, so an element already selected backwards counts
  // as selected too. Returning here spares a command that would change nothing but the direction
  // of the selection.
  const Ref<IxMarkupSelection> Selection = _Editor->getMarkupSelection();
  const Ref<IxMarkupPoint> Min = Selection->getMPMin(), Max = Selection->getMPMax();
  if (Min->getLinepos() == CHead && Min->getLine() == LHead && Max->getLinepos() == CTail && Max->getLine() == LTail)
    return;
  _Editor->Exec(
      NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(CHead), Int64(LHead), Int64(CTail), Int64(LTail)}));
}

void CyEditorSyncControl::SetFocus() { _Editor->SetFocus(); }

// The answers kept below hold for one pass only. They are dropped here because the caret or the
// text may have changed since; without this the getters would go on giving the old place. The
// syntax is only marked as outdated, and UpdateXMLSyntax replaces it on the next request.
void CyEditorSyncControl::SynchronizingStarted(Int64) {
  _JSONAddress = nullptr;
  _XMLAddressWithoutText = nullptr;
  _XMLMoodyLocationNoText = nullptr;
  _XMLMoodyPint = nullptr;
  _XMLSyntaxIsUpToDate = false;
}

bool CyEditorSyncControl::getActive() { return _Editor->getIsActuallyVisible(); }
bool CyEditorSyncControl::getFocused() { return _Editor->Focused(); }
bool CyEditorSyncControl::getPanic() { return _Editor->getPanic(); }
// The ID of the document's current state. The views' controls compare their own ID with the one of
// the pass to see whether they must be opened again.
Int64 CyEditorSyncControl::getSyncID() {
  return _Editor->getMarkupSelection()->getMarkupDocument()->getUniqueCurrentID();
}
Ref<IyFiletype> CyEditorSyncControl::getFiletype() { return _Editor->getMarkupDocument()->getFiletype(); }

// A document without a file type counts as not XML, so callers need no null check of their own.
bool CyEditorSyncControl::IsXML() {
  const Ref<IyFiletype> Filetype = getFiletype();
  return Filetype && Filetype->getID() == idXML;
}

// Answers null when there is no file type or the file type has no XML side. Callers that walk the
// mappings must test for that, as getPrefixMappingsWithPrefixDefaultNamespace does.
Ref<IyXMLPrefixMappings> CyEditorSyncControl::getPrefixMappings() {
  const Ref<IyFiletype> Filetype = getFiletype();
  if (!Filetype) return nullptr;
  const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  return Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
}

// Copies the document's mappings and gives its default namespace a prefix, since XPath 1.0 has no
// way to reach a default namespace without one. With "" bound to urn:a, x to urn:b and the prefix
// d, the result has d for urn:a and x for urn:b; outside XPath 1.0 it also has "" for urn:a.
// Without mappings the result is empty, never null.
Ref<IyXMLPrefixMappings> CyEditorSyncControl::getPrefixMappingsWithPrefixDefaultNamespace(
    StringView PrefixDefaultNamespace, bool IsXPath10) {
  const Ref<IyXMLPrefixMappings> Result = New<CyXMLPrefixMappings>();
  const Ref<IyXMLPrefixMappings> Mappings = getPrefixMappings();
  if (!Mappings) return Result;
  for (Integer I = 0; I < Mappings->getCount(); ++I) {
    const String Prefix = Mappings->getPrefixes(I), NamespaceURI = Mappings->getNamespaceURIs(I);
    if (!Prefix.empty()) {
      Result->setNamespaceURIByPrefix(Prefix, NamespaceURI);
      continue;
    }
    Result->setNamespaceURIByPrefix(PrefixDefaultNamespace, NamespaceURI);
    // In XPath 1.0 a name without a prefix means no namespace, so the empty prefix must stay
    // unbound there.
    if (!IsXPath10) Result->setNamespaceURIByPrefix(u"", NamespaceURI);
  }
  return Result;
}

Ref<IyXMLElementWithAttributes> CyEditorSyncControl::getXMLElementWithAttributes() {
  return New<CyXMLElementWithAttributes>(_Editor);
}

Ref<IyXMLInputDataOrError> CyEditorSyncControl::getXMLInputDataOrError() {
  try {
    // The text is not copied here: the sync thread reads it block by block,
    // so a pass over a large document never holds up the main thread for
    // the whole copy. An edit after this moment stops the (stale) pass.
    return New<CyXMLInputDataOrError>(_Editor->CreateXMLInputDataForWorker());
  } catch (const Exception& E) {
    // A failure to set up the input is handed on as data, not as an exception, and only the first
    // line of its message is kept. Exceptions not derived from Exception still reach the caller.
    return New<CyXMLInputDataOrError>(StringView(FirstLineOfMessage(E.Message())));
  }
}

// Made from both ends of the editor's selection on the first request and kept for the rest of the
// pass, so a caret move within the pass does not change the answer. getJSONRoute converts this
// same address, which keeps route and address in step.
Ref<IyJSONAddress> CyEditorSyncControl::getJSONAddress() {
  if (!_JSONAddress)
    _JSONAddress = New<CyJSONAddress>(_Editor->getLine(), _Editor->getCharOffset(), _Editor->getLine2(),
                                      _Editor->getCharOffset2());
  return _JSONAddress;
}

Ref<IyJSONRoute> CyEditorSyncControl::getJSONRoute() {
  if (!_JSONRoutes) return nullptr;
  return _JSONRoutes->JSONAddressToJSONRoute(*_Editor, getJSONAddress());
}

Ref<IyXMLAddress> CyEditorSyncControl::getXMLAddressWithoutText() {
  // The address is filled in through the parameter of GetXMLAddressWithoutText. Only an address
  // that was found is kept: if the member is still null afterwards, the next request looks again.
  if (!_XMLAddressWithoutText)
    New<CyXMLUAEditorFront>(New<TxXMLParser>(), _Editor->getTextItems(), _Editor->getCharOffset(), _Editor->getLine())
        ->GetXMLAddressWithoutText(_XMLAddressWithoutText);
  return _XMLAddressWithoutText;
}

// Must be called before CountXMLAddressAhead, which reads the line noted here and does not ask the
// editor for its caret. The value 0 marks a document that is not XML and makes the count return at
// once.
void CyEditorSyncControl::NoteXMLAddressLine() { _XMLAddressLine = IsXML() ? _Editor->getLine() : 0; }

// Runs through the lines up to the noted one in slices and gives the read lock back between them.
// Next is where the following slice goes on; a negative value ends the loop. Stop is asked before
// each slice, so a slice already begun is still finished.
void CyEditorSyncControl::CountXMLAddressAhead(const std::function<bool()>& Stop) {
  const Integer Line = _XMLAddressLine;
  if (Line <= 1) return;
  const Ref<IyLock> Lock = _Editor->getLock();
  const Ref<IxXMLParser> Parser = New<TxXMLParser>();
  // 16 blocks of 256 lines a slice: a key typed meanwhile waits for one
  // slice at most (about a millisecond) before its edit takes the lock.
  constexpr Int64 SliceBlocks = 16;
  for (Int64 Next = 0; Next >= 0 && !Stop();) {
    // If the read lock is not granted the whole count is given up, not retried, so this method
    // does not queue up behind an edit.
    if (!Lock->EnterReadLockOrSkip()) return;
    try {
      Next = CountXMLUAAddressBlocks(_Editor->getTextItems(), Parser, Line, Next, SliceBlocks);
    } catch (...) {
      // The lock must be given back on this path as well; otherwise an exception from the count
      // would leave it held and block later edits.
      Lock->LeaveReadLock();
      throw;
    }
    Lock->LeaveReadLock();
  }
}

Ref<IyXMLMoodyLocationNoText> CyEditorSyncControl::getXMLMoodyLocationNoText() {
  // Kept for the pass like the JSON address; a null answer is not kept, and the editor is asked
  // again next time.
  if (!_XMLMoodyLocationNoText) _XMLMoodyLocationNoText = _Editor->getXMLMoodyLocationNoText();
  return _XMLMoodyLocationNoText;
}

Ref<IyXMLMoodyPint> CyEditorSyncControl::getXMLMoodyPint() {
  if (!_XMLMoodyPint) _XMLMoodyPint = _Editor->getXMLMoodyPint();
  return _XMLMoodyPint;
}

// Answers the node at the caret and, through XMLRoot, the root of the ancestors built with it.
// XMLRoot is cleared first, so for a document that is not XML both come back null and no node of
// an earlier call survives in the caller's variable.
Ref<IxXMLNode> CyEditorSyncControl::getXMLNode(Ref<IxXMLNode>& XMLRoot) {
  XMLRoot = nullptr;
  Ref<IxXMLNode> Current;
  if (!IsXML()) return nullptr;
  New<CyXMLUAEditorFront>(New<TxXMLParser>(), _Editor->getTextItems(), _Editor->getCharOffset(), _Editor->getLine())
      ->GetAxisAncestorsWithCurrent(false, hiBrief, tiNone, XMLRoot, Current);
  return Current;
}

// Fills both syntax members at once, so whichever of the two getters comes first in a pass pays
// for the lookup and the other finds it done. The two lookups have a try block each: a failure to
// open the document's syntax does not keep the current element's declaration from being searched.
// Whatever fails or is not found stays null.
void CyEditorSyncControl::UpdateXMLSyntax() {
  if (_XMLSyntaxIsUpToDate) return;
  // Set before any lookup: a failing one is not retried within the pass.
  _XMLSyntaxOfRootElement = nullptr;
  _XMLSyntaxElement = nullptr;
  _XMLSyntaxIsUpToDate = true;
  if (!IsXML()) return;
  const Ref<IyFiletype> Filetype = getFiletype();
  try {
    if (const Ref<IxXMLSyntax> Syntax = GetTVX33ToTVX66SyntaxManager()->OpenXMLSyntax_smBuildNever_False(Filetype))
      _XMLSyntaxOfRootElement = CreateXMLSyntaxView(Syntax);
  } catch (const std::exception&) {
    _XMLSyntaxOfRootElement = nullptr;
  }
  try {
    const Ref<IxXMLParser> Parser = _Editor->getXMLParser();
    if (!Parser) return;
    const Ref<IyXMLUAFront> Front =
        New<CyXMLUAEditorFront>(Parser, _Editor->getTextItems(), _Editor->getCharOffset(), _Editor->getLine());
    Ref<IxXMLNode> Root, Current;
    Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, Root, Current);
    // Returning from inside this block is harmless: _XMLSyntaxElement was cleared at the start, so
    // the getter then answers null.
    if (!Root || !Current) return;
    Ref<IxXMLSyntax> Syntax;
    Ref<IXMLDOMNode> Declaration, DeclarationType;
    String Error;
    TryFindXMLSyntaxOfElement(Front, Filetype, Current, false, Syntax, Declaration, DeclarationType, Error);
    // Both are needed below: the declaration is what gets shown, and the syntax is what the item
    // is built on.
    if (!Syntax || !Declaration) return;
    _XMLSyntaxElement = QueryOrRaise<IyElement>(CreateXMLSyntaxItem(Declaration, getPrefixMappings(), Syntax));
  } catch (const std::exception&) {
    _XMLSyntaxElement = nullptr;
  }
}

Ref<IyXMLSyntax> CyEditorSyncControl::getXMLSyntaxOfRootElement() {
  UpdateXMLSyntax();
  return _XMLSyntaxOfRootElement;
}

Ref<IyElement> CyEditorSyncControl::getXMLSyntaxElement() {
  UpdateXMLSyntax();
  return _XMLSyntaxElement;
}

// Computed anew on every call, unlike the addresses, because the result depends on the given
// prefix and not on the caret alone.
String CyEditorSyncControl::getXPath(StringView PrefixDefaultNamespace) {
  String XPath;
  New<CyXMLUAEditorFront>(New<TxXMLParser>(), _Editor->getTextItems(), _Editor->getCharOffset(), _Editor->getLine())
      ->GetXPath(getPrefixMappings(), PrefixDefaultNamespace, XPath);
  return XPath;
}

// Each setter gives back the slots its old handler held, then takes them for
// the new one. The slots are checked before the handler is stored, so a
// failed check leaves the control as it was.
void CyEditorSyncControl::setOnFiletypeChanged(const TyFiletypeChangedEvent& OnFiletypeChanged) {
  if (_OnFiletypeChanged) SyncControlUnhook(_Editor->OnFiletypeChange, 1);
  _OnFiletypeChanged = nullptr;
  // An empty handler only releases the slot. The editor then holds nothing of this control, and
  // another control can take the slot.
  if (!OnFiletypeChanged) return;
  SyncControlHook(
      _Editor->OnFiletypeChange, [this](TxEditor*) { FiletypeChangeEvent(); }, 2);
  _OnFiletypeChanged = OnFiletypeChanged;
}

void CyEditorSyncControl::setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) {
  // The stored handler tells whether this control holds the slots, so this test must come before
  // the handler is cleared.
  if (_OnSelectionChanged) {
    SyncControlUnhook(_Editor->OnFocusChanged, 3);
    SyncControlUnhook(_Editor->OnMoveTo, 4);
  }
  _OnSelectionChanged = nullptr;
  if (!OnSelectionChanged) return;
  constexpr Integer AssertMoveToFree = 6;
  // Checked ahead of the first hook although the second hook checks it again. If OnMoveTo were
  // found occupied only after OnFocusChanged had been taken, that slot would stay hooked with no
  // handler stored, and the destructor, which goes by the stored handler, would leave it there.
  yAssert(!_Editor->OnMoveTo, SyncControlUnit, AssertMoveToFree);
  SyncControlHook(
      _Editor->OnFocusChanged, [this](TxControl*) { FocusChangedEvent(); }, 5);
  SyncControlHook(
      _Editor->OnMoveTo,
      [this](TxEditor*, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&,
             const Ref<IxMarkupPoint>&) { MoveToEvent(); },
      6);
  _OnSelectionChanged = OnSelectionChanged;
}

void CyEditorSyncControl::setOnTextChanged(const TyTextChangedEvent& OnTextChanged) {
  if (_OnTextChanged) SyncControlUnhook(_Editor->OnText, 7);
  _OnTextChanged = nullptr;
  if (!OnTextChanged) return;
  SyncControlHook(
      _Editor->OnText,
      [this](TxEditor*, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&) {
        TextEvent();
      },
      8);
  _OnTextChanged = OnTextChanged;
}

void CyEditorSyncControl::FiletypeChangeEvent() {
  if (_OnFiletypeChanged) _OnFiletypeChanged(this);
}

void CyEditorSyncControl::FocusChangedEvent() {
  // The slot reports a loss of focus as well as a gain; only an editor that now has the focus
  // counts as a new source of the selection.
  if (_OnSelectionChanged && _Editor->Focused()) _OnSelectionChanged(this);
}

// A caret move is passed on whether or not the editor has the focus, so moves made by the program
// get through as well.
void CyEditorSyncControl::MoveToEvent() {
  if (_OnSelectionChanged) _OnSelectionChanged(this);
}

void CyEditorSyncControl::TextEvent() {
  if (_OnTextChanged) _OnTextChanged(this);
}

// --- The views' controls -----------------------------------------------------

const TyResourceString SyncResourceStrings[2] = {rsSyncBusy, rsSyncWellFormed};

namespace {

// A document without a top-level element counts as well-formed for the
// outline: MSXML's code for it, or the XML engine's key for it.
constexpr Integer SyncNoTopLevelElement = static_cast<Integer>(0xC00CE558u);
// A code other than these two can still pass through the XML engine's key. An error object that
// does not offer IyXMLDOMParseErrorKey is judged by its code alone and counts as not well-formed.
bool SyncIsWellFormed(const Ref<IXMLDOMParseError>& XMLDOMParseError) {
  const Integer Code = XMLDOMParseError->Get_errorCode();
  if (Code == 0 || Code == SyncNoTopLevelElement) return true;
  const Ref<IyXMLDOMParseErrorKey> Key = Query<IyXMLDOMParseErrorKey>(XMLDOMParseError);
  return Key && Key->getReasonID() == u"RootElementRequired";
}

// A view's hook of one control: the control and its handler. Kept as the
// event slot's target, so that a control can tell its own hook from a later
// control's.
template <typename TyControl, typename... TyArgs>
struct TySyncHook {
  // A plain pointer that keeps nothing alive: the owner has to take its hooks back in its
  // destructor, or the slot would call into a destroyed control.
  TyControl* Owner;
  void (TyControl::*Handler)(TyArgs...);
  void operator()(TyArgs... Args) const { (Owner->*Handler)(Args...); }
};

template <typename TySlot, typename TyControl, typename... TyArgs>
bool SyncHookHeld(TySlot& Slot, TyControl* Owner, void (TyControl::*)(TyArgs...)) {
  // target gives null for an empty slot and for a callable of another type, so a foreign listener
  // is told apart without being called. The handler itself is not compared: two handlers of one
  // control with the same signature look alike here, and only the slot passed in separates them.
  const auto* Hook = Slot.template target<TySyncHook<TyControl, TyArgs...>>();
  return Hook && Hook->Owner == Owner;
}

// Sets the hook without looking at the slot (the constructors' hooks).
template <typename TySlot, typename TyControl, typename... TyArgs>
void SyncHookSet(TySlot& Slot, TyControl* Owner, void (TyControl::*Handler)(TyArgs...)) {
  Slot = TySyncHook<TyControl, TyArgs...>{Owner, Handler};
}

// Empties the slot when it still holds this control's hook.
template <typename TySlot, typename TyControl, typename... TyArgs>
void SyncHookTakeBack(TySlot& Slot, TyControl* Owner, void (TyControl::*Handler)(TyArgs...)) {
  // The owner matters when a second control for the same view is made before the first one is
  // destroyed. The slot then holds the second one's hook, and emptying it from the first one's
  // destructor would cut the new control off.
  if (SyncHookHeld(Slot, Owner, Handler)) Slot = nullptr;
}

// A setter's step for one slot: gives back the hook the old handler held
// (the slot must hold it) and takes the slot for a new handler (it must be
// free). The checks come first, so a failed one changes nothing.
template <typename TySlot, typename TyControl, typename... TyArgs>
void SyncHookCheck(TySlot& Slot, bool Hooked, bool Hook, TyControl* Owner, void (TyControl::*Handler)(TyArgs...),
                   Integer Line) {
  // When an old handler is replaced by a new one, only the first check applies: the slot is
  // rightly occupied, by this control's own hook. When there is neither an old nor a new handler,
  // nothing is checked.
  if (Hooked) yAssert(SyncHookHeld(Slot, Owner, Handler), SyncControlUnit, Line);
  else if (Hook) yAssert(!Slot, SyncControlUnit, Line);
}
// Call it only after SyncHookCheck has passed for all slots of the setter, since it looks at
// nothing itself. Replacing a handler empties the slot and sets an equal hook again; the new
// handler is reached through the member that the setter stores.
template <typename TySlot, typename TyControl, typename... TyArgs>
void SyncHookSwap(TySlot& Slot, bool Hooked, bool Hook, TyControl* Owner, void (TyControl::*Handler)(TyArgs...)) {
  if (Hooked) Slot = nullptr;
  if (Hook) SyncHookSet(Slot, Owner, Handler);
}

}  // namespace

void CyViewSyncControl::FocusActiveEditor() {
  // A double click that comes while a pass is under way must not pull the focus into the editor.
  if (_IsSynchronizing) return;
  if (TxEditor* Editor = ActiveEditor()) Editor->SetFocus();
}

// Element inspector.

CyXMLElementInspectorSyncControl::CyXMLElementInspectorSyncControl(
    const Ref<IyXMLElementInspector>& XMLElementInspector)
    : _XMLElementInspector(XMLElementInspector) {
  // The hooks made in a constructor stay for the control's whole life, whether or not anyone
  // listens; those for the selection come and go with their setter.
  SyncHookSet(View()->OnAttributeChanged, this, &CyXMLElementInspectorSyncControl::AttributeChangedEvent);
  SyncHookSet(View()->OnFocusChanged, this, &CyXMLElementInspectorSyncControl::FocusChangedEvent);
}

CyXMLElementInspectorSyncControl::~CyXMLElementInspectorSyncControl() noexcept {
  SyncHookTakeBack(View()->OnAttributeChanged, this, &CyXMLElementInspectorSyncControl::AttributeChangedEvent);
  SyncHookTakeBack(View()->OnFocusChanged, this, &CyXMLElementInspectorSyncControl::FocusChangedEvent);
}

// The view is asked from its wrapper on each use and not kept, so the control has no pointer of
// its own to it.
TyXMLElementInspector* CyXMLElementInspectorSyncControl::View() {
  return _XMLElementInspector->getXMLElementInspector();
}

void CyXMLElementInspectorSyncControl::OpenByXMLElementWithAttributes(
    bool ForceSync, Int64 SyncID, const Ref<IyXMLElementWithAttributes>& XMLElementWithAttributes) {
  // An equal ID means the inspector was already opened for this state of the document, and opening
  // it again would be wasted work. ForceSync overrides this.
  if (!ForceSync && SyncID == getSyncID()) return;
  if (XMLElementWithAttributes) View()->Open(XMLElementWithAttributes);
  else View()->Close();
  // Set after the view was opened or closed: if that raises, the old ID stays and the next pass
  // tries again.
  _XMLElementInspector->setUniqueCurrentID(SyncID);
}

// Follows the caret within an unchanged document, so the sync ID is left alone. If the inspector
// shows the element at position 120 and 120 is wanted, it is not reopened. The value -1 means that
// no position is known, and two unknown positions do not count as equal.
void CyXMLElementInspectorSyncControl::SelectByXMLElementWithAttributes(
    const Ref<IyXMLElementWithAttributes>& XMLElementWithAttributes) {
  const Int64 Shown = View()->getPosition();
  const Int64 Wanted = XMLElementWithAttributes ? XMLElementWithAttributes->getPosition() : -1;
  if (Shown != -1 && Wanted != -1 && Shown == Wanted) return;
  View()->Open(XMLElementWithAttributes);
}

void CyXMLElementInspectorSyncControl::SetFocus() { View()->SetFocus(); }
// The inspector cannot be edited while a pass runs, because its element may belong to an older
// text until the pass has opened it again. SynchronizingReady lifts this, so each start needs its
// ready.
void CyXMLElementInspectorSyncControl::SynchronizingStarted(Int64) { View()->setIsReadOnly(true); }
void CyXMLElementInspectorSyncControl::SynchronizingReady(Int64, StringView, const Ref<IXMLDOMParseError>&) {
  View()->setIsReadOnly(false);
}

// Takes over the ID of the active editor's document, so that an unforced Open with that ID is
// skipped and the inspector keeps what it shows. Editing is allowed again at once, without waiting
// for SynchronizingReady.
void CyXMLElementInspectorSyncControl::AttributeChangedEvent(TyXMLElementInspector*, const String&, const String&) {
  if (TxEditor* Editor = ActiveEditor())
    _XMLElementInspector->setUniqueCurrentID(Editor->getMarkupDocument()->getUniqueCurrentID());
  View()->setIsReadOnly(false);
}

void CyXMLElementInspectorSyncControl::FocusChangedEvent(TyXMLElementInspector*) {
  if (getFocused()) FireSelectionChanged();
}

bool CyXMLElementInspectorSyncControl::getActive() { return View()->getIsActuallyVisible(); }
bool CyXMLElementInspectorSyncControl::getFocused() {
  // While a cell is being edited the inspector itself may not report the focus, so a tree view in
  // editing counts as focused too. The tree view may be null.
  return View()->Focused() || (View()->getTreeView() && View()->getTreeView()->IsEditing());
}
Int64 CyXMLElementInspectorSyncControl::getSyncID() { return _XMLElementInspector->getUniqueCurrentID(); }

// Element navigator.

CyXMLElementNavigatorSyncControl::CyXMLElementNavigatorSyncControl(TyXMLElementNavigator* XMLElementNavigator)
    : _XMLElementNavigator(XMLElementNavigator) {
  SyncHookSet(_XMLElementNavigator->OnLeftButtonDoubleClick, this,
              &CyXMLElementNavigatorSyncControl::LeftButtonDoubleClickEvent);
}

CyXMLElementNavigatorSyncControl::~CyXMLElementNavigatorSyncControl() noexcept {
  SyncHookTakeBack(_XMLElementNavigator->OnLeftButtonDoubleClick, this,
                   &CyXMLElementNavigatorSyncControl::LeftButtonDoubleClickEvent);
  // This hook and the next one exist only while a selection handler is set; taking back a hook
  // that is not there does nothing, so no test is needed.
  SyncHookTakeBack(_XMLElementNavigator->OnFocusChanged, this, &CyXMLElementNavigatorSyncControl::FocusChangedEvent);
  SyncHookTakeBack(_XMLElementNavigator->OnSelectElement, this, &CyXMLElementNavigatorSyncControl::SelectElementEvent);
}

void CyXMLElementNavigatorSyncControl::OpenByXMLNode(bool ForceSync, Int64 SyncID, const Ref<IxXMLNode>& XMLNode) {
  if (!ForceSync && SyncID == getSyncID()) return;
  if (XMLNode) _XMLElementNavigator->Open(XMLNode);
  else _XMLElementNavigator->Close();
  // The ID is kept in this control and not in the view, unlike with the inspectors, the outline
  // and the evaluator. A new control for the same navigator therefore does not know what the old
  // one had opened.
  _XMLElementNavigatorSyncID = SyncID;
}

// Opens the node without touching the sync ID, since only the place in the document changed and
// not its state.
void CyXMLElementNavigatorSyncControl::SelectByXMLNode(const Ref<IxXMLNode>& XMLNode) {
  _XMLElementNavigator->Open(XMLNode);
}

void CyXMLElementNavigatorSyncControl::SetFocus() { _XMLElementNavigator->SetFocus(); }
void CyXMLElementNavigatorSyncControl::FocusChangedEvent(TWinControlW*) {
  if (getFocused()) FireSelectionChanged();
}
void CyXMLElementNavigatorSyncControl::LeftButtonDoubleClickEvent(TWinControlW*) { FocusActiveEditor(); }
// Passed on without asking for the focus, in contrast to FocusChangedEvent.
void CyXMLElementNavigatorSyncControl::SelectElementEvent(TyXMLElementNavigator*, Integer, Integer) {
  FireSelectionChanged();
}
bool CyXMLElementNavigatorSyncControl::getActive() { return _XMLElementNavigator->getIsActuallyVisible(); }
bool CyXMLElementNavigatorSyncControl::getFocused() { return _XMLElementNavigator->Focused(); }
TyXMLElementNavigatorElementType CyXMLElementNavigatorSyncControl::getXMLElement() {
  return _XMLElementNavigator->getActive();
}

void CyXMLElementNavigatorSyncControl::setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) {
  // Both flags are taken before anything changes: Hooked says whether the slots are held now, Hook
  // whether they shall be held afterwards. Replacing, setting and clearing a handler all follow
  // from these two.
  const bool Hooked = static_cast<bool>(_OnSelectionChanged), Hook = static_cast<bool>(OnSelectionChanged);
  TyXMLElementNavigator* N = _XMLElementNavigator;
  constexpr Integer AssertFocusChangedHooked = 11;
  SyncHookCheck(N->OnFocusChanged, Hooked, Hook, this, &CyXMLElementNavigatorSyncControl::FocusChangedEvent,
                AssertFocusChangedHooked);
  constexpr Integer AssertSelectElementHooked = 12;
  SyncHookCheck(N->OnSelectElement, Hooked, Hook, this, &CyXMLElementNavigatorSyncControl::SelectElementEvent,
                AssertSelectElementHooked);
  // Swapping begins only when both slots have passed their checks; otherwise a failure at the
  // second would leave the first one changed.
  SyncHookSwap(N->OnFocusChanged, Hooked, Hook, this, &CyXMLElementNavigatorSyncControl::FocusChangedEvent);
  SyncHookSwap(N->OnSelectElement, Hooked, Hook, this, &CyXMLElementNavigatorSyncControl::SelectElementEvent);
  // Stored last, so that the member and the hooks agree: the next call derives Hooked from it.
  _OnSelectionChanged = OnSelectionChanged;
}

// Entities inspector.

CyXMLEntitiesInspectorSyncControl::CyXMLEntitiesInspectorSyncControl(
    const Ref<IyXMLEntitiesInspector>& XMLEntitiesInspector)
    : _XMLEntitiesInspector(XMLEntitiesInspector) {
  SyncHookSet(View()->OnLeftButtonDoubleClick(), this, &CyXMLEntitiesInspectorSyncControl::LeftButtonDoubleClickEvent);
}

CyXMLEntitiesInspectorSyncControl::~CyXMLEntitiesInspectorSyncControl() noexcept {
  SyncHookTakeBack(View()->OnLeftButtonDoubleClick(), this,
                   &CyXMLEntitiesInspectorSyncControl::LeftButtonDoubleClickEvent);
}

TyXMLEntitiesInspector* CyXMLEntitiesInspectorSyncControl::View() {
  return _XMLEntitiesInspector->getXMLEntitiesInspector();
}

void CyXMLEntitiesInspectorSyncControl::OpenByXMLSyntax(bool ForceSync, Int64 SyncID,
                                                        const Ref<IyXMLSyntax>& XMLSyntax) {
  if (!ForceSync && SyncID == getSyncID()) return;
  if (XMLSyntax) View()->Open(XMLSyntax);
  else View()->Close();
  _XMLEntitiesInspector->setUniqueCurrentID(SyncID);
}

void CyXMLEntitiesInspectorSyncControl::SetFocus() { View()->SetFocus(); }

// Inserts a reference to the chosen entity into the active editor and leaves it selected: with amp
// selected in the inspector the text is &amp;. Ignored while a pass runs or when there is no
// active editor.
void CyXMLEntitiesInspectorSyncControl::LeftButtonDoubleClickEvent(TVirtualStringTree*) {
  if (_IsSynchronizing) return;
  TxEditor* Editor = ActiveEditor();
  if (!Editor) return;
  const TxEditorBlockUpdates Updates =
      BlockUpdates({TxEditorBlockUpdate::BlockUpdateCanvas, TxEditorBlockUpdate::BlockUpdateUndoRedo});
  // Stands before the try block on purpose: a begin that raises must not be matched by an end.
  // Canvas and undo are held back so that the two commands show and undo as one step.
  Editor->BeginBlockUpdate(Updates, u"");
  try {
    // The start is copied as plain numbers before cmdText changes the text and the selection.
    const Ref<IxMarkupPoint> Start = Editor->getMarkupSelection()->getMPMin();
    const Integer StartC = static_cast<Integer>(Start->getLinepos()), StartL = static_cast<Integer>(Start->getLine());
    Editor->Exec(NewEditorCMD(TxEditorCommand::cmdText, {FormatText(u"&%s;", {View()->getSelectedName()})}));
    const Integer CaretC = Editor->getCharOffset(), CaretL = Editor->getLine();
    Editor->getEditorCMDInterpreterED()->Exec(NewEditorCMD(
        TxEditorCommand::cmdMoveSelectionTo, {Int64(CaretC), Int64(CaretL), Int64(StartC), Int64(StartL)}));
  } catch (...) {
    // The block must be ended on this path too, or the editor would stay without painting after a
    // failed command.
    Editor->EndBlockUpdate(Updates);
    throw;
  }
  Editor->EndBlockUpdate(Updates);
}

bool CyXMLEntitiesInspectorSyncControl::getActive() { return View()->getIsActuallyVisible(); }
bool CyXMLEntitiesInspectorSyncControl::getFocused() { return View()->Focused(); }
Int64 CyXMLEntitiesInspectorSyncControl::getSyncID() { return _XMLEntitiesInspector->getUniqueCurrentID(); }

// Model inspector.

TyXMLModelInspector* CyXMLModelInspectorSyncControl::View() { return _XMLModelInspector->getXMLModelInspector(); }

void CyXMLModelInspectorSyncControl::OpenByXMLSyntaxElement(bool ForceSync, Int64 SyncID,
                                                            const Ref<IyElement>& XMLSyntaxElement) {
  if (!ForceSync && SyncID == getSyncID()) return;
  if (XMLSyntaxElement) View()->Open(XMLSyntaxElement);
  else View()->Close();
  _XMLModelInspector->setUniqueCurrentID(SyncID);
}

// Reopens the inspector on each call: there is no position to compare, as there is in the element
// inspector. The sync ID stays as it is.
void CyXMLModelInspectorSyncControl::SelectByXMLSyntaxElement(const Ref<IyElement>& XMLSyntaxElement) {
  View()->Open(XMLSyntaxElement);
}

void CyXMLModelInspectorSyncControl::SetFocus() { View()->SetFocus(); }
bool CyXMLModelInspectorSyncControl::getActive() { return View()->getIsActuallyVisible(); }
bool CyXMLModelInspectorSyncControl::getFocused() { return View()->Focused(); }
Int64 CyXMLModelInspectorSyncControl::getSyncID() { return _XMLModelInspector->getUniqueCurrentID(); }

// Outline.

CyXMLOutlineSyncControl::CyXMLOutlineSyncControl(const Ref<IyXMLOutlineWrapper>& XMLOutlineWrapper)
    : _XMLOutlineWrapper(XMLOutlineWrapper) {
  SyncHookSet(View()->OnDblClick, this, &CyXMLOutlineSyncControl::LeftButtonDoubleClickEvent);
}

CyXMLOutlineSyncControl::~CyXMLOutlineSyncControl() noexcept {
  SyncHookTakeBack(View()->OnDblClick, this, &CyXMLOutlineSyncControl::LeftButtonDoubleClickEvent);
  // The two focus slots are hooked by setOnSelectionChanged, not by the constructor, and may be
  // empty here.
  SyncHookTakeBack(View()->OnFocusChanged, this, &CyXMLOutlineSyncControl::FocusChangedEvent);
  SyncHookTakeBack(View()->OnFocusChanging, this, &CyXMLOutlineSyncControl::FocusChangingEvent);
}

TyXMLOutline* CyXMLOutlineSyncControl::View() { return _XMLOutlineWrapper->getXMLOutline(); }

void CyXMLOutlineSyncControl::OpenByXMLDOMDocument(bool ForceSync, Int64 SyncID,
                                                   const Ref<IXMLDOMDocument2>& XMLDOMDocument,
                                                   StringView PrefixDefaultNamespaceForViewing) {
  if (!ForceSync && SyncID == getSyncID()) return;
  // Without a document the outline is closed, and the ID is still taken over, so the same state is
  // not tried again unless forced.
  if (XMLDOMDocument) View()->Open(XMLDOMDocument, PrefixDefaultNamespaceForViewing);
  else View()->Close();
  _XMLOutlineWrapper->setUniqueCurrentID(SyncID);
}

void CyXMLOutlineSyncControl::SelectByJSONAddress(const Ref<IyJSONAddress>& JSONAddress) {
  View()->SelectNodeByJSONAddress(JSONAddress);
}
void CyXMLOutlineSyncControl::SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddressWithoutText) {
  View()->SelectNodeByXMLAddressWithoutText(XMLAddressWithoutText);
}
void CyXMLOutlineSyncControl::SelectByXMLMoodyLocationNoText(
    const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText) {
  View()->SelectNodeByXMLMoodyLocationNoText(XMLMoodyLocationNoText);
}
void CyXMLOutlineSyncControl::SetFocus() { View()->SetFocus(); }

void CyXMLOutlineSyncControl::SynchronizingStarted(Int64 SyncID) {
  // The outline already shows this state, so the bar keeps its last verdict and does not flicker
  // to busy. SynchronizingReady relies on this: it gives a verdict only when it finds the bar
  // waiting.
  if (SyncID == getSyncID()) return;
  _XMLOutlineWrapper->getQualityBar()->Change(TxQualityBarSeverity::sevWaiting, LoadResString(rsSyncBusy));
}

void CyXMLOutlineSyncControl::SynchronizingReady(Int64, StringView URL,
                                                 const Ref<IXMLDOMParseError>& XMLDOMParseError) {
  TxQualityBar* Bar = _XMLOutlineWrapper->getQualityBar();
  // A bar that is not waiting was not set by this pass's start, and its message must not be
  // overwritten.
  if (Bar->getSeverity() != TxQualityBarSeverity::sevWaiting) return;
  // A pass that made no document leaves nothing to tell: the bar stops
  // waiting without a verdict.
  if (!XMLDOMParseError) {
    Bar->Change(TxQualityBarSeverity::sevInvisible);
    return;
  }
  if (SyncIsWellFormed(XMLDOMParseError))
    Bar->Change(TxQualityBarSeverity::sevSuccess, LoadResString(rsSyncWellFormed), TyFormatArgs{});
  else
    Bar->Change(TxQualityBarSeverity::sevError, XMLDOMParseError->Get_reason(), URL, XMLDOMParseError->Get_line(),
                XMLDOMParseError->Get_linepos());
}

void CyXMLOutlineSyncControl::FocusChangedEvent(TVirtualStringTree*, PVirtualNode, TColumnIndex) {
  if (getFocused()) FireSelectionChanged();
}
// Fires before the tree has moved to the new node and without asking for the focus. The reference
// parameter is left as it came, so the change is not refused here.
void CyXMLOutlineSyncControl::FocusChangingEvent(TVirtualStringTree*, PVirtualNode, PVirtualNode, TColumnIndex,
                                                 TColumnIndex, bool&) {
  FireSelectionChanged();
}
void CyXMLOutlineSyncControl::LeftButtonDoubleClickEvent(TVirtualStringTree*) { FocusActiveEditor(); }
bool CyXMLOutlineSyncControl::getActive() { return View()->getIsActuallyVisible(); }
bool CyXMLOutlineSyncControl::getFocused() { return View()->Focused(); }
Int64 CyXMLOutlineSyncControl::getSyncID() { return _XMLOutlineWrapper->getUniqueCurrentID(); }
Ref<IyJSONAddress> CyXMLOutlineSyncControl::getJSONAddress() { return View()->getJSONAddressOfSelectedXMLDOMNode(); }
Ref<IyXMLAddress> CyXMLOutlineSyncControl::getXMLAddressWithText() {
  return View()->getXMLAddressWithTextOfSelectedXMLDOMNode();
}
Ref<IyXMLMoodyLocationNoText> CyXMLOutlineSyncControl::getXMLMoodyLocationNoText() {
  return View()->getXMLMoodyLocationNoTextOfSelectedXMLDOMNode();
}
Ref<IyXMLMoodyPint> CyXMLOutlineSyncControl::getXMLMoodyPint() { return View()->getXMLMoodyPintOfSelectedXMLDOMNode(); }
bool CyXMLOutlineSyncControl::getSupportsXMLMoodyLocationNoText() {
  return View()->getSupportsXMLMoodyLocationNoText();
}

void CyXMLOutlineSyncControl::setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) {
  const bool Hooked = static_cast<bool>(_OnSelectionChanged), Hook = static_cast<bool>(OnSelectionChanged);
  TyXMLOutline* O = View();
  constexpr Integer AssertFocusChangedHooked = 21;
  SyncHookCheck(O->OnFocusChanged, Hooked, Hook, this, &CyXMLOutlineSyncControl::FocusChangedEvent,
                AssertFocusChangedHooked);
  constexpr Integer AssertFocusChangingHooked = 22;
  SyncHookCheck(O->OnFocusChanging, Hooked, Hook, this, &CyXMLOutlineSyncControl::FocusChangingEvent,
                AssertFocusChangingHooked);
  // As in the navigator, both slots have been checked by now, so neither swap can fail on an
  // occupied slot.
  SyncHookSwap(O->OnFocusChanged, Hooked, Hook, this, &CyXMLOutlineSyncControl::FocusChangedEvent);
  SyncHookSwap(O->OnFocusChanging, Hooked, Hook, this, &CyXMLOutlineSyncControl::FocusChangingEvent);
  _OnSelectionChanged = OnSelectionChanged;
}

// XPath evaluator.

CyXPathEvaluatorSyncControl::CyXPathEvaluatorSyncControl(const Ref<IyXPathEvaluator>& XPathEvaluator)
    : _XPathEvaluator(XPathEvaluator) {
  SyncHookSet(List()->OnLeftButtonDoubleClick, this, &CyXPathEvaluatorSyncControl::LeftButtonDoubleClickEvent);
}

CyXPathEvaluatorSyncControl::~CyXPathEvaluatorSyncControl() noexcept {
  SyncHookTakeBack(List()->OnLeftButtonDoubleClick, this, &CyXPathEvaluatorSyncControl::LeftButtonDoubleClickEvent);
  SyncHookTakeBack(List()->OnFocusChanged, this, &CyXPathEvaluatorSyncControl::FocusChangedEvent);
  SyncHookTakeBack(List()->OnSelectItem, this, &CyXPathEvaluatorSyncControl::SelectItemEvent);
  // The change slot is not simply emptied: the listener it had before goes back in, but only while
  // this control's hook is still there. If someone else has taken the slot since, their hook is
  // left alone.
  TyXPathEditor* E = _XPathEvaluator->geTyXPathEditor();
  if (SyncHookHeld(E->OnChange, this, &CyXPathEvaluatorSyncControl::ChangeOrUndoEvent))
    E->OnChange = std::move(_ReplacedOnChange);
}

TXMLDOMNodeListBoxW* CyXPathEvaluatorSyncControl::List() { return _XPathEvaluator->getXMLDOMNodeListBox(); }

// Shows the outcome of an evaluation in the list, the label and the expression's underline. A node
// list of length 3 gives the label "3x" with errOk. Without a list, the first XML error gives the
// label, and an XPath error replaces it and also sets the underline. With none of these the label
// stays empty with errInfo.
void CyXPathEvaluatorSyncControl::OpenByXMLDOMXPathList(bool ForceSync, Int64 SyncID, const Ref<IyProcessorInfo>&,
                                                        const Ref<IXMLDOMXPathList>& XMLDOMXPathList,
                                                        StringView PrefixDefaultNamespaceForViewing,
                                                        const Ref<IyXMLErrs>& XMLErrs, const Ref<IyXMLErr>& XPathErr) {
  if (!ForceSync && SyncID == getSyncID()) return;
  TyXPathEditor* Editor = _XPathEvaluator->geTyXPathEditor();
  const Integer LastOffset = Editor->getLastOffset();
  Ref<IyXMLErr> LabelErr = New<CyXMLErr>(nullptr, nullptr, u"", u"", u"", nullptr, errInfo);
  Integer UnderlineStart = -1, UnderlineEnd = -1;
  if (XMLDOMXPathList) {
    LabelErr =
        New<CyXMLErr>(nullptr, nullptr, FormatText(u"%dx", {XMLDOMXPathList->getLength()}), u"", u"", nullptr, errOk);
  } else {
    if (XMLErrs && XMLErrs->getCount() > 0)
      LabelErr = New<CyXMLErr>(nullptr, nullptr, FormatText(u"%s", {XMLErrs->getXMLErr(0)->getReason()}), u"", u"",
                               nullptr, errError);
    // Comes after the XML errors, so its message wins when both are present. Only this kind of
    // error has a place in the expression, hence only it sets the underline.
    if (XPathErr) {
      const Ref<IyXMLLocation> Location = XPathErr->getLocation();
      const Integer Linepos = Location ? Location->getLinepos() : -1;
      const Integer Linepos2 = Location ? Location->getLinepos2() : -1;
      // An unknown start becomes 1 and an unknown end the last offset: without a location the
      // whole expression is underlined. A location from 4 to 7 underlines just that part, and one
      // with a start of 4 but no end runs from 4 to the last offset.
      UnderlineStart = Linepos == -1 ? 1 : Linepos;
      UnderlineEnd = Linepos2 == -1 ? LastOffset : Linepos2;
      LabelErr = New<CyXMLErr>(nullptr, nullptr, XPathErr->getReason(), XPathErr->getReasonDoc(),
                               XPathErr->getReasonID(), nullptr, errError);
    }
  }
  // Where no range was set, both ends are put on the last offset; the underline is then empty and
  // any earlier one disappears.
  Editor->setOffsetErrorUnderline(UnderlineStart == -1 ? LastOffset : UnderlineStart);
  Editor->setOffsetErrorUnderlineSidekick(UnderlineEnd == -1 ? LastOffset : UnderlineEnd);
  Editor->setOffsetErrorUnderlineText(LabelErr->getReason() + u"\r\n" + LabelErr->getReasonDoc());
  // The list may be null here, after an error; the call is made all the same, so that the nodes of
  // the last evaluation do not stay.
  List()->Open(XMLDOMXPathList, PrefixDefaultNamespaceForViewing);
  _XPathEvaluator->getXMLErrorLabel()->Open(LabelErr);
  _XPathEvaluator->setUniqueCurrentID(SyncID);
}

void CyXPathEvaluatorSyncControl::SelectByJSONRoute(const Ref<IyJSONRoute>& JSONRoute) {
  List()->SelectNodeByJSONRoute(JSONRoute);
}
void CyXPathEvaluatorSyncControl::SelectByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddressWithoutText) {
  List()->SelectNodeByXMLAddressWithoutText(XMLAddressWithoutText);
}
void CyXPathEvaluatorSyncControl::SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint) {
  List()->SelectNodeByXMLMoodyPint(XMLMoodyPint);
}
void CyXPathEvaluatorSyncControl::SetFocus() { List()->getListBox()->SetFocus(); }

// The page's own listener runs first, then the old outcome is withdrawn, and only then is the
// change reported, so whoever starts an evaluation in answer finds the state already reset.
void CyXPathEvaluatorSyncControl::ChangeOrUndoEvent(TWinControl* Sender) {
  if (_ReplacedOnChange) _ReplacedOnChange(Sender);
  // The last outcome's underline belongs to the expression as it was: the
  // changed one shows none until its own evaluation comes.
  TyXPathEditor* Editor = _XPathEvaluator->geTyXPathEditor();
  Editor->setOffsetErrorUnderline(Editor->getLastOffset());
  Editor->setOffsetErrorUnderlineSidekick(Editor->getLastOffset());
  // The expression changed while the document did not, so its ID would still match and the next
  // unforced open would be skipped. Setting -1 prevents that.
  _XPathEvaluator->setUniqueCurrentID(-1);
  FireTextChanged();
}
void CyXPathEvaluatorSyncControl::FocusChangedEvent(TWinControlW*) {
  if (getFocused()) FireSelectionChanged();
}
void CyXPathEvaluatorSyncControl::LeftButtonDoubleClickEvent(TWinControlW*) { FocusActiveEditor(); }
// Each selection of an item is passed on, whether or not the list has the focus.
void CyXPathEvaluatorSyncControl::SelectItemEvent(TWinControl*, Integer, bool) { FireSelectionChanged(); }
bool CyXPathEvaluatorSyncControl::getActive() { return List()->getIsActuallyVisible(); }
bool CyXPathEvaluatorSyncControl::getData() { return List()->getXMLDOMNodesCount() != 0; }
// The list consists of an outer control and an inner list box, and SetFocus goes to the inner one;
// either may hold the focus.
bool CyXPathEvaluatorSyncControl::getFocused() { return List()->Focused() || List()->getListBox()->Focused(); }
Int64 CyXPathEvaluatorSyncControl::getSyncID() { return _XPathEvaluator->getUniqueCurrentID(); }
Ref<IyJSONRoute> CyXPathEvaluatorSyncControl::getJSONRoute() { return List()->getFirstSelectedJSONRoute(); }
Ref<IyXMLAddress> CyXPathEvaluatorSyncControl::getXMLAddressWithText() {
  return List()->getXMLAddressWithTextOfFirstSelectedXMLDOMNode();
}
Ref<IyXMLMoodyPint> CyXPathEvaluatorSyncControl::getXMLMoodyPint() {
  return List()->getXMLMoodyPintOfFirstSelectedXMLDOMNode();
}
bool CyXPathEvaluatorSyncControl::getSupportsXMLMoodyPint() { return List()->getSupportsXMLMoodyPint(); }
String CyXPathEvaluatorSyncControl::getXPath2() { return _XPathEvaluator->geTyXPathEditor()->getText(); }

void CyXPathEvaluatorSyncControl::setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) {
  const bool Hooked = static_cast<bool>(_OnSelectionChanged), Hook = static_cast<bool>(OnSelectionChanged);
  TXMLDOMNodeListBoxW* L = List();
  constexpr Integer AssertFocusChangedHooked = 31;
  // Checks both slots before the swaps below, with numbers of their own, so that a failed check
  // names the slot and changes nothing.
  SyncHookCheck(L->OnFocusChanged, Hooked, Hook, this, &CyXPathEvaluatorSyncControl::FocusChangedEvent,
                AssertFocusChangedHooked);
  constexpr Integer AssertSelectItemHooked = 32;
  SyncHookCheck(L->OnSelectItem, Hooked, Hook, this, &CyXPathEvaluatorSyncControl::SelectItemEvent,
                AssertSelectItemHooked);
  SyncHookSwap(L->OnFocusChanged, Hooked, Hook, this, &CyXPathEvaluatorSyncControl::FocusChangedEvent);
  SyncHookSwap(L->OnSelectItem, Hooked, Hook, this, &CyXPathEvaluatorSyncControl::SelectItemEvent);
  _OnSelectionChanged = OnSelectionChanged;
}

void CyXPathEvaluatorSyncControl::setOnTextChanged(const TyTextChangedEvent& OnTextChanged) {
  const bool Hooked = static_cast<bool>(_OnTextChanged), Hook = static_cast<bool>(OnTextChanged);
  TyXPathEditor* E = _XPathEvaluator->geTyXPathEditor();
  // The page's own listener holds the slot from its making: it is kept,
  // called first, and given back when the control lets go.
  constexpr Integer AssertChangeHookHeld = 33;
  if (Hooked)
    yAssert(SyncHookHeld(E->OnChange, this, &CyXPathEvaluatorSyncControl::ChangeOrUndoEvent), SyncControlUnit,
            AssertChangeHookHeld);
  // The page's listener must be put back before the slot is taken anew. Otherwise, when one
  // handler replaces another, this control's own hook would be saved as the replaced listener, and
  // ChangeOrUndoEvent would call itself without end.
  if (Hooked) E->OnChange = std::exchange(_ReplacedOnChange, nullptr);
  if (Hook) {
    // An occupied slot is expected here, so there is no check that it is free, unlike in the other
    // setters. An empty one is fine too: ChangeOrUndoEvent tests the saved listener before calling
    // it.
    _ReplacedOnChange = std::move(E->OnChange);
    SyncHookSet(E->OnChange, this, &CyXPathEvaluatorSyncControl::ChangeOrUndoEvent);
  }
  _OnTextChanged = OnTextChanged;
}
