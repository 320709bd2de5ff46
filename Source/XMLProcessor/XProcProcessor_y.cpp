/*
 * Checks XProc scripts through a Xerces processor made for each call, and hands out one shared
 * processor object. Validate chooses between schema validation and a plain XML check by the
 * version in the file type's script footprint. The mutex guards only the making and dropping of
 * the shared object, not a validation.
 */
#include "XMLProcessor/XProcProcessor_y.h"

#include <mutex>

#include "IO/Folders_y.h"
#include "XMLProcessor/JavaProcessors_y.h"

bool CyXProcProcessor::CanValidate(const Ref<IyFiletype>& Filetype) {
  return Filetype && Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXProcScript;
}

String CyXProcProcessor::SchemaURL() { return AppFrameworksURL(false) + u"XProc/xproc30.xsd"; }

bool CyXProcProcessor::Validate(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyFiletype> F = XMLInputData->getFiletype();
  // Without a file type or a script footprint Script is nil, which leads to the plain check below.
  Ref<IyXMLFootprintAsXProcScript> Script = F ? F->getAsXMLAsXProcScript() : nullptr;
  Ref<IyXMLProcessor> Xerces = New<CyXerces2XMLProcessor>();
  if (Script && Script->getVersion() == u"3.0") {
    Ref<IyXMLSchemas> Schemas = New<CyXMLSchemas>();
    Schemas->setSchemaURLByNamespaceURI(XProcNamespace, SchemaURL());
    return Xerces->ValidateXMLDocumentAgainstXMLSchemas(XMLInputData, Schemas, u"", XMLErrs);
  }
  return Xerces->CheckXMLDocument(XMLInputData, XMLErrs);
}

Ref<IyProcessorInfo> CyXProcProcessor::getProcessorInfo() { return New<CyProcessorInfo>(Name, Name); }

namespace {

std::mutex XProcLock;
// Does no locking itself, so its callers must hold XProcLock.
Ref<IyXProcProcessor>& XProcInstance() {
  static Ref<IyXProcProcessor> Instance;
  return Instance;
}

}  // namespace

Ref<IyXProcProcessor> XProcProcessorInstance() {
  std::lock_guard Guard(XProcLock);
  if (!XProcInstance()) XProcInstance() = New<CyXProcProcessor>();
  return XProcInstance();
}

void ReleaseXProcProcessorInstance() {
  std::lock_guard Guard(XProcLock);
  XProcInstance() = nullptr;
}
