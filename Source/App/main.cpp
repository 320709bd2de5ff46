// The program's entry point. The application shell is not built yet: the
// program runs the start-up routine, reads its command line, opens its
// project and counts itself among the running instances, starts the Java
// virtual machine, and at the end saves the settings when it is the last
// instance of its project and ends cleanly.
#include <algorithm>

#include "App/Startup/Startup.h"
#include "IO/CommandPrompt_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "Settings/SettingsSession_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/WorkerPool_y.h"
#include "XMLProcessor/JavaBridge_y.h"

namespace {

// Registers the program's options and scans the command line. Answers the
// exit status when the program must end here, else -1: errors are shown and
// end the program with status 2 (a script sees the failure); "-help" shows
// the usage text and ends it with 0.
int ReadCommandLine() {
  Ref<IyCommandPrompt> Prompt = GetCommandPrompt();
  RegisterStartUpOptions(Prompt);
  Ref<IyFastStringList> Errors;
  Prompt->ScanActualOptions(Errors);
  if (Errors->getCount() > 0) {
    UserInterfaceHost().MessageBoxOK(CommandLineErrorsMessage(Errors), TyMessageBoxKind::Warning);
    return 2;
  }
  if (Prompt->getNamedValues(u"help")) {
    UserInterfaceHost().MessageBoxOK(CommandLineUsageText, TyMessageBoxKind::Warning);
    return 0;
  }
  // "-#:n": the parallel tasks of loading and colouring (a debugger still
  // forces one).
  if (auto Tasks = Prompt->getNamedValues(u"#"))
    SetParallelWorkerCount(static_cast<Integer>(std::min<Int64>(Tasks->getAsPositiveInt64(), 1024)));
  return -1;
}

}  // namespace

int main() {
  RunStartup(StartupUpToAll);
  int Status = ReadCommandLine();
  if (Status < 0) {
    const Ref<IyCommandPrompt> Prompt = GetCommandPrompt();
    const Ref<IyCommandPromptValue> Project = Prompt->getNamedValues(u"project");
    String Error;
    if (!StartSettingsSession(Project ? Project->getAsURL() : nullptr,
                              Prompt->getNamedValues(u"new-project") != nullptr, Error)) {
      UserInterfaceHost().MessageBoxOK(u"Cannot start Tavrix.\r\n" + Error, TyMessageBoxKind::Warning);
      Status = 2;
    } else {
      StartJavaHost(TyJavaHostSettings());
      // The bridge to the system's Java classes: every factory made and every
      // native registered before any processor runs.
      if (JavaVMInstance()) RegisterJavaBridge();
      ReleaseJavaBridge();
      StopJavaHost();
      FinishSettingsSession();
      Status = 0;
    }
  }
  RunShutdown();
  return Status;
}
