/*
 * Builds a window whose table views SnippetsModel, a model that stays unconnected until the window
 * opens. The constructor wires the manage action, tool bar, table and popup;
 * OpenWindowAttachModelsEvent then connects SnippetsModel to the program's model or to a private
 * one. Because the table and the manage dialog both work through SnippetsModel, that late
 * connection serves them both. A double click travels the other way, from the table's current row
 * to the active editor.
 */
#include "ToolWindows/Files/SnippetsToolWindow_y.h"

#include "Commands/Command_xI.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/SnippetsDialog_y.h"
#include "Editor/Editor_xT.h"
#include "System/ResourceStrings_y.h"
#include "ToolWindows/Errors/ToolWindowPages_y.h"
#include "ToolWindows/Inspectors/ViewToolWindow_y.h"

namespace {

// The function-local static is built on the first call, so the source can be set at any point of
// start-up. It is returned by reference: the setter assigns through it, and every window of this
// class reads the same one.
std::function<TyModel*()>& SnippetsModelSource() {
  static std::function<TyModel*()> Source;
  return Source;
}

// The "Manage Snippets" button: a list with a pencil, 16 × 16.
constexpr StringView ManageSnippetsSVG =
    u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
    u"<path d=\"M2 3h8M2 6h8M2 9h5\" stroke=\"#242424\" stroke-width=\"1.2\" fill=\"none\"/>"
    u"<path d=\"M9 14l0.6-2.6 4.2-4.2 2 2-4.2 4.2z\" fill=\"#3874c8\"/></svg>";

}  // namespace

// A new source takes effect at a window's next attach event; a window that is already attached
// keeps its model.
void SetSnippetsModelSource(std::function<TyModel*()> Source) { SnippetsModelSource() = std::move(Source); }

TySnippetsToolWindow::TySnippetsToolWindow(TWinControl* Owner)
    : TyToolWindow(Owner), ToolWindowActionManagerW(std::make_unique<TActionManagerW>(this)) {
  SetCaption(LoadResText(u"Snippets"));
  ManageSnippetsAction = NewToolWindowAction(
      *ToolWindowActionManagerW, u"ManageSnippetsAction", u"Manage Snippets", 0,
      [this] {
        // SnippetsModel is created further down in the constructor. That works because the lambda
        // captures the window and reads the member when the command runs.
        GetSnippetsDialog(SnippetsModel)->ShowModal();
        // The dialog refreshes only its own views: the table follows here.
        SnippetsModel->getAsMV()->Update(false);
      },
      [](TActionW* A) { A->SetEnabled(true); });

  ActionToolBar = NewToolWindowToolBar(this, ToolWindowActionManagerW.get());
  ActionToolBar->ActionClient()->Add()->SetAction(ManageSnippetsAction);

  SnippetsModel = new TyModelT;
  SnippetsModel->setName(u"SnippetsModel");
  SnippetsModel->setOwner(this);
  SnippetsModel->setXPath(u".");

  SnippetsInspector = new TySnippetsInspector(this);
  SnippetsInspector->Construct();
  SnippetsInspector->SetParent(this);
  SnippetsInspector->SetAlign(alClient);
  SnippetsInspector->setViewStyle(vsReport);
  SnippetsInspector->setVisibleColumns(3);
  SnippetsInspector->setGridLines(true);
  SnippetsInspector->setShowColumnHeaders(true);
  SnippetsInspector->setReadOnly(true);
  SnippetsInspector->setUseExplorerTheme(false);
  SnippetsInspector->getListViewW()->setBorderStyle(bsNone);
  SnippetsInspector->OnDoubleClick = [this](TyView*) { SnippetsInspectorDoubleClick(); };
  SnippetsInspector->OnGetColumnCaption = [this](TyListView*, IyListColumn* Column, String& Caption) {
    SnippetsInspectorGetColumnCaption(Column, Caption);
  };
  SnippetsInspector->setXPath(u".");
  // The table is bound while SnippetsModel still has no source; rows can come once the attach
  // event supplies one.
  SnippetsInspector->setModel(SnippetsModel);

  PopupMenu = std::make_unique<TActionPopupMenuW>(this);
  PopupMenu->ActionManagerW = ToolWindowActionManagerW.get();
  PopupMenu->ColorGroup = colGroupB;
  ToolBarSVGImageList = std::make_unique<TySVGImageList>();
  ToolBarSVGImageList->AddSVG(String(ManageSnippetsSVG));
  ToolBarSVGImageListSmall = std::make_unique<TySVGImageList>();
  ToolWindowActionManagerW->SetImages(ToolBarSVGImageList.get());
}

TySnippetsToolWindow::~TySnippetsToolWindow() noexcept {
  // The table and the model view go before the model they view; the
  // model view is the window's own (its owner only names it).
  SnippetsInspector->setModel(nullptr);
  // The source may be the program's model, which outlives this window, or _OwnModel, a member
  // freed after this body. Either way the link is cut while both ends exist.
  SnippetsModel->setModel(nullptr);
  delete SnippetsModel;
  SnippetsModel = nullptr;
}

void TySnippetsToolWindow::OpenWindowAttachModelsEvent() {
  TyToolWindow::OpenWindowAttachModelsEvent();
  // The function is tested before the call because calling an empty std::function throws.
  TyModel* Model = SnippetsModelSource() ? SnippetsModelSource()() : nullptr;
  if (!Model) {
    // The private model is made once and reused when the window opens again.
    if (!_OwnModel) {
      _OwnModel = std::make_unique<TyModelD>();
      _OwnModel->setXPath(u"VX:snippets");
      _OwnModel->setFileName(u"Snippets.xml");
    }
    Model = _OwnModel.get();
  }
  SnippetsModel->setModel(Model);
}

void TySnippetsToolWindow::OpenWindowCreatePopupsEvent() {
  TyToolWindow::OpenWindowCreatePopupsEvent();
  CreateToolWindowPopup(*ToolBarSVGImageList, *ToolBarSVGImageListSmall, *ToolWindowActionManagerW, *PopupMenu, {});
}

void TySnippetsToolWindow::SnippetsInspectorDoubleClick() {
  const Integer Row = SnippetsInspector->getCurrentIndex();
  if (Row == -1) return;
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return;
  const Ref<IxFile> Active = Files->getActive();
  TxEditor* Editor = Active ? Active->getEditor() : nullptr;
  if (!Editor || !Editor->getCanSnippet()) return;
  const Ref<IyStringList> Rows = SnippetsInspector->getAsMV()->getAsList();
  // The index comes from the table and the rows from its model view, so the range is checked
  // again: with 3 rows, index 3 returns here.
  if (Row >= Rows->getCount0()) return;
  Editor->Snippet(Rows->getValueByIndex(Row, 2));
}

void TySnippetsToolWindow::SnippetsInspectorGetColumnCaption(IyListColumn* ListColumn, String& CaptionW) {
  switch (ListColumn->getIndex()) {
    case 0:
      CaptionW = LoadResString(rsSnippetsColumnName);
      break;
    case 1:
      CaptionW = LoadResString(rsSnippetsColumnShortcut);
      break;
    case 2:
      CaptionW = LoadResString(rsSnippetsColumnText);
      break;
    default:
      break;
  }
}
