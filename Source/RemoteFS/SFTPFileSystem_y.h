// The file system of "sftp://": files on SSH servers through authenticated
// SFTP connections that a cache keeps for the life of the process.
//
// A connection checks the server's host key (an unknown key is asked about
// through the user-interface host, a changed key is refused), then offers
// the private keys of the user's ".ssh" folder in name order (keys that need
// a pass phrase are passed over), then the URL's password, asking while the
// server refuses (RemoteFS/LoginManager_y.h). Files are read and written by
// handle, in blocks. Written bytes go to a temporary name beside the file,
// which replaces the file when the stream is finished or released, so a
// broken transfer leaves the old file whole. Each connection serves one
// request at a time; the cache is locked; a connection that the server
// dropped is made anew on the next request.
#pragma once

#include <memory>
#include <mutex>

#include "Platform/Net/Sftp.h"
#include "RemoteFS/RemoteFileSystem_y.h"

class CyChilkatSFTPConnection : public CyObject {
 public:
  // Raises "The server name could not be resolved.", the time-out of a
  // silent server (RaiseServerTimedOut), the host key's refusal, or "The request to connect and log on to an SFTP
  // server could not be completed because the supplied password is incorrect.".
  explicit CyChilkatSFTPConnection(const Ref<IyURL>& URL);
  void CreateFile(const Ref<IyURL>& NewFileURL);
  void CreateFolder(const Ref<IyURL>& NewFolderURL);
  void DeleteFile(const Ref<IyURL>& FileURL);
  void DeleteFolder(const Ref<IyURL>& FolderURL);
  void MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo);
  void MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo);
  std::vector<TySftpEntry> OpenFolder(const Ref<IyURL>& FolderURL);
  Ref<IyRewindableInputStream> OpenInputStream(const Ref<IyURL>& FileURL);
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& FileURL);
  // "SSH_FX_NO_SUCH_FILE" raises QuillFileNotFoundException, others
  // QuillException; "Unspecified SFTP error." without a message.
  [[noreturn]] void RaiseError();
  // Whether the server dropped the connection.
  bool getIsBroken() const { return _Broken; }

  std::mutex Lock;
  TySftp& Sftp() { return *_Sftp; }

 private:
  void Check(int Result);
  std::unique_ptr<TySftp> _Sftp;
  bool _Broken = false;
};

Ref<CyChilkatSFTPConnection> GetChilkatSFTPConnection(const Ref<IyURL>& URL);
void ClearChilkatSFTPCache();

class CySFTPFileSystem : public CyRemoteFileSystem {
 public:
  CySFTPFileSystem() : CyRemoteFileSystem(u"*/?\\") {}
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
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) override;
  bool getAtomicSave() override { return true; }
  bool getLockSupport() override { return false; }
};

Ref<IyFileSystemIterator> OpenSFTPIterator(const Ref<IyURL>& URL);
