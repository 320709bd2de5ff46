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
#include <functional>
#include <map>
#include <mutex>

#include "IO/FileSystemEntries_y.h"
#include "IO/URL_y.h"
#include "Text/Streams_y.h"

// Declared with the named-stream store; the contract only passes it through.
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
  virtual void RenameFolder(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFolderIDNode,
                            StringView NewFolderName) = 0;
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
  virtual Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore, String& MIME) = 0;
  virtual Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                                 String& MIME) = 0;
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

// The registry: registration and lookup, and the operations that forward to
// the file system of a URL's protocol and add the checks of URL syntax and
// names, the wait cursor, the change notices and the messages of failures.
// Wnd is the window in which the user made the change, or 0.
struct IyFileSystems : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{80707AB0-C459-4ABD-AA10-9BD7C9E26B5E}");
  virtual void CreateFile(const Ref<IyFileSystemID>& ParentFolderID, StringView NewFileName, NativeUInt Wnd) = 0;
  virtual void CreateFolder(const Ref<IyFileSystemID>& ParentFolderID, StringView NewFolderName, NativeUInt Wnd) = 0;
  virtual void DeleteFile(const Ref<IyURL>& FileURL, bool DeleteReadOnly, NativeUInt Wnd) = 0;
  virtual void DeleteFolder(const Ref<IyURL>& FolderURL, NativeUInt Wnd) = 0;
  virtual void CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo, NativeUInt Wnd) = 0;
  virtual void MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo, NativeUInt Wnd) = 0;
  virtual void MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo, NativeUInt Wnd) = 0;
  virtual void RenameFile(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFileIDNode,
                          StringView NewFileNameExt, bool FileExtMayBeMissing, NativeUInt Wnd) = 0;
  virtual void RenameFolder(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFolderIDNode,
                            StringView NewFolderName, NativeUInt Wnd) = 0;
  virtual void Lock(const Ref<IyURL>& URL, NativeUInt Wnd) = 0;
  virtual void Unlock(const Ref<IyURL>& URL, StringView LockToken, NativeUInt Wnd) = 0;
  virtual void ToggleHiddenFileAttribute(const Ref<IyURL>& FileURL, NativeUInt Wnd) = 0;
  virtual void ToggleReadOnlyFileAttribute(const Ref<IyURL>& FileURL, NativeUInt Wnd) = 0;
  virtual bool FileExists(const Ref<IyURL>& FileURL) = 0;
  virtual bool FolderExists(const Ref<IyURL>& FolderURL) = 0;
  virtual bool FolderIsEmpty(const Ref<IyURL>& FolderURL) = 0;
  // The name with every character the file system refuses replaced by "-".
  virtual String MakeValidFileNameExt(const Ref<IyURL>& Folder, StringView FileNameExt) = 0;
  // Raise the first name rule that fails.
  virtual void ValidateFileNameExt(const Ref<IyURL>& Folder, StringView FileNameExt) = 0;
  virtual void ValidateFolderName(const Ref<IyURL>& Folder, StringView FolderName) = 0;
  virtual void GetFileInfo_OUTPUT(const Ref<IyFileSystemID>& FileSystemID, String& DisplayName_OUTPUT,
                                  String& DisplayName_OUTPUT_UNIQUE, Integer& ImageIndex, Integer& SelectedImageIndex,
                                  bool& IsFolder) = 0;
  virtual void GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>& FileSystemID,
                                             String& DisplayName_UTF16LE_UNESCAPED,
                                             String& DisplayName_UTF16LE_UNESCAPED_UNIQUE, Integer& ImageIndex,
                                             Integer& SelectedImageIndex, bool& IsFolder) = 0;
  // A snapshot of the attributes of the file as its folder lists it.
  virtual Ref<IyFileSystemAttributes> GetFileAttributes(const Ref<IyURL>& FileURL) = 0;
  virtual Ref<IyFileSystemID> URLToID(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                             String& MIME) = 0;
  virtual Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore, String& MIME) = 0;
  virtual Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                                 String& MIME) = 0;
  virtual Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyOutputStream> OpenBufferingOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) = 0;
  virtual Ref<IyOutputStream> OpenBufferingOutputStream(const Ref<IyURL>& URL) = 0;
  virtual Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) = 0;
  virtual Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL) = 0;
  // The file system registered under exactly Protocol; raises
  // QuillException "Protocol "%s" is not supported." with code 0x800C000D
  // when there is none.
  virtual Ref<IyFileSystem> getFileSystems(StringView Protocol) = 0;
  // Registers FileSystem under Protocol, replacing an earlier registration.
  virtual void setFileSystems(StringView Protocol, const Ref<IyFileSystem>& FileSystem) = 0;
  virtual bool getIsSupportedProtocol(StringView Protocol) = 0;
  // Every key in ascending ordinal order ("file://" before "file:///").
  virtual TyArrayOfString getSupportedProtocols() = 0;
  // The capabilities of the URL's file system; false when anything raises.
  virtual bool getAtomicSave(const Ref<IyURL>& URL) = 0;
  virtual bool getCaseSenstive(const Ref<IyURL>& URL) = 0;
  virtual bool getHiddenFileAttributeSupport(const Ref<IyURL>& URL) = 0;
  virtual bool getLockSupport(const Ref<IyURL>& URL) = 0;
  virtual bool getReadOnlyFileAttributeSupport(const Ref<IyURL>& URL) = 0;
  // The file system registered under Protocol, or nil; never raises.
  virtual Ref<IyFileSystem> FindFileSystems(StringView Protocol) = 0;
};
Y_REGISTER_INTERFACE(IyFileSystems);

// The error code of "Protocol "%s" is not supported.": the platform's code
// for a protocol it does not know.
constexpr Integer INET_E_UNKNOWN_PROTOCOL = static_cast<Integer>(0x800C000Du);

// The base of every file system: the operations all file systems share.
// They call the others through the object's own overrides.
class CyFileSystem : public CyObject, public virtual IyFileSystem {
 public:
  // Through the streams: an input with a fresh store, an output given the
  // same store, and the pump.
  void CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) override;
  // For identities that carry URLs: MoveFile (MoveFolder) to the name in
  // the parent folder.
  void RenameFile(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFileIDNode,
                  StringView NewFileNameExt, bool FileExtMayBeMissing) override;
  void RenameFolder(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFolderIDNode,
                    StringView NewFolderName) override;
  // Never raise (but FileExistsAsFolder and FolderExistsAsFile for a URL
  // of the other kind, "No file syntax "%s"." and "No folder syntax "%s".").
  bool FileExists(const Ref<IyURL>& FileURL) override;
  bool FileExistsAsFolder(const Ref<IyURL>& FileURL) override;
  bool FolderExists(const Ref<IyURL>& FolderURL) override;
  bool FolderExistsAsFile(const Ref<IyURL>& FolderURL) override;
  bool FolderIsEmpty(const Ref<IyURL>& FolderURL) override;
  // Returns at once.
  virtual void WaitForFileNonExisting(const Ref<IyURL>& FileURL);
  // Asks FolderExists every 250 ms until it is false, at most Timeout ms;
  // answers whether the folder vanished.
  virtual bool WaitForFolderNonExisting(const Ref<IyURL>& FolderURL, Integer TimeoutMSec = 30000);
  bool IsValidFileNameExt(StringView FileNameExt) override;
  bool IsValidFolder(StringView Folder) override;
  bool IsValidFolderCharacter(Char) override { return true; }
  bool IsValidFolders(StringView Folders) override;
  // For identities that carry URLs: the last folder or the file name, the
  // file-system images.
  void GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>& FileSystemID, String& DisplayName_UTF16LE_UNESCAPED,
                                     String& DisplayName_UTF16LE_UNESCAPED_UNIQUE, Integer& ImageIndex,
                                     Integer& SelectedImageIndex, bool& IsFolder) override;
};

// An output stream that can pass its bytes on while they are written when
// it is told ahead how many there will be (an upload that announces its
// length), instead of collecting them first. getTakesLength answers whether
// an announcement now would be used (before the first Write only), so a
// writer measures its length only for such a stream. Once AnnounceLength
// was called, writing more bytes than announced raises from Write, fewer
// raises from Finish, and either way the target stays as it was. Wrapping
// streams pass both calls through.
struct IyLengthAnnounceable : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{502654CA-C509-479D-9B9A-3EDE58E1E04F}");
  virtual bool getTakesLength() = 0;
  virtual void AnnounceLength(Int64 Count) = 0;
};
Y_REGISTER_INTERFACE(IyLengthAnnounceable);

// Whether Out would use an announced length now.
bool TakesLength(const Ref<IyOutputStream>& Out);
// Announces Count to Out when it would use it; nothing otherwise.
void AnnounceLength(const Ref<IyOutputStream>& Out, Int64 Count);
// Announces to Out the bytes that In has yet to give, when In knows them
// (an IyBufferedInputStream) and Out would use them: for a copy of all of
// In into Out.
void AnnounceLengthOf(const Ref<IyInputStream>& In, const Ref<IyOutputStream>& Out);

// What the registry's output openers return: writes go to the file
// system's stream; Finish finishes it (where it can be finished); release
// closes it and then sends the change notice for the file's folder.
class CyFileSystemOutputStreamWithNotification : public CyOutputStream,
                                                 public virtual IyFinishable,
                                                 public virtual IyLengthAnnounceable {
 public:
  CyFileSystemOutputStreamWithNotification(const Ref<IyOutputStream>& OutputStream, const Ref<IyURL>& URL)
      : _OutputStream(OutputStream), _URL(URL) {}
  ~CyFileSystemOutputStreamWithNotification() override;
  void Write(const void* P, Int64 Count) override { _OutputStream->Write(P, Count); }
  void Finish() override { FinishIfFinishable(_OutputStream); }
  bool getTakesLength() override { return TakesLength(_OutputStream); }
  void AnnounceLength(Int64 Count) override { ::AnnounceLength(_OutputStream, Count); }

 private:
  Ref<IyOutputStream> _OutputStream;
  Ref<IyURL> _URL;
};

class CyFileSystems : public CyObject, public virtual IyFileSystems {
 public:
  void CreateFile(const Ref<IyFileSystemID>& ParentFolderID, StringView NewFileName, NativeUInt Wnd) override;
  void CreateFolder(const Ref<IyFileSystemID>& ParentFolderID, StringView NewFolderName, NativeUInt Wnd) override;
  void DeleteFile(const Ref<IyURL>& FileURL, bool DeleteReadOnly, NativeUInt Wnd) override;
  void DeleteFolder(const Ref<IyURL>& FolderURL, NativeUInt Wnd) override;
  void CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo, NativeUInt Wnd) override;
  // Across hosts: the bytes through the two file systems' streams.
  void CopyFileHostToHost(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo, NativeUInt Wnd);
  void MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo, NativeUInt Wnd) override;
  void MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo, NativeUInt Wnd) override;
  void RenameFile(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFileIDNode,
                  StringView NewFileNameExt, bool FileExtMayBeMissing, NativeUInt Wnd) override;
  void RenameFolder(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFolderIDNode,
                    StringView NewFolderName, NativeUInt Wnd) override;
  void Lock(const Ref<IyURL>& URL, NativeUInt Wnd) override;
  void Unlock(const Ref<IyURL>& URL, StringView LockToken, NativeUInt Wnd) override;
  void ToggleHiddenFileAttribute(const Ref<IyURL>& FileURL, NativeUInt Wnd) override;
  void ToggleReadOnlyFileAttribute(const Ref<IyURL>& FileURL, NativeUInt Wnd) override;
  bool FileExists(const Ref<IyURL>& FileURL) override;
  bool FolderExists(const Ref<IyURL>& FolderURL) override;
  bool FolderIsEmpty(const Ref<IyURL>& FolderURL) override;
  String MakeValidFileNameExt(const Ref<IyURL>& Folder, StringView FileNameExt) override;
  void ValidateFileNameExt(const Ref<IyURL>& Folder, StringView FileNameExt) override;
  void ValidateFolderName(const Ref<IyURL>& Folder, StringView FolderName) override;
  void GetFileInfo_OUTPUT(const Ref<IyFileSystemID>& FileSystemID, String& DisplayName_OUTPUT,
                          String& DisplayName_OUTPUT_UNIQUE, Integer& ImageIndex, Integer& SelectedImageIndex,
                          bool& IsFolder) override;
  void GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>& FileSystemID, String& DisplayName_UTF16LE_UNESCAPED,
                                     String& DisplayName_UTF16LE_UNESCAPED_UNIQUE, Integer& ImageIndex,
                                     Integer& SelectedImageIndex, bool& IsFolder) override;
  Ref<IyFileSystemAttributes> GetFileAttributes(const Ref<IyURL>& FileURL) override;
  Ref<IyFileSystemID> URLToID(const Ref<IyURL>& URL) override;
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                     String& MIME) override;
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL) override;
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore, String& MIME) override;
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL) override;
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                         String& MIME) override;
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL) override;
  Ref<IyOutputStream> OpenBufferingOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) override;
  Ref<IyOutputStream> OpenBufferingOutputStream(const Ref<IyURL>& URL) override;
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) override;
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL) override;
  Ref<IyFileSystem> getFileSystems(StringView Protocol) override;
  void setFileSystems(StringView Protocol, const Ref<IyFileSystem>& FileSystem) override;
  bool getIsSupportedProtocol(StringView Protocol) override;
  TyArrayOfString getSupportedProtocols() override;
  bool getAtomicSave(const Ref<IyURL>& URL) override;
  bool getCaseSenstive(const Ref<IyURL>& URL) override;
  bool getHiddenFileAttributeSupport(const Ref<IyURL>& URL) override;
  bool getLockSupport(const Ref<IyURL>& URL) override;
  bool getReadOnlyFileAttributeSupport(const Ref<IyURL>& URL) override;
  Ref<IyFileSystem> FindFileSystems(StringView Protocol) override;

 private:
  Ref<IyFileSystem> FileSystemOf(const Ref<IyURL>& URL);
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

// Saves through the URL's file system so that a failure leaves the file as
// it was: where the file system saves atomically, a backup copy is made
// beside the file, the file is written in place (Write writes the content,
// the stream is finished, which makes it durable), and the backup is
// deleted; a failed write copies the backup back before the error passes
// on. Elsewhere a locked file refuses the save with FileIsLockedMessage, a
// read-only one with the system's message for a denied write (EACCES).
// ADSStore may be nil.
inline constexpr const Char* FileIsLockedMessage = u"The specified file is locked.";
void SaveThroughFileSystem(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                           const std::function<void(const Ref<IyOutputStream>&)>& Write);
