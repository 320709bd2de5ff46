#include "Windows/ClipData_y.h"

// A URL here is a scheme ("file", "http" …: a letter, then letters, digits,
// "+", "-" or ".") followed by "://".
static bool LooksLikeURL(const String& S) {
  const size_t Colon = S.find(u"://");
  if (Colon == String::npos || Colon == 0) return false;
  auto Letter = [](Char C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); };
  if (!Letter(S[0])) return false;
  for (size_t I = 1; I < Colon; ++I) {
    const Char C = S[I];
    if (!Letter(C) && !(C >= u'0' && C <= u'9') && C != u'+' && C != u'-' && C != u'.') return false;
  }
  return true;
}

void CyClipData::Add(const String& Text) {
  _Text.push_back(Text);
  if (LooksLikeURL(Text)) _URLs.push_back(Text);
}
