// The inside of zip archives as a file system, registered for the zip form
// of every protocol that can hold an archive ("zip:file:///", "zip:file://",
// "zip:ftps://", "zip:http://", "zip:https://", "zip:sftp://").
//
// Every operation borrows the archive from the archive cache
// (RemoteFS/ChilkatZip_y.h), works on it and gives it back, also when it
// fails; the last give-back writes a changed archive to its URL. Iterators
// and streams keep the archive borrowed until released; an output stream's
// Finish gives it back and reports a failed write-back, which keeps the
// archive and its changes in the cache. Moves stay inside the source's
// archive. "zip:shell://" is not served: shell items are no archive URLs.
#pragma once

#include "RemoteFS/RemoteFileSystem_y.h"

class CyZipFileSystem : public CyRemoteFileSystem {
 public:
  CyZipFileSystem() : CyRemoteFileSystem(u"\"*/:<>?\\|") {}
  void CreateFile(const Ref<IyURL>& NewFileURL) override;
  void CreateFolder(const Ref<IyURL>& NewFolderURL) override;
  void DeleteFile(const Ref<IyURL>& FileURL, bool DeleteReadOnly) override;
  void DeleteFolder(const Ref<IyURL>& FolderURL) override;
  void MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) override;
  void MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) override;
  void Lock(const Ref<IyURL>& URL) override { RaiseNoLocking(URL); }
  void Unlock(const Ref<IyURL>& URL, StringView) override { RaiseNoLocking(URL); }
  Ref<IyFileSystemID> URLToID(const Ref<IyURL>& URL) override;
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                     String& MIME) override;
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore, String& MIME) override;
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                         String& MIME) override;
  // The URL's folder must exist: "%s\r\n\r\nCannot open the file." else.
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) override;
  bool getAtomicSave() override { return false; }
  bool getLockSupport() override { return false; }
};

// The listing of a folder inside an archive.
Ref<IyFileSystemIterator> OpenZipIterator(const Ref<IyURL>& URL);

// Registers the zip file system for its six prefixes (a start-up step).
void RegisterZipFileSystems();
