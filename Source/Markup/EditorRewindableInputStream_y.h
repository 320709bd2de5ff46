// The text of an open document as the bytes of its file: the byte-order
// mark when the file type has one, then the lines joined by the document's
// newline (none after the last) in the file type's encoding, so that a
// processor reading the document sees unsaved edits.
//
// CyEditorRewindableInputStream__MAIN_THREAD__ copies and encodes the whole
// text at creation (the caller holds the document's read lock) and never
// looks at the document again.
//
// CyEditorRewindableInputStream__THREAD_SAFE__ copies nothing at creation:
// the thread that consumes it reads one block of at most 10000 lines per
// refill under the document's read lock, which is held only while the
// change check runs and the block is copied, never while it is encoded or
// consumed (the lock has no writer preference: the gap lets an edit in). A
// UTF-8 block is copied into room the stream keeps and encoded by the
// stream itself (ASCII sixteen units at a time), straight into the reader's
// room when the block surely fits there, else into a buffer it keeps; a
// block of another encoding, or one with a lone surrogate, goes through the
// file type's encoder. The BOM comes in Reads of its own and each block
// ends with a short Read. When the document changed after the stream was created (a
// Rewind does not renew that), a refill raises
// CyEditorTextChangedException, which says so; the stream is then
// abandoned. The document must outlive the stream.
//
// A worker's block copy asks the run registry again every 32,768 units of the
// block's encoding, so a stale run ends within one block.
//
// A UTF-8 worker stream also hands over its blocks' units as they stand
// (IyUnitsInputStream): the same blocks, copied under the lock with the same
// checks, but neither encoded here nor decoded by the reader; a block with
// a lone surrogate raises the encoder's error, as its bytes would.
#pragma once

#include <functional>
#include <vector>

#include "Markup/MarkupDocument_xI.h"
#include "Text/Streams_y.h"
#include "XML/InMemoryInputStream_y.h"

class CyEditorTextChangedException : public QuillException {
 public:
  using QuillException::QuillException;
};

// A document's text taken for CyEditorRewindableInputStream__MAIN_THREAD__:
// its lines in UTF-16 joined by its newline, with the encoding and BOM of
// its file type. Taking it needs the document's read lock; encoding it
// (the stream's constructor) does not, so that a worker holds the lock,
// which the main thread waits for before each change, only for the copy.
struct TyEditorTextCopy {
  Ref<IyData> Text;
  Ref<IyEncoding> Encoding;
  AnsiString BOMBytes;
};
TyEditorTextCopy CopyEditorText(const Ref<IxMarkupDocument>& Editor);
// The encoding and the BOM bytes of the document's file type (UTF-8
// without a mark when it has none).
void EditorEncoding(const Ref<IxMarkupDocument>& Editor, Ref<IyEncoding>& Encoding, AnsiString& BOMBytes);

class CyEditorRewindableInputStream__MAIN_THREAD__ final : public CyObject, public virtual IyRewindableInputStream {
 public:
  explicit CyEditorRewindableInputStream__MAIN_THREAD__(const Ref<IxMarkupDocument>& Editor);
  // Encodes a copy taken before; needs no lock.
  explicit CyEditorRewindableInputStream__MAIN_THREAD__(const TyEditorTextCopy& Copy);
  Int64 Read(void* P, Int64 Count) override { return _DataEncodedRewindableInputStream->Read(P, Count); }
  void Rewind() override { _DataEncodedRewindableInputStream->Rewind(); }

 private:
  Ref<IyData> _DataEncoded;
  Ref<IyRewindableInputStream> _DataEncodedRewindableInputStream;
};

class CyEditorRewindableInputStream__THREAD_SAFE__ final : public CyObject,
                                                           public virtual IyRewindableInputStream,
                                                           public virtual IyUnitsInputStream {
 public:
  static constexpr Integer BlockLines = 10000;

  explicit CyEditorRewindableInputStream__THREAD_SAFE__(const Ref<IxMarkupDocument>& Editor);
  // A read of the version UniqueCurrentID (made under the document's read
  // lock) that never waits for the lock: a refill that finds it taken calls
  // Busy, which raises.
  CyEditorRewindableInputStream__THREAD_SAFE__(const Ref<IxMarkupDocument>& Editor, Int64 UniqueCurrentID,
                                               std::function<void()> Busy);
  Int64 Read(void* P, Int64 Count) override;
  void Rewind() override;
  bool getReadsUnits() override { return _UTF8; }
  std::u16string_view NextUnits(Int64 Most) override;

 private:
  // The next block of lines copied under the read lock (a UTF-8 stream's
  // into _Units, another's into Block), after the checks for a change and
  // a stop, which raise; false at the end of the text.
  bool CopyNextBlock(Ref<IyData>& Block);
  Ref<IyData> _DataEncoded;
  Ref<IyRewindableInputStream> _DataEncodedStream;
  IxMarkupDocument* _Editor;
  Ref<IyEncoder> _Encoder;
  AnsiString _BOMBytes;
  Integer _Line = 1;
  Ref<IyLock> _Lock;
  String _NL;
  Ref<IxTextItems> _TextItems;
  Int64 _UniqueCurrentID;
  std::function<void()> _Busy;
  bool _UTF8 = false;
  std::vector<Char> _Units;
  size_t _UnitsAt = 0;  // the units NextUnits handed over of the block
  std::vector<uint8_t> _Buffer;
  size_t _BufferAt = 0, _BufferEnd = 0;
};

// For a worker that must not wait for the main thread: a copy of the
// document's text as a stream when the read lock can be had at once, nil
// when it cannot. Nil means "skipped": the caller retries or drops its run
// and never reads it as an empty document (which would report false
// errors such as a missing root element).
Ref<IyRewindableInputStream> TryCreateEditorInputStream(const Ref<IxMarkupDocument>& Editor);

// The bytes of lines FirstLine .. LastLine as UTF-16, each followed by NL
// except the last line of the text; counted first, copied into a buffer of
// exactly that size.
Ref<IyData> EditorLinesUTF16(const Ref<IxTextItems>& TextItems, Integer FirstLine, Integer LastLine, StringView NL);
