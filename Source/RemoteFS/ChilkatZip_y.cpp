/*
 * Reads and edits a zip archive addressed by a URL, and lets several users share one loaded
 * archive. The cache loads an archive on its first Open and hands the same object to later ones;
 * edits change that object and set _MustWrite, and the last Close calls Write, which puts the
 * whole archive back. Relative URLs become entry names before every lookup, and folder URLs are
 * expected to end in "/". The archive's recursive lock guards the entries; streams handed out keep
 * the archive alive and take the same lock while they move data.
 */
#include "RemoteFS/ChilkatZip_y.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>

#include "IO/ADS_y.h"
#include "IO/AtomicOutputStream18_y.h"
#include "IO/FileSystem_y.h"
#include "IO/Path_y.h"
#include "IO/TemporaryFile_y.h"
#include "Platform/Zip/ZipArchive.h"
#include "RemoteFS/RemoteFileSystem_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {
constexpr StringView Unit = u"Source\\RemoteFS\\ChilkatZip_y";
constexpr Integer AssertCloseUnknown = 1;

// The largest stated entry size, in bytes, that OpenEntryStream accepts: 8 GiB unless set
// otherwise. It is atomic because it is shared by all archives and no archive's lock covers it.
std::atomic<uint64_t> EntryReadLimit{uint64_t(8) << 30};

// A string shorter than the prefix compares unequal, since substr stops at its end; an empty
// prefix matches everything.
bool StartsWith(StringView S, StringView P) { return S.substr(0, P.size()) == P; }

// A name that does not name a place inside the archive the way a path
// would: absolute, with backslashes or control characters (a line break),
// or with empty, "." or ".." steps. Such entries are kept and written back,
// but not listed.
bool IsHostileName(std::string_view Name) {
  if (Name.empty() || Name.front() == '/' || Name.find('\\') != std::string_view::npos) return true;
  for (unsigned char C : Name)
    if (C < 0x20 || C == 0x7F) return true;
  // One closing slash marks a folder and is no empty step: "a/b/" passes as "a", "b", while "a//"
  // leaves "a/", whose last step is empty.
  std::string_view Body = Name.back() == '/' ? Name.substr(0, Name.size() - 1) : Name;
  size_t Start = 0;
  for (;;) {
    size_t P = Body.find('/', Start);
    std::string_view Step = Body.substr(Start, P == std::string_view::npos ? std::string_view::npos : P - Start);
    if (Step.empty() || Step == "." || Step == "..") return true;
    if (P == std::string_view::npos) return false;
    Start = P + 1;
  }
}

// Gives one piece more than there are slashes, empty ones included: "/docs/" yields "", "docs",
// "". OpenIterator relies on these counts.
std::vector<String> SplitSlash(StringView S) {
  std::vector<String> Pieces;
  size_t Start = 0;
  for (;;) {
    size_t P = S.find(u'/', Start);
    Pieces.emplace_back(S.substr(Start, P == StringView::npos ? StringView::npos : P - Start));
    if (P == StringView::npos) return Pieces;
    Start = P + 1;
  }
}

[[noreturn]] void RaisePathNotFound() { throw QuillFileNotFoundException(ENOENT); }

// Holds the entry's name and not its index, so each write finds the entry afresh whatever was
// added or removed in between.
class CyChilkatZipOutputStream : public CyOutputStream {
 public:
  CyChilkatZipOutputStream(const Ref<CyChilkatZip>& Zip, std::string ZipName)
      : _Zip(Zip), _ZipName(std::move(ZipName)) {}
  void Write(const void* P, Int64 Count) override { _Zip->AppendToEntry(_ZipName, P, Count); }

 private:
  Ref<CyChilkatZip> _Zip;
  std::string _ZipName;
};
}  // namespace

uint64_t ZipEntryReadLimit() { return EntryReadLimit.load(); }
void SetZipEntryReadLimit(uint64_t Bytes) { EntryReadLimit.store(Bytes); }

CyChilkatZip::CyChilkatZip(const Ref<IyURL>& URL) : _BaseURL(URL) {
  // The registry opens the archive first, so a missing or unreadable one
  // reports its own file system's error.
  Ref<IyInputStream> In = FileSystems()->OpenInputStream(URL);
  std::string Error;
  if (URL->getIsLocal()) {
    // Lets go of the probing stream before the archive opens the same file by its path.
    In = nullptr;
    _Zip = TyZipArchive::OpenFile(CharToUTF8Lenient(New<CyLocalURL>(URL)->getAsPath()->getToStr()), Error);
  } else {
    // An archive that is not local is read into memory whole.
    _Zip = TyZipArchive::OpenMemory(ReadWholeStream(In), Error);
  }
  if (!_Zip) throw QuillException(u"The archive is either in unknown format or damaged.");
}

// Does not call Write: changes still pending at this point are not saved.
CyChilkatZip::~CyChilkatZip() = default;

String CyChilkatZip::RelativeURLToZipName(StringView RelativeURL) {
  return New<CyChilkatZipLocationFragment>(RelativeURL, u"")->getAsZipName();
}

// The empty name is answered here because the fragment is told which side to convert by the other
// one being empty.
String CyChilkatZip::ZipNameToRelativeURL(StringView ZipName) {
  return ZipName.empty() ? String(u"/") : New<CyChilkatZipLocationFragment>(u"", ZipName)->getAsRelativeURL();
}

// Builds the complete archive in a temporary file first, so that a failing Save never touches the
// archive at its URL.
void CyChilkatZip::Write() {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  if (!_MustWrite) return;
  Ref<IyTemporaryFile> Temp = New<CyTemporaryFile>();
  std::string Error;
  if (!_Zip->Save(CharToUTF8Lenient(Temp->getPath()->getToStr()), Error))
    throw QuillException(Error.empty() ? String(u"Unspecified ZIP error.") : UTF8ToCharLenient(Error));
  if (_BaseURL->getIsLocal()) {
    // A temporary file beside the archive, renamed over it when complete.
    Ref<IyAtomicOutputStream18> Out = New<CyAtomicOutputStream18>(New<CyLocalURL>(_BaseURL)->getAsPath()->getToStr());
    New<CyStreamPump>()->Pump(Temp->OpenInputStream(), Out);
    Out->Commit();
  } else {
    SaveThroughFileSystem(_BaseURL, nullptr, [&](const Ref<IyOutputStream>& Out) {
      // Opened inside the callback, so that each call of it starts at the first byte.
      const Ref<IyInputStream> In = Temp->OpenInputStream();
      // Must come before the pump: a stream takes its length only ahead of the first write.
      AnnounceLengthOf(In, Out);
      New<CyStreamPump>()->Pump(In, Out);
    });
  }
  // Cleared last, so that an exception from any step above leaves the changes pending for the next
  // Write.
  _MustWrite = false;
}

bool CyChilkatZip::FileExists(StringView RelativeURL) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  int64_t I = _Zip->Find(CharToUTF8Lenient(RelativeURLToZipName(RelativeURL)));
  return I >= 0 && !_Zip->Entry(static_cast<size_t>(I)).IsFolder;
}

// A folder exists as soon as any entry's name begins with its own, so "docs/a.txt" alone makes
// "/docs/" exist without an entry for it. Pass the closing slash: without it, "/doc" would match
// "docs/a.txt" too. In an empty archive the loop would find nothing, hence the separate answer for
// the root.
bool CyChilkatZip::FolderExists(StringView RelativeURL) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  if (_Zip->Count() == 0) return RelativeURL == u"/";
  std::string Name = CharToUTF8Lenient(RelativeURLToZipName(RelativeURL));
  for (size_t I = 0; I < _Zip->Count(); ++I)
    if (_Zip->Entry(I).Name.compare(0, Name.size(), Name) == 0) return true;
  return false;
}

void CyChilkatZip::CreateFile(StringView RelativeURL) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  // The added "/" asks for a folder of the same name. Both checks take _Lock again, which is why
  // it has to be recursive.
  if (FileExists(RelativeURL) || FolderExists(String(RelativeURL) + u"/"))
    throw QuillException(u"The file already exists.");
  _Zip->Add(CharToUTF8Lenient(RelativeURLToZipName(RelativeURL)));
  _MustWrite = true;
}

void CyChilkatZip::CreateFolder(StringView RelativeURL) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  // Cutting the last character, the closing slash, asks for a file of the same name.
  if (FolderExists(RelativeURL) || (!RelativeURL.empty() && FileExists(RelativeURL.substr(0, RelativeURL.size() - 1))))
    throw QuillException(u"The folder already exists.");
  _Zip->Add(CharToUTF8Lenient(RelativeURLToZipName(RelativeURL)));
  _MustWrite = true;
}

// Keeps the folder that held a deleted entry visible: its relative URL up
// to and including the SlashesFromEnd-th "/" from the end gets an entry of
// its own when nothing else names it.
void CyChilkatZip::KeepParentFolder(StringView RelativeURL, size_t SlashesFromEnd) {
  // With "/a/b.txt" and 1, P goes from 8 to 2 and the parent is "/a/". A folder URL needs 2,
  // because its own closing slash counts: "/a/b/" goes 5, 4, 2 and gives "/a/" as well.
  size_t P = RelativeURL.size();
  for (size_t I = 0; I < SlashesFromEnd && P != StringView::npos && P > 0; ++I) P = RelativeURL.rfind(u'/', P - 1);
  if (P == StringView::npos || P == 0) return;  // the root always exists
  StringView Parent = RelativeURL.substr(0, P + 1);
  if (!FolderExists(Parent)) _Zip->Add(CharToUTF8Lenient(RelativeURLToZipName(Parent)));
}

void CyChilkatZip::DeleteFile(StringView RelativeURL) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  if (!FileExists(RelativeURL)) throw QuillException(u"The file does not exist.");
  _Zip->Remove(static_cast<size_t>(_Zip->Find(CharToUTF8Lenient(RelativeURLToZipName(RelativeURL)))));
  _MustWrite = true;
  // Has to follow the removal, or the deleted entry itself would still make the parent appear to
  // exist.
  KeepParentFolder(RelativeURL, 1);
}

void CyChilkatZip::DeleteFolder(StringView RelativeURL) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  if (!FolderExists(RelativeURL)) throw QuillException(u"The folder does not exist.");
  // Only the folder's own entry is removed; a folder that exists just through the names of entries
  // beneath it has none. Entries beneath stay, and while there are any FolderExists still answers
  // true.
  int64_t I = _Zip->Find(CharToUTF8Lenient(RelativeURLToZipName(RelativeURL)));
  if (I >= 0) _Zip->Remove(static_cast<size_t>(I));
  _MustWrite = true;
  KeepParentFolder(RelativeURL, 2);
}

void CyChilkatZip::MoveFile(StringView RelativeURLFrom, StringView RelativeURLTo) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  if (!FileExists(RelativeURLFrom)) throw QuillException(u"The file does not exist.");
  // Moving a file onto its own URL also ends here.
  if (FileExists(RelativeURLTo)) throw QuillException(u"The file already exists.");
  _Zip->Rename(static_cast<size_t>(_Zip->Find(CharToUTF8Lenient(RelativeURLToZipName(RelativeURLFrom)))),
               CharToUTF8Lenient(RelativeURLToZipName(RelativeURLTo)));
  _MustWrite = true;
}

void CyChilkatZip::MoveFolder(StringView RelativeURLFrom, StringView RelativeURLTo) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  if (!FolderExists(RelativeURLFrom)) throw QuillException(u"The folder does not exist.");
  if (FolderExists(RelativeURLTo)) throw QuillException(u"The folder already exists.");
  for (size_t I = 0; I < _Zip->Count(); ++I) {
    String U = ZipNameToRelativeURL(UTF8ToCharLenient(_Zip->Entry(I).Name));
    // The folder's own entry and everything beneath it match. Moving "/a/" to "/b/" turns
    // "/a/x.txt" into "/b/" plus "x.txt". Both URLs need their closing slash, or "/a" would take
    // "/ab" along.
    if (!StartsWith(U, RelativeURLFrom)) continue;
    String NewURL = String(RelativeURLTo) + U.substr(RelativeURLFrom.size());
    _Zip->Rename(I, CharToUTF8Lenient(RelativeURLToZipName(NewURL)));
    // Set with each rename, so that entries already moved are still written if a later one raises.
    _MustWrite = true;
  }
}

std::vector<TyChilkatZipItem> CyChilkatZip::OpenIterator(StringView R) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  std::map<String, TyChilkatZipItem> Items;
  if (_Zip->Count() == 0) {
    if (R != u"/") RaisePathNotFound();
    return {};
  }
  // For R "/docs/" N is 3, so Pieces[2] is the step just below the folder. "/docs/a.txt" has 3
  // pieces and is a file; "/docs/sub/x.txt" has 4 and shows as the folder "sub". R must contain at
  // least one slash, since N - 2 is used as an index.
  size_t N = SplitSlash(R).size();
  for (size_t I = 0; I < _Zip->Count(); ++I) {
    const TyZipEntryInfo& E = _Zip->Entry(I);
    if (IsHostileName(E.Name)) continue;
    // An entry whose name makes no place inside the archive is left out;
    // the others list.
    try {
      String Name = UTF8ToCharLenient(E.Name);
      String U = ZipNameToRelativeURL(Name);
      if (!StartsWith(U, R)) continue;
      std::vector<String> Pieces = SplitSlash(U);
      String Key = Pieces[N - 1];
      // The first entry met for a step decides its item, so a folder named by several entries
      // lists once, with that entry's time.
      if (Items.count(Key)) continue;
      TyChilkatZipItem Item;
      // Entry names lack the URL's leading slash, so the same step sits one place earlier. The
      // shown name is the archive's spelling, not the URL's.
      Item.Name = SplitSlash(Name)[N - 2];
      Item.TimeLastWrite = UnixTimeToUTC(E.Time);
      if (Pieces.size() > N) {
        Item.Location =
            New<CyChilkatZipLocation>(_BaseURL, New<CyChilkatZipLocationFragment>(String(R) + Key + u"/", u""));
        Item.IsFolder = true;
      } else {
        Item.Location = New<CyChilkatZipLocation>(_BaseURL, New<CyChilkatZipLocationFragment>(String(R) + Key, u""));
        Item.Size = static_cast<Int64>(E.Size);
        Item.IsFile = true;
      }
      Items.emplace(Key, std::move(Item));
    } catch (const QuillException&) {
      continue;
    }
  }
  // The root is there even when no entry lists in it.
  if (Items.empty() && R != u"/") RaisePathNotFound();
  // The folder's own entry ends in an empty piece and so has the empty key. It was kept until now
  // so that an existing folder without content lists as empty instead of raising.
  Items.erase(String());
  std::vector<TyChilkatZipItem> Result;
  for (auto& [Key, Item] : Items) Result.push_back(std::move(Item));
  return Result;
}

namespace {
// An entry's data as it inflates. The archive stays alive with the stream;
// reads take the archive's lock.
class CyChilkatZipInputStream : public CyObject,
                                public virtual IyBufferedInputStream,
                                public virtual IyRewindableInputStream {
 public:
  // _Count is read from the member _Reader, the parameter having been moved from; _Reader must
  // therefore stay declared before _Count.
  CyChilkatZipInputStream(const Ref<CyChilkatZip>& Zip, std::unique_ptr<TyZipEntryReader> Reader)
      : _Zip(Zip), _Reader(std::move(Reader)), _Count(static_cast<Int64>(_Reader->Size())) {}
  // The reader is destroyed under the archive's lock. The guard lets go at the end of the body,
  // before _Zip is released, so the lock still exists then.
  ~CyChilkatZipInputStream() override {
    std::lock_guard<std::recursive_mutex> G(_Zip->Lock());
    _Reader.reset();
  }
  Int64 Read(void* P, Int64 Count) override {
    if (Count <= 0) return 0;
    std::lock_guard<std::recursive_mutex> G(_Zip->Lock());
    std::string Error;
    if (_Where >= _Count) {
      // The entry must end where it states (an entry stated empty is
      // otherwise never read): the reader checks its end and checksum.
      char Extra;
      // Any result but 0 is damage: a positive one means data beyond the stated size, a negative
      // one an error.
      if (!_EndChecked && _Reader->Read(&Extra, 1, Error) != 0) Damaged();
      _EndChecked = true;
      return 0;
    }
    int64_t N = _Reader->Read(P, static_cast<size_t>(std::min(Count, _Count - _Where)), Error);
    // Getting nothing before the stated size is reached means the entry is cut short.
    if (N < 0 || (N == 0 && _Where < _Count)) Damaged();
    _Where += N;
    return N;
  }
  void Rewind() override { Seek(0); }
  // Data inflates forwards only, so a step back starts again from the first byte and discards up
  // to the target. From 10 MiB to 6 MiB this rewinds, then reads 6 MiB in pieces of at most 4 MiB.
  // Targets outside the entry are clamped to its ends.
  Int64 Seek(Int64 Where) override {
    Where = std::clamp<Int64>(Where, 0, _Count);
    if (Where < _Where) {
      std::lock_guard<std::recursive_mutex> G(_Zip->Lock());
      std::string Error;
      if (!_Reader->Rewind(Error)) Damaged();
      _Where = 0;
      _EndChecked = false;
    }
    std::string Scratch(4 << 20, '\0');
    while (_Where < Where) Read(Scratch.data(), std::min<Int64>(Where - _Where, static_cast<Int64>(Scratch.size())));
    return _Where;
  }
  Int64 getCount() override { return _Count; }
  Int64 getCountToGo() override { return _Count - _Where; }
  Int64 getWhere() override { return _Where; }

 private:
  [[noreturn]] static void Damaged() { throw QuillException(u"The archive is either in unknown format or damaged."); }
  Ref<CyChilkatZip> _Zip;
  std::unique_ptr<TyZipEntryReader> _Reader;
  Int64 _Count, _Where = 0;
  bool _EndChecked = false;
};
}  // namespace

// Returns the plain object so that both public methods can query it for the interface they need.
Ref<CyObject> CyChilkatZip::OpenEntryStream(StringView RelativeURL) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  if (!RelativeURL.empty() && RelativeURL.back() == u'/') RaisePathNotFound();
  int64_t I = _Zip->Find(CharToUTF8Lenient(RelativeURLToZipName(RelativeURL)));
  if (I < 0 || _Zip->Entry(static_cast<size_t>(I)).IsFolder) RaisePathNotFound();
  // An entry that states more than the bound is refused before a byte
  // inflates; one that inflates beyond what it states is damaged.
  if (_Zip->Entry(static_cast<size_t>(I)).Size > ZipEntryReadLimit())
    throw QuillException(u"The archive entry is too large to be read.");
  std::string Error;
  std::unique_ptr<TyZipEntryReader> Reader = _Zip->OpenEntry(static_cast<size_t>(I), Error);
  if (!Reader) throw QuillException(u"The archive is either in unknown format or damaged.");
  return New<CyChilkatZipInputStream>(Ref<CyChilkatZip>(this), std::move(Reader));
}

Ref<IyBufferedInputStream> CyChilkatZip::OpenBufferedInputStream(StringView RelativeURL) {
  return QueryOrRaise<IyBufferedInputStream>(OpenEntryStream(RelativeURL));
}

Ref<IyRewindableInputStream> CyChilkatZip::OpenRewindableInputStream(StringView RelativeURL) {
  return QueryOrRaise<IyRewindableInputStream>(OpenEntryStream(RelativeURL));
}

Ref<IyOutputStream> CyChilkatZip::OpenOutputStream(StringView RelativeURL) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  if (!RelativeURL.empty() && RelativeURL.back() == u'/') RaisePathNotFound();
  std::string Name = CharToUTF8Lenient(RelativeURLToZipName(RelativeURL));
  int64_t I = _Zip->Find(Name);
  size_t Index = I >= 0 ? static_cast<size_t>(I) : _Zip->Add(Name);
  // Old content is dropped on opening, not at the first write, so a stream opened and never
  // written to leaves an empty entry.
  _Zip->Replace(Index, std::string());
  _MustWrite = true;
  return New<CyChilkatZipOutputStream>(Ref<CyChilkatZip>(this), Name);
}

// Adds the entry again if it was deleted or renamed while the stream was open.
void CyChilkatZip::AppendToEntry(const std::string& ZipName, const void* P, Int64 Count) {
  std::lock_guard<std::recursive_mutex> G(_Lock);
  int64_t I = _Zip->Find(ZipName);
  if (I < 0) I = static_cast<int64_t>(_Zip->Add(ZipName));
  if (Count > 0) _Zip->Append(static_cast<size_t>(I), P, static_cast<size_t>(Count));
  _MustWrite = true;
}

namespace {
// Keeps one archive object per base URL, so that all users see each other's unsaved changes. Every
// Open needs one matching Close.
class CyChilkatZipCache : public CyObject, public virtual IyChilkatZipCache {
 public:
  void Open(const Ref<IyURL>& URL, Ref<IyChilkatZip>& ChilkatZip, Ref<IyChilkatZipLocation>& Location) override {
    Ref<IyChilkatZipLocation> L = New<CyChilkatZipLocation>(URL);
    String Key = L->getBaseURL()->getToStr();
    std::lock_guard<std::mutex> G(_Lock);
    auto It = _Items.find(Key);
    // Loading under the cache's lock keeps two threads from loading the same archive twice. If
    // loading raises, nothing has been inserted and no count has changed.
    if (It == _Items.end()) It = _Items.emplace(Key, TyItem{0, New<CyChilkatZip>(L->getBaseURL())}).first;
    ++It->second.RefCount;
    ChilkatZip = It->second.Zip;
    Location = L;
  }

  void Close(const Ref<IyChilkatZip>& ChilkatZip) override {
    if (!ChilkatZip) return;
    std::lock_guard<std::mutex> G(_Lock);
    auto It = _Items.find(ChilkatZip->getBaseURL()->getToStr());
    yAssert(It != _Items.end() && It->second.Zip == ChilkatZip, Unit, AssertCloseUnknown);
    // After two Opens, the first Close goes from 2 to 1 and returns; the second reaches 0 and
    // writes.
    if (--It->second.RefCount > 0) return;
    // A failed write leaves the archive here, changes and all.
    It->second.Zip->Write();
    _Items.erase(It);
  }

  Integer getCount() override {
    std::lock_guard<std::mutex> G(_Lock);
    return static_cast<Integer>(_Items.size());
  }

 private:
  struct TyItem {
    Integer RefCount;
    Ref<IyChilkatZip> Zip;
  };
  std::mutex _Lock;
  std::map<String, TyItem> _Items;
};
}  // namespace

Ref<IyChilkatZipCache> GetChilkatZipCache() {
  // Created on the first call; the language makes that initialization happen once even with
  // several threads.
  static Ref<IyChilkatZipCache> Cache = New<CyChilkatZipCache>();
  return Cache;
}
