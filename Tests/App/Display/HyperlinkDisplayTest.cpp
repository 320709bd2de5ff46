// Ctrl+click links in the program on the runner's display: with Ctrl held
// over the name of a start tag in a DTD-governed document the pointer turns
// into the hand (its image read from the server through XFixes) and the
// name, and only the name, is underlined; the click opens the DTD in a
// window of its own with the caret on the element's declaration.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (hyperlink-*.ppm).
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"
#include "Support/ProgramDriver.h"
#include "Support/XvfbServer.h"

namespace {

using namespace TavrixDisplay;

// The ink of start-tag names in the shipped light scheme (maroon, with its
// antialiased shades): red well above green and blue.
bool TagInk(uint32_t P) {
  const int R = int(P >> 16), G = int((P >> 8) & 0xFF), B = int(P & 0xFF);
  return R - std::max(G, B) > 40;
}

// The pixels of the pointer's image as the server shows it now.
std::vector<uint32_t> PointerImage(const std::string& Display) {
  xcb_connection_t* C = xcb_connect(Display.c_str(), nullptr);
  std::vector<uint32_t> Pixels;
  xcb_xfixes_query_version_reply_t* V = xcb_xfixes_query_version_reply(C, xcb_xfixes_query_version(C, 4, 0), nullptr);
  free(V);
  if (xcb_xfixes_get_cursor_image_reply_t* R =
          xcb_xfixes_get_cursor_image_reply(C, xcb_xfixes_get_cursor_image(C), nullptr)) {
    const uint32_t* P = xcb_xfixes_get_cursor_image_cursor_image(R);
    Pixels.assign(P, P + xcb_xfixes_get_cursor_image_cursor_image_length(R));
    Pixels.push_back((uint32_t(R->width) << 16) | R->height);
    free(R);
  }
  xcb_disconnect(C);
  return Pixels;
}

struct TyLinkBox {
  int Left = 0, Right = -1, Top = 0, Bottom = -1;
};

// The tag-coloured ink of each text row of the editor, top to bottom (rows
// split by a pixel row without that ink); the tabs above are not text.
std::vector<TyLinkBox> TagInkRows(const TyGrab& G) {
  std::vector<TyLinkBox> Rows;
  bool In = false;
  for (int Y = EditorTop(G); Y < G.Height; ++Y) {
    int L = G.Width, R = -1;
    for (int X = 0; X < G.Width; ++X)
      if (TagInk(G.At(X, Y))) L = std::min(L, X), R = std::max(R, X);
    if (R < 0) {
      In = false;
      continue;
    }
    if (!In) Rows.push_back(TyLinkBox{L, R, Y, Y});
    TyLinkBox& B = Rows.back();
    B.Left = std::min(B.Left, L), B.Right = std::max(B.Right, R), B.Bottom = Y;
    In = true;
  }
  return Rows;
}

// The top of the caret line's number (drawn darker than the others in the
// gutter left of X), from the editor's top; -1 when none shows. The menu
// bar's dark letters above the editor are not numbers.
int CaretNumberTop(const TyGrab& G, int GutterRight) {
  const int Top = EditorTop(G);
  for (int Y = Top; Y < G.Height; ++Y)
    for (int X = 0; X < GutterRight; ++X) {
      const uint32_t P = G.At(X, Y), R = P >> 16, Gr = (P >> 8) & 0xFF, B = P & 0xFF;
      if (R == Gr && Gr == B && R < 0x50) return Y - Top;
    }
  return -1;
}

class HyperlinkDisplay : public TyProgramFixture {};

TEST_F(HyperlinkDisplay, CtrlOverAnElementNameShowsTheLinkAndTheClickOpensTheDeclaration) {
  WriteDocument("g.dtd",
                "<!ELEMENT doc (section)*>\n<!-- two -->\n<!-- three -->\n<!-- four -->\n<!-- five -->\n"
                "<!ELEMENT section (#PCDATA)>\n");
  const std::filesystem::path File =
      WriteDocument("linked.xml", "<!DOCTYPE doc SYSTEM \"g.dtd\">\n<doc>\n<section>some words</section>\n</doc>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  const TyGrab Plain = SteadyGrab(W);
  Keep(Plain, "hyperlink-plain");
  // Rows of tag ink: <doc> (line 2), <section>...</section> (line 3),
  // </doc> (line 4); the DOCTYPE line shows no start-tag colour.
  const std::vector<TyLinkBox> Rows = TagInkRows(Plain);
  ASSERT_GE(Rows.size(), 3u);
  const TyLinkBox Doc = Rows[Rows.size() - 3], Section = Rows[Rows.size() - 2];
  const int RowHeight = Section.Top - Doc.Top;
  ASSERT_GT(RowHeight, 8);
  // "section" starts one character after "<": the ink's left edge is the
  // name's; its width is 7 of the 9 characters of "<section>".
  const int Char = (Doc.Right - Doc.Left + 3) / 3;
  const int NameX = Section.Left + 2 * Char, NameY = (Section.Top + Section.Bottom) / 2;
  const int TextX = Section.Left + 12 * Char;  // inside "some words"

  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(NameX), std::to_string(NameY)});
  std::this_thread::sleep_for(300ms);
  const std::vector<uint32_t> IBeam = PointerImage(Server().Display());
  Xdotool({"keydown", "ctrl"});
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(NameX + 1), std::to_string(NameY)});
  // The underline: tag-coloured pixels below the name's ink on the rows
  // under it, within the name's columns (the caret may blink meanwhile, on
  // line 1).
  const int UnderTop = Section.Bottom + 1, UnderBottom = Section.Top + RowHeight;
  auto Underline = [&](const TyGrab& G, int X0, int X1) {
    int N = 0;
    for (int Y = UnderTop; Y < std::min(UnderBottom, G.Height); ++Y)
      for (int X = std::max(X0, 0); X <= std::min(X1, G.Width - 1); ++X) N += G.At(X, Y) != Plain.At(X, Y);
    return N;
  };
  const int NameLeft = Section.Left, NameRight = Section.Left + 7 * Char - 1;
  const TyGrab Linked = GrabUntil(W, 10s, [&](const TyGrab& G) { return Underline(G, NameLeft, NameRight) > 0; });
  std::this_thread::sleep_for(300ms);
  const std::vector<uint32_t> Hand = PointerImage(Server().Display());
  Keep(Linked, "hyperlink-ctrl");
  EXPECT_GE(Underline(Linked, NameLeft, NameRight), 6 * Char) << "no underline under the name";
  EXPECT_EQ(Underline(Linked, 0, NameLeft - 2) + Underline(Linked, NameRight + 2, Linked.Width - 1), 0)
      << "the underline passes the name";
  EXPECT_FALSE(IBeam.empty());
  EXPECT_NE(Hand, IBeam) << "the pointer did not change over the link";
  // Over text that names nothing the pointer stays the I-beam.
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(TextX), std::to_string(NameY)});
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(PointerImage(Server().Display()), IBeam);

  // The click opens the DTD with the caret on line 6, the declaration.
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(NameX), std::to_string(NameY)});
  Xdotool({"click", "1"});
  Xdotool({"keyup", "ctrl"});
  const xcb_window_t D = Screen->WaitWindow([](const std::string& T) { return T.find("g.dtd") != std::string::npos; },
                                            30s, [this] { return ChildEnded(); });
  ASSERT_NE(D, 0u) << "the DTD did not open";
  const int GutterRight = Section.Left - 8;
  const TyGrab Opened = GrabUntil(D, 10s, [&](const TyGrab& G) { return CaretNumberTop(G, GutterRight) > RowHeight; });
  Keep(Opened, "hyperlink-opened");
  const int Top = CaretNumberTop(Opened, GutterRight);
  ASSERT_GE(Top, 0) << "no caret line in the DTD window";
  EXPECT_NEAR(Top / double(RowHeight), 5.0, 0.6) << "the caret is not on the declaration's line";
}

// In a stylesheet, Ctrl over "$total" in a select underlines the name and
// the click brings the caret to the xsl:variable's line.
TEST_F(HyperlinkDisplay, CtrlClickOnAVariableReferenceOpensItsDeclaration) {
  const std::filesystem::path File =
      WriteDocument("sum.xsl",
                    "<xsl:stylesheet version=\"3.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                    "<xsl:template match=\"/\">\n<xsl:value-of select=\"$total\"/>\n</xsl:template>\n"
                    "<!-- five -->\n<!-- six -->\n<xsl:variable name=\"total\" select=\"42\"/>\n"
                    "</xsl:stylesheet>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  const TyGrab Plain = SteadyGrab(W);
  Keep(Plain, "hyperlink-xslt-plain");
  // Reddish ink rows: line 1, 2, 3 (<xsl:value-of select="$total"/>), 4
  // ("xsl:template" of the end tag alone, 12 characters wide); "$total"
  // starts 21 characters after line 3's tag name.
  const std::vector<TyLinkBox> Rows = TagInkRows(Plain);
  ASSERT_GE(Rows.size(), 4u);
  const TyLinkBox Template = Rows[1], ValueOf = Rows[2], EndTemplate = Rows[3];
  const int RowHeight = ValueOf.Top - Template.Top;
  ASSERT_GT(RowHeight, 8);
  const int Char = (EndTemplate.Right - EndTemplate.Left + 3) / 12;
  const int NameLeft = ValueOf.Left + 21 * Char, NameRight = ValueOf.Left + 27 * Char - 1;
  const int NameX = NameLeft + 3 * Char, NameY = (ValueOf.Top + ValueOf.Bottom) / 2;
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(NameX), std::to_string(NameY)});
  Xdotool({"keydown", "ctrl"});
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(NameX + 1), std::to_string(NameY)});
  const int UnderTop = ValueOf.Bottom + 1, UnderBottom = ValueOf.Top + RowHeight;
  auto Underline = [&](const TyGrab& G, int X0, int X1) {
    int N = 0;
    for (int Y = UnderTop; Y < std::min(UnderBottom, G.Height); ++Y)
      for (int X = std::max(X0, 0); X <= std::min(X1, G.Width - 1); ++X) N += G.At(X, Y) != Plain.At(X, Y);
    return N;
  };
  const TyGrab Linked = GrabUntil(W, 20s, [&](const TyGrab& G) { return Underline(G, NameLeft, NameRight) > 0; });
  Keep(Linked, "hyperlink-xslt-ctrl");
  EXPECT_GE(Underline(Linked, NameLeft, NameRight), 4 * Char) << "no underline under $total";
  Xdotool({"click", "1"});
  Xdotool({"keyup", "ctrl"});
  // The caret goes to line 7 of the same window.
  const int GutterRight = ValueOf.Left - 8;
  const TyGrab Moved =
      GrabUntil(W, 10s, [&](const TyGrab& G) { return CaretNumberTop(G, GutterRight) > 5 * RowHeight; });
  Keep(Moved, "hyperlink-xslt-opened");
  const int Top = CaretNumberTop(Moved, GutterRight);
  EXPECT_NEAR(Top / double(RowHeight), 6.0, 0.6) << "the caret is not on the variable's line";
}

}  // namespace
