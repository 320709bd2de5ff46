/*
 * Fills a map from namespace URI to prefix during construction, in SAX callbacks that stop the
 * parse at the first start tag; the accessors then read the map by position.
 */
#include "Grammars/XSD2SyntaxPrefixCollector_y.h"

#include <iterator>

#include "XMLProcessor/MSSAX_xT.h"

namespace {
constexpr const Char* PrefixCollectorUnit = u"Source\\Grammars\\XSD2SyntaxPrefixCollector_y";
constexpr Integer AssertIndexOutOfRange = 1;
}  // namespace

CyXSD2SyntaxPrefixCollector::CyXSD2SyntaxPrefixCollector(StringView URL) {
  try {
    const Ref<TxMSSAX> Reader = New<TxMSSAX>(false, false, false, 0, 0);
    Reader->setOnStartPrefixMapping([this](IxMSSAX*, PChar Prefix, Integer PrefixCount, PChar URI, Integer URICount,
                                           bool&) { _Mappings[String(URI, URICount)] = String(Prefix, PrefixCount); });
    Reader->setOnStartElement(
        [](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, IxMSSAXAttributes*, bool& Quit) { Quit = true; });
    Reader->ParseURL(URL, dtXML);
  } catch (const std::exception&) {
    // What was read before the failure stays.
  }
}

// Walks the map from its beginning, so reaching Index takes Index steps. The assertion keeps the
// walk inside the map: with two entries, 0 and 1 pass while -1 and 2 fail.
const std::pair<const String, String>& CyXSD2SyntaxPrefixCollector::At(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), PrefixCollectorUnit, AssertIndexOutOfRange);
  return *std::next(_Mappings.begin(), Index);
}

String CyXSD2SyntaxPrefixCollector::getNamespaceURIs(Integer Index) { return At(Index).first; }
String CyXSD2SyntaxPrefixCollector::getPrefixes(Integer Index) { return At(Index).second; }
