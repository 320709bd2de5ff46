// What every list-showing variant of the XML code completion shares: it
// works on the one completion list, hides it, answers whether it is
// visible and forwards the navigation keys to it; never an XPath
// completion and never a follow-up of its own. Main thread only.
#pragma once

#include "Completion/Popup_y.h"
#include "Completion/XMLCodeCompletion_xT.h"

class TxXMLCodeCompletionListVariant : public TxObject, public virtual IxXMLCodeCompletion {
 public:
  explicit TxXMLCodeCompletionListVariant(TxEditor& Editor) : _Editor(Editor) {}

  void Hide() override {
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
  }
  bool getIsVisible() override {
    TyPopup* P = FindCompletionPopup();
    return P && P->getVisible();
  }
  void SelectHome() override { List().SelectHome(); }
  void SelectEnd() override { List().SelectEnd(); }
  void SelectPrev() override { List().SelectPrev(); }
  void SelectNext() override { List().SelectNext(); }
  void SelectPageUp() override { List().SelectPageUp(); }
  void SelectPageDown() override { List().SelectPageDown(); }
  TxXMLCompletionOptions getOptions() override { return _Options; }
  bool getIsXPathCompletion() override { return false; }
  Ref<IxEditorCMD> getMapKeyExecAfter(Char) override { return nullptr; }

 protected:
  // The shared list (made on first use).
  static TyPopup& List() { return *GetCompletionPopup(); }
  // Show as every list variant does it: stores the options, answers false
  // for a kind other than ccAny and Kind or when Update lists nothing;
  // else shows the list at ListAnchor (the caret when that is unknown) and
  // answers true.
  bool ShowList(TxCC CC, TxCC Kind, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) {
    _Options = Options;
    _ShowAllAlternatives = ShowAllAlternatives;
    Error.clear();
    if (CC != TxCC::ccAny && CC != Kind) return false;
    if (!Update(true, ShowAllAlternatives, Error)) return false;
    const TPoint P = ListAnchor();
    ShowListAtCanvasRect(P.X != -1 && P.Y != -1 ? _Editor.getDCaret2(P) : _Editor.getDCaret());
    return true;
  }
  // The text position (column, line) the list stands at after Update;
  // (-1, -1) for the caret.
  virtual TPoint ListAnchor() { return TPoint{-1, -1}; }
  // Shows the list at a caret rectangle in canvas pixels (getDCaret),
  // turned into the editor's window coordinates: a scrolled document's
  // canvas lies above and left of its window.
  void ShowListAtCanvasRect(const TRect& CanvasRect) {
    const Ref<IxCanvas> C = _Editor.getCanvas();
    List().Show(C ? C->Canvas2Window(CanvasRect) : CanvasRect);
  }
  // Begins Update's list: opens the item update and empties the list.
  static void BeginList() {
    List().BeginUpdate();
    List().getPopupItems()->Clear();
  }
  // Ends an Update that has nothing to list: closes the item update and
  // hides the list; false.
  bool AbandonList() {
    List().EndUpdate();
    Hide();
    return false;
  }
  // Ends the list's item update begun by Update: an empty list hides
  // (false); otherwise it is laid out for the editor, sorted, in two
  // columns, with its first row selected (true).
  bool FinishList() {
    TyPopup& P = List();
    if (P.getPopupItems()->getCount() == 0) {
      P.EndUpdate();
      Hide();
      return false;
    }
    P.Layout(&_Editor, true, 2);
    P.setItemIndex(0);
    P.EndUpdate();
    return true;
  }

  TxEditor& _Editor;
  TxXMLCompletionOptions _Options = 0;
  bool _ShowAllAlternatives = false;
};
