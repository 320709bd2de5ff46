// The contract of one file system (IyFileSystem) and the process-wide
// registry (IyFileSystems) that maps protocol prefixes to file systems.
//
// The key of a URL is its protocol part ("file:///", "file://", "shell://",
// "ftps://", "sftp://", "http://", "https://", and "zip:" followed by one of
// those), compared exactly and with case: no prefix matching, no fallback.
// File systems register while the units initialise; nothing unregisters.
// One lock guards the map alone and is never held while a file system works,
// so a file system must allow use from several threads at once.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "IO/URL_y.h"
#include "Text/Streams_y.h"

// Declared with the file-system entries and the named-stream store; the
// contract only passes them through.
struct IyFileSystemID;
struct IyFileSystemIDNode;
struct IyADSStore;

struct IyFileSystem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{58B575F9-3223-4E88-8783-20DF7CC21137}");

  // Creates a new empty file; fails when it exists.
  virtual void CreateFile(const Ref<IyURL>& NewFileURL) = 0;
  virtual void CreateFolder(const Ref<IyURL>& NewFolderURL) = 0;
  // With DeleteReadOnly a read-only mark is cleared first.
  virtual void DeleteFile(const Ref<IyURL>& FileURL, bool DeleteReadOnly) = 0;
  // Deletes the (empty) folder.
  virtual void DeleteFolder(const Ref<IyURL>& FolderURL) = 0;
  virtual void CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) = 0;
  virtual void MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) = 0;
  virtual void MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) = 0;
  virtual void RenameFile(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFileIDNode,
                          StringView NewFileNameExt, bool FileExtMayBeMissing) = 0;
  virtual void RenameFolder(const Ref<IyFileSystemID>& ParentFolderID,
                            const Ref<IyFileSystemIDNode>& ChildFolderIDNode, StringView NewFolderName) = 0;
  // Takes a lock on the entry where the protocol has locks.
  virtual void Lock(const Ref<IyURL>& URL) = 0;
  virtual void Unlock(const Ref<IyURL>& URL, StringView LockToken) = 0;
  virtual void ToggleHiddenFileAttribute(const Ref<IyURL>& FileURL) = 0;
  virtual void ToggleReadOnlyFileAttribute(const Ref<IyURL>& FileURL) = 0;
  // The file can be opened and read.
  virtual bool FileExists(const Ref<IyURL>& FileURL) = 0;
  // A folder of that name exists.
  virtual bool FileExistsAsFolder(const Ref<IyURL>& FileURL) = 0;
  // The folder can be listed.
  virtual bool FolderExists(const Ref<IyURL>& FolderURL) = 0;
  // A file of that name exists.
  virtual bool FolderExistsAsFile(const Ref<IyURL>& FolderURL) = 0;
  virtual bool FolderIsEmpty(const Ref<IyURL>& FolderURL) = 0;
  // Name rules: a file name (or an extension with its "."), its characters,
  // a folder name, its characters, and every folder of a folder path such as
  // /a/b/. The names are readable (unescaped) text.
  virtual bool IsValidFileNameExt(StringView FileNameExt) = 0;
  virtual bool IsValidFileNameExtCharacter(Char Ch) = 0;
  virtual bool IsValidFolder(StringView Folder) = 0;
  virtual bool IsValidFolderCharacter(Char Ch) = 0;
  virtual bool IsValidFolders(StringView Folders) = 0;
  // Display name (readable, no escapes), the name unique in its folder, the
  // image-list indexes (normal, selected) and the folder flag of an entry.
  virtual void GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>& FileSystemID,
                                             String& DisplayName_UTF16LE_UNESCAPED,
                                             String& DisplayName_UTF16LE_UNESCAPED_UNIQUE, Integer& ImageIndex,
                                             Integer& SelectedImageIndex, bool& IsFolder) = 0;
  virtual Ref<IyFileSystemID> URLToID(const Ref<IyURL>& URL) = 0;
  // The input openers fill a given store with the file's named streams and
  // set MIME to the media type the file system knows, or the empty text.
  virtual Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                             String& MIME) = 0;
  virtual Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                             String& MIME) = 0;
  virtual Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL,
                                                                 const Ref<IyADSStore>& ADSStore, String& MIME) = 0;
  // Creates or truncates the file; a given store is written to it.
  virtual Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) = 0;
  // Saves go through a backup copy.
  virtual bool getAtomicSave() = 0;
  // Names differ by case.
  virtual bool getCaseSenstive() = 0;
  virtual bool getHiddenFileAttributeSupport() = 0;
  virtual bool getLockSupport() = 0;
  virtual bool getReadOnlyFileAttributeSupport() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystem);

// The registry. The operations that forward to the file system of a URL
// are added with the file-system operations; here are registration and
// lookup.
struct IyFileSystems : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{80707AB0-C459-4ABD-AA10-9BD7C9E26B5E}");
  // The file system registered under exactly Protocol; raises
  // QuillException "Protocol "%s" is not supported." with code 0x800C000D
  // when there is none.
  virtual Ref<IyFileSystem> getFileSystems(StringView Protocol) = 0;
  // Registers FileSystem under Protocol, replacing an earlier registration.
  virtual void setFileSystems(StringView Protocol, const Ref<IyFileSystem>& FileSystem) = 0;
  virtual bool getIsSupportedProtocol(StringView Protocol) = 0;
  // Every key in ascending ordinal order ("file://" before "file:///").
  virtual TyArrayOfString getSupportedProtocols() = 0;
  // The file system registered under Protocol, or nil; never raises.
  virtual Ref<IyFileSystem> FindFileSystems(StringView Protocol) = 0;
};
Y_REGISTER_INTERFACE(IyFileSystems);

// The error code of "Protocol "%s" is not supported.": the platform's code
// for a protocol it does not know.
constexpr Integer INET_E_UNKNOWN_PROTOCOL = static_cast<Integer>(0x800C000Du);

class CyFileSystems : public CyObject, public virtual IyFileSystems {
 public:
  Ref<IyFileSystem> getFileSystems(StringView Protocol) override;
  void setFileSystems(StringView Protocol, const Ref<IyFileSystem>& FileSystem) override;
  bool getIsSupportedProtocol(StringView Protocol) override;
  TyArrayOfString getSupportedProtocols() override;
  Ref<IyFileSystem> FindFileSystems(StringView Protocol) override;

 private:
  std::mutex _Lock;
  // Keys in ascending ordinal order of their UTF-16 code units.
  std::map<String, Ref<IyFileSystem>, std::less<>> _FileSystems_NOT_TS;
};

// The process-wide registry, created on the first call and released at
// process end.
Ref<IyFileSystems> FileSystems();

// A number that changes with every registration. Callers that keep what a
// file system answered (the case rule of a URL's protocol) ask again when it
// has changed.
uint32_t FileSystemsGeneration() noexcept;
