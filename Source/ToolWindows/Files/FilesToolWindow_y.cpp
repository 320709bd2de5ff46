/*
 * Joins a box for choosing a server or folder with a file system tree, and keeps the chosen place
 * in the workspace settings. A choice in the box runs ServersComboBoxBrowse, which turns it into a
 * folder URL, then an identity, then an open tree; the commands and the double-click work on that
 * tree's selection. On opening, the models are attached before the saved place is read, because
 * the place is looked up through the workspace model. The current window stands in a process-wide
 * slot, and ShowFilesToolWindow either lets the window manager show it or keeps a floating window
 * of its own.
 */
#include "ToolWindows/Files/FilesToolWindow_y.h"

#include "Commands/Command_xI.h"
#include "Controls/ClassRegistry_y.h"
#include "Controls/Clipboard_y.h"
#include "Controls/Form_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Controls/NoFlicker_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ServersDialog_y.h"
#include "Drawing/GlyphResources_y.h"
#include "Editor/Editor_xT.h"
#include "IO/FileSystem_y.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "Platform/Actions/ShortCuts_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Exceptions_y.h"
#include "System/ResourceStrings_y.h"
#include "ToolWindows/Files/AddServerDialog_y.h"
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"
#include "Workbench/WindowIDs_y.h"

namespace {

// Reading and writing the place use this same path below the workspace node, so what one run
// stores the next one finds.
constexpr StringView FilesPlaceXPath = u"VX:folders/VX:folder";

TyFilesToolWindow*& FilesWindowSlot() {
  static TyFilesToolWindow* Window = nullptr;
  return Window;
}

// The window ShowFilesToolWindow made while the window manager does not
// know the Files window's identifier.
std::shared_ptr<TyFilesToolWindow>& OwnFilesWindow() {
  static std::shared_ptr<TyFilesToolWindow> Window;
  return Window;
}

// Whether the window manager can show the Files window: its identifier is
// registered with a group whose class it can make (or the window is made).
bool FilesWindowRegistered() {
  CyWindowManagerWindows* Registry = WindowManagerRegistry();
  return Registry && Registry->CanShow(MakeWindowID(FilesToolWindowID));
}

}  // namespace

TyFilesToolWindow* FilesToolWindowInstance() { return FilesWindowSlot(); }

namespace {
// The models handed over before a window exists. Null is a valid value for either and makes the
// window fall back on its own source.
struct TyFilesWindowSources {
  TyModel* Servers = nullptr;
  TyModel* Workspace = nullptr;
};
TyFilesWindowSources& FilesWindowSources() {
  static TyFilesWindowSources Sources;
  return Sources;
}
}  // namespace

void SetFilesWindowSourceModels(TyModel* Servers, TyModel* Workspace) {
  // Stored first for windows opened later, then passed to the window that exists now. These are
  // plain pointers without ownership: the models must live as long as they are set here or
  // attached to a window.
  FilesWindowSources() = {Servers, Workspace};
  if (TyFilesToolWindow* Window = FilesToolWindowInstance()) Window->AttachSourceModels(Servers, Workspace);
}

String PlaceWithoutPassword(StringView Place) {
  // The authority's user information runs to its last "@": a password may
  // hold "@", which a URL split takes as the end of the user information,
  // leaving the rest of the password in the host. The password is what
  // follows the first ":" of the user information.
  const size_t Scheme = Place.find(u"://");
  // A server name or a plain path has no "://" and comes back unchanged.
  if (Scheme == StringView::npos) return String(Place);
  const size_t Start = Scheme + 3;
  const size_t End = Place.find_first_of(u"/?#", Start);
  const StringView Authority = Place.substr(Start, End == StringView::npos ? StringView::npos : End - Start);
  const size_t At = Authority.rfind(u'@');
  if (At == StringView::npos) return String(Place);
  const size_t Colon = Authority.substr(0, At).find(u':');
  if (Colon == StringView::npos) return String(Place);
  return String(Place.substr(0, Start + Colon)) + String(Place.substr(Start + At));
}

// Builds from the inside out: models, place strip, tree, actions, images, toolbar and menu. The
// tree has to exist before the actions, as their lambdas copy its pointer, and the actions before
// the toolbar and its buttons.
TyFilesToolWindow::TyFilesToolWindow(TWinControl* Owner)
    : TyToolWindow(Owner), ToolWindowActionManagerW(std::make_unique<TActionManagerW>(this)) {
  SetCaption(LoadResText(u"Files"));
  // The fallback sources, each bound to a node and a file name. They are used only where
  // AttachSourceModels gets a null model.
  _ServersSource = std::make_unique<TyModelD>();
  _ServersSource->setXPath(u"VX:servers");
  _ServersSource->setFileName(u"Servers.xml");
  _WorkspaceSource = std::make_unique<TyModelD>();
  _WorkspaceSource->setXPath(u"VX:workspace");
  _WorkspaceSource->setFileName(u"Workspace.xml");
  // The two models the window works with are targets without a source at first.
  // OpenWindowAttachModelsEvent takes the missing source as the sign that nothing has been
  // attached yet.
  ServersModel = std::make_unique<TyModelT>();
  ServersModel->setName(u"ServersModel");
  ServersModel->setOwner(this);
  WorkspaceModel = std::make_unique<TyModelT>();
  WorkspaceModel->setName(u"WorkspaceModel");
  WorkspaceModel->setOwner(this);

  PanelW = new TPanelW(this);
  PanelW->SetParent(this);
  PanelW->SetAlign(alTop);
  PanelW->setColorGroup(colGroupB);
  ServersComboBox = new TyServersComboBox(PanelW);
  ServersComboBox->Construct();
  ServersComboBox->SetParent(PanelW);
  ServersComboBox->SetTabStop(true);
  ServersComboBox->setXPath(u".");
  ServersComboBox->setFullPath(true);
  // Choosing a place reaches the tree only through this handler; the box itself knows nothing of
  // the tree.
  ServersComboBox->OnBrowse = [this](TyServersComboBox*) { ServersComboBoxBrowse(); };
  ServersComboBox->OnSize = [this](TWinControl*) { UpdateLayout(); };
  // The box keeps its margins as the strip follows the window's width.
  ServersComboBox->SetAnchors(akLeft | akTop | akRight);
  UpdateLayout();

  FilesTreeView = new TyFileSystemTreeView(this);
  FilesTreeView->SetParent(this);
  FilesTreeView->SetAlign(alClient);
  FilesTreeView->setShowFiles(true);
  FilesTreeView->setMultiSelect(true);
  FilesTreeView->setReadOnly(false);
  FilesTreeView->setUseExplorerTheme(true);
  FilesTreeView->setColorGroup(colGroupB);
  FilesTreeView->OnLeftButtonDoubleClick = [this](TWinControlW*) { FilesTreeViewLeftButtonDoubleClick(); };

  // T is captured by value in the helpers below. Made any earlier it would be a copied null
  // pointer, and setting FilesTreeView later would not reach the lambdas.
  TyFileSystemTreeView* T = FilesTreeView;
  const auto Tree = [T](void (TyFileSystemTreeView::*Command)()) { return [T, Command] { (T->*Command)(); }; };
  const auto Can = [T](bool (TyFileSystemTreeView::*Test)()) { return [T, Test] { return (T->*Test)(); }; };
  // The first selected entry fills in the dialog. With nothing selected SelectedURL gives nil and
  // the dialog starts empty. The last argument, false, keeps the button visible at all times.
  AddServerAction = NewAction(
      u"AddServerAction", u"[ADD]", [this] { ShowAddServerDialog(ServersModel.get(), SelectedURL()); },
      [] { return true; }, false);
  AddServerAction->SetHint(LoadResText(u"Add Server"));
  AddServerAction->SetImageIndex(0);
  ManageServersAction = NewAction(
      u"ManageServersAction", u"Manage Servers",
      [this] {
        // Only OK can have changed the list, so after a cancel the place shown is left alone.
        if (GetServersDialog(ServersModel.get())->ShowModal() == mrOk) ServersComboBox->ReopenByServerNameIfNeeded();
      },
      [] { return true; }, false);
  ManageServersAction->SetHint(LoadResText(u"Manage Servers"));
  ManageServersAction->SetImageIndex(1);
  NewFileAction = NewAction(u"NewFileAction", u"New File", Tree(&TyFileSystemTreeView::CreateFile),
                            Can(&TyFileSystemTreeView::CanCreateFile), true);
  NewFolderAction = NewAction(u"NewFolderAction", u"New Folder", Tree(&TyFileSystemTreeView::CreateFolder),
                              Can(&TyFileSystemTreeView::CanCreateFolder), true);
  DeleteFileAction = NewAction(u"DeleteFileAction", u"Delete File", Tree(&TyFileSystemTreeView::DeleteSelectedFile),
                               Can(&TyFileSystemTreeView::CanDeleteSelectedFile), true);
  DeleteFolderAction =
      NewAction(u"DeleteFolderAction", u"Delete Folder", Tree(&TyFileSystemTreeView::DeleteSelectedFolder),
                Can(&TyFileSystemTreeView::CanDeleteSelectedFolder), true);
  RenameFileAction = NewAction(u"RenameFileAction", u"Rename File", Tree(&TyFileSystemTreeView::RenameSelectedFile),
                               Can(&TyFileSystemTreeView::CanRenameSelectedFile), true);
  RenameFolderAction =
      NewAction(u"RenameFolderAction", u"Rename Folder", Tree(&TyFileSystemTreeView::RenameSelectedFolder),
                Can(&TyFileSystemTreeView::CanRenameSelectedFolder), true);
  RefreshFolderAction = NewAction(
      u"RefreshFolderAction", u"Refresh Folder", Tree(&TyFileSystemTreeView::ResyncSelectedFolder),
      [T] { return T->CanResyncSelectedFolder() && T->getTreeView()->Focused(); }, true);
  // F5.
  RefreshFolderAction->SetShortCut(ShortCut(VK_F1 + 4, 0));
  // Validating needs exactly one entry of the kind (file or folder).
  const auto Validate = [this](bool (IyURL::*Kind)()) {
    return std::pair<std::function<void()>, std::function<bool()>>(
        [this] {
          const Ref<IxFiles> Files = FilesInstance();
          if (const Ref<IyURL> URL = SoleSelectedURL(); URL && Files) Files->ValidateURL(URL);
        },
        [this, Kind] {
          const Ref<IyURL> URL = SoleSelectedURL();
          return URL && (URL.get()->*Kind)();
        });
  };
  auto [ValidateFile, IsFile] = Validate(&IyURL::getIsFile);
  ValidateFileAction = NewAction(u"ValidateFileAction", u"Validate File", ValidateFile, IsFile, true);
  auto [ValidateFolder, IsFolder] = Validate(&IyURL::getIsFolder);
  ValidateFolderAction = NewAction(u"ValidateFolderAction", u"Validate Folder", ValidateFolder, IsFolder, true);
  CopyPathAction = NewAction(
      u"CopyPathAction", u"Copy Path",
      [this] {
        if (const Ref<IyURL> URL = SoleSelectedURL()) ClipboardCopyText(CyURLSyntax::ToPathSyntax(URL->getToStr()));
      },
      [this] {
        // The conversion may raise for a URL without a path form. NewAction catches that around
        // the test and so disables and hides the command.
        const Ref<IyURL> URL = SoleSelectedURL();
        return URL && !CyURLSyntax::ToPathSyntax(URL->getToStr()).empty();
      },
      true);
  CopyURLAction = NewAction(
      u"CopyURLAction", u"Copy URL",
      [this] {
        if (const Ref<IyURL> URL = SoleSelectedURL()) ClipboardCopyText(URL->getToStr());
      },
      [this] {
        const Ref<IyURL> URL = SoleSelectedURL();
        return URL && !URL->getToStr().empty();
      },
      true);
  ToggleHiddenAction =
      NewAction(u"ToggleHiddenAction", u"Hidden", Tree(&TyFileSystemTreeView::ToggleHiddenSelectedFileAttribute),
                Can(&TyFileSystemTreeView::CanToggleHiddenSelectedFileAttribute), true);
  ToggleReadOnlyAction =
      NewAction(u"ToggleReadOnlyAction", u"Read-Only", Tree(&TyFileSystemTreeView::ToggleReadOnlySelectedFileAttribute),
                Can(&TyFileSystemTreeView::CanToggleReadOnlySelectedFileAttribute), true);
  // The two switches show the selected entry's attribute.
  const auto Mark = [this](TActionW* A, bool (IyFileSystemNode::*Attribute)()) {
    const auto Enabled = A->OnUpdate;
    A->OnUpdate = [this, A, Attribute, Enabled](TBasicAction* Sender) {
      Enabled(Sender);
      bool On = false;
      try {
        // With several entries selected the first one decides the check mark. No entry, or one
        // that cannot be read, shows it unchecked.
        const Ref<IyFileSystemTreeNode> Item = FilesTreeView->getFirstSelected();
        const Ref<IyFileSystemNode> Entry = Item ? Item->getFileSystemNode() : nullptr;
        On = Entry && (Entry.get()->*Attribute)();
      } catch (const std::exception&) {
        On = false;
      }
      A->SetChecked(On);
    };
  };
  Mark(ToggleHiddenAction, &IyFileSystemNode::getIsHidden);
  Mark(ToggleReadOnlyAction, &IyFileSystemNode::getIsReadOnly);

  ToolBarSVGImageList = std::make_unique<TySVGImageList>();
  // The order of these two calls gives the image indexes: the plus glyph is 0 and the settings
  // glyph 1, as set on AddServerAction and ManageServersAction above. A new glyph belongs at the
  // end.
  ToolBarSVGImageList->AddSVG(GlyphResource(u"PlusButton_000"));
  ToolBarSVGImageList->AddSVG(GlyphResource(u"Settings"));
  ToolBarSVGImageListSmall = std::make_unique<TySVGImageList>();
  // The image-list manager sizes and colours the lists of this window.
  ToolBarSVGImageListSmall->Owner = this;
  ActionToolBar = NewToolWindowToolBar(this, ToolWindowActionManagerW.get());
  // A button whose action has an icon shows the icon alone (the caption
  // would stand where the icon belongs); one without shows its caption.
  for (TActionW* A : {AddServerAction, ManageServersAction}) {
    TActionClientItem* Item = ActionToolBar->ActionClient()->Add();
    Item->SetAction(A);
    if (A->ImageIndex() >= 0) Item->SetOwnCaption(u"");
  }

  PopupMenu = std::make_unique<TActionPopupMenuW>(this);
  PopupMenu->ActionManagerW = ToolWindowActionManagerW.get();
  PopupMenu->ColorGroup = colGroupB;
  FilesTreeView->getTreeView()->SetPopupMenu(PopupMenu.get());
}

// The body runs while all members still exist. The tree drops its pointer to the popup menu and
// the box its pointer to ServersModel, since both targets are destroyed as members right after
// this, before the base class part.
TyFilesToolWindow::~TyFilesToolWindow() noexcept {
  // The comparison leaves the slot alone when another window has been published since.
  if (FilesWindowSlot() == this) FilesWindowSlot() = nullptr;
  if (FilesTreeView) FilesTreeView->getTreeView()->SetPopupMenu(nullptr);
  // The place box views the servers model: it lets go first.
  if (ServersComboBox) ServersComboBox->setModel(nullptr);
}

// Makes an action whose state is worked out anew on every update from Enabled. With
// VisibleWhenEnabled the action also disappears when it does not apply, which keeps the context
// menu short; without it the action only turns grey. The image index starts at -1, no image, and
// the caller sets one if needed.
TActionW* TyFilesToolWindow::NewAction(StringView Name, StringView Caption, std::function<void()> Execute,
                                       std::function<bool()> Enabled, bool VisibleWhenEnabled) {
  return NewToolWindowAction(*ToolWindowActionManagerW, Name, LoadResText(Caption), -1, std::move(Execute),
                             [Enabled = std::move(Enabled), VisibleWhenEnabled](TActionW* A) {
                               bool On = false;
                               try {
                                 On = Enabled();
                               } catch (const std::exception&) {
                                 // An entry that cannot be asked offers nothing.
                                 On = false;
                               }
                               A->SetEnabled(On);
                               if (VisibleWhenEnabled) A->SetVisible(On);
                             });
}

void TyFilesToolWindow::CreateWindowEvent() {
  TyToolWindow::CreateWindowEvent();
  // Published after the base class has created the window, so FilesToolWindowInstance does not
  // give out a half-created one. The latest window created wins.
  FilesWindowSlot() = this;
}

void TyFilesToolWindow::DestroyWindowEvent() {
  if (FilesWindowSlot() == this) FilesWindowSlot() = nullptr;
  TyToolWindow::DestroyWindowEvent();
}

// Each null model is replaced by the window's own source, so after this call both targets have
// one. The box gets its model last, when ServersModel already leads to the servers. Calling it
// again switches a living window to other sources.
void TyFilesToolWindow::AttachSourceModels(TyModel* Servers, TyModel* Workspace) {
  ServersModel->setModel(Servers ? Servers : _ServersSource.get());
  WorkspaceModel->setModel(Workspace ? Workspace : _WorkspaceSource.get());
  ServersComboBox->setModel(ServersModel.get());
}

void TyFilesToolWindow::OpenWindowAttachModelsEvent() {
  TyToolWindow::OpenWindowAttachModelsEvent();
  // Only for a window without a source: models attached earlier through SetFilesWindowSourceModels
  // stay in place when the window opens again.
  if (!ServersModel->getModel()) AttachSourceModels(FilesWindowSources().Servers, FilesWindowSources().Workspace);
}

void TyFilesToolWindow::OpenWindowCreatePopupsEvent() {
  TyToolWindow::OpenWindowCreatePopupsEvent();
  // The glyphs move from the list filled in the constructor to the small list, which the action
  // manager then draws from.
  ToolBarSVGImageListSmall->Add(*ToolBarSVGImageList);
  ToolWindowActionManagerW->SetImages(ToolBarSVGImageListSmall.get());
  // Emptied after the copy, so a second run of this event adds no glyph twice and the indexes 0
  // and 1 stay right.
  ToolBarSVGImageList->ClearImages();
  while (PopupMenu->Items().ItemCount() > 0) PopupMenu->Items().Delete(PopupMenu->Items().ItemCount() - 1);
  // The menu is empty by now, so each run builds it afresh instead of adding a second set of
  // entries.
  const auto Separator = [this] { PopupMenu->AddItem(nullptr, u"-"); };
  PopupMenu->AddItem(NewFileAction);
  PopupMenu->AddItem(NewFolderAction);
  Separator();
  PopupMenu->AddItem(DeleteFileAction);
  PopupMenu->AddItem(RenameFileAction);
  PopupMenu->AddItem(DeleteFolderAction);
  PopupMenu->AddItem(RenameFolderAction);
  Separator();
  PopupMenu->AddItem(ValidateFileAction);
  PopupMenu->AddItem(ValidateFolderAction);
  Separator();
  PopupMenu->AddItem(RefreshFolderAction);
  Separator();
  PopupMenu->AddItem(CopyPathAction);
  PopupMenu->AddItem(CopyURLAction);
  Separator();
  PopupMenu->AddItem(ToggleHiddenAction);
  PopupMenu->AddItem(ToggleReadOnlyAction);
}

void TyFilesToolWindow::OpenWindowReadSettingsEvent() {
  TyToolWindow::OpenWindowReadSettingsEvent();
  try {
    const Ref<IXMLDOMNode> Node = SelectBelow(WorkspaceModel->getXMLData(), FilesPlaceXPath);
    // A workspace without the folder node has no saved place, and the window simply opens without
    // a tree.
    if (!Node) return;
    const String Place = CyXMLDOMNodeAtom(Node).getValue();
    // Accepts the forms the closing code can write: a server's name, a path or a URL. A URL stored
    // without its password is opened without it.
    if (!Place.empty()) ServersComboBox->OpenByServerNameOrPathOrURL(Place);
  } catch (const std::exception&) {
    // A place that cannot be read or opened leaves the window without one.
  }
}

void TyFilesToolWindow::CloseWindowCloseEvent() {
  // The tree lets go of its folder before the base class closes the window.
  FilesTreeView->Close();
  TyToolWindow::CloseWindowCloseEvent();
}

void TyFilesToolWindow::CloseWindowWriteSettingsEvent() {
  try {
    // Writes only into an existing node and creates none. The password is cut from the place
    // first, so a URL typed with one does not carry it into the workspace file; a server's name
    // passes through unchanged.
    if (const Ref<IXMLDOMNode> Node = SelectBelow(WorkspaceModel->getXMLData(), FilesPlaceXPath))
      CyXMLDOMNodeAtom(Node).setValue(PlaceWithoutPassword(ServersComboBox->getCurrentItem()->getName()));
  } catch (const std::exception&) {
    // The place is not kept this time.
  }
  // Outside the try block, so the base class writes its settings even when the place could not be
  // kept.
  TyToolWindow::CloseWindowWriteSettingsEvent();
}

// Fits the strip's height to the box and the box's width to the strip. It runs from the
// constructor and whenever the box reports a new size.
void TyFilesToolWindow::UpdateLayout() {
  // Resizing the box reports its size again: one pass at a time. The
  // construction aligns before the strip and the box exist.
  if (_InLayout || !PanelW || !ServersComboBox) return;
  _InLayout = true;
  try {
    // Four units at the base resolution, scaled to the window's own.
    const Integer Margin = CyDPIExpert::AdjustValue(this, 4);
    const Integer Height = ServersComboBox->Height();
    if (PanelW->Height() != Height) PanelW->SetHeight(Height);
    // At a scale of 1, a strip 320 wide leaves 320 - 2 * 4 = 312 for the box. A strip narrower
    // than both margins gives 0, not a negative width.
    const Integer Width = std::max<Integer>(0, PanelW->Width() - 2 * Margin);
    // Bounds that already fit are not set again, which spares a further size report.
    if (ServersComboBox->Left() != Margin || ServersComboBox->Top() != 0 || ServersComboBox->Width() != Width)
      ServersComboBox->SetBounds(Margin, 0, Width, Height);
  } catch (...) {
    // Cleared on failure too; left set, it would make every later call return at once and the
    // layout would never follow again.
    _InLayout = false;
    throw;
  }
  _InLayout = false;
}

// Opens the place chosen in the box in three steps: folder URL, identity, tree. Each failure
// closes the tree before it is raised, so the tree does not go on showing the former folder under
// the new place's name.
void TyFilesToolWindow::ServersComboBoxBrowse() {
  __UpdateWindow__::BeginNoFlicker();
  // The destructor ends the flicker guard on every way out, the early return and the exceptions
  // included, so each Begin gets its End.
  struct TyEnd {
    ~TyEnd() { __UpdateWindow__::EndNoFlicker(); }
  } End;
  // One item is held for the whole run, so all steps and the message speak of the same place even
  // if the box changes meanwhile.
  const Ref<IyServersComboBoxItem> Item = ServersComboBox->getCurrentItem();
  // An emptied box is no place: the tree closes and nothing is said.
  if (Item->getName().empty() && !Item->getURL()) {
    FilesTreeView->Close();
    return;
  }
  Ref<IyURL> URL;
  try {
    URL = Item->getValidFolderURL();
  } catch (const std::exception& E) {
    FilesTreeView->Close();
    // The message names the path or URL if there is one, otherwise the name the user chose, so it
    // is not left blank for an unknown server.
    const String Place = Item->getPathOrURL().empty() ? Item->getName() : Item->getPathOrURL();
    throw QuillException(LoadResText(CannotOpenFolderMessage), {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Place)}, E);
  }
  Ref<IyFileSystemID> ID;
  try {
    ID = FileSystems()->URLToID(URL);
  } catch (const std::exception& E) {
    FilesTreeView->Close();
    throw QuillException(LoadResText(CannotOpenFolderMessage), {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)}, E);
  }
  try {
    FilesTreeView->Open(ID);
  } catch (...) {
    // A failure of the tree itself goes on unchanged; only the two steps before it are wrapped in
    // the "cannot open folder" message.
    FilesTreeView->Close();
    throw;
  }
}

// Gives the first of possibly several selected entries. No selection and an entry that cannot be
// read both give nil, so callers need only one test.
Ref<IyURL> TyFilesToolWindow::SelectedURL() {
  try {
    const Ref<IyFileSystemTreeNode> Item = FilesTreeView->getFirstSelected();
    return Item ? Item->getFileSystemID()->getURL() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// For commands that make sense for one entry only: two or more selected give nil, just like none.
Ref<IyURL> TyFilesToolWindow::SoleSelectedURL() {
  return FilesTreeView->getSelectedCount() == 1 ? SelectedURL() : nullptr;
}

void TyFilesToolWindow::FilesTreeViewLeftButtonDoubleClick() {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  // The selection first: opening a document may change it.
  std::vector<Ref<IyURL>> URLs;
  for (Integer I = 0; I < FilesTreeView->getSelectedCount(); ++I) {
    const Ref<IyFileSystemTreeNode> Item = FilesTreeView->getSelected(I);
    const Ref<IyFileSystemNode> Entry = Item ? Item->getFileSystemNode() : nullptr;
    if (Entry && Entry->getIsFile()) URLs.push_back(Item->getFileSystemID()->getURL());
  }
  for (const Ref<IyURL>& URL : URLs) {
    String Error;
    // A file that fails does not stop the ones after it. A failure without a text passes quietly,
    // so the user sees no empty box.
    if (!Files->OpenURL(URL->getToStr(), Error, nullptr) && !Error.empty()) MessageBoxOK(Error, tmbWarning);
  }
  try {
    if (TxEditor* Editor = Files->getActive()->getEditor()) Editor->SetFocus();
  } catch (const std::exception&) {
    // No document, or one that cannot take the focus now.
  }
}

// ------------------------------------------------------------ registration

void RegisterFilesToolWindowClass() {
  // Two registries need the class: the window manager to make the window by name, and the class
  // registry to know it as a kind of TyToolWindow. The second is asked first, so a repeated call
  // does not register the class there again.
  WindowManagerWindows().RegisterClass(u"TyFilesToolWindow", [] { return MakeManagedWindow<TyFilesToolWindow>(); });
  if (!FindClass(u"TyFilesToolWindow"))
    RegisterClass(ControlClassInfo<TyFilesToolWindow>(u"TyFilesToolWindow", u"TyToolWindow", false));
}

// Prefers the window manager and falls back on a window kept here while the manager cannot show
// the identifier. The way is chosen anew on each call.
TyFilesToolWindow* ShowFilesToolWindow(bool Focus) {
  if (FilesWindowRegistered()) {
    WindowManagerWindows().Show(MakeWindowID(FilesToolWindowID), Focus);
    // The window comes from the slot CreateWindowEvent fills, so the answer is nil when none has
    // been created.
    return FilesToolWindowInstance();
  }
  // A reference to the static pointer: assigning to Own below is what keeps the window alive
  // between calls.
  std::shared_ptr<TyFilesToolWindow>& Own = OwnFilesWindow();
  if (!Own) {
    Own = MakeManagedWindow<TyFilesToolWindow>();
    // Identifier, floating state and size are given once, at creation. Later calls only show the
    // window again and keep the size the user gave it.
    Own->setWindowID(MakeWindowID(FilesToolWindowID));
    Own->setIsFloating(true);
    Own->SetBounds(Own->Left(), Own->Top(), 320, 480);
  }
  Own->Show();
  if (Focus) Own->SetFocus();
  return Own.get();
}

// Lets go of the floating window only; one held by the window manager is not touched. A later
// ShowFilesToolWindow can make a new one.
void ReleaseFilesToolWindow() { OwnFilesWindow().reset(); }
