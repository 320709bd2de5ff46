// String-keyed maps: CyFastIntegerMap (string ID to Integer) and
// CyFastObjectMap<T> (string ID to a reference to T). The IDs stand in a
// CyFastStringDictionary: ordinal, case-sensitive and unique, so IDs that
// differ only in case are two entries.
#pragma once

#include "Collections/Fast/FastKeyedValues_y.h"

struct IyFastIntegerMap : virtual IyFastKeyedValues<String, Integer> {
  static constexpr TGUID IID = MakeGUID("{CC7E0ED0-877C-444F-B993-FD68C6D57691}");
};
Y_REGISTER_INTERFACE(IyFastIntegerMap);

struct TyFastIntegerMapForm {
  static constexpr StringView Unit = u"Source\\Collections\\Fast\\FastMap_y";
  static constexpr Integer RemoveLine = 476;
  static constexpr Integer GetLine = 502;
  // The ID unchanged, the value in decimal.
  static constexpr StringView Text = u"%s>%d";
};

extern template class CyFastKeyedValues<String, Integer, IyFastIntegerMap, IyFastStringDictionary,
                                        CyFastStringDictionary, IyFastIntegerList, CyFastIntegerList,
                                        TyFastIntegerMapForm>;

class CyFastIntegerMap final
    : public CyFastKeyedValues<String, Integer, IyFastIntegerMap, IyFastStringDictionary, CyFastStringDictionary,
                               IyFastIntegerList, CyFastIntegerList, TyFastIntegerMapForm> {};

// Every instance carries the same identifier, so it is queried by type only.
template <class T>
struct IyFastObjectMap : virtual IyFastKeyedValues<String, Ref<T>> {
  static constexpr TGUID IID = MakeGUID("{EB2034DE-4417-485F-BD0B-9CE22198E884}");
};

struct TyFastObjectMapForm {
  static constexpr StringView Unit = u"Source\\Collections\\Fast\\FastMap_y";
  static constexpr Integer RemoveLine = 670;
  static constexpr Integer GetLine = 696;
  // The ID, then the value's getToStr.
  static constexpr StringView Text = u"%s>%s";
};

template <class T>
class CyFastObjectMap
    : public CyFastKeyedValues<String, Ref<T>, IyFastObjectMap<T>, IyFastStringDictionary, CyFastStringDictionary,
                               IyFastObjectList<T>, CyFastObjectList<T>, TyFastObjectMapForm> {};
