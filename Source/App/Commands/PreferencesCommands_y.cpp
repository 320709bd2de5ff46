/*
 * Runs the preference dialogs behind a table of command names. The constructor enters one closure
 * for each row of the table, and a closure calls its method on this object. Most methods follow
 * one path: fill the form from the stored values, show it modally, leave on anything but mrOk,
 * then store what the form holds. Where the values are editor defaults, ApplyToEditors runs last,
 * because it reads them back from the settings instead of taking them from the form. The shortcuts
 * dialog differs: it works on an action list that this object makes on demand and has to unbind in
 * its destructor.
 */
#include "App/Commands/PreferencesCommands_y.h"

#include <algorithm>
#include <utility>

#include "App/Commands/DialogCommands_y.h"
#include "App/Commands/DocumentActions_y.h"
#include "App/Commands/NamedCommands_y.h"
#include "Coloring/ColoringManager_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Dialogs/AboutDialog_xT.h"
#include "Dialogs/ColorsOptionsDialog_xT.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FontsOptionsDialog_xT.h"
#include "Dialogs/PreferencesDialogs_xT.h"
#include "Dialogs/ShortcutsDialog_y.h"
#include "Dialogs/XMLFormattingOptionsDialog_xT.h"
#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

// The editor, margin, completion, indentation and formatting paths have the same text as the node
// constants in Preferences_y.h. LoadEditorDefaults reads through those, so a path changed in one
// place alone would split what is written from what is read.
constexpr StringView PrefsEditorNode = u"VX:preferences/VX:editor";
constexpr StringView PrefsMarginNode = u"VX:preferences/VX:editor/VX:margin";
constexpr StringView PrefsGeneralNode = u"VX:preferences/VX:general";
constexpr StringView PrefsUpdateNode = u"VX:preferences/VX:general/VX:update";
constexpr StringView PrefsBarsNode = u"VX:preferences/VX:bars";
constexpr StringView PrefsCompletionNode = u"VX:preferences/VX:xml_completion";
constexpr StringView PrefsIndentationNode = u"VX:preferences/VX:indentation";
constexpr StringView PrefsFormattingNode = u"VX:preferences/VX:xml_formatting";

// The preference names and their boxes, written "true" or "false".
void WriteFlags(StringView XPath, std::initializer_list<std::pair<StringView, TCheckBoxW*>> Flags) {
  // Each pair is a separate WritePreference with its own opening and locking of the settings
  // block. A name missing from the node fails the assertion there, when the pairs before it have
  // already been written.
  for (const auto& [Name, Box] : Flags) WritePreference(XPath, Name, BooleanText(Box->getChecked()));
}

// Rows pair a command name with a member function pointer, so a new command needs a row here
// besides its method. The table is built on the first call and shared afterwards, which makes the
// returned reference good for the rest of the run.
const std::vector<std::pair<StringView, bool (TyPreferencesCommands::*)()>>& CommandTable() {
  static const std::vector<std::pair<StringView, bool (TyPreferencesCommands::*)()>> Table = {
      {u"CustomizeColors", &TyPreferencesCommands::CustomizeColors},
      {u"CustomizeFonts", &TyPreferencesCommands::CustomizeFonts},
      {u"CustomizeIndentation", &TyPreferencesCommands::CustomizeIndentation},
      {u"CustomizeLanguage", &TyPreferencesCommands::CustomizeLanguage},
      {u"OpenAboutDialog", &TyPreferencesCommands::OpenAboutDialog},
      {u"OpenEditorOptionsDialog", &TyPreferencesCommands::OpenEditorOptionsDialog},
      {u"OpenGeneralOptionsDialog", &TyPreferencesCommands::OpenGeneralOptionsDialog},
      {u"OpenShortcutsDialog", &TyPreferencesCommands::OpenShortcutsDialog},
      {u"OpenWorkspaceOptionsDialog", &TyPreferencesCommands::OpenWorkspaceOptionsDialog},
      {u"OpenXMLCompletionOptionsDialog", &TyPreferencesCommands::OpenXMLCompletionOptionsDialog},
      {u"OpenXMLFormattingOptionsDialog", &TyPreferencesCommands::OpenXMLFormattingOptionsDialog},
      {u"OpenXMLValidationOptionsDialog", &TyPreferencesCommands::OpenXMLValidationOptionsDialog},
      {u"OpenXPathEvaluationOptionsDialog", &TyPreferencesCommands::OpenXPathEvaluationOptionsDialog},
      {u"OpenXSLTTransformationOptionsDialog", &TyPreferencesCommands::OpenXSLTTransformationOptionsDialog},
  };
  return Table;
}

}  // namespace

void TyPreferencesCommands::ApplyToEditors() {
  // Read once and used for all editors, so they get the same values. Callers must have written
  // their preferences before this point, or the old values would be applied again.
  const TyEditorDefaults Defaults = ReadEditorDefaults();
  // Serves the windows opened later; the loop below serves those already open. The function may be
  // unset, and then just the open editors change.
  if (_Editors.SetDefaults) _Editors.SetDefaults(Defaults);
  for (TxEditor* Editor : _Editors.getEditors()) {
    ApplyEditorDefaults(*Editor, Defaults);
    ApplyRealTextWrap(*Editor, Defaults);
    Editor->Invalidate();
  }
}

bool TyPreferencesCommands::OpenEditorOptionsDialog() {
  TxEditorOptionsDialog* D = GetEditorOptionsDialog();
  const TyEditorDefaults Current = ReadEditorDefaults();
  // The boxes stand in bit order, the order of MarginPreferenceNames: indent guides are bit 0,
  // line numbers bit 1, the margin itself bit 2. A value of 5 therefore stands for the guides and
  // the margin without line numbers.
  TickFlags({D->ShowIndentGuideCB, D->ShowLineNumbersCB, D->ShowMarginCB}, Current.MarginOptions);
  // The nullptr keeps the place of bit 2, hyperlink_detection, which has no box in this dialog.
  // Without it TextWrapCB would move from bit 3 to bit 2, and the boxes after it would show their
  // neighbours' flags.
  TickFlags({D->BlockUndoRedoCB, D->FoldingCB, nullptr, D->TextWrapCB, D->ShowWhitespaceCB,
             D->XMLElementNavigatorVisibleCB, D->AutomaticValidationCB},
            Current.TextOptions);
  if (D->ShowModal() != mrOk) return false;
  // Values are written by name, not by bit, so the order of the pairs is free here, unlike in the
  // lists given to TickFlags.
  WriteFlags(PrefsMarginNode, {{u"indent_guides", D->ShowIndentGuideCB},
                               {u"line_numbers", D->ShowLineNumbersCB},
                               {u"visible", D->ShowMarginCB}});
  WriteFlags(PrefsEditorNode, {{u"block_undo_redo", D->BlockUndoRedoCB},
                               {u"folding", D->FoldingCB},
                               {u"text_wrap", D->TextWrapCB},
                               {u"whitespace_visible", D->ShowWhitespaceCB},
                               {u"xml_navigator_visible", D->XMLElementNavigatorVisibleCB},
                               {u"automatic_validation", D->AutomaticValidationCB}});
  // Hyperlink detection is always on after the dialog.
  WritePreference(PrefsEditorNode, u"hyperlink_detection", u"true");
  // Comes after the last write, hyperlink detection included, because the defaults are read anew
  // from the settings.
  ApplyToEditors();
  return true;
}

bool TyPreferencesCommands::OpenGeneralOptionsDialog() {
  TxGeneralOptionsDialog* D = GetGeneralOptionsDialog();
  // Just the exact text "true" ticks a box; an empty or differently spelled value leaves it clear,
  // and OK then stores "false" for it.
  D->CheckForUpdatesOnStartupCB->setChecked(ReadPreference(PrefsUpdateNode, u"check") == u"true");
  D->ReopenDocumentsOnStartupCB->setChecked(ReadPreference(PrefsGeneralNode, u"reopen_files") == u"true");
  if (D->ShowModal() != mrOk) return false;
  WriteFlags(PrefsUpdateNode, {{u"check", D->CheckForUpdatesOnStartupCB}});
  // These two values are not among the editor defaults, so ApplyToEditors is not called.
  WriteFlags(PrefsGeneralNode, {{u"reopen_files", D->ReopenDocumentsOnStartupCB}});
  return true;
}

bool TyPreferencesCommands::OpenWorkspaceOptionsDialog() {
  TxWorkspaceOptionsDialog* D = GetWorkspaceOptionsDialog();
  // The three values share one node. They are stored on OK, but this method does not itself alter
  // a toolbar or the status bar.
  D->LargeToolbarIconsCB->setChecked(ReadPreference(PrefsBarsNode, u"toolbar_large_icons") == u"true");
  D->StatusBarVisibleCB->setChecked(ReadPreference(PrefsBarsNode, u"status_bar_visible") == u"true");
  D->ToolbarVisibleCB->setChecked(ReadPreference(PrefsBarsNode, u"toolbar_visible") == u"true");
  if (D->ShowModal() != mrOk) return false;
  WriteFlags(PrefsBarsNode, {{u"toolbar_large_icons", D->LargeToolbarIconsCB},
                             {u"status_bar_visible", D->StatusBarVisibleCB},
                             {u"toolbar_visible", D->ToolbarVisibleCB}});
  return true;
}

bool TyPreferencesCommands::OpenXMLCompletionOptionsDialog() {
  TxXMLCompletionOptionsDialog* D = GetXMLCompletionOptionsDialog();
  // The nine boxes follow CompletionPreferenceNames from bit 0 to bit 8. LearnStructureCB, for
  // example, is the sixth and answers to bit 5, value 32. A new option has to take the same
  // position in both lists.
  TickFlags({D->XMLCompletionCB, D->AddClosingTagCB, D->AutoCloseTagCB, D->AddRequiredAttributesCB,
             D->AddRequiredElementsCB, D->LearnStructureCB, D->XPathCompletionCB,
             D->XSLTCompletionAddDefaultNamespacesCB, D->XSLTCompletionAddOutputNamespaceCB},
            ReadEditorDefaults().XMLCompletionOptions);
  if (D->ShowModal() != mrOk) return false;
  WriteFlags(PrefsCompletionNode, {{u"xml_completion", D->XMLCompletionCB},
                                   {u"add_closing_tag", D->AddClosingTagCB},
                                   {u"auto_close_tag", D->AutoCloseTagCB},
                                   {u"add_mandatory_attributes", D->AddRequiredAttributesCB},
                                   {u"add_mandatory_elements", D->AddRequiredElementsCB},
                                   {u"learn_structure", D->LearnStructureCB},
                                   {u"xpath_completion", D->XPathCompletionCB},
                                   {u"xslt_completion_add_default_namespaces", D->XSLTCompletionAddDefaultNamespacesCB},
                                   {u"xslt_completion_add_output_namespace", D->XSLTCompletionAddOutputNamespaceCB}});
  ApplyToEditors();
  return true;
}

bool TyPreferencesCommands::OpenXMLValidationOptionsDialog() {
  TxXMLValidationOptionsDialog* D = GetXMLValidationOptionsDialog();
  // The choices live in this options object and not behind WritePreference, so the current names
  // are taken from its getters and the confirmed ones go back through its setters.
  const Ref<IyXMLValidationOptions> Options = XMLValidationOptionsInstance();
  FillProcessorList(D->XMLProcessorComboBox, ProcessorNames(XMLProcessorManagerInstance()),
                    Options->getXMLProcessorName());
  FillProcessorList(D->XMLSchemaProcessorComboBox, ProcessorNames(XMLSchemaProcessorManagerInstance()),
                    Options->getXMLSchemaProcessorName());
  // This list is not filled here: the stored name is looked up among the items the form already
  // has, whereas the two lists above are rebuilt from their processor managers.
  D->SchematronComboBox->setItemIndex(D->SchematronComboBox->ItemsIndexOf(Options->getSchematronProcessorName()));
  if (D->ShowModal() != mrOk) return false;
  // What is selected is the text shown in the list, so it passes through ProcessorNameOfCaption
  // before it is stored as a processor name.
  Options->setXMLProcessorName(ProcessorNameOfCaption(SelectedName(D->XMLProcessorComboBox)));
  Options->setXMLSchemaProcessorName(ProcessorNameOfCaption(SelectedName(D->XMLSchemaProcessorComboBox)));
  Options->setSchematronProcessorName(ProcessorNameOfCaption(SelectedName(D->SchematronComboBox)));
  return true;
}

// The whole course of the dialog is in the called function; its answer is handed on unchanged as
// the command's result.
bool TyPreferencesCommands::OpenXPathEvaluationOptionsDialog() { return RunXPathEvaluationOptionsDialog(); }

bool TyPreferencesCommands::OpenXSLTTransformationOptionsDialog() {
  TxXSLTTransformationOptionsDialog* D = GetXSLTTransformationOptionsDialog();
  const Ref<IyXSLTTransformationOptions> Options = XSLTTransformationOptionsInstance();
  // ComboBoxW1, ComboBoxW2 and ComboBoxW3 stand for XSLT 1.0, 2.0 and 3.0 in that order. The
  // setters after OK rely on the same pairing, so a change here must be made there too.
  FillProcessorList(D->ComboBoxW1, ProcessorNames(XSLT10ProcessorManagerInstance()), Options->getXSLT10ProcessorName());
  FillProcessorList(D->ComboBoxW2, ProcessorNames(XSLT20ProcessorManagerInstance()), Options->getXSLT20ProcessorName());
  FillProcessorList(D->ComboBoxW3, ProcessorNames(XSLT30ProcessorManagerInstance()), Options->getXSLT30ProcessorName());
  if (D->ShowModal() != mrOk) return false;
  Options->setXSLT10ProcessorName(ProcessorNameOfCaption(SelectedName(D->ComboBoxW1)));
  Options->setXSLT20ProcessorName(ProcessorNameOfCaption(SelectedName(D->ComboBoxW2)));
  Options->setXSLT30ProcessorName(ProcessorNameOfCaption(SelectedName(D->ComboBoxW3)));
  return true;
}

bool TyPreferencesCommands::CustomizeLanguage() {
  // The program speaks English alone until the interface languages exist.
  TyLanguageOptionsDialog* D = GetLanguageOptionsDialog();
  const String Current = u"English";
  FillNameList(D->LanguagesCB, {Current}, Current);
  if (D->ShowModal() != mrOk) return false;
  // No preference is written. With the single name selected, OK returns true without a message.
  if (SelectedName(D->LanguagesCB) != Current)
    MessageBoxFormatOK(u"You have to restart %s in order to change the language.", {GetApplicationInfo()->getName()},
                       tmbInformation);
  return true;
}

bool TyPreferencesCommands::CustomizeIndentation() {
  TxIndentationOptionsDialog* D = GetIndentationOptionsDialog();
  const TyEditorDefaults Current = ReadEditorDefaults();
  TickFlags({D->AutoDetectCB, D->IndentOnEnterCB, D->SmartIndentOnEnterCB}, Current.IndentationOptions);
  // The two radio buttons show one stored flag from both sides, so both are set. After OK it is
  // enough to read IndentUsingSpacesRB.
  D->IndentUsingSpacesRB->setChecked(Current.IndentUsingSpaces);
  D->IndentUsingTabsRB->setChecked(!Current.IndentUsingSpaces);
  // Keeps the position within 1 to 20 whatever the settings hold: a width of 0 shows as 1 and one
  // of 40 as 20. OK stores the position shown, not the earlier value.
  D->IndentWidthTB->SetPosition(std::clamp(Current.IndentWidth, 1, 20));
  // Set on each opening, since it depends on whether an editor is active at that moment.
  D->UpdateActiveDocumentCB->SetEnabled(ActiveEditor() != nullptr);
  if (D->ShowModal() != mrOk) return false;
  WriteFlags(PrefsIndentationNode, {{u"auto_detect", D->AutoDetectCB},
                                    {u"auto_indent_on_enter", D->IndentOnEnterCB},
                                    {u"auto_smart_indent_on_enter", D->SmartIndentOnEnterCB}});
  WritePreference(PrefsIndentationNode, u"indent_using_spaces", BooleanText(D->IndentUsingSpacesRB->getChecked()));
  WritePreference(PrefsIndentationNode, u"indent_width", FormatText(u"%d", {D->IndentWidthTB->Position()}));
  // Has to precede the reformatting below, so that the active editor already has the confirmed
  // indentation when its text is laid out again.
  ApplyToEditors();
  TxEditor* Active = ActiveEditor();
  // The pointer is tested first, as there may be no active editor. Disabling the box does not by
  // itself untick it, so its state alone would not be enough.
  if (Active && D->UpdateActiveDocumentCB->getChecked() && Active->getCanSmartIndentDocument()) {
    TxEditor& Editor = *Active;
    // Indentation detected earlier is dropped before formatting, so that the formatting goes by
    // the confirmed settings.
    Editor.ForgetAutoDetectedIndentation();
    bool Changed = false;
    String Error;
    // A refusal without an error text passes silently. Either way the command answers true, since
    // the preferences are already stored and applied.
    if (!Editor.FormatDocument(false, Editor.getXMLFormattingOptions(), Changed, Error) && !Error.empty())
      MessageBoxOK(Error, tmbError);
  }
  return true;
}

bool TyPreferencesCommands::OpenXMLFormattingOptionsDialog() {
  TxXMLFormattingOptionsDialog* D = GetXMLFormattingOptionsDialog();
  const TyEditorDefaults Current = ReadEditorDefaults();
  // These two texts are passed as plain members of the dialog, while Fill and Read carry the two
  // option sets.
  D->TextDefault = ReadPreference(PrefsFormattingNode, u"xml_formatting_text_default");
  D->TextPreserve = ReadPreference(PrefsFormattingNode, u"xml_formatting_text_preserve");
  D->Fill(Current.XMLFormattingOptions, Current.XMLLayoutOptions);
  if (D->ShowModal() != mrOk) return false;
  TyXMLFormattingOptions Formatting;
  TyXMLLayoutOptions Layout;
  D->Read(Formatting, Layout);
  // WriteFlags needs check boxes, but Read delivers option sets, so this small writer takes a
  // bool. Formatting and layout flags go to the same node, and their names must remain those of
  // FormattingPreferenceNames and LayoutPreferenceNames for LoadEditorDefaults to find them.
  auto Flag = [&](StringView Name, bool On) { WritePreference(PrefsFormattingNode, Name, BooleanText(On)); };
  Flag(u"clear_whitespace_only_elements", Formatting.Contains(xfoClearWhitespaceOnlyElements));
  Flag(u"format_attributes", Formatting.Contains(xfoFormatAttributes));
  Flag(u"format_empty_elements", Formatting.Contains(xfoFormatEmptyElements));
  Flag(u"format_text", Formatting.Contains(xfoFormatText));
  Flag(u"remove_whitespace_only_lines", Formatting.Contains(xfoRemoveWhitespaceOnlyLines));
  Flag(u"attributes_inline", Layout.Contains(xloAttributesInline));
  Flag(u"empty_element_add_space_before_slash", Layout.Contains(xloEmptyElementAddSpaceBeforeSlash));
  Flag(u"empty_element_expand", Layout.Contains(xloEmptyElementExpand));
  Flag(u"preserve_verbatim", Layout.Contains(xloPreserveVerbatim));
  Flag(u"text_inline", Layout.Contains(xloTextInline));
  WritePreference(PrefsFormattingNode, u"xml_formatting_text_default", D->TextDefault);
  WritePreference(PrefsFormattingNode, u"xml_formatting_text_preserve", D->TextPreserve);
  ApplyToEditors();
  return true;
}

bool TyPreferencesCommands::CustomizeFonts() {
  TxFontsOptionsDialog* D = GetFontsOptionsDialog(nullptr);
  const TyEditorDefaults Current = ReadEditorDefaults();
  D->SetPreviewFont(Current.FontName, Current.FontSize);
  // Cleared before the active editor is asked, so that a sample line from an earlier showing
  // cannot stay behind when no editor is open.
  D->SampleLine.clear();
  D->HasDocument = false;
  if (TxEditor* Active = ActiveEditor()) {
    D->HasDocument = true;
    D->SampleLine = CaretLineText(*Active);
  }
  if (D->ShowModal() != mrOk) return false;
  // Updates the stored font and the main font together. It must come before ApplyToEditors, which
  // takes the font from the defaults it reads.
  StoreFontPreference(D->PreviewFontName(), D->PreviewFontHeight());
  ApplyToEditors();
  return true;
}

bool TyPreferencesCommands::CustomizeColors() {
  // The answer is kept in a variable because the refresh below has to run before returning, after
  // Cancel as well as after OK.
  const bool OK = GetColorsOptionsDialog()->ShowModal() == mrOk;
  // Whatever the answer: the confirmed colours, or the ones restored.
  GetColoringInvalidator()->Invalidate();
  // The editors are repainted after the colouring has been invalidated, so that they do not draw
  // with colours from before the dialog.
  for (TxEditor* Editor : _Editors.getEditors()) Editor->Invalidate();
  return OK;
}

bool TyPreferencesCommands::OpenAboutDialog() { return GetAboutDialog()->ShowModal() == mrOk; }

TyPreferencesCommands::TyPreferencesCommands(TyNamedCommands& Table, TyCommandEditors Editors)
    : _Table(Table), _Editors(std::move(Editors)) {
  // The closures capture this and a copy of the member pointer. They may be run just as long as
  // this object exists at its address, which is also why the class cannot be copied.
  for (const auto& Entry : CommandTable())
    _Table.Add(Entry.first, [this, Command = Entry.second] { return (this->*Command)(); });
}

TyPreferencesCommands::~TyPreferencesCommands() noexcept {
  // Without _Actions no manager of this object was ever given to the dialog, so there is nothing
  // to unbind.
  if (!_Actions) return;
  if (auto* D = static_cast<TyShortcutsDialog*>(FindDialogSlot(typeid(TyShortcutsDialog))))
    if (D->getActionManagerW() == _Actions->getActionManagerW()) D->setActionManagerW(nullptr);
}

TyDocumentActions& TyPreferencesCommands::DocumentActions() {
  // Listed() is read once, on the first call. Entries listed after that do not reach the action
  // list, so the first call must wait until the keys are complete.
  if (!_Actions) {
    std::vector<TyDocumentActions::TyCommand> Commands;
    for (const TyNamedCommands::TyListedCommand& L : _Table.Listed())
      Commands.push_back({L.Caption, L.Hint, L.ShortCut, L.Execute});
    _Actions = std::make_unique<TyDocumentActions>(Commands);
  }
  return *_Actions;
}

bool TyPreferencesCommands::OpenShortcutsDialog() {
  // The manager comes from _Actions and lives no longer than this object, while the dialog may
  // outlast it; the destructor's unbinding depends on that.
  TActionManagerW* Manager = DocumentActions().getActionManagerW();
  TyShortcutsDialog* D = GetShortcutsDialog(Manager);
  // The registry binds on the dialog's making; commands of another run
  // (tests) bring their own list.
  D->setActionManagerW(Manager);
  D->ShowModal();
  return true;
}
