#include "System/XYZ30_y.h"

#include "System/UserInterfaceHost_y.h"

namespace {
constexpr Integer AssertCheckOnMainThread = 41;
thread_local TyXYZ30Run GRun;

void CheckRun() {
  if (GRun && GRun->load(std::memory_order_acquire)) throw CyXYZ30StoppedException();
}
}  // namespace

TyXYZ30RunScope::TyXYZ30RunScope(TyXYZ30Run Run) : _Outer(std::move(GRun)) { GRun = std::move(Run); }
TyXYZ30RunScope::~TyXYZ30RunScope() { GRun = std::move(_Outer); }

void CyXYZ30::Check() {
  yAssert(!IsProcessMainThread(), u"Source\\System\\XYZ30_y", AssertCheckOnMainThread);
  CheckRun();
}

void CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_() {
  if (!IsProcessMainThread()) CheckRun();
}

void CyXYZ30::Stop() {
  if (GRun) GRun->store(true, std::memory_order_release);
}

void CyXYZ30::MUST_BE_MAIN_THREAD(StringView Unit, Integer Line) { yAssert(IsProcessMainThread(), Unit, Line); }
void CyXYZ30::MUST_BE_THREAD(StringView Unit, Integer Line) { yAssert(!IsProcessMainThread(), Unit, Line); }
