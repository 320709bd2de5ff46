#include "IO/URLGUI_y.h"

#include "IO/ShellInfo_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFURL_y.h"
#include "System/Utf_y.h"

namespace {
bool IsDisplayControl(Char C) {
  return C < 0x20 || (C >= 0x7F && C <= 0x9F) || C == 0x061C || C == 0x200E || C == 0x200F ||
         (C >= 0x2028 && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069);
}
}  // namespace

String EscapeControlsForDisplay(StringView Text) {
  static constexpr char16_t Hex[] = u"0123456789ABCDEF";
  String R;
  R.reserve(Text.size());
  for (Char C : Text) {
    if (!IsDisplayControl(C)) {
      R += C;
      continue;
    }
    for (unsigned char B : CharToUTF8Lenient(StringView(&C, 1))) {
      R += u'%';
      R += Hex[B >> 4];
      R += Hex[B & 15];
    }
  }
  return R;
}

String CyURLGUI::DisplayHierarchicalURL(StringView URL, TyUTFEncoding Encoding) {
  // The text is split as it stands. Protocol, host, port, query and
  // fragment are kept as they were written, so they are shown so: their
  // ASCII is the same in every encoding, and a character from U+0080 on
  // that was written there is text, not a byte of the URL's encoding.
  // Narrowing such a character to a byte would turn U+4E2F into a "/" of
  // the split or an é into malformed UTF-8.
  TyURLSyntaxParts P = CyURLSyntax::Split(URL);
  auto Readable = [Encoding](const String& Part) {
    return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(enUTF16LEEncoding, utfUnescaped, Part, Encoding,
                                                                      utfEscaped);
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

namespace {
String DisplayAbsolute(StringView URL) {
  try {
    if (CyURLSyntax::IsShellURL(URL)) {
      String Path = CyURLSyntax::ToPathSyntax(URL);
      if (Path != DesktopShellPath && !Path.empty() && Path.back() == u'/') Path.pop_back();
      return ShellInfoProvider().ItemDisplayName(Path);
    }
    if (CyURLSyntax::IsLocalOrNetworkURL(URL)) return CyURLSyntax::ToPathSyntax(URL);
    if (CyURLSyntax::IsValidURLAndHierarchical(URL))
      return CyURLGUI::DisplayHierarchicalURL(URL, GetURLEncodingByProtocol(URL));
    return HidePassword(URL);
  } catch (...) {
    return u"?" + HidePassword(URL) + u"?";
  }
}
}  // namespace

String CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(StringView URL) {
  return EscapeControlsForDisplay(DisplayAbsolute(URL));
}

String CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(const Ref<IyURL>& URL) {
  if (!URL) return u"???";
  return DisplayAbsoluteURL__NO_INPUT__(URL->getToStr());
}
