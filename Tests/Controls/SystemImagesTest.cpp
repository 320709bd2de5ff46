// The system images: the list a drawing takes and its pixels.
#include <gtest/gtest.h>

#include "Controls/SystemImages_y.h"

namespace {
// Answers a solid picture for index 7 and records every request.
class TyFakeImageSource final : public ISystemImageSource {
 public:
  // An empty vector means that there is no picture for the index. The solid colour is opaque red,
  // which the drawing test looks for as RGB(255, 0, 0).
  std::vector<uint32_t> Render(Integer Index, Integer ListSize, Integer Width, Integer Height) override {
    // Recorded before the index is checked, so requests that get no picture are counted too.
    Asked.push_back(ListSize);
    if (Index != 7) return {};
    return std::vector<uint32_t>(static_cast<size_t>(Width * Height), 0xFFFF0000u);
  }
  std::vector<Integer> Asked;
};

class SystemImages : public ::testing::Test {
 protected:
  // Keeps the source installed before, so that TearDown can put it back before the fake one is
  // destroyed.
  void SetUp() override { Old = SetSystemImageSource(&Source); }
  void TearDown() override { SetSystemImageSource(Old); }
  TyFakeImageSource Source;
  ISystemImageSource* Old = nullptr;
};

TEST_F(SystemImages, TheLastListStrictlyBelowTheWidthIsScaled) {
  struct TyCase {
    Integer DPI, Width, ListSize;
  };
  // At 96 DPI the lists are 16, 32, 48 and 256. A width of 32 still takes 16, as the list must be
  // strictly smaller, and 33 takes 32. Where no list is smaller, the first is used. At 144 DPI the
  // first three grow by half and 256 stays.
  for (const TyCase& C :
       {TyCase{96, 1, 16}, TyCase{96, 16, 16}, TyCase{96, 32, 16}, TyCase{96, 33, 32}, TyCase{96, 48, 32},
        TyCase{96, 49, 48}, TyCase{96, 256, 48}, TyCase{96, 257, 256}, TyCase{96, 1000, 256}, TyCase{144, 24, 24},
        TyCase{144, 48, 24}, TyCase{144, 49, 48}, TyCase{144, 73, 72}, TyCase{144, 257, 256}}) {
    Ref<IySystemImages> Images = New<CySystemImages>(C.DPI);
    EXPECT_EQ(Images->ItemForWidth(C.Width)->getImageSize().cx, C.ListSize) << C.DPI << " dpi, " << C.Width;
  }
  Ref<IySystemImages> At144 = New<CySystemImages>(144);
  std::vector<Integer> Sizes;
  for (Integer I = 0; I < At144->getCount(); ++I) Sizes.push_back(At144->getItem(I)->getImageSize().cy);
  EXPECT_EQ(Sizes, (std::vector<Integer>{24, 48, 72, 256}));
}

TEST_F(SystemImages, DrawsTheScaledPictureOnlyInItsRectangle) {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, 60, 60);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  Ref<IySystemImages> Images = New<CySystemImages>(96);
  Images->Draw(DC, 7, 10, 20, 33, 33);
  // A width of 33 takes the list of 32, and one draw asks the source just once.
  EXPECT_EQ(Source.Asked, std::vector<Integer>{32});
  EXPECT_EQ(GetPixel(DC, 10, 20), RGB(255, 0, 0));
  // The rectangle covers columns 10 to 42 and rows 20 to 52, so this is its last pixel and column
  // 43 is already outside.
  EXPECT_EQ(GetPixel(DC, 42, 52), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(DC, 43, 52), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(DC, 9, 20), RGB(255, 0, 0));
  // An index the source does not have, or no source: nothing drawn.
  Images->Draw(DC, 8, 0, 0, 8, 8);
  SetSystemImageSource(nullptr);
  Images->Draw(DC, 7, 0, 0, 8, 8);
  EXPECT_NE(GetPixel(DC, 0, 0), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(DC, 7, 7), RGB(255, 0, 0));
  SetSystemImageSource(&Source);
  // The bitmap has to be deselected first, since GDI does not delete one that is still selected
  // into a DC.
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
  EXPECT_EQ(GetSystemImages().get(), GetSystemImages().get()) << "one process-wide object";
  ReleaseSystemImages();
}
}  // namespace
