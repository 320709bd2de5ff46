// The XSLT transformation set-up over real editors and a recording dialog:
// which documents can be set up, the dialog filled with defaults or from the
// stored scenario, nothing stored on cancel, the scenario stored in
// "Scenarios.xml" on confirm (a typed path as a file URL, a text that is no
// path as empty), and the view synchronisation restarted as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "../Completion/CompletionSupport.h"
#include "Support/TempFolder.h"
#include "Sync/SyncManager_y.h"
#include "Sync/ToolsDialogs_y.h"
#include "SyncTestClock.h"
#include "ToolsSupport.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

using TyFields = TyRecordingSetupDialog::TyFields;

const char* const XSLText =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:template match='/'><p/></xsl:template></xsl:stylesheet>";

class ToolsDialogsTest : public ::testing::Test {
 protected:
  // A named editor over Text, saved in the test's folder.
  Ref<TxEditor> Named(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return MakeCompletionEditor(UTF8ToCharStrict(Text), New<CyURL>(URLOf(Name)));
  }
  String URLOf(const std::string& Name) { return UTF8ToCharStrict("file://" + (Dir / Name).string()); }
  static std::vector<TyScenarioRow> RowsWith(const std::vector<TyScenarioRow>& Rows, const String& Key, size_t Column) {
    std::vector<TyScenarioRow> Found;
    for (const TyScenarioRow& R : Rows)
      if (R[Column] == Key) Found.push_back(R);
    return Found;
  }
  // Starts the view synchronisation over Editor, as showing its page does;
  // the fixture keeps the editor until TearDown has stopped it.
  void StartSync(const Ref<TxEditor>& Editor) {
    SyncEditor = Editor;
    Manager->setSyncThreadClock(Clock);
    Manager->setSyncThreadProcessor(New<CySyncThreadXMLProcessor>(
        New<CyMS6XPathProcessor>(), [] { return Ref<IyXOMProcessor>(New<CyMS6XOMProcessor>()); }));
    Manager->setActiveDocumentLookup([E = Editor.get()] {
      return TySyncManagerActiveDocument{E, nullptr, u"{1C0E5B7A-2D44-4F3B-9A61-8E07D3C5B2F9}"};
    });
    Manager->ShowEditor(u"{1C0E5B7A-2D44-4F3B-9A61-8E07D3C5B2F9}");
    Clock->ServeUntilAsleep(false);
  }
  void TearDown() override {
    bool Running = false;
    Manager->StopSynchronizing(Running);
    Manager->setActiveDocumentLookup(nullptr);
    Manager->setSyncThreadClock(SteadyRunner30Clock());
    Manager->setSyncThreadProcessor(nullptr);
  }
  TyTempFolder Dir;
  Ref<TxEditor> SyncEditor;
  TyRecordingSetupDialog Dialog;
  Ref<CySyncManager> Manager = SyncManagerInstance();
  std::shared_ptr<TySyncTestClock> Clock = std::make_shared<TySyncTestClock>();
};

TEST_F(ToolsDialogsTest, OnlyNamedXMLDocumentsCanBeSetUp) {
  Ref<TxEditor> Untitled = MakeCompletionEditor(u"<r/>");
  struct TyCase {
    const char* Name;
    Ref<TxEditor> Editor;
    bool Can, ByXML, ByXSLT;
  } Cases[] = {
      {"none", nullptr, false, false, false},
      {"untitled", Untitled, false, false, false},
      {"xml", Named("d.xml", "<r/>"), true, true, false},
      {"xslt", Named("s.xsl", XSLText), true, false, true},
      {"json", Named("d.json", "{\"a\": 1}"), false, false, false},
      {"dtd", Named("d.dtd", "<!ELEMENT r EMPTY>"), false, false, false},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TyToolsActiveDocument Active(C.Editor.get());
    EXPECT_EQ(ToolsDialogsInstance()->CanSetupXSLTTransformation(), C.Can);
    EXPECT_EQ(New<CySetupXSLTTransformationByXMLToolsDialog>()->CanShow(), C.ByXML);
    EXPECT_EQ(New<CySetupXSLTTransformationByXSLTToolsDialog>()->CanShow(), C.ByXSLT);
    if (!C.Can) {
      EXPECT_THROW(ToolsDialogsInstance()->SetupXSLTTransformation(), EAssertionFailed);
    }
  }
  EXPECT_TRUE(Dialog.Shown.empty());
}

// A document without scenario: defaults, shown output in the view only; a
// cancel stores nothing and leaves the synchronisation running as it was.
TEST_F(ToolsDialogsTest, ACancelledSetUpStoresNothing) {
  Ref<TxEditor> Editor = Named("cancel.xml", "<r/>");
  TyToolsActiveDocument Active(Editor.get());
  StartSync(Editor);
  TySyncThread* Before = Manager->getSyncThread();
  ASSERT_TRUE(Before);
  ToolsDialogsInstance()->SetupXSLTTransformation();
  ASSERT_EQ(Dialog.Shown.size(), 1u);
  TyFields Defaults;
  Defaults.XMLURL = URLOf("cancel.xml");
  Defaults.OpenOutputInOutputView = true;
  EXPECT_EQ(Dialog.Shown[0], Defaults);
  EXPECT_EQ(Dialog.Modes, (std::vector<std::pair<bool, bool>>{{true, false}}));
  EXPECT_TRUE(RowsWith(XMLScenarioRows(), URLOf("cancel.xml"), 1).empty());
  EXPECT_EQ(Manager->getSyncThread(), Before);
}

// A confirmed set-up stores the XML scenario under the document's URL; the
// next set-up shows it again.
TEST_F(ToolsDialogsTest, AConfirmedSetUpIsStoredAndShownAgain) {
  Ref<TxEditor> Editor = Named("confirm.xml", "<r/>");
  TyToolsActiveDocument Active(Editor.get());
  StartSync(Editor);
  Dialog.Confirm = true;
  Dialog.Typed.XMLURL = URLOf("confirm.xml");
  Dialog.Typed.XSLTURL = URLOf("a.xsl");
  Dialog.Typed.Parameters = u"p";
  Dialog.Typed.SaveOutput = true;
  Dialog.Typed.SaveOutputPathOrURL = UTF8ToCharStrict((Dir / "out.html").string());
  Dialog.Typed.OpenOutputInEditor = true;
  ToolsDialogsInstance()->SetupXSLTTransformation();
  const TyScenarioRow Stored = {
      URLOf("a.xsl"), URLOf("confirm.xml"), u"p", u"true", URLOf("out.html"), u"false", u"true", u"false"};
  EXPECT_EQ(RowsWith(XMLScenarioRows(), URLOf("confirm.xml"), 1), std::vector<TyScenarioRow>{Stored});
  // Synchronisation was running, so it runs again.
  EXPECT_TRUE(Manager->getSyncThread());

  // Shown again as stored; a save location that is neither a path nor a
  // URL is stored empty.
  Dialog.Typed.SaveOutputPathOrURL = u"no path";
  ToolsDialogsInstance()->SetupXSLTTransformation();
  ASSERT_EQ(Dialog.Shown.size(), 2u);
  TyFields Again = Dialog.Typed;
  Again.SaveOutputPathOrURL = URLOf("out.html");
  EXPECT_EQ(Dialog.Shown[1], Again);
  EXPECT_EQ(RowsWith(XMLScenarioRows(), URLOf("confirm.xml"), 1)[0][4], u"");
}

// A stylesheet is the key of its scenario; without one it is the dialog's
// stylesheet and no document is named. Synchronisation that was off stays
// off.
TEST_F(ToolsDialogsTest, AStylesheetIsSetUpByItsOwnURL) {
  Ref<TxEditor> Editor = Named("main.xsl", XSLText);
  TyToolsActiveDocument Active(Editor.get());
  ASSERT_FALSE(Manager->getSyncThread());
  Dialog.Confirm = true;
  Dialog.Typed.XSLTURL = URLOf("main.xsl");
  Dialog.Typed.XMLURL = URLOf("d.xml");
  Dialog.Typed.OpenOutputInBrowser = true;
  ToolsDialogsInstance()->SetupXSLTTransformation();
  ASSERT_EQ(Dialog.Shown.size(), 1u);
  TyFields Defaults;
  Defaults.XSLTURL = URLOf("main.xsl");
  Defaults.OpenOutputInOutputView = true;
  EXPECT_EQ(Dialog.Shown[0], Defaults);
  EXPECT_EQ(Dialog.Modes, (std::vector<std::pair<bool, bool>>{{false, true}}));
  const TyScenarioRow Stored = {URLOf("main.xsl"), URLOf("d.xml"), u"", u"false", u"", u"true", u"false", u"false"};
  EXPECT_EQ(RowsWith(XSLTScenarioRows(), URLOf("main.xsl"), 0), std::vector<TyScenarioRow>{Stored});
  // The lookup before the dialog found none; the stored one is found now.
  const Ref<IyXSLTScenario> Found = GetXSLTScenario(New<CyURL>(URLOf("main.xsl")));
  ASSERT_TRUE(Found);
  EXPECT_EQ(Found->getXMLURL(), URLOf("d.xml"));
  EXPECT_FALSE(Manager->getSyncThread());
}

}  // namespace
