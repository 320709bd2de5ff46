#include "Collections/Fast/FastMap_y.h"

template class CyFastKeyedValues<String, Integer, IyFastIntegerMap, IyFastStringDictionary, CyFastStringDictionary,
                                 IyFastIntegerList, CyFastIntegerList, TyFastIntegerMapForm>;
