// Registry access: a registry object that opens keys by their full path,
// key objects that read, write, create and delete, and snapshots of the
// names of sub-keys and values.
//
// The registry is a file-backed hive of keys and values of the system's
// own. Key and value names keep their case and are found without regard to
// case; a key name holds no backslash and at most 255 characters. The
// roots:
//
//   HKEY_CURRENT_USER   the user's hive, "Registry.hive" in the user's
//                       settings folder ($XDG_CONFIG_HOME/<product>
//                       <major>/Settings); writable
//   HKEY_LOCAL_MACHINE  "Settings/Registry.hive" in the program folder when
//                       the program ships one, else empty; read-only
//   HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, HKEY_USERS   empty; read-only
//
// The keys and values live in a hive that the platform keeps
// (IRegistryHive, registered at start-up: Platform/RegistryHive, a text
// file per root). Every change is written through at once under the hive
// file's lock, so processes that share a hive lose none of each other's
// changes. A hive file that cannot be read raises a clear error on every
// access to its root and is never overwritten. Keys nest at most
// RegistryMaxDepth levels below their root.
//
// The hive is the registered IRegistryHive. Platform/RegistryHive is the file
// hive: HKEY_CURRENT_USER is "Registry.hive" in $XDG_CONFIG_HOME/Tavrix
// 22/Settings (folders 0700, file 0600; text lines "[key\path]" and
// "name=type:hex", names percent-escaped, ";" too, LF or CR LF);
// HKEY_LOCAL_MACHINE is "Settings/Registry.hive" beside the executable, read-
// only; the other roots are empty and read-only. Names are found case-
// insensitively and keep their case; keys nest at most 512 levels (a deeper
// file counts as damaged) and the tree is built, written and torn down without
// recursion. Only a regular file of at most 64 MiB is read, without blocking.
// Each change locks "<hive>.lock", re-reads the file if another process
// changed it, writes "<hive>.tmp" (made new with O_EXCL|O_NOFOLLOW, 0600) and
// renames it over the hive; a damaged hive raises on access and is never
// overwritten.
#pragma once

#include <memory>
#include <vector>

#include "System/Exceptions_y.h"
#include "System/Object_y.h"

// Access rights of a key.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_DELETE = 0x10000;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Value types.
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

enum class TyRegistryRoot { ClassesRoot, CurrentConfig, CurrentUser, LocalMachine, Users };

// An open key: its root and the names of the keys on the way to it.
struct TyRegistryKeyHandle {
  TyRegistryRoot Root = TyRegistryRoot::CurrentUser;
  std::vector<String> Names;
};

// The deepest level of a key below its root.
constexpr size_t RegistryMaxDepth = 512;

// The store of keys and values behind the key objects. Keys are found by
// their root and names; names are found without regard to case and keep
// their case. Every operation raises QuillException with the system's
// message (ENOENT for a key or value that does not exist) or the reason a
// hive file cannot be read. Safe on any thread.
class IRegistryHive {
 public:
  virtual ~IRegistryHive() = default;
  // The hive files of the user's and the machine's branch; empty texts
  // choose the defaults.
  virtual void Configure(StringView UserHive, StringView MachineHive) = 0;
  // Raises unless the key exists.
  virtual void CheckKey(const TyRegistryKeyHandle& Key) = 0;
  virtual std::vector<String> SubKeyNames(const TyRegistryKeyHandle& Key) = 0;
  virtual std::vector<String> ValueNames(const TyRegistryKeyHandle& Key) = 0;
  virtual std::string ReadValue(const TyRegistryKeyHandle& Key, StringView Name) = 0;
  // Makes every missing key of Names below Key (EINVAL past
  // RegistryMaxDepth levels).
  virtual void CreateKeys(const TyRegistryKeyHandle& Key, const std::vector<String>& Names) = 0;
  // Deletes the sub-key Name of Key; ENOTEMPTY when it has sub-keys.
  virtual void DeleteKey(const TyRegistryKeyHandle& Key, StringView Name) = 0;
  virtual void WriteValue(const TyRegistryKeyHandle& Key, StringView Name, uint32_t Type, std::string Data) = 0;
  virtual void DeleteValue(const TyRegistryKeyHandle& Key, StringView Name) = 0;
};
// Registers Hive (nil: none; every key access then raises); answers the
// hive registered before.
IRegistryHive* SetRegistryHive(IRegistryHive* Hive) noexcept;

struct IyRegistryKeys : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8AED7D04-9B87-4535-97B0-B4083D8C93DB}");
  virtual Integer getCount() = 0;
  virtual String getRegistryKeys(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyRegistryKeys);

struct IyRegistryValues : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{36CCA591-603F-4FD9-8A5D-9BA61478F936}");
  virtual Integer getCount() = 0;
  virtual String getRegistryValues(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyRegistryValues);

struct IyRegistryKey : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4A5A2CE3-060A-48CB-9AB2-B5B2B4655449}");
  // Creates the path below this key with every missing level.
  virtual void CreateSubKey(StringView Path) = 0;
  // Deletes a key without sub-keys.
  virtual void DeleteSubKey(StringView Path) = 0;
  virtual Ref<IyRegistryKey> OpenSubKey(StringView Path) = 0;
  virtual Ref<IyRegistryKeys> OpenSubKeys() = 0;
  virtual Ref<IyRegistryValues> OpenValues() = 0;
  // Copies the value's bytes to Data and answers their count; with Data nil
  // answers the count needed. The type is not examined.
  virtual uint32_t ReadData(StringView Name, void* Data, uint32_t DataLength) = 0;
  // A string (type 1) with a line feed or carriage return is refused.
  virtual void WriteData(StringView Name, uint32_t Type_, const void* Data, uint32_t DataLength) = 0;
  virtual bool ValueExists(StringView Name) = 0;
  virtual String getPath() = 0;
  virtual bool getValueAsBoolean(StringView Name) = 0;
  virtual void setValueAsBoolean(StringView Name, bool Value) = 0;
  virtual Integer getValueAsInteger(StringView Name) = 0;
  virtual void setValueAsInteger(StringView Name, Integer Value) = 0;
  virtual String getValueAsString(StringView Name) = 0;
  // An empty Value deletes the value.
  virtual void setValueAsString(StringView Name, StringView Value) = 0;
};
Y_REGISTER_INTERFACE(IyRegistryKey);

struct IyRegistry : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C732C85B-7E55-49B6-BABD-82F3E63C3496}");
  // A full path such as "HKEY_CURRENT_USER\Software\x" (or with
  // "Computer\" in front); a path ending with a backslash is a programming
  // error.
  virtual Ref<IyRegistryKey> OpenKey(StringView Path) = 0;
  virtual Ref<IyRegistryKeys> OpenSubKeys(StringView Path) = 0;
  virtual String Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(StringView Format, TyFormatArgs Args,
                                                                 StringView Name) = 0;
  // The non-empty value of the user's branch, else of the machine's.
  virtual String Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(StringView Path, StringView Name) = 0;
  virtual Ref<IyRegistryKey> getCLASSES_ROOT() = 0;
  virtual Ref<IyRegistryKey> getCURRENT_CONFIG() = 0;
  virtual Ref<IyRegistryKey> getCURRENT_USER() = 0;
  virtual Ref<IyRegistryKey> getLOCAL_MACHINE() = 0;
  virtual Ref<IyRegistryKey> getUSERS() = 0;
};
Y_REGISTER_INTERFACE(IyRegistry);

class CyRegistry : public CyObject, public virtual IyRegistry {
 public:
  explicit CyRegistry(uint32_t Access) : _Access(Access) {}

  Ref<IyRegistryKey> OpenKey(StringView Path) override;
  Ref<IyRegistryKeys> OpenSubKeys(StringView Path) override;
  String Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(StringView Format, TyFormatArgs Args,
                                                         StringView Name) override;
  String Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(StringView Path, StringView Name) override;
  Ref<IyRegistryKey> getCLASSES_ROOT() override;
  Ref<IyRegistryKey> getCURRENT_CONFIG() override;
  Ref<IyRegistryKey> getCURRENT_USER() override;
  Ref<IyRegistryKey> getLOCAL_MACHINE() override;
  Ref<IyRegistryKey> getUSERS() override;

 private:
  Ref<IyRegistryKey> Root(TyRegistryRoot R);
  uint32_t _Access;
};

class CyRegistryKey : public CyObject, public virtual IyRegistryKey {
 public:
  // Opens Path below Key; raises QuillException "Cannot open registry key
  // "%s"." with the system's message as inner exception.
  CyRegistryKey(uint32_t Access, const TyRegistryKeyHandle& Key, StringView Path);

  void CreateSubKey(StringView Path) override;
  void DeleteSubKey(StringView Path) override;
  Ref<IyRegistryKey> OpenSubKey(StringView Path) override;
  Ref<IyRegistryKeys> OpenSubKeys() override;
  Ref<IyRegistryValues> OpenValues() override;
  uint32_t ReadData(StringView Name, void* Data, uint32_t DataLength) override;
  void WriteData(StringView Name, uint32_t Type_, const void* Data, uint32_t DataLength) override;
  bool ValueExists(StringView Name) override;
  String getPath() override { return _Path; }
  bool getValueAsBoolean(StringView Name) override { return getValueAsInteger(Name) != 0; }
  void setValueAsBoolean(StringView Name, bool Value) override { setValueAsInteger(Name, Value ? 1 : 0); }
  Integer getValueAsInteger(StringView Name) override;
  void setValueAsInteger(StringView Name, Integer Value) override;
  String getValueAsString(StringView Name) override;
  void setValueAsString(StringView Name, StringView Value) override;

 private:
  uint32_t _Access;
  TyRegistryKeyHandle _Key;
  String _Path;
};

// The names of a snapshot, ascending by case-sensitive ordinal comparison:
// the order of a one-column string dictionary. The registry lies in the base
// layer, below the string dictionary (Collections/StringDictionary_y), so it
// keeps its names in this sorted list of its own.
class CyRegistryNames {
 public:
  void Insert(StringView Name);
  Integer getCount() const { return static_cast<Integer>(_Names.size()); }
  const String& getItem(Integer Index) const { return _Names.at(static_cast<size_t>(Index)); }

 private:
  std::vector<String> _Names;
};

class CyRegistryKeys : public CyObject, public virtual IyRegistryKeys {
 public:
  // Raises the system's message when the key cannot be listed.
  explicit CyRegistryKeys(const TyRegistryKeyHandle& Key, uint32_t Access = KEY_READ);
  Integer getCount() override { return _Keys.getCount(); }
  String getRegistryKeys(Integer Index) override { return _Keys.getItem(Index); }

 private:
  CyRegistryNames _Keys;
};

class CyRegistryValues : public CyObject, public virtual IyRegistryValues {
 public:
  explicit CyRegistryValues(const TyRegistryKeyHandle& Key, uint32_t Access = KEY_READ);
  Integer getCount() override { return _Values.getCount(); }
  String getRegistryValues(Integer Index) override { return _Values.getItem(Index); }

 private:
  CyRegistryNames _Values;
};

// The hive files of the user's and the machine's branch; empty texts
// restore the defaults. For tests and for programs that keep their
// settings elsewhere; takes effect at once.
void SetRegistryHiveFiles(StringView UserHive, StringView MachineHive);
