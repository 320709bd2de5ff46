#include "XMLFront/EditorHyperlinkDetectorInText_y.h"

#include <array>

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"

// The lines this unit's assertion failures name, fixed so the text a user
// reports does not change with unrelated edits of the file.
constexpr Integer AssertHyperlinkText = 72;

namespace {

constexpr StringView HyperlinkInTextUnit = u"Source\\XMLFront\\EditorHyperlinkDetectorInText_y";

// One entry per UTF-16 code unit: the ASCII link characters and every unit
// from 128 on.
constexpr std::array<bool, 65536> MakeHyperlinkCharTable() {
  std::array<bool, 65536> T{};
  for (Char C = u'A'; C <= u'Z'; ++C) T[C] = true;
  for (Char C = u'a'; C <= u'z'; ++C) T[C] = true;
  for (Char C = u'0'; C <= u'9'; ++C) T[C] = true;
  for (Char C : StringView(u"-._~:/?#[]@!$&()*+,;=%\\")) T[C] = true;
  for (size_t C = 128; C < T.size(); ++C) T[C] = true;
  return T;
}

constexpr std::array<bool, 65536> HyperlinkCharTable = MakeHyperlinkCharTable();

// The plain schemes, in the order they are compared.
const std::array<String, 6>& HyperlinkPlainSchemes() {
  static const std::array<String, 6> Schemes{CyURLSyntax::PROTOCOL_FILE(),  CyURLSyntax::PROTOCOL_FILE_NETWORK(),
                                             CyURLSyntax::PROTOCOL_FTPS(),  CyURLSyntax::PROTOCOL_HTTP(),
                                             CyURLSyntax::PROTOCOL_HTTPS(), CyURLSyntax::PROTOCOL_SFTP()};
  return Schemes;
}

bool HyperlinkPrefixAt(const Char* Text, Integer Count, Integer P, StringView Prefix) {
  if (P < 1 || Integer(Prefix.size()) > Count - (P - 1)) return false;
  return StringView(Text + (P - 1), Prefix.size()) == Prefix;
}

// The first position p from Linepos back to the window's end at which a
// scheme starts while none starts at p - 1; 0 when there is none.
template <typename F>
Integer HyperlinkSchemeBackward(Integer Linepos, F SchemeAt) {
  const Integer Stop = std::max<Integer>(1, Linepos - (CyEditorHyperlinkDetectorInText::SearchWindow - 1));
  for (Integer P = Linepos; P >= Stop; --P)
    if (SchemeAt(P) && !SchemeAt(P - 1)) return P;
  return 0;
}

}  // namespace

bool CyEditorHyperlinkDetectorInText::IsHyperlinkChar(Char Ch, bool SingleQuoteIsHyperlinkChar) {
  return HyperlinkCharTable[Ch] || (Ch == u'\'' && SingleQuoteIsHyperlinkChar);
}

bool CyEditorHyperlinkDetectorInText::IsPlainSchemeAt(const Char* Text, Integer Count, Integer P) {
  for (const String& S : HyperlinkPlainSchemes())
    if (HyperlinkPrefixAt(Text, Count, P, S)) return true;
  return false;
}

bool CyEditorHyperlinkDetectorInText::IsZipSchemeAt(const Char* Text, Integer Count, Integer P) {
  static const String Zip = CyURLSyntax::PROTOCOL_ZIP();
  return HyperlinkPrefixAt(Text, Count, P, Zip) && IsPlainSchemeAt(Text, Count, P + Integer(Zip.size()));
}

bool CyEditorHyperlinkDetectorInText::Detect(const TyTextUTF16* TextUTF16, Integer Linepos, Integer& Head,
                                             Integer& Tail) {
  yAssert(TextUTF16 != nullptr, HyperlinkInTextUnit, AssertHyperlinkText);
  const Char* T = TextUTF16->P;
  const Integer Count = TextUTF16->Count;
  if (Linepos < 1 || Linepos > Count || !IsHyperlinkChar(T[Linepos - 1], false)) return false;
  const Integer S1 = HyperlinkSchemeBackward(Linepos, [&](Integer P) { return IsPlainSchemeAt(T, Count, P); });
  const Integer S2 = HyperlinkSchemeBackward(Linepos, [&](Integer P) { return IsZipSchemeAt(T, Count, P); });
  // No scheme within reach: no link can start at or before the position.
  if (S1 == 0 && S2 == 0) return false;
  const Integer S = S1 != 0 && S2 != 0 ? std::min(S1, S2) : std::max(S1, S2);
  Integer R = Linepos;
  while (R > 1 && IsHyperlinkChar(T[R - 2], false)) {
    --R;
    if (Linepos - R + 1 >= SearchWindow) return false;
  }
  Head = std::max(S, R);
  const bool Quoted = Head > 1 && T[Head - 2] == u'"';
  Tail = Linepos;
  while (Tail < Count && IsHyperlinkChar(T[Tail], Quoted)) {
    ++Tail;
    if (Tail - Linepos + 1 >= SearchWindow) return false;
  }
  return IsPlainSchemeAt(T, Count, Head) || IsZipSchemeAt(T, Count, Head);
}
