/*
 * Compiles the integer and string associations once, matching the header's extern template
 * declarations, which keep including files from instantiating them again.
 */
#include "Collections/Fast/FastAssoc_y.h"

template class CyFastKeyedValues<Integer, Integer, IyFastIntegerAssoc, IyFastIntegerDictionary, CyFastIntegerDictionary,
                                 IyFastIntegerList, CyFastIntegerList, TyFastIntegerAssocForm>;
template class CyFastKeyedValues<String, String, IyFastStringAssoc, IyFastStringDictionary, CyFastStringDictionary,
                                 IyFastStringList, CyFastStringList, TyFastStringAssocForm>;
