#include "Collections/Fast/FastAssoc_y.h"

#include "Collections/Fast/FastValueMapImpl_y.h"

template <>
struct TyFastValueMapForm<IyFastIntegerAssoc> {
  static constexpr StringView Unit = u"Source\\Collections\\Fast\\FastAssoc_y";
  static constexpr Integer RemoveLine = 480;
  static constexpr Integer GetLine = 506;
  static constexpr StringView Text = u"%d>%d";
};

template <>
struct TyFastValueMapForm<IyFastStringAssoc> {
  static constexpr StringView Unit = u"Source\\Collections\\Fast\\FastAssoc_y";
  static constexpr Integer RemoveLine = 777;
  static constexpr Integer GetLine = 803;
  static constexpr StringView Text = u"%s>%s";
};

template class CyFastValueMap<Integer, Integer, IyFastIntegerAssoc, IyFastIntegerDictionary, CyFastIntegerDictionary,
                              IyFastIntegerList, CyFastIntegerList>;
template class CyFastValueMap<String, String, IyFastStringAssoc, IyFastStringDictionary, CyFastStringDictionary,
                              IyFastStringList, CyFastStringList>;
