// The plain choose-schema dialog: a DTD or schema typed as a path or URL,
// browsed, taken from a server, picked from the open schema documents
// ("&Choose >") or dropped, and "Use relative path". The associate command
// opens it as "Associate DTD or Schema" and reads `getURL` and the box
// after OK. The field and the box keep what the user last left in them.
//
// Main thread only.
#pragma once

#include "Dialogs/DesignedDialog_y.h"
#include "Dialogs/SchemaChooser_y.h"

class TyModel;

class TyChooseSchemaDialog : public TyDesignedDialog {
 public:
  explicit TyChooseSchemaDialog(TWinControl* Owner);
  ~TyChooseSchemaDialog() override;

  TLabelW* ChooseSchemaLabel = nullptr;
  TEditW* PathOrURLEditW = nullptr;
  TPushButtonW* BrowseButton = nullptr;
  TPushButtonW* ServersButton = nullptr;
  TPushButtonW* ChooseDTDOrSchemaButton = nullptr;
  TCheckBoxW* UseRelativePathCB = nullptr;
  TySchemaChooserMenu* ChooseDTDOrSchemaPopupMenu = nullptr;
  TyModel* ServersModel = nullptr;

  void UpdateControls() override;
  TWinControl* getDefaultFocus() override { return PathOrURLEditW; }
  // The field as a URL (a path becomes its file URL); raises for text that
  // is neither.
  Ref<IyURL> getURL();

  void BrowseActionExecute();
  void ServersActionExecute();
  void ChooseDTDOrSchemaActionExecute();
  void DropURLs(const std::vector<String>& URLs);

 private:
  CySchemaChooser MakeChooser() { return CySchemaChooser(true, true, PathOrURLEditW); }
  String _InitialLocalDirStorage;
  std::string _InitialFTPOrWebDAVDirStorage;
};
