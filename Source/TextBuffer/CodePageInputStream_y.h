// A decoding input stream that first detects the encoding of its rewindable
// source (byte-order mark or declaration, or a preset encoding), skips the
// mark and then reads through the decoder for that encoding as UTF-16LE.
#pragma once

#include "IO/ADS_y.h"
#include "Text/InputStreamDecoders_y.h"
#include "Text/Parameters_y.h"
#include "XML/EncodingDetector_y.h"

class CyCodePageInputStream : public CyObject, public virtual IyInputStream {
 public:
  CyCodePageInputStream(bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed, const Ref<IyURL>& BaseURL,
                        const Ref<IyRewindableInputStream>& RewindableInputStream,
                        const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);
  // The same, the detection's results thrown away (no preset encoding).
  CyCodePageInputStream(const Ref<IyURL>& BaseURL, const Ref<IyRewindableInputStream>& RewindableInputStream,
                        const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);
  Int64 Read(void* P, Int64 Count) override { return _InputStream->Read(P, Count); }

 private:
  Ref<IyInputStream> _InputStream;
};
