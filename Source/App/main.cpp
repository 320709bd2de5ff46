// The program's entry point, in this order: the start-up routine, the
// command line (errors end the program with status 2, "-help" with 0), the
// preload of its large local files on a thread of their own (their
// documents take the lines over when the main window opens them), the
// project under the start-up lock (the instance counted among the running
// ones), the Java virtual machine's start registered for its first use (on
// a thread of its own; there, once it is up, the bridge and then the XSLT
// and XPath processors the first update of the actions names), begun at
// once for a command line that names a document other than JSON, the GUI, localising, the font triggers,
// the window groups and the layout (the main window, App/MainWindow, with
// its docked windows; its first show reopens the last run's documents and
// opens the command line's), the font and image-list managers, the real
// text wrapping, the loop until the main window has closed; then the windows go, the
// settings are saved when this is the last instance of its project, and the
// shut-down routine runs. A normal end has status 0.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "App/Automation/AutomationServer_y.h"
#include "App/Commands/NamedCommands_y.h"
#include "App/Commands/PreferencesCommands_y.h"
#include "App/Commands/ProgramWindow_y.h"
#include "App/Crash/CrashReport_y.h"
#include "App/MainWindow/MainToolWindow_y.h"
#include "App/MainWindow/MainWindowLayout_y.h"
#include "App/Theme/DarkThemeHooks_y.h"
#include "Coloring/XMLParserParallel_y.h"
#include "Commands/Command_xI.h"
#include "Completion/Popup_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "IO/CommandPrompt_y.h"
#include "IO/FileSystem_y.h"
#include "IO/FiletypeByFileExt_y.h"
#include "IO/URLSyntax_y.h"
#include "Localization/Localizer_y.h"
#include "Localization/ResourceRedirection_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "RemoteFS/ZipLocation_y.h"
#include "Settings/SettingsSession_y.h"
#include "Sync/Runner30_y.h"
#include "Sync/TrangProcessor_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Format_y.h"
#include "System/Startup_y.h"
#include "System/String_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/TextListPreload_y.h"
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "Workbench/WindowClasses_y.h"
#include "XML/InternetProtocol_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"

namespace {

// Registers the program's options and scans the command line. Answers the
// exit status when the program must end here, else -1: errors are shown and
// end the program with status 2 (a script sees the failure); "-help" prints
// the usage text on standard output and ends it with 0. Relative paths are
// below the current folder; a folder opens in the Files tool window.
int ReadCommandLine() {
  Ref<IyCommandPrompt> Prompt = GetCommandPrompt();
  RegisterStartUpOptions(Prompt);
  Ref<IyFastStringList> Errors;
  Prompt->ScanActualOptions(Errors);
  const Ref<CyFastObjectList<IyURL>> URLs = Prompt->getURLs();
  // A folder opens in the Files tool window, which the URL's folder form
  // (a final "/") selects; the command line names it as the user wrote it.
  for (Integer I = 0; URLs && I < URLs->getCount(); ++I) {
    const Ref<IyURL> URL = URLs->getItems(I);
    try {
      const String Text = URL->getToStr();
      if (!CyURLSyntax::IsValidFolderURL(Text) &&
          FileSystems()->getFileSystems(URL->getProtocol())->FileExistsAsFolder(URL))
        URLs->setItems(I, New<CyURL>(Text + u"/"));
    } catch (const std::exception&) {
      // No file system for it, or no answer: its opening says what is wrong.
    }
  }
  if (Errors->getCount() > 0) {
    UserInterfaceHost().MessageBoxOK(CommandLineErrorsMessage(Errors), TyMessageBoxKind::Warning);
    return 2;
  }
  if (Prompt->getNamedValues(u"help")) {
    const std::string Usage = CharToUTF8Lenient(yString::Replace(CommandLineUsageText, u"\r\n", u"\n", true)) + "\n";
    std::fwrite(Usage.data(), 1, Usage.size(), stdout);
    std::fflush(stdout);
    return 0;
  }
  // "-#:n": the parallel tasks of loading and colouring (a debugger still
  // forces one).
  if (auto Tasks = Prompt->getNamedValues(u"#"))
    SetParallelWorkerCount(static_cast<Integer>(std::min<Int64>(Tasks->getAsPositiveInt64(), 1024)));
  return -1;
}

// The files and folders of the command line, in order.
std::vector<Ref<IyURL>> CommandLineURLs() {
  const Ref<CyFastObjectList<IyURL>> List = GetCommandPrompt()->getURLs();
  std::vector<Ref<IyURL>> URLs;
  for (Integer I = 0; List && I < List->getCount(); ++I) URLs.push_back(List->getItems(I));
  return URLs;
}

// Begins loading the command line's files on a thread of their own, while
// the Java host and the GUI start: each URL as the editor group's load will
// name it (its fragment dropped); folders and archives, which open
// otherwise, are left out. The document that opens such a file takes the
// loaded lines over (TextBuffer/TextListPreload_y), with the XML line
// states of a text that begins with a tag scanned on the same thread.
void PreloadCommandLineDocuments() {
  std::vector<Ref<IyURL>> Targets;
  for (const Ref<IyURL>& URL : CommandLineURLs()) {
    try {
      const String Text = URL->getToStr();
      if (CyURLSyntax::IsValidFolderURL(Text) || CyZip::IsZip(Text) ||
          !CyURLSyntax::IsValidFileURLAndHierarchical(Text))
        continue;
      Targets.push_back(Ref<IyURL>(New<CyURL>(Text))->Replace(urlFragment, u""));
    } catch (const std::exception&) {
      // Its own opening says what is wrong with it.
    }
  }
  StartTextListPreloads(Targets, CyXMLParserParallel::StateFill(), CyXMLParserParallel::LoadScan());
}

// True when a file the command line names is not a JSON document (by its
// extension).
bool CommandLineNamesOtherThanJSON() {
  const std::vector<Ref<IyURL>> URLs = CommandLineURLs();
  return std::any_of(URLs.begin(), URLs.end(), [](const Ref<IyURL>& URL) { return !CyFiletypeByFileExt::IsJSON(URL); });
}

// Makes the XSLT 1.0 processors, then the XPath processors of the version
// the options name, and then their Java objects, on the Java host's start
// thread once the host is up (attached, behind the main thread), while the
// GUI starts and the windows are made: making those loads the Java
// processor's classes (much of the start). The main thread asks for both
// managers when the actions are first updated, before the first paint (the
// transformation button names the XSLT processor in use, the XPath window
// lists its processors); a manager and its processors are made at once,
// their Java objects on first use, so it never waits for this class
// loading, nor for the host's start. The XSLT processors come first: their
// Java start loads most of what the XPath processors need too. A failure
// here is the asker's to meet again and report. While the command line's
// large files load, this waits for them.
std::function<void()> WarmJavaProcessors() {
  String Version;
  try {
    Version = XPathEvaluationOptionsInstance()->getVersion();
  } catch (const std::exception&) {
    return {};
  }
  return [Version] {
    // A large file named on the command line is still loading: its load
    // comes first (the window waits for it, and the load's workers use every
    // core); the processors' classes load and compile after it.
    WaitForTextListPreloads(std::chrono::seconds(20));
    try {
      const Ref<IyXSLTProcessorManager> XSLT = XSLT10ProcessorManagerInstance();
      const Ref<IyXPathProcessorManager> XPath = CyProcessorSelector::GetXPathProcessorManager(Version);
      // Naming a processor with its version makes its Java object.
      for (Integer I = 0; I < XSLT->getCount(); ++I) XSLT->getProcessors(I)->getProcessorInfo()->getNameWithVersion();
      for (Integer I = 0; XPath && I < XPath->getCount(); ++I)
        XPath->getProcessors(I)->getProcessorInfo()->getNameWithVersion();
    } catch (...) {
      // Made again, and reported, where it is used.
    }
  };
}

// The Java host's settings: the program's defaults, with the class data
// archive kept in the user's cache folder of the program (none when that
// folder is not a private one of this user's: the machine reads its classes
// as it would without one).
TyJavaHostSettings JavaHostSettingsOfProgram() {
  TyJavaHostSettings Settings;
  try {
    Settings.ClassDataFolder = PrivateUserProductFolder("XDG_CACHE_HOME", ".cache");
  } catch (const std::exception&) {
  }
  return Settings;
}

// True when windows can be shown (without a display the platform would
// abort the process).
bool HasDisplay() {
  const char* Display = std::getenv("DISPLAY");
  return (Display && *Display) || std::getenv("QT_QPA_PLATFORM");
}

// Says why the program cannot start (a settings folder of another user,
// say): in a message box when there is a display, else on standard error.
void ShowStartFailure(int& argc, char** argv, const String& Text) {
  if (!HasDisplay()) {
    UserInterfaceHost().MessageBoxOK(Text, TyMessageBoxKind::Error);
    return;
  }
  StartGuiApplication(argc, argv, TyGuiStartOptions());
  UserInterfaceHost().MessageBoxOK(Text, TyMessageBoxKind::Error);
  StopGuiApplication();
}

// The program's run on the display, in the start-up's order: localising,
// the fonts' triggers, the window groups, the layout of the last run (which
// makes the main window with its docked windows; its first show reopens
// the last run's documents and opens the command line's), the font and
// image-list managers, the real text wrapping, the loop until the main
// window has closed; then the windows and the GUI go.
// Embedding (started for another program): the main window stays hidden
// until that program shows it.
int RunMainWindow(int& argc, char** argv, bool Embedding) {
  if (!HasDisplay()) {
    UserInterfaceHost().MessageBoxOK(u"Cannot open a window: no display is set (DISPLAY).", TyMessageBoxKind::Error);
    return 1;
  }
  StartGuiApplication(argc, argv, TyGuiStartOptions());
  int Status = 0;
  // The user's language: the translated copy is rebuilt when it is not valid
  // (a failure is shown and the program goes on untranslated), then texts and
  // forms take their words from it; before any form exists.
  GetLocalizer()->Localize();
  StartResourceRedirection();
  TyNamedCommands Commands;
  try {
    // Which font each kind of control takes.
    RegisterFontTriggers();
    // A run that ended in a fault left its record: shown once, before the
    // windows open.
    ShowPendingCrashReport();
    RegisterProgramWindows();
    WindowManagerWindows().Embedding = Embedding;
    WindowManagerWindows().OnDamagedLayout = [](StringView Reason) {
      UserInterfaceHost().MessageBoxOK(
          u"The window layout could not be read; the default layout is shown.\r\n" + String(Reason),
          TyMessageBoxKind::Warning);
    };
    // The layout makes and shows the main window: its first show reads
    // the options, reopens the documents of the last run and opens the
    // command line's files and folders (each that cannot be opened warns;
    // the window stays).
    ReadProgramWindowLayout();
    // The command line's files are open: a preload no document took (its
    // file was reopened from the last run) gives its memory back.
    DiscardTextListPreloads();
    TyMainToolWindow* Main = MainToolWindow();
    if (Main == nullptr) throw Exception(u"The layout of the windows names no main window.");
    FontManager()->Start();
    ImageListManager()->Start();
    // The commands by name and the menus over them.
    AddProgramCommands(Commands);
    AddMainWindowKeys(Commands);
    TyCommandEditors Editors = ProgramEditors();
    Editors.SetDefaults = [Main](const TyEditorDefaults& Defaults) { Main->setDefaults(Defaults); };
    TyPreferencesCommands Preferences(Commands, Editors);
    AddPreferencesCommands(Commands, [Main] { Main->setDefaults(ReadEditorDefaults()); });
    // The XPath tool window's Settings opens the preferences dialog.
    SetXPathSettingsDialogHook([] {
      if (const Ref<IxFiles> F = FilesInstance()) F->OpenXPathEvaluationOptionsDialog();
    });
    // Other programs reach the documents on the session bus; a later start
    // hands its files over through the socket the program's window makes
    // when it shows. Without a session bus the program runs without
    // automation.
    InstallInstanceListener();
    String BusError;
    StartAutomationServer(BusError);
    if (!Embedding) {
      Main->Show();
      NotifyProgramWindow(TyProgramWindowEvent::Shown);
    }
    Main->RestoreEditorFocus();
    // The reopened documents loaded unwrapped: they wrap once, now that the
    // windows have their sizes.
    Main->UpdateRealTextWrapOption();
    setMessageLoopRunning(true);
    RunLoopUntil([] { return MainToolWindow() == nullptr || MainToolWindow()->getClosed(); });
    setMessageLoopRunning(false);
  } catch (const Exception& E) {
    UserInterfaceHost().MessageBoxOK(E.Message(), TyMessageBoxKind::Error);
    Status = 1;
  }
  SetXPathSettingsDialogHook(nullptr);
  StopAutomationServer();
  RemoveInstanceListener();
  // Routines queued by the closed pages run, then the windows go before the
  // application: the shared completion popup, the registry's windows, a
  // Files window of its own (it writes its place while the settings are
  // open) and the registry's dialogs.
  ProcessMessages();
  ReleaseCompletionPopup();
  ReleaseArchiveAndSnippetsWindows();
  ReleaseRegisteredWindows();
  ReleaseFilesToolWindow();
  ProcessMessages();
  ReleaseDialogs();
  StopGuiApplication();
  return Status;
}

}  // namespace

int main(int argc, char** argv) {
  // The start-up and the settings session read the user's folders; one that
  // is refused (another user's) ends the program with its message and the
  // way out, status 2.
  try {
    RunStartup();
  } catch (const Exception& E) {
    ShowStartFailure(argc, argv, u"Cannot start Tavrix.\r\n" + E.Message());
    RunShutdown();
    return 2;
  }
  // System colours and theme classes follow the light and dark themes.
  InstallThemeHooks();
  // Programming errors at the event loop's boundary get the crash dialog;
  // a fault leaves its record for the next start. Installed before the Java
  // virtual machine starts, which then passes on the faults it does not own.
  try {
    InstallCrashReporting();
  } catch (const Exception&) {
    // No cache folder of this user's: faults end the process without a
    // record, as the start-up failure above would have said.
  }
  // The bus starts this program when a call finds no instance: the
  // service file names it (a failure only leaves that start out).
  {
    String ServiceFileError;
    WriteAutomationServiceFile(ServiceFileError);
  }
  int Status = ReadCommandLine();
  const Ref<IyCommandPrompt> Prompt = GetCommandPrompt();
  const bool Embedding = Status < 0 && Prompt->getIsEmbedding();
  // Files without a project go to the running instance activated last;
  // once it has acknowledged them all this start ends.
  if (Status < 0 && !Embedding && !Prompt->getNamedValues(u"project") && !Prompt->getNamedValues(u"new-project") &&
      HandOverFiles(CommandLineURLs())) {
    // The one word this start says: where its files went.
    std::fputs("Tavrix: the files were opened in the instance already running in this session.\n", stdout);
    std::fflush(stdout);
    Status = 0;
  }
  // The files the main window opens first load beside the start.
  if (Status < 0 && !Embedding) PreloadCommandLineDocuments();
  if (Status < 0) {
    const Ref<IyCommandPromptValue> Project = Prompt->getNamedValues(u"project");
    String Error;
    bool Started = false, Refused = false;
    try {
      Started = StartSettingsSession(Project ? Project->getAsURL() : nullptr,
                                     Prompt->getNamedValues(u"new-project") != nullptr, Error);
    } catch (const Exception& E) {
      Error = E.Message();
      Refused = true;
    }
    if (Refused) {
      ShowStartFailure(argc, argv, u"Cannot start Tavrix.\r\n" + Error);
      Status = 2;
    } else if (!Started) {
      // The project named is not one: said in a box on a display, as a
      // refused one is.
      ShowStartFailure(argc, argv, u"Cannot start Tavrix.\r\n" + Error);
      Status = 2;
    } else {
      // The project's preferences are known now: whether documents on this
      // computer may read grammars from servers no catalog maps.
      SetNetworkGrammarFetches(ReadNetworkGrammarFetchesPreference());
      // The Java host starts on a thread of its own when Java is first used
      // (an XML document's snapshot, a Java processor's run), which waits
      // for it; naming the processors does not start it, so a JSON document
      // never loads it. For a command line that names a document other than
      // a JSON one, whose views use it first thing, the library is loaded
      // at once (a runtime that cannot be loaded ends the start before any
      // window) and the machine is made once the main window has first
      // painted, so that it takes no processor time from that paint (a view
      // that uses it before makes it then). On that thread, the bridge to the
      // system's Java classes (every factory made and every native registered
      // before any processor runs), then the processors' warming. The
      // documents' snapshots keep Saxon trees from the first document on.
      DeferJavaHostStart(
          JavaHostSettingsOfProgram(), [] { RegisterJavaBridge(); }, WarmJavaProcessors());
      if (CommandLineNamesOtherThanJSON()) {
        LoadDeferredJavaHost();
        AfterNextWindowPaint([] { BeginJavaHostStart(); });
      }
      if (JavaHostRunsOrStarts()) RegisterJavaSnapshotTrees();
      Status = RunMainWindow(argc, argv, Embedding);
      AfterNextWindowPaint(nullptr);
      FinishJavaHostStart();
      ReleaseTrangProcessor();
      ReleaseJavaBridge();
      StopJavaHost();
      SetNetworkGrammarFetches(false);
      FinishSettingsSession();
    }
  }
  DiscardTextListPreloads();
  RemoveCrashReporting();
  RemoveThemeHooks();
  RunShutdown();
  return Status;
}
