// What a user types as a file name, a folder name or a URL, and what the
// system shows of one, made from the escaped forms of the URL syntax: names
// and URLs are shown as readable UTF-16 text, and typed text is taken
// literally (a part) or with its escapes (a URL).
//
// These units belong with the text encodings but build on the URL syntax,
// so they live in the URL layer.
#pragma once

#include "IO/URL_y.h"
#include "Text/UTF_y.h"

// Parts and URLs are shown to the user unescaped, in UTF-16.
constexpr bool UserTextUnescaped = true;
// File URLs are displayed as paths.
constexpr bool DisplayLocalURLsAsPaths = true;
// Displayed URLs leave out the user name and the password.
constexpr bool DisplayUserNameAndPassword = false;

struct CyUTFUserPart {
  // The escaped part in Encoding_OUT of a typed name, taken literally: a
  // typed "%" becomes "%25".
  static String __INPUT__(TyUTFEncoding Encoding_OUT, StringView UTF16LEUnescaped_IN);
  // The readable text of an escaped part.
  static String __OUTPUT__(StringView PartUTFUnknownEscaped_IN, TyUTFEncoding Encoding_IN);
};

struct CyUTFUserURL {
  // The escaped URL of a typed URL. Folders, file name and extension may be
  // typed plain or with escapes (a space and %20 both give %20); the other
  // parts stay as typed; "\" separates folders like "/" except in file
  // URLs, where it is a character of a name. A URN stays as typed.
  static String __INPUT__(TyUTFEncoding Encoding_OUT, StringView URLUTFUnknownEscaped_IN);
  // The readable text of the URL's parts that URLParts selects.
  static String __OUTPUT__(StringView URLUTFUnknownEscaped_IN, TyUTFEncoding Encoding_IN, TyURLParts URLParts);
};
