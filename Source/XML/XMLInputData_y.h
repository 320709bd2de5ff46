// What a processor reads: the document's bytes from the start as often as
// it needs, with or without the byte-order mark, and its file type.
#pragma once

#include "Text/Streams_y.h"
#include "XML/Filetype_y.h"

struct IyXMLInputData : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B1FC290-9023-4331-B190-B0BF0BAD9862}");
  // Rewinds the one stream and returns it: two readers must not read at
  // the same time.
  virtual Ref<IyRewindableInputStream> OpenRewindableInputStream() = 0;
  // The same, positioned behind the byte-order mark when the file type
  // says the document has one; raises EAssertionFailed when the bytes are
  // not the encoding's mark.
  virtual Ref<IyRewindableInputStream> OpenRewindableInputStreamAndSkipBOM() = 0;
  virtual Ref<IyFiletype> getFiletype() = 0;
};
Y_REGISTER_INTERFACE(IyXMLInputData);

// Input data over one stream whose file type the caller knows.
class CyXMLInputDataFromRewindableInputStream : public CyObject, public virtual IyXMLInputData {
 public:
  CyXMLInputDataFromRewindableInputStream(const Ref<IyFiletype>& Filetype,
                                          const Ref<IyRewindableInputStream>& RewindableInputStream)
      : _Filetype(Filetype), _RewindableInputStream(RewindableInputStream) {}
  Ref<IyRewindableInputStream> OpenRewindableInputStream() override;
  Ref<IyRewindableInputStream> OpenRewindableInputStreamAndSkipBOM() override;
  Ref<IyFiletype> getFiletype() override { return _Filetype; }

 protected:
  // For the classes that detect the file type once they hold the stream.
  CyXMLInputDataFromRewindableInputStream() = default;
  // Detects the file type of the stream under URL.
  void Detect(const Ref<IyURL>& URL, const Ref<IyRewindableInputStream>& RewindableInputStream);

 private:
  Ref<IyFiletype> _Filetype;
  Ref<IyRewindableInputStream> _RewindableInputStream;
};

// Input data over bytes held in memory (such as the minimal document
// "<root/>"), detected under the placeholder URL "file:///C:/----.---".
class CyXMLInputDataFromAnsiString : public CyXMLInputDataFromRewindableInputStream {
 public:
  explicit CyXMLInputDataFromAnsiString(const AnsiString& Data);
};

// Input data of a document opened through the file systems (or over a
// stream of it that the caller opened), detected under its URL. Failures
// of opening, reading and detection pass through.
class CyXMLInputDataFromURL : public CyXMLInputDataFromRewindableInputStream {
 public:
  explicit CyXMLInputDataFromURL(const Ref<IyURL>& URL);
  CyXMLInputDataFromURL(const Ref<IyURL>& URL, const Ref<IyRewindableInputStream>& RewindableInputStream);
};

// The lines of a text, one at a time, for readers that scan line by line.
struct IyLineIterator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{ED2C6906-A926-4863-9156-9CCE6A56EB6A}");
  virtual void Next() = 0;
  // No current line.
  virtual bool getIsDone() = 0;
  // The current line is known to be the last.
  virtual bool getIsLastLine() = 0;
  // From 1; after the last line it stays at that line's number.
  virtual Integer getCurrentLine() = 0;
  // The current line, zero-terminated; valid until the next Next.
  virtual const Char* getCurrentText() = 0;
  // False allows the reader to pass over the current line unscanned.
  virtual bool getMustParseCurrent() = 0;
};
Y_REGISTER_INTERFACE(IyLineIterator);

// The lines of a UTF-16LE input stream, read whole once at creation and
// split in place: a line ends at CR, LF, CR LF or a zero character. An
// empty input has one empty line; a text ending with a break has a last,
// empty line. The last line is never announced as such.
class CyInputStreamLineIterator : public CyObject, public virtual IyLineIterator {
 public:
  explicit CyInputStreamLineIterator(const Ref<IyInputStream>& InputStream);
  void Next() override;
  bool getIsDone() override { return _Reader >= _Text.size(); }
  bool getIsLastLine() override { return false; }
  Integer getCurrentLine() override { return _CurrentLine; }
  const Char* getCurrentText() override { return _Text.data() + _Reader; }
  bool getMustParseCurrent() override { return true; }

 private:
  Integer _CurrentLine = 0;
  String _Text;          // the whole text and its terminating zero
  size_t _Reader = 0;    // start of the current line
  size_t _NextText = 0;  // first character after the current line's break
};
