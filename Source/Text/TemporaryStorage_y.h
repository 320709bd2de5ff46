// Temporary storage: a growable byte store that is written, positioned and
// read back. The first 100000 bytes stay in memory; the rest goes to an
// anonymous temporary file in the temporary folder ($TMPDIR, else /tmp) that
// vanishes when the store lets it go. Used by one thread at a time.
//
// The rest beyond the first bytes in memory lies in an unnamed O_TMPFILE in
// $TMPDIR (else /tmp) that vanishes with the store.
#pragma once

#include "Text/Streams_y.h"

struct IyTemporaryStorage : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7AACEFEB-88D9-45EC-91EA-D301DCAE5912}");
  // Copies up to Count bytes from the position, advances it, answers the
  // number copied (0 at the end).
  virtual Int64 Read(void* P, Int64 Count) = 0;
  // Writes Count bytes at the position and advances it.
  virtual void Write(const void* P, Int64 Count) = 0;
  virtual void Rewind() = 0;
  // Moves the position to Where clamped into 0 .. getCount; answers it.
  virtual Int64 Seek(Int64 Where) = 0;
  virtual Int64 getCount() = 0;
  virtual Int64 getCountToGo() = 0;
  virtual Int64 getWhere() = 0;
};
Y_REGISTER_INTERFACE(IyTemporaryStorage);

// The bytes in memory. A write cuts the store after the written bytes.
class CyTemporaryStorageByMemory : public CyObject,
                                   public virtual IyTemporaryStorage,
                                   public virtual IyOutputStream,
                                   public virtual IyBufferedInputStream {
 public:
  Int64 Read(void* P, Int64 Count) override;
  void Write(const void* P, Int64 Count) override;
  void Rewind() override { Seek(0); }
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override { return _Count; }
  Int64 getCountToGo() override { return _Count - _Where; }
  Int64 getWhere() override { return _Where; }

 private:
  std::string _Buffer;
  Int64 _Count = 0;
  Int64 _Where = 0;
};

// The bytes in an anonymous temporary file: writes overwrite and extend it.
class CyTemporaryStorageByTemporaryFile : public CyObject,
                                          public virtual IyTemporaryStorage,
                                          public virtual IyOutputStream,
                                          public virtual IyBufferedInputStream {
 public:
  // Raises QuillException (QuillFileNotFoundException when the folder is
  // missing) with the system's message when the file cannot be made.
  CyTemporaryStorageByTemporaryFile();
  ~CyTemporaryStorageByTemporaryFile() override;
  Int64 Read(void* P, Int64 Count) override;
  void Write(const void* P, Int64 Count) override;
  void Rewind() override { Seek(0); }
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override;
  Int64 getCountToGo() override { return getCount() - getWhere(); }
  Int64 getWhere() override;

  // The folder in which temporary files are made.
  static String TemporaryFolder();

 private:
  int _File = -1;
};

// The store: the memory part (at most 100000 bytes) followed by the
// overflow part (a temporary file once the store has spilled).
class CyTemporaryStorage : public CyObject,
                           public virtual IyTemporaryStorage,
                           public virtual IyRewindableInputStream,
                           public virtual IyOutputStream,
                           public virtual IyBufferedInputStream {
 public:
  static constexpr Int64 MemoryLimit = 100000;

  CyTemporaryStorage();
  Int64 Read(void* P, Int64 Count) override;
  void Write(const void* P, Int64 Count) override;
  void Rewind() override { Seek(0); }
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override;
  Int64 getCountToGo() override;
  Int64 getWhere() override;

  // True once bytes lie in a temporary file.
  bool HasSpilled() const { return _Spilled; }

 private:
  Ref<IyTemporaryStorage> _TemporaryStorageByMemory;
  Ref<IyTemporaryStorage> _TemporaryStorageByTemporaryFile;
  bool _Spilled = false;
};
