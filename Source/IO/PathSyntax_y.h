// Path strings: splitting a path into drive, folders, file name and
// extension, joining and combining paths, removing "." and ".." steps, the
// kinds of path, the conversion of paths into file and shell URLs, validity
// through the URL rules, the read-only mark and equality. Class methods only.
//
// Local paths are POSIX paths: "/" separates, a local path begins with the
// root "/", "\" and ":" are ordinary characters of a name, and names never
// hold "/" or U+0000. Local paths have no drive: the root "/" that opens
// their folders takes its place. There are no network or device paths and
// no short (8.3) names: the long and short forms of a path are the path.
// Shell paths name items of the shell's virtual namespace: they begin with
// "::" (an item such as a class identifier in braces) followed by "/" and
// the names below it; their drive is ":".
//
// Paths have no drive: the root "/" opens the folders; shell paths ("::" items
// of the virtual namespace) have the drive ":". There are no network, device or
// short paths; names keep a final dot.
#pragma once

#include "IO/EnumSet_y.h"
#include "System/Types_y.h"

enum TNeededPathSyntaxPart : uint8_t {
  NeedPathSyntaxDrive,
  NeedPathSyntaxFolders,
  NeedPathSyntaxFileName,
  NeedPathSyntaxFileExt
};
using TNeededPathSyntaxParts = TyEnumSet<TNeededPathSyntaxPart>;

struct TyPathSyntaxParts {
  String Drive, Folders, FileName, FileExt;
};

struct CyPathSyntax {
  // The four parts; the path is their concatenation. A path holding U+0000
  // raises QuillException "The path is invalid: "%s".".
  static void Split(StringView Path, String& Drive, String& Folders, String& FileName, String& FileExt);
  static TyPathSyntaxParts Split(StringView Path);
  static String Build(StringView Drive, StringView Folders, StringView FileName, StringView FileExt);
  // Drive and folders of Path1 followed by the folders, file name and
  // extension of Path2 (whose folders are relative).
  static String Combine(StringView Path1, StringView Path2);
  // Without "." and ".." steps and empty folders; the root stays. A shell
  // path stays unchanged; any failure gives the empty text.
  static String Simplify(StringView Path);
  static String GetParts(TNeededPathSyntaxParts Needed, StringView Path, bool Positive);
  static String GetFirstDirectory(StringView Path, bool Negative);
  // The long and the short form of a path are the path itself.
  static String GetLongPath(StringView ShortPath);
  static String GetShortPath(StringView LongPath);

  // "file:///" and the escaped folders, name and extension of a local path;
  // "shell://pc:/" and the escaped names of a shell path. Any other text
  // raises QuillException "The path is invalid: "%s".".
  static String ToURLSyntax(StringView Path);
  static TyArrayOfString ToURLSyntax(const TyArrayOfString& Paths);
  // A legacy replacement of characters by escapes; nothing calls it.
  static String ToURLSyntaxEncoding(StringView Path, bool RespectMarkers);

  // A file that is not a folder exists at the path (links followed).
  static bool Exists(StringView Path);
  static bool IsPath(StringView Path);
  // Always false: no path here names a device.
  static bool IsDOSDevicePathPath(StringView Path);
  static bool IsLocalPath(StringView Path);
  // Always false: network shares are reached through local mounts.
  static bool IsNetworkPath(StringView Path);
  static bool IsShellPath(StringView Path);
  static bool IsValidFilePath(StringView Path);
  static bool IsValidFolderPath(StringView Path);
  static bool IsValidPath(StringView Path);
  // The owner may not write the entry; true when it cannot be examined.
  static bool IsReadOnly(StringView Path);
  // Both paths as URLs are equal under the local file system's case rule.
  static bool AreEqual(StringView Path1, StringView Path2);
};
