// The display form of a URL, used by every message that names a document:
// the shell's own name for items of the virtual namespace, the path for
// local files, and a readable URL without user name and password for the
// rest. Class methods only.
#pragma once

#include "IO/URL_y.h"
#include "Text/UTF_y.h"

struct CyURLGUI {
  // The display form; a URN, a relative or an invalid text unchanged; a
  // text that fails on the way between two "?".
  static String DisplayAbsoluteURL__NO_INPUT__(StringView URL);
  // "???" for nil.
  static String DisplayAbsoluteURL__NO_INPUT__(const Ref<IyURL>& URL);
  // The URL with folders, file name and extension decoded from Encoding
  // into readable text, the other parts as written (escapes kept), user
  // name and password left out.
  static String DisplayHierarchicalURL(StringView URL, TyUTFEncoding Encoding);
};
