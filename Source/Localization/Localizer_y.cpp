#include "Localization/Localizer_y.h"

#include <algorithm>
#include <mutex>

#include "IO/FileSystem_y.h"
#include "IO/FileSystemEntries_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "Localization/TranslatorListeners_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/DateTime_y.h"
#include "System/Exceptions_y.h"
#include "System/Mutex_y.h"
#include "System/Registry_y.h"
#include "Text/Streams_y.h"

const StringView POTemplateHeader =
    u"Project-Id-Version: \r\nPOT-Creation-Date: \r\nPO-Revision-Date: \r\nLast-Translator: \r\nLanguage-Team: \r\n"
    u"MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n"
    u"Language: en\r\nX-Generator: Poedit 2.3.1\r\n";

const StringView LocalizerLockName = u"Tavrix Localization";

namespace {

Ref<IyURL> URLOfPath(StringView Path) { return New<CyURL>(CyPathSyntax::ToURLSyntax(Path)); }

String LocalizationKey() { return GetApplicationInfo()->getRegistryPathApplicationLocalization(); }

// A value of the localization key: the user's branch, else the machine's;
// empty when neither has it (or a key is missing).
String ReadLocalizationValue(StringView Name) {
  try {
    return New<CyRegistry>(KEY_READ)->Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(LocalizationKey(), Name);
  } catch (const Exception&) {
    return String();
  }
}

void WriteLocalizationValue(StringView Name, StringView Value) {
  auto User = New<CyRegistry>(KEY_ALL_ACCESS)->getCURRENT_USER();
  User->CreateSubKey(LocalizationKey());
  User->OpenSubKey(LocalizationKey())->setValueAsString(Name, Value);
}

// The last-write time of a file in 100 ns steps; none when it cannot be
// read (no such file).
std::optional<uint64_t> LastWrite(const Ref<IyURL>& URL) {
  try {
    if (!FileSystems()->FileExists(URL)) return std::nullopt;
    Ref<IyUTCDateTime> T = FileSystems()->GetFileAttributes(URL)->getTimeLastWrite();
    if (!T) return std::nullopt;
    FILETIME F = T->getAsFileTime();
    return (static_cast<uint64_t>(F.dwHighDateTime) << 32) | F.dwLowDateTime;
  } catch (const Exception&) {
    return std::nullopt;
  }
}

String FileNameOf(StringView Name) {
  size_t Slash = Name.rfind(u'/');
  return String(Slash == StringView::npos ? Name : Name.substr(Slash + 1));
}

Ref<IyURL> DoNotLocalizeURL(StringView FileName) {
  return URLOfPath(AppLanguagesDoNotLocalizePath(false) + String(FileName));
}

std::mutex LocalizerLock;
Ref<IyLocalizer> TheLocalizer;

}  // namespace

CyLocalizer::CyLocalizer() {
  try {
    Ref<IyURL> Folder = URLOfPath(AppLanguagesPath(false));
    if (!FileSystems()->FolderExists(Folder)) return;
    for (auto It = FileSystems()->URLToID(Folder)->OpenIterator(u""); !It->getIsDone(); It->Next()) {
      Ref<IyFileSystemAttributes> A = It->getCurrentAttributes();
      if (!A || A->getIsFolder()) continue;
      String Language = LanguageOfFileName(FileNameOf(A->getDisplayName_UTF16LE_UNESCAPED_UNIQUE()));
      if (!Language.empty()) _Languages.push_back(Language);
    }
  } catch (const Exception&) {
    // An unreadable folder offers no languages.
  }
  std::sort(_Languages.begin(), _Languages.end());
  _Languages.erase(std::unique(_Languages.begin(), _Languages.end()), _Languages.end());
}

String CyLocalizer::getLanguages(Integer Index) {
  if (Index < 0 || Index >= getCount()) throw EStringListError(u"List index out of bounds (%d)", {Index});
  return _Languages[static_cast<size_t>(Index)];
}

String CyLocalizer::getExePath() { return AppPath(false) + GetApplicationInfo()->getExe(); }
Ref<IyURL> CyLocalizer::getExeURL() { return URLOfPath(getExePath()); }
String CyLocalizer::getResPath() { return UserLocalizationPath(false) + GetApplicationInfo()->getExe() + u".po"; }
Ref<IyURL> CyLocalizer::getResURL() { return URLOfPath(getResPath()); }

String CyLocalizer::getLanguage() { return ReadLocalizationValue(u"Language"); }

void CyLocalizer::setLanguage(StringView Language) {
  Invalidate();
  WriteLocalizationValue(u"Language", Language);
}

String CyLocalizer::getVersionID() { return ReadLocalizationValue(u"Version ID"); }
void CyLocalizer::setVersionID(StringView VersionID) { WriteLocalizationValue(u"Version ID", VersionID); }

String CyLocalizer::getTavrixVersionID() {
  Ref<IyApplicationInfo> Info = GetApplicationInfo();
  try {
    auto Key = New<CyRegistry>(KEY_READ)->getCLASSES_ROOT()->OpenSubKey(Info->getRegistryPathVersionID());
    String ID = Key->getValueAsString(u"");
    if (!ID.empty()) return ID;
  } catch (const Exception&) {
    // The classes branch has no such key here: the program's own version.
  }
  return Info->getVersion(IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild);
}

String LanguageOfFileName(StringView FileName) {
  size_t Dot = FileName.find(u".po");
  return Dot == StringView::npos ? String() : String(FileName.substr(0, Dot));
}

bool IsCopyValid(StringView StoredVersionID, StringView ProductVersionID, std::optional<uint64_t> ProgramTime,
                 std::optional<uint64_t> CopyTime) {
  if (StoredVersionID != ProductVersionID || !CopyTime) return false;
  return !ProgramTime || *ProgramTime < *CopyTime;
}

bool CyLocalizer::getIsValid() {
  return IsCopyValid(getVersionID(), getTavrixVersionID(), LastWrite(getExeURL()), LastWrite(getResURL()));
}

void CyLocalizer::Translate(StringView Path, const Ref<IyPO>& PO) {
  Ref<IyURL> URL = URLOfPath(Path);
  Ref<IyURL> Temporary = URLOfPath(String(Path) + u".tmp");
  try {
    FileSystems()->DeleteFile(Temporary, true, 0);
  } catch (const Exception&) {
    // None left over, or one that cannot go: opening it below tells.
  }
  {
    Ref<IyOutputStream> Out = FileSystems()->OpenOutputStream(Temporary);
    PO->WriteToOutputStream(Out, 65001, opText);
    FinishIfFinishable(Out);
  }
  try {
    FileSystems()->DeleteFile(URL, true, 0);
  } catch (const Exception&) {
    // None there yet, or one that cannot go: the move below tells.
  }
  FileSystems()->MoveFile(Temporary, URL, 0);
}

void CyLocalizer::Build(StringView Language) {
  auto PO = New<CyPO>();
  PO->Insert(DoNotLocalizeURL(u"IDE - Do Not Localize.po"));
  PO->Insert(URLOfPath(AppLanguagesPath(false) + String(Language) + u".po"));
  PO->Insert(DoNotLocalizeURL(u"Tavrix - Do Not Localize.po"));
  Translate(getResPath(), PO);
  setVersionID(getTavrixVersionID());
}

void CyLocalizer::Localize() {
  try {
    if (getIsValid()) return;
    auto Lock = New<CyMutex>(LocalizerLockName);
    Lock->Enter();
    struct TyLeave {
      Ref<CyMutex> M;
      ~TyLeave() { M->Leave(); }
    } Leave{Lock};
    // An instance that started alongside may have built it meanwhile.
    if (getIsValid()) return;
    try {
      FileSystems()->DeleteFile(getResURL(), false, 0);
    } catch (const Exception&) {
      // Not there, or it cannot go: the build goes on either way.
    }
    String Language = getLanguage();
    if (IsEnglish(Language)) return;
    Build(Language);
  } catch (const std::exception& E) {
    ShowExceptionBox(E);
  }
}

void CyLocalizer::Collect(const Ref<IyResources>& Resources, const Ref<IyPO>& PO) {
  New<CyResourcesTranslator>()->Translate(Resources, New<CyDFMTranslatorListenerCollector>(PO));
  for (StringView Name : {u"IDE - Do Not Localize.po", u"Tavrix - Do Not Localize.po"}) {
    Ref<IyURL> URL = DoNotLocalizeURL(Name);
    if (FileSystems()->FileExists(URL)) PO->Remove(URL);
  }
  PO->Insert(u"", u"", POTemplateHeader);
}

Ref<IyLocalizer> GetLocalizer() {
  std::lock_guard<std::mutex> Guard(LocalizerLock);
  if (!TheLocalizer) TheLocalizer = New<CyLocalizer>();
  return TheLocalizer;
}

void ReleaseLocalizer() {
  std::lock_guard<std::mutex> Guard(LocalizerLock);
  TheLocalizer = nullptr;
}
