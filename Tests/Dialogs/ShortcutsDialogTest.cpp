// "Shortcuts" on the offscreen screens: the rows collected from the bars of
// an action manager (secondary shortcuts, captions for empty hints, the
// last entry winning, the fixed editor bindings), the header sorting and
// the registry's sizeable dialog with its Close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ShortcutsDialog_y.h"
#include "Platform/Actions/ActionBars_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"

namespace {

// A manager with one shown bar (a control) and one bar without a control.
struct ShortcutsMenus {
  TActionManagerW Manager{nullptr};
  TCustomActionToolBar Bar{nullptr};
  ShortcutsMenus() { Bar.SetActionManager(&Manager); }
  template <class A = TActionW>
  A* Item(TActionClientItem* Parent, StringView Caption, StringView Hint, TShortCut Key, Integer Image = -1) {
    auto Made = std::make_unique<A>();
    Made->SetCaption(Caption);
    Made->SetHint(Hint);
    Made->SetShortCut(Key);
    Made->SetImageIndex(Image);
    A* Action = Manager.AddAction(std::move(Made));
    Parent->Add()->SetAction(Action);
    return Action;
  }
};

// Shortcut text → (description, image index) of the dialog's rows.
std::map<String, std::pair<String, Integer>> ShortcutRows(TyShortcutsDialog& D) {
  std::map<String, std::pair<String, Integer>> Rows;
  for (Integer I = 0; I < D.ShortcutsListView->getCount(); ++I) {
    const Ref<IyListItem> Item = D.ShortcutsListView->getItem(I);
    Rows[Item->getCaptionW(1)] = {Item->getCaptionW(0), Item->getImageIndex()};
  }
  return Rows;
}

std::vector<String> ShortcutColumn(TyShortcutsDialog& D, Integer Column) {
  std::vector<String> Texts;
  for (Integer I = 0; I < D.ShortcutsListView->getCount(); ++I)
    Texts.push_back(D.ShortcutsListView->getItem(I)->getCaptionW(Column));
  return Texts;
}

TEST(ShortcutsDialog, CollectsEveryShortcutOfTheShownBarsWithTheFixedBindings) {
  ShortcutsMenus M;
  TActionClientItem* Root = M.Bar.ActionClient();
  TActionW* Open = M.Item(Root, u"&Open...", u"", ShortCut('O', ssCtrl), 3);
  Open->SecondaryShortCuts = {ShortCut('O', ssCtrl | ssShift), ShortCut(123 /* F12 */, 0)};
  M.Item(Root, u"&Save", u"Save the document", ShortCut('S', ssCtrl), 5);
  // A submenu: its items are visited first; its Ctrl+D is overwritten by
  // the fixed bindings entered again for the next item.
  TActionClientItem* Edit = Root->Add();
  Edit->SetCaption(u"&Edit");
  M.Item(Edit, u"&Duplicate", u"", ShortCut('D', ssCtrl));
  M.Item(Edit, u"&First", u"", ShortCut('K', ssCtrl));
  M.Item(Edit, u"&Second", u"", ShortCut('K', ssCtrl));
  // A plain action contributes its primary shortcut alone.
  TAction* Plain = M.Item<TAction>(Root, u"&Plain", u"", ShortCut('L', ssCtrl));
  Plain->SecondaryShortCuts = {ShortCut('M', ssCtrl)};
  M.Item(Root, u"No key", u"", 0);
  // The last item entered may take a fixed binding's key.
  M.Item(Root, u"&Last", u"", ShortCut(27 /* Esc */, 0));
  // A bar without a control is not listed.
  TActionBarItem& Hidden = M.Manager.AddActionBar();
  auto Quit = std::make_unique<TActionW>();
  Quit->SetShortCut(ShortCut('Q', ssCtrl));
  Hidden.Items->Add()->SetAction(M.Manager.AddAction(std::move(Quit)));

  TyShortcutsDialog D(nullptr);
  D.setActionManagerW(&M.Manager);
  D.FillShortcuts();
  const auto Rows = ShortcutRows(D);
  const std::map<String, std::pair<String, Integer>> Expected = {
      {u"Ctrl+O", {u"Open...", 3}},
      {u"Ctrl+Shift+O", {u"Open...", 3}},
      {u"F12", {u"Open...", 3}},
      {u"Ctrl+S", {u"Save the document", 5}},
      {u"Ctrl+D", {u"Delete Lines", -1}},
      {u"Ctrl+K", {u"Second", -1}},
      {u"Ctrl+L", {u"Plain", -1}},
      {u"Esc", {u"Last", -1}},
      {u"Shift+Del", {u"Delete Line", -1}},
      {u"Home", {u"Move To Beginning of Line", -1}},
      {u"Ctrl+Home", {u"Move To Beginning of Document", -1}},
      {u"End", {u"Move To End of Line", -1}},
      {u"Ctrl+End", {u"Move To End of Document", -1}},
      {u"Ctrl+Space", {u"Invoke XML Completion", -1}},
      {u"Shift+Esc", {u"Close Tool Window", -1}},
  };
  ASSERT_EQ(Rows.size(), Expected.size());
  for (const auto& [Key, Row] : Expected) {
    ASSERT_TRUE(Rows.count(Key)) << CharToUTF8Lenient(Key);
    EXPECT_EQ(Rows.at(Key).first, Row.first) << CharToUTF8Lenient(Key);
    EXPECT_EQ(Rows.at(Key).second < 0 ? -1 : Rows.at(Key).second, Row.second) << CharToUTF8Lenient(Key);
  }
  // Filled again at every showing: a changed shortcut shows.
  Open->SetShortCut(ShortCut('N', ssCtrl));
  D.FillShortcuts();
  EXPECT_TRUE(ShortcutRows(D).count(u"Ctrl+N"));
  EXPECT_FALSE(ShortcutRows(D).count(u"Ctrl+O"));
  EXPECT_EQ(D.ShortcutsListView->getColumnCount(), 2) << "the columns are made once";
}

TEST(ShortcutsDialog, SortsByDescriptionFirstAndByAClickedHeaderBothWays) {
  ShortcutsMenus M;
  TActionClientItem* Root = M.Bar.ActionClient();
  M.Item(Root, u"&Beta", u"", ShortCut('A', ssCtrl));
  M.Item(Root, u"&Alpha", u"", ShortCut('Z', ssCtrl));
  TyShortcutsDialog D(nullptr);
  D.setActionManagerW(&M.Manager);
  D.FillShortcuts();
  auto Sorted = [](std::vector<String> V, bool Up) {
    std::sort(V.begin(), V.end(), [Up](const String& A, const String& B) {
      return Up ? yString::CompareTo(A, B) < 0 : yString::CompareTo(B, A) < 0;
    });
    return V;
  };
  const std::vector<String> Descriptions = ShortcutColumn(D, 0);
  EXPECT_EQ(Descriptions, Sorted(Descriptions, true));
  EXPECT_EQ(Descriptions.front(), u"Alpha");
  // Header clicks on "Shortcut": ascending, then descending.
  D.ShortcutsListView->ListViewColumnClickEvent(1);
  const std::vector<String> Up = ShortcutColumn(D, 1);
  EXPECT_EQ(Up, Sorted(Up, true));
  EXPECT_EQ(D.ShortcutsListView->getSortedColumn(), 2);
  D.ShortcutsListView->ListViewColumnClickEvent(1);
  const std::vector<String> Down = ShortcutColumn(D, 1);
  EXPECT_EQ(Down, Sorted(Up, false));
  EXPECT_EQ(D.ShortcutsListView->getSortedColumn(), -2);
  EXPECT_NE(Up, Down);
  // Rows keep their cells together through the sorts.
  EXPECT_EQ(ShortcutRows(D).at(u"Ctrl+Z").first, u"Alpha");
}

TEST(ShortcutsDialog, TheRegistrysDialogIsSizeableBoundAndClosesWithItsButton) {
  ReleaseDialogs();
  ShortcutsMenus M;
  M.Item(M.Bar.ActionClient(), u"&Save", u"", ShortCut('S', ssCtrl));
  TyShortcutsDialog* D = GetShortcutsDialog(&M.Manager);
  EXPECT_EQ(GetShortcutsDialog(nullptr), D) << "one dialog for the run, bound on its making";
  EXPECT_EQ(D->getActionManagerW(), &M.Manager);
  EXPECT_EQ(D->BorderStyle(), bsSizeable);
  EXPECT_EQ(D->Text(), u"Shortcuts");
  EXPECT_EQ(D->SmallSVGImageListClone.getImageSize(), TySVGImageListImageSize::isFixed);
  Integer Rows = 0;
  PostToMainThread([&] {
    Rows = D->ShortcutsListView->getCount();
    D->CloseButton->Click();
  });
  EXPECT_EQ(D->ShowModal(), mrCancel);
  EXPECT_EQ(Rows, 10) << "Save and the nine fixed bindings";
  EXPECT_EQ(D->ShortcutsListView->getColumns(0)->getCaptionW(), String(u"Description") + String(ListViewSortUpMarker));
  ReleaseDialogs();
}

}  // namespace
