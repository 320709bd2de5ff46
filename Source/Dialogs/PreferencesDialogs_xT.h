// The preferences dialogs: editor, general, workspace, XML completion, XML
// validation, XPath evaluation, XSLT transformation, interface language and
// indentation. Each is a designed dialog whose controls are public fields;
// the commands fill them from the settings, show the dialog and write them
// back only after OK. The dialogs keep only the enabled states:
// - editor: line numbers and folding only while the margin is shown;
// - XML completion: every box but "learn structure" only while completion
//   is on;
// - XPath evaluation: OK only while the default-namespace prefix is not
//   empty.
// The general dialog names the application in its start-up label at every
// show. The indentation dialog previews a sample document ("INDENTATION.xml"
// of the program's preview folder) re-indented at every change of the width
// or of the spaces-or-tab choice, whose caption shows the width.
//
// Main thread only.
#pragma once

#include "Dialogs/DesignedDialog_y.h"
#include "Platform/Gui/TrackBar_y.h"

class TxEditor;

class TxEditorOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxEditorOptionsDialog(TWinControl* Owner);
  void UpdateControls() override;
  TCheckBoxW *ShowLineNumbersCB, *ShowWhitespaceCB, *TextWrapCB, *ShowMarginCB, *ShowIndentGuideCB, *BlockUndoRedoCB,
      *FoldingCB, *XMLElementNavigatorVisibleCB, *AutomaticValidationCB;
};

class TxGeneralOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxGeneralOptionsDialog(TWinControl* Owner);
  // Names the application in the start-up label, then shows.
  TModalResult ShowModal();
  TLabelW* StartupLabel;
  TCheckBoxW *CheckForUpdatesOnStartupCB, *ReopenDocumentsOnStartupCB;
};

class TxWorkspaceOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxWorkspaceOptionsDialog(TWinControl* Owner);
  TCheckBoxW *LargeToolbarIconsCB, *StatusBarVisibleCB, *ToolbarVisibleCB;
};

class TxXMLCompletionOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxXMLCompletionOptionsDialog(TWinControl* Owner);
  void UpdateControls() override;
  TCheckBoxW *XMLCompletionCB, *AddClosingTagCB, *AddRequiredAttributesCB, *AddRequiredElementsCB, *LearnStructureCB,
      *AutoCloseTagCB, *XSLTCompletionAddOutputNamespaceCB, *XSLTCompletionAddDefaultNamespacesCB, *XPathCompletionCB;
};

class TxXMLValidationOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxXMLValidationOptionsDialog(TWinControl* Owner);
  TComboBoxW *XMLProcessorComboBox, *XMLSchemaProcessorComboBox, *SchematronComboBox;
};

class TxXPathEvaluationOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxXPathEvaluationOptionsDialog(TWinControl* Owner);
  void UpdateControls() override;
  TComboBoxW *XPathVersionCB, *XPath10ProcessorCB, *XPath20ProcessorCB, *XPath31ProcessorCB;
  TEditW* PrefixForDefaultNamespace;
};

class TxXSLTTransformationOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxXSLTTransformationOptionsDialog(TWinControl* Owner);
  TComboBoxW *ComboBoxW1, *ComboBoxW2, *ComboBoxW3;
};

class TyLanguageOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TyLanguageOptionsDialog(TWinControl* Owner);
  TComboBoxW* LanguagesCB;
};

class TxIndentationOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxIndentationOptionsDialog(TWinControl* Owner);
  // Loads the preview, unticks the update request, refreshes, shows.
  TModalResult ShowModal();
  // The preview and the radio captions from the current choice.
  void Refresh();
  TRadioButtonW *IndentUsingSpacesRB, *IndentUsingTabsRB;
  TTrackBar* IndentWidthTB;
  TCheckBoxW *AutoDetectCB, *IndentOnEnterCB, *SmartIndentOnEnterCB, *UpdateActiveDocumentCB;
  TxEditor* XMLEditor;
};

// Fills a drop-down list with Names and selects Current (no selection when
// it is not among them).
void FillNameList(TComboBoxW* Box, const std::vector<String>& Names, StringView Current);
// The selected item's text of a drop-down list; empty without a selection.
String SelectedName(TComboBoxW* Box);
