#include "Text/InputStreamDecoders_y.h"

#include <cstring>

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"

CyInputStreamDecoder::CyInputStreamDecoder(const Ref<IyEncoding>& Encoding, const Ref<IyInputStream>& InputStream,
                                           TyUTF8InputStreamDecoderSize Size,
                                           const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  switch (Encoding->getCodePage()) {
    case CodePageUTF16LE:
    case CodePageBinary:
      _InputStream = New<CyUTF16LEInputStreamDecoder>(InputStream);
      break;
    case CodePageUTF16BE:
      _InputStream = New<CyUTF16BEInputStreamDecoder>(InputStream);
      break;
    case CodePageUTF8:
      _InputStream = New<CyUTF8InputStreamDecoder>(InputStream, Size, ErrorHandler);
      break;
    default:
      _InputStream = New<CyNonUTF16InputStreamDecoder>(Encoding, InputStream);
      break;
  }
}

CyUTF16BEInputStreamDecoder::CyUTF16BEInputStreamDecoder(const Ref<IyInputStream>& InputStream)
    : _DecodedFIFO(New<CyFIFO>()) {
  _DecodedFIFO->Write(InputStream);
  CyUTF16BE::SwapByteOrder(_DecodedFIFO->getReaderP(), _DecodedFIFO->getReaderCount());
}

CyNonUTF16InputStreamDecoder::CyNonUTF16InputStreamDecoder(const Ref<IyEncoding>& Encoding,
                                                           const Ref<IyInputStream>& InputStream) {
  Ref<IyFIFO> Encoded = New<CyFIFO>();
  Encoded->Write(InputStream);
  _DecodedFIFO = Encoding->CreateDecoder()->Decode(Encoded);
}

CyUTF8InputStreamDecoder::CyUTF8InputStreamDecoder(const Ref<IyInputStream>& InputStream,
                                                   TyUTF8InputStreamDecoderSize Size,
                                                   const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler)
    : _ErrorHandler(ErrorHandler), _InputStream(InputStream) {
  if (!_ErrorHandler) _ErrorHandler = New<CyUTF8ToCharErrorHandler>(dbAsk);
  switch (Size) {
    case sLarge:
      _P.resize(1000000);
      break;
    case sSmall:
      _P.resize(100);
      break;
    default:
      throw CyShouldNeverHappenException();
  }
  const Int64 N = _InputStream->Read(_P.data(), static_cast<Int64>(_P.size()));
  _Count = N > 0 ? N : 0;
}

Int64 CyUTF8InputStreamDecoder::CutSequenceLength() const {
  // Back over at most three continuation bytes to the lead byte of the last
  // sequence; it is cut when it needs more bytes than the buffer holds.
  for (Int64 K = 1; K <= 3 && K <= _Count; ++K) {
    const uint8_t B = _P[static_cast<size_t>(_Count - K)];
    if ((B & 0xC0) == 0x80) continue;
    const Int64 Length = B >= 0xF0 ? 4 : B >= 0xE0 ? 3 : B >= 0xC0 ? 2 : 1;
    return Length > K ? K : 0;
  }
  return 0;
}

Int64 CyUTF8InputStreamDecoder::Read(void* P, Int64 Count) {
  Char* const Dst = static_cast<Char*>(P);
  const Int64 Room = Count / 2;
  if (Room <= 0) return 0;
  Int64 Used = 0, Units = 0, Repairs = 0;
  // Fast pass over what is buffered, without repair.
  DecodeUTF8Block(_P.data() + _Offset, _Count - _Offset, Used, Dst, Room, Units);
  if (Units > 0) {
    _Offset += Used;
    return 2 * Units;
  }
  // Move the undecoded rest to the front and refill until the source ends.
  std::memmove(_P.data(), _P.data() + _Offset, static_cast<size_t>(_Count - _Offset));
  _Count -= _Offset;
  _Offset = 0;
  while (_Count < static_cast<Int64>(_P.size())) {
    const Int64 N = _InputStream->Read(_P.data() + _Count, static_cast<Int64>(_P.size()) - _Count);
    if (N <= 0) break;
    _Count += N;
  }
  if (_Count == 0) {
    if (!_Ready) {
      _Ready = true;
      _ErrorHandler->Ready(_ErrorHandlerTotalRepairCount);
    }
    return 0;
  }
  // While the source may go on (the buffer is full), a sequence cut by the
  // buffer's end is held back for the next read instead of being repaired.
  const Int64 Decodable = _Count < static_cast<Int64>(_P.size()) ? _Count : _Count - CutSequenceLength();
  DecodeUTF8Block(_P.data(), Decodable, Used, Dst, Room, Units, _ErrorHandler->getMustRepair(), Repairs);
  _ErrorHandlerTotalRepairCount += Repairs;
  if (Units == 0) {
    bool Quit = false;
    _ErrorHandler->Error(Quit);
    if (Quit) {
      _InputStream = New<CyInputStreamNIL>();
      _Count = 0;
      _Offset = 0;
    }
    return 0;
  }
  _Offset = Used;
  return 2 * Units;
}
