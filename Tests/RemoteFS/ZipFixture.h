// Zip archives for the tests, written with the archive stand-in itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "IO/ADS_y.h"
#include "IO/FileSystem_y.h"
#include "Platform/Zip/ZipArchive.h"
#include "Support/TempFolder.h"
#include "Support/WriteBytes.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

// Writes an archive of the given entries (name, data) to Path; names that
// end with "/" are folders.
inline void WriteZip(const std::filesystem::path& Path,
                     const std::vector<std::pair<std::string, std::string>>& Entries) {
  std::string Error;
  // The end record alone: an archive without entries.
  auto Zip = TyZipArchive::OpenMemory(std::string("PK\x05\x06", 4) + std::string(18, '\0'), Error);
  ASSERT_TRUE(Zip) << Error;
  for (const auto& [Name, Data] : Entries) {
    size_t I = Zip->Add(Name);
    if (Name.back() != '/') Zip->Replace(I, Data);
  }
  ASSERT_TRUE(Zip->Save(Path.string(), Error)) << Error;
}

// The entries of the archive at Path, each "name=data" (folders "name").
inline std::vector<std::string> ReadZip(const std::filesystem::path& Path) {
  std::string Error;
  auto Zip = TyZipArchive::OpenFile(Path.string(), Error);
  std::vector<std::string> Result;
  if (!Zip) return {"damaged: " + Error};
  for (size_t I = 0; I < Zip->Count(); ++I) {
    std::string Data;
    if (Zip->Entry(I).IsFolder) Result.push_back(Zip->Entry(I).Name);
    else if (Zip->Read(I, 1 << 30, Data, Error)) Result.push_back(Zip->Entry(I).Name + "=" + Data);
    else Result.push_back(Zip->Entry(I).Name + " unreadable");
  }
  return Result;
}

inline String FileURLOf(const std::filesystem::path& Path) { return u"file://" + UTF8ToCharStrict(Path.string()); }

// The bytes behind a URL, read through the registry.
inline std::string ReadURL(const Ref<IyURL>& URL) {
  Ref<IyInputStream> In = FileSystems()->OpenInputStream(URL);
  std::string Bytes;
  char Buffer[4096];
  for (Int64 N; (N = In->Read(Buffer, sizeof Buffer)) > 0;) Bytes.append(Buffer, static_cast<size_t>(N));
  return Bytes;
}

// A writer that gives up part-way: Write puts bytes into the stream, then an
// error leaves the writer and the stream is released on its way out.
struct TyWriterGaveUp {};
template <class F>
void GiveUpWhileWriting(const Ref<IyURL>& URL, F Write) {
  try {
    Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(URL);
    Write(Out);
    throw TyWriterGaveUp();
  } catch (const TyWriterGaveUp&) {
    // The writer gave up: the stream goes unfinished, as the test wants.
  }
}

inline void WriteURL(const Ref<IyURL>& URL, const std::string& Bytes) {
  Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(URL);
  Out->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
  FinishIfFinishable(Out);
}

// Names of a folder's listing in name order, folders with a final "/".
inline std::vector<std::string> ListURL(const Ref<IyURL>& URL) {
  std::vector<std::string> Names;
  for (auto It = FileSystems()->URLToID(URL)->OpenIterator(u""); !It->getIsDone(); It->Next()) {
    auto A = It->getCurrentAttributes();
    Names.push_back(CharToUTF8Lenient(A->getDisplayName_UTF16LE_UNESCAPED()) + (A->getIsFolder() ? "/" : ""));
  }
  // Servers list in their own order.
  std::sort(Names.begin(), Names.end());
  return Names;
}

inline Ref<IyURL> URL(StringView Text) { return New<CyURL>(Text); }

// The message of what Work raises: the first cause where the registry
// wrapped it in its own text ("Cannot open ...").
template <class F>
std::string CauseOf(F Work) {
  try {
    Work();
  } catch (const QuillException& E) {
    return CharToUTF8Lenient(E.FirstMessageW().empty() ? E.MessageW() : E.FirstMessageW());
  }
  return "no error";
}
