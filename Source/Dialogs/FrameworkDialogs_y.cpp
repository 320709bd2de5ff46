/*
 * Maintains the list of frameworks, which tie a root element's namespace, version and name to a
 * schema. TyFrameworksDialog shows the model's rows and TyFrameworkDialog collects the fields of
 * one of them. Adding and editing both detect the schema's icon, put the row in key order through
 * InsertRow and rebuild the list view with SyncFrameworksListView. List view and model rows must
 * stay in the same order, since removal uses the view's index as the row index. All changes lie in
 * a model block that ShowModal opens and DoHide closes, keeping them on OK and undoing them
 * otherwise.
 */
#include "Dialogs/FrameworkDialogs_y.h"

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileFilter_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SchemaSample_y.h"
#include "Dialogs/SchemaType_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"
#include "XML/Filetype_y.h"
#include "XML/Frameworks_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

// The context of the framework dialog's server open dialog.
constexpr TGUID FrameworkServersGUID = MakeGUID("{72DA1061-2633-4E1E-B46B-BF3730D5827B}");
constexpr StringView FrameworkSchemaTitle = u"Select Relax NC Schema, Relax NG Schema or XML Schema";

// Turns the stored icon text into an index of the list view's images: "6" becomes 6 plus the
// offset. Other text, "-1" included, gives -1 for no image.
Integer IconImage(StringView Icon) {
  if (Icon == u"4") return 4 + SchemaChooserFiletypeImageOffset;
  if (Icon == u"6") return 6 + SchemaChooserFiletypeImageOffset;
  if (Icon == u"8") return 8 + SchemaChooserFiletypeImageOffset;
  return -1;
}

}  // namespace

String FrameworkIconOfImageIndex(Integer ImageIndex) {
  switch (ImageIndex) {
    case 4:
    case 6:
    case 8:
      return yString::Format(u"%d", {ImageIndex});
    default:
      return u"-1";
  }
}

// A file type that is not recognized gives "-1", while a failure to open or read the schema
// throws. AddFramework lets that exception through, EditFramework catches it.
String FrameworkIconOfURL(const Ref<IyURL>& URL) {
  const Ref<IyFiletype> Filetype =
      CyFiletypeDetector::DetectInEncodedRootOnly(RedirectorInstance()->OpenAsRewindableInputSource(URL));
  return FrameworkIconOfImageIndex(Filetype ? Filetype->getImageIndex() : -1);
}

// --- One framework -----------------------------------------------------------

TyFrameworkDialog::TyFrameworkDialog(TWinControl* Owner) : TyDesignedDialog(Owner, u"", 520, 250) {
  Name = u"FrameworkDialog";
  // Builds one labelled field, with the edit 18 units below its label, and makes the label's
  // access key lead to that edit.
  const auto Row = [this](StringView Name, StringView Label, Integer Top) {
    TLabelW* L = AddLabel(nullptr, Label, 8, Top);
    TEditW* E = AddEdit(nullptr, Name, 8, Top + 18, 504);
    L->setFocusControl(E);
    return E;
  };
  NamespaceEditW = Row(u"NamespaceEditW", u"Namespace:", 8);
  NamespaceVersionEditW = Row(u"NamespaceVersionEditW", u"Version:", 52);
  RootLocalNameEditW = Row(u"RootLocalNameEditW", u"Element Name:", 96);
  SchemaPathOrURLEditW = Row(u"SchemaPathOrURLEditW", u"Schema (path or url):", 140);
  SchemaPathOrURLEditW->setOnDragDropEvent(URLDropHandler([this](const TyArrayOfString& URLs) { DropURLs(URLs); }));
  BrowseButton = AddButton(u"BrowseButton", u"&Browse...", 8, 188, 89);
  ServersButton = AddButton(u"ServersButton", u"&Servers...", 103, 188, 89);
  ChooseButton = AddButton(u"ChooseButton", u"&Choose >", 198, 188, 89);
  BrowseButton->OnClick = [this](TWinControl*) { BrowseActionExecute(); };
  ServersButton->OnClick = [this](TWinControl*) { ServersActionExecute(); };
  ChooseButton->OnClick = [this](TWinControl*) { ChooseSchemaActionExecute(); };
  AddDialogButtons();
  ChooseDTDOrSchemaPopupMenu = new TySchemaChooserMenu(this);
}

// The menu is deleted here explicitly, so nothing else may delete it.
TyFrameworkDialog::~TyFrameworkDialog() { delete ChooseDTDOrSchemaPopupMenu; }

// A new chooser is made for each action and works directly on the four edit fields, which is why
// the callers need not copy its results back.
CySchemaChooser TyFrameworkDialog::MakeChooser() {
  CySchemaChooser C(false, true, NamespaceEditW, NamespaceVersionEditW, RootLocalNameEditW, SchemaPathOrURLEditW);
  C.Title = String(FrameworkSchemaTitle);
  C.Filter = CyFileFilter::GetFilter_Framework();
  return C;
}

String TyFrameworkDialog::getSchemaURL() { return PathOrURLToURL(SchemaPathOrURLEditW->getText()); }

void TyFrameworkDialog::setSchemaURL(StringView URL) { SchemaPathOrURLEditW->setText(URLToPathOrURL(URL)); }

// OK needs a schema plus a namespace or an element name. An element name "book" with a valid path
// is enough; a version with a schema is not, because the version alone identifies no root element.
void TyFrameworkDialog::UpdateControls() {
  OKButton->SetEnabled((!getNamespace().empty() || !getRootLocalName().empty()) && !getSchemaURL().empty());
  ChooseButton->SetEnabled(!MakeChooser().getSchemas().empty());
}

void TyFrameworkDialog::BrowseActionExecute() {
  // A cancelled choice returns here and leaves all fields alone. The directory storage is a
  // member, so it lasts from one call to the next.
  if (!MakeChooser().Browse(_InitialLocalDirStorage)) return;
  // Version and element name belong to the schema chosen before; left in place they would become
  // part of the key for the new one.
  NamespaceVersionEditW->setText(u"");
  RootLocalNameEditW->setText(u"");
  UpdateControls();
}

void TyFrameworkDialog::ServersActionExecute() {
  if (!MakeChooser().FTPOrWebDAV(ServersModel, FrameworkServersGUID, _InitialFTPOrWebDAVDirStorage)) return;
  NamespaceVersionEditW->setText(u"");
  RootLocalNameEditW->setText(u"");
  // The field shows the server URL in its readable form.
  SchemaPathOrURLEditW->setText(URLToPathOrURL(SchemaPathOrURLEditW->getText()));
  UpdateControls();
}

void TyFrameworkDialog::ChooseSchemaActionExecute() {
  CySchemaChooser Chooser = MakeChooser();
  // The button is disabled when there are no schemas, but the method is public and can be called
  // without it.
  if (Chooser.getSchemas().empty()) return;
  Chooser.Choose(ChooseButton, ChooseDTDOrSchemaPopupMenu);
  UpdateControls();
}

void TyFrameworkDialog::DropURLs(const std::vector<String>& URLs) {
  if (URLs.empty()) return;
  const String P = URLToPathOrURL(URLs.front());
  // The namespace is read from the dropped schema itself; version and element name keep their
  // text.
  NamespaceEditW->setText(SchemaNamespaceOfURL(P));
  SchemaPathOrURLEditW->setText(P);
  UpdateControls();
}

// --- The list ------------------------------------------------------------------

TyFrameworksDialog::TyFrameworksDialog(TWinControl* Owner) : TyDesignedDialog(Owner, u"Manage Frameworks", 700, 360) {
  Name = u"FrameworksDialog";
  FrameworksListView = new TListViewW(this);
  FrameworksListView->Name = u"FrameworksListView";
  FrameworksListView->SetParent(this);
  FrameworksListView->SetBounds(8, 8, 588, 310);
  FrameworksListView->getListViewExtra()->SetViewStyle(vsReport);
  FrameworksListView->setRowSelect(true);
  FrameworksListView->setMultiSelect(false);
  FrameworksListView->setReadOnly(true);
  FrameworksListView->OnSelectItem = [this](TListViewW*) { UpdateControls(); };
  NewButton = AddButton(u"NewButton", u"&Add", 604, 8, 88);
  CloneButton = AddButton(u"CloneButton", u"&Edit", 604, 39, 88);
  DeleteButton = AddButton(u"DeleteButton", u"&Remove", 604, 70, 88);
  NewButton->OnClick = [this](TWinControl*) { AddActionExecute(); };
  CloneButton->OnClick = [this](TWinControl*) { EditActionExecute(); };
  DeleteButton->OnClick = [this](TWinControl*) { RemoveActionExecute(); };
  AddDialogButtons();
  // Gives the dialog its own model at once, so _Model is never null, even if the caller sets none.
  setFrameworksModel(nullptr);
}

// Undoes a block that is still open when the dialog is destroyed without DoHide having ended it.
// The dialog's own model still exists here, as members are destroyed after this body; a model
// passed in must outlive the dialog.
TyFrameworksDialog::~TyFrameworksDialog() {
  if (_InBlock && _Model) {
    _InBlock = false;
    _Model->getAsMV()->EndBlock(true);
  }
}

// The own model is created on first need and reused later. Switch models only while no block is
// open, because the block is ended on whatever _Model points to at that time.
void TyFrameworksDialog::setFrameworksModel(TyModel* Model) {
  if (!Model) {
    if (!_OwnModel) {
      _OwnModel = std::make_unique<TyModelD>();
      _OwnModel->setXPath(u"VX:frameworks");
      _OwnModel->setFileName(u"Frameworks.xml");
    }
    Model = _OwnModel.get();
  }
  _Model = Model;
}

Ref<IyStringList> TyFrameworksDialog::Rows() { return _Model->getAsMV()->getAsList(); }

TModalResult TyFrameworksDialog::ShowModal() {
  // The block must start before the user can change a row, since changes made outside it could not
  // be undone on Cancel.
  _Model->getAsMV()->StartBlock();
  _InBlock = true;
  // The dialog can be shown repeatedly, and without this flag each showing would append four more
  // columns.
  if (!_ColumnsMade) {
    _ColumnsMade = true;
    const Integer W = FrameworksListView->Width();
    const struct {
      StringView Caption;
      // For a list 588 wide this gives 252, 42 and 84. The 0 of the last column means that no
      // width is set for it.
      Integer Width;
    } Columns[] = {{u"Namespace", (W - W / 7) / 2}, {u"Version", W / 14}, {u"Element name", W / 7}, {u"Schema", 0}};
    for (const auto& C : Columns) {
      const Ref<IyListColumn> Column = FrameworksListView->InsertColumnAtEnd();
      Column->setCaptionW(C.Caption);
      if (C.Width > 0) Column->setWidth(C.Width);
    }
    FrameworksListView->setAutoSizeColumns(true);
  }
  SyncFrameworksListView(u"");
  return TyDesignedDialog::ShowModal();
}

void TyFrameworksDialog::DoHide() {
  if (_InBlock) {
    // Cleared before the block ends, so that neither a second hide nor the destructor ends it
    // again.
    _InBlock = false;
    // The argument tells whether to undo: every result other than mrOk, such as closing the
    // window, discards the changes.
    _Model->getAsMV()->EndBlock(ModalResult() != mrOk);
  }
  TyDesignedDialog::DoHide();
}

void TyFrameworksDialog::UpdateControls() {
  const bool Current = FrameworksListView->getItemIndex() >= 0;
  CloneButton->SetEnabled(Current);
  DeleteButton->SetEnabled(Current);
}

void TyFrameworksDialog::SyncFrameworksListView(StringView ID) {
  FrameworksListView->BeginUpdate();
  // Ends the update on every way out, including an exception while the rows are read; otherwise
  // the list would stay locked.
  struct TyEnd {
    TListViewW* L;
    ~TyEnd() { L->EndUpdate(); }
  } End{FrameworksListView};
  // Must be read before Clear, which removes the selected item.
  const Integer Remembered = FrameworksListView->getItemIndex();
  FrameworksListView->Clear();
  const Ref<IyStringList> List = Rows();
  Integer Focused = -1;
  for (Integer I = 0; I < List->getCount0(); ++I) {
    const String Key = List->getValueByName(I, u"key");
    String Namespace, Version, Root;
    // The key is the only place where the three names are stored, so the first three columns come
    // from decoding it.
    DecodeFrameworkKey(Key, Namespace, Version, Root);
    const Ref<IyListItem> Item = FrameworksListView->InsertBefore(nullptr);
    Item->setImageIndex(IconImage(List->getValueByName(I, u"kind")));
    Item->setCaptionW(0, Namespace);
    Item->setCaptionW(1, Version);
    Item->setCaptionW(2, Root);
    Item->setCaptionW(3, URLToPathOrURL(List->getValueByName(I, u"schema_url")));
    if (!ID.empty() && Key == ID) Focused = I;
  }
  if (ID.empty()) {
    Focused = Remembered;
    // After the last of 5 rows is removed, index 4 becomes 3. With no rows left it becomes -1 and
    // nothing is selected.
    if (Focused >= FrameworksListView->getCount()) Focused = FrameworksListView->getCount() - 1;
  }
  if (Focused >= 0) FrameworksListView->setItemIndex(Focused);
  // Before the form shows, the list is its first focus (getDefaultFocus).
  if (Visible()) FrameworksListView->SetFocus();
  UpdateControls();
}

// The scan stops at an equal key or at the first greater one. With keys a, c, d, a new b goes
// before c at index 1; a new c removes row 1 and takes its place.
void TyFrameworksDialog::InsertRow(StringView Key, StringView Icon, StringView URL) {
  const Ref<IyStringList> List = Rows();
  Integer Where = List->getCount0();
  for (Integer I = 0; I < List->getCount0(); ++I) {
    const String K = List->getValueByName(I, u"key");
    if (K == Key) {
      List->Remove(I);
      Where = I;
      break;
    }
    if (K > Key) {
      Where = I;
      break;
    }
  }
  // The count is read again because a row may just have been removed: replacing the last of 3 rows
  // leaves 2 and Where at 2, so the row is appended.
  if (Where >= List->getCount0()) List->InsertAtEnd({String(Key), String(Icon), String(URL)});
  else List->InsertBefore(Where, {String(Key), String(Icon), String(URL)});
  _Model->getAsMV()->Update(false);
}

void TyFrameworksDialog::AddActionExecute() {
  TyFrameworkDialog* D = GetFrameworkDialog(ServersModel);
  D->SetText(u"Add Framework");
  // Every field is set before showing, so no text from an earlier use can end up in the new
  // framework.
  D->setNamespace(u"");
  D->setNamespaceVersion(u"");
  D->setRootLocalName(u"");
  D->setSchemaURL(u"");
  if (D->ShowModal() != mrOk) return;
  AddFramework(D->getNamespace(), D->getNamespaceVersion(), D->getRootLocalName(), D->getSchemaURL());
}

void TyFrameworksDialog::AddFramework(StringView Namespace, StringView Version, StringView Root, StringView SchemaURL) {
  const String Key = EncodeFrameworkKey(Namespace, Version, Root);
  // The password is removed before detection, so the schema is also read without it and the stored
  // row never contains it.
  const String URL = URLWithoutPassword(SchemaURL);
  // A schema that cannot be read is reported and adds nothing.
  const String Icon = FrameworkIconOfURL(New<CyURL>(URL));
  InsertRow(Key, Icon, URL);
  SyncFrameworksListView(Key);
}

void TyFrameworksDialog::EditActionExecute() {
  const Integer Index = FrameworksListView->getItemIndex();
  if (Index < 0) return;
  const Ref<IyListItem> Item = FrameworksListView->getItem(Index);
  Integer Where = -1;
  // The model row is found by the key rebuilt from the captions. If there is none, nothing is
  // edited.
  if (!Rows()->Find(EncodeFrameworkKey(Item->getCaptionW(0), Item->getCaptionW(1), Item->getCaptionW(2)), Where, 0))
    return;
  TyFrameworkDialog* D = GetFrameworkDialog(ServersModel);
  D->SetText(u"Edit Framework");
  D->setNamespace(Item->getCaptionW(0));
  D->setNamespaceVersion(Item->getCaptionW(1));
  D->setRootLocalName(Item->getCaptionW(2));
  D->setSchemaURL(PathOrURLToURL(Item->getCaptionW(3)));
  if (D->ShowModal() != mrOk) return;
  // Where was found before the dialog was shown, so the rows must not change while it is open.
  EditFramework(Where, D->getNamespace(), D->getNamespaceVersion(), D->getRootLocalName(), D->getSchemaURL());
}

void TyFrameworksDialog::EditFramework(Integer Row, StringView Namespace, StringView Version, StringView Root,
                                       StringView SchemaURL) {
  // The old row goes first because the edit may change its key; InsertRow replaces only an equal
  // key and would leave the old row behind. If the new key belongs to another framework, that row
  // is replaced. The Update call in InsertRow covers both steps.
  Rows()->Remove(Row);
  const String Key = EncodeFrameworkKey(Namespace, Version, Root);
  const String URL = URLWithoutPassword(SchemaURL);
  String Icon = u"-1";
  try {
    CyWaitGuard Wait;
    Icon = FrameworkIconOfURL(New<CyURL>(URL));
  } catch (const std::exception&) {
    // The edited framework stays, without an icon.
  }
  InsertRow(Key, Icon, URL);
  SyncFrameworksListView(Key);
}

void TyFrameworksDialog::RemoveActionExecute() {
  const Integer Index = FrameworksListView->getItemIndex();
  if (Index < 0 || Index >= Rows()->getCount0()) return;
  // The view's index serves directly as the row index, as the view is filled in row order.
  Rows()->Remove(Index);
  _Model->getAsMV()->Update(false);
  SyncFrameworksListView(u"");
}
