/*
 * Routes each completion request to one variant object, keeps that object current and lets it do
 * the work. Variants come from a table of factories shared by all editors, with the do-nothing
 * variant standing in wherever a factory yields none, so forwarding needs no null test. Show
 * chooses the variant; Exec lets it write its proposal and passes on to its successor through
 * Cascade, until a variant names none. getMapKeyExecAfter changes nothing itself: it looks at the
 * text after a typed character and answers the command to run next.
 */
#include "Completion/XMLCodeCompletion_xT.h"

#include <array>

#include "Completion/XPathCodeCompletors_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "XMLFront/IndentationDetector_y.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

using Cmd = TxEditorCommand;

// The enumeration value is the table index, so ccText must stay the largest accepted kind; one
// placed after it would index past the end.
constexpr size_t XMLCodeCompletionKinds = static_cast<size_t>(TxCC::ccText) + 1;

// A function-local static is constructed on first use, so factories may be set even during static
// initialisation of another unit.
std::array<TxXMLCodeCompletionVariantFactory, XMLCodeCompletionKinds>& XMLCodeCompletionVariants() {
  static std::array<TxXMLCodeCompletionVariantFactory, XMLCodeCompletionKinds> Variants;
  return Variants;
}

// The kinds a single request may name; ccAny and ccSyntax are not among them.
bool IsXMLCodeCompletionVariantKind(TxCC CC) {
  // Both indexed accesses to the table rely on this test to keep the index in range.
  switch (CC) {
    case TxCC::ccAttributeName:
    case TxCC::ccAttributeValue:
    case TxCC::ccElementName:
    case TxCC::ccEntity:
    case TxCC::ccText:
      return true;
    default:
      return false;
  }
}

constexpr TxEditorBlockUpdates XMLCodeCompletionExecUpdates =
    BlockUpdates({TxEditorBlockUpdate::BlockUpdateCanvas, TxEditorBlockUpdate::BlockUpdateCaret,
                  TxEditorBlockUpdate::BlockUpdateText, TxEditorBlockUpdate::BlockUpdateUndoRedo});

}  // namespace

void SetXMLCodeCompletionVariant(TxCC CC, TxXMLCodeCompletionVariantFactory Factory) {
  if (!IsXMLCodeCompletionVariantKind(CC)) throw CyShouldNeverHappenException();
  XMLCodeCompletionVariants()[static_cast<size_t>(CC)] = std::move(Factory);
}

void ClearXMLCodeCompletionVariants() {
  for (TxXMLCodeCompletionVariantFactory& F : XMLCodeCompletionVariants()) F = nullptr;
}

Ref<IxXMLCodeCompletion> CreateXMLCodeCompletionVariant(TxCC CC, TxEditor& Editor) {
  if (!IsXMLCodeCompletionVariantKind(CC)) return nullptr;
  // An empty slot has to be tested before the call, because calling an empty std::function throws
  // std::bad_function_call.
  const TxXMLCodeCompletionVariantFactory& F = XMLCodeCompletionVariants()[static_cast<size_t>(CC)];
  return F ? F(Editor) : nullptr;
}

TxXMLCodeCompletion::TxXMLCodeCompletion(TxEditor& Editor) : _Editor(Editor) {
  MakeNIL_PRIVATE_ONLY_();
  String Error;
  _XMLCodeCompletion->Show(TxCC::ccAny, 0, false, Error);
}

void TxXMLCodeCompletion::MakeNIL_PRIVATE_ONLY_() { _XMLCodeCompletion = New<TxXMLCodeCompletionNIL>(_Editor); }

Ref<IxXMLCodeCompletion> TxXMLCodeCompletion::MakeVariant_PRIVATE_ONLY_(TxCC CC) {
  Ref<IxXMLCodeCompletion> V = CreateXMLCodeCompletionVariant(CC, _Editor);
  // Covers a kind without a factory as well as a factory that answers nil.
  if (!V) V = New<TxXMLCodeCompletionNIL>(_Editor);
  return V;
}

bool TxXMLCodeCompletion::Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) {
  // Kept for Cascade, which shows the successor with the options of the original request.
  _Options = Options;
  Error.clear();
  if (CC == TxCC::ccAny) {
    // The previous variant is dropped without being hidden: the next one
    // refills the same shared popup.
    for (TxCC Kind :
         {TxCC::ccAttributeName, TxCC::ccAttributeValue, TxCC::ccElementName, TxCC::ccEntity, TxCC::ccText}) {
      _XMLCodeCompletion = MakeVariant_PRIVATE_ONLY_(Kind);
      if (_XMLCodeCompletion->Show(TxCC::ccAny, Options, ShowAllAlternatives, Error)) return true;
    }
    // The do-nothing variant clears the string it is given; a separate one preserves what the last
    // tried variant left in Error.
    String Ignored;
    MakeNIL_PRIVATE_ONLY_();
    _XMLCodeCompletion->Show(TxCC::ccAny, Options, ShowAllAlternatives, Ignored);
    return false;
  }
  if (!IsXMLCodeCompletionVariantKind(CC)) throw CyShouldNeverHappenException();
  _XMLCodeCompletion = MakeVariant_PRIVATE_ONLY_(CC);
  // A variant that answers false stays current here, whereas a failed ccAny request returns to the
  // do-nothing one.
  return _XMLCodeCompletion->Show(CC, Options, ShowAllAlternatives, Error);
}

void TxXMLCodeCompletion::Hide() {
  _XMLCodeCompletion->Hide();
  // Comes after the variant's own Hide: the popup is shared and outlives the variant, so dropping
  // the variant alone would leave the list open.
  MakeNIL_PRIVATE_ONLY_();
}

Ref<IxXMLCodeCompletion> TxXMLCodeCompletion::Cascade() {
  const Ref<IxXMLCodeCompletion> Old = _XMLCodeCompletion;
  Old->Hide();
  _XMLCodeCompletion = Old->Cascade();
  if (!_XMLCodeCompletion) MakeNIL_PRIVATE_ONLY_();
  if (!_Editor.getPanic()) {
    String Error;
    // The successor's kind is not known here, and ccAny is the request ShowList accepts for
    // whatever kind. If nothing shows, the successor stays current but hidden, and its message is
    // dropped.
    if (!_XMLCodeCompletion->Show(TxCC::ccAny, _Options, false, Error)) _XMLCodeCompletion->Hide();
  }
  return _XMLCodeCompletion;
}

bool TxXMLCodeCompletion::Update(bool Show, bool ShowAllAlternatives, String& Error) {
  Error.clear();
  if (!_XMLCodeCompletion->getIsVisible()) return false;
  if (_XMLCodeCompletion->Update(Show, ShowAllAlternatives, Error)) return true;
  // Also drops the variant, so a further Update already ends at the visibility test.
  Hide();
  return false;
}

void TxXMLCodeCompletion::Exec(Char Ch) {
  // Block lives to the end of the method and so spans both the written text and the successor's
  // Show inside Cascade.
  TyEditorBlockGuard Block(_Editor, XMLCodeCompletionExecUpdates);
  _XMLCodeCompletion->Exec(Ch);
  Cascade();
}

bool TxXMLCodeCompletion::CaretInXPathAttribute_PRIVATE_ONLY_() {
  const Ref<IxXMLParser> P = _Editor.getXMLParser();
  if (!P) return false;
  // A document none of whose namespaces has completors: no walk to the
  // node at the caret.
  if (!GetXPathCodeCompletors()->MayFind(_Editor)) return false;
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(P, _Editor.getTextItems(), C, L);
  // Asked on every key: the node at the caret alone first; its ancestors,
  // which the completors' choice reads, only in an attribute value.
  Ref<IxXMLNode> Root, Element, Attribute;
  Front->GetAxisCurrent(false, hiDetailed, tiNone, Element);
  if (!Element || Element->Analyse(C, L, Attribute) != xmlOpenAttributeValue || !Attribute) return false;
  Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, Root, Element);
  // The walk above hands back Element anew, so the analysis is repeated to make Attribute belong
  // to that node.
  if (!Element || Element->Analyse(C, L, Attribute) != xmlOpenAttributeValue || !Attribute) return false;
  return GetXPathCodeCompletors()->Find(_Editor, Element, Attribute) != nullptr;
}

Ref<IxEditorCMD> TxXMLCodeCompletion::getMapKeyExecAfter(Char Ch) {
  // Inside an XPath-bearing attribute every key updates or opens the list.
  if (CaretInXPathAttribute_PRIVATE_ONLY_())
    return _XMLCodeCompletion->getIsVisible() ? NewEditorCMD(Cmd::cmdUpdateCodeCompletion)
                                              : NewEditorCMD(Cmd::cmdShowCodeCompletion);
  // These characters take precedence over a visible list: a space typed while one is open requests
  // attribute names, not an update.
  switch (Ch) {
    case u'\r':
    case u' ':
      return NewEditorCMD(Cmd::cmdShowCodeCompletion, {Int64(TxCC::ccAttributeName)});
    case u'&':
      return NewEditorCMD(Cmd::cmdShowCodeCompletion, {Int64(TxCC::ccEntity)});
    case u'<':
      return NewEditorCMD(Cmd::cmdShowCodeCompletion, {Int64(TxCC::ccElementName)});
    default:
      break;
  }
  if (_XMLCodeCompletion->getIsVisible()) return NewEditorCMD(Cmd::cmdUpdateCodeCompletion);
  if (!_Editor.getSelectedTextIsEmpty()) return nullptr;
  // The character before the one just typed.
  const Integer L = _Editor.getLine(), C = _Editor.getCharOffset() - 2;
  // With "<a b" and the caret in column 5, C is 3, the space before the b. C is below 1 when the
  // typed character is the first of its line.
  if (C < 1 || C > _Editor.getMarkupDocument()->getCharCount(L)) return nullptr;
  const String Before = _Editor.getText(C, L, C + 1, L);
  if (Before.size() != 1) return nullptr;
  // Lets only the first character of a word open the alternatives: in "<a b" the b follows a space
  // and passes, but a c typed next follows the b and gets no command.
  switch (Before[0]) {
    case u' ':
    case u'"':
    case u'\'':
    case u'/':
    case u'<':
    case u'=':
    case u'>':
      break;
    default:
      return nullptr;
  }
  const Ref<IxXMLParser> P = _Editor.getXMLParser();
  if (!P || !CyXMLCodeCompletionHelper::CursorIsWithinElementOpenOrEntity(P, _Editor.getTextItems(),
                                                                          _Editor.getCharOffset(), L))
    return nullptr;
  return NewEditorCMD(Cmd::cmdShowCodeCompletionAlternatives);
}
