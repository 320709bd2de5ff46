#include "IO/UTFDisplay_y.h"

#include "IO/PathSyntax_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFUser_y.h"

namespace {
TNeededPathSyntaxParts URLPartsToPathParts(TyURLParts URLParts) {
  TNeededPathSyntaxParts R;
  if (URLParts.Contains(urlHostName)) R.Include(NeedPathSyntaxDrive);
  if (URLParts.Contains(urlFolders)) R.Include(NeedPathSyntaxFolders);
  if (URLParts.Contains(urlFileName)) R.Include(NeedPathSyntaxFileName);
  if (URLParts.Contains(urlFileExt)) R.Include(NeedPathSyntaxFileExt);
  return R;
}

TyURLParts DisplayedURLParts(TyURLParts URLParts) {
  if (!DisplayUserNameAndPassword) URLParts = URLParts - TyURLParts{urlUserName, urlPassword};
  return URLParts;
}

String Marked(StringView Mark, StringView Text) {
  String R(Mark);
  R.append(u" ").append(Text).append(u" ").append(Mark);
  return R;
}

String PathShown(StringView Path, TyURLParts URLParts) {
  try {
    return CyPathSyntax::GetParts(URLPartsToPathParts(URLParts), Path, true);
  } catch (...) {
    return Marked(u"?1?", Path);
  }
}

String URLShown(StringView URL, TyURLParts URLParts, TyURLParts AltURLParts) {
  if (!CyURLSyntax::IsValidURLAndHierarchical(URL)) return HidePassword(URL);
  if (DisplayLocalURLsAsPaths && CyURLSyntax::IsLocalOrNetworkURL(URL)) {
    try {
      String R = PathShown(CyURLSyntax::ToPathSyntax(URL), URLParts);
      if (R.empty() && !AltURLParts.IsEmpty()) return URLShown(URL, AltURLParts, TyURLParts());
      return R;
    } catch (...) {
      return Marked(u"?3?", HidePassword(URL));
    }
  }
  try {
    String R = CyUTFUserURL::__OUTPUT__(URL, GetURLEncodingByProtocol(URL), DisplayedURLParts(URLParts));
    if (R.empty() && !AltURLParts.IsEmpty()) return URLShown(URL, AltURLParts, TyURLParts());
    return R;
  } catch (...) {
    return Marked(u"?2?", HidePassword(URL));
  }
}
}  // namespace

String CyUTFDisplay::DisplayPath(StringView Path, TyURLParts URLParts) {
  return EscapeControlsForDisplay(PathShown(Path, URLParts));
}

String CyUTFDisplay::DisplayPath(const Ref<IyPath>& Path, TyURLParts URLParts) {
  return DisplayPath(Path->getToStr(), URLParts);
}

String CyUTFDisplay::DisplayURL(StringView URL, TyURLParts URLParts, TyURLParts AltURLParts) {
  return EscapeControlsForDisplay(URLShown(URL, URLParts, AltURLParts));
}

String CyUTFDisplay::DisplayURL(const Ref<IyURL>& URL, TyURLParts URLParts, TyURLParts AltURLParts) {
  return DisplayURL(URL->getToStr(), URLParts, AltURLParts);
}
