// The Outline tool window: the node tree of the active document (one
// outline page per document, XMLViews/ViewPages_y) below a toolbar of
// four switches (element names, attributes, text, comments), with a popup
// of the tree commands (expand and collapse the tree, the focused node or
// one more level below it) and Copy, Copy XPath.
//
// Enabled states: the tree commands need an active document with an
// editor whose file type is JSON or XML; the node commands a current page
// whose outline has a focused node; the switches are enabled without a
// current page or while the current outline shows XML (a JSON outline has
// none of them); Copy needs the current outline focused with a selected
// node, Copy XPath in addition an XML document that can be navigated.
// Copy and Copy XPath do nothing while the outline does not have the
// focus. The switches start as the stack's defaults and are not stored.
#pragma once

#include "ToolWindows/Inspectors/ViewToolWindow_y.h"

class TActionPopupMenuW;
class TyXMLOutline;

class TyOutlineToolWindow final : public TyViewToolWindow {
 public:
  explicit TyOutlineToolWindow(TWinControl* Owner = nullptr);
  ~TyOutlineToolWindow() noexcept override;
  String getClassName() override { return u"TyOutlineToolWindow"; }

  std::unique_ptr<TActionManagerW> ToolWindowActionManagerW;
  TActionToolBarW* ActionToolBar;
  TActionW *CollapseTreeAction, *CollapseNodeAction, *CollapseOneMoreLevelAction, *ExpandTreeAction, *ExpandNodeAction,
      *ExpandOneMoreLevelAction, *ShowCommentsAction, *ShowAttributesAction, *ShowTextAction, *CopyAction,
      *CopyXPathAction, *ShowElementName;
  std::unique_ptr<TActionPopupMenuW> PopupMenu;
  TyXMLOutlineStack* XMLOutlineStack;

 private:
  // The current page's outline, nil without one.
  TyXMLOutline* CurrentOutline();
  // The active document's editor allows the tree commands.
  bool ActiveDocumentHasTree();
  // The current outline has a focused node.
  TyXMLOutline* OutlineWithFocusedNode();
  // The current outline has the focus and a selected DOM node.
  TyXMLOutline* FocusedOutlineWithSelection();
  void AddSwitch(TActionW*& Action, StringView Name, StringView Caption, Integer Image,
                 bool (TyXMLOutlineStack::*Get)(), void (TyXMLOutlineStack::*Set)(bool));
};
