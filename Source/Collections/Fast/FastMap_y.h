// String-keyed maps: CyFastIntegerMap (string ID to Integer) and
// CyFastObjectMap<T> (string ID to a reference to T). The IDs stand in a
// CyFastStringDictionary (ordinal, case-sensitive, unique), the values in a
// list at the same indexes. An ID is found by halving; entries can also be
// walked by index in ascending ID order.
//
// Remove and getValuesByID of an absent ID fail an assertion before anything
// changes; callers that are not sure ask Find or getIsMember first. A map is
// printed with getText; its getToStr is the root's.
#pragma once

#include "Collections/Fast/FastValueMap_y.h"
#include "System/Exceptions_y.h"

struct IyFastIntegerMap : virtual IyFastValueMap<String, Integer> {
  static constexpr TGUID IID = MakeGUID("{CC7E0ED0-877C-444F-B993-FD68C6D57691}");
};
Y_REGISTER_INTERFACE(IyFastIntegerMap);

class CyFastIntegerMap final : public CyFastValueMap<String, Integer, IyFastIntegerMap, IyFastStringDictionary,
                                                     CyFastStringDictionary, IyFastIntegerList, CyFastIntegerList> {
 public:
  using CyFastValueMap::CyFastValueMap;
};

// Every instance carries the same identifier, so it is queried by type only.
template <class T>
struct IyFastObjectMap : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{EB2034DE-4417-485F-BD0B-9CE22198E884}");

  virtual bool Find(StringView ID, Integer& Where) = 0;
  virtual bool Find(StringView ID) = 0;
  virtual void Remove(StringView ID) = 0;
  virtual void Clear() = 0;
  virtual Integer getCount() = 0;
  virtual String getIDs(Integer Index) = 0;
  virtual Ref<T> getValuesByID(StringView ID) = 0;
  virtual void setValuesByID(StringView ID, const Ref<T>& Value) = 0;
  virtual Ref<T> getValuesByIndex(Integer Index) = 0;
  virtual void setValuesByIndex(Integer Index, const Ref<T>& Value) = 0;
  virtual bool getIsMember(StringView ID) = 0;
  virtual String getText(StringView Separator) = 0;
};

template <class T>
class CyFastObjectMap : public CyObject, public virtual IyFastObjectMap<T> {
 public:
  CyFastObjectMap() : _IDs(New<CyFastStringDictionary>()), _Values(New<CyFastObjectList<T>>()) {}

  bool Find(StringView ID, Integer& Where) override { return _IDs->Find(ID, Where); }
  bool Find(StringView ID) override { return _IDs->Find(ID); }
  void Remove(StringView ID) override {
    Integer Where = 0;
    yAssert(_IDs->Find(ID, Where), u"Source\\Collections\\Fast\\FastMap_y", 670);
    _IDs->Remove(ID);
    _Values->Remove(Where);
  }
  void Clear() override {
    _IDs->Clear();
    _Values->Clear(0);
  }
  Integer getCount() override { return _IDs->getCount(); }
  String getIDs(Integer Index) override { return _IDs->getValues(Index); }
  Ref<T> getValuesByID(StringView ID) override {
    Integer Where = 0;
    yAssert(_IDs->Find(ID, Where), u"Source\\Collections\\Fast\\FastMap_y", 696);
    return _Values->getItems(Where);
  }
  void setValuesByID(StringView ID, const Ref<T>& Value) override {
    Integer Where = 0;
    if (_IDs->Find(ID, Where)) {
      _Values->setItems(Where, Value);
      return;
    }
    _IDs->Insert(ID);
    try {
      _Values->InsertBefore(Where, Value);
    } catch (...) {
      // Keep IDs and values in step when the value list cannot grow.
      _IDs->Remove(ID);
      throw;
    }
  }
  Ref<T> getValuesByIndex(Integer Index) override { return _Values->getItems(Index); }
  void setValuesByIndex(Integer Index, const Ref<T>& Value) override { _Values->setItems(Index, Value); }
  bool getIsMember(StringView ID) override { return _IDs->Find(ID); }
  String getText(StringView Separator) override {
    Integer Count = _IDs->getCount();
    TyArrayOfString Parts(static_cast<size_t>(Count));
    for (Integer Index = 0; Index < Count; ++Index)
      Parts[Index] = FastEntryText(_IDs->getValues(Index), FastObjectText(_Values->getItems(Index)));
    return FastCombine(Parts, Separator);
  }

 protected:
  ~CyFastObjectMap() override = default;

 private:
  Ref<IyFastStringDictionary> _IDs;
  Ref<IyFastObjectList<T>> _Values;
};
