#include "IO/UTFUser_y.h"

#include "IO/UTFURL_y.h"
#include "System/StringReplace_y.h"

namespace {
TyUTFEncoding UserOutputEncoding(TyUTFEncoding Encoding_IN) {
  return UserTextUnescaped ? enUTF16LEEncoding : Encoding_IN;
}
TyUTFScaping UserOutputScaping() { return UserTextUnescaped ? utfUnescaped : utfEscaped; }

// A typed part, plain or with escapes, escaped in Encoding_OUT.
String NormalizeUserPart(TyUTFEncoding Encoding_OUT, StringView Part) {
  String Changed = CyUTFUnknownUnescaped::ChangeEncoding__SINGLE_PART_ONLY__(Encoding_OUT, Part, enUTF16LEEncoding);
  return CyUTFUnknown::Escape__SINGLE_PART_ONLY__(CyUTFUnknown::Unescape__SINGLE_PART_ONLY__(Changed, Encoding_OUT),
                                                  Encoding_OUT);
}

String ToUser(StringView Part, TyUTFEncoding Encoding_IN) {
  return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(UserOutputEncoding(Encoding_IN),
                                                                    UserOutputScaping(), Part, Encoding_IN, utfEscaped);
}

bool IsFileURLText(StringView URL) { return URL.substr(0, 7) == u"file://" || URL.substr(0, 11) == u"zip:file://"; }
}  // namespace

String CyUTFUserPart::__INPUT__(TyUTFEncoding Encoding_OUT, StringView UTF16LEUnescaped_IN) {
  return CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(Encoding_OUT, utfEscaped, UTF16LEUnescaped_IN,
                                                                    enUTF16LEEncoding, utfUnescaped);
}

String CyUTFUserPart::__OUTPUT__(StringView PartUTFUnknownEscaped_IN, TyUTFEncoding Encoding_IN) {
  return ToUser(PartUTFUnknownEscaped_IN, Encoding_IN);
}

String CyUTFUserURL::__INPUT__(TyUTFEncoding Encoding_OUT, StringView URLUTFUnknownEscaped_IN) {
  if (CyURLSyntax::IsURN(URLUTFUnknownEscaped_IN)) return String(URLUTFUnknownEscaped_IN);
  String Typed = IsFileURLText(URLUTFUnknownEscaped_IN) ? String(URLUTFUnknownEscaped_IN)
                                                        : ReplaceAllText(URLUTFUnknownEscaped_IN, u"\\", u"/", true);
  TyURLSyntaxParts P = CyURLUTFUnknownEscaped::Split(Typed, enUTF16LEEncoding);
  TyArrayOfUTFUnknown Folders = CyUTFUnknown::SplitFolders(P.Folders, enUTF16LEEncoding, u"/");
  for (String& F : Folders) F = NormalizeUserPart(Encoding_OUT, F);
  P.Folders = CyUTFUnknown::BuildFolders(Folders, Encoding_OUT, u"/");
  P.FileName = NormalizeUserPart(Encoding_OUT, P.FileName);
  P.FileExt = NormalizeUserPart(Encoding_OUT, P.FileExt);
  return CyURLUTFUnknownEscaped::Build(enUTF16LEEncoding, P);
}

String CyUTFUserURL::__OUTPUT__(StringView URLUTFUnknownEscaped_IN, TyUTFEncoding Encoding_IN, TyURLParts URLParts) {
  TyURLSyntaxParts P = CyURLUTFUnknownEscaped::Split(URLUTFUnknownEscaped_IN, enUTF16LEEncoding);
  TyUTFEncoding Out = UserOutputEncoding(Encoding_IN);
  P.Folders = CyUTFUnknown::BuildFolders(
      CyUTFUnknown::ChangeEncodingAndScaping__FOLDERS_ONLY__(
          Out, UserOutputScaping(), CyUTFUnknown::SplitFolders(P.Folders, Encoding_IN, u"/"), Encoding_IN, utfEscaped),
      Out, u"/");
  P.FileName = ToUser(P.FileName, Encoding_IN);
  P.FileExt = ToUser(P.FileExt, Encoding_IN);
  KeepURLParts(P, URLParts);
  return CyURLUTFUnknownEscaped::Build(enUTF16LEEncoding, P);
}
