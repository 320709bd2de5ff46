/*
 * Keeps the program's dialogs so that they are made once and handed out again on each request.
 * Most getters ask ObtainDialog for the one dialog of a type, stating its border kind and passing
 * callbacks that hand it models and other arguments. File and print dialogs without a form sit in
 * a struct of their own, and the server file dialogs in tables with one dialog per caller. The
 * getters return plain pointers that stay owned here and end with ReleaseDialogs. The last part
 * lends the XSL set-up dialog to the tools through an adapter.
 */
#include "Dialogs/Dialogs_xT.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Controls/Menus/FontManager_y.h"
#include "Dialogs/AboutDialog_xT.h"
#include "Dialogs/AssignSchemaDialog_xT.h"
#include "Dialogs/ChooseSchemaDialog_y.h"
#include "Dialogs/ColorsOptionsDialog_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "Dialogs/FindDialogs_y.h"
#include "Dialogs/FontsOptionsDialog_xT.h"
#include "Dialogs/FrameworkDialogs_y.h"
#include "Dialogs/GenerateSampleXMLDialog_y.h"
#include "Dialogs/GenerateXYZDialog_y.h"
#include "Dialogs/GoToLineDialog_y.h"
#include "Dialogs/ImportChooseFileDialogs_y.h"
#include "Dialogs/ImportChooseScenarioDialogs_y.h"
#include "Dialogs/ImportEditScenarioDialogs_y.h"
#include "Dialogs/LoginDialog_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/PreferencesDialogs_xT.h"
#include "Dialogs/PrintDialog_y.h"
#include "Dialogs/PrintProgress_y.h"
#include "Dialogs/SaveAllFilesDialog_y.h"
#include "Dialogs/SchemaViewer_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "Dialogs/ServersDialog_y.h"
#include "Dialogs/SetupXSLTransformationDialog_y.h"
#include "Dialogs/ShortcutsDialog_y.h"
#include "Dialogs/SnippetsDialog_y.h"
#include "Dialogs/XMLCatalogsDialog_y.h"
#include "Dialogs/XMLFormattingOptionsDialog_xT.h"
#include "Dialogs/XSLTParametersDialog_y.h"
#include "Editor/ModelView_y.h"
#include "IO/URLSyntax_y.h"
#include "Sync/ToolHosts_y.h"
#include "System/Exceptions_y.h"

namespace {

// Given to yAssert as the place of a failed check. The numbers only tell the checks apart; the
// small clone number is shared by three of them.
constexpr StringView DialogsUnit = u"Source\\Dialogs\\Dialogs_xT";
constexpr Integer AssertBorderLine = 1;
constexpr Integer AssertSizeableLine = 2;
constexpr Integer AssertFixedCloneLine = 3;
constexpr Integer AssertSmallCloneLine = 4;

// Owns the form, with its C++ type as the key. The vector may grow and move its entries, but the
// form itself stays where it is, so pointers handed out earlier remain good.
struct TyDialogSlotEntry {
  std::type_index Type;
  std::unique_ptr<TForm> Form;
};

// In the order of their making.
std::vector<TyDialogSlotEntry>& DialogSlots() {
  // A local static is made on the first call, so the list is ready however early a dialog is asked
  // for.
  static std::vector<TyDialogSlotEntry> Slots;
  return Slots;
}

// The local file dialogs (no forms), made on first use.
struct TyLocalFileDialogs {
  std::unique_ptr<TOpenFileDialog> Open;
  std::unique_ptr<TSaveFileDialog> Save;
  std::unique_ptr<TSaveFileDialogForXMLFiles> SaveForXMLFiles;
  std::unique_ptr<TPrintDialog> Print;
};
TyLocalFileDialogs& LocalFileDialogs() {
  static TyLocalFileDialogs Dialogs;
  return Dialogs;
}

}  // namespace

// Turns a caption of decimal code units, each introduced by "#", into text; a caption that does
// not start with "#" is returned as it is. "#72#105" collects 72, stores "H" at the second "#",
// then collects 105 and stores "i" after the loop, giving "Hi".
String DecodeDialogCaption(StringView Caption) {
  if (Caption.empty() || Caption[0] != u'#') return String(Caption);
  String Result;
  uint16_t Value = 0;
  for (size_t I = 1; I < Caption.size(); ++I) {
    const Char C = Caption[I];
    if (C == u'#') {
      // A "#" ends the number before it. Two in a row store a code unit 0, and the title is cut
      // there at the end.
      Result += static_cast<Char>(Value);
      Value = 0;
    } else if (C >= u'0' && C <= u'9') {
      // Characters other than digits are skipped without ending the number, so "#7x2" still reads
      // 72. The value wraps at 16 bits: 65608 becomes 72.
      Value = static_cast<uint16_t>(Value * 10 + (C - u'0'));
    }
  }
  // The last number has no "#" after it and is stored here.
  Result += static_cast<Char>(Value);
  // The title is a C string to the window: a code unit 0 ends it, so "#"
  // alone is an empty title and "#72#" is "H".
  if (const size_t End = Result.find(u'\0'); End != String::npos) Result.resize(End);
  return Result;
}

// Prepares a newly made form: fonts first, then the border, then the caption. Kind must agree with
// the border the form was built with.
void SetUpDialogForm(TForm* Form, Integer Kind) {
  FontManager()->AdjustFontsOfControlAndChildren(Form);
  // A sizeable dialog too must arrive with bsDialog and is switched only below; a form that sets
  // bsSizeable in its own constructor fails the first check.
  const TFormBorderStyle Designed = Kind == DialogKindSingle ? bsSingleForm : bsDialog;
  yAssert(Form->BorderStyle() == Designed, DialogsUnit, AssertBorderLine);
  if (Kind == DialogKindSizeable) {
    Form->SetBorderStyle(bsSizeable);
    yAssert(Form->BorderStyle() == bsSizeable, DialogsUnit, AssertSizeableLine);
  }
  Form->SetText(DecodeDialogCaption(Form->Text()));
}

// Returns null while no dialog of that type has been made. The type must match exactly; a base
// class does not find a derived dialog.
TForm* FindDialogSlot(std::type_index Type) {
  for (const TyDialogSlotEntry& E : DialogSlots())
    if (E.Type == Type) return E.Form.get();
  return nullptr;
}

void FillDialogSlot(std::type_index Type, std::unique_ptr<TForm> Form) {
  // Adds without looking for an entry of the same type. FindDialogSlot would go on returning the
  // earlier one, so search before filling.
  DialogSlots().push_back(TyDialogSlotEntry{Type, std::move(Form)});
}

// Declared ahead because its tables are defined further down, while ReleaseDialogs needs it here.
void ReleaseServerDialogs();

void ReleaseDialogs() {
  ReleaseServerDialogs();
  std::vector<TyDialogSlotEntry>& Slots = DialogSlots();
  // Destroys the newest form first, so a form goes before those made earlier that it may use. Each
  // one leaves the list before its destructor runs, so code called from there finds no entry that
  // is half destroyed. Testing the list anew on each round also catches a form added meanwhile.
  while (!Slots.empty()) {
    std::unique_ptr<TForm> Form = std::move(Slots.back().Form);
    Slots.pop_back();
    Form.reset();
  }
  // Assigning an empty struct destroys all four dialogs; the next getter call makes its dialog
  // again.
  LocalFileDialogs() = {};
}

// Counts the forms in the slots only. Server dialogs have ServerDialogCount, and the local file
// and print dialogs are in neither count.
Integer DialogCount() { return static_cast<Integer>(DialogSlots().size()); }

TxAboutDialog* GetAboutDialog() { return ObtainDialog<TxAboutDialog>(DialogKindFrame); }
TxEditorOptionsDialog* GetEditorOptionsDialog() { return ObtainDialog<TxEditorOptionsDialog>(DialogKindFrame); }
TxGeneralOptionsDialog* GetGeneralOptionsDialog() { return ObtainDialog<TxGeneralOptionsDialog>(DialogKindFrame); }
TxIndentationOptionsDialog* GetIndentationOptionsDialog() {
  return ObtainDialog<TxIndentationOptionsDialog>(DialogKindFrame);
}
TyLanguageOptionsDialog* GetLanguageOptionsDialog() { return ObtainDialog<TyLanguageOptionsDialog>(DialogKindFrame); }
TxWorkspaceOptionsDialog* GetWorkspaceOptionsDialog() {
  return ObtainDialog<TxWorkspaceOptionsDialog>(DialogKindFrame);
}
TxXMLCompletionOptionsDialog* GetXMLCompletionOptionsDialog() {
  return ObtainDialog<TxXMLCompletionOptionsDialog>(DialogKindFrame);
}
TxXMLValidationOptionsDialog* GetXMLValidationOptionsDialog() {
  return ObtainDialog<TxXMLValidationOptionsDialog>(DialogKindFrame);
}
TxXPathEvaluationOptionsDialog* GetXPathEvaluationOptionsDialog() {
  return ObtainDialog<TxXPathEvaluationOptionsDialog>(DialogKindFrame);
}
TxXSLTTransformationOptionsDialog* GetXSLTTransformationOptionsDialog() {
  return ObtainDialog<TxXSLTTransformationOptionsDialog>(DialogKindFrame);
}
TxColorsOptionsDialog* GetColorsOptionsDialog() { return ObtainDialog<TxColorsOptionsDialog>(DialogKindSizeable); }
TxFontsOptionsDialog* GetFontsOptionsDialog(TCustomActionMainMenuBar* MainMenuBar) {
  return ObtainDialog<TxFontsOptionsDialog>(DialogKindFrame,
                                            [&](TxFontsOptionsDialog& D) { D.ActionMainMenuBar = MainMenuBar; });
}
TxXMLFormattingOptionsDialog* GetXMLFormattingOptionsDialog() {
  return ObtainDialog<TxXMLFormattingOptionsDialog>(DialogKindFrame);
}

TxFindDialog* GetFindDialog() { return ObtainDialog<TxFindDialog>(DialogKindFrame); }
TxSearchReplaceDialog* GetSearchReplaceDialog() { return ObtainDialog<TxSearchReplaceDialog>(DialogKindFrame); }
TxSearchReplaceAllDialog* GetSearchReplaceAllDialog() {
  return ObtainDialog<TxSearchReplaceAllDialog>(DialogKindFrame);
}
TGoToLineDialog* GetGoToLineDialog() { return ObtainDialog<TGoToLineDialog>(DialogKindFrame); }
// The one getter with DialogKindSingle, for which SetUpDialogForm expects a bsSingleForm border.
TxPrintPageNotifier* GetPrintPageNotifierDialog() { return ObtainDialog<TxPrintPageNotifier>(DialogKindSingle); }
TPrintDialog* GetPrintDialog() {
  // The reference is to the stored pointer itself, so the dialog made here stays for later calls.
  std::unique_ptr<TPrintDialog>& D = LocalFileDialogs().Print;
  if (!D) D = std::make_unique<TPrintDialog>();
  return D.get();
}
TySnippetsDialog* GetSnippetsDialog(TyModel* SnippetsModel) {
  return ObtainDialog<TySnippetsDialog>(DialogKindSizeable,
                                        [&](TySnippetsDialog& Dialog) { Dialog.setSnippetsModel(SnippetsModel); });
}
TyShortcutsDialog* GetShortcutsDialog(TActionManagerW* ActionManager) {
  return ObtainDialog<TyShortcutsDialog>(DialogKindSizeable, [&](TyShortcutsDialog& Dialog) {
    Dialog.setActionManagerW(ActionManager);
    // The fixed clone: the manager's small icons, when it has managed ones.
    Dialog.SmallSVGImageListClone.Clear();
    // Without a manager, or with an icon list that has no items, the clone stays empty after the
    // clearing above.
    if (ActionManager)
      if (TySVGImageList* Small = ActionManager->getSmallSVGImageList(); Small && Small->getItems())
        Dialog.SmallSVGImageListClone.Clone(*Small);
    // Checked after the copy, because cloning the manager's list must not have changed the size
    // mode of this one.
    yAssert(Dialog.SmallSVGImageListClone.getImageSize() == TySVGImageListImageSize::isFixed, DialogsUnit,
            AssertFixedCloneLine);
  });
}

// A filter is a list of caption and pattern pairs joined by "|", so n pairs contain 2n - 1 bars.
// "XML|*.xml|All|*.*" has 3 bars, and (3 + 1) / 2 gives 2, the last pair counted from 1. A closing
// bar does not change the result, as 5 / 2 is also 2.
Integer LastFilterIndex(StringView Filter) {
  if (Filter.empty()) return 0;
  return static_cast<Integer>((std::count(Filter.begin(), Filter.end(), u'|') + 1) / 2);
}

// Hands out the same dialog to all callers, so it must be set up here before each use, and a
// second call changes the dialog that the first caller holds.
TOpenFileDialog* GetOpenFileDialog(StringView Title, StringView Filter, Integer FilterIndex, StringView InitialDir,
                                   bool AllowMultiSelect, String* InitialDirStorage) {
  std::unique_ptr<TOpenFileDialog>& D = LocalFileDialogs().Open;
  if (!D) D = std::make_unique<TOpenFileDialog>();
  // Clears what the previous use left behind, such as the file chosen then.
  D->DefaultExtW.clear();
  D->FileNameW.clear();
  D->FilterW = String(Filter);
  // Indexes count from 1; 0 or a negative value asks for the last filter of the list.
  D->FilterIndex = FilterIndex >= 1 ? FilterIndex : LastFilterIndex(Filter);
  // The storage first: a folder given by the caller wins over it.
  D->InitialDir.clear();
  D->setInitialDirStorage(InitialDirStorage);
  if (!InitialDir.empty()) D->InitialDir = String(InitialDir);
  D->TitleW = String(Title);
  D->AllowMultiSelect = AllowMultiSelect;
  return D.get();
}

// --- Server file dialogs, servers and logins --------------------------------

TyLoginDialog* GetLoginDialog() { return ObtainDialog<TyLoginDialog>(DialogKindFrame); }

TyServersDialog* GetServersDialog(TyModel* ServersModel) {
  return ObtainDialog<TyServersDialog>(DialogKindSizeable,
                                       [&](TyServersDialog& Dialog) { Dialog.setServersModel(ServersModel); });
}

namespace {

// The shared save dialog of the slot, made on first use and prepared.
template <class T>
T* PrepareSaveFileDialog(std::unique_ptr<T>& D, StringView Title, StringView Filter, Integer FilterIndex,
                         StringView InitialDir, String* InitialDirStorage) {
  if (!D) D = std::make_unique<T>();
  D->Filter = String(Filter);
  // Taken as given: the rule of GetOpenFileDialog that an index below 1 means the last filter does
  // not apply to the save dialogs.
  D->FilterIndex = FilterIndex;
  // The storage first: a folder given by the caller wins over it.
  D->InitialDir.clear();
  D->setInitialDirStorage(InitialDirStorage);
  if (!InitialDir.empty()) D->InitialDir = String(InitialDir);
  D->Title = String(Title);
  return D.get();
}

// The servers of "Servers.xml" for the server dialogs of callers that have
// no servers model of their own (the schema and catalog dialogs run by
// name): without one the servers box would list nothing.
std::unique_ptr<TyModelD>& SettingsServersModel() {
  static std::unique_ptr<TyModelD> Model;
  return Model;
}

TyModel* ServersModelOrSettings(TyModel* ServersModel) {
  // A model from the caller wins. The own model is made when it is first needed and then shared by
  // the open and save dialogs; ReleaseServerDialogs destroys it.
  if (ServersModel) return ServersModel;
  std::unique_ptr<TyModelD>& Own = SettingsServersModel();
  if (!Own) {
    Own = std::make_unique<TyModelD>();
    Own->setXPath(u"VX:servers");
    Own->setFileName(u"Servers.xml");
  }
  return Own.get();
}

// Gives each caller, named by its GUID, a dialog of its own, so what one caller sets up does not
// show in the dialog of another. Entries hold pointers, so a growing vector leaves the dialogs in
// place.
template <class T>
struct TyServerDialogTable {
  std::vector<std::pair<TGUID, std::unique_ptr<T>>> Entries;
  // The caller's dialog, made and set up on its first request.
  T* Obtain(const TGUID& Caller, TyModel* ServersModel) {
    // For a known caller the existing dialog is returned and ServersModel is not looked at: the
    // model of the first request stays.
    for (auto& [GUID, Dialog] : Entries)
      if (GUID == Caller) return Dialog.get();
    auto Made = std::make_unique<T>();
    TFTPOrWebDAVServerDialog* Form = Made->getFTPOrWebDAVServerDialog();
    SetUpDialogForm(Form, DialogKindSizeable);
    Form->ServersModel->setModel(ServersModelOrSettings(ServersModel));
    // Stored only after the set-up has succeeded; if that throws, the new dialog is destroyed and
    // the next request starts afresh.
    Entries.emplace_back(Caller, std::move(Made));
    return Entries.back().second.get();
  }
};

// Opening and saving have separate tables, so one GUID can have a dialog in each.
TyServerDialogTable<TyOpenFromFTPOrWebDAVServerDialog>& OpenServerDialogs() {
  static TyServerDialogTable<TyOpenFromFTPOrWebDAVServerDialog> Table;
  return Table;
}

TyServerDialogTable<TySaveToFTPOrWebDAVServerDialog>& SaveServerDialogs() {
  static TyServerDialogTable<TySaveToFTPOrWebDAVServerDialog> Table;
  return Table;
}

}  // namespace

TSaveFileDialog* GetSaveFileDialog(StringView Title, StringView Filter, Integer FilterIndex, StringView InitialDir,
                                   String* InitialDirStorage) {
  return PrepareSaveFileDialog(LocalFileDialogs().Save, Title, Filter, FilterIndex, InitialDir, InitialDirStorage);
}

TSaveFileDialogForXMLFiles* GetSaveFileDialogForXMLFiles(StringView Title, StringView Filter, Integer FilterIndex,
                                                         StringView InitialDir) {
  // Passes no folder storage, which also removes one left on the dialog by an earlier set-up.
  return PrepareSaveFileDialog(LocalFileDialogs().SaveForXMLFiles, Title, Filter, FilterIndex, InitialDir, nullptr);
}

TOpenURLDialog* GetOpenURLDialog() { return ObtainDialog<TOpenURLDialog>(DialogKindFrame); }

TySaveAllFilesDialog* GetSaveAllFilesDialog(TActionManagerW* ActionManager) {
  return ObtainDialog<TySaveAllFilesDialog>(
      DialogKindSizeable,
      [&](TySaveAllFilesDialog& Dialog) {
        Dialog.ActionManagerW = ActionManager;
        Dialog.SmallSVGImageListClone.Clear();
        // The list was cleared just before, so without a manager or icons the dialog shows none
        // instead of older ones.
        if (ActionManager)
          if (TySVGImageList* Small = ActionManager->getSmallSVGImageList(); Small && Small->getItems())
            Dialog.SmallSVGImageListClone.Clone(*Small);
      },
      [](TySaveAllFilesDialog& Dialog) { Dialog.FilesListView->Clear(); });
}

// --- The table import ---------------------------------------------------------

TyImportCSVChooseFileDialog* GetImportCSVChooseFileDialog() {
  return ObtainDialog<TyImportCSVChooseFileDialog>(DialogKindFrame);
}
TyImportExcelChooseFileDialog* GetImportExcelChooseFileDialog() {
  return ObtainDialog<TyImportExcelChooseFileDialog>(DialogKindFrame);
}
TyImportCSVEditScenarioDialog* GetImportCSVEditScenarioDialog() {
  return ObtainDialog<TyImportCSVEditScenarioDialog>(DialogKindSizeable);
}
TyImportExcelEditScenarioDialog* GetImportExcelEditScenarioDialog() {
  return ObtainDialog<TyImportExcelEditScenarioDialog>(DialogKindSizeable);
}
TyImportCSVChooseScenarioDialog* GetImportCSVChooseScenarioDialog() {
  return ObtainDialog<TyImportCSVChooseScenarioDialog>(DialogKindSizeable);
}
TyImportExcelChooseScenarioDialog* GetImportExcelChooseScenarioDialog() {
  return ObtainDialog<TyImportExcelChooseScenarioDialog>(DialogKindSizeable);
}

TxAssignSchemaDialog* GetAssignSchemaDialog(TyModel* ServersModel) {
  return ObtainDialog<TxAssignSchemaDialog>(DialogKindFrame,
                                            [&](TxAssignSchemaDialog& D) { D.ServersModel = ServersModel; });
}
TyChooseSchemaDialog* GetChooseSchemaDialog(TyModel* ServersModel, StringView Caption) {
  return ObtainDialog<TyChooseSchemaDialog>(DialogKindFrame, [&](TyChooseSchemaDialog& D) {
    D.ServersModel = ServersModel;
    D.SetText(Caption);
  });
}
TyFrameworkDialog* GetFrameworkDialog(TyModel* ServersModel) {
  return ObtainDialog<TyFrameworkDialog>(DialogKindFrame, [&](TyFrameworkDialog& D) { D.ServersModel = ServersModel; });
}
TyFrameworksDialog* GetFrameworksDialog(TyModel* FrameworksModel, TyModel* ServersModel) {
  return ObtainDialog<TyFrameworksDialog>(DialogKindSizeable, [&](TyFrameworksDialog& D) {
    D.setFrameworksModel(FrameworksModel);
    D.ServersModel = ServersModel;
  });
}
TyGenerateSampleXMLDialog* GetGenerateSampleXMLDialog(const Ref<IyURL>& SchemaURL) {
  // The braces fill the place of the first callback; the schema URL goes into the second, as the
  // clearing of the file list does in GetSaveAllFilesDialog.
  return ObtainDialog<TyGenerateSampleXMLDialog>(DialogKindSizeable, {},
                                                 [&](TyGenerateSampleXMLDialog& D) { D.setSchemaURL(SchemaURL); });
}
TyGenerateXYZDialog* GetGenerateXYZDialog() { return ObtainDialog<TyGenerateXYZDialog>(DialogKindFrame); }

// The dialogs go first, because they may have been given the own servers model, which is destroyed
// last.
void ReleaseServerDialogs() {
  OpenServerDialogs().Entries.clear();
  SaveServerDialogs().Entries.clear();
  SettingsServersModel().reset();
}

// A caller that has used both an open and a save dialog counts twice.
Integer ServerDialogCount() {
  return static_cast<Integer>(OpenServerDialogs().Entries.size() + SaveServerDialogs().Entries.size());
}

TyOpenFromFTPOrWebDAVServerDialog* GetOpenFromServerDialog(const TGUID& Caller, TyModel* ServersModel, StringView Title,
                                                           StringView InitialFolder, bool AllowMultiSelect,
                                                           std::string* FolderStorage) {
  // Caller picks the dialog; everything set below is renewed on each call, so nothing from the
  // last use carries over in these settings.
  TyOpenFromFTPOrWebDAVServerDialog* D = OpenServerDialogs().Obtain(Caller, ServersModel);
  D->setCaptionW(Title);
  D->getFTPOrWebDAVServerDialog()->FolderListExplorer->setMultiSelect(AllowMultiSelect);
  // An empty folder is passed on as empty text without being parsed as a URL; any other goes
  // through StripPassword before the dialog gets it.
  D->setInitialFolder(InitialFolder.empty() ? String() : StripPassword(New<CyURL>(InitialFolder))->getToStr());
  D->setInitialFolderStorage(FolderStorage);
  D->setFilterW(CyFileFilter::GetFilters({u"*"}));
  // The filter list holds a single entry, so index 1 is the only one that fits.
  D->setFilterIndex(1);
  return D;
}

TySaveToFTPOrWebDAVServerDialog* GetSaveToServerDialog(const TGUID& Caller, TyModel* ServersModel, StringView Title,
                                                       const Ref<IyURL>& DocumentURL, std::string* FolderStorage) {
  TySaveToFTPOrWebDAVServerDialog* D = SaveServerDialogs().Obtain(Caller, ServersModel);
  D->setCaptionW(Title);
  D->setInitialFolderStorage(FolderStorage);
  if (DocumentURL) {
    // Name and folder are both taken from the URL that StripPassword returns, not from DocumentURL
    // itself.
    const Ref<IyURL> URL = StripPassword(DocumentURL);
    D->setDefaultFileNameW(URL->getFileNameExt());
    D->setInitialFolder(URL->getParts({urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr, urlFolders}));
  } else {
    // Sets both values even without a document, or the dialog would keep the name and folder of
    // the one saved before.
    D->setDefaultFileNameW(u"*.*");
    D->setInitialFolder(u"");
  }
  D->setFilterW(CyFileFilter::GetFilters({u"*"}));
  D->setFilterIndex(1);
  return D;
}

// --- XSLT parameters and set-up, XML catalogs, schema viewer -----------------

namespace {

// The small clone of the main manager's icons for a "Choose >" menu.
template <class T>
void CloneSmallImages(T& Dialog, TActionManagerW* ActionManager) {
  // The size mode is set before cloning and checked again after it. T can be any dialog that has
  // these two members.
  Dialog.SmallSVGImageListClone.setImageSize(TySVGImageListImageSize::isSmall);
  Dialog.ChooseDTDOrSchemaPopupMenu->UseDefaultFont = false;
  if (ActionManager)
    if (TySVGImageList* Small = ActionManager->getSmallSVGImageList(); Small && Small->getItems())
      Dialog.SmallSVGImageListClone.Clone(*Small);
  yAssert(Dialog.SmallSVGImageListClone.getImageSize() == TySVGImageListImageSize::isSmall, DialogsUnit,
          AssertSmallCloneLine);
  yAssert(!Dialog.ChooseDTDOrSchemaPopupMenu->UseDefaultFont, DialogsUnit, AssertSmallCloneLine);
}

// The tools' view of the registry's set-up dialog.
class TySetupXSLTransformationDialogHost final : public IySetupXSLTransformationDialog {
 public:
  explicit TySetupXSLTransformationDialogHost(TSetupXSLTransformationDialog* D) : _D(D) {}
  String getXMLURL() override { return _D->getXMLURL(); }
  void setXMLURL(StringView V) override { _D->setXMLURL(V); }
  String getXSLTURL() override { return _D->getXSLTURL(); }
  void setXSLTURL(StringView V) override { _D->setXSLTURL(V); }
  String getParameters() override { return _D->getParameters(); }
  void setParameters(StringView V) override { _D->setParameters(V); }
  String getSaveOutputPathOrURL() override { return _D->getSaveOutputPathOrURL(); }
  void setSaveOutputPathOrURL(StringView V) override { _D->setSaveOutputPathOrURL(V); }
  bool getSaveOutput() override { return _D->getSaveOutput(); }
  void setSaveOutput(bool V) override { _D->setSaveOutput(V); }
  bool getOpenOutputInBrowser() override { return _D->getOpenOutputInBrowser(); }
  void setOpenOutputInBrowser(bool V) override { _D->setOpenOutputInBrowser(V); }
  bool getOpenOutputInEditor() override { return _D->getOpenOutputInEditor(); }
  void setOpenOutputInEditor(bool V) override { _D->setOpenOutputInEditor(V); }
  bool getOpenOutputInOutputView() override { return _D->getOpenOutputInOutputView(); }
  void setOpenOutputInOutputView(bool V) override { _D->setOpenOutputInOutputView(V); }
  // Narrows the modal result to a yes or no: anything but mrOk is false.
  bool ShowModal() override { return _D->ShowModal() == mrOk; }
  TSetupXSLTransformationDialog* _D;
};

// Holds the adapter between calls, because the factory below hands out a plain pointer to it.
std::unique_ptr<TySetupXSLTransformationDialogHost>& SetupDialogHost() {
  static std::unique_ptr<TySetupXSLTransformationDialogHost> Host;
  return Host;
}

}  // namespace

TyXSLTParametersDialog* GetXSLTParametersDialog(TActionManagerW* ActionManager) {
  return ObtainDialog<TyXSLTParametersDialog>(
      DialogKindSizeable, [&](TyXSLTParametersDialog& Dialog) { Dialog.setActionManagerW(ActionManager); });
}

TSetupXSLTransformationDialog* GetSetupXSLTransformationDialog(TActionManagerW* ActionManager, TyModel* ServersModel,
                                                               bool ByXML, bool ByXSLT) {
  return ObtainDialog<TSetupXSLTransformationDialog>(
      DialogKindFrame,
      [&](TSetupXSLTransformationDialog& Dialog) {
        // The lambda captures the arguments by reference, so it may run only while this call
        // lasts.
        Dialog.setActionManagerW(ActionManager);
        Dialog.setServersModel(ServersModel);
        CloneSmallImages(Dialog, ActionManager);
      },
      [&](TSetupXSLTransformationDialog& Dialog) {
        Dialog.setByXML(ByXML);
        Dialog.setByXSLT(ByXSLT);
      });
}

TyXMLCatalogsDialog* GetXMLCatalogsDialog(TActionManagerW* ActionManager, TyModel* ServersModel,
                                          TyModel* XMLCatalogsModel) {
  return ObtainDialog<TyXMLCatalogsDialog>(DialogKindSizeable, [&](TyXMLCatalogsDialog& Dialog) {
    Dialog.setActionManagerW(ActionManager);
    Dialog.setServersModel(ServersModel);
    Dialog.setXMLCatalogsModel(XMLCatalogsModel);
    Dialog.AddXMLCatalogPopupMenu->UseDefaultFont = false;
    yAssert(!Dialog.AddXMLCatalogPopupMenu->UseDefaultFont, DialogsUnit, AssertSmallCloneLine);
  });
}

TySchemaViewer* GetSchemaViewer(TActionManagerW* ActionManager, const Ref<IyXMLSyntaxItem>& Schema) {
  return ObtainDialog<TySchemaViewer>(
      DialogKindSizeable, [&](TySchemaViewer& Dialog) { Dialog.setMainActionManagerW(ActionManager); },
      [&](TySchemaViewer& Dialog) { Dialog.XMLModelInspector->Open(Schema); });
}

void RegisterSetupXSLTransformationDialogFactory() {
  // The first argument is ignored, so the dialog does not depend on who asks for it.
  setSetupXSLTransformationDialogFactory([](const Ref<IyObject>&, bool ByXML, bool ByXSLT) {
    // The tools have no servers model of their own: the dialog's servers
    // box then reads "Servers.xml" itself.
    TSetupXSLTransformationDialog* D = GetSetupXSLTransformationDialog(nullptr, nullptr, ByXML, ByXSLT);
    std::unique_ptr<TySetupXSLTransformationDialogHost>& Host = SetupDialogHost();
    // The adapter is reused as long as it wraps the current dialog. After ReleaseDialogs a new
    // dialog may have another address, and then a new adapter is made. A pointer to the earlier
    // adapter ends there, so the tools should ask the factory each time.
    if (!Host || Host->_D != D) Host = std::make_unique<TySetupXSLTransformationDialogHost>(D);
    return static_cast<IySetupXSLTransformationDialog*>(Host.get());
  });
}

void UnregisterSetupXSLTransformationDialogFactory() {
  // The factory goes first, so that no request can make a new adapter after the old one is
  // destroyed.
  setSetupXSLTransformationDialogFactory(nullptr);
  SetupDialogHost().reset();
}
