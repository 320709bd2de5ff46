// A growable block whose bytes beyond what a user wrote are always zero.
// Its size is always 2^k - 1 bytes (1, 3, 7, 15, ...); it grows into a new
// zero-filled block and shrinks keeping its first bytes. A failed
// allocation ends the program as out of memory.
#pragma once

#include "System/Object_y.h"

struct IyMemoryWithZero : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1D7F4A2C-8E63-4B95-A0C7-5F2E9B3D6A18}");
  // Room for TotalCount + DeltaCount items of SizeOf bytes; answers that
  // number of items.
  virtual Int64 AllocateBlockWithZero(Int64 TotalCount, Int64 DeltaCount, Int64 SizeOf) = 0;
  // Count bytes in use; answers Count.
  virtual Int64 AllocateBytesWithZero(Int64 Count) = 0;
  virtual void* getP() = 0;
  virtual Int64 getCount() = 0;
};
Y_REGISTER_INTERFACE(IyMemoryWithZero);

class CyMemoryWithZero final : public CyObject, public virtual IyMemoryWithZero {
 public:
  // One zero byte, none in use.
  CyMemoryWithZero();
  ~CyMemoryWithZero() override;
  Int64 AllocateBlockWithZero(Int64 TotalCount, Int64 DeltaCount, Int64 SizeOf) override;
  Int64 AllocateBytesWithZero(Int64 Count) override;
  void* getP() override { return _P; }
  Int64 getCount() override { return _Count; }
  Int64 getSize() const { return _Size; }

 private:
  void* _P;
  Int64 _Count = 0;
  Int64 _Size = 1;
};
