// A set of the members of a small enumeration (at most 32 members), held as
// one bit per member: the selections of URL and path parts.
#pragma once

#include <cstdint>
#include <initializer_list>

template <class E>
class TyEnumSet {
 public:
  constexpr TyEnumSet() = default;
  constexpr TyEnumSet(std::initializer_list<E> Members) {
    for (E M : Members) _Bits |= Bit(M);
  }

  constexpr bool Contains(E M) const { return (_Bits & Bit(M)) != 0; }
  constexpr bool IsEmpty() const { return _Bits == 0; }
  constexpr TyEnumSet& Include(E M) {
    _Bits |= Bit(M);
    return *this;
  }
  constexpr TyEnumSet& Exclude(E M) {
    _Bits &= ~Bit(M);
    return *this;
  }
  constexpr TyEnumSet operator+(TyEnumSet O) const { return FromBits(_Bits | O._Bits); }
  constexpr TyEnumSet operator-(TyEnumSet O) const { return FromBits(_Bits & ~O._Bits); }
  constexpr bool operator==(const TyEnumSet&) const = default;
  constexpr uint32_t Bits() const { return _Bits; }
  static constexpr TyEnumSet FromBits(uint32_t Bits) {
    TyEnumSet S;
    S._Bits = Bits;
    return S;
  }

 private:
  static constexpr uint32_t Bit(E M) { return uint32_t(1) << static_cast<unsigned>(M); }
  uint32_t _Bits = 0;
};
