// The XML line scanner against a plain reference scanner, token for token.
//
// The reference follows the same rules written as plainly as possible: one
// character at a time, a switch on the group and then on the symbol, no
// block search, no rule table and no steps run on inside one another. It
// keeps its state in the two documented state words. Random documents made
// of markup fragments, split into lines at random, must give the same tokens
// (text, states, deltas, missing flags) and the same results of a whole-line
// scan.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "System/Quill_y.h"
#include "XML/XMLParser_xT.h"

namespace {

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

constexpr NativeUInt Cells = (NativeUInt(1) << 60) - 1;
constexpr Integer Missing(Integer Symbol) { return Symbol + S::MISSING; }

class TyPlainScanner {
 public:
  struct TyToken {
    Integer Offset = 0, Count = 0;
    NativeUInt G0 = 0, S0 = 0, G1 = 0, S1 = 0;
    Int64 DeltaPos = 0, DeltaNeg = 0;
    bool Missing = false, Up = false, Down = false;
    bool operator==(const TyToken&) const = default;
  };

  void First(const String& Line, bool Eof, NativeUInt G, NativeUInt S) {
    _L = Line;
    _L.push_back(0);
    _Eof = Eof;
    _Start = _End = 0;
    _G0 = _G1 = G;
    _S0 = _S1 = S;
    _Delta = 0;
    _Up = _UpWaiting = _Down = _DownWaiting = false;
    _Missing = false;
    Next();
  }

  void Next() {
    for (int Guard = 0; Guard < 100000; ++Guard) {
      Step();
      _Missing = (_S0 & S::MISSING) != 0;
      if (_Start < _End || _Missing || Done()) return;
    }
    ADD_FAILURE() << "the reference scanner made no progress";
  }

  bool Done() const {
    return ((_G1 & 31) == 0 && (_S1 & 63) == 0) ||
           (_L[_Start] == 0 && (_S0 & S::MISSING) == 0 && (_S1 & S::MISSING) == 0);
  }

  TyToken Token() const {
    return {Integer(_Start) + 1,
            Integer(_End - _Start),
            _G0,
            _S0,
            _G1,
            _S1,
            _Delta,
            _Up ? _Delta - 1 : _Delta,
            _Missing,
            _Up,
            _Down};
  }
  NativeUInt G1() const { return _G1; }
  NativeUInt S1() const { return _S1; }

 private:
  Char At(size_t K) const { return K < _L.size() ? _L[K] : 0; }
  Char Here() const { return At(_P); }
  static bool Blank(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }
  bool Sees(const char16_t* Word) const {
    for (size_t K = 0; Word[K]; ++K)
      if (At(_P + K) != Word[K]) return false;
    return true;
  }
  void Advance(int N) {
    for (; N > 0 && Here() != 0; --N) ++_P;
  }

  Integer Group() const { return Integer(_G1 & 31); }
  Integer Symbol() const { return Integer(_S1 & 63); }
  void Go(Integer Symbol) { _S1 = (_S1 & ~NativeUInt(63)) | NativeUInt(Symbol); }
  void GoIn(Integer Symbol, Integer Group) {
    Go(Symbol);
    _G1 = (_G1 & ~NativeUInt(63)) | NativeUInt(Group);
  }
  void Raise() {
    if (!(_G1 & 32)) {
      _G1 |= 32;
      _G0 |= 32;
    }
  }
  unsigned Counted() const { return unsigned(_S1 >> 60) | (unsigned(_G1 >> 60) << 4); }
  void SetCounted(unsigned N) {
    _S1 = (_S1 & Cells) | (NativeUInt(N & 15) << 60);
    _G1 = (_G1 & Cells) | (NativeUInt(N >> 4) << 60);
  }
  bool Full() const { return ((_S1 | _G1) >> 54) & 63; }
  void Push(Integer Symbol, Integer Group = -1) {
    const Integer NewGroup = Group < 0 ? this->Group() : Group;
    if (Full()) {
      // Only a nested group inside a nested group is counted.
      ASSERT_TRUE(Symbol == S::BRACKET_R_OPEN && this->Symbol() == S::BRACKET_R && Counted() < 255);
      SetCounted(Counted() + 1);
      GoIn(Symbol, NewGroup);
      return;
    }
    _S1 = ((_S1 << 6) & Cells) | NativeUInt(Symbol);
    _G1 = ((_G1 << 6) & Cells) | NativeUInt(NewGroup);
  }
  void Pop() {
    if (const unsigned N = Counted()) {
      SetCounted(N - 1);
      GoIn(S::BRACKET_R, Group());
      return;
    }
    _S1 = (_S1 & Cells) >> 6;
    _G1 = (_G1 & Cells) >> 6;
  }

  // Nesting: an opening counts at once unless a closing waits, which it
  // cancels; a closing waits for the next token that settles it.
  void Opening() {
    _Up = true;
    _Down = _DownWaiting;
    _DownWaiting = false;
    if (!_Down) ++_Delta;
  }
  void Settling() {
    _Down = _DownWaiting;
    _DownWaiting = false;
    if (_Down) --_Delta;
  }
  void Texting() {
    _Up = _UpWaiting;
    _Down = _DownWaiting;
    _UpWaiting = _DownWaiting = false;
    if (_Up) ++_Delta;
    if (_Down) --_Delta;
  }
  void Open(int Length, Integer Next) {
    Opening();
    Go(Next);
    Advance(Length);
  }
  void Close(int Length) {
    _DownWaiting = true;
    Pop();
    Advance(Length);
  }
  void Enter(int Length, Integer Next) {
    Go(Next);
    Advance(Length);
  }
  void Leave(int Length) {
    Pop();
    Advance(Length);
  }
  void MissingAtEnd() {
    if (_Eof) Go(Missing(S::CLOSE));
  }
  int Predefined() const {
    for (const char16_t* Word : {u"&amp;", u"&apos;", u"&gt;", u"&lt;", u"&quot;"})
      if (Sees(Word)) return int(std::char_traits<char16_t>::length(Word));
    return 0;
  }
  bool TargetIs(const char16_t* Word) const {
    if (!Sees(Word)) return false;
    const Char C = At(_P + std::char_traits<char16_t>::length(Word));
    return C == 0 || Blank(C) || C == u'?';
  }

  void Step() {
    _Start = _End;
    _G0 = _G1;
    _S0 = _S1;
    _Up = _Down = false;
    _P = _End;
    const Integer Sym = Symbol();
    if ((Sym >= S::EQUALS && Sym <= S::WHITESPACE) || Sym >= 32) {
      Symbols(Sym);
    } else {
      switch (Group()) {
        case G::NEUTRAL:
          Neutral();
          break;
        case G::STRUCTURE:
          Structure();
          break;
        case G::TEXT:
          Text(Sym);
          break;
        case G::REF_ENTITY:
          Reference(Sym);
          break;
        case G::ELEMENT_OPEN:
          StartTag(Sym);
          break;
        case G::ELEMENT_CLOSE:
          EndTag(Sym);
          break;
        case G::COMMENT:
          Delimited(Sym, 4, u"-->", true);
          break;
        case G::CDATA:
          Delimited(Sym, 9, u"]]>", true);
          break;
        case G::DT_DECL_COMMENT:
          Delimited(Sym, 4, u"-->", false);
          break;
        case G::DT_DECL_CONDITIONAL:
          Conditional(Sym);
          break;
        case G::PI:
          Instruction(Sym);
          break;
        case G::XML:
          Declaration(Sym, 3);
          break;
        case G::XMLModel:
          Declaration(Sym, 9);
          break;
        case G::XMLStylesheet:
          Declaration(Sym, 14);
          break;
        case G::DOCTYPE:
          DocType(Sym);
          break;
        case G::DT_DECL:
          Subset(Sym);
          break;
        case G::DT_DECL_ATTLIST:
          MarkupDeclaration(Sym, 9, true, true, false);
          break;
        case G::DT_DECL_ELEMENT:
          MarkupDeclaration(Sym, 9, true, false, false);
          break;
        case G::DT_DECL_ENTITY:
          MarkupDeclaration(Sym, 8, false, true, true);
          break;
        case G::DT_DECL_NOTATION:
          MarkupDeclaration(Sym, 10, false, true, false);
          break;
        default:
          break;  // NONE, DOCUMENT: nothing to do
      }
    }
    _End = _P;
  }

  void Symbols(Integer Sym) {
    switch (Sym) {
      case S::EQUALS:
      case S::STRING1_N_CLOSE:
      case S::STRING2_N_CLOSE:
      case S::STRING1_V_CLOSE:
      case S::STRING2_V_CLOSE:
      case S::WHITESPACE:
      case S::BRACKET_R_CLOSE:
        Advance(1);
        Pop();
        return;
      case S::BRACKET_N_OPEN:
        Advance(1);
        Go(S::BRACKET_N);
        return;
      case S::BRACKET_R_OPEN:
        Advance(1);
        Go(S::BRACKET_R);
        return;
      case S::BRACKET_N_CLOSE:
        Advance(1);
        if (Here() == u'*' || Here() == u'+' || Here() == u'?') ++_P;
        Pop();
        return;
      case S::BRACKET_N:
      case S::BRACKET_R:
        for (;; ++_P) {
          const Char C = Here();
          // The close of either group is the symbol before it.
          if (C == u')') return Go(Sym - 1);
          if (C == u'<' || C == u'>') return Go(Missing(Sym - 1));
          if (C == u'(') {
            if (Sym == S::BRACKET_R && Full() && Counted() >= 255) continue;  // too deep: text of the group
            return Push(S::BRACKET_R_OPEN);
          }
          if (C == 0) {
            if (_Eof) Go(Missing(Sym - 1));
            return;
          }
        }
      case S::STRING1_N_OPEN:
      case S::STRING2_N_OPEN:
      case S::STRING1_V_OPEN:
      case S::STRING2_V_OPEN:
        Advance(1);
        Go(Sym + 2);
        return;
      case S::STRING1_N:
      case S::STRING2_N:
      case S::STRING1_V:
      case S::STRING2_V: {
        const Char Quote = (Sym == S::STRING1_N || Sym == S::STRING1_V) ? u'\'' : u'"';
        while (Here() != Quote && Here() != 0) ++_P;
        if (Here() == Quote) Go(Sym - 1);
        else if (_Eof) Go(Missing(Sym - 1));
        return;
      }
      case Missing(S::BRACKET_N_CLOSE):
      case Missing(S::BRACKET_R_CLOSE):
      case Missing(S::STRING1_N_CLOSE):
      case Missing(S::STRING2_N_CLOSE):
      case Missing(S::STRING1_V_CLOSE):
      case Missing(S::STRING2_V_CLOSE):
        return Pop();
      case Missing(S::STRING1_V_OPEN):
        return Go(Missing(S::STRING1_V));
      case Missing(S::STRING1_V):
        return Go(Missing(S::STRING1_V_CLOSE));
      case Missing(S::STRING2_V_OPEN):
        return Go(Missing(S::STRING2_V));
      case Missing(S::STRING2_V):
        return Go(Missing(S::STRING2_V_CLOSE));
      default:
        // Other missing forms belong to their group.
        switch (Group()) {
          case G::TEXT:
          case G::REF_ENTITY:
          case G::ELEMENT_CLOSE:
          case G::COMMENT:
          case G::CDATA:
          case G::PI:
          case G::XML:
          case G::XMLModel:
          case G::XMLStylesheet:
            return Close(0);
          case G::NONE:
          case G::DOCUMENT:
            return;
          default:
            return Pop();
        }
    }
  }

  void Neutral() {
    const Char C = Here();
    if (C == 0) Settling();
    else if (C == u'<') Push(S::OPEN, G::STRUCTURE);
    else if (C != u'&' || Predefined()) Push(S::OPEN, G::TEXT);
    else Push(S::OPEN, G::REF_ENTITY);
  }

  void Structure() {
    if (Sees(u"</")) return GoIn(S::OPEN_SLASH, G::ELEMENT_CLOSE);
    if (Sees(u"<![CDATA[")) return GoIn(S::OPEN, G::CDATA);
    if (Sees(u"<!--")) return GoIn(S::OPEN, G::COMMENT);
    if (Sees(u"<!DOCTYPE") || Sees(u"<!doctype")) return GoIn(S::OPEN, G::DOCTYPE);
    if (Sees(u"<?")) {
      if (TargetIs(u"<?xml")) return GoIn(S::OPEN, G::XML);
      if (TargetIs(u"<?xml-model")) return GoIn(S::OPEN, G::XMLModel);
      if (TargetIs(u"<?xml-stylesheet")) return GoIn(S::OPEN, G::XMLStylesheet);
      return GoIn(S::OPEN, G::PI);
    }
    GoIn(S::OPEN, G::ELEMENT_OPEN);
  }

  void Text(Integer Sym) {
    if (Sym == S::OPEN) {
      _UpWaiting = true;
      return Go(S::BODY);
    }
    if (Sym != S::BODY) return;
    Texting();
    for (;;) {
      const Char C = Here();
      if (C == u'<') return Go(Missing(S::CLOSE));
      if (C == u'&') {
        const int N = Predefined();
        if (!N) return Go(Missing(S::CLOSE));
        Raise();
        _P += size_t(N);
        continue;
      }
      if (C == 0) return MissingAtEnd();
      if (!Blank(C)) Raise();
      ++_P;
    }
  }

  void Reference(Integer Sym) {
    if (Sym == S::OPEN) return Open(1, S::BODY);
    if (Sym == S::CLOSE) return Close(1);
    if (Sym != S::BODY) return;
    for (;; ++_P) {
      const Char C = Here();
      if (C == u';') return Go(S::CLOSE);
      if (C == u'<' || C == u'&' || C == 0 || Blank(C)) return Go(Missing(S::CLOSE));
    }
  }

  // ">" closes, "<" leaves the close missing, "/>" (when Slash) closes empty.
  bool TagEnds(bool Slash) {
    const Char C = Here();
    if (C == u'>') Go(S::CLOSE);
    else if (C == u'<') Go(Missing(S::CLOSE));
    else if (Slash && Sees(u"/>")) Go(S::CLOSE_SLASH);
    else return false;
    return true;
  }

  // After "=": a quote opens the value; anything else reports it missing.
  void ValueStart(bool InTag) {
    const Char C = Here();
    if (C == 0) {
      if (_Eof) {
        Go(Missing(S::CLOSE));
        Push(Missing(S::STRING1_V_OPEN));
      }
    } else if (InTag ? C == u'>' : Sees(u"?>")) {
      Go(S::CLOSE);
      Push(Missing(S::STRING1_V_OPEN));
    } else if (C == u'<') {
      Go(Missing(S::CLOSE));
      Push(Missing(S::STRING1_V_OPEN));
    } else if (InTag && Sees(u"/>")) {
      Go(S::CLOSE_SLASH);
      Push(Missing(S::STRING1_V_OPEN));
    } else if (C == u'\'' || C == u'"') {
      Go(S::ATTRIBUTE_NAME);
      Push(C == u'\'' ? S::STRING1_V_OPEN : S::STRING2_V_OPEN);
    } else if (Blank(C)) {
      Push(S::WHITESPACE);
    } else {
      Go(S::ATTRIBUTE_NAME);
      Push(Missing(S::STRING1_V_OPEN));
    }
  }

  void StartTag(Integer Sym) {
    switch (Sym) {
      case S::OPEN:
        return Open(1, S::TAG);
      case S::CLOSE:
        return Leave(1);
      case S::CLOSE_SLASH:
        return Close(2);
      case S::ATTRIBUTE_VALUE:
        return ValueStart(true);
      case S::TAG:
        for (;; ++_P) {
          if (TagEnds(true)) return;
          const Char C = Here();
          if (Blank(C)) {
            Go(S::ATTRIBUTE_NAME);
            _G1 &= ~NativeUInt(32);
            return Push(S::WHITESPACE);
          }
          if (C == u':') Raise();
          if (C == 0) {
            if (_Eof) return Go(Missing(S::CLOSE));
            Go(S::ATTRIBUTE_NAME);
            _G1 &= ~NativeUInt(32);
            return;
          }
        }
      case S::ATTRIBUTE_NAME:
        for (;; ++_P) {
          if (TagEnds(true)) return;
          const Char C = Here();
          if (C == u'=') {
            _G1 &= ~NativeUInt(32);
            Go(S::ATTRIBUTE_VALUE);
            return Push(S::EQUALS);
          }
          if (Blank(C) || C == 0) {
            if (_P != _Start) Raise();
            if (C == 0) return MissingAtEnd();
            return Push(S::WHITESPACE);
          }
        }
      default:
        return;
    }
  }

  void EndTag(Integer Sym) {
    switch (Sym) {
      case S::OPEN_SLASH:
        Settling();
        Go(S::TAG);
        return Advance(2);
      case S::CLOSE:
        return Close(1);
      case S::CLOSE_SLASH:
        return Go(Missing(S::CLOSE));
      case S::TAG:
        for (;; ++_P) {
          if (TagEnds(true)) return;
          if (Here() == u':') Raise();
          if (Here() == 0) return MissingAtEnd();
        }
      default:
        return;
    }
  }

  // Comments and CDATA sections: an opening of OpenLength characters, a
  // body up to Close, the close; Level: counts as a level.
  void Delimited(Integer Sym, int OpenLength, const char16_t* CloseWord, bool Level) {
    switch (Sym) {
      case S::OPEN:
        return Level ? Open(OpenLength, S::BODY) : Enter(OpenLength, S::BODY);
      case S::CLOSE:
        return Level ? Close(3) : Leave(3);
      case S::BODY:
        for (;; ++_P) {
          if (Sees(CloseWord)) return Go(S::CLOSE);
          if (Here() == 0) return MissingAtEnd();
        }
      default:
        return;
    }
  }

  unsigned Levels() const {
    unsigned N = 0;
    for (NativeUInt W = _S1 & Cells; W; W >>= 6) ++N;
    return N;
  }
  // A conditional section: "<![", the keyword part up to and with "[" (IGNORE
  // raises the extra flag), then a body that holds declarations and nested
  // sections when included and room is left for a section and a declaration
  // (three levels) in it; otherwise nested sections are only counted.
  void Conditional(Integer Sym) {
    switch (Sym) {
      case S::OPEN:
        return Enter(3, S::TAG);
      case S::CLOSE:
        return Leave(3);
      case S::TAG:
        for (;; ++_P) {
          if (Here() == u'[') {
            Go(S::BODY);
            return Advance(1);
          }
          if (Sees(u"IGNORE") && (_P == 0 || Blank(At(_P - 1)) || At(_P - 1) == u'[') &&
              (Blank(At(_P + 6)) || At(_P + 6) == u'[' || At(_P + 6) == 0)) {
            Raise();
            _P += 5;
            continue;
          }
          if (Here() == u'<') return Go(S::BODY);
          if (Sees(u"]]>")) return Go(S::CLOSE);
          if (Here() == 0) return MissingAtEnd();
        }
      case S::BODY:
        for (;; ++_P) {
          const unsigned N = Counted();
          const bool Ignored = (_G1 & 32) || N > 0;
          if (Sees(u"]]>")) {
            if (N == 0) return Go(S::CLOSE);
            SetCounted(N - 1);
            _P += 2;
            continue;
          }
          if (!Ignored && Here() == u'&') return Push(S::OPEN, G::REF_ENTITY);
          if (Sees(u"<![")) {
            if (!Ignored && Levels() + 4 <= 10) return Push(S::OPEN, G::DT_DECL_CONDITIONAL);
            if (N < 255) SetCounted(N + 1);
            _P += 2;
            continue;
          }
          if (!Ignored) {
            const std::pair<const char16_t*, Integer> Declarations[] = {{u"<!ATTLIST", G::DT_DECL_ATTLIST},
                                                                        {u"<!--", G::DT_DECL_COMMENT},
                                                                        {u"<!ELEMENT", G::DT_DECL_ELEMENT},
                                                                        {u"<!ENTITY", G::DT_DECL_ENTITY},
                                                                        {u"<!NOTATION", G::DT_DECL_NOTATION}};
            for (const auto& [Word, Group] : Declarations)
              if (Sees(Word)) return Push(S::OPEN, Group);
          }
          if (Here() == 0) {
            if (_Eof) SetCounted(0);
            return MissingAtEnd();
          }
        }
      default:
        return;
    }
  }

  void Instruction(Integer Sym) {
    switch (Sym) {
      case S::OPEN:
        return Open(2, S::TAG);
      case S::CLOSE:
        return Close(2);
      case S::TAG:
        for (;; ++_P) {
          if (Sees(u"?>")) return Go(S::CLOSE);
          if (Blank(Here())) {
            Go(S::BODY);
            return Push(S::WHITESPACE);
          }
          if (Here() == 0) return Go(_Eof ? Missing(S::CLOSE) : S::BODY);
        }
      case S::BODY:
        for (;; ++_P) {
          if (Sees(u"?>")) return Go(S::CLOSE);
          if (Here() == 0) return MissingAtEnd();
        }
      default:
        return;
    }
  }

  // The XML declaration and the model and stylesheet instructions: pseudo
  // attributes after a target of TargetLength characters.
  void Declaration(Integer Sym, int TargetLength) {
    switch (Sym) {
      case S::OPEN:
        return Open(2, S::TAG);
      case S::CLOSE:
        return Close(2);
      case S::TAG:
        return Enter(TargetLength, S::ATTRIBUTE_NAME);
      case S::ATTRIBUTE_VALUE:
        return ValueStart(false);
      case S::ATTRIBUTE_NAME:
        for (;; ++_P) {
          const Char C = Here();
          if (Sees(u"?>")) return Go(S::CLOSE);
          if (C == u'<') return Go(Missing(S::CLOSE));
          if (C == u'=') {
            Go(S::ATTRIBUTE_VALUE);
            return Push(S::EQUALS);
          }
          if (Blank(C)) return Push(S::WHITESPACE);
          if (C == 0) return MissingAtEnd();
        }
      default:
        return;
    }
  }

  void DocType(Integer Sym) {
    switch (Sym) {
      case S::OPEN:
        Settling();
        return Enter(9, S::ATTRIBUTE_NAME);
      case S::CLOSE:
        return Leave(1);
      case S::ATTRIBUTE_NAME:
        for (;; ++_P) {
          const Char C = Here();
          if (C == u'[') return Push(S::OPEN, G::DT_DECL);
          if (C == u'>') return Go(S::CLOSE);
          if (C == u'<') return Go(Missing(S::CLOSE));
          if (C == u'\'') return Push(S::STRING1_N_OPEN);
          if (C == u'"') return Push(S::STRING2_N_OPEN);
          if (Blank(C)) return Push(S::WHITESPACE);
          if (C == u':') Raise();
          if (C == 0) return MissingAtEnd();
        }
      default:
        return;
    }
  }

  void Subset(Integer Sym) {
    switch (Sym) {
      case S::OPEN:
        return Enter(1, S::BODY);
      case S::CLOSE:
        return Leave(1);
      case S::BODY:
        for (;; ++_P) {
          if (Here() == u']') return Go(S::CLOSE);
          const std::pair<const char16_t*, Integer> Declarations[] = {
              {u"<!ATTLIST", G::DT_DECL_ATTLIST}, {u"<!--", G::DT_DECL_COMMENT},
              {u"<![", G::DT_DECL_CONDITIONAL},   {u"<!ELEMENT", G::DT_DECL_ELEMENT},
              {u"<!ENTITY", G::DT_DECL_ENTITY},   {u"<!NOTATION", G::DT_DECL_NOTATION}};
          for (const auto& [Word, Group] : Declarations)
            if (Sees(Word)) return Push(S::OPEN, Group);
          if (Here() == 0) return MissingAtEnd();
        }
      default:
        return;
    }
  }

  void MarkupDeclaration(Integer Sym, int KeywordLength, bool Groups, bool Literals, bool Percent) {
    switch (Sym) {
      case S::OPEN:
        return Enter(KeywordLength, S::ATTRIBUTE_NAME);
      case S::CLOSE:
        return Leave(1);
      case S::ATTRIBUTE_NAME:
        for (;; ++_P) {
          if (TagEnds(false)) return;
          const Char C = Here();
          if (Groups && C == u'(') return Push(S::BRACKET_N_OPEN);
          if (Literals && C == u'\'') return Push(S::STRING1_N_OPEN);
          if (Literals && C == u'"') return Push(S::STRING2_N_OPEN);
          if (Percent && C == u'%') Raise();
          if (Blank(C)) return Push(S::WHITESPACE);
          if (C == 0) return MissingAtEnd();
        }
      default:
        return;
    }
  }

  String _L;
  bool _Eof = false;
  size_t _Start = 0, _End = 0, _P = 0;
  NativeUInt _G0 = 0, _S0 = 0, _G1 = 0, _S1 = 0;
  Int64 _Delta = 0;
  bool _Up = false, _UpWaiting = false, _Down = false, _DownWaiting = false, _Missing = false;
};

std::string Describe(const TyPlainScanner::TyToken& T) {
  return "@" + std::to_string(T.Offset) + "+" + std::to_string(T.Count) + " " + std::to_string(T.G0) + "/" +
         std::to_string(T.S0) + " -> " + std::to_string(T.G1) + "/" + std::to_string(T.S1) + " delta " +
         std::to_string(T.DeltaPos) + "/" + std::to_string(T.DeltaNeg) + (T.Missing ? " missing" : "") +
         (T.Up ? " up" : "") + (T.Down ? " down" : "");
}

TyPlainScanner::TyToken TokenOf(IxXMLParser& P) {
  return {P.getOffset0(),  P.getCount(),    P.getStackG0(),       P.getStackS0(), P.getStackG1(),  P.getStackS1(),
          P.getDeltaPos(), P.getDeltaNeg(), P.getTextIsMissing(), P.getDeltaUp(), P.getDeltaDown()};
}

// Markup fragments that meet every rule, and text of some length so that
// the block searches run over block and page edges.
const char16_t* const Fragments[] = {
    u"<",
    u">",
    u"/>",
    u"</",
    u"<?",
    u"?>",
    u"?",
    u"<!--",
    u"-->",
    u"-",
    u"<![CDATA[",
    u"]]>",
    u"]",
    u"[",
    u"<!DOCTYPE",
    u"<!doctype",
    u"<!ELEMENT",
    u"<!ATTLIST",
    u"<!ENTITY",
    u"<!NOTATION",
    u"<![",
    u"<![IGNORE[",
    u"<![ INCLUDE [",
    u"IGNORE",
    u"%IGNOREd;",
    u"(",
    u")",
    u")*",
    u")?",
    u"|",
    u"&",
    u"&amp;",
    u"&lt;",
    u"&#233;",
    u";",
    u"\"",
    u"'",
    u"=",
    u" ",
    u"\t",
    u"a",
    u"b:c",
    u"%",
    u"<?xml",
    u"<?xml-model",
    u"<?xml-stylesheet",
    u"<?pi",
    u"<a",
    u"<a b=\"c\"",
    u"<a b='c'/>",
    u"</a>",
    u"\u00E9t\u00E9",
    u"\u6771\u4EAC",
    u"<x:y z=",
    u"lorem ipsum dolor sit amet consectetur",
};

TEST(XMLScannerOracle, AgreesTokenForTokenOnRandomDocuments) {
  std::mt19937 Random(20261213);
  Ref<TxXMLParser> Scanner = New<TxXMLParser>();
  Ref<TxXMLParser> Whole = New<TxXMLParser>();
  TyPlainScanner Plain;
  const std::pair<NativeUInt, NativeUInt> Starts[] = {{XMLParserStartStackG, XMLParserStartStackS},
                                                      {DTDParserStartStackG, DTDParserStartStackS}};
  Integer Tokens = 0;
  for (int Document = 0; Document < 1000; ++Document) {
    auto [SG, SS] = Starts[Document % 2];
    const int Lines = 1 + int(Random() % 12);
    for (int LineNo = 0; LineNo < Lines; ++LineNo) {
      String Line;
      for (unsigned K = Random() % 14; K > 0; --K) {
        Line += Fragments[Random() % std::size(Fragments)];
        if (Random() % 16 == 0) Line += String(Random() % 40, Random() % 2 ? u'x' : u' ');
      }
      const bool Last = LineNo + 1 == Lines;
      SCOPED_TRACE(testing::Message() << "document " << Document << ", line " << LineNo << ": "
                                      << CharToUTF8Lenient(Line));
      Scanner->First(Line.c_str(), Last, SG, SS);
      Plain.First(Line, Last, SG, SS);
      Int64 Max = 0, Min = 0;
      while (!Scanner->getIsDone()) {
        ASSERT_FALSE(Plain.Done()) << "the scanner goes on at " << Describe(TokenOf(*Scanner));
        ASSERT_EQ(Describe(Plain.Token()), Describe(TokenOf(*Scanner)));
        ++Tokens;
        Max = std::max(Max, Scanner->getDeltaPos());
        Min = std::min(Min, Scanner->getDeltaNeg());
        Scanner->Next();
        Plain.Next();
      }
      ASSERT_TRUE(Plain.Done()) << "the reference goes on at " << Describe(Plain.Token());
      // The whole-line scan gives the same results as the tokens.
      Integer Delta, DeltaMin, DeltaMax;
      NativeUInt G = SG, S = SS;
      Whole->ScanUntilEOL(Line.c_str(), Last, Delta, DeltaMin, DeltaMax, G, S);
      const Int64 Neg = Scanner->getDeltaNeg();
      EXPECT_EQ(Neg, Delta);
      EXPECT_EQ(std::max(Max, Scanner->getDeltaPos()), DeltaMax);
      EXPECT_EQ(std::min(Min, Neg), DeltaMin);
      ASSERT_EQ(Plain.G1(), G);
      ASSERT_EQ(Plain.S1(), S);
      SG = G;
      SS = S;
    }
  }
  EXPECT_GT(Tokens, 10000);
}

}  // namespace
