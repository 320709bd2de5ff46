#include "Text/Streams_y.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "System/Exceptions_y.h"
#include "Text/TemporaryStorage_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer StreamsAssertWriteUnfinished = 127;

static_assert(std::endian::native == std::endian::little, "streams carry UTF-16LE and little-endian values");

namespace {
constexpr StringView Unit = u"Source\\Text\\Streams_y";

Ref<CyTemporaryStorage> StoreOf(const Ref<IyInputStream>& InputStream) {
  auto Store = New<CyTemporaryStorage>();
  New<CyStreamPump>()->Pump(InputStream, Ref<IyOutputStream>(Store));
  Store->Seek(0);
  return Store;
}

Ref<CyTemporaryStorage> StoreOf(const AnsiString& Text) {
  auto Store = New<CyTemporaryStorage>();
  Store->Write(Text.data(), static_cast<Int64>(Text.size()));
  Store->Seek(0);
  return Store;
}
}  // namespace

// --- Streams over temporary stores ---------------------------------------

CyBufferedInputStream::CyBufferedInputStream(const Ref<IyInputStream>& InputStream)
    : _BufferedInputStream(StoreOf(InputStream)) {}

CyBufferedInputStream::CyBufferedInputStream(const AnsiString& Text) : _BufferedInputStream(StoreOf(Text)) {}

CyRewindableInputStream::CyRewindableInputStream(const Ref<IyInputStream>& InputStream)
    : CyRewindableInputStreamWrapper(StoreOf(InputStream)) {}

CyRewindableInputStream::CyRewindableInputStream(const AnsiString& Text)
    : CyRewindableInputStreamWrapper(StoreOf(Text)) {}

CyAnsiStringRewindableInputStream::CyAnsiStringRewindableInputStream(const AnsiString& S)
    : CyRewindableInputStreamWrapper(New<CyMemoryInputStream>(S.data(), Int64(S.size()))) {}

CyStringRewindableInputStream::CyStringRewindableInputStream(StringView S)
    : CyRewindableInputStreamWrapper(New<CyMemoryInputStream>(S.data(), 2 * Int64(S.size()))) {}

// --- Memory input stream --------------------------------------------------

CyMemoryInputStream::CyMemoryInputStream(const void* P, Int64 Count) {
  if (Count > 0) {
    _P = new uint8_t[static_cast<size_t>(Count)];
    std::memcpy(_P, P, static_cast<size_t>(Count));
    _Count = Count;
  }
}

CyMemoryInputStream::~CyMemoryInputStream() { delete[] _P; }

Int64 CyMemoryInputStream::Read(void* P, Int64 Count) {
  const Int64 N = std::min(Count, _Count - _Where);
  if (N <= 0) return 0;
  std::memcpy(P, _P + _Where, static_cast<size_t>(N));
  _Where += N;
  return N;
}

Int64 CyMemoryInputStream::Seek(Int64 Where) {
  _Where = std::clamp<Int64>(Where, 0, _Count);
  return _Where;
}

// --- Memory output stream -------------------------------------------------

CyMemoryOutputStream::CyMemoryOutputStream(void*& P, Int64& Count, Int64& Size)
    : _PPtr(&P), _CountPtr(&Count), _SizePtr(&Size) {
  P = nullptr;
  Count = 0;
  Size = 0;
}

void CyMemoryOutputStream::Write(const void* P, Int64 Count) {
  const auto Fail = [this] {
    std::free(*_PPtr);
    *_PPtr = nullptr;
    *_CountPtr = 0;
    *_SizePtr = 0;
    throw std::bad_alloc();
  };
  // No block grows beyond 2^62 bytes: a larger request fails like a failed
  // allocation instead of overflowing the size or doubling for ever.
  constexpr Int64 MaxSize = Int64(1) << 62;
  const Int64 Adding = std::max<Int64>(Count, 0);
  if (Adding > MaxSize - *_CountPtr) Fail();
  const Int64 Needed = *_CountPtr + Adding;
  if (*_SizePtr < Needed) {
    Int64 NewSize = 1;
    while (NewSize < Needed) NewSize *= 2;
    void* Block = std::calloc(static_cast<size_t>(NewSize), 1);
    if (!Block) Fail();
    if (*_CountPtr > 0) std::memcpy(Block, *_PPtr, static_cast<size_t>(*_CountPtr));
    std::free(*_PPtr);
    *_PPtr = Block;
    *_SizePtr = NewSize;
  }
  if (Count > 0) std::memcpy(static_cast<uint8_t*>(*_PPtr) + *_CountPtr, P, static_cast<size_t>(Count));
  *_CountPtr = Needed;
}

Int64 CyMemoryOutputStream::Seek(Int64 Where) {
  *_CountPtr = std::clamp<Int64>(Where, 0, *_CountPtr);
  return *_CountPtr;
}

// --- Collecting output streams --------------------------------------------

CyCollectingOutputStream::CyCollectingOutputStream()
    : _BufferedOutputStream(New<CyMemoryOutputStream>(_P, _Count, _Size)) {}

CyCollectingOutputStream::~CyCollectingOutputStream() { std::free(_P); }

void CyCollectingOutputStream::Write(const void* P, Int64 Count) {
  yAssert(!_Finished, Unit, StreamsAssertWriteUnfinished);
  _BufferedOutputStream->Write(P, Count);
}

void CyCollectingOutputStream::Finish() {
  if (_Finished) return;
  _Finished = true;
  Deliver(_P, _Count);
  std::free(_P);
  _P = nullptr;
  _Count = 0;
  _Size = 0;
}

void CyBufferedOutputStream::Deliver(const void* P, Int64 Count) {
  if (Count > 0) _OutputStream->Write(P, Count);
}

void CyAnsiStringOutputStream::Deliver(const void* P, Int64 Count) {
  _SPtr->assign(static_cast<const char*>(P), static_cast<size_t>(Count));
}

void CyStringOutputStream::Deliver(const void* P, Int64 Count) {
  _SPtr->assign(static_cast<const Char*>(P), static_cast<size_t>(Count / 2));
}

// --- Text output stream ---------------------------------------------------

CyTextOutputStream::CyTextOutputStream(const Ref<IyOutputStream>& OutputStream)
    : _NL(u"\r\n"), _OutputStream(OutputStream), _Tab(u"    ") {}

void CyTextOutputStream::Write(const Char* P, Int64 Count) {
  if (Count <= 0) return;
  _OutputStream->Write(P, 2 * Count);
  _Count += Count;
}

void CyTextOutputStream::Write(StringView Text) { Write(Text.data(), static_cast<Int64>(Text.size())); }

void CyTextOutputStream::Write(StringView FormatStr, TyFormatArgs Args) { Write(FormatText(FormatStr, Args)); }

void CyTextOutputStream::WriteLine(const Char* P, Int64 Count) {
  Write(_Indent);
  Write(P, Count);
  Write(_NL);
}

void CyTextOutputStream::WriteLine(StringView Text) { WriteLine(Text.data(), static_cast<Int64>(Text.size())); }

void CyTextOutputStream::WriteLine(StringView FormatStr, TyFormatArgs Args) { WriteLine(FormatText(FormatStr, Args)); }

void CyTextOutputStream::WriteLine() { WriteLine(nullptr, 0); }

void CyTextOutputStream::WriteLineEnter(StringView FormatStr, TyFormatArgs Args) {
  WriteLine(FormatStr, Args);
  Enter();
}
void CyTextOutputStream::WriteLineEnter(StringView Text) {
  WriteLine(Text);
  Enter();
}
void CyTextOutputStream::WriteLineEnter(const Char* P, Int64 Count) {
  WriteLine(P, Count);
  Enter();
}
void CyTextOutputStream::WriteLineEnter() {
  WriteLine();
  Enter();
}

void CyTextOutputStream::WriteLineLeave(StringView FormatStr, TyFormatArgs Args) {
  Leave();
  WriteLine(FormatStr, Args);
}
void CyTextOutputStream::WriteLineLeave(StringView Text) {
  Leave();
  WriteLine(Text);
}
void CyTextOutputStream::WriteLineLeave(const Char* P, Int64 Count) {
  Leave();
  WriteLine(P, Count);
}
void CyTextOutputStream::WriteLineLeave() {
  Leave();
  WriteLine();
}

void CyTextOutputStream::Enter() { _Indent += _Tab; }

void CyTextOutputStream::Leave() { _Indent.erase(0, std::min(_Tab.size(), _Indent.size())); }

void CyTextOutputStream::Finish() {
  if (_OwnsOutputStream) FinishIfFinishable(_OutputStream);
}

// --- Typed reader and writer ----------------------------------------------

Int64 CyInputStreamReader::ReadFully(void* P, Int64 Count) {
  Int64 Got = 0;
  while (Got < Count) {
    const Int64 N = _InputStream->Read(static_cast<uint8_t*>(P) + Got, Count - Got);
    if (N <= 0) break;
    Got += N;
  }
  return Got;
}

bool CyInputStreamReader::ReadBoolean() {
  uint8_t B = 0;
  ReadFully(&B, 1);
  return B != 0;
}

Integer CyInputStreamReader::ReadInteger() {
  Integer V = 0;
  ReadFully(&V, sizeof V);
  return V;
}

void* CyInputStreamReader::ReadPointer() {
  void* V = nullptr;
  ReadFully(&V, sizeof V);
  return V;
}

Char CyInputStreamReader::ReadUnicodeChar() {
  Char V = 0;
  ReadFully(&V, sizeof V);
  return V;
}

String CyInputStreamReader::ReadString() {
  const Integer N = ReadInteger();
  String R;
  // Grows with what the stream holds, never with what a damaged count says.
  constexpr Integer Chunk = 65536;
  while (static_cast<Integer>(R.size()) < N) {
    const size_t Old = R.size();
    const Integer Want = std::min<Integer>(Chunk, N - static_cast<Integer>(Old));
    R.resize(Old + static_cast<size_t>(Want));
    const Int64 Got = ReadFully(R.data() + Old, 2 * Int64(Want));
    if (Got < 2 * Int64(Want)) {
      R.resize(Old + static_cast<size_t>(Got / 2));
      break;
    }
  }
  return R;
}

void CyOutputStreamWriter::WriteBoolean(bool Data) {
  const uint8_t B = Data ? 1 : 0;
  _OutputStream->Write(&B, 1);
}

void CyOutputStreamWriter::WriteInteger(Integer Data) { _OutputStream->Write(&Data, sizeof Data); }

void CyOutputStreamWriter::WritePointer(const void* Data) { _OutputStream->Write(&Data, sizeof Data); }

void CyOutputStreamWriter::WriteUnicodeChar(Char Data) { _OutputStream->Write(&Data, sizeof Data); }

void CyOutputStreamWriter::WriteString(StringView Data) {
  WriteInteger(static_cast<Integer>(Data.size()));
  if (!Data.empty()) _OutputStream->Write(Data.data(), 2 * Int64(Data.size()));
}

// --- Pump -----------------------------------------------------------------

namespace {
std::unique_ptr<uint8_t[]> PumpBuffer(Int64 Size) {
  return std::unique_ptr<uint8_t[]>(new uint8_t[static_cast<size_t>(std::max<Int64>(Size, 1))]);
}
}  // namespace

void CyStreamPump::Pump(const Ref<IyInputStream>& InputStream, const Ref<IyOutputStream>& OutputStream,
                        Int64 MaxByteCount) {
  const Int64 Size = std::clamp<Int64>(MaxByteCount, 0, BufferSize);
  auto Buffer = PumpBuffer(Size);
  Int64 Left = MaxByteCount;
  while (Left > 0) {
    const Int64 N = InputStream->Read(Buffer.get(), std::min(Left, Size));
    if (N <= 0) break;
    Left -= N;
    OutputStream->Write(Buffer.get(), N);
  }
}

void CyStreamPump::Pump(const Ref<IyInputStream>& InputStream, const Ref<IyOutputStream>& OutputStream) {
  auto Buffer = PumpBuffer(BufferSize);
  for (;;) {
    const Int64 N = InputStream->Read(Buffer.get(), BufferSize);
    if (N <= 0) break;
    OutputStream->Write(Buffer.get(), N);
  }
}

void CyStreamPump::Pump(const Ref<IyInputStream>& InputStream, const TyArrayOfOutputStream& OutputStreams) {
  auto Buffer = PumpBuffer(BufferSize);
  for (;;) {
    const Int64 N = InputStream->Read(Buffer.get(), BufferSize);
    if (N <= 0) break;
    for (const auto& O : OutputStreams) O->Write(Buffer.get(), N);
  }
}

void CyStreamPump::Pump(const Ref<IyInputStream>& InputStream, Int64 MaxByteCount) {
  Pump(InputStream, Ref<IyOutputStream>(New<CyOutputStreamNIL>()), MaxByteCount);
}

void CyStreamPump::Pump(const Ref<IyInputStream>& InputStream) { Pump(InputStream, TyArrayOfOutputStream{}); }
