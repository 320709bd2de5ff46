// A rewindable input stream over bytes in memory that is not a memory
// stream (readers that read memory streams in place read this one through
// Read), with a hook that runs before each read with the offset reached, to
// raise there as a stopped run or a failing disk would.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "System/StreamInterfaces_y.h"

class TyBytesTestStream final : public CyObject, public virtual IyRewindableInputStream {
 public:
  explicit TyBytesTestStream(std::string Bytes, std::function<void(size_t At)> BeforeRead = {})
      : _Bytes(std::move(Bytes)), _BeforeRead(std::move(BeforeRead)) {}
  Int64 Read(void* P, Int64 Count) override {
    if (_BeforeRead) _BeforeRead(_At);
    const size_t N = std::min(_Bytes.size() - _At, size_t(std::max<Int64>(Count, 0)));
    std::memcpy(P, _Bytes.data() + _At, N);
    _At += N;
    return Int64(N);
  }
  void Rewind() override { _At = 0; }

 private:
  std::string _Bytes;
  std::function<void(size_t At)> _BeforeRead;
  size_t _At = 0;
};
