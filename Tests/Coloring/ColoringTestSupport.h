// A colouring manager over schemes of the test's own: a private user
// folder, a defaults folder holding the shipped "Preferences.xml", the
// scheme schema and the schemes a test writes, and a manager whose scheme
// registry lists that defaults folder's "Themes". Every process-wide
// colouring object is dropped at the end.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "Coloring/ColorCategories_y.h"
#include "Coloring/ColoringManager_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"

struct TyTestItem {
  std::string Name, Background, Foreground;
};
struct TyTestCategory {
  std::string Name;
  std::vector<TyTestItem> Items;
};

// A scheme file's text with the given categories.
inline std::string SchemeText(const std::vector<TyTestCategory>& Categories) {
  std::string Body = "<categories>";
  for (const auto& C : Categories) {
    Body += "<category><name>" + C.Name + "</name><items>";
    for (const auto& I : C.Items)
      Body += "<item><name>" + I.Name + "</name><background>" + I.Background + "</background><foreground>" +
              I.Foreground + "</foreground></item>";
    Body += "</items></category>";
  }
  return SettingsText("Colors", "colors", Body + "</categories>");
}

// A scheme whose "Editor" "Text" has the given background.
inline std::string EditorScheme(const std::string& TextBackground) {
  return SchemeText({{"Editor", {{"Text", TextBackground, "#000000"}}}});
}

class ColoringFixture : public ::testing::Test {
 protected:
  ColoringFixture() {
    std::filesystem::create_directories(Defaults / "Themes");
    for (const char* F : {"Preferences.xml", "Preferences.xsd", "Themes/Colors.xsd", "Themes/Tavrix Light.xml"})
      std::filesystem::copy_file(ShippedSettings() / F, Defaults / F);
  }
  ~ColoringFixture() override {
    SetColoringManager(nullptr);
    SetColoringInvalidator(nullptr);
    ReleaseColorCategories();
    ResetEditorColoring();
    ReleaseThemeRenderer();
    SetThemeDarkMode(false);
    ReleaseSettings();
  }

  void WriteScheme(const std::string& Name, const std::string& Text) {
    WriteBytes(Defaults / "Themes" / (Name + ".xml"), Text);
  }
  // A manager over the schemes written so far, registered process-wide.
  Ref<IyColoringManager> MakeManager() {
    Ref<IyColoringManager> M =
        New<CyColoringManager>(Ref<IySchemes>(New<CySchemes>(New<CyURL>(FolderURLOf(Defaults / "Themes")))));
    SetColoringManager(M);
    return M;
  }
  String ActiveInPreferences() {
    return GetSettings()->Open(PreferencesFileName, false)->Open(ActiveSchemeXPath)->Get_text();
  }
  static Ref<IyColoringManagerItemMarkup> Item(StringView Category, StringView Name) {
    return GetColoringManager()->getCategories()->getCategories(Category)->getItemMarkups()->getItemMarkups(Name);
  }

  TySettingsFolders Folders;
  std::filesystem::path Defaults = Folders / "defaults";
  TyDefaultsScope DefaultsScope{Defaults};
};
