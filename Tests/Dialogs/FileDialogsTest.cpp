// The local open and save dialogs over the file dialog host's answerer: the
// encodings offered, the filter pairs, the folder storage, the boxes of the
// document Save As and the replace question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Dialogs/CodePageList_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "IO/URL_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"

namespace {

// Replaces the file dialog for one test.
class TyScriptedFileDialog {
 public:
  // SetFileDialogAnswerer hands back the answerer it replaces, and the destructor puts that one in
  // place again. Two of these in one scope therefore nest: the later one is destroyed first and
  // restores the earlier, which then restores what stood before the test.
  explicit TyScriptedFileDialog(TyFileDialogAnswerer A) : _Before(SetFileDialogAnswerer(std::move(A))) {}
  ~TyScriptedFileDialog() { SetFileDialogAnswerer(_Before); }

 private:
  TyFileDialogAnswerer _Before;
};

// Collects the display names in list order, so a comparison checks the order and the count of the
// entries as well as their texts.
std::vector<String> Names(const Ref<IyCodePageList>& L) {
  std::vector<String> N;
  for (Integer I = 0; I < L->getCount(); ++I) N.push_back(L->getName(I));
  return N;
}

TEST(CodePageList, OffersTheEncodingsOfTheDocumentsFamily) {
  // Fixed narrows a Unicode document to its own family: 65001 keeps the two UTF-8 entries, 1200
  // and 1201 the two UTF-16 ones. Without it all four are offered. For 1252 the flag makes no
  // difference.
  const struct {
    Cardinal CodePage;
    bool Fixed;
    std::vector<String> Offered;
  } Cases[] = {
      {65001, false, {u"UTF-8", u"UTF-8 (with BOM)", u"Unicode", u"Unicode big endian"}},
      {65001, true, {u"UTF-8", u"UTF-8 (with BOM)"}},
      {1200, false, {u"UTF-8", u"UTF-8 (with BOM)", u"Unicode", u"Unicode big endian"}},
      {1201, true, {u"Unicode", u"Unicode big endian"}},
      {1200, true, {u"Unicode", u"Unicode big endian"}},
      {1252, false, {u"windows-1252"}},
      {1252, true, {u"windows-1252"}},
      // A document read with the binary encoding keeps it first and may
      // take any of the Unicode ones.
      {1302, false, {u"Binary", u"UTF-8", u"UTF-8 (with BOM)", u"Unicode", u"Unicode big endian"}},
  };
  for (const auto& C : Cases) {
    const Ref<IyCodePageList> L = CreateCodePageList(C.CodePage, C.Fixed);
    EXPECT_EQ(Names(L), C.Offered) << C.CodePage << " fixed " << C.Fixed;
  }
  // The UTF-16 entries always carry a mark, the single-byte one never.
  const Ref<IyCodePageList> L = CreateCodePageList(1200, false);
  // IndexOf takes the mark and the code page together and gives a zero-based position. In the
  // four-entry list 1201 with a mark is the last entry, 3, and 65001 with a mark is 1; a pair that
  // is not offered gives -1.
  EXPECT_EQ(L->IndexOf(true, 1201), 3);
  EXPECT_EQ(L->IndexOf(false, 1200), -1);
  EXPECT_EQ(L->IndexOf(true, 65001), 1);
  EXPECT_FALSE(CreateCodePageList(1252, false)->getBOM(0));
  // Each entry's encoding to save with, the binary one included.
  EXPECT_EQ(EncodingOfCodePageEntry(1302)->getCodePage(), 1302u);
  // The encoding's own name differs from the label the list shows for the same code page, "Unicode
  // big endian".
  EXPECT_EQ(EncodingOfCodePageEntry(1201)->getName(), u"UTF-16BE");
}

TEST(FileDialogFilter, SplitsPairsAndIgnoresAnOddTail) {
  // Splitting at the bars gives five parts; the first four make two pairs and "tail" has no mask
  // to go with it.
  const std::vector<TyFileDialogType> Types = ParseFileDialogFilter(u"XML File (*.xml)|*.xml|All Files|*.*|tail");
  ASSERT_EQ(Types.size(), 2u);
  EXPECT_EQ(Types[1].DisplayName, u"All Files");
  EXPECT_EQ(Types[1].Mask, u"*.*");
  // The pairs join back to the input without the odd tail, so parsing and joining are inverse only
  // for a filter of whole pairs.
  EXPECT_EQ(FileDialogFilterText(Types), u"XML File (*.xml)|*.xml|All Files|*.*");
  EXPECT_TRUE(ParseFileDialogFilter(u"").empty());
  // "*.*" is every file for the toolkit too, names without a dot included.
  EXPECT_EQ(FileDialogNameFilter({u"All Files", u"*.*"}), u"All Files (*)");
  // The masks' semicolons become spaces in the toolkit's form.
  EXPECT_EQ(FileDialogNameFilter({u"Programs", u"*.bat;*.exe"}), u"Programs (*.bat *.exe)");
  // Filter indexes count pairs from 1: six parts are three pairs, so the last is 3, and 0 means
  // there is no pair at all.
  EXPECT_EQ(LastFilterIndex(u"a|*.a|b|*.b|c|*.c"), 3);
  EXPECT_EQ(LastFilterIndex(u""), 0);
}

TEST(OpenFileDialog, SelectsTheLastPairAndRemembersTheFolder) {
  ReleaseDialogs();
  TyTempFolder Temp;
  const std::filesystem::path Docs = Temp.Path() / "docs";
  std::filesystem::create_directories(Docs);
  TyFileDialogConfig Seen;
  const String Chosen = UTF8ToCharLenient((Docs / "a.xml").string());
  TyScriptedFileDialog Scripted([&](TyFileDialogConfig& C) {
    // Copied before the answer is filled in, so Seen holds what the dialog asked for and not the
    // paths chosen below.
    Seen = C;
    C.Paths = {Chosen, UTF8ToCharLenient((Docs / "README").string())};
    return true;
  });
  String Storage;
  // An index of 0 asks for the last pair, which the answerer then sees as 3 of the three pairs
  // here.
  TOpenFileDialog* D = GetOpenFileDialog(u"Open File", u"a|*.a|b|*.b|All Files|*.*", 0, u"", true, &Storage);
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Seen.FileTypeIndex, 3);
  EXPECT_TRUE(Seen.MultiSelect);
  EXPECT_FALSE(Seen.Save);
  ASSERT_EQ(D->getPaths().size(), 2u);
  // With several files chosen, FileNameW is the first of them, while getPaths and getURLs hold
  // both.
  EXPECT_EQ(D->FileNameW, Chosen);
  EXPECT_EQ(Storage, UTF8ToCharLenient(Docs.string()) + u"/");
  ASSERT_EQ(D->getURLs().size(), 2u);
  EXPECT_EQ(D->getURLs()[1]->getFileNameExt(), u"README");

  // The next use starts in the remembered folder; a cancel keeps it.
  TyScriptedFileDialog Cancel([&](TyFileDialogConfig& C) {
    Seen = C;
    return false;
  });
  D = GetOpenFileDialog(u"Open File", u"a|*.a", 1, u"", false, &Storage);
  EXPECT_FALSE(D->Execute());
  EXPECT_EQ(Seen.Folder, UTF8ToCharLenient(Docs.string()) + u"/");
  EXPECT_EQ(Storage, UTF8ToCharLenient(Docs.string()) + u"/");
}

TEST(OpenFileDialog, AnEmptyStorageOpensOnTheDesktopElseHome) {
  ReleaseDialogs();
  TyTempFolder Temp;
  // Copied into strings at once, because setenv may invalidate the pointer getenv returned.
  const std::string OldHome = getenv("HOME") ? getenv("HOME") : "";
  const std::string OldConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  setenv("HOME", Temp.Path().c_str(), 1);
  // This folder is never created, so the desktop setting of the account running the tests does not
  // come in.
  setenv("XDG_CONFIG_HOME", (Temp.Path() / "config").c_str(), 1);
  TyFileDialogConfig Seen;
  TyScriptedFileDialog Scripted([&](TyFileDialogConfig& C) {
    Seen = C;
    return false;
  });
  String Storage;
  GetOpenFileDialog(u"Open File", u"", 1, u"", false, &Storage)->Execute();
  EXPECT_EQ(Seen.Folder, UTF8ToCharLenient(Temp.Path().string()));
  // Created between two uses: the first had to fall back to the home folder, and the second finds
  // the desktop, so the place is looked up again at each use.
  std::filesystem::create_directories(Temp.Path() / "Desktop");
  GetOpenFileDialog(u"Open File", u"", 1, u"", false, &Storage)->Execute();
  EXPECT_EQ(Seen.Folder, UTF8ToCharLenient((Temp.Path() / "Desktop").string()));
  EXPECT_TRUE(Storage.empty());
  // The environment belongs to the whole process. An ASSERT added above would return before these
  // lines and leave later tests with the temporary home.
  setenv("HOME", OldHome.c_str(), 1);
  if (OldConfig.empty()) unsetenv("XDG_CONFIG_HOME");
  else setenv("XDG_CONFIG_HOME", OldConfig.c_str(), 1);
}

TEST(SaveFileDialogForXMLFiles, CarriesTheEncodingAndLineBreakBoxes) {
  ReleaseDialogs();
  TyScriptedFileDialog Scripted([&](TyFileDialogConfig& C) {
    EXPECT_TRUE(C.Save);
    EXPECT_TRUE(C.OverwritePrompt);
    EXPECT_EQ(C.FileName, u"doc.xml");
    EXPECT_EQ(C.FileTypeIndex, 1);
    EXPECT_EQ(C.FileTypes.size(), 2u);
    EXPECT_EQ(C.ComboBoxes.size(), 2u);
    // The ASSERT macros return nothing and cannot be used in a lambda that returns bool. This
    // check guards the indexing below, and the false makes Execute fail, which ends the test at
    // its ASSERT_TRUE.
    if (C.ComboBoxes.size() != 2) return false;
    EXPECT_EQ(C.ComboBoxes[0].ID, 101);
    EXPECT_EQ(C.ComboBoxes[0].Items,
              (std::vector<String>{u"UTF-8", u"UTF-8 (with BOM)", u"Unicode", u"Unicode big endian"}));
    EXPECT_EQ(C.ComboBoxes[0].Selected, 1);
    EXPECT_EQ(C.ComboBoxes[1].ID, 201);
    EXPECT_EQ(C.ComboBoxes[1].Items, (std::vector<String>{u"Mac (CR)", u"Unix (LF)", u"Windows (CR+LF)"}));
    EXPECT_EQ(C.ComboBoxes[1].Selected, 1);
    // The user picks big-endian UTF-16 and Windows line breaks; an item
    // past the line-break box's three is ignored.
    C.OnItemSelected(101, 3);
    // Position 3 of the first box is UTF-16 big endian, read back below as code page 1201;
    // position 2 of the second is "\r\n".
    C.OnItemSelected(201, 2);
    C.OnItemSelected(201, 7);
    C.Paths = {u"/tmp/out.xml"};
    C.FileTypeIndex = 2;
    return true;
  });
  TSaveFileDialogForXMLFiles* D =
      GetSaveFileDialogForXMLFiles(u"Save As", u"XML File (*.xml)|*.xml|All Files|*.*", 1, u"/tmp");
  D->FileName = u"doc.xml";
  D->BOM = true;
  D->CodePage = 65001;
  D->EncodingFixed = false;
  D->NL = u"\n";
  D->OverwritePrompt = true;
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(D->FileName, u"/tmp/out.xml");
  EXPECT_EQ(D->FilterIndex, 2);
  EXPECT_EQ(D->CodePage, 1201u);
  EXPECT_TRUE(D->BOM);
  EXPECT_EQ(D->NL, u"\r\n");
}

TEST(SaveFileDialogForXMLFiles, AnUnofferedEncodingShowsNoEntryAndIsKept) {
  ReleaseDialogs();
  // Starts at a valid position, so the -1 expected below can only come from the dialog.
  Integer Selected = 0;
  TyScriptedFileDialog Scripted([&](TyFileDialogConfig& C) {
    Selected = C.ComboBoxes.at(0).Selected;
    C.Paths = {u"/tmp/out.xml"};
    return true;
  });
  TSaveFileDialogForXMLFiles* D = GetSaveFileDialogForXMLFiles(u"Save As", u"All Files|*.*", 1, u"");
  // UTF-16 without a mark matches no entry. As the script selects nothing either, both fields must
  // come back as they were set.
  D->BOM = false;
  D->CodePage = 1200;
  ASSERT_TRUE(D->Execute());
  EXPECT_EQ(Selected, -1);
  EXPECT_EQ(D->CodePage, 1200u);
  EXPECT_FALSE(D->BOM);
}

TEST(SaveFileDialog, OnlyYesToTheReplaceQuestionAcceptsTheName) {
  ReleaseDialogs();
  std::vector<String> Asked;
  Integer Answer = IDYES;
  const TyTaskDialogAnswerer Before = SetTaskDialogAnswerer([&](const TyTaskDialogConfig& C) {
    Asked.push_back(C.Content);
    return Answer;
  });
  std::vector<bool> Accepted;
  TyScriptedFileDialog Scripted([&](TyFileDialogConfig& C) {
    Accepted.push_back(C.OnOverwrite(u"/tmp/x.xml"));
    C.Paths = {u"/tmp/x.xml"};
    return true;
  });
  TSaveFileDialog* D = GetSaveFileDialog(u"Save As", u"All Files|*.*", 1, u"");
  D->OverwritePrompt = true;
  // Yes, No, and a box that could not be shown (0).
  for (Integer A : {IDYES, IDNO, Integer(0), IDCANCEL}) {
    // The task dialog's answerer holds Answer by reference, so each round gets its own reply
    // without installing another.
    Answer = A;
    D->Execute();
  }
  SetTaskDialogAnswerer(Before);
  EXPECT_EQ(Accepted, (std::vector<bool>{true, false, false, false}));
  ASSERT_EQ(Asked.size(), 4u);
  EXPECT_EQ(Asked[0], u"/tmp/x.xml\r\n\r\nThe file already exists.\r\nDo you want to replace it?");
}

// The default extension is added only to a typed name that has none; a
// dot in a folder's name does not count.
TEST(SaveFileDialog, TheDefaultExtensionGoesOnlyOnANameWithoutOne) {
  ReleaseDialogs();
  String Typed;
  TyScriptedFileDialog Scripted([&](TyFileDialogConfig& C) {
    C.Paths = {Typed};
    return true;
  });
  TSaveFileDialog* D = GetSaveFileDialog(u"Save As", u"All Files|*.*", 1, u"");
  D->DefaultExt = u"xml";
  const struct {
    const char16_t* Typed;
    const char16_t* Saved;
  } Cases[] = {
      {u"/tmp/a.xml", u"/tmp/a.xml"},
      {u"/tmp/a", u"/tmp/a.xml"},
      {u"/tmp/a.txt", u"/tmp/a.txt"},
      {u"/tmp/d.e/a", u"/tmp/d.e/a.xml"},
  };
  for (const auto& C : Cases) {
    // The script reads Typed by reference when Execute runs it, so it must be set first. For
    // "/tmp/d.e/a" the last dot stands before the last slash, and ".xml" is added.
    Typed = C.Typed;
    ASSERT_TRUE(D->Execute());
    EXPECT_EQ(D->FileName, C.Saved);
  }
  // The test does not delete D, so the extension would otherwise stay set on it after the test.
  D->DefaultExt.clear();
}

}  // namespace
