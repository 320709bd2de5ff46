/*
 * Carries settings between the XML settings documents and the command object. Each model stands
 * for one node of a document; flag sets travel as one true or false text per name, and the same
 * name lists serve reading and writing, so both directions agree on the bits.
 * OpenWindowReadSettings applies the options before it opens documents, so that pages are made
 * under the right options. CloseWindowWriteSettings goes the other way and stores the editor
 * groups' URLs first, then the options, then the layout. The column order of a stored document row
 * is shared by WriteEditorGroupLists and ReopenDocuments and must change in both.
 */
#include "App/MainWindow/MainWindowSettings_y.h"

#include <algorithm>
#include <vector>

#include "App/Commands/Facades_y.h"
#include "App/Commands/Preferences_y.h"
#include "Commands/Command_xI.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Dialogs/ServersComboBox_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/EditorSaveQuestions_y.h"
#include "IO/Projects_y.h"
#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "System/Format_y.h"
#include "Text/Codecs_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"

namespace {

// Bounds the clamp in EditorGroupModel and the loops that reopen and store the groups. The array
// in EditorGroupModel needs exactly this many entries, so raising the count means adding a model
// there too.
constexpr Integer MainWindowEditorGroupCount = 3;

// The flags of the workspace options, in bit order.
constexpr std::initializer_list<StringView> BarsSettingNames = {u"toolbar_large_icons", u"status_bar_visible",
                                                                u"toolbar_visible"};

// Binds a model to a settings file of its own and to a path from the document's root.
void SetUpModelD(TyModelD& Model, TWinControl* Owner, StringView Name, StringView FileName, StringView XPath) {
  Model.setOwner(Owner);
  Model.setName(Name);
  Model.setFileName(FileName);
  Model.setXPath(XPath);
}

// Chains a model onto Below: it names no file, and XPath is relative to Below's node. Only the
// address of Below is handed over, so Below must live as long as Model. The class keeps to this by
// declaring the lower models first, since members are destroyed in reverse order.
void SetUpModelM(TyModelM& Model, TWinControl* Owner, StringView Name, TyModel& Below, StringView XPath) {
  Model.setOwner(Owner);
  Model.setName(Name);
  Model.setXPath(XPath);
  Model.setModel(&Below);
}

// The settings of a model's node (XPath below the model); a node the
// document lacks gives the empty object, which refuses every value.
Ref<IyStringObject> SettingsOf(TyModel& Model, StringView XPath = u".") { return Model.getAsMV()->getAsObject(XPath); }

// Packs the named settings into bits, the first name in bit 0. With the three bar names stored as
// "true", "false", "true" the result is 1 + 4 = 5. Only the exact text "true" counts as on; a
// missing or differently written value is off. The order of Names must match the option type the
// caller casts to, and 32 names are the limit of the result.
uint32_t ReadSettingFlags(const Ref<IyStringObject>& Node, std::initializer_list<StringView> Names) {
  uint32_t Bits = 0, Bit = 1;
  for (StringView Name : Names) {
    if (Node->getProperties(Name) == u"true") Bits |= Bit;
    // Moves on for a setting that is off as well, so a name's bit depends on its position alone.
    Bit <<= 1;
  }
  return Bits;
}

// The reverse of ReadSettingFlags: Bits 5 over three names writes on, off, on. Names that are off
// are written too, so no older value survives, while bits past the last name are not stored.
void WriteSettingFlags(const Ref<IyStringObject>& Node, std::initializer_list<StringView> Names, uint32_t Bits) {
  uint32_t Bit = 1;
  for (StringView Name : Names) {
    Node->setProperties(Name, BooleanText((Bits & Bit) != 0));
    Bit <<= 1;
  }
}

// Asked afresh at open and at close, with no copy kept: turning the setting on during a run is
// enough for that run's documents to be listed at its end.
bool ReopenFilesSetting(TyMainWindowSettingsModels& Models) {
  return SettingsOf(Models.GeneralSettingsModel)->getProperties(u"reopen_files") == u"true";
}

// A stored indentation width that is no positive number (hand-edited, or
// left by an older version) would stop the whole open sequence: the default
// copy's width stands in for it, else the command object's own.
Integer IndentWidthSetting(TyModelD& Model, const Ref<IyStringObject>& Node, IxFiles& Files) {
  if (const Integer Width = PreferencesPositive(Node->getProperties(u"indent_width")); Width > 0) return Width;
  try {
    // The default copy is returned in its coded form, unlike the value from getProperties, so it
    // is decoded before it is read as a number.
    const String Default = GetSettings()
                               ->Open(Model.getFileName(), false)
                               ->GetDefaultSettingAsString(Model.getXPath() + u"/VX:indent_width");
    if (const Integer Width = PreferencesPositive(CyMSXMLHexDecoder::Decode(Default)); Width > 0) return Width;
  } catch (const std::exception&) {
    // No default copy of the setting: the command object's width stays.
  }
  // The caller passes this straight back to setIndentWidth, which leaves the present width in
  // force.
  return Files.getIndentWidth();
}

void ShowSettingsWarning(const TyMainWindowSettingsContext& Context, StringView Text) {
  if (Context.ShowWarning) Context.ShowWarning(Text);
  else MessageBoxOK(Text, tmbWarning);
}

// Opens the URLs at the end of one editor group's pages, the first page in
// front afterwards; a document that fails is left out silently.
void ReopenGroup(IxFiles& Files, IyKOLVO& EditorGroups, TPageControlW* PageControl, const std::vector<String>& URLs) {
  // Both brackets must be closed on every way out, in reverse order of opening. That is why the
  // two End calls stand in the catch block as well as after it.
  PageControl->BeginBulkUpdate();
  EditorGroups.BeginNoPaint();
  try {
    for (const String& URL : URLs) {
      String Error;
      try {
        // Appending in list order restores the page order that WriteEditorGroupLists stored. The
        // inner try keeps one failing document from ending the loop.
        Files.OpenURL(New<CyPageIndex_GLOBAL_>(PageControl, New<CyPageIndex_LOCAL_>(-1)), URL, Error,
                      New<CyUTF8ToCharErrorHandler>(dbFail));
      } catch (const std::exception&) {
        // Skipped like any document that does not open.
      }
    }
    // If no document opened, the control may have no page 0 to select.
    if (PageControl->getPageCount() > 0) PageControl->setActivePageIndex(0);
  } catch (...) {
    EditorGroups.EndNoPaint();
    PageControl->EndBulkUpdate();
    throw;
  }
  EditorGroups.EndNoPaint();
  PageControl->EndBulkUpdate();
}

}  // namespace

// The file history and the three editor group lists hang below WorkspaceModel, so their paths
// start at its node. The remaining settings models name their file themselves, several of them the
// same one with different nodes.
TyMainWindowSettingsModels::TyMainWindowSettingsModels(TWinControl* Owner) {
  SetUpModelD(WorkspaceModel, Owner, u"WorkspaceModel", u"Workspace.xml", u"VX:workspace");
  SetUpModelM(FileHistoryModel, Owner, u"FileHistoryModel", WorkspaceModel, u"VX:file_history");
  SetUpModelM(WorkspaceEditorGroup1Model, Owner, u"WorkspaceEditorGroup1Model", WorkspaceModel,
              u"VX:editor_groups/VX:editor_group_1");
  SetUpModelM(WorkspaceEditorGroup2Model, Owner, u"WorkspaceEditorGroup2Model", WorkspaceModel,
              u"VX:editor_groups/VX:editor_group_2");
  SetUpModelM(WorkspaceEditorGroup3Model, Owner, u"WorkspaceEditorGroup3Model", WorkspaceModel,
              u"VX:editor_groups/VX:editor_group_3");
  // A second, independent model on the same file and node as WorkspaceModel.
  SetUpModelD(WorkspaceSettingsModel, Owner, u"WorkspaceSettingsModel", u"Workspace.xml", u"VX:workspace");
  SetUpModelD(BarsSettingsModel, Owner, u"BarsSettingsModel", u"Preferences.xml", u"VX:preferences/VX:bars");
  SetUpModelD(EditorSettingsModel, Owner, u"EditorSettingsModel", u"Preferences.xml", EditorPreferencesNode);
  SetUpModelD(FontSettingsModel, Owner, u"FontSettingsModel", u"Preferences.xml", u"VX:preferences/VX:font");
  SetUpModelD(GeneralSettingsModel, Owner, u"GeneralSettingsModel", u"Preferences.xml", u"VX:preferences/VX:general");
  SetUpModelD(IndentationSettingsModel, Owner, u"IndentationSettingsModel", u"Preferences.xml",
              IndentationPreferencesNode);
  SetUpModelD(XMLCompletionSettingsModel, Owner, u"XMLCompletionSettingsModel", u"Preferences.xml",
              CompletionPreferencesNode);
  SetUpModelD(XMLFormattingSettingsModel, Owner, u"XMLFormattingSettingsModel", u"Preferences.xml",
              FormattingPreferencesNode);
  SetUpModelD(FrameworksModel, Owner, u"FrameworksModel", u"Frameworks.xml", u"VX:frameworks");
  SetUpModelD(ScenariosByXMLModel, Owner, u"ScenariosByXMLModel", u"Scenarios.xml",
              u"VX:scenarios/VX:xml_x_xslt_scenarios");
  SetUpModelD(ScenariosByXSLTModel, Owner, u"ScenariosByXSLTModel", u"Scenarios.xml",
              u"VX:scenarios/VX:xslt_x_xml_scenarios");
  SetUpModelD(ServersModel, Owner, u"ServersModel", u"Servers.xml", u"VX:servers");
  SetUpModelD(SnippetsModel, Owner, u"SnippetsModel", u"Snippets.xml", u"VX:snippets");
  SetUpModelD(XMLCatalogsModel, Owner, u"XMLCatalogsModel", u"XMLCatalogs.xml", u"VX:xml_catalogs");
  // The path "." selects the node of EditorSettingsModel itself, so the helper works on the same
  // settings.
  SetUpModelM(EditorHelper, Owner, u"EditorHelper", EditorSettingsModel, u".");
}

// A number out of range is clamped rather than refused: -1 gives the first group's list and 7 the
// third's. The reference points into this object.
TyModelM& TyMainWindowSettingsModels::EditorGroupModel(Integer Group) {
  TyModelM* Lists[] = {&WorkspaceEditorGroup1Model, &WorkspaceEditorGroup2Model, &WorkspaceEditorGroup3Model};
  return *Lists[std::clamp<Integer>(Group, 0, MainWindowEditorGroupCount - 1)];
}

// Stores bare addresses in the shared record, so UnpublishMainWindowModels has to run before
// Models is destroyed.
void PublishMainWindowModels(TyMainWindowSettingsModels& Models) {
  MainWindowModels().Servers = &Models.ServersModel;
  MainWindowModels().Snippets = &Models.SnippetsModel;
  MainWindowModels().Workspace = &Models.WorkspaceModel;
}

// Each pointer is compared first: if another set of models has been published since, its pointers
// stay in place.
void UnpublishMainWindowModels(TyMainWindowSettingsModels& Models) {
  TyMainWindowModels& Published = MainWindowModels();
  if (Published.Servers == &Models.ServersModel) Published.Servers = nullptr;
  if (Published.Snippets == &Models.SnippetsModel) Published.Snippets = nullptr;
  if (Published.Workspace == &Models.WorkspaceModel) Published.Workspace = nullptr;
}

void ReadMainWindowOptions(TyMainWindowSettingsModels& M, IxFiles& Files) {
  // The cast takes the bits as they are, so BarsSettingNames has to list its names in the bit
  // order of TxWorkspaceOptions. The same holds for the other name lists and casts below.
  Files.setWorkspaceOptions(
      static_cast<TxWorkspaceOptions>(ReadSettingFlags(SettingsOf(M.BarsSettingsModel), BarsSettingNames)));
  Files.setMarginOptions(static_cast<TxMarginOptions>(
      ReadSettingFlags(SettingsOf(M.EditorSettingsModel, u"VX:margin"), MarginPreferenceNames)));
  // Text wrap comes later (UpdateRealTextWrapOption): the reopened
  // documents load unwrapped.
  const auto Text =
      static_cast<TxTextOptions>(ReadSettingFlags(SettingsOf(M.EditorSettingsModel), TextPreferenceNames) &
                                 ~TextOptionBit(TxTextOption::toTextWrap));
  Files.setTextOptions(Text);
  // The pages take their navigator and error bar from these two switches:
  // they follow the text options they stand for.
  Files.setIsXMLElementNavigatorVisible((Text & TextOptionBit(TxTextOption::toXMLElementNavigatorVisible)) != 0);
  Files.setIsXMLErrorBarVisible((Text & TextOptionBit(TxTextOption::toXMLErrorBarVisible)) != 0);
  // The font does not go through Files as the other options do; the node is all this call needs.
  ReadFontSettings(SettingsOf(M.FontSettingsModel));
  const Ref<IyStringObject> Indentation = SettingsOf(M.IndentationSettingsModel);
  Files.setIndentationOptions(
      static_cast<TxIndentationOptions>(ReadSettingFlags(Indentation, IndentationPreferenceNames)));
  Files.setIndentUsingSpaces(Indentation->getProperties(u"indent_using_spaces") == u"true");
  Files.setIndentWidth(IndentWidthSetting(M.IndentationSettingsModel, Indentation, Files));
  Files.setXMLCompletionOptions(static_cast<TxXMLCompletionOptions>(
      ReadSettingFlags(SettingsOf(M.XMLCompletionSettingsModel), CompletionPreferenceNames)));
  const Ref<IyStringObject> Formatting = SettingsOf(M.XMLFormattingSettingsModel);
  // Formatting and layout flags live on one node under different names and are read as two
  // separate bit sets.
  Files.setXMLFormattingOptions(
      TyXMLFormattingOptions::FromBits(ReadSettingFlags(Formatting, FormattingPreferenceNames)));
  Files.setXMLFormattingTextDefault(Formatting->getProperties(u"xml_formatting_text_default"));
  Files.setXMLFormattingTextPreserve(Formatting->getProperties(u"xml_formatting_text_preserve"));
  Files.setXMLLayoutOptions(TyXMLLayoutOptions::FromBits(ReadSettingFlags(Formatting, LayoutPreferenceNames)));
}

// Must mirror ReadMainWindowOptions name for name, or a setting is lost between runs. The nodes
// are written one after the other, so an exception leaves the earlier ones changed and the later
// ones as they were.
void WriteMainWindowOptions(TyMainWindowSettingsModels& M, IxFiles& Files) {
  WriteSettingFlags(SettingsOf(M.BarsSettingsModel), BarsSettingNames, Files.getWorkspaceOptions());
  WriteSettingFlags(SettingsOf(M.EditorSettingsModel, u"VX:margin"), MarginPreferenceNames, Files.getMarginOptions());
  // The wrap bit is held back at reading and returns only through UpdateRealTextWrapOption.
  // Writing before that call would store wrapping as off.
  WriteSettingFlags(SettingsOf(M.EditorSettingsModel), TextPreferenceNames, Files.getTextOptions());
  WriteFontSettings(SettingsOf(M.FontSettingsModel));
  const Ref<IyStringObject> Indentation = SettingsOf(M.IndentationSettingsModel);
  WriteSettingFlags(Indentation, IndentationPreferenceNames, Files.getIndentationOptions());
  Indentation->setProperties(u"indent_using_spaces", BooleanText(Files.getIndentUsingSpaces()));
  Indentation->setProperties(u"indent_width", FormatText(u"%d", {Files.getIndentWidth()}));
  WriteSettingFlags(SettingsOf(M.XMLCompletionSettingsModel), CompletionPreferenceNames,
                    Files.getXMLCompletionOptions());
  const Ref<IyStringObject> Formatting = SettingsOf(M.XMLFormattingSettingsModel);
  WriteSettingFlags(Formatting, FormattingPreferenceNames, Files.getXMLFormattingOptions().Bits());
  Formatting->setProperties(u"xml_formatting_text_default", Files.getXMLFormattingTextDefault());
  Formatting->setProperties(u"xml_formatting_text_preserve", Files.getXMLFormattingTextPreserve());
  WriteSettingFlags(Formatting, LayoutPreferenceNames, Files.getXMLLayoutOptions().Bits());
}

void ReopenDocuments(TyMainWindowSettingsModels& M, IxFiles& Files, IyKOLVO& EditorGroups) {
  if (!ReopenFilesSetting(M)) return;
  // Read before the first document opens, so that nothing done while opening can alter the answer.
  const String LastActive = SettingsOf(M.WorkspaceModel, u"VX:file_last_active")->getProperties(u"url");
  bool Validation = false;
  // The same variable goes to Begin and to End, and the two calls must stay paired on both ways
  // out.
  Files.BeginNoAutomaticValidation(Validation);
  try {
    for (Integer G = 0; G < MainWindowEditorGroupCount; ++G) {
      const Ref<IyStringList> Rows = M.EditorGroupModel(G).getAsMV()->getAsList();
      std::vector<String> URLs;
      // Index 2 is the third value of the row, where WriteEditorGroupLists puts the URL. The URLs
      // are copied out first, so opening documents cannot disturb the walk over the rows.
      for (Integer Row = 0; Row < Rows->getCount0(); ++Row) URLs.push_back(Rows->getValueByIndex(Row, 2));
      if (URLs.empty()) continue;
      // A group whose window the layout no longer has: its documents go to
      // the first group rather than being dropped from the lists at close.
      TPageControlW* PageControl = EditorGroups.getPageControls(G);
      if (PageControl == nullptr) PageControl = EditorGroups.getPageControls(0);
      if (PageControl != nullptr) ReopenGroup(Files, EditorGroups, PageControl, URLs);
    }
    Integer Index = -1;
    // A last active document that did not reopen is not found, and the groups then keep the pages
    // ReopenGroup selected.
    if (!LastActive.empty() && Files.Find(LastActive, Index)) EditorGroups.ActivateAndFocusPage(Index);
  } catch (...) {
    Files.EndNoAutomaticValidation(Validation);
    throw;
  }
  Files.EndNoAutomaticValidation(Validation);
}

void OpenCommandLineDocuments(const TyMainWindowSettingsContext& Context) {
  // No command line and no URL list both end up as a null list, which the loop condition treats as
  // empty.
  const Ref<CyFastObjectList<IyURL>> URLs = Context.CommandLine ? Context.CommandLine->getURLs() : nullptr;
  for (Integer I = 0; URLs && I < URLs->getCount(); ++I) {
    String Error;
    try {
      // Tells a new document from one already open: 3 before and 4 after means it was loaded now,
      // while 3 and 3 means an existing page was used and no notice is due.
      const Integer Before = Context.Files->getCount();
      if (Context.Files->OpenURL(URLs->getItems(I)->getToStr(), Error, nullptr)) {
        // A document the user named that was not open yet: bytes its load
        // could not decode are said at once, not first at a save.
        if (Context.Files->getCount() > Before)
          if (TxEditor* Editor = Context.Files->getActive()->getEditor()) ShowReplacedBytesNotice(*Editor);
        continue;
      }
    } catch (const Exception& E) {
      Error = E.Message();
    }
    // A document that did not open but left no error text is passed over without a warning.
    if (!Error.empty()) ShowSettingsWarning(Context, Error);
  }
}

void OpenWindowReadSettings(const TyMainWindowSettingsContext& Context) {
  ReadMainWindowOptions(*Context.Models, *Context.Files);
  if (Context.UpdateToolbars) Context.UpdateToolbars();
  // A run for another program still gets its options and toolbars, but no documents from the lists
  // or the command line.
  if (Context.CommandLine && Context.CommandLine->getIsEmbedding()) return;
  // The last run's documents on configured servers log on with the
  // passwords kept for those servers.
  RememberServerPasswords(Context.Models->ServersModel);
  ReopenDocuments(*Context.Models, *Context.Files, *Context.EditorGroups);
  // Follows the reopen, whose last step activates a document; in the other order that step would
  // take the front from the one named on the command line.
  OpenCommandLineDocuments(Context);
}

void UpdateRealTextWrapOption(TyMainWindowSettingsModels& Models, IxFiles& Files) {
  const TxTextOptions Text = Files.getTextOptions();
  // Asks the stored setting, since the options in Files had the wrap bit masked out. The bit is
  // only ever added here: if it is already set, it stays set whatever the setting says.
  if (SettingsOf(Models.EditorSettingsModel)->getProperties(u"text_wrap") == u"true")
    Files.setTextOptions(Text | TextOptionBit(TxTextOption::toTextWrap));
  else Files.setTextOptions(Text);
}

void WriteEditorGroupLists(TyMainWindowSettingsModels& M, IyKOLVO& EditorGroups) {
  // Server URLs carry the password the user typed; the lists keep none.
  std::vector<std::vector<String>> URLs(MainWindowEditorGroupCount);
  // Groups past the third are not stored. With only two groups, the third list stays empty here
  // and its stored rows are cleared below.
  const Integer Groups = std::min(EditorGroups.getFileGroupCount(), MainWindowEditorGroupCount);
  for (Integer G = 0; G < Groups; ++G) {
    const Ref<IyFastObjectList<IyURL>> Titled = EditorGroups.getFileGroups(G)->getURLs(true);
    for (Integer I = 0; Titled && I < Titled->getCount(); ++I)
      URLs[static_cast<size_t>(G)].push_back(WithoutPassword(Titled->getItems(I))->getToStr());
  }
  if (!ReopenFilesSetting(M)) return;
  for (Integer G = 0; G < MainWindowEditorGroupCount; ++G) {
    const Ref<IyStringList> Rows = M.EditorGroupModel(G).getAsMV()->getAsList();
    Rows->Clear(0);
    // ReopenDocuments finds the URL by its position in this row; the other three columns hold
    // fixed texts.
    for (const String& URL : URLs[static_cast<size_t>(G)])
      Rows->InsertAtEnd({String(u"scrollbar"), String(u"selection"), URL, String(u"xpath")});
  }
}

void CloseWindowWriteSettings(const TyMainWindowSettingsContext& Context) {
  // Reads the pages of the editor groups, so it must run while they still exist. It stands outside
  // the try block: an exception here ends the whole close sequence.
  WriteEditorGroupLists(*Context.Models, *Context.EditorGroups);
  Context.Files->CleanUpXMLScenarios();
  Context.Files->CleanUpXSLTScenarios();
  try {
    WriteMainWindowOptions(*Context.Models, *Context.Files);
  } catch (const std::exception&) {
    // The options stay as they were stored; the layout is still written.
  }
  if (Context.WriteWindowLayout) Context.WriteWindowLayout();
}
