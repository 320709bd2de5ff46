// The settings service and the project state.
//
// The process has exactly one project state: a named project (a ".vxprj"
// file, empty, whose settings live in the data folder beside it, named
// after the file without extension plus ".Tavrix%20Project/"), no project
// (the user's "Project" folder stands in, with "PROJECT.vxprj" as the
// project file) or an untitled project (a new one without a file, whose
// settings are never written; its URL names a fresh GUID in the program
// folder).
//
// The service hands out one settings block per relative URL (keys compared
// exactly) and saves the open blocks: project files into the current data
// folder, the others into the user's "Settings" folder unless only the
// project is saved.
//
// Project operations never raise for a wrong name, a missing or an
// existing file: they answer false with "Cannot create project: %s.",
// "Cannot open project: %s." or "Cannot save project as: %s." (the URL's
// display form). Open raises "Cannot open settings." for an empty relative
// URL. Main thread only; the blocks guard their own documents.
#pragma once

#include <map>

#include "IO/Path_y.h"
#include "Settings/SettingsBlock_y.h"

enum TyProjectType : uint8_t { ptProject, ptProjectNil, ptProjectUntitled };

// Both compare the relative URL with the fixed names ignoring case.
bool SettingsIsPartOfProject(StringView RelativeURL);
bool SettingsCanMerge(StringView RelativeURL);

// What the service asks of the window layer when a project is made or
// closed: every window writes its state into its settings documents.
class ISettingsWindows {
 public:
  virtual ~ISettingsWindows() = default;
  virtual void WriteAll() = 0;
};
// Registers Windows (nil: none); answers the one registered before.
ISettingsWindows* SetSettingsWindows(ISettingsWindows* Windows) noexcept;

struct IySettings : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C4E1A7B2-3F58-4D96-8B0E-5A27D9C16F3E}");
  virtual bool CreateProject(const Ref<IyURL>& ProjectURL, String& Error) = 0;
  virtual bool NewProject() = 0;
  virtual bool OpenExistingProject(const Ref<IyURL>& ProjectURL, String& Error) = 0;
  virtual bool OpenProject(const Ref<IyURL>& ProjectURL, bool NewProject, String& Error) = 0;
  virtual bool SaveProjectAs(const Ref<IyURL>& ProjectURL, String& Error) = 0;
  virtual bool CloseProject() = 0;
  virtual Ref<IySettingsBlock> Open(StringView RelativeURL, bool Reset) = 0;
  virtual void SaveAll(bool ProjectOnly) = 0;
  virtual void SaveAll(bool ProjectOnly, const Ref<IyURL>& ProjectFolderURL) = 0;
  virtual bool CanMerge(StringView RelativeURL) = 0;
  virtual bool IsPartOfProject(StringView RelativeURL) = 0;
  virtual Ref<IyPath> getProjectPath() = 0;
  virtual Ref<IyURL> getProjectURL() = 0;
  virtual Ref<IyURL> getProjectDataFolderURL() = 0;
  virtual String getProjectName() = 0;
  virtual TyProjectType getProjectType() = 0;
};
Y_REGISTER_INTERFACE(IySettings);

class CySettings final : public CyObject, public virtual IySettings {
 public:
  CySettings();

  bool CreateProject(const Ref<IyURL>& ProjectURL, String& Error) override;
  bool NewProject() override;
  bool OpenExistingProject(const Ref<IyURL>& ProjectURL, String& Error) override;
  bool OpenProject(const Ref<IyURL>& ProjectURL, bool NewProject, String& Error) override;
  bool SaveProjectAs(const Ref<IyURL>& ProjectURL, String& Error) override;
  bool CloseProject() override;
  Ref<IySettingsBlock> Open(StringView RelativeURL, bool Reset) override;
  void SaveAll(bool ProjectOnly) override;
  void SaveAll(bool ProjectOnly, const Ref<IyURL>& ProjectFolderURL) override;
  bool CanMerge(StringView RelativeURL) override { return SettingsCanMerge(RelativeURL); }
  bool IsPartOfProject(StringView RelativeURL) override { return SettingsIsPartOfProject(RelativeURL); }
  Ref<IyPath> getProjectPath() override;
  Ref<IyURL> getProjectURL() override { return _ProjectURL; }
  Ref<IyURL> getProjectDataFolderURL() override;
  String getProjectName() override;
  TyProjectType getProjectType() override { return _ProjectType; }

 private:
  TyProjectType _ProjectType = ptProjectNil;
  Ref<IyURL> _ProjectURL;
  std::map<String, Ref<IySettingsBlock>> _SettingsBlocks;
};

// The process-wide service, made on first use; ReleaseSettings (shut-down)
// drops it without saving.
Ref<IySettings> GetSettings();
void ReleaseSettings();
