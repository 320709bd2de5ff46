// Adapters between the system's streams and the stream models of the
// libraries it uses: std::streambuf (for std::istream/std::ostream users)
// and the read/write/close callbacks of C libraries such as the XML engine
// (int Read(void*, char*, int), int Write(void*, const char*, int),
// int Close(void*)).
//
// Errors of the wrapped streams pass through: a std::istream/std::ostream
// rethrows them when badbit is in its exceptions() mask (else it sets
// badbit); a C callback cannot carry a C++ exception, so it answers -1 and
// keeps the exception in its context for the caller to rethrow after the
// library call returns (RethrowIfFailed).
#pragma once

#include <exception>
#include <streambuf>
#include <vector>

#include "Text/Streams_y.h"

// Reads a buffered stream; seeks move the stream (beg, cur, end).
class CyInputStreamStreamBuf : public std::streambuf {
 public:
  explicit CyInputStreamStreamBuf(const Ref<IyBufferedInputStream>& BufferedInputStream);
  // Copies the whole input into a seekable temporary store at once.
  explicit CyInputStreamStreamBuf(const Ref<IyInputStream>& InputStream);

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* P, std::streamsize Count) override;
  pos_type seekoff(off_type Offset, std::ios_base::seekdir Dir, std::ios_base::openmode Which) override;
  pos_type seekpos(pos_type Pos, std::ios_base::openmode Which) override;

 private:
  Ref<IyBufferedInputStream> _BufferedInputStream;
  std::vector<char> _Buffer;
};

// Writes a buffered output stream byte for byte (no buffer of its own).
// Because Seek of a buffered output stream cuts its content, a seek by 0
// from the current position or the end answers the bytes written and
// changes nothing, and a seek from the beginning to a smaller position
// discards the bytes after it.
class CyOutputStreamStreamBuf : public std::streambuf {
 public:
  explicit CyOutputStreamStreamBuf(const Ref<IyBufferedOutputStream>& BufferedOutputStream);
  // Collects the bytes; they reach OutputStream at Finish.
  explicit CyOutputStreamStreamBuf(const Ref<IyOutputStream>& OutputStream);
  // Delivers what was collected for a plain output stream; nothing for a
  // buffered one.
  void Finish();

 protected:
  int_type overflow(int_type C) override;
  std::streamsize xsputn(const char* P, std::streamsize Count) override;
  pos_type seekoff(off_type Offset, std::ios_base::seekdir Dir, std::ios_base::openmode Which) override;
  pos_type seekpos(pos_type Pos, std::ios_base::openmode Which) override;

 private:
  Ref<IyBufferedOutputStream> _BufferedOutputStream;
  Ref<IyFinishable> _Own;  // the collector made for a plain output stream
};

// The context of C callbacks over a system stream; it must outlive the
// library's use of the callbacks, which never free it.
struct TyStreamCallbackContext {
  Ref<IyInputStream> InputStream;
  Ref<IyOutputStream> OutputStream;
  std::exception_ptr Error;
  // Raises the first error a callback met, once.
  void RethrowIfFailed();
};

// Reads up to Count bytes: the count delivered, 0 at the end, -1 after an
// error (kept in the context; later calls answer -1 too).
int StreamCallbackRead(void* Context, char* Buffer, int Count) noexcept;
// Writes all Count bytes: Count, or -1 after an error.
int StreamCallbackWrite(void* Context, const char* Buffer, int Count) noexcept;
// Finishes a finishable output stream: 0, or -1 after an error.
int StreamCallbackClose(void* Context) noexcept;
