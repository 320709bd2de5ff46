/*
 * Pins down how CyPathSyntax treats path text: splitting and rebuilding, telling kinds apart,
 * simplifying, combining and turning paths into URLs. Two forms count as paths, POSIX ones
 * starting with "/" and shell ones starting with "::"; DOS and relative forms appear as input to
 * be refused or left unclassified. Tables of cases run in loops that trace the current path, so a
 * failure names its case. Validity and equality need the test file systems registered first, while
 * the existence test works on a real file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "IO/PathSyntax_y.h"
#include "IO/TestFileSystem.h"
#include "Support/TempFolder.h"
#include "System/Quill_y.h"

namespace {

TEST(PathSyntax, SplitsPosixAndShellPaths) {
  struct Case {
    const char16_t* Path;
    std::vector<String> Parts;  // drive, folders, name, extension
  };
  // Folders run up to and including the last slash, and the extension starts at the last dot after
  // it, so ".bashrc" is all extension and "archive.tar.gz" keeps "archive.tar" as its name. A
  // shell path gives its first ":" to the drive and the second to the folders. "." and ".." count
  // as folders, not as a name with an empty extension.
  const Case Cases[] = {
      {u"/home/data/My Docs/report.final.xml", {u"", u"/home/data/My Docs/", u"report.final", u".xml"}},
      {u"/home/dir/", {u"", u"/home/dir/", u"", u""}},
      {u"/", {u"", u"/", u"", u""}},
      {u"dir/x.xml", {u"", u"dir/", u"x", u".xml"}},
      {u"archive.tar.gz", {u"", u"", u"archive.tar", u".gz"}},
      {u"/home/.bashrc", {u"", u"/home/", u"", u".bashrc"}},
      // "\" and ":" are ordinary characters of POSIX names.
      {u"/a\\b.xml", {u"", u"/", u"a\\b", u".xml"}},
      {u"/C:/x", {u"", u"/C:/", u"x", u""}},
      {u"::{X}/Sub/x.xml", {u":", u":{X}/Sub/", u"x", u".xml"}},
      {u"", {u"", u"", u"", u""}},
      {u".", {u"", u".", u"", u""}},
      {u"..", {u"", u"..", u"", u""}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Path));
    TyPathSyntaxParts P = CyPathSyntax::Split(C.Path);
    EXPECT_EQ((std::vector<String>{P.Drive, P.Folders, P.FileName, P.FileExt}), C.Parts);
    // Splitting must lose nothing: joining the four parts gives back the exact input, even for
    // relative and empty paths.
    EXPECT_EQ(CyPathSyntax::Build(P.Drive, P.Folders, P.FileName, P.FileExt), C.Path);
  }
  try {
    // The length is passed because a string built from the literal alone would end at the null
    // character, leaving the valid path "/a".
    CyPathSyntax::Split(String(u"/a\0b", 4));
    FAIL();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The path is invalid: \"" + String(u"/a\0b", 4) + u"\".");
  }
}

TEST(PathSyntax, KindsOfPath) {
  struct Case {
    const char16_t* Path;
    bool Local, Shell;
  };
  // Two leading slashes still make a local path here. The DOS and UNC forms are neither local nor
  // shell paths.
  const Case Cases[] = {
      {u"/", true, false},
      {u"/home/a.xml", true, false},
      {u"//server/share", true, false},
      {u"::{X}/", false, true},
      {u"C:\\x.xml", false, false},
      {u"\\\\server\\share\\a", false, false},
      {u"relative/a.xml", false, false},
      {u"", false, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Path));
    EXPECT_EQ(CyPathSyntax::IsLocalPath(C.Path), C.Local);
    EXPECT_EQ(CyPathSyntax::IsShellPath(C.Path), C.Shell);
    EXPECT_EQ(CyPathSyntax::IsPath(C.Path), C.Local || C.Shell);
    // Holds even for the "\\server\share" case: no form in the table is a network or device path.
    EXPECT_FALSE(CyPathSyntax::IsNetworkPath(C.Path));
    EXPECT_FALSE(CyPathSyntax::IsDOSDevicePathPath(C.Path));
  }
}

TEST(PathSyntax, SimplifyKeepsTheRoot) {
  struct Case {
    const char16_t* Path;
    const char16_t* Simple;
  };
  // In the first case "." disappears and ".." takes "b" with it. A ".." at the root has nothing to
  // remove and is dropped. Shell paths come back untouched, and so does a path whose final ".."
  // has no slash after it.
  const Case Cases[] = {
      {u"/a/./b/../c/x.xml", u"/a/c/x.xml"}, {u"/../x.xml", u"/x.xml"}, {u"//a//b.xml", u"/a/b.xml"}, {u"/", u"/"},
      {u"::{X}/./a", u"::{X}/./a"},          {u"/a/b/..", u"/a/b/.."},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Path));
    EXPECT_EQ(CyPathSyntax::Simplify(C.Path), C.Simple);
  }
  // Here a null character yields an empty result, whereas Split throws for it.
  EXPECT_EQ(CyPathSyntax::Simplify(String(u"/a\0", 3)), u"");
}

TEST(PathSyntax, PartsCombineAndFirstDirectory) {
  // The last argument chooses between keeping the listed parts (true) and removing them (false).
  EXPECT_EQ(CyPathSyntax::GetParts({NeedPathSyntaxFileName, NeedPathSyntaxFileExt}, u"/a/b.xml", true), u"b.xml");
  EXPECT_EQ(CyPathSyntax::GetParts({NeedPathSyntaxFileExt}, u"/a/b.xml", false), u"/a/b");
  EXPECT_EQ(CyPathSyntax::GetParts({NeedPathSyntaxDrive}, u"::{X}/a", true), u":");
  EXPECT_EQ(CyPathSyntax::GetParts({NeedPathSyntaxFolders}, u"", true), u"");
  // The second path replaces the file name of the first and is resolved against its folders, so
  // "old.xml" disappears.
  EXPECT_EQ(CyPathSyntax::Combine(u"/home/u/old.xml", u"sub/new.xml"), u"/home/u/sub/new.xml");
  // A shell path's drive ":" stays in front of its folders: without it the
  // result would no longer be a shell path.
  EXPECT_EQ(CyPathSyntax::Combine(u"::{X}/a/old.xml", u"sub/new.xml"), u"::{X}/a/sub/new.xml");
  EXPECT_TRUE(CyPathSyntax::IsShellPath(CyPathSyntax::Combine(u"::{X}/a/old.xml", u"new.xml")));
  // false gives the first directory with its slash, true gives what follows it. Without a slash
  // the whole text counts as first and the remainder is empty.
  EXPECT_EQ(CyPathSyntax::GetFirstDirectory(u"a/b/c", false), u"a/");
  EXPECT_EQ(CyPathSyntax::GetFirstDirectory(u"a/b/c", true), u"b/c");
  EXPECT_EQ(CyPathSyntax::GetFirstDirectory(u"abc", false), u"abc");
  EXPECT_EQ(CyPathSyntax::GetFirstDirectory(u"abc", true), u"");
  // The file does not exist, and the path must still come back unchanged instead of raising an
  // error.
  EXPECT_EQ(CyPathSyntax::GetLongPath(u"/no/such/file"), u"/no/such/file");
  EXPECT_EQ(CyPathSyntax::GetShortPath(u"/home/Long Name.xml"), u"/home/Long Name.xml");
}

TEST(PathSyntax, ToURLSyntaxEscapesNamesInUTF8) {
  struct Case {
    const char16_t* Path;
    const char16_t* URL;
  };
  // Names are escaped byte by byte in UTF-8, and the slashes between them stay. The marks
  // ~!'()*-._ stay plain, but ":", "#", "?" and "%" are escaped because they would change how the
  // URL is read. In a shell path the whole "::{X}" becomes the first folder below "pc:", its drive
  // colon included.
  const Case Cases[] = {
      {u"/home/My Docs/report.final.xml", u"file:///home/My%20Docs/report.final.xml"},
      {u"/x/\u00E9.xml", u"file:///x/%C3%A9.xml"},
      {u"/", u"file:///"},
      {u"/a~!'()*-._b", u"file:///a~!'()*-._b"},
      {u"/a\\b:c#d?e%f", u"file:///a%5Cb%3Ac%23d%3Fe%25f"},
      {u"::{00021400-0000-0000-C000-000000000046}/", u"shell://pc:/%3A%3A%7B00021400-0000-0000-C000-000000000046%7D/"},
      {u"::{X}/Sub/x.xml", u"shell://pc:/%3A%3A%7BX%7D/Sub/x.xml"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Path));
    EXPECT_EQ(CyPathSyntax::ToURLSyntax(C.Path), C.URL);
  }
  for (const char16_t* Bad : {u"relative/x.xml", u"C:\\x.xml", u""}) {
    try {
      CyPathSyntax::ToURLSyntax(Bad);
      // Records the failure without leaving the loop, so the remaining bad paths are still tried.
      ADD_FAILURE() << CharToUTF8Lenient(Bad);
    } catch (const QuillException& E) {
      EXPECT_EQ(E.Message(), u"The path is invalid: \"" + String(Bad) + u"\".");
    }
  }
  EXPECT_EQ(CyPathSyntax::ToURLSyntax(TyArrayOfString{u"/a", u"/b/"}), (TyArrayOfString{u"file:///a", u"file:///b/"}));
  // One bad element fails the whole call, even after a good one.
  EXPECT_THROW(CyPathSyntax::ToURLSyntax(TyArrayOfString{u"/a", u"b"}), QuillException);
}

TEST(PathSyntax, ValidityAndEqualityGoThroughURLs) {
  // Which characters a name may hold is decided by the file system registered for the URL, so this
  // has to come before the checks.
  RegisterTestFileSystems();
  EXPECT_TRUE(CyPathSyntax::IsValidPath(u"/home/a.xml"));
  EXPECT_TRUE(CyPathSyntax::IsValidFilePath(u"/home/a.xml"));
  // The closing slash alone separates file from folder paths.
  EXPECT_FALSE(CyPathSyntax::IsValidFolderPath(u"/home/a.xml"));
  EXPECT_TRUE(CyPathSyntax::IsValidFolderPath(u"/home/"));
  EXPECT_FALSE(CyPathSyntax::IsValidPath(u"C:\\x.xml"));
  EXPECT_FALSE(CyPathSyntax::IsValidPath(u"/a*b.xml"));  // the file system refuses "*"
  // Both sides are simplified before they are compared.
  EXPECT_TRUE(CyPathSyntax::AreEqual(u"/home/./a.xml", u"/home/a.xml"));
  EXPECT_FALSE(CyPathSyntax::AreEqual(u"/home/A.xml", u"/home/a.xml"));
  // An invalid path equals nothing, not even the same text.
  EXPECT_FALSE(CyPathSyntax::AreEqual(u"relative", u"relative"));
}

// The registered test file systems answer that no file exists, so these functions have to look at
// the disk itself.
TEST(PathSyntax, ExistsAndReadOnlyAskTheFileSystem) {
  TyTempFolder Dir;
  String Folder = UTF8ToCharStrict(Dir.String()) + u"/";
  String File = Folder + u"f \u00E9.xml";
  EXPECT_FALSE(CyPathSyntax::Exists(File));
  // A file that cannot be examined counts as read-only, so callers must not take true as proof
  // that it exists.
  EXPECT_TRUE(CyPathSyntax::IsReadOnly(File));  // cannot be examined
  FILE* F = fopen(CharToUTF8Lenient(File).c_str(), "w");
  ASSERT_NE(F, nullptr);
  fclose(F);
  EXPECT_TRUE(CyPathSyntax::Exists(File));
  // The folder is there, but Exists answers for files only.
  EXPECT_FALSE(CyPathSyntax::Exists(Folder));
  EXPECT_FALSE(CyPathSyntax::IsReadOnly(File));
  chmod(CharToUTF8Lenient(File).c_str(), 0444);
  EXPECT_TRUE(CyPathSyntax::IsReadOnly(File));
}

TEST(PathSyntax, LegacyEscapeReplacement) {
  // Unlike ToURLSyntax, this writes U+00E9 as the single value E9, uses lower-case digits for
  // "%2e" and escapes the dot. With true, "&" and "." stay plain, while the space and the quote
  // are still escaped.
  EXPECT_EQ(CyPathSyntax::ToURLSyntaxEncoding(u"a%b&c.d e#\u00E9", false), u"a%25b%26c%2ed%20e%23%E9");
  EXPECT_EQ(CyPathSyntax::ToURLSyntaxEncoding(u"a&c.d e", true), u"a&c.d%20e");
  // The quote, the double quote and the rest of the marks in both modes.
  EXPECT_EQ(CyPathSyntax::ToURLSyntaxEncoding(u"it's \"x\"+[]{}>?", false), u"it%27s%20%22x%22%2b%5b%5d%7b%7d%3e%3f");
  EXPECT_EQ(CyPathSyntax::ToURLSyntaxEncoding(u"it's", true), u"it%27s");
}

}  // namespace
