// The tool sinks against recording tool windows with real error tree views
// and real read-only editors: where errors, output and messages appear,
// which pages and tabs show, what the window manager and the browser are
// asked, and the editors' read-only frame when a load fails.
#include <gtest/gtest.h>

#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "RecordingToolWindows.h"
#include "Sync/ToolsUA_y.h"
#include "Text/Blob_y.h"

namespace {

Ref<IyXMLErrs> SinkList(StringView Description, StringView Reason, Integer Count = 1) {
  std::vector<Ref<IyXMLErr>> Errs;
  for (Integer I = 0; I < Count; ++I)
    Errs.push_back(New<CyXMLErr>(nullptr, New<CyXMLLocation>(u"file:///w/a.xml", 2 + I, 3), Reason, u"doc", u"E01",
                                 nullptr, errError));
  const Ref<IyXMLErrs> L = New<CyXMLErrs>(Errs);
  L->setDescription(Description);
  return L;
}

Ref<IyBlob> SinkBlob(const std::string& Bytes) {
  const Ref<CyFIFO> F = New<CyFIFO>();
  F->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
  return New<CyBlobByFIFO>(F);
}

String SinkEditorText(const Ref<TxEditor>& E) { return UTF8ToCharStrict(CompletionPlainText(E)); }

// A blob that cannot be read.
class CySinkBrokenBlob final : public CyBlobByFIFO {
 public:
  CySinkBrokenBlob() : CyBlobByFIFO(New<CyFIFO>()) {}
  Ref<IyBufferedInputStream> CreateBufferedInputStream() override { throw QuillException(u"Disk gone."); }
};

TEST(ToolsUAError, BeginClosesTheTreeEndShowsTheWindowWithoutFocusAndOpensIt) {
  TyRecordingToolsWindowManager Manager;
  TyRecordingErrorsToolWindow Errors;
  Errors.TreeView->Open(SinkList(u"old", u"Old"), false);
  const Ref<IyToolsUAError> Sink = New<CyToolsUAError>();
  Sink->BeginShowError();
  EXPECT_FALSE(Errors.Page1.TabVisible);
  EXPECT_EQ(Errors.TreeView->getTreeView()->RootNodeCount(), 0u);
  EXPECT_TRUE(Errors.IsRunning);
  const Ref<CyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  Cluster->Add(SinkList(u"a.xml", u"One", 2));
  Cluster->Add(SinkList(u"b.xml", u"Two"));
  Sink->EndShowError(Ref<IyXMLErrCluster>(Cluster));
  EXPECT_EQ(Manager.Log, std::vector<std::string>{"show:errors"});
  EXPECT_EQ(Errors.TreeView->getXMLErrCluster(), Ref<IyXMLErrCluster>(Cluster));
  EXPECT_EQ(Errors.TreeView->getTreeView()->RootNodeCount(), 2u);
  EXPECT_EQ(Errors.RunLog, "+-");
  // The list form shows its messages as root rows.
  Sink->EndShowError(SinkList(u"c.xml", u"Three", 3));
  EXPECT_EQ(Errors.TreeView->getTreeView()->RootNodeCount(), 3u);
  // Nothing to list: the tree closes.
  Sink->EndShowError();
  EXPECT_EQ(Errors.TreeView->getTreeView()->RootNodeCount(), 0u);
}

TEST(ToolsUAError, WithoutAnErrorsWindowTheResultIsNotDroppedSilently) {
  const Ref<IyToolsUAError> Sink = New<CyToolsUAError>();
  Sink->BeginShowError();
  Sink->EndShowError();
  try {
    Sink->EndShowError(SinkList(u"a", u"One"));
    FAIL() << "no error";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The Errors tool window is not available; the result cannot be shown.");
  }
}

class ToolsUAOutput : public ::testing::Test {
 protected:
  // The state before a run: every page visible, the messages tree full.
  void SetUp() override {
    Output.MessTreeView->Open(SinkList(u"old", u"Old"), false);
    Output.Pages.ActivePage = &Output.ErrText;
  }
  TyRecordingToolsWindowManager Manager;
  TyRecordingOutputToolWindow Output;
  TyRecordingToolsBrowser Browser;
};

TEST_F(ToolsUAOutput, BeginHidesTheOtherPagesAndClosesTheMessages) {
  New<CyToolsUAOutput>(false, false, true)->BeginShowOutput();
  for (TyRecordingToolsPage* P : {&Output.Clear, &Output.ErrText, &Output.ErrTree, &Output.FatalText})
    EXPECT_FALSE(P->TabVisible) << CharToUTF8Lenient(P->Caption);
  EXPECT_TRUE(Output.OutText.TabVisible);
  EXPECT_EQ(Output.MessTreeView->getTreeView()->RootNodeCount(), 0u);
  EXPECT_TRUE(Output.IsRunning);
}

TEST_F(ToolsUAOutput, SuccessShowsTheOutputAloneOrWithItsMessages) {
  const Ref<IyToolsUAOutput> Sink = New<CyToolsUAOutput>(false, false, true);
  Sink->BeginShowOutput();
  Sink->EndShowOutput(SinkBlob("<html>made</html>"), nullptr, false, u"file:///tmp/%5Ba.xsl.output%5D.html");
  EXPECT_EQ(Manager.Log, std::vector<std::string>{"show:output"});
  EXPECT_EQ(SinkEditorText(Output.OutEditor), u"<html>made</html>");
  EXPECT_TRUE(Output.OutEditor->getIsReadOnly());
  EXPECT_EQ(Output.OutEditor->getScrollBars(), TxControlScrollBars::ssBoth);
  EXPECT_EQ(Output.OutEditor->getTabWidth(), 16);
  EXPECT_EQ(Output.OutEditor->getMarginOptions(), 0);
  EXPECT_EQ(Output.OutText.Caption, u"Output");
  EXPECT_FALSE(Output.MessTree.TabVisible);
  EXPECT_EQ(Output.MessTree.Caption, u"");
  EXPECT_EQ(Output.Pages.ActivePage, &Output.OutText);
  EXPECT_FALSE(Output.Pages.TabsVisible);
  EXPECT_FALSE(Output.IsRunning);

  // With messages: both pages with tabs; an active page stays active.
  Output.Pages.ActivePage = &Output.MessTree;
  Sink->EndShowOutput(SinkBlob("second"), SinkList(u"msgs", u"Said", 2), false, u"file:///tmp/o.html");
  EXPECT_EQ(SinkEditorText(Output.OutEditor), u"second");
  EXPECT_TRUE(Output.MessTree.TabVisible);
  EXPECT_EQ(Output.MessTree.Caption, u"Messages");
  EXPECT_EQ(Output.MessTreeView->getTreeView()->RootNodeCount(), 2u);
  EXPECT_EQ(Output.Pages.ActivePage, &Output.MessTree);
  EXPECT_TRUE(Output.Pages.TabsVisible);
  // No active page: the output page becomes active.
  Output.Pages.ActivePage = nullptr;
  Sink->EndShowOutput(SinkBlob("third"), SinkList(u"msgs", u"Said"), false, u"file:///tmp/o.html");
  EXPECT_EQ(Output.Pages.ActivePage, &Output.OutText);
}

TEST_F(ToolsUAOutput, FailureEmptiesTheOutputAndShowsTheMessagesOrNothing) {
  const Ref<IyToolsUAOutput> Sink = New<CyToolsUAOutput>(true, true, true);
  Sink->BeginShowOutput();
  Sink->EndShowOutput(SinkList(u"msgs", u"Stylesheet said"));
  EXPECT_EQ(Manager.Log, std::vector<std::string>{"show:output"});
  EXPECT_TRUE(Browser.Log.empty());  // the browser and editor forms do nothing after a failure
  EXPECT_EQ(SinkEditorText(Output.OutEditor), u"");
  EXPECT_TRUE(Output.OutEditor->getIsReadOnly());
  EXPECT_EQ(Output.OutEditor->getScrollBars(), TxControlScrollBars::ssNone);
  EXPECT_EQ(Output.MessTree.Caption, u"Messages");
  EXPECT_TRUE(Output.MessTree.TabVisible);
  EXPECT_EQ(Output.Pages.ActivePage, &Output.MessTree);
  EXPECT_FALSE(Output.Pages.TabsVisible);
  EXPECT_EQ(Output.MessTreeView->getTreeView()->RootNodeCount(), 1u);

  // Without messages the window is not brought up.
  Manager.Log.clear();
  Sink->EndShowOutput(nullptr);
  EXPECT_TRUE(Manager.Log.empty());
  EXPECT_FALSE(Output.MessTree.TabVisible);
  EXPECT_EQ(Output.MessTree.Caption, u"");
  EXPECT_EQ(Output.MessTreeView->getTreeView()->RootNodeCount(), 0u);
  EXPECT_EQ(Output.Pages.ActivePage, &Output.OutText);
}

TEST_F(ToolsUAOutput, TheBrowserOpensTheOutputURLInItsTabWithoutFocus) {
  New<CyToolsUAOutput>(true, false, false)->EndShowOutput(SinkBlob("x"), nullptr, true, u"file:///tmp/r%20s.html");
  EXPECT_EQ(Browser.Log, std::vector<std::string>{"file:///tmp/r%20s.html"});
  EXPECT_TRUE(Manager.Log.empty());  // the view's flag is off
}

TEST(ToolsUAOutputHosts, WithoutBrowserOrWindowsTheSinkSaysSoOrDoesNothing) {
  // No Output tool window: the view form shows nothing and raises nothing.
  const Ref<IyToolsUAOutput> View = New<CyToolsUAOutput>(false, false, true);
  View->BeginShowOutput();
  View->EndShowOutput(SinkBlob("x"), nullptr, false, u"file:///tmp/o.html");
  View->EndShowOutput(nullptr);
  // No browser: the user hears why the output did not open.
  try {
    New<CyToolsUAOutput>(true, false, false)->EndShowOutput(SinkBlob("x"), nullptr, false, u"file:///tmp/o.html");
    FAIL() << "no error";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"No web browser is available to open \"file:///tmp/o.html\".");
  }
}

TEST(UASinks, EditorSinksWriteReadOnlyEditorsWithTheirLook) {
  const Ref<TxEditor> E = MakeCompletionEditor(u"before");
  E->setIsReadOnly(true);
  E->setMarginOptions(MarginOptionBit(TxMarginOption::moLineNumbers));
  const Ref<IyUAError> Err = New<CyUAErrorEditor>(E.get());
  Err->Write(u"Failed at %d.", {7});
  EXPECT_EQ(SinkEditorText(E), u"Failed at 7.");
  EXPECT_TRUE(E->getIsReadOnly());
  EXPECT_EQ(E->getMarginOptions(), 0);
  EXPECT_EQ(E->getTextOptions(), 0);
  EXPECT_EQ(E->getTabWidth(), 16);
  // The first error's fields are kept and its reason written.
  EXPECT_FALSE(Err->CanGetLocation() || Err->CanGetReason() || Err->CanGetReasonID() || Err->CanGetURL());
  Err->Write(u"unused", SinkList(u"d", u"Bad thing", 2));
  EXPECT_EQ(SinkEditorText(E), u"Bad thing.");
  EXPECT_EQ(Err->GetReasonID(), u"E01");
  EXPECT_EQ(Err->GetURL(), u"file:///w/a.xml");
  EXPECT_EQ(Err->GetLocation()->getLine(), 2);
  EXPECT_TRUE(Err->CanGetLocation() && Err->CanGetReason() && Err->CanGetReasonID() && Err->CanGetURL());
  // An empty text empties the page and leaves it read-only.
  Err->Write(u"");
  EXPECT_EQ(SinkEditorText(E), u"");
  EXPECT_TRUE(E->getIsReadOnly());

  const Ref<IyUAOutput> Out = New<CyUAOutputEditor>(E.get());
  Out->Write(u"file:///w/out.txt", false, SinkBlob("out text"), nullptr);
  EXPECT_EQ(SinkEditorText(E), u"out text");
  EXPECT_EQ(E->getTextOptions(), TextOptionBit(TxTextOption::toTextWrap));
  EXPECT_TRUE(E->getIsReadOnly());
  Out->Write();
  EXPECT_EQ(SinkEditorText(E), u"");
  EXPECT_TRUE(E->getIsReadOnly());
  // A load that fails leaves the editor read-only and reaches the caller.
  EXPECT_THROW(Out->Write(u"file:///w/out.txt", false, New<CySinkBrokenBlob>(), nullptr), QuillException);
  EXPECT_TRUE(E->getIsReadOnly());
}

}  // namespace
