// The XSLT transformation set-up of the active document: whether the set-up
// dialog may be shown, the dialog filled from the document's stored scenario
// (or with defaults), and the scenario stored when the user confirms.
//
// An XML document that is no stylesheet is set up by its own URL (its XML
// scenario: the stylesheet to apply to it); a stylesheet by its URL (its
// XSLT scenario: the document to transform with it). An untitled document
// cannot be set up: a scenario is keyed by the document's URL.
//
// A confirmed dialog stores the scenario in the project's "Scenarios.xml"
// (XMLProcessor/TransformationScenarios_y) while the view synchronisation is
// stopped, and restarts it as it was; a cancelled dialog stores nothing and
// leaves the synchronisation alone. Confirming writes the four flags as
// "true"/"false" and the save location as a URL (PathOrURLToURL: a path
// becomes a file URL, anything else that is no URL the empty text); storing
// a row drops the stylesheet-scenario cache, so a lookup that found no
// scenario before the dialog finds the new one after it. The dialog itself comes from the slot
// that the dialogs fill (Sync/ToolHosts_y); without a registered dialog the
// set-up raises a clear error.
//
// Main thread only (modal dialog).
#pragma once

#include "System/Object_y.h"

struct IyToolsDialog : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{945F6934-94B5-43F8-B6E8-E2D790F18771}");
  virtual bool CanShow() = 0;
  virtual void Show() = 0;
};
Y_REGISTER_INTERFACE(IyToolsDialog);

// For the active XML document that is no stylesheet.
class CySetupXSLTTransformationByXMLToolsDialog final : public CyObject, public virtual IyToolsDialog {
 public:
  bool CanShow() override;
  void Show() override;
};

// For the active stylesheet.
class CySetupXSLTTransformationByXSLTToolsDialog final : public CyObject, public virtual IyToolsDialog {
 public:
  bool CanShow() override;
  void Show() override;
};

struct IyToolsDialogs : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{484E970D-C3D4-43E6-AEAC-0ACA12975E9B}");
  // False unless the active document has an editor and is XML; then the
  // stylesheet adapter's CanShow for a stylesheet, else the XML adapter's.
  virtual bool CanSetupXSLTTransformation() = 0;
  // Requires CanSetupXSLTTransformation (a failed check otherwise); shows
  // the adapter chosen the same way.
  virtual void SetupXSLTTransformation() = 0;
};
Y_REGISTER_INTERFACE(IyToolsDialogs);

class CyToolsDialogs final : public CyObject, public virtual IyToolsDialogs {
 public:
  bool CanSetupXSLTTransformation() override;
  void SetupXSLTTransformation() override;

 private:
  Ref<IyToolsDialog> Chosen();
  Ref<IyToolsDialog> _SetupXSLTTransformationByXMLToolsDialog = New<CySetupXSLTTransformationByXMLToolsDialog>();
  Ref<IyToolsDialog> _SetupXSLTTransformationByXSLTToolsDialog = New<CySetupXSLTTransformationByXSLTToolsDialog>();
};

// The one set-up object of the process, made on first use.
Ref<IyToolsDialogs> ToolsDialogsInstance();
