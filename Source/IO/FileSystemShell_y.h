// The file system of local files and of the shell namespace, registered for
// "file:///", "file://" and "shell://". Files and folders are reached with
// POSIX calls on the path of the URL; listings, display names, icons and
// renames go through the shell namespace (IO/PIDL_y.h), where an entry is
// identified by its item-ID list.
//
// On POSIX: reads and writes survive EINTR; CreateFile never opens an
// existing file; CopyFile never overwrites and MoveFile/MoveFolder never
// replace (across file systems they copy and then delete); a read-only file
// (no write bits) is deleted only when the caller asked to delete read-only
// files; there is no hidden mark and no lock. Listings skip names that are
// not valid UTF-8 and resolve symbolic links and ".desktop"/".url"
// shortcuts to their targets.
//
// Copies drop the set-user-ID and set-group-ID bits. Reads and copies open only
// regular files, without waiting (a FIFO never blocks, a "/proc" file is
// refused, asking the file system's kind only on anonymous devices); small
// reads come from a 16 KB block read ahead (TyReadBlock), and a short read at
// the size seen at opening is the end, so detecting a file's kind costs one
// read. Moves use renameat2(RENAME_NOREPLACE). Names refuse only "/" and
// control characters. A listed entry's attributes look at the item once for its
// marks, once for its size and time, and once for both icons.
#pragma once

#include <memory>
#include <optional>

#include "IO/FileSystem_y.h"
#include "IO/PIDL_y.h"

class CyShellFileSystem : public CyFileSystem {
 public:
  void CreateFile(const Ref<IyURL>& NewFileURL) override;
  void CreateFolder(const Ref<IyURL>& NewFolderURL) override;
  void DeleteFile(const Ref<IyURL>& FileURL, bool DeleteReadOnly) override;
  void DeleteFolder(const Ref<IyURL>& FolderURL) override;
  void CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) override;
  void MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) override;
  void MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) override;
  void RenameFile(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFileIDNode,
                  StringView NewFileNameExt, bool FileExtMayBeMissing) override;
  void RenameFolder(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFolderIDNode,
                    StringView NewFolderName) override;
  // Raise "Protocol "%s" does not support locking.".
  void Lock(const Ref<IyURL>& URL) override;
  void Unlock(const Ref<IyURL>& URL, StringView LockToken) override;
  // Raises "Protocol "%s" does not support the hidden file attribute.".
  void ToggleHiddenFileAttribute(const Ref<IyURL>& FileURL) override;
  // Takes every write bit away, or gives back the write bits of the read
  // bits that the file-creation mask allows.
  void ToggleReadOnlyFileAttribute(const Ref<IyURL>& FileURL) override;
  // False for "/" and the control characters U+0000 to U+001F.
  bool IsValidFileNameExtCharacter(Char Ch) override;
  void GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>& FileSystemID, String& DisplayName_UTF16LE_UNESCAPED,
                                     String& DisplayName_UTF16LE_UNESCAPED_UNIQUE, Integer& ImageIndex,
                                     Integer& SelectedImageIndex, bool& IsFolder) override;
  Ref<IyFileSystemID> URLToID(const Ref<IyURL>& URL) override;
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                     String& MIME) override;
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore, String& MIME) override;
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                         String& MIME) override;
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) override;
  bool getAtomicSave() override { return true; }
  bool getCaseSenstive() override { return true; }
  bool getHiddenFileAttributeSupport() override { return false; }
  bool getLockSupport() override { return false; }
  bool getReadOnlyFileAttributeSupport() override { return true; }
};

class CyShellFileSystemID : public CyFileSystemID {
 public:
  explicit CyShellFileSystemID(const Ref<IyPIDL>& PIDL) : _PIDL(PIDL) {}
  // Walks the folder; FileName is not used.
  Ref<IyFileSystemIterator> OpenIterator(StringView FileName) override;
  Ref<IyFileSystemID> getParent() override;
  Ref<IyFileSystemIDHost> getHost() override;
  Ref<IyFileSystemIDNodes> getNodes() override;
  Ref<IyURL> getURL() override { return _PIDL->getURL(); }
  Ref<IyObject> getData() override { return _PIDL; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _PIDL->getToStr(); }

 private:
  Ref<IyPIDL> _PIDL;
};

class CyShellFileSystemIDHost : public CyFileSystemIDHost {
 public:
  explicit CyShellFileSystemIDHost(const Ref<IyPIDLHost>& PIDLHost) : _PIDLHost(PIDLHost) {}
  Ref<IyFileSystemID> Add(const Ref<IyFileSystemIDNodes>& Nodes) override;
  Ref<IyObject> getData() override { return _PIDLHost; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _PIDLHost->getToStr(); }

 private:
  Ref<IyPIDLHost> _PIDLHost;
};

class CyShellFileSystemIDNode : public CyFileSystemIDNode {
 public:
  explicit CyShellFileSystemIDNode(const Ref<IyPIDLNode>& PIDLNode) : _PIDLNode(PIDLNode) {}
  Ref<IyObject> getData() override { return _PIDLNode; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _PIDLNode->getToStr(); }

 private:
  Ref<IyPIDLNode> _PIDLNode;
};

class CyShellFileSystemIDNodes : public CyFileSystemIDNodes {
 public:
  explicit CyShellFileSystemIDNodes(const Ref<IyPIDLNodes>& PIDLNodes) : _PIDLNodes(PIDLNodes) {}
  Ref<IyFileSystemIDNodes> Add(const Ref<IyFileSystemIDNodes>& Nodes) override;
  Ref<IyFileSystemIDNodes> Add(const Ref<IyFileSystemIDNode>& Node) override;
  Ref<IyFileSystemIDNode> getFirst() override;
  Ref<IyFileSystemIDNode> getLast() override;
  Ref<IyFileSystemIDNodes> getAllButFirst() override;
  Ref<IyFileSystemIDNodes> getAllButLast() override;
  bool getIsEmpty() override { return _PIDLNodes->getIsEmpty(); }
  Ref<IyObject> getData() override { return _PIDLNodes; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _PIDLNodes->getToStr(); }

 private:
  Ref<IyPIDLNodes> _PIDLNodes;
};

// The attributes of one listed entry, read from the shell when asked.
class CyShellFileSystemAttributes : public CyFileSystemAttributes {
 public:
  CyShellFileSystemAttributes(bool IsFolder, const Ref<IyPIDL>& PIDL, const Ref<IyPIDLNode>& PIDLNode,
                              const Ref<IyShellFolder>& ShellFolder, const Ref<IyURL>& URL)
      : _IsFolder(IsFolder),
        _PIDL(PIDL),
        _PIDLNode(PIDLNode),
        _Walked(dynamic_cast<const CyPIDLNode*>(PIDLNode.get())),
        _ShellFolder(ShellFolder),
        _URL(URL) {}
  bool getIsFolder() override { return _IsFolder; }
  bool getIsHidden() override;
  bool getIsLink() override;
  bool getIsLocked() override { return false; }
  bool getIsReadOnly() override;
  bool getIsVirtual() override;
  String getDisplayName_UTF16LE_UNESCAPED() override;
  String getDisplayName_UTF16LE_UNESCAPED_UNIQUE() override;
  Integer getImageIndex(bool Selected) override;
  String getLockToken() override { return String(); }
  // -1 and the current time when the entry cannot be examined.
  Int64 getSize() override;
  Ref<IyUTCDateTime> getTimeLastWrite() override;
  Ref<IyURL> getURL() override { return _URL; }

 private:
  // The item is examined once for its marks (hidden, link, read-only),
  // once for its size and time and once for its icons, however many of
  // them are asked.
  Cardinal Marks();
  const TyFindData* FindData();
  // The name in the folder, asked once: for every entry but the desktop
  // itself it is also the unique (parsing) name.
  const String& Name();
  // The entry's item list: a walked node's own, else a copy made in Copy.
  const TyItemIDList& Item(TyItemIDList& Copy) const;
  std::optional<String> _Name;
  bool _IsFolder;
  Ref<IyPIDL> _PIDL;
  Ref<IyPIDLNode> _PIDLNode;
  const CyPIDLNode* _Walked;  // _PIDLNode when it is a CyPIDLNode
  Ref<IyShellFolder> _ShellFolder;
  Ref<IyURL> _URL;
  std::optional<Cardinal> _Marks;
  std::optional<TyFindData> _FindData;
  bool _FindDataRead = false;
  Integer _Images[2] = {0, 0};
  bool _ImagesRead = false;
};

class CyShellFileSystemIterator : public CyFileSystemIterator {
 public:
  // Raises "%s\r\n\r\nCannot open the folder." with the folder's display
  // URL when the folder cannot be walked.
  explicit CyShellFileSystemIterator(const Ref<IyPIDL>& PIDL);
  ~CyShellFileSystemIterator() noexcept override;
  // Moves to the next entry; its attributes, asked while the walk stands on
  // it, come from one examination of the entry (the folder's memo).
  void Next() override;
  bool getIsDone() override { return _IsDone; }
  Ref<IyFileSystemID> getCurrentID() override { return _CurrentFileSystemID; }
  Ref<IyFileSystemIDNode> getCurrentIDNode() override { return _CurrentFileSystemIDNode; }
  Ref<IyFileSystemAttributes> getCurrentAttributes() override;

 private:
  Ref<IyPIDL> _PIDL;
  Ref<IyShellFolder> _ShellFolder;
  // The same folder, whose memo the walk turns on and off.
  CyShellFolder* _WalkedFolder = nullptr;
  Ref<IyEnumIDList> _EnumIDList;
  bool _IsDone = false;
  bool _CurrentAttributeIsFolder = false;
  Ref<IyFileSystemID> _CurrentFileSystemID;
  Ref<IyFileSystemIDNode> _CurrentFileSystemIDNode;
  Ref<IyPIDL> _CurrentPIDL;
  Ref<IyPIDLNode> _CurrentPIDLNode;
  Ref<IyURL> _CurrentURL;
  // The walked folder's checked URL, which each entry's URL extends.
  String _FolderURL;
};

// A reader's 16 KB block, made on first use. The thread keeps two spare
// blocks that the next readers take and released readers give back, so
// readers made one after another (a detection of many files) reuse blocks
// instead of each allocating 16 KB.
class TyReadBlock {
 public:
  static constexpr Int64 Size = 0x4000;
  TyReadBlock() = default;
  ~TyReadBlock();
  TyReadBlock(const TyReadBlock&) = delete;
  TyReadBlock& operator=(const TyReadBlock&) = delete;
  char* get();

 private:
  std::unique_ptr<char[]> _P;
};

// Reads a local file through its descriptor, in pieces of at most 1 MiB.
class CyShellFileSystemBufferedRewindableInputStream : public CyObject,
                                                       public virtual IyRewindableInputStream,
                                                       public virtual IyBufferedInputStream {
 public:
  // Raises QuillFileNotFoundException when the file or a folder on its way
  // does not exist, QuillException otherwise (a folder: "Is a directory.").
  explicit CyShellFileSystemBufferedRewindableInputStream(const Ref<IyURL>& URL);
  ~CyShellFileSystemBufferedRewindableInputStream() override;
  Int64 Read(void* P, Int64 Count) override;
  void Rewind() override { Seek(0); }
  // To min(Where, getCount); a negative position raises. A position inside
  // the block read last (and 0) asks the platform nothing.
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override;
  Int64 getCountToGo() override { return getCount() - getWhere(); }
  Int64 getWhere() override { return _Where; }

 private:
  // Small reads are served from one block of the file read ahead at the
  // position; a read of a block or more goes to the file directly. The
  // position is the stream's own (pread), so rewinding costs no call.
  static constexpr Int64 BlockSize = TyReadBlock::Size;
  int _File = -1;
  Int64 _Where = 0;
  TyReadBlock _Block;
  Int64 _BlockStart = 0, _BlockCount = 0;
  // The file's size when it was opened: a short read that reaches it ends
  // the file without a further call (a file that grew is read on).
  Int64 _SizeAtOpen = 0;
  Int64 ReadAt(Int64 Offset, char* P, Int64 Count);
};

// Writes a local file, created or truncated, in pieces of at most 1 MiB.
// Finish makes the content durable (fsync) and closes the file, raising
// what fails; release closes it without raising.
class CyShellFileSystemOutputStream : public CyOutputStream, public virtual IyFinishable {
 public:
  explicit CyShellFileSystemOutputStream(const Ref<IyURL>& URL);
  ~CyShellFileSystemOutputStream() override;
  void Write(const void* P, Int64 Count) override;
  void Finish() override;

 private:
  int _File = -1;
};

// Registers the local and shell file system for "file:///", "file://" and
// "shell://" (three instances), creating the registry on first use. Part of
// the start-up routine; calling it again replaces the registrations.
void RegisterLocalFileSystems();
// Removes what RegisterLocalFileSystems registered.
void UnregisterLocalFileSystems();
