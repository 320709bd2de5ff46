/*
 * Keeps schema URLs in four item lists and hands out views on them. Each getter builds a new view
 * from a shared list and an instance of MakeItem, which decides the item type that Add and Replace
 * create.
 */
#include "XML/XMLModels_y.h"

#include <array>

#include "System/Exceptions_y.h"

namespace {
constexpr Integer AssertIndex = 41;

template <class C>
Ref<IyXMLModel> MakeItem(StringView URL, const Ref<IyLocation>& Location) {
  return New<C>(URL, Location);
}
}  // namespace

void CyXMLModelSchemas::Add(StringView URL, const Ref<IyLocation>& Location) {
  _Items->push_back(_Make(URL, Location));
}

void CyXMLModelSchemas::Remove(StringView URL) {
  for (size_t I = _Items->size(); I-- > 0;)
    if ((*_Items)[I]->getURL() == URL) _Items->erase(_Items->begin() + I);
}

void CyXMLModelSchemas::Replace(Integer Index, StringView URL) {
  // getByIndex asserts the range here, before the unchecked write below.
  Ref<IyLocation> Location = getByIndex(Index)->getLocation();
  (*_Items)[size_t(Index)] = _Make(URL, Location);
}

// An empty URL in first place gives false even when later items have one.
bool CyXMLModelSchemas::FindFirst(String& URL) {
  URL = _Items->empty() ? String() : _Items->front()->getURL();
  return !URL.empty();
}

Ref<IyXMLModel> CyXMLModelSchemas::getByIndex(Integer Index) {
  yAssert(Index >= 0 && size_t(Index) < _Items->size(), u"Source\\XML\\XMLModels_y", AssertIndex);
  return (*_Items)[size_t(Index)];
}

namespace {
// The four lists of one set live in one block: each list's pointer shares
// the block's count, so a set costs one allocation, not four.
using TyXMLModelLists = std::array<TyXMLModelItems, 4>;
// A view therefore keeps all four lists alive, even after its CyXMLModels is gone.
std::shared_ptr<TyXMLModelItems> ListOf(const std::shared_ptr<TyXMLModelLists>& Lists, size_t K) {
  return std::shared_ptr<TyXMLModelItems>(Lists, &(*Lists)[K]);
}
}  // namespace

CyXMLModels::CyXMLModels() {
  const auto Lists = std::make_shared<TyXMLModelLists>();
  _RelaxNCSchemas = ListOf(Lists, 0);
  _RelaxNGSchemas = ListOf(Lists, 1);
  _SchematronSchemas = ListOf(Lists, 2);
  _XMLSchemas = ListOf(Lists, 3);
}

Ref<IyXMLModelSchemas> CyXMLModels::getRelaxNCSchemas() {
  return New<CyXMLModelSchemas>(_RelaxNCSchemas, &MakeItem<CyXMLModelRelaxNCSchema>);
}
Ref<IyXMLModelSchemas> CyXMLModels::getRelaxNGSchemas() {
  return New<CyXMLModelSchemas>(_RelaxNGSchemas, &MakeItem<CyXMLModelRelaxNGSchema>);
}
Ref<IyXMLModelSchemas> CyXMLModels::getSchematronSchemas() {
  return New<CyXMLModelSchemas>(_SchematronSchemas, &MakeItem<CyXMLModelSchematronSchema>);
}
Ref<IyXMLModelSchemas> CyXMLModels::getXMLSchemas() {
  return New<CyXMLModelSchemas>(_XMLSchemas, &MakeItem<CyXMLModelXMLSchema>);
}
