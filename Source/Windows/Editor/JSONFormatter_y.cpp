/*
 * Parses the whole text into a tree before writing any of it, so a syntax error produces no
 * output. The string variant runs the same formatter over a string stream.
 */
#include "Windows/Editor/JSONFormatter_y.h"

#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

bool CyJSONFormatter::Format(StringView JSON, StringView NL, const Ref<IyOutputStream>& OutputStream) {
  // The tree's numbers and strings point into Memory, which outlives them.
  const Ref<IyJSONMemory> Memory = New<CyJSONMemory>(JSON);
  TyJSONLocation Start{1, nullptr, nullptr};
  // The root is only a holder: the document's own value is read back as its member 0.
  const Ref<IyJSONArray> Root = New<CyJSONArray>(&Start);
  const Ref<IyJSONParser> Parser = New<CyJSONParser>(New<CyJSONScanner>(Memory), New<CyJSONTreeBuilder>(Root));
  Integer Line = -1, Linepos = -1;
  String Reason;
  if (!Parser->Parse(Line, Linepos, Reason) || Root->getCount() < 1) return false;
  New<CyJSONWriter>(NL, OutputStream)->Write(Root->getMembers(0));
  return true;
}

Ref<IyJSONFormatter> GetJSONFormatter() {
  static const Ref<IyJSONFormatter> Instance = New<CyJSONFormatter>();
  return Instance;
}

bool FormatJSONText(StringView JSON, StringView NL, String& Formatted) {
  // The result is collected in a local string, so a failed Format cannot touch Formatted.
  String Text;
  const Ref<CyStringOutputStream> Stream = New<CyStringOutputStream>(Text);
  if (!GetJSONFormatter()->Format(JSON, NL, Stream)) return false;
  Stream->Finish();
  Formatted = std::move(Text);
  return true;
}
