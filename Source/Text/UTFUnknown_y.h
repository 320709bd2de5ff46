// URL parts whose encoding is a parameter. Every part is held in a UTF-16
// string: with enUTF16LEEncoding the string is the part; with
// enUTF8Encoding each code unit holds one byte of the part (U+0000 to
// U+00FF). The operations dispatch to the fixed-encoding classes of
// Text/UTF_y.h, narrowing and widening UTF-8 parts on the way. An encoding
// or scaping outside its values ends the process as a state that must never
// occur. Stateless; safe on any thread.
#pragma once

#include "Text/UTF_y.h"

using TyArrayOfUTFUnknown = std::vector<String>;

// Each byte to the code unit of the same value, and back (the low eight
// bits of each unit).
String ASCIIToChar(std::string_view Bytes);
std::string CharToASCII(StringView Text);

TyArrayOfUTF8 UTFUnknownToUTF8Array(const TyArrayOfUTFUnknown& Parts);
TyArrayOfUTFUnknown UTF8ArrayToUTFUnknown(const TyArrayOfUTF8& Parts);
TyArrayOfUTF16LE UTFUnknownToUTF16LEArray(const TyArrayOfUTFUnknown& Parts);
TyArrayOfUTFUnknown UTF16LEArrayToUTFUnknown(const TyArrayOfUTF16LE& Parts);

struct CyUTFUnknown {
  // With equal encodings the change of escaping; otherwise unescape in
  // Encoding_IN, change the encoding, escape as Scaping_OUT in Encoding_OUT.
  static String ChangeEncodingAndScaping__SINGLE_PART_ONLY__(TyUTFEncoding Encoding_OUT, TyUTFScaping Scaping_OUT,
                                                             StringView UTFUnknown_IN, TyUTFEncoding Encoding_IN,
                                                             TyUTFScaping Scaping_IN);
  static TyArrayOfUTFUnknown ChangeEncodingAndScaping__FOLDERS_ONLY__(TyUTFEncoding Encoding_OUT,
                                                                      TyUTFScaping Scaping_OUT,
                                                                      const TyArrayOfUTFUnknown& UTFUnknown_IN,
                                                                      TyUTFEncoding Encoding_IN,
                                                                      TyUTFScaping Scaping_IN);
  static String ChangeScaping__SINGLE_PART_ONLY__(TyUTFScaping Scaping_OUT, StringView UTFUnknown_IN,
                                                  TyUTFEncoding Encoding_IN, TyUTFScaping Scaping_IN);
  static TyArrayOfUTFUnknown ChangeScaping__FOLDERS_ONLY__(TyUTFScaping Scaping_OUT,
                                                           const TyArrayOfUTFUnknown& UTFUnknown_IN,
                                                           TyUTFEncoding Encoding_IN, TyUTFScaping Scaping_IN);
  static String Escape__SINGLE_PART_ONLY__(StringView UTFUnknownUnescaped, TyUTFEncoding Encoding_IN);
  static TyArrayOfUTFUnknown Escape__FOLDERS_ONLY__(const TyArrayOfUTFUnknown& UTFUnknownUnescaped,
                                                    TyUTFEncoding Encoding_IN);
  static String Unescape__SINGLE_PART_ONLY__(StringView UTFUnknownEscaped, TyUTFEncoding Encoding_IN);
  static TyArrayOfUTFUnknown Unescape__FOLDERS_ONLY__(const TyArrayOfUTFUnknown& UTFUnknownEscaped,
                                                      TyUTFEncoding Encoding_IN);
  static String BuildFolders(const TyArrayOfUTFUnknown& FoldersUTFUnknown_IN, TyUTFEncoding Encoding_IN,
                             StringView Separator);
  static TyArrayOfUTFUnknown SplitFolders(StringView FoldersUTFUnknown_IN, TyUTFEncoding Encoding_IN,
                                          StringView Separator);
  // Drops empty and "." folders; ".." removes the folder before it (and is
  // dropped at the start).
  static TyArrayOfUTFUnknown SimplifyFolders(const TyArrayOfUTFUnknown& FoldersUTFUnknown_IN,
                                             TyUTFEncoding Encoding_IN);
};

struct CyUTFUnknownEscaped {
  static String ChangeEncoding__SINGLE_PART_ONLY__(TyUTFEncoding Encoding_OUT, StringView UTFUnknownEscaped_IN,
                                                   TyUTFEncoding Encoding_IN);
  static TyArrayOfUTFUnknown ChangeEncoding__FOLDERS_ONLY__(TyUTFEncoding Encoding_OUT,
                                                            const TyArrayOfUTFUnknown& UTFUnknownEscaped_IN,
                                                            TyUTFEncoding Encoding_IN);
};

struct CyUTFUnknownUnescaped {
  static String ChangeEncoding__SINGLE_PART_ONLY__(TyUTFEncoding Encoding_OUT, StringView UTFUnknownUnescaped_IN,
                                                   TyUTFEncoding Encoding_IN);
  static TyArrayOfUTFUnknown ChangeEncoding__FOLDERS_ONLY__(TyUTFEncoding Encoding_OUT,
                                                            const TyArrayOfUTFUnknown& UTFUnknownUnescaped_IN,
                                                            TyUTFEncoding Encoding_IN);
};
