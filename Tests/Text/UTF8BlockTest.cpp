#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "System/Utf_y.h"
#include "Text/TextTestSupport.h"

namespace {

struct BlockResult {
  Int64 Used = -1, Units = -1, Repairs = -1;
  String Text;
};

BlockResult Decode(const std::string& Bytes, bool Repair, Int64 Room = -1) {
  BlockResult R;
  String Out(Room < 0 ? Bytes.size() + 1 : static_cast<size_t>(Room), u'\0');
  DecodeUTF8Block(Bytes.data(), Int64(Bytes.size()), R.Used, Out.data(), Int64(Out.size()), R.Units, Repair, R.Repairs);
  R.Text = Out.substr(0, static_cast<size_t>(R.Units));
  return R;
}

struct BlockCase {
  const char* Name;
  std::string Bytes;
  bool Repair;
  Int64 Used, Repairs;
  String Text;
};

TEST(DecodeUTF8Block, DecodesStopsAndRepairs) {
  const std::string Long(40, 'x');
  const BlockCase Cases[] = {
      {"ascii and two-byte", Bytes({0x41, 0xC3, 0xA9}), false, 3, 0, u"A\u00E9"},
      {"four-byte pair", Bytes({0xF0, 0x9F, 0x98, 0x80}), false, 4, 0, u"\U0001F600"},
      {"three-byte", Bytes({0xE2, 0x82, 0xAC, 0x41}), false, 4, 0, u"\u20ACA"},
      {"lone continuation stops", Bytes({0x41, 0x80, 0x42}), false, 1, 0, u"A"},
      {"lone continuation repaired", Bytes({0x41, 0x80, 0x42}), true, 3, 1, u"A\uFFFDB"},
      {"five-byte form each byte", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), true, 5, 5,
       u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut-off three-byte stops", Bytes({0x41, 0xE2, 0x82}), false, 1, 0, u"A"},
      {"overlong two-byte stops", Bytes({0xC0, 0x80, 0x41}), false, 0, 0, u""},
      {"encoded surrogate stops", Bytes({0x41, 0xED, 0xA0, 0x80}), false, 1, 0, u"A"},
      {"above U+10FFFF stops", Bytes({0xF4, 0x90, 0x80, 0x80}), false, 0, 0, u""},
      {"overlong three-byte stops", Bytes({0xE0, 0x80, 0xAF}), false, 0, 0, u""},
      // Repairing never drops what follows a damaged spot: every byte of an
      // undecodable sequence becomes U+FFFD and decoding goes on.
      {"overlong repaired", Bytes({0xC0, 0x80, 0x41}), true, 3, 2, u"\uFFFD\uFFFDA"},
      {"encoded surrogate repaired", Bytes({0x41, 0xED, 0xA0, 0x80, 0x42}), true, 5, 3, u"A\uFFFD\uFFFD\uFFFDB"},
      {"above U+10FFFF repaired", Bytes({0xF4, 0x90, 0x80, 0x80, 0x43}), true, 5, 4, u"\uFFFD\uFFFD\uFFFD\uFFFDC"},
      {"overlong four-byte repaired", Bytes({0xF0, 0x8F, 0xBF, 0xBF, 0x44}), true, 5, 4, u"\uFFFD\uFFFD\uFFFD\uFFFDD"},
      // The vector path: a non-ASCII byte inside and after a run of sixteen.
      {"long ascii then two-byte", Long + Bytes({0xC3, 0xA9}) + Long, false, 82, 0,
       String(40, u'x') + u"\u00E9" + String(40, u'x')},
      {"long ascii with bad byte repaired", Long + Bytes({0xFF}) + Long, true, 81, 1,
       String(40, u'x') + u"\uFFFD" + String(40, u'x')},
      {"long ascii with bad byte stops", Long + Bytes({0xFF}) + Long, false, 40, 0, String(40, u'x')},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const BlockResult R = Decode(C.Bytes, C.Repair);
    EXPECT_EQ(C.Used, R.Used);
    EXPECT_EQ(C.Repairs, R.Repairs);
    EXPECT_EQ(C.Text, R.Text);
  }
}

TEST(DecodeUTF8Block, StopsForRoomNotForErrors) {
  // One unit of room and a four-byte form next: nothing stored, nothing used.
  BlockResult R = Decode(Bytes({0xF0, 0x9F, 0x98, 0x80}), true, 1);
  EXPECT_EQ(0, R.Used);
  EXPECT_EQ(0, R.Units);
  EXPECT_EQ(0, R.Repairs);
  // The room ends inside an ASCII run: exactly the room is filled.
  R = Decode(std::string(50, 'a'), false, 20);
  EXPECT_EQ(20, R.Used);
  EXPECT_EQ(String(20, u'a'), R.Text);
}

TEST(DecodeUTF8Block, LeavesUnitsBeyondTheRoomAlone) {
  // The vector path may store beyond the units it reports, but never beyond
  // the room it was given.
  std::vector<Char> Out(40, u'#');
  const std::string In(32, 'z');
  Int64 Used, Units, Repairs;
  DecodeUTF8Block(In.data(), Int64(In.size()), Used, Out.data() + 4, 17, Units, false, Repairs);
  EXPECT_EQ(17, Units);
  for (int I = 0; I < 4; ++I) EXPECT_EQ(u'#', Out[I]);
  for (int I = 21; I < 40; ++I) EXPECT_EQ(u'#', Out[I]);
}

// The decoding loops the processor can run; each test runs every one.
const TyDecodeLoopKind AllLoops[] = {TyDecodeLoopKind::Best, TyDecodeLoopKind::SSSE3, TyDecodeLoopKind::Plain};

struct LoopGuard {
  explicit LoopGuard(TyDecodeLoopKind K) { UTF8DecodeLoops::Current = K; }
  ~LoopGuard() { UTF8DecodeLoops::Current = TyDecodeLoopKind::Best; }
};

// A decoder written straight from the table of well-formed UTF-8 byte
// sequences, one position at a time: the oracle for the vector loops.
BlockResult DecodeByTheRules(const std::string& In, bool Repair, Int64 Room) {
  struct Form {
    uint8_t First, Last, Second0, Second1;
    int Length;
  };
  static const Form Forms[] = {
      {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
      {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
      {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  BlockResult R;
  R.Repairs = 0;
  size_t I = 0;
  const auto At = [&](size_t K) { return static_cast<uint8_t>(In[K]); };
  while (I < In.size() && static_cast<Int64>(R.Text.size()) < Room) {
    const uint8_t B = At(I);
    if (B < 0x80) {
      R.Text += static_cast<Char>(B);
      ++I;
      continue;
    }
    int Length = 0;
    for (const Form& F : Forms)
      if (B >= F.First && B <= F.Last && I + F.Length <= In.size() && At(I + 1) >= F.Second0 &&
          At(I + 1) <= F.Second1) {
        Length = F.Length;
        for (int K = 2; K < F.Length; ++K)
          if (At(I + K) < 0x80 || At(I + K) > 0xBF) Length = 0;
      }
    if (Length == 0) {
      if (!Repair) break;
      R.Text += u'\uFFFD';
      ++R.Repairs;
      ++I;
      continue;
    }
    uint32_t V = B & (0x7F >> Length);
    for (int K = 1; K < Length; ++K) V = (V << 6) | (At(I + K) & 0x3F);
    if (V >= 0x10000) {
      if (Room - static_cast<Int64>(R.Text.size()) < 2) break;
      R.Text += static_cast<Char>(0xD800 + ((V - 0x10000) >> 10));
      R.Text += static_cast<Char>(0xDC00 + ((V - 0x10000) & 0x3FF));
    } else {
      R.Text += static_cast<Char>(V);
    }
    I += static_cast<size_t>(Length);
  }
  R.Used = static_cast<Int64>(I);
  R.Units = static_cast<Int64>(R.Text.size());
  return R;
}

// Decodes with the room given, between guard units that must stay untouched.
BlockResult DecodeGuarded(const std::string& In, bool Repair, Int64 Room) {
  constexpr size_t Guard = 24;
  std::vector<Char> Out(Guard + static_cast<size_t>(Room) + Guard, u'#');
  BlockResult R;
  DecodeUTF8Block(In.data(), Int64(In.size()), R.Used, Out.data() + Guard, Room, R.Units, Repair, R.Repairs);
  for (size_t K = 0; K < Guard; ++K) {
    EXPECT_EQ(u'#', Out[K]) << "before the room";
    EXPECT_EQ(u'#', Out[Out.size() - 1 - K]) << "past the room";
  }
  R.Text.assign(Out.data() + Guard, static_cast<size_t>(R.Units));
  return R;
}

TEST(DecodeUTF8Block, VectorWindowsStopAtEveryKindOfDamage) {
  // Each damage sits after a run of Cyrillic or CJK text long enough for the
  // vector windows, and before more of it.
  const std::string Cyr = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80 ";
  const std::string Cjk = "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
  const std::pair<const char*, std::string> Damages[] = {
      {"U+DFFF", Bytes({0xED, 0xBF, 0xBF})},
      {"U+D800", Bytes({0xED, 0xA0, 0x80})},
      {"overlong C1 BF", Bytes({0xC1, 0xBF})},
      {"overlong C0 80", Bytes({0xC0, 0x80})},
      {"overlong E0 9F BF", Bytes({0xE0, 0x9F, 0xBF})},
      {"lone continuation", Bytes({0xBF})},
      {"two-byte cut by ASCII", Bytes({0xD0, 0x41})},
      {"three-byte cut by ASCII", Bytes({0xE6, 0x9D, 0x41})},
      {"invalid byte", Bytes({0xFF})},
      {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80})},
  };
  for (const std::string& Run : {Cyr, Cjk})
    for (const auto& [Name, Damage] : Damages)
      for (size_t Lead = 0; Lead < 17; ++Lead)
        for (bool Repair : {false, true})
          for (TyDecodeLoopKind Loop : AllLoops) {
            SCOPED_TRACE(testing::Message()
                         << Name << ", lead " << Lead << ", repair " << Repair << ", loop " << int(Loop));
            const LoopGuard G(Loop);
            const std::string In = std::string(Lead, 'a') + Run + Damage + Run + Run;
            const BlockResult Want = DecodeByTheRules(In, Repair, Int64(In.size()));
            const BlockResult Got = DecodeGuarded(In, Repair, Int64(In.size()));
            ASSERT_EQ(Want.Used, Got.Used);
            ASSERT_EQ(Want.Repairs, Got.Repairs);
            ASSERT_EQ(Want.Text, Got.Text);
            EXPECT_EQ(Repair ? Int64(In.size()) : Int64(Lead + Run.size()), Got.Used);
          }
}

TEST(DecodeUTF8Block, NeverWritesPastTheRoom) {
  // Every room from 0 to past the text, for ASCII, two-, three- and
  // four-byte text: the vector loops must not store beyond the room even
  // where they would store junk lanes inside it.
  const std::string Texts[] = {
      std::string(70, 'q'),
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ok "
      "\xD0\xBC\xD0\xB8\xD1\x80\xD0\xBC\xD0\xB8\xD1\x80\xD0\xBC\xD0\xB8\xD1\x80",
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD"
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x9D\xB1\xE4\xBA\xAC",
      "ab\xF0\x9F\x98\x80\xF0\x9F\x98\x80 x \xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80\xF0\x9F\x98\x80 tail text here",
  };
  for (const std::string& In : Texts)
    for (Int64 Room = 0; Room <= Int64(In.size()) + 1; ++Room)
      for (TyDecodeLoopKind Loop : AllLoops) {
        SCOPED_TRACE(testing::Message() << "room " << Room << ", loop " << int(Loop));
        const LoopGuard G(Loop);
        const BlockResult Want = DecodeByTheRules(In, false, Room);
        const BlockResult Got = DecodeGuarded(In, false, Room);
        ASSERT_EQ(Want.Used, Got.Used);
        ASSERT_EQ(Want.Text, Got.Text);
      }
}

TEST(DecodeUTF8Block, AgreesWithTheRulesOnRandomText) {
  // Seeded random texts mixing ASCII runs, characters of every length and
  // damage of every kind, decoded with and without repair into rooms of
  // random size, every loop against the oracle.
  std::mt19937 Random(20261213);
  const auto Pick = [&](unsigned N) { return static_cast<unsigned>(Random() % N); };
  const auto Piece = [&](std::string& S) {
    switch (Pick(12)) {
      case 0:
      case 1:
        S.append(1 + Pick(40), static_cast<char>('a' + Pick(26)));
        break;
      case 2:
      case 3: {  // two-byte, mostly Cyrillic
        const unsigned V = Pick(4) ? 0x410 + Pick(64) : 0x80 + Pick(0x780);
        S += static_cast<char>(0xC0 | (V >> 6));
        S += static_cast<char>(0x80 | (V & 0x3F));
        break;
      }
      case 4:
      case 5: {  // three-byte, mostly CJK, never a surrogate
        unsigned V = Pick(4) ? 0x4E00 + Pick(0x5000) : 0x800 + Pick(0xF800);
        if (V >= 0xD800 && V <= 0xDFFF) V -= 0x800;
        S += static_cast<char>(0xE0 | (V >> 12));
        S += static_cast<char>(0x80 | ((V >> 6) & 0x3F));
        S += static_cast<char>(0x80 | (V & 0x3F));
        break;
      }
      case 6: {  // four-byte
        const unsigned V = 0x10000 + Pick(0x100000);
        S += static_cast<char>(0xF0 | (V >> 18));
        S += static_cast<char>(0x80 | ((V >> 12) & 0x3F));
        S += static_cast<char>(0x80 | ((V >> 6) & 0x3F));
        S += static_cast<char>(0x80 | (V & 0x3F));
        break;
      }
      case 7:  // any byte at all
        S += static_cast<char>(Pick(256));
        break;
      case 8: {  // a damaged form
        static const std::string Damaged[] = {Bytes({0xC0, 0xAF}),
                                              Bytes({0xC1, 0xBF}),
                                              Bytes({0xE0, 0x80, 0xAF}),
                                              Bytes({0xED, 0xA0, 0x80}),
                                              Bytes({0xED, 0xBF, 0xBF}),
                                              Bytes({0xF0, 0x8F, 0xBF, 0xBF}),
                                              Bytes({0xF4, 0x90, 0x80, 0x80}),
                                              Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}),
                                              Bytes({0x80}),
                                              Bytes({0xE4, 0xBA}),
                                              Bytes({0xF0, 0x9F, 0x98})};
        S += Damaged[Pick(std::size(Damaged))];
        break;
      }
      default:
        S += ' ';
        break;
    }
  };
  for (int Round = 0; Round < 3000; ++Round) {
    std::string In;
    const unsigned Pieces = Pick(40);
    for (unsigned K = 0; K < Pieces; ++K) Piece(In);
    const Int64 Room = Pick(3) ? Int64(In.size()) : Int64(Pick(unsigned(In.size()) + 2));
    const bool Repair = Round % 2 == 0;
    const BlockResult Want = DecodeByTheRules(In, Repair, Room);
    for (TyDecodeLoopKind Loop : AllLoops) {
      SCOPED_TRACE(testing::Message() << "round " << Round << ", loop " << int(Loop));
      const LoopGuard G(Loop);
      const BlockResult Got = DecodeGuarded(In, Repair, Room);
      ASSERT_EQ(Want.Used, Got.Used);
      ASSERT_EQ(Want.Repairs, Got.Repairs);
      ASSERT_EQ(Want.Text, Got.Text);
    }
  }
}

TEST(DecodeUTF8Block, LongASCIIRunsEndWhereTheRulesSay) {
  // ASCII runs long enough for the widest steps, ended by a character of
  // every kind at each offset around a step's edge, with the room cut short
  // around the same places: every loop against the oracle.
  const std::string Ends[] = {"",
                              Bytes({0xC3, 0xA9}),
                              Bytes({0xE2, 0x82, 0xAC}),
                              Bytes({0xF0, 0x9F, 0x98, 0x80}),
                              Bytes({0xFF}),
                              Bytes({0xE2, 0x82})};
  for (size_t Run : {31, 32, 33, 63, 64, 65, 95, 96, 97, 127, 128, 129, 200})
    for (const std::string& End : Ends)
      for (const Int64 Cut : {-1, 0, 1, 2, 40}) {
        const std::string In = std::string(Run, 'q') + End + std::string(70, 'r');
        const Int64 Room = Cut < 0 ? Int64(In.size()) : std::max<Int64>(0, Int64(Run) - 32 + Cut);
        for (const bool Repair : {false, true}) {
          const BlockResult Want = DecodeByTheRules(In, Repair, Room);
          for (TyDecodeLoopKind Loop : AllLoops) {
            SCOPED_TRACE(testing::Message()
                         << "run " << Run << ", end " << End.size() << ", room " << Room << ", loop " << int(Loop));
            const LoopGuard G(Loop);
            const BlockResult Got = DecodeGuarded(In, Repair, Room);
            ASSERT_EQ(Want.Used, Got.Used);
            ASSERT_EQ(Want.Repairs, Got.Repairs);
            ASSERT_EQ(Want.Text, Got.Text);
          }
        }
      }
}

TEST(UTF16ToUTF8, StrictFillsAndCountsPairsAsOneCharacter) {
  const String Text = u"a\u00E9\u20AC\U0001F600";
  ASSERT_EQ(1 + 2 + 3 + 4, UTF16ToUTF8Count(Text.data(), Int64(Text.size())));
  std::string Out(10, '\0');
  EXPECT_EQ(10, UTF16ToUTF8(Text.data(), Int64(Text.size()), Out.data(), 10));
  EXPECT_EQ(Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), Out);
  // Too little room and a lone surrogate both fail with 0.
  EXPECT_EQ(0, UTF16ToUTF8(Text.data(), Int64(Text.size()), Out.data(), 9));
  const String Lone = u"a\xD800z";
  EXPECT_EQ(5, UTF16ToUTF8Count(Lone.data(), Int64(Lone.size())));
  EXPECT_EQ(0, UTF16ToUTF8(Lone.data(), Int64(Lone.size()), Out.data(), 10));
}

// The UTF-8 of S one character at a time, a lone surrogate as U+FFFD
// (Lone set).
std::string EncodeByCharacters(const String& S, bool& Lone) {
  std::string R;
  Lone = false;
  for (size_t I = 0; I < S.size(); ++I) {
    uint32_t C = S[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF)
      C = 0x10000 + ((C - 0xD800) << 10) + (S[++I] - 0xDC00u);
    else if (C >= 0xD800 && C <= 0xDFFF) Lone = true, C = 0xFFFD;
    if (C < 0x80) R += char(C);
    else if (C < 0x800) R += {char(0xC0 | (C >> 6)), char(0x80 | (C & 0x3F))};
    else if (C < 0x10000) R += {char(0xE0 | (C >> 12)), char(0x80 | ((C >> 6) & 0x3F)), char(0x80 | (C & 0x3F))};
    else
      R += {char(0xF0 | (C >> 18)), char(0x80 | ((C >> 12) & 0x3F)), char(0x80 | ((C >> 6) & 0x3F)),
            char(0x80 | (C & 0x3F))};
  }
  return R;
}

// Runs Check once with each of the encoder's loops forced.
template <typename F>
void ForEachEncodeLoop(F Check) {
  for (const TyEncodeLoopKind K : {TyEncodeLoopKind::Best, TyEncodeLoopKind::SSSE3, TyEncodeLoopKind::Plain}) {
    UTF8EncodeLoops::Current = K;
    Check(K);
  }
  UTF8EncodeLoops::Current = TyEncodeLoopKind::Best;
}

// Checks the strict and the lenient encoding of S by every loop against the
// character-by-character encoding, with room to spare (the vector loops
// take a block only with 32 bytes of room), exact room and one byte too
// little, and that nothing is written past the room.
void ExpectEncodesAsCharacters(const String& S, const std::string& Label) {
  bool Lone = false;
  const std::string Expected = EncodeByCharacters(S, Lone);
  ForEachEncodeLoop([&](TyEncodeLoopKind K) {
    const std::string Where = Label + " loop " + std::to_string(int(K));
    EXPECT_EQ(CharToUTF8Lenient(S), Expected) << Where;
    for (const Int64 Room : {Int64(Expected.size()) + 40, Int64(Expected.size()), Int64(Expected.size()) - 1}) {
      if (S.empty() || Room <= 0) continue;
      std::string Out(Expected.size() + 80, '\x55');
      const Int64 N = UTF16ToUTF8(S.data(), Int64(S.size()), Out.data(), Room);
      EXPECT_EQ(Out.substr(size_t(Room)), std::string(Out.size() - size_t(Room), '\x55')) << "past the room " << Where;
      if (Lone || Room < Int64(Expected.size())) EXPECT_EQ(N, 0) << Where;
      else EXPECT_EQ(Out.substr(0, size_t(N)), Expected) << Where;
    }
  });
}

// The vector loops take runs of ASCII sixteen or thirty-two units a step and
// other text in blocks of eight, a block with a surrogate one character at a
// time: the places where a loop changes its step.
TEST(UTF16ToUTF8, EveryLoopEncodesBlockEdgesAsCharacters) {
  const String A7(7, u'a'), A8(8, u'a'), A31(31, u'a'), A32(32, u'a'), A33(33, u'a');
  const String High(1, Char(0xD83D)), Low(1, Char(0xDE00));
  const struct {
    const char* Name;
    String Text;
  } Cases[] = {
      {"pair across a block's end", A7 + u"\U0001F600" + A8},
      {"pair at a block's start", A8 + u"\U0001F600" + A7},
      {"lone high at a block's end", A7 + High + A8},
      {"lone high at the text's end", A7 + High},
      {"lone low at a block's start", A8 + Low + A7},
      {"low before high", A8 + Low + High + A8},
      {"non-BMP run", String(u"\U00010000\U0010FFFF\U0001F600\U00020000") + A8},
      {"three-byte at each lane", A7 + u"\u6771" + A7 + u"\u0800\uFFFF" + A8},
      {"two-byte edges", A8 + u"\u0080\u07FF\u00E9\u0434" + A8},
      {"surrogate neighbours", A8 + u"\uD7FF\uE000\uFFFD" + A8},
      {"ascii runs ending at 31, 32, 33", A31 + u"\u00E9" + A32 + u"\u6771" + A33 + u"\U0001F600"},
      {"ascii run after mixed blocks", String(u"\u00E9a\u6771b\u00E9c\u6771d") + A33 + u"\u00E9"},
      {"control and delete", String(u"\u0000\u0001\u007F\u0080") + A32},
  };
  for (const auto& C : Cases) ExpectEncodesAsCharacters(C.Text, C.Name);
}

// Random texts of every kind of unit and lengths across several blocks and
// runs, with each loop: the bytes of a character-by-character encoding, a
// failure on a lone surrogate, a failure with one byte too little room and
// nothing past the room.
TEST(UTF16ToUTF8, EveryLoopAgreesWithOneCharacterAtATime) {
  const String Pieces[] = {u"a",
                           u" ",
                           u"\u00E9",
                           u"\u0434",
                           u"\u07FF",
                           u"\u0080",
                           u"\u6771",
                           u"\uFFFF",
                           u"\U0001F600",
                           String(1, Char(0xD800)),
                           String(1, Char(0xDC00))};
  std::mt19937 R(7);
  for (int Round = 0; Round < 3000; ++Round) {
    String S;
    const int Length = int(R() % 120);
    // Mostly ASCII runs, two-byte units and three-byte units; now and then
    // a pair or a lone surrogate; some rounds any unit at all.
    const bool AnyUnit = Round % 10 == 0;
    for (int K = 0; K < Length; ++K) {
      if (AnyUnit) S += Char(R() % 0x10000);
      else if (R() % 100 < 60) S += String(R() % 20, u'x');
      else S += Pieces[R() % 100 < 93 ? R() % 8 : 8 + R() % 3];
    }
    ExpectEncodesAsCharacters(S, "round " + std::to_string(Round));
    if (HasFailure()) break;
  }
}

TEST(BoundaryHelpers, KeepTheirBehaviour) {
  EXPECT_EQ(Bytes({0x61, 0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80}), CharToUTF8Lenient(u"a\xDC00\U0001F600"));
  EXPECT_EQ(u"A\u00E9", UTF8ToCharStrict(Bytes({0x41, 0xC3, 0xA9})));
  EXPECT_EQ(u"Invalid UTF-8 at byte 2.", MessageOf<EConvertError>([] { UTF8ToCharStrict(Bytes({0x41, 0xC0, 0x80})); }));
  EXPECT_EQ(u"Invalid UTF-8 at byte 3.", MessageOf<EConvertError>([] { UTF8ToCharStrict(Bytes({0x41, 0x42, 0xE2})); }));
  EXPECT_EQ(u"A\uFFFD\uFFFDB", UTF8ToCharLenient(Bytes({0x41, 0xC0, 0x80, 0x42})));
}

}  // namespace
