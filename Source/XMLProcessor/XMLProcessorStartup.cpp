// The processors' layer start-up step.
#include "System/Startup_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XMLProcessor/DataSourceResolver_y.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"
#include "XMLProcessor/XMLCatalogResolver_y.h"

void StartupXMLProcessor() {
  // The DOM helper of the engine's nodes.
  RegisterMSXMLDOMHelper();
  OnShutdown([] { UnregisterMSXMLDOMHelper(); });
  // The resolver's front end asks the XML catalogs, which load through the
  // engine. The user's frameworks list comes with the settings.
  RegisterResolverCatalog();
  OnShutdown([] { UnregisterResolverCatalog(); });
  // The redirector is made on first use, from any thread; its cache and the
  // open documents go at shut-down.
  OnShutdown([] {
    SetOpenDocumentsInstance(nullptr);
    ReleaseRedirectorInstance();
  });
  // The engine's fetches and the schema documents the processors open go
  // through the redirector from now on.
  RegisterInternetProtocol(New<CyDataSourceResolver>());
  OnShutdown([] { UnregisterInternetProtocol(); });
  // Grammars of documents on this computer come from servers only through
  // the catalogs; the program's main allows more when the project's
  // preference says so, once the settings session runs.
  SetXMLInputDataOpener([](const Ref<IyURL>& URL) { return RedirectorInstance()->OpenAsXMLInputData(URL); });
  OnShutdown([] { SetXMLInputDataOpener(nullptr); });
  // The processor framework's option objects, scenario lists, managers and
  // XProc and SchXSLT processors are made on first use; they go before the
  // settings service.
  OnShutdown([] {
    ReleaseTransformationScenarios();
    ReleaseProcessorManagers();
    ReleaseXProcProcessorInstance();
    ReleaseSchXSLT2SchematronProcessorInstance();
    CySchematronProcessor::ClearCache();
    ReleaseProcessorOptions();
  });
}
