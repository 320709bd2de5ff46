// The drop caret on a real window's surface: the bar and the pixels under
// it, nested hides, the shared position and foreign windows.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Editor/CaretInfo_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/GuiWindow_y.h"

namespace {

struct CaretInfo : ::testing::Test {
  TyForm Form{nullptr};
  HWND Window = nullptr;
  HDC DC = nullptr;
  void SetUp() override {
    Form.SetBounds(40, 40, 200, 150);
    Window = Form.Handle();
    DC = GetDC(Window);
    // A known background: white with one blue pixel where the bar goes.
    HBRUSH White = CreateSolidBrush(0xFFFFFF);
    const TRect All{0, 0, 100, 100};
    FillRect(DC, &All, White);
    DeleteObject(White);
    SetPixel(DC, 11, 15, 0xFF0000);
  }
  void TearDown() override { ReleaseDC(Window, DC); }
  COLORREF At(int X, int Y) { return GetPixel(DC, X, Y); }
};

TEST_F(CaretInfo, ShowsABarAndPutsThePixelsBack) {
  const Ref<CyCaretInfo> C = New<CyCaretInfo>(Window, nullptr, 7, 20);
  EXPECT_EQ(C->getSize().cx, 2);  // the width follows the height
  EXPECT_EQ(C->getSize().cy, 20);
  const COLORREF Bar = ColorToRGB(C->getColor());
  C->setPos(TPoint{10, 10});
  ASSERT_TRUE(C->Show(Window));
  EXPECT_EQ(At(10, 10), Bar);
  EXPECT_EQ(At(11, 29), Bar);
  EXPECT_EQ(At(12, 10), 0xFFFFFFu);  // beside the bar
  // Moving a shown caret restores the old place first.
  C->setPos(TPoint{30, 10});
  EXPECT_EQ(At(11, 15), 0xFF0000u);
  EXPECT_EQ(At(30, 10), Bar);
  ASSERT_TRUE(C->Hide(Window));
  EXPECT_EQ(At(30, 10), 0xFFFFFFu);
}

TEST_F(CaretInfo, HidesNestAndThePositionIsShared) {
  const Ref<CyCaretInfo> A = New<CyCaretInfo>(Window, nullptr, 1, 10);
  const Ref<CyCaretInfo> B = New<CyCaretInfo>(Window, nullptr, 1, 10);
  A->setPos(TPoint{50, 50});
  EXPECT_EQ(B->getPos(), (TPoint{50, 50}));
  const COLORREF Bar = ColorToRGB(A->getColor());
  A->Hide(Window);
  A->Hide(Window);
  A->Show(Window);
  EXPECT_EQ(A->getShowCount(), -1);
  EXPECT_NE(At(50, 50), Bar);
  A->Show(Window);
  A->Show(Window);
  EXPECT_EQ(A->getShowCount(), 1);  // shows do not nest beyond one
  EXPECT_EQ(At(50, 50), Bar);
  // Another window's request changes nothing.
  TyForm Other{nullptr};
  EXPECT_FALSE(A->Hide(Other.Handle()));
  EXPECT_EQ(A->getShowCount(), 1);
  EXPECT_TRUE(A->Hide(nullptr));
  EXPECT_EQ(At(50, 50), 0xFFFFFFu);
}

TEST_F(CaretInfo, ABitmapGivesColourAndHeight) {
  HDC Mem = CreateCompatibleDC(DC);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, 3, 30);
  HGDIOBJ Old = SelectObject(Mem, Bitmap);
  SetPixel(Mem, 0, 0, 0x00FF00);
  SelectObject(Mem, Old);
  DeleteDC(Mem);
  const Ref<CyCaretInfo> C = New<CyCaretInfo>(Window, Bitmap, 9, 9);
  EXPECT_EQ(C->getSize().cx, 3);
  EXPECT_EQ(C->getSize().cy, 30);
  EXPECT_EQ(ColorToRGB(C->getColor()), 0x00FF00u);
  DeleteObject(Bitmap);
}

}  // namespace
