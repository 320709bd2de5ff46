/*
 * Each constructor settles the encoding first and builds the decoder second. The order matters:
 * the decoder needs the chosen encoding, and detection reads from the same source the decoder then
 * continues on.
 */
#include "TextBuffer/CodePageInputStream_y.h"

#include "TextBuffer/PresetEncoding_y.h"

CyCodePageInputStream::CyCodePageInputStream(bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed,
                                             const Ref<IyURL>& BaseURL,
                                             const Ref<IyRewindableInputStream>& RewindableInputStream,
                                             const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  // A non-null Encoding with EncodingFixed set is kept; otherwise the detector receives all three
  // references.
  DetectOrKeepEncoding(BaseURL, RewindableInputStream, BOM, Encoding, EncodingFixed);
  _InputStream = New<CyInputStreamDecoder>(Encoding, RewindableInputStream, sLarge, ErrorHandler);
}

CyCodePageInputStream::CyCodePageInputStream(const Ref<IyURL>& BaseURL,
                                             const Ref<IyRewindableInputStream>& RewindableInputStream,
                                             const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  // False and a null encoding force the detector path.
  bool BOM = false, EncodingFixed = false;
  Ref<IyEncoding> Encoding;
  DetectOrKeepEncoding(BaseURL, RewindableInputStream, BOM, Encoding, EncodingFixed);
  _InputStream = New<CyInputStreamDecoder>(Encoding, RewindableInputStream, sLarge, ErrorHandler);
}
