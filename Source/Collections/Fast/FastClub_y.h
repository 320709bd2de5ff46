// Clubs: membership views over a fast dictionary. getIsMember asks the
// dictionary's Find; setIsMember inserts or removes, and setting the state
// that already holds changes nothing.
#pragma once

#include "Collections/Fast/FastDictionary_y.h"

// The operations the typed clubs share; V is the element, Cl the club's own
// interface.
template <class V, class Cl>
struct IyFastValueClub : virtual IyObject {
  virtual Ref<Cl> Clone() = 0;
  virtual void Clear() = 0;
  virtual bool getIsMember(V Value) = 0;
  virtual void setIsMember(V Value, bool IsMember) = 0;
  virtual Integer getCount() = 0;
  virtual V getValues(Integer Index) = 0;
  virtual String getText(StringView Separator) = 0;
};

struct IyFastIntegerClub : virtual IyFastValueClub<Integer, IyFastIntegerClub> {
  static constexpr TGUID IID = MakeGUID("{8FF2AF28-3E48-4707-AF2C-9407FED772EA}");
};
Y_REGISTER_INTERFACE(IyFastIntegerClub);

struct IyFastNativeUIntClub : virtual IyFastValueClub<NativeUInt, IyFastNativeUIntClub> {
  static constexpr TGUID IID = MakeGUID("{93BF8810-566E-40B2-99EB-AC5B6C8758B0}");
};
Y_REGISTER_INTERFACE(IyFastNativeUIntClub);

// The one implementation of the typed clubs over the dictionary interface D
// (DC its class); C is the concrete class that Clone makes. Compiled once,
// in FastClub_y.cpp.
template <class V, class Cl, class D, class DC, class C>
class CyFastValueClub : public CyObject, public virtual Cl {
 public:
  // A club over a new empty dictionary.
  CyFastValueClub();
  // Adopts the dictionary, shared.
  explicit CyFastValueClub(const Ref<D>& Dictionary);

  Ref<Cl> Clone() override;
  void Clear() override;
  bool getIsMember(V Value) override;
  void setIsMember(V Value, bool IsMember) override;
  Integer getCount() override;
  V getValues(Integer Index) override;
  String getText(StringView Separator) override;
  // The dictionary's getText with ", ".
  String getToStr() override;

 protected:
  ~CyFastValueClub() override;

  Ref<D> _FastValueDictionary;
};

class CyFastIntegerClub final : public CyFastValueClub<Integer, IyFastIntegerClub, IyFastIntegerDictionary,
                                                       CyFastIntegerDictionary, CyFastIntegerClub> {
 public:
  using CyFastValueClub::CyFastValueClub;
};

class CyFastNativeUIntClub final : public CyFastValueClub<NativeUInt, IyFastNativeUIntClub, IyFastNativeUIntDictionary,
                                                          CyFastNativeUIntDictionary, CyFastNativeUIntClub> {
 public:
  using CyFastValueClub::CyFastValueClub;
};

// A membership view over a CyFastObjectDictionary<T>. Every instance carries
// the same identifier, so it is queried by type only.
template <class T>
struct IyFastObjectClub : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A62B83DF-0B39-427A-A11A-697C18C49592}");

  virtual Ref<IyFastObjectClub<T>> Clone() = 0;
  virtual void Clear() = 0;
  virtual bool getIsMember(const Ref<T>& Item) = 0;
  virtual void setIsMember(const Ref<T>& Item, bool IsMember) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<T> getItems(Integer Index) = 0;
  virtual String getText(StringView Separator) = 0;
};

template <class T>
class CyFastObjectClub : public CyObject, public virtual IyFastObjectClub<T> {
 public:
  CyFastObjectClub() : _FastObjectDictionary(New<CyFastObjectDictionary<T>>()) {}
  explicit CyFastObjectClub(const Ref<IyFastObjectDictionary<T>>& FastObjectDictionary)
      : _FastObjectDictionary(FastObjectDictionary) {}

  Ref<IyFastObjectClub<T>> Clone() override { return New<CyFastObjectClub<T>>(_FastObjectDictionary->Clone()); }
  void Clear() override { _FastObjectDictionary->Clear(); }
  bool getIsMember(const Ref<T>& Item) override { return _FastObjectDictionary->Find(Item); }
  void setIsMember(const Ref<T>& Item, bool IsMember) override {
    if (IsMember) _FastObjectDictionary->Insert(Item);
    else _FastObjectDictionary->Remove(Item);
  }
  Integer getCount() override { return _FastObjectDictionary->getCount(); }
  Ref<T> getItems(Integer Index) override { return _FastObjectDictionary->getItems(Index); }
  String getText(StringView Separator) override { return _FastObjectDictionary->getText(Separator); }
  String getToStr() override { return _FastObjectDictionary->getText(u", "); }

 protected:
  ~CyFastObjectClub() override = default;

 private:
  Ref<IyFastObjectDictionary<T>> _FastObjectDictionary;
};
