// Settings blocks over real files: where the current document comes from,
// the fallbacks and the copy kept aside, saving (never-changed files not
// made, project-only saves, a failed write leaving the old file), the
// defaults' readers, the fatal message of a missing path, and the block's
// lock with a reader on another thread.
#include <gtest/gtest.h>

#include <thread>

#include "IO/Folders_y.h"
#include "Settings/Settings_y.h"
#include "SettingsTestSupport.h"
#include "Support/RecordingUIHost.h"
#include "System/Terminator_y.h"

namespace {

// Each test gets fresh folders, a project path below them and a host that records messages. Tests
// put files in place, open a block with Block, change nodes through SetText or Open, then call
// Save and compare the bytes on disk. The project folder itself is not made here, so a test that
// finds it later knows who made it.
class SettingsBlock : public ::testing::Test {
 protected:
  // Each call builds a new block, so files written since the last call are seen; a block already
  // held keeps its own document.
  Ref<IySettingsBlock> Block(StringView Name, bool Reset = false) {
    return New<CySettingsBlock>(New<CyURL>(FolderURLOf(Project)), Name, Reset);
  }
  void Save(const Ref<IySettingsBlock>& B, bool ProjectOnly) { B->Save(ProjectOnly, New<CyURL>(FolderURLOf(Project))); }
  static void SetText(const Ref<IySettingsBlock>& B, StringView XPath, StringView Text) {
    B->Open(XPath)->Set_text(Text);
  }

  // Must stay above Project, whose initializer reads it: members are initialized in the order of
  // their declaration.
  TySettingsFolders Folders;
  std::filesystem::path Project = Folders / "Work/Sample.Tavrix Project";
  RecordingUIHost Host;
};

TEST_F(SettingsBlock, TakesTheUsersCopyOrFallsBackToTheDefaults) {
  WriteBytes(
      Folders.UserSettings() / "Snippets.xml",
      SettingsText("Snippets", "snippets", "<snippet><name>n</name><shortcut>s</shortcut><text>t</text></snippet>"));
  const Ref<IySettingsBlock> Good = Block(u"Snippets.xml");
  EXPECT_EQ(Good->getSource(), ssCopy);
  EXPECT_EQ(Good->Open(u"/VX:snippets/VX:snippet/VX:name")->Get_text(), u"n");

  // Missing, damaged, invalid, another settings file valid against its own
  // schema: the defaults stand in, and nothing is told yet.
  const std::string Copies[] = {"", "<snippets", SettingsText("Snippets", "snippets", "<snippet/>"),
                                ReadBytes(ShippedSettings() / "Servers.xml")};
  for (const std::string& Copy : Copies) {
    // Clears the file of the round before. The empty entry writes nothing afterwards, so it stands
    // for a missing file; without this line the first round would still find the good copy.
    std::filesystem::remove(Folders.UserSettings() / "Snippets.xml");
    if (!Copy.empty()) WriteBytes(Folders.UserSettings() / "Snippets.xml", Copy);
    const Ref<IySettingsBlock> B = Block(u"Snippets.xml");
    EXPECT_EQ(B->getSource(), ssDefaults);
    // The source flag alone would not show what the block holds, so the current content is
    // compared with the defaults as well.
    EXPECT_EQ(B->Open(u"/VX:snippets")->Get_xml(), B->OpenFactory(u"/VX:snippets")->Get_xml());
  }
  EXPECT_TRUE(Host.Messages.empty());
  // Reset reads the defaults even beside a good copy.
  WriteBytes(
      Folders.UserSettings() / "Snippets.xml",
      SettingsText("Snippets", "snippets", "<snippet><name>n</name><shortcut>s</shortcut><text>t</text></snippet>"));
  EXPECT_EQ(Block(u"Snippets.xml", true)->getSource(), ssReset);
}

TEST_F(SettingsBlock, ProjectFilesComeFromTheDataFolderAndMergedFilesAreMerged) {
  std::string Workspace = ReadBytes(ShippedSettings() / "Workspace.xml");
  // 17 is the length of "<wrap_around>true": 13 for the tag and 4 for the value, so the closing
  // tag stays. Should the shipped default change, find gives npos and replace throws instead of
  // testing an unchanged file.
  Workspace.replace(Workspace.find("<wrap_around>true"), 17, "<wrap_around>false");
  WriteBytes(Project / "Workspace.xml", Workspace);
  const Ref<IySettingsBlock> B = Block(u"Workspace.xml");
  EXPECT_EQ(B->getSource(), ssCopy);
  EXPECT_EQ(B->Open(u"/VX:workspace/VX:find/VX:wrap_around")->Get_text(), u"false");
  // The current value is false by now, so true can only come from the defaults: the two are kept
  // apart.
  EXPECT_TRUE(B->GetDefaultSettingAsBoolean(u"/VX:workspace/VX:find/VX:wrap_around"));
  // The same file in the user's folder is not the project's.
  WriteBytes(Folders.UserSettings() / "Workspace.xml", "broken");
  // Had the user's folder been read, "broken" would not parse and the source would be ssDefaults.
  EXPECT_EQ(Block(u"Workspace.xml")->getSource(), ssCopy);
}

TEST_F(SettingsBlock, SavesOnlyWhatChangedOrExists) {
  const std::filesystem::path File = Folders.UserSettings() / "Snippets.xml";
  Ref<IySettingsBlock> B = Block(u"Snippets.xml");
  Save(B, false);
  EXPECT_FALSE(std::filesystem::exists(File)) << "a never-changed file is never made";

  const Ref<IXMLDOMNode> List = B->Open(u"/VX:snippets");
  // The node is made in the namespace of its parent. The writer then leaves out the repeated
  // declaration, which is why plain "<snippet/>" is expected below.
  List->appendChild(List->Get_ownerDocument()->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), u"snippet",
                                                          u"http://tavrix.invalid/settings/Snippets"));
  // The project save comes first, while the change is pending: it must neither write the file nor
  // use up the change, which the full save after it still has to write.
  Save(B, true);
  EXPECT_FALSE(std::filesystem::exists(File)) << "a user file is not part of a project save";
  Save(B, false);
  EXPECT_NE(ReadBytes(File).find("\t<snippet/>\r\n"), std::string::npos);

  // An existing file is written again, also when it equals the defaults.
  B = Block(u"Snippets.xml", true);
  // Nothing was changed in this block, just as in the first save of this test; the difference is
  // that the file exists now, and so its added snippet is replaced by the defaults.
  Save(B, false);
  EXPECT_EQ(ReadBytes(File), ReadBytes(ShippedSettings() / "Snippets.xml"));
}

TEST_F(SettingsBlock, AProjectSaveMakesTheDataFolder) {
  // Makes the parent only. The project's own folder is left for Save to create.
  std::filesystem::create_directories(Project.parent_path());
  const Ref<IySettingsBlock> B = Block(u"Workspace.xml");
  SetText(B, u"/VX:workspace/VX:folders/VX:folder", u"/home");
  Save(B, true);
  EXPECT_NE(ReadBytes(Project / "Workspace.xml").find("<folder>/home</folder>"), std::string::npos);
  // Preferences never go with a project save.
  const Ref<IySettingsBlock> P = Block(u"Preferences.xml");
  SetText(P, u"/VX:preferences/VX:themes/VX:active", u"Tavrix Dark");
  Save(P, true);
  EXPECT_FALSE(std::filesystem::exists(Folders.UserSettings() / "Preferences.xml"));
  EXPECT_FALSE(std::filesystem::exists(Project / "Preferences.xml"));
}

TEST_F(SettingsBlock, KeepsACopyThatFailedBeforeTheFirstSaveOverwritesIt) {
  const std::filesystem::path File = Folders.UserSettings() / "Servers.xml";
  const std::string Damaged = SettingsText("Servers", "servers", "<server><name>mine</name></server>");
  WriteBytes(File, Damaged);
  // An earlier kept copy, to show that the name is used again and its content replaced.
  WriteBytes(Folders.UserSettings() / "Servers.xml.invalid", "older");
  const Ref<IySettingsBlock> B = Block(u"Servers.xml");
  EXPECT_EQ(B->getSource(), ssDefaults);
  EXPECT_EQ(ReadBytes(File), Damaged) << "opening touches nothing";
  Save(B, false);
  EXPECT_EQ(ReadBytes(File), ReadBytes(ShippedSettings() / "Servers.xml"));
  EXPECT_EQ(ReadBytes(Folders.UserSettings() / "Servers.xml.invalid"), Damaged);
  // ASSERT, because the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(Host.Messages.size(), 1u);
  EXPECT_NE(Host.Messages[0].find(u"Servers.xml.invalid"), String::npos);
  // Told once: the next save writes without a word and keeps the kept copy.
  Save(B, false);
  EXPECT_EQ(Host.Messages.size(), 1u);
  // Keeping a copy a second time would put the defaults, by now in Servers.xml, over the user's
  // text.
  EXPECT_EQ(ReadBytes(Folders.UserSettings() / "Servers.xml.invalid"), Damaged);
}

TEST_F(SettingsBlock, AFailedWriteLeavesTheOldFile) {
  const std::filesystem::path File = Folders.UserSettings() / "Snippets.xml";
  const std::string Old = SettingsText("Snippets", "snippets", "");
  WriteBytes(File, Old);
  const Ref<IySettingsBlock> B = Block(u"Snippets.xml");
  const Ref<IXMLDOMNode> List = B->Open(u"/VX:snippets");
  // Mixed content cannot be written: the save fails before the file is opened.
  List->appendChild(List->Get_ownerDocument()->createTextNode(u"loose"));
  // Text alone would be an ordinary value; the element beside it makes the content mixed.
  List->appendChild(List->Get_ownerDocument()->createElement(u"x"));
  // The writer's exception must not come out of Save, or the test would fail here.
  Save(B, false);
  EXPECT_EQ(ReadBytes(File), Old);
  // No temporary file is left behind.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(Folders.UserSettings()), std::filesystem::directory_iterator()),
      1);
}

TEST_F(SettingsBlock, ReadsTheDefaultsAsStored) {
  const Ref<IySettingsBlock> B = Block(u"Preferences.xml");
  // The text comes back still escaped: "~0020" is a space, so a caller has to decode it to get
  // "DejaVu Sans Mono".
  EXPECT_EQ(B->GetDefaultSettingAsString(u"/VX:preferences/VX:font/VX:name"), u"DejaVu~0020Sans~0020Mono");
  EXPECT_EQ(B->GetDefaultSettingAsInteger(u"/VX:preferences/VX:font/VX:size"), 16);
  EXPECT_FALSE(B->GetDefaultSettingAsBoolean(u"/VX:preferences/VX:editor/VX:text_wrap"));
  // Text that is no number throws; it is not read as 0.
  EXPECT_THROW(B->GetDefaultSettingAsInteger(u"/VX:preferences/VX:themes/VX:active"), Exception);
}

// Without the recording host: the message goes to the headless host's
// standard error.
TEST(SettingsBlockDeathTest, AMissingPathEndsTheProcessWithItsMessage) {
  TySettingsFolders Folders;
  auto Block = [&](StringView Name) {
    return Ref<IySettingsBlock>(New<CySettingsBlock>(New<CyURL>(FolderURLOf(Folders / "p")), Name, false));
  };
  const Ref<IySettingsBlock> B = Block(u"Preferences.xml");
  // EXPECT_EXIT runs the statement in a child process, so this one lives on for the next checks.
  // The text is a pattern, hence the escaped brackets.
  EXPECT_EXIT(B->Open(u"/VX:preferences/VX:nothing"), ::testing::ExitedWithCode(TerminatorExitCode),
              "Tavrix cannot find XPath \"/VX:preferences/VX:nothing\" in settings file \"Preferences.xml\" \\(or "
              "settings file is corrupt\\)");
  EXPECT_EXIT(B->OpenFactory(u"/VX:preferences/VX:nothing"), ::testing::ExitedWithCode(TerminatorExitCode),
              "in default settings file \"Preferences.xml\"");
  // The block is built inside the statement, so the process may end in the constructor or in Open.
  EXPECT_EXIT(Block(u"Nothing.xml")->Open(u"/VX:x"), ::testing::ExitedWithCode(TerminatorExitCode),
              "Tavrix cannot open settings file \"Nothing.xml\".\r\nTavrix will stop now.");
}

TEST_F(SettingsBlock, AReaderOnAnotherThreadTakesTheLock) {
  const Ref<IySettingsBlock> B = Block(u"Workspace.xml");
  const Ref<IXMLDOMNode> Folder = B->Open(u"/VX:workspace/VX:folders/VX:folder");
  // Atomic, as the loop below reads it without holding the lock.
  std::atomic<bool> Done{false};
  std::vector<String> Seen;
  std::thread Reader([&] {
    for (int I = 0; I < 200; ++I) {
      // Held for one read and released at the end of each round, so both threads get their turn on
      // the shared node.
      TySettingsBlockLock Lock(B);
      Seen.push_back(Folder->Get_text());
    }
    Done = true;
  });
  for (int I = 0; !Done; ++I) {
    TySettingsBlockLock Lock(B);
    Folder->Set_text(I % 2 ? u"odd" : u"even");
  }
  Reader.join();
  // Seen is read only after the join, so it needs no lock. Empty text is allowed because the
  // reader may come in before the first write.
  for (const String& S : Seen) EXPECT_TRUE(S.empty() || S == u"odd" || S == u"even");
}

}  // namespace
