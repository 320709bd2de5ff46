// A window with a track bar and a task dialog in the dark look, drawn
// through the program's theme hooks as the program installs them. The
// window is captioned "Dark track bar"; the first change of the track bar's
// position (a key) opens the dialog "Dark task dialog"; the probe ends when
// the dialog is answered, printing "position <n>" and "answer <id>".
#include <cstdio>

#include "App/Theme/DarkThemeHooks_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Platform/Gui/TrackBar_y.h"
#include "System/Startup_y.h"

int main(int argc, char** argv) {
  RunStartup();
  InstallThemeHooks();
  SetThemeDarkMode(true);
  StartGuiApplication(argc, argv, TyGuiStartOptions());
  Integer Answer = -1;
  {
    TForm Form(nullptr);
    Form.SetCaption(u"Dark track bar");
    Form.SetBounds(40, 40, 320, 90);
    auto* Bar = new TTrackBar(&Form);
    Bar->SetParent(&Form);
    Bar->SetAlign(alClient);
    Bar->SetRange(0, 20);
    Bar->Frequency = 5;
    Bar->SetPosition(8);
    Bar->OnChange = [&Answer](TWinControl* Sender) {
      std::printf("position %d\n", static_cast<int>(static_cast<TTrackBar*>(Sender)->Position()));
      std::fflush(stdout);
      static bool Asked = false;
      if (Asked) return;
      Asked = true;
      // The dialog opens from the loop, not inside the key's handling.
      SetTimer(nullptr, 0, 10, [&Answer](UINT ID) {
        KillTimer(nullptr, ID);
        TyTaskDialogConfig C;
        C.WindowTitle = u"Dark task dialog";
        C.MainIcon = tdiWarning;
        C.MainInstruction = u"A task dialog in the dark look";
        C.Content = u"Its panels and texts take the theme's colours.";
        C.Buttons = {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
        Answer = TaskDialogIndirect(C);
      });
    };
    Form.Show();
    Bar->SetFocus();
    RunLoopUntil([&Answer] { return Answer != -1; });
  }
  std::printf("answer %d\n", static_cast<int>(Answer));
  std::fflush(stdout);
  StopGuiApplication();
  RemoveThemeHooks();
  RunShutdown();
  return 0;
}
