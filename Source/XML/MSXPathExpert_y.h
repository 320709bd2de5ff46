// Finds the node an engine error names by an XPath into a schema document
// and gives its address with text.
#pragma once

#include "XML/MSXML6_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLInputData_y.h"

struct CyMSXPathExpert {
  // The prefix the expert binds to the XML Schema namespace.
  static String PrefixForXMLSchema() { return u"prefix-CBB61CFE-C03B-4E62-B132-7E368CF8BB22"; }
  // Nil when the document cannot be loaded.
  static Ref<IyXMLAddress> ConvertXPathToXMLAddressWithTextForXMLDOMSchema(StringView Expression,
                                                                           const Ref<IyURL>& BaseURL,
                                                                           const Ref<IyInputStream>& InputStream);
  // An empty address when nothing is found.
  static Ref<IyXMLAddress> ConvertXPathToXMLAddressWithTextForXMLDOMSchema(StringView Expression,
                                                                           const Ref<IXMLDOMDocument2>& XMLDOMDocument);
  static Ref<IyXMLAddress> ConvertXPathToXMLAddressWithTextForXMLDOMSchema(StringView Expression,
                                                                           const Ref<IyXMLInputData>& XMLInputData);
  // The name steps after "/" in the given prefix: through the registered
  // XML Schema prefixer (XMLSchemaXPathPrefixer_y) when there is one, else
  // every name step, a prefix it had replaced.
  static String AddPrefixForXMLSchema(StringView PrefixForXMLSchema, StringView Expression);
};

// The address of an engine node: per level, the count of the elements,
// comments and processing instructions (other than "xml") up to the node;
// a text node takes its previous sibling's address plus one, or its
// parent's followed by 1; an attribute its element's.
Ref<IyXMLAddress> XMLAddressOfEngineNode(const Ref<IXMLDOMNode>& Node);
