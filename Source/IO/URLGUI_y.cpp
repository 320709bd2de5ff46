#include "IO/URLGUI_y.h"

#include "IO/ShellInfo_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFURL_y.h"

String CyURLGUI::DisplayHierarchicalURL(StringView URL, TyUTFEncoding Encoding) {
  TyURLSyntaxParts P = CyURLUTFUnknownEscaped::Split(URL, Encoding);
  auto Transcode = [Encoding](const String& Part) {
    return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(enUTF16LEEncoding, utfUnescaped, Part,
                                                                      Encoding, utfUnescaped);
  };
  auto Readable = [Encoding](const String& Part) {
    return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(enUTF16LEEncoding, utfUnescaped, Part,
                                                                      Encoding, utfEscaped);
  };
  for (String* Part : {&P.Protocol, &P.HostName, &P.PortNr, &P.Query, &P.Fragment}) *Part = Transcode(*Part);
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
