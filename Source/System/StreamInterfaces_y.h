// The byte stream interfaces that every layer reads and writes through.
//
// Read(P, Count) copies at most Count bytes to P and answers how many; 0 only
// at the end of the stream (a short read is not the end). Write(P, Count)
// stores all Count bytes or raises. Positions and counts are signed 64-bit
// byte counts. Streams are used by one thread at a time.
//
// The base layer's own byte stores (the FIFO, data blocks) read and write
// through them; the stream classes are in Text/Streams_y.h.
#pragma once

#include <vector>

#include "System/Format_y.h"
#include "System/Object_y.h"

struct IyInputStream : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C6CDB4E-4BEF-4D67-9217-D1FF122D729E}");
  virtual Int64 Read(void* P, Int64 Count) = 0;
};
Y_REGISTER_INTERFACE(IyInputStream);

struct IyOutputStream : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{244FDF79-A4D4-4F4A-9F2E-C653051B8394}");
  virtual void Write(const void* P, Int64 Count) = 0;
};
Y_REGISTER_INTERFACE(IyOutputStream);

// An input stream of known size: Seek clamps into 0 .. getCount and answers
// the new position.
struct IyBufferedInputStream : virtual IyInputStream {
  static constexpr TGUID IID = MakeGUID("{0A1A30F5-0023-4ACC-AA4C-2E79163C4904}");
  virtual Int64 Seek(Int64 Where) = 0;
  virtual Int64 getCount() = 0;
  virtual Int64 getCountToGo() = 0;
  virtual Int64 getWhere() = 0;
};
Y_REGISTER_INTERFACE(IyBufferedInputStream);

// An output stream that holds what was written: Seek cuts it to Where
// clamped into 0 .. getCount and answers the new count; writing continues at
// the end.
struct IyBufferedOutputStream : virtual IyOutputStream {
  static constexpr TGUID IID = MakeGUID("{A66D70E5-64E9-48B8-A21E-FD78D030BC64}");
  virtual Int64 Seek(Int64 Where) = 0;
  virtual Int64 getCount() = 0;
};
Y_REGISTER_INTERFACE(IyBufferedOutputStream);

// An input stream whose next Read can start at the first byte again.
struct IyRewindableInputStream : virtual IyInputStream {
  static constexpr TGUID IID = MakeGUID("{C1701DDB-F4BE-41E1-BB9F-F3122704F655}");
  virtual void Rewind() = 0;
};
Y_REGISTER_INTERFACE(IyRewindableInputStream);

// An object that hands on what it collected only when its writer is done
// (the collecting output streams, the encoding streams, a text writer over
// one). Finish does that work and raises what it raises (the target's write
// errors, unencodable characters); the first call finishes, later calls do
// nothing, and writing after it is a programming error. Releasing an object
// that was not finished drops what it collected: destructors only clean up.
struct IyFinishable : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{30269F1C-1078-49C8-9E11-31F634B11A77}");
  virtual void Finish() = 0;
};
Y_REGISTER_INTERFACE(IyFinishable);

// Finishes the object behind R when it is finishable; nothing otherwise.
template <class T>
void FinishIfFinishable(const Ref<T>& R) {
  if (auto F = Query<IyFinishable>(R)) F->Finish();
}

// An indenting writer of UTF-16 text lines. Counts are UTF-16 code units;
// P points to code units. WriteLineEnter indents the following lines by one
// step after its line; WriteLineLeave takes one step away before its line.
struct IyTextOutputStream : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{46519FC1-23AC-4EE5-A6FB-06042C4E80FD}");
  virtual void WriteLine(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void WriteLine(StringView Text) = 0;
  virtual void WriteLine(const Char* P, Int64 Count) = 0;
  virtual void WriteLine() = 0;
  virtual void WriteLineEnter(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void WriteLineEnter(StringView Text) = 0;
  virtual void WriteLineEnter(const Char* P, Int64 Count) = 0;
  virtual void WriteLineEnter() = 0;
  virtual void WriteLineLeave(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void WriteLineLeave(StringView Text) = 0;
  virtual void WriteLineLeave(const Char* P, Int64 Count) = 0;
  virtual void WriteLineLeave() = 0;
  virtual void Write(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void Write(StringView Text) = 0;
  virtual void Write(const Char* P, Int64 Count) = 0;
  // Code units written so far, indentation and newlines included.
  virtual Int64 getCount() = 0;
};
Y_REGISTER_INTERFACE(IyTextOutputStream);

// Typed values read back in the layout of IyOutputStreamWriter. A stream
// that ends early gives false, 0, nil, U+0000 or the code units that were
// there: a damaged state file never raises or allocates more than it holds.
struct IyInputStreamReader : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{38C731C3-1421-4932-9A49-4F287F969539}");
  virtual bool ReadBoolean() = 0;
  virtual Integer ReadInteger() = 0;
  virtual void* ReadPointer() = 0;
  virtual Char ReadUnicodeChar() = 0;
  virtual String ReadString() = 0;
};
Y_REGISTER_INTERFACE(IyInputStreamReader);

// Typed values written one after another, little-endian, without tags:
// Boolean 1 byte (0 or 1), Integer 4, Pointer 8 (the raw address, meaningful
// only inside the writing process), UnicodeChar 2, String an Integer count of
// code units followed by the units.
struct IyOutputStreamWriter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B9EC3A8F-D5E0-4242-A106-698DE79AF20B}");
  virtual void WriteBoolean(bool Data) = 0;
  virtual void WriteInteger(Integer Data) = 0;
  virtual void WritePointer(const void* Data) = 0;
  virtual void WriteUnicodeChar(Char Data) = 0;
  virtual void WriteString(StringView Data) = 0;
};
Y_REGISTER_INTERFACE(IyOutputStreamWriter);

using TyArrayOfOutputStream = std::vector<Ref<IyOutputStream>>;

// Copies an input stream into output streams, or reads it away.
struct IyStreamPump : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{FDF19B9D-913D-4E8F-AB99-865FD5A420C1}");
  // At most MaxByteCount bytes of the input into the output.
  virtual void Pump(const Ref<IyInputStream>& InputStream, const Ref<IyOutputStream>& OutputStream,
                    Int64 MaxByteCount) = 0;
  // The whole input into the output.
  virtual void Pump(const Ref<IyInputStream>& InputStream, const Ref<IyOutputStream>& OutputStream) = 0;
  // The whole input into every output, chunk by chunk in array order; with
  // no outputs the input is read to its end.
  virtual void Pump(const Ref<IyInputStream>& InputStream, const TyArrayOfOutputStream& OutputStreams) = 0;
  // Reads and drops at most MaxByteCount bytes.
  virtual void Pump(const Ref<IyInputStream>& InputStream, Int64 MaxByteCount) = 0;
  // Reads and drops everything.
  virtual void Pump(const Ref<IyInputStream>& InputStream) = 0;
};
Y_REGISTER_INTERFACE(IyStreamPump);
