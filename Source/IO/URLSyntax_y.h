// The URL string layer: the protocol constants, splitting a URL text into its
// ten parts and joining them again, selecting parts, the protocol tests,
// validity, the canonical form (Simplify), resolving references (Combine),
// relative URLs (MakeRelative), equality, and the conversion of file and
// shell URLs to paths. Class methods only; nothing keeps state.
//
// A URL is stored escaped: its folders, file name and extension hold the
// UTF-8 bytes of each name, every byte outside the unreserved class as "%"
// and two upper-case hexadecimal digits. The other parts stay as written.
//
// Local files are "file:///" URLs of POSIX paths: the host is empty and the
// third "/" of the protocol is also the root folder, so file:///home/a/b.xml
// names /home/a/b.xml and splits into the protocol "file:///", the folders
// /home/a/, the name b and the extension .xml. Wherever parts are joined the
// protocol and the folders share that "/". "file://" URLs name local files
// through the host localhost only.
//
// Every checked URL (CyURL) is the Simplify form of a text that passed
// IsValidURL. Both refuse texts whose meaning would differ from what their text
// shows: a host on a "file:///" URL (the root "/" of the protocol is the
// folders' first "/", so the host would become a folder); a zip URL whose ".."
// steps leave its archive (the first folder with the extension of a zip-based
// format); an empty port, password or user information after its separator
// (Split leaves it in the host, where validation fails, "HostName"). Simplify
// turns a final "." or ".." name into a folder step and resolves it, and drops
// every final dot of a shell name at once, so it is idempotent. ToPathSyntax
// gives a shell URL a path only below a shell item ("::...").
#pragma once

#include "IO/EnumSet_y.h"
#include "System/Types_y.h"
#include "Text/UTF_y.h"

enum TNeededURLSyntaxPart : uint8_t {
  NeedURLSyntaxProtocol,
  NeedURLSyntaxUserName,
  NeedURLSyntaxUserNameSep,
  NeedURLSyntaxPassword,
  NeedURLSyntaxPasswordSep,
  NeedURLSyntaxHostName,
  NeedURLSyntaxPortNr,
  NeedURLSyntaxPortNrSep,
  NeedURLSyntaxFolders,
  NeedURLSyntaxFileName,
  NeedURLSyntaxFileExt,
  NeedURLSyntaxQuery,
  NeedURLSyntaxFragment
};
using TNeededURLSyntaxParts = TyEnumSet<TNeededURLSyntaxPart>;

// The ten parts of a URL text. Each holds its own separators: the protocol
// its "://" or ":", the folders the "/" around them, the extension its ".",
// the query its "?", the fragment its "#".
struct TyURLSyntaxParts {
  String Protocol, UserName, Password, HostName, PortNr, Folders, FileName, FileExt, Query, Fragment;
};

struct CyURLSyntax {
  static String PROTOCOL_FILE() { return u"file:///"; }
  static String PROTOCOL_FILE_NETWORK() { return u"file://"; }
  static String PROTOCOL_FTP() { return u"ftp://"; }
  static String PROTOCOL_FTPS() { return u"ftps://"; }
  static String PROTOCOL_HTTP() { return u"http://"; }
  static String PROTOCOL_HTTPS() { return u"https://"; }
  static String PROTOCOL_SFTP() { return u"sftp://"; }
  static String PROTOCOL_SHELL() { return u"shell://"; }
  static String PROTOCOL_URN() { return u"urn:"; }
  static String PROTOCOL_ZIP() { return u"zip:"; }
  static String PROTOCOL_ZIP_FILE() { return u"zip:file:///"; }
  static String PROTOCOL_ZIP_FILE_NETWORK() { return u"zip:file://"; }
  static String PROTOCOL_ZIP_FTP() { return u"zip:ftp://"; }
  static String PROTOCOL_ZIP_FTPS() { return u"zip:ftps://"; }
  static String PROTOCOL_ZIP_HTTP() { return u"zip:http://"; }
  static String PROTOCOL_ZIP_HTTPS() { return u"zip:https://"; }
  static String PROTOCOL_ZIP_SFTP() { return u"zip:sftp://"; }
  static String PROTOCOL_ZIP_SHELL() { return u"zip:shell://"; }

  // The encoding of each protocol's escaped form: UTF-8 for all; the zip
  // protocols take that of the protocol they wrap.
  static TyUTFEncoding PROTOCOL_FILE_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_FILE_NETWORK_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_FTP_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_FTPS_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_HTTP_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_HTTPS_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_SFTP_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_SHELL_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_URN_ENCODING() { return enUTF8Encoding; }
  static TyUTFEncoding PROTOCOL_ZIP_FILE_ENCODING() { return PROTOCOL_FILE_ENCODING(); }
  static TyUTFEncoding PROTOCOL_ZIP_FILE_NETWORK_ENCODING() { return PROTOCOL_FILE_NETWORK_ENCODING(); }
  static TyUTFEncoding PROTOCOL_ZIP_FTP_ENCODING() { return PROTOCOL_FTP_ENCODING(); }
  static TyUTFEncoding PROTOCOL_ZIP_FTPS_ENCODING() { return PROTOCOL_FTPS_ENCODING(); }
  static TyUTFEncoding PROTOCOL_ZIP_HTTP_ENCODING() { return PROTOCOL_HTTP_ENCODING(); }
  static TyUTFEncoding PROTOCOL_ZIP_HTTPS_ENCODING() { return PROTOCOL_HTTPS_ENCODING(); }
  static TyUTFEncoding PROTOCOL_ZIP_SFTP_ENCODING() { return PROTOCOL_SFTP_ENCODING(); }
  static TyUTFEncoding PROTOCOL_ZIP_SHELL_ENCODING() { return PROTOCOL_SHELL_ENCODING(); }

  // Joins the parts: the ":" before a non-empty password, the "@" after
  // non-empty user information, the ":" before a non-empty port. Nothing is
  // escaped or checked.
  static String Build(StringView Protocol, StringView UserName, StringView Password, StringView HostName,
                      StringView PortNr, StringView Folders, StringView FileName, StringView FileExt, StringView Query,
                      StringView Fragment);
  static String Build(const TyURLSyntaxParts& Parts);
  // Build with readable folders, file name and extension, which are escaped
  // first in the encoding of the protocol.
  static String BuildFromUTF16LEUnescaped(const TyURLSyntaxParts& Parts);
  static String BuildFromUTF16LEUnescaped(StringView Protocol, StringView UserName, StringView Password,
                                          StringView HostName, StringView PortNr, StringView Folders,
                                          StringView FileName, StringView FileExt, StringView Query,
                                          StringView Fragment);

  // The ten parts. A URN must not be split (an internal assertion); the
  // empty text gives ten empty parts, "." and ".." only folders.
  static void Split(StringView URL, String& Protocol, String& UserName, String& Password, String& HostName,
                    String& PortNr, String& Folders, String& FileName, String& FileExt, String& Query,
                    String& Fragment);
  static TyURLSyntaxParts Split(StringView URL);
  // Split with the folders, file name and extension decoded into readable
  // text; malformed escapes or UTF-8 raise the decoder's errors.
  static TyURLSyntaxParts SplitToUTF16LEUnescaped(StringView URL);
  static void SplitToUTF16LEUnescaped(StringView URL, String& Protocol, String& UserName, String& Password,
                                      String& HostName, String& PortNr, String& Folders, String& FileName,
                                      String& FileExt, String& Query, String& Fragment);

  // The members whose presence in Needed equals Positive, in URL order.
  // A URN gives "urn:" for exactly [NeedURLSyntaxProtocol], else nothing.
  static String GetParts(TNeededURLSyntaxParts Needed, StringView URL, bool Positive);
  // GetParts of the protocol, the authority and the folders: what a relative
  // reference joins. A "file:///" URL without "?" or "#" is cut at its last
  // "/" without a split; the result is the same.
  static String FoldersHeadOf(StringView URL);
  // The text up to and including its first "/" (Negative false) or after it
  // (Negative true); without "/" all of it, or nothing.
  static String GetFirstDirectory(StringView URL, bool Negative);

  // Folders, file name and extension decoded and escaped again: upper-case
  // digits, unreserved characters plain, an empty folder path "/".
  static String CorrectEncodingAndScaping(StringView URL);
  // The canonical form: escapes corrected, "." and ".." steps and empty
  // folders removed. A URN stays; any failure gives the empty text.
  static String Simplify(StringView URL);
  // Resolves the reference URL2 against the valid base URL1. A result that
  // is no valid URL raises QuillException "The URL is not valid (%s).".
  static String Combine(StringView URL1, StringView URL2);
  // URL2 relative to URL1 when both are local file URLs; else URL2.
  static String MakeRelative(StringView URL1, StringView URL2);
  // Equal simplified texts under the case rule of URL1's file system.
  static bool AreEqual(StringView URL1, StringView URL2);

  static bool IsAbsoluteURL(StringView URL);
  static bool IsHierarchicalURL(StringView URL);
  static bool IsLocalURL(StringView URL);
  static bool IsLocalOrNetworkURL(StringView URL);
  static bool IsLocalOrNetworkOrShellURL(StringView URL);
  static bool IsShellURL(StringView URL);
  static bool IsURN(StringView URL);
  static bool IsValidFileURL(StringView URL);
  static bool IsValidFileURLAndHierarchical(StringView URL);
  static bool IsValidFolderURL(StringView URL);
  static bool IsValidURL(StringView URL);
  // As IsValidURL; Error names the first failed check ("Encoding and
  // Scaping", "Protocol", "HostName", "PortNr", "Folders", "FileName",
  // "FileExt") or is the message of the exception met on the way.
  static bool IsValidURL(StringView URL, String& Error);
  // IsValidURL and Simplify at once: false for a URL that is not valid;
  // otherwise true and Simple its simplified form.
  static bool CheckAndSimplify(StringView URL, String& Simple);
  static bool IsValidURLAndHierarchical(StringView URL);
  static bool IsValidURLAndURN(StringView URL);
  static bool ProtocolSupportsFragments(StringView Protocol);

  // The path of a "file:///", "file://" (host localhost) or "shell://" URL;
  // any other raises QuillException "Cannot convert the URL to a path:
  // "%s".", and so does a name that decodes to a text no path can hold.
  static String ToPathSyntax(StringView URL);
  // The path of a "file:///" URL of plain characters (ASCII, no escape, no
  // query or fragment), which is its text after the protocol, as a view into
  // URL; empty for any other URL (ToPathSyntax knows those).
  static StringView PlainLocalPathOf(StringView URL);
  // The URL CheckAndSimplify gives for the entry Name of the folder whose
  // checked "file:///" URL FolderURL is (ending with "/"), a folder's with
  // its final "/", made from the folder's URL and the escaped name without
  // checking the whole text again. False, URL untouched, for "." and "..",
  // for a name with an ASCII character that needs an escape or a lone
  // surrogate, and for any other folder URL: the whole check decides those.
  static bool JoinLocalEntryURL(StringView FolderURL, StringView Name, bool IsFolder, String& URL);
  // The paths of the local and network file URLs among URLs.
  static TyArrayOfString ToPathSyntax(const TyArrayOfString& URLs);
  // A legacy replacement of escapes by characters; nothing calls it.
  static String ToPathSyntaxEncoding(StringView URL, bool RespectMarkers);

  // A local file URL through its long path (the path itself here).
  static String GetLongURL(StringView ShortURL);
  // The read-only mark of a "file:///" or "file://" URL's file, true when
  // the file cannot be examined (also when the URL names no local path, such
  // as a "file://" URL of another host); false for all others.
  static bool IsReadOnly(StringView URL);

  // The protocol part alone (step 3 of Split, "urn:" for a URN): the key of
  // the file-system registry. Never raises.
  static String ProtocolOf(StringView URL);
  // The same as a view into URL.
  static StringView ProtocolViewOf(StringView URL);

 private:
  // IsValidURL; Canonical, when given, receives the URL escaped anew.
  static bool Validate(StringView URL, String& Error, String* Canonical);
  // Simplify of a URL whose escaping is canonical already.
  static String SimplifyCanonical(StringView URL);
};

// The encoding of a URL's escaped form, by the first protocol its text
// begins with ("file:///", "file://", "ftp://", "http://", "https://",
// "sftp://", "shell://", then their zip forms); UTF-8 when none.
TyUTFEncoding GetURLEncodingByProtocol(StringView URL);

// The readable text of one escaped part (a folder name, a file name, an
// extension, a user name): each code unit taken as a byte, escapes resolved,
// the bytes decoded as UTF-8.
String URLPartToText(StringView EscapedPart);
// The zip URL of the root inside the innermost archive that ZipURL names:
// up to and including the "/" after the n-th folder with a zip extension, n
// the number of "zip:" prefixes. False for a URL that is no zip URL or names
// no archive. References that begin with "/" or "//" resolve below this root.
bool ZipArchiveRoot(StringView ZipURL, String& Root);
// The escaped form of a readable part: its UTF-8 bytes, every byte outside
// the unreserved class escaped.
String TextToURLPart(StringView Text);
// The URL text with the password of its user information shown as "***"
// (the text between the first ":" and the last "@" before the folders):
// what messages and displays show of a URL, valid or not.
String HidePassword(StringView URL);
// True for the extension (with its ".", compared without case) of one of
// the 41 zip-based formats: ".zip", ".jar", ".docx", ".odt", ".epub", ...
bool IsZipFileExt(StringView FileExt);
// The folder names of a folder path (the first character, the leading "/",
// skipped; the text after the last "/" dropped), and the path of names.
TyArrayOfString SplitURLFolders(StringView Folders);
String BuildURLFolders(const TyArrayOfString& Folders);
