/*
 * Starts further instances of the program for projects, and saves or closes the project of this
 * one. Opening or creating a project builds a command line and starts a process, leaving the
 * current project as it is. Saving under a new URL and closing run inside Switching, which
 * brackets the work with the application counter. The asking functions put dialogs in front of
 * these steps and answer false when the user backs out.
 */
#include "App/Commands/ProjectCommands_y.h"

#include "Controls/MessageBoxes_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "IO/Folders_y.h"
#include "IO/Path_y.h"
#include "IO/Projects_y.h"
#include "Settings/ApplicationCounter_y.h"
#include "Settings/Settings_y.h"
#include "System/Exceptions_y.h"
#include "System/ResourceStrings_y.h"

namespace {

constexpr StringView ProgramFileName = u"tavrix";

Ref<IyCommandPromptBuilder> ProgramCommandLine() {
  auto Builder = New<CyCommandPromptBuilder>();
  Builder->AddModuleFileName(AppPath(false) + String(ProgramFileName));
  return Builder;
}

String FolderOf(const Ref<IyPath>& Path) {
  // A null path gives an empty string, which ProjectDialogFolder can meet when there is no recent
  // project.
  return Path ? Path->getParts(TyPathParts{pathDrive, pathFolders}) : String();
}

// Runs Work within the counter's switching, leaving it with NewProjectURL
// also when Work raises.
template <class TyWork>
auto Switching(const Ref<IyURL>& NewProjectURL, TyWork Work) {
  Ref<IyApplicationCounter> Counter = GetApplicationCounter();
  bool LastOfProject = false;
  Counter->EnterSwitching(LastOfProject);
  try {
    // The result is held so that the switching is left before it is returned. Work must therefore
    // return a value, not void.
    auto Result = Work();
    Counter->LeaveSwitching(NewProjectURL);
    return Result;
  } catch (...) {
    Counter->LeaveSwitching(NewProjectURL);
    throw;
  }
}

}  // namespace

Ref<IyCommandPromptBuilder> NewProjectCommandLine() {
  Ref<IyCommandPromptBuilder> Builder = ProgramCommandLine();
  Builder->AddOption(u"new-project");
  return Builder;
}

Ref<IyCommandPromptBuilder> OpenProjectCommandLine(const Ref<IyURL>& ProjectURL) {
  Ref<IyCommandPromptBuilder> Builder = ProgramCommandLine();
  Builder->AddOptionURL(u"project", ProjectURL);
  return Builder;
}

bool StartNewProjectInstance() {
  NewProjectCommandLine()->Start();
  return true;
}

bool StartProjectInstance(const Ref<IyURL>& ProjectURL) {
  OpenProjectCommandLine(ProjectURL)->Start();
  // True says no more than that Start returned without raising.
  return true;
}

String ProjectDialogFolder() {
  try {
    Ref<IySettings> Settings = GetSettings();
    switch (Settings->getProjectType()) {
      case ptProject:
        return FolderOf(Settings->getProjectPath());
      case ptProjectNil:
      case ptProjectUntitled: {
        Ref<IyProjects> Projects = GetProjects();
        // Enter and Leave must pair up, so the inner handler leaves before raising again. The
        // outer handler then turns the exception into the documents folder.
        Projects->Enter();
        String Folder;
        try {
          Folder = FolderOf(Projects->getMostRecentProjectPath());
        } catch (...) {
          Projects->Leave();
          throw;
        }
        Projects->Leave();
        return Folder.empty() ? DocumentsPath() : Folder;
      }
    }
  } catch (...) {
    // No settings or projects to ask: the documents folder.
  }
  return DocumentsPath();
}

String ProjectNameWithExtension(StringView Name, StringView Filter, Integer FilterIndex) {
  // An extension already present in the name wins over the chosen filter.
  if (!New<CyPath>(Name)->getParts(TyPathParts{pathFileExt}).empty()) return String(Name);
  // The pattern of the chosen filter: the second part of its pair.
  StringView Rest = Filter;
  // FilterIndex counts from 1 and each filter is a pair of description and pattern, so 2 *
  // FilterIndex - 1 parts precede the pattern. For "A|*.a|B|*.b" and index 2, three parts are
  // dropped and "*.b" remains. With too few parts the name stays as it is.
  for (Integer Part = 0; Part < 2 * FilterIndex - 1; ++Part) {
    const size_t Bar = Rest.find(u'|');
    if (Bar == StringView::npos) return String(Name);
    Rest.remove_prefix(Bar + 1);
  }
  // For the last pattern no bar is found, and substr then takes all the rest.
  const StringView Pattern = Rest.substr(0, Rest.find(u'|'));
  if (Pattern.empty() || Pattern == u"*.*" || Pattern == u"*") return String(Name);
  // "*.vxprj;*.x" gives ".vxprj".
  const StringView First = Pattern.substr(0, Pattern.find(u';'));
  // Needs "*." and at least one character after it; dropping the star then leaves the extension
  // with its dot.
  if (First.size() < 3 || First.substr(0, 2) != u"*.") return String(Name);
  return String(Name) + String(First.substr(1));
}

bool SaveProjectAsURL(const Ref<IyURL>& ProjectURL, String& Error) {
  return Switching(ProjectURL, [&] {
    // A file that cannot be written raises from the file system; it is a
    // failure with its reason like any other.
    try {
      return GetSettings()->SaveProjectAs(ProjectURL, Error);
    } catch (const std::exception& E) {
      // Caught inside the work, so Switching sees an ordinary false and the caller gets the reason
      // in Error. Exceptions of other types pass on through Switching.
      Error = ExceptionMessageW(E);
      return false;
    }
  });
}

bool SaveProjectAsAsking() {
  const String Filter = CyFileFilter::GetFilter_Project();
  TSaveFileDialog* D = GetSaveFileDialog(LoadResText(SaveProjectAsDialogTitle), Filter, 1, ProjectDialogFolder());
  // No default extension for the dialog, as ProjectNameWithExtension adds the one of the filter
  // chosen.
  D->DefaultExt.clear();
  D->FileName.clear();
  D->OverwritePrompt = false;
  if (!D->Execute()) return false;
  // Filter and index are read after Execute, since the user may have picked another file type.
  const String Name = ProjectNameWithExtension(D->FileName, D->Filter, D->FilterIndex);
  String Error;
  if (SaveProjectAsURL(New<CyURL>(PathOrURLToURL(Name)), Error)) return true;
  MessageBoxOK(Error, tmbWarning);
  return false;
}

bool OpenAnyProjectAsking() {
  TOpenFileDialog* D = GetOpenFileDialog(LoadResText(OpenProjectDialogTitle), CyFileFilter::GetFilter_Project(), 1,
                                         ProjectDialogFolder(), false);
  // Comes up again when it is confirmed without a URL and ends on Cancel. Of several URLs the
  // first is used.
  while (D->Execute()) {
    const std::vector<Ref<IyURL>> URLs = D->getURLs();
    if (!URLs.empty() && StartProjectInstance(URLs.front())) return true;
  }
  return false;
}

bool SaveProjectIfUntitledAsking() {
  if (GetSettings()->getProjectType() != ptProjectUntitled) return true;
  // True lets the caller go on: 6 depends on the save succeeding, 7 goes on without saving, and
  // any other answer stops.
  switch (MessageBoxButtons(LoadResText(SaveNewProjectQuestion), tmbQuestion, tmbYes | tmbNo | tmbCancel)) {
    case 6:
      return SaveProjectAsAsking();
    case 7:
      return true;
    default:
      return false;
  }
}

bool CloseProjectSwitching() {
  // The null URL tells the counter that no project follows. The result of CloseProject is not
  // passed on.
  Switching(nullptr, [] { return GetSettings()->CloseProject(); });
  return true;
}

bool CanCloseProject() {
  const TyProjectType Type = GetSettings()->getProjectType();
  // With ptProjectNil there is no project to close.
  return Type == ptProject || Type == ptProjectUntitled;
}
