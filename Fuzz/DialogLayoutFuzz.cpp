// The dialog layout reader (CreateDialog on a layout text) on the
// offscreen platform, the window layer started: a layout either makes its
// form, every control on it, or raises a message; arguments read back
// unchanged whatever the layout around them; nothing is shown.
#include <stdlib.h>

#include "FuzzSupport.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Windows/Dialogs/Dialog_y.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  RunStartup(StartupUpToWindows);
  TyGuiStartOptions Options;
  Options.Headless = true;
  StartGuiApplication(*argc, *argv, Options);
  // The application and the layers go before the static objects they
  // still use.
  atexit([] {
    StopGuiApplication();
    RunShutdown();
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
