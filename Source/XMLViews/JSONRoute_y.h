// A JSON route: the text naming the position of one value inside a JSON
// document, carried unchanged between the JSON expert that writes and reads
// it, the DOM node list and the synchronisation controls. The object is
// immutable and neither builds, parses nor checks the text.
#pragma once

#include "System/Object_y.h"

struct IyJSONRoute : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5F233E1B-5391-498D-93E6-E9819A4BFF64}");
  virtual String getJSONRoute() = 0;
};
Y_REGISTER_INTERFACE(IyJSONRoute);

class CyJSONRoute final : public CyObject, public virtual IyJSONRoute {
 public:
  explicit CyJSONRoute(StringView JSONRoute) : _JSONRoute(JSONRoute) {}
  String getJSONRoute() override { return _JSONRoute; }
  // The text itself (an argument of "%s", never a format).
  String getToStr() override { return _JSONRoute; }

 private:
  const String _JSONRoute;
};
