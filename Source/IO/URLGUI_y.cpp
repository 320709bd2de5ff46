#include "IO/URLGUI_y.h"

#include "IO/ShellInfo_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFURL_y.h"

String CyURLGUI::DisplayHierarchicalURL(StringView URL, TyUTFEncoding Encoding) {
  // The text is split as it stands. Protocol, host, port, query and
  // fragment are kept as they were written, so they are shown so: their
  // ASCII is the same in every encoding, and a character from U+0080 on
  // that was written there is text, not a byte of the URL's encoding.
  // Narrowing such a character to a byte would turn U+4E2F into a "/" of
  // the split or an é into malformed UTF-8.
  TyURLSyntaxParts P = CyURLSyntax::Split(URL);
  auto Readable = [Encoding](const String& Part) {
    return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(enUTF16LEEncoding, utfUnescaped, Part,
                                                                      Encoding, utfEscaped);
  };
  TyArrayOfUTFUnknown Folders = CyUTFUnknown::SplitFolders(P.Folders, Encoding, u"/");
  for (String& F : Folders) F = Readable(F);
  P.Folders = CyUTFUnknown::BuildFolders(Folders, enUTF16LEEncoding, u"/");
  P.FileName = Readable(P.FileName);
  P.FileExt = Readable(P.FileExt);
  P.UserName.clear();
  P.Password.clear();
  return CyURLUTFUnknownEscaped::Build(enUTF16LEEncoding, P);
}

String CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(StringView URL) {
  try {
    if (CyURLSyntax::IsShellURL(URL)) {
      String Path = CyURLSyntax::ToPathSyntax(URL);
      if (Path != DesktopShellPath && !Path.empty() && Path.back() == u'/') Path.pop_back();
      return ShellInfoProvider().ItemDisplayName(Path);
    }
    if (CyURLSyntax::IsLocalOrNetworkURL(URL)) return CyURLSyntax::ToPathSyntax(URL);
    if (CyURLSyntax::IsValidURLAndHierarchical(URL)) return DisplayHierarchicalURL(URL, GetURLEncodingByProtocol(URL));
    return String(URL);
  } catch (...) {
    return u"?" + String(URL) + u"?";
  }
}

String CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(const Ref<IyURL>& URL) {
  if (!URL) return u"???";
  return DisplayAbsoluteURL__NO_INPUT__(URL->getToStr());
}
