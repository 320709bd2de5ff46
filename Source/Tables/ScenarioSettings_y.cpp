/*
 * Opens the root element of a scenario file through the settings service and passes values through
 * the hex coder.
 */
#include "Tables/ScenarioSettings_y.h"

#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsBlock_y.h"

Ref<IXMLDOMNode> OpenScenarioRoot(StringView FileName) {
  // Every name other than the CSV one gets the Excel root.
  const String Root = FileName == u"CSV2XMLScenarios.xml" ? u"/VX:csv_to_xml_scenarios" : u"/VX:excel_to_xml_scenarios";
  return GetSettings()->Open(FileName, false)->Open(Root);
}

String EscapeSettingsValue(StringView Value) { return CyMSXMLHexEncoder::Encode(Value); }
String UnescapeSettingsValue(StringView Text) { return CyMSXMLHexDecoder::Decode(Text); }
