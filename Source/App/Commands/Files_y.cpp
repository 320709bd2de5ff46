// The application-wide commands, the documents and the events.
#include "App/Commands/Files_y.h"

#include <utility>

#include "App/Commands/File_y.h"
#include "App/Commands/FileSchema_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FindDialogs_y.h"
#include "Editor/Editor_xT.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLProcessor/Templates_y.h"

namespace {

// The application object reaches the main window through two replaceable pairs of functions, and
// the documents through the editor groups. InstallFilesInstance makes the object and connects it
// to the file factory and the groups' update event; UninstallFilesInstance takes these connections
// down again. This plain pointer owns nothing: both callbacks read it when they run, so they find
// nil once it is cleared.
TxFiles* GInstalled = nullptr;

// The main window's full-screen state and switch (start-up installs them).
TxFilesFullScreenSwitch& FullScreenSwitch() {
  // Built on the first call with both functions empty, which the commands treat as no main window.
  // The reference lets the setter replace the pair in place.
  static TxFilesFullScreenSwitch Switch;
  return Switch;
}

// The main window's stay-on-top state and switch (start-up installs them).
TxFilesAlwaysOnTopSwitch& AlwaysOnTopSwitch() {
  static TxFilesAlwaysOnTopSwitch Switch;
  return Switch;
}

}  // namespace

TxFiles::TxFiles() {
  // The templates are made once here, and the getters hand out these same references for the
  // object's whole life.
  const TyApplicationTemplates Templates = CreateApplicationTemplates();
  _FiletypeTemplates = Templates.FiletypeTemplates;
  _FixedTemplates = Templates.FixedTemplates;
  _NewFileTemplate = Templates.NewFileTemplate;
  _UserTemplates = Templates.UserTemplates;
}

TxFiles::~TxFiles() noexcept = default;

void TxFiles::ActivateEvent() {
  if (CyWindowManagerWindows* Windows = WindowManagerRegistry()) Windows->InvalidateAll();
}

void TxFiles::DeactivateEvent() {
  if (CyWindowManagerWindows* Windows = WindowManagerRegistry()) Windows->InvalidateAll();
}

bool TxFiles::CanToggleAlwaysOnTop() { return true; }
// An empty std::function throws when called, so Get is tested first; a nil answer counts as not on
// top.
bool TxFiles::IsAlwaysOnTop() { return AlwaysOnTopSwitch().Get && AlwaysOnTopSwitch().Get().value_or(false); }

void TxFiles::ToggleAlwaysOnTop() {
  // The has_value test matters because IsAlwaysOnTop turns a nil answer into false: without it, a
  // missing window would lead to Set(true).
  if (!AlwaysOnTopSwitch().Get || !AlwaysOnTopSwitch().Set || !AlwaysOnTopSwitch().Get().has_value()) return;
  AlwaysOnTopSwitch().Set(!IsAlwaysOnTop());
}

TxFilesAlwaysOnTopSwitch SetFilesAlwaysOnTopSwitch(TxFilesAlwaysOnTopSwitch Switch) {
  // Answers the previous pair, so a caller can put it back later; passing a default-made pair
  // uninstalls the switch.
  return std::exchange(AlwaysOnTopSwitch(), std::move(Switch));
}

TxFilesFullScreenSwitch SetFilesFullScreenSwitch(TxFilesFullScreenSwitch Switch) {
  return std::exchange(FullScreenSwitch(), std::move(Switch));
}

bool TxFiles::CanToggleFullScreen() { return FullScreenSwitch().Get && FullScreenSwitch().Get().has_value(); }

bool TxFiles::IsFullScreen() { return FullScreenSwitch().Get && FullScreenSwitch().Get().value_or(false); }

void TxFiles::ToggleFullScreen() {
  // CanToggleFullScreen looks only at Get, so Set needs its own test here.
  if (!CanToggleFullScreen() || !FullScreenSwitch().Set) return;
  FullScreenSwitch().Set(!IsFullScreen());
}

void TxFiles::EditorBeginBlockUpdate(TxEditorBlockUpdates EditorBlockUpdates) {
  // The active editor is looked up anew here and in EditorEndBlockUpdate, so a pair brackets one
  // editor only while the same document stays active.
  if (TxEditor* Editor = getActive()->getEditor()) Editor->BeginBlockUpdate(EditorBlockUpdates, u"");
}

void TxFiles::EditorEndBlockUpdate(TxEditorBlockUpdates EditorBlockUpdates) {
  if (TxEditor* Editor = getActive()->getEditor()) Editor->EndBlockUpdate(EditorBlockUpdates);
}

void TxFiles::EditorGoToLine(Integer Line, Integer Linepos) {
  if (TxEditor* Editor = getActive()->getEditor()) Editor->GoToLine(Line, Linepos);
}

bool TxFiles::CanReplaceTextInOpenDocuments() {
  const Integer Count = getCount();
  // Document indexes run from 1 to Count inclusive: with three open, 1, 2 and 3 are asked until
  // one agrees. With none open the loop is skipped and the answer is false.
  for (Integer I = 1; I <= Count; ++I)
    if (getFiles(I)->CanSearchAndReplaceAnyText()) return true;
  return false;
}

void TxFiles::ReplaceTextInOpenDocuments() {
  _SearchReplaceAllDialog = GetSearchReplaceAllDialog();
  // The search text is taken over before Show, so the dialog appears already filled; without an
  // active editor it is shown as it stands.
  if (TxEditor* Editor = getActive()->getEditor()) TakeFindTextFromSelection(*_SearchReplaceAllDialog, *Editor);
  _SearchReplaceAllDialog->Show();
}

// Nothing is cached here: each call asks the editor groups, so an index holds only until their
// pages change.
Ref<IxFile> TxFiles::getActive() { return EditorGroups()->getActiveFile(); }
Integer TxFiles::getCount() { return EditorGroups()->getFileCount(); }
Ref<IxFile> TxFiles::getFiles(Integer Index) { return EditorGroups()->getFiles(Index); }

Ref<IyTemplateGroup> TxFiles::getFiletypeTemplates() { return _FiletypeTemplates; }
Ref<IyTemplateGroup> TxFiles::getFixedTemplates() { return _FixedTemplates; }
Ref<IyTemplateFile> TxFiles::getNewFileTemplate() { return _NewFileTemplate; }
Ref<IyTemplateGroup> TxFiles::getUserTemplates() { return _UserTemplates; }

TxFilesFiletypeEvent TxFiles::getOnOpen() { return _OnOpen; }
// Each event has one handler; setting another replaces it rather than adding to it.
void TxFiles::setOnOpen(TxFilesFiletypeEvent Event) { _OnOpen = std::move(Event); }
TxFilesFiletypeEvent TxFiles::getOnOpenWithTemplate() { return _OnOpenWithTemplate; }
void TxFiles::setOnOpenWithTemplate(TxFilesFiletypeEvent Event) { _OnOpenWithTemplate = std::move(Event); }
TxFilesURLEvent TxFiles::getOnOpenProject() { return _OnOpenProject; }
void TxFiles::setOnOpenProject(TxFilesURLEvent Event) { _OnOpenProject = std::move(Event); }
TxFilesURLEvent TxFiles::getOnOpenZip() { return _OnOpenZip; }
void TxFiles::setOnOpenZip(TxFilesURLEvent Event) { _OnOpenZip = std::move(Event); }
TxFilesGUIDFiletypeEvent TxFiles::getOnReopen() { return _OnReopen; }
void TxFiles::setOnReopen(TxFilesGUIDFiletypeEvent Event) { _OnReopen = std::move(Event); }
TxFilesGUIDFiletypeEvent TxFiles::getOnSave() { return _OnSave; }
void TxFiles::setOnSave(TxFilesGUIDFiletypeEvent Event) { _OnSave = std::move(Event); }
TxFilesSaveAsEvent TxFiles::getOnSaveAs() { return _OnSaveAs; }
void TxFiles::setOnSaveAs(TxFilesSaveAsEvent Event) { _OnSaveAs = std::move(Event); }
TxFilesFiletypeEvent TxFiles::getOnClose() { return _OnClose; }
void TxFiles::setOnClose(TxFilesFiletypeEvent Event) { _OnClose = std::move(Event); }

TyEditorPageOptions TxFiles::getEditorPageOptions() {
  // Filled through the getters at the time of the call; a default changed later needs a new call
  // to be seen.
  TyEditorPageOptions Options;
  Options.IsXMLElementNavigatorVisible = getIsXMLElementNavigatorVisible();
  Options.IsXMLErrorBarVisible = getIsXMLErrorBarVisible();
  Options.IndentationOptions = getIndentationOptions();
  Options.MarginOptions = getMarginOptions();
  Options.TextOptions = getTextOptions();
  Options.XMLCompletionOptions = getXMLCompletionOptions();
  Options.XMLFormattingOptions = getXMLFormattingOptions();
  Options.XMLFormattingTextDefault = getXMLFormattingTextDefault();
  Options.XMLFormattingTextPreserve = getXMLFormattingTextPreserve();
  Options.XMLLayoutOptions = getXMLLayoutOptions();
  Options.IndentUsingSpaces = getIndentUsingSpaces();
  Options.IndentWidth = getIndentWidth();
  return Options;
}

Ref<TxFiles> InstallFilesInstance() {
  Ref<TxFiles> Files = New<TxFiles>();
  // Set before the factory and the update callback are installed, since both depend on it.
  GInstalled = Files.get();
  SetFilesInstance(Files);
  SetOpenDocumentsInstance(Files);
  SetFileFactory([](const Ref<IxFiles>&, TPageW* Page) -> Ref<IxFile> {
    if (GInstalled == nullptr) return nullptr;
    return New<TxFile>(GInstalled, Page);
  });
  // Keeps the open documents' text table in step with the pages.
  EditorGroups()->OnFilesUpdated = [] {
    if (GInstalled != nullptr) GInstalled->UpdateOpenDocuments();
  };
  RegisterSchemaChooserDocuments();
  return Files;
}

void UninstallFilesInstance() {
  UnregisterSchemaChooserDocuments();
  // The groups are still used here, so they must outlive this call.
  EditorGroups()->OnFilesUpdated = nullptr;
  SetFileFactory(nullptr);
  SetOpenDocumentsInstance(nullptr);
  SetFilesInstance(nullptr);
  GInstalled = nullptr;
}
