// "Manage XML Catalogs": the user's OASIS catalog files of "XMLCatalogs.xml"
// (VX:xml_catalogs: the switch VX:enabled and the list VX:xml_catalogs of
// (location, enabled) rows). The views write through to the settings node
// at once; each modal showing is one undo block, so any close but OK
// restores the node exactly as it was shown, order and flags included.
//
// Add > offers Browse... (local files, several at once) and Servers... (the
// server open dialog, whose URLs hold no password); dropped files are
// added too. Each new row is (location, "true") at the end and becomes the
// current row. A location is kept as given: a path, a URL, or a text with
// the folder macros. A double click opens the current catalog in the
// editor (macros expanded); a failure is shown in a warning.
//
// Remove, Move Up and Move Down work on the current row. Main thread only.
//
// OK writes "XMLCatalogs.xml" and ApplyXMLCatalogs fills the process-wide
// catalog from the enabled rows: the one place where the catalogs take effect;
// the main window's UpdateXMLCatalog (which also writes the resolver's
// "XMLCatalog.xml") takes its place.
#pragma once

#include <memory>
#include <string>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/Dialogs/ListViews_y.h"
#include "XMLViews/Dialogs/Views_y.h"

class TyXMLCatalogsDialog final : public TyDialogWindow {
 public:
  // Model: the catalogs node (VX:xml_catalogs of "XMLCatalogs.xml"); nil
  // makes the dialog its own model of that node.
  explicit TyXMLCatalogsDialog(TWinControl* Owner, TyModel* Model = nullptr);
  ~TyXMLCatalogsDialog() noexcept override;

  TModalResult ShowModal();
  TWinControl* getDefaultFocus() override { return UserXMLCatalogsListView->getWinControl(); }
  // Binds the dialog to another catalogs node (nil keeps the current one).
  void setXMLCatalogsModel(TyModel* Model);
  TActionManagerW* getActionManagerW() { return _ActionManagerW; }
  void setActionManagerW(TActionManagerW* Value);
  TyModel* getServersModel() { return _ServersModel; }
  void setServersModel(TyModel* Value) { _ServersModel = Value; }

  // Appends (Location, "true") and makes it the current row.
  void AddLocation(StringView Location);
  // The enabled states of the actions, as an action update does.
  void DialogActionManagerWUpdate();
  void AddActionExecute();
  void AddPathActionExecute();
  void AddURLActionExecute();
  void RemoveActionExecute();
  void MoveUpActionExecute();
  void MoveDownActionExecute();
  void UserXMLCatalogsListViewDoubleClick();
  void UserXMLCatalogsListViewDragDrop(IyDragDropEvent* Event, bool& Accept);

  TyModelM* XMLCatalogsModel;
  TyModelM* ListOfXMLCatalogsModel;
  TyCheckBoxView* UseXMLCatalogsCB;
  TyCheckListView* UserXMLCatalogsListView;
  TPushButtonW *AddXMLCatalogButton, *RemoveXMLCatalogButton, *Button1, *Button2, *OKButton, *CancelButton, *Button5;
  std::unique_ptr<TActionManagerW> DialogActionManagerW;
  TActionW *AddAction, *RemoveAction, *MoveUpAction, *MoveDownAction, *OKAction, *CancelAction, *HelpAction;
  TActionW *AddPathAction, *AddURLAction;
  std::unique_ptr<TActionPopupMenuW> AddXMLCatalogPopupMenu;
  String InitialLocalDirStorage;
  std::string InitialFTPOrWebDAVDirStorage;

 protected:
  void DoHide() override;

 private:
  Ref<IyStringList> Rows();
  void Move(Integer By);
  std::unique_ptr<TyModelD> _OwnModel;
  TyModel* _Model;
  TActionManagerW* _ActionManagerW = nullptr;
  TyModel* _ServersModel = nullptr;
  bool _InBlock = false;
};

inline constexpr StringView XMLCatalogsDialogCaption = u"Manage XML Catalogs";
inline constexpr Integer XMLCatalogsHelpTopic = 145;
