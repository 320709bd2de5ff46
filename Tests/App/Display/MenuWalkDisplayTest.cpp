// Every item of every menu of the main window run once in the running
// program, reached as a user reaches it: Alt, Right to the menu, Down to
// open it, Down to the item (the keys pass over disabled items and
// separators), Return. The items come from the running program: the walk
// steps Down through a menu until the highlight comes round to where it
// began, and reads each item's caption from the highlighted row by OCR
// (tesseract, one run per menu) for the log and the table of exceptions.
// Each item runs in the program as a fresh start leaves it (the settings
// of a first run copied back, the documents written again), so that no
// item's effect reaches the next: in a new start, or in the start of the
// item before when that item's dialog closed on Escape (or it did nothing
// to see) and the program then shows everything as before it, pixel for
// pixel (windows, title, place, clipboard, files, the caret blinking in
// the editor); an item whose menu then differs from the one the walk
// read runs again in a new start. The settings hold a snippet of the user's and the recent
// documents; the start leaves the XML document with a DTD modified, a
// selection and other text on the clipboard, so that the edit, XML and
// schema items are enabled. The desktop's opener is a stand-in that notes
// what it was asked to open.
//
// An item passes when its effect can be seen: a window appeared (inside
// the screen, below the main window's menu bar, with a size; a dialog or
// box closes on Escape), a submenu opened with entries (each entry is run
// in turn the same way), the main window's pixels below its menu bar,
// title or window state changed, the clipboard or a document's file
// changed, the opener was asked, or the program ended. It fails when
// nothing of that happens (except for the few items of Unseen, each with
// its reason), when a window has no place and when a list that must show
// rows (ListsOf) shows fewer. One test per group of menus, so that each
// stays within a few minutes and they can run side by side.
//
// The log shows each item and what it did ("[walk] File > Open...: a
// window appeared"); TAVRIX_APP_SCREENSHOTS=<folder> keeps the screen
// after each item's run.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "ProgramFixture.h"

using namespace TavrixDisplay;

namespace {

// The XML document: three equal elements (the middle one, indented by one
// blank, holds the caret; a search for its text finds the others), and
// one that spans lines (Fold All folds it).
constexpr const char* WalkDTD =
    "<!ELEMENT r (a+, b)>\n<!ELEMENT a (#PCDATA)>\n<!ATTLIST a x CDATA #IMPLIED>\n<!ELEMENT b (c)>\n"
    "<!ELEMENT c EMPTY>\n";
constexpr const char* WalkXML =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>\n  <a x=\"1\">Text</a>\n <a x=\"1\">Text</a>\n"
    "  <a x=\"1\">Text</a>\n  <b>\n    <c/>\n  </b>\n</r>\n";
constexpr const char* WalkJSON = "{\n  \"a\": [1, 2],\n  \"b\": \"text\"\n}\n";

// The tool windows' titles: they stay when Escape is pressed in them.
const std::set<std::string> ToolWindowTitles = {"Files",   "Archive", "Attributes", "Entities", "Model",
                                                "Outline", "XPath",   "Errors",     "Output",   "Snippets"};

// Items whose effect the walk cannot see by nature in the state it starts
// them in, by a part of their caption as read (letters and digits only,
// lower case; OCR may add a letter at either end), with the reason.
struct TyWalkUnseen {
  const char* Caption;
  const char* Reason;
};
const TyWalkUnseen Unseen[] = {
    {"1editor", "one editor group is what the start shows"},
    {"unfoldall", "nothing is folded at the start"},
    {"uncommentselection", "the selection holds no comment"},
    {"walkxml", "the active document's entry: it is in front already"},
    {"tavrixlight", "the colour theme in use"},
    {"100ctrl", "the zoom is 100% at the start"},
};

// Lists that must show rows: the window an item opens, by the start of the
// item's caption, and the fewest text rows its upper half shows.
struct TyWalkList {
  const char* Caption;
  int Rows;
};
const TyWalkList ListsOf[] = {
    {"shortcuts", 5},
    // The DTD's four elements.
    {"schemaviewer", 2},
};

// A caption as compared: letters and digits, lower case.
std::string WalkPlain(const std::string& Text) {
  std::string P;
  for (unsigned char C : Text)
    if (std::isalnum(C)) P += static_cast<char>(std::tolower(C));
  return P;
}

// The highlighted row of an open menu: the rows whose colour near the
// right edge differs from the menu's own colour there (the highlight spans
// the width; a separator and the border are thinner than a row). The
// menu's own colour is that of its margin row below the top border: in a
// menu of one entry the highlight covers most of the height, so the most
// frequent colour of the column is the highlight's.
struct TyMenuRow {
  int Top = -1, Bottom = -1;
  bool operator==(const TyMenuRow&) const = default;
};
TyMenuRow WalkHighlight(const TyGrab& G) {
  TyMenuRow B;
  if (G.Width < 12 || G.Height < 12) return B;
  const int X = G.Width - 6;
  const uint32_t Back = G.At(X, 1);
  for (int Y = 1; Y < G.Height;) {
    int End = Y;
    while (End < G.Height && G.At(X, End) != Back) ++End;
    if (End - Y >= 8) return {Y, End};
    Y = End + 1;
  }
  return B;
}

// The rows of text in the upper half of a window's grab: bands of rows
// with dark pixels in the left half.
int WalkTextRows(const TyGrab& G) {
  int Rows = 0;
  bool In = false;
  for (int Y = G.Height / 8; Y < G.Height / 2; ++Y) {
    bool Ink = false;
    for (int X = 8; X < G.Width / 2 && !Ink; ++X) Ink = (G.At(X, Y) & 0xFF) < 0x60;
    Rows += Ink && !In;
    In = Ink;
  }
  return Rows;
}

// How many pixels two grabs of one size differ in outside Mask (the
// pixels that change by themselves); all when the sizes differ.
size_t WalkDiffering(const TyGrab& A, const TyGrab& B, const std::vector<bool>& Mask) {
  if (A.Width != B.Width || A.Height != B.Height) return std::max(A.Pixels.size(), B.Pixels.size()) + 1;
  size_t N = 0;
  for (size_t I = 0; I < A.Pixels.size(); ++I) N += !Mask[I] && (A.Pixels[I] & 0xFFFFFF) != (B.Pixels[I] & 0xFFFFFF);
  return N;
}

// The part of a window's grab below its menu bar: the bar shows its
// letters' underlines once a menu was opened by the keys, which is no
// item's effect.
TyGrab WalkBelow(const TyGrab& G, int Top) { return Crop(G, TavrixDisplay::TyArea{0, Top, G.Width, G.Height - Top}); }

class MenuWalkDisplay : public TyProgramFixture {
 protected:
  // An item's place: its menu on the bar and, per level, how many Downs
  // from the first enabled item.
  struct TyItem {
    int Menu = 0;
    std::vector<int> Path;
    TyMenuRow Band;
    std::string Caption;
  };
  // What the program's window and files showed before an item ran.
  struct TyState {
    std::set<xcb_window_t> Windows;
    std::string Title;
    TyScreen::TyRect Place;
    bool Above = false, Full = false;
    std::string Clipboard;
    std::map<std::string, std::string> Files;
    std::string Opened;
    std::vector<TyGrab> Grabs;
    std::vector<bool> Blink;
    // The menu bar's bottom on the screen and in the window.
    int MenuBottom = 0, BarBottom = 0;
  };

  std::vector<std::string> Documents{"walk.json", "r.dtd", "walk.xml"};
  std::filesystem::path Seed = Root / "seed";
  xcb_window_t Main = 0;
  // Items run and program starts they took.
  int Runs = 0, Starts = 0;
  // The state of the program while it shows what a fresh start left (an
  // item's dialog closed again): the next item runs in it.
  std::optional<TyState> Known;

  // The desktop's opener: a stand-in that notes what it was asked to open
  // (the help, the online pages), so that no other program comes up.
  std::filesystem::path Opened = Root / "opened.txt";
  void WriteOpener() {
    const std::filesystem::path Bin = Root / "bin";
    std::filesystem::create_directories(Bin);
    std::ofstream(Bin / "xdg-open") << "#!/bin/sh\necho \"$@\" >> '" << Opened.string() << "'\n";
    std::filesystem::permissions(Bin / "xdg-open", std::filesystem::perms::owner_all);
    PathPrefix = Bin.string() + ":";
  }
  void WriteDocuments() {
    WriteDocument("r.dtd", WalkDTD);
    WriteDocument("walk.xml", WalkXML);
    WriteDocument("walk.json", WalkJSON);
  }
  std::vector<std::string> Arguments() const {
    std::vector<std::string> A;
    for (const std::string& D : Documents) A.push_back((Root / "docs" / D).string());
    return A;
  }
  const std::string& ActiveDocument() const { return Documents.back(); }
  std::map<std::string, std::string> DocumentBytes() {
    std::map<std::string, std::string> Bytes;
    for (const auto& E : std::filesystem::directory_iterator(Root / "docs"))
      Bytes[E.path().filename().string()] = ReadFile(E.path());
    return Bytes;
  }

  // A first run on the documents, closed as the window manager closes it:
  // its settings (the recent documents among them) are the start of every
  // item's run.
  void SeedSettings() {
    WriteOpener();
    WriteDocuments();
    // One snippet of the user's, so that Edit > Snippets lists it.
    const std::filesystem::path Settings = Root / "config" / "Tavrix 22" / "Settings";
    std::filesystem::create_directories(Settings);
    std::ofstream(Settings / "Snippets.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<snippets xmlns=\"http://tavrix.invalid/settings/Snippets\" version=\"1\"><snippet><name>Bold</name>"
           "<shortcut/><text>&lt;b&gt;|&lt;/b&gt;</text></snippet></snippets>\n";
    StartWith(Arguments());
    const xcb_window_t W = WindowWith(ActiveDocument(), 60s);
    ASSERT_NE(W, 0u) << "the program did not show its window";
    SteadyGrab(W);
    Screen->SendDeleteWindow(W);
    ASSERT_TRUE(WaitChild(60s).has_value()) << "the first run did not end";
    std::filesystem::remove_all(Seed);
    std::filesystem::copy(Root / "config", Seed, std::filesystem::copy_options::recursive);
  }

  // The program started afresh: settings of the first run, documents as
  // written, the active document modified (a line added at its end), a
  // selection and the clipboard holding it.
  xcb_window_t FreshStart() {
    if (!Ended) KillAndReap(Child);
    KillLeftoverPrograms();
    Ended.reset();
    for (const char* F : {"config", "cache", "home", "docs"}) std::filesystem::remove_all(Root / F);
    std::filesystem::copy(Seed, Root / "config", std::filesystem::copy_options::recursive);
    WriteDocuments();
    StartWith(Arguments());
    Main = WindowWith(ActiveDocument(), 60s);
    if (Main == 0) return 0;
    SteadyGrab(Main);
    Focus(Main);
    // A line added at the end; then the clipboard takes one line (JSON: the
    // second, XML: "<c/>") and the selection another (JSON: the first line,
    // XML: the middle element's text, by Select Element).
    Xdotool({"key", "--delay", "40", "ctrl+End", "Return", "ctrl+Home"});
    if (ActiveDocument().ends_with(".json")) {
      Xdotool({"key", "--delay", "40", "Down", "End", "shift+Home", "ctrl+c", "ctrl+Home", "shift+End"});
    } else {
      Xdotool({"key", "--delay", "40", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "End", "shift+Home",
               "ctrl+c", "Up", "Up", "Up", "End"});
      Xdotool({"key", "--delay", "40", "Left", "Left", "Left", "Left", "Left", "Left", "ctrl+e"});
    }
    ParkPointer(Main);
    return Main;
  }

  TyState Capture() {
    TyState S;
    for (xcb_window_t W : Screen->Windows([](const std::string& T) { return !T.empty(); })) S.Windows.insert(W);
    for (xcb_window_t W : Screen->Popups()) S.Windows.erase(W);
    S.Title = Screen->Title(Main);
    S.Place = Screen->Geometry(Main);
    S.Above = Screen->HasState(Main, "_NET_WM_STATE_ABOVE");
    S.Full = Screen->HasState(Main, "_NET_WM_STATE_FULLSCREEN");
    S.Clipboard = ClipboardText(Server().Display());
    S.Files = DocumentBytes();
    S.Opened = ReadFile(Opened);
    const TyBars Bars = MeasureBars(Screen->Grab(Main));
    S.BarBottom = std::max(0, Bars.MenuBottom);
    S.MenuBottom = S.Place.Y + S.BarBottom;
    // Three grabs over more than half a second: the caret's blink shows
    // both of its looks among them.
    for (int I = 0; I < 3; ++I) {
      if (I > 0) std::this_thread::sleep_for(300ms);
      S.Grabs.push_back(WalkBelow(Screen->Grab(Main), S.BarBottom));
    }
    // The caret's pixels: those that differ between the grabs.
    S.Blink.assign(S.Grabs.front().Pixels.size(), false);
    for (const TyGrab& G : S.Grabs)
      if (G.Pixels.size() == S.Blink.size())
        for (size_t I = 0; I < S.Blink.size(); ++I)
          S.Blink[I] = S.Blink[I] || (G.Pixels[I] & 0xFFFFFF) != (S.Grabs.front().Pixels[I] & 0xFFFFFF);
    return S;
  }

  // The program's state now when it is the one Before holds: no menu
  // open, the same windows, title, place and window states, clipboard,
  // documents' files and opener's list, and the same pixels below the menu
  // bar with the caret blinking where it blinked (the keyboard focus back
  // in the editor). Nothing when anything differs.
  std::optional<TyState> AsBefore(const TyState& Before) {
    if (ChildEnded() || !Screen->Popups().empty()) return {};
    TyState Now = Capture();
    if (Now.Windows != Before.Windows || Now.Title != Before.Title || Now.Place.X != Before.Place.X ||
        Now.Place.Y != Before.Place.Y || Now.Place.Width != Before.Place.Width ||
        Now.Place.Height != Before.Place.Height || Now.Above != Before.Above || Now.Full != Before.Full ||
        Now.Clipboard != Before.Clipboard || Now.Files != Before.Files || Now.Opened != Before.Opened ||
        Now.BarBottom != Before.BarBottom || Now.Blink != Before.Blink)
      return {};
    for (const TyGrab& G : Now.Grabs) {
      size_t Least = G.Pixels.size() + 1;
      for (const TyGrab& B : Before.Grabs) Least = std::min(Least, WalkDiffering(G, B, Before.Blink));
      if (Least != 0) return {};
    }
    return Now;
  }

  // Waits until N menus are open; the topmost one (0 when they did not
  // open).
  xcb_window_t WaitMenus(size_t N) {
    const auto End = TyClock::now() + 10s;
    for (;;) {
      const auto Open = Screen->Popups();
      if (Open.size() >= N && N > 0) return Open.back();
      if (TyClock::now() > End || ChildEnded()) return 0;
      std::this_thread::sleep_for(20ms);
    }
  }
  // The highlighted row of the menu once it is painted.
  TyMenuRow BandOf(xcb_window_t Menu) {
    TyMenuRow B;
    GrabUntil(Menu, 3s, [&](const TyGrab& G) { return (B = WalkHighlight(G)).Top >= 0; });
    return B;
  }
  // The highlighted row of the menu once the highlight stands at Expected
  // (the Downs sent may not all be painted when the menu first shows), or
  // the last one painted within three seconds.
  TyMenuRow BandAt(xcb_window_t Menu, const TyMenuRow& Expected) {
    TyMenuRow B;
    GrabUntil(Menu, 3s, [&](const TyGrab& G) { return (B = WalkHighlight(G)) == Expected; });
    return B;
  }
  // The highlighted row of a grab of an open menu, as OCR reads it best:
  // without the check mark's margin, three times the size.
  static TyGrab CaptionRow(const TyGrab& G, const TyMenuRow& B) {
    constexpr int Scale = 3, Left = 20;
    if (B.Top < 0 || G.Width <= Left + 4 || G.Pixels.empty()) return {};
    const TyGrab Row = Crop(G, TavrixDisplay::TyArea{Left, B.Top, G.Width - Left - 4, B.Bottom - B.Top});
    TyGrab Big;
    Big.Width = Row.Width * Scale;
    Big.Height = Row.Height * Scale;
    for (int Y = 0; Y < Big.Height; ++Y)
      for (int X = 0; X < Big.Width; ++X) Big.Pixels.push_back(Row.At(X / Scale, Y / Scale));
    return Big;
  }
  // The lines tesseract reads in an image (page segmentation Mode), blanks
  // folded, empty lines left out; none without tesseract. One thread
  // (OMP_THREAD_LIMIT=1): its worker threads wait for each other by
  // spinning, which on a machine busier than its cores made one read of a
  // menu take minutes.
  std::vector<std::string> Ocr(const TyGrab& Image, int Mode) {
    const std::string File = (Root / "caption.ppm").string();
    SavePPM(Image, File);
    FILE* Pipe = popen(
        ("OMP_THREAD_LIMIT=1 /usr/bin/tesseract '" + File + "' stdout --psm " + std::to_string(Mode) + " 2>/dev/null")
            .c_str(),
        "r");
    if (!Pipe) return {};
    std::string Out;
    char Buffer[512];
    for (size_t N; (N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;) Out.append(Buffer, N);
    pclose(Pipe);
    std::vector<std::string> Lines;
    std::istringstream In(Out);
    for (std::string Line; std::getline(In, Line);) {
      std::istringstream Words(Line);
      std::string Text, Word;
      while (Words >> Word) Text += (Text.empty() ? "" : " ") + Word;
      if (!Text.empty()) Lines.push_back(Text);
    }
    return Lines;
  }
  // The captions of a menu's highlighted rows (CaptionRow each), read by
  // one OCR run over the rows stacked with a row's height of their own
  // background between them (half above, half below each) (one tesseract start per menu, not per row);
  // row by row when that run reads another number of lines than there are
  // rows. An empty caption where OCR read nothing.
  std::vector<std::string> ReadCaptions(const std::vector<TyGrab>& Rows) {
    std::vector<std::string> Captions(Rows.size());
    if (Rows.empty()) return Captions;
    TyGrab Stack;
    for (const TyGrab& R : Rows) Stack.Width = std::max(Stack.Width, R.Width);
    for (const TyGrab& R : Rows) {
      const uint32_t Back = R.Pixels.empty() ? 0xFFFFFFu : R.At(R.Width - 1, 0);
      const int Gap = std::max(R.Height / 2, 12);
      for (int Y = 0; Y < R.Height + 2 * Gap; ++Y)
        for (int X = 0; X < Stack.Width; ++X)
          Stack.Pixels.push_back(Y >= Gap && Y < Gap + R.Height && X < R.Width ? R.At(X, Y - Gap) : Back);
      Stack.Height += R.Height + 2 * Gap;
    }
    // Block of text (6): one line a row.
    if (std::vector<std::string> Lines = Ocr(Stack, 6); Lines.size() == Rows.size()) return Lines;
    // Single line (7), row by row.
    for (size_t I = 0; I < Rows.size(); ++I)
      if (!Rows[I].Pixels.empty())
        if (std::vector<std::string> Line = Ocr(Rows[I], 7); !Line.empty()) Captions[I] = Line.front();
    return Captions;
  }
  void Key(const std::string& K) { Xdotool({"key", K}); }

  // Opens the menu of Item and goes down its path: the open menu at the
  // item, its highlighted row checked against the one the walk read.
  xcb_window_t GoTo(const TyItem& Item, size_t Depth) {
    Focus(Main);
    ParkPointer(Main);
    Key("alt");
    for (int I = 0; I < Item.Menu; ++I) Key("Right");
    Key("Down");
    xcb_window_t Menu = WaitMenus(1);
    for (size_t Level = 0; Level < Depth && Menu != 0; ++Level) {
      if (Level > 0) {
        Key("Return");
        Menu = WaitMenus(Level + 1);
        if (Menu == 0) break;
      }
      for (int I = 0; I < Item.Path[Level]; ++I) Key("Down");
    }
    return Menu;
  }

  // The enabled items of the open menu Menu, from its highlighted row on
  // until the highlight comes round again.
  std::vector<TyItem> Enumerate(xcb_window_t Menu, const TyItem& Parent) {
    std::vector<TyItem> Items;
    const TyMenuRow First = BandOf(Menu);
    TyMenuRow Last = First;
    std::vector<TyGrab> Rows;
    for (int K = 0; K < 60 && First.Top >= 0; ++K) {
      TyItem I = Parent;
      I.Path.push_back(K);
      I.Band = Last;
      Rows.push_back(CaptionRow(Screen->Grab(Menu), Last));
      Items.push_back(I);
      Key("Down");
      TyMenuRow Next;
      // Only a menu of one item keeps its highlight: the wait is long.
      GrabUntil(Menu, 4s, [&](const TyGrab& G) { return !((Next = WalkHighlight(G)) == Last); });
      if (Next == Last || Next == First || Next.Top < 0) break;
      Last = Next;
    }
    const std::vector<std::string> Captions = ReadCaptions(Rows);
    for (size_t I = 0; I < Items.size(); ++I) Items[I].Caption = Captions[I];
    return Items;
  }

  // The menus' names in the log (the walk itself reads none).
  static std::string MenuName(int M) {
    static const char* const Names[] = {"File", "Edit",    "Find", "View",  "XML",    "Refactor",    "Schema",
                                        "XSLT", "Project", "JSON", "Tools", "Window", "Preferences", "Help"};
    return M >= 0 && M < 14 ? Names[M] : "menu " + std::to_string(M);
  }
  static std::string Name(const TyItem& I, const std::vector<std::string>& Parents) {
    std::string N;
    for (const std::string& P : Parents) N += P + " > ";
    return N + (I.Caption.empty() ? "item " + std::to_string(I.Path.back()) : I.Caption);
  }

  // Runs one item in a fresh start; answers the entries of the submenu it
  // opened (none for a command).
  std::vector<TyItem> Run(const TyItem& Item, const std::vector<std::string>& Parents) {
    const std::string Label = Name(Item, Parents);
    SCOPED_TRACE(Label);
    ++Runs;
    std::vector<TyItem> Entries;
    // The start the item before left as it found it, or a fresh one.
    TyState Before;
    const bool Reused = Known.has_value();
    if (Reused) {
      Before = std::move(*Known);
      Known.reset();
    } else {
      if (FreshStart() == 0) {
        ADD_FAILURE() << "the program did not start";
        return Entries;
      }
      Before = Capture();
      ++Starts;
    }
    xcb_window_t Menu = GoTo(Item, Item.Path.size());
    TyMenuRow At = Menu != 0 ? BandAt(Menu, Item.Band) : TyMenuRow{};
    // What an item before did unseen (a dialog's remembered field) may
    // change which items are enabled: the item then runs in a fresh start,
    // where the walk found it.
    if (Reused && (Menu == 0 || !(At == Item.Band))) {
      std::printf("[walk] %s: the menu differs after the items before it; run again in a fresh start\n", Label.c_str());
      if (FreshStart() == 0) {
        ADD_FAILURE() << "the program did not start";
        return Entries;
      }
      Before = Capture();
      ++Starts;
      Menu = GoTo(Item, Item.Path.size());
      At = Menu != 0 ? BandAt(Menu, Item.Band) : TyMenuRow{};
    }
    if (Menu == 0) {
      ADD_FAILURE() << "the menu did not open";
      return Entries;
    }
    EXPECT_EQ(At, Item.Band) << "the walk's item is not where it was (rows " << At.Top << "-" << At.Bottom << ")";
    Key("Return");
    std::string Effect;
    const auto End = TyClock::now() + 4s;
    std::vector<xcb_window_t> Appeared;
    while (Effect.empty() && TyClock::now() < End) {
      std::this_thread::sleep_for(100ms);
      if (ChildEnded()) {
        Effect = "the program ended";
        break;
      }
      const auto Open = Screen->Popups();
      if (Open.size() > Item.Path.size()) {
        Effect = "a submenu opened";
        Entries = Enumerate(Open.back(), Item);
        // Opened by the keys, a submenu highlights its first entry that can
        // be chosen. Without a highlight the walk goes on as a user would:
        // Down, then Return on whatever that chose.
        EXPECT_FALSE(Entries.empty()) << "the submenu opened with no entry highlighted";
        if (Entries.empty()) {
          TyItem First = Item;
          First.Path.push_back(1);
          First.Band = TyMenuRow{};
          First.Caption = "the entry Down chooses (not highlighted)";
          Entries.push_back(First);
        }
        break;
      }
      if (!Open.empty()) continue;
      if (const std::string Now = ReadFile(Opened); Now != Before.Opened) {
        Effect = "the desktop was asked to open " + Now.substr(Before.Opened.size());
        while (!Effect.empty() && Effect.back() == '\n') Effect.pop_back();
        break;
      }
      for (xcb_window_t W : Screen->Windows([](const std::string& T) { return !T.empty(); }))
        if (!Before.Windows.contains(W) && std::find(Open.begin(), Open.end(), W) == Open.end()) Appeared.push_back(W);
      if (!Appeared.empty()) {
        Effect = "a window appeared";
        break;
      }
      if (Screen->Title(Main) != Before.Title) Effect = "the title became \"" + Screen->Title(Main) + "\"";
      else if (Screen->HasState(Main, "_NET_WM_STATE_ABOVE") != Before.Above)
        Effect = "the window's above state changed";
      else if (Screen->HasState(Main, "_NET_WM_STATE_FULLSCREEN") != Before.Full)
        Effect = "the window's full-screen state changed";
      else {
        const TyGrab Now = WalkBelow(Screen->Grab(Main), Before.BarBottom);
        size_t Least = Now.Pixels.size();
        for (const TyGrab& G : Before.Grabs) Least = std::min(Least, WalkDiffering(Now, G, Before.Blink));
        // A bookmark's number in the gutter is a change of a few pixels.
        if (Least > 8) Effect = "the window changed (" + std::to_string(Least) + " pixels)";
      }
    }
    if (Effect.empty() && ClipboardText(Server().Display()) != Before.Clipboard) Effect = "the clipboard changed";
    if (Effect.empty() && DocumentBytes() != Before.Files) Effect = "a document's file changed";
    if (const char* Folder = std::getenv("TAVRIX_APP_SCREENSHOTS"))
      SavePPM(Screen->Grab(Screen->Root()),
              (std::filesystem::path(Folder) / ("walk-" + std::to_string(Runs) + ".ppm")).string());
    const std::string Plained = WalkPlain(Item.Caption);
    for (const TyWalkUnseen& U : Unseen)
      if (Effect.empty() && Plained.find(U.Caption) != std::string::npos)
        Effect = std::string("nothing to see: ") + U.Reason;
    std::printf("[walk] %s: %s\n", Label.c_str(), Effect.empty() ? "NO EFFECT" : Effect.c_str());
    std::fflush(stdout);
    EXPECT_FALSE(Effect.empty()) << "the item did nothing that can be seen";
    // A window that appeared has a place and a size, and a dialog closes on
    // Escape.
    if (!Appeared.empty()) std::this_thread::sleep_for(700ms);
    // Whether every window that appeared went on Escape (a tool window
    // stays, a new main window is another program state).
    bool AllClosed = true;
    const auto Screenful = Screen->Geometry(Screen->Root());
    for (xcb_window_t W : Appeared) {
      const std::string Title = Screen->Title(W);
      const auto R = Screen->Geometry(W);
      std::printf("[walk]   window \"%s\" at %d,%d %dx%d\n", Title.c_str(), R.X, R.Y, R.Width, R.Height);
      // The main window made again (a new project): in the old one's place.
      if (Title.ends_with(" - Tavrix")) {
        EXPECT_TRUE(R.X == Before.Place.X && R.Y == Before.Place.Y && R.Width == Before.Place.Width &&
                    R.Height == Before.Place.Height)
            << "the new main window \"" << Title << "\" is not where the old one was";
        AllClosed = false;
        continue;
      }
      EXPECT_GE(R.Width, 40) << Title;
      EXPECT_GE(R.Height, 30) << Title;
      EXPECT_TRUE(R.X >= 0 && R.Y >= 0 && R.X + R.Width <= Screenful.Width && R.Y + R.Height <= Screenful.Height)
          << "\"" << Title << "\" lies outside the screen at " << R.X << "," << R.Y;
      EXPECT_GE(R.Y, Before.MenuBottom) << "\"" << Title << "\" stands over the main window's menu bar";
      for (const TyWalkList& L : ListsOf)
        if (Plained.starts_with(L.Caption)) {
          const TyGrab G = SettledGrab(W);
          EXPECT_GE(WalkTextRows(G), L.Rows) << "\"" << Title << "\" shows an empty list";
        }
      if (ToolWindowTitles.contains(Title) || ChildEnded()) {
        AllClosed = false;
        continue;
      }
      SettledGrab(W);
      Focus(W);
      Key("Escape");
      WaitGone(W, 5s);
      const auto Shown = Screen->Windows([](const std::string& T) { return !T.empty(); });
      const bool Stays = std::find(Shown.begin(), Shown.end(), W) != Shown.end();
      EXPECT_FALSE(Stays) << "\"" << Title << "\" stays on Escape";
      AllClosed = AllClosed && !Stays;
    }
    // A dialog closed on Escape, or an item that did nothing to see, may
    // have left the program as the start showed it: then the next item
    // runs in it, without a start of its own.
    if ((Effect == "a window appeared" && AllClosed) || Effect.starts_with("nothing to see")) Known = AsBefore(Before);
    return Entries;
  }

  // Walks the menus of the bar given by index: each enabled item run, each
  // submenu's entries run in turn. Part of Parts: of each menu only every
  // Parts-th item from the Part-th on (the first of two: the first, third,
  // ...), with their submenus, so that a long menu is walked by tests side
  // by side (the File menu's two long submenus stand second and third).
  void Walk(const std::vector<int>& Menus, size_t Part = 0, size_t Parts = 1) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the menu walk runs in the release tree: its 150-odd items in about a hundred starts of the "
                    "program under the "
                    "sanitizers would take most of a CI run";
#endif
#endif
    ASSERT_NO_FATAL_FAILURE(SeedSettings());
    for (int M : Menus) {
      Known.reset();
      if (FreshStart() == 0) {
        ADD_FAILURE() << "the program did not start";
        return;
      }
      TyItem Bar;
      Bar.Menu = M;
      const xcb_window_t Menu = GoTo(Bar, 0);
      ASSERT_NE(Menu, 0u) << "menu " << M << " did not open";
      std::vector<std::pair<TyItem, std::vector<std::string>>> Queue;
      const std::vector<TyItem> Items = Enumerate(Menu, Bar);
      EXPECT_FALSE(Items.empty()) << "menu " << M << " has no enabled item";
      for (size_t I = 0; I < Items.size(); ++I)
        if (I % Parts == Part) Queue.push_back({Items[I], {MenuName(M)}});
      for (size_t Q = 0; Q < Queue.size(); ++Q) {
        const auto [Item, Parents] = Queue[Q];
        auto Below = Parents;
        Below.push_back(Item.Caption);
        for (const TyItem& Entry : Run(Item, Parents)) Queue.push_back({Entry, Below});
      }
    }
    std::printf("[walk] %d items in %d program starts\n", Runs, Starts);
  }
};

// One suite per menu or pair of small menus, so that ctest runs them side by
// side, each in its own process and within the time limit of one case.
using MenuWalkFileDisplay = MenuWalkDisplay;
using MenuWalkFileRestDisplay = MenuWalkDisplay;
using MenuWalkEditDisplay = MenuWalkDisplay;
using MenuWalkFindDisplay = MenuWalkDisplay;
using MenuWalkViewDisplay = MenuWalkDisplay;
using MenuWalkXMLDisplay = MenuWalkDisplay;
using MenuWalkRefactorDisplay = MenuWalkDisplay;
using MenuWalkSchemaDisplay = MenuWalkDisplay;
using MenuWalkXSLTDisplay = MenuWalkDisplay;
using MenuWalkProjectAndToolsDisplay = MenuWalkDisplay;
using MenuWalkJSONDisplay = MenuWalkDisplay;
using MenuWalkWindowAndHelpDisplay = MenuWalkDisplay;
using MenuWalkPreferencesDisplay = MenuWalkDisplay;

// The menu bar shows the fourteen menus the tests below walk between them
// (a menu added later makes this fail until a test walks it). The File
// menu, the longest, is walked by two tests, every other item each.
TEST_F(MenuWalkFileDisplay, EveryOtherItemFromTheFirst) {
  Walk({0}, 0, 2);
  if (IsSkipped() || HasFatalFailure()) return;
  // The bar as a start shows it (the last item run may have left a window
  // over it).
  ASSERT_NE(FreshStart(), 0u) << "the program did not start";
  EXPECT_EQ(MeasureBars(Screen->Grab(Main)).Menus, 14);
}
TEST_F(MenuWalkFileRestDisplay, EveryOtherItemFromTheSecond) { Walk({0}, 1, 2); }
TEST_F(MenuWalkEditDisplay, EveryItem) { Walk({1}); }
TEST_F(MenuWalkFindDisplay, EveryItem) { Walk({2}); }
TEST_F(MenuWalkViewDisplay, EveryItem) { Walk({3}); }
TEST_F(MenuWalkXMLDisplay, EveryItem) { Walk({4}); }
TEST_F(MenuWalkRefactorDisplay, EveryItem) { Walk({5}); }
TEST_F(MenuWalkSchemaDisplay, EveryItem) { Walk({6}); }
TEST_F(MenuWalkXSLTDisplay, EveryItem) { Walk({7}); }
TEST_F(MenuWalkProjectAndToolsDisplay, EveryItem) { Walk({8, 10}); }
// The JSON menu acts on a JSON document: the JSON one is the active
// document.
TEST_F(MenuWalkJSONDisplay, EveryItem) {
  Documents = {"walk.xml", "r.dtd", "walk.json"};
  Walk({9});
}
TEST_F(MenuWalkWindowAndHelpDisplay, EveryItem) { Walk({11, 13}); }
TEST_F(MenuWalkPreferencesDisplay, EveryItem) { Walk({12}); }

}  // namespace
