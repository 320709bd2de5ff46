// Replacing every occurrence of one text by another.
#pragma once

#include "System/Types_y.h"

// V with every occurrence of OldV replaced by NewV, from left to right
// without overlap; OldV is matched literally, never as a pattern, and an
// empty OldV matches nothing. Inserted text is never searched again.
// Ignoring case is the caseless matching of CyTextReplacer, with Unicode
// case variants. Answers V itself when nothing matches.
String ReplaceAllText(StringView V, StringView OldV, StringView NewV, bool CaseSensitive);
