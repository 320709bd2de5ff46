// The completion layer's start-up step.
#include "Completion/CompletionFactory_y.h"
#include "Completion/Popup_y.h"
#include "Completion/SyntaxPreloader_y.h"
#include "Completion/XMLCodeCompletion_xT.h"
#include "Completion/XMLCodeCompletionAttributeName_xT.h"
#include "Completion/XMLCodeCompletionAttributeValue_xT.h"
#include "Completion/XMLCodeCompletionElementName_xT.h"
#include "Completion/XMLCodeCompletionEntity_xT.h"
#include "Completion/XMLCodeCompletionText_xT.h"
#include "Completion/XMLFocus_y.h"
#include "Completion/XMLHyperlinkDetector_y.h"
#include "Completion/XMLRefactory_xT.h"
#include "Completion/XMLRuntimeCodeCompletor_y.h"
#include "Completion/XMLSmartCompletion_xT.h"
#include "Completion/XPathCodeCompletors_y.h"
#include "Completion/XPathCompletionAtCaret_y.h"
#include "Completion/XProc30Ports_y.h"
#include "Completion/XSLTExpert_y.h"
#include "Editor/EditorHyperlinks_xT.h"
#include "System/Startup_y.h"
#include "XMLProcessor/XMLErrImprover_y.h"

void StartupCompletion() {
  // The editors' default completion factory: XML and DTD documents get
  //    the code-completion interpreter over the XML code completion.
  RegisterCompletionFactory();
  //    Its variants: attribute names in a start tag, attribute values
  //    (XPath items, run-time sources, the grammar's values), element
  //    names after "<", entities after "&", the values of an element's
  //    text.
  SetXMLCodeCompletionVariant(TxCC::ccAttributeName, [](TxEditor& Editor) -> Ref<IxXMLCodeCompletion> {
    return New<TxXMLCodeCompletionAttributeName>(Editor);
  });
  SetXMLCodeCompletionVariant(TxCC::ccAttributeValue, [](TxEditor& Editor) -> Ref<IxXMLCodeCompletion> {
    return New<TxXMLCodeCompletionAttributeValue>(Editor);
  });
  SetXMLCodeCompletionVariant(TxCC::ccElementName, [](TxEditor& Editor) -> Ref<IxXMLCodeCompletion> {
    return New<TxXMLCodeCompletionElementName>(Editor);
  });
  SetXMLCodeCompletionVariant(TxCC::ccEntity, [](TxEditor& Editor) -> Ref<IxXMLCodeCompletion> {
    return New<TxXMLCodeCompletionEntity>(Editor);
  });
  SetXMLCodeCompletionVariant(
      TxCC::ccText, [](TxEditor& Editor) -> Ref<IxXMLCodeCompletion> { return New<TxXMLCodeCompletionText>(Editor); });
  //    The XPath completors make the focus of their vocabulary at the
  //    place of the value and collect the items at the caret.
  SetXPathCodeCompletionFocusFactory([](TyXPathCodeCompletionFocusKind Kind, TxEditor& Editor, Integer Line,
                                        Integer Linepos, TyXPath31ParserRule Rule) -> Ref<IyObject> {
    switch (Kind) {
      case TyXPathCodeCompletionFocusKind::fkXSLT:
        return New<CyXSLTFocus>(Editor, Line, Linepos, Rule);
      case TyXPathCodeCompletionFocusKind::fkSchematron:
        return New<CySchematronFocus>(Editor, Line, Linepos);
      case TyXPathCodeCompletionFocusKind::fkXProc:
        return New<CyXProcFocus>(Editor, Line, Linepos);
    }
    return nullptr;
  });
  SetXPathCodeCompletionAtCaret([](StringView XPath31, Integer XPath31Offset, TyXPath31ParserRule Rule,
                                   bool ShadowAttribute, bool Enabled, const Ref<IyObject>& Focus,
                                   TyXPathCodeCompletionOptions Options, String& Left, String& Right,
                                   String& RightGroup, String& RightNonGroup) {
    TyXPathSplit Split;
    CompleteXPathAtCaret(XPath31, XPath31Offset, Rule, ShadowAttribute, Enabled, Query<IyXMLFocus>(Focus), Options,
                         Split);
    if (!Enabled) return;
    Left = Split.XPath31Left, Right = Split.XPath31Right, RightGroup = Split.XPath31RightGroup,
    RightNonGroup = Split.XPath31RightNonGroup;
  });
  //    The error improvers place an error in an XPath-bearing attribute
  //    through the completor the registry holds for it.
  SetXMLErrXPathLookup([](StringView NamespaceURI, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                          TyXMLErrXPathRule& Rule) {
    const Ref<IyXPathCodeCompletor> C =
        GetXPathCodeCompletors()->FindByNamespace(NamespaceURI, XMLElement, XMLAttribute);
    if (!C) return false;
    Rule.ReasonDoc = C->getReasonDoc();
    Rule.ReasonID = C->getReasonID();
    Rule.XPath31ParserRule = C->getXPath31ParserRule();
    return true;
  });
  OnShutdown([] {
    ReleaseCompletionFactory();
    ClearXMLCodeCompletionVariants();
    SetXMLErrXPathLookup(nullptr);
    SetXPathCodeCompletionFocusFactory(nullptr);
    SetXPathCodeCompletionAtCaret(nullptr);
    ReleaseXPathCodeCompletors();
  });
  //    The editors preload their documents' grammars through the syntax
  //    manager, so the first list already has the grammar's names.
  TxEditor::SetDefaultSyntaxPreloadManager(NewSyntaxPreloader());
  OnShutdown([] { TxEditor::SetDefaultSyntaxPreloadManager(nullptr); });
  // The completion popup (made on first use) hides and forgets an
  //    editor that goes while the list shows; it is freed at the end.
  TxEditor::SetEditorGoneHook([](TxEditor* Editor) {
    if (TyPopup* P = FindCompletionPopup()) P->EditorGone(Editor);
  });
  OnShutdown([] {
    TxEditor::SetEditorGoneHook(nullptr);
    ReleaseCompletionPopup();
  });
  // The editors' Ctrl+click links: names lead to their declarations in
  //    the document's grammars; the URLs written in the text stay links.
  SetEditorHyperlinkDetector([](TxEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly,
                                Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target) {
    return DetectXMLHyperlink(Editor, Line, Linepos, CheckOnly, Source, Target);
  });
  OnShutdown([] { SetEditorHyperlinkDetector(nullptr); });
  // The XPath tooltips' stylesheet names come from the XSLT expert.
  SetXPath31StylesheetScope(New<CyXSLTStylesheetScope>());
  OnShutdown([] { SetXPath31StylesheetScope(nullptr); });
  // The pipe-port completion asks the standard steps' output ports of
  //    the XProc step libraries (read on first use).
  SetXProcOutputPortsLookup([](StringView StepType) {
    std::vector<String> Ports;
    const Ref<IyFastStringDictionary> Set = GetXProc30Ports()->Find(StepType);
    for (Integer I = 0; I < Set->getCount(); ++I) Ports.push_back(Set->getValues(I));
    return Ports;
  });
  OnShutdown([] { SetXProcOutputPortsLookup(nullptr); });
  // XML documents with completion on keep start and end tags in step
  //    while the user edits either.
  TxEditor::SetDefaultSmartCompletionFactory(
      [](TxEditor& Editor) -> Ref<IxXMLSmartCompletion> { return New<TxXMLSmartCompletion>(Editor); });
  OnShutdown([] { TxEditor::SetDefaultSmartCompletionFactory(nullptr); });
  // The editors' XML refactoring: a new service for every request.
  TxEditor::SetXMLRefactoryFactory([](TxEditor& Editor) -> Ref<IxXMLRefactory> { return New<TxXMLRefactory>(Editor); });
  OnShutdown([] { TxEditor::SetXMLRefactoryFactory(nullptr); });
}
