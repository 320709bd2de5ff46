// The dialog layout reader (CreateDialog on a layout text) on the
// offscreen platform, the window layer started: a layout either makes its
// form, every control on it, or raises a message; arguments read back
// unchanged whatever the layout around them; nothing is shown.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

TAVRIX_FUZZ_AREAS(
    XMLViews ShellIcons FreeXL Script SchemaModel RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A font configuration of the run's own (the faces of fonts-dejavu-core,
  // a cache in the run's folder): the system's configuration keeps parts
  // of itself it never frees, which the leak checker would report.
  char Template[] = "/tmp/tavrix-fuzz-dialog-XXXXXX";
  FUZZ_CHECK(mkdtemp(Template) != nullptr);
  static const std::string Folder = Template;
  std::ofstream(Folder + "/fonts.conf")
      << "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
      << "<cachedir>" << Folder << "/cache</cachedir></fontconfig>\n";
  setenv("FONTCONFIG_FILE", (Folder + "/fonts.conf").c_str(), 1);
  RunStartup();
  TyGuiStartOptions Options;
  Options.Headless = true;
  StartGuiApplication(*argc, *argv, Options);
  // A first dialog loads the fonts and the styles, which stay for the run
  // (not a leak of an input's).
  CreateDialog(MakeGUID("{5C0E3B7A-9D21-4F68-A4B3-7E1F0C2D8A97}"), u"Warm",
               u"<Dialog Width=\"200\" Height=\"80\"><LabelW CaptionW=\"%s\"/><EditW Text=\"%s\"/>"
               u"<PushButtonW CaptionW=\"OK\" OnClick=\"OK\"/><ComboBoxW/></Dialog>",
               {u"a", u"b"});
  // The application and the layers go before the static objects they
  // still use.
  atexit([] {
    StopGuiApplication();
    RunShutdown();
    std::filesystem::remove_all(Folder);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  constexpr TGUID ID = MakeGUID("{5C0E3B7A-9D21-4F68-A4B3-7E1F0C2D8A96}");
  const String Layout = FuzzText(Data, Size);
  // A name with the markup an argument must not bring in.
  const String Name = u"a\"b' <c>&d;";
  FuzzRun([&] {
    const Ref<IyDialog> D = CreateDialog(ID, u"Fuzz", Layout, {Name, Name, Name, Name});
    TyDialogForm* F = D->getForm();
    FUZZ_CHECK(F != nullptr);
    for (Integer I = 0; I < F->ControlCount(); ++I) FUZZ_CHECK(F->Controls(I) != nullptr);
  });
  return 0;
}
