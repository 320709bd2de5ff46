// Prefixes and namespace declarations for a new document of a syntax, and
// two questions about content-model particles that sample generation asks.
// The overloads over a loaded syntax never fail (an invalid or broken
// syntax gives the empty text or empty mappings); those over the view let
// its failures pass.
#pragma once

#include "XMLSyntax/XMLSyntaxView_y.h"

class CyXMLSyntaxExpert {
 public:
  CyXMLSyntaxExpert() = delete;
  // The prefix of the syntax's own namespace.
  static String GetGlobalElementPrefix(const Ref<IxXMLSyntax>& XMLSyntax);
  static String GetGlobalElementPrefix(const Ref<IyXMLSyntax>& XMLSyntax);
  // A declared prefix of the URI, else its last "/" or ":" part when that is
  // a prefix, else "ns".
  static void GetPrefix(const Ref<IxXMLSyntax>& XMLSyntax, StringView Namespace, String& Prefix);
  static void GetPrefix(const Ref<IyXMLSyntax>& XMLSyntax, StringView Namespace, String& Prefix);
  // The declarations for the root start tag, each after Separator: the
  // global element prefix first, then the others by prefix.
  static void GetText(const Ref<IxXMLSyntax>& XMLSyntax, StringView GlobalElementPrefix, StringView Separator,
                      String& Text);
  static void GetText(const Ref<IyXMLSyntax>& XMLSyntax, StringView GlobalElementPrefix, StringView Separator,
                      String& Text);
  // The syntax's namespace under GlobalElementPrefix and every other
  // namespace of the syntax but the nine of the grammar languages and XML
  // itself, each under a prefix of its own.
  static void GetXMLPrefixMappings(const Ref<IxXMLSyntax>& XMLSyntax, StringView GlobalElementPrefix,
                                   Ref<IyXMLPrefixMappings>& XMLPrefixMappings);
  static void GetXMLPrefixMappings(const Ref<IyXMLSyntax>& XMLSyntax, StringView GlobalElementPrefix,
                                   Ref<IyXMLPrefixMappings>& XMLPrefixMappings);
};

// The element path ("/r/a") from the outermost declaration down to the
// particle (an optional or repetition starts from its item).
String XMLSyntaxChoiceText(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem);
// The particle can match an empty sequence of elements.
bool XMLSyntaxItemIsNullable(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem);
