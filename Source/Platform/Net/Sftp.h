// One SSH connection with its SFTP channel, behind a library-free header.
//
// Connect checks the server's host key against the known-hosts file of the
// settings (~/.ssh/known_hosts by default): a known key passes, a changed
// key refuses the connection (Untrusted), an unknown key is shown to
// AcceptUnknownKey and, when accepted, added to the file. Authentication is
// by a private key file or by password. Paths are plain absolute server
// paths in UTF-8. Operations answer 1 for success and 0 for failure, with
// StatusCode ("SSH_FX_NO_SUCH_FILE", ...) and Message then describing it.
// Every call is bounded by the time limits of the settings. Not safe for
// two threads at once: the caller serialises.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/NetSettings.h"

struct TySftpEntry {
  std::string Name;
  int64_t Size = 0;
  int64_t Time = 0;  // seconds since 1970, UTC
  bool IsFolder = false;
};

class TySftp {
 public:
  TySftp(std::string Host, int Port);
  ~TySftp();
  TySftp(const TySftp&) = delete;
  TySftp& operator=(const TySftp&) = delete;

  // A new connection (an earlier one is closed). AcceptUnknownKey gets the
  // host and the key's SHA-256 fingerprint.
  TyNetLogon Connect(
      const std::function<bool(const std::string& Host, const std::string& Fingerprint)>& AcceptUnknownKey);
  // True when the server accepts the private key in the file (keys that need
  // a pass phrase are refused).
  bool AuthenticateWithKey(const std::string& UserName, const std::string& PrivateKeyFile);
  TyNetLogon AuthenticateWithPassword(const std::string& UserName, const std::string& Password);
  // Opens the SFTP channel after authentication.
  int StartSftp();

  int MakeFolder(const std::string& Path);
  int RemoveFolder(const std::string& Path);
  int DeleteFile(const std::string& Path);
  // Fails when To exists.
  int Rename(const std::string& From, const std::string& To);
  // The entries of a folder ("." and ".." left out); a link to a folder is
  // a folder.
  int List(const std::string& FolderPath, std::vector<TySftpEntry>& Entries);
  // Size and whether Path exists (following links); 0 when it does not.
  int Stat(const std::string& Path, TySftpEntry& Entry);

  // An open file; reads and writes at any offset. Closing is the caller's.
  class TyFile;
  // CreateNew fails when the file exists; otherwise an existing file is
  // truncated.
  std::unique_ptr<TyFile> OpenRead(const std::string& Path);
  std::unique_ptr<TyFile> OpenWrite(const std::string& Path, bool CreateNew);

  const std::string& StatusCode() const;
  const std::string& Message() const;

  struct TyImpl;

 private:
  std::unique_ptr<TyImpl> _Impl;
};

class TySftp::TyFile {
 public:
  ~TyFile();
  int64_t Size() const { return _Size; }
  // Up to Count bytes at Offset; 0 at the end, -1 on failure.
  int64_t Read(int64_t Offset, void* P, size_t Count);
  // All Count bytes; 0 on failure.
  int Write(const void* P, size_t Count);
  // Closes; 0 when the server reports a failure.
  int Close();

 private:
  friend class TySftp;
  TyFile(TySftp::TyImpl* Owner, void* Handle, int64_t Size) : _Owner(Owner), _Handle(Handle), _Size(Size) {}
  TySftp::TyImpl* _Owner;
  void* _Handle;
  int64_t _Size;
  int64_t _Where = 0;
};
