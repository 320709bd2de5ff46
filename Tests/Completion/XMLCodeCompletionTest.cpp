// The XML code completion's dispatcher over recording variants made by the
// variant table, in real editors; the editors' default completion factory.
#include <gtest/gtest.h>

#include <map>

#include "Completion/CompletionFactory_y.h"
#include "CompletionSupport.h"
#include "Editor/CompletionInterpreters_xT.h"

namespace {

using Cmd = TxEditorCommand;

// Registers a recording variant for each kind; Shows[kind] is what its Show
// answers. Made variants are kept by kind (the last one made).
class XMLCodeCompletionDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::pair<TxCC, const char*> Kinds[] = {{TxCC::ccAttributeName, "AN"},
                                                  {TxCC::ccAttributeValue, "AV"},
                                                  {TxCC::ccElementName, "EN"},
                                                  {TxCC::ccEntity, "EY"},
                                                  {TxCC::ccText, "TX"}};
    for (const auto& Kind : Kinds) {
      // Plain copies: structured bindings cannot be captured by every compiler.
      const TxCC CC = Kind.first;
      const char* Name = Kind.second;
      Shows[CC] = false;
      SetXMLCodeCompletionVariant(CC, [this, CC, Name](TxEditor&) -> Ref<IxXMLCodeCompletion> {
        Ref<TyRecordingVariant> V = New<TyRecordingVariant>(Name, Log);
        V->ShowResult = Shows[CC];
        V->ShowError = Errors[CC];
        if (Configure) Configure(CC, V);
        Made[CC] = V;
        return V;
      });
    }
  }
  void TearDown() override { ClearXMLCodeCompletionVariants(); }

  std::vector<std::string> Log;
  std::map<TxCC, bool> Shows;
  std::map<TxCC, String> Errors;
  std::map<TxCC, Ref<TyRecordingVariant>> Made;
  std::function<void(TxCC, const Ref<TyRecordingVariant>&)> Configure;
};

TEST_F(XMLCodeCompletionDispatch, AnyTriesTheKindsInOrderAndTheFirstThatShowsStays) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a b='1'>t</a>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  EXPECT_EQ(D->getOptions(), 0);
  EXPECT_FALSE(D->getIsVisible());
  struct Row {
    TxCC Answering;  // ccAny: none answers
    std::vector<std::string> Shows;
  };
  const Row Rows[] = {
      {TxCC::ccAttributeName, {"AN.Show:0:1"}},
      {TxCC::ccElementName, {"AN.Show:0:1", "AV.Show:0:1", "EN.Show:0:1"}},
      {TxCC::ccText, {"AN.Show:0:1", "AV.Show:0:1", "EN.Show:0:1", "EY.Show:0:1", "TX.Show:0:1"}},
      {TxCC::ccAny, {"AN.Show:0:1", "AV.Show:0:1", "EN.Show:0:1", "EY.Show:0:1", "TX.Show:0:1"}},
  };
  for (const Row& R : Rows) {
    for (auto& [K, V] : Shows) V = K == R.Answering;
    // The text variant, tried last, leaves an error when it declines.
    Errors[TxCC::ccText] = R.Answering == TxCC::ccText ? u"" : u"text failed";
    Log.clear();
    String Error = u"stale";
    const bool Shown = D->Show(TxCC::ccAny, 0x41, true, Error);
    EXPECT_EQ(Shown, R.Answering != TxCC::ccAny);
    EXPECT_EQ(Log, R.Shows) << int(R.Answering);
    EXPECT_EQ(D->getOptions(), 0x41);
    EXPECT_EQ(D->getIsVisible(), Shown);
    if (Shown) {
      EXPECT_EQ(D->getCurrent(), Ref<IxXMLCodeCompletion>(Made[R.Answering]));
      EXPECT_EQ(Error, u"");
    } else {
      // The last variant's error text is handed back; nothing is current.
      EXPECT_EQ(Error, u"text failed");
      EXPECT_TRUE(Query<TxXMLCodeCompletionNIL>(D->getCurrent()));
    }
  }
}

TEST_F(XMLCodeCompletionDispatch, SingleKindsForwardingHideAndUpdate) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  Shows[TxCC::ccEntity] = true;
  String Error;
  EXPECT_TRUE(D->Show(TxCC::ccEntity, 3, false, Error));
  EXPECT_EQ(Log, (std::vector<std::string>{"EY.Show:4:0"})) << "only the named kind is asked";
  D->SelectHome();
  D->SelectEnd();
  D->SelectPrev();
  D->SelectNext();
  D->SelectPageUp();
  D->SelectPageDown();
  D->SkipPrefix();
  EXPECT_TRUE(D->Update(false, false, Error));
  EXPECT_EQ(Log, (std::vector<std::string>{"EY.Show:4:0", "EY.Home", "EY.End", "EY.Prev", "EY.Next", "EY.PageUp",
                                           "EY.PageDown", "EY.SkipPrefix", "EY.Update"}));
  // An update with nothing left hides the popup and ends the completion.
  Log.clear();
  Made[TxCC::ccEntity]->UpdateResult = false;
  EXPECT_FALSE(D->Update(false, false, Error));
  EXPECT_EQ(Log, (std::vector<std::string>{"EY.Update", "EY.Hide"}));
  EXPECT_TRUE(Query<TxXMLCodeCompletionNIL>(D->getCurrent()));

  // Escape: hidden, nothing current; the next update touches nothing.
  EXPECT_TRUE(D->Show(TxCC::ccEntity, 3, false, Error));
  Log.clear();
  D->Hide();
  EXPECT_FALSE(D->Update(false, false, Error));
  EXPECT_EQ(Log, (std::vector<std::string>{"EY.Hide"}));
  EXPECT_FALSE(D->getIsVisible());

  // A kind without a registered variant shows nothing, silently.
  SetXMLCodeCompletionVariant(TxCC::ccText, nullptr);
  Error = u"stale";
  EXPECT_FALSE(D->Show(TxCC::ccText, 0, false, Error));
  EXPECT_EQ(Error, u"");
}

TEST_F(XMLCodeCompletionDispatch, CascadeShowsTheSuccessorOrHidesIt) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  for (const bool SuccessorShows : {true, false}) {
    Ref<TyRecordingVariant> Next = New<TyRecordingVariant>("AV", Log);
    Next->ShowResult = SuccessorShows;
    Configure = [&Next](TxCC CC, const Ref<TyRecordingVariant>& V) {
      if (CC == TxCC::ccAttributeName) V->Successor = [&Next] { return Ref<IxXMLCodeCompletion>(Next); };
    };
    Shows[TxCC::ccAttributeName] = true;
    String Error;
    ASSERT_TRUE(D->Show(TxCC::ccAttributeName, 5, false, Error));
    Log.clear();
    const Ref<IxXMLCodeCompletion> R = D->Cascade();
    EXPECT_EQ(R, Ref<IxXMLCodeCompletion>(Next));
    EXPECT_EQ(D->getCurrent(), Ref<IxXMLCodeCompletion>(Next)) << "the successor stays current either way";
    std::vector<std::string> Want{"AN.Hide", "AN.Cascade", "AV.Show:0:0"};
    if (!SuccessorShows) Want.push_back("AV.Hide");
    EXPECT_EQ(Log, Want);
    EXPECT_EQ(Next->Options, 5) << "the successor gets the options of the last Show";
  }
  // No successor: nothing is current.
  Configure = nullptr;
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccAttributeName, 0, false, Error));
  D->Cascade();
  EXPECT_TRUE(Query<TxXMLCodeCompletionNIL>(D->getCurrent()));
}

TEST_F(XMLCodeCompletionDispatch, ExecIsOneUndoStepAndClosesItsBlockOnFailure) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a><</a>");
  E->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo));
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  MoveCompletionCaret(E, 5, 1);
  Shows[TxCC::ccElementName] = true;
  bool Fail = false;
  Configure = [&](TxCC CC, const Ref<TyRecordingVariant>& V) {
    if (CC != TxCC::ccElementName) return;
    // Two edits, as an insertion of a name and its end tag makes them.
    V->ExecAction = [&] {
      EXPECT_GT(E->getBlockUpdateDepth(TxEditorBlockUpdate::BlockUpdateUndoRedo), 0);
      E->ReplaceSelection(u"b>", false);
      E->ReplaceSelection(u"</b>", false);
      if (Fail) throw CyException(u"insertion failed");
    };
  };
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccElementName, 0, false, Error));
  D->Exec(u'>');
  EXPECT_EQ(CompletionLineText(E, 1), u"<a><b></b></a>");
  EXPECT_EQ(Log.back(), "EN.Cascade");
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  EXPECT_EQ(CompletionLineText(E, 1), u"<a><</a>") << "one undo step takes the whole insertion back";

  Fail = true;
  MoveCompletionCaret(E, 5, 1);
  ASSERT_TRUE(D->Show(TxCC::ccElementName, 0, false, Error));
  EXPECT_THROW(D->Exec(0), CyException);
  for (TxEditorBlockUpdate K : {TxEditorBlockUpdate::BlockUpdateCanvas, TxEditorBlockUpdate::BlockUpdateCaret,
                                TxEditorBlockUpdate::BlockUpdateText, TxEditorBlockUpdate::BlockUpdateUndoRedo})
    EXPECT_EQ(E->getBlockUpdateDepth(K), 0) << "the block closes when the insertion raises";
}

TEST_F(XMLCodeCompletionDispatch, FollowUpOfATypedCharacter) {
  // Typed text is the document's line; the caret stands after column Col.
  struct Row {
    const char16_t* Text;
    Integer Col;
    Char Ch;
    bool Visible;
    Cmd Want;
    Int64 Param;
  };
  const Row Rows[] = {
      {u"<a ", 4, u' ', false, Cmd::cmdShowCodeCompletion, Int64(TxCC::ccAttributeName)},
      {u"<a>\n", 1, u'\r', false, Cmd::cmdShowCodeCompletion, Int64(TxCC::ccAttributeName)},
      {u"<a>&", 5, u'&', false, Cmd::cmdShowCodeCompletion, Int64(TxCC::ccEntity)},
      {u"<a><", 5, u'<', true, Cmd::cmdShowCodeCompletion, Int64(TxCC::ccElementName)},
      {u"<a><b", 6, u'b', true, Cmd::cmdUpdateCodeCompletion, 0},
      // The first letter of a name inside a start tag opens the alternatives.
      {u"<a x", 5, u'x', false, Cmd::cmdShowCodeCompletionAlternatives, 0},
      {u"<a b='1' x", 11, u'x', false, Cmd::cmdShowCodeCompletionAlternatives, 0},
      // After another letter, in text, or at the line's start: nothing.
      {u"<a xy", 6, u'y', false, Cmd::cmdNone, 0},
      {u"<a> x", 6, u'x', false, Cmd::cmdNone, 0},
      {u"x", 2, u'x', false, Cmd::cmdNone, 0},
  };
  for (const Row& R : Rows) {
    Ref<TxEditor> E = MakeCompletionEditor(R.Text);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    if (R.Visible) {
      Shows[TxCC::ccElementName] = true;
      String Error;
      ASSERT_TRUE(D->Show(TxCC::ccElementName, 0, false, Error));
    }
    MoveCompletionCaret(E, R.Col, R.Ch == u'\r' ? 2 : 1);
    const Ref<IxEditorCMD> C = D->getMapKeyExecAfter(R.Ch);
    const std::string Where = std::string("row ") + std::to_string(&R - Rows);
    if (R.Want == Cmd::cmdNone) {
      EXPECT_FALSE(C) << Where;
      continue;
    }
    ASSERT_TRUE(C) << Where;
    EXPECT_EQ(C->getCommand(), R.Want) << Where;
    if (R.Want == Cmd::cmdShowCodeCompletion) {
      EXPECT_EQ(VariantToInt64(C->getParams(1)), R.Param) << Where;
    }
  }
}

TEST(CompletionFactory, XMLAndDTDEditorsGetTheCodeCompletionInterpreter) {
  // The start-up registered the factory as the editors' default.
  ASSERT_TRUE(TxEditor::GetDefaultInterpreterFactory());
  std::vector<std::string> Log;
  SetXMLCodeCompletionVariant(TxCC::ccElementName, [&Log](TxEditor&) -> Ref<IxXMLCodeCompletion> {
    Ref<TyRecordingVariant> V = New<TyRecordingVariant>("EN", Log);
    return V;
  });
  Ref<TxEditor> E = MakeCompletionEditor(u"<a>\n</a>");
  ASSERT_EQ(E->getFiletypeID(), idXML);
  EXPECT_TRUE(Query<TxEditorCMDInterpreterCC>(E->getEditorCMDInterpreterCC()));
  MoveCompletionCaret(E, 4, 1);
  E->KeyPressEvent(u'<', 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"EN.Show:3:0"})) << "a typed \"<\" asks for element names";
  EXPECT_TRUE(E->getEditorCMDInterpreterCC()->MapKeyDown(VK_ESCAPE, 0)->getCommand() == Cmd::cmdHideCodeCompletion);

  // Completion switched off: the do-nothing interpreter.
  Ref<TxEditor> Off = New<TxEditor>();
  Off->setXMLCompletionOptions(0);
  Off->LoadText(PlaceholderFileURL(), false, u"<a/>");
  EXPECT_FALSE(Query<TxEditorCMDInterpreterCC>(Off->getEditorCMDInterpreterCC()));

  // An editor's own factory wins over the default.
  Ref<TxEditor> Own = New<TxEditor>();
  Own->setXMLCompletionOptions(1);
  bool Asked = false;
  Own->InterpreterFactory = [&Asked](TxEditor&, TxCompletionKind, bool, StringView) -> Ref<IxEditorCMDInterpreter> {
    Asked = true;
    return nullptr;
  };
  Own->LoadText(PlaceholderFileURL(), false, u"<a/>");
  EXPECT_TRUE(Asked);
  EXPECT_FALSE(Query<TxEditorCMDInterpreterCC>(Own->getEditorCMDInterpreterCC()));
  ClearXMLCodeCompletionVariants();
}

}  // namespace
