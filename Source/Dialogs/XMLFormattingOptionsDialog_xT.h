// The XML formatting preferences: how the formatter lays out attributes,
// empty elements and text, two whitespace switches, and two lists of
// element names in Clark notation ("{namespace}local", or the bare local
// name): elements whose whitespace is kept verbatim and elements whose
// whitespace is formatted even so.
//
// The command fills the panels from the option sets (`Fill`) and the two
// texts (`TextDefault`, `TextPreserve`: names joined with "|"), and after
// OK reads the option sets back (`Read`: `xloPreserveVerbatim` always) and
// the texts, which OK rewrites from the lists. The lists are rebuilt from
// the texts at every show, so the edits of a cancelled dialog are lost.
// Add asks for a namespace (optional) and an element name in a small
// dialog whose edits drop "{", "}", "|" (and ":" from the name); an empty
// name adds nothing and a name already listed is not listed twice. Remove
// takes the selected row away.
//
// Main thread only.
#pragma once

#include <functional>

#include "Controls/Widgets/ListViewW_y.h"
#include "Controls/Widgets/StringClub_y.h"
#include "Dialogs/DesignedDialog_y.h"
#include "TextBuffer/XMLFormatter_y.h"

class TxXMLFormattingOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxXMLFormattingOptionsDialog(TWinControl* Owner);

  // Rebuilds the sets and the lists from the texts, then shows.
  TModalResult ShowModal();
  void Fill(TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout);
  void Read(TyXMLFormattingOptions& Formatting, TyXMLLayoutOptions& Layout);

  void SyncPreserveListView() { SyncListView(PreserveListView, WordsPreserve); }
  void SyncDefaultListView() { SyncListView(DefaultListView, WordsDefault); }
  // Adds the element the user names to the set of the list; removes the
  // list's selected element.
  void AddPreserveAction() { AddElement(true); }
  void AddDefaultAction() { AddElement(false); }
  void RemovePreserveAction() { RemoveElement(PreserveListView, WordsPreserve); }
  void RemoveDefaultAction() { RemoveElement(DefaultListView, WordsDefault); }
  void UpdateControls() override;

  // Asks for the namespace and the local name of a new element (the
  // "Add Element" dialog); false when cancelled. Tests replace it.
  std::function<bool(bool Preserve, String& Namespace, String& LocalName)> AskElement;

  String TextDefault, TextPreserve;
  Ref<IyStringClub> WordsPreserve, WordsDefault;

  TRadioButtonW *PlaceAttributesOnSameLineAsTheElementRB, *PlaceAttributesOnIndividualLinesBelowTheElementRB,
      *LeaveAttributesRB;
  TRadioButtonW *CollapseEmptyElementsRB, *ExpandEmptyElementsRB, *LeaveElementsRB,
      *CollapseEmptyElementsAndPlaceSpaceBeforeSlashRB;
  TRadioButtonW *PlaceTextOnASingleLineRB, *PlaceTextOnIndividualLinesBelowEachOtherRB, *LeaveTextRB;
  TCheckBoxW *RemoveWhitespaceOnlyLinesCB, *ClearWhitespaceOnlyElementsCB;
  TListViewW *PreserveListView, *DefaultListView;
  TPushButtonW *AddPreserveElement, *RemovePreserveElement, *AddDefaultElement, *RemoveDefaultElement;

 private:
  void SyncListView(TListViewW* List, const Ref<IyStringClub>& Words);
  void AddElement(bool Preserve);
  void RemoveElement(TListViewW* List, const Ref<IyStringClub>& Words);
  bool _ColumnsMade = false;
};

// The set of the names in Text joined with "|" (empty parts left out), and
// the text of a set.
Ref<IyStringClub> ClarkNameSet(StringView Text);
String ClarkNameText(const Ref<IyStringClub>& Words);
// The layout text of the "Add Element" dialog.
String AddElementDialogLayout();
