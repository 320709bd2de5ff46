// An editor, its element navigator and its outline on an X server with a
// window manager, joined through their sync controls as the sync thread
// joins them: every selection event of the editor's control moves the
// views' selections to the caret through the views' controls. Clicks and
// keys in the editor move the outline's selection and the navigator's path;
// the editor regaining the focus is one selection event.
// Screenshots are kept (SyncDisplay-*.ppm in the working folder).
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/Canvas_xI.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Sync/SyncControl_y.h"
#include "System/Utf_y.h"
#include "XML/MSXML6_y.h"
#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"

namespace {

struct TySyncDisplayOutlinePage final : CyObject, IyXMLOutlineWrapper {
  TyXMLOutline* Outline;
  TxQualityBar* Bar;
  Int64 Stamp = -1;
  TySyncDisplayOutlinePage(TyXMLOutline* O, TxQualityBar* B) : Outline(O), Bar(B) {}
  void BringToFront() override {}
  void Close() override {}
  String getGUID() override { return String(); }
  TPanelW* getPanel() override { return nullptr; }
  Int64 getUniqueCurrentID() override { return Stamp; }
  void setUniqueCurrentID(Int64 Value) override { Stamp = Value; }
  TyXMLOutline* getXMLOutline() override { return Outline; }
  TxQualityBar* getQualityBar() override { return Bar; }
};

const char16_t SyncDisplayJSON[] =
    u"{\n  \"title\": \"Emma\",\n  \"tags\": [\"novel\", \"classic\"],\n  \"meta\": {\"year\": 1815, "
    u"\"ok\": true}\n}\n";

const char16_t SyncDisplayText[] =
    u"<catalog>\n  <book id=\"b1\">\n    <title>Emma</title>\n  </book>\n  <book id=\"b2\">\n"
    u"    <title>Persuasion</title>\n    <year>1817</year>\n  </book>\n</catalog>\n";

class SyncDisplay : public TyWindowManagerSuite<SyncDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(60, 60, 640, 400);
    Navigator = new TyXMLElementNavigator(Form.get());
    Navigator->SetParent(Form.get());
    Navigator->SetBounds(0, 0, 640, 20);
    Editor = new TxEditor(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetBounds(0, 24, 360, 376);
    Outline = new TyXMLOutline(Form.get());
    Outline->SetParent(Form.get());
    Outline->SetBounds(364, 24, 276, 350);
    Bar = new TxQualityBar(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetBounds(364, 376, 276, 24);
  }
  // The pass: the outline shows the document once, then every selection
  // event of the editor moves both views to the caret (a JSON document's
  // outline by the caret's JSON address, as the sync thread moves it).
  void Load(StringView Text, bool JSON) {
    IsJSON = JSON;
    Editor->getMarkupDocument()->LoadText__PARALLEL__(
        JSON ? Ref<IyURL>(New<CyURL>(u"file:///sync-display.json")) : PlaceholderFileURL(), false, Text);
    ASSERT_TRUE(ShowAndActivate(*Form));

    EditorControl = New<CyEditorSyncControl>(Editor);
    OutlineControl =
        New<CyXMLOutlineSyncControl>(Ref<IyXMLOutlineWrapper>(New<TySyncDisplayOutlinePage>(Outline, Bar)));
    NavigatorControl = New<CyXMLElementNavigatorSyncControl>(Navigator);
    const Int64 Stamp = EditorControl->getSyncID();
    Ref<IXMLDOMDocument2> Document;
    if (JSON) {
      Document = New<CyJSONXMLDOMDocumentBuilder>()->Build(Text);
    } else {
      Document = XMLEngine()->CreateDocument(false);
      Document->Set_async(false);
      Document->loadXML(Text);
    }
    OutlineControl->SynchronizingStarted(Stamp);
    OutlineControl->OpenByXMLDOMDocument(false, Stamp, Document, u"");
    OutlineControl->SynchronizingReady(Stamp, u"", Document->Get_parseError());
    EditorControl->setOnSelectionChanged([this](IySyncControl*) { Follow(); });
    Editor->SetFocus();
  }
  void TearDown() override {
    EditorControl = OutlineControl = NavigatorControl = nullptr;
    Form.reset();
  }
  void Follow() {
    ++Passes;
    EditorControl->SynchronizingStarted(EditorControl->getSyncID());
    if (IsJSON) return OutlineControl->SelectByJSONAddress(EditorControl->getJSONAddress());
    OutlineControl->SelectByXMLAddressWithoutText(EditorControl->getXMLAddressWithoutText());
    Ref<IxXMLNode> Root;
    NavigatorControl->SelectByXMLNode(EditorControl->getXMLNode(Root));
  }
  String SelectedName() {
    const Ref<IXMLDOMNode> N = Outline->getSelectedXMLDOMNode();
    return N ? N->Get_nodeName() : String();
  }
  // The outline's selection in a JSON document: a member's name, an
  // item's value, or a text node's value.
  std::string SelectedJSON() {
    const Ref<IXMLDOMNode> N = Outline->getSelectedXMLDOMNode();
    if (!N) return "";
    if (N->Get_nodeType() == NODE_TEXT) return "text " + CharToUTF8Lenient(DOMVariantToStr(N->Get_nodeValue()));
    const Ref<IXMLDOMNode> C = N->Get_firstChild();
    if (N->Get_nodeName().empty() && C) return "item " + CharToUTF8Lenient(DOMVariantToStr(C->Get_nodeValue()));
    return CharToUTF8Lenient(N->Get_nodeName());
  }
  std::vector<std::string> Path() {
    std::vector<std::string> R;
    for (const String& S : Navigator->getElementNames()) R.push_back(CharToUTF8Lenient(S));
    return R;
  }
  // The screen point of a character cell of the editor.
  std::vector<std::string> ClickAt(Integer Line, Integer Linepos) {
    const TRect Caret = Editor->getCanvas()->Canvas2Window(Editor->getDCaret2(TPoint{Linepos, Line}));
    const TPoint S =
        static_cast<TWinControl*>(Editor)->ClientToScreen(TPoint{Caret.Left + 2, (Caret.Top + Caret.Bottom) / 2});
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }

  std::unique_ptr<TyForm> Form;
  TyXMLElementNavigator* Navigator = nullptr;
  TxEditor* Editor = nullptr;
  TyXMLOutline* Outline = nullptr;
  TxQualityBar* Bar = nullptr;
  Ref<IySyncControl> EditorControl, OutlineControl, NavigatorControl;
  Integer Passes = 0;
  bool IsJSON = false;
};

TEST_F(SyncDisplay, TheViewsFollowTheCaretThroughTheirControls) {
  Load(SyncDisplayText, false);
  EXPECT_EQ(Bar->getText(), u"Well-formed.");
  ASSERT_TRUE(LoopFor([&] { return Editor->Focused(); }, 10));

  // Keys: down to the first title.
  {
    TyInputScript Keys({{"key", "--delay", "80", "ctrl+Home", "Down", "Down", "End", "Left", "Left"}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done(); }, 20));
    EXPECT_EQ(Keys.Failures(), 0);
  }
  ASSERT_TRUE(LoopFor([&] { return Editor->getLine() == 3 && SelectedName() == u"title"; }, 10))
      << "line " << Editor->getLine() << ", outline " << CharToUTF8Lenient(SelectedName());
  EXPECT_EQ(Path(), (std::vector<std::string>{"/catalog", "/book", "/title"}));
  EXPECT_GT(Passes, 0);
  SaveScreen("SyncDisplay-keys.ppm");

  // A click on the year of the second book.
  {
    std::vector<std::vector<std::string>> Click{ClickAt(7, 7), {"click", "1"}};
    TyInputScript Mouse(Click);
    ASSERT_TRUE(LoopFor([&] { return Mouse.Done(); }, 20));
    EXPECT_EQ(Mouse.Failures(), 0);
  }
  ASSERT_TRUE(LoopFor([&] { return Editor->getLine() == 7 && SelectedName() == u"year"; }, 10))
      << "line " << Editor->getLine() << ", outline " << CharToUTF8Lenient(SelectedName());
  EXPECT_EQ(Path(), (std::vector<std::string>{"/catalog", "/book", "/year"}));
  SaveScreen("SyncDisplay-click.ppm");

  // The editor losing the focus fires no selection event; gaining it fires
  // one.
  const Integer Before = Passes;
  Outline->SetFocus();
  ASSERT_TRUE(LoopFor([&] { return Outline->Focused(); }, 10));
  EXPECT_EQ(Passes, Before);
  Editor->SetFocus();
  ASSERT_TRUE(LoopFor([&] { return Editor->Focused() && Passes == Before + 1; }, 10)) << Passes - Before;
}

// A JSON document's outline follows the caret to the member or item it is
// in: keys into the name of a scalar member, a click into an array's string
// item, and a click into a member whose value is an object.
TEST_F(SyncDisplay, TheJSONOutlineFollowsTheCaret) {
  Load(SyncDisplayJSON, true);
  ASSERT_TRUE(LoopFor([&] { return Editor->Focused(); }, 10));
  {
    TyInputScript Keys({{"key", "--delay", "80", "ctrl+Home", "Down", "Home", "Right", "Right"}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done(); }, 20));
    EXPECT_EQ(Keys.Failures(), 0);
  }
  ASSERT_TRUE(LoopFor([&] { return Editor->getLine() == 2 && SelectedJSON() == "title"; }, 10))
      << "line " << Editor->getLine() << ", outline " << SelectedJSON();
  SaveScreen("SyncDisplay-json-keys.ppm");
  // Clicks: into the second tag, then into the name of "meta".
  const std::vector<std::pair<std::vector<std::string>, std::string>> Clicks{{ClickAt(3, 24), "item classic"},
                                                                             {ClickAt(4, 5), "meta"}};
  int Shot = 0;
  for (const auto& Step : Clicks) {
    // Named references: the lambdas below capture them (a structured binding
    // cannot be captured by every compiler the tree builds with).
    const std::string& Selected = Step.second;
    std::vector<std::vector<std::string>> Click{Step.first, {"click", "1"}};
    TyInputScript Mouse(Click);
    ASSERT_TRUE(LoopFor([&] { return Mouse.Done(); }, 20));
    EXPECT_EQ(Mouse.Failures(), 0);
    ASSERT_TRUE(LoopFor([&] { return SelectedJSON() == Selected; }, 10))
        << Selected << ": line " << Editor->getLine() << ", outline " << SelectedJSON();
    SaveScreen("SyncDisplay-json-click" + std::to_string(++Shot) + ".ppm");
  }
}

}  // namespace
