/*
 * Cuts path texts into four parts and builds the other operations on that cut. Combine, Simplify,
 * GetParts and ToURLSyntax work on what Split returns and join some of the parts again. Validity
 * and equality are not decided here: the path goes through ToURLSyntax, the URL rules judge the
 * result, and an exception on the way counts as false. Exists and IsReadOnly ask the file system;
 * the rest works on the text alone and keeps no state between calls.
 */
#include "IO/PathSyntax_y.h"

#include <sys/stat.h>

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "System/StringReplace_y.h"
#include "System/Utf_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertSplitJoinsBack = 49;

namespace {
constexpr StringView Unit = u"Source\\IO\\PathSyntax_y";

[[noreturn]] void RaiseInvalid(StringView Path) { throw QuillException(u"The path is invalid: \"%s\".", {Path}); }

// The converted name is a temporary that lives until the end of the full expression, so its
// c_str() stays valid during the call. St is meaningful only when the answer is true.
bool StatPath(StringView Path, struct stat& St) { return ::stat(CharToUTF8Lenient(Path).c_str(), &St) == 0; }

// The URL of Protocol and Host over the names of a rooted path, each
// escaped as a URL part.
String PathToURL(StringView Protocol, StringView Host, const TyPathSyntaxParts& P) {
  // P.Drive is not passed on, so a caller must hand over parts in which the drive is empty or may
  // be lost.
  return CyURLSyntax::BuildFromUTF16LEUnescaped(Protocol, u"", u"", Host, u"", P.Folders, P.FileName, P.FileExt, u"",
                                                u"");
}
}  // namespace

// Cuts from the left for the drive, then from the right for the folders and the extension.
// "/a.b/c.tar.gz" gives Folders "/a.b/", FileName "c.tar" and FileExt ".gz"; "::{X}/n" gives ":",
// ":{X}/", "n" and an empty extension.
TyPathSyntaxParts CyPathSyntax::Split(StringView Path) {
  if (Path.find(u'\0') != StringView::npos) RaiseInvalid(Path);
  TyPathSyntaxParts P;
  if (Path.empty()) return P;
  // Without this case the search for the last dot would cut ".." into the name "." and the
  // extension ".". Only the whole text is tested, not a last step such as in "/a/..".
  if (Path == u"." || Path == u"..") {
    P.Folders = Path;
    return P;
  }
  StringView R = Path;
  if (IsShellPath(R)) {
    P.Drive = u":";
    // Only one of the two colons goes into the drive; the second stays at the front of the
    // folders, so the parts still join to the path.
    R.remove_prefix(1);
  }
  if (size_t L = R.rfind(u'/'); L != StringView::npos) {
    // The folders keep their final "/", which Build and Combine rely on, as they add no separator.
    P.Folders = R.substr(0, L + 1);
    R.remove_prefix(L + 1);
  }
  // The folders are gone from R by now, so a dot in a folder name is never taken for the start of
  // an extension. ".profile" has an empty name and the extension ".profile"; "a." has the
  // extension ".".
  if (size_t D = R.rfind(u'.'); D != StringView::npos) {
    P.FileName = R.substr(0, D);
    P.FileExt = R.substr(D);
  } else {
    P.FileName = R;
  }
  yAssert(P.Drive + P.Folders + P.FileName + P.FileExt == Path, Unit, AssertSplitJoinsBack);
  return P;
}

void CyPathSyntax::Split(StringView Path, String& Drive, String& Folders, String& FileName, String& FileExt) {
  // The parts are complete copies before the first output is assigned. Path may therefore view one
  // of the output strings, and the outputs stay untouched when Split raises.
  TyPathSyntaxParts P = Split(Path);
  Drive = std::move(P.Drive);
  Folders = std::move(P.Folders);
  FileName = std::move(P.FileName);
  FileExt = std::move(P.FileExt);
}

// Joins the texts as they are: "/a/", "b" and "txt" give "/a/btxt", so the extension must bring
// its own dot.
String CyPathSyntax::Build(StringView Drive, StringView Folders, StringView FileName, StringView FileExt) {
  String R;
  R.reserve(Drive.size() + Folders.size() + FileName.size() + FileExt.size());
  R.append(Drive).append(Folders).append(FileName).append(FileExt);
  return R;
}

String CyPathSyntax::Combine(StringView Path1, StringView Path2) {
  TyPathSyntaxParts P1 = Split(Path1), P2 = Split(Path2);
  // The file name and extension of Path1 are dropped: "/a/b" with "c.txt" gives "/a/c.txt", while
  // "/a/b/" gives "/a/b/c.txt". A drive in Path2 is dropped too.
  return P1.Drive + P1.Folders + P2.Folders + P2.FileName + P2.FileExt;
}

// Only the folders are rewritten, as a stack of kept pieces. "/a/./b/../c.txt" has the pieces "",
// "a", ".", "b" and ".."; "b" is pushed and popped again, which leaves "" and "a" and so
// "/a/c.txt".
String CyPathSyntax::Simplify(StringView Path) {
  if (IsShellPath(Path)) return String(Path);
  try {
    TyPathSyntaxParts P = Split(Path);
    if (!P.Folders.empty()) {
      // The pieces that end with "/"; the first stands for the root (the
      // empty piece before the leading "/" of a rooted path).
      TyArrayOfString Pieces = yString::Split(P.Folders, u"/");
      TyArrayOfString Kept;
      for (size_t I = 0; I < Pieces.size(); ++I) {
        const String& F = Pieces[I];
        if (I == 0) {
          // The first piece is kept whatever it is, so a relative path that starts with "../"
          // keeps that step.
          Kept.push_back(F);
        } else if (F.empty() || F == u".") {
        } else if (F == u"..") {
          // The first piece is never popped: ".." at the root stays at the root, and "/../a.txt"
          // becomes "/a.txt".
          if (Kept.size() > 1) Kept.pop_back();
        } else {
          Kept.push_back(F);
        }
      }
      P.Folders = yString::Combine(Kept, u"/");
    }
    return Build(P.Drive, P.Folders, P.FileName, P.FileExt);
  } catch (...) {
    return String();
  }
}

// With Positive false the choice is inverted and the parts not in Needed are joined: the extension
// alone as Needed gives "/a/b" for "/a/b.txt".
String CyPathSyntax::GetParts(TNeededPathSyntaxParts Needed, StringView Path, bool Positive) {
  if (Path.empty()) return String();
  TyPathSyntaxParts P = Split(Path);
  String R;
  if (Needed.Contains(NeedPathSyntaxDrive) == Positive) R += P.Drive;
  if (Needed.Contains(NeedPathSyntaxFolders) == Positive) R += P.Folders;
  if (Needed.Contains(NeedPathSyntaxFileName) == Positive) R += P.FileName;
  if (Needed.Contains(NeedPathSyntaxFileExt) == Positive) R += P.FileExt;
  return R;
}

// The two values of Negative give the two halves of one cut after the first "/": "a/b/c" gives
// "a/" and "b/c". A rooted path gives "/" as its first half.
String CyPathSyntax::GetFirstDirectory(StringView Path, bool Negative) {
  size_t S = Path.find(u'/');
  if (S == StringView::npos) return Negative ? String() : String(Path);
  return String(Negative ? Path.substr(S + 1) : Path.substr(0, S + 1));
}

String CyPathSyntax::GetLongPath(StringView ShortPath) { return String(ShortPath); }
String CyPathSyntax::GetShortPath(StringView LongPath) { return String(LongPath); }

String CyPathSyntax::ToURLSyntax(StringView Path) {
  try {
    if (IsLocalPath(Path)) {
      return PathToURL(CyURLSyntax::PROTOCOL_FILE(), u"", Split(Path));
    }
    if (IsShellPath(Path)) {
      // The whole shell path is the folders below the host pc:, its "::"
      // item the first of them.
      return PathToURL(CyURLSyntax::PROTOCOL_SHELL(), u"pc:", Split(u"/" + String(Path)));
    }
  } catch (...) {
    // A path that cannot be split is invalid, below.
  }
  RaiseInvalid(Path);
}

TyArrayOfString CyPathSyntax::ToURLSyntax(const TyArrayOfString& Paths) {
  TyArrayOfString R;
  R.reserve(Paths.size());
  // One invalid path raises for the whole list; no partial result is returned.
  for (const String& P : Paths) R.push_back(ToURLSyntax(P));
  return R;
}

String CyPathSyntax::ToURLSyntaxEncoding(StringView Path, bool RespectMarkers) {
  static constexpr const char16_t* Hex = u"0123456789ABCDEF";
  // "%" must go first, as a later pass would escape the escapes: "a b" would end as "a%2520b"
  // instead of "a%20b".
  String R = ReplaceAllText(Path, u"%", u"%25", true);
  if (!RespectMarkers) {
    static constexpr StringView Pairs[][2] = {{u"&", u"%26"}, {u"+", u"%2b"}, {u".", u"%2e"},
                                              {u">", u"%3e"}, {u"?", u"%3f"}, {u"[", u"%5b"},
                                              {u"]", u"%5d"}, {u"{", u"%7b"}, {u"}", u"%7d"}};
    for (const auto& P : Pairs) R = ReplaceAllText(R, P[0], P[1], true);
  }
  static constexpr StringView Always[][2] = {{u" ", u"%20"}, {u"\"", u"%22"}, {u"#", u"%23"}, {u"'", u"%27"}};
  for (const auto& P : Always) R = ReplaceAllText(R, P[0], P[1], true);
  String Out;
  Out.reserve(R.size());
  for (Char C : R) {
    // Writes the code unit itself as one escape, not its UTF-8 bytes: U+00E9 becomes "%E9", from
    // 14 and 9. Units above 0xFF pass unchanged.
    if (C >= 0x80 && C <= 0xFF) {
      Out += u'%';
      Out += Hex[C >> 4];
      Out += Hex[C & 15];
    } else {
      Out += C;
    }
  }
  return Out;
}

bool CyPathSyntax::Exists(StringView Path) {
  struct stat St;
  // Any failure of stat gives false, so a link whose target is gone does not exist here.
  return StatPath(Path, St) && !S_ISDIR(St.st_mode);
}

bool CyPathSyntax::IsLocalPath(StringView Path) { return !Path.empty() && Path[0] == u'/'; }
bool CyPathSyntax::IsNetworkPath(StringView) { return false; }
bool CyPathSyntax::IsDOSDevicePathPath(StringView) { return false; }
// substr shortens its count to the text, so empty and one-character texts need no test of their
// own.
bool CyPathSyntax::IsShellPath(StringView Path) { return Path.substr(0, 2) == u"::"; }
bool CyPathSyntax::IsPath(StringView Path) { return IsLocalPath(Path) || IsNetworkPath(Path) || IsShellPath(Path); }

bool CyPathSyntax::IsValidFilePath(StringView Path) {
  try {
    // ToURLSyntax raises for a text that is neither local nor shell path, so a relative path is
    // not valid.
    return CyURLSyntax::IsValidFileURL(ToURLSyntax(Path));
  } catch (...) {
    return false;
  }
}

bool CyPathSyntax::IsValidFolderPath(StringView Path) {
  try {
    return CyURLSyntax::IsValidFolderURL(ToURLSyntax(Path));
  } catch (...) {
    return false;
  }
}

bool CyPathSyntax::IsValidPath(StringView Path) {
  try {
    return CyURLSyntax::IsValidURL(ToURLSyntax(Path));
  } catch (...) {
    return false;
  }
}

bool CyPathSyntax::IsReadOnly(StringView Path) {
  struct stat St;
  if (!StatPath(Path, St)) return true;
  // Looks at the owner's write bit alone, whoever runs the program: mode 0444 is read-only, 0644
  // is not.
  return (St.st_mode & S_IWUSR) == 0;
}

bool CyPathSyntax::AreEqual(StringView Path1, StringView Path2) {
  try {
    return CyURLSyntax::AreEqual(ToURLSyntax(Path1), ToURLSyntax(Path2));
  } catch (...) {
    // Texts that cannot become URLs are equal to nothing, not even to themselves: "a" and "a" give
    // false.
    return false;
  }
}
