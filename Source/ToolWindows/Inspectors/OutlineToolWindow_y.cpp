/*
 * Shows the active document's outline and offers commands on its tree, its focused node and its
 * selection. Each action pairs a command with an update handler, and both look up the current
 * outline when they run, so nothing is cached when the active document changes. The small lookup
 * methods at the end return nil when their condition fails, which lets one call serve as the
 * enabling test and as the guard of the command. The display switches keep their state in
 * XMLOutlineStack, not in the actions.
 */
#include "ToolWindows/Inspectors/OutlineToolWindow_y.h"

#include "Controls/Clipboard_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Editor/Editor_xT.h"
#include "Text/Streams_y.h"
#include "XMLViews/XMLOutline_y.h"

TyOutlineToolWindow::TyOutlineToolWindow(TWinControl* Owner)
    : TyViewToolWindow(Owner, svwOutline, u"Outline"),
      ToolWindowActionManagerW(std::make_unique<TActionManagerW>(this)) {
  TActionManagerW& M = *ToolWindowActionManagerW;
  // Wraps a parameterless outline method as a command. The inner lambda copies the window pointer
  // and the method pointer, so it stays valid after this constructor's locals are gone.
  auto TreeCommand = [this](void (TyXMLOutline::*Command)()) {
    return [this, Command] {
      if (TyXMLOutline* O = CurrentOutline()) (O->*Command)();
    };
  };
  // This test looks at the document's type and not at the outline, so a tree command can be
  // enabled while no outline exists; TreeCommand's nil check then makes it do nothing.
  auto TreeUpdate = [this](TActionW* A) { A->SetEnabled(ActiveDocumentHasTree()); };
  auto NodeUpdate = [this](TActionW* A) { A->SetEnabled(OutlineWithFocusedNode() != nullptr); };
  CollapseTreeAction = NewToolWindowAction(M, u"CollapseTreeAction", u"Collapse Tree", -1,
                                           TreeCommand(&TyXMLOutline::FullCollapseTree), TreeUpdate);
  CollapseNodeAction = NewToolWindowAction(
      M, u"CollapseNodeAction", u"Collapse Node", -1,
      [this] {
        // The node is looked up again here instead of relying on the last update, since focus may
        // have moved since then.
        if (TyXMLOutline* O = OutlineWithFocusedNode()) O->FullCollapse(O->FocusedNode());
      },
      NodeUpdate);
  CollapseOneMoreLevelAction = NewToolWindowAction(
      M, u"CollapseOneMoreLevelAction", u"Collapse One More Level", -1,
      [this] {
        if (TyXMLOutline* O = OutlineWithFocusedNode()) O->CollapseOneMoreLevel(O->FocusedNode());
      },
      NodeUpdate);
  ExpandTreeAction = NewToolWindowAction(M, u"ExpandTreeAction", u"Expand Tree", -1,
                                         TreeCommand(&TyXMLOutline::FullExpandTree), TreeUpdate);
  ExpandNodeAction = NewToolWindowAction(
      M, u"ExpandNodeAction", u"Expand Node", -1,
      [this] {
        if (TyXMLOutline* O = OutlineWithFocusedNode()) O->FullExpand(O->FocusedNode());
      },
      NodeUpdate);
  ExpandOneMoreLevelAction = NewToolWindowAction(
      M, u"ExpandOneMoreLevelAction", u"Expand One More Level", -1,
      [this] {
        if (TyXMLOutline* O = OutlineWithFocusedNode()) O->ExpandOneMoreLevel(O->FocusedNode());
      },
      NodeUpdate);
  // The lookups and switches dereference the stack without a nil check, so it must exist before
  // any action is updated or run. The actions above merely capture the window.
  XMLOutlineStack = new TyXMLOutlineStack(this);
  AddSwitch(ShowCommentsAction, u"ShowCommentsAction", u"Show Comments", 2, &TyXMLOutlineStack::getShowComment,
            &TyXMLOutlineStack::setShowComment);
  AddSwitch(ShowAttributesAction, u"ShowAttributesAction", u"Show Attributes", 4, &TyXMLOutlineStack::getShowAttributes,
            &TyXMLOutlineStack::setShowAttributes);
  AddSwitch(ShowTextAction, u"ShowTextAction", u"Show Text", 5, &TyXMLOutlineStack::getShowText,
            &TyXMLOutlineStack::setShowText);
  CopyAction = NewToolWindowAction(
      M, u"CopyAction", u"Copy", vimCopy,
      [this] {
        TyXMLOutline* O = FocusedOutlineWithSelection();
        if (!O) return;
        String Text;
        // The stream writes into Text, so the clipboard is touched after the whole selection has
        // been written.
        O->WriteSelectedNodes(New<CyStringOutputStream>(Text));
        ClipboardCopyText(Text);
      },
      [this](TActionW* A) { A->SetEnabled(FocusedOutlineWithSelection() != nullptr); });
  CopyXPathAction = NewToolWindowAction(
      M, u"CopyXPathAction", u"Copy XPath", -1,
      [this] {
        if (TyXMLOutline* O = FocusedOutlineWithSelection()) ClipboardCopyText(O->getXPathOfSelectedXMLDOMNode());
      },
      [this](TActionW* A) {
        const TySyncManagerActiveDocument D = SyncManagerInstance()->getActiveDocument();
        // The reduced mode (a document too large to analyse) has no XPaths.
        A->SetEnabled(D.Editor && !D.Editor->getPanic() && D.Editor->getFiletypeID() == idXML &&
                      FocusedOutlineWithSelection());
      });
  AddSwitch(ShowElementName, u"ShowElementName", u"Show Element Name", 1, &TyXMLOutlineStack::getShowElementName,
            &TyXMLOutlineStack::setShowElementName);

  AttachToolBarImages(*ToolWindowActionManagerW);
  ActionToolBar = NewToolWindowToolBar(this, ToolWindowActionManagerW.get());
  for (TActionW* A : {ShowElementName, ShowAttributesAction, ShowTextAction, ShowCommentsAction})
    AddToolBarButton(*ActionToolBar->ActionClient(), A);

  PopupMenu = std::make_unique<TActionPopupMenuW>(this);
  PopupMenu->ActionManagerW = ToolWindowActionManagerW.get();
  PopupMenu->ColorGroup = colGroupB;
  for (TActionW* A : {ExpandTreeAction, CollapseTreeAction, ExpandNodeAction, CollapseNodeAction,
                      ExpandOneMoreLevelAction, CollapseOneMoreLevelAction})
    PopupMenu->AddItem(A);
  PopupMenu->AddItem(nullptr, u"-");
  PopupMenu->AddItem(CopyAction);
  PopupMenu->AddItem(CopyXPathAction);
  PlaceViewStack(XMLOutlineStack);
  XMLOutlineStack->setPopupMenu(PopupMenu.get());
}

// PopupMenu is destroyed with the members, right after this body, while the stack is owned by the
// window and freed later by the base class. Without this reset the stack would hold a dangling
// pointer in between.
TyOutlineToolWindow::~TyOutlineToolWindow() noexcept {
  // The pages' outlines point at the popup; they go with the stack first.
  XMLOutlineStack->setPopupMenu(nullptr);
}

// Creates an on/off action for one property of the stack, given by its getter and setter, and
// stores it in the member passed as Action. Running it writes the opposite of the current value:
// if Get answers true, Set receives false and the next update clears the check mark.
void TyOutlineToolWindow::AddSwitch(TActionW*& Action, StringView Name, StringView Caption, Integer Image,
                                    bool (TyXMLOutlineStack::*Get)(), void (TyXMLOutlineStack::*Set)(bool)) {
  Action = NewToolWindowAction(
      *ToolWindowActionManagerW, Name, Caption, Image,
      [this, Get, Set] { (XMLOutlineStack->*Set)(!(XMLOutlineStack->*Get)()); },
      [this, Get](TActionW* A) {
        A->SetChecked((XMLOutlineStack->*Get)());
        Ref<IyXMLOutlineWrapper> Page = XMLOutlineStack->getCurrentXMLOutlineWrapper();
        TyXMLOutline* O = Page ? Page->getXMLOutline() : nullptr;
        // With no current page the switch stays enabled, so the setting can be changed beforehand.
        // With a page it needs an outline that holds XML; a page without an outline, or with a
        // JSON one, disables it.
        A->SetEnabled(!Page || (O && O->getIsXML()));
      });
}

TyXMLOutline* TyOutlineToolWindow::CurrentOutline() {
  Ref<IyXMLOutlineWrapper> Page = XMLOutlineStack->getCurrentXMLOutlineWrapper();
  return Page ? Page->getXMLOutline() : nullptr;
}

bool TyOutlineToolWindow::ActiveDocumentHasTree() {
  TxEditor* Editor = SyncManagerInstance()->getActiveDocument().Editor;
  return Editor && (Editor->getFiletypeID() == idJSON || Editor->getFiletypeID() == idXML);
}

// Answers the current outline, not the node, so callers can both test it and call its methods with
// FocusedNode.
TyXMLOutline* TyOutlineToolWindow::OutlineWithFocusedNode() {
  TyXMLOutline* O = CurrentOutline();
  return O && O->FocusedNode() ? O : nullptr;
}

// Requires keyboard focus as well as a selection, so the copy commands are disabled while the
// focus is elsewhere, such as in the editor.
TyXMLOutline* TyOutlineToolWindow::FocusedOutlineWithSelection() {
  TyXMLOutline* O = CurrentOutline();
  return O && O->Focused() && O->getSelectedXMLDOMNode() ? O : nullptr;
}
