#include "System/NoPeekMessageW_y.h"

#include <atomic>

#include "System/UserInterfaceHost_y.h"

namespace {
// Only the main thread changes the count; any thread may read it.
std::atomic<Integer> Count{0};
}  // namespace

void CyNoPeekMessageW::BeginNoPeekMessageW() {
  if (!IsProcessMainThread()) return;
  Count.fetch_add(1);
}

void CyNoPeekMessageW::EndNoPeekMessageW() {
  if (!IsProcessMainThread()) return;
  Count.fetch_sub(1);
}

bool CyNoPeekMessageW::IsNoPeekMessageW() { return Count.load() > 0; }
