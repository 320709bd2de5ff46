// The model-bound helpers against a temporary settings folder: a colour box
// on a colour scheme's item.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "XMLViews/Dialogs/ModelHelpers_y.h"

namespace {

// A relative URL: the blank is percent-encoded.
constexpr const char16_t* SchemeFile = u"Themes/Tavrix%20Light.xml";

class ModelHelpers : public ::testing::Test {
 protected:
  // A defaults folder of the test's own holding the shipped light scheme.
  ModelHelpers() {
    std::filesystem::create_directories(Defaults / "Themes");
    for (const char* F : {"Preferences.xml", "Preferences.xsd", "Themes/Colors.xsd", "Themes/Tavrix Light.xml"})
      std::filesystem::copy_file(ShippedSettings() / F, Defaults / F);
    // The service made at start-up knew other folders.
    ReleaseSettings();
  }
  ~ModelHelpers() override { ReleaseSettings(); }
  TySettingsFolders Folders;
  std::filesystem::path Defaults = Folders / "defaults";
  TyDefaultsScope DefaultsScope{Defaults};
  TyForm Form{nullptr};
  TyModelD Scheme;
  TColorBoxW* Box = nullptr;
  void SetUp() override {
    Scheme.setXPath(u"VX:colors/VX:categories/VX:category[1]/VX:items");
    Scheme.setFileName(SchemeFile);
    Box = new TColorBoxW(&Form);
    Box->Construct();
    Box->SetParent(&Form);
  }
  void TearDown() override { GetSettings()->Open(SchemeFile, true); }
  static Ref<IXMLDOMNode> Node(StringView XPath) { return GetSettings()->Open(SchemeFile, false)->Open(XPath); }
};

TEST_F(ModelHelpers, AColourBoxShowsTheNodesColourAndWritesTheChosenOne) {
  const Ref<IXMLDOMNode> Background =
      Node(u"/VX:colors/VX:categories/VX:category[1]/VX:items/VX:item[1]/VX:background");
  Background->Set_text(u"#FF0000");
  TyColorBoxWHelper Helper;
  Helper.setModel(&Scheme);
  Helper.setXPath(u"VX:item[1]/VX:background");
  Helper.setColorBoxW(Box);
  EXPECT_TRUE(Box->GetEnabled());
  EXPECT_EQ(Box->getSelectedColor(), static_cast<TColor>(0x0000FF)) << "pure red as 0x00BBGGRR";
  EXPECT_EQ(Background->Get_text(), u"#FF0000") << "showing is no write";
  // The user chooses pure blue.
  for (Integer I = 0; I < Box->getColorsCount(); ++I) {
    if (Box->getColors(I) == static_cast<TColor>(0xFF0000)) Box->setItemIndex(I);
  }
  Box->getOnSelect()(Box->getComboBoxW());
  EXPECT_EQ(Background->Get_text(), u"#0000FF");
  // Held still: a change of the node is shown only at the last end.
  Helper.BeginNoSynchronize();
  Helper.BeginNoSynchronize();
  Background->Set_text(u"#FF0000");
  Helper.getAsMV()->Update(false);
  Helper.EndNoSynchronize();
  EXPECT_EQ(Box->getSelectedColor(), static_cast<TColor>(0xFF0000));
  Helper.EndNoSynchronize();
  EXPECT_EQ(Box->getSelectedColor(), static_cast<TColor>(0x0000FF));
  // Without the node: disabled, nothing selected.
  Helper.setXPath(u"VX:item[1]/VX:no_such_colour");
  EXPECT_FALSE(Box->GetEnabled());
  EXPECT_EQ(Box->getItemIndex(), -1);
  Helper.setColorBoxW(nullptr);
  EXPECT_FALSE(Box->getOnSelect());
}

}  // namespace
