// Replacing every occurrence of one text by another.
//
// ReplaceAllText runs a CyTextReplacer over the whole text with ReplaceAll,
// which shares the matching of the FIFO form but writes the new text straight
// into the result (one copy of a large text instead of two); the
// yString::Replace forms build on it. A case-sensitive replacement searches
// directly (a block scan for the first unit); ignoring case it uses the cached
// PCRE2 search.
#pragma once

#include "System/Types_y.h"

// V with every occurrence of OldV replaced by NewV, from left to right
// without overlap; OldV is matched literally, never as a pattern, and an
// empty OldV matches nothing. Inserted text is never searched again.
// Ignoring case is the caseless matching of CyTextReplacer, with Unicode
// case variants. Answers V itself when nothing matches.
String ReplaceAllText(StringView V, StringView OldV, StringView NewV, bool CaseSensitive);
