#include "XML/Resolver_y.h"

#include <mutex>

#include "IO/FileSystem_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/RFC2396_y.h"
#include "System/Tracer18_y.h"
#include "System/Utf_y.h"
#include "XML/Frameworks_y.h"

namespace {
std::mutex CatalogLock;
Ref<IyResolverCatalog> RegisteredCatalog;

// Trace lines never show a password.
String Display(StringView URL) { return HidePassword(URL); }

[[noreturn]] void NotValid(StringView Text) { throw QuillException(u"The URL is not valid (%s).", {String(Text)}); }

bool ResolverIsBlank(StringView Text) {
  for (Char C : Text)
    if (C != u'\t' && C != u'\n' && C != u'\r' && C != u' ') return false;
  return true;
}

// One name of a loose URL: escapes decoded, control bytes and blanks at
// both ends dropped, escaped again after RFC 2396.
String ReEscape(StringView Piece) {
  std::string Bytes = CyRFC2396::Unescape(CharToUTF8Lenient(Piece));
  size_t B = 0, E = Bytes.size();
  while (B < E && uint8_t(Bytes[B]) <= 32) ++B;
  while (E > B && uint8_t(Bytes[E - 1]) <= 32) --E;
  return UTF8ToCharLenient(CyRFC2396::Escape(std::string_view(Bytes).substr(B, E - B)));
}

constexpr TNeededURLSyntaxParts HostNeeded{NeedURLSyntaxProtocol, NeedURLSyntaxUserName,    NeedURLSyntaxUserNameSep,
                                           NeedURLSyntaxPassword, NeedURLSyntaxPasswordSep, NeedURLSyntaxHostName,
                                           NeedURLSyntaxPortNr,   NeedURLSyntaxPortNrSep};

// Head (a base's protocol and authority, perhaps its folders) followed by
// Tail, where a head that ends with "/" and a tail that starts with one
// share it.
String Join(String Head, StringView Tail) {
  if (!Head.empty() && Head.back() == u'/' && !Tail.empty() && Tail.front() == u'/') Tail.remove_prefix(1);
  return Head + String(Tail);
}

// The converted result of a relative reference, which must keep the base's
// scheme.
Ref<IyURL> SameScheme(const Ref<IyURL>& Base, StringView Text, StringView Loose) {
  Ref<IyURL> R = CyRFC2396Merger::ConvertAbsoluteURLLooseToAbsoluteURLStrict(Text);
  if (CyURLSyntax::ProtocolOf(R->getToStr()) != CyURLSyntax::ProtocolOf(Base->getToStr())) NotValid(Loose);
  return R;
}

// A relative reference of plain names (letters, digits and the marks that
// are never escaped; no name empty or ending in a dot, so no "." or ".."
// step either): converting it changes none of its text.
bool IsPlainRelative(StringView Loose) {
  if (Loose.empty()) return false;
  size_t Start = 0;
  for (;;) {
    const size_t End = std::min(Loose.find(u'/', Start), Loose.size());
    const StringView Name = Loose.substr(Start, End - Start);
    if (Name.empty() || Name.back() == u'.') return false;
    for (Char C : Name)
      if (!CyRFC2396::IsUnreserved(C)) return false;
    if (End == Loose.size()) return true;
    Start = End + 1;
  }
}

// Head (a base's protocol, authority and folders) followed by a plain
// relative reference, when converting the whole would give that same text:
// the head is one that conversion leaves alone, and the base's file system
// accepts the new names. Which heads conversion leaves alone is learnt by
// converting the head with a plain name once and kept per thread for the
// last head (documents of one folder share it) while the registered file
// systems stay the same. Nil where the full conversion must decide.
Ref<IyURL> PlainRelativeURL(const Ref<IyURL>& Base, const String& Head, StringView Loose) {
  if (Head.empty() || Head.back() != u'/' || !IsPlainRelative(Loose)) return nullptr;
  struct TyKnownHead {
    uint32_t Generation = 0;
    String Head;
    bool Plain = false;
  };
  thread_local TyKnownHead Known;
  const uint32_t Generation = FileSystemsGeneration();
  if (Known.Generation != Generation || Known.Head != Head) {
    const String Probe = Head + u"x";
    bool Plain = false;
    try {
      Plain = CyRFC2396Merger::ConvertAbsoluteURLLooseToAbsoluteURLStrict(Probe)->getToStr() == Probe &&
              CyURLSyntax::ProtocolOf(Probe) == CyURLSyntax::ProtocolOf(Base->getToStr());
    } catch (const std::exception&) {
      Plain = false;
    }
    Known.Generation = Generation, Known.Head = Head, Known.Plain = Plain;
  }
  if (!Known.Plain) return nullptr;
  if (Ref<IyFileSystem> FS = FileSystems()->FindFileSystems(CyURLSyntax::ProtocolViewOf(Head))) {
    const size_t Slash = Loose.rfind(u'/');
    const StringView Name = Slash == StringView::npos ? Loose : Loose.substr(Slash + 1);
    if (!FS->IsValidFileNameExt(Name)) return nullptr;
    if (Slash != StringView::npos && !FS->IsValidFolders(u"/" + String(Loose.substr(0, Slash + 1)))) return nullptr;
  }
  return New<CyURL>(Head + String(Loose), false);
}
}  // namespace

void SetResolverCatalog(const Ref<IyResolverCatalog>& Catalog) {
  std::lock_guard<std::mutex> Guard(CatalogLock);
  RegisteredCatalog = Catalog;
}

Ref<IyResolverCatalog> ResolverCatalog() {
  std::lock_guard<std::mutex> Guard(CatalogLock);
  return RegisteredCatalog;
}

String CyResolver::ResolveDTDToURL(StringView PublicID, StringView SystemID) {
  const Ref<IyResolverTracer> T = ResolverTracerInstance();
  T->A(u"> Resolving DTD ~ %s %s", {Display(PublicID), Display(SystemID)});
  String Answer;
  try {
    if (Ref<IyResolverCatalog> C = ResolverCatalog()) Answer = C->ResolveDoctype(PublicID, SystemID);
    if (Answer.empty()) Answer = String(SystemID);
  } catch (...) {
    T->B(u"< Resolving DTD ~ %s %s - %s", {Display(PublicID), Display(SystemID), Answer});
    throw;
  }
  T->B(u"< Resolving DTD ~ %s %s - %s", {Display(PublicID), Display(SystemID), Answer});
  return Answer;
}

String CyResolver::ResolveNamespaceURLToURL(StringView Namespace, StringView URL) {
  const Ref<IyResolverTracer> T = ResolverTracerInstance();
  T->A(u"> Resolving Namespace ~ %s {%s}", {Display(URL), String(Namespace)});
  String Answer;
  try {
    if (Ref<IyResolverCatalog> C = ResolverCatalog()) Answer = C->ResolveSchema(Namespace, URL);
    if (Answer.empty() && !URL.empty()) Answer = String(URL);
    if (Answer.empty()) {
      bool RNC = false, RNG = false, XSD = false;
      Answer = FrameworksResolverInstance()->Resolve(Namespace, u"", u"", RNC, RNG, XSD);
    }
  } catch (...) {
    T->B(u"< Resolving Namespace ~ %s {%s}", {Display(URL), String(Namespace)});
    throw;
  }
  T->B(u"< Resolving Namespace ~ %s {%s}", {Display(URL), String(Namespace)});
  return Answer;
}

Ref<IyResolver> ResolverInstance() {
  static const Ref<IyResolver> Instance = New<CyResolver>();
  return Instance;
}

void CyResolverTracer::A(StringView Format, TyFormatArgs Args) { Tracer()->Write(Format, Args); }
void CyResolverTracer::B(StringView Format, TyFormatArgs Args) { Tracer()->Write(Format, Args); }
void CyResolverTracer::Fail(StringView URL, StringView Reason) {
  Tracer()->Write(u"COULD NOT RESOLVE (%s) ~ %s", {String(Reason), String(URL)});
}

Ref<IyResolverTracer> ResolverTracerInstance() {
  static const Ref<IyResolverTracer> Instance = New<CyResolverTracer>();
  return Instance;
}

Ref<IyURL> CyRFC2396Merger::ConvertAbsoluteURLLooseToAbsoluteURLStrict(StringView AbsoluteURLLoose) {
  String Text(AbsoluteURLLoose);
  if (CyURLSyntax::IsHierarchicalURL(Text)) {
    for (Char& C : Text)
      if (C == u'\\') C = u'/';
    TyURLSyntaxParts P = CyURLSyntax::Split(Text);
    String Folders;
    size_t Start = 0;
    bool First = true;
    for (size_t Slash; (Slash = P.Folders.find(u'/', Start)) != String::npos; Start = Slash + 1) {
      const StringView Piece = StringView(P.Folders).substr(Start, Slash - Start);
      Folders += (First ? String(Piece) : ReEscape(Piece)) + u"/";
      First = false;
    }
    P.Folders = Folders;
    P.FileName = ReEscape(P.FileName);
    P.FileExt = ReEscape(P.FileExt);
    Text = CyURLSyntax::Build(P);
  }
  return New<CyURL>(Text);
}

Ref<IyURL> CyRFC2396Merger::MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(
    const Ref<IyURL>& Base, StringView Loose) {
  const String BaseText = Base ? Base->getToStr() : String();
  const bool BaseIsLocal = !Base || CyURLSyntax::IsLocalURL(BaseText);
  if (!Loose.empty() && CyPathSyntax::IsPath(Loose) && BaseIsLocal) return New<CyURL>(CyPathSyntax::ToURLSyntax(Loose));
  if (IsAbsoluteURLLoose(Loose)) return ConvertAbsoluteURLLooseToAbsoluteURLStrict(Loose);
  if (ResolverIsBlank(Loose)) {
    if (!Base) NotValid(u"");
    return Base;
  }
  if (!Base) NotValid(Loose);
  if (CyURLSyntax::IsURN(BaseText)) NotValid(Loose);
  const size_t Colon = Loose.find(u':');
  const size_t Slash = Loose.find(u'/');
  if (Colon != StringView::npos && (Slash == StringView::npos || Colon < Slash)) {
    const size_t BaseEnd = BaseText.find_first_of(u":/");
    if (StringView(BaseText).substr(0, BaseEnd) != Loose.substr(0, Colon)) NotValid(Loose);
    return MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(Base, Loose.substr(Colon + 1));
  }
  // Inside an archive the root is the archive's: "/x" and "//x" name
  // entries of the same archive, never a place beside it.
  String ArchiveRoot;
  if (Loose.starts_with(u"/") && ZipArchiveRoot(BaseText, ArchiveRoot)) {
    const size_t Start = Loose.find_first_not_of(u'/');
    return SameScheme(Base, ArchiveRoot + String(Start == StringView::npos ? StringView() : Loose.substr(Start)),
                      Loose);
  }
  if (Loose.starts_with(u"//"))
    return SameScheme(Base, CyURLSyntax::GetParts({NeedURLSyntaxProtocol}, BaseText, true) + String(Loose.substr(2)),
                      Loose);
  if (Loose.starts_with(u"/"))
    return SameScheme(Base, Join(CyURLSyntax::GetParts(HostNeeded, BaseText, true), Loose), Loose);
  const String Head = CyURLSyntax::FoldersHeadOf(BaseText);
  if (Ref<IyURL> Plain = PlainRelativeURL(Base, Head, Loose)) return Plain;
  return SameScheme(Base, Join(Head, Loose), Loose);
}

bool CyRFC2396Merger::IsAbsoluteURLLoose(StringView AbsoluteURLLoose) {
  return CyURLSyntax::IsAbsoluteURL(AbsoluteURLLoose);
}

bool CyRFC2396Merger::IsValidAbsoluteURLStrict(StringView ValidAbsoluteURLStrict) {
  return CyURLSyntax::IsValidURL(ValidAbsoluteURLStrict);
}
