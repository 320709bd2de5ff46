#include "RemoteFS/SFTPFileSystem_y.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "IO/ADS_y.h"
#include "IO/Folders_y.h"
#include "IO/PosixFiles_y.h"
#include "IO/URLSyntax_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/RemoteErrors_y.h"
#include "System/Exceptions_y.h"
#include "System/RegularFile_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"

namespace {
std::string SFTPFileSystemFilePath(const Ref<IyURL>& URL) { return CharToUTF8Lenient(URL->getFoldersFileNameExt()); }
std::string SFTPFileSystemFolderPath(const Ref<IyURL>& URL) {
  std::string P = CharToUTF8Lenient(URL->getFolders());
  if (P.size() > 1 && P.back() == '/') P.pop_back();
  return P;
}

// The files of the user's ".ssh" folder that hold a private key, in name
// order.
std::vector<std::string> PrivateKeyFiles() {
  std::vector<std::string> Files;
  std::string Folder = CharToUTF8Lenient(SSHPath());
  if (Folder.empty()) return Files;
  for (const std::string& Name : PosixFiles::FolderNames(Folder)) {
    std::string Path = Folder + (Folder.back() == '/' ? "" : "/") + Name;
    std::string Text;
    if (ReadRegularFile(Path, 64 * 1024, Text) != 0) continue;
    if (Text.find("PRIVATE KEY-----") != std::string::npos) Files.push_back(Path);
  }
  std::sort(Files.begin(), Files.end());
  return Files;
}

bool AskAboutHostKey(const std::string& Host, const std::string& Fingerprint) {
  String Text = FormatText(
      u"The host key of the server %s is not known.\r\n\r\nFingerprint: %s\r\n\r\nDo you trust the server and "
      u"want to connect?",
      {UTF8ToCharLenient(Host), UTF8ToCharLenient(Fingerprint)});
  return UserInterfaceHost().MessageBoxQuestion(Text, TyMessageBoxKind::Warning, MessageButtonYes | MessageButtonNo,
                                                MessageResultNo) == MessageResultYes;
}

[[noreturn]] void RaiseFileNotSpecified() { throw QuillException(u"The system cannot find the file specified."); }

// Reads a server file by handle.
class CyChilkatSFTPInputStream : public CyObject,
                                 public virtual IyBufferedInputStream,
                                 public virtual IyRewindableInputStream {
 public:
  CyChilkatSFTPInputStream(const Ref<CyChilkatSFTPConnection>& Connection, std::unique_ptr<TySftp::TyFile> File)
      : _Connection(Connection), _File(std::move(File)), _Count(_File->Size()) {}
  ~CyChilkatSFTPInputStream() override {
    std::lock_guard<std::mutex> G(_Connection->Lock);
    _File.reset();
  }
  Int64 Read(void* P, Int64 Count) override {
    Int64 N = std::clamp<Int64>(Count, 0, _Count - _Where);
    if (N == 0) return 0;
    std::lock_guard<std::mutex> G(_Connection->Lock);
    int64_t Got = _File->Read(_Where, P, static_cast<size_t>(N));
    if (Got <= 0) _Connection->RaiseError();
    _Where += Got;
    return Got;
  }
  void Rewind() override { _Where = 0; }
  Int64 Seek(Int64 Where) override { return _Where = std::clamp<Int64>(Where, 0, _Count); }
  Int64 getCount() override { return _Count; }
  Int64 getCountToGo() override { return _Count - _Where; }
  Int64 getWhere() override { return _Where; }

 private:
  Ref<CyChilkatSFTPConnection> _Connection;
  std::unique_ptr<TySftp::TyFile> _File;
  Int64 _Count, _Where = 0;
};

// Writes to a temporary name beside the file; finishing puts it in the
// file's place.
class CyChilkatSFTPOutputStream : public CyOutputStream, public virtual IyFinishable {
 public:
  CyChilkatSFTPOutputStream(const Ref<CyChilkatSFTPConnection>& Connection, std::string Path)
      : _Connection(Connection), _Path(std::move(Path)), _TempPath(UploadTemporaryPath(_Path)) {
    std::lock_guard<std::mutex> G(_Connection->Lock);
    _File = _Connection->Sftp().OpenWrite(_TempPath, true);
    if (!_File) _Connection->RaiseError();
  }
  ~CyChilkatSFTPOutputStream() override {
    try {
      if (_Unwinding() && _File) {
        std::lock_guard<std::mutex> G(_Connection->Lock);
        _File.reset();
        _Connection->Sftp().DeleteFile(_TempPath);
        return;
      }
      Finish();
    } catch (...) {
      // Finish reports failures; a release cannot.
    }
  }
  void Write(const void* P, Int64 Count) override {
    std::lock_guard<std::mutex> G(_Connection->Lock);
    if (!_File) throw QuillException(u"The file is closed.");
    if (Count > 0 && !_File->Write(P, static_cast<size_t>(Count))) Abandon();
  }
  void Finish() override {
    if (!_File) return;
    std::lock_guard<std::mutex> G(_Connection->Lock);
    TySftp& S = _Connection->Sftp();
    if (!_File->Close()) Abandon();
    _File.reset();
    if (S.Rename(_TempPath, _Path)) return;
    // The server keeps existing names: the old file steps aside first and
    // goes only when the new one is in its place.
    std::string Aside = UploadTemporaryPath(_Path);
    if (!S.Rename(_Path, Aside)) {
      S.DeleteFile(_TempPath);
      _Connection->RaiseError();
    }
    if (!S.Rename(_TempPath, _Path)) {
      S.Rename(Aside, _Path);
      S.DeleteFile(_TempPath);
      _Connection->RaiseError();
    }
    S.DeleteFile(Aside);
  }

 private:
  [[noreturn]] void Abandon() {
    _File.reset();
    _Connection->Sftp().DeleteFile(_TempPath);
    _Connection->RaiseError();
  }
  Ref<CyChilkatSFTPConnection> _Connection;
  std::string _Path, _TempPath;
  std::unique_ptr<TySftp::TyFile> _File;
  TyUploadUnwinding _Unwinding;
};

struct TySFTPFileSystemCache {
  std::mutex Lock;
  std::map<String, Ref<CyChilkatSFTPConnection>> Items;
};
// Never destroyed: connections must not close after the libraries under
// them have been cleaned up at exit.
TySFTPFileSystemCache& SFTPFileSystemCache() {
  static TySFTPFileSystemCache* C = new TySFTPFileSystemCache;
  return *C;
}
}  // namespace

CyChilkatSFTPConnection::CyChilkatSFTPConnection(const Ref<IyURL>& URL) {
  _Sftp = std::make_unique<TySftp>(CharToUTF8Lenient(URL->getParts({urlHostName})), URL->getPortNr(22));
  auto Connect = [&] {
    switch (_Sftp->Connect(&AskAboutHostKey)) {
      case TyNetLogon::NoConnection:
        throw QuillException(u"The server name could not be resolved.");
      case TyNetLogon::TimedOut:
        RaiseServerTimedOut();
      case TyNetLogon::Untrusted:
        throw QuillException(NormaliseServerReply(UTF8ToCharLenient(_Sftp->Message())));
      default:
        break;
    }
  };
  Connect();
  std::string UserName = CharToUTF8Lenient(GetLoginManager()->Open(URL)->getNewUserName_UNESCAPED_());
  bool ByKey = false;
  for (const std::string& Key : PrivateKeyFiles())
    if ((ByKey = _Sftp->AuthenticateWithKey(UserName, Key))) break;
  if (!ByKey) {
    bool First = true;
    LogOnAsking(
        URL, u"SFTP",
        [&](const Ref<IyLoginManagerItem>& Item) {
          if (!First) Connect();
          First = false;
          return _Sftp->AuthenticateWithPassword(CharToUTF8Lenient(Item->getNewUserName_UNESCAPED_()),
                                                 CharToUTF8Lenient(Item->getNewPassword_UNESCAPED_()));
        },
        [&] { return NormaliseServerReply(UTF8ToCharLenient(_Sftp->Message())); });
  }
  if (!_Sftp->StartSftp()) RaiseError();
}

void CyChilkatSFTPConnection::RaiseError() {
  String Message = NormaliseServerReply(UTF8ToCharLenient(_Sftp->Message()));
  if (_Sftp->StatusCode().empty()) _Broken = true;
  if (Message.empty()) throw QuillException(u"Unspecified SFTP error.");
  if (_Sftp->StatusCode() == "SSH_FX_NO_SUCH_FILE") throw QuillFileNotFoundException(Message);
  throw QuillException(Message);
}

void CyChilkatSFTPConnection::Check(int Result) {
  if (!Result) RaiseError();
}

void CyChilkatSFTPConnection::CreateFile(const Ref<IyURL>& NewFileURL) {
  std::lock_guard<std::mutex> G(Lock);
  auto F = _Sftp->OpenWrite(SFTPFileSystemFilePath(NewFileURL), true);
  if (!F) RaiseError();
  F->Close();
}

void CyChilkatSFTPConnection::CreateFolder(const Ref<IyURL>& NewFolderURL) {
  std::lock_guard<std::mutex> G(Lock);
  Check(_Sftp->MakeFolder(SFTPFileSystemFolderPath(NewFolderURL)));
}

void CyChilkatSFTPConnection::DeleteFile(const Ref<IyURL>& FileURL) {
  std::lock_guard<std::mutex> G(Lock);
  Check(_Sftp->DeleteFile(SFTPFileSystemFilePath(FileURL)));
}

void CyChilkatSFTPConnection::DeleteFolder(const Ref<IyURL>& FolderURL) {
  std::lock_guard<std::mutex> G(Lock);
  Check(_Sftp->RemoveFolder(SFTPFileSystemFolderPath(FolderURL)));
}

void CyChilkatSFTPConnection::MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  std::lock_guard<std::mutex> G(Lock);
  Check(_Sftp->Rename(SFTPFileSystemFilePath(FileURLFrom), SFTPFileSystemFilePath(FileURLTo)));
}

void CyChilkatSFTPConnection::MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) {
  std::lock_guard<std::mutex> G(Lock);
  Check(_Sftp->Rename(SFTPFileSystemFolderPath(FolderURLFrom), SFTPFileSystemFolderPath(FolderURLTo)));
}

std::vector<TySftpEntry> CyChilkatSFTPConnection::OpenFolder(const Ref<IyURL>& FolderURL) {
  std::lock_guard<std::mutex> G(Lock);
  std::vector<TySftpEntry> Entries;
  if (!_Sftp->List(SFTPFileSystemFolderPath(FolderURL), Entries)) {
    if (_Sftp->StatusCode().empty()) RaiseError();
    throw QuillException(u"The system cannot find the folder specified.");
  }
  return Entries;
}

Ref<IyRewindableInputStream> CyChilkatSFTPConnection::OpenInputStream(const Ref<IyURL>& FileURL) {
  if (FileURL->getIsFolder()) RaiseFileNotSpecified();
  std::lock_guard<std::mutex> G(Lock);
  auto F = _Sftp->OpenRead(SFTPFileSystemFilePath(FileURL));
  if (!F) RaiseError();
  return New<CyChilkatSFTPInputStream>(Ref<CyChilkatSFTPConnection>(this), std::move(F));
}

Ref<IyOutputStream> CyChilkatSFTPConnection::OpenOutputStream(const Ref<IyURL>& FileURL) {
  if (FileURL->getIsFolder()) RaiseFileNotSpecified();
  return New<CyChilkatSFTPOutputStream>(Ref<CyChilkatSFTPConnection>(this), SFTPFileSystemFilePath(FileURL));
}

Ref<CyChilkatSFTPConnection> GetChilkatSFTPConnection(const Ref<IyURL>& URL) {
  String Key = URL->getParts({urlUserName, urlPassword, urlHostName, urlPortNr});
  TySFTPFileSystemCache& C = SFTPFileSystemCache();
  {
    std::lock_guard<std::mutex> G(C.Lock);
    auto It = C.Items.find(Key);
    if (It != C.Items.end() && !It->second->getIsBroken()) return It->second;
  }
  Ref<CyChilkatSFTPConnection> Connection = New<CyChilkatSFTPConnection>(URL);
  std::lock_guard<std::mutex> G(C.Lock);
  C.Items[Key] = Connection;
  return Connection;
}

void ClearChilkatSFTPCache() {
  std::lock_guard<std::mutex> G(SFTPFileSystemCache().Lock);
  SFTPFileSystemCache().Items.clear();
}

Ref<IyFileSystemIterator> OpenSFTPIterator(const Ref<IyURL>& URL) {
  std::vector<TyRemoteEntry> Entries;
  try {
    for (const TySftpEntry& F : GetChilkatSFTPConnection(URL)->OpenFolder(URL)) {
      TyRemoteEntry E;
      E.Name = UTF8ToCharLenient(F.Name);
      E.IsFolder = F.IsFolder;
      E.Size = F.IsFolder ? -1 : F.Size;
      E.TimeLastWrite = UnixTimeToUTC(F.Time);
      E.URL = EntryURL(URL, E.Name, E.IsFolder, &E.Node);
      Entries.push_back(std::move(E));
    }
  } catch (const std::exception& E) {
    RaiseCannotOpenFolder(URL, E);
  }
  std::sort(Entries.begin(), Entries.end(),
            [](const TyRemoteEntry& A, const TyRemoteEntry& B) { return A.Name < B.Name; });
  return New<CyRemoteFileSystemIterator>(std::move(Entries));
}

void CySFTPFileSystem::CreateFile(const Ref<IyURL>& NewFileURL) {
  GetChilkatSFTPConnection(NewFileURL)->CreateFile(NewFileURL);
}
void CySFTPFileSystem::CreateFolder(const Ref<IyURL>& NewFolderURL) {
  GetChilkatSFTPConnection(NewFolderURL)->CreateFolder(NewFolderURL);
}
void CySFTPFileSystem::DeleteFile(const Ref<IyURL>& FileURL, bool) {
  GetChilkatSFTPConnection(FileURL)->DeleteFile(FileURL);
}
void CySFTPFileSystem::DeleteFolder(const Ref<IyURL>& FolderURL) {
  GetChilkatSFTPConnection(FolderURL)->DeleteFolder(FolderURL);
  WaitForFolderNonExisting(FolderURL);
}
void CySFTPFileSystem::MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  GetChilkatSFTPConnection(FileURLFrom)->MoveFile(FileURLFrom, FileURLTo);
}
void CySFTPFileSystem::MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) {
  GetChilkatSFTPConnection(FolderURLFrom)->MoveFolder(FolderURLFrom, FolderURLTo);
}

Ref<IyFileSystemID> CySFTPFileSystem::URLToID(const Ref<IyURL>& URL) {
  return New<CyURLFileSystemID>(URL, &OpenSFTPIterator);
}

Ref<IyBufferedInputStream> CySFTPFileSystem::OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&,
                                                                     String& MIME) {
  MIME.clear();
  return QueryOrRaise<IyBufferedInputStream>(GetChilkatSFTPConnection(URL)->OpenInputStream(URL));
}
Ref<IyInputStream> CySFTPFileSystem::OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&, String& MIME) {
  MIME.clear();
  return GetChilkatSFTPConnection(URL)->OpenInputStream(URL);
}
Ref<IyRewindableInputStream> CySFTPFileSystem::OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&,
                                                                         String& MIME) {
  MIME.clear();
  return GetChilkatSFTPConnection(URL)->OpenInputStream(URL);
}
Ref<IyOutputStream> CySFTPFileSystem::OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&) {
  return GetChilkatSFTPConnection(URL)->OpenOutputStream(URL);
}
