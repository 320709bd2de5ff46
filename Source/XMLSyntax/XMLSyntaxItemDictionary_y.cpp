/*
 * Keeps DOM nodes sorted or made unique by name, reads attributes and children of DOM nodes, and
 * holds the lock for loading a syntax. The attribute dictionary keeps names and nodes in two
 * parallel arrays, where Find gives the place and Insert makes room there. The club pairs a set
 * that decides on membership with a vector that keeps the order. Both the club and the search for
 * a named child read names through XMLSyntaxNodeAttribute.
 */
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

#include <mutex>

#include "System/Exceptions_y.h"
#include "System/StringCompare_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XMLSyntaxItemDictionaryAssertLine1 = 45;
constexpr Integer XMLSyntaxItemDictionaryAssertLine2 = 50;
constexpr Integer AssertLine3 = 96;

CyXMLSyntaxItemAttributeDictionary::CyXMLSyntaxItemAttributeDictionary() : Names(1), XMLDOMNodes(1) {}

bool CyXMLSyntaxItemAttributeDictionary::Find(StringView Name, Integer& Where) {
  Integer Low = 0, High = Count;
  // Entries before Low sort below Name, those from High on sort above it. With a, c, e and Name d
  // the range goes from 0..3 to 2..3 to 2..2, so Where becomes 2. Of several equal names the one
  // that halving hits is reported, not necessarily the first.
  while (Low < High) {
    const Integer Middle = (Low + High) / 2;
    const Integer C = CyStringCompare::CompareCaseSensitive(Name, Names[static_cast<size_t>(Middle)]);
    if (C < 0) {
      High = Middle;
    } else if (C > 0) {
      Low = Middle + 1;
    } else {
      Where = Middle;
      return true;
    }
  }
  Where = Low;
  return false;
}

void CyXMLSyntaxItemAttributeDictionary::Insert(StringView Name, const Ref<IXMLDOMNode>& XMLDOMNode) {
  Integer Where = 0;
  // The result does not matter here: a name already present gives the index of an equal entry, and
  // the new node goes in front of it.
  Find(Name, Where);
  ++Count;
  if (static_cast<size_t>(Count) > Names.size()) {
    // Doubling relies on the size of 1 set by the constructor; an empty array would stay empty.
    Names.resize(Names.size() * 2);
    XMLDOMNodes.resize(XMLDOMNodes.size() * 2);
  }
  // Moves from the top down, since going upwards would overwrite entries not yet moved.
  for (Integer I = Count - 1; I > Where; --I) {
    Names[static_cast<size_t>(I)] = std::move(Names[static_cast<size_t>(I - 1)]);
    XMLDOMNodes[static_cast<size_t>(I)] = std::move(XMLDOMNodes[static_cast<size_t>(I - 1)]);
  }
  Names[static_cast<size_t>(Where)] = String(Name);
  XMLDOMNodes[static_cast<size_t>(Where)] = XMLDOMNode;
}

Ref<IXMLDOMNode> CyXMLSyntaxItemAttributeDictionary::getXMLDOMNode(Integer Index) {
  // The arrays may be longer than Count, so their size does not tell which entries are filled.
  yAssert(Index >= 0 && Index < Count, u"XMLSyntaxItemDictionary_y", XMLSyntaxItemDictionaryAssertLine1);
  return XMLDOMNodes[static_cast<size_t>(Index)];
}

const String& CyXMLSyntaxItemAttributeDictionary::getName(Integer Index) const {
  yAssert(Index >= 0 && Index < Count, u"XMLSyntaxItemDictionary_y", XMLSyntaxItemDictionaryAssertLine2);
  return Names[static_cast<size_t>(Index)];
}

String XMLSyntaxNodeAttribute(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName) {
  const Ref<IXMLDOMElement> Element = Query<IXMLDOMElement>(XMLDOMNode);
  if (!Element) return {};
  const TyDOMVariant V = Element->getAttribute(AttributeName);
  return DOMVariantIsNull(V) ? String() : DOMVariantToStr(V);
}

bool XMLSyntaxNodeHasAttribute(const Ref<IXMLDOMNode>& XMLDOMNode, StringView AttributeName) {
  const Ref<IXMLDOMElement> Element = Query<IXMLDOMElement>(XMLDOMNode);
  return Element && !DOMVariantIsNull(Element->getAttribute(AttributeName));
}

Ref<IXMLDOMNode> XMLSyntaxChild(const Ref<IXMLDOMNode>& Parent, StringView NodeName) {
  if (!Parent) return nullptr;
  for (Ref<IXMLDOMNode> Child = Parent->Get_firstChild(); Child; Child = Child->Get_nextSibling())
    if (Child->Get_nodeName() == NodeName) return Child;
  return nullptr;
}

Ref<IXMLDOMNode> XMLSyntaxNamedChild(const Ref<IXMLDOMNode>& Parent, StringView NodeName, StringView Name) {
  if (!Parent) return nullptr;
  // The test for the attribute keeps an empty Name from matching a child that has no name
  // attribute.
  for (Ref<IXMLDOMNode> Child = Parent->Get_firstChild(); Child; Child = Child->Get_nextSibling())
    if (Child->Get_nodeName() == NodeName && XMLSyntaxNodeHasAttribute(Child, u"name") &&
        XMLSyntaxNodeAttribute(Child, u"name") == Name)
      return Child;
  return nullptr;
}

void CyXMLDOMNodeClubByName::Add(const Ref<IXMLDOMNodeList>& XMLDOMNodeList) {
  const Integer Length = XMLDOMNodeList->Get_length();
  for (Integer I = 0; I < Length; ++I) Add(XMLDOMNodeList->Get_item(I));
}

void CyXMLDOMNodeClubByName::Add(const Ref<IXMLDOMNode>& XMLDOMNode) {
  // The set refuses a name it already holds, and then the vector must stay unchanged too.
  if (XMLDOMNodeNames.insert(XMLSyntaxNodeName(XMLDOMNode)).second) XMLDOMNodeClub.push_back(XMLDOMNode);
}

bool CyXMLDOMNodeClubByName::getIsMember(const Ref<IXMLDOMNode>& XMLDOMNode) {
  return XMLDOMNodeNames.count(XMLSyntaxNodeName(XMLDOMNode)) != 0;
}

Ref<IXMLDOMNode> CyXMLDOMNodeClubByName::getItems(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), u"XMLSyntaxItemDictionary_y", AssertLine3);
  return XMLDOMNodeClub[static_cast<size_t>(Index)];
}

namespace {
// Constant-initialised: no work at load time.
std::mutex SyntaxLock;
}  // namespace

// A std::mutex has to be unlocked by the thread that locked it.
void CyXMLSyntaxCritical__OBSOLETE__::Enter() { SyntaxLock.lock(); }
void CyXMLSyntaxCritical__OBSOLETE__::Leave() { SyntaxLock.unlock(); }
