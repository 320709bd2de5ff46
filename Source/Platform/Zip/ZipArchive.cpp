/*
 * Keeps an editable list of entries over a libzip archive that is opened read-only. Opening fills
 * the list once; later edits change only the list, where an item either points at its entry in the
 * opened archive or carries its own data. Reading, opening a reader and saving choose between the
 * two by the Replaced flag, so the opened archive has to live as long as an item or a reader may
 * draw on it. Indexes are positions in the list, and a removal shifts those after it.
 */
#include "Platform/Zip/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
std::string ZipErrorText(int Code) {
  zip_error_t E;
  zip_error_init_with_code(&E, Code);
  std::string S = zip_error_strerror(&E);
  zip_error_fini(&E);
  return S;
}
// The data of an entry replaced in memory, copied when opened.
class TyMemoryEntryReader : public TyZipEntryReader {
 public:
  explicit TyMemoryEntryReader(std::string Data) : _Data(std::move(Data)) {}
  uint64_t Size() const override { return _Data.size(); }
  int64_t Read(void* P, size_t Count, std::string&) override {
    // _Where never passes the size, so the subtraction cannot wrap: with 10 bytes and _Where at 8,
    // asking for 5 gives 2, and the next call gives 0, the end.
    size_t N = std::min(Count, _Data.size() - _Where);
    std::memcpy(P, _Data.data() + _Where, N);
    _Where += N;
    return static_cast<int64_t>(N);
  }
  bool Rewind(std::string&) override {
    _Where = 0;
    return true;
  }

 private:
  std::string _Data;
  size_t _Where = 0;
};

// The data of an entry of the opened archive, inflated as read.
class TyArchiveEntryReader : public TyZipEntryReader {
 public:
  // _Zip is borrowed: the archive must outlive the reader, whose destructor still closes a file
  // opened from it.
  TyArchiveEntryReader(zip_t* Zip, zip_uint64_t Index, uint64_t Size) : _Zip(Zip), _Index(Index), _Size(Size) {}
  ~TyArchiveEntryReader() override {
    if (_File) zip_fclose(_File);
  }
  bool Open(std::string& Error) {
    // Serves both the first opening and Rewind: the stream is closed and opened afresh, so
    // inflating and the checksum start again from the first byte.
    if (_File) zip_fclose(_File);
    _File = zip_fopen_index(_Zip, _Index, 0);
    _Where = 0;
    if (!_File) Error = zip_strerror(_Zip);
    return _File != nullptr;
  }
  uint64_t Size() const override { return _Size; }
  int64_t Read(void* P, size_t Count, std::string& Error) override {
    if (!_File) {
      Error = "The entry is closed.";
      return -1;
    }
    zip_int64_t N = zip_fread(_File, P, Count);
    // A negative N is tested first, since cast to unsigned it would be huge. With 10 bytes stated
    // and 8 read, a further 4 make 12 and are refused, though they already lie in P.
    if (N < 0 || _Where + static_cast<uint64_t>(N) > _Size) {
      Error = N < 0 ? zip_file_strerror(_File) : "The entry holds more data than it states.";
      return -1;
    }
    if (N == 0 && _Where < _Size) {
      Error = "The entry holds less data than it states.";
      return -1;
    }
    _Where += static_cast<uint64_t>(N);
    // At the stated size the stream must end there: the library checks the
    // checksum only at its end, and a reader that stops at the stated size
    // would take a longer entry's first bytes for all of it.
    if (N > 0 && _Where == _Size && !AtEnd(Error)) return -1;
    return N;
  }
  bool Rewind(std::string& Error) override { return Open(Error); }

 private:
  bool AtEnd(std::string& Error) {
    // One byte past the stated size is asked for: 0 means the stream ended and its checksum held,
    // a byte means the entry is longer, and a negative count carries libzip's error.
    char Extra;
    zip_int64_t N = zip_fread(_File, &Extra, 1);
    if (N == 0) return true;
    Error = N < 0 ? zip_file_strerror(_File) : "The entry holds more data than it states.";
    return false;
  }

  zip_t* _Zip;
  zip_uint64_t _Index;
  uint64_t _Size;
  zip_file_t* _File = nullptr;
  uint64_t _Where = 0;
};
}  // namespace

struct TyZipArchive::TyImpl {
  struct TyItem {
    TyZipEntryInfo Info;
    // Does not follow the item's position in the list: after removing the first of three opened
    // entries, the item at position 0 has Source 1.
    int64_t Source = -1;  // index in the opened archive, -1 for a new entry
    bool Replaced = false;
    std::string Data;  // the entry's data once replaced
  };

  zip_t* Zip = nullptr;
  std::string Bytes;  // the opened block; libzip reads it in place
  std::vector<TyItem> Items;

  ~TyImpl() {
    // Runs before the members are destroyed, so Bytes is still there while libzip lets go of it.
    if (Zip) zip_discard(Zip);
  }

  bool Load(std::string& Error) {
    zip_int64_t N = zip_get_num_entries(Zip, 0);
    for (zip_int64_t I = 0; I < N; ++I) {
      zip_stat_t St;
      zip_stat_init(&St);
      if (zip_stat_index(Zip, static_cast<zip_uint64_t>(I), 0, &St) != 0 || !(St.valid & ZIP_STAT_NAME)) {
        Error = zip_strerror(Zip);
        return false;
      }
      TyItem Item;
      Item.Info.Name = St.name;
      Item.Info.Size = (St.valid & ZIP_STAT_SIZE) ? St.size : 0;
      Item.Info.Time = (St.valid & ZIP_STAT_MTIME) ? static_cast<int64_t>(St.mtime) : 0;
      Item.Info.IsFolder = !Item.Info.Name.empty() && Item.Info.Name.back() == '/';
      Item.Source = I;
      Items.push_back(std::move(Item));
    }
    return true;
  }
};

TyZipArchive::TyZipArchive(std::unique_ptr<TyImpl> Impl) : _Impl(std::move(Impl)) {}
TyZipArchive::~TyZipArchive() = default;

std::unique_ptr<TyZipArchive> TyZipArchive::OpenFile(const std::string& Path, std::string& Error) {
  auto Impl = std::make_unique<TyImpl>();
  int Code = 0;
  Impl->Zip = zip_open(Path.c_str(), ZIP_RDONLY, &Code);
  if (!Impl->Zip) {
    Error = ZipErrorText(Code);
    return nullptr;
  }
  if (!Impl->Load(Error)) return nullptr;
  return std::unique_ptr<TyZipArchive>(new TyZipArchive(std::move(Impl)));
}

std::unique_ptr<TyZipArchive> TyZipArchive::OpenMemory(std::string Bytes, std::string& Error) {
  auto Impl = std::make_unique<TyImpl>();
  // Moved into its final place before libzip is given the address: a short string keeps its bytes
  // inside the object itself, so moving it afterwards would leave the source pointing at the old
  // place.
  Impl->Bytes = std::move(Bytes);
  zip_error_t E;
  zip_error_init(&E);
  zip_source_t* Src = zip_source_buffer_create(Impl->Bytes.data(), Impl->Bytes.size(), 0, &E);
  if (Src) {
    Impl->Zip = zip_open_from_source(Src, ZIP_RDONLY, &E);
    // A successful open takes over the source; after a failed one it is still ours to free.
    if (!Impl->Zip) zip_source_free(Src);
  }
  if (!Impl->Zip) {
    Error = zip_error_strerror(&E);
    zip_error_fini(&E);
    return nullptr;
  }
  zip_error_fini(&E);
  if (!Impl->Load(Error)) return nullptr;
  return std::unique_ptr<TyZipArchive>(new TyZipArchive(std::move(Impl)));
}

size_t TyZipArchive::Count() const { return _Impl->Items.size(); }
const TyZipEntryInfo& TyZipArchive::Entry(size_t Index) const { return _Impl->Items.at(Index).Info; }

// The first match wins when names are repeated, since neither Add nor Rename refuses a name that
// is already there. A folder is found only with its closing slash.
int64_t TyZipArchive::Find(const std::string& Name) const {
  for (size_t I = 0; I < _Impl->Items.size(); ++I)
    if (_Impl->Items[I].Info.Name == Name) return static_cast<int64_t>(I);
  return -1;
}

size_t TyZipArchive::Add(const std::string& Name) {
  TyImpl::TyItem Item;
  Item.Info.Name = Name;
  Item.Info.Time = static_cast<int64_t>(std::time(nullptr));
  Item.Info.IsFolder = !Name.empty() && Name.back() == '/';
  // A new entry has no Source, so it must count as replaced: the reading paths then take the empty
  // Data instead of asking libzip for index -1.
  Item.Replaced = true;
  _Impl->Items.push_back(std::move(Item));
  return _Impl->Items.size() - 1;
}

void TyZipArchive::Remove(size_t Index) { _Impl->Items.erase(_Impl->Items.begin() + static_cast<ptrdiff_t>(Index)); }

void TyZipArchive::Rename(size_t Index, const std::string& NewName) {
  TyImpl::TyItem& Item = _Impl->Items.at(Index);
  Item.Info.Name = NewName;
  Item.Info.IsFolder = !NewName.empty() && NewName.back() == '/';
}

bool TyZipArchive::Read(size_t Index, uint64_t MaxSize, std::string& Data, std::string& Error) {
  const TyImpl::TyItem& Item = _Impl->Items.at(Index);
  Data.clear();
  if (Item.Info.Size > MaxSize) {
    Error = "The entry is larger than the limit for entries read into memory.";
    return false;
  }
  if (Item.Replaced) {
    Data = Item.Data;
    return true;
  }
  zip_file_t* F = zip_fopen_index(_Impl->Zip, static_cast<zip_uint64_t>(Item.Source), 0);
  if (!F) {
    Error = zip_strerror(_Impl->Zip);
    return false;
  }
  Data.reserve(static_cast<size_t>(Item.Info.Size));
  char Buffer[65536];
  for (;;) {
    zip_int64_t N = zip_fread(F, Buffer, sizeof Buffer);
    if (N < 0) {
      Error = zip_file_strerror(F);
      zip_fclose(F);
      Data.clear();
      return false;
    }
    if (N == 0) break;
    // The stated size may lie: the bytes actually inflated are bounded too.
    if (Data.size() + static_cast<uint64_t>(N) > MaxSize) {
      Error = "The entry is larger than the limit for entries read into memory.";
      zip_fclose(F);
      Data.clear();
      return false;
    }
    Data.append(Buffer, static_cast<size_t>(N));
  }
  zip_fclose(F);
  // Reaching the end is not enough: an entry that states 100 bytes but inflates to 90 is refused,
  // and Data is left empty as on the other failures.
  if (Data.size() != Item.Info.Size) {
    Error = Data.size() < Item.Info.Size ? "The entry holds less data than it states."
                                         : "The entry holds more data than it states.";
    Data.clear();
    return false;
  }
  return true;
}

std::unique_ptr<TyZipEntryReader> TyZipArchive::OpenEntry(size_t Index, std::string& Error) {
  const TyImpl::TyItem& Item = _Impl->Items.at(Index);
  if (Item.Replaced) return std::make_unique<TyMemoryEntryReader>(Item.Data);
  auto R = std::make_unique<TyArchiveEntryReader>(_Impl->Zip, static_cast<zip_uint64_t>(Item.Source), Item.Info.Size);
  if (!R->Open(Error)) return nullptr;
  return R;
}

void TyZipArchive::Replace(size_t Index, std::string Data) {
  TyImpl::TyItem& Item = _Impl->Items.at(Index);
  Item.Data = std::move(Data);
  Item.Replaced = true;
  Item.Info.Size = Item.Data.size();
  Item.Info.Time = static_cast<int64_t>(std::time(nullptr));
}

void TyZipArchive::Append(size_t Index, const void* P, size_t Count) {
  TyImpl::TyItem& Item = _Impl->Items.at(Index);
  if (!Item.Replaced) {
    std::string Old, Error;
    Read(Index, UINT64_MAX, Old, Error);
    Item.Data = std::move(Old);
    Item.Replaced = true;
  }
  Item.Data.append(static_cast<const char*>(P), Count);
  Item.Info.Size = Item.Data.size();
  Item.Info.Time = static_cast<int64_t>(std::time(nullptr));
}

// Builds the new archive from the list in its order. libzip reads the sources only in zip_close,
// so each Item.Data and the opened archive must stay unchanged until then.
bool TyZipArchive::Save(const std::string& Path, std::string& Error) {
  int Code = 0;
  zip_t* Out = zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Code);
  if (!Out) {
    Error = ZipErrorText(Code);
    return false;
  }
  auto Fail = [&]() {
    Error = zip_strerror(Out);
    zip_discard(Out);
    return false;
  };
  for (const TyImpl::TyItem& Item : _Impl->Items) {
    zip_int64_t Index;
    if (Item.Info.IsFolder) {
      Index = zip_dir_add(Out, Item.Info.Name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* Src = Item.Replaced ? zip_source_buffer(Out, Item.Data.data(), Item.Data.size(), 0)
                                        // Unchanged entries are copied as they are compressed.
                                        : zip_source_zip(Out, _Impl->Zip, static_cast<zip_uint64_t>(Item.Source),
                                                         ZIP_FL_COMPRESSED, 0, -1);
      if (!Src) return Fail();
      // When this succeeds the new archive owns Src; when it fails Src has to be freed here. With
      // the overwrite flag a later file of the same name takes the place of the earlier one
      // instead of failing.
      Index = zip_file_add(Out, Item.Info.Name.c_str(), Src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (Index < 0) {
        zip_source_free(Src);
        return Fail();
      }
    }
    if (Index < 0) return Fail();
    zip_file_set_mtime(Out, static_cast<zip_uint64_t>(Index), static_cast<time_t>(Item.Info.Time), 0);
  }
  // The compressing and writing happen here. zip_close frees Out only on success, which is why
  // Fail may still take the message from it and discard it.
  if (zip_close(Out) != 0) return Fail();
  return true;
}
