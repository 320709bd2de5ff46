#include "XMLProcessor/MemoryWithZero_y.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "System/Terminator_y.h"

CyMemoryWithZero::CyMemoryWithZero() : _P(std::calloc(1, 1)) {
  if (!_P) CyTerminator::OutOfMemory();
}

CyMemoryWithZero::~CyMemoryWithZero() { std::free(_P); }

Int64 CyMemoryWithZero::AllocateBytesWithZero(Int64 Count) {
  _Count = Count;
  Int64 NewSize = 1;
  while (NewSize < Count) NewSize = NewSize * 2 + 1;
  if (NewSize > _Size) {
    void* P = std::calloc(size_t(NewSize), 1);
    if (!P) CyTerminator::OutOfMemory();
    std::memcpy(P, _P, size_t(_Size));
    std::free(_P);
    _P = P;
  } else if (NewSize < _Size) {
    void* P = std::realloc(_P, size_t(NewSize));
    if (!P) CyTerminator::OutOfMemory();
    _P = P;
  }
  _Size = NewSize;
  return Count;
}

Int64 CyMemoryWithZero::AllocateBlockWithZero(Int64 TotalCount, Int64 DeltaCount, Int64 SizeOf) {
  if (DeltaCount > 0 && TotalCount + DeltaCount >= std::numeric_limits<Int64>::max() / SizeOf)
    CyTerminator::OutOfMemory();
  AllocateBytesWithZero(SizeOf * (TotalCount + DeltaCount));
  return TotalCount + DeltaCount;
}
