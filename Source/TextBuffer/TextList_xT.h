// TxTextList: the line store of one document (IxTextList), with cached
// totals, the ID source its owner plugs in, the file's named-stream store,
// the loads (parallel through TextBuffer/TextListLoader_y) and the save.
// CyTextListIterator encodes the lines one after the other for a save;
// CyTextItemsRewindableInputStream reads the lines as UTF-16LE bytes.
//
// Releasing a list hands its items to the object crusher, so the release of
// millions of line texts runs on the crusher's thread, not the caller's.
//
// LoadFromURL__PARALLEL__ opens a buffered stream through the file system of
// the URL's protocol, lets the detector skip a byte-order mark and reads the
// rest of the file into one CyData block in steps of 4 MiB, each step looked at
// for a zero unit of the encoding (any zero byte, or a zero 16-bit unit of
// UTF-16), so that a binary file, however large, stops the load at once with
// the binary-file error; then the parallel loader (TextListLoader_y) takes
// over. A successful save sets getReplacedOnLoad back to 0.
//
// Saving (SaveToURL) builds a CyTextListIterator, whose construction checks
// every line in the encoder's error bracket (an unencodable character raises
// before the target is opened), then writes mark and lines through the saver
// (AtomicFileSaver_y: file systems that save through a backup) or a 1 MiB
// buffer over the file system's stream, and commits with Finish. A file read
// with the binary encoding (UTF-16LE units) keeps the odd last byte the
// units leave out, and a save in that encoding writes it after the lines, so
// the file comes back byte for byte; a load from text drops it.
//
// A line edit drops the cached anchor, nesting and row totals, but keeps the
// total of the lines' panic marks, adding the marks of the lines copied in and
// taking away those removed: asking whether an XML text is in panic after Enter
// costs no sum over every line.
#pragma once

#include "TextBuffer/TextList_xI.h"

// The values of a line a list makes itself (not the loader's): no bookmark,
// fold or panic mark, one display row, no scanner state or nesting counts.
// The text and the ID are left as they are.
void SetInsertionValues(TxItem& R) noexcept;

class TxTextList : public TxObject, public virtual IxTextList {
 public:
  TxTextList();
  ~TxTextList() override;

  void LoadFromBufferedInputStreamEncoded__NOT_PARALLEL_BECAUSE_OF_PARAMETERS__(
      const Ref<IyURL>& BaseURL, const Ref<IyBufferedInputStream>& BufferedInputStream,
      const Ref<IyParameters>& Parameters, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler, bool& BOM,
      Ref<IyEncoding>& Encoding, bool& EncodingFixed, String& MIME, String& NL) override;
  void LoadFromBufferedInputStreamEncoded__PARALLEL__(const Ref<IyURL>& BaseURL,
                                                      const Ref<IyBufferedInputStream>& BufferedInputStream,
                                                      const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler, bool& BOM,
                                                      Ref<IyEncoding>& Encoding, bool& EncodingFixed, String& MIME,
                                                      String& NL) override;
  void LoadFromDataDecoded__PARALLEL__(const Ref<IyData>& DataDecoded, String& NL) override;
  void LoadFromFIFODecoded__NOT_PARALLEL__OBSOLETE__(const Ref<IyFIFO>& FIFODecoded, String& NL) override;
  void LoadFromText__PARALLEL__(StringView Text, String& NL) override;
  void LoadFromURL__NOT_PARALLEL_BECAUSE_OF_PARAMETERS__(const Ref<IyURL>& URL, const Ref<IyParameters>& Parameters,
                                                         const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler, bool& BOM,
                                                         Ref<IyEncoding>& Encoding, bool& EncodingFixed, String& MIME,
                                                         String& NL) override;
  void LoadFromURL__PARALLEL__(const Ref<IyURL>& URL, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler, bool& BOM,
                               Ref<IyEncoding>& Encoding, bool& EncodingFixed, String& MIME, String& NL) override;
  void SaveToURL(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL) override;
  // Replaces the lines by those a load filled into From, with that load's
  // named-stream store and count of replaced bytes, as if this list had
  // loaded them itself: the records move (no text is copied), and their IDs
  // keep their order but come from this list's source (Count of them asked
  // at once; a list without a source leaves them as they were). From is
  // left empty. Runs on the worker pool for a large text.
  void TakeLoadedLines(TxTextList& From);
  // LoadFromText__PARALLEL__ of a text handed over: its buffer becomes the
  // lines' decoded block (the line ends are written in place), so a whole
  // document's text is not copied once more. Text is left empty.
  void LoadFromString__PARALLEL__(String&& Text, String& NL);
  // Exchanges every line with Other (TxTextItems::ExchangeLines: the
  // records move, IDs and all, no text is copied or released); both lists'
  // cached totals are dropped. The named-stream stores stay.
  void ExchangeLines(TxTextList& Other);
  void InsertBefore(Integer Index, StringView Text) override;
  void InsertAfter(Integer Index, StringView Text) override { InsertBefore(Index + 1, Text); }
  void InsertAtBegin(StringView Text) override { InsertBefore(1, Text); }
  void InsertAtEnd(StringView Text) override { InsertBefore(static_cast<Integer>(getCount() + 1), Text); }
  void InsertBefore(Integer Index, const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) override;
  void InsertAfter(Integer Index, const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) override {
    InsertBefore(Index + 1, TextList, FirstLine, LastLine);
  }
  void InsertAtBegin(const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) override {
    InsertBefore(1, TextList, FirstLine, LastLine);
  }
  void InsertAtEnd(const Ref<IxTextListRD>& TextList, Integer FirstLine, Integer LastLine) override {
    InsertBefore(static_cast<Integer>(getCount() + 1), TextList, FirstLine, LastLine);
  }
  void Remove(Integer Index, Integer Count) override;
  void Remove(Integer Index) override { Remove(Index, 1); }
  void RemoveAtBegin() override { Remove(1, 1); }
  void RemoveAtEnd() override { Remove(static_cast<Integer>(getCount()), 1); }
  void Replace(Integer Index, Integer Count, const Ref<IxTextListRD>& TextList) override;
  Integer Dent(Integer L, const Ref<IyFastStringList>& Source, const Ref<IyFastStringList>& Target) override;
  void Clear() override { _TextItems->Clear(); }
  void Trim(Integer Count) override { _TextItems->Trim(Count); }
  void Merge(Integer Index) override;
  void Split(Integer Index, Integer Where) override;
  Int64 CreateUniqueID() override { return CreateUniqueID(1); }
  // The first of Count identities from the handler (0 without one); they
  // must fit the record's field (TxItem::MaxUniqueID).
  Int64 CreateUniqueID(Int64 Count) override;
  void InvalidateCache() override;
  Integer getScannedLine() override { return _TextItems->getScannedLine(); }
  void ScanStatesUpTo(Integer Line, const Ref<IxXMLParser>& XMLParser) override {
    _TextItems->ScanStatesUpTo(Line, XMLParser);
  }
  void LowerScannedLine(Integer FirstChangedLine) override { _TextItems->LowerScannedLine(FirstChangedLine); }
  void MarkEdited(Integer FirstLine, Integer LastLine) override { _TextItems->MarkEdited(FirstLine, LastLine); }
  Ref<IyADSStore> getADSStore() override { return _ADSStore; }
  Int64 getReplacedOnLoad() override { return _ReplacedOnLoad; }
  void setReplacedOnLoad(Int64 Count) override { _ReplacedOnLoad = Count; }
  Int64 getCount() override { return _TextItems->getCount(); }
  PxItem getItems(Integer Index) override { return _TextItems->getItems(Index); }
  Ref<IxTextItems> getTextItems() override { return _TextItems; }
  Int64 getAnchorLine() override { return _AnchorLine; }
  void setAnchorLine(Int64 AnchorLine) override { _AnchorLine = AnchorLine; }
  Int64 getAnchorRowCount() override { return _AnchorRowCount; }
  void setAnchorRowCount(Int64 AnchorRowCount) override { _AnchorRowCount = AnchorRowCount; }
  Integer getTotalDelta() override;
  void setTotalDelta(Integer TotalDelta) override;
  Integer getTotalPanic() override;
  void setTotalPanic(Integer TotalPanic) override;
  Int64 getTotalRowCount() override;
  void setTotalRowCount(Int64 TotalRowCount) override;
  Ref<IyFIFO> getFIFOUTF16LE(bool BOM, StringView NL, Integer FirstLine, Integer LastLine) override {
    return _TextItems->getFIFOUTF16LE(BOM, NL, FirstLine, LastLine);
  }
  String getText() override;
  void setText(StringView Text) override;
  Ref<IyFIFO> getTextFIFO() override;
  TxCreateUniqueIDEvent getOnCreateUniqueID() override { return _OnCreateUniqueID; }
  void setOnCreateUniqueID(TxCreateUniqueIDEvent OnCreateUniqueID) override { _OnCreateUniqueID = OnCreateUniqueID; }

 private:
  // Inserts Count lines at Index with the values of a line the list makes
  // itself and fresh IDs; answers the first record.
  PxItem InsertFresh(Integer Index, Integer Count);
  // InvalidateCache for a line edit of the list's own: the total of the
  // lines' panic marks stays valid, the edit adding PanicChange to it (a
  // mark changes only with a line's text, which the editor counts in).
  void InvalidateCacheOnLineEdit(Integer PanicChange);

  // A file read with the binary encoding (as UTF-16LE units) of an odd
  // length: its last byte, which no unit holds; a save with that encoding
  // writes it after the text again. -1: none.
  // (Taken before the load: it gives the block's pages back as it decodes.)
  static int OddByteOf(const Ref<IyData>& Data, const Ref<IyEncoding>& Encoding);

  Ref<IyADSStore> _ADSStore;
  Int64 _ReplacedOnLoad = 0;
  int _OddByte = -1;
  Ref<IxTextItems> _TextItems;
  Int64 _AnchorLine = 1;
  Int64 _AnchorRowCount = 0;
  Integer _TotalDelta = -1;
  bool _TotalDeltaValid = false;
  Integer _TotalPanic = -1;
  bool _TotalPanicValid = false;
  Int64 _TotalRowCount = -1;
  bool _TotalRowCountValid = false;
  TxCreateUniqueIDEvent _OnCreateUniqueID;
};

struct IyTextListIterator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B6E9C47-2F8D-4A13-95E6-7C1A3D8B2F50}");
  virtual void First() = 0;
  virtual void Next() = 0;
  // The encoded bytes of the whole text.
  virtual Int64 getCount() = 0;
  virtual const uint8_t* getNewline() = 0;
  virtual Int64 getNewlineCount() = 0;
  virtual bool getIsDone() = 0;
  // The current line's bytes, with the newline unless it is the last line.
  virtual const uint8_t* getLineText() = 0;
  virtual Int64 getLineTextCount() = 0;
};
Y_REGISTER_INTERFACE(IyTextListIterator);

// Construction checks every line inside the encoder's error bracket and
// raises there (before anything is written) when a character cannot be
// encoded (for UTF-8 the lines are looked at on the worker pool and those
// holding a surrogate checked in the bracket in their order); the lines are then encoded one at a time into one buffer
// sized by the longest line (for UTF-8 by its most bytes, 3 per unit, so the exact total of getCount is counted only
// when asked for).
class CyTextListIterator : public CyObject, public virtual IyTextListIterator {
 public:
  // DeferUTF8Check: a UTF-8 iterator made while one worker runs looks at no
  // line; WriteUTF8InParallel's serial write finds a lone surrogate as it
  // encodes, stops, and then runs the same check (the same error); First,
  // a parallel write and CheckNow run it before anything is encoded.
  CyTextListIterator(Ref<IyEncoder> Encoder, StringView Newline, const Ref<IxTextListRD>& TextList,
                     bool DeferUTF8Check = false);
  // Runs a deferred check now (raising as the construction would).
  void CheckNow();
  void First() override;
  void Next() override;
  Int64 getCount() override;
  const uint8_t* getNewline() override { return _Newline.data(); }
  Int64 getNewlineCount() override { return _NewlineCount; }
  bool getIsDone() override { return _Line == _TextItems->getCount() + 1; }
  const uint8_t* getLineText() override { return _LineText.data(); }
  Int64 getLineTextCount() override { return _LineTextCount; }
  // For UTF-8, writes every line with its newline to Out, steps of lines
  // encoded on the worker pool (the next wave of them while the calling
  // thread writes the last one) and written in order from the calling
  // thread, and answers true (the iterator is then done); false for other
  // encoders, writing nothing. With one worker (a process that may run on
  // one processor) the calling thread encodes alone into one buffer of
  // SerialWriteBytes that it writes whenever the next line may not fit:
  // the buffer stays in the processor's cache, and no thread takes turns
  // with the writes (a line longer than it is encoded into a buffer of its
  // own and written at once).
  bool WriteUTF8InParallel(IyOutputStream& Out);
  static constexpr Int64 SerialWriteBytes = 1 << 20;

 private:
  // The construction's check of Lines lines one after the other in the
  // encoder's bracket, counting the longest line's bytes.
  void CheckLinesOneByOne(Int64 Lines);
  // WriteUTF8InParallel on the calling thread alone.
  void WriteUTF8Serially(TxTextItems& Items, IyOutputStream& Out);
  // The UTF-8 check of every line: the longest line's room, then the lines
  // holding a surrogate reported in the encoder's bracket in their order.
  void CheckUTF8Lines(TxTextItems& Items);
  bool _CheckDeferred = false;
  Ref<IyEncoder> _Encoder;
  Ref<IxTextItems> _TextItems;
  Int64 _Count = 0;
  bool _CountKnown = false;
  bool _UTF8 = false;
  Int64 _Line = 0;
  std::vector<uint8_t> _LineText;
  Int64 _LineTextCount = 0;
  Int64 _LineTextCountMax = 0;
  std::vector<uint8_t> _Newline;
  Int64 _NewlineCount = 0;
};

// The lines as UTF-16LE bytes joined by Newline; a read fills its buffer
// across line ends and gives less only at the end of the lines (0 after).
// The lines are read in place: they must not change between reads.
class CyTextItemsRewindableInputStream : public CyObject, public virtual IyRewindableInputStream {
 public:
  CyTextItemsRewindableInputStream(Ref<IxTextItems> TextItems, StringView Newline);
  Int64 Read(void* P, Int64 Count) override;
  void Rewind() override;

 private:
  Int64 _CurrentLine = 0;            // 1-based; 0 before the first read
  Int64 _CurrentLineByteOffset = 0;  // into the line's text and its newline
  String _Newline;
  Ref<IxTextItems> _TextItems;
};
