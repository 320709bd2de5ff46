// The file system of "ftps://": FTP over explicit TLS, through logged-on
// connections that a cache keeps for 10 seconds after they were made.
//
// A connection logs on with the URL's user name and password, or with those
// the login manager remembers for its server; while the server refuses, the
// user is asked (RemoteFS/LoginManager_y.h). Files are read from a
// downloaded temporary copy; written bytes collect in a temporary file and
// are uploaded, when the stream is finished or released, to a temporary
// name beside the file and renamed over it, so a broken transfer leaves the
// old file whole (a server that refuses the rename gets the file written in
// place). Each connection serves one request at a time; the cache is locked.
// No password reaches a message.
#pragma once

#include <memory>
#include <mutex>

#include "IO/TemporaryFile_y.h"
#include "Platform/Net/Ftps.h"
#include "RemoteFS/RemoteFileSystem_y.h"

class CyChilkatFTPSConnection : public CyObject {
 public:
  // Connects and logs on, asking while the server refuses. Raises "The
  // server name could not be resolved.", the time-out of a silent server
  // (RaiseServerTimedOut), "The request to connect and log
  // on to an FTPS server could not be completed because the supplied
  // password is incorrect." or the certificate's refusal.
  explicit CyChilkatFTPSConnection(const Ref<IyURL>& URL);
  void CreateFile(const Ref<IyURL>& NewFileURL);
  void CreateFolder(const Ref<IyURL>& NewFolderURL);
  void DeleteFile(const Ref<IyURL>& FileURL);
  void DeleteFolder(const Ref<IyURL>& FolderURL);
  void MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo);
  void MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo);
  std::vector<TyFtpsEntry> OpenFolder(const Ref<IyURL>& FolderURL);
  // True when the server enters the folder (no listing is fetched).
  bool FolderEnters(const Ref<IyURL>& FolderURL);
  // A downloaded copy; "The system cannot find the file specified." for a
  // folder URL.
  Ref<IyTemporaryFile> Download(const Ref<IyURL>& FileURL);
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& FileURL);
  // Stores the bytes of the temporary file at Path through a temporary
  // name beside it.
  void Upload(const std::string& Path, const Ref<IyInputStream>& Bytes);
  // The server's last reply: 550 raises QuillFileNotFoundException.
  [[noreturn]] void RaiseError();

 private:
  std::unique_ptr<TyFtps> _Ftp;
  std::mutex _Lock;
};

// The connection for a URL's server (user name, password, host, port): the
// cached one while it is at most 10000 ms old, else a new one.
Ref<CyChilkatFTPSConnection> GetChilkatFTPSConnection(const Ref<IyURL>& URL);
// Drops every cached connection (for tests).
void ClearChilkatFTPSCache();

class CyFTPSFileSystem : public CyRemoteFileSystem {
 public:
  CyFTPSFileSystem() : CyRemoteFileSystem(u"*/?\\") {}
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
  // "The folder does not exist." when the server does not enter the parent
  // folder.
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) override;
  bool getAtomicSave() override { return true; }
  bool getLockSupport() override { return false; }
};

Ref<IyFileSystemIterator> OpenFTPSIterator(const Ref<IyURL>& URL);
