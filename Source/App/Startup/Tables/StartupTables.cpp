// The table import's start-up: the script engine of the template writer
// and the reader of binary workbooks.
#include "App/Startup/Startup.h"
#include "Grammars/RelaxNG2SyntaxVisitor_y.h"
#include "Platform/FreeXL/FreeXLReader.h"
#include "Platform/Script/DuktapeEngine.h"
#include "Tables/ImportScenarioFiles_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"

void StartupUpToTables() {
  StartupUpToGrammars();
  // 10. The JavaScript engine that runs the templates' script blocks.
  RegisterDuktapeScriptEngine();
  OnShutdown([] { UnregisterDuktapeScriptEngine(); });
  // 11. The reader of binary workbooks.
  RegisterFreeXLReader();
  OnShutdown([] { UnregisterFreeXLReader(); });
  // 12. The scenario stores are made on first use; they let go of their
  //     settings documents before the settings service goes.
  OnShutdown([] { ReleaseImportScenarios(); });
  // 13. The Relax NG conversion prints XPath addresses with the prefix of
  //     the XPath options (under XPath 1.0 only).
  SetRelaxNGViewingPrefixSource([] { return CyProcessorSelector::GetXPathPrefixDefaultNamespaceForViewing(); });
  OnShutdown([] { SetRelaxNGViewingPrefixSource(nullptr); });
}
