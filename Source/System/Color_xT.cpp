/*
 * Turns colours into text and back through three name tables and the "#" and "$" notations. A
 * TColor keeps red in its lowest byte, then green, then blue, so the byte order is the reverse of
 * "#" text. A top byte of 0xFF marks a system colour, with its index in the low bits. ColorToName
 * tries names before it falls back on digits, using ColorToIdent and ColorToText.
 */
#include "System/Color_xT.h"

#include "System/Exceptions_y.h"
#include "System/NumberText_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"

namespace {

struct TyColorEntry {
  const char16_t* Name;
  uint32_t Value;
};

constexpr TyColorEntry NamedColors[NamedColorCount] = {
    {u"Black", 0x000000},  {u"Blue", 0xFF0000},  {u"Cyan", 0xFFFF00},    {u"Gray", 0x808080},
    {u"Green", 0x008000},  {u"Lime", 0x00FF00},  {u"Magenta", 0xFF00FF}, {u"Maroon", 0x000080},
    {u"Navy", 0x800000},   {u"Olive", 0x008080}, {u"Purple", 0x800080},  {u"Red", 0x0000FF},
    {u"Silver", 0xC0C0C0}, {u"Teal", 0x808000},  {u"White", 0xFFFFFF},   {u"Yellow", 0x00FFFF},
};

// The system colours of the desktop theme by their index.
constexpr TyColorEntry SystemColors[] = {
    {u"sysScrollBar", 0},
    {u"sysDesktop", 1},
    {u"sysActiveCaption", 2},
    {u"sysInactiveCaption", 3},
    {u"sysMenu", 4},
    {u"sysWindow", 5},
    {u"sysWindowFrame", 6},
    {u"sysMenuText", 7},
    {u"sysWindowText", 8},
    {u"sysCaptionText", 9},
    {u"sysActiveBorder", 10},
    {u"sysInactiveBorder", 11},
    {u"sysAppWorkspace", 12},
    {u"sysHighlight", 13},
    {u"sysHighlightText", 14},
    {u"sysButtonFace", 15},
    {u"sysButtonShadow", 16},
    {u"sysGrayText", 17},
    {u"sysButtonText", 18},
    {u"sysInactiveCaptionText", 19},
    {u"sysButtonHighlight", 20},
    {u"sys3DDarkShadow", 21},
    {u"sys3DLight", 22},
    {u"sysInfoText", 23},
    {u"sysInfoBackground", 24},
    {u"sysHotLight", 26},
    {u"sysGradientActiveCaption", 27},
    {u"sysGradientInactiveCaption", 28},
    {u"sysMenuHighlight", 29},
    {u"sysMenuBar", 30},
};

constexpr TyColorEntry OtherIdents[] = {{u"None", 0x1FFFFFFF}, {u"Default", 0x20000000}};

// Writes the highest digit first and drops what lies above Digits: 0x2A with two digits is shifted
// by 4, then by 0, and appends "2A".
void AppendHex(String& S, uint32_t V, int Digits) {
  static const char16_t Hex[] = u"0123456789ABCDEF";
  for (int I = Digits - 1; I >= 0; --I) S.push_back(Hex[(V >> (4 * I)) & 0xF]);
}

// "#" and six or three hexadecimal digits: red, green, blue.
bool HashTextToColor(StringView Text, TColor& Colour) {
  if (Text.empty() || Text[0] != u'#' || (Text.size() != 7 && Text.size() != 4)) return false;
  uint32_t C[3];
  const size_t Width = Text.size() == 7 ? 2 : 1;
  for (size_t I = 0; I < 3; ++I) {
    uint32_t V = 0;
    for (size_t K = 0; K < Width; ++K) {
      int D = HexDigitValue(Text[1 + I * Width + K]);
      if (D < 0) return false;
      V = V * 16 + static_cast<uint32_t>(D);
    }
    // Multiplying by 17 repeats a single digit: 8 becomes 136, or 0x88, so "#F80" gives the same
    // colour here as "#FF8800".
    C[I] = Width == 1 ? V * 17 : V;
  }
  Colour = static_cast<TColor>(C[0] | C[1] << 8 | C[2] << 16);
  return true;
}

}  // namespace

TColor NamedColorValue(int Index) { return static_cast<TColor>(NamedColors[Index].Value); }

String NamedColorName(int Index) { return NamedColors[Index].Name; }

bool ColorToIdent(TColor Colour, String& Ident) {
  const auto V = static_cast<uint32_t>(Colour);
  // sysWindow, index 5, arrives as 0xFF000005. The tables further down hold no value with this top
  // byte, so an unlisted index such as 25 ends here with false and Ident untouched.
  if ((V >> 24) == 0xFF) {
    for (auto& E : SystemColors)
      if ((E.Value | 0xFF000000u) == V) {
        Ident = E.Name;
        return true;
      }
    return false;
  }
  for (auto& E : NamedColors)
    if (E.Value == V) {
      Ident = E.Name;
      return true;
    }
  for (auto& E : OtherIdents)
    if (E.Value == V) {
      Ident = E.Name;
      return true;
    }
  return false;
}

bool IdentToColor(StringView Ident, TColor& Colour) {
  auto Find = [&](const auto& Table, uint32_t Mark) {
    for (auto& E : Table)
      if (CyStringCompare::SameTextIgnoreCase(Ident, E.Name)) {
        Colour = static_cast<TColor>(E.Value | Mark);
        return true;
      }
    return false;
  };
  // Only system entries get the mark. Without a match Colour is not written, so a caller must
  // check the result before using it.
  return Find(SystemColors, 0xFF000000u) || Find(NamedColors, 0) || Find(OtherIdents, 0);
}

String ColorToText(TColor Colour) {
  // The special values must be caught first, because the "#" form writes just the low 24 bits.
  // TextToColor maps both texts back to the same values.
  if (Colour == NoColorValue) return u"NO COLOR";
  if (Colour == NoneColorValue) return String();
  const auto V = static_cast<uint32_t>(Colour);
  String S = u"#";
  AppendHex(S, V & 0xFF, 2);
  AppendHex(S, (V >> 8) & 0xFF, 2);
  AppendHex(S, (V >> 16) & 0xFF, 2);
  return S;
}

TColor TextToColor(StringView Text) {
  if (Text == u"NO COLOR") return NoColorValue;
  if (Text.empty()) return NoneColorValue;
  if (Text[0] == u'#') {
    auto Pair = [&](size_t Start) -> uint32_t {
      String S = u"$";
      // A text that ends early leaves "$" alone for this part; the check keeps substr from
      // starting past the end.
      if (Start < Text.size()) S.append(Text.substr(Start, 2));
      return static_cast<uint32_t>(yString::ToInteger(S)) & 0xFF;
    };
    const uint32_t Red = Pair(1), Green = Pair(3), Blue = Pair(5);
    return static_cast<TColor>(Red + Green * 256 + Blue * 65536);
  }
  if (Text[0] == u'$') return yString::ToInteger(Text);
  return 0x0000FF;
}

String ColorToName(TColor Colour) {
  for (int I = 0; I < NamedColorCount; ++I)
    if (NamedColorValue(I) == Colour) return NamedColorName(I);
  if ((static_cast<uint32_t>(Colour) >> 24) == 0xFF) {
    String Ident;
    if (ColorToIdent(Colour, Ident)) return Ident;
    // All eight digits are written so that the 0xFF mark survives: index 25 gives "$FF000019",
    // whereas ColorToText would keep only the low three bytes.
    String S = u"$";
    AppendHex(S, static_cast<uint32_t>(Colour), 8);
    return S;
  }
  return ColorToText(Colour);
}

TColor NameToColor(StringView Text) {
  for (int I = 0; I < NamedColorCount; ++I)
    if (Text == NamedColorName(I)) return NamedColorValue(I);
  TColor C;
  // Each step runs only when the one before found nothing, so C gets its value from exactly one of
  // them.
  if (!IdentToColor(Text, C) && !HashTextToColor(Text, C)) C = yString::ToInteger(Text);
  if ((static_cast<uint32_t>(C) >> 24) == 0xFF) return C;
  return TextToColor(Text);
}
