#include "Tables/ScenarioSettings_y.h"

#include "System/Exceptions_y.h"

// Until the settings service is linked in, the scenario files cannot be
// opened and texts are stored as they are.
Ref<IXMLDOMNode> OpenScenarioRoot(StringView FileName) {
  throw QuillException(u"The settings file \"%s\" cannot be opened.", {String(FileName)});
}

String EscapeSettingsValue(StringView Value) { return String(Value); }
String UnescapeSettingsValue(StringView Text) { return String(Text); }
