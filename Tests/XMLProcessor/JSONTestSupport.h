// Shared helpers of the JSON tests.
#pragma once

#include <string>

#include "XMLProcessor/JSONParser_y.h"

// Parses Text with Listener (the ignoring one when nil) and answers
// "ok" or "line:column reason".
std::string ParseJSON(StringView Text, Ref<IyJSONParserListener> Listener = nullptr);
// A text of Depth nested arrays: "[[[...]]]" when Closed, else without the
// closing brackets.
String NestedArrays(size_t Depth, bool Closed);

#include "XMLProcessor/JSONProcessor_y.h"

// Runs the processor over Bytes as a document at URL whose encoding and
// byte-order mark follow the bytes' mark (UTF-8 without one).
bool ValidateJSONBytes(const AnsiString& Bytes, StringView URL, Ref<IyXMLErrs>& XMLErrs);
