#include "Settings/SettingsSession_y.h"

#include "IO/Projects_y.h"
#include "Settings/ApplicationCounter_y.h"
#include "Settings/FrameworksSource_y.h"
#include "Settings/Settings_y.h"
#include "System/UserInterfaceHost_y.h"

bool StartSettingsSession(const Ref<IyURL>& ProjectOption, bool NewProjectOption, String& Error) {
  const Ref<IyApplicationCounter> Counter = GetApplicationCounter();
  const Ref<IySettings> Settings = GetSettings();
  Counter->EnterStarting();
  Ref<IyURL> CountAs;
  bool Started = true;
  try {
    if (ProjectOption) {
      Started = Settings->OpenProject(ProjectOption, NewProjectOption, Error);
      if (Started) CountAs = Settings->getProjectURL();
    } else if (NewProjectOption) {
      Settings->NewProject();
      CountAs = Settings->getProjectURL();
    } else {
      const Ref<IyProjects> Projects = GetProjects();
      Projects->Enter();
      const Ref<IyURL> Active = Projects->getActiveProjectURL();
      Projects->Leave();
      String OpenError;
      if (Active && !Settings->OpenExistingProject(Active, OpenError))
        UserInterfaceHost().MessageBoxOK(OpenError, TyMessageBoxKind::Warning);
    }
  } catch (...) {
    Counter->LeaveStarting(CountAs);
    throw;
  }
  Counter->LeaveStarting(CountAs);
  if (Started) RegisterFrameworksSettingsSource();
  return Started;
}

void FinishSettingsSession() {
  UnregisterFrameworksSettingsSource();
  const Ref<IyApplicationCounter> Counter = GetApplicationCounter();
  const Ref<IySettings> Settings = GetSettings();
  bool LastOfApplication = false, LastOfProject = false;
  Counter->EnterExiting(LastOfApplication, LastOfProject);
  try {
    if (LastOfProject) {
      Settings->SaveAll(!LastOfApplication);
      const Ref<IyProjects> Projects = GetProjects();
      Projects->Enter();
      switch (Settings->getProjectType()) {
        case ptProject:
          Projects->setActiveProjectURL(Settings->getProjectURL());
          break;
        case ptProjectNil:
          Projects->setActiveProjectURL(nullptr);
          break;
        case ptProjectUntitled:
          break;
      }
      Projects->Leave();
    }
  } catch (...) {
    Counter->LeaveExiting();
    throw;
  }
  Counter->LeaveExiting();
}
