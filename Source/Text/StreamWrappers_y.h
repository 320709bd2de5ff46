// Wrappers that give a caller the stream it needs over a source that has
// less: a seekable window over the first bytes of any input (the max-size
// streams), a seekable stream whose first kilobyte lives in memory over a
// source that is slow to seek (the head-buffered streams), one stream made
// of several (the concatenation), and a stream over a shared memory block.
//
// Failures of the sources pass through unchanged. A wrapper and its source
// are used by one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "Text/Streams_y.h"

// Reads a memory block that it shares with its creator: the block lives as
// long as the stream or anyone else holds it, and must not change while the
// stream reads it. Nothing is copied.
class CyMemoryInputStream2 : public CyObject,
                             public virtual IyRewindableInputStream,
                             public virtual IyBufferedInputStream {
 public:
  CyMemoryInputStream2(std::shared_ptr<const uint8_t[]> Block, Int64 Count) : _Block(std::move(Block)), _Count(Count) {}
  Int64 Read(void* P, Int64 Count) override;
  void Rewind() override { _Where = 0; }
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override { return _Count; }
  Int64 getCountToGo() override { return _Count - _Where; }
  Int64 getWhere() override { return _Where; }
  // The bytes not read yet (getCountToGo of them), read in place.
  const uint8_t* getBytesToGo() const { return _Block.get() + _Where; }

 private:
  std::shared_ptr<const uint8_t[]> _Block;
  Int64 _Count;
  Int64 _Where = 0;
};

// The first MaxByteCount bytes (or fewer, at the end) of an input, read
// once into a block of their own when made; the input is left just after
// them and never touched again.
class CyMaxSizeBufferedInputStream : public CyObject, public virtual IyBufferedInputStream {
 public:
  CyMaxSizeBufferedInputStream(const Ref<IyInputStream>& InputStream, Int64 MaxByteCount);
  Int64 Read(void* P, Int64 Count) override { return _Stream->Read(P, Count); }
  Int64 Seek(Int64 Where) override { return _Stream->Seek(Where); }
  Int64 getCount() override { return _Stream->getCount(); }
  Int64 getCountToGo() override { return _Stream->getCountToGo(); }
  Int64 getWhere() override { return _Stream->getWhere(); }

 private:
  Ref<CyMemoryInputStream2> _Stream;
};

class CyMaxSizeRewindableInputStream : public CyObject, public virtual IyRewindableInputStream {
 public:
  CyMaxSizeRewindableInputStream(const Ref<IyInputStream>& InputStream, Int64 MaxByteCount);
  Int64 Read(void* P, Int64 Count) override { return _Stream->Read(P, Count); }
  void Rewind() override { _Stream->Rewind(); }

 private:
  Ref<CyMemoryInputStream2> _Stream;
};

// The bytes of Input, up to MaxByteCount, in a block of their own.
Ref<CyMemoryInputStream2> ReadHead(const Ref<IyInputStream>& InputStream, Int64 MaxByteCount);

// A buffered source whose first bytes (at most 1024, taken when the wrapper
// is made over a source standing at its start) are served from memory.
// Whenever the position lies beyond the head, the source stands at it.
class CyBufferedBufferedInputStream : public CyObject, public virtual IyBufferedInputStream {
 public:
  static constexpr Int64 HeadSize = 1024;
  explicit CyBufferedBufferedInputStream(const Ref<IyBufferedInputStream>& BufferedInputStream);
  Int64 Read(void* P, Int64 Count) override;
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override;
  Int64 getCountToGo() override;
  Int64 getWhere() override;

 private:
  Ref<IyBufferedInputStream> _BufferedInputStream1;  // the head
  Ref<IyBufferedInputStream> _BufferedInputStream2;  // the source
};

// The same over a rewindable source: Rewind reads the head from the source
// again and drops it, so that the source stands just after the head.
class CyBufferedRewindableInputStream : public CyObject, public virtual IyRewindableInputStream {
 public:
  explicit CyBufferedRewindableInputStream(const Ref<IyRewindableInputStream>& RewindableInputStream);
  Int64 Read(void* P, Int64 Count) override;
  void Rewind() override;

 private:
  Ref<IyBufferedInputStream> _BufferedInputStream1;
  Ref<IyRewindableInputStream> _RewindableInputStream2;
};

using TyArrayOfBufferedInputStream = std::vector<Ref<IyBufferedInputStream>>;

// The parts one after another, as one stream.
class CyBufferedInputStreams : public CyObject, public virtual IyBufferedInputStream {
 public:
  explicit CyBufferedInputStreams(const TyArrayOfBufferedInputStream& BufferedInputStreams);
  Int64 Read(void* P, Int64 Count) override;
  // Beyond the end: every part at its end, the total size answered. A
  // negative position leaves every part at 0 and answers 0.
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override;
  Int64 getCountToGo() override { return getCount() - getWhere(); }
  Int64 getWhere() override;

 private:
  TyArrayOfBufferedInputStream _BufferedInputStreams;
  Ref<IyBufferedInputStream> _BufferedInputStream;
  Integer _BufferedInputStreamIndex = 0;
};
