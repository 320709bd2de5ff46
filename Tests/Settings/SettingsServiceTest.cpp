// The settings service: project states with their files, data folders and
// names; the blocks it hands out; what SaveAll writes where.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "IO/Projects_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsSession_y.h"
#include "SettingsTestSupport.h"
#include "Support/RecordingUIHost.h"
#include "XML/Frameworks_y.h"

namespace {

// Each test gets its own service object over private user folders, so project states and files do
// not carry over from one test to the next. The tests change a value in an open block, move the
// service to another project state, and then read the files to see where the change was written.
class SettingsService : public ::testing::Test {
 protected:
  Ref<IyURL> URL(const std::filesystem::path& P) { return New<CyURL>(PathOrURLToURL(UTF8ToCharStrict(P.string()))); }
  // Changes a project file so that it is written.
  void Touch(StringView Folder) {
    // The change is made in the block the service keeps for this name, so a later save or a change
    // of project finds it there without handing anything back.
    Settings->Open(u"Workspace.xml", false)->Open(u"/VX:workspace/VX:folders/VX:folder")->Set_text(Folder);
  }

  // The order of these members matters. The folders set the environment before the service is
  // created, and as members are destroyed in reverse, the service goes before the folders do.
  TySettingsFolders Folders;
  RecordingUIHost Host;
  Ref<IySettings> Settings = New<CySettings>();
};

TEST_F(SettingsService, StartsWithoutAProject) {
  EXPECT_EQ(Settings->getProjectType(), ptProjectNil);
  EXPECT_EQ(Settings->getProjectName(), u"PROJECT");
  // Without a project the data folder is the user's own "Project" folder, which is why the change
  // below is looked for there after SaveAll.
  EXPECT_EQ(Settings->getProjectDataFolderURL()->getToStr(), UserProjectURL(false));
  Touch(u"nil");
  Settings->SaveAll(true);
  EXPECT_NE(ReadBytes(Folders.UserProject() / "Workspace.xml").find("<folder>nil</folder>"), std::string::npos);
}

TEST_F(SettingsService, CreatesAProjectAndSavesItsFilesBesideIt) {
  std::filesystem::create_directories(Folders / "Work");
  String Error;
  // The extension must be ".vxprj" in lower case: another case, another extension and none at all
  // are refused. The folder Work exists already, so only the name can be the cause, and a refusal
  // leaves the service without a project.
  for (const char* Wrong : {"Sample.VXPRJ", "Sample.xml", "Sample"}) {
    EXPECT_FALSE(Settings->CreateProject(URL(Folders / "Work" / Wrong), Error)) << Wrong;
    EXPECT_TRUE(Error.starts_with(u"Cannot create project: ")) << CharToUTF8Lenient(Error);
    EXPECT_EQ(Settings->getProjectType(), ptProjectNil);
  }
  // The change is made before there is a project. It must move along into the new project's
  // "Workspace.xml", where it is checked below.
  Touch(u"made");
  ASSERT_TRUE(Settings->CreateProject(URL(Folders / "Work/Sample.vxprj"), Error)) << CharToUTF8Lenient(Error);
  EXPECT_EQ(Settings->getProjectType(), ptProject);
  EXPECT_EQ(Settings->getProjectName(), u"Sample");
  // The data folder lies beside the project file and takes its name without the extension. Its
  // space is written as %20 in the URL but stays a plain space in the path used below.
  EXPECT_EQ(Settings->getProjectDataFolderURL()->getToStr(),
            PathOrURLToURL(UTF8ToCharStrict((Folders / "Work").string())) + u"/Sample.Tavrix%20Project/");
  EXPECT_EQ(ReadBytes(Folders / "Work/Sample.vxprj"), "");
  EXPECT_NE(ReadBytes(Folders / "Work/Sample.Tavrix Project/Workspace.xml").find("<folder>made</folder>"),
            std::string::npos);
  // It is remembered as recent.
  const Ref<IyProjects> Projects = GetProjects();
  // Reading the list of projects is bracketed by Enter and Leave, so each Enter here needs its
  // Leave.
  Projects->Enter();
  EXPECT_EQ(Projects->getMostRecentProjectURL()->getToStr(), URL(Folders / "Work/Sample.vxprj")->getToStr());
  Projects->Leave();

  // An existing project file is never overwritten; the state stays.
  const Ref<IyURL> Before = Settings->getProjectURL();
  WriteBytes(Folders / "Work/Other.vxprj", "keep");
  EXPECT_FALSE(Settings->SaveProjectAs(URL(Folders / "Work/Other.vxprj"), Error));
  EXPECT_TRUE(Error.starts_with(u"Cannot save project as: ")) << CharToUTF8Lenient(Error);
  EXPECT_EQ(ReadBytes(Folders / "Work/Other.vxprj"), "keep");
  // This compares the URL objects, not their text: a refused save must not even replace the
  // project URL.
  EXPECT_EQ(Settings->getProjectURL(), Before);
}

TEST_F(SettingsService, OpensOnlyExistingProjectFiles) {
  String Error;
  EXPECT_FALSE(Settings->OpenExistingProject(URL(Folders / "Missing.vxprj"), Error));
  EXPECT_TRUE(Error.starts_with(u"Cannot open project: ")) << CharToUTF8Lenient(Error);
  // The message has two parts: what could not be done, then the reason on a line of its own.
  EXPECT_TRUE(Error.ends_with(u"\r\nThe file does not exist.")) << CharToUTF8Lenient(Error);
  // A named pipe is said to be one (and never opened: the start would wait
  // on it).
  ASSERT_EQ(mkfifo((Folders / "Pipe.vxprj").c_str(), 0600), 0);
  EXPECT_FALSE(Settings->OpenExistingProject(URL(Folders / "Pipe.vxprj"), Error));
  EXPECT_TRUE(Error.ends_with(u"\r\nIt is a named pipe, not a file.")) << CharToUTF8Lenient(Error);
  // An empty file is enough to open as a project, since its settings lie in the folder beside it.
  // The name comes from the file name alone: "A/B.vxprj" gives "B".
  WriteBytes(Folders / "A/B.vxprj", "");
  EXPECT_TRUE(Settings->OpenProject(URL(Folders / "A/B.vxprj"), false, Error));
  EXPECT_EQ(Settings->getProjectName(), u"B");
}

// The value "untitled" is followed through three states. SaveAll writes no file while the project
// is untitled, opening P takes the changed block along, and CloseProject writes it into P's folder
// with no SaveAll in between.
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
  // Opening with true puts a new block in place of the old one, and later calls with false return
  // the new one. A caller still holding A has a block that the service no longer hands out.
  EXPECT_NE(R, A);
  EXPECT_EQ(Settings->Open(u"Preferences.xml", false), R);
  // Open tells names apart by case, whereas the two questions below ignore it. Two spellings of
  // one file name therefore give two separate blocks.
  EXPECT_NE(Settings->Open(u"preferences.xml", false), R);
  EXPECT_TRUE(Settings->IsPartOfProject(u"WORKSPACE.xml"));
  EXPECT_TRUE(Settings->CanMerge(u"workspace.XML"));
  EXPECT_FALSE(Settings->IsPartOfProject(u"Preferences.xml"));
  EXPECT_FALSE(Settings->CanMerge(u"Windows.xml"));
  EXPECT_THROW(Settings->Open(u"", false), QuillException);
}

}  // namespace

namespace {

// The program's start and end with the process-wide service and counter:
// the last instance saves its project and records it as the active one.
TEST(SettingsSession, TheLastInstanceSavesItsProjectAndRemembersIt) {
  TySettingsFolders Folders;
  TyTempFolder Runtime;
  // The runtime folder is private as well, so the session does not meet files of a program that is
  // running for the same user.
  TyScopedEnv RuntimeEnv("XDG_RUNTIME_DIR", Runtime.String());
  RecordingUIHost Host;
  const Ref<IyURL> Project = New<CyURL>(PathOrURLToURL(UTF8ToCharStrict((Folders / "S.vxprj").string())));
  String Error;
  // The second argument decides whether a missing project may be created. A failed start needs no
  // matching finish: the single FinishSettingsSession below already acts as that of the last
  // instance.
  ASSERT_FALSE(StartSettingsSession(Project, false, Error)) << "no such project yet";
  EXPECT_TRUE(Error.starts_with(u"Cannot open project: ")) << CharToUTF8Lenient(Error);
  ASSERT_TRUE(StartSettingsSession(Project, true, Error)) << CharToUTF8Lenient(Error);
  GetSettings()->Open(u"Workspace.xml", false)->Open(u"/VX:workspace/VX:folders/VX:folder")->Set_text(u"kept");
  FinishSettingsSession();
  EXPECT_NE(ReadBytes(Folders / "S.Tavrix Project/Workspace.xml").find("<folder>kept</folder>"), std::string::npos);
  const Ref<IyProjects> Projects = GetProjects();
  Projects->Enter();
  EXPECT_EQ(Projects->getActiveProjectURL()->getToStr(), Project->getToStr());
  Projects->Leave();
  // The next start without options reopens it.
  GetSettings()->CloseProject();
  // The project was closed just before, so its URL can only come from the record that the finished
  // session left.
  ASSERT_TRUE(StartSettingsSession(nullptr, false, Error));
  EXPECT_EQ(GetSettings()->getProjectURL()->getToStr(), Project->getToStr());
  GetSettings()->NewProject();
  FinishSettingsSession();
  // The service is shared by the whole process, so it is put back to no project for the tests that
  // follow.
  GetSettings()->CloseProject();
}

// The session's frameworks are the user's "Frameworks.xml": a row there
// names the schema of its namespace, here and on another thread; after the
// end the list is empty again.
TEST(SettingsSession, FrameworksComeFromTheUsersFile) {
  TySettingsFolders Folders;
  TyTempFolder Runtime;
  TyScopedEnv RuntimeEnv("XDG_RUNTIME_DIR", Runtime.String());
  RecordingUIHost Host;
  // A service of this test's folders, not one other tests left with theirs.
  ReleaseSettings();
  // The file is written before the session starts, and its key comes from the program's own
  // encoder, with the same three arguments that Lookup passes.
  WriteBytes(Folders.UserSettings() / "Frameworks.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<frameworks xmlns=\"http://tavrix.invalid/settings/Frameworks\" version=\"1\"><framework><key>" +
                 CharToUTF8Lenient(EncodeFrameworkKey(u"urn:mine", u"", u"")) +
                 "</key><kind>4</kind><schema_url>file:///schemas/mine.xsd</schema_url></framework></frameworks>\n");
  // Returns the URL only if the entry is reported as an XSD schema, so an empty result means that
  // no such schema is registered for the namespace.
  auto Lookup = [] {
    bool RNC = false, RNG = false, XSD = false;
    String URL;
    FrameworksInstance()->GetSchema(u"urn:mine", u"", u"", RNC, RNG, XSD, URL);
    return XSD ? URL : String();
  };
  EXPECT_EQ(Lookup(), u"") << "nothing before the session";
  String Error;
  ASSERT_TRUE(StartSettingsSession(nullptr, false, Error)) << CharToUTF8Lenient(Error);
  EXPECT_EQ(Lookup(), u"file:///schemas/mine.xsd");
  String OnWorker;
  // The worker asks for the frameworks itself, so a list kept per thread would fail here. The join
  // comes before OnWorker is read.
  std::thread([&] { OnWorker = Lookup(); }).join();
  EXPECT_EQ(OnWorker, u"file:///schemas/mine.xsd");
  FinishSettingsSession();
  EXPECT_EQ(Lookup(), u"");
  GetSettings()->CloseProject();
  // Releases the service while this test's folders still exist, so that a later test does not get
  // one bound to them.
  ReleaseSettings();
}

}  // namespace
