#include "XML/XMLInputData_y.h"

#include "IO/FileSystem_y.h"
#include "System/Exceptions_y.h"

Ref<IyRewindableInputStream> CyXMLInputDataFromRewindableInputStream::OpenRewindableInputStream() {
  _RewindableInputStream->Rewind();
  return _RewindableInputStream;
}

Ref<IyRewindableInputStream> CyXMLInputDataFromRewindableInputStream::OpenRewindableInputStreamAndSkipBOM() {
  Ref<IyRewindableInputStream> S = OpenRewindableInputStream();
  if (_Filetype->getBOM()) {
    const AnsiString Mark = _Filetype->getEncoding()->getBOMBytes();
    AnsiString Read(Mark.size(), '\0');
    Int64 Got = 0;
    while (Got < Int64(Mark.size())) {
      const Int64 N = S->Read(Read.data() + Got, Int64(Mark.size()) - Got);
      if (N <= 0) break;
      Got += N;
    }
    yAssert(Got == Int64(Mark.size()) && Read == Mark, u"Source\\XML\\XMLInputData_y", 20);
  }
  return S;
}

void CyXMLInputDataFromRewindableInputStream::Detect(const Ref<IyURL>& URL,
                                                     const Ref<IyRewindableInputStream>& RewindableInputStream) {
  _RewindableInputStream = RewindableInputStream;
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

CyInputStreamLineIterator::CyInputStreamLineIterator(const Ref<IyInputStream>& InputStream) {
  const Ref<CyStringOutputStream> Out = New<CyStringOutputStream>(_Text);
  New<CyStreamPump>()->Pump(InputStream, Ref<IyOutputStream>(Out));
  Out->Finish();
  _Text.push_back(u'\0');
  Next();
}

void CyInputStreamLineIterator::Next() {
  _Reader = _NextText;
  if (getIsDone()) return;
  ++_CurrentLine;
  size_t I = _Reader;
  for (;; ++I) {
    const Char C = _Text[I];
    if (C == 0 || C == u'\n') {
      _Text[I] = 0;
      _NextText = I + 1;
      return;
    }
    if (C == u'\r') {
      _Text[I] = 0;
      if (_Text[I + 1] == u'\n') _Text[++I] = 0;
      _NextText = I + 1;
      return;
    }
  }
}
