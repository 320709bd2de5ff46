#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Platform/DBus/DBus.h"

std::string BusServiceFilePath(const std::string& Name) {
  std::string Data;
  if (const char* X = std::getenv("XDG_DATA_HOME"); X && *X == '/') Data = X;
  else if (const char* Home = std::getenv("HOME"); Home && *Home == '/') Data = std::string(Home) + "/.local/share";
  else return {};
  return Data + "/dbus-1/services/" + Name + ".service";
}

std::string BusExecQuote(const std::string& Argument) {
  if (!Argument.empty() && Argument.find_first_of(" \t\n'\"\\") == std::string::npos) return Argument;
  // Single quotes keep everything but a single quote, which is closed,
  // escaped and reopened.
  std::string Q = "'";
  for (const char C : Argument) Q += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return Q + "'";
}

namespace {

// Makes each missing folder of Path (mode 0700).
bool MakeFolders(const std::string& Folder) {
  for (size_t I = 1; I <= Folder.size(); ++I) {
    if (I != Folder.size() && Folder[I] != '/') continue;
    const std::string Part = Folder.substr(0, I);
    if (mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

bool WriteBusServiceFile(const std::string& Name, const std::string& Exec, std::string& Error) {
  const std::string Path = BusServiceFilePath(Name);
  if (Path.empty()) {
    Error = "Neither XDG_DATA_HOME nor HOME is set.";
    return false;
  }
  const std::string Text = "[D-BUS Service]\nName=" + Name + "\nExec=" + Exec + "\n";
  {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream Old;
    Old << In.rdbuf();
    if (In && Old.str() == Text) return true;
  }
  if (!MakeFolders(Path.substr(0, Path.rfind('/')))) {
    Error = std::strerror(errno);
    return false;
  }
  const std::string Temporary = Path + "." + std::to_string(getpid()) + ".tmp";
  {
    std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
    Out << Text;
    if (!Out.flush()) {
      Error = "Cannot write " + Temporary;
      ::unlink(Temporary.c_str());
      return false;
    }
  }
  if (::rename(Temporary.c_str(), Path.c_str()) != 0) {
    Error = std::strerror(errno);
    ::unlink(Temporary.c_str());
    return false;
  }
  return true;
}
