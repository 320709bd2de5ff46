#include "System/Log_y.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "System/ApplicationInfo_y.h"
#include "System/StackTrace_y.h"
#include "System/Utf_y.h"

namespace {

struct TyLogState {
  std::recursive_mutex Lock;
  bool Accepting = true;
  bool Failed = false;  // the file could not be made: drop lines until Open
  int File = -1;
  std::string Path;  // empty until the first line after Open
  Integer Level = 0;
};

// Never destroyed, so that code running at the end of the process can
// still write (its lines are dropped after Close).
TyLogState& State() {
  static TyLogState* S = new TyLogState;
  return *S;
}

// Empty when the cache folder is not the user's private folder.
std::string LogPath() {
  try {
    return PrivateUserProductFolder("XDG_CACHE_HOME", ".cache") + "/Log.txt";
  } catch (const std::exception&) {
    return std::string();
  }
}

// Makes every missing folder of Path's parent with mode 0700.
bool MakeParentFolders(const std::string& Path) {
  for (size_t At = Path.find('/', 1); At != std::string::npos; At = Path.find('/', At + 1)) {
    std::string Folder = Path.substr(0, At);
    if (mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// The open file, made on first use; -1 when it cannot be made.
int LogFile(TyLogState& S) {
  if (S.File >= 0 || S.Failed) return S.File;
  if (S.Path.empty()) S.Path = LogPath();
  if (!S.Path.empty() && MakeParentFolders(S.Path))
    S.File = open(S.Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  S.Failed = S.File < 0;
  return S.File;
}

void WriteAll(int File, const std::string& Bytes) {
  for (size_t Done = 0; Done < Bytes.size();) {
    ssize_t N = ::write(File, Bytes.data() + Done, Bytes.size() - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return;  // a full disk loses log lines, never the caller's work
    Done += static_cast<size_t>(N);
  }
}

void WriteLines(StringView Text) {
  TyLogState& S = State();
  std::lock_guard<std::recursive_mutex> G(S.Lock);
  if (!S.Accepting) return;
  int File = LogFile(S);
  if (File < 0) return;
  const std::string Indent(static_cast<size_t>(2 * S.Level), ' ');
  std::string Bytes;
  // Each line of the text, whatever its line breaks, ends with LF.
  for (size_t Start = 0;;) {
    size_t Break = Text.find_first_of(u"\r\n", Start);
    Bytes += Indent;
    Bytes += CharToUTF8Lenient(Text.substr(Start, Break == StringView::npos ? StringView::npos : Break - Start));
    Bytes += '\n';
    if (Break == StringView::npos) break;
    Start = Break + (Text[Break] == u'\r' && Break + 1 < Text.size() && Text[Break + 1] == u'\n' ? 2 : 1);
    if (Start == Text.size()) break;
  }
  WriteAll(File, Bytes);
}

void Indent(Integer Delta) {
  TyLogState& S = State();
  std::lock_guard<std::recursive_mutex> G(S.Lock);
  S.Level = std::max<Integer>(0, S.Level + Delta);
}

}  // namespace

void Log::Open() {
  TyLogState& S = State();
  std::lock_guard<std::recursive_mutex> G(S.Lock);
  if (S.File < 0) {
    S.Path.clear();
    S.Failed = false;
  }
  S.Accepting = true;
}

void Log::Close() {
  TyLogState& S = State();
  std::lock_guard<std::recursive_mutex> G(S.Lock);
  if (S.File >= 0) ::close(S.File);
  S.File = -1;
  S.Accepting = false;
  S.Level = 0;
}

void Log::Clear() {
  TyLogState& S = State();
  std::lock_guard<std::recursive_mutex> G(S.Lock);
  if (S.File >= 0) {
    [[maybe_unused]] int R = ftruncate(S.File, 0);
  } else {
    std::string Path = S.Path.empty() ? LogPath() : S.Path;
    [[maybe_unused]] int R = truncate(Path.c_str(), 0);  // a missing file is empty already
  }
}

void Log::Write(StringView FormatStr, TyFormatArgs Args) { WriteLines(FormatText(FormatStr, Args)); }
void Log::Write(StringView Text) { WriteLines(Text); }
void Log::Write() { WriteLines(u""); }

void Log::WriteEnter(StringView FormatStr, TyFormatArgs Args) { WriteEnter(FormatText(FormatStr, Args)); }
void Log::WriteEnter(StringView Text) {
  std::lock_guard<std::recursive_mutex> G(State().Lock);
  WriteLines(Text);
  Indent(1);
}
void Log::WriteEnter() { Indent(1); }

void Log::WriteLeave(StringView FormatStr, TyFormatArgs Args) { WriteLeave(FormatText(FormatStr, Args)); }
void Log::WriteLeave(StringView Text) {
  std::lock_guard<std::recursive_mutex> G(State().Lock);
  Indent(-1);
  WriteLines(Text);
}
void Log::WriteLeave() { Indent(-1); }

void Log::WriteMemory() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "re")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  Int64 KB = static_cast<Int64>(Resident) * sysconf(_SC_PAGESIZE) / 1024;
  Write(u"Memory: %d KB resident", {KB});
}

void Log::WriteStack() { WriteLines(StackTraceText(0)); }

void Log::Enter() { State().Lock.lock(); }
void Log::Leave() { State().Lock.unlock(); }

String Log::FileName() {
  TyLogState& S = State();
  std::lock_guard<std::recursive_mutex> G(S.Lock);
  return UTF8ToCharStrict(S.Path.empty() ? LogPath() : S.Path);
}
