/*
 * Both overloads hand over to the detector unless a preset encoding is fixed, and otherwise
 * compare the first bytes with that encoding's mark alone. They differ in how they get back behind
 * the mark: one seeks, the other rewinds and reads.
 */
#include "TextBuffer/PresetEncoding_y.h"

namespace {

// The length of the mark of Encoding that starts Head, or 0.
Int64 OwnMarkLength(const uint8_t* Head, Int64 Count, const Ref<IyEncoding>& Encoding) {
  switch (Encoding->getCodePage()) {
    case 65001:
      // Count is tested first because bytes of Head past it were never filled.
      return Count >= 3 && Head[0] == 0xEF && Head[1] == 0xBB && Head[2] == 0xBF ? 3 : 0;
    case 1200:
      return Count >= 2 && Head[0] == 0xFF && Head[1] == 0xFE ? 2 : 0;
    case 1201:
      return Count >= 2 && Head[0] == 0xFE && Head[1] == 0xFF ? 2 : 0;
    default:
      return 0;
  }
}

// Read may deliver fewer bytes than asked, so it repeats; a result below 3 means the stream ended.
Int64 ReadHead(IyInputStream& Stream, uint8_t* Head) {
  Int64 Count = 0;
  while (Count < 3) {
    const Int64 N = Stream.Read(Head + Count, 3 - Count);
    if (N <= 0) break;
    Count += N;
  }
  return Count;
}

}  // namespace

void DetectOrKeepEncoding(const Ref<IyURL>& BaseURL, const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                          Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  if (!(EncodingFixed && Encoding)) {
    CyEncodingDetector::DetectEncodingAndSkipBOM(BaseURL, Stream, BOM, Encoding, EncodingFixed);
    return;
  }
  const Int64 Start = Stream->getWhere();
  uint8_t Head[3];
  const Int64 Skip = OwnMarkLength(Head, ReadHead(*Stream, Head), Encoding);
  BOM = Skip > 0;
  // With Start 10, a two-byte mark gives 12; without one, the bytes read return as text.
  Stream->Seek(Start + Skip);
}

void DetectOrKeepEncoding(const Ref<IyURL>& BaseURL, const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                          Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  if (!(EncodingFixed && Encoding)) {
    CyEncodingDetector::DetectEncodingAndSkipBOM(BaseURL, Stream, BOM, Encoding, EncodingFixed);
    return;
  }
  uint8_t Head[3];
  const Int64 Skip = OwnMarkLength(Head, ReadHead(*Stream, Head), Encoding);
  BOM = Skip > 0;
  Stream->Rewind();
  for (Int64 Done = 0; Done < Skip;) {
    // Skip is at most 3, so Head has room.
    const Int64 N = Stream->Read(Head, Skip - Done);
    if (N <= 0) break;
    Done += N;
  }
}
