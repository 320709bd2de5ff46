// The name of the cached syntax file of a schema, computed from the schema
// URL alone so that the syntax manager finds the file again without an
// index.
//
// The URL without user name and password is made a file name: characters
// a file name can hold stay (letters beyond ASCII too); "_" and the
// characters U+0000..U+001F " * / : < > ? \ | become "_", two upper-case
// hexadecimal digits, "_"; every "__" is then removed, so a run of escapes
// is one "_", the digit pairs, one "_". The mapping is one to one, and a
// plain name never holds "__".
//
// Linux file names are at most 255 bytes of UTF-8. A name whose file
// (with ".syn") would be longer becomes its first bytes (at most 185, cut
// at a character boundary), "__" and the 64 hexadecimal digits of the
// SHA-256 of the whole name's UTF-8: stable, at most 255 bytes, and, since
// "__" never occurs in a plain name, never equal to one.
//
// In the local URL the name is escaped by RFC 2396 (characters beyond ASCII
// stay); on disk it stands unescaped.
#pragma once

#include "IO/Path_y.h"
#include "IO/URL_y.h"

inline constexpr Integer SynFileNameMaxBytes = 255;

struct IyXMLSyntaxManagerSynFileLocalURLCreator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A4E1C0B7-2F58-4D93-86CE-1B7D5F09E3A2}");
  // SynFolderLocalURL ends with "/".
  virtual Ref<IyLocalURL> GetSynFileLocalURL(const Ref<IyLocalURL>& SynFolderLocalURL, const Ref<IyURL>& URL) = 0;
};
Y_REGISTER_INTERFACE(IyXMLSyntaxManagerSynFileLocalURLCreator);

class CyXMLSyntaxManagerSynFileLocalURLCreator : public CyObject,
                                                 public virtual IyXMLSyntaxManagerSynFileLocalURLCreator {
 public:
  Ref<IyLocalURL> GetSynFileLocalURL(const Ref<IyLocalURL>& SynFolderLocalURL, const Ref<IyURL>& URL) override;
  // The file name as it stands on disk, without ".syn" (the length rule
  // applied).
  static String ConvertURLToFileName(StringView URL);
  // The same escaped for a URL (RFC 2396).
  static String ConvertURLToFileNameExt(StringView URL);
};

// The process-wide creator, made on first use.
Ref<IyXMLSyntaxManagerSynFileLocalURLCreator> GetSynFileLocalURLCreator();

// The SHA-256 digest of Bytes as 64 lower-case hexadecimal digits.
std::string SHA256Hex(std::string_view Bytes);
