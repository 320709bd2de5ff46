// TyOpenArray<E>: a read-only view of the caller's values, one per column of
// a table: a braced list, a vector or a pointer with a count. It is valid for
// the call it is passed to.
#pragma once

#include <initializer_list>
#include <vector>

#include "System/Types_y.h"

template <class E>
class TyOpenArray {
 public:
  // The braced list lives until the end of the full expression of the call
  // that receives the view.
  TyOpenArray(std::initializer_list<E> L) noexcept : _Count(static_cast<Integer>(L.size())) { _P = L.begin(); }
  TyOpenArray(const std::vector<E>& V) noexcept : _P(V.data()), _Count(static_cast<Integer>(V.size())) {}
  TyOpenArray(const E* P, Integer Count) noexcept : _P(P), _Count(Count) {}

  Integer Count() const noexcept { return _Count; }
  const E& operator[](Integer Index) const noexcept { return _P[Index]; }
  const E* begin() const noexcept { return _P; }
  const E* end() const noexcept { return _P + _Count; }

 private:
  const E* _P;
  Integer _Count;
};
