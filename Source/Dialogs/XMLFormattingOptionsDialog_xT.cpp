/*
 * Shows formatting options as radio buttons and check boxes, next to two editable lists of element
 * names. The names exist in three forms: text joined with "|", a string set, and list rows.
 * `ShowModal` goes from text to set to rows; adding and removing change the set and rebuild the
 * rows from it, so the set is what counts while the dialog is open. Only OK turns the sets back
 * into text. `Fill` and `Read` are separate from this path: the caller runs them before and after
 * showing.
 */
#include "Dialogs/XMLFormattingOptionsDialog_xT.h"

#include "XML/XMLNames_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

constexpr TGUID AddPreserveElementGUID = MakeGUID("{5356D616-5754-4BAA-9824-EEF89A95F0C2}");
constexpr TGUID AddDefaultElementGUID = MakeGUID("{F23B2FFB-B3A6-4BDB-8C81-67C27EC598C3}");

// The captions are passed in the order of the four "%s" places in the layout: two labels, then OK,
// then Cancel. On cancel both output strings are left as they were.
bool AskElementInDialog(bool Preserve, String& Namespace, String& LocalName) {
  const Ref<IyDialog> Dialog =
      CreateDialog(Preserve ? AddPreserveElementGUID : AddDefaultElementGUID, u"Add Element", AddElementDialogLayout(),
                   {u"Namespace (optional)", u"Element name", u"OK", u"Cancel"});
  if (!Dialog->Execute()) return false;
  // The keys here and in the next line must match the `Name` attributes of the edits in
  // `AddElementDialogLayout`.
  Namespace = Dialog->getValue(u"Namespace");
  LocalName = Dialog->getValue(u"LocalElementName");
  return true;
}

}  // namespace

String AddElementDialogLayout() {
  return u"<Dialog Width=\"413\" Height=\"168\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">"
         u"<LabelW Left=\"8\" Top=\"8\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
         u"<EditW Left=\"8\" Top=\"24\" Width=\"389\" Filter=\"{}|\" Name=\"Namespace\" Text=\"\"/>"
         u"<LabelW Left=\"8\" Top=\"48\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
         u"<EditW Left=\"8\" Top=\"64\" Width=\"389\" Filter=\"{}|:\" Name=\"LocalElementName\" Text=\"\"/>"
         u"<PushButtonW Left=\"212\" Top=\"104\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" "
         u"OnClick=\"OK\"/>"
         u"<PushButtonW Left=\"310\" Top=\"104\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" "
         u"OnClick=\"Cancel\"/></Dialog>";
}

// Splits "a||{u}b" into "a" and "{u}b": the empty part between the two bars is skipped. There is
// no escape for "|", so a name must not contain one. Empty text gives an empty set, not a null
// one.
Ref<IyStringClub> ClarkNameSet(StringView Text) {
  Ref<IyStringClub> Words = New<CyStringClub>(nullptr);
  size_t Start = 0;
  // A `Start` equal to the size is still allowed: it occurs for empty text or after a trailing
  // "|", finds no separator, and adds nothing. The next `Start` is then past the end and stops the
  // loop.
  while (Start <= Text.size()) {
    size_t End = Text.find(u'|', Start);
    if (End == StringView::npos) End = Text.size();
    if (End > Start) Words->setIsMember(Text.substr(Start, End - Start), true);
    Start = End + 1;
  }
  return Words;
}

// The names come out in the order of the set, which need not be the order in the text the set was
// made from.
String ClarkNameText(const Ref<IyStringClub>& Words) {
  String Text;
  for (Integer I = 0; I < Words->getCount(); ++I) {
    if (I > 0) Text += u'|';
    Text += Words->getValues(I);
  }
  return Text;
}

TxXMLFormattingOptionsDialog::TxXMLFormattingOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"XML Formatting Preferences", 800, 500) {
  // Rows are 22 apart and start at 20, so row 3 sits at 86. That is why the Elements group, with
  // four buttons, is taller than the groups with three.
  auto Radio = [&](TWinControl* Group, StringView Name, StringView Caption, Integer Row) {
    return AddRadioButton(Group, Name, Caption, 10, 20 + Row * 22, 420);
  };
  TGroupBoxW* Attributes = AddGroup(u"Attributes", 12, 8, 440, 96);
  PlaceAttributesOnSameLineAsTheElementRB = Radio(Attributes, u"PlaceAttributesOnSameLineAsTheElementRB",
                                                  u"Place attributes on same line as the element tag", 0);
  PlaceAttributesOnIndividualLinesBelowTheElementRB =
      Radio(Attributes, u"PlaceAttributesOnIndividualLinesBelowTheElementRB",
            u"Place attributes on individual lines below the element tag", 1);
  LeaveAttributesRB = Radio(Attributes, u"LeaveAttributesRB", u"Leave as it is", 2);
  TGroupBoxW* Elements = AddGroup(u"Elements", 12, 112, 440, 118);
  CollapseEmptyElementsRB = Radio(Elements, u"CollapseEmptyElementsRB", u"Collapse empty elements (<element/>)", 0);
  ExpandEmptyElementsRB = Radio(Elements, u"ExpandEmptyElementsRB", u"Expand empty elements (<element></element>)", 1);
  LeaveElementsRB = Radio(Elements, u"LeaveElementsRB", u"Leave as it is", 2);
  CollapseEmptyElementsAndPlaceSpaceBeforeSlashRB =
      Radio(Elements, u"CollapseEmptyElementsAndPlaceSpaceBeforeSlashRB",
            u"Collapse empty elements and place space before /> (<element />)", 3);
  TGroupBoxW* Text = AddGroup(u"Text", 12, 238, 440, 96);
  PlaceTextOnASingleLineRB = Radio(Text, u"PlaceTextOnASingleLineRB", u"Place text on a single line", 0);
  PlaceTextOnIndividualLinesBelowEachOtherRB =
      Radio(Text, u"PlaceTextOnIndividualLinesBelowEachOtherRB", u"Place text on individual lines below each other", 1);
  LeaveTextRB = Radio(Text, u"LeaveTextRB", u"Leave as it is", 2);
  TGroupBoxW* Whitespace = AddGroup(u"Whitespace", 12, 342, 440, 74);
  RemoveWhitespaceOnlyLinesCB =
      AddCheckBox(Whitespace, u"RemoveWhitespaceOnlyLinesCB", u"Remove whitespace-only lines", 10, 20, 380);
  ClearWhitespaceOnlyElementsCB =
      AddCheckBox(Whitespace, u"ClearWhitespaceOnlyElementsCB", u"Clear whitespace-only elements", 10, 42, 380);

  auto List = [&](StringView Name, StringView Label, Integer Top) {
    AddLabel(nullptr, Label, 464, Top);
    TListViewW* L = new TListViewW(this);
    L->Name = String(Name);
    L->SetParent(this);
    L->SetBounds(464, Top + 18, 324, 150);
    L->setViewStyle(vsReport);
    L->setShowColumnHeaders(true);
    L->setReadOnly(true);
    L->setRowSelect(true);
    L->setMultiSelect(false);
    L->SetTabStop(true);
    // Selecting a row has to refresh the Remove buttons, which are enabled only with a selection.
    L->OnSelectItem = [this](TWinControl*) { UpdateControls(); };
    return L;
  };
  PreserveListView = List(u"PreserveListView", u"Preserve whitespace in these elements (verbatim):", 8);
  AddPreserveElement = AddButton(u"AddPreserveElement", u"&Add", 464, 180, 89);
  RemovePreserveElement = AddButton(u"RemovePreserveElement", u"&Remove", 560, 180, 89);
  DefaultListView = List(u"DefaultListView", u"Format whitespace in these elements:", 214);
  AddDefaultElement = AddButton(u"AddDefaultElement", u"A&dd", 464, 386, 89);
  RemoveDefaultElement = AddButton(u"RemoveDefaultElement", u"R&emove", 560, 386, 89);
  AddPreserveElement->OnClick = [this](TWinControl*) { AddPreserveAction(); };
  RemovePreserveElement->OnClick = [this](TWinControl*) { RemovePreserveAction(); };
  AddDefaultElement->OnClick = [this](TWinControl*) { AddDefaultAction(); };
  RemoveDefaultElement->OnClick = [this](TWinControl*) { RemoveDefaultAction(); };
  AddDialogButtons();
  // The button's own modal result is switched off so that closing is left to the handler, which
  // first writes both texts and only then sets `mrOk`.
  OKButton->setModalResult(mrNone);
  OKButton->OnClick = [this](TWinControl*) {
    TextDefault = ClarkNameText(WordsDefault);
    TextPreserve = ClarkNameText(WordsPreserve);
    SetModalResult(mrOk);
  };
  AskElement = AskElementInDialog;
  // Empty sets stand in until the first show, so that the list methods never meet a null set.
  WordsPreserve = New<CyStringClub>(nullptr);
  WordsDefault = New<CyStringClub>(nullptr);
}

TModalResult TxXMLFormattingOptionsDialog::ShowModal() {
  WordsDefault = ClarkNameSet(TextDefault);
  WordsPreserve = ClarkNameSet(TextPreserve);
  // The columns are made on the first show only; making them on each show would add two more every
  // time. The namespace column takes two thirds of the inner width: 320 gives 640 / 3 = 213.
  if (!_ColumnsMade) {
    _ColumnsMade = true;
    for (TListViewW* L : {PreserveListView, DefaultListView}) {
      Ref<IyListColumn> Namespace = L->InsertColumnAtEnd();
      Namespace->setCaptionW(u"Namespace");
      Namespace->setWidth(L->ClientRect().Right * 2 / 3);
      L->InsertColumnAtEnd()->setCaptionW(u"Element name");
    }
  }
  SyncPreserveListView();
  SyncDefaultListView();
  return TyDesignedDialog::ShowModal();
}

// The list is rebuilt as a whole, so its rows follow the set's order. The old rows and their
// selection are gone afterwards, hence the closing `UpdateControls`.
void TxXMLFormattingOptionsDialog::SyncListView(TListViewW* List, const Ref<IyStringClub>& Words) {
  List->BeginUpdate();
  List->Clear();
  for (Integer I = 0; I < Words->getCount(); ++I) {
    String Namespace, LocalName;
    SplitClarkName(Words->getValues(I), Namespace, LocalName);
    Ref<IyListItem> Item = List->InsertBefore(nullptr);
    Item->setCaptionW(0, Namespace);
    Item->setCaptionW(1, LocalName);
  }
  List->EndUpdate();
  UpdateControls();
}

void TxXMLFormattingOptionsDialog::AddElement(bool Preserve) {
  String Namespace, LocalName;
  // Nothing changes when no `AskElement` is set, when the user cancels, or when the local name is
  // empty. An empty namespace is allowed.
  if (!AskElement || !AskElement(Preserve, Namespace, LocalName) || LocalName.empty()) return;
  const Ref<IyStringClub>& Words = Preserve ? WordsPreserve : WordsDefault;
  Words->setIsMember(MakeClarkName(Namespace, LocalName), true);
  SyncListView(Preserve ? PreserveListView : DefaultListView, Words);
}

// The member to drop is found by name and not by index: it is put together again from the two
// captions. So `MakeClarkName` must exactly reverse the `SplitClarkName` of `SyncListView`, and
// captions must not be altered for display, or the name would stay in the set.
void TxXMLFormattingOptionsDialog::RemoveElement(TListViewW* List, const Ref<IyStringClub>& Words) {
  const Integer Index = List->getItemIndex();
  if (Index < 0) return;
  const Ref<IyListItem> Item = List->getItem(Index);
  Words->setIsMember(MakeClarkName(Item->getCaptionW(0), Item->getCaptionW(1)), false);
  SyncListView(List, Words);
}

// Uses both lists and both Remove buttons, so all four must exist before it is called.
void TxXMLFormattingOptionsDialog::UpdateControls() {
  RemovePreserveElement->SetEnabled(PreserveListView->getItemIndex() >= 0);
  RemoveDefaultElement->SetEnabled(DefaultListView->getItemIndex() >= 0);
}

void TxXMLFormattingOptionsDialog::Fill(TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout) {
  // In this order: a later check in a panel replaces an earlier one.
  if (Layout.Contains(xloAttributesInline)) PlaceAttributesOnSameLineAsTheElementRB->setChecked(true);
  else PlaceAttributesOnIndividualLinesBelowTheElementRB->setChecked(true);
  // Expanding wins when both flags are set; with neither, empty elements are collapsed without a
  // space.
  const bool Expand = Layout.Contains(xloEmptyElementExpand);
  const bool Space = Layout.Contains(xloEmptyElementAddSpaceBeforeSlash);
  if (!Expand && !Space) CollapseEmptyElementsRB->setChecked(true);
  if (Space && !Expand) CollapseEmptyElementsAndPlaceSpaceBeforeSlashRB->setChecked(true);
  if (Expand) ExpandEmptyElementsRB->setChecked(true);
  if (Layout.Contains(xloTextInline)) PlaceTextOnASingleLineRB->setChecked(true);
  else PlaceTextOnIndividualLinesBelowEachOtherRB->setChecked(true);
  ClearWhitespaceOnlyElementsCB->setChecked(Formatting.Contains(xfoClearWhitespaceOnlyElements));
  RemoveWhitespaceOnlyLinesCB->setChecked(Formatting.Contains(xfoRemoveWhitespaceOnlyLines));
  // The "Leave as it is" buttons come last because a missing formatting flag outweighs the layout.
  // With `xloTextInline` set but `xfoFormatText` missing, the single line button is checked first
  // and `LeaveTextRB` then takes over.
  if (!Formatting.Contains(xfoFormatEmptyElements)) LeaveElementsRB->setChecked(true);
  if (!Formatting.Contains(xfoFormatAttributes)) LeaveAttributesRB->setChecked(true);
  if (!Formatting.Contains(xfoFormatText)) LeaveTextRB->setChecked(true);
}

// Both sets are built anew, so what the caller passes in is discarded. Some choices are expressed
// by a missing flag: individual lines for attributes or text, and plain collapsing. A panel on
// "Leave as it is" also yields no layout flag, so an `xloTextInline` given to `Fill` without
// `xfoFormatText` doesn't come back.
void TxXMLFormattingOptionsDialog::Read(TyXMLFormattingOptions& Formatting, TyXMLLayoutOptions& Layout) {
  Formatting = {};
  if (!LeaveElementsRB->getChecked()) Formatting.Include(xfoFormatEmptyElements);
  if (!LeaveAttributesRB->getChecked()) Formatting.Include(xfoFormatAttributes);
  if (!LeaveTextRB->getChecked()) Formatting.Include(xfoFormatText);
  if (ClearWhitespaceOnlyElementsCB->getChecked()) Formatting.Include(xfoClearWhitespaceOnlyElements);
  if (RemoveWhitespaceOnlyLinesCB->getChecked()) Formatting.Include(xfoRemoveWhitespaceOnlyLines);
  Layout = {xloPreserveVerbatim};
  if (PlaceAttributesOnSameLineAsTheElementRB->getChecked()) Layout.Include(xloAttributesInline);
  if (CollapseEmptyElementsAndPlaceSpaceBeforeSlashRB->getChecked()) Layout.Include(xloEmptyElementAddSpaceBeforeSlash);
  if (ExpandEmptyElementsRB->getChecked()) Layout.Include(xloEmptyElementExpand);
  if (PlaceTextOnASingleLineRB->getChecked()) Layout.Include(xloTextInline);
}
