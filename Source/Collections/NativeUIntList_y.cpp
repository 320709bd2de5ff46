#include "Collections/NativeUIntList_y.h"

template class CyCustomNumberList<TyNativeUIntListTraits>;
template class CyNumberList<TyNativeUIntListTraits>;
