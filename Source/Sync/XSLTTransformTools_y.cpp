#include "Sync/XSLTTransformTools_y.h"

#include "Commands/Command_xI.h"
#include "Editor/Editor_xT.h"
#include "IO/TemporaryFile_y.h"
#include "Sync/ToolsDialogs_y.h"
#include "Sync/ToolsUA_y.h"
#include "Sync/XSLTOutput_y.h"
#include "System/String_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

// The URL of the active document.
Ref<IyURL> TransformActiveURL() {
  return FilesInstance()->getActive()->getEditor()->getMarkupDocument()->getFiletype()->getURL();
}

// The scenario of the document, after the set-up dialog when it has none
// yet; nil when the user cancelled it.
template <class TyLookup>
Ref<IyTransformationScenario> TransformScenarioOf(const Ref<IyURL>& URL, TyLookup Lookup) {
  Ref<IyTransformationScenario> Scenario = Lookup(URL);
  if (Scenario) return Scenario;
  ToolsDialogsInstance()->SetupXSLTTransformation();
  return Lookup(URL);
}

// The output method the stylesheet declares; empty when none.
String TransformOutputMethodOf(const Ref<IyXMLInputData>& XSLTInputData) {
  const Ref<IyFiletype> Filetype = XSLTInputData->getFiletype();
  const Ref<IyXMLFootprint> Footprint = Filetype ? Filetype->getAsXML() : nullptr;
  const Ref<IyXMLFootprintAsXSLTStylesheet> Stylesheet = Footprint ? Footprint->getAsXSLTStylesheet() : nullptr;
  return Stylesheet ? Stylesheet->getOutputMethod() : String();
}

// Steps 6 to 11 of a run: transform, write the result, report.
void TransformWithScenario(const Ref<IyTransformationScenario>& Scenario, const Ref<IyXMLInputData>& XSLTInputData,
                           const Ref<IyXSLTParameters>& XSLTParameters, const Ref<IyXMLInputData>& XMLInputData) {
  const bool OpenInBrowser = yString::ToBoolean(Scenario->getOpenOutputInBrowser());
  const bool OpenInEditor = yString::ToBoolean(Scenario->getOpenOutputInEditor());
  const bool OpenInView = yString::ToBoolean(Scenario->getOpenOutputInOutputView());
  const bool SaveOutput = yString::ToBoolean(Scenario->getSaveOutput());
  String OutputURL = SaveOutput ? Scenario->getSaveOutputURL() : Scenario->getXSLTURL();
  const Ref<IyBlob> OutputBlob = New<CyBlob>();
  const Ref<IyToolsUAError> Errors = New<CyToolsUAError>();
  const Ref<IyToolsUAOutput> Output = New<CyToolsUAOutput>(OpenInBrowser, OpenInEditor, OpenInView);
  Errors->BeginShowError();
  Output->BeginShowOutput();
  Ref<IyXMLErrs> XMLErrs, XSLTMessages;
  bool Done = false;
  try {
    const Ref<IyXSLTProcessor> Processor =
        CyProcessorSelector::GetXSLTProcessor_SPECIFIED_BY_USER_(XSLTInputData->getFiletype());
    {
      Ref<IyOutputStream> Stream = OutputBlob->CreateOutputStream();
      Done = Processor->TransformFromXMLInputData(XSLTInputData, XSLTParameters, XMLInputData, Stream, nullptr, true,
                                                  XMLErrs, XSLTMessages);
      FinishIfFinishable(Stream);
    }
    if (Done) {
      Ref<IyFiletype> Filetype;
      XSLTOutputFileName(TransformOutputMethodOf(XSLTInputData), SaveOutput, OutputURL,
                         OutputBlob->CreateRewindableInputStream(), Filetype);
    }
  } catch (...) {
    // The windows stay as the run's start left them; only their run state
    // ends.
    Errors->EndRun();
    Output->EndRun();
    throw;
  }
  if (Done) {
    Errors->EndShowError();
    Output->EndShowOutput(OutputBlob, XSLTMessages, SaveOutput, OutputURL);
  } else {
    Errors->EndShowError(XMLErrs);
    Output->EndShowOutput(XSLTMessages);
  }
}

}  // namespace

bool CyXSLTTransformActiveXMLFileTool::CanRun(const Ref<IyURL>&) {
  return ToolsDialogsInstance()->CanSetupXSLTTransformation();
}

void CyXSLTTransformActiveXMLFileTool::Run(const Ref<IyURL>&) {
  const Ref<IyXMLInputData> Active = RedirectorInstance()->OpenAsXMLInputData(TransformActiveURL());
  const Ref<IyTransformationScenario> Scenario =
      TransformScenarioOf(Active->getFiletype()->getURL(), [](const Ref<IyURL>& U) { return GetXMLScenario(U); });
  if (!Scenario) return;
  const Ref<IyXMLInputData> XSLTInputData =
      RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(Scenario->getXSLTURL()));
  const Ref<IyXSLTParameters> XSLTParameters = New<CyXSLTParameters>(Scenario->getParameters());
  const Ref<IyXMLInputData> XMLInputData = RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(Scenario->getXMLURL()));
  TransformWithScenario(Scenario, XSLTInputData, XSLTParameters, XMLInputData);
}

bool CyXSLTTransformActiveXSLTFileTool::CanRun(const Ref<IyURL>&) {
  return ToolsDialogsInstance()->CanSetupXSLTTransformation();
}

void CyXSLTTransformActiveXSLTFileTool::Run(const Ref<IyURL>&) {
  const Ref<IyURL> URL = TransformActiveURL();
  const Ref<IyTransformationScenario> Scenario =
      TransformScenarioOf(URL, [](const Ref<IyURL>& U) { return GetXSLTScenario(U); });
  if (!Scenario) return;
  Ref<IyXMLInputData> XSLTInputData, XMLInputData;
  Ref<IyXSLTParameters> XSLTParameters;
  PrepareXSLTTransformationByXSLT(URL, XSLTInputData, XSLTParameters, XMLInputData);
  TransformWithScenario(Scenario, XSLTInputData, XSLTParameters, XMLInputData);
}
