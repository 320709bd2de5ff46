// A JSON tree parsed from a text, with the memory block its texts point into.
#pragma once

#include <gtest/gtest.h>

#include "XMLProcessor/JSONParser_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

struct TyParsedJSON {
  Ref<IyJSONMemory> Memory;
  Ref<IyJSONArray> Root;
  // The document, an object (raises for any other value).
  Ref<IyJSONObject> Object() { return QueryOrRaise<IyJSONObject>(Root->getMembers(0)); }
};

inline TyParsedJSON ParseJSONTree(StringView Text) {
  TyParsedJSON R;
  R.Memory = New<CyJSONMemory>(Text);
  TyJSONLocation Start{1, nullptr, nullptr};
  R.Root = New<CyJSONArray>(&Start);
  Integer Line, Linepos;
  String Reason;
  EXPECT_TRUE(
      New<CyJSONParser>(New<CyJSONScanner>(R.Memory), New<CyJSONTreeBuilder>(R.Root))->Parse(Line, Linepos, Reason))
      << std::string(Reason.begin(), Reason.end());
  return R;
}
