#include "System/DesignHost_y.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "System/Exceptions_y.h"

namespace {

std::string ReadText(const char* Path) {
  std::ifstream In(Path);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

}  // namespace

Ref<IyUTCDateTime> UTCDateTimeFromUnixTime(Int64 Stamp) {
  return New<CyUTCDateTime>(static_cast<double>(Stamp) / 86400 + 25569);
}

Int64 TracerPidOfStatus(std::string_view StatusText) {
  constexpr std::string_view Key = "\nTracerPid:";
  size_t P = StatusText.find(Key);
  if (P == std::string_view::npos) return 0;
  P += Key.size();
  while (P < StatusText.size() && (StatusText[P] == ' ' || StatusText[P] == '\t')) ++P;
  Int64 Pid = 0;
  for (; P < StatusText.size() && StatusText[P] >= '0' && StatusText[P] <= '9'; ++P)
    Pid = Pid * 10 + (StatusText[P] - '0');
  return Pid;
}

Ref<IyUTCDateTime> CyDesignHost::GetBuiltUTCDateTime() {
  struct stat St;
  CheckPosix(stat("/proc/self/exe", &St));
  return UTCDateTimeFromUnixTime(St.st_mtime);
}

bool CyDesignHost::IsDesignTime() {
  if (_IsDesignTime == 0) {
    // No development environment hosts the system's code in its own
    // process here: it runs only in its own executables.
    _IsDesignTime = -1;
  }
  return _IsDesignTime == 1;
}

bool CyDesignHost::IsRunningWithDebugger() { return TracerPidOfStatus(ReadText("/proc/self/status")) != 0; }

Ref<IyDesignHost> DesignHost() {
  static const Ref<IyDesignHost> Host = New<CyDesignHost>();
  return Host;
}
