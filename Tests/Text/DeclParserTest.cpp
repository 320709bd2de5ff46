/*
 * Runs the XML and text declaration parsers, the byte order mark detector, the ASCII view and the
 * encoding solver over small documents written as tables. The same declaration travels by several
 * routes, as bytes and as UTF-16, through buffered and rewindable streams, with and without a
 * mark, and the routes must agree on values, positions and error texts. Expected failures are
 * compared by their full message, so a changed wording breaks these tests. A repeatable random
 * sweep adds damaged heads, for which only the exception type and the final position matter.
 */
#include <gtest/gtest.h>

#include "System/Utf_y.h"
#include "Text/DeclParser_y.h"
#include "Text/TextTestSupport.h"
#include "Text/UTFUnknown_y.h"

namespace {

// A row describes either a success or a failure. With a null Error the three value pointers must
// be non-null, because they are compared as strings; with an Error set they are not read and stay
// null.
struct DeclCase {
  const char* Text;
  // Selects ParseTextDecl instead of ParseXMLDecl. That call has no standalone output, so a text
  // row that parses must give Standalone as an empty string.
  bool TextDecl;
  const char16_t* Version;
  const char16_t* Encoding;
  const char16_t* Standalone;
  const char16_t* Error;  // nullptr: parses
};

// The expected message depends on how far the parser gets before it gives up. As a text
// declaration, "<?xml version='1.0'?>" fails for want of a blank before the encoding, while the
// same text with a blank before "?>" passes that step and fails on the missing word "encoding". A
// new row therefore has to name the first problem met from the left.
const DeclCase Cases[] = {
    {"<?xml version=\"1.0\"?>", false, u"1.0", u"", u"", nullptr},
    {"<?xml version='1.0' encoding=\"ISO-8859-1\" standalone='no' ?>", false, u"1.0", u"ISO-8859-1", u"no", nullptr},
    {"<?xml version = '1.0'\tencoding = 'x'?>", false, u"1.0", u"x", u"", nullptr},
    {"<?xml version=\"1.1\"?>", false, nullptr, nullptr, nullptr, u"The version value must be \"1.0\"."},
    {"<?xml version=\"1.0\" standalone=\"maybe\"?>", false, nullptr, nullptr, nullptr,
     u"The standalone value must be \"yes\" or \"no\"."},
    {"<?xml version=\"1.0\" encoding=\"\"?>", false, nullptr, nullptr, nullptr, u"The encoding value is invalid."},
    {"<?xml version=1.0?>", false, nullptr, nullptr, nullptr,
     u"The value following \"version\" must be a quoted string."},
    {"<?xml version=\"1.0\">", false, nullptr, nullptr, nullptr, u"Expected \"?>\"."},
    {"<?xml version=\"1.0\"encoding=\"x\"?>", false, nullptr, nullptr, nullptr,
     u"Whitespace is required before the encoding pseudo attribute."},
    {"<?xml version=\"1.0\" encoding=\"x\"standalone=\"no\"?>", false, nullptr, nullptr, nullptr,
     u"Whitespace is required before the standalone pseudo attribute."},
    {"<?xml encoding=\"x\"?>", false, nullptr, nullptr, nullptr, u"Expected \"version\"."},
    {"<?xml version=\"1.0\" encoding=\"x?>", false, nullptr, nullptr, nullptr,
     u"The value following \"encoding\" must be a quoted string."},
    {"<?xml version=\"1.0\" standalone=yes?>", false, nullptr, nullptr, nullptr,
     u"The value following \"standalone\" must be a quoted string."},
    {"<?xml version\"1.0\"?>", false, nullptr, nullptr, nullptr, u"Expected \"=\"."},
    {"<?xmlversion=\"1.0\"?>", false, nullptr, nullptr, nullptr,
     u"Whitespace is required before the version pseudo attribute."},
    // Text declarations: version optional, encoding required.
    {"<?xml encoding='windows-1252'?>", true, u"", u"windows-1252", u"", nullptr},
    {"<?xml version='1.0' encoding='UTF-8' ?>", true, u"1.0", u"UTF-8", u"", nullptr},
    {"<?xml version='1.0'?>", true, nullptr, nullptr, nullptr,
     u"Whitespace is required before the encoding pseudo attribute."},
    {"<?xml version='1.0' ?>", true, nullptr, nullptr, nullptr, u"Expected \"encoding\"."},
    {"<?xml encoding='x' standalone='no'?>", true, nullptr, nullptr, nullptr, u"Expected \"?>\"."},
    {"<?XML encoding='x'?>", true, nullptr, nullptr, nullptr, u"Expected \"<?xml\"."},
};

}  // namespace

// Both parsers are created anew for each row, so nothing kept from one declaration can influence
// the next.
TEST(DeclParserTest, BytesAndUTF16FollowOneGrammar) {
  for (const DeclCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    const auto AS = New<CyDeclParserAS>();
    const auto WS = New<CyDeclParserWS>();
    // The rows hold ASCII only, so widening gives the UTF-16 parser exactly the same characters as
    // the byte parser and one expectation serves both.
    const String Wide = ASCIIToChar(C.Text);
    String V1, E1, S1, V2, E2, S2;
    // The parser moves the pointer it is given, so each run starts from its own local copy and the
    // row's Text stays at the beginning.
    auto RunAS = [&] {
      const char* P = C.Text;
      if (C.TextDecl) AS->ParseTextDecl(P, V1, E1);
      else AS->ParseXMLDecl(P, V1, E1, S1);
    };
    auto RunWS = [&] {
      const Char* P = Wide.c_str();
      if (C.TextDecl) WS->ParseTextDecl(P, V2, E2);
      else WS->ParseXMLDecl(P, V2, E2, S2);
    };
    // Failure rows must leave the loop body here: their value pointers are null and must not reach
    // the string comparisons below.
    if (C.Error) {
      EXPECT_EQ(MessageOf<QuillException>(RunAS), C.Error);
      EXPECT_EQ(MessageOf<QuillException>(RunWS), C.Error);
      continue;
    }
    RunAS();
    RunWS();
    EXPECT_EQ(V1, C.Version);
    EXPECT_EQ(E1, C.Encoding);
    EXPECT_EQ(S1, C.Standalone);
    // The wide results are compared with the byte results, which were just checked against the
    // row, so a mismatch here points at the UTF-16 side alone.
    EXPECT_EQ(V2, V1);
    EXPECT_EQ(E2, E1);
    EXPECT_EQ(S2, S1);
  }
}

// The position is handed over by reference and ends just behind "?>", which lets a caller go on
// reading the document from there.
TEST(DeclParserTest, PositionStopsAfterTheDeclarationAndValuesMayHoldWideUnits) {
  const char* Text = "<?xml version='1.0'?><root/>";
  const char* P = Text;
  String V, E, S;
  New<CyDeclParserAS>()->ParseXMLDecl(P, V, E, S);
  EXPECT_EQ(std::string(P), "<root/>");

  // A unit above 255 whose low byte is a quote belongs to the value.
  const String Wide = u"<?xml version='1.0' encoding='a\u0127b'?>";
  // U+0127 has the low byte 0x27, the code of the single quote that delimits this value. A parser
  // that narrowed units before comparing them would end the value after "a".
  const Char* W = Wide.c_str();
  New<CyDeclParserWS>()->ParseXMLDecl(W, V, E, S);
  EXPECT_EQ(E, u"a\u0127b");
  // Standing on the terminator shows that the declaration was consumed to its last character.
  EXPECT_EQ(*W, u'\0');

  // Bytes of an encoding name are taken as UTF-8; invalid ones are rejected.
  P = "<?xml version='1.0' encoding='\xC3\xA9'?>";
  // The two bytes C3 A9 form one UTF-8 sequence, so the value holds the single unit U+00E9 and not
  // two units.
  New<CyDeclParserAS>()->ParseXMLDecl(P, V, E, S);
  EXPECT_EQ(E, u"\u00E9");
  EXPECT_EQ(MessageOf<QuillException>([&] {
              // The byte FF cannot occur in UTF-8. The call uses its own pointer because it is
              // expected to throw part way through.
              const char* Q = "<?xml version='1.0' encoding='\xFF'?>";
              New<CyDeclParserAS>()->ParseXMLDecl(Q, V, E, S);
            }),
            u"The encoding value is invalid.");
}

// A head that does not start with "<?xml" and a blank is reported by a false result, not by an
// exception.
TEST(DeclParserTest, ParseASCIIWantsExactlyOneBlankAfterXml) {
  // The outputs start out filled, so that the empty concatenation below proves a refused head
  // clears all three of them.
  String V = u"old", E = u"old", S = u"old";
  EXPECT_FALSE(CyXMLDeclParser::ParseASCII("<?xml\tversion='1.0'?>", V, E, S));
  EXPECT_EQ(V + E + S, u"");
  EXPECT_FALSE(CyXMLDeclParser::ParseASCII("<root/>", V, E, S));
  EXPECT_TRUE(CyXMLDeclParser::ParseASCII("<?xml version='1.0'?>", V, E, S));
  EXPECT_EQ(V, u"1.0");
  // The UTF-16 parser has no such check.
  const Char* W = u"<?xml\tversion='1.0'\n?>";
  // The tab after "<?xml" and the line feed before "?>" both count as whitespace here, although
  // ParseASCII refused the same tab above.
  New<CyDeclParserWS>()->ParseXMLDecl(W, V, E, S);
  EXPECT_EQ(V, u"1.0");
}

// Each row goes through both kinds of stream. The detector has to return to the start, step over a
// mark if there is one, and report the matching encoding or null.
TEST(BOMDetectorTest, SkipsEachMarkAndRewindsOtherwise) {
  struct {
    std::string Bytes;
    const char16_t* Name;  // nullptr: none
    // Expected position after the call: the length of the mark, or 0 without one. FF FE 00 00 is
    // also the UTF-32LE mark, but is expected to count as UTF-16LE, which leaves the two zero
    // bytes as data at position 2. The cut-off EF BB is no mark and stays unread.
    Int64 Where;
  } const Marks[] = {
      {Bytes({0xFF, 0xFE, 0, 0}), u"UTF-16LE", 2},
      {Bytes({0xFE, 0xFF, 0, '<'}), u"UTF-16BE", 2},
      {Bytes({0xEF, 0xBB, 0xBF, '<'}), u"UTF-8", 3},
      {Bytes({0xEF, 0xBB}), nullptr, 0},
      {"<", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const auto& M : Marks) {
    const Ref<IyBufferedInputStream> B = New<CyAnsiStringBufferedInputStream>(M.Bytes);
    // Moving off the start first makes the rewinding visible; without it a detector that never
    // went back could still pass.
    B->Seek(1);
    // E starts non-null, so the rows without a mark also prove that the detector resets it.
    Ref<IyEncoding> E = UTF16Encoding();
    CyBOMDetector::RewindAndSkipBOM(B, E);
    // Both sides turn null into "none", so a missing encoding shows up as a failed comparison and
    // is never dereferenced.
    EXPECT_EQ(E ? E->getName() : String(u"none"), M.Name ? String(M.Name) : String(u"none"));
    EXPECT_EQ(B->getWhere(), M.Where);
    if (M.Name) {
      // Pointer equality requires the shared object from the encodings table, not merely an
      // encoding of the same name.
      EXPECT_EQ(E.get(), Encodings()->getEncodingByName(M.Name).get());
    }

    // For this stream the position is checked through its effect: the next byte read must be the
    // one at index Where.
    const Ref<IyRewindableInputStream> R = New<CyAnsiStringRewindableInputStream>(M.Bytes);
    CyBOMDetector::RewindAndSkipBOM(R, E);
    char Next = 0;
    const Int64 N = R->Read(&Next, 1);
    if (Int64(M.Bytes.size()) > M.Where) {
      ASSERT_EQ(N, 1);
      EXPECT_EQ(Next, M.Bytes[size_t(M.Where)]);
    } else {
      // Only a row whose bytes end at Where gets here, such as the empty one, and the read must
      // then report zero bytes.
      EXPECT_EQ(N, 0);
    }
  }
}

// The view turns 16-bit text of either byte order into plain bytes, so that the byte parser can
// read a declaration before the real encoding is known.
TEST(ASCIIViewTest, ReadsEitherByteOrderAndStopsAtWideUnits) {
  auto Read = [](const std::string& Bytes) {
    const Ref<IyInputStream> V = New<CyASCIIInputStreamFromEncodedBufferedInputStream>(
        Ref<IyBufferedInputStream>(New<CyAnsiStringBufferedInputStream>(Bytes)));
    std::string Out(64, '\0');
    // The buffer is cut to the count that Read returned, so surplus bytes reported by the view
    // would show up in the comparison.
    Out.resize(size_t(V->Read(Out.data(), 64)));
    return Out;
  };
  EXPECT_EQ(Read(Bytes({0xFF, 0xFE, '<', 0, '?', 0, 0xE9, 0, 'x', 0})), "<?");  // stops at U+00E9
  // There is no mark here. The zero in the first byte gives the order away as big-endian, so the
  // pair 01 27 is U+0127 and ends the text.
  EXPECT_EQ(Read(Bytes({0, '<', 0, 'a', 0x01, 0x27, 0, 'b'})), "<a");           // stops at U+0127
  // With the zero in second place the order is taken as little-endian, again without a mark.
  EXPECT_EQ(Read(Bytes({'<', 0, 'a', 0})), "<a");
  EXPECT_EQ(Read(Bytes({0xEF, 0xBB, 0xBF, '<', 0xC3, 0xA9})), Bytes({'<', 0xC3, 0xA9}));  // 8-bit unchanged
  EXPECT_EQ(Read(Bytes({'<', 0, 0})), "<");                                               // odd trailing byte
}

// Where a mark is present and does not conflict with the declared name, the mark's encoding is the
// result. A declared UTF-8 after a UTF-16BE mark thus still gives UTF-16BE.
TEST(EncodingSolverTest, CombinesMarkAndDeclaredName) {
  const Ref<IyEncoding> LE = UTF16LEEncoding(), BE = UTF16BEEncoding(), U8 = UTF8Encoding();
  struct {
    Ref<IyEncoding> BOM;
    const char16_t* Name;
    const char16_t* Result;  // the encoding's name, or the error message
    // In the rows that succeed this is false when no name is declared, or when plain "UTF-16"
    // meets a UTF-16 mark, and true otherwise. The rows that expect an error do not compare it.
    bool Fixed;
  } const Rows[] = {
      {LE, u"", u"UTF-16LE", false},
      {U8, u"", u"UTF-8", false},
      {nullptr, u"utf-8", u"UTF-8", true},
      {BE, u"UTF-8", u"UTF-16BE", true},
      {LE, u"UTF-16", u"UTF-16LE", false},
      {BE, u"utf-16", u"UTF-16BE", false},
      {U8, u"UTF-16", u"UTF-8", true},
      {nullptr, u"UTF-16", u"Mandatory BOM (Byte Order Mark) is missing.", false},
      {nullptr, u"UTF-16LE", u"Mandatory BOM (Byte Order Mark) is missing.", false},
      {BE, u"utf-16be", u"UTF-16BE", true},
      {U8, u"UTF-16LE", u"Character encoding conflict between BOM (UTF-8) and encoding (UTF-16LE).", false},
      {LE, u"utf-16BE", u"Character encoding conflict between BOM (UTF-16LE) and encoding (utf-16BE).", false},
      {U8, u"ISO-8859-1", u"UTF-8", true},
      {nullptr, u"iso-8859-1", u"ISO-8859-1", true},
      {nullptr, u"no-such-encoding", u"no-such-encoding", true},
  };
  for (const auto& R : Rows) {
    SCOPED_TRACE(std::string(CharToASCII(R.Name)));
    Ref<IyEncoding> E;
    // Starting from the opposite of the expected value makes the check fail if the solver leaves
    // the flag unset.
    bool Fixed = !R.Fixed;
    try {
      ASSERT_TRUE(CyEncodingSolver::SolveEncoding(R.BOM, R.Name, E, Fixed));
      EXPECT_EQ(E->getName(), R.Result);
      EXPECT_EQ(Fixed, R.Fixed);
    } catch (const QuillException& X) {
      // Result serves both outcomes, and this also catches a wrong one: a row that should succeed
      // but throws compares a message with an encoding name, and a row that should throw but
      // returns fails on the name check above.
      EXPECT_EQ(X.Message(), R.Result);
    }
  }
  Ref<IyEncoding> E = LE;
  bool Fixed = true;
  // With neither a mark nor a name the solver decides nothing. It returns false and leaves both
  // outputs as the caller set them.
  EXPECT_FALSE(CyEncodingSolver::SolveEncoding(nullptr, u"", E, Fixed));
  EXPECT_EQ(E.get(), LE.get());
  EXPECT_TRUE(Fixed);
}

// Heads are glued together from fragments of declarations, so many get deep into the grammar
// before they go wrong. Any exception other than QuillException escapes the handlers and fails the
// test.
TEST(DeclParserTest, ArbitraryHeadsOnlyEverRaiseTheParserError) {
  const char* Pieces[] = {"<?xml", " ",  "version", "encoding", "standalone", "=",    "'",  "\"",     "1.0",
                          "yes",   "?>", ">",       "\t",       "\xFF",       "\xC3", "\0", "UTF-16", "\n"};
  // The fixed seed yields the same 5000 heads on each run, so a failure can be reproduced.
  uint32_t Seed = 7;
  // The multiplication wraps modulo 2 to the 32nd, and the upper half is used because the low bits
  // of such a generator repeat quickly. From seed 7 the first state is 3429651764, which gives
  // 52332, and modulo 16 that makes a first head of 12 pieces.
  auto Next = [&] { return (Seed = Seed * 1103515245u + 12345u) >> 16; };
  for (int Doc = 0; Doc < 5000; ++Doc) {
    std::string Head;
    const int Count = int(Next() % 16);
    for (int I = 0; I < Count; ++I) {
      const char* P = Pieces[Next() % (sizeof(Pieces) / sizeof(*Pieces))];
      // The piece "\0" looks empty as a C string, so it is recognised by its first character and
      // added as an explicit string of one zero byte.
      Head += *P ? std::string(P) : std::string(1, '\0');
    }
    // Each head is tried bare, after a UTF-16LE mark and after a UTF-8 mark. Behind the UTF-16LE
    // mark its bytes are taken in pairs, which yields mostly wide units.
    for (const std::string& Bytes : {Head, std::string("\xFF\xFE") + Head, std::string("\xEF\xBB\xBF") + Head}) {
      bool BOM = false;
      Ref<IyEncoding> BOMEncoding;
      String V, E, S;
      try {
        New<CyXMLDeclParser>()->ParseBufferedInputStream(New<CyAnsiStringBufferedInputStream>(Bytes), BOM, BOMEncoding,
                                                         V, E, S);
        // This parser shares the try block, so it only sees heads that the XML declaration parser
        // did not refuse with an exception.
        New<CyTextDeclParser>()->ParseRewindableInputStream(New<CyAnsiStringRewindableInputStream>(Bytes), BOM,
                                                            BOMEncoding, V, E);
      } catch (const QuillException&) {
        // Damaged declarations may be refused; only staying inside the text counts.
      }
      const String Wide = ASCIIToChar(Bytes);
      const Char* P = Wide.c_str();
      try {
        New<CyDeclParserWS>()->ParseXMLDecl(P, V, E, S);
      } catch (const QuillException&) {
        // Damaged declarations may be refused; only staying inside the text counts.
      }
      // Checked after a throw as well. P may reach the terminator of Wide but must not go beyond
      // it.
      EXPECT_LE(P, Wide.c_str() + Wide.size());
    }
  }
}

namespace {
// What the stream front ends make of a document: "none", the values, or the
// error's message; the same through a buffered and a rewindable stream.
std::string SniffedDecl(const std::string& Document, bool& BOM) {
  // Gives each parse fresh outputs and folds its three possible endings into one comparable
  // string. A declaration with only a version becomes "1.0||", with both separators kept.
  auto Outcome = [&](auto Parse) -> std::string {
    String V, E, S;
    Ref<IyEncoding> Mark;
    try {
      if (!Parse(V, E, S, Mark)) return "none";
    } catch (const QuillException& X) {
      return "error: " + CharToUTF8Lenient(X.Message());
    }
    return CharToUTF8Lenient(V + u"|" + E + u"|" + S);
  };
  // Kept apart from BOM, so that the two front ends can be compared on whether they saw a mark.
  bool RewindableBOM = false;
  const std::string Buffered = Outcome([&](String& V, String& E, String& S, Ref<IyEncoding>& Mark) {
    return New<CyXMLDeclParser>()->ParseBufferedInputStream(New<CyAnsiStringBufferedInputStream>(Document), BOM, Mark,
                                                            V, E, S);
  });
  const std::string Rewindable = Outcome([&](String& V, String& E, String& S, Ref<IyEncoding>& Mark) {
    return New<CyXMLDeclParser>()->ParseRewindableInputStream(New<CyAnsiStringRewindableInputStream>(Document),
                                                              RewindableBOM, Mark, V, E, S);
  });
  // The comparison sits in the helper, so each call checks both kinds of stream, whatever its
  // caller goes on to expect.
  EXPECT_EQ(Buffered, Rewindable);
  EXPECT_EQ(BOM, RewindableBOM);
  return Buffered;
}

// Puts the mark FF FE in front and a zero after each byte, so "<" becomes 3C 00. This is right for
// ASCII only: a byte of a UTF-8 sequence would become a character of its own.
std::string UTF16LE(const std::string& ASCII) {
  std::string R = Bytes({0xFF, 0xFE});
  for (char C : ASCII) R += std::string{C, '\0'};
  return R;
}
}  // namespace

TEST(DeclParserTest, PlainHeadsSniffAsTheMarkedOnesDo) {
  // A head of 8-bit text without a mark is taken as it stands; the same
  // declaration after a UTF-8 mark, or as UTF-16 after its mark, goes
  // through the ASCII views and must come out the same.
  const std::string Long = "<?xml version='1.0'" + std::string(1100, ' ') + "?>";
  // Long is well formed and has 19 + 1100 + 2 = 1121 bytes, yet its row expects the error for a
  // missing "?>", as only a limited head is examined. In the row with "a>b" the ">" inside the
  // quotes makes the value count as unclosed.
  struct {
    std::string Head;
    const char* Want;
    bool Wide;  // also as UTF-16 (ASCII only)
  } const Rows[] = {
      {"<?xml version='1.0'?><r/>", "1.0||", true},
      {"<?xml version = \"1.0\"\n encoding\t=\t'ISO-8859-1'  standalone='yes'\r\n?>\n<r>", "1.0|ISO-8859-1|yes", true},
      {"<?xml version=\"1.0\" encoding=\"x\"?>", "1.0|x|", true},
      {"<?xml version='1.0' encoding='a>b'?>", "error: The value following \"encoding\" must be a quoted string.",
       true},
      {"<?xml version='1.0' encoding='\xC3\xA9'?>", "1.0|\xC3\xA9|", false},
      {"<?xml version='1.0' encoding='\xFF'?>", "error: The encoding value is invalid.", false},
      {"<?xml version='1.0'", "error: Expected \"?>\".", true},
      {"<?xml ", "error: Expected \"version\".", true},
      {"<?xml  version='1.1'?>", "error: The version value must be \"1.0\".", true},
      {"<?xml\tversion='1.0'?>", "none", true},
      {"<?xm", "none", true},
      {Long, "error: Expected \"?>\".", true},
      {"\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99\xA2\x89\x96\x95\x7E", "none", false},  // EBCDIC
      {"<r/>", "none", true},
      {"<", "none", true},
      {"", "none", true},
  };
  for (const auto& R : Rows) {
    // Shortened so that a failure in the row of more than a thousand bytes stays readable.
    SCOPED_TRACE(R.Head.substr(0, 60));
    // Starts true, so that the first check proves the flag is cleared when no mark is found.
    bool BOM = true;
    EXPECT_EQ(SniffedDecl(R.Head, BOM), R.Want);
    EXPECT_FALSE(BOM);
    EXPECT_EQ(SniffedDecl("\xEF\xBB\xBF" + R.Head, BOM), R.Want);
    EXPECT_TRUE(BOM);
    if (R.Wide) {
      EXPECT_EQ(SniffedDecl(UTF16LE(R.Head), BOM), R.Want);
      EXPECT_TRUE(BOM);
    }
  }
  // Heads that look like the start of a mark, or hold a zero, are not
  // plain text: a lone 0xEF 0xBB is no mark, and a zero second byte makes
  // the head UTF-16 without one.
  bool BOM = true;
  EXPECT_EQ(SniffedDecl("\xEF\xBB<?xml version='1.0'?>", BOM), "none");
  EXPECT_FALSE(BOM);
  // Dropping the first two bytes removes the mark, so the text starts 3C 00 and the byte order has
  // to come from the zero. The values are found, but BOM must still report that there was no mark.
  EXPECT_EQ(SniffedDecl(UTF16LE("<?xml version='1.0' encoding='y'?>").substr(2), BOM), "1.0|y|");
  EXPECT_FALSE(BOM);
}
