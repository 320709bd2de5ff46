/*
 * Shows a modal dialog that browses the folders of a server and answers with the URLs picked in
 * it. `Execute` clears the previous answer and runs the form; `DoShow` opens the initial folder
 * or, without one, the place kept in the caller's storage, and `DoHide` writes that place back
 * after an answer. The servers box, the crumb trail and the list are separate controls that the
 * open methods keep in step, with `_BrowseOff` silencing the servers box while code changes it. A
 * confirmation tries the name box first and the list's selection second, and an accepted choice
 * ends in `Answer`. The mode chosen through the ShowBottomButtons methods decides whether folders
 * count as answers.
 */
#include "Dialogs/FTPOrWebDAVServerDialog_y.h"

#include "Controls/Clipboard_y.h"
#include "IO/URLSyntax_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/Exceptions_y.h"

// ---------------------------------------------------------------- name box

TyArrayOfString QuotedFileNames(StringView Text) {
  // Reads the names between pairs of quotes and skips what stands outside them: `"a.xml" "b.xml"`
  // gives a.xml and b.xml. A last quote that is never closed takes the rest of the text as its
  // name. An empty name ends the scan, so `"a" "" "b"` gives only a.
  TyArrayOfString Names;
  size_t At = 0;
  for (;;) {
    const size_t Open = Text.find(u'"', At);
    if (Open == StringView::npos) break;
    const size_t Close = Text.find(u'"', Open + 1);
    const StringView Name = Close == StringView::npos ? Text.substr(Open + 1) : Text.substr(Open + 1, Close - Open - 1);
    if (Name.empty()) break;
    Names.emplace_back(Name);
    if (Close == StringView::npos) break;
    // Continuing behind the closing quote keeps it from being taken for the opening quote of the
    // next name.
    At = Close + 1;
  }
  return Names;
}

// Answers an index into Names, or -1 when nothing matches. Unique names are tried over the whole
// list first, so an exact unique name wins even where an earlier entry merely displays the same
// text.
Integer FindListedName(const std::vector<TyListedName>& Names, StringView Name) {
  for (size_t I = 0; I < Names.size(); ++I)
    if (Names[I].Unique == Name) return static_cast<Integer>(I);
  Integer Found = -1;
  for (size_t I = 0; I < Names.size(); ++I)
    if (Names[I].Display == Name) {
      // A second entry with the same displayed name makes the choice ambiguous. Raising here keeps
      // the dialog from quietly taking the first of the two.
      if (Found >= 0)
        throw QuillException(u"More than one file has the name \"%s\".\r\nChoose one from the list of files.",
                             {String(Name)});
      Found = static_cast<Integer>(I);
    }
  return Found;
}

// ------------------------------------------------------------- the storage

namespace {

// Writes four bytes, lowest first, whatever the byte order of the machine: 258 becomes 02 01 00
// 00. `TyReader::Integer32` reverses it.
void PutInteger(std::string& Out, uint32_t V) {
  for (int I = 0; I < 4; ++I) Out.push_back(static_cast<char>((V >> (8 * I)) & 0xFF));
}

// The length goes first and counts code units, not bytes, so a text may hold a zero unit. "Hi"
// becomes 02 00 00 00 48 00 69 00.
void PutString(std::string& Out, StringView S) {
  PutInteger(Out, static_cast<uint32_t>(S.size()));
  for (Char C : S) {
    Out.push_back(static_cast<char>(C & 0xFF));
    Out.push_back(static_cast<char>(C >> 8));
  }
}

// A cursor over the stored bytes. It holds a reference, so the string must outlive the reader.
struct TyReader {
  const std::string& Bytes;
  size_t At = 0;
  // Must run before At moves. Because each read asks for its bytes first, At stays within the size
  // and the unsigned subtraction does not wrap.
  void Need(size_t N) {
    if (Bytes.size() - At < N) throw QuillException(u"The stored folder of the dialog is damaged.");
  }
  uint32_t Integer32() {
    Need(4);
    uint32_t V = 0;
    // The step through unsigned char matters: where char is signed, a byte such as 0xFF would
    // widen to 0xFFFFFFFF and overwrite the other bytes of the result.
    for (int I = 0; I < 4; ++I) V |= static_cast<uint32_t>(static_cast<unsigned char>(Bytes[At++])) << (8 * I);
    return V;
  }
  bool Byte() {
    Need(1);
    return Bytes[At++] != 0;
  }
  String Text() {
    const uint32_t Count = Integer32();
    // Count is in code units of two bytes each, hence the doubling.
    Need(size_t(Count) * 2);
    String S;
    S.reserve(Count);
    for (uint32_t I = 0; I < Count; ++I, At += 2)
      S.push_back(
          static_cast<Char>(static_cast<unsigned char>(Bytes[At]) | (static_cast<unsigned char>(Bytes[At + 1]) << 8)));
    return S;
  }
};

}  // namespace

// The layout has no field marks or version number, so `ReadServerDialogPlace` must read the same
// fields in the same order. A field added or moved here must change there too, and places already
// stored in the old layout would then be misread.
std::string WriteServerDialogPlace(const TyServerDialogPlace& Place) {
  std::string Out;
  PutString(Out, Place.ServerName);
  PutString(Out, Place.ServerURL);
  Out.push_back(Place.IsTemp ? 1 : 0);
  Out.push_back(Place.IsValidFolderURL ? 1 : 0);
  // The number of crumbs precedes the pairs, as nothing else tells the reader where they end and
  // the folder's URL begins.
  PutInteger(Out, static_cast<uint32_t>(Place.Crumbs.size()));
  for (const auto& [Name, URL] : Place.Crumbs) {
    PutString(Out, Name);
    PutString(Out, URL);
  }
  PutString(Out, Place.FolderURL);
  return Out;
}

// Raises an exception when the bytes end early, which includes an empty string: the first length
// already needs four bytes. Bytes after the last field are ignored.
TyServerDialogPlace ReadServerDialogPlace(const std::string& Bytes) {
  TyReader R{Bytes};
  TyServerDialogPlace P;
  P.ServerName = R.Text();
  P.ServerURL = R.Text();
  P.IsTemp = R.Byte();
  P.IsValidFolderURL = R.Byte();
  const uint32_t Count = R.Integer32();
  for (uint32_t I = 0; I < Count; ++I) {
    // Read in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated. With both reads inside the call, name and URL could be swapped.
    String Name = R.Text();
    P.Crumbs.emplace_back(std::move(Name), R.Text());
  }
  P.FolderURL = R.Text();
  return P;
}

// ---------------------------------------------------------------- the form

TFTPOrWebDAVServerDialog::TFTPOrWebDAVServerDialog(TWinControl* Owner) : TyDialogWindow(Owner) {
  SetBorderStyle(bsDialog);
  // Owned by the dialog and freed last in the destructor, since the servers box works on it until
  // it is deleted itself.
  ServersModel = new TyModelM;
  ServersModel->setName(u"ServersModel");
  ServersModel->setOwner(this);

  auto NewLabel = [this](TWinControl* Parent, StringView Caption, Integer Left, Integer Top, Integer Width) {
    auto* L = new TLabelW(this);
    L->SetParent(Parent);
    L->SetBounds(Left, Top, Width, 20);
    L->setCaption(Caption);
    return L;
  };
  ServerGroupBoxW = new TGroupBoxW(this);
  ServerGroupBoxW->SetParent(this);
  ServerGroupBoxW->SetBounds(8, 4, 619, 56);
  ServerGroupBoxW->setCaptionW(u"Server");
  FolderServersComboBox = new TyServersComboBox(ServerGroupBoxW);
  FolderServersComboBox->Construct();
  FolderServersComboBox->SetParent(ServerGroupBoxW);
  FolderServersComboBox->SetBounds(10, 22, 490, 24);
  FolderServersComboBox->SetTabStop(true);
  FolderServersComboBox->setXPath(u".");
  FolderServersComboBox->setModel(ServersModel);
  FolderServersComboBox->setFullPath(false);
  // Reports a change of server. Code that changes the box itself sets `_BrowseOff` around the
  // call, or `ServersBrowse` would open a folder in the middle of the change.
  FolderServersComboBox->OnBrowse = [this](TyServersComboBox*) { ServersBrowse(); };
  BrowseButton = new TPushButtonW(this);
  BrowseButton->SetParent(ServerGroupBoxW);
  BrowseButton->SetBounds(510, 21, 100, 26);
  BrowseButton->SetTabStop(true);

  FilesAndFoldersGroupBoxW = new TGroupBoxW(this);
  FilesAndFoldersGroupBoxW->SetParent(this);
  FilesAndFoldersGroupBoxW->SetBounds(8, 66, 619, 330);
  FoldersBreadCrumbs = new TyBreadCrumbs(FilesAndFoldersGroupBoxW);
  FoldersBreadCrumbs->SetParent(FilesAndFoldersGroupBoxW);
  FoldersBreadCrumbs->SetBounds(10, 22, 509, 24);
  ViewStyleButton = new TPushButtonW(this);
  ViewStyleButton->SetParent(FilesAndFoldersGroupBoxW);
  ViewStyleButton->SetBounds(525, 21, 84, 26);
  ViewStyleButton->SetTabStop(true);
  ViewStyleButton->OnClick = [this](TWinControl*) { ViewStyleButtonClick(); };
  // A click on a crumb opens its folder and puts the default file name back, unlike a double click
  // on a folder in the list, which leaves the name box as it is.
  FoldersBreadCrumbs->setOnSelect(
      [this](TWinControl*, const String& Name, const Ref<IyURL>& URL) { OpenFolder(Name, URL, true); });
  FolderListExplorer = new TyFileSystemListExplorer(FilesAndFoldersGroupBoxW);
  FolderListExplorer->SetParent(FilesAndFoldersGroupBoxW);
  FolderListExplorer->SetBounds(10, 50, 599, 270);
  FolderListExplorer->SetTabStop(true);
  FolderListExplorer->setMultiSelect(true);
  FolderListExplorer->OnLeftButtonDoubleClick = [this](TWinControlW*) { ChooseOrOpenOrSaveByFolderListExplorer(); };
  // The name box follows the selection with a delay, so a run of selection changes does not
  // rewrite it at every step.
  FolderListExplorer->OnSelectItem = [this](TyFileSystemListExplorer*) { StartFileNamesTimer(); };
  // While a name is edited in the list, Enter ends the edit instead of
  // confirming the dialog.
  FolderListExplorer->OnEditing = [this](TyFileSystemListExplorer*) { OpenOrSaveButton->setDefault(false); };
  FolderListExplorer->OnEdited = [this](TyFileSystemListExplorer*) { OpenOrSaveButton->setDefault(true); };
  FolderListExplorer->OnViewStyleChanged = [this](TyFileSystemListExplorer*) { UpdateViewButtonImage(); };

  FileNameComboBox = new TComboBoxW(this);
  FileNameComboBox->SetParent(this);
  FileNameComboBox->SetBounds(120, 404, 380, 24);
  FileNameComboBox->SetTabStop(true);
  FileNameLabel = NewLabel(this, u"File &name:", 10, 408, 108);
  FileNameLabel->setFocusControl(FileNameComboBox);
  FiletypeComboBox = new TComboBoxW(this);
  FiletypeComboBox->setStyle(boxDropDownList);
  FiletypeComboBox->SetParent(this);
  FiletypeComboBox->SetBounds(120, 434, 380, 24);
  FiletypeComboBox->SetTabStop(true);
  FiletypeLabel = NewLabel(this, u"Files of &type:", 10, 438, 108);
  FiletypeLabel->setFocusControl(FiletypeComboBox);
  EncodingComboBox = new TComboBoxW(this);
  EncodingComboBox->setStyle(boxDropDownList);
  EncodingComboBox->SetParent(this);
  EncodingComboBox->SetBounds(120, 464, 180, 24);
  EncodingComboBox->SetTabStop(true);
  EncodingLabel = NewLabel(this, u"&Encoding:", 10, 468, 108);
  EncodingLabel->setFocusControl(EncodingComboBox);
  NewlinesComboBox = new TComboBoxW(this);
  NewlinesComboBox->setStyle(boxDropDownList);
  NewlinesComboBox->SetParent(this);
  NewlinesComboBox->SetBounds(390, 464, 110, 24);
  NewlinesComboBox->SetTabStop(true);
  NewlinesLabel = NewLabel(this, u"Ne&wlines:", 310, 468, 78);
  NewlinesLabel->setFocusControl(NewlinesComboBox);

  ActionManagerW = std::make_unique<TActionManagerW>(this);
  // The manager takes ownership of the action; the pointer kept in the field is valid only until
  // `ActionManagerW` is reset.
  auto NewAction = [this](StringView Caption, std::function<void(TBasicAction*)> Execute) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    A->OnExecute = std::move(Execute);
    return ActionManagerW->AddAction(std::move(A));
  };
  ChooseAction = NewAction(u"C&hoose", [this](TBasicAction*) { Confirm(true); });
  // One handler serves the whole set: `ActionManagerWUpdate` sets the state of the other actions
  // too, not only that of Choose.
  ChooseAction->OnUpdate = [this](TBasicAction*) { ActionManagerWUpdate(); };
  OpenAction = NewAction(u"&Open", [this](TBasicAction*) { Confirm(true); });
  // The false lets a name that is not in the list through, as a new file has to be nameable.
  // Choose and Open pass true.
  SaveAction = NewAction(u"&Save", [this](TBasicAction*) { Confirm(false); });
  CancelAction = NewAction(u"Cancel", [this](TBasicAction*) { SetModalResult(mrCancel); });
  ConnectAction = NewAction(u"&Connect", [this](TBasicAction*) { FolderServersComboBox->Open(); });
  CopyURLAction = NewAction(u"Copy URL", [this](TBasicAction*) {
    // Entries' URLs never hold a password (the login manager keeps it).
    if (const Ref<IyFileSystemListItem> Item = FolderListExplorer->getFirstSelected())
      ClipboardCopyText(StripPassword(Item->getFileSystemID()->getURL())->getToStr());
  });
  BrowseButton->setAction(ConnectAction);
  // Needs the action manager, the list and `CopyURLAction`, which it puts into the popup menu, so
  // it has to come after all three.
  MakeListActions();

  OpenOrSaveButton = new TPushButtonW(this);
  OpenOrSaveButton->SetParent(this);
  OpenOrSaveButton->SetBounds(520, 403, 100, 26);
  OpenOrSaveButton->SetTabStop(true);
  OpenOrSaveButton->setDefault(true);
  CancelButton = new TPushButtonW(this);
  CancelButton->SetParent(this);
  CancelButton->SetBounds(520, 433, 100, 26);
  CancelButton->SetTabStop(true);
  CancelButton->setAction(CancelAction);
  CancelButton->setCancel(true);
  SetBounds(Left(), Top(), 635, 496);
  // Puts a new dialog into the open mode. It touches the labels, the boxes, the list and the
  // confirm button, so it runs only when these exist; a caller wanting another mode calls the
  // matching method afterwards.
  ShowBottomButtonsForOpen();
  UpdateViewButtonImage();
}

TFTPOrWebDAVServerDialog::~TFTPOrWebDAVServerDialog() noexcept {
  // The timer's callback holds this, so a timer left running would call into a destroyed dialog.
  if (_FileNamesTimer) KillTimer(nullptr, _FileNamesTimer);
  // Taken apart from the users towards the used: the list lets go of its menu before the menu is
  // freed, and both menus go before the action manager they point to.
  FolderListExplorer->SetPopupMenu(nullptr);
  PopupMenu.reset();
  ViewStylePopupMenu.reset();
  ActionManagerW.reset();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  // Only now is the model free of users, the servers box having been deleted with the other
  // controls.
  delete ServersModel;
}

TWinControl* TFTPOrWebDAVServerDialog::getDefaultFocus() { return FileNameComboBox; }

namespace {
// Indexed by the numeric value of the view style in `UpdateViewButtonImage`, so the order of the
// texts has to follow that enumeration.
constexpr StringView ViewStyleNames[] = {u"Large icons", u"Small icons", u"List", u"Details"};

// The path of the first selected entry's URL (without its password); empty
// when the entry has none, as a URL of a server has not.
String SelectedPath(TyFileSystemListExplorer* L) {
  // `ActionManagerWUpdate` calls this on each update just to decide whether Copy Path is enabled.
  // A URL without a path must therefore disable the action and not raise an error again and again.
  try {
    const Ref<IyFileSystemListItem> Item = L->getFirstSelected();
    return Item ? CyURLSyntax::ToPathSyntax(StripPassword(Item->getFileSystemID()->getURL())->getToStr()) : String();
  } catch (const std::exception&) {
    return String();
  }
}
}  // namespace

// Creates the actions of the list and the two menus that show them. Both menus use the same action
// objects for the view styles, so a check mark or a state set once appears in both.
void TFTPOrWebDAVServerDialog::MakeListActions() {
  auto NewAction = [this](StringView Caption, std::function<void()> Execute) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Caption);
    A->OnExecute = [Execute = std::move(Execute)](TBasicAction*) { Execute(); };
    return ActionManagerW->AddAction(std::move(A));
  };
  // The handlers copy this pointer, not the field. That holds because the list is made once in the
  // constructor and stays until the destructor.
  TyFileSystemListExplorer* L = FolderListExplorer;
  CreateFileAction = NewAction(u"Create File", [L] { L->CreateFile(); });
  DeleteFileAction = NewAction(u"Delete File", [L] { L->DeleteSelectedFile(); });
  RenameFileAction = NewAction(u"Rename File", [L] { L->RenameSelectedFile(); });
  CreateFolderAction = NewAction(u"Create Folder", [L] { L->CreateFolder(); });
  DeleteFolderAction = NewAction(u"Delete Folder", [L] { L->DeleteSelectedFolder(); });
  RenameFolderAction = NewAction(u"Rename Folder", [L] { L->RenameSelectedFolder(); });
  RefreshFolderAction = NewAction(u"Refresh Folder", [L] { L->RefreshFolder(); });
  RefreshFolderAction->SetShortCut(ShortCut(VK_F1 + 4, 0));  // F5
  SelectAllAction = NewAction(u"Select &All", [L] { L->SelectAll(); });
  SelectAllAction->SetShortCut(ShortCut('A', ssCtrl));
  // A shortcut updates its action first: the focus decides at that moment.
  for (TActionW* A : {RefreshFolderAction, SelectAllAction})
    A->OnUpdate = [this](TBasicAction*) { ActionManagerWUpdate(); };
  CopyPathAction = NewAction(u"Copy Path", [L] {
    if (const String Path = SelectedPath(L); !Path.empty()) ClipboardCopyText(Path);
  });
  // Does nothing when run: it only carries the caption of a submenu, as `ArrangeIconsByAction`
  // does further down.
  ViewAction = NewAction(u"&View", [] {});
  ViewLargeIconsAction = NewAction(u"&Large icons", [L] { L->setViewStyle(vsIcon); });
  ViewSmallIconsAction = NewAction(u"&Small icons", [L] { L->setViewStyle(vsSmallIcon); });
  ViewListAction = NewAction(u"&List", [L] { L->setViewStyle(vsList); });
  ViewDetailsAction = NewAction(u"&Details", [L] { L->setViewStyle(vsReport); });
  ArrangeIconsByAction = NewAction(u"Arrange &Icons By", [] {});
  // The first argument of `Sort` picks the key, 0 to 3 in the order name, size, type and date.
  // Each of these commands sorts upwards.
  ArrangeByNameAction = NewAction(u"&Name", [L] { L->Sort(0, dirSortUp); });
  ArrangeBySizeAction = NewAction(u"&Size", [L] { L->Sort(1, dirSortUp); });
  ArrangeByTypeAction = NewAction(u"&Type", [L] { L->Sort(2, dirSortUp); });
  ArrangeByDateModifiedAction = NewAction(u"&Date Modified", [L] { L->Sort(3, dirSortUp); });

  PopupMenu = std::make_unique<TActionPopupMenuW>(this);
  PopupMenu->Name = u"PopupMenu";
  PopupMenu->ActionManagerW = ActionManagerW.get();
  TActionClientItem* View = PopupMenu->AddItem(ViewAction);
  for (TActionW* A : {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction})
    View->Add()->SetAction(A);
  TActionClientItem* Arrange = PopupMenu->AddItem(ArrangeIconsByAction);
  for (TActionW* A : {ArrangeByNameAction, ArrangeBySizeAction, ArrangeByTypeAction, ArrangeByDateModifiedAction})
    Arrange->Add()->SetAction(A);
  // A null entry stands for a separator line. The casts are needed because a braced list in a
  // range-for must have a single element type, and a bare nullptr has another one.
  for (TActionW* A : {static_cast<TActionW*>(nullptr), CreateFileAction, DeleteFileAction, RenameFileAction,
                      CreateFolderAction, DeleteFolderAction, RenameFolderAction, static_cast<TActionW*>(nullptr),
                      RefreshFolderAction, static_cast<TActionW*>(nullptr), SelectAllAction,
                      static_cast<TActionW*>(nullptr), CopyPathAction, CopyURLAction}) {
    if (A) PopupMenu->AddItem(A);
    else PopupMenu->AddItem(nullptr, u"-");
  }
  L->SetPopupMenu(PopupMenu.get());

  ViewStylePopupMenu = std::make_unique<TActionPopupMenuW>(this);
  ViewStylePopupMenu->Name = u"ViewStylePopupMenu";
  ViewStylePopupMenu->ActionManagerW = ActionManagerW.get();
  for (TActionW* A : {ViewLargeIconsAction, ViewSmallIconsAction, ViewListAction, ViewDetailsAction})
    ViewStylePopupMenu->AddItem(A);
}

void TFTPOrWebDAVServerDialog::UpdateViewButtonImage() {
  const auto Style = static_cast<size_t>(FolderListExplorer->getViewStyle());
  // A style beyond the table gives an empty caption; a negative value turns into a huge unsigned
  // one and ends there too.
  ViewStyleButton->setCaptionW(Style < std::size(ViewStyleNames) ? ViewStyleNames[Style] : StringView());
}

void TFTPOrWebDAVServerDialog::ViewStyleButtonClick() {
  // The point is the lower left corner of the button, which opens the menu directly beneath it.
  const TPoint P = ViewStyleButton->TWinControl::ClientToScreen(TPoint{0, ViewStyleButton->Height()});
  ViewStylePopupMenu->Popup(P.X, P.Y);
}

// Picks folders: the list shows no files, and both confirm methods read `_Mode` to answer with a
// folder where the other modes would open it.
void TFTPOrWebDAVServerDialog::ShowBottomButtonsForChoose() {
  _Mode = TyServerDialogMode::Choose;
  FilesAndFoldersGroupBoxW->setCaptionW(u"Folders");
  FileNameLabel->setCaption(u"Folder &name:");
  for (TWinControl* C : std::initializer_list<TWinControl*>{FiletypeLabel, FiletypeComboBox, EncodingLabel,
                                                            EncodingComboBox, NewlinesLabel, NewlinesComboBox})
    C->SetVisible(false);
  OpenOrSaveButton->setAction(ChooseAction);
  setShowFiles(false);
  setShowFolders(true);
}

// Sets captions and visibility in full and not just the differences, so it also undoes what the
// choose and save modes have changed in them.
void TFTPOrWebDAVServerDialog::ShowBottomButtonsForOpen() {
  _Mode = TyServerDialogMode::Open;
  FilesAndFoldersGroupBoxW->setCaptionW(u"Files and folders");
  FileNameLabel->setCaption(u"File &name:");
  FiletypeLabel->setCaption(u"Files of &type:");
  FiletypeLabel->SetVisible(true);
  FiletypeComboBox->SetVisible(true);
  for (TWinControl* C :
       std::initializer_list<TWinControl*>{EncodingLabel, EncodingComboBox, NewlinesLabel, NewlinesComboBox})
    C->SetVisible(false);
  OpenOrSaveButton->setAction(OpenAction);
  setShowFiles(true);
  setShowFolders(true);
}

void TFTPOrWebDAVServerDialog::ShowBottomButtonsForSave() {
  // The open mode is the base of the save mode. It has to come first, because it sets `_Mode`, the
  // type label and the button's action, which the next lines replace.
  ShowBottomButtonsForOpen();
  _Mode = TyServerDialogMode::Save;
  FiletypeLabel->setCaption(u"Save as &type:");
  for (TWinControl* C :
       std::initializer_list<TWinControl*>{EncodingLabel, EncodingComboBox, NewlinesLabel, NewlinesComboBox})
    C->SetVisible(true);
  OpenOrSaveButton->setAction(SaveAction);
  // A save has one target, so only one entry can be selected in the list.
  FolderListExplorer->setMultiSelect(false);
}

void TFTPOrWebDAVServerDialog::setFilterW(StringView Value) {
  // Stored before the loop, as `getFilterCount` and `getFilterDescription` read the field and not
  // the argument.
  _FilterW = Value;
  FiletypeComboBox->ItemsClear();
  for (Integer I = 0; I < getFilterCount(); ++I) FiletypeComboBox->ItemsAdd(getFilterDescription(I));
}

namespace {
// Splits at each bar; descriptions stand at even places and masks at odd ones. "XML|*.xml|All|*.*"
// gives four parts, hence two filters, and filter 1 has part 2, "All", and part 3, "*.*".
TyArrayOfString FilterParts(StringView Filter) {
  TyArrayOfString Parts;
  size_t Start = 0;
  for (size_t Bar; (Bar = Filter.find(u'|', Start)) != StringView::npos; Start = Bar + 1)
    Parts.emplace_back(Filter.substr(Start, Bar - Start));
  // What follows the last bar is added even when empty, so the result has at least one part. An
  // empty filter is one empty part, and 1 / 2 makes its count 0.
  Parts.emplace_back(Filter.substr(Start));
  return Parts;
}
}  // namespace

Integer TFTPOrWebDAVServerDialog::getFilterCount() { return static_cast<Integer>(FilterParts(_FilterW).size() / 2); }

String TFTPOrWebDAVServerDialog::getFilterDescription(Integer Index) {
  const TyArrayOfString P = FilterParts(_FilterW);
  // An index outside the filter gives an empty text. This covers negative ones: -1 becomes a huge
  // unsigned number that fails the comparison.
  return size_t(2 * Index) < P.size() ? P[size_t(2 * Index)] : String();
}

String TFTPOrWebDAVServerDialog::getFilterMask(Integer Index) {
  const TyArrayOfString P = FilterParts(_FilterW);
  return size_t(2 * Index + 1) < P.size() ? P[size_t(2 * Index + 1)] : String();
}

bool TFTPOrWebDAVServerDialog::Execute() {
  // The dialog is reused, so the last answer must go first. Otherwise a cancelled run would return
  // true with old URLs, and `DoHide` would store a place for it.
  _URLs.clear();
  ShowModal();
  return !_URLs.empty();
}

void TFTPOrWebDAVServerDialog::DoShow() {
  TyDialogWindow::DoShow();
  // The dialog is kept between uses: the servers list may have changed
  // meanwhile (a server added where this dialog's model hears nothing).
  ServersModel->getAsMV()->Update(true);
  // Set before the folder opens, so the name is there even when opening fails.
  setFileNameW(_DefaultFileNameW);
  try {
    // An initial folder given by the caller wins; the stored place is used only without one.
    if (!_InitialFolder.empty()) OpenServer(New<CyURL>(_InitialFolder));
    else ReadData();
  } catch (const std::exception&) {
    // The dialog opens without a folder; the user picks a server.
    CloseServer();
  }
}

void TFTPOrWebDAVServerDialog::DoHide() {
  // A pending timer would otherwise fill the name box after the dialog has been hidden.
  if (_FileNamesTimer) {
    KillTimer(nullptr, _FileNamesTimer);
    _FileNamesTimer = 0;
  }
  // Must precede the closing below, since `WriteData` takes the server, the crumbs and the folder
  // from the controls. After a cancel `_URLs` is empty and the storage keeps the earlier place.
  if (!_URLs.empty()) WriteData();
  _BrowseOff = true;
  FolderServersComboBox->Close();
  _BrowseOff = false;
  FoldersBreadCrumbs->Close();
  FolderListExplorer->Close();
  TyDialogWindow::DoHide();
}

void TFTPOrWebDAVServerDialog::WriteData() {
  // The storage is the caller's string and optional: without one the place is simply not
  // remembered. The URLs written to it lose their passwords first.
  if (!_InitialFolderStorage) return;
  TyServerDialogPlace P;
  const Ref<IyServersComboBoxItem> Item = FolderServersComboBox->getCurrentItem();
  P.ServerName = Item->getName();
  // A server entry without a URL is stored as an empty text, which `ReadData` turns back into a
  // null URL.
  P.ServerURL = Item->getURL() ? StripPassword(Item->getURL())->getToStr() : String();
  P.IsTemp = Item->getIsTemp();
  P.IsValidFolderURL = Item->getIsValidFolderURL();
  for (Integer I = 0; I < FoldersBreadCrumbs->getCount(); ++I)
    P.Crumbs.emplace_back(FoldersBreadCrumbs->getNames(I), StripPassword(FoldersBreadCrumbs->getURLs(I))->getToStr());
  if (const Ref<IyFileSystemID> Root = FolderListExplorer->getRootFileSystemID())
    P.FolderURL = StripPassword(Root->getURL())->getToStr();
  *_InitialFolderStorage = WriteServerDialogPlace(P);
}

void TFTPOrWebDAVServerDialog::ReadData() {
  // An empty storage means nothing has been remembered yet, which is not an error. It is tested
  // here because the reader would report it as damaged.
  if (!_InitialFolderStorage || _InitialFolderStorage->empty()) return;
  const TyServerDialogPlace P = ReadServerDialogPlace(*_InitialFolderStorage);
  // Without this, selecting the stored server could run `ServersBrowse`, which would open the
  // server's own folder and replace the remembered one.
  _BrowseOff = true;
  FolderServersComboBox->OpenByItem(New<CyServersComboBoxItem>(
      P.ServerName, P.ServerURL.empty() ? nullptr : Ref<IyURL>(New<CyURL>(P.ServerURL)), P.IsTemp, P.IsValidFolderURL));
  _BrowseOff = false;
  FoldersBreadCrumbs->Close();
  // The trail is rebuilt crumb by crumb, so the user can still go up from the remembered folder
  // through the parents shown last time.
  for (const auto& [Name, URL] : P.Crumbs) FoldersBreadCrumbs->Add(Name, New<CyURL>(URL));
  try {
    FolderListExplorer->Open(FileSystems()->URLToID(New<CyURL>(P.FolderURL)));
  } catch (...) {
    // Closes the list only and passes the error on; `DoShow` catches it and closes the crumbs as
    // well.
    FolderListExplorer->Close();
    throw;
  }
  FocusFileNameBox();
}

void TFTPOrWebDAVServerDialog::ServersBrowse() {
  if (_BrowseOff) return;
  const Ref<IyServersComboBoxItem> Item = FolderServersComboBox->getCurrentItem();
  if (!Item->getIsValidFolderURL()) {
    // Closed before the error is raised, so the folder of the previous server does not stay on
    // view under the name of an unknown one.
    CloseServer();
    throw QuillException(NoSuchServerMessage, {Item->getName()});
  }
  // A temporary entry is opened by its URL alone, while a listed server lends its name to the
  // first crumb.
  if (Item->getIsTemp()) OpenServer(Item->getURL());
  else OpenServer(Item->getName(), Item->getURL());
}

// For a server already current in the servers box, so it leaves that box alone. On failure the
// trail and the list are both closed before the error goes on, so neither shows half of an opened
// server.
void TFTPOrWebDAVServerDialog::OpenServer(StringView Name, const Ref<IyURL>& URL) {
  try {
    FoldersBreadCrumbs->Open(String(Name), URL);
    FolderListExplorer->Open(FileSystems()->URLToID(URL));
  } catch (...) {
    CloseServer();
    throw;
  }
  FocusFileNameBox();
}

void TFTPOrWebDAVServerDialog::OpenServer(const Ref<IyURL>& URL) {
  // This overload also changes the servers box. The flag stops a browse event raised by that
  // change from calling back into this method through `ServersBrowse`.
  _BrowseOff = true;
  try {
    FolderServersComboBox->OpenByPathOrURL(URL->getToStr());
  } catch (...) {
    // Reset before rethrowing; left on, the flag would make the dialog ignore the user's later
    // choices of a server.
    _BrowseOff = false;
    throw;
  }
  _BrowseOff = false;
  // The entry's URL (any password gone to the login manager).
  const Ref<IyURL> Folder = StripPassword(URL);
  FoldersBreadCrumbs->Open(Folder);
  FolderListExplorer->Open(FileSystems()->URLToID(Folder));
  FocusFileNameBox();
}

void TFTPOrWebDAVServerDialog::OpenFolder(StringView Name, const Ref<IyURL>& URL, bool UseDefaultName) {
  // Added before the list opens the folder and removed again in the catch, so after a failure the
  // trail ends at the folder still open.
  FoldersBreadCrumbs->Add(String(Name), URL);
  if (UseDefaultName) {
    setFileNameW(_DefaultFileNameW);
    FileNameComboBox->SelectAll();
  }
  try {
    FolderListExplorer->Open(FileSystems()->URLToID(URL));
  } catch (...) {
    FoldersBreadCrumbs->Remove();
    throw;
  }
}

void TFTPOrWebDAVServerDialog::FocusFileNameBox() {
  // Tested first because the open methods come here while the dialog is being shown as well as
  // later, and the box may not be able to take the focus yet.
  if (FileNameComboBox->CanFocus()) FileNameComboBox->SetFocus();
}

void TFTPOrWebDAVServerDialog::CloseServer() {
  // Empties the trail and the list but leaves the entry in the servers box, where the user can
  // correct it or pick another.
  FoldersBreadCrumbs->Close();
  FolderListExplorer->Close();
}

void TFTPOrWebDAVServerDialog::Answer(TyArrayOfString URLs) {
  // No answer carries a password; the login manager has it.
  for (String& U : URLs) U = StripPassword(New<CyURL>(U))->getToStr();
  // `Execute` and `DoHide` judge success by this field and not by the modal result, so an empty
  // list would count as a cancel. The callers pass at least one URL.
  _URLs = std::move(URLs);
  SetModalResult(mrOk);
}

std::vector<TyListedName> TFTPOrWebDAVServerDialog::ListedNames() {
  std::vector<TyListedName> Names;
  for (Integer I = 0; I < FolderListExplorer->getCount(); ++I) {
    const Ref<IyFileSystemNode> N =
        FolderListExplorer->getFSListItem(FolderListExplorer->getItems(I).get())->getFileSystemNode();
    // One entry per list item, none skipped: the index that `FindListedName` returns is used to
    // fetch the item from the list.
    Names.push_back({N->getDisplayName_OUTPUT_UNIQUE(), N->getDisplayName_OUTPUT()});
  }
  return Names;
}

void TFTPOrWebDAVServerDialog::Confirm(bool MustBeInList) {
  // The list is consulted only when the name box is empty. Text in the box that fails raises an
  // exception and does not fall back to the selection.
  if (!ChooseOrOpenOrSaveByFileNameComboBox(MustBeInList)) ChooseOrOpenOrSaveByFolderListExplorer();
}

// Returns false only for an empty box. True means the text has been dealt with, which need not
// close the dialog: it may have opened a folder or changed nothing.
bool TFTPOrWebDAVServerDialog::ChooseOrOpenOrSaveByFileNameComboBox(bool MustBeInList) {
  const String T = getFileNameW();
  if (T.empty()) return false;
  if (T == u"..") {
    setFileNameW(_DefaultFileNameW);
    FileNameComboBox->SelectAll();
    // The first crumb has no parent to go to, so with a single crumb ".." only resets the name.
    if (FoldersBreadCrumbs->getCount() > 1) FoldersBreadCrumbs->GoToParent();
    return true;
  }
  if (T == u".") {
    FileNameComboBox->SelectAll();
    return true;
  }
  const std::vector<TyListedName> Names = ListedNames();
  const auto ItemAt = [this](Integer I) {
    return FolderListExplorer->getFSListItem(FolderListExplorer->getItems(I).get());
  };
  if (T.front() == u'"') {
    // The URLs are collected before anything is answered, so one unknown name raises the error and
    // none of the others is returned.
    TyArrayOfString URLs;
    for (const String& Name : QuotedFileNames(T)) {
      const Integer I = FindListedName(Names, Name);
      // In the choose-folder mode the list holds folders only, and the
      // selection timer writes their names quoted: those are the answer.
      if (_Mode == TyServerDialogMode::Choose) {
        if (I < 0) throw QuillException(NoSuchFileOrFolderMessage, {Name});
      } else if (I < 0 || !ItemAt(I)->getFileSystemNode()->getIsFile()) {
        throw QuillException(NoSuchFileMessage, {Name});
      }
      URLs.push_back(ItemAt(I)->getFileSystemID()->getURL()->getToStr());
    }
    // Quotes with no name between them, such as `""`, leave the dialog open without an error.
    if (!URLs.empty()) Answer(std::move(URLs));
    return true;
  }
  const Integer I = FindListedName(Names, T);
  if (I >= 0) {
    const Ref<IyFileSystemListItem> Item = ItemAt(I);
    const Ref<IyURL> URL = Item->getFileSystemID()->getURL();
    // A file ends the dialog, and so does a folder in the choose mode. In the other modes the name
    // of a folder leads into it, and the dialog goes on.
    if (_Mode == TyServerDialogMode::Choose || Item->getFileSystemNode()->getIsFile()) Answer({URL->getToStr()});
    else OpenFolder(FolderListExplorer->getItems(I)->getCaptionW(0), URL, true);
    return true;
  }
  if (MustBeInList) throw QuillException(NoSuchFileOrFolderMessage, {T});
  const Ref<IyFileSystemID> Root = FolderListExplorer->getRootFileSystemID();
  // Without an open folder there is nothing to put the new name under.
  if (!Root) throw QuillException(NoSuchFileOrFolderMessage, {T});
  // A new file in the shown folder: the name escaped as one URL part.
  String Folder = Root->getURL()->getToStr();
  // Exactly one slash must separate folder and name: both "docs" and "docs/" with new.xml give
  // "docs/new.xml".
  if (Folder.empty() || Folder.back() != u'/') Folder += u'/';
  Answer({Folder + TextToURLPart(T)});
  return true;
}

// Reached by a double click and by a confirmation with an empty name box. The first selected entry
// decides whether the selection is the answer or a folder to open.
void TFTPOrWebDAVServerDialog::ChooseOrOpenOrSaveByFolderListExplorer() {
  const Integer Count = FolderListExplorer->getSelectedCount();
  if (Count <= 0) return;
  const Ref<IyFileSystemListItem> First = FolderListExplorer->getFirstSelected();
  const Ref<IyFileSystemNode> Node = First->getFileSystemNode();
  if (Node->getIsFile() || _Mode == TyServerDialogMode::Choose) {
    TyArrayOfString URLs;
    for (Integer I = 0; I < Count; ++I)
      URLs.push_back(FolderListExplorer->getSelected(I)->getFileSystemID()->getURL()->getToStr());
    Answer(std::move(URLs));
    return;
  }
  const Ref<IyURL> URL = First->getFileSystemID()->getURL();
  // A link may lead to another place altogether, so it starts a new trail as a server does. A
  // plain folder adds one crumb to the present trail.
  if (Node->getIsLink()) OpenServer(URL);
  else OpenFolder(Node->getDisplayName_OUTPUT(), URL, false);
}

void TFTPOrWebDAVServerDialog::StartFileNamesTimer() {
  // Each selection change restarts the wait, so the box is filled once, 500 milliseconds after the
  // last change.
  if (_FileNamesTimer) KillTimer(nullptr, _FileNamesTimer);
  _FileNamesTimer = SetTimer(nullptr, 0, 500, [this](UINT) {
    // The timer would repeat until killed; this makes it fire once. The zero tells `DoHide` and
    // the destructor that none is pending.
    KillTimer(nullptr, _FileNamesTimer);
    _FileNamesTimer = 0;
    FillFileNameComboBox();
  });
}

void TFTPOrWebDAVServerDialog::FillFileNameComboBox() {
  TyArrayOfString Names;
  for (Integer I = 0; I < FolderListExplorer->getSelectedCount(); ++I) {
    const Ref<IyFileSystemNode> N = FolderListExplorer->getSelected(I)->getFileSystemNode();
    // Folders are left out except in the choose mode. Selecting only a folder thus empties the
    // name box, and a confirmation then falls through to the list, which opens the folder.
    if (_Mode == TyServerDialogMode::Choose || N->getIsFile()) Names.push_back(N->getDisplayName_OUTPUT());
  }
  String Text;
  // One name stands bare, several are quoted with a space between, the form `QuotedFileNames`
  // takes apart: a.xml and b.xml become `"a.xml" "b.xml"`.
  if (Names.size() == 1) Text = Names.front();
  else
    for (const String& N : Names) Text += (Text.empty() ? u"\"" : u" \"") + N + u"\"";
  setFileNameW(Text);
}

void TFTPOrWebDAVServerDialog::ActionManagerWUpdate() {
  // Confirming needs an open folder and either a name or a selection. It is also off while the
  // servers box has the focus, where the user is still entering a server.
  const bool Ready = !FolderServersComboBox->getComboBoxW()->Focused() && FolderListExplorer->getIsOpen() &&
                     (!getFileNameW().empty() || FolderListExplorer->getSelectedCount() > 0);
  ChooseAction->SetEnabled(Ready);
  OpenAction->SetEnabled(Ready);
  SaveAction->SetEnabled(Ready);
  if (_Mode == TyServerDialogMode::Save) {
    const Ref<IyFileSystemListItem> First = FolderListExplorer->getFirstSelected();
    const bool Folder = First && First->getFileSystemNode()->getIsFolder();
    // The caption follows what the button will do: with a folder selected, confirming leads into
    // it instead of saving.
    SaveAction->SetCaption(Folder ? u"&Open" : u"&Save");
  }
  CancelAction->SetEnabled(true);
  ConnectAction->SetEnabled(FolderServersComboBox->CanOpen());
  CopyURLAction->SetEnabled(FolderListExplorer->getFirstSelected() != nullptr);

  TyFileSystemListExplorer* L = FolderListExplorer;
  // The entry operations are shown only while they apply.
  const std::pair<TActionW*, bool> Entries[] = {{CreateFileAction, L->CanCreateFile()},
                                                {DeleteFileAction, L->CanDeleteSelectedFile()},
                                                {RenameFileAction, L->CanRenameSelectedFile()},
                                                {CreateFolderAction, L->CanCreateFolder()},
                                                {DeleteFolderAction, L->CanDeleteSelectedFolder()},
                                                {RenameFolderAction, L->CanRenameSelectedFolder()}};
  for (const auto& [Action, On] : Entries) {
    Action->SetEnabled(On);
    Action->SetVisible(On);
  }
  // F5 and Ctrl+A belong to the list only while it has the focus; in the
  // name box Ctrl+A selects the box's text.
  const bool ListFocused = L->ContainsFocus();
  // Without the focus condition the shortcut would stay active in the name box, and Ctrl+A there
  // would select the entries of the list.
  RefreshFolderAction->SetEnabled(ListFocused && L->CanRefreshFolder());
  SelectAllAction->SetEnabled(ListFocused && L->CanSelectAll());
  CopyPathAction->SetEnabled(!SelectedPath(L).empty());
  const TViewStyle Style = L->getViewStyle();
  ViewLargeIconsAction->SetChecked(Style == vsIcon);
  ViewSmallIconsAction->SetChecked(Style == vsSmallIcon);
  ViewListAction->SetChecked(Style == vsList);
  ViewDetailsAction->SetChecked(Style == vsReport);
  // Sorting is offered in the details view only. The submenu's own action is in the list too, so
  // the whole submenu is disabled in the other views.
  for (TActionW* A : {ArrangeIconsByAction, ArrangeByNameAction, ArrangeBySizeAction, ArrangeByTypeAction,
                      ArrangeByDateModifiedAction})
    A->SetEnabled(Style == vsReport);
}
