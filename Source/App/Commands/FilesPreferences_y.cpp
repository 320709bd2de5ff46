// The preferences dialogs and customisations: each command fetches its
// dialog from the dialog registry, fills it from the current options and
// settings, shows it modally and only on OK writes the choices back; the
// editor options go through the setters, which push them to every open
// document, and are written to "Preferences.xml" at once (saved with the
// other settings).
#include <algorithm>

#include "App/Commands/DialogCommands_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/Preferences_y.h"
#include "App/Commands/ProgramWindow_y.h"
#include "Coloring/ColoringManager_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Dialogs/ColorsOptionsDialog_xT.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FontsOptionsDialog_xT.h"
#include "Dialogs/FrameworkDialogs_y.h"
#include "Dialogs/PreferencesDialogs_xT.h"
#include "Dialogs/ServersDialog_y.h"
#include "Dialogs/ShortcutsDialog_y.h"
#include "Dialogs/SnippetsDialog_y.h"
#include "Dialogs/XMLFormattingOptionsDialog_xT.h"
#include "Editor/Editor_xT.h"
#include "Localization/Localizer_y.h"
#include "System/ApplicationInfo_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"

namespace {

// UpdateNode is the path of a child of GeneralNode, so the general options dialog reads and writes
// on two levels of the same preferences branch.
constexpr StringView GeneralNode = u"VX:preferences/VX:general";
constexpr StringView UpdateNode = u"VX:preferences/VX:general/VX:update";
constexpr StringView FontNode = u"VX:preferences/VX:font";
// The range offered for the indent width. The stored width is clamped to it before it reaches the
// dialog.
constexpr Integer IndentWidthMin = 1, IndentWidthMax = 20;

}  // namespace

// This command and the other customisations here can be run at any time, even with no document
// open, so their code has to cope with an empty file list.
bool TxFiles::CanOpenGeneralOptionsDialog() { return true; }
void TxFiles::OpenGeneralOptionsDialog() {
  _GeneralOptionsDialog = GetGeneralOptionsDialog();
  TxGeneralOptionsDialog* D = _GeneralOptionsDialog;
  // Preferences are kept as text, and only the exact value "true" ticks a box. A missing entry or
  // any other spelling shows as unticked, and OK then stores it that way.
  D->CheckForUpdatesOnStartupCB->setChecked(ReadPreference(UpdateNode, u"check") == u"true");
  D->ReopenDocumentsOnStartupCB->setChecked(ReadPreference(GeneralNode, u"reopen_files") == u"true");
  if (D->ShowModal() != mrOk) return;
  WritePreference(UpdateNode, u"check", BooleanText(D->CheckForUpdatesOnStartupCB->getChecked()));
  WritePreference(GeneralNode, u"reopen_files", BooleanText(D->ReopenDocumentsOnStartupCB->getChecked()));
}

bool TxFiles::CanCustomizeColors() { return true; }
void TxFiles::CustomizeColors() {
  _ColorsOptionsDialog = GetColorsOptionsDialog();
  _ColorsOptionsDialog->ShowModal();
  // Whatever the answer: the confirmed colours, or the ones restored.
  GetColoringInvalidator()->Invalidate();
  // Files are numbered from 1 to getCount() inclusive. A file can be without an editor, so the
  // pointer is tested before use.
  for (Integer I = 1; I <= getCount(); ++I)
    if (TxEditor* Editor = getFiles(I)->getEditor()) Editor->Invalidate();
}

bool TxFiles::CanCustomizeFrameworks() { return true; }
void TxFiles::CustomizeFrameworks(TyModel* FrameworksModel, TyModel* ServersModel) {
  _FrameworksDialog = GetFrameworksDialog(FrameworksModel, ServersModel);
  if (_FrameworksDialog->ShowModal() != mrOk) return;
  // A changed framework can alter how an open document is classified, so every open file works out
  // its filetype again. That method brackets the whole run in one paint suspension.
  UpdateFiletypeAfterChangeInSettings();
}

bool TxFiles::CanOpenEditorOptionsDialog() { return true; }
void TxFiles::OpenEditorOptionsDialog() {
  _EditorOptionsDialog = GetEditorOptionsDialog();
  TxEditorOptionsDialog* D = _EditorOptionsDialog;
  // Only the position in the list links a box to its option, so the order here must match the
  // order used when the boxes are read back below. A box inserted or moved in one list alone would
  // switch a different option.
  TickFlags({D->ShowIndentGuideCB, D->ShowLineNumbersCB, D->ShowMarginCB}, getMarginOptions());
  // The nullptr holds the third place for the option that has no box. Removing it would shift
  // every box after it by one, so that TextWrapCB would stand for the third option instead of the
  // fourth.
  TickFlags({D->BlockUndoRedoCB, D->FoldingCB, nullptr, D->TextWrapCB, D->ShowWhitespaceCB,
             D->XMLElementNavigatorVisibleCB, D->AutomaticValidationCB},
            getTextOptions());
  if (D->ShowModal() != mrOk) return;
  // Both sets are built from nothing rather than merged into the old values. An option without a
  // box is therefore lost on OK unless its bit is added by hand, as is done for the text options.
  const auto Margin =
      static_cast<TxMarginOptions>(TickedFlags({D->ShowIndentGuideCB, D->ShowLineNumbersCB, D->ShowMarginCB}));
  // Hyperlink detection has no box: it is always on after the dialog.
  const auto Text = static_cast<TxTextOptions>(
      TextOptionBit(TxTextOption::toHyperlinkDetection) |
      TickedFlags({D->BlockUndoRedoCB, D->FoldingCB, nullptr, D->TextWrapCB, D->ShowWhitespaceCB,
                   D->XMLElementNavigatorVisibleCB, D->AutomaticValidationCB}));
  ApplyEditorOptions(Margin, Text);
  // StoreEditorDefaults receives only this object, not the new sets, so the options must have been
  // applied before it is called.
  StoreEditorDefaults(*this);
}

// Pushes both option sets to the open documents. The navigator and the error bar have setters of
// their own, so their bits are taken out of TextOptions and passed on as plain booleans after the
// whole set has been applied.
void TxFiles::ApplyEditorOptions(TxMarginOptions MarginOptions, TxTextOptions TextOptions) {
  // One paint suspension around the four pushes: the documents repaint
  // once, not after each setter's own bracket.
  BeginNoPaint();
  // The suspension is a nesting counter, so each way out must end it exactly once. A missed end
  // would leave the editor groups unpainted and the wait state on. The exception still travels on
  // to the caller.
  try {
    setMarginOptions(MarginOptions);
    setTextOptions(TextOptions);
    // The error bar's visibility drives background validation: the views'
    // synchronisation is held while the bars and navigators come and go.
    WithSynchronizingStopped([this, TextOptions] {
      // The mask leaves either zero or the option's own bit, and the comparison turns that into
      // the bool the setter expects.
      setIsXMLElementNavigatorVisible((TextOptions & TextOptionBit(TxTextOption::toXMLElementNavigatorVisible)) != 0);
      setIsXMLErrorBarVisible((TextOptions & TextOptionBit(TxTextOption::toXMLErrorBarVisible)) != 0);
    });
  } catch (...) {
    EndNoPaint();
    throw;
  }
  EndNoPaint();
}

bool TxFiles::CanCustomizeFonts() { return true; }
// Returns true only when the dialog was confirmed and the font has been applied, and false when it
// was cancelled.
bool TxFiles::CustomizeFonts() {
  _FontsOptionsDialog = GetFontsOptionsDialog(nullptr);
  TxFontsOptionsDialog* D = _FontsOptionsDialog;
  // The editors' font is the one of the preferences; the preview starts
  // from it (the dialog scales its height to its screen).
  D->SetPreviewFont(ReadPreference(FontNode, u"name"), PreferencesPositive(ReadPreference(FontNode, u"size")));
  TxEditor* Active = getActive()->getEditor();
  // Without an active editor the dialog is told that there is no document and gets an empty sample
  // line. Both members are set on each opening, so nothing remains from an earlier one.
  D->HasDocument = Active != nullptr;
  D->SampleLine = Active != nullptr ? CaretLineText(*Active) : String();
  if (D->ShowModal() != mrOk) return false;
  const String Name = D->PreviewFontName();
  const Integer Height = D->PreviewFontHeight();
  // A new font changes sizes as well as pixels, so layout and window alignment are held along with
  // painting until every editor has its font.
  BeginNoLayoutAndPaint();
  try {
    StoreFontPreference(Name, Height);
    for (Integer I = 1; I <= getCount(); ++I)
      if (TxEditor* Editor = getFiles(I)->getEditor()) {
        // Name and height are applied independently: an empty name with a height of 14 changes the
        // height alone, and a name with height 0 keeps each editor's present height.
        if (!Name.empty()) Editor->Font().setName(Name);
        if (Height > 0) Editor->Font().setHeight(Height);
        // Tells the editor that its font has changed. It is sent after both parts are set, so the
        // editor reacts once, to the finished font.
        Editor->Perform(CM_FONTCHANGED, 0, 0);
      }
  } catch (...) {
    EndNoLayoutAndPaint();
    throw;
  }
  EndNoLayoutAndPaint();
  // Runs after the suspension has ended, and only if every editor took the font, since an
  // exception has already left the method above.
  ImageListManager()->AdjustImageListsOfForms();
  return true;
}

bool TxFiles::CanOpenWorkspaceOptionsDialog() { return true; }
void TxFiles::OpenWorkspaceOptionsDialog() {
  _WorkspaceOptionsDialog = GetWorkspaceOptionsDialog();
  TxWorkspaceOptionsDialog* D = _WorkspaceOptionsDialog;
  auto Has = [this](TxWorkspaceOption O) { return (getWorkspaceOptions() & WorkspaceOptionBit(O)) != 0; };
  D->ToolbarVisibleCB->setChecked(Has(TxWorkspaceOption::woToolbarVisible));
  D->LargeToolbarIconsCB->setChecked(Has(TxWorkspaceOption::woLargeToolbarIcons));
  D->StatusBarVisibleCB->setChecked(Has(TxWorkspaceOption::woStatusBarVisible));
  if (D->ShowModal() != mrOk) return;
  // Changes one bit and keeps the others, so workspace options without a box in this dialog
  // survive. With options 101 and Bit 010, On gives 111; switching the same bit off again gives
  // 101. The current set is read afresh in each call, so the three calls below build on one
  // another.
  auto Put = [this](TxWorkspaceOption O, bool On) {
    const TxWorkspaceOptions Bit = WorkspaceOptionBit(O);
    setWorkspaceOptions(
        static_cast<TxWorkspaceOptions>(On ? getWorkspaceOptions() | Bit : getWorkspaceOptions() & ~Bit));
  };
  Put(TxWorkspaceOption::woToolbarVisible, D->ToolbarVisibleCB->getChecked());
  Put(TxWorkspaceOption::woLargeToolbarIcons, D->LargeToolbarIconsCB->getChecked());
  Put(TxWorkspaceOption::woStatusBarVisible, D->StatusBarVisibleCB->getChecked());
}

bool TxFiles::CanCustomizeIndentation() { return true; }
bool TxFiles::CustomizeIndentation() {
  _IndentationOptionsDialog = GetIndentationOptionsDialog();
  TxIndentationOptionsDialog* D = _IndentationOptionsDialog;
  // As with the editor options, the order of the boxes carries their meaning and must be the same
  // in the TickedFlags call after OK.
  TickFlags({D->AutoDetectCB, D->IndentOnEnterCB, D->SmartIndentOnEnterCB}, getIndentationOptions());
  // The two buttons are always set as opposites, which is why only the spaces button is read back
  // after OK.
  D->IndentUsingSpacesRB->setChecked(getIndentUsingSpaces());
  D->IndentUsingTabsRB->setChecked(!getIndentUsingSpaces());
  // A stored width outside the range is shown at the nearest end: 0 becomes 1 and 40 becomes 20.
  // OK writes the position back, so the clamped width then replaces the stored one.
  D->IndentWidthTB->SetPosition(std::clamp(getIndentWidth(), IndentWidthMin, IndentWidthMax));
  // The box is offered only with a document to update.
  const bool AnyDocument = getCount() > 0;
  D->UpdateActiveDocumentCB->SetEnabled(AnyDocument);
  D->UpdateActiveDocumentCB->setChecked(AnyDocument);
  if (D->ShowModal() != mrOk) return false;
  setIndentationOptions(
      static_cast<TxIndentationOptions>(TickedFlags({D->AutoDetectCB, D->IndentOnEnterCB, D->SmartIndentOnEnterCB})));
  setIndentUsingSpaces(D->IndentUsingSpacesRB->getChecked());
  setIndentWidth(D->IndentWidthTB->Position());
  // Only the active document is reindented, and only after the new indentation settings are in
  // force. Other open documents keep their text.
  if (AnyDocument && D->UpdateActiveDocumentCB->getChecked()) {
    TxEditor* Editor = getActive()->getEditor();
    if (Editor != nullptr && Editor->getCanSmartIndentDocument()) {
      // Must come before the formatting, which would otherwise start with the indentation detected
      // earlier in this document still remembered.
      Editor->ForgetAutoDetectedIndentation();
      // FormatDocument needs both as output arguments, but neither is read afterwards, so a
      // failure is not reported and the method still returns true. The formatting options are the
      // editor's own here, while FormatAll uses those of this object.
      bool Changed = false;
      String Error;
      // A document that is not well-formed stays as it is.
      Editor->FormatDocument(true, Editor->getXMLFormattingOptions(), Changed, Error);
    }
  }
  StoreEditorDefaults(*this);
  return true;
}

bool TxFiles::CanCustomizeShortcuts() { return true; }
bool TxFiles::CustomizeShortcuts() {
  // The keys of the program window's menus and toolbar.
  const auto& Actions = ProgramWindowAccess().Actions;
  // The callback may be unset. The manager is then null, and that null is still handed to the
  // dialog, replacing any manager from an earlier opening.
  TActionManagerW* Manager = Actions ? Actions() : nullptr;
  _ShortcutsDialog = GetShortcutsDialog(Manager);
  // The registry binds on the dialog's making only.
  _ShortcutsDialog->setActionManagerW(Manager);
  // The answer is not examined, so the method returns true even when the dialog was cancelled.
  _ShortcutsDialog->ShowModal();
  return true;
}

bool TxFiles::CanCustomizeServers() { return true; }
void TxFiles::CustomizeServers(TyModel* ServersModel) {
  _ServersDialog = GetServersDialog(ServersModel);
  // No result is evaluated and nothing is written back here: the dialog works on the model it was
  // given.
  _ServersDialog->ShowModal();
}

bool TxFiles::CanCustomizeLanguage() { return true; }
void TxFiles::CustomizeLanguage() {
  _LanguageOptionsDialog = GetLanguageOptionsDialog();
  TyLanguageOptionsDialog* D = _LanguageOptionsDialog;
  const Ref<IyLocalizer> Localizer = New<CyLocalizer>();
  std::vector<String> Languages;
  // Languages are counted from 0, unlike the open files, which are counted from 1.
  for (Integer I = 0; I < Localizer->getCount(); ++I) Languages.push_back(Localizer->getLanguages(I));
  // The untranslated interface is always offered, so that a user who chose
  // a translation can come back to it; an empty language is English.
  if (std::none_of(Languages.begin(), Languages.end(), [](const String& L) { return CyLocalizer::IsEnglish(L); }))
    Languages.insert(Languages.begin(), String(u"English"));
  // Every setting that IsEnglish accepts is reduced to the one name "English", so that it matches
  // an entry in the list and can be compared with the choice below.
  const String Current =
      CyLocalizer::IsEnglish(Localizer->getLanguage()) ? String(u"English") : Localizer->getLanguage();
  FillNameList(D->LanguagesCB, Languages, Current);
  if (D->ShowModal() != mrOk) return;
  const String Chosen = SelectedName(D->LanguagesCB);
  // With nothing selected there is no name to store, so the present language stays.
  if (Chosen.empty()) return;
  // The restart notice appears only for a real change, but the choice is stored either way.
  // Confirming an untouched "English" shows no message and still writes that name.
  if (Chosen != Current)
    MessageBoxFormatOK(u"You have to restart %s in order to change the language.", {GetApplicationInfo()->getName()},
                       tmbInformation);
  Localizer->setLanguage(Chosen);
}

bool TxFiles::CanCustomizeSnippets() { return true; }
void TxFiles::CustomizeSnippets(TyModel* SnippetsModel) {
  _SnippetsDialog = GetSnippetsDialog(SnippetsModel);
  _SnippetsDialog->ShowModal();
}

bool TxFiles::CanOpenXMLCompletionOptionsDialog() { return true; }
void TxFiles::OpenXMLCompletionOptionsDialog() {
  _XMLCompletionOptionsDialog = GetXMLCompletionOptionsDialog();
  TxXMLCompletionOptionsDialog* D = _XMLCompletionOptionsDialog;
  // One list serves both ticking and reading back, so the two orders cannot drift apart. It holds
  // pointers, so reading after the dialog sees the new states, and its backing array lives as long
  // as this variable.
  const std::initializer_list<TCheckBoxW*> Boxes = {D->XMLCompletionCB,
                                                    D->AddClosingTagCB,
                                                    D->AutoCloseTagCB,
                                                    D->AddRequiredAttributesCB,
                                                    D->AddRequiredElementsCB,
                                                    D->LearnStructureCB,
                                                    D->XPathCompletionCB,
                                                    D->XSLTCompletionAddDefaultNamespacesCB,
                                                    D->XSLTCompletionAddOutputNamespaceCB};
  TickFlags(Boxes, getXMLCompletionOptions());
  if (D->ShowModal() != mrOk) return;
  setXMLCompletionOptions(static_cast<TxXMLCompletionOptions>(TickedFlags(Boxes)));
  StoreEditorDefaults(*this);
}

bool TxFiles::CanOpenXMLFormattingOptionsDialog() { return true; }
void TxFiles::OpenXMLFormattingOptionsDialog() {
  _XMLFormattingOptionsDialog = GetXMLFormattingOptionsDialog();
  TxXMLFormattingOptionsDialog* D = _XMLFormattingOptionsDialog;
  // The two text settings travel as members of the dialog, while Fill and Read carry the two
  // option sets. A new setting has to be added on both sides of ShowModal.
  D->TextDefault = getXMLFormattingTextDefault();
  D->TextPreserve = getXMLFormattingTextPreserve();
  D->Fill(getXMLFormattingOptions(), getXMLLayoutOptions());
  if (D->ShowModal() != mrOk) return;
  // Read fills these fresh sets, so this object's options stay untouched until the setters below
  // run.
  TyXMLFormattingOptions Formatting;
  TyXMLLayoutOptions Layout;
  // The layout set is rebuilt from the buttons, with verbatim preservation
  // always on.
  D->Read(Formatting, Layout);
  setXMLFormattingOptions(Formatting);
  setXMLFormattingTextDefault(D->TextDefault);
  setXMLFormattingTextPreserve(D->TextPreserve);
  setXMLLayoutOptions(Layout);
  StoreEditorDefaults(*this);
}

bool TxFiles::CanOpenXMLValidationOptionsDialog() { return true; }
void TxFiles::OpenXMLValidationOptionsDialog() {
  _XMLValidationOptionsDialog = GetXMLValidationOptionsDialog();
  TxXMLValidationOptionsDialog* D = _XMLValidationOptionsDialog;
  const Ref<IyXMLValidationOptions> Options = XMLValidationOptionsInstance();
  FillProcessorList(D->XMLProcessorComboBox, ProcessorNames(XMLProcessorManagerInstance()),
                    Options->getXMLProcessorName());
  FillProcessorList(D->XMLSchemaProcessorComboBox, ProcessorNames(XMLSchemaProcessorManagerInstance()),
                    Options->getXMLSchemaProcessorName());
  // The Schematron choices are a fixed list of names rather than a processor manager's list, hence
  // the plain name helpers here and on storing.
  FillNameList(D->SchematronComboBox, {u"ISO Schematron", u"SchXSLT"}, Options->getSchematronProcessorName());
  if (D->ShowModal() != mrOk) return;
  // The setters capture Options by reference, so they may only be called while this method is
  // running.
  StoreSelectedProcessor(D->XMLProcessorComboBox, [&](StringView V) { Options->setXMLProcessorName(V); });
  StoreSelectedProcessor(D->XMLSchemaProcessorComboBox, [&](StringView V) { Options->setXMLSchemaProcessorName(V); });
  StoreSelectedName(D->SchematronComboBox, [&](StringView V) { Options->setSchematronProcessorName(V); });
}

bool TxFiles::CanOpenXPathEvaluationOptionsDialog() { return true; }
void TxFiles::OpenXPathEvaluationOptionsDialog() {
  _XPathEvaluationOptionsDialog = GetXPathEvaluationOptionsDialog();
  // This method only fetches the dialog; the run itself is left to this call.
  RunXPathEvaluationOptionsDialog();
}

bool TxFiles::CanOpenXSLTTransformationOptionsDialog() { return true; }
void TxFiles::OpenXSLTTransformationOptionsDialog() {
  _XSLTTransformationOptionsDialog = GetXSLTTransformationOptionsDialog();
  TxXSLTTransformationOptionsDialog* D = _XSLTTransformationOptionsDialog;
  const Ref<IyXSLTTransformationOptions> Options = XSLTTransformationOptionsInstance();
  // The boxes W1, W2 and W3 stand for XSLT 1.0, 2.0 and 3.0. The same pairing is repeated when the
  // choices are stored, so both groups must be changed together.
  FillProcessorList(D->ComboBoxW1, ProcessorNames(XSLT10ProcessorManagerInstance()), Options->getXSLT10ProcessorName());
  FillProcessorList(D->ComboBoxW2, ProcessorNames(XSLT20ProcessorManagerInstance()), Options->getXSLT20ProcessorName());
  FillProcessorList(D->ComboBoxW3, ProcessorNames(XSLT30ProcessorManagerInstance()), Options->getXSLT30ProcessorName());
  if (D->ShowModal() != mrOk) return;
  StoreSelectedProcessor(D->ComboBoxW1, [&](StringView V) { Options->setXSLT10ProcessorName(V); });
  StoreSelectedProcessor(D->ComboBoxW2, [&](StringView V) { Options->setXSLT20ProcessorName(V); });
  StoreSelectedProcessor(D->ComboBoxW3, [&](StringView V) { Options->setXSLT30ProcessorName(V); });
}
