#include "Text/UTF_y.h"

#include "System/Exceptions_y.h"
#include "System/RFC2396_y.h"
#include "Text/Codecs_y.h"

namespace {
template <class Out, class In, class F>
std::vector<Out> UTFEachPart(const std::vector<In>& Parts, F Convert) {
  std::vector<Out> R;
  R.reserve(Parts.size());
  for (const auto& P : Parts) R.push_back(Convert(P));
  return R;
}

template <class S, class V>
S Build(const std::vector<S>& Folders, V Separator) {
  S R(Separator);
  for (const auto& F : Folders) {
    R += F;
    R += Separator;
  }
  return R;
}

template <class S, class V>
std::vector<S> Split(V Text, V Separator) {
  std::vector<S> R;
  if (Text.size() < 2 || Separator.empty()) return R;
  const auto Sep = Separator[0];
  size_t Start = 1;
  for (size_t I = 1; I < Text.size(); ++I) {
    if (Text[I] == Sep) {
      R.emplace_back(Text.substr(Start, I - Start));
      Start = I + 1;
    }
  }
  return R;
}
}  // namespace

// --- UTF-8 ------------------------------------------------------------------

std::string CyUTF8Encoded::ChangeScaping__SINGLE_PART_ONLY__(TyUTFScaping Scaping_OUT, std::string_view UTF8_IN,
                                                             TyUTFScaping Scaping_IN) {
  if (Scaping_OUT == Scaping_IN) return std::string(UTF8_IN);
  switch (Scaping_OUT) {
    case utfEscaped:
      return CyRFC2396::Escape(UTF8_IN);
    case utfUnescaped:
      return CyRFC2396::Unescape(UTF8_IN);
  }
  ShouldNeverHappen();
}

TyArrayOfUTF8 CyUTF8Encoded::ChangeScaping__FOLDERS_ONLY__(TyUTFScaping Scaping_OUT, const TyArrayOfUTF8& UTF8_IN,
                                                           TyUTFScaping Scaping_IN) {
  return UTFEachPart<std::string>(
      UTF8_IN, [&](const std::string& P) { return ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, P, Scaping_IN); });
}

std::string CyUTF8Encoded::Escape__SINGLE_PART_ONLY__(std::string_view UTF8Unescaped) {
  return CyRFC2396::Escape(UTF8Unescaped);
}

TyArrayOfUTF8 CyUTF8Encoded::Escape__FOLDERS_ONLY__(const TyArrayOfUTF8& UTF8Unescaped) {
  return UTFEachPart<std::string>(UTF8Unescaped, [](const std::string& P) { return Escape__SINGLE_PART_ONLY__(P); });
}

std::string CyUTF8Encoded::Unescape__SINGLE_PART_ONLY__(std::string_view UTF8Escaped) {
  return CyRFC2396::Unescape(UTF8Escaped);
}

TyArrayOfUTF8 CyUTF8Encoded::Unescape__FOLDERS_ONLY__(const TyArrayOfUTF8& UTF8Escaped) {
  return UTFEachPart<std::string>(UTF8Escaped, [](const std::string& P) { return Unescape__SINGLE_PART_ONLY__(P); });
}

std::string CyUTF8Encoded::BuildFolders(const TyArrayOfUTF8& FoldersUTF8, std::string_view Separator) {
  return Build(FoldersUTF8, Separator);
}

TyArrayOfUTF8 CyUTF8Encoded::SplitFolders(std::string_view FoldersUTF8, std::string_view Separator) {
  return Split<std::string>(FoldersUTF8, Separator);
}

String CyUTF8EncodedEscaped::ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__(std::string_view UTF8Escaped_IN) {
  return CyRFC2396::Escape(StringView(UTF8ToChar(CyRFC2396::Unescape(UTF8Escaped_IN))));
}

TyArrayOfUTF16LE CyUTF8EncodedEscaped::ChangeEncodingToUTF16LE__FOLDERS_ONLY__(const TyArrayOfUTF8& UTF8Escaped_IN) {
  return UTFEachPart<String>(UTF8Escaped_IN,
                             [](const std::string& P) { return ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__(P); });
}

String CyUTF8EncodedUnescaped::ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__(std::string_view UTF8Unescaped_IN) {
  return UTF8ToChar(UTF8Unescaped_IN);
}

TyArrayOfUTF16LE CyUTF8EncodedUnescaped::ChangeEncodingToUTF16LE__FOLDERS_ONLY__(
    const TyArrayOfUTF8& UTF8Unescaped_IN) {
  return UTFEachPart<String>(UTF8Unescaped_IN,
                             [](const std::string& P) { return ChangeEncodingToUTF16LE__SINGLE_PART_ONLY__(P); });
}

// --- UTF-16 -----------------------------------------------------------------

String CyUTF16LEEncoded::ChangeScaping__SINGLE_PART_ONLY__(TyUTFScaping Scaping_OUT, StringView UTF16LE_IN,
                                                           TyUTFScaping Scaping_IN) {
  if (Scaping_OUT == Scaping_IN) return String(UTF16LE_IN);
  switch (Scaping_OUT) {
    case utfEscaped:
      return CyRFC2396::Escape(UTF16LE_IN);
    case utfUnescaped:
      return CyRFC2396::Unescape(UTF16LE_IN);
  }
  ShouldNeverHappen();
}

TyArrayOfUTF16LE CyUTF16LEEncoded::ChangeScaping__FOLDERS_ONLY__(TyUTFScaping Scaping_OUT,
                                                                 const TyArrayOfUTF16LE& UTF16LE_IN,
                                                                 TyUTFScaping Scaping_IN) {
  return UTFEachPart<String>(
      UTF16LE_IN, [&](const String& P) { return ChangeScaping__SINGLE_PART_ONLY__(Scaping_OUT, P, Scaping_IN); });
}

String CyUTF16LEEncoded::Escape__SINGLE_PART_ONLY__(StringView UTF16LEUnescaped) {
  return CyRFC2396::Escape(UTF16LEUnescaped);
}

TyArrayOfUTF16LE CyUTF16LEEncoded::Escape__FOLDERS_ONLY__(const TyArrayOfUTF16LE& UTF16LEUnescaped) {
  return UTFEachPart<String>(UTF16LEUnescaped, [](const String& P) { return Escape__SINGLE_PART_ONLY__(P); });
}

String CyUTF16LEEncoded::Unescape__SINGLE_PART_ONLY__(StringView UTF16LEEscaped) {
  return CyRFC2396::Unescape(UTF16LEEscaped);
}

TyArrayOfUTF16LE CyUTF16LEEncoded::Unescape__FOLDERS_ONLY__(const TyArrayOfUTF16LE& UTF16LEEscaped) {
  return UTFEachPart<String>(UTF16LEEscaped, [](const String& P) { return Unescape__SINGLE_PART_ONLY__(P); });
}

String CyUTF16LEEncoded::BuildFolders(const TyArrayOfUTF16LE& FoldersUTF16LE, StringView Separator) {
  return Build(FoldersUTF16LE, Separator);
}

TyArrayOfUTF16LE CyUTF16LEEncoded::SplitFolders(StringView FoldersUTF16LE, StringView Separator) {
  return Split<String>(FoldersUTF16LE, Separator);
}

std::string CyUTF16LEEncodedEscaped::ChangeEncodingToUTF8__SINGLE_PART_ONLY__(StringView UTF16LEEscaped_IN) {
  return CyRFC2396::Escape(std::string_view(CharToUTF8(CyRFC2396::Unescape(UTF16LEEscaped_IN))));
}

TyArrayOfUTF8 CyUTF16LEEncodedEscaped::ChangeEncodingToUTF8__FOLDERS_ONLY__(const TyArrayOfUTF16LE& UTF16LEEscaped_IN) {
  return UTFEachPart<std::string>(UTF16LEEscaped_IN,
                                  [](const String& P) { return ChangeEncodingToUTF8__SINGLE_PART_ONLY__(P); });
}

std::string CyUTF16LEEncodedUnescaped::ChangeEncodingToUTF8__SINGLE_PART_ONLY__(StringView UTF16LEUnescaped_IN) {
  return CharToUTF8(UTF16LEUnescaped_IN);
}

TyArrayOfUTF8 CyUTF16LEEncodedUnescaped::ChangeEncodingToUTF8__FOLDERS_ONLY__(
    const TyArrayOfUTF16LE& UTF16LEUnescaped_IN) {
  return UTFEachPart<std::string>(UTF16LEUnescaped_IN,
                                  [](const String& P) { return ChangeEncodingToUTF8__SINGLE_PART_ONLY__(P); });
}
