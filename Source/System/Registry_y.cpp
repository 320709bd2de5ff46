#include "System/Registry_y.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "System/ApplicationInfo_y.h"
#include "System/NumberText_y.h"
#include "System/RFC2396_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"
#include "System/Utf_y.h"

namespace {

constexpr StringView UnitPath = u"Source\\System\\Registry_y";
constexpr size_t MaxKeyNameLength = 255;

// A registry status: the system's message for Code, without a code.
[[noreturn]] void Fail(int Code) { throw QuillException(SystemErrorMessage(Code, true)); }

struct CaseLess {
  bool operator()(const String& A, const String& B) const { return CyStringCompare::CompareIgnoreCase(A, B) < 0; }
};

struct TyValue {
  uint32_t Type = 0;
  std::string Data;
};

struct TyKey {
  std::map<String, std::unique_ptr<TyKey>, CaseLess> Keys;
  std::map<String, TyValue, CaseLess> Values;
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
// structure written as "%" and two hexadecimal digits.
std::string Escape(StringView Name) {
  return CyRFC2396::EscapeBytes(CharToUTF8Lenient(Name), [](unsigned char C) {
    return C < 0x20 || C == 0x7F || C == '%' || C == '=' || C == '[' || C == ']' || C == '\\' || C == ':';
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

void Serialize(const TyKey& Key, const std::string& Path, std::string& Out) {
  Out += "[" + Path + "]\n";
  for (auto& [Name, V] : Key.Values) Out += Escape(Name) + "=" + std::to_string(V.Type) + ":" + HexBytes(V.Data) + "\n";
  for (auto& [Name, Sub] : Key.Keys) Serialize(*Sub, Path.empty() ? Escape(Name) : Path + "\\" + Escape(Name), Out);
}

// Reads the text of a hive file into Root; false with the failing line.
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
    if (L.empty() || L[0] == ';') continue;
    if (L.front() == '[') {
      if (L.back() != ']') return false;
      std::string_view Path = L.substr(1, L.size() - 2);
      Current = &Root;
      if (Path.empty()) continue;
      for (size_t S = 0;;) {
        size_t E = Path.find('\\', S);
        String Name;
        if (!Unescape(Path.substr(S, E == std::string_view::npos ? std::string_view::npos : E - S), Name) ||
            Name.empty())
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
  std::error_code E;
  const auto Exe = std::filesystem::read_symlink("/proc/self/exe", E);
  if (E) return std::string();
  return (Exe.parent_path() / "Settings" / "Registry.hive").string();
}

// Makes every missing folder of Path's parent with mode 0700.
void MakeParentFolders(const std::string& Path) {
  for (size_t At = Path.find('/', 1); At != std::string::npos; At = Path.find('/', At + 1)) {
    const std::string Folder = Path.substr(0, At);
    if (mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) Fail(errno);
  }
}

class TyRegistryStore {
 public:
  TyRegistryStore() { Configure(String(), String()); }

  void Configure(StringView User, StringView Machine) {
    for (auto& H : _Hives) H = TyHive();
    Hive(TyRegistryRoot::CurrentUser).Path = User.empty() ? DefaultUserHive() : CharToUTF8Lenient(User);
    Hive(TyRegistryRoot::CurrentUser).Writable = true;
    Hive(TyRegistryRoot::LocalMachine).Path = Machine.empty() ? DefaultMachineHive() : CharToUTF8Lenient(Machine);
  }

  std::mutex Lock;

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
    const std::string LockPath = H.Path + ".lock";
    const int LockFile = open(LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (LockFile < 0) Fail(errno);
    while (flock(LockFile, LOCK_EX) != 0 && errno == EINTR) {
    }
    try {
      Change(Resolve(K));
      Save(H);
    } catch (...) {
      H.Loaded = false;  // read the file again rather than trust a half change
      close(LockFile);
      throw;
    }
    close(LockFile);
  }

 private:
  TyHive& Hive(TyRegistryRoot R) { return _Hives[static_cast<int>(R)]; }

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
    const int F = open(H.Path.c_str(), O_RDONLY | O_CLOEXEC);
    bool Read = F >= 0;
    if (Read) {
      char Buffer[65536];
      for (;;) {
        const ssize_t N = read(F, Buffer, sizeof Buffer);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) Read = false;
        if (N <= 0) break;
        Text.append(Buffer, static_cast<size_t>(N));
      }
      close(F);
    }
    size_t Line = 0;
    if (!Read) {
      H.Damage = FormatText(u"The registry file \"%s\" cannot be read: %s", {UTF8ToCharLenient(H.Path), SystemErrorMessage(errno, true)});
    } else if (!Parse(Text, H.Root, Line)) {
      H.Root = TyKey();
      H.Damage = FormatText(u"The registry file \"%s\" is damaged at line %d.", {UTF8ToCharLenient(H.Path), static_cast<Int64>(Line)});
    }
  }

  void Save(TyHive& H) {
    std::string Text = "; registry hive\n";
    Serialize(H.Root, std::string(), Text);
    const std::string Temp = H.Path + "." + std::to_string(getpid()) + ".tmp";
    const int F = open(Temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (F < 0) Fail(errno);
    size_t Done = 0;
    while (Done < Text.size()) {
      const ssize_t N = write(F, Text.data() + Done, Text.size() - Done);
      if (N < 0 && errno == EINTR) continue;
      if (N <= 0) {
        const int Code = N < 0 ? errno : EIO;
        close(F);
        unlink(Temp.c_str());
        Fail(Code);
      }
      Done += static_cast<size_t>(N);
    }
    if (fsync(F) != 0 || close(F) != 0 || rename(Temp.c_str(), H.Path.c_str()) != 0) {
      const int Code = errno;
      unlink(Temp.c_str());
      Fail(Code);
    }
    H.Identity = IdentityOf(H.Path);
  }

  TyHive _Hives[5];
};

TyRegistryStore& Store() {
  static TyRegistryStore S;
  return S;
}

// The names of a sub-key path; a trailing backslash is ignored, an empty
// name elsewhere is refused.
std::vector<String> SplitPath(StringView Path) {
  if (Path.empty()) return {};
  if (Path.back() == u'\\') Path.remove_suffix(1);
  TyArrayOfString R = yString::Split2(Path, u"\\");
  for (auto& Name : R)
    if (Name.empty()) Fail(EINVAL);
  return R;
}

TyRegistryKeyHandle Below(const TyRegistryKeyHandle& Key, StringView Path) {
  TyRegistryKeyHandle R = Key;
  for (auto& Name : SplitPath(Path)) R.Names.push_back(std::move(Name));
  return R;
}

void CheckAccess(uint32_t Access, uint32_t Needed) {
  if ((Access & Needed) != Needed) Fail(EACCES);
}

}  // namespace

void SetRegistryHiveFiles(StringView UserHive, StringView MachineHive) {
  std::lock_guard<std::mutex> L(Store().Lock);
  Store().Configure(UserHive, MachineHive);
}

// The name snapshots.

void CyRegistryNames::Insert(StringView Name) {
  auto At = std::lower_bound(_Names.begin(), _Names.end(), Name, [](const String& A, StringView B) {
    return CyStringCompare::CompareCaseSensitive(A, B) < 0;
  });
  _Names.insert(At, String(Name));
}

CyRegistryKeys::CyRegistryKeys(const TyRegistryKeyHandle& Key, uint32_t Access) {
  CheckAccess(Access, KEY_ENUMERATE_SUB_KEYS);
  std::lock_guard<std::mutex> L(Store().Lock);
  for (auto& [Name, Sub] : Store().Resolve(Key).Keys) _Keys.Insert(Name);
}

CyRegistryValues::CyRegistryValues(const TyRegistryKeyHandle& Key, uint32_t Access) {
  CheckAccess(Access, KEY_QUERY_VALUE);
  std::lock_guard<std::mutex> L(Store().Lock);
  for (auto& [Name, Value] : Store().Resolve(Key).Values) _Values.Insert(Name);
}

// The key objects.

CyRegistryKey::CyRegistryKey(uint32_t Access, const TyRegistryKeyHandle& Key, StringView Path)
    : _Access(Access), _Path(Path) {
  try {
    _Key = Below(Key, Path);
    std::lock_guard<std::mutex> L(Store().Lock);
    Store().Resolve(_Key);
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot open registry key \"%s\".", {Path}, E);
  }
}

void CyRegistryKey::CreateSubKey(StringView Path) {
  const std::vector<String> Names = SplitPath(Path);
  for (auto& N : Names)
    if (N.size() > MaxKeyNameLength) Fail(EINVAL);
  CheckAccess(_Access, KEY_CREATE_SUB_KEY);
  std::lock_guard<std::mutex> L(Store().Lock);
  Store().Modify(_Key, [&](TyKey& Key) {
    TyKey* K = &Key;
    for (auto& N : Names) {
      auto& Sub = K->Keys[N];
      if (!Sub) Sub = std::make_unique<TyKey>();
      K = Sub.get();
    }
  });
}

void CyRegistryKey::DeleteSubKey(StringView Path) {
  try {
    std::vector<String> Names = SplitPath(Path);
    if (Names.empty()) Fail(EINVAL);
    const String Last = Names.back();
    Names.pop_back();
    TyRegistryKeyHandle Parent = _Key;
    for (auto& N : Names) Parent.Names.push_back(N);
    std::lock_guard<std::mutex> L(Store().Lock);
    Store().Modify(Parent, [&](TyKey& Key) {
      auto It = Key.Keys.find(Last);
      if (It == Key.Keys.end()) Fail(ENOENT);
      if (!It->second->Keys.empty()) Fail(ENOTEMPTY);
      Key.Keys.erase(It);
    });
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot delete registry key \"%s\".", {Path}, E);
  }
}

Ref<IyRegistryKey> CyRegistryKey::OpenSubKey(StringView Path) { return New<CyRegistryKey>(_Access, _Key, Path); }

Ref<IyRegistryKeys> CyRegistryKey::OpenSubKeys() { return New<CyRegistryKeys>(_Key, _Access); }

Ref<IyRegistryValues> CyRegistryKey::OpenValues() { return New<CyRegistryValues>(_Key, _Access); }

uint32_t CyRegistryKey::ReadData(StringView Name, void* Data, uint32_t DataLength) {
  try {
    CheckAccess(_Access, KEY_QUERY_VALUE);
    std::lock_guard<std::mutex> L(Store().Lock);
    TyKey& Key = Store().Resolve(_Key);
    auto It = Key.Values.find(String(Name));
    if (It == Key.Values.end()) Fail(ENOENT);
    const std::string& Bytes = It->second.Data;
    const auto Size = static_cast<uint32_t>(Bytes.size());
    if (!Data) return Size;
    if (DataLength < Size) Fail(EOVERFLOW);
    std::memcpy(Data, Bytes.data(), Size);
    return Size;
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot read registry value \"%s\".", {Name}, E);
  }
}

void CyRegistryKey::WriteData(StringView Name, uint32_t Type_, const void* Data, uint32_t DataLength) {
  try {
    if (Type_ == REG_SZ) {
      const auto* P = static_cast<const Char*>(Data);
      StringView Text(P, DataLength / 2);
      Text = Text.substr(0, Text.find(u'\0'));
      if (Text.find(u'\n') != StringView::npos || Text.find(u'\r') != StringView::npos)
        throw QuillException(u"Invalid registry value.");
    }
    CheckAccess(_Access, KEY_SET_VALUE);
    std::lock_guard<std::mutex> L(Store().Lock);
    Store().Modify(_Key, [&](TyKey& Key) {
      TyValue V;
      V.Type = Type_;
      V.Data.assign(static_cast<const char*>(Data), DataLength);
      auto It = Key.Values.find(String(Name));
      if (It != Key.Values.end()) It->second = std::move(V);
      else Key.Values.emplace(String(Name), std::move(V));
    });
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot write registry value \"%s\".", {Name}, E);
  }
}

bool CyRegistryKey::ValueExists(StringView Name) {
  try {
    ReadData(Name, nullptr, 0);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Integer CyRegistryKey::getValueAsInteger(StringView Name) {
  Integer V = 0;
  ReadData(Name, &V, sizeof V);
  return V;
}

void CyRegistryKey::setValueAsInteger(StringView Name, Integer Value) { WriteData(Name, REG_DWORD, &Value, sizeof Value); }

String CyRegistryKey::getValueAsString(StringView Name) {
  const uint32_t N = ReadData(Name, nullptr, 0);
  // Room for every unit of the data, the last one (normally the zero) too.
  String Buffer(N / 2 + 1, u'\0');
  const uint32_t M = ReadData(Name, Buffer.data(), (N / 2) * 2);
  // The last unit, normally the terminating zero, is dropped.
  Buffer.resize(static_cast<size_t>(std::max<Int64>(0, Int64(M / 2) - 1)));
  return Buffer;
}

void CyRegistryKey::setValueAsString(StringView Name, StringView Value) {
  if (!Value.empty()) {
    String Data(Value);
    Data.push_back(u'\0');
    WriteData(Name, REG_SZ, Data.data(), static_cast<uint32_t>(Data.size() * 2));
    return;
  }
  try {
    CheckAccess(_Access, KEY_SET_VALUE);
    std::lock_guard<std::mutex> L(Store().Lock);
    Store().Modify(_Key, [&](TyKey& Key) {
      auto It = Key.Values.find(String(Name));
      if (It == Key.Values.end()) Fail(ENOENT);
      Key.Values.erase(It);
    });
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot write registry value \"%s\".", {Name}, E);
  }
}

// The registry object.

Ref<IyRegistryKey> CyRegistry::Root(TyRegistryRoot R) {
  return New<CyRegistryKey>(_Access, TyRegistryKeyHandle{R, {}}, u"");
}

Ref<IyRegistryKey> CyRegistry::getCLASSES_ROOT() { return Root(TyRegistryRoot::ClassesRoot); }
Ref<IyRegistryKey> CyRegistry::getCURRENT_CONFIG() { return Root(TyRegistryRoot::CurrentConfig); }
Ref<IyRegistryKey> CyRegistry::getCURRENT_USER() { return Root(TyRegistryRoot::CurrentUser); }
Ref<IyRegistryKey> CyRegistry::getLOCAL_MACHINE() { return Root(TyRegistryRoot::LocalMachine); }
Ref<IyRegistryKey> CyRegistry::getUSERS() { return Root(TyRegistryRoot::Users); }

Ref<IyRegistryKey> CyRegistry::OpenKey(StringView Path) {
  yAssert(Path.empty() || Path.back() != u'\\', UnitPath, __LINE__);
  static const struct {
    const char16_t* Prefix;
    TyRegistryRoot Root;
  } Prefixes[] = {
      {u"HKEY_CLASSES_ROOT\\", TyRegistryRoot::ClassesRoot},
      {u"Computer\\HKEY_CLASSES_ROOT\\", TyRegistryRoot::ClassesRoot},
      {u"HKEY_CURRENT_CONFIG\\", TyRegistryRoot::CurrentConfig},
      {u"Computer\\HKEY_CURRENT_CONFIG\\", TyRegistryRoot::CurrentConfig},
      {u"HKEY_CURRENT_USER\\", TyRegistryRoot::CurrentUser},
      {u"Computer\\HKEY_CURRENT_USER\\", TyRegistryRoot::CurrentUser},
      {u"HKEY_LOCAL_MACHINE\\", TyRegistryRoot::LocalMachine},
      {u"Computer\\HKEY_LOCAL_MACHINE\\", TyRegistryRoot::LocalMachine},
      {u"HKEY_USERS\\", TyRegistryRoot::Users},
      {u"Computer\\HKEY_USERS\\", TyRegistryRoot::Users},
  };
  for (auto& P : Prefixes)
    if (CyStringCompare::StartsWithCaseSensitive(Path, P.Prefix))
      return Root(P.Root)->OpenSubKey(Path.substr(StringView(P.Prefix).size()));
  throw QuillException(u"Cannot open registry key \"%s\".", {Path});
}

Ref<IyRegistryKeys> CyRegistry::OpenSubKeys(StringView Path) { return OpenKey(Path)->OpenSubKeys(); }

String CyRegistry::Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(StringView Format, TyFormatArgs Args,
                                                                   StringView Name) {
  return Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(FormatText(Format, Args), Name);
}

String CyRegistry::Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(StringView Path, StringView Name) {
  for (TyRegistryRoot R : {TyRegistryRoot::CurrentUser, TyRegistryRoot::LocalMachine}) {
    try {
      String S = Root(R)->OpenSubKey(Path)->getValueAsString(Name);
      if (!S.empty()) return S;
    } catch (const std::exception&) {
    }
  }
  throw QuillException(u"Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString");
}
