// CyProfiler: a stopwatch that writes timed lines to the log.
//
// A timed line is "SS.MMM - text": the seconds (without whole minutes) and
// milliseconds since the last Start, then the text. Time is taken from a
// monotonic clock, so the elapsed time is right across midnight and across
// changes of the system clock. The profiler keeps its fields without a lock
// and is meant for one thread.
//
// Times are taken on std::chrono::steady_clock; tests pass their own clock to
// the constructor.
#pragma once

#include <functional>

#include "System/Format_y.h"
#include "System/Object_y.h"

struct IyProfiler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{FAEF17E7-0BA8-44DE-8AFB-AD049644DE86}");
  // Restarts the stopwatch; a text that is not empty is logged with the
  // prefix 00.000.
  virtual void Start(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void Start(StringView Text) = 0;
  virtual void Start() = 0;
  // Logs a timed line; an empty or blank text logs an empty line.
  virtual void Write(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void Write(StringView Text) = 0;
  virtual void Write() = 0;
  // The timed line, then the log's enter mark.
  virtual void WriteEnter(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void WriteEnter(StringView Text) = 0;
  virtual void WriteEnter() = 0;
  // The log's leave mark, then the timed line.
  virtual void WriteLeave(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void WriteLeave(StringView Text) = 0;
  virtual void WriteLeave() = 0;
  // A block with the current call stack.
  virtual void WriteStack() = 0;
  // The elapsed time as "SS.MMM".
  virtual String getTime() = 0;
  // The elapsed milliseconds since the last Start.
  virtual Integer getTimeInMSec() = 0;
};
Y_REGISTER_INTERFACE(IyProfiler);

class CyProfiler final : public CyObject, public virtual IyProfiler {
 public:
  // Milliseconds on a clock that never goes back.
  using TyClock = std::function<Int64()>;
  static Int64 MonotonicMilliseconds();

  // Starts with an empty text. Clock replaces the monotonic clock (tests).
  explicit CyProfiler(TyClock Clock = MonotonicMilliseconds);

  void Start(StringView FormatStr, TyFormatArgs Args) override;
  void Start(StringView Text) override;
  void Start() override { Start(u""); }
  void Write(StringView FormatStr, TyFormatArgs Args) override;
  void Write(StringView Text) override;
  void Write() override { Write(u""); }
  void WriteEnter(StringView FormatStr, TyFormatArgs Args) override;
  void WriteEnter(StringView Text) override;
  void WriteEnter() override { WriteEnter(u""); }
  void WriteLeave(StringView FormatStr, TyFormatArgs Args) override;
  void WriteLeave(StringView Text) override;
  void WriteLeave() override { WriteLeave(u""); }
  void WriteStack() override;
  String getTime() override;
  Integer getTimeInMSec() override;

 protected:
  ~CyProfiler() override = default;

 private:
  // Takes the time into _Previous and answers the elapsed milliseconds.
  Int64 Lap();

  Int64 _Start = 0;
  Int64 _Previous = 0;
  TyClock _Clock;
};

// The process-wide profiler, made on the first call and kept to the end of
// the process; the start-up routine starts it.
Ref<IyProfiler> Profiler();
