/*
 * Keeps one sorted vector whose entries join a namespace with its schema URL and location. Access
 * by namespace goes through one binary search that also yields the insertion point, so no separate
 * sort is needed. An entry exists only while its URL is non-empty, so the URL must be set before
 * the location.
 */
#include "XML/XMLSchemas_y.h"

#include <algorithm>

#include "System/Exceptions_y.h"
#include "System/String_y.h"

CySchemaLocationMap::TyEntry& CySchemaLocationMap::At(Integer Index) {
  constexpr Integer AssertIndex = 9;
  yAssert(Index >= 0 && Index < getCount(), u"Source\\XML\\XMLSchemas_y", AssertIndex);
  return _Entries[static_cast<size_t>(Index)];
}

CySchemaLocationMap::TyEntry* CySchemaLocationMap::Find(StringView NamespaceURI, size_t& Insert) {
  const auto It = std::lower_bound(_Entries.begin(), _Entries.end(), NamespaceURI,
                                   [](const TyEntry& E, StringView Key) { return StringView(E.NamespaceURI) < Key; });
  Insert = static_cast<size_t>(It - _Entries.begin());
  // The search stops at the first key not less than the one sought, so equality is still tested:
  // with keys "a" and "c", "b" gives Insert 1 and nullptr.
  return (It != _Entries.end() && It->NamespaceURI == NamespaceURI) ? &*It : nullptr;
}

Ref<IyLocation> CySchemaLocationMap::getLocationByNamespaceURI(StringView NamespaceURI) {
  size_t Insert = 0;
  const TyEntry* E = Find(NamespaceURI, Insert);
  return E ? E->Location : nullptr;
}

void CySchemaLocationMap::setLocationByNamespaceURI(StringView NamespaceURI, const Ref<IyLocation>& Location) {
  size_t Insert = 0;
  if (TyEntry* E = Find(NamespaceURI, Insert)) E->Location = Location;
}

String CySchemaLocationMap::getSchemaURLByNamespaceURI(StringView NamespaceURI) {
  size_t Insert = 0;
  const TyEntry* E = Find(NamespaceURI, Insert);
  return E ? E->SchemaURL : String();
}

void CySchemaLocationMap::setSchemaURLByNamespaceURI(StringView NamespaceURI, StringView SchemaURL) {
  size_t Insert = 0;
  TyEntry* E = Find(NamespaceURI, Insert);
  if (SchemaURL.empty()) {
    // The location goes with the entry; adding the namespace again starts with a null one.
    if (E) _Entries.erase(_Entries.begin() + std::ptrdiff_t(Insert));
  } else if (E) {
    E->SchemaURL = SchemaURL;
  } else {
    _Entries.insert(_Entries.begin() + std::ptrdiff_t(Insert), TyEntry{String(NamespaceURI), String(SchemaURL), {}});
  }
}

String CySchemaLocationMap::getText(StringView Separator) {
  TyArrayOfString Parts;
  // Follows the vector, so namespaces appear in key order, not in order of addition.
  for (const TyEntry& E : _Entries) Parts.push_back(E.NamespaceURI + u">" + E.SchemaURL);
  return yString::Combine(Parts, Separator);
}
