/*
 * Keeps the pointers between an image list and its change links in step from both ends, and
 * registers each list while it lives.
 */
#include "Platform/Gui/ImageList_y.h"

#include <algorithm>

TChangeLink::~TChangeLink() noexcept { SetImages(nullptr); }

void TChangeLink::SetImages(TCustomImageList* List) {
  // Stopping here for the same list keeps a link at most once in _Links.
  if (List == _Images) return;
  if (_Images) std::erase(_Images->_Links, this);
  _Images = List;
  if (_Images) _Images->_Links.push_back(this);
}

namespace {
std::vector<TCustomImageList*> Lists;
}

const std::vector<TCustomImageList*>& ImageLists() { return Lists; }

TCustomImageList::TCustomImageList() { Lists.push_back(this); }

TCustomImageList::~TCustomImageList() noexcept {
  std::erase(Lists, this);
  // Each link forgets the list before it hears of its end, so a handler
  // that asks the link finds no list.
  const auto Links = _Links;
  _Links.clear();
  for (TChangeLink* L : Links) {
    L->_Images = nullptr;
    if (L->OnDestroy) L->OnDestroy(L);
  }
}

void TCustomImageList::setSize(Integer Width, Integer Height) {
  if (Width == _Width && Height == _Height) return;
  _Width = Width, _Height = Height;
  Change();
}

void TCustomImageList::Draw(TCanvas&, Integer, Integer, Integer, bool) {}

void TCustomImageList::Change() {
  // A handler may link or unlink, so the loop walks a copy; the search in the live _Links skips
  // links removed meanwhile, and added ones wait for the next change.
  const auto Links = _Links;
  for (TChangeLink* L : Links)
    if (std::find(_Links.begin(), _Links.end(), L) != _Links.end() && L->OnChange) L->OnChange(L);
}
