// An editor and the Outline and XPath tool windows on an X server with a
// window manager, joined through the process-wide view synchronisation
// manager and its sync thread: arrow keys move the caret and the Outline's
// selected row follows; an XPath expression typed into the XPath window
// shows its count and its rows; without the Java host both windows tell so.
// Screenshots are kept (InspectorsDisplay-*.ppm in the working folder).
#include <gtest/gtest.h>

#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Utf_y.h"
#include "ToolWindows/Inspectors/OutlineToolWindow_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLViews/QualityBar_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLErrorLabel_y.h"
#include "XMLViews/XMLOutline_y.h"
#include "XMLViews/XPathEditor_y.h"

namespace {

const char16_t InspectorsDisplayText[] =
    u"<catalog>\n  <book id=\"b1\">\n    <title>Emma</title>\n  </book>\n  <book id=\"b2\">\n"
    u"    <title>Persuasion</title>\n  </book>\n  <book id=\"b3\">\n    <title>Sanditon</title>\n"
    u"  </book>\n</catalog>\n";
constexpr StringView InspectorsDisplayPage = u"{7A3C9E15-4B2D-4F68-8E01-C5B9D3A72F46}";

class InspectorsDisplay : public TyWindowManagerSuite<InspectorsDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    StartWindowManager();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBounds(10, 40, 360, 420);
    Editor = new TxEditor(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetAlign(alClient);
    Editor->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, InspectorsDisplayText);
    Manager->setSyncThreadProcessor(New<CySyncThreadXMLProcessor>(
        New<CyMS6XPathProcessor>(), [] { return Ref<IyXOMProcessor>(New<CyMS6XOMProcessor>()); }));
    Manager->setActiveDocumentLookup([this] {
      return TySyncManagerActiveDocument{Editor, nullptr, String(InspectorsDisplayPage)};
    });
    ASSERT_TRUE(ShowAndActivate(*Form));
    Outline = MakeManagedWindow<TyOutlineToolWindow>();
    Outline->SetBounds(380, 40, 200, 420);
    Outline->ShowFloating();
    XPath = MakeManagedWindow<TyXPathToolWindow>();
    XPath->SetBounds(590, 40, 200, 420);
    XPath->ShowFloating();
    Manager->ShowEditor(InspectorsDisplayPage);
    // The editor's form takes the keys back from the windows shown last;
    // on a loaded machine the window manager may pass over one request.
    bool Active = false;
    for (int Try = 0; Try < 3 && !Active; ++Try) Active = ShowAndActivate(*Form);
    ASSERT_TRUE(Active);
    Editor->SetFocus();
  }
  void TearDown() override {
    bool Running = false;
    Manager->StopSynchronizing(Running);
    Manager->setActiveDocumentLookup(nullptr);
    Manager->setSyncThreadProcessor(nullptr);
    XPath = nullptr;
    Outline = nullptr;
    Form.reset();
    StopWindowManager();
  }
  // Types Expression into the XPath window's editor; Page: the window's page.
  void TypeExpression(const char* Expression, Ref<IyXPathEvaluator>& Page) {
    Page = XPath->XPathEvaluatorStack->getCurrentXPathEvaluator();
    ASSERT_TRUE(Page);
    TyXPathEditor* Editor = Page->geTyXPathEditor();
    Editor->SetFocus();
    ASSERT_TRUE(LoopFor([&] { return Editor->getIsFocusedControlOrAncestorOfFocusedControl(); }, 10));
    TyInputScript Keys({{"type", "--delay", "60", Expression}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done(); }, 20));
    EXPECT_EQ(Keys.Failures(), 0);
  }
  TyXMLOutline* OutlineView() {
    Ref<IyXMLOutlineWrapper> Page = Outline->XMLOutlineStack->getCurrentXMLOutlineWrapper();
    return Page ? Page->getXMLOutline() : nullptr;
  }
  String SelectedName() {
    TyXMLOutline* O = OutlineView();
    const Ref<IXMLDOMNode> N = O ? O->getSelectedXMLDOMNode() : nullptr;
    return N ? N->Get_nodeName() : String();
  }

  Ref<CySyncManager> Manager = SyncManagerInstance();
  std::unique_ptr<TyForm> Form;
  TxEditor* Editor = nullptr;
  std::shared_ptr<TyOutlineToolWindow> Outline;
  std::shared_ptr<TyXPathToolWindow> XPath;
};

TEST_F(InspectorsDisplay, TheOutlineFollowsTheCaretAndTheXPathWindowShowsItsNodes) {
  ASSERT_TRUE(LoopFor([&] { return OutlineView() && OutlineView()->GetFirst(); }, 10)) << "outline not filled";
  ASSERT_TRUE(LoopFor([&] { return Editor->Focused(); }, 10));
  {
    TyInputScript Keys({{"key", "--delay", "80", "ctrl+Home", "Down", "Down", "End", "Left", "Left"}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done(); }, 20));
    EXPECT_EQ(Keys.Failures(), 0);
  }
  ASSERT_TRUE(LoopFor([&] { return Editor->getLine() == 3 && SelectedName() == u"title"; }, 10))
      << "line " << Editor->getLine() << ", outline " << CharToUTF8Lenient(SelectedName());
  {
    TyInputScript Keys({{"key", "--delay", "80", "Down", "Down", "Down"}});
    ASSERT_TRUE(LoopFor([&] { return Keys.Done(); }, 20));
  }
  ASSERT_TRUE(LoopFor([&] { return Editor->getLine() == 6 && SelectedName() == u"title"; }, 10))
      << "line " << Editor->getLine() << ", outline " << CharToUTF8Lenient(SelectedName());
  SaveScreen("InspectorsDisplay-outline.ppm");

  // The expression typed into the XPath window's editor.
  Ref<IyXPathEvaluator> Page;
  ASSERT_NO_FATAL_FAILURE(TypeExpression("//title", Page));
  ASSERT_TRUE(LoopFor([&] { return Page->getXMLErrorLabel()->getText() == u"3x"; }, 15))
      << CharToUTF8Lenient(Page->getXMLErrorLabel()->getText());
  EXPECT_EQ(Page->getXMLDOMNodeListBox()->getXMLDOMNodesCount(), 3);
  LoopFor([] { return false; }, 1);
  SaveScreen("InspectorsDisplay-xpath.ppm");
}

// This binary runs without the Java host: with the Saxon-HE processors the
// Outline's bar and the XPath window tell so, and the program goes on.
TEST_F(InspectorsDisplay, WithoutTheJavaHostTheWindowsTellWhy) {
  bool Running = false;
  Manager->StopSynchronizing(Running);
  Manager->setSyncThreadProcessor(
      New<CySyncThreadXMLProcessor>(nullptr, [] { return Ref<IyXOMProcessor>(New<CySaxonHE12XOMProcessor>()); }));
  Manager->StartSynchronizing(true);
  // The outline shows this version already: an edit makes it build again.
  Editor->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u" ")}));
  const String Reason = u"The Java virtual machine is not running.";
  auto Bar = [&] {
    Ref<IyXMLOutlineWrapper> P = Outline->XMLOutlineStack->getCurrentXMLOutlineWrapper();
    return P && P->getQualityBar() ? P->getQualityBar()->getText() : String();
  };
  ASSERT_TRUE(LoopFor([&] { return Bar().find(Reason) != String::npos; }, 10)) << CharToUTF8Lenient(Bar());

  Ref<IyXPathEvaluator> Page;
  ASSERT_NO_FATAL_FAILURE(TypeExpression("//title", Page));
  ASSERT_TRUE(LoopFor([&] { return Page->getXMLErrorLabel()->getText().find(Reason) != String::npos; }, 15))
      << CharToUTF8Lenient(Page->getXMLErrorLabel()->getText());
  EXPECT_EQ(Page->getXMLDOMNodeListBox()->getXMLDOMNodesCount(), 0);
  LoopFor([] { return false; }, 1);
  SaveScreen("InspectorsDisplay-nojava.ppm");
}

}  // namespace
