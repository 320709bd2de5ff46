// Saving and closing all documents, and projects.
#include <algorithm>

#include "App/Commands/Facades_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/ProjectCommands_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/SaveAllFilesDialog_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/ModelView_y.h"
#include "IO/UTFDisplay_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/ResourceStrings_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

// The question about one modified document.
constexpr StringView SaveOneChangedQuestion = u"%s\r\n\r\nDo you want to save changes?";

// The values `path` and `url` of the workspace's last active document,
// which activating pages rewrites; nil nodes without a workspace model.
struct TyLastActive {
  Ref<IXMLDOMNode> Path, URL;
  String PathValue, URLValue;
};

TyLastActive ReadLastActive() {
  TyLastActive Last;
  TyModel* Workspace = MainWindowModels().Workspace;
  if (Workspace == nullptr) return Last;
  const Ref<IXMLDOMNode> Root = Workspace->getXMLData();
  Last.Path = SelectBelow(Root, u"VX:file_last_active/VX:path");
  Last.URL = SelectBelow(Root, u"VX:file_last_active/VX:url");
  if (Last.Path) Last.PathValue = CyXMLDOMNodeAtom(Last.Path).getValue();
  if (Last.URL) Last.URLValue = CyXMLDOMNodeAtom(Last.URL).getValue();
  return Last;
}

void WriteLastActive(const TyLastActive& Last) {
  if (Last.Path) CyXMLDOMNodeAtom(Last.Path).setValue(Last.PathValue);
  if (Last.URL) CyXMLDOMNodeAtom(Last.URL).setValue(Last.URLValue);
}

// One row of the save-all dialog: the document's name and folder as the
// user reads them (user name and password never shown).
void AddSaveAllRow(TySaveAllFilesDialog& Dialog, TxEditor& Editor, Integer PageIndex) {
  const Ref<IyURL> URL = New<CyURL>(Editor.getURL()->getToStr());
  const TyURLParts NameParts{urlFileName, urlFileExt};
  String Name, Folder;
  if (Editor.getIsUntitled()) {
    Name = CyUTFDisplay::DisplayURL(URL, NameParts, {});
  } else if (!URL->getParts(NameParts).empty()) {
    Name = CyUTFDisplay::DisplayURL(URL, NameParts, {});
    Folder = CyUTFDisplay::DisplayURL(URL, TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders}, {});
  } else {
    Name = CyUTFDisplay::DisplayURL(
        URL, TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders, urlFileName, urlFileExt}, {});
  }
  const Ref<IyFiletype> Filetype = Editor.getMarkupDocument()->getFiletype();
  const Integer Image = Filetype ? Filetype->getImageIndex() + EditorWindowServices().FiletypeImageOffset : -1;
  Dialog.AddFile(Image, Name, Folder, PageIndex);
}

}  // namespace

bool TxFiles::CanSaveAll() {
  for (Integer I = 1; I <= getCount(); ++I)
    if (getFiles(I)->CanSave()) return true;
  return false;
}

bool TxFiles::CanCloseAll() { return getCount() > 0; }
bool TxFiles::CanCloseAllButActive() { return getCount() > 1; }

bool TxFiles::SaveAll() {
  const Ref<CyKOLVO> Groups = EditorGroups();
  const Integer Active = Groups->getActivePageIndex();
  bool Completed = false;
  BeginNoPaint();
  try {
    Integer I = 1;
    for (; I <= getCount(); ++I) {
      const Ref<IxFile> File = getFiles(I);
      if (!File->CanSave()) continue;
      bool Saved;
      if (File->getEditor()->getIsUntitled()) {
        // Painting resumes and the page comes forward, so that the user
        // sees which document the save dialog is for.
        EndNoPaint();
        try {
          Groups->ActivateAndFocusPage(I);
          Saved = File->Save(false);
        } catch (...) {
          BeginNoPaint();
          throw;
        }
        BeginNoPaint();
      } else {
        Saved = File->Save(false);
      }
      if (!Saved) break;
    }
    Completed = I > getCount();
  } catch (...) {
    EndNoPaint();
    Groups->ActivateAndFocusPage(Active);
    throw;
  }
  EndNoPaint();
  Groups->ActivateAndFocusPage(Active);
  return Completed;
}

bool TxFiles::SaveAllWithAsking(bool SaveActive) {
  const Ref<CyKOLVO> Groups = EditorGroups();
  const Integer Active = Groups->getActivePageIndex();
  // Page indexes in ascending order: documents are asked about and saved
  // in page order, whatever order the user ticked them in.
  std::vector<Integer> Ask;
  for (Integer I = 1; I <= getCount(); ++I) {
    if (!SaveActive && I == Active) continue;
    TxEditor* Editor = getFiles(I)->getEditor();
    if (Editor != nullptr && Editor->getIsDirty()) Ask.push_back(I);
  }
  std::vector<Integer> ToSave;
  if (Ask.size() == 1) {
    const Integer Answer =
        MessageBoxFormat(LoadResText(SaveOneChangedQuestion), {getFiles(Ask.front())->getCaptionShortUSER()},
                         tmbQuestion, tmbYes | tmbNo | tmbCancel);
    if (Answer == IDYES) ToSave = Ask;
    else if (Answer != IDNO) return false;
  } else if (Ask.size() > 1) {
    TySaveAllFilesDialog* Dialog = GetSaveAllFilesDialog(nullptr);
    for (Integer I : Ask) AddSaveAllRow(*Dialog, *getFiles(I)->getEditor(), I);
    const TModalResult Answer = Dialog->ShowModal();
    if (Answer == SaveAllYes) ToSave = Dialog->CheckedIndexes();
    Dialog->FilesListView->Clear();
    if (Answer != SaveAllYes && Answer != SaveAllNo) return false;
    std::sort(ToSave.begin(), ToSave.end());
  }
  // A failed save has shown its reason; the documents after it stay unsaved.
  for (Integer I : ToSave)
    if (!getFiles(I)->Save(false)) return false;
  Groups->ActivateAndFocusPage(Active);
  return true;
}

bool TxFiles::CloseAll(bool CloseActive, bool AppTerminating) {
  return SaveAllWithAsking(CloseActive) && CloseAllWithoutAsking(CloseActive, AppTerminating);
}

bool TxFiles::CloseAllWithoutAsking(bool CloseActive, bool AppTerminating) {
  const Ref<CyKOLVO> Groups = EditorGroups();
  const TyLastActive LastActive = ReadLastActive();
  String Keep;
  if (!CloseActive)
    if (TPageW* Page = getActive()->getPage()) Keep = Page->getGUID();
  bool AutomaticValidation = false;
  BeginNoAutomaticValidation(AutomaticValidation);
  BeginNoLayoutAndPaint();
  TPageControlW* ActivePageControl = Groups->getActivePageControl();
  auto End = [&] {
    // The control may have gone with its window while the pages closed.
    for (Integer I = 0; I < Groups->getPageControlCount(); ++I)
      if (Groups->getPageControls(I) == ActivePageControl) {
        if (ActivePageControl->CanFocus()) ActivePageControl->SetFocus();
        break;
      }
    if (AppTerminating) {
      // The program is ending: the other suspensions stay.
      if (CyWindowManagerWindows* Windows = WindowManagerRegistry()) Windows->EndNoPaint();
    } else {
      EndNoLayoutAndPaint();
    }
    EndNoAutomaticValidation(AutomaticValidation);
  };
  try {
    // Closes document Index; false when the count did not go down (a page
    // that refuses to close would otherwise be closed again for ever).
    auto Close = [&](Integer Index) {
      const Integer Before = getCount();
      Groups->ActivatePageControlForPage(Index);
      getFiles(Index)->CloseWithoutAsking();
      return getCount() < Before;
    };
    if (!Keep.empty()) {
      while (getCount() > 1) {
        TPageW* First = getFiles(1)->getPage();
        if (!Close(First != nullptr && First->getGUID() == Keep ? 2 : 1)) break;
      }
    } else {
      while (getCount() > 0)
        if (!Close(1)) break;
    }
  } catch (...) {
    End();
    WriteLastActive(LastActive);
    throw;
  }
  End();
  WriteLastActive(LastActive);
  return true;
}

bool TxFiles::NewProject() { return StartNewProjectInstance(); }
bool TxFiles::OpenAnyProject() { return OpenAnyProjectAsking(); }
bool TxFiles::OpenProject(const Ref<IyURL>& ProjectURL) { return StartProjectInstance(ProjectURL); }
bool TxFiles::SaveProjectAs() { return SaveProjectAsAsking(); }
bool TxFiles::SaveProjectAs(const Ref<IyURL>& ProjectURL, String& Error) { return SaveProjectAsURL(ProjectURL, Error); }
bool TxFiles::SaveProjectIfUntitled() { return SaveProjectIfUntitledAsking(); }
bool TxFiles::CloseProject() { return CloseProjectSwitching(); }
bool TxFiles::CanNewProject() { return true; }
bool TxFiles::CanOpenAnyProject() { return true; }
bool TxFiles::CanOpenProject() { return true; }
bool TxFiles::CanSaveProjectAs() { return true; }
bool TxFiles::CanCloseProject() { return ::CanCloseProject(); }
