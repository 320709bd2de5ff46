#include "System/RegExprReplacer_y.h"

#include <algorithm>
#include <cstring>

#include "System/MemoryRoutines_y.h"

namespace {

constexpr Char RwBS = u'\\';
constexpr Int64 ReplacedContext = 128;  // replaced characters visible to the next search

int RwHexValue(Char C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return -1;
}

bool IsNameChar(Char C) {
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_';
}
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// The value of "\x.." at I and its length, or -1.
int CodePointAt(StringView S, size_t I, size_t& Length) {
  const size_t N = S.size();
  if (I + 2 < N && S[I + 2] == u'{') {
    size_t D = 0;
    int Value = 0;
    while (D < 5 && I + 3 + D < N && RwHexValue(S[I + 3 + D]) >= 0) Value = Value * 16 + RwHexValue(S[I + 3 + D++]);
    if (D < 1 || D > 4 || I + 3 + D >= N || S[I + 3 + D] != u'}') return -1;
    Length = D + 4;
    return Value;
  }
  if (I + 3 < N && RwHexValue(S[I + 2]) >= 0 && RwHexValue(S[I + 3]) >= 0) {
    Length = 4;
    return RwHexValue(S[I + 2]) * 16 + RwHexValue(S[I + 3]);
  }
  return -1;
}

}  // namespace

CodePointException::CodePointException(Integer Offset)
    : Exception(String(u"Unsupported code point.")), _Offset(Offset) {}

void CyCodePoints::UnescapeCodePoints(StringView Escaped, String& EscapedWithoutCodePoints,
                                      std::vector<Integer>& Offsets) {
  String& R = EscapedWithoutCodePoints;
  R.clear();
  Offsets.clear();
  const size_t N = Escaped.size();
  auto Put = [&](Char C, size_t From) {
    R.push_back(C);
    Offsets.push_back(static_cast<Integer>(From));
  };
  for (size_t I = 0; I < N; ++I) {
    const Char C = Escaped[I];
    if (C != RwBS || I + 1 >= N) {
      Put(C, I);
      continue;
    }
    if (Escaped[I + 1] != u'x') {
      Put(C, I);
      ++I;
      Put(Escaped[I], I);
      continue;
    }
    size_t Length = 0;
    const int Value = CodePointAt(Escaped, I, Length);
    if (Value < 0) throw CodePointException(static_cast<Integer>(I));
    if (Value == 0) return;  // U+0000 ends the replacement text
    const Char Letter = Value == 9 ? u't' : Value == 10 ? u'n' : Value == 13 ? u'r' : Value == 92 ? RwBS : 0;
    if (Letter) Put(RwBS, I);
    Put(Letter ? Letter : static_cast<Char>(Value), I);
    I += Length - 1;
  }
}

CyRegExprReplaceWithParts::CyRegExprReplaceWithParts(const Ref<IySearcher>& Searcher, StringView ReplaceWith,
                                                     StringView NL) {
  String U;
  std::vector<Integer> Offsets;
  try {
    CyCodePoints::UnescapeCodePoints(ReplaceWith, U, Offsets);
  } catch (const CodePointException& E) {
    throw ReplaceWithException(E.getOffset(), E.Message());
  }
  const Integer GroupCount = Searcher->GetSubStringCount();
  const size_t N = U.size();
  String Literal;
  auto Flush = [&] {
    if (!Literal.empty()) _Parts.push_back(TyPart{std::move(Literal), -1});
    Literal.clear();
  };
  auto Group = [&](Integer Index, size_t Start, StringView Token) {
    if (Index > GroupCount)
      throw ReplaceWithException(Offsets[Start], u"Subpattern does not exist: %s.", {String(Token)});
    Flush();
    _Parts.push_back(TyPart{String(), Index});
  };
  auto SyntaxError = [&](size_t Start) {
    throw ReplaceWithException(Offsets[Start], u"Syntax error: %s.", {String(ReplaceWith.substr(Offsets[Start]))});
  };
  auto Named = [&](size_t Start, size_t NameHead, Char Close, StringView Before, StringView After) -> size_t {
    size_t E = NameHead;
    while (E < N && IsNameChar(U[E])) ++E;
    if (E >= N || U[E] != Close) SyntaxError(Start);
    const String Name = U.substr(NameHead, E - NameHead);
    const Integer Index = Searcher->GetNamedSubStringIndex(Name);
    const String Token = String(Before) + Name + String(After);
    if (Index < 0) throw ReplaceWithException(Offsets[Start], u"Subpattern does not exist: %s.", {Token});
    Group(Index, Start, Token);
    return E + 1;
  };
  // A number of one or two digits at I (the first 1..9): its value and end.
  auto Number = [&](size_t I, size_t& End) {
    Integer V = U[I] - u'0';
    End = I + 1;
    if (End < N && IsDigit(U[End])) V = V * 10 + (U[End++] - u'0');
    return V;
  };
  for (size_t I = 0; I < N;) {
    const Char C = U[I];
    const Char Next = I + 1 < N ? U[I + 1] : Char(0);
    const bool HasNext = I + 1 < N;
    if (C == u'$') {
      if (HasNext && Next == u'$') {
        Literal += u'$';
        I += 2;
      } else if (HasNext && Next == u'0') {
        Group(0, I, u"$0");
        I += 2;
      } else if (HasNext && Next >= u'1' && Next <= u'9') {
        size_t End = 0;
        const Integer V = Number(I + 1, End);
        Group(V, I, U.substr(I, End - I));
        I = End;
      } else if (HasNext && Next == u'{') {
        I = Named(I, I + 2, u'}', u"${", u"}");
      } else {
        Literal += u'$';
        ++I;
      }
    } else if (C == RwBS) {
      if (!HasNext) throw ReplaceWithException(Offsets[I], String(u"Incomplete token."));
      if (Next == u'0') {
        Group(0, I, u"\\0");
        I += 2;
      } else if (Next >= u'1' && Next <= u'9') {
        size_t End = 0;
        const Integer V = Number(I + 1, End);
        Group(V, I, U.substr(I, End - I));
        I = End;
      } else if (Next == u'g') {
        if (I + 2 >= N || U[I + 2] != u'<') SyntaxError(I);
        I = Named(I, I + 3, u'>', u"\\g<", u">");
      } else if (Next == u'r' && I + 3 < N && U[I + 2] == RwBS && U[I + 3] == u'n') {
        Literal += NL;
        I += 4;
      } else if (Next == u'n' || Next == u'R' || Next == u'r') {
        Literal += NL;
        I += 2;
      } else {
        Literal += Next == u't' ? u'\t' : Next;
        I += 2;
      }
    } else {
      const size_t Head = I;
      while (I < N && U[I] != u'$' && U[I] != RwBS) ++I;
      Literal.append(U, Head, I - Head);
    }
  }
  Flush();
}

String CyRegExprReplaceWithParts::Translate(const Ref<IySearcher>& Searcher) {
  String R;
  for (const TyPart& P : _Parts) R += P.Group < 0 ? P.Text : Searcher->GetSubString(P.Group);
  return R;
}

void CyRegExprReplaceWithParts::TranslateInto(const CyRegExprSearcher& Searcher, String& Out) const {
  Out.clear();
  StringView V;
  for (const TyPart& P : _Parts) {
    if (P.Group < 0) Out += P.Text;
    else if (Searcher.SubStringView(P.Group, V)) Out += V;
  }
}

CyRegExprReplacer::CyRegExprReplacer(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, StringView NL)
    : _Searcher(New<CyRegExprSearcher>(SearchWhat, CaseSensitive, NL)),
      _RegExprReplaceWithParts(New<CyRegExprReplaceWithParts>(_Searcher, ReplaceWith, NL)) {}

Int64 CyRegExprReplacer::Run(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval,
                             TyArrayOfInt64& Markers, Int64& DeltaCharCount, Int64& MaxDeltaCharCount, IyFIFO* Out) {
  // The work area: headroom for the replaced context, then the text up to
  // the interval's tail. The window [WS, WEnd) is the current subject: up
  // to 128 characters of replaced text, then the text not yet searched.
  // The text is appended, not written over zeros: one pass over it.
  String W;
  W.reserve(static_cast<size_t>(ReplacedContext + TailInterval));
  W.append(static_cast<size_t>(ReplacedContext), Char(0));
  W.append(P, static_cast<size_t>(TailInterval));
  // The new text goes straight into Out, its room claimed in large steps.
  auto Put = [Out](const Char* Q, Int64 N) {
    const Int64 Bytes = N * Int64(sizeof(Char));
    if (Bytes <= 0) return;
    if (Out->getWriterCount() < Bytes) Out->ClaimForWriter(Bytes + Out->getReaderCount() / 2);
    std::memcpy(Out->getWriterP(), Q, static_cast<size_t>(Bytes));
    Out->SkipWriter(Bytes);
  };
  const Int64 WEnd = ReplacedContext + TailInterval;
  Int64 WS = ReplacedContext, Pos = HeadInterval, WinPos = 0;
  Int64 SrcResume = 0, AfterStart = 0;  // the source position of the window's unreplaced part
  Int64 Count = 0;
  DeltaCharCount = MaxDeltaCharCount = 0;
  String R;
  Int64 M = 0, L = 0;
  while (_Searcher->SearchForward(W.data() + WS, WEnd - WS, Pos, WEnd - WS, M, L)) {
    _RegExprReplaceWithParts->TranslateInto(*_Searcher, R);
    const Int64 N = static_cast<Int64>(R.size());
    DeltaCharCount += N - L;
    MaxDeltaCharCount = std::max(MaxDeltaCharCount, DeltaCharCount);
    ++Count;
    const Int64 A = WinPos + M;
    for (Int64& X : Markers) {
      if (X > A + L) X += N - L;
      else if (X > A) X = A + N;
    }
    if (Out) {
      const Int64 SrcMatch = SrcResume + (M - AfterStart);
      Put(P + SrcResume, SrcMatch - SrcResume);
      Put(R.data(), static_cast<Int64>(R.size()));
      SrcResume = SrcMatch + L;
    }
    // The new window: the replaced context (up to 128 characters ending with
    // R) right before the text after the match. It never starts before the
    // work area: the match ends at least 128 characters into it.
    const Int64 MatchEnd = WS + M + L;
    Int64 K = 0;
    if (N < ReplacedContext) {
      K = std::min(ReplacedContext - N, M);
      MoveBytes(W.data() + WS + M - K, W.data() + MatchEnd - K - N, K * Int64(sizeof(Char)));
      std::copy(R.begin(), R.end(), W.begin() + (MatchEnd - N));
      WS = MatchEnd - K - N;
      Pos = K + N;
      WinPos += M - K;
    } else {
      std::copy(R.end() - ReplacedContext, R.end(), W.begin() + (MatchEnd - ReplacedContext));
      WS = MatchEnd - ReplacedContext;
      Pos = ReplacedContext;
      WinPos += M + N - ReplacedContext;
    }
    AfterStart = Pos;
  }
  if (Out && Count > 0) Put(P + SrcResume, PCount - SrcResume);
  return Count;
}

bool CyRegExprReplacer::Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval,
                                TyArrayOfInt64& Markers, Int64& DeltaCharCount, Int64& MaxDeltaCharCount,
                                Int64& ReplaceCount) {
  if (!IsSearchInterval(PCount, HeadInterval, TailInterval)) return false;
  TyArrayOfInt64 Moved = Markers;  // kept when a match call fails
  ReplaceCount = Run(P, PCount, HeadInterval, TailInterval, Moved, DeltaCharCount, MaxDeltaCharCount, nullptr);
  Markers = std::move(Moved);
  return ReplaceCount > 0;
}

bool CyRegExprReplacer::Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Ref<IyFIFO>& FIFO,
                                TyArrayOfInt64& Markers, Int64& ReplaceCount) {
  if (!IsSearchInterval(PCount, HeadInterval, TailInterval)) return false;
  // Markers move only when something is replaced.
  TyArrayOfInt64 Moved = Markers;
  Int64 Delta = 0, MaxDelta = 0;
  Ref<CyFIFO> Result = New<CyFIFO>();
  Result->ClaimForWriter((PCount + PCount / 8) * Int64(sizeof(Char)));
  const Int64 Count = Run(P, PCount, HeadInterval, TailInterval, Moved, Delta, MaxDelta, Result.get());
  if (Count == 0) return false;
  FIFO = Result;
  Markers = std::move(Moved);
  ReplaceCount = Count;
  return true;
}
