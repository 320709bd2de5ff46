// The observable native integer list: a table of unsigned 64-bit integers
// with a change event, kept as boxed native integers in a multi-column
// object list.
#pragma once

#include "Collections/NumberList_y.h"

struct IyNativeUIntContainer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C4D6E8F0-1A3B-4C5D-9E7F-8A9B0C1D2E3F}");
};
Y_REGISTER_INTERFACE(IyNativeUIntContainer);

class CyNativeUIntContainer : public CyObject, public virtual IyNativeUIntContainer {
 protected:
  ~CyNativeUIntContainer() override = default;
};

struct IyNativeUIntList;
using TyNativeUIntListChangeEvent = TyChangeEvent;

struct TyNativeUIntListTraits {
  using Value = NativeUInt;
  using Box = IyNativeUInt;
  using BoxClass = CyNativeUInt;
  using Container = IyNativeUIntContainer;
  using ContainerClass = CyNativeUIntContainer;
  using List = IyNativeUIntList;
  static constexpr StringView Unit = u"Source\\Collections\\NativeUIntList_y";
  static String ToStr(NativeUInt V) { return yNativeUInt::ToStr(V); }
  static NativeUInt FromStr(StringView S) { return yString::ToNativeUInt(S); }
  static bool IsSameAs(NativeUInt V1, NativeUInt V2) { return yNativeUInt::IsSameAs(V1, V2); }
};

struct IyNativeUIntList : virtual IyNumberList<TyNativeUIntListTraits> {
  static constexpr TGUID IID = MakeGUID("{2B4D6F81-3C5E-4A7B-9D0F-1E2A3B4C5D6E}");
};
Y_REGISTER_INTERFACE(IyNativeUIntList);

using CyCustomNativeUIntList = CyCustomNumberList<TyNativeUIntListTraits>;
using CyNativeUIntList = CyNumberList<TyNativeUIntListTraits>;

extern template class CyCustomNumberList<TyNativeUIntListTraits>;
extern template class CyNumberList<TyNativeUIntListTraits>;
