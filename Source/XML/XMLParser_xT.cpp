#include "XML/XMLParser_xT.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

constexpr NativeUInt LevelBits = (NativeUInt(1) << 60) - 1;  // the ten cells
constexpr unsigned MaxDeepGroups = 255;                      // what bits 60-63 of both words count

inline bool IsWs(Char C) noexcept { return C == u' ' || C == u'\n' || C == u'\r' || C == u'\t'; }

// The first code unit at or after P that is A, B or the terminating zero.
// Long runs (text, values, comments) are searched eight code units at a
// time in aligned 16-byte blocks; a block never crosses a page boundary, so
// reading the block that holds the zero is safe although it may extend a
// little before P or after the zero.
#if defined(__SSE2__)
__attribute__((no_sanitize_address)) inline const Char* FindStop(const Char* P, Char A, Char B) noexcept {
  const __m128i VA = _mm_set1_epi16(static_cast<short>(A));
  const __m128i VB = _mm_set1_epi16(static_cast<short>(B));
  const __m128i VZ = _mm_setzero_si128();
  const uintptr_t Address = reinterpret_cast<uintptr_t>(P);
  const char* Block = reinterpret_cast<const char*>(Address & ~uintptr_t(15));
  unsigned Mask;
  {
    const __m128i V = _mm_load_si128(reinterpret_cast<const __m128i*>(Block));
    Mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(V, VA), _mm_cmpeq_epi16(V, VB)), _mm_cmpeq_epi16(V, VZ))));
    Mask &= 0xFFFFu << (Address & 15);
  }
  while (!Mask) {
    Block += 16;
    const __m128i V = _mm_load_si128(reinterpret_cast<const __m128i*>(Block));
    Mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(V, VA), _mm_cmpeq_epi16(V, VB)), _mm_cmpeq_epi16(V, VZ))));
  }
  return reinterpret_cast<const Char*>(Block + __builtin_ctz(Mask));
}
#else
inline const Char* FindStop(const Char* P, Char A, Char B) noexcept {
  while (*P != A && *P != B && *P) ++P;
  return P;
}
#endif

// True when the characters at P begin with Keyword. Stops at the first
// difference, so it never reads past the line's terminating zero.
template <size_t N>
__attribute__((always_inline)) inline bool At(const Char* P, const char16_t (&Keyword)[N]) noexcept {
  for (size_t I = 0; I + 1 < N; ++I)
    if (P[I] != Keyword[I]) return false;
  return true;
}

// A processing-instruction target keyword followed by the end of the line,
// whitespace or "?".
template <size_t N>
__attribute__((always_inline)) inline bool AtTarget(const Char* P, const char16_t (&Keyword)[N]) noexcept {
  if (!At(P, Keyword)) return false;
  const Char C = P[N - 1];
  return C == 0 || IsWs(C) || C == u'?';
}

// Moves over Count characters but never past the terminating zero.
inline const Char* Skip(const Char* P, Integer Count) noexcept {
  for (; Count > 0 && *P; --Count) ++P;
  return P;
}

// The length of "&amp;", "&apos;", "&gt;", "&lt;" or "&quot;" at P, else 0.
inline Integer PredefinedReference(const Char* P) noexcept {
  switch (P[1]) {
    case u'a':
      if (At(P, u"&amp;")) return 5;
      if (At(P, u"&apos;")) return 6;
      return 0;
    case u'g':
      return At(P, u"&gt;") ? 4 : 0;
    case u'l':
      return At(P, u"&lt;") ? 4 : 0;
    case u'q':
      return At(P, u"&quot;") ? 6 : 0;
    default:
      return 0;
  }
}

// The symbols whose rule applies in every group.
constexpr uint64_t AnyGroupSymbols = [] {
  uint64_t M = 0;
  for (unsigned Sym = S::EQUALS; Sym <= S::WHITESPACE; ++Sym) M |= uint64_t(1) << Sym;
  for (unsigned Sym : {43u, 46u, 49u, 52u, 54u, 55u, 56u, 57u, 58u, 59u}) M |= uint64_t(1) << Sym;
  return M;
}();

constexpr uint64_t Bits(std::initializer_list<unsigned> Symbols) {
  uint64_t M = 0;
  for (unsigned Sym : Symbols) M |= uint64_t(1) << Sym;
  return M;
}

// Per group, the symbols that have a rule (0: the group has no rules).
constexpr std::array<uint64_t, 32> RuleSymbols = [] {
  std::array<uint64_t, 32> T{};
  const uint64_t OpenCloseBody = Bits({1, 3, 5, 35});
  const uint64_t NamedDecl = Bits({1, 3, 7, 35});
  T[G::NEUTRAL] = Bits({5});
  T[G::CDATA] = OpenCloseBody;
  T[G::COMMENT] = OpenCloseBody;
  T[G::DOCTYPE] = NamedDecl;
  T[G::DT_DECL] = OpenCloseBody;
  T[G::DT_DECL_ATTLIST] = NamedDecl;
  T[G::DT_DECL_COMMENT] = OpenCloseBody;
  T[G::DT_DECL_CONDITIONAL] = OpenCloseBody;
  T[G::DT_DECL_ELEMENT] = NamedDecl;
  T[G::DT_DECL_ENTITY] = NamedDecl;
  T[G::DT_DECL_NOTATION] = NamedDecl;
  T[G::ELEMENT_OPEN] = Bits({1, 3, 4, 6, 7, 8, 35});
  T[G::ELEMENT_CLOSE] = Bits({2, 3, 4, 6, 35});
  T[G::PI] = Bits({1, 3, 5, 6, 35});
  T[G::REF_ENTITY] = OpenCloseBody;
  T[G::STRUCTURE] = ~uint64_t(1);  // dispatches on the character alone
  T[G::TEXT] = Bits({1, 5, 35});
  T[G::XML] = T[G::XMLModel] = T[G::XMLStylesheet] = Bits({1, 3, 6, 7, 8, 35});
  for (unsigned Group = 1; Group < 32; ++Group)
    if (T[Group]) T[Group] |= AnyGroupSymbols;
  return T;
}();

constexpr const char16_t* GroupNames[22] = {
    u"NONE             ", u"NEUTRAL          ", u"CDATA            ", u"COMMENT          ",
    u"DOCTYPE          ", u"DT_DECL          ", u"DT_DECL_ATTLIST  ", u"DT_DECL_COMMENT  ",
    u"DT_DECL_CONDITIONAL  ", u"DT_DECL_ELEMENT  ", u"DT_DECL_ENTITY   ", u"DT_DECL_NOTATION ",
    u"DOCUMENT         ", u"ELEMENT_OPEN     ", u"ELEMENT_CLOSE    ", u"PI               ",
    u"REF_ENTITY       ", u"STRUCTURE        ", u"TEXT             ", u"XML              ",
    u"XMLModel         ", u"XMLStylesheet    "};

constexpr const char16_t* SymbolNames[64] = {
    u"NONE             ", u"OPEN             ", u"OPEN_SLASH       ", u"CLOSE            ",
    u"CLOSE_SLASH      ", u"BODY             ", u"TAG              ", u"ATTRIBUTE_NAME   ",
    u"ATTRIBUTE_VALUE  ", u"EQUALS           ", u"BRACKET_N_OPEN   ", u"BRACKET_N_CLOSE  ",
    u"BRACKET_N        ", u"BRACKET_R_OPEN   ", u"BRACKET_R_CLOSE  ", u"BRACKET_R        ",
    u"STRING1_N_OPEN   ", u"STRING1_N_CLOSE  ", u"STRING1_N        ", u"STRING2_N_OPEN   ",
    u"STRING2_N_CLOSE  ", u"STRING2_N        ", u"STRING1_V_OPEN   ", u"STRING1_V_CLOSE  ",
    u"STRING1_V        ", u"STRING2_V_OPEN   ", u"STRING2_V_CLOSE  ", u"STRING2_V        ",
    u"WHITESPACE       ", nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, u"CLOSE?           ",
    nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, u"BRACKET_N_CLOSE? ",
    nullptr, nullptr, u"BRACKET_R_CLOSE? ", nullptr,
    nullptr, u"STRING1_N_CLOSE? ", nullptr, nullptr,
    u"STRING2_N_CLOSE? ", nullptr, u"STRING1_V_OPEN?  ", u"STRING1_V_CLOSE? ",
    u"STRING1_V?       ", u"STRING2_V_OPEN?  ", u"STRING2_V_CLOSE? ", u"STRING2_V?       ",
    nullptr, nullptr, nullptr, nullptr};

unsigned DeepGroups(NativeUInt StackG, NativeUInt StackS) noexcept {
  return static_cast<unsigned>(StackS >> 60) | (static_cast<unsigned>(StackG >> 60) << 4);
}

[[noreturn]] void RaiseState(StringView Format, NativeUInt StackG, NativeUInt StackS) {
  throw CyXMLParserStateException(Format, {StackG, StackS});
}

}  // namespace

String XMLParserGroupStr(Integer Group) {
  if (Group < 0 || Group > 21) ShouldNeverHappen();
  return GroupNames[Group];
}

String XMLParserSymbolStr(Integer Symbol) {
  if (Symbol < 0 || Symbol > 63 || !SymbolNames[Symbol]) ShouldNeverHappen();
  return SymbolNames[Symbol];
}

namespace {

#define Y_INLINE inline __attribute__((always_inline))

// State operations on the level-1 words.
Y_INLINE unsigned Symbol1(const TyXMLParserFields& F) noexcept { return static_cast<unsigned>(F._StackS1 & 63); }
Y_INLINE unsigned Group1(const TyXMLParserFields& F) noexcept { return static_cast<unsigned>(F._StackG1 & 31); }
Y_INLINE void Go(TyXMLParserFields& F, unsigned Symbol) noexcept {
  F._StackS1 = (F._StackS1 & ~NativeUInt(63)) | Symbol;
}
Y_INLINE void GoIn(TyXMLParserFields& F, unsigned Symbol, unsigned Group) noexcept {
  F._StackS1 = (F._StackS1 & ~NativeUInt(63)) | Symbol;
  F._StackG1 = (F._StackG1 & ~NativeUInt(63)) | Group;
}
Y_INLINE void GoForgetExtra(TyXMLParserFields& F, unsigned Symbol) noexcept {
  Go(F, Symbol);
  F._StackG1 &= ~NativeUInt(32);
}
Y_INLINE void Raise(TyXMLParserFields& F) noexcept {
  if (!(F._StackG1 & 32)) {
    F._StackG1 |= 32;
    F._StackG0 |= 32;
  }
}
Y_INLINE void Lower(TyXMLParserFields& F) noexcept { F._StackG1 &= ~NativeUInt(32); }

// The nesting bookkeeping steps.
Y_INLINE void OpeningStep(TyXMLParserFields& F) noexcept {
  F._DeltaUp = true;
  F._DeltaDown = F._DeltaDownWaiting;
  F._DeltaDownWaiting = false;
  if (!F._DeltaDown) ++F._Delta;
}
Y_INLINE void SettlingStep(TyXMLParserFields& F) noexcept {
  F._DeltaDown = F._DeltaDownWaiting;
  F._DeltaDownWaiting = false;
  if (F._DeltaDown) --F._Delta;
}
Y_INLINE void TextStep(TyXMLParserFields& F) noexcept {
  F._DeltaUp = F._DeltaUpWaiting;
  F._DeltaDown = F._DeltaDownWaiting;
  F._DeltaUpWaiting = false;
  F._DeltaDownWaiting = false;
  if (F._DeltaUp) ++F._Delta;
  if (F._DeltaDown) --F._Delta;
}
Y_INLINE void ClosingMark(TyXMLParserFields& F) noexcept { F._DeltaDownWaiting = true; }

Y_INLINE bool DoIsDone(const TyXMLParserFields& F) noexcept {
  return ((F._StackG1 & 31) == 0 && (F._StackS1 & 63) == 0) ||
         (*F._Text0 == 0 && (F._StackS0 & 32) == 0 && (F._StackS1 & 32) == 0);
}

Y_INLINE void Push(TyXMLParserFields& F, unsigned Symbol, int Group = -1) {
  const unsigned NewGroup = Group < 0 ? Group1(F) : static_cast<unsigned>(Group);
  if ((F._StackS1 | F._StackG1) & (NativeUInt(63) << 54)) {
    // All ten cells are in use. A nested group inside a nested group keeps
    // the level below it as a count: that level is a BRACKET_R of the same
    // group and is restored exactly when the new group closes.
    const unsigned Deep = DeepGroups(F._StackG1, F._StackS1);
    if (Symbol == S::BRACKET_R_OPEN && Symbol1(F) == S::BRACKET_R && Deep < MaxDeepGroups) {
      const unsigned N = Deep + 1;
      F._StackS1 = (F._StackS1 & LevelBits) | (NativeUInt(N & 15) << 60);
      F._StackG1 = (F._StackG1 & LevelBits) | (NativeUInt(N >> 4) << 60);
      GoIn(F, Symbol, NewGroup);
      return;
    }
    RaiseState(u"The XML scanner state %u/%u has no room for a further level.", F._StackG1, F._StackS1);
  }
  F._StackS1 = ((F._StackS1 << 6) & LevelBits) | Symbol;
  F._StackG1 = ((F._StackG1 << 6) & LevelBits) | NewGroup;
}

Y_INLINE void Pop(TyXMLParserFields& F) noexcept {
  if (const unsigned Deep = DeepGroups(F._StackG1, F._StackS1)) {
    const unsigned N = Deep - 1;
    F._StackS1 = (F._StackS1 & LevelBits) | (NativeUInt(N & 15) << 60);
    F._StackG1 = (F._StackG1 & LevelBits) | (NativeUInt(N >> 4) << 60);
    GoIn(F, S::BRACKET_R, Group1(F));
    return;
  }
  F._StackS1 = (F._StackS1 & LevelBits) >> 6;
  F._StackG1 = (F._StackG1 & LevelBits) >> 6;
}

// The opening delimiter (Length characters) of a construct that counts as a
// level, going on in state Next; its closing delimiter, a missing one being
// of length 0.
Y_INLINE const Char* OpenLevel(TyXMLParserFields& F, const Char* P, Integer Length, unsigned Next) {
  OpeningStep(F);
  Go(F, Next);
  return Skip(P, Length);
}
// At the end of the line: on the last line the construct's close is missing.
Y_INLINE const Char* MissingAtEnd(TyXMLParserFields& F, const Char* P) {
  if (F._EOF) Go(F, 35);
  return P;
}
Y_INLINE const Char* CloseLevel(TyXMLParserFields& F, const Char* P, Integer Length) {
  ClosingMark(F);
  Pop(F);
  return Skip(P, Length);
}

// Within one Next a zero-width step that is neither missing nor at the end
// of the line is passed over; such a step may go straight on into the rule
// that follows it, which saves a dispatch and changes nothing else.
Y_INLINE bool CanChain(const TyXMLParserFields& F, const Char* P) noexcept {
  return P == F._Text0 && *P != 0 && !(F._StackS0 & 32);
}

// The first part of a step, for a step that follows a chained one.
Y_INLINE void BeginStep(TyXMLParserFields& F, const Char* P) noexcept {
  F._Text0 = P;
  F._StackG0 = F._StackG1;
  F._StackS0 = F._StackS1;
  F._DeltaUp = false;
  F._DeltaDown = false;
}

// A step into a construct that does not count as a level (the internal
// subset and its declarations): consume Length characters, go on in Next.
Y_INLINE const Char* Enter(TyXMLParserFields& F, const Char* P, Integer Length, unsigned Next) noexcept {
  Go(F, Next);
  return Skip(P, Length);
}
// Its closing delimiter: consume Length characters, pop.
Y_INLINE const Char* Leave(TyXMLParserFields& F, const Char* P, Integer Length) noexcept {
  Pop(F);
  return Skip(P, Length);
}

// The tests that end a name or the inside of a tag (with "/>" when Slash)
// or declaration: ">" goes to its close, "<" leaves the close missing. True
// when the character C at P ends it.
template <bool Slash>
Y_INLINE bool EndsTag(TyXMLParserFields& F, const Char* P, Char C) noexcept {
  if (C == u'>') {
    Go(F, S::CLOSE);
    return true;
  }
  if (C == u'<') {
    Go(F, 35);
    return true;
  }
  if (Slash && C == u'/' && P[1] == u'>') {
    Go(F, S::CLOSE_SLASH);
    return true;
  }
  return false;
}

// "?>" ends a processing instruction or a declaration.
Y_INLINE bool EndsInstruction(TyXMLParserFields& F, const Char* P, Char C) noexcept {
  if (C != u'?' || P[1] != u'>') return false;
  Go(F, S::CLOSE);
  return true;
}

// Whitespace inside a tag or declaration is a level of its own, one
// character per token.
Y_INLINE bool PushesWhitespace(TyXMLParserFields& F, Char C) {
  if (!IsWs(C)) return false;
  Push(F, S::WHITESPACE);
  return true;
}

template <unsigned Sym, bool Chain>
Y_INLINE const Char* ScanSymbol(TyXMLParserFields& F, const Char* P);

// Character data up to the next "<", "&" other than a predefined reference,
// or the end of the line. Anything but whitespace raises the extra flag.
Y_INLINE const Char* ScanTextBody(TyXMLParserFields& F, const Char* P) {
  TextStep(F);
  bool Raised = (F._StackG1 & 32) != 0;
  for (;;) {
    const Char C = *P;
    if (C == u'<') {
      Go(F, 35);
      return P;
    }
    if (C == u'&') {
      if (const Integer N = PredefinedReference(P)) {
        if (!Raised) {
          Raise(F);
          Raised = true;
        }
        P += N;
        continue;
      }
      Go(F, 35);
      return P;
    }
    if (C == 0) return MissingAtEnd(F, P);
    if (Raised) {
      // Only "<", "&" and the end matter any more.
      P = FindStop(P + 1, u'<', u'&');
      continue;
    }
    if (!IsWs(C)) {
      Raise(F);
      Raised = true;
    }
    ++P;
  }
}

// A text run opens at its first character; the level counts from its body.
template <bool Chain>
Y_INLINE const Char* ScanTextOpen(TyXMLParserFields& F, const Char* P) {
  F._DeltaUpWaiting = true;
  Go(F, S::BODY);
  if (Chain && CanChain(F, P)) {
    BeginStep(F, P);
    return ScanTextBody(F, P);
  }
  return P;
}

// The name of a reference: ";" ends it, a blank, "<", "&" or the end of the
// line (on any line) leaves its close missing.
Y_INLINE const Char* ScanReferenceBody(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    const Char C = *P;
    if (C == u';') {
      Go(F, S::CLOSE);
      return P;
    }
    if (C == u'<' || C == u'&' || C == 0 || IsWs(C)) {
      Go(F, 35);
      return P;
    }
  }
}

// The one character after "=" in a tag (InTag) or in the pseudo attributes
// of a declaration: a quote opens the value; whitespace waits; the end of the
// construct, a "<" or anything else reports a missing value.
template <bool InTag, bool Chain>
Y_INLINE const Char* ScanValueStart(TyXMLParserFields& F, const Char* P) {
  const Char C = *P;
  if (C == 0) {
    if (F._EOF) {
      Go(F, 35);
      Push(F, 54);
    }
  } else if (InTag ? C == u'>' : (C == u'?' && P[1] == u'>')) {
    Go(F, S::CLOSE);
    Push(F, 54);
  } else if (C == u'<') {
    Go(F, 35);
    Push(F, 54);
  } else if (InTag && C == u'/' && P[1] == u'>') {
    Go(F, S::CLOSE_SLASH);
    Push(F, 54);
  } else if (C == u'\'') {
    Go(F, S::ATTRIBUTE_NAME);
    Push(F, S::STRING1_V_OPEN);
    if (Chain && CanChain(F, P)) {
      BeginStep(F, P);
      return ScanSymbol<S::STRING1_V_OPEN, Chain>(F, P);
    }
  } else if (C == u'"') {
    Go(F, S::ATTRIBUTE_NAME);
    Push(F, S::STRING2_V_OPEN);
    if (Chain && CanChain(F, P)) {
      BeginStep(F, P);
      return ScanSymbol<S::STRING2_V_OPEN, Chain>(F, P);
    }
  } else if (IsWs(C)) {
    Push(F, S::WHITESPACE);
    if (Chain && CanChain(F, P)) {
      BeginStep(F, P);
      return ScanSymbol<S::WHITESPACE, Chain>(F, P);
    }
  } else {
    Go(F, S::ATTRIBUTE_NAME);
    Push(F, 54);
  }
  return P;
}

// The name of a start tag: whitespace ends it, a ":" marks it.
Y_INLINE const Char* ScanStartTagName(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    const Char C = *P;
    if (EndsTag<true>(F, P, C)) return P;
    if (IsWs(C)) {
      GoForgetExtra(F, S::ATTRIBUTE_NAME);
      Push(F, S::WHITESPACE);
      return P;
    }
    if (C == u':') Raise(F);
    if (C == 0) {
      if (F._EOF)
        Go(F, 35);
      else
        GoForgetExtra(F, S::ATTRIBUTE_NAME);
      return P;
    }
  }
}

// An attribute name of a start tag, up to "=", whitespace or the tag's end;
// a name not followed directly by "=" raises the extra flag. The delimiter
// that ends it is scanned straight on.
template <bool Chain>
Y_INLINE const Char* ScanAttributeName(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    const Char C = *P;
    if (C == u'>') {
      Go(F, S::CLOSE);
      if (Chain && CanChain(F, P)) {
        BeginStep(F, P);
        return Leave(F, P, 1);
      }
      return P;
    }
    if (C == u'<') {
      Go(F, 35);
      return P;
    }
    if (C == u'/' && P[1] == u'>') {
      Go(F, S::CLOSE_SLASH);
      if (Chain && CanChain(F, P)) {
        BeginStep(F, P);
        return CloseLevel(F, P, 2);
      }
      return P;
    }
    if (C == u'=') {
      Lower(F);
      Go(F, S::ATTRIBUTE_VALUE);
      Push(F, S::EQUALS);
      if (Chain && CanChain(F, P)) {
        BeginStep(F, P);
        return ScanSymbol<S::EQUALS, Chain>(F, P);
      }
      return P;
    }
    if (IsWs(C)) {
      if (P != F._Text0) Raise(F);
      Push(F, S::WHITESPACE);
      if (Chain && CanChain(F, P)) {
        BeginStep(F, P);
        return ScanSymbol<S::WHITESPACE, Chain>(F, P);
      }
      return P;
    }
    if (C == 0) {
      if (P != F._Text0) Raise(F);
      if (F._EOF) Go(F, 35);
      return P;
    }
  }
}

// "</" applies a pending closing and opens the end tag's name.
Y_INLINE const Char* ScanEndTagOpen(TyXMLParserFields& F, const Char* P) {
  SettlingStep(F);
  Go(F, S::TAG);
  return Skip(P, 2);
}

// The name of an end tag, whitespace included.
Y_INLINE const Char* ScanEndTagName(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    const Char C = *P;
    if (EndsTag<true>(F, P, C)) return P;
    if (C == u':') Raise(F);
    if (C == 0) return MissingAtEnd(F, P);
  }
}

// The character is "<"; the tests are grouped by the character after it.
template <bool Chain>
Y_INLINE const Char* ScanStructure(TyXMLParserFields& F, const Char* P) {
  if (P[0] == u'<' && P[1] == u'/') {
    GoIn(F, S::OPEN_SLASH, G::ELEMENT_CLOSE);
    if (Chain && CanChain(F, P)) {
      BeginStep(F, P);
      return ScanEndTagOpen(F, P);
    }
    return P;
  }
  if (P[0] == u'<' && P[1] == u'!') {
    if (At(P, u"<![CDATA["))
      GoIn(F, S::OPEN, G::CDATA);
    else if (At(P, u"<!--"))
      GoIn(F, S::OPEN, G::COMMENT);
    else if (At(P, u"<!DOCTYPE") || At(P, u"<!doctype"))
      GoIn(F, S::OPEN, G::DOCTYPE);
    else
      GoIn(F, S::OPEN, G::ELEMENT_OPEN);
    return P;
  }
  if (P[0] == u'<' && P[1] == u'?') {
    if (AtTarget(P, u"<?xml"))
      GoIn(F, S::OPEN, G::XML);
    else if (AtTarget(P, u"<?xml-model"))
      GoIn(F, S::OPEN, G::XMLModel);
    else if (AtTarget(P, u"<?xml-stylesheet"))
      GoIn(F, S::OPEN, G::XMLStylesheet);
    else
      GoIn(F, S::OPEN, G::PI);
    return P;
  }
  GoIn(F, S::OPEN, G::ELEMENT_OPEN);
  if (Chain && CanChain(F, P)) {
    BeginStep(F, P);
    return OpenLevel(F, P, 1, S::TAG);
  }
  return P;
}

// Between markup: a "<" dispatches, a reference other than the five
// predefined ones is a level of its own, anything else starts a text run.
template <bool Chain>
Y_INLINE const Char* ScanNeutral(TyXMLParserFields& F, const Char* P) {
  const Char C = *P;
  if (C == 0) {
    SettlingStep(F);
  } else if (C == u'<') {
    Push(F, S::OPEN, G::STRUCTURE);
    if (Chain && CanChain(F, P)) {
      BeginStep(F, P);
      return ScanStructure<Chain>(F, P);
    }
  } else if (C != u'&' || PredefinedReference(P)) {
    Push(F, S::OPEN, G::TEXT);
    if (Chain && CanChain(F, P)) {
      BeginStep(F, P);
      return ScanTextOpen<Chain>(F, P);
    }
  } else {
    Push(F, S::OPEN, G::REF_ENTITY);
    if (Chain && CanChain(F, P)) {
      BeginStep(F, P);
      return OpenLevel(F, P, 1, S::BODY);
    }
  }
  return P;
}

// The inside of a comment ("-->", First "-") or a CDATA section or
// conditional section ("]]>", First "]"); References: a "&" opens a
// reference (conditional sections).
template <Char First, bool References>
Y_INLINE const Char* ScanUntilClose(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    P = FindStop(P, First, References ? u'&' : First);
    const Char C = *P;
    if (C == First && P[1] == First && P[2] == u'>') {
      Go(F, S::CLOSE);
      return P;
    }
    if (References && C == u'&') {
      Push(F, S::OPEN, G::REF_ENTITY);
      return P;
    }
    if (C == 0) return MissingAtEnd(F, P);
  }
}

// The inside of a processing instruction after its target.
Y_INLINE const Char* ScanInstructionBody(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    P = FindStop(P, u'?', u'?');
    if (EndsInstruction(F, P, *P)) return P;
    if (*P == 0) return MissingAtEnd(F, P);
  }
}

// A processing instruction's target, up to whitespace or "?>".
Y_INLINE const Char* ScanInstructionTarget(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    const Char C = *P;
    if (EndsInstruction(F, P, C)) return P;
    if (IsWs(C)) {
      Go(F, S::BODY);
      Push(F, S::WHITESPACE);
      return P;
    }
    if (C == 0) {
      Go(F, F._EOF ? 35 : S::BODY);
      return P;
    }
  }
}

// The pseudo attributes of the XML declaration and the model and
// stylesheet instructions.
Y_INLINE const Char* ScanPseudoAttributes(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    const Char C = *P;
    if (EndsInstruction(F, P, C)) return P;
    if (C == u'<') {
      Go(F, 35);
      return P;
    }
    if (C == u'=') {
      Go(F, S::ATTRIBUTE_VALUE);
      Push(F, S::EQUALS);
      return P;
    }
    if (PushesWhitespace(F, C)) return P;
    if (C == 0) return MissingAtEnd(F, P);
  }
}

// "<!DOCTYPE" applies a pending closing.
Y_INLINE const Char* ScanDocTypeOpen(TyXMLParserFields& F, const Char* P) {
  SettlingStep(F);
  return Enter(F, P, 9, S::ATTRIBUTE_NAME);
}

// The names and literals of a document type declaration up to its internal
// subset or its end.
Y_INLINE const Char* ScanDocTypeBody(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    const Char C = *P;
    switch (C) {
      case u'[':
        Push(F, S::OPEN, G::DT_DECL);
        return P;
      case u'>':
        Go(F, S::CLOSE);
        return P;
      case u'<':
        Go(F, 35);
        return P;
      case u'\'':
        Push(F, S::STRING1_N_OPEN);
        return P;
      case u'"':
        Push(F, S::STRING2_N_OPEN);
        return P;
      case u' ':
      case u'\t':
      case u'\n':
      case u'\r':
        Push(F, S::WHITESPACE);
        return P;
      case u':':
        Raise(F);
        break;
      case 0:
        if (F._EOF) Go(F, 35);
        return P;
      default:
        break;
    }
  }
}

// The internal subset: "]" ends it, the declarations open levels of their
// own; everything else is its body.
Y_INLINE const Char* ScanSubsetBody(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    P = FindStop(P, u']', u'<');
    const Char C = *P;
    if (C == u']') {
      Go(F, S::CLOSE);
      return P;
    }
    if (C == u'<' && P[1] == u'!') {
      // The declarations in the order they are tested.
      const int Group = At(P, u"<!ATTLIST")    ? G::DT_DECL_ATTLIST
                        : At(P, u"<!--")       ? G::DT_DECL_COMMENT
                        : At(P, u"<![")        ? G::DT_DECL_CONDITIONAL
                        : At(P, u"<!ELEMENT")  ? G::DT_DECL_ELEMENT
                        : At(P, u"<!ENTITY")   ? G::DT_DECL_ENTITY
                        : At(P, u"<!NOTATION") ? G::DT_DECL_NOTATION
                                               : -1;
      if (Group >= 0) {
        Push(F, S::OPEN, Group);
        return P;
      }
    }
    if (C == 0) return MissingAtEnd(F, P);
  }
}

// The inside of an attribute-list, element, entity or notation declaration.
template <unsigned Group>
Y_INLINE const Char* ScanDeclarationBody(TyXMLParserFields& F, const Char* P) {
  constexpr bool Brackets = Group == G::DT_DECL_ATTLIST || Group == G::DT_DECL_ELEMENT;
  constexpr bool Literals = Group != G::DT_DECL_ELEMENT;
  for (;; ++P) {
    const Char C = *P;
    if (EndsTag<false>(F, P, C)) return P;
    if (C == u'(' && Brackets) {
      Push(F, S::BRACKET_N_OPEN);
      return P;
    }
    if (C == u'\'' && Literals) {
      Push(F, S::STRING1_N_OPEN);
      return P;
    }
    if (C == u'"' && Literals) {
      Push(F, S::STRING2_N_OPEN);
      return P;
    }
    if (C == u'%' && Group == G::DT_DECL_ENTITY) Raise(F);
    if (PushesWhitespace(F, C)) return P;
    if (C == 0) return MissingAtEnd(F, P);
  }
}

// Every rule of a step: the symbol rules first (group 0: they apply in any
// group), then the rules of each group by symbol. STRUCTURE has one rule for
// every symbol.
struct TyRule {
  unsigned Group, Symbol;
};
constexpr TyRule Rules[] = {
    {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {0, 17}, {0, 18}, {0, 19}, {0, 20},
    {0, 21}, {0, 22}, {0, 23}, {0, 24}, {0, 25}, {0, 26}, {0, 27}, {0, 28}, {0, 43}, {0, 46}, {0, 49},
    {0, 52}, {0, 54}, {0, 55}, {0, 56}, {0, 57}, {0, 58}, {0, 59}, {G::NEUTRAL, 5}, {G::STRUCTURE, 0},
    {G::TEXT, 1}, {G::TEXT, 5}, {G::TEXT, 35}, {G::REF_ENTITY, 1}, {G::REF_ENTITY, 3}, {G::REF_ENTITY, 5},
    {G::REF_ENTITY, 35}, {G::ELEMENT_OPEN, 1}, {G::ELEMENT_OPEN, 3}, {G::ELEMENT_OPEN, 4},
    {G::ELEMENT_OPEN, 6}, {G::ELEMENT_OPEN, 7}, {G::ELEMENT_OPEN, 8}, {G::ELEMENT_OPEN, 35},
    {G::ELEMENT_CLOSE, 2}, {G::ELEMENT_CLOSE, 3}, {G::ELEMENT_CLOSE, 4}, {G::ELEMENT_CLOSE, 6},
    {G::ELEMENT_CLOSE, 35}, {G::COMMENT, 1}, {G::COMMENT, 3}, {G::COMMENT, 5}, {G::COMMENT, 35},
    {G::CDATA, 1}, {G::CDATA, 3}, {G::CDATA, 5}, {G::CDATA, 35}, {G::PI, 1}, {G::PI, 3}, {G::PI, 5},
    {G::PI, 6}, {G::PI, 35}, {G::XML, 1}, {G::XML, 3}, {G::XML, 6}, {G::XML, 7}, {G::XML, 8}, {G::XML, 35},
    {G::XMLModel, 1}, {G::XMLModel, 3}, {G::XMLModel, 6}, {G::XMLModel, 7}, {G::XMLModel, 8},
    {G::XMLModel, 35}, {G::XMLStylesheet, 1}, {G::XMLStylesheet, 3}, {G::XMLStylesheet, 6},
    {G::XMLStylesheet, 7}, {G::XMLStylesheet, 8}, {G::XMLStylesheet, 35}, {G::DOCTYPE, 1}, {G::DOCTYPE, 3},
    {G::DOCTYPE, 7}, {G::DOCTYPE, 35}, {G::DT_DECL, 1}, {G::DT_DECL, 3}, {G::DT_DECL, 5}, {G::DT_DECL, 35},
    {G::DT_DECL_ATTLIST, 1}, {G::DT_DECL_ATTLIST, 3}, {G::DT_DECL_ATTLIST, 7}, {G::DT_DECL_ATTLIST, 35},
    {G::DT_DECL_ELEMENT, 1}, {G::DT_DECL_ELEMENT, 3}, {G::DT_DECL_ELEMENT, 7}, {G::DT_DECL_ELEMENT, 35},
    {G::DT_DECL_ENTITY, 1}, {G::DT_DECL_ENTITY, 3}, {G::DT_DECL_ENTITY, 7}, {G::DT_DECL_ENTITY, 35},
    {G::DT_DECL_NOTATION, 1}, {G::DT_DECL_NOTATION, 3}, {G::DT_DECL_NOTATION, 7}, {G::DT_DECL_NOTATION, 35},
    {G::DT_DECL_COMMENT, 1}, {G::DT_DECL_COMMENT, 3}, {G::DT_DECL_COMMENT, 5}, {G::DT_DECL_COMMENT, 35},
    {G::DT_DECL_CONDITIONAL, 1}, {G::DT_DECL_CONDITIONAL, 3}, {G::DT_DECL_CONDITIONAL, 5},
    {G::DT_DECL_CONDITIONAL, 35},
};

// Rule numbers: 0 no rule (a symbol without a rule in a group that has
// rules), 1 nothing to do, from 2 on the entries of Rules.
constexpr uint8_t RuleInvalid = 0;
constexpr uint8_t RuleNothing = 1;
constexpr uint8_t RuleId(unsigned Group, unsigned Symbol) {
  for (size_t I = 0; I < std::size(Rules); ++I)
    if (Rules[I].Group == Group && Rules[I].Symbol == Symbol) return static_cast<uint8_t>(I + 2);
  return RuleInvalid;
}

// The rule of every state: index (group code << 6) | symbol cell.
constexpr std::array<uint8_t, 32 * 64> RuleOf = [] {
  std::array<uint8_t, 32 * 64> T{};
  for (unsigned Group = 0; Group < 32; ++Group)
    for (unsigned Symbol = 0; Symbol < 64; ++Symbol) {
      uint8_t R = RuleId(0, Symbol);
      if (R == RuleInvalid) {
        if (Group == G::STRUCTURE)
          R = RuleId(G::STRUCTURE, 0);
        else if (Group == G::NONE || Group == G::DOCUMENT || Group > G::XMLStylesheet || Group == G::REF_ENTITY)
          R = RuleId(Group, Symbol) == RuleInvalid ? RuleNothing : RuleId(Group, Symbol);
        else
          R = RuleId(Group, Symbol);
      }
      T[(Group << 6) | Symbol] = R;
    }
  return T;
}();

// The rules of the symbols that apply in every group.
template <unsigned Sym, bool Chain>
Y_INLINE const Char* ScanSymbol(TyXMLParserFields& F, const Char* P) {
  switch (Sym) {
    case S::EQUALS:
    case S::STRING1_N_CLOSE:
    case S::STRING2_N_CLOSE:
    case S::STRING1_V_CLOSE:
    case S::STRING2_V_CLOSE:
    case S::WHITESPACE:
    case S::BRACKET_R_CLOSE:
      P = Skip(P, 1);
      Pop(F);
      break;
    case S::BRACKET_N_OPEN:
      P = Skip(P, 1);
      Go(F, S::BRACKET_N);
      break;
    case S::BRACKET_N_CLOSE:
      P = Skip(P, 1);
      if (*P == u'*' || *P == u'+' || *P == u'?') ++P;
      Pop(F);
      break;
    case S::BRACKET_N:
      for (;; ++P) {
        const Char C = *P;
        if (C == u')') {
          Go(F, S::BRACKET_N_CLOSE);
          break;
        }
        if (C == u'<' || C == u'>') {
          Go(F, 43);
          break;
        }
        if (C == u'(') {
          Push(F, S::BRACKET_R_OPEN);
          break;
        }
        if (C == 0) {
          if (F._EOF) Go(F, 43);
          break;
        }
      }
      break;
    case S::BRACKET_R_OPEN:
      P = Skip(P, 1);
      Go(F, S::BRACKET_R);
      break;
    case S::BRACKET_R:
      for (;; ++P) {
        const Char C = *P;
        if (C == u')') {
          Go(F, S::BRACKET_R_CLOSE);
          break;
        }
        if (C == u'<') {
          Go(F, 46);
          break;
        }
        if (C == u'(') {
          if ((F._StackS1 | F._StackG1) & (NativeUInt(63) << 54) &&
              DeepGroups(F._StackG1, F._StackS1) >= MaxDeepGroups) {
            // Saturated: the group is taken as text of its enclosing group.
            F._Saturated = true;
            continue;
          }
          Push(F, S::BRACKET_R_OPEN);
          break;
        }
        if (C == 0) {
          if (F._EOF) Go(F, 46);
          break;
        }
      }
      break;
    case S::STRING1_N_OPEN:
    case S::STRING2_N_OPEN:
    case S::STRING1_V_OPEN:
    case S::STRING2_V_OPEN:
      P = Skip(P, 1);
      Go(F, Sym + 2);
      break;
    case S::STRING1_N:
    case S::STRING2_N:
    case S::STRING1_V:
    case S::STRING2_V: {
      const Char Quote = (Sym == S::STRING1_N || Sym == S::STRING1_V) ? u'\'' : u'"';
      for (;; ++P) {
        P = FindStop(P, Quote, Quote);
        const Char C = *P;
        if (C == Quote) {
          Go(F, Sym - 1);
          break;
        }
        if (C == 0) {
          if (F._EOF) Go(F, Sym + 31);  // the missing closing: 49, 52, 55 or 58
          break;
        }
      }
      break;
    }
    case 43:
    case 46:
    case 49:
    case 52:
    case 55:
    case 58:
      Pop(F);
      break;
    case 54:
      Go(F, 56);
      break;
    case 56:
      Go(F, 55);
      break;
    case 57:
      Go(F, 59);
      break;
    case 59:
      Go(F, 58);
      break;
    default:
      ShouldNeverHappen();
  }
  return P;
}

// One scanning step: the rule of the level-1 state, found in one table.
template <bool Chain>
Y_INLINE void DoScan(TyXMLParserFields& F) {
  F._Text0 = F._Text1;
  F._StackG0 = F._StackG1;
  F._StackS0 = F._StackS1;
  F._DeltaUp = false;
  F._DeltaDown = false;
  const Char* P = F._Text1;
  // One case per state, even where two states share their steps: each case
  // keeps a dispatch of its own, which the benchmark shows to be about a
  // tenth faster than cases that share their code.
  switch (RuleOf[((F._StackG1 & 31) << 6) | (F._StackS1 & 63)]) {
    // clang-format off
    case RuleId(0, 9): P = ScanSymbol<9, Chain>(F, P); break;
    case RuleId(0, 10): P = ScanSymbol<10, Chain>(F, P); break;
    case RuleId(0, 11): P = ScanSymbol<11, Chain>(F, P); break;
    case RuleId(0, 12): P = ScanSymbol<12, Chain>(F, P); break;
    case RuleId(0, 13): P = ScanSymbol<13, Chain>(F, P); break;
    case RuleId(0, 14): P = ScanSymbol<14, Chain>(F, P); break;
    case RuleId(0, 15): P = ScanSymbol<15, Chain>(F, P); break;
    case RuleId(0, 16): P = ScanSymbol<16, Chain>(F, P); break;
    case RuleId(0, 17): P = ScanSymbol<17, Chain>(F, P); break;
    case RuleId(0, 18): P = ScanSymbol<18, Chain>(F, P); break;
    case RuleId(0, 19): P = ScanSymbol<19, Chain>(F, P); break;
    case RuleId(0, 20): P = ScanSymbol<20, Chain>(F, P); break;
    case RuleId(0, 21): P = ScanSymbol<21, Chain>(F, P); break;
    case RuleId(0, 22): P = ScanSymbol<22, Chain>(F, P); break;
    case RuleId(0, 23): P = ScanSymbol<23, Chain>(F, P); break;
    case RuleId(0, 24): P = ScanSymbol<24, Chain>(F, P); break;
    case RuleId(0, 25): P = ScanSymbol<25, Chain>(F, P); break;
    case RuleId(0, 26): P = ScanSymbol<26, Chain>(F, P); break;
    case RuleId(0, 27): P = ScanSymbol<27, Chain>(F, P); break;
    case RuleId(0, 28): P = ScanSymbol<28, Chain>(F, P); break;
    case RuleId(0, 43): P = ScanSymbol<43, Chain>(F, P); break;
    case RuleId(0, 46): P = ScanSymbol<46, Chain>(F, P); break;
    case RuleId(0, 49): P = ScanSymbol<49, Chain>(F, P); break;
    case RuleId(0, 52): P = ScanSymbol<52, Chain>(F, P); break;
    case RuleId(0, 54): P = ScanSymbol<54, Chain>(F, P); break;
    case RuleId(0, 55): P = ScanSymbol<55, Chain>(F, P); break;
    case RuleId(0, 56): P = ScanSymbol<56, Chain>(F, P); break;
    case RuleId(0, 57): P = ScanSymbol<57, Chain>(F, P); break;
    case RuleId(0, 58): P = ScanSymbol<58, Chain>(F, P); break;
    case RuleId(0, 59): P = ScanSymbol<59, Chain>(F, P); break;
    case RuleId(G::NEUTRAL, 5): P = ScanNeutral<Chain>(F, P); break;
    case RuleId(G::STRUCTURE, 0): P = ScanStructure<Chain>(F, P); break;
    case RuleId(G::TEXT, 1): P = ScanTextOpen<Chain>(F, P); break;
    case RuleId(G::TEXT, 5): P = ScanTextBody(F, P); break;
    case RuleId(G::REF_ENTITY, 5): P = ScanReferenceBody(F, P); break;
    case RuleId(G::ELEMENT_OPEN, 6): P = ScanStartTagName(F, P); break;
    case RuleId(G::ELEMENT_OPEN, 7): P = ScanAttributeName<Chain>(F, P); break;
    case RuleId(G::ELEMENT_OPEN, 8): P = ScanValueStart<true, Chain>(F, P); break;
    case RuleId(G::ELEMENT_CLOSE, 2): P = ScanEndTagOpen(F, P); break;
    case RuleId(G::ELEMENT_CLOSE, 4): Go(F, 35); break;  // the "/>" is not consumed
    case RuleId(G::ELEMENT_CLOSE, 6): P = ScanEndTagName(F, P); break;
    case RuleId(G::COMMENT, 5): P = ScanUntilClose<u'-', false>(F, P); break;
    case RuleId(G::CDATA, 5): P = ScanUntilClose<u']', false>(F, P); break;
    case RuleId(G::PI, 5): P = ScanInstructionBody(F, P); break;
    case RuleId(G::PI, 6): P = ScanInstructionTarget(F, P); break;
    case RuleId(G::XML, 6): P = Enter(F, P, 3, S::ATTRIBUTE_NAME); break;
    case RuleId(G::XMLModel, 6): P = Enter(F, P, 9, S::ATTRIBUTE_NAME); break;
    case RuleId(G::XMLStylesheet, 6): P = Enter(F, P, 14, S::ATTRIBUTE_NAME); break;
    case RuleId(G::XML, 7): P = ScanPseudoAttributes(F, P); break;
    case RuleId(G::XMLModel, 7): P = ScanPseudoAttributes(F, P); break;
    case RuleId(G::XMLStylesheet, 7): P = ScanPseudoAttributes(F, P); break;
    case RuleId(G::XML, 8): P = ScanValueStart<false, false>(F, P); break;
    case RuleId(G::XMLModel, 8): P = ScanValueStart<false, false>(F, P); break;
    case RuleId(G::XMLStylesheet, 8): P = ScanValueStart<false, false>(F, P); break;
    case RuleId(G::DOCTYPE, 1): P = ScanDocTypeOpen(F, P); break;
    case RuleId(G::DOCTYPE, 7): P = ScanDocTypeBody(F, P); break;
    case RuleId(G::DT_DECL, 1): P = Enter(F, P, 1, S::BODY); break;
    case RuleId(G::DT_DECL, 5): P = ScanSubsetBody(F, P); break;
    case RuleId(G::DT_DECL_ATTLIST, 1): P = Enter(F, P, 9, S::ATTRIBUTE_NAME); break;
    case RuleId(G::DT_DECL_ELEMENT, 1): P = Enter(F, P, 9, S::ATTRIBUTE_NAME); break;
    case RuleId(G::DT_DECL_ENTITY, 1): P = Enter(F, P, 8, S::ATTRIBUTE_NAME); break;
    case RuleId(G::DT_DECL_NOTATION, 1): P = Enter(F, P, 10, S::ATTRIBUTE_NAME); break;
    case RuleId(G::DT_DECL_ATTLIST, 7): P = ScanDeclarationBody<G::DT_DECL_ATTLIST>(F, P); break;
    case RuleId(G::DT_DECL_ELEMENT, 7): P = ScanDeclarationBody<G::DT_DECL_ELEMENT>(F, P); break;
    case RuleId(G::DT_DECL_ENTITY, 7): P = ScanDeclarationBody<G::DT_DECL_ENTITY>(F, P); break;
    case RuleId(G::DT_DECL_NOTATION, 7): P = ScanDeclarationBody<G::DT_DECL_NOTATION>(F, P); break;
    case RuleId(G::DT_DECL_COMMENT, 1): P = Enter(F, P, 4, S::BODY); break;
    case RuleId(G::DT_DECL_COMMENT, 5): P = ScanUntilClose<u'-', false>(F, P); break;
    case RuleId(G::DT_DECL_CONDITIONAL, 1): P = Enter(F, P, 3, S::BODY); break;
    case RuleId(G::DT_DECL_CONDITIONAL, 5): P = ScanUntilClose<u']', true>(F, P); break;

    // Openings of constructs that count as levels.
    case RuleId(G::REF_ENTITY, 1): P = OpenLevel(F, P, 1, S::BODY); break;
    case RuleId(G::ELEMENT_OPEN, 1): P = OpenLevel(F, P, 1, S::TAG); break;
    case RuleId(G::COMMENT, 1): P = OpenLevel(F, P, 4, S::BODY); break;
    case RuleId(G::CDATA, 1): P = OpenLevel(F, P, 9, S::BODY); break;
    case RuleId(G::PI, 1): P = OpenLevel(F, P, 2, S::TAG); break;
    case RuleId(G::XML, 1): P = OpenLevel(F, P, 2, S::TAG); break;
    case RuleId(G::XMLModel, 1): P = OpenLevel(F, P, 2, S::TAG); break;
    case RuleId(G::XMLStylesheet, 1): P = OpenLevel(F, P, 2, S::TAG); break;

    // Their closing delimiters: the level's end is marked, applied later.
    case RuleId(G::REF_ENTITY, 3): P = CloseLevel(F, P, 1); break;
    case RuleId(G::ELEMENT_CLOSE, 3): P = CloseLevel(F, P, 1); break;
    case RuleId(G::ELEMENT_OPEN, 4): P = CloseLevel(F, P, 2); break;
    case RuleId(G::PI, 3): P = CloseLevel(F, P, 2); break;
    case RuleId(G::XML, 3): P = CloseLevel(F, P, 2); break;
    case RuleId(G::XMLModel, 3): P = CloseLevel(F, P, 2); break;
    case RuleId(G::XMLStylesheet, 3): P = CloseLevel(F, P, 2); break;
    case RuleId(G::COMMENT, 3): P = CloseLevel(F, P, 3); break;
    case RuleId(G::CDATA, 3): P = CloseLevel(F, P, 3); break;
    // A missing closing delimiter: the same at length 0.
    case RuleId(G::TEXT, 35): P = CloseLevel(F, P, 0); break;
    case RuleId(G::REF_ENTITY, 35): P = CloseLevel(F, P, 0); break;
    case RuleId(G::ELEMENT_CLOSE, 35): P = CloseLevel(F, P, 0); break;
    case RuleId(G::COMMENT, 35): P = CloseLevel(F, P, 0); break;
    case RuleId(G::CDATA, 35): P = CloseLevel(F, P, 0); break;
    case RuleId(G::PI, 35): P = CloseLevel(F, P, 0); break;
    case RuleId(G::XML, 35): P = CloseLevel(F, P, 0); break;
    case RuleId(G::XMLModel, 35): P = CloseLevel(F, P, 0); break;
    case RuleId(G::XMLStylesheet, 35): P = CloseLevel(F, P, 0); break;

    // Closes that end no level: a start tag's ">" (its element stays open
    // until the end tag), a document type declaration and the subset.
    case RuleId(G::ELEMENT_OPEN, 3): P = Leave(F, P, 1); break;
    case RuleId(G::DOCTYPE, 3): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL, 3): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_ATTLIST, 3): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_ELEMENT, 3): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_ENTITY, 3): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_NOTATION, 3): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_COMMENT, 3): P = Leave(F, P, 3); break;
    case RuleId(G::DT_DECL_CONDITIONAL, 3): P = Leave(F, P, 3); break;
    case RuleId(G::ELEMENT_OPEN, 35): Pop(F); break;
    case RuleId(G::DOCTYPE, 35): Pop(F); break;
    case RuleId(G::DT_DECL, 35): Pop(F); break;
    case RuleId(G::DT_DECL_ATTLIST, 35): Pop(F); break;
    case RuleId(G::DT_DECL_ELEMENT, 35): Pop(F); break;
    case RuleId(G::DT_DECL_ENTITY, 35): Pop(F); break;
    case RuleId(G::DT_DECL_NOTATION, 35): Pop(F); break;
    case RuleId(G::DT_DECL_COMMENT, 35): Pop(F); break;
    case RuleId(G::DT_DECL_CONDITIONAL, 35): Pop(F); break;
    // clang-format on
    case RuleNothing:
      break;
    default:
      // A symbol without a rule in a group that has rules.
      ShouldNeverHappen();
  }
  F._Text1 = P;
}

Y_INLINE void DoFirst(TyXMLParserFields& F, const Char* XML, bool EndOfFile, NativeUInt StackG, NativeUInt StackS) {
  if (!TxXMLParser::IsValidState(StackG, StackS))
    RaiseState(u"The XML scanner cannot start in the state %u/%u.", StackG, StackS);
  static const Char EmptyLine[1] = {0};
  if (!XML) XML = EmptyLine;
  F._TStart = XML;
  F._EOF = EndOfFile;
  F._Text0 = XML;
  F._TextMissing0 = false;
  F._StackG0 = StackG;
  F._StackS0 = StackS;
  F._Text1 = XML;
  F._TextMissing1 = false;
  F._StackG1 = StackG;
  F._StackS1 = StackS;
  F._Delta = 0;
  F._DeltaUp = F._DeltaUpWaiting = F._DeltaDown = F._DeltaDownWaiting = false;
  F._Saturated = false;
}

// Moves to the next token: steps until one gives a non-empty or missing
// token or the line is done.
Y_INLINE void DoNext(TyXMLParserFields& F) {
  F._TextMissing0 = F._TextMissing1;
  for (;;) {
    const NativeUInt BeforeG = F._StackG1, BeforeS = F._StackS1;
    DoScan<true>(F);
    F._TextMissing1 = (F._StackS0 & 32) != 0;
    if (F._Text0 < F._Text1 || F._TextMissing1 || DoIsDone(F)) return;
    // An empty step that changed nothing would repeat for ever; only states
    // made by hand through the building blocks lead here.
    if (F._StackG1 == BeforeG && F._StackS1 == BeforeS)
      RaiseState(u"The XML scanner cannot go on in the state %u/%u.", F._StackG1, F._StackS1);
  }
}

// Field by field, so that each register is stored once.
Y_INLINE void CopyFields(const TyXMLParserFields& From, TyXMLParserFields& To) noexcept {
  To._TStart = From._TStart;
  To._EOF = From._EOF;
  To._Text0 = From._Text0;
  To._TextMissing0 = From._TextMissing0;
  To._StackG0 = From._StackG0;
  To._StackS0 = From._StackS0;
  To._Text1 = From._Text1;
  To._TextMissing1 = From._TextMissing1;
  To._StackG1 = From._StackG1;
  To._StackS1 = From._StackS1;
  To._Delta = From._Delta;
  To._DeltaUp = From._DeltaUp;
  To._DeltaUpWaiting = From._DeltaUpWaiting;
  To._DeltaDown = From._DeltaDown;
  To._DeltaDownWaiting = From._DeltaDownWaiting;
  To._Saturated = From._Saturated;
}

}  // namespace

bool TxXMLParser::IsValidState(NativeUInt StackG, NativeUInt StackS) noexcept {
  // Most lines start between markup.
  if ((StackG == XMLParserStartStackG && StackS == XMLParserStartStackS) || (StackG == 0 && StackS == 0)) return true;
  unsigned Levels = 0;
  for (; Levels < 10; ++Levels) {
    const unsigned Shift = 6 * Levels;
    const NativeUInt RestG = (StackG & LevelBits) >> Shift, RestS = (StackS & LevelBits) >> Shift;
    if (RestG == 0 && RestS == 0) break;
    const unsigned CellG = RestG & 63, CellS = RestS & 63;
    if (CellG == 0 || CellS == 0) return false;
    if (!((RuleSymbols[CellG & 31] >> CellS) & 1)) return false;
  }
  if (Levels == 0) return false;
  // Counted nested groups lie between a full stack and its nested-group top.
  if (DeepGroups(StackG, StackS) != 0) {
    const unsigned Top = StackS & 63;
    if (Levels != 10 || !(Top == S::BRACKET_R_OPEN || Top == S::BRACKET_R_CLOSE || Top == S::BRACKET_R || Top == 46))
      return false;
  }
  return true;
}

void TxXMLParser::First(const Char* XML, bool EndOfFile, NativeUInt StackG, NativeUInt StackS) {
  DoFirst(_F, XML, EndOfFile, StackG, StackS);
  DoNext(_F);
}

void TxXMLParser::Next() { DoNext(_F); }

void TxXMLParser::Scan() { DoScan<false>(_F); }

void TxXMLParser::ScanUntilEOL(const Char* XML, bool EndOfFile, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax,
                               NativeUInt& StackG, NativeUInt& StackS) {
  // The line is scanned on a local copy of the fields, which the compiler
  // can keep in registers; the object gets the final state.
  TyXMLParserFields F;
  DoFirst(F, XML, EndOfFile, StackG, StackS);
  DoNext(F);
  Int64 Max = 0, Min = 0;
  while (!DoIsDone(F)) {
    if (F._Delta > Max) Max = F._Delta;
    const Int64 Neg = F._DeltaUp ? F._Delta - 1 : F._Delta;
    if (Neg < Min) Min = Neg;
    DoNext(F);
  }
  const Int64 Neg = F._DeltaUp ? F._Delta - 1 : F._Delta;
  if (F._Delta > Max) Max = F._Delta;
  if (Neg < Min) Min = Neg;
  CopyFields(F, _F);
  Delta = static_cast<Integer>(Neg);
  DeltaMin = static_cast<Integer>(Min);
  DeltaMax = static_cast<Integer>(Max);
  StackG = F._StackG1;
  StackS = F._StackS1;
}

void TxXMLParser::LowerExtra() { Lower(_F); }
void TxXMLParser::RaiseExtra() { Raise(_F); }
void TxXMLParser::GoToState(Integer Symbol, Integer Group) {
  if (Group < 0)
    Go(_F, static_cast<unsigned>(Symbol) & 63);
  else
    GoIn(_F, static_cast<unsigned>(Symbol) & 63, static_cast<unsigned>(Group) & 63);
}
void TxXMLParser::GoToStateForgetExtra(Integer Symbol) { GoForgetExtra(_F, static_cast<unsigned>(Symbol) & 63); }
void TxXMLParser::PushState(Integer Symbol, Integer Group) {
  Push(_F, static_cast<unsigned>(Symbol) & 63, Group < 0 ? -1 : Group & 63);
}
void TxXMLParser::PopState() { Pop(_F); }

bool TxXMLParser::getIsDone() { return !_F._Text0 || DoIsDone(_F); }

String TxXMLParser::getGroupStr0() { return XMLParserGroupStr(getGroup0()); }
String TxXMLParser::getSymbolStr0() { return XMLParserSymbolStr(getSymbol0()); }
String TxXMLParser::getGroupStr1() { return XMLParserGroupStr(getGroup1()); }
String TxXMLParser::getSymbolStr1() { return XMLParserSymbolStr(getSymbol1()); }

bool TxXMLParser::getIsWhitespace() {
  const Integer Group = getGroup0();
  if ((Group != G::DT_DECL && Group != G::TEXT) || getSymbol0() != S::BODY) return false;
  for (const Char* P = _F._Text0; P < _F._Text1; ++P)
    if (!IsWs(*P)) return false;
  return true;
}
