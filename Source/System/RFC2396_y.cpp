#include "System/RFC2396_y.h"

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {
constexpr char Hex[] = "0123456789ABCDEF";

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// The value of the escape whose "%" stands at I, or -1 when it is malformed.
int EscapeAt(std::string_view S, size_t I) {
  if (I + 2 >= S.size()) return -1;
  int H = HexValue(S[I + 1]), L = HexValue(S[I + 2]);
  return H < 0 || L < 0 ? -1 : H * 16 + L;
}
}  // namespace

bool CyRFC2396::IsUnreserved(uint32_t C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '_' ||
         C == '.' || C == '!' || C == '~' || C == '*' || C == '\'' || C == '(' || C == ')';
}

std::string CyRFC2396::Escape(std::string_view Bytes) {
  std::string R;
  R.reserve(Bytes.size() * 3);
  for (char Ch : Bytes) {
    auto B = static_cast<unsigned char>(Ch);
    if (IsUnreserved(B)) {
      R.push_back(Ch);
    } else {
      R.push_back('%');
      R.push_back(Hex[B >> 4]);
      R.push_back(Hex[B & 15]);
    }
  }
  return R;
}

String CyRFC2396::Escape(StringView Text) {
  String R;
  R.reserve(Text.size() * 3);
  for (size_t I = 0; I < Text.size(); ++I) {
    Char C = Text[I];
    if (C > 0xFF) throw QuillException(u"Cannot escape \"%s\" at position %d.", {Text, static_cast<Int64>(I + 1)});
    if (IsUnreserved(C)) {
      R.push_back(C);
    } else {
      R.push_back(u'%');
      R.push_back(static_cast<Char>(Hex[C >> 4]));
      R.push_back(static_cast<Char>(Hex[C & 15]));
    }
  }
  return R;
}

std::string CyRFC2396::Unescape(std::string_view Escaped) {
  std::string R;
  R.reserve(Escaped.size());
  for (size_t I = 0; I < Escaped.size(); ++I) {
    char C = Escaped[I];
    if (C != '%') {
      R.push_back(C);
      continue;
    }
    int V = EscapeAt(Escaped, I);
    if (V < 0) {
      std::string Shown = R;
      Shown.append(Escaped.substr(I));
      throw QuillException(u"Cannot unescape \"%s\" at position %d.",
                           {UTF8ToCharLenient(Shown), static_cast<Int64>(R.size() + 1)});
    }
    R.push_back(static_cast<char>(V));
    I += 2;
  }
  return R;
}

bool CyRFC2396::IsValidEscape(std::string_view Escaped) {
  for (size_t I = 0; I < Escaped.size(); ++I) {
    auto B = static_cast<unsigned char>(Escaped[I]);
    if (B == '%') {
      if (EscapeAt(Escaped, I) < 0) return false;
      I += 2;
    } else if (!IsUnreserved(B)) {
      return false;
    }
  }
  return true;
}
