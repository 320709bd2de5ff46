// A JSON memory block that belongs to its caller: nothing is copied or
// freed. The text must be followed by U+0000 and stay unchanged while a
// scanner reads it (the JSON line colouring wraps one editor line this way).
#pragma once

#include "XMLProcessor/JSONMemory_y.h"

class CyJSONMemoryEx : public CyObject, public virtual IyJSONMemory {
 public:
  CyJSONMemoryEx(const Char* Data, Integer DataCount) : _Data(Data), _DataCount(DataCount) {}
  const Char* getData() override { return _Data; }
  Int64 getDataCount() override { return _DataCount; }
  const Char* getEnd() override { return _Data + _DataCount; }
  bool NextPiece() override { return false; }

 private:
  const Char* _Data;
  Int64 _DataCount;
};
