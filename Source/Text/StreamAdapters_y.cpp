#include "Text/StreamAdapters_y.h"

// ---- std::streambuf over an input stream --------------------------------------

CyInputStreamStreamBuf::CyInputStreamStreamBuf(const Ref<IyBufferedInputStream>& BufferedInputStream)
    : _BufferedInputStream(BufferedInputStream), _Buffer(0x10000) {
  setg(_Buffer.data(), _Buffer.data(), _Buffer.data());
}

CyInputStreamStreamBuf::CyInputStreamStreamBuf(const Ref<IyInputStream>& InputStream)
    : CyInputStreamStreamBuf(Ref<IyBufferedInputStream>(New<CyBufferedInputStream>(InputStream))) {}

CyInputStreamStreamBuf::int_type CyInputStreamStreamBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const Int64 N = _BufferedInputStream->Read(_Buffer.data(), Int64(_Buffer.size()));
  setg(_Buffer.data(), _Buffer.data(), _Buffer.data() + (N > 0 ? N : 0));
  return N > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize CyInputStreamStreamBuf::xsgetn(char* P, std::streamsize Count) {
  std::streamsize Done = std::min<std::streamsize>(Count, egptr() - gptr());
  std::copy(gptr(), gptr() + Done, P);
  gbump(int(Done));
  while (Done < Count) {
    const Int64 N = _BufferedInputStream->Read(P + Done, Count - Done);
    if (N <= 0) break;
    Done += N;
  }
  return Done;
}

CyInputStreamStreamBuf::pos_type CyInputStreamStreamBuf::seekoff(off_type Offset, std::ios_base::seekdir Dir,
                                                                 std::ios_base::openmode Which) {
  if (!(Which & std::ios_base::in)) return pos_type(off_type(-1));
  // The stream stands after the bytes still waiting in the buffer.
  const Int64 Where = _BufferedInputStream->getWhere() - Int64(egptr() - gptr());
  Int64 Target = Offset;
  if (Dir == std::ios_base::cur) Target = Where + Offset;
  else if (Dir == std::ios_base::end) Target = _BufferedInputStream->getCount() + Offset;
  if (Target < 0) return pos_type(off_type(-1));
  setg(_Buffer.data(), _Buffer.data(), _Buffer.data());
  return pos_type(off_type(_BufferedInputStream->Seek(Target)));
}

CyInputStreamStreamBuf::pos_type CyInputStreamStreamBuf::seekpos(pos_type Pos, std::ios_base::openmode Which) {
  return seekoff(off_type(Pos), std::ios_base::beg, Which);
}

// ---- std::streambuf over an output stream --------------------------------------

CyOutputStreamStreamBuf::CyOutputStreamStreamBuf(const Ref<IyBufferedOutputStream>& BufferedOutputStream)
    : _BufferedOutputStream(BufferedOutputStream) {}

CyOutputStreamStreamBuf::CyOutputStreamStreamBuf(const Ref<IyOutputStream>& OutputStream)
    : _BufferedOutputStream(New<CyBufferedOutputStream>(OutputStream)),
      _Own(Query<IyFinishable>(_BufferedOutputStream)) {}

void CyOutputStreamStreamBuf::Finish() {
  if (_Own) _Own->Finish();
}

CyOutputStreamStreamBuf::int_type CyOutputStreamStreamBuf::overflow(int_type C) {
  if (traits_type::eq_int_type(C, traits_type::eof())) return traits_type::not_eof(C);
  const char B = traits_type::to_char_type(C);
  _BufferedOutputStream->Write(&B, 1);
  return C;
}

std::streamsize CyOutputStreamStreamBuf::xsputn(const char* P, std::streamsize Count) {
  _BufferedOutputStream->Write(P, Count);
  return Count;
}

CyOutputStreamStreamBuf::pos_type CyOutputStreamStreamBuf::seekoff(off_type Offset, std::ios_base::seekdir Dir,
                                                                   std::ios_base::openmode Which) {
  if (!(Which & std::ios_base::out)) return pos_type(off_type(-1));
  const Int64 Target = Dir == std::ios_base::beg ? Int64(Offset) : Int64(Offset) + _BufferedOutputStream->getCount();
  if (Target < 0) return pos_type(off_type(-1));
  return pos_type(off_type(_BufferedOutputStream->Seek(Target)));
}

CyOutputStreamStreamBuf::pos_type CyOutputStreamStreamBuf::seekpos(pos_type Pos, std::ios_base::openmode Which) {
  return seekoff(off_type(Pos), std::ios_base::beg, Which);
}

// ---- C callbacks ------------------------------------------------------------------

void TyStreamCallbackContext::RethrowIfFailed() {
  if (!Error) return;
  const std::exception_ptr E = Error;
  Error = nullptr;
  std::rethrow_exception(E);
}

int StreamCallbackRead(void* Context, char* Buffer, int Count) noexcept {
  auto* C = static_cast<TyStreamCallbackContext*>(Context);
  if (C->Error) return -1;
  try {
    int Done = 0;
    while (Done < Count) {
      const Int64 N = C->InputStream->Read(Buffer + Done, Count - Done);
      if (N <= 0) break;
      Done += int(N);
    }
    return Done;
  } catch (...) {
    C->Error = std::current_exception();
    return -1;
  }
}

int StreamCallbackWrite(void* Context, const char* Buffer, int Count) noexcept {
  auto* C = static_cast<TyStreamCallbackContext*>(Context);
  if (C->Error) return -1;
  try {
    C->OutputStream->Write(Buffer, Count);
    return Count;
  } catch (...) {
    C->Error = std::current_exception();
    return -1;
  }
}

int StreamCallbackClose(void* Context) noexcept {
  auto* C = static_cast<TyStreamCallbackContext*>(Context);
  if (C->Error) return -1;
  try {
    if (C->OutputStream) FinishIfFinishable(C->OutputStream);
    return 0;
  } catch (...) {
    C->Error = std::current_exception();
    return -1;
  }
}
