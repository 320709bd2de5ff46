#include "XMLProcessor/UnaskedReads_y.h"

#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Format_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/Resolver_y.h"

namespace {

struct TyUnaskedScope {
  bool Active = false;
  String DocumentURL;
  // Folder URLs, each ending with "/".
  std::vector<String> Folders;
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

// Whether URL, simplified, lies below one of the scope's folders.
bool BelowAFolder(StringView URL) {
  String Simplified;
  try {
    Simplified = New<CyURL>(URL)->getToStr();
  } catch (const std::exception&) {
    return false;
  }
  for (const String& F : GScope.Folders)
    if (!F.empty() && StartsWithText(Simplified, F)) return true;
  return false;
}

}  // namespace

TyUnaskedReads::TyUnaskedReads(StringView DocumentURL) {
  if (GScope.Active) return;
  _Outer = true;
  GScope.Active = true;
  GScope.DocumentURL = String(DocumentURL);
  GScope.Folders.clear();
  if (!DocumentURL.empty() && !IsNetworkURL(DocumentURL))
    GScope.Folders.push_back(FolderOf(OutermostArchive(DocumentURL)));
  GScope.Folders.push_back(FolderOf(AppFrameworksURL(false) + u"x"));
}

TyUnaskedReads::~TyUnaskedReads() {
  if (!_Outer) return;
  GScope.Active = false;
  GScope.DocumentURL.clear();
  GScope.Folders.clear();
}

bool TyUnaskedReads::Active() { return GScope.Active; }

void TyUnaskedReads::AllowFolderOf(StringView URL) {
  if (!GScope.Active || URL.empty() || IsNetworkURL(URL)) return;
  const String F = FolderOf(OutermostArchive(URL));
  if (F.empty()) return;
  for (const String& Kept : GScope.Folders)
    if (Kept == F) return;
  GScope.Folders.push_back(F);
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
