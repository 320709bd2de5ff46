// The common marker of the multi-column containers: the object list and the
// sorted table. Every instance of the generic interface carries the same
// identifier, so it is queried by type only.
#pragma once

#include "System/Object_y.h"

template <class T>
struct IyObjectContainer18 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{DEC13E3F-A6C7-472F-ADCC-64414A79AEC7}");
};

template <class T>
class CyObjectContainer18 : public CyObject {
 protected:
  ~CyObjectContainer18() override = default;
};
