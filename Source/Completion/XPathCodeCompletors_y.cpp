/*
 * Builds the lookup that tells which attributes of XSLT, Schematron and XProc elements hold XPath,
 * and places the completion list for the one at the caret. Constant tables written with short
 * prefixes are flattened into rows, and the constructor turns each row into a completor stored
 * under a key that carries the full namespace URI. A lookup resolves the element's prefix through
 * the document's own mappings, builds the same kind of key, and tries the exact element before the
 * "*" row. Complete then runs the completor found and converts the text pieces it returns into a
 * pixel offset and a line and column span. The registry sits in one static slot that is filled on
 * demand and can be emptied again.
 */
#include "Completion/XPathCodeCompletors_y.h"

#include <algorithm>

#include "Markup/MarkupDocument_xI.h"
#include "XML/Filetype_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLNames_y.h"

namespace {

using Kind = TyXPathCodeCompletorKind;

// The attribute value templates of XSLT: element, then its attributes.
struct TyXSLTAttributes {
  StringView Element;
  // An empty list is allowed: the element then adds no keys of its own, but in the shadow table it
  // still receives the standard attributes.
  StringView Attributes;  // separated by single spaces
};
// Names are bare local names; XPathCodeCompletorRows adds "xsl:" and "/@", so the entry for
// "attribute" yields xsl:attribute/@name, xsl:attribute/@namespace and xsl:attribute/@separator.
// The order of entries does not matter, because the generated keys are sorted afterwards.
constexpr TyXSLTAttributes XSLTAttributeValueTemplates[] = {
    {u"analyze-string", u"flags regex"},
    {u"assert", u"error-code"},
    {u"attribute", u"name namespace separator"},
    {u"element", u"name namespace"},
    {u"evaluate", u"base-uri schema-aware"},
    {u"for-each-group", u"collation"},
    {u"merge-key", u"case-order data-type lang order"},
    {u"message", u"error-code terminate"},
    {u"namespace", u"name"},
    {u"number", u"format grouping-separator grouping-size lang letter-value ordinal start-at"},
    {u"processing-instruction", u"name"},
    {u"result-document",
     u"allow-duplicate-names build-tree byte-order-mark cdata-section-elements doctype-public doctype-system encoding "
     u"escape-uri-attributes format href html-version include-content-type indent item-separator "
     u"json-node-output-method media-type method normalization-form omit-xml-declaration output-version "
     u"parameter-document standalone suppress-indentation undeclare-prefixes"},
    {u"sort", u"case-order collation data-type lang order stable"},
    {u"source-document", u"href"},
    {u"value-of", u"separator"},
};
// The elements of XSLT with their own attributes; each gets a shadow
// attribute ("_" + name) per own attribute and per standard attribute.
constexpr TyXSLTAttributes XSLTShadowElements[] = {
    {u"accept", u"component names visibility"},
    {u"accumulator-rule", u"match phase select"},
    {u"accumulator", u"as initial-value name streamable"},
    {u"analyze-string", u"flags regex select"},
    {u"apply-imports", u""},
    {u"apply-templates", u"mode select"},
    {u"assert", u"error-code select test"},
    {u"attribute-set", u"name streamable use-attribute-sets visibility"},
    {u"attribute", u"name namespace select separator type validation"},
    {u"break", u"select"},
    {u"call-template", u"name"},
    {u"catch", u"errors select"},
    {u"character-map", u"name use-character-maps"},
    {u"choose", u""},
    {u"comment", u"select"},
    {u"context-item", u"as use"},
    {u"copy-of", u"copy-accumulators copy-namespaces select type validation"},
    {u"copy", u"copy-namespaces inherit-namespaces select type use-attribute-sets validation"},
    {u"decimal-format",
     u"NaN decimal-separator digit exponent-separator grouping-separator infinity minus-sign name pattern-separator "
     u"per-mille percent zero-digit"},
    {u"document", u"type validation"},
    {u"element", u"inherit-namespaces name namespace type use-attribute-sets validation"},
    {u"evaluate", u"as base-uri context-item namespace-context schema-aware with-params xpath"},
    {u"expose", u"component names visibility"},
    {u"fallback", u""},
    {u"for-each-group", u"collation composite group-adjacent group-by group-ending-with group-starting-with select"},
    {u"for-each", u"select"},
    {u"fork", u""},
    {u"function", u"as cache name new-each-time override-extension-function streamability visibility"},
    {u"global-context-item", u"as use"},
    {u"if", u"test"},
    {u"import-schema", u"namespace schema-location"},
    {u"import", u"href"},
    {u"include", u"href"},
    {u"iterate", u"select"},
    {u"key", u"collation composite match name use"},
    {u"map-entry", u"key select"},
    {u"map", u""},
    {u"matching-substring", u""},
    {u"merge-action", u""},
    {u"merge-key", u"case-order collation data-type lang order select"},
    {u"merge-source",
     u"for-each-item for-each-source name select sort-before-merge streamable type use-accumulators validation"},
    {u"merge", u""},
    {u"message", u"error-code select terminate"},
    {u"mode",
     u"name on-multiple-match on-no-match streamable typed use-accumulators visibility warning-on-multiple-match "
     u"warning-on-no-match"},
    {u"namespace-alias", u"result-prefix stylesheet-prefix"},
    {u"namespace", u"name select"},
    {u"next-iteration", u""},
    {u"next-match", u""},
    {u"non-matching-substring", u""},
    {u"number",
     u"count format from grouping-separator grouping-size lang letter-value level ordinal select start-at value"},
    {u"on-completion", u"select"},
    {u"on-empty", u"select"},
    {u"on-non-empty", u"select"},
    {u"otherwise", u""},
    {u"output-character", u"character string"},
    {u"output",
     u"allow-duplicate-names build-tree byte-order-mark cdata-section-elements doctype-public doctype-system encoding "
     u"escape-uri-attributes html-version include-content-type indent item-separator json-node-output-method "
     u"media-type method name normalization-form omit-xml-declaration parameter-document standalone "
     u"suppress-indentation undeclare-prefixes use-character-maps version"},
    {u"override", u""},
    {u"package", u"declared-modes id input-type-annotations name package-version"},
    {u"param", u"as name required select static tunnel"},
    {u"perform-sort", u"select"},
    {u"preserve-space", u"elements"},
    {u"processing-instruction", u"name select"},
    {u"result-document",
     u"allow-duplicate-names build-tree byte-order-mark cdata-section-elements doctype-public doctype-system encoding "
     u"escape-uri-attributes format href html-version include-content-type indent item-separator "
     u"json-node-output-method media-type method normalization-form omit-xml-declaration output-version "
     u"parameter-document standalone suppress-indentation type undeclare-prefixes use-character-maps validation"},
    {u"sequence", u"select"},
    {u"sort", u"case-order collation data-type lang order select stable"},
    {u"source-document", u"href streamable type use-accumulators validation"},
    {u"strip-space", u""},
    {u"stylesheet", u"id input-type-annotations"},
    {u"template", u"as match mode name priority visibility"},
    {u"text", u"disable-output-escaping"},
    {u"transform", u""},
    {u"try", u"rollback-output select"},
    {u"use-package", u"name package-version"},
    {u"value-of", u"disable-output-escaping select separator"},
    {u"variable", u"as name select static visibility"},
    {u"when", u"test"},
    {u"where-populated", u""},
    {u"with-param", u"as name select tunnel"},
};
// Combined with every element of XSLTShadowElements, so a name added here adds one key per element
// there. A name may also be one of an element's own attributes: "version" is listed for "output"
// too, so xsl:output/@_version is generated twice. That is harmless, since both rows ask for the
// same kind with the same path setting and the later one replaces the earlier.
constexpr StringView XSLTStandardAttributes[] = {u"default-collation",
                                                 u"default-mode",
                                                 u"default-validation",
                                                 u"exclude-result-prefixes",
                                                 u"expand-text",
                                                 u"extension-element-prefixes",
                                                 u"use-when",
                                                 u"version",
                                                 u"xpath-default-namespace"};

// The constant form of TyXPathCodeCompletorRow: it holds views of literals so that the tables can
// be constexpr, and XPathCodeCompletorRows copies the text into owned strings.
struct TyPrefixedRow {
  StringView XPath;
  Kind K;
  // Defaults to true, so a row spells the flag out only where paths must not be offered.
  bool PathAllowed = true;
};
// The prefixes are fixed abbreviations that ReplacePrefixWithNamespace expands; they are unrelated
// to the prefixes a document declares. A row with another prefix would keep it as plain text in
// its key and be matched by no namespace lookup.
constexpr TyPrefixedRow SchematronAndXProcRows[] = {
    {u"sch:assert/@subject", Kind::SchematronExpr},
    {u"sch:assert/@test", Kind::SchematronExpr},
    {u"sch:group/@documents", Kind::SchematronExpr},
    {u"sch:let/@value", Kind::SchematronExpr},
    {u"sch:name/@path", Kind::SchematronExpr},
    {u"sch:pattern/@documents", Kind::SchematronExpr},
    {u"sch:report/@subject", Kind::SchematronExpr},
    {u"sch:report/@test", Kind::SchematronExpr},
    {u"sch:rule/@subject", Kind::SchematronExpr},
    {u"sch:rule/@visit-each", Kind::SchematronExpr},
    {u"sch:value-of/@select", Kind::SchematronExpr},
    {u"sch:phase/@from", Kind::SchematronPattern30},
    {u"sch:phase/@when", Kind::SchematronPattern30},
    {u"sch:rule/@context", Kind::SchematronPattern30},
    {u"sch:let/@as", Kind::SchematronSequenceType},
    {u"p:if/@test", Kind::XProcExpr},
    {u"p:input/@select", Kind::XProcExpr},
    {u"p:option/@select", Kind::XProcExpr},
    {u"p:variable/@select", Kind::XProcExpr},
    {u"p:when/@test", Kind::XProcExpr},
    {u"p:with-input/@select", Kind::XProcExpr},
    {u"p:with-option/@select", Kind::XProcExpr},
    {u"p:*/@use-when", Kind::XProcExpr},
    {u"p:option/@as", Kind::XProcSequenceType},
    {u"p:variable/@as", Kind::XProcSequenceType},
    {u"p:with-option/@as", Kind::XProcSequenceType},
    {u"p:add-attribute/@match", Kind::XProcUnionExprP},
    {u"p:delete/@match", Kind::XProcUnionExprP},
    {u"p:hash/@match", Kind::XProcUnionExprP},
    {u"p:insert/@match", Kind::XProcUnionExprP},
    {u"p:label-elements/@match", Kind::XProcUnionExprP},
    {u"p:make-absolute-uris/@match", Kind::XProcUnionExprP},
    {u"p:rename/@match", Kind::XProcUnionExprP},
    {u"p:replace/@match", Kind::XProcUnionExprP},
    {u"p:set-attributes/@match", Kind::XProcUnionExprP},
    {u"p:string-replace/@match", Kind::XProcUnionExprP},
    {u"p:unwrap/@match", Kind::XProcUnionExprP},
    {u"p:uuid/@match", Kind::XProcUnionExprP},
    {u"p:viewport/@match", Kind::XProcUnionExprP},
    {u"p:wrap/@match", Kind::XProcUnionExprP},
};
constexpr TyPrefixedRow XSLTRows[] = {
    {u"xsl:accumulator/@initial-value", Kind::XSLTExpr},
    {u"xsl:assert/@test", Kind::XSLTExpr},
    {u"xsl:evaluate/@context-item", Kind::XSLTExpr},
    {u"xsl:evaluate/@namespace-context", Kind::XSLTExpr},
    {u"xsl:evaluate/@with-params", Kind::XSLTExpr},
    {u"xsl:evaluate/@xpath", Kind::XSLTExpr},
    {u"xsl:for-each-group/@group-adjacent", Kind::XSLTExpr, false},
    {u"xsl:for-each-group/@group-by", Kind::XSLTExpr, false},
    {u"xsl:if/@test", Kind::XSLTExpr},
    {u"xsl:key/@use", Kind::XSLTExpr, false},
    {u"xsl:map-entry/@key", Kind::XSLTExpr},
    {u"xsl:merge-source/@for-each-item", Kind::XSLTExpr},
    {u"xsl:merge-source/@for-each-source", Kind::XSLTExpr},
    {u"xsl:merge-source/@select", Kind::XSLTExpr, false},
    {u"xsl:number/@value", Kind::XSLTExpr},
    {u"xsl:when/@test", Kind::XSLTExpr},
    {u"xsl:*/@select", Kind::XSLTExpr},
    {u"xsl:*/@use-when", Kind::XSLTExpr},
    {u"xsl:context-item/@as", Kind::XSLTItemType},
    {u"xsl:global-context-item/@as", Kind::XSLTItemType},
    {u"xsl:accumulator-rule/@match", Kind::XSLTPattern30, false},
    {u"xsl:for-each-group/@group-ending-with", Kind::XSLTPattern30},
    {u"xsl:for-each-group/@group-starting-with", Kind::XSLTPattern30},
    {u"xsl:key/@match", Kind::XSLTPattern30},
    {u"xsl:number/@count", Kind::XSLTPattern30, false},
    {u"xsl:number/@from", Kind::XSLTPattern30, false},
    {u"xsl:template/@match", Kind::XSLTPattern30},
    {u"xsl:accumulator/@as", Kind::XSLTSequenceType},
    {u"xsl:evaluate/@as", Kind::XSLTSequenceType},
    {u"xsl:function/@as", Kind::XSLTSequenceType},
    {u"xsl:param/@as", Kind::XSLTSequenceType},
    {u"xsl:template/@as", Kind::XSLTSequenceType},
    {u"xsl:variable/@as", Kind::XSLTSequenceType},
    {u"xsl:with-param/@as", Kind::XSLTSequenceType},
};

// The words of a space-separated list.
std::vector<StringView> Words(StringView List) {
  // The views point into List, so its text must outlive the result; the callers here pass
  // literals.
  std::vector<StringView> R;
  size_t At = 0;
  while (At < List.size()) {
    size_t End = List.find(u' ', At);
    if (End == StringView::npos) End = List.size();
    // Skips the empty piece between two adjacent spaces. For "a  b" the second round has At = End
    // = 2 and adds nothing, and the third adds "b".
    if (End > At) R.push_back(List.substr(At, End - At));
    At = End + 1;
  }
  return R;
}

// Text cut at every line end (CR LF, CR or LF); at least one line.
std::vector<String> SplitLines(StringView Text) {
  // Starting with one empty string keeps back() valid even for empty text. A text that ends in a
  // line end gets an empty last piece: "ab" followed by LF gives "ab" and "". Complete relies on
  // this, because it takes its columns from the last piece.
  std::vector<String> R(1);
  for (size_t I = 0; I < Text.size(); ++I) {
    const Char C = Text[I];
    if (C == u'\r' || C == u'\n') {
      // Steps over the LF of a CR LF pair, which would otherwise count as a second line end and
      // shift the line numbers computed in Complete.
      if (C == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
      R.emplace_back();
    } else {
      R.back() += C;
    }
  }
  return R;
}

// Returns the slot itself by reference, so that GetXPathCodeCompletors can fill it and
// ReleaseXPathCodeCompletors can empty it. Being local to the function, it is constructed at the
// first call and does not depend on the initialization order of other globals.
Ref<IyXPathCodeCompletors>& XPathCodeCompletorsInstance() {
  static Ref<IyXPathCodeCompletors> Instance;
  return Instance;
}

}  // namespace

Ref<IyXPathCodeCompletor> NewXPathCodeCompletor(TyXPathCodeCompletorKind K, bool PathAllowed) {
  // There is no default label: each enumerator returns from its own case, and only a value outside
  // the enumeration reaches the call after the switch. A new kind needs a case here as well as its
  // enumerator.
  switch (K) {
    case Kind::SchematronExpr:
      return New<CyXPathCodeCompletorSchematronExpr>(PathAllowed);
    case Kind::SchematronPattern30:
      return New<CyXPathCodeCompletorSchematronPattern30>(PathAllowed);
    case Kind::SchematronSequenceType:
      return New<CyXPathCodeCompletorSchematronSequenceType>(PathAllowed);
    case Kind::XProcExpr:
      return New<CyXPathCodeCompletorXProcExpr>(PathAllowed);
    case Kind::XProcSequenceType:
      return New<CyXPathCodeCompletorXProcSequenceType>(PathAllowed);
    case Kind::XProcUnionExprP:
      return New<CyXPathCodeCompletorXProcUnionExprP>(PathAllowed);
    case Kind::XSLTAVT:
      return New<CyXPathCodeCompletorXSLTAVT>(PathAllowed);
    case Kind::XSLTExpr:
      return New<CyXPathCodeCompletorXSLTExpr>(PathAllowed);
    case Kind::XSLTItemType:
      return New<CyXPathCodeCompletorXSLTItemType>(PathAllowed);
    case Kind::XSLTPattern30:
      return New<CyXPathCodeCompletorXSLTPattern30>(PathAllowed);
    case Kind::XSLTSequenceType:
      return New<CyXPathCodeCompletorXSLTSequenceType>(PathAllowed);
  }
  ShouldNeverHappen();
}

// The order of the rows carries meaning, because the constructor registers them one after another
// and a repeated key keeps the completor of its last row.
std::vector<TyXPathCodeCompletorRow> XPathCodeCompletorRows() {
  std::vector<TyXPathCodeCompletorRow> Rows;
  for (const TyPrefixedRow& R : SchematronAndXProcRows) Rows.push_back({String(R.XPath), R.K, R.PathAllowed});
  // The template and shadow keys are collected apart from the other rows so that they can be
  // sorted as one block before being appended.
  std::vector<String> AVT;
  for (const TyXSLTAttributes& E : XSLTAttributeValueTemplates)
    for (StringView A : Words(E.Attributes)) AVT.push_back(u"xsl:" + String(E.Element) + u"/@" + String(A));
  for (const TyXSLTAttributes& E : XSLTShadowElements) {
    // The underscore belongs to the attribute's local name, so "@_select" and "@select" are
    // different keys: the first gets the template completor from here, the second an expression
    // completor from XSLTRows.
    for (StringView A : Words(E.Attributes)) AVT.push_back(u"xsl:" + String(E.Element) + u"/@_" + String(A));
    for (StringView A : XSLTStandardAttributes) AVT.push_back(u"xsl:" + String(E.Element) + u"/@_" + String(A));
  }
  std::stable_sort(AVT.begin(), AVT.end());
  // Moves the strings out of AVT, which must not be read after this loop.
  for (String& X : AVT) Rows.push_back({std::move(X), Kind::XSLTAVT, true});
  for (const TyPrefixedRow& R : XSLTRows) Rows.push_back({String(R.XPath), R.K, R.PathAllowed});
  return Rows;
}

// The map is created in the initializer list because Add already writes to it in the body. Every
// row gets a completor object of its own, even where kind and flag are equal.
CyXPathCodeCompletors::CyXPathCodeCompletors() : _Map(New<CyFastObjectMap<IyXPathCodeCompletor>>()) {
  for (const TyXPathCodeCompletorRow& R : XPathCodeCompletorRows())
    Add(R.XPath, NewXPathCodeCompletor(R.Kind, R.PathAllowed));
}

// Besides storing the completor, this maintains the summary MayFind reads. A key stored in the map
// without updating _Namespaces or _OtherKeys could make MayFind rule out a document for which Find
// has an answer.
void CyXPathCodeCompletors::Add(StringView XPath, const Ref<IyXPathCodeCompletor>& XPathCodeCompletor) {
  const String Key = u"/" + ReplacePrefixWithNamespace(XPath);
  const size_t Close = Key.find(u'}');
  // The URI starts after the three characters "/Q{" and ends before the first "}". A key without
  // that form, such as "/foo/@bar" from "foo/@bar", has no namespace to record, so it sets the
  // flag that makes MayFind answer true for any document.
  if (Key.starts_with(u"/Q{") && Close != String::npos) _Namespaces.insert(Key.substr(3, Close - 3));
  else _OtherKeys = true;
  _Map->setValuesByID(Key, XPathCodeCompletor);
}

// The prefixes are searched as plain text and one after another over the whole string, including
// URIs inserted by earlier rounds. That is why "p:" comes first: a namespace URI beginning with
// "http:" contains "p:", and if one were already inserted, the "p:" round would replace text
// inside it.
String CyXPathCodeCompletors::ReplacePrefixWithNamespace(StringView XPath) {
  struct TyPrefix {
    StringView Prefix, URI;
  };
  static constexpr TyPrefix Prefixes[] = {{u"p:", NamespaceXProc},
                                          {u"rng:", NamespaceRelaxNG},
                                          {u"sch:", NamespaceSchematron},
                                          {u"xs:", NamespaceXMLSchema},
                                          {u"xsl:", NamespaceXSLT}};
  String R(XPath);
  for (const TyPrefix& P : Prefixes) {
    const String By = u"Q{" + String(P.URI) + u"}";
    size_t At = 0;
    while ((At = R.find(P.Prefix, At)) != String::npos) {
      R.replace(At, P.Prefix.size(), By);
      // Continues behind the inserted text, so a URI that contains the prefix itself is not
      // expanded again, which could otherwise go on without end.
      At += By.size();
    }
  }
  return R;
}

Ref<IyXPathCodeCompletor> CyXPathCodeCompletors::FindKey(StringView Key) {
  // Receives the index of the key and is used only when the search succeeds.
  Integer Where = -1;
  return _Map->Find(String(Key), Where) ? _Map->getValuesByIndex(Where) : nullptr;
}

// Compares local names only, so the prefixes the document happens to use play no part here. Both
// nodes are required; without either of them the answer is nil.
Ref<IyXPathCodeCompletor> CyXPathCodeCompletors::FindByNamespace(StringView Namespace, const Ref<IxXMLNode>& XMLElement,
                                                                 const Ref<IxXMLNode>& XMLAttribute) {
  if (!XMLElement || !XMLAttribute) return nullptr;
  // An empty namespace gives "/Q{}", which can match only a key registered with an empty URI, so
  // elements without a namespace normally find nothing.
  const String Q = u"/Q{" + String(Namespace) + u"}";
  const String Attribute = u"/@" + XMLAttribute->getLocalName();
  // The exact key has to be tried first, since the wildcard key would otherwise hide rows that
  // choose another kind or forbid paths for one element.
  if (Ref<IyXPathCodeCompletor> C = FindKey(Q + XMLElement->getLocalName() + Attribute)) return C;
  return FindKey(Q + u"*" + Attribute);
}

// Any link from the editor to the prefix mappings may be absent, for instance when there is no
// document or its file type has no XML side. The URI then stays empty and the lookup goes on as
// for an element without a namespace, instead of failing.
Ref<IyXPathCodeCompletor> CyXPathCodeCompletors::Find(TxEditor& Editor, const Ref<IxXMLNode>& XMLElement,
                                                      const Ref<IxXMLNode>& XMLAttribute) {
  if (!XMLElement || !XMLAttribute) return nullptr;
  String URI;
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  const Ref<IyFiletype> F = D ? D->getFiletype() : nullptr;
  const Ref<IyXMLFootprint> Footprint = F ? F->getAsXML() : nullptr;
  const Ref<IyXMLPrefixMappings> M = Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
  if (M) URI = M->getNamespaceURIByPrefix(XMLElement->getPrefix());
  return FindByNamespace(URI, XMLElement, XMLAttribute);
}

// A cheap test made before Find, so it may answer true where Find later finds nothing, but must
// not answer false where Find would succeed. It has to reach the mappings by the same path as Find
// and must change together with it. The table registered by the constructor sets _OtherKeys for no
// row, so the answer normally depends on the document's mappings.
bool CyXPathCodeCompletors::MayFind(TxEditor& Editor) {
  // Find looks an element's namespace up in the same mappings: a prefix
  // they do not hold gives no namespace.
  if (_OtherKeys || _Namespaces.contains(String())) return true;
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  const Ref<IyFiletype> F = D ? D->getFiletype() : nullptr;
  const Ref<IyXMLFootprint> Footprint = F ? F->getAsXML() : nullptr;
  const Ref<IyXMLPrefixMappings> M = Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
  // Without mappings the count is 0, the loop does not run and the answer is false. One registered
  // namespace among the mappings is enough, whether or not an element uses it.
  for (Integer I = 0, N = M ? M->getCount() : 0; I < N; ++I)
    if (_Namespaces.contains(M->getNamespaceURIs(I))) return true;
  return false;
}

void CyXPathCodeCompletors::Complete(TxEditor& Editor, const Ref<IxXMLNode>& XMLElement,
                                     const Ref<IxXMLNode>& XMLAttribute, StringView XPath31,
                                     StringView XPath31FirstPart, Integer XPath31Offset, bool& IsXPathCompletion,
                                     TPoint& PopupLayoutOffset, Integer& TokenLine, Integer& TokenLinepos,
                                     Integer& TokenLine2, Integer& TokenLinepos2) {
  // All results are set before the lookup, so the early return below leaves the caller with a
  // complete negative answer and no values from an earlier call.
  IsXPathCompletion = false;
  PopupLayoutOffset = TPoint{0, 0};
  TokenLine = TokenLinepos = TokenLine2 = TokenLinepos2 = -1;
  const Ref<IyXPathCodeCompletor> C = Find(Editor, XMLElement, XMLAttribute);
  if (!C) return;
  const TPoint TagEnd = XMLElement->getCaseTail(hitStructureOpenTag);
  const String Local = XMLAttribute->getLocalName();
  // The emptiness test guards the access to the first character. A leading underscore marks a
  // shadow attribute, and the completor is told so because the kind alone does not show it.
  const bool ShadowAttribute = !Local.empty() && Local[0] == u'_';
  String Left, Right, RightGroup, RightNonGroup;
  // The position of the open tag's end is passed line first, then column. The arithmetic below
  // takes Left as the value's text before the token, Right as the typed part of the token, and
  // RightNonGroup as everything a chosen item replaces. RightGroup is required by the call but not
  // used here.
  C->Complete(Editor, TagEnd.Y, TagEnd.X, XPath31, XPath31Offset, ShadowAttribute, Left, Right, RightGroup,
              RightNonGroup);
  // Prepending the text before the value makes columns count from the start of the line on which
  // the value begins, not from its first character.
  const String First = String(XPath31FirstPart) + Left;
  // A ends where the replaced span begins and B where it ends, so the last piece of each gives a
  // column and the difference of their sizes gives the number of lines spanned.
  const std::vector<String> A = SplitLines(First);
  const std::vector<String> B = SplitLines(First + RightNonGroup);
  IsXPathCompletion = true;
  // Only the last line matters for the width. Right is added so that the offset reaches the end of
  // the typed part, while the token columns below start before it.
  PopupLayoutOffset.X = Editor.TextExtentWidth(A.back() + Right);
  // The value's first line counts as zero: if Left contains two line ends, A has three pieces and
  // the list moves down by two character heights.
  PopupLayoutOffset.Y = static_cast<Integer>(A.size() - 1) * Editor.getCharHeight();
  TokenLine = Editor.getLine();
  // Columns are 1-based, hence the added one. With 14 characters before the value, a Left of "$a +
  // " and a RightNonGroup of "conc", the last piece of A has 19 characters and that of B has 23,
  // so the span runs from column 20 to column 24, its end being exclusive.
  TokenLinepos = static_cast<Integer>(A.back().size()) + 1;
  // Equals TokenLine when the replaced text stays on one line; each line end inside RightNonGroup
  // adds one.
  TokenLine2 = TokenLine + static_cast<Integer>(B.size()) - static_cast<Integer>(A.size());
  TokenLinepos2 = static_cast<Integer>(B.back().size()) + 1;
}

Ref<IyXPathCodeCompletors> GetXPathCodeCompletors() {
  Ref<IyXPathCodeCompletors>& I = XPathCodeCompletorsInstance();
  if (!I) I = New<CyXPathCodeCompletors>();
  return I;
}

// A registry made after this holds the built-in table only; completors added to the old one
// through Add are not carried over.
void ReleaseXPathCodeCompletors() { XPathCodeCompletorsInstance() = nullptr; }
