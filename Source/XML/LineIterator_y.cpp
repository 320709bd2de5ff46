#include "XML/LineIterator_y.h"

#include <cstring>

#include "Text/Streams_y.h"

CyInputStreamLineIterator::CyInputStreamLineIterator(const Ref<IyInputStream>& InputStream) {
  // Read straight into the text; a last odd byte is no code unit and is
  // dropped.
  char Buffer[16384];
  size_t Odd = 0;  // 1 when the text's last code unit has only its low byte
  for (;;) {
    const Int64 N = InputStream->Read(Buffer, Int64(sizeof Buffer));
    if (N <= 0) break;
    size_t K = 0;
    if (Odd) _Text.back() = Char(_Text.back() | (uint8_t(Buffer[K++]) << 8));
    const size_t Units = (size_t(N) - K) / 2;
    const size_t Had = _Text.size();
    _Text.resize(Had + Units);
    std::memcpy(_Text.data() + Had, Buffer + K, Units * 2);
    K += Units * 2;
    Odd = size_t(N) - K;
    if (Odd) _Text.push_back(Char(uint8_t(Buffer[K])));
  }
  if (Odd) _Text.pop_back();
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
