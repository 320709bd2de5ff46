// The shape shared by the typed maps and associations (CyFastIntegerMap,
// CyFastIntegerAssoc, CyFastStringAssoc): a dictionary of IDs and a list of
// values at the same indexes, IDs unique and ascending.
#pragma once

#include "Collections/Fast/FastDictionary_y.h"

template <class K, class V>
struct IyFastValueMap : virtual IyObject {
  using TyKeyArg = typename TyFastValueArg<K>::Type;
  using TyValueArg = typename TyFastValueArg<V>::Type;

  // True and Where the entry's index; false and Where the insertion point.
  virtual bool Find(TyKeyArg ID, Integer& Where) = 0;
  virtual bool Find(TyKeyArg ID) = 0;
  // The ID must be present: an absent one fails an assertion and changes
  // nothing.
  virtual void Remove(TyKeyArg ID) = 0;
  virtual void Clear() = 0;
  virtual Integer getCount() = 0;
  virtual K getIDs(Integer Index) = 0;
  // The ID must be present: an absent one fails an assertion.
  virtual V getValuesByID(TyKeyArg ID) = 0;
  // Replaces the value of a present ID; adds the entry otherwise.
  virtual void setValuesByID(TyKeyArg ID, TyValueArg Value) = 0;
  virtual V getValuesByIndex(Integer Index) = 0;
  virtual void setValuesByIndex(Integer Index, TyValueArg Value) = 0;
  virtual bool getIsMember(TyKeyArg ID) = 0;
  // Each entry as ID, ">" and value, followed by Separator, the last one
  // included.
  virtual String getText(StringView Separator) = 0;
};

// The one implementation over the ID dictionary KD (class KDC) and the value
// list VL (class VLC); I is the container's interface. Compiled in
// FastMap_y.cpp and FastAssoc_y.cpp for their classes. Its getToStr is the
// root's: a map is printed with getText.
template <class K, class V, class I, class KD, class KDC, class VL, class VLC>
class CyFastValueMap : public CyObject, public virtual I {
 public:
  using TyKeyArg = typename TyFastValueArg<K>::Type;
  using TyValueArg = typename TyFastValueArg<V>::Type;

  CyFastValueMap();

  bool Find(TyKeyArg ID, Integer& Where) override;
  bool Find(TyKeyArg ID) override;
  void Remove(TyKeyArg ID) override;
  void Clear() override;
  Integer getCount() override;
  K getIDs(Integer Index) override;
  V getValuesByID(TyKeyArg ID) override;
  void setValuesByID(TyKeyArg ID, TyValueArg Value) override;
  V getValuesByIndex(Integer Index) override;
  void setValuesByIndex(Integer Index, TyValueArg Value) override;
  bool getIsMember(TyKeyArg ID) override;
  String getText(StringView Separator) override;

 protected:
  ~CyFastValueMap() override;

  Ref<KD> _IDs;
  Ref<VL> _Values;
};
