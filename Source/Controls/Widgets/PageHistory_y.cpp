#include "Controls/Widgets/PageHistory_y.h"

#include <algorithm>

namespace {

void RemoveFirst(std::vector<String>& List, StringView G) {
  if (auto I = std::find(List.begin(), List.end(), G); I != List.end()) List.erase(I);
}

}  // namespace

void CyPageHistory::Activate(StringView PageGUID) {
  // The page that was active becomes the nearest back page, followed by
  // the former forward pages from the nearest to the farthest.
  for (String& G : _Next) _Prev.push_back(std::move(G));
  _Next.clear();
  RemoveFirst(_Prev, PageGUID);
  _Next.emplace_back(PageGUID);
}

void CyPageHistory::Remove(StringView PageGUID) {
  RemoveFirst(_Prev, PageGUID);
  RemoveFirst(_Next, PageGUID);
}

void CyPageHistory::MovePrev() {
  if (_Prev.empty()) return;
  _Next.push_back(std::move(_Prev.back()));
  _Prev.pop_back();
}

void CyPageHistory::MoveNext() {
  if (_Next.empty()) return;
  _Prev.push_back(std::move(_Next.back()));
  _Next.pop_back();
}

String CyPageHistory::getPageGUIDs(Integer Index) {
  if (Index < 0 || Index >= getCount()) return String();
  const auto N = static_cast<size_t>(getCount() - (Index + 1));
  if (N < _Prev.size()) return _Prev[N];
  return _Next[N - _Prev.size()];
}
