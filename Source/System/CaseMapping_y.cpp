#include "System/CaseMapping_y.h"

#include <unicode/ustring.h>

namespace {

using TyCaseMapFunction = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

String CaseMapFull(StringView S, TyCaseMapFunction Map) {
  if (S.empty()) return String();
  const auto* Source = reinterpret_cast<const UChar*>(S.data());
  const auto Count = static_cast<int32_t>(S.size());
  // Most mappings keep the length; the first call tells the length needed
  // when they do not.
  String R(S.size(), u'\0');
  UErrorCode Status = U_ZERO_ERROR;
  int32_t N = Map(reinterpret_cast<UChar*>(R.data()), static_cast<int32_t>(R.size()), Source, Count, "", &Status);
  if (Status == U_BUFFER_OVERFLOW_ERROR) {
    R.assign(static_cast<size_t>(N), u'\0');
    Status = U_ZERO_ERROR;
    N = Map(reinterpret_cast<UChar*>(R.data()), static_cast<int32_t>(R.size()), Source, Count, "", &Status);
  }
  // A text ICU cannot map stays as it is.
  if (U_FAILURE(Status)) return String(S);
  R.resize(static_cast<size_t>(N));
  return R;
}

}  // namespace

String CaseMapUpperFull(StringView S) { return CaseMapFull(S, u_strToUpper); }

String CaseMapLowerFull(StringView S) { return CaseMapFull(S, u_strToLower); }
