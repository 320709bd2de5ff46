#include "System/RFC2396_y.h"

#include "System/Exceptions_y.h"

namespace {
constexpr char Hex[] = "0123456789ABCDEF";
}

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
