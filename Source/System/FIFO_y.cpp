#include "System/FIFO_y.h"

#include <algorithm>

#include "System/MemoryRoutines_y.h"

CyFIFO::CyFIFO() : _Memory(New<CyMemory>()) {}

void CyFIFO::ClaimForWriter(Int64 Count) { _Count = _Memory->AllocateBytes(_Writer + Count); }

void CyFIFO::Read(const Ref<IyOutputStream>& OutputStream) {
  Ref<IyOutputStream> Stream = OutputStream;
  Int64 Count = getReaderCount();
  Stream->Write(getReaderP(), Count);
  SkipReader(Count);
}

Int64 CyFIFO::Read(void* P, Int64 Count) {
  Int64 N = std::min(Count, getReaderCount());
  if (N <= 0) return 0;
  MoveBytes(getReaderP(), P, N);
  SkipReader(N);
  return N;
}

void CyFIFO::Write(const Ref<IyBufferedInputStream>& BufferedInputStream) {
  Ref<IyBufferedInputStream> Stream = BufferedInputStream;
  // The whole length, not what is left: the part read before stays claimed.
  ClaimForWriter(Stream->getCount());
  for (;;) {
    // Never ask for more than the room, whatever the stream claims is left.
    Int64 Want = std::min(Stream->getCountToGo(), getWriterCount());
    Int64 Got = Want > 0 ? Stream->Read(getWriterP(), Want) : 0;
    if (Got <= 0) break;
    SkipWriter(Got);
  }
}

void CyFIFO::Write(const Ref<IyInputStream>& InputStream) {
  Ref<IyInputStream> Stream = InputStream;
  for (;;) {
    ClaimForWriter(InputStreamStep);
    Int64 Got = Stream->Read(getWriterP(), InputStreamStep);
    if (Got <= 0) break;
    SkipWriter(Got);
  }
  _Count = _Memory->AllocateBytes(_Writer);
}

void CyFIFO::Write(const void* P, Int64 Count) {
  // Bytes of this FIFO's own block (appending what was read, again) are
  // found again by their offset, since the claim may move the block.
  const uint8_t* Source = static_cast<const uint8_t*>(P);
  const uint8_t* Start = Block();
  const bool Own = Start && Source >= Start && Source < Start + _Count;
  const Int64 Offset = Own ? Source - Start : 0;
  ClaimForWriter(Count);
  MoveBytes(Own ? Block() + Offset : Source, getWriterP(), Count);
  SkipWriter(Count);
}

void CyFIFO::Write(uint8_t B) {
  ClaimForWriter(1);
  *getWriterP() = B;
  SkipWriter(1);
}
