// The element lookups over a colour scheme's settings document, by local
// name (the scheme's namespace is not looked at). Names are compared here
// rather than put into an XPath, so that no name can change what a query
// selects.
#pragma once

#include "XML/XMLDOM_y.h"

// The first child element of Node whose local name is Name; nil when none
// (or for a nil Node).
Ref<IXMLDOMNode> SchemeChildElement(const Ref<IXMLDOMNode>& Node, StringView Name);
// The first child element named Element of Node whose `name` child holds
// exactly Name; nil when none.
Ref<IXMLDOMNode> SchemeNamedChild(const Ref<IXMLDOMNode>& Node, StringView Element, StringView Name);
