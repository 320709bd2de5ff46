/*
 * Tests text against the XML name rules, keeps a table of prefix bindings and converts names
 * between Clark form, {namespace}local, and their prefixed forms. The table is a vector sorted by
 * prefix: Find serves the lookups by prefix, while lookups by URI scan it in prefix order.
 * EQNameToClarkName resolves a written name through such a table and NameAttributeToQName goes the
 * other way; both report failure by an empty result.
 */
#include "XML/XMLNames_y.h"

#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "XML/XMLCharacterSet_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertPrefixIndex = 62;
constexpr Integer AssertNamespaceURIIndex = 67;

namespace {

constexpr StringView XSDDatatypesNamespace = u"http://www.w3.org/2001/XMLSchema-datatypes";
constexpr StringView RelaxNGNamespace = u"http://relaxng.org/ns/structure/1.0";
constexpr StringView XSDNamespace = u"http://www.w3.org/2001/XMLSchema";

// Position counts from 1, which lets Test hold the first character to the stricter start rule.
// Empty text fails for every kind of name.
template <bool (*Test)(Integer, Char)>
bool AllChars(StringView S) {
  if (S.empty()) return false;
  for (size_t I = 0; I < S.size(); ++I)
    if (!Test(static_cast<Integer>(I + 1), S[I])) return false;
  return true;
}

}  // namespace

bool CyXMLNames::IsName(StringView S) { return AllChars<IsName_Char_>(S); }
bool CyXMLNames::IsNCName(StringView S) { return AllChars<IsNCName_Char_>(S); }
bool CyXMLNames::IsPrefix(StringView S) { return AllChars<IsPrefix_Char_>(S); }

bool CyXMLNames::IsName_Char_(Integer Position, Char Ch) {
  return Position == 1 ? CyXML105th::IsNameStartChar(Ch) : CyXML105th::IsNameChar(Ch);
}

bool CyXMLNames::IsNCName_Char_(Integer Position, Char Ch) { return IsName_Char_(Position, Ch) && Ch != u':'; }

bool CyXMLNames::IsPrefix_Char_(Integer Position, Char Ch) { return IsNCName_Char_(Position, Ch); }

// Binary search over _Pairs, which must stay sorted by prefix without duplicates. On a miss Where
// is the place to insert: with a, c, x and the prefix d, Mid 1 (c) moves Lo to 2, then Mid 2 (x)
// moves Hi to 2, so Where is 2.
bool CyXMLPrefixMappings::Find(StringView Prefix, size_t& Where) const {
  size_t Lo = 0, Hi = _Pairs.size();
  while (Lo < Hi) {
    const size_t Mid = (Lo + Hi) / 2;
    const int C = StringView(_Pairs[Mid].first).compare(Prefix);
    if (C == 0) {
      Where = Mid;
      return true;
    }
    if (C < 0) Lo = Mid + 1;
    else Hi = Mid;
  }
  Where = Lo;
  return false;
}

Ref<IyXMLPrefixMappings> CyXMLPrefixMappings::Clone() {
  Ref<CyXMLPrefixMappings> C = New<CyXMLPrefixMappings>();
  C->_Pairs = _Pairs;
  return C;
}

Integer CyXMLPrefixMappings::getCount() { return static_cast<Integer>(_Pairs.size()); }

String CyXMLPrefixMappings::getPrefixes(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), u"Source\\XML\\XMLNames_y", AssertPrefixIndex);
  return _Pairs[Index].first;
}

String CyXMLPrefixMappings::getNamespaceURIs(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), u"Source\\XML\\XMLNames_y", AssertNamespaceURIIndex);
  return _Pairs[Index].second;
}

String CyXMLPrefixMappings::getNamespaceURIByPrefix(StringView Prefix) {
  size_t Where;
  return Find(Prefix, Where) ? _Pairs[Where].second : String();
}

// An empty URI removes the binding instead of being stored, so to getNamespaceURIByPrefix empty
// means unbound. Inserting at Where keeps the order Find depends on.
void CyXMLPrefixMappings::setNamespaceURIByPrefix(StringView Prefix, StringView NamespaceURI) {
  size_t Where;
  const bool Found = Find(Prefix, Where);
  if (NamespaceURI.empty()) {
    if (Found) _Pairs.erase(_Pairs.begin() + static_cast<ptrdiff_t>(Where));
  } else if (Found) {
    _Pairs[Where].second = String(NamespaceURI);
  } else {
    _Pairs.insert(_Pairs.begin() + static_cast<ptrdiff_t>(Where), {String(Prefix), String(NamespaceURI)});
  }
}

// The first match in prefix order wins. The empty prefix sorts first, so an empty result means
// either no binding or the default namespace; getIsNamespaceURIMember tells them apart.
String CyXMLPrefixMappings::getPrefixByNamespaceURI(StringView NamespaceURI) {
  for (const auto& P : _Pairs)
    if (P.second == NamespaceURI) return P.first;
  return String();
}

bool CyXMLPrefixMappings::getIsNamespaceURIMember(StringView NamespaceURI) {
  for (const auto& P : _Pairs)
    if (P.second == NamespaceURI) return true;
  return false;
}

bool CyXMLPrefixMappings::getIsPrefixMember(StringView Prefix) {
  size_t Where;
  return Find(Prefix, Where);
}

String MakeClarkName(StringView Namespace, StringView LocalName) {
  String R;
  TryMakeClarkName(Namespace, LocalName, R);
  return R;
}

// Result is set in both cases; false only says there was no namespace to write. The views must not
// point into Result, which is cleared before they are read.
bool TryMakeClarkName(StringView Namespace, StringView LocalName, String& Result) {
  if (Namespace.empty()) {
    Result = String(LocalName);
    return false;
  }
  Result.clear();
  Result.reserve(Namespace.size() + LocalName.size() + 2);
  Result += u'{';
  Result += Namespace;
  Result += u'}';
  Result += LocalName;
  return true;
}

// {urn:a}b has Close at 6 and splits into urn:a and b. {}b also counts as split, with an empty
// namespace; text without the leading brace becomes the local name whole.
bool SplitClarkName(StringView Text, String& Namespace, String& LocalName) {
  const size_t Close = Text.find(u'}');
  if (!Text.empty() && Text.front() == u'{' && Close != StringView::npos) {
    Namespace = String(Text.substr(1, Close - 1));
    LocalName = String(Text.substr(Close + 1));
    return true;
  }
  Namespace.clear();
  LocalName = String(Text);
  return false;
}

String ClarkNameLocalPart(StringView Text) {
  String N, L;
  SplitClarkName(Text, N, L);
  return L;
}

String ClarkNameNamespacePart(StringView Text) {
  String N, L;
  SplitClarkName(Text, N, L);
  return N;
}

// Looks for the closing brace alone: a}b gives b, where ClarkNameLocalPart returns a}b.
String ClarkNameToLocalName(StringView Text) {
  const size_t Close = Text.find(u'}');
  return String(Close == StringView::npos ? Text : Text.substr(Close + 1));
}

String ClarkNameToNamespaceURI(StringView Text) {
  const size_t Close = Text.find(u'}');
  // With the brace at 0, Close - 1 would wrap around and the rest of the text would pass for a
  // namespace.
  if (Close == StringView::npos || Close < 1) return String();
  return String(Text.substr(1, Close - 1));
}

// Q{urn:a}b carries its own namespace, p:b needs p bound in the mappings, and a bare b takes the
// default namespace only on request. Empty can stand for failure because a valid local part is
// never empty.
String EQNameToClarkName(StringView Text, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, bool UseDefaultNamespace) {
  if (Text.size() >= 2 && Text[0] == u'Q' && Text[1] == u'{') {
    const size_t Close = Text.find(u'}', 2);
    if (Close == StringView::npos) return String();
    const String Namespace = yString::Trim(Text.substr(2, Close - 2));
    const StringView Local = Text.substr(Close + 1);
    if (Namespace.find_first_of(u"{}") != StringView::npos || !CyXMLNames::IsNCName(Local)) return String();
    return MakeClarkName(Namespace, Local);
  }
  const size_t Colon = Text.find(u':');
  if (Colon == StringView::npos) {
    if (!CyXMLNames::IsNCName(Text)) return String();
    if (UseDefaultNamespace && XMLPrefixMappings)
      return MakeClarkName(XMLPrefixMappings->getNamespaceURIByPrefix(u""), Text);
    return String(Text);
  }
  const StringView Prefix = Text.substr(0, Colon);
  const StringView Local = Text.substr(Colon + 1);
  if (Local.find(u':') != StringView::npos) return String();
  if (!CyXMLNames::IsNCName(Prefix) || !CyXMLNames::IsNCName(Local) || !XMLPrefixMappings) return String();
  const String Namespace = XMLPrefixMappings->getNamespaceURIByPrefix(Prefix);
  if (Namespace.empty()) return String();
  return MakeClarkName(Namespace, Local);
}

bool NameAttributeToQName(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, StringView NameAttribute,
                          StringView NodeName, String& Result) {
  String Namespace, Local;
  if (!SplitClarkName(NameAttribute, Namespace, Local)) {
    Result = String(NameAttribute);
    return !Result.empty();
  }
  // The datatypes namespace gives way to the RelaxNG or XSD namespace, whichever is bound first in
  // prefix order. With only xs bound, to XSD, the datatype string becomes xs:string.
  if (Namespace == XSDDatatypesNamespace) {
    for (Integer I = 0, N = XMLPrefixMappings->getCount(); I < N; ++I) {
      const String URI = XMLPrefixMappings->getNamespaceURIs(I);
      if (URI == RelaxNGNamespace || URI == XSDNamespace) {
        Namespace = URI;
        break;
      }
    }
  }
  // In XML an unprefixed attribute name does not take the default namespace, so for the node
  // attribute a prefix is required and the local name alone would not do.
  if (Namespace == XMLPrefixMappings->getNamespaceURIByPrefix(u"") && NodeName != u"attribute") {
    Result = Local;
    return !Result.empty();
  }
  const String Prefix = XMLPrefixMappings->getPrefixByNamespaceURI(Namespace);
  Result = Prefix.empty() ? String() : Prefix + u':' + Local;
  return !Result.empty();
}
