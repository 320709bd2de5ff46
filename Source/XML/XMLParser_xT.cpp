#include "XML/XMLParser_xT.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

// The missing forms of the symbols that have one: the zero-width tokens of a
// closing, value or literal that the document lacks.
namespace M {
constexpr unsigned CLOSE = S::CLOSE + S::MISSING;
constexpr unsigned BRACKET_N_CLOSE = S::BRACKET_N_CLOSE + S::MISSING;
constexpr unsigned BRACKET_R_CLOSE = S::BRACKET_R_CLOSE + S::MISSING;
constexpr unsigned STRING1_N_CLOSE = S::STRING1_N_CLOSE + S::MISSING;
constexpr unsigned STRING2_N_CLOSE = S::STRING2_N_CLOSE + S::MISSING;
constexpr unsigned STRING1_V_OPEN = S::STRING1_V_OPEN + S::MISSING;
constexpr unsigned STRING1_V_CLOSE = S::STRING1_V_CLOSE + S::MISSING;
constexpr unsigned STRING1_V = S::STRING1_V + S::MISSING;
constexpr unsigned STRING2_V_OPEN = S::STRING2_V_OPEN + S::MISSING;
constexpr unsigned STRING2_V_CLOSE = S::STRING2_V_CLOSE + S::MISSING;
constexpr unsigned STRING2_V = S::STRING2_V + S::MISSING;
}  // namespace M

constexpr NativeUInt LevelBits = (NativeUInt(1) << 60) - 1;  // the ten cells
constexpr NativeUInt TenthCell = XMLParserCell << 54;
constexpr unsigned MaxDeepGroups = 255;  // what bits 60-63 of both words count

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

// The declaration a "<!" at P opens in a DTD subset, -1 for none; "<!["
// opens a conditional section only where Conditional says one may open.
inline int DeclarationGroupAt(const Char* P, bool Conditional) noexcept {
  return At(P, u"<!ATTLIST")            ? G::DT_DECL_ATTLIST
         : At(P, u"<!--")               ? G::DT_DECL_COMMENT
         : Conditional && At(P, u"<![") ? G::DT_DECL_CONDITIONAL
         : At(P, u"<!ELEMENT")          ? G::DT_DECL_ELEMENT
         : At(P, u"<!ENTITY")           ? G::DT_DECL_ENTITY
         : At(P, u"<!NOTATION")         ? G::DT_DECL_NOTATION
                                        : -1;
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
__attribute__((always_inline)) inline const Char* Skip(const Char* P, Integer Count) noexcept {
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
  for (unsigned Sym :
       {M::BRACKET_N_CLOSE, M::BRACKET_R_CLOSE, M::STRING1_N_CLOSE, M::STRING2_N_CLOSE, M::STRING1_V_OPEN,
        M::STRING1_V_CLOSE, M::STRING1_V, M::STRING2_V_OPEN, M::STRING2_V_CLOSE, M::STRING2_V})
    M |= uint64_t(1) << Sym;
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
  const uint64_t OpenCloseBody = Bits({S::OPEN, S::CLOSE, S::BODY, M::CLOSE});
  const uint64_t NamedDecl = Bits({S::OPEN, S::CLOSE, S::ATTRIBUTE_NAME, M::CLOSE});
  T[G::NEUTRAL] = Bits({S::BODY});
  T[G::CDATA] = OpenCloseBody;
  T[G::COMMENT] = OpenCloseBody;
  T[G::DOCTYPE] = NamedDecl;
  T[G::DT_DECL] = OpenCloseBody;
  T[G::DT_DECL_ATTLIST] = NamedDecl;
  T[G::DT_DECL_COMMENT] = OpenCloseBody;
  T[G::DT_DECL_CONDITIONAL] = OpenCloseBody | Bits({S::TAG});
  T[G::DT_DECL_ELEMENT] = NamedDecl;
  T[G::DT_DECL_ENTITY] = NamedDecl;
  T[G::DT_DECL_NOTATION] = NamedDecl;
  T[G::ELEMENT_OPEN] =
      Bits({S::OPEN, S::CLOSE, S::CLOSE_SLASH, S::TAG, S::ATTRIBUTE_NAME, S::ATTRIBUTE_VALUE, M::CLOSE});
  T[G::ELEMENT_CLOSE] = Bits({S::OPEN_SLASH, S::CLOSE, S::CLOSE_SLASH, S::TAG, M::CLOSE});
  T[G::PI] = Bits({S::OPEN, S::CLOSE, S::BODY, S::TAG, M::CLOSE});
  T[G::REF_ENTITY] = OpenCloseBody;
  // STRUCTURE dispatches on the character alone and holds only OPEN.
  T[G::STRUCTURE] = Bits({S::OPEN});
  T[G::TEXT] = Bits({S::OPEN, S::BODY, M::CLOSE});
  T[G::XML] = T[G::XMLModel] = T[G::XMLStylesheet] =
      Bits({S::OPEN, S::CLOSE, S::TAG, S::ATTRIBUTE_NAME, S::ATTRIBUTE_VALUE, M::CLOSE});
  for (unsigned Group = 1; Group < 32; ++Group)
    if (T[Group]) T[Group] |= AnyGroupSymbols;
  return T;
}();

// clang-format off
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
// clang-format on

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
Y_INLINE unsigned Symbol1(const TyXMLParserFields& F) noexcept {
  return static_cast<unsigned>(F._StackS1 & XMLParserCell);
}
Y_INLINE unsigned Group1(const TyXMLParserFields& F) noexcept {
  return static_cast<unsigned>(F._StackG1 & XMLParserGroupCode);
}
Y_INLINE void Go(TyXMLParserFields& F, unsigned Symbol) noexcept {
  F._StackS1 = (F._StackS1 & ~XMLParserCell) | Symbol;
}
Y_INLINE void GoIn(TyXMLParserFields& F, unsigned Symbol, unsigned Group) noexcept {
  F._StackS1 = (F._StackS1 & ~XMLParserCell) | Symbol;
  F._StackG1 = (F._StackG1 & ~XMLParserCell) | Group;
}
Y_INLINE void GoForgetExtra(TyXMLParserFields& F, unsigned Symbol) noexcept {
  Go(F, Symbol);
  F._StackG1 &= ~NativeUInt(G::EXTRA);
}
Y_INLINE void Raise(TyXMLParserFields& F) noexcept {
  if (!(F._StackG1 & G::EXTRA)) {
    F._StackG1 |= G::EXTRA;
    F._StackG0 |= G::EXTRA;
  }
}
Y_INLINE void Lower(TyXMLParserFields& F) noexcept { F._StackG1 &= ~NativeUInt(G::EXTRA); }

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
  return ((F._StackG1 & XMLParserGroupCode) == 0 && (F._StackS1 & XMLParserCell) == 0) ||
         (*F._Text0 == 0 && (F._StackS0 & S::MISSING) == 0 && (F._StackS1 & S::MISSING) == 0);
}

Y_INLINE void Push(TyXMLParserFields& F, unsigned Symbol, int Group = -1) {
  const unsigned NewGroup = Group < 0 ? Group1(F) : static_cast<unsigned>(Group);
  if ((F._StackS1 | F._StackG1) & TenthCell) {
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
  if (F._EOF) Go(F, M::CLOSE);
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
  return P == F._Text0 && *P != 0 && !(F._StackS0 & S::MISSING);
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
    Go(F, M::CLOSE);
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
  bool Raised = (F._StackG1 & G::EXTRA) != 0;
  for (;;) {
    const Char C = *P;
    if (C == u'<') {
      Go(F, M::CLOSE);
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
      Go(F, M::CLOSE);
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
      Go(F, M::CLOSE);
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
      Go(F, M::CLOSE);
      Push(F, M::STRING1_V_OPEN);
    }
  } else if (InTag ? C == u'>' : (C == u'?' && P[1] == u'>')) {
    Go(F, S::CLOSE);
    Push(F, M::STRING1_V_OPEN);
  } else if (C == u'<') {
    Go(F, M::CLOSE);
    Push(F, M::STRING1_V_OPEN);
  } else if (InTag && C == u'/' && P[1] == u'>') {
    Go(F, S::CLOSE_SLASH);
    Push(F, M::STRING1_V_OPEN);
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
    Push(F, M::STRING1_V_OPEN);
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
      if (F._EOF) Go(F, M::CLOSE);
      else GoForgetExtra(F, S::ATTRIBUTE_NAME);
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
      Go(F, M::CLOSE);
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
      if (F._EOF) Go(F, M::CLOSE);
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
    if (At(P, u"<![CDATA[")) GoIn(F, S::OPEN, G::CDATA);
    else if (At(P, u"<!--")) GoIn(F, S::OPEN, G::COMMENT);
    else if (At(P, u"<!DOCTYPE") || At(P, u"<!doctype")) GoIn(F, S::OPEN, G::DOCTYPE);
    else GoIn(F, S::OPEN, G::ELEMENT_OPEN);
    return P;
  }
  if (P[0] == u'<' && P[1] == u'?') {
    if (AtTarget(P, u"<?xml")) GoIn(F, S::OPEN, G::XML);
    else if (AtTarget(P, u"<?xml-model")) GoIn(F, S::OPEN, G::XMLModel);
    else if (AtTarget(P, u"<?xml-stylesheet")) GoIn(F, S::OPEN, G::XMLStylesheet);
    else GoIn(F, S::OPEN, G::PI);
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

// The inside of a comment ("-->", First "-") or a CDATA section ("]]>",
// First "]").
template <Char First>
Y_INLINE const Char* ScanUntilClose(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    P = FindStop(P, First, First);
    const Char C = *P;
    if (C == First && P[1] == First && P[2] == u'>') {
      Go(F, S::CLOSE);
      return P;
    }
    if (C == 0) return MissingAtEnd(F, P);
  }
}

// The levels in use in a state: cells up to the highest non-empty one.
Y_INLINE unsigned LevelsInUse(const TyXMLParserFields& F) noexcept {
  const NativeUInt Cells = F._StackS1 & LevelBits;
  return Cells ? (64u - static_cast<unsigned>(__builtin_clzll(Cells)) + 5u) / 6u : 0u;
}

// The conditional sections counted inside the top level instead of being
// levels of their own (bits 60-63 of both words, as for nested groups).
Y_INLINE void SetCounted(TyXMLParserFields& F, unsigned N) noexcept {
  F._StackS1 = (F._StackS1 & LevelBits) | (NativeUInt(N & 15) << 60);
  F._StackG1 = (F._StackG1 & LevelBits) | (NativeUInt(N >> 4) << 60);
}

// A conditional section's keyword part, from after "<![" up to and with its
// "["; the keyword IGNORE marks the level (extra flag). A "]]>" or "<" before
// any "[" ends the part without one.
Y_INLINE const Char* ScanConditionalKeyword(TyXMLParserFields& F, const Char* P) {
  for (;; ++P) {
    const Char C = *P;
    if (C == u'[') {
      Go(F, S::BODY);
      return P + 1;
    }
    // The keyword itself, not a part of a parameter entity's name.
    if (C == u'I' && At(P, u"IGNORE") && (P == F._TStart || IsWs(P[-1]) || P[-1] == u'[') &&
        (IsWs(P[6]) || P[6] == u'[' || P[6] == 0)) {
      Raise(F);
      P += 5;
      continue;
    }
    if (C == u'<' || (C == u']' && At(P, u"]]>"))) {
      Go(F, C == u'<' ? unsigned(S::BODY) : unsigned(S::CLOSE));
      return P;
    }
    if (C == 0) return MissingAtEnd(F, P);
  }
}

// The inside of a conditional section. An included section holds
// declarations as the subset does, each a level of its own, and nested
// sections, each a level while there is room for it and for a declaration
// inside it; a "&" opens a reference. An ignored section (IGNORE, or a nested section without room)
// is text up to its own "]]>": the sections nested in it are only counted,
// so their "]]>" do not end it.
Y_INLINE const Char* ScanConditionalBody(TyXMLParserFields& F, const Char* P) {
  // A declaration takes up to three levels (its own, a group, a nested
  // group); the nested group's deeper groups are counted.
  constexpr unsigned DeclarationLevels = 3;
  for (;; ++P) {
    const Char C = *P;
    if (C != u']' && C != u'<' && C != u'&' && C != 0) continue;
    const unsigned Counted = DeepGroups(F._StackG1, F._StackS1);
    const bool Ignored = (F._StackG1 & G::EXTRA) || Counted;
    if (C == u'&' && !Ignored) {
      Push(F, S::OPEN, G::REF_ENTITY);
      return P;
    }
    if (C == u']' && At(P, u"]]>")) {
      if (!Counted) {
        Go(F, S::CLOSE);
        return P;
      }
      SetCounted(F, Counted - 1);
      P += 2;
      continue;
    }
    if (C == u'<' && P[1] == u'!') {
      if (At(P, u"<![")) {
        if (!Ignored && LevelsInUse(F) + 1 + DeclarationLevels <= 10) {
          Push(F, S::OPEN, G::DT_DECL_CONDITIONAL);
          return P;
        }
        if (Counted < MaxDeepGroups) SetCounted(F, Counted + 1);
        P += 2;
        continue;
      }
      if (!Ignored) {
        const int Group = DeclarationGroupAt(P, false);
        if (Group >= 0) {
          Push(F, S::OPEN, Group);
          return P;
        }
      }
    }
    if (C == 0) {
      if (F._EOF) SetCounted(F, 0);
      return MissingAtEnd(F, P);
    }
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
      Go(F, F._EOF ? M::CLOSE : unsigned(S::BODY));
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
      Go(F, M::CLOSE);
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
        Go(F, M::CLOSE);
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
        if (F._EOF) Go(F, M::CLOSE);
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
      const int Group = DeclarationGroupAt(P, true);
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
    {0, S::EQUALS},
    {0, S::BRACKET_N_OPEN},
    {0, S::BRACKET_N_CLOSE},
    {0, S::BRACKET_N},
    {0, S::BRACKET_R_OPEN},
    {0, S::BRACKET_R_CLOSE},
    {0, S::BRACKET_R},
    {0, S::STRING1_N_OPEN},
    {0, S::STRING1_N_CLOSE},
    {0, S::STRING1_N},
    {0, S::STRING2_N_OPEN},
    {0, S::STRING2_N_CLOSE},
    {0, S::STRING2_N},
    {0, S::STRING1_V_OPEN},
    {0, S::STRING1_V_CLOSE},
    {0, S::STRING1_V},
    {0, S::STRING2_V_OPEN},
    {0, S::STRING2_V_CLOSE},
    {0, S::STRING2_V},
    {0, S::WHITESPACE},
    {0, M::BRACKET_N_CLOSE},
    {0, M::BRACKET_R_CLOSE},
    {0, M::STRING1_N_CLOSE},
    {0, M::STRING2_N_CLOSE},
    {0, M::STRING1_V_OPEN},
    {0, M::STRING1_V_CLOSE},
    {0, M::STRING1_V},
    {0, M::STRING2_V_OPEN},
    {0, M::STRING2_V_CLOSE},
    {0, M::STRING2_V},
    {G::NEUTRAL, S::BODY},
    {G::STRUCTURE, S::NONE},
    {G::TEXT, S::OPEN},
    {G::TEXT, S::BODY},
    {G::TEXT, M::CLOSE},
    {G::REF_ENTITY, S::OPEN},
    {G::REF_ENTITY, S::CLOSE},
    {G::REF_ENTITY, S::BODY},
    {G::REF_ENTITY, M::CLOSE},
    {G::ELEMENT_OPEN, S::OPEN},
    {G::ELEMENT_OPEN, S::CLOSE},
    {G::ELEMENT_OPEN, S::CLOSE_SLASH},
    {G::ELEMENT_OPEN, S::TAG},
    {G::ELEMENT_OPEN, S::ATTRIBUTE_NAME},
    {G::ELEMENT_OPEN, S::ATTRIBUTE_VALUE},
    {G::ELEMENT_OPEN, M::CLOSE},
    {G::ELEMENT_CLOSE, S::OPEN_SLASH},
    {G::ELEMENT_CLOSE, S::CLOSE},
    {G::ELEMENT_CLOSE, S::CLOSE_SLASH},
    {G::ELEMENT_CLOSE, S::TAG},
    {G::ELEMENT_CLOSE, M::CLOSE},
    {G::COMMENT, S::OPEN},
    {G::COMMENT, S::CLOSE},
    {G::COMMENT, S::BODY},
    {G::COMMENT, M::CLOSE},
    {G::CDATA, S::OPEN},
    {G::CDATA, S::CLOSE},
    {G::CDATA, S::BODY},
    {G::CDATA, M::CLOSE},
    {G::PI, S::OPEN},
    {G::PI, S::CLOSE},
    {G::PI, S::BODY},
    {G::PI, S::TAG},
    {G::PI, M::CLOSE},
    {G::XML, S::OPEN},
    {G::XML, S::CLOSE},
    {G::XML, S::TAG},
    {G::XML, S::ATTRIBUTE_NAME},
    {G::XML, S::ATTRIBUTE_VALUE},
    {G::XML, M::CLOSE},
    {G::XMLModel, S::OPEN},
    {G::XMLModel, S::CLOSE},
    {G::XMLModel, S::TAG},
    {G::XMLModel, S::ATTRIBUTE_NAME},
    {G::XMLModel, S::ATTRIBUTE_VALUE},
    {G::XMLModel, M::CLOSE},
    {G::XMLStylesheet, S::OPEN},
    {G::XMLStylesheet, S::CLOSE},
    {G::XMLStylesheet, S::TAG},
    {G::XMLStylesheet, S::ATTRIBUTE_NAME},
    {G::XMLStylesheet, S::ATTRIBUTE_VALUE},
    {G::XMLStylesheet, M::CLOSE},
    {G::DOCTYPE, S::OPEN},
    {G::DOCTYPE, S::CLOSE},
    {G::DOCTYPE, S::ATTRIBUTE_NAME},
    {G::DOCTYPE, M::CLOSE},
    {G::DT_DECL, S::OPEN},
    {G::DT_DECL, S::CLOSE},
    {G::DT_DECL, S::BODY},
    {G::DT_DECL, M::CLOSE},
    {G::DT_DECL_ATTLIST, S::OPEN},
    {G::DT_DECL_ATTLIST, S::CLOSE},
    {G::DT_DECL_ATTLIST, S::ATTRIBUTE_NAME},
    {G::DT_DECL_ATTLIST, M::CLOSE},
    {G::DT_DECL_ELEMENT, S::OPEN},
    {G::DT_DECL_ELEMENT, S::CLOSE},
    {G::DT_DECL_ELEMENT, S::ATTRIBUTE_NAME},
    {G::DT_DECL_ELEMENT, M::CLOSE},
    {G::DT_DECL_ENTITY, S::OPEN},
    {G::DT_DECL_ENTITY, S::CLOSE},
    {G::DT_DECL_ENTITY, S::ATTRIBUTE_NAME},
    {G::DT_DECL_ENTITY, M::CLOSE},
    {G::DT_DECL_NOTATION, S::OPEN},
    {G::DT_DECL_NOTATION, S::CLOSE},
    {G::DT_DECL_NOTATION, S::ATTRIBUTE_NAME},
    {G::DT_DECL_NOTATION, M::CLOSE},
    {G::DT_DECL_COMMENT, S::OPEN},
    {G::DT_DECL_COMMENT, S::CLOSE},
    {G::DT_DECL_COMMENT, S::BODY},
    {G::DT_DECL_COMMENT, M::CLOSE},
    {G::DT_DECL_CONDITIONAL, S::OPEN},
    {G::DT_DECL_CONDITIONAL, S::CLOSE},
    {G::DT_DECL_CONDITIONAL, S::BODY},
    {G::DT_DECL_CONDITIONAL, S::TAG},
    {G::DT_DECL_CONDITIONAL, M::CLOSE},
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
        if (Group == G::STRUCTURE) R = RuleId(G::STRUCTURE, S::NONE);
        else if (Group == G::NONE || Group == G::DOCUMENT || Group > G::XMLStylesheet || Group == G::REF_ENTITY)
          R = RuleId(Group, Symbol) == RuleInvalid ? RuleNothing : RuleId(Group, Symbol);
        else R = RuleId(Group, Symbol);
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
          Go(F, M::BRACKET_N_CLOSE);
          break;
        }
        if (C == u'(') {
          Push(F, S::BRACKET_R_OPEN);
          break;
        }
        if (C == 0) {
          if (F._EOF) Go(F, M::BRACKET_N_CLOSE);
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
        // A ">" ends the declaration: every group still open inside it
        // closes as missing, from the innermost out, so the declaration's
        // own ">" is found and the next one starts cleanly.
        if (C == u'<' || C == u'>') {
          Go(F, M::BRACKET_R_CLOSE);
          break;
        }
        if (C == u'(') {
          if ((F._StackS1 | F._StackG1) & TenthCell && DeepGroups(F._StackG1, F._StackS1) >= MaxDeepGroups) {
            // Saturated: the group is taken as text of its enclosing group.
            F._Saturated = true;
            continue;
          }
          Push(F, S::BRACKET_R_OPEN);
          break;
        }
        if (C == 0) {
          if (F._EOF) Go(F, M::BRACKET_R_CLOSE);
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
          if (F._EOF) Go(F, Sym - 1 + S::MISSING);  // the literal's missing closing
          break;
        }
      }
      break;
    }
    case M::BRACKET_N_CLOSE:
    case M::BRACKET_R_CLOSE:
    case M::STRING1_N_CLOSE:
    case M::STRING2_N_CLOSE:
    case M::STRING1_V_CLOSE:
    case M::STRING2_V_CLOSE:
      Pop(F);
      break;
    case M::STRING1_V_OPEN:
      Go(F, M::STRING1_V);
      break;
    case M::STRING1_V:
      Go(F, M::STRING1_V_CLOSE);
      break;
    case M::STRING2_V_OPEN:
      Go(F, M::STRING2_V);
      break;
    case M::STRING2_V:
      Go(F, M::STRING2_V_CLOSE);
      break;
    default:
      ShouldNeverHappen();
  }
  return P;
}

// What a whole-line scan keeps between its steps.
struct TyLineTally {
  Int64 Max = 0, Min = 0;               // the extremes of the nesting so far
  bool TokenMissing = false;            // the last token was a missing one
  NativeUInt BeforeG = 0, BeforeS = 0;  // the state before the current step
};

Y_INLINE void StartStep(TyXMLParserFields& F) noexcept {
  F._Text0 = F._Text1;
  F._StackG0 = F._StackG1;
  F._StackS0 = F._StackS1;
  F._DeltaUp = false;
  F._DeltaDown = false;
}

Y_INLINE unsigned RuleOfState(const TyXMLParserFields& F) noexcept {
  return RuleOf[((F._StackG1 & XMLParserGroupCode) << XMLParserCellBits) | (F._StackS1 & XMLParserCell)];
}

// The end of a step of a whole-line scan, step by step rather than token by
// token: the nesting of a step that gives no token (empty, not missing, not
// the last) is that of the token before it, so the extremes come out the
// same. True when the line is done.
Y_INLINE bool EndLineStep(TyXMLParserFields& F, TyLineTally& T) {
  const Int64 Up = F._DeltaUp;
  T.Max = F._Delta > T.Max ? F._Delta : T.Max;
  T.Min = F._Delta - Up < T.Min ? F._Delta - Up : T.Min;
  const bool StepMissing = (F._StackS0 & S::MISSING) != 0;
  if (DoIsDone(F)) {
    F._TextMissing0 = T.TokenMissing;
    F._TextMissing1 = StepMissing;
    return true;
  }
  if (F._Text0 < F._Text1 || StepMissing) {
    T.TokenMissing = StepMissing;
  } else if (F._StackG1 == T.BeforeG && F._StackS1 == T.BeforeS) {
    // An empty step that changed nothing would repeat for ever; only states
    // made by hand lead here.
    RaiseState(u"The XML scanner cannot go on in the state %u/%u.", F._StackG1, F._StackS1);
  }
  return false;
}

// One scanning step: the rule of the level-1 state, found in one table.
//
// Line (with Chain) scans the whole line, step after step. Where a rule is
// nearly always followed by one other (inside start tags, between elements),
// its case tests for that rule and jumps straight to its case: each such
// test is a branch of its own that the processor predicts well, where the
// one table jump of the switch mispredicts at every turn of markup dense
// with attributes.
// (The jump targets of Line are unused in the single steps.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-label"
template <bool Chain, bool Line = false>
Y_INLINE void DoScan(TyXMLParserFields& F, TyLineTally* T = nullptr) {
#define Y_STEP_THEN(Label, Rule) Y_STEP_ANY(Label, Rule, Label, Rule, Label, Rule)
#define Y_STEP_EITHER(Label1, Rule1, Label2, Rule2) Y_STEP_ANY(Label1, Rule1, Label2, Rule2, Label2, Rule2)
#define Y_STEP_ANY(Label1, Rule1, Label2, Rule2, Label3, Rule3) \
  if constexpr (Line) {                                         \
    F._Text1 = P;                                               \
    if (EndLineStep(F, *T)) return;                             \
    T->BeforeG = F._StackG1;                                    \
    T->BeforeS = F._StackS1;                                    \
    StartStep(F);                                               \
    P = F._Text1;                                               \
    Rule_ = RuleOfState(F);                                     \
    if (Rule_ == (Rule1)) goto Label1;                          \
    if (Rule_ == (Rule2)) goto Label2;                          \
    if (Rule_ == (Rule3)) goto Label3;                          \
    goto Dispatch;                                              \
  }
  if constexpr (Line) {
    T->BeforeG = F._StackG1;
    T->BeforeS = F._StackS1;
  }
  StartStep(F);
  const Char* P = F._Text1;
  unsigned Rule_ = RuleOfState(F);
Dispatch:
  // One case per state, even where two states share their steps: each case
  // keeps a dispatch of its own, which the benchmark shows to be about a
  // tenth faster than cases that share their code.
  switch (Rule_) {
    // clang-format off
    case RuleId(0, S::EQUALS):
    AtEquals:
      P = ScanSymbol<S::EQUALS, Chain>(F, P);
      Y_STEP_THEN(AtValue, RuleId(G::ELEMENT_OPEN, S::ATTRIBUTE_VALUE))
      break;
    case RuleId(0, S::BRACKET_N_OPEN): P = ScanSymbol<S::BRACKET_N_OPEN, Chain>(F, P); break;
    case RuleId(0, S::BRACKET_N_CLOSE): P = ScanSymbol<S::BRACKET_N_CLOSE, Chain>(F, P); break;
    case RuleId(0, S::BRACKET_N): P = ScanSymbol<S::BRACKET_N, Chain>(F, P); break;
    case RuleId(0, S::BRACKET_R_OPEN): P = ScanSymbol<S::BRACKET_R_OPEN, Chain>(F, P); break;
    case RuleId(0, S::BRACKET_R_CLOSE): P = ScanSymbol<S::BRACKET_R_CLOSE, Chain>(F, P); break;
    case RuleId(0, S::BRACKET_R): P = ScanSymbol<S::BRACKET_R, Chain>(F, P); break;
    case RuleId(0, S::STRING1_N_OPEN): P = ScanSymbol<S::STRING1_N_OPEN, Chain>(F, P); break;
    case RuleId(0, S::STRING1_N_CLOSE): P = ScanSymbol<S::STRING1_N_CLOSE, Chain>(F, P); break;
    case RuleId(0, S::STRING1_N): P = ScanSymbol<S::STRING1_N, Chain>(F, P); break;
    case RuleId(0, S::STRING2_N_OPEN): P = ScanSymbol<S::STRING2_N_OPEN, Chain>(F, P); break;
    case RuleId(0, S::STRING2_N_CLOSE): P = ScanSymbol<S::STRING2_N_CLOSE, Chain>(F, P); break;
    case RuleId(0, S::STRING2_N): P = ScanSymbol<S::STRING2_N, Chain>(F, P); break;
    case RuleId(0, S::STRING1_V_OPEN): P = ScanSymbol<S::STRING1_V_OPEN, Chain>(F, P); break;
    case RuleId(0, S::STRING1_V_CLOSE):
    AtValue1Close:
      P = ScanSymbol<S::STRING1_V_CLOSE, Chain>(F, P);
      Y_STEP_THEN(AtAttributeName, RuleId(G::ELEMENT_OPEN, S::ATTRIBUTE_NAME))
      break;
    case RuleId(0, S::STRING1_V):
    AtValue1:
      P = ScanSymbol<S::STRING1_V, Chain>(F, P);
      Y_STEP_THEN(AtValue1Close, RuleId(0, S::STRING1_V_CLOSE))
      break;
    case RuleId(0, S::STRING2_V_OPEN): P = ScanSymbol<S::STRING2_V_OPEN, Chain>(F, P); break;
    case RuleId(0, S::STRING2_V_CLOSE):
    AtValue2Close:
      P = ScanSymbol<S::STRING2_V_CLOSE, Chain>(F, P);
      Y_STEP_THEN(AtAttributeName, RuleId(G::ELEMENT_OPEN, S::ATTRIBUTE_NAME))
      break;
    case RuleId(0, S::STRING2_V):
    AtValue2:
      P = ScanSymbol<S::STRING2_V, Chain>(F, P);
      Y_STEP_THEN(AtValue2Close, RuleId(0, S::STRING2_V_CLOSE))
      break;
    case RuleId(0, S::WHITESPACE):
    AtWhitespace:
      P = ScanSymbol<S::WHITESPACE, Chain>(F, P);
      Y_STEP_THEN(AtAttributeName, RuleId(G::ELEMENT_OPEN, S::ATTRIBUTE_NAME))
      break;
    case RuleId(0, M::BRACKET_N_CLOSE): P = ScanSymbol<M::BRACKET_N_CLOSE, Chain>(F, P); break;
    case RuleId(0, M::BRACKET_R_CLOSE): P = ScanSymbol<M::BRACKET_R_CLOSE, Chain>(F, P); break;
    case RuleId(0, M::STRING1_N_CLOSE): P = ScanSymbol<M::STRING1_N_CLOSE, Chain>(F, P); break;
    case RuleId(0, M::STRING2_N_CLOSE): P = ScanSymbol<M::STRING2_N_CLOSE, Chain>(F, P); break;
    case RuleId(0, M::STRING1_V_OPEN): P = ScanSymbol<M::STRING1_V_OPEN, Chain>(F, P); break;
    case RuleId(0, M::STRING1_V_CLOSE): P = ScanSymbol<M::STRING1_V_CLOSE, Chain>(F, P); break;
    case RuleId(0, M::STRING1_V): P = ScanSymbol<M::STRING1_V, Chain>(F, P); break;
    case RuleId(0, M::STRING2_V_OPEN): P = ScanSymbol<M::STRING2_V_OPEN, Chain>(F, P); break;
    case RuleId(0, M::STRING2_V_CLOSE): P = ScanSymbol<M::STRING2_V_CLOSE, Chain>(F, P); break;
    case RuleId(0, M::STRING2_V): P = ScanSymbol<M::STRING2_V, Chain>(F, P); break;
    case RuleId(G::NEUTRAL, S::BODY):
    AtNeutral:
      P = ScanNeutral<Chain>(F, P);
      Y_STEP_ANY(AtStartTagName, RuleId(G::ELEMENT_OPEN, S::TAG), AtTextEnd, RuleId(G::TEXT, M::CLOSE), AtEndTagName,
                 RuleId(G::ELEMENT_CLOSE, S::TAG))
      break;
    case RuleId(G::STRUCTURE, S::NONE): P = ScanStructure<Chain>(F, P); break;
    case RuleId(G::TEXT, S::OPEN): P = ScanTextOpen<Chain>(F, P); break;
    case RuleId(G::TEXT, S::BODY): P = ScanTextBody(F, P); break;
    case RuleId(G::REF_ENTITY, S::BODY): P = ScanReferenceBody(F, P); break;
    case RuleId(G::ELEMENT_OPEN, S::TAG):
    AtStartTagName:
      P = ScanStartTagName(F, P);
      Y_STEP_EITHER(AtWhitespace, RuleId(0, S::WHITESPACE), AtStartTagClose, RuleId(G::ELEMENT_OPEN, S::CLOSE))
      break;
    case RuleId(G::ELEMENT_OPEN, S::ATTRIBUTE_NAME):
    AtAttributeName:
      P = ScanAttributeName<Chain>(F, P);
      Y_STEP_EITHER(AtEquals, RuleId(0, S::EQUALS), AtNeutral, RuleId(G::NEUTRAL, S::BODY))
      break;
    case RuleId(G::ELEMENT_OPEN, S::ATTRIBUTE_VALUE):
    AtValue:
      P = ScanValueStart<true, Chain>(F, P);
      Y_STEP_EITHER(AtValue2, RuleId(0, S::STRING2_V), AtValue1, RuleId(0, S::STRING1_V))
      break;
    case RuleId(G::ELEMENT_CLOSE, S::OPEN_SLASH): P = ScanEndTagOpen(F, P); break;
    case RuleId(G::ELEMENT_CLOSE, S::CLOSE_SLASH): Go(F, M::CLOSE); break;  // the "/>" is not consumed
    case RuleId(G::ELEMENT_CLOSE, S::TAG):
    AtEndTagName:
      P = ScanEndTagName(F, P);
      Y_STEP_THEN(AtEndTagClose, RuleId(G::ELEMENT_CLOSE, S::CLOSE))
      break;
    case RuleId(G::COMMENT, S::BODY): P = ScanUntilClose<u'-'>(F, P); break;
    case RuleId(G::CDATA, S::BODY): P = ScanUntilClose<u']'>(F, P); break;
    case RuleId(G::PI, S::BODY): P = ScanInstructionBody(F, P); break;
    case RuleId(G::PI, S::TAG): P = ScanInstructionTarget(F, P); break;
    case RuleId(G::XML, S::TAG): P = Enter(F, P, 3, S::ATTRIBUTE_NAME); break;
    case RuleId(G::XMLModel, S::TAG): P = Enter(F, P, 9, S::ATTRIBUTE_NAME); break;
    case RuleId(G::XMLStylesheet, S::TAG): P = Enter(F, P, 14, S::ATTRIBUTE_NAME); break;
    case RuleId(G::XML, S::ATTRIBUTE_NAME): P = ScanPseudoAttributes(F, P); break;
    case RuleId(G::XMLModel, S::ATTRIBUTE_NAME): P = ScanPseudoAttributes(F, P); break;
    case RuleId(G::XMLStylesheet, S::ATTRIBUTE_NAME): P = ScanPseudoAttributes(F, P); break;
    case RuleId(G::XML, S::ATTRIBUTE_VALUE): P = ScanValueStart<false, false>(F, P); break;
    case RuleId(G::XMLModel, S::ATTRIBUTE_VALUE): P = ScanValueStart<false, false>(F, P); break;
    case RuleId(G::XMLStylesheet, S::ATTRIBUTE_VALUE): P = ScanValueStart<false, false>(F, P); break;
    case RuleId(G::DOCTYPE, S::OPEN): P = ScanDocTypeOpen(F, P); break;
    case RuleId(G::DOCTYPE, S::ATTRIBUTE_NAME): P = ScanDocTypeBody(F, P); break;
    case RuleId(G::DT_DECL, S::OPEN): P = Enter(F, P, 1, S::BODY); break;
    case RuleId(G::DT_DECL, S::BODY): P = ScanSubsetBody(F, P); break;
    case RuleId(G::DT_DECL_ATTLIST, S::OPEN): P = Enter(F, P, 9, S::ATTRIBUTE_NAME); break;
    case RuleId(G::DT_DECL_ELEMENT, S::OPEN): P = Enter(F, P, 9, S::ATTRIBUTE_NAME); break;
    case RuleId(G::DT_DECL_ENTITY, S::OPEN): P = Enter(F, P, 8, S::ATTRIBUTE_NAME); break;
    case RuleId(G::DT_DECL_NOTATION, S::OPEN): P = Enter(F, P, 10, S::ATTRIBUTE_NAME); break;
    case RuleId(G::DT_DECL_ATTLIST, S::ATTRIBUTE_NAME): P = ScanDeclarationBody<G::DT_DECL_ATTLIST>(F, P); break;
    case RuleId(G::DT_DECL_ELEMENT, S::ATTRIBUTE_NAME): P = ScanDeclarationBody<G::DT_DECL_ELEMENT>(F, P); break;
    case RuleId(G::DT_DECL_ENTITY, S::ATTRIBUTE_NAME): P = ScanDeclarationBody<G::DT_DECL_ENTITY>(F, P); break;
    case RuleId(G::DT_DECL_NOTATION, S::ATTRIBUTE_NAME): P = ScanDeclarationBody<G::DT_DECL_NOTATION>(F, P); break;
    case RuleId(G::DT_DECL_COMMENT, S::OPEN): P = Enter(F, P, 4, S::BODY); break;
    case RuleId(G::DT_DECL_COMMENT, S::BODY): P = ScanUntilClose<u'-'>(F, P); break;
    case RuleId(G::DT_DECL_CONDITIONAL, S::OPEN): P = Enter(F, P, 3, S::TAG); break;
    case RuleId(G::DT_DECL_CONDITIONAL, S::TAG): P = ScanConditionalKeyword(F, P); break;
    case RuleId(G::DT_DECL_CONDITIONAL, S::BODY): P = ScanConditionalBody(F, P); break;

    // Openings of constructs that count as levels.
    case RuleId(G::REF_ENTITY, S::OPEN): P = OpenLevel(F, P, 1, S::BODY); break;
    case RuleId(G::ELEMENT_OPEN, S::OPEN): P = OpenLevel(F, P, 1, S::TAG); break;
    case RuleId(G::COMMENT, S::OPEN): P = OpenLevel(F, P, 4, S::BODY); break;
    case RuleId(G::CDATA, S::OPEN): P = OpenLevel(F, P, 9, S::BODY); break;
    case RuleId(G::PI, S::OPEN): P = OpenLevel(F, P, 2, S::TAG); break;
    case RuleId(G::XML, S::OPEN): P = OpenLevel(F, P, 2, S::TAG); break;
    case RuleId(G::XMLModel, S::OPEN): P = OpenLevel(F, P, 2, S::TAG); break;
    case RuleId(G::XMLStylesheet, S::OPEN): P = OpenLevel(F, P, 2, S::TAG); break;

    // Their closing delimiters: the level's end is marked, applied later.
    case RuleId(G::REF_ENTITY, S::CLOSE): P = CloseLevel(F, P, 1); break;
    case RuleId(G::ELEMENT_CLOSE, S::CLOSE):
    AtEndTagClose:
      P = CloseLevel(F, P, 1);
      Y_STEP_THEN(AtNeutral, RuleId(G::NEUTRAL, S::BODY))
      break;
    case RuleId(G::ELEMENT_OPEN, S::CLOSE_SLASH): P = CloseLevel(F, P, 2); break;
    case RuleId(G::PI, S::CLOSE): P = CloseLevel(F, P, 2); break;
    case RuleId(G::XML, S::CLOSE): P = CloseLevel(F, P, 2); break;
    case RuleId(G::XMLModel, S::CLOSE): P = CloseLevel(F, P, 2); break;
    case RuleId(G::XMLStylesheet, S::CLOSE): P = CloseLevel(F, P, 2); break;
    case RuleId(G::COMMENT, S::CLOSE): P = CloseLevel(F, P, 3); break;
    case RuleId(G::CDATA, S::CLOSE): P = CloseLevel(F, P, 3); break;
    // A missing closing delimiter: the same at length 0.
    case RuleId(G::TEXT, M::CLOSE):
    AtTextEnd:
      P = CloseLevel(F, P, 0);
      Y_STEP_THEN(AtNeutral, RuleId(G::NEUTRAL, S::BODY))
      break;
    case RuleId(G::REF_ENTITY, M::CLOSE): P = CloseLevel(F, P, 0); break;
    case RuleId(G::ELEMENT_CLOSE, M::CLOSE): P = CloseLevel(F, P, 0); break;
    case RuleId(G::COMMENT, M::CLOSE): P = CloseLevel(F, P, 0); break;
    case RuleId(G::CDATA, M::CLOSE): P = CloseLevel(F, P, 0); break;
    case RuleId(G::PI, M::CLOSE): P = CloseLevel(F, P, 0); break;
    case RuleId(G::XML, M::CLOSE): P = CloseLevel(F, P, 0); break;
    case RuleId(G::XMLModel, M::CLOSE): P = CloseLevel(F, P, 0); break;
    case RuleId(G::XMLStylesheet, M::CLOSE): P = CloseLevel(F, P, 0); break;

    // Closes that end no level: a start tag's ">" (its element stays open
    // until the end tag), a document type declaration and the subset.
    case RuleId(G::ELEMENT_OPEN, S::CLOSE):
    AtStartTagClose:
      P = Leave(F, P, 1);
      Y_STEP_THEN(AtNeutral, RuleId(G::NEUTRAL, S::BODY))
      break;
    case RuleId(G::DOCTYPE, S::CLOSE): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL, S::CLOSE): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_ATTLIST, S::CLOSE): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_ELEMENT, S::CLOSE): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_ENTITY, S::CLOSE): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_NOTATION, S::CLOSE): P = Leave(F, P, 1); break;
    case RuleId(G::DT_DECL_COMMENT, S::CLOSE): P = Leave(F, P, 3); break;
    case RuleId(G::DT_DECL_CONDITIONAL, S::CLOSE): P = Leave(F, P, 3); break;
    case RuleId(G::ELEMENT_OPEN, M::CLOSE): Pop(F); break;
    case RuleId(G::DOCTYPE, M::CLOSE): Pop(F); break;
    case RuleId(G::DT_DECL, M::CLOSE): Pop(F); break;
    case RuleId(G::DT_DECL_ATTLIST, M::CLOSE): Pop(F); break;
    case RuleId(G::DT_DECL_ELEMENT, M::CLOSE): Pop(F); break;
    case RuleId(G::DT_DECL_ENTITY, M::CLOSE): Pop(F); break;
    case RuleId(G::DT_DECL_NOTATION, M::CLOSE): Pop(F); break;
    case RuleId(G::DT_DECL_COMMENT, M::CLOSE): Pop(F); break;
    case RuleId(G::DT_DECL_CONDITIONAL, M::CLOSE): Pop(F); break;
    // clang-format on
    case RuleNothing:
      break;
    default:
      // A symbol without a rule in a group that has rules.
      ShouldNeverHappen();
  }
  F._Text1 = P;
  if constexpr (Line) {
    if (EndLineStep(F, *T)) return;
    T->BeforeG = F._StackG1;
    T->BeforeS = F._StackS1;
    StartStep(F);
    P = F._Text1;
    Rule_ = RuleOfState(F);
    goto Dispatch;
  }
#undef Y_STEP_THEN
#undef Y_STEP_EITHER
#undef Y_STEP_ANY
}
#pragma GCC diagnostic pop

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
    F._TextMissing1 = (F._StackS0 & S::MISSING) != 0;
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
    const unsigned CellG = RestG & XMLParserCell, CellS = RestS & XMLParserCell;
    if (CellG == 0 || CellS == 0) return false;
    if (!((RuleSymbols[CellG & XMLParserGroupCode] >> CellS) & 1)) return false;
  }
  if (Levels == 0) return false;
  // Counted nested groups lie between a full stack and its nested-group top;
  // counted conditional sections inside a conditional section's body.
  if (DeepGroups(StackG, StackS) != 0) {
    const unsigned Top = StackS & XMLParserCell;
    if ((StackG & XMLParserGroupCode) == G::DT_DECL_CONDITIONAL && Top == S::BODY) return true;
    if (Levels != 10 ||
        !(Top == S::BRACKET_R_OPEN || Top == S::BRACKET_R_CLOSE || Top == S::BRACKET_R || Top == M::BRACKET_R_CLOSE))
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
  TyLineTally T;
  DoScan<true, true>(F, &T);
  const Int64 Max = T.Max, Min = T.Min;
  const Int64 Neg = F._DeltaUp ? F._Delta - 1 : F._Delta;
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
  if (Group < 0) Go(_F, static_cast<unsigned>(Symbol) & XMLParserCell);
  else GoIn(_F, static_cast<unsigned>(Symbol) & XMLParserCell, static_cast<unsigned>(Group) & XMLParserCell);
}
void TxXMLParser::GoToStateForgetExtra(Integer Symbol) {
  GoForgetExtra(_F, static_cast<unsigned>(Symbol) & XMLParserCell);
}
void TxXMLParser::PushState(Integer Symbol, Integer Group) {
  Push(_F, static_cast<unsigned>(Symbol) & XMLParserCell, Group < 0 ? -1 : Group & XMLParserCell);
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
