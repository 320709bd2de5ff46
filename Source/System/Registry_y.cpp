#include "System/Registry_y.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "System/PlatformSlot_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertKeyPathEnd = 198;

namespace {

constexpr StringView UnitPath = u"Source\\System\\Registry_y";
constexpr size_t MaxKeyNameLength = 255;

// A registry status: the system's message for Code, without a code.
[[noreturn]] void Fail(int Code) { throw QuillException(SystemErrorMessage(Code, true)); }

TyPlatformSlot<IRegistryHive> Slot;

IRegistryHive& Store() {
  IRegistryHive* H = Slot.Get();
  if (!H) throw QuillException(u"No registry hive is registered.");
  return *H;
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

IRegistryHive* SetRegistryHive(IRegistryHive* Hive) noexcept { return Slot.Set(Hive); }

void SetRegistryHiveFiles(StringView UserHive, StringView MachineHive) { Store().Configure(UserHive, MachineHive); }

// The name snapshots.

void CyRegistryNames::Insert(StringView Name) {
  auto At = std::lower_bound(_Names.begin(), _Names.end(), Name, [](const String& A, StringView B) {
    return CyStringCompare::CompareCaseSensitive(A, B) < 0;
  });
  _Names.insert(At, String(Name));
}

CyRegistryKeys::CyRegistryKeys(const TyRegistryKeyHandle& Key, uint32_t Access) {
  CheckAccess(Access, KEY_ENUMERATE_SUB_KEYS);
  for (auto& Name : Store().SubKeyNames(Key)) _Keys.Insert(Name);
}

CyRegistryValues::CyRegistryValues(const TyRegistryKeyHandle& Key, uint32_t Access) {
  CheckAccess(Access, KEY_QUERY_VALUE);
  for (auto& Name : Store().ValueNames(Key)) _Values.Insert(Name);
}

// The key objects.

CyRegistryKey::CyRegistryKey(uint32_t Access, const TyRegistryKeyHandle& Key, StringView Path)
    : _Access(Access), _Path(Path) {
  try {
    _Key = Below(Key, Path);
    Store().CheckKey(_Key);
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot open registry key \"%s\".", {Path}, E);
  }
}

void CyRegistryKey::CreateSubKey(StringView Path) {
  const std::vector<String> Names = SplitPath(Path);
  for (auto& N : Names)
    if (N.size() > MaxKeyNameLength) Fail(EINVAL);
  CheckAccess(_Access, KEY_CREATE_SUB_KEY);
  Store().CreateKeys(_Key, Names);
}

void CyRegistryKey::DeleteSubKey(StringView Path) {
  try {
    std::vector<String> Names = SplitPath(Path);
    if (Names.empty()) Fail(EINVAL);
    const String Last = Names.back();
    Names.pop_back();
    TyRegistryKeyHandle Parent = _Key;
    for (auto& N : Names) Parent.Names.push_back(N);
    Store().DeleteKey(Parent, Last);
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
    const std::string Bytes = Store().ReadValue(_Key, Name);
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
    Store().WriteValue(_Key, Name, Type_, std::string(static_cast<const char*>(Data), DataLength));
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

void CyRegistryKey::setValueAsInteger(StringView Name, Integer Value) {
  WriteData(Name, REG_DWORD, &Value, sizeof Value);
}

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
    Store().DeleteValue(_Key, Name);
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
  yAssert(Path.empty() || Path.back() != u'\\', UnitPath, AssertKeyPathEnd);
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
      // Not under this root: the next is tried.
    }
  }
  throw QuillException(u"Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString");
}
