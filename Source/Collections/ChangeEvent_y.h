// TyChangeEvent: the change event of the observable containers. It is a
// callback without parameters bound to an object: the object's address and
// one of its methods. It holds no reference to the object, so whoever sets a
// handler keeps its object alive while the handler stays set, or clears it.
#pragma once

#include <cstddef>

class TyChangeEvent {
 public:
  TyChangeEvent() noexcept = default;
  TyChangeEvent(std::nullptr_t) noexcept {}
  // A plain function called with Data.
  TyChangeEvent(void (*Code)(void*), void* Data) noexcept : _Code(Code), _Data(Data) {}

  // Method of Object: TyChangeEvent::Of<&TyOwner::Changed>(this).
  template <auto Method, class C>
  static TyChangeEvent Of(C* Object) noexcept {
    return TyChangeEvent([](void* O) { (static_cast<C*>(O)->*Method)(); }, Object);
  }

  // The event is set when it holds a method.
  explicit operator bool() const noexcept { return _Code != nullptr; }
  void operator()() const {
    if (_Code) _Code(_Data);
  }
  bool operator==(const TyChangeEvent&) const noexcept = default;

 private:
  void (*_Code)(void*) = nullptr;
  void* _Data = nullptr;
};
