#include "TextBuffer/AtomicFileSaver_y.h"

#include <cstring>

#include "IO/FileSystem_y.h"
#include "IO/FileSystemShell_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Format_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"

// --- CyBufferingOutputStream ---------------------------------------------------

CyBufferingOutputStream::CyBufferingOutputStream(Ref<IyOutputStream> OutputStream)
    : _Data(static_cast<size_t>(DataSize)), _OutputStream(std::move(OutputStream)) {}

void CyBufferingOutputStream::Write(const void* P, Int64 Count) {
  if (Count <= 0) return;
  const uint8_t* B = static_cast<const uint8_t*>(P);
  if (Count < DataSize - _DataCount) {
    std::memcpy(_Data.data() + _DataCount, B, static_cast<size_t>(Count));
    _DataCount += Count;
    return;
  }
  // A large write goes to the target as it stands, after what is held:
  // no copy into the buffer.
  if (Count >= DataSize / 4) {
    if (_DataCount) {
      const Int64 N = _DataCount;
      _DataCount = 0;
      _OutputStream->Write(_Data.data(), N);
    }
    _OutputStream->Write(B, Count);
    return;
  }
  const Int64 Fill = DataSize - _DataCount;
  std::memcpy(_Data.data() + _DataCount, B, static_cast<size_t>(Fill));
  B += Fill;
  Count -= Fill;
  _DataCount = 0;
  _OutputStream->Write(_Data.data(), DataSize);
  while (Count > DataSize) {
    _OutputStream->Write(B, DataSize);
    B += DataSize;
    Count -= DataSize;
  }
  std::memcpy(_Data.data(), B, static_cast<size_t>(Count));
  _DataCount = Count;
}

void CyBufferingOutputStream::Finish() {
  const Int64 N = _DataCount;
  _DataCount = 0;
  _OutputStream->Write(_Data.data(), N);
  FinishIfFinishable(_OutputStream);
}

// --- The saver -----------------------------------------------------------------

namespace {

Ref<IyFileSystem> FileSystemOf(const Ref<IyURL>& URL) { return FileSystems()->getFileSystems(URL->getProtocol()); }

Ref<IyURL> URLOfPath(const std::string& Path) { return New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharLenient(Path))); }

}  // namespace

Ref<IyURL> BackupURLOf(const Ref<IyURL>& URL, const SYSTEMTIME& Now) {
  const String Ext = URL->getParts({urlFileExt});
  const String Stamp = FormatText(u"%d-%d-%d.%d-%d-%d-%d",
                                  {Integer(Now.wYear), Integer(Now.wMonth), Integer(Now.wDay), Integer(Now.wHour),
                                   Integer(Now.wMinute), Integer(Now.wSecond), Integer(Now.wMilliseconds)});
  return URL->Replace(urlFileExt, Ext + u".BACKUP." + Stamp + Ext);
}

CyAtomicFileSaver__OBSOLETE__OutputStream::CyAtomicFileSaver__OBSOLETE__OutputStream(const Ref<IyURL>& URL,
                                                                                     const Ref<IyADSStore>& ADSStore)
    : _ActualURL(URL) {
  const Ref<IyFileSystem> FileSystem = FileSystemOf(URL);
  if (dynamic_cast<CyShellFileSystem*>(FileSystem.get())) {
    OpenLocal(URL, ADSStore);
    return;
  }
  MakeBackup(FileSystem);
  try {
    _OutputStream = New<CyBufferingOutputStream>(FileSystem->OpenOutputStream(URL, ADSStore));
  } catch (...) {
    // Nothing was written: the file stays as it is.
    DeleteBackup();
    _Finished = true;
    throw;
  }
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::OpenLocal(const Ref<IyURL>& URL, const Ref<IyADSStore>& ADSStore) {
  const TyLocalSaveTarget Target =
      InspectLocalSaveTarget(CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(URL->getToStr())));
  _ActualURL = URLOfPath(Target.Path);
  _ADSStore = ADSStore;
  if (!Target.InPlace) _Replacement = OpenLocalReplacement(Target);
  // A new file in a folder that takes none: the stream raises the reason.
  if (!_Replacement && !Target.Exists) _Replacement = New<CyAtomicOutputStream18>(UTF8ToCharLenient(Target.Path));
  if (_Replacement) {
    _OutputStream = New<CyBufferingOutputStream>(Ref<IyOutputStream>(_Replacement));
    return;
  }
  MakePrivateBackup();
  try {
    _InPlace = New<CyInPlaceFileStream>(Target.Path);
  } catch (...) {
    DeleteBackup();
    _Finished = true;
    throw;
  }
  _OutputStream = New<CyBufferingOutputStream>(Ref<IyOutputStream>(_InPlace));
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::MakeBackup(const Ref<IyFileSystem>& FileSystem) {
  _BackupURL = BackupURLOf(_ActualURL, LocalDateTimeNow()->getAsSystemTime());
  try {
    FileSystem->CopyFile(_ActualURL, _BackupURL);
  } catch (const QuillFileNotFoundException&) {
    _BackupURL = nullptr;
  } catch (const std::exception&) {
    throw QuillException(u"Cannot create backup:\r\n%s", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(_BackupURL)});
  }
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::MakePrivateBackup() {
  // Named as a backup beside the file would be, in the user's own folder.
  const Ref<IyURL> Named = BackupURLOf(_ActualURL, LocalDateTimeNow()->getAsSystemTime());
  const std::string Name = CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(Named->getToStr()));
  const std::string Path = CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(_ActualURL->getToStr()));
  String Folder;
  try {
    Folder = UserTemporaryPath(true);
    _BackupURL = URLOfPath(::MakePrivateBackup(Path, CharToUTF8Lenient(Folder), Name.substr(Name.rfind('/') + 1)));
  } catch (const std::exception& E) {
    throw QuillException(
        u"Cannot create backup:\r\n%s\r\n\r\n%s",
        {Folder.empty() ? CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Named) : Folder, ExceptionMessageW(E)});
  }
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::DeleteBackup() noexcept {
  if (!_BackupURL) return;
  try {
    FileSystemOf(_ActualURL)->DeleteFile(_BackupURL, true);
  } catch (...) {
    // The backup stays.
  }
}

CyAtomicFileSaver__OBSOLETE__OutputStream::~CyAtomicFileSaver__OBSOLETE__OutputStream() {
  if (!_Finished) Rollback();
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::Write(const void* P, Int64 Count) {
  constexpr Integer AssertNotFinished = 1;
  yAssert(!_Finished, u"Source\\Text\\AtomicFileSaver_y", AssertNotFinished);
  try {
    _OutputStream->Write(P, Count);
  } catch (...) {
    _Success = false;
    throw;
  }
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::Finish() {
  if (_Finished) return;
  try {
    if (!_Success) throw QuillException(u"The file could not be written.");
    FinishIfFinishable(_OutputStream);
    _OutputStream = nullptr;
    // The named streams go with the new text: onto the replacement before
    // it is renamed, onto the rewritten file after its text.
    if (_Replacement) {
      if (_ADSStore) _ADSStore->Write(URLOfPath(CharToUTF8Lenient(_Replacement->TempPath())));
      _Replacement->Commit();
    } else if (_InPlace && _ADSStore) {
      _ADSStore->Write(_ActualURL);
    }
  } catch (const std::exception& E) {
    _Success = false;
    Rollback();
    _Finished = true;
    throw QuillException(ExceptionMessageW(E));
  }
  _Finished = true;
  DeleteBackup();
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::Rollback() noexcept {
  try {
    // Close the file before it is replaced.
    _OutputStream = nullptr;
    if (_Replacement) {
      // The temporary file goes with the stream; the file was never touched.
      _Replacement = nullptr;
      return;
    }
    if (_InPlace) {
      const bool Restored =
          !_InPlace->getTouched() ||
          (_BackupURL && _InPlace->Restore(CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(_BackupURL->getToStr()))));
      _InPlace = nullptr;
      if (Restored) DeleteBackup();
      else WarnBackupKept();
      return;
    }
    const Ref<IyFileSystem> FileSystem = FileSystemOf(_ActualURL);
    if (!_BackupURL) {
      try {
        FileSystem->DeleteFile(_ActualURL, true);
      } catch (...) {
        // A file that cannot go stays as written; nothing more to undo.
      }
      return;
    }
    try {
      FileSystem->DeleteFile(_ActualURL, true);
    } catch (...) {
      // The backup is moved or copied over it next.
    }
    try {
      FileSystem->MoveFile(_BackupURL, _ActualURL);
      return;
    } catch (...) {
      // A file system that cannot move the backup back may still copy it.
    }
    try {
      FileSystem->CopyFile(_BackupURL, _ActualURL);
      DeleteBackup();
      return;
    } catch (...) {
      // Nor copied: the backup stays, and the warning names it.
    }
    WarnBackupKept();
  } catch (...) {
    // A rollback never raises: whatever it could not undo stays as it is.
  }
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::WarnBackupKept() noexcept {
  try {
    UserInterfaceHost().MessageBoxOK(
        FormatText(u"%s\r\n\r\nThe file could not be written and is probably corrupt.\r\n\r\nA backup was made:\r\n%s",
                   {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(_ActualURL),
                    _BackupURL ? CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(_BackupURL) : String()}),
        TyMessageBoxKind::Warning);
  } catch (...) {
    // No way to warn: the backup stays where it is all the same.
  }
}

Ref<IyOutputStream> CyAtomicFileSaver__OBSOLETE__::OpenOutputStream(const Ref<IyURL>& URL,
                                                                    const Ref<IyADSStore>& ADSStore) {
  return New<CyAtomicFileSaver__OBSOLETE__OutputStream>(URL, ADSStore);
}

Ref<IyOutputStream> CyAtomicFileSaver__OBSOLETE__::OpenOutputStream(const Ref<IyURL>& URL) {
  return OpenOutputStream(URL, New<CyADSStore>());
}

Ref<IyAtomicFileSaver__OBSOLETE__> AtomicFileSaver() {
  static const Ref<IyAtomicFileSaver__OBSOLETE__> Saver = New<CyAtomicFileSaver__OBSOLETE__>();
  return Saver;
}
