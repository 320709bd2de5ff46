// Associations: CyFastIntegerAssoc (Integer ID to Integer), CyFastStringAssoc
// (string ID to string) and CyFastObjectAssoc<K,V> (an object key of type K
// to a reference to V). The keys of an object association stand in a
// CyFastObjectDictionary<K>, ordered by the keys' own CompareToObject;
// replacing the value of a present key keeps the key object first stored.
#pragma once

#include "Collections/Fast/FastKeyedValues_y.h"

struct IyFastIntegerAssoc : virtual IyFastKeyedValues<Integer, Integer> {
  static constexpr TGUID IID = MakeGUID("{34F1F8E8-E5D9-4084-A99B-10213C8CB3EE}");
};
Y_REGISTER_INTERFACE(IyFastIntegerAssoc);

struct IyFastStringAssoc : virtual IyFastKeyedValues<String, String> {
  static constexpr TGUID IID = MakeGUID("{57466B8D-EAA0-4606-974F-370E2818F283}");
};
Y_REGISTER_INTERFACE(IyFastStringAssoc);

struct TyFastIntegerAssocForm {
  static constexpr StringView Unit = u"Source\\Collections\\Fast\\FastAssoc_y";
  static constexpr Integer RemoveLine = 480;
  static constexpr Integer GetLine = 506;
  static constexpr StringView Text = u"%d>%d";
};

struct TyFastStringAssocForm {
  static constexpr StringView Unit = u"Source\\Collections\\Fast\\FastAssoc_y";
  static constexpr Integer RemoveLine = 777;
  static constexpr Integer GetLine = 803;
  static constexpr StringView Text = u"%s>%s";
};

extern template class CyFastKeyedValues<Integer, Integer, IyFastIntegerAssoc, IyFastIntegerDictionary,
                                        CyFastIntegerDictionary, IyFastIntegerList, CyFastIntegerList,
                                        TyFastIntegerAssocForm>;
extern template class CyFastKeyedValues<String, String, IyFastStringAssoc, IyFastStringDictionary,
                                        CyFastStringDictionary, IyFastStringList, CyFastStringList,
                                        TyFastStringAssocForm>;

class CyFastIntegerAssoc final
    : public CyFastKeyedValues<Integer, Integer, IyFastIntegerAssoc, IyFastIntegerDictionary, CyFastIntegerDictionary,
                               IyFastIntegerList, CyFastIntegerList, TyFastIntegerAssocForm> {};

class CyFastStringAssoc final
    : public CyFastKeyedValues<String, String, IyFastStringAssoc, IyFastStringDictionary, CyFastStringDictionary,
                               IyFastStringList, CyFastStringList, TyFastStringAssocForm> {};

// Every instance carries the same identifier, so it is queried by type only.
template <class K, class V>
struct IyFastObjectAssoc : virtual IyFastKeyedValues<Ref<K>, Ref<V>> {
  static constexpr TGUID IID = MakeGUID("{2A0FC878-28E4-4A66-BAE2-00EE103BB631}");
};

struct TyFastObjectAssocForm {
  static constexpr StringView Unit = u"Source\\Collections\\Fast\\FastAssoc_y";
  static constexpr Integer RemoveLine = 678;
  static constexpr Integer GetLine = 704;
  // The key's getToStr, then the value's.
  static constexpr StringView Text = u"%s>%s";
};

template <class K, class V>
class CyFastObjectAssoc : public CyFastKeyedValues<Ref<K>, Ref<V>, IyFastObjectAssoc<K, V>, IyFastObjectDictionary<K>,
                                                   CyFastObjectDictionary<K>, IyFastObjectList<V>, CyFastObjectList<V>,
                                                   TyFastObjectAssocForm> {};
