#include "Platform/RegistryHive/FileHive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "Platform/LockFiles/LockFiles.h"
#include "System/ApplicationInfo_y.h"
#include "System/NumberText_y.h"
#include "System/Registry_y.h"
#include "System/RegularFile_y.h"
#include "System/RFC2396_y.h"
#include "System/StringCompare_y.h"
#include "System/Utf_y.h"

namespace {

// A registry status: the system's message for Code, without a code.
[[noreturn]] void Fail(int Code) { throw QuillException(SystemErrorMessage(Code, true)); }

struct CaseLess {
  bool operator()(const String& A, const String& B) const { return CyStringCompare::CompareIgnoreCase(A, B) < 0; }
};

struct TyValue {
  uint32_t Type = 0;
  std::string Data;
};

// A key and everything below it. Keys nest up to RegistryMaxDepth levels,
// and a hand-edited file may nest deeper still before it is refused, so
// nothing here recurses over the levels: the teardown takes the sub-keys
// apart one level at a time on a list of its own.
struct TyKey {
  std::map<String, std::unique_ptr<TyKey>, CaseLess> Keys;
  std::map<String, TyValue, CaseLess> Values;

  TyKey() = default;
  TyKey(TyKey&&) = default;
  TyKey& operator=(TyKey&& Other) noexcept {
    TyKey Old;
    Old.Keys.swap(Keys);
    Keys.swap(Other.Keys);
    Values = std::move(Other.Values);
    return *this;
  }
  ~TyKey() {
    std::vector<std::unique_ptr<TyKey>> Pending;
    for (auto& Entry : Keys) Pending.push_back(std::move(Entry.second));
    while (!Pending.empty()) {
      std::unique_ptr<TyKey> K = std::move(Pending.back());
      Pending.pop_back();
      for (auto& Entry : K->Keys) Pending.push_back(std::move(Entry.second));
      K->Keys.clear();  // only empty slots left: K goes without recursion
    }
  }
};

struct TyFileIdentity {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  bool operator==(const TyFileIdentity& O) const {
    return Exists == O.Exists && Device == O.Device && Inode == O.Inode && Size == O.Size &&
           Modified.tv_sec == O.Modified.tv_sec && Modified.tv_nsec == O.Modified.tv_nsec;
  }
};

struct TyHive {
  std::string Path;  // empty: always empty
  bool Writable = false;
  TyKey Root;
  bool Loaded = false;
  TyFileIdentity Identity;
  String Damage;  // the reason the file cannot be read, when it cannot
};

// Names in the hive file: UTF-8 with the bytes that carry the file's
// structure written as "%" and two hexadecimal digits. ";" starts a comment
// line, so a value name that begins with it must not stand there plainly.
std::string Escape(StringView Name) {
  return CyRFC2396::EscapeBytes(CharToUTF8Lenient(Name), [](unsigned char C) {
    return C < 0x20 || C == 0x7F || C == '%' || C == '=' || C == '[' || C == ']' || C == '\\' || C == ':' || C == ';';
  });
}

// False for a malformed escape or bytes that are not UTF-8.
bool Unescape(std::string_view S, String& Name) {
  try {
    Name = UTF8ToCharStrict(CyRFC2396::Unescape(S));
  } catch (const Exception&) {
    return false;
  }
  return true;
}

std::string HexBytes(const std::string& Data) {
  static const char Hex[] = "0123456789abcdef";
  std::string R;
  for (unsigned char C : Data) {
    R.push_back(Hex[C >> 4]);
    R.push_back(Hex[C & 15]);
  }
  return R;
}

// The text of a hive: each key as "[path]" with its values, parents before
// their sub-keys, in name order. Walks the tree on a list of its own.
void Serialize(const TyKey& Root, std::string& Out) {
  struct TyStep {
    const TyKey* Key;
    std::string Path;
  };
  std::vector<TyStep> Pending{{&Root, std::string()}};
  while (!Pending.empty()) {
    TyStep Step = std::move(Pending.back());
    Pending.pop_back();
    Out += "[" + Step.Path + "]\n";
    for (auto& [Name, V] : Step.Key->Values)
      Out += Escape(Name) + "=" + std::to_string(V.Type) + ":" + HexBytes(V.Data) + "\n";
    // Pushed last to first, so they are written first to last.
    for (auto It = Step.Key->Keys.rbegin(); It != Step.Key->Keys.rend(); ++It)
      Pending.push_back(
          {It->second.get(), Step.Path.empty() ? Escape(It->first) : Step.Path + "\\" + Escape(It->first)});
  }
}

// Reads the text of a hive file into Root; false with the failing line.
// Lines may end with LF or CR LF.
bool Parse(const std::string& Text, TyKey& Root, size_t& FailedLine) {
  TyKey* Current = nullptr;
  size_t Line = 0;
  for (size_t At = 0; At < Text.size();) {
    size_t End = Text.find('\n', At);
    if (End == std::string::npos) End = Text.size();
    std::string_view L(Text.data() + At, End - At);
    At = End + 1;
    ++Line;
    FailedLine = Line;
    if (!L.empty() && L.back() == '\r') L.remove_suffix(1);
    if (L.empty() || L[0] == ';') continue;
    if (L.front() == '[') {
      if (L.back() != ']') return false;
      std::string_view Path = L.substr(1, L.size() - 2);
      Current = &Root;
      if (Path.empty()) continue;
      size_t Depth = 0;
      for (size_t S = 0;;) {
        size_t E = Path.find('\\', S);
        String Name;
        if (++Depth > RegistryMaxDepth ||
            !Unescape(Path.substr(S, E == std::string_view::npos ? std::string_view::npos : E - S), Name) ||
            Name.empty() || Name.find(u'\\') != String::npos)
          return false;
        auto& Sub = Current->Keys[Name];
        if (!Sub) Sub = std::make_unique<TyKey>();
        Current = Sub.get();
        if (E == std::string_view::npos) break;
        S = E + 1;
      }
      continue;
    }
    const size_t Eq = L.find('='), Colon = L.find(':', Eq == std::string_view::npos ? 0 : Eq);
    if (!Current || Eq == std::string_view::npos || Colon == std::string_view::npos) return false;
    String Name;
    if (!Unescape(L.substr(0, Eq), Name)) return false;
    std::string_view TypeText = L.substr(Eq + 1, Colon - Eq - 1), Hex = L.substr(Colon + 1);
    if (TypeText.empty() || TypeText.size() > 10 || Hex.size() % 2 != 0) return false;
    uint64_t Type = 0;
    for (char C : TypeText) {
      if (C < '0' || C > '9') return false;
      Type = Type * 10 + static_cast<uint64_t>(C - '0');
    }
    if (Type > 0xFFFFFFFFu) return false;
    TyValue V;
    V.Type = static_cast<uint32_t>(Type);
    for (size_t I = 0; I < Hex.size(); I += 2) {
      const int A = HexDigitValue(Hex[I]), B = HexDigitValue(Hex[I + 1]);
      if (A < 0 || B < 0) return false;
      V.Data.push_back(static_cast<char>(A * 16 + B));
    }
    Current->Values[Name] = std::move(V);
  }
  return true;
}

TyFileIdentity IdentityOf(const std::string& Path) {
  TyFileIdentity I;
  struct stat St;
  if (stat(Path.c_str(), &St) != 0) return I;
  I.Exists = true;
  I.Device = St.st_dev;
  I.Inode = St.st_ino;
  I.Size = St.st_size;
  I.Modified = St.st_mtim;
  return I;
}

std::string DefaultUserHive() { return UserProductFolder("XDG_CONFIG_HOME", ".config") + "/Settings/Registry.hive"; }

std::string DefaultMachineHive() {
  const std::string Exe = ExecutablePath();
  if (Exe.empty()) return std::string();
  return (std::filesystem::path(Exe).parent_path() / "Settings" / "Registry.hive").string();
}

// Makes every missing folder of Path's parent with mode 0700. Below the
// user's configuration folder, that folder is checked first.
void MakeParentFolders(const std::string& Path) {
  const std::string Config = UserProductFolder("XDG_CONFIG_HOME", ".config") + "/";
  if (Path.compare(0, Config.size(), Config) == 0) PrivateUserProductFolder("XDG_CONFIG_HOME", ".config");
  for (size_t At = Path.find('/', 1); At != std::string::npos; At = Path.find('/', At + 1)) {
    const std::string Folder = Path.substr(0, At);
    if (mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) Fail(errno);
  }
}

// An open file descriptor that closes itself.
class TyHandle {
 public:
  explicit TyHandle(int H) : _H(H) {}
  ~TyHandle() {
    if (_H >= 0) close(_H);
  }
  TyHandle(const TyHandle&) = delete;
  TyHandle& operator=(const TyHandle&) = delete;
  int Get() const { return _H; }
  // Closes now; answers the close's result.
  int Close() {
    const int R = close(_H);
    _H = -1;
    return R;
  }

 private:
  int _H;
};

// Reads a hive file (a regular file of at most HiveFileMaxBytes); answers
// the reason it cannot be read, or the empty text.
String ReadHiveFile(const std::string& Path, std::string& Text) {
  switch (const int Code = ReadRegularFile(Path, HiveFileMaxBytes, Text)) {
    case 0:
      return String();
    case EINVAL:
      return u"It is not a regular file.";
    case EFBIG:
      return FormatText(u"It is larger than %d bytes.", {static_cast<Int64>(HiveFileMaxBytes)});
    default:
      return SystemErrorMessage(Code, true);
  }
}

class TyFileHive final : public IRegistryHive {
 public:
  TyFileHive() { DoConfigure(String(), String()); }

  void Configure(StringView User, StringView Machine) override {
    std::lock_guard<std::mutex> L(_Lock);
    DoConfigure(User, Machine);
  }

  void CheckKey(const TyRegistryKeyHandle& K) override {
    std::lock_guard<std::mutex> L(_Lock);
    Resolve(K);
  }

  std::vector<String> SubKeyNames(const TyRegistryKeyHandle& K) override {
    std::lock_guard<std::mutex> L(_Lock);
    std::vector<String> R;
    for (auto& Entry : Resolve(K).Keys) R.push_back(Entry.first);
    return R;
  }

  std::vector<String> ValueNames(const TyRegistryKeyHandle& K) override {
    std::lock_guard<std::mutex> L(_Lock);
    std::vector<String> R;
    for (auto& Entry : Resolve(K).Values) R.push_back(Entry.first);
    return R;
  }

  std::string ReadValue(const TyRegistryKeyHandle& K, StringView Name) override {
    std::lock_guard<std::mutex> L(_Lock);
    TyKey& Key = Resolve(K);
    auto It = Key.Values.find(String(Name));
    if (It == Key.Values.end()) Fail(ENOENT);
    return It->second.Data;
  }

  void CreateKeys(const TyRegistryKeyHandle& K, const std::vector<String>& Names) override {
    if (K.Names.size() + Names.size() > RegistryMaxDepth) Fail(EINVAL);
    std::lock_guard<std::mutex> L(_Lock);
    Modify(K, [&](TyKey& Key) {
      TyKey* At = &Key;
      for (auto& N : Names) {
        auto& Sub = At->Keys[N];
        if (!Sub) Sub = std::make_unique<TyKey>();
        At = Sub.get();
      }
    });
  }

  void DeleteKey(const TyRegistryKeyHandle& K, StringView Name) override {
    std::lock_guard<std::mutex> L(_Lock);
    Modify(K, [&](TyKey& Key) {
      auto It = Key.Keys.find(String(Name));
      if (It == Key.Keys.end()) Fail(ENOENT);
      if (!It->second->Keys.empty()) Fail(ENOTEMPTY);
      Key.Keys.erase(It);
    });
  }

  void WriteValue(const TyRegistryKeyHandle& K, StringView Name, uint32_t Type, std::string Data) override {
    std::lock_guard<std::mutex> L(_Lock);
    Modify(K, [&](TyKey& Key) {
      TyValue V;
      V.Type = Type;
      V.Data = std::move(Data);
      auto It = Key.Values.find(String(Name));
      if (It != Key.Values.end()) It->second = std::move(V);
      else Key.Values.emplace(String(Name), std::move(V));
    });
  }

  void DeleteValue(const TyRegistryKeyHandle& K, StringView Name) override {
    std::lock_guard<std::mutex> L(_Lock);
    Modify(K, [&](TyKey& Key) {
      auto It = Key.Values.find(String(Name));
      if (It == Key.Values.end()) Fail(ENOENT);
      Key.Values.erase(It);
    });
  }

 private:
  TyHive& Hive(TyRegistryRoot R) { return _Hives[static_cast<int>(R)]; }

  void DoConfigure(StringView User, StringView Machine) {
    for (auto& H : _Hives) H = TyHive();
    Hive(TyRegistryRoot::CurrentUser).Path = User.empty() ? DefaultUserHive() : CharToUTF8Lenient(User);
    Hive(TyRegistryRoot::CurrentUser).Writable = true;
    Hive(TyRegistryRoot::LocalMachine).Path = Machine.empty() ? DefaultMachineHive() : CharToUTF8Lenient(Machine);
  }

  // The key of a handle in its freshly read hive; raises for a hive that
  // cannot be read and ENOENT for a key that does not exist.
  TyKey& Resolve(const TyRegistryKeyHandle& K) {
    TyHive& H = Hive(K.Root);
    Refresh(H);
    TyKey* Key = &H.Root;
    for (auto& Name : K.Names) {
      auto It = Key->Keys.find(Name);
      if (It == Key->Keys.end()) Fail(ENOENT);
      Key = It->second.get();
    }
    return *Key;
  }

  // Runs Change on the key of K under the hive file's lock and writes the
  // hive through.
  template <class F>
  void Modify(const TyRegistryKeyHandle& K, F&& Change) {
    TyHive& H = Hive(K.Root);
    if (!H.Writable || H.Path.empty()) Fail(EACCES);
    MakeParentFolders(H.Path);
    TyHandle LockFile(open((H.Path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (LockFile.Get() < 0) Fail(errno);
    LockFileExclusive(LockFile.Get());
    try {
      Change(Resolve(K));
      Save(H);
    } catch (...) {
      H.Loaded = false;  // read the file again rather than trust a half change
      throw;
    }
  }

  void Refresh(TyHive& H) {
    if (H.Path.empty()) return;
    const TyFileIdentity Now = IdentityOf(H.Path);
    if (!H.Loaded || !(Now == H.Identity)) {
      H.Root = TyKey();
      H.Damage.clear();
      if (Now.Exists) Load(H);
      H.Identity = Now;
      H.Loaded = true;
    }
    if (!H.Damage.empty()) throw QuillException(H.Damage);
  }

  void Load(TyHive& H) {
    std::string Text;
    size_t Line = 0;
    if (String Reason = ReadHiveFile(H.Path, Text); !Reason.empty()) {
      H.Damage = FormatText(u"The registry file \"%s\" cannot be read: %s", {UTF8ToCharLenient(H.Path), Reason});
    } else if (!Parse(Text, H.Root, Line)) {
      H.Root = TyKey();
      H.Damage = FormatText(u"The registry file \"%s\" is damaged at line %d.",
                            {UTF8ToCharLenient(H.Path), static_cast<Int64>(Line)});
    }
  }

  // Writes the hive to "<hive>.tmp" and renames that over the hive. Runs
  // under the hive's lock, so a temporary file found there is a leftover
  // of a process that died: it goes first, and the new one is made afresh
  // (never opened through a symbolic link or a file someone put there).
  void Save(TyHive& H) {
    std::string Text = "; registry hive\n";
    Serialize(H.Root, Text);
    const std::string Temp = H.Path + ".tmp";
    if (unlink(Temp.c_str()) != 0 && errno != ENOENT) Fail(errno);
    TyHandle F(open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (F.Get() < 0) Fail(errno);
    size_t Done = 0;
    while (Done < Text.size()) {
      const ssize_t N = write(F.Get(), Text.data() + Done, Text.size() - Done);
      if (N < 0 && errno == EINTR) continue;
      if (N <= 0) {
        const int Code = N < 0 ? errno : EIO;
        unlink(Temp.c_str());
        Fail(Code);
      }
      Done += static_cast<size_t>(N);
    }
    if (fsync(F.Get()) != 0 || F.Close() != 0 || rename(Temp.c_str(), H.Path.c_str()) != 0) {
      const int Code = errno;
      unlink(Temp.c_str());
      Fail(Code);
    }
    H.Identity = IdentityOf(H.Path);
  }

  std::mutex _Lock;
  TyHive _Hives[5];
};

}  // namespace

void RegisterFileHive() {
  // Never destroyed: settings may still be read while the process ends.
  static TyFileHive* Hive = new TyFileHive();
  SetRegistryHive(Hive);
}
