#include "IO/TemporaryFile_y.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "IO/FileSystem_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/PosixErrors_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Text/TemporaryStorage_y.h"

namespace {
Ref<IyURL> URLOfPath(const Ref<IyPath>& Path) { return New<CyURL>(CyPathSyntax::ToURLSyntax(Path->getToStr())); }

Ref<IyPath> NewTemporaryPath() {
  std::string Template = CharToUTF8Lenient(CyTemporaryStorageByTemporaryFile::TemporaryFolder());
  if (Template.empty() || Template.back() != '/') Template += '/';
  Template += "XXXXXX.tmp";
  int F = ::mkstemps(Template.data(), 4);
  if (F < 0) {
    RaisePosixError(errno);
  }
  ::close(F);
  try {
    return New<CyPath>(UTF8ToCharStrict(Template));
  } catch (...) {
    ::unlink(Template.c_str());
    throw;
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// Temporary files.

CyTemporaryFile::CyTemporaryFile() : _Path(NewTemporaryPath()) {
  try {
    _URL = URLOfPath(_Path);
  } catch (...) {
    ::unlink(CharToUTF8Lenient(_Path->getToStr()).c_str());
    throw;
  }
}

CyTemporaryFile::CyTemporaryFile(const Ref<IyPath>& Path) : _Path(Path), _URL(URLOfPath(Path)) {}

CyTemporaryFile::~CyTemporaryFile() {
  if (_Path) ::unlink(CharToUTF8Lenient(_Path->getToStr()).c_str());
}

Ref<IyBufferedInputStream> CyTemporaryFile::OpenBufferedInputStream() {
  return FileSystems()->OpenBufferedInputStream(_URL);
}
Ref<IyInputStream> CyTemporaryFile::OpenInputStream() { return FileSystems()->OpenInputStream(_URL); }
Ref<IyRewindableInputStream> CyTemporaryFile::OpenRewindableInputStream() {
  return FileSystems()->OpenRewindableInputStream(_URL);
}
Ref<IyOutputStream> CyTemporaryFile::OpenOutputStream() { return FileSystems()->OpenOutputStream(_URL); }

// ---------------------------------------------------------------------------
// The file part of a blob.

CyBlobByTemporaryFile::CyBlobByTemporaryFile(const Ref<IyInputStream>& InputStream) {
  Ref<IyOutputStream> Out = CreateOutputStream();
  New<CyStreamPump>()->Pump(InputStream, Out);
}

Ref<IyTemporaryFile> CyBlobByTemporaryFile::TemporaryFile() {
  std::lock_guard<std::mutex> G(_Lock);
  if (!_TemporaryFile) _TemporaryFile = New<CyTemporaryFile>();
  return _TemporaryFile;
}

Ref<IyTemporaryFile> CyBlobByTemporaryFile::getTemporaryFile() {
  std::lock_guard<std::mutex> G(_Lock);
  return _TemporaryFile;
}

Ref<IyBufferedInputStream> CyBlobByTemporaryFile::CreateBufferedInputStream() {
  return TemporaryFile()->OpenBufferedInputStream();
}
Ref<IyInputStream> CyBlobByTemporaryFile::CreateInputStream() { return TemporaryFile()->OpenInputStream(); }
Ref<IyRewindableInputStream> CyBlobByTemporaryFile::CreateRewindableInputStream() {
  return TemporaryFile()->OpenRewindableInputStream();
}
Ref<IyOutputStream> CyBlobByTemporaryFile::CreateOutputStream() { return TemporaryFile()->OpenOutputStream(); }

// ---------------------------------------------------------------------------
// Blobs.

CyBlob::CyBlob() : _BlobByMemory(New<CyBlobByMemory>()), _BlobByTemporaryFile(New<CyBlobByTemporaryFile>()) {}

CyBlob::CyBlob(const Ref<IyInputStream>& InputStream) : CyBlob() {
  Ref<IyOutputStream> Out = CreateOutputStream();
  New<CyStreamPump>()->Pump(InputStream, Out);
}

CyBlob::CyBlob(const Ref<IyFIFO>& FIFO)
    : _BlobByMemory(New<CyBlobByFIFO>(FIFO)), _BlobByTemporaryFile(New<CyBlobByTemporaryFile>()) {}

Ref<IyBufferedInputStream> CyBlob::CreateBufferedInputStream() {
  return New<CyBlobBufferedInputStream>(_BlobByMemory, _BlobByTemporaryFile);
}

Ref<IyRewindableInputStream> CyBlob::CreateRewindableInputStream() {
  return New<CyBlobBufferedInputStream>(_BlobByMemory, _BlobByTemporaryFile);
}

Ref<IyOutputStream> CyBlob::CreateOutputStream() {
  return New<CyBlobOutputStream>(_BlobByMemory, _BlobByTemporaryFile);
}

CyBlobBufferedInputStream::CyBlobBufferedInputStream(const Ref<IyBlob>& BlobByMemory,
                                                     const Ref<IyBlob>& BlobByTemporaryFile)
    : _MemoryBufferedInputStream(BlobByMemory->CreateBufferedInputStream()),
      _TemporaryFileBufferedInputStream(BlobByTemporaryFile->CreateBufferedInputStream()) {}

Int64 CyBlobBufferedInputStream::Read(void* P, Int64 Count) {
  if (Count <= 0) return 0;
  Int64 A = std::min(Count, _MemoryBufferedInputStream->getCount() - _MemoryBufferedInputStream->getWhere());
  Int64 R = A > 0 ? _MemoryBufferedInputStream->Read(P, A) : 0;
  if (Count - A > 0) R += _TemporaryFileBufferedInputStream->Read(static_cast<uint8_t*>(P) + A, Count - A);
  return R;
}

Int64 CyBlobBufferedInputStream::Seek(Int64 Where) {
  Int64 A = std::max<Int64>(0, std::min(Where, getCount()));
  Int64 M = _MemoryBufferedInputStream->Seek(A);
  return M + _TemporaryFileBufferedInputStream->Seek(A - M);
}

void CyBlobBufferedInputStream::Rewind() {
  _MemoryBufferedInputStream->Seek(0);
  _TemporaryFileBufferedInputStream->Seek(0);
}

Int64 CyBlobBufferedInputStream::getCount() {
  return _MemoryBufferedInputStream->getCount() + _TemporaryFileBufferedInputStream->getCount();
}
Int64 CyBlobBufferedInputStream::getCountToGo() {
  return _MemoryBufferedInputStream->getCountToGo() + _TemporaryFileBufferedInputStream->getCountToGo();
}
Int64 CyBlobBufferedInputStream::getWhere() {
  return _MemoryBufferedInputStream->getWhere() + _TemporaryFileBufferedInputStream->getWhere();
}

void CyBlobOutputStream::Write(const void* P, Int64 Count) {
  if (Count <= 0) return;
  Int64 A = std::min(Count, CyBlob::MemoryPart - _BlobByMemoryOutputStreamWhere);
  if (A > 0) {
    if (!_BlobByMemoryOutputStream) _BlobByMemoryOutputStream = _BlobByMemory->CreateOutputStream();
    _BlobByMemoryOutputStream->Write(P, A);
    _BlobByMemoryOutputStreamWhere += A;
  } else {
    A = 0;
  }
  if (Count - A > 0) {
    if (!_BlobByTemporaryFileOutputStream)
      _BlobByTemporaryFileOutputStream = _BlobByTemporaryFile->CreateOutputStream();
    _BlobByTemporaryFileOutputStream->Write(static_cast<const uint8_t*>(P) + A, Count - A);
    _BlobByTemporaryFileOutputStreamWhere += Count - A;
  }
}
