/*
 * Moves bytes between blobs, FIFOs and streams. Both FIFO views read through one helper, which
 * copies the unread bytes at the view's own position and leaves the FIFO as it is. The memory blob
 * gathers its bytes by Append, from an input stream or from its output stream, and hands the value
 * to new memory streams.
 */
#include "Text/Blob_y.h"

#include <algorithm>
#include <cstring>

namespace {
// Copies up to Count of the FIFO's unread bytes from Where on.
Int64 ReadFIFO(const Ref<IyFIFO>& FIFO, Int64& Where, void* P, Int64 Count) {
  // With 10 unread bytes, Where 8 and Count 5, N is 2. A FIFO drained by another reader can leave
  // Where past the end; N is then negative and the read gives 0.
  Int64 N = std::min(Count, FIFO->getReaderCount() - Where);
  if (N <= 0) return 0;
  std::memcpy(P, FIFO->getReaderP() + Where, static_cast<size_t>(N));
  Where += N;
  return N;
}

class CyBlobByMemoryOutputStream : public CyOutputStream {
 public:
  explicit CyBlobByMemoryOutputStream(const Ref<CyBlobByMemory>& Blob) : _Blob(Blob) {}
  void Write(const void* P, Int64 Count) override {
    if (Count > 0) _Blob->Append(P, Count);
  }

 private:
  Ref<CyBlobByMemory> _Blob;
};
}  // namespace

Int64 CyFIFOBufferedInputStream::Read(void* P, Int64 Count) { return ReadFIFO(_FIFO, _Where, P, Count); }

Int64 CyFIFOBufferedInputStream::Seek(Int64 Where) {
  _Where = std::clamp<Int64>(Where, 0, getCount());
  return _Where;
}

Int64 CyFIFORewindableInputStream::Read(void* P, Int64 Count) { return ReadFIFO(_FIFO, _Where, P, Count); }

CyBlobByMemory::CyBlobByMemory(const Ref<IyInputStream>& InputStream) {
  char Buffer[65536];
  while (Int64 N = InputStream->Read(Buffer, sizeof Buffer)) Append(Buffer, N);
}

Ref<IyBufferedInputStream> CyBlobByMemory::CreateBufferedInputStream() {
  return New<CyMemoryInputStream>(_Data.data(), static_cast<Int64>(_Data.size()));
}

Ref<IyRewindableInputStream> CyBlobByMemory::CreateRewindableInputStream() {
  return New<CyMemoryInputStream>(_Data.data(), static_cast<Int64>(_Data.size()));
}

Ref<IyOutputStream> CyBlobByMemory::CreateOutputStream() {
  _Data.clear();
  _Data.shrink_to_fit();
  return New<CyBlobByMemoryOutputStream>(Ref<CyBlobByMemory>(this));
}
