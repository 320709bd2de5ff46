// The root interface of the system's own object tree, the one smart reference
// that holds every interface, and the interface queries.
//
// Every interface is an abstract struct that inherits its parent interface
// virtually, so each object has exactly one IxObject sub-object: one root and
// one reference count, however many interfaces it implements.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "System/Types_y.h"

template <class T>
class Ref;

struct IxObject {
  static constexpr TGUID IID = MakeGUID("{5B62E0B6-4421-4D47-8B07-13E9855E30CD}");

  // Adds one counted reference; the count after the add, or -1 while
  // counting is off (during construction and destruction).
  virtual int32_t _AddRef() noexcept = 0;
  // Drops one counted reference; the count after the drop, or -1 while
  // counting is off. The drop that reaches 0 destroys the object.
  virtual int32_t _Release() noexcept = 0;
  // Adds or drops Count (>= 1) counted references in one step, for holders
  // that take many references to one object at once (the lines of a text
  // sharing one block); otherwise as _AddRef and _Release.
  virtual int32_t _AddRefs(int32_t Count) noexcept = 0;
  virtual int32_t _ReleaseRefs(int32_t Count) noexcept = 0;
  // S_OK and Obj set to this object when its class implements the interface
  // with identifier IID; E_NOINTERFACE and Obj nil otherwise.
  virtual HRESULT QueryInterface(const TGUID& IID, Ref<IxObject>& Obj) noexcept = 0;

 protected:
  virtual ~IxObject() = default;
  template <class>
  friend class Ref;
  friend class TxObject;
};

// An interface reference. Copying adds a counted reference, dropping releases
// it; nil is the empty reference. References of different interfaces to the
// same object compare equal.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* P) noexcept : _P(P) {
    if (_P) _P->_AddRef();
  }
  Ref(const Ref& O) noexcept : Ref(O._P) {}
  Ref(Ref&& O) noexcept : _P(std::exchange(O._P, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& O) noexcept : Ref(static_cast<T*>(O.get())) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& O) noexcept : _P(static_cast<T*>(O.Detach())) {}
  ~Ref() { Reset(); }

  Ref& operator=(const Ref& O) noexcept {
    Ref(O).Swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& O) noexcept {
    Ref(std::move(O)).Swap(*this);
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }

  T* get() const noexcept { return _P; }
  T* operator->() const noexcept { return _P; }
  T& operator*() const noexcept { return *_P; }
  explicit operator bool() const noexcept { return _P != nullptr; }

  void Reset() noexcept {
    if (T* P = std::exchange(_P, nullptr)) static_cast<IxObject*>(P)->_Release();
  }
  // Hands the counted reference over to the caller without releasing it.
  T* Detach() noexcept { return std::exchange(_P, nullptr); }
  void Swap(Ref& O) noexcept { std::swap(_P, O._P); }

  // The object's identity: its one root sub-object.
  IxObject* Identity() const noexcept { return _P ? static_cast<IxObject*>(_P) : nullptr; }

  template <class U>
  bool operator==(const Ref<U>& O) const noexcept {
    return Identity() == O.Identity();
  }
  bool operator==(std::nullptr_t) const noexcept { return _P == nullptr; }

 private:
  T* _P = nullptr;
};

// Raises the exception "Interface not supported" (an EIntfCastError).
[[noreturn]] void RaiseInterfaceNotSupported();

// The interface I of the object behind R, or nil when it has none.
template <class I, class T>
Ref<I> Query(const Ref<T>& R) {
  return Ref<I>(dynamic_cast<I*>(R.get()));
}
template <class I, class T>
Ref<I> Query(T* P) {
  return Ref<I>(dynamic_cast<I*>(P));
}

// True when the object behind R implements I; sets Out to it when asked.
template <class I, class T>
bool Supports(const Ref<T>& R, Ref<I>* Out = nullptr) {
  I* P = dynamic_cast<I*>(R.get());
  if (Out) *Out = Ref<I>(P);
  return P != nullptr;
}

// The interface I of the object behind R; raises "Interface not supported"
// when it has none (a nil R included).
template <class I, class T>
Ref<I> QueryOrRaise(const Ref<T>& R) {
  I* P = dynamic_cast<I*>(R.get());
  if (!P) RaiseInterfaceNotSupported();
  return Ref<I>(P);
}

// Identifiers of interfaces for QueryInterface by GUID. Every non-template
// interface registers itself with Y_REGISTER_INTERFACE(Name) after its
// declaration; the generic interfaces share one identifier per template and
// are queried by type only.
using TyInterfaceTest = bool (*)(IxObject*);
bool RegisterInterface(const TGUID& IID, TyInterfaceTest Test) noexcept;
TyInterfaceTest FindInterfaceTest(const TGUID& IID) noexcept;

#define Y_REGISTER_INTERFACE(Name)      \
  inline const bool Name##_Registered = \
      ::RegisterInterface(Name::IID, [](IxObject* O) -> bool { return dynamic_cast<Name*>(O) != nullptr; })

Y_REGISTER_INTERFACE(IxObject);
