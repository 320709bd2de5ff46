/*
 * Collects the options for a sample document generated from a schema and previews the result.
 * FormShow opens the schema as _Sample and fills the controls from it; getTemplateURL and
 * getParameters later combine _Sample with the current control values. Option changes go through
 * UpdatePreviewEditor, which restarts a timer, and the timer calls UpdatePreview to load the
 * generated text into the read-only editor. _IgnoreUpdatePreviewEditor holds this path back while
 * code, not the user, sets the controls. The schema URL has to be set before ShowModal.
 */
#include "Dialogs/GenerateSampleXMLDialog_y.h"

#include "Editor/Editor_xT.h"
#include "System/Random_y.h"
#include "System/Wait_y.h"
#include "XML/XMLNames_y.h"

namespace {

constexpr Integer PreviewInterval = 500;

// The integer of a number field; Default when the text is none (empty, or
// past 32 bits).
Integer NumberOf(TEditW* Edit, Integer Default) {
  // The text is taken to consist of digits only, which the OnFilter of both number fields provides
  // for.
  const String Text = Edit->getText();
  // Nine digits reach at most 999999999 and cannot overflow, so only longer texts need the 64-bit
  // path.
  if (Text.empty() || Text.size() > 9) {
    if (Text.size() <= 9) return Default;
    // Ten digits may still fit.
    int64_t V = 0;
    for (Char C : Text) {
      V = V * 10 + (C - u'0');
      // Checked after each digit, so V never exceeds 2147483647 before the next multiplication and
      // any number of digits is handled. 2147483647 is accepted, 2147483648 gives Default, and
      // leading zeros do no harm.
      if (V > INT32_MAX) return Default;
    }
    return static_cast<Integer>(V);
  }
  Integer V = 0;
  for (Char C : Text) V = V * 10 + (C - u'0');
  return V;
}

// The editor writable for one load, read-only again on every way out.
struct TyWritableGuard {
  // Assumes an editor that is normally read-only: the destructor sets that state whatever it was
  // before.
  explicit TyWritableGuard(TxEditor& E) : Editor(E) { Editor.setIsReadOnly(false); }
  ~TyWritableGuard() { Editor.setIsReadOnly(true); }
  TxEditor& Editor;
};

}  // namespace

TyGenerateSampleXMLDialog::TyGenerateSampleXMLDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"Generate Sample XML", 640, 620) {
  Name = u"GenerateSampleXMLDialog";
  RootElementCB = AddDropDownList(nullptr, u"RootElementCB", u"&Root element:", 8, 8, 300);
  PrefixLabel = AddLabel(nullptr, u"&Prefix (optional):", 324, 8);
  PrefixEditW = AddEdit(nullptr, u"PrefixEditW", 324, 26, 150);
  PrefixLabel->setFocusControl(PrefixEditW);

  AddGroup(u"Elements", 8, 60, 300, 150);
  AddOptionalElementsCB = AddCheckBox(nullptr, u"AddOptionalElementsCB", u"Add optional &elements", 16, 80, 280);
  AddElementInChoiceCB = AddDropDownList(nullptr, u"AddElementInChoiceCB", u"&Choice:", 16, 104, 280);
  AddLabel(nullptr, u"Preferred &number of repetitions:", 16, 152);
  PreferredNumberOfRepeatingElementsE = AddEdit(nullptr, u"PreferredNumberOfRepeatingElementsE", 16, 170, 80);
  AddGroup(u"Element recursion", 324, 60, 308, 60);
  AddLabel(nullptr, u"&Maximum recursion depth:", 332, 80);
  MaxRecursionDepthE = AddEdit(nullptr, u"MaxRecursionDepthE", 520, 78, 80);
  AddGroup(u"Element val&ues", 324, 128, 308, 82);
  AddElementValuesCB = AddDropDownList(nullptr, u"AddElementValuesCB", u"", 332, 134, 290);
  AddGroup(u"Attributes", 8, 218, 300, 50);
  AddOptionalAttributesCB = AddCheckBox(nullptr, u"AddOptionalAttributesCB", u"Add optional &attributes", 16, 238, 280);
  AddGroup(u"Attribute value&s", 324, 218, 308, 60);
  AddAttributeValuesCB = AddDropDownList(nullptr, u"AddAttributeValuesCB", u"", 332, 224, 290);

  AddLabel(nullptr, u"Preview:", 8, 286);
  PreviewEditor = new TyXMLPreviewer(this);
  PreviewEditor->Construct();
  PreviewEditor->Name = u"PreviewEditor";
  PreviewEditor->SetParent(this);
  PreviewEditor->SetBounds(8, 304, 624, 270);
  AddDialogButtons();
  OKButton->setHintW(u"Finish");

  // Set before the change handlers are attached, since those use UpdatePreviewTimer, which is
  // created only at the end of this constructor.
  PreferredNumberOfRepeatingElementsE->setText(u"1");
  MaxRecursionDepthE->setText(u"1");
  const auto Digits = [](TEditW*, Integer, Char C, bool& Accept) { Accept = C >= u'0' && C <= u'9'; };
  PreferredNumberOfRepeatingElementsE->OnFilter = Digits;
  MaxRecursionDepthE->OnFilter = Digits;
  // The position matters because XML allows characters such as digits and hyphens inside a name
  // but not at its start.
  PrefixEditW->OnFilter = [](TEditW*, Integer Position, Char C, bool& Accept) {
    Accept = CyXMLNames::IsPrefix_Char_(Position, C);
  };

  // Every change of an option gives one preview 500 ms after the last.
  for (TComboBoxW* Box : {RootElementCB, AddElementInChoiceCB, AddElementValuesCB, AddAttributeValuesCB})
    Box->OnSelect = [this](TComboBoxW*) { UpdatePreviewEditor(); };
  for (TEditW* Edit : {PrefixEditW, PreferredNumberOfRepeatingElementsE, MaxRecursionDepthE})
    Edit->OnChange = [this](TEditW*) { UpdatePreviewEditor(); };
  for (TCheckBoxW* Box : {AddOptionalElementsCB, AddOptionalAttributesCB})
    Box->OnClick = [this](TWinControl*) { UpdatePreviewEditor(); };

  UpdatePreviewTimer = New<CyTimer>();
  UpdatePreviewTimer->setEnabled(false);
  UpdatePreviewTimer->setInterval(PreviewInterval);
  UpdatePreviewTimer->setOnTimeOut([this](IyTimer*) { UpdatePreview(); });
}

// The timer is reference-counted and its callback holds a plain pointer to the dialog, so it is
// stopped and detached before the dialog goes away.
TyGenerateSampleXMLDialog::~TyGenerateSampleXMLDialog() {
  UpdatePreviewTimer->setEnabled(false);
  UpdatePreviewTimer->setOnTimeOut(nullptr);
}

void TyGenerateSampleXMLDialog::setSchemaURL(const Ref<IyURL>& URL) {
  // Options survive only when the same schema is set again; a different URL, or a null on either
  // side, resets them. The schema itself is opened later, in FormShow.
  if (!URL || !_SchemaURL || _SchemaURL->CompareToObject(URL) != 0) ClearOptions();
  _SchemaURL = URL;
}

void TyGenerateSampleXMLDialog::ClearOptions() {
  // The previous value is restored at the end instead of false, so a caller that already holds
  // updates back keeps doing so.
  const bool Ignoring = _IgnoreUpdatePreviewEditor;
  _IgnoreUpdatePreviewEditor = true;
  PrefixEditW->setText(u"");
  AddOptionalElementsCB->setChecked(false);
  AddOptionalAttributesCB->setChecked(false);
  PreferredNumberOfRepeatingElementsE->setText(u"1");
  MaxRecursionDepthE->setText(u"1");
  // These boxes are empty until the first FormShow, and then there is no entry to select. The root
  // element box is left out because FormShow refills it each time.
  for (TComboBoxW* Box : {AddElementInChoiceCB, AddElementValuesCB, AddAttributeValuesCB})
    if (Box->getItemsCount() > 0) Box->setItemIndex(0);
  _IgnoreUpdatePreviewEditor = Ignoring;
}

TModalResult TyGenerateSampleXMLDialog::ShowModal() {
  // Starts the preview timer as its last step.
  FormShow();
  const TModalResult Result = TyDesignedDialog::ShowModal();
  // A change made shortly before closing may still have a preview pending, which must not run
  // after the dialog has closed.
  UpdatePreviewTimer->setEnabled(false);
  return Result;
}

void TyGenerateSampleXMLDialog::FormShow() {
  const auto Fill = [](TComboBoxW* Box, std::initializer_list<StringView> Items) {
    // Filled once only, so the user's choices last from one showing to the next.
    if (Box->getItemsCount() > 0) return;
    for (StringView Item : Items) Box->ItemsAdd(Item);
    Box->setItemIndex(0);
  };
  {
    // Clears the flag even when opening the schema throws; otherwise later changes would never
    // give a preview again.
    struct TyIgnore {
      bool& Flag;
      ~TyIgnore() { Flag = false; }
    } Ignore{_IgnoreUpdatePreviewEditor};
    _IgnoreUpdatePreviewEditor = true;
    // getOptions casts the item index straight to the option enums, so the order of these entries
    // must match the order of the enum values.
    Fill(AddElementInChoiceCB,
         {u"Choose first element", u"Choose last element", u"Choose random element", u"Choose all elements (invalid)"});
    Fill(AddElementValuesCB, {u"Choose first element value", u"Choose last element value",
                              u"Choose random element value", u"Choose no element value"});
    Fill(AddAttributeValuesCB, {u"Choose first attribute value", u"Choose last attribute value",
                                u"Choose random attribute value", u"Choose no attribute value"});
    TxEditor* Editor = PreviewEditor->getEditor();
    // Set before any sample is generated, because getParameters takes its indentation from this
    // editor.
    Editor->setIndentUsingSpaces(IndentUsingSpaces);
    Editor->setIndentWidth(IndentWidth);
    RootElementCB->ItemsClear();
    // Removes the text of the previous schema, which would otherwise remain until the timer fires.
    PreviewEditor->Preview(u"");

    _Sample = OpenSchemaSample(_SchemaURL ? _SchemaURL->getToStr() : String(), true);
    PrefixLabel->SetEnabled(_Sample.PrefixEnabled());
    PrefixEditW->SetEnabled(_Sample.PrefixEnabled());
    PrefixLabel->SetVisible(_Sample.PrefixVisible());
    PrefixEditW->SetVisible(_Sample.PrefixVisible());
    if (_Sample.PrefixEnabled()) PrefixEditW->setText(_Sample.ProposedPrefix);
    for (const String& Name : _Sample.RootElements) RootElementCB->ItemsAdd(Name);
    // The preferred element wins if the schema has it, otherwise the first one is taken. With a,
    // b, c and preferred b, index 1 is selected; with no elements the box stays unselected.
    Integer Selected = -1;
    for (size_t I = 0; !_Sample.PreferredRootElement.empty() && I < _Sample.RootElements.size(); ++I)
      if (_Sample.RootElements[I] == _Sample.PreferredRootElement) {
        Selected = static_cast<Integer>(I);
        break;
      }
    if (Selected < 0 && !_Sample.RootElements.empty()) Selected = 0;
    if (Selected >= 0) RootElementCB->setItemIndex(Selected);
  }
  // Called after the flag is cleared, since the call would be ignored inside the block. All the
  // changes above thus give a single preview.
  UpdatePreviewEditor();
}

void TyGenerateSampleXMLDialog::UpdatePreviewEditor() {
  if (_IgnoreUpdatePreviewEditor) return;
  // Switching off and on restarts the interval: changes at 0, 300 and 400 ms give one preview at
  // about 900 ms.
  UpdatePreviewTimer->setEnabled(false);
  UpdatePreviewTimer->setEnabled(true);
}

// Uses the same _RandSeed that getParameters passes to SchemaSampleParameters.
void TyGenerateSampleXMLDialog::RepeatRandomSeed() { setRandSeed(_RandSeed); }

TyXMLFileGeneratorOptions TyGenerateSampleXMLDialog::getOptions(bool IsPreview) {
  TyXMLFileGeneratorOptions O;
  // A box without a selection reports -1, which is treated as its first entry so that the cast
  // gets a valid value.
  const auto Index = [](TComboBoxW* Box) { return std::max<Integer>(0, Box->getItemIndex()); };
  O.AddAttributeValues = static_cast<TyAddValueOption>(Index(AddAttributeValuesCB));
  O.AddOptionalAttributes = AddOptionalAttributesCB->getChecked();
  O.AddElementValues = static_cast<TyAddValueOption>(Index(AddElementValuesCB));
  O.AddOptionalElements = AddOptionalElementsCB->getChecked() ? opYes : opNo;
  // One check box controls both optional elements and optional repetitions.
  O.AddOptionalRepetitions = AddOptionalElementsCB->getChecked() ? orYes : orNo;
  O.AddElementInChoice = static_cast<TyAddElementInChoiceOption>(Index(AddElementInChoiceCB));
  O.AddAny = true;
  // An empty field counts as 0 repetitions here, but as a recursion depth of 1 below.
  O.PreferredNumberOfRepeatingElements = NumberOf(PreferredNumberOfRepeatingElementsE, 0);
  O.MaxRecursionDepth = NumberOf(MaxRecursionDepthE, 1);
  O.IsPreview = IsPreview;
  return O;
}

Ref<IyParameters> TyGenerateSampleXMLDialog::getParameters(bool IsPreview) {
  TySchemaSampleRequest R;
  R.Options = getOptions(IsPreview);
  R.Prefix = PrefixEditW->getText();
  R.RootElement = RootElementCB->getText();
  R.UseStartPoint = false;
  R.Tab = PreviewEditor->getEditor()->getIndentation();
  return SchemaSampleParameters(_Sample, R, &_RandSeed);
}

Ref<IyURL> TyGenerateSampleXMLDialog::getTemplateURL() {
  return SchemaSampleTemplateURL(_Sample, PrefixEditW->getText());
}

TyXMLFormattingOptions TyGenerateSampleXMLDialog::getXMLFormattingOptions() {
  TyXMLFormattingOptions O = WorkbenchXMLFormattingOptions;
  O.Include(xfoClearWhitespaceOnlyElements);
  return O;
}

void TyGenerateSampleXMLDialog::UpdatePreview() {
  // Stopped first, so that the preview does not run again until another option changes.
  UpdatePreviewTimer->setEnabled(false);
  CyWaitGuard Wait;
  TxEditor& Editor = *PreviewEditor->getEditor();
  // Declared before the template and parameters are built, so an exception in either of them or in
  // the load still leaves the editor read-only.
  TyWritableGuard Writable(Editor);
  const Ref<IyURL> Template = getTemplateURL();
  const Ref<IyParameters> Parameters = getParameters(true);
  String Error;
  Editor.LoadTemplate(Template, Parameters, false, true, getXMLFormattingOptions(), getXMLLayoutOptions(),
                      SchemaSampleUntitledURL(), false, Error);
}
