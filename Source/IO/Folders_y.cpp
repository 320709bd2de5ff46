/*
 * Builds the paths and file URLs of the program's, the user's and some system folders from a few
 * helpers. Program appends a sub-folder to the executable's folder and only makes text, whereas
 * User also creates the folder on disk, so a routine built on it can raise. The URL routines
 * convert the result of their path routine, most of them through FormA. IncludePathDelimiter
 * settles the closing "/" for nearly all of them. PrintToFilePath and the two macro routines are
 * built on these folders.
 */
#include "IO/Folders_y.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "IO/PathSyntax_y.h"
#include "IO/PosixFiles_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/StringReplace_y.h"
#include "System/Utf_y.h"

namespace {

String FromUTF8(const std::string& S) { return UTF8ToCharLenient(S); }

String ToURL(StringView Path) { return CyPathSyntax::ToURLSyntax(Path); }

// Form A: the path with its delimiter, converted, then the caller's rule.
template <class F>
String FormA(F&& PathOf, bool WithoutDelimiter) {
  // PathOf is really called here, so the URL of a user folder creates that folder just as its path
  // does.
  return IncludeURLDelimiter(ToURL(PathOf(false)), WithoutDelimiter);
}

String ProgramFolder() {
  const std::string Folder = ExecutableFolder();
  // The root already ends with "/"; adding another would give "//".
  return FromUTF8(Folder == "/" ? Folder : Folder + "/");
}

String Program(StringView Sub, bool WithoutDelimiter) {
  // With the program in "/opt/x", Sub "Help" and false give "/opt/x/Help/"; an empty Sub and true
  // give "/opt/x".
  return IncludePathDelimiter(ProgramFolder() + String(Sub), WithoutDelimiter);
}

// Creates Folder and its missing parents with mode 0700.
void CreateFolders(const std::string& Folder) {
  std::string Path;
  size_t Start = 0;
  while (Start < Folder.size()) {
    size_t Slash = Folder.find('/', Start);
    if (Slash == std::string::npos) Slash = Folder.size();
    // Each round takes a longer prefix: "/a/b" gives "", which is skipped, then "/a", then "/a/b".
    // Parents are therefore made before their children.
    Path = Folder.substr(0, Slash);
    Start = Slash + 1;
    if (Path.empty()) continue;
    // EEXIST is no failure, since the folder may be there from an earlier call or be made by
    // another process meanwhile. A folder already there keeps its mode.
    if (mkdir(Path.c_str(), 0700) == 0 || errno == EEXIST) {
      struct stat St;
      // EEXIST is also given for a plain file, so the path must prove to be a folder; stat follows
      // links, so a link to a folder will do. Anything else is reported as ENOTDIR.
      if (stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode)) continue;
      errno = ENOTDIR;
    }
    // Built first, while errno still holds the cause; the conversions in the next statement could
    // change it.
    const QuillException Reason(errno);
    throw QuillException(u"The folder \"%s\" cannot be created: %s", {FromUTF8(Folder), Reason.MessageW()}, Reason);
  }
}

enum class TyUserBase { Config, Cache };

String User(TyUserBase Base, StringView Sub, bool WithoutDelimiter) {
  const std::string Root = Base == TyUserBase::Config ? PrivateUserProductFolder("XDG_CONFIG_HOME", ".config")
                                                      : PrivateUserProductFolder("XDG_CACHE_HOME", ".cache");
  const String Folder = FromUTF8(Root) + u"/" + String(Sub);
  // The whole path is created, so a Sub such as "Temporary/Trang" makes "Temporary" as well.
  CreateFolders(CharToUTF8Lenient(Folder));
  return IncludePathDelimiter(Folder, WithoutDelimiter);
}

String Home() { return FromUTF8(PosixFiles::HomeFolder()); }

// The user's folder of one XDG kind ("DESKTOP", "DOCUMENTS"), else Home
// followed by Default.
String UserDir(const char* Kind, StringView Default) {
  const std::string HomeFolder = PosixFiles::HomeFolder();
  for (const auto& [Name, Folder] : PosixFiles::ReadUserDirs(HomeFolder, PosixFiles::ConfigHomeFolder()))
    if (Name == Kind) return FromUTF8(Folder);
  // Default is appended as it stands, so it must bring its own leading "/" or be empty, which
  // gives the home folder itself.
  return FromUTF8(HomeFolder) + String(Default);
}

}  // namespace

// Adds or removes at most one "/": "/a//" with true becomes "/a/". At the edges, "/" with true
// becomes empty, and an empty path with false becomes "/".
String IncludePathDelimiter(StringView Path, bool WithoutDelimiter) {
  String R(Path);
  const bool Ends = !R.empty() && R.back() == u'/';
  if (WithoutDelimiter) {
    if (Ends) R.pop_back();
  } else if (!Ends) {
    R.push_back(u'/');
  }
  return R;
}

String IncludeURLDelimiter(StringView URL, bool WithoutDelimiter) {
  return IncludePathDelimiter(URL, WithoutDelimiter);
}

String AppPath(bool W) { return Program(u"", W); }
String AppURL(bool W) { return FormA(AppPath, W); }
String AppFrameworksPath(bool W) { return Program(u"Frameworks", W); }
String AppFrameworksURL(bool W) { return FormA(AppFrameworksPath, W); }
String AppHelpPath() { return Program(u"Help", false); }
String AppHelpURL() { return ToURL(AppHelpPath()); }
String AppJavaLibrariesPath() { return Program(u"JavaLib", false); }
String AppJavaLibrariesURL() { return ToURL(AppJavaLibrariesPath()); }
String AppLanguagesPath(bool W) { return Program(u"Languages", W); }
// The caller's choice is applied to the path before it is converted, where FormA applies it to the
// finished URL.
String AppLanguagesURL(bool W) { return ToURL(AppLanguagesPath(W)); }
String AppLanguagesDoNotLocalizePath(bool W) { return Program(u"Languages - Do Not Localize", W); }
String AppPreviewPath(bool W) { return Program(u"Preview", W); }
String AppPreviewURL(bool W) { return ToURL(AppPreviewPath(W)); }
String AppSettingsPath(bool W) { return Program(u"Settings", W); }
String AppSettingsURL(bool W) { return FormA(AppSettingsPath, W); }
String AppThemesPath(bool W) { return Program(u"Settings/Themes", W); }
String AppThemesURL(bool W) { return FormA(AppThemesPath, W); }
String AppFiletypesPath() { return Program(u"Filetypes", false); }
String AppTemplatesPath(bool W) { return Program(u"Templates", W); }
String AppSyntaxPath() { return Program(u"Syntax", false); }
String AppSyntaxURL() { return ToURL(AppSyntaxPath()); }

String UserPath(bool W) { return User(TyUserBase::Config, u"", W); }
String UserURL(bool W) { return FormA(UserPath, W); }
String UserLocalizationPath(bool W) { return User(TyUserBase::Config, u"Localization", W); }
String UserLocalizationURL(bool W) { return FormA(UserLocalizationPath, W); }
String UserProjectPath(bool W) { return User(TyUserBase::Config, u"Project", W); }
String UserProjectURL(bool W) { return FormA(UserProjectPath, W); }
String UserProjectsPath(bool W) { return User(TyUserBase::Config, u"Projects", W); }
String UserProjectsURL(bool W) { return FormA(UserProjectsPath, W); }
String UserSettingsPath(bool W) { return User(TyUserBase::Config, u"Settings", W); }
String UserSettingsURL(bool W) { return FormA(UserSettingsPath, W); }
String UserSyntaxPath() { return User(TyUserBase::Cache, u"Syntax", false); }
String UserSyntaxURL() { return ToURL(UserSyntaxPath()); }
String UserTemplatesPath(bool W) { return User(TyUserBase::Config, u"Templates", W); }
String UserTemporaryPath(bool W) { return User(TyUserBase::Cache, u"Temporary", W); }
String UserMSXMLCachePath(bool W) { return User(TyUserBase::Cache, u"Temporary/MSXMLCache", W); }
String UserMSXMLCacheURL(bool W) { return FormA(UserMSXMLCachePath, W); }
String UserTrangPath(bool W) { return User(TyUserBase::Cache, u"Temporary/Trang", W); }
String UserTrangURL(bool W) { return FormA(UserTrangPath, W); }
String UserXMLCatalogPath(bool W) { return User(TyUserBase::Cache, u"Temporary/XMLCatalog", W); }
String UserXMLCatalogURL(bool W) { return FormA(UserXMLCatalogPath, W); }

String DesktopPath(bool W) { return IncludePathDelimiter(UserDir("DESKTOP", u"/Desktop"), W); }
String DesktopURL(bool W) { return FormA(DesktopPath, W); }
// Without a DOCUMENTS entry the empty default makes this the home folder.
String DocumentsPath() { return IncludePathDelimiter(UserDir("DOCUMENTS", u""), true); }

String PrintToFilePath(StringView DocumentPath, StringView DocumentName) {
  String Folder;
  if (const size_t Slash = DocumentPath.rfind(u'/'); !DocumentPath.empty() && Slash != StringView::npos) {
    // Keeps the "/" for a file in the root: "/a.txt" gives "/", while "/home/u/a.txt" gives
    // "/home/u".
    Folder = String(DocumentPath.substr(0, Slash == 0 ? 1 : Slash));
    // Making a new file in a folder needs both write and search permission on it; lacking either,
    // the documents folder is taken below.
    if (access(CharToUTF8Lenient(Folder).c_str(), W_OK | X_OK) != 0) Folder.clear();
  }
  if (Folder.empty()) Folder = DocumentsPath();
  // DocumentsPath strips the closing "/", so a root folder arrives here empty and becomes "/"
  // again.
  if (Folder.empty() || Folder.back() != u'/') Folder += u'/';
  String Name(DocumentName);
  // A "/" left in the name would be read as a sub-folder: "a/b" becomes "a_b".
  for (Char& C : Name)
    if (C == u'/' || C < 32 || C == 127) C = u'_';
  if (Name.empty()) Name = u"Document";
  // The first round tries the plain name, so "Report" gives "Report.pdf", then "Report (2).pdf",
  // until a name is free. lstat does not follow links, so even a link that leads nowhere counts as
  // taken.
  for (Integer N = 1;; ++N) {
    const String Path = Folder + Name + (N == 1 ? String() : FormatText(u" (%d)", {N})) + u".pdf";
    struct stat St;
    // Nothing there (or nothing to be seen: the write then says why).
    if (lstat(CharToUTF8Lenient(Path).c_str(), &St) != 0) return Path;
  }
}
String DocumentsURL() { return ToURL(DocumentsPath()); }
String SSHPath() {
  const String H = Home();
  // Tested first because IncludePathDelimiter turns an empty home into "/", which would give
  // "/.ssh/".
  return H.empty() ? String() : IncludePathDelimiter(H, false) + u".ssh/";
}
String SSHURL() {
  const String P = SSHPath();
  return P.empty() ? String() : ToURL(P);
}
String TempPath(bool W) {
  const char* T = getenv("TMPDIR");
  // TMPDIR counts only when it is an absolute path; unset, empty or relative, it gives way to
  // "/tmp". The folder is neither checked nor created.
  return IncludePathDelimiter(T && *T == '/' ? FromUTF8(T) : String(u"/tmp"), W);
}
String TempURL(bool W) { return FormA(TempPath, W); }

// The four folders are worked out on each call, even for a text without macros, so UserPath and
// UserURL create the user folder here and can raise.
String ExpandMacros(StringView Text) {
  String R(Text);
  R = ReplaceAllText(R, u"$(App.Path.Home)", AppPath(true), false);
  R = ReplaceAllText(R, u"$(App.URL.Home)", AppURL(true), false);
  R = ReplaceAllText(R, u"$(User.Path.Home)", UserPath(true), false);
  R = ReplaceAllText(R, u"$(User.URL.Home)", UserURL(true), false);
  return R;
}

// The reverse of ExpandMacros, with the same effect on the user folder. The folders are asked
// without their "/", which stays in the text: with the program in "/opt/x", "/opt/x/Help" becomes
// "$(App.Path.Home)/Help".
String CollapseMacros(StringView Text) {
  String R(Text);
  R = ReplaceAllText(R, AppPath(true), u"$(App.Path.Home)", false);
  R = ReplaceAllText(R, AppURL(true), u"$(App.URL.Home)", false);
  R = ReplaceAllText(R, UserPath(true), u"$(User.Path.Home)", false);
  R = ReplaceAllText(R, UserURL(true), u"$(User.URL.Home)", false);
  return R;
}
