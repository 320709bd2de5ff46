// The byte stream interfaces that every layer reads and writes through.
//
// Read(P, Count) copies at most Count bytes to P and answers how many; 0 only
// at the end of the stream (a short read is not the end). Write(P, Count)
// stores all Count bytes or raises. Positions and counts are signed 64-bit
// byte counts. Streams are used by one thread at a time.
#pragma once

#include "System/Object_y.h"

struct IyInputStream : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C6CDB4E-4BEF-4D67-9217-D1FF122D729E}");
  virtual Int64 Read(void* P, Int64 Count) = 0;
};
Y_REGISTER_INTERFACE(IyInputStream);

struct IyOutputStream : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{244FDF79-A4D4-4F4A-9F2E-C653051B8394}");
  virtual void Write(const void* P, Int64 Count) = 0;
};
Y_REGISTER_INTERFACE(IyOutputStream);

// An input stream of known size: Seek clamps into 0 .. getCount and answers
// the new position.
struct IyBufferedInputStream : virtual IyInputStream {
  static constexpr TGUID IID = MakeGUID("{0A1A30F5-0023-4ACC-AA4C-2E79163C4904}");
  virtual Int64 Seek(Int64 Where) = 0;
  virtual Int64 getCount() = 0;
  virtual Int64 getCountToGo() = 0;
  virtual Int64 getWhere() = 0;
};
Y_REGISTER_INTERFACE(IyBufferedInputStream);

// An output stream that holds what was written: Seek cuts it to Where
// clamped into 0 .. getCount and answers the new count; writing continues at
// the end.
struct IyBufferedOutputStream : virtual IyOutputStream {
  static constexpr TGUID IID = MakeGUID("{A66D70E5-64E9-48B8-A21E-FD78D030BC64}");
  virtual Int64 Seek(Int64 Where) = 0;
  virtual Int64 getCount() = 0;
};
Y_REGISTER_INTERFACE(IyBufferedOutputStream);

// An input stream whose next Read can start at the first byte again.
struct IyRewindableInputStream : virtual IyInputStream {
  static constexpr TGUID IID = MakeGUID("{C1701DDB-F4BE-41E1-BB9F-F3122704F655}");
  virtual void Rewind() = 0;
};
Y_REGISTER_INTERFACE(IyRewindableInputStream);
