// The two lists of transformation scenarios of "Scenarios.xml" as string
// dictionaries that write through into the settings document: by XML
// document (`VX:scenarios/VX:xml_x_xslt_scenarios`, keyed by column 1, the
// XML document's URL) and by stylesheet (`VX:scenarios/VX:xslt_x_xml_scenarios`,
// keyed by column 0, the stylesheet's URL). Row columns: the stylesheet's
// URL, the XML document's URL, the parameters, save output, the output's
// URL, open in browser, open in editor, open in the output view
// (XMLProcessor/TransformationScenarios_y). Every call builds a new view
// over the same rows.
//
// Moving a document's scenarios to its new URL after "Save As": the row
// keyed by the old URL is renamed to the new one (afterwards the new key
// must be found: an internal check), and every row naming the old URL in
// the other URL column takes the new one. Moving both lists moves every
// scenario of the document, whether it was the XML input or the
// stylesheet. A URL no scenario names changes nothing. After a change the
// transformation scenarios' snapshot is read again and their cache
// dropped, so the tools see the moved rows at once.
//
// Main thread only.
#pragma once

#include "Collections/StringDictionary_y.h"

Ref<IyStringDictionary> OpenXMLScenarioList();
Ref<IyStringDictionary> OpenXSLTScenarioList();
void MoveXMLScenarios(StringView OldURL, StringView NewURL);
void MoveXSLTScenarios(StringView OldURL, StringView NewURL);
