// The explorer list: system images drawn at the view's icon size, only for
// the items that can show; Select adding to the selection; sort markers;
// data kept across a theme change; the column images that never stick.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/SystemImages_y.h"
#include "Controls/Widgets/ListExplorer_y.h"
#include "Controls/Widgets/TreeViewW_y.h"
#include "Platform/Gui/Gdi_y.h"

namespace {

// Index 5 is solid red, 6 solid blue; every request is recorded.
class TyExplorerImageSource final : public ISystemImageSource {
 public:
  // The request is recorded before the index check, so an index without an image still counts as
  // asked. An empty vector means there is no image. Otherwise the result holds Width * Height
  // opaque pixels with alpha in the top byte and red next, so index 5 gives 0xFFFF0000.
  std::vector<uint32_t> Render(Integer Index, Integer ListSize, Integer Width, Integer Height) override {
    Asked.push_back({Index, ListSize, Width});
    if (Index != 5 && Index != 6) return {};
    return std::vector<uint32_t>(static_cast<size_t>(Width * Height), Index == 5 ? 0xFFFF0000u : 0xFF0000FFu);
  }
  struct TyAsk {
    Integer Index, ListSize, Width;
  };
  std::vector<TyAsk> Asked;
};

// Counts itself in and out through the pointer, so the counter must outlive every datum. A count
// above the number of items means a leaked reference, one below it a datum released too early.
class TyExplorerData : public CyObject {
 public:
  explicit TyExplorerData(int* Live) : _Live(Live) { ++*_Live; }
  ~TyExplorerData() noexcept override { --*_Live; }
  int* _Live;
};

class ListExplorer : public ::testing::Test {
 protected:
  // The recording source goes in before the list exists, so no paint of this list can reach the
  // previous source, which is kept in Old for TearDown.
  void SetUp() override {
    Old = SetSystemImageSource(&Source);
    ReleaseSystemImages();
    Form.SetBounds(40, 40, 420, 300);
    L = new TListExplorer(&Form);
    L->SetParent(&Form);
    L->SetBounds(10, 10, 300, 200);
    L->setSmallImages(&Small);
    L->setLargeImages(&Large);
    Form.Show();
    L->setViewStyle(vsReport);
    for (const char16_t* C : {u"Name", u"Size"}) L->InsertColumnAtEnd()->setCaptionW(C);
  }
  // The list goes first, while the recording source is still installed and the form, its parent,
  // is still alive. The earlier source comes back last.
  void TearDown() override {
    delete L;
    L = nullptr;
    ReleaseSystemImages();
    SetSystemImageSource(Old);
  }
  void AddItems(int N, Integer Image = 5) {
    L->BeginUpdate();
    for (int I = 0; I < N; ++I) {
      auto Item = L->InsertBefore(nullptr);
      const std::string A = "file" + std::to_string(I);
      Item->setCaptionW(0, String(A.begin(), A.end()));
      Item->setImageIndex(Image);
      Item->setData(New<TyExplorerData>(&Live).get());
    }
    L->EndUpdate();
  }
  TListViewExtra* X() { return L->getListViewExtra(); }
  // Paints the inner list into a bitmap and reads it.
  std::vector<COLORREF> Paint(const std::vector<TPoint>& Points) {
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP B = CreateCompatibleBitmap(DC, X()->Width(), X()->Height());
    HGDIOBJ OldB = SelectObject(DC, B);
    // WM_PAINT with a device context in WPARAM draws into that context, so the pixels don't depend
    // on what the screen shows.
    X()->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    std::vector<COLORREF> R;
    for (TPoint P : Points) R.push_back(GetPixel(DC, P.X, P.Y));
    // A bitmap can't be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(DC, OldB);
    DeleteObject(B);
    DeleteDC(DC);
    return R;
  }
  // Members are destroyed in reverse order, so the form goes before the image lists, the counter
  // and the source declared above it.
  TyExplorerImageSource Source;
  ISystemImageSource* Old = nullptr;
  TyFakeImageList Small, Large;
  int Live = 0;
  TyForm Form{nullptr};
  TListExplorer* L = nullptr;
};

constexpr COLORREF ExplorerRed = RGB(255, 0, 0);

TEST_F(ListExplorer, EveryViewDrawsTheSystemImageAtItsListsSize) {
  AddItems(3);
  Large.AdjustSize(48, 48);
  struct TyCase {
    TViewStyle Style;
    Integer Size;
  };
  for (const TyCase C : {TyCase{vsReport, 16}, TyCase{vsSmallIcon, 16}, TyCase{vsList, 16}, TyCase{vsIcon, 48}}) {
    L->setViewStyle(C.Style);
    // Read after the style is set, because both the place and the size of the icon depend on the
    // view.
    const TRect R = L->getItem(1)->getIconRect();
    EXPECT_EQ(R.Right - R.Left, C.Size) << C.Style;
    EXPECT_EQ(R.Bottom - R.Top, C.Size) << C.Style;
    Source.Asked.clear();
    // Right and Bottom are exclusive: for an icon from 4 to 20, pixel 19 is the last one inside
    // and 20 the first outside. The first two points are opposite corners, the others lie one
    // pixel beyond each side.
    const auto P = Paint(
        {TPoint{R.Left, R.Top}, TPoint{R.Right - 1, R.Bottom - 1}, TPoint{R.Right, R.Top}, TPoint{R.Left - 1, R.Top}});
    EXPECT_EQ(P[0], ExplorerRed) << C.Style;
    EXPECT_EQ(P[1], ExplorerRed) << C.Style;
    EXPECT_NE(P[2], ExplorerRed) << C.Style << ": nothing outside the icon";
    EXPECT_NE(P[3], ExplorerRed) << C.Style;
    ASSERT_FALSE(Source.Asked.empty());
    // 48 pixels come from the 32-pixel list scaled up; 16 from the 16 one.
    EXPECT_EQ(Source.Asked.back().ListSize, C.Size == 48 ? 32 : 16) << C.Style;
  }
  // An index the images do not have draws nothing.
  L->setViewStyle(vsReport);
  L->getItem(0)->setImageIndex(9);
  const TRect R = L->getItem(0)->getIconRect();
  EXPECT_NE(Paint({TPoint{R.Left + 2, R.Top + 2}})[0], ExplorerRed);
}

TEST_F(ListExplorer, APaintDrawsOnlyTheItemsThatCanShow) {
  AddItems(2000);
  Source.Asked.clear();
  Paint({TPoint{0, 0}});
  const size_t Report = Source.Asked.size();
  EXPECT_GT(Report, 3u);
  EXPECT_LT(Report, 40u) << "a 200-pixel list shows a few rows, not 2000";
  L->setViewStyle(vsList);
  Source.Asked.clear();
  Paint({TPoint{0, 0}});
  EXPECT_GT(Source.Asked.size(), 3u);
  EXPECT_LT(Source.Asked.size(), 200u);
}

TEST_F(ListExplorer, SelectAddsToTheSelection) {
  L->setMultiSelect(true);
  AddItems(4);
  L->Select(L->getItem(1)->getListItem());
  L->Select(L->getItem(3)->getListItem());
  // Selecting nullptr neither adds an item nor clears the two already selected.
  L->Select(nullptr);
  EXPECT_EQ(L->getSelectedItemCount(), 2);
  EXPECT_EQ(L->getSelectedItem(0)->Index, 1u);
  EXPECT_EQ(L->getSelectedItem(1)->Index, 3u);
  // An index past the last selected item gives nullptr instead of failing.
  EXPECT_EQ(L->getSelectedItem(2), nullptr);
}

TEST_F(ListExplorer, SortingThreeTimesAlternatesWithOneMarker) {
  AddItems(3);
  // Sorted is the one-based column with the direction as its sign, since a zero could carry none:
  // column 0 is 1 upwards and -1 downwards. Only the sign is used here, to turn the comparison
  // round.
  const auto ByName = [this](TListItem* A, TListItem* B, Integer Sorted) {
    const Integer R = L->WrapItem(A)->getCaptionW(0).compare(L->WrapItem(B)->getCaptionW(0));
    return Sorted < 0 ? -R : R;
  };
  std::vector<Integer> Signs;
  for (int I = 0; I < 3; ++I) {
    L->CustomSort(ByName, 0, dirSortChange);
    Signs.push_back(L->getSortedColumn());
    const String C = L->getColumns(0)->getCaptionW();
    const size_t Up = C.find(ListViewSortUpMarker), Down = C.find(ListViewSortDownMarker);
    // The two flags differ only if one marker is present and the other is missing.
    EXPECT_NE(Up == String::npos, Down == String::npos) << "exactly one marker";
    // The first and last occurrence coincide only if the marker was not appended a second time.
    EXPECT_EQ(Up == String::npos ? C.rfind(ListViewSortDownMarker) : C.rfind(ListViewSortUpMarker),
              Up == String::npos ? Down : Up);
  }
  EXPECT_EQ(Signs, (std::vector<Integer>{1, -1, 1}));
  EXPECT_EQ(L->getItem(0)->getCaptionW(0), u"file0");
}

TEST_F(ListExplorer, AThemeChangeKeepsItemsAndDataAndColumnImagesNeverStick) {
  AddItems(3);
  EXPECT_EQ(L->getColumns(0)->getFormat(), LVCFMT_BITMAP_ON_RIGHT) << "a new column's native format";
  EXPECT_EQ(L->getColumns(0)->getWidth(), 100);
  L->getItem(2)->setOverlayIndex(2);
  // Switching there and back takes the items through two changes, so a reference lost or doubled
  // in either would show in Live.
  L->setUseExplorerTheme(true);
  L->setUseExplorerTheme(false);
  EXPECT_EQ(L->getCount(), 3);
  EXPECT_EQ(L->getColumnCount(), 2);
  EXPECT_EQ(Live, 3) << "data neither released nor duplicated";
  EXPECT_EQ(L->getItem(2)->getOverlayIndex(), 2);
  L->setColumnImages(&Small);
  EXPECT_EQ(L->getColumnImages(), nullptr);
  int Deleted = 0;
  // Set after the theme changes, so the count below covers the removal alone.
  L->OnDeleting = [&](TListExplorer* Sender, IyListExplorerItem* Item) {
    EXPECT_EQ(Sender, L);
    EXPECT_NE(Item, nullptr);
    ++Deleted;
  };
  L->Remove(L->getItem(0)->getListItem());
  EXPECT_EQ(Deleted, 1);
  EXPECT_EQ(Live, 2);
  // Clearing here also leaves no items for TearDown, when the locals the handler refers to are
  // gone.
  L->Clear();
  EXPECT_EQ(Live, 0);
}

// The tree view draws its node images from the system images too, over
// the cell its image list sizes.
TEST_F(ListExplorer, TheTreeDrawsSystemImagesInItsImageCells) {
  auto* T = new TTreeViewW(&Form);
  T->SetParent(&Form);
  T->SetBounds(10, 220, 300, 60);
  T->setImages(&Small);
  const auto Root = T->InsertBefore(nullptr, nullptr);
  Root->setCaptionW(u"root");
  Root->setImageIndex(false, 6);
  Form.Show();
  TTreeViewExtra* X = T->getTreeViewExtra();
  // The cell is in client coordinates of the inner tree, the same ones the bitmap is read in.
  const TRect I = X->ImageCell(Root->getTreeNode());
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP B = CreateCompatibleBitmap(DC, X->Width(), X->Height());
  HGDIOBJ OldB = SelectObject(DC, B);
  X->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  const Integer MidY = (I.Top + I.Bottom) / 2;
  EXPECT_EQ(GetPixel(DC, I.Left + (I.Right - I.Left) / 2, MidY), RGB(0, 0, 255));
  EXPECT_NE(GetPixel(DC, I.Right + 3, MidY), RGB(0, 0, 255)) << "nothing outside the image cell";
  SelectObject(DC, OldB);
  DeleteObject(B);
  DeleteDC(DC);
  // The tree is this test's own and is deleted here, before TearDown takes the image source away.
  delete T;
}

}  // namespace
