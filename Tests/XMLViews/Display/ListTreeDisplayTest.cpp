// The own list and tree views on a real X server with a window manager:
// clicks with Ctrl and Shift select rows, a header click sorts (and again
// reverses), F2 opens the label editor where typed text and Enter rename
// the item; in the tree a click on a button expands, keys move the
// selection and a label is renamed the same way. Screenshots in the light
// and the dark look are kept (ListTreeDisplay-*.ppm in the working folder)
// for people to look at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "Coloring/ColoringManager_y.h"
#include "Coloring/LookOnlyColoring.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/ListViewW_y.h"
#include "Controls/Widgets/TreeViewW_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

// Done is asked before the clock, so a condition that already holds is answered true at once, and
// false comes back only after Seconds have run out. Messages and the main thread's queue are both
// served between two checks. With a Done that never answers true it is a plain wait, used with 1
// second to let events and paints arrive before something is read or saved.
bool ListLoopFor(const std::function<bool()>& Done, int Seconds = 10) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    ProcessMessages();
    DrainMainThreadQueue();
    usleep(2000);
  }
  return true;
}

// Lossy: a code unit of 128 or above becomes one '?', which is enough for comparing the ASCII
// captions of these tests.
std::string ListNarrow(const String& S) {
  std::string R;
  for (Char C : S) R += C < 128 ? static_cast<char>(C) : '?';
  return R;
}

// The form owns the list and the tree, so their raw pointers are valid until TearDown resets it.
// The handlers set up here write to Sorts and Renamed, and the tests poll those to learn that an
// input has taken effect.
class ListTreeDisplay : public TyWindowManagerSuite<ListTreeDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Saved = GetColoringManager();
    Look = New<TyLookOnlyColoringManager>();
    SetColoringManager(Look);
    // Manager and editor source are both built on the one Look, so SwitchLook has a single flag to
    // set.
    SetEditorColoringSource(New<TyLookOnlyEditorColoringSource>(Look));
    ResetEditorColoring();
    ReleaseThemeRenderer();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(100, 80, 640, 360);
    List = new TListViewW(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(0, 0, 380, 360);
    List->setViewStyle(vsReport);
    List->setMultiSelect(true);
    for (const char16_t* C : {u"Name", u"Size", u"Kind"}) List->InsertColumnAtEnd()->setCaptionW(C);
    List->getColumns(0)->setWidth(150);
    List->getColumns(1)->setWidth(80);
    List->getColumns(1)->setAlignment(taRightJustify);
    List->setAutoSizeColumns(true);
    const char* Names[] = {"delta.xml", "alpha.xsd", "echo.xsl", "bravo.dtd", "charlie.json", "foxtrot.txt"};
    for (int I = 0; I < 6; ++I) {
      auto Item = List->InsertBefore(nullptr);
      const std::string N = Names[I], S = std::to_string((I * 37) % 11 + 1) + " KB";
      Item->setCaptionW(0, String(N.begin(), N.end()));
      Item->setCaptionW(1, String(S.begin(), S.end()));
      // The text after the dot decides: delta.xml alone becomes an XML document, the other five
      // are files.
      Item->setCaptionW(2, N.substr(N.find('.') + 1) == "xml" ? u"XML document" : u"File");
    }
    // Sorted holds the column counted from one, with a minus sign for descending, so that the
    // first column can carry a direction too: 1 and -1 both give index 0, and -1 turns the result
    // round.
    List->OnColumnClick = [this](TListViewW* L, IyListColumn* Column) {
      L->CustomSort(
          [L](TListItem* A, TListItem* B, Integer Sorted) {
            const Integer C = std::abs(Sorted) - 1;
            const Integer R = L->WrapItem(A)->getCaptionW(C).compare(L->WrapItem(B)->getCaptionW(C));
            return Sorted < 0 ? -R : R;
          },
          Column->getIndex(), dirSortChange);
      // Counted after the sort call, so a test that waits for the count reads the names in their
      // new order.
      ++Sorts;
    };
    // List and tree report to the same Renamed; each test edits in one of them, so the entries
    // don't mix.
    List->OnEdited = [this](TListViewW*, IyListItem*, const String& Caption, bool&) {
      Renamed.push_back(ListNarrow(Caption));
    };
    Tree = new TTreeViewW(Form.get());
    Tree->SetParent(Form.get());
    Tree->SetBounds(390, 0, 250, 360);
    Tree->setHotTrack(true);
    Images.setSize(16, 16);
    // The tree gets the address of a member of the fixture. Images is destroyed before Form would
    // be, so TearDown has to reset the form explicitly.
    Tree->setImages(&Images);
    auto Root = Tree->InsertBefore(nullptr, nullptr);
    Root->setCaptionW(u"Documents");
    Root->setHasChildren(true);
    for (const char16_t* C : {u"Schemas", u"Stylesheets", u"Samples"}) {
      auto N = Tree->InsertBefore(Root->getTreeNode(), nullptr);
      N->setCaptionW(C);
      N->setHasChildren(true);
      for (const char16_t* K : {u"one", u"two"}) Tree->InsertBefore(N->getTreeNode(), nullptr)->setCaptionW(K);
    }
    // Documents is open and the three nodes below it stay closed, so Schemas is visible with a
    // button still to be clicked.
    Root->setExpanded(true);
    Tree->OnEdited = [this](TTreeViewW*, IyTreeNode*, const String& Caption, bool&) {
      Renamed.push_back(ListNarrow(Caption));
    };
    // The fixture's own wait is handed over, so the main thread's queue is served while the window
    // comes up.
    ASSERT_TRUE(ShowAndActivate(*Form, ListLoopFor));
    List->getListViewExtra()->SetFocus();
  }
  // The form goes while Look is still installed, and what it left in the queue runs before the
  // former manager returns. Dark mode is switched off because both tests end in the dark look.
  void TearDown() override {
    Form.reset();
    DrainMainThreadQueue();
    SetColoringManager(Saved);
    ResetEditorColoring();
    ReleaseThemeRenderer();
    SetThemeDarkMode(false);
  }
  // The pointer is moved in screen coordinates, hence the conversion; --sync has xdotool wait for
  // the move, so a click that follows lands on the new place.
  std::vector<std::string> MoveTo(TWinControl* C, Integer X, Integer Y) {
    const TPoint P = C->ClientToScreen(TPoint{X, Y});
    return {"mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)};
  }
  // The position is worked out when the script is built, not when it runs, so Index means the row
  // order of that moment. 40 pixels from the left lies inside the first column, which is 150 wide.
  std::vector<std::string> Row(Integer Index) {
    TListViewExtra* X = List->getListViewExtra();
    const TRect R = X->GetDisplayRect(X->ItemAt(Index), NoColumn, false);
    return MoveTo(X, 40, (R.Top + R.Bottom) / 2);
  }
  std::string Selected() {
    std::string S;
    for (Integer I = 0; I < List->getSelectedItemCount(); ++I)
      S += (S.empty() ? "" : ",") + ListNarrow(List->WrapItem(List->getSelectedItem(I))->getCaptionW(0));
    return S;
  }
  std::string Names() {
    std::string S;
    for (Integer I = 0; I < List->getCount(); ++I)
      S += (S.empty() ? "" : ",") + ListNarrow(List->getItem(I)->getCaptionW(0));
    return S;
  }
  // The flag and the theme mode change first, then the renderer and the two controls are told. The
  // closing second lets the repaint finish, so a screenshot can follow directly.
  void SwitchLook(bool Dark) {
    Look->Dark = Dark;
    SetThemeDarkMode(Dark);
    GetThemeRenderer()->UpdateDarkMode();
    ResetEditorColoring();
    List->Perform(WM_THEMECHANGED, 0, 0);
    Tree->Perform(WM_THEMECHANGED, 0, 0);
    List->getListViewExtra()->Invalidate();
    Tree->getTreeViewExtra()->Invalidate();
    ListLoopFor([] { return false; }, 1);
  }
  Ref<IyColoringManager> Saved;
  Ref<TyLookOnlyColoringManager> Look;
  std::unique_ptr<TyForm> Form;
  TListViewW* List = nullptr;
  TTreeViewW* Tree = nullptr;
  TCustomImageList Images;
  int Sorts = 0;
  std::vector<std::string> Renamed;
};

TEST_F(ListTreeDisplay, ClicksSelectAHeaderClickSortsAndALabelIsRenamed) {
  // Rows 1, 3 and 5 are alpha.xsd, bravo.dtd and foxtrot.txt. The Ctrl click adds row 3 to row 1
  // and becomes the anchor; the Shift click then selects rows 3 to 5 and drops row 1.
  TyInputScript Clicks({Row(1),
                        {"click", "1"},
                        Row(3),
                        {"keydown", "ctrl"},
                        {"click", "1"},
                        {"keyup", "ctrl"},
                        Row(5),
                        {"keydown", "shift"},
                        {"click", "1"},
                        {"keyup", "shift"}});
  ASSERT_TRUE(ListLoopFor([&] { return Clicks.Done(); }));
  ListLoopFor([] { return false; }, 1);
  EXPECT_EQ(Clicks.Failures(), 0);
  EXPECT_EQ(Selected(), "bravo.dtd,charlie.json,foxtrot.txt") << "Shift extends from the Ctrl-clicked row";
  // The header of the first column: sorted up, then down.
  TListViewExtra* X = List->getListViewExtra();
  const Integer HY = X->Header().Height() / 2;
  TyInputScript Header({MoveTo(X, 30, HY), {"click", "1"}});
  // The count has to be exactly 1: a click that sorted twice would run into the time limit.
  ASSERT_TRUE(ListLoopFor([&] { return Header.Done() && Sorts == 1; }));
  EXPECT_EQ(Names(), "alpha.xsd,bravo.dtd,charlie.json,delta.xml,echo.xsl,foxtrot.txt");
  EXPECT_EQ(List->getSortedColumn(), 1);
  ListLoopFor([] { return false; }, 1);
  SaveScreen("ListTreeDisplay-sorted-light.ppm");
  TyInputScript Again({MoveTo(X, 40, HY), {"click", "1"}});
  ASSERT_TRUE(ListLoopFor([&] { return Again.Done() && Sorts == 2; }));
  EXPECT_EQ(Names(), "foxtrot.txt,echo.xsl,delta.xml,charlie.json,bravo.dtd,alpha.xsd");
  EXPECT_EQ(List->getSortedColumn(), -1);
  // Home selects the first row alone; F2, typed text and Enter rename it.
  TyInputScript Keys({{"key", "Home"}, {"key", "F2"}, {"key", "ctrl+a"}, {"type", "zulu.xml"}, {"key", "Return"}});
  // After the descending sort the first row is foxtrot.txt; ctrl+a selects the old caption, so the
  // typed text replaces it. The script's end is not enough, as the edit is reported through
  // OnEdited.
  ASSERT_TRUE(ListLoopFor([&] { return Keys.Done() && !Renamed.empty(); })) << "the label edit did not end";
  EXPECT_EQ(Keys.Failures(), 0);
  EXPECT_EQ(Renamed, (std::vector<std::string>{"zulu.xml"}));
  EXPECT_EQ(ListNarrow(List->getItem(0)->getCaptionW(0)), "zulu.xml");
  EXPECT_EQ(Selected(), "zulu.xml");
  for (bool Dark : {false, true}) {
    SwitchLook(Dark);
    SaveScreen(std::string("ListTreeDisplay-") + (Dark ? "dark" : "light") + ".ppm");
  }
}

TEST_F(ListTreeDisplay, TheTreeExpandsByItsButtonAndRenamesByKeys) {
  TTreeViewExtra* X = Tree->getTreeViewExtra();
  TTreeNode* Schemas = Tree->getRootNode()->getFirstChild()->getTreeNode();
  const TRect G = X->ButtonCell(Schemas);
  TyInputScript Click({MoveTo(X, (G.Left + G.Right) / 2, (G.Top + G.Bottom) / 2), {"click", "1"}});
  ASSERT_TRUE(ListLoopFor([&] { return Click.Done() && X->Expanded(Schemas); })) << "the button did not expand";
  // Read after the expansion, from the layout that the next script clicks in. Five pixels into the
  // text is the label, not the button; Down then goes to the first child, "one", which is the node
  // renamed.
  const TRect T = X->TextCell(Schemas);
  TyInputScript Keys({MoveTo(X, T.Left + 5, (T.Top + T.Bottom) / 2),
                      {"click", "1"},
                      {"key", "Down"},
                      {"key", "F2"},
                      {"key", "ctrl+a"},
                      {"type", "first"},
                      {"key", "Return"}});
  ASSERT_TRUE(ListLoopFor([&] { return Keys.Done() && !Renamed.empty(); })) << "the label edit did not end";
  EXPECT_EQ(Renamed, (std::vector<std::string>{"first"}));
  EXPECT_EQ(ListNarrow(Tree->getRootNode()->getFirstChild()->getFirstChild()->getCaptionW()), "first");
  ListLoopFor([] { return false; }, 1);
  for (bool Dark : {false, true}) {
    SwitchLook(Dark);
    SaveScreen(std::string("ListTreeDisplay-tree-") + (Dark ? "dark" : "light") + ".ppm");
  }
}

}  // namespace
