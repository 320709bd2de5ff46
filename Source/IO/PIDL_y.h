// Item-ID lists and shell folders of the shell's virtual namespace.
//
// The namespace is rooted at the desktop (the empty list, whose shell path
// is "::{00021400-0000-0000-C000-000000000046}/"). The desktop holds the
// file system's root "/", the home folder, the XDG user folders
// ("user-dirs.dirs") and the mounted file systems ("/proc/self/mounts"),
// each an item named by its absolute folder. Every other item is one name
// inside the folder before it. An item-ID list is thus a list of path
// components: ["/", "home", "u", "a.xml"] and ["/home/u", "a.xml"] name the
// same file. Every item below the desktop is part of the file system; the
// desktop alone is virtual.
//
// Shell folders answer the questions the file explorer asks of an item:
// display and parsing names, attributes, the walk of a folder, renaming.
// Items that are symbolic links are folders when their target is one.
// Nothing is hidden and nothing is an archive shown as a folder.
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <vector>

#include "IO/Path_y.h"
#include "IO/URL_y.h"

// Items in order; relative to a folder, or absolute (from the desktop).
using TyItemIDList = std::vector<String>;

// Special folders by their platform numbers.
constexpr Integer CSIDL_DESKTOP = 0x0000;
constexpr Integer CSIDL_PERSONAL = 0x0005;
constexpr Integer CSIDL_MYMUSIC = 0x000D;
constexpr Integer CSIDL_MYVIDEO = 0x000E;
constexpr Integer CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr Integer CSIDL_DRIVES = 0x0011;
constexpr Integer CSIDL_TEMPLATES = 0x0015;
constexpr Integer CSIDL_APPDATA = 0x001A;
constexpr Integer CSIDL_LOCAL_APPDATA = 0x001C;
constexpr Integer CSIDL_MYPICTURES = 0x0027;
constexpr Integer CSIDL_PROFILE = 0x0028;

// Display-name flags.
constexpr Integer SHGDN_NORMAL = 0x0000;
constexpr Integer SHGDN_INFOLDER = 0x0001;
constexpr Integer SHGDN_FORADDRESSBAR = 0x4000;
constexpr Integer SHGDN_FORPARSING = 0x8000;

// Attribute flags.
constexpr Cardinal SFGAO_CANCOPY = 0x00000001;
constexpr Cardinal SFGAO_CANMOVE = 0x00000002;
constexpr Cardinal SFGAO_CANLINK = 0x00000004;
constexpr Cardinal SFGAO_CANRENAME = 0x00000010;
constexpr Cardinal SFGAO_CANDELETE = 0x00000020;
constexpr Cardinal SFGAO_HASPROPSHEET = 0x00000040;
constexpr Cardinal SFGAO_DROPTARGET = 0x00000100;
constexpr Cardinal SFGAO_LINK = 0x00010000;
constexpr Cardinal SFGAO_SHARE = 0x00020000;
constexpr Cardinal SFGAO_READONLY = 0x00040000;
constexpr Cardinal SFGAO_GHOSTED = 0x00008000;
constexpr Cardinal SFGAO_HIDDEN = 0x00080000;
constexpr Cardinal SFGAO_NONENUMERATED = 0x00100000;
constexpr Cardinal SFGAO_NEWCONTENT = 0x00200000;
constexpr Cardinal SFGAO_REMOVABLE = 0x02000000;
constexpr Cardinal SFGAO_COMPRESSED = 0x04000000;
constexpr Cardinal SFGAO_BROWSABLE = 0x08000000;
constexpr Cardinal SFGAO_FILESYSANCESTOR = 0x10000000;
constexpr Cardinal SFGAO_FOLDER = 0x20000000;
constexpr Cardinal SFGAO_FILESYSTEM = 0x40000000;
constexpr Cardinal SFGAO_HASSUBFOLDER = 0x80000000;
// The mask of Attributes.
constexpr Cardinal SFGAO_DESCRIBED = 0xFE3F8177;

// What a folder walk yields: S_OK with the next item (relative, one name),
// S_FALSE at the end.
struct IyEnumIDList : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4E3E6C0B-2D6B-4B89-8E0A-4C5C0E8C9A11}");
  virtual HRESULT Next(TyItemIDList& Item) = 0;
};
Y_REGISTER_INTERFACE(IyEnumIDList);

// The find data of an item.
struct TyFindData {
  Int64 Size = 0;
  // Seconds and nanoseconds of the last write since 1970-01-01 UTC.
  Int64 LastWriteSec = 0;
  Int64 LastWriteNSec = 0;
};

struct IyPIDL;

struct IyPIDLNode : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8963B1B7-F5FD-4ED8-B7CC-4852A443E0FA}");
  virtual TyItemIDList getItemIDList() = 0;
};
Y_REGISTER_INTERFACE(IyPIDLNode);

struct IyPIDLNodes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2B959F6A-7D01-4791-8F2A-035E263C2305}");
  virtual Ref<IyPIDLNodes> Add(const Ref<IyPIDLNodes>& PIDLNodes) = 0;
  virtual Ref<IyPIDLNodes> Add(const Ref<IyPIDLNode>& PIDLNode) = 0;
  // The four raise "PIDL: Cannot create first." ("last.", "all but first.",
  // "all but last.") on the empty list.
  virtual Ref<IyPIDLNode> getFirst() = 0;
  virtual Ref<IyPIDLNode> getLast() = 0;
  virtual Ref<IyPIDLNodes> getAllButFirst() = 0;
  virtual Ref<IyPIDLNodes> getAllButLast() = 0;
  virtual bool getIsEmpty() = 0;
  virtual TyItemIDList getItemIDList() = 0;
};
Y_REGISTER_INTERFACE(IyPIDLNodes);

struct IyPIDLHost : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A2CFA1A4-F57A-4BAA-B20F-53B914C6550E}");
  virtual Ref<IyPIDL> Add(const Ref<IyPIDLNodes>& PIDLNodes) = 0;
};
Y_REGISTER_INTERFACE(IyPIDLHost);

struct IyPIDL : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8C742F4D-2784-4C63-BAD9-40AD32851A33}");
  // Nil for the desktop; the desktop for a one-item list.
  virtual Ref<IyPIDL> getParent() = 0;
  virtual Ref<IyPIDLHost> getHost() = 0;
  virtual Ref<IyPIDLNodes> getNodes() = 0;
  // The display names from the desktop down, joined by "/"; the desktop's
  // display name for the empty list; empty when any step fails.
  virtual String getBreadCrumbs() = 0;
  // The parsing path ("/" appended for a folder); the desktop's shell path
  // for the empty list.
  virtual Ref<IyPath> getPath() = 0;
  virtual Ref<IyURL> getURL() = 0;
  virtual bool getIsEmpty() = 0;
  virtual bool getIsFile() = 0;
  virtual bool getIsFolder() = 0;
  virtual TyItemIDList getItemIDList() = 0;
};
Y_REGISTER_INTERFACE(IyPIDL);

struct IyShellFolder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C7B6CF4B-8FCE-4295-A36E-6E4FAF2796DC}");
  // The shell folder of a sub-folder; raises when the item is no folder.
  virtual Ref<IyShellFolder> BindToObject(const TyItemIDList& ItemIDList) = 0;
  // Negative, 0 or positive by the items' parsing paths; never raises.
  virtual Integer CompareIDs(const TyItemIDList& ItemIDList1, const TyItemIDList& ItemIDList2) = 0;
  // The items of the folder, read as the walk goes on: entries that vanish
  // before they are reached are not met, "." and ".." and names that are
  // not valid UTF-8 are skipped.
  virtual Ref<IyEnumIDList> EnumObjects() = 0;
  // The items of the name as given; raises when nothing of that name exists.
  virtual TyItemIDList ParseDisplayName_Tavrix11_OBSOLETE_remove_slash_no_longer_needed_use_version11_instead(
      StringView DisplayName) = 0;
  // A name ending in "/" (other than the root "/") loses it and must name a
  // folder (else "Not a directory."); any other name must name a file (else
  // "Is a directory."). A missing item raises QuillException of ENOENT or
  // ENOTDIR.
  virtual TyItemIDList ParseDisplayName(StringView DisplayName) = 0;
  // Renames the item inside this folder, never replacing an entry; answers
  // the new item. The name is taken as typed (extensions are never hidden,
  // so FileExtMayBeMissing changes nothing).
  virtual TyItemIDList SetNameOf(const TyItemIDList& ItemIDList, StringView Name, bool FileExtMayBeMissing) = 0;
  // Attributes: in the flags asked for, out those of them that hold.
  virtual void GetAttributesOf(const TyItemIDList& ItemIDList, Cardinal& Attributes) = 0;
  // Raises when the item cannot be examined.
  virtual void GetDataFromIDListW(const TyItemIDList& ItemIDList, TyFindData& FindData) = 0;
  virtual String GetDisplayNameOf(const TyItemIDList& ItemIDList, Integer Flags) = 0;
  // The words of the attributes that hold, each followed by a space.
  virtual String Attributes(const TyItemIDList& ItemIDList) = 0;
  virtual bool IsFile(const TyItemIDList& ItemIDList) = 0;
  virtual bool IsFolder(const TyItemIDList& ItemIDList) = 0;
  virtual bool IsHidden(const TyItemIDList& ItemIDList) = 0;
  virtual bool IsLink(const TyItemIDList& ItemIDList) = 0;
  virtual bool IsPartOfFileSystem(const TyItemIDList& ItemIDList) = 0;
  virtual bool IsReadOnly(const TyItemIDList& ItemIDList) = 0;
  virtual bool IsVirtual(const TyItemIDList& ItemIDList) = 0;
};
Y_REGISTER_INTERFACE(IyShellFolder);

class CyPIDL : public CyObject, public virtual IyPIDL {
 public:
  // The list as given (it is always copied); a list that names no item of
  // the namespace (a first item that is no absolute folder, a later item
  // that is no single name) raises "PIDL: Invalid item-ID list.".
  CyPIDL(const TyItemIDList& ItemIDList, bool MustClone);
  // An absolute list whose parsing path the caller has made (a folder walk:
  // CyShellFolder::ParsingPath of the entry it stands on), so the path is
  // neither built nor examined again.
  CyPIDL(TyItemIDList AbsoluteItemIDList, String ParsingPath);
  // The same with the URL the caller has made of that path (the walk joins
  // its folder's URL and the entry's escaped name), both kept as they stand
  // (the walk's path of a plain name is simple already).
  CyPIDL(TyItemIDList AbsoluteItemIDList, String ParsingPath, Ref<IyURL> URL);
  // A special folder: the desktop, the file system's root, the home folder,
  // an XDG user folder or the configuration and data folders.
  explicit CyPIDL(Integer Folder);
  // The desktop's list for its shell path, else ParseDisplayName of the
  // desktop for the path's text.
  explicit CyPIDL(const Ref<IyPath>& Path);
  explicit CyPIDL(const Ref<IyURL>& URL);

  Ref<IyPIDL> getParent() override;
  Ref<IyPIDLHost> getHost() override;
  Ref<IyPIDLNodes> getNodes() override;
  String getBreadCrumbs() override;
  Ref<IyPath> getPath() override;
  Ref<IyURL> getURL() override;
  bool getIsEmpty() override { return _ItemIDList.empty(); }
  bool getIsFile() override { return !getIsFolder(); }
  bool getIsFolder() override;
  TyItemIDList getItemIDList() override { return _ItemIDList; }
  // getURL's text.
  String getToStr() override;
  // By the URLs (with the case rule of their file system); identity order
  // for an object that is no item-ID list. Never raises.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  TyItemIDList _ItemIDList;
  // Made on first use, from any thread.
  std::mutex _Lock;
  Ref<IyPath> _Path;
  Ref<IyURL> _URL;
};

class CyPIDLHost : public CyObject, public virtual IyPIDLHost {
 public:
  Ref<IyPIDL> Add(const Ref<IyPIDLNodes>& PIDLNodes) override;
  String getToStr() override { return String(); }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
};

class CyPIDLNode : public CyObject, public virtual IyPIDLNode {
 public:
  // One item.
  CyPIDLNode(const TyItemIDList& ItemIDList, bool MustClone);
  // One item, taken over (a walk's).
  explicit CyPIDLNode(TyItemIDList&& ItemIDList);
  TyItemIDList getItemIDList() override { return _ItemIDList; }
  // getItemIDList's list without a copy (it never changes).
  const TyItemIDList& ItemIDList() const noexcept { return _ItemIDList; }
  String getToStr() override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  TyItemIDList _ItemIDList;
};

class CyPIDLNodes : public CyObject, public virtual IyPIDLNodes {
 public:
  explicit CyPIDLNodes(TyItemIDList ItemIDList) : _ItemIDList(std::move(ItemIDList)) {}
  Ref<IyPIDLNodes> Add(const Ref<IyPIDLNodes>& PIDLNodes) override;
  Ref<IyPIDLNodes> Add(const Ref<IyPIDLNode>& PIDLNode) override;
  Ref<IyPIDLNode> getFirst() override;
  Ref<IyPIDLNode> getLast() override;
  Ref<IyPIDLNodes> getAllButFirst() override;
  Ref<IyPIDLNodes> getAllButLast() override;
  bool getIsEmpty() override { return _ItemIDList.empty(); }
  TyItemIDList getItemIDList() override { return _ItemIDList; }
  // The item texts ("{" name "}") joined without separator.
  String getToStr() override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  TyItemIDList _ItemIDList;
};

class CyShellFolder : public CyObject, public virtual IyShellFolder {
 public:
  // The desktop.
  CyShellFolder() = default;
  // The desktop bound to a special folder's list.
  explicit CyShellFolder(Integer Folder);
  // The desktop for the empty list, else the folder the list names; raises
  // when it is no folder.
  explicit CyShellFolder(const Ref<IyPIDL>& PIDL);
  // The folder of an absolute list.
  explicit CyShellFolder(const TyItemIDList& AbsoluteItemIDList);

  Ref<IyShellFolder> BindToObject(const TyItemIDList& ItemIDList) override;
  Integer CompareIDs(const TyItemIDList& ItemIDList1, const TyItemIDList& ItemIDList2) override;
  Ref<IyEnumIDList> EnumObjects() override;
  TyItemIDList ParseDisplayName_Tavrix11_OBSOLETE_remove_slash_no_longer_needed_use_version11_instead(
      StringView DisplayName) override;
  TyItemIDList ParseDisplayName(StringView DisplayName) override;
  TyItemIDList SetNameOf(const TyItemIDList& ItemIDList, StringView Name, bool FileExtMayBeMissing) override;
  void GetAttributesOf(const TyItemIDList& ItemIDList, Cardinal& Attributes) override;
  void GetDataFromIDListW(const TyItemIDList& ItemIDList, TyFindData& FindData) override;
  String GetDisplayNameOf(const TyItemIDList& ItemIDList, Integer Flags) override;
  String Attributes(const TyItemIDList& ItemIDList) override;
  bool IsFile(const TyItemIDList& ItemIDList) override { return !IsFolder(ItemIDList); }
  bool IsFolder(const TyItemIDList& ItemIDList) override;
  bool IsHidden(const TyItemIDList& ItemIDList) override;
  bool IsLink(const TyItemIDList& ItemIDList) override;
  bool IsPartOfFileSystem(const TyItemIDList& ItemIDList) override;
  bool IsReadOnly(const TyItemIDList& ItemIDList) override;
  bool IsVirtual(const TyItemIDList& ItemIDList) override;

  // The absolute list of this folder.
  const TyItemIDList& Folder() const noexcept { return _Folder; }

  // The parsing path of an item of this folder as CyPIDL::getPath makes it
  // ("/" appended for a folder, a link followed), from the item's
  // examination (the walk's memo while it is on); raises when the item
  // cannot be examined.
  String ParsingPath(const TyItemIDList& ItemIDList);
  // Whether the item is a symbolic link (IsLink also counts shortcut
  // files), from its examination; raises when it cannot be examined.
  bool IsSymbolicLink(const TyItemIDList& ItemIDList);

  // A walk's memo of one item's examination: while on, the attributes and
  // the find data of the item examined last are answered from the one
  // examination (lstat, and stat for a link) instead of one each. A walk
  // turns it on for the entry it stands on and clears it when it moves on
  // or ends, so no answer is older than the entry's own listing.
  void setExamineMemo(bool On) {
    _MemoOn = On;
    _Memo.reset();
  }
  // The descriptor of this folder open for a walk (FolderWalkDescriptor),
  // or -1: while one is set, an item of the folder is examined by its name
  // relative to it (fstatat) instead of by its whole path. The walk clears
  // it before the descriptor closes.
  void setWalkDescriptor(int Descriptor) noexcept { _WalkDescriptor = Descriptor; }

 private:
  struct TyExamined {
    // Declared, not implicit: an implicit constructor of a nested class
    // with member initialisers is not yet usable inside the enclosing class
    // (std::optional's emplace is refused there by clang).
    TyExamined() {}
    TyItemIDList Item;
    String Path;
    bool Found = false, IsLink = false;
    int Error = 0;
    struct ::stat St {};
  };
  // The item's path and examination: the memo's while it is on, else
  // filled into Local.
  const TyExamined& Examine(const TyItemIDList& ItemIDList, TyExamined& Local);
  bool Has(const TyItemIDList& ItemIDList, Cardinal Flag);
  TyItemIDList Absolute(const TyItemIDList& ItemIDList) const;
  // ItemIDListToPath(Absolute(ItemIDList)), the folder's own path made once.
  String AbsolutePath(const TyItemIDList& ItemIDList);
  TyItemIDList ParseAbsolute(StringView DisplayName) const;
  TyItemIDList _Folder;
  bool _MemoOn = false;
  std::optional<TyExamined> _Memo;
  int _WalkDescriptor = -1;
  // ItemIDListToPath(_Folder), made with the folder; empty for the desktop.
  String _FolderPath;
};

// The open folder descriptor of a walk that CyShellFolder::EnumObjects made
// of a local folder (valid while the walk lives); -1 for any other walk.
int FolderWalkDescriptor(IyEnumIDList* Walk);

// The items of the desktop: one absolute folder each, in the order "/",
// home, the XDG user folders, the mounted file systems.
TyItemIDList ShellRootFolders();
// The display name of an item of the desktop ("File System", "Home", or the
// folder's last name).
String ShellRootDisplayName(StringView RootFolder);
// The local path an absolute list names ("" for the desktop); raises
// "PIDL: Invalid item-ID list." for a list that names no item.
String ItemIDListToPath(const TyItemIDList& AbsoluteItemIDList);
