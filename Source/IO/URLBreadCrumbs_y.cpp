#include "IO/URLBreadCrumbs_y.h"

#include "IO/URLSyntax_y.h"
#include "Text/UTFUnknown_y.h"

namespace {

// The pieces of a folders part: split at "/", the text after the last "/"
// dropped.
TyArrayOfString FolderPieces(StringView Folders) {
  TyArrayOfString R;
  size_t Start = 0;
  for (size_t I = 0; I < Folders.size(); ++I) {
    if (Folders[I] != u'/') continue;
    R.emplace_back(Folders.substr(Start, I - Start));
    Start = I + 1;
  }
  return R;
}

TyArrayOfString SplitNames(StringView Crumbs) {
  TyArrayOfString R;
  size_t Start = 0;
  for (size_t I = 0; I <= Crumbs.size(); ++I) {
    if (I < Crumbs.size() && Crumbs[I] != u'/') continue;
    R.emplace_back(Crumbs.substr(Start, I - Start));
    Start = I + 1;
  }
  return R;
}

}  // namespace

void CyURLBreadCrumbs::GetNamesAndURLs(const Ref<IyURL>& URL, TyArrayOfString& Names, TyArrayOfString& URLs) {
  if (CyURLSyntax::IsLocalOrNetworkOrShellURL(URL->getToStr())) {
    GetNamesAndURLs(Ref<IyPIDL>(New<CyPIDL>(URL)), Names, URLs);
    return;
  }
  Names.clear();
  URLs.clear();
  Names.push_back(URL->getParts({urlProtocol, urlHostName}) + u"/");
  URLs.push_back(URL->getParts({urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr}) + u"/");
  const TyArrayOfString Pieces = FolderPieces(URL->getParts({urlFolders}));
  const TyUTFEncoding Encoding = GetURLEncodingByProtocol(URL->getToStr());
  String Path = u"/";
  for (size_t I = 1; I < Pieces.size(); ++I) {
    Path += Pieces[I] + u"/";
    Names.push_back(CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(enUTF16LEEncoding, utfUnescaped,
                                                                               Pieces[I], Encoding, utfEscaped));
    URLs.push_back(URL->Replace(urlFolders, Path)->getToStr());
  }
}

void CyURLBreadCrumbs::GetNamesAndURLs(const Ref<IyPIDL>& PIDL, TyArrayOfString& Names, TyArrayOfString& URLs) {
  Names.clear();
  URLs.clear();
  TyArrayOfString Levels = SplitNames(PIDL->getBreadCrumbs());
  const Ref<IyURL> U = PIDL->getURL();
  TyArrayOfString Pieces = FolderPieces(U->getParts({urlFolders}));
  TyArrayOfString RevNames, RevURLs;
  while (!Levels.empty() && !Pieces.empty()) {
    String Folders;
    for (const String& P : Pieces) Folders += P + u"/";
    RevNames.push_back(Levels.back());
    RevURLs.push_back(U->Replace(urlFolders, Folders)->getToStr());
    Levels.pop_back();
    Pieces.pop_back();
  }
  Names.assign(RevNames.rbegin(), RevNames.rend());
  URLs.assign(RevURLs.rbegin(), RevURLs.rend());
}
