// The XSLT transformation tools over real editors, the real XSLT processor
// of this binary (no Java host: the XML engine's), recording tool windows,
// browser and set-up dialog: with and without a scenario (set-up cancelled,
// confirmed and stored), the temporary output "[a.xsl.output].html", a save
// location, the processor's errors, a failed write, and the main stylesheet
// of an included module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../Completion/CompletionSupport.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "RecordingToolWindows.h"
#include "Support/TempFolder.h"
#include "Sync/Tools_y.h"
#include "Sync/XSLTTransformTools_y.h"
#include "ToolsSupport.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

const std::string XSLHead = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>";

std::string TransformRead(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

class XSLTTransformToolsTest : public ::testing::Test {
 protected:
  String URLOf(const std::string& Name) { return UTF8ToCharStrict("file://" + (Dir / Name).string()); }
  String Write(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return URLOf(Name);
  }
  Ref<TxEditor> Open(const std::string& Name, const std::string& Text) {
    Write(Name, Text);
    return MakeCompletionEditor(UTF8ToCharStrict(Text), New<CyURL>(URLOf(Name)));
  }
  std::string OutputText() { return CompletionPlainText(Output.OutEditor); }
  Integer ErrorRows() { return Integer(Errors.TreeView->getTreeView()->RootNodeCount()); }
  TyTempFolder Dir;
  TyTempFolder Temp;
  TyScopedEnv TempHome{"TMPDIR", Temp.String()};
  TyRecordingToolsWindowManager Manager;
  TyRecordingToolsBrowser Browser;
  TyRecordingErrorsToolWindow Errors;
  TyRecordingOutputToolWindow Output;
  TyRecordingSetupDialog Dialog;
};

// No scenario and a cancelled set-up: nothing runs and no window changes.
TEST_F(XSLTTransformToolsTest, ACancelledSetUpShowsNothing) {
  Ref<TxEditor> Doc = Open("cancelled.xml", "<r/>");
  TyToolsActiveDocument Active(Doc.get());
  ASSERT_TRUE(ToolsInstance().CanXSLTTransformActiveFile());
  ToolsInstance().XSLTTransformActiveFile();
  EXPECT_EQ(Dialog.Shown.size(), 1u);
  EXPECT_TRUE(Manager.Log.empty());
  EXPECT_EQ(Errors.RunLog + Output.RunLog, "");
  EXPECT_EQ(OutputText(), "old output");
  EXPECT_TRUE(std::filesystem::is_empty(Temp.Path()));
}

// No scenario, the set-up confirmed: the scenario is stored and the run goes
// on with it; the result goes to the temporary folder under the
// stylesheet's name and into the Output view.
TEST_F(XSLTTransformToolsTest, AConfirmedSetUpTransformsIntoTheTemporaryFolder) {
  Write("a.xsl", XSLHead +
                     "<xsl:output method='html'/><xsl:template match='/'><p><xsl:value-of select='name(*)'/></p>"
                     "</xsl:template></xsl:stylesheet>");
  Ref<TxEditor> Doc = Open("confirmed.xml", "<root/>");
  TyToolsActiveDocument Active(Doc.get());
  Dialog.Confirm = true;
  Dialog.Typed.XMLURL = URLOf("confirmed.xml");
  Dialog.Typed.XSLTURL = URLOf("a.xsl");
  Dialog.Typed.OpenOutputInOutputView = true;
  ToolsInstance().XSLTTransformActiveFile();
  ASSERT_EQ(Dialog.Shown.size(), 1u);
  ASSERT_TRUE(GetXMLScenario(New<CyURL>(URLOf("confirmed.xml"))));
  EXPECT_NE(TransformRead(Temp / "[a.xsl.output].html").find("<p>root</p>"), std::string::npos)
      << TransformRead(Temp / "[a.xsl.output].html");
  EXPECT_NE(OutputText().find("<p>root</p>"), std::string::npos) << OutputText();
  EXPECT_EQ(ErrorRows(), 0);
  EXPECT_EQ(Errors.RunLog, "+-");
  EXPECT_EQ(Output.RunLog, "+-");
  EXPECT_TRUE(Browser.Log.empty());
  EXPECT_TRUE(Active.Files->Loaded.empty());
  // Stored: the next run asks nothing.
  ToolsInstance().XSLTTransformActiveFile();
  EXPECT_EQ(Dialog.Shown.size(), 1u);
}

// A stored scenario with a save location, shown in the browser and in an
// editor page bound to the saved file.
TEST_F(XSLTTransformToolsTest, AStoredScenarioSavesAndOpensTheResult) {
  Write("t.xsl", XSLHead +
                     "<xsl:output method='text'/><xsl:template match='/'><xsl:value-of select='*/@v'/>"
                     "</xsl:template></xsl:stylesheet>");
  Ref<TxEditor> Doc = Open("saved.xml", "<r v='result'/>");
  std::ofstream(Dir / "out.txt") << "earlier";
  AddXMLScenario(URLOf("t.xsl"), URLOf("saved.xml"), u"", u"true", URLOf("out.txt"), u"true", u"true", u"false");
  TyToolsActiveDocument Active(Doc.get());
  ToolsInstance().XSLTTransformActiveFile();
  EXPECT_TRUE(Dialog.Shown.empty());
  EXPECT_EQ(TransformRead(Dir / "out.txt"), "result");
  EXPECT_EQ(Browser.Log, std::vector<std::string>{CharToUTF8Lenient(URLOf("out.txt"))});
  EXPECT_EQ(Active.Files->Loaded, std::vector<std::string>{CharToUTF8Lenient(URLOf("out.txt")) + " real: result"});
  EXPECT_EQ(OutputText(), "old output");
}

// The processor's errors go to the Errors tool window; nothing is written.
TEST_F(XSLTTransformToolsTest, ProcessorErrorsAreListed) {
  Write("bad.xsl", XSLHead + "<xsl:template match='/'><xsl:value-of select='1 +'/></xsl:template></xsl:stylesheet>");
  Ref<TxEditor> Doc = Open("failing.xml", "<r/>");
  AddXMLScenario(URLOf("bad.xsl"), URLOf("failing.xml"), u"", u"false", u"", u"false", u"false", u"true");
  TyToolsActiveDocument Active(Doc.get());
  ToolsInstance().XSLTTransformActiveFile();
  EXPECT_GE(ErrorRows(), 1);
  EXPECT_EQ(Manager.Log, std::vector<std::string>{"show:errors"});
  EXPECT_TRUE(std::filesystem::is_empty(Temp.Path()));
}

// A save location that cannot be written: the error reaches the caller,
// both windows' runs end, and the file there is kept.
TEST_F(XSLTTransformToolsTest, AnUnwritableSaveLocationRaisesAndKeepsTheFile) {
  Write("w.xsl", XSLHead + "<xsl:template match='/'><w/></xsl:template></xsl:stylesheet>");
  Ref<TxEditor> Doc = Open("unwritable.xml", "<r/>");
  std::filesystem::create_directory(Dir / "out.xml");
  AddXMLScenario(URLOf("w.xsl"), URLOf("unwritable.xml"), u"", u"true", URLOf("out.xml"), u"false", u"false", u"true");
  TyToolsActiveDocument Active(Doc.get());
  EXPECT_THROW(ToolsInstance().XSLTTransformActiveFile(), Exception);
  EXPECT_TRUE(std::filesystem::is_directory(Dir / "out.xml"));
  EXPECT_EQ(Errors.RunLog, "+-");
  EXPECT_EQ(Output.RunLog, "+-");
  EXPECT_EQ(OutputText(), "old output");
}

// The active stylesheet is a module: the scenario's main stylesheet runs,
// over the scenario's document.
TEST_F(XSLTTransformToolsTest, AnIncludedModuleRunsItsMainStylesheet) {
  Write("main.xsl", XSLHead +
                        "<xsl:include href='module.xsl'/><xsl:output method='xml' omit-xml-declaration='yes'/>"
                        "<xsl:template match='/'><main><xsl:call-template name='m'/></main></xsl:template>"
                        "</xsl:stylesheet>");
  Ref<TxEditor> Module = Open("module.xsl", XSLHead +
                                                "<xsl:template name='m'><xsl:value-of select='name(*)'/></xsl:template>"
                                                "</xsl:stylesheet>");
  Write("source.xml", "<source/>");
  AddXSLTScenario(URLOf("main.xsl"), URLOf("source.xml"), u"", u"false", u"", u"false", u"false", u"true");
  TyToolsActiveDocument Active(Module.get());
  ToolsInstance().XSLTTransformActiveFile();
  EXPECT_TRUE(Dialog.Shown.empty());
  EXPECT_NE(TransformRead(Temp / "[main.xsl.output].xml").find("<main>source</main>"), std::string::npos)
      << TransformRead(Temp / "[main.xsl.output].xml");
}

}  // namespace
