// The grammar converters' start-up step: the syntax manager answers the
// lookup of the syntax at the caret.
#include "Grammars/RelaxNG2SyntaxVisitor_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Grammars/XMLSyntaxOfElementFinder_y.h"
#include "System/Startup_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

void StartupGrammars() {
  // The manager itself is made on first use; at shut-down its kept syntaxes
  // go before the engine that holds their documents.
  SetXMLSyntaxOfElementFinder(New<CyXMLSyntaxOfElementFinder>());
  OnShutdown([] {
    SetXMLSyntaxOfElementFinder(nullptr);
    ReleaseXMLSyntaxManager();
  });
  // The Relax NG conversion prints XPath addresses with the prefix of the
  // XPath options (under XPath 1.0 only).
  SetRelaxNGViewingPrefixSource([] { return CyProcessorSelector::GetXPathPrefixDefaultNamespaceForViewing(); });
  OnShutdown([] { SetRelaxNGViewingPrefixSource(nullptr); });
}
