// "Setup XSLT Transformation": the XML input, the stylesheet, the
// stylesheet's parameters and where the output goes, for one document.
// Opened by XML (the document is the input; the stylesheet is chosen and
// the XML box is disabled) or by XSLT (the document is the stylesheet; the
// XML box is chosen and the stylesheet box is disabled). The dialog only
// collects values: the set-up tools (Sync/ToolsDialogs_y) fill it from the
// stored scenario and store what the user confirms.
//
// OK is enabled when the XML box is empty or a file path or file URL, the
// stylesheet box is a file path or file URL, at least one output is chosen,
// and, with "Save output to file", the output box is a file path or file
// URL. The parameters group is enabled only while the stylesheet declares
// or the data names at least one parameter; the parameter list is read
// when the dialog is shown and after an edit, not when another stylesheet
// is typed.
//
// Passwords: a URL typed or chosen with a password gives the password to
// the login manager; XMLURL, XSLTURL and SaveOutputPathOrURL answer the
// URL without it, so no password reaches the stored scenario.
//
// "Choose >" offers the open documents that have a file (XML and JSON for
// the input, XSLT stylesheets for the stylesheet), sorted by caption, each
// caption's "&" doubled so that it shows and is no accelerator.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Controls/Widgets/PathOrURLEdit_y.h"
#include "Drawing/SVGImageList_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/XSLTParametersInspector_y.h"

class TxEditor;
class TyModel;

// One open document offered by "Choose >".
struct IyEditorItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2B7E54A1-9C3D-4F60-8A12-E5D94C07B3F8}");
  // The editor's short caption, " - ", the document's URL for display.
  virtual String getCaption() = 0;
  virtual Integer getImageIndex() = 0;
  virtual Ref<IyURL> getURL() = 0;
};
Y_REGISTER_INTERFACE(IyEditorItem);

class CyEditorItem final : public CyObject, public virtual IyEditorItem {
 public:
  explicit CyEditorItem(TxEditor* Editor) : _Editor(Editor) {}
  String getCaption() override;
  Integer getImageIndex() override;
  Ref<IyURL> getURL() override;
  // By caption; another object by the base comparison.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  TxEditor* _Editor;
};

// The open documents with a file that "Choose >" offers, sorted by caption
// without duplicates: XSLT false, the XML and JSON documents; true, the
// stylesheets.
std::vector<Ref<IyEditorItem>> SetupPossibleRealSources(bool XSLT);
// A caption as a menu shows it literally: every "&" doubled.
String SetupMenuCaption(StringView Caption);

class TSetupXSLTransformationDialog final : public TyDialogWindow {
 public:
  explicit TSetupXSLTransformationDialog(TWinControl* Owner);
  ~TSetupXSLTransformationDialog() noexcept override;

  TModalResult ShowModal();
  TWinControl* getDefaultFocus() override;
  void UpdateGUI();
  void UpdateXSLTParameters();
  // Puts the URL of item Index of the set into the box.
  void ChooseXMLFromTABs(Integer Index);
  void ChooseXSLTFromTABs(Integer Index);
  // Fills the popup menu with the set's items (without showing it).
  void FillChooseMenu(bool XSLT);
  bool OKEnabled();
  // All the enabled states, as an action update does.
  void DialogActionManagerWUpdate();

  TActionManagerW* getActionManagerW() { return _ActionManagerW; }
  void setActionManagerW(TActionManagerW* Value);
  TyModel* getServersModel() { return _ServersModel; }
  void setServersModel(TyModel* Value) { _ServersModel = Value; }
  bool getByXML() { return _ByXML; }
  void setByXML(bool Value) { _ByXML = Value; }
  bool getByXSLT() { return _ByXSLT; }
  void setByXSLT(bool Value) { _ByXSLT = Value; }
  String getXMLURL();
  void setXMLURL(StringView Value);
  String getXSLTURL();
  void setXSLTURL(StringView Value);
  // The filtered data of the grid: only the values that differ from the
  // stylesheet's defaults.
  String getParameters();
  void setParameters(StringView Value) { _Parameters = Value; }
  bool getSaveOutput() { return SaveOutputCB->getChecked(); }
  void setSaveOutput(bool Value) { SaveOutputCB->setChecked(Value); }
  String getSaveOutputPathOrURL();
  void setSaveOutputPathOrURL(StringView Value);
  bool getOpenOutputInBrowser() { return OpenOutputInBrowserCB->getChecked(); }
  void setOpenOutputInBrowser(bool Value) { OpenOutputInBrowserCB->setChecked(Value); }
  bool getOpenOutputInEditor() { return OpenOutputInEditorCB->getChecked(); }
  void setOpenOutputInEditor(bool Value) { OpenOutputInEditorCB->setChecked(Value); }
  bool getOpenOutputInOutputView() { return OpenOutputInOutputViewCB->getChecked(); }
  void setOpenOutputInOutputView(bool Value) { OpenOutputInOutputViewCB->setChecked(Value); }

  void BrowseXMLActionExecute() { Browse(SourceXMLPathOrURL, false); }
  void BrowseXSLTActionExecute() { Browse(SourceXSLTPathOrURL, true); }
  void ServersXMLActionExecute() { Servers(SourceXMLPathOrURL, false); }
  void ServersXSLTActionExecute() { Servers(SourceXSLTPathOrURL, true); }
  void ChooseXMLFileActionExecute() { Choose(ChooseXMLFileButton, false); }
  void ChooseXSLTStylesheetActionExecute() { Choose(ChooseXSLTStylesheetButton, true); }
  void EditXSLTParametersActionExecute();

  TGroupBoxW *SourceXMLGroup, *SourceXSLTGroup, *SourceXSLTParametersGroup, *OutputGroup;
  TPathOrURLEditW *SourceXMLPathOrURL, *SourceXSLTPathOrURL, *SaveOutputPathOrURLEditW;
  TPushButtonW *BrowseXMLButton, *ServersXMLButton, *ChooseXMLFileButton;
  TPushButtonW *BrowseXSLTButton, *ServersXSLTButton, *ChooseXSLTStylesheetButton;
  TyXSLTParametersInspector* XSLTParametersInspector;
  TPushButtonW* EditParametersButton;
  TCheckBoxW *SaveOutputCB, *OpenOutputInBrowserCB, *OpenOutputInEditorCB, *OpenOutputInOutputViewCB;
  TPushButtonW *OKButton, *CancelButton;
  std::unique_ptr<TActionManagerW> DialogActionManagerW;
  TActionW *BrowseXMLAction, *ServersXMLAction, *ChooseXMLFileAction;
  TActionW *BrowseXSLTAction, *ServersXSLTAction, *ChooseXSLTStylesheetAction;
  TActionW *EditXSLTParametersAction, *OKAction, *CancelAction;
  std::unique_ptr<TActionPopupMenuW> ChooseDTDOrSchemaPopupMenu;
  TySVGImageList SmallSVGImageListClone;
  std::vector<Ref<IyEditorItem>> PossibleRealXMLSources, PossibleRealXSLTSources;
  String InitialLocalDirXMLStorage, InitialLocalDirXSLTStorage;
  std::string InitialFTPOrWebDAVDirXMLStorage, InitialFTPOrWebDAVDirXSLTStorage;

 private:
  void Browse(TPathOrURLEditW* Box, bool XSLT);
  void Servers(TPathOrURLEditW* Box, bool XSLT);
  void Choose(TPushButtonW* Button, bool XSLT);
  Ref<IyURL> XSLTURLOrNil();
  TActionManagerW* _ActionManagerW = nullptr;
  TyModel* _ServersModel = nullptr;
  bool _ByXML = false, _ByXSLT = false;
  String _Parameters;
  // The actions of the menu items of the last "Choose >".
  std::vector<std::unique_ptr<TActionW>> _ChooseActions;
};

inline constexpr StringView SetupXSLTransformationDialogCaption = u"Setup XSLT Transformation";
// The offset of a file type's image in the dialog's image list.
inline constexpr Integer SetupChooseImageOffset = 29;
