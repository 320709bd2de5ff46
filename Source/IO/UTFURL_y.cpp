#include "IO/UTFURL_y.h"

#include "System/Exceptions_y.h"

namespace {
TyURLSyntaxParts Widen(const TyURLSyntaxPartsUTF8& P) {
  return {ASCIIToChar(P.Protocol), ASCIIToChar(P.UserName), ASCIIToChar(P.Password), ASCIIToChar(P.HostName),
          ASCIIToChar(P.PortNr),   ASCIIToChar(P.Folders),  ASCIIToChar(P.FileName), ASCIIToChar(P.FileExt),
          ASCIIToChar(P.Query),    ASCIIToChar(P.Fragment)};
}

TyURLSyntaxPartsUTF8 Narrow(const TyURLSyntaxParts& P) {
  return {CharToASCII(P.Protocol), CharToASCII(P.UserName), CharToASCII(P.Password), CharToASCII(P.HostName),
          CharToASCII(P.PortNr),   CharToASCII(P.Folders),  CharToASCII(P.FileName), CharToASCII(P.FileExt),
          CharToASCII(P.Query),    CharToASCII(P.Fragment)};
}

void UTFURLAssign(const TyURLSyntaxParts& P, String& Protocol, String& UserName, String& Password, String& HostName,
                  String& PortNr, String& Folders, String& FileName, String& FileExt, String& Query, String& Fragment) {
  Protocol = P.Protocol, UserName = P.UserName, Password = P.Password, HostName = P.HostName, PortNr = P.PortNr;
  Folders = P.Folders, FileName = P.FileName, FileExt = P.FileExt, Query = P.Query, Fragment = P.Fragment;
}
}  // namespace

// UTF-16.

void CyURLUTF16LEEscaped::Build(StringView Protocol, StringView UserName, StringView Password, StringView HostName,
                                StringView PortNr, StringView Folders, StringView FileName, StringView FileExt,
                                StringView Query, StringView Fragment, String& URL) {
  URL = CyURLSyntax::Build(Protocol, UserName, Password, HostName, PortNr, Folders, FileName, FileExt, Query, Fragment);
}

void CyURLUTF16LEEscaped::Split(StringView URL, String& Protocol, String& UserName, String& Password, String& HostName,
                                String& PortNr, String& Folders, String& FileName, String& FileExt, String& Query,
                                String& Fragment) {
  CyURLSyntax::Split(URL, Protocol, UserName, Password, HostName, PortNr, Folders, FileName, FileExt, Query, Fragment);
}

String CyURLUTF16LEEscaped::GetParts(TyUTFScaping Scaping_OUT, TyURLParts URLParts, StringView URL) {
  TyURLSyntaxParts P = CyURLSyntax::Split(URL);
  P.Folders =
      CyUTF16LEEncoded::BuildFolders(CyUTF16LEEncoded::ChangeScaping__FOLDERS_ONLY__(
                                         Scaping_OUT, CyUTF16LEEncoded::SplitFolders(P.Folders, u"/"), utfEscaped),
                                     u"/");
  P.FileName = CyUTF16LEEncoded::ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, P.FileName, utfEscaped);
  P.FileExt = CyUTF16LEEncoded::ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, P.FileExt, utfEscaped);
  KeepURLParts(P, URLParts);
  return CyURLSyntax::Build(P);
}

// UTF-8: the escaped form is ASCII, so the parts widen and narrow without
// loss.

void CyURLUTF8Escaped::Build(std::string_view Protocol, std::string_view UserName, std::string_view Password,
                             std::string_view HostName, std::string_view PortNr, std::string_view Folders,
                             std::string_view FileName, std::string_view FileExt, std::string_view Query,
                             std::string_view Fragment, std::string& URL) {
  URL = CharToASCII(CyURLSyntax::Build(
      ASCIIToChar(Protocol), ASCIIToChar(UserName), ASCIIToChar(Password), ASCIIToChar(HostName), ASCIIToChar(PortNr),
      ASCIIToChar(Folders), ASCIIToChar(FileName), ASCIIToChar(FileExt), ASCIIToChar(Query), ASCIIToChar(Fragment)));
}

void CyURLUTF8Escaped::Split(std::string_view URL, std::string& Protocol, std::string& UserName, std::string& Password,
                             std::string& HostName, std::string& PortNr, std::string& Folders, std::string& FileName,
                             std::string& FileExt, std::string& Query, std::string& Fragment) {
  TyURLSyntaxPartsUTF8 P = Narrow(CyURLSyntax::Split(ASCIIToChar(URL)));
  Protocol = P.Protocol, UserName = P.UserName, Password = P.Password, HostName = P.HostName, PortNr = P.PortNr;
  Folders = P.Folders, FileName = P.FileName, FileExt = P.FileExt, Query = P.Query, Fragment = P.Fragment;
}

std::string CyURLUTF8Escaped::GetParts(TyUTFScaping Scaping_OUT, TyURLParts URLParts, std::string_view URL) {
  TyURLSyntaxPartsUTF8 P = Narrow(CyURLSyntax::Split(ASCIIToChar(URL)));
  P.Folders = CyUTF8Encoded::BuildFolders(CyUTF8Encoded::ChangeScaping__FOLDERS_ONLY__(
                                              Scaping_OUT, CyUTF8Encoded::SplitFolders(P.Folders, "/"), utfEscaped),
                                          "/");
  P.FileName = CyUTF8Encoded::ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, P.FileName, utfEscaped);
  P.FileExt = CyUTF8Encoded::ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, P.FileExt, utfEscaped);
  KeepURLParts(P, URLParts);
  return CharToASCII(CyURLSyntax::Build(Widen(P)));
}

// Unknown encoding.

String CyURLUTFUnknownEscaped::Build(TyUTFEncoding Encoding_OUT, const TyURLSyntaxParts& Parts) {
  switch (Encoding_OUT) {
    case enUTF16LEEncoding:
      return CyURLSyntax::Build(Parts);
    case enUTF8Encoding:
      return ASCIIToChar(CharToASCII(CyURLSyntax::Build(Widen(Narrow(Parts)))));
  }
  ShouldNeverHappen();
}

void CyURLUTFUnknownEscaped::Build(TyUTFEncoding Encoding_OUT, StringView Protocol, StringView UserName,
                                   StringView Password, StringView HostName, StringView PortNr, StringView Folders,
                                   StringView FileName, StringView FileExt, StringView Query, StringView Fragment,
                                   String& URL_OUT) {
  URL_OUT = Build(Encoding_OUT, TyURLSyntaxParts{String(Protocol), String(UserName), String(Password), String(HostName),
                                                 String(PortNr), String(Folders), String(FileName), String(FileExt),
                                                 String(Query), String(Fragment)});
}

TyURLSyntaxParts CyURLUTFUnknownEscaped::Split(StringView URL_IN, TyUTFEncoding Encoding_IN) {
  switch (Encoding_IN) {
    case enUTF16LEEncoding:
      return CyURLSyntax::Split(URL_IN);
    case enUTF8Encoding:
      return Widen(Narrow(CyURLSyntax::Split(ASCIIToChar(CharToASCII(URL_IN)))));
  }
  ShouldNeverHappen();
}

void CyURLUTFUnknownEscaped::Split(StringView URL_IN, TyUTFEncoding Encoding_IN, String& Protocol, String& UserName,
                                   String& Password, String& HostName, String& PortNr, String& Folders,
                                   String& FileName, String& FileExt, String& Query, String& Fragment) {
  UTFURLAssign(Split(URL_IN, Encoding_IN), Protocol, UserName, Password, HostName, PortNr, Folders, FileName, FileExt,
               Query, Fragment);
}

String CyURLUTFUnknownEscaped::GetParts(TyUTFScaping Scaping_OUT, TyURLParts URLParts, StringView URL_IN,
                                        TyUTFEncoding Encoding_IN) {
  switch (Encoding_IN) {
    case enUTF16LEEncoding:
      return CyURLUTF16LEEscaped::GetParts(Scaping_OUT, URLParts, URL_IN);
    case enUTF8Encoding:
      return ASCIIToChar(CyURLUTF8Escaped::GetParts(Scaping_OUT, URLParts, CharToASCII(URL_IN)));
  }
  ShouldNeverHappen();
}

String CyURLUTFUnknownEscaped::ChangeEncoding(TyUTFEncoding Encoding_OUT, StringView URL_IN,
                                              TyUTFEncoding Encoding_IN) {
  TyURLSyntaxParts P = Split(URL_IN, Encoding_IN);
  P.Folders = CyUTFUnknown::BuildFolders(
      CyUTFUnknownEscaped::ChangeEncoding__FOLDERS_ONLY__(
          Encoding_OUT, CyUTFUnknown::SplitFolders(P.Folders, Encoding_IN, u"/"), Encoding_IN),
      Encoding_OUT, u"/");
  P.FileName = CyUTFUnknownEscaped::ChangeEncoding__SINGLE_PART_ONLY__(Encoding_OUT, P.FileName, Encoding_IN);
  P.FileExt = CyUTFUnknownEscaped::ChangeEncoding__SINGLE_PART_ONLY__(Encoding_OUT, P.FileExt, Encoding_IN);
  return Build(Encoding_OUT, P);
}
