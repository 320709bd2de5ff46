// A file system for tests: it holds no files, answers the name rules the
// URL syntax asks for and a case rule chosen by the test, and counts how
// often it is asked for the case rule.
#pragma once

#include <atomic>

#include "IO/FileSystem_y.h"
#include "System/Quill_y.h"

class CyTestFileSystem : public CyObject, public virtual IyFileSystem {
 public:
  explicit CyTestFileSystem(bool CaseSensitive) : _CaseSensitive(CaseSensitive) {}

  std::atomic<int> CaseRuleQueries{0};

  [[noreturn]] static void Unused() { throw QuillException(u"not used by the test file system"); }

  void CreateFile(const Ref<IyURL>&) override { Unused(); }
  void CreateFolder(const Ref<IyURL>&) override { Unused(); }
  void DeleteFile(const Ref<IyURL>&, bool) override { Unused(); }
  void DeleteFolder(const Ref<IyURL>&) override { Unused(); }
  void CopyFile(const Ref<IyURL>&, const Ref<IyURL>&) override { Unused(); }
  void MoveFile(const Ref<IyURL>&, const Ref<IyURL>&) override { Unused(); }
  void MoveFolder(const Ref<IyURL>&, const Ref<IyURL>&) override { Unused(); }
  void RenameFile(const Ref<IyFileSystemID>&, const Ref<IyFileSystemIDNode>&, StringView, bool) override { Unused(); }
  void RenameFolder(const Ref<IyFileSystemID>&, const Ref<IyFileSystemIDNode>&, StringView) override { Unused(); }
  void Lock(const Ref<IyURL>&) override { Unused(); }
  void Unlock(const Ref<IyURL>&, StringView) override { Unused(); }
  void ToggleHiddenFileAttribute(const Ref<IyURL>&) override { Unused(); }
  void ToggleReadOnlyFileAttribute(const Ref<IyURL>&) override { Unused(); }
  bool FileExists(const Ref<IyURL>&) override { return false; }
  bool FileExistsAsFolder(const Ref<IyURL>&) override { return false; }
  bool FolderExists(const Ref<IyURL>&) override { return false; }
  bool FolderExistsAsFile(const Ref<IyURL>&) override { return false; }
  bool FolderIsEmpty(const Ref<IyURL>&) override { return true; }
  // Names may hold any character but "/", U+0000 and, for the tests of the
  // name checks, "*".
  bool IsValidFileNameExtCharacter(Char Ch) override { return Ch != u'/' && Ch != 0 && Ch != u'*'; }
  bool IsValidFolderCharacter(Char Ch) override { return IsValidFileNameExtCharacter(Ch); }
  bool IsValidFileNameExt(StringView Name) override {
    for (Char C : Name)
      if (!IsValidFileNameExtCharacter(C)) return false;
    return true;
  }
  bool IsValidFolder(StringView Name) override { return !Name.empty() && IsValidFileNameExt(Name); }
  bool IsValidFolders(StringView Folders) override {
    for (Char C : Folders)
      if (C != u'/' && !IsValidFolderCharacter(C)) return false;
    return true;
  }
  void GetFileInfo_UTF16LE_UNESCAPED(const Ref<IyFileSystemID>&, String&, String&, Integer&, Integer&, bool&) override {
    Unused();
  }
  Ref<IyFileSystemID> URLToID(const Ref<IyURL>&) override { Unused(); }
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    Unused();
  }
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override { Unused(); }
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    Unused();
  }
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>&, const Ref<IyADSStore>&) override { Unused(); }
  bool getAtomicSave() override { return false; }
  bool getCaseSenstive() override {
    ++CaseRuleQueries;
    return _CaseSensitive;
  }
  bool getHiddenFileAttributeSupport() override { return false; }
  bool getLockSupport() override { return false; }
  bool getReadOnlyFileAttributeSupport() override { return false; }

 private:
  bool _CaseSensitive;
};

// Registers test file systems as the system registers its own: the local
// file system for "file:///", "file://" and "shell://" (case-sensitive, as
// POSIX names are), and case-sensitive remote ones for "http://",
// "https://", "sftp://", "ftps://" and "zip:file:///". "ftp://" stays
// unregistered. Safe to call more than once.
inline void RegisterTestFileSystems() {
  static const bool Done = [] {
    for (const char16_t* P :
         {u"file:///", u"file://", u"shell://", u"http://", u"https://", u"sftp://", u"ftps://", u"zip:file:///"})
      FileSystems()->setFileSystems(P, New<CyTestFileSystem>(true));
    return true;
  }();
  (void)Done;
}
