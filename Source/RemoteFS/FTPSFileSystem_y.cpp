#include "RemoteFS/FTPSFileSystem_y.h"

#include <map>

#include "IO/ADS_y.h"
#include "IO/URLSyntax_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/RemoteErrors_y.h"
#include "System/DateTime_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {
std::string FilePath(const Ref<IyURL>& URL) { return CharToUTF8Lenient(URL->getFoldersFileNameExt()); }
std::string FolderPath(const Ref<IyURL>& URL) { return CharToUTF8Lenient(URL->getFolders()); }

// Collects the bytes of a file to upload; finishing uploads them.
class CyChilkatFTPSOutputStream : public CyOutputStream, public virtual IyFinishable {
 public:
  CyChilkatFTPSOutputStream(const Ref<CyChilkatFTPSConnection>& Connection, const Ref<IyURL>& URL)
      : _Connection(Connection), _URL(URL), _TemporaryFile(New<CyTemporaryFile>()) {
    _TemporaryFileOutputStream = _TemporaryFile->OpenOutputStream();
  }
  ~CyChilkatFTPSOutputStream() override {
    try {
      // The temporary file goes with the stream.
      if (!_Unwinding()) Finish();
    } catch (...) {
      // Finish reports failures; a release cannot.
    }
  }
  void Write(const void* P, Int64 Count) override { _TemporaryFileOutputStream->Write(P, Count); }
  void Finish() override {
    if (!_TemporaryFileOutputStream) return;
    // A temporary copy needs no trip to the disk (no Finish): releasing
    // the stream closes it.
    _TemporaryFileOutputStream = nullptr;
    _Connection->Upload(FilePath(_URL), _TemporaryFile->OpenRewindableInputStream());
  }

 private:
  Ref<CyChilkatFTPSConnection> _Connection;
  Ref<IyURL> _URL;
  Ref<IyTemporaryFile> _TemporaryFile;
  Ref<IyOutputStream> _TemporaryFileOutputStream;
  TyUploadUnwinding _Unwinding;
};

struct TyCache {
  std::mutex Lock;
  struct TyItem {
    Ref<CyChilkatFTPSConnection> Connection;
    Ref<IyUTCDateTime> Made;
  };
  std::map<String, TyItem> Items;
};
// Never destroyed: connections must not close after the libraries under
// them have been cleaned up at exit.
TyCache& Cache() {
  static TyCache* C = new TyCache;
  return *C;
}
}  // namespace

CyChilkatFTPSConnection::CyChilkatFTPSConnection(const Ref<IyURL>& URL) {
  _Ftp = std::make_unique<TyFtps>(CharToUTF8Lenient(URL->getParts({urlHostName})), URL->getPortNr(21));
  LogOnAsking(
      URL, u"FTPS",
      [&](const Ref<IyLoginManagerItem>& Item) {
        return _Ftp->Logon(CharToUTF8Lenient(Item->getNewUserName_UNESCAPED_()),
                           CharToUTF8Lenient(Item->getNewPassword_UNESCAPED_()));
      },
      [&] { return NormaliseServerReply(UTF8ToCharLenient(_Ftp->Reply())); });
}

namespace {
// The exception of a server's reply (Status 0: a failure of the connection,
// Reply the text of it).
[[noreturn]] void RaiseFtpsReply(int Status, const std::string& ServerReply) {
  String Reply = NormaliseServerReply(UTF8ToCharLenient(ServerReply));
  if (Status == 550) throw QuillFileNotFoundException(Reply);
  if (!Reply.empty()) throw QuillException(Reply);
  throw QuillException(u"Unspecified FTPS error.");
}
}  // namespace

void CyChilkatFTPSConnection::RaiseError() { RaiseFtpsReply(_Ftp->StatusCode(), _Ftp->Reply()); }

void CyChilkatFTPSConnection::CreateFile(const Ref<IyURL>& NewFileURL) {
  Upload(FilePath(NewFileURL), New<CyMemoryInputStream>(nullptr, 0));
}

void CyChilkatFTPSConnection::CreateFolder(const Ref<IyURL>& NewFolderURL) {
  std::lock_guard<std::mutex> G(_Lock);
  if (!_Ftp->MakeFolder(FolderPath(NewFolderURL))) RaiseError();
}

void CyChilkatFTPSConnection::DeleteFile(const Ref<IyURL>& FileURL) {
  std::lock_guard<std::mutex> G(_Lock);
  if (!_Ftp->DeleteFile(FilePath(FileURL))) RaiseError();
}

void CyChilkatFTPSConnection::DeleteFolder(const Ref<IyURL>& FolderURL) {
  std::lock_guard<std::mutex> G(_Lock);
  if (!_Ftp->RemoveFolder(FolderPath(FolderURL))) RaiseError();
}

void CyChilkatFTPSConnection::MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  std::lock_guard<std::mutex> G(_Lock);
  if (!_Ftp->Rename(FilePath(FileURLFrom), FilePath(FileURLTo))) RaiseError();
}

void CyChilkatFTPSConnection::MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) {
  std::lock_guard<std::mutex> G(_Lock);
  std::string From = FolderPath(FolderURLFrom), To = FolderPath(FolderURLTo);
  if (From.size() > 1 && From.back() == '/') From.pop_back();
  if (To.size() > 1 && To.back() == '/') To.pop_back();
  if (!_Ftp->Rename(From, To)) RaiseError();
}

std::vector<TyFtpsEntry> CyChilkatFTPSConnection::OpenFolder(const Ref<IyURL>& FolderURL) {
  std::lock_guard<std::mutex> G(_Lock);
  std::vector<TyFtpsEntry> Entries;
  if (!_Ftp->List(FolderPath(FolderURL), Entries)) RaiseError();
  return Entries;
}

bool CyChilkatFTPSConnection::FolderEnters(const Ref<IyURL>& FolderURL) {
  std::lock_guard<std::mutex> G(_Lock);
  return _Ftp->EnterFolder(FolderPath(FolderURL)) != 0;
}

Ref<IyTemporaryFile> CyChilkatFTPSConnection::Download(const Ref<IyURL>& FileURL) {
  if (FileURL->getIsFolder()) throw QuillException(u"The system cannot find the file specified.");
  Ref<IyTemporaryFile> Temp = New<CyTemporaryFile>();
  Ref<IyOutputStream> Out = Temp->OpenOutputStream();
  std::lock_guard<std::mutex> G(_Lock);
  if (!_Ftp->Download(FilePath(FileURL), [&](const void* P, size_t N) { Out->Write(P, static_cast<Int64>(N)); })) {
    String Code = _Ftp->StatusCode() > 0 ? FormatText(u"%d", {_Ftp->StatusCode()}) : String(u"???");
    throw QuillFileNotFoundException(Code);
  }
  // The copy is read at once: it needs no trip to the disk (no Finish).
  Out = nullptr;
  return Temp;
}

Ref<IyOutputStream> CyChilkatFTPSConnection::OpenOutputStream(const Ref<IyURL>& FileURL) {
  if (FileURL->getIsFolder()) throw QuillException(u"The system cannot find the file specified.");
  return New<CyChilkatFTPSOutputStream>(Ref<CyChilkatFTPSConnection>(this), FileURL);
}

void CyChilkatFTPSConnection::Upload(const std::string& Path, const Ref<IyInputStream>& Bytes) {
  std::lock_guard<std::mutex> G(_Lock);
  auto Source = [&](void* P, size_t N) -> int64_t {
    try {
      return Bytes->Read(P, static_cast<Int64>(N));
    } catch (...) {
      return -1;
    }
  };
  // The bytes go to a name of their own first: a transfer that breaks off
  // leaves the file as it was.
  std::string Temp = UploadTemporaryPath(Path);
  if (!_Ftp->Upload(Temp, Source)) {
    // The partial file goes with the failure, and the failure raised is
    // the transfer's, not the delete's. When the server broke the
    // connection, it may still look open as the delete goes out (its end
    // not yet seen): that delete fails without a reply and is sent once
    // more, on a connection made anew.
    const int Status = _Ftp->StatusCode();
    const std::string Reply = _Ftp->Reply();
    if (!_Ftp->DeleteFile(Temp) && _Ftp->StatusCode() == 0) _Ftp->DeleteFile(Temp);
    RaiseFtpsReply(Status, Reply);
  }
  if (_Ftp->Rename(Temp, Path)) return;
  // No answer: the connection broke and the file is as it was.
  if (_Ftp->StatusCode() < 500) RaiseError();
  // A server that refuses to rename over a file gets it written in place.
  _Ftp->DeleteFile(Temp);
  QueryOrRaise<IyRewindableInputStream>(Bytes)->Rewind();
  if (!_Ftp->Upload(Path, Source)) RaiseError();
}

Ref<CyChilkatFTPSConnection> GetChilkatFTPSConnection(const Ref<IyURL>& URL) {
  String Key = URL->getParts({urlUserName, urlPassword, urlHostName, urlPortNr});
  TyCache& C = Cache();
  {
    std::lock_guard<std::mutex> G(C.Lock);
    auto It = C.Items.find(Key);
    if (It != C.Items.end() && UTCDateTimeNow()->DiffInMSec(It->second.Made) <= 10000) return It->second.Connection;
  }
  // Logging on may ask the user: not under the lock.
  Ref<CyChilkatFTPSConnection> Connection = New<CyChilkatFTPSConnection>(URL);
  std::lock_guard<std::mutex> G(C.Lock);
  C.Items[Key] = {Connection, UTCDateTimeNow()};
  return Connection;
}

void ClearChilkatFTPSCache() {
  std::lock_guard<std::mutex> G(Cache().Lock);
  Cache().Items.clear();
}

// ---------------------------------------------------------------------------
// The file system.

Ref<IyFileSystemIterator> OpenFTPSIterator(const Ref<IyURL>& URL) {
  std::vector<TyRemoteEntry> Entries;
  try {
    for (const TyFtpsEntry& F : GetChilkatFTPSConnection(URL)->OpenFolder(URL)) {
      TyRemoteEntry E;
      E.Name = UTF8ToCharLenient(F.Name);
      E.IsFolder = F.IsFolder;
      E.Size = F.Size;
      E.TimeLastWrite = UnixTimeToUTC(F.Time);
      // A name that makes no URL is left out; the others list.
      try {
        E.URL = EntryURL(URL, E.Name, E.IsFolder, &E.Node);
      } catch (const QuillException&) {
        continue;
      }
      Entries.push_back(std::move(E));
    }
  } catch (const std::exception& E) {
    RaiseCannotOpenFolder(URL, E);
  }
  return New<CyRemoteFileSystemIterator>(std::move(Entries));
}

void CyFTPSFileSystem::CreateFile(const Ref<IyURL>& NewFileURL) {
  auto C = GetChilkatFTPSConnection(NewFileURL);
  if (FileExists(NewFileURL) || FileExistsAsFolder(NewFileURL)) throw QuillException(u"The file already exists.");
  C->CreateFile(NewFileURL);
}

void CyFTPSFileSystem::CreateFolder(const Ref<IyURL>& NewFolderURL) {
  auto C = GetChilkatFTPSConnection(NewFolderURL);
  if (FolderExists(NewFolderURL) || FolderExistsAsFile(NewFolderURL))
    throw QuillException(u"The folder already exists.");
  C->CreateFolder(NewFolderURL);
}

void CyFTPSFileSystem::DeleteFile(const Ref<IyURL>& FileURL, bool) {
  auto C = GetChilkatFTPSConnection(FileURL);
  if (!FileExists(FileURL)) throw QuillException(u"The file does not exist.");
  C->DeleteFile(FileURL);
}

void CyFTPSFileSystem::DeleteFolder(const Ref<IyURL>& FolderURL) {
  auto C = GetChilkatFTPSConnection(FolderURL);
  if (!FolderExists(FolderURL)) throw QuillException(u"The folder does not exist.");
  C->DeleteFolder(FolderURL);
  WaitForFolderNonExisting(FolderURL);
}

void CyFTPSFileSystem::MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  auto C = GetChilkatFTPSConnection(FileURLFrom);
  if (!FileExists(FileURLFrom)) throw QuillException(u"The system cannot find the file specified.");
  C->MoveFile(FileURLFrom, FileURLTo);
}

void CyFTPSFileSystem::MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) {
  auto C = GetChilkatFTPSConnection(FolderURLFrom);
  if (!FolderExists(FolderURLFrom)) throw QuillException(u"The system cannot find the folder specified.");
  C->MoveFolder(FolderURLFrom, FolderURLTo);
}

Ref<IyFileSystemID> CyFTPSFileSystem::URLToID(const Ref<IyURL>& URL) {
  return New<CyURLFileSystemID>(URL, &OpenFTPSIterator);
}

Ref<IyBufferedInputStream> CyFTPSFileSystem::OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&,
                                                                     String& MIME) {
  MIME.clear();
  return GetChilkatFTPSConnection(URL)->Download(URL)->OpenBufferedInputStream();
}

Ref<IyInputStream> CyFTPSFileSystem::OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&, String& MIME) {
  MIME.clear();
  return GetChilkatFTPSConnection(URL)->Download(URL)->OpenInputStream();
}

Ref<IyRewindableInputStream> CyFTPSFileSystem::OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&,
                                                                         String& MIME) {
  MIME.clear();
  return GetChilkatFTPSConnection(URL)->Download(URL)->OpenRewindableInputStream();
}

Ref<IyOutputStream> CyFTPSFileSystem::OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&) {
  auto C = GetChilkatFTPSConnection(URL);
  Ref<IyURL> Parent =
      New<CyURL>(URL->getParts({urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr, urlFolders}));
  // Entering the folder costs one command on the open connection; a listing
  // would cost a secured data connection of its own.
  if (!C->FolderEnters(Parent)) throw QuillException(u"The folder does not exist.");
  return C->OpenOutputStream(URL);
}
