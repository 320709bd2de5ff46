/*
 * Routes file operations to the file system registered for a URL's protocol, and holds default
 * behaviour that file systems inherit. An operation with a window checks its input, finds the file
 * system by protocol, lets it do the work and then notifies the affected folders; failures carry
 * the operation's text with the caught exception as cause. Stream openers also report to the
 * tracer, and an opened output stream notifies its folder when released. Saving builds on these
 * calls and keeps a backup where atomic saves are reported. The protocol table is shared under a
 * lock, and a generation number counts its changes.
 */
#include "IO/FileSystem_y.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "IO/ADS_y.h"
#include "IO/FileSystemImages_y.h"
#include "IO/FileSystemNotifier_y.h"
#include "IO/FileSystemTracer30_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFUser_y.h"
#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "System/String_y.h"
#include "System/Wait_y.h"
#include "Text/UTF_y.h"
#include "Text/UTFUnknown_y.h"

namespace {
// Counts changes of the protocol table, so a holder of an earlier lookup can tell that it may be
// stale. It starts at 1 and wraps after 2^32 changes.
std::atomic<uint32_t> Generation{1};

String Display(const Ref<IyURL>& URL) { return CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL); }

void RequireFile(const Ref<IyURL>& URL) {
  if (!URL->getIsFile()) throw QuillException(u"No file syntax \"%s\".", {Display(URL)});
}

void RequireFolder(const Ref<IyURL>& URL) {
  if (!URL->getIsFolder()) throw QuillException(u"No folder syntax \"%s\".", {Display(URL)});
}

Ref<IyURL> ParentOf(const Ref<IyURL>& URL) { return URL->getHost()->Add(URL->getNodes()->getAllButLast()); }

void Notify(const Ref<IyURL>& Folder, NativeUInt Wnd) { GetFileSystemNotifier()->Send(Folder, Wnd); }

// Runs Body; any exception leaves as a QuillException with the operation's
// text and the caught one as cause.
template <class F>
void Wrapped(StringView Format, TyFormatArgs Args, F&& Body) {
  // The caller builds the arguments before this try, so a failure in Display leaves unwrapped. The
  // type of the caught exception survives only in the cause; an operation whose callers must tell
  // a missing file apart, such as CopyFile, has handlers of its own instead.
  try {
    Body();
  } catch (const std::exception& E) {
    throw QuillException(Format, Args, E);
  }
}

// The new URL of a typed name in the folder P.
Ref<IyURL> ChildURL(const Ref<IyURL>& P, StringView Name, bool Folder) {
  String Part = CyUTFUserPart::__INPUT__(GetURLEncodingByProtocol(P->getToStr()), Name);
  if (Folder) Part += u'/';
  return P->getHost()->Add(P->getNodes()->Add(Ref<IyURLNode>(New<CyURLNode>(Part))));
}

// Raises at the first rule the name breaks. Spaces are refused only at the two ends, so "a b"
// passes this part while " a" and "a " do not.
void ValidateName(const Ref<IyFileSystem>& FS, StringView Name, bool Folder) {
  const char16_t* What = Folder ? u"folder" : u"file";
  // Must come first: front() and back() below are undefined on an empty name.
  if (Name.empty()) throw QuillException(u"A %s name cannot be empty (\"\").", {What});
  if (Name.front() == u' ') throw QuillException(u"A %s name cannot begin with a space (\" \").", {What});
  if (Name.back() == u' ') throw QuillException(u"A %s name cannot end with a space (\" \").", {What});
  // The file system decides which characters it takes, with separate rules for files and folders.
  // The name is examined one UTF-16 unit at a time, so a character outside the basic plane is
  // asked about as two surrogates.
  for (Char C : Name)
    if (!(Folder ? FS->IsValidFolderCharacter(C) : FS->IsValidFileNameExtCharacter(C)))
      throw QuillException(u"A %s name cannot contain character \"%s\".", {What, String(1, C)});
}
}  // namespace

// ---------------------------------------------------------------------------
// Registration and lookup.

Ref<IyFileSystem> CyFileSystems::FindFileSystems(StringView Protocol) {
  // The reference is copied while the lock is held, so the file system found stays alive for the
  // caller even if another thread removes or replaces its registration right afterwards.
  std::lock_guard<std::mutex> G(_Lock);
  auto It = _FileSystems_NOT_TS.find(Protocol);
  return It == _FileSystems_NOT_TS.end() ? nullptr : It->second;
}

// The raising form of the lookup: callers get a usable file system or an exception with the code
// INET_E_UNKNOWN_PROTOCOL, never null.
Ref<IyFileSystem> CyFileSystems::getFileSystems(StringView Protocol) {
  Ref<IyFileSystem> FS = FindFileSystems(Protocol);
  if (!FS) throw QuillException(INET_E_UNKNOWN_PROTOCOL, u"Protocol \"%s\" is not supported.", {Protocol});
  return FS;
}

void CyFileSystems::setFileSystems(StringView Protocol, const Ref<IyFileSystem>& FileSystem) {
  {
    std::lock_guard<std::mutex> G(_Lock);
    // Nil removes the protocol, so it is no longer listed as supported.
    if (FileSystem) _FileSystems_NOT_TS.insert_or_assign(String(Protocol), FileSystem);
    else _FileSystems_NOT_TS.erase(String(Protocol));
  }
  // Raised after the table has changed: whoever reads the new number also finds the new table. A
  // reader between the two steps may pair the new table with the old number, which costs it only
  // one more lookup. The number also rises when the call leaves the table as it was, for instance
  // by removing an absent protocol.
  Generation.fetch_add(1, std::memory_order_acq_rel);
}

bool CyFileSystems::getIsSupportedProtocol(StringView Protocol) { return FindFileSystems(Protocol) != nullptr; }

TyArrayOfString CyFileSystems::getSupportedProtocols() {
  // The names are copied under the lock, so the result is a snapshot that later registrations do
  // not touch.
  std::lock_guard<std::mutex> G(_Lock);
  TyArrayOfString R;
  R.reserve(_FileSystems_NOT_TS.size());
  for (const auto& [Key, Value] : _FileSystems_NOT_TS) R.push_back(Key);
  return R;
}

Ref<IyFileSystem> CyFileSystems::FileSystemOf(const Ref<IyURL>& URL) {
  // The protocol is the text's start: no need to split the whole URL, nor
  // to copy it when the object holds it.
  if (const auto* U = dynamic_cast<const CyURL*>(URL.get()))
    return getFileSystems(CyURLSyntax::ProtocolViewOf(U->Text()));
  return getFileSystems(CyURLSyntax::ProtocolOf(URL->getToStr()));
}

// ---------------------------------------------------------------------------
// Operations with a window.

void CyFileSystems::CreateFile(const Ref<IyFileSystemID>& ParentFolderID, StringView NewFileName, NativeUInt Wnd) {
  // The steps shared by the operations with a window: check the input, let the file system work,
  // then notify. Because the notification comes last, an operation that raises sends none. The
  // error text shows the name as typed, since the new URL does not exist until the name has passed
  // the check.
  Wrapped(u"%s\r\n\r\nCannot create the file.", {NewFileName}, [&] {
    Ref<IyURL> P = ParentFolderID->getURL();
    RequireFolder(P);
    ValidateFileNameExt(P, NewFileName);
    // Built after the checks and kept to the end of the body, so it spans both the work and the
    // notification.
    CyWaitGuard Wait(true);
    FileSystemOf(P)->CreateFile(ChildURL(P, NewFileName, false));
    Notify(P, Wnd);
  });
}

void CyFileSystems::CreateFolder(const Ref<IyFileSystemID>& ParentFolderID, StringView NewFolderName, NativeUInt Wnd) {
  Wrapped(u"%s\r\n\r\nCannot create the folder.", {NewFolderName}, [&] {
    Ref<IyURL> P = ParentFolderID->getURL();
    RequireFolder(P);
    ValidateFolderName(P, NewFolderName);
    CyWaitGuard Wait(true);
    FileSystemOf(P)->CreateFolder(ChildURL(P, NewFolderName, true));
    Notify(P, Wnd);
  });
}

void CyFileSystems::DeleteFile(const Ref<IyURL>& FileURL, bool DeleteReadOnly, NativeUInt Wnd) {
  Wrapped(u"%s\r\n\r\nCannot delete the file.", {Display(FileURL)}, [&] {
    RequireFile(FileURL);
    CyWaitGuard Wait(true);
    FileSystemOf(FileURL)->DeleteFile(FileURL, DeleteReadOnly);
    Notify(ParentOf(FileURL), Wnd);
  });
}

void CyFileSystems::DeleteFolder(const Ref<IyURL>& FolderURL, NativeUInt Wnd) {
  Wrapped(u"%s\r\n\r\nCannot delete the folder.", {Display(FolderURL)}, [&] {
    RequireFolder(FolderURL);
    // Asked before the test for emptiness, because FolderIsEmpty also answers false when the
    // folder cannot be opened; a missing folder would otherwise be reported as not empty.
    if (!FolderExists(FolderURL)) throw QuillException(u"The folder does not exist.");
    if (!FolderIsEmpty(FolderURL)) throw QuillException(u"Folder is not empty.");
    CyWaitGuard Wait(true);
    FileSystemOf(FolderURL)->DeleteFolder(FolderURL);
    Notify(ParentOf(FolderURL), Wnd);
  });
}

void CyFileSystems::CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo, NativeUInt Wnd) {
  try {
    // Both URLs must lie on one host, because only the file system of the source is asked to do
    // the copy. Between hosts, CopyFileHostToHost pumps the bytes through two streams instead.
    if (!FileURLFrom->getHost()->IsSameAsObject(FileURLTo->getHost()))
      throw QuillException(u"Cannot copy from host \"%s\" to host \"%s\".",
                           {FileURLFrom->getHost()->getToStr(), FileURLTo->getHost()->getToStr()});
    RequireFile(FileURLFrom);
    RequireFile(FileURLTo);
    // Copying a file onto itself counts as done: nothing is opened and no folder is notified.
    if (FileURLFrom->IsSameAsObject(FileURLTo)) return;
    CyWaitGuard Wait(true);
    FileSystemOf(FileURLFrom)->CopyFile(FileURLFrom, FileURLTo);
    Notify(ParentOf(FileURLFrom), Wnd);
    Notify(ParentOf(FileURLTo), Wnd);
  } catch (const QuillFileNotFoundException& E) {
    throw QuillFileNotFoundException(u"Cannot copy file \"%s\" to \"%s\".", {Display(FileURLFrom), Display(FileURLTo)},
                                     E);
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot copy file \"%s\" to \"%s\".", {Display(FileURLFrom), Display(FileURLTo)}, E);
  }
}

// Copies through this process: the source is opened with the file system of its protocol and the
// target with that of its own, so the two may differ. Files on the same host take the direct way
// of CopyFile.
void CyFileSystems::CopyFileHostToHost(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo, NativeUInt Wnd) {
  if (FileURLFrom->getHost()->IsSameAsObject(FileURLTo->getHost())) {
    CopyFile(FileURLFrom, FileURLTo, 0);
    return;
  }
  try {
    RequireFile(FileURLFrom);
    RequireFile(FileURLTo);
    if (FileURLFrom->IsSameAsObject(FileURLTo)) return;
    CyWaitGuard Wait(true);
    Ref<IyADSStore> Store = New<CyADSStore>();
    String MIME;
    {
      Ref<IyInputStream> In = OpenInputStream(FileURLFrom, Store, MIME);
      Ref<IyOutputStream> Out = OpenOutputStream(FileURLTo, Store);
      AnnounceLengthOf(In, Out);
      New<CyStreamPump>()->Pump(In, Out);
      FinishIfFinishable(Out);
    }
    Notify(ParentOf(FileURLFrom), Wnd);
    Notify(ParentOf(FileURLTo), Wnd);
  } catch (const QuillFileNotFoundException& E) {
    throw QuillFileNotFoundException(u"Cannot copy file \"%s\" to \"%s\".", {Display(FileURLFrom), Display(FileURLTo)},
                                     E);
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot copy file \"%s\" to \"%s\".", {Display(FileURLFrom), Display(FileURLTo)}, E);
  }
}

void CyFileSystems::MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo, NativeUInt Wnd) {
  Wrapped(u"Cannot move file \"%s\" to \"%s\".", {Display(FileURLFrom), Display(FileURLTo)}, [&] {
    if (!FileURLFrom->getHost()->IsSameAsObject(FileURLTo->getHost()))
      throw QuillException(u"Cannot move from host \"%s\" to host \"%s\".",
                           {FileURLFrom->getHost()->getToStr(), FileURLTo->getHost()->getToStr()});
    RequireFile(FileURLFrom);
    RequireFile(FileURLTo);
    // Leaves only the lambda: moving a file onto itself ends without an error, a move or a
    // notification.
    if (FileURLFrom->IsSameAsObject(FileURLTo)) return;
    CyWaitGuard Wait(true);
    FileSystemOf(FileURLFrom)->MoveFile(FileURLFrom, FileURLTo);
    // A move changes two listings, so both parents are notified. For a move within one folder
    // these are the same folder, which is then told twice.
    Notify(ParentOf(FileURLFrom), Wnd);
    Notify(ParentOf(FileURLTo), Wnd);
  });
}

void CyFileSystems::MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo, NativeUInt Wnd) {
  Wrapped(u"Cannot move folder \"%s\" to \"%s\".", {Display(FolderURLFrom), Display(FolderURLTo)}, [&] {
    // As with files, one file system has to do the whole move, so the hosts must match. There is
    // no host-to-host counterpart for moves here.
    if (!FolderURLFrom->getHost()->IsSameAsObject(FolderURLTo->getHost()))
      throw QuillException(u"Cannot move from host \"%s\" to host \"%s\".",
                           {FolderURLFrom->getHost()->getToStr(), FolderURLTo->getHost()->getToStr()});
    RequireFolder(FolderURLFrom);
    RequireFolder(FolderURLTo);
    if (FolderURLFrom->IsSameAsObject(FolderURLTo)) return;
    CyWaitGuard Wait(true);
    FileSystemOf(FolderURLFrom)->MoveFolder(FolderURLFrom, FolderURLTo);
    Notify(ParentOf(FolderURLFrom), Wnd);
    Notify(ParentOf(FolderURLTo), Wnd);
  });
}

void CyFileSystems::RenameFile(const Ref<IyFileSystemID>& ParentFolderID,
                               const Ref<IyFileSystemIDNode>& ChildFileIDNode, StringView NewFileNameExt,
                               bool FileExtMayBeMissing, NativeUInt Wnd) {
  // The parent is checked outside Wrapped, so a parent without folder syntax raises its own
  // message rather than "Cannot rename file.".
  Ref<IyURL> P = ParentFolderID->getURL();
  RequireFolder(P);
  Wrapped(u"Cannot rename file.", {}, [&] {
    ValidateFileNameExt(P, NewFileNameExt);
    CyWaitGuard Wait(true);
    // The IDs are passed on instead of URLs, because the file system may keep something other than
    // a URL in them: the shell's IDs hold item-ID lists.
    FileSystemOf(P)->RenameFile(ParentFolderID, ChildFileIDNode, NewFileNameExt, FileExtMayBeMissing);
    Notify(P, Wnd);
  });
}

void CyFileSystems::RenameFolder(const Ref<IyFileSystemID>& ParentFolderID,
                                 const Ref<IyFileSystemIDNode>& ChildFolderIDNode, StringView NewFolderName,
                                 NativeUInt Wnd) {
  Ref<IyURL> P = ParentFolderID->getURL();
  RequireFolder(P);
  Wrapped(u"Cannot rename folder.", {}, [&] {
    ValidateFolderName(P, NewFolderName);
    CyWaitGuard Wait(true);
    FileSystemOf(P)->RenameFolder(ParentFolderID, ChildFolderIDNode, NewFolderName);
    Notify(P, Wnd);
  });
}

void CyFileSystems::Lock(const Ref<IyURL>& URL, NativeUInt Wnd) {
  Wrapped(u"Cannot lock \"%s\".", {Display(URL)}, [&] {
    CyWaitGuard Wait(true);
    FileSystemOf(URL)->Lock(URL);
    // No form is demanded of the URL, as a file or a folder may be given; in both cases the
    // listing that shows the entry is the parent's.
    Notify(ParentOf(URL), Wnd);
  });
}

void CyFileSystems::Unlock(const Ref<IyURL>& URL, StringView LockToken, NativeUInt Wnd) {
  Wrapped(u"Cannot unlock \"%s\".", {Display(URL)}, [&] {
    CyWaitGuard Wait(true);
    FileSystemOf(URL)->Unlock(URL, LockToken);
    Notify(ParentOf(URL), Wnd);
  });
}

void CyFileSystems::ToggleHiddenFileAttribute(const Ref<IyURL>& FileURL, NativeUInt Wnd) {
  Wrapped(u"Cannot toggle hidden file attribute \"%s\".", {Display(FileURL)}, [&] {
    RequireFile(FileURL);
    CyWaitGuard Wait(true);
    FileSystemOf(FileURL)->ToggleHiddenFileAttribute(FileURL);
    Notify(ParentOf(FileURL), Wnd);
  });
}

void CyFileSystems::ToggleReadOnlyFileAttribute(const Ref<IyURL>& FileURL, NativeUInt Wnd) {
  Wrapped(u"Cannot toggle read-only file attribute \"%s\".", {Display(FileURL)}, [&] {
    RequireFile(FileURL);
    CyWaitGuard Wait(true);
    FileSystemOf(FileURL)->ToggleReadOnlyFileAttribute(FileURL);
    Notify(ParentOf(FileURL), Wnd);
  });
}

// ---------------------------------------------------------------------------
// Operations without a window.

bool CyFileSystems::FileExists(const Ref<IyURL>& FileURL) { return FileSystemOf(FileURL)->FileExists(FileURL); }
bool CyFileSystems::FolderExists(const Ref<IyURL>& FolderURL) {
  return FileSystemOf(FolderURL)->FolderExists(FolderURL);
}
bool CyFileSystems::FolderIsEmpty(const Ref<IyURL>& FolderURL) {
  return FileSystemOf(FolderURL)->FolderIsEmpty(FolderURL);
}

// Replaces each refused character with "-" and keeps the length: where "/" is refused, "a/b"
// becomes "a-b". Emptiness and spaces at the ends are not looked at, so the result can still fail
// ValidateFileNameExt.
String CyFileSystems::MakeValidFileNameExt(const Ref<IyURL>& Folder, StringView FileNameExt) {
  Ref<IyFileSystem> FS = FileSystemOf(Folder);
  String R(FileNameExt);
  try {
    for (Char& C : R)
      if (!FS->IsValidFileNameExtCharacter(C)) C = u'-';
  } catch (const std::exception&) {
    // If the file system raises while being asked, no character is known to be valid, so the whole
    // name is replaced: "a/b" becomes "---".
    R.assign(FileNameExt.size(), u'-');
  }
  return R;
}

void CyFileSystems::ValidateFileNameExt(const Ref<IyURL>& Folder, StringView FileNameExt) {
  ValidateName(FileSystemOf(Folder), FileNameExt, false);
}

void CyFileSystems::ValidateFolderName(const Ref<IyURL>& Folder, StringView FolderName) {
  ValidateName(FileSystemOf(Folder), FolderName, true);
}

void CyFileSystems::GetFileInfo_OUTPUT(const Ref<IyFileSystemID>& FileSystemID, String& DisplayName_OUTPUT,
                                       String& DisplayName_OUTPUT_UNIQUE, Integer& ImageIndex,
                                       Integer& SelectedImageIndex, bool& IsFolder) {
  // The names go to locals first, so the caller's two name strings keep their old values when the
  // lookup raises.
  String Name, Unique;
  GetFileInfo_UTF16LE_UNESCAPED(FileSystemID, Name, Unique, ImageIndex, SelectedImageIndex, IsFolder);
  DisplayName_OUTPUT = DisplayNameToOutput(Name);
  DisplayName_OUTPUT_UNIQUE = DisplayNameToOutput(Unique);
}

void CyFileSystems::GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>& FileSystemID,
                                                  String& DisplayName_UTF16LE_UNESCAPED,
                                                  String& DisplayName_UTF16LE_UNESCAPED_UNIQUE, Integer& ImageIndex,
                                                  Integer& SelectedImageIndex, bool& IsFolder) {
  Ref<IyURL> URL = FileSystemID->getURL();
  // The wording follows the URL's syntax alone; what really lies at that place has not been
  // examined yet.
  Wrapped(URL->getIsFile() ? u"%s\r\n\r\nCannot find the file." : u"%s\r\n\r\nCannot find the folder.", {Display(URL)},
          [&] {
            FileSystemOf(URL)->GetFileInfo_UTF16LE_UNESCAPED(FileSystemID, DisplayName_UTF16LE_UNESCAPED,
                                                             DisplayName_UTF16LE_UNESCAPED_UNIQUE, ImageIndex,
                                                             SelectedImageIndex, IsFolder);
          });
}

// There is no direct question for one file's attributes, so the file is searched for in the
// listing of its folder. The cost grows with the number of entries that come before it.
Ref<IyFileSystemAttributes> CyFileSystems::GetFileAttributes(const Ref<IyURL>& FileURL) {
  RequireFile(FileURL);
  Ref<IyURL> Folder = FileURL->Replace(urlFileName, u"")->Replace(urlFileExt, u"");
  // The name given to the iterator is only a hint. The shell's iterator ignores it and walks the
  // whole folder, hence the comparison of URLs below.
  Ref<IyFileSystemIterator> It = URLToID(Folder)->OpenIterator(FileURL->getParts({urlFileName, urlFileExt}));
  for (;; It->Next()) {
    // Tested before the current entry is touched, so an empty folder ends here at once, as does a
    // walk that passed its last entry.
    if (It->getIsDone()) throw QuillException(u"%s\r\n\r\nCannot find the file.", {Display(FileURL)});
    Ref<IyFileSystemAttributes> A = It->getCurrentAttributes();
    if (A->getURL()->IsSameAsObject(FileURL)) return New<CyFileSystemsAttributes>(A);
  }
}

Ref<IyFileSystemID> CyFileSystems::URLToID(const Ref<IyURL>& URL) {
  // Wrapped returns nothing, so the result leaves the lambda through this variable.
  Ref<IyFileSystemID> R;
  Wrapped(URL->getIsFile() ? u"%s\r\n\r\nCannot find the file." : u"%s\r\n\r\nCannot find the folder.", {Display(URL)},
          [&] { R = FileSystemOf(URL)->URLToID(URL); });
  return R;
}

// ---------------------------------------------------------------------------
// Stream openers.

namespace {
// The common frame of the three input openers. S is the stream interface wanted, and Open finds
// the file system and opens the stream; the lookup therefore runs inside the try below.
template <class S, class F>
Ref<S> OpenInput(const Ref<IyURL>& URL, F&& Open) {
  try {
    // Inside the try, so a folder URL is traced and reported like any other failed open.
    RequireFile(URL);
    Ref<S> R = Open();
    FileSystemTracer30Instance()->OpenInput(URL);
    return R;
  } catch (const std::exception& E) {
    // Whatever went wrong, be it an unknown protocol, a folder URL or a refused access, is traced
    // as not found and leaves as QuillFileNotFoundException; the real reason is in the cause. The
    // display text is built only on this path, so a successful open does not pay for it.
    FileSystemTracer30Instance()->OpenInputFail(URL, reFileNotFound);
    throw QuillFileNotFoundException(u"Cannot open \"%s\".", {Display(URL)}, E);
  }
}
}  // namespace

Ref<IyBufferedInputStream> CyFileSystems::OpenBufferedInputStream(const Ref<IyURL>& URL,
                                                                  const Ref<IyADSStore>& ADSStore, String& MIME) {
  return OpenInput<IyBufferedInputStream>(
      URL, [&] { return FileSystemOf(URL)->OpenBufferedInputStream(URL, ADSStore, MIME); });
}

// For callers that need neither the store nor the MIME type: both are made here and dropped after
// the open.
Ref<IyBufferedInputStream> CyFileSystems::OpenBufferedInputStream(const Ref<IyURL>& URL) {
  String MIME;
  return OpenBufferedInputStream(URL, New<CyADSStore>(), MIME);
}

Ref<IyInputStream> CyFileSystems::OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                                                  String& MIME) {
  return OpenInput<IyInputStream>(URL, [&] { return FileSystemOf(URL)->OpenInputStream(URL, ADSStore, MIME); });
}

Ref<IyInputStream> CyFileSystems::OpenInputStream(const Ref<IyURL>& URL) {
  String MIME;
  return OpenInputStream(URL, New<CyADSStore>(), MIME);
}

Ref<IyRewindableInputStream> CyFileSystems::OpenRewindableInputStream(const Ref<IyURL>& URL,
                                                                      const Ref<IyADSStore>& ADSStore, String& MIME) {
  return OpenInput<IyRewindableInputStream>(
      URL, [&] { return FileSystemOf(URL)->OpenRewindableInputStream(URL, ADSStore, MIME); });
}

Ref<IyRewindableInputStream> CyFileSystems::OpenRewindableInputStream(const Ref<IyURL>& URL) {
  String MIME;
  return OpenRewindableInputStream(URL, New<CyADSStore>(), MIME);
}

Ref<IyOutputStream> CyFileSystems::OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) {
  try {
    RequireFile(URL);
    // The wrapper takes the opened stream together with its URL, so that it can notify the folder
    // once the file is closed. Writers that open a stream here need not notify by themselves.
    Ref<IyOutputStream> R =
        New<CyFileSystemOutputStreamWithNotification>(FileSystemOf(URL)->OpenOutputStream(URL, ADSStore), URL);
    FileSystemTracer30Instance()->OpenOutput(URL);
    return R;
  } catch (const std::exception& E) {
    FileSystemTracer30Instance()->OpenOutputFail(URL, reFileNotFound);
    throw QuillFileNotFoundException(u"Cannot open \"%s\".", {Display(URL)}, E);
  }
}

Ref<IyOutputStream> CyFileSystems::OpenOutputStream(const Ref<IyURL>& URL) {
  return OpenOutputStream(URL, New<CyADSStore>());
}

// Opens the same stream as OpenOutputStream; no buffer is added at this level.
Ref<IyOutputStream> CyFileSystems::OpenBufferingOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) {
  return OpenOutputStream(URL, ADSStore);
}

Ref<IyOutputStream> CyFileSystems::OpenBufferingOutputStream(const Ref<IyURL>& URL) { return OpenOutputStream(URL); }

// False both for a stream without the interface and for one that has it but does not want a length
// at present.
bool TakesLength(const Ref<IyOutputStream>& Out) {
  const Ref<IyLengthAnnounceable> A = Query<IyLengthAnnounceable>(Out);
  return A && A->getTakesLength();
}

// Does nothing when the stream takes no length, so callers may announce without asking first.
void AnnounceLength(const Ref<IyOutputStream>& Out, Int64 Count) {
  const Ref<IyLengthAnnounceable> A = Query<IyLengthAnnounceable>(Out);
  if (A && A->getTakesLength()) A->AnnounceLength(Count);
}

// Announces what is left to read, not the whole size: of 1000 bytes with 200 already read, 800 are
// announced. An input that is not buffered cannot tell its count, and then nothing is announced.
// The output is asked first, so the input is not queried for a number nobody takes.
void AnnounceLengthOf(const Ref<IyInputStream>& In, const Ref<IyOutputStream>& Out) {
  if (!TakesLength(Out)) return;
  if (const Ref<IyBufferedInputStream> B = Query<IyBufferedInputStream>(In)) AnnounceLength(Out, B->getCountToGo());
}

CyFileSystemOutputStreamWithNotification::~CyFileSystemOutputStreamWithNotification() {
  _OutputStream = nullptr;  // closes the file first
  BestEffort([&] {
    Notify(New<CyURL>(_URL->getParts({urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr, urlFolders})), 0);
  });
}

// ---------------------------------------------------------------------------
// Capabilities.

namespace {
// Asks one capability of the URL's file system and turns any failure into false. An unregistered
// protocol thus counts as lacking the capability, and the error appears only when an operation is
// tried.
template <class F>
bool Capability(CyFileSystems& R, const Ref<IyURL>& URL, F&& Ask) {
  try {
    return Ask(R.getFileSystems(URL->getParts({urlProtocol})));
  } catch (...) {
    return false;
  }
}
}  // namespace

bool CyFileSystems::getAtomicSave(const Ref<IyURL>& URL) {
  return Capability(*this, URL, [](const Ref<IyFileSystem>& FS) { return FS->getAtomicSave(); });
}
bool CyFileSystems::getCaseSenstive(const Ref<IyURL>& URL) {
  return Capability(*this, URL, [](const Ref<IyFileSystem>& FS) { return FS->getCaseSenstive(); });
}
bool CyFileSystems::getHiddenFileAttributeSupport(const Ref<IyURL>& URL) {
  return Capability(*this, URL, [](const Ref<IyFileSystem>& FS) { return FS->getHiddenFileAttributeSupport(); });
}
bool CyFileSystems::getLockSupport(const Ref<IyURL>& URL) {
  return Capability(*this, URL, [](const Ref<IyFileSystem>& FS) { return FS->getLockSupport(); });
}
bool CyFileSystems::getReadOnlyFileAttributeSupport(const Ref<IyURL>& URL) {
  return Capability(*this, URL, [](const Ref<IyFileSystem>& FS) { return FS->getReadOnlyFileAttributeSupport(); });
}

Ref<IyFileSystems> FileSystems() {
  // A local static is initialized once even when several threads make the first call together.
  static const Ref<IyFileSystems> Registry = New<CyFileSystems>();
  return Registry;
}

// The acquire pairs with the release in setFileSystems. To cache a lookup, read the number before
// looking up: a change in between then makes the cached entry look old, not current.
uint32_t FileSystemsGeneration() noexcept { return Generation.load(std::memory_order_acquire); }

// ---------------------------------------------------------------------------
// The shared operations of every file system.

void CyFileSystem::CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  // Uses this object's own openers and not the registry's, so nothing is traced or notified here;
  // CyFileSystems::CopyFile notifies both folders afterwards.
  Ref<IyADSStore> Store = New<CyADSStore>();
  String MIME;
  Ref<IyInputStream> In = OpenInputStream(FileURLFrom, Store, MIME);
  Ref<IyOutputStream> Out = OpenOutputStream(FileURLTo, Store);
  AnnounceLengthOf(In, Out);
  New<CyStreamPump>()->Pump(In, Out);
  FinishIfFinishable(Out);
}

namespace {
Ref<IyURL> RenamedURL(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& Child,
                      StringView NewName, bool Folder, Ref<IyURL>& Old) {
  Ref<IyURL> P = QueryOrRaise<IyURL>(ParentFolderID->getData());
  Ref<IyURLNode> Node = QueryOrRaise<IyURLNode>(Child->getData());
  Old = P->getHost()->Add(P->getNodes()->Add(Node));
  String Part = CyUTFUserPart::__INPUT__(GetURLEncodingByProtocol(Old->getToStr()), NewName);
  if (Folder) Part += u'/';
  return Old->getHost()->Add(Old->getNodes()->getAllButLast()->Add(Ref<IyURLNode>(New<CyURLNode>(Part))));
}
}  // namespace

// A rename is a move within the same parent, so what happens when the new name is taken is up to
// MoveFile. The flag for a missing extension has no effect here.
void CyFileSystem::RenameFile(const Ref<IyFileSystemID>& ParentFolderID, const Ref<IyFileSystemIDNode>& ChildFileIDNode,
                              StringView NewFileNameExt, bool) {
  Ref<IyURL> Old;
  Ref<IyURL> New_ = RenamedURL(ParentFolderID, ChildFileIDNode, NewFileNameExt, false, Old);
  MoveFile(Old, New_);
}

void CyFileSystem::RenameFolder(const Ref<IyFileSystemID>& ParentFolderID,
                                const Ref<IyFileSystemIDNode>& ChildFolderIDNode, StringView NewFolderName) {
  Ref<IyURL> Old;
  Ref<IyURL> New_ = RenamedURL(ParentFolderID, ChildFolderIDNode, NewFolderName, true, Old);
  MoveFolder(Old, New_);
}

bool CyFileSystem::FileExists(const Ref<IyURL>& FileURL) {
  try {
    if (!FileURL->getIsFile()) return false;
    Ref<IyADSStore> Store;
    String MIME;
    char B;
    // One byte is read as well, so a file system that touches the file only at the first read is
    // still put to the test. The count is ignored: an empty file gives no byte and yet exists.
    OpenInputStream(FileURL, Store, MIME)->Read(&B, 1);
    return true;
  } catch (...) {
    return false;
  }
}

bool CyFileSystem::FolderExists(const Ref<IyURL>& FolderURL) {
  try {
    // Opening the iterator is the test, as it raises for a folder that cannot be walked. Like
    // FileExists, this answers false for any failure, not just for a missing folder.
    return FolderURL->getIsFolder() && URLToID(FolderURL)->OpenIterator(u"") != nullptr;
  } catch (...) {
    return false;
  }
}

bool CyFileSystem::FolderIsEmpty(const Ref<IyURL>& FolderURL) {
  try {
    // An iterator stands on its first entry once opened, so being done at once means there is
    // none. A failure gives false, which keeps DeleteFolder from treating an unreadable folder as
    // empty.
    return FolderURL->getIsFolder() && URLToID(FolderURL)->OpenIterator(u"")->getIsDone();
  } catch (...) {
    return false;
  }
}

bool CyFileSystem::FileExistsAsFolder(const Ref<IyURL>& FileURL) {
  RequireFile(FileURL);
  return FolderExists(New<CyURL>(FileURL->getToStr() + u"/"));
}

bool CyFileSystem::FolderExistsAsFile(const Ref<IyURL>& FolderURL) {
  RequireFolder(FolderURL);
  String T = FolderURL->getToStr();
  T.pop_back();
  return FileExists(New<CyURL>(T));
}

void CyFileSystem::WaitForFileNonExisting(const Ref<IyURL>&) {}

// Looks every 250 ms until the folder is gone or the time is up. The folder is examined before the
// clock, so a timeout of 0 still gives one look, and the wait can overrun: with 600 ms the looks
// fall near 0, 250, 500 and 750 ms, and only the last one gives up.
bool CyFileSystem::WaitForFolderNonExisting(const Ref<IyURL>& FolderURL, Integer TimeoutMSec) {
  auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMSec);
  for (;;) {
    if (!FolderExists(FolderURL)) return true;
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
}

// An empty name passes here, unlike in IsValidFolder; ValidateName is the one that refuses it.
bool CyFileSystem::IsValidFileNameExt(StringView FileNameExt) {
  for (Char C : FileNameExt)
    if (!IsValidFileNameExtCharacter(C)) return false;
  return true;
}

bool CyFileSystem::IsValidFolder(StringView Folder) {
  if (Folder.empty()) return false;
  for (Char C : Folder)
    if (!IsValidFolderCharacter(C)) return false;
  return true;
}

// Checks each name between two slashes. For "/a/b/" the slashes lie at 0, 2 and 4, so "a" and "b"
// are checked. "//" fails because of its empty name, while "/" has nothing between slashes and
// passes. Text before the first slash or after the last is not looked at.
bool CyFileSystem::IsValidFolders(StringView Folders) {
  size_t First = Folders.find(u'/');
  if (First == StringView::npos) return true;
  size_t Last = Folders.rfind(u'/');
  for (size_t I = First; I < Last;) {
    size_t N = Folders.find(u'/', I + 1);
    if (!IsValidFolder(Folders.substr(I + 1, N - I - 1))) return false;
    I = N;
  }
  return true;
}

void CyFileSystem::GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>& FileSystemID,
                                                 String& DisplayName_UTF16LE_UNESCAPED,
                                                 String& DisplayName_UTF16LE_UNESCAPED_UNIQUE, Integer& ImageIndex,
                                                 Integer& SelectedImageIndex, bool& IsFolder) {
  // Requires an ID whose data is a URL and raises otherwise. Everything is derived from the URL's
  // text, so the file or folder itself is not examined.
  Ref<IyURL> URL = QueryOrRaise<IyURL>(FileSystemID->getData());
  Ref<IyFileSystemImages> Images = FileSystemImagesInstance();
  // A name is unescaped from the encoding of the URL's protocol: the escapes
  // of a UTF-8 URL are bytes of UTF-8, not code units.
  const TyUTFEncoding Encoding = GetURLEncodingByProtocol(URL->getToStr());
  auto Readable = [Encoding](const String& Part) {
    return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(enUTF16LEEncoding, utfUnescaped, Part, Encoding,
                                                                      utfEscaped);
  };
  if (URL->getIsFolder()) {
    String Folders = URL->getParts({urlFolders});
    TyArrayOfString Pieces = yString::Split(Folders, u"/");
    // With no folder name to show, as at the top of a host, the host's name stands in for it.
    DisplayName_UTF16LE_UNESCAPED = Pieces.size() <= 1 ? URL->getParts({urlHostName}) : Readable(Pieces.back());
    ImageIndex = Images->GetFolderImageIndex(false);
    SelectedImageIndex = Images->GetFolderImageIndex(true);
    IsFolder = true;
  } else {
    DisplayName_UTF16LE_UNESCAPED = Readable(URL->getParts({urlFileName, urlFileExt}));
    String Ext = URL->getParts({urlFileExt});
    ImageIndex = Images->GetFileImageIndex(Ext, false);
    SelectedImageIndex = Images->GetFileImageIndex(Ext, true);
    IsFolder = false;
  }
  // Nothing here tells two equal names apart, so the unique name is the same text.
  DisplayName_UTF16LE_UNESCAPED_UNIQUE = DisplayName_UTF16LE_UNESCAPED;
}

// ---------------------------------------------------------------------------
// Saving.

void SaveThroughFileSystem(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore,
                           const std::function<void(const Ref<IyOutputStream>&)>& Write) {
  Ref<IyFileSystems> Registry = FileSystems();
  Ref<IyADSStore> Store = ADSStore ? ADSStore : Ref<IyADSStore>(New<CyADSStore>());
  // Opens, writes and finishes in one go, since a write counts as done only after the finish. The
  // stream is local, so it is released even when Write raises, before the handler below opens the
  // same file again.
  auto WriteOnce = [&] {
    Ref<IyOutputStream> Out = Registry->OpenOutputStream(URL, Store);
    Write(Out);
    FinishIfFinishable(Out);
  };
  // Without atomic saving no backup is made, so a locked or read-only file is refused before the
  // target is opened and its content touched. A file that does not exist yet has no attributes to
  // ask for and is written directly.
  if (!Registry->getAtomicSave(URL)) {
    if (Registry->FileExists(URL)) {
      Ref<IyFileSystemAttributes> A = Registry->GetFileAttributes(URL);
      // The caller's message names the file; these say why it refuses.
      if (A->getIsLocked()) throw QuillException(FileIsLockedMessage);
      if (A->getIsReadOnly()) throw QuillException(SystemErrorMessage(EACCES, true));
    }
    WriteOnce();
    return;
  }
  // The backup lies beside the file, under a name no other save uses.
  String Unique = NewGUIDString().substr(1, 8);
  Ref<IyURL> Backup = URL->Replace(urlFileName, u"." + URL->getParts({urlFileName}) + u"~" + Unique)
                          ->Replace(urlFileExt, URL->getParts({urlFileExt}) + u".backup");
  bool HasBackup = true;
  try {
    // Only a missing file lets the save go on without a backup. Any other failure leaves the
    // function from here, before the target has been opened for writing.
    Registry->CopyFile(URL, Backup, 0);
  } catch (const QuillFileNotFoundException&) {
    HasBackup = false;  // nothing to back up yet
  }
  try {
    WriteOnce();
  } catch (...) {
    if (HasBackup) {
      try {
        // Puts the old content back by writing it over the target, not by moving the backup. The
        // backup is deleted only after the restored file has been finished, so the old content
        // exists in full somewhere at each step.
        Ref<IyInputStream> In = Registry->OpenInputStream(Backup);
        Ref<IyOutputStream> Out = Registry->OpenOutputStream(URL, Store);
        AnnounceLengthOf(In, Out);
        New<CyStreamPump>()->Pump(In, Out);
        FinishIfFinishable(Out);
        // Both streams are released before the deletion, so the backup is no longer open when it
        // is removed.
        Out = nullptr;
        In = nullptr;
        Registry->DeleteFile(Backup, true, 0);
      } catch (...) {
        // The backup stays beside the file: the original is not lost.
      }
    }
    // Passes on the failure of the save itself; one raised while restoring has been dropped above
    // and does not replace it.
    throw;
  }
  // Reached only when the new content has been written and finished. Deletion of read-only files
  // is allowed, so a backup that carries such a mark is removed too.
  if (HasBackup) Registry->DeleteFile(Backup, true, 0);
}
