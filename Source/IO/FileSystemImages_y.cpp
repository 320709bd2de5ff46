/*
 * Answers icon and type-name questions from the shell information provider and turns shortcut
 * items into the URLs of their targets. Answers that depend only on an extension go through maps
 * filled on first demand under one lock; answers about a single item pass straight to the provider
 * with the path as text. The shortcut half picks a resolver by extension: link files are read
 * whole into lines, searched for a section and key, and the value made a URL, while anything else
 * is tried as a symbolic link through the kernel.
 */
#include "IO/FileSystemImages_y.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "IO/PathSyntax_y.h"
#include "IO/ShellInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

// The folder fields are written only here, before any other thread can hold the instance, so their
// getters read them without _Lock.
CyFileSystemImages::CyFileSystemImages() {
  IShellInfoProvider& Shell = ShellInfoProvider();
  _FolderIcons[0] = Shell.FolderImageIndex(false);
  _FolderIcons[1] = Shell.FolderImageIndex(true);
  _FolderTypeName = Shell.FolderTypeName();
}

// Two threads may miss the same extension together and both ask the provider. The lock is taken
// again only to store the answer, and emplace keeps an entry that is already there, so both return
// the index stored first.
Integer CyFileSystemImages::GetFileImageIndex(StringView FileExt, bool Selected) {
  auto& Cache = _FileIcons[Selected ? 1 : 0];
  {
    std::lock_guard<std::mutex> G(_Lock);
    if (auto It = Cache.find(FileExt); It != Cache.end()) return It->second;
  }
  Integer Index = ShellInfoProvider().FileImageIndex(FileExt, Selected);
  std::lock_guard<std::mutex> G(_Lock);
  return Cache.emplace(String(FileExt), Index).first->second;
}

String CyFileSystemImages::GetFileTypeName(StringView FileExt) {
  {
    std::lock_guard<std::mutex> G(_Lock);
    if (auto It = _FileTypeNames.find(FileExt); It != _FileTypeNames.end()) return It->second;
  }
  String Name = ShellInfoProvider().FileTypeName(FileExt);
  std::lock_guard<std::mutex> G(_Lock);
  // The returned copy is made before the guard releases the lock, so no caller holds a reference
  // into the map.
  return _FileTypeNames.emplace(String(FileExt), std::move(Name)).first->second;
}

Integer CyFileSystemImages::GetPIDLImageIndex(const Ref<IyPath>& ItemPath, bool Selected) {
  return ShellInfoProvider().ItemImageIndex(ItemPath->getToStr(), Selected);
}

void CyFileSystemImages::GetPIDLImageIndexes(const Ref<IyPath>& ItemPath, Integer& Normal, Integer& Selected) {
  ShellInfoProvider().ItemImageIndexes(ItemPath->getToStr(), Normal, Selected);
}

void CyFileSystemImages::GetFileItemImageIndexes(const Ref<IyPath>& ItemPath, Integer& Normal, Integer& Selected) {
  ShellInfoProvider().FileItemImageIndexes(ItemPath->getToStr(), Normal, Selected);
}

String CyFileSystemImages::GetPIDLTypeName(const Ref<IyPath>& ItemPath) {
  return ShellInfoProvider().ItemDisplayName(ItemPath->getToStr());
}

Ref<IyFileSystemImages> FileSystemImagesInstance() {
  // The language guarantees that a local static is initialized once even when several threads
  // arrive together, so no lock is needed here.
  static const Ref<IyFileSystemImages> Instance = New<CyFileSystemImages>();
  return Instance;
}

namespace {
std::string FileNameOf(const Ref<IyPath>& ItemPath) { return CharToUTF8Lenient(ItemPath->getToStr()); }

// The most a shortcut file may hold; larger files are no shortcuts.
constexpr off_t MaxShortcutSize = 64 * 1024;

// The lines of a small regular file; false when it cannot be read, is no
// regular file (a FIFO, a device, a folder) or holds more than
// MaxShortcutSize bytes. Opened without blocking, so a FIFO never waits for a
// writer.
bool ReadLines(const std::string& FileName, std::vector<std::string>& Lines) {
  struct stat St;
  // Checked before opening, because opening a device can itself have effects. stat follows links,
  // so a link to a regular file passes; a size of exactly 65536 bytes is accepted, 65537 is not.
  if (::stat(FileName.c_str(), &St) != 0 || !S_ISREG(St.st_mode) || St.st_size > MaxShortcutSize) return false;
  const int Fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) return false;
  std::string Text;
  // The file may have been swapped since the check: look again at what is open.
  bool Ok = ::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_size <= MaxShortcutSize;
  char Buffer[4096];
  while (Ok) {
    const ssize_t N = ::read(Fd, Buffer, sizeof Buffer);
    // A signal interrupted the read before any data came; this is no failure, so the read is
    // repeated.
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) {
      Ok = N == 0;
      break;
    }
    Text.append(Buffer, static_cast<size_t>(N));
    // A file can grow while it is read, so the limit is tested again after each block; Text never
    // exceeds 65536 + 4096 bytes.
    Ok = Text.size() <= static_cast<size_t>(MaxShortcutSize);
  }
  ::close(Fd);
  if (!Ok) return false;
  std::istringstream In(Text);
  std::string Line;
  while (std::getline(In, Line)) {
    // getline splits at the line feed only; a file with CR LF endings would otherwise leave a
    // carriage return at the end of each value.
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    Lines.push_back(Line);
  }
  return true;
}

bool SameASCIIIgnoreCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I]))) return false;
  return true;
}

// The value of Key in Section of an INI-style file, with the case rule of
// the format for section and key names; false when absent.
bool FindValue(const std::vector<std::string>& Lines, std::string_view Section, std::string_view Key, bool IgnoreCase,
               std::string& Value) {
  auto Same = [IgnoreCase](std::string_view A, std::string_view B) {
    return IgnoreCase ? SameASCIIIgnoreCase(A, B) : A == B;
  };
  bool InSection = false;
  for (std::string_view Line : Lines) {
    while (!Line.empty() && (Line.front() == ' ' || Line.front() == '\t')) Line.remove_prefix(1);
    if (Line.empty() || Line.front() == '#' || Line.front() == ';') continue;
    if (Line.front() == '[') {
      size_t End = Line.find(']');
      // For "[Desktop Entry]" End is 14 and the 13 characters between the brackets are compared. A
      // header without "]" ends the current section and opens none.
      InSection = End != std::string_view::npos && Same(Line.substr(1, End - 1), Section);
      continue;
    }
    if (!InSection) continue;
    size_t Eq = Line.find('=');
    if (Eq == std::string_view::npos) continue;
    std::string_view Name = Line.substr(0, Eq);
    while (!Name.empty() && (Name.back() == ' ' || Name.back() == '\t')) Name.remove_suffix(1);
    if (!Same(Name, Key)) continue;
    std::string_view V = Line.substr(Eq + 1);
    while (!V.empty() && (V.front() == ' ' || V.front() == '\t')) V.remove_prefix(1);
    // The first match wins. Blanks after the value stay, and an empty value still counts as found.
    Value = V;
    return true;
  }
  return false;
}

// A desktop entry's string value with its escapes resolved.
std::string DesktopEntryValue(std::string_view V) {
  std::string R;
  for (size_t I = 0; I < V.size(); ++I) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (V[I] != '\\' || I + 1 == V.size()) {
      R.push_back(V[I]);
      continue;
    }
    // Stepping past the escaped character keeps it from being read again: two backslashes followed
    // by "n" give one backslash and an "n", not a line feed.
    switch (V[++I]) {
      case 's':
        R.push_back(' ');
        break;
      case 'n':
        R.push_back('\n');
        break;
      case 't':
        R.push_back('\t');
        break;
      case 'r':
        R.push_back('\r');
        break;
      case '\\':
        R.push_back('\\');
        break;
      default:
        R.push_back('\\'), R.push_back(V[I]);
    }
  }
  return R;
}
}  // namespace

// The extension decides before the kind of item does: a symbolic link named "a.url" is read as a
// text file through the link, and "a.URL" is tried as a symbolic link.
Ref<IyURL> ResolveShortcut(const Ref<IyPath>& ItemPath) {
  String Ext = ItemPath->getParts({pathFileExt});
  if (Ext == u".url") return ResolveInternetShortcut(ItemPath);
  if (Ext == u".desktop") return ResolveDesktopEntry(ItemPath);
  return ResolveShellLink(ItemPath);
}

Ref<IyURL> ResolveShellLink(const Ref<IyPath>& ItemPath) {
  try {
    std::string Link = FileNameOf(ItemPath);
    // With a trailing slash lstat would follow the link and report the folder behind it, so
    // S_ISLNK would fail. The root "/" becomes empty here and is turned away below.
    if (!Link.empty() && Link.back() == '/') Link.pop_back();
    struct stat St;
    if (Link.empty() || ::lstat(Link.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return nullptr;
    // The target as the kernel finds it: every link and ".." step resolved
    // in turn ("sub/.." below a linked "sub" is not the link's folder).
    char* Resolved = ::realpath(Link.c_str(), nullptr);
    if (!Resolved) return nullptr;
    std::string Target(Resolved);
    std::free(Resolved);
    // St described the link until now; it is refilled from the target, whose kind decides about
    // the closing slash.
    if (::stat(Target.c_str(), &St) != 0) return nullptr;
    String Path = UTF8ToCharStrict(Target);
    if (S_ISDIR(St.st_mode) && Path.back() != u'/') Path += u'/';
    return New<CyURL>(CyPathSyntax::ToURLSyntax(Path));
  } catch (...) {
    // Any exception on the way, from the text conversion or from making the URL, counts as no
    // target, whereas the two file-based resolvers let theirs pass to the caller.
    return nullptr;
  }
}

Ref<IyURL> ResolveInternetShortcut(const Ref<IyPath>& ItemPath) {
  std::vector<std::string> Lines;
  std::string Value;
  if (!ReadLines(FileNameOf(ItemPath), Lines) || !FindValue(Lines, "InternetShortcut", "URL", true, Value))
    return nullptr;
  return New<CyURL>(UTF8ToCharLenient(Value));
}

Ref<IyURL> ResolveDesktopEntry(const Ref<IyPath>& ItemPath) {
  std::vector<std::string> Lines;
  std::string Type, Value;
  if (!ReadLines(FileNameOf(ItemPath), Lines) || !FindValue(Lines, "Desktop Entry", "Type", false, Type) ||
      Type != "Link" || !FindValue(Lines, "Desktop Entry", "URL", false, Value))
    return nullptr;
  // Escapes are resolved before the local-path test, so that the test and the URL both see the
  // final text.
  String URL = UTF8ToCharLenient(DesktopEntryValue(Value));
  if (CyPathSyntax::IsLocalPath(URL)) URL = CyPathSyntax::ToURLSyntax(URL);
  return New<CyURL>(URL);
}
