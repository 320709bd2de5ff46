#include "Sync/SyncControl_y.h"

#include "Grammars/XMLSyntaxManager_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Windows/Editor/Editor_xT.h"
#include "Windows/Editor/EditorCMD_xT.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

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

CyEditorSyncControl::~CyEditorSyncControl() noexcept {
  // A freed control must leave no handler of its own on the editor.
  if (_OnFiletypeChanged) _Editor->OnFiletypeChange = nullptr;
  if (_OnSelectionChanged) {
    _Editor->OnFocusChanged = nullptr;
    _Editor->OnMoveTo = nullptr;
  }
  if (_OnTextChanged) _Editor->OnText = nullptr;
}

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

void CyEditorSyncControl::SelectByJSONRoute(const Ref<IyJSONRoute>& JSONRoute) {
  if (!_JSONRoutes) return;
  _Editor->SelectElementByJSONAddress(_JSONRoutes->JSONRouteToJSONAddress(*_Editor, JSONRoute));
}

void CyEditorSyncControl::SelectByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) {
  if (_Editor->SelectElementByXMLAddressWithText(XMLAddressWithText)) return;
  const Integer Line = _Editor->getLine(), Linepos = _Editor->getLinepos();
  _Editor->Select11(Line, Linepos, Line, Linepos);
}

void CyEditorSyncControl::SelectByXMLElement(TyXMLElementNavigatorElementType XMLElement) {
  _Editor->SelectRestOfElement(XMLElement.LineposHead, XMLElement.LineHead);
}

void CyEditorSyncControl::SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText) {
  _Editor->SelectByXMLMoodyLocationNoText(XMLMoodyLocationNoText);
}

void CyEditorSyncControl::SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint) {
  _Editor->SelectByXMLMoodyPint(XMLMoodyPint);
}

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
  const Ref<IxMarkupSelection> Selection = _Editor->getMarkupSelection();
  const Ref<IxMarkupPoint> Min = Selection->getMPMin(), Max = Selection->getMPMax();
  if (Min->getLinepos() == CHead && Min->getLine() == LHead && Max->getLinepos() == CTail && Max->getLine() == LTail)
    return;
  _Editor->Exec(
      NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(CHead), Int64(LHead), Int64(CTail), Int64(LTail)}));
}

void CyEditorSyncControl::SetFocus() { _Editor->SetFocus(); }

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
Int64 CyEditorSyncControl::getSyncID() {
  return _Editor->getMarkupSelection()->getMarkupDocument()->getUniqueCurrentID();
}
Ref<IyFiletype> CyEditorSyncControl::getFiletype() { return _Editor->getMarkupDocument()->getFiletype(); }

bool CyEditorSyncControl::IsXML() {
  const Ref<IyFiletype> Filetype = getFiletype();
  return Filetype && Filetype->getID() == idXML;
}

Ref<IyXMLPrefixMappings> CyEditorSyncControl::getPrefixMappings() {
  const Ref<IyFiletype> Filetype = getFiletype();
  if (!Filetype) return nullptr;
  const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  return Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
}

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
    if (!IsXPath10) Result->setNamespaceURIByPrefix(u"", NamespaceURI);
  }
  return Result;
}

Ref<IyXMLElementWithAttributes> CyEditorSyncControl::getXMLElementWithAttributes() {
  return New<CyXMLElementWithAttributes>(_Editor);
}

Ref<IyXMLInputDataOrError> CyEditorSyncControl::getXMLInputDataOrError() {
  try {
    return New<CyXMLInputDataOrError>(_Editor->CreateXMLInputData());
  } catch (const Exception& E) {
    return New<CyXMLInputDataOrError>(StringView(FirstLineOfMessage(E.Message())));
  }
}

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
  if (!_XMLAddressWithoutText)
    New<CyXMLUAEditorFront>(New<TxXMLParser>(), _Editor->getTextItems(), _Editor->getCharOffset(), _Editor->getLine())
        ->GetXMLAddressWithoutText(_XMLAddressWithoutText);
  return _XMLAddressWithoutText;
}

Ref<IyXMLMoodyLocationNoText> CyEditorSyncControl::getXMLMoodyLocationNoText() {
  if (!_XMLMoodyLocationNoText) _XMLMoodyLocationNoText = _Editor->getXMLMoodyLocationNoText();
  return _XMLMoodyLocationNoText;
}

Ref<IyXMLMoodyPint> CyEditorSyncControl::getXMLMoodyPint() {
  if (!_XMLMoodyPint) _XMLMoodyPint = _Editor->getXMLMoodyPint();
  return _XMLMoodyPint;
}

Ref<IxXMLNode> CyEditorSyncControl::getXMLNode(Ref<IxXMLNode>& XMLRoot) {
  XMLRoot = nullptr;
  Ref<IxXMLNode> Current;
  if (!IsXML()) return nullptr;
  New<CyXMLUAEditorFront>(New<TxXMLParser>(), _Editor->getTextItems(), _Editor->getCharOffset(), _Editor->getLine())
      ->GetAxisAncestorsWithCurrent(false, hiBrief, tiNone, XMLRoot, Current);
  return Current;
}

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
    if (!Root || !Current) return;
    Ref<IxXMLSyntax> Syntax;
    Ref<IXMLDOMNode> Declaration, DeclarationType;
    String Error;
    TryFindXMLSyntaxOfElement(Front, Filetype, Current, false, Syntax, Declaration, DeclarationType, Error);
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
  if (!OnFiletypeChanged) return;
  SyncControlHook(
      _Editor->OnFiletypeChange, [this](TxEditor*) { FiletypeChangeEvent(); }, 2);
  _OnFiletypeChanged = OnFiletypeChanged;
}

void CyEditorSyncControl::setOnSelectionChanged(const TySelectionChangedEvent& OnSelectionChanged) {
  if (_OnSelectionChanged) {
    SyncControlUnhook(_Editor->OnFocusChanged, 3);
    SyncControlUnhook(_Editor->OnMoveTo, 4);
  }
  _OnSelectionChanged = nullptr;
  if (!OnSelectionChanged) return;
  yAssert(!_Editor->OnMoveTo, SyncControlUnit, 6);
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
  if (_OnSelectionChanged && _Editor->Focused()) _OnSelectionChanged(this);
}

void CyEditorSyncControl::MoveToEvent() {
  if (_OnSelectionChanged) _OnSelectionChanged(this);
}

void CyEditorSyncControl::TextEvent() {
  if (_OnTextChanged) _OnTextChanged(this);
}
