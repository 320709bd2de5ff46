// The settings service: project states with their files, data folders and
// names; the blocks it hands out; what SaveAll writes where.
#include <gtest/gtest.h>

#include "IO/Projects_y.h"
#include "Settings/Settings_y.h"
#include "SettingsTestSupport.h"
#include "Support/RecordingUIHost.h"

namespace {

class SettingsService : public ::testing::Test {
 protected:
  Ref<IyURL> URL(const std::filesystem::path& P) { return New<CyURL>(PathOrURLToURL(UTF8ToCharStrict(P.string()))); }
  // Changes a project file so that it is written.
  void Touch(StringView Folder) {
    Settings->Open(u"Workspace.xml", false)->Open(u"/VX:workspace/VX:folders/VX:folder")->Set_text(Folder);
  }

  TySettingsFolders Folders;
  RecordingUIHost Host;
  Ref<IySettings> Settings = New<CySettings>();
};

TEST_F(SettingsService, StartsWithoutAProject) {
  EXPECT_EQ(Settings->getProjectType(), ptProjectNil);
  EXPECT_EQ(Settings->getProjectName(), u"PROJECT");
  EXPECT_EQ(Settings->getProjectDataFolderURL()->getToStr(), UserProjectURL(false));
  Touch(u"nil");
  Settings->SaveAll(true);
  EXPECT_NE(ReadBytes(Folders.UserProject() / "Workspace.xml").find("<folder>nil</folder>"), std::string::npos);
}

TEST_F(SettingsService, CreatesAProjectAndSavesItsFilesBesideIt) {
  std::filesystem::create_directories(Folders / "Work");
  String Error;
  for (const char* Wrong : {"Sample.VXPRJ", "Sample.xml", "Sample"}) {
    EXPECT_FALSE(Settings->CreateProject(URL(Folders / "Work" / Wrong), Error)) << Wrong;
    EXPECT_TRUE(Error.starts_with(u"Cannot create project: ")) << CharToUTF8Lenient(Error);
    EXPECT_EQ(Settings->getProjectType(), ptProjectNil);
  }
  Touch(u"made");
  ASSERT_TRUE(Settings->CreateProject(URL(Folders / "Work/Sample.vxprj"), Error)) << CharToUTF8Lenient(Error);
  EXPECT_EQ(Settings->getProjectType(), ptProject);
  EXPECT_EQ(Settings->getProjectName(), u"Sample");
  EXPECT_EQ(Settings->getProjectDataFolderURL()->getToStr(),
            PathOrURLToURL(UTF8ToCharStrict((Folders / "Work").string())) + u"/Sample.Tavrix%20Project/");
  EXPECT_EQ(ReadBytes(Folders / "Work/Sample.vxprj"), "");
  EXPECT_NE(ReadBytes(Folders / "Work/Sample.Tavrix Project/Workspace.xml").find("<folder>made</folder>"),
            std::string::npos);
  // It is remembered as recent.
  const Ref<IyProjects> Projects = GetProjects();
  Projects->Enter();
  EXPECT_EQ(Projects->getMostRecentProjectURL()->getToStr(), URL(Folders / "Work/Sample.vxprj")->getToStr());
  Projects->Leave();

  // An existing project file is never overwritten; the state stays.
  const Ref<IyURL> Before = Settings->getProjectURL();
  WriteBytes(Folders / "Work/Other.vxprj", "keep");
  EXPECT_FALSE(Settings->SaveProjectAs(URL(Folders / "Work/Other.vxprj"), Error));
  EXPECT_TRUE(Error.starts_with(u"Cannot save project as: ")) << CharToUTF8Lenient(Error);
  EXPECT_EQ(ReadBytes(Folders / "Work/Other.vxprj"), "keep");
  EXPECT_EQ(Settings->getProjectURL(), Before);
}

TEST_F(SettingsService, OpensOnlyExistingProjectFiles) {
  String Error;
  EXPECT_FALSE(Settings->OpenExistingProject(URL(Folders / "Missing.vxprj"), Error));
  EXPECT_TRUE(Error.starts_with(u"Cannot open project: ")) << CharToUTF8Lenient(Error);
  WriteBytes(Folders / "A/B.vxprj", "");
  EXPECT_TRUE(Settings->OpenProject(URL(Folders / "A/B.vxprj"), false, Error));
  EXPECT_EQ(Settings->getProjectName(), u"B");
}

TEST_F(SettingsService, AnUntitledProjectWritesNothingAndClosingReturnsToNoProject) {
  Settings->NewProject();
  EXPECT_EQ(Settings->getProjectType(), ptProjectUntitled);
  EXPECT_EQ(Settings->getProjectName(), u"Untitled");
  EXPECT_EQ(Settings->getProjectURL()->getParts({urlFileExt}), u".vxprj");
  Touch(u"untitled");
  Settings->SaveAll(false);
  EXPECT_FALSE(std::filesystem::exists(Folders.UserProject() / "Workspace.xml"));

  String Error;
  WriteBytes(Folders / "P.vxprj", "");
  ASSERT_TRUE(Settings->OpenExistingProject(URL(Folders / "P.vxprj"), Error));
  Settings->CloseProject();
  // The closed project keeps its files; later saves go to the user's folder.
  EXPECT_NE(ReadBytes(Folders / "P.Tavrix Project/Workspace.xml").find("untitled"), std::string::npos);
  EXPECT_EQ(Settings->getProjectType(), ptProjectNil);
  EXPECT_EQ(Settings->getProjectName(), u"PROJECT");
}

TEST_F(SettingsService, HandsOutOneBlockPerExactName) {
  const Ref<IySettingsBlock> A = Settings->Open(u"Preferences.xml", false);
  EXPECT_EQ(Settings->Open(u"Preferences.xml", false), A);
  const Ref<IySettingsBlock> R = Settings->Open(u"Preferences.xml", true);
  EXPECT_NE(R, A);
  EXPECT_EQ(Settings->Open(u"Preferences.xml", false), R);
  EXPECT_NE(Settings->Open(u"preferences.xml", false), R);
  EXPECT_TRUE(Settings->IsPartOfProject(u"WORKSPACE.xml"));
  EXPECT_TRUE(Settings->CanMerge(u"workspace.XML"));
  EXPECT_FALSE(Settings->IsPartOfProject(u"Preferences.xml"));
  EXPECT_FALSE(Settings->CanMerge(u"Windows.xml"));
  EXPECT_THROW(Settings->Open(u"", false), QuillException);
}

}  // namespace
