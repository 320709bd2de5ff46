/*
 * Edits a list of XML catalog locations in a modal window whose views are bound to a settings
 * node. Two chained models feed the views: the check box hangs on the catalogs node, and the rows
 * hang on the list inside it. Commands change the rows through `Rows()`, then call `Update(false)`
 * on the list model, and then refresh the action states. `ShowModal` opens an undo block on
 * `_Model`; `DoHide` closes it, or the destructor if it is still open, and `_InBlock` records
 * which of them has to.
 */
#include "Dialogs/XMLCatalogsDialog_y.h"

#include "Commands/Command_xI.h"
#include "Controls/DragDrop_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Dialogs/DesignedDialog_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "Dialogs/FindDialogs_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "Dialogs/ServersComboBox_y.h"
#include "IO/Folders_y.h"
#include "System/ResourceStrings_y.h"

namespace {

constexpr Integer CatalogsWidth = 560, CatalogsHeight = 340, CatalogsMargin = 8, CatalogsButtonWidth = 100,
                  CatalogsButtonHeight = 26;

// The server open dialog remembers its place for this dialog.
constexpr TGUID XMLCatalogsServersCaller = MakeGUID("{4E81B0D6-2C57-4A93-8B1F-6D09E3A27C55}");

// A catalog's location for a URL: a file URL as a path, another URL as it
// is but without its password (the login manager keeps it), so none
// reaches "XMLCatalogs.xml" or the catalog file made from it.
String CatalogLocation(StringView URL) {
  try {
    return URLToPathOrURL(StripPassword(New<CyURL>(URL)));
  } catch (const std::exception&) {
    return URLToPathOrURL(URL);
  }
}

}  // namespace

TyXMLCatalogsDialog::TyXMLCatalogsDialog(TWinControl* Owner, TyModel* Model) : TyDialogWindow(Owner) {
  // The registry makes it sizeable.
  SetBorderStyle(bsDialog);
  SetCaption(LoadResText(XMLCatalogsDialogCaption));
  SetBounds(Left(), Top(), CatalogsWidth, CatalogsHeight);
  // Without a model from the caller the dialog makes and owns one. In both cases `_Model` is a
  // plain pointer, so a caller's model must outlive the dialog: even the destructor may still end
  // a block on it.
  if (!Model) {
    _OwnModel = std::make_unique<TyModelD>();
    _OwnModel->setXPath(u"VX:xml_catalogs");
    _OwnModel->setFileName(u"XMLCatalogs.xml");
    Model = _OwnModel.get();
  }
  _Model = Model;
  XMLCatalogsModel = new TyModelM;
  XMLCatalogsModel->setName(u"XMLCatalogsModel");
  XMLCatalogsModel->setOwner(this);
  XMLCatalogsModel->setModel(Model);
  ListOfXMLCatalogsModel = new TyModelM;
  ListOfXMLCatalogsModel->setName(u"ListOfXMLCatalogsModel");
  ListOfXMLCatalogsModel->setOwner(this);
  // This path is resolved below `XMLCatalogsModel`, so it names the list inside the catalogs node
  // and not the node itself, although both have the same name. Because of the chain, giving
  // `XMLCatalogsModel` another model moves the list along with it.
  ListOfXMLCatalogsModel->setXPath(u"VX:xml_catalogs");
  ListOfXMLCatalogsModel->setModel(XMLCatalogsModel);

  UseXMLCatalogsCB = new TyCheckBoxView(this);
  UseXMLCatalogsCB->Name = u"UseXMLCatalogsCB";
  UseXMLCatalogsCB->Construct();
  UseXMLCatalogsCB->SetParent(this);
  UseXMLCatalogsCB->SetBounds(CatalogsMargin, CatalogsMargin, 300, 20);
  UseXMLCatalogsCB->setCaptionW(LoadResText(u"U&se XML Catalogs"));
  UseXMLCatalogsCB->SetTabStop(true);
  UseXMLCatalogsCB->setXPath(u"VX:enabled");
  UseXMLCatalogsCB->setModel(XMLCatalogsModel);

  const Integer ButtonsTop = CatalogsHeight - CatalogsMargin - CatalogsButtonHeight;
  // Three margins are taken off: left of the list, between list and buttons, and right of the
  // buttons. That gives 560 - 24 - 100 = 436, so the list ends at 444 and the button column starts
  // at 452.
  const Integer ListWidth = CatalogsWidth - 3 * CatalogsMargin - CatalogsButtonWidth;
  UserXMLCatalogsListView = new TyCheckListView(this);
  UserXMLCatalogsListView->Name = u"UserXMLCatalogsListView";
  UserXMLCatalogsListView->Construct();
  UserXMLCatalogsListView->SetParent(this);
  UserXMLCatalogsListView->SetBounds(CatalogsMargin, 36, ListWidth, ButtonsTop - 36 - CatalogsMargin);
  UserXMLCatalogsListView->SetAnchors(akLeft | akTop | akRight | akBottom);
  UserXMLCatalogsListView->SetTabStop(true);
  UserXMLCatalogsListView->setXPath(u".");
  UserXMLCatalogsListView->setModel(ListOfXMLCatalogsModel);
  UserXMLCatalogsListView->OnDoubleClick = [this](TyView*) { UserXMLCatalogsListViewDoubleClick(); };
  UserXMLCatalogsListView->OnDragDrop = [this](TWinControlW*, IyDragDropEvent* Event, bool& Accept) {
    UserXMLCatalogsListViewDragDrop(Event, Accept);
  };

  DialogActionManagerW = std::make_unique<TActionManagerW>(this);
  // The manager owns each action; the returned pointer is only borrowed and ends with
  // `DialogActionManagerW`.
  auto NewAction = [this](StringView Caption, std::function<void()> Execute) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(LoadResText(Caption));
    A->OnExecute = [Execute = std::move(Execute)](TBasicAction*) { Execute(); };
    return DialogActionManagerW->AddAction(std::move(A));
  };
  AddAction = NewAction(u"&Add >", [this] { AddActionExecute(); });
  // This one handler sets the states of all the dialog's actions, so the others need no `OnUpdate`
  // of their own.
  AddAction->OnUpdate = [this](TBasicAction*) { DialogActionManagerWUpdate(); };
  RemoveAction = NewAction(u"&Remove", [this] { RemoveActionExecute(); });
  MoveUpAction = NewAction(u"Move &Up", [this] { MoveUpActionExecute(); });
  MoveDownAction = NewAction(u"Move &Down", [this] { MoveDownActionExecute(); });
  OKAction = NewAction(u"OK", [this] { SetModalResult(mrOk); });
  CancelAction = NewAction(u"Cancel", [this] { SetModalResult(mrCancel); });
  HelpAction = NewAction(u"&Help", [] { ShowDialogHelp(XMLCatalogsHelpTopic); });
  // This action and the next get no button; they are reached through the menu that
  // `AddActionExecute` fills.
  AddPathAction = NewAction(u"&Browse...", [this] { AddPathActionExecute(); });
  AddURLAction = NewAction(u"&Servers...", [this] { AddURLActionExecute(); });
  AddXMLCatalogPopupMenu = std::make_unique<TActionPopupMenuW>(this);
  AddXMLCatalogPopupMenu->Name = u"AddXMLCatalogPopupMenu";
  AddXMLCatalogPopupMenu->ActionManagerW = DialogActionManagerW.get();

  auto NewButton = [this](StringView Name, TActionW* Action, Integer L, Integer T, TAnchors Anchors) {
    auto* B = new TPushButtonW(this);
    B->Name = String(Name);
    B->SetParent(this);
    B->SetBounds(L, T, CatalogsButtonWidth, CatalogsButtonHeight);
    B->SetAnchors(Anchors);
    B->setAction(Action);
    B->SetTabStop(true);
    return B;
  };
  const Integer Side = CatalogsWidth - CatalogsMargin - CatalogsButtonWidth;
  AddXMLCatalogButton = NewButton(u"AddXMLCatalogButton", AddAction, Side, 36, akTop | akRight);
  RemoveXMLCatalogButton = NewButton(u"RemoveXMLCatalogButton", RemoveAction, Side, 68, akTop | akRight);
  Button1 = NewButton(u"Button1", MoveUpAction, Side, 112, akTop | akRight);
  Button2 = NewButton(u"Button2", MoveDownAction, Side, 144, akTop | akRight);
  Button5 = NewButton(u"Button5", HelpAction, CatalogsMargin, ButtonsTop, akLeft | akBottom);
  OKButton =
      NewButton(u"OKButton", OKAction, Side - CatalogsMargin - CatalogsButtonWidth, ButtonsTop, akRight | akBottom);
  OKButton->setDefault(true);
  CancelButton = NewButton(u"CancelButton", CancelAction, Side, ButtonsTop, akRight | akBottom);
  CancelButton->setCancel(true);
}

TyXMLCatalogsDialog::~TyXMLCatalogsDialog() noexcept {
  // A dialog destroyed while its block is still open counts as cancelled: the edits are taken
  // back.
  if (_InBlock) {
    _InBlock = false;
    _Model->getAsMV()->EndBlock(true);
  }
  // The menu points at the action manager, so it goes first.
  AddXMLCatalogPopupMenu.reset();
  DialogActionManagerW.reset();
  // The views first, then the models they hang on.
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  // The list model hangs on `XMLCatalogsModel`, so it is deleted before it.
  delete ListOfXMLCatalogsModel;
  delete XMLCatalogsModel;
}

// `ShowModal` and `DoHide` both reach the undo block through `_Model`, so the model has to stay
// the same between the two calls.
void TyXMLCatalogsDialog::setXMLCatalogsModel(TyModel* Model) {
  if (!Model || Model == _Model) return;
  _Model = Model;
  XMLCatalogsModel->setModel(Model);
  // The dialog's own model may go only now, after `XMLCatalogsModel` has been moved off it. It
  // can't be the new model, since that case returned above.
  _OwnModel.reset();
}

void TyXMLCatalogsDialog::setActionManagerW(TActionManagerW* Value) {
  _ActionManagerW = Value;
  // Without the main manager the menu shows through the dialog's own.
  AddXMLCatalogPopupMenu->ActionManagerW = Value ? Value : DialogActionManagerW.get();
}

TModalResult TyXMLCatalogsDialog::ShowModal() {
  // The block is opened before the views are updated, so whatever is written from here on belongs
  // to it and can be taken back.
  _Model->getAsMV()->StartBlock();
  _InBlock = true;
  XMLCatalogsModel->getAsMV()->Update(true);
  DialogActionManagerWUpdate();
  return TyDialogWindow::ShowModal();
}

void TyXMLCatalogsDialog::DoHide() {
  if (_InBlock) {
    // The flag is cleared before the block is ended, so a second hide or the destructor doesn't
    // end it again. OK passes false and keeps the edits; Cancel, or another way of closing, passes
    // true and restores the node.
    _InBlock = false;
    _Model->getAsMV()->EndBlock(ModalResult() != mrOk);
  }
  TyDialogWindow::DoHide();
}

Ref<IyStringList> TyXMLCatalogsDialog::Rows() { return ListOfXMLCatalogsModel->getAsMV()->getAsList(); }

// With three rows, row 0 can only move down, row 2 can only move up, and row 1 can do both. With
// no current row (-1), Remove and both moves are disabled.
void TyXMLCatalogsDialog::DialogActionManagerWUpdate() {
  const Integer Current = UserXMLCatalogsListView->getCurrentIndex();
  const Integer Count = UserXMLCatalogsListView->getItemsCount();
  RemoveAction->SetEnabled(Current >= 0);
  MoveUpAction->SetEnabled(Current > 0);
  MoveDownAction->SetEnabled(Current >= 0 && Current < Count - 1);
  for (TActionW* A : {AddAction, OKAction, CancelAction, HelpAction, AddPathAction, AddURLAction}) A->SetEnabled(true);
}

// The view must be updated before the new row is made current, since it has to know the row first.
// With two rows present, the count becomes 3 and index 2 is selected. Duplicates are not looked
// for, so adding a location twice gives two rows.
void TyXMLCatalogsDialog::AddLocation(StringView Location) {
  const Ref<IyStringList> List = Rows();
  List->InsertAtEnd({String(Location), u"true"});
  ListOfXMLCatalogsModel->getAsMV()->Update(false);
  UserXMLCatalogsListView->setCurrentIndex(List->getCount0() - 1);
  DialogActionManagerWUpdate();
}

// The menu is emptied and filled on each click; without the emptying, a second click would show
// both entries twice. It opens at the lower left corner of the Add button, converted to screen
// coordinates.
void TyXMLCatalogsDialog::AddActionExecute() {
  TActionClientItem& Items = AddXMLCatalogPopupMenu->Items();
  while (Items.ItemCount() > 0) Items.Delete(Items.ItemCount() - 1);
  AddXMLCatalogPopupMenu->AddItem(AddPathAction);
  AddXMLCatalogPopupMenu->AddItem(AddURLAction);
  const TPoint P = AddXMLCatalogButton->TWinControl::ClientToScreen(TPoint{0, AddXMLCatalogButton->Height()});
  AddXMLCatalogPopupMenu->Popup(P.X, P.Y);
}

void TyXMLCatalogsDialog::AddPathActionExecute() {
  TOpenFileDialog* D =
      GetOpenFileDialog(LoadResText(u"Select XML Catalog"), CyFileFilter::GetFilter_XMLCatalogsDialog(), -1, u"", true,
                        &InitialLocalDirStorage);
  if (!D->Execute()) return;
  // When several files are chosen, the last one ends up as the current row.
  for (const String& Path : D->getPaths()) AddLocation(Path);
}

void TyXMLCatalogsDialog::AddURLActionExecute() {
  TyOpenFromFTPOrWebDAVServerDialog* D =
      GetOpenFromServerDialog(XMLCatalogsServersCaller, _ServersModel, LoadResText(u"Select XML Catalog"), u"", true,
                              &InitialFTPOrWebDAVDirStorage);
  if (D->ShowModal() != 1) return;
  // Unlike the local paths above, server URLs pass through `CatalogLocation`, which takes a
  // password out and turns file URLs into paths.
  for (const String& URL : D->getURLs()) AddLocation(CatalogLocation(URL));
}

// `URLDropHandler` returns a handler, which is called at once with this event and settles
// `Accept`.
void TyXMLCatalogsDialog::UserXMLCatalogsListViewDragDrop(IyDragDropEvent* Event, bool& Accept) {
  // Dragged text is not a catalog.
  URLDropHandler([this](const TyArrayOfString& URLs) {
    for (const String& URL : URLs) AddLocation(CatalogLocation(URL));
  })(nullptr, Event, Accept);
}

void TyXMLCatalogsDialog::RemoveActionExecute() {
  const Integer Current = UserXMLCatalogsListView->getCurrentIndex();
  if (Current < 0) return;
  Rows()->Remove(Current);
  ListOfXMLCatalogsModel->getAsMV()->Update(false);
  DialogActionManagerWUpdate();
}

// The target index is worked out before the removal and is still right after it. Moving A down in
// A, B, C gives `To` = 1; removal leaves B, C, and inserting before index 1 gives B, A, C. Moving
// B down inserts at index 2 of two rows, which is the end. Both values are copied first because
// the row is gone by the time it is inserted again, and the enabled flag has to travel with the
// location.
void TyXMLCatalogsDialog::Move(Integer By) {
  const Integer Current = UserXMLCatalogsListView->getCurrentIndex();
  const Ref<IyStringList> List = Rows();
  const Integer To = Current + By;
  if (Current < 0 || To < 0 || To >= List->getCount0()) return;
  const String Location = List->getValueByIndex(Current, 0), Enabled = List->getValueByIndex(Current, 1);
  List->Remove(Current);
  List->InsertBefore(To, {Location, Enabled});
  ListOfXMLCatalogsModel->getAsMV()->Update(false);
  UserXMLCatalogsListView->setCurrentIndex(To);
  DialogActionManagerWUpdate();
}

void TyXMLCatalogsDialog::MoveUpActionExecute() { Move(-1); }
void TyXMLCatalogsDialog::MoveDownActionExecute() { Move(1); }

// The stored text is left alone: macros are expanded, and the path is turned into a URL, only for
// opening. `Error` is filled either here, when there is no files object, or by `OpenURL`; success
// returns before the message box.
void TyXMLCatalogsDialog::UserXMLCatalogsListViewDoubleClick() {
  const Integer Current = UserXMLCatalogsListView->getCurrentIndex();
  if (Current < 0) return;
  const String URL = PathOrURLToURL(ExpandMacros(Rows()->getValueByIndex(Current, 0)));
  String Error;
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) Error = LoadResText(u"There is no window to open the catalog in.");
  else if (Files->OpenURL(URL, errError, true, nullptr, false, true, Error)) return;
  MessageBoxOK(Error, tmbWarning);
}
