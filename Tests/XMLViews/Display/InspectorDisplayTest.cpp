// The element inspector and the element navigator beside a real editor on
// an X server with a window manager, joined as a synchronisation control
// joins them: the caret's element fills the grid and the path. A click in
// a value cell opens its editor at once, typed text with Enter changes the
// start tag in the editor; a click on a step of the path and End and Home
// report the steps' heads, which move the caret. Screenshots are kept
// (InspectorDisplay-*.ppm in the working folder) for people to look at.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLViews/XMLElementInspector_y.h"
#include "XMLViews/XMLElementNavigator_y.h"

namespace {

class InspectorDisplay : public TyWindowManagerSuite<InspectorDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(60, 60, 560, 420);
    Navigator = new TyXMLElementNavigator(Form.get());
    Navigator->SetParent(Form.get());
    Navigator->SetBounds(0, 0, 560, 20);
    Editor = new TxEditor(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetBounds(0, 24, 560, 170);
    Inspector = new TyXMLElementInspector(Form.get());
    Inspector->Construct();
    Inspector->SetParent(Form.get());
    Inspector->SetBounds(0, 200, 560, 220);
    Editor->getMarkupDocument()->LoadText__PARALLEL__(
        PlaceholderFileURL(), false,
        u"<catalog>\n  <book id=\"b1\" title=\"Emma\" year='1815'>\n    <author>Austen</author>\n  </book>\n"
        u"</catalog>\n");
    // The synchronisation: every caret move refreshes both views.
    Editor->OnMoveTo = [this](TxEditor*, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&,
                              const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&) { Synchronise(); };
    Inspector->OnAttributeChanged = [this](TyXMLElementInspector*, const String& Name, const String& Value) {
      Changes.push_back(CharToUTF8Lenient(Name) + "=" + CharToUTF8Lenient(Value));
    };
    Navigator->OnSelectElement = [this](TyXMLElementNavigator*, Integer Line, Integer Linepos) {
      Heads.emplace_back(Line, Linepos);
      Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo,
                                {Int64(Linepos), Int64(Line), Int64(Linepos), Int64(Line)}));
    };
    ASSERT_TRUE(ShowAndActivate(*Form));
    Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(4), Int64(2), Int64(4), Int64(2)}));
    Synchronise();
  }
  void TearDown() override { Form.reset(); }
  void Synchronise() {
    const Ref<IyXMLElementWithAttributes> M = New<CyXMLElementWithAttributes>(Editor);
    if (M->getPosition() == -1 || M->getPosition() != Inspector->getPosition()) Inspector->Open(M);
    Ref<IxXMLNode> Current;
    New<CyXMLUAEditorFront>(New<TxXMLParser>(), Editor->getTextItems(), Editor->getCharOffset(), Editor->getLine())
        ->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, Root, Current);
    Navigator->Open(Current);
  }
  std::string Line(Integer L) {
    return CharToUTF8Lenient(String(Editor->getTextItems()->getItems(L)->TextUTF16.getAsView()));
  }
  static std::vector<std::string> MoveTo(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }
  std::unique_ptr<TyForm> Form;
  TyXMLElementNavigator* Navigator = nullptr;
  TxEditor* Editor = nullptr;
  TyXMLElementInspector* Inspector = nullptr;
  Ref<IxXMLNode> Root;
  std::vector<std::string> Changes;
  std::vector<std::pair<Integer, Integer>> Heads;
};

TEST_F(InspectorDisplay, AValueTypedIntoAClickedCellChangesTheStartTag) {
  TVirtualStringTreeEx* T = Inspector->getTreeView();
  ASSERT_EQ(T->RootNodeCount(), 3u) << "id, title, year";
  EXPECT_EQ(Navigator->getElementCount(), 2);
  LoopFor([] { return false; }, 1);
  SaveScreen("InspectorDisplay-before.ppm");
  const TRect Title = T->GetDisplayRect(T->ChildAt(nullptr, 1), 1, false);
  TyInputScript Keys({MoveTo(T, TPoint{Title.Left + 30, (Title.Top + Title.Bottom) / 2}),
                      {"click", "1"},
                      {"sleep", "300"},
                      {"key", "ctrl+a"},
                      {"type", "Persuasion & more"},
                      {"sleep", "200"}});
  ASSERT_TRUE(LoopFor([&] { return Keys.Done(); }));
  LoopFor([] { return false; }, 1);
  SaveScreen("InspectorDisplay-editing.ppm");
  TyInputScript Enter({{"key", "Return"}, {"sleep", "100"}});
  const bool Changed = LoopFor([&] { return Enter.Done() && !Changes.empty(); });
  if (!Changed) SaveScreen("InspectorDisplay-failed.ppm");
  ASSERT_TRUE(Changed) << "no value was committed";
  EXPECT_EQ(Keys.Failures() + Enter.Failures(), 0);
  EXPECT_EQ(Changes.front(), "title=Persuasion & more");
  EXPECT_EQ(Line(2), "  <book id=\"b1\" title=\"Persuasion &amp; more\" year='1815'>");
  LoopFor([] { return false; }, 1);
  SaveScreen("InspectorDisplay-after.ppm");
}

TEST_F(InspectorDisplay, TheNavigatorReportsStepsByClickEndAndHome) {
  ASSERT_EQ(Navigator->getElementCount(), 2);
  const TRect Catalog = Navigator->getElementRectsNoSlash()[0];
  TyInputScript Click(
      {MoveTo(Navigator, TPoint{Catalog.Left + 3, (Catalog.Top + Catalog.Bottom) / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Click.Done() && !Heads.empty(); })) << "the click on /catalog reported nothing";
  EXPECT_EQ(Heads.back(), (std::pair<Integer, Integer>{1, 1}));
  // The caret moved to the catalog's head: the bar now shows /catalog
  // alone; the book's head is reached again through the editor.
  EXPECT_EQ(Editor->getLine(), 1);
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(6), Int64(3), Int64(6), Int64(3)}));
  ASSERT_EQ(Navigator->getElementCount(), 3) << "/catalog/book/author";
  Navigator->SetFocus();
  Heads.clear();
  TyInputScript Keys({{"key", "Home"}, {"sleep", "100"}, {"key", "End"}});
  ASSERT_TRUE(LoopFor([&] { return Keys.Done() && Heads.size() >= 1; }));
  LoopFor([] { return false; }, 1);
  EXPECT_EQ(Heads.front(), (std::pair<Integer, Integer>{1, 1})) << "Home: the outermost step";
  SaveScreen("InspectorDisplay-navigator.ppm");
}

}  // namespace
