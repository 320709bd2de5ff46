// The automatic completion of JSON documents in real editors with the
// default completion factory: FormatDocument through the shared JSON
// formatter (one undo step, the caret at the start, the view's row kept,
// the editor's line end, broken JSON untouched) and typing that triggers
// nothing.
#include <gtest/gtest.h>

#include "Completion/JSONAutoCompletion_xT.h"
#include "CompletionSupport.h"
#include "Editor/CompletionInterpreters_xT.h"
#include "Editor/JSONFormatter_y.h"

namespace {

using Cmd = TxEditorCommand;

// Both option masks have all their low bits set, sixteen for completion and eight for indentation,
// so a test that finds nothing inserted does not pass merely because the options were off.
Ref<TxEditor> OpenJSON(StringView Text) {
  Ref<TxEditor> E = MakeCompletionEditor(Text, New<CyURL>(u"file:///w/data.json"));
  E->setXMLCompletionOptions(0xFFFF);
  E->setIndentationOptions(0xFF);
  return E;
}

// The lines joined by "\n".
std::string JSONLines(const Ref<TxEditor>& E) {
  String R;
  const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
  // Lines count from 1 and the separator goes before each line but the first, so the result has no
  // trailing break and compares equal whichever line end the document uses.
  for (Integer L = 1; L <= N; ++L) R += (L > 1 ? u"\n" : u"") + CompletionLineText(E, L);
  return CharToUTF8Lenient(R);
}

TEST(JSONAutoCompletion, TheFactoryGivesJSONDocumentsTheFormatterOnly) {
  Ref<TxEditor> E = OpenJSON(u"{}");
  ASSERT_EQ(E->getFiletypeID(), idJSON);
  EXPECT_TRUE(Query<TxEditorCMDInterpreterAC>(E->getEditorCMDInterpreterAC()));
  // No code completion for JSON.
  EXPECT_FALSE(Query<TxEditorCMDInterpreterCC>(E->getEditorCMDInterpreterCC()));
}

TEST(JSONAutoCompletion, FormatsInOneUndoStepWithTheCaretAtTheStart) {
  const String Original = u"{\"a\": [1, 2,\n {\"b\" : null}], \"c\":\"x\"}";
  Ref<TxEditor> E = OpenJSON(Original);
  const std::string Before = JSONLines(E);
  MoveCompletionCaret(E, 5, 2);
  bool Changed = false;
  // Filled beforehand, so the empty string expected below must have been written by the successful
  // call.
  String Error = u"stale";
  EXPECT_TRUE(E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error));
  EXPECT_TRUE(Changed);
  EXPECT_EQ(Error, u"");
  String Want;
  // Want is computed from the document after formatting, so equality also needs the formatter to
  // leave its own output unchanged.
  ASSERT_TRUE(FormatJSONText(E->getFullText(), E->getNL(), Want));
  EXPECT_EQ(E->getFullText(), Want) << "the document is the formatter's text";
  EXPECT_GT(E->getTextItems()->getCount(), 5);
  EXPECT_EQ(E->getLine(), 1);
  EXPECT_EQ(E->getCharOffset(), 1);

  // Formatted already: true, unchanged, the caret where it is, no undo step.
  MoveCompletionCaret(E, 2, 2);
  const std::string Formatted = JSONLines(E);
  EXPECT_TRUE(E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error));
  EXPECT_FALSE(Changed);
  EXPECT_EQ(JSONLines(E), Formatted);
  EXPECT_EQ(E->getLine(), 2);
  EXPECT_EQ(E->getCharOffset(), 2);
  // Had the second, unchanged call added an undo step, this single undo would not get back to the
  // text from before the first call.
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  EXPECT_EQ(JSONLines(E), Before) << "one undo step restores the old text";
}

TEST(JSONAutoCompletion, TheResultHasTheEditorsLineEnds) {
  for (const StringView NL : {StringView(u"\r\n"), StringView(u"\n")}) {
    Ref<TxEditor> E = OpenJSON(u"[1,{\"k\":true}]");
    // Set before formatting; the source is a single line, so every break in the result comes from
    // the formatting.
    E->getMarkupDocument()->setNL(NL);
    bool Changed = false;
    String Error;
    ASSERT_TRUE(E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error));
    String Want;
    ASSERT_TRUE(FormatJSONText(u"[1,{\"k\":true}]", NL, Want));
    EXPECT_EQ(E->getFullText(), Want);
    for (Integer L = 1; L <= static_cast<Integer>(E->getTextItems()->getCount()); ++L)
      EXPECT_EQ(CompletionLineText(E, L).find(u'\r'), String::npos) << "line " << L;
  }
}

TEST(JSONAutoCompletion, BrokenJSONIsLeftAsItWas) {
  // An array closed by a brace, a missing colon, and an empty document, which is not well-formed
  // JSON either.
  for (const StringView Broken : {StringView(u"{\"a\": [1, 2}"), StringView(u"{\"a\" 1}"), StringView(u"")}) {
    Ref<TxEditor> E = OpenJSON(Broken);
    MoveCompletionCaret(E, 3, 1);
    const std::string Before = JSONLines(E);
    bool Changed = true;
    String Error;
    EXPECT_FALSE(E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error));
    EXPECT_FALSE(Changed);
    EXPECT_EQ(Error, u"Cannot format document because it's not well-formed.");
    EXPECT_EQ(JSONLines(E), Before);
    // The caret stays where it was put, limited to one past the line's end: column 3 for the first
    // two texts, min(3, 0 + 1) = 1 for the empty one.
    EXPECT_EQ(E->getCharOffset(), std::min<Integer>(3, static_cast<Integer>(Broken.size()) + 1));
  }
}

TEST(JSONAutoCompletion, TypingInsertsOnlyWhatWasTyped) {
  struct Row {
    const char16_t* Typed;
    std::string Want;
  } const Rows[] = {{u">", "{>\"a\": 1}"}, {u"/", "{/\"a\": 1}"}, {u"\r\n", "{\n\"a\": 1}"}, {u"\"", "{\"\"a\": 1}"}};
  for (const Row& R : Rows) {
    Ref<TxEditor> E = OpenJSON(u"{\"a\": 1}");
    // Column 2 lies just behind the "{". A typed quote must therefore give {""a": 1} with no
    // closing partner, and Enter must add no indentation before "a".
    MoveCompletionCaret(E, 2, 1);
    E->Exec(NewEditorCMD(Cmd::cmdText, {String(R.Typed)}));
    EXPECT_EQ(JSONLines(E), R.Want);
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    EXPECT_EQ(JSONLines(E), "{\"a\": 1}");
  }
  // The document-wide smart indentation changes nothing.
  Ref<TxEditor> E = OpenJSON(u"{\n\"a\": 1}");
  // Starts as true, so the false expected below has to come from the call.
  bool Changed = true;
  E->SmartIndentDocument(Changed);
  EXPECT_FALSE(Changed);
  EXPECT_EQ(JSONLines(E), "{\n\"a\": 1}");
}

}  // namespace
