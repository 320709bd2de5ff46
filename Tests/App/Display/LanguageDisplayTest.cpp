// The program in the user's language: with "German" chosen in the user's
// registry hive, the start builds the translated copy in the user's
// "Localization" folder from the German catalogue the program ships, and
// the question asked when a modified document closes comes in German; with
// no language and with "English" the question is the same English box.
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
