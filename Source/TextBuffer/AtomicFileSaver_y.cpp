#include "TextBuffer/AtomicFileSaver_y.h"

#include <cstring>

#include "IO/FileSystem_y.h"
#include "IO/URLGUI_y.h"
#include "System/Format_y.h"
#include "System/UserInterfaceHost_y.h"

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
  _BackupURL = BackupURLOf(URL, LocalDateTimeNow()->getAsSystemTime());
  try {
    FileSystem->CopyFile(URL, _BackupURL);
  } catch (const QuillFileNotFoundException&) {
    _BackupURL = nullptr;
  } catch (const std::exception&) {
    throw QuillException(u"Cannot create backup:\r\n%s", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(_BackupURL)});
  }
  try {
    _OutputStream = New<CyBufferingOutputStream>(FileSystem->OpenOutputStream(URL, ADSStore));
  } catch (...) {
    _Success = false;
    Rollback();
    _Finished = true;
    throw;
  }
}

CyAtomicFileSaver__OBSOLETE__OutputStream::~CyAtomicFileSaver__OBSOLETE__OutputStream() {
  if (!_Finished) Rollback();
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::Write(const void* P, Int64 Count) {
  yAssert(!_Finished, u"Source\\Text\\AtomicFileSaver_y", 1);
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
  } catch (const std::exception& E) {
    _Success = false;
    Rollback();
    _Finished = true;
    throw QuillException(ExceptionMessageW(E));
  }
  _Finished = true;
  if (_BackupURL) {
    try {
      FileSystemOf(_ActualURL)->DeleteFile(_BackupURL, true);
    } catch (...) {
      // The backup stays; the save itself succeeded.
    }
  }
}

void CyAtomicFileSaver__OBSOLETE__OutputStream::Rollback() noexcept {
  try {
    // Close the file before it is replaced.
    _OutputStream = nullptr;
    const Ref<IyFileSystem> FileSystem = FileSystemOf(_ActualURL);
    if (!_BackupURL) {
      try {
        FileSystem->DeleteFile(_ActualURL, true);
      } catch (...) {
      }
      return;
    }
    try {
      FileSystem->DeleteFile(_ActualURL, true);
    } catch (...) {
    }
    try {
      FileSystem->MoveFile(_BackupURL, _ActualURL);
      return;
    } catch (...) {
    }
    // A file system that cannot move the backup back may still copy it.
    try {
      FileSystem->CopyFile(_BackupURL, _ActualURL);
      try {
        FileSystem->DeleteFile(_BackupURL, true);
      } catch (...) {
      }
      return;
    } catch (...) {
    }
    UserInterfaceHost().MessageBoxOK(
        FormatText(u"%s\r\n\r\nThe file could not be written and is probably corrupt.\r\n\r\nA backup was made:\r\n%s",
                   {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(_ActualURL),
                    CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(_BackupURL)}),
        TyMessageBoxKind::Warning);
  } catch (...) {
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
