// The user's XML catalogs ("XMLCatalogs.xml": the switch `enabled` and the
// list `xml_catalogs` of rows location, "true"/"false") turned into the
// catalog chain the resolver uses: the process-wide in-memory catalog
// (XMLProcessor/XMLCatalog_y) and the file "XMLCatalog.xml" in the user's
// catalog folder (UserXMLCatalogURL), rebuilt together from the same rows.
//
// The file is UTF-8 without a byte-order mark, every line ended by CR LF:
// the XML declaration, the `catalog` start tag in the OASIS catalog
// namespace, one `nextCatalog` line per enabled row in list order (a TAB
// first) and the end tag. With catalogs switched off, or none enabled, only
// the declaration and the two tags. With catalogs switched on, the
// system's catalogs (SystemXMLCatalogURLs) follow the user's rows, in the
// file and in memory alike; a URL already in the rows is not repeated. A location is its path macros expanded
// (ExpandMacros) and then made a URL (PathOrURLToURL: a path a file URL, a
// URL as it is, anything else empty); an empty one is kept as such.
//
// Sound forms: the location is escaped in the attribute ("&", "<", ">",
// the double quote, TAB, LF and CR), so a location holding "&" still gives
// a well-formed file; the file is written through the atomic save of the
// file systems (IO/FileSystem_y SaveThroughFileSystem), so a failure leaves
// the previous file whole (a file that holds the same text already is not
// written again); and the in-memory catalog is replaced at once
// by one filled aside (ReloadXMLCatalogInstance), so no reader meets an
// empty or half-filled catalog. A failure to write the file raises to the
// caller after the in-memory catalog has been rebuilt.
//
// Main thread only (the settings document belongs to it).
#pragma once

#include <vector>

#include "System/Types_y.h"
#include "XML/XMLDOM_y.h"

// The catalog URLs of the enabled rows of the list node `xml_catalogs`, in
// list order; empty when Use is false.
std::vector<String> XMLCatalogURLs(const Ref<IXMLDOMNode>& CatalogList, bool Use);
// The system's XML catalogs, asked after the user's own: the files that
// XML_CATALOG_FILES names (separated by blanks, each a path or a URL; set
// but empty: none), else "/etc/xml/catalog" when it exists.
std::vector<String> SystemXMLCatalogURLs();
// The text of "XMLCatalog.xml" over those URLs (CR LF line ends).
String XMLCatalogFileText(const std::vector<String>& URLs);
// Rebuilds the in-memory catalog and "XMLCatalog.xml" from the root node
// of "XMLCatalogs.xml" (the element `xml_catalogs` holding `enabled` and
// the list).
void UpdateXMLCatalogFrom(const Ref<IXMLDOMNode>& XMLCatalogs);
// The URL of "XMLCatalog.xml".
String XMLCatalogFileURL();
