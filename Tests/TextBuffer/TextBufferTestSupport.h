// Helpers of the text-buffer tests: a temporary folder with file helpers,
// and the start-up of the worker pool, the object crusher and a "file:///"
// file system (one gtest environment for the whole binary).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "IO/URL_y.h"
#include "Support/PosixFileSystem.h"
#include "TextBuffer/TextList_xI.h"

// The file system that the tests' "file:///" URLs reach.
TyPosixFileSystem& TestFileSystem();

class TyTempFolder {
 public:
  TyTempFolder() {
    char Template[] = "/tmp/tavrix-textbuffer-XXXXXX";
    _Path = mkdtemp(Template);
  }
  ~TyTempFolder() { std::filesystem::remove_all(_Path); }
  std::string Path(const std::string& Name) const { return _Path + "/" + Name; }
  Ref<IyURL> URL(const std::string& Name) const { return New<CyURL>(UTF8ToCharStrict("file://" + Path(Name))); }
  std::string Folder() const { return _Path; }

 private:
  std::string _Path;
};

inline void WriteFileBytes(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

inline std::string ReadFileBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

inline size_t CountFiles(const std::string& Folder) {
  size_t N = 0;
  for ([[maybe_unused]] auto& E : std::filesystem::directory_iterator(Folder)) ++N;
  return N;
}

inline std::vector<String> LinesOf(const Ref<IxTextListRD>& L) {
  std::vector<String> R;
  for (Integer I = 1; I <= L->getCount(); ++I) R.push_back(L->getItems(I)->TextUTF16.getAsString());
  return R;
}

// An ID source that hands out consecutive blocks and counts its calls.
struct TyIDSource {
  Int64 Next = 1;
  Integer Calls = 0;
  Int64 Create(Int64 Count) {
    ++Calls;
    const Int64 R = Next;
    Next += Count;
    return R;
  }
};
