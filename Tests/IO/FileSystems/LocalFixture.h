// Real folder trees for the tests of the local file system: each test gets
// a fresh folder under the temporary folder, removed afterwards (write bits
// restored first). The local and shell file systems are registered once for
// the whole test program.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "IO/FileSystemShell_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/ShellInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

// Icons and type names that show where they came from: folders 10 and 11,
// files by extension 20 + the extension's length, items 30 (31 selected);
// type names "Folder" and "Type <ext>"; items named as the headless
// provider names them.
class FakeShellInfo : public IShellInfoProvider {
 public:
  Integer FileImageIndex(StringView FileExt, bool) override { return 20 + static_cast<Integer>(FileExt.size()); }
  String FileTypeName(StringView FileExt) override { return u"Type " + String(FileExt); }
  Integer FolderImageIndex(bool Selected) override { return Selected ? 11 : 10; }
  String FolderTypeName() override { return u"Folder"; }
  Integer ItemImageIndex(StringView, bool Selected) override { return Selected ? 31 : 30; }
  String ItemDisplayName(StringView ItemPath) override {
    if (ItemPath == DesktopShellPath) return u"Desktop";
    StringView N = ItemPath;
    if (N.size() > 1 && N.back() == u'/') N.remove_suffix(1);
    return String(N.substr(N.rfind(u'/') + 1));
  }
};

class LocalFileSystemsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Before the first use of the file-system images, which ask once.
    SetShellInfoProvider(&_Shell);
    RegisterLocalFileSystems();
  }

 private:
  FakeShellInfo _Shell;
};

inline std::string ReadBytes(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

inline void WriteBytes(const std::string& Path, const std::string& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Bytes;
}

inline bool Exists(const std::string& Path) {
  struct stat St;
  return ::lstat(Path.c_str(), &St) == 0;
}

inline void RemoveTreeForTest(const std::string& Path) {
  struct stat St;
  if (::lstat(Path.c_str(), &St) != 0) return;
  if (S_ISDIR(St.st_mode)) {
    ::chmod(Path.c_str(), 0700);
    if (DIR* D = ::opendir(Path.c_str())) {
      while (dirent* E = ::readdir(D)) {
        std::string N = E->d_name;
        if (N != "." && N != "..") RemoveTreeForTest(Path + "/" + N);
      }
      ::closedir(D);
    }
    ::rmdir(Path.c_str());
  } else {
    ::unlink(Path.c_str());
  }
}

// A fresh folder Root (no final "/") for each test.
class LocalTree : public ::testing::Test {
 protected:
  void SetUp() override { Root = MakeTemporaryFolder("/tmp"); }
  void TearDown() override {
    RemoveTreeForTest(Root);
    for (const std::string& F : Extra) RemoveTreeForTest(F);
  }

  std::string MakeTemporaryFolder(const std::string& Under) {
    std::string T = Under + "/tavrix-fs-XXXXXX";
    if (!::mkdtemp(T.data())) return std::string();
    Extra.push_back(T);
    return T;
  }

  std::string P(const std::string& Name) const { return Root + "/" + Name; }
  static Ref<IyURL> FileURL(const std::string& Path) {
    return New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Path)));
  }
  static Ref<IyURL> FolderURL(const std::string& Path) {
    return New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(Path + "/")));
  }
  static String Display(const std::string& Path) { return UTF8ToCharStrict(Path); }

  std::string Root;
  std::vector<std::string> Extra;
};

// Runs Body and answers the QuillException it raised; fails the test when
// it raised nothing.
template <class E = QuillException, class F>
E Raised(F&& Body) {
  try {
    Body();
  } catch (const E& X) {
    return X;
  }
  ADD_FAILURE() << "nothing was raised";
  return E();
}
