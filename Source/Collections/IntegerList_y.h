// The observable integer list: a table of signed 32-bit integers with a
// change event, kept as boxed integers in a multi-column object list.
#pragma once

#include "Collections/NumberList_y.h"

struct IyIntegerContainer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5A7C9E1B-2D4F-4068-8A9B-C0D1E2F3A4B5}");
};
Y_REGISTER_INTERFACE(IyIntegerContainer);

class CyIntegerContainer : public CyObject, public virtual IyIntegerContainer {
 protected:
  ~CyIntegerContainer() override = default;
};

struct IyIntegerList;
using TyIntegerListChangeEvent = TyChangeEvent;

struct TyIntegerListTraits {
  using Value = Integer;
  using Box = IyInteger;
  using BoxClass = CyInteger;
  using Container = IyIntegerContainer;
  using ContainerClass = CyIntegerContainer;
  using List = IyIntegerList;
  static constexpr StringView Unit = u"Source\\Collections\\IntegerList_y";
  static String ToStr(Integer V) { return yInteger::ToStr(V); }
  static Integer FromStr(StringView S) { return yString::ToInteger(S); }
  static bool IsSameAs(Integer V1, Integer V2) { return yInteger::IsSameAs(V1, V2); }
};

struct IyIntegerList : virtual IyNumberList<TyIntegerListTraits> {
  static constexpr TGUID IID = MakeGUID("{9E1F3A5C-7B2D-4E6F-8091-A2B3C4D5E6F7}");
};
Y_REGISTER_INTERFACE(IyIntegerList);

using CyCustomIntegerList = CyCustomNumberList<TyIntegerListTraits>;
using CyIntegerList = CyNumberList<TyIntegerListTraits>;

extern template class CyCustomNumberList<TyIntegerListTraits>;
extern template class CyNumberList<TyIntegerListTraits>;
