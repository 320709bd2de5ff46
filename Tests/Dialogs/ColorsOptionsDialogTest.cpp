// The colours dialog over a scheme of the test's own with a user copy that
// differs from the program's copy: edits reach the colouring manager at
// once, any answer but OK puts the user's colours back, "Use defaults"
// never makes the program's copy the user's unless confirmed, and the
// previews of the categories.
#include <gtest/gtest.h>

#include "Coloring/ColoringTestSupport.h"
#include "Dialogs/ColorsOptionsDialog_xT.h"
#include "Dialogs/Dialogs_xT.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLViews/Previewers_y.h"

namespace {

std::string ColorsTestScheme(const std::string& TextBackground) {
  return SchemeText({{"Editor", {{"Text", TextBackground, "#000000"}, {"Selection", "#3399FF", "#FFFFFF"}}},
                     {"XML", {{"Tag", "", "#800000"}, {"Attribute", "", "#FF0000"}}}});
}

class ColorsDialog : public ColoringFixture {
 protected:
  ColorsDialog() {
    WriteScheme("Test", ColorsTestScheme("#FFFFFF"));
    WriteBytes(Folders.UserSettings() / "Themes" / "Test.xml", ColorsTestScheme("#FFFFE0"));
    MakeManager()->Activate(u"Test");
  }
  ~ColorsDialog() override { ReleaseDialogs(); }
  static TColor TextBackground() { return Item(u"Editor", u"Text")->getBackgroundColor(); }
  static TModalResult Show(const std::function<TModalResult(TxColorsOptionsDialog*)>& While) {
    TxColorsOptionsDialog* D = GetColorsOptionsDialog();
    WhenModal(D, While);
    return D->ShowModal();
  }
  // Runs While once the dialog is in its modal loop: a wait while the
  // dialog is made and shown may serve the posted work before that (the
  // dialog not yet filled in, and its answer then cleared as the loop
  // begins, so that the loop never ends).
  static void WhenModal(TxColorsOptionsDialog* D, const std::function<TModalResult(TxColorsOptionsDialog*)>& While) {
    PostToMainThread([D, While] {
      if (D->Modal()) D->SetModalResult(While(D));
      else WhenModal(D, While);
    });
  }
};

TEST_F(ColorsDialog, CancelPutsBackEveryChangedColour) {
  ASSERT_EQ(TextBackground(), TColor(0xE0FFFF)) << "the user's copy is in use";
  const auto Before = SchemeColors(GetSettings()->Open(u"Themes/Test.xml", false)->Open(u"/VX:colors/VX:categories"));
  Show([](TxColorsOptionsDialog* D) {
    EXPECT_EQ(D->CategoriesCB->getItemsCount(), 2);
    EXPECT_EQ(D->ItemsLV->getCount(), 2);
    D->SetItemColor(true, TColor(0x0000FF));
    EXPECT_EQ(TextBackground(), TColor(0x0000FF)) << "the editors see the change at once";
    D->ItemsLV->setItemIndex(1);
    D->ItemsLVSelect();
    D->SetItemColor(false, TColor(0x00FF00));
    D->CategoriesCB->setItemIndex(1);
    D->CategoriesCBSelect();
    D->SetItemColor(true, TColor(0x123456));
    return mrCancel;
  });
  EXPECT_EQ(SchemeColors(GetSettings()->Open(u"Themes/Test.xml", false)->Open(u"/VX:colors/VX:categories")), Before);
  EXPECT_EQ(TextBackground(), TColor(0xE0FFFF));
}

TEST_F(ColorsDialog, DefaultsReachTheUserOnlyWhenConfirmed) {
  const std::filesystem::path UserCopy = Folders.UserSettings() / "Themes" / "Test.xml";
  Show([](TxColorsOptionsDialog* D) {
    D->UseDefaultsButton->Click();
    EXPECT_EQ(TextBackground(), TColor(0xFFFFFF));
    EXPECT_EQ(D->ItemBackgroundColor->getSelectedColor(), TColor(0xFFFFFF)) << "the boxes follow";
    return mrCancel;
  });
  EXPECT_EQ(TextBackground(), TColor(0xE0FFFF));
  GetSettings()->SaveAll(false);
  EXPECT_NE(ReadBytes(UserCopy).find("#FFFFE0"), std::string::npos) << "the defaults were saved over the user's copy";

  EXPECT_EQ(Show([](TxColorsOptionsDialog* D) {
              D->UseDefaultsButton->Click();
              return mrOk;
            }),
            mrOk);
  EXPECT_EQ(TextBackground(), TColor(0xFFFFFF));
  GetSettings()->SaveAll(false);
  EXPECT_EQ(ReadBytes(UserCopy).find("#FFFFE0"), std::string::npos);
}

TEST_F(ColorsDialog, TheEditorCategoryPreviewsItsPlainTextSampleTheOthersTheirDocuments) {
  Show([](TxColorsOptionsDialog* D) {
    EXPECT_TRUE(D->Previewer->getIsText()) << "Editor";
    EXPECT_NE(D->Previewer->getEditor()->getFullText().find(u"error marker"), String::npos);
    D->CategoriesCB->setItemIndex(1);
    D->CategoriesCBSelect();
    EXPECT_FALSE(D->Previewer->getIsText()) << "XML";
    EXPECT_NE(D->Previewer->getEditor()->getFullText().find(u"<catalog"), String::npos);
    EXPECT_EQ(D->ItemsLV->getItemIndex(), 0) << "the first item is selected";
    return mrCancel;
  });
}

}  // namespace
