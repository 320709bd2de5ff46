// The display form of a URL, used by every message that names a document:
// the shell's own name for items of the virtual namespace, the path for
// local files, and a readable URL without user name and password for the
// rest. Class methods only.
#pragma once

#include "IO/URL_y.h"
#include "Text/UTF_y.h"

// Text as a display form shows it: every C0 and C1 control (U+0000-U+001F,
// U+007F-U+009F), the line and paragraph separators (U+2028, U+2029) and
// every bidirectional control (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069) as the escapes of its UTF-8 bytes, so a name can neither
// break a line, drive a terminal nor reorder what is read.
String EscapeControlsForDisplay(StringView Text);

struct CyURLGUI {
  // The display form; a URN, a relative or an invalid text unchanged but
  // for a password, shown as "***"; a text that fails on the way between two
  // "?". Controls are escaped (EscapeControlsForDisplay).
  static String DisplayAbsoluteURL__NO_INPUT__(StringView URL);
  // "???" for nil.
  static String DisplayAbsoluteURL__NO_INPUT__(const Ref<IyURL>& URL);
  // The URL with folders, file name and extension decoded from Encoding
  // into readable text, the other parts as written (escapes kept), user
  // name and password left out.
  static String DisplayHierarchicalURL(StringView URL, TyUTFEncoding Encoding);
};
