/*
 * Decides whether the active document can be given a transformation scenario and runs the dialog
 * that edits it. Both adapters go through SetupEditor and ShowSetup and differ only in the
 * Stylesheet flag; CyToolsDialogs picks the adapter from the active document's namespace. The
 * active editor is looked up afresh on each call, so an answer from CanShow holds only until the
 * active document changes.
 */
#include "Sync/ToolsDialogs_y.h"

#include "Commands/Command_xI.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Sync/SyncManager_y.h"
#include "Sync/ToolHosts_y.h"
#include "System/String_y.h"
#include "System/Values_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

constexpr StringView ToolsDialogsUnit = u"Sync/ToolsDialogs_y.cpp";
constexpr Integer AssertCanSetup = 1;

// The active document's editor; nil without one.
TxEditor* SetupActiveEditor() {
  const Ref<IxFiles> Files = FilesInstance();
  return Files ? Files->getActive()->getEditor() : nullptr;
}

// The active editor when its document is XML (a stylesheet exactly when
// Stylesheet), has a name and so can be keyed; else nil.
TxEditor* SetupEditor(bool Stylesheet) {
  TxEditor* Editor = SetupActiveEditor();
  if (!Editor) return nullptr;
  const Ref<IyFiletype> Filetype = Editor->getMarkupDocument()->getFiletype();
  if (!Filetype || Filetype->getID() != idXML) return nullptr;
  // Keeps the two adapters exclusive: for a stylesheet the left side is true, so the XML adapter
  // (Stylesheet false) gets nil and the XSLT adapter passes.
  if ((Filetype->getIDNamespace() == idnXSLTStylesheet) != Stylesheet) return nullptr;
  return Editor->getIsUntitled() ? nullptr : Editor;
}

// Ignores whether the document is untitled: an untitled stylesheet still selects the XSLT adapter,
// whose CanShow then refuses it through SetupEditor.
bool SetupActiveIsStylesheet() {
  TxEditor* Editor = SetupActiveEditor();
  const Ref<IyFiletype> Filetype = Editor ? Editor->getMarkupDocument()->getFiletype() : nullptr;
  return Filetype && Filetype->getIDNamespace() == idnXSLTStylesheet;
}

IySetupXSLTransformationDialog* SetupDialog(bool ByXML, bool ByXSLT) {
  IySetupXSLTransformationDialog* D = GetSetupXSLTransformationDialog(nullptr, ByXML, ByXSLT);
  if (!D) throw QuillException(u"The XSLT transformation set-up dialog is not available.");
  return D;
}

// Shows the dialog for the active document and stores its scenario when the
// user confirms. Stylesheet: the document is the stylesheet of the scenario.
void ShowSetup(bool Stylesheet) {
  TxEditor* Editor = SetupEditor(Stylesheet);
  // Show called directly on an adapter that cannot show does nothing, whereas
  // SetupXSLTTransformation asserts.
  if (!Editor) return;
  const Ref<IyURL> URL = Editor->getURL();
  // Exactly one mode flag is set: Stylesheet false gives ByXML true and ByXSLT false. A missing
  // dialog raises here, before any scenario is read or synchronisation is touched.
  IySetupXSLTransformationDialog* D = SetupDialog(!Stylesheet, Stylesheet);
  const Ref<IyTransformationScenario> Scenario = Stylesheet ? GetXSLTScenario(URL) : GetXMLScenario(URL);
  // Both branches set the same eight fields, since the process has a single dialog and a field
  // left out would keep its value from the previous showing.
  if (Scenario) {
    D->setXMLURL(Scenario->getXMLURL());
    D->setXSLTURL(Scenario->getXSLTURL());
    D->setParameters(Scenario->getParameters());
    D->setSaveOutput(yString::ToBoolean(Scenario->getSaveOutput()));
    D->setSaveOutputPathOrURL(Scenario->getSaveOutputURL());
    D->setOpenOutputInBrowser(yString::ToBoolean(Scenario->getOpenOutputInBrowser()));
    D->setOpenOutputInEditor(yString::ToBoolean(Scenario->getOpenOutputInEditor()));
    D->setOpenOutputInOutputView(yString::ToBoolean(Scenario->getOpenOutputInOutputView()));
  } else {
    D->setXMLURL(Stylesheet ? String() : URL->getToStr());
    D->setXSLTURL(Stylesheet ? URL->getToStr() : String());
    D->setParameters(u"");
    D->setSaveOutput(false);
    D->setSaveOutputPathOrURL(u"");
    D->setOpenOutputInBrowser(false);
    D->setOpenOutputInEditor(false);
    D->setOpenOutputInOutputView(true);
  }
  if (!D->ShowModal()) return;
  // The fields are read into locals before synchronisation stops, so an exception while reading or
  // converting them leaves it running.
  const String XMLURL = D->getXMLURL(), XSLTURL = D->getXSLTURL(), Parameters = D->getParameters();
  const String SaveOutput = yBoolean::ToStr(D->getSaveOutput());
  const String SaveOutputURL = PathOrURLToURL(D->getSaveOutputPathOrURL());
  const String InBrowser = yBoolean::ToStr(D->getOpenOutputInBrowser());
  const String InEditor = yBoolean::ToStr(D->getOpenOutputInEditor());
  const String InView = yBoolean::ToStr(D->getOpenOutputInOutputView());
  // The views and the background validation read the scenarios.
  bool ActualSync = false;
  // ActualSync links this stop to the restart: the same variable goes to StartSynchronizing on
  // both the normal and the failing path.
  SyncManagerInstance()->StopSynchronizing(ActualSync);
  try {
    // Keyed by the document's own URL, whatever the dialog's fields say.
    if (Stylesheet) {
      // The two calls order their URLs differently: here the document's own URL comes first, in
      // AddXMLScenario second, after the stylesheet's.
      AddXSLTScenario(URL->getToStr(), XMLURL, Parameters, SaveOutput, SaveOutputURL, InBrowser, InEditor, InView);
    } else {
      AddXMLScenario(XSLTURL, URL->getToStr(), Parameters, SaveOutput, SaveOutputURL, InBrowser, InEditor, InView);
    }
  } catch (...) {
    // Without this restart a failed store would leave the views unsynchronised; the exception then
    // goes on to the caller.
    SyncManagerInstance()->StartSynchronizing(ActualSync);
    throw;
  }
  SyncManagerInstance()->StartSynchronizing(ActualSync);
}

}  // namespace

bool CySetupXSLTTransformationByXMLToolsDialog::CanShow() { return SetupEditor(false) != nullptr; }
void CySetupXSLTTransformationByXMLToolsDialog::Show() { ShowSetup(false); }
bool CySetupXSLTTransformationByXSLTToolsDialog::CanShow() { return SetupEditor(true) != nullptr; }
void CySetupXSLTTransformationByXSLTToolsDialog::Show() { ShowSetup(true); }

Ref<IyToolsDialog> CyToolsDialogs::Chosen() {
  return SetupActiveIsStylesheet() ? _SetupXSLTTransformationByXSLTToolsDialog
                                   : _SetupXSLTTransformationByXMLToolsDialog;
}

bool CyToolsDialogs::CanSetupXSLTTransformation() {
  TxEditor* Editor = SetupActiveEditor();
  const Ref<IyFiletype> Filetype = Editor ? Editor->getMarkupDocument()->getFiletype() : nullptr;
  // Ends here for documents that are not XML, before an adapter is chosen.
  if (!Filetype || Filetype->getID() != idXML) return false;
  return Chosen()->CanShow();
}

void CyToolsDialogs::SetupXSLTTransformation() {
  yAssert(CanSetupXSLTTransformation(), ToolsDialogsUnit, AssertCanSetup);
  Chosen()->Show();
}

Ref<IyToolsDialogs> ToolsDialogsInstance() {
  // Initialised once, on the first call; later calls share the same object and its two adapters.
  static const Ref<IyToolsDialogs> Instance = New<CyToolsDialogs>();
  return Instance;
}
