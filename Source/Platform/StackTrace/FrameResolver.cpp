#include "Platform/StackTrace/FrameResolver.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {

std::string WithoutFolders(const std::string& Path) {
  const size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string Demangled(const char* Name) {
  // Only a mangled name is demangled: "f" alone would read as the type
  // "float".
  if (std::strncmp(Name, "_Z", 2) != 0) return Name;
  int Status = 0;
  char* D = abi::__cxa_demangle(Name, nullptr, nullptr, &Status);
  std::string R = (Status == 0 && D) ? D : Name;
  std::free(D);
  return R;
}

// The parts of a record line: "<module>(<symbol><+|-><offset>) [<address>]".
struct TyRecordFrame {
  std::string Module, Symbol;
  uint64_t Offset = 0, Address = 0;
  bool Negative = false;
};

bool ParseRecordFrame(const std::string& Line, TyRecordFrame& F) {
  const size_t Open = Line.find('('), Close = Line.find(')', Open == std::string::npos ? 0 : Open);
  const size_t Bracket = Line.find("[0x", Close == std::string::npos ? 0 : Close);
  if (Open == std::string::npos || Close == std::string::npos || Bracket == std::string::npos || Open == 0)
    return false;
  F.Module = Line.substr(0, Open);
  const std::string Inside = Line.substr(Open + 1, Close - Open - 1);
  const size_t Sign = Inside.find_last_of("+-");
  if (Sign == std::string::npos) return false;
  F.Symbol = Inside.substr(0, Sign);
  F.Negative = Inside[Sign] == '-';
  char* End = nullptr;
  F.Offset = std::strtoull(Inside.c_str() + Sign + 1, &End, 16);
  if (End == Inside.c_str() + Sign + 1) return false;
  F.Address = std::strtoull(Line.c_str() + Bracket + 1, nullptr, 16);
  return true;
}

// One module file read on its own, at its file addresses (base 0).
class TyModuleReader {
 public:
  explicit TyModuleReader(const std::string& Path) {
    static char* DebugPath = nullptr;
    _Callbacks.find_elf = nullptr;
    _Callbacks.find_debuginfo = dwfl_standard_find_debuginfo;
    _Callbacks.section_address = dwfl_offline_section_address;
    _Callbacks.debuginfo_path = &DebugPath;
    _Dwfl = dwfl_begin(&_Callbacks);
    if (!_Dwfl) return;
    _Module = dwfl_report_elf(_Dwfl, WithoutFolders(Path).c_str(), Path.c_str(), -1, 0, false);
    dwfl_report_end(_Dwfl, nullptr, nullptr);
  }
  ~TyModuleReader() {
    if (_Dwfl) dwfl_end(_Dwfl);
  }
  TyModuleReader(const TyModuleReader&) = delete;
  TyModuleReader& operator=(const TyModuleReader&) = delete;

  bool Ready() const { return _Module != nullptr; }

  // The address of the symbol Name (as the record spells it, mangled).
  bool SymbolAddress(const std::string& Name, uint64_t& Address) {
    const int Count = dwfl_module_getsymtab(_Module);
    for (int I = 1; I < Count; ++I) {
      GElf_Sym Sym;
      GElf_Addr At = 0;
      const char* N = dwfl_module_getsym_info(_Module, I, &Sym, &At, nullptr, nullptr, nullptr);
      if (N && Name == N && Sym.st_shndx != SHN_UNDEF) {
        Address = At;
        return true;
      }
    }
    return false;
  }

  // The function holding Address, and how far into it Address lies.
  std::string FunctionAt(uint64_t Address, uint64_t& Offset) {
    GElf_Off Into = 0;
    GElf_Sym Sym;
    const char* N = dwfl_module_addrinfo(_Module, Address, &Into, &Sym, nullptr, nullptr, nullptr);
    Offset = Into;
    return N ? Demangled(N) : std::string();
  }

  std::string SourceAt(uint64_t Address) {
    Dwfl_Line* L = dwfl_module_getsrc(_Module, Address);
    if (!L) return std::string();
    int Number = 0;
    const char* File = dwfl_lineinfo(L, nullptr, &Number, nullptr, nullptr, nullptr);
    if (!File || Number <= 0) return std::string();
    return WithoutFolders(File) + ":" + std::to_string(Number);
  }

 private:
  Dwfl_Callbacks _Callbacks{};
  Dwfl* _Dwfl = nullptr;
  Dwfl_Module* _Module = nullptr;
};

}  // namespace

namespace {

std::string ResolveFrame(const std::string& Line, std::map<std::string, std::unique_ptr<TyModuleReader>>& Modules) {
  TyRecordFrame F;
  if (!ParseRecordFrame(Line, F)) {
    // Not a frame: the folders of a module in front are left out.
    const size_t Open = Line.find_first_of("( ");
    const size_t Slash = Line.rfind('/', Open == std::string::npos ? Line.size() : Open);
    return Slash == std::string::npos ? Line : Line.substr(Slash + 1);
  }
  std::string Function = F.Symbol.empty() ? std::string("?") : Demangled(F.Symbol.c_str()), Source;
  std::unique_ptr<TyModuleReader>& Reader = Modules[F.Module];
  if (!Reader) Reader = std::make_unique<TyModuleReader>(F.Module);
  TyModuleReader& Module = *Reader;
  if (Module.Ready()) {
    uint64_t Base = 0;
    if (F.Symbol.empty() || Module.SymbolAddress(F.Symbol, Base)) {
      const uint64_t At = F.Negative ? Base - F.Offset : Base + F.Offset;
      // A return address lies just after its call: the call's own place
      // is the byte before it. The frame a fault interrupted holds the
      // faulting instruction itself, which may be a function's first one.
      uint64_t Into = 0;
      const std::string Here = Module.FunctionAt(At, Into);
      const uint64_t Call = At > 0 && !(Into == 0 && !Here.empty()) ? At - 1 : At;
      if (std::string Named = Call == At ? Here : Module.FunctionAt(Call, Into); !Named.empty())
        Function = std::move(Named);
      Source = Module.SourceAt(Call);
    }
  }
  for (char& C : Function)
    if (C == ' ') C = '_';
  char Address[32];
  std::snprintf(Address, sizeof Address, "%016llX", static_cast<unsigned long long>(F.Address));
  std::string R = std::string(Address) + "  " + WithoutFolders(F.Module) + "  " + Function;
  if (!Source.empty()) R += "  " + Source;
  return R;
}

}  // namespace

std::vector<std::string> ResolveCrashFrames(const std::vector<std::string>& Lines) {
  // Each module is read once, however many frames lie in it.
  std::map<std::string, std::unique_ptr<TyModuleReader>> Modules;
  std::vector<std::string> Resolved;
  for (const std::string& Line : Lines) Resolved.push_back(ResolveFrame(Line, Modules));
  return Resolved;
}
