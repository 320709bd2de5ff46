// The file system of "http://" and "https://" URLs: files and folders on a
// WebDAV server, each operation one or two exchanges (PUT, MKCOL, DELETE,
// COPY, MOVE, LOCK, UNLOCK, GET, PROPFIND) through RemoteFS/ChilkatHTTP_y.
// A folder lists with one PROPFIND of depth 1: every response directly
// inside the folder (its protocol, host and port, one step below it, with a
// name a file can have) is an entry with its folder flag, size, time, lock
// token and URL (carrying the listing's user name and password, which thus
// never reach another server); other responses are left out. Nothing is
// kept between calls.
#pragma once

#include "RemoteFS/RemoteFileSystem_y.h"
#include "XML/XMLDOM_y.h"

class CyWebDAVFileSystem : public CyRemoteFileSystem {
 public:
  CyWebDAVFileSystem() : CyRemoteFileSystem(u"*/?\\") {}
  void CreateFile(const Ref<IyURL>& NewFileURL) override;
  void CreateFolder(const Ref<IyURL>& NewFolderURL) override;
  void DeleteFile(const Ref<IyURL>& FileURL, bool DeleteReadOnly) override;
  void DeleteFolder(const Ref<IyURL>& FolderURL) override;
  void CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) override;
  void MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) override;
  void MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) override;
  void Lock(const Ref<IyURL>& URL) override;
  void Unlock(const Ref<IyURL>& URL, StringView LockToken) override;
  Ref<IyFileSystemID> URLToID(const Ref<IyURL>& URL) override;
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                     String& MIME) override;
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore, String& MIME) override;
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                         String& MIME) override;
  // The bytes are sent when the stream is finished or released.
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) override;
  bool getAtomicSave() override { return true; }
  bool getLockSupport() override { return true; }
};

Ref<IyFileSystemIterator> OpenWebDAVIterator(const Ref<IyURL>& URL);

// The entries of a multistatus answer to a listing of FolderURL (for tests
// of answers that a server does not give).
std::vector<TyRemoteEntry> ParseWebDAVListing(const Ref<IyURL>& FolderURL, const Ref<IXMLDOMDocument2>& Document);
// The moment of an HTTP date (RFC 1123), or the current time.
Ref<IyUTCDateTime> ParseHTTPDate(StringView Text);
