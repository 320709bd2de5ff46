/*
 * Turns file and folder operations on a URL into HTTP exchanges with a WebDAV server, and the
 * answers into results or exceptions. Requests go out through Send, except uploads, whose stream
 * comes straight from the request object; Expect or the caller then compares the status with the
 * codes the operation accepts. A listing runs from OpenWebDAVIterator through the PROPFIND answer
 * to ParseWebDAVListing, which has EntryNameInside judge a response before the folder's
 * credentials are put on its URL. Lock tokens reach callers through that listing, and Unlock takes
 * one back.
 */
#include "RemoteFS/WebDAVFileSystem_y.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "IO/ADS_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "RemoteFS/ChilkatHTTP_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "XML/XMLDOM_y.h"

namespace {
constexpr StringView ListingHeaders = u"Content-Type: text/xml; charset=\"UTF-8\"\r\nDepth: 1";
constexpr StringView ListingBody =
    u" <D:propfind xmlns:D=\"DAV:\">\r\n   <D:prop>\r\n     <D:getcontentlength/>\r\n     <D:getlastmodified/>\r\n"
    u"     <D:lockdiscovery/>\r\n     <D:resourcetype/>\r\n  </D:prop>\r\n</D:propfind>\r\n";
// The Timeout values are a wish list in order of preference; the server decides how long the lock
// really lasts.
constexpr StringView LockHeaders = u"Content-Type: text/xml; charset=\"UTF-8\"\r\nTimeout: Infinite, Second-86390\r\n";
constexpr StringView LockBody =
    u" <D:lockinfo xmlns:D=\"DAV:\">\r\n   <D:lockscope>\r\n     <D:exclusive/>\r\n  </D:lockscope>\r\n"
    u"   <D:locktype>\r\n     <D:write/>\r\n  </D:locktype>\r\n</D:lockinfo>\r\n";
constexpr StringView DownloadHeaders =
    u"Accept: */*\r\nAccept-Encoding: gzip\r\nAccept-Language: en-US\r\nUser-Agent: Mozilla/5.0 (Windows NT 10.0; "
    u"Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/128.0.0.0 Safari/537.36 Edg/128.0.0.0\r\n";

// A folder listing's answer is read whole and parsed as one document: it
// may be this long.
constexpr uint64_t MaxListingBytes = uint64_t(64) << 20;

// Performs one exchange and returns the response whatever its status, so the caller must check the
// code. Listings pass a response limit of 64 << 20 = 67,108,864 bytes; other callers pass 0.
Ref<CyChilkatHTTPResponse> Send(const Ref<IyURL>& URL, StringView Verb, StringView Headers, StringView Body = u"",
                                uint64_t MaxResponseBytes = 0) {
  Ref<CyChilkatHTTPRequest> R = New<CyChilkatHTTPRequest>(URL, Verb);
  R->setMaxResponseBytes(MaxResponseBytes);
  R->SendText(Headers, Body);
  return R->getResponse();
}

// Returns on the first matching code; any other status becomes an exception with the server's own
// code and text.
void Expect(const Ref<CyChilkatHTTPResponse>& R, std::initializer_list<Integer> Success) {
  for (Integer S : Success)
    if (R->getStatusCode() == S) return;
  throw QuillException(R->getStatusCode(), R->getStatusText());
}

// The target of a copy or move: the full URL without user name and password.
String Destination(const Ref<IyURL>& URL) {
  TyURLSyntaxParts P = CyURLSyntax::Split(URL->getToStr());
  P.UserName.clear();
  P.Password.clear();
  return CyURLSyntax::Build(P);
}

// A missing node and a failing query both give the empty text, so an optional property that a
// server omits does not end the listing.
String TextOf(const Ref<IXMLDOMNode>& Node, StringView XPath) {
  try {
    Ref<IXMLDOMNode> N = Node->selectSingleNode(XPath);
    return N ? N->Get_text() : String();
  } catch (const std::exception&) {
    return String();
  }
}

// The port a URL's parts name, or the protocol's own.
String EffectivePort(const TyURLSyntaxParts& P) {
  if (!P.PortNr.empty()) return P.PortNr;
  return P.Protocol == u"https://" ? String(u"443") : String(u"80");
}

String LowerASCII(String S) {
  for (Char& C : S)
    if (C >= u'A' && C <= u'Z') C = Char(C + 32);
  return S;
}

// The readable name of a listed URL when it names an entry directly inside
// the folder (its protocol, host and port, one step below its path), or the
// empty text: the folder itself, other servers, other folders, queries and
// names that decode to "/", "\", control characters, "." or "..". Only such
// entries carry the folder's user name and password.
String EntryNameInside(const TyURLSyntaxParts& Folder, const TyURLSyntaxParts& Entry) {
  if (LowerASCII(Entry.Protocol) != LowerASCII(Folder.Protocol) ||
      LowerASCII(Entry.HostName) != LowerASCII(Folder.HostName) || EffectivePort(Entry) != EffectivePort(Folder) ||
      !Entry.Query.empty())
    return String();
  // Steps compared readable: servers escape names in their own way.
  auto Steps = [](String Path) {
    // Drops one closing slash, then decodes each step by itself: "/docs/sub/" gives "docs" and
    // "sub", and "/" gives no steps. Splitting comes before decoding, so an escaped slash stays
    // inside its step and is caught by the name test below.
    std::vector<String> Result;
    if (Path.empty() || Path.front() != u'/') throw QuillException(u"The URL is not valid.");
    if (Path.back() == u'/') Path.pop_back();
    for (size_t Start = 1; Start <= Path.size();) {
      size_t End = Path.find(u'/', Start);
      if (End == String::npos) End = Path.size();
      Result.push_back(URLPartToText(StringView(Path).substr(Start, End - Start)));
      Start = End + 1;
    }
    return Result;
  };
  std::vector<String> Own, Mine;
  try {
    Own = Steps(Folder.Folders + Folder.FileName + Folder.FileExt);
    Mine = Steps(Entry.Folders + Entry.FileName + Entry.FileExt);
  } catch (const std::exception&) {
    // A path that cannot be split or decoded counts as outside the folder.
    return String();
  }
  // For the folder "/docs/", Own has 1 step; "/docs/a.txt" has 2 and passes, while "/docs/" itself
  // has 1 and "/docs/sub/a.txt" has 3, so both drop out. The size test must come first, because
  // std::equal reads as many steps from Mine as Own has.
  if (Mine.size() != Own.size() + 1 || !std::equal(Own.begin(), Own.end(), Mine.begin())) return String();
  String Name = Mine.back();
  if (Name.empty() || Name == u"." || Name == u"..") return String();
  for (Char C : Name)
    if (C == u'/' || C == u'\\' || C < 0x20 || C == 0x7F) return String();
  return Name;
}

Ref<IyBufferedInputStream> Download(const Ref<IyURL>& URL, String& MIME) {
  Ref<CyChilkatHTTPResponse> R = Send(URL, u"GET", DownloadHeaders);
  // A missing file gets its own exception type so that callers can tell it from other failures.
  if (R->getStatusCode() == 404) throw QuillFileNotFoundException(404, R->getStatusText());
  if (R->getStatusCode() != 200) throw QuillException(R->getStatusCode(), R->getStatusText());
  String T;
  // Reduces the content type to its bare form: "text/html; charset=utf-8" loses its spaces, is cut
  // at the semicolon and leaves "text/html" in MIME.
  for (Char C : R->getContentType())
    if (C != u' ') T += C;
  size_t Semicolon = T.find(u';');
  MIME = Semicolon == String::npos ? T : T.substr(0, Semicolon);
  return R->OpenAsBufferedInputStream();
}
}  // namespace

Ref<IyUTCDateTime> ParseHTTPDate(StringView Text) {
  std::string S = CharToUTF8Lenient(Text);
  std::tm T{};
  const char* End = strptime(S.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &T);
  // The whole text must match: an empty or differently formed date, or one with text after "GMT",
  // gives the current time. timegm reads the fields as UTC, so the machine's time zone has no
  // influence; "Thu, 01 Jan 1970 00:01:00 GMT" gives 60 seconds.
  if (!End || *End) return UTCDateTimeNow();
  return UnixTimeToUTC(static_cast<int64_t>(timegm(&T)));
}

// Builds one entry for each response that lies directly inside FolderURL. A response that is not a
// usable child is skipped, so one bad answer does not spoil the rest of the listing.
std::vector<TyRemoteEntry> ParseWebDAVListing(const Ref<IyURL>& FolderURL, const Ref<IXMLDOMDocument2>& Document) {
  std::vector<TyRemoteEntry> Entries;
  TyURLSyntaxParts Base = CyURLSyntax::Split(FolderURL->getToStr());
  Ref<IXMLDOMNodeList> Responses = Document->selectNodes(u"/dav:multistatus/dav:response");
  for (Integer I = 0; I < Responses->Get_length(); ++I) {
    Ref<IXMLDOMNode> N = Responses->Get_item(I);
    TyRemoteEntry E;
    E.IsFolder = N->selectSingleNode(u"dav:propstat/dav:prop/dav:resourcetype/dav:collection") != nullptr;
    String Href = TextOf(N, u"dav:href");
    // A raw "#" would start a fragment and cut the name short when the URL is split: "a#1.txt"
    // becomes "a%231.txt". The loop ends because the replacement contains no "#".
    for (size_t P; (P = Href.find(u'#')) != String::npos;) Href.replace(P, 1, u"%23");
    // Servers may name a folder without its closing slash; adding it makes the entry's URL a
    // folder URL.
    if (E.IsFolder && (Href.empty() || Href.back() != u'/')) Href += u'/';
    // An entry the server names elsewhere (another server, folder or
    // protocol) or with a name no file has is left out; the rest list.
    TyURLSyntaxParts P;
    try {
      P = CyURLSyntax::Split(CyURLSyntax::Combine(FolderURL->getToStr(), Href));
      E.Name = EntryNameInside(Base, P);
      if (E.Name.empty()) continue;
      // Credentials are added only after the name test has passed. Protocol, host and port are
      // taken from the listing's URL as well, so entries keep its spelling even where the server
      // writes the same address differently.
      P.UserName = Base.UserName;
      P.Password = Base.Password;
      P.PortNr = Base.PortNr;
      P.Protocol = Base.Protocol;
      P.HostName = Base.HostName;
      E.URL = New<CyURL>(CyURLSyntax::Build(P));
    } catch (const std::exception&) {
      continue;
    }
    String Size = TextOf(N, u"dav:propstat/dav:prop/dav:getcontentlength");
    char* EndP = nullptr;
    std::string S = CharToUTF8Lenient(Size);
    long long V = std::strtoll(S.c_str(), &EndP, 10);
    // The size counts only when the whole text is a number: "1024" gives 1024, while an empty text
    // or "12x" gives -1, which stands for an unknown size. Folders often have no length and end up
    // here too.
    E.Size = !S.empty() && EndP && !*EndP ? V : -1;
    E.TimeLastWrite = ParseHTTPDate(TextOf(N, u"dav:propstat/dav:prop/dav:getlastmodified"));
    E.LockToken = TextOf(N, u"dav:propstat/dav:prop/dav:lockdiscovery/dav:activelock/dav:locktoken/dav:href");
    Entries.push_back(std::move(E));
  }
  return Entries;
}

// Only 207 (Multi-Status) carries a listing. The checks and the parsing sit inside the try block,
// so a bad status and an unreadable document both end in RaiseCannotOpenFolder with the folder's
// URL.
Ref<IyFileSystemIterator> OpenWebDAVIterator(const Ref<IyURL>& URL) {
  try {
    Ref<CyChilkatHTTPResponse> R = Send(URL, u"PROPFIND", ListingHeaders, ListingBody, MaxListingBytes);
    if (R->getStatusCode() == 404) throw QuillException(R->getStatusText());
    if (R->getStatusCode() != 207) RaiseInvalidWebDAVResponse(u"PROPFIND", R->getStatusCode());
    return New<CyRemoteFileSystemIterator>(ParseWebDAVListing(URL, R->OpenAsXMLDOMDocument()));
  } catch (const std::exception& E) {
    RaiseCannotOpenFolder(URL, E);
  }
}

void CyWebDAVFileSystem::CreateFile(const Ref<IyURL>& NewFileURL) {
  // The request has an empty body, and only 201 (Created) is accepted.
  Expect(Send(NewFileURL, u"PUT", u"Overwrite: F\r\n"), {201});
}

void CyWebDAVFileSystem::CreateFolder(const Ref<IyURL>& NewFolderURL) {
  Expect(Send(NewFolderURL, u"MKCOL", u""), {201});
}

void CyWebDAVFileSystem::DeleteFile(const Ref<IyURL>& FileURL, bool) {
  // Checking first gives a missing file this fixed text instead of the server's status. The
  // read-only flag is ignored.
  if (!FileURL->getIsFile() || !FileExists(FileURL))
    throw QuillException(u"The system cannot find the file specified.");
  Expect(Send(FileURL, u"DELETE", u""), {200, 204});
}

void CyWebDAVFileSystem::DeleteFolder(const Ref<IyURL>& FolderURL) {
  if (!FolderURL->getIsFolder() || !FolderExists(FolderURL))
    throw QuillException(u"The system cannot find the folder specified.");
  Expect(Send(FolderURL, u"DELETE", u""), {200, 204});
  // The caller gets control back only after this wait, so it does not go on while the server still
  // shows the folder.
  WaitForFolderNonExisting(FolderURL);
}

void CyWebDAVFileSystem::CopyFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  // "Overwrite: F" tells the server to refuse when the target exists; that refusal is not among
  // the accepted codes and so raises an exception.
  Ref<CyChilkatHTTPResponse> R =
      Send(FileURLFrom, u"COPY", FormatText(u"Destination: %s\r\nOverwrite: F\r\n", {Destination(FileURLTo)}));
  if (R->getStatusCode() == 404) throw QuillFileNotFoundException(404, R->getStatusText());
  Expect(R, {201, 204});
}

// Unlike CopyFile, a missing source is not singled out here: a 404 raises the general
// QuillException through Expect.
void CyWebDAVFileSystem::MoveFile(const Ref<IyURL>& FileURLFrom, const Ref<IyURL>& FileURLTo) {
  Expect(Send(FileURLFrom, u"MOVE", FormatText(u"Destination: %s\r\nOverwrite: F\r\n", {Destination(FileURLTo)})),
         {201, 204});
}

void CyWebDAVFileSystem::MoveFolder(const Ref<IyURL>& FolderURLFrom, const Ref<IyURL>& FolderURLTo) {
  // MOVE works on files and folders alike, so the same request serves both.
  MoveFile(FolderURLFrom, FolderURLTo);
}

// The token in the answer is not read here; callers find it in the LockToken of a later listing's
// entry.
void CyWebDAVFileSystem::Lock(const Ref<IyURL>& URL) { Expect(Send(URL, u"LOCK", LockHeaders, LockBody), {200}); }

void CyWebDAVFileSystem::Unlock(const Ref<IyURL>& URL, StringView LockToken) {
  // The angle brackets are added here, so LockToken must be passed bare, as the listing delivers
  // it.
  Expect(Send(URL, u"UNLOCK", FormatText(u"Lock-Token: <%s>\r\n", {LockToken})), {204});
}

Ref<IyFileSystemID> CyWebDAVFileSystem::URLToID(const Ref<IyURL>& URL) {
  return New<CyURLFileSystemID>(URL, &OpenWebDAVIterator);
}

Ref<IyBufferedInputStream> CyWebDAVFileSystem::OpenBufferedInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&,
                                                                       String& MIME) {
  return Download(URL, MIME);
}

Ref<IyInputStream> CyWebDAVFileSystem::OpenInputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&, String& MIME) {
  return Download(URL, MIME);
}

Ref<IyRewindableInputStream> CyWebDAVFileSystem::OpenRewindableInputStream(const Ref<IyURL>& URL,
                                                                           const Ref<IyADSStore>&, String& MIME) {
  // Raises if the response's stream cannot be rewound.
  return QueryOrRaise<IyRewindableInputStream>(Download(URL, MIME));
}

Ref<IyOutputStream> CyWebDAVFileSystem::OpenOutputStream(const Ref<IyURL>& URL, const Ref<IyADSStore>&) {
  return New<CyChilkatHTTPRequest>(URL, u"PUT")->OpenAsOutputStream();
}
