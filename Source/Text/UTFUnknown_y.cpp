#include "Text/UTFUnknown_y.h"

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {
template <class F>
TyArrayOfUTFUnknown EachPart(const TyArrayOfUTFUnknown& Parts, F Convert) {
  TyArrayOfUTFUnknown R;
  R.reserve(Parts.size());
  for (const auto& P : Parts) R.push_back(Convert(P));
  return R;
}

void CheckEncoding(TyUTFEncoding E) {
  if (E != enUTF8Encoding && E != enUTF16LEEncoding) ShouldNeverHappen();
}
}  // namespace

String ASCIIToChar(std::string_view Bytes) { return Latin1ToChar(Bytes); }

std::string CharToASCII(StringView Text) {
  std::string R(Text.size(), '\0');
  for (size_t I = 0; I < Text.size(); ++I) R[I] = static_cast<char>(Text[I] & 0xFF);
  return R;
}

TyArrayOfUTF8 UTFUnknownToUTF8Array(const TyArrayOfUTFUnknown& Parts) {
  TyArrayOfUTF8 R;
  R.reserve(Parts.size());
  for (const auto& P : Parts) R.push_back(CharToASCII(P));
  return R;
}

TyArrayOfUTFUnknown UTF8ArrayToUTFUnknown(const TyArrayOfUTF8& Parts) {
  TyArrayOfUTFUnknown R;
  R.reserve(Parts.size());
  for (const auto& P : Parts) R.push_back(ASCIIToChar(P));
  return R;
}

TyArrayOfUTF16LE UTFUnknownToUTF16LEArray(const TyArrayOfUTFUnknown& Parts) { return Parts; }

TyArrayOfUTFUnknown UTF16LEArrayToUTFUnknown(const TyArrayOfUTF16LE& Parts) { return Parts; }

// --- CyUTFUnknown -------------------------------------------------------------

String CyUTFUnknown::ChangeEncodingAndScaping__SINGLE_PART_ONLY__(TyUTFEncoding Encoding_OUT, TyUTFScaping Scaping_OUT,
                                                                  StringView UTFUnknown_IN, TyUTFEncoding Encoding_IN,
                                                                  TyUTFScaping Scaping_IN) {
  CheckEncoding(Encoding_OUT);
  if (Encoding_OUT == Encoding_IN)
    return ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, UTFUnknown_IN, Encoding_IN, Scaping_IN);
  const String Unescaped = ChangeScaping__SINGLE_PART_ONLY__(utfUnescaped, UTFUnknown_IN, Encoding_IN, Scaping_IN);
  const String Changed =
      CyUTFUnknownUnescaped::ChangeEncoding__SINGLE_PART_ONLY__(Encoding_OUT, Unescaped, Encoding_IN);
  return ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, Changed, Encoding_OUT, utfUnescaped);
}

TyArrayOfUTFUnknown CyUTFUnknown::ChangeEncodingAndScaping__FOLDERS_ONLY__(TyUTFEncoding Encoding_OUT,
                                                                           TyUTFScaping Scaping_OUT,
                                                                           const TyArrayOfUTFUnknown& UTFUnknown_IN,
                                                                           TyUTFEncoding Encoding_IN,
                                                                           TyUTFScaping Scaping_IN) {
  return EachPart(UTFUnknown_IN, [&](const String& P) {
    return ChangeEncodingAndScaping__SINGLE_PART_ONLY__(Encoding_OUT, Scaping_OUT, P, Encoding_IN, Scaping_IN);
  });
}

String CyUTFUnknown::ChangeScaping__SINGLE_PART_ONLY__(TyUTFScaping Scaping_OUT, StringView UTFUnknown_IN,
                                                       TyUTFEncoding Encoding_IN, TyUTFScaping Scaping_IN) {
  switch (Encoding_IN) {
    case enUTF16LEEncoding:
      return CyUTF16LEEncoded::ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, UTFUnknown_IN, Scaping_IN);
    case enUTF8Encoding:
      return ASCIIToChar(
          CyUTF8Encoded::ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, CharToASCII(UTFUnknown_IN), Scaping_IN));
  }
  ShouldNeverHappen();
}

TyArrayOfUTFUnknown CyUTFUnknown::ChangeScaping__FOLDERS_ONLY__(TyUTFScaping Scaping_OUT,
                                                                const TyArrayOfUTFUnknown& UTFUnknown_IN,
                                                                TyUTFEncoding Encoding_IN, TyUTFScaping Scaping_IN) {
  return EachPart(UTFUnknown_IN, [&](const String& P) {
    return ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, P, Encoding_IN, Scaping_IN);
  });
}

String CyUTFUnknown::Escape__SINGLE_PART_ONLY__(StringView UTFUnknownUnescaped, TyUTFEncoding Encoding_IN) {
  switch (Encoding_IN) {
    case enUTF16LEEncoding:
      return CyUTF16LEEncoded::Escape__SINGLE_PART_ONLY__(UTFUnknownUnescaped);
    case enUTF8Encoding:
      return ASCIIToChar(CyUTF8Encoded::Escape__SINGLE_PART_ONLY__(CharToASCII(UTFUnknownUnescaped)));
  }
  ShouldNeverHappen();
}

TyArrayOfUTFUnknown CyUTFUnknown::Escape__FOLDERS_ONLY__(const TyArrayOfUTFUnknown& UTFUnknownUnescaped,
                                                         TyUTFEncoding Encoding_IN) {
  return EachPart(UTFUnknownUnescaped, [&](const String& P) { return Escape__SINGLE_PART_ONLY__(P, Encoding_IN); });
}

String CyUTFUnknown::Unescape__SINGLE_PART_ONLY__(StringView UTFUnknownEscaped, TyUTFEncoding Encoding_IN) {
  switch (Encoding_IN) {
    case enUTF16LEEncoding:
      return CyUTF16LEEncoded::Unescape__SINGLE_PART_ONLY__(UTFUnknownEscaped);
    case enUTF8Encoding:
      return ASCIIToChar(CyUTF8Encoded::Unescape__SINGLE_PART_ONLY__(CharToASCII(UTFUnknownEscaped)));
  }
  ShouldNeverHappen();
}

TyArrayOfUTFUnknown CyUTFUnknown::Unescape__FOLDERS_ONLY__(const TyArrayOfUTFUnknown& UTFUnknownEscaped,
                                                           TyUTFEncoding Encoding_IN) {
  return EachPart(UTFUnknownEscaped, [&](const String& P) { return Unescape__SINGLE_PART_ONLY__(P, Encoding_IN); });
}

String CyUTFUnknown::BuildFolders(const TyArrayOfUTFUnknown& FoldersUTFUnknown_IN, TyUTFEncoding Encoding_IN,
                                  StringView Separator) {
  switch (Encoding_IN) {
    case enUTF16LEEncoding:
      return CyUTF16LEEncoded::BuildFolders(FoldersUTFUnknown_IN, Separator);
    case enUTF8Encoding:
      return ASCIIToChar(
          CyUTF8Encoded::BuildFolders(UTFUnknownToUTF8Array(FoldersUTFUnknown_IN), CharToASCII(Separator)));
  }
  ShouldNeverHappen();
}

TyArrayOfUTFUnknown CyUTFUnknown::SplitFolders(StringView FoldersUTFUnknown_IN, TyUTFEncoding Encoding_IN,
                                               StringView Separator) {
  switch (Encoding_IN) {
    case enUTF16LEEncoding:
      return CyUTF16LEEncoded::SplitFolders(FoldersUTFUnknown_IN, Separator);
    case enUTF8Encoding:
      return UTF8ArrayToUTFUnknown(
          CyUTF8Encoded::SplitFolders(CharToASCII(FoldersUTFUnknown_IN), CharToASCII(Separator)));
  }
  ShouldNeverHappen();
}

TyArrayOfUTFUnknown CyUTFUnknown::SimplifyFolders(const TyArrayOfUTFUnknown& FoldersUTFUnknown_IN,
                                                  TyUTFEncoding Encoding_IN) {
  CheckEncoding(Encoding_IN);
  TyArrayOfUTFUnknown R;
  for (const auto& F : FoldersUTFUnknown_IN) {
    if (F.empty() || F == u".") continue;
    if (F == u"..") {
      if (!R.empty()) R.pop_back();
      continue;
    }
    R.push_back(F);
  }
  return R;
}

// --- Changes of encoding ------------------------------------------------------

namespace {
// A part in the other encoding, through the fixed-encoding changes of one
// escaping: ToUTF8 from UTF-16, ToUTF16LE from UTF-8.
String ChangeEncoding(TyUTFEncoding Encoding_OUT, StringView Part, TyUTFEncoding Encoding_IN,
                      std::string (*ToUTF8)(StringView), String (*ToUTF16LE)(std::string_view)) {
  CheckEncoding(Encoding_OUT);
  if (Encoding_OUT == Encoding_IN) return String(Part);
  switch (Encoding_IN) {
    case enUTF16LEEncoding:
      return ASCIIToChar(ToUTF8(Part));
    case enUTF8Encoding:
      return ToUTF16LE(CharToASCII(Part));
  }
  ShouldNeverHappen();
}
}  // namespace

String CyUTFUnknownEscaped::ChangeEncoding__SINGLE_PART_ONLY__(TyUTFEncoding Encoding_OUT,
                                                               StringView UTFUnknownEscaped_IN,
                                                               TyUTFEncoding Encoding_IN) {
  return ChangeEncoding(Encoding_OUT, UTFUnknownEscaped_IN, Encoding_IN,
                        CyUTF16LEEncodedEscaped::ChangeEncodingToUTF8__SINGLE_PART_ONLY__,
                        CyUTF8EncodedEscaped::ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__);
}

TyArrayOfUTFUnknown CyUTFUnknownEscaped::ChangeEncoding__FOLDERS_ONLY__(TyUTFEncoding Encoding_OUT,
                                                                        const TyArrayOfUTFUnknown& UTFUnknownEscaped_IN,
                                                                        TyUTFEncoding Encoding_IN) {
  return EachPart(UTFUnknownEscaped_IN,
                  [&](const String& P) { return ChangeEncoding__SINGLE_PART_ONLY__(Encoding_OUT, P, Encoding_IN); });
}

String CyUTFUnknownUnescaped::ChangeEncoding__SINGLE_PART_ONLY__(TyUTFEncoding Encoding_OUT,
                                                                 StringView UTFUnknownUnescaped_IN,
                                                                 TyUTFEncoding Encoding_IN) {
  return ChangeEncoding(Encoding_OUT, UTFUnknownUnescaped_IN, Encoding_IN,
                        CyUTF16LEEncodedUnescaped::ChangeEncodingToUTF8__SINGLE_PART_ONLY__,
                        CyUTF8EncodedUnescaped::ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__);
}

TyArrayOfUTFUnknown CyUTFUnknownUnescaped::ChangeEncoding__FOLDERS_ONLY__(
    TyUTFEncoding Encoding_OUT, const TyArrayOfUTFUnknown& UTFUnknownUnescaped_IN, TyUTFEncoding Encoding_IN) {
  return EachPart(UTFUnknownUnescaped_IN,
                  [&](const String& P) { return ChangeEncoding__SINGLE_PART_ONLY__(Encoding_OUT, P, Encoding_IN); });
}
