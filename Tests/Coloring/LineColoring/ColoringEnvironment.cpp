// The colours of every test of this binary: a private user folder, the
// shipped settings and light scheme as the defaults, and the colouring
// manager on that scheme, as the program's start-up leaves them.
//
// The scheme is copied under a name without a blank: a settings file name
// with a blank does not open as a settings URL here (reported with the
// colouring manager).
#include "Coloring/ColorCategories_y.h"
#include "Coloring/ColoringManager_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"

namespace {

class TyColoringEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    _Folders = std::make_unique<TySettingsFolders>();
    const std::filesystem::path Defaults = *_Folders / "defaults";
    std::filesystem::create_directories(Defaults / "Themes");
    for (const char* F : {"Preferences.xml", "Preferences.xsd", "Themes/Colors.xsd"})
      std::filesystem::copy_file(ShippedSettings() / F, Defaults / F);
    std::filesystem::copy_file(ShippedSettings() / "Themes" / "Tavrix Light.xml", Defaults / "Themes" / "Light.xml");
    SetSettingsDefaultsURL(FolderURLOf(Defaults));
    const Ref<IyColoringManager> Manager =
        New<CyColoringManager>(Ref<IySchemes>(New<CySchemes>(New<CyURL>(FolderURLOf(Defaults / "Themes")))));
    SetColoringManager(Manager);
    Manager->Activate(u"Light");
  }
  void TearDown() override {
    SetColoringManager(nullptr);
    ReleaseColorCategories();
    ResetEditorColoring();
    ReleaseSettings();
    SetSettingsDefaultsURL(u"");
    _Folders.reset();
  }

 private:
  std::unique_ptr<TySettingsFolders> _Folders;
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TyColoringEnvironment);

}  // namespace
