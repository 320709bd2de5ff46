/*
 * Implements the two lists as thin wrappers over a vector each. Indexed reads and writes assert
 * their range before the index is cast to an unsigned type.
 */
#include "XML/XMLLists_y.h"

#include "System/Exceptions_y.h"
#include "System/Values_y.h"

namespace {
constexpr StringView Unit = u"Source\\XML\\XMLLists_y";
}

void CyXMLStringList::InsertAtEnd(StringView Value) { _Values.emplace_back(Value); }

// Only ever shortens: a Count at or above the current size changes nothing. Negative counts become
// 0 first, since cast to size_t they would turn huge and nothing would be removed.
void CyXMLStringList::Clear(Integer Count) {
  if (Count < 0) Count = 0;
  if (static_cast<size_t>(Count) < _Values.size()) _Values.resize(static_cast<size_t>(Count));
}

Integer CyXMLStringList::getCount() { return static_cast<Integer>(_Values.size()); }

String CyXMLStringList::getValues(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), Unit, __LINE__);
  return _Values[static_cast<size_t>(Index)];
}

void CyXMLStringList::setValues(Integer Index, StringView Value) {
  yAssert(Index >= 0 && Index < getCount(), Unit, __LINE__);
  _Values[static_cast<size_t>(Index)] = String(Value);
}

String CyXMLStringList::getText(StringView Separator) {
  String R;
  for (const String& V : _Values) {
    R += V;
    R += Separator;
  }
  return R;
}

// Ends with a separator, unlike the text of the integer list: the texts a and b give "a, b, ".
String CyXMLStringList::getToStr() { return getText(u", "); }

void CyXMLIntegerList::InsertAtEnd(Integer Value) { _Values.push_back(Value); }

Integer CyXMLIntegerList::getCount() { return static_cast<Integer>(_Values.size()); }

Integer CyXMLIntegerList::getValues(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), Unit, __LINE__);
  return _Values[static_cast<size_t>(Index)];
}

void CyXMLIntegerList::setValues(Integer Index, Integer Value) {
  yAssert(Index >= 0 && Index < getCount(), Unit, __LINE__);
  _Values[static_cast<size_t>(Index)] = Value;
}

String CyXMLIntegerList::getToStr() {
  String R;
  for (size_t I = 0; I < _Values.size(); ++I) {
    if (I) R += u", ";
    R += yInteger::ToStr(_Values[I]);
  }
  return R;
}
