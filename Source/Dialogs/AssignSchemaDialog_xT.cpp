/*
 * Runs both wizard steps in one window: all controls are created up front, and ShowStep switches
 * between the two sets by visibility. Next opens the chosen schema into _Sample, which then
 * decides the root elements on offer and the state of the prefix field. Changes in step 2 restart
 * a timer, and its tick loads the preview from getTemplateURL and getParameters. Finish only
 * closes the dialog with mrOk; the caller reads the same getters afterwards, so preview and result
 * come from the same control values and the same _Sample.
 */
#include "Dialogs/AssignSchemaDialog_xT.h"

#include "Editor/Editor_xT.h"
#include "System/Wait_y.h"
#include "XML/XMLNames_y.h"

namespace {

constexpr Integer AssignPreviewInterval = 500;
// The context of this wizard's server open dialog.
constexpr TGUID AssignSchemaServersGUID = MakeGUID("{9C529D56-5067-4884-B38A-401860766089}");

// Makes the editor writable for the lifetime of the guard, also when loading raises. The
// destructor sets read-only without looking at the earlier state, so this suits only an editor
// that is meant to be read-only.
struct TyAssignWritableGuard {
  explicit TyAssignWritableGuard(TxEditor& E) : Editor(E) { Editor.setIsReadOnly(false); }
  ~TyAssignWritableGuard() { Editor.setIsReadOnly(true); }
  TxEditor& Editor;
};

}  // namespace

TxAssignSchemaDialog::TxAssignSchemaDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"New XML File with DTD or Schema", 600, 470) {
  Name = u"AssignSchemaDialog";
  Label6 = AddLabel(nullptr, u"Choose a DTD or Schema (path or url):", 8, 8);
  PathOrURLEditW = AddEdit(nullptr, u"PathOrURLEditW", 8, 26, 584);
  Label6->setFocusControl(PathOrURLEditW);
  PathOrURLEditW->setOnDragDropEvent(URLDropHandler([this](const TyArrayOfString& URLs) { DropURLs(URLs); }));
  BrowseButton = AddButton(u"BrowseButton", u"&Browse...", 8, 57, 89);
  ServersButton = AddButton(u"ServersButton", u"&Servers...", 103, 57, 89);
  ChooseButton = AddButton(u"ChooseButton", u"&Choose >", 198, 57, 89);
  UseRelativePathCB = AddCheckBox(nullptr, u"UseRelativePathCB", u"Use relative path", 8, 92, 200);
  UseRelativePathCB->setChecked(true);
  BrowseButton->OnClick = [this](TWinControl*) { BrowseActionExecute(); };
  ServersButton->OnClick = [this](TWinControl*) { ServersActionExecute(); };
  ChooseButton->OnClick = [this](TWinControl*) { ChooseDTDOrSchemaActionExecute(); };
  PathOrURLEditW->OnChange = [this](TEditW*) { UpdateControls(); };

  RootElementCB = AddDropDownList(nullptr, u"RootElementCB", u"&Root element:", 8, 8, 300);
  // The label is taken as the control before the last one, so this must directly follow
  // AddDropDownList; a control added in between would shift the index. If the control there is no
  // label the cast gives null, which ShowStep checks for.
  RootElementLabel = dynamic_cast<TLabelW*>(Controls(ControlCount() - 2));
  PrefixLabel = AddLabel(nullptr, u"&Prefix (optional):", 324, 8);
  PrefixEditW = AddEdit(nullptr, u"PrefixEditW", 324, 26, 150);
  PrefixLabel->setFocusControl(PrefixEditW);
  AddOptionalElementsCB = AddCheckBox(nullptr, u"AddOptionalElementsCB", u"Add &optional elements", 8, 58, 280);
  AddFirstElementInAChoiceCB =
      AddCheckBox(nullptr, u"AddFirstElementInAChoiceCB", u"Add f&irst element in a choice", 8, 80, 280);
  Label2 = AddLabel(nullptr, u"Preview:", 8, 106);
  PreviewEditor = new TyXMLPreviewer(this);
  PreviewEditor->Construct();
  PreviewEditor->Name = u"PreviewEditor";
  PreviewEditor->SetParent(this);
  PreviewEditor->SetBounds(8, 124, 584, 300);

  AddDialogButtons();
  // OK is the Next / Finish button; Cancel stays.
  NextOrFinishButton = OKButton;
  // A click must not close the dialog by itself, since the same button also means Next. Only
  // FinishActionExecute sets mrOk.
  NextOrFinishButton->setModalResult(mrNone);
  NextOrFinishButton->OnClick = [this](TWinControl*) {
    if (_Step == 0) NextActionExecute();
    else FinishActionExecute();
  };
  BackButton = AddButton(u"BackButton", u"< B&ack", NextOrFinishButton->Left() - 95, NextOrFinishButton->Top(), 89);
  BackButton->OnClick = [this](TWinControl*) { BackActionExecute(); };

  RootElementCB->OnSelect = [this](TComboBoxW*) {
    UpdateControls();
    UpdatePreviewEditor();
  };
  // The box is a pure list or an editable field, depending on what NextActionExecute finds, so
  // both picking and typing lead to the same two updates.
  RootElementCB->OnChange = [this](TComboBoxW*) {
    UpdateControls();
    UpdatePreviewEditor();
  };
  PrefixEditW->OnChange = [this](TEditW*) { UpdatePreviewEditor(); };
  PrefixEditW->OnFilter = [](TEditW*, Integer Position, Char C, bool& Accept) {
    Accept = CyXMLNames::IsPrefix_Char_(Position, C);
  };
  for (TCheckBoxW* Box : {AddOptionalElementsCB, AddFirstElementInAChoiceCB})
    Box->OnClick = [this](TWinControl*) { UpdatePreviewEditor(); };

  ChooseDTDOrSchemaPopupMenu = new TySchemaChooserMenu(this);

  UpdatePreviewTimer = New<CyTimer>();
  // A new CyTimer is already running at 1000 ms. It is stopped first, so that setInterval merely
  // stores the 500 and nothing ticks before step 2 asks for a preview.
  UpdatePreviewTimer->setEnabled(false);
  UpdatePreviewTimer->setInterval(AssignPreviewInterval);
  UpdatePreviewTimer->setOnTimeOut([this](IyTimer*) { UpdatePreview(); });
  // Comes last because ShowStep and the UpdateControls it calls use the buttons, edits and boxes
  // created above.
  ShowStep(0);
}

TxAssignSchemaDialog::~TxAssignSchemaDialog() {
  // The timer is reference counted and could outlive the dialog if someone else holds it. Its
  // handler captures this dialog, so it is both stopped and emptied.
  UpdatePreviewTimer->setEnabled(false);
  UpdatePreviewTimer->setOnTimeOut(nullptr);
  delete ChooseDTDOrSchemaPopupMenu;
}

void TxAssignSchemaDialog::ShowStep(Integer Step) {
  _Step = Step;
  for (TWinControl* C : std::initializer_list<TWinControl*>{Label6, PathOrURLEditW, BrowseButton, ServersButton,
                                                            ChooseButton, UseRelativePathCB})
    C->SetVisible(Step == 0);
  for (TWinControl* C : std::initializer_list<TWinControl*>{RootElementLabel, RootElementCB, AddOptionalElementsCB,
                                                            AddFirstElementInAChoiceCB, Label2, PreviewEditor})
    if (C) C->SetVisible(Step == 1);
  // The prefix controls depend on the schema as well as the step, so _Sample has to be set before
  // ShowStep(1) is called.
  PrefixLabel->SetVisible(Step == 1 && _Sample.PrefixVisible());
  PrefixEditW->SetVisible(Step == 1 && _Sample.PrefixVisible());
  NextOrFinishButton->setCaptionW(Step == 0 ? u"&Next >" : u"Fi&nish");
  UpdateControls();
}

TModalResult TxAssignSchemaDialog::ShowModal() {
  FormShow();
  const TModalResult Result = TyDesignedDialog::ShowModal();
  // A change made less than 500 ms before closing leaves a tick pending; without this stop the
  // preview would still be built after the dialog has closed.
  UpdatePreviewTimer->setEnabled(false);
  return Result;
}

void TxAssignSchemaDialog::FormShow() {
  PathOrURLEditW->setText(u"");
  AddFirstElementInAChoiceCB->setChecked(false);
  AddOptionalElementsCB->setChecked(false);
  TxEditor* Editor = PreviewEditor->getEditor();
  Editor->setIndentUsingSpaces(IndentUsingSpaces);
  Editor->setIndentWidth(IndentWidth);
  // Forgets the schema of the previous show; Next fills the sample again.
  _Sample = TySchemaSample();
  ShowStep(0);
}

void TxAssignSchemaDialog::UpdateControls() {
  BackButton->SetEnabled(_Step == 1);
  NextOrFinishButton->SetEnabled(_Step == 0 ? !PathOrURLEditW->getText().empty() : !RootElementCB->getText().empty());
  ChooseButton->SetEnabled(!MakeChooser().getSchemas().empty());
}

void TxAssignSchemaDialog::BackActionExecute() {
  if (_Step != 1) return;
  // Stops a pending preview, which would otherwise load while step 1 is on screen.
  UpdatePreviewTimer->setEnabled(false);
  ShowStep(0);
}

// Opens the schema while step 1 is still showing and switches only near the end. If the opening
// raises, the wizard therefore stays in step 1 with the typed path, though the root list, prefix
// and preview are already cleared.
void TxAssignSchemaDialog::NextActionExecute() {
  if (_Step != 0 || PathOrURLEditW->getText().empty()) return;
  RootElementCB->ItemsClear();
  PrefixEditW->setText(u"");
  PreviewEditor->Preview(u"");
  // The wizard proposes item 0, so it does not search for preferred roots.
  _Sample = OpenSchemaSample(SchemaURLOfPathOrURL(PathOrURLEditW->getText()), false);
  PrefixLabel->SetEnabled(_Sample.PrefixEnabled());
  PrefixEditW->SetEnabled(_Sample.PrefixEnabled());
  // Without an enabled prefix the field keeps the empty text set above, which getTemplateURL and
  // getParameters read even while the field is hidden.
  if (_Sample.PrefixEnabled()) PrefixEditW->setText(_Sample.ProposedPrefix);
  if (!_Sample.RootElements.empty()) {
    RootElementCB->setStyle(boxDropDownList);
    for (const String& Name : _Sample.RootElements) RootElementCB->ItemsAdd(Name);
    RootElementCB->setItemIndex(0);
  } else {
    // No candidates: the user types the root element's name.
    RootElementCB->setStyle(boxDropDown);
    RootElementCB->setText(u"ROOT-ELEMENT");
  }
  ShowStep(1);
  RootElementCB->SetFocus();
  // Changes to the controls before ShowStep(1) came while _Step was 0, when UpdatePreviewEditor
  // returns at once, so the first preview is requested here.
  UpdatePreviewEditor();
}

void TxAssignSchemaDialog::FinishActionExecute() {
  if (_Step != 1 || RootElementCB->getText().empty()) return;
  SetModalResult(mrOk);
}

void TxAssignSchemaDialog::BrowseActionExecute() {
  if (MakeChooser().Browse(_InitialLocalDirStorage)) UpdateControls();
}

void TxAssignSchemaDialog::ServersActionExecute() {
  if (MakeChooser().FTPOrWebDAV(ServersModel, AssignSchemaServersGUID, _InitialFTPOrWebDAVDirStorage)) UpdateControls();
}

void TxAssignSchemaDialog::ChooseDTDOrSchemaActionExecute() {
  CySchemaChooser Chooser = MakeChooser();
  // Checked again here because the method is public and can be called without the button, which is
  // disabled in this case.
  if (Chooser.getSchemas().empty()) return;
  Chooser.Choose(ChooseButton, ChooseDTDOrSchemaPopupMenu);
  UpdateControls();
}

void TxAssignSchemaDialog::DropURLs(const std::vector<String>& URLs) {
  if (URLs.empty()) return;
  PathOrURLEditW->setText(URLToPathOrURL(URLs.front()));
  UpdateControls();
}

void TxAssignSchemaDialog::UpdatePreviewEditor() {
  if (_Step != 1) return;
  // Switching off and on restarts the full period, so a burst of changes gives one preview:
  // changes at 0, 200 and 400 ms lead to a single load at about 900 ms.
  UpdatePreviewTimer->setEnabled(false);
  UpdatePreviewTimer->setEnabled(true);
}

TyXMLFileGeneratorOptions TxAssignSchemaDialog::getOptions() {
  TyXMLFileGeneratorOptions O;
  O.AddAttributeValues = avNone;
  O.AddOptionalAttributes = false;
  O.AddElementValues = avNone;
  O.AddOptionalElements = AddOptionalElementsCB->getChecked() ? opYes : opNo;
  // One box drives both settings: ticking it adds optional elements and optional repetitions
  // together.
  O.AddOptionalRepetitions = AddOptionalElementsCB->getChecked() ? orYes : orNo;
  O.AddElementInChoice = AddFirstElementInAChoiceCB->getChecked() ? ecFirst : ecNone;
  O.AddAny = false;
  O.PreferredNumberOfRepeatingElements = 1;
  O.MaxRecursionDepth = 1;
  // These options also serve the document that Finish leads to, so they are not marked as a
  // preview.
  O.IsPreview = false;
  return O;
}

Ref<IyURL> TxAssignSchemaDialog::getTemplateURL() { return SchemaSampleTemplateURL(_Sample, PrefixEditW->getText()); }

Ref<IyParameters> TxAssignSchemaDialog::getParameters() {
  TySchemaSampleRequest R;
  R.Options = getOptions();
  R.Prefix = PrefixEditW->getText();
  R.RootElement = RootElementCB->getText();
  R.UseStartPoint = true;
  R.RelativeURL = UseRelativePathCB->getChecked();
  // The children one indentation step in, as the editor indents.
  R.Indent = PreviewEditor->getEditor()->getIndentation();
  return SchemaSampleParameters(_Sample, R, nullptr);
}

TyXMLFormattingOptions TxAssignSchemaDialog::getXMLFormattingOptions() {
  TyXMLFormattingOptions O = WorkbenchXMLFormattingOptions;
  // Only the local copy is extended; the workbench's own options stay as the command gave them.
  O.Include(xfoFormatEmptyElements);
  return O;
}

TyXMLLayoutOptions TxAssignSchemaDialog::getXMLLayoutOptions() {
  TyXMLLayoutOptions O = WorkbenchXMLLayoutOptions;
  O.Include(xloEmptyElementExpand);
  return O;
}

void TxAssignSchemaDialog::UpdatePreview() {
  // The system timer repeats, so it is stopped on the first tick; otherwise the preview would be
  // loaded again every 500 ms.
  UpdatePreviewTimer->setEnabled(false);
  CyWaitGuard Wait;
  TxEditor& Editor = *PreviewEditor->getEditor();
  TyAssignWritableGuard Writable(Editor);
  const Ref<IyURL> Template = getTemplateURL();
  const Ref<IyParameters> Parameters = getParameters();
  String Error;
  Editor.LoadTemplate(Template, Parameters, true, true, getXMLFormattingOptions(), getXMLLayoutOptions(),
                      SchemaSampleUntitledURL(), true, Error);
}
