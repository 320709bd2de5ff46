// The view stacks of the tool windows on a real X server with a window
// manager, in one form beside an editor, its element navigator and a status
// bar: the outline, attributes, entities and model stacks each hold one page
// per document, registered and selected as the synchronisation manager does
// when a document is shown, and fed as the sync controls feed them (a caret
// move refreshes the pages whose stamp differs). Keys open and close the
// outline; a value typed into a clicked attribute cell with Enter changes
// the start tag in the editor; showing a second document brings its pages
// forward and showing the first again finds its outline as it was left.
// Screenshots are kept (ViewStacksDisplay-*.ppm in the working folder).
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "XML/MSXML6_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLViews/InspectorSupport.h"
#include "XMLViews/StatusBar_y.h"
#include "XMLViews/ViewPages_y.h"
#include "XMLViews/XMLElementInspector_y.h"
#include "XMLViews/XMLElementNavigator_y.h"
#include "XMLViews/XMLEntitiesInspector_y.h"
#include "XMLViews/XMLModelInspector_y.h"
#include "XMLViews/XMLOutline_y.h"

namespace {

class ViewStacksDisplay : public TyWindowManagerSuite<ViewStacksDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(20, 20, 760, 540);
    Status = new TxStatusBar(Form.get());
    Status->SetParent(Form.get());
    Navigator = new TyXMLElementNavigator(Form.get());
    Navigator->SetParent(Form.get());
    Navigator->SetBounds(0, 0, 370, 20);
    Editor = new TxEditor(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetBounds(0, 24, 370, 300);
    Outline = Place<TyXMLOutlineStack>(380, 0, 380, 200);
    Attributes = Place<TyXMLElementInspectorStack>(380, 205, 380, 170);
    Entities = Place<TyXMLEntitiesInspectorStack>(0, 330, 370, 180);
    Model = Place<TyXMLModelInspectorStack>(380, 380, 380, 130);
    Editor->OnMoveTo = [this](TxEditor*, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&,
                              const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&) { Synchronise(); };
    ASSERT_TRUE(ShowAndActivate(*Form));
    Show(u"A", u"<r>\n  <e id=\"a\" must=\"m\">text</e>\n  <r>\n    <s only=\"x\"/>\n  </r>\n  <s/>\n</r>\n");
    MoveCaret(4, 2);
    Status->Open(std::vector<String>{u"Ln 2, Col 4", u"", u"UTF-8", u"INS"});
  }
  void TearDown() override { Form.reset(); }
  template <class TStack>
  TStack* Place(Integer X, Integer Y, Integer W, Integer H) {
    auto* S = new TStack(Form.get());
    S->SetParent(Form.get());
    S->SetBounds(X, Y, W, H);
    return S;
  }
  // What showing an editor page does: register and select the document's
  // page on every stack, then synchronise.
  void Show(StringView GUID, StringView Text) {
    Shown = String(GUID);
    Editor->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
    for (TyViewPageStack* S : std::initializer_list<TyViewPageStack*>{Outline, Attributes, Entities, Model}) {
      S->RegisterPageIfNeeded(GUID);
      S->Select(GUID);
    }
    Synchronise();
  }
  void MoveCaret(Integer C, Integer L) {
    Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(C), Int64(L), Int64(C), Int64(L)}));
  }
  // The sync controls' step: a page whose stamp equals the document's is
  // left alone (the outline), the inspectors follow the caret.
  void Synchronise() {
    const Int64 Stamp = Editor->getMarkupDocument()->getUniqueCurrentID();
    const Ref<IyXMLOutlineWrapper> O = Outline->getCurrentXMLOutlineWrapper();
    if (O && O->getUniqueCurrentID() != Stamp) {
      const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
      D->Set_async(false);
      D->Set_preserveWhiteSpace(false);
      D->loadXML(EditorText());
      O->getXMLOutline()->Open(D, u"");
      O->setUniqueCurrentID(Stamp);
    }
    const Ref<IyXMLEntitiesInspector> N = Entities->getCurrentXMLEntitiesInspector();
    if (N && N->getUniqueCurrentID() != Stamp) {
      N->getXMLEntitiesInspector()->Open(CreateXMLSyntaxView(Ref<IxXMLSyntax>(Grammar.Syntax)));
      N->setUniqueCurrentID(Stamp);
    }
    const Ref<IyXMLElementWithAttributes> M = New<CyXMLElementWithAttributes>(Editor);
    TyXMLElementInspector* I = Attributes->getCurrentXMLElementInspector()->getXMLElementInspector();
    if (M->getPosition() == -1 || M->getPosition() != I->getPosition()) I->Open(M);
    Ref<IxXMLNode> Root, Current;
    New<CyXMLUAEditorFront>(New<TxXMLParser>(), Editor->getTextItems(), Editor->getCharOffset(), Editor->getLine())
        ->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, Root, Current);
    Navigator->Open(Current);
    TyXMLModelInspector* V = Model->getCurrentXMLModelInspector()->getXMLModelInspector();
    if (Current && Current->getType_() == xmlTypeELEMENT) V->Open(SyntaxElement(Current->getName()));
    else V->Close();
  }
  Ref<IyXMLSyntaxItem> SyntaxElement(StringView Name) {
    const Ref<IXMLDOMNode> Doc = Grammar.Syntax->getGlobalElements()->Get_ownerDocument();
    const Ref<IXMLDOMNode> E = Doc->selectSingleNode(u"//elements/element[@name='" + String(Name) + u"']");
    return E ? CreateXMLSyntaxItem(E, New<CyXMLPrefixMappings>(), Grammar.Syntax) : nullptr;
  }
  String EditorText() {
    String R;
    const Ref<IxTextItems> Items = Editor->getTextItems();
    for (Integer L = 1; L <= static_cast<Integer>(Items->getCount()); ++L)
      R += String(Items->getItems(L)->TextUTF16.getAsView()) + u"\n";
    return R;
  }
  std::string Line(Integer L) {
    return CharToUTF8Lenient(String(Editor->getTextItems()->getItems(L)->TextUTF16.getAsView()));
  }
  static std::vector<std::string> MoveTo(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }
  TyXMLOutline* CurrentOutline() { return Outline->getCurrentXMLOutlineWrapper()->getXMLOutline(); }
  PVirtualNode TopChild(Cardinal I) {
    TyXMLOutline* O = CurrentOutline();
    PVirtualNode N = O->ChildAt(O->ChildAt(O->RootNode(), 0), I);
    O->ValidateNode(N);
    return N;
  }

  struct TyGrammar {
    TyInspectorGrammarScope Scope;
    Ref<TxXMLSyntax> Syntax = InspectorSyntax(InspectorGrammar());
  } Grammar;
  std::unique_ptr<TyForm> Form;
  TxStatusBar* Status = nullptr;
  TyXMLElementNavigator* Navigator = nullptr;
  TxEditor* Editor = nullptr;
  TyXMLOutlineStack* Outline = nullptr;
  TyXMLElementInspectorStack* Attributes = nullptr;
  TyXMLEntitiesInspectorStack* Entities = nullptr;
  TyXMLModelInspectorStack* Model = nullptr;
  String Shown;
};

TEST_F(ViewStacksDisplay, PagesFollowTheDocumentAndTheirViewsTakeKeysAndEdits) {
  // Every stack shows document A's page, filled for the caret in <e>.
  EXPECT_EQ(Outline->getCount(), 1);
  EXPECT_EQ(Navigator->getElementCount(), 2) << "/r/e";
  TVirtualStringTreeEx* Grid = Attributes->getCurrentXMLElementInspector()->getXMLElementInspector()->getTreeView();
  ASSERT_EQ(Grid->RootNodeCount(), 8u) << "e's written and declared attributes";
  EXPECT_EQ(Entities->getCurrentXMLEntitiesInspector()->getXMLEntitiesInspector()->getTreeView()->RootNodeCount(), 7u)
      << "the five predefined and the three declared entities, lt once";
  EXPECT_GT(Model->getCurrentXMLModelInspector()->getXMLModelInspector()->getTreeView()->RootNodeCount(), 0u);

  // Keys open and close the outline's inner r.
  TyXMLOutline* O = CurrentOutline();
  PVirtualNode Inner = TopChild(1);
  ASSERT_TRUE(O->HasChildren(Inner));
  ASSERT_FALSE(O->Expanded(Inner));
  const TRect R = O->GetDisplayRect(Inner, NoColumn, false);
  TyInputScript Click({MoveTo(O, TPoint{R.Left + 40, (R.Top + R.Bottom) / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Click.Done() && O->getSelectedVirtualNode() == Inner; }));
  TyInputScript Right(std::vector<std::vector<std::string>>{{"key", "Right"}});
  ASSERT_TRUE(LoopFor([&] { return Right.Done() && O->Expanded(Inner); }));
  TyInputScript Left(std::vector<std::vector<std::string>>{{"key", "Left"}});
  ASSERT_TRUE(LoopFor([&] { return Left.Done() && !O->Expanded(Inner); }));
  TyInputScript Again(std::vector<std::vector<std::string>>{{"key", "Right"}});
  ASSERT_TRUE(LoopFor([&] { return Again.Done() && O->Expanded(Inner); }));

  LoopFor([] { return false; }, 1);
  SaveScreen("ViewStacksDisplay-A.ppm");

  // A value typed into the clicked "name" cell with Enter writes the start tag.
  const Integer NameRow = Attributes->getCurrentXMLElementInspector()
                              ->getXMLElementInspector()
                              ->getXMLElementWithAttributes()
                              ->getAttributes()
                              ->IndexOf(u"name");
  ASSERT_GE(NameRow, 0);
  const TRect Cell = Grid->GetDisplayRect(Grid->ChildAt(nullptr, static_cast<Cardinal>(NameRow)), 1, false);
  TyInputScript Type({MoveTo(Grid, TPoint{Cell.Left + 20, (Cell.Top + Cell.Bottom) / 2}),
                      {"click", "1"},
                      {"sleep", "300"},
                      {"type", "n<1>"},
                      {"sleep", "200"},
                      {"key", "Return"},
                      {"sleep", "100"}});
  const bool Written = LoopFor([&] { return Type.Done() && Line(2).find("name=") != std::string::npos; });
  LoopFor([] { return false; }, 1);
  SaveScreen("ViewStacksDisplay-edited.ppm");
  ASSERT_TRUE(Written) << Line(2);
  EXPECT_EQ(Type.Failures(), 0);
  EXPECT_NE(Line(2).find("name=\"n1\""), std::string::npos) << Line(2) << " (the edit refuses angle brackets)";

  // Document B gets pages of its own; A's outline keeps its expansion.
  const Ref<IyXMLOutlineWrapper> PageA = Outline->getCurrentXMLOutlineWrapper();
  Show(u"B", u"<r>\n  <s only=\"b\"/>\n</r>\n");
  MoveCaret(4, 2);
  EXPECT_EQ(Outline->getCount(), 2);
  EXPECT_EQ(Outline->getCurrentXMLOutlineWrapper()->getGUID(), u"B");
  EXPECT_FALSE(PageA->getPanel()->Visible());
  EXPECT_EQ(Navigator->getElementCount(), 2) << "/r/s";
  LoopFor([] { return false; }, 1);
  SaveScreen("ViewStacksDisplay-B.ppm");
  for (TyViewPageStack* S : std::initializer_list<TyViewPageStack*>{Outline, Attributes, Entities, Model})
    S->Select(u"A");
  EXPECT_TRUE(PageA->getPanel()->Visible());
  EXPECT_TRUE(PageA->getXMLOutline()->Expanded(TopChild(1))) << "A's outline as it was left";
  LoopFor([] { return false; }, 1);
  SaveScreen("ViewStacksDisplay-A-again.ppm");
}

}  // namespace
