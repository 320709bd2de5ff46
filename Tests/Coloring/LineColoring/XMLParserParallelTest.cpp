// The fast line parsers and the parallel whole-document scan: each fast
// parser against a table of lines and against the full scanner, the
// sentinel, and the parallel scan against a serial one for 1 to 8 tasks on
// documents whose multi-line constructs span the chunk seams.
#include <random>

#include "Coloring/RawXMLParser_y.h"
#include "Coloring/XMLParserEOL_y.h"
#include "Coloring/XMLParserParallel_y.h"
#include "LineColoringTestSupport.h"
#include "System/Utf_y.h"
#include "Text/Encodings_y.h"
#include "TextBuffer/TextListLoader_y.h"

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
// Head, Times copies of Body, the root's end tag.
String RepeatedDocument(StringView Head, StringView Body, int Times) {
  String S(Head);
  for (int I = 0; I < Times; ++I) S += Body;
  return S + u"</r>";
}

String SpanningDocument() {
  return RepeatedDocument(
      u"<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n  <!ELEMENT r ANY>\n  <!-- in\n  the subset -->\n"
      u"  <!ENTITY e \"v\">\n]>\n<r>\n",
      u"  <a x=\"1\">text &e; more</a>\n  <!-- a comment\n  over <b>three</b>\n  lines -->\n"
      u"  <![CDATA[ data\n  <not-a-tag>\n  ]]>\n  <?pi one\n  two?>\n  <c\n    y='2'\n    z=\"3\">\n"
      u"  words over\n  two lines</c>\n  <d/> <e>x</e>\n  \n  <f>&amp;</f>\n",
      9);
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
  // Runs of character data and values longer than a block of eight units,
  // shifted by 0 to 17 leading blanks so that every stop falls at every
  // place of a block: non-ASCII text (a surrogate pair, units above 0x7FFF),
  // a tab, and control characters that decline the line.
  const char16_t* Long[] = {u"<t>alpha beta gamma delta epsilon</t>",
                            u"<x k=\"a long attribute value here\" j='another long one, too'/>",
                            u"<p>\u6771\u4eac\u90fd \U0001F600 Gr\u00fc\u00dfe &amp; caf\u00e9\tcr\u00e8me</p>",
                            u"<p>text with a control \u0001 character</p>",
                            u"<p>text with a form feed</p>\u000c",
                            u"<p k=\"a value with a control \u0002 inside\">x</p>",
                            u"<p>ends inside character data, a long one",
                            u"<p>a&amp;b&lt;c&gt;d&quot;e&apos;f&nbsp;</p>",
                            u"<p>\uFFFF\u8000\u7FFF</p>"};
  for (const char16_t* Seed : Long)
    for (size_t Blanks = 0; Blanks < 18; ++Blanks) Lines.push_back(String(Blanks, u' ') + Seed);
  // Lone surrogates in a run of eight.
  const char16_t Lone[] = {u'<', u'p', u'>', 0xD800, 0xDFFF, 0xDBFF, u'x', u'y', 0xDC00, u'z', u'<', u'/', u'p', u'>'};
  for (size_t Blanks = 0; Blanks < 18; ++Blanks) Lines.push_back(String(Blanks, u' ') + String(Lone, std::size(Lone)));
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

// A loader's line before its end is overwritten: the raw parse of the line
// followed by a CR or LF and the next line's text answers what the parse of
// the terminated line answers, and where the line ends.
TEST(FastXMLParsers, ALineEndingAtItsLineEndParsesAsTheTerminatedLine) {
  for (const String& Line : FastParserLines()) {
    if (Line.find_first_of(u"\r\n") != String::npos) continue;
    Integer D = 7, Min = 7, Max = 7;
    const bool Accepted = CyRawXMLParser::ParseXML(Line.c_str(), D, Min, Max);
    for (const char16_t* After : {u"\n<a>", u"\r\n</b>", u"\r"}) {
      const String Text = Line + After;
      Integer LD = 7, LMin = 7, LMax = 7;
      const Char* End = CyRawXMLParser::ParseLine(Text.c_str(), LD, LMin, LMax);
      ASSERT_EQ(End != nullptr, Accepted) << CharToUTF8Lenient(Text);
      if (!End) continue;
      EXPECT_EQ(End, Text.c_str() + Line.size()) << CharToUTF8Lenient(Text);
      EXPECT_EQ((std::vector<Integer>{LD, LMin, LMax}), (std::vector<Integer>{D, Min, Max})) << CharToUTF8Lenient(Text);
    }
  }
}

// A loader's piece bounds the blocks the raw parse reads: the line placed at
// every alignment as a piece's first line, its end just before the piece's
// end (or, for the text's last piece, on the zero at its end) and the next
// piece's units after it, parses as the unbounded line does.
TEST(FastXMLParsers, ALineInsideAPieceParsesAsTheUnboundedLine) {
  for (const String& Line : FastParserLines()) {
    if (Line.find_first_of(u"\r\n") != String::npos) continue;
    Integer D = 7, Min = 7, Max = 7;
    const bool Accepted = CyRawXMLParser::ParseXML(Line.c_str(), D, Min, Max);
    for (const char16_t* After : {u"\n", u"\r\n", u""}) {
      const String Piece = Line + After;
      for (size_t Shift = 0; Shift < 8; ++Shift) {
        // The previous piece's units, this piece, then the next piece's.
        String Buffer(Shift + 16 + Piece.size() + 24, u'<');
        Char* Aligned = Buffer.data();
        while (reinterpret_cast<uintptr_t>(Aligned) % 16) ++Aligned;
        Char* const Begin = Aligned + 8 + Shift;
        std::copy(Piece.begin(), Piece.end(), Begin);
        Char* const End = Begin + Piece.size();
        // The last piece ends on the zero after its units.
        if (*After == 0) *End = 0;
        Integer LD = 7, LMin = 7, LMax = 7;
        const Char* const Found = CyRawXMLParser::ParseLine(Begin, Begin, End, LD, LMin, LMax);
        const std::string Shown = CharToUTF8Lenient(Piece) + " at " + std::to_string(Shift);
        ASSERT_EQ(Found != nullptr, Accepted) << Shown;
        if (!Found) continue;
        EXPECT_EQ(Found, Begin + Line.size()) << Shown;
        EXPECT_EQ((std::vector<Integer>{LD, LMin, LMax}), (std::vector<Integer>{D, Min, Max})) << Shown;
      }
    }
  }
}

// A run of lines parses as its lines one by one: it stops before the first
// declined line, at the count asked for, after a line that ends at the end
// of its units, and where the next line would begin there.
TEST(FastXMLParsers, ARunOfLinesStopsWhereTheLinesDoNot) {
  const struct {
    String Text;
    Int64 Count;
    std::vector<size_t> Ends;  // each taken line's end, as an offset
  } Cases[] = {
      {u"<a>\r\n<b/>\r</a>\ntext\n<c/>", 9, {3, 9, 14}},
      {u"<a>\r\n<b/>\r</a>\ntext\n<c/>", 2, {3, 9}},
      {u"<a>\n</a>", 9, {3, 8}},
      {u"<a>\n", 9, {3}},
      {u"<!-- x -->\n<a>", 9, {}},
      {u"", 9, {}},
  };
  for (const auto& Case : Cases) {
    const String Text = Case.Text;  // zero-terminated at its end
    CyRawXMLParser::TyRunLine Lines[16];
    const Char* const Begin = Text.c_str();
    const Int64 N = CyRawXMLParser::ParseLines(Begin, Begin, Begin + Text.size(), Lines, Case.Count);
    std::vector<size_t> Ends;
    for (Int64 I = 0; I < N; ++I) Ends.push_back(size_t(Lines[I].End - Begin));
    EXPECT_EQ(Ends, Case.Ends) << CharToUTF8Lenient(Text) << ", " << Case.Count;
  }
  // Each line's deltas are its own.
  const String Text = u"<a><b>\n</b></a>";
  CyRawXMLParser::TyRunLine Lines[2];
  ASSERT_EQ(CyRawXMLParser::ParseLines(Text.c_str(), Text.c_str(), Text.c_str() + Text.size(), Lines, 2), 2);
  EXPECT_EQ((std::vector<Integer>{Lines[0].Delta, Lines[0].DeltaMin, Lines[0].DeltaMax}),
            (std::vector<Integer>{2, 0, 2}));
  EXPECT_EQ((std::vector<Integer>{Lines[1].Delta, Lines[1].DeltaMin, Lines[1].DeltaMax}),
            (std::vector<Integer>{-2, -2, 0}));
}

// A text of tricky lines (comments, CDATA sections, instructions, a DOCTYPE
// with an internal subset, values holding ">" and line ends, non-ASCII with a
// surrogate pair, every construct split over lines, CR LF and lone CR, long
// runs, a control character), repeated past several of the loader's scan
// batches.
String TrickyText() {
  return RepeatedDocument(
      u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [\r\n  <!ELEMENT r ANY>\r\n  <!ATTLIST r a CDATA #IMPLIED>\n"
      u"  <!-- a ] in\n the subset -->\n  <!ENTITY e \"v>w\">\n  <![INCLUDE[\n  <!ENTITY f 'x'>\n  ]]>\n]>\n<r>\n",
      u"  <a x=\"1 > 0\" y='a\nb'>text &e; more</a>\n  <!-- a comment\n  over <b>three</b>\n  lines -->\n"
      u"  <![CDATA[ data\r\n  <not-a-tag>\r  ]]>\n  <?pi one\n  two?>\n  <c\n    y='2'\n    z=\"3\">\n"
      u"  \u6771\u4eac \U0001F600 Gr\u00fc\u00dfe over\n  two lines</c>\n  <d/> <e>x</e>\n  \n"
      u"  <f>&amp; a long run of character data before the end tag</f>\n  <g>\u0001</g>\n"
      u"  <h k=\"v\"></h><h/><!-- x --><![CDATA[y]]><?p q?>\n  <open\n  >\n",
      700);
}

// Loads Text (UTF-8 or UTF-16LE) in Tasks pieces with the load scan set.
Ref<TxTextList> LoadScanned(const String& Text, bool UTF8, Int64 Tasks) {
  const std::string Bytes =
      UTF8 ? CharToUTF8Lenient(Text) : std::string(reinterpret_cast<const char*>(Text.data()), Text.size() * 2);
  const Ref<IyData> Data = New<CyData>(static_cast<Int64>(Bytes.size()));
  std::memcpy(Data->getP(), Bytes.data(), Bytes.size());
  Data->Trim(static_cast<Int64>(Bytes.size()));  // zeroes the pad after the text
  const Ref<TxTextList> List = New<TxTextList>();
  String NL;
  const CyLoadScanScope Scope(CyXMLParserParallel::LoadScan());
  CyTextListLoader::LoadTextList__PARALLEL__(Data, UTF8 ? UTF8Encoding() : UTF16LEEncoding(), nullptr, NL,
                                             Ref<IxTextList>(List), Tasks);
  return List;
}

// The nesting sums of the whole blocks and groups that Serial's deltas give.
std::vector<std::pair<Int64, Int64>> SummariesOf(const std::vector<TyLineState>& Serial, size_t Lines) {
  std::vector<std::pair<Int64, Int64>> R;
  for (size_t B = 0; B + Lines <= Serial.size(); B += Lines) {
    Int64 Sum = 0, DownMin = INT64_MAX;
    for (size_t L = B; L < B + Lines; ++L) {
      DownMin = std::min<Int64>(DownMin, Sum + Serial[L].DeltaMin);
      Sum += Serial[L].Delta;
    }
    R.emplace_back(Sum, DownMin);
  }
  return R;
}

// The load left the store holding the nesting sums of all its whole blocks
// and groups, equal to those of the serial scan's deltas.
void ExpectLoadedNestingSums(const Ref<IxTextItems>& Items, const std::vector<TyLineState>& Serial) {
  auto* const Store = dynamic_cast<TxTextItems*>(Items.get());
  ASSERT_NE(Store, nullptr);
  Int64 Groups = 0;
  const Int64 Blocks = Store->NestingBlocksUpTo(Store->getCount(), Groups);
  const auto BlockSums = SummariesOf(Serial, TxTextItems::NestingBlockLines);
  const auto GroupSums = SummariesOf(Serial, TxTextItems::NestingGroupLines);
  ASSERT_EQ(Blocks, Int64(BlockSums.size()));
  ASSERT_EQ(Groups, Int64(GroupSums.size()));
  for (Int64 B = 0; B < Blocks; ++B)
    ASSERT_EQ(std::make_pair(Store->NestingBlock(B).Sum, Store->NestingBlock(B).DownMin), BlockSums[size_t(B)])
        << "block " << B;
  for (Int64 G = 0; G < Groups; ++G)
    ASSERT_EQ(std::make_pair(Store->NestingGroup(G).Sum, Store->NestingGroup(G).DownMin), GroupSums[size_t(G)])
        << "group " << G;
}

// The states a load scans while it fills the records equal a serial scan
// with the full scanner on every line, for either decoding path and 1 to 8
// pieces (their seams fall inside comments, CDATA and multi-line tags); a
// text that does not begin with a tag is left unscanned, and a load outside
// the scope scans nothing.
TEST(XMLParserParallel, TheLoadScanEqualsTheSerialScan) {
  const String Texts[] = {TrickyText(), u"\n \t\r\n  " + TrickyText(), SpanningDocument()};
  for (const String& Text : Texts) {
    const std::vector<TyLineState> Serial = SerialStates(LoadColoringDoc(Text).Items);
    for (bool UTF8 : {true, false})
      for (Int64 Tasks = 1; Tasks <= 8; ++Tasks) {
        SCOPED_TRACE((UTF8 ? "UTF-8, " : "UTF-16, ") + std::to_string(Tasks) + " tasks");
        const Ref<IxTextItems> Items = LoadScanned(Text, UTF8, Tasks)->getTextItems();
        ASSERT_EQ(Items->getScannedLine(), Items->getCount());
        const std::vector<TyLineState> Stored = StoredStates(Items);
        ASSERT_EQ(Stored.size(), Serial.size());
        for (size_t L = 0; L < Serial.size(); ++L) ASSERT_EQ(Stored[L], Serial[L]) << "line " << L + 1;
        ExpectLoadedNestingSums(Items, Serial);
      }
  }
  for (const String Text : {u"text <a/>\n<b/>", u"\n\n", u""})
    EXPECT_EQ(LoadScanned(Text, true, 2)->getTextItems()->getScannedLine(), 0) << CharToUTF8Lenient(Text);
  // The tag after 64 blank lines is not looked for.
  EXPECT_EQ(LoadScanned(String(64, u'\n') + u"<a/>", true, 1)->getTextItems()->getScannedLine(), 0);
  EXPECT_EQ(LoadScanned(String(63, u'\n') + u"<a/>", true, 1)->getTextItems()->getScannedLine(), 64);
  const Ref<TxTextList> Plain = New<TxTextList>();
  String NL;
  Plain->LoadFromText__PARALLEL__(SpanningDocument(), NL);
  EXPECT_EQ(Plain->getTextItems()->getScannedLine(), 0);
}

// The nesting sums a load fills piece by piece equal those of a serial
// scan where a piece's repair runs over many blocks (a seam inside a comment
// of thousands of lines whose lines read as start tags outside it), where
// pieces are shorter than a block (a block over several seams, pieces of
// a line or two), with CR LF
// line ends, a line count that is a whole number of blocks, and a text of
// one line or none.
TEST(XMLParserParallel, TheLoadFillsTheNestingSumsOfAFullScan) {
  String Comment = u"<r>\n<!--\n";
  for (int I = 0; I < 3000; ++I) Comment += u"x <a>\n";
  Comment += u"-->\n";
  for (int I = 0; I < 3000; ++I) Comment += I % 3 ? u"<a>\n" : u"</a></a>\n";
  Comment += u"</r>";
  String CRLF = u"<r>\r\n";
  for (int I = 0; I < 20000; ++I) CRLF += I % 2 ? u"<a x='1'>\r\n" : u"</a>\r\n";
  // 2 * 16,384 lines: the last line is the last of a group.
  String Whole = u"<r>\n";
  for (Int64 I = 2; I < 2 * TxTextItems::NestingGroupLines; ++I) Whole += I % 5 ? u"<a/>\n" : u"<b>\n";
  Whole += u"</r>";
  // 604 lines in as many pieces asked for: pieces of a line or two.
  String OneLinePieces = u"<r>\n<!--\n";
  for (int I = 0; I < 300; ++I) OneLinePieces += u"x <a>\n";
  OneLinePieces += u"-->\n";
  for (int I = 0; I < 300; ++I) OneLinePieces += u"<a>\n";
  const struct {
    String Text;
    std::vector<Int64> Tasks;
  } Cases[] = {{Comment, {1, 2, 3, 7}}, {CRLF, {1, 3, 300}}, {Whole, {1, 4, 9}},      {SpanningDocument(), {200}},
               {OneLinePieces, {604}},  {u"<r/>", {1, 3}},   {u"<r>\n</r>\n", {2, 3}}};
  for (const auto& Case : Cases) {
    const std::vector<TyLineState> Serial = SerialStates(LoadColoringDoc(Case.Text).Items);
    for (Int64 Tasks : Case.Tasks)
      for (bool UTF8 : {true, false}) {
        SCOPED_TRACE(std::to_string(Serial.size()) + " lines, " + std::to_string(Tasks) + " tasks");
        const Ref<IxTextItems> Items = LoadScanned(Case.Text, UTF8, Tasks)->getTextItems();
        ASSERT_EQ(Items->getScannedLine(), Items->getCount());
        ASSERT_EQ(StoredStates(Items), Serial);
        ExpectLoadedNestingSums(Items, Serial);
      }
  }
}

// Random texts of markup pieces behind a start tag, loaded in 1 to 8 pieces
// with the load scan: every line holds the serial scan's states.
TEST(XMLParserParallel, RandomTextsLoadScannedEqualTheSerialScan) {
  // clang-format off
  const char16_t* const Pieces[] = {
      u"<a>", u"</a>", u"<b x=\"1\">", u"<c/>", u"text", u" ", u"\n", u"\n", u"\n", u"<!--", u"-->",
      u"<![CDATA[", u"]]>", u"<?pi ", u"?>", u"&amp;", u"&e;", u"<d\n", u"y='2'", u"\"", u"'", u"=", u">", u"<",
      u"<!DOCTYPE r [", u"]>", u"\r\n", u"\r", u"\u00e9\U0001F600", u"\t", u"\u0001"};
  // clang-format on
  std::mt19937 Random(20261229);
  for (int Text = 0; Text < 150; ++Text) {
    String S = u"<r>";
    for (int K = 20 + int(Random() % 400); K > 0; --K) S += Pieces[Random() % std::size(Pieces)];
    const std::vector<TyLineState> Serial = SerialStates(LoadColoringDoc(S).Items);
    for (Int64 Tasks : {1, 3, 8}) {
      const std::vector<TyLineState> Stored = StoredStates(LoadScanned(S, Text % 2 == 0, Tasks)->getTextItems());
      ASSERT_EQ(Stored.size(), Serial.size());
      for (size_t L = 0; L < Serial.size(); ++L)
        ASSERT_EQ(Stored[L], Serial[L]) << "text " << Text << ", " << Tasks << " tasks, line " << L + 1 << ": "
                                        << CharToUTF8Lenient(S);
    }
  }
}

}  // namespace
