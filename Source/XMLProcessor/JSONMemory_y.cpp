#include "XMLProcessor/JSONMemory_y.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "System/Terminator_y.h"

namespace {

constexpr Int64 ReadChunk = 1 << 20;

}  // namespace

void CyJSONMemory::Take(const Char* P, Int64 Count) {
  if (Count < 0) Count = 0;
  _Data = static_cast<Char*>(std::malloc(size_t(Count + 1) * sizeof(Char)));
  if (!_Data) CyTerminator::OutOfMemory();
  if (Count > 0) std::memcpy(_Data, P, size_t(Count) * sizeof(Char));
  _Data[Count] = 0;
  _DataCount = (Count + 1) * Int64(sizeof(Char));
}

CyJSONMemory::CyJSONMemory(StringView JSON) { Take(JSON.data(), Int64(JSON.size())); }

CyJSONMemory::CyJSONMemory(const Char* JSON, Integer Count) { Take(JSON, Count); }

CyJSONMemory::CyJSONMemory(const Ref<IyEncoding>& Encoding, const Ref<IyInputStream>& InputStream,
                           const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  // The whole stream first, so that no character is cut between two reads.
  std::vector<char> Bytes;
  for (;;) {
    const size_t Old = Bytes.size();
    Bytes.resize(Old + size_t(ReadChunk));
    const Int64 N = InputStream->Read(Bytes.data() + Old, ReadChunk);
    Bytes.resize(Old + size_t(N > 0 ? N : 0));
    if (N <= 0) break;
  }
  Ref<IyDecoder> Decoder = Encoding->CreateDecoder();
  const Int64 Room = Decoder->GetMaxCharCount(Int64(Bytes.size()));
  _Data = static_cast<Char*>(std::malloc(size_t(Room + 1) * sizeof(Char)));
  if (!_Data) CyTerminator::OutOfMemory();
  try {
    const Int64 Count = (Bytes.empty() || Room == 0)
                            ? 0
                            : Decoder->Decode(Bytes.data(), Int64(Bytes.size()), _Data, Room, ErrorHandler);
    _Data[Count] = 0;
    _DataCount = (Count + 1) * Int64(sizeof(Char));
  } catch (...) {
    std::free(_Data);
    _Data = nullptr;
    throw;
  }
}

CyJSONMemory::~CyJSONMemory() { std::free(_Data); }
