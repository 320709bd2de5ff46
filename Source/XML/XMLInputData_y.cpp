/*
 * Ties a document's byte stream to the file type detected for it, and hands out that same stream
 * set to its first byte or just behind its byte-order mark.
 */
#include "XML/XMLInputData_y.h"

#include "IO/FileSystem_y.h"
#include "System/Exceptions_y.h"

Ref<IyRewindableInputStream> CyXMLInputDataFromRewindableInputStream::OpenRewindableInputStream() {
  _RewindableInputStream->Rewind();
  return _RewindableInputStream;
}

Ref<IyRewindableInputStream> CyXMLInputDataFromRewindableInputStream::OpenRewindableInputStreamAndSkipBOM() {
  // Without a mark in the file type, the stream is returned at its first byte.
  Ref<IyRewindableInputStream> S = OpenRewindableInputStream();
  if (_Filetype->getBOM()) {
    const AnsiString Mark = _Filetype->getEncoding()->getBOMBytes();
    AnsiString Read(Mark.size(), '\0');
    Int64 Got = 0;
    // One Read may deliver fewer bytes than asked: a 3-byte mark can arrive as 2 and then 1. At
    // the end of the stream the loop stops, and the short count fails the assertion below.
    while (Got < Int64(Mark.size())) {
      const Int64 N = S->Read(Read.data() + Got, Int64(Mark.size()) - Got);
      if (N <= 0) break;
      Got += N;
    }
    constexpr Integer AssertMarkRead = 20;
    yAssert(Got == Int64(Mark.size()) && Read == Mark, u"Source\\XML\\XMLInputData_y", AssertMarkRead);
  }
  return S;
}

void CyXMLInputDataFromRewindableInputStream::Detect(const Ref<IyURL>& URL,
                                                     const Ref<IyRewindableInputStream>& RewindableInputStream) {
  _RewindableInputStream = RewindableInputStream;
  // Detection may leave the stream anywhere, which does no harm because both Open methods rewind
  // first.
  _Filetype = CyFiletypeDetector::DetectInEncodedFull(
      New<CyRewindableInputSource>(URL, true, RewindableInputStream, StringView()));
}

CyXMLInputDataFromAnsiString::CyXMLInputDataFromAnsiString(const AnsiString& Data) {
  Detect(PlaceholderFileURL(), New<CyAnsiStringRewindableInputStream>(Data));
}

CyXMLInputDataFromURL::CyXMLInputDataFromURL(const Ref<IyURL>& URL) {
  Detect(URL, FileSystems()->OpenRewindableInputStream(URL));
}

CyXMLInputDataFromURL::CyXMLInputDataFromURL(const Ref<IyURL>& URL,
                                             const Ref<IyRewindableInputStream>& RewindableInputStream) {
  Detect(URL, RewindableInputStream);
}
