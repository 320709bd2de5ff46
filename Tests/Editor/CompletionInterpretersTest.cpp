// The auto-completion and code-completion interpreters over recording
// completion engines.
#include <gtest/gtest.h>

#include "Editor/CompletionInterpreters_xT.h"
#include "EditorSupport.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Exceptions_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "TextBuffer/TextList_xI.h"

namespace {

using Cmd = TxEditorCommand;

// Each logged call becomes one string in Calls, with its arguments joined by colons, so a test
// checks order and arguments by comparing one vector. getMapKeyExecAfter,
// SmartIndentLineAfterUserPressedEnter and FindLinePartner leave no entry. The document's text is
// not touched here.
class TyRecordingAutoCompletion : public TxObject, public virtual IxXMLAutoCompletion {
 public:
  bool FormatDocument(bool CheckXML, StringView, StringView, TyXMLFormattingOptions Options, StringView, StringView,
                      TyXMLLayoutOptions, const Ref<IyXMLPrefixMappings>& Mappings, bool& Changed,
                      String& Error) override {
    // The bools print as 0 or 1, so a checked format with option bits 5 and prefix mappings reads
    // "Format:1:5:mappings".
    Calls.push_back("Format:" + std::to_string(CheckXML) + ":" + std::to_string(Options.Bits()) + ":" +
                    (Mappings ? "mappings" : "none"));
    Changed = true;
    Error = FormatError;
    // FormatError decides the outcome: empty means success. Error is overwritten either way, so a
    // successful run also clears what the caller passed in.
    return Error.empty();
  }
  // Only the start of the inserted text counts: ">" alone gets a follow-up, "a>b" gets none. Null
  // stands for no follow-up.
  Ref<IxEditorCMD> getMapKeyExecAfter(StringView Text) override {
    if (Text.starts_with(u">")) return NewEditorCMD(Cmd::cmdAutoCompleteSmartBeginTag);
    if (Text.starts_with(u"\r")) return NewEditorCMD(Cmd::cmdAutoCompleteSmartNewline);
    return nullptr;
  }
  void SmartBeginTag() override { Calls.push_back("BeginTag"); }
  void SmartEndTag() override { Calls.push_back("EndTag"); }
  void SmartNewline() override { Calls.push_back("Newline"); }
  bool SmartIndentDocument(StringView) override {
    Calls.push_back("IndentDocument");
    return true;
  }
  bool SmartIndentLines(StringView, Integer First, Integer Last) override {
    Calls.push_back("IndentLines:" + std::to_string(First) + "-" + std::to_string(Last));
    return false;
  }
  void SmartIndentLineAfterUserPressedEnter(StringView, Integer) override {}
  void FindLinePartner(Integer, bool, Integer& LinePartner, String&, String&, String&) override { LinePartner = 0; }
  std::vector<std::string> Calls;
  String FormatError;
};

// Besides the log this double keeps state: Show and Hide change Visible, and tests also set
// Visible and XPath directly to put the interpreter into popup mode without a real popup.
class TyRecordingCodeCompletion : public TxObject, public virtual IxXMLCodeCompletion {
 public:
  Ref<IxXMLCodeCompletion> Cascade() override {
    Calls.push_back("Cascade");
    return nullptr;
  }
  // The character is logged as its decimal code, so a call without a character appears as
  // "Exec:0".
  void Exec(Char Ch) override { Calls.push_back("Exec:" + std::to_string(Ch)); }
  bool getIsVisible() override { return Visible; }
  bool getIsXPathCompletion() override { return XPath; }
  // The 3 travels as the first parameter of the follow-up command and comes back as CC in Show,
  // logged as "Show:3:0".
  Ref<IxEditorCMD> getMapKeyExecAfter(Char Ch) override {
    if (Ch == u'<') return NewEditorCMD(Cmd::cmdShowCodeCompletion, {Int64(3)});
    return nullptr;
  }
  TxXMLCompletionOptions getOptions() override { return 0; }
  void Hide() override {
    Calls.push_back("Hide");
    Visible = false;
  }
  void SelectHome() override { Calls.push_back("Home"); }
  void SelectEnd() override { Calls.push_back("End"); }
  void SelectPrev() override { Calls.push_back("Prev"); }
  void SelectNext() override { Calls.push_back("Next"); }
  void SelectPageUp() override { Calls.push_back("PageUp"); }
  void SelectPageDown() override { Calls.push_back("PageDown"); }
  // Visible follows the result, so a Show that fails through ShowError also leaves the popup
  // closed.
  bool Show(TxCC CC, uint16_t, bool All, String& Error) override {
    Calls.push_back("Show:" + std::to_string(static_cast<int>(CC)) + ":" + std::to_string(All));
    Error = ShowError;
    Visible = ShowError.empty();
    return Visible;
  }
  void SkipPrefix() override { Calls.push_back("SkipPrefix"); }
  bool Update(bool, bool, String&) override {
    Calls.push_back("Update");
    return true;
  }
  std::vector<std::string> Calls;
  bool Visible = false, XPath = false;
  String ShowError;
};

// Completes a start tag as a real engine does: the end tag is written
// after the caret through the editor.
class TyInsertingAutoCompletion : public TyRecordingAutoCompletion {
 public:
  // Nothing is logged here; the effect is read from the text. Editor must be set before the first
  // ">" is typed, because it is dereferenced without a null check.
  void SmartBeginTag() override { Editor->ReplaceSelection(u"</a>", false); }
  TxEditor* Editor = nullptr;
};

// An XML editor in panic: the scanner counted a panic on line 2.
void MakePanic(const Ref<TxEditor>& E) {
  E->LoadText(PlaceholderFileURL(), false, u"<a>\n<!-- open\n</a>");
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_EQ(E->getFiletypeID(), idXML);
  const Ref<IxTextList> T = QueryOrRaise<IxTextList>(E->getMarkupDocument()->getTextList());
  T->getItems(2)->Panic = 1;
  T->setTotalPanic(1);
  ASSERT_TRUE(E->getPanic());
}

// Without panic each command reaches the engine, and typed text may trigger a follow-up. With
// panic only formatting still gets through.
TEST(AutoCompletionInterpreter, CommandsFollowUpsAndThePanicGate) {
  Ref<TxEditor> E = MakeTestEditor(u"<a>\n<b>\n</a>");
  const Ref<TyRecordingAutoCompletion> A = New<TyRecordingAutoCompletion>();
  E->setEditorCMDInterpreterAC(New<TxEditorCMDInterpreterAC>(*E, A));
  for (uint16_t K : {uint16_t('A'), uint16_t(VK_UP)})
    EXPECT_EQ(E->getEditorCMDInterpreterAC()->MapKeyDown(K, 0)->getCommand(), Cmd::cmdNone);

  E->Exec(NewEditorCMD(Cmd::cmdAutoCompleteSmartEndTag));
  // A kind without an XML footprint formats without prefix mappings.
  E->getMarkupDocument()->setFiletype(nullptr);
  // The command has no parameters, and missing ones read as 0: no XML check and no option bits,
  // hence "Format:0:0:none" below.
  Ref<IxEditorCMD> F = NewEditorCMD(Cmd::cmdAutoCompleteFormatDocument);
  E->Exec(F);
  // A new command starts with the default error and a false result, so these two checks prove that
  // the run changed both.
  EXPECT_EQ(F->getError(), u"") << "a successful format empties the error text";
  EXPECT_TRUE(F->getResult());
  E->Exec(NewEditorCMD(Cmd::cmdAutoCompleteSmartIndentSelectedLines));
  EXPECT_EQ(A->Calls, (std::vector<std::string>{"EndTag", "Format:0:0:none", "IndentLines:1-1"}));

  A->Calls.clear();
  // Three insertions at the start of "<a>": ">", "x" and "a>b" give ">xa>b<a>". Only the first
  // begins with ">", so BeginTag is logged once.
  E->KeyPressEvent(u'>', 0);
  E->KeyPressEvent(u'x', 0);
  E->Exec(NewEditorCMD(Cmd::cmdText, {String(u"a>b")}));
  EXPECT_EQ(A->Calls, (std::vector<std::string>{"BeginTag"})) << "only a text that begins with >";
  EXPECT_EQ(LineText(E, 1), u">xa>b<a>") << "the follow-up runs after the insertion";

  A->Calls.clear();
  A->FormatError = u"not well-formed";
  // This load also brings back the XML kind that setFiletype(nullptr) removed, which is why the
  // format below gets mappings again.
  MakePanic(E);
  E->setEditorCMDInterpreterAC(New<TxEditorCMDInterpreterAC>(*E, A));
  E->Exec(NewEditorCMD(Cmd::cmdAutoCompleteSmartBeginTag));
  E->KeyPressEvent(u'\r', 0);
  // 0x105 has bit 8 set above the low byte; cut to eight bits it is 5, the number in the expected
  // log.
  F = NewEditorCMD(Cmd::cmdAutoCompleteFormatDocument, {true, Int64(0x105)});
  E->Exec(F);
  EXPECT_EQ(F->getError(), u"not well-formed");
  EXPECT_EQ(A->Calls, (std::vector<std::string>{"Format:1:5:mappings"}))
      << "in panic only formatting; the low eight option bits";
}

// A typed key and the automatic completion it triggers are one undo step.
TEST(AutoCompletionInterpreter, ATypedKeyAndItsCompletionAreUndoneInOneStep) {
  Ref<TxEditor> E = MakeTestEditor(u"<r>\n<a\n</r>");
  const Ref<TyInsertingAutoCompletion> A = New<TyInsertingAutoCompletion>();
  A->Editor = E.get();
  E->setEditorCMDInterpreterAC(New<TxEditorCMDInterpreterAC>(*E, A));
  E->Exec(NewEditorCMD(Cmd::cmdMoveCaretTo, {Int64(3), Int64(2), false, false}));
  E->KeyPressEvent(u'>', 0);
  ASSERT_EQ(LineText(E, 2), u"<a></a>");
  // One undo must take back both the typed ">" and the "</a>" written by the engine; the redo must
  // bring back both.
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  EXPECT_EQ(LineText(E, 2), u"<a");
  E->Exec(NewEditorCMD(Cmd::cmdRedo));
  EXPECT_EQ(LineText(E, 2), u"<a></a>");
}

// The same keys are mapped twice, first with the popup hidden and then with it open, since Visible
// alone decides who gets them.
TEST(CodeCompletionInterpreter, PopupKeysWhileVisibleOnly) {
  Ref<TxEditor> E = MakeTestEditor(u"<a>");
  const Ref<TyRecordingCodeCompletion> X = New<TyRecordingCodeCompletion>();
  E->setEditorCMDInterpreterCC(New<TxEditorCMDInterpreterCC>(*E, X));
  EXPECT_EQ(E->MapKeyDown(VK_UP, 0)->getCommand(), Cmd::cmdMoveCaretUp) << "hidden: the editing table";
  EXPECT_EQ(E->MapKeyPress(u'\r', 0)->getCommand(), Cmd::cmdText);
  X->Visible = true;
  const std::vector<std::pair<uint16_t, Cmd>> Keys = {
      {VK_ESCAPE, Cmd::cmdHideCodeCompletion},         {VK_PRIOR, Cmd::cmdSelectPageUpCodeCompletion},
      {VK_NEXT, Cmd::cmdSelectPageDownCodeCompletion}, {VK_END, Cmd::cmdSelectEndCodeCompletion},
      {VK_HOME, Cmd::cmdSelectHomeCodeCompletion},     {VK_UP, Cmd::cmdSelectPrevCodeCompletion},
      {VK_DOWN, Cmd::cmdSelectNextCodeCompletion}};
  // Shift is held on purpose: the popup's keys must win over the editor's selecting variants.
  for (const auto& [Key, Want] : Keys) EXPECT_EQ(E->MapKeyDown(Key, ssShift)->getCommand(), Want) << Key;
  // Each row holds the character, the XPath state, the expected command and its first parameter.
  // Space accepts the entry in normal completion but is plain text in XPath, while Enter accepts
  // there too.
  const std::vector<std::tuple<Char, bool, Cmd, String>> Chars = {{u'\t', false, Cmd::cmdExecCodeCompletion, u""},
                                                                  {u'\r', true, Cmd::cmdExecCodeCompletion, u""},
                                                                  {u' ', false, Cmd::cmdExecCodeCompletion, u" "},
                                                                  {u' ', true, Cmd::cmdText, u" "},
                                                                  {u'/', false, Cmd::cmdExecCodeCompletion, u"/"},
                                                                  {u'>', true, Cmd::cmdText, u">"},
                                                                  {u'a', false, Cmd::cmdText, u"a"}};
  for (const auto& [Ch, XPath, Want, Param] : Chars) {
    X->XPath = XPath;
    const Ref<IxEditorCMD> C = E->MapKeyPress(Ch, 0);
    EXPECT_EQ(C->getCommand(), Want) << int(Ch) << " XPath " << XPath;
    // A missing parameter would read as "0", so the empty text expected for Tab and Enter proves
    // that an empty string was really passed.
    EXPECT_EQ(VariantToString(C->getParams(1)), Param);
  }
  X->XPath = false;
  E->KeyDownEvent(VK_DOWN, ssShift);
  E->KeyPressEvent(u'\r', 0);
  EXPECT_EQ(X->Calls, (std::vector<std::string>{"Next", "Exec:0"}));
  EXPECT_EQ(LineText(E, 1), u"<a>") << "Enter accepted: no line break";
  EXPECT_TRUE(E->getSelectedTextIsEmpty()) << "Shift+Down did not select";
}

TEST(CodeCompletionInterpreter, SwallowingAndFollowUps) {
  Ref<TxEditor> E = MakeTestEditor(u"<a x>");
  const Ref<TyRecordingCodeCompletion> X = New<TyRecordingCodeCompletion>();
  E->setEditorCMDInterpreterCC(New<TxEditorCMDInterpreterCC>(*E, X));
  E->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo));
  // End puts the caret at column 6, behind "<a x>", so the "<" typed next is appended.
  E->KeyDownEvent(VK_END, 0);
  E->KeyPressEvent(u'<', 0);
  EXPECT_EQ(X->Calls, (std::vector<std::string>{"Show:3:0"})) << "the completion's follow-up";
  ASSERT_TRUE(X->Visible);
  X->Calls.clear();
  Ref<IxEditorCMD> U = NewEditorCMD(Cmd::cmdUndo);
  EXPECT_FALSE(VariantToBoolean(E->Exec(U)));
  EXPECT_EQ(LineText(E, 1), u"<a x><") << "undo is swallowed while the popup is open";
  // The swallowed command never ran, so it still carries the error it was created with.
  EXPECT_EQ(U->getError(), EditorCMDDefaultError);
  E->KeyPressEvent(u':', 0);
  EXPECT_EQ(X->Calls, (std::vector<std::string>{"SkipPrefix"}));
  EXPECT_EQ(LineText(E, 1), u"<a x><:");
  E->KeyDownEvent(VK_BACK, 0);
  EXPECT_EQ(X->Calls.back(), "Update") << "a deletion updates the open popup";
  // Backspace has removed the ":" and left the caret at column 7, behind "<a x><"; Left takes it
  // to 6.
  E->KeyDownEvent(VK_LEFT, 0);
  EXPECT_FALSE(X->Visible) << "Left hides the popup and moves";
  EXPECT_EQ(E->getCharOffset(), 6);

  // Backspace that leaves the caret before a tag bracket opens all
  // alternatives.
  X->Calls.clear();
  // Column 6 lies between ">" and "<". Backspace deletes the ">", and the caret then stands
  // directly before the remaining "<".
  E->Exec(NewEditorCMD(Cmd::cmdMoveCaretTo, {Int64(6), Int64(1), false, false}));
  E->KeyDownEvent(VK_BACK, 0);
  EXPECT_EQ(LineText(E, 1), u"<a x<");
  EXPECT_EQ(X->Calls, (std::vector<std::string>{"Show:0:1"}));

  // The backspace above opened the popup again, so it is closed by hand before the failing Show.
  X->Visible = false;
  X->ShowError = u"no grammar";
  EXPECT_THROW(E->Exec(NewEditorCMD(Cmd::cmdShowCodeCompletion)), QuillException);
  // The exception must not leave the canvas update blocked: the depth has to return to 0 while the
  // stack unwinds.
  EXPECT_EQ(E->getBlockUpdateDepth(TxEditorBlockUpdate::BlockUpdateCanvas), 0);
}

// Mapping ignores the panic, so Escape still yields the hide command, but executing it does
// nothing: no call is logged and the popup stays open.
TEST(CodeCompletionInterpreter, PanicGatesExecButNotKeys) {
  Ref<TxEditor> E = MakeTestEditor(u"");
  MakePanic(E);
  const Ref<TyRecordingCodeCompletion> X = New<TyRecordingCodeCompletion>();
  E->setEditorCMDInterpreterCC(New<TxEditorCMDInterpreterCC>(*E, X));
  X->Visible = true;
  EXPECT_EQ(E->MapKeyDown(VK_ESCAPE, 0)->getCommand(), Cmd::cmdHideCodeCompletion);
  E->KeyDownEvent(VK_ESCAPE, 0);
  E->Exec(NewEditorCMD(Cmd::cmdShowCodeCompletion));
  E->KeyPressEvent(u'<', 0);
  EXPECT_TRUE(X->Calls.empty());
  EXPECT_TRUE(X->Visible);
}

}  // namespace
