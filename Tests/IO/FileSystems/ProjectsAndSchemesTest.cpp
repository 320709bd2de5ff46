// The active and recent project lists and the colour-scheme list, on real
// files through the local file system.
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "IO/Projects_y.h"
#include "IO/Schemes_y.h"
#include "LocalFixture.h"

namespace {

// The user's folders point into the test's tree.
class ProjectsTest : public LocalTree {
 protected:
  void SetUp() override {
    LocalTree::SetUp();
    if (const char* Old = getenv("XDG_CONFIG_HOME")) _Old = Old, _Had = true;
    setenv("XDG_CONFIG_HOME", P("config").c_str(), 1);
  }
  void TearDown() override {
    if (_Had) setenv("XDG_CONFIG_HOME", _Old.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    LocalTree::TearDown();
  }
  std::string ListFile(const char* Name) { return P("config/Tavrix 22/Projects/") + Name; }
  static std::string Utf16(const std::u16string& S) {
    return std::string(reinterpret_cast<const char*>(S.data()), S.size() * 2);
  }
  static Ref<IyURL> U(StringView Text) { return New<CyURL>(Text); }

  std::string _Old;
  bool _Had = false;
};

TEST_F(ProjectsTest, NoFilesGiveEmptyListsAndLeaveWritesBothEmpty) {
  auto Projects = New<CyProjects>();
  Projects->Enter();
  EXPECT_FALSE(Projects->getActiveProjectURL());
  EXPECT_EQ(Projects->getCount(), 0);
  EXPECT_FALSE(Projects->getMostRecentProjectURL());
  EXPECT_FALSE(Projects->getMostRecentProjectPath());
  Projects->Leave();
  EXPECT_EQ(ReadBytes(ListFile("Active.txt")), "");
  EXPECT_EQ(ReadBytes(ListFile("Recent.txt")), "");
}

TEST_F(ProjectsTest, RecentListMovesAnEntryToTheFrontAndIsWrittenAsUTF16) {
  auto Projects = New<CyProjects>();
  Projects->Enter();
  for (auto Text : {u"file:///p/c.vxprj", u"file:///p/b.vxprj", u"file:///p/a.vxprj"})
    Projects->AddRecentProjectURL(U(Text));
  Projects->AddRecentProjectURL(U(u"file:///p/c.vxprj"));  // third moves to the front
  EXPECT_EQ(Projects->getCount(), 3);
  EXPECT_EQ(Projects->getProjects(0)->getToStr(), u"file:///p/c.vxprj");
  EXPECT_EQ(Projects->getProjects(1)->getToStr(), u"file:///p/a.vxprj");
  EXPECT_EQ(Projects->getMostRecentProjectPath()->getToStr(), u"/p/c.vxprj");
  Projects->setActiveProjectURL(U(u"file:///p/a.vxprj"));
  Projects->Leave();
  EXPECT_EQ(ReadBytes(ListFile("Recent.txt")),
            Utf16(u"file:///p/c.vxprj\r\nfile:///p/a.vxprj\r\nfile:///p/b.vxprj\r\n"));
  EXPECT_EQ(ReadBytes(ListFile("Active.txt")), Utf16(u"file:///p/a.vxprj\r\n"));

  Projects->Enter();
  EXPECT_EQ(Projects->getActiveProjectURL()->getToStr(), u"file:///p/a.vxprj");
  Projects->setActiveProjectURL(nullptr);
  Projects->Clear();
  Projects->Leave();
  EXPECT_EQ(ReadBytes(ListFile("Active.txt")), "");
  EXPECT_EQ(ReadBytes(ListFile("Recent.txt")), "");
}

// A list whose file holds its text already is not written again; a file
// that differs by a byte is.
TEST_F(ProjectsTest, AnUnchangedListFileIsLeftAlone) {
  auto Projects = New<CyProjects>();
  Projects->Enter();
  Projects->AddRecentProjectURL(U(u"file:///p/a.vxprj"));
  Projects->Leave();
  const std::string Recent = ReadBytes(ListFile("Recent.txt"));
  const auto Old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  for (const char* Name : {"Active.txt", "Recent.txt"}) std::filesystem::last_write_time(ListFile(Name), Old);
  Projects->Enter();
  Projects->Leave();
  for (const char* Name : {"Active.txt", "Recent.txt"})
    EXPECT_EQ(std::filesystem::last_write_time(ListFile(Name)), Old) << Name;
  WriteBytes(ListFile("Recent.txt"), Recent + "x");  // an odd byte more
  Projects->Enter();
  Projects->Leave();
  EXPECT_EQ(ReadBytes(ListFile("Recent.txt")), Recent);
}

TEST_F(ProjectsTest, DamagedFilesKeepTheURLsBeforeTheFirstBadLine) {
  New<CyProjects>()->Enter();  // makes the folder
  ::mkdir(P("config").c_str(), 0700);
  auto Projects = New<CyProjects>();
  Projects->Enter();
  Projects->Leave();
  WriteBytes(ListFile("Active.txt"), Utf16(u"file:///a.vxprj\r\nfile:///b.vxprj\r\n"));
  WriteBytes(ListFile("Recent.txt"),
             Utf16(u"file:///one.vxprj\r\nno url\r\nfile:///three.vxprj\r\nfile:///unended.vxprj") + "x");
  Projects->Enter();
  EXPECT_FALSE(Projects->getActiveProjectURL());  // two lines: no active project
  ASSERT_EQ(Projects->getCount(), 1);
  EXPECT_EQ(Projects->getProjects(0)->getToStr(), u"file:///one.vxprj");
  Projects->Leave();
  EXPECT_EQ(ReadBytes(ListFile("Recent.txt")), Utf16(u"file:///one.vxprj\r\n"));
}

TEST_F(ProjectsTest, PasswordsAreNeverStored) {
  auto Projects = New<CyProjects>();
  Projects->Enter();
  Projects->AddRecentProjectURL(U(u"sftp://anna:secret@host.example/p/x.vxprj"));
  Projects->setActiveProjectURL(U(u"ftps://bob:hunter2@ftp.example/y.vxprj"));
  Projects->AddRecentProjectURL(U(u"sftp://anna@host.example/p/x.vxprj"));  // the same project
  EXPECT_EQ(Projects->getCount(), 1);
  Projects->Leave();
  const std::string Both = ReadBytes(ListFile("Recent.txt")) + ReadBytes(ListFile("Active.txt"));
  EXPECT_EQ(Both.find(Utf16(u"secret")), std::string::npos);
  EXPECT_EQ(Both.find(Utf16(u"hunter2")), std::string::npos);
  EXPECT_NE(Both.find(Utf16(u"sftp://anna@host.example/p/x.vxprj")), std::string::npos);
}

TEST_F(LocalTree, SchemesAreTheXMLFilesOfTheFolderByName) {
  ::mkdir(P("themes").c_str(), 0700);
  for (const char* N : {"Tavrix Light.xml", "Dark.xml", "notes.txt", "Upper.XML", "alpha.xml"})
    WriteBytes(P("themes/") + N, "<scheme/>");
  ::mkdir(P("themes/folder.xml").c_str(), 0700);
  auto Schemes = New<CySchemes>(FolderURL(P("themes")));
  ASSERT_EQ(Schemes->getCount(), 3);
  EXPECT_EQ(Schemes->getSchemes(0)->getName(), u"Dark");
  EXPECT_EQ(Schemes->getSchemes(1)->getName(), u"Tavrix Light");
  EXPECT_EQ(Schemes->getSchemes(2)->getName(), u"alpha");  // ordinal: capitals first
  Integer Where = -1;
  EXPECT_TRUE(Schemes->Find(u"alpha", Where));
  EXPECT_EQ(Where, 2);
  EXPECT_FALSE(Schemes->Find(u"dark", Where));
  EXPECT_EQ(Schemes->getDefaultScheme()->getName(), u"Tavrix Light");
  EXPECT_EQ(Schemes->getDefaultScheme()->getLocalURL()->getAsPath()->getToStr(), Display(P("themes/Tavrix Light.xml")));

  EXPECT_EQ(New<CyScheme>(u"Night Blue")->getName(), u"Night Blue");  // a scheme of the program folder by name
  ::unlink(P("themes/Tavrix Light.xml").c_str());
  EXPECT_THROW(New<CySchemes>(FolderURL(P("themes")))->getDefaultScheme(), EAssertionFailed);
}

}  // namespace
