// What a processor reads: the document's bytes from the start as often as
// it needs, with or without the byte-order mark, and its file type.
#pragma once

#include "Text/Streams_y.h"
#include "XML/Filetype_y.h"
#include "XML/LineIterator_y.h"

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
