// The sync thread's XML processor with the real Saxon-HE: the outline's
// document, the evaluation over one input tree while only the expression
// changes, the evaluation errors placed on their tokens, and the user's
// processor opened by the first evaluation, not when the object is made.
#include <gtest/gtest.h>

#include <fstream>

#include "Support/TempFolder.h"
#include "Sync/RecordingSyncControl.h"
#include "Sync/SyncThreadXMLProcessor_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"

namespace {

struct TySaxonSyncFixture {
  TyTempFolder Dir;
  TySyncLog Log;
  Ref<TyRecordingSyncControl> Editor = New<TyRecordingSyncControl>(Log, "editor");
  Ref<TyRecordingSyncControl> Evaluator = New<TyRecordingSyncControl>(Log, "xpath");
  Ref<CySyncThreadXMLProcessor> Processor = New<CySyncThreadXMLProcessor>(
      New<CySaxonHE12XPathProcessor>(u"3.1"), [] { return Ref<IyXOMProcessor>(New<CySaxonHE12XOMProcessor>()); });

  void Document(const std::string& Name, const std::string& Text, Int64 SyncID) {
    const std::string Path = (Dir / Name).string();
    std::ofstream(Path, std::ios::binary) << Text;
    const Ref<IyXMLInputData> Data = New<CyXMLInputDataFromURL>(New<CyURL>(UTF8ToCharStrict("file://" + Path)));
    Editor->InputDataOrError = New<CyXMLInputDataOrError>(Data);
    Editor->Filetype = Data->getFiletype();
    Editor->SyncID = SyncID;
  }
  void Pass(StringView XPath, bool Outline, bool Evaluate) {
    Evaluator->XPath2 = String(XPath);
    Processor->CollectData_SYNCHRONIZED(Editor, Evaluator, Outline, false, Evaluate);
    Processor->ProcessData_IN_THREAD();
  }
};

std::string SaxonSpan(const Ref<IyXMLErr>& E) {
  const Ref<IyXMLLocation> L = E->getLocation();
  return std::to_string(L->getLinepos()) + "-" + std::to_string(L->getLinepos2());
}

TEST(SaxonSyncProcessor, OutlineDocumentOfXML) {
  TySaxonSyncFixture F;
  F.Document("a.xml", "<a><b/></a>", 1);
  F.Pass(u"", true, false);
  ASSERT_TRUE(F.Processor->getXMLDOMDocument()->Get_documentElement());
  EXPECT_EQ(CharToUTF8Lenient(F.Processor->getXMLDOMDocument()->Get_documentElement()->Get_nodeName()), "a");
  F.Document("b.xml", "<a>\n<b></a>", 2);
  F.Pass(u"", true, false);
  EXPECT_FALSE(F.Processor->getXMLDOMDocument()->Get_documentElement());
  const Ref<IXMLDOMParseError> E = F.Processor->getXMLDOMDocument()->Get_parseError();
  EXPECT_NE(E->Get_errorCode(), 0);
  EXPECT_EQ(E->Get_line(), 2);
  EXPECT_FALSE(E->Get_reason().empty());
}

TEST(SaxonSyncProcessor, ChangingOnlyTheExpressionKeepsTheInputTree) {
  TySaxonSyncFixture F;
  F.Document("a.xml", "<a><b n='1'/><b n='2'/></a>", 1);
  for (const char16_t* XPath : {u"//b", u"//b[@n = 2]", u"count(//b)", u"/a"}) F.Pass(XPath, false, true);
  EXPECT_EQ(F.Processor->getXOMInputTreeCount(), 1);
  ASSERT_TRUE(F.Processor->getXPathXMLDOMXPathList());
  EXPECT_EQ(F.Processor->getXPathXMLDOMXPathList()->getLength(), 1);
  EXPECT_TRUE(F.Processor->getXPathProcessorInfo());
  F.Document("a.xml", "<a><b n='1'/></a>", 2);
  F.Pass(u"//b", false, true);
  EXPECT_EQ(F.Processor->getXPathXMLDOMXPathList()->getLength(), 1);
  EXPECT_EQ(F.Processor->getXOMInputTreeCount(), 2);
  // A document that is not well-formed: its errors explain the failure,
  // not an expression error.
  F.Document("c.xml", "<a><b></a>", 3);
  F.Pass(u"//b", false, true);
  EXPECT_FALSE(F.Processor->getXPathXMLDOMXPathList());
  ASSERT_TRUE(F.Processor->getXPathXMLErrs());
  EXPECT_GT(F.Processor->getXPathXMLErrs()->getCount(), 0);
  EXPECT_FALSE(F.Processor->getXPathXPathErr());
}

TEST(SaxonSyncProcessor, EvaluationErrorsArePlacedOnTheirTokens) {
  TySaxonSyncFixture F;
  F.Document("a.xml", "<a><b n='x'/></a>", 1);
  struct {
    const char16_t* XPath;
    const char* Span;
  } Cases[] = {
      {u"//b/@n * 2", "-1--1"},            // reported without a column: unplaced
      {u"unknown-function(1)", "1-17"},    // reported at the name's start
      {u"//b/@n + $undeclared", "10-21"},  // reported just after the variable
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.XPath));
    F.Pass(C.XPath, false, true);
    EXPECT_FALSE(F.Processor->getXPathXMLDOMXPathList());
    ASSERT_TRUE(F.Processor->getXPathXPathErr());
    EXPECT_EQ(SaxonSpan(F.Processor->getXPathXPathErr()), C.Span);
  }
}

// The user's choice is read when the first pass evaluates: a version the
// options do not know at construction breaks nothing, and one the first
// evaluation meets is the evaluator's error, not an exception.
TEST(SaxonSyncProcessor, TheUsersProcessorOpensAtTheFirstEvaluation) {
  const Ref<IyXPathEvaluationOptions> O = XPathEvaluationOptionsInstance();
  struct TyRestore {
    Ref<IyXPathEvaluationOptions> O;
    String Version;
    ~TyRestore() { O->setVersion(Version); }
  } Restore{O, O->getVersion()};
  TySaxonSyncFixture F;
  F.Document("a.xml", "<a><b n='1'/><b n='2'/></a>", 1);
  O->setVersion(u"XPath 9");
  F.Processor = New<CySyncThreadXMLProcessor>();
  O->setVersion(u"XPath 3.1");
  F.Pass(u"//b ! string(@n)", false, true);
  ASSERT_TRUE(F.Processor->getXPathXMLDOMXPathList());
  EXPECT_EQ(F.Processor->getXPathXMLDOMXPathList()->getLength(), 2);
  ASSERT_TRUE(F.Processor->getXPathProcessorInfo());
  EXPECT_EQ(CharToUTF8Lenient(F.Processor->getXPathProcessorInfo()->getName()), "Saxon-HE");

  F.Processor = New<CySyncThreadXMLProcessor>();
  O->setVersion(u"XPath 9");
  F.Pass(u"//b", false, true);
  EXPECT_FALSE(F.Processor->getXPathXMLDOMXPathList());
  ASSERT_TRUE(F.Processor->getXPathXMLErrs());
  ASSERT_EQ(F.Processor->getXPathXMLErrs()->getCount(), 1);
  EXPECT_EQ(CharToUTF8Lenient(F.Processor->getXPathXMLErrs()->getXMLErr(0)->getReason()),
            "Unknown XPath version: XPath 9.");
}

}  // namespace
