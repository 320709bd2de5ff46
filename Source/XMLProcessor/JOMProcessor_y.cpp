/*
 * Copies the text, then runs scanner, parser and tree builder over it to fill one root array.
 */
#include "XMLProcessor/JOMProcessor_y.h"

#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONScanner_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

Ref<IyJSONArray> CyJOMProcessor::OpenJSONTree(StringView JSON, Ref<IyJSONMemory>& Memory) {
  // The copy supplies the final U+0000 that JSON may lack.
  Memory = New<CyJSONMemory>(JSON);
  TyJSONLocation Start{1, nullptr, nullptr};
  Ref<IyJSONArray> Root = New<CyJSONArray>(&Start);
  Integer Line = -1, Linepos = -1;
  String Reason;
  New<CyJSONParser>(New<CyJSONScanner>(Memory), New<CyJSONTreeBuilder>(Root))->Parse(Line, Linepos, Reason);
  return Root;
}
