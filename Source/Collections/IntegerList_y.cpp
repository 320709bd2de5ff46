#include "Collections/IntegerList_y.h"

template class CyCustomNumberList<TyIntegerListTraits>;
template class CyNumberList<TyIntegerListTraits>;
