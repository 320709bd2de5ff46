/*
 * Walks the elements open at the caret and joins the match or select of each context-setting XSLT
 * instruction into one XPath prefix; a second service carries names from one document's prefixes
 * to another's. The context side has one table, filled in its constructor and only read
 * afterwards, and asks the editor's parser anew on each call. The translator also does its main
 * work in the constructor: it builds a prefix table for attributes and one for elements, which
 * differ only in how they treat the empty prefix, and the translate methods then look up and
 * rebuild names.
 */
#include "Completion/XSLTContext_y.h"

#include <utility>

#include "Markup/MarkupDocument_xI.h"
#include "System/Exceptions_y.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XMLParser_xI.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {
constexpr StringView XSLTContextUnit = u"Completion/XSLTContext_y.cpp";
constexpr StringView XSLTNamespaceURI = u"http://www.w3.org/1999/XSL/Transform";
// Equals the entries of the two lists below, 8 setters and 62 others. The constructor asserts it,
// so a name added to either list needs this number raised as well.
constexpr Integer XSLTElementCount = 70;

// The instructions whose attribute sets the context inside them.
constexpr std::pair<StringView, StringView> XSLTContextSetters[] = {
    {u"copy", u"select"},    {u"for-each", u"select"}, {u"for-each-group", u"select"},
    {u"iterate", u"select"}, {u"message", u"select"},  {u"perform-sort", u"select"},
    {u"key", u"match"},      {u"template", u"match"},
};

// The instructions that set no context.
constexpr StringView XSLTOtherElements[] = {
    u"accept",
    u"apply-imports",
    u"apply-templates",
    u"assert",
    u"attribute",
    u"attribute-set",
    u"break",
    u"call-template",
    u"catch",
    u"character-map",
    u"choose",
    u"comment",
    u"context-item",
    u"copy-of",
    u"decimal-format",
    u"document",
    u"element",
    u"evaluate",
    u"expose",
    u"fallback",
    u"fork",
    u"function",
    u"global-context-item",
    u"if",
    u"import",
    u"import-schema",
    u"include",
    u"map",
    u"map-entry",
    u"matching-substring",
    u"mode",
    u"namespace",
    u"namespace-alias",
    u"next-iteration",
    u"next-match",
    u"non-matching-substring",
    u"number",
    u"on-completion",
    u"on-empty",
    u"on-non-empty",
    u"otherwise",
    u"output",
    u"output-character",
    u"override",
    u"package",
    u"param",
    u"preserve-space",
    u"processing-instruction",
    u"result-document",
    u"sequence",
    u"sort",
    u"strip-space",
    u"stylesheet",
    u"text",
    u"transform",
    u"try",
    u"use-package",
    u"value-of",
    u"variable",
    u"when",
    u"where-populated",
    u"with-param",
};

// Answers an empty set of mappings when the document has no file type, or the file type no XML
// footprint or mappings, so that the caller needs no null check.
Ref<IyXMLPrefixMappings> EditorPrefixMappings(TxEditor& Editor) {
  const Ref<IyFiletype> F = Editor.getMarkupDocument()->getFiletype();
  const Ref<IyXMLFootprint> X = F ? F->getAsXML() : nullptr;
  Ref<IyXMLPrefixMappings> M = X ? X->getXMLPrefixMappings() : nullptr;
  return M ? M : Ref<IyXMLPrefixMappings>(New<CyXMLPrefixMappings>());
}
}  // namespace

CyXSLTContext::CyXSLTContext() : _XSLTElements(New<CyFastStringAssoc>()) {
  for (const auto& [Name, Attribute] : XSLTContextSetters)
    _XSLTElements->setValuesByID(String(Name), String(Attribute));
  for (StringView Name : XSLTOtherElements) _XSLTElements->setValuesByID(String(Name), String());
  constexpr Integer AssertElementCount = 102;
  yAssert(_XSLTElements->getCount() == XSLTElementCount, XSLTContextUnit, AssertElementCount);
}

String CyXSLTContext::GetXSLTContext(TxEditor& Editor, Integer Line, Integer Linepos) {
  const Ref<IxXMLParser> Parser = Editor.getXMLParser();
  if (!Parser) return String();
  const Ref<IxTextItems> Items = Editor.getTextItems();
  Ref<IyFastIntegerList> Chars, Lines, Types;
  Ref<IyFastStringList> Names;
  Ref<IyFastBooleanList> Values;
  New<CyXMLFront>(Parser)->GetPathHeadToCursor_FASTER_(-1, false, Items, Linepos - 1, Line, -1, Chars, Lines, Names,
                                                       Types, Values);
  // The open elements, outermost first; the last one holds the caret in its
  // start tag and never contributes (its own attribute is being typed).
  std::vector<Integer> Elements;
  // The lists filled above run in parallel, so keeping the index K is enough to reach an element's
  // name, line and character later.
  for (Integer K = 0; K < Names->getCount(); ++K)
    if (Types->getValues(K) == XMLParserGroup::ELEMENT_OPEN) Elements.push_back(K);
  if (!Elements.empty()) Elements.pop_back();
  const Ref<IyXMLPrefixMappings> Mappings = EditorPrefixMappings(Editor);
  String Result = u"//";
  for (const Integer K : Elements) {
    String Prefix, LocalName;
    try {
      SplitQName(Names->getValues(K), Prefix, LocalName);
    } catch (const Exception&) {
      // A tag name with two colons is a slip of typing, asked about at every
      // key: no context, and so no names, rather than a message per key.
      return String();
    }
    // Elements outside the XSLT namespace, such as literal result elements, leave the context as
    // it is.
    if (Mappings->getNamespaceURIByPrefix(Prefix) != XSLTNamespaceURI) continue;
    Integer Where = 0;
    // Two cases that must stay apart: a name missing from the table empties the whole answer,
    // while a known name filed with "" is merely passed over below.
    if (!_XSLTElements->Find(LocalName, Where)) return String();
    const String Attribute = _XSLTElements->getValuesByIndex(Where);
    if (Attribute.empty()) continue;
    Ref<IxXMLNode> Node;
    // The path gives only names and places, so the element is read again at its place to get at
    // its attributes.
    New<CyXMLUAEditorFront>(Parser, Items, Chars->getValues(K), Lines->getValues(K))
        ->GetAxisCurrent(false, hiDetailed, tiNone, Node);
    const Ref<IxXMLNode> Value = Node ? Node->getAttributes()->getAttributes(StringView(Attribute)) : nullptr;
    // A template that has only a name, or a copy without select, adds no step.
    if (!Value) continue;
    // The parentheses keep a union together as one step: match="a|b" around select="c" gives
    // "//(a|b)/(c)/".
    Result += u"(" + Value->getValue() + u")/";
  }
  return Result;
}

Ref<IyXSLTContext> XSLTContextInstance() {
  static const Ref<IyXSLTContext> Instance = New<CyXSLTContext>();
  return Instance;
}

CyXMLPrefixMappingsTranslator::CyXMLPrefixMappingsTranslator(const Ref<IyXMLPrefixMappings>& XMLPrefixMappingsSource,
                                                             const Ref<IyXMLPrefixMappings>& XMLPrefixMappingsTarget)
    : _AttributeQNameTranslations(New<CyFastStringAssoc>()), _ElementQNameTranslations(New<CyFastStringAssoc>()) {
  const Ref<IyXMLPrefixMappings>& S = XMLPrefixMappingsSource;
  const Ref<IyXMLPrefixMappings>& T = XMLPrefixMappingsTarget;
  for (Integer I = 0; I < S->getCount(); ++I) {
    const String URI = S->getNamespaceURIs(I);
    for (Integer J = 0; J < T->getCount(); ++J) {
      // Both tables get the same entry here, and the break keeps the first target prefix for the
      // URI. A source prefix whose URI the target lacks gets no entry, and its names are then
      // refused.
      if (T->getNamespaceURIs(J) != URI) continue;
      _AttributeQNameTranslations->setValuesByID(S->getPrefixes(I), T->getPrefixes(J));
      _ElementQNameTranslations->setValuesByID(S->getPrefixes(I), T->getPrefixes(J));
      break;
    }
  }
  // Runs after the loop because the loop may have filed the empty prefix for a default namespace,
  // which does not apply to attributes. With the source's default namespace bound to p in the
  // target, the element "book" becomes "p:book" while the attribute "id" stays "id".
  _AttributeQNameTranslations->setValuesByID(String(), String());
  if (!S->getIsPrefixMember(u"") && !T->getIsPrefixMember(u""))
    _ElementQNameTranslations->setValuesByID(String(), String());
}

namespace {
// Swaps only the prefix: with b filed as x, "b:title" becomes "x:title". Translated is written
// after the lookup has succeeded, so a miss leaves it as it was.
bool TranslateQName(const Ref<IyFastStringAssoc>& Table, StringView QName, String& Translated) {
  String Prefix, LocalName;
  SplitQName(QName, Prefix, LocalName);
  Integer Where = 0;
  if (!Table->Find(Prefix, Where)) return false;
  Translated = BuildQName(Table->getValuesByIndex(Where), LocalName);
  return true;
}
}  // namespace

bool CyXMLPrefixMappingsTranslator::TranslateAttributeQName(StringView AttributeQName,
                                                            String& AttributeQNameTranslated) {
  return TranslateQName(_AttributeQNameTranslations, AttributeQName, AttributeQNameTranslated);
}

bool CyXMLPrefixMappingsTranslator::TranslateElementQName(StringView ElementQName, String& ElementQNameTranslated) {
  return TranslateQName(_ElementQNameTranslations, ElementQName, ElementQNameTranslated);
}
