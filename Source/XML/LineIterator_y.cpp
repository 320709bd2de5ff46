#include "XML/LineIterator_y.h"

#include "Text/Streams_y.h"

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
