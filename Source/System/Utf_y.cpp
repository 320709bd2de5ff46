#include "System/Utf_y.h"

#include "System/Exceptions_y.h"

std::string CharToUTF8(StringView Text) {
  std::string R;
  R.reserve(Text.size());
  const size_t N = Text.size();
  for (size_t I = 0; I < N; ++I) {
    uint32_t C = Text[I];
    if (C < 0x80) {
      R.push_back(static_cast<char>(C));
      continue;
    }
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < N && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      C = 0xFFFD;
    }
    if (C < 0x800) {
      R.push_back(static_cast<char>(0xC0 | (C >> 6)));
      R.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    } else if (C < 0x10000) {
      R.push_back(static_cast<char>(0xE0 | (C >> 12)));
      R.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
      R.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    } else {
      R.push_back(static_cast<char>(0xF0 | (C >> 18)));
      R.push_back(static_cast<char>(0x80 | ((C >> 12) & 0x3F)));
      R.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
      R.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    }
  }
  return R;
}

namespace {
// Decodes one sequence at Bytes[I]; returns its length, or 0 when malformed.
size_t DecodeOne(std::string_view Bytes, size_t I, uint32_t& C) {
  const auto* P = reinterpret_cast<const unsigned char*>(Bytes.data());
  const size_t N = Bytes.size();
  unsigned char B0 = P[I];
  size_t Len;
  uint32_t Min;
  if (B0 < 0x80) {
    C = B0;
    return 1;
  } else if ((B0 & 0xE0) == 0xC0) {
    Len = 2, C = B0 & 0x1F, Min = 0x80;
  } else if ((B0 & 0xF0) == 0xE0) {
    Len = 3, C = B0 & 0x0F, Min = 0x800;
  } else if ((B0 & 0xF8) == 0xF0) {
    Len = 4, C = B0 & 0x07, Min = 0x10000;
  } else {
    return 0;
  }
  if (I + Len > N) return 0;
  for (size_t K = 1; K < Len; ++K) {
    if ((P[I + K] & 0xC0) != 0x80) return 0;
    C = (C << 6) | (P[I + K] & 0x3F);
  }
  if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return 0;
  return Len;
}

String Decode(std::string_view Bytes, bool Lenient) {
  String R;
  R.reserve(Bytes.size());
  for (size_t I = 0; I < Bytes.size();) {
    uint32_t C;
    size_t Len = DecodeOne(Bytes, I, C);
    if (Len == 0) {
      if (!Lenient)
        throw EConvertError(FormatText(u"Invalid UTF-8 at byte %d.", {static_cast<Int64>(I + 1)}));
      R.push_back(0xFFFD);
      ++I;
      continue;
    }
    if (C >= 0x10000) {
      C -= 0x10000;
      R.push_back(static_cast<Char>(0xD800 + (C >> 10)));
      R.push_back(static_cast<Char>(0xDC00 + (C & 0x3FF)));
    } else {
      R.push_back(static_cast<Char>(C));
    }
    I += Len;
  }
  return R;
}
}  // namespace

String UTF8ToChar(std::string_view Bytes) { return Decode(Bytes, false); }

String UTF8ToCharLenient(std::string_view Bytes) { return Decode(Bytes, true); }

String Latin1ToChar(std::string_view Bytes) {
  String R(Bytes.size(), u'\0');
  for (size_t I = 0; I < Bytes.size(); ++I) R[I] = static_cast<unsigned char>(Bytes[I]);
  return R;
}
