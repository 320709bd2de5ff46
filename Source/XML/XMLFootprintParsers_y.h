// Two small readers for the footprint walk. CyXMLFootprintPIParser reads
// the pseudo-attributes of a processing instruction that the head iterator
// does not split itself (target, then name="value" or name='value' pairs,
// read as a start tag's attributes: a name without a value keeps an empty
// value spanning the name, a name may follow a closing quote directly),
// with the span of every value; malformed text (a "=" without a quoted
// value, an unclosed quote, "<" or ">") gives false and no pseudo-attributes. CyXMLFootprintXSIParser reads
// xsi:noNamespaceSchemaLocation and xsi:schemaLocation of the root element into a schema map, raising QuillException
// (empty message) on a malformed value.
#pragma once

#include <map>

#include "Collections/Fast/FastAssoc_y.h"
#include "IO/URL_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLIterator_y.h"
#include "XML/XMLSchemas_y.h"

struct CyXMLFootprintPIParser {
  // PI is the target followed by the content; Location the instruction's
  // span ("<?" at Location.Linepos). Value spans leave their URL unset; a
  // value spans the text between its quotes, an empty value both quotes.
  static bool Parse(const TyLocation& Location, StringView PI, String& TagName,
                    Ref<IyFastStringAssoc>& PseudoAttributes,
                    std::map<String, Ref<IyXMLLocation>>& PseudoAttributesXMLLocations);
};

struct CyXMLFootprintXSIParser {
  // Exactly one part, combined with the base URL, for the empty namespace.
  static void ParseNoNamespaceSchemaLocation(const Ref<IyURL>& BaseURL, const TyAttribute& Attribute,
                                             const Ref<IyXMLSchemas>& XMLSchemas);
  // Pairs of namespace and location; an odd count, an empty value or a
  // location that cannot be combined raises.
  static void ParseSchemaLocation(const Ref<IyURL>& BaseURL, const TyAttribute& Attribute,
                                  const Ref<IyXMLSchemas>& XMLSchemas);
};
