/*
 * Finds out a document's encoding from a byte order mark in its first three bytes and leaves the
 * stream just behind that mark. Both overloads read the head, let one function decide and then
 * reposition: a buffered stream by seeking from where it stood, a rewindable one by starting over
 * and reading the mark away.
 */
#include "Text/Buffer/TextListStandIns_y.h"

#include "System/Exceptions_y.h"

String CyADSStore::getNames(Integer) {
  RaiseAssertion(u"Source\\Text\\ADS_y", 1);
}

namespace {

// The encoding whose mark starts Bytes[0 .. Count), and the mark's length.
Ref<IyEncoding> EncodingOfMark(const uint8_t* Bytes, Int64 Count, Int64& MarkLength) {
  MarkLength = 0;
  if (Count >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF) {
    MarkLength = 3;
    return UTF8Encoding();
  }
  if (Count >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE) {
    MarkLength = 2;
    return UTF16LEEncoding();
  }
  if (Count >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF) {
    MarkLength = 2;
    return UTF16BEEncoding();
  }
  return nullptr;
}

// Decides from the first bytes; answers how many of them to skip.
Int64 Decide(const uint8_t* Head, Int64 HeadCount, bool& BOM, Ref<IyEncoding>& Encoding, bool EncodingFixed) {
  Int64 MarkLength;
  Ref<IyEncoding> Marked = EncodingOfMark(Head, HeadCount, MarkLength);
  // A fixed encoding wins over the mark: with UTF-8 fixed and a head of FF FE, BOM is false and
  // nothing is skipped, so those bytes stay content.
  if (EncodingFixed && Encoding) {
    BOM = Marked && Marked->getCodePage() == Encoding->getCodePage();
    return BOM ? MarkLength : 0;
  }
  BOM = Marked != nullptr;
  if (Marked) {
    Encoding = Marked;
    return MarkLength;
  }
  if (!Encoding) Encoding = UTF8Encoding();
  return 0;
}

Int64 ReadHead(IyInputStream* Stream, uint8_t* Head) {
  Int64 Count = 0;
  // A stream may give fewer bytes than asked for, so reading goes on until three are there or the
  // input ends.
  while (Count < 3) {
    const Int64 N = Stream->Read(Head + Count, 3 - Count);
    if (N <= 0) break;
    Count += N;
  }
  return Count;
}

}  // namespace

void CyEncodingDetector::DetectEncodingAndSkipBOM(const Ref<IyURL>&, const Ref<IyBufferedInputStream>& Stream,
                                                  bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  const Int64 Start = Stream->getWhere();
  uint8_t Head[3];
  const Int64 HeadCount = ReadHead(Stream.get(), Head);
  // Three bytes may be read for a mark of two: from Start 0, FF FE 41 puts the stream back to 2.
  Stream->Seek(Start + Decide(Head, HeadCount, BOM, Encoding, EncodingFixed));
}

void CyEncodingDetector::DetectEncodingAndSkipBOM(const Ref<IyURL>&, const Ref<IyRewindableInputStream>& Stream,
                                                  bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  uint8_t Head[3];
  const Int64 HeadCount = ReadHead(Stream.get(), Head);
  const Int64 Skip = Decide(Head, HeadCount, BOM, Encoding, EncodingFixed);
  Stream->Rewind();
  Int64 Done = 0;
  while (Done < Skip) {
    // Head is free to serve as scratch room here, as Skip is at most 3.
    const Int64 N = Stream->Read(Head, Skip - Done);
    if (N <= 0) break;
    Done += N;
  }
}
