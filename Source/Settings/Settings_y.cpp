#include "Settings/Settings_y.h"

#include <atomic>
#include <filesystem>
#include <mutex>

#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/Projects_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFDisplay_y.h"
#include "System/Format_y.h"
#include "System/GUID_y.h"
#include "System/StringCompare_y.h"
#include "System/Utf_y.h"

namespace {

std::atomic<ISettingsWindows*> Windows{nullptr};

bool IsOneOf(StringView RelativeURL, std::initializer_list<StringView> Names) {
  for (StringView N : Names)
    if (CyStringCompare::SameTextIgnoreCase(RelativeURL.data(), static_cast<Integer>(RelativeURL.size()), N.data(),
                                            static_cast<Integer>(N.size())))
      return true;
  return false;
}

bool HasProjectExtension(const Ref<IyURL>& URL) { return URL && URL->getParts({urlFileExt}) == u".vxprj"; }

// What a local path that exists but is neither a file nor a folder is ("a
// named pipe", "a socket", "a device"); empty for anything else (a file, a
// folder, nothing, a URL of a server).
String LocalKindOf(const Ref<IyURL>& URL) {
  std::filesystem::file_status S;
  try {
    std::error_code Failed;
    S = std::filesystem::status(CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(URL->getToStr())), Failed);
    if (Failed) return String();
  } catch (const std::exception&) {
    return String();
  }
  switch (S.type()) {
    case std::filesystem::file_type::fifo:
      return u"a named pipe";
    case std::filesystem::file_type::socket:
      return u"a socket";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return u"a device";
    default:
      return String();
  }
}

Ref<IyURL> NoProjectURL() { return New<CyURL>(UserProjectURL(false) + u"PROJECT.vxprj"); }

void WriteAllWindows() {
  if (ISettingsWindows* W = Windows.load()) W->WriteAll();
}

void AddRecent(const Ref<IyURL>& URL) {
  const Ref<IyProjects> Projects = GetProjects();
  Projects->Enter();
  try {
    Projects->AddRecentProjectURL(URL);
  } catch (const std::exception&) {
    // The recent list stays as it was; the project is open all the same.
  }
  Projects->Leave();
}

String Display(const Ref<IyURL>& URL) { return CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL); }

std::mutex ServiceMutex;
Ref<IySettings> Service;

}  // namespace

bool SettingsIsPartOfProject(StringView RelativeURL) {
  return IsOneOf(RelativeURL, {u"CSV2XMLScenarios.xml", u"CSV2XMLScenariosFiles.xml", u"Excel2XMLScenarios.xml",
                               u"Excel2XMLScenariosFiles.xml", u"Scenarios.xml", u"Windows.xml", u"Workspace.xml"});
}

bool SettingsCanMerge(StringView RelativeURL) { return IsOneOf(RelativeURL, {u"Preferences.xml", u"Workspace.xml"}); }

ISettingsWindows* SetSettingsWindows(ISettingsWindows* W) noexcept { return Windows.exchange(W); }

CySettings::CySettings() : _ProjectURL(NoProjectURL()) {}

bool CySettings::CreateProject(const Ref<IyURL>& ProjectURL, String& Error) {
  auto Fail = [&] {
    Error = FormatText(u"Cannot create project: %s.", {Display(ProjectURL)});
    return false;
  };
  if (!HasProjectExtension(ProjectURL)) return Fail();
  if (FileSystems()->FileExists(ProjectURL)) return Fail();
  FileSystems()->OpenOutputStream(ProjectURL);  // made empty; closed as the stream goes
  if (!FileSystems()->FileExists(ProjectURL)) return Fail();
  _ProjectType = ptProject;
  _ProjectURL = ProjectURL;
  WriteAllWindows();
  SaveAll(true);
  AddRecent(ProjectURL);
  return true;
}

bool CySettings::NewProject() {
  _ProjectType = ptProjectUntitled;
  _ProjectURL = New<CyURL>(PathOrURLToURL(AppPath(false) + NewGUIDString() + u".vxprj"));
  return true;
}

bool CySettings::OpenExistingProject(const Ref<IyURL>& ProjectURL, String& Error) {
  if (HasProjectExtension(ProjectURL) && FileSystems()->FileExists(ProjectURL)) {
    _ProjectType = ptProject;
    _ProjectURL = ProjectURL;
    AddRecent(ProjectURL);
    return true;
  }
  // The reason on a line of its own, for the box at the start.
  const String Kind = LocalKindOf(ProjectURL);
  const String Reason = !HasProjectExtension(ProjectURL) ? u"Its name does not end in \".vxprj\"."
                        : !Kind.empty()                  ? FormatText(u"It is %s, not a file.", {Kind})
                        : FileSystems()->FolderExists(New<CyURL>(ProjectURL->getToStr() + u"/"))
                            ? u"It is a folder."
                            : u"The file does not exist.";
  Error = FormatText(u"Cannot open project: %s.", {Display(ProjectURL)}) + u"\r\n" + Reason;
  return false;
}

bool CySettings::OpenProject(const Ref<IyURL>& ProjectURL, bool NewProject, String& Error) {
  return NewProject ? CreateProject(ProjectURL, Error) : OpenExistingProject(ProjectURL, Error);
}

bool CySettings::SaveProjectAs(const Ref<IyURL>& ProjectURL, String& Error) {
  if (CreateProject(ProjectURL, Error)) return true;
  Error = FormatText(u"Cannot save project as: %s.", {Display(ProjectURL)});
  return false;
}

bool CySettings::CloseProject() {
  WriteAllWindows();
  SaveAll(true);
  _ProjectType = ptProjectNil;
  _ProjectURL = NoProjectURL();
  return true;
}

Ref<IySettingsBlock> CySettings::Open(StringView RelativeURL, bool Reset) {
  if (RelativeURL.empty()) throw QuillException(u"Cannot open settings.");
  const String Key(RelativeURL);
  auto It = _SettingsBlocks.find(Key);
  if (It == _SettingsBlocks.end() || Reset)
    It = _SettingsBlocks.insert_or_assign(Key, New<CySettingsBlock>(getProjectDataFolderURL(), Key, Reset)).first;
  return It->second;
}

void CySettings::SaveAll(bool ProjectOnly) {
  switch (_ProjectType) {
    case ptProject:
    case ptProjectNil:
      SaveAll(ProjectOnly, getProjectDataFolderURL());
      return;
    case ptProjectUntitled:
      return;
  }
  throw CyShouldNeverHappenException();
}

void CySettings::SaveAll(bool ProjectOnly, const Ref<IyURL>& ProjectFolderURL) {
  for (const auto& [Key, Block] : _SettingsBlocks) Block->Save(ProjectOnly, ProjectFolderURL);
}

Ref<IyPath> CySettings::getProjectPath() { return New<CyPath>(URLToPathOrURL(_ProjectURL)); }

Ref<IyURL> CySettings::getProjectDataFolderURL() {
  switch (_ProjectType) {
    case ptProject:
      return New<CyURL>(_ProjectURL->getParts({urlProtocol, urlHostName, urlFolders, urlFileName}) +
                        u".Tavrix%20Project/");
    case ptProjectNil:
    case ptProjectUntitled:
      return New<CyURL>(_ProjectURL->getParts({urlProtocol, urlHostName, urlFolders}));
  }
  throw CyShouldNeverHappenException();
}

String CySettings::getProjectName() {
  switch (_ProjectType) {
    case ptProjectUntitled:
      return u"Untitled";
    case ptProject:
    case ptProjectNil:
      return CyUTFDisplay::DisplayURL(_ProjectURL, {urlFileName}, {urlFileName});
  }
  throw CyShouldNeverHappenException();
}

Ref<IySettings> GetSettings() {
  std::lock_guard Lock(ServiceMutex);
  if (!Service) Service = New<CySettings>();
  return Service;
}

void ReleaseSettings() {
  Ref<IySettings> Old;
  {
    std::lock_guard Lock(ServiceMutex);
    Old = std::move(Service);
    Service = nullptr;
  }
}
