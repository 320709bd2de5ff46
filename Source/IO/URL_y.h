// The URL object: every document, folder and schema is named by one.
//
// Only the interface's identity is declared so far; its text form is the
// canonical escaped URL text (getToStr of IyObject).
#pragma once

#include "System/Object_y.h"

struct IyURL : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{BB7CFEED-525D-434E-8307-033F832F65C5}");
};
Y_REGISTER_INTERFACE(IyURL);
