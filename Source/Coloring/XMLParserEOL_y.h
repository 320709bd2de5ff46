// The end-of-line parser: a fast path for rescanning one edited line of an
// XML document that begins between markup (1, 5) or inside character data
// that holds more than whitespace (114, 325) and holds only tags and
// character data without references.
//
// What it accepts it answers exactly as the full scanner would: the line's
// deltas and its end state, which is (1, 5) after markup, (82, 325) after
// trailing whitespace and (114, 325) after other trailing character data.
// It declines the document's last line (whose end the scanner closes), every
// other start state, comments, CDATA sections, declarations, processing
// instructions, references, a "<" inside a tag outside a quoted value, and
// any tag or quoted value that the line does not close.
//
// The inner loops have no bound check: before each one the parser writes a
// sentinel into the code unit after the line (P[Count], the line's
// terminating zero) and writes the zero back before it returns, whatever
// the outcome. The line must therefore not be read by another thread
// meanwhile: callers hold the document's write lock (the editor rescans
// edited lines inside its change notification).
#pragma once

#include "System/Types_y.h"

class CyXMLParserEOL {
 public:
  // True when the line of Count units at P (P[Count] is zero and writable)
  // is accepted; the deltas and the end state are then in Delta, DeltaMin,
  // DeltaMax, NewStackG and NewStackS, which are left alone otherwise.
  static bool ParseUntilEOL(Char* P, Int64 Count, bool EndOfFile, Int64 StackG, Int64 StackS, Integer& Delta,
                            Integer& DeltaMin, Integer& DeltaMax, Int64& NewStackG, Int64& NewStackS) noexcept;
};
