#include "XMLProcessor/JSONMemory_y.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "System/Terminator_y.h"
#include "Text/StreamWrappers_y.h"
#include "XML/InMemoryInputStream_y.h"

namespace {

constexpr Int64 ReadChunk = 1 << 20;
// The units taken at a time from a stream that hands over its text's
// units: nothing is decoded, so a small step costs little and keeps the
// pieces small.
constexpr Int64 UnitsChunk = 1 << 17;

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

namespace {

struct TyFree {
  void operator()(void* P) const noexcept { std::free(P); }
};
using TyBytes = std::unique_ptr<char, TyFree>;

// The bytes of a memory stream, read in place; nil for other streams. The
// stream is left at its end, as reading it whole would leave it.
const char* BytesInPlace(IyInputStream* Stream, Int64& Count) {
  const uint8_t* P = nullptr;
  if (auto* M = dynamic_cast<CyMemoryInputStream*>(Stream)) {
    P = M->getBytesToGo();
    Count = M->getCountToGo();
    M->Seek(M->getCount());
  } else if (auto* M2 = dynamic_cast<CyMemoryInputStream2*>(Stream)) {
    P = M2->getBytesToGo();
    Count = M2->getCountToGo();
    M2->Seek(M2->getCount());
  }
  return reinterpret_cast<const char*>(P);
}

// Reads the rest of the stream into one block: as large as the stream says
// it is (one more byte to see its end), else growing by doubling. The block
// is not zero-filled, so only the bytes read touch memory.
TyBytes ReadWhole(IyInputStream* Stream, Int64& Count) {
  Int64 Room = ReadChunk;
  if (auto* B = dynamic_cast<IyBufferedInputStream*>(Stream)) Room = std::max<Int64>(B->getCountToGo() + 1, 1);
  TyBytes Bytes(static_cast<char*>(std::malloc(size_t(Room))));
  if (!Bytes) CyTerminator::OutOfMemory();
  Count = 0;
  for (;;) {
    if (Count == Room) {
      Room *= 2;
      char* P = static_cast<char*>(std::realloc(Bytes.get(), size_t(Room)));
      if (!P) CyTerminator::OutOfMemory();
      Bytes.release();
      Bytes.reset(P);
    }
    const Int64 N = Stream->Read(Bytes.get() + Count, Room - Count);
    if (N <= 0) break;
    Count += N;
  }
  return Bytes;
}

// The length of the longest prefix of P[0 .. Count) that ends after a whole
// UTF-8 sequence: a lead byte among the last three whose sequence goes past
// the end is left for the next read.
Int64 WholeUTF8Prefix(const uint8_t* P, Int64 Count) {
  for (Int64 I = Count - 1; I >= 0 && I >= Count - 3; --I) {
    const uint8_t B = P[I];
    if (B < 0x80) return Count;
    if (B >= 0xC0) {
      const Int64 Need = B >= 0xF0 ? 4 : B >= 0xE0 ? 3 : 2;
      return I + Need > Count ? I : Count;
    }
  }
  return Count;
}

}  // namespace

void CyJSONMemory::Grow(Int64 Room) {
  Char* P = static_cast<Char*>(std::realloc(_Data, size_t(Room + 1) * sizeof(Char)));
  if (!P) CyTerminator::OutOfMemory();
  _Data = P;
  _Room = Room;
}

void CyJSONMemory::DecodeUTF8Stream(const Ref<IyDecoder>& Decoder, IyInputStream* Stream,
                                    const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  // UTF-8 gives at most one unit per byte: room for the whole stream when
  // its size is known, else growing by doubling.
  Int64 Room = ReadChunk;
  if (auto* B = dynamic_cast<IyBufferedInputStream*>(Stream)) Room = std::max<Int64>(B->getCountToGo(), 1);
  Grow(Room);
  std::unique_ptr<uint8_t[]> Chunk(new uint8_t[size_t(ReadChunk + 4)]);
  Int64 Carry = 0, Count = 0;
  for (;;) {
    const Int64 N = Stream->Read(Chunk.get() + Carry, ReadChunk);
    const Int64 Have = Carry + std::max<Int64>(N, 0);
    const Int64 Whole = N <= 0 ? Have : WholeUTF8Prefix(Chunk.get(), Have);
    if (Whole > 0) {
      if (Count + Whole > _Room) Grow(std::max(_Room * 2, Count + Whole));
      Count += Decoder->Decode(Chunk.get(), Whole, _Data + Count, _Room - Count, ErrorHandler);
    }
    Carry = Have - Whole;
    if (Carry > 0) std::memmove(Chunk.get(), Chunk.get() + Whole, size_t(Carry));
    if (N <= 0) break;
  }
  // The room the text did not take goes back.
  Grow(Count);
  _Data[Count] = 0;
  _DataCount = (Count + 1) * Int64(sizeof(Char));
}

CyJSONMemory::CyJSONMemory(const Ref<IyEncoding>& Encoding, const Ref<IyInputStream>& InputStream,
                           const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  // The whole stream first, so that no character is cut between two reads;
  // a memory stream's bytes are decoded where they are, a UTF-8 stream's
  // read by read, whole sequences at a time, without a copy of its bytes
  // (unless undecodable bytes are to be repaired, which the decoder reports
  // once for the whole text).
  Int64 ByteCount = 0;
  TyBytes Read;
  const char* Bytes = BytesInPlace(InputStream.get(), ByteCount);
  Ref<IyDecoder> Decoder = Encoding->CreateDecoder();
  try {
    if (!Bytes && Encoding->getCodePage() == CodePageUTF8 && (!ErrorHandler || !ErrorHandler->getMustRepair())) {
      DecodeUTF8Stream(Decoder, InputStream.get(), ErrorHandler);
      return;
    }
    if (!Bytes) {
      Read = ReadWhole(InputStream.get(), ByteCount);
      Bytes = Read.get();
    }
    const Int64 Room = Decoder->GetMaxCharCount(ByteCount);
    Grow(Room);
    const Int64 Count =
        (ByteCount == 0 || Room == 0) ? 0 : Decoder->Decode(Bytes, ByteCount, _Data, Room, ErrorHandler);
    _Data[Count] = 0;
    _DataCount = (Count + 1) * Int64(sizeof(Char));
  } catch (...) {
    std::free(_Data);
    _Data = nullptr;
    throw;
  }
}

CyJSONMemory::~CyJSONMemory() { std::free(_Data); }

namespace {

// A UTF-8 text decoded piece by piece (NewJSONMemoryInPieces). The bytes
// come from the stream, or from a memory stream's block in place; a stream
// that hands over its text's units (an open document's) gives them as
// they are, neither encoded nor decoded. The units not yet handed out wait
// in _Units, and the piece handed out is _Piece with its final U+0000.
class CyJSONMemoryPieces final : public CyObject, public virtual IyJSONMemory {
 public:
  CyJSONMemoryPieces(const Ref<IyDecoder>& Decoder, const Ref<IyInputStream>& Stream, const char* Bytes,
                     Int64 ByteCount, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler)
      : _Decoder(Decoder), _Stream(Stream), _Bytes(Bytes), _ByteCount(ByteCount), _ErrorHandler(ErrorHandler) {
    if (!_Bytes) _UnitsStream = Query<IyUnitsInputStream>(_Stream);
    if (_UnitsStream && !_UnitsStream->getReadsUnits()) _UnitsStream = nullptr;
    Cut();
  }
  const Char* getData() override { return _Piece.data(); }
  Int64 getDataCount() override { return Int64(_Piece.size() * sizeof(Char)); }
  const Char* getEnd() override { return _Piece.data() + (_Piece.size() - 1); }
  bool NextPiece() override {
    if (_Last) return false;
    Cut();
    return true;
  }

 private:
  // Reads and decodes about ReadChunk more bytes into _Units (whole
  // sequences; the rest waits), or takes up to UnitsChunk more units;
  // false at the end of the text.
  bool Decode() {
    if (_UnitsStream) {
      const std::u16string_view Units = _UnitsStream->NextUnits(UnitsChunk);
      _Units.insert(_Units.end(), Units.begin(), Units.end());
      return !Units.empty();
    }
    if (_Read.empty()) _Read.resize(size_t(ReadChunk + 4));
    Int64 N = 0;
    if (_Bytes) {
      N = std::min<Int64>(ReadChunk, _ByteCount - _BytesAt);
      std::memcpy(_Read.data() + _Carry, _Bytes + _BytesAt, size_t(std::max<Int64>(N, 0)));
      _BytesAt += std::max<Int64>(N, 0);
    } else {
      N = _Stream->Read(_Read.data() + _Carry, ReadChunk);
    }
    const Int64 Have = _Carry + std::max<Int64>(N, 0);
    const Int64 Whole = N <= 0 ? Have : WholeUTF8Prefix(_Read.data(), Have);
    if (Whole > 0) {
      const size_t At = _Units.size();
      _Units.resize(At + size_t(Whole));
      const Int64 Count = _Decoder->Decode(_Read.data(), Whole, _Units.data() + At, Whole, _ErrorHandler);
      _Units.resize(At + size_t(Count));
    }
    _Carry = Have - Whole;
    if (_Carry > 0) std::memmove(_Read.data(), _Read.data() + Whole, size_t(_Carry));
    return N > 0;
  }
  // The next piece: the waiting units up to their last line feed, read on
  // until one comes; all of them at the end of the bytes.
  void Cut() {
    size_t Searched = 0;
    for (;;) {
      for (size_t I = _Units.size(); I > Searched; --I)
        if (_Units[I - 1] == u'\n') return Hand(I);
      Searched = _Units.size();
      if (!Decode()) {
        _Last = true;
        return Hand(_Units.size());
      }
    }
  }
  void Hand(size_t Count) {
    _Piece.assign(_Units.begin(), _Units.begin() + std::ptrdiff_t(Count));
    _Piece.push_back(0);
    _Units.erase(_Units.begin(), _Units.begin() + std::ptrdiff_t(Count));
  }

  Ref<IyDecoder> _Decoder;
  Ref<IyInputStream> _Stream;
  Ref<IyUnitsInputStream> _UnitsStream;
  const char* _Bytes;
  Int64 _ByteCount, _BytesAt = 0;
  Ref<IyUTF8ToCharErrorHandler> _ErrorHandler;
  std::vector<uint8_t> _Read;
  Int64 _Carry = 0;
  std::vector<Char> _Units, _Piece;
  bool _Last = false;
};

}  // namespace

Ref<IyJSONMemory> NewJSONMemoryInPieces(const Ref<IyEncoding>& Encoding, const Ref<IyInputStream>& InputStream,
                                        const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  if (Encoding->getCodePage() != CodePageUTF8 || (ErrorHandler && ErrorHandler->getMustRepair()))
    return New<CyJSONMemory>(Encoding, InputStream, ErrorHandler);
  Int64 ByteCount = 0;
  const char* Bytes = BytesInPlace(InputStream.get(), ByteCount);
  return New<CyJSONMemoryPieces>(Encoding->CreateDecoder(), InputStream, Bytes, ByteCount, ErrorHandler);
}
