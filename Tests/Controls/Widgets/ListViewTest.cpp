// The own list view: sort markers and the signed sorted column, the
// automatic last column, data references (Clear, Remove, snapshots across a
// re-created window, a snapshot never replayed), selection by calls, clicks
// and keys, the check-box veto, label edits, column clicks, the own layouts,
// the report's pixels and virtual items.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>
#include <vector>

#include "Controls/Form_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/ListViewW_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Exceptions_y.h"
#include "System/ObjectCrusher_y.h"

namespace {

// A data object that counts the live ones.
class TyListData : public CyObject {
 public:
  explicit TyListData(int* Live, int Tag) : _Live(Live), Tag(Tag) { ++*_Live; }
  ~TyListData() noexcept override { --*_Live; }
  int* _Live;
  int Tag;
};

std::string ListUtf8(const String& S) {
  std::string R;
  for (Char C : S) R += C < 128 ? static_cast<char>(C) : '?';
  return R;
}

class ListView : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(40, 40, 420, 300);
    L = new TListViewW(&Form);
    L->SetParent(&Form);
    L->SetBounds(10, 10, 300, 200);
    Form.Show();
    L->setViewStyle(vsReport);
    for (const char16_t* C : {u"Name", u"Size", u"Kind"}) L->InsertColumnAtEnd()->setCaptionW(C);
  }
  void TearDown() override {
    delete L;
    L = nullptr;
  }
  // Items "name<i>" / "<10 - i>" / "k<i % 2>", each with a counted datum.
  void AddItems(int N) {
    for (int I = 0; I < N; ++I) {
      auto Item = L->InsertBefore(nullptr);
      const std::string A = "name" + std::to_string(I), B = std::to_string(10 - I), C = "k" + std::to_string(I % 2);
      Item->setCaptionW(0, String(A.begin(), A.end()));
      Item->setCaptionW(1, String(B.begin(), B.end()));
      Item->setCaptionW(2, String(C.begin(), C.end()));
      Item->setData(New<TyListData>(&Live, I).get());
    }
  }
  std::string Captions(Integer Column = 0) {
    std::string S;
    for (Integer I = 0; I < L->getCount(); ++I)
      S += (S.empty() ? "" : ",") + ListUtf8(L->getItem(I)->getCaptionW(Column));
    return S;
  }
  TListViewExtra* X() { return L->getListViewExtra(); }
  TPoint RowPoint(Integer Index, Integer XPos = 40) {
    const TRect R = X()->GetDisplayRect(X()->ItemAt(Index), NoColumn, false);
    return TPoint{XPos, (R.Top + R.Bottom) / 2};
  }
  void Click(Integer Index, TShiftState Shift = 0, Integer XPos = 40) {
    const TPoint P = RowPoint(Index, XPos);
    SetInputShiftState(Shift);
    X()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(P.X, P.Y));
    X()->Perform(WM_LBUTTONUP, 0, MakeLParam(P.X, P.Y));
    SetInputShiftState(0);
  }
  void Key(WORD VK, TShiftState Shift = 0) {
    SetInputShiftState(Shift);
    X()->Perform(WM_KEYDOWN, VK, 0);
    SetInputShiftState(0);
  }
  std::string SelectedIndexes() {
    std::string S;
    for (Integer I = 0; I < L->getSelectedItemCount(); ++I)
      S += (S.empty() ? "" : ",") + std::to_string(L->getSelectedItem(I)->Index);
    return S;
  }
  // The client pixels of the inner list.
  COLORREF Pixel(Integer PX, Integer PY) {
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP B = CreateCompatibleBitmap(DC, X()->Width(), X()->Height());
    HGDIOBJ Old = SelectObject(DC, B);
    X()->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    const COLORREF P = GetPixel(DC, PX, PY);
    SelectObject(DC, Old);
    DeleteObject(B);
    DeleteDC(DC);
    return P;
  }
  int Live = 0;
  TyForm Form{nullptr};
  TListViewW* L = nullptr;
};

Integer CompareByColumn(TListViewW* L, TListItem* A, TListItem* B, Integer Sorted) {
  const Integer C = std::abs(Sorted) - 1;
  const String SA = L->WrapItem(A)->getCaptionW(C), SB = L->WrapItem(B)->getCaptionW(C);
  const Integer R = C == 1 ? std::stoi(ListUtf8(SA)) - std::stoi(ListUtf8(SB)) : SA.compare(SB);
  return Sorted < 0 ? -R : R;
}

TEST_F(ListView, SortingMarksOneColumnAndTellsTheSignedColumn) {
  AddItems(4);
  auto Proc = [this](TListItem* A, TListItem* B, Integer S) { return CompareByColumn(L, A, B, S); };
  L->CustomSort(Proc, 1, dirSortChange);
  EXPECT_EQ(L->getSortedColumn(), 2);
  EXPECT_EQ(L->getColumns(1)->getCaptionW(), String(u"Size") + String(ListViewSortUpMarker));
  EXPECT_EQ(Captions(1), "7,8,9,10") << "sorted up by the numbers";
  L->CustomSort(Proc, 1, dirSortChange);
  EXPECT_EQ(L->getSortedColumn(), -2);
  EXPECT_EQ(L->getColumns(1)->getCaptionW(), String(u"Size") + String(ListViewSortDownMarker));
  EXPECT_EQ(Captions(1), "10,9,8,7");
  L->CustomSort(Proc, 1, dirSortChange);
  EXPECT_EQ(L->getColumns(1)->getCaptionW(), String(u"Size") + String(ListViewSortUpMarker)) << "one marker only";
  L->CustomSort(Proc, 2, dirSortUp);
  EXPECT_EQ(L->getSortedColumn(), 3);
  EXPECT_EQ(L->getColumns(1)->getCaptionW(), u"Size") << "another column takes the marker away";
  L->CustomSort(Proc, 0, dirSortDown);
  EXPECT_EQ(L->getSortedColumn(), -1);
  EXPECT_EQ(Captions(), "name3,name2,name1,name0");
  // A caption that already ends with the up marker counts as sorted up.
  L->getColumns(2)->setCaptionW(String(u"Kind") + String(ListViewSortUpMarker));
  L->CustomSort(Proc, 2, dirSortChange);
  EXPECT_EQ(L->getSortedColumn(), -3);
  // Sorting moves the items with their data.
  EXPECT_EQ(Live, 4);
  for (Integer I = 0; I < L->getCount(); ++I) {
    auto* D = dynamic_cast<TyListData*>(L->getItem(I)->getData().get());
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(L->getItem(I)->getCaptionW(0), String(u"name") + static_cast<Char>(u'0' + D->Tag));
  }
}

TEST_F(ListView, TheLastColumnTakesWhatTheOthersLeave) {
  L->getColumns(0)->setWidth(120);
  L->getColumns(1)->setWidth(80);
  L->setAutoSizeColumns(true);
  const Integer Client = X()->ClientRect().Right;
  EXPECT_EQ(L->getColumns(2)->getWidth(), Client - 200);
  EXPECT_FALSE(X()->Stripped());
  // Wider than the control: the last column shrinks to nothing and the
  // horizontal scroll bar shows.
  L->getColumns(0)->setWidth(400);
  EXPECT_EQ(L->getColumns(2)->getWidth(), 0);
  EXPECT_TRUE(X()->Stripped());
  EXPECT_GT(X()->Header().TotalWidth(), X()->ClientRect().Right);
  // A wider control brings it back.
  L->SetBounds(10, 10, 700, 200);
  ProcessMessages();
  EXPECT_FALSE(X()->Stripped());
  EXPECT_EQ(L->getColumns(2)->getWidth(), X()->ClientRect().Right - 480);
  // The case between: exactly the room of the others leaves 0 and strips.
  L->getColumns(0)->setWidth(X()->ClientRect().Right - 80);
  EXPECT_EQ(L->getColumns(2)->getWidth(), 0);
  EXPECT_TRUE(X()->Stripped());
}

TEST_F(ListView, DataReferencesAreReleasedOnceWithTheirItems) {
  AddItems(5);
  std::vector<int> Deleted;
  L->OnDeleting = [&](TListViewW*, IyListItem* Item) {
    Deleted.push_back(Item->getIndex());
    EXPECT_FALSE(Item->getData()) << "the data goes before the deletion event";
  };
  EXPECT_EQ(Live, 5);
  L->Remove(L->getItem(1)->getListItem());
  EXPECT_EQ(Live, 4);
  EXPECT_EQ(Captions(), "name0,name2,name3,name4");
  L->Remove(nullptr);
  L->getItem(0)->setData(New<TyListData>(&Live, 99).get());
  EXPECT_EQ(Live, 4) << "replacing the data releases the old";
  // Remove the selected ones (in index order, whatever order they were
  // selected in).
  L->setMultiSelect(true);
  L->Select(L->getItem(3)->getListItem());
  L->Select(L->getItem(0)->getListItem());
  EXPECT_EQ(SelectedIndexes(), "0,3");
  Deleted.clear();
  L->RemoveSelectedItems();
  EXPECT_EQ(Deleted, (std::vector<int>{0, 2}));
  EXPECT_EQ(Captions(), "name2,name3");
  EXPECT_EQ(Live, 2);
  L->Clear();
  EXPECT_EQ(Live, 0);
  EXPECT_EQ(L->getCount(), 0);
  EXPECT_EQ(L->getColumnCount(), 3) << "columns stay";
}

// A datum that counts the live ones and the releases that ran on another
// thread than the one that made it.
class TyAsideData : public CyObject {
 public:
  TyAsideData(std::atomic<int>* Live, std::atomic<int>* Elsewhere) : _Live(Live), _Elsewhere(Elsewhere) { ++*_Live; }
  ~TyAsideData() noexcept override {
    if (std::this_thread::get_id() != _Maker) ++*_Elsewhere;
    --*_Live;
  }

 private:
  std::atomic<int>*_Live, *_Elsewhere;
  std::thread::id _Maker = std::this_thread::get_id();
};

// With ReleaseDataAside, removed, cleared and destroyed items go to the
// release thread once the list no longer holds them: while that thread is
// held, the list already shows what is left, is emptied and filled again
// (a folder closed and opened again), and the removed data still lives;
// the deletion event still sees each item's data; the shut-down's wait
// (a quit) leaves nothing behind. Without the flag they go at once.
TEST_F(ListView, ItemsReleasedAsideGoOnTheReleaseThreadAfterTheListLetThemGo) {
  std::atomic<int> Alive{0}, Elsewhere{0};
  const auto Fill = [&](int N) {
    for (int I = 0; I < N; ++I) {
      auto Item = L->InsertBefore(nullptr);
      Item->setCaptionW(0, u"a" + String(1, static_cast<Char>(u'0' + I)));
      Item->setData(New<TyAsideData>(&Alive, &Elsewhere).get());
    }
  };
  L->setReleaseDataAside(true);
  L->setMultiSelect(true);
  Fill(4);
  std::vector<bool> HadData;
  L->OnDeleting = [&](TListViewW*, IyListItem* Item) { HadData.push_back(Item->getData() != nullptr); };
  std::atomic<bool> Go{false};
  ReleaseAside([&] {
    while (!Go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  L->Select(L->getItem(1)->getListItem());
  L->Select(L->getItem(3)->getListItem());
  L->RemoveSelectedItems();
  EXPECT_EQ(Captions(), "a0,a2");
  EXPECT_EQ(HadData, (std::vector<bool>{true, true}));
  EXPECT_EQ(L->getItem(1)->getData() != nullptr, true);
  L->Clear();
  EXPECT_EQ(L->getCount(), 0);
  Fill(3);
  EXPECT_EQ(Captions(), "a0,a1,a2");
  EXPECT_EQ(Alive.load(), 7) << "the removed and cleared data waits for the release thread";
  EXPECT_EQ(Elsewhere.load(), 0);
  Go = true;
  StopObjectCrusher();
  EXPECT_EQ(ReleasesUnderWay(), 0);
  EXPECT_EQ(Alive.load(), 3);
  EXPECT_EQ(Elsewhere.load(), 4);
  EXPECT_EQ(Captions(), "a0,a1,a2");
  // A list destroyed with its items hands them over as well, and so does
  // one whose window went first (its items wait in the window's snapshot).
  delete L;
  L = nullptr;
  StopObjectCrusher();
  EXPECT_EQ(Alive.load(), 0);
  EXPECT_EQ(Elsewhere.load(), 7);
  L = new TListViewW(&Form);
  L->SetParent(&Form);
  L->setReleaseDataAside(true);
  Fill(2);
  L->DestroyHandle();
  ASSERT_TRUE(X()->HasSnapshot());
  delete L;
  L = nullptr;
  StopObjectCrusher();
  EXPECT_EQ(Alive.load(), 0);
  EXPECT_EQ(Elsewhere.load(), 9);
}

TEST_F(ListView, ItemsNotReleasedAsideGoAtOnce) {
  std::atomic<int> Alive{0}, Elsewhere{0};
  L->setMultiSelect(true);
  for (int I = 0; I < 3; ++I) L->InsertBefore(nullptr)->setData(New<TyAsideData>(&Alive, &Elsewhere).get());
  L->Select(L->getItem(0)->getListItem());
  L->RemoveSelectedItems();
  EXPECT_EQ(Alive.load(), 2);
  L->Clear();
  EXPECT_EQ(Alive.load(), 0);
  EXPECT_EQ(Elsewhere.load(), 0);
}

TEST_F(ListView, ARecreatedWindowKeepsColumnsItemsAndData) {
  AddItems(3);
  L->setMultiSelect(true);
  auto Proc = [this](TListItem* A, TListItem* B, Integer S) { return CompareByColumn(L, A, B, S); };
  L->CustomSort(Proc, 0, dirSortDown);
  L->getColumns(1)->setWidth(77);
  L->getColumns(1)->setAlignment(taRightJustify);
  L->getItem(1)->setChecked(true);
  L->getItem(1)->setImageIndex(4);
  L->getItem(1)->setOverlayIndex(2);
  L->Select(L->getItem(0)->getListItem());
  L->Select(L->getItem(2)->getListItem());
  IyObject* Before[3];
  for (Integer I = 0; I < 3; ++I) Before[I] = L->getItem(I)->getData().get();
  int Deleting = 0;
  L->OnDeleting = [&](TListViewW*, IyListItem*) { ++Deleting; };

  L->setUseExplorerTheme(true);
  ASSERT_TRUE(X()->HandleAllocated());
  EXPECT_EQ(Deleting, 0) << "the snapshot moves items without deletion events";
  EXPECT_EQ(Live, 3) << "neither released nor duplicated";
  EXPECT_EQ(L->getColumnCount(), 3);
  EXPECT_EQ(L->getColumns(0)->getCaptionW(), String(u"Name") + String(ListViewSortDownMarker));
  EXPECT_EQ(L->getColumns(1)->getWidth(), 77);
  EXPECT_EQ(L->getColumns(1)->getAlignment(), taRightJustify);
  EXPECT_EQ(Captions(), "name2,name1,name0");
  EXPECT_EQ(Captions(1), "8,9,10");
  EXPECT_TRUE(L->getItem(1)->getChecked());
  EXPECT_EQ(L->getItem(1)->getImageIndex(), 4);
  EXPECT_EQ(L->getItem(1)->getOverlayIndex(), 2);
  EXPECT_EQ(SelectedIndexes(), "0,2");
  for (Integer I = 0; I < 3; ++I) EXPECT_EQ(L->getItem(I)->getData().get(), Before[I]);
  L->setUseExplorerTheme(false);
  EXPECT_EQ(Live, 3);
  EXPECT_EQ(Captions(), "name2,name1,name0");
}

TEST_F(ListView, ASnapshotNeverReplayedReleasesItsReferences) {
  AddItems(3);
  L->DestroyHandle();
  EXPECT_TRUE(X()->HasSnapshot());
  EXPECT_EQ(Live, 3) << "the snapshot holds the data";
  delete L;
  L = nullptr;
  EXPECT_EQ(Live, 0);
}

TEST_F(ListView, SelectionByCallsClicksAndKeys) {
  AddItems(6);
  // Single selection: Select replaces.
  L->Select(L->getItem(1)->getListItem());
  L->Select(L->getItem(3)->getListItem());
  EXPECT_EQ(SelectedIndexes(), "3");
  L->setItemIndex(L->getCount());
  L->setItemIndex(-2);
  EXPECT_EQ(L->getItemIndex(), 3) << "out-of-range indexes are ignored";
  L->setItemIndex(-1);
  EXPECT_EQ(L->getSelectedItemCount(), 0);
  L->getItem(2)->setImageIndex(-1);
  EXPECT_EQ(L->getItem(2)->getImageIndex(), -2);
  EXPECT_FALSE(L->getColumnImages());
  // Multiple selection by the mouse: a click, Ctrl toggles, Shift extends
  // from the anchor.
  L->setMultiSelect(true);
  Click(1);
  EXPECT_EQ(SelectedIndexes(), "1");
  Click(4, ssCtrl);
  EXPECT_EQ(SelectedIndexes(), "1,4");
  Click(1, ssCtrl);
  EXPECT_EQ(SelectedIndexes(), "4");
  Click(2, ssShift);
  EXPECT_EQ(SelectedIndexes(), "1,2") << "from the anchor (the last Ctrl-click, which deselected) to the row";
  Click(5);
  EXPECT_EQ(SelectedIndexes(), "5");
  Key(VK_UP, ssShift);
  Key(VK_UP, ssShift);
  EXPECT_EQ(SelectedIndexes(), "3,4,5");
  Key(VK_HOME);
  EXPECT_EQ(SelectedIndexes(), "0");
  // A veto keeps the selection.
  L->OnSelectingItem = [](TListViewW*, IyListItem* Item, bool& Allow) { Allow = Item->getIndex() != 2; };
  Click(2);
  EXPECT_EQ(SelectedIndexes(), "0");
  Key(VK_DOWN);
  EXPECT_EQ(SelectedIndexes(), "1");
  Key(VK_DOWN);
  EXPECT_EQ(SelectedIndexes(), "1") << "the key's move to the vetoed item does nothing";
  L->SelectAll();
  EXPECT_EQ(L->getSelectedItemCount(), 6);
}

TEST_F(ListView, CheckBoxesAskFirstAndReportAfter) {
  AddItems(3);
  L->setCheckboxes(true);
  std::vector<std::string> Log;
  L->OnSelectingItem = [&](TListViewW*, IyListItem* Item, bool& Allow) {
    Log.push_back("selecting " + std::to_string(Item->getIndex()) + (Item->getChecked() ? " on" : " off"));
    Allow = Item->getIndex() != 2;
  };
  L->OnCheck = [&](TListViewW*, IyListItem* Item) {
    Log.push_back("check " + std::to_string(Item->getIndex()) + (Item->getChecked() ? " on" : " off"));
  };
  const TRect Box = X()->CheckBoxRect(X()->ItemAt(1));
  Click(1, 0, Box.Left + 3);
  EXPECT_TRUE(L->getItem(1)->getChecked());
  EXPECT_EQ(Log, (std::vector<std::string>{"selecting 1 off", "check 1 on"}));
  Log.clear();
  Click(2, 0, Box.Left + 3);
  EXPECT_FALSE(L->getItem(2)->getChecked()) << "the veto keeps the box";
  EXPECT_EQ(Log, (std::vector<std::string>{"selecting 2 off"}));
  Log.clear();
  L->OnSelectingItem = nullptr;
  L->CheckAll(true);
  EXPECT_EQ(Log, (std::vector<std::string>{"check 0 on", "check 2 on"})) << "one event per changed item";
  // Check boxes leave the painting to the grid, which tells OnCustomDraw.
  int CustomDraws = 0;
  L->OnCustomDraw = [&](TListViewW*, TCanvas&, const TRect&, bool&) { ++CustomDraws; };
  Pixel(1, 1);
  EXPECT_EQ(CustomDraws, 1);
}

TEST_F(ListView, LabelEditsAskAndReport) {
  AddItems(2);
  std::vector<std::string> Log;
  bool Accept = true;
  L->OnEditing = [&](TListViewW*, IyListItem* Item, bool&) {
    Log.push_back("editing " + ListUtf8(Item->getCaptionW(0)));
  };
  L->OnEdited = [&](TListViewW*, IyListItem*, const String& Caption, bool& Allow) {
    Log.push_back("edited " + ListUtf8(Caption));
    Allow = Accept;
  };
  int DoubleClicks = 0;
  L->OnLeftButtonDoubleClick = [&](TWinControlW*) { ++DoubleClicks; };
  L->setItemIndex(1);
  X()->SetFocus();
  L->EditSelectedListItem();
  ASSERT_TRUE(L->getIsEditing());
  auto* Edit = dynamic_cast<TEditW*>(X()->EditLink() ? X()->Controls(X()->ControlCount() - 1) : nullptr);
  ASSERT_NE(Edit, nullptr);
  Edit->setText(u"renamed");
  Edit->Perform(WM_KEYDOWN, VK_RETURN, 0);
  ProcessMessages();
  EXPECT_FALSE(L->getIsEditing());
  EXPECT_EQ(L->getItem(1)->getCaptionW(0), u"renamed");
  EXPECT_EQ(DoubleClicks, 0) << "Enter in the editor ends the edit only";
  // Escape: no OnEdited.
  L->EditSelectedListItem();
  Edit = dynamic_cast<TEditW*>(X()->Controls(X()->ControlCount() - 1));
  ASSERT_NE(Edit, nullptr);
  Edit->setText(u"dropped");
  Edit->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  ProcessMessages();
  EXPECT_EQ(L->getItem(1)->getCaptionW(0), u"renamed");
  // A refused text keeps the caption.
  Accept = false;
  L->EditSelectedListItem();
  Edit = dynamic_cast<TEditW*>(X()->Controls(X()->ControlCount() - 1));
  ASSERT_NE(Edit, nullptr);
  Edit->setText(u"refused");
  Edit->Perform(WM_KEYDOWN, VK_RETURN, 0);
  ProcessMessages();
  EXPECT_EQ(L->getItem(1)->getCaptionW(0), u"renamed");
  EXPECT_EQ(Log, (std::vector<std::string>{"editing name1", "edited renamed", "editing renamed", "editing renamed",
                                           "edited refused"}));
  // Enter in the list itself is a double click.
  Key(VK_RETURN);
  EXPECT_EQ(DoubleClicks, 1);
  // A read-only list edits nothing.
  L->setReadOnly(true);
  L->EditSelectedListItem();
  EXPECT_FALSE(L->getIsEditing());
}

TEST_F(ListView, AHeaderClickNamesItsColumn) {
  AddItems(2);
  std::vector<Integer> Clicked;
  L->OnColumnClick = [&](TListViewW*, IyListColumn* Column) { Clicked.push_back(Column->getIndex()); };
  const Integer H = X()->Header().Height();
  for (Integer Column : {0, 2}) {
    const Integer CX = X()->Header().Columns(Column).Left + 10;
    X()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(CX, H / 2));
    X()->Perform(WM_LBUTTONUP, 0, MakeLParam(CX, H / 2));
  }
  EXPECT_EQ(Clicked, (std::vector<Integer>{0, 2}));
  EXPECT_EQ(L->getSelectedItemCount(), 0) << "a header click selects nothing";
  // Removing a column takes its texts; alignment bits round-trip.
  L->RemoveColumn(1);
  EXPECT_EQ(L->getColumnCount(), 2);
  EXPECT_EQ(L->getItem(0)->getCaptionW(1), u"k0");
  L->getColumns(1)->setFormat(3);
  EXPECT_THROW(L->getColumns(1)->getAlignment(), EAssertionFailed);
  L->getColumns(1)->setAlignment(taCenter);
  EXPECT_EQ(L->getColumns(1)->getFormat() & 3, 2);
}

TEST_F(ListView, TheOwnLayoutsPlaceAndHitItems) {
  AddItems(30);
  for (TViewStyle Style : {vsList, vsSmallIcon, vsIcon}) {
    int Changed = 0;
    L->OnViewStyleChanged = [&](TListViewW*) { ++Changed; };
    L->setViewStyle(Style);
    EXPECT_EQ(Changed, 1);
    EXPECT_FALSE(X()->Header().Options() & hoVisible) << "only the report shows the header";
    for (Integer I : {0, 1, 7}) {
      const TRect C = X()->LayoutCell(I);
      if (C.Bottom > X()->ClientRect().Bottom || C.Right > X()->ClientRect().Right) continue;
      EXPECT_EQ(X()->LayoutItemAt(C.Left + 2, C.Top + 2), X()->ItemAt(I));
    }
    // The flow: the list fills columns top to bottom, the icons fill rows.
    const TRect A = X()->LayoutCell(0), B = X()->LayoutCell(1);
    if (Style == vsList) {
      EXPECT_EQ(A.Left, B.Left);
    } else {
      EXPECT_EQ(A.Top, B.Top);
    }
    L->setMultiSelect(true);
    const TRect C3 = X()->LayoutCell(3), C5 = X()->LayoutCell(5);
    X()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(C3.Left + 3, C3.Top + 3));
    SetInputShiftState(ssShift);
    X()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(C5.Left + 3, C5.Top + 3));
    SetInputShiftState(0);
    EXPECT_EQ(SelectedIndexes(), "3,4,5");
    X()->Perform(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SelectedIndexes(), "29");
  }
}

// In the own layouts a Ctrl+click moves the anchor a Shift+click extends
// from (also when it deselects), and the keys keep the focused item wholly
// in view, scrolling no further than needed.
TEST_F(ListView, TheOwnLayoutsAnchorAtTheCtrlClickAndKeepTheFocusedItemInView) {
  AddItems(120);
  L->setMultiSelect(true);
  for (TViewStyle Style : {vsList, vsSmallIcon, vsIcon}) {
    L->setViewStyle(Style);
    X()->Perform(WM_KEYDOWN, VK_HOME, 0);
    const auto ClickAt = [&](Integer I, TShiftState Shift) {
      const TRect C = X()->LayoutCell(I);
      SetInputShiftState(Shift);
      X()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(C.Left + 3, C.Top + 3));
      X()->Perform(WM_LBUTTONUP, 0, MakeLParam(C.Left + 3, C.Top + 3));
      SetInputShiftState(0);
    };
    const struct {
      Integer Index;
      TShiftState Shift;
      const char* Selected;
    } Clicks[] = {{1, 0, "1"},          {4, ssCtrl, "1,4"}, {5, ssShift, "4,5"},
                  {2, ssCtrl, "2,4,5"}, {2, ssCtrl, "4,5"}, {3, ssShift, "2,3"}};
    for (const auto& C : Clicks) {
      ClickAt(C.Index, C.Shift);
      EXPECT_EQ(SelectedIndexes(), C.Selected) << "style " << Style << ", click on " << C.Index;
    }
    // Down through every item, then End: the focused cell inside the client.
    X()->Perform(WM_KEYDOWN, VK_HOME, 0);
    const TRect Client = X()->ClientRect();
    for (Integer I = 0; I <= L->getCount(); ++I) {
      X()->Perform(WM_KEYDOWN, I < L->getCount() ? VK_DOWN : VK_END, 0);
      const Integer Focused = static_cast<Integer>(X()->FocusedNode()->Index);
      const TRect Cell = X()->LayoutCell(Focused);
      ASSERT_TRUE(Cell.Left >= 0 && Cell.Top >= 0 && Cell.Right <= Client.Right && Cell.Bottom <= Client.Bottom)
          << "style " << Style << ", item " << Focused << " at " << Cell.Left << "," << Cell.Top << "-" << Cell.Right
          << "," << Cell.Bottom << " in " << Client.Right << "x" << Client.Bottom;
    }
  }
}

// Virtual items: captions asked for the rows painted only, the end reached
// by key, a refresh with other rows, a window re-creation, Clear.
TEST_F(ListView, VirtualItemsServeTheCaptionsOfTheRowsShown) {
  int Generation = 0;
  std::vector<Integer> Asked;
  auto Serve = [&](Integer I, Integer C) {
    Asked.push_back(I);
    const std::string S = "g" + std::to_string(Generation) + "r" + std::to_string(I) + "c" + std::to_string(C);
    return String(S.begin(), S.end());
  };
  constexpr Integer Many = 200000;
  L->setVirtualItems(Many, Serve);
  EXPECT_TRUE(L->getVirtualItems());
  ASSERT_EQ(L->getCount(), Many);
  EXPECT_EQ(L->getItem(123456)->getCaptionW(2), u"g0r123456c2");
  auto Painted = [&] {
    Asked.clear();
    Pixel(5, 5);
    std::sort(Asked.begin(), Asked.end());
    return Asked.empty() ? std::pair<Integer, Integer>{-1, -1} : std::pair{Asked.front(), Asked.back()};
  };
  auto [Top, Bottom] = Painted();
  EXPECT_EQ(Top, 0);
  EXPECT_GT(Bottom, 3) << "a screenful of rows";
  EXPECT_LT(Bottom, 40);
  EXPECT_LT(X()->NodesMade(), 200) << "no item is made for a row never reached";

  X()->SetFocus();
  Key(VK_END);
  EXPECT_EQ(L->getItemIndex(), Many - 1);
  std::tie(Top, Bottom) = Painted();
  EXPECT_EQ(Bottom, Many - 1) << "scrolled to the end, the last row shows";
  EXPECT_GT(Top, Many - 40);
  L->getItem(Many - 1)->setCaptionW(0, u"typed");
  EXPECT_EQ(L->getItem(Many - 1)->getCaptionW(0), String(u"g0r199999c0")) << "the routine's captions stand";

  // A refresh with fewer rows from the end: the view starts again at the
  // first row and shows the new captions.
  Generation = 1;
  L->setVirtualItems(50, Serve);
  ASSERT_EQ(L->getCount(), 50);
  std::tie(Top, Bottom) = Painted();
  EXPECT_EQ(Top, 0);
  EXPECT_GT(Bottom, 3) << "rows that exist, not the old offset";
  EXPECT_EQ(L->getItem(49)->getCaptionW(1), u"g1r49c1");

  // A re-created window keeps the items, their data and the routine.
  L->getItem(7)->setData(New<TyListData>(&Live, 7).get());
  IyObject* Datum = L->getItem(7)->getData().get();
  L->setUseExplorerTheme(true);
  EXPECT_EQ(Live, 1);
  EXPECT_TRUE(L->getVirtualItems());
  ASSERT_EQ(L->getCount(), 50);
  EXPECT_EQ(L->getItem(7)->getData().get(), Datum);
  EXPECT_EQ(L->getItem(8)->getCaptionW(0), u"g1r8c0");
  std::tie(Top, Bottom) = Painted();
  EXPECT_GT(Bottom, 3) << "the tree's own painting asks the routine too";

  // Clear releases the data and ends the mode: ordinary items again.
  L->Clear();
  EXPECT_EQ(Live, 0);
  EXPECT_FALSE(L->getVirtualItems());
  EXPECT_EQ(L->getCount(), 0);
  AddItems(2);
  EXPECT_EQ(Captions(1), "10,9");
}

TEST_F(ListView, TheReportPaintsFullRowsInTheGroupsColours) {
  AddItems(3);
  L->getColumns(0)->setWidth(60);
  L->getColumns(1)->setWidth(60);
  L->getColumns(2)->setWidth(60);
  const COLORREF Normal = ColorToRGB(L->getNormalBackgroundColor());
  const COLORREF Focused = ColorToRGB(L->getFocusedSelectionBackgroundColor());
  const COLORREF Unfocused = ColorToRGB(L->getUnfocusedSelectionBackgroundColor());
  ASSERT_NE(Focused, Unfocused);
  L->setItemIndex(1);
  const TPoint P = RowPoint(1);
  const Integer Beyond = X()->ClientRect().Right - 3;  // right of the last column
  Form.SetFocus();
  EXPECT_EQ(Pixel(Beyond, P.Y), Unfocused);
  X()->SetFocus();
  ProcessMessages();
  EXPECT_EQ(Pixel(Beyond, P.Y), Focused) << "the selected row spans the control";
  EXPECT_EQ(Pixel(Beyond, RowPoint(2).Y), Normal);
  // Without items: the background only, under the header.
  L->Clear();
  EXPECT_EQ(Pixel(Beyond, P.Y), Normal);
  EXPECT_EQ(Pixel(5, X()->ClientRect().Bottom - 2), Normal);
  // Colour group B paints the header: button face, a separator of the
  // window-frame colour on each item's right edge.
  L->setColorGroup(colGroupB);
  const auto G = L->getColorManagerGroup();
  const Integer H = X()->Header().Height();
  EXPECT_EQ(Pixel(3, H / 2), ColorToRGB(G->getBtnFaceColor()));
  EXPECT_EQ(Pixel(59, H / 2), ColorToRGB(G->getWindowFrameColor()));
}

}  // namespace
