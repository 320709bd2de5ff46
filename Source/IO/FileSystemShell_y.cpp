#include "IO/FileSystemShell_y.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "IO/ADS_y.h"
#include "IO/FileSystemImages_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/PosixErrors_y.h"
#include "IO/PosixFiles_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {
constexpr Int64 Piece = 0x100000;

void Check(int Result) {
  if (Result != 0) RaisePosixError(errno);
}

// The local path of a URL as the platform's bytes; a folder URL's path
// without its final "/" (but the root).
std::string PathOf(const Ref<IyURL>& URL) {
  // A plain local URL held as a URL object gives its path from its own
  // text: no copy of the URL, nor of the path, before narrowing.
  if (const auto* U = dynamic_cast<const CyURL*>(URL.get())) {
    const StringView Plain = CyURLSyntax::PlainLocalPathOf(U->Text());
    if (!Plain.empty()) {
      // The plain path is ASCII: each unit is its byte.
      const size_t N = Plain.size() > 1 && Plain.back() == u'/' ? Plain.size() - 1 : Plain.size();
      std::string P(N, '\0');
      for (size_t I = 0; I < N; ++I) P[I] = static_cast<char>(Plain[I]);
      return P;
    }
  }
  const String Path = CyURLSyntax::ToPathSyntax(URL->getToStr());
  // Most paths are ASCII, which is its own UTF-8: one narrowing pass.
  std::string P(Path.size(), '\0');
  for (size_t I = 0; I < Path.size(); ++I) {
    if (Path[I] >= 0x80) {
      P = CharToUTF8Lenient(Path);
      break;
    }
    P[I] = static_cast<char>(Path[I]);
  }
  if (P.size() > 1 && P.back() == '/') P.pop_back();
  return P;
}

int OpenFile(const std::string& Path, int Flags, mode_t Mode = 0666) {
  for (;;) {
    int F = ::open(Path.c_str(), Flags | O_CLOEXEC, Mode);
    if (F >= 0 || errno != EINTR) return CheckFileHandle(F);
  }
}

void CloseQuietly(int F) {
  if (F >= 0) ::close(F);
}

Int64 ReadSome(int F, void* P, Int64 Count) {
  for (;;) {
    ssize_t N = ::read(F, P, static_cast<size_t>(Count));
    if (N >= 0) return N;
    if (errno != EINTR) RaisePosixError(errno);
  }
}

// Writes everything; false when the platform wrote nothing while bytes
// remain.
bool WriteAll(int F, const void* P, Int64 Count) {
  const char* B = static_cast<const char*>(P);
  while (Count > 0) {
    ssize_t N = ::write(F, B, static_cast<size_t>(std::min(Count, Piece)));
    if (N < 0) {
      if (errno == EINTR) continue;
      RaisePosixError(errno);
    }
    if (N == 0) return false;
    B += N;
    Count -= N;
  }
  return true;
}

// Opens a file for reading only when it is a regular file: a FIFO or a
// device would block or never end, a folder or a "/proc" file reads as
// empty or fails. The open does not wait (a FIFO without a writer would
// block it). Folders raise EISDIR, other kinds "... is not a regular file.".
int OpenRegularFile(const std::string& Path, Int64* Size = nullptr) {
  const int F = OpenFile(Path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  struct stat St;
  const bool Stated = ::fstat(F, &St) == 0;
  // The files of the kernel's pseudo file systems claim to be regular but
  // have no size and change while they are read. Those file systems always
  // sit on an anonymous device (major number 0); a file on a block device
  // needs no further question.
  struct statfs Fs;
  const bool Pseudo = Stated && major(St.st_dev) == 0 && ::fstatfs(F, &Fs) == 0 &&
                      (Fs.f_type == PROC_SUPER_MAGIC || Fs.f_type == SYSFS_MAGIC);
  if (!Stated || !S_ISREG(St.st_mode) || Pseudo) {
    const int E = errno;
    const bool Stated = ::fstat(F, &St) == 0;
    CloseQuietly(F);
    if (!Stated) RaisePosixError(E);
    if (S_ISDIR(St.st_mode)) RaisePosixError(EISDIR);
    throw QuillException(u"\"%s\" is not a regular file.", {UTF8ToCharLenient(Path)});
  }
  if (Size) *Size = St.st_size;
  return F;
}

// Copies the file's bytes, permissions (without the set-user-ID and
// set-group-ID bits, which a copy made by this user must not carry), time
// of last write and user attributes to a new file, which must not exist
// yet. A failure removes the new file.
void CopyRegularFile(const std::string& From, const std::string& To) {
  int In = OpenRegularFile(From);
  struct stat St;
  if (::fstat(In, &St) != 0) {
    const int E = errno;
    CloseQuietly(In);
    RaisePosixError(E);
  }
  St.st_mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  int Out;
  try {
    Out = OpenFile(To, O_WRONLY | O_CREAT | O_EXCL, St.st_mode & 07777);
  } catch (...) {
    CloseQuietly(In);
    throw;
  }
  try {
    std::vector<char> Buffer(static_cast<size_t>(Piece));
    while (Int64 N = ReadSome(In, Buffer.data(), Piece))
      if (!WriteAll(Out, Buffer.data(), N)) RaisePosixError(EIO);
    ::fchmod(Out, St.st_mode & 07777);
    struct timespec Times[2] = {St.st_atim, St.st_mtim};
    ::futimens(Out, Times);
    std::vector<std::string> Names;
    if (PosixFiles::ListUserAttributes(From, Names) == 0)
      for (const std::string& N : Names) {
        std::string V;
        if (PosixFiles::ReadAttribute(From, N, V) != 0) continue;
        if (int E = PosixFiles::WriteAttribute(To, N, V)) RaisePosixError(E);
      }
    if (::close(Out) != 0) {
      Out = -1;
      RaisePosixError(errno);
    }
    Out = -1;
    CloseQuietly(In);
  } catch (...) {
    CloseQuietly(Out);
    CloseQuietly(In);
    ::unlink(To.c_str());
    throw;
  }
}

// Removes a folder and everything in it, links not followed.
void RemoveTree(const std::string& Path) {
  struct stat St;
  if (::lstat(Path.c_str(), &St) != 0) return;
  if (!S_ISDIR(St.st_mode)) {
    ::unlink(Path.c_str());
    return;
  }
  if (DIR* D = ::opendir(Path.c_str())) {
    while (dirent* E = ::readdir(D)) {
      std::string_view N = E->d_name;
      if (N != "." && N != "..") RemoveTree(Path + "/" + E->d_name);
    }
    ::closedir(D);
  }
  ::rmdir(Path.c_str());
}

// Copies a folder tree to a new folder: files as CopyRegularFile, symbolic
// links as links, folders with their permissions.
void CopyTree(const std::string& From, const std::string& To) {
  struct stat St;
  if (::lstat(From.c_str(), &St) != 0) RaisePosixError(errno);
  if (S_ISLNK(St.st_mode)) {
    std::string Target(static_cast<size_t>(St.st_size > 0 ? St.st_size : 4096) + 1, '\0');
    ssize_t N = ::readlink(From.c_str(), Target.data(), Target.size());
    if (N < 0) RaisePosixError(errno);
    Target.resize(static_cast<size_t>(N));
    Check(::symlink(Target.c_str(), To.c_str()));
    return;
  }
  if (!S_ISDIR(St.st_mode)) {
    CopyRegularFile(From, To);
    return;
  }
  Check(::mkdir(To.c_str(), (St.st_mode & 07777) | S_IRWXU));
  DIR* D = ::opendir(From.c_str());
  if (!D) RaisePosixError(errno);
  try {
    while (dirent* E = ::readdir(D)) {
      std::string_view N = E->d_name;
      if (N != "." && N != "..") CopyTree(From + "/" + E->d_name, To + "/" + E->d_name);
    }
    ::closedir(D);
  } catch (...) {
    ::closedir(D);
    throw;
  }
  ::chmod(To.c_str(), St.st_mode & 07777);
}

// rename without replacing: renameat2 where the file system has the flag,
// else a check before the rename. Answers false for a move across file
// systems.
bool RenameNoReplace(const std::string& From, const std::string& To) {
  if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EXDEV) return false;
  if (errno != EINVAL && errno != ENOSYS) RaisePosixError(errno);
  struct stat St;
  if (::lstat(From.c_str(), &St) != 0) RaisePosixError(errno);
  if (::lstat(To.c_str(), &St) == 0) RaisePosixError(EEXIST);
  if (::rename(From.c_str(), To.c_str()) == 0) return true;
  if (errno == EXDEV) return false;
  RaisePosixError(errno);
}

void MoveAcross(const std::string& From, const std::string& To, bool Folder) {
  struct stat St;
  if (::lstat(To.c_str(), &St) == 0) RaisePosixError(EEXIST);
  if (::lstat(From.c_str(), &St) != 0) RaisePosixError(errno);
  if (Folder != S_ISDIR(St.st_mode)) RaisePosixError(Folder ? ENOTDIR : EISDIR);
  try {
    CopyTree(From, To);
  } catch (...) {
    RemoveTree(To);
    throw;
  }
  // The copy is complete: only now does the source go.
  if (Folder) {
    RemoveTree(From);
    if (::lstat(From.c_str(), &St) == 0) RaisePosixError(ENOTEMPTY);
  } else {
    Check(::unlink(From.c_str()));
  }
}

Ref<IyPIDL> PIDLOf(const Ref<IyFileSystemID>& ID) { return QueryOrRaise<IyPIDL>(ID->getData()); }
}  // namespace

// ---------------------------------------------------------------------------
// The operations.

void CyShellFileSystem::CreateFile(const Ref<IyURL>& NewFileURL) {
  ::close(OpenFile(PathOf(NewFileURL), O_WRONLY | O_CREAT | O_EXCL));
}

void CyShellFileSystem::CreateFolder(const Ref<IyURL>& NewFolderURL) {
  Check(::mkdir(PathOf(NewFolderURL).c_str(), 0777));
}

void CyShellFileSystem::DeleteFile(const Ref<IyURL>& FileURL, bool DeleteReadOnly) {
  std::string P = PathOf(FileURL);
  struct stat St;
  if (::lstat(P.c_str(), &St) != 0) RaisePosixError(errno);
  if (S_ISDIR(St.st_mode)) RaisePosixError(EISDIR);
  // POSIX would delete a read-only file; the mark protects it unless the
  // caller asked to delete read-only files.
  if (!S_ISLNK(St.st_mode) && (St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    if (!DeleteReadOnly) RaisePosixError(EACCES);
    Check(::chmod(P.c_str(), (St.st_mode & 07777) | S_IWUSR));
  }
  Check(::unlink(P.c_str()));
}

void CyShellFileSystem::DeleteFolder(const Ref<IyURL>& FolderURL) { Check(::rmdir(PathOf(FolderURL).c_str())); }

void CyShellFileSystem::CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  CopyRegularFile(PathOf(FileURLFrom), PathOf(FileURLTo));
}

void CyShellFileSystem::MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  std::string From = PathOf(FileURLFrom), To = PathOf(FileURLTo);
  if (!RenameNoReplace(From, To)) MoveAcross(From, To, false);
}

void CyShellFileSystem::MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) {
  std::string From = PathOf(FolderURLFrom), To = PathOf(FolderURLTo);
  if (!RenameNoReplace(From, To)) MoveAcross(From, To, true);
}

void CyShellFileSystem::RenameFile(const Ref<IyFileSystemID>& ParentFolderID,
                                   const Ref<IyFileSystemIDNode>& ChildFileIDNode, StringView NewFileNameExt,
                                   bool FileExtMayBeMissing) {
  Ref<IyShellFolder> Folder = New<CyShellFolder>(PIDLOf(ParentFolderID));
  TyItemIDList Item = QueryOrRaise<IyPIDLNode>(ChildFileIDNode->getData())->getItemIDList();
  if (Folder->IsFile(Item)) Folder->SetNameOf(Item, NewFileNameExt, FileExtMayBeMissing);
}

void CyShellFileSystem::RenameFolder(const Ref<IyFileSystemID>& ParentFolderID,
                                     const Ref<IyFileSystemIDNode>& ChildFolderIDNode, StringView NewFolderName) {
  Ref<IyShellFolder> Folder = New<CyShellFolder>(PIDLOf(ParentFolderID));
  TyItemIDList Item = QueryOrRaise<IyPIDLNode>(ChildFolderIDNode->getData())->getItemIDList();
  if (Folder->IsFolder(Item)) Folder->SetNameOf(Item, NewFolderName, false);
}

void CyShellFileSystem::Lock(const Ref<IyURL>& URL) {
  throw QuillException(u"Protocol \"%s\" does not support locking.", {URL->getParts({urlProtocol})});
}

void CyShellFileSystem::Unlock(const Ref<IyURL>& URL, StringView) { Lock(URL); }

void CyShellFileSystem::ToggleHiddenFileAttribute(const Ref<IyURL>& FileURL) {
  throw QuillException(u"Protocol \"%s\" does not support the hidden file attribute.",
                       {FileURL->getParts({urlProtocol})});
}

void CyShellFileSystem::ToggleReadOnlyFileAttribute(const Ref<IyURL>& FileURL) {
  std::string P = PathOf(FileURL);
  struct stat St;
  if (::stat(P.c_str(), &St) != 0) RaisePosixError(errno);
  mode_t Mode = St.st_mode & 07777;
  const mode_t Write = S_IWUSR | S_IWGRP | S_IWOTH;
  if (Mode & Write) {
    Mode &= ~Write;
  } else {
    mode_t Mask = ::umask(0);
    ::umask(Mask);
    Mode |= ((Mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 1) & ~Mask;
    if ((Mode & Write) == 0) Mode |= S_IWUSR;
  }
  Check(::chmod(P.c_str(), Mode));
}

bool CyShellFileSystem::IsValidFileNameExtCharacter(Char Ch) {
  // POSIX names hold any byte but "/" and NUL; control characters are
  // refused as well, as nobody means to type them into a name.
  return Ch >= 0x20 && Ch != u'/';
}

void CyShellFileSystem::GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>& FileSystemID,
                                                      String& DisplayName_UTF16LE_UNESCAPED,
                                                      String& DisplayName_UTF16LE_UNESCAPED_UNIQUE, Integer& ImageIndex,
                                                      Integer& SelectedImageIndex, bool& IsFolder) {
  Ref<IyPIDL> PIDL = PIDLOf(FileSystemID);
  Ref<IyFileSystemImages> Images = FileSystemImagesInstance();
  if (PIDL->getNodes()->getIsEmpty()) {
    DisplayName_UTF16LE_UNESCAPED = DisplayName_UTF16LE_UNESCAPED_UNIQUE = Images->GetPIDLTypeName(PIDL);
  } else {
    Ref<IyShellFolder> Folder = New<CyShellFolder>(PIDL->getHost()->Add(PIDL->getNodes()->getAllButLast()));
    TyItemIDList Item = PIDL->getNodes()->getLast()->getItemIDList();
    DisplayName_UTF16LE_UNESCAPED = Folder->GetDisplayNameOf(Item, SHGDN_INFOLDER);
    DisplayName_UTF16LE_UNESCAPED_UNIQUE = Folder->GetDisplayNameOf(Item, SHGDN_INFOLDER | SHGDN_FORPARSING);
  }
  ImageIndex = Images->GetPIDLImageIndex(PIDL, false);
  SelectedImageIndex = Images->GetPIDLImageIndex(PIDL, true);
  IsFolder = !PIDL->getURL()->getIsFile();
}

Ref<IyFileSystemID> CyShellFileSystem::URLToID(const Ref<IyURL>& URL) {
  return New<CyShellFileSystemID>(New<CyPIDL>(URL));
}

Ref<IyBufferedInputStream> CyShellFileSystem::OpenBufferedInputStream(const Ref<IyURL>& URL,
                                                                      const Ref<IyADSStore>& ADSStore, String& MIME) {
  Ref<IyBufferedInputStream> S = New<CyShellFileSystemBufferedRewindableInputStream>(URL);
  if (ADSStore) ADSStore->Read(URL);
  MIME.clear();
  return S;
}

Ref<IyInputStream> CyShellFileSystem::OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                      String& MIME) {
  return OpenBufferedInputStream(URL, ADSStore, MIME);
}

Ref<IyRewindableInputStream> CyShellFileSystem::OpenRewindableInputStream(const Ref<IyURL>& URL,
                                                                          const Ref<IyADSStore>& ADSStore,
                                                                          String& MIME) {
  Ref<IyRewindableInputStream> S = New<CyShellFileSystemBufferedRewindableInputStream>(URL);
  if (ADSStore) ADSStore->Read(URL);
  MIME.clear();
  return S;
}

Ref<IyOutputStream> CyShellFileSystem::OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) {
  Ref<IyOutputStream> S = New<CyShellFileSystemOutputStream>(URL);
  if (ADSStore) ADSStore->Write(URL);
  return S;
}

// ---------------------------------------------------------------------------
// Identities.

Ref<IyFileSystemIterator> CyShellFileSystemID::OpenIterator(StringView) {
  return New<CyShellFileSystemIterator>(_PIDL);
}

Ref<IyFileSystemID> CyShellFileSystemID::getParent() {
  Ref<IyPIDL> P = _PIDL->getParent();
  return P ? Ref<IyFileSystemID>(New<CyShellFileSystemID>(P)) : nullptr;
}

Ref<IyFileSystemIDHost> CyShellFileSystemID::getHost() { return New<CyShellFileSystemIDHost>(_PIDL->getHost()); }

Ref<IyFileSystemIDNodes> CyShellFileSystemID::getNodes() { return New<CyShellFileSystemIDNodes>(_PIDL->getNodes()); }

Int64 CyShellFileSystemID::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyFileSystemID>(O);
  auto P = Other ? Query<IyPIDL>(Other->getData()) : nullptr;
  return P ? _PIDL->CompareToObject(P) : CyObject::CompareToObject(O);
}

Ref<IyFileSystemID> CyShellFileSystemIDHost::Add(const Ref<IyFileSystemIDNodes>& Nodes) {
  return New<CyShellFileSystemID>(_PIDLHost->Add(QueryOrRaise<IyPIDLNodes>(Nodes->getData())));
}

Int64 CyShellFileSystemIDHost::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyFileSystemIDHost>(O);
  auto P = Other ? Query<IyPIDLHost>(Other->getData()) : nullptr;
  return P ? _PIDLHost->CompareToObject(P) : CyObject::CompareToObject(O);
}

Int64 CyShellFileSystemIDNode::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyFileSystemIDNode>(O);
  auto P = Other ? Query<IyPIDLNode>(Other->getData()) : nullptr;
  return P ? _PIDLNode->CompareToObject(P) : CyObject::CompareToObject(O);
}

Ref<IyFileSystemIDNodes> CyShellFileSystemIDNodes::Add(const Ref<IyFileSystemIDNodes>& Nodes) {
  return New<CyShellFileSystemIDNodes>(_PIDLNodes->Add(QueryOrRaise<IyPIDLNodes>(Nodes->getData())));
}

Ref<IyFileSystemIDNodes> CyShellFileSystemIDNodes::Add(const Ref<IyFileSystemIDNode>& Node) {
  return New<CyShellFileSystemIDNodes>(_PIDLNodes->Add(QueryOrRaise<IyPIDLNode>(Node->getData())));
}

Ref<IyFileSystemIDNode> CyShellFileSystemIDNodes::getFirst() {
  return New<CyShellFileSystemIDNode>(_PIDLNodes->getFirst());
}
Ref<IyFileSystemIDNode> CyShellFileSystemIDNodes::getLast() {
  return New<CyShellFileSystemIDNode>(_PIDLNodes->getLast());
}
Ref<IyFileSystemIDNodes> CyShellFileSystemIDNodes::getAllButFirst() {
  return New<CyShellFileSystemIDNodes>(_PIDLNodes->getAllButFirst());
}
Ref<IyFileSystemIDNodes> CyShellFileSystemIDNodes::getAllButLast() {
  return New<CyShellFileSystemIDNodes>(_PIDLNodes->getAllButLast());
}

Int64 CyShellFileSystemIDNodes::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyFileSystemIDNodes>(O);
  auto P = Other ? Query<IyPIDLNodes>(Other->getData()) : nullptr;
  return P ? _PIDLNodes->CompareToObject(P) : CyObject::CompareToObject(O);
}

// ---------------------------------------------------------------------------
// Attributes.

Cardinal CyShellFileSystemAttributes::Marks() {
  if (!_Marks) {
    Cardinal A = SFGAO_HIDDEN | SFGAO_LINK | SFGAO_READONLY;
    TyItemIDList Copy;
    _ShellFolder->GetAttributesOf(Item(Copy), A);
    _Marks = A;
  }
  return *_Marks;
}

bool CyShellFileSystemAttributes::getIsHidden() { return (Marks() & SFGAO_HIDDEN) != 0; }
bool CyShellFileSystemAttributes::getIsLink() { return (Marks() & SFGAO_LINK) != 0; }
bool CyShellFileSystemAttributes::getIsReadOnly() { return (Marks() & SFGAO_READONLY) != 0; }
bool CyShellFileSystemAttributes::getIsVirtual() { return CyURLSyntax::IsShellURL(_URL->getToStr()); }

const TyItemIDList& CyShellFileSystemAttributes::Item(TyItemIDList& Copy) const {
  if (_Walked) return _Walked->ItemIDList();
  Copy = _PIDLNode->getItemIDList();
  return Copy;
}

const String& CyShellFileSystemAttributes::Name() {
  if (!_Name) {
    TyItemIDList Copy;
    _Name = _ShellFolder->GetDisplayNameOf(Item(Copy), SHGDN_INFOLDER);
  }
  return *_Name;
}

String CyShellFileSystemAttributes::getDisplayName_UTF16LE_UNESCAPED() { return Name(); }

String CyShellFileSystemAttributes::getDisplayName_UTF16LE_UNESCAPED_UNIQUE() {
  // The parsing name in the folder is the display name for every item
  // below the desktop; the desktop's own differs.
  if (!_PIDL->getIsEmpty()) return Name();
  TyItemIDList Copy;
  return _ShellFolder->GetDisplayNameOf(Item(Copy), SHGDN_INFOLDER | SHGDN_FORPARSING);
}

Integer CyShellFileSystemAttributes::getImageIndex(bool Selected) {
  if (_IsFolder) return FileSystemImagesInstance()->GetFolderImageIndex(Selected);
  if (!_ImagesRead) {
    // The walk examined the entry: a file's icon needs no second look.
    FileSystemImagesInstance()->GetFileItemImageIndexes(_PIDL->getPath(), _Images[0], _Images[1]);
    _ImagesRead = true;
  }
  return _Images[Selected ? 1 : 0];
}

// Nil when the entry cannot be examined (it vanished since the walk).
const TyFindData* CyShellFileSystemAttributes::FindData() {
  if (!_FindDataRead) {
    _FindDataRead = true;
    try {
      TyFindData D;
      TyItemIDList Copy;
      _ShellFolder->GetDataFromIDListW(Item(Copy), D);
      _FindData = D;
    } catch (const std::exception&) {
      _FindData.reset();
    }
  }
  return _FindData ? &*_FindData : nullptr;
}

Int64 CyShellFileSystemAttributes::getSize() {
  const TyFindData* D = FindData();
  return D ? D->Size : -1;
}

Ref<IyUTCDateTime> CyShellFileSystemAttributes::getTimeLastWrite() {
  const TyFindData* D = FindData();
  if (!D) return UTCDateTimeNow();
  // FILETIME ticks: 100 ns since 1601-01-01.
  uint64_t Ticks = static_cast<uint64_t>(D->LastWriteSec) * 10000000u + static_cast<uint64_t>(D->LastWriteNSec) / 100u +
                   116444736000000000u;
  return New<CyUTCDateTime>(MakeFileTime(Ticks));
}

// ---------------------------------------------------------------------------
// The walk of a folder.

CyShellFileSystemIterator::CyShellFileSystemIterator(const Ref<IyPIDL>& PIDL) : _PIDL(PIDL) {
  try {
    const Ref<CyShellFolder> Folder = New<CyShellFolder>(PIDL);
    _ShellFolder = Folder;
    _WalkedFolder = Folder.get();
    _EnumIDList = _ShellFolder->EnumObjects();
    Folder->setWalkDescriptor(FolderWalkDescriptor(_EnumIDList.get()));
    _FolderURL = PIDL->getURL()->getToStr();
    _IsDone = false;
    Next();
  } catch (const std::exception& E) {
    throw QuillException(u"%s\r\n\r\nCannot open the folder.",
                         {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(_PIDL->getURL())}, E);
  }
}

CyShellFileSystemIterator::~CyShellFileSystemIterator() noexcept {
  // The entries' attributes keep the folder: later questions examine anew.
  if (_WalkedFolder) {
    _WalkedFolder->setExamineMemo(false);
    _WalkedFolder->setWalkDescriptor(-1);
  }
}

namespace {
// Whether a name ends like a shortcut file (".url", ".desktop", any case):
// only such files and links are resolved.
bool MayBeShortcutFile(const String& Name) {
  const auto EndsWith = [&](StringView End) {
    if (Name.size() < End.size()) return false;
    for (size_t I = 0; I < End.size(); ++I) {
      Char C = Name[Name.size() - End.size() + I];
      if (C >= u'A' && C <= u'Z') C = static_cast<Char>(C - u'A' + u'a');
      if (C != End[I]) return false;
    }
    return true;
  };
  return EndsWith(u".url") || EndsWith(u".desktop");
}
}  // namespace

void CyShellFileSystemIterator::Next() {
  // The memo of the entry left behind goes; the next entry's is made by its
  // first examination.
  if (_WalkedFolder) _WalkedFolder->setExamineMemo(true);
  for (;;) {
    TyItemIDList Item;
    if (!_EnumIDList || _EnumIDList->Next(Item) != 0) {
      _IsDone = true;
      if (_WalkedFolder) _WalkedFolder->setExamineMemo(false);
      return;
    }
    // A walk's item is one name (the node of anything else cannot be made).
    if (Item.size() != 1 || !_ShellFolder->IsPartOfFileSystem(Item)) continue;
    Ref<IyPIDLNode> Node;
    Ref<IyPIDL> Current;
    // Neither a link nor a shortcut file resolves to nothing: no need to
    // examine it again.
    bool MayResolve = false;
    try {
      // The entry's URL is made once here: a name no path can hold fails
      // to make it. Its path comes from the examination the walk already
      // made of it; a name of plain characters extends the folder's URL,
      // any other is checked with its whole URL.
      TyItemIDList Absolute = _WalkedFolder->Folder();
      Absolute.insert(Absolute.end(), Item.begin(), Item.end());
      String Path = _WalkedFolder->ParsingPath(Item);
      String URL;
      if (CyURLSyntax::JoinLocalEntryURL(_FolderURL, Item[0], Path.back() == u'/', URL)) {
        Current = New<CyPIDL>(std::move(Absolute), std::move(Path), New<CyURL>(URL, false));
      } else {
        Current = New<CyPIDL>(std::move(Absolute), std::move(Path));
        Current->getURL();
      }
      try {
        MayResolve = _WalkedFolder->IsSymbolicLink(Item) || MayBeShortcutFile(Item.back());
      } catch (const std::exception&) {
        MayResolve = false;  // a shortcut that cannot be read lists as itself
      }
      Node = New<CyPIDLNode>(std::move(Item));
    } catch (const std::exception&) {
      continue;  // vanished, or a name no path can hold
    }
    _CurrentPIDLNode = Node;
    _CurrentPIDL = Current;
    Ref<IyURL> Target;
    try {
      if (MayResolve) Target = ResolveShortcut(_CurrentPIDL);
    } catch (const std::exception&) {
      Target = nullptr;  // a shortcut that cannot be read lists as itself
    }
    if (!Target) {
      _CurrentAttributeIsFolder = _CurrentPIDL->getURL()->getIsFolder();
      _CurrentFileSystemID = nullptr;
      _CurrentFileSystemIDNode = New<CyShellFileSystemIDNode>(_CurrentPIDLNode);
      _CurrentURL = _CurrentPIDL->getURL();
      return;
    }
    _CurrentAttributeIsFolder = Target->getIsFolder();
    _CurrentURL = Target;
    try {
      _CurrentFileSystemID = FileSystems()->URLToID(Target);
      _CurrentFileSystemIDNode = nullptr;
    } catch (const std::exception&) {
      _CurrentFileSystemID = nullptr;
      _CurrentFileSystemIDNode = New<CyShellFileSystemIDNode>(_CurrentPIDLNode);
      _CurrentURL = _CurrentPIDL->getURL();
    }
    return;
  }
}

Ref<IyFileSystemAttributes> CyShellFileSystemIterator::getCurrentAttributes() {
  return New<CyShellFileSystemAttributes>(_CurrentAttributeIsFolder, _CurrentPIDL, _CurrentPIDLNode, _ShellFolder,
                                          _CurrentURL);
}

// ---------------------------------------------------------------------------
// Streams.

namespace {
// Two: a detection holds the file's block and its decoder's at once.
thread_local std::unique_ptr<char[]> SpareReadBlocks[2];
}  // namespace

TyReadBlock::~TyReadBlock() {
  if (!_P) return;
  for (std::unique_ptr<char[]>& Spare : SpareReadBlocks)
    if (!Spare) {
      Spare = std::move(_P);
      return;
    }
}

char* TyReadBlock::get() {
  if (_P) return _P.get();
  for (std::unique_ptr<char[]>& Spare : SpareReadBlocks)
    if (Spare) {
      _P = std::move(Spare);
      return _P.get();
    }
  _P = std::make_unique_for_overwrite<char[]>(size_t(Size));
  return _P.get();
}

CyShellFileSystemBufferedRewindableInputStream::CyShellFileSystemBufferedRewindableInputStream(const Ref<IyURL>& URL) {
  _File = OpenRegularFile(PathOf(URL), &_SizeAtOpen);
}

CyShellFileSystemBufferedRewindableInputStream::~CyShellFileSystemBufferedRewindableInputStream() {
  CloseQuietly(_File);
}

// Reads at Offset until Count bytes or the end of the file.
Int64 CyShellFileSystemBufferedRewindableInputStream::ReadAt(Int64 Offset, char* P, Int64 Count) {
  Int64 Total = 0;
  while (Total < Count) {
    const ssize_t N = ::pread(_File, P + Total, static_cast<size_t>(std::min(Count - Total, Piece)),
                              static_cast<off_t>(Offset + Total));
    if (N < 0) {
      if (errno == EINTR) continue;
      RaisePosixError(errno);
    }
    if (N == 0) break;
    Total += N;
    // A short read that reached the size the file had when it was opened
    // is its end: asking again would only be told so.
    if (Total < Count && Offset + Total >= _SizeAtOpen) break;
  }
  return Total;
}

Int64 CyShellFileSystemBufferedRewindableInputStream::Read(void* P, Int64 Count) {
  char* B = static_cast<char*>(P);
  Int64 Total = 0;
  // What the block holds at the position first.
  if (_Where >= _BlockStart && _Where < _BlockStart + _BlockCount) {
    const Int64 N = std::min(Count, _BlockStart + _BlockCount - _Where);
    std::memcpy(B, _Block.get() + (_Where - _BlockStart), static_cast<size_t>(N));
    _Where += N;
    Total = N;
  }
  if (Total == Count) return Total;
  // A block that ended short at the size seen at opening held the file's
  // end: the caller's next read hears of it.
  if (Total > 0 && _BlockCount < BlockSize && _Where >= _SizeAtOpen) return Total;
  if (Count - Total >= BlockSize) {
    const Int64 N = ReadAt(_Where, B + Total, Count - Total);
    _Where += N;
    return Total + N;
  }
  // Only the bytes read into the block are ever used: it is not zeroed.
  _BlockStart = _Where;
  _BlockCount = 0;
  _BlockCount = ReadAt(_Where, _Block.get(), BlockSize);
  const Int64 N = std::min(Count - Total, _BlockCount);
  std::memcpy(B + Total, _Block.get(), static_cast<size_t>(N));
  _Where += N;
  return Total + N;
}

Int64 CyShellFileSystemBufferedRewindableInputStream::Seek(Int64 Where) {
  if (Where < 0) RaisePosixError(EINVAL);
  if (Where == 0 || (Where >= _BlockStart && Where <= _BlockStart + _BlockCount && _BlockCount > 0))
    return _Where = Where;
  return _Where = std::min(Where, getCount());
}

Int64 CyShellFileSystemBufferedRewindableInputStream::getCount() {
  struct stat St;
  if (::fstat(_File, &St) != 0) RaisePosixError(errno);
  return St.st_size;
}

CyShellFileSystemOutputStream::CyShellFileSystemOutputStream(const Ref<IyURL>& URL) {
  std::string P = PathOf(URL);
  struct stat St;
  if (::stat(P.c_str(), &St) == 0 && S_ISDIR(St.st_mode)) RaisePosixError(EISDIR);
  _File = OpenFile(P, O_WRONLY | O_CREAT | O_TRUNC);
}

CyShellFileSystemOutputStream::~CyShellFileSystemOutputStream() { CloseQuietly(_File); }

void CyShellFileSystemOutputStream::Write(const void* P, Int64 Count) {
  if (_File < 0) RaisePosixError(EBADF);
  if (!WriteAll(_File, P, Count)) throw QuillException(u"CyShellFileSystemOutputStream.Write");
}

void CyShellFileSystemOutputStream::Finish() {
  if (_File < 0) return;
  int F = _File;
  _File = -1;
  if (::fsync(F) != 0 && errno != EINVAL) {
    int E = errno;
    ::close(F);
    RaisePosixError(E);
  }
  if (::close(F) != 0) RaisePosixError(errno);
}

void RegisterLocalFileSystems() {
  Ref<IyFileSystems> Registry = FileSystems();
  Registry->setFileSystems(CyURLSyntax::PROTOCOL_FILE(), New<CyShellFileSystem>());
  Registry->setFileSystems(CyURLSyntax::PROTOCOL_FILE_NETWORK(), New<CyShellFileSystem>());
  Registry->setFileSystems(CyURLSyntax::PROTOCOL_SHELL(), New<CyShellFileSystem>());
}

void UnregisterLocalFileSystems() {
  Ref<IyFileSystems> Registry = FileSystems();
  Registry->setFileSystems(CyURLSyntax::PROTOCOL_FILE(), nullptr);
  Registry->setFileSystems(CyURLSyntax::PROTOCOL_FILE_NETWORK(), nullptr);
  Registry->setFileSystems(CyURLSyntax::PROTOCOL_SHELL(), nullptr);
}
