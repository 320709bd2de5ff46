// The file commands of the document windows on the offscreen platform, the
// file dialog answered by a script: Save As refuses a file open in another
// window and asks again, adds the chosen kind's extension to a bare name and
// writes the encoding picked; Open asks again until a chosen file opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "App/Commands/DocumentActions_y.h"
#include "App/Commands/NamedCommands_y.h"
#include "App/Commands/PreferencesCommands_y.h"
#include "App/Window/DocumentWindow_y.h"
#include "App/Window/FileCommands_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Platform/Gui/FileDialog_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"

namespace {

// The file dialog's answers in turn (each may pick in the boxes first).
struct TyFileDialogScript {
  // Each answer may change the config before returning: true accepts the dialog, false cancels it.
  // They are read only when a dialog is shown, so a test can fill them after the script is
  // installed.
  std::vector<std::function<bool(TyFileDialogConfig&)>> Answers;
  // Copied before the answer runs, so these hold what the program proposed, not what the script
  // picked.
  std::vector<TyFileDialogConfig> Shown;
  TyFileDialogAnswerer Previous;
  // The installed lambda holds this, so the object has to stay in place until its destructor puts
  // the previous answerer back.
  TyFileDialogScript() {
    Previous = SetFileDialogAnswerer([this](TyFileDialogConfig& C) {
      Shown.push_back(C);
      // A dialog beyond the script counts as cancelled, so a command that keeps asking comes to an
      // end; it is still recorded, and the size checks in the tests notice it.
      if (Shown.size() > Answers.size()) return false;
      return Answers[Shown.size() - 1](C);
    });
  }
  ~TyFileDialogScript() { SetFileDialogAnswerer(Previous); }
};

// The boxes shown, their texts in turn; every one answered with OK.
struct TyBoxRecorder {
  std::vector<String> Texts;
  TyTaskDialogAnswerer Previous;
  TyBoxRecorder() {
    Previous = SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Texts.push_back(C.Content);
      return IDOK;
    });
  }
  ~TyBoxRecorder() { SetTaskDialogAnswerer(Previous); }
};

// Binary mode keeps byte order marks and CR LF as they are on disk. A file that can't be opened
// reads as an empty string.
std::string FileBytes(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

class FileCommands : public ::testing::Test {
 protected:
  // Runs after the test's own windows and commands are gone but before the Folders member is
  // destroyed, so the settings are released while their folders still exist.
  ~FileCommands() override {
    ReleaseDialogs();
    ReleaseSettings();
  }
  std::filesystem::path Write(const std::string& Name, const std::string& Text) {
    const std::filesystem::path P = Folders / "docs" / Name;
    WriteBytes(P, Text);
    return P;
  }
  static Ref<IyURL> URLOf(const std::filesystem::path& P) {
    return New<CyURL>(PathOrURLToURL(UTF8ToCharStrict(P.string())));
  }
  static String PathText(const std::filesystem::path& P) { return UTF8ToCharStrict(P.string()); }
  TySettingsFolders Folders;
};

TEST_F(FileCommands, SaveAsRefusesAnOpenFileAddsTheExtensionAndWritesTheEncodingPicked) {
  const std::filesystem::path A = Write("a.xml", "<a/>\n"), B = Write("b.xml", "<b/>\n");
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({URLOf(A), URLOf(B)}, ReadEditorDefaults()), 2);
  // Two windows are open; the focus makes a.xml the document that Save As works on.
  Windows.getWindow(0)->Editor().SetFocus();
  TyFileCommands Commands(Windows);
  TyBoxRecorder Boxes;
  TyFileDialogScript Script;
  Script.Answers = {
      [&](TyFileDialogConfig& C) {
        // b.xml is open in the second window, so this accepted answer leads to the refusal box and
        // a second dialog.
        C.Paths = {PathText(B)};
        return true;
      },
      [&](TyFileDialogConfig& C) {
        C.OnItemSelected(101, 2);  // Unicode
        C.OnItemSelected(201, 2);  // CR LF
        // The index counts from 1, so 1 means FileTypes[0], *.xml, and the bare name c becomes
        // c.xml.
        C.FileTypeIndex = 1;
        C.Paths = {PathText(Folders / "docs" / "c")};
        return true;
      },
  };
  EXPECT_TRUE(Commands.SaveToAnyPath());
  ASSERT_EQ(Script.Shown.size(), 2u) << "the dialog comes back after the refusal";
  const TyFileDialogConfig& First = Script.Shown[0];
  EXPECT_EQ(First.Title, u"Save As");
  EXPECT_EQ(First.FileName, u"a.xml");
  ASSERT_EQ(First.FileTypes.size(), 2u);
  EXPECT_EQ(First.FileTypes[0].Mask, u"*.xml");
  EXPECT_EQ(First.FileTypes[1].Mask, u"*.*");
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_EQ(Boxes.Texts[0],
            PathText(B) + u"\r\n\r\nThe file is already open.\r\nTry again with a different file name.");
  // The refusal must come before anything is written to the chosen file.
  EXPECT_EQ(FileBytes(B), "<b/>\n");
  // The length is given because the text holds zero bytes, which would otherwise end it early: 2
  // bytes of mark, 8 for the four characters of the tag and 4 for CR LF make 14. The source's
  // single LF has become CR LF.
  EXPECT_EQ(FileBytes(Folders / "docs" / "c.xml"), std::string("\xFF\xFE<\0a\0/\0>\0\r\0\n\0", 14));
  EXPECT_EQ(FileBytes(A), "<a/>\n");
  // The window now belongs to the new file, while a.xml keeps its old bytes.
  EXPECT_EQ(Windows.getWindow(0)->Editor().getURL()->getFileNameExt(), u"c.xml");
}

TEST_F(FileCommands, OpenAsksAgainUntilAChosenFileOpens) {
  const std::filesystem::path A = Write("a.xml", "<a/>\n"), B = Write("b.xml", "<b/>\n");
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({URLOf(A)}, ReadEditorDefaults()), 1);
  Windows.getWindow(0)->Editor().SetFocus();
  TyFileCommands Commands(Windows);
  TyBoxRecorder Boxes;
  TyFileDialogScript Script;
  Script.Answers = {
      [&](TyFileDialogConfig& C) {
        // Never written to disk, so opening it fails, shows one box and brings the dialog back.
        C.Paths = {PathText(Folders / "docs" / "missing.xml")};
        return true;
      },
      [&](TyFileDialogConfig& C) {
        C.Paths = {PathText(B), PathText(A)};
        return true;
      },
  };
  EXPECT_TRUE(Commands.LoadFromAnyPath());
  ASSERT_EQ(Script.Shown.size(), 2u);
  EXPECT_EQ(Script.Shown[0].Title, u"Open File");
  EXPECT_TRUE(Script.Shown[0].MultiSelect);
  // Starts in the active document's folder, on all files (the last pair).
  EXPECT_EQ(Script.Shown[0].Folder, PathText(Folders / "docs") + u"/");
  EXPECT_EQ(Script.Shown[0].FileTypeIndex, static_cast<Integer>(Script.Shown[0].FileTypes.size()));
  EXPECT_EQ(Boxes.Texts.size(), 1u) << "the missing file's error";
  // b.xml opens; a.xml, open already, keeps its one window.
  EXPECT_EQ(Windows.getCount(), 2);
}

TEST_F(FileCommands, AListedCommandJoinsTheWindowsActionListWithItsKey) {
  TyNamedCommands Table;
  TyPreferencesCommands Commands(Table, {});
  int Ran = 0;
  // Added after Commands was built on the table but before the action manager is asked for, so the
  // list has to pick up the entry by then.
  Table.AddListed(u"&Open...", u"Open File", ShortCut('O', ssCtrl), [&] { ++Ran; });
  TActionManagerW* Manager = Commands.DocumentActions().getActionManagerW();
  TCustomAction* Open = nullptr;
  for (Integer I = 0; I < Manager->ActionCount(); ++I)
    if (Manager->Actions(I)->Hint() == u"Open File") Open = Manager->Actions(I);
  // Stops the test here if no hint matched, before the pointer is used.
  ASSERT_NE(Open, nullptr);
  EXPECT_EQ(Open->ShortCut(), ShortCut('O', ssCtrl));
  Open->Execute();
  EXPECT_EQ(Ran, 1);
}

}  // namespace
