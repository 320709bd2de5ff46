/*
 * Stores one declaration's attributes in a string map and reads its name from that map through the
 * key attribute's ID. The constructors fill the map through Put, which trims; later reads and
 * writes go through getValues and setValues. Reads can add entries, so getCount depends on what
 * was asked before.
 */
#include "XML/XSLTElement_y.h"

#include "System/Exceptions_y.h"

namespace {
constexpr Integer AssertFixedNames = 77;

String TrimBlanks(StringView V) {
  auto Blank = [](Char C) { return C == u'\t' || C == u'\n' || C == u'\r' || C == u' '; };
  size_t B = 0, E = V.size();
  while (B < E && Blank(V[B])) ++B;
  while (E > B && Blank(V[E - 1])) --E;
  return String(V.substr(B, E - B));
}
}  // namespace

CyXSLTElementBase::CyXSLTElementBase(StringView Annotation, StringView ID, Integer Line, Integer Linepos,
                                     const Ref<IyURL>& URL)
    : _Annotation(Annotation), _ID(ID), _Line(Line), _Linepos(Linepos), _URL(URL), _Values(New<CyFastStringAssoc>()) {}

void CyXSLTElementBase::Put(StringView Name, StringView Value) {
  _Values->setValuesByID(String(Name), TrimBlanks(Value));
}

String CyXSLTElementBase::getValueSelectOrShadowSelect() {
  String Shadow = getValues(u"_select");
  return Shadow.empty() ? getValues(u"select") : Shadow;
}

String CyXSLTElementBase::getValues(StringView Name) {
  const String Key(Name);
  if (!_Values->getIsMember(Key)) _Values->setValuesByID(Key, String());
  return _Values->getValuesByID(Key);
}

// Stores the value untrimmed, unlike Put. A name that getValues has added with the empty value
// counts as present, so a write that was ignored before such a read takes effect after it.
void CyXSLTElementBase::setValues(StringView Name, StringView Value) {
  const String Key(Name);
  if (_Values->getIsMember(Key)) _Values->setValuesByID(Key, String(Value));
}

bool CyXSLTElementBase::getValuesAsBoolean(StringView Name) {
  const String V = getValues(Name);
  return V == u"true" || V == u"yes" || V == u"1";
}

// Reading the names can add a missing key attribute to either record; two empty names compare
// equal.
Int64 CyXSLTElementBase::CompareToObject(const Ref<IyObject>& O) {
  Ref<IyXSLTElement> Other = Query<IyXSLTElement>(O);
  if (!Other) return CyObject::CompareToObject(O);
  const int C = getName().compare(Other->getName());
  return C < 0 ? -1 : C > 0 ? 1 : 0;
}

CyXSLTElement::CyXSLTElement(StringView ID, const Ref<IXMLDOMElement>& XMLDOMElement,
                             const Ref<IyXMLMoodyPint>& XMLMoodyPint, const Ref<IyURL>& URL,
                             const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, StringView Annotation)
    : CyXSLTElementBase(Annotation, ID, XMLMoodyPint ? XMLMoodyPint->getLine() : -1,
                        XMLMoodyPint ? XMLMoodyPint->getLinepos() : -1, URL) {
  const Ref<IXMLDOMNamedNodeMap> Attributes = XMLDOMElement->Get_attributes();
  const Integer N = Attributes ? Attributes->Get_length() : 0;
  for (Integer I = 0; I < N; ++I) {
    const Ref<IXMLDOMNode> A = Attributes->Get_item(I);
    Put(A->Get_nodeName(), A->Get_text());
  }
  // Must follow the loop: it reads the key value stored there and replaces it with the Clark name,
  // which getName and CompareToObject then use.
  Put(ID, EQNameToClarkName(getValues(ID), XMLPrefixMappings, false));
}

CyXSLTElementFixed::CyXSLTElementFixed(Integer Line, Integer Linepos, const Ref<IyURL>& URL,
                                       const std::vector<String>& Names, const std::vector<String>& Values,
                                       StringView Annotation)
    : CyXSLTElementBase(Annotation, Names.empty() ? String() : Names[0], Line, Linepos, URL) {
  // The base is built before this check runs, which is why its initializer tests Names.empty()
  // before it touches Names[0].
  yAssert(!Names.empty() && Values.size() >= Names.size(), u"Source\\XML\\XSLTElement_y", AssertFixedNames);
  for (size_t I = 0; I < Names.size(); ++I) Put(Names[I], Values[I]);
}

// Line and position -1 and a null URL mark a record without a place. To match a CyXSLTElement
// whose name has a namespace, the key value must already be a Clark name.
CyXSLTElementFixed::CyXSLTElementFixed(const std::vector<String>& Names, const std::vector<String>& Values,
                                       StringView Annotation)
    : CyXSLTElementFixed(-1, -1, nullptr, Names, Values, Annotation) {}
