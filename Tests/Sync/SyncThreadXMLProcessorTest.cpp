// The sync thread's document work over real documents in a headless editor
// and the XML engine's processors: the outline's document for XML, JSON and
// other kinds, the XPath evaluation with its input tree kept per document
// stamp, and the expression's errors.
#include <gtest/gtest.h>

#include <fstream>

#include "../Completion/CompletionSupport.h"
#include "RecordingSyncControl.h"
#include "Support/TempFolder.h"
#include "Sync/SyncThreadXMLProcessor_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/MS6Processors_y.h"

namespace {

// An editor over a file of the given name, and the two controls the
// processor reads: the editor's (snapshot, file type, stamp) and the
// evaluator's (expression).
struct TyProcessorFixture {
  TyTempFolder Dir;
  TySyncLog Log;
  Ref<TxEditor> Editor;
  Ref<TyRecordingSyncControl> EditorControl = New<TyRecordingSyncControl>(Log, "editor");
  Ref<TyRecordingSyncControl> Evaluator = New<TyRecordingSyncControl>(Log, "xpath");
  Ref<CySyncThreadXMLProcessor> Processor = New<CySyncThreadXMLProcessor>(
      New<CyMS6XPathProcessor>(), [] { return Ref<IyXOMProcessor>(New<CyMS6XOMProcessor>()); });

  TyProcessorFixture(const std::string& Name, StringView Text) {
    const std::string Path = (Dir / Name).string();
    std::ofstream(Path, std::ios::binary) << CharToUTF8Lenient(Text);
    Editor = MakeCompletionEditor(Text, New<CyURL>(UTF8ToCharStrict("file://" + Path)));
    Snapshot(1);
  }
  // The editor's state with the given stamp.
  void Snapshot(Int64 SyncID) {
    const Ref<IyXMLInputData> Data = Editor->CreateXMLInputData();
    EditorControl->InputDataOrError = New<CyXMLInputDataOrError>(Data);
    EditorControl->Filetype = Data->getFiletype();
    EditorControl->SyncID = SyncID;
  }
  void Pass(StringView XPath, bool Outline, bool Evaluate) {
    Evaluator->XPath2 = String(XPath);
    Processor->CollectData_SYNCHRONIZED(EditorControl, Evaluator, Outline, false, Evaluate);
    Processor->ProcessData_IN_THREAD();
  }
};

TEST(SyncThreadXMLProcessor, BuildsTheOutlinesDocumentByKind) {
  TyProcessorFixture XML("a.xml", u"<a><b/></a>");
  XML.Pass(u"", true, false);
  ASSERT_TRUE(XML.Processor->getXMLDOMDocument()->Get_documentElement());
  EXPECT_EQ(XML.Processor->getXMLDOMDocument()->Get_parseError()->Get_errorCode(), 0);

  TyProcessorFixture JSON("a.json", u"{\"k\": [1, 2]}");
  JSON.Pass(u"", true, false);
  EXPECT_TRUE(JSON.Processor->getXMLDOMDocument()->Get_documentElement());

  // Not well-formed: an empty document whose parse error tells why.
  TyProcessorFixture Broken("b.xml", u"<a><b></a>");
  Broken.Pass(u"", true, false);
  EXPECT_FALSE(Broken.Processor->getXMLDOMDocument()->Get_documentElement());
  EXPECT_NE(Broken.Processor->getXMLDOMDocument()->Get_parseError()->Get_errorCode(), 0);
  EXPECT_NE(Broken.Processor->getXMLDOMDocument()->Get_parseError()->Get_line(), -1);

  TyProcessorFixture DTD("a.dtd", u"<!ELEMENT a EMPTY>");
  DTD.Pass(u"", true, false);
  EXPECT_FALSE(DTD.Processor->getXMLDOMDocument()->Get_documentElement());
  // The error model ends every reason with a full stop.
  EXPECT_EQ(DTD.Processor->getXMLDOMDocument()->Get_parseError()->Get_reason(), u"Invalid XOM.");
}

TEST(SyncThreadXMLProcessor, ASnapshotErrorKeepsTheOutlineAndExplainsTheEvaluation) {
  TyProcessorFixture F("a.xml", u"<a><b/></a>");
  F.Pass(u"", true, false);
  const Ref<IXMLDOMDocument2> Shown = F.Processor->getXMLDOMDocument();
  F.EditorControl->InputDataOrError = New<CyXMLInputDataOrError>(u"The document cannot be read.");
  F.Pass(u"//b", true, true);
  EXPECT_EQ(F.Processor->getXMLDOMDocument(), Shown);
  EXPECT_FALSE(F.Processor->getXPathXMLDOMXPathList());
  ASSERT_TRUE(F.Processor->getXPathXMLErrs());
  ASSERT_EQ(F.Processor->getXPathXMLErrs()->getCount(), 1);
  EXPECT_EQ(F.Processor->getXPathXMLErrs()->getXMLErr(0)->getReason(), u"The document cannot be read.");
  EXPECT_FALSE(F.Processor->getXPathXPathErr());
}

TEST(SyncThreadXMLProcessor, EvaluatesOverOneInputTreePerDocumentStamp) {
  TyProcessorFixture F("a.xml", u"<a><b/><b/></a>");
  F.Pass(u"//b", false, true);
  ASSERT_TRUE(F.Processor->getXPathXMLDOMXPathList());
  EXPECT_EQ(F.Processor->getXPathXMLDOMXPathList()->getLength(), 2);
  EXPECT_TRUE(F.Processor->getXPathProcessorInfo());
  // Only the expression changes: the tree is reused.
  F.Pass(u"/a", false, true);
  EXPECT_EQ(F.Processor->getXPathXMLDOMXPathList()->getLength(), 1);
  EXPECT_EQ(F.Processor->getXOMInputTreeCount(), 1);
  // The text changed: a new tree.
  F.Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo, {Int64(4), Int64(1), false, false}));
  F.Editor->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"<b/>")}));
  F.Snapshot(2);
  F.Pass(u"//b", false, true);
  EXPECT_EQ(F.Processor->getXPathXMLDOMXPathList()->getLength(), 3);
  EXPECT_EQ(F.Processor->getXOMInputTreeCount(), 2);
  // The snapshot is released after processing.
  EXPECT_EQ(F.Log.With("getXMLInputDataOrError").size(), 3u);

  // A syntax error: the checker's error alone, no result, no input errors.
  F.Pass(u"//b[", false, true);
  EXPECT_FALSE(F.Processor->getXPathXMLDOMXPathList());
  EXPECT_FALSE(F.Processor->getXPathXMLErrs());
  ASSERT_TRUE(F.Processor->getXPathXPathErr());
  EXPECT_EQ(F.Processor->getXPathXPathErr()->getReasonID(), u"XPST0003");
  // An empty expression clears everything.
  F.Pass(u"", false, true);
  EXPECT_FALSE(F.Processor->getXPathXMLDOMXPathList());
  EXPECT_FALSE(F.Processor->getXPathXMLErrs());
  EXPECT_FALSE(F.Processor->getXPathXPathErr());
  EXPECT_EQ(F.Processor->getXOMInputTreeCount(), 2);
}

TEST(SyncThreadXMLProcessor, NothingToPrepareTakesNoSnapshot) {
  TyProcessorFixture F("a.xml", u"<a/>");
  F.Pass(u"//a", false, false);
  EXPECT_TRUE(F.Log.With("getXMLInputDataOrError").empty());
  EXPECT_FALSE(F.Processor->getXPathXMLDOMXPathList());
}

// Without the Java host (as in this binary) the Saxon-HE processors cannot
// run: the outline's document and the evaluation report it as the views'
// error instead of ending the program, and so does the user's XPath 3.1
// choice, which gives no processor then.
TEST(SyncThreadXMLProcessor, WithoutTheJavaHostTheViewsTellWhy) {
  TyProcessorFixture F("a.xml", u"<a><b/></a>");
  F.Processor =
      New<CySyncThreadXMLProcessor>(nullptr, [] { return Ref<IyXOMProcessor>(New<CySaxonHE12XOMProcessor>()); });
  F.Pass(u"//b", true, true);
  const String Reason = u"The Java virtual machine is not running.";
  EXPECT_FALSE(F.Processor->getXMLDOMDocument()->Get_documentElement());
  EXPECT_EQ(F.Processor->getXMLDOMDocument()->Get_parseError()->Get_reason(), Reason);
  EXPECT_FALSE(F.Processor->getXPathXMLDOMXPathList());
  ASSERT_TRUE(F.Processor->getXPathXMLErrs());
  EXPECT_EQ(F.Processor->getXPathXMLErrs()->getXMLErr(0)->getReason(), Reason);
  EXPECT_FALSE(F.Processor->getXPathXPathErr());

  // A Saxon-HE XPath processor given anyway fails the same way.
  EXPECT_THROW(New<CySaxonHE12XPathProcessor>(u"3.1"), EJavaNotRunning);
}

// An evaluation error reported at a column but without an end: placed on
// its token; one without a column stays unplaced.
TEST(SyncThreadXMLProcessor, PlacesAnEvaluationErrorOnItsToken) {
  struct {
    const char16_t* Expression;
    Integer Linepos, Linepos2;
    const char* Span;
  } Cases[] = {
      {u"count(//b) + foo(1)", 14, -1, "14-17"},  // the function name
      {u"//b/@att", 5, -1, "6-9"},                // the attribute's name without its sign
      {u"//b", -1, -1, "-1--1"},                  // no column: left as it came
      {u"//b + c", 7, 8, "7-8"},                  // an end already known
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Expression));
    const Ref<IyXMLErr> Err = New<CyXMLErr>(New<CyXMLLocation>(u"", 1, C.Linepos, -1, C.Linepos2, -1), u"Failed.");
    CySyncThreadXMLProcessor::PlaceXPathErr(C.Expression, Err);
    const Ref<IyXMLLocation> L = Err->getLocation();
    EXPECT_EQ(std::to_string(L->getLinepos()) + "-" + std::to_string(L->getLinepos2()), C.Span);
  }
}

}  // namespace
