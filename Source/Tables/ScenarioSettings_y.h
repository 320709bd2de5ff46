// Where the import scenarios meet the settings: the root element of a
// scenario file and the escape of its texts.
#pragma once

#include "XML/XMLDOM_y.h"

// The root element of the settings file of that name.
Ref<IXMLDOMNode> OpenScenarioRoot(StringView FileName);
String EscapeSettingsValue(StringView Value);
String UnescapeSettingsValue(StringView Text);
