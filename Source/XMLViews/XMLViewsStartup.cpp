// The XML views' start-up step: the dialog layouts' classes, the previews,
// the XPath editor, the view pages and the editor's context menu.
#include "Editor/Editor_xT.h"
#include "System/Startup_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/Dialogs/ListViews_y.h"
#include "XMLViews/Dialogs/Views_y.h"
#include "XMLViews/EditorPopupMenu_y.h"
#include "XMLViews/Previewers_y.h"
#include "XMLViews/ViewPages_y.h"
#include "XMLViews/XMLTagsListBox_y.h"
#include "XMLViews/XPathEditor_y.h"

void StartupXMLViews() {
  // The common control properties and the form classes of dialog layouts;
  // the places of dialogs are remembered for this run only.
  RegisterDialogClasses();
  OnShutdown([] { ReleaseDialogLocations(); });
  RegisterDialogWindowClass();
  RegisterDialogViewClasses();
  RegisterDialogListViewClasses();
  RegisterPreviewerClasses();
  RegisterXPathEditorClasses();
  RegisterViewPageClasses();
  RegisterXMLTagsListBoxClass();
  // An editor's right click or menu key pops up the menu of the editor or
  // of its nearest parent that has one.
  TxEditor::SetDefaultPopupMenu(PopupEditorContextMenu);
  OnShutdown([] { TxEditor::SetDefaultPopupMenu(nullptr); });
}
