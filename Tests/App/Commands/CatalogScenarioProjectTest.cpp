// The catalog chain written from the user's catalog list, the scenario lists
// following a document saved under a new name, and the project commands
// (command lines of new instances, the untitled project's question, save
// and close within the instance counter).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "App/Commands/ProjectCommands_y.h"
#include "App/Commands/ScenarioLists_y.h"
#include "App/Commands/XMLCatalogFile_y.h"
#include "IO/Folders_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"
#include "XMLProcessor/XMLCatalog_y.h"

namespace {

std::string CommandsReadFile(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// The user's folders in a temporary folder, the settings service made
// afresh before and dropped after each test.
class CommandSettingsTest : public ::testing::Test {
 protected:
  CommandSettingsTest() { Fresh(); }
  ~CommandSettingsTest() override {
    Fresh();
    SetXMLCatalogInstance(nullptr);
  }
  static void Fresh() {
    ReleaseTransformationScenarios();
    ReleaseSettings();
  }
  String FileURL(const std::string& Name) { return UTF8ToCharStrict("file://" + (Root / "files" / Name).string()); }
  void WriteFile(const std::string& Name, const std::string& Text) {
    std::filesystem::create_directories(Root / "files");
    std::ofstream(Root / "files" / Name, std::ios::binary) << Text;
  }
  TyTempFolder Root;
  TyScopedEnv Config{"XDG_CONFIG_HOME", (Root / "config").string()};
  TyScopedEnv Cache{"XDG_CACHE_HOME", (Root / "cache").string()};
  // No system catalogs unless a test names some.
  TyScopedEnv SystemCatalogs{"XML_CATALOG_FILES", ""};
};

// --- The catalog file -------------------------------------------------

class XMLCatalogFileTest : public CommandSettingsTest {
 protected:
  // "XMLCatalogs.xml" with the switch and rows of location, enabled.
  Ref<IXMLDOMNode> Catalogs(bool Enabled, const std::vector<std::pair<String, bool>>& Rows) {
    Ref<IySettingsBlock> Block = GetSettings()->Open(u"XMLCatalogs.xml", false);
    Ref<IXMLDOMNode> Root = Block->Open(u"/VX:xml_catalogs");
    Integer Where = -1;
    auto Values = New<CyXMLDOMNodeObject>(Root);
    EXPECT_TRUE(Values->Find(u"enabled", Where));
    Values->setValues(Where, Enabled ? u"true" : u"false");
    auto List = New<CySettingsNodeList>(Block->Open(u"/VX:xml_catalogs/VX:xml_catalogs"));
    for (const auto& [Location, On] : Rows) List->InsertBefore(List->getCount0(), {Location, On ? u"true" : u"false"});
    return Root;
  }
  std::string CatalogFile() {
    return CommandsReadFile(CharToUTF8Lenient(UserXMLCatalogPath(false)) + "/XMLCatalog.xml");
  }
  // A catalog file mapping the system identifier Id to Target.
  String CatalogMapping(const std::string& Name, const std::string& Id, const std::string& Target) {
    WriteFile(Name, "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'><system systemId='" + Id + "' uri='" +
                        Target + "'/></catalog>");
    return FileURL(Name);
  }
  String Resolve(StringView Id) {
    Ref<IyURL> From;
    return XMLCatalogInstance()->ResolveDoctype(u"", Id, From);
  }
};

TEST_F(XMLCatalogFileTest, SwitchedOffWritesOnlyTheFrameAndEmptiesTheCatalog) {
  const String A = CatalogMapping("a.xml", "urn:x:a", "http://a.example/a.dtd");
  UpdateXMLCatalogFrom(Catalogs(false, {{A, true}}));
  EXPECT_EQ(CatalogFile(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\r\n"
            "</catalog>\r\n");
  EXPECT_EQ(Resolve(u"urn:x:a"), u"");
}

// The second of three is disabled: the file and the in-memory catalog hold
// the first and the third, in that order (the first answers a question
// both could answer).
TEST_F(XMLCatalogFileTest, EnabledRowsInListOrderInFileAndMemory) {
  const String A = CatalogMapping("a.xml", "urn:x:both", "http://a.example/first.dtd");
  const String B = CatalogMapping("b.xml", "urn:x:b", "http://b.example/b.dtd");
  const String C = CatalogMapping("c.xml", "urn:x:both", "http://c.example/third.dtd");
  UpdateXMLCatalogFrom(Catalogs(true, {{A, true}, {B, false}, {C, true}}));
  EXPECT_EQ(CatalogFile(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\r\n"
            "\t<nextCatalog catalog=\"" +
                CharToUTF8Lenient(A) + "\"/>\r\n\t<nextCatalog catalog=\"" + CharToUTF8Lenient(C) +
                "\"/>\r\n</catalog>\r\n");
  EXPECT_EQ(Resolve(u"urn:x:both"), u"http://a.example/first.dtd");
  EXPECT_EQ(Resolve(u"urn:x:b"), u"");
}

// The system's catalogs (XML_CATALOG_FILES, paths or URLs) follow the
// user's rows in the file and in memory: the user's answer first, the
// system's where the user's has none; switched off, neither.
TEST_F(XMLCatalogFileTest, TheSystemCatalogsFollowTheUsersOwn) {
  const String A = CatalogMapping("a.xml", "urn:x:both", "http://a.example/user.dtd");
  const String S = CatalogMapping("s.xml", "urn:x:both", "http://s.example/system.dtd");
  const String T = CatalogMapping("t.xml", "urn:x:t", "http://t.example/t.dtd");
  const std::string SPath = (Root / "files" / "s.xml").string(), TURL = CharToUTF8Lenient(T);
  TyScopedEnv Files{"XML_CATALOG_FILES", SPath + "  " + TURL};
  UpdateXMLCatalogFrom(Catalogs(true, {{A, true}, {T, false}}));
  const std::string File = CatalogFile();
  const size_t User = File.find(CharToUTF8Lenient(A)), System = File.find(CharToUTF8Lenient(S)),
               Third = File.find(TURL);
  ASSERT_NE(System, std::string::npos) << File;
  ASSERT_NE(Third, std::string::npos) << File;
  EXPECT_LT(User, System);
  EXPECT_LT(System, Third);
  EXPECT_EQ(Resolve(u"urn:x:both"), u"http://a.example/user.dtd");
  EXPECT_EQ(Resolve(u"urn:x:t"), u"http://t.example/t.dtd");
  UpdateXMLCatalogFrom(Catalogs(false, {}));
  EXPECT_EQ(Resolve(u"urn:x:t"), u"");
}

// A system catalog's public entries apply as its system entries do: a
// document whose DOCTYPE names the DTD by a public identifier and a bare
// name that reads nothing beside it validates against the DTD the entry
// maps, as the validation of an open document loads it.
TEST_F(XMLCatalogFileTest, TheSystemCatalogsPublicEntriesApply) {
  WriteFile("grammar.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY e 'from the system catalog'>");
  WriteFile("s.xml",
            "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>"
            "<public publicId='-//T//DTD R//EN' uri='grammar.dtd'/></catalog>");
  WriteFile("doc.xml", "<!DOCTYPE r PUBLIC '-//T//DTD R//EN' 'r.dtd'><r>&e;</r>");
  TyScopedEnv Files{"XML_CATALOG_FILES", (Root / "files" / "s.xml").string()};
  UpdateXMLCatalogFrom(Catalogs(true, {}));
  const Ref<IXMLDOMDocument2> D = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
  D->Set_resolveExternals(true);
  D->Set_validateOnParse(true);
  const String URL = FileURL("doc.xml");
  ASSERT_TRUE(CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_WithXXECheck_(
      D, URL, RedirectorInstance()->OpenAsRewindableInputStream(New<CyURL>(URL)), FileURL("grammar.dtd")))
      << CharToUTF8Lenient(D->Get_parseError()->Get_reason());
  EXPECT_EQ(D->Get_documentElement()->Get_text(), u"from the system catalog");
}

// A path with a macro becomes the expanded file URL; a location holding
// "&" and a quote is escaped, so the file stays well-formed.
TEST_F(XMLCatalogFileTest, MacrosExpandAndLocationsAreEscaped) {
  UpdateXMLCatalogFrom(Catalogs(true, {{u"$(User.Path.Home)/cat.xml", true}, {u"http://h/a?x=1&y=\"2\"", true}}));
  const std::string File = CatalogFile();
  const std::string Home = CharToUTF8Lenient(ExpandMacros(u"$(User.Path.Home)"));
  EXPECT_NE(File.find("catalog=\"" + CharToUTF8Lenient(PathOrURLToURL(UTF8ToCharStrict(Home + "/cat.xml"))) + "\""),
            std::string::npos)
      << File;
  EXPECT_EQ(File.find("$("), std::string::npos) << File;
  EXPECT_NE(File.find("&amp;y=&quot;2&quot;"), std::string::npos) << File;
}

// The file is replaced whole: a second update leaves no trace of the first.
TEST_F(XMLCatalogFileTest, AnUpdateReplacesTheWholeFile) {
  const String A = CatalogMapping("a.xml", "urn:x:a", "http://a.example/a.dtd");
  UpdateXMLCatalogFrom(Catalogs(true, {{A, true}}));
  ASSERT_NE(CatalogFile().find("nextCatalog"), std::string::npos);
  UpdateXMLCatalogFrom(Catalogs(false, {}));
  EXPECT_EQ(CatalogFile().find("nextCatalog"), std::string::npos);
  EXPECT_EQ(Resolve(u"urn:x:a"), u"");
}

// A file that holds the text already is not written again; one that holds
// more, less or other text is.
TEST_F(XMLCatalogFileTest, AnUnchangedFileIsLeftAlone) {
  const String A = CatalogMapping("a.xml", "urn:x:a", "http://a.example/a.dtd");
  const Ref<IXMLDOMNode> Rows = Catalogs(true, {{A, true}});
  UpdateXMLCatalogFrom(Rows);
  const std::string Text = CatalogFile();
  const std::filesystem::path Path = CharToUTF8Lenient(UserXMLCatalogPath(false)) + "/XMLCatalog.xml";
  const auto Old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(Path, Old);
  UpdateXMLCatalogFrom(Rows);
  EXPECT_EQ(std::filesystem::last_write_time(Path), Old);
  EXPECT_EQ(Resolve(u"urn:x:a"), u"http://a.example/a.dtd");
  for (const std::string& Other : {Text + "\r\n", Text.substr(0, Text.size() - 2), std::string()}) {
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Other;
    UpdateXMLCatalogFrom(Rows);
    EXPECT_EQ(CatalogFile(), Text) << "from " << Other.size() << " bytes";
  }
}

// --- Scenario lists after Save As -------------------------------------

using ScenarioListsTest = CommandSettingsTest;

// A scenario by XML document for A and another that uses A as its
// stylesheet: after moving A to B the first is keyed by B and the second
// names B as its stylesheet; the tools' snapshot sees both at once.
TEST_F(ScenarioListsTest, BothListsFollowTheNewURL) {
  AddXMLScenario(u"file:///s.xsl", u"file:///a.xml", u"", u"false", u"", u"false", u"false", u"true");
  AddXMLScenario(u"file:///a.xml", u"file:///other.xml", u"", u"false", u"", u"false", u"false", u"true");
  AddXSLTScenario(u"file:///a.xml", u"file:///in.xml", u"p", u"false", u"", u"false", u"false", u"true");
  MoveXMLScenarios(u"file:///a.xml", u"file:///b.xml");
  MoveXSLTScenarios(u"file:///a.xml", u"file:///b.xml");
  Ref<IyStringDictionary> XML = OpenXMLScenarioList();
  Integer Row = -1;
  ASSERT_TRUE(XML->Find(u"file:///b.xml", Row));
  EXPECT_EQ(XML->getValues(Row, 0), u"file:///s.xsl");
  EXPECT_FALSE(XML->Find(u"file:///a.xml"));
  ASSERT_TRUE(XML->Find(u"file:///other.xml", Row));
  EXPECT_EQ(XML->getValues(Row, 0), u"file:///b.xml");
  Ref<IyStringDictionary> XSLT = OpenXSLTScenarioList();
  ASSERT_TRUE(XSLT->Find(u"file:///b.xml", Row));
  EXPECT_EQ(XSLT->getValues(Row, 2), u"p");
  EXPECT_TRUE(GetXMLScenario(New<CyURL>(u"file:///b.xml")));
  EXPECT_FALSE(GetXMLScenario(New<CyURL>(u"file:///a.xml")));
}

TEST_F(ScenarioListsTest, AURLNoScenarioNamesChangesNothing) {
  AddXMLScenario(u"file:///s.xsl", u"file:///a.xml", u"", u"false", u"", u"false", u"false", u"true");
  const String Before = OpenXMLScenarioList()->getText(u"|");
  MoveXMLScenarios(u"file:///none.xml", u"file:///b.xml");
  MoveXSLTScenarios(u"file:///none.xml", u"file:///b.xml");
  EXPECT_EQ(OpenXMLScenarioList()->getText(u"|"), Before);
  EXPECT_EQ(OpenXSLTScenarioList()->getCount0(), 0);
}

// --- Projects ---------------------------------------------------------

TEST(ProjectCommandLines, NewInstancesAreCalledWithTheirOption) {
  const std::vector<String> New = NewProjectCommandLine()->getArguments();
  ASSERT_EQ(New.size(), 2u);
  EXPECT_EQ(New[0], AppPath(false) + u"tavrix");
  EXPECT_EQ(New[1], u"-new-project");
  // A URL with blanks stays one argument.
  const std::vector<String> Open =
      OpenProjectCommandLine(::New<CyURL>(u"file:///my%20projects/a%20b.vxprj"))->getArguments();
  ASSERT_EQ(Open.size(), 2u);
  EXPECT_EQ(Open[1], u"-project:file:///my%20projects/a%20b.vxprj");
}

TEST(ProjectCommandLines, ANameWithoutExtensionTakesTheChosenPattern) {
  const String Filter = u"Projects (*.vxprj)|*.vxprj|All files (*.*)|*.*";
  const struct {
    StringView Name;
    Integer Index;
    StringView Expected;
  } Cases[] = {
      {u"/p/x", 1, u"/p/x.vxprj"},
      {u"/p/x", 2, u"/p/x"},
      {u"/p/x.other", 1, u"/p/x.other"},
      {u"/p/x", 7, u"/p/x"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(ProjectNameWithExtension(C.Name, Filter, C.Index), C.Expected) << CharToUTF8Lenient(C.Name) << C.Index;
}

class ProjectCommandsTest : public CommandSettingsTest {
 protected:
  ~ProjectCommandsTest() override { SetTaskDialogAnswerer(Previous); }
  Integer Asked = 0;
  Integer Answer = 0;
  TyTaskDialogAnswerer Previous = SetTaskDialogAnswerer([this](const TyTaskDialogConfig&) {
    ++Asked;
    return Answer;
  });
};

// An untitled project: No lets the close go on, Cancel and a box that could
// not be shown stop it; without a project nothing is asked.
TEST_F(ProjectCommandsTest, TheUntitledProjectQuestion) {
  EXPECT_FALSE(CanCloseProject());
  EXPECT_TRUE(SaveProjectIfUntitledAsking());
  EXPECT_EQ(Asked, 0);
  ASSERT_TRUE(GetSettings()->NewProject());
  EXPECT_TRUE(CanCloseProject());
  const struct {
    Integer Answer;
    bool Result;
  } Cases[] = {{7, true}, {2, false}, {0, false}};
  for (const auto& C : Cases) {
    Answer = C.Answer;
    EXPECT_EQ(SaveProjectIfUntitledAsking(), C.Result) << C.Answer;
  }
  EXPECT_EQ(Asked, 3);
  EXPECT_EQ(GetSettings()->getProjectType(), ptProjectUntitled);
}

TEST_F(ProjectCommandsTest, SaveAsThenClose) {
  ASSERT_TRUE(GetSettings()->NewProject());
  String Error;
  const String URL = FileURL("p.vxprj");
  std::filesystem::create_directories(Root / "files");
  ASSERT_TRUE(SaveProjectAsURL(New<CyURL>(URL), Error)) << CharToUTF8Lenient(Error);
  EXPECT_EQ(GetSettings()->getProjectType(), ptProject);
  EXPECT_TRUE(std::filesystem::exists(Root / "files" / "p.vxprj"));
  EXPECT_EQ(ProjectDialogFolder(), UTF8ToCharStrict((Root / "files").string() + "/"));
  EXPECT_TRUE(CloseProjectSwitching());
  EXPECT_EQ(GetSettings()->getProjectType(), ptProjectNil);
  EXPECT_FALSE(CanCloseProject());
}

TEST_F(ProjectCommandsTest, ASaveIntoAMissingFolderFailsWithItsReason) {
  ASSERT_TRUE(GetSettings()->NewProject());
  String Error;
  EXPECT_FALSE(SaveProjectAsURL(New<CyURL>(FileURL("missing/folder/p.vxprj")), Error));
  EXPECT_FALSE(Error.empty());
  EXPECT_EQ(GetSettings()->getProjectType(), ptProjectUntitled);
}

}  // namespace
