#include "System/RFC2396_y.h"

#include <type_traits>

#include "System/Exceptions_y.h"
#include "System/NumberText_y.h"
#include "System/Utf_y.h"

namespace {
// The value of the escape whose "%" is at S[I], or -1 when it is malformed.
template <class S>
int EscapeAt(const S& Text, size_t I) {
  using U = std::make_unsigned_t<typename S::value_type>;
  if (I + 2 >= Text.size()) return -1;
  const int H = HexDigitValue(static_cast<U>(Text[I + 1]));
  const int L = HexDigitValue(static_cast<U>(Text[I + 2]));
  return H < 0 || L < 0 ? -1 : H * 16 + L;
}

template <class Out, class In>
Out UnescapeText(const In& Escaped, String (*Widen)(const Out&)) {
  Out R;
  R.reserve(Escaped.size());
  for (size_t I = 0; I < Escaped.size(); ++I) {
    if (Escaped[I] != '%') {
      R.push_back(Escaped[I]);
      continue;
    }
    const int V = EscapeAt(Escaped, I);
    if (V < 0) {
      Out Shown = R;
      Shown.append(Escaped.substr(I));
      throw QuillException(u"Cannot unescape \"%s\" at position %d.", {Widen(Shown), static_cast<Int64>(R.size() + 1)});
    }
    R.push_back(static_cast<typename Out::value_type>(V));
    I += 2;
  }
  return R;
}

String WidenBytes(const std::string& S) { return Latin1ToChar(S); }
String SameText(const String& S) { return S; }
}  // namespace

bool CyRFC2396::IsUnreserved(uint32_t C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '_' ||
         C == '.' || C == '!' || C == '~' || C == '*' || C == '\'' || C == '(' || C == ')';
}

std::string CyRFC2396::Escape(std::string_view Bytes) {
  return EscapeBytes(Bytes, [](unsigned char B) { return !IsUnreserved(B); });
}

String CyRFC2396::Escape(StringView Text) {
  String R;
  R.reserve(Text.size() * 3);
  for (Char C : Text) {
    if (C >= 0x80 || IsUnreserved(C)) {
      R.push_back(C);
    } else {
      R.push_back(u'%');
      R.push_back(static_cast<Char>(HexDigits[C >> 4]));
      R.push_back(static_cast<Char>(HexDigits[C & 15]));
    }
  }
  return R;
}

std::string CyRFC2396::Unescape(std::string_view Escaped) { return UnescapeText<std::string>(Escaped, WidenBytes); }

String CyRFC2396::Unescape(StringView Escaped) { return UnescapeText<String>(Escaped, SameText); }

bool CyRFC2396::IsValidEscape(std::string_view Escaped) {
  for (size_t I = 0; I < Escaped.size(); ++I) {
    if (Escaped[I] == '%') {
      if (EscapeAt(Escaped, I) < 0) return false;
      I += 2;
    } else if (!IsUnreserved(static_cast<unsigned char>(Escaped[I]))) {
      return false;
    }
  }
  return true;
}

bool CyRFC2396::IsValidEscape(StringView Escaped) {
  for (size_t I = 0; I < Escaped.size(); ++I) {
    const Char C = Escaped[I];
    if (C == u'%') {
      if (EscapeAt(Escaped, I) < 0) return false;
      I += 2;
    } else if (C < 0x80 && !IsUnreserved(C)) {
      return false;
    }
  }
  return true;
}
