/*
 * Allocates byte blocks with a spare pad behind the count and fills them through a builder's
 * cursor, from memory or from a stream. Each builder write moves the cursor by the bytes it
 * stored, so writes follow one another without gaps.
 */
#include "System/Data_y.h"

#include <atomic>

#include "System/MemoryRoutines_y.h"

namespace {
std::atomic<TyEncodingMaxFunction> EncodingMaxFunction{nullptr};

// UTF-8 writes one UTF-16 code unit in at most 3 bytes (a surrogate pair,
// two code units, in 4).
constexpr Int64 BuiltInEncodingMax = 3;
}  // namespace

TyEncodingMaxFunction SetEncodingMaxFunction(TyEncodingMaxFunction Function) noexcept {
  return EncodingMaxFunction.exchange(Function);
}

Int64 EncodingMaxBytesPerChar() {
  TyEncodingMaxFunction F = EncodingMaxFunction.load();
  return F ? F() : BuiltInEncodingMax;
}

Int64 DataPad() {
  // The static keeps one value for the whole run, because allocation and Trim must agree on the
  // pad: a larger value in Trim would zero bytes outside the block. With the built-in 3 it is 24.
  static const Int64 Pad = 8 * EncodingMaxBytesPerChar();
  return Pad;
}

CyData::CyData(Int64 Count)
    : _MemoryFixed(New<CyMemoryFixed>(Count + DataPad())),
      _P(static_cast<uint8_t*>(_MemoryFixed->getP())),
      _Count(Count) {}

void CyData::Trim(Int64 Count) {
  _Count = Count;
  FillBytes(_P + Count, DataPad(), 0);
}

CyDataBuilder::CyDataBuilder(Ref<IyData> Data, const void* NLP, Int64 NLCount)
    : _Data(std::move(Data)), _NLP(NLP), _NLCount(NLCount) {}

void CyDataBuilder::Write(const void* P, Int64 Count) {
  MoveBytes(P, getBuilderP(), Count);
  Skip(Count);
}

void CyDataBuilder::WriteLine(const void* P, Int64 Count) {
  Write(P, Count);
  Write(_NLP, _NLCount);
}

void CyDataBuilder::Write(const Ref<IyInputStream>& InputStream) {
  Ref<IyInputStream> Stream = InputStream;
  for (;;) {
    Int64 Got = Stream->Read(getBuilderP(), getBuilderCount());
    if (Got <= 0) break;
    Skip(Got);
  }
}
