// Where the Saxon processor reports a node: its line and column and, when
// the location path ended in an attribute step, that attribute's name. The
// Java processors make these; node addresses carry them unchanged.
#pragma once

#include "System/Object_y.h"

struct IyXMLSaxonLocation : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0DFAEC09-AB01-47DD-9B34-7580AA16566C}");
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual String getAttributeName() = 0;
};
Y_REGISTER_INTERFACE(IyXMLSaxonLocation);
