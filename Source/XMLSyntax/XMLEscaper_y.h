// Escaping text for XML markup: element content and attribute values.
//
// Both functions read their input up to its first U+0000 and replace only
// the markup characters ("&", "<", ">" and, in attribute values, both quote
// characters) by their predefined entity references. Everything else,
// controls and line breaks included, passes through unchanged; no numeric
// references are made. Callers that may meet characters XML cannot carry
// check with IsXMLText first.
#pragma once

#include "System/Types_y.h"

class CyXMLEscaper {
 public:
  CyXMLEscaper() = delete;
  // "&", "<" and ">" replaced.
  static String EscapeText(StringView Text);
  // "&", "<", ">", the quotation mark and the apostrophe replaced: safe
  // between either quote character.
  static String EscapeAttributeValue(StringView AttributeValue);
};

// True when every code unit of Text may stand in an XML 1.0 document:
// tab, LF, CR, U+0020 to U+D7FF, U+E000 to U+FFFD and surrogates only in
// pairs of a high and a low one.
bool IsXMLText(StringView Text);

// Text without the code units IsXMLText refuses (controls other than tab,
// LF and CR, U+FFFE, U+FFFF, surrogates not in a pair): what remains can
// stand in an XML 1.0 document.
String XMLTextOnly(StringView Text);
