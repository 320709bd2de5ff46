/*
 * Answers whether an XML attribute holds XPath or a regular expression by looking up a text key in
 * sets grouped by kind and namespace. A query enters through one of the Is methods or
 * GetXPath31ParserRule, passes through Is and Keys, and the first one triggers Fill. Fill adds
 * fixed keys and asks the registered schema source for attribute rows, which are filtered by type
 * name into keys. The source therefore has to be registered before the first query that reaches
 * Fill, since rows are not learnt again afterwards. The source is shared by the whole process
 * under a lock, while keys and rows belong to each table.
 */
#include "Coloring/RUNO_y.h"

#include "System/Exceptions_y.h"
#include "XML/XMLNames_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

namespace {

constexpr StringView Unit = u"Source\\Coloring\\RUNO_y";
constexpr Integer AssertSchemaGaveAttributes = 318;

std::mutex SourceLock;
// A function-local static is built on first use, so a registration made during another unit's
// static initialisation already finds it constructed. Callers hold SourceLock while they use the
// reference.
Ref<IyXPathAttributeSchemaSource>& RegisteredSource() {
  static Ref<IyXPathAttributeSchemaSource> Source;
  return Source;
}

// The size test comes first because the unsigned subtraction would wrap for a Text shorter than
// Tail.
bool EndsWith(StringView Text, StringView Tail) {
  return Text.size() >= Tail.size() && Text.substr(Text.size() - Tail.size()) == Tail;
}

}  // namespace

void SetXPathAttributeSchemaSource(const Ref<IyXPathAttributeSchemaSource>& Source) {
  std::lock_guard<std::mutex> Guard(SourceLock);
  RegisteredSource() = Source;
}

// Returns a counted reference by value, so the caller's source stays alive if another thread
// registers a different one meanwhile.
Ref<IyXPathAttributeSchemaSource> GetXPathAttributeSchemaSource() {
  std::lock_guard<std::mutex> Guard(SourceLock);
  return RegisteredSource();
}

std::vector<TyXPathAttributeOfSchema> XPathAttributesOfSyntax(const Ref<IxXMLSyntax>& XMLSyntax) {
  std::vector<TyXPathAttributeOfSchema> R;
  // A syntax the manager could not build from the schema gives no rows: the
  // table keeps its fixed rows instead of failing the painting of a line.
  if (!XMLSyntax || !XMLSyntax->getIsValid() || !XMLSyntax->getGlobalElements()) return R;
  const Ref<IyElements> Elements = QueryOrRaise<IyElements>(
      CreateXMLSyntaxItem(XMLSyntax->getGlobalElements(), New<CyXMLPrefixMappings>(), XMLSyntax));
  for (Integer I = 0; I < Elements->getCount(); ++I) {
    const Ref<IyElement> Element = Elements->getElements(I);
    const Ref<IyComplexType> Type = QueryOrRaise<IyComplexType>(Element->getType_());
    const Ref<IyAttributes> Attributes = Type->getAttributes();
    if (!Attributes) continue;
    for (Integer K = 0; K < Attributes->getCount(); ++K) {
      const Ref<IyAttribute> Attribute = Attributes->getAttributes(K);
      const Ref<IyType> AttributeType = Attribute->getType_();
      // An attribute without a type still gives a row, with an empty type name; that matches none
      // of the names or the tail that Fill asks for.
      R.push_back({Element->getLocalName(), Attribute->getLocalName(),
                   AttributeType ? AttributeType->getLocalName() : String()});
    }
  }
  return R;
}

bool XPathAttributesSupportFiletype(const Ref<IyFiletype>& Filetype) {
  if (!Filetype || Filetype->getID() != idXML) return false;
  switch (Filetype->getIDNamespace()) {
    case idnSchematronSchema:
    case idnXMLSchema:
    case idnXProcScript:
    case idnXSLTStylesheet:
      return true;
    default:
      return false;
  }
}

CyRUNO::CyRUNO(StringView SchematronURL, StringView XProcURL, StringView XSLTURL)
    : _SchematronURL(SchematronURL), _XProcURL(XProcURL), _XSLTURL(XSLTURL) {}

// If the schema source raises, call_once leaves the flag unset and the next query runs the whole
// list again. Repeating it is harmless: sets ignore duplicate keys, and schemas already read are
// taken from _Elements.
void CyRUNO::Fill() {
  std::call_once(_Filled, [this] {
    AddAttributeForRegularExpression(XMLSchemaNamespaceURI, u"pattern", u"value");
    AddAttributeForRegularExpression(XProcNamespaceURI, u"unarchive", u"exclude-filter");
    AddAttributeForRegularExpression(XProcNamespaceURI, u"unarchive", u"include-filter");
    AddAttributeForRegularExpression(XSLTNamespaceURI, u"analyze-string", u"regex");
    AddNamespaceForXPath(rkExpr, SchematronNamespaceURI, _SchematronURL, u"xpath-expression");
    AddNamespaceForXPath(rkPattern30, SchematronNamespaceURI, _SchematronURL, u"xpath-pattern");
    AddNamespaceForXPath(rkSequenceType, SchematronNamespaceURI, _SchematronURL, u"xpath-sequence-type");
    AddNamespaceForXPath(rkExpr, XProcNamespaceURI, _XProcURL, u"XPathExpression");
    AddNamespaceForXPath(rkSequenceType, XProcNamespaceURI, _XProcURL, u"XPathSequenceType");
    AddNamespaceForXPath(rkUnionExprP, XProcNamespaceURI, _XProcURL, u"XSLTSelectionPattern");
    AddNamespaceForXPath(rkAVT, XSLTNamespaceURI, _XSLTURL, u"-AVT");
    AddNamespaceForXPath(rkExpr, XSLTNamespaceURI, _XSLTURL, u"xpath-expression");
    AddNamespaceForXPath(rkItemType, XSLTNamespaceURI, _XSLTURL, u"xpath-item-type");
    AddNamespaceForXPath(rkPattern30, XSLTNamespaceURI, _XSLTURL, u"xpath-pattern");
    AddNamespaceForXPath(rkSequenceType, XSLTNamespaceURI, _XSLTURL, u"xpath-sequence-type");
    // Added after the learnt XProc sequence types on purpose: placed earlier, it would make the
    // key set non-empty and the check in AddNamespaceForXPath would pass even if the schema gave
    // no match.
    _Keys[rkSequenceType][String(XProcNamespaceURI)].insert(u"with-option/@as");
  });
}

void CyRUNO::AddAttributeForRegularExpression(StringView Namespace, StringView ElementName, StringView AttributeName) {
  _Keys[rkRegEx][String(Namespace)].insert(String(ElementName) + u"/@" + String(AttributeName));
}

void CyRUNO::AddNamespaceForXPath(TyKind Kind, StringView Namespace, StringView XMLSchemaURL, StringView TypeName) {
  // Rows are kept per schema URL, so the five XSLT calls in Fill read that schema once. An empty
  // result is kept too, whereas a source that raises leaves no entry behind.
  auto Found = _Elements.find(String(XMLSchemaURL));
  if (Found == _Elements.end()) {
    const Ref<IyXPathAttributeSchemaSource> Source = GetXPathAttributeSchemaSource();
    std::vector<TyXPathAttributeOfSchema> Attributes;
    if (Source) Attributes = Source->GlobalElementAttributes(XMLSchemaURL);
    Found = _Elements.emplace(String(XMLSchemaURL), std::move(Attributes)).first;
  }
  // Uses _Keys directly, because the method Keys would call Fill again from inside its own
  // call_once and deadlock. The local name hides that method here.
  std::set<String>& Keys = _Keys[Kind][String(Namespace)];
  for (const TyXPathAttributeOfSchema& A : Found->second) {
    // For rkAVT a row typed "expr-AVT" matches the tail "-AVT"; the other kinds need the whole
    // name to be equal.
    const bool Match = Kind == rkAVT ? EndsWith(A.TypeName, TypeName) : A.TypeName == TypeName;
    if (Match) Keys.insert(A.ElementName + u"/@" + A.AttributeName);
  }
  // Without a schema source (a program without the grammar syntax) the
  // learnt rows stay empty; with one, a schema that types no attribute so
  // is a fault of the installation.
  if (!Found->second.empty()) yAssert(!Keys.empty(), Unit, AssertSchemaGaveAttributes);
}

const CyRUNO::TyKeys& CyRUNO::Keys(TyKind Kind) {
  Fill();
  return _Keys[Kind];
}

bool CyRUNO::Is(TyKind Kind, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  if (!XMLElement || !XMLAttribute || !XMLPrefixMappings) return false;
  const TyKeys& ByNamespace = Keys(Kind);
  const String Namespace = XMLPrefixMappings->getNamespaceURIByPrefix(XMLElement->getPrefix());
  // Looks up with find, not operator[], which would insert an unknown namespace and so modify the
  // map while other threads read it.
  const auto Found = ByNamespace.find(Namespace);
  if (Found == ByNamespace.end()) return false;
  return Found->second.count(XMLElement->getLocalName() + u"/@" + XMLAttribute->getLocalName()) > 0;
}

bool CyRUNO::IsRegularExpression(const Ref<IxXMLNode>& E, const Ref<IxXMLNode>& A, const Ref<IyXMLPrefixMappings>& M) {
  return Is(rkRegEx, E, A, M);
}
bool CyRUNO::IsXPathAVT(const Ref<IxXMLNode>& E, const Ref<IxXMLNode>& A, const Ref<IyXMLPrefixMappings>& M) {
  return Is(rkAVT, E, A, M);
}
bool CyRUNO::IsXPathExpr(const Ref<IxXMLNode>& E, const Ref<IxXMLNode>& A, const Ref<IyXMLPrefixMappings>& M) {
  return Is(rkExpr, E, A, M);
}
bool CyRUNO::IsXPathItemType(const Ref<IxXMLNode>& E, const Ref<IxXMLNode>& A, const Ref<IyXMLPrefixMappings>& M) {
  return Is(rkItemType, E, A, M);
}
bool CyRUNO::IsXPathPattern30(const Ref<IxXMLNode>& E, const Ref<IxXMLNode>& A, const Ref<IyXMLPrefixMappings>& M) {
  return Is(rkPattern30, E, A, M);
}
bool CyRUNO::IsXPathSequenceType(const Ref<IxXMLNode>& E, const Ref<IxXMLNode>& A, const Ref<IyXMLPrefixMappings>& M) {
  return Is(rkSequenceType, E, A, M);
}
bool CyRUNO::IsXPathUnionExprP(const Ref<IxXMLNode>& E, const Ref<IxXMLNode>& A, const Ref<IyXMLPrefixMappings>& M) {
  return Is(rkUnionExprP, E, A, M);
}

TyXPath31ParserRule CyRUNO::GetXPath31ParserRule(const Ref<IxXMLNode>& E, const Ref<IxXMLNode>& A,
                                                 const Ref<IyXMLPrefixMappings>& M) {
  static constexpr std::pair<TyKind, TyXPath31ParserRule> Order[] = {{rkAVT, xprAVT},
                                                                     {rkExpr, xprExpr},
                                                                     {rkItemType, xprItemType},
                                                                     {rkPattern30, xprPattern30},
                                                                     {rkSequenceType, xprSequenceType},
                                                                     {rkUnionExprP, xprUnionExprP}};
  for (const auto& [Kind, Rule] : Order)
    if (Is(Kind, E, A, M)) return Rule;
  // Regular expressions are not in Order, so with the rows from Fill "pattern/@value" of XML
  // Schema satisfies IsRegularExpression yet ends here. Null arguments do as well, since Is
  // answers false for each kind.
  return xprERROR;
}
