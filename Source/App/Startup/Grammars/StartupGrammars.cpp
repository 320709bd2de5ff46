// The grammar converters' start-up: the syntax manager answers the lookup
// of the syntax at the caret.
#include "App/Startup/Startup.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Grammars/XMLSyntaxOfElementFinder_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

void StartupUpToGrammars() {
  StartupUpToXMLProcessor();
  // The manager itself is made on first use; at shut-down its kept syntaxes
  // go before the engine that holds their documents.
  SetXMLSyntaxOfElementFinder(New<CyXMLSyntaxOfElementFinder>());
  OnShutdown([] {
    SetXMLSyntaxOfElementFinder(nullptr);
    ReleaseXMLSyntaxManager();
  });
}
