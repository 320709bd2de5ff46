// The program in the user's language: with "German" chosen in the user's
// registry hive, the start builds the translated copy in the user's
// "Localization" folder from the German catalogue the program ships, and
// the question asked when a modified document closes comes in German; with
// no language and with "English" the question is the same English box. In
// German the menus, the Replace dialog, a tool window's caption and the
// status bar show the catalogue's words, read back from the grabs by OCR
// (tesseract) and from the windows' titles.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

#include "ProgramFixture.h"

using namespace TavrixDisplay;

namespace {

// A registry string value as the hive file keeps it: UTF-16LE with its
// terminating zero, in hexadecimal.
std::string HiveString(const std::string& Ascii) {
  static const char Hex[] = "0123456789abcdef";
  std::string R;
  for (unsigned char C : Ascii + std::string(1, '\0')) {
    R += Hex[C >> 4];
    R += Hex[C & 15];
    R += "00";
  }
  return R;
}

}  // namespace

class LanguageDisplay : public TyProgramFixture {
 protected:
  std::filesystem::path UserFolder() const { return Root / "config" / "Tavrix 22"; }

  void ChooseLanguage(const std::string& Language) {
    const std::filesystem::path Settings = UserFolder() / "Settings";
    std::filesystem::create_directories(Settings);
    std::filesystem::permissions(UserFolder(), std::filesystem::perms::owner_all);
    std::filesystem::permissions(Settings, std::filesystem::perms::owner_all);
    std::ofstream(Settings / "Registry.hive", std::ios::binary)
        << "[Software\\Tavrix 22\\Localization]\nLanguage=1:" << HiveString(Language) << "\n";
  }

  xcb_window_t Titled(const std::string& Title, std::chrono::milliseconds Limit = 30s) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, Limit, [this] { return ChildEnded(); });
  }

  // Starts the program on a document, types a character, closes the
  // window and grabs the question once its paint has settled; then answers
  // No and waits for the end.
  TyGrab CloseQuestion(const std::string& Name) {
    const std::filesystem::path File = WriteDocument(Name, "<doc/>\n");
    Start(File);
    const xcb_window_t W = DocumentWindow(File);
    EXPECT_NE(W, 0u) << "the document window did not appear";
    if (!W) return {};
    SteadyGrab(W);
    Focus(W);
    Xdotool({"type", "--delay", "40", "x"});
    std::this_thread::sleep_for(300ms);
    Screen->SendDeleteWindow(W);
    const xcb_window_t B = Box();
    EXPECT_NE(B, 0u) << "no question appeared";
    if (!B) return {};
    TyGrab Last = Screen->Grab(B);
    for (int I = 0; I < 50; ++I) {
      std::this_thread::sleep_for(100ms);
      TyGrab Next = Screen->Grab(B);
      if (Next == Last && !Next.Pixels.empty()) break;
      Last = std::move(Next);
    }
    Focus(B);
    Xdotool({"key", "alt+n"});
    const auto Status = WaitChild(60s);
    EXPECT_TRUE(Status.has_value()) << "the program did not end after No";
    // Ready for the next start in the same folders.
    Child = 0;
    Ended.reset();
    return Last;
  }
};

TEST_F(LanguageDisplay, GermanShowsTheQuestionInGermanAndEnglishChangesNothing) {
  const TyGrab Untranslated = CloseQuestion("doc.xml");
  ASSERT_FALSE(Untranslated.Pixels.empty());
  Keep(Untranslated, "language-none");
  EXPECT_FALSE(std::filesystem::exists(UserFolder() / "Localization" / "tavrix.po"));

  ChooseLanguage("English");
  const TyGrab English = CloseQuestion("doc.xml");
  Keep(English, "language-english");
  EXPECT_TRUE(English == Untranslated) << "English changed the question";
  EXPECT_FALSE(std::filesystem::exists(UserFolder() / "Localization" / "tavrix.po"));

  ChooseLanguage("German");
  const TyGrab German = CloseQuestion("doc.xml");
  Keep(German, "language-german");
  ASSERT_FALSE(German.Pixels.empty());
  EXPECT_FALSE(German == Untranslated) << "the question is not translated";
  // The copy the start built: the German question, in UTF-8.
  const std::string Copy = ReadFile(UserFolder() / "Localization" / "tavrix.po");
  EXPECT_NE(Copy.find("M\xC3\xB6"
                      "chten Sie die \xC3\x84nderungen speichern?"),
            std::string::npos);
  // The registry hive now holds the version the copy was built for.
  EXPECT_NE(ReadFile(UserFolder() / "Settings" / "Registry.hive").find("Version ID="), std::string::npos);
}

// German chosen: the menu bar names its menus in German, the View menu's
// items are German, the Replace dialog is titled "Text ersetzen" and labels
// its fields in German, the Files tool window is captioned "Dateien" and the
// status bar says the indentation ("2 Leerzeichen") and the kind of the
// document and its grammar in German. The other tool windows' captions,
// the attributes' column header and the Language dialog's title are German
// too.
TEST_F(LanguageDisplay, GermanTranslatesTheMenusTheReplaceDialogAToolWindowAndTheStatusBar) {
  if (access("/usr/bin/tesseract", X_OK) != 0) GTEST_SKIP() << "no tesseract";
  ChooseLanguage("German");
  WriteDocument("de.xsd",
                "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"doc\"><xs:complexType>"
                "<xs:sequence><xs:element name=\"a\"/></xs:sequence></xs:complexType></xs:element></xs:schema>\n");
  const std::filesystem::path File = WriteDocument("de.xml",
                                                   "<doc xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                                   "xsi:noNamespaceSchemaLocation=\"de.xsd\">\n  <a/>\n</doc>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  const TyGrab Main = SteadyGrab(W);
  Keep(Main, "language-german-window");
  const int Top = EditorTop(Main);
  ASSERT_GT(Top, 40) << "no bars above the editor";
  // The menu bar and the toolbar above the editor.
  const std::vector<TyWord> Bars = ReadWords(Main, 0, Top);
  for (const char* Menu : {"Datei", "Bearbeiten", "Ansicht", "Fenster", "Hilfe"})
    EXPECT_TRUE(Holds(Bars, Menu)) << Menu << " is not on the menu bar: " << Joined(Bars);
  EXPECT_FALSE(Holds(Bars, "Edit")) << Joined(Bars);
  // The status bar: the document's two-blank indentation.
  const std::vector<TyWord> Status = ReadWords(Main, Main.Height - 24, Main.Height);
  EXPECT_TRUE(Holds(Status, "Leerzeichen")) << "the status bar is not German: " << Joined(Status);
  // The kind of document and its grammar ("XML-Datei definiert durch
  // XML-Schema").
  EXPECT_TRUE(Holds(Status, "definiert") && Holds(Status, "XML-Datei"))
      << "the document's kind is not German: " << Joined(Status);
  // The View menu, opened with a click on its caption.
  const TyWord* View = nullptr;
  for (const TyWord& Word : Bars)
    if (Word.Text.find("Ansicht") != std::string::npos) View = &Word;
  ASSERT_NE(View, nullptr);
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(View->X + View->Width / 2),
           std::to_string(View->Y + View->Height / 2)});
  Xdotool({"click", "1"});
  std::this_thread::sleep_for(800ms);
  const TyGrab Menu = SteadyGrab(Screen->Root());
  Keep(Menu, "language-german-view-menu");
  const std::vector<TyWord> Items = ReadWords(Menu, 0, Menu.Height);
  for (const char* Item : {"Vordergrund", "Vollbild", "Dateien", "Gliederung"})
    EXPECT_TRUE(Holds(Items, Item)) << Item << " is not in the View menu: " << Joined(Items);
  Xdotool({"key", "Escape"});
  std::this_thread::sleep_for(300ms);
  // The Replace dialog.
  Focus(W);
  Xdotool({"key", "ctrl+h"});
  const xcb_window_t Replace = Titled("Text ersetzen");
  ASSERT_NE(Replace, 0u) << "no Replace dialog titled in German";
  const TyGrab Dialog = SteadyGrab(Replace);
  Keep(Dialog, "language-german-replace");
  const std::vector<TyWord> Labels = ReadWords(Dialog, 0, Dialog.Height);
  for (const char* Label : {"Suchen", "Ersetzen", "Richtung", "Weitersuchen", "Schlie"})
    EXPECT_TRUE(Holds(Labels, Label)) << Label << " is not in the Replace dialog: " << Joined(Labels);
  Focus(Replace);
  Xdotool({"key", "Escape"});
  WaitGone(Replace, 5s);
  // A tool window's caption: the Files window, shown by its shortcut
  // (View > Files).
  Focus(W);
  Xdotool({"key", "ctrl+alt+f"});
  const xcb_window_t Files = Titled("Dateien");
  EXPECT_NE(Files, 0u) << "the Files window is not captioned in German";
  if (Files) Keep(SteadyGrab(Files), "language-german-files");
  // The attributes' window, shown floating (the tests' layout holds the
  // editor alone).
  Focus(W);
  Xdotool({"key", "ctrl+alt+t"});
  EXPECT_NE(Titled("Attribute"), 0u) << "no Attributes window";
  // The attributes' list names its columns in German.
  if (const xcb_window_t Attributes = Titled("Attribute", 1s)) {
    const TyGrab A = SteadyGrab(Attributes);
    Keep(A, "language-german-attributes");
    const std::vector<TyWord> Header = ReadWords(A, 0, A.Height);
    EXPECT_TRUE(Holds(Header, "Wert")) << "the list's header is not German: " << Joined(Header);
  }
  // Preferences > Language, by mouse: the dialog's title.
  const TyWord* Preferences = nullptr;
  for (const TyWord& Word : Bars)
    if (Word.Text.find("Einstellungen") != std::string::npos) Preferences = &Word;
  ASSERT_NE(Preferences, nullptr) << Joined(Bars);
  Xdotool({"mousemove", "--window", std::to_string(W), std::to_string(Preferences->X + Preferences->Width / 2),
           std::to_string(Preferences->Y + Preferences->Height / 2)});
  Xdotool({"click", "1"});
  std::this_thread::sleep_for(800ms);
  const TyGrab PreferencesMenu = SteadyGrab(Screen->Root());
  const std::vector<TyWord> PreferencesItems = ReadWords(PreferencesMenu, 0, PreferencesMenu.Height);
  const TyWord* Language = nullptr;
  for (const TyWord& Word : PreferencesItems)
    if (Word.Text.starts_with("Sprache")) Language = &Word;
  ASSERT_NE(Language, nullptr) << "no Sprache in the menu: " << Joined(PreferencesItems);
  Xdotool({"mousemove", std::to_string(Language->X + Language->Width / 2),
           std::to_string(Language->Y + Language->Height / 2)});
  Xdotool({"click", "1"});
  const xcb_window_t LanguageDialog = Titled("Spracheinstellungen");
  EXPECT_NE(LanguageDialog, 0u) << "the Language dialog is not titled in German";
  if (LanguageDialog) {
    Keep(SteadyGrab(LanguageDialog), "language-german-language-dialog");
    Focus(LanguageDialog);
    Xdotool({"key", "Escape"});
    WaitGone(LanguageDialog, 5s);
  }
  Screen->SendDeleteWindow(W);
  EXPECT_TRUE(WaitChild(60s).has_value());

  // The shipped layout: Files, Outline and XPath docked in the side column,
  // and the other tool windows, each shown by its key, docking there too;
  // their captions there are German (as whole words: "Archiv" is part of
  // "Archive"; Files is shown floating above).
  RemoveEditorLayout();
  Ended.reset();
  Start(File);
  const xcb_window_t Docked = DocumentWindow(File);
  ASSERT_NE(Docked, 0u) << "the document window did not appear again";
  SteadyGrab(Docked);
  for (const char* Keys : {"ctrl+alt+a", "ctrl+alt+t", "ctrl+alt+e", "ctrl+alt+s"}) {
    // A click in the editor gives the main window the keys.
    Xdotool({"mousemove", "--window", std::to_string(Docked), "600", "300", "click", "1"});
    Xdotool({"key", Keys});
  }
  std::this_thread::sleep_for(1s);
  const TyGrab Column = SteadyGrab(Docked);
  Keep(Column, "language-german-docked");
  // Below the toolbar.
  std::vector<TyWord> Captions = ReadWords(Column, 50, Column.Height);
  std::erase_if(Captions, [](const TyWord& Word) { return Word.X > 300; });
  auto Word = [&](const std::string& Text) {
    return std::any_of(Captions.begin(), Captions.end(), [&](const TyWord& C) { return C.Text == Text; });
  };
  for (const char* Caption : {"Gliederung", "XPath", "Archiv", "Attribute", "Textbausteine"})
    EXPECT_TRUE(Word(Caption)) << Caption << " is not a caption of the side column: " << Joined(Captions);
  EXPECT_TRUE(Holds(Captions, "Entit")) << Joined(Captions);
  for (const char* English : {"Outline", "Archive", "Attributes", "Entities"})
    EXPECT_FALSE(Word(English)) << English << " is a caption of the side column";
  Screen->SendDeleteWindow(Docked);
  EXPECT_TRUE(WaitChild(60s).has_value());
}
