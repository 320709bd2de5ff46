#include "System/Profiler_y.h"

#include <chrono>
#include <limits>

#include "System/Log_y.h"
#include "System/StackTrace_y.h"
#include "System/Values_y.h"

namespace {

String TimeText(Int64 Elapsed) {
  // Whole minutes and hours are not shown.
  Int64 Seconds = (Elapsed % 60000) / 1000;
  Int64 Milliseconds = Elapsed % 1000;
  return FormatText(u"%.2u.%.3u", {Seconds, Milliseconds});
}

bool IsBlank(StringView Text) {
  for (Char C : Text)
    if (!yChar::IsWhitespace(C)) return false;
  return true;
}

}  // namespace

Int64 CyProfiler::MonotonicMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

CyProfiler::CyProfiler(TyClock Clock) : _Clock(std::move(Clock)) { Start(u""); }

Int64 CyProfiler::Lap() {
  _Previous = _Clock();
  return _Previous - _Start;
}

void CyProfiler::Start(StringView FormatStr, TyFormatArgs Args) { Start(FormatText(FormatStr, Args)); }

void CyProfiler::Start(StringView Text) {
  _Start = _Clock();
  if (!Text.empty()) Log::Write(TimeText(0) + u" - " + String(Text));
}

void CyProfiler::Write(StringView FormatStr, TyFormatArgs Args) { Write(FormatText(FormatStr, Args)); }

void CyProfiler::Write(StringView Text) {
  String Time = TimeText(Lap());
  if (IsBlank(Text)) Log::Write();
  else Log::Write(Time + u" - " + String(Text));
}

void CyProfiler::WriteEnter(StringView FormatStr, TyFormatArgs Args) { WriteEnter(FormatText(FormatStr, Args)); }

void CyProfiler::WriteEnter(StringView Text) {
  Write(Text);
  Log::WriteEnter();
}

void CyProfiler::WriteLeave(StringView FormatStr, TyFormatArgs Args) { WriteLeave(FormatText(FormatStr, Args)); }

void CyProfiler::WriteLeave(StringView Text) {
  Log::WriteLeave();
  Write(Text);
}

void CyProfiler::WriteStack() {
  const String Rule(60, u'-');
  Log::Write(Rule);
  Log::Write(u"STACK TRACE");
  Log::Write(Rule);
  Log::Write(StackTraceText(0));
  Log::Write(Rule);
}

String CyProfiler::getTime() { return TimeText(Lap()); }

Integer CyProfiler::getTimeInMSec() {
  Int64 Elapsed = _Clock() - _Start;
  return static_cast<Integer>(std::min<Int64>(Elapsed, std::numeric_limits<Integer>::max()));
}

Ref<IyProfiler> Profiler() {
  // Never destroyed: code that runs while the process ends may still use it.
  static const Ref<IyProfiler>* Instance = new Ref<IyProfiler>(New<CyProfiler>());
  return *Instance;
}
