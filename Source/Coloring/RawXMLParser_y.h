// The raw line parser of the whole-document scan: a fast path for a line
// that begins between markup and holds only plain markup (start, end and
// empty-element tags, character data with the five predefined references,
// an XML declaration at its start) and ends between markup.
//
// What it accepts it answers exactly as the full scanner (TxXMLParser)
// would: the line's nesting delta and its lowest and highest running depth,
// the end state being the start state (between markup). Anything else it
// declines and leaves to the full scanner: comments, CDATA sections, the
// document type declaration, processing instructions, other references, a
// line that ends inside character data (whitespace included), and every
// malformed construct on which the scanner's reading could differ (an end
// tag cut short by "<" or ended by "/>", a "<" inside a tag, a tag name
// followed by a quote or a "/" that does not close the tag).
//
// The parser makes one pass over the line and only reads (runs of character
// data and attribute values eight code units at a time, in aligned 16-byte
// blocks that never leave the page of the line's zero, nor the bounds it is
// given), so the chunk tasks of the parallel scan may run it on their lines
// at once.
#pragma once

#include "System/Types_y.h"

class CyRawXMLParser {
 public:
  // True when the zero-terminated line P is accepted; its deltas are then
  // in Delta, DeltaMin (<= 0) and DeltaMax (>= 0).
  static bool ParseXML(const Char* P, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax) noexcept;
  // The same for a line that ends at its first zero, CR or LF (a loader's
  // line before its end is overwritten by zero): answers where the line
  // ends when it is accepted, nil when declined. ParseXML accepts exactly
  // the lines that end at their zero here.
  static const Char* ParseLine(const Char* P, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax) noexcept;
  // The same within the units [Begin, End) that hold the line (its end lies
  // before End, or on a zero at End): no block is read outside them, so
  // that a loader's worker never reads the units of a neighbouring piece
  // that another worker writes.
  static const Char* ParseLine(const Char* P, const Char* Begin, const Char* End, Integer& Delta, Integer& DeltaMin,
                               Integer& DeltaMax) noexcept;
  // One accepted line of a run: its deltas and where it ends.
  struct TyRunLine {
    Integer Delta, DeltaMin, DeltaMax;
    const Char* End;
  };
  // ParseLine within [Begin, End) over the lines from P on, one after the
  // other (an accepted line ends between markup, where the next begins; CR
  // LF ends one line): fills Lines with at most Count accepted lines and
  // answers how many, stopping before the first line it declines, after a
  // line that ends at End, or where the next line would begin at End.
  static Int64 ParseLines(const Char* P, const Char* Begin, const Char* End, TyRunLine* Lines, Int64 Count) noexcept;
};
