// A zip archive held for editing (libzip behind a library-free header).
//
// The archive is opened from a file or a memory block; the entries' data
// stay in the opened archive and are decompressed only when read. Changes
// (entries added, removed, renamed, data replaced) live in memory until
// Save writes a complete new archive to a path; the opened source is never
// written. Entry names are UTF-8 (names stored in the old code page are
// converted when opened); sizes are 64-bit, so entries over 4 GiB list and
// read correctly. Not safe for two threads at once: the caller serialises.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct TyZipEntryInfo {
  std::string Name;   // UTF-8; a folder entry ends with "/"
  uint64_t Size = 0;  // uncompressed bytes
  int64_t Time = 0;   // last modification, seconds since 1970 (UTC)
  bool IsFolder = false;
};

// Reads one entry's data as it inflates, without holding it whole. Reads
// and rewinds of readers of one archive must not run at the same time.
class TyZipEntryReader {
 public:
  virtual ~TyZipEntryReader() = default;
  virtual uint64_t Size() const = 0;
  // Up to Count bytes; 0 at the end; -1 with Error for damaged data (also
  // more or fewer bytes than the entry states, or a wrong checksum).
  virtual int64_t Read(void* P, size_t Count, std::string& Error) = 0;
  // Back to the first byte; false with Error.
  virtual bool Rewind(std::string& Error) = 0;
};

class TyZipArchive {
 public:
  // Nil with Error set when the bytes are no zip archive.
  static std::unique_ptr<TyZipArchive> OpenFile(const std::string& Path, std::string& Error);
  static std::unique_ptr<TyZipArchive> OpenMemory(std::string Bytes, std::string& Error);
  ~TyZipArchive();
  TyZipArchive(const TyZipArchive&) = delete;
  TyZipArchive& operator=(const TyZipArchive&) = delete;

  size_t Count() const;
  const TyZipEntryInfo& Entry(size_t Index) const;
  // The index of the entry of exactly that name, or -1.
  int64_t Find(const std::string& Name) const;
  // Appends a new empty entry (a folder when Name ends with "/"), dated now.
  size_t Add(const std::string& Name);
  void Remove(size_t Index);
  void Rename(size_t Index, const std::string& NewName);
  // The whole uncompressed data of an entry. False with Error when the
  // entry is larger than MaxSize (its stated size or the bytes actually
  // inflated) or its data is damaged.
  bool Read(size_t Index, uint64_t MaxSize, std::string& Data, std::string& Error);
  // Replaces the entry's data (and dates it now); Append adds to it.
  // A reader of the entry's data as it is now; nil with Error.
  std::unique_ptr<TyZipEntryReader> OpenEntry(size_t Index, std::string& Error);
  void Replace(size_t Index, std::string Data);
  void Append(size_t Index, const void* P, size_t Count);
  // Writes the whole archive, compressed, to Path (created or truncated).
  // False with Error when that fails.
  bool Save(const std::string& Path, std::string& Error);

 private:
  struct TyImpl;
  explicit TyZipArchive(std::unique_ptr<TyImpl> Impl);
  std::unique_ptr<TyImpl> _Impl;
};
