// The form behind the server file dialogs (open files, save a file, choose
// folders) on a configured server or any folder path or URL typed in: the
// servers box, a breadcrumb bar of the folders walked through, the folder's
// list, the name box and the buttons. It reaches servers only through the
// file-system registry; logons are the login manager's. Its answer is a
// list of URL texts, none of them holding a password.
//
// The name box (confirmed by the OK button): ".." goes to the parent
// folder, "." selects the box's text, text beginning with a double quote
// names several files ("a.xml" "b.xml"; a last name missing its closing
// quote runs to the end of the text), anything else one entry: a file is
// the answer, a folder is entered, an unknown name is an error when opening
// and a new file in the shown folder when saving. A name is looked up first
// among the entries' unique display names, then among their display names,
// where two matches are an error. Main thread only.
//
// The list's context menu works on the shown folder through the list
// explorer (and so through the registry): view styles, arranging by a
// column in the details view, creating, deleting and renaming files and
// folders (each item shown only while it applies), refreshing (F5) and
// selecting all (Ctrl+A) while the list has the focus, and copying the first
// selected entry's path or URL, never with a password. The view-style button
// beside the breadcrumbs names the current style and opens the styles.
//
// The inner list pops up the menu of its nearest parent that has one
// (Windows/Controls/ListViewW_y), taking the focus first. In the choose-folder
// use, quoted names (what the selection timer writes for several folders)
// answer folders.
#pragma once

#include <memory>
#include <string>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/BreadCrumbs_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Dialogs/FileSystemListExplorer_y.h"
#include "Dialogs/ServersComboBox_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

// The names of a name-box text that begins with a double quote, in order:
// each the text between an opening quote and the next; the scan ends at an
// empty name or when no further quote opens one.
TyArrayOfString QuotedFileNames(StringView Text);

// The name-box look-up over the listed entries (unique display name,
// display name): the first entry whose unique name is Name, else the one
// entry whose display name is; -1 for none. Two display-name matches raise
// "More than one file has the name "%s".\r\nChoose one from the list of files."
struct TyListedName {
  String Unique, Display;
};
Integer FindListedName(const std::vector<TyListedName>& Names, StringView Name);

// The folder storage of the dialog (the caller keeps the bytes): the server
// entry (name, URL, flags), the breadcrumbs and the folder shown, all
// integers little-endian, strings as a 32-bit length in UTF-16 code units
// and the code units.
struct TyServerDialogPlace {
  String ServerName, ServerURL;
  bool IsTemp = true, IsValidFolderURL = false;
  std::vector<std::pair<String, String>> Crumbs;
  String FolderURL;
};
std::string WriteServerDialogPlace(const TyServerDialogPlace& Place);
// Raises on bytes that do not hold a whole place.
TyServerDialogPlace ReadServerDialogPlace(const std::string& Bytes);

enum class TyServerDialogMode { Open, Save, Choose };

class TFTPOrWebDAVServerDialog final : public TyDialogWindow {
 public:
  explicit TFTPOrWebDAVServerDialog(TWinControl* Owner);
  ~TFTPOrWebDAVServerDialog() noexcept override;

  TWinControl* getDefaultFocus() override;
  // Empties URLs, shows the form modally; true when URLs is not empty then.
  bool Execute();
  void OpenServer(StringView Name, const Ref<IyURL>& URL);
  void OpenServer(const Ref<IyURL>& URL);
  void OpenFolder(StringView Name, const Ref<IyURL>& URL, bool UseDefaultName);
  void CloseServer();
  // False when the name box was empty (nothing done).
  bool ChooseOrOpenOrSaveByFileNameComboBox(bool MustBeInList);
  void ChooseOrOpenOrSaveByFolderListExplorer();
  void ReadData();
  void WriteData();
  void ShowBottomButtonsForChoose();
  void ShowBottomButtonsForOpen();
  void ShowBottomButtonsForSave();
  // The name box from the list's selection (what the selection timer does).
  void FillFileNameComboBox();
  void ActionManagerWUpdate();
  // The view-style button's caption from the list's style.
  void UpdateViewButtonImage();
  void ViewStyleButtonClick();

  String getDefaultFileNameW() const { return _DefaultFileNameW; }
  void setDefaultFileNameW(StringView Value) { _DefaultFileNameW = Value; }
  String getFileNameW() { return FileNameComboBox->getText(); }
  void setFileNameW(StringView Value) { FileNameComboBox->SetTextAndSelection(Value, Integer(Value.size()), 0); }
  String getFilterW() const { return _FilterW; }
  void setFilterW(StringView Value);
  Integer getFilterCount();
  String getFilterDescription(Integer Index);
  String getFilterMask(Integer Index);
  Integer getFilterIndex() { return FiletypeComboBox->getItemIndex(); }
  void setFilterIndex(Integer Value) { FiletypeComboBox->setItemIndex(Value - 1); }
  std::string* getInitialFolderStorage() const { return _InitialFolderStorage; }
  void setInitialFolderStorage(std::string* Value) { _InitialFolderStorage = Value; }
  String getInitialFolder() const { return _InitialFolder; }
  void setInitialFolder(StringView Value) { _InitialFolder = Value; }
  bool getShowFiles() const { return FolderListExplorer->getShowFiles(); }
  void setShowFiles(bool Value) { FolderListExplorer->setShowFiles(Value); }
  bool getShowFolders() const { return FolderListExplorer->getShowFolders(); }
  void setShowFolders(bool Value) { FolderListExplorer->setShowFolders(Value); }
  String getFirstURL() const { return _URLs.empty() ? String() : _URLs.front(); }
  const TyArrayOfString& getURLs() const { return _URLs; }

  TGroupBoxW *ServerGroupBoxW, *FilesAndFoldersGroupBoxW;
  TyServersComboBox* FolderServersComboBox;
  TPushButtonW *BrowseButton, *OpenOrSaveButton, *CancelButton, *ViewStyleButton;
  TyBreadCrumbs* FoldersBreadCrumbs;
  TyFileSystemListExplorer* FolderListExplorer;
  TLabelW *FileNameLabel, *FiletypeLabel, *EncodingLabel, *NewlinesLabel;
  TComboBoxW *FileNameComboBox, *FiletypeComboBox, *EncodingComboBox, *NewlinesComboBox;
  TyModelM* ServersModel;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW *ChooseAction, *OpenAction, *SaveAction, *CancelAction, *ConnectAction, *CopyURLAction;
  TActionW *CreateFileAction, *DeleteFileAction, *RenameFileAction, *CreateFolderAction, *DeleteFolderAction,
      *RenameFolderAction, *RefreshFolderAction, *SelectAllAction, *CopyPathAction;
  TActionW *ViewAction, *ViewLargeIconsAction, *ViewSmallIconsAction, *ViewListAction, *ViewDetailsAction;
  TActionW *ArrangeIconsByAction, *ArrangeByNameAction, *ArrangeBySizeAction, *ArrangeByTypeAction,
      *ArrangeByDateModifiedAction;
  std::unique_ptr<TActionPopupMenuW> PopupMenu, ViewStylePopupMenu;

 protected:
  void DoShow() override;
  void DoHide() override;

 private:
  void Confirm(bool MustBeInList);
  void Answer(TyArrayOfString URLs);
  void ServersBrowse();
  void StartFileNamesTimer();
  void FocusFileNameBox();
  void MakeListActions();
  // The listed entries' names, in list order.
  std::vector<TyListedName> ListedNames();
  String _DefaultFileNameW, _FilterW, _InitialFolder;
  std::string* _InitialFolderStorage = nullptr;
  TyArrayOfString _URLs;
  TyServerDialogMode _Mode = TyServerDialogMode::Open;
  UINT _FileNamesTimer = 0;
  bool _BrowseOff = false;
};

inline constexpr StringView NoSuchFileMessage = u"No such file \"%s\".";
inline constexpr StringView NoSuchFileOrFolderMessage = u"No such file or folder \"%s\".";
inline constexpr StringView NoSuchServerMessage = u"No such server \"%s\".";
