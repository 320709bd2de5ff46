// The fast line parsers and the parallel whole-document scan: each fast
// parser against a table of lines and against the full scanner, the
// sentinel, and the parallel scan against a serial one for 1 to 8 tasks on
// documents whose multi-line constructs span the chunk seams.
#include <random>

#include "Coloring/RawXMLParser_y.h"
#include "Coloring/XMLParserEOL_y.h"
#include "Coloring/XMLParserParallel_y.h"
#include "LineColoringTestSupport.h"

namespace {

struct TyRawCase {
  const char16_t* Line;
  bool Accepted;
  Integer Delta, DeltaMin, DeltaMax;
};

TEST(RawXMLParser, AcceptsPlainMarkupAndDeclinesTheRest) {
  const TyRawCase Cases[] = {
      {u"<a b=\"1\">word</a>", true, 0, 0, 2},
      {u"<a/>", true, 0, 0, 1},
      {u"x &amp; y<b/>", true, 0, 0, 1},
      {u"x &nbsp; y<b/>", false, 0, 0, 0},
      {u"x &amp;", false, 0, 0, 0},
      {u"<a> ", false, 0, 0, 0},
      {u"<!-- c -->", false, 0, 0, 0},
      {u"<?pi x?>", false, 0, 0, 0},
      {u"<![CDATA[x]]>", false, 0, 0, 0},
      {u"", true, 0, 0, 0},
      // The XML declaration, its pseudo-attributes and their errors are
      // left to the full scanner (a "?>" inside a broken quoted value).
      {u"<?xml version=\"1.0\"?>", false, 0, 0, 0},
      {u"<?xml version=\"1.0#?>", false, 0, 0, 0},
      // Attributes other than name, "=", quoted value; a control character.
      {u"<a x\"<\">", false, 0, 0, 0},
      {u"<a x=1>", false, 0, 0, 0},
      {u"<a x=\"1\"y=\"2\">", false, 0, 0, 0},
      {u"< a>", false, 0, 0, 0},
      {u"<a>\x0c</a>", false, 0, 0, 0},
      {u"<?xml version=\"1.0\"", false, 0, 0, 0},
      {u"</a></b>", true, -2, -2, 0},
      {u"text</a>", true, -1, -1, 1},
      {u"<a x='1' y=\"a>b\">", true, 1, 0, 1},
      // The scanner reads these otherwise than a plain reading would:
      // left to it.
      {u"<a x=\"<\">", true, 1, 0, 1},
      {u"<a <b>", false, 0, 0, 0},
      {u"</a<b>", false, 0, 0, 0},
      {u"</a/>", false, 0, 0, 0},
      {u"<a", false, 0, 0, 0},
      {u"<", false, 0, 0, 0},
  };
  for (const TyRawCase& C : Cases) {
    Integer D = 7, Min = 7, Max = 7;
    const bool Accepted = CyRawXMLParser::ParseXML(C.Line, D, Min, Max);
    const std::string Line = CharToUTF8Lenient(C.Line);
    ASSERT_EQ(Accepted, C.Accepted) << Line;
    if (Accepted) {
      EXPECT_EQ((std::vector<Integer>{D, Min, Max}), (std::vector<Integer>{C.Delta, C.DeltaMin, C.DeltaMax})) << Line;
    }
  }
}

struct TyEOLCase {
  const char16_t* Line;
  Int64 G, S;
  bool EndOfFile;
  bool Accepted;
  Integer Delta, DeltaMin, DeltaMax;
  Int64 EndG, EndS;
};

TEST(XMLParserEOL, AcceptsTagAndTextLinesAndRestoresTheZero) {
  const TyEOLCase Cases[] = {
      {u"<a>", 1, 5, false, true, 1, 0, 1, 1, 5},
      {u"<a>  ", 1, 5, false, true, 2, 0, 2, 82, 325},
      {u"<a>x", 1, 5, false, true, 2, 0, 2, 114, 325},
      {u"word</a>", 114, 325, false, true, -2, -2, 0, 1, 5},
      {u"more words", 114, 325, false, true, 0, 0, 0, 114, 325},
      {u"<a>&amp;</a>", 1, 5, false, false, 0, 0, 0, 0, 0},
      {u"<a>", 1, 5, true, false, 0, 0, 0, 0, 0},
      {u"  </a>", 82, 325, false, false, 0, 0, 0, 0, 0},
      {u"<a <b>", 1, 5, false, false, 0, 0, 0, 0, 0},
      {u"<a x=\"<\">", 1, 5, false, true, 1, 0, 1, 1, 5},
      {u"<a x=\"open", 1, 5, false, false, 0, 0, 0, 0, 0},
      {u"<a/>", 1, 5, false, true, 0, 0, 1, 1, 5},
      {u"<a/", 1, 5, false, false, 0, 0, 0, 0, 0},
      {u"</a", 1, 5, false, false, 0, 0, 0, 0, 0},
      {u"</a/>", 1, 5, false, false, 0, 0, 0, 0, 0},
      {u"<", 1, 5, false, false, 0, 0, 0, 0, 0},
      {u"<!-- x -->", 1, 5, false, false, 0, 0, 0, 0, 0},
      {u"", 1, 5, false, true, 0, 0, 0, 1, 5},
      {u"<a>", 13, 5, false, false, 0, 0, 0, 0, 0},
  };
  for (const TyEOLCase& C : Cases) {
    String Buffer(C.Line);
    const Int64 Count = static_cast<Int64>(Buffer.size());
    Integer D = 7, Min = 7, Max = 7;
    Int64 G = -1, S = -1;
    const bool Accepted = CyXMLParserEOL::ParseUntilEOL(Buffer.data(), Count, C.EndOfFile, C.G, C.S, D, Min, Max, G, S);
    const std::string Line = CharToUTF8Lenient(C.Line);
    EXPECT_EQ(Buffer.data()[Count], 0) << Line;
    EXPECT_EQ(Buffer, String(C.Line)) << Line;
    ASSERT_EQ(Accepted, C.Accepted) << Line;
    if (Accepted) {
      EXPECT_EQ((std::vector<Int64>{D, Min, Max, G, S}),
                (std::vector<Int64>{C.Delta, C.DeltaMin, C.DeltaMax, C.EndG, C.EndS}))
          << Line;
    } else {
      EXPECT_EQ((std::vector<Int64>{G, S}), (std::vector<Int64>{-1, -1})) << Line;
    }
  }
}

// A document whose comments, CDATA sections, processing instructions, tags
// and internal subset span several lines, repeated so that every chunk seam
// of 1 to 8 tasks falls somewhere inside one of them.
String SpanningDocument() {
  String S =
      u"<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n  <!ELEMENT r ANY>\n  <!-- in\n  the subset -->\n"
      u"  <!ENTITY e \"v\">\n]>\n<r>\n";
  for (int I = 0; I < 9; ++I) {
    S += u"  <a x=\"1\">text &e; more</a>\n  <!-- a comment\n  over <b>three</b>\n  lines -->\n"
         u"  <![CDATA[ data\n  <not-a-tag>\n  ]]>\n  <?pi one\n  two?>\n  <c\n    y='2'\n    z=\"3\">\n"
         u"  words over\n  two lines</c>\n  <d/> <e>x</e>\n  \n  <f>&amp;</f>\n";
  }
  S += u"</r>";
  return S;
}

TEST(XMLParserParallel, EqualsTheSerialScanForOneToEightTasks) {
  const TyColoringDoc Doc = LoadColoringDoc(SpanningDocument());
  const std::vector<TyLineState> Serial = SerialStates(Doc.Items);
  Int64 SerialTotal = 0;
  for (const TyLineState& L : Serial) SerialTotal += L.Delta;
  for (Int64 Tasks = 1; Tasks <= 8; ++Tasks) {
    for (Integer L = 1; L <= Doc.Items->getCount(); ++L) {
      const PxItem I = Doc.Items->getItems(L);
      I->StackG = I->StackS = 77;
      I->Delta = I->DeltaMin = I->DeltaMax = 77;
    }
    Int64 Total = -5;
    std::vector<TyXMLParseChunk> Chunks;
    CyXMLParserParallel::UpdateAllLines(Doc.Items, Total, Tasks, &Chunks);
    EXPECT_EQ(StoredStates(Doc.Items), Serial) << Tasks << " tasks";
    EXPECT_EQ(Total, SerialTotal) << Tasks << " tasks";
    ASSERT_EQ(Chunks.size(), static_cast<size_t>(Tasks));
    EXPECT_EQ(Chunks[0].RepairCount, 0);
    if (Tasks == 1) {
      EXPECT_EQ(Chunks[0].LineCount, Doc.Items->getCount());
    }
  }
  EXPECT_EQ(Doc.Items->getScannedLine(), Doc.Items->getCount());
}

// Random texts of markup pieces (seeded): for every task count the parallel
// scan stores the serial scan's states and deltas on every line, whatever
// construct a chunk seam falls into.
TEST(XMLParserParallel, RandomTextsEqualTheSerialScanForEveryTaskCount) {
  // clang-format off
  const char16_t* const Pieces[] = {
      u"<a>", u"</a>", u"<b x=\"1\">", u"<c/>", u"text", u" ", u"\n", u"\n", u"\n", u"<!--", u"-->",
      u"<![CDATA[", u"]]>", u"<?pi ", u"?>", u"&amp;", u"&e;", u"<d\n", u"y='2'", u"\"", u"'", u"=", u">", u"<",
      u"<!DOCTYPE", u" r [", u"<!ELEMENT", u" e (a|b)", u"<!ATTLIST", u"<!ENTITY", u"]", u"<![", u"IGNORE[",
      u"INCLUDE[", u"<?xml", u" version='1.0'", u"/>", u"(", u")", u"%p;", u"((((((((((((", u"))))))))))))",
      u"<!DOCTYPE r [", u"]>", u"\r\n", u"\r"};
  // clang-format on
  std::mt19937 Random(99135);
  const char16_t Alphabet[] = u"<>/?!=\"' \t&;abx-:[]A1()%|\r\n\n\n\n";
  // Odd texts of pieces, even ones of single characters.
  for (int Text = 0; Text < 400; ++Text) {
    String S;
    if (Text < 3) {
      // Groups nested past the ten levels, one per line, in a DOCTYPE's
      // subset: the seams fall where only the counted depth differs.
      S = u"<!DOCTYPE r [\n<!ELEMENT r ";
      for (int K = 0; K < 20 + 7 * Text; ++K) S += u"(a|\n";
      for (int K = 0; K < 20 + 7 * Text; ++K) S += u"b)\n";
      S += u">\n]>\n<r/>";
    } else if (Text % 2)
      for (int K = 10 + int(Random() % 200); K > 0; --K) S += Pieces[Random() % std::size(Pieces)];
    else
      for (int K = 10 + int(Random() % 600); K > 0; --K) S += Alphabet[Random() % (std::size(Alphabet) - 1)];
    const TyColoringDoc Doc = LoadColoringDoc(S);
    const std::vector<TyLineState> Serial = SerialStates(Doc.Items);
    Int64 SerialTotal = 0;
    for (const TyLineState& L : Serial) SerialTotal += L.Delta;
    for (Int64 Tasks = 1; Tasks <= 8; ++Tasks) {
      Int64 Total = 0;
      CyXMLParserParallel::UpdateAllLines(Doc.Items, Total, Tasks, nullptr);
      const std::vector<TyLineState> Parallel = StoredStates(Doc.Items);
      for (size_t L = 0; L < Serial.size(); ++L)
        ASSERT_EQ(Parallel[L], Serial[L])
            << "text " << Text << ", " << Tasks << " tasks, line " << L + 1 << ": " << CharToUTF8Lenient(S);
      ASSERT_EQ(Total, SerialTotal) << "text " << Text << ", " << Tasks << " tasks";
    }
  }
}

TEST(XMLParserParallel, ChunksTakeTheRemainderAtTheEnd) {
  struct TyCase {
    const char16_t* Text;
    Int64 Tasks;
    std::vector<Int64> Starts, Counts, Repairs;
  };
  const TyCase Cases[] = {
      {u"<a>\n</a>", 4, {1, 1, 1, 2}, {0, 0, 1, 1}, {0, 0, 0, 0}},
      {u"<!--\n-->", 4, {1, 1, 1, 2}, {0, 0, 1, 1}, {0, 0, 0, 1}},
      // Character data on every line: each chunk's first line is repaired.
      {u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 4, {1, 3, 5, 8}, {2, 2, 3, 3}, {0, 1, 1, 1}},
  };
  for (const TyCase& C : Cases) {
    const TyColoringDoc Doc = LoadColoringDoc(C.Text);
    Int64 Total = 0;
    std::vector<TyXMLParseChunk> Chunks;
    CyXMLParserParallel::UpdateAllLines(Doc.Items, Total, C.Tasks, &Chunks);
    std::vector<Int64> Starts, Counts, Repairs;
    for (const TyXMLParseChunk& K : Chunks) {
      Starts.push_back(K.StartLine);
      Counts.push_back(K.LineCount);
      Repairs.push_back(K.RepairCount);
    }
    const std::string Text = CharToUTF8Lenient(C.Text);
    EXPECT_EQ(Starts, C.Starts) << Text;
    EXPECT_EQ(Counts, C.Counts) << Text;
    EXPECT_EQ(Repairs, C.Repairs) << Text;
    EXPECT_EQ(StoredStates(Doc.Items), SerialStates(Doc.Items)) << Text;
  }
}

TEST(XMLParserParallel, EmptyStoreAndTaskCountsBelowOne) {
  const Ref<IxTextItems> Empty = New<TxTextItems>();
  Int64 Total = -1;
  CyXMLParserParallel::UpdateAllLines(Empty, Total, 4);
  EXPECT_EQ(Total, 0);

  // A count of 0 or less (a bad "#" option) still scans every line.
  for (Int64 Tasks : {Int64{0}, Int64{-3}}) {
    const TyColoringDoc Doc = LoadColoringDoc(u"<r>\n<!-- x\n-->\n</r>");
    CyXMLParserParallel::UpdateAllLines(Doc.Items, Total, Tasks);
    EXPECT_EQ(StoredStates(Doc.Items), SerialStates(Doc.Items));
    EXPECT_EQ(Total, 0);
  }
}

// A range scan writes only its own lines, from the current state of the
// line before it, and the store's fill built on it brings a part-scanned
// store to exactly the serial states: seams of the range and of its chunks
// fall inside comments, CDATA and multi-line tags.
TEST(XMLParserParallel, RangesAndTheStoreFillEqualTheSerialScan) {
  String Text;
  for (int I = 0; I < 60; ++I) Text += SpanningDocument() + u"\n";
  const TyColoringDoc Doc = LoadColoringDoc(Text);
  const std::vector<TyLineState> Serial = SerialStates(Doc.Items);
  const Int64 Count = Doc.Items->getCount();
  ASSERT_GT(Count, 2 * IxTextItems::StateFillLines);
  const TyLineState Untouched{77, 77, 77, 77, 77};
  struct TyRange {
    Int64 First, Last, Tasks;
  };
  const TyRange Ranges[] = {{1, 40, 3}, {4, 5, 2}, {100, 1000, 5}, {1001, Count, 8}, {Count, Count + 5, 4}};
  for (const TyRange& R : Ranges) {
    SCOPED_TRACE(std::to_string(R.First) + ".." + std::to_string(R.Last));
    for (Integer L = 1; L <= Count; ++L) {
      const PxItem I = Doc.Items->getItems(L);
      const TyLineState& S = L < R.First ? Serial[size_t(L - 1)] : Untouched;
      I->StackG = S.StackG;
      I->StackS = S.StackS;
      I->Delta = S.Delta;
      I->DeltaMin = S.DeltaMin;
      I->DeltaMax = S.DeltaMax;
    }
    const Int64 Sum = CyXMLParserParallel::UpdateLines(Doc.Items, R.First, R.Last, R.Tasks);
    const std::vector<TyLineState> Stored = StoredStates(Doc.Items);
    Int64 SerialSum = 0;
    for (Int64 L = 1; L <= Count; ++L) {
      const bool In = L >= R.First && L <= R.Last;
      if (In) SerialSum += Serial[size_t(L - 1)].Delta;
      ASSERT_EQ(Stored[size_t(L - 1)], L > R.Last ? Untouched : Serial[size_t(L - 1)]) << "line " << L;
    }
    EXPECT_EQ(Sum, SerialSum);
  }

  // The store: a reader's short scan, then a long one handed to the fill.
  const TyColoringDoc Store = LoadColoringDoc(Text);
  Integer Fills = 0;
  const IxTextItems::TyStateFill Fill = CyXMLParserParallel::StateFill();
  Store.Items->setStateFill([&](IxTextItems& Items, Int64 First, Int64 Last) {
    ++Fills;
    Fill(Items, First, Last);
  });
  Store.Items->ScanStatesUpTo(30, New<TxXMLParser>());
  EXPECT_EQ(Fills, 0);
  Store.Items->ScanStatesUpTo(static_cast<Integer>(Count), New<TxXMLParser>());
  EXPECT_EQ(Fills, 1);
  EXPECT_EQ(Store.Items->getScannedLine(), Count);
  EXPECT_EQ(StoredStates(Store.Items), Serial);
}

// Lines that stress the fast parsers: every prefix of a set of tag and text
// lines, and random lines of markup characters.
std::vector<String> FastParserLines() {
  const char16_t* Seeds[] = {u"<a b=\"1\">word</a>",
                             u"<a/> <b x='y'/>",
                             u"</a></b>  ",
                             u"x &amp; y &lt;<b/>",
                             u"<a b=\"<\" c='>'>",
                             u"<?xml version=\"1.0\"?><r>",
                             u"<a\tb='1'\n/>",
                             u"text</a>more",
                             u"<a b>",
                             u"<a b=c>",
                             u"<a\"b\">",
                             u"<a/b>",
                             u"<a =\"1\">",
                             u"</ a>",
                             u"</a >",
                             u"<a></a >x",
                             u"<1/>",
                             u"<a:b c:d='1'/>",
                             u"<?xml?>",
                             u"<?xml ?>",
                             u"<?xml-stylesheet href='x'?>",
                             u"&amp;",
                             u" <a>",
                             u"<a>&#65;</a>"};
  std::vector<String> Lines;
  for (const char16_t* Seed : Seeds) {
    const String S(Seed);
    for (size_t N = 0; N <= S.size(); ++N) Lines.push_back(S.substr(0, N));
  }
  std::mt19937 R(4811);
  const char16_t Alphabet[] = u"<>/?!=\"' \t&;abx-:[]A1";
  for (int I = 0; I < 20000; ++I) {
    String L;
    const int N = static_cast<int>(R() % 14);
    for (int K = 0; K < N; ++K) L += Alphabet[R() % (sizeof(Alphabet) / sizeof(Alphabet[0]) - 1)];
    Lines.push_back(L);
  }
  return Lines;
}

TEST(FastXMLParsers, AgreeWithTheFullScannerOnEveryLineTheyAccept) {
  const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  Int64 RawAccepted = 0, EOLAccepted = 0;
  for (String Line : FastParserLines()) {
    const std::string Shown = CharToUTF8Lenient(Line);
    Integer D = 0, Min = 0, Max = 0;
    if (CyRawXMLParser::ParseXML(Line.c_str(), D, Min, Max)) {
      ++RawAccepted;
      for (bool EndOfFile : {false, true}) {
        Integer FD = 0, FMin = 0, FMax = 0;
        NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
        Parser->ScanUntilEOL(Line.c_str(), EndOfFile, FD, FMin, FMax, G, S);
        EXPECT_EQ((std::vector<Int64>{D, Min, Max, 1, 5}),
                  (std::vector<Int64>{FD, FMin, FMax, static_cast<Int64>(G), static_cast<Int64>(S)}))
            << "raw: " << Shown;
      }
    }
    for (auto [StartG, StartS] : {std::pair<Int64, Int64>{1, 5}, {114, 325}}) {
      Int64 G = 0, S = 0;
      if (!CyXMLParserEOL::ParseUntilEOL(Line.data(), static_cast<Int64>(Line.size()), false, StartG, StartS, D, Min,
                                         Max, G, S))
        continue;
      ++EOLAccepted;
      Integer FD = 0, FMin = 0, FMax = 0;
      NativeUInt FG = static_cast<NativeUInt>(StartG), FS = static_cast<NativeUInt>(StartS);
      Parser->ScanUntilEOL(Line.c_str(), false, FD, FMin, FMax, FG, FS);
      EXPECT_EQ((std::vector<Int64>{D, Min, Max, G, S}),
                (std::vector<Int64>{FD, FMin, FMax, static_cast<Int64>(FG), static_cast<Int64>(FS)}))
          << "eol from " << StartG << ": " << Shown;
    }
  }
  EXPECT_GT(RawAccepted, 100);
  EXPECT_GT(EOLAccepted, 100);
}

}  // namespace
