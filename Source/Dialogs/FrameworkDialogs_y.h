// The framework dialogs. A framework names the schema for the documents of
// one kind: the namespace of the root element, a version and the root
// element's local name (at least the namespace or the name set). The rows
// of "Frameworks.xml" are (key, icon, schema URL), sorted by key, one row
// per key; the icon is the schema's file-type image index for the three
// schema kinds a framework names (4 XML Schema, 6 Relax NG, 8 compact Relax
// NG) and -1 for anything else.
//
// "Manage Frameworks" (`TyFrameworksDialog`) lists them with Add, Edit and
// Remove; everything done while it is open is undone unless it closes with
// OK. `TyFrameworkDialog` edits one framework ("Add Framework", "Edit
// Framework"). A schema taken from a server is stored without password.
//
// Main thread only.
//
// OK makes every open editor detect its file type again
// (UpdateFiletypeAfterChangeInSettings), so the frameworks resolver
// (XML/Frameworks_y) gives their documents the new schema.
#pragma once

#include <memory>

#include "Controls/Widgets/ListViewW_y.h"
#include "Dialogs/DesignedDialog_y.h"
#include "Dialogs/SchemaChooser_y.h"
#include "Editor/ModelView_y.h"

// The icon text stored for a schema's file-type image index.
String FrameworkIconOfImageIndex(Integer ImageIndex);
// The icon text of the schema at URL: its file type detected from its root
// through the redirector. Detection errors pass to the caller.
String FrameworkIconOfURL(const Ref<IyURL>& URL);

class TyFrameworkDialog : public TyDesignedDialog {
 public:
  explicit TyFrameworkDialog(TWinControl* Owner);
  ~TyFrameworkDialog() override;

  TEditW* NamespaceEditW = nullptr;
  TEditW* NamespaceVersionEditW = nullptr;
  TEditW* RootLocalNameEditW = nullptr;
  TEditW* SchemaPathOrURLEditW = nullptr;
  TPushButtonW* BrowseButton = nullptr;
  TPushButtonW* ServersButton = nullptr;
  TPushButtonW* ChooseButton = nullptr;
  TySchemaChooserMenu* ChooseDTDOrSchemaPopupMenu = nullptr;
  TyModel* ServersModel = nullptr;

  String getNamespace() { return NamespaceEditW->getText(); }
  void setNamespace(StringView V) { NamespaceEditW->setText(V); }
  String getNamespaceVersion() { return NamespaceVersionEditW->getText(); }
  void setNamespaceVersion(StringView V) { NamespaceVersionEditW->setText(V); }
  String getRootLocalName() { return RootLocalNameEditW->getText(); }
  void setRootLocalName(StringView V) { RootLocalNameEditW->setText(V); }
  // The schema field as a URL; empty when it is neither a path nor a URL.
  String getSchemaURL();
  void setSchemaURL(StringView URL);

  void UpdateControls() override;
  TWinControl* getDefaultFocus() override { return NamespaceEditW; }
  void BrowseActionExecute();
  void ServersActionExecute();
  void ChooseSchemaActionExecute();
  // The first dropped URL: its namespace and the schema field.
  void DropURLs(const std::vector<String>& URLs);

 private:
  CySchemaChooser MakeChooser();
  String _InitialLocalDirStorage;
  std::string _InitialFTPOrWebDAVDirStorage;
};

class TyFrameworksDialog : public TyDesignedDialog {
 public:
  explicit TyFrameworksDialog(TWinControl* Owner);
  ~TyFrameworksDialog() override;

  TListViewW* FrameworksListView = nullptr;
  TPushButtonW* NewButton = nullptr;
  TPushButtonW* CloneButton = nullptr;
  TPushButtonW* DeleteButton = nullptr;
  TyModel* ServersModel = nullptr;

  // The settings model of "Frameworks.xml" (its "VX:frameworks" node);
  // nil gives the dialog its own model of that file.
  void setFrameworksModel(TyModel* Model);
  TyModel* getFrameworksModel() const { return _Model; }

  TModalResult ShowModal();
  void DoHide() override;
  TWinControl* getDefaultFocus() override { return FrameworksListView; }
  void UpdateControls() override;
  // Rebuilds the list; the row of key ID gets the focus (empty: the row
  // index kept).
  void SyncFrameworksListView(StringView ID);

  // Add and Edit show the framework dialog; after its OK they go on with
  // AddFramework and EditFramework (Row: the edited row's index).
  void AddActionExecute();
  void EditActionExecute();
  void AddFramework(StringView Namespace, StringView Version, StringView Root, StringView SchemaURL);
  void EditFramework(Integer Row, StringView Namespace, StringView Version, StringView Root, StringView SchemaURL);
  void RemoveActionExecute();
  // The rows as (key, icon, schema URL).
  Ref<IyStringList> Rows();
  // Inserts (key, icon, URL) at its sorted place, replacing a row of the
  // same key.
  void InsertRow(StringView Key, StringView Icon, StringView URL);

 private:
  TyModel* _Model = nullptr;
  std::unique_ptr<TyModelD> _OwnModel;
  bool _InBlock = false;
  bool _ColumnsMade = false;
};
