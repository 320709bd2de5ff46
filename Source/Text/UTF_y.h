// A URL part (one folder, a file name, an extension) in its four forms:
// UTF-8 or UTF-16, each escaped or unescaped. These classes convert parts
// whose encoding is fixed by the class; Text/UTFUnknown_y.h takes the
// encoding as a parameter.
//
//   UTF-8 unescaped   the UTF-8 bytes of the text
//   UTF-8 escaped     ASCII: every byte outside the unreserved class as %XX
//   UTF-16 unescaped  the text itself
//   UTF-16 escaped    the text with every ASCII character outside the
//                     unreserved class as %XX; an escape stands for the
//                     character U+0000 to U+00FF of its value
//
// A folder path is its separator followed by each folder and a separator
// after it: the folders a and b with "/" are /a/b/, no folders are "/".
// Each operation named ..._FOLDERS_ONLY__ applies the one named
// ..._SINGLE_PART_ONLY__ to each folder of a list in order.
//
// Malformed escapes raise CyRFC2396::Unescape's error; malformed UTF-8
// raises QuillInvalidCharInStreamException; a scaping outside the two values
// ends the process as a state that must never occur. Stateless; safe on any
// thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "System/Types_y.h"

enum TyUTFEncoding { enUTF8Encoding = 0, enUTF16LEEncoding = 1 };
enum TyUTFScaping : int32_t { utfEscaped = 0, utfUnescaped = 1 };

using TyArrayOfUTF8 = std::vector<std::string>;
using TyArrayOfUTF16LE = std::vector<String>;

struct CyUTF8Encoded {
  static std::string ChangeScaping__SINGLE_PART_ONLY__(TyUTFScaping Scaping_OUT, std::string_view UTF8_IN,
                                                       TyUTFScaping Scaping_IN);
  static TyArrayOfUTF8 ChangeScaping__FOLDERS_ONLY__(TyUTFScaping Scaping_OUT, const TyArrayOfUTF8& UTF8_IN,
                                                     TyUTFScaping Scaping_IN);
  static std::string Escape__SINGLE_PART_ONLY__(std::string_view UTF8Unescaped);
  static TyArrayOfUTF8 Escape__FOLDERS_ONLY__(const TyArrayOfUTF8& UTF8Unescaped);
  static std::string Unescape__SINGLE_PART_ONLY__(std::string_view UTF8Escaped);
  static TyArrayOfUTF8 Unescape__FOLDERS_ONLY__(const TyArrayOfUTF8& UTF8Escaped);
  // The separator, then each folder followed by the separator.
  static std::string BuildFolders(const TyArrayOfUTF8& FoldersUTF8, std::string_view Separator);
  // The first character is skipped (the leading separator); from then on
  // each separator (one character) closes a folder, empty folders included;
  // what follows the last separator is no folder.
  static TyArrayOfUTF8 SplitFolders(std::string_view FoldersUTF8, std::string_view Separator);
};

struct CyUTF8EncodedEscaped {
  // Unescape the bytes, decode them as UTF-8, escape in UTF-16.
  static String ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__(std::string_view UTF8Escaped_IN);
  static TyArrayOfUTF16LE ChangeEncodingToUTF16LE__FOLDERS_ONLY__(const TyArrayOfUTF8& UTF8Escaped_IN);
};

struct CyUTF8EncodedUnescaped {
  static String ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__(std::string_view UTF8Unescaped_IN);
  static TyArrayOfUTF16LE ChangeEncodingToUTF16LE__FOLDERS_ONLY__(const TyArrayOfUTF8& UTF8Unescaped_IN);
};

struct CyUTF16LEEncoded {
  static String ChangeScaping__SINGLE_PART_ONLY__(TyUTFScaping Scaping_OUT, StringView UTF16LE_IN,
                                                  TyUTFScaping Scaping_IN);
  static TyArrayOfUTF16LE ChangeScaping__FOLDERS_ONLY__(TyUTFScaping Scaping_OUT, const TyArrayOfUTF16LE& UTF16LE_IN,
                                                        TyUTFScaping Scaping_IN);
  static String Escape__SINGLE_PART_ONLY__(StringView UTF16LEUnescaped);
  static TyArrayOfUTF16LE Escape__FOLDERS_ONLY__(const TyArrayOfUTF16LE& UTF16LEUnescaped);
  static String Unescape__SINGLE_PART_ONLY__(StringView UTF16LEEscaped);
  static TyArrayOfUTF16LE Unescape__FOLDERS_ONLY__(const TyArrayOfUTF16LE& UTF16LEEscaped);
  static String BuildFolders(const TyArrayOfUTF16LE& FoldersUTF16LE, StringView Separator);
  static TyArrayOfUTF16LE SplitFolders(StringView FoldersUTF16LE, StringView Separator);
};

struct CyUTF16LEEncodedEscaped {
  // Unescape in UTF-16, encode as UTF-8, escape the bytes: é and %E9 both
  // give %C3%A9.
  static std::string ChangeEncodingToUTF8__SINGLE_PART_ONLY__(StringView UTF16LEEscaped_IN);
  static TyArrayOfUTF8 ChangeEncodingToUTF8__FOLDERS_ONLY__(const TyArrayOfUTF16LE& UTF16LEEscaped_IN);
};

struct CyUTF16LEEncodedUnescaped {
  static std::string ChangeEncodingToUTF8__SINGLE_PART_ONLY__(StringView UTF16LEUnescaped_IN);
  static TyArrayOfUTF8 ChangeEncodingToUTF8__FOLDERS_ONLY__(const TyArrayOfUTF16LE& UTF16LEUnescaped_IN);
};
