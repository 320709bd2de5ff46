// The program as an XML author meets it: the caret on an element name of a
// document whose schema is missing shows no message box (the error bar
// says it once) and the program goes on answering keys; Format with the
// shipped preferences keeps the text of every element; Format of a JSON
// document is one undo step; the shipped sample
// opens valid; a DocBook 4.5 document is validated through the system's
// catalog; a Schematron schema changed on disk by another program is read
// again at the next validation; the window answers while an XPath
// evaluation over a large document runs; a plain document that is not
// well-formed shows its error until it is mended.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs as authoring-*.ppm.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

class AuthoringDisplay : public TyProgramFixture {
 protected:
  // The message boxes on the screen now.
  size_t Boxes() {
    return Screen->Windows([](const std::string& T) { return T == " Tavrix" || T == "Tavrix"; }).size();
  }
  // Saves the document in front (Ctrl+S) and answers File once it differs
  // from Old, empty when it did not within 20 seconds.
  std::string SaveAndRead(const std::filesystem::path& File, const std::string& Old) {
    Xdotool({"key", "ctrl+s"});
    std::string Saved;
    const auto End = TyClock::now() + 20s;
    while (TyClock::now() < End && (Saved = ReadFile(File)) == Old) std::this_thread::sleep_for(50ms);
    return Saved == Old ? std::string() : Saved;
  }
  // Opens File, formats it with Ctrl+M once its window is steady, and
  // waits until the formatted text is on the screen; the grabs before and
  // after are kept as <Shots>-before and <Shots>-after. The window (0: none
  // appeared).
  xcb_window_t OpenAndFormat(const std::filesystem::path& File, const std::string& Shots) {
    Start(File);
    const xcb_window_t W = DocumentWindow(File);
    if (W == 0) return 0;
    Focus(W);
    const TyGrab Before = SteadyGrab(W);
    Keep(Before, Shots + "-before");
    Xdotool({"key", "ctrl+m"});
    GrabUntil(W, 20s, [&](const TyGrab& G) { return !(G == Before); });
    Keep(SteadyGrab(W), Shots + "-after");
    return W;
  }
  // OpenAndFormat, then the saved text without CR (the document's line
  // ends are LF); empty when no window appeared or nothing was saved.
  std::string FormatAndSave(const std::filesystem::path& File, const std::string& Text, const std::string& Shots) {
    if (OpenAndFormat(File, Shots) == 0) return {};
    std::string Saved = SaveAndRead(File, Text);
    std::erase(Saved, '\r');
    return Saved;
  }
};

TEST_F(AuthoringDisplay, TheCaretOnANameBesideAMissingSchemaShowsNoBox) {
  const auto File = WriteDocument("missing.xml",
                                  "<?xml version='1.0'?>\n"
                                  "<doc xmlns='urn:d' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
                                  "xsi:schemaLocation='urn:d nothere.xsd'>\n"
                                  "<Amount>5</Amount>\n"
                                  "</doc>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  // The missing schema is said in the error bar.
  const TyGrab Said = GrabUntil(W, 30s, [](const TyGrab& G) { return IconPixels(G, ErrorIconColor) > 20; });
  Keep(Said, "authoring-missing-said");
  ASSERT_GT(IconPixels(Said, ErrorIconColor), 20) << "the error bar does not say the schema is missing";

  // The caret into the name "Amount", as a click puts it; the program is
  // idle then and updates its actions (which look for the name's link).
  Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "Down", "Home", "Right", "Right", "Right"});
  const TyGrab Before = SteadyGrab(W);
  EXPECT_EQ(Boxes(), 0u) << "a message box came up for the caret on the name";
  // Keys still reach the editor: the typed letters show.
  Xdotool({"key", "--delay", "40", "q", "q", "q"});
  const TyGrab After = GrabUntil(W, 20s, [&](const TyGrab& G) { return !(G == Before); });
  const TyGrab Settled = SteadyGrab(W);
  Keep(Settled, "authoring-missing-typed");
  EXPECT_FALSE(Settled == Before) << "the typed letters did not show";
  EXPECT_EQ(Boxes(), 0u) << "a message box came up";
  EXPECT_GT(IconPixels(Settled, ErrorIconColor), 20) << "the error bar no longer says it";
  (void)After;
}

TEST_F(AuthoringDisplay, FormatWithTheShippedPreferencesKeepsTheTextOfEveryElement) {
  const std::string Text =
      "<?xml version=\"1.0\"?>\n"
      "<root><a><b/></a>\n"
      "<e><![CDATA[ <raw> ]]></e>\n"
      "<pre xmlns=\"http://www.w3.org/1999/xhtml\">  line one\n    line two</pre>\n"
      "<programlisting>int  x;   // the count\nreturn x;</programlisting>\n"
      "<para>Some <emphasis>marked</emphasis>   text\n   over   lines</para>\n"
      "<script>var a = 1; // one\nvar b = 2;</script>\n"
      "</root>\n";
  const std::string Saved = FormatAndSave(WriteDocument("format.xml", Text), Text, "authoring-format");
  ASSERT_FALSE(Saved.empty()) << "no window, or Format changed nothing, or the document was not saved";
  EXPECT_EQ(Saved.find("<a><b/></a>"), std::string::npos) << "the markup was not laid out:\n" << Saved;
  // Each element's text as it was written.
  for (const char* Kept :
       {"<e><![CDATA[ <raw> ]]></e>", "<pre xmlns=\"http://www.w3.org/1999/xhtml\">  line one\n    line two</pre>",
        "<programlisting>int  x;   // the count\nreturn x;</programlisting>",
        "<para>Some <emphasis>marked</emphasis>   text\n   over   lines</para>",
        "<script>var a = 1; // one\nvar b = 2;</script>"})
    EXPECT_NE(Saved.find(Kept), std::string::npos) << "changed: " << Kept << "\nin:\n" << Saved;
}

// Format of a document whose DTD cannot be read (a fontconfig-style URN
// system identifier) formats it without a box; the inline child of a mixed
// paragraph keeps its line, and the file's last line break stays.
TEST_F(AuthoringDisplay, FormatOfADocumentWhoseDTDCannotBeReadFormatsIt) {
  const std::string Text =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      "<fontconfig><dir>/usr/share/fonts</dir>\n"
      "<description>See <link> <b>this</b></link>.</description></fontconfig>\n";
  const std::string Saved = FormatAndSave(WriteDocument("fonts.conf.xml", Text), Text, "authoring-format-urn");
  EXPECT_EQ(Boxes(), 0u) << "a message box came up for Format";
  ASSERT_FALSE(Saved.empty()) << "no window, or Format changed nothing, or the document was not saved";
  EXPECT_EQ(Saved.find("<fontconfig><dir>"), std::string::npos) << "the markup was not laid out:\n" << Saved;
  EXPECT_NE(Saved.find("<description>See <link> <b>this</b></link>.</description>"), std::string::npos) << Saved;
  EXPECT_EQ(Saved.back(), '\n') << "the last line break was dropped";
  EXPECT_FALSE(Saved.ends_with("\n\n")) << "a line break was added";
}

// A file of a binary extension saved with its text as it was read (a
// letter typed and taken back, which makes Save do its work) is written as
// it was read, byte for byte, its odd last byte included.
TEST_F(AuthoringDisplay, ABinaryExtensionFileSavedWithoutAChangeKeepsItsBytes) {
  const std::string Bytes = "<r>hello</r>\n";
  const auto File = WriteDocument("page.html.db", Bytes);
  // An old time: the save shows as a newer one.
  const auto Old = std::filesystem::last_write_time(File) - std::chrono::hours(1);
  std::filesystem::last_write_time(File, Old);
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  Keep(SteadyGrab(W), "authoring-binary-opened");
  Xdotool({"key", "--delay", "80", "x", "BackSpace", "ctrl+s"});
  const auto End = TyClock::now() + 20s;
  while (TyClock::now() < End && std::filesystem::last_write_time(File) == Old) std::this_thread::sleep_for(50ms);
  ASSERT_NE(std::filesystem::last_write_time(File), Old) << "the document was not saved";
  Keep(SteadyGrab(W), "authoring-binary-saved");
  EXPECT_EQ(Boxes(), 0u) << "a message box came up for the save";
  EXPECT_EQ(ReadFile(File), Bytes);
  // Save As offers the Unicode encodings after Binary: UTF-8 (the second)
  // writes the units read as text.
  Xdotool({"key", "ctrl+shift+s"});
  const xcb_window_t Save = Screen->WaitWindow([](const std::string& T) { return T == "Save File As"; }, 30s,
                                               [this] { return ChildEnded(); });
  ASSERT_NE(Save, 0u) << "Save As opened no dialog";
  PaintedGrab(Save);
  Focus(Save);
  Xdotool({"key", "--delay", "80", "alt+e", "Home", "Down", "alt+n", "ctrl+a"});
  Xdotool({"type", "--delay", "40", "page.txt"});
  std::this_thread::sleep_for(300ms);
  Keep(Screen->Grab(Save), "authoring-binary-save-as");
  Xdotool({"key", "Return"});
  WaitGone(Save, 10s);
  const auto Text = File.parent_path() / "page.txt";
  const auto Until = TyClock::now() + 20s;
  while (TyClock::now() < Until && !std::filesystem::exists(Text)) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ReadFile(Text), "\xE7\x88\xBC\xE6\xA0\xBE\xE6\xB1\xA5\xE6\xBD\xAC\xE2\xBC\xBC\xE3\xB9\xB2");
}

// Format of a compact JSON document lays it out over many lines as one
// undo step: one Undo brings the compact text back, one Redo the laid-out
// text, each as a save writes it.
TEST_F(AuthoringDisplay, FormatOfAJSONDocumentIsOneUndoStep) {
  std::string Text = "[";
  for (int I = 0; I < 400; ++I)
    Text += std::string(I ? "," : "") + (I % 4 ? "" : "\n") + "{\"id\":" + std::to_string(I) +
            ",\"tags\":[1,{\"c\":\"x\"}],\"open\":" + (I % 2 ? "true" : "false") + "}";
  Text += "]\n";
  const auto File = WriteDocument("format.json", Text);
  const xcb_window_t W = OpenAndFormat(File, "authoring-json");
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const std::string Formatted = SaveAndRead(File, Text);
  ASSERT_FALSE(Formatted.empty()) << "Format changed nothing or the document was not saved";
  EXPECT_GT(std::count(Formatted.begin(), Formatted.end(), '\n'), 3000) << Formatted.substr(0, 400);
  // The same values: the texts agree once the layout's white space is gone
  // (the strings hold none).
  auto Bare = [](std::string S) {
    std::erase_if(S, [](char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t'; });
    return S;
  };
  EXPECT_EQ(Bare(Formatted), Bare(Text));
  Xdotool({"key", "ctrl+z"});
  EXPECT_EQ(SaveAndRead(File, Formatted), Text) << "one Undo did not bring the compact text back";
  Keep(SteadyGrab(W), "authoring-json-undone");
  Xdotool({"key", "ctrl+y"});
  EXPECT_EQ(SaveAndRead(File, Text), Formatted) << "one Redo did not bring the formatted text back";
  Keep(SteadyGrab(W), "authoring-json-redone");
}

TEST_F(AuthoringDisplay, TheShippedSampleOpensValid) {
  const std::filesystem::path Samples = std::filesystem::path(TAVRIX_PROGRAM).parent_path() / "Samples";
  ASSERT_TRUE(std::filesystem::exists(Samples / "Sample.xml"));
  for (const char* Name : {"Sample.xml", "Sample.xsd"}) WriteDocument(Name, ReadFile(Samples / Name));
  const auto File = Root / "docs" / "Sample.xml";
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  const TyGrab G = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Keep(G, "authoring-sample");
  EXPECT_GT(IconPixels(G, ValidIconColor), 20) << "the sample does not show the success icon";
  EXPECT_EQ(IconPixels(G, ErrorIconColor), 0);
}

// DocBook 4.5 by its public identifier and web address, read through the
// system's catalog (Debian's /etc/xml/catalog maps both to docbook-xml's
// files): validated without the network; an element DocBook does not know
// is then marked.
TEST_F(AuthoringDisplay, ADocBook45DocumentIsValidatedThroughTheSystemCatalog) {
  if (!std::filesystem::exists("/etc/xml/catalog") ||
      !std::filesystem::exists("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd"))
    GTEST_SKIP() << "docbook-xml is not installed (scripts/install-deps.sh)";
  const auto File = WriteDocument("article.xml",
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
                                  "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n"
                                  "<article>\n<title>A title</title>\n<para>Some text.</para>\n</article>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  const TyGrab Valid = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Keep(Valid, "authoring-docbook-valid");
  EXPECT_GT(IconPixels(Valid, ValidIconColor), 20) << "the DocBook document was not validated";
  EXPECT_EQ(IconPixels(Valid, ErrorIconColor), 0);
  // "<para>" becomes "<parax>": DocBook knows no such element.
  Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "Down", "Down", "Down", "Home", "Right", "Right", "Right",
           "Right", "Right", "x"});
  const TyGrab Invalid = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ErrorIconColor) > 20; });
  Keep(Invalid, "authoring-docbook-invalid");
  EXPECT_GT(IconPixels(Invalid, ErrorIconColor), 20) << "an unknown element was not marked";
}

TEST_F(AuthoringDisplay, ASchematronSchemaChangedOnDiskIsReadAgain) {
  const auto Schema = WriteDocument("r.sch",
                                    "<schema xmlns='http://purl.oclc.org/dsdl/schematron'><pattern><rule context='r'>"
                                    "<assert test='@n'>r needs an n.</assert></rule></pattern></schema>\n");
  const auto File = WriteDocument(
      "rule.xml", "<?xml-model href='r.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n<r n='1'/>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  const TyGrab Valid = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  ASSERT_GT(IconPixels(Valid, ValidIconColor), 20) << "no success icon in the error bar";

  // Another program changes the rule: r now needs an m.
  WriteDocument("r.sch",
                "<schema xmlns='http://purl.oclc.org/dsdl/schematron'><pattern><rule context='r'>"
                "<assert test='@m'>r needs an m, not only an n.</assert></rule></pattern></schema>\n");
  // A typed blank and its removal validate the document again.
  Xdotool({"key", "--delay", "40", "ctrl+End", "space"});
  Xdotool({"key", "--delay", "40", "BackSpace"});
  const TyGrab Invalid = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ErrorIconColor) > 20; });
  Keep(Invalid, "authoring-schematron-changed");
  EXPECT_GT(IconPixels(Invalid, ErrorIconColor), 20) << "the changed schema was not read again";
  (void)Schema;
}

// The pixels of a grab in the colour of the editor's selection.
int SelectedPixels(const TyGrab& G) {
  int N = 0;
  for (uint32_t P : G.Pixels) N += (P & 0xFFFFFF) == 0xADD6FF;
  return N;
}

// The rows of a grab of the XPath window below its box (From) holding
// pixels of the colour of element names in its list (a dark red), as bands
// of consecutive rows: [first, last] each.
std::vector<std::pair<int, int>> NameBands(const TyGrab& G, int From = 95) {
  std::vector<std::pair<int, int>> Bands;
  for (int Y = From; Y < G.Height; ++Y) {
    int N = 0;
    for (int X = 0; X < G.Width / 2; ++X) N += (G.At(X, Y) & 0xFFFFFF) == 0x800000;
    if (N == 0) continue;
    if (!Bands.empty() && Bands.back().second == Y - 1) Bands.back().second = Y;
    else Bands.emplace_back(Y, Y);
  }
  return Bands;
}

TEST_F(AuthoringDisplay, AClickOnAnXPathResultTakesTheCaretToItsNode) {
  const auto File = WriteDocument("nodes.xml",
                                  "<?xml version=\"1.0\"?>\n<list>\n  <item>one</item>\n  <item>two</item>\n"
                                  "  <item>three</item>\n</list>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  SteadyGrab(W);
  Xdotool({"key", "ctrl+alt+x"});
  const xcb_window_t X = WindowWith("XPath", 30s);
  ASSERT_NE(X, 0u) << "the XPath window did not appear";
  // The floating window away from the editor's text, the expression typed
  // into its box.
  Xdotool({"windowmove", "--sync", std::to_string(X), "600", "300"});
  Xdotool({"mousemove", "--window", std::to_string(X), "100", "73", "click", "1"});
  Xdotool({"type", "--delay", "40", "//item"});
  const TyGrab Listed = GrabUntil(X, 30s, [](const TyGrab& G) { return NameBands(G).size() >= 3; });
  Keep(Listed, "authoring-xpath-listed");
  const auto Bands = NameBands(Listed);
  ASSERT_GE(Bands.size(), 3u) << "the XPath window lists no nodes";
  const TyGrab Before = SteadyGrab(W);
  // A click on the last result: the third item.
  const int Row = (Bands.back().first + Bands.back().second) / 2;
  Xdotool({"mousemove", "--window", std::to_string(X), "40", std::to_string(Row), "click", "1"});
  const TyGrab After =
      GrabUntil(W, 20s, [&](const TyGrab& G) { return SelectedPixels(G) > SelectedPixels(Before) + 500; });
  Keep(After, "authoring-xpath-clicked");
  EXPECT_GT(SelectedPixels(After), SelectedPixels(Before) + 500) << "the node was not selected in the editor";
}

// The rows of a grab of the Errors window (below its caption and column
// headers) and how many of their pixels are text: dark.
std::vector<uint32_t> ErrorRows(const TyGrab& G) {
  std::vector<uint32_t> R;
  for (int Y = 55; Y < G.Height; ++Y)
    for (int X = 0; X < G.Width; ++X) R.push_back(G.At(X, Y) & 0xFFFFFF);
  return R;
}
int TextPixels(const std::vector<uint32_t>& Rows) {
  int N = 0;
  for (uint32_t P : Rows) N += ((P >> 16) & 0xFF) < 100 && ((P >> 8) & 0xFF) < 100 && (P & 0xFF) < 100;
  return N;
}

// A plain document that is not well-formed: the background check shows the
// error in the error bar, and once the end tag is mended the bar says the
// document is well-formed.
TEST_F(AuthoringDisplay, APlainDocumentNotWellFormedShowsItsErrorUntilMended) {
  const auto File = WriteDocument("plain.xml", "<?xml version='1.0'?>\n<r>\n<a>text</b>\n</r>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  const TyGrab Said = GrabUntil(W, 30s, [](const TyGrab& G) { return IconPixels(G, ErrorIconColor) > 20; });
  Keep(Said, "authoring-plain-error");
  ASSERT_GT(IconPixels(Said, ErrorIconColor), 20) << "the error bar does not show the mismatched end tag";
  // "</b>" becomes "</a>".
  Xdotool({"mousemove", "--window", std::to_string(W), "300", "250", "click", "1"});
  Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "Down", "End", "Left", "BackSpace", "a"});
  const TyGrab Mended = GrabUntil(W, 30s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Keep(Mended, "authoring-plain-mended");
  EXPECT_GT(IconPixels(Mended, ValidIconColor), 20) << "the error bar does not show the mended document";
}

// The Errors tool window lists what background validation found for the
// document in front, as the error bar shows it: after the start, after a
// switch to another document (a click on its tab) and after a fix typed
// into it.
TEST_F(AuthoringDisplay, TheErrorsWindowFollowsTheDocumentInFront) {
  WriteDocument("n.xsd",
                "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>\n"
                "  <xs:element name='r'><xs:complexType>\n"
                "    <xs:attribute name='n' type='xs:integer'/>\n"
                "  </xs:complexType></xs:element>\n"
                "</xs:schema>\n");
  const auto Bad = WriteDocument(
      "bad.xml", "<?xml-model href='n.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>\n<r n='12x'/>\n");
  const auto Good = WriteDocument("good.xml", "<?xml version='1.0'?>\n<plain/>\n");
  StartWith({Bad.string(), Good.string()});
  const xcb_window_t W = DocumentWindow(Good);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  GrabUntil(W, 30s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Xdotool({"key", "ctrl+alt+r"});
  const xcb_window_t X = WindowWith("Errors", 30s);
  ASSERT_NE(X, 0u) << "the Errors window did not appear";
  Xdotool({"windowmove", "--sync", std::to_string(X), "500", "350"});
  Focus(W);
  const TyGrab Front = GrabUntil(X, 30s, [](const TyGrab& G) { return TextPixels(ErrorRows(G)) > 50; });
  Keep(Front, "authoring-errors-front");
  ASSERT_GT(TextPixels(ErrorRows(Front)), 50) << "the Errors window does not show the front document's result";

  // The other document in front: its error in place of the first's result.
  Xdotool({"mousemove", "--window", std::to_string(W), "47", "63", "click", "1"});
  const TyGrab Switched = GrabUntil(
      X, 30s, [&](const TyGrab& G) { return TextPixels(ErrorRows(G)) > 50 && ErrorRows(G) != ErrorRows(Front); });
  Keep(Switched, "authoring-errors-switched");
  Keep(SteadyGrab(W), "authoring-errors-switched-main");
  EXPECT_GT(TextPixels(ErrorRows(Switched)), 50) << "the Errors window shows nothing after the switch";
  EXPECT_NE(ErrorRows(Switched), ErrorRows(Front)) << "the previous document's result stayed";
  EXPECT_GT(IconPixels(SteadyGrab(W), ErrorIconColor), 20) << "the error bar does not show the error";

  // "12x" becomes "12": the error row gives way to the valid result.
  Xdotool({"mousemove", "--window", std::to_string(W), "300", "250", "click", "1"});
  Xdotool({"key", "--delay", "40", "ctrl+Home", "Down", "End", "Left", "Left", "Left", "BackSpace"});
  const TyGrab Fixed = GrabUntil(
      X, 30s, [&](const TyGrab& G) { return TextPixels(ErrorRows(G)) > 50 && ErrorRows(G) != ErrorRows(Switched); });
  Keep(Fixed, "authoring-errors-fixed");
  Keep(SteadyGrab(W), "authoring-errors-fixed-main");
  EXPECT_NE(ErrorRows(Fixed), ErrorRows(Switched)) << "the fixed error stayed";
  EXPECT_GT(IconPixels(SteadyGrab(W), ValidIconColor), 20) << "the error bar does not show the fix";

  // The error typed again ("12" becomes "12x"): a click on its row selects
  // the error's range in the editor (the row is on its marker, not at 1:1).
  Xdotool({"key", "x"});
  const TyGrab Again = GrabUntil(
      X, 30s, [&](const TyGrab& G) { return TextPixels(ErrorRows(G)) > 50 && ErrorRows(G) != ErrorRows(Fixed); });
  ASSERT_NE(ErrorRows(Again), ErrorRows(Fixed)) << "the error typed again is not listed";
  const int Unselected = SelectedPixels(SteadyGrab(W));
  Xdotool({"mousemove", "--window", std::to_string(X), "40", "64", "click", "1"});
  const TyGrab Jumped = GrabUntil(W, 20s, [&](const TyGrab& G) { return SelectedPixels(G) > Unselected + 50; });
  Keep(Jumped, "authoring-errors-jumped");
  EXPECT_GT(SelectedPixels(Jumped), Unselected + 50) << "a click on the row did not select its error";
}

// The pixels of a grab in the colour of a number in the XPath window's
// results.
int NumberPixels(const TyGrab& G) {
  int N = 0;
  for (uint32_t P : G.Pixels) N += (P & 0xFFFFFF) == 0x267F99;
  return N;
}

// An XPath evaluation over a large document runs beside the window: while
// the tree is built and a long expression computes, every caret move in
// the editor shows at once; an expression typed into the box stops the
// running one, and the count it asks for appears.
TEST_F(AuthoringDisplay, TheWindowAnswersWhileAnXPathEvaluationRuns) {
  // About 40 MiB of items: the tree alone takes a few seconds.
  std::string Text = "<?xml version=\"1.0\"?>\n<list>\n";
  const int Items = 570000;
  Text.reserve(size_t(Items) * 75);
  for (int I = 0; I < Items; ++I)
    Text += "  <item n=\"" + std::to_string(I) + "\"><name>entry " + std::to_string(I) + "</name><value>" +
            std::to_string((I * 7919) % 1000003) + "</value></item>\n";
  Text += "</list>\n";
  const auto File = WriteDocument("large.xml", Text);
  Text = std::string();
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  SteadyGrab(W);
  Xdotool({"key", "ctrl+alt+x"});
  const xcb_window_t X = WindowWith("XPath", 30s);
  ASSERT_NE(X, 0u) << "the XPath window did not appear";
  Xdotool({"windowmove", "--sync", std::to_string(X), "600", "300"});
  const TyGrab Empty = SettledGrab(X);
  ASSERT_EQ(NumberPixels(Empty), 0);
  // An expression that computes for minutes once the tree is built.
  Xdotool({"mousemove", "--window", std::to_string(X), "100", "73", "click", "1"});
  Xdotool({"type", "--delay", "40",
           "sum(for $i in 1 to 100000, $j in 1 to 100000 return ($i * $j) mod 7) + count(//item)"});
  const auto Typed = TyClock::now();
  const TyGrab Long = GrabUntil(X, 20s, [&](const TyGrab& G) { return !(G == Empty); });
  Keep(Long, "authoring-xpath-long-typed");
  // The caret moves in the editor while the pass builds the tree and
  // evaluates: each move is drawn. A pass begins after a quiet period
  // (500 ms after an edit or a caret move, which restarts it), so the moves
  // are 600 ms apart: the pass begins after the first and the later ones
  // come while it runs. (Escape closes the box's completion list first; the
  // click puts the caret into the editor.)
  Xdotool({"key", "Escape"});
  Focus(W);
  Xdotool({"mousemove", "--window", std::to_string(W), "300", "200", "click", "1"});
  TyGrab Before = SettledGrab(W);
  int Moves = 0;
  while (TyClock::now() < Typed + 8s) {
    std::this_thread::sleep_for(600ms);
    Xdotool({"key", "Down"});
    const TyGrab Moved = GrabUntil(W, 10s, [&](const TyGrab& G) { return !(G == Before); });
    ASSERT_FALSE(Moved == Before) << "caret move " << Moves + 1 << " was not drawn while the evaluation ran";
    Before = Moved;
    ++Moves;
  }
  Keep(Before, "authoring-xpath-moved");
  // Below the box nothing has changed: no result, no error.
  const TyGrab Running = Screen->Grab(X);
  Keep(Running, "authoring-xpath-running");
  const TavrixDisplay::TyArea Results{0, 90, Running.Width, Running.Height - 90};
  EXPECT_TRUE(Crop(Running, Results) == Crop(Long, Results)) << "the long expression ended or failed";
  // A new expression in the box: it shows, stops the running one, and its
  // count appears.
  Xdotool({"mousemove", "--window", std::to_string(X), "100", "73", "click", "1"});
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "--delay", "40", "count(//item)"});
  const TyGrab Counted = GrabUntil(X, 60s, [](const TyGrab& G) { return NumberPixels(G) > 8; });
  Keep(Counted, "authoring-xpath-counted");
  EXPECT_GT(NumberPixels(Counted), 8) << "the count did not appear: the running evaluation went on";
  Keep(SteadyGrab(W), "authoring-xpath-counted-main");
}

}  // namespace
