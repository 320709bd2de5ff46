// The find and replace dialogs without documents, on the offscreen screens
// against a temporary settings folder: the bar's reports and underlines,
// the histories and options in "Workspace.xml", and the action update.
#include <gtest/gtest.h>

#include <algorithm>

#include "Dialogs/FindDialogs_y.h"
#include "Editor/EditorSupport.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/Format_y.h"

namespace {

std::string FindCaseText(StringView S) { return std::string(S.begin(), S.end()); }

class FindDialogs : public ::testing::Test {
 protected:
  // The destructor body runs before the members are destroyed, so the settings are released while
  // Folders still exists. The dialogs are locals of the test bodies and are gone by then.
  ~FindDialogs() override { ReleaseSettings(); }
  static Ref<IXMLDOMNode> WorkspaceNode(StringView XPath) {
    return GetSettings()->Open(u"Workspace.xml", false)->Open(XPath);
  }
  // Returns the child texts in document order, which the history tests read as most recent first.
  // A node without children gives an empty vector.
  static std::vector<String> History(StringView XPath) {
    std::vector<String> Texts;
    const Ref<IXMLDOMNodeList> Items = WorkspaceNode(XPath)->Get_childNodes();
    for (Integer I = 0; I < Items->Get_length(); ++I) Texts.push_back(Items->Get_item(I)->Get_text());
    return Texts;
  }
  // Underline of a box: the first underlined position (1-based), -1 for none.
  static Integer Underline(TyComboBoxView* Box) {
    TComboBoxW* C = Box->getComboBoxW();
    // The two offsets bound the underlined range. A start of -1 or an end not past the start
    // counts as no underline, so an empty range is reported as -1 too.
    const Integer A = C->getOffsetErrorUnderline(), B = C->getOffsetErrorUnderlineSidekick();
    return A == -1 || B <= A ? -1 : A;
  }
  TySettingsFolders Folders;
};

TEST_F(FindDialogs, ASearchReportShowsTheOutcomeTheWrapMarkAndUnderlinesTheErrorPosition) {
  // One dialog serves all rows, so their order matters: the last row can show that an underline is
  // removed only because the row before it set one.
  TxSearchReplaceDialog D(nullptr);
  D.FindWhat->setCurrentText(u"a(b");
  D.ReplaceWith->setCurrentText(u"x");
  struct Case {
    bool Found, Wrapped, Backward;
    const char16_t* Message;
    // Offset counts from 0 and Underline from 1: in "a(b" the error offset 1 is the parenthesis,
    // expected as underline 2. An offset of -1 goes with no underline.
    Integer Offset;
    TxQualityBarSeverity Severity;
    const char16_t* Text;
    Integer Underline;
  } Cases[] = {
      {true, false, false, u"", -1, TxQualityBar::sevSuccess, u"Text was found.", -1},
      {true, true, false, u"", -1, TxQualityBar::sevSuccess, u"Text was found. \u21B0", -1},
      {true, true, true, u"", -1, TxQualityBar::sevSuccess, u"Text was found. \u21B2", -1},
      {false, false, false, u"", -1, TxQualityBar::sevError, u"Text was not found.", -1},
      {false, false, false, u"Missing closing parenthesis.", 1, TxQualityBar::sevError, u"Missing closing parenthesis.",
       2},
      // A later success takes the underline away again.
      {true, false, false, u"", -1, TxQualityBar::sevSuccess, u"Text was found.", -1},
  };
  for (const Case& C : Cases) {
    // A fresh report for each row leaves the bar and the boxes as the sole carriers of state from
    // one row to the next.
    TxEditorSearchReport R;
    R.WrappedAround = C.Wrapped;
    R.SearchWhatErrorMessage = C.Message;
    R.SearchWhatErrorOffset = C.Offset;
    ReportSearch(D.QualityBar, C.Found, R, C.Backward, D.FindWhat, D.ReplaceWith);
    EXPECT_EQ(D.QualityBar->getSeverity(), C.Severity) << FindCaseText(C.Text);
    EXPECT_EQ(D.QualityBar->getText(), C.Text);
    EXPECT_EQ(Underline(D.FindWhat), C.Underline) << FindCaseText(C.Text);
  }
}

TEST_F(FindDialogs, AReplaceReportCountsAndLeavesTheReplacementErrorWhenBothTextsAreWrong) {
  TxSearchReplaceDialog D(nullptr);
  D.FindWhat->setCurrentText(u"(a");
  D.ReplaceWith->setCurrentText(u"$9x");
  struct Case {
    bool Replaced;
    Int64 Count;
    const char16_t* Text;
    TxQualityBarSeverity Severity;
  } Cases[] = {
      {true, 1, u"One item was replaced.", TxQualityBar::sevSuccess},
      {true, 3, u"3 items were replaced.", TxQualityBar::sevSuccess},
      {false, 0, u"No items were replaced.", TxQualityBar::sevError},
  };
  // The rows cover the singular, the plural and zero, where zero is reported with error severity.
  for (const Case& C : Cases) {
    TxEditorReplaceReport R;
    R.ReplaceCount = C.Count;
    ReportReplace(D.QualityBar, C.Replaced, R, D.FindWhat, D.ReplaceWith);
    EXPECT_EQ(D.QualityBar->getText(), C.Text);
    EXPECT_EQ(D.QualityBar->getSeverity(), C.Severity);
  }
  // With errors in both texts the bar has room for one message and shows the replacement's, yet
  // both boxes are underlined: offset 1 becomes position 2 in the find box, offset 0 becomes
  // position 1 in the replacement box.
  TxEditorReplaceReport Both;
  Both.SearchWhatErrorMessage = u"Missing closing parenthesis.";
  Both.SearchWhatErrorOffset = 1;
  Both.ReplaceWithErrorMessage = u"Reference to non-existent subpattern.";
  Both.ReplaceWithErrorOffset = 0;
  ReportReplace(D.QualityBar, false, Both, D.FindWhat, D.ReplaceWith);
  EXPECT_EQ(D.QualityBar->getText(), u"Reference to non-existent subpattern.");
  EXPECT_EQ(D.QualityBar->getSeverity(), TxQualityBar::sevError);
  EXPECT_EQ(Underline(D.FindWhat), 2);
  EXPECT_EQ(Underline(D.ReplaceWith), 1);
  // The count of all open documents: none replaced is an error.
  ReportReplaceCount(D.QualityBar, 0);
  EXPECT_EQ(D.QualityBar->getSeverity(), TxQualityBar::sevError);
  EXPECT_EQ(D.QualityBar->getText(), u"No items were replaced.");
}

TEST_F(FindDialogs, HistoriesAreMostRecentFirstTenAtMostAndSharedByFindAndReplaceOnly) {
  TxFindDialog Find(nullptr);
  TxSearchReplaceDialog Replace(nullptr);
  TxSearchReplaceAllDialog All(nullptr);
  // Eleven distinct texts against a limit of ten: t1 falls out, leaving t11 at the front and t2 at
  // the back.
  for (int I = 1; I <= 11; ++I) {
    Find.FindWhat->setCurrentText(FormatText(u"t%d", {I}));
    Find.RememberSettings();
  }
  std::vector<String> H = History(u"/VX:workspace/VX:find/VX:find_history");
  ASSERT_EQ(H.size(), 10u) << "the eleventh text drops the oldest";
  EXPECT_EQ(H.front(), u"t11");
  EXPECT_EQ(H.back(), u"t2");
  // A text already there moves to the front; an empty replacement is not kept.
  Replace.WorkspaceModel->getAsMV()->Update(false);
  Replace.FindWhat->setCurrentText(u"t5");
  Replace.ReplaceWith->setCurrentText(u"");
  Replace.RememberSettings();
  H = History(u"/VX:workspace/VX:find/VX:find_history");
  // Moving t5 to the front adds no entry, so the size stays at ten and t11 slips to second place.
  ASSERT_EQ(H.size(), 10u);
  EXPECT_EQ(H[0], u"t5");
  EXPECT_EQ(H[1], u"t11");
  EXPECT_TRUE(History(u"/VX:workspace/VX:find/VX:replace_history").empty());
  EXPECT_EQ(Replace.FindWhat->getItemsCount(), 10);
  // The all-documents dialog keeps its own.
  EXPECT_TRUE(History(u"/VX:workspace/VX:find_in_files/VX:find_history").empty());
  All.FindWhat->setCurrentText(u"other");
  All.ReplaceWith->setCurrentText(u"with");
  All.RememberSettings();
  EXPECT_EQ(History(u"/VX:workspace/VX:find_in_files/VX:find_history"), std::vector<String>{u"other"});
  EXPECT_EQ(History(u"/VX:workspace/VX:find_in_files/VX:replace_history"), std::vector<String>{u"with"});
  // The front is still t5, so remembering "other" in the all-documents dialog did not reach the
  // history that Find and Replace share.
  EXPECT_EQ(History(u"/VX:workspace/VX:find/VX:find_history")[0], u"t5");
}

TEST_F(FindDialogs, OptionsAreSharedByFindAndReplaceAndWholeWordIsPassedWhileDisabled) {
  TxFindDialog Find(nullptr);
  TxSearchReplaceDialog Replace(nullptr);
  TxSearchReplaceAllDialog All(nullptr);
  EXPECT_EQ(Find.Caption(), u"Find Text");
  EXPECT_EQ(Replace.Caption(), u"Replace Text");
  EXPECT_EQ(All.Caption(), u"Replace Text in All Open Documents");
  // The all-documents dialog leaves these two pointers null, so code shared by the dialogs has to
  // test them before use.
  EXPECT_EQ(All.WrapAroundCB, nullptr);
  EXPECT_EQ(All.Direction, nullptr);
  Find.WholeWordOnlyCB->getCheckBoxW()->Click();
  Find.RegExprCB->getCheckBoxW()->Click();
  // The click alone has already written the option to the settings document; RememberSettings is
  // not called in this test.
  EXPECT_EQ(WorkspaceNode(u"/VX:workspace/VX:find/VX:match_whole_word")->Get_text(), u"true");
  EXPECT_EQ(WorkspaceNode(u"/VX:workspace/VX:find/VX:use_regex")->Get_text(), u"true");
  EXPECT_EQ(WorkspaceNode(u"/VX:workspace/VX:find_in_files/VX:use_regex")->Get_text(), u"false");
  // Replace was built before the clicks in Find, so its model is updated before its check box is
  // read.
  Replace.WorkspaceModel->getAsMV()->Update(false);
  EXPECT_TRUE(Replace.RegExprCB->getChecked());
  EXPECT_FALSE(All.RegExprCB->getChecked());
  Find.DialogActionManagerWUpdate();
  EXPECT_FALSE(Find.WholeWordOnlyCB->getWinControl()->GetEnabled()) << "whole words are a plain-text option";
  // Disabling the box does not clear it: soWholeWord is still passed along with soRegExpr, and
  // whoever receives the options must cope with the pair.
  EXPECT_EQ(Find.SearchOptions(true, true), soForward | soRegExpr | soWholeWord | soWrapAround);
  EXPECT_EQ(Find.FindWhat->getEscapeType(), etWhitespace);
}

TEST_F(FindDialogs, WithoutADocumentOrFindTextTheSearchActionsAreDisabled) {
  TxSearchReplaceDialog D(nullptr);
  D.DialogActionManagerWUpdate();
  EXPECT_EQ(D.FindNextAction->Caption(), u"&Find Next");
  EXPECT_FALSE(D.FindNextAction->Enabled());
  EXPECT_FALSE(D.ReplaceAllAction->Enabled());
  EXPECT_TRUE(D.CloseAction->Enabled());
  // The caption follows the direction at the next action update, hence the second call before it
  // is compared.
  D.BackwardRB->setChecked(true);
  D.DialogActionManagerWUpdate();
  EXPECT_EQ(D.FindNextAction->Caption(), u"&Find Prev");
  TxSearchReplaceAllDialog All(nullptr);
  // A find text is set here so that an empty box cannot be the reason for the disabled action.
  All.FindWhat->setCurrentText(u"x");
  All.DialogActionManagerWUpdate();
  EXPECT_FALSE(All.ReplaceAllAction->Enabled()) << "no open document";
  // The help topic of the dialogs.
  Integer Topic = 0;
  SetDialogHelpHook([&](Integer T) { Topic = T; });
  D.HelpAction->Execute();
  // The hook refers to the local Topic, so it is removed before the test returns.
  SetDialogHelpHook(nullptr);
  EXPECT_EQ(Topic, 101);
}

// The reader count is in bytes and a Char takes two, hence the division by 2. F holds the buffer
// until the string has been built from it.
String FindEditorText(const Ref<TxEditor>& E) {
  const Ref<IyFIFO> F = E->CreateFIFOForceNL(u"\n");
  return String(reinterpret_cast<const Char*>(F->getReaderP()), size_t(F->getReaderCount() / 2));
}

// Replace in all open documents leaves a read-only one as it is and counts
// only what changed; with every document read-only it is disabled.
TEST_F(FindDialogs, ReplaceInAllDocumentsSkipsReadOnlyOnesAndCountsWhatChanged) {
  // One writable match, two read-only matches and a writable text without a match: counting the
  // locked document would give 3 instead of 1.
  const Ref<TxEditor> A = MakeTestEditor(u"x"), Locked = MakeTestEditor(u"x x"), C = MakeTestEditor(u"y");
  Locked->setIsReadOnly(true);
  // The vector holds plain pointers; the Refs above keep the editors alive.
  std::vector<TxEditor*> Open{A.get(), Locked.get(), C.get()};
  SetFindDocuments({[&] { return Open.front(); }, [&] { return Open; }});
  TxSearchReplaceAllDialog All(nullptr);
  All.FindWhat->setCurrentText(u"x");
  All.ReplaceWith->setCurrentText(u"z");
  All.DialogActionManagerWUpdate();
  ASSERT_TRUE(All.ReplaceAllAction->Enabled());
  All.ReplaceAllActionExecute(nullptr);
  EXPECT_EQ(FindEditorText(A), u"z");
  EXPECT_EQ(FindEditorText(Locked), u"x x");
  EXPECT_EQ(FindEditorText(C), u"y");
  EXPECT_EQ(All.QualityBar->getText(), u"One item was replaced.");
  EXPECT_EQ(All.QualityBar->getSeverity(), TxQualityBar::sevSuccess);
  // The callbacks captured Open by reference, so this assignment changes what the dialogs see
  // without registering again. It also makes the locked editor the current document for the dialog
  // below.
  Open = {Locked.get()};
  All.DialogActionManagerWUpdate();
  EXPECT_FALSE(All.ReplaceAllAction->Enabled()) << "only a read-only document is open";
  // The single-document replace is disabled for a read-only document too.
  TxSearchReplaceDialog One(nullptr);
  One.FindWhat->setCurrentText(u"x");
  One.DialogActionManagerWUpdate();
  EXPECT_TRUE(One.FindNextAction->Enabled());
  EXPECT_FALSE(One.ReplaceAllAction->Enabled());
  // Clears the callbacks before Open, which they refer to, goes out of scope.
  SetFindDocuments({});
}

// A selection of lines that end in CR LF becomes a find text with one line
// break per line.
TEST_F(FindDialogs, TheFindTextTakenFromACRLFSelectionHasOneBreakPerLine) {
  const Ref<TxEditor> E = MakeTestEditor(u"ab\r\ncd\r\nef");
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  // Points are line and column, both from 1: (1, 2) lies before the "b" and (3, 2) after the "e".
  E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint11(1, 2), D->CreateMarkupPoint11(3, 2));
  // Makes sure the selection really carries CR LF, as otherwise the checks below would prove
  // nothing about the conversion.
  ASSERT_EQ(E->getSelectedText(), u"b\r\ncd\r\ne");
  TxFindDialog Find(nullptr);
  TakeFindTextFromSelection(Find, *E);
  const String Text = Find.FindWhat->getCurrentText();
  EXPECT_EQ(std::count(Text.begin(), Text.end(), u'\r'), 0) << FindCaseText(Text);
  // Each break is expected as a backslash followed by "n", two characters in the box rather than a
  // real line feed, which makes the text eight characters long.
  EXPECT_EQ(Text, u"b\\ncd\\ne") << FindCaseText(Text);
}

}  // namespace
