/*
 * Translates between three forms of an address: the archive's own URL, the zip URL of something
 * inside it, and the entry name used in the archive. SplitZipURL finds where the archive ends and
 * the inner path begins, and the location classes build on it to keep all forms consistent. CyZip
 * decides whether a file is an archive, by its extension alone or by its first bytes as well.
 */
#include "RemoteFS/ZipLocation_y.h"

#include <cerrno>

#include "IO/FileSystem_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"

namespace {
// Keeps empty pieces, so n separators give n + 1 pieces: "/a/b/" gives "", "a", "b" and "", and an
// empty text gives one empty piece.
std::vector<String> SplitAt(StringView S, Char Separator) {
  std::vector<String> Pieces;
  size_t Start = 0;
  for (;;) {
    size_t P = S.find(Separator, Start);
    if (P == StringView::npos) {
      Pieces.emplace_back(S.substr(Start));
      return Pieces;
    }
    Pieces.emplace_back(S.substr(Start, P - Start));
    Start = P + 1;
  }
}

// The archive protocols that have a zip form, in the order they are tested.
constexpr StringView ArchiveProtocols[] = {u"file:///", u"file://", u"ftps://", u"http://", u"https://", u"sftp://"};

bool IsArchiveProtocol(StringView Protocol) {
  for (StringView P : ArchiveProtocols)
    if (P == Protocol) return true;
  return false;
}

[[noreturn]] void RaiseUnsupported(StringView Protocol) {
  throw QuillException(INET_E_UNKNOWN_PROTOCOL, u"Protocol \"%s\" is not supported.", {Protocol});
}
}  // namespace

// Takes one form and derives the other; ZipName is used only when RelativeURL is empty. Names are
// escaped or decoded one at a time, so the slashes between them remain separators.
CyChilkatZipLocationFragment::CyChilkatZipLocationFragment(StringView RelativeURL, StringView ZipName) {
  if (RelativeURL.empty()) {
    _ZipName = ZipName;
    String R;
    for (const String& Name : SplitAt(ZipName, u'/')) R += u'/' + TextToURLPart(Name);
    _RelativeURL = R.empty() ? String(u"/") : R;
  } else {
    _RelativeURL = RelativeURL;
    String Z;
    bool First = true;
    for (const String& Name : SplitAt(RelativeURL, u'/')) {
      if (!First) Z += u'/';
      First = false;
      Z += URLPartToText(Name);
    }
    // Drops the leading slash: "/docs/a.txt" gives "docs/a.txt", and "/" gives the empty name of
    // the archive's root. RelativeURL must therefore begin with "/".
    _ZipName = Z.substr(1);
  }
}

CyChilkatZipLocation::CyChilkatZipLocation(const Ref<IyURL>& BaseURL, const Ref<IyChilkatZipLocationFragment>& Fragment)
    : _BaseURL(BaseURL), _Fragment(Fragment) {
  _URL = New<CyURL>(ArchiveURLToZipURL(BaseURL)->getToStr() + Fragment->getAsRelativeURL());
}

// Expects the zip form of a URL. One whose folders contain no archive name raises the
// file-not-found exception.
CyChilkatZipLocation::CyChilkatZipLocation(const Ref<IyURL>& URL) {
  Ref<IyURL> U = ZipURLToArchiveURL(URL);
  Ref<IyURL> Archive;
  String Path;
  if (!SplitZipURL(U, Archive, Path)) throw QuillFileNotFoundException(ENOENT);
  _BaseURL = Archive;
  _Fragment = New<CyChilkatZipLocationFragment>(Path, u"");
  _URL = New<CyURL>(ArchiveURLToZipURL(_BaseURL)->getToStr() + Path);
}

Ref<IyURL> ArchiveURLToZipURL(const Ref<IyURL>& URL) {
  String Protocol = URL->getProtocol();
  if (!IsArchiveProtocol(Protocol)) RaiseUnsupported(Protocol);
  return New<CyURL>(CyURLSyntax::PROTOCOL_ZIP() + URL->getToStr());
}

Ref<IyURL> ZipURLToArchiveURL(const Ref<IyURL>& URL) {
  String Protocol = URL->getProtocol();
  const String Zip = CyURLSyntax::PROTOCOL_ZIP();
  // The prefix test must come first: it guarantees that the protocol is long enough for the substr
  // behind it.
  if (Protocol.compare(0, Zip.size(), Zip) != 0 || !IsArchiveProtocol(StringView(Protocol).substr(Zip.size())))
    RaiseUnsupported(Protocol);
  return New<CyURL>(StringView(URL->getToStr()).substr(Zip.size()));
}

bool SplitZipURL(const Ref<IyURL>& URL, Ref<IyURL>& ArchiveURL, String& Path) {
  TyURLSyntaxParts P = CyURLSyntax::Split(URL->getToStr());
  std::vector<String> Names = SplitAt(P.Folders, u'/');
  // The piece before the first "/" and the one after the last are empty.
  if (Names.size() < 2) return false;
  Names.erase(Names.begin());
  Names.pop_back();
  for (size_t I = 0; I < Names.size(); ++I) {
    const String& Name = Names[I];
    size_t Dot = Name.rfind(u'.');
    if (Dot == String::npos || !CyZip::IsZipByFileExt(StringView(Name).substr(Dot))) continue;
    TyURLSyntaxParts A = P;
    A.Folders = u"/";
    for (size_t J = 0; J < I; ++J) A.Folders += Names[J] + u'/';
    A.FileName = Name.substr(0, Dot);
    A.FileExt = Name.substr(Dot);
    A.Query.clear();
    A.Fragment.clear();
    String Inside;
    for (size_t J = I + 1; J < Names.size(); ++J) Inside += u'/' + Names[J];
    // For a folder URL the file name is empty, so Path ends with "/"; the archive's root gives
    // just "/".
    Inside += u'/' + URL->getParts({urlFileName, urlFileExt});
    ArchiveURL = New<CyURL>(CyURLSyntax::Build(A));
    Path = Inside;
    return true;
  }
  return false;
}

bool CyZip::IsZipByFileExt(StringView FileExt) { return !FileExt.empty() && IsZipFileExt(FileExt); }

bool CyZip::IsZipByMagicBytes(const Ref<IyURL>& URL) {
  try {
    Ref<IyInputStream> S = FileSystems()->OpenInputStream(URL);
    uint8_t B[4];
    // Reads byte by byte, so a file shorter than four bytes gives false. The second accepted
    // signature is that of an archive without entries.
    for (uint8_t& C : B)
      if (S->Read(&C, 1) != 1) return false;
    return B[0] == 'P' && B[1] == 'K' && ((B[2] == 3 && B[3] == 4) || (B[2] == 5 && B[3] == 6));
  } catch (const std::exception&) {
    return false;
  }
}

bool CyZip::IsZip(const Ref<IyURL>& URL) {
  try {
    // An address inside an archive is not treated as an archive itself. The cheap extension test
    // then comes before the one that opens the file.
    if (URL->getProtocol().compare(0, 4, u"zip:") == 0) return false;
    return IsZipByFileExt(URL->getParts({urlFileExt})) && IsZipByMagicBytes(URL);
  } catch (const std::exception&) {
    return false;
  }
}

// A text that does not form a valid URL gives false instead of an exception.
bool CyZip::IsZip(StringView URL) {
  try {
    return IsZip(Ref<IyURL>(New<CyURL>(URL)));
  } catch (const std::exception&) {
    return false;
  }
}
