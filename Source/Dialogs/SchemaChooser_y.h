// The three ways the schema dialogs let the user pick a DTD or schema:
// "&Browse..." (the local open dialog), "&Servers..." (the server open
// dialog) and "&Choose >" (a menu of the schema documents open in the
// editor). `CySchemaChooser` writes the choice into the calling form's
// edits (the path-or-URL field always; the namespace, version and element
// name fields when the form has them) and keeps nothing beyond one use: a
// dialog makes a new chooser for every action, so the menu always lists
// the documents open at that moment.
//
// The open documents come from the source the program registers
// (`SetSchemaChooserDocuments`); without one the menu is empty. Listed are
// the saved documents that are a Relax NG schema, a Schematron schema or
// an XML Schema, and, when allowed, a DTD or a compact Relax NG schema.
//
// A URL from the server dialog carries no password (the login manager
// supplies it on use), so none reaches a field, a document or a setting.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "XML/Filetype_y.h"

class TyModel;

// One open document as the chooser sees it.
struct TySchemaChooserDocument {
  String Caption;
  Ref<IyURL> URL;
  TyFiletypeID ID = idBinary;
  TyFiletypeIDNamespace NamespaceKind = idnXMLFile;
  // The file type's image index (the menu shows the file-type icon).
  Integer ImageIndex = -1;
  bool Untitled = false;
};

// The open documents, in their order; nil clears the source.
void SetSchemaChooserDocuments(std::function<std::vector<TySchemaChooserDocument>()> Source);
std::vector<TySchemaChooserDocument> SchemaChooserDocuments();

// One menu item: a click fills the edits from its schema.
class TySchemaChooserMenuItemW : public TActionW {
 public:
  TEditW* NamespaceEditW = nullptr;
  TEditW* NamespaceVersionEditW = nullptr;
  TEditW* RootLocalNameEditW = nullptr;
  TEditW* PathOrURLEditW = nullptr;
  Ref<IyURL> SchemaURL;
  void Click();
};

// The popup menu of "&Choose >"; it owns the items it shows.
class TySchemaChooserMenu : public TActionPopupMenuW {
 public:
  explicit TySchemaChooserMenu(TWinControl* Owner) : TActionPopupMenuW(Owner) {}
  void Clear();
  void Add(std::unique_ptr<TySchemaChooserMenuItemW> Item);
  Integer getCount() const { return static_cast<Integer>(_Items.size()); }
  TySchemaChooserMenuItemW* getItem(Integer Index) const { return _Items[static_cast<size_t>(Index)].get(); }

 private:
  std::vector<std::unique_ptr<TySchemaChooserMenuItemW>> _Items;
};

// The file-type icons start at this position of the small image list.
inline constexpr Integer SchemaChooserFiletypeImageOffset = 29;

class CySchemaChooser {
 public:
  CySchemaChooser(bool AllowDTD, bool AllowRelaxNCSchema, TEditW* NamespaceEditW, TEditW* NamespaceVersionEditW,
                  TEditW* RootLocalNameEditW, TEditW* PathOrURLEditW);
  CySchemaChooser(bool AllowDTD, bool AllowRelaxNCSchema, TEditW* PathOrURLEditW)
      : CySchemaChooser(AllowDTD, AllowRelaxNCSchema, nullptr, nullptr, nullptr, PathOrURLEditW) {}

  // The local open dialog; true when the user chose a file.
  bool Browse(String& InitialLocalDirStorage);
  // The server open dialog of the caller's context; true on OK.
  bool FTPOrWebDAV(TyModel* ServersModel, const TGUID& Caller, std::string& InitialFTPOrWebDAVDirStorage);
  // Fills the menu with the listed documents and pops it up below Button.
  void Choose(TPushButtonW* Button, TySchemaChooserMenu* Menu);
  // Fills the menu only.
  void FillMenu(TySchemaChooserMenu* Menu);
  const std::vector<TySchemaChooserDocument>& getSchemas() const { return _Schemas; }

  // The title and filter of the open dialogs (the schema kinds allowed).
  String Title;
  String Filter;

 private:
  // Fills the namespace field (when there is one) and the path field.
  void Chosen(StringView PathOrURL);

  bool _AllowDTD, _AllowRelaxNCSchema;
  TEditW *_NamespaceEditW, *_NamespaceVersionEditW, *_RootLocalNameEditW, *_PathOrURLEditW;
  std::vector<TySchemaChooserDocument> _Schemas;
};

// "&" doubled, so that a caption shows every "&" and none becomes an
// accelerator.
String SchemaChooserMenuCaption(StringView Caption);
