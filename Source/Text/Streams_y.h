// The basic byte streams over the interfaces of System/StreamInterfaces_y.h:
// NIL streams, memory and string streams, buffered and rewindable wrappers,
// the collecting output streams, the text writer, the typed reader and
// writer, the pump.
//
// Work on release is an explicit Finish (IyFinishable): the collecting streams
// (CyBufferedOutputStream, CyStringOutputStream, CyAnsiStringOutputStream), the
// encoding streams and a text writer over a code page hand on their bytes only
// there, raising what that raises; a stream released unfinished drops what it
// collected. FinishIfFinishable(R) finishes whatever supports it; wrappers
// finish the streams they made, never the caller's target.
#pragma once

#include <vector>

#include "System/Format_y.h"
#include "System/Object_y.h"
#include "System/StreamInterfaces_y.h"

// ---------------------------------------------------------------------------
// Basic streams.

// Abstract bases of streams that only read or only write.
class CyInputStream : public CyObject, public virtual IyInputStream {};
class CyOutputStream : public CyObject, public virtual IyOutputStream {};

// Streams without content, for callers that need a stream but have none.
class CyInputStreamNIL : public CyObject, public virtual IyInputStream {
 public:
  Int64 Read(void*, Int64) override { return 0; }
};

class CyOutputStreamNIL : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void*, Int64) override {}
};

class CyBufferedInputStreamNIL : public CyObject,
                                 public virtual IyRewindableInputStream,
                                 public virtual IyBufferedInputStream {
 public:
  Int64 Read(void*, Int64) override { return 0; }
  void Rewind() override { Seek(0); }
  Int64 Seek(Int64) override { return 0; }
  Int64 getCount() override { return 0; }
  Int64 getCountToGo() override { return 0; }
  Int64 getWhere() override { return 0; }
};

class CyRewindableInputStreamNIL : public CyObject, public virtual IyRewindableInputStream {
 public:
  Int64 Read(void*, Int64) override { return 0; }
  void Rewind() override {}
};

// A seekable copy of a whole input (or of a byte string) in a temporary
// store: memory up to 100000 bytes, a temporary file beyond. Later changes
// of the source are not seen.
class CyBufferedInputStream : public CyObject,
                              public virtual IyRewindableInputStream,
                              public virtual IyBufferedInputStream {
 public:
  explicit CyBufferedInputStream(const Ref<IyInputStream>& InputStream);
  explicit CyBufferedInputStream(const AnsiString& Text);
  Int64 Read(void* P, Int64 Count) override { return _BufferedInputStream->Read(P, Count); }
  void Rewind() override { Seek(0); }
  Int64 Seek(Int64 Where) override { return _BufferedInputStream->Seek(Where); }
  Int64 getCount() override { return _BufferedInputStream->getCount(); }
  Int64 getCountToGo() override { return _BufferedInputStream->getCountToGo(); }
  Int64 getWhere() override { return _BufferedInputStream->getWhere(); }

 private:
  Ref<IyBufferedInputStream> _BufferedInputStream;
};

// A rewindable stream that forwards to the one it holds.
class CyRewindableInputStreamWrapper : public CyObject, public virtual IyRewindableInputStream {
 public:
  explicit CyRewindableInputStreamWrapper(const Ref<IyRewindableInputStream>& Stream)
      : _RewindableInputStream(Stream) {}
  Int64 Read(void* P, Int64 Count) override { return _RewindableInputStream->Read(P, Count); }
  void Rewind() override { _RewindableInputStream->Rewind(); }

 private:
  Ref<IyRewindableInputStream> _RewindableInputStream;
};

// The same as CyBufferedInputStream, offered as a rewindable stream only.
class CyRewindableInputStream : public CyRewindableInputStreamWrapper {
 public:
  explicit CyRewindableInputStream(const Ref<IyInputStream>& InputStream);
  explicit CyRewindableInputStream(const AnsiString& Text);
};

// Reads its own copy of a memory block.
class CyMemoryInputStream : public CyObject,
                            public virtual IyRewindableInputStream,
                            public virtual IyBufferedInputStream {
 public:
  CyMemoryInputStream(const void* P, Int64 Count);
  ~CyMemoryInputStream() override;
  // Copies min(Count, bytes left); nothing for a Count below 1.
  Int64 Read(void* P, Int64 Count) override;
  void Rewind() override { Seek(0); }
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override { return _Count; }
  Int64 getCountToGo() override { return _Count - _Where; }
  Int64 getWhere() override { return _Where; }
  // The bytes not read yet (getCountToGo of them), for a reader that can
  // work on them in place instead of copying them out.
  const uint8_t* getBytesToGo() const { return _P + _Where; }

 private:
  uint8_t* _P = nullptr;
  Int64 _Count = 0;
  Int64 _Where = 0;
};

// Appends into a block that belongs to its creator: the three variables
// (block, byte count, capacity) must outlive the stream and own the block
// afterwards (free it with std::free). The capacity grows by powers of two,
// the new block zero-filled. Seek cuts to Where clamped into 0 .. count.
class CyMemoryOutputStream : public CyObject, public virtual IyOutputStream, public virtual IyBufferedOutputStream {
 public:
  // Sets the three variables to nil, 0 and 0.
  CyMemoryOutputStream(void*& P, Int64& Count, Int64& Size);
  // A failed allocation, or a count that would grow the block beyond 2^62
  // bytes, frees the block, sets the variables to nil, 0 and 0 and raises
  // std::bad_alloc.
  void Write(const void* P, Int64 Count) override;
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override { return *_CountPtr; }

 private:
  void** _PPtr;
  Int64* _CountPtr;
  Int64* _SizePtr;
};

// The shared part of the collecting output streams: their own block behind a
// memory output stream, and the finished state.
class CyCollectingOutputStream : public CyObject,
                                 public virtual IyOutputStream,
                                 public virtual IyBufferedOutputStream,
                                 public virtual IyFinishable {
 public:
  CyCollectingOutputStream();
  ~CyCollectingOutputStream() override;
  void Write(const void* P, Int64 Count) override;
  Int64 Seek(Int64 Where) override { return _BufferedOutputStream->Seek(Where); }
  Int64 getCount() override { return _BufferedOutputStream->getCount(); }
  void Finish() override;

 protected:
  // Hands the collected bytes on.
  virtual void Deliver(const void* P, Int64 Count) = 0;
  void* _P = nullptr;
  Int64 _Count = 0;
  Int64 _Size = 0;

 private:
  Ref<IyBufferedOutputStream> _BufferedOutputStream;
  bool _Finished = false;
};

// Collects everything; Finish writes it to the target in one piece.
class CyBufferedOutputStream : public CyCollectingOutputStream {
 public:
  explicit CyBufferedOutputStream(const Ref<IyOutputStream>& OutputStream) : _OutputStream(OutputStream) {}

 protected:
  void Deliver(const void* P, Int64 Count) override;

 private:
  Ref<IyOutputStream> _OutputStream;
};

// Collects bytes; Finish sets the caller's byte string to them. Until then
// the variable, which must outlive the stream, keeps its old value.
class CyAnsiStringOutputStream : public CyCollectingOutputStream {
 public:
  explicit CyAnsiStringOutputStream(AnsiString& S) : _SPtr(&S) {}

 protected:
  void Deliver(const void* P, Int64 Count) override;

 private:
  AnsiString* _SPtr;
};

// Collects UTF-16LE bytes; Finish sets the caller's string to Count div 2
// code units (a last odd byte is dropped). Until then the variable, which
// must outlive the stream, keeps its old value.
class CyStringOutputStream : public CyCollectingOutputStream {
 public:
  explicit CyStringOutputStream(String& S) : _SPtr(&S) {}

 protected:
  void Deliver(const void* P, Int64 Count) override;

 private:
  String* _SPtr;
};

// Input streams over a copy of a byte string, and over a copy of a text's
// UTF-16LE code units (2 bytes each).
class CyAnsiStringBufferedInputStream : public CyMemoryInputStream {
 public:
  explicit CyAnsiStringBufferedInputStream(const AnsiString& S) : CyMemoryInputStream(S.data(), Int64(S.size())) {}
};
class CyStringBufferedInputStream : public CyMemoryInputStream {
 public:
  explicit CyStringBufferedInputStream(StringView S) : CyMemoryInputStream(S.data(), 2 * Int64(S.size())) {}
};

// The same offered as rewindable streams only.
class CyAnsiStringRewindableInputStream : public CyRewindableInputStreamWrapper {
 public:
  explicit CyAnsiStringRewindableInputStream(const AnsiString& S);
};
class CyStringRewindableInputStream : public CyRewindableInputStreamWrapper {
 public:
  explicit CyStringRewindableInputStream(StringView S);
};

// The indenting text writer. The first constructor writes UTF-16LE straight
// to OutputStream with CR LF as newline; the second writes through a
// code-page output stream (with or without byte-order mark) with the given
// newline, and its Finish encodes and writes the text.
class CyTextOutputStream : public CyObject, public virtual IyTextOutputStream, public virtual IyFinishable {
 public:
  explicit CyTextOutputStream(const Ref<IyOutputStream>& OutputStream);
  CyTextOutputStream(const Ref<IyOutputStream>& OutputStream, bool BOM, Cardinal CodePage, StringView NL);

  void WriteLine(StringView FormatStr, TyFormatArgs Args) override;
  void WriteLine(StringView Text) override;
  void WriteLine(const Char* P, Int64 Count) override;
  void WriteLine() override;
  void WriteLineEnter(StringView FormatStr, TyFormatArgs Args) override;
  void WriteLineEnter(StringView Text) override;
  void WriteLineEnter(const Char* P, Int64 Count) override;
  void WriteLineEnter() override;
  void WriteLineLeave(StringView FormatStr, TyFormatArgs Args) override;
  void WriteLineLeave(StringView Text) override;
  void WriteLineLeave(const Char* P, Int64 Count) override;
  void WriteLineLeave() override;
  void Write(StringView FormatStr, TyFormatArgs Args) override;
  void Write(StringView Text) override;
  void Write(const Char* P, Int64 Count) override;
  Int64 getCount() override { return _Count; }
  // Finishes the code-page stream of the second constructor; nothing for
  // the first, whose target belongs to the caller.
  void Finish() override;

  // One indentation step more or less.
  void Enter();
  void Leave();

 private:
  Int64 _Count = 0;
  String _Indent;
  String _NL;
  Ref<IyOutputStream> _OutputStream;
  String _Tab;
  bool _OwnsOutputStream = false;
};

class CyInputStreamReader : public CyObject, public virtual IyInputStreamReader {
 public:
  explicit CyInputStreamReader(const Ref<IyInputStream>& InputStream) : _InputStream(InputStream) {}
  bool ReadBoolean() override;
  Integer ReadInteger() override;
  void* ReadPointer() override;
  Char ReadUnicodeChar() override;
  String ReadString() override;

 private:
  // Reads up to Count bytes, calling Read until it has them or the stream
  // ends; answers how many it got.
  Int64 ReadFully(void* P, Int64 Count);
  Ref<IyInputStream> _InputStream;
};

class CyOutputStreamWriter : public CyObject, public virtual IyOutputStreamWriter {
 public:
  explicit CyOutputStreamWriter(const Ref<IyOutputStream>& OutputStream) : _OutputStream(OutputStream) {}
  void WriteBoolean(bool Data) override;
  void WriteInteger(Integer Data) override;
  void WritePointer(const void* Data) override;
  void WriteUnicodeChar(Char Data) override;
  void WriteString(StringView Data) override;

 private:
  Ref<IyOutputStream> _OutputStream;
};

// Copies through one buffer of 1,048,576 bytes per call; the bounded forms
// use a buffer as large as their allowance, at most that size.
class CyStreamPump : public CyObject, public virtual IyStreamPump {
 public:
  static constexpr Int64 BufferSize = 0x100000;
  void Pump(const Ref<IyInputStream>& InputStream, const Ref<IyOutputStream>& OutputStream,
            Int64 MaxByteCount) override;
  void Pump(const Ref<IyInputStream>& InputStream, const Ref<IyOutputStream>& OutputStream) override;
  void Pump(const Ref<IyInputStream>& InputStream, const TyArrayOfOutputStream& OutputStreams) override;
  void Pump(const Ref<IyInputStream>& InputStream, Int64 MaxByteCount) override;
  void Pump(const Ref<IyInputStream>& InputStream) override;
};
