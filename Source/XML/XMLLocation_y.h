// A text span: line and column of its start and of its end, as the line
// source and the scanner count them (columns from 1); -1 means no
// position. TyLocation is the plain record, CyLocation an immutable object
// of it for those who keep spans (footprint, validator, schema maps).
#pragma once

#include "System/Object_y.h"

struct TyLocation {
  Integer Line = -1;
  Integer Linepos = -1;
  Integer Line2 = -1;
  Integer Linepos2 = -1;
  bool operator==(const TyLocation&) const = default;
};

struct IyLocation : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4F1C9A72-0E3B-4D58-A6C1-8B2D7E5F3A90}");
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual Integer getLine2() = 0;
  virtual Integer getLinepos2() = 0;
};
Y_REGISTER_INTERFACE(IyLocation);

class CyLocation : public CyObject, public virtual IyLocation {
 public:
  CyLocation(Integer Line, Integer Linepos, Integer Line2, Integer Linepos2)
      : _Location{Line, Linepos, Line2, Linepos2} {}
  explicit CyLocation(const TyLocation& Location) : _Location(Location) {}
  Integer getLine() override { return _Location.Line; }
  Integer getLinepos() override { return _Location.Linepos; }
  Integer getLine2() override { return _Location.Line2; }
  Integer getLinepos2() override { return _Location.Linepos2; }

 private:
  const TyLocation _Location;
};
