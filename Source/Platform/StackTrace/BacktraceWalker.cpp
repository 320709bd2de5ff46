/*
 * Turns the calling thread's stack into text for the stack-trace core: backtrace collects the
 * addresses, dladdr finds the module and symbol of each, and the names are demangled and set in
 * three columns. The walker holds no data and is a function-local static, so its registered
 * pointer outlives RegisterBacktraceWalker.
 */
#include "Platform/StackTrace/BacktraceWalker.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "System/StackTrace_y.h"
#include "System/Utf_y.h"

namespace {
std::string Demangle(const char* Name) {
  int Status = 0;
  char* D = abi::__cxa_demangle(Name, nullptr, nullptr, &Status);
  // A name that fails to demangle is kept as it is; D is then null, which free accepts.
  std::string R = (Status == 0 && D) ? D : Name;
  std::free(D);
  return R;
}

std::string BaseName(const char* Path) {
  std::string S = Path ? Path : "?";
  size_t Slash = S.rfind('/');
  return Slash == std::string::npos ? S : S.substr(Slash + 1);
}

class TyBacktraceWalker final : public IStackWalker {
 public:
  String CallStackText(Integer Skip) override;
};

}  // namespace

// Inlining would merge this frame into its caller and leave one frame too
// many out.
__attribute__((noinline)) String TyBacktraceWalker::CallStackText(Integer Skip) {
  void* Frames[64];
  int Count = backtrace(Frames, 64);
  std::string Text;
  int Lines = 0;
  // Frame 0 is this method itself, so a Skip of 2 starts at frame 3; a negative Skip counts as 0.
  for (int I = 1 + (Skip > 0 ? Skip : 0); I < Count && Lines < 20; ++I) {
    Dl_info Info{};
    std::string Module = "?", Function = "?";
    if (dladdr(Frames[I], &Info)) {
      Module = BaseName(Info.dli_fname);
      if (Info.dli_sname) Function = Demangle(Info.dli_sname);
    }
    // Blanks inside a function name would break the three-column form.
    for (char& C : Function)
      if (C == ' ') C = '_';
    char Address[32];
    std::snprintf(Address, sizeof Address, "%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(Frames[I])));
    if (Lines) Text += "\r\n";
    Text += std::string(Address) + "  " + Module + "  " + Function;
    ++Lines;
  }
  return UTF8ToCharLenient(Text);
}

void RegisterBacktraceWalker() {
  static TyBacktraceWalker Walker;
  SetStackWalker(&Walker);
}
