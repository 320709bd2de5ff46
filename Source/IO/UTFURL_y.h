// Splitting and building URLs whose folders, file name and extension are
// held in a stated encoding and escaping: byte strings (UTF-8), UTF-16
// strings, and UTF-16 strings whose content is in a given encoding (each
// code unit one byte of a UTF-8 part). The parts are those of the URL
// syntax (IO/URLSyntax_y.h); escaping and transcoding of single parts are
// those of Text/UTF_y.h and Text/UTFUnknown_y.h.
#pragma once

#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "Text/UTFUnknown_y.h"

// The ten parts as byte strings.
struct TyURLSyntaxPartsUTF8 {
  std::string Protocol, UserName, Password, HostName, PortNr, Folders, FileName, FileExt, Query, Fragment;
};

// Clears the parts that URLParts leaves out (of TyURLSyntaxParts or
// TyURLSyntaxPartsUTF8).
template <class P>
void KeepURLParts(P& Parts, TyURLParts URLParts) {
  if (!URLParts.Contains(urlProtocol)) Parts.Protocol.clear();
  if (!URLParts.Contains(urlUserName)) Parts.UserName.clear();
  if (!URLParts.Contains(urlPassword)) Parts.Password.clear();
  if (!URLParts.Contains(urlHostName)) Parts.HostName.clear();
  if (!URLParts.Contains(urlPortNr)) Parts.PortNr.clear();
  if (!URLParts.Contains(urlFolders)) Parts.Folders.clear();
  if (!URLParts.Contains(urlFileName)) Parts.FileName.clear();
  if (!URLParts.Contains(urlFileExt)) Parts.FileExt.clear();
  if (!URLParts.Contains(urlQuery)) Parts.Query.clear();
  if (!URLParts.Contains(urlFragment)) Parts.Fragment.clear();
}

struct CyURLUTF8Escaped {
  static void Build(std::string_view Protocol, std::string_view UserName, std::string_view Password,
                    std::string_view HostName, std::string_view PortNr, std::string_view Folders,
                    std::string_view FileName, std::string_view FileExt, std::string_view Query,
                    std::string_view Fragment, std::string& URL);
  static void Split(std::string_view URL, std::string& Protocol, std::string& UserName, std::string& Password,
                    std::string& HostName, std::string& PortNr, std::string& Folders, std::string& FileName,
                    std::string& FileExt, std::string& Query, std::string& Fragment);
  // The selected parts, folders, file name and extension changed from
  // escaped to Scaping_OUT.
  static std::string GetParts(TyUTFScaping Scaping_OUT, TyURLParts URLParts, std::string_view URL);
};

struct CyURLUTF16LEEscaped {
  static void Build(StringView Protocol, StringView UserName, StringView Password, StringView HostName,
                    StringView PortNr, StringView Folders, StringView FileName, StringView FileExt, StringView Query,
                    StringView Fragment, String& URL);
  static void Split(StringView URL, String& Protocol, String& UserName, String& Password, String& HostName,
                    String& PortNr, String& Folders, String& FileName, String& FileExt, String& Query,
                    String& Fragment);
  static String GetParts(TyUTFScaping Scaping_OUT, TyURLParts URLParts, StringView URL);
};

struct CyURLUTFUnknownEscaped {
  static void Build(TyUTFEncoding Encoding_OUT, StringView Protocol, StringView UserName, StringView Password,
                    StringView HostName, StringView PortNr, StringView Folders, StringView FileName, StringView FileExt,
                    StringView Query, StringView Fragment, String& URL_OUT);
  static String Build(TyUTFEncoding Encoding_OUT, const TyURLSyntaxParts& Parts);
  static void Split(StringView URL_IN, TyUTFEncoding Encoding_IN, String& Protocol, String& UserName, String& Password,
                    String& HostName, String& PortNr, String& Folders, String& FileName, String& FileExt, String& Query,
                    String& Fragment);
  static TyURLSyntaxParts Split(StringView URL_IN, TyUTFEncoding Encoding_IN);
  static String GetParts(TyUTFScaping Scaping_OUT, TyURLParts URLParts, StringView URL_IN, TyUTFEncoding Encoding_IN);
  // Folders, file name and extension changed from escaped Encoding_IN to
  // escaped Encoding_OUT; the other parts kept.
  static String ChangeEncoding(TyUTFEncoding Encoding_OUT, StringView URL_IN, TyUTFEncoding Encoding_IN);
};
