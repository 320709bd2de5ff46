#include "Text/Blob_y.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Copies up to Count of the FIFO's unread bytes from Where on.
Int64 ReadFIFO(const Ref<IyFIFO>& FIFO, Int64& Where, void* P, Int64 Count) {
  Int64 N = std::min(Count, FIFO->getReaderCount() - Where);
  if (N <= 0) return 0;
  std::memcpy(P, FIFO->getReaderP() + Where, static_cast<size_t>(N));
  Where += N;
  return N;
}

// Makes the pages of [P, P + Bytes) present and writable in one request:
// the 2 MB ranges wholly inside as huge pages where the system allows,
// the rest as small pages. Nothing is written; a system that refuses
// either request leaves the pages to be faulted in as they are written.
void MakePresent(char* P, size_t Bytes) noexcept {
  constexpr uintptr_t Page = 4096, Huge = uintptr_t(2) << 20;
  const auto Start = reinterpret_cast<uintptr_t>(P);
  const uintptr_t HugeBegin = (Start + Huge - 1) & ~(Huge - 1), HugeEnd = (Start + Bytes) & ~(Huge - 1);
  if (HugeEnd > HugeBegin) madvise(reinterpret_cast<void*>(HugeBegin), HugeEnd - HugeBegin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  // The first and last pages are the room's too (in part), so they are
  // mapped.
  const uintptr_t Begin = Start & ~(Page - 1), End = (Start + Bytes + Page - 1) & ~(Page - 1);
  madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_POPULATE_WRITE);
#endif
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

void CyBlobByMemory::Reserve(size_t Count) {
  // From the heap's mapping threshold up, where a room is a fresh mapping.
  constexpr size_t Large = size_t(128) << 10;
  const size_t Capacity = _Data.capacity();
  _Data.reserve(_Data.size() + Count);
  if (Count >= Large && _Data.capacity() != Capacity)
    MakePresent(_Data.data() + _Data.size(), _Data.capacity() - _Data.size());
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
