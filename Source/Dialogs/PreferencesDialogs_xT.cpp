#include "Dialogs/PreferencesDialogs_xT.h"

#include "Editor/Editor_xT.h"
#include "IO/Folders_y.h"
#include "IO/URL_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Format_y.h"
#include "Text/Codecs_y.h"

namespace {
constexpr Integer RowHeight = 24;
constexpr Integer Margin = 12;
}  // namespace

// --- Editor -----------------------------------------------------------------

TxEditorOptionsDialog::TxEditorOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"Editor Preferences", 380, Margin + 9 * RowHeight + 55) {
  Integer T = Margin;
  auto Box = [&](StringView Name, StringView Caption) { return AddCheckBoxRow(Name, Caption, Margin, T, 340); };
  ShowLineNumbersCB = Box(u"ShowLineNumbersCB", u"Show line &numbers");
  ShowWhitespaceCB = Box(u"ShowWhitespaceCB", u"Show wh&itespace (spaces, tabs, newlines)");
  TextWrapCB = Box(u"TextWrapCB", u"Text &wrap");
  ShowMarginCB = Box(u"ShowMarginCB", u"Show &margin");
  ShowIndentGuideCB = Box(u"ShowIndentGuideCB", u"Show &indent guides");
  BlockUndoRedoCB = Box(u"BlockUndoRedoCB", u"Block &undo/redo");
  FoldingCB = Box(u"FoldingCB", u"&Folding");
  XMLElementNavigatorVisibleCB = Box(u"XMLElementNavigatorVisibleCB", u"&XML Navigator");
  AutomaticValidationCB = Box(u"AutomaticValidationCB", u"Automatic Validation");
  AddDialogButtons();
}

void TxEditorOptionsDialog::UpdateControls() {
  const bool Margin = ShowMarginCB->getChecked();
  FoldingCB->SetEnabled(Margin);
  ShowLineNumbersCB->SetEnabled(Margin);
}

// --- General ----------------------------------------------------------------

TxGeneralOptionsDialog::TxGeneralOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"General Preferences", 320, Margin + 20 + 2 * RowHeight + 55) {
  StartupLabel = AddLabel(nullptr, u"When %s starts:", Margin, Margin);
  CheckForUpdatesOnStartupCB =
      AddCheckBox(nullptr, u"CheckForUpdatesOnStartupCB", u"&Check for updates", Margin + 12, Margin + 22, 280);
  ReopenDocumentsOnStartupCB =
      AddCheckBox(nullptr, u"ReopenDocumentsOnStartupCB", u"&Reopen files", Margin + 12, Margin + 22 + RowHeight, 280);
  AddDialogButtons();
}

TModalResult TxGeneralOptionsDialog::ShowModal() {
  StartupLabel->setCaptionW(FormatText(u"When %s starts:", {GetApplicationInfo()->getName()}));
  return TyDesignedDialog::ShowModal();
}

// --- Workspace --------------------------------------------------------------

TxWorkspaceOptionsDialog::TxWorkspaceOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"Workspace Preferences", 320, Margin + 3 * RowHeight + 55) {
  LargeToolbarIconsCB = AddCheckBox(nullptr, u"LargeToolbarIconsCB", u"&Large toolbar icons", Margin, Margin, 280);
  StatusBarVisibleCB = AddCheckBox(nullptr, u"StatusBarVisibleCB", u"&Status bar", Margin, Margin + RowHeight, 280);
  ToolbarVisibleCB = AddCheckBox(nullptr, u"ToolbarVisibleCB", u"&Toolbar", Margin, Margin + 2 * RowHeight, 280);
  AddDialogButtons();
}

// --- XML completion ---------------------------------------------------------

TxXMLCompletionOptionsDialog::TxXMLCompletionOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"XML Completion Preferences", 460, Margin + 9 * RowHeight + 55) {
  Integer T = Margin;
  auto Box = [&](StringView Name, StringView Caption) { return AddCheckBoxRow(Name, Caption, Margin, T, 430); };
  XMLCompletionCB = Box(u"XMLCompletionCB", u"&XML Completion");
  AddClosingTagCB = Box(u"AddClosingTagCB", u"Add &closing tag");
  AddRequiredAttributesCB = Box(u"AddRequiredAttributesCB", u"Add required &attributes");
  AddRequiredElementsCB = Box(u"AddRequiredElementsCB", u"Add required &elements");
  LearnStructureCB = Box(u"LearnStructureCB", u"&Learn XML structure from document when document has no schema");
  AutoCloseTagCB = Box(u"AutoCloseTagCB", u"A&uto-close tag when typing '</'");
  XSLTCompletionAddOutputNamespaceCB =
      Box(u"XSLTCompletionAddOutputNamespaceCB", u"X&SLT Completion for (X)HTML (<xsl:output method=\"...\"/>)");
  XSLTCompletionAddDefaultNamespacesCB =
      Box(u"XSLTCompletionAddDefaultNamespacesCB", u"XSL&T Completion for namespaces other than XSLT");
  XPathCompletionCB = Box(u"XPathCompletionCB", u"XPath Completion");
  AddDialogButtons();
}

void TxXMLCompletionOptionsDialog::UpdateControls() {
  const bool On = XMLCompletionCB->getChecked();
  for (TCheckBoxW* B : {AddClosingTagCB, AddRequiredAttributesCB, AddRequiredElementsCB, AutoCloseTagCB,
                        XPathCompletionCB, XSLTCompletionAddOutputNamespaceCB, XSLTCompletionAddDefaultNamespacesCB})
    B->SetEnabled(On);
}

// --- Processors -------------------------------------------------------------

TxXMLValidationOptionsDialog::TxXMLValidationOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"XML Validation Preferences", 320, Margin + 3 * 48 + 55) {
  XMLProcessorComboBox = AddDropDownList(nullptr, u"XMLProcessorComboBox", u"XML Processor:", Margin, Margin, 290);
  XMLSchemaProcessorComboBox =
      AddDropDownList(nullptr, u"XMLSchemaProcessorComboBox", u"XML Schema Processor:", Margin, Margin + 48, 290);
  SchematronComboBox =
      AddDropDownList(nullptr, u"SchematronComboBox", u"Schematron Processor:", Margin, Margin + 96, 290);
  SchematronComboBox->ItemsAssign({u"ISO Schematron", u"SchXSLT"});
  AddDialogButtons();
}

TxXPathEvaluationOptionsDialog::TxXPathEvaluationOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"XPath Evaluation Preferences", 320, Margin + 5 * 48 + 55) {
  XPathVersionCB = AddDropDownList(nullptr, u"XPathVersionCB", u"XPath:", Margin, Margin, 290);
  XPathVersionCB->ItemsAssign({u"XPath 1.0", u"XPath 2.0", u"XPath 3.1"});
  XPath10ProcessorCB =
      AddDropDownList(nullptr, u"XPath10ProcessorCB", u"XPath 1.0 Processor:", Margin, Margin + 48, 290);
  XPath20ProcessorCB =
      AddDropDownList(nullptr, u"XPath20ProcessorCB", u"XPath 2.0 Processor:", Margin, Margin + 96, 290);
  XPath31ProcessorCB =
      AddDropDownList(nullptr, u"XPath31ProcessorCB", u"XPath 3.1 Processor:", Margin, Margin + 144, 290);
  TLabelW* Label = AddLabel(nullptr, u"Prefix for default namespace:", Margin, Margin + 192);
  PrefixForDefaultNamespace = AddEdit(nullptr, u"PrefixForDefaultNamespace", Margin, Margin + 210, 290);
  Label->setFocusControl(PrefixForDefaultNamespace);
  AddDialogButtons();
}

void TxXPathEvaluationOptionsDialog::UpdateControls() {
  OKButton->SetEnabled(!PrefixForDefaultNamespace->getText().empty());
}

TxXSLTTransformationOptionsDialog::TxXSLTTransformationOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"XSLT Transformation Preferences", 320, Margin + 3 * 48 + 55) {
  ComboBoxW1 = AddDropDownList(nullptr, u"ComboBoxW1", u"XSLT 1.0 Processor:", Margin, Margin, 290);
  ComboBoxW2 = AddDropDownList(nullptr, u"ComboBoxW2", u"XSLT 2.0 Processor:", Margin, Margin + 48, 290);
  ComboBoxW3 = AddDropDownList(nullptr, u"ComboBoxW3", u"XSLT 3.0 Processor:", Margin, Margin + 96, 290);
  AddDialogButtons();
}

TyLanguageOptionsDialog::TyLanguageOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"Language Preferences", 320, Margin + 48 + 55) {
  LanguagesCB = AddDropDownList(nullptr, u"LanguagesCB", u"Language:", Margin, Margin, 290);
  AddDialogButtons();
}

void FillNameList(TComboBoxW* Box, const std::vector<String>& Names, StringView Current) {
  Box->ItemsAssign(Names);
  Box->setItemIndex(Box->ItemsIndexOf(Current));
}

String SelectedName(TComboBoxW* Box) {
  const Integer I = Box->getItemIndex();
  return I >= 0 ? Box->getItems(I) : String();
}

// --- Indentation ------------------------------------------------------------

TxIndentationOptionsDialog::TxIndentationOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"Indentation Preferences", 560, 420) {
  IndentUsingSpacesRB = AddRadioButton(nullptr, u"IndentUsingSpacesRB", u"Use NN &spaces", Margin, Margin, 150);
  IndentUsingTabsRB = AddRadioButton(nullptr, u"IndentUsingTabsRB", u"Use N &tab", Margin, Margin + RowHeight, 150);
  IndentWidthTB = new TTrackBar(this);
  IndentWidthTB->Name = u"IndentWidthTB";
  IndentWidthTB->SetParent(this);
  IndentWidthTB->SetBounds(180, Margin, 360, 40);
  IndentWidthTB->SetRange(1, 20);
  IndentWidthTB->SetTabStop(true);
  Integer T = Margin + 2 * RowHeight + 12;
  AutoDetectCB = AddCheckBox(nullptr, u"AutoDetectCB", u"&Detect indent when a document is opened", Margin, T, 520);
  IndentOnEnterCB = AddCheckBox(nullptr, u"IndentOnEnterCB", u"&Indent on Enter", Margin, T += RowHeight, 520);
  SmartIndentOnEnterCB =
      AddCheckBox(nullptr, u"SmartIndentOnEnterCB", u"S&mart indent on Enter", Margin, T += RowHeight, 520);
  UpdateActiveDocumentCB = AddCheckBox(nullptr, u"UpdateActiveDocumentCB", u"&Update indent in active document", Margin,
                                       T += RowHeight, 520);
  AddLabel(nullptr, u"Preview:", Margin, T += RowHeight + 6);
  XMLEditor = new TxEditor(this);
  XMLEditor->Name = u"XMLEditor";
  XMLEditor->SetParent(this);
  XMLEditor->SetBounds(Margin, T + 18, 560 - 2 * Margin, 420 - (T + 18) - 50);
  XMLEditor->setHighlightingOptions(hoHighlightText);
  AddDialogButtons(u"&Help");
  IndentWidthTB->OnChange = [this](TWinControl*) { Refresh(); };
  IndentUsingSpacesRB->OnClick = [this](TWinControl*) { Refresh(); };
  IndentUsingTabsRB->OnClick = [this](TWinControl*) { Refresh(); };
}

TModalResult TxIndentationOptionsDialog::ShowModal() {
  String Error;
  XMLEditor->setIsReadOnly(false);
  XMLEditor->LoadURL(New<CyURL>(AppPreviewURL(false) + u"INDENTATION.xml"), Error, nullptr);
  XMLEditor->setTextOptions(TextOptionBit(TxTextOption::toWhitespaceVisible));
  XMLEditor->setIsReadOnly(true);
  UpdateActiveDocumentCB->setChecked(false);
  Refresh();
  return TyDesignedDialog::ShowModal();
}

void TxIndentationOptionsDialog::Refresh() {
  const Integer Width = IndentWidthTB->Position();
  XMLEditor->setIndentUsingSpaces(IndentUsingSpacesRB->getChecked());
  XMLEditor->setIndentWidth(Width);
  XMLEditor->setTabWidth(Width);
  XMLEditor->ForgetAutoDetectedIndentation();
  XMLEditor->setIsReadOnly(false);
  bool Changed = false;
  String Error;
  XMLEditor->FormatDocument(false, XMLEditor->getXMLFormattingOptions(), Changed, Error);
  XMLEditor->setIsReadOnly(true);
  IndentUsingSpacesRB->setCaptionW(FormatText(u"Use %d &spaces", {Width}));
  IndentUsingTabsRB->setCaptionW(u"Use 1 &tab");
}
