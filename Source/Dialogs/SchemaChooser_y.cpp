/*
 * Takes a schema from a local dialog, a server dialog or a menu of open documents and writes it
 * into the edits of the calling form. The constructor filters the registered source's documents
 * once, and FillMenu builds the menu from that copy. The two dialogs write through Chosen, while a
 * menu item carries its own edit pointers and URL and writes them in Click, without going back to
 * the chooser.
 */
#include "Dialogs/SchemaChooser_y.h"

#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SchemaSample_y.h"
#include "Dialogs/SchemaType_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "IO/URL_y.h"
#include "System/Exceptions_y.h"

namespace {

std::function<std::vector<TySchemaChooserDocument>()>& DocumentsSource() {
  // A local static is constructed at first use, so registering a source doesn't depend on the
  // order in which globals are initialised.
  static std::function<std::vector<TySchemaChooserDocument>()> Source;
  return Source;
}

}  // namespace

void SetSchemaChooserDocuments(std::function<std::vector<TySchemaChooserDocument>()> Source) {
  DocumentsSource() = std::move(Source);
}

std::vector<TySchemaChooserDocument> SchemaChooserDocuments() {
  // Calling an empty std::function would throw, so a cleared source gives an empty list instead.
  return DocumentsSource() ? DocumentsSource()() : std::vector<TySchemaChooserDocument>();
}

String SchemaChooserMenuCaption(StringView Caption) {
  String Result;
  for (Char C : Caption) {
    Result.push_back(C);
    // For example, "R&D.xsd" becomes "R&&D.xsd".
    if (C == u'&') Result.push_back(u'&');
  }
  return Result;
}

void TySchemaChooserMenuItemW::Click() {
  // An item without a URL gives an empty path, which also clears the path field.
  const String P = SchemaURL ? URLToPathOrURL(SchemaURL->getToStr()) : String();
  if (NamespaceEditW) NamespaceEditW->setText(SchemaNamespaceOfURL(P));
  // The version and element name belonged to the previous schema, so they are emptied; Chosen
  // leaves both alone.
  if (NamespaceVersionEditW) NamespaceVersionEditW->setText(u"");
  if (RootLocalNameEditW) RootLocalNameEditW->setText(u"");
  PathOrURLEditW->setText(P);
}

void TySchemaChooserMenu::Clear() {
  while (Items().ItemCount() > 0) Items().Delete(Items().ItemCount() - 1);
  // The actions are freed only after their menu entries are gone, since the entries were made from
  // raw pointers to them.
  _Items.clear();
}

void TySchemaChooserMenu::Add(std::unique_ptr<TySchemaChooserMenuItemW> Item) {
  // Moving the unique_ptr doesn't move the item itself, so this pointer stays valid for the
  // handler until Clear.
  TySchemaChooserMenuItemW* Raw = Item.get();
  Raw->OnExecute = [Raw](TBasicAction*) { Raw->Click(); };
  AddItem(Raw);
  _Items.push_back(std::move(Item));
}

CySchemaChooser::CySchemaChooser(bool AllowDTD, bool AllowRelaxNCSchema, TEditW* NamespaceEditW,
                                 TEditW* NamespaceVersionEditW, TEditW* RootLocalNameEditW, TEditW* PathOrURLEditW)
    : Title(u"Select DTD or Schema"),
      Filter(CyFileFilter::GetFilter_SchemaChooserDialog(AllowDTD, AllowRelaxNCSchema)),
      _AllowDTD(AllowDTD),
      _AllowRelaxNCSchema(AllowRelaxNCSchema),
      _NamespaceEditW(NamespaceEditW),
      _NamespaceVersionEditW(NamespaceVersionEditW),
      _RootLocalNameEditW(RootLocalNameEditW),
      _PathOrURLEditW(PathOrURLEditW) {
  for (const TySchemaChooserDocument& D : SchemaChooserDocuments()) {
    if (D.Untitled || !D.URL) continue;
    // The two flags govern only DTDs and compact Relax NG. An XML document counts by its namespace
    // kind, so an XML Schema is kept even with both flags false, and a plain XML file never is.
    const bool Kept = (D.ID == idDTD && _AllowDTD) || (D.ID == idRelaxNCSchema && _AllowRelaxNCSchema) ||
                      (D.ID == idXML && (D.NamespaceKind == idnRelaxNGSchema ||
                                         D.NamespaceKind == idnSchematronSchema || D.NamespaceKind == idnXMLSchema));
    if (Kept) _Schemas.push_back(D);
  }
}

void CySchemaChooser::Chosen(StringView PathOrURL) {
  if (_NamespaceEditW) _NamespaceEditW->setText(SchemaNamespaceOfURL(PathOrURL));
  // Unlike the other three edits, the path edit is not tested for null, so a chooser must be given
  // one.
  _PathOrURLEditW->setText(PathOrURL);
}

bool CySchemaChooser::Browse(String& InitialLocalDirStorage) {
  TOpenFileDialog* D = GetOpenFileDialog(Title, Filter, -1, u"", false, &InitialLocalDirStorage);
  if (!D->Execute()) return false;
  Chosen(D->FileNameW);
  return true;
}

bool CySchemaChooser::FTPOrWebDAV(TyModel* ServersModel, const TGUID& Caller,
                                  std::string& InitialFTPOrWebDAVDirStorage) {
  TyOpenFromFTPOrWebDAVServerDialog* D =
      GetOpenFromServerDialog(Caller, ServersModel, Title, u"", false, &InitialFTPOrWebDAVDirStorage);
  if (D->ShowModal() != mrOk || D->getURLs().empty()) return false;
  // Only the first URL is used when several were selected.
  Chosen(URLWithoutPassword(D->getURLs().front()));
  return true;
}

void CySchemaChooser::FillMenu(TySchemaChooserMenu* Menu) {
  Menu->Clear();
  for (const TySchemaChooserDocument& D : _Schemas) {
    auto Item = std::make_unique<TySchemaChooserMenuItemW>();
    Item->setCaptionW(SchemaChooserMenuCaption(D.Caption));
    // A negative index means no icon and must not be shifted; index 4 becomes 33.
    Item->SetImageIndex(D.ImageIndex < 0 ? -1 : D.ImageIndex + SchemaChooserFiletypeImageOffset);
    Item->NamespaceEditW = _NamespaceEditW;
    Item->NamespaceVersionEditW = _NamespaceVersionEditW;
    Item->RootLocalNameEditW = _RootLocalNameEditW;
    Item->PathOrURLEditW = _PathOrURLEditW;
    Item->SchemaURL = D.URL;
    Menu->Add(std::move(Item));
  }
}

void CySchemaChooser::Choose(TPushButtonW* Button, TySchemaChooserMenu* Menu) {
  // The button's lower left corner in screen coordinates, which is where the menu opens.
  const TPoint P = Button->TWinControl::ClientToScreen(TPoint{0, Button->Height()});
  FillMenu(Menu);
  Menu->Popup(P.X, P.Y);
}
