/*
 * Serves files and folders inside zip archives by borrowing the archive from a shared cache for
 * the length of each operation. CyZipBorrow holds one borrowing together with the path inside the
 * archive, and Borrowing wraps it around the short operations that create, delete and move. Input
 * streams return the archive as soon as the entry is open, whereas iterators and output streams
 * hold on to it. Whoever must learn of a failed write-back has to call GiveBack or Finish, since
 * plain release swallows the error.
 */
#include "RemoteFS/ZipFileSystem_y.h"

#include "IO/ADS_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "RemoteFS/ChilkatZip_y.h"
#include "System/Exceptions_y.h"

namespace {
// One borrowing of the archive of a zip URL. GiveBack reports a failed
// write-back; the destructor gives back without raising.
class CyZipBorrow : public CyObject {
 public:
  // Fills Zip with the shared archive and Path with the location inside it, which starts with "/".
  explicit CyZipBorrow(const Ref<IyURL>& URL) {
    Ref<IyChilkatZipLocation> Location;
    GetChilkatZipCache()->Open(URL, Zip, Location);
    Path = Location->getFragment()->getAsRelativeURL();
  }
  ~CyZipBorrow() override {
    try {
      GiveBack();
    } catch (...) {
      // The archive stays in the cache with its changes.
    }
  }
  void GiveBack() {
    // Zip is emptied before Close runs, so if Close raises, the destructor does not hand the same
    // archive back a second time. After an explicit GiveBack the destructor still calls Close, but
    // with a null reference.
    Ref<IyChilkatZip> Z = std::move(Zip);
    Zip = nullptr;
    GetChilkatZipCache()->Close(Z);
  }

  Ref<IyChilkatZip> Zip;
  String Path;
};

// On success GiveBack reports a failed write-back to the caller. If Work raises, GiveBack is
// skipped, the destructor returns the archive quietly, and the exception from Work is the one that
// gets out.
template <class F>
void Borrowing(const Ref<IyURL>& URL, F Work) {
  Ref<CyZipBorrow> B = New<CyZipBorrow>(URL);
  Work(B->Zip, B->Path);
  B->GiveBack();
}

class CyZipFileSystemInputStream : public CyObject,
                                   public virtual IyBufferedInputStream,
                                   public virtual IyRewindableInputStream {
 public:
  explicit CyZipFileSystemInputStream(const Ref<IyURL>& URL) {
    Ref<CyZipBorrow> B = New<CyZipBorrow>(URL);
    _Stream = B->Zip->OpenBufferedInputStream(B->Path);
    // The entry's bytes are the stream's own: the archive goes back now.
    B->GiveBack();
    // Both references lead to the same stream, so Rewind also moves the position that Read and
    // getWhere use.
    _Rewindable = QueryOrRaise<IyRewindableInputStream>(_Stream);
  }
  Int64 Read(void* P, Int64 Count) override { return _Stream->Read(P, Count); }
  void Rewind() override { _Rewindable->Rewind(); }
  Int64 Seek(Int64 Where) override { return _Stream->Seek(Where); }
  Int64 getCount() override { return _Stream->getCount(); }
  Int64 getCountToGo() override { return _Stream->getCountToGo(); }
  Int64 getWhere() override { return _Stream->getWhere(); }

 private:
  Ref<IyBufferedInputStream> _Stream;
  Ref<IyRewindableInputStream> _Rewindable;
};

class CyZipFileSystemOutputStream : public CyOutputStream, public virtual IyFinishable {
 public:
  // The archive stays borrowed while the entry is written. Write must not be called after Finish,
  // which lets go of the entry's stream.
  explicit CyZipFileSystemOutputStream(const Ref<IyURL>& URL) : _Borrow(New<CyZipBorrow>(URL)) {
    _Stream = _Borrow->Zip->OpenOutputStream(_Borrow->Path);
  }
  void Write(const void* P, Int64 Count) override { _Stream->Write(P, Count); }
  // Gives the archive back; the last holder writes it to its URL.
  void Finish() override {
    // The entry's stream goes before the archive it writes into. The test below makes a second
    // Finish do nothing, as Zip is null by then.
    _Stream = nullptr;
    if (_Borrow->Zip) _Borrow->GiveBack();
  }

 private:
  // Declared before _Stream, so it is destroyed after it: a release without Finish keeps the same
  // order, stream first and archive second.
  Ref<CyZipBorrow> _Borrow;
  Ref<IyOutputStream> _Stream;
};
}  // namespace

Ref<IyFileSystemIterator> OpenZipIterator(const Ref<IyURL>& URL) {
  Ref<CyZipBorrow> B = New<CyZipBorrow>(URL);
  std::vector<TyRemoteEntry> Entries;
  for (TyChilkatZipItem& Item : B->Zip->OpenIterator(B->Path)) {
    TyRemoteEntry E;
    E.Name = Item.Name;
    E.IsFolder = Item.IsFolder;
    E.Size = Item.Size;
    E.TimeLastWrite = Item.TimeLastWrite;
    E.URL = Item.Location->getURL();
    Entries.push_back(std::move(E));
  }
  // The entries are a finished list by now; B goes along so that the archive stays borrowed for as
  // long as the iterator holds it.
  return New<CyRemoteFileSystemIterator>(std::move(Entries), B);
}

void CyZipFileSystem::CreateFile(const Ref<IyURL>& NewFileURL) {
  Borrowing(NewFileURL, [](const Ref<IyChilkatZip>& Z, const String& P) { Z->CreateFile(P); });
}
void CyZipFileSystem::CreateFolder(const Ref<IyURL>& NewFolderURL) {
  Borrowing(NewFolderURL, [](const Ref<IyChilkatZip>& Z, const String& P) { Z->CreateFolder(P); });
}
void CyZipFileSystem::DeleteFile(const Ref<IyURL>& FileURL, bool) {
  Borrowing(FileURL, [](const Ref<IyChilkatZip>& Z, const String& P) { Z->DeleteFile(P); });
}
void CyZipFileSystem::DeleteFolder(const Ref<IyURL>& FolderURL) {
  Borrowing(FolderURL, [](const Ref<IyChilkatZip>& Z, const String& P) { Z->DeleteFolder(P); });
}
void CyZipFileSystem::MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  // Only the path inside the archive is taken from FileURLTo; its archive part is not compared
  // with the source's. Working it out before the borrowing means that a target URL without an
  // archive raises before the source archive is touched.
  String To = New<CyChilkatZipLocation>(FileURLTo)->getFragment()->getAsRelativeURL();
  Borrowing(FileURLFrom, [&](const Ref<IyChilkatZip>& Z, const String& P) { Z->MoveFile(P, To); });
}
void CyZipFileSystem::MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) {
  String To = New<CyChilkatZipLocation>(FolderURLTo)->getFragment()->getAsRelativeURL();
  Borrowing(FolderURLFrom, [&](const Ref<IyChilkatZip>& Z, const String& P) { Z->MoveFolder(P, To); });
}

Ref<IyFileSystemID> CyZipFileSystem::URLToID(const Ref<IyURL>& URL) {
  return New<CyURLFileSystemID>(URL, &OpenZipIterator);
}

Ref<IyBufferedInputStream> CyZipFileSystem::OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&,
                                                                    String&) {
  return New<CyZipFileSystemInputStream>(URL);
}
Ref<IyInputStream> CyZipFileSystem::OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&, String&) {
  return New<CyZipFileSystemInputStream>(URL);
}
Ref<IyRewindableInputStream> CyZipFileSystem::OpenRewindableInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&,
                                                                        String&) {
  return New<CyZipFileSystemInputStream>(URL);
}

Ref<IyOutputStream> CyZipFileSystem::OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&) {
  Ref<IyURL> Folder =
      New<CyURL>(URL->getParts({urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr, urlFolders}));
  if (!FolderExists(Folder))
    throw QuillException(u"%s\r\n\r\nCannot open the file.", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)});
  return New<CyZipFileSystemOutputStream>(URL);
}

void RegisterZipFileSystems() {
  // Each prefix gets an instance of its own.
  for (const String& P :
       {CyURLSyntax::PROTOCOL_ZIP_FILE(), CyURLSyntax::PROTOCOL_ZIP_FILE_NETWORK(), CyURLSyntax::PROTOCOL_ZIP_FTPS(),
        CyURLSyntax::PROTOCOL_ZIP_HTTP(), CyURLSyntax::PROTOCOL_ZIP_HTTPS(), CyURLSyntax::PROTOCOL_ZIP_SFTP()})
    FileSystems()->setFileSystems(P, New<CyZipFileSystem>());
}
