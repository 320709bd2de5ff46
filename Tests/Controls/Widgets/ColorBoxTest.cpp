// The colour box: its entries per style, setting colours (with and without
// "Custom..."), the hex texts, the colour dialog through the answerer hook,
// and the swatches' pixels.
#include <gtest/gtest.h>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/Widgets/ColorBoxW_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/TaskDialog_y.h"

namespace {

// A colour box on a shown form, with Selects counting its OnSelect events. Tests reset or remember
// the counter, because setting styles and colours can fire the event too.
class ColorBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(20, 20, 400, 300);
    Box = new TColorBoxW(&Form);
    // Construct completes the box after new and comes before it gets a parent; the box made by
    // hand in the 144 DPI test follows the same order.
    Box->Construct();
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 200, 24);
    Box->setOnSelect([this](TComboBoxW*) { ++Selects; });
    Form.Show();
  }
  void TearDown() override {
    // The list must not be open when the form goes. The dialog answerer is global and refers to
    // locals of the test that set it, so it has to be removed before another test can open the
    // dialog.
    Box->getComboBoxW()->RollUp();
    SetColorDialogAnswerer(nullptr);
  }
  // Opens the list and releases the mouse on line Index.
  void ChooseByMouse(Integer Index) {
    TComboBoxW* C = Box->getComboBoxW();
    C->DropDown();
    TDropDownW* L = C->getDropDownW();
    // Two pixels below the top of the line, counted from the top of an unscrolled list. The x runs
    // through 20 to 24, so that successive calls move the pointer to a new place and the move is
    // noticed.
    const TPoint P{20 + Moves++ % 5, Index * L->getLineHeight() + 2};
    InjectMouse(L, 2, 0, P, Time += 10);
    // The second number is the kind of event: 2 moves, 0 presses, 1 releases. Time jumps by 1000
    // before the press to keep it apart from an earlier click.
    InjectMouse(L, 0, 1, P, Time += 1000);
    InjectMouse(L, 1, 1, P, Time += 10);
  }
  uint64_t Time = 12000000;
  int Moves = 0;
  TyForm Form{nullptr};
  TColorBoxW* Box = nullptr;
  int Selects = 0;
};

TEST_F(ColorBox, EntriesPerStyle) {
  const struct {
    TColorBoxWStyles Styles;
    // Black is the position of the entry of that name. "Custom..." goes in front and pushes it
    // from 0 to 1, and the selection moves along, so black stays selected in all four cases.
    Integer Count, Selected, Black;
    const Char* Last;
  } Cases[] = {{0, 16, 0, 0, u"Yellow"},
               {ColorBoxWStyles(cbsCustom), 17, 1, 1, u"Yellow"},
               {ColorBoxWStyles(cbsTransparent), 17, 0, 0, u"Transparent"},
               {ColorBoxWStyles(cbsCustom) | ColorBoxWStyles(cbsTransparent), 18, 1, 1, u"Transparent"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Styles);
    Box->setStyles(C.Styles);
    TComboBoxW* Combo = Box->getComboBoxW();
    EXPECT_EQ(Box->getColorsCount(), C.Count);
    EXPECT_EQ(Box->getItemIndex(), C.Selected);
    EXPECT_EQ(Box->getSelectedColor(), 0x000000);
    EXPECT_EQ(Box->getSelectedColorHex(), u"#000000");
    EXPECT_EQ(Combo->getItems(C.Black), u"Black");
    EXPECT_EQ(Combo->getItems(C.Black + 11), u"Red");
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red and not blue.
    EXPECT_EQ(Box->getColors(C.Black + 11), 0x0000FF);
    EXPECT_EQ(Combo->getItems(C.Count - 1), C.Last);
    for (Integer I = 0; I < C.Count; ++I) EXPECT_EQ(Combo->getItemsImageIndexes(I), I) << "image = position";
  }
  EXPECT_EQ(Box->getComboBoxW()->getStyle(), boxDropDownList);
}

TEST_F(ColorBox, SettingColoursAndHexTexts) {
  Box->setSelectedColor(0x0000FF);
  EXPECT_EQ(Box->getItemIndex(), 11);
  Box->setSelectedColor(0x123456);
  EXPECT_EQ(Box->getItemIndex(), 11) << "without Custom an unknown colour changes nothing";
  // The text is in red, green, blue order, so this is the COLORREF 0x00FFFF, which belongs to the
  // Yellow entry.
  Box->setSelectedColorHex(u"#FFFF00");
  EXPECT_EQ(Box->getComboBoxW()->getText(), u"Yellow");
  Box->setItemIndex(-1);
  EXPECT_EQ(Box->getSelectedColor(), NoColorValue);
  EXPECT_EQ(Box->getSelectedColorHex(), u"NO COLOR");

  Box->setStyles(ColorBoxWStyles(cbsCustom) | ColorBoxWStyles(cbsTransparent));
  Selects = 0;
  Box->setSelectedColor(NoColorValue);
  EXPECT_EQ(Box->getItemIndex(), 0) << "no colour is Custom's colour before one is chosen";
  Box->setSelectedColor(0x123456);
  EXPECT_EQ(Box->getItemIndex(), 0);
  EXPECT_EQ(Box->getColors(0), 0x123456);
  // The bytes turn round between value and text: in 0x123456 the lowest byte, 56, is red and comes
  // first.
  EXPECT_EQ(Box->getSelectedColorHex(), u"#563412");
  // Taken after the first custom colour was set, so that exactly the replacement below is counted.
  // The entry's text is the same before and after it.
  const int Before = Selects;
  Box->setSelectedColor(0x654321);
  EXPECT_EQ(Box->getColors(0), 0x654321) << "the custom colour is replaced";
  EXPECT_EQ(Selects, Before + 1) << "and OnSelect fires though the text stays";
  Box->setSelectedColor(0x654321);
  EXPECT_EQ(Selects, Before + 1) << "the colour Custom holds just selects it";
  Box->setSelectedColor(NoneColorValue);
  // Transparent is the last of the 18 entries and stands for NoneColorValue, whose hex text is
  // empty.
  EXPECT_EQ(Box->getItemIndex(), 17);
  EXPECT_EQ(Box->getSelectedColorHex(), u"");
  // Custom holds 0x654321 by now, so no entry matches NoColorValue any more. Custom is selected
  // and its colour is overwritten with it.
  Box->setSelectedColorHex(u"NO COLOR");
  EXPECT_EQ(Box->getItemIndex(), 0) << "no colour is no entry's now: Custom takes it";
  EXPECT_EQ(Box->getSelectedColor(), NoColorValue);
}

TEST_F(ColorBox, CustomOpensTheColourDialogOnEveryClosing) {
  Box->setStyles(ColorBoxWStyles(cbsCustom));
  std::vector<TyColorDialogConfig> Requests;
  bool Confirm = true;
  // The request is copied before the answer is written into it, so Requests keeps the preset
  // colour. Confirm is captured by reference, which lets the test switch to cancelling without a
  // new answerer.
  SetColorDialogAnswerer([&](TyColorDialogConfig& C) {
    Requests.push_back(C);
    C.Color = 0x00ABCDEF;
    return Confirm;
  });
  ChooseByMouse(3);
  EXPECT_TRUE(Requests.empty()) << "another entry opens nothing";
  Selects = 0;
  ChooseByMouse(0);
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Color, NoColorValue) << "preset with Custom's colour";
  EXPECT_EQ(Requests[0].CustomColors, std::vector<String>{u"ColorA=ff000000"});
  EXPECT_EQ(Box->getSelectedColor(), 0x00ABCDEF);
  EXPECT_GE(Selects, 1);
  Confirm = false;
  // Custom is already the selected entry, so the selection does not change; the dialog opens all
  // the same.
  ChooseByMouse(0);
  ASSERT_EQ(Requests.size(), 2u);
  // The custom colour also travels as ColorA in eight hex digits, now the one accepted in the
  // first dialog.
  EXPECT_EQ(Requests[1].CustomColors, std::vector<String>{u"ColorA=00abcdef"});
  EXPECT_EQ(Box->getSelectedColor(), 0x00ABCDEF) << "cancelling keeps the custom colour";
}

TEST_F(ColorBox, SwatchPixels) {
  Box->setStyles(ColorBoxWStyles(cbsCustom) | ColorBoxWStyles(cbsTransparent));
  TColorBoxImageListW* Images = Box->getImages();
  // Drawn at 2, 3 a 12 x 10 swatch covers x 2 to 13 and y 3 to 12. Its corners are therefore 2, 3
  // and 13, 12, and x = 14 is the first column outside.
  Images->AdjustSize(12, 10);
  EXPECT_EQ(Images->getWidth(), 12);
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, 20, 20);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  const COLORREF Ground = RGB(0, 200, 0);
  // Repaints the whole bitmap in a green the swatches do not use, so nothing of the previous one
  // remains and an untouched pixel is recognised.
  auto Draw = [&](Integer Index) {
    const TRect All{0, 0, 20, 20};
    HBRUSH B = CreateSolidBrush(Ground);
    FillRect(DC, &All, B);
    DeleteObject(B);
    TCanvas Canvas(DC);
    Images->DoDraw(Index, Canvas, 2, 3, 0, true);
  };
  // Red is at 11 in the plain list and at 12 here, because the style puts "Custom..." in front.
  Draw(12);  // red
  EXPECT_EQ(GetPixel(DC, 7, 7), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(DC, 2, 3), RGB(0, 0, 0)) << "black frame";
  EXPECT_EQ(GetPixel(DC, 13, 12), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(DC, 14, 7), Ground) << "the swatch ends at the list's width";
  Draw(0);  // Custom... without a colour
  EXPECT_EQ(GetPixel(DC, 7, 7), RGB(255, 255, 255));
  Draw(17);  // Transparent
  EXPECT_EQ(GetPixel(DC, 7, 7), Ground) << "no fill";
  int Black = 0, Clear = 0;
  // Walks along the top edge of the frame. Both colours must turn up, since a solid line would
  // leave nothing clear and a missing one nothing black.
  for (Integer X = 2; X < 14; ++X) (GetPixel(DC, X, 3) == RGB(0, 0, 0) ? Black : Clear) += 1;
  EXPECT_GT(Black, 2);
  EXPECT_GT(Clear, 2) << "a dotted frame";
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
}

TEST_F(ColorBox, FillsItsBoundsAt144DPI) {
  TyForm Big(nullptr);
  Big.SetBounds(1100, 10, 400, 200);  // on the 144 DPI screen
  auto* B = new TColorBoxW(&Big);
  B->Construct();
  B->SetParent(&Big);
  B->SetBounds(10, 10, 200, 24);
  Big.Show();
  TComboBoxW* C = B->getComboBoxW();
  // 200 x 144 / 96 = 300: showing the form on that screen scales the width set before.
  EXPECT_EQ(B->Width(), 300);
  EXPECT_EQ(C->BoundsRect(), (TRect{0, 0, B->Width(), B->Height()})) << "the combo box fills the colour box";
  EXPECT_EQ(C->Height(), C->getCanvasCharHeight() + 12) << "and takes its height from its font";
  const Integer W = GetSystemMetricsForDpi(SM_CXVSCROLL, 144);
  EXPECT_EQ(C->getDropDownButtonW()->BoundsRect(), (TRect{300 - W, 0, 300, C->Height()}));
}

TEST_F(ColorBox, TheImageListManagerSizesTheSwatches) {
  const Integer Size = ImageListSizes(144).ColorSwatch;
  ASSERT_GT(Size, 16);
  // The form stays where it is, so only the 144 passed here can ask for the larger swatches.
  ImageListManager()->AdjustImageListsOfForm(&Form, 144);
  EXPECT_EQ(Box->getImages()->getWidth(), Size);
  EXPECT_EQ(Box->getImages()->getHeight(), Size);
}

TEST_F(ColorBox, ColourObjectsOrderByValue) {
  const Ref<IyObject> A = New<CyColor>(0x10), B = New<CyColor>(0x30);
  EXPECT_LT(A->CompareToObject(B), 0);
  EXPECT_EQ(A->CompareToObject(New<CyColor>(0x10)), 0);
  EXPECT_TRUE(A->IsSameAsObject(New<CyColor>(0x10)));
  EXPECT_EQ(Ref<IyObject>(New<CyColor>(NoColorValue))->CompareToObject(New<CyColor>(0)),
            static_cast<int32_t>(NoColorValue))
      << "signed 32-bit difference";
  EXPECT_FALSE(A->IsSameAsObject(New<CyObject>()));
  // A newly made object finds the Red entry, so the search compares values and not object
  // identity.
  EXPECT_EQ(Box->getComboBoxW()->ItemsIndexOfObject(New<CyColor>(0x0000FF)), 11);
  TClass C = FindClass(u"TColorBoxW");
  ASSERT_NE(C, nullptr);
  auto* Made = static_cast<TColorBoxW*>(C->Create(&Form));
  // The set is read with a blank after the comma and written without one; both styles together
  // give 16 + 2 entries.
  FindPropInfo(C, u"Styles")->Set(Made, u"[cbsCustom, cbsTransparent]");
  EXPECT_EQ(Made->getColorsCount(), 18);
  EXPECT_EQ(FindPropInfo(C, u"Styles")->Get(Made), u"[cbsCustom,cbsTransparent]");
  delete Made;
}

}  // namespace
