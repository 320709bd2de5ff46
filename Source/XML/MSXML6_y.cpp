/*
 * Keeps one process-wide engine reference in a function-local static; both public functions touch
 * it only under GEngineLock, so setting and fetching cannot race.
 */
#include "XML/MSXML6_y.h"

#include <mutex>

namespace {
std::mutex GEngineLock;
Ref<IyXMLEngine>& EngineSlot() {
  static Ref<IyXMLEngine> Engine;
  return Engine;
}
}  // namespace

void SetXMLEngine(const Ref<IyXMLEngine>& XMLEngine) {
  std::lock_guard<std::mutex> Guard(GEngineLock);
  EngineSlot() = XMLEngine;
}

Ref<IyXMLEngine> XMLEngine() {
  std::lock_guard<std::mutex> Guard(GEngineLock);
  if (!EngineSlot()) throw EXMLEngineError(u"No XML engine is registered.", static_cast<HRESULT>(0x80004005u));
  return EngineSlot();
}
