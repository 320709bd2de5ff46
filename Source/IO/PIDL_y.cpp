/*
 * Names places in the local file system by item-ID lists and translates between lists, paths, URLs
 * and display names. The empty list is the desktop, a level above the file system; the first item
 * of another absolute list is a root folder's full path, and the items after it are single names.
 * CyShellFolder joins its own list with a relative one, checks the result and asks the system
 * about it, with Examine as the common step for an item's state. CyPIDL wraps an absolute list and
 * builds its path and URL on first use. CyPIDLNodes and CyPIDLNode take such lists apart, and
 * CyPIDLHost turns nodes back into a CyPIDL.
 */
#include "IO/PIDL_y.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "IO/FileSystemImages_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/PosixErrors_y.h"
#include "IO/PosixFiles_y.h"
#include "IO/ShellInfo_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"
#include "System/Utf_y.h"

namespace {
// Next answers S_OK_ with an item and S_FALSE_ at the end of a walk; a read error is raised
// instead of returned.
constexpr HRESULT S_OK_ = 0;
constexpr HRESULT S_FALSE_ = 1;

[[noreturn]] void RaiseInvalidList() { throw QuillException(u"PIDL: Invalid item-ID list."); }

// What an item after the first may be. "/" would make one item stand for several levels, and "."
// or ".." would make two different lists name the same place by a path that only looks deeper.
bool IsName(StringView Name) {
  return !Name.empty() && Name != u"." && Name != u".." && Name.find(u'/') == StringView::npos &&
         Name.find(u'\0') == StringView::npos;
}

std::string Bytes(StringView Path) { return CharToUTF8Lenient(Path); }

// stat, and lstat for a link whose target is gone.
bool StatItem(const String& Path, struct stat& St, bool& IsLink) {
  // St describes the target of a link and IsLink tells that there was one; a broken link is
  // described by itself. On false, errno is still that of the failed call, which Examine reads.
  std::string P = Bytes(Path);
  struct stat L;
  if (::lstat(P.c_str(), &L) != 0) return false;
  IsLink = S_ISLNK(L.st_mode);
  if (!IsLink || ::stat(P.c_str(), &St) != 0) St = L;
  return true;
}

// StatItem for the entry Name of the folder open as Folder: the kernel
// looks up the one name instead of walking the whole path again.
bool StatItemAt(int Folder, StringView Name, struct stat& St, bool& IsLink) {
  const std::string N = Bytes(Name);
  struct stat L;
  if (::fstatat(Folder, N.c_str(), &L, AT_SYMLINK_NOFOLLOW) != 0) return false;
  IsLink = S_ISLNK(L.st_mode);
  if (!IsLink || ::fstatat(Folder, N.c_str(), &St, 0) != 0) St = L;
  return true;
}

String PIDLHome() { return UTF8ToCharLenient(PosixFiles::HomeFolder()); }

std::vector<std::pair<std::string, std::string>> UserDirs() {
  return PosixFiles::ReadUserDirs(PosixFiles::HomeFolder(), PosixFiles::ConfigHomeFolder());
}

// Follows links, so a link to a folder counts as a folder.
bool IsDirectory(const std::string& Folder) {
  struct stat St;
  return ::stat(Folder.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool IsPseudoFileSystem(const std::string& Type) {
  static const char* const Pseudo[] = {"proc",       "sysfs",      "devpts",    "devtmpfs",  "cgroup",      "cgroup2",
                                       "securityfs", "debugfs",    "tracefs",   "mqueue",    "pstore",      "bpf",
                                       "configfs",   "fusectl",    "hugetlbfs", "autofs",    "binfmt_misc", "efivarfs",
                                       "nsfs",       "rpc_pipefs", "ramfs",     "selinuxfs", "tmpfs"};
  for (const char* P : Pseudo)
    if (Type == P) return true;
  return false;
}

// Matches whole names only: "/media" and "/media/usb" lie under "/media", "/mediafiles" does not.
bool UnderFolder(const std::string& Path, const char* Folder) {
  size_t N = std::char_traits<char>::length(Folder);
  return Path.compare(0, N, Folder) == 0 && (Path.size() == N || Path[N] == '/');
}

// A mount that users keep documents on: a real file system (tmpfs only where
// removable media are mounted) outside the system's own folders.
bool IsUserMount(const PosixFiles::Mount& M) {
  const std::string& F = M.Folder;
  if (F == "/" || F.empty() || F[0] != '/') return false;
  // Tested before the system folders, because "/run/media/..." is also under "/run" and would
  // otherwise be turned away.
  bool Media = UnderFolder(F, "/media") || UnderFolder(F, "/mnt") || UnderFolder(F, "/run/media");
  if (!Media && (UnderFolder(F, "/proc") || UnderFolder(F, "/sys") || UnderFolder(F, "/dev") ||
                 UnderFolder(F, "/run") || UnderFolder(F, "/boot") || UnderFolder(F, "/etc")))
    return false;
  if (IsPseudoFileSystem(M.Type) && !(Media && M.Type == "tmpfs")) return false;
  // The test that touches the disk comes last, after the cheap ones on the texts.
  return IsDirectory(F);
}

String JoinPath(const String& Folder, StringView Name) {
  String R = Folder;
  // Keeps the root from doubling its slash: "/" and "home" give "/home".
  if (R.empty() || R.back() != u'/') R += u'/';
  R += Name;
  return R;
}

// The walk of a local folder, reading entries as it goes.
class CyFolderEnum : public CyObject, public virtual IyEnumIDList {
 public:
  explicit CyFolderEnum(const String& Folder) {
    _Dir = ::opendir(Bytes(Folder).c_str());
    if (!_Dir) RaisePosixError(errno);
  }
  ~CyFolderEnum() override {
    if (_Dir) ::closedir(_Dir);
  }
  // Borrowed from the open walk: it is valid as long as this object lives and must not be closed
  // by the user of it.
  int Descriptor() const noexcept { return ::dirfd(_Dir); }
  HRESULT Next(TyItemIDList& Item) override {
    for (;;) {
      // readdir answers null both at the end and on an error; errno tells them apart only when it
      // was 0 before the call.
      errno = 0;
      dirent* E = ::readdir(_Dir);
      if (!E) {
        if (errno != 0) RaisePosixError(errno);
        return S_FALSE_;
      }
      std::string_view Name = E->d_name;
      if (Name == "." || Name == "..") continue;
      String Text;
      try {
        // The strict conversion matters because the name is later turned back into bytes to reach
        // the file; a name altered on the way would miss it.
        Text = UTF8ToCharStrict(Name);
      } catch (const EConvertError&) {
        continue;  // a name no text of the system can hold
      }
      Item = {std::move(Text)};
      return S_OK_;
    }
  }

 private:
  DIR* _Dir = nullptr;
};

// Walks a copy of the items taken when it was made, so later changes to the mounts or user folders
// do not disturb it.
class CyListEnum : public CyObject, public virtual IyEnumIDList {
 public:
  explicit CyListEnum(TyItemIDList Items) : _Items(std::move(Items)) {}
  HRESULT Next(TyItemIDList& Item) override {
    if (_Next >= _Items.size()) return S_FALSE_;
    Item = {_Items[_Next++]};
    return S_OK_;
  }

 private:
  TyItemIDList _Items;
  size_t _Next = 0;
};

// The absolute list of a local folder that exists: one of the desktop's
// items when the folder is one, else the path from the root "/".
TyItemIDList ListOfFolder(const std::string& Folder) {
  String F = UTF8ToCharStrict(Folder);
  // The comparison is by text, and the root folders carry no closing slash, so Folder must come
  // without one too. A home folder "/home/user" gives {"/home/user"}, while "/usr/share", when it
  // is no root, gives {"/", "usr", "share"}.
  for (const String& R : ShellRootFolders())
    if (R == F) return {R};
  if (!IsDirectory(Folder)) RaisePosixError(ENOENT);
  TyItemIDList L{u"/"};
  for (const String& Name : yString::Split2(F.substr(1), u"/"))
    if (!Name.empty()) L.push_back(Name);
  return L;
}

Ref<IyPIDL> AsPIDL(const Ref<IyObject>& O) { return Query<IyPIDL>(O); }
}  // namespace

// ---------------------------------------------------------------------------
// The desktop's items.

TyItemIDList ShellRootFolders() {
  // Gathered anew on each call, in a fixed order: the root, the home folder, the user folders, the
  // mounts. ParseAbsolute takes the first item with a matching display name, so this order also
  // decides between items of the same name.
  TyItemIDList R{u"/"};
  auto Add = [&R](const std::string& Folder) {
    // User folders and mounts may be set but gone; these are left out without an error.
    if (Folder.empty() || Folder[0] != '/' || !IsDirectory(Folder)) return;
    String F;
    try {
      F = UTF8ToCharStrict(Folder);
    } catch (const EConvertError&) {
      return;
    }
    while (F.size() > 1 && F.back() == u'/') F.pop_back();
    // A user folder may be set to the home folder itself, or be a mount as well; it is listed
    // once, at its first place.
    for (const String& E : R)
      if (E == F) return;
    R.push_back(F);
  };
  Add(PosixFiles::HomeFolder());
  for (const auto& [Key, Folder] : UserDirs()) Add(Folder);
  for (const PosixFiles::Mount& M : PosixFiles::ReadMounts())
    if (IsUserMount(M)) Add(M.Folder);
  return R;
}

String ShellRootDisplayName(StringView RootFolder) {
  if (RootFolder == u"/") return u"File System";
  if (RootFolder == PIDLHome()) return u"Home";
  // "/media/usb" shows as "usb". Without any slash rfind gives npos, and npos + 1 wraps to 0, so
  // the whole text is answered.
  size_t S = RootFolder.rfind(u'/');
  return String(RootFolder.substr(S + 1));
}

// Works on the text alone and never asks whether the item exists. {"/home/user", "docs", "a.txt"}
// gives "/home/user/docs/a.txt", and the desktop's empty list gives an empty text.
String ItemIDListToPath(const TyItemIDList& L) {
  if (L.empty()) return String();
  const String& Root = L[0];
  if (Root.empty() || Root[0] != u'/' || Root.find(u'\0') != String::npos) RaiseInvalidList();
  String P = Root;
  for (size_t I = 1; I < L.size(); ++I) {
    if (!IsName(L[I])) RaiseInvalidList();
    P = JoinPath(P, L[I]);
  }
  return P;
}

// ---------------------------------------------------------------------------
// Shell folders.

namespace {
// The result is absolute and, apart from the desktop and the root, names a folder that existed at
// the time of the call: ListOfFolder raises ENOENT otherwise.
TyItemIDList SpecialFolderList(Integer Folder) {
  // Answers an empty text for a key that is not set, which leads to the home folder below.
  auto XDG = [](const char* Key) -> std::string {
    for (const auto& [K, F] : UserDirs())
      if (K == Key) return F;
    return std::string();
  };
  std::string Path;
  switch (Folder) {
    case CSIDL_DESKTOP:
      return {};
    case CSIDL_DRIVES:
      return {u"/"};
    case CSIDL_PROFILE:
      Path = PosixFiles::HomeFolder();
      break;
    case CSIDL_DESKTOPDIRECTORY:
      Path = XDG("DESKTOP");
      break;
    case CSIDL_PERSONAL:
      Path = XDG("DOCUMENTS");
      break;
    case CSIDL_MYMUSIC:
      Path = XDG("MUSIC");
      break;
    case CSIDL_MYVIDEO:
      Path = XDG("VIDEOS");
      break;
    case CSIDL_MYPICTURES:
      Path = XDG("PICTURES");
      break;
    case CSIDL_TEMPLATES:
      Path = XDG("TEMPLATES");
      break;
    case CSIDL_APPDATA:
      Path = PosixFiles::ConfigHomeFolder();
      break;
    case CSIDL_LOCAL_APPDATA: {
      const char* D = std::getenv("XDG_DATA_HOME");
      // A relative value is ignored and the default below the home folder is used.
      Path = D && D[0] == '/' ? std::string(D) : PosixFiles::HomeFolder() + "/.local/share";
      break;
    }
    default:
      throw QuillException(u"The special folder %d is not known.", {Folder});
  }
  // A user folder that is not set falls back to the home folder, as the XDG
  // rules say.
  if (Path.empty()) Path = PosixFiles::HomeFolder();
  while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  // Closing slashes had to go first, or a root folder written with one would not be recognised and
  // would be split into names.
  return ListOfFolder(Path);
}
}  // namespace

CyShellFolder::CyShellFolder(Integer Folder) : _Folder(SpecialFolderList(Folder)) {
  try {
    // The joined path is kept so that AbsolutePath need not join and check the folder's own items
    // for each entry. For the desktop it stays empty.
    _FolderPath = ItemIDListToPath(_Folder);
  } catch (const std::exception&) {
    _FolderPath.clear();  // AbsolutePath checks the whole list each time
  }
}

CyShellFolder::CyShellFolder(const Ref<IyPIDL>& PIDL) : CyShellFolder(PIDL->getItemIDList()) {}

CyShellFolder::CyShellFolder(const TyItemIDList& AbsoluteItemIDList) : _Folder(AbsoluteItemIDList) {
  // The desktop has no path to look up. Any other list must be well formed and name an existing
  // folder; stat follows links, so a link to a folder can be bound as well.
  if (_Folder.empty()) return;
  _FolderPath = ItemIDListToPath(_Folder);
  std::string P = Bytes(_FolderPath);
  struct stat St;
  if (::stat(P.c_str(), &St) != 0) RaisePosixError(errno);
  if (!S_ISDIR(St.st_mode)) RaisePosixError(ENOTDIR);
}

// Joins without checking; the callers pass the result to ItemIDListToPath or a constructor that
// checks it.
TyItemIDList CyShellFolder::Absolute(const TyItemIDList& ItemIDList) const {
  TyItemIDList R = _Folder;
  R.insert(R.end(), ItemIDList.begin(), ItemIDList.end());
  return R;
}

String CyShellFolder::AbsolutePath(const TyItemIDList& ItemIDList) {
  // An empty path means the desktop, where the first item of ItemIDList is itself a root folder,
  // or a folder whose path could not be kept. The full check then covers the joined list.
  if (_FolderPath.empty()) return ItemIDListToPath(Absolute(ItemIDList));
  size_t Size = _FolderPath.size();
  // One extra place per name is for its slash: "/home" with {"a", "b.txt"} needs 5 + 2 + 6 = 13
  // characters, the length of "/home/a/b.txt".
  for (const String& Name : ItemIDList) Size += Name.size() + 1;
  String P;
  P.reserve(Size);
  P = _FolderPath;
  for (const String& Name : ItemIDList) {
    if (!IsName(Name)) RaiseInvalidList();
    if (P.back() != u'/') P += u'/';
    P += Name;
  }
  return P;
}

// Raises when the joined list does not lead to an existing folder, since the constructor looks it
// up.
Ref<IyShellFolder> CyShellFolder::BindToObject(const TyItemIDList& ItemIDList) {
  return New<CyShellFolder>(Absolute(ItemIDList));
}

Integer CyShellFolder::CompareIDs(const TyItemIDList& ItemIDList1, const TyItemIDList& ItemIDList2) {
  try {
    // Comparing paths makes different lists of one place equal: in the desktop, {"/home/user"} and
    // {"/", "home", "user"} both read "/home/user". Lists that form no valid path fall back to the
    // order of their items.
    Int64 C = CyStringCompare::CompareCaseSensitive(ItemIDListToPath(Absolute(ItemIDList1)),
                                                    ItemIDListToPath(Absolute(ItemIDList2)));
    return C < 0 ? -1 : C > 0 ? 1 : 0;
  } catch (...) {
    return ItemIDList1 == ItemIDList2 ? 0 : ItemIDList1 < ItemIDList2 ? -1 : 1;
  }
}

// Answers -1 for a walk that has no folder open, such as the desktop's, and for null. The
// descriptor belongs to the walk and ends with it.
int FolderWalkDescriptor(IyEnumIDList* Walk) {
  const auto* Folder = dynamic_cast<const CyFolderEnum*>(Walk);
  return Folder ? Folder->Descriptor() : -1;
}

Ref<IyEnumIDList> CyShellFolder::EnumObjects() {
  if (_Folder.empty()) return New<CyListEnum>(ShellRootFolders());
  return New<CyFolderEnum>(ItemIDListToPath(_Folder));
}

// Turns a name into an absolute list whose first items are this folder's own list. The desktop
// accepts its shell path or an absolute path; another folder accepts relative names. The parsed
// item must exist.
TyItemIDList CyShellFolder::ParseAbsolute(StringView DisplayName) const {
  String Name(DisplayName);
  TyItemIDList Start = _Folder;
  String Rest;
  // A folder below the desktop knows only the names inside it.
  if (!_Folder.empty() && (CyPathSyntax::IsShellPath(Name) || (!Name.empty() && Name[0] == u'/')))
    RaisePosixError(ENOENT);
  if (CyPathSyntax::IsShellPath(Name)) {
    // The desktop's shell path, optionally followed by the display name of
    // one of its items and names below it.
    StringView Desktop = DesktopShellPath;
    // The last character is left off so that the desktop's path matches whether Name stops there
    // or goes on with "/".
    StringView D = Desktop.substr(0, Desktop.size() - 1);
    // What follows the prefix must be a slash, or a longer first name would be taken for the
    // desktop.
    if (Name.compare(0, D.size(), D) != 0 || (Name.size() > D.size() && Name[D.size()] != u'/'))
      RaisePosixError(ENOENT);
    Start.clear();
    Rest = Name.size() > D.size() ? Name.substr(D.size() + 1) : String();
    if (!Rest.empty()) {
      size_t S = Rest.find(u'/');
      String Item = Rest.substr(0, S);
      // Item is the part up to the first slash and is looked up among the desktop's items by
      // display name; Rest keeps the names below it. For "Home/docs" Item is "Home" and Rest is
      // "docs".
      Rest = S == String::npos ? String() : Rest.substr(S + 1);
      bool Found = false;
      for (const String& R : ShellRootFolders())
        if (ShellRootDisplayName(R) == Item) {
          Start = {R};
          Found = true;
          break;
        }
      if (!Found) RaisePosixError(ENOENT);
    }
  } else if (!Name.empty() && Name[0] == u'/') {
    Start = {u"/"};
    Rest = Name.substr(1);
  } else {
    if (_Folder.empty()) RaisePosixError(ENOENT);  // the desktop holds no relative names
    Rest = Name;
  }
  TyItemIDList L = Start;
  // ".." stays inside the folder parsed in, and at the root "/".
  const size_t Top = std::max<size_t>(1, Start.size());
  // Empty parts and "." are skipped, so "a//./b" reads like "a/b" and the slash added here has no
  // effect on the list.
  for (const String& Part : yString::Split(Rest + u"/", u"/")) {
    if (Part.empty() || Part == u".") continue;
    if (Part == u"..") {
      // ".." works on the list, not on the disk: after a link it drops the link's name. From the
      // desktop "/../etc" stays at the root and gives {"/", "etc"}; in a folder of two items,
      // where Top is 2, a ".." that would leave the folder raises ENOENT.
      if (L.size() > Top) L.pop_back();
      else if (!_Folder.empty()) RaisePosixError(ENOENT);
      continue;
    }
    L.push_back(Part);
  }
  if (!L.empty()) {
    std::string P = Bytes(ItemIDListToPath(L));
    struct stat St;
    // lstat lets a link whose target is gone be parsed too.
    if (::lstat(P.c_str(), &St) != 0) RaisePosixError(errno);
  }
  return L;
}

TyItemIDList CyShellFolder::ParseDisplayName_Tavrix11_OBSOLETE_remove_slash_no_longer_needed_use_version11_instead(
    StringView DisplayName) {
  TyItemIDList L = ParseAbsolute(DisplayName);
  // Drops this folder's own items, leaving the list relative: folder {"/", "home"} and "x/y" parse
  // to four items, of which {"x", "y"} remain. A closing slash is not checked here against the
  // kind of item, as ParseDisplayName does.
  return TyItemIDList(L.begin() + static_cast<std::ptrdiff_t>(std::min(L.size(), _Folder.size())), L.end());
}

TyItemIDList CyShellFolder::ParseDisplayName(StringView DisplayName) {
  String Name(DisplayName);
  // The closing slash is a statement about the item: "docs/" is accepted for a folder alone and
  // "docs" for anything but a folder. ParsingPath writes its texts by the same rule.
  bool MustBeFolder = false;
  if (!Name.empty() && Name.back() == u'/') {
    MustBeFolder = true;
    // The lone "/" is kept, as it is the root's name and not a closing slash.
    if (Name.size() > 1) Name.pop_back();
  }
  TyItemIDList L = ParseAbsolute(Name);
  // Holds for the desktop, whose empty list has nothing to look up.
  bool Folder = true;
  if (!L.empty()) {
    struct stat St;
    bool Link;
    if (!StatItem(ItemIDListToPath(L), St, Link)) RaisePosixError(ENOENT);
    // A link to a folder counts as a folder here, because StatItem describes the target.
    Folder = S_ISDIR(St.st_mode);
  }
  if (MustBeFolder && !Folder) RaisePosixError(ENOTDIR);
  if (!MustBeFolder && Folder) RaisePosixError(EISDIR);
  return TyItemIDList(L.begin() + static_cast<std::ptrdiff_t>(std::min(L.size(), _Folder.size())), L.end());
}

// Renames within the folder: the list must hold one item and Name must be a single name, so this
// cannot move anything elsewhere. Answers the new list relative to the folder.
TyItemIDList CyShellFolder::SetNameOf(const TyItemIDList& ItemIDList, StringView Name, bool) {
  if (_Folder.empty() || ItemIDList.size() != 1) RaisePosixError(EPERM);  // the desktop's items keep their names
  if (!IsName(Name)) RaisePosixError(EINVAL);
  String Folder = ItemIDListToPath(_Folder);
  std::string From = Bytes(JoinPath(Folder, ItemIDList[0])), To = Bytes(JoinPath(Folder, Name));
  if (From == To) return {String(Name)};
  // RENAME_NOREPLACE lets the kernel refuse a taken name in the same step as the rename; a plain
  // rename would silently replace the file there.
  if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) RaisePosixError(errno);
    // A file system without the no-replace flag: refuse an existing name.
    struct stat St;
    // lstat makes a broken link count as a taken name as well.
    if (::lstat(To.c_str(), &St) == 0) RaisePosixError(EEXIST);
    if (::rename(From.c_str(), To.c_str()) != 0) RaisePosixError(errno);
  }
  return {String(Name)};
}

// Looks an item up once for the questions asked about it in a row. With the memo on, the result is
// stored in _Memo and the same item is answered from there, errors included; otherwise it goes to
// the caller's Local. The reference is therefore good until Local ends or another item is
// examined, and a remembered state does not follow later changes on disk.
const CyShellFolder::TyExamined& CyShellFolder::Examine(const TyItemIDList& ItemIDList, TyExamined& Local) {
  if (_MemoOn && _Memo && _Memo->Item == ItemIDList) {
    if (!_Memo->Found) RaisePosixError(_Memo->Error);
    return *_Memo;
  }
  TyExamined& E = _MemoOn ? _Memo.emplace() : Local;
  E.Item = ItemIDList;
  // Comes before the lookup because it also checks the names: StatItemAt must get a single name,
  // not one with a slash that would lead out of the folder.
  E.Path = AbsolutePath(ItemIDList);
  // The open walk's folder helps with its direct entries only; deeper lists and the desktop's
  // items are looked up by full path.
  E.Found = _WalkDescriptor >= 0 && ItemIDList.size() == 1 && !_Folder.empty()
                ? StatItemAt(_WalkDescriptor, ItemIDList[0], E.St, E.IsLink)
                : StatItem(E.Path, E.St, E.IsLink);
  if (!E.Found) {
    // Saved at once, before another call can change errno, and kept so that a repeated question
    // raises the same error.
    E.Error = errno;
    RaisePosixError(E.Error);
  }
  return E;
}

String CyShellFolder::ParsingPath(const TyItemIDList& ItemIDList) {
  TyExamined Local;
  const TyExamined& E = Examine(ItemIDList, Local);
  String Text = E.Path;
  // The root already ends with a slash and gets no second one.
  if (S_ISDIR(E.St.st_mode) && Text.back() != u'/') Text += u'/';
  return Text;
}

// Attributes carries the question in and the answer out: flags that were not asked for are never
// set. The asked flags also decide which of the costly tests are made. An item that does not exist
// raises.
void CyShellFolder::GetAttributesOf(const TyItemIDList& ItemIDList, Cardinal& Attributes) {
  Cardinal A = 0;
  if (_Folder.empty() && ItemIDList.empty()) {
    A = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASPROPSHEET;
  } else {
    TyExamined Local;
    const TyExamined& E = Examine(ItemIDList, Local);
    const String& Path = E.Path;
    const struct stat& St = E.St;
    const bool Link = E.IsLink;
    const bool Folder = S_ISDIR(St.st_mode);
    // Counts the joined list: one item is one of the desktop's root folders, which are not offered
    // for moving, renaming or deleting.
    const bool Root = _Folder.size() + ItemIDList.size() == 1;
    A |= SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK | SFGAO_HASPROPSHEET;
    if (Folder) A |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
    if (Link) A |= SFGAO_LINK;
    // The extension a path's split gives: from the last "." of the last name.
    const StringView Last = StringView(Path).substr(Path.rfind(u'/') + 1);
    // For "a.tar.gz" the extension is ".gz". The comparison below respects case, so "x.URL" is not
    // marked as a link.
    const size_t Dot = Last.rfind(u'.');
    const StringView Ext = Dot == StringView::npos ? StringView() : Last.substr(Dot);
    if (!Folder && (Ext == u".url" || Ext == u".desktop")) A |= SFGAO_LINK;
    // Read-only means that nobody has a write bit: mode 0444 is marked, 0644 is not, whatever
    // rights this process has.
    if ((St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) A |= SFGAO_READONLY;
    // The path's bytes only for the tests that need them.
    const bool Removable = Root && (Attributes & SFGAO_REMOVABLE);
    const std::string P = (Attributes & SFGAO_DROPTARGET) || Removable ? Bytes(Path) : std::string();
    // The access tests cost a system call each: only when asked.
    if ((Attributes & SFGAO_DROPTARGET) && Folder && ::access(P.c_str(), W_OK) == 0) A |= SFGAO_DROPTARGET;
    // Moving, renaming and deleting change the folder that holds the item, so the write right is
    // asked of the parent and not of the item. One answer serves the three flags.
    if ((Attributes & (SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE)) && !Root) {
      const TyItemIDList L = Absolute(ItemIDList);
      std::string Parent = Bytes(ItemIDListToPath(TyItemIDList(L.begin(), L.end() - 1)));
      if (::access(Parent.c_str(), W_OK) == 0) A |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
    }
    if (Removable && (UnderFolder(P, "/media") || UnderFolder(P, "/run/media"))) A |= SFGAO_REMOVABLE;
  }
  // Drops what was found but not asked for, and what was asked for but not found.
  Attributes &= A;
}

void CyShellFolder::GetDataFromIDListW(const TyItemIDList& ItemIDList, TyFindData& FindData) {
  // The desktop has no size or time of its own.
  if (_Folder.empty() && ItemIDList.empty()) RaisePosixError(EINVAL);
  TyExamined Local;
  const struct stat& St = Examine(ItemIDList, Local).St;
  // A folder's size is given as 0 rather than the space its directory takes. For a link, size and
  // time are those of the target unless the target is gone.
  FindData.Size = S_ISDIR(St.st_mode) ? 0 : static_cast<Int64>(St.st_size);
  FindData.LastWriteSec = St.st_mtim.tv_sec;
  FindData.LastWriteNSec = St.st_mtim.tv_nsec;
}

String CyShellFolder::GetDisplayNameOf(const TyItemIDList& ItemIDList, Integer Flags) {
  const size_t Size = _Folder.size() + ItemIDList.size();
  if (Size == 0) {
    // For parsing, the desktop is its shell path, which ParseAbsolute and the CyPIDL constructor
    // from a path recognise.
    if (Flags & SHGDN_FORPARSING) return String(DesktopShellPath);
    return ShellInfoProvider().ItemDisplayName(DesktopShellPath);
  }
  // The full path is wanted only when the name is to be parsed outside this folder; with
  // SHGDN_INFOLDER the last name is enough.
  if ((Flags & SHGDN_FORPARSING) && !(Flags & SHGDN_INFOLDER)) return AbsolutePath(ItemIDList);
  // The list is checked as ItemIDListToPath checks it, without the path.
  const auto At = [&](size_t I) -> const String& {
    // Reads the two lists as one without copying them: for folder {"/", "home"} and item
    // {"a.txt"}, At(2) is the item's element 0.
    return I < _Folder.size() ? _Folder[I] : ItemIDList[I - _Folder.size()];
  };
  const String& Root = At(0);
  if (Root.empty() || Root[0] != u'/' || Root.find(u'\0') != String::npos) RaiseInvalidList();
  for (size_t I = 1; I < Size; ++I)
    if (!IsName(At(I))) RaiseInvalidList();
  if (Size == 1) {
    // The desktop's items: their parsing name in the desktop is their
    // display name, which ParseDisplayName finds again.
    return ShellRootDisplayName(Root);
  }
  return At(Size - 1);
}

String CyShellFolder::Attributes(const TyItemIDList& ItemIDList) {
  // A flag shows up in the text only if it is listed here and also part of SFGAO_DESCRIBED, as
  // GetAttributesOf clears what was not asked. Each word brings its own space, so a non-empty text
  // ends with one.
  static const std::pair<Cardinal, const char16_t*> Words[] = {{SFGAO_BROWSABLE, u"BROWSABLE "},
                                                               {SFGAO_CANCOPY, u"CANCOPY "},
                                                               {SFGAO_CANDELETE, u"CANDELETE "},
                                                               {SFGAO_CANLINK, u"CANLINK "},
                                                               {SFGAO_CANMOVE, u"CANMOVE "},
                                                               {SFGAO_CANRENAME, u"CANRENAME "},
                                                               {SFGAO_COMPRESSED, u"COMPRESSED "},
                                                               {SFGAO_DROPTARGET, u"DROPTARGET "},
                                                               {SFGAO_FILESYSANCESTOR, u"FILESYSANCESTOR "},
                                                               {SFGAO_FILESYSTEM, u"FILESYSTEM "},
                                                               {SFGAO_FOLDER, u"FOLDER "},
                                                               {SFGAO_GHOSTED, u"GHOSTED "},
                                                               {SFGAO_HASPROPSHEET, u"HASPROPSHEET "},
                                                               {SFGAO_HASSUBFOLDER, u"HASSUBFOLDER "},
                                                               {SFGAO_HIDDEN, u"HIDDEN "},
                                                               {SFGAO_LINK, u"LINK "},
                                                               {SFGAO_NEWCONTENT, u"NEWCONTENT "},
                                                               {SFGAO_NONENUMERATED, u"NONENUMERATED "},
                                                               {SFGAO_READONLY, u"READONLY "},
                                                               {SFGAO_REMOVABLE, u"REMOVABLE "},
                                                               {SFGAO_SHARE, u"SHARE "}};
  Cardinal A = SFGAO_DESCRIBED;
  GetAttributesOf(ItemIDList, A);
  String R;
  for (const auto& [Flag, Word] : Words)
    if (A & Flag) R += Word;
  return R;
}

// True when all bits of Flag are set, not just one of them. Asking for Flag alone also spares the
// access tests that belong to other flags.
bool CyShellFolder::Has(const TyItemIDList& ItemIDList, Cardinal Flag) {
  Cardinal A = Flag;
  GetAttributesOf(ItemIDList, A);
  return (A & Flag) == Flag;
}

bool CyShellFolder::IsFolder(const TyItemIDList& ItemIDList) {
  // An item that is browsable inside the file system (an archive shown as a
  // folder) counts as a file; no item here is browsable.
  return Has(ItemIDList, SFGAO_FOLDER) && !Has(ItemIDList, SFGAO_BROWSABLE | SFGAO_FILESYSTEM);
}

bool CyShellFolder::IsHidden(const TyItemIDList& ItemIDList) { return Has(ItemIDList, SFGAO_HIDDEN); }
// Wider than IsSymbolicLink: files ending in ".url" or ".desktop" count too.
bool CyShellFolder::IsLink(const TyItemIDList& ItemIDList) { return Has(ItemIDList, SFGAO_LINK); }
bool CyShellFolder::IsReadOnly(const TyItemIDList& ItemIDList) { return Has(ItemIDList, SFGAO_READONLY); }
// True for the desktop alone, as GetAttributesOf marks all examined items as part of the file
// system.
bool CyShellFolder::IsVirtual(const TyItemIDList& ItemIDList) { return !Has(ItemIDList, SFGAO_FILESYSTEM); }

bool CyShellFolder::IsPartOfFileSystem(const TyItemIDList& ItemIDList) {
  // The desktop is a file-system ancestor and every item that can be
  // examined lies in the file system (GetAttributesOf's marks); an entry
  // that vanished since the walk met it is no part of anything.
  if (_Folder.empty() && ItemIDList.empty()) return true;
  try {
    TyExamined Local;
    Examine(ItemIDList, Local);
    return true;
  } catch (const QuillException&) {
    return false;
  }
}

bool CyShellFolder::IsSymbolicLink(const TyItemIDList& ItemIDList) {
  TyExamined Local;
  return Examine(ItemIDList, Local).IsLink;
}

// ---------------------------------------------------------------------------
// Item-ID lists.

CyPIDL::CyPIDL(const TyItemIDList& ItemIDList, bool) : _ItemIDList(ItemIDList) {
  // The path is thrown away; the call is made for the error it raises on a malformed list. Nothing
  // is looked up, so the item need not exist.
  ItemIDListToPath(_ItemIDList);  // checks the list
}

CyPIDL::CyPIDL(TyItemIDList AbsoluteItemIDList, String ParsingPath)
    : _ItemIDList(std::move(AbsoluteItemIDList)), _Path(New<CyPath>(std::move(ParsingPath))) {}

CyPIDL::CyPIDL(TyItemIDList AbsoluteItemIDList, String ParsingPath, Ref<IyURL> URL)
    : _ItemIDList(std::move(AbsoluteItemIDList)),
      _Path(New<CyPath>(std::move(ParsingPath), false)),
      _URL(std::move(URL)) {}

CyPIDL::CyPIDL(Integer Folder) : _ItemIDList(SpecialFolderList(Folder)) {}

CyPIDL::CyPIDL(const Ref<IyPath>& Path) {
  String Text = Path->getToStr();
  // The item must exist, and a folder's path must end with "/", since ParseDisplayName insists on
  // both. The desktop's shell path leaves the list empty.
  if (Text != DesktopShellPath) _ItemIDList = CyShellFolder().ParseDisplayName(Text);
}

CyPIDL::CyPIDL(const Ref<IyURL>& URL) : CyPIDL(Ref<IyPath>(New<CyPath>(CyURLSyntax::ToPathSyntax(URL->getToStr())))) {}

// The desktop has no parent. A root item's parent is the desktop, even for "/media/usb", because
// the list is shortened and not the path: {"/", "home"} gives {"/"}, and {"/"} gives the empty
// list.
Ref<IyPIDL> CyPIDL::getParent() {
  if (_ItemIDList.empty()) return nullptr;
  return getHost()->Add(getNodes()->getAllButLast());
}

Ref<IyPIDLHost> CyPIDL::getHost() { return New<CyPIDLHost>(); }

Ref<IyPIDLNodes> CyPIDL::getNodes() { return New<CyPIDLNodes>(_ItemIDList); }

// Walks down from the desktop, naming each item in the folder that holds it: {"/", "home"} reads
// "File System/home". Binding looks the folders up on the way, so one that has vanished makes the
// whole text empty.
String CyPIDL::getBreadCrumbs() {
  try {
    Ref<IyShellFolder> Folder = New<CyShellFolder>();
    if (_ItemIDList.empty()) return Folder->GetDisplayNameOf({}, SHGDN_NORMAL);
    String R;
    for (size_t I = 0; I < _ItemIDList.size(); ++I) {
      if (!R.empty()) R += u'/';
      R += Folder->GetDisplayNameOf({_ItemIDList[I]}, SHGDN_INFOLDER | SHGDN_FORADDRESSBAR);
      // The last item may be a file: nothing is bound below it.
      if (I + 1 < _ItemIDList.size()) Folder = Folder->BindToObject({_ItemIDList[I]});
    }
    return R;
  } catch (...) {
    return String();
  }
}

Ref<IyPath> CyPIDL::getPath() {
  // Guards _Path and _URL, which are filled on first use and then kept.
  std::lock_guard<std::mutex> G(_Lock);
  if (!_Path) {
    String Text = _ItemIDList.empty() ? String(DesktopShellPath) : ItemIDListToPath(_ItemIDList);
    if (!_ItemIDList.empty()) {
      struct stat St;
      bool Link;
      // Whether a folder's slash is added is settled here once, by the state of the disk at the
      // first call. An item that cannot be looked up gets none.
      if (StatItem(Text, St, Link) && S_ISDIR(St.st_mode) && Text.back() != u'/') Text += u'/';
    }
    _Path = New<CyPath>(Text);
  }
  return _Path;
}

Ref<IyURL> CyPIDL::getURL() {
  // Must come before the lock is taken: getPath locks the same mutex, which is not recursive, and
  // would wait for itself.
  Ref<IyPath> Path = getPath();
  std::lock_guard<std::mutex> G(_Lock);
  if (!_URL) _URL = New<CyURL>(CyPathSyntax::ToURLSyntax(Path->getToStr()));
  return _URL;
}

bool CyPIDL::getIsFolder() {
  if (_ItemIDList.empty()) return true;
  // The item is asked of its parent folder, which is bound first; this raises when the parent is
  // no longer there.
  TyItemIDList Parent(_ItemIDList.begin(), _ItemIDList.end() - 1);
  return CyShellFolder(Parent).IsFolder({_ItemIDList.back()});
}

String CyPIDL::getToStr() { return getURL()->getToStr(); }

Int64 CyPIDL::CompareToObject(const Ref<IyObject>& O) {
  Ref<IyPIDL> Other = AsPIDL(O);
  if (!Other) return CyObject::CompareToObject(O);
  try {
    // Ordered by URL, which takes in the closing slash of folders. When a URL cannot be made, the
    // raw lists decide.
    return getURL()->CompareToObject(Other->getURL());
  } catch (...) {
    const TyItemIDList& A = _ItemIDList;
    const TyItemIDList B = Other->getItemIDList();
    return A == B ? 0 : A < B ? -1 : 1;
  }
}

// The nodes become an absolute list, so a first item that is not an absolute path raises. Empty
// nodes give the desktop.
Ref<IyPIDL> CyPIDLHost::Add(const Ref<IyPIDLNodes>& PIDLNodes) { return New<CyPIDL>(PIDLNodes->getItemIDList(), true); }

Int64 CyPIDLHost::CompareToObject(const Ref<IyObject>& O) {
  if (!Query<IyPIDLHost>(O)) return CyObject::CompareToObject(O);
  // Hosts hold no state, so any two are equal.
  return 0;
}

namespace {
// Braces keep the borders between items visible: {"/", "home"} reads "{/}{home}", different from
// the single item "{/home}".
String ItemTexts(const TyItemIDList& L) {
  String R;
  for (const String& Item : L) R += u"{" + Item + u"}";
  return R;
}

[[noreturn]] void RaiseEmpty(StringView What) { throw QuillException(u"PIDL: Cannot create %s.", {What}); }
}  // namespace

CyPIDLNode::CyPIDLNode(const TyItemIDList& ItemIDList, bool) : _ItemIDList(ItemIDList) {
  // A node is exactly one item; an empty or longer list raises.
  if (_ItemIDList.size() != 1) RaiseInvalidList();
}

CyPIDLNode::CyPIDLNode(TyItemIDList&& ItemIDList) : _ItemIDList(std::move(ItemIDList)) {
  if (_ItemIDList.size() != 1) RaiseInvalidList();
}

String CyPIDLNode::getToStr() { return ItemTexts(_ItemIDList); }

Int64 CyPIDLNode::CompareToObject(const Ref<IyObject>& O) {
  auto N = Query<IyPIDLNode>(O);
  if (!N) return CyObject::CompareToObject(O);
  return CyStringCompare::CompareCaseSensitive(getToStr(), N->getToStr());
}

// Builds a new object from copies of both lists; neither operand changes.
Ref<IyPIDLNodes> CyPIDLNodes::Add(const Ref<IyPIDLNodes>& PIDLNodes) {
  TyItemIDList L = _ItemIDList;
  // Held in a local so that begin and end below belong to the same list.
  const TyItemIDList B = PIDLNodes->getItemIDList();
  L.insert(L.end(), B.begin(), B.end());
  return New<CyPIDLNodes>(std::move(L));
}

Ref<IyPIDLNodes> CyPIDLNodes::Add(const Ref<IyPIDLNode>& PIDLNode) {
  TyItemIDList L = _ItemIDList;
  const TyItemIDList B = PIDLNode->getItemIDList();
  L.insert(L.end(), B.begin(), B.end());
  return New<CyPIDLNodes>(std::move(L));
}

Ref<IyPIDLNode> CyPIDLNodes::getFirst() {
  // Empty nodes have no first item, and front on an empty list would be undefined; the other three
  // parts guard themselves the same way.
  if (_ItemIDList.empty()) RaiseEmpty(u"first");
  return New<CyPIDLNode>(TyItemIDList{_ItemIDList.front()}, false);
}

Ref<IyPIDLNode> CyPIDLNodes::getLast() {
  if (_ItemIDList.empty()) RaiseEmpty(u"last");
  return New<CyPIDLNode>(TyItemIDList{_ItemIDList.back()}, false);
}

Ref<IyPIDLNodes> CyPIDLNodes::getAllButFirst() {
  if (_ItemIDList.empty()) RaiseEmpty(u"all but first");
  // A single item leaves empty nodes, not an error. Longer lists lose their root folder, so the
  // rest is relative and CyPIDLHost::Add would refuse it.
  return New<CyPIDLNodes>(TyItemIDList(_ItemIDList.begin() + 1, _ItemIDList.end()));
}

Ref<IyPIDLNodes> CyPIDLNodes::getAllButLast() {
  if (_ItemIDList.empty()) RaiseEmpty(u"all but last");
  return New<CyPIDLNodes>(TyItemIDList(_ItemIDList.begin(), _ItemIDList.end() - 1));
}

String CyPIDLNodes::getToStr() { return ItemTexts(_ItemIDList); }

Int64 CyPIDLNodes::CompareToObject(const Ref<IyObject>& O) {
  auto N = Query<IyPIDLNodes>(O);
  if (!N) return CyObject::CompareToObject(O);
  // Compares the texts with braces, ordinally and with case, so equal paths split into different
  // items are not equal here, unlike in CompareIDs.
  return CyStringCompare::CompareCaseSensitive(getToStr(), N->getToStr());
}

// ---------------------------------------------------------------------------
// Icons, names and shortcut targets of shell items.

Integer IyFileSystemImages::GetPIDLImageIndex(const Ref<IyPIDL>& PIDL, bool Selected) {
  // The image, type and shortcut questions are passed on by path. getPath ends an existing
  // folder's path with "/", so the path versions can tell it from a file by the text.
  return GetPIDLImageIndex(PIDL->getPath(), Selected);
}

void IyFileSystemImages::GetPIDLImageIndexes(const Ref<IyPIDL>& PIDL, Integer& Normal, Integer& Selected) {
  GetPIDLImageIndexes(PIDL->getPath(), Normal, Selected);
}

String IyFileSystemImages::GetPIDLTypeName(const Ref<IyPIDL>& PIDL) { return GetPIDLTypeName(PIDL->getPath()); }

Ref<IyURL> ResolveShortcut(const Ref<IyPIDL>& PIDL) { return ResolveShortcut(PIDL->getPath()); }
