// The shipped XHTML Page template and a message longer than the error bar,
// in one start of the program: the template (File > New from Templates)
// opens valid, its DTD and entity sets read through the system's catalog by
// their public identifiers; a Schematron rule's message cut at the error
// bar's edge shows whole as the hint over the bar, wrapped within the
// screen; the same message's row in the Errors window shows it as the hint
// over its Messages cell.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs as template-messages-*.ppm.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <filesystem>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

class TemplateMessagesDisplay : public TyProgramFixture {
 protected:
  // The middle of the error bar's icon in a grab of the main window: the
  // box around its red pixels in the lower half ({-1, -1}: none).
  static std::pair<int, int> ErrorIcon(const TyGrab& G) {
    int Left = G.Width, Right = -1, Top = G.Height, Bottom = -1;
    for (int Y = G.Height / 2; Y < G.Height; ++Y)
      for (int X = 0; X < G.Width; ++X)
        if (G.At(X, Y) == ErrorIconColor) {
          Left = std::min(Left, X), Right = std::max(Right, X);
          Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
        }
    if (Right < 0) return {-1, -1};
    return {(Left + Right) / 2, (Top + Bottom) / 2};
  }
  // Rests the pointer on (X, Y) of window W after it has been away from W,
  // and grabs the hint that shows there: the unframed popup that comes up
  // just below the pointer, or above it at the foot of the screen (empty
  // when none does within five seconds; a hint of where the pointer was
  // before is not it).
  TyGrab HintAt(xcb_window_t W, int X, int Y, const std::string& Name) {
    ParkPointer(W);
    Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(X), std::to_string(Y)});
    const auto At = Screen->Geometry(W);
    const int PointerX = At.X + X, PointerY = At.Y + Y;
    const auto End = TyClock::now() + 5s;
    while (TyClock::now() < End) {
      for (const xcb_window_t P : Screen->Popups()) {
        const auto R = Screen->Geometry(P);
        if (R.Y > PointerY + 60 || R.Y + R.Height < PointerY - 60 || R.X > PointerX + 20 || R.X + R.Width < PointerX)
          continue;
        const TyGrab G = SettledGrab(P);
        Keep(G, "template-messages-" + Name);
        return G;
      }
      std::this_thread::sleep_for(50ms);
    }
    return TyGrab();
  }
  static bool Dark(uint32_t P) { return ((P >> 16) & 0xFF) < 100 && ((P >> 8) & 0xFF) < 100 && (P & 0xFF) < 100; }
  // The bands of rows of a grab that hold text (dark pixels), top and
  // bottom each: its lines.
  static std::vector<std::pair<int, int>> TextBands(const TyGrab& G) {
    std::vector<std::pair<int, int>> Bands;
    bool In = false;
    for (int Y = 0; Y < G.Height; ++Y) {
      bool Ink = false;
      for (int X = 0; X < G.Width && !Ink; ++X) Ink = Dark(G.At(X, Y));
      if (Ink && !In) Bands.emplace_back(Y, Y);
      if (Ink) Bands.back().second = Y;
      In = Ink;
    }
    return Bands;
  }
  static int TextLines(const TyGrab& G) { return static_cast<int>(TextBands(G).size()); }
  // Whether a hint shows the rule's whole message: on three lines at least
  // (the screen is narrower than the message), the last of them ending in
  // the message's last word, left of the hint's middle.
  static bool ShowsWholeMessage(const TyGrab& G) {
    const auto Bands = TextBands(G);
    if (Bands.size() < 3) return false;
    int Right = 0;
    for (int Y = Bands.back().first; Y <= Bands.back().second; ++Y)
      for (int X = 0; X < G.Width; ++X)
        if (Dark(G.At(X, Y))) Right = std::max(Right, X);
    return Right > 0 && Right < G.Width / 2;
  }
};

TEST_F(TemplateMessagesDisplay, TheXHTMLTemplateOpensValidAndCutMessagesShowWholeAsHints) {
  if (!std::filesystem::exists("/etc/xml/catalog") ||
      !std::filesystem::exists("/usr/share/xml/w3c-sgml-lib/schema/dtd/catalog.xml"))
    GTEST_SKIP() << "w3c-sgml-lib is not installed (scripts/install-deps.sh)";
  // A rule whose message is two and a half times as wide as the screen.
  std::string Message = "r needs an n:";
  for (int I = 0; I < 6; ++I) Message += " without it the entries cannot be counted, sorted or found again;";
  Message += " the end";
  WriteDocument("r.sch",
                "<schema xmlns='http://purl.oclc.org/dsdl/schematron'><pattern><rule context='r'>"
                "<assert test='@n'>" +
                    Message + "</assert></rule></pattern></schema>\n");
  const auto File = WriteDocument(
      "rule.xml", "<?xml-model href='r.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n<r/>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  const TyGrab Said = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ErrorIconColor) > 20; });
  ASSERT_GT(IconPixels(Said, ErrorIconColor), 20) << "the error bar does not show the rule's message";

  // File > New from Templates > XHTML Page, the second template.
  MenuKeys(W, "alt+f", {"Down", "Down", "Right", "Down"});
  Keep(Screen->Grab(Screen->Root()), "template-messages-menu");
  Xdotool({"key", "Return"});
  const xcb_window_t Page = WindowWith("Untitled", 20s);
  ASSERT_NE(Page, 0u) << "no document was made from the template";
  const TyGrab Valid = GrabUntil(Page, 60s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Keep(Valid, "template-messages-xhtml");
  EXPECT_GT(IconPixels(Valid, ValidIconColor), 20) << "the XHTML Page template does not open valid";
  EXPECT_EQ(IconPixels(Valid, ErrorIconColor), 0) << "the XHTML Page template opens with errors";

  // Back to the first document (a click on its tab).
  Xdotool({"mousemove", "--window", std::to_string(W), "47", "63", "click", "1"});
  const TyGrab Back = GrabUntil(W, 30s, [](const TyGrab& G) { return IconPixels(G, ErrorIconColor) > 20; });
  Keep(Back, "template-messages-bar");
  const auto [IconX, IconY] = ErrorIcon(Back);
  ASSERT_GE(IconX, 0) << "the error bar's icon was not found";
  // The bar's text runs to the window's right edge: it is cut there.
  EXPECT_GT(TextLines(Crop(Back, {Back.Width - 120, IconY - 6, 110, 13})), 0) << "the message fits the bar";
  const TyGrab BarHint = HintAt(W, IconX + 120, IconY, "bar-hint");
  ASSERT_FALSE(BarHint.Pixels.empty()) << "no hint over the error bar";
  EXPECT_TRUE(ShowsWholeMessage(BarHint)) << "the bar's hint does not show the whole message";

  // The Errors window: the hint over the message's row.
  Xdotool({"key", "ctrl+alt+r"});
  const xcb_window_t X = WindowWith("Errors", 30s);
  ASSERT_NE(X, 0u) << "the Errors window did not appear";
  Xdotool({"windowmove", "--sync", std::to_string(X), "500", "350"});
  const TyGrab Rows = GrabUntil(X, 30s, [](const TyGrab& G) { return TextLines(Crop(G, {0, 55, G.Width, 20})) > 0; });
  Keep(Rows, "template-messages-errors");
  const TyGrab RowHint = HintAt(X, 60, 64, "row-hint");
  ASSERT_FALSE(RowHint.Pixels.empty()) << "no hint over the message's row";
  EXPECT_TRUE(ShowsWholeMessage(RowHint)) << "the row's hint does not show the whole message";
}

}  // namespace
