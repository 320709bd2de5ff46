/*
 * Implements a URL object that holds one text, _URL, and works out its parts from that text on
 * request. The constructors that check pass through CheckAndStore, so what they store is the
 * simplified form or an exception leaves the constructor. Reading goes the other way: getParts
 * cuts the stored, still escaped text, and the readable getters decode the piece they asked for.
 * Changes never touch the object; Replace, getParent and the host's Add build a new URL that is
 * checked again. Free functions at the end convert between paths and URLs and answer failure with
 * an empty text.
 */
#include "IO/URL_y.h"

#include "IO/FileSystem_y.h"
#include "IO/MIMETypes_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"

namespace {
Int64 URLSign(Integer V) { return V < 0 ? -1 : V > 0 ? 1 : 0; }

// A separator is requested only when its part is not asked for alone. {urlPortNr} on a URL with
// port 8080 gives "8080", which getPortNr can convert, while a larger set such as HostParts keeps
// the ":" so that the joined text is still a URL.
TNeededURLSyntaxParts ToNeededURLSyntaxParts(TyURLParts Parts) {
  TNeededURLSyntaxParts R;
  if (Parts.Contains(urlProtocol)) R.Include(NeedURLSyntaxProtocol);
  if (Parts.Contains(urlUserName)) {
    R.Include(NeedURLSyntaxUserName);
    if (Parts != TyURLParts{urlUserName}) R.Include(NeedURLSyntaxUserNameSep);
  }
  if (Parts.Contains(urlPassword)) {
    R.Include(NeedURLSyntaxPassword);
    if (Parts != TyURLParts{urlPassword}) R.Include(NeedURLSyntaxPasswordSep);
  }
  if (Parts.Contains(urlHostName)) R.Include(NeedURLSyntaxHostName);
  if (Parts.Contains(urlPortNr)) {
    R.Include(NeedURLSyntaxPortNr);
    if (Parts != TyURLParts{urlPortNr}) R.Include(NeedURLSyntaxPortNrSep);
  }
  if (Parts.Contains(urlFolders)) R.Include(NeedURLSyntaxFolders);
  if (Parts.Contains(urlFileName)) R.Include(NeedURLSyntaxFileName);
  if (Parts.Contains(urlFileExt)) R.Include(NeedURLSyntaxFileExt);
  if (Parts.Contains(urlQuery)) R.Include(NeedURLSyntaxQuery);
  if (Parts.Contains(urlFragment)) R.Include(NeedURLSyntaxFragment);
  return R;
}

// The two sets divide the ten parts without overlap, so the host text followed by the nodes text
// covers the whole URL again.
constexpr TyURLParts HostParts{urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr};
constexpr TyURLParts NodesParts{urlFolders, urlFileName, urlFileExt, urlQuery, urlFragment};

bool EndsWithSlash(StringView S) { return !S.empty() && S.back() == u'/'; }

// The readable text of a URL's stored part.
String Decoded(StringView Part) { return URLPartToText(Part); }
}  // namespace

CyURL::CyURL(StringView Protocol, StringView UserName, StringView Password, StringView HostName, StringView PortNr,
             StringView Folders, StringView FileName, StringView FileExt, StringView Query, StringView Fragment) {
  // The root "/" of a local URL's protocol is also its folders' first "/":
  // a host there would be read as the first folder.
  if ((Protocol == CyURLSyntax::PROTOCOL_FILE() || Protocol == CyURLSyntax::PROTOCOL_ZIP_FILE()) && !HostName.empty())
    throw QuillException(u"The URL is not valid (%s).",
                         {String(Protocol) + String(HostName) + String(Folders) + String(FileName) + String(FileExt)});
  // A password without a user name is dropped with the user information.
  CheckAndStore(CyURLSyntax::Build(Protocol, UserName, UserName.empty() ? StringView() : Password, HostName, PortNr,
                                   Folders, FileName, FileExt, Query, Fragment));
}

// Nothing is put between the two texts. A "/" doubled where they meet would count as an empty
// folder, which the canonical form drops.
CyURL::CyURL(const Ref<IyURLHost>& Host, const Ref<IyURLNodes>& Nodes) {
  CheckAndStore(Host->getToStr() + Nodes->getToStr());
}

CyURL::CyURL(StringView URL) { CheckAndStore(String(URL)); }

// With false the text is stored as it is. The caller then guarantees that it is already canonical,
// because the comparisons and part getters work on the stored text without checking it.
CyURL::CyURL(StringView URL, bool CheckAndSimplity) {
  if (CheckAndSimplity) CheckAndStore(String(URL));
  else _URL = URL;
}

void CyURL::CheckAndStore(String URL) {
  if (!CyURLSyntax::CheckAndSimplify(URL, _URL))
    throw QuillException(u"The URL is not valid (%s).", {HidePassword(URL)});
}

// _CaseRule packs the registry generation and the answer into one word: generation 3 with a
// case-sensitive file system is stored as 7, and 7 >> 1 gives 3 again. Once the generation moves
// to 4 the word no longer matches and the lookup is repeated. Relaxed order is enough because both
// values travel in a single atomic word.
bool CyURL::CaseSensitive() const noexcept {
  // Read before the lookup: if the registry changes meanwhile, the answer is filed under the old
  // generation and the next call asks again.
  const uint64_t Generation = FileSystemsGeneration();
  uint64_t Rule = _CaseRule.load(std::memory_order_relaxed);
  if ((Rule >> 1) == Generation) return (Rule & 1) != 0;
  // Stays true when no file system is registered for the protocol or the lookup throws, which must
  // not escape a noexcept function.
  bool Sensitive = true;
  try {
    if (Ref<IyFileSystem> FS = FileSystems()->FindFileSystems(CyURLSyntax::ProtocolOf(_URL)))
      Sensitive = FS->getCaseSenstive();
  } catch (...) {
    Sensitive = true;
  }
  _CaseRule.store((Generation << 1) | (Sensitive ? 1 : 0), std::memory_order_relaxed);
  return Sensitive;
}

Int64 CyURL::CompareToObject(const Ref<IyObject>& O) {
  try {
    const String* Other = nullptr;
    String OtherText;
    if (auto* U = dynamic_cast<CyURL*>(O.get())) {
      Other = &U->_URL;
    } else if (auto I = Query<IyURL>(O)) {
      OtherText = I->getToStr();
      Other = &OtherText;
    } else {
      return CyObject::CompareToObject(O);
    }
    // This URL's file system decides the case rule; the other side's is not consulted.
    return CaseSensitive() ? URLSign(CyStringCompare::CompareCaseSensitive(_URL, *Other))
                           : URLSign(CyStringCompare::CompareIgnoreCase(_URL, *Other));
  } catch (...) {
    return CyObject::CompareToObject(O);
  }
}

Integer CyURL::Compare(const Ref<IyURLNode>& URLNode1, const Ref<IyURLNode>& URLNode2) {
  return static_cast<Integer>(URLNode1->CompareToObject(URLNode2));
}

// Part goes in as given, so it must already be escaped and carry its own separator, such as ".xml"
// for the extension. Emptying the user name also drops the password, and an invalid result throws.
// A URN must not get here, since Split does not accept one.
Ref<IyURL> CyURL::Replace(TyURLPart URLPart, StringView Part) {
  TyURLSyntaxParts P = CyURLSyntax::Split(_URL);
  // URLPart is the index, so this order has to follow the values of TyURLPart.
  String* Fields[] = {&P.Protocol, &P.UserName, &P.Password, &P.HostName, &P.PortNr,
                      &P.Folders,  &P.FileName, &P.FileExt,  &P.Query,    &P.Fragment};
  *Fields[URLPart] = Part;
  return New<CyURL>(P.Protocol, P.UserName, P.Password, P.HostName, P.PortNr, P.Folders, P.FileName, P.FileExt, P.Query,
                    P.Fragment);
}

// Null when no nodes remain after the last one is taken off.
Ref<IyURL> CyURL::getParent() {
  Ref<IyURLNodes> AllButLast = getNodes()->getAllButLast();
  if (AllButLast->getIsEmpty()) return nullptr;
  return getHost()->Add(AllButLast);
}

Ref<IyURLHost> CyURL::getHost() { return New<CyURLHost>(getParts(HostParts)); }
Ref<IyURLNodes> CyURL::getNodes() { return New<CyURLNodes>(getParts(NodesParts)); }

String CyURL::getParts(TyURLParts URLParts) {
  return CyURLSyntax::GetParts(ToNeededURLSyntaxParts(URLParts), _URL, true);
}

String CyURL::getProtocol() { return getParts({urlProtocol}); }

String CyURL::getUserName() {
  // User information is kept as written, so a valid URL can still hold escapes that do not decode;
  // these give an empty text.
  try {
    return Decoded(getParts({urlUserName}));
  } catch (...) {
    return String();
  }
}

String CyURL::getPassword() {
  try {
    return Decoded(getParts({urlPassword}));
  } catch (...) {
    return String();
  }
}

Integer CyURL::getPortNr(Integer Default) {
  String Port = getParts({urlPortNr});
  if (Port.empty()) return Default;
  return yString::ToInteger(Port);
}

TyArrayOfString CyURL::getFoldersAsParts() {
  TyArrayOfString Folders = SplitURLFolders(getParts({urlFolders}));
  // Decoding follows the split, so an escaped "/" cannot divide a name: "/a%2Fb/c/" gives "a/b"
  // and "c".
  for (String& F : Folders) F = Decoded(F);
  return Folders;
}

String CyURL::getFolders() { return BuildURLFolders(getFoldersAsParts()); }
String CyURL::getFoldersFileNameExt() { return getFolders() + getFileNameExt(); }
String CyURL::getFileNameExt() { return Decoded(getParts({urlFileName, urlFileExt})); }
String CyURL::getFileExt() { return Decoded(getParts({urlFileExt})); }
String CyURL::getMIME() { return URLToMIME(_URL, u""); }

bool CyURL::getIsFolder() {
  if (!EndsWithSlash(_URL)) return false;
  String Protocol = getProtocol();
  if (Protocol != u"http://" && Protocol != u"https://") return true;
  return getParts({urlFolders}) != u"/";
}

bool CyURL::getIsFile() { return !getIsFolder(); }
bool CyURL::getIsLocal() { return CyURLSyntax::IsLocalURL(_URL); }
bool CyURL::getIsLocalOrNetwork() { return CyURLSyntax::IsLocalOrNetworkURL(_URL); }
bool CyURL::getIsLocalOrNetworkOrShell() { return CyURLSyntax::IsLocalOrNetworkOrShellURL(_URL); }
bool CyURL::getIsShell() { return CyURLSyntax::IsShellURL(_URL); }

// Host, node and nodes.

Ref<IyURL> CyURLHost::Add(const Ref<IyURLNodes>& URLNodes) { return New<CyURL>(Ref<IyURLHost>(this), URLNodes); }

Int64 CyURLHost::CompareToObject(const Ref<IyObject>& O) {
  if (auto H = Query<IyURLHost>(O)) return URLSign(CyStringCompare::CompareIgnoreCase(_URLHost, H->getToStr()));
  return CyObject::CompareToObject(O);
}

// Placeholders and texts that are a path or a URL.

Ref<IyURL> PlaceholderFileURL() {
  // Created at the first call and shared by all later ones.
  static const Ref<IyURL> URL = New<CyURL>(u"file:///----.---");
  return URL;
}

Ref<IyURL> PlaceholderFolderURL() {
  static const Ref<IyURL> URL = New<CyURL>(u"file:///----/");
  return URL;
}

bool IsValidPathOrURL(StringView PathOrURL) {
  return CyPathSyntax::IsValidPath(PathOrURL) || CyURLSyntax::IsValidURL(PathOrURL);
}

bool IsValidFilePathOrFileURL(StringView PathOrURL) {
  return CyPathSyntax::IsValidFilePath(PathOrURL) || CyURLSyntax::IsValidFileURL(PathOrURL);
}

bool IsValidFilePathOrFileURLOrEmpty(StringView PathOrURL) {
  return IsValidFilePathOrFileURL(PathOrURL) || yString::IsWhitespace(PathOrURL);
}

String PathOrURLToURL(StringView PathOrURL) {
  try {
    // The path test comes first, so a text that passes both tests is converted as a path. A URL is
    // returned as written, not simplified.
    if (CyPathSyntax::IsValidPath(PathOrURL)) return CyPathSyntax::ToURLSyntax(PathOrURL);
    if (CyURLSyntax::IsValidURL(PathOrURL)) return String(PathOrURL);
  } catch (...) {
    // Neither a path nor a URL: empty.
  }
  return String();
}

String URLToPathOrURL(StringView URL) {
  try {
    // If ToPathSyntax raises for such a URL, the result is empty; the URL text is not used
    // instead.
    if (CyURLSyntax::IsLocalOrNetworkOrShellURL(URL)) return CyURLSyntax::ToPathSyntax(URL);
    if (CyURLSyntax::IsValidURL(URL)) return String(URL);
  } catch (...) {
    // Neither a path nor a URL: empty.
  }
  return String();
}

String URLToPathOrURL(const Ref<IyURL>& URL) { return URLToPathOrURL(URL->getToStr()); }
