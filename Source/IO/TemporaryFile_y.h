// Temporary files and the blobs that keep their first 100000 bytes in
// memory and the rest in a temporary file.
//
// A temporary file is a uniquely named file in the temporary folder
// ($TMPDIR, else /tmp), deleted when its object goes; its streams are opened
// through the file-system registry. A blob is the concatenation of two
// parts: bytes 0 .. 99999 in memory (or a FIFO), the rest in a temporary
// file made only when that part is first used. Values up to 100000 bytes
// never reach the disk.
//
// Temporary files are made with mkstemps.
#pragma once

#include <mutex>

#include "IO/Path_y.h"
#include "IO/URL_y.h"
#include "Text/Blob_y.h"

struct IyTemporaryFile : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B67F071C-D44B-46F2-AE07-95D9EF9CD018}");
  virtual Ref<IyBufferedInputStream> OpenBufferedInputStream() = 0;
  virtual Ref<IyInputStream> OpenInputStream() = 0;
  virtual Ref<IyRewindableInputStream> OpenRewindableInputStream() = 0;
  virtual Ref<IyOutputStream> OpenOutputStream() = 0;
  virtual Ref<IyPath> getPath() = 0;
  virtual Ref<IyURL> getURL() = 0;
};
Y_REGISTER_INTERFACE(IyTemporaryFile);

class CyTemporaryFile : public CyObject, public virtual IyTemporaryFile {
 public:
  // Creates a new empty file "<6 characters>.tmp" in the temporary folder,
  // readable and writable by the user alone. Raises QuillException with the
  // system's message (QuillFileNotFoundException when the folder is
  // missing) when it cannot be made.
  CyTemporaryFile();
  // Adopts the path; no file is made, but the file is deleted all the same.
  explicit CyTemporaryFile(const Ref<IyPath>& Path);
  ~CyTemporaryFile() override;

  Ref<IyBufferedInputStream> OpenBufferedInputStream() override;
  Ref<IyInputStream> OpenInputStream() override;
  Ref<IyRewindableInputStream> OpenRewindableInputStream() override;
  Ref<IyOutputStream> OpenOutputStream() override;
  Ref<IyPath> getPath() override { return _Path; }
  Ref<IyURL> getURL() override { return _URL; }

 private:
  Ref<IyPath> _Path;
  Ref<IyURL> _URL;
};

// The part of a blob beyond the first 100000 bytes: a temporary file made
// on first use (from any thread).
class CyBlobByTemporaryFile : public CyObject, public virtual IyBlob {
 public:
  CyBlobByTemporaryFile() = default;
  explicit CyBlobByTemporaryFile(const Ref<IyInputStream>& InputStream);
  Ref<IyBufferedInputStream> CreateBufferedInputStream() override;
  Ref<IyInputStream> CreateInputStream() override;
  Ref<IyRewindableInputStream> CreateRewindableInputStream() override;
  Ref<IyOutputStream> CreateOutputStream() override;
  // The file, nil before first use.
  Ref<IyTemporaryFile> getTemporaryFile();

 private:
  Ref<IyTemporaryFile> TemporaryFile();
  std::mutex _Lock;
  Ref<IyTemporaryFile> _TemporaryFile;
};

class CyBlob : public CyObject, public virtual IyBlob {
 public:
  static constexpr Int64 MemoryPart = 100000;
  CyBlob();
  // The whole input, copied through one output stream of the blob.
  explicit CyBlob(const Ref<IyInputStream>& InputStream);
  // The FIFO's unread bytes as the first part.
  explicit CyBlob(const Ref<IyFIFO>& FIFO);
  Ref<IyBufferedInputStream> CreateBufferedInputStream() override;
  Ref<IyInputStream> CreateInputStream() override { return CreateBufferedInputStream(); }
  Ref<IyRewindableInputStream> CreateRewindableInputStream() override;
  Ref<IyOutputStream> CreateOutputStream() override;

  Ref<IyBlob> getBlobByMemory() const { return _BlobByMemory; }
  Ref<CyBlobByTemporaryFile> getBlobByTemporaryFile() const { return _BlobByTemporaryFile; }

 private:
  Ref<IyBlob> _BlobByMemory;
  Ref<CyBlobByTemporaryFile> _BlobByTemporaryFile;
};

// Reads a blob: the memory part M, then the file part F, each with its own
// position (a copy of the memory part, the file opened anew).
class CyBlobBufferedInputStream : public CyObject,
                                  public virtual IyBufferedInputStream,
                                  public virtual IyRewindableInputStream {
 public:
  CyBlobBufferedInputStream(const Ref<IyBlob>& BlobByMemory, const Ref<IyBlob>& BlobByTemporaryFile);
  Int64 Read(void* P, Int64 Count) override;
  Int64 Seek(Int64 Where) override;
  void Rewind() override;
  Int64 getCount() override;
  Int64 getCountToGo() override;
  Int64 getWhere() override;

  // The positions of the two parts.
  Int64 MemoryWhere() { return _MemoryBufferedInputStream->getWhere(); }
  Int64 FileWhere() { return _TemporaryFileBufferedInputStream->getWhere(); }

 private:
  Ref<IyBufferedInputStream> _MemoryBufferedInputStream;
  Ref<IyBufferedInputStream> _TemporaryFileBufferedInputStream;
};

// Writes a blob from offset 0: the first 100000 bytes to the memory part,
// the rest to the file part, however the writes are cut.
class CyBlobOutputStream : public CyOutputStream {
 public:
  CyBlobOutputStream(const Ref<IyBlob>& BlobByMemory, const Ref<IyBlob>& BlobByTemporaryFile)
      : _BlobByMemory(BlobByMemory), _BlobByTemporaryFile(BlobByTemporaryFile) {}
  void Write(const void* P, Int64 Count) override;

 private:
  Ref<IyBlob> _BlobByMemory;
  Ref<IyOutputStream> _BlobByMemoryOutputStream;
  Int64 _BlobByMemoryOutputStreamWhere = 0;
  Ref<IyBlob> _BlobByTemporaryFile;
  Ref<IyOutputStream> _BlobByTemporaryFileOutputStream;
  Int64 _BlobByTemporaryFileOutputStreamWhere = 0;
};
