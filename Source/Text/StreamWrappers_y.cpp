#include "Text/StreamWrappers_y.h"

#include <algorithm>
#include <cstring>

#include "Text/Blob_y.h"

Int64 CyMemoryInputStream2::Read(void* P, Int64 Count) {
  Int64 N = std::min(Count, _Count - _Where);
  if (N <= 0) return 0;
  std::memcpy(P, _Block.get() + _Where, static_cast<size_t>(N));
  _Where += N;
  return N;
}

Int64 CyMemoryInputStream2::Seek(Int64 Where) {
  _Where = std::clamp<Int64>(Where, 0, _Count);
  return _Where;
}

Ref<CyMemoryInputStream2> ReadHead(const Ref<IyInputStream>& InputStream, Int64 MaxByteCount) {
  if (MaxByteCount < 0) MaxByteCount = 0;
  std::shared_ptr<uint8_t[]> Block(new uint8_t[static_cast<size_t>(MaxByteCount) + 1]);
  Int64 Total = 0, Remaining = MaxByteCount;
  while (Remaining > 0) {
    Int64 N = InputStream->Read(Block.get() + Total, Remaining);
    if (N <= 0) break;
    Total += N;
    Remaining -= N;
  }
  return New<CyMemoryInputStream2>(std::move(Block), Total);
}

CyMaxSizeBufferedInputStream::CyMaxSizeBufferedInputStream(const Ref<IyInputStream>& InputStream, Int64 MaxByteCount)
    : _Stream(ReadHead(InputStream, MaxByteCount)) {}

CyMaxSizeRewindableInputStream::CyMaxSizeRewindableInputStream(const Ref<IyInputStream>& InputStream,
                                                               Int64 MaxByteCount)
    : _Stream(ReadHead(InputStream, MaxByteCount)) {}

namespace {
Ref<IyBufferedInputStream> HeadOf(const Ref<IyInputStream>& Source) {
  Ref<IyBlob> Head = New<CyBlobByMemory>();
  {
    Ref<IyOutputStream> Out = Head->CreateOutputStream();
    New<CyStreamPump>()->Pump(Source, Out, CyBufferedBufferedInputStream::HeadSize);
  }
  return Head->CreateBufferedInputStream();
}
}  // namespace

CyBufferedBufferedInputStream::CyBufferedBufferedInputStream(const Ref<IyBufferedInputStream>& BufferedInputStream)
    : _BufferedInputStream1(HeadOf(BufferedInputStream)), _BufferedInputStream2(BufferedInputStream) {}

Int64 CyBufferedBufferedInputStream::Read(void* P, Int64 Count) {
  Int64 A = _BufferedInputStream1->Read(P, Count);
  if (A < Count) A += _BufferedInputStream2->Read(static_cast<uint8_t*>(P) + A, Count - A);
  return A;
}

Int64 CyBufferedBufferedInputStream::Seek(Int64 Where) {
  Int64 A = std::min(Where, getCount());
  _BufferedInputStream1->Seek(A);
  _BufferedInputStream2->Seek(A + _BufferedInputStream1->getCount() - _BufferedInputStream1->getWhere());
  return getWhere();
}

Int64 CyBufferedBufferedInputStream::getCount() { return _BufferedInputStream2->getCount(); }

Int64 CyBufferedBufferedInputStream::getCountToGo() {
  return _BufferedInputStream1->getCountToGo() + _BufferedInputStream2->getCountToGo();
}

Int64 CyBufferedBufferedInputStream::getWhere() {
  return _BufferedInputStream1->getWhere() + _BufferedInputStream2->getWhere() - _BufferedInputStream1->getCount();
}

CyBufferedRewindableInputStream::CyBufferedRewindableInputStream(
    const Ref<IyRewindableInputStream>& RewindableInputStream)
    : _BufferedInputStream1(HeadOf(RewindableInputStream)), _RewindableInputStream2(RewindableInputStream) {}

Int64 CyBufferedRewindableInputStream::Read(void* P, Int64 Count) {
  Int64 A = _BufferedInputStream1->Read(P, Count);
  if (A < Count) A += _RewindableInputStream2->Read(static_cast<uint8_t*>(P) + A, Count - A);
  return A;
}

void CyBufferedRewindableInputStream::Rewind() {
  _BufferedInputStream1->Seek(0);
  _RewindableInputStream2->Rewind();
  New<CyStreamPump>()->Pump(_RewindableInputStream2, _BufferedInputStream1->getCount());
}

CyBufferedInputStreams::CyBufferedInputStreams(const TyArrayOfBufferedInputStream& BufferedInputStreams)
    : _BufferedInputStreams(BufferedInputStreams) {
  _BufferedInputStreams.push_back(New<CyBufferedInputStreamNIL>());
  Seek(0);
}

Int64 CyBufferedInputStreams::Read(void* P, Int64 Count) {
  Int64 Total = _BufferedInputStream->Read(P, Count);
  while (Total < Count && static_cast<size_t>(_BufferedInputStreamIndex) + 1 < _BufferedInputStreams.size()) {
    _BufferedInputStream = _BufferedInputStreams[static_cast<size_t>(++_BufferedInputStreamIndex)];
    Total += _BufferedInputStream->Read(static_cast<uint8_t*>(P) + Total, Count - Total);
  }
  return Total;
}

Int64 CyBufferedInputStreams::Seek(Int64 Where) {
  for (const auto& S : _BufferedInputStreams) S->Seek(0);
  if (Where <= 0) {
    _BufferedInputStreamIndex = 0;
    _BufferedInputStream = _BufferedInputStreams.front();
    return 0;
  }
  Int64 Sum = 0;
  for (size_t I = 0; I < _BufferedInputStreams.size(); ++I) {
    Sum += _BufferedInputStreams[I]->Seek(Where - Sum);
    if (Sum == Where) {
      _BufferedInputStreamIndex = static_cast<Integer>(I);
      _BufferedInputStream = _BufferedInputStreams[I];
      break;
    }
  }
  return Sum;
}

Int64 CyBufferedInputStreams::getCount() {
  Int64 N = 0;
  for (const auto& S : _BufferedInputStreams) N += S->getCount();
  return N;
}

Int64 CyBufferedInputStreams::getWhere() {
  Int64 N = 0;
  for (const auto& S : _BufferedInputStreams) N += S->getWhere();
  return N;
}
