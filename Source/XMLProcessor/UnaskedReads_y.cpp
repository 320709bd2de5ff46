#include "XMLProcessor/UnaskedReads_y.h"

#include <filesystem>
#include <string>

#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Format_y.h"
#include "System/Utf_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/Resolver_y.h"

namespace {

struct TyUnaskedScope {
  bool Active = false;
  String DocumentURL;
  // Folder URLs, each ending with "/".
  std::vector<String> Folders;
  // The same folders as real paths (links resolved), each ending with "/".
  std::vector<std::string> RealFolders;
};
thread_local TyUnaskedScope GScope;

bool StartsWithText(StringView Text, StringView Prefix) {
  return Text.size() >= Prefix.size() && Text.substr(0, Prefix.size()) == Prefix;
}

// The folder URL of a file URL, ending with "/"; empty when URL is no valid
// URL or has no folder.
String FolderOf(StringView URL) {
  try {
    Ref<IyURL> U = New<CyURL>(URL);
    if (U->getIsFolder()) return U->getToStr();
    Ref<IyURL> P = U->getParent();
    return P ? P->getToStr() : String();
  } catch (const std::exception&) {
    return String();
  }
}

// A zip member's archive URL ("zip:" prefixes and the member path dropped).
String OutermostArchive(StringView URL) {
  String U(URL);
  while (U.size() > 4 && (U.compare(0, 4, u"zip:") == 0 || U.compare(0, 4, u"ZIP:") == 0)) {
    U.erase(0, 4);
    const size_t Bang = U.rfind(u'!');
    if (Bang != String::npos) U.erase(Bang);
  }
  return U;
}

// The real path of a file URL: symbolic links and "." and ".." resolved
// as far as the path exists, the rest taken as it stands; empty for
// another URL or a path that cannot be resolved.
std::string RealPathOf(StringView FileURL) {
  try {
    const std::filesystem::path Path(CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(FileURL)));
    std::error_code Failed;
    std::filesystem::path Real = std::filesystem::weakly_canonical(Path, Failed);
    if (Failed || !Real.is_absolute()) return std::string();
    return Real.string();
  } catch (const std::exception&) {
    return std::string();
  }
}

// The real path of a folder URL, ending with "/"; empty when it has none.
std::string RealFolderOf(StringView FolderURL) {
  std::string Real = RealPathOf(FolderURL);
  if (Real.empty()) return Real;
  while (Real.size() > 1 && Real.back() == '/') Real.pop_back();
  return Real == "/" ? Real : Real + "/";
}

void AddFolder(const String& Folder) {
  GScope.Folders.push_back(Folder);
  if (std::string Real = RealFolderOf(Folder); !Real.empty()) GScope.RealFolders.push_back(std::move(Real));
}

// Whether the file URL lies below one of the scope's folders, both taken as
// real paths: a link below a folder that leads out of it is outside.
bool BelowAFolder(StringView URL) {
  const std::string Real = RealPathOf(URL);
  if (Real.empty()) return false;
  for (const std::string& F : GScope.RealFolders)
    if (Real.size() > F.size() && Real.compare(0, F.size(), F) == 0) return true;
  return false;
}

}  // namespace

TyUnaskedReads::TyUnaskedReads(StringView DocumentURL) {
  if (GScope.Active) return;
  _Outer = true;
  GScope.Active = true;
  GScope.DocumentURL = String(DocumentURL);
  GScope.Folders.clear();
  GScope.RealFolders.clear();
  if (!DocumentURL.empty() && !IsNetworkURL(DocumentURL)) AddFolder(FolderOf(OutermostArchive(DocumentURL)));
  AddFolder(FolderOf(AppFrameworksURL(false) + u"x"));
}

TyUnaskedReads::~TyUnaskedReads() {
  if (!_Outer) return;
  GScope.Active = false;
  GScope.DocumentURL.clear();
  GScope.Folders.clear();
  GScope.RealFolders.clear();
}

bool TyUnaskedReads::Active() { return GScope.Active; }

void TyUnaskedReads::AllowFolderOf(StringView URL) {
  if (!GScope.Active || URL.empty() || IsNetworkURL(URL)) return;
  const String F = FolderOf(OutermostArchive(URL));
  if (F.empty()) return;
  for (const String& Kept : GScope.Folders)
    if (Kept == F) return;
  AddFolder(F);
}

bool TyUnaskedReads::MayRead(StringView URL) {
  if (!GScope.Active) return true;
  try {
    const String Mapped = ResolverInstance()->ResolveNamespaceURLToURL(u"", URL);
    if (!Mapped.empty() && Mapped != URL) return true;
  } catch (const std::exception&) {
    return false;
  }
  if (IsNetworkURL(URL)) return MayFetchGrammar(GScope.DocumentURL, URL);
  const String Archive = OutermostArchive(URL);
  if (!StartsWithText(Archive, u"file:")) return false;
  return BelowAFolder(Archive);
}

String TyUnaskedReads::Refused(StringView URL) {
  return FormatText(
      u"The resource %s is not read: a check that runs by itself reads only files beside the document and its "
      u"schemas, servers where grammars may be read from, and what the XML catalogs map.",
      {HidePassword(URL)});
}

bool MayReadNamedGrammar(StringView DocumentURL, StringView GrammarURL) {
  if (!IsNetworkURL(GrammarURL)) return true;
  try {
    const String Mapped = ResolverInstance()->ResolveNamespaceURLToURL(u"", GrammarURL);
    if (!Mapped.empty() && Mapped != GrammarURL) return true;
  } catch (const std::exception&) {
    // A resolver that cannot answer maps nothing: the fetch rule decides.
  }
  return MayFetchGrammar(DocumentURL, GrammarURL);
}

String FirstRefusedNamedGrammar(StringView DocumentURL, const Ref<IySchemaLocationMap>& Schemas) {
  const Integer N = Schemas ? Schemas->getCount() : 0;
  for (Integer I = 0; I < N; ++I) {
    const String Named = Schemas->getSchemaURLs(I);
    if (!Named.empty() && !MayReadNamedGrammar(DocumentURL, Named)) return Named;
  }
  return String();
}

Ref<IyXMLErrs> RefusedNamedGrammarErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView DocumentURL,
                                       const Ref<IySchemaLocationMap>& Schemas) {
  const String Refused = FirstRefusedNamedGrammar(DocumentURL, Schemas);
  if (Refused.empty()) return nullptr;
  return New<CyFatalXMLErrs>(ProcessorInfo, DocumentURL, u"%s", TyFormatArgs{NetworkGrammarFetchRefused(Refused)},
                             errFatal);
}
