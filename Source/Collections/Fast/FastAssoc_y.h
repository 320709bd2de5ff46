// Associations: CyFastIntegerAssoc (Integer ID to Integer), CyFastStringAssoc
// (string ID to string) and CyFastObjectAssoc<K,V> (an object key of type K
// to a reference to V). The keys stand in a dictionary (for objects a
// CyFastObjectDictionary<K>, ordered by the keys' own CompareToObject), the
// values in a list at the same indexes.
//
// Replacing the value of a present key keeps the key object first stored.
// Remove and getValuesByID of an absent key fail an assertion before
// anything changes. An association is printed with getText; its getToStr is
// the root's.
#pragma once

#include "Collections/Fast/FastValueMap_y.h"
#include "System/Exceptions_y.h"

struct IyFastIntegerAssoc : virtual IyFastValueMap<Integer, Integer> {
  static constexpr TGUID IID = MakeGUID("{34F1F8E8-E5D9-4084-A99B-10213C8CB3EE}");
};
Y_REGISTER_INTERFACE(IyFastIntegerAssoc);

struct IyFastStringAssoc : virtual IyFastValueMap<String, String> {
  static constexpr TGUID IID = MakeGUID("{57466B8D-EAA0-4606-974F-370E2818F283}");
};
Y_REGISTER_INTERFACE(IyFastStringAssoc);

class CyFastIntegerAssoc final
    : public CyFastValueMap<Integer, Integer, IyFastIntegerAssoc, IyFastIntegerDictionary, CyFastIntegerDictionary,
                            IyFastIntegerList, CyFastIntegerList> {
 public:
  using CyFastValueMap::CyFastValueMap;
};

class CyFastStringAssoc final
    : public CyFastValueMap<String, String, IyFastStringAssoc, IyFastStringDictionary, CyFastStringDictionary,
                            IyFastStringList, CyFastStringList> {
 public:
  using CyFastValueMap::CyFastValueMap;
};

// Every instance carries the same identifier, so it is queried by type only.
template <class K, class V>
struct IyFastObjectAssoc : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2A0FC878-28E4-4A66-BAE2-00EE103BB631}");

  virtual bool Find(const Ref<K>& ID, Integer& Where) = 0;
  virtual bool Find(const Ref<K>& ID) = 0;
  virtual void Remove(const Ref<K>& ID) = 0;
  virtual void Clear() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<K> getIDs(Integer Index) = 0;
  virtual Ref<V> getValuesByID(const Ref<K>& ID) = 0;
  virtual void setValuesByID(const Ref<K>& ID, const Ref<V>& Value) = 0;
  virtual Ref<V> getValuesByIndex(Integer Index) = 0;
  virtual void setValuesByIndex(Integer Index, const Ref<V>& Value) = 0;
  virtual bool getIsMember(const Ref<K>& ID) = 0;
  virtual String getText(StringView Separator) = 0;
};

template <class K, class V>
class CyFastObjectAssoc : public CyObject, public virtual IyFastObjectAssoc<K, V> {
 public:
  CyFastObjectAssoc() : _IDs(New<CyFastObjectDictionary<K>>()), _Values(New<CyFastObjectList<V>>()) {}

  bool Find(const Ref<K>& ID, Integer& Where) override { return _IDs->Find(ID, Where); }
  bool Find(const Ref<K>& ID) override { return _IDs->Find(ID); }
  void Remove(const Ref<K>& ID) override {
    Integer Where = 0;
    yAssert(_IDs->Find(ID, Where), u"Source\\Collections\\Fast\\FastAssoc_y", 678);
    _IDs->Remove(ID);
    _Values->Remove(Where);
  }
  void Clear() override {
    _IDs->Clear();
    _Values->Clear(0);
  }
  Integer getCount() override { return _IDs->getCount(); }
  Ref<K> getIDs(Integer Index) override { return _IDs->getItems(Index); }
  Ref<V> getValuesByID(const Ref<K>& ID) override {
    Integer Where = 0;
    yAssert(_IDs->Find(ID, Where), u"Source\\Collections\\Fast\\FastAssoc_y", 704);
    return _Values->getItems(Where);
  }
  void setValuesByID(const Ref<K>& ID, const Ref<V>& Value) override {
    Integer Where = 0;
    if (_IDs->Find(ID, Where)) {
      _Values->setItems(Where, Value);
      return;
    }
    _IDs->Insert(ID);
    try {
      _Values->InsertBefore(Where, Value);
    } catch (...) {
      // Keep keys and values in step when the value list cannot grow.
      _IDs->Remove(ID);
      throw;
    }
  }
  Ref<V> getValuesByIndex(Integer Index) override { return _Values->getItems(Index); }
  void setValuesByIndex(Integer Index, const Ref<V>& Value) override { _Values->setItems(Index, Value); }
  bool getIsMember(const Ref<K>& ID) override { return _IDs->Find(ID); }
  String getText(StringView Separator) override {
    Integer Count = _IDs->getCount();
    TyArrayOfString Parts(static_cast<size_t>(Count));
    for (Integer Index = 0; Index < Count; ++Index)
      Parts[Index] = FastEntryText(FastObjectText(Ref<IyObject>(_IDs->getItems(Index))),
                                   FastObjectText(Ref<IyObject>(_Values->getItems(Index))));
    return FastCombine(Parts, Separator);
  }

 protected:
  ~CyFastObjectAssoc() override = default;

 private:
  Ref<IyFastObjectDictionary<K>> _IDs;
  Ref<IyFastObjectList<V>> _Values;
};
