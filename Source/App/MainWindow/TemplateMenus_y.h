// The main window's items made from data known only at run time: the two
// template submenus of the File menu ("New &File", "New from Te&mplates")
// with the drop-down of the "New File" toolbar button, and the processor
// drop-downs of the "Validate" and "Run XSLT Transformation" buttons.
//
// Template lists are built once per run, at the first update of
// "File_NewFile", while they are empty: each template file is an item with
// a TTemplateActionW (caption the template's name, image its file type's
// icon), a template without a name a separator, a template folder a
// submenu of the same nesting.
//
// The processor buttons are updated on every idle cycle. Their drop-down
// keeps one item per processor of the document's kind (the items' actions
// stay while the names do); the button's caption names the processor in
// use. The button is touched (enabled state, caption, size) only when its
// caption, enabled state or item count differs from what it shows, so the
// toolbar does not lay out again on every idle cycle. Choosing an item
// stores that processor for the active document's kind; it neither
// validates nor transforms.
//
// The XSLT processor choice is stored per XSLT version of a stylesheet. For
// a document that is no stylesheet (an XML document a scenario transforms)
// nothing can be stored: its drop-down shows the processor the
// transformation uses as one disabled item.
//
// Positions: item 1 of the File menu holds "File_NewFile", item 2
// "File_NewFromTemplates"; toolbar button 0 "File_NewFile", 12
// "XML_Validate", 13 "XSLT_RunXSLTTransformation". A handler that finds
// another action there fails the internal check ("Assertion failure") and
// builds nothing. Main thread only.
#pragma once

#include "Commands/Command_xI.h"
#include "Controls/Menus/MenuBars_y.h"
#include "XMLProcessor/Templates_y.h"

// The action of a template item: the template it stands for.
class TTemplateActionW : public TActionW {
 public:
  Ref<IyTemplate> _Template;
};

// ---------------------------------------------------------------- templates

// Appends Group's elements to Item's sub-items in index order (see above);
// the actions go to the action list of Item's own action (else Manager).
// An element that is neither a template file nor a group raises
// EAssertionFailed.
void FillTemplateList(TActionClientItem* Item, const Ref<IyTemplateGroup>& Group, TActionManager* Manager,
                      const TActionEvent& Execute, const TActionEvent& Update);

// ---------------------------------------------------------------- processors

// The captions of the processors in use (ProcessorCaption of their names).
String GetJSONProcessorName();
String GetXMLProcessorName(const Ref<IyFiletype>& Filetype);
String GetXProcProcessorName();
String GetXSLTProcessorName(const Ref<IyFiletype>& Filetype);
// Store the user's choice, given by its caption.
void SetXMLProcessorName(const Ref<IyFiletype>& Filetype, StringView Name);
void SetXSLTProcessorName(const Ref<IyFiletype>& Filetype, StringView Name);

// Make Item's drop-down list one item per processor of the manager for
// Filetype (none without a manager): an item whose action already has the
// processor's caption keeps it; another gets a new action (the caption,
// no image, the given handlers) in the action list of Item's own action
// (else Manager), and its old action is freed. An empty list gets one empty
// item.
void FillJSONProcessorItems(const Ref<IyFiletype>& Filetype, TActionManager* Manager, TActionClientItem* Item,
                            const TActionEvent& Execute, const TActionEvent& Update);
void FillXMLProcessorItems(const Ref<IyFiletype>& Filetype, TActionManager* Manager, TActionClientItem* Item,
                           const TActionEvent& Execute, const TActionEvent& Update);
void FillXProcProcessorItems(const Ref<IyFiletype>& Filetype, TActionManager* Manager, TActionClientItem* Item,
                             const TActionEvent& Execute, const TActionEvent& Update);
void FillXSLTProcessorItems(const Ref<IyFiletype>& Filetype, TActionManager* Manager, TActionClientItem* Item,
                            const TActionEvent& Execute, const TActionEvent& Update);
// Removes every sub-item (freeing the actions made for them) and adds one
// empty sub-item.
void ClearProcessorItems(TActionClientItem* Item);

// ---------------------------------------------------------------- the handlers

// The handlers of the template and processor items over the main window's
// menu bar, toolbar and action manager (the owner of the actions made).
class TyTemplateMenus {
 public:
  // Files nil: the command object installed at each call.
  TyTemplateMenus(const Ref<IxFiles>& Files, TActionMainMenuBarW* MenuBar, TActionToolBarW* Toolbar,
                  TActionManager* Manager, TyModel* ServersModel);

  // "File_NewFile": enabled; builds the template lists while empty.
  void File_NewFileUpdate(TBasicAction* Sender);
  // Opens the drop-down of the toolbar button that fired the action;
  // nothing when a menu or a key fired it.
  void File_NewFileExecute(TBasicAction* Sender);
  void File_NewDocumentExtraExecute(TBasicAction* Sender);
  void File_NewDocumentExtraUpdate(TBasicAction* Sender);
  // Nothing for a group's item or the "File_NewFromTemplates" action.
  void File_NewFromTemplatesExecute(TBasicAction* Sender);
  void File_NewFromTemplatesUpdate(TBasicAction* Sender);

  void XML_ValidateUpdate(TBasicAction* Sender);
  void XML_Validate_ChooseXMLProcessorExtraExecute(TBasicAction* Sender);
  void XML_Validate_ChooseXMLProcessorExtraUpdate(TBasicAction* Sender);
  void XSLT_RunXSLTTransformationUpdate(TBasicAction* Sender);
  void XSLT_RunXSLTTransformation_ChooseProcessorExtraExecute(TBasicAction* Sender);
  void XSLT_RunXSLTTransformation_ChooseProcessorExtraUpdate(TBasicAction* Sender);

  // How often a processor button was changed (enabled state, caption, size).
  Integer ButtonChanges() const { return _ButtonChanges; }

 private:
  TActionClientItem* MenuItemAt(Integer Menu, Integer Index, StringView ActionName, Integer AssertLine);
  TActionClientItem* ButtonAt(Integer Index, StringView ActionName, Integer AssertLine);
  void LoadTemplateOf(TBasicAction* Sender);
  Ref<IxFiles> Files();
  // Steps 1 and 3 of a processor button's update around Decide, which
  // fills the drop-down and answers the caption and enabled state.
  void UpdateProcessorButton(TBasicAction* Sender, Integer Index, StringView ActionName, Integer AssertLine,
                             const std::function<bool(TActionClientItem* Button, String& Caption)>& Decide);
  TActionEvent Handler(void (TyTemplateMenus::*Method)(TBasicAction*));
  Ref<IxFiles> _Files;
  TActionMainMenuBarW* _MenuBar;
  TActionToolBarW* _Toolbar;
  TActionManager* _Manager;
  TyModel* _ServersModel;
  Integer _ButtonChanges = 0;
};
