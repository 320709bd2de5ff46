#include "XML/LineIterator_y.h"

#include <algorithm>

#include "Text/Streams_y.h"

CyInputStreamLineIterator::CyInputStreamLineIterator(const Ref<IyInputStream>& InputStream) {
  // Read into a buffer of code units and append them, so the text is never
  // filled with zeros only to be overwritten. A read may end inside a code
  // unit: its low byte waits in the buffer's first unit for the high one.
  // A last odd byte is no code unit and is dropped.
  Char Buffer[8192];
  auto* const Bytes = reinterpret_cast<unsigned char*>(Buffer);
  size_t Held = 0;  // bytes at the start of the buffer from the last read
  for (;;) {
    const Int64 N = InputStream->Read(Bytes + Held, Int64(sizeof Buffer - Held));
    if (N <= 0) break;
    const size_t Have = Held + size_t(N);
    const size_t Units = Have / 2;
    // Room for the terminating zero too, so that it never moves the text.
    if (_Text.capacity() < _Text.size() + Units + 1)
      _Text.reserve(std::max(2 * _Text.capacity(), _Text.size() + Units + 1));
    _Text.append(Buffer, Units);
    Held = Have - Units * 2;
    if (Held) Bytes[0] = Bytes[Units * 2];
  }
  _Text.push_back(u'\0');
  Next();
}

CyInputStreamLineIterator::CyInputStreamLineIterator(String Text) : _Text(std::move(Text)) {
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
    // The three units that end a line lie below every other the text's
    // lines hold but tabs and controls: one test passes nearly all.
    if (C > u'\r') continue;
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

CyTextViewLineIterator::CyTextViewLineIterator(StringView Text) : _Text(Text) { Next(); }

// Splits as CyInputStreamLineIterator does, the end of the text standing
// for its terminating zero.
void CyTextViewLineIterator::Next() {
  _Reader = _NextText;
  if (getIsDone()) return;
  ++_CurrentLine;
  const size_t End = _Text.size();
  size_t I = _Reader;
  // One test passes nearly every unit: the three that end a line lie below
  // all others but tabs and controls.
  auto EndsLine = [](Char C) { return C <= u'\r' && (C == 0 || C == u'\n' || C == u'\r'); };
  while (I < End && !EndsLine(_Text[I])) ++I;
  _Line.assign(_Text.substr(_Reader, I - _Reader));
  if (I < End && _Text[I] == u'\r' && I + 1 < End && _Text[I + 1] == u'\n') ++I;
  _NextText = I + 1;
}
