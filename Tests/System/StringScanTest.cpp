// The block scans behind the search and the ordinal comparisons, checked
// against plain code-unit loops on random texts of every length around the
// block sizes.
#include <gtest/gtest.h>

#include <random>

#include "System/Quill_y.h"

namespace {

// Letters of both cases, the ASCII neighbours of the letter ranges, letters
// beyond ASCII (Cyrillic among them), U+0000 and the largest code unit.
constexpr Char Alphabet[] = {u'a', u'A', u'b', u'B', u'z', u'Z', u'@', u'[', u'`', u'{', u' ', u'0', u'é', u'É', u'ß',
                             u'Σ', u'σ', u'ς', u'\0', u'\xFFFF', u'\x7F', u'\x80',
                             // Cyrillic: both cases at the ends of the two case ranges, and
                             // neighbours that differ by the same amounts without being a pair.
                             u'\x410', u'\x430', u'\x42F', u'\x44F', u'\x400', u'\x450', u'\x40F', u'\x45F', u'\x3F0',
                             u'\x3E0', u'\x460', u'\x461', u'\x420', u'\x470'};

class Texts {
 public:
  explicit Texts(unsigned Seed) : _Random(Seed) {}

  // A text of Length code units from the first Kinds units of the alphabet
  // (few kinds make occurrences frequent).
  String Make(size_t Length, size_t Kinds = std::size(Alphabet)) {
    String S;
    for (size_t I = 0; I < Length; ++I) S.push_back(Alphabet[_Random() % Kinds]);
    return S;
  }
  // A copy with some code units changed: case flips and replacements.
  String Vary(String S) {
    if (S.empty()) return S;
    const unsigned Changes = _Random() % 3;
    for (unsigned K = 0; K < Changes; ++K) {
      size_t I = _Random() % S.size();
      S[I] = _Random() % 2 ? CaseTables().Lower[S[I]] : Alphabet[_Random() % std::size(Alphabet)];
    }
    if (_Random() % 4 == 0) S = yString::ToUpper(S);
    return S;
  }
  size_t Length() {
    static const size_t Lengths[] = {0, 1, 7, 8, 9, 15, 16, 31, 32, 33, 63, 64, 65, 100, 150};
    return Lengths[_Random() % std::size(Lengths)];
  }
  unsigned Next(unsigned Below) { return _Random() % Below; }

 private:
  std::mt19937 _Random;
};

Integer PlainCompare(StringView A, StringView B, bool IgnoreCase) {
  const Char* Up = CaseTables().Upper;
  for (size_t I = 0; I < A.size() && I < B.size(); ++I) {
    Char X = IgnoreCase ? Up[A[I]] : A[I], Y = IgnoreCase ? Up[B[I]] : B[I];
    if (X != Y) return X < Y ? -1 : 1;
  }
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

Integer PlainStringPos(StringView Sub, StringView S) {
  if (Sub.size() == 1 && Sub[0] == 0 && S.size() == 1 && S[0] == 0) return 1;
  if (Sub.empty() || (Sub.size() == 1 && Sub[0] == 0)) return 0;
  Sub = Sub.substr(0, Sub.find(u'\0'));
  S = S.substr(0, S.find(u'\0'));
  if (Sub.empty()) return 1;
  for (size_t P = 0; P + Sub.size() <= S.size(); ++P)
    if (S.substr(P, Sub.size()) == Sub) return static_cast<Integer>(P + 1);
  return 0;
}

// The run-form occurrence search, one candidate after the other.
Integer PlainIndexOf(StringView V, Integer Head, Integer Order, bool Include, StringView Sub, Integer Tail) {
  std::vector<Integer> Found;
  for (Integer P = Head; P <= Tail - 1; ++P)
    if (P + static_cast<Integer>(Sub.size()) <= Tail && V.substr(P, Sub.size()) == Sub) Found.push_back(P);
  const size_t N = static_cast<size_t>(Order < 0 ? -Order : Order);
  if (N > Found.size()) return -1;
  Integer P = Order > 0 ? Found[N - 1] : Found[Found.size() - N];
  return Include ? P + static_cast<Integer>(Sub.size()) : P;
}

TEST(StringScan, OrdinalComparisonsMatchPlainLoops) {
  Texts T(20240611);
  for (int Round = 0; Round < 4000; ++Round) {
    const String A = T.Make(T.Length());
    const String B = T.Next(3) ? T.Vary(A) + T.Make(T.Next(3)) : T.Make(T.Length());
    SCOPED_TRACE(testing::Message() << "round " << Round);
    EXPECT_EQ(PlainCompare(A, B, false), CyStringCompare::CompareCaseSensitive(A, B));
    EXPECT_EQ(PlainCompare(A, B, true), CyStringCompare::CompareIgnoreCase(A, B));
    EXPECT_EQ(PlainCompare(B, A, true), CyStringCompare::CompareIgnoreCase(B, A));
    EXPECT_EQ(A.size() == B.size() && PlainCompare(A, B, true) == 0, CyStringCompare::SameTextIgnoreCase(A, B));
  }
}

TEST(StringScan, SearchesMatchPlainLoops) {
  Texts T(777);
  for (int Round = 0; Round < 4000; ++Round) {
    const size_t Kinds = 1 + T.Next(4);  // few kinds: many (overlapping) occurrences
    const String V = T.Make(T.Length(), Kinds);
    const String Sub = T.Make(T.Next(4), Kinds);
    const Integer N = static_cast<Integer>(V.size());
    const Integer Head = N ? static_cast<Integer>(T.Next(N + 1)) : 0;
    const Integer Tail = Head + static_cast<Integer>(T.Next(N - Head + 1));
    Integer Order = 1 + static_cast<Integer>(T.Next(4));
    if (T.Next(2)) Order = -Order;
    const bool Include = T.Next(2);
    SCOPED_TRACE(testing::Message() << "round " << Round);
    EXPECT_EQ(PlainIndexOf(V, Head, Order, Include, Sub, Tail),
              yString::IndexOf(V.data(), N, Head, Order, Include, Sub.data(), static_cast<Integer>(Sub.size()), Tail));
    if (!Sub.empty()) {
      const TyArrayOfChar Set(Sub.begin(), Sub.end());
      Integer Expected = -1, Seen = 0;
      const Integer Count = Order < 0 ? -Order : Order;
      for (Integer K = 0; K < Tail - Head && Expected < 0; ++K) {
        Integer P = Order > 0 ? Head + K : Tail - 1 - K;
        if (Sub.find(V[P]) != StringView::npos && ++Seen == Count) Expected = P;
      }
      EXPECT_EQ(Expected, yString::IndexOf(V.data(), N, Head, Order, false, Set, Tail));
    }
    EXPECT_EQ(PlainStringPos(Sub, V), StringPos(Sub, V));
    EXPECT_EQ(PlainStringPos(V.substr(Head, Tail - Head), V), StringPos(V.substr(Head, Tail - Head), V));
  }
}

}  // namespace
