// Elements for the container tests: probes that compare by a 64-bit value,
// print their name and log their destruction, and plain objects that keep
// the root's identity order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "System/Quill_y.h"

namespace TestElements {

struct IyProbe : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0C5E2A61-7D43-4B8F-9A21-3E6F5D4C2B10}");
  virtual Int64 Value() = 0;
  virtual String Name() = 0;
};
Y_REGISTER_INTERFACE(IyProbe);

// Destruction log shared by the probes of one test.
inline std::vector<String>& Destroyed() {
  static std::vector<String> Log;
  return Log;
}

class CyProbe : public CyObject, public virtual IyProbe {
 public:
  CyProbe(String Name, Int64 Value, std::function<void()> OnDestroy = {})
      : _Name(std::move(Name)), _Value(Value), _OnDestroy(std::move(OnDestroy)) {}
  ~CyProbe() override {
    Destroyed().push_back(_Name);
    if (_OnDestroy) _OnDestroy();
  }
  Int64 Value() override { return _Value; }
  String Name() override { return _Name; }
  // The whole 64-bit difference: its low 32 bits alone may be 0 or of the
  // wrong sign.
  Int64 CompareToObject(const Ref<IyObject>& O) override {
    ++Comparisons;
    if (ThrowOnCompare) throw EConvertError(u"compare failed");
    DeepestStack = std::min(DeepestStack, reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    return _Value - QueryOrRaise<IyProbe>(O)->Value();
  }
  String getToStr() override { return _Name; }

  static inline Int64 Comparisons = 0;
  static inline bool ThrowOnCompare = false;
  static inline uintptr_t DeepestStack = UINTPTR_MAX;

 private:
  String _Name;
  Int64 _Value;
  std::function<void()> _OnDestroy;
};

// Keeps the root's comparison: equal only to itself, ordered by identity.
class CyPlain : public CyObject, public virtual IyProbe {
 public:
  Int64 Value() override { return 0; }
  String Name() override { return u"plain"; }
};

inline Ref<IyProbe> Probe(String Name, Int64 Value = 0, std::function<void()> OnDestroy = {}) {
  return New<CyProbe>(std::move(Name), Value, std::move(OnDestroy));
}

inline int32_t Count(const Ref<IyProbe>& P) { return dynamic_cast<TxObject*>(P.get())->RefCount(); }

}  // namespace TestElements
