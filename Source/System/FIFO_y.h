// CyFIFO: a linear, growable byte queue over one CyMemory block.
//
// A producer appends at the write position and a consumer takes bytes from
// the read position. Nothing wraps around: consumed bytes stay at the front
// of the block as the header until the FIFO goes, so a rewindable reader can
// go back to the start without copying. Regions by offset from the block's
// start:
//
//   header (consumed)    0        .. _Reader    getHeaderP, getHeaderCount
//   readable             _Reader  .. _Writer    getReaderP, getReaderCount
//   writable room        _Writer  .. _Count     getWriterP, getWriterCount
//
// Producer protocol: ClaimForWriter with the most bytes a step can make,
// write at getWriterP, SkipWriter with the bytes written. Consumer protocol:
// read at getReaderP, SkipReader with the bytes consumed. Every claim may
// move the block: addresses taken before it are stale, offsets stay valid.
// No operation but Read into an address checks its counts.
#pragma once

#include "System/Memory_y.h"
#include "System/StreamInterfaces_y.h"

struct IyFIFO : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9E0FC4D9-DAA3-42B0-B5F2-ABE6BE7DAD3C}");
  // Makes the writable room exactly Count bytes (it may shrink).
  virtual void ClaimForWriter(Int64 Count) = 0;
  // Consumes Count readable bytes.
  virtual void SkipReader(Int64 Count) = 0;
  // Publishes Count bytes written at getWriterP.
  virtual void SkipWriter(Int64 Count) = 0;
  // Hands every readable byte to OutputStream's Write in one call, then
  // consumes them.
  virtual void Read(const Ref<IyOutputStream>& OutputStream) = 0;
  // Copies at most Count readable bytes to P, consumes them and answers how
  // many; 0 when nothing is readable.
  virtual Int64 Read(void* P, Int64 Count) = 0;
  // Appends the rest of the stream; claims its whole length first.
  virtual void Write(const Ref<IyBufferedInputStream>& BufferedInputStream) = 0;
  // Appends the whole stream in steps of 1000000 bytes.
  virtual void Write(const Ref<IyInputStream>& InputStream) = 0;
  // Appends Count bytes from P, which may lie in this FIFO's own block.
  virtual void Write(const void* P, Int64 Count) = 0;
  virtual void Write(uint8_t B) = 0;
  virtual uint8_t* getHeaderP() = 0;
  virtual Int64 getHeaderCount() = 0;
  virtual uint8_t* getReaderP() = 0;
  virtual Int64 getReaderCount() = 0;
  virtual uint8_t* getWriterP() = 0;
  virtual Int64 getWriterCount() = 0;
};
Y_REGISTER_INTERFACE(IyFIFO);

class CyFIFO final : public CyObject, public virtual IyFIFO {
 public:
  // The step in which a stream of unknown length is read.
  static constexpr Int64 InputStreamStep = 1000000;

  CyFIFO();

  void ClaimForWriter(Int64 Count) override;
  void SkipReader(Int64 Count) override { _Reader += Count; }
  void SkipWriter(Int64 Count) override { _Writer += Count; }
  void Read(const Ref<IyOutputStream>& OutputStream) override;
  Int64 Read(void* P, Int64 Count) override;
  void Write(const Ref<IyBufferedInputStream>& BufferedInputStream) override;
  void Write(const Ref<IyInputStream>& InputStream) override;
  void Write(const void* P, Int64 Count) override;
  void Write(uint8_t B) override;
  uint8_t* getHeaderP() override { return Block(); }
  Int64 getHeaderCount() override { return _Reader; }
  uint8_t* getReaderP() override { return Block() + _Reader; }
  Int64 getReaderCount() override { return _Writer - _Reader; }
  uint8_t* getWriterP() override { return Block() + _Writer; }
  Int64 getWriterCount() override { return _Count - _Writer; }

  // The capacity of the block (for tests and diagnostics).
  Int64 getByteSize() const noexcept { return _Memory->getByteSize(); }

 protected:
  ~CyFIFO() override = default;

 private:
  uint8_t* Block() const noexcept { return static_cast<uint8_t*>(_Memory->getP()); }

  Int64 _Count = 0;
  Ref<CyMemory> _Memory;
  Int64 _Reader = 0;
  Int64 _Writer = 0;
};
