// Decoding input streams: Read delivers UTF-16LE code units as bytes,
// whatever the encoding of the source. CyInputStreamDecoder picks the stream
// for an encoding's code page; UTF-16BE and other code pages are read and
// converted whole at creation; UTF-8 is decoded as it is read through a
// buffer (1000000 or 100 bytes), following an IyUTF8ToCharErrorHandler.
// Reads ask for at least four bytes, so that a surrogate pair always fits.
// The stream that detects the source's encoding first (CyCodePageInputStream)
// lives with the text buffer, which sits above URLs.
#pragma once

#include <vector>

#include "Text/Encodings_y.h"

enum TyUTF8InputStreamDecoderSize { sLarge, sSmall };

class CyInputStreamDecoder : public CyObject, public virtual IyInputStream {
 public:
  CyInputStreamDecoder(const Ref<IyEncoding>& Encoding, const Ref<IyInputStream>& InputStream,
                       TyUTF8InputStreamDecoderSize Size, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);
  Int64 Read(void* P, Int64 Count) override { return _InputStream->Read(P, Count); }

 private:
  Ref<IyInputStream> _InputStream;
};

// UTF-16LE (and binary content) pass through unchanged.
class CyUTF16LEInputStreamDecoder : public CyObject, public virtual IyInputStream {
 public:
  explicit CyUTF16LEInputStreamDecoder(Ref<IyInputStream> InputStream) : _InputStream(std::move(InputStream)) {}
  Int64 Read(void* P, Int64 Count) override { return _InputStream->Read(P, Count); }

 private:
  Ref<IyInputStream> _InputStream;
};

// Reads the whole source and swaps the bytes of every unit.
class CyUTF16BEInputStreamDecoder : public CyObject, public virtual IyInputStream {
 public:
  explicit CyUTF16BEInputStreamDecoder(const Ref<IyInputStream>& InputStream);
  Int64 Read(void* P, Int64 Count) override { return _DecodedFIFO->Read(P, Count); }

 private:
  Ref<IyFIFO> _DecodedFIFO;
};

// Reads the whole source and decodes it with the encoding's decoder.
class CyNonUTF16InputStreamDecoder : public CyObject, public virtual IyInputStream {
 public:
  CyNonUTF16InputStreamDecoder(const Ref<IyEncoding>& Encoding, const Ref<IyInputStream>& InputStream);
  Int64 Read(void* P, Int64 Count) override { return _DecodedFIFO->Read(P, Count); }

 private:
  Ref<IyFIFO> _DecodedFIFO;
};

// Decodes as it reads. A nil handler asks the user (dbAsk) at the end when
// something was repaired. Where the decoder stops for good (an undecodable
// sequence the handler does not repair), the handler's Error decides: raise,
// quit (every later Read answers 0), or end the text there.
class CyUTF8InputStreamDecoder : public CyObject, public virtual IyInputStream {
 public:
  CyUTF8InputStreamDecoder(const Ref<IyInputStream>& InputStream, TyUTF8InputStreamDecoderSize Size,
                           const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);
  Int64 Read(void* P, Int64 Count) override;

 private:
  // Bytes at the buffer's end that begin a sequence the buffer cuts short.
  Int64 CutSequenceLength() const;
  Ref<IyUTF8ToCharErrorHandler> _ErrorHandler;
  Int64 _ErrorHandlerTotalRepairCount = 0;
  Ref<IyInputStream> _InputStream;
  std::vector<uint8_t> _P;
  Int64 _Count = 0;
  Int64 _Offset = 0;
  bool _Ready = false;
};
