// Pretty-prints JSON text: parses it into a JSON tree and writes the tree
// with CyJSONWriter. Text that does not parse gives false and leaves the
// output stream untouched; where and why it failed is not passed on (the
// document's validation reports that). Parsing and writing take any depth.
#pragma once

#include "Windows/Editor/JSONWriter_y.h"

struct IyJSONFormatter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7945F014-691E-4299-A7A3-A5AD678420B9}");
  virtual bool Format(StringView JSON, StringView NL, const Ref<IyOutputStream>& OutputStream) = 0;
};
Y_REGISTER_INTERFACE(IyJSONFormatter);

// Stateless: one instance serves every caller.
class CyJSONFormatter : public CyObject, public virtual IyJSONFormatter {
 public:
  bool Format(StringView JSON, StringView NL, const Ref<IyOutputStream>& OutputStream) override;
};

// The process-wide formatter, made on first use.
Ref<IyJSONFormatter> GetJSONFormatter();

// The formatted text, or false when JSON does not parse (Formatted then
// unchanged).
bool FormatJSONText(StringView JSON, StringView NL, String& Formatted);
