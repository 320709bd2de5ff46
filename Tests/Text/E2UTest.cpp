/*
 * Checks the escaping modes for whitespace, regular expressions and line breaks, mostly with
 * tables of short texts and their expected results. The first two can be undone apart from the
 * kind of line break, the last one cannot. Runs of backslashes get the most attention, since their
 * length decides whether a following letter is literal.
 */
#include <gtest/gtest.h>

#include "Support/RecordingUIHost.h"
#include "System/Terminator_y.h"
#include "Text/E2U_y.h"
#include "Text/TextTestSupport.h"

namespace {

// k backslashes.
String B(size_t K) { return String(K, u'\\'); }

TEST(WhitespaceEscaping, ReferenceExamples) {
  struct Row {
    String Text, Escaped;
  };
  // Escape of the left text gives the right one.
  std::vector<Row> Escapes = {{u"n", u"n"}, {u"t", u"t"}};
  for (size_t K = 0; K <= 4; ++K) Escapes.push_back({B(K) + u"a", B(K) + u"a"});
  // Backslashes before a literal n or t are doubled, so one backslash and n becomes two and n.
  for (size_t K = 1; K <= 4; ++K) {
    Escapes.push_back({B(K) + u"n", B(2 * K) + u"n"});
    Escapes.push_back({B(K) + u"t", B(2 * K) + u"t"});
  }
  // A real break or tab adds one more, so the count is odd: one backslash and a line feed become
  // three and n.
  for (size_t K = 0; K <= 4; ++K) {
    Escapes.push_back({B(K) + u"\n", B(2 * K + 1) + u"n"});
    Escapes.push_back({B(K) + u"\t", B(2 * K + 1) + u"t"});
  }
  // 2 + 5 + 8 + 10 rows.
  ASSERT_EQ(25u, Escapes.size());
  for (const auto& R : Escapes) EXPECT_EQ(R.Escaped, CyE2UWhitespace::Escape(R.Text)) << R.Text.size();

  // Unescape with LF of the left text gives the right one.
  std::vector<Row> Unescapes = {{u"n", u"n"}, {u"t", u"t"}};
  for (size_t K = 0; K <= 4; ++K) {
    Unescapes.push_back({B(K) + u"a", B(K) + u"a"});
    Unescapes.push_back({B(K) + u"\n", B(K) + u"\n"});
    Unescapes.push_back({B(K) + u"\t", B(K) + u"\t"});
  }
  // Indexed by K - 1. An odd run ends in a break and an even one in the letter, with K / 2
  // backslashes kept: three and n give one backslash and a line feed.
  const String NL[] = {u"\n", u"\\n", u"\\\n", u"\\\\n"};
  const String TAB[] = {u"\t", u"\\t", u"\\\t", u"\\\\t"};
  for (size_t K = 1; K <= 4; ++K) {
    Unescapes.push_back({B(K) + u"n", NL[K - 1]});
    Unescapes.push_back({B(K) + u"t", TAB[K - 1]});
  }
  ASSERT_EQ(25u, Unescapes.size());
  for (const auto& R : Unescapes) EXPECT_EQ(R.Escaped, CyE2UWhitespace::Unescape(R.Text, u"\n")) << R.Text.size();

  EXPECT_NO_THROW(CyE2UWhitespace::CheckExamples());
}

TEST(WhitespaceEscaping, RoundTripsWithBreaksNormalised) {
  const String Texts[] = {u"a\r\nb\rc\nd\te", u"\\n\\\\t\\", u"path\\to\\\r\nnext", u"\\\\\\\r", u"x\\\\n\\t\\\tend\\"};
  for (const auto& T : Texts) {
    String Expected;
    for (size_t I = 0; I < T.size(); ++I) {
      // CR and CR LF each count as one break.
      if (T[I] == u'\r') {
        Expected.push_back(u'\n');
        if (I + 1 < T.size() && T[I + 1] == u'\n') ++I;
      } else {
        Expected.push_back(T[I]);
      }
    }
    const String Escaped = CyE2UWhitespace::Escape(T);
    EXPECT_EQ(String::npos, Escaped.find_first_of(u"\r\n\t"));
    EXPECT_EQ(Expected, CyE2UWhitespace::Unescape(Escaped, u"\n"));
  }
  // An escaped text that ends in a single backslash keeps it.
  EXPECT_EQ(u"a\\", CyE2U::Unescape(u"a\\", etWhitespace));
}

TEST(RegExprEscaping, EscapesMetacharactersAndBreaks) {
  EXPECT_EQ(u"a\\.b\\*c", CyE2URegExpr::Escape(u"a.b*c"));
  EXPECT_EQ(u"a.b*c", CyE2URegExpr::Unescape(u"a\\.b\\*c", u"\r\n"));
  EXPECT_EQ(u"\\$\\(\\)\\*\\+\\.\\?\\[\\]\\^\\{\\}\\|-/\\\\", CyE2URegExpr::Escape(u"$()*+.?[]^{}|-/\\"));
  EXPECT_EQ(u"a\\nb\\nc\\nd\\t", CyE2URegExpr::Escape(u"a\r\nb\rc\nd\t"));
  struct Row {
    String Escaped, Text;
  };
  // An escaped r directly followed by an escaped n is one break, but the capital R is a break of
  // its own, so "\R\n" gives two. A lone backslash at the end is dropped here, while the
  // whitespace mode keeps it.
  const Row Rows[] = {
      {u"a\\-b", u"a-b"},    {u"\\r\\n", u"\r\n"}, {u"x\\ry", u"x\r\ny"},  {u"\\R\\n", u"\r\n\r\n"},
      {u"\\t\\\\", u"\t\\"}, {u"end\\", u"end"},   {u"\\r\\t", u"\r\n\t"},
  };
  for (const auto& R : Rows) EXPECT_EQ(R.Text, CyE2URegExpr::Unescape(R.Escaped, u"\r\n")) << R.Escaped.size();
}

TEST(NewlinesEscaping, BreaksBecomeBlanksForGood) {
  EXPECT_EQ(u"x y z", CyE2U::Escape(u"x\ty\r\nz", etNewlines));
  EXPECT_EQ(u"a  b", CyE2UNewlines::Escape(u"a\r\rb"));
  // Unescaping changes nothing, not even the kind of line break.
  EXPECT_EQ(u"x y\r\nz", CyE2U::Unescape(u"x y\r\nz", etNewlines, u"\n"));
}

TEST(E2UDeathTest, UnknownEscapeTypeEndsTheProcess) {
  // The statement runs in a child process, so the host is created inside it.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        CyE2U::Escape(u"x", static_cast<TyE2UEscapeType>(3));
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

}  // namespace
