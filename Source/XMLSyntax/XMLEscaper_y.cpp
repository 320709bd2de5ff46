/*
 * Turns UTF-16 text into XML markup text and tests or filters it for what XML 1.0 can carry. Both
 * public escapers run the same template, whose Attribute argument decides whether quotes are
 * replaced as well. IsXMLText and XMLTextOnly spell out the same ranges separately, so a change to
 * one has to be made in the other.
 */
#include "XMLSyntax/XMLEscaper_y.h"

#include <algorithm>

namespace {

// Reserves the largest output the input can need, writes into it and cuts
// it to what was written: one pass, no growing.
template <bool Attribute>
String Escape(StringView In) {
  const size_t End = std::min(In.find(u'\0'), In.size());
  // The factor is the longest reference: five units for the ampersand, six for either quote. Put
  // checks no bounds, so a longer reference needs a larger factor.
  String Out(End * (Attribute ? 6 : 5), u'\0');
  Char* P = Out.data();
  auto Put = [&P](std::u16string_view S) {
    for (Char C : S) *P++ = C;
  };
  for (size_t I = 0; I < End; ++I) {
    const Char C = In[I];
    switch (C) {
      case u'&':
        Put(u"&amp;");
        break;
      case u'<':
        Put(u"&lt;");
        break;
      case u'>':
        Put(u"&gt;");
        break;
      case u'"':
        if (Attribute) Put(u"&quot;");
        else *P++ = C;
        break;
      case u'\'':
        if (Attribute) Put(u"&apos;");
        else *P++ = C;
        break;
      default:
        *P++ = C;
    }
  }
  Out.resize(static_cast<size_t>(P - Out.data()));
  return Out;
}

}  // namespace

String CyXMLEscaper::EscapeText(StringView Text) { return Escape<false>(Text); }

String CyXMLEscaper::EscapeAttributeValue(StringView AttributeValue) { return Escape<true>(AttributeValue); }

bool IsXMLText(StringView Text) {
  for (size_t I = 0; I < Text.size(); ++I) {
    const Char C = Text[I];
    if (C < 0x20) {
      if (C != 0x09 && C != 0x0A && C != 0x0D) return false;
    } else if (C >= 0xD800 && C <= 0xDBFF) {
      // A high surrogate passes with a low one right after it; the pair is consumed together, so
      // the low half is not judged alone.
      if (I + 1 >= Text.size() || Text[I + 1] < 0xDC00 || Text[I + 1] > 0xDFFF) return false;
      ++I;
    } else if ((C >= 0xDC00 && C <= 0xDFFF) || C == 0xFFFE || C == 0xFFFF) {
      return false;
    }
  }
  return true;
}

String XMLTextOnly(StringView Text) {
  String R;
  R.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    const Char C = Text[I];
    if (C < 0x20) {
      if (C == 0x09 || C == 0x0A || C == 0x0D) R += C;
    } else if (C >= 0xD800 && C <= 0xDBFF) {
      if (I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF) {
        R += C;
        R += Text[++I];
      }
    } else if (!((C >= 0xDC00 && C <= 0xDFFF) || C == 0xFFFE || C == 0xFFFF)) {
      R += C;
    }
  }
  return R;
}
