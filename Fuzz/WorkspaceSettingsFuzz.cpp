// The settings block on a user's "Workspace.xml" of arbitrary bytes, over
// the shipped defaults (the program folder's "Settings", beside the
// harness): opening never fails, the block is on the copy or on
// the defaults, every node the program opens is there (a missing one would
// end the process), and a copy that was taken saves and reads back as a
// copy with the same document.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "Settings/SettingsBlock_y.h"

TAVRIX_FUZZ_AREAS(Settings RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

namespace {

// The copy is looked for in the project's folder or in the user's
// settings folder, as the file belongs to either: the input goes to both.
std::filesystem::path Project, Settings;
Ref<IyURL> ProjectURL;

// Nodes the program's code opens in this file.
constexpr StringView Paths[] = {
    u"VX:workspace",
    u"VX:workspace/VX:file_last_active",
    u"VX:workspace/VX:file_history",
    u"VX:workspace/VX:editor_groups",
    u"VX:workspace/VX:find",
    u"VX:workspace/VX:find_in_files",
    u"VX:workspace/VX:file_url_history",
    u"VX:workspace/VX:folders",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char Template[] = "/tmp/tavrix-fuzz-workspace-XXXXXX";
  FUZZ_CHECK(mkdtemp(Template) != nullptr);
  // The run's folders go with it.
  static const std::string Root = Template;
  atexit([] { std::filesystem::remove_all(Root); });
  setenv("XDG_CONFIG_HOME", (std::string(Template) + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(Template) + "/cache").c_str(), 1);
  RunStartup();
  Project = CharToUTF8Lenient(UserProjectPath(true));
  Settings = CharToUTF8Lenient(UserSettingsPath(true));
  std::filesystem::create_directories(Project);
  std::filesystem::create_directories(Settings);
  ProjectURL = New<CyURL>(PathOrURLToURL(UTF8ToCharStrict(Project.string() + "/")));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  for (const auto& Folder : {Project, Settings}) {
    std::filesystem::remove(Folder / "Workspace.xml.invalid");
    std::ofstream(Folder / "Workspace.xml", std::ios::binary | std::ios::trunc) << FuzzBytes(Data, Size);
  }
  Ref<CySettingsBlock> Block;
  FUZZ_CHECK(FuzzRun([&] { Block = New<CySettingsBlock>(ProjectURL, u"Workspace.xml", false); }));
  const TySettingsSource Source = Block->getSource();
  FUZZ_CHECK(Source == ssCopy || Source == ssDefaults);
  for (StringView Path : Paths) FUZZ_CHECK(Block->Open(Path) != nullptr);
  if (Source != ssCopy) return 0;
  const String XML = Block->Open(u"VX:workspace")->Get_xml();
  Block->Save(false, ProjectURL);
  Ref<CySettingsBlock> Again;
  FUZZ_CHECK(FuzzRun([&] { Again = New<CySettingsBlock>(ProjectURL, u"Workspace.xml", false); }));
  FUZZ_CHECK(Again->getSource() == ssCopy);
  FUZZ_CHECK(Again->Open(u"VX:workspace")->Get_xml() == XML);
  return 0;
}
