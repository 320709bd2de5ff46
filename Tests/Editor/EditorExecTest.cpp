// Exec's order and read-only path, the block updates, the queries and the
// load and save wrappers.
#include <gtest/gtest.h>

#include "EditorSupport.h"
#include "System/Exceptions_y.h"

namespace {

using Log = std::vector<std::string>;
using BU = TxEditorBlockUpdate;

// Puts three recording interpreters into the editor in place of its own. They write into one
// shared log, so the order of calls across them can be checked. ED stands where the editing
// interpreter was, so a command changes the text only where a test gives ED an Action.
class EditorExec : public ::testing::Test {
 protected:
  void SetUp() override {
    E = MakeTestEditor(u"abc\ndef");
    AC = New<TyRecordingInterpreter>("AC", Calls);
    CC = New<TyRecordingInterpreter>("CC", Calls);
    ED = New<TyRecordingInterpreter>("ED", Calls);
    E->setEditorCMDInterpreterAC(AC);
    E->setEditorCMDInterpreterCC(CC);
    E->setEditorCMDInterpreterED(ED);
  }
  // Declared first and so destroyed last: the interpreters write into this log and must not
  // outlive it.
  Log Calls;
  Ref<TxEditor> E;
  Ref<TyRecordingInterpreter> AC, CC, ED;
};

TEST_F(EditorExec, InterpretersRunInOrderInsideOneBlock) {
  std::vector<TxEditorBlockUpdates> Begins, Ends;
  E->OnBeginBlockUpdate = [&](TxEditor*, TxEditorBlockUpdates U) { Begins.push_back(U); };
  E->OnEndBlockUpdate = [&](TxEditor*, TxEditorBlockUpdates U) { Ends.push_back(U); };
  // Handles names the command that ED answers; the true it returns becomes the result of Exec.
  ED->Handles = TxEditorCommand::cmdSelectDocument;
  const TyVariant R = E->Exec(NewEditorCMD(TxEditorCommand::cmdSelectDocument));
  // Every interpreter gets Exec before the first one gets ExecAfter, so an ExecAfter can rely on
  // the command having been through all three.
  EXPECT_EQ(Calls, (Log{"AC.Exec", "CC.Exec", "ED.Exec", "AC.ExecAfter", "CC.ExecAfter", "ED.ExecAfter"}));
  EXPECT_TRUE(std::get<bool>(R));
  // Both kinds open and close in a single call each, hence one entry per list holding the combined
  // set and not two entries.
  const TxEditorBlockUpdates CanvasCaret = BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret});
  EXPECT_EQ(Begins, (std::vector<TxEditorBlockUpdates>{CanvasCaret}));
  EXPECT_EQ(Ends, (std::vector<TxEditorBlockUpdates>{CanvasCaret}));
  EXPECT_EQ(E->getBlockUpdateDepth(BU::BlockUpdateCanvas), 0);
}

TEST_F(EditorExec, ReadOnlyEditorPassesOnlyThroughTheEditingInterpreter) {
  E->setIsReadOnly(true);
  // AC and CC are left out of both passes, Exec and ExecAfter.
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretLeft, {false}));
  EXPECT_EQ(Calls, (Log{"ED.Exec", "ED.ExecAfter"}));
}

// These two commands return before a block opens or an interpreter is asked, and the answer is an
// empty variant. A dropped command, by contrast, answers null.
TEST_F(EditorExec, NoneAndUnknownRunNothing) {
  bool Began = false;
  E->OnBeginBlockUpdate = [&](TxEditor*, TxEditorBlockUpdates) { Began = true; };
  for (TxEditorCommand C : {TxEditorCommand::cmdNone, TxEditorCommand::cmdUnknown})
    EXPECT_TRUE(VariantIsEmpty(E->Exec(NewEditorCMD(C))));
  EXPECT_TRUE(Calls.empty());
  EXPECT_FALSE(Began);
}

TEST_F(EditorExec, ASwallowedCommandKeepsItsDefaultErrorAndDroppedOneAnswersNull) {
  // CC runs before ED, so the command it swallows never reaches ED as cmdSave. Although ED would
  // handle that command, Save reports false with the error text the command was created with.
  CC->Swallow = true;
  ED->Handles = TxEditorCommand::cmdSave;
  String Error;
  EXPECT_FALSE(E->Save(Error));
  EXPECT_EQ(Error, EditorCMDDefaultError);
  // The editing interpreter saw only the cmdNone that replaced it.
  EXPECT_TRUE(ED->Params.empty());
  // Switched off again so that the drop by AC, the first in the order, is the only cause of what
  // follows.
  CC->Swallow = false;
  AC->Drop = true;
  EXPECT_TRUE(VariantIsNull(E->Exec(NewEditorCMD(TxEditorCommand::cmdSave))));
  EXPECT_EQ(Calls.back(), "AC.Exec");  // nothing after a dropped command
}

TEST_F(EditorExec, ARaisingInterpreterLeavesTheCountersBalanced) {
  ED->Handles = TxEditorCommand::cmdText;
  // The exception leaves from the middle of Exec, while the block is open. A depth that stayed
  // above zero would make every later block count as a nested one, and its begin and end would no
  // longer be reported.
  ED->Action = [](const Ref<IxEditorCMD>&) { throw EConvertError(u"bad"); };
  EXPECT_THROW(E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"x")})), EConvertError);
  for (BU K : {BU::BlockUpdateCanvas, BU::BlockUpdateCaret, BU::BlockUpdateTextChanged, BU::BlockUpdateUndoRedo})
    EXPECT_EQ(E->getBlockUpdateDepth(K), 0);
}

TEST_F(EditorExec, KeyMappingAsksCodeCompletionFirstAndStopsAtTheFirstAnswer) {
  // The order for keys is CC, AC, ED, while Exec asks AC before CC. For key 13 CC answers and the
  // others are not asked; key 37 is mapped by ED alone and passes through all three.
  CC->MapsKey = 13;
  CC->Maps = TxEditorCommand::cmdExecCodeCompletion;
  EXPECT_EQ(E->MapKeyDown(13, 0)->getCommand(), TxEditorCommand::cmdExecCodeCompletion);
  EXPECT_EQ(Calls, (Log{"CC.MapKeyDown"}));
  Calls.clear();
  ED->MapsKey = 37;
  ED->Maps = TxEditorCommand::cmdMoveCaretLeft;
  EXPECT_EQ(E->MapKeyDown(37, 0)->getCommand(), TxEditorCommand::cmdMoveCaretLeft);
  EXPECT_EQ(Calls, (Log{"CC.MapKeyDown", "AC.MapKeyDown", "ED.MapKeyDown"}));
}

TEST_F(EditorExec, TypedTextInsideAnOuterUndoBlockIsOneUndoStep) {
  ED->Handles = TxEditorCommand::cmdText;
  // Parameters read with getParams count from 1, so 1 is the typed text; the recorded Params used
  // in other tests count from 0.
  ED->Action = [this](const Ref<IxEditorCMD>& C) {
    E->getMarkupSelection()->setText(VariantToString(C->getParams(1)));
  };
  // The outer block holds the undo group open over both commands. Without it each Exec would close
  // its own step, and a single undo would take back only the y.
  E->BeginBlockUpdate(BlockUpdates({BU::BlockUpdateUndoRedo}), u"Typing");
  E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"x")}));
  E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"y")}));
  E->EndBlockUpdate(BlockUpdates({BU::BlockUpdateUndoRedo}));
  const Ref<IxMarkupSelection> S = E->getMarkupSelection();
  // The text was loaded with a plain line feed, but getText joins the lines with CR LF.
  EXPECT_EQ(E->getMarkupDocument()->getTextList()->getText(), u"xyabc\r\ndef");
  ASSERT_TRUE(S->CanUndo());
  S->Undo(true);
  EXPECT_EQ(E->getMarkupDocument()->getTextList()->getText(), u"abc\r\ndef");
  // Nothing is left after the one step, so the load itself is not undoable.
  EXPECT_FALSE(S->CanUndo());
}

TEST_F(EditorExec, NestedCanvasBlocksReportAndShowOnlyAtTheOutermostLevel) {
  std::vector<TxEditorBlockUpdates> Begins, Ends;
  E->OnBeginBlockUpdate = [&](TxEditor*, TxEditorBlockUpdates U) { Begins.push_back(U); };
  E->OnEndBlockUpdate = [&](TxEditor*, TxEditorBlockUpdates U) { Ends.push_back(U); };
  const TxEditorBlockUpdates Canvas = BlockUpdates({BU::BlockUpdateCanvas});
  E->BeginBlockUpdate(Canvas, u"");
  // The canvas is already at depth 1, so this call reports only the highlighter, which goes from 0
  // to 1. The matching end likewise reports the highlighter alone, since the canvas falls just
  // from 2 to 1; the last end brings it to 0 and reports it.
  E->BeginBlockUpdate(Canvas | BlockUpdates({BU::BlockUpdateXMLHighlighter}), u"");
  E->EndBlockUpdate(Canvas | BlockUpdates({BU::BlockUpdateXMLHighlighter}));
  E->EndBlockUpdate(Canvas);
  EXPECT_EQ(Begins, (std::vector<TxEditorBlockUpdates>{Canvas, BlockUpdates({BU::BlockUpdateXMLHighlighter})}));
  EXPECT_EQ(Ends, (std::vector<TxEditorBlockUpdates>{BlockUpdates({BU::BlockUpdateXMLHighlighter}), Canvas}));
}

TEST_F(EditorExec, TextChangedFiresOnceForABlockThatChangedTheText) {
  Integer Fired = 0;
  E->OnTextChanged = [&](TxEditor*) { ++Fired; };
  ED->Handles = TxEditorCommand::cmdMoveCaretLeft;
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretLeft));
  EXPECT_EQ(Fired, 1);  // the load since the editor was made
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretLeft));
  EXPECT_EQ(Fired, 1);  // nothing changed
  // The text ends up as it was, yet the event fires: it goes by whether edits happened in the
  // block, not by comparing the text before and after.
  ED->Action = [this](const Ref<IxEditorCMD>&) {
    E->getMarkupSelection()->setText(u"q");
    E->getMarkupSelection()->Undo(true);  // undone inside the same block
  };
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretLeft));
  EXPECT_EQ(Fired, 2);
  EXPECT_EQ(E->getMarkupDocument()->getTextList()->getText(), u"abc\r\ndef");
}

TEST_F(EditorExec, QueryTable) {
  bool Pastable = true;
  // The hook answers in place of the real clipboard, so the paste rows do not depend on what the
  // machine holds at the moment.
  E->ClipboardCanPasteText = [&] { return Pastable; };
  struct TyCase {
    TxEditorQuery Q;
    bool Selected, ReadOnly, Expected;
  };
  const TyCase Cases[] = {
      {TxEditorQuery::cmdCanCopyToClipboard, false, false, false},
      {TxEditorQuery::cmdCanCopyToClipboard, true, true, true},
      {TxEditorQuery::cmdCanCutToClipboard, true, false, true},
      {TxEditorQuery::cmdCanCutToClipboard, true, true, false},
      {TxEditorQuery::cmdCanPasteFromClipboard, false, false, true},
      {TxEditorQuery::cmdCanPasteFromClipboard, false, true, false},
      {TxEditorQuery::cmdCanCopyPathToClipboard, false, false, false},  // untitled: no path
      {TxEditorQuery::cmdCanCopyURLToClipboard, false, true, true},
      {TxEditorQuery::cmdCanSelectAll, false, true, true},
      {TxEditorQuery::cmdCanUndo, false, false, false},
      {TxEditorQuery::cmdCanRedo, false, false, false},
  };
  for (const TyCase& C : Cases) {
    E->setIsReadOnly(C.ReadOnly);
    const Ref<IxMarkupDocument> D = E->getMarkupDocument();
    // Characters 1 to 3 select "ab"; otherwise both ends meet at the begin and the selection is
    // empty.
    E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint(C.Selected ? 3 : 1, 1), D->CreateMarkupPoint(1, 1));
    EXPECT_EQ(std::get<bool>(E->Query(C.Q)), C.Expected) << static_cast<int>(C.Q) << " " << C.ReadOnly;
  }
  // After an edit undo is offered, but not on a read-only editor.
  E->setIsReadOnly(false);
  E->getMarkupSelection()->setText(u"z");
  EXPECT_TRUE(std::get<bool>(E->Query(TxEditorQuery::cmdCanUndo)));
  E->setIsReadOnly(true);
  EXPECT_FALSE(std::get<bool>(E->Query(TxEditorQuery::cmdCanUndo)));
  // The value 8 belongs to no query, and Query raises for it instead of answering false.
  EXPECT_THROW(E->Query(static_cast<TxEditorQuery>(8)), EAssertionFailed);
}

TEST_F(EditorExec, LoadAndSaveWrappersPackTheirParametersInOrder) {
  const Ref<IyURL> U = New<CyURL>(u"file:///tmp/a.xml");
  ED->Handles = TxEditorCommand::cmdLoadText;
  // Params holds what the last handled command carried, in packing order: the URL, the flag, the
  // text. The URL is compared as an object, so the same instance must arrive and not an equal one.
  EXPECT_TRUE(E->LoadText(U, true, u"<a/>"));
  EXPECT_TRUE(VariantToObject(ED->Params[0]) == U);
  EXPECT_TRUE(VariantToBoolean(ED->Params[1]));
  EXPECT_EQ(VariantToString(ED->Params[2]), u"<a/>");
  // The one-argument form and Clear load through the placeholder URL.
  EXPECT_TRUE(E->Clear());
  EXPECT_TRUE(VariantToObject(ED->Params[0]) == PlaceholderFileURL());
  EXPECT_FALSE(VariantToBoolean(ED->Params[1]));
  EXPECT_EQ(VariantToString(ED->Params[2]), u"");

  ED->Handles = TxEditorCommand::cmdLoadURL;
  // On a failure the interpreter's message must come back through Error unchanged.
  ED->Result = false;
  ED->Error = u"file:///tmp/a.xml\r\n\r\nCannot open the file.";
  String Error;
  EXPECT_FALSE(E->LoadURL(U, Error, nullptr));
  EXPECT_EQ(Error, ED->Error);
  // A success hands back whatever text the command holds: callers look at
  // the result first.
  ED->Result = true;
  ED->Error.clear();
  // Error still holds the message of the failed load and is overwritten even though this load
  // succeeds.
  EXPECT_TRUE(E->LoadURL(U, Error, nullptr));
  EXPECT_EQ(Error, EditorCMDDefaultError);

  ED->Handles = TxEditorCommand::cmdSaveAs;
  EXPECT_TRUE(E->SaveAs(U, true, nullptr, u"\n", Error));
  EXPECT_TRUE(VariantToBoolean(ED->Params[1]));
  EXPECT_EQ(VariantToString(ED->Params[3]), u"\n");

  ED->Handles = TxEditorCommand::cmdLoadTemplate;
  // The packing order is not the order of the call: the third argument is a flag, but index 2
  // holds a URL. The formatting options travel as their bits in an integer, here 5 at index 5.
  EXPECT_TRUE(E->LoadTemplate(U, nullptr, true, false, TyXMLFormattingOptions::FromBits(5), TyXMLLayoutOptions(), U,
                              true, Error));
  EXPECT_TRUE(Query<IyParameters>(VariantToObject(ED->Params[1])));  // a new, empty set
  EXPECT_TRUE(VariantToObject(ED->Params[2]) == U);
  EXPECT_EQ(VariantToInt64(ED->Params[5]), 5);
  EXPECT_TRUE(VariantToBoolean(ED->Params[7]));

  // A loader that reports through the result alone: the Boolean only.
  ED->Handles = TxEditorCommand::cmdLoadBinary;
  ED->Result = false;
  EXPECT_FALSE(E->LoadBinary(U, u"\x01"));
}

}  // namespace
