// Blobs, the byte values that are written once and read any number of
// times, each reader with its own position; and the stream views of the
// byte FIFO (System/FIFO_y.h).
//
// This unit holds the parts that live in memory: the blob over a FIFO and
// the in-memory blob. The blob that keeps its first 100000 bytes in memory
// and the rest in a temporary file is built from them in IO/TemporaryFile_y.
#pragma once

#include <string>

#include "System/FIFO_y.h"
#include "Text/Streams_y.h"

struct IyBlob : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{36C5502A-B3D0-486F-8853-172857A1DB01}");
  virtual Ref<IyBufferedInputStream> CreateBufferedInputStream() = 0;
  virtual Ref<IyInputStream> CreateInputStream() = 0;
  virtual Ref<IyRewindableInputStream> CreateRewindableInputStream() = 0;
  // Starts the value anew at offset 0.
  virtual Ref<IyOutputStream> CreateOutputStream() = 0;
};
Y_REGISTER_INTERFACE(IyBlob);

// A view of the FIFO's unread bytes that does not consume them; its size
// is the FIFO's at the time of each call.
class CyFIFOBufferedInputStream : public CyObject, public virtual IyBufferedInputStream {
 public:
  explicit CyFIFOBufferedInputStream(const Ref<IyFIFO>& FIFO) : _FIFO(FIFO) {}
  Int64 Read(void* P, Int64 Count) override;
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override { return _FIFO->getReaderCount(); }
  Int64 getCountToGo() override { return getCount() - _Where; }
  Int64 getWhere() override { return _Where; }

 private:
  Ref<IyFIFO> _FIFO;
  Int64 _Where = 0;
};

class CyFIFORewindableInputStream : public CyObject, public virtual IyRewindableInputStream {
 public:
  explicit CyFIFORewindableInputStream(const Ref<IyFIFO>& FIFO) : _FIFO(FIFO) {}
  Int64 Read(void* P, Int64 Count) override;
  void Rewind() override { _Where = 0; }

 private:
  Ref<IyFIFO> _FIFO;
  Int64 _Where = 0;
};

// Takes bytes out of the FIFO.
class CyFIFOInputStream : public CyInputStream {
 public:
  explicit CyFIFOInputStream(const Ref<IyFIFO>& FIFO) : _FIFO(FIFO) {}
  Int64 Read(void* P, Int64 Count) override { return Count > 0 ? _FIFO->Read(P, Count) : 0; }

 private:
  Ref<IyFIFO> _FIFO;
};

// Appends to the FIFO.
class CyFIFOOutputStream : public CyOutputStream {
 public:
  explicit CyFIFOOutputStream(const Ref<IyFIFO>& FIFO) : _FIFO(FIFO) {}
  void Write(const void* P, Int64 Count) override {
    if (Count > 0) _FIFO->Write(P, Count);
  }

 private:
  Ref<IyFIFO> _FIFO;
};

// The FIFO's unread bytes as a blob: the FIFO streams over it.
class CyBlobByFIFO : public CyObject, public virtual IyBlob {
 public:
  explicit CyBlobByFIFO(const Ref<IyFIFO>& FIFO) : _FIFO(FIFO) {}
  Ref<IyBufferedInputStream> CreateBufferedInputStream() override { return New<CyFIFOBufferedInputStream>(_FIFO); }
  Ref<IyInputStream> CreateInputStream() override { return New<CyFIFOInputStream>(_FIFO); }
  Ref<IyRewindableInputStream> CreateRewindableInputStream() override {
    return New<CyFIFORewindableInputStream>(_FIFO);
  }
  Ref<IyOutputStream> CreateOutputStream() override { return New<CyFIFOOutputStream>(_FIFO); }

 private:
  Ref<IyFIFO> _FIFO;
};

// A value in memory. Input streams read their own copy of the value as it
// was when they were made; an output stream empties the value and appends
// to it, holding the blob alive while it writes.
class CyBlobByMemory : public CyObject, public virtual IyBlob {
 public:
  CyBlobByMemory() = default;
  // The whole input, copied through the blob's own output stream.
  explicit CyBlobByMemory(const Ref<IyInputStream>& InputStream);
  Ref<IyBufferedInputStream> CreateBufferedInputStream() override;
  Ref<IyInputStream> CreateInputStream() override { return CreateBufferedInputStream(); }
  Ref<IyRewindableInputStream> CreateRewindableInputStream() override;
  Ref<IyOutputStream> CreateOutputStream() override;

  // The value as it stands.
  const std::string& Data() const noexcept { return _Data; }
  void Append(const void* P, Int64 Count) { _Data.append(static_cast<const char*>(P), static_cast<size_t>(Count)); }
  // Room for Count more bytes, so that appending them copies nothing twice.
  void Reserve(size_t Count) { _Data.reserve(_Data.size() + Count); }

 private:
  std::string _Data;
};
