// The steps of a nodes text (the part of a URL or path after its host),
// shared by the URL and path objects. A node is a run of text that ends with
// the separator and holds no other, or the text after the last separator.
#pragma once

#include "System/Types_y.h"

// The text up to and including its first separator; all of it without one.
inline StringView FirstNodeOf(StringView T, Char Sep) {
  size_t S = T.find(Sep);
  return S == StringView::npos ? T : T.substr(0, S + 1);
}

// The text after the second-last separator when it ends with one, else after
// the last; all of it when that separator does not exist.
inline StringView LastNodeOf(StringView T, Char Sep) {
  if (T.empty()) return T;
  size_t From = T.back() == Sep ? T.size() - 1 : T.size();
  if (From == 0) return T;
  size_t S = T.rfind(Sep, From - 1);
  return S == StringView::npos ? T : T.substr(S + 1);
}
