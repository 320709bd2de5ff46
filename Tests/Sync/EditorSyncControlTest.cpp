// The editor's sync control over a headless editor: positions at the caret
// and their caches within a pass, the element selections, the prefix
// mappings for XPath, the XML input or its error text, and the ownership of
// the editor's event slots.
#include <gtest/gtest.h>

#include "../Completion/CompletionSupport.h"
#include "Sync/SyncControl_y.h"
#include "System/Exceptions_y.h"

namespace {

Ref<IyURL> EditorControlURL(const char16_t* Name) { return New<CyURL>(String(u"file:///tmp/") + Name); }

Ref<IySyncControl> EditorControl(const Ref<TxEditor>& Editor) { return New<CyEditorSyncControl>(Editor.get()); }

std::string EditorSelection(const Ref<TxEditor>& E) {
  return std::to_string(E->getLine()) + ":" + std::to_string(E->getCharOffset()) + "-" + std::to_string(E->getLine2()) +
         ":" + std::to_string(E->getCharOffset2());
}

TEST(EditorSyncControl, PositionsAreComputedOncePerPass) {
  Ref<TxEditor> Editor = MakeCompletionEditorWithSelection(u"<a>\n  <b>[x]</b>\n  <c/>\n</a>");
  Ref<IySyncControl> Control = EditorControl(Editor);
  Control->SynchronizingStarted(Control->getSyncID());
  const Ref<IyJSONAddress> JSONAddress = Control->getJSONAddress();
  // The whole selection: head at the caret, tail at the sidekick.
  EXPECT_EQ(JSONAddress->getToStr(), u"2:7:2:6");
  const Ref<IyXMLAddress> Address = Control->getXMLAddressWithoutText();
  ASSERT_TRUE(Address);
  EXPECT_EQ(Address->getToStr(), u"1, 1 (no text)");

  MoveCompletionCaret(Editor, 4, 3);
  EXPECT_EQ(Control->getJSONAddress(), JSONAddress);
  EXPECT_EQ(Control->getXMLAddressWithoutText(), Address);
  Control->SynchronizingStarted(Control->getSyncID());
  EXPECT_EQ(Control->getJSONAddress()->getToStr(), u"3:4:3:4");
  EXPECT_EQ(Control->getXMLAddressWithoutText()->getToStr(), u"1, 2 (no text)");
}

TEST(EditorSyncControl, TheNodeAtTheCaretOfAnXMLDocumentOnly) {
  Ref<TxEditor> XML = MakeCompletionEditorAtCaret(u"<a><b>^x</b></a>");
  Ref<IySyncControl> Control = EditorControl(XML);
  Ref<IxXMLNode> Root;
  const Ref<IxXMLNode> Node = Control->getXMLNode(Root);
  ASSERT_TRUE(Node);
  ASSERT_TRUE(Root);
  EXPECT_EQ(Root->getName(), u"a");
  EXPECT_EQ(Control->getXPath(u""), u"/a/b");
  // No syntax file exists for this document, and none is built.
  EXPECT_FALSE(Control->getXMLSyntaxOfRootElement());
  EXPECT_FALSE(Control->getXMLSyntaxElement());

  Ref<TxEditor> JSON = MakeCompletionEditorWithSelection(u"{\"a\": [^1]}", EditorControlURL(u"d.json"));
  Control = EditorControl(JSON);
  ASSERT_EQ(Control->getFiletype()->getID(), idJSON);
  Root = Node;
  EXPECT_FALSE(Control->getXMLNode(Root));
  EXPECT_FALSE(Root);
  EXPECT_FALSE(Control->getXMLSyntaxOfRootElement());
  EXPECT_FALSE(Control->getXMLSyntaxElement());
  const std::string Before = EditorSelection(JSON);
  Control->SelectCurrentElement();
  EXPECT_EQ(EditorSelection(JSON), Before);
}

TEST(EditorSyncControl, SelectCurrentElementSelectsTheElementAroundTheCaret) {
  struct Case {
    const char16_t* Text;
    const char* Expected;
  };
  const Case Cases[] = {
      {u"<a>\n  <^b>xy</b>\n</a>", "2:3-2:12"},
      // Text counts as a node of its own.
      {u"<a>\n  <b>x^y</b>\n</a>", "2:6-2:8"},
      // Already selected from head to tail: stays.
      {u"<a>\n  ]<b>xy</b>[\n</a>", "2:3-2:12"},
      // Outside any element: nothing changes.
      {u"<a/>\n^\n", "2:1-2:1"},
  };
  for (const Case& C : Cases) {
    Ref<TxEditor> Editor = MakeCompletionEditorWithSelection(C.Text);
    EditorControl(Editor)->SelectCurrentElement();
    EXPECT_EQ(EditorSelection(Editor), C.Expected) << CharToUTF8Lenient(C.Text);
  }
}

TEST(EditorSyncControl, SelectionsFromAView) {
  Ref<TxEditor> Editor = MakeCompletionEditorAtCaret(u"<a>\n  <b>x</b>\n  <c>^y</c>\n</a>");
  Ref<IySyncControl> Control = EditorControl(Editor);
  // An address that denotes nothing collapses the selection onto the caret.
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(6), Int64(3), Int64(3), Int64(2)}));
  const Ref<IyFastIntegerList> Missing = New<CyFastIntegerList>();
  for (Integer I : {1, 7}) Missing->InsertAtEnd(I);
  Control->SelectByXMLAddressWithText(New<CyXMLAddress>(Missing, false, false, false));
  EXPECT_EQ(EditorSelection(Editor), "3:6-3:6");
  // A moody location of nothing leaves an empty selection at the caret.
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(6), Int64(3), Int64(3), Int64(2)}));
  Control->SelectByXMLMoodyLocationNoText(nullptr);
  EXPECT_EQ(EditorSelection(Editor), "3:6-3:6");
  // The navigator's element: from its head to its tail.
  Control->SelectByXMLElement({2, 3});
  EXPECT_EQ(EditorSelection(Editor), "2:3-2:11");
  Control->SelectByJSONAddress(New<CyJSONAddress>(3, 3, 3, 11));
  EXPECT_EQ(EditorSelection(Editor), "3:3-3:11");
}

TEST(EditorSyncControl, PrefixMappingsForXPath) {
  Ref<TxEditor> Editor = MakeCompletionEditorAtCaret(u"<a xmlns='urn:d' xmlns:p='urn:p'>^</a>");
  Ref<IySyncControl> Control = EditorControl(Editor);
  auto Bound = [&](bool IsXPath10) {
    const Ref<IyXMLPrefixMappings> M = Control->getPrefixMappingsWithPrefixDefaultNamespace(u"d", IsXPath10);
    std::string R;
    for (Integer I = 0; I < M->getCount(); ++I)
      R += "[" + CharToUTF8Lenient(M->getPrefixes(I)) + "=" + CharToUTF8Lenient(M->getNamespaceURIs(I)) + "]";
    return R;
  };
  const std::string XPath10 = Bound(true), XPath20 = Bound(false);
  EXPECT_NE(XPath10.find("[d=urn:d]"), std::string::npos) << XPath10;
  EXPECT_NE(XPath10.find("[p=urn:p]"), std::string::npos) << XPath10;
  EXPECT_EQ(XPath10.find("[=urn:d]"), std::string::npos) << XPath10;
  EXPECT_NE(XPath20.find("[d=urn:d]"), std::string::npos) << XPath20;
  EXPECT_NE(XPath20.find("[p=urn:p]"), std::string::npos) << XPath20;
  EXPECT_NE(XPath20.find("[=urn:d]"), std::string::npos) << XPath20;
  // The document's own mappings are not changed.
  EXPECT_EQ(Control->getPrefixMappings()->getNamespaceURIByPrefix(u"d"), u"");
}

// An editor whose snapshot fails with a given message.
class TyFailingSnapshotEditor : public TxEditor {
 public:
  String Message;
  Ref<IyXMLInputData> CreateXMLInputDataForWorker() override {
    if (Message.empty()) return TxEditor::CreateXMLInputDataForWorker();
    throw Exception(Message);
  }
};

TEST(EditorSyncControl, XMLInputOrTheFirstLineOfTheError) {
  Ref<TyFailingSnapshotEditor> Editor = New<TyFailingSnapshotEditor>();
  Editor->LoadText(u"<a/>");
  Ref<IySyncControl> Control = New<CyEditorSyncControl>(Editor.get());
  const Ref<IyXMLInputDataOrError> Data = Control->getXMLInputDataOrError();
  EXPECT_TRUE(Data->getXMLInputData());
  EXPECT_EQ(Data->getError(), u"");

  const std::pair<const char16_t*, const char16_t*> Cases[] = {
      {u"Cannot read.\r\nDetails", u"Cannot read."},
      {u"Cannot read.\nDetails", u"Cannot read."},
      // A message without a line break keeps its text.
      {u"Cannot read.", u"Cannot read."},
  };
  for (const auto& [Message, Expected] : Cases) {
    Editor->Message = Message;
    const Ref<IyXMLInputDataOrError> Error = Control->getXMLInputDataOrError();
    EXPECT_FALSE(Error->getXMLInputData());
    EXPECT_EQ(Error->getError(), Expected);
  }
}

TEST(EditorSyncControl, EventsReachTheHandlersWhileTheyAreSet) {
  Ref<TxEditor> Editor = MakeCompletionEditorAtCaret(u"<a>^</a>");
  Ref<IySyncControl> Control = EditorControl(Editor);
  std::vector<std::string> Events;
  auto Record = [&](const char* Name) {
    return [&Events, Name, &Control](IySyncControl* Sender) {
      EXPECT_EQ(Sender, Control.get());
      Events.push_back(Name);
    };
  };
  Control->setOnSelectionChanged(Record("selection"));
  Control->setOnTextChanged(Record("text"));
  Control->setOnFiletypeChanged(Record("filetype"));
  // Set, nil, set again; a second handler replaces the first.
  Control->setOnSelectionChanged(nullptr);
  Control->setOnSelectionChanged(Record("selection"));
  Control->setOnSelectionChanged(Record("selection"));

  MoveCompletionCaret(Editor, 2, 1);
  Editor->setSelectedText(u"b");
  Editor->CheckFiletypeAfterLoad();
  ASSERT_GE(Events.size(), 3u);
  EXPECT_EQ(Events.front(), "selection");
  EXPECT_NE(std::find(Events.begin(), Events.end(), "text"), Events.end());
  EXPECT_EQ(Events.back(), "filetype");

  // Losing the focus fires nothing (the headless editor never has it).
  Events.clear();
  Editor->OnFocusChanged(Editor.get());
  EXPECT_TRUE(Events.empty());

  // Cleared handlers hear nothing.
  Control->setOnSelectionChanged(nullptr);
  Control->setOnTextChanged(nullptr);
  Control->setOnFiletypeChanged(nullptr);
  MoveCompletionCaret(Editor, 1, 1);
  Editor->setSelectedText(u"c");
  EXPECT_TRUE(Events.empty());
}

TEST(EditorSyncControl, OneControlDrivesAnEditorsEvents) {
  Ref<TxEditor> Editor = MakeCompletionEditorAtCaret(u"<a>^</a>");
  Ref<IySyncControl> First = EditorControl(Editor);
  First->setOnSelectionChanged([](IySyncControl*) {});
  Ref<IySyncControl> Second = EditorControl(Editor);
  EXPECT_THROW(Second->setOnSelectionChanged([](IySyncControl*) {}), EAssertionFailed);
  // A freed control gives its slots back.
  First = nullptr;
  EXPECT_FALSE(Editor->OnMoveTo);
  EXPECT_FALSE(Editor->OnFocusChanged);
  MoveCompletionCaret(Editor, 2, 1);
  Second->setOnSelectionChanged([](IySyncControl*) {});
  EXPECT_TRUE(Editor->OnMoveTo);
}

}  // namespace
