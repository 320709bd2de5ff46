// The display text of a path or URL: file URLs as paths, other URLs as
// readable text without user name and password. A conversion that fails
// shows the input between marks: "?1? " and " ?1?" for a path, "?3? " and
// " ?3?" for a URL shown as a path, "?2? " and " ?2?" for a URL shown as a
// URL.
//
// What CyUTFDisplay and CyURLGUI::DisplayAbsoluteURL__NO_INPUT__ return passes
// EscapeControlsForDisplay (URLGUI_y.h): C0/C1 controls, line separators and
// bidirectional controls appear as "%XX" escapes of their UTF-8 bytes. Only
// folders, file name and extension are decoded for display; protocol, host,
// port, query and fragment are shown as written.
#pragma once

#include "IO/Path_y.h"
#include "IO/URL_y.h"

struct CyUTFDisplay {
  // The parts of Path that URLParts selects (the host name selects the
  // drive).
  static String DisplayPath(StringView Path, TyURLParts URLParts);
  static String DisplayPath(const Ref<IyPath>& Path, TyURLParts URLParts);
  // A URL that is no valid hierarchical URL is shown unchanged. When the
  // parts that URLParts selects give the empty text, AltURLParts selects.
  static String DisplayURL(StringView URL, TyURLParts URLParts, TyURLParts AltURLParts);
  static String DisplayURL(const Ref<IyURL>& URL, TyURLParts URLParts, TyURLParts AltURLParts);
};
