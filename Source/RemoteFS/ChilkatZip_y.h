// Zip archives held in memory for editing, and the cache that shares one
// opened archive per archive URL among its users.
//
// An archive is read once from its own URL through the file-system registry
// (a local archive is opened in place; one on a server is downloaded), its
// entries are listed, tested, added, removed, renamed, read and replaced,
// and a changed archive is written back whole when its last user gives it
// back: a local one through a temporary file renamed over it, others
// through the registry's saving with a backup. A write-back that fails
// keeps the archive and its changes in the cache (the next give-back tries
// again) and reports the error. Paths are relative URLs ("/docs/a%20b.xml",
// RemoteFS/ZipLocation_y.h).
//
// Entries are read as they inflate, never held whole; an entry that states
// more than ZipEntryReadLimit is refused and one that inflates beyond what
// it states is damaged, so a zip bomb ends in an error. The cache has its own lock and each archive one more:
// threads may share both.
#pragma once

#include <memory>
#include <mutex>

#include "RemoteFS/ZipLocation_y.h"
#include "System/DateTime_y.h"
#include "System/StreamInterfaces_y.h"

class TyZipArchive;

// One child of a listed folder.
struct TyChilkatZipItem {
  Ref<IyChilkatZipLocation> Location;
  String Name;      // plain, without "/"
  Int64 Size = -1;  // -1 for a folder
  Ref<IyUTCDateTime> TimeLastWrite;
  bool IsFile = false, IsFolder = false;
};

struct IyChilkatZip : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D4EEDD22-1602-494E-85F1-75C98D53AF34}");
  // Writes a changed archive back to its URL; nothing when unchanged.
  virtual void Write() = 0;
  virtual void CreateFile(StringView RelativeURL) = 0;
  virtual void CreateFolder(StringView RelativeURL) = 0;
  virtual void DeleteFile(StringView RelativeURL) = 0;
  virtual void DeleteFolder(StringView RelativeURL) = 0;
  virtual void MoveFile(StringView RelativeURLFrom, StringView RelativeURLTo) = 0;
  virtual void MoveFolder(StringView RelativeURLFrom, StringView RelativeURLTo) = 0;
  virtual bool FileExists(StringView RelativeURL) = 0;
  virtual bool FolderExists(StringView RelativeURL) = 0;
  // The children of a folder in the order of their escaped names. Raises
  // QuillFileNotFoundException (no such file or folder) for a folder the
  // archive does not have.
  virtual std::vector<TyChilkatZipItem> OpenIterator(StringView RelativeURL) = 0;
  virtual Ref<IyBufferedInputStream> OpenBufferedInputStream(StringView RelativeURL) = 0;
  virtual Ref<IyRewindableInputStream> OpenRewindableInputStream(StringView RelativeURL) = 0;
  virtual Ref<IyOutputStream> OpenOutputStream(StringView RelativeURL) = 0;
  virtual String RelativeURLToZipName(StringView RelativeURL) = 0;
  virtual String ZipNameToRelativeURL(StringView ZipName) = 0;
  virtual Ref<IyURL> getBaseURL() = 0;
  virtual bool getMustWrite() = 0;
};
Y_REGISTER_INTERFACE(IyChilkatZip);

class CyChilkatZip : public CyObject, public virtual IyChilkatZip {
 public:
  // Reads the archive at URL. Raises what the archive's file system raises,
  // or "The archive is either in unknown format or damaged.".
  explicit CyChilkatZip(const Ref<IyURL>& URL);
  ~CyChilkatZip() override;
  void Write() override;
  void CreateFile(StringView RelativeURL) override;
  void CreateFolder(StringView RelativeURL) override;
  void DeleteFile(StringView RelativeURL) override;
  void DeleteFolder(StringView RelativeURL) override;
  void MoveFile(StringView RelativeURLFrom, StringView RelativeURLTo) override;
  void MoveFolder(StringView RelativeURLFrom, StringView RelativeURLTo) override;
  bool FileExists(StringView RelativeURL) override;
  bool FolderExists(StringView RelativeURL) override;
  std::vector<TyChilkatZipItem> OpenIterator(StringView RelativeURL) override;
  Ref<IyBufferedInputStream> OpenBufferedInputStream(StringView RelativeURL) override;
  Ref<IyRewindableInputStream> OpenRewindableInputStream(StringView RelativeURL) override;
  Ref<IyOutputStream> OpenOutputStream(StringView RelativeURL) override;
  String RelativeURLToZipName(StringView RelativeURL) override;
  String ZipNameToRelativeURL(StringView ZipName) override;
  Ref<IyURL> getBaseURL() override { return _BaseURL; }
  bool getMustWrite() override { return _MustWrite; }

  // For the entry streams: appends to the entry of ZipName.
  void AppendToEntry(const std::string& ZipName, const void* P, Int64 Count);
  // Serialises the archive's users.
  std::recursive_mutex& Lock() { return _Lock; }

 private:
  Ref<CyObject> OpenEntryStream(StringView RelativeURL);
  void KeepParentFolder(StringView RelativeURL, size_t SlashesFromEnd);

  Ref<IyURL> _BaseURL;
  std::unique_ptr<TyZipArchive> _Zip;
  bool _MustWrite = false;
  std::recursive_mutex _Lock;
};

struct IyChilkatZipCache : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7B303E0F-887F-4E43-96BF-88569C9A8710}");
  // The location of a zip URL and the shared archive that holds it, counted
  // as one more user.
  virtual void Open(const Ref<IyURL>& URL, Ref<IyChilkatZip>& ChilkatZip, Ref<IyChilkatZipLocation>& Location) = 0;
  // One user less; the last writes a changed archive back and drops it.
  // When that write fails the archive stays (with its changes) and the
  // error passes on. Nil does nothing.
  virtual void Close(const Ref<IyChilkatZip>& ChilkatZip) = 0;
  // The number of archives held (for tests).
  virtual Integer getCount() = 0;
};
Y_REGISTER_INTERFACE(IyChilkatZipCache);

Ref<IyChilkatZipCache> GetChilkatZipCache();

// The largest entry that is read (default 8 GiB); a larger one raises "The
// archive entry is too large to be read.".
uint64_t ZipEntryReadLimit();
void SetZipEntryReadLimit(uint64_t Bytes);
