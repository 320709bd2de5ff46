/*
 * Builds and searches the entries behind completion lists and tooltips. The Add overloads for
 * signatures end in the two-argument one, which shares one item between the general list, the
 * arity map and the signature map; the overload for a token kind leaves the arity map out. Both
 * tooltip lookups go through Find.
 */
#include "XPath31/XPath31Paper_y.h"

#include <algorithm>

#include "System/Exceptions_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XPath31PaperAssertLine1 = 36;
constexpr Integer XPath31PaperAssertLine2 = 42;

namespace {
const String CRLF = u"\r\n";
}

String XPath31ArityKey(StringView Signature) {
  // Without "(" the name part is empty, so "abs" gives "#0", while "abs(#)" gives "abs#1".
  const size_t Open = Signature.find(u'(');
  String Key(Open == StringView::npos ? StringView() : Signature.substr(0, Open));
  Key += u'#';
  for (char C : std::to_string(std::count(Signature.begin(), Signature.end(), u'#'))) Key += char16_t(C);
  return Key;
}

void CyXPath31Paper::Add(StringView Signature, StringView Annotation) {
  Ref<IyXPath31PaperItem> Item = New<CyXPath31PaperItem>(Signature, Annotation);
  _ListByXPath31Token[X_ERROR].push_back(Item);
  _MapByArity.insert_or_assign(XPath31ArityKey(Signature), Item);
  _MapBySignature.insert_or_assign(String(Signature), Item);
}

void CyXPath31Paper::Add(StringView Signature, StringView Header, StringView Annotation) {
  Add(Signature, String(Header) + CRLF + String(Annotation));
}

void CyXPath31Paper::Add(StringView Signature, StringView Header, StringView Annotation, StringView Documentation) {
  Add(Signature, String(Header) + CRLF + String(Annotation) + CRLF + String(Documentation));
}

// The name map is shared with the signatures, so an equal later key of either sort replaces the
// earlier one.
void CyXPath31Paper::Add(TyXPath31Token XPath31Token, StringView Name, StringView Header, StringView Annotation) {
  Ref<IyXPath31PaperItem> Item = New<CyXPath31PaperItem>(Name, String(Header) + CRLF + String(Annotation));
  yAssert(XPath31Token < XPath31TokenCount, u"XPath31Paper_y", XPath31PaperAssertLine1);
  _ListByXPath31Token[XPath31Token].push_back(Item);
  _MapBySignature.insert_or_assign(String(Name), Item);
}

const TyXPath31PaperItems& CyXPath31Paper::getListByXPath31Token(TyXPath31Token XPath31Token) {
  yAssert(XPath31Token < XPath31TokenCount, u"XPath31Paper_y", XPath31PaperAssertLine2);
  return _ListByXPath31Token[XPath31Token];
}

// The empty result also stands for an entry whose annotation is empty.
String CyXPath31Paper::Find(const TyMap& Map, StringView Key) {
  auto It = Map.find(Key);
  return It == Map.end() ? String() : It->second->getAnnotation();
}
