// Icons and type names of files by extension, of folders and of shell items
// for the file explorer, cached per extension; and the shortcut resolver,
// which turns a shortcut met while listing a folder into the URL of its
// target.
//
// Items are named by their path (the local path, or the shell path of a
// virtual item). The answers come from the shell information provider
// (IO/ShellInfo_y.h), asked without touching the disk.
#pragma once

#include <map>
#include <mutex>

#include "IO/Path_y.h"
#include "IO/URL_y.h"

struct IyPIDL;

struct IyFileSystemImages : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D40A07FB-B2CD-4187-A358-1A5AFF8217DD}");
  // The small icon of files with the extension (with its "."), the
  // open-state one when Selected; asked once per extension and state.
  virtual Integer GetFileImageIndex(StringView FileExt, bool Selected) = 0;
  // The type name of files with the extension; asked once per extension.
  virtual String GetFileTypeName(StringView FileExt) = 0;
  virtual Integer GetFolderImageIndex(bool Selected) = 0;
  virtual String GetFolderTypeName() = 0;
  // The small icon and the display name of an item; not cached.
  virtual Integer GetPIDLImageIndex(const Ref<IyPath>& ItemPath, bool Selected) = 0;
  // Both icons of an item (closed, open), its path made text once.
  virtual void GetPIDLImageIndexes(const Ref<IyPath>& ItemPath, Integer& Normal, Integer& Selected) = 0;
  virtual String GetPIDLTypeName(const Ref<IyPath>& ItemPath) = 0;
  // Both icons of an item known to be no folder, without examining it.
  virtual void GetFileItemImageIndexes(const Ref<IyPath>& ItemPath, Integer& Normal, Integer& Selected) = 0;
  // The same for a shell item, by its path (IO/PIDL_y.cpp).
  Integer GetPIDLImageIndex(const Ref<IyPIDL>& PIDL, bool Selected);
  void GetPIDLImageIndexes(const Ref<IyPIDL>& PIDL, Integer& Normal, Integer& Selected);
  String GetPIDLTypeName(const Ref<IyPIDL>& PIDL);
};
Y_REGISTER_INTERFACE(IyFileSystemImages);

class CyFileSystemImages : public CyObject, public virtual IyFileSystemImages {
 public:
  // Asks the provider for the folder's icons and type name once.
  CyFileSystemImages();

  Integer GetFileImageIndex(StringView FileExt, bool Selected) override;
  String GetFileTypeName(StringView FileExt) override;
  Integer GetFolderImageIndex(bool Selected) override { return _FolderIcons[Selected ? 1 : 0]; }
  String GetFolderTypeName() override { return _FolderTypeName; }
  Integer GetPIDLImageIndex(const Ref<IyPath>& ItemPath, bool Selected) override;
  void GetPIDLImageIndexes(const Ref<IyPath>& ItemPath, Integer& Normal, Integer& Selected) override;
  String GetPIDLTypeName(const Ref<IyPath>& ItemPath) override;
  void GetFileItemImageIndexes(const Ref<IyPath>& ItemPath, Integer& Normal, Integer& Selected) override;

 private:
  // The caches are filled by whichever thread lists a folder: one lock
  // guards them, never held while the provider answers.
  std::mutex _Lock;
  // Extension text as the caller gives it (".xml" and ".XML" are two keys).
  std::map<String, Integer, std::less<>> _FileIcons[2];
  std::map<String, String, std::less<>> _FileTypeNames;
  Integer _FolderIcons[2];
  String _FolderTypeName;
};

// The process-wide instance, created on first use.
Ref<IyFileSystemImages> FileSystemImagesInstance();

// The URL of a shortcut's target, or nil when the item is no shortcut or its
// target cannot be read. By the item's extension, compared with case: a
// ".url" internet shortcut, a ".desktop" link entry; otherwise a symbolic
// link.
Ref<IyURL> ResolveShortcut(const Ref<IyPath>& ItemPath);
// The same for a shell item, by its path (IO/PIDL_y.cpp).
Ref<IyURL> ResolveShortcut(const Ref<IyPIDL>& PIDL);
// The target of a symbolic link, resolved as the kernel does (realpath): a
// folder URL when the target is a folder; nil for anything that is no link,
// or a link whose target does not exist.
Ref<IyURL> ResolveShellLink(const Ref<IyPath>& ItemPath);
// The URL stored under "URL" in the section "[InternetShortcut]" of a ".url"
// file; nil when there is none or the file cannot be read. Shortcut files are
// read only when they are regular files of at most 64 KiB, without blocking. A stored text
// that is no valid URL raises "The URL is not valid (%s).".
Ref<IyURL> ResolveInternetShortcut(const Ref<IyPath>& ItemPath);
// The "URL" of a desktop entry of "Type=Link" (a local path stands for its
// file URL); nil otherwise. A stored text that is no valid URL raises
// "The URL is not valid (%s).".
Ref<IyURL> ResolveDesktopEntry(const Ref<IyPath>& ItemPath);
