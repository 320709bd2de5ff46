#include "IO/URLSyntax_y.h"

#include <algorithm>

#include "IO/FileSystem_y.h"
#include "IO/PathSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/RFC2396_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"
#include "System/StringReplace_y.h"
#include "System/Utf_y.h"
#include "Text/UTFUnknown_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer AssertLine1 = 321;
constexpr Integer AssertLine2 = 333;
constexpr Integer AssertLine3 = 447;

namespace {
constexpr StringView URLSyntaxUnit = u"Source\\IO\\URLSyntax_y";

constexpr StringView kFile = u"file:///";
constexpr StringView kFileNetwork = u"file://";
constexpr StringView kZipFile = u"zip:file:///";
constexpr StringView kZipFileNetwork = u"zip:file://";
constexpr StringView kShell = u"shell://";
constexpr StringView kURN = u"urn:";
constexpr StringView kZip = u"zip:";

bool StartsWith(StringView S, StringView Prefix) { return S.substr(0, Prefix.size()) == Prefix; }
bool EndsWith(StringView S, StringView Suffix) {
  return S.size() >= Suffix.size() && S.substr(S.size() - Suffix.size()) == Suffix;
}

// "file:///" and its zip form: the protocol's last "/" is the root folder.
bool SharesRoot(StringView Protocol) { return Protocol == kFile || Protocol == kZipFile; }

bool SupportsQuery(StringView P) {
  return P == kFile || P == u"http://" || P == u"https://" || P == u"zip:http://" || P == u"zip:https://";
}

bool SupportsUserInfo(StringView P) {
  return P == u"ftp://" || P == u"ftps://" || P == u"http://" || P == u"https://" || P == u"sftp://" ||
         P == u"zip:ftp://" || P == u"zip:ftps://" || P == u"zip:http://" || P == u"zip:https://" ||
         P == u"zip:sftp://";
}

bool IsLetter(Char C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// The length of the scheme at the start of S (a letter, then letters,
// digits, "+", "-" and "."), 0 when S does not begin with one.
size_t SchemeLength(StringView S) {
  if (S.empty() || !IsLetter(S[0])) return 0;
  size_t I = 1;
  while (I < S.size() && (IsLetter(S[I]) || IsDigit(S[I]) || S[I] == u'+' || S[I] == u'-' || S[I] == u'.')) ++I;
  return I;
}

// Joins the members of P that Taken holds, in URL order. The protocol of a
// local URL gives its last "/" to the folders when they are taken and begin
// with it, and to nobody when only the authority is taken (its host text
// then ends at the empty host, so host and nodes join into the URL again).
String JoinParts(const TyURLSyntaxParts& P, TNeededURLSyntaxParts Taken) {
  String R;
  R.reserve(P.Protocol.size() + P.UserName.size() + P.Password.size() + P.HostName.size() + P.PortNr.size() +
            P.Folders.size() + P.FileName.size() + P.FileExt.size() + P.Query.size() + P.Fragment.size() + 3);
  const bool TakeHost = Taken.Contains(NeedURLSyntaxHostName);
  const bool TakeFolders = Taken.Contains(NeedURLSyntaxFolders);
  if (Taken.Contains(NeedURLSyntaxProtocol)) {
    StringView Protocol = P.Protocol;
    if (SharesRoot(Protocol) && P.HostName.empty() &&
        ((TakeFolders && StartsWith(P.Folders, u"/")) || (TakeHost && !TakeFolders)))
      Protocol.remove_suffix(1);
    R += Protocol;
  }
  if (Taken.Contains(NeedURLSyntaxUserName)) R += P.UserName;
  if (Taken.Contains(NeedURLSyntaxPasswordSep) && !P.Password.empty()) R += u':';
  if (Taken.Contains(NeedURLSyntaxPassword)) R += P.Password;
  if (Taken.Contains(NeedURLSyntaxUserNameSep) && (!P.UserName.empty() || !P.Password.empty())) R += u'@';
  if (TakeHost) R += P.HostName;
  if (Taken.Contains(NeedURLSyntaxPortNrSep) && !P.PortNr.empty()) R += u':';
  if (Taken.Contains(NeedURLSyntaxPortNr)) R += P.PortNr;
  if (TakeFolders) R += P.Folders;
  if (Taken.Contains(NeedURLSyntaxFileName)) R += P.FileName;
  if (Taken.Contains(NeedURLSyntaxFileExt)) R += P.FileExt;
  if (Taken.Contains(NeedURLSyntaxQuery)) R += P.Query;
  if (Taken.Contains(NeedURLSyntaxFragment)) R += P.Fragment;
  return R;
}

constexpr TNeededURLSyntaxParts AllParts = TNeededURLSyntaxParts::FromBits((1u << 13) - 1);

String ExceptionText(const std::exception& E) {
  if (const auto* X = dynamic_cast<const Exception*>(&E)) return X->Message();
  return UTF8ToCharLenient(E.what());
}

// The case rule of the file system registered for Protocol; case-sensitive
// when there is none or it fails.
bool CaseSensitiveProtocol(StringView Protocol) {
  try {
    if (Ref<IyFileSystem> FS = FileSystems()->FindFileSystems(Protocol)) return FS->getCaseSenstive();
  } catch (...) {
    // A file system that cannot answer counts as case-sensitive.
  }
  return true;
}

// A decoded name that a POSIX path cannot hold as one name.
bool IsPathName(StringView Name) { return Name.find(u'/') == StringView::npos && Name.find(u'\0') == StringView::npos; }

// A folder that is an archive of a zip-based format, by its extension
// compared without case: where a zip URL's path inside the archive begins.
bool IsArchiveFolder(StringView Folder) {
  size_t D = Folder.rfind(u'.');
  return D != StringView::npos && IsZipFileExt(Folder.substr(D));
}

// True when a ".." step of a zip URL's folders climbs out of its archive
// (the first archive folder): the rest would name a file outside it.
bool LeavesArchive(StringView Protocol, StringView Folders) {
  if (!StartsWith(Protocol, kZip)) return false;
  size_t Kept = 0, Archive = 0;
  bool InArchive = false;
  for (const String& F : SplitURLFolders(Folders)) {
    if (F.empty() || F == u".") continue;
    if (F == u"..") {
      if (Kept == 0) continue;
      if (InArchive && Kept == Archive + 1) return true;
      --Kept;
      continue;
    }
    if (!InArchive && IsArchiveFolder(F)) {
      InArchive = true;
      Archive = Kept;
    }
    ++Kept;
  }
  return false;
}

// A final name that is a "." or ".." step becomes a step of the folders, so
// that simplifying resolves it (a/b/.. names the folder a/, not a file).
void FinalStepToFolders(TyURLSyntaxParts& P) {
  if (!StartsWith(P.Folders, u"/")) return;
  String Name = P.FileName + P.FileExt;
  if (Name != u"." && Name != u"..") return;
  P.Folders += Name + u"/";
  P.FileName.clear();
  P.FileExt.clear();
}

// A shell name loses its final dots, as the shell drops them.
void DropFinalDots(TyURLSyntaxParts& P) {
  String Name = P.FileName + P.FileExt;
  if (Name.empty() || Name.back() != u'.') return;
  while (!Name.empty() && Name.back() == u'.') Name.pop_back();
  size_t D = Name.rfind(u'.');
  P.FileName = Name.substr(0, D);
  P.FileExt = D == String::npos ? String() : Name.substr(D);
}
}  // namespace

TyUTFEncoding GetURLEncodingByProtocol(StringView URL) {
  using S = CyURLSyntax;
  static const struct {
    StringView Protocol;
    TyUTFEncoding (*Encoding)();
  } Table[] = {
      {u"file:///", S::PROTOCOL_FILE_ENCODING},
      {u"file://", S::PROTOCOL_FILE_NETWORK_ENCODING},
      {u"ftp://", S::PROTOCOL_FTP_ENCODING},
      {u"http://", S::PROTOCOL_HTTP_ENCODING},
      {u"https://", S::PROTOCOL_HTTPS_ENCODING},
      {u"sftp://", S::PROTOCOL_SFTP_ENCODING},
      {u"shell://", S::PROTOCOL_SHELL_ENCODING},
      {u"zip:file:///", S::PROTOCOL_ZIP_FILE_ENCODING},
      {u"zip:file://", S::PROTOCOL_ZIP_FILE_NETWORK_ENCODING},
      {u"zip:ftp://", S::PROTOCOL_ZIP_FTP_ENCODING},
      {u"zip:http://", S::PROTOCOL_ZIP_HTTP_ENCODING},
      {u"zip:https://", S::PROTOCOL_ZIP_HTTPS_ENCODING},
      {u"zip:sftp://", S::PROTOCOL_ZIP_SFTP_ENCODING},
      {u"zip:shell://", S::PROTOCOL_ZIP_SHELL_ENCODING},
  };
  for (const auto& E : Table)
    if (StartsWith(URL, E.Protocol)) return E.Encoding();
  return enUTF8Encoding;
}

String URLPartToText(StringView EscapedPart) {
  // Most parts hold neither escapes nor other characters than ASCII.
  bool Plain = true;
  for (Char C : EscapedPart)
    if (C == u'%' || C >= 0x80) {
      Plain = false;
      break;
    }
  if (Plain) return String(EscapedPart);
  return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(enUTF16LEEncoding, utfUnescaped, EscapedPart,
                                                                    enUTF8Encoding, utfEscaped);
}

String TextToURLPart(StringView Text) {
  bool Plain = true;
  for (Char C : Text)
    if (!CyRFC2396::IsUnreserved(C)) {
      Plain = false;
      break;
    }
  if (Plain) return String(Text);
  return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(enUTF8Encoding, utfEscaped, Text, enUTF16LEEncoding,
                                                                    utfUnescaped);
}

String HidePassword(StringView URL) {
  size_t Start = URL.find(u"://");
  if (Start == StringView::npos) return String(URL);
  Start += 3;
  size_t End = URL.find_first_of(u"/?#", Start);
  if (End == StringView::npos) End = URL.size();
  size_t At = URL.substr(0, End).rfind(u'@');
  if (At == StringView::npos || At < Start) return String(URL);
  size_t Colon = URL.substr(0, At).find(u':', Start);
  if (Colon == StringView::npos || Colon + 1 == At) return String(URL);
  return String(URL.substr(0, Colon + 1)) + u"***" + String(URL.substr(At));
}

TyArrayOfString SplitURLFolders(StringView Folders) { return CyUTF16LEEncoded::SplitFolders(Folders, u"/"); }
String BuildURLFolders(const TyArrayOfString& Folders) { return CyUTF16LEEncoded::BuildFolders(Folders, u"/"); }

namespace {
// The protocol at the start of the URL's own text: asked where a new
// string would only be compared and dropped (a local protocol is too long
// for a string's inner buffer).
StringView ProtocolView(StringView URL) {
  for (StringView Known : {kURN, kFile, kFileNetwork, kZipFile, kZipFileNetwork})
    if (StartsWith(URL, Known)) return URL.substr(0, Known.size());
  size_t P = URL.find(u"://");
  if (P != StringView::npos) return URL.substr(0, P + 3);
  P = URL.find(u':');
  if (P != StringView::npos) return URL.substr(0, P + 1);
  return StringView();
}
}  // namespace

String CyURLSyntax::ProtocolOf(StringView URL) { return String(ProtocolView(URL)); }
StringView CyURLSyntax::ProtocolViewOf(StringView URL) { return ProtocolView(URL); }

namespace {
// Step 1 of Split: the host after the protocol, which ends at the first "/"
// (the folders' leading "/"); a local URL's protocol holds that "/". Returns
// the rest of the text.
StringView SplitAuthority(StringView R, TyURLSyntaxParts& P) {
  if (P.Protocol.empty()) return R;
  if (SharesRoot(P.Protocol)) {
    P.Folders = u"/";
  } else if (size_t S = R.find(u'/'); S != StringView::npos) {
    P.HostName = R.substr(0, S);
    P.Folders = u"/";
    R = R.substr(S + 1);
  } else if (EndsWith(P.Protocol, u"://") || P.Protocol == kFileNetwork || P.Protocol == kZipFileNetwork) {
    P.HostName = R;
    R = {};
  }
  return R;
}

// Step 2: the fragment and then the query, where the protocol has them.
StringView SplitQueryAndFragment(StringView R, TyURLSyntaxParts& P) {
  if (CyURLSyntax::ProtocolSupportsFragments(P.Protocol)) {
    if (size_t H = R.find(u'#'); H != StringView::npos) {
      P.Fragment = R.substr(H);
      R = R.substr(0, H);
    }
  }
  if (SupportsQuery(P.Protocol)) {
    if (size_t Q = R.find(u'?'); Q != StringView::npos) {
      P.Query = R.substr(Q);
      R = R.substr(0, Q);
    }
  }
  return R;
}

// Step 3: the folders up to the last "/", the file name and the extension
// from the last ".".
void SplitFoldersAndName(StringView R, TyURLSyntaxParts& P) {
  if (size_t L = R.rfind(u'/'); L != StringView::npos) {
    P.Folders += R.substr(0, L + 1);
    R = R.substr(L + 1);
  }
  if (size_t D = R.rfind(u'.'); D != StringView::npos) {
    P.FileName = R.substr(0, D);
    P.FileExt = R.substr(D);
  } else {
    P.FileName = R;
  }
}

// Step 4: user name, password and port out of the host, where the protocol
// has them. Pieces that would not join into the same text again (an empty
// password or port after its ":", empty user information before its "@")
// stay in the host, which then fails validation.
void SplitUserInfoAndPort(TyURLSyntaxParts& P) {
  if (!SupportsUserInfo(P.Protocol)) return;
  TyURLSyntaxParts Q;
  Q.HostName = P.HostName;
  if (size_t At = Q.HostName.find(u'@'); At != String::npos) {
    String UserInfo = Q.HostName.substr(0, At);
    Q.HostName.erase(0, At + 1);
    if (size_t C = UserInfo.find(u':'); C != String::npos) {
      Q.UserName = UserInfo.substr(0, C);
      Q.Password = UserInfo.substr(C + 1);
    } else {
      Q.UserName = std::move(UserInfo);
    }
  }
  if (size_t C = Q.HostName.rfind(u':'); C != String::npos) {
    Q.PortNr = Q.HostName.substr(C + 1);
    Q.HostName.erase(C);
  }
  if (JoinParts(Q, AllParts) != P.HostName) return;
  P.UserName = std::move(Q.UserName);
  P.Password = std::move(Q.Password);
  P.PortNr = std::move(Q.PortNr);
  P.HostName = std::move(Q.HostName);
}
}  // namespace

TyURLSyntaxParts CyURLSyntax::Split(StringView URL) {
  yAssert(!IsURN(URL), URLSyntaxUnit, AssertLine1);
  TyURLSyntaxParts P;
  if (URL.empty()) return P;
  if (URL == u"." || URL == u"..") {
    P.Folders = URL;
    return P;
  }
  P.Protocol = ProtocolOf(URL);
  StringView R = SplitAuthority(URL.substr(P.Protocol.size()), P);
  R = SplitQueryAndFragment(R, P);
  SplitFoldersAndName(R, P);
  SplitUserInfoAndPort(P);
  yAssert(JoinParts(P, AllParts) == URL, URLSyntaxUnit, AssertLine2);
  return P;
}

namespace {
void Assign(TyURLSyntaxParts&& P, String& Protocol, String& UserName, String& Password, String& HostName,
            String& PortNr, String& Folders, String& FileName, String& FileExt, String& Query, String& Fragment) {
  Protocol = std::move(P.Protocol);
  UserName = std::move(P.UserName);
  Password = std::move(P.Password);
  HostName = std::move(P.HostName);
  PortNr = std::move(P.PortNr);
  Folders = std::move(P.Folders);
  FileName = std::move(P.FileName);
  FileExt = std::move(P.FileExt);
  Query = std::move(P.Query);
  Fragment = std::move(P.Fragment);
}
}  // namespace

void CyURLSyntax::Split(StringView URL, String& Protocol, String& UserName, String& Password, String& HostName,
                        String& PortNr, String& Folders, String& FileName, String& FileExt, String& Query,
                        String& Fragment) {
  Assign(Split(URL), Protocol, UserName, Password, HostName, PortNr, Folders, FileName, FileExt, Query, Fragment);
}

void CyURLSyntax::SplitToUTF16LEUnescaped(StringView URL, String& Protocol, String& UserName, String& Password,
                                          String& HostName, String& PortNr, String& Folders, String& FileName,
                                          String& FileExt, String& Query, String& Fragment) {
  Assign(SplitToUTF16LEUnescaped(URL), Protocol, UserName, Password, HostName, PortNr, Folders, FileName, FileExt,
         Query, Fragment);
}

String CyURLSyntax::BuildFromUTF16LEUnescaped(StringView Protocol, StringView UserName, StringView Password,
                                              StringView HostName, StringView PortNr, StringView Folders,
                                              StringView FileName, StringView FileExt, StringView Query,
                                              StringView Fragment) {
  return BuildFromUTF16LEUnescaped(TyURLSyntaxParts{String(Protocol), String(UserName), String(Password),
                                                    String(HostName), String(PortNr), String(Folders), String(FileName),
                                                    String(FileExt), String(Query), String(Fragment)});
}

String CyURLSyntax::Build(const TyURLSyntaxParts& Parts) { return JoinParts(Parts, AllParts); }

String CyURLSyntax::Build(StringView Protocol, StringView UserName, StringView Password, StringView HostName,
                          StringView PortNr, StringView Folders, StringView FileName, StringView FileExt,
                          StringView Query, StringView Fragment) {
  TyURLSyntaxParts P{String(Protocol), String(UserName), String(Password), String(HostName), String(PortNr),
                     String(Folders),  String(FileName), String(FileExt),  String(Query),    String(Fragment)};
  return JoinParts(P, AllParts);
}

TyURLSyntaxParts CyURLSyntax::SplitToUTF16LEUnescaped(StringView URL) {
  TyURLSyntaxParts P = Split(URL);
  TyArrayOfString Folders = SplitURLFolders(P.Folders);
  for (String& F : Folders) F = URLPartToText(F);
  P.Folders = BuildURLFolders(Folders);
  P.FileName = URLPartToText(P.FileName);
  P.FileExt = URLPartToText(P.FileExt);
  return P;
}

String CyURLSyntax::BuildFromUTF16LEUnescaped(const TyURLSyntaxParts& Parts) {
  TyURLSyntaxParts P = Parts;
  TyArrayOfString Folders = SplitURLFolders(P.Folders);
  for (String& F : Folders) F = TextToURLPart(F);
  P.Folders = BuildURLFolders(Folders);
  P.FileName = TextToURLPart(P.FileName);
  P.FileExt = TextToURLPart(P.FileExt);
  return JoinParts(P, AllParts);
}

namespace {
// Where a local URL's path ends: at its first "?" or "#", else at its end.
size_t PathEnd(StringView R) {
  size_t End = 0;
  while (End < R.size() && R[End] != u'?' && R[End] != u'#') ++End;
  return End;
}

// The extension Split gives, found by Split's steps on the text itself
// without making the other parts: an extension is asked for far more often
// than anything else (every detection of a document's kind asks for it).
StringView FileExtOf(StringView URL) {
  // A local URL, the common case: its path follows the protocol, and a
  // query or a fragment ends it.
  if (StartsWith(URL, kFile)) {
    StringView R = URL.substr(kFile.size());
    R = R.substr(0, PathEnd(R));
    if (size_t L = R.rfind(u'/'); L != StringView::npos) R = R.substr(L + 1);
    const size_t D = R.rfind(u'.');
    return D == StringView::npos ? StringView() : R.substr(D);
  }
  if (URL == u"." || URL == u"..") return StringView();
  const StringView Protocol = ProtocolView(URL);
  StringView R = URL.substr(Protocol.size());
  if (!Protocol.empty() && !SharesRoot(Protocol)) {
    if (size_t S = R.find(u'/'); S != StringView::npos) R = R.substr(S + 1);
    else if (EndsWith(Protocol, u"://") || Protocol == kFileNetwork || Protocol == kZipFileNetwork) return StringView();
  }
  // The fragment and the query end the path: one pass finds the first of
  // the two the protocol knows.
  const bool Fragments = CyURLSyntax::ProtocolSupportsFragments(Protocol), Query = SupportsQuery(Protocol);
  if (Fragments || Query) {
    size_t End = 0;
    while (End < R.size() && !((Fragments && R[End] == u'#') || (Query && R[End] == u'?'))) ++End;
    R = R.substr(0, End);
  }
  if (size_t L = R.rfind(u'/'); L != StringView::npos) R = R.substr(L + 1);
  const size_t D = R.rfind(u'.');
  return D == StringView::npos ? StringView() : R.substr(D);
}
}  // namespace

String CyURLSyntax::GetParts(TNeededURLSyntaxParts Needed, StringView URL, bool Positive) {
  if (URL.empty()) return String();
  if (IsURN(URL)) return Needed == TNeededURLSyntaxParts{NeedURLSyntaxProtocol} ? String(kURN) : String();
  TNeededURLSyntaxParts Taken = Positive ? Needed : AllParts - Needed;
  if (Taken == TNeededURLSyntaxParts{NeedURLSyntaxFileExt}) return String(FileExtOf(URL));
  return JoinParts(Split(URL), Taken);
}

String CyURLSyntax::FoldersHeadOf(StringView URL) {
  // The protocol's last "/" is the root folder, so the head of a local URL
  // is its text up to the last "/": nothing but a query or a fragment could
  // place that "/" outside the folders.
  if (StartsWith(URL, kFile) && PathEnd(URL) == URL.size()) return String(URL.substr(0, URL.rfind(u'/') + 1));
  return GetParts({NeedURLSyntaxProtocol, NeedURLSyntaxUserName, NeedURLSyntaxUserNameSep, NeedURLSyntaxPassword,
                   NeedURLSyntaxPasswordSep, NeedURLSyntaxHostName, NeedURLSyntaxPortNr, NeedURLSyntaxPortNrSep,
                   NeedURLSyntaxFolders},
                  URL, true);
}

String CyURLSyntax::GetFirstDirectory(StringView URL, bool Negative) {
  size_t S = URL.find(u'/');
  if (S == StringView::npos) return Negative ? String() : String(URL);
  return String(Negative ? URL.substr(S + 1) : URL.substr(0, S + 1));
}

String CyURLSyntax::CorrectEncodingAndScaping(StringView URL) {
  TyURLSyntaxParts P = SplitToUTF16LEUnescaped(URL);
  if (P.Protocol.empty()) return String(URL);
  return BuildFromUTF16LEUnescaped(P);
}

String CyURLSyntax::Simplify(StringView URL) {
  if (IsURN(URL)) return String(URL);
  try {
    return SimplifyCanonical(CorrectEncodingAndScaping(URL));
  } catch (...) {
    return String();
  }
}

String CyURLSyntax::SimplifyCanonical(StringView URL) {
  TyURLSyntaxParts P = Split(URL);
  if (P.Protocol.empty()) return String();
  FinalStepToFolders(P);
  if (LeavesArchive(P.Protocol, P.Folders)) throw QuillException(u"The URL is not valid (%s).", {HidePassword(URL)});
  P.Folders = BuildURLFolders(CyUTFUnknown::SimplifyFolders(SplitURLFolders(P.Folders), enUTF8Encoding));
  // A shell name loses its final dots as the shell does. File names keep
  // them: "name." and "name" are two files of a POSIX file system.
  if (P.Protocol == kShell) DropFinalDots(P);
  return JoinParts(P, AllParts);
}

bool ZipArchiveRoot(StringView ZipURL, String& Root) {
  size_t Depth = 0;
  for (StringView Rest = ZipURL; StartsWith(Rest, kZip); Rest.remove_prefix(kZip.size())) ++Depth;
  if (Depth == 0) return false;
  TyURLSyntaxParts P = CyURLSyntax::Split(ZipURL);
  for (size_t Start = 0;;) {
    size_t End = P.Folders.find(u'/', Start);
    if (End == String::npos) return false;
    StringView Name = StringView(P.Folders).substr(Start, End - Start);
    size_t Dot = Name.rfind(u'.');
    if (Dot != StringView::npos && IsZipFileExt(Name.substr(Dot)) && --Depth == 0) {
      P.Folders.resize(End + 1);
      P.FileName.clear();
      P.FileExt.clear();
      P.Query.clear();
      P.Fragment.clear();
      Root = CyURLSyntax::Build(P);
      return true;
    }
    Start = End + 1;
  }
}

String CyURLSyntax::Combine(StringView URL1, StringView URL2) {
  yAssert(IsValidURL(URL1), URLSyntaxUnit, AssertLine3);
  String R;
  if (IsAbsoluteURL(URL2)) {
    // An absolute reference stands for itself, but like any result it must
    // be a valid URL.
    if (!IsValidURL(URL2)) throw QuillException(u"The URL is not valid (%s).", {HidePassword(URL2)});
    return String(URL2);
  }
  String ArchiveRoot;
  if (StartsWith(URL2, u"/") && ZipArchiveRoot(URL1, ArchiveRoot)) {
    // Inside an archive the root is the archive's: "/x" and "//x" name
    // entries of the same archive, never a place beside it.
    size_t Start = URL2.find_first_not_of(u'/');
    R = ArchiveRoot + String(Start == StringView::npos ? StringView() : URL2.substr(Start));
  } else if (StartsWith(URL2, u"//")) R = GetParts({NeedURLSyntaxProtocol}, URL1, true) + String(URL2.substr(2));
  else if (StartsWith(URL2, u"/"))
    R = GetParts({NeedURLSyntaxProtocol, NeedURLSyntaxUserName, NeedURLSyntaxUserNameSep, NeedURLSyntaxPassword,
                  NeedURLSyntaxPasswordSep, NeedURLSyntaxHostName, NeedURLSyntaxPortNr, NeedURLSyntaxPortNrSep},
                 URL1, true) +
        String(URL2);
  else
    R = GetParts({NeedURLSyntaxProtocol, NeedURLSyntaxUserName, NeedURLSyntaxUserNameSep, NeedURLSyntaxPassword,
                  NeedURLSyntaxPasswordSep, NeedURLSyntaxHostName, NeedURLSyntaxPortNr, NeedURLSyntaxPortNrSep,
                  NeedURLSyntaxFolders},
                 URL1, true) +
        String(URL2);
  if (!IsValidURL(R)) throw QuillException(u"The URL is not valid (%s).", {HidePassword(R)});
  return Simplify(R);
}

String CyURLSyntax::MakeRelative(StringView URL1, StringView URL2) {
  if (!(IsValidFileURL(URL1) && IsLocalURL(URL1) && IsValidFileURL(URL2) && IsLocalURL(URL2))) return String(URL2);
  TyURLSyntaxParts Base = Split(URL1), Target = Split(URL2);
  // Every local URL has the one root "/" in the place of a drive.
  if (Base.HostName != Target.HostName) return String(URL2);
  // The pieces that end with "/": /a/b/ gives the empty piece, a and b.
  TyArrayOfString B = yString::Split(Base.Folders, u"/"), T = yString::Split(Target.Folders, u"/");
  size_t Same = 0;
  while (Same < B.size() && Same < T.size() && B[Same] == T[Same]) ++Same;
  String R;
  for (size_t I = Same; I < B.size(); ++I) R += u"../";
  for (size_t I = Same; I < T.size(); ++I) R += T[I] + u"/";
  return R + Target.FileName + Target.FileExt;
}

bool CyURLSyntax::AreEqual(StringView URL1, StringView URL2) {
  bool CaseSensitive = CaseSensitiveProtocol(ProtocolOf(URL1));
  String S1 = Simplify(URL1), S2 = Simplify(URL2);
  return CaseSensitive ? CyStringCompare::SameTextCaseSensitive(S1, S2) : CyStringCompare::SameTextIgnoreCase(S1, S2);
}

bool CyURLSyntax::IsURN(StringView URL) { return StartsWith(URL, kURN); }
bool CyURLSyntax::IsLocalURL(StringView URL) { return StartsWith(URL, kFile); }
bool CyURLSyntax::IsShellURL(StringView URL) { return StartsWith(URL, kShell); }
bool CyURLSyntax::IsLocalOrNetworkURL(StringView URL) { return StartsWith(URL, kFileNetwork); }
bool CyURLSyntax::IsLocalOrNetworkOrShellURL(StringView URL) { return IsLocalOrNetworkURL(URL) || IsShellURL(URL); }

bool CyURLSyntax::IsHierarchicalURL(StringView URL) {
  while (StartsWith(URL, kZip)) URL.remove_prefix(kZip.size());
  size_t N = SchemeLength(URL);
  return N > 0 && URL.substr(N, 3) == u"://";
}

bool CyURLSyntax::IsAbsoluteURL(StringView URL) { return IsHierarchicalURL(URL) || IsURN(URL); }

bool CyURLSyntax::ProtocolSupportsFragments(StringView P) {
  return P == kFile || P == kFileNetwork || P == kZipFile || P == kZipFileNetwork || P == u"http://" ||
         P == u"https://" || P == u"zip:http://" || P == u"zip:https://";
}

bool CyURLSyntax::IsValidURL(StringView URL) {
  String Error;
  return IsValidURL(URL, Error);
}

bool CyURLSyntax::IsValidURL(StringView URL, String& Error) { return Validate(URL, Error, nullptr); }

bool CyURLSyntax::Validate(StringView URL, String& Error, String* Canonical) {
  Error.clear();
  if (IsURN(URL)) {
    if (Canonical) *Canonical = URL;
    return true;
  }
  auto Fail = [&Error](StringView Text) {
    Error = Text;
    return false;
  };
  try {
    TyURLSyntaxParts P = SplitToUTF16LEUnescaped(URL);
    Ref<IyFileSystem> FS = FileSystems()->FindFileSystems(P.Protocol);
    String Rebuilt = BuildFromUTF16LEUnescaped(P);
    if (!CyStringCompare::SameTextIgnoreCase(Rebuilt, URL)) return Fail(u"Encoding and Scaping");
    size_t N = SchemeLength(P.Protocol);
    if (N == 0 || N >= P.Protocol.size() || P.Protocol[N] != u':') return Fail(u"Protocol");
    // A local URL has no host: its protocol ends in the root folder.
    if (!SharesRoot(P.Protocol) && P.HostName.empty()) return Fail(u"HostName");
    if (P.HostName.find(u'\\') != String::npos) return Fail(u"HostName");
    // An "@" or a final ":" left in the host: user information or a port
    // that is empty after its separator.
    if (SupportsUserInfo(P.Protocol) && (P.HostName.find(u'@') != String::npos || EndsWith(P.HostName, u":")))
      return Fail(u"HostName");
    // "file://" reaches the local file system through localhost only.
    if ((P.Protocol == kFileNetwork || P.Protocol == kZipFileNetwork) &&
        !CyStringCompare::SameTextIgnoreCase(P.HostName, u"localhost"))
      return Fail(u"HostName");
    if (!P.PortNr.empty()) {
      try {
        yString::ToInteger(P.PortNr);
      } catch (const EConvertError&) {
        return Fail(u"PortNr");
      }
    }
    if (FS && !FS->IsValidFolders(P.Folders)) return Fail(u"Folders");
    TyURLSyntaxParts Steps = P;
    FinalStepToFolders(Steps);
    if (LeavesArchive(Steps.Protocol, Steps.Folders)) return Fail(u"Folders");
    if (FS && !FS->IsValidFileNameExt(P.FileName)) return Fail(u"FileName");
    if (!P.FileExt.empty() && P.FileExt.back() == u' ') return Fail(u"FileExt");
    if (FS && !FS->IsValidFileNameExt(P.FileExt)) return Fail(u"FileExt");
    if (Canonical) *Canonical = std::move(Rebuilt);
    return true;
  } catch (const std::exception& E) {
    Error = ExceptionText(E);
    return false;
  }
}

bool CyURLSyntax::CheckAndSimplify(StringView URL, String& Simple) {
  String Error, Canonical;
  if (!Validate(URL, Error, &Canonical)) return false;
  if (IsURN(URL)) {
    Simple = URL;
    return true;
  }
  // The canonical escaping is already there: what is left of Simplify.
  try {
    Simple = SimplifyCanonical(Canonical);
  } catch (...) {
    Simple.clear();
    return false;
  }
  return true;
}

bool CyURLSyntax::IsValidFileURL(StringView URL) {
  if (!IsValidURL(URL) || IsURN(URL)) return false;
  TyURLSyntaxParts P = Split(URL);
  return !(P.FileName.empty() && P.FileExt.empty() && P.Fragment.empty());
}

bool CyURLSyntax::IsValidFolderURL(StringView URL) {
  if (!IsValidURL(URL) || IsURN(URL)) return false;
  TyURLSyntaxParts P = Split(URL);
  return P.FileName.empty() && P.FileExt.empty() && P.Fragment.empty();
}

bool CyURLSyntax::IsValidFileURLAndHierarchical(StringView URL) {
  return IsValidFileURL(URL) && IsHierarchicalURL(URL);
}
bool CyURLSyntax::IsValidURLAndHierarchical(StringView URL) { return IsValidURL(URL) && IsHierarchicalURL(URL); }
bool CyURLSyntax::IsValidURLAndURN(StringView URL) { return IsValidURL(URL) && IsURN(URL); }

StringView CyURLSyntax::PlainLocalPathOf(StringView URL) {
  // A local URL of plain characters (no escape, no query or fragment, no
  // character a name may not hold) is its path as it stands after the
  // protocol: splitting, unescaping and joining would give the same text.
  if (!StartsWith(URL, kFile)) return StringView();
  const StringView Rest = URL.substr(kFile.size() - 1);
  // Bit C of the two words is set for each plain character C.
  constexpr uint64_t Plain[2] = {
      ~uint64_t(0) << 0x20 & ~(uint64_t(1) << u'%') & ~(uint64_t(1) << u'?') & ~(uint64_t(1) << u'#'), ~uint64_t(0)};
  for (const Char C : Rest)
    if (C >= 0x80 || !(Plain[C >> 6] >> (C & 63) & 1)) return StringView();
  return Rest;
}

bool CyURLSyntax::JoinLocalEntryURL(StringView FolderURL, StringView Name, bool IsFolder, String& URL) {
  if (!StartsWith(FolderURL, kFile) || FolderURL.back() != u'/' || FolderURL.find_first_of(u"?#") != StringView::npos)
    return false;
  if (Name.empty() || Name == u"." || Name == u"..") return false;
  // Unreserved ASCII stays as it is and passes every check of a name; other
  // characters are escaped as UTF-8, which unescapes to the same name when
  // each surrogate is one of a pair.
  bool Ascii = true;
  for (size_t I = 0; I < Name.size(); ++I) {
    const Char C = Name[I];
    if (C < 0x80) {
      if (!CyRFC2396::IsUnreserved(C)) return false;
      continue;
    }
    Ascii = false;
    if (C >= 0xDC00 && C <= 0xDFFF) return false;
    if (C >= 0xD800 && C <= 0xDBFF) {
      if (I + 1 >= Name.size() || Name[I + 1] < 0xDC00 || Name[I + 1] > 0xDFFF) return false;
      ++I;
    }
  }
  String R;
  R.reserve(FolderURL.size() + Name.size() + 1);
  R.append(FolderURL);
  if (Ascii) {
    R.append(Name);
  } else if (IsFolder) {
    R += TextToURLPart(Name);
  } else {
    // As a path's split gives them: the name before its last ".", and the
    // extension from it.
    const size_t D = Name.rfind(u'.');
    R += TextToURLPart(Name.substr(0, D));
    if (D != StringView::npos) R += TextToURLPart(Name.substr(D));
  }
  if (IsFolder) R += u'/';
  URL = std::move(R);
  return true;
}

String CyURLSyntax::ToPathSyntax(StringView URL) {
  if (const StringView Plain = PlainLocalPathOf(URL); !Plain.empty()) return String(Plain);
  TyURLSyntaxParts P = Split(URL);
  const bool Local = P.Protocol == kFile;
  const bool Network = P.Protocol == kFileNetwork;
  const bool Shell = P.Protocol == kShell;
  auto Refuse = [&URL]() { return QuillException(u"Cannot convert the URL to a path: \"%s\".", {HidePassword(URL)}); };
  if (!Local && !Network && !Shell) throw Refuse();
  // A "file://" URL is local through localhost only: no other host has a
  // path here.
  if (Network && !CyStringCompare::SameTextIgnoreCase(P.HostName, u"localhost")) throw Refuse();
  TyArrayOfString Folders = SplitURLFolders(P.Folders);
  for (String& F : Folders) {
    F = URLPartToText(F);
    if (!IsPathName(F)) throw Refuse();
  }
  String FileName = URLPartToText(P.FileName), FileExt = URLPartToText(P.FileExt);
  if (!IsPathName(FileName) || !IsPathName(FileExt)) throw Refuse();
  String PathFolders = BuildURLFolders(Folders);
  if (Shell) PathFolders.erase(0, 1);
  String Path = CyPathSyntax::Build(u"", PathFolders, FileName, FileExt);
  // A shell URL names items below a shell item only: anything else would
  // turn into a path relative to whatever folder is current.
  if (Shell && !CyPathSyntax::IsShellPath(Path)) throw Refuse();
  return Path;
}

TyArrayOfString CyURLSyntax::ToPathSyntax(const TyArrayOfString& URLs) {
  TyArrayOfString R;
  for (const String& URL : URLs)
    if (IsLocalOrNetworkURL(URL)) R.push_back(ToPathSyntax(URL));
  return R;
}

String CyURLSyntax::ToPathSyntaxEncoding(StringView URL, bool RespectMarkers) {
  static constexpr const char16_t* Hex = u"0123456789abcdef";
  String R(URL);
  auto Both = [&R](StringView Lower, StringView By) {
    R = ReplaceAllText(R, Lower, By, true);
    String Upper(Lower);
    for (Char& C : Upper)
      if (C >= u'a' && C <= u'f') C = static_cast<Char>(C - u'a' + u'A');
    R = ReplaceAllText(R, Upper, By, true);
  };
  if (!RespectMarkers) {
    R = ReplaceAllText(R, u"%26", u"&", true);
    R = ReplaceAllText(R, u"%40", u"@", true);
    Both(u"%2b", u"+");
    Both(u"%2e", u".");
    Both(u"%3e", u">");
    Both(u"%3f", u"?");
    Both(u"%5b", u"[");
    Both(u"%5d", u"]");
    Both(u"%7b", u"{");
    Both(u"%7d", u"}");
  }
  R = ReplaceAllText(R, u"%20", u" ", true);
  R = ReplaceAllText(R, u"%22", u"\"", true);
  R = ReplaceAllText(R, u"%23", u"#", true);
  R = ReplaceAllText(R, u"%25", u"%", true);
  R = ReplaceAllText(R, u"%27", u"'", true);
  for (unsigned V = 128; V <= 255; ++V) {
    const Char Escape[3] = {u'%', Hex[V >> 4], Hex[V & 15]};
    Both(StringView(Escape, 3), String(1, static_cast<Char>(V)));
  }
  return R;
}

String CyURLSyntax::GetLongURL(StringView ShortURL) {
  if (!(IsLocalURL(ShortURL) && IsValidURL(ShortURL))) return String(ShortURL);
  return CyPathSyntax::ToURLSyntax(CyPathSyntax::GetLongPath(ToPathSyntax(ShortURL)));
}

bool CyURLSyntax::IsReadOnly(StringView URL) {
  if (!IsLocalOrNetworkURL(URL)) return false;
  String Path;
  try {
    Path = ToPathSyntax(URL);
  } catch (const QuillException&) {
    // No local path: nothing here can be examined, as for a missing file.
    return true;
  }
  return CyPathSyntax::IsReadOnly(Path);
}

bool IsZipFileExt(StringView FileExt) {
  static constexpr StringView Extensions[] = {
      u".3dxml", u".apk",  u".cdpz", u".docm", u".docx",  u".dotm", u".dotx", u".epub", u".epub2", u".glox", u".idml",
      u".jar",   u".kmz",  u".mscz", u".mxl",  u".nupkg", u".odf",  u".odg",  u".odp",  u".ods",   u".odt",  u".pmlz",
      u".potm",  u".potx", u".ppam", u".ppsm", u".ppsx",  u".pptm", u".pptx", u".sldm", u".sldx",  u".thmx", u".vsix",
      u".war",   u".xlam", u".xlsb", u".xlsm", u".xlsx",  u".xltm", u".xltx", u".zip"};
  for (StringView E : Extensions)
    if (CyStringCompare::SameTextIgnoreCase(FileExt, E)) return true;
  return false;
}
