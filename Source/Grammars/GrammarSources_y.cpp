#include "Grammars/GrammarSources_y.h"

#include <mutex>

#include "XMLProcessor/Redirector_y.h"

namespace {
std::mutex OpenerLock;
TyGrammarSourceOpener& Opener() {
  static TyGrammarSourceOpener Value;
  return Value;
}
}  // namespace

void SetGrammarSourceOpener(const TyGrammarSourceOpener& NewOpener) {
  std::lock_guard Guard(OpenerLock);
  Opener() = NewOpener;
}

Ref<IyRewindableInputStream> OpenGrammarSource(const Ref<IyURL>& URL) {
  TyGrammarSourceOpener Current;
  {
    std::lock_guard Guard(OpenerLock);
    Current = Opener();
  }
  if (Current) return Current(URL);
  return RedirectorInstance()->OpenAsRewindableInputStream(URL);
}
