#include "Text/TemporaryStorage_y.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

// --- In memory ------------------------------------------------------------

Int64 CyTemporaryStorageByMemory::Read(void* P, Int64 Count) {
  const Int64 N = std::min(Count, _Count - _Where);
  if (N <= 0) return 0;
  std::memcpy(P, _Buffer.data() + _Where, static_cast<size_t>(N));
  _Where += N;
  return N;
}

void CyTemporaryStorageByMemory::Write(const void* P, Int64 Count) {
  if (Count <= 0) return;
  _Count = _Where + Count;
  _Buffer.resize(static_cast<size_t>(_Count));
  std::memcpy(_Buffer.data() + _Where, P, static_cast<size_t>(Count));
  _Where += Count;
}

Int64 CyTemporaryStorageByMemory::Seek(Int64 Where) {
  _Where = std::clamp<Int64>(Where, 0, _Count);
  return _Where;
}

// --- In a temporary file --------------------------------------------------

String CyTemporaryStorageByTemporaryFile::TemporaryFolder() {
  const char* Dir = std::getenv("TMPDIR");
  return UTF8ToCharLenient(Dir && *Dir ? Dir : "/tmp");
}

CyTemporaryStorageByTemporaryFile::CyTemporaryStorageByTemporaryFile() {
  const std::string Dir = CharToUTF8Lenient(TemporaryFolder());
  // An unnamed file in the folder: nothing is left behind, even after a
  // crash. File systems without unnamed files get a named one that is
  // unlinked at once.
  int F = ::open(Dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (F < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string Name = Dir + "/tavrix-XXXXXX";
    F = ::mkostemp(Name.data(), O_CLOEXEC);
    if (F >= 0) ::unlink(Name.c_str());
  }
  _File = CheckFileHandle(F);
}

CyTemporaryStorageByTemporaryFile::~CyTemporaryStorageByTemporaryFile() {
  if (_File >= 0) ::close(_File);
}

Int64 CyTemporaryStorageByTemporaryFile::Read(void* P, Int64 Count) {
  Int64 Got = 0;
  while (Got < Count) {
    const ssize_t N = ::read(_File, static_cast<uint8_t*>(P) + Got, static_cast<size_t>(Count - Got));
    if (N < 0 && errno == EINTR) continue;
    CheckPosix(N);
    if (N == 0) break;
    Got += N;
  }
  return Got;
}

void CyTemporaryStorageByTemporaryFile::Write(const void* P, Int64 Count) {
  Int64 Done = 0;
  while (Done < Count) {
    const ssize_t N = ::write(_File, static_cast<const uint8_t*>(P) + Done, static_cast<size_t>(Count - Done));
    if (N < 0 && errno == EINTR) continue;
    CheckPosix(N);
    Done += N;
  }
}

Int64 CyTemporaryStorageByTemporaryFile::Seek(Int64 Where) {
  return CheckPosix(::lseek(_File, std::clamp<Int64>(Where, 0, getCount()), SEEK_SET));
}

Int64 CyTemporaryStorageByTemporaryFile::getCount() {
  struct stat S;
  CheckPosix(::fstat(_File, &S));
  return S.st_size;
}

Int64 CyTemporaryStorageByTemporaryFile::getWhere() { return CheckPosix(::lseek(_File, 0, SEEK_CUR)); }

// --- The store ------------------------------------------------------------

CyTemporaryStorage::CyTemporaryStorage()
    : _TemporaryStorageByMemory(New<CyTemporaryStorageByMemory>()),
      _TemporaryStorageByTemporaryFile(New<CyTemporaryStorageByMemory>()) {}

void CyTemporaryStorage::Write(const void* P, Int64 Count) {
  if (Count <= 0) return;
  const Int64 Share = std::min(Count, MemoryLimit - _TemporaryStorageByMemory->getWhere());
  if (Share > 0) {
    // A write inside the first bytes ends the store after its last byte.
    if (Count > Share) {
      _TemporaryStorageByTemporaryFile = New<CyTemporaryStorageByTemporaryFile>();
      _Spilled = true;
    } else {
      _TemporaryStorageByTemporaryFile = New<CyTemporaryStorageByMemory>();
      _Spilled = false;
    }
    _TemporaryStorageByMemory->Write(P, Share);
    if (Count > Share) _TemporaryStorageByTemporaryFile->Write(static_cast<const uint8_t*>(P) + Share, Count - Share);
    return;
  }
  if (!_Spilled) {
    _TemporaryStorageByTemporaryFile = New<CyTemporaryStorageByTemporaryFile>();
    _Spilled = true;
  }
  _TemporaryStorageByTemporaryFile->Write(P, Count);
}

Int64 CyTemporaryStorage::Read(void* P, Int64 Count) {
  if (Count <= 0) return 0;
  const Int64 N = _TemporaryStorageByMemory->Read(P, Count);
  return N + _TemporaryStorageByTemporaryFile->Read(static_cast<uint8_t*>(P) + N, Count - N);
}

Int64 CyTemporaryStorage::Seek(Int64 Where) {
  const Int64 W = std::clamp<Int64>(Where, 0, getCount());
  const Int64 M = _TemporaryStorageByMemory->Seek(W);
  return M + _TemporaryStorageByTemporaryFile->Seek(W - M);
}

Int64 CyTemporaryStorage::getCount() {
  return _TemporaryStorageByMemory->getCount() + _TemporaryStorageByTemporaryFile->getCount();
}

Int64 CyTemporaryStorage::getCountToGo() {
  return _TemporaryStorageByMemory->getCountToGo() + _TemporaryStorageByTemporaryFile->getCountToGo();
}

Int64 CyTemporaryStorage::getWhere() {
  return _TemporaryStorageByMemory->getWhere() + _TemporaryStorageByTemporaryFile->getWhere();
}
