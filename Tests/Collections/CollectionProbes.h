// Shared fixtures of the container tests: counted probe objects for the
// editor side and the framework side, a change counter, and the check of an
// assertion failure's exact text.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "Collections/ChangeEvent_y.h"
#include "System/Quill_y.h"

namespace probes {

// An editor-side element: no comparison operations, only identity.
struct IxProbe : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{0B7D2C44-51E8-4A93-8C6F-3E1A9D7B5F20}");
  virtual String Name() = 0;
};

class TxProbe : public TxObject, public virtual IxProbe {
 public:
  explicit TxProbe(String Name, int* Destroyed = nullptr) : _Name(std::move(Name)), _Destroyed(Destroyed) {}
  ~TxProbe() override {
    if (_Destroyed) ++*_Destroyed;
  }
  String Name() override { return _Name; }

 private:
  String _Name;
  int* _Destroyed;
};

inline Ref<IxProbe> Probe(String Name, int* Destroyed = nullptr) { return New<TxProbe>(std::move(Name), Destroyed); }

// The count of references to the object behind R, the caller's own included.
template <class T>
int32_t Refs(const Ref<T>& R) {
  return dynamic_cast<TxObject*>(R.get())->RefCount();
}

// A framework element with a name as text and an order of its own: it is
// the same as any Token with the same Key, whatever its Name.
struct IyToken : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7C19E0A5-3B62-4D48-9F0E-2A6B8C4D1E37}");
  virtual Integer Key() = 0;
};

class CyToken : public CyObject, public virtual IyToken {
 public:
  CyToken(Integer Key, String Name) : _Key(Key), _Name(std::move(Name)) {}
  Integer Key() override { return _Key; }
  Int64 CompareToObject(const Ref<IyObject>& O) override {
    if (auto T = Query<IyToken>(O)) return _Key < T->Key() ? -1 : _Key > T->Key() ? 1 : 0;
    throw CyNilObjectException();
  }
  String getToStr() override { return _Name; }

 private:
  Integer _Key;
  String _Name;
};

inline Ref<IyObject> Token(Integer Key, String Name) { return New<CyToken>(Key, std::move(Name)); }
// A token named by a letter after its key.
inline Ref<IyObject> Token(Integer Key) { return Token(Key, String(1, Char(u'a' + Key % 26))); }

// An element whose comparison always fails.
class CyPoison : public CyObject {
 public:
  Int64 CompareToObject(const Ref<IyObject>&) override { throw QuillException(u"poison"); }
};

// Counts the calls of a change event.
struct TyChangeCounter {
  int Calls = 0;
  std::function<void()> Also;
  void Changed() {
    ++Calls;
    if (Also) Also();
  }
  TyChangeEvent Event() { return TyChangeEvent::Of<&TyChangeCounter::Changed>(this); }
};

// Runs Code and expects the assertion failure of Unit at Line.
template <class F>
void ExpectAssertion(F&& Code, StringView Unit, Integer Line) {
  try {
    Code();
    ADD_FAILURE() << "no assertion failure at line " << Line;
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(FormatText(u"Assertion failure (%s, line %d)", {Unit, Line}), E.Message());
  }
}

}  // namespace probes
