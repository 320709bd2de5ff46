// CyDesignHost: what the running executable knows about itself: when it was
// built, whether it runs inside a development environment's own process
// (never, in this build), and whether a debugger is attached.
#pragma once

#include <string_view>

#include "System/DateTime_y.h"

struct IyDesignHost : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{57D80A9A-1176-4002-9D7D-EEDBD9632347}");
  // The link time of the running executable (its file's modification time).
  virtual Ref<IyUTCDateTime> GetBuiltUTCDateTime() = 0;
  // Always false.
  virtual bool IsDebugging() = 0;
  // Worked out once, then kept for the life of the process.
  virtual bool IsDesignTime() = 0;
  // A tracer is attached to the process now (asked anew on each call).
  virtual bool IsRunningWithDebugger() = 0;
};
Y_REGISTER_INTERFACE(IyDesignHost);

class CyDesignHost : public CyObject, public virtual IyDesignHost {
 public:
  Ref<IyUTCDateTime> GetBuiltUTCDateTime() override;
  bool IsDebugging() override { return false; }
  bool IsDesignTime() override;
  bool IsRunningWithDebugger() override;

 private:
  // 0 not yet determined, 1 inside the development environment, -1 not.
  Integer _IsDesignTime = 0;
};

// The process-wide design host, created on first use. The first call comes
// from start-up code on the main thread, before other threads exist.
Ref<IyDesignHost> DesignHost();

// The UTC date-time of a time stamp in seconds since 1970-01-01 00:00 UTC.
Ref<IyUTCDateTime> UTCDateTimeFromUnixTime(Int64 Stamp);
// The tracer's process id in the text of /proc/<pid>/status, 0 for none.
Int64 TracerPidOfStatus(std::string_view StatusText);
