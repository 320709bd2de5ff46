// "Generate Sample XML": a root element, an optional prefix and how the
// sample generator treats optional parts, choices, repetitions, recursion
// and values, over the schema document the dialog is opened on (a DTD, a
// Relax NG schema or an XML Schema), with a live preview of the document
// that OK creates.
//
// Each show reads the schema again (root elements, prefix); the options
// stay as the user left them while the schema stays the same and return to
// their first values for another one. Every change restarts a 500 ms timer,
// so a burst of changes gives one preview. Every generation records the
// random generator's seed first: after OK the caller runs
// `RepeatRandomSeed` and then `getParameters(false)`, so the new document
// makes the random choices the last preview showed.
//
// Main thread only.
#pragma once

#include "Controls/WindowServices_y.h"
#include "Dialogs/DesignedDialog_y.h"
#include "Dialogs/SchemaSample_y.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XMLViews/Previewers_y.h"

class TyGenerateSampleXMLDialog : public TyDesignedDialog {
 public:
  explicit TyGenerateSampleXMLDialog(TWinControl* Owner);
  ~TyGenerateSampleXMLDialog() override;

  TLabelW* RootElementLabel = nullptr;
  TComboBoxW* RootElementCB = nullptr;
  TLabelW* PrefixLabel = nullptr;
  TEditW* PrefixEditW = nullptr;
  TCheckBoxW* AddOptionalElementsCB = nullptr;
  TComboBoxW* AddElementInChoiceCB = nullptr;
  TEditW* PreferredNumberOfRepeatingElementsE = nullptr;
  TEditW* MaxRecursionDepthE = nullptr;
  TComboBoxW* AddElementValuesCB = nullptr;
  TCheckBoxW* AddOptionalAttributesCB = nullptr;
  TComboBoxW* AddAttributeValuesCB = nullptr;
  TyXMLPreviewer* PreviewEditor = nullptr;
  Ref<CyTimer> UpdatePreviewTimer;

  // The workbench's options, given by the command before each show.
  TyXMLFormattingOptions WorkbenchXMLFormattingOptions;
  TyXMLLayoutOptions WorkbenchXMLLayoutOptions;
  bool IndentUsingSpaces = true;
  Integer IndentWidth = 2;

  Ref<IyURL> getSchemaURL() const { return _SchemaURL; }
  // Another schema (or nil) first clears the options.
  void setSchemaURL(const Ref<IyURL>& URL);
  void ClearOptions();

  // FormShow, then modal; the timer is stopped when the dialog closes.
  TModalResult ShowModal();
  void FormShow();
  // Restarts the preview timer (unless the form is being filled).
  void UpdatePreviewEditor();
  // The timer's work: the template with getParameters(true) into the preview.
  void UpdatePreview();
  void RepeatRandomSeed();
  NativeUInt getRandSeed() const { return _RandSeed; }

  TyXMLFileGeneratorOptions getOptions(bool IsPreview);
  Ref<IyParameters> getParameters(bool IsPreview);
  Ref<IyURL> getTemplateURL();
  TyXMLFormattingOptions getXMLFormattingOptions();
  TyXMLLayoutOptions getXMLLayoutOptions() { return WorkbenchXMLLayoutOptions; }
  const TySchemaSample& getSample() const { return _Sample; }
  TWinControl* getDefaultFocus() override { return RootElementCB; }

 private:
  Ref<IyURL> _SchemaURL;
  TySchemaSample _Sample;
  NativeUInt _RandSeed = 0;
  bool _IgnoreUpdatePreviewEditor = false;
};
