// The main window's settings: the models through which it reaches the
// settings documents, the options it hands to the application command
// object when it first opens, the documents of the previous run it reopens
// and those of the command line it opens, and what it writes back when it
// closes.
//
// Open (OpenWindowReadSettings, once, the first time the window shows):
// bars, margin, text options without text wrap, font, indentation,
// completion, formatting and layout go to the command object; then the
// window's UpdateToolbars; then, unless the program runs for another
// program ("-Embedding"), the documents of the editor-group lists reopen
// (only when "reopen_files" is exactly "true"; a document that fails is
// skipped silently; the last active one comes to the front) and the command
// line's documents open (a failure is one warning, the next follows).
// Automatic validation, each group's bulk update and the groups' no-paint
// bracket always end, also after a failure. An "indent_width" that is no
// positive number takes the default copy's value.
//
// Text wrap (UpdateRealTextWrapOption, once the windows are open): added
// to the text options when "text_wrap" is "true", so that documents load
// unwrapped and wrap once.
//
// Close (CloseWindowWriteSettings): the titled documents of each editor
// group, in page order, replace that group's list when "reopen_files" is
// "true" (the lists stay otherwise); a URL is written without its password.
// Then the scenario lists drop what no longer applies, the options are
// written back (a failure there ends that step only) and the window layout
// is written.
//
// The models change the settings documents in memory; the service saves
// them at the end of the run. Main thread only.
#pragma once

#include <functional>

#include "Editor/EditorHelper_xT.h"
#include "Editor/ModelView_y.h"
#include "IO/CommandPrompt_y.h"

struct IxFiles;
struct IyKOLVO;

// The settings models of the main window (each named as the window's
// component of that name).
class TyMainWindowSettingsModels {
 public:
  // Owner: the window whose models they are (nil: none).
  explicit TyMainWindowSettingsModels(TWinControl* Owner = nullptr);
  TyMainWindowSettingsModels(const TyMainWindowSettingsModels&) = delete;
  TyMainWindowSettingsModels& operator=(const TyMainWindowSettingsModels&) = delete;

  // "Workspace.xml": the workspace, the recent documents and the documents
  // to reopen per editor group.
  TyModelD WorkspaceModel;
  TyModelM FileHistoryModel;
  TyModelM WorkspaceEditorGroup1Model, WorkspaceEditorGroup2Model, WorkspaceEditorGroup3Model;
  TyModelD WorkspaceSettingsModel;
  // "Preferences.xml".
  TyModelD BarsSettingsModel, EditorSettingsModel, FontSettingsModel, GeneralSettingsModel, IndentationSettingsModel,
      XMLCompletionSettingsModel, XMLFormattingSettingsModel;
  // The other settings files the window's commands hand on.
  TyModelD FrameworksModel, ScenariosByXMLModel, ScenariosByXSLTModel, ServersModel, SnippetsModel, XMLCatalogsModel;
  // Tells the window that the editor settings changed.
  TxEditorHelper EditorHelper;

  // The list of editor group Group (0 … 2).
  TyModelM& EditorGroupModel(Integer Group);
};

// Hands the servers, snippets and workspace models to the object-model
// facades (MainWindowModels); Unpublish takes them back (only those still
// these).
void PublishMainWindowModels(TyMainWindowSettingsModels& Models);
void UnpublishMainWindowModels(TyMainWindowSettingsModels& Models);

// What the open and close sequences work on.
struct TyMainWindowSettingsContext {
  TyMainWindowSettingsModels* Models = nullptr;
  IxFiles* Files = nullptr;
  IyKOLVO* EditorGroups = nullptr;
  // The command line: its files and folders, and whether the program runs
  // for another program.
  Ref<IyCommandPrompt> CommandLine;
  // The window's bars and views after the options changed (may be empty).
  std::function<void()> UpdateToolbars;
  // Writes the window layout (may be empty).
  std::function<void()> WriteWindowLayout;
  // Shows a warning (empty: the warning message box).
  std::function<void(StringView Text)> ShowWarning;
};

void OpenWindowReadSettings(const TyMainWindowSettingsContext& Context);
void UpdateRealTextWrapOption(TyMainWindowSettingsModels& Models, IxFiles& Files);
void CloseWindowWriteSettings(const TyMainWindowSettingsContext& Context);

// The steps on their own: the options both ways, the reopen and the
// command line's documents.
void ReadMainWindowOptions(TyMainWindowSettingsModels& Models, IxFiles& Files);
void WriteMainWindowOptions(TyMainWindowSettingsModels& Models, IxFiles& Files);
void ReopenDocuments(TyMainWindowSettingsModels& Models, IxFiles& Files, IyKOLVO& EditorGroups);
void OpenCommandLineDocuments(const TyMainWindowSettingsContext& Context);
void WriteEditorGroupLists(TyMainWindowSettingsModels& Models, IyKOLVO& EditorGroups);
