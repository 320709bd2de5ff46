/*
 * Binds a set of commands to one file system tree that shows the inside of a zip archive. Each
 * command carries its own test, which the action manager's update runs against the current
 * selection, so no command state is stored here. Archives come in through OpenArchive, either
 * called directly or from a drop on the tree. The window publishes itself in a process-wide slot
 * while its window handle exists.
 */
#include "ToolWindows/Files/ArchiveToolWindow_y.h"

#include "Commands/Command_xI.h"
#include "Controls/Clipboard_y.h"
#include "Editor/Editor_xT.h"
#include "IO/URLSyntax_y.h"
#include "RemoteFS/ZipLocation_y.h"
#include "System/ResourceStrings_y.h"
#include "ToolWindows/Errors/ToolWindowPages_y.h"
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"

namespace {

TyArchiveToolWindow*& PublishedArchiveWindow() {
  static TyArchiveToolWindow* Window = nullptr;
  return Window;
}

// The path of a URL, empty when it has none or cannot be converted.
String PathOfURL(const Ref<IyURL>& URL) {
  // Conversion failures become an empty string, so the Copy Path test can treat "no path" and "not
  // convertible" alike and hide the command.
  try {
    return CyURLSyntax::ToPathSyntax(URL->getToStr());
  } catch (const std::exception&) {
    return String();
  }
}

}  // namespace

TyArchiveToolWindow* ArchiveToolWindowInstance() { return PublishedArchiveWindow(); }

// Builds the actions first, then the toolbar, the tree and the popup menu. The action manager is
// made in the initializer list because each action is registered with it. FilesTreeView is still
// null while the actions are made, so their lambdas capture this and read the member only when
// they run.
TyArchiveToolWindow::TyArchiveToolWindow(TWinControl* Owner)
    : TyToolWindow(Owner), ToolWindowActionManagerW(std::make_unique<TActionManagerW>(this)) {
  SetCaption(LoadResText(u"Archive"));
  TActionManagerW& M = *ToolWindowActionManagerW;
  // A tree command: enabled (and so shown) exactly when the tree allows it.
  auto TreeAction = [&](StringView Name, StringView Caption, void (TyFileSystemTreeView::*Execute)(),
                        bool (TyFileSystemTreeView::*Can)()) {
    // Execute and Can are member function pointers copied into the lambdas; capturing them by
    // reference would leave them dangling once the constructor returns.
    return NewToolWindowAction(
        M, Name, Caption, -1, [this, Execute] { (FilesTreeView->*Execute)(); },
        [this, Can](TActionW* A) {
          const bool On = (FilesTreeView->*Can)();
          A->SetEnabled(On);
          A->SetVisible(On);
        });
  };
  CreateFileAction = TreeAction(u"CreateFileAction", u"Create File", &TyFileSystemTreeView::CreateFile,
                                &TyFileSystemTreeView::CanCreateFile);
  CreateFolderAction = TreeAction(u"CreateFolderAction", u"Create Folder", &TyFileSystemTreeView::CreateFolder,
                                  &TyFileSystemTreeView::CanCreateFolder);
  DeleteFileAction = TreeAction(u"DeleteFileAction", u"Delete File", &TyFileSystemTreeView::DeleteSelectedFile,
                                &TyFileSystemTreeView::CanDeleteSelectedFile);
  DeleteFolderAction = TreeAction(u"DeleteFolderAction", u"Delete Folder", &TyFileSystemTreeView::DeleteSelectedFolder,
                                  &TyFileSystemTreeView::CanDeleteSelectedFolder);
  RenameFileAction = TreeAction(u"RenameFileAction", u"Rename File", &TyFileSystemTreeView::RenameSelectedFile,
                                &TyFileSystemTreeView::CanRenameSelectedFile);
  RenameFolderAction = TreeAction(u"RenameFolderAction", u"Rename Folder", &TyFileSystemTreeView::RenameSelectedFolder,
                                  &TyFileSystemTreeView::CanRenameSelectedFolder);
  RefreshFolderAction = NewToolWindowAction(
      M, u"RefreshFolderAction", u"Refresh Folder", -1, [this] { FilesTreeView->ResyncSelectedFolder(); },
      [this](TActionW* A) {
        // F5 belongs to this command, so it also asks for the inner tree's focus: with the focus
        // elsewhere the command is disabled.
        const bool On = FilesTreeView->CanResyncSelectedFolder() && FilesTreeView->getTreeView()->Focused();
        A->SetEnabled(On);
        A->SetVisible(On);
      });
  RefreshFolderAction->SetShortCut(TextToShortCut(u"F5"));
  // The selection commands: exactly one item, of the kind they need.
  auto SelectionAction = [&](StringView Name, StringView Caption, std::function<void(const Ref<IyURL>&)> Execute,
                             std::function<bool(const Ref<IyURL>&, bool IsFile, bool IsFolder)> Can) {
    // Execute repeats the test made by the update, because the selection may have changed since
    // then. Both go through SingleSelectedURL, so a multiple selection switches these commands
    // off.
    return NewToolWindowAction(
        M, Name, Caption, -1,
        [this, Execute, Can] {
          bool IsFile = false, IsFolder = false;
          const Ref<IyURL> URL = SingleSelectedURL(IsFile, IsFolder);
          if (URL && Can(URL, IsFile, IsFolder)) Execute(URL);
        },
        [this, Can](TActionW* A) {
          bool IsFile = false, IsFolder = false;
          const Ref<IyURL> URL = SingleSelectedURL(IsFile, IsFolder);
          const bool On = URL && Can(URL, IsFile, IsFolder);
          A->SetEnabled(On);
          A->SetVisible(On);
        });
  };
  // Captures nothing, so the file and folder commands can share it. Without an application file
  // service it does nothing.
  auto Validate = [](const Ref<IyURL>& URL) {
    if (const Ref<IxFiles> Files = FilesInstance()) Files->ValidateURL(URL);
  };
  // The kind comes from the tree's node, not from the form of the URL. An entry that is neither
  // file nor folder offers neither validate command.
  ValidateFileAction = SelectionAction(u"ValidateFileAction", u"Validate File", Validate,
                                       [](const Ref<IyURL>&, bool IsFile, bool) { return IsFile; });
  ValidateFolderAction = SelectionAction(u"ValidateFolderAction", u"Validate Folder", Validate,
                                         [](const Ref<IyURL>&, bool, bool IsFolder) { return IsFolder; });
  CopyPathAction = SelectionAction(
      u"CopyPathAction", u"Copy Path", [](const Ref<IyURL>& URL) { ClipboardCopyText(PathOfURL(URL)); },
      [](const Ref<IyURL>& URL, bool, bool) { return !PathOfURL(URL).empty(); });
  CopyURLAction = SelectionAction(
      u"CopyURLAction", u"Copy URL", [](const Ref<IyURL>& URL) { ClipboardCopyText(URL->getToStr()); },
      [](const Ref<IyURL>& URL, bool, bool) { return !URL->getToStr().empty(); });

  ActionToolBar = NewToolWindowToolBar(this, ToolWindowActionManagerW.get());

  FilesTreeView = new TyFileSystemTreeView(this);
  FilesTreeView->SetParent(this);
  FilesTreeView->SetAlign(alClient);
  FilesTreeView->setShowFiles(true);
  FilesTreeView->setMultiSelect(true);
  FilesTreeView->setReadOnly(false);
  FilesTreeView->setUseExplorerTheme(true);
  // The handler goes through the virtual method, so a derived window can change the drop rules
  // without setting the event again.
  FilesTreeView->setOnDragDropEvent([this](TWinControlW* Sender, IyDragDropEvent* Event, bool& Accept) {
    FilesTreeViewDragDropEvent(Sender, Event, Accept);
  });
  FilesTreeView->OnLeftButtonDoubleClick = [this](TWinControlW*) { FilesTreeViewLeftButtonDoubleClick(); };

  PopupMenu = std::make_unique<TActionPopupMenuW>(this);
  PopupMenu->ActionManagerW = ToolWindowActionManagerW.get();
  PopupMenu->ColorGroup = colGroupB;
  // The inner tree takes the right clicks.
  FilesTreeView->SetPopupMenu(PopupMenu.get());
  FilesTreeView->getTreeView()->SetPopupMenu(PopupMenu.get());
  ToolBarSVGImageList = std::make_unique<TySVGImageList>();
  ToolBarSVGImageListSmall = std::make_unique<TySVGImageList>();
}

// The members, the popup menu among them, are destroyed right after this body and before the base
// class part. Both tree controls therefore drop their menu pointers here.
TyArchiveToolWindow::~TyArchiveToolWindow() noexcept {
  Unpublish();
  if (FilesTreeView) {
    FilesTreeView->SetPopupMenu(nullptr);
    FilesTreeView->getTreeView()->SetPopupMenu(nullptr);
  }
}

// Clears the slot only if it still names this window; a second window created later has
// overwritten it and must stay published. Calling it twice does no harm, which the destructor
// relies on after DestroyWindowEvent.
void TyArchiveToolWindow::Unpublish() {
  if (PublishedArchiveWindow() == this) PublishedArchiveWindow() = nullptr;
}

void TyArchiveToolWindow::CreateWindowEvent() {
  TyToolWindow::CreateWindowEvent();
  PublishedArchiveWindow() = this;
}

void TyArchiveToolWindow::DestroyWindowEvent() {
  // Withdrawn before the base class takes the window down, so nobody gets this instance from
  // ArchiveToolWindowInstance during the teardown.
  Unpublish();
  TyToolWindow::DestroyWindowEvent();
}

void TyArchiveToolWindow::OpenWindowCreatePopupsEvent() {
  TyToolWindow::OpenWindowCreatePopupsEvent();
  CreateToolWindowPopup(*ToolBarSVGImageList, *ToolBarSVGImageListSmall, *ToolWindowActionManagerW, *PopupMenu,
                        {CreateFileAction, CreateFolderAction, nullptr, DeleteFileAction, RenameFileAction,
                         DeleteFolderAction, RenameFolderAction, nullptr, ValidateFileAction, ValidateFolderAction,
                         nullptr, RefreshFolderAction, nullptr, CopyPathAction, CopyURLAction});
}

void TyArchiveToolWindow::CloseWindowCloseEvent() {
  FilesTreeView->Close();
  TyToolWindow::CloseWindowCloseEvent();
}

void TyArchiveToolWindow::OpenArchive(StringView URL) {
  const Ref<IyURL> Root = New<CyURL>(CyURLSyntax::PROTOCOL_ZIP() + String(URL) + u"/");
  // The identity first: a URL the registry refuses leaves the tree as it is.
  const Ref<IyFileSystemID> ID = FileSystems()->URLToID(Root);
  FilesTreeView->Open(ID);
}

void TyArchiveToolWindow::FilesTreeViewDragDropEvent(TWinControlW*, IyDragDropEvent* DragDropEvent, bool& Accept) {
  switch (DragDropEvent->getEventType()) {
    case ddDragOverURLs: {
      const Ref<IyDragOverURLsEvent> Over = Query<IyDragOverURLsEvent>(DragDropEvent);
      const TyArrayOfString URLs = Over ? Over->getURLs() : TyArrayOfString();
      // Refused until proven otherwise, so each early break below leaves the drop refused.
      Accept = false;
      if (DragDropEvent->getActionType() != daCopy || URLs.size() != 1) break;
      // The zip test runs only when the URL differs from the remembered one. Moving the same file
      // across the tree a hundred times asks once. The empty check keeps the initial state, an
      // empty URL with the answer false, from passing as a remembered answer.
      if (URLs[0] != _DragURL || _DragURL.empty()) {
        _DragURL = URLs[0];
        _DragURLIsZip = CyZip::IsZip(_DragURL);
      }
      Accept = _DragURLIsZip;
      break;
    }
    case ddDropURLs: {
      const Ref<IyDropURLsEvent> Drop = Query<IyDropURLsEvent>(DragDropEvent);
      const TyArrayOfString URLs = Drop ? Drop->getURLs() : TyArrayOfString();
      // Forgetting the URL makes the next drag test its file again, even if it is the same one,
      // whose content may have changed meanwhile.
      _DragURL.clear();
      if (!URLs.empty()) OpenArchive(URLs[0]);
      break;
    }
    default:
      break;
  }
}

void TyArchiveToolWindow::FilesTreeViewLeftButtonDoubleClick() {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  // The URLs are collected before anything opens, so a selection that changes during opening
  // cannot disturb the loop.
  TyArrayOfString URLs;
  for (Integer I = 0; I < FilesTreeView->getSelectedCount(); ++I) {
    const Ref<IyFileSystemTreeNode> Item = FilesTreeView->getSelected(I);
    if (Item && Item->getFileSystemNode()->getIsFile()) URLs.push_back(Item->getFileSystemID()->getURL()->getToStr());
  }
  if (!URLs.empty()) Files->OpenURLs(URLs);
  // There may be no active document, or one without an editor. The editor takes the focus only
  // when its handle exists and it can be focused.
  const Ref<IxFile> Active = Files->getActive();
  if (TxEditor* Editor = Active ? Active->getEditor() : nullptr)
    if (Editor->HandleAllocated() && Editor->CanFocus()) Editor->SetFocus();
}

// The flags count only together with a non-nil result, so callers test the URL first: a failure
// halfway through can return nil after IsFile was already set.
Ref<IyURL> TyArchiveToolWindow::SingleSelectedURL(bool& IsFile, bool& IsFolder) {
  IsFile = IsFolder = false;
  if (FilesTreeView->getSelectedCount() != 1) return nullptr;
  // The update handlers call this for each selection command, so an entry that cannot be asked
  // yields nil instead of raising out of every update.
  try {
    const Ref<IyFileSystemTreeNode> Item = FilesTreeView->getFirstSelected();
    if (!Item) return nullptr;
    const Ref<IyFileSystemNode> Node = Item->getFileSystemNode();
    IsFile = Node->getIsFile();
    IsFolder = Node->getIsFolder();
    return Item->getFileSystemID()->getURL();
  } catch (const std::exception&) {
    return nullptr;
  }
}
