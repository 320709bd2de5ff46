#include "Collections/Fast/FastMap_y.h"

#include "Collections/Fast/FastValueMapImpl_y.h"

template <>
struct TyFastValueMapForm<IyFastIntegerMap> {
  static constexpr StringView Unit = u"Source\\Collections\\Fast\\FastMap_y";
  static constexpr Integer RemoveLine = 476;
  static constexpr Integer GetLine = 502;
  // The ID unchanged, the value in decimal.
  static constexpr StringView Text = u"%s>%d";
};

template class CyFastValueMap<String, Integer, IyFastIntegerMap, IyFastStringDictionary, CyFastStringDictionary,
                              IyFastIntegerList, CyFastIntegerList>;
