// Where the import scenarios meet the settings service: the root element of
// a scenario file ("CSV2XMLScenarios.xml" or "Excel2XMLScenarios.xml", a
// block of the current project) and the "~" escape of its texts.
#pragma once

#include "XML/XMLDOM_y.h"

Ref<IXMLDOMNode> OpenScenarioRoot(StringView FileName);
String EscapeSettingsValue(StringView Value);
String UnescapeSettingsValue(StringView Text);
