// The Errors and Output tool windows on a real X server with a window
// manager, beside a document: a form with the document's editor and the
// two tool windows floating next to it, joined by a documents object that
// marks messages in the editor and jumps to the markers as the application
// commands do. The document is checked by the real validator; its error is
// listed in the Errors window, a click on the row puts the caret on the
// error with the focus left in the tree, a double click focuses the
// editor. A tool's output and messages show the Output window's "Output"
// and "Messages" pages with the tab strip. A right click on a row of the
// error list or of the message list, and Shift+F10, open the window's
// menu. Screenshots:
// ToolWindowsErrorsDisplay-*.ppm in the working folder.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "IO/URL_y.h"
#include "Sync/XMLValidator_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"
#include "ToolWindows/Errors/OutputToolWindow_y.h"
#include "ToolWindows/Errors/ToolWindowsErrorsSupport.h"
#include "XML/XMLAddress_y.h"

namespace {

const char16_t* const DocumentURL = u"file:///tmp/errors-display.xml";

// The application commands as the tool windows see them, over one editor.
class CyEditorDocuments final : public CyFilesStub {
 public:
  explicit CyEditorDocuments(TxEditor* Editor) : _Editor(Editor) {}
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                    Ref<IyXMLErr>& XMLErrImproved) override {
    XMLErrImproved = XMLErr;
    CreateMarker(XMLErr, Visible, Marker);
  }
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) override {
    if (XMLErr->getLocation() && XMLErr->getLocation()->getURL() == DocumentURL)
      _Editor->CreateMarker(XMLErr->getLocation(), Visible, XMLErr, Marker);
  }
  void DestroyAllMarkers(StringView URL) override {
    if (URL == DocumentURL) _Editor->DestroyAllMarkers();
  }
  bool OpenURL(StringView URL, TyXMLErrSeverity, bool, const Ref<IyGUID>& Marker, bool MarkerVisible, bool FocusEditor,
               String& Error) override {
    if (URL != DocumentURL) {
      Error = u"Not open.";
      return false;
    }
    if (Marker) _Editor->GoToMarker(Marker, MarkerVisible, FocusEditor);
    // The editor's form is another top-level window here: the test
    // activates it through the window manager once asked.
    if (FocusEditor) ++FocusRequests;
    return true;
  }
  int FocusRequests = 0;

 private:
  TxEditor* _Editor;
};

class ErrorsDisplay : public TyWindowManagerSuite<ErrorsDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    StartWindowManager();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBounds(20, 40, 460, 300);
    Form->SetCaption(u"Document");
    Editor = new TxEditor(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetAlign(alClient);
    Editor->SetTabStop(true);
    Editor->LoadText(New<CyURL>(StringView(DocumentURL)), true,
                     u"<list>\n  <item>one</item>\n  <item>two</itm>\n  <item>three</item>\n</list>\n");
    ASSERT_TRUE(ShowAndActivate(*Form));
    Documents = New<CyEditorDocuments>(Editor);
    SetFilesInstance(Documents);
    Errors = MakeManagedWindow<TyErrorsToolWindow>();
    Errors->SetBounds(500, 40, 520, 220);
    Errors->ShowFloating();
    Output = MakeManagedWindow<TyOutputToolWindow>();
    Output->SetBounds(500, 300, 520, 220);
    Output->ShowFloating();
    LoopFor([] { return false; }, 1);
  }
  void TearDown() override {
    Errors = nullptr;
    Output = nullptr;
    SetFilesInstance(nullptr);
    Documents = nullptr;
    Form.reset();
    StopWindowManager();
  }
  static std::vector<std::string> MoveTo(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }

  std::unique_ptr<TyForm> Form;
  TxEditor* Editor = nullptr;
  Ref<CyEditorDocuments> Documents;
  std::shared_ptr<TyErrorsToolWindow> Errors;
  std::shared_ptr<TyOutputToolWindow> Output;
};

TEST_F(ErrorsDisplay, AnInvalidDocumentsErrorTakesTheCaretAndADoubleClickTheFocus) {
  // The real check of the document, listed as the tools list it.
  const Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  ASSERT_FALSE(New<CyXMLValidator>()->Check(Editor->CreateXMLInputData(), Cluster));
  Errors->QualityBar->Change(TxQualityBarSeverity::sevError);
  Errors->XMLErrorTreeView->Open(Cluster, false);
  ASSERT_EQ(Editor->getMarkupMarkers()->getCount(), 1) << "the error is marked in the open document";
  TVirtualStringTreeEx* T = Errors->XMLErrorTreeView->getTreeView();
  PVirtualNode Row = T->GetFirst();
  ASSERT_NE(Row, nullptr);
  const String Reason = Errors->XMLErrorTreeView->ItemOf(Row)->GetText(1);
  EXPECT_FALSE(Reason.empty());
  Editor->Select(1, 1, 1, 1);
  ASSERT_EQ(Editor->getLine(), 1);

  const TRect R = T->GetDisplayRect(Row, 1, false);
  TyInputScript Click({MoveTo(T, TPoint{R.Left + 20, (R.Top + R.Bottom) / 2}), {"click", "1"}});
  const bool Jumped = LoopFor([&] { return Click.Done() && Editor->getLine() == 3; });
  SaveScreen("ToolWindowsErrorsDisplay-click.ppm");
  ASSERT_TRUE(Jumped) << Editor->getLine();
  EXPECT_TRUE(T->Focused()) << "a click leaves the focus in the tree";
  EXPECT_FALSE(Editor->Focused());

  EXPECT_EQ(Documents->FocusRequests, 0) << "a click does not ask for the editor's focus";
  TyInputScript Double({{"click", "--repeat", "2", "--delay", "80", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Double.Done() && Documents->FocusRequests > 0; }));
  ASSERT_TRUE(ShowAndActivate(*Form));
  Editor->SetFocus();
  const bool Focused = LoopFor([&] { return Editor->Focused(); });
  SaveScreen("ToolWindowsErrorsDisplay-double.ppm");
  EXPECT_TRUE(Focused);
  EXPECT_EQ(Editor->getLine(), 3);
}

// The lists' context menus: a right click on the error's row selects it,
// focuses the list and pops up the Errors window's menu at the pointer;
// Shift+F10 pops it up below the focused row. The Output window's
// message list does the same with its menu. Each menu, once up, is closed
// from the loop it runs.
TEST_F(ErrorsDisplay, TheListsMenusOpenOnTheRowClickedAndByTheKeyboard) {
  const Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  ASSERT_FALSE(New<CyXMLValidator>()->Check(Editor->CreateXMLInputData(), Cluster));
  Errors->QualityBar->Change(TxQualityBarSeverity::sevError);
  Errors->XMLErrorTreeView->Open(Cluster, false);
  Output->StdMessTreeView->Open(Ref<IyXMLErrs>(New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{New<CyXMLErr>(
                                    New<CyXMLLocation>(DocumentURL, 2, 3), u"A message of the stylesheet.", errInfo)})),
                                false);
  Output->setOutputTypes(OutputTypeBit(otOutputViewText));
  Output->QualityBar->Change(TxQualityBarSeverity::sevSuccess);
  Output->OutputPageControlW->setActivePage(Output->StdMessTreeViewPage);
  LoopFor([] { return false; }, 1);
  for (const auto& Pair : {std::pair{Errors->XMLErrorTreeView, Errors->PopupMenu.get()},
                           std::pair{Output->StdMessTreeView, Output->PopupMenu.get()}}) {
    // Named variables, not a structured binding: clang 14 captures no binding.
    auto* const Menu = Pair.second;
    TVirtualStringTreeEx* T = Pair.first->getTreeView();
    PVirtualNode Row = T->GetFirst();
    ASSERT_NE(Row, nullptr);
    struct TyOpened {
      TPoint At;
      bool Focused, Selected;
    };
    std::vector<TyOpened> Opened;
    Menu->OnPopup = [&, T, Row, Menu](Integer X, Integer Y) {
      Opened.push_back({TPoint{X, Y}, T->Focused(), T->Selected(Row)});
      PostToMainThread([Menu] {
        if (TCustomActionPopupMenu* Shown = Menu->getFPopupMenu()) Shown->CloseMenu();
      });
    };
    T->ClearSelection();
    const TRect R = T->GetDisplayRect(Row, 1, false);
    const TPoint P{R.Left + 20, (R.Top + R.Bottom) / 2};
    // The pointer comes from elsewhere: the previous test left it on this
    // spot, where the new window then hears of no motion before the press.
    TyInputScript Click({{"mousemove", "--sync", "0", "0"}, MoveTo(T, P), {"click", "3"}});
    EXPECT_TRUE(LoopFor([&] { return Click.Done() && !Opened.empty() && !Menu->getFPopupMenu(); }))
        << "a right click opened no menu";
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].At.X, T->ClientToScreen(P).X);
    EXPECT_EQ(Opened[0].At.Y, T->ClientToScreen(P).Y);
    EXPECT_TRUE(Opened[0].Focused) << "the list did not take the focus";
    EXPECT_TRUE(Opened[0].Selected) << "the row clicked is not selected";
    TyInputScript Key(std::vector<std::vector<std::string>>{{"key", "shift+F10"}});
    EXPECT_TRUE(LoopFor([&] { return Key.Done() && Opened.size() == 2 && !Menu->getFPopupMenu(); }))
        << "Shift+F10 opened no menu";
    ASSERT_EQ(Opened.size(), 2u);
    const TRect Focused = T->GetDisplayRect(T->FocusedNode(), NoColumn, false);
    EXPECT_EQ(Opened[1].At.Y, T->ClientToScreen(TPoint{0, Focused.Bottom}).Y) << "not below the focused row";
    Menu->OnPopup = nullptr;
  }
}

TEST_F(ErrorsDisplay, AToolsOutputAndMessagesShowTheirPages) {
  // What a transformation shown in the window leaves: the output text and
  // the stylesheet's messages, both captioned, with the tab strip.
  TxEditor* Out = Output->StdOutTextEditor;
  Out->setIsReadOnly(false);
  Out->LoadText(u"<html><body>transformed</body></html>\n");
  Out->setIsReadOnly(true);
  Output->StdMessTreeView->Open(Ref<IyXMLErrs>(New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{New<CyXMLErr>(
                                    New<CyXMLLocation>(DocumentURL, 2, 3), u"A message of the stylesheet.", errInfo)})),
                                false);
  Output->setOutputTypes(OutputTypeBit(otOutputViewText));
  Output->QualityBar->Change(TxQualityBarSeverity::sevSuccess);
  Output->StdOutTextPage->setCaptionW(u"Output");
  Output->OutputPageControlW->setActivePage(Output->StdOutTextPage);
  LoopFor([] { return false; }, 1);
  SaveScreen("ToolWindowsErrorsDisplay-output.ppm");
  EXPECT_TRUE(Output->OutputPageControlW->getTabsVisible());
  EXPECT_TRUE(Output->StdOutTextPage->Visible());
  EXPECT_TRUE(Output->StdMessTreeViewPage->Visible());
  EXPECT_EQ(Output->StdMessTreeViewPage->getCaptionW(), u"Messages");
  // A click on the "Messages" tab brings the messages forward.
  TPageControlW* C = Output->OutputPageControlW;
  const TRect Tab = Output->StdMessTreeViewPage->getArea(patTab);
  TyInputScript Click({MoveTo(C, TPoint{(Tab.Left + Tab.Right) / 2, (Tab.Top + Tab.Bottom) / 2}), {"click", "1"}});
  const bool Switched = LoopFor([&] { return Click.Done() && C->getActivePage() == Output->StdMessTreeViewPage; });
  SaveScreen("ToolWindowsErrorsDisplay-messages.ppm");
  EXPECT_TRUE(Switched);
}

}  // namespace
