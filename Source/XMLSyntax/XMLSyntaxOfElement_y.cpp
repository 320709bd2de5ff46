/*
 * Keeps one finder for the whole process behind a mutex and passes grammar lookups on to it; with
 * none registered, a lookup answers false.
 */
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

#include <mutex>

namespace {

std::mutex FinderLock;
// Set at start-up by the syntax manager; read from any thread.
Ref<IyXMLSyntaxOfElementFinder>& RegisteredFinder() {
  // Built on first call, so registering during static initialisation also works. Callers hold
  // FinderLock while they use the reference.
  static Ref<IyXMLSyntaxOfElementFinder> Finder;
  return Finder;
}

}  // namespace

void SetXMLSyntaxOfElementFinder(const Ref<IyXMLSyntaxOfElementFinder>& Finder) {
  std::lock_guard<std::mutex> Guard(FinderLock);
  RegisteredFinder() = Finder;
}

Ref<IyXMLSyntaxOfElementFinder> GetXMLSyntaxOfElementFinder() {
  std::lock_guard<std::mutex> Guard(FinderLock);
  // The returned copy is made before Guard unlocks, so a concurrent registration cannot release
  // the finder in between.
  return RegisteredFinder();
}

bool TryFindXMLSyntaxOfElement(const Ref<IyXMLUAFront>& Front, const Ref<IyFiletype>& Filetype,
                               const Ref<IxXMLNode>& XMLElement, bool AsParent, Ref<IxXMLSyntax>& XMLSyntax,
                               Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType,
                               String& Error) {
  // Finder holds its own reference and the lock is already free here: a slow lookup blocks no
  // other thread, and replacing the finder meanwhile does not destroy it mid-call.
  if (const Ref<IyXMLSyntaxOfElementFinder> Finder = GetXMLSyntaxOfElementFinder())
    return Finder->TryFindXMLSyntaxOfElement(Front, Filetype, XMLElement, AsParent, XMLSyntax, XMLSyntaxElement,
                                             XMLSyntaxElementType, Error);
  XMLSyntax = nullptr;
  XMLSyntaxElementType = nullptr;
  Error.clear();
  return false;
}
