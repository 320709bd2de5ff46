// "New XML File with DTD or Schema": a two-step wizard that makes a new
// document from a DTD, a Relax NG schema, a Schematron schema or an XML
// Schema. Step 1 picks the schema (typed, browsed, from a server, from the
// open schema documents, or dropped); Next opens it through the syntax
// manager. Step 2 picks the root element and, for a schema with a target
// namespace, a prefix, and whether optional elements and the first element
// of each choice are written; a preview (500 ms after the last change)
// shows the document Finish creates. The caller loads `getTemplateURL` with
// `getParameters` into a new untitled document, check, format and start
// point on, as the preview does.
//
// "URL" names the schema without any password; with "Use relative path"
// only its file name and extension.
//
// Main thread only.
//
// The wizard proposes item 0 of the global elements as root and so skips the
// search for preferred roots that the generate-sample dialog makes.
#pragma once

#include "Controls/WindowServices_y.h"
#include "Dialogs/DesignedDialog_y.h"
#include "Dialogs/SchemaChooser_y.h"
#include "Dialogs/SchemaSample_y.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XMLViews/Previewers_y.h"

class TyModel;

class TxAssignSchemaDialog : public TyDesignedDialog {
 public:
  explicit TxAssignSchemaDialog(TWinControl* Owner);
  ~TxAssignSchemaDialog() override;

  // Step 1.
  TLabelW* Label6 = nullptr;
  TEditW* PathOrURLEditW = nullptr;
  TPushButtonW* BrowseButton = nullptr;
  TPushButtonW* ServersButton = nullptr;
  TPushButtonW* ChooseButton = nullptr;
  TCheckBoxW* UseRelativePathCB = nullptr;
  // Step 2.
  TLabelW* RootElementLabel = nullptr;
  TComboBoxW* RootElementCB = nullptr;
  TLabelW* PrefixLabel = nullptr;
  TEditW* PrefixEditW = nullptr;
  TCheckBoxW* AddOptionalElementsCB = nullptr;
  TCheckBoxW* AddFirstElementInAChoiceCB = nullptr;
  TLabelW* Label2 = nullptr;
  TyXMLPreviewer* PreviewEditor = nullptr;
  // Both steps.
  TPushButtonW* BackButton = nullptr;
  TPushButtonW* NextOrFinishButton = nullptr;
  TySchemaChooserMenu* ChooseDTDOrSchemaPopupMenu = nullptr;
  Ref<CyTimer> UpdatePreviewTimer;

  TyModel* ServersModel = nullptr;
  // The workbench's options, given by the command before each show.
  TyXMLFormattingOptions WorkbenchXMLFormattingOptions;
  TyXMLLayoutOptions WorkbenchXMLLayoutOptions;
  // The workbench's indentation, which the generated children follow.
  bool IndentUsingSpaces = true;
  Integer IndentWidth = 2;

  // Step 1 with an empty path, the two boxes unchecked; "Use relative
  // path" keeps its last state.
  TModalResult ShowModal();
  void FormShow();
  // 0 for step 1, 1 for step 2.
  Integer getStep() const { return _Step; }
  void UpdateControls() override;

  void BackActionExecute();
  void NextActionExecute();
  void FinishActionExecute();
  void BrowseActionExecute();
  void ServersActionExecute();
  void ChooseDTDOrSchemaActionExecute();
  // The first dropped URL becomes the path.
  void DropURLs(const std::vector<String>& URLs);

  void UpdatePreviewEditor();
  void UpdatePreview();

  TyXMLFileGeneratorOptions getOptions();
  Ref<IyURL> getTemplateURL();
  Ref<IyParameters> getParameters();
  TyXMLFormattingOptions getXMLFormattingOptions();
  TyXMLLayoutOptions getXMLLayoutOptions();
  const TySchemaSample& getSample() const { return _Sample; }
  TWinControl* getDefaultFocus() override { return PathOrURLEditW; }

 private:
  void ShowStep(Integer Step);
  CySchemaChooser MakeChooser() { return CySchemaChooser(true, false, PathOrURLEditW); }

  Integer _Step = 0;
  TySchemaSample _Sample;
  String _InitialLocalDirStorage;
  std::string _InitialFTPOrWebDAVDirStorage;
};
