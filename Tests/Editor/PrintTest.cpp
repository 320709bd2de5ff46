// Printing: the page layout of TxPrinter on a recording device with a
// scripted job (rows, page range, colour runs, cancel, failing device
// calls), and TxEditor::Print on the PDF printer, read back with poppler's
// tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include "Coloring/ColoringManager_y.h"
#include "Coloring/LookOnlyColoring.h"
#include "Controls/PrintPageNotifier_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Editor/Printer_xT.h"
#include "EditorSupport.h"
#include "IO/URL_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

// Items of four characters; by default the item at column C has the colour
// 0x10 × its number on the line (1, 2, ...), so a drawn run tells which item
// it came from.
class TyFourCharColoring final : public CyObject, public virtual IyLineColoring {
 public:
  explicit TyFourCharColoring(const Ref<IxTextItems>& Items, std::function<TColor(Integer Column)> Colour = ColorOf)
      : _Items(Items), _Colour(std::move(Colour)) {}
  void First(Integer Line, bool, Int64, Int64) override {
    if (Line == BrokenLine) throw QuillException(u"The colouring is broken.");
    _Count = _Items->getItems(Line)->TextUTF16.Count;
    _Text = _Items->getItems(Line)->TextUTF16.getAsText();
    _Pos = 1;
  }
  void Next() override { _Pos += 4; }
  void ScanUntilEndOfLine(PxItem Item, bool, Int64& StackG, Int64& StackS) override {
    ScanStatelessLine(Item, StackG, StackS);
  }
  void UpdateAllLines__PARALLEL__(Int64& TotalDelta) override { UpdateStatelessLines(_Items, TotalDelta); }
  Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() override { return nullptr; }
  Ref<IxXMLParser> getXMLParser() override { return nullptr; }
  Int64 getStartStackG() override { return StatelessLineState; }
  Int64 getStartStackS() override { return StatelessLineState; }
  bool getIsDone() override { return _Pos > _Count; }
  TColor getItemBackgroundColor() override { return 0xFFFFFF; }
  TColor getItemForegroundColor() override { return _Colour(_Pos); }
  TFontStyles getItemStyles() override { return 0; }
  Integer getItemLinepos() override { return _Pos; }
  const Char* getItemText() override { return _Text + _Pos - 1; }
  Integer getItemTextCount() override { return std::min(4, _Count - _Pos + 1); }
  Int64 getStackG() override { return StatelessLineState; }
  Int64 getStackS() override { return StatelessLineState; }
  static TColor ColorOf(Integer Column) { return 0x10 * ((Column - 1) / 4 + 1); }
  // First raises on this line.
  Integer BrokenLine = 0;

 private:
  Ref<IxTextItems> _Items;
  std::function<TColor(Integer Column)> _Colour;
  const Char* _Text = u"";
  Integer _Count = 0, _Pos = 1;
};

// A printer whose job calls are logged instead of reaching a device; the
// call named by FailOn answers failure (for page calls: on page FailPage).
class TyScriptedPrinter final : public TxPrinter {
 public:
  using TxPrinter::TxPrinter;
  std::vector<std::string> Calls;
  std::string FailOn;
  Integer FailPage = 0;

 protected:
  int Call(const std::string& Name) {
    Calls.push_back(Name);
    return Name == FailOn && (FailPage == 0 || FailPage == getCurrentPage()) ? 0 : 1;
  }
  int DeviceStartDoc(const TDocInfo&) override { return Call("StartDoc"); }
  int DeviceStartPage() override { return Call("StartPage"); }
  int DeviceEndPage() override { return Call("EndPage"); }
  int DeviceEndDoc() override { return Call("EndDoc"); }
  int DeviceAbortDoc() override { return Call("AbortDoc"); }
};

// Recording metrics: font height −16 gives 8-pixel characters and 20-pixel
// rows. A device 128 × 180 has Left 24, Right 104 (nine characters a row),
// Top 60 and Bottom 120 (three rows a page).
struct TyPrintLayout {
  Ref<TxEditor> Editor;
  Ref<TyRecordingDevice> Device = New<TyRecordingDevice>(128, 180);
  Ref<IxCanvas> Canvas = New<TxCanvas>(Ref<IxDC>(Device));
  Ref<TyScriptedPrinter> Printer;
  Ref<TyFourCharColoring> Coloring;
  std::vector<std::string> Events;

  TyPrintLayout(StringView Text, Integer FirstPage, Integer LastPage, Integer Width = 128) {
    if (Width != 128) Device = New<TyRecordingDevice>(Width, 180), Canvas = New<TxCanvas>(Ref<IxDC>(Device));
    Canvas->getFont()->setHeight(-16);
    Editor = New<TxEditor>();
    Editor->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
    const Ref<IxTextItems> Items = Editor->getTextItems();
    Coloring = New<TyFourCharColoring>(Items);
    Printer = New<TyScriptedPrinter>(u"Title", Canvas, Coloring, Items, FirstPage, LastPage, 4);
    Printer->setOnAbortPrint([this](TxObject*) { Events.push_back("abort"); });
    Printer->setOnEndPrint([this](TxObject*) { Events.push_back("end"); });
    Printer->setOnPrintPage([this](TxObject*, Integer Page, bool Visible, bool& Cancel) {
      Events.push_back("page " + std::to_string(Page) + (Visible ? "" : " hidden"));
      Cancel = Page == CancelAtPage;
    });
  }
  Integer CancelAtPage = 0;

  // Every text drawn as "text@x,y#colour" (colour in hex).
  std::vector<std::string> Texts() {
    std::vector<std::string> R;
    for (const TyRecord& Rec : RecordingLog(Device->getDC())) {
      if (Rec.Kind != TyRecordKind::Text) continue;
      char Colour[16];
      snprintf(Colour, sizeof Colour, "%X", Rec.Color);
      R.push_back(CharToUTF8Lenient(Rec.Text) + "@" + std::to_string(Rec.From.X) + "," + std::to_string(Rec.From.Y) +
                  "#" + Colour);
    }
    return R;
  }
  // The texts on the text rows alone (no title, no page number).
  std::vector<std::string> RowTexts() {
    std::vector<std::string> R;
    for (const std::string& T : Texts())
      if (T.rfind("Title@", 0) != 0 && T.rfind("Page ", 0) != 0) R.push_back(T);
    return R;
  }
};

using TyStrings = std::vector<std::string>;

TEST(PrinterLayout, RowsWrapBetweenCharactersInColourRunsAndPagesBreakBetweenRows) {
  // 30 characters: rows of nine, the fourth row on page 2; a blank line
  // takes a row; the last line starts page 3 only because it does not fit.
  TyPrintLayout P(u"abcdefghijklmnopqrstuvwxyz0123\n\nxy\n\n\nz", -1, -1);
  P.Printer->Print();
  EXPECT_EQ(P.RowTexts(), (TyStrings{"abcd@24,60#10", "efgh@56,60#20", "i@88,60#30",     //
                                     "jkl@24,80#30", "mnop@48,80#40", "qr@80,80#50",     //
                                     "st@24,100#50", "uvwx@40,100#60", "yz0@72,100#70",  //
                                     "1@24,60#70", "23@32,60#80",                        // page 2
                                     "xy@24,100#10",                                     // after the blank row
                                     "z@24,60#10"}));                                    // page 3
  EXPECT_EQ(P.Printer->Calls,
            (TyStrings{"StartDoc", "StartPage", "EndPage", "StartPage", "EndPage", "StartPage", "EndPage", "EndDoc"}));
  EXPECT_EQ(P.Events, (TyStrings{"page 1", "page 2", "end"}));
  // Header and footer: the title centred at the top of the printable area,
  // "Page n" centred two rows below Bottom, grey rules a row off the text.
  const TyStrings All = P.Texts();
  EXPECT_EQ(All[0], "Title@44,0#0");
  EXPECT_EQ(std::count(All.begin(), All.end(), "Page 2@40,160#0"), 1);
  Integer Rules = 0;
  for (const TyRecord& R : RecordingLog(P.Device->getDC()))
    if (R.Kind == TyRecordKind::Line) {
      ++Rules;
      EXPECT_EQ(R.Color, 0x808080u);
      EXPECT_TRUE((R.From == TPoint{24, 40} && R.To == TPoint{104, 40}) ||
                  (R.From == TPoint{24, 140} && R.To == TPoint{104, 140}));
    }
  EXPECT_EQ(Rules, 6);
}

TEST(PrinterLayout, TabsKeepTheLineStopsOnContinuationRowsAndTooWideCharactersEndTheLine) {
  // Tab stops every 4 × 8 pixels from the line's start: "abcdefgh" ends at
  // 64, the tab at 96, which does not fit a row of 80: the tab opens row 2
  // and keeps its 32 pixels, so "x" follows 32 pixels after the margin.
  TyPrintLayout Tabs(u"abcdefgh\tx", -1, -1);
  Tabs.Printer->Print();
  EXPECT_EQ(Tabs.RowTexts(), (TyStrings{"abcd@24,60#10", "efgh@56,60#20", "\tx@24,80#30"}));
  // A printable width of 12 holds one 8-pixel character; the wide one (16)
  // never fits, so the rest of its line is dropped (its row still counts)
  // and the next line goes on below.
  TyPrintLayout Wide(u"ab\u4E2Dcd\ne", -1, -1, 60);
  Wide.Printer->Print();
  EXPECT_EQ(Wide.RowTexts(), (TyStrings{"a@24,60#10", "b@24,80#10", "e@24,100#10"}));
}

TEST(PrinterLayout, PageRangeLaysOutEveryPageButOutputsOnlyTheRange) {
  // Fifteen lines: five pages of three rows.
  String Text;
  for (Char C = u'a'; C < u'a' + 15; ++C) Text += String(1, C) + (C < u'a' + 14 ? u"\n" : u"");
  TyPrintLayout P(Text, 2, 3);
  P.Printer->Print();
  EXPECT_EQ(P.Events, (TyStrings{"page 1 hidden", "page 2", "page 3", "page 4 hidden", "end"}));
  EXPECT_EQ(P.Printer->Calls, (TyStrings{"StartDoc", "StartPage", "EndPage", "StartPage", "EndPage", "EndDoc"}));
  EXPECT_EQ(P.RowTexts(),
            (TyStrings{"d@24,60#10", "e@24,80#10", "f@24,100#10", "g@24,60#10", "h@24,80#10", "i@24,100#10"}));
  const TyStrings All = P.Texts();
  EXPECT_EQ(std::count_if(All.begin(), All.end(), [](const std::string& T) { return T.rfind("Page", 0) == 0; }), 2);
}

TEST(PrinterLayout, ALineRunningIntoTheRangeKeepsItsColoursAndRangesPastTheEndPrintNothing) {
  // Rows 1 to 3 on page 1 (not output), row 4 ("123", columns 28 to 30) on
  // page 2 in the colours of items 7 and 8.
  TyPrintLayout P(u"abcdefghijklmnopqrstuvwxyz0123", 2, -1);
  P.Printer->Print();
  EXPECT_EQ(P.RowTexts(), (TyStrings{"1@24,60#70", "23@32,60#80"}));

  TyPrintLayout Beyond(u"one line", 3, 4);
  Beyond.Printer->Print();
  EXPECT_EQ(Beyond.Printer->Calls, (TyStrings{"StartDoc", "EndDoc"}));
  EXPECT_TRUE(Beyond.Texts().empty());

  TyPrintLayout Empty(u"", -1, -1);
  Empty.Printer->Print();
  EXPECT_EQ(Empty.Printer->Calls, (TyStrings{"StartDoc", "StartPage", "EndPage", "EndDoc"}));
  EXPECT_EQ(Empty.Texts(), (TyStrings{"Title@44,0#0", "Page 1@40,160#0"}));
  EXPECT_EQ(Empty.Events, (TyStrings{"end"}));
}

TEST(PrinterJob, CancelAbortsAtThePageBreakAndTheLastPageCannotBeCancelled) {
  String Text;
  for (Integer I = 0; I < 8; ++I) Text += u"line\n";
  TyPrintLayout P(Text, -1, -1);  // nine lines: three pages
  P.CancelAtPage = 2;
  P.Printer->Print();  // a cancel is no error
  EXPECT_TRUE(P.Printer->getCancel());
  EXPECT_EQ(P.Events, (TyStrings{"page 1", "page 2", "abort"}));
  EXPECT_EQ(P.Printer->Calls, (TyStrings{"StartDoc", "StartPage", "EndPage", "StartPage", "EndPage", "AbortDoc"}));

  TyPrintLayout Last(Text, -1, -1);
  Last.CancelAtPage = 3;  // the last page raises no event
  Last.Printer->Print();
  EXPECT_EQ(Last.Events, (TyStrings{"page 1", "page 2", "end"}));
  EXPECT_EQ(Last.Printer->Calls.back(), "EndDoc");
}

TEST(PrinterJob, AFailingDeviceCallAbortsTheJobAndRaisesItsMessage) {
  String Text;
  for (Integer I = 0; I < 8; ++I) Text += u"line\n";
  struct TyCase {
    const char* FailOn;
    Integer FailPage;
    const char16_t* Message;
    TyStrings Calls;
  };
  const TyCase Cases[] = {
      {"StartDoc", 0, u"The printer could not start the print job.", {"StartDoc"}},
      {"StartPage",
       2,
       u"The printer could not start page 2.",
       {"StartDoc", "StartPage", "EndPage", "StartPage", "AbortDoc"}},
      {"EndPage", 1, u"The printer could not end page 1.", {"StartDoc", "StartPage", "EndPage", "AbortDoc"}},
      {"EndDoc",
       0,
       u"The printer could not finish the print job.",
       {"StartDoc", "StartPage", "EndPage", "StartPage", "EndPage", "StartPage", "EndPage", "EndDoc", "AbortDoc"}},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.FailOn);
    TyPrintLayout P(Text, -1, -1);
    P.Printer->FailOn = C.FailOn;
    P.Printer->FailPage = C.FailPage;
    try {
      P.Printer->Print();
      ADD_FAILURE() << "no error";
    } catch (const QuillException& E) {
      EXPECT_EQ(ExceptionMessageW(E), String(C.Message));
    }
    EXPECT_EQ(P.Printer->Calls, C.Calls);
    ASSERT_FALSE(P.Events.empty());
    EXPECT_EQ(P.Events.back(), "abort");
    EXPECT_EQ(std::count(P.Events.begin(), P.Events.end(), "end"), 0);
  }
  // Any other error while lines are printed ends the job the same way.
  TyPrintLayout P(Text, -1, -1);
  P.Coloring->BrokenLine = 4;
  EXPECT_THROW(P.Printer->Print(), QuillException);
  EXPECT_EQ(P.Printer->Calls, (TyStrings{"StartDoc", "StartPage", "AbortDoc"}));
  EXPECT_EQ(P.Events, (TyStrings{"abort"}));
}

// ---------------------------------------------------------------- TxEditor::Print on the PDF printer

// The progress window as a script: logs what printing asks of it and
// presses Cancel at page CancelAtPage.
class TyScriptedNotifier final : public CyObject, public virtual IyPrintPageNotifier {
 public:
  std::vector<std::string> Log;
  Integer CancelAtPage = 0;
  void setFileNameLabel(StringView Text) override { Log.push_back("file " + CharToUTF8Lenient(String(Text))); }
  void setPrinterNameLabel(StringView Text) override { Log.push_back("printer " + CharToUTF8Lenient(String(Text))); }
  void Show() override { Log.push_back("show"); }
  void Repaint() override { Log.push_back("repaint"); }
  void Hide() override { Log.push_back("hide"); }
  void PrintPageEvent(TxObject*, Integer Page, bool Visible, bool& Cancel) override {
    Log.push_back("page " + std::to_string(Page) + (Visible ? "" : " hidden"));
    Cancel = Page == CancelAtPage;
  }
  void AbortPrintEvent(TxObject*) override { Log.push_back("aborted"); }
  void EndPrintEvent(TxObject*) override { Log.push_back("ready"); }
};

std::string RunPrintCommand(const std::string& Command) {
  std::string Out;
  if (FILE* F = popen(Command.c_str(), "r")) {
    char Buffer[4096];
    for (size_t N; (N = fread(Buffer, 1, sizeof Buffer, F)) > 0;) Out.append(Buffer, N);
    pclose(F);
  }
  return Out;
}

bool HavePoppler() { return !RunPrintCommand("command -v pdftotext pdfinfo pdftoppm").empty(); }

class EditorPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) missing";
    if (DefaultPrinterName() != PdfPrinterName) GTEST_SKIP() << "a system printer is the default";
    Notifier = New<TyScriptedNotifier>();
    const Ref<IyPrintPageNotifier> N = Notifier;
    SetPrintPageNotifierFactory([N] { return N; });
    // The box that says where a PDF went is recorded, not shown.
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Boxes.push_back(CharToUTF8Lenient(C.MainInstruction + C.Content));
      return 1;
    });
  }
  void TearDown() override {
    SetTaskDialogAnswerer(nullptr);
    SetPrintPageNotifierFactory(nullptr);
    SetColoringManager(nullptr);
    ReleaseThemeRenderer();
    SetThemeDarkMode(false);
  }
  // An untitled editor with Lines numbered lines ("line 1 text", ...).
  Ref<TxEditor> MakeEditor(Integer Lines) {
    String Text;
    for (Integer I = 1; I <= Lines; ++I)
      Text += u"line " + UTF8ToCharStrict(std::to_string(I)) + u" text" + (I < Lines ? u"\n" : u"");
    Ref<TxEditor> E = New<TxEditor>();
    E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
    return E;
  }
  // Where the PDF printer writes an untitled editor's job: the user's
  // documents folder (here the home folder), under the document's name.
  std::filesystem::path PdfOf(const Ref<TxEditor>& E) {
    return Dir / (CharToUTF8Lenient(E->getCaptionShortUSER()) + ".pdf");
  }
  std::string Quoted(const std::filesystem::path& P) { return "'" + P.string() + "'"; }
  Integer PageCount(const std::filesystem::path& Pdf) {
    const std::string Info = RunPrintCommand("pdfinfo " + Quoted(Pdf) + " 2>/dev/null");
    const size_t P = Info.find("Pages:");
    return P == std::string::npos ? -1 : std::stoi(Info.substr(P + 6));
  }
  std::string PdfText(const std::filesystem::path& Pdf) { return RunPrintCommand("pdftotext " + Quoted(Pdf) + " - "); }

  TyTempFolder Dir;
  TyScopedEnv Temp{"TMPDIR", Dir.String()};
  TyScopedEnv Home{"HOME", Dir.String()};
  TyScopedEnv ConfigHome{"XDG_CONFIG_HOME", (Dir / "config").string()};
  Ref<TyScriptedNotifier> Notifier;
  std::vector<std::string> Boxes;
};

// A document of a folder prints beside itself, under its own name; a
// second print keeps the first file and takes the next free name; nothing
// goes to the shared temporary folder.
TEST_F(EditorPrint, APdfGoesBesideItsDocumentAndReplacesNoFile) {
  TyTempFolder Docs;
  const std::filesystem::path File = Docs / "a.xml";
  std::ofstream(File) << "<a>printed</a>\n";
  Ref<TxEditor> E = New<TxEditor>();
  String Error;
  ASSERT_TRUE(E->LoadURL(New<CyURL>(PathOrURLToURL(UTF8ToCharStrict(File.string()))), Error, nullptr))
      << CharToUTF8Lenient(Error);
  for (const char* Name : {"a.xml.pdf", "a.xml (2).pdf"}) {
    ASSERT_TRUE(E->Print(-1, -1, Error)) << CharToUTF8Lenient(Error);
    const std::filesystem::path Pdf = Docs / Name;
    ASSERT_TRUE(std::filesystem::exists(Pdf)) << Name;
    EXPECT_NE(PdfText(Pdf).find("printed"), std::string::npos) << Name;
    ASSERT_FALSE(Boxes.empty());
    EXPECT_NE(Boxes.back().find("\"" + Pdf.string() + "\""), std::string::npos) << Boxes.back();
  }
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Dir.Path()))
    EXPECT_NE(Entry.path().extension(), ".pdf") << Entry.path();
}

TEST_F(EditorPrint, WritesEveryPageWithItsTextTitleAndPageNumbers) {
  const Ref<TxEditor> E = MakeEditor(150);
  String Error;
  ASSERT_TRUE(E->Print(-1, -1, Error)) << CharToUTF8Lenient(Error);
  EXPECT_TRUE(Error.empty());
  const std::filesystem::path Pdf = PdfOf(E);
  ASSERT_TRUE(std::filesystem::exists(Pdf));
  const Integer Pages = PageCount(Pdf);
  EXPECT_GE(Pages, 2);
  const std::string Text = PdfText(Pdf);
  const std::string Title = "Tavrix: " + CharToUTF8Lenient(E->getCaptionShortUSER());
  EXPECT_NE(Text.find(Title), std::string::npos);
  for (const char* Line : {"line 1 text", "line 75 text", "line 150 text"})
    EXPECT_NE(Text.find(Line), std::string::npos);
  EXPECT_NE(Text.find("Page " + std::to_string(Pages)), std::string::npos);
  EXPECT_EQ(Text.find("Page " + std::to_string(Pages + 1)), std::string::npos);
  // The progress window: labels, shown, every page but the last, ready,
  // hidden.
  std::vector<std::string> Expected{"file " + CharToUTF8Lenient(E->getCaptionShortUSER()), "printer PDF", "show",
                                    "repaint"};
  for (Integer P = 1; P < Pages; ++P) Expected.push_back("page " + std::to_string(P));
  Expected.insert(Expected.end(), {"ready", "hide"});
  EXPECT_EQ(Notifier->Log, Expected);
  // The text keeps the editor font's size in points on the 300-dot printer.
  const std::string Box = RunPrintCommand("pdftotext -bbox -f 1 -l 1 " + Quoted(Pdf) + " - | grep -m1 '>line<'");
  double YMin = 0, YMax = 0;
  ASSERT_EQ(sscanf(Box.c_str() + Box.find("yMin="), "yMin=\"%lf\" xMax=\"%*f\" yMax=\"%lf\"", &YMin, &YMax), 2) << Box;
  const double Points = -E->Font().getHeight() * 72.0 / E->Font().getPixelsPerInch();
  EXPECT_NEAR(YMax - YMin, Points, Points * 0.5);
}

TEST_F(EditorPrint, APageRangeWritesOnlyThosePages) {
  const Ref<TxEditor> E = MakeEditor(250);
  String Error;
  ASSERT_TRUE(E->Print(2, 3, Error)) << CharToUTF8Lenient(Error);
  EXPECT_EQ(PageCount(PdfOf(E)), 2);
  const std::string Text = PdfText(PdfOf(E));
  EXPECT_NE(Text.find("Page 2"), std::string::npos);
  EXPECT_NE(Text.find("Page 3"), std::string::npos);
  EXPECT_EQ(Text.find("Page 1\n"), std::string::npos);
  EXPECT_EQ(Text.find("line 1 text"), std::string::npos);
  EXPECT_NE(Notifier->Log.end(), std::find(Notifier->Log.begin(), Notifier->Log.end(), "page 1 hidden"));
}

// Counts the pixels of page 1 (rendered at the printer's 300 dots per inch) that are
// clearly red and those that are dark grey or black.
struct TyInk {
  Integer Red = 0, Dark = 0;
};
TyInk InkOf(const std::filesystem::path& Pdf, const std::filesystem::path& Dir) {
  RunPrintCommand("pdftoppm -r 300 -f 1 -l 1 -singlefile '" + Pdf.string() + "' '" + (Dir / "page").string() + "'");
  std::ifstream In(Dir / "page.ppm", std::ios::binary);
  std::string Magic;
  Integer W = 0, H = 0, Max = 0;
  In >> Magic >> W >> H >> Max;
  In.get();
  TyInk Ink;
  for (Integer I = 0; I < W * H && In; ++I) {
    const int R = In.get(), G = In.get(), B = In.get();
    if (R > 160 && G < 90 && B < 90) ++Ink.Red;
    if (R < 60 && G < 60 && B < 60) ++Ink.Dark;
  }
  return Ink;
}

TEST_F(EditorPrint, TheLightLookPrintsTheEditorsColoursTheDarkLookBlackOnWhite) {
  for (const bool Dark : {false, true}) {
    SCOPED_TRACE(Dark ? "dark" : "light");
    SetColoringManager(New<TyLookOnlyColoringManager>(Dark));
    ReleaseThemeRenderer();
    ASSERT_EQ(GetThemeRenderer()->getDarkMode(), Dark);
    const Ref<TxEditor> E = MakeEditor(30);
    // Red text on the editor's colouring (red is 0x0000FF as a colour value).
    E->setLineColoring(New<TyFourCharColoring>(E->getTextItems(), [](Integer) { return TColor(0x0000FF); }));
    String Error;
    ASSERT_TRUE(E->Print(-1, -1, Error)) << CharToUTF8Lenient(Error);
    const TyInk Ink = InkOf(PdfOf(E), Dir.Path());
    // The title and the page number are black in both looks; the lines are
    // red in the light look and black in the dark one.
    if (Dark) {
      EXPECT_EQ(Ink.Red, 0);
      EXPECT_GT(Ink.Dark, 500);
    } else {
      EXPECT_GT(Ink.Red, 500);
    }
    std::filesystem::remove(PdfOf(E));
  }
}

TEST_F(EditorPrint, CancelFromTheProgressWindowDiscardsTheJobAndIsNoError) {
  const Ref<TxEditor> E = MakeEditor(250);
  Notifier->CancelAtPage = 1;
  String Error;
  EXPECT_TRUE(E->Print(-1, -1, Error));
  EXPECT_TRUE(Error.empty());
  EXPECT_FALSE(std::filesystem::exists(PdfOf(E)));
  EXPECT_EQ(Notifier->Log, (std::vector<std::string>{"file " + CharToUTF8Lenient(E->getCaptionShortUSER()),
                                                     "printer PDF", "show", "repaint", "page 1", "aborted", "hide"}));
}

TEST_F(EditorPrint, AJobTheDeviceCannotWriteAnswersFalseWithTheMessage) {
  // A documents folder that is not there makes the device refuse the job.
  const Ref<TxEditor> E = MakeEditor(5);
  TyScopedEnv Gone("HOME", (Dir / "gone").string());
  String Error;
  EXPECT_FALSE(E->Print(-1, -1, Error));
  EXPECT_EQ(Error, u"The printer could not start the print job.");
  ASSERT_FALSE(Notifier->Log.empty());
  EXPECT_EQ(Notifier->Log.back(), "hide");
  EXPECT_NE(Notifier->Log.end(), std::find(Notifier->Log.begin(), Notifier->Log.end(), "aborted"));
  EXPECT_EQ(Notifier->Log.end(), std::find(Notifier->Log.begin(), Notifier->Log.end(), "ready"));
}

// A large XML document printed while its scan is pending: every line is
// printed from current states (the scan ends first), the same states a
// whole scan gives.
TEST_F(EditorPrint, APendingScanEndsBeforeTheLinesArePrinted) {
  const Integer From = TxEditor::DeferScanLines;
  TxEditor::DeferScanLines = 50;
  String Text = u"<r>\n";
  for (int I = 0; I < 40; ++I) Text += u"<a>\n<!-- x\ny -->\n<![CDATA[\nz\n]]>\n</a>\n";
  Text += u"</r>";
  const Ref<TxEditor> E = New<TxEditor>();
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
  const bool Pending = E->getScanPending();
  TxEditor::DeferScanLines = std::numeric_limits<Integer>::max();
  const Ref<TxEditor> W = New<TxEditor>();
  W->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
  TxEditor::DeferScanLines = From;
  ASSERT_TRUE(Pending);
  String Error;
  ASSERT_TRUE(E->Print(-1, -1, Error)) << CharToUTF8Lenient(Error);
  EXPECT_FALSE(E->getScanPending());
  const Ref<IxTextItems> A = E->getTextItems(), B = W->getTextItems();
  ASSERT_EQ(A->getCount(), B->getCount());
  for (Integer L = 1; L <= A->getCount(); ++L) {
    const PxItem X = A->getItems(L), Y = B->getItems(L);
    ASSERT_EQ((std::vector<Int64>{X->StackG, X->StackS, X->Delta, X->DeltaMin}),
              (std::vector<Int64>{Y->StackG, Y->StackS, Y->Delta, Y->DeltaMin}))
        << "line " << L;
  }
}

}  // namespace
