#include "System/Memory_y.h"

#include <cstdlib>
#include <new>

#include "System/Terminator_y.h"

Int64 CyMemory::CapacityFor(Int64 Count) noexcept {
  if (Count == 0) return 0;
  // Fill every bit below the highest set bit of Count - 1, then add 1.
  Int64 N = Count - 1;
  N |= N >> 1;
  N |= N >> 2;
  N |= N >> 4;
  N |= N >> 8;
  N |= N >> 16;
  N |= N >> 32;
  return N + 1;
}

Int64 CyMemory::AllocateBytes(Int64 NewByteCount) {
  // Outside this range the capacity rule overflows and would leave a byte
  // count larger than the block.
  if (NewByteCount < 0 || NewByteCount > MaxByteCount) throw std::bad_array_new_length();
  Int64 NewSize = CapacityFor(NewByteCount);
  if (NewSize != _ByteSize) {
    if (NewSize == 0) {
      std::free(_P);
      _P = nullptr;
    } else {
      void* P = std::realloc(_P, static_cast<size_t>(NewSize));
      if (!P) throw std::bad_alloc();
      _P = P;
    }
    _ByteSize = NewSize;
  }
  _ByteCount = NewByteCount;
  return _ByteCount;
}

CyMemory::~CyMemory() { std::free(_P); }

CyMemoryFixed::CyMemoryFixed(Int64 Count) : _Count(Count) {
  if (Count < 0) throw std::bad_array_new_length();
  // At least one byte, so that a block of 0 bytes has an address too and a
  // nil answer always means failure.
  _P = std::malloc(Count > 0 ? static_cast<size_t>(Count) : 1);
  if (!_P) CyTerminator::OutOfMemory();
}

CyMemoryFixed::~CyMemoryFixed() { std::free(_P); }
