// One logged-on FTP connection secured with explicit TLS (AUTH TLS on the
// control connection, protected data connections), behind a library-free
// header. The server's certificate is verified against the system's store
// and the CA file of the settings, including the host name.
//
// Paths are plain server paths ("/a/b.xml", folders "/a/"), in UTF-8.
// Operations answer 1 for success and 0 for failure; after a failure
// StatusCode and Reply hold the server's last reply (550 and "Failed to
// open file.") or 0 and the transfer library's message. Not safe for two
// threads at once: the caller serialises.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/NetSettings.h"

struct TyFtpsEntry {
  std::string Name;
  int64_t Size = 0;
  int64_t Time = 0;  // seconds since 1970, UTC
  bool IsFolder = false;
};

// One line of a Unix-style listing: mode, links, owner, group, size, month,
// day, time or year, name. A time without a year lies within the six months
// before Now: a date more than a day after Now is of the year before.
// "." and ".." and names no file of a folder can have are LeftOut; a line of
// another shape is NoEntry.
enum class TyFtpsListLine { NoEntry, Entry, LeftOut };
TyFtpsListLine ParseFtpsListLine(const std::string& Line, TyFtpsEntry& E, std::time_t Now);

class TyFtps {
 public:
  TyFtps(std::string Host, int Port);
  ~TyFtps();
  TyFtps(const TyFtps&) = delete;
  TyFtps& operator=(const TyFtps&) = delete;

  // Connects (when not connected) and logs on.
  TyNetLogon Logon(const std::string& UserName, const std::string& Password);
  int MakeFolder(const std::string& Path);
  int RemoveFolder(const std::string& Path);
  int DeleteFile(const std::string& Path);
  int Rename(const std::string& From, const std::string& To);
  // 1 when the folder can be entered: a change of folder on the control
  // connection, with no listing and no data connection.
  int EnterFolder(const std::string& FolderPath);
  // The entries of a folder ("." and ".." left out).
  int List(const std::string& FolderPath, std::vector<TyFtpsEntry>& Entries);
  // Delivers the file's bytes in pieces to Sink.
  int Download(const std::string& Path, const std::function<void(const void*, size_t)>& Sink);
  // Stores the bytes that Source gives (0 at the end, -1 to fail) as Path.
  int Upload(const std::string& Path, const std::function<int64_t(void*, size_t)>& Source);

  int StatusCode() const;
  const std::string& Reply() const;

 private:
  struct TyImpl;
  std::unique_ptr<TyImpl> _Impl;
};
