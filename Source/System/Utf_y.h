// Conversions between UTF-16 texts and UTF-8 byte strings at the boundaries
// of the libraries (file names, libxml2, libcurl) and of messages.
#pragma once

#include <string>
#include <string_view>

#include "System/Types_y.h"

// The UTF-8 encoding of Text. A lone surrogate becomes U+FFFD: a text always
// encodes. Safe on any thread.
std::string CharToUTF8(StringView Text);

// The text of the UTF-8 bytes. Malformed input (an invalid or truncated
// sequence, an overlong form, an encoded surrogate, a value above U+10FFFF)
// raises EConvertError "Invalid UTF-8 at byte %d." with the 1-based offset.
String UTF8ToChar(std::string_view Bytes);

// As UTF8ToChar, but every malformed sequence becomes U+FFFD.
String UTF8ToCharLenient(std::string_view Bytes);

// Plain ASCII literals and other 8-bit texts widened code unit by code unit.
String Latin1ToChar(std::string_view Bytes);
