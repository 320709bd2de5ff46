// Pretty-prints JSON text: parses it into a JSON tree and writes the tree
// with CyJSONWriter. Text that does not parse gives false and leaves the
// output stream untouched; where and why it failed is not passed on (the
// document's validation reports that).
//
// The work is bounded: a tree deeper than JSONTreeMaxDepth (the tree
// builder's bound) and an output that would pass JSONFormattedMaxChars of
// the input raise QuillException with a message that says so, since the
// indentation makes the output grow with the square of the depth. Output
// already written to the stream before the bound was passed stays there;
// FormatJSONText hands nothing out then.
#pragma once

#include "Editor/JSONWriter_y.h"

// The longest formatted text of an input of InputChars characters.
constexpr Int64 JSONFormattedMaxChars(Int64 InputChars) { return 16 * InputChars + (Int64(1) << 20); }

inline constexpr StringView JSONFormattedTooLongMessage =
    u"The formatted text would be longer than %d characters; the document was not formatted.";

inline constexpr StringView JSONFormatOutOfMemoryMessage =
    u"There is not enough memory to format the document; the document was not changed.";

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
// unchanged); raises as Format does, Formatted unchanged.
bool FormatJSONText(StringView JSON, StringView NL, String& Formatted);
