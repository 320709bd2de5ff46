// The editor's context menu: the items built on every popup, their commands,
// and the way a right click in an editor finds the menu of the editor or of
// a parent (the hook the window layer's start-up registers).
#include <gtest/gtest.h>

#include <vector>

#include "Controls/Clipboard_y.h"
#include "Controls/Form_y.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Messages_y.h"
#include "XMLViews/EditorPopupMenu_y.h"

namespace {

// Records each popup's items and point in place of showing the window.
class RecordingEditorMenu : public TxEditorPopupMenuW {
 public:
  using TxEditorPopupMenuW::TxEditorPopupMenuW;
  void Popup__INHERITED__(Integer X, Integer Y) override {
    std::vector<String> Captions;
    for (Integer I = 0; I < Items().ItemCount(); ++I) Captions.push_back(Items().Items(I)->Caption());
    Shown.push_back(Captions);
    At = TPoint{X, Y};
  }
  std::vector<std::vector<String>> Shown;
  TPoint At{};
};

class EditorPopupMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(40, 30, 400, 200);
    Editor = new TxEditor(&Form);
    Editor->SetParent(&Form);
    Editor->SetBounds(0, 0, 400, 200);
    Form.Show();
    Editor->LoadText(PlaceholderFileURL(), false, u"<a>\n  <b/>\n</a>");
    Editor->setIsReadOnly(true);
  }
  TyForm Form{nullptr};
  TxEditor* Editor = nullptr;
};

TEST_F(EditorPopupMenu, ItemsAreBuiltOnEveryPopupAndOnlyWithAnEditor) {
  RecordingEditorMenu Menu(&Form);
  Menu.Popup(5, 6);
  Menu._Editor = Editor;
  Menu.Popup(5, 6);
  Menu.Popup(7, 8);
  Menu._Editor = nullptr;
  Menu.Popup(7, 8);
  using L = std::vector<String>;
  EXPECT_EQ(Menu.Shown, (std::vector<L>{L{}, L{u"&Copy", u"Select &All"}, L{u"&Copy", u"Select &All"}, L{}}));
  EXPECT_EQ(Menu.At.X, 7);
  EXPECT_EQ(Menu.At.Y, 8);
}

TEST_F(EditorPopupMenu, ItemsRunTheEditorsCommandsAndDoNothingWithoutOne) {
  RecordingEditorMenu Menu(&Form);
  Menu._Editor = Editor;
  Menu.Popup(0, 0);
  TCustomAction* Copy = Menu.Items().Items(0)->Action();
  TCustomAction* SelectAll = Menu.Items().Items(1)->Action();
  ASSERT_TRUE(Copy && SelectAll);
  EXPECT_TRUE(Copy->Enabled() && SelectAll->Enabled()) << "always enabled";
  ClipboardCopyText(u"kept");
  Copy->Execute();
  EXPECT_EQ(ClipboardPasteText(), u"kept") << "an empty selection copies nothing";
  SelectAll->Execute();
  EXPECT_EQ(Editor->getSelectedText(), u"<a>\r\n  <b/>\r\n</a>");
  Copy->Execute();
  EXPECT_EQ(ClipboardPasteText(), u"<a>\r\n  <b/>\r\n</a>") << "a read-only editor copies";
  // Without an editor the handlers change nothing.
  Menu._Editor = nullptr;
  ClipboardCopyText(u"kept");
  Copy->Execute();
  EXPECT_EQ(ClipboardPasteText(), u"kept");
}

TEST_F(EditorPopupMenu, ARightClickPopsUpTheNearestMenuAtItsScreenPoint) {
  RecordingEditorMenu FormMenu(&Form), OwnMenu(&Form);
  FormMenu._Editor = OwnMenu._Editor = Editor;
  // No menu on the editor or its parents: nothing, false.
  EXPECT_FALSE(PopupEditorContextMenu(*Editor, 1, 2));
  // The form's menu serves its editor; the release at client (10, 20) asks
  // at the screen point.
  Form.SetPopupMenu(&FormMenu);
  Editor->Perform(WM_RBUTTONUP, 0, MakeLParam(10, 20));
  const TPoint Screen = Editor->TWinControl::ClientToScreen(TPoint{10, 20});
  ASSERT_EQ(FormMenu.Shown.size(), 1u);
  EXPECT_EQ(FormMenu.At.X, Screen.X);
  EXPECT_EQ(FormMenu.At.Y, Screen.Y);
  // The editor's own menu comes first; the menu key opens it at the top-left.
  Editor->SetPopupMenu(&OwnMenu);
  Editor->Perform(WM_CONTEXTMENU, 0, MakeLParam(-1, -1));
  ASSERT_EQ(OwnMenu.Shown.size(), 1u);
  EXPECT_EQ(FormMenu.Shown.size(), 1u);
  const TPoint Corner = Editor->TWinControl::ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(OwnMenu.At.X, Corner.X);
  EXPECT_EQ(OwnMenu.At.Y, Corner.Y);
  // An editor hook of its own replaces the search.
  bool Own = false;
  Editor->InputHooks.PopupMenu = [&Own](Integer, Integer) { return Own = true; };
  Editor->Perform(WM_CONTEXTMENU, 0, MakeLParam(3, 4));
  EXPECT_TRUE(Own);
  EXPECT_EQ(OwnMenu.Shown.size(), 1u);
  Editor->SetPopupMenu(nullptr);
  Form.SetPopupMenu(nullptr);
}

}  // namespace
